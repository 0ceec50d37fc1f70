/*
 * Tests the tab control through its messages and through simulated clicks and keys. Small helpers
 * insert items, read item rectangles and text, and hit-test, and each test builds a fresh host
 * window with MakeHost. The host records notification codes and owner-draw requests, and its
 * notify callback lets a test answer TCN_SELCHANGING. Loops that need a clean window per case call
 * DestroyHosts before the next one. The subclassing test shares two file-level globals with the
 * CountingArrows window procedure, so originalArrows must be set before the arrows receive any
 * message.
 */
#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "platform/base/Utf.h"
#include "platform/display/TestDriver.h"
#include "platform/gdi/DeviceContext.h"
#include "platform/gdi/GdiObjects.h"
#include "platform/gdi/Shapes.h"
#include "platform/gdi/ImageList.h"
#include "platform/gdi/Rectangles.h"
#include "platform/user/DefWindowProc.h"
#include "platform/user/Input.h"
#include "platform/user/WindowDC.h"
#include "tests/controls/ControlsTestSupport.h"

using namespace controlstest;
using platform::ui::TestDriver;

namespace {

using TabControl = ControlTest;

// Sets text, lParam and image together and returns what TCM_INSERTITEMW answers: the new index, or
// -1 when refused. An index past the end appends, so inserting at 9 into one item gives 1.
int Insert(HWND tabs, int index, const char16_t* text, LPARAM param = 0, int image = -1)
{
    TCITEMW item{};
    item.mask = TCIF_TEXT | TCIF_PARAM | TCIF_IMAGE;
    item.pszText = const_cast<LPWSTR>(text);
    item.lParam = param;
    item.iImage = image;
    return static_cast<int>(SendMessageW(tabs, TCM_INSERTITEMW, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(&item)));
}

// Inserts the texts in order at indices 0, 1, 2 and gives each an lParam of 101 + index; the
// owner-draw test relies on this when it expects itemData 101 + itemID. The negative font height
// asks GDI for an 11-unit character height rather than cell height.
HWND MakeTabs(Host& host, DWORD style, RECT rect, std::initializer_list<const char16_t*> texts)
{
    HWND tabs = MakeControl(host, WC_TABCONTROLW, style, rect);
    HFONT font = CreateFontW(-11, 0, 0, 0, FW_NORMAL, 0, 0, 0, 0, 0, 0, 0, 0, u"MS Sans Serif");
    SendMessageW(tabs, WM_SETFONT, reinterpret_cast<WPARAM>(font), TRUE);
    int i = 0;
    for (const char16_t* text : texts) {
        Insert(tabs, i, text, 101 + i);
        ++i;
    }
    return tabs;
}

// A failed TCM_GETITEMRECT is recorded as a test failure, and the all-zero rectangle is still
// returned so the caller can go on.
RECT ItemRect(HWND tabs, int index)
{
    RECT rect{};
    EXPECT_TRUE(SendMessageW(tabs, TCM_GETITEMRECT, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(&rect)));
    return rect;
}

// The buffer has capacity + 1 slots and is prefilled with '#', so any slot the control does not
// write shows up in the result. For example, capacity 5 on "Destination" must give "Dest", four
// characters and a terminator. The "<failed>" marker cannot match any real tab text.
std::u16string ItemText(HWND tabs, int index, int capacity)
{
    std::vector<WCHAR> buffer(static_cast<size_t>(capacity) + 1, u'#');
    TCITEMW item{};
    item.mask = TCIF_TEXT;
    item.pszText = buffer.data();
    item.cchTextMax = capacity;
    if (!SendMessageW(tabs, TCM_GETITEMW, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(&item)))
        return u"<failed>";
    return buffer.data();
}

// Returns the item index or -1. The hit flags are copied out only when the caller asks for them.
int HitTest(HWND tabs, POINT point, UINT* flags = nullptr)
{
    TCHITTESTINFO info{point, 0};
    int hit = static_cast<int>(SendMessageW(tabs, TCM_HITTEST, 0, reinterpret_cast<LPARAM>(&info)));
    if (flags)
        *flags = info.flags;
    return hit;
}

// Integer midpoint that truncates, so {0, 0, 5, 5} gives {2, 2}.
POINT Centre(const RECT& r) { return POINT{(r.left + r.right) / 2, (r.top + r.bottom) / 2}; }

TEST_F(TabControl, ItemsAndTheCurrentTabFollowInsertionsAndDeletions)
{
    Host& host = MakeHost();
    HWND tabs = MakeControl(host, WC_TABCONTROLW, 0, {10, 10, 300, 150});
    EXPECT_EQ(SendMessageW(tabs, TCM_GETCURSEL, 0, 0), -1);
    // Accepted only while the control is empty; a later step expects FALSE once an item exists.
    EXPECT_EQ(SendMessageW(tabs, TCM_SETITEMEXTRA, sizeof(LPARAM), 0), TRUE); // only before the first item
    struct Step {
        const char* what;
        std::function<LRESULT()> call;
        LRESULT result;
        int count;
        int current;
    } steps[] = {
        {"the first tab becomes current", [&] { return Insert(tabs, 0, u"General"); }, 0, 1, 0},
        {"an index past the end appends", [&] { return Insert(tabs, 9, u"Schedule"); }, 1, 2, 0},
        {"insertion before the current tab moves it", [&] { return Insert(tabs, 0, u"Sources"); }, 0, 3, 1},
        {"a negative index is refused", [&] { return Insert(tabs, -1, u"x"); }, -1, 3, 1},
        {"SETCURSEL answers the previous", [&] { return SendMessageW(tabs, TCM_SETCURSEL, 2, 0); }, 1, 3, 2},
        {"an unknown index is refused", [&] { return SendMessageW(tabs, TCM_SETCURSEL, 3, 0); }, -1, 3, 2},
        {"deleting before the current tab moves it back", [&] { return SendMessageW(tabs, TCM_DELETEITEM, 0, 0); }, TRUE, 2, 1},
        {"deleting the current tab leaves none current", [&] { return SendMessageW(tabs, TCM_DELETEITEM, 1, 0); }, TRUE, 1, -1},
        {"deleting an unknown index fails", [&] { return SendMessageW(tabs, TCM_DELETEITEM, 5, 0); }, FALSE, 1, -1},
        {"extra data is fixed once items exist", [&] { return SendMessageW(tabs, TCM_SETITEMEXTRA, 8, 0); }, FALSE, 1, -1},
        {"all gone", [&] { return SendMessageW(tabs, TCM_DELETEALLITEMS, 0, 0); }, TRUE, 0, -1},
    };
    // Steps run in order, and each one starts from the state the previous step left. For example,
    // after "Sources" goes in at 0, the current tab moves from 0 to 1, and deleting index 0 moves
    // it back to 0 + 1 - 1 = 1 of the remaining two.
    for (Step& step : steps) {
        SCOPED_TRACE(step.what);
        EXPECT_EQ(step.call(), step.result);
        EXPECT_EQ(SendMessageW(tabs, TCM_GETITEMCOUNT, 0, 0), step.count);
        EXPECT_EQ(SendMessageW(tabs, TCM_GETCURSEL, 0, 0), step.current);
    }
    // Covers every step above, including the current-tab changes caused by insertions, deletions
    // and TCM_SETCURSEL.
    EXPECT_TRUE(host.notifyCodes.empty()); // the program's own calls notify nobody
}

TEST_F(TabControl, ItemsKeepTextImageParamAndState)
{
    Host& host = MakeHost();
    HWND tabs = MakeTabs(host, TCS_BUTTONS, {10, 10, 300, 150}, {u"Destination"});
    EXPECT_EQ(ItemText(tabs, 0, 64), u"Destination");
    EXPECT_EQ(ItemText(tabs, 0, 5), u"Dest"); // cut and terminated within cchTextMax
    // Index 1 does not exist with a single item, so TCM_GETITEMW fails.
    EXPECT_EQ(ItemText(tabs, 1, 64), u"<failed>");
    TCITEMW set{};
    set.mask = TCIF_STATE | TCIF_IMAGE | TCIF_PARAM;
    set.dwState = TCIS_BUTTONPRESSED | TCIS_HIGHLIGHTED;
    // TCIS_HIGHLIGHTED is present in dwState, but it lies outside the mask and must be ignored.
    set.dwStateMask = TCIS_BUTTONPRESSED;
    set.iImage = 3;
    set.lParam = 0x5EED;
    EXPECT_TRUE(SendMessageW(tabs, TCM_SETITEMW, 0, reinterpret_cast<LPARAM>(&set)));
    TCITEMW got{};
    got.mask = TCIF_STATE | TCIF_IMAGE | TCIF_PARAM;
    got.dwStateMask = TCIS_BUTTONPRESSED | TCIS_HIGHLIGHTED;
    EXPECT_TRUE(SendMessageW(tabs, TCM_GETITEMW, 0, reinterpret_cast<LPARAM>(&got)));
    EXPECT_EQ(got.dwState, TCIS_BUTTONPRESSED); // only the masked bit was set
    EXPECT_EQ(got.iImage, 3);
    EXPECT_EQ(got.lParam, 0x5EED);
    // With FALSE this clears the pressed button state. `got` keeps its earlier masks, so the
    // following read covers both state bits again.
    SendMessageW(tabs, TCM_DESELECTALL, FALSE, 0);
    EXPECT_TRUE(SendMessageW(tabs, TCM_GETITEMW, 0, reinterpret_cast<LPARAM>(&got)));
    EXPECT_EQ(got.dwState, 0u);
    // The "callback" text marker is not read through.
    TCITEMW callback{};
    callback.mask = TCIF_TEXT;
    callback.pszText = reinterpret_cast<LPWSTR>(static_cast<INT_PTR>(-1));
    EXPECT_EQ(SendMessageW(tabs, TCM_INSERTITEMW, 1, reinterpret_cast<LPARAM>(&callback)), 1);
    // The item exists at index 1, but reading it back gives an empty string.
    EXPECT_EQ(ItemText(tabs, 1, 64), u"");
    // A null item pointer is refused with -1 and adds no item.
    EXPECT_EQ(SendMessageW(tabs, TCM_INSERTITEMW, 1, 0), -1);
}

// Each case runs in a fresh three-tab host with tab 0 current. The expected codes list exactly
// what reaches the parent after setup, and `current` is the tab that must be current at the end.
TEST_F(TabControl, UserSelectionAsksThenTells)
{
    struct Case {
        const char* what;
        bool veto;
        std::function<void(HWND)> act;
        std::vector<UINT> codes;
        int current;
    } cases[] = {
        {"a click on another tab", false, [](HWND tabs) { TestDriver::Click(TestDriver::ScreenPoint(tabs, Centre(ItemRect(tabs, 2)))); },
            {TCN_SELCHANGING, TCN_SELCHANGE}, 2},
        {"a refused click", true, [](HWND tabs) { TestDriver::Click(TestDriver::ScreenPoint(tabs, Centre(ItemRect(tabs, 2)))); },
            {TCN_SELCHANGING}, 0},
        {"a click on the current tab", false, [](HWND tabs) { TestDriver::Click(TestDriver::ScreenPoint(tabs, Centre(ItemRect(tabs, 0)))); },
            {}, 0},
        {"a click in the display area", false, [](HWND tabs) { TestDriver::Click(TestDriver::ScreenPoint(tabs, {100, 100})); }, {}, 0},
        {"Right", false, [](HWND tabs) { SetFocus(tabs); TestDriver::PressKey(VK_RIGHT); }, {TCN_KEYDOWN, TCN_SELCHANGING, TCN_SELCHANGE}, 1},
        {"Left at the first tab", false, [](HWND tabs) { SetFocus(tabs); TestDriver::PressKey(VK_LEFT); }, {TCN_KEYDOWN}, 0},
        {"End, refused", true, [](HWND tabs) { SetFocus(tabs); TestDriver::PressKey(VK_END); }, {TCN_KEYDOWN, TCN_SELCHANGING}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Host& host = MakeHost();
        HWND tabs = MakeTabs(host, 0, {10, 10, 300, 150}, {u"General", u"Sources", u"Schedule"});
        // -2 means "never asked": the check below runs only when TCN_SELCHANGING actually arrived.
        int currentWhenAsked = -2;
        host.notify = [&](NMHDR& header) -> LRESULT {
            if (header.code == TCN_SELCHANGING) {
                currentWhenAsked = static_cast<int>(SendMessageW(tabs, TCM_GETCURSEL, 0, 0));
                // A nonzero answer refuses the change.
                return c.veto;
            }
            if (header.code == TCN_SELCHANGE) {
                EXPECT_EQ(SendMessageW(tabs, TCM_GETCURSEL, 0, 0), c.current); // already changed when told
            }
            return 0;
        };
        // Setup notifications are flushed and discarded so that only the codes caused by the
        // action are compared.
        TestDriver::PumpUntilIdle();
        host.notifyCodes.clear();
        c.act(tabs);
        TestDriver::PumpUntilIdle();
        EXPECT_EQ(host.notifyCodes, c.codes);
        if (currentWhenAsked != -2) {
            EXPECT_EQ(currentWhenAsked, 0); // still the old tab while the parent is asked
        }
        EXPECT_EQ(SendMessageW(tabs, TCM_GETCURSEL, 0, 0), c.current);
        // Destroys this case's host so the next case starts with a new window and an empty
        // notification list.
        DestroyHosts();
    }
}

TEST_F(TabControl, FocusFollowsAClickUnlessTheStyleSaysNever)
{
    // Style 0 must take focus on a click; TCS_FOCUSNEVER must leave it with the host.
    for (DWORD style : {DWORD{0}, TCS_FOCUSNEVER}) {
        Host& host = MakeHost();
        HWND tabs = MakeTabs(host, style, {10, 10, 300, 150}, {u"General", u"Sources"});
        SetFocus(host.hwnd);
        TestDriver::Click(TestDriver::ScreenPoint(tabs, Centre(ItemRect(tabs, 1))));
        TestDriver::PumpUntilIdle();
        EXPECT_EQ(SendMessageW(tabs, TCM_GETCURSEL, 0, 0), 1);
        EXPECT_EQ(GetFocus() == tabs, style == 0) << style;
        DestroyHosts();
    }
}

// One tab placement: a trace name and the style bits that select it.
struct SideCase {
    const char* what;
    DWORD style;
};

// TCS_VERTICAL alone puts the tabs on the left; adding TCS_RIGHT moves them to the right.
const SideCase sides[] = {
    {"top", 0},
    {"bottom", TCS_BOTTOM},
    {"left", TCS_VERTICAL},
    {"right", TCS_VERTICAL | TCS_RIGHT},
};

TEST_F(TabControl, RectanglesHitTestsAndTheDisplayAreaAgreeOnEverySide)
{
    for (const SideCase& side : sides) {
        SCOPED_TRACE(side.what);
        Host& host = MakeHost(WS_OVERLAPPEDWINDOW | WS_VISIBLE, {40, 40, 400, 320});
        HWND tabs = MakeTabs(host, side.style, {10, 10, 310, 230}, {u"General", u"Sources", u"Schedule"});
        RECT client{0, 0, 300, 220};
        RECT display = client;
        // FALSE shrinks the window rectangle to the display area. TRUE grows the result back, and
        // the round trip must reproduce the 300 by 220 client rectangle exactly.
        SendMessageW(tabs, TCM_ADJUSTRECT, FALSE, reinterpret_cast<LPARAM>(&display));
        RECT back = display;
        SendMessageW(tabs, TCM_ADJUSTRECT, TRUE, reinterpret_cast<LPARAM>(&back));
        EXPECT_TRUE(EqualRect(&back, &client)) << back.left << "," << back.top << "," << back.right << "," << back.bottom;
        // The tabs may take only a strip: more than 200 of the 300 width and more than 150 of the
        // 220 height must remain for display.
        EXPECT_GT(display.right - display.left, 200);
        EXPECT_GT(display.bottom - display.top, 150);
        for (int i = 0; i < 3; ++i) {
            RECT item = ItemRect(tabs, i), overlap;
            EXPECT_FALSE(IntersectRect(&overlap, &item, &display)) << "tab " << i << " over the display area";
            // Every tab stays inside the control's 300 by 220 client area.
            EXPECT_TRUE(item.left >= 0 && item.top >= 0 && item.right <= 300 && item.bottom <= 220);
            UINT flags = 0;
            EXPECT_EQ(HitTest(tabs, Centre(item), &flags), i);
            EXPECT_EQ(flags, TCHT_ONITEMLABEL);
        }
        // The tabs lie on their side of the display area.
        RECT first = ItemRect(tabs, 0);
        // The default branch covers TCS_VERTICAL | TCS_RIGHT, the only remaining entry in sides.
        switch (side.style) {
        case 0: EXPECT_LE(first.bottom, display.top); break;
        case TCS_BOTTOM: EXPECT_GE(first.top, display.bottom); break;
        case TCS_VERTICAL: EXPECT_LE(first.right, display.left); break;
        default: EXPECT_GE(first.left, display.right); break;
        }
        UINT flags = 0;
        EXPECT_EQ(HitTest(tabs, Centre(display), &flags), -1);
        EXPECT_EQ(flags, TCHT_NOWHERE);
        // Three short labels fit in a single row on every side.
        EXPECT_EQ(SendMessageW(tabs, TCM_GETROWCOUNT, 0, 0), 1);
        DestroyHosts();
    }
}

TEST_F(TabControl, AnImageGoesBeforeTheLabelAndIsHitAsTheIcon)
{
    Host& host = MakeHost();
    // An empty list of texts, so the two items below are the only ones.
    HWND tabs = MakeTabs(host, 0, {10, 10, 300, 150}, {});
    HIMAGELIST images = ImageList_Create(16, 16, ILC_COLOR32, 1, 1);
    // Gives the list one image slot so that index 0 is valid without adding a bitmap.
    ImageList_SetImageCount(images, 1);
    // TCM_SETIMAGELIST answers the previous list, and there is none yet.
    EXPECT_EQ(SendMessageW(tabs, TCM_SETIMAGELIST, 0, reinterpret_cast<LPARAM>(images)), 0);
    EXPECT_EQ(reinterpret_cast<HIMAGELIST>(SendMessageW(tabs, TCM_GETIMAGELIST, 0, 0)), images);
    Insert(tabs, 0, u"Mail", 0, 0);
    // Same text without an image, so the width difference comes only from the 16-pixel image.
    Insert(tabs, 1, u"Mail", 0, -1);
    RECT withImage = ItemRect(tabs, 0), without = ItemRect(tabs, 1);
    EXPECT_GE((withImage.right - withImage.left) - (without.right - without.left), 16);
    EXPECT_GE(withImage.bottom - withImage.top, 16);
    UINT flags = 0;
    // A point 8 pixels in from the left edge falls on the image, which comes before the label; 4
    // pixels from the right edge falls on the label.
    EXPECT_EQ(HitTest(tabs, {withImage.left + 8, Centre(withImage).y}, &flags), 0);
    EXPECT_EQ(flags, TCHT_ONITEMICON);
    EXPECT_EQ(HitTest(tabs, {withImage.right - 4, Centre(withImage).y}, &flags), 0);
    EXPECT_EQ(flags, TCHT_ONITEMLABEL);
    // The list is taken off the control before it is destroyed.
    SendMessageW(tabs, TCM_SETIMAGELIST, 0, 0);
    ImageList_Destroy(images);
}

TEST_F(TabControl, ManyTabsWrapIntoRowsWithTheCurrentRowNextToTheDisplay)
{
    Host& host = MakeHost();
    // Seven labels in 200 pixels cannot share one row, so TCS_MULTILINE must wrap them.
    HWND tabs = MakeTabs(host, TCS_MULTILINE, {10, 10, 210, 200},
        {u"General", u"Sources", u"Destination", u"Method", u"Filters", u"Schedule", u"Mail"});
    int rows = static_cast<int>(SendMessageW(tabs, TCM_GETROWCOUNT, 0, 0));
    EXPECT_GE(rows, 2);
    RECT display{0, 0, 200, 190};
    SendMessageW(tabs, TCM_ADJUSTRECT, FALSE, reinterpret_cast<LPARAM>(&display));
    // Tab 0 and tab 6 lie in different rows. Selecting either must bring its row to the display
    // edge, leaving a gap of less than 8 pixels.
    for (int current : {0, 6}) {
        SendMessageW(tabs, TCM_SETCURSEL, static_cast<WPARAM>(current), 0);
        RECT item = ItemRect(tabs, current);
        EXPECT_LT(display.top - item.bottom, 8) << "row of tab " << current;
        EXPECT_GE(item.left, 0);
        EXPECT_LE(item.right, 200);
    }
    // Full rows are stretched to the width.
    RECT first = ItemRect(tabs, 0);
    EXPECT_EQ(first.left, 2);
}

// Returns the up-down child the control uses as scroll arrows, or null when it has none.
HWND ArrowsOf(HWND tabs) { return FindWindowExW(tabs, nullptr, UPDOWN_CLASSW, nullptr); }

TEST_F(TabControl, AnOverflowingRowScrollsWithItsArrows)
{
    Host& host = MakeHost();
    HWND tabs = MakeTabs(host, 0, {10, 10, 200, 120}, {u"General", u"Sources"});
    // Two tabs fit in 190 pixels, so the arrows are either absent or hidden.
    EXPECT_FALSE(ArrowsOf(tabs) && TestDriver::Visible(ArrowsOf(tabs)));
    for (const char16_t* more : {u"Destination", u"Method", u"Filters", u"Schedule"})
        Insert(tabs, 99, more);
    HWND arrows = ArrowsOf(tabs);
    ASSERT_TRUE(arrows);
    EXPECT_TRUE(TestDriver::Visible(arrows));
    int low = -1, high = -1;
    // The range runs from 0 to the last scroll position. That position must be positive and below
    // the six tabs, because at least one tab stays visible at the end.
    SendMessageW(arrows, UDM_GETRANGE32, reinterpret_cast<WPARAM>(&low), reinterpret_cast<LPARAM>(&high));
    EXPECT_EQ(low, 0);
    EXPECT_GT(high, 0);
    EXPECT_LT(high, 6);
    EXPECT_EQ(LOWORD(SendMessageW(arrows, UDM_GETPOS, 0, 0)), 0);
    RECT arrowsRect = TestDriver::ScreenRect(arrows);
    RECT before = ItemRect(tabs, 1);
    // The right arrow shows the next tab first.
    TestDriver::Click(POINT{arrowsRect.right - 4, (arrowsRect.top + arrowsRect.bottom) / 2});
    TestDriver::PumpUntilIdle();
    EXPECT_EQ(LOWORD(SendMessageW(arrows, UDM_GETPOS, 0, 0)), 1);
    RECT after = ItemRect(tabs, 1);
    // After one step of scrolling, tab 1 takes tab 0's place at the left edge, x = 2.
    EXPECT_EQ(after.left, 2);
    EXPECT_LT(after.left, before.left);
    EXPECT_EQ(HitTest(tabs, Centre(ItemRect(tabs, 0))), -1); // scrolled off: no longer hit
    // Selecting the last tab brings it into view, up to the arrows' end of the range.
    SendMessageW(tabs, TCM_SETCURSEL, 5, 0);
    TestDriver::PumpUntilIdle();
    EXPECT_EQ(LOWORD(SendMessageW(arrows, UDM_GETPOS, 0, 0)), static_cast<WORD>(high));
    RECT last = ItemRect(tabs, 5);
    POINT arrowsLeft = {arrowsRect.left, arrowsRect.top};
    // The arrows' screen position is turned into the tab control's client coordinates so it can be
    // compared with an item rectangle.
    ScreenToClient(tabs, &arrowsLeft);
    EXPECT_LE(last.right, arrowsLeft.x);
    // Room enough again: the arrows go and the row starts at its first tab.
    SetWindowPos(tabs, nullptr, 0, 0, 600, 120, SWP_NOMOVE | SWP_NOZORDER);
    TestDriver::PumpUntilIdle();
    EXPECT_FALSE(TestDriver::Visible(arrows));
    EXPECT_EQ(ItemRect(tabs, 0).left, 2);
}

// Forward-declared so the globals below sit next to the procedure that uses them.
LRESULT CALLBACK CountingArrows(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
// Holds the up-down's own procedure, which CountingArrows forwards every message to.
WNDPROC originalArrows = nullptr;
int arrowPaints = 0;
// Counts WM_PAINT, then passes every message on unchanged, so the arrows behave exactly as before.
LRESULT CALLBACK CountingArrows(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_PAINT)
        ++arrowPaints;
    return CallWindowProcW(originalArrows, hwnd, message, wParam, lParam);
}

TEST_F(TabControl, TheArrowsCanBeSubclassed)
{
    Host& host = MakeHost();
    // Four tabs in 150 pixels overflow, so the arrows exist from the start.
    HWND tabs = MakeTabs(host, 0, {10, 10, 160, 120}, {u"General", u"Sources", u"Destination", u"Method"});
    HWND arrows = ArrowsOf(tabs);
    ASSERT_TRUE(arrows);
    // Pending paints are handled before subclassing so they do not add to the count.
    TestDriver::PumpUntilIdle();
    originalArrows = reinterpret_cast<WNDPROC>(SetWindowLongPtrW(arrows, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&CountingArrows)));
    ASSERT_TRUE(originalArrows);
    arrowPaints = 0;
    InvalidateRect(arrows, nullptr, TRUE);
    TestDriver::PumpUntilIdle();
    // One invalidation produces exactly one paint through the subclass.
    EXPECT_EQ(arrowPaints, 1);
    // Still the same arrows after the tabs change: the subclass keeps working.
    Insert(tabs, 99, u"Mail");
    TestDriver::PumpUntilIdle();
    EXPECT_EQ(ArrowsOf(tabs), arrows);
    EXPECT_EQ(reinterpret_cast<WNDPROC>(GetWindowLongPtrW(arrows, GWLP_WNDPROC)), &CountingArrows);
    // Restores the original procedure before the test ends, because CountingArrows depends on the
    // global being set.
    SetWindowLongPtrW(arrows, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(originalArrows));
}

TEST_F(TabControl, OwnerDrawnTabsAreDrawnByTheParent)
{
    Host& host = MakeHost();
    HWND tabs = MakeTabs(host, TCS_OWNERDRAWFIXED, {10, 10, 300, 150}, {u"General", u"Sources", u"Schedule"});
    SendMessageW(tabs, TCM_SETCURSEL, 1, 0);
    TestDriver::PumpUntilIdle();
    // Drops the requests from the first paint, so only the repaint below is counted.
    host.drawItems.clear();
    InvalidateRect(tabs, nullptr, TRUE);
    TestDriver::PumpUntilIdle();
    ASSERT_EQ(host.drawItems.size(), 3u);
    std::vector<UINT> order;
    for (const DRAWITEMSTRUCT& draw : host.drawItems) {
        order.push_back(draw.itemID);
        EXPECT_EQ(draw.CtlType, static_cast<UINT>(ODT_TAB));
        EXPECT_EQ(draw.CtlID, 100u);
        EXPECT_EQ(draw.hwndItem, tabs);
        EXPECT_EQ(draw.itemAction, static_cast<UINT>(ODA_DRAWENTIRE));
        EXPECT_EQ(draw.itemState, draw.itemID == 1 ? static_cast<UINT>(ODS_SELECTED) : 0u);
        // itemData carries the lParam MakeTabs gave: 101 + index.
        EXPECT_EQ(draw.itemData, 101u + draw.itemID);
        RECT item = ItemRect(tabs, static_cast<int>(draw.itemID)), inside;
        // The drawing rectangle must at least overlap the item's own rectangle.
        EXPECT_TRUE(IntersectRect(&inside, &item, &draw.rcItem));
    }
    EXPECT_EQ(order, (std::vector<UINT>{0, 2, 1})); // the current tab last, over its neighbours
}

// The parent empties the control while answering TCN_SELCHANGING for a click on tab 2. The control
// must end up with no items and no current tab.
TEST_F(TabControl, AParentThatDeletesTheTabsWhileAskedIsSafe)
{
    Host& host = MakeHost();
    HWND tabs = MakeTabs(host, 0, {10, 10, 300, 150}, {u"General", u"Sources", u"Schedule"});
    host.notify = [&](NMHDR& header) -> LRESULT {
        if (header.code == TCN_SELCHANGING)
            SendMessageW(tabs, TCM_DELETEALLITEMS, 0, 0);
        return 0;
    };
    TestDriver::Click(TestDriver::ScreenPoint(tabs, Centre(ItemRect(tabs, 2))));
    TestDriver::PumpUntilIdle();
    EXPECT_EQ(SendMessageW(tabs, TCM_GETITEMCOUNT, 0, 0), 0);
    EXPECT_EQ(SendMessageW(tabs, TCM_GETCURSEL, 0, 0), -1);
}

// Builds a popup host 20 pixels wider than the tabs, selects `current`, gives the tabs focus and
// records a snapshot under `name`. The host is left for the fixture to clean up.
void ShowTabs(const char* name, DWORD style, int width, int current)
{
    Host& host = MakeHost(WS_POPUP | WS_VISIBLE, {40, 40, 40 + width + 20, 170});
    HWND tabs = MakeTabs(host, style, {10, 10, 10 + width, 120}, {u"General", u"Sources", u"Destination", u"Schedule", u"Mail"});
    SendMessageW(tabs, TCM_SETCURSEL, static_cast<WPARAM>(current), 0);
    SetFocus(tabs);
    Snapshot(host.hwnd, name);
}

// Two 16 by 16 images: a red and a blue square inside a white border.
HIMAGELIST TwoImages()
{
    // Room for two images, growing by one.
    HIMAGELIST images = ImageList_Create(16, 16, ILC_COLOR32, 2, 1);
    HDC screen = GetDC(nullptr);
    for (COLORREF colour : {RGB(200, 0, 0), RGB(0, 0, 200)}) {
        HDC dc = CreateCompatibleDC(screen);
        HBITMAP bitmap = CreateCompatibleBitmap(screen, 16, 16);
        // The bitmap is drawn through a memory DC, then deselected and the DC deleted before the
        // bitmap is handed to the image list.
        HGDIOBJ old = SelectObject(dc, bitmap);
        RECT all{0, 0, 16, 16}, inside{3, 3, 13, 13};
        FillRect(dc, &all, GetSysColorBrush(COLOR_WINDOW));
        HBRUSH brush = CreateSolidBrush(colour);
        FillRect(dc, &inside, brush);
        DeleteObject(brush);
        SelectObject(dc, old);
        DeleteDC(dc);
        ImageList_Add(images, bitmap, nullptr);
        DeleteObject(bitmap);
    }
    ReleaseDC(nullptr, screen);
    return images;
}

TEST_F(TabControl, ImagesSitBeforeTheirLabels)
{
    HIMAGELIST images = TwoImages();
    for (DWORD style : {DWORD{0}, TCS_VERTICAL}) {
        Host& host = MakeHost(WS_POPUP | WS_VISIBLE, {40, 40, 340, 200});
        HWND tabs = MakeTabs(host, style, {10, 10, 290, 150}, {});
        SendMessageW(tabs, TCM_SETIMAGELIST, 0, reinterpret_cast<LPARAM>(images));
        Insert(tabs, 0, u"Files", 0, 0);
        Insert(tabs, 1, u"Mail", 0, 1);
        Insert(tabs, 2, u"None", 0, -1);
        Insert(tabs, 3, u"Past the list", 0, 9); // an image the list does not have draws nothing
        Snapshot(host.hwnd, style ? "tabs-images-left" : "tabs-images");
        // Item 1 is "Mail", which uses image 1, the blue square.
        RECT files = ItemRect(tabs, 1);
        bool blue = false;
        // Scans every pixel of the item for the exact blue fill of image 1.
        for (int y = files.top; y < files.bottom; ++y)
            for (int x = files.left; x < files.right; ++x)
                blue = blue || ClientPixel(tabs, x, y) == RGB(0, 0, 200);
        EXPECT_TRUE(blue) << style;
        // The list is detached before the next style and before it is destroyed after the loop.
        SendMessageW(tabs, TCM_SETIMAGELIST, 0, 0);
        DestroyHosts();
    }
    ImageList_Destroy(images);
}

TEST_F(TabControl, LooksClassic)
{
    ShowTabs("tabs-top", 0, 360, 1);
    ShowTabs("tabs-bottom", TCS_BOTTOM, 360, 0);
    // At 200 pixels wide, five tabs are drawn for the overflowing single-row and wrapped multiline
    // snapshots.
    ShowTabs("tabs-arrows", 0, 200, 2);
    ShowTabs("tabs-left", TCS_VERTICAL, 360, 1);
    ShowTabs("tabs-right", TCS_VERTICAL | TCS_RIGHT, 360, 1);
    ShowTabs("tabs-buttons", TCS_BUTTONS, 360, 1);
    ShowTabs("tabs-multiline", TCS_MULTILINE, 200, 4);
}

TEST_F(TabControl, TextFreeTabsMatchTheirReference)
{
    Host& host = MakeHost(WS_POPUP | WS_VISIBLE, {40, 40, 260, 190});
    HWND top = MakeControl(host, WC_TABCONTROLW, TCS_FIXEDWIDTH | TCS_FOCUSNEVER, {5, 5, 215, 70});
    HWND bottom = MakeControl(host, WC_TABCONTROLW, TCS_FIXEDWIDTH | TCS_BOTTOM | TCS_FOCUSNEVER, {5, 75, 215, 145});
    for (HWND tabs : {top, bottom}) {
        // Every tab is 40 by 18, and no label contributes to its width.
        SendMessageW(tabs, TCM_SETITEMSIZE, 0, MAKELPARAM(40, 18));
        for (int i = 0; i < 7; ++i)
            Insert(tabs, i, u"");
        SendMessageW(tabs, TCM_SETCURSEL, 1, 0);
    }
    ExpectSameAsReference(host.hwnd, "tabs-textfree");
}

TEST_F(TabControl, AnyRunOfMessagesKeepsTheCurrentTabAndTheArrowsInBounds)
{
    // A fixed seed makes the sequence of messages the same on every run.
    std::mt19937 rng(7);
    const DWORD styles[] = {0, TCS_BOTTOM, TCS_VERTICAL | TCS_RIGHT, TCS_MULTILINE | TCS_RAGGEDRIGHT, TCS_BUTTONS | TCS_FIXEDWIDTH,
        TCS_OWNERDRAWFIXED | TCS_FOCUSNEVER};
    const char16_t* texts[] = {u"", u"General", u"A rather long tab title", u"x"};
    for (DWORD style : styles) {
        SCOPED_TRACE(style);
        Host& host = MakeHost();
        HWND tabs = MakeControl(host, WC_TABCONTROLW, style, {10, 10, 250, 150});
        SetFocus(tabs);
        for (int step = 0; step < 600; ++step) {
            // `a` ranges from -2 to 11, so it covers negative indices, indices past the end and
            // indices within the list.
            int a = static_cast<int>(rng() % 14) - 2;
            switch (rng() % 11) {
            case 0:
            // `a` also becomes the item's lParam.
            case 1: Insert(tabs, a, texts[rng() % 4], a); break;
            case 2: SendMessageW(tabs, TCM_DELETEITEM, static_cast<WPARAM>(a), 0); break;
            case 3: SendMessageW(tabs, TCM_SETCURSEL, static_cast<WPARAM>(a), 0); break;
            // A negative `a` wraps when cast to WORD. For example, a = -2 gives -18, which becomes
            // 65518.
            case 4: SendMessageW(tabs, TCM_SETITEMSIZE, 0, MAKELPARAM(static_cast<WORD>(a * 9), static_cast<WORD>(a * 3))); break;
            case 5: SendMessageW(tabs, TCM_SETPADDING, 0, MAKELPARAM(static_cast<WORD>(a), static_cast<WORD>(a))); break;
            // Sends one of VK_END, VK_HOME, VK_LEFT, VK_UP, VK_RIGHT or VK_DOWN, which are
            // consecutive key codes.
            case 6: SendMessageW(tabs, WM_KEYDOWN, static_cast<WPARAM>(VK_END + rng() % 6), 0); break;
            // Sizes include zero width or zero height.
            case 7: SetWindowPos(tabs, nullptr, 0, 0, static_cast<int>(rng() % 300), static_cast<int>(rng() % 200), SWP_NOMOVE | SWP_NOZORDER); break;
            case 8: {
                // Points run from -5 to 254 and from -5 to 154, so some fall outside the control.
                TCHITTESTINFO info{{static_cast<int>(rng() % 260) - 5, static_cast<int>(rng() % 160) - 5}, 0};
                SendMessageW(tabs, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(info.pt.x, info.pt.y));
                SendMessageW(tabs, WM_LBUTTONUP, 0, MAKELPARAM(info.pt.x, info.pt.y));
                break;
            }
            case 9: {
                HWND arrows = ArrowsOf(tabs);
                if (arrows && TestDriver::Visible(arrows))
                    SendMessageW(arrows, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(rng() % 30, 5)), SendMessageW(arrows, WM_LBUTTONUP, 0, 0);
                break;
            }
            // rng() % 11 reaches this branch only for 10, and it empties the control only on every
            // fifth step.
            default:
                if (step % 5 == 0)
                    SendMessageW(tabs, TCM_DELETEALLITEMS, 0, 0);
                break;
            }
            // Pumping every 23 steps lets deferred work run between bursts of messages.
            if (step % 23 == 0)
                TestDriver::PumpUntilIdle();
            int count = static_cast<int>(SendMessageW(tabs, TCM_GETITEMCOUNT, 0, 0));
            int current = static_cast<int>(SendMessageW(tabs, TCM_GETCURSEL, 0, 0));
            // Invariant: the current tab is -1 or an existing index, including right after
            // deletions and resizes.
            ASSERT_TRUE(current >= -1 && current < count) << current << " of " << count;
            HWND arrows = ArrowsOf(tabs);
            if (arrows && TestDriver::Visible(arrows)) {
                int low = -1, high = -1;
                SendMessageW(arrows, UDM_GETRANGE32, reinterpret_cast<WPARAM>(&low), reinterpret_cast<LPARAM>(&high));
                int first = static_cast<int>(SendMessageW(arrows, UDM_GETPOS32, 0, 0));
                // Invariant: whenever the arrows show, their range starts at 0, ends below the
                // item count, and their position lies within it.
                ASSERT_TRUE(low == 0 && high >= 0 && high < count && first >= 0 && first <= high);
            }
        }
        TestDriver::PumpUntilIdle();
        DestroyHosts();
    }
}

} // namespace

