/*
 * Drives whole backup runs into local folders, network shares and CD burning areas, and also calls
 * CopyFileList, ListFolder and ConnectFtp/DisconnectFtp directly. The BackupToFolder fixture makes
 * source and destination scratch folders. Each run saves the task through StoreAndLoad, reloads
 * it, and has theTasksList.RunTask execute slot 0; Stored() then reads that reloaded task's
 * prevBackups history. Outcomes are judged from host files, LogCapture's log lines and
 * ProgressRecorder's stage texts. RunStateGuard resets AbortRequested, RunSucceeded and the task
 * list around each test, because these globals outlive a single run.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/BackupRun.h"
#include "engine/PathUtils.h"
#include "engine/SourceItem.h"
#include "engine/TaskInfoFile.h"
#include "logsink/LogSink.h"
#include "logsink/Progress.h"
#include "platform/base/Clock.h"
#include "platform/com/CDBurn.h"
#include "platform/files/DriveTable.h"
#include "platform/files/Files.h"
#include "platform/files/PathResolver.h"
#include "platform/files/ShareTable.h"
#include "platform/files/SpecialFolders.h"
#include "platform/registry/Registry.h"
#include "tests/backup/BackupTestSupport.h"
#include "tests/support/SmtpPeer.h"

using namespace backuptest;

namespace {

class BackupToFolder : public ::testing::Test {
protected:
    void SetUp() override
    {
        source = testsupport::ScratchFolder("source");
        dest = testsupport::ScratchFolder("dest");
    }

    // StoreAndLoad returns slot 0, which is the slot Stored() reads.
    bool Run(const BackupTask& task) { return theTasksList.RunTask(StoreAndLoad(task)); }
    // Refers into the reloaded task list, so it is read after a Run and before the next one clears
    // that list.
    const BackupTask& Stored() const { return *theTasksList.GetTask(0); }
    bool Logged(const std::u16string& line) const { return log.Contains(line); }
    std::string LogText() const { return Utf8(log.Text()); }

    // Declared first so the shared run state is reset before the log and progress captures are
    // built, and restored after they are gone.
    RunStateGuard state;
    shell::LogCapture log;
    shell::ProgressRecorder progress;
    fs::path source, dest;
};

TEST_F(BackupToFolder, FolderItemIsCopiedWithItsTreeTimesAndRecords)
{
    MakeFile(source / "a.txt", "alpha", 1700000000);
    // A later time than a.txt, so the time read back from the copy shows that times are carried
    // over.
    MakeFile(source / "sub" / "b.txt", "beta", 1700000100);
    // An empty folder must still appear in the copy.
    fs::create_directories(source / "empty");
    BackupTask task = MakeTask(WinPath(dest));
    // The last argument is the item's folder name under the destination, which is why the copy
    // lands in dest/Docs.
    task.items.emplace_back(WinPath(source).c_str(), SourceFolder, u"Docs");

    ASSERT_TRUE(Run(task)) << LogText();
    EXPECT_EQ(testsupport::ReadFile(dest / "Docs" / "a.txt"), "alpha");
    EXPECT_EQ(testsupport::ReadFile(dest / "Docs" / "sub" / "b.txt"), "beta");
    EXPECT_TRUE(fs::is_directory(dest / "Docs" / "empty"));
    EXPECT_EQ(ModTime(dest / "Docs" / "sub" / "b.txt"), 1700000100);
    EXPECT_TRUE(Logged(u"  Building list of folder " + WinPath(source))) << LogText();
    EXPECT_TRUE(Logged(u"  Copy files..."));
    // No include or exclude filter is set, so the filter pass must not run.
    EXPECT_FALSE(Logged(u"  Filter check..."));
    EXPECT_EQ(progress.Texts(), std::vector<std::u16string>{u"Stage 1/1, copy files"});
    EXPECT_FALSE(shell::CurrentProgress().visible);

    // The history names the folder, and the task-parameters file lies beside the copy.
    ASSERT_EQ(Stored().prevBackups.size(), 1u);
    // In copy mode the history holds the destination with a trailing backslash and an empty
    // archive name.
    EXPECT_EQ(std::u16string(Stored().prevBackups[0].DestFld), WinPath(dest) + u"\\");
    EXPECT_TRUE(Stored().prevBackups[0].ArchName.IsEmpty());
    EXPECT_TRUE(fs::exists(dest / Utf8(std::u16string(TaskInfoFileName(u"Docs")))));
}

// Files under a linked folder are part of the backup, in copy and zip mode alike; a link back to
// a folder above it is skipped with a warning and the run still succeeds.
TEST_F(BackupToFolder, LinkedFoldersAreBackedUpAndLinksBackAreSkipped)
{
    fs::path outside = testsupport::ScratchFolder("outside");
    MakeFile(outside / "o.txt", "linked in", 1700000000);
    MakeFile(source / "a.txt", "alpha", 1700000000);
    fs::create_directories(source / "sub");
    // A link leading out of the source tree, whose files belong in the backup.
    fs::create_directory_symlink(outside, source / "linked");
    // A link to source from inside source, which would loop without the check.
    fs::create_directory_symlink(source, source / "sub" / "up");
    for (int mode : {BackupModeCopy, BackupModeZip}) {
        log.Clear();
        // Each mode writes to its own folder, so one mode's output can't satisfy the other's
        // checks.
        fs::path to = dest / (mode == BackupModeZip ? "zip" : "copy");
        BackupTask task = MakeTask(WinPath(to), DestFolder, mode);
        task.items.emplace_back(WinPath(source).c_str(), SourceFolder, u"Docs");
        ASSERT_TRUE(Run(task)) << mode << LogText();
        EXPECT_TRUE(log.Contains(u"  Warning: folder link " + WinPath(source / "sub" / "up") +
                                 u" leads back into a folder it is in, skipped"))
            << LogText();
        if (mode == BackupModeCopy) {
            EXPECT_EQ(testsupport::ReadFile(to / "Docs" / "linked" / "o.txt"), "linked in");
            EXPECT_FALSE(fs::exists(to / "Docs" / "sub" / "up" / "a.txt"));
        } else {
            std::string names;
            ASSERT_EQ(testsupport::RunCommand("unzip -Z1 '" + (to / "backup.zip").string() + "'", &names), 0);
            // Zip entry names use backslashes as separators.
            EXPECT_NE(names.find("Docs\\linked\\o.txt"), std::string::npos) << names;
            EXPECT_EQ(names.find("Docs\\sub\\up\\a.txt"), std::string::npos) << names;
        }
    }
}

TEST_F(BackupToFolder, UnchangedFilesAreNotCopiedAgain)
{
    MakeFile(source / "a.txt", "alpha");
    MakeFile(source / "b.txt", "beta");
    BackupTask task = MakeTask(WinPath(dest));
    task.items.emplace_back(WinPath(source).c_str(), SourceFolder, u"Docs");
    ASSERT_TRUE(Run(task));
    // Kept to compare with the history entry written by the second run.
    SYSTEMTIME first = Stored().prevBackups.at(0).time;

    // Same size and time, other bytes: a file that is copied again would show it.
    MakeFile(dest / "Docs" / "a.txt", "ALPHA");
    // A different size and time, so b.txt must be copied again, unlike a.txt.
    MakeFile(source / "b.txt", "beta, longer", 1700000500);
    // Moving the clock one hour makes the refreshed history entry distinguishable: its hour is one
    // more than the first run's.
    platform::ClockAdvance(3600 * platform::TicksPerSecond);
    ASSERT_TRUE(Run(task)) << LogText();
    EXPECT_EQ(testsupport::ReadFile(dest / "Docs" / "a.txt"), "ALPHA");
    EXPECT_EQ(testsupport::ReadFile(dest / "Docs" / "b.txt"), "beta, longer");
    // The run still counts: its history entry is refreshed.
    ASSERT_EQ(Stored().prevBackups.size(), 1u);
    EXPECT_EQ(Stored().prevBackups[0].time.wHour, first.wHour + 1);
}

TEST_F(BackupToFolder, FiltersKeepOnlyWhatTheyAllow)
{
    // copied lists destination-relative paths in sorted order; warnings are log lines that must
    // appear.
    struct Case {
        const char16_t* include;
        const char16_t* exclude;
        std::vector<std::string> copied;
        std::vector<std::u16string> warnings;
    } cases[] = {
        {u"*.doc", u"", {"a.doc", "sub/c.DOC"}, {u"    Warning: 'b.txt' - ignored with include filter"}},
        {u"", u"*.txt", {"a.doc", "sub/c.DOC"}, {u"    Warning: 'b.txt' - ignored with exclude filter"}},
        {u"*.doc;*.txt", u"c.*", {"a.doc", "b.txt"}, {u"    Warning: 'c.doc' - ignored with exclude filter"}},
    };
    // Each case takes new scratch folders and a cleared log, so files and warnings from an earlier
    // case can't count.
    for (const auto& c : cases) {
        source = testsupport::ScratchFolder("source");
        dest = testsupport::ScratchFolder("dest");
        log.Clear();
        // In the third case, *.doc;*.txt lets all three files through the include list, then c.*
        // excludes sub/c.DOC. The warning names it as 'c.doc', and a.doc and b.txt remain.
        MakeFile(source / "a.doc", "a");
        MakeFile(source / "b.txt", "b");
        MakeFile(source / "sub" / "c.DOC", "c");
        BackupTask task = MakeTask(WinPath(dest));
        task.InclFilter = c.include;
        task.ExclFilter = c.exclude;
        task.items.emplace_back(WinPath(source).c_str(), SourceFolder, u"F");
        ASSERT_TRUE(Run(task)) << LogText();
        EXPECT_TRUE(Logged(u"  Filter check..."));
        for (const auto& warning : c.warnings)
            EXPECT_TRUE(Logged(warning)) << LogText();
        std::vector<std::string> copied;
        for (const auto& entry : fs::recursive_directory_iterator(dest / "F"))
            if (entry.is_regular_file())
                copied.push_back(fs::relative(entry.path(), dest / "F").string());
        // Directory iteration order is unspecified, so the list is sorted before comparing.
        std::sort(copied.begin(), copied.end());
        EXPECT_EQ(copied, c.copied) << LogText();
    }
}

TEST_F(BackupToFolder, FileItemsLandUnderTheirOwnDestinationNames)
{
    MakeFile(source / "one" / "report.txt", "first");
    MakeFile(source / "two" / "report.txt", "second");
    BackupTask task = MakeTask(WinPath(dest));
    task.items.emplace_back(WinPath(source / "one" / "report.txt").c_str(), SourceFile, u"report.txt");
    // Both sources are named report.txt; each item's own destination name keeps them apart.
    task.items.emplace_back(WinPath(source / "two" / "report.txt").c_str(), SourceFile, u"report(2).txt");
    ASSERT_TRUE(Run(task)) << LogText();
    EXPECT_EQ(testsupport::ReadFile(dest / "report.txt"), "first");
    EXPECT_EQ(testsupport::ReadFile(dest / "report(2).txt"), "second");
    EXPECT_TRUE(Logged(u"  Copy file " + WinPath(source / "one" / "report.txt") + u" to " + WinPath(dest) + u"\\"))
        << LogText();
    // Each file item is a stage of its own.
    EXPECT_EQ(progress.Texts(), (std::vector<std::u16string>{u"Stage 1/2, copy files", u"Stage 2/2, copy files"}));
}

TEST_F(BackupToFolder, StagesCountOnlyKnownKinds)
{
    MakeFile(source / "a.txt", "a");
    BackupTask task = MakeTask(WinPath(dest));
    // The total counts all three items. The unknown kind shows no stage and takes no number, so
    // the folder item, third in the list, is shown as stage 2/3.
    task.items.emplace_back(SourceAllContacts);
    task.items.emplace_back(SourceKind7);
    task.items.emplace_back(WinPath(source).c_str(), SourceFolder, u"F");
    // The tasks file keeps no item of an unknown kind: this task is placed in the list directly.
    ASSERT_TRUE(theTasksList.RunTask(Place(task))) << LogText();
    EXPECT_EQ(progress.Texts(),
              (std::vector<std::u16string>{u"Stage 1/3, copy contacts", u"Stage 2/3, copy files"}));
}

TEST_F(BackupToFolder, TaskWithoutItemsIsRecordedAndStoresNothingElse)
{
    // An item-less run still writes its history entry and the task-parameters file, and nothing
    // else.
    BackupTask task = MakeTask(WinPath(dest / "out"));
    ASSERT_TRUE(Run(task)) << LogText();
    EXPECT_EQ(Stored().prevBackups.size(), 1u);
    std::vector<fs::path> stored;
    for (const auto& entry : fs::recursive_directory_iterator(dest))
        if (entry.is_regular_file())
            stored.push_back(entry.path().filename());
    EXPECT_EQ(stored, std::vector<fs::path>{Utf8(std::u16string(TaskInfoFileName(u"Docs")))});
}

TEST_F(BackupToFolder, RefusedTasksAndEmptySlotsFailAtOnce)
{
    // The list is empty here, so both a negative slot and slot 5 are refused.
    EXPECT_FALSE(theTasksList.RunTask(-1));
    EXPECT_FALSE(theTasksList.RunTask(5));
    BackupTask task = MakeTask(WinPath(dest));
    task.taskType = TaskRestore;
    // A restore task is refused with one error line and no history entry.
    EXPECT_FALSE(Run(task));
    EXPECT_EQ(log.Lines(), std::vector<std::u16string>{u"  Error: this task can be used only for data restore"});
    EXPECT_TRUE(Stored().prevBackups.empty());
}

TEST_F(BackupToFolder, MissingSourceFailsTheRunAfterItsItem)
{
    MakeFile(source / "a.txt", "a");
    BackupTask task = MakeTask(WinPath(dest));
    // The missing folder comes first, and the run stops there, so F is never copied.
    task.items.emplace_back(WinPath(source / "gone").c_str(), SourceFolder, u"Gone");
    task.items.emplace_back(WinPath(source).c_str(), SourceFolder, u"F");
    EXPECT_FALSE(Run(task));
    EXPECT_TRUE(Logged(u"  Error: cannot access folder '" + WinPath(source / "gone") + u"'")) << LogText();
    EXPECT_FALSE(fs::exists(dest / "F"));
    EXPECT_TRUE(Stored().prevBackups.empty());
    // The shared flag is cleared too, not just the return value.
    EXPECT_FALSE(RunSucceeded);
}

TEST_F(BackupToFolder, UnreadableFileStopsTheItemsAndFailsTheRun)
{
    MakeFile(source / "a.txt", "a");
    fs::path other = testsupport::ScratchFolder("other");
    MakeFile(other / "d.txt", "d");
    BackupTask task = MakeTask(WinPath(dest));
    // No mail address is given to this task.
    task.MailAddress = u"";
    task.items.emplace_back(WinPath(source).c_str(), SourceFolder, u"F");
    // It opens, but the kernel refuses to read it.
    task.items.emplace_back(u"Z:\\proc\\self\\mem", SourceFile, u"mem");
    task.items.emplace_back(WinPath(other).c_str(), SourceFolder, u"G");
    EXPECT_FALSE(Run(task));
    // The error names the destination file, not the source.
    EXPECT_TRUE(Logged(u"  Error: cannot save file " + WinPath(dest) + u"\\mem")) << LogText();
    EXPECT_TRUE(fs::exists(dest / "F" / "a.txt"));
    // Items after the failing one are not run; F, before it, stays copied.
    EXPECT_FALSE(fs::exists(dest / "G"));
    EXPECT_TRUE(Stored().prevBackups.empty());
    EXPECT_FALSE(RunSucceeded);
}

TEST_F(BackupToFolder, StopBetweenFilesEndsTheRunAsAFailureWithoutRecords)
{
    MakeFile(source / "a.txt", "a");
    MakeFile(source / "b.txt", "b");
    fs::path other = testsupport::ScratchFolder("other");
    MakeFile(other / "d.txt", "d");
    BackupTask task = MakeTask(WinPath(dest));
    task.MailAddress = u"admin@example.test";
    task.items.emplace_back(WinPath(source).c_str(), SourceFolder, u"F");
    task.items.emplace_back(WinPath(other).c_str(), SourceFolder, u"G");
    // Stored before the handler is installed, so only the run's own log lines can trigger it.
    int slot = StoreAndLoad(task);
    // The user presses Stop just as the copying starts: the file in hand is finished, no other.
    shell::SetLogLineHandler([](const std::u16string& line) {
        if (line == u"  Copy files...")
            AbortRequested = 1;
    });
    bool result = theTasksList.RunTask(slot);
    // Removed before the checks so no later log line sets AbortRequested.
    shell::SetLogLineHandler(nullptr);
    EXPECT_FALSE(result);
    EXPECT_TRUE(fs::exists(dest / "F" / "a.txt"));
    EXPECT_FALSE(fs::exists(dest / "F" / "b.txt"));
    EXPECT_FALSE(fs::exists(dest / "G"));
    EXPECT_TRUE(Stored().prevBackups.empty());
    EXPECT_FALSE(fs::exists(dest / Utf8(std::u16string(TaskInfoFileName(u"Docs")))));
}

TEST_F(BackupToFolder, ShareDestinationNeedsItsAccount)
{
    fs::path shareHost = testsupport::ScratchFolder("share");
    // This share needs the account backup/pw; the one below needs none.
    ASSERT_TRUE(platform::AddShare(u"\\\\filer\\backups", shareHost, u"backup", u"pw"));
    ASSERT_TRUE(platform::AddShare(u"\\\\open\\drop", dest));
    MakeFile(source / "a.txt", "a");
    struct Case {
        const char16_t* path;
        const char16_t* user;
        const char16_t* password;
        bool succeeds;
        fs::path copy;
    } cases[] = {
        {u"\\\\filer\\backups\\nightly", u"backup", u"pw", true, shareHost / "nightly" / "F" / "a.txt"},
        {u"\\\\filer\\backups\\nightly2", u"backup", u"wrong", false, shareHost / "nightly2"},
        {u"\\\\filer\\backups\\nightly3", u"", u"", false, shareHost / "nightly3"},
        {u"\\\\open\\drop\\x", u"", u"", true, dest / "x" / "F" / "a.txt"},
    };
    for (const auto& c : cases) {
        log.Clear();
        BackupTask task = MakeTask(c.path);
        task.destination.destArea = c.user;
        task.destination.destBurn = c.password;
        task.items.emplace_back(WinPath(source).c_str(), SourceFolder, u"F");
        EXPECT_EQ(Run(task), c.succeeds) << Utf8(c.path) << "\n" << LogText();
        EXPECT_EQ(fs::exists(c.copy), c.succeeds) << Utf8(c.path);
        // A disconnect is logged only when the task supplied its own account and the connection
        // was made.
        if (*c.user && c.succeeds) {
            EXPECT_TRUE(Logged(u"  Cancel network connection")) << LogText();
        }
    }
}

TEST_F(BackupToFolder, RegistryItemIsExportedBesideTheFiles)
{
    HKEY key = nullptr;
    ASSERT_EQ(RegCreateKeyExW(HKEY_CURRENT_USER, u"Software\\Tool", 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &key, nullptr),
              ERROR_SUCCESS);
    const char16_t value[] = u"blue";
    // sizeof value counts the terminating null, which REG_SZ data carries.
    RegSetValueExW(key, u"Colour", 0, REG_SZ, reinterpret_cast<const BYTE*>(value), sizeof value);
    RegCloseKey(key);
    // #YY in the destination is replaced by the current year, so the export goes to a year-named
    // folder.
    BackupTask task = MakeTask(WinPath(dest / "#YY"));
    task.items.emplace_back(u"HKEY_CURRENT_USER\\Software\\Tool", u"ToolSettings");
    ASSERT_TRUE(Run(task)) << LogText();
    fs::path exported = dest / "2026" / "ToolSettings.reg";
    ASSERT_TRUE(fs::exists(exported));
    std::string bytes = testsupport::ReadFile(exported);
    // The export is UTF-16; its bytes are read back as 16-bit units, and an odd last byte is
    // dropped by the halving.
    std::u16string wide(reinterpret_cast<const char16_t*>(bytes.data()), bytes.size() / 2);
    EXPECT_NE(wide.find(u"\"Colour\"=\"blue\""), std::u16string::npos);
    EXPECT_TRUE(Logged(u"  Copy registry..."));
    EXPECT_EQ(progress.Texts(), std::vector<std::u16string>{u"Stage 1/1, copy registry"});
}

TEST_F(BackupToFolder, CdRomDestinationGoesToTheBurningArea)
{
    fs::path cdHost = testsupport::ScratchFolder("cd");
    // Drive R is backed by cdHost and reported as a CD-ROM drive.
    ASSERT_TRUE(platform::AddDrive(u'R', cdHost, DRIVE_CDROM, u"CD"));
    MakeFile(source / "a.txt", "a");
    BackupTask task = MakeTask(u"R:\\Backups");
    task.destination.useXPBurn = 1;
    task.items.emplace_back(WinPath(source).c_str(), SourceFolder, u"F");
    ASSERT_TRUE(Run(task)) << LogText();
    WCHAR area[MAX_PATH] = {};
    SHGetSpecialFolderPathW(nullptr, area, CSIDL_CDBURN_AREA, FALSE);
    // The copy goes to the system's burning area under the destination's path without its drive.
    // The drive's own folder stays untouched.
    EXPECT_TRUE(FileExists((std::u16string(area) + u"\\Backups\\F\\a.txt").c_str())) << LogText();
    EXPECT_FALSE(fs::exists(cdHost / "Backups"));
    // The system's burning is asked once, after the run succeeded.
    EXPECT_EQ(platform::CdBurnRequests().size(), 1u);

    // A failed run, and a run without burning, ask for nothing.
    task.items.emplace_back(WinPath(source / "gone").c_str(), SourceFolder, u"G");
    EXPECT_FALSE(Run(task));
    task.items.pop_back();
    task.destination.useXPBurn = 0;
    EXPECT_TRUE(Run(task)) << LogText();
    // Neither the failed run nor the run with burning off adds a request, so the count stays at
    // one.
    EXPECT_EQ(platform::CdBurnRequests().size(), 1u);
}

TEST_F(BackupToFolder, ZipRunIntoACdRomDestinationWritesItsArchiveInTheBurningArea)
{
    fs::path cdHost = testsupport::ScratchFolder("cd");
    ASSERT_TRUE(platform::AddDrive(u'R', cdHost, DRIVE_CDROM, u"CD"));
    MakeFile(source / "a.txt", "a");
    BackupTask task = MakeTask(u"R:\\Backups", DestFolder, BackupModeZip);
    task.destination.useXPBurn = 1;
    task.items.emplace_back(WinPath(source).c_str(), SourceFolder, u"F");
    ASSERT_TRUE(Run(task)) << LogText();
    WCHAR area[MAX_PATH] = {};
    SHGetSpecialFolderPathW(nullptr, area, CSIDL_CDBURN_AREA, FALSE);
    std::u16string staged = std::u16string(area) + u"\\Backups\\";
    EXPECT_TRUE(FileExists((staged + u"backup.zip").c_str())) << LogText();
    // No file with a ~ suffix remains beside the finished archive.
    EXPECT_FALSE(FileExists((staged + u"backup.zi~").c_str()));
    // The task-parameters file is staged in the burning area beside the archive.
    EXPECT_TRUE(FileExists((staged + TaskInfoFileName(task.taskName).GetString()).c_str())) << LogText();
    EXPECT_FALSE(fs::exists(cdHost / "Backups"));
    EXPECT_EQ(platform::CdBurnRequests().size(), 1u);
}

// A path holds at most 259 characters. A destination longer once its date pattern is expanded
// (or, in zip mode, once the archive name is added) fails the run with the whole path named, and
// nothing is made under a shorter name.
TEST_F(BackupToFolder, ADestinationLongerThanAPathFailsTheRunAndMakesNothing)
{
    MakeFile(source / "a.txt", "alpha", 1700000000);
    const std::u16string base = WinPath(dest) + u"\\";
    // A folder name that brings base + name + "\" to total characters.
    auto folderOf = [&](std::size_t total, const std::u16string& tail = u"") {
        // Fills the gap with d's. E.g. with base 30 characters long, folderOf(260) has 229 d's.
        // folderOf(259, "#YY") has 225 d's then "#YY\", 259 in all; the four-digit year turns it
        // into 260.
        return base + std::u16string(total - base.size() - tail.size() - 1, u'd') + tail + u"\\";
    };
    struct Case {
        const char* name;
        std::u16string destPath;
        int mode;
        std::u16string archive;
        std::u16string refused; // empty: the run goes ahead
    };
    // folderOf(200) is 200 characters, so this is 55 a's plus ".zip", and folder plus archive is
    // 259. The third case's extra "a" makes 260.
    const std::u16string longArchive = std::u16string(259 - folderOf(200).size() - 4, u'a') + u".zip";
    const Case cases[] = {
        {"copy, 260 characters", folderOf(260), BackupModeCopy, u"", folderOf(260)},
        {"copy, 259 until the year is written out", folderOf(259, u"#YY"), BackupModeCopy, u"",
         folderOf(260, u"2026")},
        {"zip, the archive name makes 260", folderOf(200), BackupModeZip, u"a" + longArchive,
         folderOf(200) + u"a" + longArchive},
        {"zip, the archive name makes 259", folderOf(200), BackupModeZip, longArchive, u""},
    };
    // A fixed clock decides the year #YY expands to, matching the expected refused path.
    platform::ClockSetFixed(platform::UnixSecondsToTicks(1768382627)); // in 2026
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The destination is emptied for each case, so is_empty below sees only this case's
        // output.
        fs::remove_all(dest);
        fs::create_directories(dest);
        log.Clear();
        BackupTask task = MakeTask(c.destPath, DestFolder, c.mode);
        task.archiveName = c.archive.c_str();
        task.items.emplace_back(WinPath(source / "a.txt").c_str(), SourceFile, u"a.txt");
        bool ran = Run(task);
        if (c.refused.empty()) {
            EXPECT_TRUE(ran) << LogText();
            // ResolvePath maps the whole Windows path, folder plus archive name, to its host file.
            auto archive = platform::ResolvePath((c.destPath + c.archive).c_str());
            ASSERT_TRUE(archive);
            EXPECT_TRUE(fs::exists(*archive)) << "the archive under its whole name";
            continue;
        }
        EXPECT_FALSE(ran);
        // The log's lines hold 255 characters.
        EXPECT_TRUE(Logged((u"  Error: path is too long - '" + c.refused + u"'").substr(0, 255))) << LogText();
        EXPECT_TRUE(fs::is_empty(dest)) << "nothing made under a shorter name";
        EXPECT_TRUE(Stored().prevBackups.empty());
    }
}

TEST(CopyFileListProgress, LongListsKeepTheTrayArithmeticInRange)
{
    RunStateGuard state;
    fs::path source = testsupport::ScratchFolder("source"), dest = testsupport::ScratchFolder("dest");
    MakeFile(source / "last.txt", "x");
    // The 69999 default entries come first, so the progress must be counted over 70000 entries;
    // the last is the only real file.
    std::vector<DirEntry> list(70000);
    list.back() = {CString(WinPath(source / "last.txt").c_str()), DirEntry::File};
    shell::ProgressRecorder progress;
    ProgressStart();
    EXPECT_TRUE(CopyFileList(WinPath(source).c_str(), list, WinPath(dest).c_str()));
    ProgressHide();
    EXPECT_EQ(testsupport::ReadFile(dest / "last.txt"), "x");
    shell::ProgressState shown = shell::CurrentProgress();
    // 70000 exceeds 0xFFFF, so the recorded progress range must stay within 16 bits.
    EXPECT_LE(shown.high, 0xFFFF);
    EXPECT_EQ(shown.trayIcon, 10);
}

// A target whose name differs from the source's in letter case only is the same file to Windows;
// of two such names in the target folder, the one a search lists first is the one compared.
TEST(CopyFileListStamps, NamesEqualButForCaseAreComparedAsWindowsPicksThem)
{
    struct Case {
        const char* what;
        // Each destination file has six bytes, as the source has, and the source carries
        // MakeFile's default time. Only the target's time decides whether the source is copied.
        std::int64_t upperTime, lowerTime; // of "REPORT.txt" and "report.txt"
        bool copied;
    } cases[] = {
        {"the first listed matches", 1700000000, 1700000999, false},
        {"only the later listed matches", 1700000999, 1700000000, true},
    };
    for (const auto& c : cases) {
        RunStateGuard state;
        fs::path source = testsupport::ScratchFolder("source"), dest = testsupport::ScratchFolder("dest");
        // The source's letter case differs from both target names.
        MakeFile(source / "Report.TXT", "source");
        MakeFile(source / "same.txt", "source");
        MakeFile(dest / "REPORT.txt", "upper!", c.upperTime);
        MakeFile(dest / "report.txt", "lower!", c.lowerTime);
        // Same size and time as its source but other bytes, so it must not be copied.
        MakeFile(dest / "same.txt", "target", 1700000000);
        std::vector<DirEntry> list;
        ListFolder(WinPath(source).c_str(), list, LIST_FILES, true, true);
        ASSERT_TRUE(CopyFileList(WinPath(source).c_str(), list, WinPath(dest).c_str())) << c.what;
        bool copied = testsupport::ReadFile(dest / "REPORT.txt") == "source" ||
                      testsupport::ReadFile(dest / "report.txt") == "source";
        EXPECT_EQ(copied, c.copied) << c.what;
        EXPECT_EQ(testsupport::ReadFile(dest / "same.txt"), "target") << c.what;
        // Copying writes over the matched target name and never adds a file in the source's letter
        // case.
        EXPECT_FALSE(fs::exists(dest / "Report.TXT")) << c.what;
    }
}

TEST(CopyFileListFailures, OnlyItsOwnFailureStopsIt)
{
    RunStateGuard state;
    shell::LogCapture log;
    fs::path source = testsupport::ScratchFolder("source"), dest = testsupport::ScratchFolder("dest");
    MakeFile(source / "a.txt", "a");
    MakeFile(source / "b.txt", "b");
    std::vector<DirEntry> list;
    ListFolder(WinPath(source).c_str(), list, LIST_FILES, true, true);
    // An earlier item failed: this list still copies every file, and says it succeeded.
    RunSucceeded = 0;
    EXPECT_TRUE(CopyFileList(WinPath(source).c_str(), list, WinPath(dest).c_str()));
    EXPECT_TRUE(fs::exists(dest / "a.txt"));
    EXPECT_TRUE(fs::exists(dest / "b.txt"));
    EXPECT_FALSE(RunSucceeded);

    // Its own failure stops it after the failing file and clears RunSucceeded.
    RunSucceeded = 1;
    fs::path blocked = testsupport::ScratchFolder("blocked");
    // A plain file used as the destination folder, so saving any file into it fails.
    testsupport::WriteFile(blocked / "x", "");
    std::vector<DirEntry> two = {{CString(WinPath(source / "a.txt").c_str()), DirEntry::File},
                                 {CString(WinPath(source / "b.txt").c_str()), DirEntry::File}};
    EXPECT_FALSE(CopyFileList(WinPath(source).c_str(), two, WinPath(blocked / "x").c_str()));
    EXPECT_FALSE(RunSucceeded);
    auto lines = log.Lines();
    // Exactly one error line: the list stops after its first failing file rather than trying
    // b.txt.
    EXPECT_EQ(std::count_if(lines.begin(), lines.end(),
                            [](const std::u16string& line) { return line.starts_with(u"  Error: cannot save file "); }),
              1);
}

TEST(FtpConnection, AFailedLinkIsReplacedNotLeaked)
{
    RunStateGuard state;
    shell::LogCapture log;
    BackupTask task = MakeTask(u"ftp://127.0.0.1/x", DestFtp);
    task.destination.FTPPort = 1; // nothing listens there
    CFtpLink* link = nullptr;
    SYSTEMTIME now{};
    // Even a failed connect leaves a link object in link.
    EXPECT_FALSE(ConnectFtp(link, task, &now));
    CFtpLink* first = link;
    EXPECT_NE(first, nullptr);
    // A second connect on the same pointer replaces the failed link and leaves a non-null link
    // again.
    EXPECT_FALSE(ConnectFtp(link, task, &now));
    EXPECT_NE(link, nullptr);
    // Disconnecting frees the link and sets the pointer to null.
    DisconnectFtp(link);
    EXPECT_EQ(link, nullptr);
    EXPECT_TRUE(log.Contains(u"  Connect to ftp://127.0.0.1/x via FTP..."));
    EXPECT_TRUE(log.Contains(u"  Disconnect"));
}

} // namespace
