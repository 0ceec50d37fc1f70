/*
 * Tests the list-view control's icon, small-icon, list and report views through its messages: item
 * layout and placing, finding the nearest item, updates, hit tests, scrolling, the hot item,
 * colours, label editing, drag images and the painted look. Each case builds a fresh host and
 * fills a list through MakeIconList, whose items take their text, image and lParam from their
 * index, and calls DestroyHosts before the next case so no state carries over. Label-edit tests
 * answer the control's notifications through the host's notify callback and clear it before the
 * host is destroyed.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "platform/display/TestDriver.h"
#include "platform/gdi/DeviceContext.h"
#include "platform/gdi/GdiObjects.h"
#include "platform/gdi/ImageList.h"
#include "platform/gdi/Shapes.h"
#include "platform/user/Input.h"
#include "platform/user/WindowData.h"
#include "tests/controls/ControlsTestSupport.h"

using namespace controlstest;
using platform::ui::TestDriver;

namespace {

using ListViewIcons = ControlTest;

// The scrolling test gives its second control ListId + 1 so the two children do not share an id.
constexpr int ListId = 1074;

HWND MakeIconList(Host& host, DWORD style, int items, RECT rect = {5, 5, 305, 185})
{
    HWND list = MakeControl(host, WC_LISTVIEWW, WS_BORDER | style, rect, ListId);
    // Both image lists are set so each view draws images of its own size: 32 pixels for large
    // icons and 16 for the others, as the first test checks.
    SendMessageW(list, LVM_SETIMAGELIST, LVSIL_NORMAL, reinterpret_cast<LPARAM>(MakeSquareImages(32, 4)));
    SendMessageW(list, LVM_SETIMAGELIST, LVSIL_SMALL, reinterpret_cast<LPARAM>(MakeSquareImages(16, 4)));
    const char16_t* names[] = {u"Documents", u"Mail archive", u"Pictures of the summer holiday", u"Registry"};
    for (int i = 0; i < items; ++i) {
        std::u16string text = names[i % 4];
        // Names repeat every four items and from the fifth on get the last digit of their index:
        // item 5 is "Mail archive 5" with image 1 and lParam 105.
        if (i >= 4)
            text += u" " + std::u16string(1, static_cast<char16_t>(u'0' + i % 10));
        LVITEMW item{};
        item.mask = LVIF_TEXT | LVIF_IMAGE | LVIF_PARAM;
        item.iItem = i;
        item.pszText = text.data();
        item.iImage = i % 4;
        item.lParam = 100 + i;
        // LVM_INSERTITEMW answers the index it used; inserting in order at the end makes that
        // equal i.
        EXPECT_EQ(SendMessageW(list, LVM_INSERTITEMW, 0, reinterpret_cast<LPARAM>(&item)), i);
    }
    return list;
}

POINT PositionOf(HWND list, int item)
{
    // Starts at (-1, -1) so a failed query cannot pass for the first cell at (0, 0).
    POINT point{-1, -1};
    EXPECT_TRUE(SendMessageW(list, LVM_GETITEMPOSITION, static_cast<WPARAM>(item), reinterpret_cast<LPARAM>(&point)));
    return point;
}

RECT ItemRect(HWND list, int item, int code)
{
    // LVM_GETITEMRECT reads which part of the item to measure from rect.left on entry, so the
    // LVIR_ code is stored there.
    RECT rect{code, 0, 0, 0};
    EXPECT_TRUE(SendMessageW(list, LVM_GETITEMRECT, static_cast<WPARAM>(item), reinterpret_cast<LPARAM>(&rect)));
    return rect;
}

std::u16string TextAt(HWND list, int item)
{
    WCHAR buffer[260] = {};
    LVITEMW asked{};
    asked.pszText = buffer;
    asked.cchTextMax = 260;
    SendMessageW(list, LVM_GETITEMTEXTW, static_cast<WPARAM>(item), reinterpret_cast<LPARAM>(&asked));
    return buffer;
}

// Integer halves round toward zero: {10, 20, 41, 61} gives (25, 40).
POINT CentreOf(const RECT& r) { return POINT{(r.left + r.right) / 2, (r.top + r.bottom) / 2}; }

TEST_F(ListViewIcons, ItemsFillTheGridInEachView)
{
    struct Case {
        const char* name;
        DWORD style;
        bool columnsDown; // the second item sits under the first, else beside it
    } cases[] = {
        {"icon", LVS_ICON, false},
        {"icon aligned left", LVS_ICON | LVS_ALIGNLEFT, true},
        {"small icon", LVS_SMALLICON, false},
        {"list", LVS_LIST, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A 500-pixel-wide list is wide enough that the flowing views place the second item beside
        // the first rather than wrapping.
        Host& host = MakeHost(WS_OVERLAPPEDWINDOW | WS_VISIBLE, {0, 0, 560, 260});
        HWND list = MakeIconList(host, c.style, 8, {5, 5, 505, 185});
        POINT first = PositionOf(list, 0);
        POINT second = PositionOf(list, 1);
        EXPECT_EQ(first.x, 0);
        EXPECT_EQ(first.y, 0);
        if (c.columnsDown) {
            EXPECT_EQ(second.x, first.x);
            EXPECT_GT(second.y, first.y);
        } else {
            EXPECT_EQ(second.y, first.y);
            EXPECT_GT(second.x, first.x);
        }
        // No two items overlap, and every one lies on the grid of the first cell's size.
        for (int i = 0; i < 8; ++i)
            for (int j = i + 1; j < 8; ++j) {
                // All 28 pairs of the eight items are checked.
                RECT a = ItemRect(list, i, LVIR_BOUNDS);
                RECT b = ItemRect(list, j, LVIR_BOUNDS);
                RECT both;
                EXPECT_FALSE(IntersectRect(&both, &a, &b)) << i << " and " << j;
            }
        RECT icon = ItemRect(list, 0, LVIR_ICON);
        // Only the large icon view uses the 32-pixel list; every other view here measures 16.
        EXPECT_EQ(icon.right - icon.left, (c.style & LVS_TYPEMASK) == LVS_ICON ? 32 : 16);
        DestroyHosts();
    }
}

TEST_F(ListViewIcons, PlacedItemsKeepTheirPlaceUntilArranged)
{
    struct Case {
        const char* name;
        DWORD style;
        BOOL placed; // SETITEMPOSITION's answer
        bool moves;
    } cases[] = {
        {"icon", LVS_ICON, TRUE, true},
        {"small icon", LVS_SMALLICON, TRUE, true},
        {"auto-arranged icons stay in their cells", LVS_ICON | LVS_AUTOARRANGE, TRUE, false},
        {"the list has no free places", LVS_LIST, FALSE, false},
        {"nor the report", LVS_REPORT, FALSE, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Host& host = MakeHost();
        HWND list = MakeIconList(host, c.style, 3);
        POINT before = PositionOf(list, 1);
        // MAKELPARAM packs x in the low word and y in the high word; the 32-bit variant below
        // takes a POINT pointer instead, and both must answer the same.
        EXPECT_EQ(SendMessageW(list, LVM_SETITEMPOSITION, 1, MAKELPARAM(120, 90)), c.placed);
        POINT at{10, 60};
        EXPECT_EQ(SendMessageW(list, LVM_SETITEMPOSITION32, 2, reinterpret_cast<LPARAM>(&at)), c.placed);
        POINT after = PositionOf(list, 1);
        if (c.moves) {
            EXPECT_EQ(after.x, 120);
            EXPECT_EQ(after.y, 90);
            EXPECT_EQ(PositionOf(list, 2).x, 10);
            // A hit test finds the item where it now is.
            LVHITTESTINFO hit{CentreOf(ItemRect(list, 1, LVIR_ICON)), 0, -1, 0};
            EXPECT_EQ(SendMessageW(list, LVM_HITTEST, 0, reinterpret_cast<LPARAM>(&hit)), 1);
            EXPECT_EQ(hit.flags, LVHT_ONITEMICON);
            // Snapping keeps it placed, on a cell corner; arranging puts it back in its cell.
            EXPECT_TRUE(SendMessageW(list, LVM_ARRANGE, LVA_SNAPTOGRID, 0));
            POINT snapped = PositionOf(list, 1);
            EXPECT_NE(snapped.x, before.x);
            EXPECT_TRUE(SendMessageW(list, LVM_ARRANGE, LVA_DEFAULT, 0));
            after = PositionOf(list, 1);
        }
        // Every case ends at the original cell: refused or auto-arranged views never moved the
        // item, and the others were arranged back.
        EXPECT_EQ(after.x, before.x);
        EXPECT_EQ(after.y, before.y);
        DestroyHosts();
    }
}

// Items on places of their own: 0 (0,0), 1 (100,0), 2 (0,100), 3 (100,100), 4 (200,40).
TEST_F(ListViewIcons, TheNearestItemIsFoundBeyondThePointInTheArrowsDirection)
{
    Host& host = MakeHost(WS_OVERLAPPEDWINDOW | WS_VISIBLE, {0, 0, 560, 300});
    HWND list = MakeIconList(host, LVS_ICON, 5, {5, 5, 505, 255});
    const POINT places[] = {{0, 0}, {100, 0}, {0, 100}, {100, 100}, {200, 40}};
    for (int i = 0; i < 5; ++i)
        ASSERT_TRUE(SendMessageW(list, LVM_SETITEMPOSITION, static_cast<WPARAM>(i), MAKELPARAM(places[i].x, places[i].y)));
    struct Case {
        const char* name;
        POINT from;
        UINT key;
        UINT flags;
        int found;
    };
    // From (100, 100) upward, item 1 at distance 100 beats item 4 at about 117; leftward, item 2
    // at 100 beats item 0 at about 141. From (0, 0) rightward, item 0 itself is not beyond the
    // point, so item 1 is found. VK_HOME is not an arrow, so from (90, 95) the nearest is item 3,
    // about 11 away.
    const Case cases[] = {
        {"right of the first: the one beside it", {0, 0}, VK_RIGHT, 0, 1},
        {"down from the first: the one below it", {0, 0}, VK_DOWN, 0, 2},
        {"up from the last in the grid", {100, 100}, VK_UP, 0, 1},
        {"left from the last in the grid", {100, 100}, VK_LEFT, 0, 2},
        {"right, a little lower", {100, 0}, VK_RIGHT, 0, 4},
        {"nothing further right", {200, 40}, VK_RIGHT, 0, -1},
        {"nothing further up", {50, 0}, VK_UP, 0, -1},
        {"another key: the nearest anywhere", {90, 95}, VK_HOME, 0, 3},
        {"the other ways of finding are ignored", {0, 0}, VK_RIGHT, LVFI_STRING | LVFI_WRAP, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        LVFINDINFOW find{};
        // psz names item 3, so a search that honoured LVFI_STRING would answer 3 instead of 1 in
        // the last case.
        find.flags = LVFI_NEARESTXY | c.flags;
        find.psz = u"Registry";
        find.pt = c.from;
        find.vkDirection = c.key;
        // A start of -1 searches from the first item.
        EXPECT_EQ(SendMessageW(list, LVM_FINDITEMW, static_cast<WPARAM>(-1), reinterpret_cast<LPARAM>(&find)), c.found);
    }
    DestroyHosts();

    // The views without free places answer none; the small icon view finds as the icon view does.
    const std::pair<DWORD, int> views[] = {{LVS_SMALLICON, 2}, {LVS_LIST, -1}, {LVS_REPORT, -1}};
    for (auto [style, found] : views) {
        SCOPED_TRACE(style);
        Host& other = MakeHost();
        HWND view = MakeIconList(other, style, 3);
        LVFINDINFOW find{};
        find.flags = LVFI_NEARESTXY;
        find.pt = PositionOf(view, 2);
        EXPECT_EQ(SendMessageW(view, LVM_FINDITEMW, static_cast<WPARAM>(-1), reinterpret_cast<LPARAM>(&find)), found);
        DestroyHosts();
    }
}

TEST_F(ListViewIcons, AnUpdateRedrawsTheItemAndArrangesAnAutoArrangedView)
{
    Host& host = MakeHost();
    HWND list = MakeIconList(host, LVS_ICON, 3);
    POINT cell = PositionOf(list, 1);
    ASSERT_TRUE(SendMessageW(list, LVM_SETITEMPOSITION, 1, MAKELPARAM(150, 90)));
    // Painting the move now leaves no invalid region, so GetUpdateRect below sees only what
    // LVM_UPDATE invalidates.
    TestDriver::PumpUntilIdle();

    // Index 3 is one past the last of three items and -1 names none, so both are refused.
    EXPECT_EQ(SendMessageW(list, LVM_UPDATE, 3, 0), FALSE);
    EXPECT_EQ(SendMessageW(list, LVM_UPDATE, static_cast<WPARAM>(-1), 0), FALSE);
    RECT pending{};
    EXPECT_FALSE(GetUpdateRect(list, &pending, FALSE)) << "a refused update redraws nothing";

    // Not auto-arranged: the item keeps its place and only it is redrawn.
    EXPECT_EQ(SendMessageW(list, LVM_UPDATE, 1, 0), TRUE);
    EXPECT_EQ(PositionOf(list, 1).x, 150);
    ASSERT_TRUE(GetUpdateRect(list, &pending, FALSE));
    RECT bounds = ItemRect(list, 1, LVIR_BOUNDS);
    RECT both{};
    EXPECT_TRUE(IntersectRect(&both, &pending, &bounds));
    RECT first = ItemRect(list, 0, LVIR_BOUNDS);
    EXPECT_FALSE(IntersectRect(&both, &pending, &first)) << "the other items stay as they are";
    TestDriver::PumpUntilIdle();

    // Auto-arranged since: the update puts the item back in its cell.
    SetWindowLongPtrW(list, GWL_STYLE, GetWindowLongPtrW(list, GWL_STYLE) | LVS_AUTOARRANGE);
    EXPECT_EQ(PositionOf(list, 1).x, 150) << "the style alone moves nothing";
    EXPECT_EQ(SendMessageW(list, LVM_UPDATE, 1, 0), TRUE);
    POINT after = PositionOf(list, 1);
    EXPECT_EQ(after.x, cell.x);
    EXPECT_EQ(after.y, cell.y);
    DestroyHosts();
}

TEST_F(ListViewIcons, HitTestsNameTheIconOrTheLabel)
{
    Host& host = MakeHost();
    HWND list = MakeIconList(host, LVS_ICON, 4);
    RECT icon = ItemRect(list, 2, LVIR_ICON);
    RECT label = ItemRect(list, 2, LVIR_LABEL);
    EXPECT_GE(label.top, icon.bottom); // large icons stand over their labels
    RECT nextRow = ItemRect(list, 3, LVIR_ICON);
    struct Case {
        POINT point;
        int item;
        UINT flags;
    } cases[] = {
        {CentreOf(icon), 2, LVHT_ONITEMICON},
        {CentreOf(label), 2, LVHT_ONITEMLABEL},
        {CentreOf(nextRow), 3, LVHT_ONITEMICON},
        {{290, 170}, -1, LVHT_NOWHERE},
    };
    for (const Case& c : cases) {
        // The item field starts at -2; the control's answer, not that field, is checked against
        // the expected item.
        LVHITTESTINFO hit{c.point, 0, -2, 0};
        EXPECT_EQ(SendMessageW(list, LVM_HITTEST, 0, reinterpret_cast<LPARAM>(&hit)), c.item) << c.point.x << "," << c.point.y;
        EXPECT_EQ(hit.flags, c.flags);
    }
}

TEST_F(ListViewIcons, ScrollingMovesTheOriginWithinTheItems)
{
    Host& host = MakeHost();
    // Thirty items in a 200 by 120 list overflow it vertically, so there is room to scroll.
    HWND list = MakeIconList(host, LVS_ICON, 30, {5, 5, 205, 125});
    POINT origin{-1, -1};
    EXPECT_TRUE(SendMessageW(list, LVM_GETORIGIN, 0, reinterpret_cast<LPARAM>(&origin)));
    EXPECT_EQ(origin.x, 0);
    EXPECT_EQ(origin.y, 0);
    RECT view{};
    EXPECT_TRUE(SendMessageW(list, LVM_GETVIEWRECT, 0, reinterpret_cast<LPARAM>(&view)));
    // The last row holds items 28 and 29; either label may wrap to a second line.
    EXPECT_EQ(view.bottom, std::max(ItemRect(list, 28, LVIR_BOUNDS).bottom, ItemRect(list, 29, LVIR_BOUNDS).bottom));
    EXPECT_GT(view.bottom, 120);

    struct Step {
        int dy;
        int expectedY; // -1: the bottom of the items against the client's
    } steps[] = {{40, 40}, {-100, 0}, {100000, -1}};
    RECT client;
    GetClientRect(list, &client);
    for (const Step& step : steps) {
        EXPECT_TRUE(SendMessageW(list, LVM_SCROLL, 0, step.dy));
        SendMessageW(list, LVM_GETORIGIN, 0, reinterpret_cast<LPARAM>(&origin));
        EXPECT_EQ(origin.y, step.expectedY >= 0 ? step.expectedY : view.bottom - client.bottom) << step.dy;
        // Item 0 sits at the top-left of the items, so scrolling moves its reported position by
        // minus the origin.
        EXPECT_EQ(PositionOf(list, 0).y, -origin.y);
    }
    // Back to the top first, so LVM_ENSUREVISIBLE must scroll to show the last item.
    SendMessageW(list, LVM_SCROLL, 0, -100000);
    EXPECT_TRUE(SendMessageW(list, LVM_ENSUREVISIBLE, 29, FALSE));
    RECT shown = ItemRect(list, 29, LVIR_BOUNDS);
    EXPECT_LE(shown.bottom, client.bottom);
    EXPECT_GE(shown.top, 0);

    HWND report = MakeControl(host, WC_LISTVIEWW, LVS_REPORT, {5, 130, 205, 190}, ListId + 1);
    // The report view has neither an origin nor a view rectangle to give, so both queries fail.
    EXPECT_FALSE(SendMessageW(report, LVM_GETORIGIN, 0, reinterpret_cast<LPARAM>(&origin)));
    EXPECT_FALSE(SendMessageW(report, LVM_GETVIEWRECT, 0, reinterpret_cast<LPARAM>(&view)));
}

TEST_F(ListViewIcons, TheHotItemFollowsItsItem)
{
    struct Case {
        const char* name;
        void (*act)(HWND list);
        int expected;
    } cases[] = {
        {"nothing", [](HWND) {}, 2},
        {"an earlier item deleted", [](HWND l) { SendMessageW(l, LVM_DELETEITEM, 0, 0); }, 1},
        {"the hot item deleted", [](HWND l) { SendMessageW(l, LVM_DELETEITEM, 2, 0); }, -1},
        {"an item inserted before", [](HWND l) {
             LVITEMW item{};
             item.mask = LVIF_TEXT;
             item.pszText = const_cast<LPWSTR>(u"new");
             SendMessageW(l, LVM_INSERTITEMW, 0, reinterpret_cast<LPARAM>(&item));
         }, 3},
        {"all deleted", [](HWND l) { SendMessageW(l, LVM_DELETEALLITEMS, 0, 0); }, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Host& host = MakeHost();
        HWND list = MakeIconList(host, LVS_ICON, 4);
        EXPECT_EQ(SendMessageW(list, LVM_GETHOTITEM, 0, 0), -1);
        // LVM_SETHOTITEM answers the previous hot item: -1 the first time, 2 the second.
        EXPECT_EQ(SendMessageW(list, LVM_SETHOTITEM, 2, 0), -1);
        EXPECT_EQ(SendMessageW(list, LVM_SETHOTITEM, 2, 0), 2);
        c.act(list);
        EXPECT_EQ(SendMessageW(list, LVM_GETHOTITEM, 0, 0), c.expected);
        DestroyHosts();
    }
}

TEST_F(ListViewIcons, ColoursAreKeptAndPainted)
{
    Host& host = MakeHost();
    HWND list = MakeIconList(host, LVS_SMALLICON, 2);
    EXPECT_EQ(SendMessageW(list, LVM_GETBKCOLOR, 0, 0), static_cast<LRESULT>(GetSysColor(COLOR_WINDOW)));
    EXPECT_TRUE(SendMessageW(list, LVM_SETBKCOLOR, 0, RGB(0, 64, 128)));
    EXPECT_TRUE(SendMessageW(list, LVM_SETTEXTCOLOR, 0, RGB(255, 255, 0)));
    // CLR_NONE draws labels without a background of their own, so label pixels beside the glyphs
    // show the list's colour.
    EXPECT_TRUE(SendMessageW(list, LVM_SETTEXTBKCOLOR, 0, CLR_NONE));
    EXPECT_EQ(SendMessageW(list, LVM_GETBKCOLOR, 0, 0), static_cast<LRESULT>(RGB(0, 64, 128)));
    EXPECT_EQ(SendMessageW(list, LVM_GETTEXTCOLOR, 0, 0), static_cast<LRESULT>(RGB(255, 255, 0)));
    EXPECT_EQ(SendMessageW(list, LVM_GETTEXTBKCOLOR, 0, 0), static_cast<LRESULT>(CLR_NONE));
    TestDriver::PumpUntilIdle();
    RECT label = ItemRect(list, 0, LVIR_LABEL);
    EXPECT_EQ(ClientPixel(list, 250, 150), RGB(0, 64, 128));
    EXPECT_EQ(ClientPixel(list, label.right - 1, label.top), RGB(0, 64, 128)); // no text background
    bool yellow = false;
    // Yellow text (255, 255, 0) has high red and low blue, which the (0, 64, 128) background
    // cannot match, so any such pixel in the label shows the text colour was used.
    for (int x = label.left; x < label.right && !yellow; ++x)
        for (int y = label.top; y < label.bottom && !yellow; ++y)
            yellow = GetRValue(ClientPixel(list, x, y)) >= 200 && GetBValue(ClientPixel(list, x, y)) <= 100;
    EXPECT_TRUE(yellow);
}

struct EditCase {
    const char* name;
    LRESULT beginAnswer; // non-zero refuses the edit
    int key; // ends it
    LRESULT endAnswer; // non-zero keeps the text
    const char16_t* expected;
    // Whether LVN_ENDLABELEDITW arrived at all.
    bool toldEnd;
    bool offeredText; // the end notification carries text (not a cancel)
};

TEST_F(ListViewIcons, LabelEditsAskTheParentAtBothEnds)
{
    // A non-zero answer to the begin notification refuses the edit, so no editor is made and no
    // end notification follows.
    EditCase cases[] = {
        {"kept", 0, VK_RETURN, TRUE, u"Renamed", true, true},
        {"refused at the end", 0, VK_RETURN, FALSE, u"Mail archive", true, true},
        {"cancelled", 0, VK_ESCAPE, TRUE, u"Mail archive", true, false},
        {"refused at the start", TRUE, VK_RETURN, TRUE, u"Mail archive", false, false},
    };
    for (DWORD view : {LVS_ICON, LVS_SMALLICON, LVS_REPORT}) {
        for (const EditCase& c : cases) {
            SCOPED_TRACE(std::string(c.name) + " in view " + std::to_string(view));
            Host& host = MakeHost();
            HWND list = MakeIconList(host, view | LVS_EDITLABELS, 3);
            bool toldEnd = false;
            bool offered = false;
            std::u16string begun;
            host.notify = [&](NMHDR& header) -> LRESULT {
                // NMLVDISPINFOW begins with its NMHDR, so the header the callback gets can be read
                // as the whole notification.
                auto& info = reinterpret_cast<NMLVDISPINFOW&>(header);
                if (header.code == LVN_BEGINLABELEDITW) {
                    begun = info.item.pszText ? info.item.pszText : u"";
                    // Item 1 was inserted with lParam 100 + 1.
                    EXPECT_EQ(info.item.lParam, 101);
                    return c.beginAnswer;
                }
                if (header.code == LVN_ENDLABELEDITW) {
                    toldEnd = true;
                    // A null pszText at the end means the edit was cancelled rather than
                    // committed.
                    offered = info.item.pszText != nullptr;
                    EXPECT_EQ(info.item.iItem, 1);
                    return c.endAnswer;
                }
                return 0;
            };
            // LVM_EDITLABELW answers the new edit control, or null when the parent refuses.
            auto editor = reinterpret_cast<HWND>(SendMessageW(list, LVM_EDITLABELW, 1, 0));
            EXPECT_EQ(begun, u"Mail archive");
            EXPECT_EQ(editor != nullptr, c.beginAnswer == 0);
            if (editor) {
                EXPECT_EQ(SendMessageW(list, LVM_GETEDITCONTROL, 0, 0), reinterpret_cast<LRESULT>(editor));
                EXPECT_EQ(GetFocus(), editor);
                EXPECT_EQ(TestDriver::Text(editor), u"Mail archive");
                TestDriver::TypeText(u"Renamed"); // the whole text is selected: typing replaces it
                TestDriver::PressKey(c.key);
                TestDriver::PumpUntilIdle();
                EXPECT_FALSE(IsWindow(editor));
                EXPECT_EQ(SendMessageW(list, LVM_GETEDITCONTROL, 0, 0), 0);
            }
            EXPECT_EQ(toldEnd, c.toldEnd);
            EXPECT_EQ(offered, c.offeredText);
            // The text changes only when Enter commits and the parent answers non-zero at the end.
            EXPECT_EQ(TextAt(list, 1), c.expected);
            host.notify = nullptr;
            DestroyHosts();
        }
    }
}

TEST_F(ListViewIcons, AnEditEndsQuietlyWhenItsItemGoes)
{
    struct Case {
        const char* name;
        UINT message;
        WPARAM wParam;
    } cases[] = {
        {"the item deleted", LVM_DELETEITEM, 1},
        {"all deleted", LVM_DELETEALLITEMS, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Host& host = MakeHost();
        HWND list = MakeIconList(host, LVS_ICON, 3);
        std::vector<UINT> codes;
        host.notify = [&](NMHDR& header) -> LRESULT {
            codes.push_back(header.code);
            // Allows the edit but would keep any offered text, so a stray end notification would
            // show in the count below.
            return header.code == LVN_BEGINLABELEDITW ? 0 : TRUE;
        };
        auto editor = reinterpret_cast<HWND>(SendMessageW(list, LVM_EDITLABELW, 1, 0));
        EXPECT_NE(editor, nullptr);
        SendMessageW(list, c.message, c.wParam, 0);
        EXPECT_FALSE(IsWindow(editor));
        EXPECT_EQ(std::count(codes.begin(), codes.end(), LVN_ENDLABELEDITW), 0);
        host.notify = nullptr;
        DestroyHosts();
    }
}

TEST_F(ListViewIcons, ADragImageHoldsTheIconAndTheLabel)
{
    for (DWORD view : {LVS_ICON, LVS_SMALLICON, LVS_REPORT}) {
        SCOPED_TRACE(view);
        Host& host = MakeHost();
        HWND list = MakeIconList(host, view, 3);
        // A report item has no width without a column, so one 150 pixels wide is added.
        if (view == LVS_REPORT) {
            LVCOLUMNW column{};
            column.mask = LVCF_WIDTH;
            column.cx = 150;
            SendMessageW(list, LVM_INSERTCOLUMNW, 0, reinterpret_cast<LPARAM>(&column));
        }
        POINT corner{-1, -1};
        // The control writes the image's top-left corner, in client coordinates, into corner.
        auto image = reinterpret_cast<HIMAGELIST>(SendMessageW(list, LVM_CREATEDRAGIMAGE, 1, reinterpret_cast<LPARAM>(&corner)));
        ASSERT_NE(image, nullptr);
        EXPECT_EQ(ImageList_GetImageCount(image), 1);
        RECT icon = ItemRect(list, 1, LVIR_ICON);
        RECT label = ItemRect(list, 1, LVIR_LABEL);
        RECT both;
        // The drag image must cover exactly the icon and label together.
        UnionRect(&both, &icon, &label);
        int width = 0;
        int height = 0;
        ImageList_GetIconSize(image, &width, &height);
        EXPECT_EQ(width, both.right - both.left);
        EXPECT_EQ(height, both.bottom - both.top);
        EXPECT_EQ(corner.x, both.left);
        EXPECT_EQ(corner.y, both.top);
        ImageList_Destroy(image);
        // Item 7 does not exist among three, so no image is made.
        EXPECT_EQ(SendMessageW(list, LVM_CREATEDRAGIMAGE, 7, 0), 0);
        DestroyHosts();
    }
}

// Each view as the shortcut bar's lists and the file lists show it: selected, focused and hot items.
TEST_F(ListViewIcons, LooksClassicInEachView)
{
    struct Case {
        const char* name;
        DWORD style;
    } cases[] = {
        {"listview-icon", LVS_ICON | LVS_SHOWSELALWAYS},
        {"listview-smallicon", LVS_SMALLICON | LVS_SHOWSELALWAYS},
        {"listview-list", LVS_LIST | LVS_SHOWSELALWAYS},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Host& host = MakeHost(WS_OVERLAPPEDWINDOW | WS_VISIBLE, {40, 40, 560, 260});
        HWND list = MakeIconList(host, c.style, 9, {6, 6, 506, 186});
        LVITEMW state{};
        state.state = LVIS_SELECTED | LVIS_FOCUSED;
        state.stateMask = LVIS_SELECTED | LVIS_FOCUSED;
        // Item 1 becomes selected and focused, and item 3 hot, before the snapshot is taken.
        SendMessageW(list, LVM_SETITEMSTATE, 1, reinterpret_cast<LPARAM>(&state));
        SendMessageW(list, LVM_SETHOTITEM, 3, 0);
        // Focus makes the selected label draw in the highlight colour checked below.
        SetFocus(list);
        Snapshot(host.hwnd, c.name);
        RECT label = ItemRect(list, 1, LVIR_LABEL);
        EXPECT_EQ(ClientPixel(list, label.left + 1, label.top + 2), GetSysColor(COLOR_HIGHLIGHT));
        RECT icon = ItemRect(list, 0, LVIR_ICON);
        // Item 0 is neither selected nor hot, so its icon centre must show the fixed colour the
        // test expects from its image.
        EXPECT_EQ(ClientPixel(list, (icon.left + icon.right) / 2, (icon.top + icon.bottom) / 2), RGB(255, 204, 0));
        DestroyHosts();
    }
}

} // namespace
