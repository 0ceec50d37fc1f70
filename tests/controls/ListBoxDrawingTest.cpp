/*
 * Tests how the ListBox control draws itself and what it asks of an owner while drawing. MakeOwner
 * builds a parent that answers WM_MEASUREITEM with a fixed height and paints each WM_DRAWITEM
 * through DrawColouredLines. The shared notice log, read with Notices and emptied with
 * ClearNotices, records what the parent receives, and DrawnItems reduces it to the WM_DRAWITEM
 * requests in the order they came. Each test clears the log just before the step it checks and
 * pumps the test driver until idle so deferred painting has already happened. The last test builds
 * one list per visual state, takes snapshots and samples pixels through PixelAt.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/display/TestDriver.h"
#include "platform/gdi/DeviceContext.h"
#include "platform/gdi/DibSurface.h"
#include "platform/gdi/Edges.h"
#include "platform/gdi/GdiObjects.h"
#include "platform/gdi/Shapes.h"
#include "platform/gdi/TextDrawing.h"
#include "platform/user/Snapshot.h"
#include "tests/controls/ControlsTestSupport.h"

using namespace controlstest;
using platform::ui::TestDriver;

namespace {

// One owner-draw request reduced to its item index, ODA_ action and ODS_ state bits. The defaulted
// == lets whole vectors of them be compared with EXPECT_EQ.
struct Drawn {
    UINT item;
    UINT action;
    UINT state;
    bool operator==(const Drawn&) const = default;
};

// Walks the notice log in the order received and keeps only WM_DRAWITEM entries, so measure
// requests and other notices never show up in the comparison.
std::vector<Drawn> DrawnItems()
{
    std::vector<Drawn> drawn;
    for (const Notice& n : Notices())
        if (n.message == WM_DRAWITEM)
            drawn.push_back({n.itemId, n.action, n.state});
    return drawn;
}

// Draws owner-drawn lines as the log's coloured list does: the item data holds the text colour
// in its low byte and the background in the next, both as indexes into 16 colours.
const COLORREF Palette[16] = {RGB(0, 0, 0), RGB(255, 255, 255), RGB(128, 0, 0), RGB(0, 128, 0), RGB(128, 128, 0),
    RGB(0, 0, 128), RGB(128, 0, 128), RGB(0, 128, 128), RGB(192, 192, 192), RGB(128, 128, 128), RGB(255, 0, 0),
    RGB(0, 255, 0), RGB(255, 255, 0), RGB(0, 0, 255), RGB(255, 0, 255), RGB(0, 255, 255)};

// Serves as the owner procedure for every coloured list. Every WM_MEASUREITEM gets measuredHeight,
// and any message other than measure or draw returns no value. For example, item data 0x0C00 gives
// text Palette[0x00] = black on background Palette[0x0C] = RGB(255, 255, 0).
std::optional<LRESULT> DrawColouredLines(HWND, UINT message, WPARAM, LPARAM lParam, UINT measuredHeight)
{
    if (message == WM_MEASUREITEM) {
        reinterpret_cast<MEASUREITEMSTRUCT*>(lParam)->itemHeight = measuredHeight;
        return TRUE;
    }
    if (message != WM_DRAWITEM)
        return std::nullopt;
    auto* d = reinterpret_cast<DRAWITEMSTRUCT*>(lParam);
    // A focus-only action, or item -1 (an empty list), draws just the focus rectangle.
    // DrawFocusRect inverts, so the same call on gaining and on losing focus first shows it and
    // then removes it.
    if (d->itemAction == ODA_FOCUS || d->itemID == static_cast<UINT>(-1)) {
        DrawFocusRect(d->hDC, &d->rcItem);
        return TRUE;
    }
    // A selected line uses the system highlight colours instead of its palette entries, so no
    // colour pair can hide the selection. The & 15 masks keep each index within the 16 entries
    // whatever else the data holds.
    bool selected = (d->itemState & ODS_SELECTED) != 0;
    COLORREF back = selected ? GetSysColor(COLOR_HIGHLIGHT) : Palette[(d->itemData >> 8) & 15];
    COLORREF fore = selected ? GetSysColor(COLOR_HIGHLIGHTTEXT) : Palette[d->itemData & 15];
    // The brush lives only for this one fill and is deleted straight after it.
    HBRUSH brush = CreateSolidBrush(back);
    FillRect(d->hDC, &d->rcItem, brush);
    DeleteObject(brush);
    // The text is read back from the list, which keeps it because these lists are made with
    // LBS_HASSTRINGS.
    std::u16string text = ListText(d->hwndItem, static_cast<int>(d->itemID));
    // Transparent mode keeps TextOutW from painting its own background over the fill just made.
    SetBkMode(d->hDC, TRANSPARENT);
    SetTextColor(d->hDC, fore);
    TextOutW(d->hDC, d->rcItem.left + 2, d->rcItem.top, text.c_str(), static_cast<int>(text.size()));
    // Only a full redraw of the focused item adds the rectangle here; a change of focus alone came
    // through the ODA_FOCUS branch above.
    if (d->itemAction == ODA_DRAWENTIRE && (d->itemState & ODS_FOCUS))
        DrawFocusRect(d->hDC, &d->rcItem);
    return TRUE;
}

class ListBoxDrawing : public ::testing::Test {
protected:
    // Registers the standard control classes before any test creates a list.
    void SetUp() override { StartStandardControls(); }
    void TearDown() override
    {
        // The check covers a test that fails before it assigns a parent.
        if (parent)
            DestroyWindow(parent);
    }

    // The default of 16 is the line height that the pixel checks in the last test rely on, as in
    // 16 * 7 + 8.
    void MakeOwner(UINT measuredHeight = 16)
    {
        parent = MakeParent({0, 0, 560, 300}, [measuredHeight](HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
            return DrawColouredLines(hwnd, message, wParam, lParam, measuredHeight);
        });
        // Pumping here lets the parent's own creation traffic finish before a test clears the log.
        TestDriver::PumpUntilIdle();
    }

    HWND List(DWORD style, RECT rect = {10, 10, 170, 114})
    {
        // Every list gets id 100 and a client edge. The dialog font is set afterwards, so item
        // heights follow that font.
        HWND list = MakeControl(u"ListBox", style | WS_VISIBLE, parent, rect, 100, WS_EX_CLIENTEDGE);
        UseDialogFont(list);
        return list;
    }

    // Without LBS_SORT, each text lands after the previous one, so its index matches its place in
    // the vector.
    static void Add(HWND list, const std::vector<std::u16string>& texts)
    {
        for (auto& text : texts)
            SendMessageW(list, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(text.c_str()));
    }

    HWND parent = nullptr;
};

// WindowImage covers the whole window, border included, so a client point is shifted by the gap
// between the client origin and the window's top-left. For example, with a 2-pixel edge, client
// (100, 8) reads image (102, 10). A missing image or a point outside it records a non-fatal
// failure and returns CLR_INVALID, which matches none of the expected colours.
COLORREF PixelAt(HWND hwnd, POINT client)
{
    auto image = platform::ui::WindowImage(hwnd);
    POINT origin{0, 0};
    ClientToScreen(hwnd, &origin);
    RECT window{};
    GetWindowRect(hwnd, &window);
    int x = origin.x - window.left + client.x, y = origin.y - window.top + client.y;
    if (!image || !image->Contains(x, y)) {
        ADD_FAILURE() << "no pixel at " << client.x << "," << client.y;
        return CLR_INVALID;
    }
    // The mask drops the top byte of the stored pixel before it is turned into a COLORREF.
    return platform::ui::ColorFromPixel(image->At(x, y) & 0xFFFFFF);
}

TEST_F(ListBoxDrawing, AFixedOwnerDrawnListIsMeasuredOnceWhenCreated)
{
    MakeOwner(18);
    // Clearing after MakeOwner leaves only the list's own measure requests in the log.
    ClearNotices();
    // A fixed-height owner-drawn list asks once for a single height shared by every item; adding
    // three items asks nothing more.
    HWND list = List(LBS_OWNERDRAWFIXED | LBS_HASSTRINGS);
    Add(list, {u"a", u"b", u"c"});
    int measured = 0;
    for (const Notice& n : Notices())
        measured += n.message == WM_MEASUREITEM;
    EXPECT_EQ(measured, 1);
    EXPECT_EQ(SendMessageW(list, LB_GETITEMHEIGHT, 0, 0), 18);
}

TEST_F(ListBoxDrawing, AVariableOwnerDrawnListMeasuresEachItem)
{
    // Each item's height is 10 + 5 * its data, so data 0 to 7 gives 10, 15, 20 ... 45 pixels.
    parent = MakeParent({0, 0, 300, 200}, [](HWND, UINT message, WPARAM, LPARAM lParam) -> std::optional<LRESULT> {
        if (message != WM_MEASUREITEM)
            return std::nullopt;
        auto* m = reinterpret_cast<MEASUREITEMSTRUCT*>(lParam);
        m->itemHeight = 10 + 5 * static_cast<UINT>(m->itemData);
        return TRUE;
    });
    HWND list = List(LBS_OWNERDRAWVARIABLE);
    // Without LBS_HASSTRINGS, LB_ADDSTRING stores the lParam as the item's data, which is what the
    // measure handler reads.
    for (LPARAM data : {0, 1, 2, 3, 4, 5, 6, 7})
        SendMessageW(list, LB_ADDSTRING, 0, data);
    EXPECT_EQ(SendMessageW(list, LB_GETITEMHEIGHT, 2, 0), 20);
    RECT item{};
    SendMessageW(list, LB_GETITEMRECT, 3, reinterpret_cast<LPARAM>(&item));
    // Item 3 starts below items 0 to 2: 10 + 15 + 20 = 45, and its own 25 pixels take it to 70.
    EXPECT_EQ(item.top, 10 + 15 + 20);
    EXPECT_EQ(item.bottom, 10 + 15 + 20 + 25);
    SendMessageW(list, LB_SETTOPINDEX, 1, 0);
    SendMessageW(list, LB_GETITEMRECT, 3, reinterpret_cast<LPARAM>(&item));
    // With item 1 at the top, only items 1 and 2 (15 + 20) lie above item 3.
    EXPECT_EQ(item.top, 15 + 20);
}

TEST_F(ListBoxDrawing, SelectionAndFocusReachTheOwnerAsTheirOwnActions)
{
    MakeOwner();
    HWND list = List(LBS_OWNERDRAWFIXED | LBS_HASSTRINGS);
    Add(list, {u"first", u"second", u"third"});
    ClearNotices();
    TestDriver::PumpUntilIdle();
    // After the first paint, each item is drawn whole with no state bits, because nothing is
    // selected or focused yet.
    EXPECT_EQ(DrawnItems(), (std::vector<Drawn>{{0, ODA_DRAWENTIRE, 0}, {1, ODA_DRAWENTIRE, 0}, {2, ODA_DRAWENTIRE, 0}}));
    ClearNotices();
    SetFocus(list);
    // SetFocus draws the caret's focus at once, without a pump; the caret starts on item 0.
    EXPECT_EQ(DrawnItems(), (std::vector<Drawn>{{0, ODA_FOCUS, ODS_FOCUS}}));
    ClearNotices();
    // y = 16 + 8 is the middle of the second 16-pixel line, so the click lands on item 1.
    TestDriver::Click(TestDriver::ScreenPoint(list, POINT{20, 16 + 8}));
    TestDriver::PumpUntilIdle();
    // The focus leaves the old caret, the new item is selected, then takes the focus.
    EXPECT_EQ(DrawnItems(), (std::vector<Drawn>{{0, ODA_FOCUS, 0}, {1, ODA_SELECT, ODS_SELECTED | ODS_FOCUS},
                                {1, ODA_FOCUS, ODS_SELECTED | ODS_FOCUS}}));
    ClearNotices();
    // Moving the selection from code first takes the focus off item 1, then unselects it, then
    // selects item 2 and gives it the focus.
    SendMessageW(list, LB_SETCURSEL, 2, 0);
    EXPECT_EQ(DrawnItems(), (std::vector<Drawn>{{1, ODA_FOCUS, ODS_SELECTED}, {1, ODA_SELECT, 0},
                                {2, ODA_SELECT, ODS_SELECTED | ODS_FOCUS}, {2, ODA_FOCUS, ODS_SELECTED | ODS_FOCUS}}));
    ClearNotices();
    // Losing the focus redraws only item 2's focus, and the item keeps its selected bit.
    SetFocus(parent);
    EXPECT_EQ(DrawnItems(), (std::vector<Drawn>{{2, ODA_FOCUS, ODS_SELECTED}}));
    ClearNotices();
    // Disabling repaints every item whole with ODS_DISABLED, and the selected item keeps
    // ODS_SELECTED.
    EnableWindow(list, FALSE);
    TestDriver::PumpUntilIdle();
    EXPECT_EQ(DrawnItems(), (std::vector<Drawn>{{0, ODA_DRAWENTIRE, ODS_DISABLED}, {1, ODA_DRAWENTIRE, ODS_DISABLED},
                                {2, ODA_DRAWENTIRE, ODS_SELECTED | ODS_DISABLED}}));
}

TEST_F(ListBoxDrawing, AnEmptyListDrawsItsFocusAsItemMinusOne)
{
    MakeOwner();
    HWND list = List(LBS_OWNERDRAWFIXED | LBS_HASSTRINGS);
    TestDriver::PumpUntilIdle();
    ClearNotices();
    // Gaining and then losing the focus on an empty list each sends an ODA_FOCUS request for item
    // -1; only the state differs.
    SetFocus(list);
    SetFocus(parent);
    const UINT none = static_cast<UINT>(-1);
    EXPECT_EQ(DrawnItems(), (std::vector<Drawn>{{none, ODA_FOCUS, ODS_FOCUS}, {none, ODA_FOCUS, 0}}));
}

TEST_F(ListBoxDrawing, NothingIsDrawnWhileRedrawingIsOff)
{
    MakeOwner();
    HWND list = List(LBS_OWNERDRAWFIXED | LBS_HASSTRINGS);
    TestDriver::PumpUntilIdle();
    // While redrawing is off, adding items and changing the selection must produce no owner-draw
    // requests, even after a pump.
    SendMessageW(list, WM_SETREDRAW, FALSE, 0);
    ClearNotices();
    Add(list, {u"a", u"b"});
    SendMessageW(list, LB_SETCURSEL, 1, 0);
    TestDriver::PumpUntilIdle();
    EXPECT_TRUE(DrawnItems().empty());
    // Turning redraw back on repaints both items whole, and item 1 shows the selection made while
    // redraw was off.
    SendMessageW(list, WM_SETREDRAW, TRUE, 0);
    TestDriver::PumpUntilIdle();
    EXPECT_EQ(DrawnItems(), (std::vector<Drawn>{{0, ODA_DRAWENTIRE, 0}, {1, ODA_DRAWENTIRE, ODS_SELECTED}}));
}

TEST_F(ListBoxDrawing, PicturesOfTheListBoxStates)
{
    MakeOwner();
    std::vector<std::u16string> names = {u"Documents", u"Pictures", u"Music", u"Mail contacts", u"Registry key",
        u"Desktop", u"Favourites", u"Application data", u"Dictionaries"};
    HWND selected = List(0, {10, 10, 140, 110});
    Add(selected, names);
    SendMessageW(selected, LB_SETCURSEL, 2, 0);
    HWND focused = List(0, {150, 10, 280, 110});
    Add(focused, names);
    SendMessageW(focused, LB_SETCURSEL, 2, 0);
    HWND extended = List(LBS_EXTENDEDSEL, {290, 10, 420, 110});
    Add(extended, names);
    SendMessageW(extended, LB_SELITEMRANGE, TRUE, MAKELPARAM(1, 3));
    SendMessageW(extended, LB_SETCARETINDEX, 5, 0);
    // Four copies of nine names give 36 items. With a horizontal extent wider than the list and
    // top index 12, both bars appear with the thumb away from either end.
    HWND scrolled = List(WS_VSCROLL | WS_HSCROLL | LBS_NOINTEGRALHEIGHT, {430, 10, 550, 110});
    for (int i = 0; i < 4; ++i)
        Add(scrolled, names);
    SendMessageW(scrolled, LB_SETHORIZONTALEXTENT, 200, 0);
    SendMessageW(scrolled, LB_SETTOPINDEX, 12, 0);
    SendMessageW(scrolled, LB_SETCURSEL, 14, 0);
    HWND coloured = List(LBS_OWNERDRAWFIXED | LBS_HASSTRINGS | LBS_EXTENDEDSEL | WS_VSCROLL, {10, 120, 200, 290});
    // Each item's data holds the text colour index in its low byte and the background index in the
    // next. For example, 0x0501 is Palette[1] white on Palette[5] navy, and 0x0F00 is black on
    // Palette[15].
    const std::pair<const char16_t*, LPARAM> lines[] = {{u"12/01/2026 10:00:00: Program started", 0x0100},
        {u"  Starting task...", 0x0105}, {u"    Copying C:\\Documents", 0x0103}, {u"  Warning: file is locked", 0x0C00},
        {u"  Error: cannot open destination", 0x010A}, {u"  Task completed", 0x0105}, {u"Selected line", 0x0100},
        {u"White on navy", 0x0501}, {u"Black on aqua", 0x0F00}};
    for (auto& [text, colours] : lines) {
        LRESULT at = SendMessageW(coloured, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(text));
        SendMessageW(coloured, LB_SETITEMDATA, static_cast<WPARAM>(at), colours);
    }
    SendMessageW(coloured, LB_SETSEL, TRUE, 6);
    SendMessageW(coloured, LB_SETCARETINDEX, 6, 0);
    HWND disabled = List(0, {210, 120, 340, 230});
    Add(disabled, names);
    SendMessageW(disabled, LB_SETCURSEL, 1, 0);
    EnableWindow(disabled, FALSE);
    HWND empty = List(LBS_OWNERDRAWFIXED | LBS_HASSTRINGS, {350, 120, 480, 230});
    TestDriver::PumpUntilIdle();
    // The focus moves before each of the first four snapshots so that the focused list shows its
    // focus rectangle. The other lists are captured while "focused" still holds the focus.
    SetFocus(empty);
    TestDriver::PumpUntilIdle();
    SnapshotNow(empty, "listbox-empty-focus");
    SetFocus(coloured);
    TestDriver::PumpUntilIdle();
    SnapshotNow(coloured, "listbox-ownerdrawn");
    SetFocus(extended);
    TestDriver::PumpUntilIdle();
    SnapshotNow(extended, "listbox-extended");
    SetFocus(focused);
    TestDriver::PumpUntilIdle();
    SnapshotNow(focused, "listbox-focus");
    SnapshotNow(selected, "listbox-selection");
    SnapshotNow(scrolled, "listbox-scrollbars");
    SnapshotNow(disabled, "listbox-disabled");
    SnapshotNow(parent, "listbox-all");

    // All the plain lists share this line height. 2 * h + h / 2 is the middle of item 2, the
    // selected one, and h / 2 the middle of the unselected item 0.
    int h = static_cast<int>(SendMessageW(selected, LB_GETITEMHEIGHT, 0, 0));
    EXPECT_EQ(PixelAt(selected, POINT{100, 2 * h + h / 2}), GetSysColor(COLOR_HIGHLIGHT));
    EXPECT_EQ(PixelAt(selected, POINT{100, h / 2}), GetSysColor(COLOR_WINDOW));
    EXPECT_EQ(PixelAt(coloured, POINT{150, 16 * 7 + 8}), RGB(0, 0, 128)); // navy background
    EXPECT_EQ(PixelAt(coloured, POINT{150, 16 * 6 + 8}), GetSysColor(COLOR_HIGHLIGHT));
    // The disabled list still paints its selected item 1 in the highlight colour.
    EXPECT_EQ(PixelAt(disabled, POINT{100, h + h / 2}), GetSysColor(COLOR_HIGHLIGHT));
    // Scrolled a third of the way, the thumb has track above and below it.
    RECT client{};
    GetClientRect(scrolled, &client);
    int arrow = GetSystemMetrics(SM_CYVSCROLL);
    // The track may be drawn in either colour, so both are accepted.
    auto isTrack = [](COLORREF c) { return c == GetSysColor(COLOR_SCROLLBAR) || c == GetSysColor(COLOR_3DHILIGHT); };
    EXPECT_TRUE(isTrack(PixelAt(scrolled, POINT{client.right + 8, arrow + 2})));
    EXPECT_TRUE(isTrack(PixelAt(scrolled, POINT{client.right + 8, client.bottom - arrow - 2})));
    int thumbFaces = 0;
    // Counts the rows where two neighbouring columns of the bar both show the 3D face colour; any
    // such row belongs to the thumb.
    for (int y = arrow; y < client.bottom - arrow; ++y)
        thumbFaces += PixelAt(scrolled, POINT{client.right + 8, y}) == GetSysColor(COLOR_3DFACE)
            && PixelAt(scrolled, POINT{client.right + 9, y}) == GetSysColor(COLOR_3DFACE);
    EXPECT_GT(thumbFaces, 0);
}

} // namespace
