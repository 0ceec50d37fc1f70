// A task's desktop shortcut: a shell link that lnkinfo reads, named after the task, replaced
// when the task changes, and recorded only when the file is there.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "engine/BackupTask.h"
#include "logsink/LogSink.h"
#include "platform/base/Utf.h"
#include "platform/files/PathResolver.h"
#include "platform/files/PrefixLayout.h"
#include "tests/schedule/ScheduleTestSupport.h"

namespace {

namespace fs = std::filesystem;

// Tests that creating a task's desktop shortcut writes a shell link into the desktop folder. The
// link's contents are checked by running lnkinfo on the host file that the Windows path resolves
// to, along with the log line and the path the task keeps in DeskShortcut. The Desktop constant
// ends in a backslash so a link name can be appended directly. Each test builds a fresh task
// through the fixture, whose COM apartment lasts for the test and whose log capture collects the
// shortcut lines. A second CreateDesktopShortcut call on the same task is how rewriting, renaming
// and failure are observed.
const std::u16string Desktop = u"C:\\Documents and Settings\\User\\Desktop\\";

// Maps a Windows path to its host file through the path resolver; a path that cannot be resolved
// gives an empty path instead.
fs::path HostPath(const std::u16string& windowsPath)
{
    auto host = platform::ResolvePath(windowsPath.c_str());
    return host ? *host : fs::path();
}

// lnkinfo's report of the link: every line, as it prints them.
std::string LnkInfo(const std::u16string& windowsPath)
{
    std::string output;
    // The host path is wrapped in single quotes so the spaces in the desktop path stay one shell
    // argument; a non-zero exit fails the test and prints what lnkinfo said.
    int status = testsupport::RunCommand("lnkinfo '" + HostPath(windowsPath).string() + "'", &output);
    EXPECT_EQ(status, 0) << output;
    return output;
}

class DesktopShortcut : public ::testing::Test {
protected:
    BackupTask Task(const std::u16string& name)
    {
        BackupTask task;
        task.taskType = TaskBackup;
        task.taskName = name.c_str();
        return task;
    }

    scheduletest::ComApartment apartment;
    shell::LogCapture log;
};

TEST_F(DesktopShortcut, TheLinkStartsTheProgramWithTheQuotedNameAndCarriesTheTextAndIcon)
{
    BackupTask task = Task(u"Weekly Docs");
    task.CreateDesktopShortcut();
    // The file name is the fixed prefix 'Backup - ' followed by the task name and .lnk, inside the
    // desktop folder.
    const std::u16string link = Desktop + u"Backup - Weekly Docs.lnk";
    EXPECT_EQ(task.DeskShortcut.Text(), link);
    EXPECT_EQ(log.Text(), u"  Shortcut " + link + u" created");

    const std::string info = LnkInfo(link);
    EXPECT_NE(info.find("Local path\t\t\t: C:\\Program Files\\Brimvale Backup Pro\\BrimvaleBackup.exe"), std::string::npos) << info;
    // The argument is a slash followed by the task name in double quotes, matched against the tab
    // layout lnkinfo prints.
    EXPECT_NE(info.find("Command line arguments\t\t: /\"Weekly Docs\""), std::string::npos) << info;
    EXPECT_NE(info.find("Description\t\t\t: Click of this link will start backup process. Please do not rename this link."),
              std::string::npos)
        << info;
    EXPECT_NE(info.find("Icon location\t\t\t: C:\\Program Files\\Brimvale Backup Pro\\DirezaDoz.ico"), std::string::npos)
        << info;
}

TEST_F(DesktopShortcut, CreatingAgainForTheSameNameRewritesWithoutADeletedLine)
{
    BackupTask task = Task(u"Weekly Docs");
    task.CreateDesktopShortcut();
    const fs::path host = HostPath(task.DeskShortcut.Text());
    // Overwriting the link with plain text shows whether the second call writes the file again
    // rather than keeping the one it finds.
    testsupport::WriteFile(host, "stale");
    log.Clear();
    task.CreateDesktopShortcut();
    // The name is unchanged, so only the created line appears, with no deleted line for the link
    // being replaced.
    EXPECT_EQ(log.Text(), u"  Shortcut " + Desktop + u"Backup - Weekly Docs.lnk created");
    EXPECT_NE(testsupport::ReadFile(host), "stale");
}

TEST_F(DesktopShortcut, AfterARenameTheOldLinkIsDeletedAndLogged)
{
    BackupTask task = Task(u"Weekly Docs");
    task.CreateDesktopShortcut();
    const std::u16string old = task.DeskShortcut.Text();
    task.taskName = u"Monthly Docs";
    log.Clear();
    task.CreateDesktopShortcut();
    const std::u16string renamed = Desktop + u"Backup - Monthly Docs.lnk";
    // The old link's deletion is logged before the new link's creation, both in one log text.
    EXPECT_EQ(log.Text(), u"  Shortcut " + old + u" deleted\n  Shortcut " + renamed + u" created");
    EXPECT_FALSE(fs::exists(HostPath(old)));
    EXPECT_TRUE(fs::exists(HostPath(renamed)));
    EXPECT_EQ(task.DeskShortcut.Text(), renamed);
}

TEST_F(DesktopShortcut, TheFileNameUsesTheFileNameFormOfTheTaskName)
{
    BackupTask task = Task(u"Docs: 2/3 \"best\"?. ");
    task.CreateDesktopShortcut();
    // Each colon, slash, double quote and question mark becomes an underscore, and the trailing
    // dot and space are dropped, giving Docs_ 2_3 _best__ as the file name.
    const std::u16string link = Desktop + u"Backup - Docs_ 2_3 _best__.lnk";
    EXPECT_EQ(task.DeskShortcut.Text(), link);
    // The argument keeps the name itself.
    const std::string info = LnkInfo(link);
    // lnkinfo shows the inner quotes with a backslash before each.
    EXPECT_NE(info.find("Command line arguments\t\t: /\"Docs: 2/3 \\\"best\\\"?. \""), std::string::npos) << info;
}

TEST_F(DesktopShortcut, ALinkThatCouldNotBeWrittenIsNeitherLoggedNorRecorded)
{
    BackupTask task = Task(u"Weekly Docs");
    task.CreateDesktopShortcut();
    const fs::path old = HostPath(task.DeskShortcut.Text());
    // The desktop folder becomes a file: no link can be written there.
    fs::remove_all(old.parent_path());
    // Writing a file at the folder's own path turns the link's parent into a file.
    testsupport::WriteFile(old.parent_path(), "not a folder");
    log.Clear();
    task.CreateDesktopShortcut();
    EXPECT_EQ(log.Text().find(u"created"), std::u16string::npos) << platform::ToUtf8(log.Text());
    // The path recorded by the first call is cleared when the new link is not written, rather than
    // kept.
    EXPECT_TRUE(task.DeskShortcut.IsEmpty());
}

} // namespace
