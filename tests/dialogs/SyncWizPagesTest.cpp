// The two pages of the synchronisation wizard, alone and as the task settings tabs: the direction
// radios and the clear-before box, the name rules on Next, the folder checks on Finish, the
// folder pickers, Previous, and Cancel and Enter on a tab.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "SyncIds.h"
#include "dialogs/SyncWizDlg0.h"
#include "dialogs/SyncWizDlg1.h"
#include "engine/BackupTasksList.h"
#include "platform/display/TestDriver.h"
#include "platform/user/Dialogs.h"
#include "platform/user/Input.h"
#include "platform/user/User.h"
#include "tests/dialogs/DialogsTestSupport.h"

namespace dialogstest {
namespace {

using platform::ui::TestDriver;

std::string Narrow(const std::u16string& text) { return std::string(text.begin(), text.end()); }

class SyncPagesTest : public DialogTest {
protected:
    void SetUp() override
    {
        DialogTest::SetUp();
        theTasksList.Clear();
    }
    void TearDown() override
    {
        theTasksList.Clear();
        DialogTest::TearDown();
    }
    // Runs the page with one step, then cancels it if it is still open; the boxes shown are
    // this run's only.
    static INT_PTR Run(CDialog& page, std::function<void(HWND)> step)
    {
        TestDriver::Reset();
        TestDriver::SetMessageBoxHandler([](const platform::ui::MessageBoxRecord&) { return IDOK; });
        QueueSteps({std::move(step), [](HWND d) { PostMessageW(d, WM_COMMAND, IDCANCEL, 0); }});
        return page.DoModal();
    }
    // A refusal shows its one box, with the information icon, and leaves the focus on the edit
    // concerned; no message means the page ended going on.
    static void ExpectOutcome(INT_PTR result, const char16_t* message, int focus, int expectedFocus)
    {
        if (!message) {
            EXPECT_EQ(result, WizardNext);
            EXPECT_TRUE(Boxes().empty());
            return;
        }
        EXPECT_EQ(result, IDCANCEL);
        ASSERT_EQ(Boxes(), std::vector<std::u16string>{message});
        EXPECT_EQ(TestDriver::MessageBoxes().at(0).type, static_cast<UINT>(MB_ICONINFORMATION));
        EXPECT_EQ(focus, expectedFocus);
    }
    // Presses a button and lets its handling run.
    static void Press(HWND dialog, int id)
    {
        Click(dialog, id);
        TestDriver::PumpUntilIdle();
    }
};

// Each radio sets the direction and labels the clear-before box by the folder it empties; both
// ways hides it, and a check given before still goes into the task.
TEST_F(SyncPagesTest, TheClearBeforeBoxFollowsTheDirectionAndKeepsItsValueWhenHidden)
{
    struct Case {
        int radio;
        const char16_t* label; // null: hidden
        int syncType;
        const char* snapshot;
    };
    const Case cases[] = {
        {IDC_SYNC_FIRST_TO_SECOND, u"Empty second folder before processing", 1, "sync-page1-first-to-second"},
        {IDC_SYNC_SECOND_TO_FIRST, u"Empty first folder before processing", 2, "sync-page1-second-to-first"},
        {IDC_SYNC_MIRROR_BOTH, nullptr, 3, "sync-page1-both"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.syncType);
        CSyncWizDlg0 page;
        // Start from another direction with the box shown, so the click is what changes the label.
        page.m_syncType = c.syncType == 1 ? 2 : 1;
        bool shown = false;
        std::u16string label;
        INT_PTR result = Run(page, [&](HWND d) {
            SetText(d, IDC_SYNC_TASK_NAME, u"Mirror");
            Press(d, IDC_SYNC_CLEAR_DEST);
            Press(d, c.radio);
            TestDriver::PumpUntilIdle();
            HWND box = TestDriver::ChildById(d, IDC_SYNC_CLEAR_DEST);
            shown = TestDriver::Visible(box);
            label = TestDriver::Text(box);
            EXPECT_EQ(IsDlgButtonChecked(d, c.radio), BST_CHECKED);
            SaveSnapshot(d, c.snapshot);
            Press(d, IDC_SYNC_NEXT);
        });
        EXPECT_EQ(result, WizardNext);
        EXPECT_EQ(shown, c.label != nullptr);
        if (c.label) {
            EXPECT_EQ(label, c.label);
        }
        SyncTaskValues values = page.SyncTask();
        EXPECT_EQ(values.direction, c.syncType);
        EXPECT_EQ(values.clearDest, 1);
        EXPECT_EQ(values.name, CString(u"Mirror"));
        EXPECT_TRUE(Boxes().empty());
    }
}

// A page opened again (after Previous) shows the direction and the box as they were left.
TEST_F(SyncPagesTest, ThePageShowsTheValuesItWasGiven)
{
    CSyncWizDlg0 page;
    page.m_taskName = u"Docs";
    page.m_syncType = 2;
    page.m_clearDest = 1;
    page.m_desktopIcon = 1;
    Run(page, [&](HWND d) {
        EXPECT_EQ(Text(d, IDC_SYNC_TASK_NAME), u"Docs");
        EXPECT_EQ(IsDlgButtonChecked(d, IDC_SYNC_SECOND_TO_FIRST), BST_CHECKED);
        EXPECT_EQ(IsDlgButtonChecked(d, IDC_SYNC_FIRST_TO_SECOND), BST_UNCHECKED);
        EXPECT_EQ(IsDlgButtonChecked(d, IDC_SYNC_CLEAR_DEST), BST_CHECKED);
        EXPECT_EQ(IsDlgButtonChecked(d, IDC_SYNC_DESKTOP_ICON), BST_CHECKED);
        EXPECT_EQ(Text(d, IDC_SYNC_CLEAR_DEST), u"Empty first folder before processing");
        EXPECT_EQ(TestDriver::Text(d), u"New synchronize task, step 1/2");
    });
}

// Next applies the task name rules: an empty, unfit or taken name keeps the page open with the
// name edit focused; a good one is trimmed.
TEST_F(SyncPagesTest, NextAppliesTheTaskNameRules)
{
    theTasksList.AddTask(u"Nightly", 1);
    struct Case {
        const char16_t* typed;
        const char16_t* message; // null: the page ends
        const char16_t* kept;
    };
    const Case cases[] = {
        {u"", u"Warning: Task name cannot be empty", u""},
        {u"   ", u"Warning: Task name cannot be empty", u""},
        {u"a/b", u"Warning: Task name cannot contain any of these characters: \\ / : * ? \" < > |", u"a/b"},
        {u"nightly", u"Warning: A task with this name already exists", u"nightly"},
        {u"  Photos ", nullptr, u"Photos"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(Narrow(c.typed));
        CSyncWizDlg0 page;
        int focus = 0;
        INT_PTR result = Run(page, [&](HWND d) {
            SetText(d, IDC_SYNC_TASK_NAME, c.typed);
            Press(d, IDC_SYNC_NEXT);
            TestDriver::PumpUntilIdle();
            focus = FocusedId();
        });
        ExpectOutcome(result, c.message, focus, IDC_SYNC_TASK_NAME);
        EXPECT_EQ(page.SyncTask().name, CString(c.kept));
    }
}

// Enter in an edit of either standalone page neither goes on nor finishes.
TEST_F(SyncPagesTest, EnterDoesNothingOnEitherPage)
{
    CSyncWizDlg0 naming;
    CSyncWizDlg1 folders;
    struct Case {
        CDialog* page;
        int edit;
    };
    for (const Case& c : {Case{&naming, IDC_SYNC_TASK_NAME}, Case{&folders, IDC_SYNC_SECOND_FOLDER}}) {
        SCOPED_TRACE(c.edit);
        bool open = false;
        INT_PTR result = Run(*c.page, [&](HWND d) {
            SetText(d, IDC_SYNC_TASK_NAME, u"Mirror");
            SetText(d, IDC_SYNC_SECOND_FOLDER, u"E:\\Copy");
            SetFocus(TestDriver::ChildById(d, c.edit));
            TestDriver::PressKey(VK_RETURN);
            TestDriver::PumpUntilIdle();
            open = IsWindowVisible(d) != FALSE;
        });
        EXPECT_TRUE(open);
        EXPECT_EQ(result, IDCANCEL);
        EXPECT_TRUE(Boxes().empty());
    }
}

// ---- Page 2 ----

TEST_F(SyncPagesTest, FoldersOverlapWhenEqualOrNested)
{
    struct Case {
        const char16_t* first;
        const char16_t* second;
        bool overlap;
    };
    const Case cases[] = {
        {u"D:\\Work", u"D:\\Work", true},
        {u"D:\\Work", u"d:\\WORK\\", true},
        {u"D:\\Work\\", u"D:\\Work\\Old", true},
        {u"D:\\Work\\Old\\Jan", u"d:\\work", true},
        {u"D:\\", u"D:\\Work", true},
        {u"\\\\nas\\share", u"\\\\NAS\\share\\work", true},
        {u" D:/Work ", u"D:\\Work\\x", true},
        {u"D:\\Work", u"D:\\Workshop", false},
        {u"D:\\Workshop", u"D:\\Work", false},
        {u"D:\\Work", u"E:\\Work", false},
        {u"D:\\A\\Work", u"D:\\B\\Work", false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(SyncFoldersOverlap(c.first, c.second), c.overlap) << Narrow(c.first) << " | " << Narrow(c.second);
}

// Finish: each missing folder has its message and focus; folders that hold each other are refused.
TEST_F(SyncPagesTest, FinishChecksBothFolders)
{
    struct Case {
        const char16_t* first;
        const char16_t* second;
        const char16_t* message; // null: finished
        int focus;
    };
    // The first folder is stored in a 260-unit path field: 259 units fit, 260 would be cut.
    const std::u16string longest = u"D:\\" + std::u16string(256, u'w');
    const std::u16string longFolder = longest + u"x";
    const Case cases[] = {
        {u"", u"", u"Warning: You must set the first and second folders location", IDC_SYNC_FIRST_FOLDER},
        {u"", u"E:\\Copy", u"Warning: You must set the first folder location", IDC_SYNC_FIRST_FOLDER},
        {u"D:\\Work", u"", u"Warning: You must set the second folder location", IDC_SYNC_SECOND_FOLDER},
        {u"D:\\Work", u"d:\\work\\",
         u"Warning: The first and second folders must be different and must not contain each other",
         IDC_SYNC_SECOND_FOLDER},
        {u"D:\\Work", u"D:\\Work\\Copy",
         u"Warning: The first and second folders must be different and must not contain each other",
         IDC_SYNC_SECOND_FOLDER},
        {u"D:\\Work", u"E:\\Copy", nullptr, 0},
        {longFolder.c_str(), u"E:\\Copy", u"Warning: The selected path is too long", IDC_SYNC_FIRST_FOLDER},
        {longest.c_str(), u"E:\\Copy", nullptr, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(Narrow(c.first) + " | " + Narrow(c.second));
        CSyncWizDlg1 page;
        int focus = 0;
        INT_PTR result = Run(page, [&](HWND d) {
            SetText(d, IDC_SYNC_FIRST_FOLDER, c.first);
            SetText(d, IDC_SYNC_SECOND_FOLDER, c.second);
            // The accounts are never checked.
            SetText(d, IDC_SYNC_FIRST_USER, u"");
            Press(d, IDC_SYNC_NEXT);
            TestDriver::PumpUntilIdle();
            focus = FocusedId();
        });
        ExpectOutcome(result, c.message, focus, c.focus);
    }
}

// Previous ends with 7 and keeps what was typed; the accounts go with their folders.
TEST_F(SyncPagesTest, PreviousKeepsEveryValue)
{
    CSyncWizDlg1 page;
    INT_PTR result = Run(page, [&](HWND d) {
        EXPECT_EQ(TestDriver::Text(d), u"New synchronize task, step 2/2");
        SetText(d, IDC_SYNC_FIRST_FOLDER, u"D:\\Work");
        SetText(d, IDC_SYNC_FIRST_USER, u"bob");
        SetText(d, IDC_SYNC_FIRST_PASSWORD, u"pw1");
        SetText(d, IDC_SYNC_SECOND_FOLDER, u"\\\\nas\\work");
        SetText(d, IDC_SYNC_SECOND_USER, u"carol");
        SetText(d, IDC_SYNC_SECOND_PASSWORD, u"pw2");
        SaveSnapshot(d, "sync-page2");
        Press(d, IDC_SYNC_PREVIOUS);
    });
    EXPECT_EQ(result, WizardBackSync);
    SyncFolderValues v = page.Folders();
    EXPECT_EQ(v.firstFolder, CString(u"D:\\Work"));
    EXPECT_EQ(v.firstUser, CString(u"bob"));
    EXPECT_EQ(v.firstPassword, CString(u"pw1"));
    EXPECT_EQ(v.secondFolder, CString(u"\\\\nas\\work"));
    EXPECT_EQ(v.secondUser, CString(u"carol"));
    EXPECT_EQ(v.secondPassword, CString(u"pw2"));

    // Opened again, the page shows them.
    std::u16string shown[2];
    Run(page, [&](HWND d) {
        shown[0] = Text(d, IDC_SYNC_FIRST_FOLDER);
        shown[1] = Text(d, IDC_SYNC_SECOND_PASSWORD);
    });
    EXPECT_EQ(shown[0], u"D:\\Work");
    EXPECT_EQ(shown[1], u"pw2");
}

// Each "..." asks the picker with its own title; a pick replaces that folder only, a cancel
// changes nothing, and an item that is no folder is said so.
TEST_F(SyncPagesTest, EachBrowseButtonPicksItsFolder)
{
    struct Case {
        int button;
        int result, cancelled;
        const char16_t* chosen;
        const char16_t* title;
        const char16_t* first;
        const char16_t* second;
        const char16_t* message;
    };
    const Case cases[] = {
        {IDC_SYNC_FIRST_BROWSE, 1, 0, u"F:\\Chosen", u"Select first folder", u"F:\\Chosen", u"E:\\Old", nullptr},
        {IDC_SYNC_SECOND_BROWSE, 1, 0, u"F:\\Chosen", u"Select second folder", u"D:\\Old", u"F:\\Chosen", nullptr},
        {IDC_SYNC_SECOND_BROWSE, 0, 1, u"", u"Select second folder", u"D:\\Old", u"E:\\Old", nullptr},
        {IDC_SYNC_FIRST_BROWSE, 0, 0, u"", u"Select first folder", u"D:\\Old", u"E:\\Old",
         u"Warning: Cannot select this item, you can select only local or network folders"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(Narrow(c.title) + " " + Narrow(c.chosen));
        CSyncWizDlg1 page;
        page.m_firstFolder = u"D:\\Old";
        page.m_secondFolder = u"E:\\Old";
        std::u16string title;
        page.m_browseFolder = [&](WCHAR* out, const WCHAR* t, HWND, int* cancelled) {
            title = t;
            std::char_traits<char16_t>::copy(out, c.chosen, std::char_traits<char16_t>::length(c.chosen) + 1);
            *cancelled = c.cancelled;
            return c.result;
        };
        std::u16string shown[2];
        Run(page, [&](HWND d) {
            SetText(d, IDC_SYNC_FIRST_USER, u"typed before");
            Press(d, c.button);
            shown[0] = Text(d, IDC_SYNC_FIRST_FOLDER);
            shown[1] = Text(d, IDC_SYNC_SECOND_FOLDER);
            EXPECT_EQ(Text(d, IDC_SYNC_FIRST_USER), u"typed before");
        });
        EXPECT_EQ(title, c.title);
        EXPECT_EQ(shown[0], c.first);
        EXPECT_EQ(shown[1], c.second);
        EXPECT_EQ(Boxes(), c.message ? std::vector<std::u16string>{c.message} : std::vector<std::u16string>{});
    }
}

// Enlarged, the folder edits and their groups widen, the "..." buttons and the navigation buttons
// follow the right (and bottom) edge, and the account fields stay where they were.
TEST_F(SyncPagesTest, ThePagesFollowTheirEdgesWhenEnlarged)
{
    auto rectOf = [](HWND d, int id) {
        RECT r = TestDriver::ScreenRect(TestDriver::ChildById(d, id));
        return r;
    };
    struct Move {
        int id;
        int dLeft, dTop, dWidth;
    };
    const std::vector<Move> page2 = {
        {IDC_SYNC_FIRST_GROUP, 0, 0, 200},   {IDC_SYNC_SECOND_GROUP, 0, 0, 200},
        {IDC_SYNC_FIRST_FOLDER, 0, 0, 200},  {IDC_SYNC_SECOND_FOLDER, 0, 0, 200},
        {IDC_SYNC_FIRST_BROWSE, 200, 0, 0},  {IDC_SYNC_SECOND_BROWSE, 200, 0, 0},
        {IDC_SYNC_FIRST_USER, 0, 0, 0},      {IDC_SYNC_SECOND_PASSWORD, 0, 0, 0},
        {IDC_SYNC_PREVIOUS, 200, 100, 0},    {IDC_SYNC_NEXT, 200, 100, 0},
        {IDCANCEL, 200, 100, 0},
    };
    const std::vector<Move> page1 = {
        {IDC_SYNC_TASK_NAME, 0, 0, 200},
        {IDC_SYNC_NEXT, 200, 100, 0},
        {IDCANCEL, 200, 100, 0},
        {IDC_SYNC_CLEAR_DEST, 0, 0, 0},
    };
    CSyncWizDlg0 naming;
    CSyncWizDlg1 folders;
    struct Case {
        CResizableDialog* page;
        const std::vector<Move>* moves;
        const char* snapshot;
    };
    for (const Case& c : {Case{&naming, &page1, "sync-page1-enlarged"}, Case{&folders, &page2, "sync-page2-enlarged"}}) {
        SCOPED_TRACE(c.snapshot);
        Run(*c.page, [&](HWND d) {
            // From the template's size (the pages share one stored size, which the first one changed).
            CSize size = c.page->m_minSize;
            SetWindowPos(d, nullptr, 0, 0, size.cx, size.cy, SWP_NOMOVE | SWP_NOZORDER);
            TestDriver::PumpUntilIdle();
            std::vector<RECT> before;
            for (const Move& m : *c.moves)
                before.push_back(rectOf(d, m.id));
            SetWindowPos(d, nullptr, 0, 0, size.cx + 200, size.cy + 100, SWP_NOMOVE | SWP_NOZORDER);
            TestDriver::PumpUntilIdle();
            for (size_t i = 0; i < c.moves->size(); ++i) {
                const Move& m = (*c.moves)[i];
                RECT after = rectOf(d, m.id);
                EXPECT_EQ(after.left - before[i].left, m.dLeft) << m.id;
                EXPECT_EQ(after.top - before[i].top, m.dTop) << m.id;
                EXPECT_EQ((after.right - after.left) - (before[i].right - before[i].left), m.dWidth) << m.id;
            }
            SaveSnapshot(d, c.snapshot);
        });
    }
}

// ---- As tabs of the task settings dialog ----

// A top-level window standing in for the task settings dialog, with a page area; it counts the
// Cancel commands that reach it.
struct SettingsHost : CWnd {
    int cancels = 0;
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override
    {
        if (message == WM_COMMAND && LOWORD(wParam) == IDCANCEL)
            ++cancels;
        return CWnd::WindowProc(message, wParam, lParam);
    }
};

// On the child templates: no caption, no navigation buttons; Cancel asks the host to close and
// Enter does nothing; the page's values are read back when it goes.
TEST_F(SyncPagesTest, OnTabTemplatesEscReachesTheHostAndEnterDoesNothing)
{
    SettingsHost host;
    CWnd area;
    ASSERT_TRUE(host.CreateEx(0, nullptr, u"Task settings", WS_POPUP | WS_VISIBLE, 0, 0, 800, 320, nullptr, nullptr));
    ASSERT_TRUE(area.CreateEx(0, nullptr, u"", WS_CHILD | WS_VISIBLE, 10, 10, 780, 300, host.m_hWnd, nullptr));

    CSyncWizDlg0 direction;
    direction.m_taskName = u"Mirror";
    direction.m_syncType = 3;
    direction.m_clearDest = 1;
    CSyncWizDlg1 folders;
    folders.m_firstFolder = u"D:\\Work";
    struct Tab {
        CDialog* page;
        UINT templateId;
        std::vector<int> absent;
        int edit;
        const char* snapshot;
    };
    const Tab tabs[] = {
        {&direction, IDD_SYNC_WIZ_0_TAB, {IDC_SYNC_NEXT, IDCANCEL}, IDC_SYNC_TASK_NAME, "sync-tab190-direction"},
        {&folders, IDD_SYNC_WIZ_1_TAB, {IDC_SYNC_NEXT, IDC_SYNC_PREVIOUS, IDCANCEL}, IDC_SYNC_SECOND_FOLDER,
         "sync-tab191-folders"},
    };
    for (const Tab& tab : tabs) {
        SCOPED_TRACE(tab.snapshot);
        ASSERT_TRUE(tab.page->Create(tab.templateId, &area));
        tab.page->ShowWindow(SW_SHOW);
        HWND page = tab.page->m_hWnd;
        EXPECT_TRUE(tab.page->GetStyle() & WS_CHILD);
        EXPECT_FALSE(tab.page->GetStyle() & (WS_POPUP | WS_CAPTION));
        for (int id : tab.absent)
            EXPECT_EQ(TestDriver::ChildById(page, id), nullptr) << id;
        SaveSnapshot(host.m_hWnd, tab.snapshot);

        // The dialog manager of the host turns Enter and Esc into these commands.
        int before = host.cancels;
        tab.page->SendMessage(WM_COMMAND, IDOK, 0);
        TestDriver::PumpUntilIdle();
        EXPECT_TRUE(IsWindow(page));
        EXPECT_EQ(host.cancels, before);
        SetText(page, tab.edit, u"typed on the tab");
        tab.page->SendMessage(WM_COMMAND, IDCANCEL, 0);
        TestDriver::PumpUntilIdle();
        EXPECT_EQ(host.cancels, before + 1);
        EXPECT_TRUE(IsWindow(page));
        tab.page->DestroyWindow();
    }
    EXPECT_EQ(direction.SyncTask().name, CString(u"typed on the tab"));
    EXPECT_EQ(direction.SyncTask().clearDest, 1) << "the hidden box keeps its value";
    EXPECT_EQ(folders.Folders().secondFolder, CString(u"typed on the tab"));
    EXPECT_EQ(folders.Folders().firstFolder, CString(u"D:\\Work"));
    area.DestroyWindow();
    host.DestroyWindow();
}

} // namespace
} // namespace dialogstest
