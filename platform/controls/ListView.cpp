/*
 * A list control with report, list and icon views, driven by ListViewProc on a per-window
 * ListViewState. The state holds the items as owned pointers with stable ids, the columns, the
 * header child, the top row, the colours and a running label editor. Messages name items by index.
 * Any step that notifies the parent afterwards checks Alive and finds its item again by id,
 * because the parent may delete items or the whole window meanwhile. Report rows are placed below
 * the header from the top index and the row height. Icon views take their geometry from
 * IconItemGeometry, and messages that change layout first drop the cached icon layout. State
 * changes pass through ChangeState's LVN_ITEMCHANGING/LVN_ITEMCHANGED pair, and painting runs
 * custom-draw passes, or WM_DRAWITEM for owner-drawn rows.
 */
#include "platform/controls/ListView.h"

#include <algorithm>
#include <atomic>
#include <unordered_map>
#include <utility>

#include "platform/base/EnvironmentProfile.h"
#include "platform/base/SystemMetrics.h"
#include "platform/gdi/Shapes.h"
#include "platform/base/WideCrt.h"
#include "platform/controls/ControlClass.h"
#include "platform/controls/ControlSupport.h"
#include "platform/controls/CustomDraw.h"
#include "platform/controls/Header.h"
#include "platform/controls/ListViewIconLayout.h"
#include "platform/controls/ListViewPainter.h"
#include "platform/gdi/Blits.h"
#include "platform/gdi/DeviceContext.h"
#include "platform/gdi/GdiObjects.h"
#include "platform/gdi/ImageList.h"
#include "platform/gdi/Rectangles.h"
#include "platform/gdi/TextDrawing.h"
#include "platform/user/DefWindowProc.h"
#include "platform/user/DialogCodes.h"
#include "platform/user/WindowData.h"
#include "platform/user/Input.h"
#include "platform/user/Messages.h"
#include "platform/user/Paint.h"
#include "platform/user/ScrollBars.h"
#include "platform/user/Timers.h"
#include "platform/user/WindowLifetime.h"
#include "platform/user/WindowDC.h"
#include "platform/user/WindowGeometry.h"
#include "platform/user/WindowTree.h"

namespace platform::ui {
namespace {

// The header child's control id. Header notifications are recognised by their sending window, not
// by this id.
constexpr UINT_PTR HeaderId = 0;
// The answer to WM_GETDLGCODE, so that the keys Key and TypeCharacter handle reach the list inside
// a dialog.
constexpr LRESULT WantArrowsAndChars = 0x0001 | 0x0080;
constexpr int CellPadding = 6; // text inset in a cell, both sides
// Added to the widest measured text when a column is autosized.
constexpr int AutosizePadding = 12;
// Sub-item texts at index 256 or above are never stored. A column's sub-item index is clamped to
// 0..255.
constexpr int MaxSubItems = 256;
// Local names for the codes Scroll reads from the low word of WM_VSCROLL.
constexpr WORD ScrollLineUp = 0;
constexpr WORD ScrollLineDown = 1;
constexpr WORD ScrollPageUp = 2;
constexpr WORD ScrollPageDown = 3;
constexpr WORD ScrollThumbPosition = 4;
constexpr WORD ScrollThumbTrack = 5;
constexpr WORD ScrollTop = 6;
constexpr WORD ScrollBottom = 7;

DWORD StyleOf(HWND hwnd) { return static_cast<DWORD>(GetWindowLongPtrW(hwnd, GWL_STYLE)); }

RECT ClientOf(HWND hwnd)
{
    RECT client;
    GetClientRect(hwnd, &client);
    return client;
}

int Count(const ListViewState& state) { return static_cast<int>(state.items.size()); }
bool Valid(const ListViewState& state, int index) { return index >= 0 && index < Count(state); }
// Does no bounds check. Every caller checks the index with Valid, or gets it from IndexOf, first.
ListViewItem& At(ListViewState& state, int index) { return *state.items[static_cast<size_t>(index)]; }

// An item's position now, or -1 once it is gone: notifications may delete or move items.
int IndexOf(const ListViewState& state, std::uint64_t id)
{
    // A linear scan, so each re-find after a notification costs one pass over the list.
    for (int i = 0; i < Count(state); ++i)
        if (state.items[static_cast<size_t>(i)] && state.items[static_cast<size_t>(i)]->id == id)
            return i;
    return -1;
}

// The control and its state survive a notification only when the window still holds this state.
bool Alive(HWND hwnd, const ListViewState* state) { return IsWindow(hwnd) && ControlState<ListViewState>(hwnd) == state; }

// A missing sub-item yields a static empty string, so callers may keep the reference while they
// draw or copy it.
const std::u16string& TextOf(const ListViewItem& item, int subItem)
{
    static const std::u16string none;
    if (subItem < 0 || subItem >= static_cast<int>(item.texts.size()))
        return none;
    return item.texts[static_cast<size_t>(subItem)];
}

// Callback text is not stored, so the old text stays. Setting sub-item 3 on an item with one text
// grows the vector to 4, with texts 1 and 2 empty.
void SetText(ListViewItem& item, int subItem, LPCWSTR text)
{
    if (subItem < 0 || subItem >= MaxSubItems || text == LPSTR_TEXTCALLBACKW)
        return;
    if (subItem >= static_cast<int>(item.texts.size()))
        item.texts.resize(static_cast<size_t>(subItem) + 1);
    item.texts[static_cast<size_t>(subItem)] = text ? std::u16string(text) : std::u16string();
}

HFONT FontOf(HWND hwnd, const ListViewState& state) { return ControlFont(hwnd, state.ownFont); }

// Measured once per font: rows are placed with it on every insert and paint.
int TextHeight(HWND hwnd, const ListViewState& state)
{
    // A height of 0 or less means the font is not yet measured. WM_SETFONT resets it to 0, and
    // this const function fills the cache.
    if (state.fontHeight <= 0)
        const_cast<ListViewState&>(state).fontHeight = FontHeight(hwnd, FontOf(hwnd, state));
    return state.fontHeight;
}

// Gives 0 without an image list, so rows, indents and icon rectangles shrink to fit the text
// alone.
int ImageHeight(HIMAGELIST list)
{
    int width = 0;
    int height = 0;
    if (list)
        ImageList_GetIconSize(list, &width, &height);
    return height;
}

int ImageWidth(HIMAGELIST list)
{
    int width = 0;
    int height = 0;
    if (list)
        ImageList_GetIconSize(list, &width, &height);
    return width;
}

// Owner-drawn rows use the height the parent gave in MeasureRows. Otherwise the row is the tallest
// of the text, small images and state images, plus 1. A 13-pixel font with 16-pixel icons gives
// 17.
int RowHeight(HWND hwnd, const ListViewState& state)
{
    if (state.rowHeight > 0)
        return state.rowHeight;
    return std::max({TextHeight(hwnd, state) + 1, ImageHeight(state.smallImages) + 1, ImageHeight(state.stateImages) + 1});
}

// The header's height while it is visible, since it sits at the top of the client area. With a
// hidden or absent header, rows start at 0.
int HeaderBottom(const ListViewState& state)
{
    if (!state.header || !(GetWindowLongPtrW(state.header, GWL_STYLE) & WS_VISIBLE))
        return 0;
    RECT rect;
    GetWindowRect(state.header, &rect);
    return rect.bottom - rect.top;
}

// Sums the widths of the earlier columns. With widths 100 and 80, column 2 starts at 180. A column
// past the last one gives the total width.
int ColumnLeft(const ListViewState& state, int column)
{
    int left = 0;
    for (int i = 0; i < column && i < static_cast<int>(state.columns.size()); ++i)
        left += state.columns[static_cast<size_t>(i)].width;
    return left;
}

int TotalWidth(const ListViewState& state) { return ColumnLeft(state, static_cast<int>(state.columns.size())); }

// Rows above the top index get negative tops.
int RowTop(HWND hwnd, const ListViewState& state, int index) { return HeaderBottom(state) + (index - state.top) * RowHeight(hwnd, state); }

// Counts whole rows only. A 200-pixel client with a 20-pixel header and 17-pixel rows holds 180 /
// 17 = 10.
int PerPage(HWND hwnd, const ListViewState& state)
{
    RECT client = ClientOf(hwnd);
    return std::max(0, (client.bottom - HeaderBottom(state)) / std::max(1, RowHeight(hwnd, state)));
}

// A report row spans the columns' total width, which may be wider or narrower than the client
// area.
RECT RowBounds(HWND hwnd, const ListViewState& state, int index)
{
    if (IsIconView(hwnd))
        return IconItemGeometry(hwnd, const_cast<ListViewState&>(state), index).bounds;
    int top = RowTop(hwnd, state, index);
    return RECT{0, top, TotalWidth(state), top + RowHeight(hwnd, state)};
}

// Parts of the first cell: state image, small image, label.
RECT StateIconRect(HWND hwnd, const ListViewState& state, int index)
{
    RECT row = RowBounds(hwnd, state, index);
    // The indent is counted in small-image widths: an indent of 2 with 16-pixel icons starts the
    // state image 32 pixels in.
    int left = row.left + At(const_cast<ListViewState&>(state), index).indent * ImageWidth(state.smallImages);
    return RECT{left, row.top, left + ImageWidth(state.stateImages), row.bottom};
}

RECT IconRect(HWND hwnd, const ListViewState& state, int index)
{
    if (IsIconView(hwnd))
        return IconItemGeometry(hwnd, const_cast<ListViewState&>(state), index).icon;
    RECT stateIcon = StateIconRect(hwnd, state, index);
    return RECT{stateIcon.right, stateIcon.top, stateIcon.right + ImageWidth(state.smallImages), stateIcon.bottom};
}

RECT LabelRect(HWND hwnd, const ListViewState& state, int index)
{
    if (IsIconView(hwnd))
        return IconItemGeometry(hwnd, const_cast<ListViewState&>(state), index).label;
    RECT icon = IconRect(hwnd, state, index);
    // The label runs to the first column's right edge, since the first column starts at 0. It is
    // never narrower than nothing: it starts and ends at the icon's right at least.
    int right = state.columns.empty() ? icon.right : state.columns[0].width;
    return RECT{icon.right, icon.top, std::max(icon.right, right), icon.bottom};
}

RECT CellRect(HWND hwnd, const ListViewState& state, int index, int column)
{
    RECT row = RowBounds(hwnd, state, index);
    int left = ColumnLeft(state, column);
    // A column index past the last column gives a zero-width cell.
    int width = column < static_cast<int>(state.columns.size()) ? state.columns[static_cast<size_t>(column)].width : 0;
    return RECT{left, row.top, left + width, row.bottom};
}

bool WholeRowSelects(HWND hwnd, const ListViewState& state)
{
    // Owner-drawn rows always select whole, as full-row selection does.
    return (state.extendedStyle & LVS_EX_FULLROWSELECT) || (StyleOf(hwnd) & LVS_OWNERDRAWFIXED);
}

struct Hit {
    UINT flags;
    int item;
    int subItem;
};

Hit HitTest(HWND hwnd, const ListViewState& state, POINT point)
{
    RECT client = ClientOf(hwnd);
    Hit hit{LVHT_NOWHERE, -1, -1};
    // A point outside the client area gets only direction flags. It names no item or cell.
    if (point.x < client.left || point.x >= client.right || point.y < client.top || point.y >= client.bottom) {
        hit.flags = 0;
        if (point.y < client.top)
            hit.flags |= LVHT_ABOVE;
        if (point.y >= client.bottom)
            hit.flags |= LVHT_BELOW;
        if (point.x < client.left)
            hit.flags |= LVHT_TOLEFT;
        if (point.x >= client.right)
            hit.flags |= LVHT_TORIGHT;
        return hit;
    }
    if (IsIconView(hwnd)) {
        // The last item drawn lies on top where placed items overlap.
        for (int index = Count(state) - 1; index >= 0; --index) {
            IconItemRects rects = IconItemGeometry(hwnd, const_cast<ListViewState&>(state), index);
            if (PtInRect(&rects.icon, point))
                return Hit{LVHT_ONITEMICON, index, 0};
            if (PtInRect(&rects.label, point))
                return Hit{LVHT_ONITEMLABEL, index, 0};
        }
        return hit;
    }
    int rowHeight = RowHeight(hwnd, state);
    int headerBottom = HeaderBottom(state);
    if (point.y < headerBottom)
        return hit;
    // With headerBottom 20, rows of 17 and top 5, a point at y = 60 falls in row 5 + 40 / 17 = 7.
    int index = state.top + (point.y - headerBottom) / std::max(1, rowHeight);
    if (!Valid(state, index)) {
        // A point below the last row gets LVHT_BELOW and no item.
        hit.flags = LVHT_NOWHERE | LVHT_BELOW;
        return hit;
    }
    // Columns do not overlap, so at most one cell matches.
    for (int c = 0; c < static_cast<int>(state.columns.size()); ++c) {
        RECT cell = CellRect(hwnd, state, index, c);
        if (point.x >= cell.left && point.x < cell.right)
            hit.subItem = c;
    }
    // Past the last column the row is not named: the item and sub-item stay -1 with LVHT_NOWHERE.
    if (hit.subItem < 0)
        return hit;
    if (hit.subItem == 0 || WholeRowSelects(hwnd, state)) {
        hit.item = index;
        RECT stateIcon = StateIconRect(hwnd, state, index);
        RECT icon = IconRect(hwnd, state, index);
        if (hit.subItem == 0 && point.x < stateIcon.right && point.x >= stateIcon.left)
            hit.flags = LVHT_ONITEMSTATEICON;
        else if (hit.subItem == 0 && point.x < icon.right && point.x >= icon.left)
            hit.flags = LVHT_ONITEMICON;
        else
            hit.flags = LVHT_ONITEMLABEL;
    } else {
        // Outside the first cell a row that does not select whole still names its row and cell.
        hit.item = index;
        // The row is named, but LVHT_NOWHERE keeps Press from selecting it. LVM_SUBITEMHITTEST and
        // the click notifications still report the row and cell.
        hit.flags = LVHT_NOWHERE;
    }
    return hit;
}

void InvalidateRow(HWND hwnd, const ListViewState& state, int index)
{
    // A report row out of sight has nothing on the screen to redraw.
    if (!IsIconView(hwnd) && (index < state.top || index > state.top + PerPage(hwnd, state) + 1))
        return;
    RECT row = RowBounds(hwnd, state, index);
    row.left = 0;
    // The whole client width is invalidated, so a highlight wider than the columns is cleared too.
    row.right = ClientOf(hwnd).right;
    InvalidateRect(hwnd, &row, TRUE);
}

LRESULT SendListNotify(HWND hwnd, UINT code, int item, int subItem, UINT newState = 0, UINT oldState = 0,
    UINT changed = 0, LPARAM lParam = 0, POINT point = {})
{
    NMLISTVIEW record{};
    record.iItem = item;
    record.iSubItem = subItem;
    record.uNewState = newState;
    record.uOldState = oldState;
    record.uChanged = changed;
    record.ptAction = point;
    record.lParam = lParam;
    // Returns the parent's answer. For LVN_ITEMCHANGING a non-zero answer means a refusal.
    return NotifyParent(hwnd, code, &record.hdr);
}

// Changes an item's state with LVN_ITEMCHANGING (which may refuse) and LVN_ITEMCHANGED. The
// parent may delete the item, or the list, while it is told; false when the change did not stay.
bool ChangeState(HWND hwnd, ListViewState* state, std::uint64_t id, UINT value, UINT mask)
{
    int index = IndexOf(*state, id);
    if (index < 0)
        return false;
    ListViewItem& item = At(*state, index);
    UINT old = item.state;
    // An unchanged state sends no notification and counts as success.
    UINT next = (old & ~mask) | (value & mask);
    if (next == old)
        return true;
    if (SendListNotify(hwnd, LVN_ITEMCHANGING, index, 0, next, old, LVIF_STATE, item.lParam))
        return false;
    // Both the list and the item must have survived the parent's answer to LVN_ITEMCHANGING.
    if (!Alive(hwnd, state) || (index = IndexOf(*state, id)) < 0)
        return false;
    ListViewItem& still = At(*state, index);
    // The mask is applied to the state as it is now, which the parent may have changed while it
    // was told.
    old = still.state;
    still.state = (old & ~mask) | (value & mask);
    InvalidateRow(hwnd, *state, index);
    // Copied before LVN_ITEMCHANGED, since the item may be gone when the parent answers.
    LPARAM param = still.lParam;
    UINT now = still.state;
    SendListNotify(hwnd, LVN_ITEMCHANGED, index, 0, now, old, LVIF_STATE, param);
    return Alive(hwnd, state);
}

// One focused item at most, and one selected item in a single-selection list.
bool SetItemStateKeepingRules(HWND hwnd, ListViewState* state, std::uint64_t id, UINT value, UINT mask)
{
    UINT exclusive = 0;
    if ((mask & LVIS_FOCUSED) && (value & LVIS_FOCUSED))
        exclusive |= LVIS_FOCUSED;
    if ((mask & LVIS_SELECTED) && (value & LVIS_SELECTED) && (StyleOf(hwnd) & LVS_SINGLESEL))
        exclusive |= LVIS_SELECTED;
    if (exclusive) {
        // Ids are collected before any change, since each notification may insert, delete or
        // reorder items. Focusing B while A holds the focus first clears A's focus, then gives B
        // the focus.
        std::vector<std::uint64_t> others;
        for (const auto& item : state->items)
            if (item->id != id && (item->state & exclusive))
                others.push_back(item->id);
        for (std::uint64_t other : others)
            if (!ChangeState(hwnd, state, other, 0, exclusive) && !Alive(hwnd, state))
                return false;
    }
    return ChangeState(hwnd, state, id, value, mask);
}

void ClearSelection(HWND hwnd, ListViewState* state, std::uint64_t except)
{
    std::vector<std::uint64_t> selected;
    for (const auto& item : state->items)
        if (item->id != except && (item->state & LVIS_SELECTED))
            selected.push_back(item->id);
    // Each clearing is a separate LVN_ITEMCHANGING/CHANGED pair. A refusal leaves that item
    // selected.
    for (std::uint64_t id : selected)
        if (!ChangeState(hwnd, state, id, 0, LVIS_SELECTED) && !Alive(hwnd, state))
            return;
}

// The window's own vertical bar follows the rows: the range is the items, the page what fits.
void SyncScrollBar(HWND hwnd, const ListViewState& state)
{
    if ((StyleOf(hwnd) & LVS_NOSCROLL) || IsIconView(hwnd))
        return;
    SCROLLINFO info{};
    info.cbSize = sizeof info;
    info.fMask = SIF_RANGE | SIF_PAGE | SIF_POS;
    info.nMin = 0;
    // With 25 items and 10 rows per page, the range is 0..24 and the last page starts at 15.
    info.nMax = std::max(0, Count(state) - 1);
    // The page is never 0, even when no row fits.
    info.nPage = static_cast<UINT>(std::max(1, PerPage(hwnd, state)));
    info.nPos = state.top;
    // The bar is drawn with the next paint: drawing it now would paint the whole list with every
    // inserted row.
    SetScrollInfo(hwnd, SB_VERT, &info, FALSE);
    // RDW_FRAME adds the non-client area, where the bar lives, to the pending update.
    RedrawWindow(hwnd, nullptr, nullptr, RDW_FRAME | RDW_INVALIDATE | RDW_NOCHILDREN);
}

// Moves the icon views' origin by (dx, dy), never before the first item nor past the last.
void ScrollIcons(HWND hwnd, ListViewState& state, int dx, int dy)
{
    RECT extent = IconViewExtent(hwnd, state);
    RECT client = ClientOf(hwnd);
    // The origin stays within the content and never passes 0 the wrong way. With content spanning
    // x 0..600 in a 400-wide client, x is clamped to 0..200.
    POINT origin{std::clamp<LONG>(state.origin.x + dx, std::min<LONG>(0, extent.left), std::max<LONG>(0, extent.right - client.right)),
        std::clamp<LONG>(state.origin.y + dy, std::min<LONG>(0, extent.top), std::max<LONG>(0, extent.bottom - client.bottom))};
    if (origin.x != state.origin.x || origin.y != state.origin.y) {
        state.origin = origin;
        InvalidateRect(hwnd, nullptr, TRUE);
    }
}

void EnsureVisible(HWND hwnd, ListViewState& state, int index)
{
    if (!Valid(state, index))
        return;
    if (IsIconView(hwnd)) {
        RECT bounds = RowBounds(hwnd, state, index);
        RECT client = ClientOf(hwnd);
        // An item off the left edge is brought to the left edge. One off the right edge moves by
        // the smaller of its overhang and its left, so a wide item keeps its left edge in view.
        // Bounds 380..460 in a 400-wide client move by min(380, 60) = 60.
        int dx = bounds.left < 0 ? bounds.left : bounds.right > client.right ? std::min(bounds.left, bounds.right - client.right) : 0;
        int dy = bounds.top < 0 ? bounds.top : bounds.bottom > client.bottom ? std::min(bounds.top, bounds.bottom - client.bottom) : 0;
        ScrollIcons(hwnd, state, dx, dy);
        return;
    }
    int perPage = std::max(1, PerPage(hwnd, state));
    int top = state.top;
    // With top 5, 10 rows per page and index 17, the new top is 17 - 10 + 1 = 8, which puts the
    // item on the last full row.
    if (index < top)
        top = index;
    else if (index >= top + perPage)
        top = index - perPage + 1;
    if (top != state.top) {
        state.top = top;
        InvalidateRect(hwnd, nullptr, TRUE);
    }
    SyncScrollBar(hwnd, state);
}

void ScrollTo(HWND hwnd, ListViewState& state, int top)
{
    // The top stops where the last page is full: 25 items with 10 per page allow a top of at most
    // 15. The bar is synced even when the top is unchanged.
    int last = std::max(0, Count(state) - PerPage(hwnd, state));
    top = std::clamp(top, 0, last);
    if (top != state.top) {
        state.top = top;
        InvalidateRect(hwnd, nullptr, TRUE);
    }
    SyncScrollBar(hwnd, state);
}

// A user's choice of one item: it alone is selected and it gets the focus.
void ChooseItem(HWND hwnd, ListViewState* state, int index)
{
    if (!Valid(*state, index))
        return;
    std::uint64_t id = At(*state, index).id;
    // Other selections are cleared first. Each step may run parent code, so the item is found
    // again by id before it is scrolled into view.
    ClearSelection(hwnd, state, id);
    if (!Alive(hwnd, state))
        return;
    SetItemStateKeepingRules(hwnd, state, id, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
    if (Alive(hwnd, state) && (index = IndexOf(*state, id)) >= 0)
        EnsureVisible(hwnd, *state, index);
}

bool DeleteItem(HWND hwnd, ListViewState* state, int index, bool notify)
{
    if (!Valid(*state, index))
        return false;
    ListViewItem& item = At(*state, index);
    std::uint64_t id = item.id;
    // Deleted again from its own notification: it goes now, and the outer deletion finds it gone.
    if (!item.dying && notify) {
        item.dying = true;
        SendListNotify(hwnd, LVN_DELETEITEM, index, 0, 0, 0, 0, item.lParam);
        if (!Alive(hwnd, state) || (index = IndexOf(*state, id)) < 0)
            return true;
    }
    state->items.erase(state->items.begin() + index);
    // The hot index follows the erase: it is dropped if it named this item, and moved up if it
    // named a later one.
    if (state->hotItem == index)
        state->hotItem = -1;
    else if (state->hotItem > index)
        --state->hotItem;
    // The top is kept on an existing row. Deleting down to 3 items with top 5 makes the top 2.
    if (state->top > 0 && state->top >= Count(*state))
        state->top = std::max(0, Count(*state) - 1);
    InvalidateRect(hwnd, nullptr, TRUE);
    SyncScrollBar(hwnd, *state);
    return true;
}

void DeleteAllItems(HWND hwnd, ListViewState* state)
{
    if (state->items.empty())
        return;
    // A non-zero answer to LVN_DELETEALLITEMS suppresses each item's LVN_DELETEITEM.
    bool quiet = SendListNotify(hwnd, LVN_DELETEALLITEMS, -1, 0) != 0;
    if (!Alive(hwnd, state))
        return;
    // Ids are snapshotted because LVN_DELETEITEM handlers may delete or insert items meanwhile. An
    // item already gone is skipped.
    std::vector<std::uint64_t> ids;
    for (const auto& item : state->items)
        ids.push_back(item->id);
    for (std::uint64_t id : ids) {
        int index = IndexOf(*state, id);
        if (index >= 0)
            DeleteItem(hwnd, state, index, !quiet);
        if (!Alive(hwnd, state))
            return;
    }
    state->top = 0;
    InvalidateRect(hwnd, nullptr, TRUE);
    SyncScrollBar(hwnd, *state);
}

int InsertItem(HWND hwnd, ListViewState* state, const LVITEMW& given)
{
    // Only sub-item 0 creates an item. Sub-item texts are added afterwards with LVM_SETITEM.
    if (given.iSubItem != 0)
        return -1;
    auto item = std::make_unique<ListViewItem>();
    item->id = state->nextId++;
    item->texts.resize(1);
    if (given.mask & LVIF_TEXT)
        SetText(*item, 0, given.pszText);
    if (given.mask & LVIF_PARAM)
        item->lParam = given.lParam;
    if (given.mask & LVIF_IMAGE)
        item->image = given.iImage;
    if (given.mask & LVIF_INDENT)
        item->indent = std::max(0, given.iIndent);
    // Only bits named in both the state and the mask are set. State SELECTED with stateMask
    // SELECTED|FOCUSED gives SELECTED.
    UINT initial = (given.mask & LVIF_STATE) ? (given.state & given.stateMask) : 0;
    std::uint64_t id = item->id;
    LPARAM param = item->lParam;
    // -1 or any negative index inserts first; an index past the end appends.
    int index = std::clamp(given.iItem, 0, Count(*state));
    state->items.insert(state->items.begin() + index, std::move(item));
    // The top and the hot index shift with the insert, so the same rows stay in view and the same
    // item stays hot.
    if (index < state->top)
        ++state->top;
    if (state->hotItem >= index)
        ++state->hotItem;
    InvalidateRect(hwnd, nullptr, TRUE);
    SyncScrollBar(hwnd, *state);
    // LVN_INSERTITEM comes before the initial state is applied, so the state's change
    // notifications follow it.
    SendListNotify(hwnd, LVN_INSERTITEM, index, 0, 0, 0, 0, param);
    if (!Alive(hwnd, state))
        return -1;
    if (initial)
        SetItemStateKeepingRules(hwnd, state, id, initial, initial);
    if (!Alive(hwnd, state))
        return -1;
    // The position is found again, since the parent may have moved or deleted items while it was
    // told.
    if (Valid(*state, index) && At(*state, index).id == id)
        return index;
    return IndexOf(*state, id);
}

BOOL SetItem(HWND hwnd, ListViewState* state, const LVITEMW& given)
{
    // A sub-item past the stored texts is accepted, and its text slot is created on demand.
    if (!Valid(*state, given.iItem) || given.iSubItem < 0 || given.iSubItem >= MaxSubItems)
        return FALSE;
    ListViewItem& item = At(*state, given.iItem);
    std::uint64_t id = item.id;
    if (given.mask & LVIF_TEXT)
        SetText(item, given.iSubItem, given.pszText);
    // The parameter, image and indent belong to the item, so they are set only through sub-item 0.
    if (given.iSubItem == 0) {
        if (given.mask & LVIF_PARAM)
            item.lParam = given.lParam;
        if (given.mask & LVIF_IMAGE)
            item.image = given.iImage;
        if (given.mask & LVIF_INDENT)
            item.indent = std::max(0, given.iIndent);
    }
    InvalidateRow(hwnd, *state, given.iItem);
    // The state change runs last and may be refused. It then returns FALSE even though the text
    // and other fields were already set.
    if ((given.mask & LVIF_STATE) && given.iSubItem == 0)
        return SetItemStateKeepingRules(hwnd, state, id, given.state, given.stateMask) ? TRUE : FALSE;
    return TRUE;
}

BOOL GetItem(ListViewState& state, LVITEMW& asked)
{
    if (!Valid(state, asked.iItem) || asked.iSubItem < 0)
        return FALSE;
    const ListViewItem& item = At(state, asked.iItem);
    if (asked.mask & LVIF_TEXT)
        CopyTextTo(TextOf(item, asked.iSubItem), asked.pszText, asked.cchTextMax);
    if (asked.mask & LVIF_PARAM)
        asked.lParam = item.lParam;
    if (asked.mask & LVIF_IMAGE)
        asked.iImage = item.image;
    if (asked.mask & LVIF_STATE)
        asked.state = item.state & asked.stateMask;
    if (asked.mask & LVIF_INDENT)
        asked.iIndent = item.indent;
    return TRUE;
}

int GetNextItem(const ListViewState& state, int start, LPARAM flags)
{
    UINT wanted = 0;
    if (flags & LVNI_SELECTED)
        wanted |= LVIS_SELECTED;
    if (flags & LVNI_FOCUSED)
        wanted |= LVIS_FOCUSED;
    int step = (flags & LVNI_ABOVE) ? -1 : 1;
    // A start of -1 begins at the first item, or at the last when searching upward. Otherwise the
    // search begins one step past the start: start 3 with LVNI_ABOVE looks at 2 first.
    int index = start < 0 ? (step > 0 ? 0 : Count(state) - 1) : start + step;
    // Without state flags, wanted is 0 and every item matches, so the next item in the chosen
    // direction is returned.
    for (; Valid(state, index); index += step)
        if ((state.items[static_cast<size_t>(index)]->state & wanted) == wanted)
            return index;
    return -1;
}

int FindItem(const ListViewState& state, int start, const LVFINDINFOW& find)
{
    int count = Count(state);
    int first = start < 0 ? 0 : start + 1;
    auto matches = [&](const ListViewItem& item) {
        // LVFI_PARAM takes precedence over any string flags.
        if (find.flags & LVFI_PARAM)
            return item.lParam == find.lParam;
        if ((find.flags & (LVFI_STRING | LVFI_PARTIAL)) && find.psz) {
            const std::u16string& text = TextOf(item, 0);
            std::u16string wanted(find.psz);
            if (find.flags & LVFI_PARTIAL) {
                if (wanted.size() > text.size())
                    return false;
                // A partial match compares the label's first characters with the wanted text,
                // ignoring case. "ab" matches "Abc".
                std::u16string head = text.substr(0, wanted.size());
                return lstrcmpiW(head.c_str(), wanted.c_str()) == 0;
            }
            return lstrcmpiW(text.c_str(), wanted.c_str()) == 0;
        }
        return false;
    };
    for (int i = first; i < count; ++i)
        if (matches(*state.items[static_cast<size_t>(i)]))
            return i;
    // A wrapping search goes on from 0 up to the item before the first one searched.
    if (find.flags & LVFI_WRAP)
        for (int i = 0; i < std::min(first, count); ++i)
            if (matches(*state.items[static_cast<size_t>(i)]))
                return i;
    return -1;
}

// LVFI_NEARESTXY: the item whose place (its top-left corner in the client area) is nearest the
// point among those beyond it in the direction of the arrow key (any item for another key).
// Only the icon and small icon views place items freely enough to ask; the others answer -1.
int FindNearestItem(HWND hwnd, ListViewState& state, const LVFINDINFOW& find)
{
    DWORD view = StyleOf(hwnd) & LVS_TYPEMASK;
    if (view != LVS_ICON && view != LVS_SMALLICON)
        return -1;
    int nearest = -1;
    long long best = 0;
    for (int i = 0; i < Count(state); ++i) {
        POINT at = IconItemPosition(hwnd, state, i);
        // Item places are kept with the origin added back, so the origin is subtracted to compare
        // them with the point in client coordinates.
        long long dx = static_cast<long long>(at.x) - state.origin.x - find.pt.x;
        long long dy = static_cast<long long>(at.y) - state.origin.y - find.pt.y;
        bool beyond = true;
        switch (find.vkDirection) {
        case VK_LEFT: beyond = dx < 0; break;
        case VK_RIGHT: beyond = dx > 0; break;
        case VK_UP: beyond = dy < 0; break;
        case VK_DOWN: beyond = dy > 0; break;
        default: break;
        }
        // The squared distance is enough to rank items. On a tie the earlier index is kept.
        long long distance = dx * dx + dy * dy;
        if (beyond && (nearest < 0 || distance < best)) {
            nearest = i;
            best = distance;
        }
    }
    return nearest;
}

// A stable merge sort of the items by the program's callback. The callback sees the list as it
// was (it may look items up by their data), and whatever it answers the sort stays in bounds;
// items it deletes meanwhile are left out, items it inserts stay after the sorted ones.
BOOL SortItems(HWND hwnd, ListViewState* state, PFNLVCOMPARE compare, LPARAM sortParam)
{
    if (!compare)
        return FALSE;
    struct Key {
        std::uint64_t id;
        LPARAM lParam;
    };
    // The sort runs on a snapshot of ids and data. The callback therefore sees the list unchanged,
    // and its answers can only reorder the snapshot.
    std::vector<Key> keys;
    for (const auto& item : state->items)
        keys.push_back({item->id, item->lParam});
    std::vector<Key> scratch(keys.size());
    // A bottom-up merge sort: runs of 1, 2, 4, … are merged pairwise. Five keys take three passes.
    for (size_t width = 1; width < keys.size(); width *= 2) {
        for (size_t left = 0; left < keys.size(); left += 2 * width) {
            size_t middle = std::min(left + width, keys.size());
            size_t right = std::min(left + 2 * width, keys.size());
            size_t a = left;
            size_t b = middle;
            size_t out = left;
            while (a < middle && b < right)
                scratch[out++] = compare(keys[a].lParam, keys[b].lParam, sortParam) <= 0 ? keys[a++] : keys[b++];
            while (a < middle)
                scratch[out++] = keys[a++];
            while (b < right)
                scratch[out++] = keys[b++];
        }
        keys.swap(scratch);
        // The callback may have destroyed the list during a pass.
        if (!Alive(hwnd, state))
            return FALSE;
    }
    if (!Alive(hwnd, state))
        return FALSE;
    // Ids are mapped to current positions, since the callback may have deleted or inserted items.
    std::unordered_map<std::uint64_t, size_t> where;
    for (size_t i = 0; i < state->items.size(); ++i)
        where.emplace(state->items[i]->id, i);
    std::vector<std::unique_ptr<ListViewItem>> sorted;
    for (const Key& key : keys) {
        auto found = where.find(key.id);
        if (found != where.end())
            sorted.push_back(std::move(state->items[found->second]));
    }
    // Moved-from slots are null. Whatever is left (items the callback inserted) goes after the
    // sorted ones, in their present order.
    for (auto& item : state->items)
        if (item)
            sorted.push_back(std::move(item));
    state->items = std::move(sorted);
    InvalidateRect(hwnd, nullptr, TRUE);
    return TRUE;
}

int TextWidth(HDC dc, const std::u16string& text)
{
    SIZE size{};
    if (!text.empty())
        GetTextExtentPoint32W(dc, text.c_str(), static_cast<int>(text.size()), &size);
    return size.cx;
}

void SyncHeaderItem(const ListViewState& state, int column, bool insert)
{
    if (!state.header)
        return;
    // The header item index equals the column index. Only the justification bits of the column
    // format are passed on.
    const ListViewColumn& c = state.columns[static_cast<size_t>(column)];
    HDITEMW item{};
    item.mask = HDI_WIDTH | HDI_TEXT | HDI_FORMAT;
    item.cxy = c.width;
    item.pszText = const_cast<LPWSTR>(c.text.c_str());
    item.fmt = HDF_STRING | (c.fmt & LVCFMT_JUSTIFYMASK);
    SendMessageW(state.header, insert ? HDM_INSERTITEMW : HDM_SETITEMW, static_cast<WPARAM>(column), reinterpret_cast<LPARAM>(&item));
}

BOOL SetColumnWidth(HWND hwnd, ListViewState& state, int column, int width)
{
    if (column < 0 || column >= static_cast<int>(state.columns.size()))
        return FALSE;
    // Autosizing measures the column's sub-item texts of every item in the list's font, plus 12.
    // Column 0 also adds room for the small and state images.
    if (width == LVSCW_AUTOSIZE || width == LVSCW_AUTOSIZE_USEHEADER) {
        HDC dc = GetDC(hwnd);
        HGDIOBJ old = SelectObject(dc, FontOf(hwnd, state));
        const ListViewColumn& c = state.columns[static_cast<size_t>(column)];
        int widest = 0;
        for (const auto& item : state.items)
            widest = std::max(widest, TextWidth(dc, TextOf(*item, c.subItem)));
        widest += AutosizePadding;
        if (column == 0)
            widest += ImageWidth(state.smallImages) + ImageWidth(state.stateImages);
        if (width == LVSCW_AUTOSIZE_USEHEADER) {
            // With the header option the column also fits its own title. A last column starting at
            // 300 in a 500-wide client becomes at least 200.
            widest = std::max(widest, TextWidth(dc, c.text) + AutosizePadding);
            // The last column takes what is left of the list's width.
            if (column + 1 == static_cast<int>(state.columns.size()))
                widest = std::max(widest, static_cast<int>(ClientOf(hwnd).right) - ColumnLeft(state, column));
        }
        SelectObject(dc, old);
        ReleaseDC(hwnd, dc);
        width = widest;
    }
    // Negative widths, other than the two autosize values, become 0.
    state.columns[static_cast<size_t>(column)].width = std::max(0, width);
    SyncHeaderItem(state, column, false);
    InvalidateRect(hwnd, nullptr, TRUE);
    return TRUE;
}

void ApplyColumn(ListViewColumn& column, const LVCOLUMNW& given)
{
    if (given.mask & LVCF_FMT)
        column.fmt = given.fmt;
    if (given.mask & LVCF_WIDTH)
        column.width = std::max(0, given.cx);
    if ((given.mask & LVCF_TEXT) && given.pszText != LPSTR_TEXTCALLBACKW)
        column.text = given.pszText ? std::u16string(given.pszText) : std::u16string();
    // The sub-item a column shows is clamped to the stored range.
    if (given.mask & LVCF_SUBITEM)
        column.subItem = std::clamp(given.iSubItem, 0, MaxSubItems - 1);
    if (given.mask & LVCF_IMAGE)
        column.image = given.iImage;
}

int InsertColumn(HWND hwnd, ListViewState& state, int index, const LVCOLUMNW& given)
{
    index = std::clamp(index, 0, static_cast<int>(state.columns.size()));
    ListViewColumn column;
    // The column shows the sub-item equal to its position unless LVCF_SUBITEM says otherwise.
    // Other columns' sub-items are not shifted.
    column.subItem = index;
    ApplyColumn(column, given);
    state.columns.insert(state.columns.begin() + index, column);
    SyncHeaderItem(state, index, true);
    InvalidateRect(hwnd, nullptr, TRUE);
    return index;
}

void LayoutHeader(HWND hwnd, ListViewState& state)
{
    if (!state.header)
        return;
    RECT client = ClientOf(hwnd);
    WINDOWPOS pos{};
    HDLAYOUT layout{&client, &pos};
    // HDM_LAYOUT fills the position and size the header wants within the client rectangle.
    SendMessageW(state.header, HDM_LAYOUT, 0, reinterpret_cast<LPARAM>(&layout));
    // The header is shown only in report view without LVS_NOCOLUMNHEADER. When hidden,
    // HeaderBottom returns 0 and rows start at the top.
    bool shown = (StyleOf(hwnd) & LVS_TYPEMASK) == LVS_REPORT && !(StyleOf(hwnd) & LVS_NOCOLUMNHEADER);
    SetWindowPos(state.header, nullptr, pos.x, pos.y, pos.cx, pos.cy, SWP_NOZORDER | SWP_NOACTIVATE | (shown ? SWP_SHOWWINDOW : SWP_HIDEWINDOW));
}

void MeasureRows(HWND hwnd, ListViewState& state)
{
    // Only owner-drawn fixed rows ask the parent. Since this runs on WM_CREATE, the height given
    // then is kept.
    if (!(StyleOf(hwnd) & LVS_OWNERDRAWFIXED))
        return;
    MEASUREITEMSTRUCT measure{};
    measure.CtlType = ODT_LISTVIEW;
    measure.CtlID = static_cast<UINT>(GetDlgCtrlID(hwnd));
    measure.itemHeight = static_cast<UINT>(TextHeight(hwnd, state) + 1);
    if (HWND parent = GetParent(hwnd))
        SendMessageW(parent, WM_MEASUREITEM, measure.CtlID, reinterpret_cast<LPARAM>(&measure));
    // The parent's answer sets the fixed row height, never below 1. Without a parent the default
    // (text height + 1) stays.
    state.rowHeight = std::max(1, static_cast<int>(measure.itemHeight));
}

// CLR_NONE and CLR_DEFAULT both fall back to the system colour here.
COLORREF Resolve(COLORREF colour, int fallback) { return colour == CLR_DEFAULT || colour == CLR_NONE ? GetSysColor(fallback) : colour; }

void PaintIcons(HWND hwnd, ListViewState* state, HDC dc, const RECT& client)
{
    DWORD style = StyleOf(hwnd);
    bool active = GetFocus() == hwnd;
    // LVS_ICON draws normal images; the other icon views draw small ones.
    HIMAGELIST images = (style & LVS_TYPEMASK) == LVS_ICON ? state->normalImages : state->smallImages;
    NMLVCUSTOMDRAW record{};
    CustomDrawPass pass(hwnd, dc, client, &record.nmcd);
    if (pass.Begin()) {
        for (int index = 0; index < Count(*state); ++index) {
            IconItemRects rects = IconItemGeometry(hwnd, *state, index);
            RECT visible;
            // Items whose bounds miss the client area are skipped without a custom-draw
            // notification.
            if (!IntersectRect(&visible, &rects.bounds, &client))
                continue;
            ListViewItem& item = At(*state, index);
            UINT itemState = ((item.state & LVIS_SELECTED) ? CDIS_SELECTED : 0) | ((item.state & LVIS_FOCUSED) ? CDIS_FOCUS : 0)
                | (index == state->hotItem ? CDIS_HOT : 0);
            record.clrText = Resolve(state->textColor, COLOR_WINDOWTEXT);
            // A text background of CLR_NONE stays transparent, so the label is not filled.
            record.clrTextBk = state->textBackColor == CLR_NONE ? CLR_NONE : Resolve(state->textBackColor, COLOR_WINDOW);
            std::uint64_t id = item.id;
            bool draw = pass.BeginItem(static_cast<DWORD_PTR>(index), rects.bounds, itemState, item.lParam);
            if (!Alive(hwnd, state))
                return;
            // If the item drawn was deleted during its notification, the loop stops. Indices after
            // it have shifted, so the remaining items wait for the next paint, while End still
            // runs.
            if ((index = IndexOf(*state, id)) < 0)
                break;
            if (draw) {
                ListViewItem& still = At(*state, index);
                // Geometry is computed again after the callback, since the parent may have changed
                // the item or the layout.
                rects = IconItemGeometry(hwnd, *state, index);
                ListViewIconLook look{};
                look.icon = rects.icon;
                look.label = rects.label;
                look.images = images;
                look.image = still.image;
                look.text = &TextOf(still, 0);
                look.format = IconLabelFormat(hwnd);
                look.active = active;
                look.showSelection = (still.state & LVIS_SELECTED) && (active || (style & LVS_SHOWSELALWAYS));
                look.focused = (still.state & LVIS_FOCUSED) != 0;
                look.hot = index == state->hotItem;
                look.textColour = record.clrText;
                look.textBack = record.clrTextBk;
                PaintListViewIcon(dc, look);
            }
            pass.EndItem();
            if (!Alive(hwnd, state))
                return;
        }
    }
    pass.End();
}

void PaintRows(HWND hwnd, ListViewState* state, HDC dc, const RECT& client)
{
    // The whole client rectangle is filled first, including the strip below the last row.
    COLORREF back = Resolve(state->backColor, COLOR_WINDOW);
    HBRUSH backBrush = CreateSolidBrush(back);
    FillRect(dc, &client, backBrush);
    DeleteObject(backBrush);
    HGDIOBJ oldFont = SelectObject(dc, FontOf(hwnd, *state));
    if (IsIconView(hwnd)) {
        PaintIcons(hwnd, state, dc, client);
        // The window may have been destroyed by a custom-draw handler. The font is then left
        // selected in the context.
        if (IsWindow(hwnd))
            SelectObject(dc, oldFont);
        return;
    }
    DWORD style = StyleOf(hwnd);
    bool active = GetFocus() == hwnd;
    int rowHeight = RowHeight(hwnd, *state);
    int headerBottom = HeaderBottom(*state);
    NMLVCUSTOMDRAW record{};
    CustomDrawPass pass(hwnd, dc, client, &record.nmcd);
    if (pass.Begin()) {
        // Only rows from the top to one past a full page are drawn. The extra one is the partly
        // shown row at the bottom.
        int last = std::min(Count(*state), state->top + PerPage(hwnd, *state) + 1);
        for (int index = state->top; index < last && Valid(*state, index); ++index) {
            ListViewItem& item = At(*state, index);
            RECT bounds = RowBounds(hwnd, *state, index);
            if (bounds.top >= client.bottom)
                break;
            // Owner-drawn rows go to the parent as WM_DRAWITEM and skip the custom-draw item
            // notifications. ODS_FOCUS is set only while the list has the focus.
            if (style & LVS_OWNERDRAWFIXED) {
                DRAWITEMSTRUCT draw{};
                draw.CtlType = ODT_LISTVIEW;
                draw.CtlID = static_cast<UINT>(GetDlgCtrlID(hwnd));
                draw.itemID = static_cast<UINT>(index);
                draw.itemAction = ODA_DRAWENTIRE;
                draw.itemState = ((item.state & LVIS_SELECTED) ? ODS_SELECTED : 0) | ((item.state & LVIS_FOCUSED) && active ? ODS_FOCUS : 0);
                draw.hwndItem = hwnd;
                draw.hDC = dc;
                draw.rcItem = bounds;
                draw.itemData = static_cast<ULONG_PTR>(item.lParam);
                SendMessageW(GetParent(hwnd), WM_DRAWITEM, draw.CtlID, reinterpret_cast<LPARAM>(&draw));
                if (!Alive(hwnd, state))
                    return;
                continue;
            }
            UINT itemState = ((item.state & LVIS_SELECTED) ? CDIS_SELECTED : 0) | ((item.state & LVIS_FOCUSED) ? CDIS_FOCUS : 0);
            record.clrText = Resolve(state->textColor, COLOR_WINDOWTEXT);
            // In report rows CLR_NONE resolves to the window colour, unlike the icon views.
            record.clrTextBk = Resolve(state->textBackColor, COLOR_WINDOW);
            record.iSubItem = 0;
            std::uint64_t id = item.id;
            bool draw = pass.BeginItem(static_cast<DWORD_PTR>(index), bounds, itemState, item.lParam);
            if (!Alive(hwnd, state))
                return;
            if ((index = IndexOf(*state, id)) < 0)
                break;
            if (draw) {
                ListViewItem& still = At(*state, index);
                ListViewRowLook row{};
                row.bounds = RECT{client.left, bounds.top, std::max(client.right, bounds.right), bounds.bottom};
                row.selected = (still.state & LVIS_SELECTED) != 0;
                row.active = active;
                row.showSelection = row.selected && (active || (style & LVS_SHOWSELALWAYS));
                row.focused = (still.state & LVIS_FOCUSED) != 0;
                row.back = record.clrTextBk;
                row.text = record.clrText;
                row.stateImages = state->stateImages;
                // The state image is stored 1-based in bits 12-15 of the state, with 0 meaning
                // none. State 0x2000 draws image 1; no state image gives -1.
                row.stateImage = static_cast<int>((still.state & LVIS_STATEIMAGEMASK) >> 12) - 1;
                row.smallImages = state->smallImages;
                row.image = still.image;
                row.stateRect = StateIconRect(hwnd, *state, index);
                row.iconRect = IconRect(hwnd, *state, index);
                RECT label = LabelRect(hwnd, *state, index);
                // A whole-row selection highlights from the label to the row's right. Otherwise it
                // covers the label's text width plus 8 pixels (2 * 6 / 2 + 2), never past the
                // label's right edge.
                if (WholeRowSelects(hwnd, *state)) {
                    row.highlight = RECT{label.left, bounds.top, bounds.right, bounds.bottom};
                } else {
                    HDC measureDC = dc;
                    int width = TextWidth(measureDC, TextOf(still, state->columns.empty() ? 0 : state->columns[0].subItem));
                    row.highlight = RECT{label.left, label.top, std::min(label.right, label.left + width + 2 * CellPadding / 2 + 2), label.bottom};
                }
                for (int c = 0; c < static_cast<int>(state->columns.size()); ++c) {
                    // The first column draws in the label rectangle, after the images, inset 2
                    // pixels. Other cells are inset 6 on each side.
                    RECT cell = c == 0 ? label : CellRect(hwnd, *state, index, c);
                    cell.left += c == 0 ? 2 : CellPadding;
                    cell.right -= c == 0 ? 2 : CellPadding;
                    row.cells.push_back({cell, &TextOf(still, state->columns[static_cast<size_t>(c)].subItem), state->columns[static_cast<size_t>(c)].fmt});
                }
                PaintListViewRow(dc, row);
            }
            pass.EndItem();
            if (!Alive(hwnd, state))
                return;
        }
        // Grid lines are drawn after all rows, at each column's cumulative right edge.
        if (state->extendedStyle & LVS_EX_GRIDLINES) {
            std::vector<int> rights;
            for (int c = 0; c < static_cast<int>(state->columns.size()); ++c)
                rights.push_back(ColumnLeft(*state, c + 1));
            PaintListViewGrid(dc, client, headerBottom, rowHeight, rights);
        }
    }
    pass.End();
    SelectObject(dc, oldFont);
}

void Paint(HWND hwnd, ListViewState* state)
{
    PAINTSTRUCT ps;
    HDC dc = BeginPaint(hwnd, &ps);
    RECT client = ClientOf(hwnd);
    int headerBottom = HeaderBottom(*state);
    RECT rows{client.left, headerBottom, client.right, client.bottom};
    // With no room below the header nothing is painted. EndPaint still validates the update.
    if (rows.bottom > rows.top && rows.right > rows.left) {
        // Drawn off screen and copied at once when the list asks for double buffering.
        if (state->extendedStyle & LVS_EX_DOUBLEBUFFER) {
            HDC memory = CreateCompatibleDC(dc);
            // The bitmap covers the whole client area, but only the rows below the header are
            // copied back.
            HBITMAP bitmap = CreateCompatibleBitmap(dc, client.right, client.bottom);
            HGDIOBJ old = SelectObject(memory, bitmap);
            PaintRows(hwnd, state, memory, client);
            BitBlt(dc, 0, headerBottom, client.right, client.bottom - headerBottom, memory, 0, headerBottom, SRCCOPY);
            SelectObject(memory, old);
            DeleteObject(bitmap);
            DeleteDC(memory);
        } else {
            // The clip keeps the full-client background fill out of the header's strip.
            IntersectClipRect(dc, rows.left, rows.top, rows.right, rows.bottom);
            PaintRows(hwnd, state, dc, client);
        }
    }
    EndPaint(hwnd, &ps);
}

// NM_CLICK, NM_DBLCLK and NM_RCLICK name the row and cell under the pointer (-1 below the rows).
LRESULT NotifyClick(HWND hwnd, ListViewState& state, UINT code, POINT point)
{
    Hit hit = HitTest(hwnd, state, point);
    NMITEMACTIVATE record{};
    record.iItem = hit.item;
    // Without an item the sub-item is reported as -1 too.
    record.iSubItem = hit.item < 0 ? -1 : hit.subItem;
    record.ptAction = point;
    // The item's data travels only when the point is on a row.
    if (Valid(state, hit.item))
        record.lParam = At(state, hit.item).lParam;
    if (GetKeyState(VK_CONTROL) < 0)
        record.uKeyFlags |= 0x0001;
    if (GetKeyState(VK_SHIFT) < 0)
        record.uKeyFlags |= 0x0004;
    return NotifyParent(hwnd, code, &record.hdr);
}

// A press picks the row under it (the whole row or only the first cell, as the style says).
void Press(HWND hwnd, ListViewState* state, POINT point, bool control)
{
    Hit hit = HitTest(hwnd, *state, point);
    // LVHT_ONITEM covers the state icon, icon and label flags, so a LVHT_NOWHERE row is treated as
    // empty space.
    bool onItem = hit.item >= 0 && (hit.flags & LVHT_ONITEM);
    if (!onItem) {
        // A plain press on empty space clears the selection. A Ctrl press there keeps it.
        if (!control)
            ClearSelection(hwnd, state, 0);
        return;
    }
    if (control && !(StyleOf(hwnd) & LVS_SINGLESEL)) {
        std::uint64_t id = At(*state, hit.item).id;
        UINT selected = At(*state, hit.item).state & LVIS_SELECTED;
        // Ctrl in a multi-selection list flips this item's selection and gives it the focus,
        // leaving other selections alone. Flipping with XOR turns a selected item's bit off.
        SetItemStateKeepingRules(hwnd, state, id, (selected ^ LVIS_SELECTED) | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
        return;
    }
    ChooseItem(hwnd, state, hit.item);
}

void Key(HWND hwnd, ListViewState* state, int key)
{
    NMLVKEYDOWN record{};
    record.wVKey = static_cast<WORD>(key);
    // The parent hears the key first, and may destroy the list or empty it.
    NotifyParent(hwnd, LVN_KEYDOWN, &record.hdr);
    if (!Alive(hwnd, state) || state->items.empty())
        return;
    int focused = GetNextItem(*state, -1, LVNI_FOCUSED);
    int perPage = std::max(1, PerPage(hwnd, *state));
    int target = -1;
    switch (key) {
    case VK_UP: target = focused < 0 ? 0 : focused - 1; break;
    case VK_DOWN: target = focused < 0 ? 0 : focused + 1; break;
    case VK_HOME: target = 0; break;
    case VK_END: target = Count(*state) - 1; break;
    // Page Up from the top row moves a page up: focus 20 with top 20 and 10 per page goes to 11.
    // From any other row it goes to the top row.
    case VK_PRIOR: target = focused < 0 ? 0 : (focused == state->top ? focused - perPage + 1 : state->top); break;
    case VK_NEXT: {
        int bottom = state->top + perPage - 1;
        // Page Down works the same way downward. With top 20 and 10 per page, the bottom is 29;
        // focus at 29 goes to 38, anywhere else goes to 29. Results are clamped to the items.
        target = focused < 0 ? 0 : (focused == bottom ? focused + perPage - 1 : bottom);
        break;
    }
    case VK_SPACE:
        if (focused >= 0) {
            // Space selects the focused item without clearing others, unless the list allows one
            // selection only.
            std::uint64_t id = At(*state, focused).id;
            SetItemStateKeepingRules(hwnd, state, id, LVIS_SELECTED, LVIS_SELECTED);
        }
        return;
    default: return;
    }
    ChooseItem(hwnd, state, std::clamp(target, 0, Count(*state) - 1));
}

// Typed letters select the next item whose label begins with them.
void TypeCharacter(HWND hwnd, ListViewState* state, char16_t character)
{
    int focused = GetNextItem(*state, -1, LVNI_FOCUSED);
    // The search starts from the focused item and reads labels through the lambda. A found item is
    // chosen as a click would choose it.
    int found = state->search.Type(character, GetTickCount(), Count(*state), focused,
        [state](int index) { return TextOf(At(*state, index), 0); });
    if (found >= 0)
        ChooseItem(hwnd, state, found);
}

void Scroll(HWND hwnd, ListViewState& state, WORD code, int position)
{
    int perPage = std::max(1, PerPage(hwnd, state));
    switch (code) {
    case ScrollLineUp: ScrollTo(hwnd, state, state.top - 1); break;
    case ScrollLineDown: ScrollTo(hwnd, state, state.top + 1); break;
    case ScrollPageUp: ScrollTo(hwnd, state, state.top - perPage); break;
    case ScrollPageDown: ScrollTo(hwnd, state, state.top + perPage); break;
    case ScrollThumbPosition:
    // The thumb position comes from WM_VSCROLL's 16-bit high word.
    case ScrollThumbTrack: ScrollTo(hwnd, state, position); break;
    case ScrollTop: ScrollTo(hwnd, state, 0); break;
    // Scrolling to the bottom passes the item count; ScrollTo clamps it to the last full page.
    case ScrollBottom: ScrollTo(hwnd, state, Count(state)); break;
    default: break;
    }
}

// The header's notifications: clicks become LVN_COLUMNCLICK, width changes follow into the
// columns, a double click on a divider fits the column to its texts; all go on to the parent.
LRESULT HeaderNotify(HWND hwnd, ListViewState* state, NMHDR& header)
{
    auto& record = reinterpret_cast<NMHEADERW&>(header);
    int column = record.iItem;
    bool valid = column >= 0 && column < static_cast<int>(state->columns.size());
    // A width change is copied into the column before the parent hears of it, and the list is
    // repainted.
    if (header.code == HDN_ITEMCHANGEDW && valid && record.pitem && (record.pitem->mask & HDI_WIDTH)) {
        state->columns[static_cast<size_t>(column)].width = std::max(0, record.pitem->cxy);
        InvalidateRect(hwnd, nullptr, TRUE);
    }
    HWND parent = GetParent(hwnd);
    // The header's notification is forwarded to the list's parent unchanged, and the parent's
    // answer is returned.
    LRESULT answer = parent ? SendMessageW(parent, WM_NOTIFY, header.idFrom, reinterpret_cast<LPARAM>(&header)) : 0;
    if (!Alive(hwnd, state))
        return answer;
    if (header.code == HDN_ITEMCLICKW && valid)
        SendListNotify(hwnd, LVN_COLUMNCLICK, -1, column);
    else if (header.code == HDN_DIVIDERDBLCLICKW && valid && !answer)
        SetColumnWidth(hwnd, *state, column, LVSCW_AUTOSIZE_USEHEADER);
    return answer;
}

HIMAGELIST* ImageListSlot(ListViewState& state, WPARAM which)
{
    switch (static_cast<int>(which)) {
    case LVSIL_NORMAL: return &state.normalImages;
    case LVSIL_SMALL: return &state.smallImages;
    case LVSIL_STATE: return &state.stateImages;
    // An unknown list kind has no slot. Setting it returns 0, and getting it returns 0.
    default: return nullptr;
    }
}

void CreateHeader(HWND hwnd, ListViewState& state)
{
    DWORD style = StyleOf(hwnd);
    // Without HDS_BUTTONS the header items cannot be clicked, so no LVN_COLUMNCLICK arises.
    DWORD headerStyle = WS_CHILD | HDS_HORZ | ((style & LVS_NOSORTHEADER) ? 0 : HDS_BUTTONS);
    // The header starts hidden and sized 0. LayoutHeader places it and shows it in report view.
    state.header = CreateWindowExW(0, WC_HEADERW, u"", headerStyle, 0, 0, 0, 0, hwnd,
        reinterpret_cast<HMENU>(HeaderId), nullptr, nullptr);
    if (state.header)
        SendMessageW(state.header, WM_SETFONT, reinterpret_cast<WPARAM>(FontOf(hwnd, state)), FALSE);
}

// --- label editing ---

// Every label editor is an "Edit" of the same class, so one saved procedure serves them all.
std::atomic<WNDPROC> editClassProc{nullptr};

LRESULT SendDisplayInfo(HWND hwnd, UINT code, int index, const ListViewItem& item, LPWSTR text)
{
    NMLVDISPINFOW info{};
    info.item.mask = LVIF_TEXT | LVIF_PARAM | LVIF_STATE | LVIF_IMAGE;
    info.item.iItem = index;
    info.item.state = item.state;
    info.item.pszText = text;
    // The parent sees a buffer exactly as long as the text plus its terminator. A null text gives
    // 0.
    info.item.cchTextMax = text ? static_cast<int>(std::char_traits<char16_t>::length(text)) + 1 : 0;
    info.item.iImage = item.image;
    info.item.lParam = item.lParam;
    return NotifyParent(hwnd, code, &info.hdr);
}

// Ends a running edit: the parent sees the new text (null when cancelled) and a non-zero answer
// keeps it. An item deleted while edited is not told about nor touched.
void EndLabelEdit(HWND hwnd, ListViewState* state, bool keep)
{
    // The endingEdit flag stops re-entry. Notifying the parent or moving the focus can bring the
    // editor's WM_KILLFOCUS back here.
    if (!state->editor || state->endingEdit)
        return;
    state->endingEdit = true;
    HWND editor = state->editor;
    std::uint64_t id = state->editedId;
    // The buffer is sized to the reported length + 1, then cut to the characters actually copied.
    std::u16string text(static_cast<size_t>(std::max(0, GetWindowTextLengthW(editor))) + 1, u'\0');
    text.resize(static_cast<size_t>(std::max(0, GetWindowTextW(editor, text.data(), static_cast<int>(text.size())))));
    LRESULT answer = 0;
    int index = IndexOf(*state, id);
    if (index >= 0) {
        // The parent gets a copy. Changes it makes to that buffer do not alter the text applied
        // below.
        std::u16string offered = text;
        answer = SendDisplayInfo(hwnd, LVN_ENDLABELEDITW, index, At(*state, index), keep ? offered.data() : nullptr);
        // If the list died during the notification, nothing more is touched.
        if (!Alive(hwnd, state))
            return;
    }
    // The edit is cleared before the editor loses the focus or is destroyed, so its WM_KILLFOCUS
    // no longer counts it as the list's editor.
    state->editor = nullptr;
    state->editedId = 0;
    state->endingEdit = false;
    // The new text is applied only when kept, accepted (non-zero) and the item still exists. Icon
    // layout depends on the label, so it is dropped.
    if (keep && answer && (index = IndexOf(*state, id)) >= 0) {
        SetText(At(*state, index), 0, text.c_str());
        ForgetIconLayout(*state);
        InvalidateRect(hwnd, nullptr, TRUE);
    }
    if (IsWindow(editor)) {
        // The focus is returned to the list before the editor is destroyed.
        if (GetFocus() == editor)
            SetFocus(hwnd);
        DestroyWindow(editor);
    }
}

LRESULT LabelEditorProc(HWND editor, UINT message, WPARAM wParam, LPARAM lParam)
{
    // The saved class procedure handles everything this procedure does not.
    WNDPROC base = editClassProc.load();
    HWND list = GetParent(editor);
    auto* state = list ? ControlState<ListViewState>(list) : nullptr;
    bool ours = state && state->editor == editor;
    switch (message) {
    case WM_GETDLGCODE:
        // Wanting all keys keeps a dialog from taking Enter and Escape for its own buttons.
        return DLGC_WANTALLKEYS | CallWindowProcW(base, editor, message, wParam, lParam);
    case WM_KEYDOWN:
        if (ours && (wParam == VK_RETURN || wParam == VK_ESCAPE)) {
            EndLabelEdit(list, state, wParam == VK_RETURN);
            return 0;
        }
        break;
    case WM_CHAR:
        // The characters of Enter and Escape are swallowed, since the key-down already ended the
        // edit.
        if (wParam == u'\r' || wParam == 0x1B)
            return 0;
        break;
    case WM_KILLFOCUS: {
        // The editor handles losing the focus first, then the edit ends keeping its text.
        LRESULT result = CallWindowProcW(base, editor, message, wParam, lParam);
        if (ours)
            EndLabelEdit(list, state, true);
        return result;
    }
    default:
        break;
    }
    return CallWindowProcW(base, editor, message, wParam, lParam);
}

HWND EditLabel(HWND hwnd, ListViewState* state, int index)
{
    // An invalid index maps to id 0, and an item with that id is not found afterwards. A running
    // edit ends first, keeping its text.
    std::uint64_t id = Valid(*state, index) ? At(*state, index).id : 0;
    EndLabelEdit(hwnd, state, true);
    if (!Alive(hwnd, state) || (index = IndexOf(*state, id)) < 0)
        return nullptr;
    SetFocus(hwnd);
    if (!Alive(hwnd, state) || (index = IndexOf(*state, id)) < 0)
        return nullptr;
    std::u16string text = TextOf(At(*state, index), 0);
    // A non-zero answer to LVN_BEGINLABELEDIT cancels the edit.
    if (SendDisplayInfo(hwnd, LVN_BEGINLABELEDITW, index, At(*state, index), text.data()))
        return nullptr;
    // If an editor appeared during the notification, no second one is started.
    if (!Alive(hwnd, state) || (index = IndexOf(*state, id)) < 0 || state->editor)
        return nullptr;
    EnsureVisible(hwnd, *state, index);
    bool icons = (StyleOf(hwnd) & LVS_TYPEMASK) == LVS_ICON;
    RECT client = ClientOf(hwnd);
    RECT rect = LabelRect(hwnd, *state, index);
    // Room for a few more characters than the label shows, centred under a large icon.
    int width = std::min<int>(client.right, std::max<int>(rect.right - rect.left + 16, 40));
    if (icons)
        rect.left = std::max<int>(0, (rect.left + rect.right - width) / 2);
    rect.right = std::min<int>(client.right, rect.left + width);
    DWORD style = WS_CHILD | WS_BORDER | ES_AUTOHSCROLL | (icons ? ES_CENTER | ES_MULTILINE | ES_AUTOVSCROLL : 0);
    HWND editor = CreateWindowExW(0, u"Edit", TextOf(At(*state, index), 0).c_str(), style, rect.left, rect.top,
        rect.right - rect.left, rect.bottom - rect.top, hwnd, nullptr, nullptr, nullptr);
    if (!editor)
        return nullptr;
    SendMessageW(editor, WM_SETFONT, reinterpret_cast<WPARAM>(FontOf(hwnd, *state)), FALSE);
    auto previous = reinterpret_cast<WNDPROC>(SetWindowLongPtrW(editor, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&LabelEditorProc)));
    // Every editor shares the Edit class procedure. When a later editor reports this procedure as
    // its previous one, it is not saved, or the base call would call itself.
    if (previous != &LabelEditorProc)
        editClassProc.store(previous);
    state->editor = editor;
    state->editedId = id;
    // All the text is selected, so typing replaces it.
    SendMessageW(editor, EM_SETSEL, 0, -1);
    ShowWindow(editor, SW_SHOW);
    SetFocus(editor);
    // Taking the focus can run code that destroys the editor; a gone editor yields null.
    return IsWindow(editor) ? editor : nullptr;
}

// --- drag image ---

// The item's icon and label on a mask colour, so only they follow the pointer.
HIMAGELIST CreateItemDragImage(HWND hwnd, ListViewState* state, int index, POINT* corner)
{
    if (!Valid(*state, index))
        return nullptr;
    RECT icon = IconRect(hwnd, *state, index);
    RECT label = LabelRect(hwnd, *state, index);
    RECT all;
    UnionRect(&all, &icon, &label);
    // The image covers the icon and label together, never smaller than 1 by 1, with both
    // rectangles moved to start at 0,0.
    int width = std::max<int>(1, all.right - all.left);
    int height = std::max<int>(1, all.bottom - all.top);
    ListViewItem& item = At(*state, index);
    ListViewIconLook look{};
    look.icon = icon;
    look.label = label;
    OffsetRect(&look.icon, -all.left, -all.top);
    OffsetRect(&look.label, -all.left, -all.top);
    look.images = (StyleOf(hwnd) & LVS_TYPEMASK) == LVS_ICON ? state->normalImages : state->smallImages;
    look.image = item.image;
    look.text = &TextOf(item, 0);
    look.format = IsIconView(hwnd) ? IconLabelFormat(hwnd) : DT_LEFT | DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX | DT_END_ELLIPSIS;
    look.textColour = Resolve(state->textColor, COLOR_WINDOWTEXT);
    // The label's background is left unfilled.
    look.textBack = CLR_NONE;
    HIMAGELIST list = MaskedDragImage(width, height, [&](HDC memory) {
        HGDIOBJ oldFont = SelectObject(memory, FontOf(hwnd, *state));
        PaintListViewIcon(memory, look);
        SelectObject(memory, oldFont);
    });
    // The corner is the image's top-left in client coordinates.
    if (corner)
        *corner = POINT{all.left, all.top};
    return list;
}

int SetHotItem(HWND hwnd, ListViewState& state, int index)
{
    int previous = state.hotItem;
    // Any invalid index clears the hot item. The previous hot index is returned either way.
    if (!Valid(state, index))
        index = -1;
    if (index != previous) {
        if (Valid(state, previous))
            InvalidateRow(hwnd, state, previous);
        state.hotItem = index;
        if (index >= 0)
            InvalidateRow(hwnd, state, index);
    }
    return previous;
}

bool SetItemPosition(HWND hwnd, ListViewState& state, int index, POINT point)
{
    DWORD view = StyleOf(hwnd) & LVS_TYPEMASK;
    // Report and list views place items themselves, so positions are refused there.
    if (!Valid(state, index) || view == LVS_REPORT || view == LVS_LIST)
        return false;
    // An auto-arranged view keeps every item in its cell.
    if (StyleOf(hwnd) & LVS_AUTOARRANGE)
        return true;
    ListViewItem& item = At(state, index);
    InvalidateRow(hwnd, state, index);
    // The position is stored in view coordinates (the origin added) and marks the item as placed.
    // Both the old and the new place are repainted.
    item.position = POINT{point.x + state.origin.x, point.y + state.origin.y};
    item.placed = true;
    InvalidateRow(hwnd, state, index);
    return true;
}

bool ChangesLayout(UINT message)
{
    // The listed messages drop the cached icon layout before they are handled.
    switch (message) {
    case LVM_INSERTITEMW:
    case LVM_SETITEMW:
    case LVM_SETITEMTEXTW:
    case LVM_DELETEITEM:
    case LVM_DELETEALLITEMS:
    case LVM_SORTITEMS:
    case LVM_SETIMAGELIST:
    case WM_SETFONT:
    case WM_STYLECHANGED:
    case WM_SIZE:
        return true;
    default:
        return false;
    }
}

} // namespace

LRESULT ListViewProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    // Without a state for this window, every message takes the default path.
    ListViewState* state = TrackControlState<ListViewState>(hwnd, message);
    if (!state)
        return DefWindowProcW(hwnd, message, wParam, lParam);
    if (ChangesLayout(message))
        ForgetIconLayout(*state);
    switch (message) {
    case WM_CREATE:
        // The list owns this font and deletes it on WM_DESTROY. The header is made before it is
        // laid out, and rows are measured once the font exists.
        state->ownFont = CreateStatusFont();
        RegisterHeaderClass();
        CreateHeader(hwnd, *state);
        LayoutHeader(hwnd, *state);
        MeasureRows(hwnd, *state);
        break;
    // On destroy the editor is forgotten, so its own WM_KILLFOCUS ends nothing. Items are dropped
    // without LVN_DELETEITEM.
    case WM_DESTROY:
        // The editor goes with its parent, and ends nothing on its way out.
        state->editor = nullptr;
        // Lists lent by the program (LVS_SHAREIMAGELISTS) stay its own.
        if (!(StyleOf(hwnd) & LVS_SHAREIMAGELISTS)) {
            for (HIMAGELIST* list : {&state->normalImages, &state->smallImages, &state->stateImages})
                if (*list)
                    ImageList_Destroy(std::exchange(*list, nullptr));
        }
        state->items.clear();
        if (state->ownFont)
            DeleteObject(std::exchange(state->ownFont, nullptr));
        break;
    case WM_SIZE:
        LayoutHeader(hwnd, *state);
        // Scrolling to the current top clamps it to the new page size and syncs the bar.
        ScrollTo(hwnd, *state, state->top);
        break;
    case WM_SETFONT:
        DefWindowProcW(hwnd, message, wParam, lParam);
        // The height cache is reset so that TextHeight measures the new font. The header gets the
        // same font.
        state->fontHeight = 0;
        if (state->header)
            SendMessageW(state->header, WM_SETFONT, wParam, lParam);
        LayoutHeader(hwnd, *state);
        InvalidateRect(hwnd, nullptr, TRUE);
        return 0;
    case WM_STYLECHANGED:
        LayoutHeader(hwnd, *state);
        InvalidateRect(hwnd, nullptr, TRUE);
        break;
    case LVM_GETITEMCOUNT:
        return Count(*state);
    case LVM_INSERTITEMW: {
        auto* given = reinterpret_cast<const LVITEMW*>(lParam);
        return given ? InsertItem(hwnd, state, *given) : -1;
    }
    case LVM_SETITEMW: {
        auto* given = reinterpret_cast<const LVITEMW*>(lParam);
        return given ? SetItem(hwnd, state, *given) : FALSE;
    }
    case LVM_GETITEMW: {
        auto* asked = reinterpret_cast<LVITEMW*>(lParam);
        return asked ? GetItem(*state, *asked) : FALSE;
    }
    case LVM_SETITEMTEXTW: {
        auto* given = reinterpret_cast<const LVITEMW*>(lParam);
        if (!given)
            return FALSE;
        LVITEMW item = *given;
        // LVM_SETITEMTEXT takes the index from wParam and changes text only, whatever mask the
        // caller set.
        item.iItem = static_cast<int>(wParam);
        item.mask = LVIF_TEXT;
        return SetItem(hwnd, state, item);
    }
    case LVM_GETITEMTEXTW: {
        auto* asked = reinterpret_cast<LVITEMW*>(lParam);
        int index = static_cast<int>(wParam);
        if (!asked)
            return 0;
        if (!Valid(*state, index)) {
            // For a bad index the caller's buffer gets an empty string and the answer is 0.
            CopyTextTo(std::u16string(), asked->pszText, asked->cchTextMax);
            return 0;
        }
        return CopyTextTo(TextOf(At(*state, index), asked->iSubItem), asked->pszText, asked->cchTextMax);
    }
    case LVM_DELETEITEM: {
        BOOL deleted = DeleteItem(hwnd, state, static_cast<int>(wParam), true) ? TRUE : FALSE;
        // If the deleted item was being edited, its edit is cancelled.
        if (Alive(hwnd, state) && state->editor && IndexOf(*state, state->editedId) < 0)
            EndLabelEdit(hwnd, state, false);
        return deleted;
    }
    case LVM_SETITEMPOSITION:
        // The coordinates packed in lParam are sign-extended, so negative places survive. The
        // 32-bit variant reads a POINT instead.
        return SetItemPosition(hwnd, *state, static_cast<int>(wParam), POINT{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)});
    case LVM_SETITEMPOSITION32: {
        auto* point = reinterpret_cast<const POINT*>(lParam);
        return point && SetItemPosition(hwnd, *state, static_cast<int>(wParam), *point);
    }
    case LVM_GETITEMPOSITION: {
        auto* point = reinterpret_cast<POINT*>(lParam);
        int index = static_cast<int>(wParam);
        if (!point || !Valid(*state, index))
            return FALSE;
        if (IsIconView(hwnd)) {
            // Stored places include the origin, so subtracting it gives client coordinates.
            POINT at = IconItemPosition(hwnd, *state, index);
            *point = POINT{at.x - state->origin.x, at.y - state->origin.y};
        } else {
            RECT row = RowBounds(hwnd, *state, index);
            *point = POINT{row.left, row.top};
        }
        return TRUE;
    }
    case LVM_ARRANGE: {
        DWORD view = StyleOf(hwnd) & LVS_TYPEMASK;
        if (view != LVS_ICON && view != LVS_SMALLICON)
            return FALSE;
        ArrangeIcons(hwnd, *state, static_cast<UINT>(wParam));
        InvalidateRect(hwnd, nullptr, TRUE);
        return TRUE;
    }
    case LVM_GETVIEWRECT: {
        auto* rect = reinterpret_cast<RECT*>(lParam);
        if (!rect || !IsIconView(hwnd))
            return FALSE;
        *rect = IconViewExtent(hwnd, *state);
        // The content's extent is moved into client coordinates.
        OffsetRect(rect, -state->origin.x, -state->origin.y);
        return TRUE;
    }
    case LVM_GETORIGIN: {
        auto* point = reinterpret_cast<POINT*>(lParam);
        if (!point || !IsIconView(hwnd))
            return FALSE;
        *point = state->origin;
        return TRUE;
    }
    case LVM_SCROLL:
        if (IsIconView(hwnd))
            ScrollIcons(hwnd, *state, static_cast<int>(wParam), static_cast<int>(lParam));
        else
            ScrollTo(hwnd, *state, state->top + static_cast<int>(lParam) / std::max(1, RowHeight(hwnd, *state)));
        return TRUE;
    case LVM_SETHOTITEM:
        return SetHotItem(hwnd, *state, static_cast<int>(wParam));
    case LVM_GETHOTITEM:
        return state->hotItem;
    case LVM_EDITLABELW:
        if (static_cast<int>(wParam) < 0) {
            EndLabelEdit(hwnd, state, false);
            return 0;
        }
        return reinterpret_cast<LRESULT>(EditLabel(hwnd, state, static_cast<int>(wParam)));
    case LVM_GETEDITCONTROL:
        return reinterpret_cast<LRESULT>(state->editor);
    case LVM_CREATEDRAGIMAGE:
        return reinterpret_cast<LRESULT>(CreateItemDragImage(hwnd, state, static_cast<int>(wParam), reinterpret_cast<POINT*>(lParam)));
    case WM_MOUSEMOVE:
        // Hot tracking happens only with these extended styles. Without them the hot item changes
        // only by message.
        if (state->extendedStyle & (LVS_EX_TRACKSELECT | LVS_EX_ONECLICKACTIVATE)) {
            Hit hit = HitTest(hwnd, *state, POINT{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)});
            SetHotItem(hwnd, *state, (hit.flags & LVHT_ONITEM) ? hit.item : -1);
        }
        return 0;
    case LVM_DELETEALLITEMS:
        DeleteAllItems(hwnd, state);
        if (Alive(hwnd, state) && state->editor)
            EndLabelEdit(hwnd, state, false);
        if (Alive(hwnd, state))
            state->hotItem = -1;
        // Always answers TRUE, even when the list holds no items.
        return TRUE;
    case LVM_SETITEMSTATE: {
        auto* given = reinterpret_cast<const LVITEMW*>(lParam);
        if (!given)
            return FALSE;
        int index = static_cast<int>(wParam);
        // Index -1 means every item. Ids are taken first, since each change notifies the parent.
        if (index == -1) {
            std::vector<std::uint64_t> ids;
            for (const auto& item : state->items)
                ids.push_back(item->id);
            UINT mask = given->stateMask;
            UINT value = given->state;
            // Focus is one item's alone; "all" cannot give it.
            if (value & LVIS_FOCUSED)
                mask &= ~LVIS_FOCUSED;
            // Selecting every item is dropped from the mask in a single-selection list. Clearing
            // stays allowed. Value SELECTED|FOCUSED with both in the mask selects all items in a
            // multi-selection list and leaves the focus alone.
            if ((value & LVIS_SELECTED) && (StyleOf(hwnd) & LVS_SINGLESEL))
                mask &= ~LVIS_SELECTED;
            // This path calls ChangeState directly, so the focus and single-selection rules are
            // not applied per item.
            for (std::uint64_t id : ids)
                if (!ChangeState(hwnd, state, id, value, mask) && !Alive(hwnd, state))
                    return FALSE;
            return TRUE;
        }
        if (!Valid(*state, index))
            return FALSE;
        return SetItemStateKeepingRules(hwnd, state, At(*state, index).id, given->state, given->stateMask) ? TRUE : FALSE;
    }
    case LVM_GETITEMSTATE:
        // Returns only the state bits named in lParam.
        return Valid(*state, static_cast<int>(wParam)) ? At(*state, static_cast<int>(wParam)).state & static_cast<UINT>(lParam) : 0;
    case LVM_GETSELECTEDCOUNT:
        return std::count_if(state->items.begin(), state->items.end(), [](const auto& item) { return (item->state & LVIS_SELECTED) != 0; });
    case LVM_GETNEXTITEM:
        return GetNextItem(*state, static_cast<int>(wParam), lParam);
    case LVM_SORTITEMS: {
        // wParam carries the caller's sort value and lParam the compare callback.
        BOOL sorted = SortItems(hwnd, state, reinterpret_cast<PFNLVCOMPARE>(lParam), static_cast<LPARAM>(wParam));
        // The hot item is an index; after a sort it would name another item.
        if (Alive(hwnd, state))
            state->hotItem = -1;
        return sorted;
    }
    case LVM_FINDITEMW: {
        auto* find = reinterpret_cast<const LVFINDINFOW*>(lParam);
        // A nearest-point search ignores the start index.
        if (find && (find->flags & LVFI_NEARESTXY))
            return FindNearestItem(hwnd, *state, *find);
        return find ? FindItem(*state, static_cast<int>(wParam), *find) : -1;
    }
    case LVM_UPDATE: {
        int index = static_cast<int>(wParam);
        if (!Valid(*state, index))
            return FALSE;
        DWORD view = StyleOf(hwnd) & LVS_TYPEMASK;
        // An auto-arranged view puts every item back in its cell on an update.
        if ((StyleOf(hwnd) & LVS_AUTOARRANGE) && (view == LVS_ICON || view == LVS_SMALLICON)) {
            // In an auto-arranged icon view, one update rearranges every item.
            ArrangeIcons(hwnd, *state, LVA_DEFAULT);
            InvalidateRect(hwnd, nullptr, TRUE);
        } else {
            // Other views repaint only the updated row.
            InvalidateRow(hwnd, *state, index);
        }
        return TRUE;
    }
    case LVM_INSERTCOLUMNW: {
        auto* given = reinterpret_cast<const LVCOLUMNW*>(lParam);
        return given ? InsertColumn(hwnd, *state, static_cast<int>(wParam), *given) : -1;
    }
    case LVM_SETCOLUMNW: {
        auto* given = reinterpret_cast<const LVCOLUMNW*>(lParam);
        int column = static_cast<int>(wParam);
        if (!given || column < 0 || column >= static_cast<int>(state->columns.size()))
            return FALSE;
        ApplyColumn(state->columns[static_cast<size_t>(column)], *given);
        SyncHeaderItem(*state, column, false);
        InvalidateRect(hwnd, nullptr, TRUE);
        return TRUE;
    }
    case LVM_GETCOLUMNW: {
        auto* asked = reinterpret_cast<LVCOLUMNW*>(lParam);
        int column = static_cast<int>(wParam);
        if (!asked || column < 0 || column >= static_cast<int>(state->columns.size()))
            return FALSE;
        const ListViewColumn& c = state->columns[static_cast<size_t>(column)];
        if (asked->mask & LVCF_FMT)
            asked->fmt = c.fmt;
        if (asked->mask & LVCF_WIDTH)
            asked->cx = c.width;
        if (asked->mask & LVCF_TEXT)
            CopyTextTo(c.text, asked->pszText, asked->cchTextMax);
        if (asked->mask & LVCF_SUBITEM)
            asked->iSubItem = c.subItem;
        if (asked->mask & LVCF_IMAGE)
            asked->iImage = c.image;
        // A column's display order is reported as its index.
        if (asked->mask & LVCF_ORDER)
            asked->iOrder = column;
        return TRUE;
    }
    case LVM_DELETECOLUMN: {
        int column = static_cast<int>(wParam);
        if (column < 0 || column >= static_cast<int>(state->columns.size()))
            return FALSE;
        // The deleted column's sub-item texts are erased from every item, and higher sub-item
        // numbers shift down. Deleting the column showing sub-item 2 of 0..3 makes the next column
        // show 2.
        int subItem = state->columns[static_cast<size_t>(column)].subItem;
        state->columns.erase(state->columns.begin() + column);
        // The column's texts go with it; first-column texts are the items' own and stay.
        if (subItem > 0)
            for (auto& item : state->items)
                if (subItem < static_cast<int>(item->texts.size()))
                    item->texts.erase(item->texts.begin() + subItem);
        for (auto& c : state->columns)
            if (subItem > 0 && c.subItem > subItem)
                --c.subItem;
        // The header item at the same index goes too.
        if (state->header)
            SendMessageW(state->header, HDM_DELETEITEM, static_cast<WPARAM>(column), 0);
        InvalidateRect(hwnd, nullptr, TRUE);
        return TRUE;
    }
    case LVM_SETCOLUMNWIDTH:
        // The low word is sign-extended, so the negative autosize values survive.
        return SetColumnWidth(hwnd, *state, static_cast<int>(wParam), static_cast<SHORT>(LOWORD(static_cast<DWORD_PTR>(lParam))));
    case LVM_GETCOLUMNWIDTH: {
        int column = static_cast<int>(wParam);
        return column >= 0 && column < static_cast<int>(state->columns.size()) ? state->columns[static_cast<size_t>(column)].width : 0;
    }
    case LVM_GETHEADER:
        return reinterpret_cast<LRESULT>(state->header);
    case LVM_GETCOUNTPERPAGE:
        return PerPage(hwnd, *state);
    case LVM_GETTOPINDEX:
        return state->top;
    case LVM_ENSUREVISIBLE:
        if (!Valid(*state, static_cast<int>(wParam)))
            return FALSE;
        EnsureVisible(hwnd, *state, static_cast<int>(wParam));
        return TRUE;
    case LVM_REDRAWITEMS: {
        // The range is clamped to the items. A first past the last redraws nothing.
        int first = std::max(0, static_cast<int>(wParam));
        int last = std::min(Count(*state) - 1, static_cast<int>(lParam));
        for (int i = first; i <= last; ++i)
            InvalidateRow(hwnd, *state, i);
        return TRUE;
    }
    case LVM_GETITEMRECT: {
        auto* rect = reinterpret_cast<RECT*>(lParam);
        int index = static_cast<int>(wParam);
        if (!rect || !Valid(*state, index))
            return FALSE;
        // The caller passes the kind of rectangle in the left field.
        switch (rect->left) {
        case LVIR_BOUNDS: *rect = RowBounds(hwnd, *state, index); break;
        case LVIR_ICON: *rect = IconRect(hwnd, *state, index); break;
        case LVIR_LABEL: *rect = LabelRect(hwnd, *state, index); break;
        case LVIR_SELECTBOUNDS: {
            RECT label = LabelRect(hwnd, *state, index);
            RECT icon = IconRect(hwnd, *state, index);
            *rect = WholeRowSelects(hwnd, *state) ? RowBounds(hwnd, *state, index) : RECT{icon.left, label.top, label.right, label.bottom};
            break;
        }
        default: return FALSE;
        }
        return TRUE;
    }
    case LVM_GETSUBITEMRECT: {
        auto* rect = reinterpret_cast<RECT*>(lParam);
        int index = static_cast<int>(wParam);
        if (!rect || !Valid(*state, index))
            return FALSE;
        // The column comes in the top field and the kind in the left field. A list with no columns
        // still answers for column 0.
        int column = rect->top;
        int code = rect->left;
        if (column < 0 || column >= std::max(1, static_cast<int>(state->columns.size())))
            return FALSE;
        if (column == 0) {
            *rect = code == LVIR_ICON ? IconRect(hwnd, *state, index) : code == LVIR_LABEL ? LabelRect(hwnd, *state, index) : RowBounds(hwnd, *state, index);
            return TRUE;
        }
        *rect = CellRect(hwnd, *state, index, column);
        if (code == LVIR_ICON)
            rect->right = rect->left + ImageWidth(state->smallImages);
        return TRUE;
    }
    case LVM_HITTEST:
    case LVM_SUBITEMHITTEST: {
        auto* info = reinterpret_cast<LVHITTESTINFO*>(lParam);
        if (!info)
            return -1;
        Hit hit = HitTest(hwnd, *state, info->pt);
        bool onItem = hit.item >= 0 && (hit.flags & LVHT_ONITEM);
        info->flags = hit.flags;
        // A plain hit test names an item only when the point is on it. A sub-item test also names
        // a row hit outside the first cell.
        if (message == LVM_HITTEST) {
            info->iItem = onItem ? hit.item : -1;
            return info->iItem;
        }
        info->iItem = hit.item;
        info->iSubItem = hit.item < 0 ? -1 : hit.subItem;
        return info->iItem;
    }
    case LVM_SETIMAGELIST: {
        HIMAGELIST* slot = ImageListSlot(*state, wParam);
        if (!slot)
            return 0;
        // The previous list is returned to the caller, not destroyed.
        HIMAGELIST previous = std::exchange(*slot, reinterpret_cast<HIMAGELIST>(lParam));
        InvalidateRect(hwnd, nullptr, TRUE);
        return reinterpret_cast<LRESULT>(previous);
    }
    case LVM_GETIMAGELIST: {
        HIMAGELIST* slot = ImageListSlot(*state, wParam);
        return slot ? reinterpret_cast<LRESULT>(*slot) : 0;
    }
    case LVM_SETEXTENDEDLISTVIEWSTYLE: {
        DWORD previous = state->extendedStyle;
        // A mask of 0 means all bits. Previous 0x21 with mask 0x1 and value 0 gives 0x20.
        DWORD mask = wParam ? static_cast<DWORD>(wParam) : 0xFFFFFFFF;
        state->extendedStyle = (previous & ~mask) | (static_cast<DWORD>(lParam) & mask);
        InvalidateRect(hwnd, nullptr, TRUE);
        return previous;
    }
    case LVM_GETEXTENDEDLISTVIEWSTYLE:
        return state->extendedStyle;
    case LVM_SETBKCOLOR:
        state->backColor = static_cast<COLORREF>(lParam);
        InvalidateRect(hwnd, nullptr, TRUE);
        return TRUE;
    case LVM_GETBKCOLOR:
        return Resolve(state->backColor, COLOR_WINDOW);
    case LVM_SETTEXTCOLOR:
        state->textColor = static_cast<COLORREF>(lParam);
        InvalidateRect(hwnd, nullptr, TRUE);
        return TRUE;
    case LVM_GETTEXTCOLOR:
        return Resolve(state->textColor, COLOR_WINDOWTEXT);
    case LVM_SETTEXTBKCOLOR:
        state->textBackColor = static_cast<COLORREF>(lParam);
        InvalidateRect(hwnd, nullptr, TRUE);
        return TRUE;
    case LVM_GETTEXTBKCOLOR:
        // CLR_NONE is returned as it is, while CLR_DEFAULT is resolved to the window colour.
        return state->textBackColor == CLR_DEFAULT ? GetSysColor(COLOR_WINDOW) : state->textBackColor;
    case WM_NOTIFY: {
        auto* header = reinterpret_cast<NMHDR*>(lParam);
        // Only the list's own header is handled here. Other children's notifications take the
        // default path.
        if (header && header->hwndFrom == state->header && state->header)
            return HeaderNotify(hwnd, state, *header);
        break;
    }
    case WM_GETDLGCODE:
        return WantArrowsAndChars;
    case WM_SETFOCUS:
    case WM_KILLFOCUS:
        // Selection colours depend on the focus, so the list is repainted when the focus comes or
        // goes.
        InvalidateRect(hwnd, nullptr, TRUE);
        NotifyParent(hwnd, message == WM_SETFOCUS ? NM_SETFOCUS : NM_KILLFOCUS);
        return 0;
    case WM_KEYDOWN:
        Key(hwnd, state, static_cast<int>(wParam));
        return 0;
    case WM_CHAR:
        TypeCharacter(hwnd, state, static_cast<char16_t>(wParam));
        return 0;
    case WM_LBUTTONDOWN:
    case WM_RBUTTONDOWN: {
        // Taking the focus can end a label edit and notify the parent, so the list is checked
        // before going on.
        SetFocus(hwnd);
        if (!Alive(hwnd, state))
            return 0;
        POINT point{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
        bool right = message == WM_RBUTTONDOWN;
        // A right press keeps a selection it falls in, so the context menu acts on all of it.
        Hit hit = HitTest(hwnd, *state, point);
        // A right press on a selected item keeps the selection, and Ctrl counts only for the left
        // button.
        if (!right || hit.item < 0 || !(At(*state, hit.item).state & LVIS_SELECTED))
            Press(hwnd, state, point, !right && (wParam & MK_CONTROL));
        if (!Alive(hwnd, state))
            return 0;
        (right ? state->rightClickPending : state->clickPending) = true;
        // Capture makes sure the button-up arrives even outside the list.
        SetCapture(hwnd);
        return 0;
    }
    case WM_LBUTTONUP:
    case WM_RBUTTONUP: {
        bool right = message == WM_RBUTTONUP;
        bool& pending = right ? state->rightClickPending : state->clickPending;
        // A release without a press the list saw is ignored.
        if (!std::exchange(pending, false))
            break;
        if (GetCapture() == hwnd)
            ReleaseCapture();
        POINT point{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
        LRESULT answer = NotifyClick(hwnd, *state, right ? NM_RCLICK : NM_CLICK, point);
        // An unhandled right click becomes WM_CONTEXTMENU, sent to the list itself with screen
        // coordinates.
        if (right && !answer && IsWindow(hwnd)) {
            POINT screen = point;
            ClientToScreen(hwnd, &screen);
            SendMessageW(hwnd, WM_CONTEXTMENU, reinterpret_cast<WPARAM>(hwnd), MAKELPARAM(screen.x, screen.y));
        }
        return 0;
    }
    case WM_LBUTTONDBLCLK: {
        SetFocus(hwnd);
        if (!Alive(hwnd, state))
            return 0;
        POINT point{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
        // A double click picks the item and sends NM_DBLCLK. It sets no pending click, so its
        // button-up sends nothing, and a double click gives one NM_CLICK and one NM_DBLCLK.
        Press(hwnd, state, point, false);
        if (!Alive(hwnd, state))
            return 0;
        NotifyClick(hwnd, *state, NM_DBLCLK, point);
        return 0;
    }
    case WM_CAPTURECHANGED:
        // Losing the capture cancels any pending click.
        state->clickPending = false;
        state->rightClickPending = false;
        return 0;
    case WM_VSCROLL:
        // The thumb position is sign-extended from the high word.
        Scroll(hwnd, *state, LOWORD(wParam), static_cast<SHORT>(HIWORD(wParam)));
        return 0;
    case WM_MOUSEWHEEL:
        // Each 120 of wheel delta scrolls 3 rows: a delta of 240 moves up 6, and a delta of -120
        // moves down 3.
        ScrollTo(hwnd, *state, state->top - 3 * static_cast<SHORT>(HIWORD(wParam)) / 120);
        return 0;
    case WM_ERASEBKGND:
        // Paint fills the background itself, so erasing is skipped.
        return 1;
    case WM_PAINT:
        Paint(hwnd, state);
        return 0;
    default:
        break;
    }
    return DefWindowProcW(hwnd, message, wParam, lParam);
}

bool RegisterListViewClass()
{
    // Labels are edited in an "Edit" child.
    return RegisterHeaderClass() && RegisterEditClass() && RegisterControlClass(WC_LISTVIEWW, ListViewProc, CS_DBLCLKS | CS_HREDRAW | CS_VREDRAW);
}

} // namespace platform::ui
