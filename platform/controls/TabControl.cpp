/*
 * Runs a tab control: the window procedure, the tab layout and the handling of the user's
 * selections. Per-window TabControlState holds the items, the current tab, the first shown tab,
 * the font, the image list and the sizes. LayoutTabs keeps no cache: each caller gets a fresh
 * layout worked out from the style, client size, font and items. Every message that changes state
 * then calls Refresh, which clamps the scroll position, shows or hides an up-down child for
 * scrolling, and repaints. Selections made by the user go through SelectByUser, which lets the
 * parent veto them and notifies it afterwards, whereas TCM_SETCURSEL changes the selection without
 * any notification.
 */
#include "platform/controls/TabControl.h"

#include <algorithm>
#include <numeric>

#include "platform/base/EnvironmentProfile.h"
#include "platform/controls/ControlClass.h"
#include "platform/controls/ControlSupport.h"
#include "platform/controls/TabControlPainter.h"
#include "platform/gdi/DeviceContext.h"
#include "platform/gdi/GdiObjects.h"
#include "platform/gdi/ImageList.h"
#include "platform/gdi/Rectangles.h"
#include "platform/gdi/TextDrawing.h"
#include "platform/user/DefWindowProc.h"
#include "platform/user/Input.h"
#include "platform/user/Messages.h"
#include "platform/user/ScrollBars.h"
#include "platform/user/WindowDC.h"
#include "platform/user/WindowGeometry.h"
#include "platform/user/WindowLifetime.h"
#include "platform/user/WindowTree.h"

namespace platform::ui {
namespace {

constexpr int Margin = 2; // before the first tab and round the rows, room for the current tab to grow
constexpr int BorderInset = 4; // the border and the gap inside it, round the display area
// The child id given to the up-down window that scrolls a single row of tabs.
constexpr int ArrowsId = 1;
// Returned for WM_GETDLGCODE, so that arrow keys reach this control's WM_KEYDOWN handler.
constexpr LRESULT WantArrows = 0x0001;
// A program that sets the text "callback" marker gets an empty tab rather than a read through it.
const LPWSTR TextCallback = reinterpret_cast<LPWSTR>(static_cast<INT_PTR>(-1));

// The style is read again on each call, so a style change takes effect at the next layout.
DWORD StyleOf(HWND hwnd) { return static_cast<DWORD>(GetWindowLongPtrW(hwnd, GWL_STYLE)); }

// -1 is used for "no current tab", and it fails this check.
bool Valid(const TabControlState& state, int index) { return index >= 0 && index < static_cast<int>(state.items.size()); }

// Vertical tabs always count as multiline, so they wrap into rows and never scroll.
bool Multiline(DWORD style) { return (style & (TCS_MULTILINE | TCS_VERTICAL)) != 0; }

struct Measure {
    int textHeight = 0;
    std::vector<int> textWidths;
};

// Selects the control's font into a window DC, then records the font height and the width of each
// text. An empty text measures 0 without any call. The old font is selected back before the DC is
// released.
Measure MeasureTexts(HWND hwnd, const TabControlState& state)
{
    Measure m;
    HDC dc = GetDC(hwnd);
    HGDIOBJ old = SelectObject(dc, ControlFont(hwnd, state.ownFont));
    TEXTMETRICW metrics{};
    GetTextMetricsW(dc, &metrics);
    m.textHeight = metrics.tmHeight;
    for (const TabItem& item : state.items) {
        SIZE size{};
        if (!item.text.empty())
            GetTextExtentPoint32W(dc, item.text.c_str(), static_cast<int>(item.text.size()), &size);
        m.textWidths.push_back(size.cx);
    }
    SelectObject(dc, old);
    ReleaseDC(hwnd, dc);
    return m;
}

} // namespace

// Vertical styles choose left or right by TCS_RIGHT. Other styles choose bottom or top by
// TCS_BOTTOM.
TabSide TabSideOf(DWORD style)
{
    if (style & TCS_VERTICAL)
        return (style & TCS_RIGHT) ? TabSide::Right : TabSide::Left;
    return (style & TCS_BOTTOM) ? TabSide::Bottom : TabSide::Top;
}

// Maps a rectangle worked out as if the tabs were on top (x along the strip, y as depth from the
// edge) onto the real side. For a 200x100 client and r {10,2,60,22}: Bottom gives {10,78,60,98},
// Left swaps the axes to {2,10,22,60}, and Right gives {178,10,198,60}.
RECT TabSideRect(TabSide side, SIZE client, const RECT& r)
{
    switch (side) {
    case TabSide::Bottom: return RECT{r.left, client.cy - r.bottom, r.right, client.cy - r.top};
    case TabSide::Left: return RECT{r.top, r.left, r.bottom, r.right};
    case TabSide::Right: return RECT{client.cx - r.bottom, r.left, client.cx - r.top, r.right};
    case TabSide::Top: break;
    }
    return r;
}

// Builds the layout from scratch each time. It measures the tabs, splits them into rows and
// stretches those rows, works out scrolling for a single row, rotates the rows so the current
// tab's row sits next to the display area, and maps everything onto the tabs' side.
TabLayout LayoutTabs(HWND hwnd, const TabControlState& state)
{
    DWORD style = StyleOf(hwnd);
    TabLayout layout;
    layout.side = TabSideOf(style);
    RECT client;
    GetClientRect(hwnd, &client);
    layout.client = SIZE{client.right, client.bottom};
    bool vertical = (style & TCS_VERTICAL) != 0;
    // "along" is the length the tabs run in and "across" is the other dimension, so vertical tabs
    // swap width and height.
    int along = vertical ? client.bottom : client.right;
    int across = vertical ? client.right : client.bottom;

    Measure m = MeasureTexts(hwnd, state);
    int imageWidth = 0, imageHeight = 0;
    if (state.images)
        ImageList_GetIconSize(state.images, &imageWidth, &imageHeight);
    // Text 13 high, icons 16 high and padding.cy 3 give a row height of 16 + 6 = 22. A positive
    // itemSize.cy overrides this.
    layout.rowHeight = state.itemSize.cy > 0 ? state.itemSize.cy : std::max(m.textHeight, imageHeight) + 2 * state.padding.cy;

    int count = static_cast<int>(state.items.size());
    std::vector<int> widths(static_cast<size_t>(count));
    for (int i = 0; i < count; ++i) {
        const TabItem& item = state.items[static_cast<size_t>(i)];
        bool image = state.images && item.image >= 0 && item.image < ImageList_GetImageCount(state.images);
        // The 3-pixel gap appears only when a tab has both an image and text. Text 40 wide with a
        // 16-wide icon gives 59, and padding.cx 6 then makes the tab 71 wide.
        int content = m.textWidths[static_cast<size_t>(i)] + (image ? imageWidth + (item.text.empty() ? 0 : 3) : 0);
        widths[static_cast<size_t>(i)] = (style & TCS_FIXEDWIDTH) && state.itemSize.cx > 0 ? state.itemSize.cx : content + 2 * state.padding.cx;
    }

    // Rows: one, or as many as the tabs need when they wrap; each full row of several is stretched
    // to the width unless the rows stay ragged.
    int room = std::max(1, along - 2 * Margin);
    // Per tab: the row it falls in, and its offset from the start of that row, before the Margin
    // is added.
    std::vector<int> rowOf(static_cast<size_t>(count), 0);
    std::vector<int> x(static_cast<size_t>(count), 0);
    int row = 0, used = 0;
    for (int i = 0; i < count; ++i) {
        int w = widths[static_cast<size_t>(i)];
        // A tab wraps only when its row already holds something, so an oversized tab still takes a
        // row of its own and no row is left empty. With room 196 and widths 80,80,80, the third
        // tab (used 160) starts row 1.
        if (Multiline(style) && used > 0 && used + w > room) {
            ++row;
            used = 0;
        }
        rowOf[static_cast<size_t>(i)] = row;
        x[static_cast<size_t>(i)] = used;
        used += w;
    }
    // Even with no tabs there is one row.
    layout.rows = row + 1;
    // A single row is never stretched.
    if (layout.rows > 1 && !(style & TCS_RAGGEDRIGHT)) {
        for (int r = 0; r < layout.rows; ++r) {
            std::vector<int> members;
            int total = 0;
            for (int i = 0; i < count; ++i)
                if (rowOf[static_cast<size_t>(i)] == r) {
                    members.push_back(i);
                    total += widths[static_cast<size_t>(i)];
                }
            // A row already wider than the room, such as one oversized tab, gets no extra width.
            int extra = std::max(0, room - total);
            int at = 0;
            for (size_t k = 0; k < members.size(); ++k) {
                int i = members[k];
                // Any remainder goes one pixel each to the first tabs. An extra of 17 over 3 tabs
                // gives 6, 6 and 5. The x offsets are then rebuilt from the widened widths.
                int share = extra / static_cast<int>(members.size()) + (static_cast<int>(k) < extra % static_cast<int>(members.size()) ? 1 : 0);
                widths[static_cast<size_t>(i)] += share;
                x[static_cast<size_t>(i)] = at;
                at += widths[static_cast<size_t>(i)];
            }
        }
    }

    // The tab strip's depth from its edge, which is also how far the display area starts in from
    // that edge.
    int depth = Margin + layout.rows * layout.rowHeight;
    int offset = 0;
    int stripEnd = along;
    int total = std::accumulate(widths.begin(), widths.end(), 0);
    // Only a single line of tabs scrolls, and only when all the widths plus the Margin go past the
    // length available.
    if (!Multiline(style) && count > 0 && Margin + total > along) {
        layout.scrolls = true;
        // The arrows are never taller than a row, and they are two scroll-arrow widths wide.
        int arrowHeight = std::min(layout.rowHeight, GetSystemMetrics(SM_CYHSCROLL));
        int arrowWidth = 2 * GetSystemMetrics(SM_CXHSCROLL);
        stripEnd = std::max(0, along - arrowWidth);
        int fits = 0;
        // Counts back from the last tab how many fit before the arrows. With stripEnd 150 and four
        // tabs of 60, the sums 62 and 122 fit but 182 does not, so fits is 2 and lastFirst is 2.
        for (int k = count - 1, sum = 0; k >= 0; --k) {
            sum += widths[static_cast<size_t>(k)];
            if (Margin + sum > stripEnd)
                break;
            fits = count - k;
        }
        // The max with 1 lets the last tab be scrolled to even when it alone is too wide to fit.
        layout.lastFirst = std::max(0, count - std::max(fits, 1));
        int first = std::clamp(state.firstShown, 0, layout.lastFirst);
        // Every tab is moved back by the first shown tab's offset, so tabs before it get positions
        // off the start of the strip.
        offset = x[static_cast<size_t>(first)];
        // The arrows sit at the far end of the strip, bottom-aligned a Margin away from the
        // display area.
        layout.arrows = TabSideRect(layout.side, layout.client,
            RECT{stripEnd, std::max(0, depth - arrowHeight - Margin), along, depth - Margin});
    }
    layout.strip = TabSideRect(layout.side, layout.client, RECT{0, 0, stripEnd, depth});
    // The row holding the current tab lies next to the display area; the others keep their order outwards.
    int currentRow = Valid(state, state.current) ? rowOf[static_cast<size_t>(state.current)] : layout.rows - 1;
    for (int i = 0; i < count; ++i) {
        // With 3 rows and the current tab in row 0, row 0 is shown as row 2, next to the display
        // area, while rows 1 and 2 become rows 0 and 1.
        int shownRow = (rowOf[static_cast<size_t>(i)] + layout.rows - 1 - currentRow) % layout.rows;
        int left = Margin + x[static_cast<size_t>(i)] - offset;
        int top = Margin + shownRow * layout.rowHeight;
        RECT fromTop{left, top, left + widths[static_cast<size_t>(i)], top + layout.rowHeight};
        layout.fromTop.push_back(fromTop);
        layout.items.push_back(TabSideRect(layout.side, layout.client, fromTop));
    }
    // Everything beyond the strip's depth is the frame around the display area.
    layout.frame = TabSideRect(layout.side, layout.client, RECT{0, depth, along, across});
    return layout;
}

// With larger false, turns a window rectangle into its display area. With larger true, it does the
// reverse. For a top strip 24 deep (2 + 22), {0,0,200,150} shrinks to {4,28,196,146}; TCS_BUTTONS
// drops the 4-pixel inset. The row count comes from the control's current size, not from the
// rectangle passed in.
RECT AdjustTabRect(HWND hwnd, const TabControlState& state, bool larger, RECT rect)
{
    TabLayout layout = LayoutTabs(hwnd, state);
    int depth = Margin + layout.rows * layout.rowHeight;
    bool buttons = (StyleOf(hwnd) & TCS_BUTTONS) != 0;
    int inset = buttons ? 0 : BorderInset;
    int sign = larger ? -1 : 1;
    rect.left += sign * inset;
    rect.top += sign * inset;
    rect.right -= sign * inset;
    rect.bottom -= sign * inset;
    switch (layout.side) {
    case TabSide::Top: rect.top += sign * depth; break;
    case TabSide::Bottom: rect.bottom -= sign * depth; break;
    case TabSide::Left: rect.left += sign * depth; break;
    case TabSide::Right: rect.right -= sign * depth; break;
    }
    return rect;
}

namespace {

// Shows or hides the arrows for the new layout and keeps their range and position in step.
void Refresh(HWND hwnd, TabControlState& state)
{
    // firstShown is reset to 0 whenever the tabs need no scrolling, so an old scroll position
    // never outlives a resize.
    TabLayout layout = LayoutTabs(hwnd, state);
    state.firstShown = layout.scrolls ? std::clamp(state.firstShown, 0, layout.lastFirst) : 0;
    if (layout.scrolls) {
        const RECT& a = layout.arrows;
        // The up-down is created on first need, and again if it has been destroyed. If creation
        // fails, the arrows are skipped but the layout is still painted.
        if (!state.arrows || !IsWindow(state.arrows))
            state.arrows = CreateWindowExW(0, UPDOWN_CLASSW, u"", WS_CHILD | UDS_HORZ, a.left, a.top, a.right - a.left,
                a.bottom - a.top, hwnd, reinterpret_cast<HMENU>(static_cast<INT_PTR>(ArrowsId)), nullptr, nullptr);
        if (state.arrows) {
            SetWindowPos(state.arrows, nullptr, a.left, a.top, a.right - a.left, a.bottom - a.top,
                SWP_NOZORDER | SWP_NOACTIVATE | SWP_SHOWWINDOW);
            // The range 0..lastFirst matches the clamp above, so the arrows cannot scroll past the
            // last useful position.
            SendMessageW(state.arrows, UDM_SETRANGE32, 0, layout.lastFirst);
            SendMessageW(state.arrows, UDM_SETPOS32, 0, state.firstShown);
        }
    } else if (state.arrows && IsWindow(state.arrows)) {
        ShowWindow(state.arrows, SW_HIDE);
    }
    InvalidateRect(hwnd, nullptr, TRUE);
}

// Scrolls a row so that the tab is wholly seen (or starts the strip when it is wider than it).
void BringIntoView(HWND hwnd, TabControlState& state, int index)
{
    // Does nothing without scrolling or for an invalid index.
    TabLayout layout = LayoutTabs(hwnd, state);
    if (!layout.scrolls || !Valid(state, index))
        return;
    // A tab lying before the first shown one becomes the first shown.
    if (index < state.firstShown) {
        state.firstShown = index;
        return;
    }
    bool vertical = (StyleOf(hwnd) & TCS_VERTICAL) != 0;
    auto end = [&](const RECT& r) { return vertical ? r.bottom : r.right; };
    // Moves one tab at a time and lays out again each step, until the tab's far end lies within
    // the strip or firstShown reaches the tab or lastFirst.
    while (state.firstShown < std::min(index, layout.lastFirst) &&
           end(layout.items[static_cast<size_t>(index)]) > end(layout.strip)) {
        ++state.firstShown;
        layout = LayoutTabs(hwnd, state);
    }
}

// A selection by the user: the parent may refuse it, and hears of it once made.
void SelectByUser(HWND hwnd, TabControlState& state, int index)
{
    // Choosing the current tab again, or an invalid one, sends no notifications.
    if (!Valid(state, index) || index == state.current)
        return;
    // Any nonzero answer to TCN_SELCHANGING vetoes the change.
    if (NotifyParent(hwnd, TCN_SELCHANGING) != 0)
        return;
    // The parent may have destroyed the control or changed its tabs while it was asked.
    if (!IsWindow(hwnd) || ControlState<TabControlState>(hwnd) != &state || !Valid(state, index))
        return;
    // The state and view are updated before TCN_SELCHANGE goes out, so a parent asking
    // TCM_GETCURSEL in its handler sees the new tab.
    state.current = index;
    BringIntoView(hwnd, state, index);
    Refresh(hwnd, state);
    NotifyParent(hwnd, TCN_SELCHANGE);
}

int HitTest(HWND hwnd, const TabControlState& state, POINT point, UINT* flags)
{
    // flags start as TCHT_NOWHERE, so misses and points on the arrows report it.
    if (flags)
        *flags = TCHT_NOWHERE;
    TabLayout layout = LayoutTabs(hwnd, state);
    // The strip ends before the arrows, so clicks on the arrows never hit a tab.
    if (!PtInRect(&layout.strip, point))
        return -1;
    auto hit = [&](int i, const RECT& rect) {
        if (!PtInRect(&rect, point))
            return false;
        if (flags) {
            const TabItem& item = state.items[static_cast<size_t>(i)];
            int imageWidth = 0, imageHeight = 0;
            bool image = state.images && item.image >= 0 && ImageList_GetIconSize(state.images, &imageWidth, &imageHeight);
            // Side tabs have their image at the bottom end and horizontal tabs at the left end.
            // Within padding.cx plus the icon width counts as on the icon; anywhere else in the
            // tab counts as on the label.
            bool onImage = image && (TabSideOf(StyleOf(hwnd)) == TabSide::Left || TabSideOf(StyleOf(hwnd)) == TabSide::Right
                                            ? point.y >= rect.bottom - state.padding.cx - imageWidth
                                            : point.x < rect.left + state.padding.cx + imageWidth);
            *flags = onImage ? TCHT_ONITEMICON : TCHT_ONITEMLABEL;
        }
        return true;
    };
    // The current tab stands over its neighbours.
    if (Valid(state, state.current) && hit(state.current, CurrentTabRect(layout, state.current)))
        return state.current;
    for (int i = 0; i < static_cast<int>(layout.items.size()); ++i)
        if (hit(i, layout.items[static_cast<size_t>(i)]))
            return i;
    return -1;
}

// Only the fields named in the mask change. A null text or the callback marker gives an empty
// text. For state, only the bits in dwStateMask are replaced: state 101, mask 011 and dwState 010
// give 110.
void Apply(TabItem& item, const TCITEMW& given)
{
    if (given.mask & TCIF_TEXT)
        item.text = given.pszText && given.pszText != TextCallback ? std::u16string(given.pszText) : std::u16string();
    if (given.mask & TCIF_IMAGE)
        item.image = given.iImage;
    if (given.mask & TCIF_PARAM)
        item.param = given.lParam;
    if (given.mask & TCIF_STATE)
        item.state = (item.state & ~given.dwStateMask) | (given.dwState & given.dwStateMask);
}

// Text is copied through CopyTextTo with the caller's cchTextMax. State reports only the bits the
// caller masks.
void Fill(const TabItem& item, TCITEMW& asked)
{
    if (asked.mask & TCIF_TEXT)
        CopyTextTo(item.text, asked.pszText, asked.cchTextMax);
    if (asked.mask & TCIF_IMAGE)
        asked.iImage = item.image;
    if (asked.mask & TCIF_PARAM)
        asked.lParam = item.param;
    if (asked.mask & TCIF_STATE)
        asked.dwState = item.state & asked.dwStateMask;
}

void Paint(HWND hwnd, TabControlState& state, HDC dc)
{
    TabLayout layout = LayoutTabs(hwnd, state);
    DWORD style = StyleOf(hwnd);
    // Focus is shown only while the control has the keyboard focus and lacks TCS_FOCUSNEVER.
    TabPaintContext context{style, ControlFont(hwnd, state.ownFont), GetFocus() == hwnd && !(style & TCS_FOCUSNEVER), {}};
    EnvironmentProfile environment = CurrentEnvironment();
    // Texts on side tabs are turned unless themes are active with common controls 6 or later.
    context.turnedTexts = !(environment.themesActive && environment.commonControlsMajor >= 6);
    if (style & TCS_OWNERDRAWFIXED)
        context.drawItem = [&](int index, const RECT& inner, bool current) {
            DRAWITEMSTRUCT draw{};
            draw.CtlType = ODT_TAB;
            draw.CtlID = static_cast<UINT>(GetDlgCtrlID(hwnd));
            draw.itemID = static_cast<UINT>(index);
            draw.itemAction = ODA_DRAWENTIRE;
            draw.itemState = current ? ODS_SELECTED : 0;
            draw.hwndItem = hwnd;
            draw.hDC = dc;
            draw.rcItem = inner;
            // The parent receives the item's param as itemData.
            draw.itemData = static_cast<ULONG_PTR>(state.items[static_cast<size_t>(index)].param);
            SendMessageW(GetParent(hwnd), WM_DRAWITEM, draw.CtlID, reinterpret_cast<LPARAM>(&draw));
        };
    PaintTabs(dc, state, layout, context);
}

} // namespace

LRESULT TabControlProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    // A window without tracked state goes straight to default handling.
    TabControlState* state = TrackControlState<TabControlState>(hwnd, message);
    if (!state)
        return DefWindowProcW(hwnd, message, wParam, lParam);
    switch (message) {
    case WM_CREATE:
        // The font created here is deleted at WM_DESTROY.
        state->ownFont = CreateStatusFont();
        break;
    case WM_DESTROY:
        if (state->ownFont)
            DeleteObject(state->ownFont);
        state->ownFont = nullptr;
        break;
    case TCM_GETITEMCOUNT:
        return static_cast<LRESULT>(state->items.size());
    case TCM_INSERTITEMW: {
        auto* given = reinterpret_cast<const TCITEMW*>(lParam);
        int index = static_cast<int>(wParam);
        // A null record or a negative index fails with -1. An index past the end appends, so
        // inserting at 10 into 3 items returns 3.
        if (!given || index < 0)
            return -1;
        index = std::min(index, static_cast<int>(state->items.size()));
        TabItem item;
        Apply(item, *given);
        state->items.insert(state->items.begin() + index, std::move(item));
        // The first tab becomes the current one; later ones keep the current tab where it was.
        if (state->current < 0)
            state->current = 0;
        else if (index <= state->current)
            ++state->current;
        Refresh(hwnd, *state);
        return index;
    }
    // Reading a tab leaves the layout alone; setting one lays out and repaints.
    case TCM_SETITEMW:
    case TCM_GETITEMW: {
        auto* record = reinterpret_cast<TCITEMW*>(lParam);
        int index = static_cast<int>(wParam);
        if (!record || !Valid(*state, index))
            return FALSE;
        if (message == TCM_GETITEMW) {
            Fill(state->items[static_cast<size_t>(index)], *record);
            return TRUE;
        }
        Apply(state->items[static_cast<size_t>(index)], *record);
        Refresh(hwnd, *state);
        return TRUE;
    }
    case TCM_DELETEITEM: {
        int index = static_cast<int>(wParam);
        if (!Valid(*state, index))
            return FALSE;
        state->items.erase(state->items.begin() + index);
        // Deleting the current tab leaves no tab current and sends no notification.
        if (index == state->current)
            state->current = -1;
        else if (index < state->current)
            --state->current;
        Refresh(hwnd, *state);
        return TRUE;
    }
    // Everything is reset, including the scroll position.
    case TCM_DELETEALLITEMS:
        state->items.clear();
        state->current = -1;
        state->firstShown = 0;
        Refresh(hwnd, *state);
        return TRUE;
    case TCM_GETCURSEL:
        return state->current;
    case TCM_SETCURSEL:
    case TCM_SETCURFOCUS: {
        int index = static_cast<int>(wParam);
        if (!Valid(*state, index))
            return -1;
        // TCM_SETCURFOCUS takes the user's path, with veto and notifications, and returns 0.
        // TCM_SETCURSEL selects silently and returns the previous index. An invalid index gets -1
        // from either.
        if (message == TCM_SETCURFOCUS) {
            SelectByUser(hwnd, *state, index);
            return 0;
        }
        int previous = state->current;
        state->current = index;
        BringIntoView(hwnd, *state, index);
        Refresh(hwnd, *state);
        return previous;
    }
    case TCM_GETCURFOCUS:
        return state->current;
    case TCM_GETITEMRECT: {
        auto* rect = reinterpret_cast<RECT*>(lParam);
        int index = static_cast<int>(wParam);
        if (!rect || !Valid(*state, index))
            return FALSE;
        *rect = LayoutTabs(hwnd, *state).items[static_cast<size_t>(index)];
        return TRUE;
    }
    case TCM_HITTEST: {
        auto* info = reinterpret_cast<TCHITTESTINFO*>(lParam);
        if (!info)
            return -1;
        // The hit flags are written straight into the caller's record.
        return HitTest(hwnd, *state, info->pt, &info->flags);
    }
    case TCM_ADJUSTRECT:
        // A null rectangle is ignored. Either way the result is 0.
        if (auto* rect = reinterpret_cast<RECT*>(lParam))
            *rect = AdjustTabRect(hwnd, *state, wParam != 0, *rect);
        return 0;
    case TCM_GETROWCOUNT:
        return LayoutTabs(hwnd, *state).rows;
    case TCM_GETIMAGELIST:
        return reinterpret_cast<LRESULT>(state->images);
    // The previous list is handed back. Neither list is destroyed here, even at WM_DESTROY.
    case TCM_SETIMAGELIST: {
        HIMAGELIST previous = state->images;
        state->images = reinterpret_cast<HIMAGELIST>(lParam);
        Refresh(hwnd, *state);
        return reinterpret_cast<LRESULT>(previous);
    }
    case TCM_REMOVEIMAGE: {
        int image = static_cast<int>(wParam);
        // Tab image numbers are shifted to match the removal: when image 2 is removed, 1 stays 1,
        // 2 becomes -1 and 5 becomes 4.
        if (state->images)
            ImageList_Remove(state->images, image);
        for (TabItem& item : state->items)
            item.image = item.image == image ? -1 : item.image > image ? item.image - 1 : item.image;
        Refresh(hwnd, *state);
        return 0;
    }
    case TCM_SETITEMEXTRA:
        // Items carry one LPARAM of extra data; the size can be set only before the first item.
        return state->items.empty() ? TRUE : FALSE;
    case TCM_SETITEMSIZE: {
        LRESULT previous = MAKELONG(state->itemSize.cx, state->itemSize.cy);
        // The two words are read as signed, so 0x00180050 gives cx 80 and cy 24. The previous size
        // comes back packed the same way.
        state->itemSize = SIZE{static_cast<SHORT>(LOWORD(static_cast<DWORD_PTR>(lParam))), static_cast<SHORT>(HIWORD(static_cast<DWORD_PTR>(lParam)))};
        Refresh(hwnd, *state);
        return previous;
    }
    case TCM_SETPADDING:
        // Negative padding is clamped to 0.
        state->padding = SIZE{std::max<SHORT>(0, static_cast<SHORT>(LOWORD(static_cast<DWORD_PTR>(lParam)))),
            std::max<SHORT>(0, static_cast<SHORT>(HIWORD(static_cast<DWORD_PTR>(lParam))))};
        Refresh(hwnd, *state);
        return 0;
    case TCM_DESELECTALL:
        for (int i = 0; i < static_cast<int>(state->items.size()); ++i)
            if (!(wParam && i == state->current))
                state->items[static_cast<size_t>(i)].state &= ~TCIS_BUTTONPRESSED;
        InvalidateRect(hwnd, nullptr, TRUE);
        return 0;
    case WM_SETFONT:
        DefWindowProcW(hwnd, message, wParam, lParam);
        // Text widths and row height come from the font, so the layout is redone after default
        // handling.
        Refresh(hwnd, *state);
        return 0;
    case WM_SIZE:
        Refresh(hwnd, *state);
        return 0;
    case WM_HSCROLL:
        // Only the thumb position from this control's own arrows counts. The value is clamped in
        // Refresh.
        if (reinterpret_cast<HWND>(lParam) == state->arrows && state->arrows && LOWORD(wParam) == SB_THUMBPOSITION) {
            state->firstShown = static_cast<SHORT>(HIWORD(wParam));
            Refresh(hwnd, *state);
        }
        return 0;
    case WM_GETDLGCODE:
        return WantArrows;
    case WM_SETFOCUS:
    case WM_KILLFOCUS:
        InvalidateRect(hwnd, nullptr, TRUE);
        return 0;
    case WM_LBUTTONDOWN: {
        // The hit is computed before SetFocus. Because focus changes run other windows' handlers,
        // IsWindow is checked before selecting.
        int hit = HitTest(hwnd, *state, POINT{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)}, nullptr);
        if (!(StyleOf(hwnd) & TCS_FOCUSNEVER))
            SetFocus(hwnd);
        if (hit >= 0 && IsWindow(hwnd))
            SelectByUser(hwnd, *state, hit);
        return 0;
    }
    case WM_KEYDOWN: {
        NMTCKEYDOWN key{};
        key.wVKey = static_cast<WORD>(wParam);
        key.flags = static_cast<UINT>(HIWORD(static_cast<DWORD_PTR>(lParam)));
        // The parent hears of the key first. If it destroyed the control or replaced its state,
        // the key goes no further.
        NotifyParent(hwnd, TCN_KEYDOWN, &key.hdr);
        if (!IsWindow(hwnd) || ControlState<TabControlState>(hwnd) != state)
            return 0;
        int count = static_cast<int>(state->items.size());
        switch (wParam) {
        case VK_LEFT:
        // Moves are clamped at both ends. With no current tab both directions select tab 0, and
        // with no tabs the invalid index does nothing.
        case VK_UP: SelectByUser(hwnd, *state, std::max(0, state->current - 1)); return 0;
        case VK_RIGHT:
        case VK_DOWN: SelectByUser(hwnd, *state, std::min(count - 1, state->current + 1)); return 0;
        case VK_HOME: SelectByUser(hwnd, *state, 0); return 0;
        case VK_END: SelectByUser(hwnd, *state, count - 1); return 0;
        default: break;
        }
        break;
    }
    case WM_ERASEBKGND:
        // Nothing is erased separately; Paint draws the whole control.
        return 1;
    case WM_PAINT: {
        PAINTSTRUCT ps;
        HDC dc = BeginPaint(hwnd, &ps);
        Paint(hwnd, *state, dc);
        EndPaint(hwnd, &ps);
        return 0;
    }
    default:
        break;
    }
    return DefWindowProcW(hwnd, message, wParam, lParam);
}

bool RegisterTabControlClass()
{
    // The up-down class is registered first because Refresh creates an up-down child.
    return RegisterUpDownClass() && RegisterControlClass(WC_TABCONTROLW, TabControlProc, CS_DBLCLKS | CS_HREDRAW | CS_VREDRAW);
}

} // namespace platform::ui
