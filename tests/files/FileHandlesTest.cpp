/*
 * Checks the handle-based file calls on drive D:. CreateFileW opens or creates according to its
 * disposition and the host permissions. The handle it returns then serves ReadFile, WriteFile, the
 * file-pointer calls, sizing, truncation, flushing, file times and identity until CloseHandle.
 * Each case reads GetLastError straight after the call it checks. Folders open only with
 * FILE_FLAG_BACKUP_SEMANTICS.
 */
#include <gtest/gtest.h>

#include <sys/stat.h>

#include "platform/base/KernelObject.h"
#include "platform/base/LastError.h"
#include "platform/files/FileHandles.h"
#include "tests/files/FileTestSupport.h"

namespace {

TEST(CreateFile, DispositionsFollowWindowsRules)
{
    auto d = filetests::MountDriveD();
    // One disposition applied to a missing f.txt or to one holding "old": whether a handle comes
    // back, the last error, and the content afterwards.
    struct Case {
        const char* name;
        DWORD disposition;
        bool exists;
        bool opens;
        DWORD error;
        std::string contentAfter; // "-" for no file
    } cases[] = {
        {"CREATE_NEW on a new file", CREATE_NEW, false, true, ERROR_SUCCESS, ""},
        {"CREATE_NEW on an existing file", CREATE_NEW, true, false, ERROR_FILE_EXISTS, "old"},
        {"CREATE_ALWAYS on a new file", CREATE_ALWAYS, false, true, ERROR_SUCCESS, ""},
        {"CREATE_ALWAYS on an existing file", CREATE_ALWAYS, true, true, ERROR_ALREADY_EXISTS, ""},
        {"OPEN_EXISTING on a new file", OPEN_EXISTING, false, false, ERROR_FILE_NOT_FOUND, "-"},
        {"OPEN_EXISTING on an existing file", OPEN_EXISTING, true, true, ERROR_SUCCESS, "old"},
        {"OPEN_ALWAYS on a new file", OPEN_ALWAYS, false, true, ERROR_SUCCESS, ""},
        {"OPEN_ALWAYS on an existing file", OPEN_ALWAYS, true, true, ERROR_ALREADY_EXISTS, "old"},
        {"TRUNCATE_EXISTING on a new file", TRUNCATE_EXISTING, false, false, ERROR_FILE_NOT_FOUND, "-"},
        {"TRUNCATE_EXISTING on an existing file", TRUNCATE_EXISTING, true, true, ERROR_SUCCESS, ""},
    };
    for (const auto& c : cases) {
        // Removes f.txt so each case starts from the state its exists field gives.
        std::filesystem::remove(d / "f.txt");
        if (c.exists)
            testsupport::WriteFile(d / "f.txt", "old");
        HANDLE file = CreateFileW(u"D:\\f.txt", GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ, nullptr, c.disposition,
                                  FILE_ATTRIBUTE_NORMAL, nullptr);
        // Read before CloseHandle. On success, CREATE_ALWAYS and OPEN_ALWAYS still report
        // ERROR_ALREADY_EXISTS when the file was there. CREATE_ALWAYS and TRUNCATE_EXISTING leave
        // it empty.
        DWORD error = GetLastError();
        EXPECT_EQ(file != INVALID_HANDLE_VALUE, c.opens) << c.name;
        EXPECT_EQ(error, c.error) << c.name;
        if (file != INVALID_HANDLE_VALUE)
            CloseHandle(file);
        if (c.contentAfter == "-")
            EXPECT_FALSE(std::filesystem::exists(d / "f.txt")) << c.name;
        else
            EXPECT_EQ(testsupport::ReadFile(d / "f.txt"), c.contentAfter) << c.name;
    }
}

TEST(CreateFile, RefusesWhatWindowsRefuses)
{
    auto d = filetests::MountDriveD();
    testsupport::WriteFile(d / "locked.txt", "l");
    chmod((d / "locked.txt").c_str(), 0444);
    std::filesystem::create_directories(d / "folder");

    // Write access to a read-only file is refused, and so is CREATE_ALWAYS even when only read
    // access is asked; "l" survives both.
    EXPECT_EQ(CreateFileW(u"D:\\locked.txt", GENERIC_WRITE, 0, nullptr, OPEN_EXISTING, 0, nullptr), INVALID_HANDLE_VALUE);
    EXPECT_EQ(GetLastError(), ERROR_ACCESS_DENIED);
    EXPECT_EQ(CreateFileW(u"D:\\locked.txt", GENERIC_READ, 0, nullptr, CREATE_ALWAYS, 0, nullptr), INVALID_HANDLE_VALUE);
    EXPECT_EQ(GetLastError(), ERROR_ACCESS_DENIED);
    EXPECT_EQ(testsupport::ReadFile(d / "locked.txt"), "l");

    // Without FILE_FLAG_BACKUP_SEMANTICS a folder cannot be opened, and the error is
    // ERROR_ACCESS_DENIED.
    EXPECT_EQ(CreateFileW(u"D:\\folder", GENERIC_READ, 0, nullptr, OPEN_EXISTING, 0, nullptr), INVALID_HANDLE_VALUE);
    EXPECT_EQ(GetLastError(), ERROR_ACCESS_DENIED);
    EXPECT_EQ(CreateFileW(u"D:\\missing\\new.txt", GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr), INVALID_HANDLE_VALUE);
    EXPECT_EQ(GetLastError(), ERROR_PATH_NOT_FOUND);

    HANDLE reader = CreateFileW(u"D:\\locked.txt", GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr);
    ASSERT_NE(reader, INVALID_HANDLE_VALUE);
    // Preset to 7 to show that a refused write sets the count to 0.
    DWORD written = 7;
    EXPECT_FALSE(WriteFile(reader, "x", 1, &written, nullptr));
    EXPECT_EQ(GetLastError(), ERROR_ACCESS_DENIED);
    EXPECT_EQ(written, 0u);
    CloseHandle(reader);
}

TEST(FileHandle, ReadsWritesSeeksAndTruncates)
{
    filetests::MountDriveD();
    HANDLE file = CreateFileW(u"D:\\data.bin", GENERIC_READ | GENERIC_WRITE, 0, nullptr, CREATE_NEW, 0, nullptr);
    ASSERT_NE(file, INVALID_HANDLE_VALUE);
    DWORD done = 0;
    ASSERT_TRUE(WriteFile(file, "0123456789", 10, &done, nullptr));
    EXPECT_EQ(done, 10u);
    EXPECT_EQ(GetFileSize(file, nullptr), 10u);

    // After ten bytes the pointer is at 10. Seeking to 2 and reading 3 bytes gives "234", and -1
    // from the end lands on 9.
    EXPECT_EQ(SetFilePointer(file, 2, nullptr, FILE_BEGIN), 2u);
    char buffer[16] = {};
    ASSERT_TRUE(ReadFile(file, buffer, 3, &done, nullptr));
    EXPECT_EQ(std::string(buffer, done), "234");
    EXPECT_EQ(SetFilePointer(file, -1, nullptr, FILE_END), 9u);
    ASSERT_TRUE(ReadFile(file, buffer, 16, &done, nullptr));
    EXPECT_EQ(std::string(buffer, done), "9");
    // Reading at the end succeeds with nothing read.
    ASSERT_TRUE(ReadFile(file, buffer, 16, &done, nullptr));
    EXPECT_EQ(done, 0u);

    // The pointer is at 10 after the empty read, so -20 would land at -10: the call fails with
    // INVALID_SET_FILE_POINTER and ERROR_NEGATIVE_SEEK.
    EXPECT_EQ(SetFilePointer(file, -20, nullptr, FILE_CURRENT), INVALID_SET_FILE_POINTER);
    EXPECT_EQ(GetLastError(), ERROR_NEGATIVE_SEEK);

    LARGE_INTEGER distance{};
    distance.QuadPart = 5;
    LARGE_INTEGER position{};
    ASSERT_TRUE(SetFilePointerEx(file, distance, &position, FILE_BEGIN));
    EXPECT_EQ(position.QuadPart, 5);
    // Truncates at the current position 5, so the size becomes 5.
    ASSERT_TRUE(SetEndOfFile(file));
    LARGE_INTEGER size{};
    ASSERT_TRUE(GetFileSizeEx(file, &size));
    EXPECT_EQ(size.QuadPart, 5);
    EXPECT_TRUE(FlushFileBuffers(file));

    // Beyond 4 GB the high half carries the rest.
    LONG high = 1;
    // With high = 1 the target is 1 × 2^32 + 16 = 4294967312. The low half comes back as 16 and
    // high stays 1, and only the pointer moves.
    EXPECT_EQ(SetFilePointer(file, 16, &high, FILE_BEGIN), 16u);
    EXPECT_EQ(high, 1);
    EXPECT_TRUE(CloseHandle(file));
    // Closing INVALID_HANDLE_VALUE fails.
    EXPECT_FALSE(CloseHandle(INVALID_HANDLE_VALUE));
}

TEST(FileHandle, FileTimesSetAndReadBack)
{
    auto d = filetests::MountDriveD();
    std::filesystem::create_directories(d / "folder");
    testsupport::WriteFile(d / "file.txt", "t");
    // One day before the test's start, at 86400 seconds of 10,000,000 ticks of 100 ns; the access
    // time is one hour before.
    const std::int64_t written = testsupport::TestStartTicks() - 86400LL * 10'000'000;
    const std::int64_t accessed = testsupport::TestStartTicks() - 3600LL * 10'000'000;
    for (const char16_t* path : {u"D:\\file.txt", u"D:\\folder"}) {
        // Write access is asked for the folder too; FILE_FLAG_BACKUP_SEMANTICS is what lets it
        // open.
        HANDLE handle = CreateFileW(path, GENERIC_WRITE, FILE_SHARE_READ, nullptr, OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
        ASSERT_NE(handle, INVALID_HANDLE_VALUE) << filetests::Narrow(path) << " error " << GetLastError();
        FILETIME writeTime = filetests::FileTimeOf(written);
        FILETIME accessTime = filetests::FileTimeOf(accessed);
        // A null creation time sets none, yet the read-back reports creation equal to the new last
        // write time.
        ASSERT_TRUE(SetFileTime(handle, nullptr, &accessTime, &writeTime));
        FILETIME creation{}, access{}, write{};
        ASSERT_TRUE(GetFileTime(handle, &creation, &access, &write));
        EXPECT_EQ(filetests::Ticks(write), written);
        EXPECT_EQ(filetests::Ticks(access), accessed);
        EXPECT_EQ(filetests::Ticks(creation), written);
        CloseHandle(handle);
    }
    // The host modification time moved as well, to one day before the test's start in Unix
    // seconds.
    auto hostTime = std::filesystem::last_write_time(d / "file.txt");
    EXPECT_EQ(std::chrono::duration_cast<std::chrono::seconds>(
                  std::chrono::file_clock::to_sys(hostTime).time_since_epoch()).count(),
              testsupport::TestStartUnixSeconds - 86400);
}

} // namespace

namespace {

// Two names of one folder (one of them a link) give one volume and file index; another folder
// another index.
TEST(FileInformation, AFolderReachedThroughALinkIsTheSameFile)
{
    auto d = filetests::MountDriveD();
    std::filesystem::create_directories(d / "real");
    std::filesystem::create_directories(d / "other");
    std::filesystem::create_directory_symlink(d / "real", d / "alias");
    // Opens with no access rights, which suffices for GetFileInformationByHandle. A failed
    // ASSERT_NE returns only from the lambda and leaves info zeroed.
    auto identity = [](const char16_t* path, BY_HANDLE_FILE_INFORMATION& info) {
        HANDLE folder = CreateFileW(path, 0, FILE_SHARE_READ, nullptr, OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
        ASSERT_NE(folder, INVALID_HANDLE_VALUE);
        EXPECT_TRUE(GetFileInformationByHandle(folder, &info));
        CloseHandle(folder);
    };
    BY_HANDLE_FILE_INFORMATION real{}, alias{}, other{};
    identity(u"D:\\real", real);
    identity(u"D:\\alias", alias);
    identity(u"D:\\other", other);
    EXPECT_EQ(real.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY, FILE_ATTRIBUTE_DIRECTORY);
    // The link and the folder it leads to share the volume serial and both halves of the file
    // index.
    EXPECT_EQ(alias.dwVolumeSerialNumber, real.dwVolumeSerialNumber);
    EXPECT_EQ(alias.nFileIndexHigh, real.nFileIndexHigh);
    EXPECT_EQ(alias.nFileIndexLow, real.nFileIndexLow);
    EXPECT_NE(other.nFileIndexLow, real.nFileIndexLow);
    // INVALID_HANDLE_VALUE gives ERROR_INVALID_HANDLE.
    EXPECT_FALSE(GetFileInformationByHandle(INVALID_HANDLE_VALUE, &real));
    EXPECT_EQ(GetLastError(), ERROR_INVALID_HANDLE);
}

} // namespace
