/*
 * Tests window geometry: client sizes left by frames, hit-test codes, SetWindowPos notifications
 * and limits, ShowWindow state changes, coordinate mapping, point lookups and z-order and
 * hierarchy. Windows come from the uitest helper Make, and messages are checked through its shared
 * log, so tests that read the log clear it before the calls they inspect. The expected numbers
 * follow from fixed metrics: 1-pixel borders, 3-pixel dialog frames, 4-pixel sizing frames,
 * 2-pixel client edges, a 19-pixel caption and menu bar, a 16-pixel tool caption and 16-pixel
 * scroll bars.
 */
#include <gtest/gtest.h>

#include "platform/user/NonClient.h"
#include "tests/user/UiTestSupport.h"

using namespace uitest;

namespace {
RECT ClientOf(HWND hwnd)
{
    // Zero-initialised, so a failed call yields an empty rectangle rather than garbage.
    RECT r{};
    GetClientRect(hwnd, &r);
    return r;
}

RECT WindowOf(HWND hwnd)
{
    RECT r{};
    GetWindowRect(hwnd, &r);
    return r;
}

// EqualRect takes pointers; taking references lets callers pass temporaries such as RECT{5, 5, 85,
// 85}.
bool Same(const RECT& a, const RECT& b) { return EqualRect(&a, &b); }
} // namespace

TEST(NonClientArea, ClientSizeFollowsBordersCaptionsEdgesAndScrollBars)
{
    struct Case {
        DWORD style;
        DWORD exStyle;
        int width;
        int height;
    };
    // Worked example: WS_POPUP | WS_CAPTION has a 3-pixel frame and a 19-pixel caption, so 200 - 6
    // = 194 and 150 - 6 - 19 = 125. The tool window's 16-pixel caption gives 150 - 6 - 16 = 128,
    // and WS_EX_DLGMODALFRAME adds nothing beyond WS_CAPTION here.
    const Case cases[] = {
        {WS_POPUP, 0, 200, 150},
        {WS_POPUP | WS_BORDER, 0, 198, 148},
        {WS_POPUP | WS_CAPTION, 0, 194, 125},
        {WS_OVERLAPPEDWINDOW, 0, 192, 123},
        {WS_POPUP | WS_THICKFRAME, 0, 192, 142},
        {WS_POPUP, WS_EX_CLIENTEDGE, 196, 146},
        {WS_POPUP, WS_EX_STATICEDGE, 198, 148},
        {WS_POPUP | WS_VSCROLL | WS_HSCROLL, 0, 184, 134},
        {WS_POPUP | WS_CAPTION, WS_EX_TOOLWINDOW, 194, 128},
        {WS_POPUP | WS_CAPTION, WS_EX_DLGMODALFRAME, 194, 125},
    };
    for (const Case& c : cases) {
        HWND hwnd = Make(c.style, nullptr, {0, 0, 200, 150}, u"", nullptr, c.exStyle);
        RECT client = ClientOf(hwnd);
        EXPECT_EQ(client.right, c.width) << std::hex << c.style << " " << c.exStyle;
        EXPECT_EQ(client.bottom, c.height) << std::hex << c.style << " " << c.exStyle;
        // AdjustWindowRectEx is the inverse, scroll bars aside.
        if (!(c.style & (WS_VSCROLL | WS_HSCROLL))) {
            RECT r{0, 0, c.width, c.height};
            // FALSE says there is no menu, matching the menu-less windows above.
            AdjustWindowRectEx(&r, c.style, FALSE, c.exStyle);
            EXPECT_EQ(r.right - r.left, 200);
            EXPECT_EQ(r.bottom - r.top, 150);
        }
        DestroyWindow(hwnd);
    }
    HWND framed = Make(WS_OVERLAPPEDWINDOW, nullptr, {0, 0, 200, 150});
    HMENU bar = CreateMenu();
    SetMenu(framed, bar);
    // A menu bar takes 19 more rows from the client area: 123 - 19 = 104.
    EXPECT_EQ(ClientOf(framed).bottom, 123 - 19);
    DestroyWindow(framed);
    DestroyMenu(bar);
}

TEST(NonClientArea, HitTestGivesEveryCodeOfTheStandardFrame)
{
    // On screen the window spans x 100 to 400 and y 100 to 300; the 4-pixel sizing frame ends at
    // 104, and the caption runs from y 104 to 123.
    HWND hwnd = Make(WS_OVERLAPPEDWINDOW, nullptr, {100, 100, 400, 300});
    struct Case {
        POINT pt;
        LRESULT hit;
    };
    // (110, 101) is still HTTOPLEFT, so the corner zone reaches along the top edge past the
    // 4-pixel frame; the caption buttons sit at the right end of the caption row, the system menu
    // at the left.
    const Case cases[] = {
        {{99, 150}, HTNOWHERE}, {{200, 200}, HTCLIENT}, {{101, 200}, HTLEFT}, {{398, 200}, HTRIGHT},
        {{250, 101}, HTTOP}, {{250, 298}, HTBOTTOM}, {{101, 101}, HTTOPLEFT}, {{110, 101}, HTTOPLEFT},
        {{398, 101}, HTTOPRIGHT}, {{101, 298}, HTBOTTOMLEFT}, {{398, 298}, HTBOTTOMRIGHT}, {{250, 110}, HTCAPTION},
        {{385, 112}, HTCLOSE}, {{368, 112}, HTMAXBUTTON}, {{350, 112}, HTMINBUTTON}, {{110, 112}, HTSYSMENU},
    };
    for (const Case& c : cases)
        EXPECT_EQ(SendMessageW(hwnd, WM_NCHITTEST, 0, MAKELPARAM(c.pt.x, c.pt.y)), c.hit) << c.pt.x << "," << c.pt.y;
    HMENU bar = CreateMenu();
    SetMenu(hwnd, bar);
    // With a menu, the row just below the caption (y 123 onward) is the menu bar, and y 130 falls
    // in it.
    EXPECT_EQ(SendMessageW(hwnd, WM_NCHITTEST, 0, MAKELPARAM(200, 130)), HTMENU);
    DestroyWindow(hwnd);
    DestroyMenu(bar);

    // Inside the 1-pixel border, each scroll bar takes 16 pixels (x or y 83 to 98). (90, 90) is
    // the square where the two bars meet and hits nothing; (0, 50) is on the border.
    HWND scrolled = Make(WS_POPUP | WS_BORDER | WS_VSCROLL | WS_HSCROLL, nullptr, {0, 0, 100, 100});
    EXPECT_EQ(SendMessageW(scrolled, WM_NCHITTEST, 0, MAKELPARAM(90, 40)), HTVSCROLL);
    EXPECT_EQ(SendMessageW(scrolled, WM_NCHITTEST, 0, MAKELPARAM(40, 90)), HTHSCROLL);
    EXPECT_EQ(SendMessageW(scrolled, WM_NCHITTEST, 0, MAKELPARAM(90, 90)), HTNOWHERE);
    EXPECT_EQ(SendMessageW(scrolled, WM_NCHITTEST, 0, MAKELPARAM(0, 50)), HTBORDER);
    DestroyWindow(scrolled);

    HWND help = Make(WS_POPUP | WS_CAPTION | WS_SYSMENU, nullptr, {0, 0, 200, 100}, u"", nullptr, WS_EX_CONTEXTHELP);
    RECT button;
    // The help button's place is read from CaptionButtonRect, and the probe goes 2 pixels inside
    // it.
    ASSERT_TRUE(platform::ui::CaptionButtonRect(help, HTHELP, &button));
    EXPECT_EQ(SendMessageW(help, WM_NCHITTEST, 0, MAKELPARAM(button.left + 2, button.top + 2)), HTHELP);
    DestroyWindow(help);
}

TEST(SetWindowPosition, NotificationsFollowWhatChanged)
{
    HWND hwnd = Make(WS_POPUP | WS_VISIBLE, nullptr, {0, 0, 100, 100});
    const std::vector<UINT> watched{WM_WINDOWPOSCHANGING, WM_NCCALCSIZE, WM_WINDOWPOSCHANGED, WM_MOVE, WM_SIZE};
    struct Case {
        int x, y, cx, cy;
        UINT flags;
        std::vector<UINT> expected;
    };
    // A pure move sends no WM_NCCALCSIZE or WM_SIZE, a pure resize no WM_MOVE, a call with neither
    // only the changing and changed pair, and SWP_NOSENDCHANGING suppresses WM_WINDOWPOSCHANGING.
    const Case cases[] = {
        {10, 20, 150, 120, SWP_NOZORDER | SWP_NOACTIVATE,
            {WM_WINDOWPOSCHANGING, WM_NCCALCSIZE, WM_WINDOWPOSCHANGED, WM_MOVE, WM_SIZE}},
        {30, 40, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE, {WM_WINDOWPOSCHANGING, WM_WINDOWPOSCHANGED, WM_MOVE}},
        {0, 0, 80, 80, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE,
            {WM_WINDOWPOSCHANGING, WM_NCCALCSIZE, WM_WINDOWPOSCHANGED, WM_SIZE}},
        {0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE, {WM_WINDOWPOSCHANGING, WM_WINDOWPOSCHANGED}},
        {5, 5, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_NOSENDCHANGING, {WM_WINDOWPOSCHANGED, WM_MOVE}},
    };
    for (const Case& c : cases) {
        ClearLog();
        EXPECT_TRUE(SetWindowPos(hwnd, nullptr, c.x, c.y, c.cx, c.cy, c.flags));
        EXPECT_EQ(MessagesOf(hwnd, watched), c.expected) << std::hex << c.flags;
    }
    // The third case left the size at 80x80 and the last moved the window to (5, 5), giving {5, 5,
    // 85, 85}.
    EXPECT_TRUE(Same(WindowOf(hwnd), RECT{5, 5, 85, 85}));

    // WM_WINDOWPOSCHANGING may change the request.
    SetHandler(hwnd, [](HWND, UINT m, WPARAM, LPARAM lParam) -> std::optional<LRESULT> {
        if (m == WM_WINDOWPOSCHANGING)
            reinterpret_cast<WINDOWPOS*>(lParam)->cx = 60;
        return std::nullopt;
    });
    MoveWindow(hwnd, 0, 0, 300, 300, TRUE);
    // The handler's width of 60 replaces the requested 300, while the height of 300 is kept.
    EXPECT_TRUE(Same(WindowOf(hwnd), RECT{0, 0, 60, 300}));
    DestroyWindow(hwnd);
}

TEST(SetWindowPosition, SizableWindowsKeepTheirTrackingLimits)
{
    HWND hwnd = Make(WS_OVERLAPPEDWINDOW, nullptr, {0, 0, 300, 300});
    // A 20x5000 request is out of range both ways: the width is raised to the minimum tracking
    // size and the height lowered to the maximum.
    MoveWindow(hwnd, 0, 0, 20, 5000, FALSE);
    RECT r = WindowOf(hwnd);
    EXPECT_EQ(r.right - r.left, GetSystemMetrics(SM_CXMINTRACK));
    EXPECT_EQ(r.bottom - r.top, GetSystemMetrics(SM_CYMAXTRACK));
    DestroyWindow(hwnd);
}

TEST(ShowWindowCommands, EachCommandLeavesTheRightState)
{
    HWND other = Make(WS_OVERLAPPEDWINDOW | WS_VISIBLE, nullptr, {600, 0, 800, 200}, u"Other");
    HWND hwnd = Make(WS_OVERLAPPEDWINDOW, nullptr, {50, 50, 450, 350}, u"Shown");
    const RECT normal{50, 50, 450, 350};
    // The screen grown by the 4-pixel sizing frame on every side, so the frame falls off screen;
    // -4 to 1028 spans a 1024-pixel-wide screen.
    const RECT maximized{-4, -4, 1028, 772};
    struct Step {
        int command;
        BOOL result;
        bool visible, iconic, zoomed, active;
        RECT rect;
    };
    // result is what ShowWindow returns, whether the window was visible before the call: the first
    // SW_SHOWNA returns FALSE because the window was made hidden, and SW_HIDE returns TRUE.
    const Step steps[] = {
        {SW_SHOWNA, FALSE, true, false, false, false, normal},
        {SW_HIDE, TRUE, false, false, false, false, normal},
        {SW_SHOWNORMAL, FALSE, true, false, false, true, normal},
        {SW_MINIMIZE, TRUE, true, true, false, false, {-32000, -32000, -32000 + 160, -32000 + 27}},
        {SW_RESTORE, TRUE, true, false, false, true, normal},
        {SW_SHOWMAXIMIZED, TRUE, true, false, true, true, maximized},
        {SW_SHOWNORMAL, TRUE, true, false, false, true, normal},
        {SW_SHOWMINNOACTIVE, TRUE, true, true, false, false, {-32000, -32000, -32000 + 160, -32000 + 27}},
        {SW_SHOWNOACTIVATE, TRUE, true, false, false, false, normal},
        {SW_SHOW, TRUE, true, false, false, true, normal},
    };
    for (const Step& s : steps) {
        EXPECT_EQ(ShowWindow(hwnd, s.command), s.result) << "command " << s.command;
        EXPECT_EQ(IsWindowVisible(hwnd) != FALSE, s.visible) << "command " << s.command;
        EXPECT_EQ(IsIconic(hwnd) != FALSE, s.iconic) << "command " << s.command;
        EXPECT_EQ(IsZoomed(hwnd) != FALSE, s.zoomed) << "command " << s.command;
        EXPECT_EQ(GetActiveWindow() == hwnd, s.active) << "command " << s.command;
        EXPECT_TRUE(Same(WindowOf(hwnd), s.rect)) << "command " << s.command;
    }
    // WM_SIZE tells how the window was sized.
    ClearLog();
    ShowWindow(hwnd, SW_MAXIMIZE);
    ShowWindow(hwnd, SW_MINIMIZE);
    std::vector<WPARAM> kinds;
    for (auto& m : Log())
        if (m.hwnd == hwnd && m.message == WM_SIZE)
            kinds.push_back(m.wParam);
    // One WM_SIZE per command, carrying SIZE_MAXIMIZED and then SIZE_MINIMIZED.
    EXPECT_EQ(kinds, (std::vector<WPARAM>{SIZE_MAXIMIZED, SIZE_MINIMIZED}));
    WINDOWPLACEMENT placement{};
    placement.length = sizeof placement;
    ASSERT_TRUE(GetWindowPlacement(hwnd, &placement));
    EXPECT_EQ(placement.showCmd, static_cast<UINT>(SW_SHOWMINIMIZED));
    // While minimised, the placement still remembers the normal rectangle for restoring.
    EXPECT_TRUE(Same(placement.rcNormalPosition, normal));
    DestroyWindow(hwnd);
    DestroyWindow(other);
}

TEST(Coordinates, PointsMapBetweenClientAreasAndTheScreen)
{
    // The 1-pixel border puts the parent's client origin at screen (101, 101).
    HWND parent = Make(WS_POPUP | WS_BORDER | WS_VISIBLE, nullptr, {100, 100, 300, 300});
    HWND child = Make(WS_CHILD | WS_VISIBLE, parent, {10, 20, 60, 70});
    POINT p{1, 1};
    ClientToScreen(child, &p);
    // The child's client (1, 1) is screen 101 + 10 + 1 = 112 and 101 + 20 + 1 = 122.
    EXPECT_EQ(p.x, 112);
    EXPECT_EQ(p.y, 122);
    ScreenToClient(parent, &p);
    EXPECT_EQ(p.x, 11);
    EXPECT_EQ(p.y, 21);
    POINT pts[2] = {{0, 0}, {5, 5}};
    // The return value packs the offset that was added, x in the low word and y in the high word;
    // casting to SHORT keeps negative offsets negative.
    int delta = MapWindowPoints(child, parent, pts, 2);
    EXPECT_EQ(static_cast<SHORT>(LOWORD(static_cast<DWORD>(delta))), 10);
    EXPECT_EQ(static_cast<SHORT>(HIWORD(static_cast<DWORD>(delta))), 20);
    EXPECT_EQ(pts[1].x, 15);
    EXPECT_EQ(pts[1].y, 25);
    MapWindowPoints(nullptr, child, pts, 1);
    // pts[0] became (10, 20) above; mapping from the screen (nullptr) into the child, whose client
    // origin is at 111, gives 10 - 111.
    EXPECT_EQ(pts[0].x, 10 - 111);
    EXPECT_TRUE(Same(WindowOf(child), RECT{111, 121, 161, 171}));
    DestroyWindow(parent);
}

TEST(Coordinates, WindowsFoundAtPointsSkipHiddenAndDisabledChildren)
{
    HWND top = Make(WS_POPUP | WS_VISIBLE, nullptr, {0, 0, 200, 200});
    HWND plain = Make(WS_CHILD | WS_VISIBLE, top, {10, 10, 60, 60});
    HWND disabled = Make(WS_CHILD | WS_VISIBLE | WS_DISABLED, top, {100, 100, 150, 150});
    HWND hidden = Make(WS_CHILD, top, {100, 10, 150, 60});
    // WindowFromPoint passes over the disabled and the hidden child and returns the parent, while
    // ChildWindowFromPoint returns them unless the Ex flags skip them; a point outside the parent
    // gives nullptr.
    EXPECT_EQ(WindowFromPoint({20, 20}), plain);
    EXPECT_EQ(WindowFromPoint({120, 120}), top);
    EXPECT_EQ(WindowFromPoint({120, 20}), top);
    EXPECT_EQ(WindowFromPoint({500, 500}), nullptr);
    EXPECT_EQ(ChildWindowFromPoint(top, {120, 120}), disabled);
    EXPECT_EQ(ChildWindowFromPoint(top, {120, 20}), hidden);
    EXPECT_EQ(ChildWindowFromPointEx(top, {120, 120}, CWP_SKIPDISABLED), top);
    EXPECT_EQ(ChildWindowFromPointEx(top, {120, 20}, CWP_SKIPINVISIBLE), top);
    EXPECT_EQ(ChildWindowFromPoint(top, {300, 20}), nullptr);
    DestroyWindow(top);
}

TEST(Hierarchy, ZOrderSiblingsAndSearches)
{
    HWND a = Make(WS_POPUP | WS_VISIBLE, nullptr, {0, 0, 10, 10}, u"Alpha");
    HWND b = Make(WS_POPUP | WS_VISIBLE, nullptr, {0, 0, 10, 10}, u"Beta");
    HWND c = Make(WS_POPUP, nullptr, {0, 0, 10, 10}, u"Brimvale Backup Pro");
    HWND desktop = GetDesktopWindow();
    // The third window is not visible yet still heads the z-order, having been created last.
    EXPECT_EQ(GetWindow(desktop, GW_CHILD), c) << "a new window starts on top";
    EXPECT_EQ(GetWindow(c, GW_HWNDNEXT), b);
    EXPECT_EQ(GetWindow(b, GW_HWNDPREV), c);
    BringWindowToTop(a);
    EXPECT_EQ(GetTopWindow(nullptr), a);
    // HWND_BOTTOM moves it to the end of the sibling list.
    SetWindowPos(a, HWND_BOTTOM, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    EXPECT_EQ(GetWindow(a, GW_HWNDLAST), a);
    SetWindowPos(c, HWND_TOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    BringWindowToTop(b);
    // A later BringWindowToTop on a normal window cannot lift it above a topmost one.
    EXPECT_EQ(GetTopWindow(nullptr), c) << "a topmost window stays above";

    EXPECT_EQ(FindWindowW(nullptr, u"brimvale backup pro"), c) << "hidden windows are found, case ignored";
    EXPECT_EQ(FindWindowW(u"UiTestWindow", u"Alpha"), a);
    EXPECT_EQ(FindWindowW(u"NoClass", u"Alpha"), nullptr);
    HWND child = Make(WS_CHILD, a, {0, 0, 1, 1}, u"Inner");
    EXPECT_EQ(FindWindowW(nullptr, u"Inner"), nullptr) << "only top-level windows";
    EXPECT_EQ(FindWindowExW(a, nullptr, nullptr, u"Inner"), child);

    HWND grandchild = Make(WS_CHILD, child, {0, 0, 1, 1});
    EXPECT_TRUE(IsChild(a, grandchild));
    EXPECT_FALSE(IsChild(b, grandchild));
    int count = 0;
    EnumChildWindows(a, [](HWND, LPARAM p) -> BOOL { ++*reinterpret_cast<int*>(p); return TRUE; }, reinterpret_cast<LPARAM>(&count));
    // EnumChildWindows visits all descendants, child and grandchild, not only direct children.
    EXPECT_EQ(count, 2);
    // SetParent returns the previous parent, and the grandchild moves along with its parent.
    EXPECT_EQ(SetParent(child, b), a);
    EXPECT_TRUE(IsChild(b, grandchild));
    EXPECT_FALSE(IsChild(a, grandchild));
    EXPECT_EQ(SetParent(b, grandchild), nullptr) << "a window cannot go under its own descendant";
    // GA_ROOT walks parents up to the top-level window, now b.
    EXPECT_EQ(GetAncestor(grandchild, GA_ROOT), b);
    for (HWND h : {a, b, c})
        DestroyWindow(h);
}
