#include <gtest/gtest.h>

#include <sys/stat.h>

#include "platform/files/FileAttributes.h"
#include "platform/files/ShellFileOperation.h"
#include "tests/files/FileTestSupport.h"

namespace {

namespace fs = std::filesystem;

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
    from.push_back(0);
    to.push_back(0);
    SHFILEOPSTRUCTW op{};
    op.wFunc = FO_COPY;
    op.pFrom = from.c_str();
    op.pTo = to.c_str();
    op.fFlags = FOF_MULTIDESTFILES | FOF_SILENT | FOF_NOCONFIRMATION | FOF_SIMPLEPROGRESS | FOF_NOERRORUI;
    return SHFileOperationW(&op);
}

TEST(ShellFileOperation, CopiesAWholeTreeKeepingTimesAndReadOnly)
{
    auto d = filetests::MountDriveD();
    testsupport::WriteFile(d / "src" / "top.txt", "top");
    testsupport::WriteFile(d / "src" / "sub" / "deep" / "leaf.bin", std::string(5000, 'q'));
    fs::create_directories(d / "src" / "empty");
    SetHostSeconds(d / "src" / "top.txt", 1100000000);
    SetHostSeconds(d / "src" / "sub" / "deep" / "leaf.bin", 1200000000);
    chmod((d / "src" / "top.txt").c_str(), 0444);
    SetHostSeconds(d / "src" / "sub", 1300000000);

    ASSERT_EQ(ShellCopy(u"D:\\src", u"D:\\backup\\copy"), 0);
    EXPECT_EQ(testsupport::ReadFile(d / "backup" / "copy" / "top.txt"), "top");
    EXPECT_EQ(testsupport::ReadFile(d / "backup" / "copy" / "sub" / "deep" / "leaf.bin"), std::string(5000, 'q'));
    EXPECT_TRUE(fs::is_directory(d / "backup" / "copy" / "empty"));
    EXPECT_EQ(HostSeconds(d / "backup" / "copy" / "top.txt"), 1100000000);
    EXPECT_EQ(HostSeconds(d / "backup" / "copy" / "sub" / "deep" / "leaf.bin"), 1200000000);
    EXPECT_EQ(HostSeconds(d / "backup" / "copy" / "sub"), 1300000000);
    EXPECT_EQ(GetFileAttributesW(u"D:\\backup\\copy\\top.txt"), FILE_ATTRIBUTE_ARCHIVE | FILE_ATTRIBUTE_READONLY);

    // A second copy over the first replaces its files, read-only ones included.
    chmod((d / "src" / "top.txt").c_str(), 0644);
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

    ASSERT_EQ(ShellCopy(u"D:\\a.txt", u"D:\\renamed.txt"), 0);
    EXPECT_EQ(testsupport::ReadFile(d / "renamed.txt"), "a");
    // A file's target folders are made when missing; a file where a folder should be fails the copy.
    ASSERT_EQ(ShellCopy(u"D:\\a.txt", u"D:\\new\\deeper\\a.txt"), 0);
    EXPECT_EQ(testsupport::ReadFile(d / "new" / "deeper" / "a.txt"), "a");
    EXPECT_NE(ShellCopy(u"D:\\b.doc", u"D:\\a.txt\\b.doc"), 0);
    EXPECT_EQ(testsupport::ReadFile(d / "a.txt"), "a");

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

    std::u16string masked = std::u16string(u"D:\\*.txt") + u'\0';
    std::u16string target = std::u16string(u"D:\\texts") + u'\0';
    op.pFrom = masked.c_str();
    op.pTo = target.c_str();
    ASSERT_EQ(SHFileOperationW(&op), 0);
    EXPECT_TRUE(fs::exists(d / "texts" / "a.txt"));
    EXPECT_TRUE(fs::exists(d / "texts" / "renamed.txt"));
    EXPECT_FALSE(fs::exists(d / "texts" / "b.doc"));
}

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
