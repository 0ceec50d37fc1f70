/*
 * Gives a frame's docking sides a dock bar that shares each row's length among resizable size
 * bars, packs them end to end with gaps and splitters between neighbours, and can stack several as
 * tabs on a strip at its bottom. Row work walks m_arrBars, where a null entry ends a row and index
 * 0 holds the leading null; GetRowInfo measures a row, ResizeRow deals out its length in
 * proportion, and PackRows lays rows out again whenever the class library computes the dock's
 * fixed layout. DockControlBar settles tabs first, then picks a place from the drop rectangle and
 * the row helpers before handing the bar to the class library. FindDockBarAt chooses a frame side
 * for a drag point, and the free functions install these dock bars on a frame and reload saved bar
 * state around tabs, maximized bars and clashes between size bars and cool toolbars.
 */
#include "toolkit/SizeDockBar.h"

#include "platform/base/SystemMetrics.h"
#include "platform/gdi/DeviceContext.h"
#include "platform/gdi/GdiObjects.h"
#include "platform/user/Menus.h"
#include "platform/user/Threads.h"
#include "platform/user/User.h"
#include "platform/user/WindowDC.h"
#include <algorithm>
#include <cstdint>
#include <vector>

#include "platform/framework/FrameWnd.h"
#include "platform/framework/WinApp.h"
#include "platform/framework/DC.h"
#include "toolkit/CoolToolBar.h"
#include "toolkit/DockbarSkin.h"
#include "toolkit/ElementSkin.h"
#include "toolkit/MenuBar.h"
#include "toolkit/SizeBarTabStrip.h"
#include "toolkit/SizableMiniDockFrameWnd.h"
#include "toolkit/SizeControlBar.h"
#include "toolkit/SizeToolBar.h"

IMPLEMENT_DYNAMIC(CTkSizeDockBar, CDockBar)

namespace {

CTkSizeControlBar* AsSizeBar(CControlBar* bar) { return dynamic_cast<CTkSizeControlBar*>(bar); }

// A size bar that takes part in the gaps and signatures of its row.
bool IsWeightedSizeBar(CControlBar* bar)
{
    // Size tool bars are size bars too but are left out here, so they get no gap, no splitter and
    // no index weight in the row signature.
    return AsSizeBar(bar) && !dynamic_cast<CTkSizeToolBar*>(bar);
}

// Answers the live bar at an index, or null for a row separator, an entry flagged as a placeholder
// or a bar whose window is gone; the walks below go through it so those entries are skipped alike.
CControlBar* EntryBar(const CPtrArray& bars, INT_PTR index)
{
    void* entry = bars[index];
    if (!entry || platform::IsBarPlaceholder(entry))
        return nullptr;
    auto* bar = static_cast<CControlBar*>(entry);
    return bar->m_hWnd ? bar : nullptr;
}

bool IsShown(CControlBar* bar) { return bar && bar->m_hWnd && bar->IsVisible(); }

// Maps the bar's screen rectangle into the host's client coordinates, the space in which the
// insertion and packing code compares edges.
CRect WindowRectIn(const CWnd* host, CControlBar* bar)
{
    CRect rect;
    ::GetWindowRect(bar->m_hWnd, &rect);
    host->ScreenToClient(&rect);
    return rect;
}

// Whether a dock bar of any kind holds a bar of the kind, other than `except`.
template <class Kind>
bool HoldsBarOfKind(const CDockBar* dock, const CControlBar* except)
{
    for (INT_PTR i = 0; i < dock->m_arrBars.GetSize(); ++i)
        if (CControlBar* bar = EntryBar(dock->m_arrBars, i); bar && bar != except && dynamic_cast<Kind*>(bar))
            return true;
    return false;
}

} // namespace

// The tab strip object lives as long as the dock bar, but its window is made only in WM_CREATE, so
// the code below checks its m_hWnd before using it.
CTkSizeDockBar::CTkSizeDockBar(BOOL floating) : CDockBar(floating), m_pTabStrip(std::make_unique<CTkSizeBarTabStrip>(this)) {}

CTkSizeDockBar::~CTkSizeDockBar() = default;

BOOL CTkSizeDockBar::IsHorz() const { return (m_dwStyle & CBRS_ORIENT_HORZ) != 0; }

CControlBar* CTkSizeDockBar::GetDockedBar(int index) const
{
    // Out of range answers null: callers walk with indices taken before a change of the array.
    if (index < 0 || index >= m_arrBars.GetSize())
        return nullptr;
    return EntryBar(m_arrBars, index);
}

// Measures the row that begins at startIndex; the walk stops at the first null entry, so callers
// pass either a row start in m_arrBars or an array built with a null at its end. Length runs along
// the dock (width on a horizontal one), cross runs across it, and only shown bars count.
TkSizeRowInfo CTkSizeDockBar::GetRowInfo(int startIndex, const CPtrArray& bars) const
{
    TkSizeRowInfo info;
    bool horz = IsHorz();
    bool previousWeighted = false;
    for (INT_PTR i = std::max(startIndex, 0); i < bars.GetSize() && bars[i]; ++i) {
        CControlBar* bar = EntryBar(bars, i);
        if (!IsShown(bar))
            continue;
        CRect rect;
        ::GetWindowRect(bar->m_hWnd, &rect);
        int length = horz ? rect.Width() : rect.Height();
        int cross = horz ? rect.Height() : rect.Width();
        ++info.BarCount;
        info.MaxCross = std::max(info.MaxCross, cross);
        if (AsSizeBar(bar)) {
            ++info.SizeBarCount;
            info.SizeBarsLength += length;
        } else {
            info.FixedLength += length;
            info.FixedMaxCross = std::max(info.FixedMaxCross, cross);
        }
        // Each pair of neighbouring shown weighted size bars adds one gap to the fixed part, since
        // ResizeRow shares out only what is left after the fixed part; a hidden bar between them
        // does not break the pair.
        bool weighted = IsWeightedSizeBar(bar);
        if (weighted && previousWeighted)
            info.FixedLength += TK_SIZEBAR_GAP;
        previousWeighted = weighted;
        // The largest minimum tracking sizes of the row, gathered from each bar's own answer to
        // WM_GETMINMAXINFO.
        MINMAXINFO minMax{};
        ::SendMessageW(bar->m_hWnd, WM_GETMINMAXINFO, 0, reinterpret_cast<LPARAM>(&minMax));
        info.MaxMinTrackHeight = std::max(info.MaxMinTrackHeight, static_cast<int>(minMax.ptMinTrackSize.y));
        info.MaxMinTrackWidth = std::max(info.MaxMinTrackWidth, static_cast<int>(minMax.ptMinTrackSize.x));
    }
    info.TotalLength = info.FixedLength + info.SizeBarsLength;
    return info;
}

// Shares a new row length among the row's shown size bars in proportion to their present lengths,
// while fixed bars keep theirs. Returns 0 when the row has no size bar, else 1.
int CTkSizeDockBar::ResizeRow(int startIndex, int newLength, const CPtrArray& bars)
{
    TkSizeRowInfo info = GetRowInfo(startIndex, bars);
    if (info.SizeBarCount == 0)
        return 0;
    bool horz = IsHorz();
    int border = 2 * ::GetSystemMetrics(horz ? SM_CXBORDER : SM_CYBORDER);
    // Each bar's doubled border is given back to the pool. Example on a horizontal dock with a
    // 1-pixel border: newLength 500, size bar 150, fixed bar 100, size bar 250 (not neighbours, so
    // no gap) gives available 500 + 2*3 - 100 = 406, then shares 406*150/400 = 152 and 406*250/400
    // = 253, truncation losing one pixel.
    int available = newLength + border * info.BarCount - info.FixedLength;
    int remainder = available;
    for (INT_PTR i = std::max(startIndex, 0); i < bars.GetSize() && bars[i]; ++i) {
        CTkSizeControlBar* bar = AsSizeBar(EntryBar(bars, i));
        if (!IsShown(bar))
            continue;
        CRect rect;
        ::GetWindowRect(bar->m_hWnd, &rect);
        // When the size bars' lengths sum to zero, the first shown size bar takes all of available
        // and the later ones get what remains, which is zero.
        int current = horz ? rect.Width() : rect.Height();
        // 64-bit product: long rows times long bars overflow 32 bits; no share goes below 0.
        int length = info.SizeBarsLength
                         ? static_cast<int>(static_cast<std::int64_t>(available) * current / info.SizeBarsLength)
                         : remainder;
        length = std::max(length, 0);
        remainder -= length;
        // Every size bar of the row takes the row's largest cross size, so the bars of one row
        // line up.
        if (horz)
            bar->HorzDockSize = CSize(length, info.MaxCross);
        else
            bar->VertDockSize = CSize(info.MaxCross, length);
        // During a layout query only the stored dock sizes change; the windows are resized only on
        // a real layout.
        if (!m_bLayoutQuery) {
            CSize size = horz ? bar->HorzDockSize : bar->VertDockSize;
            ::SetWindowPos(bar->m_hWnd, nullptr, 0, 0, size.cx, size.cy, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
        }
    }
    return 1;
}

// Index of the first entry of the row holding index, found by walking back to just after the
// nearest null; an index past the end is clamped to the last entry first.
int CTkSizeDockBar::RowStart(int index) const
{
    int i = std::min(index, static_cast<int>(m_arrBars.GetSize()) - 1);
    while (i > 0 && m_arrBars[i - 1])
        --i;
    return std::max(i, 0);
}

// Index of the null that ends the row holding index, or the array size when the last row has no
// closing null.
int CTkSizeDockBar::RowEnd(int index) const
{
    int i = std::max(index, 0);
    while (i < m_arrBars.GetSize() && m_arrBars[i])
        ++i;
    return i;
}

// Shrinks the other bars of bar's row so the row keeps its length with bar in it: the others are
// copied with a closing null, measured, and resized to their total less bar's length. A bar not in
// this dock bar changes nothing.
void CTkSizeDockBar::MakeRoomFor(CControlBar* bar)
{
    int position = FindBar(bar);
    if (position < 0)
        return;
    CPtrArray others;
    bool othersHaveSizeBars = false;
    for (int i = RowStart(position); i < RowEnd(position); ++i) {
        if (i == position)
            continue;
        // Entries are copied as they are, placeholders included; GetRowInfo and ResizeRow skip any
        // that are not live bars.
        others.Add(m_arrBars[i]);
        if (AsSizeBar(EntryBar(m_arrBars, i)))
            othersHaveSizeBars = true;
    }
    others.Add(nullptr);
    TkSizeRowInfo info = GetRowInfo(0, others);
    CRect rect;
    ::GetWindowRect(bar->m_hWnd, &rect);
    int length = IsHorz() ? rect.Width() : rect.Height();
    if (AsSizeBar(bar) && othersHaveSizeBars)
        length += TK_SIZEBAR_GAP;
    // Clamped at zero, so a bar longer than the rest of its row leaves the others a zero length
    // rather than a negative one.
    ResizeRow(0, std::max(info.TotalLength - length, 0), others);
}

// Folds the rows into one number that depends on where rows break, which bars are shown and where
// weighted size bars stand: each null doubles the running value, each shown bar adds 1 and a
// weighted size bar adds its index too, with the shown-bar count in the low 8 bits. Example:
// [null, size A, size B, null] gives 0, then 2, then 2+1+2 = 5, then 10, so (10 << 8) | 2 = 2562.
UINT CTkSizeDockBar::GetRowSignature() const
{
    UINT upper = 0;
    UINT visible = 0;
    for (INT_PTR i = 0; i < m_arrBars.GetSize(); ++i) {
        if (!m_arrBars[i]) {
            // Unsigned arithmetic, so a long array wraps around rather than overflowing.
            upper *= 2;
            continue;
        }
        CControlBar* bar = EntryBar(m_arrBars, i);
        if (!IsShown(bar))
            continue;
        ++visible;
        upper += 1;
        if (IsWeightedSizeBar(bar))
            upper += static_cast<UINT>(i);
    }
    return (upper << 8) | (visible & 0xFF);
}

// Index 0 holds the leading null that opens the first row, so the first bar sits at index 1.
CControlBar* CTkSizeDockBar::GetFirstBar() const
{
    return m_arrBars.GetSize() >= 2 ? GetDockedBar(1) : nullptr;
}

// Finds the row, across the dock, that holds the centre of a screen rectangle and returns the
// index of the null ending it, or the array size when the centre lies past every row. Each row's
// depth comes from the largest cross size among its live bars; at each closing null the offset
// grows by that depth less the border. Example with rows 28 and 30 deep and border 2: offsets 26
// and 54, so a centre at 40 picks the second row's null.
int CTkSizeDockBar::GetRowEndForRect(CControlBar*, const CRect& rect) const
{
    CRect local = rect;
    ScreenToClient(&local);
    CPoint centre = local.CenterPoint();
    bool horz = IsHorz();
    int across = horz ? centre.y : centre.x;
    int offset = 0;
    int extent = 0;
    int border = 2 * ::GetSystemMetrics(SM_CYBORDER);
    for (INT_PTR i = 0; i < m_arrBars.GetSize(); ++i) {
        if (CControlBar* bar = EntryBar(m_arrBars, i)) {
            CRect r;
            ::GetWindowRect(bar->m_hWnd, &r);
            extent = std::max(extent, horz ? r.Height() : r.Width() - 1);
            continue;
        }
        // Non-null entries that are not live bars add nothing to the depth.
        if (m_arrBars[i])
            continue;
        if (i == 0)
            continue; // the leading null opens the first row
        offset += extent - border;
        extent = 0;
        if (across < offset)
            return static_cast<int>(i);
    }
    return static_cast<int>(m_arrBars.GetSize());
}

// Counts the live bars other than bar in the row holding the rectangle's centre; 0 when that
// centre is past the last row, where the drop would open a new row.
int CTkSizeDockBar::CountOtherBarsInRow(CControlBar* bar, const CRect& rect) const
{
    int end = GetRowEndForRect(bar, rect);
    if (end <= 0 || end >= m_arrBars.GetSize())
        return 0;
    int count = 0;
    for (int i = RowStart(end); i < end; ++i)
        if (CControlBar* other = EntryBar(m_arrBars, i); other && other != bar)
            ++count;
    return count;
}

// Gives bar its row's length by shrinking each other shown size bar of the row to
// TK_SIZEBAR_MINIMISED, or puts the row back to the sizes saved when it was maximized. Sizes are
// saved only while no bar of the row is maximized yet, so passing the maximized state from one bar
// to another keeps the first saved sizes. Example: bar 200 with others 150 and 100 ends at 200 +
// (150 - m) + (100 - m), m being TK_SIZEBAR_MINIMISED.
void CTkSizeDockBar::MaximizeBar(CTkSizeControlBar* bar, BOOL maximize)
{
    int position = bar ? FindBar(bar) : -1;
    if (position < 0)
        return;
    bool horz = IsHorz();
    // Both lambdas return references, so assignments through them write the bar's stored dock size
    // for this dock's orientation.
    auto along = [horz](CTkSizeControlBar* b) -> LONG& { return horz ? b->HorzDockSize.cx : b->VertDockSize.cy; };
    auto dockSize = [horz](CTkSizeControlBar* b) -> CSize& { return horz ? b->HorzDockSize : b->VertDockSize; };
    int start = RowStart(position);
    int end = RowEnd(position);
    bool rowHadMaximized = false;
    for (int i = start; i < end; ++i)
        if (CTkSizeControlBar* other = AsSizeBar(EntryBar(m_arrBars, i)); other && other->Maximized)
            rowHadMaximized = true;
    int freed = 0;
    for (int i = start; i < end; ++i) {
        CTkSizeControlBar* other = AsSizeBar(EntryBar(m_arrBars, i));
        if (!other || other == bar || !IsShown(other))
            continue;
        if (maximize) {
            if (!rowHadMaximized)
                other->SavedRowSize = dockSize(other);
            freed += along(other) - TK_SIZEBAR_MINIMISED;
            along(other) = TK_SIZEBAR_MINIMISED;
        } else {
            dockSize(other) = other->SavedRowSize;
        }
        // Other shown bars of the row lose the Maximized flag and repaint their frames, whether
        // maximizing or restoring.
        if (other->Maximized) {
            other->Maximized = FALSE;
            other->DoNcPaint();
        }
    }
    if (maximize) {
        if (!rowHadMaximized)
            bar->SavedRowSize = dockSize(bar);
        along(bar) += freed;
    } else {
        dockSize(bar) = bar->SavedRowSize;
    }
    // Layout runs before bar's own flag changes, and its frame is repainted only when the flag
    // really changes.
    if (CFrameWnd* frame = GetDockingFrame())
        frame->RecalcLayout();
    if (bar->Maximized != maximize) {
        bar->Maximized = maximize;
        bar->DoNcPaint();
    }
}

// Left edge for a bar inserted at x into the row whose bars share top edge top: the right edge of
// the last other bar before x, plus a gap between two size bars, less 2 so neighbours overlap by
// two pixels; with no such bar it is 2 left of the client edge. Example: plain bars ending at 100
// and 250 with x = 300 give 248.
int CTkSizeDockBar::GetInsertLeft(CControlBar* bar, int top, int x) const
{
    CRect own;
    GetClientRect(&own);
    int position = own.left - 2;
    for (INT_PTR i = 0; i < m_arrBars.GetSize(); ++i) {
        CControlBar* other = EntryBar(m_arrBars, i);
        if (!other || other == bar || !IsShown(other))
            continue;
        CRect r = WindowRectIn(this, other);
        if (r.top != top)
            continue;
        // The walk stops at the first bar whose left lies past x, which relies on a row's bars
        // being listed left to right in the array, as PackRows lays them out.
        if (r.left > x)
            break;
        int edge = r.right + ((AsSizeBar(other) && AsSizeBar(bar)) ? TK_SIZEBAR_GAP : 0);
        if (edge > position)
            position = edge - 2;
    }
    return position;
}

// The same rule down a vertical dock: the column's bars share a left edge, and with none before y
// the answer is the client top.
int CTkSizeDockBar::GetInsertTop(CControlBar* bar, int left, int y) const
{
    CRect own;
    GetClientRect(&own);
    int position = own.top;
    for (INT_PTR i = 0; i < m_arrBars.GetSize(); ++i) {
        CControlBar* other = EntryBar(m_arrBars, i);
        if (!other || other == bar || !IsShown(other))
            continue;
        CRect r = WindowRectIn(this, other);
        if (r.left != left)
            continue;
        if (r.top > y)
            break;
        int edge = r.bottom + ((AsSizeBar(other) && AsSizeBar(bar)) ? TK_SIZEBAR_GAP : 0);
        if (edge > position)
            position = edge - 2;
    }
    return position;
}

// Point the class library uses to pick a row and a place for a drop rectangle given in client
// coordinates. When the point lies across another shown bar and either bar is a menu bar, it moves
// 2 pixels past that bar's far cross edge, so the drop joins or opens the next row instead of the
// menu bar's.
CPoint CTkSizeDockBar::AdjustForMenuBar(CControlBar* bar, const CRect& rect) const
{
    bool horz = IsHorz();
    // Five pixels back along the row. Taken across a column instead, a bar dropped at its
    // column's own left edge would open a new column beside it.
    CPoint point = horz ? CPoint(rect.left - 5, rect.top) : CPoint(rect.left, rect.top - 5);
    bool barIsMenu = dynamic_cast<CTkMenuBar*>(bar) != nullptr;
    for (INT_PTR i = 0; i < m_arrBars.GetSize(); ++i) {
        CControlBar* other = EntryBar(m_arrBars, i);
        if (!other || other == bar || !IsShown(other))
            continue;
        CRect r = WindowRectIn(this, other);
        bool within = horz ? (point.y >= r.top && point.y < r.bottom) : (point.x >= r.left && point.x < r.right);
        if (!within)
            continue;
        if (barIsMenu || dynamic_cast<CTkMenuBar*>(other)) {
            if (horz)
                point.y = r.bottom + 2;
            else
                point.x = r.right + 2;
            break;
        }
    }
    return point;
}

// Counts live size bars other than except; size tool bars count here, unlike in the row gaps.
int CTkSizeDockBar::CountSizeBars(CControlBar* except) const
{
    int count = 0;
    for (INT_PTR i = 0; i < m_arrBars.GetSize(); ++i)
        if (CControlBar* bar = EntryBar(m_arrBars, i); bar != except && AsSizeBar(bar))
            ++count;
    return count;
}

// First live size bar in array order other than except, or null.
CTkSizeControlBar* CTkSizeDockBar::FindSizeBar(CControlBar* except) const
{
    for (INT_PTR i = 0; i < m_arrBars.GetSize(); ++i)
        if (CControlBar* bar = EntryBar(m_arrBars, i); bar != except && AsSizeBar(bar))
            return AsSizeBar(bar);
    return nullptr;
}

CTkCoolToolBar* CTkSizeDockBar::FindCoolToolBar(CControlBar* except) const
{
    for (INT_PTR i = 0; i < m_arrBars.GetSize(); ++i)
        if (CControlBar* bar = EntryBar(m_arrBars, i); bar != except)
            if (auto* cool = dynamic_cast<CTkCoolToolBar*>(bar))
                return cool;
    return nullptr;
}

// Counts bar itself plus the other shown size bars whose left edge matches bar's, exactly on a
// horizontal dock and within 4 pixels on a vertical one; 0 for a null bar or one without a window.
int CTkSizeDockBar::CountBarsAtSamePlace(CControlBar* bar) const
{
    if (!bar || !bar->m_hWnd)
        return 0;
    CRect own;
    ::GetWindowRect(bar->m_hWnd, &own);
    int count = 1;
    for (INT_PTR i = 0; i < m_arrBars.GetSize(); ++i) {
        CControlBar* other = AsSizeBar(EntryBar(m_arrBars, i));
        if (!other || other == bar || !IsShown(other))
            continue;
        CRect r;
        ::GetWindowRect(other->m_hWnd, &r);
        if (IsHorz() ? r.left == own.left : std::abs(r.left - own.left) <= 4)
            ++count;
    }
    return count;
}

// The strip takes room only while its window exists and holds at least one tab.
int CTkSizeDockBar::GetTabStripHeight() const
{
    return (m_pTabStrip->m_hWnd && m_pTabStrip->GetItemCount() > 0) ? TK_TABSTRIP_HEIGHT : 0;
}

// Keeps the strip across the full client width at the bottom; at zero height it is hidden, so an
// emptied strip disappears once this runs again.
void CTkSizeDockBar::PlaceTabStrip()
{
    if (!m_pTabStrip->m_hWnd)
        return;
    CRect client;
    GetClientRect(&client);
    int height = GetTabStripHeight();
    ::MoveWindow(m_pTabStrip->m_hWnd, client.left, client.bottom - height, client.Width(), height, TRUE);
    ::ShowWindow(m_pTabStrip->m_hWnd, height ? SW_SHOWNA : SW_HIDE);
}

// Docks bar here as a tab or beside the others: tabs on the old and new dock are settled first, a
// drop on the bar's own place stops there, then styles are copied, a target rectangle is worked
// out from rect in screen coordinates and the class library inserts the bar. With no rect the bar
// is docked without a place.
void CTkSizeDockBar::DockControlBar(CControlBar* bar, LPCRECT rect)
{
    if (!bar || !bar->m_hWnd)
        return;
    CDockBar* old = bar->m_pDockBar;
    auto* oldSize = dynamic_cast<CTkSizeDockBar*>(old);
    CTkSizeControlBar* sizeBar = AsSizeBar(bar);
    // 1. A tab on another size dock bar goes.
    if (oldSize && oldSize != this && oldSize->m_pTabStrip->FindTab(bar) >= 0)
        oldSize->m_pTabStrip->RemoveBar(bar);
    // 2. Tabs here follow the drop point.
    bool tabbedIn = false;
    int tabIndex = -1;
    if (rect && sizeBar && m_pTabStrip->m_hWnd) {
        // A tab under the point, or (without tabs yet) another size bar's caption under it: the bar
        // joins that place as a tab. Anywhere else on the dock bar it docks beside the others.
        CPoint at(rect->left, rect->top);
        // hit is the strip's own answer for the point; onStrip is the tab control's index of the
        // tab under it, or -1, and is asked only when tabs exist.
        int hit = m_pTabStrip->HitTest(at);
        int existing = m_pTabStrip->FindTab(bar);
        TCHITTESTINFO info{};
        info.pt = at;
        m_pTabStrip->ScreenToClient(&info.pt);
        int onStrip = m_pTabStrip->GetItemCount() > 0
                          ? static_cast<int>(::SendMessageW(m_pTabStrip->m_hWnd, TCM_HITTEST, 0,
                                                            reinterpret_cast<LPARAM>(&info)))
                          : -1;
        bool overOther = false;
        // Without tabs, a first tab can only be opened by a drop on another shown size bar's
        // caption.
        if (m_pTabStrip->GetItemCount() == 0 && hit >= 0) {
            for (INT_PTR i = 0; i < m_arrBars.GetSize() && !overOther; ++i) {
                CControlBar* other = AsSizeBar(EntryBar(m_arrBars, i));
                if (!other || other == bar || !IsShown(other))
                    continue;
                // Its caption: a drop on the bar's body docks beside it instead.
                CRect caption = static_cast<CTkSizeControlBar*>(other)->CaptionRect;
                other->ClientToScreen(&caption);
                // CaptionRect is in the other bar's client coordinates; growing it one pixel right
                // and down takes in its far edges, which PtInRect leaves out.
                caption.InflateRect(0, 0, 1, 1);
                overOther = caption.PtInRect(at) != FALSE;
            }
        }
        // A tab drop needs the strip's own hit and a tab or caption under the point; a tab index
        // under the point replaces hit.
        bool onTab = hit >= 0 && (onStrip >= 0 || overOther);
        if (onStrip >= 0)
            hit = onStrip;
        // A bar already tabbed here moves to the new index, and a tabbed bar dropped off the tabs
        // leaves the strip.
        if (onTab) {
            if (existing < 0) {
                // The tab is made once the bar is in this dock bar's array (below).
                if (m_pTabStrip->GetItemCount() > 0 || overOther) {
                    tabIndex = hit;
                    tabbedIn = true;
                }
            } else if (existing != hit) {
                m_pTabStrip->MoveTab(existing, hit, CPoint(rect->left, rect->top));
            }
        } else if (existing >= 0) {
            m_pTabStrip->RemoveBar(bar);
        }
    }
    // 3. Nothing changes for a bar dropped where it is.
    if (old == this) {
        CRect current;
        ::GetWindowRect(bar->m_hWnd, &current);
        if (!rect || current.EqualRect(rect))
            return;
    }
    // 4. Styles.
    if (m_bFloating && (bar->GetBarStyle() & CBRS_FLOAT_MULTI))
        m_dwStyle |= CBRS_FLOAT_MULTI;
    m_dwStyle = (m_dwStyle & ~(CBRS_SIZE_DYNAMIC | CBRS_SIZE_FIXED)) |
                (bar->GetBarStyle() & (CBRS_SIZE_DYNAMIC | CBRS_SIZE_FIXED));
    // 5. A visible bar coming from elsewhere moves hidden.
    bool hidden = false;
    // Hidden while it changes parent and place, and shown again without activation near the end.
    if (old && old != this && ::IsWindowVisible(bar->m_hWnd)) {
        ::ShowWindow(bar->m_hWnd, SW_HIDE);
        hidden = true;
    }
    // 6. Where it goes.
    CRect target;
    CPoint insert;
    bool haveTarget = false;
    if (rect) {
        CRect client;
        GetClientRect(&client);
        CRect drop = *rect;
        ScreenToClient(&drop);
        // Client coordinates from here on: the drop rectangle, the point from AdjustForMenuBar and
        // the bar's present rectangle in this dock.
        insert = AdjustForMenuBar(bar, drop);
        CRect current = WindowRectIn(this, bar);
        // A bar new to this dock has no rectangle here yet, so only the drop's size is used.
        if (old != this)
            current = CRect(0, 0, drop.Width(), drop.Height());
        if (IsHorz()) {
            // A point 3 to 11 pixels left of the client edge snaps to 2 left of it, the same start
            // GetInsertLeft gives an empty row.
            if (insert.x >= client.left - 11 && insert.x <= client.left - 3)
                insert.x = client.left - 2;
            target = CRect(CPoint(drop.left, current.top), CSize(drop.Width(), current.Height()));
            // A size bar new to this dock and not joining as a tab takes its floating height
            // across the row, and its left comes from the row's bars alone; any other bar keeps at
            // least its drop position and is pushed back inside the right client edge.
            if (sizeBar) {
                if (old != this && !tabbedIn)
                    target.bottom = target.top + sizeBar->FloatSize.cy;
                int left = GetInsertLeft(bar, drop.top, insert.x);
                target.OffsetRect(left - target.left, 0);
            } else {
                int left = std::max(static_cast<int>(drop.left), GetInsertLeft(bar, drop.top, insert.x));
                target.OffsetRect(left - target.left, 0);
                if (target.right > client.right)
                    target.OffsetRect(client.right - target.right, 0);
            }
        } else {
            if (insert.y >= client.top - 11 && insert.y <= client.top - 3)
                insert.y = client.top - 2;
            target = CRect(CPoint(current.left, drop.top), CSize(current.Width(), drop.Height()));
            if (sizeBar) {
                if (old != this && !tabbedIn)
                    target.right = target.left + sizeBar->FloatSize.cx;
                int top = GetInsertTop(bar, drop.left, insert.y);
                target.OffsetRect(0, top - target.top);
            } else {
                int top = std::max(static_cast<int>(drop.top), GetInsertTop(bar, drop.left, insert.y));
                target.OffsetRect(0, top - target.top);
                // The tab strip's height stays free at the bottom of the column.
                int limit = client.bottom - GetTabStripHeight();
                if (target.bottom > limit)
                    target.OffsetRect(0, limit - target.bottom);
            }
        }
        haveTarget = true;
    }
    // 7. The class library's insertion, parenting and removal from the old dock bar.
    if (haveTarget) {
        // The adjusted point picks the row and the place in it: a drop over a menu bar's row
        // lands below it.
        CRect dropAt = *rect;
        // DockControlBarAt receives the unadjusted drop rectangle with the adjusted point; the bar
        // is then placed on the computed target.
        DockControlBarAt(bar, &dropAt, insert);
        ::SetWindowPos(bar->m_hWnd, nullptr, target.left, target.top, target.Width(), target.Height(),
                       SWP_NOZORDER | SWP_NOACTIVATE);
    } else {
        // Docked without a place, the bar moves up and left by its doubled borders so its border
        // lies under the dock bar's edge.
        CDockBar::DockControlBar(bar, nullptr);
        int bx = 2 * ::GetSystemMetrics(SM_CXBORDER);
        int by = 2 * ::GetSystemMetrics(SM_CYBORDER);
        ::SetWindowPos(bar->m_hWnd, nullptr, -bx, -by, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    }
    // The dock bar's own alignment plus every border bit (the class library keeps the others).
    bar->SetBarStyle((bar->GetBarStyle() & ~CBRS_BORDER_ANY) | CBRS_BORDER_ANY);
    // A new side may move the caption from the top to the left edge: the frame is measured again.
    ::SetWindowPos(bar->m_hWnd, nullptr, 0, 0, 0, 0,
                   SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_FRAMECHANGED);
    if (hidden)
        ::ShowWindow(bar->m_hWnd, SW_SHOWNA);
    // The tab is added only now that bar is in this dock bar's array, at the index found when tabs
    // were settled.
    if (tabbedIn && sizeBar)
        m_pTabStrip->AddBar(sizeBar, tabIndex, TRUE);
    // The frame's layout is queued rather than run at once; it reaches CalcFixedLayout and
    // PackRows then.
    if (CFrameWnd* site = GetDockingFrame())
        site->DelayRecalcLayout();
}

// Picks the main frame's dock bar that a screen point falls on, or null. The first pass uses exact
// dock rectangles, the second grows each by 20 pixels (less the tab strip height at the bottom of
// a vertical side), so a point inside a dock wins over one merely near another; on overlap the
// sides are tried left, right, top, bottom.
CDockBar* CTkSizeDockBar::FindDockBarAt(CPoint point, CControlBar* bar)
{
    auto* frame = dynamic_cast<CFrameWnd*>(AfxGetMainWnd());
    if (!frame || !bar)
        return nullptr;
    static constexpr struct {
        UINT id;
        DWORD style;
    } Sides[] = {{AFX_IDW_DOCKBAR_LEFT, CBRS_ALIGN_LEFT},
                 {AFX_IDW_DOCKBAR_RIGHT, CBRS_ALIGN_RIGHT},
                 {AFX_IDW_DOCKBAR_TOP, CBRS_ALIGN_TOP},
                 {AFX_IDW_DOCKBAR_BOTTOM, CBRS_ALIGN_BOTTOM}};
    bool isSize = AsSizeBar(bar) != nullptr;
    bool isCool = dynamic_cast<CTkCoolToolBar*>(bar) != nullptr;
    for (int pass = 0; pass < 2; ++pass) {
        for (const auto& side : Sides) {
            CControlBar* found = frame->GetControlBar(side.id);
            auto* dock = found && found->IsDockBar() ? static_cast<CDockBar*>(found) : nullptr;
            // Sides the bar may not dock on and floating dock bars are passed over.
            if (!dock || !dock->m_hWnd || dock->m_bFloating || !(bar->m_dwDockStyle & side.style))
                continue;
            CRect area;
            ::GetWindowRect(dock->m_hWnd, &area);
            if (pass == 1) {
                area.InflateRect(20, 20);
                if (side.style & CBRS_ORIENT_VERT)
                    area.bottom -= TK_TABSTRIP_HEIGHT;
            }
            if (!area.PtInRect(point))
                continue;
            // Size bars and cool toolbars never share a dock bar here: each skips a side already
            // holding the other kind.
            if (isSize && HoldsBarOfKind<CTkCoolToolBar>(dock, bar))
                continue;
            if (isCool && HoldsBarOfKind<CTkSizeControlBar>(dock, bar))
                continue;
            auto* sizeDock = dynamic_cast<CTkSizeDockBar*>(dock);
            // A dock bar showing tabs takes a point only when it lies on one of its tabs.
            if (sizeDock && sizeDock->GetTabStripHeight() > 0) {
                TCHITTESTINFO info{};
                info.pt = point;
                sizeDock->m_pTabStrip->ScreenToClient(&info.pt);
                if (::SendMessageW(sizeDock->m_pTabStrip->m_hWnd, TCM_HITTEST, 0, reinterpret_cast<LPARAM>(&info)) < 0)
                    continue;
            }
            return dock;
        }
    }
    return nullptr;
}

LRESULT CTkSizeDockBar::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_CREATE: {
        LRESULT result = CDockBar::WindowProc(message, wParam, lParam);
        // The strip is made only after the base creation succeeds, -1 being the failure answer to
        // WM_CREATE.
        if (result != -1 && !m_pTabStrip->m_hWnd)
            m_pTabStrip->Create(WS_CHILD | WS_CLIPSIBLINGS | TCS_BOTTOM, CRect(0, 0, 0, 0), this, 0xE8F0);
        return result;
    }
    case WM_SIZE: {
        LRESULT result = CDockBar::WindowProc(message, wParam, lParam);
        // The strip follows each size change of the dock bar.
        PlaceTabStrip();
        return result;
    }
    case WM_ERASEBKGND:
        // The current look fills the dock bar; without a skin set the class library paints.
        if (CTkSkin* skin = TkGetCurrentSkin(); skin && skin->GetDockbarSkin()) {
            CDC dc;
            dc.Attach(reinterpret_cast<HDC>(wParam));
            skin->GetDockbarSkin()->FillDockBar(&dc, this);
            dc.Detach();
            // Nonzero tells the system the background is erased.
            return 1;
        }
        return CDockBar::WindowProc(message, wParam, lParam);
    case WM_NCPAINT:
        if (CTkSkin* skin = TkGetCurrentSkin(); skin && skin->GetDockbarSkin()) {
            skin->GetDockbarSkin()->DrawNonClient(this);
            return 0;
        }
        return CDockBar::WindowProc(message, wParam, lParam);
    default:
        return CDockBar::WindowProc(message, wParam, lParam);
    }
}

CSize CTkSizeDockBar::CalcFixedLayout(BOOL stretch, BOOL horz)
{
    // The class library keeps a bar where it lies while it fits, which would keep the gaps a
    // drop, a shrink or a hidden bar opened; measuring moves nothing.
    if (!m_bLayoutQuery && !m_bFloating)
        PackRows();
    return CDockBar::CalcFixedLayout(stretch, horz);
}

// Lays out again each row holding a weighted size bar: its shown bars go end to end along the row
// from -TK_SIZEBAR_OVERLAP, each advancing by its dock length from CalcDynamicLayout, with
// TK_SIZEBAR_GAP - TK_SIZEBAR_OVERLAP more between two weighted size bars. Rows of fixed bars
// alone stay as the class library placed them. Example with O and G for those constants: size bars
// of 200 and 150 sit at -O and 200 - 2O + G.
void CTkSizeDockBar::PackRows()
{
    bool horz = IsHorz();
    INT_PTR count = m_arrBars.GetSize();
    // Starts after the leading null; each pass takes the entries up to the next null and then
    // moves past it.
    for (INT_PTR start = 1; start < count;) {
        INT_PTR end = start;
        while (end < count && m_arrBars[end])
            ++end;
        bool holdsSizeBars = false;
        for (INT_PTR i = start; i < end && !holdsSizeBars; ++i)
            holdsSizeBars = IsWeightedSizeBar(EntryBar(m_arrBars, i));
        if (holdsSizeBars) {
            // A row starts under the dock bar's edge by the bar's border, as a bar docked without
            // a place does.
            int position = -TK_SIZEBAR_OVERLAP;
            CControlBar* previous = nullptr;
            for (INT_PTR i = start; i < end; ++i) {
                CControlBar* bar = EntryBar(m_arrBars, i);
                if (!IsShown(bar))
                    continue;
                // previous is the last shown bar, so a hidden bar between two size bars still
                // leaves a gap between them.
                if (previous && IsWeightedSizeBar(previous) && IsWeightedSizeBar(bar))
                    position += TK_SIZEBAR_GAP - TK_SIZEBAR_OVERLAP;
                CSize size = bar->CalcDynamicLayout(-1, horz ? LM_HORZ | LM_HORZDOCK : LM_VERTDOCK);
                CRect current = WindowRectIn(this, bar);
                // Only the along-row coordinate changes; windows are moved, never resized, and
                // only when their place differs.
                CPoint place = horz ? CPoint(position, current.top) : CPoint(current.left, position);
                if (place != current.TopLeft())
                    ::SetWindowPos(bar->m_hWnd, nullptr, place.x, place.y, 0, 0,
                                   SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
                position += horz ? size.cx : size.cy;
                previous = bar;
            }
        }
        start = end + 1;
    }
}

// One splitter per pair of neighbouring shown weighted size bars in a row, covering the space
// between them along the row and the span of both across it. A null ends the run of pairs while
// hidden entries do not, and pairs that touch or overlap give an empty rectangle and no splitter.
std::vector<TkDockSplitter> CTkSizeDockBar::GetSplitters() const
{
    std::vector<TkDockSplitter> splitters;
    bool horz = IsHorz();
    CControlBar* previous = nullptr;
    for (INT_PTR i = 1; i < m_arrBars.GetSize(); ++i) {
        if (!m_arrBars[i]) {
            previous = nullptr;
            continue;
        }
        CControlBar* bar = EntryBar(m_arrBars, i);
        if (!IsShown(bar))
            continue;
        if (previous && IsWeightedSizeBar(previous) && IsWeightedSizeBar(bar)) {
            CRect a = WindowRectIn(this, previous);
            CRect b = WindowRectIn(this, bar);
            TkDockSplitter splitter;
            if (horz) {
                splitter.rect = CRect(a.right, std::min(a.top, b.top), b.left, std::max(a.bottom, b.bottom));
                // Vertical splitters divide bars side by side on a horizontal dock, horizontal
                // ones divide bars stacked on a vertical dock.
                splitter.orientation = TkDockSplitter::Vertical;
            } else {
                splitter.rect = CRect(std::min(a.left, b.left), a.bottom, std::max(a.right, b.right), b.top);
                splitter.orientation = TkDockSplitter::Horizontal;
            }
            if (!splitter.rect.IsRectEmpty())
                splitters.push_back(splitter);
        }
        previous = bar;
    }
    return splitters;
}

// The current skin's dock bar look if one is set, else the one the first size bar uses, else null,
// in which case DoPaint draws no splitters.
CTkDockbarSkin* CTkSizeDockBar::GetSplitterSkin() const
{
    if (CTkSkin* skin = TkGetCurrentSkin(); skin && skin->GetDockbarSkin())
        return skin->GetDockbarSkin();
    CTkSizeControlBar* first = FindSizeBar(nullptr);
    return first ? first->GetDockbarSkin() : nullptr;
}

void CTkSizeDockBar::DoPaint(CDC* dc)
{
    CDockBar::DoPaint(dc);
    CTkDockbarSkin* skin = GetSplitterSkin();
    if (!skin || !dc)
        return;
    for (const TkDockSplitter& splitter : GetSplitters())
        skin->DrawSplitter(dc, splitter, this);
}

// Installs a size dock bar on each requested side that has no control bar with that side's id yet,
// then enables docking. A dock bar whose creation fails is deleted here; one that succeeds is
// deleted with its window, as m_bAutoDelete asks.
void TkEnableSizeDocking(CFrameWnd* frame, DWORD dockStyle)
{
    if (!frame || !frame->m_hWnd)
        return;
    static constexpr struct {
        UINT id;
        DWORD style;
    } Sides[] = {{AFX_IDW_DOCKBAR_TOP, CBRS_ALIGN_TOP},
                 {AFX_IDW_DOCKBAR_BOTTOM, CBRS_ALIGN_BOTTOM},
                 {AFX_IDW_DOCKBAR_LEFT, CBRS_ALIGN_LEFT},
                 {AFX_IDW_DOCKBAR_RIGHT, CBRS_ALIGN_RIGHT}};
    for (const auto& side : Sides) {
        if (!(dockStyle & side.style) || frame->GetControlBar(side.id))
            continue;
        auto* dock = new CTkSizeDockBar(FALSE);
        dock->m_bAutoDelete = TRUE;
        if (!dock->Create(frame, WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS | WS_CLIPCHILDREN | side.style, side.id))
            delete dock;
    }
    // Bars float in the toolkit's resizable floating frames.
    frame->m_pFloatingFrameClass = RUNTIME_CLASS(CTkSizableMiniDockFrameWnd);
    // Runs after the dock bars exist, so the requested sides already hold this class's dock bars.
    frame->EnableDocking(dockStyle);
}

// Loads saved bar state in three steps: untab and un-maximize everything on the size dock bars,
// note each size bar's and cool toolbar's dock, rectangle and floating state while resetting size
// bars to their creation sizes, then after LoadBarState send back any bar the saved state put on a
// dock bar holding the other kind.
void TkLoadSizeBarState(CFrameWnd* frame, LPCWSTR profileName)
{
    if (!frame || !frame->m_hWnd)
        return;
    struct Before {
        CControlBar* bar;
        CDockBar* dock;
        CRect rect;
        bool floating;
    };
    std::vector<Before> before;
    static constexpr UINT Sides[] = {AFX_IDW_DOCKBAR_TOP, AFX_IDW_DOCKBAR_BOTTOM, AFX_IDW_DOCKBAR_LEFT,
                                     AFX_IDW_DOCKBAR_RIGHT};
    for (UINT id : Sides) {
        auto* dock = dynamic_cast<CTkSizeDockBar*>(frame->GetControlBar(id));
        if (!dock)
            continue;
        CTkSizeBarTabStrip* strip = dock->GetTabStrip();
        // Item 0 is taken until none remain, since each deletion shifts the rest down; each bar
        // taken out of the strip is shown again.
        while (strip->m_hWnd && strip->GetItemCount() > 0) {
            CTkSizeControlBar* bar = strip->GetTabBar(0);
            strip->DeleteItem(0);
            if (bar && bar->m_hWnd)
                frame->ShowControlBar(bar, TRUE, TRUE);
        }
        // With no tabs left the strip hides.
        dock->PlaceTabStrip();
        for (INT_PTR i = 0; i < dock->m_arrBars.GetSize(); ++i)
            if (auto* bar = AsSizeBar(dock->GetDockedBar(static_cast<int>(i))); bar && bar->Maximized)
                dock->MaximizeBar(bar, FALSE);
    }
    POSITION pos = frame->m_listControlBars.GetHeadPosition();
    while (pos) {
        auto* bar = static_cast<CControlBar*>(frame->m_listControlBars.GetNext(pos));
        // Only size bars and cool toolbars with windows are recorded; dock bars themselves are
        // skipped.
        if (!bar || !bar->m_hWnd || bar->IsDockBar() || !(AsSizeBar(bar) || dynamic_cast<CTkCoolToolBar*>(bar)))
            continue;
        CRect rect;
        ::GetWindowRect(bar->m_hWnd, &rect);
        before.push_back({bar, bar->m_pDockBar, rect, bar->IsFloating() != FALSE});
        if (auto* sizeBar = AsSizeBar(bar))
            sizeBar->RestoreCreationSizes();
    }
    frame->LoadBarState(profileName);
    for (const Before& item : before) {
        auto* dock = dynamic_cast<CTkSizeDockBar*>(item.bar->m_pDockBar);
        // Only a bar that now sits on a different size dock bar is checked for a clash.
        if (!dock || dock == item.dock)
            continue;
        bool clash = AsSizeBar(item.bar) ? dock->FindCoolToolBar(item.bar) != nullptr
                                         : dock->FindSizeBar(item.bar) != nullptr;
        if (!clash)
            continue;
        // A bar that floated before, had no dock or sat on a floating dock is floated at its old
        // top-left; otherwise it goes back to its old dock at its old rectangle.
        if (item.floating || !item.dock || item.dock->m_bFloating) {
            frame->FloatControlBar(item.bar, item.rect.TopLeft(), CBRS_ALIGN_TOP);
        } else {
            CRect rect = item.rect;
            item.dock->DockControlBar(item.bar, &rect);
        }
    }
    frame->RecalcLayout();
}
