/*
 * Checks that GetFileAttributesW, GetFileAttributesExW and SetFileAttributesW describe host files
 * under drive D: as Windows would. The read-only attribute both comes from and goes to the host
 * permission bits. Files get ARCHIVE, folders DIRECTORY and dot-names HIDDEN, and a missing file
 * and a missing folder set distinct last errors.
 */
#include <gtest/gtest.h>

#include <sys/stat.h>

#include "platform/base/LastError.h"
#include "platform/files/FileAttributes.h"
#include "platform/files/FileOperations.h"
#include "tests/files/FileTestSupport.h"

namespace {

TEST(FileAttributes, ReadTheHostFileAsWindowsWould)
{
    auto d = filetests::MountDriveD();
    testsupport::WriteFile(d / "plain.txt", "p");
    testsupport::WriteFile(d / ".hidden", "h");
    testsupport::WriteFile(d / "locked.txt", "l");
    std::filesystem::create_directories(d / "folder");
    chmod((d / "locked.txt").c_str(), 0444);
    // Lookup ignores case, a trailing backslash and the drive root are accepted, and folders carry
    // no ARCHIVE bit.
    struct Case {
        const char16_t* path;
        DWORD attributes;
    } cases[] = {
        {u"D:\\plain.txt", FILE_ATTRIBUTE_ARCHIVE},
        {u"D:\\.hidden", FILE_ATTRIBUTE_ARCHIVE | FILE_ATTRIBUTE_HIDDEN},
        {u"D:\\LOCKED.TXT", FILE_ATTRIBUTE_ARCHIVE | FILE_ATTRIBUTE_READONLY},
        {u"D:\\folder", FILE_ATTRIBUTE_DIRECTORY},
        {u"D:\\folder\\", FILE_ATTRIBUTE_DIRECTORY},
        {u"D:\\", FILE_ATTRIBUTE_DIRECTORY},
    };
    for (const auto& c : cases)
        EXPECT_EQ(GetFileAttributesW(c.path), c.attributes) << filetests::Narrow(c.path);

    EXPECT_EQ(GetFileAttributesW(u"D:\\missing.txt"), INVALID_FILE_ATTRIBUTES);
    EXPECT_EQ(GetLastError(), ERROR_FILE_NOT_FOUND);
    // A missing parent folder gives ERROR_PATH_NOT_FOUND rather than ERROR_FILE_NOT_FOUND.
    EXPECT_EQ(GetFileAttributesW(u"D:\\missing\\file.txt"), INVALID_FILE_ATTRIBUTES);
    EXPECT_EQ(GetLastError(), ERROR_PATH_NOT_FOUND);
}

TEST(FileAttributes, ReadOnlyRoundTripsAndGuardsTheFile)
{
    auto d = filetests::MountDriveD();
    testsupport::WriteFile(d / "file.txt", "content");
    // As the read-back shows, READONLY is kept but HIDDEN is not, on a name without a leading dot.
    ASSERT_TRUE(SetFileAttributesW(u"D:\\file.txt", FILE_ATTRIBUTE_READONLY | FILE_ATTRIBUTE_HIDDEN));
    EXPECT_EQ(GetFileAttributesW(u"D:\\file.txt"), FILE_ATTRIBUTE_ARCHIVE | FILE_ATTRIBUTE_READONLY);

    // Read-only blocks deletion with ERROR_ACCESS_DENIED, and the host file stays.
    EXPECT_FALSE(DeleteFileW(u"D:\\file.txt"));
    EXPECT_EQ(GetLastError(), ERROR_ACCESS_DENIED);
    EXPECT_TRUE(std::filesystem::exists(d / "file.txt"));

    ASSERT_TRUE(SetFileAttributesW(u"D:\\file.txt", FILE_ATTRIBUTE_NORMAL));
    EXPECT_EQ(GetFileAttributesW(u"D:\\file.txt"), FILE_ATTRIBUTE_ARCHIVE);
    EXPECT_TRUE(DeleteFileW(u"D:\\file.txt"));
    EXPECT_FALSE(std::filesystem::exists(d / "file.txt"));
}

TEST(FileAttributes, ReadOnlyFolderStillTakesNewEntries)
{
    auto d = filetests::MountDriveD();
    std::filesystem::create_directories(d / "folder");
    // The call succeeds, yet the host folder keeps its owner write bit, so new files can still be
    // made in it.
    EXPECT_TRUE(SetFileAttributesW(u"D:\\folder", FILE_ATTRIBUTE_READONLY));
    testsupport::WriteFile(d / "folder" / "new.txt", "n");
    EXPECT_NE(GetFileAttributesW(u"D:\\folder\\new.txt"), INVALID_FILE_ATTRIBUTES);
    struct stat status;
    ASSERT_EQ(stat((d / "folder").c_str(), &status), 0);
    EXPECT_TRUE(status.st_mode & S_IWUSR);
}

TEST(FileAttributes, ExtendedDataCarriesSizeAndTimes)
{
    auto d = filetests::MountDriveD();
    testsupport::WriteFile(d / "data.bin", std::string(1234, 'z'));
    WIN32_FILE_ATTRIBUTE_DATA data{};
    ASSERT_TRUE(GetFileAttributesExW(u"D:\\DATA.BIN", GetFileExInfoStandard, &data));
    EXPECT_EQ(data.dwFileAttributes, FILE_ATTRIBUTE_ARCHIVE);
    EXPECT_EQ(data.nFileSizeLow, 1234u);
    // Creation time is reported equal to the last write time.
    EXPECT_EQ(filetests::Ticks(data.ftCreationTime), filetests::Ticks(data.ftLastWriteTime));
    EXPECT_FALSE(GetFileAttributesExW(u"D:\\none.bin", GetFileExInfoStandard, &data));
    EXPECT_EQ(GetLastError(), ERROR_FILE_NOT_FOUND);
}

} // namespace
