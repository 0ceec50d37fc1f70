// Scroll bars: a window's own (WS_HSCROLL, WS_VSCROLL) and the "ScrollBar" control; their
// information, the messages a press sends, ScrollWindowEx, and pictures of their states.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/controls/Controls.h"
#include "platform/display/TestDriver.h"
#include "platform/gdi/DeviceContext.h"
#include "platform/gdi/DibFormats.h"
#include "platform/gdi/DibSurface.h"
#include "platform/gdi/GdiObjects.h"
#include "platform/gdi/Rectangles.h"
#include "platform/gdi/Shapes.h"
#include "platform/user/ScrollBars.h"
#include "platform/user/Snapshot.h"
#include "platform/user/Timers.h"
#include "platform/user/User.h"
#include "platform/user/WindowDC.h"
#include "tests/support/SnapshotPath.h"
#include "tests/support/SnapshotReference.h"

using platform::ui::TestDriver;

namespace {

// One scroll notification as received: the target window, WM_VSCROLL or WM_HSCROLL, the code from
// the low word of wParam, the high word as a signed position, and lParam, which is either the
// sending control's handle or 0.
struct Scrolled {
    HWND hwnd;
    UINT message;
    WORD code;
    int pos;
    LPARAM from;
};

// Shared log written by RecordingProc for every window of the test class. SetUp empties it, and
// tests clear it again right before the action they measure.
std::vector<Scrolled> scrolls;

LRESULT CALLBACK RecordingProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    // The high word is cast to SHORT so a position keeps its sign: 0xFFFF comes out as -1, not
    // 65535.
    if (message == WM_VSCROLL || message == WM_HSCROLL)
        scrolls.push_back({hwnd, message, LOWORD(static_cast<DWORD>(wParam)),
            static_cast<SHORT>(HIWORD(static_cast<DWORD>(wParam))), lParam});
    // Every message still goes on to DefWindowProcW, so recording does not change how the window
    // behaves.
    return DefWindowProcW(hwnd, message, wParam, lParam);
}

class ScrollBars : public ::testing::Test {
protected:
    void SetUp() override
    {
        platform::ui::InstallDrawing();
        TestDriver::Reset();
        platform::ui::RegisterScrollBarClass();
        WNDCLASSEXW info{};
        info.cbSize = sizeof(info);
        // Windows of this class route every message through RecordingProc, which is how both a
        // window's own bars and the ScrollBar children (which report to this parent) reach the
        // log.
        info.lpfnWndProc = RecordingProc;
        info.hbrBackground = GetSysColorBrush(COLOR_WINDOW);
        info.lpszClassName = u"ScrollTestWindow";
        RegisterClassExW(&info);
        scrolls.clear();
    }
    void TearDown() override
    {
        // Only top-level windows are in made_, and destroying each one also destroys its children;
        // the pump lets the resulting messages run before the driver is reset.
        for (HWND h : made_)
            DestroyWindow(h);
        TestDriver::PumpUntilIdle();
        TestDriver::Reset();
    }
    // Creates a visible window of the given class and pumps until idle so it is painted before
    // use; child windows are left for their parent's destruction.
    HWND Make(DWORD style, RECT r = {30, 30, 230, 180}, HWND parent = nullptr, const char16_t* cls = u"ScrollTestWindow")
    {
        HWND h = CreateWindowExW(0, cls, u"Scrolled", style | WS_VISIBLE, r.left, r.top, r.right - r.left,
            r.bottom - r.top, parent, nullptr, nullptr, nullptr);
        EXPECT_TRUE(h);
        if (!parent)
            made_.push_back(h);
        TestDriver::PumpUntilIdle();
        return h;
    }
    // Sets range, page and position in one call with redraw on; `extra` adds flags such as
    // SIF_DISABLENOSCROLL.
    static void SetInfo(HWND h, int bar, int min, int max, UINT page, int pos, UINT extra = 0)
    {
        SCROLLINFO info{sizeof(info), SIF_RANGE | SIF_PAGE | SIF_POS | extra, min, max, page, pos, 0};
        SetScrollInfo(h, bar, &info, TRUE);
    }
    // A point on the vertical bar `along` pixels from its top, in screen coordinates.
    static POINT OnVerticalBar(HWND h, int along)
    {
        RECT client;
        GetClientRect(h, &client);
        // The x is half a bar width right of the client area, which is where the vertical bar
        // sits; `along` is a client y.
        POINT pt{client.right + GetSystemMetrics(SM_CXVSCROLL) / 2, along};
        ClientToScreen(h, &pt);
        return pt;
    }
    static std::vector<WORD> Codes()
    {
        std::vector<WORD> codes;
        for (const Scrolled& s : scrolls)
            codes.push_back(s.code);
        return codes;
    }
    void Save(HWND h, const std::string& state)
    {
        // Pumps first so pending paints are in the picture; the reference comparison only happens
        // when a reference is kept for that name.
        TestDriver::PumpUntilIdle();
        auto path = testsupport::SnapshotPath("controls", "scrollbar-" + state);
        ASSERT_TRUE(platform::ui::SnapshotWindow(h, path)) << path;
        testsupport::CompareWithReferenceIfKept(path, "controls", "scrollbar-" + state);
    }
    std::vector<HWND> made_;
};

TEST_F(ScrollBars, InformationIsKeptWithinTheRange)
{
    HWND h = Make(WS_OVERLAPPED | WS_VSCROLL);
    // Fields start at -1 so the checks show that GetScrollInfo wrote them.
    SCROLLINFO fresh{sizeof(fresh), SIF_ALL, -1, -1, 9, -1, -1};
    ASSERT_TRUE(GetScrollInfo(h, SB_VERT, &fresh));
    EXPECT_EQ(fresh.nMin, 0);
    EXPECT_EQ(fresh.nMax, 100) << "a window's bars start with the range 0 to 100";
    struct Case {
        int min, max;
        UINT page;
        int pos;
        int wantMax;
        UINT wantPage;
        int wantPos;
    };
    // Each row is min, max, page and requested position, followed by the max, page and position
    // that are kept. With a page of 10, the highest position is 100 - 10 + 1 = 91. A max of 5
    // below a min of 10 is raised to 10, and so is the position. A page of 20 over the ten
    // positions 0..9 is cut to 10. A position of -60 is clamped to the low end, -50.
    std::vector<Case> cases{
        {0, 100, 10, 50, 100, 10, 50},
        {0, 100, 10, 95, 100, 10, 91}, // the page's last line stops at the end
        {0, 100, 0, 150, 100, 0, 100},
        {0, 100, 0, -5, 100, 0, 0},
        {10, 5, 0, 0, 10, 0, 10},      // max below min
        {0, 9, 20, 3, 9, 10, 0},       // a page larger than the range
        {-50, 50, 25, -60, 50, 25, -50},
    };
    for (const Case& c : cases) {
        // SIF_DISABLENOSCROLL keeps the bar present even for ranges that fit in one page, as in
        // the oversized-page row.
        SetInfo(h, SB_VERT, c.min, c.max, c.page, c.pos, SIF_DISABLENOSCROLL);
        SCROLLINFO info{sizeof(info), SIF_ALL, 0, 0, 0, 0, 0};
        ASSERT_TRUE(GetScrollInfo(h, SB_VERT, &info));
        EXPECT_EQ(info.nMax, c.wantMax) << c.min << ".." << c.max;
        EXPECT_EQ(info.nPage, c.wantPage) << c.min << ".." << c.max;
        EXPECT_EQ(info.nPos, c.wantPos) << c.min << ".." << c.max << " at " << c.pos;
        EXPECT_EQ(GetScrollPos(h, SB_VERT), c.wantPos);
    }
    // The last row left the position at -50, which SetScrollPos returns.
    EXPECT_EQ(SetScrollPos(h, SB_VERT, 20, TRUE), -50) << "the previous position";
    int min = 0, max = 0;
    EXPECT_TRUE(GetScrollRange(h, SB_VERT, &min, &max));
    EXPECT_EQ(std::make_pair(min, max), std::make_pair(-50, 50));
    // 7 names no bar, so the call fails.
    EXPECT_FALSE(GetScrollInfo(h, 7, &fresh));
}

TEST_F(ScrollBars, ARangeWithNothingToScrollHidesTheBarUnlessToldToDisableIt)
{
    // Made without WS_VSCROLL, so the style bit itself shows whether setting the information added
    // or removed the bar.
    HWND h = Make(WS_OVERLAPPED);
    auto shown = [&] { return (GetWindowLongW(h, GWL_STYLE) & WS_VSCROLL) != 0; };
    RECT before;
    GetClientRect(h, &before);
    SetInfo(h, SB_VERT, 0, 50, 10, 0);
    EXPECT_TRUE(shown());
    RECT with;
    GetClientRect(h, &with);
    EXPECT_EQ(with.right, before.right - GetSystemMetrics(SM_CXVSCROLL)) << "the bar takes its width from the client area";
    // 0..5 has six positions, all of which fit in a page of 10, so there is nothing to scroll and
    // the bar goes away.
    SetInfo(h, SB_VERT, 0, 5, 10, 0);
    EXPECT_FALSE(shown());
    SetInfo(h, SB_VERT, 0, 5, 10, 0, SIF_DISABLENOSCROLL);
    EXPECT_TRUE(shown());
    EXPECT_TRUE(ShowScrollBar(h, SB_VERT, FALSE));
    EXPECT_FALSE(shown());
    // SB_BOTH also adds the horizontal bar, which was never there.
    EXPECT_TRUE(ShowScrollBar(h, SB_BOTH, TRUE));
    EXPECT_TRUE(GetWindowLongW(h, GWL_STYLE) & WS_HSCROLL);
}

TEST_F(ScrollBars, PressesSendTheirCodesToTheWindow)
{
    HWND h = Make(WS_OVERLAPPED | WS_VSCROLL, {30, 30, 230, 230});
    RECT client;
    GetClientRect(h, &client);
    int arrow = GetSystemMetrics(SM_CXVSCROLL);
    struct Case {
        const char* what;
        int along; // from the bar's top
        std::vector<WORD> codes;
    };
    // With position 50 of 0..100, the thumb sits mid-track, so five pixels past either arrow lands
    // on the track on that side of the thumb.
    std::vector<Case> cases{
        {"up arrow", arrow / 2, {SB_LINEUP, SB_ENDSCROLL}},
        {"down arrow", client.bottom - arrow / 2, {SB_LINEDOWN, SB_ENDSCROLL}},
        {"track above the thumb", arrow + 5, {SB_PAGEUP, SB_ENDSCROLL}},
        {"track below the thumb", client.bottom - arrow - 5, {SB_PAGEDOWN, SB_ENDSCROLL}},
    };
    for (const Case& c : cases) {
        // Each case starts from the same information and an empty log.
        SetInfo(h, SB_VERT, 0, 100, 10, 50);
        scrolls.clear();
        TestDriver::Click(OnVerticalBar(h, c.along));
        TestDriver::PumpUntilIdle();
        // Moves the clock past the double-click time so the next case's click is not taken as the
        // second half of a double click.
        platform::ui::AdvanceTickCount(GetDoubleClickTime() + 1);
        EXPECT_EQ(Codes(), c.codes) << c.what;
        for (const Scrolled& s : scrolls)
            EXPECT_EQ(s.from, 0) << "a window's own bar sends no handle";
    }
    // No press leaves the mouse captured.
    EXPECT_EQ(GetCapture(), nullptr);

    // The thumb follows the mouse, then lands where it was let go.
    SetInfo(h, SB_VERT, 0, 100, 10, 0);
    scrolls.clear();
    int thumbMiddle = arrow + 4;
    TestDriver::Drag(OnVerticalBar(h, thumbMiddle), OnVerticalBar(h, client.bottom - arrow - 2));
    TestDriver::PumpUntilIdle();
    ASSERT_GE(scrolls.size(), 3u);
    EXPECT_EQ(scrolls[scrolls.size() - 3].code, SB_THUMBTRACK);
    EXPECT_EQ(scrolls[scrolls.size() - 2].code, SB_THUMBPOSITION);
    EXPECT_EQ(scrolls.back().code, SB_ENDSCROLL);
    // 91 is the highest position a page of 10 allows in 0..100.
    EXPECT_EQ(scrolls[scrolls.size() - 2].pos, 91) << "dragged to the end of the track";
    // The position stays 0 because the bar leaves moving it to the window, and RecordingProc never
    // does.
    EXPECT_EQ(GetScrollPos(h, SB_VERT), 0) << "the window moves the position itself";
}

TEST_F(ScrollBars, AHeldArrowRepeatsAndADisabledOneSendsNothing)
{
    HWND h = Make(WS_OVERLAPPED | WS_VSCROLL, {30, 30, 230, 230});
    SetInfo(h, SB_VERT, 0, 100, 10, 50);
    RECT client;
    GetClientRect(h, &client);
    // Four pixels above the client bottom is on the down arrow.
    POINT down = OnVerticalBar(h, client.bottom - 4);
    // These steps run while the button is held. Advancing the tick count by 401 and then by 51
    // each brings one more SB_LINEDOWN after the one sent on the press. The last step takes the
    // pressed picture and releases the button.
    TestDriver::QueueModalStep([](HWND) { platform::ui::AdvanceTickCount(401); });
    TestDriver::QueueModalStep([](HWND) { platform::ui::AdvanceTickCount(51); });
    TestDriver::QueueModalStep([&](HWND) {
        Save(h, "pressed");
        TestDriver::Release(WM_LBUTTONDOWN, down);
    });
    TestDriver::Press(WM_LBUTTONDOWN, down);
    TestDriver::PumpUntilIdle();
    EXPECT_EQ(Codes(), (std::vector<WORD>{SB_LINEDOWN, SB_LINEDOWN, SB_LINEDOWN, SB_ENDSCROLL}));

    platform::ui::AdvanceTickCount(GetDoubleClickTime() + 1);
    scrolls.clear();
    // With the down arrow disabled, a click on it sends no notification at all.
    EXPECT_TRUE(EnableScrollBar(h, SB_VERT, ESB_DISABLE_DOWN));
    TestDriver::Click(down);
    TestDriver::PumpUntilIdle();
    EXPECT_TRUE(scrolls.empty());
    Save(h, "down-disabled");
}

TEST_F(ScrollBars, TheControlReportsToItsParentWithItsHandle)
{
    HWND parent = Make(WS_OVERLAPPEDWINDOW, {20, 20, 300, 200});
    // Children of parent, so they are not in made_ and are destroyed along with it.
    HWND horz = Make(WS_CHILD | SBS_HORZ, {10, 10, 210, 27}, parent, u"ScrollBar");
    HWND vert = Make(WS_CHILD | SBS_VERT, {230, 10, 247, 140}, parent, u"ScrollBar");
    SCROLLINFO info{sizeof(info), SIF_ALL, 0, 20, 5, 3, 0};
    // SetScrollInfo returns the new position. SBM_SETRANGE answers 0, and SBM_SETPOS returns the
    // previous position, which is still 0.
    EXPECT_EQ(SetScrollInfo(horz, SB_CTL, &info, TRUE), 3);
    EXPECT_EQ(SendMessageW(vert, SBM_SETRANGE, 0, 10), 0);
    EXPECT_EQ(SendMessageW(vert, SBM_SETPOS, 4, TRUE), 0);
    EXPECT_EQ(SendMessageW(vert, SBM_GETPOS, 0, 0), 4);
    EXPECT_EQ(GetScrollPos(horz, SB_CTL), 3);
    TestDriver::PumpUntilIdle();
    scrolls.clear();
    // x 195 of the 200-wide horizontal control is on its right arrow.
    TestDriver::Click(TestDriver::ScreenPoint(horz, {195, 8}));
    TestDriver::PumpUntilIdle();
    ASSERT_EQ(Codes(), (std::vector<WORD>{SB_LINERIGHT, SB_ENDSCROLL}));
    EXPECT_EQ(scrolls[0].hwnd, parent);
    EXPECT_EQ(scrolls[0].message, static_cast<UINT>(WM_HSCROLL));
    // Unlike a window's own bar, the control names itself by its handle in lParam, and the message
    // goes to its parent.
    EXPECT_EQ(scrolls[0].from, reinterpret_cast<LPARAM>(horz));
    Save(parent, "controls");
    EnableWindow(horz, FALSE);
    EnableWindow(vert, FALSE);
    Save(parent, "controls-disabled");
}

TEST_F(ScrollBars, ScrollWindowMovesPixelsAndChildrenAndInvalidatesTheRest)
{
    HWND h = Make(WS_OVERLAPPED, {30, 30, 230, 180});
    HWND child = Make(WS_CHILD, {10, 10, 40, 30}, h);
    RECT client;
    GetClientRect(h, &client);
    HDC dc = GetDC(h);
    RECT band{0, 0, client.right, 10};
    HBRUSH red = CreateSolidBrush(RGB(255, 0, 0));
    // Paints a red band across the top 10 rows; ValidateRect then clears the update region, so
    // afterwards the only pending paint is what the scroll invalidates.
    FillRect(dc, &band, red);
    DeleteObject(red);
    ReleaseDC(h, dc);
    ValidateRect(h, nullptr);
    RECT updated{};
    // Scrolling down by 20 uncovers rows 0 to 19, which are reported in `updated` and invalidated;
    // SW_SCROLLCHILDREN moves the child from y 10 to 30.
    int kind = ScrollWindowEx(h, 0, 20, nullptr, nullptr, nullptr, &updated, SW_INVALIDATE | SW_SCROLLCHILDREN);
    EXPECT_EQ(kind, SIMPLEREGION);
    EXPECT_EQ(updated.top, 0);
    EXPECT_EQ(updated.bottom, 20);
    RECT pending{};
    GetUpdateRect(h, &pending, FALSE);
    RECT covered{};
    EXPECT_TRUE(IntersectRect(&covered, &pending, &updated) && EqualRect(&covered, &updated)) << "the uncovered band waits for paint";
    RECT childRect;
    GetWindowRect(child, &childRect);
    POINT at{childRect.left, childRect.top};
    ScreenToClient(h, &at);
    EXPECT_EQ(at.y, 30);
    auto image = platform::ui::WindowImage(h);
    ASSERT_TRUE(image);
    RECT window;
    GetWindowRect(h, &window);
    POINT origin{0, 0};
    ClientToScreen(h, &origin);
    // The image covers the whole window, so client point (100, 25) is offset by where the client
    // origin lies inside it; row 25 now holds what band row 5 held.
    int x = origin.x - window.left + 100, y = origin.y - window.top + 25;
    // Only the low 24 bits of the pixel are passed to ColorFromPixel before comparing.
    EXPECT_EQ(platform::ui::ColorFromPixel(image->At(x, y) & 0xFFFFFF), RGB(255, 0, 0)) << "the band moved down by 20";
    // A zero offset scrolls nothing and reports an empty region.
    EXPECT_EQ(ScrollWindowEx(h, 0, 0, nullptr, nullptr, nullptr, nullptr, 0), NULLREGION);
}

TEST_F(ScrollBars, PicturesOfAWindowsOwnBars)
{
    HWND h = Make(WS_OVERLAPPEDWINDOW | WS_VSCROLL | WS_HSCROLL, {30, 30, 250, 190});
    SetInfo(h, SB_VERT, 0, 100, 25, 40);
    SetInfo(h, SB_HORZ, 0, 300, 100, 0);
    Save(h, "window");
    // The second picture shows both bars with all their arrows disabled.
    EnableScrollBar(h, SB_BOTH, ESB_DISABLE_BOTH);
    Save(h, "window-arrows-disabled");
}

} // namespace
