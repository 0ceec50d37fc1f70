/*
 * Checks file-dates records: the byte layout of one record, the names a record may carry, writing
 * and reading a file of records, and storing that file on an FTP peer and applying a record to a
 * local file. Sample builds a record with a non-ASCII name and a size above 32 bits, which the
 * layout and file tests use. The file tests fill records from files in scratch folders, write
 * them, then read them back. The server test goes through CFtpLink with a peer whose login folder
 * is /home/u.
 */
#include <gtest/gtest.h>

#include "engine/FileDates.h"
#include "engine/FtpLink.h"
#include "engine/PathUtils.h"
#include "logsink/LogSink.h"
#include "platform/base/KernelObject.h"
#include "platform/files/FileHandles.h"
#include "tests/ftp/FtpTestPaths.h"
#include "tests/support/FtpPeer.h"
#include "tests/support/TestSupport.h"

using namespace ftptest;
using testsupport::FtpPeer;

namespace {

// Every field is non-zero, so a field that is dropped or swapped in encoding changes the golden
// bytes. The name is copied together with its terminator.
FileDatesRecord Sample()
{
    FileDatesRecord record;
    const char16_t name[] = u"Docs/sub/\u00e9t\u00e9.txt";
    std::copy(std::begin(name), std::end(name), record.name);
    record.creationTime = {0x11223344, 0x01D9AABB};
    record.lastAccessTime = {0x55667788, 0x01DA0001};
    record.lastWriteTime = {0x99AABBCC, 0x01DB0002};
    record.sizeLow = 7;
    record.sizeHigh = 1; // 4 GiB + 7: the size does not fit in 32 bits
    return record;
}

TEST(FileDatesRecordBytes, GoldenLayoutIsLittleEndianWithTheNameInUtf16)
{
    BYTE bytes[FileDatesRecord::Size];
    EncodeFileDatesRecord(Sample(), bytes);
    // Each UTF-16 unit is stored low byte first. An ASCII letter is therefore followed by a zero
    // byte, and the single non-ASCII unit shown is stored as its low byte and then zero.
    const BYTE nameStart[] = {'D', 0, 'o', 0, 'c', 0, 's', 0, '/', 0, 's', 0, 'u', 0, 'b', 0, '/', 0, 0xE9, 0};
    EXPECT_TRUE(std::equal(std::begin(nameStart), std::end(nameStart), bytes));
    // a name of 16 units, then zeros up to offset 520
    EXPECT_TRUE(std::all_of(bytes + 32, bytes + 520, [](BYTE b) { return b == 0; }));
    // The 32 bytes from offset 520 to the end of the 552-byte record hold the three times and the
    // two size words, and they are compared with a golden table.
    const BYTE tail[] = {0x44, 0x33, 0x22, 0x11, 0xBB, 0xAA, 0xD9, 0x01, 0x88, 0x77, 0x66, 0x55, 0x01, 0x00, 0xDA, 0x01,
                         0xCC, 0xBB, 0xAA, 0x99, 0x02, 0x00, 0xDB, 0x01, 0x07, 0x00, 0x00, 0x00, 0x01, 0x00, 0x00, 0x00};
    EXPECT_TRUE(std::equal(std::begin(tail), std::end(tail), bytes + 520));

    // Decoding the encoded bytes must give back the same name and the 64-bit size 0x100000007,
    // built from sizeHigh 1 and sizeLow 7.
    FileDatesRecord back;
    DecodeFileDatesRecord(bytes, back);
    EXPECT_EQ(std::u16string(back.name), std::u16string(Sample().name));
    EXPECT_EQ(back.FileSize(), 0x100000007ull);
    EXPECT_EQ(back.lastWriteTime.dwHighDateTime, 0x01DB0002u);
}

TEST(FileDatesRecordBytes, NameFillingTheWholeFieldIsTerminatedWhenRead)
{
    BYTE bytes[FileDatesRecord::Size];
    // With every byte set to 'a', every name unit is non-zero. The decoder keeps 259 units and
    // leaves unit 259 as the terminator.
    std::fill(std::begin(bytes), std::end(bytes), 'a');
    FileDatesRecord record;
    DecodeFileDatesRecord(bytes, record);
    EXPECT_EQ(std::u16string(record.name).size(), 259u);

    // A name longer than the field is cut so that the terminator fits.
    FileDatesRecord longName;
    // The in-memory name has no terminator at all. Encoding keeps units 0 to 258 and zeroes unit
    // 259, that is bytes 518 and 519, while byte 516, the low byte of unit 258, is still 'b'.
    std::fill(std::begin(longName.name), std::end(longName.name), u'b');
    EncodeFileDatesRecord(longName, bytes);
    EXPECT_EQ(bytes[518], 0);
    EXPECT_EQ(bytes[519], 0);
    EXPECT_EQ(bytes[516], 'b');
}

TEST(FileDatesNames, NamesThatCouldLeaveTheItemsFolderAreRefused)
{
    // Relative names whose components are never exactly ".." are accepted, so "..x" passes.
    // Refused are empty names, a ".." component with either separator, a leading slash or
    // backslash, and a drive letter with or without a separator after it.
    struct Case {
        const char16_t* name;
        bool safe;
    } cases[] = {
        {u"Docs/a.txt", true},      {u"file.txt", true},         {u"Docs/..x/a", true},
        {u"", false},               {u"../a.txt", false},        {u"Docs/../../etc/passwd", false},
        {u"Docs/..", false},        {u"..\\a", false},           {u"/etc/passwd", false},
        {u"\\Windows\\x", false},   {u"C:\\Windows\\x", false},  {u"c:a", false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(IsSafeFileDatesName(c.name), c.safe) << platform::ToUtf8(c.name);
}

TEST(FileDatesFile, RecordOfAFileThatCannotBeOpenedStaysZeroAndComesLast)
{
    auto source = testsupport::ScratchFolder("source");
    testsupport::WriteFile(source / "a.txt", "aaaa");
    testsupport::WriteFile(source / "c.txt", "cc");
    std::vector<FileDatesRecord> records(3);
    int filled = 0;
    // b.txt is never written, so its FillFileDatesRecord fails and filled does not advance. c.txt
    // then goes into records[1], and records[2] keeps its default state.
    for (const char* name : {"a.txt", "b.txt", "c.txt"}) {
        std::u16string remote = u"Docs/" + Wide(name);
        if (FillFileDatesRecord(records[filled], remote.c_str(), WinPath(source / name).c_str()))
            ++filled;
    }
    ASSERT_EQ(filled, 2);
    auto file = WinPath(source / "dates.dat");
    // All three records are written, so the file holds 3 × 552 bytes and the last 552 of them are
    // zeros.
    ASSERT_TRUE(WriteFileDatesFile(file.c_str(), records));
    std::string bytes = testsupport::ReadFile(source / "dates.dat");
    ASSERT_EQ(bytes.size(), 3u * 552);
    EXPECT_TRUE(std::all_of(bytes.begin() + 2 * 552, bytes.end(), [](char b) { return b == 0; }));

    std::vector<FileDatesRecord> read;
    // Reading returns two records in file order; the zero record is not among them.
    ASSERT_TRUE(ReadFileDatesFile(file.c_str(), read));
    ASSERT_EQ(read.size(), 2u);
    EXPECT_EQ(std::u16string(read[0].name), u"Docs/a.txt");
    EXPECT_EQ(read[0].FileSize(), 4u);
    EXPECT_EQ(std::u16string(read[1].name), u"Docs/c.txt");
    // A non-zero high word shows that c.txt's write time was recorded rather than left zero.
    EXPECT_NE(read[1].lastWriteTime.dwHighDateTime, 0u);
}

TEST(FileDatesFile, UnsafeRecordsAndACutRecordAreLeftOut)
{
    auto folder = testsupport::ScratchFolder("f");
    // Three copies of Sample are made, and the middle one gets a name that climbs out of the items
    // folder.
    std::vector<FileDatesRecord> records(3, Sample());
    const char16_t evil[] = u"../../outside.txt";
    std::copy(std::begin(evil), std::end(evil), records[1].name);
    auto file = WinPath(folder / "dates.dat");
    ASSERT_TRUE(WriteFileDatesFile(file.c_str(), records));
    // Cutting 10 bytes leaves 1646 of 1656 bytes, so the third record is incomplete. Only the
    // first record is read back: the second is unsafe and the third is short.
    std::filesystem::resize_file(folder / "dates.dat", 3 * 552 - 10);
    std::vector<FileDatesRecord> read;
    ASSERT_TRUE(ReadFileDatesFile(file.c_str(), read));
    ASSERT_EQ(read.size(), 1u);
    // A file that does not exist makes reading fail instead of returning an empty list.
    EXPECT_FALSE(ReadFileDatesFile(WinPath(folder / "none.dat").c_str(), read));
}

TEST(FileDatesFile, StoredOnTheServerAndReadBackToSetTheFileTimes)
{
    FtpPeer::Options options;
    options.loginFolder = "/home/u";
    FtpPeer peer(options);
    shell::LogCapture log;
    auto source = testsupport::ScratchFolder("source");
    testsupport::WriteFile(source / "a.txt", "aaaa");
    std::vector<FileDatesRecord> records(1);
    ASSERT_TRUE(FillFileDatesRecord(records[0], u"Docs/a.txt", WinPath(source / "a.txt").c_str()));

    CFtpLink link;
    // The address gives base path bk below the login folder, so remote files land under /home/u/bk
    // on the peer.
    ASSERT_TRUE(link.Connect(u"ftp://127.0.0.1/bk", u"u", u"secret", peer.Port()));
    link.CreateFolder(u"Docs");
    // With true the name is a folder and the records go to its file.dates. With false the name is
    // a single item and the file is that name plus .dates, as the checks below show.
    ASSERT_TRUE(StoreFileDates(link, records, u"Docs", true));
    ASSERT_TRUE(StoreFileDates(link, records, u"one.txt", false));
    EXPECT_EQ(testsupport::ReadFile(peer.HostPath("/home/u/bk/Docs/file.dates")).size(), 552u);
    EXPECT_TRUE(std::filesystem::exists(peer.HostPath("/home/u/bk/one.txt.dates")));
    EXPECT_TRUE(log.Contains(u"  Upload file dates info file..."));
    // The local dates.dat used on the way to the server is gone after the upload, and it is gone
    // again after the load below.
    EXPECT_FALSE(FileExists(GetAppDataPath(u"dates.dat")));

    std::vector<FileDatesRecord> read;
    ASSERT_TRUE(LoadFileDates(link, u"Docs", true, read));
    ASSERT_EQ(read.size(), 1u);
    EXPECT_FALSE(FileExists(GetAppDataPath(u"dates.dat")));
    // A folder that has no file.dates on the server makes loading fail.
    EXPECT_FALSE(LoadFileDates(link, u"Other", true, read));

    // The restored copy gets the source's times back.
    testsupport::WriteFile(source / "restored.txt", "aaaa");
    // The restored file's last write time is read back through a handle and compared with the time
    // recorded from a.txt.
    ASSERT_TRUE(ApplyFileDates(read[0], WinPath(source / "restored.txt").c_str()));
    HANDLE file = CreateFileW(WinPath(source / "restored.txt").c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr,
                              OPEN_EXISTING, 0, nullptr);
    ASSERT_NE(file, INVALID_HANDLE_VALUE);
    FILETIME written{};
    GetFileTime(file, nullptr, nullptr, &written);
    CloseHandle(file);
    EXPECT_EQ(written.dwLowDateTime, records[0].lastWriteTime.dwLowDateTime);
    EXPECT_EQ(written.dwHighDateTime, records[0].lastWriteTime.dwHighDateTime);

    link.Close();
    log.Clear();
    // Once the link is closed, storing fails and logs the upload error.
    EXPECT_FALSE(StoreFileDates(link, records, u"Docs", true));
    EXPECT_TRUE(log.Contains(u"  Error: cannot upload file"));
}

} // namespace
