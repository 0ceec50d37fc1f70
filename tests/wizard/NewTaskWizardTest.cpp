// The new-task command: the chooser, the three chains on the pages' results, and what the driver
// makes of the pages' values (the task, its log lines, job, shortcut, sound and tree item).

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "WizardIds.h"
#include "dialogs/BackupWizSetMode.h"
#include "dialogs/NewTaskWizard.h"
#include "dialogs/SoundSettings.h"
#include "engine/BackupTasksList.h"
#include "logsink/LogSink.h"
#include "logsink/ModalDialogFlag.h"
#include "platform/com/ComBase.h"
#include "platform/display/TestDriver.h"
#include "platform/user/DialogCodes.h"
#include "platform/user/User.h"
#include "shell/taskview/QuorvelView.h"
#include "tests/support/TestSupport.h"
#include "tests/wizard/WizardDoubles.h"
#include "tests/wizard/WizardTestSupport.h"

namespace {

using platform::ui::TestDriver;
using wizardtest::DoubleFactory;
using wizardtest::HostDouble;
using wizardtest::PageLog;
using wizardtest::WizardTest;

// Copies each UTF-16 unit into one char, so only ASCII text reads back unchanged; it is used only
// to print captured log text when an expectation fails.
std::string Narrow(const std::u16string& text) { return std::string(text.begin(), text.end()); }

// Chooses a type on the chooser when it opens (0: Cancel).
void ChooseOnChooser(int radio, int button = IDOK)
{
    // The step runs later, when the chooser is the dialog that goes modal, so radio and button are
    // captured by value rather than left to refer to this function's parameters.
    TestDriver::QueueModalStep([radio, button](HWND chooser) {
        // A radio of 0 clicks nothing and keeps the chooser's preset choice; the table's cancel
        // case pairs it with IDCANCEL, so no page opens.
        if (radio)
            SendMessageW(GetDlgItem(chooser, radio), BM_CLICK, 0, 0);
        // This click closes the chooser: IDOK hands the checked type to the wizard, and IDCANCEL
        // ends the command with no pages, no task and no log lines.
        SendMessageW(GetDlgItem(chooser, button), BM_CLICK, 0, 0);
    });
}

// Each test gets COM on its thread, an empty global task list, a sound log file that counts played
// sounds, and a capture of the log lines written while it runs.
class NewTaskWizardTest : public WizardTest {
protected:
    void SetUp() override
    {
        // The base fixture is set up first and torn down last, so the COM and task list state
        // below sits inside it.
        WizardTest::SetUp();
        // The scheduled job of a recurring task is made through COM, as the program's thread has it.
        CoInitializeEx(nullptr, COINIT_MULTITHREADED);
        // theTasksList is global, so tasks left by an earlier test would break every task count
        // checked here.
        theTasksList.Clear();
        // SoundsPlayed reads this file and counts one sound per line.
        sounds = testsupport::ScratchFolder("sounds") / "played.txt";
        // The last argument 1 overwrites any value already in the environment, so sounds go to
        // this test's scratch file.
        setenv("BRIMVALE_SOUND_LOG", sounds.c_str(), 1);
        // Gives sound 2 a file, so that while it is enabled a played sound adds a line to the log
        // file.
        SetSoundFile(2, u"C:\\added.wav");
    }
    void TearDown() override
    {
        // Removing the variable first stops later tests from writing to this test's sound log.
        unsetenv("BRIMVALE_SOUND_LOG");
        theTasksList.Clear();
        // Balances the CoInitializeEx in SetUp on the same thread.
        CoUninitialize();
        WizardTest::TearDown();
    }
    int SoundsPlayed() const
    {
        // No file means no sound has been played yet, which counts as zero rather than a failed
        // read.
        if (!std::filesystem::exists(sounds))
            return 0;
        std::string text = testsupport::ReadFile(sounds);
        // Counts newline characters, so three lines give 3; a last line with no newline would not
        // count.
        return static_cast<int>(std::count(text.begin(), text.end(), '\n'));
    }
    // Runs the command and checks the modal count is back where it was.
    void Run(HostDouble& host, DoubleFactory& pages)
    {
        // ModalDialogFlag counts open modal dialogs; every chain, including abandoned and
        // cancelled ones, must close each dialog it opened, and the check after the run shows
        // this.
        int before = ModalDialogFlag.load();
        RunNewTaskWizard(host, pages);
        EXPECT_EQ(ModalDialogFlag.load(), before);
    }
    std::filesystem::path sounds;
    // Captures the log lines written while the fixture is alive; tests that loop clear it per
    // case.
    shell::LogCapture log;
};

// Which pages show for each sequence of results, and whether a task is made.
TEST_F(NewTaskWizardTest, PageResultSequences)
{
    // One run of the command: the chooser's radio, the results the pages return in order, the
    // pages expected to show, and the type of task expected.
    struct Case {
        const char* what;
        int chooser;
        std::vector<INT_PTR> results;
        PageLog pages;
        int taskType; // 0: no task
    };
    // The four backup pages in order, as a run with no Back shows them.
    const PageLog backup = {"sources", "destination", "method", "schedule"};
    // Each result is used by the next page shown, so a case has as many results as pages: in "back
    // from page 3", {1, 1, 15, 1, 1, 1} shows sources, destination, method, destination again,
    // method and schedule, which is six pages for six results.
    const Case cases[] = {
        {"straight through", IDC_TYPE_BACKUP, {1, 1, 1, 1}, backup, 1},
        {"back from page 2", IDC_TYPE_BACKUP, {1, 15, 1, 1, 1, 1},
         {"sources", "destination", "sources", "destination", "method", "schedule"}, 1},
        {"back from page 3", IDC_TYPE_BACKUP, {1, 1, 15, 1, 1, 1},
         {"sources", "destination", "method", "destination", "method", "schedule"}, 1},
        {"back from page 4 twice", IDC_TYPE_BACKUP, {1, 1, 1, 15, 15, 1, 1, 1},
         {"sources", "destination", "method", "schedule", "method", "destination", "method", "schedule"}, 1},
        {"abandoned on page 4", IDC_TYPE_BACKUP, {1, 1, 1, 2}, backup, 0},
        {"abandoned on page 1", IDC_TYPE_BACKUP, {2}, {"sources"}, 0},
        {"another result goes on", IDC_TYPE_BACKUP, {1, 6, 1, 1}, backup, 1},
        {"sync straight through", IDC_TYPE_SYNC, {1, 1}, {"sync 1", "sync 2"}, 3},
        {"sync back once", IDC_TYPE_SYNC, {1, 7, 1, 1}, {"sync 1", "sync 2", "sync 1", "sync 2"}, 3},
        {"sync abandoned on page 2", IDC_TYPE_SYNC, {1, 2}, {"sync 1", "sync 2"}, 0},
        {"restore", IDC_TYPE_RESTORE, {1, 5}, {"restore 1", "restore 2"}, 2},
        {"restore abandoned", IDC_TYPE_RESTORE, {1, 2}, {"restore 1", "restore 2"}, 0},
        {"chooser cancelled", 0, {}, {}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The fixture clears these only once per test, so each case resets them to count only its
        // own task and log lines.
        theTasksList.Clear();
        log.Clear();
        HostDouble host;
        DoubleFactory pages;
        pages.results.assign(c.results.begin(), c.results.end());
        // Named records and values give the restore and sync chains a task to make when they
        // finish.
        pages.restoreTask->record.taskName = u"Restored";
        pages.restoreTask->record.taskType = TaskRestore;
        pages.syncTask->values.name = u"Mirror";
        // A chooser of 0 cancels, so no radio is clicked.
        ChooseOnChooser(c.chooser, c.chooser ? IDOK : IDCANCEL);
        Run(host, pages);
        EXPECT_EQ(pages.log, c.pages);
        // ASSERT rather than EXPECT, so GetTask(0) below is never reached when the count is wrong.
        ASSERT_EQ(theTasksList.GetTaskCount(), c.taskType ? 1 : 0);
        EXPECT_EQ(host.inserted.size(), c.taskType ? 1u : 0u);
        if (!c.taskType) {
            // A run that makes no task must write no log line at all; on failure the captured text
            // is printed.
            EXPECT_TRUE(log.Lines().empty()) << std::string(log.Text().begin(), log.Text().end());
            continue;
        }
        EXPECT_EQ(theTasksList.GetTask(0)->taskType, c.taskType);
        // The tree item the host inserted must point at the same task object the list holds, not a
        // copy.
        EXPECT_EQ(host.inserted[0].task, theTasksList.GetTask(0));
        // Only a restored task (type 2) logs "New task added"; backup and sync tasks log "New task
        // created".
        EXPECT_TRUE(log.Contains(c.taskType == 2 ? u"New task added" : u"New task created"));
    }
}

// Two files and a folder dropped: the chooser is skipped and page 1 opens with the files first.
TEST_F(NewTaskWizardTest, DroppedPathsSkipTheChooserFilesFirst)
{
    // Two files beside a folder named Docs, all under one scratch folder.
    auto docs = testsupport::ScratchFolder("drop") / "Docs";
    std::filesystem::create_directories(docs);
    testsupport::WriteFile(docs.parent_path() / "a.txt", "a");
    testsupport::WriteFile(docs.parent_path() / "b.txt", "b");
    CString folder = testsupport::WinPath(docs).c_str();
    CString a = testsupport::WinPath(docs.parent_path() / "a.txt").c_str();
    CString b = testsupport::WinPath(docs.parent_path() / "b.txt").c_str();
    HostDouble host;
    // The folder is given between the two files and with a trailing backslash, so the expected
    // order and the name "Docs" show that files are sorted first and the separator is dropped.
    host.dropped = {a, folder + u"\\", b};
    DoubleFactory pages;
    // The one result abandons page 1, so the run ends there with no task.
    pages.results = {2};
    Run(host, pages);
    EXPECT_EQ(pages.log, PageLog{"sources"}); // no chooser ran: no modal step was used
    // The items page 1 held when it first ran, before any result came back.
    const auto& items = pages.observed.sourcesAtFirstRun;
    ASSERT_EQ(items.size(), 3u);
    EXPECT_EQ(items[0].kind, SourceFile);
    EXPECT_EQ(std::u16string(items[0].DstFolderName), u"a.txt");
    EXPECT_EQ(items[1].kind, SourceFile);
    EXPECT_EQ(std::u16string(items[1].DstFolderName), u"b.txt");
    EXPECT_EQ(items[2].kind, SourceFolder);
    EXPECT_EQ(std::u16string(items[2].DstFolderName), u"Docs");
    // The host's dropped paths are used up by the run.
    EXPECT_TRUE(host.dropped.empty());
    EXPECT_EQ(theTasksList.GetTaskCount(), 0);
}

// Dropped items are named as added ones: a drive root is "Drive%c", equal names get "~n".
TEST_F(NewTaskWizardTest, DroppedNamesFollowTheAddRules)
{
    // Two folders with the same last part, Docs, in different parents.
    auto one = testsupport::ScratchFolder("one") / "Docs";
    auto two = testsupport::ScratchFolder("two") / "Docs";
    std::filesystem::create_directories(one);
    std::filesystem::create_directories(two);
    std::vector<SourceItem> items;
    std::vector<CString> paths = {u"C:\\", testsupport::WinPath(one).c_str(), testsupport::WinPath(two).c_str(),
                                  CString(u"C:\\") + CString(u'x', 300)};
    // Four paths give three items and a return of 1; "C:\" plus 300 'x' is 303 units.
    EXPECT_EQ(AddDroppedSources(paths, items), 1); // the 303-unit path is refused, not cut
    ASSERT_EQ(items.size(), 3u);
    // A drive root has no last folder name, so it is named from its drive letter.
    EXPECT_EQ(std::u16string(items[0].DstFolderName), u"DriveC");
    EXPECT_EQ(std::u16string(items[1].DstFolderName), u"Docs");
    // The second Docs gets "~1" because the first already holds the name.
    EXPECT_EQ(std::u16string(items[2].DstFolderName), u"Docs~1");
}

TEST_F(NewTaskWizardTest, TheCleanedNameIsPageThreesBaseAndFollowsARename)
{
    EXPECT_EQ(std::u16string(CleanedTaskName(u"My #1 \\ files")), u"My1files");
    HostDouble host;
    DoubleFactory pages;
    // Page 3 proposes a name; Back to page 1, a new name, and forward to the end.
    pages.sources->namesPerRun = {u"My #1 \\ files", u"Docs 2"};
    // Pages shown: sources, destination, method, back to destination, back to sources, then
    // destination, method and schedule, so page 3 runs twice.
    pages.results = {1, 1, 15, 15, 1, 1, 1, 1};
    ChooseOnChooser(IDC_TYPE_BACKUP);
    Run(host, pages);
    // One base per run of page 3, each cleaned from the name page 1 gave on its latest run.
    ASSERT_EQ(pages.observed.bases.size(), 2u);
    EXPECT_EQ(std::u16string(pages.observed.bases[0]), u"My1files");
    EXPECT_EQ(std::u16string(pages.observed.bases[1]), u"Docs2");
    ASSERT_EQ(theTasksList.GetTaskCount(), 1);
    BackupTask* task = theTasksList.GetTask(0);
    // The task name is page 1's last name as typed, not the cleaned base.
    EXPECT_EQ(std::u16string(task->taskName), u"Docs 2");
    // The name proposed the first time stays.
    EXPECT_EQ(std::u16string(task->archiveName), u"My1files.zip");
}

// Every field of the new task from the page that holds it.
TEST_F(NewTaskWizardTest, FinishFields)
{
    struct Case {
        const char* what;
        const WCHAR* port;
        int expectedPort;
        const WCHAR* mail;
        int recurMode;
    };
    // An empty or non-numeric port gives 0; a recur mode of 0 means no schedule.
    const Case cases[] = {
        {"empty port, no schedule", u"", 0, u"", 0},
        {"port not a number", u"abc", 0, u"ops@example.org", 0},
        {"port 2121, weekly", u"2121", 2121, u"ops@example.org", 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        theTasksList.Clear();
        log.Clear();
        HostDouble host;
        DoubleFactory pages;
        pages.sources->name = u"Docs";
        // The icon is asked for exactly when the case is scheduled, so the shortcut check below
        // follows the same flag.
        pages.sources->icon = c.recurMode != 0;
        // Destination values in order: type, path, port text, user, password, and the last flag,
        // which is read back as useXPBurn.
        pages.destination->values = {2, u"ftp://backup.example.org/docs", c.port, u"alice", u"secret", 1};
        pages.method->values = {u"*.doc", u"*.tmp", 2, u"Docs.zip", 7, u"zip-pass"};
        pages.schedule->values.mail = c.mail;
        pages.schedule->values.recurMode = c.recurMode;
        pages.schedule->values.datePattern = 0x04;
        pages.schedule->values.dayNumber = 3;
        // SYSTEMTIME fields run year, month, day of week, day, hour and minute, so wHour is 9.
        pages.schedule->values.start = SYSTEMTIME{2026, 1, 3, 14, 9, 30, 0, 0};
        pages.schedule->values.account = u"HOST\\alice";
        pages.schedule->values.password = u"job-pass";
        ChooseOnChooser(IDC_TYPE_BACKUP);
        Run(host, pages);
        ASSERT_EQ(theTasksList.GetTaskCount(), 1);
        const BackupTask& task = *theTasksList.GetTask(0);
        EXPECT_EQ(task.taskType, TaskBackup);
        EXPECT_EQ(task.destination.destType, 2);
        EXPECT_EQ(std::u16string(task.destination.destPath), u"ftp://backup.example.org/docs");
        EXPECT_EQ(task.destination.FTPPort, c.expectedPort);
        EXPECT_EQ(std::u16string(task.destination.destArea), u"alice");
        EXPECT_EQ(std::u16string(task.destination.destBurn), u"secret");
        EXPECT_EQ(task.destination.useXPBurn, 1);
        EXPECT_EQ(std::u16string(task.InclFilter), u"*.doc");
        EXPECT_EQ(std::u16string(task.ExclFilter), u"*.tmp");
        EXPECT_EQ(task.backupMode, 2);
        EXPECT_EQ(std::u16string(task.archiveName), u"Docs.zip");
        EXPECT_EQ(task.archiveCmpVal, 7);
        EXPECT_EQ(std::u16string(task.archBurn), u"zip-pass");
        EXPECT_EQ(std::u16string(task.MailAddress), std::u16string(c.mail));
        EXPECT_EQ(task.RecurMode, c.recurMode);
        // With recur mode 0 the page's date pattern, day, start time and account are not copied:
        // each stays zero or empty on the task.
        bool scheduled = c.recurMode != 0;
        EXPECT_EQ(task.RecurDatePattern, scheduled ? 0x04 : 0);
        EXPECT_EQ(task.RecurDayNmb, scheduled ? 3 : 0);
        EXPECT_EQ(task.recurStart.wHour, scheduled ? 9 : 0);
        EXPECT_EQ(std::u16string(task.destDataSeg), scheduled ? u"HOST\\alice" : u"");
        EXPECT_EQ(std::u16string(task.destDataOffset), scheduled ? u"job-pass" : u"");
        // Only a scheduled task logs the Task Scheduler line.
        EXPECT_EQ(log.Contains(u"  Activation task has been added to Task Scheduler"), scheduled)
            << Narrow(log.Text());
        EXPECT_TRUE(log.Contains(u"New task created"));
        // The desktop icon when page 1 asks for it.
        EXPECT_EQ(task.DeskShortcut.IsEmpty(), !scheduled);
    }
}

TEST_F(NewTaskWizardTest, PortTextIsReadAsADecimalNumber)
{
    // Leading spaces are skipped and reading stops at the first non-digit: " 21" and "21x" both
    // give 21, and text with no leading digit gives 0.
    const std::pair<const WCHAR*, int> cases[] = {{u"", 0}, {u"abc", 0}, {u"2121", 2121}, {u" 21", 21}, {u"21x", 21}};
    // The failing text is printed through the same narrowing as Narrow.
    for (const auto& [text, port] : cases)
        EXPECT_EQ(PortFromText(text), port) << std::string(std::u16string(text).begin(), std::u16string(text).end());
}

// The sound of a new task plays for backup tasks only, once.
TEST_F(NewTaskWizardTest, TheTaskAddedSoundIsForBackupTasksOnly)
{
    // Pairs of chain radio and the number of sounds its run must add.
    const std::pair<int, int> cases[] = {{IDC_TYPE_BACKUP, 1}, {IDC_TYPE_SYNC, 0}, {IDC_TYPE_RESTORE, 0}};
    // The running total, so each case checks only the sounds its own run added.
    int before = 0;
    for (const auto& [radio, sounds] : cases) {
        SCOPED_TRACE(radio);
        HostDouble host;
        DoubleFactory pages;
        // Builds a name from the radio id's last digit.
        pages.sources->name = CString(u"Task ") + CString(static_cast<WCHAR>(u'0' + radio % 10));
        pages.syncTask->values.name = u"Mirror";
        pages.restoreTask->record.taskName = u"Restored";
        ChooseOnChooser(radio);
        Run(host, pages);
        EXPECT_EQ(SoundsPlayed() - before, sounds);
        before = SoundsPlayed();
    }
    // Switched off: no sound.
    SetSoundEnabled(2, false);
    // The backup chain again, with sound 2 switched off.
    HostDouble host;
    DoubleFactory pages;
    pages.sources->name = u"Quiet";
    ChooseOnChooser(IDC_TYPE_BACKUP);
    Run(host, pages);
    // The count is the same as after the loop, so the disabled sound was not played.
    EXPECT_EQ(SoundsPlayed(), before);
}

// Where the new task goes in the tree: the selected group, the group of a selected task or of a
// selected task's line, else the root.
TEST_F(NewTaskWizardTest, TreeParentRules)
{
    HostDouble host;
    CTreeCtrl& tree = host.tree;
    // The item data marks each node: ITEM_GROUP for a group, ITEM_SUBITEM for a task's line, and
    // other values for task items.
    auto add = [&](const WCHAR* text, DWORD_PTR data, HTREEITEM parent) {
        HTREEITEM item = tree.InsertItem(text, parent);
        tree.SetItemData(item, data);
        return item;
    };
    // A group holding a task with one line and a nested group, plus a task with one line at the
    // root.
    HTREEITEM group = add(u"Group", ITEM_GROUP, TVI_ROOT);
    HTREEITEM inGroup = add(u"Task in group", 0, group);
    HTREEITEM lineInGroup = add(u"From A to B", ITEM_SUBITEM, inGroup);
    HTREEITEM atRoot = add(u"Task at root", 1, TVI_ROOT);
    HTREEITEM lineAtRoot = add(u"From C to D", ITEM_SUBITEM, atRoot);
    HTREEITEM nested = add(u"Nested group", ITEM_GROUP, group);
    struct Case {
        const char* what;
        HTREEITEM selected;
        HTREEITEM parent;
    };
    const Case cases[] = {
        {"nothing selected", nullptr, TVI_ROOT},
        {"a group", group, group},
        {"a nested group", nested, nested},
        {"a task in a group", inGroup, group},
        {"a line of a task in a group", lineInGroup, group},
        {"a task at the root", atRoot, TVI_ROOT},
        {"a line of a task at the root", lineAtRoot, TVI_ROOT},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Selecting nullptr leaves nothing selected, which is the "nothing selected" case.
        tree.SelectItem(c.selected);
        EXPECT_EQ(NewTaskParentItem(tree), c.parent);
    }
    // The driver selects the new item and shows it.
    tree.SelectItem(lineInGroup);
    // A full run with a task's line selected inside the group.
    DoubleFactory pages;
    ChooseOnChooser(IDC_TYPE_BACKUP);
    Run(host, pages);
    ASSERT_EQ(host.inserted.size(), 1u);
    EXPECT_EQ(host.inserted[0].parent, group);
    // The new item becomes the tree's selection.
    EXPECT_EQ(tree.GetSelectedItem(), host.inserted[0].item);
}

// A restore record whose identifier a live task holds gets a fresh one; otherwise the record's
// identifier, name and type are the new task's.
TEST_F(NewTaskWizardTest, ARestoredRecordNeverSharesALiveTasksIdentifier)
{
    // A live task whose identifier the first record reuses.
    BackupTask* live = theTasksList.AddTask(u"Docs", TaskBackup);
    for (bool clash : {true, false}) {
        SCOPED_TRACE(clash);
        HostDouble host;
        DoubleFactory pages;
        pages.restoreTask->record.taskName = clash ? u"Docs (restore)" : u"Photos";
        pages.restoreTask->record.taskType = TaskRestore;
        // The clashing record copies the live task's identifier; the other record uses 4321, which
        // no live task holds.
        pages.restoreTask->record.taskOID = clash ? live->taskOID : 4321;
        ChooseOnChooser(IDC_TYPE_RESTORE);
        Run(host, pages);
        // Both runs see the same record location and kind.
        EXPECT_EQ(std::u16string(pages.observed.location), u"D:\\Backups\\Docs.tsk");
        EXPECT_EQ(pages.observed.kind, 1);
        // at(0) throws if nothing was inserted, instead of reading past the end.
        BackupTask* made = host.inserted.at(0).task;
        EXPECT_EQ(made->taskType, TaskRestore);
        EXPECT_EQ(std::u16string(made->taskName), clash ? u"Docs (restore)" : u"Photos");
        if (clash) {
            // Only a difference from the live identifier is required; the fresh value itself is
            // not checked.
            EXPECT_NE(made->taskOID, live->taskOID);
        } else {
            EXPECT_EQ(made->taskOID, 4321);
        }
        EXPECT_TRUE(log.Contains(u"New task added"));
    }
}

// A restored task keeps the name of the backup it read, even one a live task holds; a job or a
// shortcut under a held name would be the other task's, so no chain makes one there.
TEST_F(NewTaskWizardTest, ANameAnotherTaskHoldsGetsNoJobOrShortcut)
{
    // The message box text shown when a chain refuses a job and a shortcut.
    const std::u16string refused =
        u"The task \"Docs\" has the same name: a task needs a name of its own to be scheduled or to get a desktop icon";
    for (int chain : {IDC_TYPE_BACKUP, IDC_TYPE_RESTORE, IDC_TYPE_SYNC}) {
        SCOPED_TRACE(chain);
        theTasksList.Clear();
        // A live task named "Docs" whose name each chain then reuses, each time with a different
        // letter case.
        theTasksList.AddTask(u"Docs", TaskBackup);
        TestDriver::Reset();
        // Every message box is answered with OK and recorded, so MessageBoxes lists only this
        // run's boxes.
        TestDriver::SetMessageBoxHandler([](const platform::ui::MessageBoxRecord&) { return IDOK; });
        HostDouble host;
        DoubleFactory pages;
        // "docs", "DOCS" and "Docs" all match the live name because the check ignores case.
        pages.sources->name = u"docs";
        // Page 1 asks for a desktop icon and the schedule page for a weekly job, so each chain
        // would make both if the name were free.
        pages.sources->icon = true;
        pages.schedule->values.recurMode = RecurWeekly;
        pages.schedule->values.datePattern = 0x04;
        pages.schedule->values.start = SYSTEMTIME{2026, 1, 3, 14, 9, 30, 0, 0};
        pages.restoreTask->record.taskName = u"Docs";
        pages.restoreTask->record.taskType = TaskRestore;
        pages.syncTask->values = {u"DOCS", true, 0, 1};
        pages.syncFolders->values = {u"D:\\Work", u"", u"", u"E:\\Copy", u"", u""};
        ChooseOnChooser(chain);
        Run(host, pages);
        // The held name does not stop the task being made: the list holds the live task and the
        // new one.
        ASSERT_EQ(theTasksList.GetTaskCount(), 2);
        BackupTask* made = host.inserted.at(0).task;
        EXPECT_EQ(made->taskName.CompareNoCase(u"Docs"), 0);
        // The refusal drops the schedule and the shortcut: no recur mode, no shortcut path, no
        // Task Scheduler line.
        EXPECT_EQ(made->RecurMode, RecurNone);
        EXPECT_TRUE(made->DeskShortcut.IsEmpty());
        EXPECT_FALSE(log.Contains(u"Activation task has been added"));
        std::vector<std::u16string> boxes;
        for (const auto& box : TestDriver::MessageBoxes())
            boxes.push_back(box.text);
        // The restore chain shows no box; the backup and sync chains each show the refusal once.
        EXPECT_EQ(boxes, chain == IDC_TYPE_RESTORE ? std::vector<std::u16string>{} : std::vector<std::u16string>{refused});
    }
}

TEST_F(NewTaskWizardTest, TheSyncTaskTakesBothFoldersAndTheirAccounts)
{
    HostDouble host;
    DoubleFactory pages;
    // Sync values in order: name, a flag, then the values read back as syncClearDest 1 and
    // syncType 2.
    pages.syncTask->values = {u"Mirror", false, 1, 2};
    // Source folder, its user and password, then the destination folder, its user and password.
    pages.syncFolders->values = {u"D:\\Work", u"bob", u"pw1", u"\\\\nas\\work", u"carol", u"pw2"};
    ChooseOnChooser(IDC_TYPE_SYNC);
    Run(host, pages);
    ASSERT_EQ(theTasksList.GetTaskCount(), 1);
    const BackupTask& task = *theTasksList.GetTask(0);
    EXPECT_EQ(task.taskType, TaskSynchronize);
    // The source folder becomes a single folder item with an empty destination folder name.
    ASSERT_EQ(task.items.size(), 1u);
    EXPECT_EQ(task.items[0].kind, SourceFolder);
    EXPECT_EQ(std::u16string(task.items[0].path), u"D:\\Work");
    EXPECT_EQ(std::u16string(task.items[0].DstFolderName), u"");
    EXPECT_EQ(std::u16string(task.items[0].SrcFolderUDat), u"bob");
    EXPECT_EQ(std::u16string(task.items[0].SrcFolderUProf), u"pw1");
    EXPECT_EQ(std::u16string(task.destination.destPath), u"\\\\nas\\work");
    EXPECT_EQ(std::u16string(task.destination.destArea), u"carol");
    EXPECT_EQ(std::u16string(task.destination.destBurn), u"pw2");
    // The network path is still stored as a plain folder destination.
    EXPECT_EQ(task.destination.destType, DestFolder);
    EXPECT_EQ(task.syncClearDest, 1);
    EXPECT_EQ(task.syncType, 2);
    // The sync chain leaves the task unscheduled.
    EXPECT_EQ(task.RecurMode, 0);
}

// The chooser: the radio of the preset choice is checked, a click shows that type's description.
TEST_F(NewTaskWizardTest, TheChooserShowsEachTypesDescription)
{
    CBackupWizSetMode chooser;
    const std::pair<int, const char*> choices[] = {
        {IDC_TYPE_BACKUP, "backup"}, {IDC_TYPE_RESTORE, "restore"}, {IDC_TYPE_SYNC, "sync"}};
    for (const auto& [radio, name] : choices) {
        // Structured bindings cannot be captured directly in C++17, so radio and name are copied
        // by init-capture; chooser is captured by reference because the step runs inside the
        // DoModal call below.
        TestDriver::QueueModalStep([&, radio = radio, name = name](HWND dialog) {
            SendMessageW(GetDlgItem(dialog, radio), BM_CLICK, 0, 0);
            // The three radio ids are consecutive from IDC_TYPE_BACKUP, as the checked-state loop
            // below also needs, so this gives 0 for backup, 1 for restore and 2 for sync.
            int index = radio - IDC_TYPE_BACKUP;
            EXPECT_EQ(TestDriver::Text(GetDlgItem(dialog, IDC_TYPE_DESCRIPTION)),
                      std::u16string(chooser.m_descriptions[index]));
            for (int id = IDC_TYPE_BACKUP; id <= IDC_TYPE_SYNC; ++id)
                EXPECT_EQ(IsDlgButtonChecked(dialog, id), id == radio ? 1u : 0u);
            // Saves a picture of the chooser for each choice.
            wizardtest::SaveSnapshot(dialog, std::string("chooser-") + name);
            SendMessageW(GetDlgItem(dialog, IDOK), BM_CLICK, 0, 0);
        });
        // OK ends the dialog with 1, and m_choice is the 1-based position of the checked radio.
        EXPECT_EQ(chooser.DoModal(), 1);
        EXPECT_EQ(chooser.m_choice, radio - IDC_TYPE_BACKUP + 1);
    }
    // Opened again with the last choice, its radio is the checked one.
    TestDriver::QueueModalStep([](HWND dialog) {
        // The chooser was last closed with sync checked, so it opens with sync checked again.
        EXPECT_EQ(IsDlgButtonChecked(dialog, IDC_TYPE_SYNC), 1u);
        EXPECT_EQ(IsDlgButtonChecked(dialog, IDC_TYPE_BACKUP), 0u);
        SendMessageW(GetDlgItem(dialog, IDCANCEL), BM_CLICK, 0, 0);
    });
    // Cancel ends the dialog with 2.
    EXPECT_EQ(chooser.DoModal(), 2);
}

} // namespace
