/*
 * Exercises the framework's disk file, archive and memory file classes against real files in a
 * scratch folder. Each test prepares bytes with the support helpers, drives CFile, CArchive or
 * CMemFile, and checks the results both through the class and by reading the file back. Failures
 * arrive as exception objects caught by pointer and freed with Delete. Table-driven tests rewrite
 * their input before each pass so that cases stay independent.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>

#include "platform/framework/Archive.h"
#include "platform/framework/FileException.h"
#include "platform/framework/MemFile.h"
#include "tests/support/TestSupport.h"

namespace {

// Shared by every test here; reused names work only because each test rewrites or truncates its
// file first.
std::filesystem::path Folder() { return testsupport::ScratchFolder("files"); }

CString Win(const std::filesystem::path& path) { return CString(testsupport::WinPath(path)); }

TEST(File, OpenReportsWhyAFileCannotBeOpened)
{
    auto folder = Folder();
    testsupport::WriteFile(folder / "present.txt", "0123456789");
    const struct {
        const char* what;
        std::filesystem::path path;
        UINT flags;
        int cause;
        LONG osError;
    } cases[] = {
        {"missing file", folder / "absent.txt", CFile::modeRead, CFileException::fileNotFound, ERROR_FILE_NOT_FOUND},
        {"missing folder", folder / "nowhere" / "new.txt", CFile::modeCreate | CFile::modeWrite, CFileException::badPath,
         ERROR_PATH_NOT_FOUND},
        {"folder as file", folder, CFile::modeRead, CFileException::accessDenied, ERROR_ACCESS_DENIED},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        CFile file;
        CFileException error;
        // This exception is on the stack, so auto-delete stays off and nothing tries to free it.
        error.m_bAutoDelete = FALSE;
        EXPECT_FALSE(file.Open(Win(c.path), c.flags, &error));
        EXPECT_EQ(error.m_cause, c.cause);
        EXPECT_EQ(error.m_lOsError, c.osError);
        EXPECT_EQ(error.m_strFileName, Win(c.path));
        WCHAR text[512];
        ASSERT_TRUE(error.GetErrorMessage(text, 512));
        // The message must name the failing path, not just the cause.
        EXPECT_NE(std::u16string(text).find(Win(c.path).Text()), std::u16string::npos);
        EXPECT_EQ(file.m_hFile, CFile::hFileNull);

        // The constructor that opens throws the same.
        try {
            // The opening constructor allocates its own exception, unlike the stack object above,
            // so Delete frees it.
            CFile opened(Win(c.path), c.flags);
            ADD_FAILURE() << "opened";
        } catch (CFileException* e) {
            EXPECT_EQ(e->m_cause, c.cause);
            e->Delete();
        }
    }
}

TEST(File, CreateTruncatesUnlessToldNotTo)
{
    auto path = Folder() / "data.bin";
    const struct {
        UINT flags;
        ULONGLONG lengthAfterOpen;
    } cases[] = {
        {CFile::modeCreate | CFile::modeWrite, 0},
        {CFile::modeCreate | CFile::modeNoTruncate | CFile::modeReadWrite, 10},
        {CFile::modeReadWrite, 10},
    };
    for (const auto& c : cases) {
        // Restored to 10 bytes on each pass so that one case's truncation cannot affect the next.
        testsupport::WriteFile(path, "0123456789");
        CFile file(Win(path), c.flags);
        EXPECT_EQ(file.GetLength(), c.lengthAfterOpen);
        EXPECT_EQ(file.GetPosition(), 0u);
    }
    // modeCreate without modeNoTruncate also makes a file that was not there.
    CFile made(Win(Folder() / "made.bin"), CFile::modeCreate | CFile::modeWrite);
    EXPECT_EQ(made.GetFileName(), u"made.bin");
}

TEST(File, ReadWriteSeekAndLengthWorkOnTheOpenFile)
{
    auto path = Folder() / "data.bin";
    CFile file(Win(path), CFile::modeCreate | CFile::modeReadWrite);
    file.Write("abcdefghij", 10);
    EXPECT_EQ(file.GetLength(), 10u);
    // Seek returns the new position: 10 bytes minus 4 from the end gives 6.
    EXPECT_EQ(file.Seek(-4, CFile::end), 6u);
    char four[5] = {};
    EXPECT_EQ(file.Read(four, 4), 4u);
    EXPECT_STREQ(four, "ghij");
    EXPECT_EQ(file.Read(four, 4), 0u); // at the end: a short read, no error
    file.SetLength(3);
    EXPECT_EQ(file.SeekToEnd(), 3u);
    file.SeekToBegin();
    EXPECT_EQ(file.Read(four, 4), 3u);
    try {
        // Going before offset 0 throws badSeek with the file's name instead of clamping.
        file.Seek(-1, CFile::begin);
        ADD_FAILURE() << "seeked before the start";
    } catch (CFileException* e) {
        EXPECT_EQ(e->m_cause, CFileException::badSeek);
        EXPECT_EQ(e->m_strFileName, Win(path));
        e->Delete();
    }
    file.Close();
    EXPECT_EQ(file.m_hFile, CFile::hFileNull);
    EXPECT_EQ(testsupport::ReadFile(path), "abc");
}

TEST(File, WritingAFileOpenedForReadingThrowsAccessDenied)
{
    auto path = Folder() / "readonly.bin";
    testsupport::WriteFile(path, "xyz");
    CFile file(Win(path), CFile::modeRead);
    try {
        file.Write("a", 1);
        ADD_FAILURE() << "wrote";
    } catch (CFileException* e) {
        EXPECT_EQ(e->m_cause, CFileException::accessDenied);
        e->Delete();
    }
    EXPECT_EQ(testsupport::ReadFile(path), "xyz");
}

TEST(File, ArchiveOnADiskFileReadsBackWhatItStored)
{
    auto path = Folder() / "settings.dat";
    {
        CFile file(Win(path), CFile::modeCreate | CFile::modeWrite);
        CArchive archive(&file, CArchive::store);
        archive << 3 << CString(u"Toolbar") << CString(std::u16string(300, u'\u00e9'));
        // Closed inside the block so that buffered bytes reach the file before it is reopened for
        // reading.
        archive.Close();
    }
    CFile file(Win(path), CFile::modeRead);
    CArchive archive(&file, CArchive::load);
    int count = 0;
    CString name, long_;
    archive >> count >> name >> long_;
    EXPECT_EQ(count, 3);
    EXPECT_EQ(name, u"Toolbar");
    EXPECT_EQ(long_.Text(), std::u16string(300, u'\u00e9'));
    // As the sum is written: 4 for the int, two bytes per UTF-16 unit (7 units give 14, 300 give
    // 600), and 4 and 6 bytes of length header.
    EXPECT_EQ(file.GetLength(), 4u + 4 + 2 * 7 + 6 + 600);
}

// Shows the room a memory file has taken.
class RoomReportingMemFile : public CMemFile {
public:
    using CMemFile::CMemFile;
    // Exposes the protected capacity so that growth can be told apart from length.
    SIZE_T Room() const { return m_nBufferSize; }
};

TEST(MemFile, GrowsInWholeStepsOfItsGrowSize)
{
    const struct {
        UINT growBytes;
        UINT written;
        // Capacity is the written size rounded up to whole grow steps: 5000 bytes in steps of 1024
        // take 5 steps, which is 5120.
        SIZE_T room;
    } cases[] = {{1024, 1, 1024}, {1024, 1024, 1024}, {1024, 1025, 2048}, {1024, 5000, 5120}, {100, 1, 100}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.growBytes) + "/" + std::to_string(c.written));
        RoomReportingMemFile file(c.growBytes);
        std::string bytes(c.written, 'q');
        file.Write(bytes.data(), c.written);
        EXPECT_EQ(file.Room(), c.room);
        EXPECT_EQ(file.GetLength(), c.written);
    }
}

TEST(MemFile, AFixedBufferIsReadInPlaceAndCannotGrow)
{
    BYTE buffer[6] = {'a', 'b', 'c', 'd', 'e', 'f'};
    CMemFile file(buffer, sizeof buffer);
    EXPECT_EQ(file.GetLength(), 6u);
    file.Seek(2, CFile::begin);
    file.Write("XY", 2);
    EXPECT_EQ(std::memcmp(buffer, "abXYef", 6), 0);
    try {
        // The position is 4, so 3 more bytes would pass the 6-byte end of a buffer that cannot
        // grow.
        file.Write("123", 3);
        ADD_FAILURE() << "grew a fixed buffer";
    } catch (CMemoryException* e) {
        e->Delete();
    }
    // The failed write changed none of the bytes, not even the two that would have fit.
    EXPECT_EQ(std::memcmp(buffer, "abXYef", 6), 0);
}

TEST(MemFile, DetachHandsOverTheBytesAndLeavesAnEmptyFile)
{
    CMemFile file;
    file.Seek(3, CFile::begin);
    file.Write("z", 1); // the gap reads as zeros
    ASSERT_EQ(file.GetLength(), 4u);
    // The caller now owns the bytes and frees them with std::free; the file resets to empty.
    BYTE* bytes = file.Detach();
    ASSERT_NE(bytes, nullptr);
    EXPECT_EQ(std::memcmp(bytes, "\0\0\0z", 4), 0);
    std::free(bytes);
    EXPECT_EQ(file.GetLength(), 0u);
    file.Write("again", 5);
    EXPECT_EQ(file.GetLength(), 5u);
}

} // namespace
