/*
 * Checks the path-based operations on drive D:: CopyFileW, MoveFileW, MoveFileExW,
 * CreateDirectoryW, RemoveDirectoryW and DeleteFileW, inspecting host files afterwards with
 * std::filesystem and stat. The copy tests cover what a copy carries over: contents, write time,
 * read-only and permission bits. They also cover what becomes of a file or link in the target's
 * place, and show that a failed copy leaves the old target as it was. Each failure case checks the
 * Windows last error it sets.
 */
#include <gtest/gtest.h>

#include <sys/stat.h>

#include "platform/base/LastError.h"
#include "platform/files/FileAttributes.h"
#include "platform/files/FileOperations.h"
#include "platform/files/FindFiles.h"
#include "platform/files/FolderCalls.h"
#include "tests/files/FileTestSupport.h"

namespace {

namespace fs = std::filesystem;

// Sets a host file's modification time from Unix seconds by converting through the file clock.
void SetHostTime(const fs::path& path, std::int64_t unixSeconds)
{
    fs::last_write_time(path, std::chrono::file_clock::from_sys(std::chrono::sys_seconds(std::chrono::seconds(unixSeconds))));
}

// Uses EXPECT rather than ASSERT so it can return a value; on failure the time comes back zeroed
// from the initializer.
FILETIME WriteTimeOf(const char16_t* path)
{
    WIN32_FILE_ATTRIBUTE_DATA data{};
    EXPECT_TRUE(GetFileAttributesExW(path, GetFileExInfoStandard, &data)) << filetests::Narrow(path);
    return data.ftLastWriteTime;
}

TEST(CopyFile, CopyKeepsLastWriteTimeAndReadOnly)
{
    auto d = filetests::MountDriveD();
    testsupport::WriteFile(d / "src" / "a.txt", "alpha");
    SetHostTime(d / "src" / "a.txt", 1000000000);
    chmod((d / "src" / "a.txt").c_str(), 0444);
    fs::create_directories(d / "dst");

    // The source is named in other case; TRUE refuses an existing target, absent here.
    ASSERT_TRUE(CopyFileW(u"D:\\src\\A.TXT", u"D:\\dst\\a.txt", TRUE));
    EXPECT_EQ(testsupport::ReadFile(d / "dst" / "a.txt"), "alpha");
    // Write time and the read-only attribute travel with the contents.
    EXPECT_EQ(filetests::Ticks(WriteTimeOf(u"D:\\dst\\a.txt")), filetests::Ticks(WriteTimeOf(u"D:\\src\\a.txt")));
    EXPECT_EQ(GetFileAttributesW(u"D:\\dst\\a.txt"), FILE_ATTRIBUTE_ARCHIVE | FILE_ATTRIBUTE_READONLY);

    // The target exists now: refused with the flag, and the read-only target refuses replacement.
    EXPECT_FALSE(CopyFileW(u"D:\\src\\a.txt", u"D:\\dst\\a.txt", TRUE));
    EXPECT_EQ(GetLastError(), ERROR_FILE_EXISTS);
    EXPECT_FALSE(CopyFileW(u"D:\\src\\a.txt", u"D:\\dst\\a.txt", FALSE));
    EXPECT_EQ(GetLastError(), ERROR_ACCESS_DENIED);

    // A missing source sets ERROR_FILE_NOT_FOUND and makes no target; a missing target folder sets
    // ERROR_PATH_NOT_FOUND.
    EXPECT_FALSE(CopyFileW(u"D:\\src\\none.txt", u"D:\\dst\\none.txt", FALSE));
    EXPECT_EQ(GetLastError(), ERROR_FILE_NOT_FOUND);
    EXPECT_FALSE(fs::exists(d / "dst" / "none.txt"));
    EXPECT_FALSE(CopyFileW(u"D:\\src\\a.txt", u"D:\\nowhere\\a.txt", FALSE));
    EXPECT_EQ(GetLastError(), ERROR_PATH_NOT_FOUND);
}

// A copy carries its source's permission bits, whether it makes a new file or replaces one, and
// whatever the file-creation mask would take away from a new file.
TEST(CopyFile, CopyCarriesThePermissionBits)
{
    auto d = filetests::MountDriveD();
    // With mask 077, a file newly made as 0640 would get 0600, yet the copy must still come out
    // 0640. The 07777 comparison also takes in the set-user-ID and set-group-ID bits of 04755 and
    // 02750.
    for (mode_t mask : {mode_t{022}, mode_t{077}}) {
        // umask returns the old mask, restored at the end of each mask round.
        mode_t previous = umask(mask);
        for (mode_t mode : {mode_t{0644}, mode_t{0640}, mode_t{0600}, mode_t{0444}, mode_t{0755}, mode_t{0666},
                            mode_t{04755}, mode_t{02750}}) {
            std::string what = "mode " + std::to_string(mode) + " mask " + std::to_string(mask);
            // Each mode starts with a fresh dst holding only old.txt, so new.txt is always made
            // new and old.txt always replaced.
            fs::remove_all(d / "dst");
            fs::create_directories(d / "dst");
            testsupport::WriteFile(d / "src.txt", "bits");
            chmod((d / "src.txt").c_str(), mode);
            testsupport::WriteFile(d / "dst" / "old.txt", "old");
            EXPECT_TRUE(CopyFileW(u"D:\\src.txt", u"D:\\dst\\new.txt", FALSE)) << what;
            EXPECT_TRUE(CopyFileW(u"D:\\src.txt", u"D:\\dst\\old.txt", FALSE)) << what;
            for (const char* name : {"new.txt", "old.txt"}) {
                struct stat status {};
                ASSERT_EQ(stat((d / "dst" / name).c_str(), &status), 0) << what << " " << name;
                EXPECT_EQ(status.st_mode & 07777, mode) << what << " " << name;
                EXPECT_EQ(testsupport::ReadFile(d / "dst" / name), "bits") << what << " " << name;
            }
            // Makes src.txt writable again before the next round rewrites it.
            chmod((d / "src.txt").c_str(), 0644);
        }
        umask(previous);
    }
}

TEST(CopyFile, ReplacesAWritableTarget)
{
    auto d = filetests::MountDriveD();
    testsupport::WriteFile(d / "new.txt", "new");
    testsupport::WriteFile(d / "old.txt", "old and longer");
    // The target is longer than the source, and afterwards it holds exactly "new" with no leftover
    // tail.
    ASSERT_TRUE(CopyFileW(u"D:\\new.txt", u"D:\\old.txt", FALSE));
    EXPECT_EQ(testsupport::ReadFile(d / "old.txt"), "new");
}

// A link standing where the copy goes is replaced by the copy, whether it leads anywhere or not;
// the copy is never written through it to wherever it points.
TEST(CopyFile, ALinkInTheTargetsPlaceIsReplacedNotWrittenThrough)
{
    auto d = filetests::MountDriveD();
    testsupport::WriteFile(d / "new.txt", "new");
    fs::create_directories(d / "elsewhere");
    testsupport::WriteFile(d / "elsewhere" / "kept.txt", "kept");
    fs::create_symlink(d / "elsewhere" / "kept.txt", d / "live.txt");
    fs::create_symlink(d / "elsewhere" / "made.txt", d / "dangling.txt");
    struct Link {
        const char16_t* target;
        const char* name;
    } links[] = {{u"D:\\live.txt", "live.txt"}, {u"D:\\dangling.txt", "dangling.txt"}};
    // live.txt leads to kept.txt and dangling.txt to a made.txt that does not exist; both must
    // become plain files holding "new".
    for (const auto& link : links) {
        ASSERT_TRUE(CopyFileW(u"D:\\new.txt", link.target, FALSE)) << link.name;
        EXPECT_FALSE(fs::is_symlink(d / link.name)) << link.name;
        EXPECT_EQ(testsupport::ReadFile(d / link.name), "new") << link.name;
    }
    // Neither link's destination was touched: kept.txt keeps its text and made.txt was never made.
    EXPECT_EQ(testsupport::ReadFile(d / "elsewhere" / "kept.txt"), "kept");
    EXPECT_FALSE(fs::exists(d / "elsewhere" / "made.txt"));
}

TEST(CopyFile, AFailedCopyKeepsTheTargetItWouldHaveReplaced)
{
    auto d = filetests::MountDriveD();
    testsupport::WriteFile(d / "backup.txt", "last good copy");
    // The process's memory file opens but cannot be read from its start.
    EXPECT_FALSE(CopyFileW(u"Z:\\proc\\self\\mem", u"D:\\backup.txt", FALSE));
    EXPECT_EQ(testsupport::ReadFile(d / "backup.txt"), "last good copy");
    // Counts every entry of the drive root, where only backup.txt may remain.
    int entries = 0;
    for ([[maybe_unused]] const auto& entry : fs::directory_iterator(d))
        ++entries;
    EXPECT_EQ(entries, 1) << "no temporary file is left beside the target";
}

TEST(MoveFile, MovesRenamesAndReplacesOnlyWhenAsked)
{
    auto d = filetests::MountDriveD();
    testsupport::WriteFile(d / "one.txt", "1");
    testsupport::WriteFile(d / "two.txt", "2");

    // Without MOVEFILE_REPLACE_EXISTING an existing target is refused with ERROR_ALREADY_EXISTS,
    // not CopyFileW's ERROR_FILE_EXISTS, and MoveFileW does the same.
    EXPECT_FALSE(MoveFileExW(u"D:\\one.txt", u"D:\\two.txt", 0));
    EXPECT_EQ(GetLastError(), ERROR_ALREADY_EXISTS);
    EXPECT_FALSE(MoveFileW(u"D:\\one.txt", u"D:\\two.txt"));
    EXPECT_EQ(GetLastError(), ERROR_ALREADY_EXISTS);
    ASSERT_TRUE(MoveFileExW(u"D:\\one.txt", u"D:\\two.txt", MOVEFILE_REPLACE_EXISTING | MOVEFILE_COPY_ALLOWED));
    EXPECT_FALSE(fs::exists(d / "one.txt"));
    EXPECT_EQ(testsupport::ReadFile(d / "two.txt"), "1");

    // Changing only the case of a name renames the file itself.
    ASSERT_TRUE(MoveFileW(u"D:\\two.txt", u"D:\\TWO.TXT"));
    EXPECT_TRUE(fs::exists(d / "TWO.TXT"));
    EXPECT_FALSE(fs::exists(d / "two.txt"));

    // The file moves into a subfolder with its content.
    ASSERT_TRUE(CreateDirectoryW(u"D:\\sub", nullptr));
    ASSERT_TRUE(MoveFileW(u"D:\\two.txt", u"D:\\sub\\moved.txt"));
    EXPECT_EQ(testsupport::ReadFile(d / "sub" / "moved.txt"), "1");
    EXPECT_FALSE(MoveFileW(u"D:\\gone.txt", u"D:\\sub\\x.txt"));
    EXPECT_EQ(GetLastError(), ERROR_FILE_NOT_FOUND);
}

TEST(Folders, CreateAndRemoveReportWindowsErrors)
{
    auto d = filetests::MountDriveD();
    ASSERT_TRUE(CreateDirectoryW(u"D:\\a", nullptr));
    // Names ignore case, so A collides with the a just made.
    EXPECT_FALSE(CreateDirectoryW(u"D:\\A", nullptr));
    EXPECT_EQ(GetLastError(), ERROR_ALREADY_EXISTS);
    EXPECT_FALSE(CreateDirectoryW(u"D:\\x\\y", nullptr));
    EXPECT_EQ(GetLastError(), ERROR_PATH_NOT_FOUND);
    ASSERT_TRUE(CreateDirectoryW(u"D:\\a\\b", nullptr));

    // a still holds b.
    EXPECT_FALSE(RemoveDirectoryW(u"D:\\a"));
    EXPECT_EQ(GetLastError(), ERROR_DIR_NOT_EMPTY);
    testsupport::WriteFile(d / "file.txt", "f");
    // RemoveDirectoryW on a file gives ERROR_DIRECTORY, and DeleteFileW on a folder gives
    // ERROR_ACCESS_DENIED.
    EXPECT_FALSE(RemoveDirectoryW(u"D:\\file.txt"));
    EXPECT_EQ(GetLastError(), ERROR_DIRECTORY);
    EXPECT_FALSE(DeleteFileW(u"D:\\a"));
    EXPECT_EQ(GetLastError(), ERROR_ACCESS_DENIED);
    EXPECT_TRUE(RemoveDirectoryW(u"D:\\a\\b"));
    EXPECT_TRUE(RemoveDirectoryW(u"D:\\a"));
    // A second removal finds nothing: ERROR_FILE_NOT_FOUND.
    EXPECT_FALSE(RemoveDirectoryW(u"D:\\a"));
    EXPECT_EQ(GetLastError(), ERROR_FILE_NOT_FOUND);
    EXPECT_FALSE(DeleteFileW(u"D:\\file2.txt"));
    EXPECT_EQ(GetLastError(), ERROR_FILE_NOT_FOUND);
}

} // namespace
