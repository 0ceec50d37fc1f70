/*
 * Checks the toolbar class against the native toolbar control it wraps. ToolBarTest::MakeToolBar
 * creates a bar from toolbar resource 128 and keeps the object in the fixture's `bars` list. Each
 * test then compares the bar's view of its buttons (GetButtonInfo, GetButtonStyle, m_sizeButton,
 * wrap flags) with the control's answers to TB_ messages. WatchingToolBar counts the button
 * messages that pass through the bar's own window procedure, and TaskFrame supplies command-UI
 * handlers, so tests can see which writes and idle updates reach the control. ProgramFrameTest
 * builds a frame with a labelled toolbar and a status bar for the border and saved-state tests.
 */
#include <gtest/gtest.h>

#include <vector>

#include "data/resource.h"
#include "platform/base/ResourceModule.h"
#include "platform/controls/Controls.h"
#include "platform/framework/CmdUI.h"
#include "platform/framework/DockBar.h"
#include "platform/framework/DockContext.h"
#include "platform/framework/MiniDockFrameWnd.h"
#include "platform/framework/StatusBar.h"
#include "platform/framework/ToolBar.h"
#include "platform/framework/WinApp.h"
#include "platform/gdi/DibSurface.h"
#include "platform/gdi/ImageList.h"
#include "platform/registry/Registry.h"
#include "platform/user/User.h"
#include "platform/user/WindowSurfaces.h"
#include "tests/docking/DockingTestSupport.h"

namespace {

using docktest::ClientRectIn;
using docktest::DockBarList;
using docktest::DockingTest;
using docktest::SaveSnapshot;
using platform::ui::TestDriver;

const UINT indicators[] = {ID_SEPARATOR, ID_INDICATOR_QUEUE, ID_INDICATOR_SPEED};

// A bar that watches the button messages reaching it, as a derived bar keeping its own notes of
// the buttons would.
class WatchingToolBar : public CToolBar {
public:
    // Counters of the messages seen so far; tests zero them before the step they measure.
    int inserts = 0;
    int deletes = 0;
    int addStrings = 0;
    // Only messages routed through this bar's procedure are counted. A write that is sent straight
    // to the control leaves the counters unchanged, which is what the replacement test relies on.
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override
    {
        // Both the ANSI and the wide insert message count toward the same total.
        if (message == TB_INSERTBUTTONW || message == TB_INSERTBUTTONA)
            ++inserts;
        else if (message == TB_DELETEBUTTON)
            ++deletes;
        else if (message == TB_ADDSTRINGW)
            ++addStrings;
        // The counted message is passed on unchanged, so counting never alters the bar's
        // behaviour.
        return CToolBar::WindowProc(message, wParam, lParam);
    }
};

// The frame's updates: "Run" disabled, "New task" checked, "Restore files" enabled; "Stop" has
// no handler.
class TaskFrame : public CFrameWnd {
public:
    // canRun is the answer OnUpdateRun gives. updates counts calls across all three handlers; one
    // idle pass over the bar is expected to add 3.
    bool canRun = false;
    int updates = 0;
    // The comma operator counts the call first and then sets the button's state.
    void OnUpdateRun(CCmdUI* ui) { ++updates, ui->Enable(canRun); }
    void OnUpdateNew(CCmdUI* ui) { ++updates, ui->SetCheck(1); }
    void OnUpdateRestore(CCmdUI* ui) { ++updates, ui->Enable(TRUE); }
    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(TaskFrame, CFrameWnd)
    ON_UPDATE_COMMAND_UI(ID_TASK_RUN, &TaskFrame::OnUpdateRun)
    ON_UPDATE_COMMAND_UI(ID_TASK_NEW, &TaskFrame::OnUpdateNew)
    ON_UPDATE_COMMAND_UI(ID_TASK_RESTORE, &TaskFrame::OnUpdateRestore)
END_MESSAGE_MAP()

RECT UpdateRect(HWND hwnd)
{
    // Zero-initialised so a window with nothing invalid compares as an empty rectangle. FALSE asks
    // GetUpdateRect not to erase.
    RECT rect{};
    ::GetUpdateRect(hwnd, &rect, FALSE);
    return rect;
}

// RECT has no equality operator, so rectangles are compared field by field.
bool SameRect(const RECT& a, const RECT& b)
{
    return a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom;
}

// Counts the buttons whose style carries TBBS_WRAPPED, meaning the row breaks after them. A
// single-row layout counts 0, and each extra row adds one.
int WrapCount(const CToolBar& bar)
{
    int wraps = 0;
    for (int i = 0; i < static_cast<int>(::SendMessageW(bar.m_hWnd, TB_BUTTONCOUNT, 0, 0)); ++i)
        wraps += (bar.GetButtonStyle(i) & TBBS_WRAPPED) ? 1 : 0;
    return wraps;
}

class ToolBarTest : public docktest::DockingAppTest {
protected:
    // A toolbar 128 loaded from the resources into `frame`, docked on top.
    template <class Bar = CToolBar>
    Bar* MakeToolBar(CFrameWnd* frame, DWORD style = WS_CHILD | WS_VISIBLE | CBRS_TOP)
    {
        // Id 128 serves as both the control id and the toolbar resource id. On any failure the
        // unique_ptr destroys the bar, and the caller gets nullptr.
        auto bar = std::make_unique<Bar>();
        if (!bar->Create(frame, style, 128) || !bar->LoadToolBar(128))
            return nullptr;
        bar->EnableDocking(CBRS_ALIGN_ANY);
        auto* result = bar.get();
        // Ownership moves to the fixture's `bars`, so the bar outlives the test body while the
        // caller keeps a plain pointer.
        bars.push_back(std::move(bar));
        return result;
    }
};

TEST_F(ToolBarTest, TheRecordAndBitmapOfOneIdMakeTheButtons)
{
    CFrameWnd* frame = MakeFrame();
    CToolBar* bar = MakeToolBar(frame);
    ASSERT_NE(bar, nullptr);
    struct Expected {
        UINT id;
        UINT style;
        int image;
    };
    // Images are numbered only across real buttons (0 to 3), so separator rows carry 0 and their
    // image is not checked.
    const Expected expected[] = {
        {ID_TASK_NEW, TBBS_BUTTON, 0},    {ID_SEPARATOR, TBBS_SEPARATOR, 0}, {ID_TASK_RUN, TBBS_BUTTON, 1},
        {ID_TASK_RESTORE, TBBS_BUTTON, 2}, {ID_SEPARATOR, TBBS_SEPARATOR, 0}, {ID_TASK_STOP, TBBS_BUTTON, 3},
    };
    ASSERT_EQ(::SendMessageW(bar->m_hWnd, TB_BUTTONCOUNT, 0, 0), 6);
    for (int i = 0; i < 6; ++i) {
        SCOPED_TRACE(i);
        UINT id = 0, style = 0;
        int image = -1;
        bar->GetButtonInfo(i, id, style, image);
        EXPECT_EQ(id, expected[i].id);
        // TBBS_WRAPPED depends on layout, not on the resource, so it is masked out before
        // comparing.
        EXPECT_EQ(style & ~TBBS_WRAPPED, expected[i].style) << "read back: enabled, so no disabled flag";
        if (expected[i].style == TBBS_BUTTON) {
            EXPECT_EQ(image, expected[i].image);
        }
    }
    EXPECT_EQ(bar->CommandToIndex(ID_TASK_RESTORE), 3);
    EXPECT_EQ(bar->CommandToIndex(4242), -1);
    // The 16 x 15 image size comes from the resource. The 23 x 21 button size adds 7 and 6 pixels
    // of margin to it.
    EXPECT_EQ(bar->m_sizeImage.cx, 16);
    EXPECT_EQ(bar->m_sizeImage.cy, 15);
    EXPECT_EQ(bar->m_sizeButton.cx, 23);
    EXPECT_EQ(bar->m_sizeButton.cy, 21);
    auto images = reinterpret_cast<HIMAGELIST>(::SendMessageW(bar->m_hWnd, TB_GETIMAGELIST, 0, 0));
    ASSERT_NE(images, nullptr);
    EXPECT_EQ(ImageList_GetImageCount(images), 4) << "one image per 16 pixels of the bitmap";

    // A separate bar, created without WS_VISIBLE, is used to show that an id with no toolbar
    // resource makes LoadToolBar return FALSE.
    CToolBar missing;
    ASSERT_TRUE(missing.Create(frame, WS_CHILD | CBRS_TOP, 130));
    EXPECT_FALSE(missing.LoadToolBar(999));
}

TEST_F(ToolBarTest, DamagedRecordsAreRefusedAndLeaveTheBarAsItWas)
{
    struct Case {
        const char* name;
        std::vector<BYTE> bytes;
    };
    // Each damaged record is named by its case; the byte contents are given only to produce that
    // kind of damage.
    const Case cases[] = {
        {"empty", {}},
        {"shorter than its header", {1, 0, 16, 0, 15}},
        {"another version", {2, 0, 16, 0, 15, 0, 1, 0, 0x2b, 0x80}},
        {"a zero image width", {1, 0, 0, 0, 15, 0, 1, 0, 0x2b, 0x80}},
        {"more ids counted than given", {1, 0, 16, 0, 15, 0, 9, 0, 0x2b, 0x80}},
    };
    // Each record is registered under id 500 plus its case index, so the loop below can load it by
    // that number.
    std::vector<platform::ResourceEntry> entries;
    for (std::size_t i = 0; i < std::size(cases); ++i)
        entries.push_back(platform::ResourceEntry{241, nullptr, static_cast<WORD>(500 + i), nullptr, 0x409,
                                                  cases[i].bytes.data(), static_cast<DWORD>(cases[i].bytes.size())});
    HINSTANCE damaged = platform::RegisterResourceSet(entries.data(), entries.size());
    CFrameWnd* frame = MakeFrame();
    // The bar is loaded from the program's own resources before the damaged set is installed,
    // which gives it the 6 buttons and 23-pixel width the loop expects to survive.
    CToolBar* bar = MakeToolBar(frame);
    ASSERT_NE(bar, nullptr);
    // From here on, LoadToolBar looks up its record in the damaged set.
    platform::SetProgramResourceModule(damaged);
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        SCOPED_TRACE(cases[i].name);
        EXPECT_FALSE(bar->LoadToolBar(static_cast<UINT>(500 + i)));
        // A refused load must leave the control's buttons and the bar's button size exactly as the
        // good load left them.
        EXPECT_EQ(::SendMessageW(bar->m_hWnd, TB_BUTTONCOUNT, 0, 0), 6);
        EXPECT_EQ(bar->m_sizeButton.cx, 23);
    }
}

TEST_F(ToolBarTest, ReadsTurnTheEnabledBitIntoADisabledFlag)
{
    CFrameWnd* frame = MakeFrame();
    CToolBar* bar = MakeToolBar(frame);
    ASSERT_NE(bar, nullptr);
    struct Case {
        const char* name;
        BYTE controlState;
        UINT barStyle;
    };
    // The control keeps an enabled bit, while the bar's styles carry a disabled flag, so a missing
    // TBSTATE_ENABLED must read back as TBBS_DISABLED.
    const Case cases[] = {
        {"enabled", TBSTATE_ENABLED, 0},
        {"disabled", 0, TBBS_DISABLED},
        {"checked", TBSTATE_ENABLED | TBSTATE_CHECKED, TBBS_CHECKED},
        {"disabled and indeterminate", TBSTATE_INDETERMINATE, TBBS_DISABLED | TBBS_INDETERMINATE},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ::SendMessageW(bar->m_hWnd, TB_SETSTATE, ID_TASK_RUN, MAKELONG(c.controlState, 0));
        // Only the high word holds the state flags; the wrap flag is masked because it depends on
        // layout.
        EXPECT_EQ(bar->GetButtonStyle(2) & 0xFFFF0000u & ~TBBS_WRAPPED, c.barStyle);
        // Written back as read, the control's byte is what it was.
        bar->SetButtonStyle(2, bar->GetButtonStyle(2));
        EXPECT_EQ(::SendMessageW(bar->m_hWnd, TB_GETSTATE, ID_TASK_RUN, 0) & ~TBSTATE_WRAP, c.controlState);
        // Flips the disabled flag relative to the case: it sets the flag where the case reads
        // enabled and clears it where the case reads disabled. The enabled bit must then be the
        // opposite of the case's.
        bar->SetButtonStyle(2, (bar->GetButtonStyle(2) & ~TBBS_DISABLED) | (c.barStyle & TBBS_DISABLED ? 0 : TBBS_DISABLED));
        EXPECT_EQ((::SendMessageW(bar->m_hWnd, TB_GETSTATE, ID_TASK_RUN, 0) & TBSTATE_ENABLED) != 0,
                  (c.barStyle & TBBS_DISABLED) != 0)
            << "setting the disabled flag clears the control's enabled bit";
    }
}

TEST_F(ToolBarTest, WritesReplaceOnlyChangedButtonsUnseenByTheBarsOwnProcedure)
{
    CFrameWnd* frame = MakeFrame();
    auto* bar = MakeToolBar<WatchingToolBar>(frame);
    ASSERT_NE(bar, nullptr);
    frame->DockControlBar(bar, AFX_IDW_DOCKBAR_TOP);
    frame->RecalcLayout();
    TestDriver::PumpUntilIdle();
    // Zeroed after docking and layout, so only the writes in the loop are counted.
    bar->inserts = bar->deletes = 0;
    RECT client{};
    bar->GetClientRect(&client);

    struct Case {
        const char* name;
        int index;
        // The 0xFFFFFFFF sentinel makes the write reuse the style read from the button, so the
        // write changes nothing.
        UINT style; // 0xFFFFFFFF: the button's own, unchanged
        int separatorWidth; // > 0: SetButtonInfo of a separator instead
        bool repaintsAll;
        bool repaintsNothing;
    };
    const Case cases[] = {
        {"unchanged: nothing happens", 2, 0xFFFFFFFFu, 0, false, true},
        {"a button disabled: its rectangle", 2, TBBS_BUTTON | TBBS_DISABLED, 0, false, false},
        {"a button checked: its rectangle", 3, TBBS_CHECKBOX | TBBS_CHECKED, 0, false, false},
        {"a separator widened: the whole bar", 1, 0, 20, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ::ValidateRect(bar->m_hWnd, nullptr);
        if (c.separatorWidth > 0) {
            bar->SetButtonInfo(c.index, ID_SEPARATOR, TBBS_SEPARATOR, c.separatorWidth);
        } else {
            UINT style = c.style == 0xFFFFFFFFu ? bar->GetButtonStyle(c.index) : c.style;
            bar->SetButtonStyle(c.index, style);
            EXPECT_EQ(bar->GetButtonStyle(c.index) & ~TBBS_WRAPPED, style & ~TBBS_WRAPPED);
        }
        // The changed button is replaced without any insert or delete passing through the bar's
        // own procedure.
        EXPECT_EQ(bar->inserts, 0) << "the replacement goes straight to the control";
        EXPECT_EQ(bar->deletes, 0);
        EXPECT_TRUE(::IsWindowVisible(bar->m_hWnd)) << "visibility comes back";
        // Three outcomes are checked: an unchanged style invalidates nothing, a changed button
        // invalidates only its own rectangle, and a separator width change invalidates the whole
        // client area because later buttons shift.
        RECT update = UpdateRect(bar->m_hWnd);
        if (c.repaintsNothing) {
            EXPECT_TRUE(::IsRectEmpty(&update));
        } else if (c.repaintsAll) {
            EXPECT_TRUE(SameRect(update, client));
        } else {
            RECT item{};
            bar->GetItemRect(c.index, &item);
            EXPECT_TRUE(SameRect(update, item)) << update.left << "," << update.top << "," << update.right << ","
                                                << update.bottom;
        }
    }
    // For a separator, GetButtonInfo returns the width in the image slot, so the 20 set by the
    // last case reads back here.
    UINT id = 0, style = 0;
    int width = 0;
    bar->GetButtonInfo(1, id, style, width);
    EXPECT_EQ(width, 20);
}

TEST_F(ToolBarTest, OneStringPerDistinctText)
{
    CFrameWnd* frame = MakeFrame();
    auto* bar = MakeToolBar<WatchingToolBar>(frame);
    ASSERT_NE(bar, nullptr);
    // Four texts, but only two distinct ones, so the control should receive exactly two
    // TB_ADDSTRINGW messages; repeated texts reuse the pooled string.
    EXPECT_TRUE(bar->SetButtonText(0, u"New task"));
    EXPECT_TRUE(bar->SetButtonText(2, u"Run"));
    EXPECT_TRUE(bar->SetButtonText(3, u"Run"));
    EXPECT_TRUE(bar->SetButtonText(5, u"New task"));
    // With six buttons, indices 6 and -1 are out of range; both are refused and add no string.
    EXPECT_FALSE(bar->SetButtonText(6, u"Past the end"));
    EXPECT_FALSE(bar->SetButtonText(-1, u"Before the start"));
    EXPECT_EQ(bar->addStrings, 2);
    EXPECT_EQ(std::u16string(static_cast<LPCWSTR>(bar->GetButtonText(3))), u"Run");
    EXPECT_EQ(std::u16string(static_cast<LPCWSTR>(bar->GetButtonText(5))), u"New task");
    // TB_GETBUTTONTEXTW takes a command id. Button 5 is ID_TASK_STOP, whose text was set to the
    // pooled "New task".
    WCHAR text[32] = {};
    ::SendMessageW(bar->m_hWnd, TB_GETBUTTONTEXTW, ID_TASK_STOP, reinterpret_cast<LPARAM>(text));
    EXPECT_EQ(std::u16string(text), u"New task") << "the control shows the pooled text";
}

TEST_F(ToolBarTest, IdleUpdatesEachButtonAndChangeNothingTheSecondTime)
{
    auto* frame = new TaskFrame;
    ASSERT_TRUE(frame->CreateEx(0, nullptr, u"Tasks", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 80, 80, 480, 240, nullptr, nullptr));
    frame->EnableDocking(CBRS_ALIGN_ANY);
    CToolBar* bar = MakeToolBar(frame);
    ASSERT_NE(bar, nullptr);
    frame->DockControlBar(bar, AFX_IDW_DOCKBAR_TOP);
    frame->RecalcLayout();
    TestDriver::PumpUntilIdle();

    bar->SendMessage(WM_IDLEUPDATECMDUI, TRUE, 0);
    // One call per handled button (Run, New, Restore). Stop has no handler and ends up disabled.
    EXPECT_EQ(frame->updates, 3);
    EXPECT_TRUE(::SendMessageW(bar->m_hWnd, TB_ISBUTTONCHECKED, ID_TASK_NEW, 0));
    EXPECT_FALSE(::SendMessageW(bar->m_hWnd, TB_ISBUTTONENABLED, ID_TASK_RUN, 0));
    EXPECT_TRUE(::SendMessageW(bar->m_hWnd, TB_ISBUTTONENABLED, ID_TASK_RESTORE, 0));
    EXPECT_FALSE(::SendMessageW(bar->m_hWnd, TB_ISBUTTONENABLED, ID_TASK_STOP, 0)) << "no handler: disabled";

    // The same answers again touch nothing.
    TestDriver::PumpUntilIdle();
    ::ValidateRect(bar->m_hWnd, nullptr);
    bar->SendMessage(WM_IDLEUPDATECMDUI, TRUE, 0);
    RECT update = UpdateRect(bar->m_hWnd);
    EXPECT_TRUE(::IsRectEmpty(&update));

    // A changed answer repaints that button only.
    frame->canRun = true;
    bar->SendMessage(WM_IDLEUPDATECMDUI, TRUE, 0);
    EXPECT_TRUE(::SendMessageW(bar->m_hWnd, TB_ISBUTTONENABLED, ID_TASK_RUN, 0));
    RECT item{};
    bar->GetItemRect(2, &item);
    EXPECT_TRUE(SameRect(UpdateRect(bar->m_hWnd), item));

    // A hidden bar is not updated.
    frame->ShowControlBar(bar, FALSE, FALSE);
    frame->updates = 0;
    bar->SendMessage(WM_IDLEUPDATECMDUI, TRUE, 0);
    EXPECT_EQ(frame->updates, 0);
}

TEST_F(ToolBarTest, DockedAndFloatingLayoutsWrapTheButtons)
{
    CFrameWnd* frame = MakeFrame(60, 60, 520, 360);
    frame->EnableDocking(CBRS_ALIGN_ANY);
    CToolBar* bar = MakeToolBar(frame);
    ASSERT_NE(bar, nullptr);
    frame->DockControlBar(bar, AFX_IDW_DOCKBAR_TOP);
    frame->RecalcLayout();
    // Four 23-pixel buttons and two 8-pixel separators, with the bar's gaps (2 each side) and its
    // bottom border line.
    const int row = 4 * 23 + 2 * 8;
    CSize docked = bar->CalcFixedLayout(FALSE, TRUE);
    EXPECT_EQ(docked.cx, row + 4);
    EXPECT_EQ(docked.cy, 21 + 4 + 1);
    EXPECT_EQ(WrapCount(*bar), 0);
    // With stretching requested, the horizontal bar asks for 32767 pixels, the full width the dock
    // can give.
    EXPECT_EQ(bar->CalcFixedLayout(TRUE, TRUE).cx, 32767);

    struct Case {
        const char* name;
        int length;
        DWORD mode;
        int wraps;
    };
    // The lengths work out as follows: 3*23 + 8 + 4 = 81 leaves room for three buttons and a
    // separator, giving two rows and one wrap; 23 + 4 = 27 fits one button a row, giving 3 wraps.
    const Case cases[] = {
        {"docked on a side: a button a row", -1, LM_VERTDOCK, 3},
        {"wide enough for all", 400, LM_HORZ | LM_COMMIT, 0},
        {"room for three buttons", 3 * 23 + 8 + 4, LM_HORZ | LM_COMMIT, 1},
        {"room for one", 23 + 4, LM_HORZ | LM_COMMIT, 3},
        {"docked on top again", -1, LM_HORZ | LM_HORZDOCK, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CSize size = bar->CalcDynamicLayout(c.length, c.mode);
        EXPECT_EQ(WrapCount(*bar), c.wraps);
        // Where a length was given, the committed layout must fit inside it; the dock modes pass
        // -1 and are not checked.
        if (c.length > 0) {
            EXPECT_LE(size.cx, c.length);
        }
    }

    // Docked on the left, the bar is a column, measured down the frame.
    frame->DockControlBar(bar, AFX_IDW_DOCKBAR_LEFT);
    frame->RecalcLayout();
    TestDriver::PumpUntilIdle();
    RECT left = ClientRectIn(frame->m_hWnd, bar->m_hWnd);
    EXPECT_LT(left.right - left.left, 40);
    // Four 21-pixel buttons stacked give at least 84 pixels, so a column must be taller than that.
    EXPECT_GT(left.bottom - left.top, 4 * 21);
    EXPECT_EQ(WrapCount(*bar), 3);

    // Floating, the bar wraps to its last width and keeps it.
    frame->FloatControlBar(bar, CPoint(200, 300));
    TestDriver::PumpUntilIdle();
    EXPECT_TRUE(bar->IsFloating());
    // Asking for 2*23 + 4 = 50 pixels with LM_COMMIT stores the resulting width as m_nMRUWidth. A
    // later LM_MRUWIDTH request with length 0 returns the same width.
    CSize narrow = bar->CalcDynamicLayout(2 * 23 + 4, LM_HORZ | LM_COMMIT);
    EXPECT_EQ(bar->m_nMRUWidth, static_cast<UINT>(narrow.cx));
    EXPECT_GE(WrapCount(*bar), 2);
    EXPECT_EQ(bar->CalcDynamicLayout(0, LM_HORZ | LM_MRUWIDTH).cx, narrow.cx);
    // Asked for a height, it takes the narrowest width that fits it.
    CSize tall = bar->CalcDynamicLayout(2 * 21 + 4, LM_HORZ | LM_LENGTHY);
    EXPECT_LE(tall.cy, 2 * 21 + 4);
}

TEST_F(ToolBarTest, ADelayedLayoutIsFinishedBeforeThePaint)
{
    CFrameWnd* frame = MakeFrame();
    frame->EnableDocking(CBRS_ALIGN_ANY);
    CToolBar* bar = MakeToolBar(frame);
    ASSERT_NE(bar, nullptr);
    frame->DockControlBar(bar, AFX_IDW_DOCKBAR_LEFT);
    frame->RecalcLayout();
    TestDriver::PumpUntilIdle();
    const UINT ids[] = {ID_TASK_RUN, ID_TASK_STOP, ID_TASK_NEW};
    // SetButtons only marks the layout as pending, so the wrap flags stay clear until something
    // lays the bar out.
    ASSERT_TRUE(bar->SetButtons(ids, 3));
    EXPECT_TRUE(bar->m_bDelayedButtonLayout);
    EXPECT_EQ(WrapCount(*bar), 0) << "new buttons start unwrapped";
    // The paint finishes the pending layout first. The bar is docked on the left, so three buttons
    // become a column with 2 wraps.
    bar->UpdateWindow();
    EXPECT_FALSE(bar->m_bDelayedButtonLayout);
    EXPECT_EQ(WrapCount(*bar), 2) << "a column, laid out in the paint";
}

TEST_F(ToolBarTest, ALaterImageListOfAnotherSizeGrowsTheButtonsAndTheBar)
{
    CFrameWnd* frame = MakeFrame();
    frame->EnableDocking(CBRS_ALIGN_ANY);
    CToolBar* bar = MakeToolBar(frame);
    ASSERT_NE(bar, nullptr);
    frame->DockControlBar(bar, AFX_IDW_DOCKBAR_TOP);
    frame->RecalcLayout();
    int before = ClientRectIn(frame->m_hWnd, bar->m_hWnd).bottom;
    // What the program does after loading: the sizes from the control, then 24 x 24 lists.
    auto sizes = static_cast<DWORD>(::SendMessageW(bar->m_hWnd, TB_GETBUTTONSIZE, 0, 0));
    bar->SetSizes(SIZE{LOWORD(sizes), HIWORD(sizes)}, bar->m_sizeImage);
    HIMAGELIST large = ImageList_Create(24, 24, ILC_COLOR24 | ILC_MASK, 4, 0);
    HIMAGELIST hot = ImageList_Create(24, 24, ILC_COLOR24 | ILC_MASK, 4, 0);
    ::SendMessageW(bar->m_hWnd, TB_SETIMAGELIST, 0, reinterpret_cast<LPARAM>(large));
    ::SendMessageW(bar->m_hWnd, TB_SETHOTIMAGELIST, 0, reinterpret_cast<LPARAM>(hot));

    EXPECT_EQ(bar->m_sizeImage.cx, 24);
    EXPECT_EQ(bar->m_sizeImage.cy, 24);
    // 24 x 24 images give 31 x 30 buttons, the same 7 and 6 pixel margins as 16 x 15 images in 23
    // x 21 buttons.
    EXPECT_EQ(bar->m_sizeButton.cx, 31);
    EXPECT_EQ(bar->m_sizeButton.cy, 30);
    sizes = static_cast<DWORD>(::SendMessageW(bar->m_hWnd, TB_GETBUTTONSIZE, 0, 0));
    EXPECT_EQ(LOWORD(sizes), 31);
    EXPECT_EQ(HIWORD(sizes), 30);
    // The new size only marks the frame for layout. The idle update sent to the frame performs it,
    // lowering the bar's bottom by 9 pixels (30 - 21).
    EXPECT_TRUE(frame->m_nIdleFlags & CFrameWnd::idleLayout) << "the frame lays out again at idle";
    frame->SendMessage(WM_IDLEUPDATECMDUI, TRUE, 0);
    EXPECT_EQ(ClientRectIn(frame->m_hWnd, bar->m_hWnd).bottom, before + 9);
    // 4*31 + 2*8 + 4 = 144: the buttons widen while the separators stay 8 pixels.
    EXPECT_EQ(bar->CalcFixedLayout(FALSE, TRUE).cx, 4 * 31 + 2 * 8 + 4);
    ::SendMessageW(bar->m_hWnd, TB_SETIMAGELIST, 0, 0);
    ::SendMessageW(bar->m_hWnd, TB_SETHOTIMAGELIST, 0, 0);
    // The lists are detached from the control before they are destroyed, so the control never
    // holds a destroyed list.
    ImageList_Destroy(large);
    ImageList_Destroy(hot);
}

TEST_F(ToolBarTest, PointingAtAButtonShowsItsPromptAndTip)
{
    CFrameWnd* frame = MakeFrame();
    CStatusBar status;
    ASSERT_TRUE(status.Create(frame));
    ASSERT_TRUE(status.SetIndicators(indicators, 2));
    frame->EnableDocking(CBRS_ALIGN_ANY);
    CToolBar* bar = MakeToolBar(frame, WS_CHILD | WS_VISIBLE | CBRS_TOP | CBRS_FLYBY | CBRS_TOOLTIPS);
    ASSERT_NE(bar, nullptr);
    frame->DockControlBar(bar, AFX_IDW_DOCKBAR_TOP);
    frame->RecalcLayout();
    // The idle message is set first, so "Ready" is what pane 0 shows when the pointer is over no
    // button.
    frame->SetMessageText(AFX_IDS_IDLEMESSAGE);
    TestDriver::PumpUntilIdle();
    RECT run{}, separator{};
    bar->GetItemRect(2, &run);
    bar->GetItemRect(1, &separator);
    struct Step {
        POINT client;
        const char16_t* prompt;
    };
    // The pointer visits Run's centre, a separator, the first button's corner and a point outside
    // the bar. A separator and an outside point both bring back the idle text.
    const Step steps[] = {
        {{(run.left + run.right) / 2, (run.top + run.bottom) / 2}, u"Runs the selected task"},
        {{(separator.left + separator.right) / 2, 8}, u"Ready"},
        {{5, 5}, u"Creates a task"},
        {{-400, 300}, u"Ready"},
    };
    for (const Step& step : steps) {
        TestDriver::MoveMouse(TestDriver::ScreenPoint(bar->m_hWnd, step.client));
        TestDriver::PumpUntilIdle();
        EXPECT_EQ(TestDriver::Text(status.m_hWnd), step.prompt);
    }
    TestDriver::MoveMouse(TestDriver::ScreenPoint(bar->m_hWnd, POINT{run.left + 4, run.top + 4}));
    TestDriver::PumpUntilIdle();
    HWND tip = bar->GetToolTipWindow();
    ASSERT_NE(tip, nullptr);
    RECT toolRect{};
    EXPECT_EQ(docktest::TipText(tip, bar->m_hWnd, &toolRect), u"Run");
    // The tip's tool rectangle must equal Run's item rectangle, so the tip is registered per
    // button, not for the whole bar.
    EXPECT_TRUE(SameRect(toolRect, run)) << "the tip belongs to the button, not the bar";
}

// A frame like the program's: toolbar 128 with texts under its buttons (up to 3 rows), status bar.
class ProgramFrameTest : public ToolBarTest {
protected:
    CToolBar* toolbar = nullptr;
    CStatusBar* status = nullptr;
    // Stores the bars in the fixture's `bars`, and sets `toolbar` and `status`, which the tests
    // use after each call; a second call replaces them.
    CFrameWnd* Build()
    {
        CFrameWnd* frame = MakeFrame(40, 40, 560, 360);
        auto statusBar = std::make_unique<CStatusBar>();
        statusBar->Create(frame);
        statusBar->SetIndicators(indicators, 3);
        status = statusBar.get();
        bars.push_back(std::move(statusBar));
        // CBRS_BORDER_BOTTOM is what makes the docked bar draw the bottom line checked in the next
        // test.
        toolbar = MakeToolBar(frame, WS_CHILD | WS_VISIBLE | CBRS_ALIGN_TOP | CBRS_BORDER_BOTTOM | CBRS_TOOLTIPS |
                                         CBRS_FLYBY | CBRS_SIZE_DYNAMIC);
        ::SendMessageW(toolbar->m_hWnd, TB_SETBUTTONWIDTH, 0, MAKELONG(0, 60));
        ::SendMessageW(toolbar->m_hWnd, TB_SETMAXTEXTROWS, 3, 0);
        // TB_SETBUTTONWIDTH caps buttons at 60 pixels and TB_SETMAXTEXTROWS allows three label
        // rows, so each label is set under its image.
        for (int i = 0; i < 6; ++i) {
            UINT id = toolbar->GetItemID(i);
            if (id == ID_SEPARATOR)
                continue;
            WCHAR text[256] = {};
            LoadStringW(nullptr, id, text, 256);
            std::u16string tip(text);
            // The label is the part after the first newline. If there is no newline, find returns
            // npos, and npos + 1 wraps to 0, so the whole string is used.
            toolbar->SetButtonText(i, tip.substr(tip.find(u'\n') + 1).c_str());
        }
        auto sizes = static_cast<DWORD>(::SendMessageW(toolbar->m_hWnd, TB_GETBUTTONSIZE, 0, 0));
        // The sizes are read back after the labels enlarged the buttons, so the bar's m_sizeButton
        // matches the control's size.
        toolbar->SetSizes(SIZE{LOWORD(sizes), HIWORD(sizes)}, toolbar->m_sizeImage);
        frame->EnableDocking(CBRS_ALIGN_ANY);
        frame->DockControlBar(toolbar);
        frame->RecalcLayout();
        return frame;
    }
};

// Docked, the toolbar draws its bottom border line; floating, the mini frame's edge is the only
// line around it, so the bar takes no room for borders there and draws none.
TEST_F(ProgramFrameTest, AFloatingToolbarLeavesItsEdgesToTheMiniFrame)
{
    CFrameWnd* frame = Build();
    TestDriver::PumpUntilIdle();
    // ComposeScreen pixels hold red, green and blue from high byte to low; they are repacked with
    // RGB to compare with GetSysColor.
    auto seen = [](int x, int y) {
        std::uint32_t pixel = platform::ui::ComposeScreen()->At(x, y);
        return RGB((pixel >> 16) & 0xFF, (pixel >> 8) & 0xFF, pixel & 0xFF);
    };
    // Returns the space CalcInsideRect removes at the bottom beyond m_cyBottomBorder: 1 for the
    // border line when docked, 0 while floating.
    auto insideBottom = [&] {
        CRect inside(0, 0, 100, 40);
        toolbar->CalcInsideRect(inside, TRUE);
        return 40 - inside.bottom - toolbar->m_cyBottomBorder;
    };
    RECT docked = docktest::ScreenRect(toolbar->m_hWnd);
    EXPECT_EQ(seen((docked.left + docked.right) / 2, docked.bottom - 1), GetSysColor(COLOR_BTNSHADOW));
    EXPECT_EQ(insideBottom(), 1);

    frame->FloatControlBar(toolbar, CPoint(300, 420));
    TestDriver::PumpUntilIdle();
    ASSERT_TRUE(toolbar->IsFloating());
    EXPECT_TRUE(toolbar->GetBarStyle() & CBRS_BORDER_BOTTOM) << "kept for when it docks again";
    EXPECT_EQ(insideBottom(), 0);
    // From the bar's last row down to the mini frame's outer edge: face, then the frame's own edge.
    RECT bar = docktest::ScreenRect(toolbar->m_hWnd);
    // The bar's parent is the mini frame's dock bar, whose parent is the mini frame itself.
    RECT mini = docktest::ScreenRect(::GetParent(::GetParent(toolbar->m_hWnd)));
    for (int x = bar.left; x < bar.right; ++x)
        ASSERT_EQ(seen(x, bar.bottom - 1), GetSysColor(COLOR_BTNFACE)) << "at " << x - bar.left;
    int x = (bar.left + bar.right) / 2;
    int shadows = 0;
    // Counts shadow pixels from the bar's last row down to the mini frame's bottom. Exactly one
    // line there means the bar drew no border of its own.
    for (int y = bar.bottom - 1; y < mini.bottom; ++y)
        shadows += seen(x, y) == GetSysColor(COLOR_BTNSHADOW);
    EXPECT_EQ(shadows, 1) << "one shadow line: the frame's";

    // Docked again, the line is back.
    toolbar->m_pDockContext->ToggleDocking();
    TestDriver::PumpUntilIdle();
    ASSERT_FALSE(toolbar->IsFloating());
    EXPECT_EQ(insideBottom(), 1);
    docked = docktest::ScreenRect(toolbar->m_hWnd);
    EXPECT_EQ(seen((docked.left + docked.right) / 2, docked.bottom - 1), GetSysColor(COLOR_BTNSHADOW));
}

TEST_F(ProgramFrameTest, TheToolbarDocksFloatsAndComesBackFromBarStates)
{
    const char16_t* toolbarKey = u"Software\\Quorvel\\DockingTest\\Toolbar";
    CFrameWnd* frame = Build();
    TestDriver::PumpUntilIdle();
    EXPECT_EQ(DockBarList(frame, AFX_IDW_DOCKBAR_TOP), "| 128 |");
    RECT top = ClientRectIn(frame->m_hWnd, toolbar->m_hWnd);
    // this->view is the fixture's view window, which must fill the gap between the toolbar and the
    // status bar.
    RECT view = ClientRectIn(frame->m_hWnd, this->view);
    RECT statusRect = ClientRectIn(frame->m_hWnd, status->m_hWnd);
    EXPECT_EQ(view.top, top.bottom) << "the view starts below the toolbar";
    EXPECT_EQ(view.bottom, statusRect.top);
    auto sizes = static_cast<DWORD>(::SendMessageW(toolbar->m_hWnd, TB_GETBUTTONSIZE, 0, 0));
    EXPECT_GT(HIWORD(sizes), 21) << "texts under the images";
    EXPECT_LE(LOWORD(sizes), 60) << "at most 60 pixels wide";
    SaveSnapshot(frame->m_hWnd, "docking-toolbar-docked");

    // Floating: a mini frame of its own, the toolbar one row.
    frame->FloatControlBar(toolbar, CPoint(300, 420));
    frame->RecalcLayout();
    TestDriver::PumpUntilIdle();
    ASSERT_TRUE(toolbar->IsFloating());
    HWND mini = ::GetParent(::GetParent(toolbar->m_hWnd));
    EXPECT_TRUE(::IsWindowVisible(mini));
    // While the bar floats, the top dock bar still lists it, marked with p.
    EXPECT_EQ(DockBarList(frame, AFX_IDW_DOCKBAR_TOP), "| p128 |");
    EXPECT_EQ(WrapCount(*toolbar), 0);
    SaveSnapshot(mini, "docking-toolbar-floating");
    RECT floatRect = docktest::ScreenRect(mini);

    // The control's own record of its buttons, next to the bar states.
    toolbar->SetButtonStyle(3, TBBS_BUTTON | TBBS_HIDDEN);
    EXPECT_TRUE(toolbar->SaveState(HKEY_CURRENT_USER, toolbarKey, u"Buttons"));
    frame->SaveBarState(u"BarStates");
    // The bar objects are destroyed first, then their frame, and the next Build starts from
    // nothing saved but the registry.
    bars.clear();
    frame->DestroyWindow();
    TestDriver::PumpUntilIdle();

    frame = Build();
    EXPECT_FALSE(toolbar->IsFloating());
    // A new bar shows the hidden button again until RestoreState reads the control's saved record.
    EXPECT_EQ(toolbar->GetButtonStyle(3) & TBBS_HIDDEN, 0u);
    EXPECT_TRUE(toolbar->RestoreState(HKEY_CURRENT_USER, toolbarKey, u"Buttons"));
    EXPECT_EQ(toolbar->GetButtonStyle(3) & TBBS_HIDDEN, TBBS_HIDDEN);
    EXPECT_EQ(std::u16string(static_cast<LPCWSTR>(toolbar->GetButtonText(2))), u"Run");
    // LoadBarState brings back the floating state and places the mini frame at the saved position,
    // checked against floatRect below.
    frame->LoadBarState(u"BarStates");
    frame->RecalcLayout();
    TestDriver::PumpUntilIdle();
    ASSERT_TRUE(toolbar->IsFloating());
    mini = ::GetParent(::GetParent(toolbar->m_hWnd));
    RECT again = docktest::ScreenRect(mini);
    EXPECT_EQ(again.left, floatRect.left);
    EXPECT_EQ(again.top, floatRect.top);
    EXPECT_TRUE(status->IsVisible());

    // Docked again by a double click on the mini frame's caption.
    toolbar->m_pDockContext->ToggleDocking();
    TestDriver::PumpUntilIdle();
    EXPECT_FALSE(toolbar->IsFloating());
    EXPECT_EQ(DockBarList(frame, AFX_IDW_DOCKBAR_TOP), "| 128 |");
}

} // namespace
