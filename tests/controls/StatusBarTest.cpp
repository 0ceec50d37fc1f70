/*
 * Tests the status bar control through its messages: how many parts it accepts, pane text with its
 * drawing kind, owner-drawn panes, docking along the parent's bottom, size-grip hit testing,
 * simple mode and classic-look snapshots. Each test makes a host window through the ControlTest
 * fixture, which is aliased as StatusBar. The host records WM_DRAWITEM structures. The Parts and
 * PaneText helpers read the bar's state back through SB_GETPARTS and the SB_GETTEXT messages.
 */
#include <gtest/gtest.h>

#include "platform/display/TestDriver.h"
#include "platform/gdi/GdiObjects.h"
#include "platform/gdi/Shapes.h"
#include "tests/controls/ControlsTestSupport.h"
#include "tests/user/UiTestSupport.h"

using namespace controlstest;

namespace {

using StatusBar = ControlTest;

std::vector<int> Parts(HWND bar)
{
    // A zero count and null buffer return only the number of parts. The second call sizes the
    // buffer to that count.
    int count = static_cast<int>(SendMessageW(bar, SB_GETPARTS, 0, 0));
    std::vector<int> edges(static_cast<std::size_t>(count));
    SendMessageW(bar, SB_GETPARTS, edges.size(), reinterpret_cast<LPARAM>(edges.data()));
    return edges;
}

std::u16string PaneText(HWND bar, int pane, LRESULT* answer = nullptr)
{
    // The low word is the text length and the high word the drawing kind.
    LRESULT length = SendMessageW(bar, SB_GETTEXTLENGTHW, static_cast<WPARAM>(pane), 0);
    // The buffer has room for the terminator and is filled with '?', so any characters left
    // unwritten would show in the result.
    std::u16string text(LOWORD(static_cast<DWORD_PTR>(length)) + 1, u'?');
    LRESULT got = SendMessageW(bar, SB_GETTEXTW, static_cast<WPARAM>(pane), reinterpret_cast<LPARAM>(text.data()));
    if (answer)
        *answer = got;
    // Resizing to the low word of the answer drops the terminator and any unwritten fill.
    text.resize(LOWORD(static_cast<DWORD_PTR>(got)));
    return text;
}

TEST_F(StatusBar, PartsAreKeptUpTo256)
{
    Host& host = MakeHost();
    HWND bar = CreateStatusWindowW(WS_CHILD | WS_VISIBLE, u"Ready", host.hwnd, 59393);
    ASSERT_NE(bar, nullptr);
    // A new bar has one part, and its edge of -1 reaches the right side.
    EXPECT_EQ(Parts(bar), std::vector<int>{-1});
    EXPECT_EQ(PaneText(bar, 0), u"Ready");
    struct Case {
        std::vector<int> edges;
        BOOL accepted;
    } cases[] = {
        {{100, 200, -1}, TRUE},
        {{}, FALSE},
        {std::vector<int>(257, 10), FALSE},
        {std::vector<int>(256, 10), TRUE},
        {{150, -1}, TRUE},
    };
    std::vector<int> expected{-1};
    for (const Case& c : cases) {
        EXPECT_EQ(SendMessageW(bar, SB_SETPARTS, c.edges.size(), reinterpret_cast<LPARAM>(c.edges.data())), c.accepted)
            << c.edges.size() << " parts";
        // The expected edges change only on accepted cases, so a refused call must leave the
        // earlier parts untouched.
        if (c.accepted)
            expected = c.edges;
        EXPECT_EQ(Parts(bar), expected);
    }
    // A short record gets only as many edges as it holds; the answer is still the count.
    int first = 0;
    EXPECT_EQ(SendMessageW(bar, SB_GETPARTS, 1, reinterpret_cast<LPARAM>(&first)), 2);
    EXPECT_EQ(first, 150);
}

TEST_F(StatusBar, PaneTextsCarryTheirDrawingKind)
{
    Host& host = MakeHost();
    HWND bar = MakeControl(host, STATUSCLASSNAMEW, 0, {0, 0, 0, 0});
    int edges[] = {120, -1};
    SendMessageW(bar, SB_SETPARTS, 2, reinterpret_cast<LPARAM>(edges));
    struct Case {
        WPARAM pane;
        UINT kind;
        const char16_t* text;
        BOOL accepted;
    } cases[] = {
        {0, 0, u"Copying", TRUE},
        {1, SBT_POPOUT, u"No tasks in queue", TRUE},
        {1, SBT_NOBORDERS, u"", TRUE},
        {2, 0, u"beyond the parts", FALSE},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pane);
        // The drawing kind is ORed into wParam above the pane index. Pane 2 is refused because
        // only panes 0 and 1 exist.
        EXPECT_EQ(SendMessageW(bar, SB_SETTEXTW, c.pane | c.kind, reinterpret_cast<LPARAM>(c.text)), c.accepted);
        if (!c.accepted)
            continue;
        LRESULT answer = 0;
        EXPECT_EQ(PaneText(bar, static_cast<int>(c.pane), &answer), c.text);
        EXPECT_EQ(HIWORD(static_cast<DWORD_PTR>(answer)), c.kind);
        EXPECT_EQ(HIWORD(static_cast<DWORD_PTR>(SendMessageW(bar, SB_GETTEXTLENGTHW, c.pane, 0))), c.kind);
    }
    // An owner-drawn pane answers with its value.
    EXPECT_TRUE(SendMessageW(bar, SB_SETTEXTW, 1 | SBT_OWNERDRAW, 0x1234));
    // For an owner-drawn pane, SB_GETTEXTW returns the stored lParam value instead of a length.
    EXPECT_EQ(SendMessageW(bar, SB_GETTEXTW, 1, 0), 0x1234);
    int borders[3] = {-1, -1, -1};
    // The array is filled as horizontal border, vertical border and gap between panes: here 0, 2
    // and 2.
    EXPECT_TRUE(SendMessageW(bar, SB_GETBORDERS, 0, reinterpret_cast<LPARAM>(borders)));
    EXPECT_EQ(borders[0], 0);
    EXPECT_EQ(borders[1], 2);
    EXPECT_EQ(borders[2], 2);
    EXPECT_NE(SendMessageW(bar, WM_GETFONT, 0, 0), 0); // a control placed on it takes this font
    HFONT bold = CreateFontW(-11, 0, 0, 0, 700, 0, 0, 0, 0, 0, 0, 0, 0, u"Tahoma");
    SendMessageW(bar, WM_SETFONT, reinterpret_cast<WPARAM>(bold), TRUE);
    EXPECT_EQ(SendMessageW(bar, WM_GETFONT, 0, 0), reinterpret_cast<LRESULT>(bold));
    DestroyWindow(bar);
    DeleteObject(bold);
}

TEST_F(StatusBar, OwnerDrawnPanesAreDrawnByTheParentInsideTheirBorders)
{
    Host& host = MakeHost();
    HWND bar = MakeControl(host, STATUSCLASSNAMEW, SBARS_SIZEGRIP, {0, 0, 0, 0}, 59393);
    int edges[] = {150, -1};
    SendMessageW(bar, SB_SETPARTS, 2, reinterpret_cast<LPARAM>(edges));
    SendMessageW(bar, SB_SETTEXTW, 0 | SBT_OWNERDRAW, 77);
    SendMessageW(bar, SB_SETTEXTW, 1, reinterpret_cast<LPARAM>(u"No tasks in queue"));
    host.drawItems.clear();
    InvalidateRect(bar, nullptr, TRUE);
    platform::ui::TestDriver::PumpUntilIdle();
    // Only pane 0 is owner-drawn, so exactly one WM_DRAWITEM arrives; the text pane draws itself.
    ASSERT_EQ(host.drawItems.size(), 1u);
    const DRAWITEMSTRUCT& item = host.drawItems[0];
    EXPECT_EQ(item.CtlID, 59393u);
    EXPECT_EQ(item.itemID, 0u);
    EXPECT_EQ(item.itemData, 77u);
    EXPECT_EQ(item.hwndItem, bar);
    RECT pane{};
    ASSERT_TRUE(SendMessageW(bar, SB_GETRECT, 0, reinterpret_cast<LPARAM>(&pane)));
    // The item rectangle is the pane rectangle inset by one pixel on each side, keeping the pane's
    // border out of the parent's drawing.
    EXPECT_EQ(item.rcItem.left, pane.left + 1);
    EXPECT_EQ(item.rcItem.right, pane.right - 1);
    EXPECT_EQ(item.rcItem.top, pane.top + 1);
    EXPECT_EQ(item.rcItem.bottom, pane.bottom - 1);
    // SB_GETRECT fails for a pane past the last part.
    EXPECT_FALSE(SendMessageW(bar, SB_GETRECT, 2, reinterpret_cast<LPARAM>(&pane)));
}

TEST_F(StatusBar, FollowsTheParentsSizeAlongItsBottom)
{
    Host& host = MakeHost();
    // The 5,5,50,50 rect is ignored: the bar spans the parent's full client width along its
    // bottom, at a height between 15 and 30.
    HWND bar = MakeControl(host, STATUSCLASSNAMEW, 0, {5, 5, 50, 50});
    auto check = [&] {
        RECT area, rect;
        GetClientRect(host.hwnd, &area);
        GetWindowRect(bar, &rect);
        MapWindowPoints(nullptr, host.hwnd, reinterpret_cast<POINT*>(&rect), 2);
        EXPECT_EQ(rect.left, 0);
        EXPECT_EQ(rect.right, area.right);
        EXPECT_EQ(rect.bottom, area.bottom);
        EXPECT_GT(rect.bottom - rect.top, 15);
        EXPECT_LT(rect.bottom - rect.top, 30);
    };
    check();
    SetWindowPos(host.hwnd, nullptr, 0, 0, 500, 300, SWP_NOMOVE | SWP_NOZORDER);
    RECT area;
    GetClientRect(host.hwnd, &area);
    // The host does not pass its size on, so the test sends WM_SIZE to the bar as a parent would.
    SendMessageW(bar, WM_SIZE, SIZE_RESTORED, MAKELPARAM(area.right, area.bottom));
    check();
    // A larger minimum height makes a taller bar at the next size.
    RECT before;
    GetWindowRect(bar, &before);
    SendMessageW(bar, SB_SETMINHEIGHT, 40, 0);
    // The new minimum height takes effect only at the next WM_SIZE.
    SendMessageW(bar, WM_SIZE, 0, 0);
    RECT after;
    GetWindowRect(bar, &after);
    EXPECT_GT(after.bottom - after.top, before.bottom - before.top);
}

TEST_F(StatusBar, TheGripAnswersOnlyWhileTheParentCanBeSized)
{
    struct Case {
        const char* name;
        DWORD parentStyle;
        bool maximise;
        LRESULT hit;
    } cases[] = {
        {"sizeable", WS_OVERLAPPEDWINDOW | WS_VISIBLE, false, HTBOTTOMRIGHT},
        {"fixed frame", WS_CAPTION | WS_SYSMENU | WS_VISIBLE, false, HTCLIENT},
        {"maximised", WS_OVERLAPPEDWINDOW | WS_VISIBLE, true, HTCLIENT},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Host& host = MakeHost(c.parentStyle);
        if (c.maximise)
            ShowWindow(host.hwnd, SW_MAXIMIZE);
        HWND bar = MakeControl(host, STATUSCLASSNAMEW, SBARS_SIZEGRIP, {0, 0, 0, 0});
        // A WM_SIZE with zero arguments still makes the bar lay itself out against the parent.
        SendMessageW(bar, WM_SIZE, 0, 0);
        RECT rect;
        GetWindowRect(bar, &rect);
        // WM_NCHITTEST takes screen coordinates, which GetWindowRect also returns. A point 3
        // pixels inside the corner hits the grip only in the sizeable, unmaximised case.
        EXPECT_EQ(SendMessageW(bar, WM_NCHITTEST, 0, MAKELPARAM(rect.right - 3, rect.bottom - 3)), c.hit);
        EXPECT_EQ(SendMessageW(bar, WM_NCHITTEST, 0, MAKELPARAM(rect.left + 30, rect.bottom - 3)), HTCLIENT);
        // The last pane stops before a grip that shows.
        RECT pane{};
        SendMessageW(bar, SB_GETRECT, 0, reinterpret_cast<LPARAM>(&pane));
        int width = rect.right - rect.left;
        // With no parts set, pane 0 is the only pane. It stops one scroll-bar width short of the
        // right edge when the grip shows, and reaches the full width otherwise.
        EXPECT_EQ(pane.right, c.hit == HTBOTTOMRIGHT ? width - GetSystemMetrics(SM_CXVSCROLL) : width);
    }
}

TEST_F(StatusBar, SimpleModeShowsItsOwnText)
{
    Host& host = MakeHost();
    HWND bar = MakeControl(host, STATUSCLASSNAMEW, 0, {0, 0, 0, 0});
    int edges[] = {100, -1};
    SendMessageW(bar, SB_SETPARTS, 2, reinterpret_cast<LPARAM>(edges));
    SendMessageW(bar, SB_SETTEXTW, 0, reinterpret_cast<LPARAM>(u"pane zero"));
    // SB_SIMPLEID stores the simple-mode text apart from pane 0's text.
    SendMessageW(bar, SB_SETTEXTW, SB_SIMPLEID, reinterpret_cast<LPARAM>(u"Menu help"));
    EXPECT_FALSE(SendMessageW(bar, SB_ISSIMPLE, 0, 0));
    SendMessageW(bar, SB_SIMPLE, TRUE, 0);
    EXPECT_TRUE(SendMessageW(bar, SB_ISSIMPLE, 0, 0));
    // While the bar is simple, reading pane 0 returns the simple text. Leaving simple mode brings
    // back both the pane text and the parts.
    EXPECT_EQ(PaneText(bar, 0), u"Menu help");
    SendMessageW(bar, SB_SIMPLE, FALSE, 0);
    EXPECT_EQ(PaneText(bar, 0), u"pane zero");
    EXPECT_EQ(Parts(bar), (std::vector<int>{100, -1}));
}

TEST_F(StatusBar, LooksClassic)
{
    Host& host = MakeHost(WS_OVERLAPPEDWINDOW | WS_VISIBLE, {40, 40, 400, 160});
    host.customDraw = nullptr;
    HWND bar = MakeControl(host, STATUSCLASSNAMEW, SBARS_SIZEGRIP, {0, 0, 0, 0}, 59393);
    int edges[] = {120, 220, -1};
    SendMessageW(bar, SB_SETPARTS, 3, reinterpret_cast<LPARAM>(edges));
    SendMessageW(bar, SB_SETTEXTW, 0, reinterpret_cast<LPARAM>(u"Ready"));
    // A leading tab centres the pane text in the status bar.
    SendMessageW(bar, SB_SETTEXTW, 1 | SBT_POPOUT, reinterpret_cast<LPARAM>(u"\tCentred"));
    SendMessageW(bar, SB_SETTEXTW, 2, reinterpret_cast<LPARAM>(u"No tasks in queue"));
    Snapshot(host.hwnd, "statusbar-parts");
    // The grip's lines sit in the bottom-right corner; the panes' sunken edges start with a shadow.
    RECT client;
    GetClientRect(bar, &client);
    RECT pane{};
    SendMessageW(bar, SB_GETRECT, 0, reinterpret_cast<LPARAM>(&pane));
    // A pane's sunken edge is shadow along its top and highlight along its bottom.
    EXPECT_EQ(ClientPixel(bar, pane.left + 5, pane.top), GetSysColor(COLOR_BTNSHADOW));
    EXPECT_EQ(ClientPixel(bar, pane.left + 5, pane.bottom - 1), GetSysColor(COLOR_BTNHIGHLIGHT));

    // An owner-drawn first pane, as the main frame's progress pane is.
    host.drawItems.clear();
    SendMessageW(bar, SB_SETTEXTW, 0 | SBT_OWNERDRAW, 1);
    host.notify = nullptr;
    uitest::SetHandler(host.hwnd, [&host](HWND, UINT message, WPARAM, LPARAM lParam) -> std::optional<LRESULT> {
        if (message != WM_DRAWITEM)
            return std::nullopt;
        auto* item = reinterpret_cast<DRAWITEMSTRUCT*>(lParam);
        host.drawItems.push_back(*item);
        HBRUSH brush = CreateSolidBrush(RGB(0, 128, 0));
        RECT done = item->rcItem;
        // The handler fills the left half of the item rectangle, so a pixel 3 in from the pane's
        // left edge must be green.
        done.right = done.left + (done.right - done.left) / 2;
        FillRect(item->hDC, &done, brush);
        DeleteObject(brush);
        return TRUE;
    });
    InvalidateRect(bar, nullptr, TRUE);
    Snapshot(host.hwnd, "statusbar-ownerdraw");
    ASSERT_FALSE(host.drawItems.empty());
    EXPECT_EQ(ClientPixel(bar, pane.left + 3, (pane.top + pane.bottom) / 2), RGB(0, 128, 0));

    SendMessageW(bar, SB_SETTEXTW, SB_SIMPLEID, reinterpret_cast<LPARAM>(u"Starts the selected task"));
    SendMessageW(bar, SB_SIMPLE, TRUE, 0);
    Snapshot(host.hwnd, "statusbar-simple");
    ShowWindow(host.hwnd, SW_MAXIMIZE);
    SendMessageW(bar, WM_SIZE, 0, 0);
    Snapshot(bar, "statusbar-maximised");
    GetClientRect(bar, &client);
    // In a maximised parent the grip is not drawn, so the bottom-right corner is plain button
    // face.
    EXPECT_EQ(ClientPixel(bar, client.right - 3, client.bottom - 3), GetSysColor(COLOR_BTNFACE)); // no grip
}

} // namespace
