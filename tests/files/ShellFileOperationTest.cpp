/*
 * Tests SHFileOperationW copies on a host folder mounted as drive D by filetests::MountDriveD. The
 * helpers read and set host modification times in whole seconds, so a copy can be checked for
 * keeping them. ShellCopy sends one source and one target with the flags the program uses. Other
 * tests build their own request for source lists, wildcards and deletes. The cases cover whole
 * trees, single files, lists into a folder, a NameBatch scope in which target folders are read
 * once but Windows case rules still hold, and requests that must fail.
 */
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <functional>

#include "platform/base/LastError.h"
#include "platform/files/FileAttributes.h"
#include "platform/files/FolderCalls.h"
#include "platform/files/FolderNameCache.h"
#include "platform/files/ShellFileOperation.h"
#include "tests/files/FileTestSupport.h"

namespace {

namespace fs = std::filesystem;

// Converts file_clock to the system clock, then truncates to whole seconds since the epoch, the
// same unit SetHostSeconds writes.
std::int64_t HostSeconds(const fs::path& path)
{
    return std::chrono::duration_cast<std::chrono::seconds>(
               std::chrono::file_clock::to_sys(fs::last_write_time(path)).time_since_epoch())
        .count();
}

void SetHostSeconds(const fs::path& path, std::int64_t seconds)
{
    fs::last_write_time(path, std::chrono::file_clock::from_sys(std::chrono::sys_seconds(std::chrono::seconds(seconds))));
}

// The program copies one source to one target with these flags.
int ShellCopy(std::u16string from, std::u16string to)
{
    // pFrom and pTo are lists ended by an empty entry; the pushed NUL plus the string's own
    // terminator give the required double terminator.
    from.push_back(0);
    to.push_back(0);
    SHFILEOPSTRUCTW op{};
    op.wFunc = FO_COPY;
    op.pFrom = from.c_str();
    op.pTo = to.c_str();
    // FOF_MULTIDESTFILES pairs each source with its own target path. The remaining flags suppress
    // confirmation, progress detail and error dialogs.
    op.fFlags = FOF_MULTIDESTFILES | FOF_SILENT | FOF_NOCONFIRMATION | FOF_SIMPLEPROGRESS | FOF_NOERRORUI;
    return SHFileOperationW(&op);
}

TEST(ShellFileOperation, CopiesAWholeTreeKeepingTimesAndReadOnly)
{
    auto d = filetests::MountDriveD();
    testsupport::WriteFile(d / "src" / "top.txt", "top");
    testsupport::WriteFile(d / "src" / "sub" / "deep" / "leaf.bin", std::string(5000, 'q'));
    fs::create_directories(d / "src" / "empty");
    // Each entry gets a different time, so a time copied to the wrong entry shows.
    SetHostSeconds(d / "src" / "top.txt", 1100000000);
    SetHostSeconds(d / "src" / "sub" / "deep" / "leaf.bin", 1200000000);
    chmod((d / "src" / "top.txt").c_str(), 0444);
    // Set last, after sub's contents exist. The copy's sub then only keeps this time if it is
    // restored after its own contents are written into it.
    SetHostSeconds(d / "src" / "sub", 1300000000);

    ASSERT_EQ(ShellCopy(u"D:\\src", u"D:\\backup\\copy"), 0);
    EXPECT_EQ(testsupport::ReadFile(d / "backup" / "copy" / "top.txt"), "top");
    EXPECT_EQ(testsupport::ReadFile(d / "backup" / "copy" / "sub" / "deep" / "leaf.bin"), std::string(5000, 'q'));
    EXPECT_TRUE(fs::is_directory(d / "backup" / "copy" / "empty"));
    EXPECT_EQ(HostSeconds(d / "backup" / "copy" / "top.txt"), 1100000000);
    EXPECT_EQ(HostSeconds(d / "backup" / "copy" / "sub" / "deep" / "leaf.bin"), 1200000000);
    EXPECT_EQ(HostSeconds(d / "backup" / "copy" / "sub"), 1300000000);
    // Host mode 0444 appears as FILE_ATTRIBUTE_READONLY, next to FILE_ATTRIBUTE_ARCHIVE.
    EXPECT_EQ(GetFileAttributesW(u"D:\\backup\\copy\\top.txt"), FILE_ATTRIBUTE_ARCHIVE | FILE_ATTRIBUTE_READONLY);

    // A second copy over the first replaces its files, read-only ones included.
    chmod((d / "src" / "top.txt").c_str(), 0644);
    // Only the source was made writable again; the earlier copy of top.txt keeps 0444 and must
    // still be replaced.
    testsupport::WriteFile(d / "src" / "top.txt", "changed");
    ASSERT_EQ(ShellCopy(u"D:\\src", u"D:\\backup\\copy"), 0);
    EXPECT_EQ(testsupport::ReadFile(d / "backup" / "copy" / "top.txt"), "changed");
}

TEST(ShellFileOperation, CopiesFilesAndListsIntoAFolder)
{
    auto d = filetests::MountDriveD();
    testsupport::WriteFile(d / "a.txt", "a");
    testsupport::WriteFile(d / "b.doc", "b");
    fs::create_directories(d / "out");

    // With FOF_MULTIDESTFILES a file target names the copy itself, so this copies under a new
    // name.
    ASSERT_EQ(ShellCopy(u"D:\\a.txt", u"D:\\renamed.txt"), 0);
    EXPECT_EQ(testsupport::ReadFile(d / "renamed.txt"), "a");
    // A file's target folders are made when missing; a file where a folder should be fails the copy.
    ASSERT_EQ(ShellCopy(u"D:\\a.txt", u"D:\\new\\deeper\\a.txt"), 0);
    EXPECT_EQ(testsupport::ReadFile(d / "new" / "deeper" / "a.txt"), "a");
    // a.txt is a file, so no folder can be made under it; the copy fails and a.txt is left
    // unchanged.
    EXPECT_NE(ShellCopy(u"D:\\b.doc", u"D:\\a.txt\\b.doc"), 0);
    EXPECT_EQ(testsupport::ReadFile(d / "a.txt"), "a");

    // Two sources and one target without FOF_MULTIDESTFILES: the target is a folder that receives
    // both files under their own names.
    std::u16string from = std::u16string(u"D:\\a.txt") + u'\0' + u"D:\\b.doc" + u'\0';
    std::u16string to = std::u16string(u"D:\\out") + u'\0';
    SHFILEOPSTRUCTW op{};
    op.wFunc = FO_COPY;
    op.pFrom = from.c_str();
    op.pTo = to.c_str();
    op.fFlags = FOF_SILENT | FOF_NOCONFIRMATION;
    ASSERT_EQ(SHFileOperationW(&op), 0);
    EXPECT_EQ(testsupport::ReadFile(d / "out" / "a.txt"), "a");
    EXPECT_EQ(testsupport::ReadFile(d / "out" / "b.doc"), "b");

    // The wildcard matches a.txt and renamed.txt, made earlier, but not b.doc; the target folder
    // is made when missing.
    std::u16string masked = std::u16string(u"D:\\*.txt") + u'\0';
    std::u16string target = std::u16string(u"D:\\texts") + u'\0';
    op.pFrom = masked.c_str();
    op.pTo = target.c_str();
    ASSERT_EQ(SHFileOperationW(&op), 0);
    EXPECT_TRUE(fs::exists(d / "texts" / "a.txt"));
    EXPECT_TRUE(fs::exists(d / "texts" / "renamed.txt"));
    EXPECT_FALSE(fs::exists(d / "texts" / "b.doc"));
}

// Inside a batch each target folder is read once; Windows' case rules still hold for the names it
// held, for the names the batch's own copies made, and in folders made on the way. A name that
// appears from outside meanwhile is replaced, never written over in place; once the batch is
// closed, outside changes count at once again.
TEST(ShellFileOperation, ABatchAnswersForItsFoldersFromWhatItReadAndMade)
{
    // In the steps, foo.txt lands on the existing Foo.txt, and A.TXT lands on a.txt, which the
    // batch made a step before. A target naming the folder Sub puts the file inside it. late.txt
    // appears after the batch has read dst, yet is replaced as a name already there.
    auto d = filetests::MountDriveD();
    testsupport::WriteFile(d / "src" / "foo.txt", "foo");
    testsupport::WriteFile(d / "src" / "a.txt", "lower");
    testsupport::WriteFile(d / "src" / "A.TXT", "upper");
    testsupport::WriteFile(d / "dst" / "Foo.txt", "old foo");
    struct Step {
        const char* what;
        std::function<void()> outside;
        const char16_t *from, *to;
        fs::path landed;
        std::string bytes;
    } steps[] = {
        {"an old name equal but for case", [] {}, u"D:\\src\\foo.txt", u"D:\\dst\\foo.txt", d / "dst" / "Foo.txt", "foo"},
        {"a new name", [] {}, u"D:\\src\\a.txt", u"D:\\dst\\a.txt", d / "dst" / "a.txt", "lower"},
        {"a name the batch made", [] {}, u"D:\\src\\A.TXT", u"D:\\dst\\A.TXT", d / "dst" / "a.txt", "upper"},
        {"a name made from outside", [&] { testsupport::WriteFile(d / "dst" / "late.txt", "outside"); },
         u"D:\\src\\foo.txt", u"D:\\dst\\late.txt", d / "dst" / "late.txt", "foo"},
        {"that name in other letters", [] {}, u"D:\\src\\a.txt", u"D:\\dst\\LATE.TXT", d / "dst" / "late.txt", "lower"},
        {"a new folder", [] {}, u"D:\\src\\a.txt", u"D:\\dst\\Sub\\new.txt", d / "dst" / "Sub" / "new.txt", "lower"},
        {"a name in the new folder", [] {}, u"D:\\src\\A.TXT", u"D:\\dst\\SUB\\NEW.TXT", d / "dst" / "Sub" / "new.txt",
         "upper"},
        {"a file onto the new folder's name", [] {}, u"D:\\src\\a.txt", u"D:\\dst\\sub", d / "dst" / "Sub" / "a.txt",
         "lower"},
    };
    {
        // The batch lasts until the end of this block; the checks after the block run without it.
        platform::NameBatch batch;
        for (const auto& step : steps) {
            step.outside();
            struct stat before {}, after {};
            // Recorded before copying, so the inode check runs only for files that were already
            // there.
            bool existed = stat(step.landed.c_str(), &before) == 0;
            ASSERT_EQ(ShellCopy(step.from, step.to), 0) << step.what;
            EXPECT_EQ(testsupport::ReadFile(step.landed), step.bytes) << step.what;
            // A file that was there is replaced whole, through a temporary.
            ASSERT_EQ(stat(step.landed.c_str(), &after), 0) << step.what;
            if (existed) {
                // A new inode shows a new file took the name, rather than the old one being
                // rewritten.
                EXPECT_NE(after.st_ino, before.st_ino) << step.what;
            }
        }
        // A folder made in the batch is a name it knows: made again in other letters, it is there.
        EXPECT_TRUE(CreateDirectoryW(u"D:\\dst\\Made", nullptr));
        EXPECT_FALSE(CreateDirectoryW(u"D:\\dst\\MADE", nullptr));
        EXPECT_EQ(GetLastError(), ERROR_ALREADY_EXISTS);
    }
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(d / "dst"))
        names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    // No name appears twice in different case, so each step's copy landed on the name it was
    // expected to reuse.
    EXPECT_EQ(names, (std::vector<std::string>{"Foo.txt", "Made", "Sub", "a.txt", "late.txt"}));

    // After the batch is closed, a name written from outside is matched at once: the copy to b.txt
    // lands on B.txt.
    testsupport::WriteFile(d / "dst" / "B.txt", "outside");
    ASSERT_EQ(ShellCopy(u"D:\\src\\foo.txt", u"D:\\dst\\b.txt"), 0);
    EXPECT_EQ(testsupport::ReadFile(d / "dst" / "B.txt"), "foo");
    EXPECT_FALSE(fs::exists(d / "dst" / "b.txt"));
}

// A missing source, a folder copied into itself and an unmounted drive each return nonzero. So
// does this FO_DELETE request, which leaves the tree in place.
TEST(ShellFileOperation, FailuresReturnNonZero)
{
    auto d = filetests::MountDriveD();
    testsupport::WriteFile(d / "src" / "f.txt", "f");
    EXPECT_NE(ShellCopy(u"D:\\missing", u"D:\\target"), 0);
    EXPECT_FALSE(fs::exists(d / "target"));
    EXPECT_NE(ShellCopy(u"D:\\src", u"D:\\src\\inside"), 0);
    EXPECT_NE(ShellCopy(u"Q:\\src", u"D:\\target"), 0);
    SHFILEOPSTRUCTW op{};
    op.wFunc = FO_DELETE;
    std::u16string from = std::u16string(u"D:\\src") + u'\0';
    op.pFrom = from.c_str();
    EXPECT_NE(SHFileOperationW(&op), 0);
    EXPECT_TRUE(fs::exists(d / "src" / "f.txt"));
}

} // namespace
