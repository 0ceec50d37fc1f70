/*
 * Tests for CTkCoolToolBar, built on the ToolbarTest fixture. They cover creation styles by common
 * controls version, texts taken from command ids, layout measuring and row wrapping, custom
 * buttons that host a control, separator cleanup on delete, command UI updates, customisation
 * selection and dialog notifications, and float dragging. Most tests build a frame with MakeFrame
 * and a bar with MakeBar. Loops that build a bar per case destroy the frame and clear bars first.
 * SetComCtlVersion must be called before the bar is made, because the version decides its styles.
 */
#include <gtest/gtest.h>

#include <random>
#include <vector>

#include "data/ToolbarIds.h"
#include "platform/controls/Controls.h"
#include "platform/framework/CmdUI.h"
#include "platform/framework/DockContext.h"
#include "platform/framework/FrameworkMessages.h"
#include "platform/framework/Menu.h"
#include "platform/user/User.h"
#include "tests/toolkit/ToolbarTestSupport.h"
#include "toolkit/ToolkitMessages.h"

namespace {

using bartest::Button;
using bartest::ButtonCount;
using bartest::ItemRect;
using bartest::ToolbarTest;
using platform::ui::TestDriver;

class CoolToolBarTest : public ToolbarTest { };

TEST_F(CoolToolBarTest, CreationFollowsTheCommonControlsVersion)
{
    struct Case {
        DWORD major, minor;
        bool exportPresent;
        DWORD expectedVersion;
        bool transparent, clipChildren, dropDownArrows;
    };
    const Case cases[] = {
        {6, 0, true, MAKELONG(0, 6), true, true, true},
        {4, 71, true, MAKELONG(71, 4), true, true, true},
        {4, 70, true, MAKELONG(70, 4), false, false, false},
        // Without the version export the library counts as 4.0.
        {6, 0, false, MAKELONG(0, 4), false, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.major << "." << c.minor << (c.exportPresent ? "" : " without export"));
        // This is set before the frame and bar exist, because creation reads the probed version.
        SetComCtlVersion(c.major, c.minor, c.exportPresent);
        CFrameWnd* frame = MakeFrame();
        CTkCoolToolBar* bar = MakeBar(frame);
        ASSERT_NE(bar, nullptr);
        EXPECT_EQ(CTkCoolToolBar::ComCtlVersion(), c.expectedVersion);
        DWORD style = bar->GetStyle();
        EXPECT_TRUE(style & TBSTYLE_FLAT);
        EXPECT_EQ((style & TBSTYLE_TRANSPARENT) != 0, c.transparent);
        EXPECT_EQ((style & WS_CLIPCHILDREN) != 0, c.clipChildren);
        EXPECT_EQ(bar->IsDropDownArrow() != FALSE, c.dropDownArrows);
        EXPECT_EQ(bar->GetBarStyle() & CBRS_ALIGN_ANY, static_cast<DWORD>(CBRS_ALIGN_TOP));
        // The frame is destroyed and bars cleared so the next case probes and builds a fresh bar.
        frame->DestroyWindow();
        bars.clear();
    }
}

// ComCtlVersion caches its first probe. Raising the environment's major to 6 changes nothing until
// ResetComCtlVersion, and the next probe then reads 6.81 because the minor stayed 81.
TEST_F(CoolToolBarTest, TheVersionIsProbedOnceUntilReset)
{
    SetComCtlVersion(5, 81);
    CFrameWnd* frame = MakeFrame();
    ASSERT_NE(MakeBar(frame), nullptr);
    EXPECT_EQ(CTkCoolToolBar::ComCtlVersion(), static_cast<DWORD>(MAKELONG(81, 5)));
    environment.commonControlsMajor = 6;
    platform::ui::SetEnvironment(environment);
    EXPECT_EQ(CTkCoolToolBar::ComCtlVersion(), static_cast<DWORD>(MAKELONG(81, 5))) << "kept, not probed again";
    CTkCoolToolBar::ResetComCtlVersion();
    EXPECT_EQ(CTkCoolToolBar::ComCtlVersion(), static_cast<DWORD>(MAKELONG(81, 6)));
}

TEST_F(CoolToolBarTest, ButtonTextsFollowTheCommandIdsByType)
{
    CFrameWnd* frame = MakeFrame();
    CTkCoolToolBar* bar = MakeBar(frame);
    ASSERT_NE(bar, nullptr);
    // A fourth button whose string has no second part.
    TBBUTTON whole{};
    // Index 6 is one past the six loaded items, so this button is appended. iString -1 gives it no
    // string.
    whole.idCommand = ID_TASK_WHOLE;
    whole.fsState = TBSTATE_ENABLED;
    whole.iString = -1;
    bar->SendMessage(TB_INSERTBUTTONW, 6, reinterpret_cast<LPARAM>(&whole));
    // The frame gets the test menu and becomes the main window for the text lookups. Both are
    // undone at the end of the test.
    HMENU menu = LoadMenuW(nullptr, MAKEINTRESOURCEW(IDR_TEST_MENU));
    ::SetMenu(frame->m_hWnd, menu);
    app->m_pMainWnd = frame;
    struct Case {
        int type;
        int storedType;
        const char16_t* stop;  // button 5
        const char16_t* whole; // button 6
        const char16_t* fresh; // button 0
    };
    // Type 9 is stored as 4 and clears texts the same way 4 does. Type 0 gives the long text, type
    // 1 the short one, and type 2 the short one with its mnemonic ampersand.
    const Case cases[] = {
        {0, 0, u"Stop backup process", u"A text without a second part", u"Creates a task"},
        {1, 1, u"Stop", u"", u"New task"},
        {2, 2, u"&Stop", u"", u"&New task"},
        {4, 4, u"", u"", u""},
        {9, 4, u"", u"", u""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.type);
        // The range 0 to 0xFFFF covers every command id, so every button is rewritten.
        bar->SetButtonTextsFromIds(0, 0xFFFF, c.type);
        EXPECT_EQ(bar->TextType, c.storedType);
        EXPECT_EQ(bartest::ButtonText(*bar, 5), c.stop);
        EXPECT_EQ(bartest::ButtonText(*bar, 6), c.whole);
        EXPECT_EQ(bartest::ButtonText(*bar, 0), c.fresh);
    }
    // Type 3 keeps whatever texts there are.
    bar->SetButtonTextsFromIds(0, 0xFFFF, 1);
    bar->SetButtonTextsFromIds(0, 0xFFFF, 3);
    EXPECT_EQ(bar->TextType, 3);
    EXPECT_EQ(bartest::ButtonText(*bar, 5), u"Stop");
    // Only the ids in the range change.
    bar->SetButtonTextsFromIds(ID_TASK_STOP, ID_TASK_STOP, 0);
    EXPECT_EQ(bartest::ButtonText(*bar, 5), u"Stop backup process");
    EXPECT_EQ(bartest::ButtonText(*bar, 0), u"New task");
    app->m_pMainWnd = nullptr;
    ::SetMenu(frame->m_hWnd, nullptr);
    DestroyMenu(menu);
}

// The layout of a bar of given buttons, measured the bar's way.
class LayoutTest : public ToolbarTest {
protected:
    CTkCoolToolBar* bar = nullptr;
    CFrameWnd* frame = nullptr;
    // Passing false empties the bar by deleting index 0 until no buttons remain.
    void Make(bool withButtons = true)
    {
        frame = MakeFrame();
        bar = MakeBar(frame);
        ASSERT_NE(bar, nullptr);
        if (!withButtons)
            while (ButtonCount(*bar) > 0)
                bar->SendMessage(TB_DELETEBUTTON, 0, 0);
    }
    CSize ButtonSize() const
    {
        // TB_GETBUTTONSIZE packs the width in the low word and the height in the high word.
        auto size = static_cast<DWORD>(bar->SendMessage(TB_GETBUTTONSIZE, 0, 0));
        return CSize(LOWORD(size), HIWORD(size));
    }
    // CalcInsideRect shrinks a zero rect by the bar's borders, so its width and height come out
    // negative. Negating them gives the total border sizes; for example, an inside width of -4
    // means 4 pixels of horizontal margin.
    CSize Margins() const
    {
        CRect inside(0, 0, 0, 0);
        bar->CalcInsideRect(inside, TRUE);
        return CSize(-inside.Width(), -inside.Height());
    }
};

// An empty bar is expected to measure half a button along its dock side and a full button across
// it, plus the borders. With a 23x22 button, docked horizontally that is 11 plus the border width,
// by 22 plus the border height.
TEST_F(LayoutTest, ABarWithoutButtonsMeasuresHalfAButtonAlongItsDockSide)
{
    Make(false);
    CSize button = ButtonSize();
    CRect horzInside(0, 0, 0, 0), vertInside(0, 0, 0, 0);
    bar->CalcInsideRect(horzInside, TRUE);
    bar->CalcInsideRect(vertInside, FALSE);
    CSize horz = bar->ComputeLayout(LM_HORZ | LM_HORZDOCK, -1);
    CSize vert = bar->ComputeLayout(LM_VERTDOCK, -1);
    EXPECT_EQ(horz.cx, button.cx / 2 - horzInside.Width());
    EXPECT_EQ(horz.cy, button.cy - horzInside.Height());
    EXPECT_EQ(vert.cx, button.cx - vertInside.Width());
    EXPECT_EQ(vert.cy, button.cy / 2 - vertInside.Height());
}

TEST_F(LayoutTest, ASeparatorHoldingAControlIsNeverWhereARowBreaks)
{
    Make();
    // Buttons 0 | sep(id 77, a control) | 2 3 | plain sep | 5: at a width of two buttons the plain
    // separator ends a row, the control's separator does not.
    std::vector<TBBUTTON> buttons(static_cast<std::size_t>(ButtonCount(*bar)));
    for (int i = 0; i < static_cast<int>(buttons.size()); ++i)
        bar->_GetButton(i, &buttons[static_cast<std::size_t>(i)]);
    // Giving separator 1 a command id and a 40-pixel width makes it the control's separator, as
    // the test's own comment describes.
    buttons[1].idCommand = 77;
    buttons[1].iBitmap = 40;
    int width = ButtonSize().cx;
    // This width is one pixel short of button 0, the 40-pixel separator and button 2 in one row.
    // The wrap flag is therefore expected on button 0 rather than on the separator.
    bar->WrapButtons(buttons.data(), static_cast<int>(buttons.size()), width + 40 + width - 1);
    EXPECT_FALSE(buttons[1].fsState & TBSTATE_WRAP) << "the control's separator stays inside its row";
    EXPECT_TRUE(buttons[0].fsState & TBSTATE_WRAP) << "the row breaks before it instead";
    // With no button fitting, a row simply grows.
    for (auto& b : buttons)
        b.fsState = TBSTATE_ENABLED;
    // A single button on a zero width still makes one row, and zero buttons also count as one row.
    EXPECT_EQ(bar->WrapButtons(buttons.data(), 1, 0), 1);
    EXPECT_EQ(bar->WrapButtons(buttons.data(), 0, 0), 1) << "no buttons: one row";
}

// Each case gives a common controls version, whether the bar is flat, and the expected extra
// height from a 9-pixel wrapped separator. Flat bars on 6.0 count the full 9. Raised bars, or
// 4.70, count two thirds: 9*2/3 = 6.
TEST_F(LayoutTest, SeparatorsCountTwoThirdsInWrappedRowsOfOldOrRaisedBars)
{
    struct Case {
        DWORD major, minor;
        bool flat;
        int expectedStep;
    };
    const Case cases[] = {{6, 0, true, 9}, {4, 70, true, 6}, {6, 0, false, 6}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.major << "." << c.minor << (c.flat ? " flat" : " raised"));
        SetComCtlVersion(c.major, c.minor);
        Make();
        if (!c.flat)
            bar->ModifyStyle(TBSTYLE_FLAT, 0);
        TBBUTTON buttons[3] = {};
        bar->_GetButton(0, &buttons[0]);
        buttons[1].fsStyle = TBSTYLE_SEP;
        buttons[1].iBitmap = 9;
        // The wrap flag on the separator ends the first row, so there are two button rows with the
        // separator's step between them.
        buttons[1].fsState = TBSTATE_WRAP;
        bar->_GetButton(2, &buttons[2]);
        buttons[0].fsState = 0;
        buttons[2].fsState = 0;
        CSize size = bar->MeasureButtons(buttons, 3);
        EXPECT_EQ(size.cy, 2 * ButtonSize().cy + c.expectedStep);
        frame->DestroyWindow();
        bars.clear();
    }
}

TEST_F(LayoutTest, RandomBarsKeepEveryVisibleButtonInsideTheirSize)
{
    Make();
    // A fixed seed makes the 60 rounds repeat exactly on every run.
    std::mt19937 random(20260115);
    CSize button = ButtonSize();
    for (int round = 0; round < 60; ++round) {
        SCOPED_TRACE(round);
        while (ButtonCount(*bar) > 0)
            bar->SendMessage(TB_DELETEBUTTON, 0, 0);
        int count = std::uniform_int_distribution<int>(1, 14)(random);
        for (int i = 0; i < count; ++i) {
            TBBUTTON b{};
            // Kind 0 (one in six) is a separator 4 to 12 pixels wide. Kind 1 is a hidden button,
            // and the rest are visible buttons. Ids and images cycle through four commands
            // starting at ID_TASK_NEW.
            int kind = std::uniform_int_distribution<int>(0, 5)(random);
            b.fsState = TBSTATE_ENABLED;
            b.iString = -1;
            if (kind == 0) {
                b.fsStyle = TBSTYLE_SEP;
                b.iBitmap = std::uniform_int_distribution<int>(4, 12)(random);
            } else {
                b.idCommand = ID_TASK_NEW + (i % 4);
                b.iBitmap = i % 4;
                if (kind == 1)
                    b.fsState |= TBSTATE_HIDDEN;
            }
            bar->SendMessage(TB_INSERTBUTTONW, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(&b));
        }
        // The length can be anything from 0 to eight buttons wide, so zero-width layouts are
        // covered too.
        int length = std::uniform_int_distribution<int>(0, 8 * button.cx)(random);
        // The mode cycles by round: horizontal, vertically docked, then horizontally docked. All
        // of them commit, so the wrap states reach the control.
        DWORD mode = (round % 3 == 0) ? (LM_HORZ | LM_COMMIT) : (round % 3 == 1) ? (LM_VERTDOCK | LM_COMMIT)
                                                                                 : (LM_HORZ | LM_HORZDOCK | LM_COMMIT);
        bar->SetBarStyle(bar->GetBarStyle() | CBRS_SIZE_DYNAMIC);
        CSize size = bar->ComputeLayout(mode, length);
        CSize margins = Margins();
        // The control lays the committed rows out itself: each visible button must lie inside.
        for (int i = 0; i < count; ++i) {
            TBBUTTON b = Button(*bar, i);
            // Hidden buttons are skipped before their rects are read. Separators are skipped
            // after, so only buttons are checked against the size.
            if (b.fsState & TBSTATE_HIDDEN)
                continue;
            RECT r = ItemRect(*bar, i);
            if (b.fsStyle & TBSTYLE_SEP)
                continue;
            // One pixel of slack is allowed past the size minus the margins, at the right and at
            // the bottom.
            EXPECT_LE(r.right, size.cx - margins.cx + 1) << "button " << i;
            EXPECT_LE(r.bottom, size.cy - margins.cy + 1) << "button " << i;
        }
    }
}

// Custom buttons by dock state and through insert, delete and move.
class CustomButtonTest : public ToolbarTest {
protected:
    bartest::EditButton edit;
    CTkCoolToolBar* bar = nullptr;
    CFrameWnd* frame = nullptr;
    // The descriptor is registered before the bar is created. It asks for a 70x18 control and uses
    // image 2 when the control shows as a plain button. The control goes at index 3, and the pump
    // lets pending messages settle before the tests look.
    void Make(int allowedStates)
    {
        TkCustomButtonDescriptor descriptor;
        descriptor.object = &edit;
        descriptor.controlId = IDC_TASK_COMBO;
        descriptor.width = 70;
        descriptor.height = 18;
        descriptor.allowedStates = allowedStates;
        descriptor.image = 2;
        ASSERT_TRUE(CTkCoolToolBar::RegisterCustomButton(descriptor));
        frame = MakeFrame();
        bar = MakeBar(frame);
        ASSERT_NE(bar, nullptr);
        ASSERT_TRUE(bar->InsertCustomButton(3, 0, WS_CHILD | WS_VISIBLE, nullptr, u"", 0));
        TestDriver::PumpUntilIdle();
    }
};

// On top, button 3 is expected to be a 70-wide separator with the control visible. Docked left,
// where it is not allowed, it becomes an autosize button with image 2 and the control is hidden.
// Back on top, the control sits 2 pixels inside the separator's rect.
TEST_F(CustomButtonTest, AControlNotAllowedOnASideShowsAsAPlainButtonThereAndReturnsOnTop)
{
    Make(TKCB_DOCKED_HORIZONTALLY);
    ASSERT_TRUE(bar->IsCustomButton(3));
    TBBUTTON onTop = Button(*bar, 3);
    EXPECT_TRUE(onTop.fsStyle & TBSTYLE_SEP);
    EXPECT_EQ(onTop.idCommand, IDC_TASK_COMBO);
    EXPECT_EQ(onTop.iBitmap, 70);
    EXPECT_TRUE(::IsWindowVisible(edit.window.m_hWnd));

    frame->DockControlBar(bar, AFX_IDW_DOCKBAR_LEFT);
    frame->RecalcLayout();
    // After each dock change the test sends the idle update and pumps before checking the button.
    bar->SendMessage(WM_IDLEUPDATECMDUI, TRUE, 0);
    TestDriver::PumpUntilIdle();
    TBBUTTON onSide = Button(*bar, 3);
    EXPECT_FALSE(onSide.fsStyle & TBSTYLE_SEP);
    EXPECT_TRUE(onSide.fsStyle & TBSTYLE_AUTOSIZE);
    EXPECT_EQ(onSide.iBitmap, 2) << "the descriptor's image";
    EXPECT_FALSE(::IsWindowVisible(edit.window.m_hWnd));

    frame->DockControlBar(bar, AFX_IDW_DOCKBAR_TOP);
    frame->RecalcLayout();
    bar->SendMessage(WM_IDLEUPDATECMDUI, TRUE, 0);
    TestDriver::PumpUntilIdle();
    EXPECT_TRUE(Button(*bar, 3).fsStyle & TBSTYLE_SEP);
    EXPECT_TRUE(::IsWindowVisible(edit.window.m_hWnd));
    RECT place = ItemRect(*bar, 3);
    CRect control;
    edit.window.GetWindowRect(&control);
    ::MapWindowPoints(nullptr, bar->m_hWnd, reinterpret_cast<POINT*>(&control), 2);
    EXPECT_EQ(control.left, place.left + 2) << "at the separator's place";
    EXPECT_EQ(control.right, place.right - 2);
}

TEST_F(CustomButtonTest, InsertDeleteAndMoveKeepTheControlOnItsButton)
{
    Make(TKCB_ALL_STATES);
    struct Step {
        const char* what;
        UINT message;
        int wParam, lParam;
        int expectedIndex;
    };
    TBBUTTON plain{};
    plain.idCommand = ID_TASK_MORE;
    plain.fsState = TBSTATE_ENABLED;
    plain.iString = -1;
    // The control starts at 3. Inserting at 0 moves it to 4, and inserting at 6 leaves it there.
    // Inserting at 1 moves it to 5, and deleting 0 brings it back to 4. Moving 4 to 1 puts it at
    // 1, and moving 0 to 3 across it shifts it to 0.
    const Step steps[] = {
        {"insert before (W)", TB_INSERTBUTTONW, 0, 0, 4},
        {"insert after", TB_INSERTBUTTONW, 6, 0, 4},
        {"insert before (A)", TB_INSERTBUTTONA, 1, 0, 5},
        {"delete before", TB_DELETEBUTTON, 0, 0, 4},
        {"move it forward", TB_MOVEBUTTON, 4, 1, 1},
        {"move another across it", TB_MOVEBUTTON, 0, 3, 0},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.what);
        // For TB_MOVEBUTTON the lParam is the target index. The inserts get a pointer to plain.
        LPARAM lParam = step.message == TB_MOVEBUTTON ? step.lParam : reinterpret_cast<LPARAM>(&plain);
        ASSERT_TRUE(bar->SendMessage(step.message, static_cast<WPARAM>(step.wParam), lParam));
        EXPECT_EQ(bar->FindCustomButtonIndex(IDC_TASK_COMBO), step.expectedIndex);
        TBBUTTON held = Button(*bar, step.expectedIndex);
        EXPECT_EQ(held.idCommand, IDC_TASK_COMBO);
    }
    int index = bar->FindCustomButtonIndex(IDC_TASK_COMBO);
    // Deleting the custom button is expected to call the object's delete exactly once and to leave
    // no index for the control id.
    EXPECT_TRUE(bar->DeleteButton(index));
    EXPECT_EQ(edit.deleted, 1) << "the object let go of its control";
    EXPECT_EQ(bar->FindCustomButtonIndex(IDC_TASK_COMBO), -1);
    EXPECT_FALSE(bar->IsCustomButton(index));
}

TEST_F(CustomButtonTest, TheLayoutsCommitIsNotSeenAsInsertsAndDeletes)
{
    Make(TKCB_ALL_STATES);
    // Distinct marker values, so any shift caused by the commits would show.
    bar->CustomizedButton = 5;
    bar->DropIndex = 4;
    bar->ComputeLayout(LM_VERTDOCK | LM_COMMIT, -1);
    bar->ComputeLayout(LM_HORZ | LM_HORZDOCK | LM_COMMIT, -1);
    EXPECT_EQ(bar->FindCustomButtonIndex(IDC_TASK_COMBO), 3);
    EXPECT_EQ(bar->CustomizedButton, 5);
    EXPECT_EQ(bar->DropIndex, 4);
}

// The loaded bar is New, sep, Run, Restore, sep, Stop at indices 0 to 5. Deleting 5 leaves four
// items with Restore at 3. Deleting 0 then leaves Run and Restore, and deleting on an empty bar
// returns false.
TEST_F(CoolToolBarTest, DeletingAButtonLeavesNoSeparatorAtEitherEnd)
{
    CFrameWnd* frame = MakeFrame();
    CTkCoolToolBar* bar = MakeBar(frame);
    ASSERT_NE(bar, nullptr);
    // New | Run Restore | Stop: deleting Stop drops the separator before it.
    ASSERT_TRUE(bar->DeleteButton(5));
    ASSERT_EQ(ButtonCount(*bar), 4);
    EXPECT_EQ(Button(*bar, 3).idCommand, ID_TASK_RESTORE);
    // Deleting New drops the separator after it.
    ASSERT_TRUE(bar->DeleteButton(0));
    ASSERT_EQ(ButtonCount(*bar), 2);
    EXPECT_EQ(Button(*bar, 0).idCommand, ID_TASK_RUN);
    // The last two buttons go without reading any that is not left.
    ASSERT_TRUE(bar->DeleteButton(1));
    ASSERT_TRUE(bar->DeleteButton(0));
    EXPECT_EQ(ButtonCount(*bar), 0);
    EXPECT_FALSE(bar->DeleteButton(0));
}

// A bar that counts what its command updates write.
class CountingBar : public CTkCoolToolBar {
public:
    int stateWrites = 0;
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override
    {
        if (message == TB_SETBUTTONINFOW)
            ++stateWrites;
        return CTkCoolToolBar::WindowProc(message, wParam, lParam);
    }
};

// Run is enabled only when canRun is true. SetCheck(2) gives Restore the indeterminate state.
class UpdatingFrame : public bartest::NotifiedFrame {
public:
    bool canRun = false;
    void OnUpdateRun(CCmdUI* ui) { ui->Enable(canRun); }
    void OnUpdateNew(CCmdUI* ui) { ui->SetCheck(1); }
    void OnUpdateStop(CCmdUI* ui) { ui->Enable(TRUE); }
    void OnUpdateRestore(CCmdUI* ui) { ui->SetCheck(2); }
    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(UpdatingFrame, bartest::NotifiedFrame)
    ON_UPDATE_COMMAND_UI(ID_TASK_RUN, &UpdatingFrame::OnUpdateRun)
    ON_UPDATE_COMMAND_UI(ID_TASK_NEW, &UpdatingFrame::OnUpdateNew)
    ON_UPDATE_COMMAND_UI(ID_TASK_STOP, &UpdatingFrame::OnUpdateStop)
    ON_UPDATE_COMMAND_UI(ID_TASK_RESTORE, &UpdatingFrame::OnUpdateRestore)
END_MESSAGE_MAP()

TEST_F(CoolToolBarTest, CommandUpdatesWriteOnlyWhatChanged)
{
    auto* frame = new UpdatingFrame;
    ASSERT_TRUE(frame->CreateEx(0, nullptr, u"Updates", WS_OVERLAPPEDWINDOW, 40, 40, 400, 200, nullptr, nullptr));
    frame->EnableDocking(CBRS_ALIGN_ANY);
    auto bar = std::make_unique<CountingBar>();
    ASSERT_TRUE(bar->Create(frame, WS_CHILD | WS_VISIBLE | CBRS_ALIGN_TOP, 128));
    ASSERT_TRUE(bar->LoadToolBar(128));
    frame->ShowWindow(SW_SHOW);
    bar->OnUpdateCmdUI(frame, FALSE);
    int first = bar->stateWrites;
    EXPECT_EQ(first, 3) << "Run disabled, New checked, Restore indeterminate; Stop was enabled already";
    EXPECT_FALSE(Button(*bar, 2).fsState & TBSTATE_ENABLED);
    EXPECT_TRUE(Button(*bar, 0).fsState & TBSTATE_CHECKED);
    EXPECT_TRUE(Button(*bar, 3).fsState & TBSTATE_INDETERMINATE);
    // A second pass with unchanged answers must send no writes.
    bar->OnUpdateCmdUI(frame, FALSE);
    EXPECT_EQ(bar->stateWrites, first) << "nothing changed, nothing written";
    frame->canRun = true;
    // Enabling Run changes exactly one button, so exactly one more write is expected.
    bar->OnUpdateCmdUI(frame, FALSE);
    EXPECT_EQ(bar->stateWrites, first + 1);
    EXPECT_TRUE(Button(*bar, 2).fsState & TBSTATE_ENABLED);
    bar->DestroyWindow();
}

// SetCustomizedButton returns the previous selection: -1 first, then 2. Each change sends the
// owner TK_EVENT_SELECTION_CHANGED with the new index.
TEST_F(CoolToolBarTest, SelectingForCustomisationTellsTheOwnerAndReadsNothingForNoButton)
{
    bartest::NotifiedFrame* frame = MakeFrame();
    CTkCoolToolBar* bar = MakeBar(frame);
    ASSERT_NE(bar, nullptr);
    bar->SendMessage(TB_SETSTATE, ID_TASK_RUN, MAKELONG(TBSTATE_ENABLED | TBSTATE_PRESSED, 0));
    EXPECT_EQ(bar->SetCustomizedButton(2), -1);
    EXPECT_FALSE(Button(*bar, 2).fsState & TBSTATE_PRESSED) << "a selected button is not left pressed";
    EXPECT_EQ(bar->SetCustomizedButton(-1), 2);
    ASSERT_EQ(frame->events.size(), 2u);
    EXPECT_EQ(frame->events[0], std::make_pair(TK_EVENT_SELECTION_CHANGED, 2));
    EXPECT_EQ(frame->events[1], std::make_pair(TK_EVENT_SELECTION_CHANGED, -1));
    // With no selection the customisation commands do nothing but ask the owner.
    int count = ButtonCount(*bar);
    // The test expects six more owner events from the commands in this range, and no change in the
    // button count.
    for (UINT command = ID_TK_DELETE_BUTTON; command <= ID_TK_SEPARATOR_AFTER; ++command)
        bar->SendMessage(WM_COMMAND, command, 0);
    EXPECT_EQ(ButtonCount(*bar), count);
    EXPECT_EQ(frame->events.size(), 2u + 6u);
}

TEST_F(CoolToolBarTest, WhenTheMainWindowRunsItsOwnDragAPressOffTheButtonsFloatsTheBar)
{
    bartest::NotifiedFrame* frame = MakeFrame();
    CTkCoolToolBar* bar = MakeBar(frame);
    ASSERT_NE(bar, nullptr);
    app->m_pMainWnd = frame;
    // With ownDragAnswer set, a press past the buttons starts a float drag: the bar takes capture
    // and records the press's screen offset from its top-left. For example, window left 40 and
    // press at screen x 250 gives a grab offset x of 210.
    frame->ownDragAnswer = TRUE;
    CPoint press = bartest::PastTheButtons(*bar);
    bar->SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(press.x, press.y));
    EXPECT_TRUE(bar->FloatDragging);
    EXPECT_EQ(::GetCapture(), bar->m_hWnd);
    CRect window;
    bar->GetWindowRect(&window);
    CPoint screen = press;
    bar->ClientToScreen(&screen);
    EXPECT_EQ(bar->GrabOffset, CPoint(screen.x - window.left, screen.y - window.top));
    // Dragging 30 right and 120 down leaves the dock bar, so the bar is expected to float. Button
    // up ends the drag and releases capture.
    bar->SendMessage(WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(press.x + 30, press.y + 120));
    EXPECT_TRUE(bar->IsFloating()) << "dragged off its dock bar it floats";
    bar->SendMessage(WM_LBUTTONUP, 0, MAKELPARAM(press.x + 30, press.y + 120));
    EXPECT_FALSE(bar->FloatDragging);
    EXPECT_NE(::GetCapture(), bar->m_hWnd);
    app->m_pMainWnd = nullptr;
}

TEST_F(CoolToolBarTest, TheCustomisationDialogAsksForButtonsInTheList)
{
    CFrameWnd* frame = MakeFrame();
    CTkCoolToolBar* bar = MakeBar(frame);
    ASSERT_NE(bar, nullptr);
    static const UINT ids[] = {ID_TASK_NEW, ID_TASK_WHOLE, ID_TASK_UNNAMED};
    // Ids are answered for list positions 0 to 2, so items 3 and -1 fall outside the list.
    bar->SetCustomizationIds(ids, 3);
    struct Case {
        int item;
        int cch;
        BOOL answer;
        const char16_t* text;
    };
    const Case cases[] = {
        {0, 64, TRUE, u"New task"}, {0, 4, TRUE, u"New"},  {1, 64, TRUE, u"???"},
        {2, 64, TRUE, u"???"},      {3, 64, FALSE, u"x"},  {-1, 64, FALSE, u"x"},
        {0, 0, TRUE, u"x"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.item << " into " << c.cch);
        WCHAR text[64] = u"x";
        NMTOOLBARW info{};
        info.hdr.hwndFrom = bar->m_hWnd;
        info.hdr.idFrom = 128;
        info.hdr.code = TBN_GETBUTTONINFOW;
        info.iItem = c.item;
        info.pszText = text;
        info.cchText = c.cch;
        // The notification goes to the frame, as the control would send it to its parent, and
        // idFrom 128 matches the bar's id.
        LRESULT answer = frame->SendMessage(WM_NOTIFY, 128, reinterpret_cast<LPARAM>(&info));
        EXPECT_EQ(answer, c.answer);
        EXPECT_EQ(std::u16string(text), c.text);
        if (c.answer) {
            EXPECT_EQ(info.tbButton.idCommand, static_cast<int>(ids[c.item]));
            // The image index reported is the item's position in the list.
            EXPECT_EQ(info.tbButton.iBitmap, c.item);
            EXPECT_EQ(info.tbButton.iString, -1);
        }
    }
}

} // namespace

namespace {

TEST_F(CoolToolBarTest, APositionChangeClearsTheDragFlagOnlyWhenTheBarHasADockContext)
{
    bartest::NotifiedFrame* frame = MakeFrame();
    // This bar is made on the stack without MakeBar, so docking starts out disabled and no dock
    // context exists. It is destroyed by hand at the end of the test.
    CTkCoolToolBar bar;
    ASSERT_TRUE(bar.Create(frame, WS_CHILD | WS_VISIBLE | CBRS_ALIGN_TOP, 128));
    ASSERT_EQ(bar.m_pDockContext, nullptr);
    // Before docking is enabled the bar moves without a dock context.
    bar.SetWindowPos(nullptr, 5, 5, 100, 30, SWP_NOZORDER | SWP_NOACTIVATE);
    bar.EnableBarDocking(CBRS_ALIGN_ANY, 1);
    ASSERT_NE(bar.m_pDockContext, nullptr);
    EXPECT_EQ(bar.GetOwner(), frame) << "the parent owns the bar";
    // Once docking is enabled, a position change is expected to clear the context's dragging flag.
    bar.m_pDockContext->m_bDragging = TRUE;
    bar.SetWindowPos(nullptr, 6, 6, 100, 30, SWP_NOZORDER | SWP_NOACTIVATE);
    EXPECT_FALSE(bar.m_pDockContext->m_bDragging);
    bar.DestroyWindow();
}

} // namespace
