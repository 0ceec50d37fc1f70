#include <gtest/gtest.h>

#include "engine/BackupTask.h"
#include "engine/BackupTasksList.h"
#include "engine/FtpLink.h"
#include "engine/PathUtils.h"
#include "engine/TaskInfoFile.h"
#include "engine/XmlPropertyBag.h"
#include "logsink/LogSink.h"
#include "platform/base/EnvironmentProfile.h"
#include "platform/base/Time.h"
#include "platform/display/TestDriver.h"
#include "tests/ftp/FtpTestPaths.h"
#include "tests/support/FtpPeer.h"
#include "tests/support/TestSupport.h"

using namespace ftptest;
using testsupport::FtpPeer;

namespace {

SYSTEMTIME Day(WORD year, WORD month, WORD day, WORD hour = 10, WORD minute = 0)
{
    SYSTEMTIME time{};
    time.wYear = year;
    time.wMonth = month;
    time.wDay = day;
    time.wHour = hour;
    time.wMinute = minute;
    return time;
}

// A task with one item of every kind, zipping into a dated folder.
BackupTask SampleTask(const std::u16string& destPath)
{
    BackupTask task;
    task.taskType = TaskBackup;
    task.taskOID = 77;
    task.taskName = u"Daily";
    task.backupMode = BackupModeZip;
    task.archiveName = u"arch_#YY.zip";
    task.archiveCmpVal = 5;
    task.archBurn = u"zip password";
    task.InclFilter = u"(*.doc)";
    task.MailAddress = u"me@example.com";
    task.RecurMode = RecurDaily;
    task.destDataSeg = u"job account";
    task.destDataOffset = u"job password";
    task.destination.destPath = destPath.c_str();
    task.destination.destType = DestFolder;
    task.destination.destArea = u"share user";
    task.destination.destBurn = u"share password";
    task.items.emplace_back(u"C:\\Data\\Docs", SourceFolder, u"Docs");
    task.items.back().SrcFolderUDat = u"source user";
    task.items.emplace_back(u"C:\\Data\\one.txt", SourceFile, u"one.txt");
    task.items.emplace_back(u"HKEY_CURRENT_USER\\Software\\Brimvale", u"Settings");
    task.items.emplace_back(SourceAllContacts);
    task.items.emplace_back(u"Ann", u"B", u"Cole", SourceContact);
    PreviousBackup entry;
    entry.DestFld = u"Z:\\dest\\2026_01_14\\";
    entry.ArchName = u"arch_2026.zip";
    entry.time = Day(2026, 1, 14, 22, 30);
    task.prevBackups.push_back(entry);
    return task;
}

class TaskInfoFileTest : public ::testing::Test {
protected:
    shell::LogCapture log;
    SYSTEMTIME runTime = Day(2026, 1, 15);
};

TEST_F(TaskInfoFileTest, WritesTheGoldenFileIntoTheRunsDatedFolder)
{
    auto dest = testsupport::ScratchFolder("dest");
    std::filesystem::create_directories(dest / "2026_01_15");
    BackupTask task = SampleTask(WinPath(dest) + u"\\#YY_#MM_#DD");
    ASSERT_TRUE(WriteTaskInfoFile(task, nullptr, &runTime));
    std::string written = testsupport::ReadFile(dest / "2026_01_15" / "Daily.TSK");
    std::string golden = testsupport::ReadFile(std::filesystem::path(BRIMVALE_TEST_DATA) / "Daily.TSK");
    // The destination path is the test's own folder; the golden file holds a placeholder.
    std::string destText = platform::ToUtf8(WinPath(dest));
    auto at = golden.find("@DEST@");
    ASSERT_NE(at, std::string::npos);
    golden.replace(at, 6, destText);
    EXPECT_EQ(written, golden);
    for (const char* secret : {"password", "account", "share user", "source user", "doc", "example.com"})
        EXPECT_EQ(written.find(secret), std::string::npos) << secret;
}

TEST_F(TaskInfoFileTest, ReadingBackGivesARestoreOnlyTaskWithTheStoredFacts)
{
    auto dest = testsupport::ScratchFolder("dest");
    std::filesystem::create_directories(dest / "2026_01_15");
    BackupTask written = SampleTask(WinPath(dest) + u"\\#YY_#MM_#DD");
    ASSERT_TRUE(WriteTaskInfoFile(written, nullptr, &runTime));

    BackupTask task;
    task.items.emplace_back(u"C:\\old", SourceFolder, u"old");
    auto path = WinPath(dest / "2026_01_15" / "Daily.TSK");
    ASSERT_TRUE(task.ReadTaskInfoFile(path.c_str(), TaskInfoLocal, nullptr));
    EXPECT_EQ(task.taskType, TaskRestore);
    EXPECT_EQ(task.taskName, u"Daily");
    EXPECT_EQ(task.backupMode, BackupModeZip);
    EXPECT_EQ(task.archiveName, u"arch_#YY.zip");
    EXPECT_EQ(task.destination.destPath, CString((WinPath(dest) + u"\\#YY_#MM_#DD").c_str()));
    EXPECT_EQ(task.destination.destType, DestFolder);
    EXPECT_EQ(task.destination.FTPPort, 21);
    EXPECT_EQ(task.archiveCmpVal, 9);
    EXPECT_EQ(task.RecurMode, RecurNone);
    EXPECT_GE(task.taskOID, 0);
    EXPECT_LE(task.taskOID, 16384);
    EXPECT_TRUE(task.destination.destArea.IsEmpty());
    ASSERT_EQ(task.items.size(), 5u);
    EXPECT_EQ(CString(task.items[0].path), u"C:\\Data\\Docs");
    EXPECT_EQ(task.items[0].DstFolderName, u"Docs");
    EXPECT_TRUE(task.items[0].SrcFolderUDat.IsEmpty());
    EXPECT_EQ(task.items[1].kind, SourceFile);
    EXPECT_EQ(task.items[2].kind, SourceRegistryKey);
    EXPECT_EQ(task.items[2].DstFolderName, u"Settings");
    EXPECT_EQ(task.items[3].kind, SourceAllContacts);
    EXPECT_EQ(CString(task.items[4].LastName()), u"Cole");
    ASSERT_EQ(task.prevBackups.size(), 1u);
    EXPECT_EQ(task.prevBackups[0].DestFld, u"Z:\\dest\\2026_01_14\\");
    EXPECT_EQ(task.prevBackups[0].ArchName, u"arch_2026.zip");
    EXPECT_EQ(task.prevBackups[0].time.wHour, 22);
    EXPECT_EQ(task.prevBackups[0].time.wMinute, 30);
    EXPECT_EQ(std::u16string(ReadTaskNameFromInfoFile(path.c_str())), u"Daily");
}

TEST_F(TaskInfoFileTest, TheNewIdentifierIsOneNoLiveTaskHolds)
{
    auto dest = testsupport::ScratchFolder("dest");
    std::filesystem::create_directories(dest / "2026_01_15");
    ASSERT_TRUE(WriteTaskInfoFile(SampleTask(WinPath(dest) + u"\\#YY_#MM_#DD"), nullptr, &runTime));
    auto path = WinPath(dest / "2026_01_15" / "Daily.TSK");
    // Every identifier but one is taken: a few random draws would almost surely hit a taken one.
    constexpr int free = 12345;
    for (int oid = 0; oid <= 16384; ++oid) {
        if (oid == free)
            continue;
        auto* task = new BackupTask;
        task->taskOID = oid;
        theTasksList.tasks.push_back(task);
    }
    for (int round = 0; round < 3; ++round) {
        BackupTask task;
        ASSERT_TRUE(task.ReadTaskInfoFile(path.c_str(), TaskInfoLocal, nullptr));
        EXPECT_EQ(task.taskOID, free);
    }
    theTasksList.Clear();
}

TEST_F(TaskInfoFileTest, CdBurningIsOnOnlyOnVersionFivePointOne)
{
    auto dest = testsupport::ScratchFolder("dest");
    std::filesystem::create_directories(dest / "2026_01_15");
    ASSERT_TRUE(WriteTaskInfoFile(SampleTask(WinPath(dest) + u"\\#YY_#MM_#DD"), nullptr, &runTime));
    auto path = WinPath(dest / "2026_01_15" / "Daily.TSK");
    struct Case {
        DWORD major, minor;
        int useXPBurn;
    } cases[] = {{5, 1, 1}, {5, 0, 0}, {5, 2, 0}, {6, 1, 0}, {4, 1, 0}};
    for (const Case& c : cases) {
        auto environment = platform::ui::DefaultEnvironment();
        environment.majorVersion = c.major;
        environment.minorVersion = c.minor;
        platform::ui::SetEnvironment(environment);
        BackupTask task;
        task.destination.useXPBurn = 1 - c.useXPBurn;
        ASSERT_TRUE(task.ReadTaskInfoFile(path.c_str(), TaskInfoLocal, nullptr));
        EXPECT_EQ(task.destination.useXPBurn, c.useXPBurn) << c.major << "." << c.minor;
    }
    platform::ui::ResetEnvironment();
}

TEST_F(TaskInfoFileTest, FileNameReplacesWhatAFileNameCannotHoldButTheNameInsideStays)
{
    auto dest = testsupport::ScratchFolder("dest");
    BackupTask task = SampleTask(WinPath(dest));
    task.taskName = u"Docs: A/B*?";
    ASSERT_TRUE(WriteTaskInfoFile(task, nullptr, &runTime));
    auto file = dest / "Docs_ A_B__.TSK";
    ASSERT_TRUE(std::filesystem::exists(file));
    EXPECT_EQ(std::u16string(ReadTaskNameFromInfoFile(WinPath(file).c_str())), u"Docs: A/B*?");
}

TEST_F(TaskInfoFileTest, HistoryHoldsOneEntryWithoutAndOnePerDayWithADatePattern)
{
    auto dest = testsupport::ScratchFolder("dest");
    for (bool dated : {false, true}) {
        BackupTask task = SampleTask(WinPath(dest) + (dated ? u"\\#YY_#MM_#DD" : u"\\plain"));
        task.backupMode = BackupModeCopy;
        task.prevBackups.clear();
        SYSTEMTIME day{};
        for (WORD run = 1; run <= 10; ++run) {
            day = Day(2026, 2, run);
            std::filesystem::create_directories(dest / (dated ? "2026_02_" + std::string(run < 10 ? "0" : "") + std::to_string(run) : "plain"));
            task.AddPreviousBackup(&day);
            ASSERT_TRUE(WriteTaskInfoFile(task, nullptr, &day));
        }
        BackupTask read;
        std::u16string last = WinPath(dest / (dated ? "2026_02_10" : "plain") / "Daily.TSK");
        ASSERT_TRUE(read.ReadTaskInfoFile(last.c_str(), TaskInfoLocal, nullptr));
        EXPECT_EQ(read.prevBackups.size(), dated ? 10u : 1u);
    }
}

TEST_F(TaskInfoFileTest, IncompleteOrForeignFilesAreRefused)
{
    auto folder = testsupport::ScratchFolder("files");
    struct Case {
        const char* name;
        const char* content;
    } cases[] = {
        {"no archive name, even for copies",
         R"(<programSettings><TaskParameters backupMode="1" itemsCount="0" taskName="T"/></programSettings>)"},
        {"mode out of range",
         R"(<programSettings><TaskParameters archiveName="" backupMode="4" itemsCount="0" taskName="T"/></programSettings>)"},
        {"no task name", R"(<programSettings><TaskParameters archiveName="" backupMode="1" itemsCount="0"/></programSettings>)"},
        {"no section", R"(<programSettings><Other taskName="T"/></programSettings>)"},
        {"not XML", "TaskParameters taskName=T"},
    };
    for (const auto& c : cases) {
        testsupport::WriteFile(folder / "t.tsk", c.content);
        BackupTask task;
        EXPECT_FALSE(task.ReadTaskInfoFile(WinPath(folder / "t.tsk").c_str(), TaskInfoLocal, nullptr)) << c.name;
    }
    BackupTask task;
    EXPECT_FALSE(task.ReadTaskInfoFile(WinPath(folder / "missing.tsk").c_str(), TaskInfoLocal, nullptr));
    EXPECT_EQ(std::u16string(ReadTaskNameFromInfoFile(WinPath(folder / "missing.tsk").c_str())), u"");

    // A huge count with few keys reads what is there instead of running away; unknown kinds drop.
    testsupport::WriteFile(folder / "t.tsk",
                           R"(<programSettings><TaskParameters archiveName="a.zip" backupMode="1" itemsCount="2000000000" )"
                           R"(SrcDataType1="1" SrcFolder1="C:\x" DstFolderName1="x" SrcDataType2="9" )"
                           R"(backupDestType="7" PrevBackupsNmb="2" PrevBackup1DestFld="D:\" PrevBackup1TimeLo="1" )"
                           R"(PrevBackup2DestFld="E:\" PrevBackup2TimeLo="-5" PrevBackup2TimeHi="30000000" taskName="T"/></programSettings>)");
    ASSERT_TRUE(task.ReadTaskInfoFile(WinPath(folder / "t.tsk").c_str(), TaskInfoLocal, nullptr));
    ASSERT_EQ(task.items.size(), 1u);
    EXPECT_TRUE(task.archiveName.IsEmpty());
    EXPECT_EQ(task.destination.destType, DestFolder);
    ASSERT_EQ(task.prevBackups.size(), 1u);
    EXPECT_EQ(task.prevBackups[0].DestFld, u"E:\\");
}

TEST_F(TaskInfoFileTest, FtpWriteUploadsBelowTheBaseAndFtpReadFetchesItInPassiveMode)
{
    FtpPeer::Options options;
    options.loginFolder = "/home/u";
    options.dataMode = FtpPeer::DataMode::Both;
    FtpPeer peer(options);
    BackupTask task = SampleTask(u"ftp://127.0.0.1/bk");
    task.destination.destType = DestFtp;
    CFtpLink link;
    ASSERT_TRUE(link.Connect(u"ftp://127.0.0.1/bk", u"u", u"secret", peer.Port()));
    link.CreateFolder(u"");
    ASSERT_TRUE(WriteTaskInfoFile(task, &link, &runTime));
    link.Close();
    EXPECT_TRUE(std::filesystem::exists(peer.HostPath("/home/u/bk/Daily.TSK")));

    FtpPeer::Options passiveOnly = options;
    passiveOnly.dataMode = FtpPeer::DataMode::PassiveOnly;
    FtpPeer readPeer(passiveOnly);
    std::filesystem::create_directories(readPeer.HostPath("/home/u/bk"));
    std::filesystem::copy_file(peer.HostPath("/home/u/bk/Daily.TSK"), readPeer.HostPath("/home/u/bk/Daily.TSK"));
    BackupTask read;
    std::u16string address = u"ftp://u:secret@127.0.0.1:" + Wide(std::to_string(readPeer.Port())) + u"/bk/Daily.TSK";
    ASSERT_TRUE(read.ReadTaskInfoFile(address.c_str(), TaskInfoFtp, nullptr));
    EXPECT_EQ(read.taskName, u"Daily");
    EXPECT_EQ(read.destination.destType, DestFtp); // the file's own "backupDestType"
    EXPECT_EQ(read.items.size(), 5u);
    EXPECT_FALSE(FileExists(GetAppDataPath(u"temp.tsk")));

    EXPECT_TRUE(platform::ui::TestDriver::MessageBoxes().empty());

    // A file that cannot be fetched is reported to the user in a message box.
    platform::ui::TestDriver::QueueMessageBoxAnswer(IDOK);
    BackupTask missing;
    std::u16string wrong = u"ftp://u:secret@127.0.0.1:" + Wide(std::to_string(readPeer.Port())) + u"/bk/None.TSK";
    EXPECT_FALSE(missing.ReadTaskInfoFile(wrong.c_str(), TaskInfoFtp, nullptr));
    EXPECT_FALSE(FileExists(GetAppDataPath(u"temp.tsk")));
    auto boxes = platform::ui::TestDriver::MessageBoxes();
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].text, u"Cannot access task data");
    EXPECT_EQ(boxes[0].caption, u"Warning");
    EXPECT_EQ(boxes[0].type, static_cast<UINT>(MB_ICONINFORMATION));
    platform::ui::TestDriver::Reset();
}

TEST_F(TaskInfoFileTest, FailedUploadIsLoggedAndLeavesNoTemporaryFile)
{
    BackupTask task = SampleTask(u"ftp://127.0.0.1/bk");
    task.destination.destType = DestFtp;
    CFtpLink unconnected;
    EXPECT_FALSE(WriteTaskInfoFile(task, &unconnected, &runTime));
    EXPECT_TRUE(log.Contains(u"  Error: cannot upload task info file"));
    std::vector<DirEntry> left;
    ListFolder(GetAppDataPath(u""), left, LIST_FILES, false, false);
    EXPECT_TRUE(left.empty());
}

TEST_F(TaskInfoFileTest, UnwritableTargetIsLogged)
{
    BackupTask task = SampleTask(WinPath(testsupport::ScratchFolder("dest") / "missing folder"));
    EXPECT_FALSE(WriteTaskInfoFile(task, nullptr, &runTime));
    EXPECT_TRUE(log.Contains(u"  Error: cannot save task info file"));
}

} // namespace
