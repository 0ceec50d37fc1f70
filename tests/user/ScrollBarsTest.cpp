/*
 * Checks the vertical scroll bar two ways: how SetScrollInfo clamps the position and page and
 * shows or hides the bar, and how presses on the bar become WM_VSCROLL codes. Both tests use
 * uitest windows, so the default procedure handles the bar. The second test records each
 * WM_VSCROLL through the window's handler and compares the sequence of codes.
 */
#include <gtest/gtest.h>

#include "platform/display/TestDriver.h"
#include "platform/user/ScrollBars.h"
#include "platform/user/WindowDC.h"
#include "tests/user/UiTestSupport.h"

using platform::ui::TestDriver;

TEST(ScrollBars, PositionStaysWithinTheRangeLessThePage)
{
    uitest::RegisterTestClasses();
    HWND hwnd = uitest::Make(WS_POPUP | WS_VISIBLE, nullptr, RECT{0, 0, 100, 100});
    // Worked rows: with range 0..99 and page 10, the highest position is 99 - 10 + 1 = 90, so 95
    // clamps to 90. A page of 50 over range 0..9 shrinks to the 10 values the range holds. Range
    // 5..5 clamps 7 to 5. With page 0, position 20 may reach max 20.
    struct Case {
        int min, max;
        UINT page;
        int pos;
        int expectedPos;
        UINT expectedPage;
        bool shown;
    } cases[] = {
        {0, 99, 10, 50, 50, 10, true},
        {0, 99, 10, 95, 90, 10, true}, // the last page starts at max - page + 1
        {0, 99, 10, -5, 0, 10, true},
        {0, 9, 10, 3, 0, 10, false}, // everything fits: no bar
        {0, 9, 50, 3, 0, 10, false}, // a page larger than the range shrinks to it
        {5, 5, 0, 7, 5, 0, false},
        {-20, 20, 0, 20, 20, 0, true},
    };
    for (const Case& c : cases) {
        SCROLLINFO set{sizeof set, SIF_RANGE | SIF_PAGE | SIF_POS, c.min, c.max, c.page, c.pos, 0};
        // SetScrollInfo returns the position after clamping, not the requested one.
        EXPECT_EQ(SetScrollInfo(hwnd, SB_VERT, &set, TRUE), c.expectedPos) << c.max << " " << c.pos;
        SCROLLINFO got{sizeof got, SIF_ALL, 0, 0, 0, 0, 0};
        ASSERT_TRUE(GetScrollInfo(hwnd, SB_VERT, &got));
        EXPECT_EQ(got.nPos, c.expectedPos);
        EXPECT_EQ(got.nPage, c.expectedPage);
        // The bar is expected only when the range holds more values than one page; the style bit
        // follows that.
        EXPECT_EQ((GetWindowLongPtrW(hwnd, GWL_STYLE) & WS_VSCROLL) != 0, c.shown) << c.max << " " << c.page;
        RECT client{};
        GetClientRect(hwnd, &client);
        // A shown bar takes its width out of the client area, so the client narrows by
        // SM_CXVSCROLL.
        EXPECT_EQ(client.right, c.shown ? 100 - GetSystemMetrics(SM_CXVSCROLL) : 100);
    }
    DestroyWindow(hwnd);
}

TEST(ScrollBars, PressesOnTheBarScrollByLineAndPageAndTheThumbFollowsTheMouse)
{
    platform::ui::InstallDrawing();
    uitest::RegisterTestClasses();
    std::vector<std::pair<WORD, int>> scrolls;
    HWND hwnd = uitest::Make(WS_POPUP | WS_VISIBLE, nullptr, RECT{0, 0, 100, 200}, u"",
        [&](HWND, UINT message, WPARAM wParam, LPARAM) -> std::optional<LRESULT> {
            if (message != WM_VSCROLL)
                return std::nullopt;
            // The position sits in the high word; casting to short keeps it signed.
            scrolls.emplace_back(LOWORD(static_cast<DWORD>(wParam)), static_cast<short>(HIWORD(static_cast<DWORD>(wParam))));
            return 0;
        });
    SCROLLINFO set{sizeof set, SIF_RANGE | SIF_PAGE | SIF_POS, 0, 99, 20, 0, 0};
    SetScrollInfo(hwnd, SB_VERT, &set, TRUE);
    // Lets the bar's layout and painting finish before any press arrives.
    TestDriver::PumpUntilIdle();
    // The horizontal middle of the bar column, which lies at the window's right edge.
    int x = 100 - GetSystemMetrics(SM_CXVSCROLL) / 2;
    // The bar width also serves as the height of each arrow button, so arrow + 3 lands just inside
    // the thumb at position 0.
    int arrow = GetSystemMetrics(SM_CXVSCROLL);
    struct Case {
        POINT from;
        POINT to;
        std::vector<WORD> codes;
    } cases[] = {
        {{x, 3}, {x, 3}, {SB_LINEUP, SB_ENDSCROLL}},
        {{x, 197}, {x, 197}, {SB_LINEDOWN, SB_ENDSCROLL}},
        {{x, 150}, {x, 150}, {SB_PAGEDOWN, SB_ENDSCROLL}},
        {{x, arrow + 3}, {x, arrow + 60}, {SB_THUMBTRACK, SB_THUMBPOSITION, SB_ENDSCROLL}},
    };
    for (const Case& c : cases) {
        scrolls.clear();
        TestDriver::Press(WM_LBUTTONDOWN, c.from);
        // Only the drag case moves the mouse, so the click cases stay a plain press and release.
        if (c.to.y != c.from.y)
            TestDriver::MoveMouse(c.to);
        TestDriver::Release(WM_LBUTTONDOWN, c.to);
        TestDriver::PumpUntilIdle();
        std::vector<WORD> codes;
        for (auto& [code, pos] : scrolls)
            codes.push_back(code);
        EXPECT_EQ(codes, c.codes) << c.from.y;
    }
    // The thumb moved by 57 pixels of a track whose free room stands for positions 0..80.
    ASSERT_FALSE(scrolls.empty());
    // After the loop, scrolls holds only the drag case: index 0 is SB_THUMBTRACK and index 1 is
    // SB_THUMBPOSITION. 80 is 99 - 20 + 1, the highest position with page 20.
    EXPECT_GT(scrolls[0].second, 0);
    EXPECT_LE(scrolls[0].second, 80);
    EXPECT_EQ(scrolls[1].second, scrolls[0].second);
    DestroyWindow(hwnd);
}
