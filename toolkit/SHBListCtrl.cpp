/*
 * Implements a list for one shortcut-bar group that lays out, paints, scrolls, hit-tests and drags
 * its rows itself, while the native list view only stores each item's text, image and data.
 * RecalcLayout builds m_rows in unscrolled client coordinates, with each row's icon and label
 * rectangles kept relative to that row; m_origin.y is the scroll offset, and most LVM_ queries in
 * WindowProc are answered from these rows. After WM_TKSB_ATTACH the style, colours, font and view
 * come from the parent bar's group; without a bar they come from the window's own list-view
 * styles. Indices the list keeps (pressed, hot, selected, dragged, edited, candidate, insert mark)
 * follow inserts and deletes through ItemsMoved. A press records a drag candidate, TrackHot starts
 * BeginDragItem once the mouse moves far enough, a posted WM_TKSB_STARTDRAG runs the OLE loop in
 * DoDragDrop, and incoming drags reach OnDragEnter/Over/Leave/Drop as WM_TK_DRAG* records.
 */
#include "toolkit/SHBListCtrl.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

#include "platform/base/GlobalMemory.h"
#include "platform/framework/DC.h"
#include "platform/framework/OleDataObject.h"
#include "platform/framework/OleDataSource.h"
#include "platform/framework/WindowDCs.h"
#include "platform/gdi/Blits.h"
#include "platform/gdi/DeviceContext.h"
#include "toolkit/SHBItemBitmap.h"
#include "platform/gdi/DrawText.h"
#include "platform/gdi/Icons.h"
#include "platform/gdi/Lines.h"
#include "platform/gdi/Shapes.h"
#include "platform/gdi/FrameControls.h"
#include "platform/gdi/GdiObjects.h"
#include "platform/gdi/ImageList.h"
#include "platform/user/Clipboard.h"
#include "platform/user/DragImage.h"
#include "platform/user/WindowDC.h"
#include "platform/user/Input.h"
#include "platform/user/Menus.h"
#include "platform/user/OleDragDrop.h"
#include "platform/user/Timers.h"
#include "platform/user/User.h"
#include "platform/user/WindowTree.h"
#include "platform/user/WindowGeometry.h"
#include "toolkit/DragRecords.h"
#include "toolkit/CoolToolBar.h"
#include "toolkit/ResourceText.h"
#include "toolkit/SHBDragData.h"
#include "toolkit/ShortcutBar.h"

namespace {

// Timer id for held scroll buttons, hover scrolling and drag-over scrolling; a single timer serves
// all three, so starting one kind restarts the period for the others.
constexpr UINT_PTR ScrollTimer = 1;
// Timer id that polls the mouse every 200 ms while it is over the list, so leaving the window is
// noticed even when no WM_MOUSEMOVE arrives.
constexpr UINT_PTR TrackTimer = 275;
// Repeat period in ms of a held scroll button, used only when no bar supplies its own value.
constexpr UINT ScrollDelay = 200;
// Hover-scroll period in ms without a bar; drag-over scrolling ticks at a quarter of it, e.g. 400
// / 4 = 100 ms.
constexpr UINT DragScrollDelay = 400;
// Vertical pixels between consecutive rows; DrawInsertMark also puts a mark between two rows half
// this gap above the lower one.
constexpr int RowGap = 6;
// Height in pixels of the bands along the top and bottom of ItemArea where an OLE drag scrolls the
// list.
constexpr int DragBand = 8;

// Adds `delta` to each of red, green and blue, each kept within 0..255.
COLORREF Offset(COLORREF colour, int delta)
{
    // A COLORREF holds red in bits 0–7, green in 8–15 and blue in 16–23, so shifts 0, 8 and 16
    // reach each channel. Example: RGB(200, 100, 30) with delta 64 gives RGB(255, 164, 94); the
    // clamp stops red from wrapping past 255.
    auto channel = [&](int shift) {
        int value = static_cast<int>((colour >> shift) & 0xFF) + delta;
        return static_cast<COLORREF>(std::clamp(value, 0, 255)) << shift;
    };
    return channel(0) | channel(8) | channel(16);
}

// A drag image is drawn on the top-level window the list lies in, in its window coordinates.
HWND DragLock(HWND hwnd) { return ::GetAncestor(hwnd, GA_ROOT); }

// Converts to coordinates relative to the window rectangle (not the client area), which is what
// ImageList_DragEnter and ImageList_DragMove expect for a lock window.
POINT InDragLock(HWND lock, POINT screen)
{
    RECT window{};
    ::GetWindowRect(lock, &window);
    return POINT{screen.x - window.left, screen.y - window.top};
}

// Half-open test, so the right and bottom edges are outside and an empty rectangle contains no
// point; an empty scroll-button rect therefore never registers a hit.
bool Contains(const CRect& rect, CPoint point)
{
    return point.x >= rect.left && point.x < rect.right && point.y >= rect.top && point.y < rect.bottom;
}

} // namespace

// Registered once on the first call and cached in a function-local static; the same name yields
// the same id in every process, so lists in different windows can exchange items.
UINT TkShortcutItemFormat()
{
    static const UINT format = ::RegisterClipboardFormatW(u"Shortcut bar child window item");
    return format;
}

// Tells the fallback drop source which list it serves; GetDropSource hands it out when the parent
// supplies none.
CTkSHBListCtrl::CTkSHBListCtrl() { m_dropSource.SetOwner(this); }

// Destroying here, while the members are still alive, lets the WM_DESTROY handling kill timers,
// release queued drag sources and revoke the drop target.
CTkSHBListCtrl::~CTkSHBListCtrl()
{
    if (m_hWnd && ::IsWindow(m_hWnd))
        DestroyWindow();
}

// With a bar the bar's style is returned as is; otherwise list-view window styles are translated
// into TKSB flags, two extended-style bits giving the underline-hot and tooltip flags. Without a
// window the answer is 0.
DWORD CTkSHBListCtrl::GetListStyle() const
{
    if (m_bar)
        return m_bar->GetShortcutBarStyle();
    if (!m_hWnd)
        return 0;
    const DWORD style = GetStyle();
    const DWORD extended = GetExStyle();
    DWORD flags = 0;
    if (style & LVS_EDITLABELS)
        flags |= TKSB_EDITLABELS;
    if (style & LVS_NOSCROLL)
        flags |= TKSB_NOSCROLLBUTTONS;
    if (style & LVS_SHOWSELALWAYS)
        flags |= TKSB_SHOWSELECTION;
    if (extended & 0x800)
        flags |= TKSB_UNDERLINEHOT;
    if (extended & 0x400)
        flags |= TKSB_TOOLTIPS;
    return flags;
}

// 2 means the small-icon layout (icon with the label beside it), 1 the large-icon layout (label
// centred under the icon). Without a bar only LVS_SMALLICON gives 2.
int CTkSHBListCtrl::GetView() const
{
    // Views 0 and 3 draw as large icons.
    if (m_bar)
        return m_bar->GetGroupView(m_group) == 2 ? 2 : 1;
    return (m_hWnd && (GetStyle() & LVS_TYPEMASK) == LVS_SMALLICON) ? 2 : 1;
}

// Order of sources: the bar's group colour, then the native control's colour, then the system
// window colour when there is no window yet.
COLORREF CTkSHBListCtrl::GetListBackgroundColor() const
{
    if (m_bar)
        return m_bar->GetGroupBkColor(m_group);
    return m_hWnd ? static_cast<COLORREF>(Default(LVM_GETBKCOLOR, 0, 0)) : ::GetSysColor(COLOR_WINDOW);
}

// Same order as the background: bar group, native control, then the system window-text colour.
COLORREF CTkSHBListCtrl::GetListTextColor() const
{
    if (m_bar)
        return m_bar->GetGroupTextColor(m_group);
    return m_hWnd ? static_cast<COLORREF>(Default(LVM_GETTEXTCOLOR, 0, 0))
                  : ::GetSysColor(COLOR_WINDOWTEXT);
}

// Falls back to the stock GUI font when the window has no font set, so layout and drawing always
// select a font.
HFONT CTkSHBListCtrl::ItemFont() const
{
    if (m_bar)
        return m_bar->GetGroupItemFont(m_group);
    auto font = m_hWnd ? reinterpret_cast<HFONT>(::SendMessageW(m_hWnd, WM_GETFONT, 0, 0)) : nullptr;
    return font ? font : static_cast<HFONT>(::GetStockObject(DEFAULT_GUI_FONT));
}

// Picks the small image list in view 2 and the normal one otherwise; layout, validity checks and
// drawing all read this list so they stay consistent.
HIMAGELIST CTkSHBListCtrl::ViewImages() const
{
    return reinterpret_cast<HIMAGELIST>(
        Default(LVM_GETIMAGELIST, GetView() == 2 ? LVSIL_SMALL : LVSIL_NORMAL, 0));
}

// Rejects a missing list, negative indices (items without an image) and indices past the list's
// count.
bool CTkSHBListCtrl::ValidImage(int image) const
{
    HIMAGELIST images = ViewImages();
    return images && image >= 0 && image < ImageList_GetImageCount(images);
}

// Sends synchronously, so the stack TkShortcutNotify stays valid for the parent during the call.
// Without a window or parent the result is 0, which every caller reads as "not vetoed" or "no
// answer".
LRESULT TkSendShortcutNotify(HWND from, UINT code, TkShortcutGroup group, int item, LPARAM param)
{
    HWND parent = from ? ::GetParent(from) : nullptr;
    if (!parent)
        return 0;
    TkShortcutNotify notify{};
    notify.hdr.hwndFrom = from;
    notify.hdr.idFrom = static_cast<UINT_PTR>(::GetDlgCtrlID(from));
    notify.hdr.code = code;
    notify.group = group;
    notify.item = item;
    notify.param = param;
    return ::SendMessageW(parent, WM_NOTIFY, notify.hdr.idFrom, reinterpret_cast<LPARAM>(&notify));
}

// Stamps the notification with this list's group; callers read a nonzero result either as a veto
// or as a returned pointer, depending on the code.
LRESULT CTkSHBListCtrl::Notify(UINT code, int item, LPARAM param) const
{
    return TkSendShortcutNotify(m_hWnd, code, m_group, item, param);
}

// Leaves a 2-pixel margin above and below; rows start at area.top, and the scroll buttons, insert
// mark and edit bounds are all placed against this rectangle.
CRect CTkSHBListCtrl::ItemArea() const
{
    CRect client;
    GetClientRect(&client);
    client.top += 2;
    client.bottom -= 2;
    return client;
}

// Rebuilds every row from scratch with the current font, view and image list, then places the
// scroll buttons. Anything that changes text, images, size or view must call this before hit tests
// or paints.
void CTkSHBListCtrl::RecalcLayout()
{
    if (!m_hWnd)
        return;
    m_rows.clear();
    m_upButton.SetRectEmpty();
    m_downButton.SetRectEmpty();
    const int count = static_cast<int>(Default(LVM_GETITEMCOUNT, 0, 0));
    CRect client;
    GetClientRect(&client);
    // With an empty client area each item still gets a row (all empty), so index checks against
    // m_rows keep matching the item count while Paint and MakeItemImage skip those rows.
    if (client.IsRectEmpty()) {
        m_rows.assign(static_cast<std::size_t>(std::max(count, 0)), Row{client, client, client});
        return;
    }
    const CRect area = ItemArea();
    const int width = area.Width();
    const int view = GetView();
    HIMAGELIST images = ViewImages();
    int iconWidth = 0, iconHeight = 0;
    if (images)
        ImageList_GetIconSize(images, &iconWidth, &iconHeight);
    // The item font is selected so measurements match what DrawItem later draws with the same
    // font.
    CClientDC dc(this);
    HGDIOBJ oldFont = ::SelectObject(dc.m_hDC, ItemFont());
    int y = area.top;
    for (int i = 0; i < count; ++i) {
        LVITEMW item{};
        item.mask = LVIF_IMAGE;
        item.iItem = i;
        Default(LVM_GETITEMW, 0, reinterpret_cast<LPARAM>(&item));
        CString text = CListCtrl::GetItemText(i, 0);
        Row row;
        // The icon cell is 6 pixels larger than the icon: DrawItem draws the icon 3 pixels in, and
        // its frame, deflated by 1, surrounds it.
        if (ValidImage(item.iImage))
            row.image = CRect(0, 0, iconWidth + 6, iconHeight + 6);
        // Small-icon layout. Example: a 16×16 icon gives a 22×22 cell; a label measured 40×13
        // becomes (22,0)-(66,17). Its height 17 is below 22, so difference is -5 and the text
        // moves down 5/2 = 2, giving a row height of max(22, 19) = 22.
        if (view == 2) {
            CRect measured(0, 0, 0, 0);
            ::DrawTextW(dc.m_hDC, text, text.GetLength(), &measured, 0x404);
            int left = row.image.IsRectEmpty() ? 2 : row.image.right;
            row.text = CRect(left, 0, std::min(left + measured.Width() + 4, width),
                measured.Height() + 4);
            // A cell wider than the row would put the capped right edge left of the label's left
            // edge; the label then becomes zero-width instead of inverted.
            if (row.text.right < row.text.left)
                row.text.right = row.text.left;
            int difference = row.text.Height() - row.image.Height();
            if (!row.image.IsRectEmpty() && difference > 0)
                row.image.OffsetRect(0, difference / 2);
            else if (difference < 0)
                row.text.OffsetRect(0, -difference / 2);
            int height = std::max(row.image.bottom, row.text.bottom);
            row.row = CRect(area.left, y, area.right, y + height);
        } else {
            // Large-icon layout: the label is measured wrapped to the row width less 4. Example:
            // width 100 and a 32-pixel icon give a 38-wide cell at x 31. A label measured 50 wide
            // becomes 54 wide at x 23, placed just under the cell at y 38.
            CRect measured(0, 0, std::max(width - 4, 0), 0);
            ::DrawTextW(dc.m_hDC, text, text.GetLength(), &measured, 0x2415);
            // Without an image the cell is empty at the top, so the label starts at y 0 and the
            // row is only as tall as the label.
            row.image.OffsetRect((width - row.image.Width()) / 2, 0);
            int textWidth = std::min(measured.Width() + 4, width);
            row.text = CRect(0, 0, textWidth, measured.Height() + 4);
            row.text.OffsetRect((width - textWidth) / 2, row.image.bottom);
            row.row = CRect(area.left, y, area.right, y + row.text.bottom);
        }
        m_rows.push_back(row);
        // Rows stack downward in content coordinates; the scroll offset is applied only when rows
        // are hit-tested, drawn or reported.
        y = row.row.bottom + RowGap;
    }
    ::SelectObject(dc.m_hDC, oldFont);
    // The button state depends on the rows just built and on the current origin.
    RecalcScrollButtons();
}

// The up button exists whenever the list is scrolled at all; the down button exists while the last
// row reaches past the area's bottom. Both sit at the right edge of ItemArea and are computed even
// under TKSB_NOSCROLLBUTTONS, where HitTest and DrawScrollButtons ignore them.
void CTkSHBListCtrl::RecalcScrollButtons()
{
    const bool upWasShown = !m_upButton.IsRectEmpty();
    const bool downWasShown = !m_downButton.IsRectEmpty();
    m_upButton.SetRectEmpty();
    m_downButton.SetRectEmpty();
    const CRect area = ItemArea();
    const CSize size = ScrollButtonSize();
    if (m_origin.y != 0)
        m_upButton = CRect(area.right - size.cx, area.top, area.right, area.top + size.cy);
    if (!m_rows.empty() && m_rows.back().row.bottom - m_origin.y > area.bottom)
        m_downButton = CRect(area.right - size.cx, area.bottom - size.cy, area.right, area.bottom);
    // A button that went away ends its scrolling.
    if ((upWasShown && m_upButton.IsRectEmpty() && m_upActive) ||
        (downWasShown && m_downButton.IsRectEmpty() && m_downActive)) {
        KillTimer(ScrollTimer);
        m_upActive = m_downActive = m_autoScrolling = false;
        InvalidateRect(nullptr, FALSE);
    }
}

// Clears all scrolling state even without a window; the timer and the repaint only happen when the
// window exists.
void CTkSHBListCtrl::StopScrolling()
{
    if (m_hWnd)
        KillTimer(ScrollTimer);
    m_upActive = m_downActive = m_autoScrolling = false;
    if (m_hWnd)
        InvalidateRect(nullptr, FALSE);
}

// One step of a held button: the row above the top edge, or below the bottom edge, comes in.
void CTkSHBListCtrl::ScrollStep()
{
    // Example for the up case: area.top 2, origin 50 and a row whose top is at 30 give 30 - 50 - 2
    // = -22, so the origin becomes 28 and that row's top lands on the area's top.
    const CRect area = ItemArea();
    if (m_upActive && !m_upButton.IsRectEmpty()) {
        // Walking backwards finds the lowest row still cut off above, so each step brings in
        // exactly one row.
        for (auto row = m_rows.rbegin(); row != m_rows.rend(); ++row)
            if (row->row.top - m_origin.y < area.top) {
                ScrollBy(0, static_cast<int>(row->row.top - m_origin.y - area.top));
                return;
            }
    } else if (m_downActive && !m_downButton.IsRectEmpty()) {
        // Walking forwards finds the first row reaching below the bottom; scrolling by its
        // overshoot aligns its bottom with the area's bottom.
        for (const Row& row : m_rows)
            if (row.row.bottom - m_origin.y > area.bottom) {
                ScrollBy(0, static_cast<int>(row.row.bottom - m_origin.y - area.bottom));
                return;
            }
    }
}

// Only the vertical offset changes. An empty list leaves the origin as it is; deletions reset it
// separately.
void CTkSHBListCtrl::ScrollBy(int dx, int dy)
{
    if (m_rows.empty())
        return;
    const CRect area = ItemArea();
    // The largest useful origin: the one at which the last row's bottom meets the area's bottom,
    // or 0 when everything already fits.
    const int lowest = std::max(0, static_cast<int>(m_rows.back().row.bottom - area.bottom));
    (void)dx; // one item per row: nothing to scroll across
    // The upper limit is the larger of that maximum and the current origin, so scrolling down
    // never passes the end, while an origin already past it (after rows shrank) is not pulled back
    // until the list is scrolled up.
    int y = std::clamp(static_cast<int>(m_origin.y) + dy, 0, std::max(lowest, static_cast<int>(m_origin.y)));
    if (dy > 0)
        y = std::min(y, std::max(lowest, static_cast<int>(m_origin.y)));
    m_origin.y = y;
    RecalcScrollButtons();
    InvalidateRect(nullptr, FALSE);
}

// Checks run in a fixed order: scroll buttons (unless ignored or hidden by style), then points
// outside the item area, then rows. A button therefore shadows the row beneath it. The result is
// the row index or -1, and the code goes to `where` when given.
int CTkSHBListCtrl::HitTest(CPoint point, int* where, BOOL ignoreScrollButtons) const
{
    int code = LVHT_NOWHERE;
    int found = -1;
    const CRect area = ItemArea();
    if (!ignoreScrollButtons && !(GetListStyle() & TKSB_NOSCROLLBUTTONS) && Contains(m_upButton, point)) {
        code = TKHT_UPBUTTON;
    } else if (!ignoreScrollButtons && !(GetListStyle() & TKSB_NOSCROLLBUTTONS) && Contains(m_downButton, point)) {
        code = TKHT_DOWNBUTTON;
    } else if (point.y < area.top) {
        code = LVHT_ABOVE;
    } else if (point.y >= area.bottom) {
        code = LVHT_BELOW;
    } else if (point.x >= area.right) {
        code = LVHT_TORIGHT;
    } else if (point.x < area.left) {
        code = LVHT_TOLEFT;
    } else {
        // Client points are moved into content coordinates by adding the origin, since m_rows is
        // unscrolled.
        CPoint at(point.x + m_origin.x, point.y + m_origin.y);
        for (std::size_t i = 0; i < m_rows.size(); ++i) {
            const Row& row = m_rows[i];
            if (!Contains(row.row, at))
                continue;
            CPoint inRow(at.x - row.row.left, at.y - row.row.top);
            CRect both;
            both.UnionRect(&row.image, &row.text);
            found = static_cast<int>(i);
            // Icon wins over label; TKHT_ITEMAREA covers the part of the bounding box of both that
            // is neither; the rest of the row width is TKHT_ROW. A point in the gap between rows
            // keeps LVHT_NOWHERE and -1.
            code = Contains(row.image, inRow) ? LVHT_ONITEMICON
                   : Contains(row.text, inRow) ? LVHT_ONITEMLABEL
                   : Contains(both, inRow)     ? TKHT_ITEMAREA
                                               : TKHT_ROW;
            break;
        }
    }
    if (where)
        *where = code;
    return found;
}

// Parts: -1 is the whole row, 1 the icon cell, 2 the label, any other value their union. The
// result is in client coordinates after scrolling; a null rect or an out-of-range item gives
// FALSE.
BOOL CTkSHBListCtrl::GetItemRect(int item, RECT* rect, int part) const
{
    if (!rect || item < 0 || item >= static_cast<int>(m_rows.size()))
        return FALSE;
    const Row& row = m_rows[static_cast<std::size_t>(item)];
    CRect result;
    switch (part) {
    case -1: result = CRect(0, 0, row.row.Width(), row.row.Height()); break;
    case 1: result = row.image; break;
    case 2: result = row.text; break;
    default: result.UnionRect(&row.image, &row.text); break;
    }
    result.OffsetRect(row.row.left - m_origin.x, row.row.top - m_origin.y);
    *rect = result;
    return TRUE;
}

// Only LVFI_NEARESTXY is handled here, using m_rows; every other kind of search is left to the
// native control.
int CTkSHBListCtrl::FindItem(const LVFINDINFOW* find, int start) const
{
    if (!find)
        return -1;
    if (!(find->flags & LVFI_NEARESTXY))
        return static_cast<int>(
            Default(LVM_FINDITEMW, static_cast<WPARAM>(start), reinterpret_cast<LPARAM>(find)));
    const int count = static_cast<int>(m_rows.size());
    if (count == 0)
        return -1;
    const CPoint at(find->pt.x + m_origin.x, find->pt.y + m_origin.y);
    // The search begins after `start`. Example: 5 rows and start 3 without LVFI_WRAP test only row
    // 4; with LVFI_WRAP they test 4, 0, 1, 2 and 3.
    int first = start < 0 ? 0 : start + 1;
    if (first >= count && !(find->flags & LVFI_WRAP))
        return -1;
    int best = -1;
    long bestDistance = 0;
    int steps = (find->flags & LVFI_WRAP) ? count : count - std::min(first, count);
    for (int step = 0; step < steps; ++step) {
        int i = (first + step) % count;
        const CRect& row = m_rows[static_cast<std::size_t>(i)].row;
        // Only the vertical band matters, so any x inside a row's height matches; the Contains
        // test adds nothing beyond the band check.
        if (Contains(row, at) || (at.y >= row.top && at.y < row.bottom))
            return i;
        long distance = 0;
        // Only VK_DOWN and VK_UP give distances; with any other direction nothing matches except a
        // row containing the point, and -1 is returned.
        if (find->vkDirection == VK_DOWN)
            distance = row.top - at.y;
        else if (find->vkDirection == VK_UP)
            distance = at.y - row.bottom;
        if (distance > 0 && (best < 0 || distance < bestDistance)) {
            best = i;
            bestDistance = distance;
        }
    }
    return best;
}

// Asks for the row at y 2 (the top of ItemArea) or the nearest one below. A row cut off by the top
// edge still counts as the top index, and -1 means there are no rows at or below that line.
int CTkSHBListCtrl::GetTopIndex() const
{
    LVFINDINFOW find{};
    find.flags = LVFI_NEARESTXY;
    find.pt = {0, 2};
    find.vkDirection = VK_DOWN;
    return FindItem(&find, -1);
}

// Counts only rows lying wholly inside the item area; partly shown rows at either edge are left
// out.
int CTkSHBListCtrl::GetCountPerPage() const
{
    const CRect area = ItemArea();
    int shown = 0;
    for (const Row& row : m_rows)
        if (row.row.top - m_origin.y >= area.top && row.row.bottom - m_origin.y <= area.bottom)
            ++shown;
    return shown;
}

// partialOk accepts any overlap with the area. Otherwise the list scrolls up to align the row's
// top, or down by its bottom overshoot but never so far that its top leaves the area, so a row
// taller than the area shows its top. TRUE is returned for every valid index, even when ScrollBy's
// clamping prevents full visibility.
BOOL CTkSHBListCtrl::EnsureVisible(int item, BOOL partialOk)
{
    if (item < 0 || item >= static_cast<int>(m_rows.size()))
        return FALSE;
    const CRect area = ItemArea();
    const CRect& row = m_rows[static_cast<std::size_t>(item)].row;
    int top = row.top - m_origin.y, bottom = row.bottom - m_origin.y;
    if (partialOk && bottom > area.top && top < area.bottom)
        return TRUE;
    if (top < area.top)
        ScrollBy(0, top - area.top);
    else if (bottom > area.bottom)
        ScrollBy(0, std::min(bottom - area.bottom, top - area.top));
    return TRUE;
}

// GetItemRect fails for -1 and stale indices, so callers can pass a previous hot, pressed or
// selected index without checking it.
void CTkSHBListCtrl::InvalidateItem(int item)
{
    CRect rect;
    if (m_hWnd && GetItemRect(item, &rect, -1)) {
        rect.OffsetRect(m_rows[static_cast<std::size_t>(item)].row.left, 0);
        InvalidateRect(&rect, FALSE);
    }
}

// Returns the previous index. The parent's answer is ignored, so this change cannot be vetoed.
int CTkSHBListCtrl::SetPressedItem(int index)
{
    int previous = m_pressedItem;
    if (index == previous)
        return previous;
    m_pressedItem = index;
    Notify(TKSBN_PRESSEDCHANGED, index, 0);
    InvalidateItem(previous);
    InvalidateItem(index);
    return previous;
}

// A nonzero answer to TKSBN_HOTCHANGED vetoes the change and leaves the old hot item in place. The
// old index is kept in m_previousHotItem.
void CTkSHBListCtrl::SetHotItem(int index)
{
    if (index == m_hotItem)
        return;
    if (Notify(TKSBN_HOTCHANGED, index, 0))
        return;
    m_previousHotItem = m_hotItem;
    m_hotItem = index;
    InvalidateItem(m_previousHotItem);
    InvalidateItem(index);
}

// The notification goes out after the field changes, so the parent sees the new selection if it
// queries the list.
void CTkSHBListCtrl::SetSelectedItem(int index)
{
    if (index == m_selectedItem)
        return;
    int previous = m_selectedItem;
    m_selectedItem = index;
    Notify(TKSBN_SELECTEDCHANGED, index, 0);
    InvalidateItem(previous);
    InvalidateItem(index);
}

// Every index the list keeps follows an insertion (delta 1) or a deletion (delta -1) at `at`;
// the deleted item's indices become -1 and an edit of it ends unconfirmed.
void CTkSHBListCtrl::ItemsMoved(int at, int delta)
{
    // The edit is ended before the indices shift, while m_editedItem still names the deleted row.
    if (delta < 0 && m_editedItem == at) {
        m_editedItem = -1;
        m_editor.FinishEdit(FALSE);
    }
    // Example: an insertion at 2 turns a selection of 2 into 3; a deletion at 2 turns 2 into -1
    // and 4 into 3; indices below `at` and those already -1 stay.
    for (int* index : {&m_pressedItem, &m_hotItem, &m_previousHotItem, &m_selectedItem, &m_furtherItem,
             &m_draggedItem, &m_editedItem, &m_dragCandidate}) {
        if (*index < 0)
            continue;
        if (delta > 0 && *index >= at)
            ++*index;
        else if (delta < 0 && *index == at)
            *index = -1;
        else if (delta < 0 && *index > at)
            --*index;
    }
    // A mark stands between rows: before the deleted one it stays, after it it moves up.
    if (m_insertMark >= 0 && ((delta > 0 && m_insertMark >= at) || (delta < 0 && m_insertMark > at)))
        m_insertMark += delta;
}

// Returns the gap a drop would land in (0 to the row count) or -1 over a row. Example: rows
// spanning y 2–40 and 46–80 give 0 above 2, -1 at 20, 1 at 43, and 2 at 90. A drop onto a row is
// therefore refused.
int CTkSHBListCtrl::MarkAt(CPoint point) const
{
    if (m_rows.empty())
        return 0;
    // The point is moved into content coordinates so gaps can be compared with m_rows.
    const int y = point.y + m_origin.y;
    if (y < m_rows.front().row.top)
        return 0;
    if (y >= m_rows.back().row.bottom)
        return static_cast<int>(m_rows.size());
    for (std::size_t i = 0; i < m_rows.size(); ++i) {
        const CRect& row = m_rows[i].row;
        if (y >= row.top && y < row.bottom)
            return -1;
        if (i + 1 < m_rows.size() && y >= row.bottom && y < m_rows[i + 1].row.top)
            return static_cast<int>(i + 1);
    }
    return -1;
}

// `mark` is a gap index from MarkAt. The block is parsed, its icons are added to the matching
// image lists, and the new item is inserted at that position. Any parse or insert failure returns
// FALSE.
BOOL CTkSHBListCtrl::InsertDropped(const BYTE* block, std::size_t size, int mark, BOOL ownDrag)
{
    const int count = GetItemCount();
    if (mark < 0 || mark > count)
        return FALSE;
    TkShortcutDragItem dropped;
    if (!TkReadShortcutDragData(block, size, dropped))
        return FALSE;
    // Every icon is read before anything is added, so a bad one adds nothing.
    std::vector<std::pair<int, std::unique_ptr<CImageList>>> icons;
    for (const TkShortcutDragImage& image : dropped.images) {
        auto list = TkReadShortcutDragImage(image);
        if (!list)
            return FALSE;
        icons.emplace_back(image.list, std::move(list));
    }
    int imageIndex = -1;
    for (auto& [kind, icon] : icons) {
        // Kind 0 goes to the normal image list, any other kind to the small one, matching the
        // kinds BeginDragItem writes.
        int which = kind == 0 ? LVSIL_NORMAL : LVSIL_SMALL;
        auto target = reinterpret_cast<HIMAGELIST>(Default(LVM_GETIMAGELIST, which, 0));
        // A list without an image list for that kind gets an owned one, sized like the dropped
        // icon and installed on the native control, so the new item's image has somewhere to live.
        if (!target) {
            CImageList& own = kind == 0 ? m_ownNormal : m_ownSmall;
            if (!own.m_hImageList) {
                int cx = 0, cy = 0;
                ImageList_GetIconSize(icon->m_hImageList, &cx, &cy);
                own.Create(cx, cy, ILC_COLOR32 | ILC_MASK, 4, 4);
            }
            target = own.m_hImageList;
            Default(LVM_SETIMAGELIST, which, reinterpret_cast<LPARAM>(target));
        }
        // Image 0 of each dropped list is copied across as an icon; imageIndex ends up as the
        // index returned by the last list added to.
        HICON handle = ImageList_GetIcon(icon->m_hImageList, 0, 0);
        imageIndex = ImageList_AddIcon(target, handle);
        ::DestroyIcon(handle);
    }
    LVITEMW item{};
    // The item's data is copied only when this list's own drag is running, i.e. a drop back into
    // the same list; an item from elsewhere arrives without its data.
    item.mask = LVIF_TEXT | (imageIndex >= 0 ? LVIF_IMAGE : 0u) | (ownDrag ? LVIF_PARAM : 0u);
    item.iItem = mark;
    item.pszText = const_cast<LPWSTR>(static_cast<LPCWSTR>(dropped.text));
    item.iImage = imageIndex;
    item.lParam = static_cast<LPARAM>(dropped.data);
    // InsertItem reaches LVM_INSERTITEMW in WindowProc below, which notifies the parent, shifts
    // the kept indices and relays the rows out.
    if (InsertItem(&item) < 0)
        return FALSE;
    // Extra bytes are handed to the parent only after the row exists, so the parent can attach
    // them to the item at `mark`.
    if (!dropped.extra.empty()) {
        TkShortcutExtraData extra{static_cast<DWORD>(dropped.extra.size()), dropped.extra.data()};
        Notify(TKSBN_DROPDATA, mark, reinterpret_cast<LPARAM>(&extra));
    }
    return TRUE;
}

// A nonzero answer from the parent is taken as its own drop source; otherwise the member is used.
CTkSHBDropSource* CTkSHBListCtrl::GetDropSource()
{
    auto* answer = reinterpret_cast<CTkSHBDropSource*>(Notify(TKSBN_GETDROPSOURCE, -1, 0));
    return answer ? answer : &m_dropSource;
}

// Same arrangement as GetDropSource: the parent's target if it answers, else the member. WM_CREATE
// registers whichever one comes back.
CTkSHBDropTarget* CTkSHBListCtrl::GetDropTarget()
{
    auto* answer = reinterpret_cast<CTkSHBDropTarget*>(Notify(TKSBN_GETDROPTARGET, -1, 0));
    return answer ? answer : &m_dropTarget;
}

// With TKSB_NODROP the drag is refused without any notification. Otherwise the pressed look is
// cleared and OnDragOver decides the first effect.
DROPEFFECT CTkSHBListCtrl::OnDragEnter(TkDropTargetRecord& record)
{
    if (GetListStyle() & TKSB_NODROP)
        return DROPEFFECT_NONE;
    m_oleDragOver = true;
    SetPressedItem(-1);
    Notify(TKSBN_DRAGENTER, -1, reinterpret_cast<LPARAM>(record.dataObject));
    return OnDragOver(record);
}

// Called for every move of an OLE drag over the list; it updates the insert mark, drag scrolling
// and the drag image, and returns the effect offered to the source.
DROPEFFECT CTkSHBListCtrl::OnDragOver(TkDropTargetRecord& record)
{
    Notify(TKSBN_DRAGOVER, -1, reinterpret_cast<LPARAM>(record.dataObject));
    const int oldMark = m_insertMark;
    DROPEFFECT effect = DROPEFFECT_NONE;
    int mark = -1;
    // Only data in the list's registered format is accepted. Ctrl held asks for a copy and
    // anything else a move; over a row the mark is -1 and the effect none.
    if (record.dataObject && record.dataObject->IsDataAvailable(static_cast<CLIPFORMAT>(TkShortcutItemFormat()))) {
        mark = MarkAt(CPoint(record.x, record.y));
        if (mark >= 0)
            effect = (record.keyState & MK_CONTROL) ? DROPEFFECT_COPY : DROPEFFECT_MOVE;
    }
    m_insertMark = mark;
    // Near the top or bottom edge the list scrolls that way, a row at each tick.
    const CRect area = ItemArea();
    // Scrolling only starts toward a side whose scroll button is currently shown; the up band wins
    // if both bands overlap.
    const bool up = record.y < area.top + DragBand && !m_upButton.IsRectEmpty();
    const bool down = !up && record.y >= area.bottom - DragBand && !m_downButton.IsRectEmpty();
    if (up || down) {
        // The timer restarts only when scrolling starts or changes direction, so steady hovering
        // keeps an even tick; WM_TIMER calls ScrollStep on each tick while m_autoScrolling holds.
        if (!m_autoScrolling || m_upActive != up)
            SetTimer(ScrollTimer, (m_bar ? m_bar->DragScrollDelay : DragScrollDelay) / 4, nullptr);
        m_autoScrolling = true;
        m_upActive = up;
        m_downActive = down;
    } else if (m_autoScrolling) {
        StopScrolling();
    }
    // The drag image is drawn over the window: it hides while the marks are repainted, then follows.
    const bool image = ImageList_GetDragImage(nullptr, nullptr) != nullptr;
    // The drag image is hidden and the window updated immediately, so the repaint of the old and
    // new marks doesn't draw over the image's saved background.
    if (oldMark != m_insertMark) {
        InvalidateRect(nullptr, FALSE);
        if (image) {
            ImageList_DragShowNolock(FALSE);
            UpdateWindow();
        }
    }
    if (image) {
        POINT screen{record.x, record.y};
        ::ClientToScreen(m_hWnd, &screen);
        const POINT at = InDragLock(DragLock(m_hWnd), screen);
        ImageList_DragMove(at.x, at.y);
        ImageList_DragShowNolock(TRUE);
    }
    return effect;
}

// When a mark was shown, the list repaints without it, briefly hiding the drag image around
// UpdateWindow; scrolling always stops and the drag-over flag clears.
void CTkSHBListCtrl::OnDragLeave(TkDropTargetRecord& record)
{
    Notify(TKSBN_DRAGLEAVE, -1, reinterpret_cast<LPARAM>(record.dataObject));
    if (m_insertMark != -1 && m_hWnd) {
        InvalidateRect(nullptr, FALSE);
        if (ImageList_GetDragImage(nullptr, nullptr)) {
            ImageList_DragShowNolock(FALSE);
            UpdateWindow();
            ImageList_DragShowNolock(TRUE);
        }
    }
    m_insertMark = -1;
    StopScrolling();
    m_oleDragOver = false;
}

// A nonzero TKSBN_DROP answer means the parent deals with the drop; the list then inserts nothing
// and reports FALSE.
BOOL CTkSHBListCtrl::OnDrop(TkDropTargetRecord& record)
{
    m_oleDragOver = false;
    if (Notify(TKSBN_DROP, -1, reinterpret_cast<LPARAM>(record.dataObject))) {
        m_insertMark = -1;
        return FALSE;
    }
    BOOL dropped = FALSE;
    // The mark is read before it is cleared, so the following repaint already draws without the
    // line.
    const int mark = m_insertMark;
    m_insertMark = -1;
    const DROPEFFECT effect = record.keyState;
    if (effect != DROPEFFECT_NONE && mark >= 0 && record.dataObject) {
        // GetGlobalData returns a copy that the caller owns, so it is freed here after the block
        // has been parsed.
        HGLOBAL global = record.dataObject->GetGlobalData(static_cast<CLIPFORMAT>(TkShortcutItemFormat()));
        if (global) {
            auto* bytes = static_cast<const BYTE*>(::GlobalLock(global));
            // TRUE when this list's own drag is still in DoDragDrop, i.e. the item is dropped back
            // into the list it came from.
            dropped = InsertDropped(bytes, ::GlobalSize(global), mark, m_ownDragRunning ? TRUE : FALSE);
            ::GlobalUnlock(global);
            ::GlobalFree(global);
        }
    }
    InvalidateRect(nullptr, FALSE);
    // For its own drag the list sends TKSBN_ENDOLEDRAG from DoDragDrop instead; otherwise the
    // parent learns here whether a foreign drop was taken.
    if (!m_ownDragRunning)
        Notify(TKSBN_ENDOLEDRAG, -1, static_cast<LPARAM>(dropped ? effect : DROPEFFECT_NONE));
    return dropped;
}

namespace {

// A size of 0 still allocates one byte, so a valid handle comes back even for empty data; the
// handle belongs to whoever caches it.
HGLOBAL GlobalCopy(const void* bytes, std::size_t size)
{
    HGLOBAL block = ::GlobalAlloc(GMEM_MOVEABLE, size ? size : 1);
    if (!block)
        return nullptr;
    void* to = ::GlobalLock(block);
    if (size)
        std::memcpy(to, bytes, size);
    ::GlobalUnlock(block);
    return block;
}

} // namespace

// The serialized item is cached under the registered format; when allocation fails that format is
// simply not offered.
void TkOfferShortcutDragData(COleDataSource& source, const TkShortcutDragItem& item)
{
    std::vector<BYTE> block = TkWriteShortcutDragData(item);
    if (HGLOBAL global = GlobalCopy(block.data(), block.size()))
        source.CacheGlobalData(static_cast<CLIPFORMAT>(TkShortcutItemFormat()), global);
}

// Packs text, data, both icons and any parent-supplied bytes into a new data source, then posts
// WM_TKSB_STARTDRAG so the OLE loop runs after the current mouse message returns.
void CTkSHBListCtrl::BeginDragItem(int item)
{
    if (item < 0 || item >= GetItemCount())
        return;
    // Set before the notification, whose lParam gives the parent the address of this index.
    m_draggedItem = item;
    Notify(TKSBN_BEGINITEMDRAG, item, reinterpret_cast<LPARAM>(&m_draggedItem));
    TkShortcutDragItem drag;
    drag.text = CListCtrl::GetItemText(item, 0);
    drag.data = static_cast<DWORD>(CListCtrl::GetItemData(item));
    LVITEMW info{};
    info.mask = LVIF_IMAGE;
    info.iItem = item;
    Default(LVM_GETITEMW, 0, reinterpret_cast<LPARAM>(&info));
    // The item's icon is packed from both the normal (kind 0) and small (kind 1) lists where they
    // hold that image, so a receiver in either view has a picture.
    for (int kind : {0, 1}) {
        auto images = reinterpret_cast<HIMAGELIST>(Default(LVM_GETIMAGELIST, kind == 0 ? LVSIL_NORMAL : LVSIL_SMALL, 0));
        TkShortcutDragImage image;
        if (images && info.iImage >= 0 && info.iImage < ImageList_GetImageCount(images) &&
            TkWriteShortcutDragImage(images, info.iImage, kind, image))
            drag.images.push_back(std::move(image));
    }
    // The parent may fill length and data with bytes to carry along; they are copied here, so the
    // parent's buffer only has to last until the call returns.
    TkShortcutExtraData extra{0, nullptr};
    Notify(TKSBN_GETDRAGDATA, item, reinterpret_cast<LPARAM>(&extra));
    if (extra.length && extra.data)
        drag.extra.assign(extra.data, extra.data + extra.length);
    // The source lives on the heap; the posted message owns it until DoDragDrop or
    // ReleasePendingDrags releases it.
    auto* source = new COleDataSource;
    TkOfferShortcutDragData(*source, drag);
    LPCWSTR text = drag.text;
    // Plain Unicode text of the label, terminator included, is offered as well, so targets that
    // only take text can accept the drag.
    if (HGLOBAL global = GlobalCopy(text, (static_cast<std::size_t>(drag.text.GetLength()) + 1) * sizeof(WCHAR)))
        source->CacheGlobalData(CF_UNICODETEXT, global);
    PostMessage(WM_TKSB_STARTDRAG, static_cast<WPARAM>(item), reinterpret_cast<LPARAM>(source));
}

// Runs the OLE drag for a source posted by BeginDragItem. It always releases the source, and when
// the window still exists it finishes the mouse press with a synthetic button-up and sends
// TKSBN_ENDOLEDRAG.
DROPEFFECT CTkSHBListCtrl::DoDragDrop(int item, COleDataSource* dataSource)
{
    if (!dataSource)
        return DROPEFFECT_NONE;
    DROPEFFECT effect = DROPEFFECT_NONE;
    // The item must still be m_draggedItem: if it was deleted in the meantime ItemsMoved set that
    // to -1 and no drag starts. The parent can also veto with a nonzero answer.
    if (item == m_draggedItem && !Notify(TKSBN_BEGINOLEDRAG, item, reinterpret_cast<LPARAM>(dataSource))) {
        SetPressedItem(-1);
        m_ownDragRunning = true;
        bool image = false;
        // The drag image is only shown under TKSB_DRAGIMAGE, grabbed at m_dragHotSpot and drawn in
        // the root window's coordinates.
        if ((GetListStyle() & TKSB_DRAGIMAGE) && CreateItemDragImage(item) &&
            ImageList_BeginDrag(m_dragImage.m_hImageList, 0, m_dragHotSpot.x, m_dragHotSpot.y)) {
            POINT cursor{};
            ::GetCursorPos(&cursor);
            const POINT at = InDragLock(DragLock(m_hWnd), cursor);
            image = ImageList_DragEnter(DragLock(m_hWnd), at.x, at.y) != FALSE;
        }
        // Blocks in the OLE drag loop until the drop or cancel; OnDrop on this list may run inside
        // it.
        effect = dataSource->DoDragDrop(DROPEFFECT_COPY | DROPEFFECT_MOVE, nullptr, GetDropSource());
        if (image) {
            ImageList_DragLeave(DragLock(m_hWnd));
            ImageList_EndDrag();
        }
        m_dragImage.DeleteImageList();
        // A drop into this list above the dragged item has already moved its index on.
        if ((effect & DROPEFFECT_MOVE) && m_draggedItem >= 0)
            DeleteItem(m_draggedItem);
    }
    // Reset whether or not the drag ran, so a veto or missing item leaves no drag state behind.
    m_insertMark = -1;
    m_ownDragRunning = false;
    m_draggedItem = -1;
    // Balances the creation in BeginDragItem.
    dataSource->InternalRelease();
    if (m_hWnd) {
        if (effect != DROPEFFECT_NONE)
            InvalidateRect(nullptr, FALSE);
        // The OLE loop consumed the real button release, so one is sent with the current Ctrl and
        // Shift state and cursor position to release capture and settle pressed and selected the
        // usual way.
        DWORD keys = ((::GetKeyState(VK_CONTROL) & 0x8000) ? MK_CONTROL : 0u) |
                     ((::GetKeyState(VK_SHIFT) & 0x8000) ? MK_SHIFT : 0u);
        POINT cursor{};
        ::GetCursorPos(&cursor);
        ::ScreenToClient(m_hWnd, &cursor);
        SendMessage(WM_LBUTTONUP, keys, MAKELPARAM(cursor.x, cursor.y));
        Notify(TKSBN_ENDOLEDRAG, item, static_cast<LPARAM>(effect));
    }
    return effect;
}

// Draws one row into a bitmap of the row's size and returns it as a one-image list whose
// background colour is masked out; the caller owns the list. Without a window, with a bad index or
// with an empty row the result is null.
HIMAGELIST CTkSHBListCtrl::MakeItemImage(int item)
{
    if (!m_hWnd || item < 0 || item >= static_cast<int>(m_rows.size()))
        return nullptr;
    const CRect row = m_rows[static_cast<std::size_t>(item)].row;
    if (row.IsRectEmpty())
        return nullptr;
    HIMAGELIST list = ImageList_Create(row.Width(), row.Height(), ILC_COLOR32 | ILC_MASK, 1, 0);
    if (!list)
        return nullptr;
    HDC screen = ::GetDC(m_hWnd);
    CTkSHBItemBitmap picture(screen, row.Width(), row.Height());
    DRAWITEMSTRUCT draw = picture.DrawStruct(ODT_LISTVIEW, m_hWnd, static_cast<UINT>(item));
    // The background colour shows through, so only the icon and the caption follow the mouse.
    const COLORREF background = GetListBackgroundColor();
    HBRUSH brush = ::CreateSolidBrush(background);
    ::FillRect(picture.Dc(), &draw.rcItem, brush);
    ::DeleteObject(brush);
    const int hot = m_hotItem;
    m_hotItem = -1; // no hot frame in the picture
    // Tells DrawItem not to hand this drawing to the parent through TKSBN_DRAWITEM.
    m_makingDragImage = true;
    DrawItem(&draw);
    m_makingDragImage = false;
    m_hotItem = hot;
    // The bitmap is taken out of its DC before it is added to the image list; the picture still
    // deletes it when it goes out of scope.
    HBITMAP bitmap = picture.Release();
    ::ReleaseDC(m_hWnd, screen);
    // Every pixel in the list's background colour becomes transparent in the image.
    ImageList_AddMasked(list, bitmap, background);
    return list;
}

// Any previous drag image is dropped first; on failure m_dragImage stays empty.
BOOL CTkSHBListCtrl::CreateItemDragImage(int item)
{
    m_dragImage.DeleteImageList();
    HIMAGELIST list = MakeItemImage(item);
    return list && m_dragImage.Attach(list);
}

// Created once, hidden and empty, with id 1, the id EditItem passes to StartEdit.
void CTkSHBListCtrl::CreateEditWindow()
{
    if (m_hWnd && !m_editor.m_hWnd)
        m_editor.Create(WS_CHILD | WS_BORDER, CRect(0, 0, 0, 0), this, 1);
}

// 16×16 pixels when no bar supplies a size.
CSize CTkSHBListCtrl::ScrollButtonSize() const { return m_bar ? m_bar->ScrollButtonSize : CSize(16, 16); }

CTkShortcutBarSkin* CTkSHBListCtrl::BarSkin() const { return m_bar ? m_bar->GetShortcutBarSkin() : nullptr; }

// A drag start still queued when the list goes owns its data source: it is released here.
void CTkSHBListCtrl::ReleasePendingDrags()
{
    MSG message{};
    while (::PeekMessageW(&message, m_hWnd, WM_TKSB_STARTDRAG, WM_TKSB_STARTDRAG, PM_REMOVE))
        if (auto* source = reinterpret_cast<COleDataSource*>(message.lParam))
            source->InternalRelease();
}

// Tool ids are item + 1 so item 0 does not give id 0; WM_NOTIFY subtracts 1 again when the tip
// asks for its text. Points over a scroll button or between rows give -1, meaning no tool.
INT_PTR CTkSHBListCtrl::OnToolHitTest(CPoint point, TOOLINFOW* info) const
{
    if (!(GetListStyle() & TKSB_TOOLTIPS))
        return -1;
    int where = 0;
    const int item = HitTest(point, &where, FALSE);
    if (item < 0)
        return -1;
    if (info) {
        RECT rect{};
        GetItemRect(item, &rect, -1);
        info->hwnd = m_hWnd;
        info->uId = static_cast<UINT_PTR>(item) + 1;
        info->uFlags = 0;
        info->rect = rect;
        info->lpszText = LPSTR_TEXTCALLBACKW;
    }
    return static_cast<INT_PTR>(item) + 1;
}

// Starts an in-place label edit. A running edit is confirmed first; the parent may veto with
// TKSBN_BEGINITEMEDIT; and the label must lie wholly inside the item area, so a partly scrolled
// row is refused until it is made visible.
BOOL CTkSHBListCtrl::EditItem(int item)
{
    if (!(GetListStyle() & TKSB_EDITLABELS) || item < 0 || item >= static_cast<int>(m_rows.size()))
        return FALSE;
    if (m_editor.IsEditing())
        m_editor.FinishEdit(TRUE);
    CString text = CListCtrl::GetItemText(item, 0);
    if (Notify(TKSBN_BEGINITEMEDIT, item, reinterpret_cast<LPARAM>(static_cast<LPCWSTR>(text))))
        return FALSE;
    CRect rect;
    GetItemRect(item, &rect, 2);
    // An empty label has no width to edit in, so the box is sized to one space of the item font
    // plus the 4-pixel layout margin.
    if (text.IsEmpty()) {
        CClientDC dc(this);
        HGDIOBJ old = ::SelectObject(dc.m_hDC, ItemFont());
        CRect measured(0, 0, 0, 0);
        ::DrawTextW(dc.m_hDC, u" ", 1, &measured, DT_CALCRECT | DT_SINGLELINE);
        ::SelectObject(dc.m_hDC, old);
        rect.right = rect.left + measured.Width() + 4;
        rect.bottom = rect.top + measured.Height() + 4;
    }
    const CRect area = ItemArea();
    if (rect.top < area.top || rect.bottom > area.bottom || rect.left < area.left || rect.right > area.right)
        return FALSE;
    TkSHBEditParams params;
    params.mask = TKEP_TEXT | TKEP_RECT | TKEP_BOUNDS | TKEP_STYLE | TKEP_SELECTION | TKEP_FONT;
    params.text = text;
    // Large icons get a centred multi-line box at least 10 wide, widened on both sides. Example:
    // width 4 grows by (10 - 4 + 1) / 2 = 3 each way, giving 10.
    if (GetView() == 1) {
        params.style = WS_BORDER | ES_CENTER | ES_MULTILINE | ES_AUTOVSCROLL;
        if (rect.Width() < 10)
            rect.InflateRect((10 - rect.Width() + 1) / 2, 0);
    } else {
        // Small icons get a single-line scrolling box at least 10 wide, shifted 2 pixels left so
        // its text lines up with the drawn label.
        params.style = WS_BORDER | ES_AUTOHSCROLL;
        rect.right = std::max(rect.right, rect.left + 10);
        rect.OffsetRect(-2, 0);
    }
    rect.IntersectRect(&rect, &area);
    params.rect = rect;
    params.bounds = area;
    // Start 0 and end -1 select the whole text.
    params.selectionStart = 0;
    params.selectionEnd = -1;
    params.font = CFont::FromHandle(ItemFont());
    if (!m_editor.StartEdit(params, this, 1))
        return FALSE;
    // Recorded only after StartEdit succeeds, so a refused edit leaves no edited item behind.
    m_editedItem = item;
    return TRUE;
}

// Clears m_editedItem before anything else; an unconfirmed edit, or one whose item is gone,
// changes nothing. A nonzero TKSBN_ENDITEMEDIT answer keeps the old text, otherwise SetItemText
// stores the new one and triggers a relayout.
void CTkSHBListCtrl::OnEditFinished(BOOL confirmed)
{
    const int item = m_editedItem;
    m_editedItem = -1;
    if (!confirmed || item < 0 || item >= GetItemCount())
        return;
    CString text;
    m_editor.GetWindowText(text);
    if (Notify(TKSBN_ENDITEMEDIT, item, reinterpret_cast<LPARAM>(static_cast<LPCWSTR>(text))))
        return;
    SetItemText(item, 0, text);
}

// Draws one row at the DC's origin, because Paint and MakeItemImage hand it a bitmap the size of
// the row; the row's image and text rectangles are already relative to that origin.
void CTkSHBListCtrl::DrawItem(LPDRAWITEMSTRUCT drawInfo)
{
    if (!drawInfo)
        return;
    const int item = static_cast<int>(drawInfo->itemID);
    if (item < 0 || item >= static_cast<int>(m_rows.size()))
        return;
    // The parent may draw the item itself by answering nonzero, except while a drag image is being
    // made.
    if (!m_makingDragImage && Notify(TKSBN_DRAWITEM, item, reinterpret_cast<LPARAM>(drawInfo)))
        return;
    const Row& row = m_rows[static_cast<std::size_t>(item)];
    HDC dc = drawInfo->hDC;
    CDC cdc;
    cdc.Attach(dc);
    const COLORREF background = GetListBackgroundColor();
    // The bevel colours are derived from the background. Example: RGB(240, 240, 240) gives light
    // RGB(255, 255, 255) and dark RGB(112, 112, 112).
    const COLORREF light = Offset(background, 64);
    const COLORREF dark = Offset(background, -128);
    CRect frame = row.image;
    // The frame sits 1 pixel inside the icon cell; an item without an icon has an empty cell and
    // gets no frame.
    frame.DeflateRect(1, 1);
    const DWORD style = GetListStyle();
    CTkShortcutBarSkin* skin = BarSkin();
    if (!frame.IsRectEmpty()) {
        // The hot item looks pressed only while the left button is down on that same item;
        // otherwise it is raised. The selected item shows sunken only under TKSB_SHOWSELECTION and
        // only when it is not hot.
        if (item == m_hotItem) {
            bool pressed = item == m_pressedItem && (::GetKeyState(VK_LBUTTON) & 0x8000);
            if (skin)
                skin->DrawItemFrame(&cdc, frame, TRUE, pressed ? TRUE : FALSE, const_cast<CTkSHBListCtrl*>(this));
            else
                cdc.Draw3dRect(&frame, pressed ? dark : light, pressed ? light : dark);
        } else if (item == m_selectedItem && (style & TKSB_SHOWSELECTION)) {
            if (skin)
                skin->DrawItemFrame(&cdc, frame, FALSE, TRUE, const_cast<CTkSHBListCtrl*>(this));
            else
                cdc.Draw3dRect(&frame, dark, light);
        }
    }
    LVITEMW info{};
    info.mask = LVIF_IMAGE;
    info.iItem = item;
    Default(LVM_GETITEMW, 0, reinterpret_cast<LPARAM>(&info));
    // The icon is drawn 3 pixels inside its cell, matching the 6-pixel padding added by
    // RecalcLayout.
    if (ValidImage(info.iImage))
        ImageList_Draw(ViewImages(), info.iImage, dc, row.image.left + 3, row.image.top + 3, ILD_TRANSPARENT);
    CString text = CListCtrl::GetItemText(item, 0);
    HFONT font = ItemFont();
    HFONT underline = nullptr;
    // An underlined copy of the item font is made for the hot item on each draw and deleted before
    // returning.
    if (item == m_hotItem && (style & TKSB_UNDERLINEHOT)) {
        LOGFONTW logFont{};
        ::GetObjectW(font, sizeof logFont, &logFont);
        logFont.lfUnderline = TRUE;
        underline = ::CreateFontIndirectW(&logFont);
    }
    HGDIOBJ old = ::SelectObject(dc, underline ? underline : font);
    ::SetBkMode(dc, TRANSPARENT);
    ::SetTextColor(dc, GetListTextColor());
    CRect textRect = row.text;
    // The large-icon label is inset by the 2 pixels of padding RecalcLayout added on each side.
    if (GetView() == 1) {
        textRect.DeflateRect(2, 2);
        ::DrawTextW(dc, text, text.GetLength(), &textRect, 0xA015);
    } else {
        ::DrawTextW(dc, text, text.GetLength(), &textRect, 0x24);
    }
    ::SelectObject(dc, old);
    if (underline)
        ::DeleteObject(underline);
    cdc.Detach();
}

// A button looks pushed only while it is the active one, the left button is down or drag scrolling
// runs, and the cursor is over it.
void CTkSHBListCtrl::DrawScrollButtons(CDC* dc)
{
    if (GetListStyle() & TKSB_NOSCROLLBUTTONS)
        return;
    const bool down = (::GetKeyState(VK_LBUTTON) & 0x8000) || m_autoScrolling;
    POINT cursor{};
    ::GetCursorPos(&cursor);
    ::ScreenToClient(m_hWnd, &cursor);
    if (!m_upButton.IsRectEmpty()) {
        CRect rect = m_upButton;
        UINT state = DFCS_SCROLLUP | ((m_upActive && down && Contains(m_upButton, cursor)) ? DFCS_PUSHED : 0u);
        dc->DrawFrameControl(&rect, DFC_SCROLL, state);
    }
    if (!m_downButton.IsRectEmpty()) {
        CRect rect = m_downButton;
        UINT state = DFCS_SCROLLDOWN | ((m_downActive && down && Contains(m_downButton, cursor)) ? DFCS_PUSHED : 0u);
        dc->DrawFrameControl(&rect, DFC_SCROLL, state);
    }
}

// Draws a line across the item area at the current gap, in white on dark backgrounds and black
// otherwise. Example: background RGB(30, 30, 60) averages 40, which is at most 64, so the line is
// white.
void CTkSHBListCtrl::DrawInsertMark(CDC* dc)
{
    if (m_insertMark < 0 || m_insertMark > static_cast<int>(m_rows.size()))
        return;
    const COLORREF background = GetListBackgroundColor();
    const int average = (static_cast<int>(background & 0xFF) + static_cast<int>((background >> 8) & 0xFF) +
                         static_cast<int>((background >> 16) & 0xFF)) / 3;
    const COLORREF colour = average <= 64 ? RGB(255, 255, 255) : RGB(0, 0, 0);
    const CRect area = ItemArea();
    int y = 0, wedge = 7, direction = 0; // direction 0 both ways, 1 down, -1 up
    // Marks at the start sit on the area's top and those at the end just above the last row's
    // bottom; both get 10-pixel wedges pointing into the list. Marks between rows sit half a row
    // gap above the lower row, with small ticks on both sides.
    if (m_rows.empty() || m_insertMark == 0) {
        y = area.top;
        wedge = 10;
        direction = 1;
    } else if (m_insertMark == static_cast<int>(m_rows.size())) {
        y = static_cast<int>(m_rows.back().row.bottom - m_origin.y) - 1;
        wedge = 10;
        direction = -1;
    } else {
        y = static_cast<int>(m_rows[static_cast<std::size_t>(m_insertMark)].row.top - m_origin.y) - RowGap / 2;
    }
    const int left = area.left + 2, right = area.right - 3;
    HDC hdc = dc->m_hDC;
    HPEN pen = ::CreatePen(PS_SOLID, 1, colour);
    HGDIOBJ old = ::SelectObject(hdc, pen);
    ::MoveToEx(hdc, left, y, nullptr);
    ::LineTo(hdc, right + 1, y);
    // Each side gets a short stroke per offset row. Between rows, offsets 1 to 6 give widths 3, 3,
    // 3, 3, 2, 1; at an end, offsets 1 to 9 give 4, 4, 3, 3, 2, 2, 1, 1, 0, tapering away from the
    // line.
    for (int i = 1; i < wedge; ++i) {
        int half = wedge - i;
        for (int sign : {1, -1}) {
            if (direction != 0 && sign != direction)
                continue;
            int rowY = y + sign * i;
            int width = direction == 0 ? (half > 3 ? 3 : half) : half / 2;
            if (width <= 0)
                continue;
            ::MoveToEx(hdc, left, rowY, nullptr);
            ::LineTo(hdc, left + width, rowY);
            ::MoveToEx(hdc, right - width + 1, rowY, nullptr);
            ::LineTo(hdc, right + 1, rowY);
        }
    }
    ::SelectObject(hdc, old);
    ::DeleteObject(pen);
}

// Fills the background, draws every visible row off-screen, then draws the scroll buttons and the
// insert mark on top.
void CTkSHBListCtrl::Paint(CDC* dc)
{
    CRect client;
    GetClientRect(&client);
    if (m_bar && !(GetListStyle() & TKSB_NOSCROLLBUTTONS)) {
        // The bar's headers that slide over the list while it animates stay the bar's.
        for (int order = 0; order < m_bar->GetGroupCount(); ++order) {
            CRect header = m_bar->GetHeaderRect(m_bar->GetGroupByOrder(order));
            ::MapWindowPoints(m_bar->m_hWnd, m_hWnd, reinterpret_cast<POINT*>(&header), 2);
            dc->ExcludeClipRect(&header);
        }
    }
    if (CTkShortcutBarSkin* skin = BarSkin()) {
        // The DC is saved so the skin's origin change cannot leak into the rows drawn next.
        const int saved = dc->SaveDC();
        // The 2003 look fills where the list lies in the bar, so the list's DC takes the bar's origin.
        if (skin->GetSkinType() == CTkShortcutBarSkin::SkinType2003) {
            POINT at{0, 0};
            ::MapWindowPoints(m_hWnd, m_bar->m_hWnd, &at, 1);
            ::SetViewportOrgEx(dc->m_hDC, -at.x, -at.y, nullptr);
        }
        // A skin only comes from a bar here, so m_bar is set in this branch.
        skin->FillBackground(dc, client, this, m_bar->HasGroupBkColor(m_group), GetListBackgroundColor());
        dc->RestoreDC(saved);
    } else
        dc->FillSolidRect(&client, GetListBackgroundColor());
    // Each row's patch of the freshly filled background is copied into a bitmap first, so
    // DrawItem's transparent text and frames land on the real background before the result is
    // copied back.
    for (std::size_t i = 0; i < m_rows.size(); ++i) {
        CRect row = m_rows[i].row;
        row.OffsetRect(-m_origin.x, -m_origin.y);
        CRect visible;
        if (!visible.IntersectRect(&row, &client) || row.IsRectEmpty())
            continue;
        CTkSHBItemBitmap picture(dc->m_hDC, row.Width(), row.Height());
        ::BitBlt(picture.Dc(), 0, 0, row.Width(), row.Height(), dc->m_hDC, row.left, row.top, SRCCOPY);
        DRAWITEMSTRUCT draw = picture.DrawStruct(ODT_LISTVIEW, m_hWnd, static_cast<UINT>(i));
        DrawItem(&draw);
        ::BitBlt(dc->m_hDC, row.left, row.top, row.Width(), row.Height(), picture.Dc(), 0, 0, SRCCOPY);
    }
    DrawScrollButtons(dc);
    DrawInsertMark(dc);
}

void CTkSHBListCtrl::OnPaint()
{
    // All painting goes through Paint, and WM_ERASEBKGND is skipped because Paint fills the whole
    // client area.
    CPaintDC dc(this);
    Paint(&dc);
}

// Updates hover state from the real cursor position; it is called on mouse moves and from the
// polling timer. It also starts a pending drag and runs hover scrolling.
void CTkSHBListCtrl::TrackHot()
{
    if (!m_hWnd)
        return;
    POINT cursor{};
    ::GetCursorPos(&cursor);
    // The polling timer stays on while the cursor is over the enabled list, and also while the
    // left button is held outside it, so a press that wanders out keeps being tracked.
    const bool inside = ::WindowFromPoint(cursor) == m_hWnd && ::IsWindowEnabled(m_hWnd);
    if (inside) {
        SetTimer(TrackTimer, 200, nullptr);
        m_insideList = true;
    } else if (!(::GetKeyState(VK_LBUTTON) & 0x8000)) {
        KillTimer(TrackTimer);
        m_insideList = false;
    }
    ::ScreenToClient(m_hWnd, &cursor);
    int where = 0;
    int item = inside ? HitTest(CPoint(cursor.x, cursor.y), &where, FALSE) : -1;
    // Only the icon or the label makes an item hot; the rest of its row does not.
    if (where != LVHT_ONITEMICON && where != LVHT_ONITEMLABEL)
        item = -1;
    SetHotItem(item);
    // A drag starts when the pressed item is still under the cursor (scroll buttons ignored) and
    // the mouse has moved more than 8 pixels in x plus y. Example: pressed at (10,10), now at
    // (15,14): 5 + 4 = 9, so the drag begins.
    if (!m_ownDragRunning && m_dragCandidate >= 0 && m_dragCandidate == HitTest(CPoint(cursor.x, cursor.y), &where, TRUE) &&
        (::GetKeyState(VK_LBUTTON) & 0x8000)) {
        int moved = std::abs(cursor.x - m_pressPoint.x) + std::abs(cursor.y - m_pressPoint.y);
        if (moved > 8) {
            // Adding the movement keeps the hot spot at the cursor's current offset within the
            // row, so the drag image stays where it was grabbed.
            m_dragHotSpot.Offset(cursor.x - m_pressPoint.x, cursor.y - m_pressPoint.y);
            int candidate = m_dragCandidate;
            m_dragCandidate = -1;
            BeginDragItem(candidate);
        }
    }
    // A released button or a running drag cancels the candidate, so a later move cannot start a
    // drag by itself.
    if (!(::GetKeyState(VK_LBUTTON) & 0x8000) || m_ownDragRunning)
        m_dragCandidate = -1;
    // Hovering over a scroll button scrolls, a row each drag-scroll delay, until the mouse leaves it.
    if ((GetListStyle() & TKSB_HOVERSCROLL) && !m_ownDragRunning && !m_oleDragOver) {
        int code = 0;
        if (inside)
            HitTest(CPoint(cursor.x, cursor.y), &code, FALSE);
        const bool up = code == TKHT_UPBUTTON, down = code == TKHT_DOWNBUTTON;
        if (up || down) {
            // The first step happens at once; later steps follow the timer.
            if (!m_autoScrolling || m_upActive != up) {
                m_autoScrolling = true;
                m_upActive = up;
                m_downActive = down;
                SetTimer(ScrollTimer, m_bar ? m_bar->DragScrollDelay : DragScrollDelay, nullptr);
                ScrollStep();
            }
        } else if (m_autoScrolling) {
            StopScrolling();
        }
    }
}

LRESULT CTkSHBListCtrl::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_MOUSEMOVE:
        // Hover tracking pauses while a label is being edited.
        if (!m_editor.IsEditing())
            TrackHot();
        break;
    case WM_TKSB_TRACKHOT:
        TrackHot();
        return 0;
    case WM_TIMER:
        if (wParam == TrackTimer) {
            // The poll is posted rather than run in place, and skipped while an OLE drag is over
            // the list.
            if (!m_oleDragOver)
                PostMessage(WM_TKSB_TRACKHOT, 0, 0);
            return 0;
        }
        if (wParam == ScrollTimer) {
            POINT cursor{};
            ::GetCursorPos(&cursor);
            ::ScreenToClient(m_hWnd, &cursor);
            CPoint at(cursor.x, cursor.y);
            // Drag and hover scrolling step on every tick. A held button steps only while the
            // cursor is on it, so moving off pauses scrolling without ending it.
            if (m_autoScrolling || (m_upActive && Contains(m_upButton, at)) || (m_downActive && Contains(m_downButton, at)))
                ScrollStep();
            // Once both buttons are gone there is nothing left to scroll, so the timer stops.
            if (m_upButton.IsRectEmpty() && m_downButton.IsRectEmpty())
                StopScrolling();
            return 0;
        }
        break;
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK: {
        CPoint point(static_cast<short>(LOWORD(lParam)), static_cast<short>(HIWORD(lParam)));
        int where = 0;
        int item = HitTest(point, &where, FALSE);
        // A click on a scroll button steps at once, then repeats on the timer; capture makes sure
        // the button-up arrives even outside the list.
        if (where == TKHT_UPBUTTON || where == TKHT_DOWNBUTTON) {
            m_upActive = where == TKHT_UPBUTTON;
            m_downActive = where == TKHT_DOWNBUTTON;
            ScrollStep();
            SetTimer(ScrollTimer, m_bar ? m_bar->ScrollDelay : ScrollDelay, nullptr);
            ::SetCapture(m_hWnd);
            return 0;
        }
        // A new press ends any leftover drag or hover scrolling flag.
        m_autoScrolling = false;
        if (item >= 0) {
            SetPressedItem(item);
            if (!(GetListStyle() & TKSB_NODRAG)) {
                m_pressPoint = point;
                // The press point and candidate are what TrackHot compares against when deciding
                // to start a drag.
                m_dragCandidate = item;
                CRect row;
                // The hot spot is the press point relative to the row's top-left, which is where
                // the drag image will be held.
                if ((GetListStyle() & TKSB_DRAGIMAGE) && GetItemRect(item, &row, -1))
                    m_dragHotSpot = CPoint(point.x - row.left, point.y - row.top);
            }
        }
        ::SetCapture(m_hWnd);
        // Returning without default handling keeps the native list view from acting on presses.
        return 0;
    }
    // The item is selected only when the button comes up on the same item it went down on; held
    // scroll buttons stop here.
    case WM_LBUTTONUP: {
        if (::GetCapture() == m_hWnd)
            ::ReleaseCapture();
        m_dragCandidate = -1;
        CPoint point(static_cast<short>(LOWORD(lParam)), static_cast<short>(HIWORD(lParam)));
        int where = 0;
        int item = HitTest(point, &where, FALSE);
        if (item >= 0 && item == m_pressedItem)
            SetSelectedItem(item);
        if (m_upActive || m_downActive) {
            KillTimer(ScrollTimer);
            m_upActive = m_downActive = false;
            InvalidateRect(nullptr, FALSE);
        }
        return 0;
    }
    // Swallowed so the native control does not act on them.
    case WM_RBUTTONDOWN:
    case WM_MBUTTONDOWN:
        return 0;
    // Adds rename and delete entries for a right-clicked item when labels are editable, and
    // answers 1 only when entries were added. A separator is added only if the menu already has
    // items.
    case WM_TKSB_CONTEXTMENU: {
        // Rename and delete for an item under the point, when items may be renamed.
        auto* request = reinterpret_cast<TkShortcutMenuRequest*>(lParam);
        if (!request || !request->menu || !(GetListStyle() & TKSB_EDITLABELS))
            return 0;
        POINT point = request->point;
        ::ScreenToClient(m_hWnd, &point);
        int where = 0;
        if (HitTest(CPoint(point.x, point.y), &where, FALSE) < 0)
            return 0;
        if (::GetMenuItemCount(request->menu) > 0)
            ::AppendMenuW(request->menu, MF_SEPARATOR, 0, nullptr);
        CString rename, remove;
        // Built-in text is used when the resource string cannot be loaded.
        if (!tk::LoadResourceText(26846, rename))
            rename = u"Rena&me";
        if (!tk::LoadResourceText(26845, remove))
            remove = u"&Delete";
        ::AppendMenuW(request->menu, MF_STRING, ID_TKSB_RENAMEITEM, rename);
        ::AppendMenuW(request->menu, MF_STRING, ID_TKSB_DELETEITEM, remove);
        return 1;
    }
    // lParam carries the style bits that changed; only the drag and scroll-button bits need a new
    // layout.
    case WM_TKSB_STYLECHANGED:
        if (lParam & (TKSB_NODRAG | TKSB_NOSCROLLBUTTONS)) {
            RecalcLayout();
            if (lParam & TKSB_NOSCROLLBUTTONS)
                InvalidateRect(nullptr, FALSE);
        }
        return 0;
    // Default handling runs first; for common-controls versions up to the checked one, a
    // WM_CONTEXTMENU is then posted with the point converted to screen coordinates.
    case WM_RBUTTONUP: {
        LRESULT result = CListCtrl::WindowProc(message, wParam, lParam);
        if (CTkCoolToolBar::ComCtlVersion() <= MAKELONG(70, 4)) {
            POINT point{static_cast<short>(LOWORD(lParam)), static_cast<short>(HIWORD(lParam))};
            ::ClientToScreen(m_hWnd, &point);
            PostMessage(WM_CONTEXTMENU, reinterpret_cast<WPARAM>(m_hWnd), MAKELPARAM(point.x, point.y));
        }
        return result;
    }
    // Arrives from BeginDragItem's post; the source it carries is released inside DoDragDrop.
    case WM_TKSB_STARTDRAG:
        DoDragDrop(static_cast<int>(wParam), reinterpret_cast<COleDataSource*>(lParam));
        return 0;
    // lParam names the group. The list counts as attached only when its parent is a permanent
    // CTkShortcutBar; otherwise it runs alone with group 0.
    case WM_TKSB_ATTACH:
        m_group = static_cast<TkShortcutGroup>(lParam);
        m_bar = dynamic_cast<CTkShortcutBar*>(CWnd::FromHandlePermanent(::GetParent(m_hWnd)));
        if (!m_bar)
            m_group = 0;
        RecalcLayout();
        InvalidateRect(nullptr, FALSE);
        return 0;
    case WM_TKSB_GROUPCHANGED:
        RecalcLayout();
        InvalidateRect(nullptr, FALSE);
        return 0;
    // An edit of a deleted group's item ends unconfirmed, and any scrolling stops.
    case WM_TKSB_GROUPDELETED:
        if (m_editor.IsEditing()) {
            m_editedItem = -1;
            m_editor.FinishEdit(FALSE);
        }
        StopScrolling();
        return 0;
    // Colour queries are answered from the same sources layout and painting use, so the bar's
    // group colours win.
    case LVM_GETBKCOLOR:
    case LVM_GETTEXTBKCOLOR:
        return static_cast<LRESULT>(GetListBackgroundColor());
    case LVM_GETTEXTCOLOR:
        return static_cast<LRESULT>(GetListTextColor());
    // With a bar, colour changes go to the group's settings and the bar's answer is returned;
    // without one the native control keeps them.
    case LVM_SETBKCOLOR:
    case LVM_SETTEXTCOLOR:
        if (m_bar) {
            const auto colour = static_cast<COLORREF>(lParam);
            return message == LVM_SETBKCOLOR ? m_bar->SetGroupBkColor(m_group, colour)
                                             : m_bar->SetGroupTextColor(m_group, colour);
        }
        break;
    // With a bar the text background colour is ignored, since labels are drawn transparently.
    case LVM_SETTEXTBKCOLOR:
        if (m_bar)
            return 0;
        break;
    case WM_PAINT:
        OnPaint();
        return 0;
    // Nonzero reports the background as erased; Paint fills it anyway, which avoids flicker.
    case WM_ERASEBKGND:
        return 1;
    case WM_SIZE: {
        LRESULT result = CListCtrl::WindowProc(message, wParam, lParam);
        RecalcLayout();
        return result;
    }
    // The drop target (the parent's or the member) is registered only when creation succeeded.
    case WM_CREATE: {
        LRESULT result = CListCtrl::WindowProc(message, wParam, lParam);
        if (result != -1) {
            GetDropTarget()->Register(this);
            if (GetListStyle() & TKSB_TOOLTIPS)
                EnableToolTips(TRUE);
        }
        return result;
    }
    // Timers stop, queued drag sources are released and the drop target is revoked before the
    // default destroy handling runs.
    case WM_DESTROY:
        KillTimer(ScrollTimer);
        KillTimer(TrackTimer);
        ReleasePendingDrags();
        m_dropTarget.Revoke();
        break;
    case WM_NOTIFY: {
        auto* tip = reinterpret_cast<NMTTDISPINFOW*>(lParam);
        if (tip && tip->hdr.code == TTN_NEEDTEXTW && !(tip->uFlags & TTF_IDISHWND)) {
            // Tool ids are item + 1 (see OnToolHitTest); stale ids answer nothing.
            const int item = static_cast<int>(tip->hdr.idFrom) - 1;
            if (item < 0 || item >= GetItemCount())
                return 0;
            // The parent writes at most 80 characters; the tip keeps 79 and a terminator.
            WCHAR text[80] = {};
            Notify(TKSBN_ITEMTIP, item, reinterpret_cast<LPARAM>(text));
            text[79] = 0;
            std::memcpy(tip->szText, text, sizeof text);
            tip->lpszText = tip->szText;
            return 0;
        }
        // The editor's end notification applies or discards the edited text.
        auto* notify = reinterpret_cast<TkSHBEditNotify*>(lParam);
        if (notify && notify->hdr.hwndFrom == m_editor.m_hWnd && notify->hdr.code == TKN_EDIT_FINISHED) {
            OnEditFinished(notify->confirmed);
            return 0;
        }
        break;
    }
    // The drop target forwards each stage as a record; effects go back through record->result, and
    // 1 signals that the list handled the message.
    case WM_TK_DRAGENTER:
    case WM_TK_DRAGOVER:
    case WM_TK_DRAGLEAVE:
    case WM_TK_DROP: {
        auto* record = reinterpret_cast<TkDropTargetRecord*>(lParam);
        if (!record)
            return 0;
        if (message == WM_TK_DRAGENTER)
            record->result = OnDragEnter(*record);
        else if (message == WM_TK_DRAGOVER)
            record->result = OnDragOver(*record);
        else if (message == WM_TK_DRAGLEAVE)
            OnDragLeave(*record);
        else
            record->result = OnDrop(*record);
        return 1;
    }
    // After the native insert succeeds the parent hears the actual index, the kept indices shift,
    // and rows are rebuilt; the repaint is skipped while an OLE drag is over the list.
    case LVM_INSERTITEMW: {
        auto result = static_cast<int>(CListCtrl::WindowProc(message, wParam, lParam));
        if (result >= 0) {
            Notify(TKSBN_INSERTITEM, result, lParam);
            ItemsMoved(result, 1);
            RecalcLayout();
            if (!m_oleDragOver)
                InvalidateRect(nullptr, FALSE);
        }
        return result;
    }
    case LVM_DELETEITEM: {
        // Invalid indices are refused before the parent is told, so TKSBN_DELETEITEM is only sent
        // for a real item, still in the list.
        const int item = static_cast<int>(wParam);
        if (item < 0 || item >= GetItemCount())
            return FALSE;
        Notify(TKSBN_DELETEITEM, item, 0);
        LRESULT result = CListCtrl::WindowProc(message, wParam, lParam);
        if (result) {
            ItemsMoved(item, -1);
            RecalcLayout();
            // When no row remains at or below the top, the scroll offset is reset to 0 and the
            // buttons recomputed.
            if (GetTopIndex() < 0 || m_rows.empty()) {
                m_origin = CPoint(0, 0);
                RecalcScrollButtons();
            }
            if (!m_oleDragOver)
                InvalidateRect(nullptr, FALSE);
        }
        return result;
    }
    // After clearing or sorting, stored indices no longer point to the same items, so every one is
    // reset and any edit ends unconfirmed; clearing also scrolls back to the top.
    case LVM_DELETEALLITEMS:
    case LVM_SORTITEMS: {
        if (message == LVM_DELETEALLITEMS)
            Notify(TKSBN_DELETEALLITEMS, -1, 0);
        LRESULT result = CListCtrl::WindowProc(message, wParam, lParam);
        if (m_editedItem >= 0) {
            m_editedItem = -1;
            m_editor.FinishEdit(FALSE);
        }
        for (int* index : {&m_pressedItem, &m_hotItem, &m_previousHotItem, &m_selectedItem, &m_furtherItem,
                 &m_draggedItem, &m_dragCandidate, &m_insertMark})
            *index = -1;
        if (message == LVM_DELETEALLITEMS)
            m_origin = CPoint(0, 0);
        RecalcLayout();
        InvalidateRect(nullptr, FALSE);
        return result;
    }
    // Row sizes depend on text and image, so any successful change rebuilds the layout.
    case LVM_SETITEMW:
    case LVM_SETITEMTEXTW: {
        LRESULT result = CListCtrl::WindowProc(message, wParam, lParam);
        if (result) {
            RecalcLayout();
            InvalidateRect(nullptr, FALSE);
        }
        return result;
    }
    // The view's image list sets the icon cell size, so layout is redone.
    case LVM_SETIMAGELIST: {
        LRESULT result = CListCtrl::WindowProc(message, wParam, lParam);
        RecalcLayout();
        InvalidateRect(nullptr, FALSE);
        return result;
    }
    // The point at lParam receives the row's top-left in client coordinates.
    case LVM_CREATEDRAGIMAGE: {
        // The caller owns the list it gets, as with the list view's own.
        HIMAGELIST list = MakeItemImage(static_cast<int>(wParam));
        if (list && lParam) {
            CRect row;
            GetItemRect(static_cast<int>(wParam), &row, -1);
            *reinterpret_cast<POINT*>(lParam) = {row.left, row.top};
        }
        return reinterpret_cast<LRESULT>(list);
    }
    // Returns the editor window when the edit started, 0 otherwise.
    case LVM_EDITLABELW:
        return EditItem(static_cast<int>(wParam)) ? reinterpret_cast<LRESULT>(m_editor.m_hWnd) : 0;
    case LVM_GETEDITCONTROL:
        return reinterpret_cast<LRESULT>(m_editor.m_hWnd);
    // Reports the scroll offset; x is always 0 because ScrollBy never changes it.
    case LVM_GETORIGIN:
        if (lParam)
            *reinterpret_cast<POINT*>(lParam) = m_origin;
        return TRUE;
    case LVM_GETHOTITEM:
        return m_hotItem;
    // Returns the previous hot item; an out-of-range index clears it. The change can still be
    // vetoed by the parent in SetHotItem.
    case LVM_SETHOTITEM: {
        int previous = m_hotItem;
        int item = static_cast<int>(wParam);
        SetHotItem(item >= 0 && item < GetItemCount() ? item : -1);
        return previous;
    }
    case LVM_GETTOPINDEX:
        return GetTopIndex();
    case LVM_GETCOUNTPERPAGE:
        return GetCountPerPage();
    // The union of all rows in client coordinates after scrolling; empty rows add nothing, so with
    // no items the result stays empty.
    case LVM_GETVIEWRECT: {
        if (!lParam)
            return FALSE;
        CRect view(0, 0, 0, 0);
        for (const Row& row : m_rows)
            view.UnionRect(&view, &row.row);
        view.OffsetRect(-m_origin.x, -m_origin.y);
        *reinterpret_cast<RECT*>(lParam) = view;
        return TRUE;
    }
    // rect->left carries the LVIR code in: icon and label map to their parts, select-bounds to
    // their union, and any other code to the whole row.
    case LVM_GETITEMRECT: {
        auto* rect = reinterpret_cast<RECT*>(lParam);
        if (!rect)
            return FALSE;
        int code = rect->left;
        int part = code == LVIR_ICON ? 1 : code == LVIR_LABEL ? 2 : code == LVIR_SELECTBOUNDS ? 0 : -1;
        return GetItemRect(static_cast<int>(wParam), rect, part);
    }
    // The row's top-left in client coordinates after scrolling.
    case LVM_GETITEMPOSITION: {
        RECT rect{};
        if (!lParam || !GetItemRect(static_cast<int>(wParam), &rect, -1))
            return FALSE;
        *reinterpret_cast<POINT*>(lParam) = {rect.left, rect.top};
        return TRUE;
    }
    // The code from HitTest goes back in flags, which can include the list's own scroll-button and
    // row codes.
    case LVM_HITTEST: {
        auto* info = reinterpret_cast<LVHITTESTINFO*>(lParam);
        if (!info)
            return -1;
        int where = 0;
        info->iItem = HitTest(CPoint(info->pt.x, info->pt.y), &where, FALSE);
        info->flags = static_cast<UINT>(where);
        return info->iItem;
    }
    case LVM_ENSUREVISIBLE:
        return EnsureVisible(static_cast<int>(wParam), static_cast<BOOL>(lParam));
    // Always reports success; the horizontal amount is ignored and the vertical one is clamped by
    // ScrollBy.
    case LVM_SCROLL:
        ScrollBy(static_cast<int>(wParam), static_cast<int>(lParam));
        return TRUE;
    // Every item is drawn by Paint, so the whole client area is repainted rather than single
    // items.
    case LVM_REDRAWITEMS:
    case LVM_UPDATE:
        InvalidateRect(nullptr, FALSE);
        return TRUE;
    // wParam is the index after which the search starts, -1 for the beginning.
    case LVM_FINDITEMW:
        return FindItem(reinterpret_cast<const LVFINDINFOW*>(lParam), static_cast<int>(wParam));
    default:
        break;
    }
    // Everything not handled above goes to the native list view's handling.
    return CListCtrl::WindowProc(message, wParam, lParam);
}
