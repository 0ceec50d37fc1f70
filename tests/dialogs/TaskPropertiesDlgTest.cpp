// "Task settings": the wizard pages as tabs inside the tab control, the task's values on them,
// Save's checks (message, tab, focus) and effects (scheduled job, shortcut, the task itself only
// at the end), and Cancel, Escape and Enter leaving everything as it was.

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "SyncIds.h"
#include "TaskPropertiesIds.h"
#include "WizardIds.h"
#include "dialogs/TaskPropertiesDlg.h"
#include "engine/BackupTask.h"
#include "engine/BackupTasksList.h"
#include "engine/RunGlobals.h"
#include "logsink/LogSink.h"
#include "platform/base/Clock.h"
#include "platform/base/Utf.h"
#include "platform/com/ComBase.h"
#include "platform/com/JobFolder.h"
#include "platform/controls/Controls.h"
#include "platform/display/TestDriver.h"
#include "platform/files/PathResolver.h"
#include "platform/registry/Profile.h"
#include "platform/user/Dialogs.h"
#include "platform/user/Input.h"
#include "platform/user/User.h"
#include "shell/taskview/QuorvelView.h"
#include "shell/taskview/SettingsDialogs.h"
#include "tests/dialogs/DialogsTestSupport.h"
#include "tests/support/TestSupport.h"

namespace dialogstest {
namespace {

using platform::ui::TestDriver;

// Wednesday 2026-01-14, 09:23:47 UTC.
constexpr std::int64_t WednesdayMorning = 1768382627;

// Builds the job name the scheduler is expected to list for a task of that name. Every job
// assertion below compares against this text, so the tests and the naming used by the save must
// agree exactly.
std::u16string JobOf(const std::u16string& taskName) { return u"Backup task " + taskName + u" from Brimvale Backup"; }

// A recurrence start for the fixtures. Only hour and minute are read back, from the schedule
// page's time picker, as 22 and 5. The value-initialised fields (seconds, milliseconds, weekday)
// stay zero.
SYSTEMTIME EveningStart()
{
    SYSTEMTIME time{};
    time.wYear = 2026;
    time.wMonth = 1;
    time.wDay = 20;
    time.wHour = 22;
    time.wMinute = 5;
    return time;
}

// The fields Save may change, side by side, so a comparison names the one that moved.
std::u16string Fields(const BackupTask& task)
{
    // Format joins the values with '|' in a fixed order. The source list is represented only by
    // its size and item 0's path, and an empty list yields an empty last segment instead of
    // indexing items[0].
    CString text;
    text.Format(u"%s|%d items|%s %d %d|%s|%s|%d|%s|%d|%s|%s|%s|%s|%d %d %d|%s|%s|%s", task.taskName.GetString(),
        static_cast<int>(task.items.size()), task.destination.destPath.GetString(), task.destination.destType,
        task.destination.FTPPort, task.destination.destArea.GetString(), task.destination.destBurn.GetString(),
        task.backupMode, task.archiveName.GetString(), task.archiveCmpVal, task.archBurn.GetString(),
        task.InclFilter.GetString(), task.ExclFilter.GetString(), task.MailAddress.GetString(), task.RecurMode,
        task.RecurDatePattern, task.RecurDayNmb, task.destDataSeg.GetString(), task.DeskShortcut.GetString(),
        task.items.empty() ? u"" : task.items[0].path);
    return text.GetString();
}

// Owns the dialog under test and a capture of logged lines. Each test fills the global
// theTasksList, runs the dialog modally with queued steps, then checks the task, the jobs the
// platform lists and the message boxes TestDriver recorded.
class TaskProperties : public DialogTest {
protected:
    void SetUp() override
    {
        // The base SetUp runs first so its state exists before COM, the clock and the list are
        // prepared.
        DialogTest::SetUp();
        // Shortcut and job work goes through the platform COM wrappers, so COM is started for the
        // test thread. TearDown balances it with CoUninitialize.
        CoInitializeEx(nullptr, COINIT_MULTITHREADED);
        // With the clock fixed on a Wednesday, "today" is known, which the manual-task test relies
        // on when the schedule page proposes the current weekday.
        platform::ClockSetFixed(platform::UnixSecondsToTicks(WednesdayMorning));
        // Each test starts from an empty list, so list indexes such as ActiveTaskSlot.index refer
        // only to tasks the test added itself.
        theTasksList.Clear();
    }
    void TearDown() override
    {
        // The worker globals set by the running-task tests are cleared here too, so no later test
        // sees a task as running.
        WorkerThreadHandle = nullptr;
        ActiveTaskSlot.index = -1;
        // The dialog is destroyed before the list is cleared, because m_task points at a task
        // owned by theTasksList.
        dialog.reset();
        DialogTest::TearDown();
        theTasksList.Clear();
        CoUninitialize();
    }

    // "Docs": a weekly zip backup of one folder to an FTP server, with a job account.
    BackupTask* AddDocs()
    {
        // Every field that Fields compares gets a non-default value, so a save that wrote a page
        // default over any of them would show up. The job account in destDataSeg and
        // destDataOffset is filled in; the account-question tests empty both to make the question
        // appear.
        BackupTask* task = theTasksList.AddTask(u"Docs", TaskBackup);
        task->items = {SourceItem(u"C:\\Documents\\", SourceFolder, u"Documents")};
        task->destination.destPath = u"ftp://backups.example/daily";
        task->destination.destType = DestFtp;
        // A non-default port, so the values test can tell the field was read from the task and not
        // proposed by the page.
        task->destination.FTPPort = 2121;
        task->destination.destArea = u"bob";
        task->destination.destBurn = u"secret";
        task->destination.useXPBurn = 0;
        task->backupMode = BackupModeZip;
        task->archiveName = u"docs.zip";
        // Read back from the compression trackbar as position 5.
        task->archiveCmpVal = 5;
        task->archBurn = u"zip-pw";
        task->InclFilter = u"*.doc";
        task->ExclFilter = u"*.tmp";
        task->MailAddress = u"admin@example.org";
        task->RecurMode = RecurWeekly;
        task->RecurDatePattern = 0x22;
        // Shown in the day field as "12". It also lies inside the range the monthly refusal cases
        // probe from either side (0 and 32).
        task->RecurDayNmb = 12;
        task->recurStart = EveningStart();
        task->destDataSeg = u"WORKGROUP\\bob";
        task->destDataOffset = u"job-pw";
        return task;
    }

    using Step = std::function<void(HWND)>;
    // A step on the properties dialog object, with the window system settled before and after.
    Step OnDialog(std::function<void(CTaskPropertiesDlg&)> work)
    {
        // The step ignores the window it is handed and works on the fixture's dialog object.
        // Pumping before lets the dialog finish showing, including the first paint that moves
        // focus to the name. Pumping after lets posted work such as a tab switch finish before the
        // next step runs.
        return [this, work](HWND) {
            TestDriver::PumpUntilIdle();
            work(*dialog);
            TestDriver::PumpUntilIdle();
        };
    }
    // "Mirror": C:\Work\ (with an account) and E:\Copy\ (with another), copied second to first,
    // the first folder emptied before, a desktop icon.
    BackupTask* AddMirror()
    {
        // The sync pages take the first folder and its account from items[0], and the second
        // folder and its account from destination. The values test reads them back in that split.
        BackupTask* task = theTasksList.AddTask(u"Mirror", TaskSynchronize);
        SourceItem first(u"C:\\Work\\", SourceFolder, u"");
        first.SrcFolderUDat = u"ann";
        first.SrcFolderUProf = u"ann-pw";
        task->items = {first};
        task->destination.destPath = u"E:\\Copy\\";
        task->destination.destArea = u"bob";
        task->destination.destBurn = u"bob-pw";
        task->syncType = SyncSecondToFirst;
        // Checks the "empty first folder" box. The sync update test also expects this value to
        // survive a save.
        task->syncClearDest = 1;
        // A non-empty shortcut is what checks the sync desktop-icon box when the dialog opens.
        task->DeskShortcut = u"C:\\Documents and Settings\\User\\Desktop\\Backup - Mirror.lnk";
        return task;
    }

    // Runs the dialog on the task through the steps; a dialog still open after them is cancelled.
    INT_PTR Run(BackupTask* task, std::vector<Step> steps)
    {
        // Steps a closed dialog left over would belong to this one.
        TestDriver::Reset();
        // Every message box is answered with IDOK at once, so a refused Save shows its warning and
        // returns to the dialog instead of blocking the test.
        TestDriver::SetMessageBoxHandler([](const platform::ui::MessageBoxRecord&) { return IDOK; });
        // A fresh dialog object for each run; the previous one is destroyed here, after its
        // DoModal has returned.
        dialog = std::make_unique<CTaskPropertiesDlg>();
        // The task is attached before DoModal, and the pages are filled from it when the dialog
        // opens. The refusal tests show the task itself changes only after a save that passes.
        dialog->m_task = task;
        // Enough for the dialog and a box or dialog it has open.
        for (int i = 0; i < 3; ++i)
            steps.push_back([](HWND modal) { PostMessageW(modal, WM_COMMAND, IDCANCEL, 0); });
        // The queue hands each step the modal window in front when it runs. That is why steps
        // meant for the account question receive that dialog and can read its title. Steps run in
        // the order listed.
        QueueSteps(steps);
        // In these tests IDOK comes only from a save that went through. A dialog closed by Cancel,
        // Escape, WM_CLOSE or the Cancel steps appended above yields IDCANCEL.
        return dialog->DoModal();
    }

    // Replaces the whole text of the control without keystrokes, so the value is whatever the page
    // reads when Save runs.
    static void Type(CWnd& page, int id, const char16_t* text) { SetDlgItemTextW(page.m_hWnd, id, text); }
    // BM_CLICK clicks the button as a user would: a check box toggles, a radio button is selected,
    // and the owner gets the command. Pressing a check box twice therefore restores it. The Save
    // button is pressed by passing the dialog itself as the page.
    static void Press(CWnd& page, int id) { SendMessageW(GetDlgItem(page.m_hWnd, id), BM_CLICK, 0, 0); }
    // Only BST_CHECKED counts; an indeterminate box reads as unchecked.
    static bool Checked(CWnd& page, int id) { return IsDlgButtonChecked(page.m_hWnd, id) == BST_CHECKED; }
    static std::u16string TextOf(CWnd& page, int id) { return Text(page.m_hWnd, id); }
    // The page control that has the focus (a combo box for the edit inside it).
    static int FocusedControl()
    {
        HWND focus = GetFocus();
        // No focused window gives 0, which matches no control id expected by the tests.
        if (!focus)
            return 0;
        HWND parent = GetParent(focus);
        // In an editable combo box the focus sits on the child edit, whose id is not the page's
        // control id. So the combo box is taken instead.
        if (parent && TestDriver::ClassName(parent) == u"ComboBox")
            focus = parent;
        return GetDlgCtrlID(focus);
    }
    // Clicks the tab's header as the user does.
    static void ClickTab(CTaskPropertiesDlg& d, int tab)
    {
        RECT item{};
        // GetItemRect fails for an index with no header. The ASSERT then ends this helper early,
        // and the test fails there.
        ASSERT_TRUE(d.m_tabs.GetItemRect(tab, &item));
        // Clicks the centre of the header, mapped from tab-control client coordinates to the
        // screen. A real click goes through the tab control's own change notifications, which
        // selecting programmatically would not send.
        TestDriver::Click(TestDriver::ScreenPoint(d.m_tabs.m_hWnd, POINT{(item.left + item.right) / 2, (item.top + item.bottom) / 2}));
        TestDriver::PumpUntilIdle();
    }
    // The index of the one page shown; -1 when none or several are.
    static int ShownPage(CTaskPropertiesDlg& d)
    {
        // Returns -1 both when no page is visible and as soon as a second visible page is found.
        // So a test that compares this with the selected tab catches a page not shown as well as
        // one not hidden; pages 0 and 2 both visible give -1.
        int shown = -1;
        std::vector<CResizableDialog*> pages = d.Pages();
        for (size_t i = 0; i < pages.size(); ++i)
            if (IsWindowVisible(pages[i]->m_hWnd)) {
                if (shown != -1)
                    return -1;
                shown = static_cast<int>(i);
            }
        return shown;
    }

    // Kept in the fixture so OnDialog steps reach it through this, and so TearDown can destroy it
    // in the right order.
    std::unique_ptr<CTaskPropertiesDlg> dialog;
    // Collects the lines logged during a run. The job tests look for the activation line that the
    // save logs after registering a job.
    shell::LogCapture log;
};

TEST_F(TaskProperties, EachTypeGetsItsPagesAsTabsInsideThePageArea)
{
    // The first entry of shown is the page visible on opening; each click adds one more. For a
    // backup task the clicks 2, 3, 1, 0 give 0, 2, 3, 1, 0.
    struct Case {
        int type;
        std::vector<std::u16string> titles;
        std::vector<int> clicks;
        std::vector<int> shown; // first, then after each click
    };
    const std::vector<std::u16string> backupTitles = {u"Source data", u"Destination", u"Compressing and filters", u"Scheduling"};
    const Case cases[] = {
        {TaskBackup, backupTitles, {2, 3, 1, 0}, {0, 2, 3, 1, 0}},
        {TaskRestore, backupTitles, {2, 3, 1, 0}, {0, 2, 3, 1, 0}},
        {TaskSynchronize, {u"Sync direction", u"Folders"}, {1, 0}, {0, 1, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.type);
        theTasksList.Clear();
        // The restore case reuses the backup data and the four backup pages; only the type is
        // changed afterwards.
        BackupTask* task = c.type == TaskSynchronize ? AddMirror() : AddDocs();
        task->taskType = c.type;
        std::vector<std::u16string> titles;
        int focus = 0;
        std::vector<int> shown;
        Run(task, {OnDialog([&](CTaskPropertiesDlg& d) {
            EXPECT_EQ(TestDriver::Text(d.m_hWnd), u"Task settings");
            for (int i = 0; i < d.m_tabs.GetItemCount(); ++i) {
                // Each header title is read into a 64-character buffer, which is enough for the
                // titles expected here.
                WCHAR text[64] = {};
                TCITEMW item{};
                item.mask = TCIF_TEXT;
                item.pszText = text;
                item.cchTextMax = 64;
                d.m_tabs.GetItem(i, &item);
                titles.push_back(text);
            }
            // Read in the first step after the pump, before any click, so it reflects the focus
            // the first paint sets.
            focus = FocusedId();
            CRect area = d.PageArea();
            CRect tabClient;
            d.m_tabs.GetClientRect(&tabClient);
            // The page area must lie strictly inside the tab control's client area on all four
            // sides, so it neither covers the headers nor touches the border.
            EXPECT_TRUE(area.left > 0 && area.top > 0 && area.right < tabClient.right && area.bottom < tabClient.bottom);
            for (CResizableDialog* page : d.Pages()) {
                // Pages are children of the tab control, so their rectangles are compared in its
                // client coordinates.
                EXPECT_EQ(::GetParent(page->m_hWnd), d.m_tabs.m_hWnd);
                CRect placed;
                page->GetWindowRect(&placed);
                d.m_tabs.ScreenToClient(&placed);
                EXPECT_EQ(placed, area);
                // Every control of the page lies inside it.
                for (HWND child = ::GetWindow(page->m_hWnd, GW_CHILD); child; child = ::GetWindow(child, GW_HWNDNEXT)) {
                    RECT rect;
                    ::GetWindowRect(child, &rect);
                    ::MapWindowPoints(nullptr, page->m_hWnd, reinterpret_cast<POINT*>(&rect), 2);
                    EXPECT_TRUE(rect.left >= 0 && rect.top >= 0 && rect.right <= area.Width() && rect.bottom <= area.Height())
                        << GetDlgCtrlID(child);
                }
            }
            shown.push_back(ShownPage(d));
            for (int tab : c.clicks) {
                ClickTab(d, tab);
                EXPECT_EQ(d.m_tabs.GetCurSel(), tab);
                shown.push_back(ShownPage(d));
                // Only backup and restore tasks have a tab 3, the schedule page with the job
                // account control.
                if (c.type != TaskSynchronize && tab == 3) {
                    EXPECT_TRUE(IsWindowVisible(GetDlgItem(d.m_schedulePage.m_hWnd, IDC_SCHED_ACCOUNT)))
                        << "the job account can be changed on the tab";
                }
            }
        })});
        EXPECT_EQ(titles, c.titles);
        EXPECT_EQ(focus, IDC_TASK_NAME) << "the first paint puts the focus on the name";
        EXPECT_EQ(shown, c.shown);
    }
}

TEST_F(TaskProperties, EveryPageShowsTheTasksValues)
{
    struct Case {
        const char* what;
        int page; // index in Pages()
        int id;
        std::u16string text; // for an edit or combo; empty: a check box that must be checked
        bool checked = true;
    };
    BackupTask* task = AddDocs();
    // The space and the '#' let the proposed archive name show the cleaning: "My Docs#1" becomes
    // "MyDocs1.rar".
    task->taskName = u"My Docs#1";
    // A non-empty shortcut is what checks the desktop-icon box on the first page.
    task->DeskShortcut = u"C:\\Documents and Settings\\User\\Desktop\\Backup - My Docs#1.lnk";
    const Case cases[] = {
        {"name", 0, IDC_TASK_NAME, u"My Docs#1"},
        {"desktop icon from the shortcut", 0, IDC_DESKTOP_ICON, u""},
        {"path", 1, IDC_DEST_PATH, u"ftp://backups.example/daily"},
        {"FTP kind", 1, IDC_DEST_FTP, u""},
        {"port", 1, IDC_DEST_PORT, u"2121"},
        {"user", 1, IDC_DEST_USER, u"bob"},
        {"password", 1, IDC_DEST_PASSWORD, u"secret"},
        {"zip", 2, IDC_METHOD_ZIP, u""},
        {"archive", 2, IDC_METHOD_ARCHIVE, u"docs.zip"},
        {"archive password", 2, IDC_METHOD_PASSWORD, u"zip-pw"},
        {"its confirmation", 2, IDC_METHOD_PASSWORD_AGAIN, u"zip-pw"},
        {"include", 2, IDC_METHOD_INCLUDE, u"*.doc"},
        {"exclude", 2, IDC_METHOD_EXCLUDE, u"*.tmp"},
        {"weekly", 3, IDC_SCHED_WEEKLY, u""},
        {"mail", 3, IDC_SCHED_MAIL, u"admin@example.org"},
        // 0x22: Monday (0x02) and Friday (0x20), each box from its own bit.
        {"Monday", 3, IDC_SCHED_MONDAY, u""},
        {"Tuesday", 3, IDC_SCHED_TUESDAY, u"", false},
        {"Wednesday (today)", 3, IDC_SCHED_WEDNESDAY, u"", false},
        {"Thursday", 3, IDC_SCHED_THURSDAY, u"", false},
        {"Friday", 3, IDC_SCHED_FRIDAY, u""},
        {"Saturday", 3, IDC_SCHED_SATURDAY, u"", false},
        {"Sunday", 3, IDC_SCHED_SUNDAY, u"", false},
        {"day", 3, IDC_SCHED_DAY, u"12"},
    };
    int compression = -1;
    SYSTEMTIME start{};
    std::u16string rarName;
    Run(task, {OnDialog([&](CTaskPropertiesDlg& d) {
        std::vector<CResizableDialog*> pages = d.Pages();
        for (const Case& c : cases) {
            SCOPED_TRACE(c.what);
            // An empty expected text selects a check-box case, tested against checked.
            if (c.text.empty())
                EXPECT_EQ(Checked(*pages[c.page], c.id), c.checked);
            else
                EXPECT_EQ(TextOf(*pages[c.page], c.id), c.text);
        }
        // TBM_GETPOS returns the trackbar's position, expected to be archiveCmpVal, which is 5.
        compression = static_cast<int>(SendMessageW(GetDlgItem(d.m_methodPage.m_hWnd, IDC_METHOD_COMPRESSION), TBM_GETPOS, 0, 0));
        // DTM_GETSYSTEMTIME fills start from the picker. Only hour and minute are compared,
        // because the control is used for the time of day.
        SendMessageW(GetDlgItem(d.m_schedulePage.m_hWnd, IDC_SCHED_TIME), DTM_GETSYSTEMTIME, 0, reinterpret_cast<LPARAM>(&start));
        // The method page proposes archive names from the cleaned name, as the wizard does.
        Press(d.m_methodPage, IDC_METHOD_RAR);
        rarName = TextOf(d.m_methodPage, IDC_METHOD_ARCHIVE);
    })});
    EXPECT_EQ(compression, 5);
    EXPECT_EQ(start.wHour, 22);
    EXPECT_EQ(start.wMinute, 5);
    EXPECT_EQ(rarName, u"MyDocs1.rar");
}

TEST_F(TaskProperties, APortOfZeroIsAnEmptyFieldAndAManualTaskKeepsThePagesProposals)
{
    BackupTask* task = AddDocs();
    // A port of 0 must appear as an empty field, not as "0".
    task->destination.FTPPort = 0;
    // For a manual task the stored weekday pattern is not applied. The page keeps its own proposal
    // of today, so Monday comes out unchecked.
    task->RecurMode = RecurManual;
    task->RecurDatePattern = 0x22;
    // An empty shortcut leaves the desktop-icon box unchecked.
    task->DeskShortcut.Empty();
    std::u16string port;
    bool manual = false, icon = true, wednesday = false, monday = true;
    Run(task, {OnDialog([&](CTaskPropertiesDlg& d) {
        port = TextOf(d.m_destinationPage, IDC_DEST_PORT);
        icon = Checked(d.m_sourcesPage, IDC_DESKTOP_ICON);
        manual = Checked(d.m_schedulePage, IDC_SCHED_MANUAL);
        wednesday = Checked(d.m_schedulePage, IDC_SCHED_WEDNESDAY);
        monday = Checked(d.m_schedulePage, IDC_SCHED_MONDAY);
    })});
    EXPECT_EQ(port, u"");
    EXPECT_FALSE(icon);
    EXPECT_TRUE(manual);
    EXPECT_TRUE(wednesday) << "the page proposes today";
    EXPECT_FALSE(monday);
}

TEST_F(TaskProperties, SaveRefusesWhatThePagesRefuseOnTheTabThatHoldsIt)
{
    // Each case changes one value and presses Save. Expected: one warning, the dialog still open,
    // the tab that holds the value in front and the only visible page, focus on the named control,
    // and the task and the job list unchanged.
    struct Case {
        const char* what;
        std::function<void(CTaskPropertiesDlg&)> change;
        std::u16string message;
        int tab;
        int focus;
    };
    const Case cases[] = {
        {"empty name", [](CTaskPropertiesDlg& d) { Type(d.m_sourcesPage, IDC_TASK_NAME, u"   "); },
            u"Task name cannot be empty", 0, IDC_TASK_NAME},
        {"another task's name", [](CTaskPropertiesDlg& d) { Type(d.m_sourcesPage, IDC_TASK_NAME, u"other "); },
            u"A task with this name already exists", 0, IDC_TASK_NAME},
        {"a name that is no file name", [](CTaskPropertiesDlg& d) { Type(d.m_sourcesPage, IDC_TASK_NAME, u"a/b"); },
            u"Task name cannot contain any of these characters: \\ / : * ? \" < > |", 0, IDC_TASK_NAME},
        {"no source item", [](CTaskPropertiesDlg& d) { d.m_workingCopy.items.clear(); },
            u"You must add at least one item", 0, IDC_SOURCE_LIST},
        {"no destination", [](CTaskPropertiesDlg& d) { Type(d.m_destinationPage, IDC_DEST_PATH, u"  "); },
            u"You must add destination path", 1, IDC_DEST_PATH},
        {"a destination of 260 characters",
            [](CTaskPropertiesDlg& d) { Type(d.m_destinationPage, IDC_DEST_PATH, (u"C:\\" + std::u16string(256, u'd')).c_str()); },
            u"The destination path is too long", 1, IDC_DEST_PATH},
        {"an archive name of 260 characters",
            [](CTaskPropertiesDlg& d) { Type(d.m_methodPage, IDC_METHOD_ARCHIVE, (std::u16string(256, u'a') + u".zip").c_str()); },
            u"The archive name is too long", 2, IDC_METHOD_ARCHIVE},
        {"passwords differ", [](CTaskPropertiesDlg& d) { Type(d.m_methodPage, IDC_METHOD_PASSWORD_AGAIN, u"typo"); },
            u"Password strings are not identical, please type them again", 2, IDC_METHOD_PASSWORD},
        {"include filter", [](CTaskPropertiesDlg& d) { Type(d.m_methodPage, IDC_METHOD_INCLUDE, u"Docs (*.doc"); },
            u"Include files filter seem to be not correct", 2, IDC_METHOD_INCLUDE},
        {"exclude filter", [](CTaskPropertiesDlg& d) { Type(d.m_methodPage, IDC_METHOD_EXCLUDE, u"Temp (*.tmp"); },
            u"Exclude files filter seem to be not correct", 2, IDC_METHOD_EXCLUDE},
        {"weekly without a weekday",
            [](CTaskPropertiesDlg& d) {
                // AddDocs sets exactly Monday and Friday, so pressing both leaves a weekly
                // schedule with no day. The focus then goes to the Monday box.
                Press(d.m_schedulePage, IDC_SCHED_MONDAY);
                Press(d.m_schedulePage, IDC_SCHED_FRIDAY);
            },
            u"You must select at lease one day", 3, IDC_SCHED_MONDAY},
        {"monthly on day 0",
            [](CTaskPropertiesDlg& d) {
                // Day 12 from AddDocs passes; these two cases show that both 0 and 32 lie outside
                // the accepted range.
                Press(d.m_schedulePage, IDC_SCHED_MONTHLY);
                Type(d.m_schedulePage, IDC_SCHED_DAY, u"0");
            },
            u"Day number for sheduling is not valid", 3, IDC_SCHED_DAY},
        {"monthly on day 32",
            [](CTaskPropertiesDlg& d) {
                Press(d.m_schedulePage, IDC_SCHED_MONTHLY);
                Type(d.m_schedulePage, IDC_SCHED_DAY, u"32");
            },
            u"Day number for sheduling is not valid", 3, IDC_SCHED_DAY},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        theTasksList.Clear();
        BackupTask* task = AddDocs();
        // A second task is added in every case, so the duplicate-name case has a name to collide
        // with.
        theTasksList.AddTask(u"Other", TaskBackup);
        // Taken before the run; a refused save must leave every compared field as it was.
        std::u16string before = Fields(*task);
        int tab = -1, shown = -1, focus = 0;
        INT_PTR result = Run(task, {OnDialog([&](CTaskPropertiesDlg& d) {
            // The offending tab is not the one in front when Save is pressed.
            ClickTab(d, c.tab == 1 ? 2 : 1);
            c.change(d);
            Press(d, IDC_TASK_SAVE);
            // The pump lets the warning box (answered IDOK by the handler) and the tab switch
            // finish before the tab, page and focus are read.
            TestDriver::PumpUntilIdle();
            tab = d.m_tabs.GetCurSel();
            shown = ShownPage(d);
            focus = FocusedControl();
        })});
        // IDCANCEL here comes from the Cancel steps Run appends, since the dialog is still open
        // after the refused save.
        EXPECT_EQ(result, IDCANCEL) << "the dialog stays open after the message";
        ASSERT_EQ(TestDriver::MessageBoxes().size(), 1u);
        EXPECT_EQ(TestDriver::MessageBoxes()[0].text, c.message);
        EXPECT_EQ(TestDriver::MessageBoxes()[0].caption, u"Warning");
        EXPECT_EQ(TestDriver::MessageBoxes()[0].type, static_cast<UINT>(MB_ICONINFORMATION));
        EXPECT_EQ(tab, c.tab);
        EXPECT_EQ(shown, c.tab);
        EXPECT_EQ(focus, c.focus);
        EXPECT_EQ(Fields(*task), before);
        // No job appears even though the task is weekly and has an account, so a refused save
        // registers nothing.
        EXPECT_TRUE(platform::ListJobs().empty());
    }
}

TEST_F(TaskProperties, SaveCopiesEveryPageIntoTheTask)
{
    BackupTask* task = AddDocs();
    // A manual task: the save registers no job and asks for no account, so the test sees only the
    // page values.
    task->RecurMode = RecurManual;
    INT_PTR result = Run(task, {OnDialog([&](CTaskPropertiesDlg& d) {
        Type(d.m_sourcesPage, IDC_TASK_NAME, u"  Papers ");
        Type(d.m_destinationPage, IDC_DEST_PATH, u" backups.example/weekly ");
        // An empty port field is stored as 0.
        Type(d.m_destinationPage, IDC_DEST_PORT, u"");
        Type(d.m_destinationPage, IDC_DEST_USER, u"ann");
        // Copy skips the password comparison.
        Press(d.m_methodPage, IDC_METHOD_COPY);
        Type(d.m_methodPage, IDC_METHOD_PASSWORD_AGAIN, u"typo");
        // "Not used" stands for no filter and is stored as an empty exclude filter; the include
        // filter stays as loaded.
        Type(d.m_methodPage, IDC_METHOD_EXCLUDE, u"Not used");
        Type(d.m_schedulePage, IDC_SCHED_MAIL, u"ops@example.org");
        Press(d, IDC_TASK_SAVE);
    })});
    EXPECT_EQ(result, IDOK);
    EXPECT_TRUE(TestDriver::MessageBoxes().empty());
    EXPECT_EQ(task->taskName.Text(), u"Papers");
    EXPECT_EQ(task->destination.destPath.Text(), u"ftp://backups.example/weekly");
    EXPECT_EQ(task->destination.destType, DestFtp);
    EXPECT_EQ(task->destination.FTPPort, 0);
    EXPECT_EQ(task->destination.destArea.Text(), u"ann");
    EXPECT_EQ(task->backupMode, BackupModeCopy);
    EXPECT_EQ(task->ExclFilter.Text(), u"") << "the \"no filter\" preset is no filter";
    EXPECT_EQ(task->InclFilter.Text(), u"*.doc");
    EXPECT_EQ(task->MailAddress.Text(), u"ops@example.org");
    EXPECT_EQ(task->items.size(), 1u);
}

TEST_F(TaskProperties, ARecurrenceWithoutAJobAccountAsksForItFirstAndCancelKeepsTheDialog)
{
    // A manual task without a job account. Choosing Daily makes Save ask for the account before
    // anything is written. Cancel there returns to the dialog, and a second Save with an account
    // saves and registers the job.
    BackupTask* task = AddDocs();
    task->RecurMode = RecurManual;
    task->destDataSeg.Empty();
    task->destDataOffset.Empty();
    std::u16string before = Fields(*task);
    std::vector<std::u16string> asked;
    int tabAfterCancel = -1;
    INT_PTR result = Run(task, {
        OnDialog([&](CTaskPropertiesDlg& d) {
            // Daily is the only change; everything else already passes the checks, so the account
            // question is what Save meets.
            Press(d.m_schedulePage, IDC_SCHED_DAILY);
            Press(d, IDC_TASK_SAVE);
        }),
        [&](HWND account) {
            asked.push_back(TestDriver::Text(account));
            // Posted rather than sent, so the account dialog closes from its own loop after this
            // step returns, and the next step then sees the properties dialog again.
            PostMessageW(account, WM_COMMAND, IDCANCEL, 0);
        },
        OnDialog([&](CTaskPropertiesDlg& d) {
            // After the cancelled question the schedule tab, index 3, is expected in front.
            tabAfterCancel = d.m_tabs.GetCurSel();
            // Checked while the dialog is still open. Cancelling the question must not have
            // written the task or registered a job.
            EXPECT_EQ(Fields(*task), before);
            EXPECT_TRUE(platform::ListJobs().empty());
            Press(d, IDC_TASK_SAVE);
        }),
        [&](HWND account) {
            asked.push_back(TestDriver::Text(account));
            SetDlgItemTextW(account, IDC_ACCOUNT_USER, u"WORKGROUP\\ann");
            SetDlgItemTextW(account, IDC_ACCOUNT_PASSWORD, u"pw");
            PostMessageW(account, WM_COMMAND, IDOK, 0);
        },
    });
    EXPECT_EQ(result, IDOK);
    // The question is asked once for each Save, with the same title.
    EXPECT_EQ(asked, (std::vector<std::u16string>(2, u"Enter your logon data to complete task")));
    EXPECT_EQ(tabAfterCancel, 3);
    EXPECT_EQ(task->RecurMode, RecurDaily);
    // The account user is stored in destDataSeg.
    EXPECT_EQ(task->destDataSeg.Text(), u"WORKGROUP\\ann");
    EXPECT_TRUE(platform::JobExists(JobOf(u"Docs")));
    EXPECT_TRUE(log.Contains(u"  Activation task has been added to Task Scheduler"));
}

TEST_F(TaskProperties, SaveRegistersOrDeletesTheJobAndARenameTakesTheOldJobAway)
{
    struct Case {
        const char* what;
        const char16_t* newName;
        int modeButton;
        std::vector<std::u16string> jobs; // after the save
    };
    const Case cases[] = {
        {"manual deletes the job", u"Docs", IDC_SCHED_MANUAL, {}},
        {"weekly replaces it", u"Docs", IDC_SCHED_WEEKLY, {JobOf(u"Docs")}},
        {"renamed and weekly", u"Papers", IDC_SCHED_WEEKLY, {JobOf(u"Papers")}},
        {"renamed and manual", u"Papers", IDC_SCHED_MANUAL, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        theTasksList.Clear();
        BackupTask* task = AddDocs();
        // A registered job before the dialog opens gives "manual deletes" and the rename cases
        // something to remove.
        ASSERT_TRUE(task->ScheduleTaskJob());
        ASSERT_EQ(platform::ListJobs(), std::vector<std::u16string>{JobOf(u"Docs")});
        EXPECT_EQ(Run(task, {OnDialog([&](CTaskPropertiesDlg& d) {
            Type(d.m_sourcesPage, IDC_TASK_NAME, c.newName);
            Press(d.m_schedulePage, c.modeButton);
            Press(d, IDC_TASK_SAVE);
        })}), IDOK);
        EXPECT_EQ(platform::ListJobs(), c.jobs);
        // Jobs live outside theTasksList, and Clear leaves them. They are deleted here so the next
        // case starts with only the job it registers itself.
        for (const std::u16string& job : platform::ListJobs())
            platform::DeleteJob(job);
    }
}

// A restored task keeps the name of the backup it was read from, which a live task may hold: it is
// saved under that name, but a job or a shortcut under it would be the other task's.
TEST_F(TaskProperties, ASharedNameIsKeptButGetsNoJobOrShortcut)
{
    // The message names the other task that holds the name. The restored task, added second, is
    // the one edited.
    const std::u16string refused =
        u"The task \"Docs\" has the same name: a task needs a name of its own to be scheduled or to get a desktop icon";
    struct Case {
        const char* what;
        const char16_t* name;
        int modeButton;
        bool desktopIcon;
        std::u16string message; // empty: saved
        std::vector<std::u16string> jobs; // after the save
    };
    const Case cases[] = {
        {"unchanged, manual", u"Docs", IDC_SCHED_MANUAL, false, u"", {JobOf(u"Docs")}},
        {"unchanged, weekly", u"Docs", IDC_SCHED_WEEKLY, false, refused, {JobOf(u"Docs")}},
        {"unchanged, desktop icon", u"Docs", IDC_SCHED_MANUAL, true, refused, {JobOf(u"Docs")}},
        {"changed to the other's in other letters", u"DOCS ", IDC_SCHED_MANUAL, false,
            u"A task with this name already exists", {JobOf(u"Docs")}},
        {"renamed, weekly", u"Docs restored", IDC_SCHED_WEEKLY, true, u"", {JobOf(u"Docs"), JobOf(u"Docs restored")}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        theTasksList.Clear();
        BackupTask* live = AddDocs();
        // The live task's job must survive every case, as each expected job list shows.
        ASSERT_TRUE(live->ScheduleTaskJob());
        BackupTask* restored = AddDocs();
        restored->taskType = TaskRestore;
        // Manual at first, so choosing weekly is a change the save must judge.
        restored->RecurMode = RecurManual;
        std::u16string before = Fields(*restored);
        INT_PTR result = Run(restored, {OnDialog([&](CTaskPropertiesDlg& d) {
            Type(d.m_sourcesPage, IDC_TASK_NAME, c.name);
            Press(d.m_schedulePage, c.modeButton);
            if (c.desktopIcon)
                Press(d.m_sourcesPage, IDC_DESKTOP_ICON);
            Press(d, IDC_TASK_SAVE);
            TestDriver::PumpUntilIdle();
            if (!c.message.empty()) {
                EXPECT_EQ(d.m_tabs.GetCurSel(), 0);
                EXPECT_EQ(FocusedControl(), IDC_TASK_NAME);
            }
        }),
                                           [](HWND account) { SendMessageW(account, WM_COMMAND, IDOK, 0); }});
        std::vector<std::u16string> boxes;
        for (const auto& box : TestDriver::MessageBoxes())
            boxes.push_back(box.text);
        if (c.message.empty()) {
            EXPECT_EQ(result, IDOK);
            EXPECT_TRUE(boxes.empty());
            EXPECT_EQ(restored->taskName.Text(), c.name);
        } else {
            EXPECT_EQ(result, IDCANCEL);
            EXPECT_EQ(boxes, std::vector<std::u16string>{c.message});
            EXPECT_EQ(Fields(*restored), before);
        }
        // A shortcut exists only when the icon was asked for and the save went through, which is
        // only the renamed case.
        EXPECT_EQ(restored->DeskShortcut.IsEmpty(), !(c.desktopIcon && c.message.empty()));
        EXPECT_EQ(platform::ListJobs(), c.jobs);
        for (const std::u16string& job : platform::ListJobs())
            platform::DeleteJob(job);
    }
}

// The same for a synchronisation task: its desktop icon is refused under a name another task
// holds, and without the icon the task saves under that name.
TEST_F(TaskProperties, ASyncTaskWithASharedNameGetsNoShortcut)
{
    // Both tasks are named "Mirror", and both shortcuts are empty, so the icon box starts
    // unchecked.
    AddMirror()->DeskShortcut.Empty();
    BackupTask* second = AddMirror();
    second->DeskShortcut.Empty();
    ASSERT_EQ(Run(second, {OnDialog([&](CTaskPropertiesDlg& d) {
        Press(d.m_syncTaskPage, IDC_SYNC_DESKTOP_ICON);
        Press(d, IDC_TASK_SAVE);
        TestDriver::PumpUntilIdle();
        EXPECT_EQ(d.m_tabs.GetCurSel(), 0);
        EXPECT_EQ(FocusedControl(), IDC_SYNC_TASK_NAME);
        // The second press unchecks the icon again, so the second Save passes under the shared
        // name.
        Press(d.m_syncTaskPage, IDC_SYNC_DESKTOP_ICON);
        Press(d, IDC_TASK_SAVE);
    })}), IDOK);
    // Exactly one warning, from the first Save; the second Save shows none.
    ASSERT_EQ(TestDriver::MessageBoxes().size(), 1u);
    EXPECT_EQ(TestDriver::MessageBoxes()[0].text,
        u"The task \"Mirror\" has the same name: a task needs a name of its own to be scheduled or to get a desktop icon");
    EXPECT_TRUE(second->DeskShortcut.IsEmpty());
    EXPECT_EQ(second->taskName.Text(), u"Mirror");
}

// The synchronisation pages have no schedule; a sync task stored with one keeps it, and its job
// follows a new name instead of starting the old one for ever.
TEST_F(TaskProperties, ARenamedScheduledSyncTaskTakesItsJobAlong)
{
    // The name is first kept, then changed. In both cases exactly one job remains, under the name
    // the task has after the save.
    for (const char16_t* name : {u"Mirror", u"Mirror two"}) {
        SCOPED_TRACE(platform::ToUtf8(name));
        theTasksList.Clear();
        BackupTask* task = AddMirror();
        // The schedule is set on the task directly, because the sync pages cannot show it. The
        // account is filled in so ScheduleTaskJob can register the job.
        task->RecurMode = RecurWeekly;
        task->RecurDatePattern = 0x22;
        task->recurStart = EveningStart();
        task->destDataSeg = u"WORKGROUP\\bob";
        task->destDataOffset = u"job-pw";
        ASSERT_TRUE(task->ScheduleTaskJob());
        EXPECT_EQ(Run(task, {OnDialog([&](CTaskPropertiesDlg& d) {
            Type(d.m_syncTaskPage, IDC_SYNC_TASK_NAME, name);
            Press(d, IDC_TASK_SAVE);
        })}), IDOK);
        // The recurrence survives a save from pages that never displayed it.
        EXPECT_EQ(task->RecurMode, RecurWeekly);
        EXPECT_EQ(platform::ListJobs(), std::vector<std::u16string>{JobOf(name)});
        for (const std::u16string& job : platform::ListJobs())
            platform::DeleteJob(job);
    }
}

TEST_F(TaskProperties, AJobTheSchedulerRefusesDoesNotStopTheSave)
{
    BackupTask* task = AddDocs();
    // Too long for a job file's name.
    std::u16string longName(250, u'a');
    // The save reports IDOK even though the scheduler refuses the job.
    EXPECT_EQ(Run(task, {OnDialog([&](CTaskPropertiesDlg& d) {
        Type(d.m_sourcesPage, IDC_TASK_NAME, longName.c_str());
        Press(d.m_schedulePage, IDC_SCHED_DAILY);
        Press(d, IDC_TASK_SAVE);
    })}), IDOK);
    EXPECT_EQ(task->taskName.Text(), longName);
    EXPECT_EQ(task->RecurMode, RecurDaily);
    // No job is listed and no activation line is logged, since the registration failed.
    EXPECT_TRUE(platform::ListJobs().empty());
    EXPECT_FALSE(log.Contains(u"  Activation task has been added to Task Scheduler"));
}

TEST_F(TaskProperties, TheDesktopBoxCreatesOrDeletesTheShortcut)
{
    BackupTask* task = AddDocs();
    // Manual, so neither run registers a job or asks for an account.
    task->RecurMode = RecurManual;
    ASSERT_EQ(Run(task, {OnDialog([&](CTaskPropertiesDlg& d) {
        Press(d.m_sourcesPage, IDC_DESKTOP_ICON);
        Press(d, IDC_TASK_SAVE);
    })}), IDOK);
    // The shortcut path is built from the desktop folder and the task name.
    std::u16string link = task->DeskShortcut.Text();
    EXPECT_EQ(link, u"C:\\Documents and Settings\\User\\Desktop\\Backup - Docs.lnk");
    // Maps the stored path to where the test environment keeps the file. The result is kept to
    // check that the second run removes the same file.
    auto host = platform::ResolvePath(link.c_str());
    ASSERT_TRUE(host);
    EXPECT_TRUE(std::filesystem::exists(*host));

    ASSERT_EQ(Run(task, {OnDialog([&](CTaskPropertiesDlg& d) {
        EXPECT_TRUE(Checked(d.m_sourcesPage, IDC_DESKTOP_ICON));
        Press(d.m_sourcesPage, IDC_DESKTOP_ICON);
        Press(d, IDC_TASK_SAVE);
    })}), IDOK);
    // Unchecking the box clears the stored path and deletes the file.
    EXPECT_TRUE(task->DeskShortcut.IsEmpty());
    EXPECT_FALSE(std::filesystem::exists(*host));
}

TEST_F(TaskProperties, SaveIsRefusedWhileTheWorkerRunsThisVeryTask)
{
    // "Other" is added first, so it is index 0 and Docs is index 1.
    BackupTask* other = theTasksList.AddTask(u"Other", TaskBackup);
    BackupTask* task = AddDocs();
    task->RecurMode = RecurManual;
    ASSERT_NE(other, nullptr);
    std::u16string before = Fields(*task);
    // Any non-null handle marks the worker as running for these checks; TearDown sets it back to
    // nullptr.
    WorkerThreadHandle = reinterpret_cast<HANDLE>(0x1234);
    // Index 1 is the task being edited, so its own settings are locked.
    ActiveTaskSlot.index = 1;
    EXPECT_EQ(Run(task, {OnDialog([&](CTaskPropertiesDlg& d) {
        Type(d.m_sourcesPage, IDC_TASK_NAME, u"Papers");
        Press(d, IDC_TASK_SAVE);
    })}), IDCANCEL);
    // Boxes() gives each box as caption, colon and text, as the sync refusal test's "Warning: "
    // prefix also shows.
    EXPECT_EQ(Boxes(), std::vector<std::u16string>{u"Warning: This task is running now; change its settings when it has finished."});
    EXPECT_EQ(Fields(*task), before);

    // Another task running is no reason to refuse.
    ActiveTaskSlot.index = 0;
    EXPECT_EQ(Run(task, {OnDialog([&](CTaskPropertiesDlg& d) {
        Type(d.m_sourcesPage, IDC_TASK_NAME, u"Papers");
        Press(d, IDC_TASK_SAVE);
    })}), IDOK);
    // The rename now goes through on the same task object.
    EXPECT_EQ(task->taskName.Text(), u"Papers");
}

TEST_F(TaskProperties, ATaskHandedOverWhileSaveAsksOrLogsIsNotWrittenUnderItsWorker)
{
    // A second start's hand-over is handled inside any loop of the save and starts the worker.
    struct Case {
        const char* when;
        bool inTheQuestion; // else in the save's own log line
    };
    const Case cases[] = {{"in the account question", true}, {"while a line is logged", false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.when);
        theTasksList.Clear();
        BackupTask* task = AddDocs();
        task->RecurMode = RecurManual;
        task->destDataSeg.Empty();
        task->destDataOffset.Empty();
        std::u16string before = Fields(*task);
        auto workerStarts = [] {
            WorkerThreadHandle = reinterpret_cast<HANDLE>(0x1234);
            // Index 0 is Docs, the only task in the list.
            ActiveTaskSlot.index = 0;
        };
        if (!c.inTheQuestion)
            shell::SetLogEchoHandler([&](const std::u16string& line) {
                if (line == u"  Activation task has been added to Task Scheduler")
                    workerStarts();
            });
        INT_PTR result = Run(task, {
            OnDialog([&](CTaskPropertiesDlg& d) {
                Type(d.m_sourcesPage, IDC_TASK_NAME, u"Papers");
                Press(d.m_schedulePage, IDC_SCHED_DAILY);
                Press(d, IDC_TASK_SAVE);
            }),
            [&](HWND account) {
                SetDlgItemTextW(account, IDC_ACCOUNT_USER, u"WORKGROUP\\ann");
                SetDlgItemTextW(account, IDC_ACCOUNT_PASSWORD, u"pw");
                // In the first case the worker is started while the account question is open,
                // before OK is posted.
                if (c.inTheQuestion)
                    workerStarts();
                PostMessageW(account, WM_COMMAND, IDOK, 0);
            },
        });
        // Removed right after the run, so later cases and tests log without starting a worker.
        shell::SetLogEchoHandler(nullptr);
        EXPECT_EQ(result, IDCANCEL);
        EXPECT_EQ(Boxes(), std::vector<std::u16string>{u"Warning: This task is running now; change its settings when it has finished."});
        EXPECT_EQ(Fields(*task), before);
        // Reset for each case, because TearDown runs only once after the loop.
        WorkerThreadHandle = nullptr;
        ActiveTaskSlot.index = -1;
    }
}

TEST_F(TaskProperties, CancelEscapeAndClosingChangeNothingAndEnterDoesNothing)
{
    struct Case {
        const char* what;
        std::function<void(CTaskPropertiesDlg&)> leave;
    };
    // Every case leaves the dialog by a different way after the same changes. In each case the
    // task, the single existing job and the absence of boxes must stay as before.
    const Case cases[] = {
        {"Cancel", [](CTaskPropertiesDlg& d) { Click(d.m_hWnd, IDCANCEL); }},
        {"Escape in the name", [](CTaskPropertiesDlg& d) {
             ::SetFocus(GetDlgItem(d.m_sourcesPage.m_hWnd, IDC_TASK_NAME));
             TestDriver::PressKey(VK_ESCAPE);
         }},
        {"Escape on the schedule tab", [](CTaskPropertiesDlg& d) {
             // The same from the schedule tab, a page other than the first.
             ClickTab(d, 3);
             ::SetFocus(GetDlgItem(d.m_schedulePage.m_hWnd, IDC_SCHED_MAIL));
             TestDriver::PressKey(VK_ESCAPE);
         }},
        {"closed", [](CTaskPropertiesDlg& d) { d.SendMessage(WM_CLOSE, 0, 0); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        theTasksList.Clear();
        BackupTask* task = AddDocs();
        ASSERT_TRUE(task->ScheduleTaskJob());
        std::u16string before = Fields(*task);
        bool openAfterEnter = false;
        INT_PTR result = Run(task, {
            OnDialog([&](CTaskPropertiesDlg& d) {
                Type(d.m_sourcesPage, IDC_TASK_NAME, u"Papers");
                Press(d.m_schedulePage, IDC_SCHED_MANUAL);
                Press(d.m_sourcesPage, IDC_DESKTOP_ICON);
                ::SetFocus(GetDlgItem(d.m_destinationPage.m_hWnd, IDC_DEST_USER));
                // Enter must neither save nor close. The next step records that the dialog is
                // still there.
                TestDriver::PressKey(VK_RETURN);
            }),
            OnDialog([&](CTaskPropertiesDlg& d) {
                openAfterEnter = true;
                c.leave(d);
            }),
        });
        EXPECT_TRUE(openAfterEnter);
        EXPECT_EQ(result, IDCANCEL);
        EXPECT_EQ(Fields(*task), before);
        // The job registered before the run remains, even though Manual was pressed.
        EXPECT_EQ(platform::ListJobs(), std::vector<std::u16string>{JobOf(u"Docs")});
        EXPECT_TRUE(TestDriver::MessageBoxes().empty());
        // Deleted so the next case's ScheduleTaskJob starts from an empty job list.
        platform::DeleteJob(JobOf(u"Docs"));
    }
}

// An emptied day field: Save checks it only for a schedule; Cancel never does.
TEST_F(TaskProperties, AnEmptiedDayIsCheckedOnlyBySaveWithASchedule)
{
    struct Case {
        const char* what;
        int modeButton;
        int button; // IDC_TASK_SAVE or IDCANCEL
        INT_PTR result;
        std::vector<std::u16string> boxes;
    };
    // An empty day field passes a manual save. Cancel never checks it. A monthly save reports it
    // with the integer message instead of a warning about the day.
    const Case cases[] = {
        {"manual, Save", IDC_SCHED_MANUAL, IDC_TASK_SAVE, IDOK, {}},
        {"weekly, Cancel", IDC_SCHED_WEEKLY, IDCANCEL, IDCANCEL, {}},
        {"monthly, Cancel", IDC_SCHED_MONTHLY, IDCANCEL, IDCANCEL, {}},
        {"monthly, Save", IDC_SCHED_MONTHLY, IDC_TASK_SAVE, IDCANCEL, {u"Please enter an integer."}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        theTasksList.Clear();
        BackupTask* task = AddDocs();
        INT_PTR result = Run(task, {OnDialog([&](CTaskPropertiesDlg& d) {
            Press(d.m_schedulePage, c.modeButton);
            Type(d.m_schedulePage, IDC_SCHED_DAY, u"");
            if (c.button == IDCANCEL)
                PostMessageW(d.m_hWnd, WM_COMMAND, IDCANCEL, 0);
            else
                Press(d, c.button);
        })});
        EXPECT_EQ(result, c.result);
        std::vector<std::u16string> boxes;
        for (const auto& box : TestDriver::MessageBoxes())
            boxes.push_back(box.text);
        EXPECT_EQ(boxes, c.boxes);
    }
}

TEST_F(TaskProperties, ResizingStretchesTheTabsAndMovesThePagesAndTheSizeIsKept)
{
    BackupTask* task = AddDocs();
    CRect before, after, saveBefore, saveAfter, page, window;
    CRect area;
    Run(task, {OnDialog([&](CTaskPropertiesDlg& d) {
        d.m_tabs.GetWindowRect(&before);
        GetWindowRect(GetDlgItem(d.m_hWnd, IDC_TASK_SAVE), &saveBefore);
        d.GetWindowRect(&window);
        // Only the size changes: 120 wider and 60 taller, with position and z-order kept.
        d.SetWindowPos(nullptr, 0, 0, window.Width() + 120, window.Height() + 60, SWP_NOMOVE | SWP_NOZORDER);
        TestDriver::PumpUntilIdle();
        d.GetWindowRect(&window);
        d.m_tabs.GetWindowRect(&after);
        GetWindowRect(GetDlgItem(d.m_hWnd, IDC_TASK_SAVE), &saveAfter);
        // The schedule page is hidden, since tab 0 is in front, yet it must still be moved onto
        // the new page area.
        d.m_schedulePage.GetWindowRect(&page);
        d.m_tabs.ScreenToClient(&page);
        area = d.PageArea();
        SaveSnapshot(d.m_hWnd, "task-properties-enlarged");
        // Closed with Cancel; the size is stored even though nothing is saved.
        Click(d.m_hWnd, IDCANCEL);
    })});
    EXPECT_EQ(after.Width(), before.Width() + 120);
    EXPECT_EQ(after.Height(), before.Height() + 60);
    // The Save button moves by the same 120 and 60, so it stays at the same distance from the
    // right and bottom edges.
    EXPECT_EQ(saveAfter.left, saveBefore.left + 120);
    EXPECT_EQ(saveAfter.top, saveBefore.top + 60);
    EXPECT_EQ(page, area);
    // -1 is the default when nothing is stored, so a missing width fails the comparison.
    EXPECT_EQ(static_cast<int>(platform::GetProfileIntW(u"Windows\\TaskPropertiesDlg", u"Width", -1)), window.Width());
}

TEST_F(TaskProperties, TheSyncPagesShowTheTasksFoldersAndOptions)
{
    BackupTask* task = AddMirror();
    std::vector<std::u16string> texts;
    std::vector<bool> checks;
    Run(task, {OnDialog([&](CTaskPropertiesDlg& d) {
        CWnd& naming = d.m_syncTaskPage;
        CWnd& folders = d.m_syncFoldersPage;
        // Reading a check box's text gives its caption, which is why IDC_SYNC_CLEAR_DEST appears
        // among the texts.
        texts = {TextOf(naming, IDC_SYNC_TASK_NAME), TextOf(naming, IDC_SYNC_CLEAR_DEST), TextOf(folders, IDC_SYNC_FIRST_FOLDER),
            TextOf(folders, IDC_SYNC_FIRST_USER), TextOf(folders, IDC_SYNC_FIRST_PASSWORD), TextOf(folders, IDC_SYNC_SECOND_FOLDER),
            TextOf(folders, IDC_SYNC_SECOND_USER), TextOf(folders, IDC_SYNC_SECOND_PASSWORD)};
        checks = {Checked(naming, IDC_SYNC_FIRST_TO_SECOND), Checked(naming, IDC_SYNC_SECOND_TO_FIRST),
            Checked(naming, IDC_SYNC_MIRROR_BOTH), Checked(naming, IDC_SYNC_CLEAR_DEST), Checked(naming, IDC_SYNC_DESKTOP_ICON)};
    })});
    EXPECT_EQ(texts, (std::vector<std::u16string>{u"Mirror", u"Empty first folder before processing", u"C:\\Work\\", u"ann",
                         u"ann-pw", u"E:\\Copy\\", u"bob", u"bob-pw"}));
    // SyncSecondToFirst selects only the second radio button. The clear box follows syncClearDest,
    // and the icon box follows the non-empty shortcut.
    EXPECT_EQ(checks, (std::vector<bool>{false, true, false, true, true}));

    // Without a source item the first folder starts empty.
    task->items.clear();
    std::u16string first = u"unset";
    Run(task, {OnDialog([&](CTaskPropertiesDlg& d) { first = TextOf(d.m_syncFoldersPage, IDC_SYNC_FIRST_FOLDER); })});
    EXPECT_EQ(first, u"");
}

TEST_F(TaskProperties, SyncSaveRefusesABadNameAndMissingOrOverlappingFolders)
{
    struct Case {
        const char* what;
        const char16_t* name;
        const char16_t* first;
        const char16_t* second;
        std::u16string message;
        int tab;
        int focus;
    };
    const std::u16string overlap = u"The first and second folders must be different and must not contain each other";
    // "C:\" plus 257 letters is 260 characters.
    const std::u16string tooLong = u"C:\\" + std::u16string(257, u'w');
    const Case cases[] = {
        {"empty name", u" ", u"C:\\Work", u"E:\\Copy", u"Task name cannot be empty", 0, IDC_SYNC_TASK_NAME},
        {"another task's name", u"DOCS", u"C:\\Work", u"E:\\Copy", u"A task with this name already exists", 0, IDC_SYNC_TASK_NAME},
        {"no first folder", u"Mirror", u"", u"E:\\Copy", u"Source and destination folders cannot be empty", 1, IDC_SYNC_FIRST_FOLDER},
        {"no second folder", u"Mirror", u"C:\\Work", u"", u"Source and destination folders cannot be empty", 1, IDC_SYNC_SECOND_FOLDER},
        {"no folders", u"Mirror", u"", u"", u"Source and destination folders cannot be empty", 1, IDC_SYNC_FIRST_FOLDER},
        {"the same folder", u"Mirror", u"C:\\Work", u"c:\\WORK\\", overlap, 1, IDC_SYNC_SECOND_FOLDER},
        {"second inside first", u"Mirror", u"C:\\Work\\", u"C:\\Work\\Copy", overlap, 1, IDC_SYNC_SECOND_FOLDER},
        {"first inside second", u"Mirror", u"E:\\Copy\\Work", u"E:\\Copy", overlap, 1, IDC_SYNC_SECOND_FOLDER},
        {"first folder too long", u"Mirror", tooLong.c_str(), u"E:\\Copy", u"The selected path is too long", 1,
         IDC_SYNC_FIRST_FOLDER},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        theTasksList.Clear();
        // Docs is in the list so that "DOCS" collides with another task, case-insensitively.
        AddDocs();
        BackupTask* task = AddMirror();
        std::u16string before = Fields(*task);
        int tab = -1, shown = -1, focus = 0;
        INT_PTR result = Run(task, {OnDialog([&](CTaskPropertiesDlg& d) {
            // The test starts on the other of the two tabs, so the expected tab afterwards proves
            // Save switched to it.
            ClickTab(d, c.tab == 0 ? 1 : 0);
            Type(d.m_syncTaskPage, IDC_SYNC_TASK_NAME, c.name);
            Type(d.m_syncFoldersPage, IDC_SYNC_FIRST_FOLDER, c.first);
            Type(d.m_syncFoldersPage, IDC_SYNC_SECOND_FOLDER, c.second);
            Press(d, IDC_TASK_SAVE);
            TestDriver::PumpUntilIdle();
            tab = d.m_tabs.GetCurSel();
            shown = ShownPage(d);
            focus = FocusedControl();
        })});
        EXPECT_EQ(result, IDCANCEL);
        EXPECT_EQ(Boxes(), std::vector<std::u16string>{u"Warning: " + c.message});
        EXPECT_EQ(TestDriver::MessageBoxes().at(0).type, static_cast<UINT>(MB_ICONINFORMATION));
        EXPECT_EQ(tab, c.tab);
        EXPECT_EQ(shown, c.tab);
        EXPECT_EQ(focus, c.focus);
        EXPECT_EQ(Fields(*task), before);
    }
}

TEST_F(TaskProperties, SyncSaveUpdatesSourceItemZeroOrAppendsOne)
{
    struct Case {
        const char* what;
        std::vector<SourceItem> items;
        size_t count;            // after the save
        std::u16string kept;     // item 0's folder name in the backup, which the save keeps
    };
    // The second item has nothing on the sync pages and must come through the save untouched.
    std::vector<SourceItem> two = {SourceItem(u"C:\\Old\\", SourceFolder, u"Old"), SourceItem(u"C:\\Other\\", SourceFolder, u"")};
    const Case cases[] = {
        {"no item", {}, 1, u""},
        {"two items", two, 2, u"Old"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        theTasksList.Clear();
        BackupTask* task = AddMirror();
        task->items = c.items;
        task->DeskShortcut.Empty();
        ASSERT_EQ(Run(task, {OnDialog([&](CTaskPropertiesDlg& d) {
            // Spaces around the name are trimmed on save.
            Type(d.m_syncTaskPage, IDC_SYNC_TASK_NAME, u" Mirror two ");
            // Mirroring both ways is stored as SyncCompare.
            Press(d.m_syncTaskPage, IDC_SYNC_MIRROR_BOTH);
            Type(d.m_syncFoldersPage, IDC_SYNC_FIRST_FOLDER, u"D:\\Photos\\");
            Type(d.m_syncFoldersPage, IDC_SYNC_FIRST_USER, u"carl");
            Type(d.m_syncFoldersPage, IDC_SYNC_FIRST_PASSWORD, u"carl-pw");
            Type(d.m_syncFoldersPage, IDC_SYNC_SECOND_FOLDER, u"\\\\server\\photos\\");
            Type(d.m_syncFoldersPage, IDC_SYNC_SECOND_USER, u"dora");
            Type(d.m_syncFoldersPage, IDC_SYNC_SECOND_PASSWORD, u"dora-pw");
            Press(d, IDC_TASK_SAVE);
        })}), IDOK);
        EXPECT_EQ(task->taskName.Text(), u"Mirror two");
        EXPECT_EQ(task->syncType, SyncCompare);
        EXPECT_EQ(task->syncClearDest, 1) << "the hidden box keeps its value";
        ASSERT_EQ(task->items.size(), c.count);
        // Item 0 takes the first folder and its account, whether it was created or updated.
        EXPECT_EQ(std::u16string(task->items[0].path), u"D:\\Photos\\");
        EXPECT_EQ(task->items[0].kind, SourceFolder);
        EXPECT_EQ(task->items[0].DstFolderName.Text(), c.kept);
        EXPECT_EQ(task->items[0].SrcFolderUDat.Text(), u"carl");
        EXPECT_EQ(task->items[0].SrcFolderUProf.Text(), u"carl-pw");
        if (c.count > 1) {
            EXPECT_EQ(std::u16string(task->items[1].path), u"C:\\Other\\");
        }
        // The second folder and its account go into destination.
        EXPECT_EQ(task->destination.destPath.Text(), u"\\\\server\\photos\\");
        EXPECT_EQ(task->destination.destArea.Text(), u"dora");
        EXPECT_EQ(task->destination.destBurn.Text(), u"dora-pw");
        // The icon box was unchecked, so no shortcut is recorded.
        EXPECT_TRUE(task->DeskShortcut.IsEmpty());
    }
}

TEST_F(TaskProperties, EscapeOnASyncPageClosesWithoutSaving)
{
    BackupTask* task = AddMirror();
    std::u16string before = Fields(*task);
    EXPECT_EQ(Run(task, {OnDialog([&](CTaskPropertiesDlg& d) {
        ClickTab(d, 1);
        // A changed second folder is typed, which Escape must discard.
        Type(d.m_syncFoldersPage, IDC_SYNC_SECOND_FOLDER, u"F:\\Else");
        ::SetFocus(GetDlgItem(d.m_syncFoldersPage.m_hWnd, IDC_SYNC_SECOND_FOLDER));
        TestDriver::PressKey(VK_RETURN);
        // Enter in a folder field must not close the dialog.
        EXPECT_TRUE(IsWindowVisible(d.m_hWnd)) << "Enter does nothing";
        TestDriver::PressKey(VK_ESCAPE);
    })}), IDCANCEL);
    EXPECT_EQ(Fields(*task), before);
}

TEST_F(TaskProperties, SnapshotsOfEachTab)
{
    BackupTask* task = AddDocs();
    const char* names[] = {"source", "destination", "method", "schedule"};
    Run(task, {OnDialog([&](CTaskPropertiesDlg& d) {
        for (int tab = 0; tab < 4; ++tab) {
            ClickTab(d, tab);
            SaveSnapshot(d.m_hWnd, std::string("task-properties-backup-") + names[tab]);
        }
    })});
    // Docs stays in the list while the mirror is edited; only the edited task matters to the
    // snapshots.
    BackupTask* mirror = AddMirror();
    const char* syncNames[] = {"direction", "folders"};
    Run(mirror, {OnDialog([&](CTaskPropertiesDlg& d) {
        for (int tab = 0; tab < 2; ++tab) {
            ClickTab(d, tab);
            SaveSnapshot(d.m_hWnd, std::string("task-properties-sync-") + syncNames[tab]);
        }
    })});
}

TEST_F(TaskProperties, TheProgramRegistersTheDialogAsTheTaskEditor)
{
    BackupTask* task = AddDocs();
    // Installs this dialog as the editor behind theTasksList.EditTaskSettings.
    RegisterSettingsDialogs();
    bool opened = false;
    // Run is not used here, so the step is queued directly. It receives the window that
    // EditTaskSettings opened.
    QueueSteps({[&](HWND modal) {
        opened = TestDriver::Text(modal) == u"Task settings";
        PostMessageW(modal, WM_COMMAND, IDCANCEL, 0);
    }});
    // Cancel makes EditTaskSettings report false, and task 0 keeps its name.
    EXPECT_FALSE(theTasksList.EditTaskSettings(0));
    EXPECT_TRUE(opened);
    EXPECT_EQ(task->taskName.Text(), u"Docs");
    // Clears the registered editor so later tests do not open this dialog through the list.
    SetTaskSettingsEditor(nullptr);
}

} // namespace
} // namespace dialogstest
