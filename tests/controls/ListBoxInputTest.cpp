/*
 * Tests how the ListBox answers keys, mouse clicks, drags, the wheel and its own scroll bars. The
 * fixture creates a 320 by 240 parent in SetUp and destroys it in TearDown. List makes a bordered
 * list with id 100 holding items "A item", "B item" and so on, and pumps until idle. ItemPoint
 * turns an index into the screen point at the centre of that item, so a click lands on it. The
 * keyboard test is table-driven: each KeyCase sets the starting selection, caret and anchor, gives
 * the list the focus, plays the presses and then compares Selected and the caret index.
 * Notifications are read back from the shared notice log through Codes.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/display/TestDriver.h"
#include "platform/user/ScrollBars.h"
#include "tests/controls/ControlsTestSupport.h"

using namespace controlstest;
using platform::ui::TestDriver;

namespace {

class ListBoxInput : public ::testing::Test {
protected:
    void SetUp() override
    {
        StartStandardControls();
        parent = MakeParent({0, 0, 320, 240});
        TestDriver::PumpUntilIdle();
    }
    void TearDown() override { DestroyWindow(parent); }

    HWND List(DWORD style, int items, RECT rect = {10, 10, 170, 114})
    {
        HWND list = MakeControl(u"ListBox", style | WS_VISIBLE | WS_BORDER, parent, rect, 100);
        UseDialogFont(list);
        for (int i = 0; i < items; ++i) {
            // Item i's text starts with the letter 'A' + i, so the letter case finds "C item" at
            // index 2.
            std::u16string text = std::u16string(1, static_cast<char16_t>(u'A' + i)) + u" item";
            SendMessageW(list, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(text.c_str()));
        }
        // The pump lets the new list finish its deferred work before the test sends input.
        TestDriver::PumpUntilIdle();
        return list;
    }

    // The centre of an item on the screen.
    POINT ItemPoint(HWND list, int index)
    {
        RECT item{};
        SendMessageW(list, LB_GETITEMRECT, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(&item));
        // Averages the item rectangle's edges. The rectangle is in client coordinates, so the item
        // must be in view for the point to hit it.
        return TestDriver::ScreenPoint(list, POINT{(item.left + item.right) / 2, (item.top + item.bottom) / 2});
    }

    HWND parent = nullptr;
};

struct KeyCase {
    const char* what;
    DWORD style;
    int start; // item selected (and caret) before the keys; -1 for none
    std::vector<std::vector<int>> presses; // each press: modifiers held, then the key
    // The expected selected indexes, compared in the order Selected returns them.
    std::vector<int> selected;
    // The expected LB_GETCARETINDEX after all the presses.
    int caret;
};

TEST_F(ListBoxInput, KeysMoveTheCaretAndTheSelection)
{
    // With this page, page down from 3 lands on 3 + 7 - 1 = 9.
    const int page = 7; // 104 pixels of 13-pixel lines, less the border: 7 whole lines
    const KeyCase cases[] = {
        {"down from nothing selects the caret's item", 0, -1, {{VK_DOWN}}, {0}, 0},
        {"down", 0, 3, {{VK_DOWN}}, {4}, 4},
        {"up", 0, 3, {{VK_UP}}, {2}, 2},
        {"up stops at the top", 0, 0, {{VK_UP}}, {0}, 0},
        {"home", 0, 5, {{VK_HOME}}, {0}, 0},
        {"end", 0, 2, {{VK_END}}, {19}, 19},
        {"page down moves a page less one line", 0, 3, {{VK_NEXT}}, {3 + page - 1}, 3 + page - 1},
        {"page up stops at the top", 0, 3, {{VK_PRIOR}}, {0}, 0},
        {"extended: shift extends from the anchor", LBS_EXTENDEDSEL, 2, {{VK_SHIFT, VK_DOWN}, {VK_SHIFT, VK_DOWN}}, {2, 3, 4}, 4},
        {"extended: shift back over the anchor", LBS_EXTENDEDSEL, 5, {{VK_SHIFT, VK_UP}, {VK_SHIFT, VK_UP}}, {3, 4, 5}, 3},
        {"extended: a plain arrow selects one", LBS_EXTENDEDSEL, 2, {{VK_SHIFT, VK_DOWN}, {VK_DOWN}}, {4}, 4},
        {"extended: control moves the caret only", LBS_EXTENDEDSEL, 2, {{VK_CONTROL, VK_DOWN}}, {2}, 3},
        {"extended: control and space add the caret's item", LBS_EXTENDEDSEL, 2, {{VK_CONTROL, VK_DOWN}, {VK_CONTROL, VK_SPACE}}, {2, 3}, 3},
        {"multiple: arrows move the caret only", LBS_MULTIPLESEL, 2, {{VK_DOWN}, {VK_DOWN}}, {2}, 4},
        {"multiple: space toggles", LBS_MULTIPLESEL, 2, {{VK_DOWN}, {VK_SPACE}, {VK_UP}, {VK_SPACE}}, {3}, 2},
        {"a letter goes to the next item starting with it", 0, 0, {{'C'}}, {2}, 2},
    };
    for (const KeyCase& c : cases) {
        // Each case gets a fresh 20-item list, destroyed at the end of the loop, so no state
        // carries over between cases.
        HWND list = List(c.style, 20);
        if (c.start >= 0) {
            // In multiple-selection lists the start is set with LB_SETSEL, caret and anchor
            // separately, so shift-extension counts from that item. LB_SETCURSEL answers LB_ERR
            // for these lists, as ListBoxMessagesTest checks.
            if (c.style & (LBS_EXTENDEDSEL | LBS_MULTIPLESEL)) {
                SendMessageW(list, LB_SETSEL, TRUE, c.start);
                SendMessageW(list, LB_SETCARETINDEX, static_cast<WPARAM>(c.start), 0);
                SendMessageW(list, LB_SETANCHORINDEX, static_cast<WPARAM>(c.start), 0);
            } else {
                // In a single-selection list LB_SETCURSEL sets the one selected item.
                SendMessageW(list, LB_SETCURSEL, static_cast<WPARAM>(c.start), 0);
            }
        }
        SetFocus(list);
        for (const auto& press : c.presses)
            PressKeys(press);
        EXPECT_EQ(Selected(list), c.selected) << c.what;
        EXPECT_EQ(SendMessageW(list, LB_GETCARETINDEX, 0, 0), c.caret) << c.what;
        DestroyWindow(list);
    }
}

TEST_F(ListBoxInput, TheUsersChangesAreNotifiedWithLbsNotifyOnly)
{
    // The same user actions are played with and without LBS_NOTIFY; only the first run may report
    // anything.
    for (DWORD notify : {static_cast<DWORD>(LBS_NOTIFY), static_cast<DWORD>(0)}) {
        HWND list = List(notify, 5);
        ClearNotices();
        TestDriver::Click(ItemPoint(list, 1));
        TestDriver::PumpUntilIdle();
        TestDriver::PressKey(VK_DOWN);
        TestDriver::PumpUntilIdle();
        // Notifications for the run with LBS_NOTIFY: the click gives SETFOCUS and SELCHANGE, the
        // down arrow a second SELCHANGE, and the double-click's first press a third before its
        // DBLCLK. Leaving the list gives KILLFOCUS. This LB_SETCURSEL adds nothing to that list.
        SendMessageW(list, LB_SETCURSEL, 4, 0); // a program's change is not the user's
        TestDriver::DoubleClick(ItemPoint(list, 0));
        TestDriver::PumpUntilIdle();
        SetFocus(parent);
        std::vector<WORD> expected;
        if (notify)
            expected = {LBN_SETFOCUS, LBN_SELCHANGE, LBN_SELCHANGE, LBN_SELCHANGE, LBN_DBLCLK, LBN_KILLFOCUS};
        EXPECT_EQ(Codes(list), expected) << notify;
        // In both runs the double-click leaves item 0 selected.
        EXPECT_EQ(SendMessageW(list, LB_GETCURSEL, 0, 0), 0);
        DestroyWindow(list);
    }
}

TEST_F(ListBoxInput, ExtendedSelectionByMouse)
{
    HWND list = List(LBS_EXTENDEDSEL, 6);
    TestDriver::Click(ItemPoint(list, 1));
    TestDriver::KeyDown(VK_SHIFT);
    // Shift-click selects everything from the anchor at item 1 through item 4.
    TestDriver::Click(ItemPoint(list, 4));
    TestDriver::KeyUp(VK_SHIFT);
    TestDriver::PumpUntilIdle();
    EXPECT_EQ(Selected(list), (std::vector<int>{1, 2, 3, 4}));
    TestDriver::KeyDown(VK_CONTROL);
    // Control-click toggles item 2 alone and leaves the rest of the selection as it was.
    TestDriver::Click(ItemPoint(list, 2));
    TestDriver::KeyUp(VK_CONTROL);
    TestDriver::PumpUntilIdle();
    EXPECT_EQ(Selected(list), (std::vector<int>{1, 3, 4}));
    // A plain drag starts a new selection, replacing 1, 3 and 4 with the items it crosses, and
    // capture must be released when it ends.
    TestDriver::Drag(ItemPoint(list, 0), ItemPoint(list, 2));
    TestDriver::PumpUntilIdle();
    EXPECT_EQ(Selected(list), (std::vector<int>{0, 1, 2}));
    EXPECT_EQ(GetCapture(), nullptr);
}

TEST_F(ListBoxInput, AMultipleSelectionListTogglesEachClick)
{
    HWND list = List(LBS_MULTIPLESEL, 4);
    // Clicks toggle in turn: 0 on, 2 on, 0 off, 3 on, leaving items 2 and 3.
    for (int i : {0, 2, 0, 3})
        TestDriver::Click(ItemPoint(list, i));
    TestDriver::PumpUntilIdle();
    EXPECT_EQ(Selected(list), (std::vector<int>{2, 3}));
}

TEST_F(ListBoxInput, TheScrollBarShowsOnlyWithMoreItemsThanFit)
{
    HWND list = List(WS_VSCROLL, 3);
    RECT client{};
    GetClientRect(list, &client);
    // Three items fit, so the list removes WS_VSCROLL from its style and the client spans the full
    // 160 pixels less 1 pixel of border on each side.
    EXPECT_FALSE(GetWindowLongPtrW(list, GWL_STYLE) & WS_VSCROLL);
    EXPECT_EQ(client.right, 160 - 2);
    for (int i = 0; i < 27; ++i)
        SendMessageW(list, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(u"more"));
    GetClientRect(list, &client);
    // Thirty items no longer fit, so the bar appears and the client narrows by its width.
    EXPECT_TRUE(GetWindowLongPtrW(list, GWL_STYLE) & WS_VSCROLL);
    EXPECT_EQ(client.right, 160 - 2 - GetSystemMetrics(SM_CXVSCROLL));
    SendMessageW(list, LB_RESETCONTENT, 0, 0);
    // Emptying the list hides the bar again.
    EXPECT_FALSE(GetWindowLongPtrW(list, GWL_STYLE) & WS_VSCROLL);
}

TEST_F(ListBoxInput, TheScrollBarScrollsByLinePageAndThumb)
{
    HWND list = List(WS_VSCROLL | LBS_NOINTEGRALHEIGHT, 30);
    RECT window = TestDriver::ScreenRect(list);
    // x runs down the middle of the bar, inside the 1-pixel border.
    int bar = window.right - 1 - GetSystemMetrics(SM_CXVSCROLL) / 2;
    // Points 4 pixels inside the bottom and top borders fall on the down and up arrows.
    POINT down{bar, window.bottom - 1 - 4};
    POINT up{bar, window.top + 1 + 4};
    TestDriver::Click(down);
    TestDriver::PumpUntilIdle();
    EXPECT_EQ(SendMessageW(list, LB_GETTOPINDEX, 0, 0), 1);
    TestDriver::Click(up);
    TestDriver::PumpUntilIdle();
    EXPECT_EQ(SendMessageW(list, LB_GETTOPINDEX, 0, 0), 0);
    // The track under the thumb pages down: 7 whole lines show, so a page is 6.
    TestDriver::Click(POINT{bar, window.bottom - 1 - GetSystemMetrics(SM_CYVSCROLL) - 3});
    TestDriver::PumpUntilIdle();
    EXPECT_EQ(SendMessageW(list, LB_GETTOPINDEX, 0, 0), 6);
    // The thumb dragged to the bottom shows the last page.
    int thumbY = window.top + 1 + GetSystemMetrics(SM_CYVSCROLL);
    SendMessageW(list, LB_SETTOPINDEX, 0, 0);
    // The drag starts inside the thumb, just under the up arrow, and ends well below the window.
    // This scrolls to the last page, where items 23 to 29 show, and capture must be released
    // afterwards.
    TestDriver::Drag(POINT{bar, thumbY + 3}, POINT{bar, window.bottom + 40});
    TestDriver::PumpUntilIdle();
    EXPECT_EQ(SendMessageW(list, LB_GETTOPINDEX, 0, 0), 30 - 7);
    EXPECT_EQ(GetCapture(), nullptr);
    // One notch of the wheel toward the top moves the list up 3 lines, from 23 to 20.
    SendMessageW(list, WM_MOUSEWHEEL, MAKEWPARAM(0, WHEEL_DELTA), 0);
    EXPECT_EQ(SendMessageW(list, LB_GETTOPINDEX, 0, 0), 30 - 7 - 3);
}

TEST_F(ListBoxInput, TheWindowScrollBarHoldsTheListsRangePageAndTop)
{
    HWND list = List(WS_VSCROLL | LBS_NOINTEGRALHEIGHT, 30);
    SendMessageW(list, LB_SETTOPINDEX, 12, 0);
    // For 30 items the range is 0 to 29, the page is the 7 whole lines shown, and the position
    // follows the top index.
    SCROLLINFO info{sizeof(info), SIF_RANGE | SIF_PAGE | SIF_POS, 0, 0, 0, 0, 0};
    ASSERT_TRUE(GetScrollInfo(list, SB_VERT, &info));
    EXPECT_EQ(info.nMin, 0);
    EXPECT_EQ(info.nMax, 29);
    EXPECT_EQ(info.nPage, 7u); // whole lines that show
    EXPECT_EQ(info.nPos, 12);
    // SB_BOTTOM scrolls to the last full page, 30 - 7 = 23.
    SendMessageW(list, WM_VSCROLL, SB_BOTTOM, 0);
    EXPECT_EQ(GetScrollPos(list, SB_VERT), 30 - 7);
    // A list made without a bar never grows one, however long it gets.
    HWND bare = List(LBS_NOINTEGRALHEIGHT, 30, {200, 10, 360, 114});
    EXPECT_FALSE(GetWindowLongPtrW(bare, GWL_STYLE) & (WS_VSCROLL | WS_HSCROLL));
    SendMessageW(bare, LB_SETHORIZONTALEXTENT, 400, 0);
    EXPECT_FALSE(GetWindowLongPtrW(bare, GWL_STYLE) & (WS_VSCROLL | WS_HSCROLL));
}

TEST_F(ListBoxInput, AHorizontalExtentWiderThanTheListScrollsSideways)
{
    // The existing comment names the scroll code used through this constant.
    constexpr WORD ScrollToEnd = 7; // SB_BOTTOM
    HWND list = List(WS_HSCROLL, 3);
    // With three short items and no extent set, the horizontal bar stays hidden.
    EXPECT_FALSE(GetWindowLongPtrW(list, GWL_STYLE) & WS_HSCROLL);
    SendMessageW(list, LB_SETHORIZONTALEXTENT, 400, 0);
    EXPECT_EQ(SendMessageW(list, LB_GETHORIZONTALEXTENT, 0, 0), 400);
    EXPECT_TRUE(GetWindowLongPtrW(list, GWL_STYLE) & WS_HSCROLL);
    // Scrolls to the far end of the 400-pixel extent.
    SendMessageW(list, WM_HSCROLL, MAKEWPARAM(ScrollToEnd, 0), 0);
    RECT item{}, client{};
    GetClientRect(list, &client);
    SendMessageW(list, LB_GETITEMRECT, 0, reinterpret_cast<LPARAM>(&item));
    // Items are shifted left by the hidden width, 400 less the client width, and the rectangle's
    // right edge stays at client.right.
    EXPECT_EQ(item.left, -(400 - client.right));
    EXPECT_EQ(item.right, client.right);
}

TEST_F(ListBoxInput, AParentMayDestroyTheControlFromItsNotification)
{
    // The parent destroys the control from inside the notification it is handling: a selection
    // change for the list, a drop-down for the combo box.
    HWND host = MakeParent({0, 0, 300, 200}, [](HWND, UINT message, WPARAM wParam, LPARAM lParam) -> std::optional<LRESULT> {
        WORD code = HIWORD(wParam);
        if (message == WM_COMMAND && (code == LBN_SELCHANGE || code == CBN_DROPDOWN))
            DestroyWindow(reinterpret_cast<HWND>(lParam));
        return std::nullopt;
    });
    HWND list = MakeControl(u"ListBox", LBS_NOTIFY | WS_VISIBLE, host, {10, 10, 150, 100}, 1);
    SendMessageW(list, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(u"one"));
    HWND combo = MakeControl(u"ComboBox", CBS_DROPDOWNLIST | WS_VISIBLE, host, {160, 10, 290, 100}, 2);
    TestDriver::PumpUntilIdle();
    // One click on each control raises its notification.
    TestDriver::Click(TestDriver::ScreenPoint(list, POINT{5, 5}));
    TestDriver::Click(TestDriver::ScreenPoint(combo, POINT{5, 5}));
    TestDriver::PumpUntilIdle();
    // Both controls must be gone, and no capture may be left behind by the destroyed windows.
    EXPECT_FALSE(IsWindow(list));
    EXPECT_FALSE(IsWindow(combo));
    EXPECT_EQ(GetCapture(), nullptr);
    DestroyWindow(host);
}

} // namespace
