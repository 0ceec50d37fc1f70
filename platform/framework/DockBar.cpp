/*
 * Keeps the control bars docked on one side of a frame, or inside a floating mini frame, in
 * m_arrBars. That list holds rows: a null entry ends a row and entry 0 is always null. An entry
 * that IsBarPlaceholder accepts holds a bar id instead of a pointer and marks where that bar left,
 * so it can come back. DockControlBarAt places a bar by drop point, by placeholder or as a new
 * last row, then reparents and restyles it. RemoveControlBar takes a bar out, optionally leaving a
 * placeholder, and AfterRemoval re-lays out the site. CalcFixedLayout walks the rows to size and
 * move the bars, with OnSizeParentDock supplying the layout only during the parent's size pass.
 */
#include "platform/framework/DockBar.h"

#include <algorithm>

#include "platform/framework/DC.h"
#include "platform/framework/FrameWnd.h"
#include "platform/framework/FrameworkMessages.h"
#include "platform/framework/MiniDockFrameWnd.h"
#include "platform/gdi/GdiObjects.h"
#include "platform/gdi/Shapes.h"
#include "platform/user/User.h"

IMPLEMENT_DYNAMIC(CDockBar, CControlBar)

BEGIN_MESSAGE_MAP(CDockBar, CControlBar)
    ON_MESSAGE(WM_SIZEPARENT, &CDockBar::OnSizeParentDock)
END_MESSAGE_MAP()

namespace {

// The borders of two control bars side by side, which a bar laying out its own row may overlap.
constexpr int BarBorderOverlap = 2;

UINT BarId(const CControlBar* bar) { return static_cast<UINT>(::GetDlgCtrlID(bar->m_hWnd)); }
} // namespace

CDockBar::CDockBar(BOOL floating) : m_bFloating(floating)
{
    // The leading null that CompactRows keeps. Every row loop starts at index 1.
    m_arrBars.Add(nullptr);
    SetBorders(0, 0, 0, 0);
}

BOOL CDockBar::Create(CWnd* parent, DWORD style, UINT id)
{
    // The style passed in always gets the child, visible and clipping flags added.
    if (!CreateBarWindow(nullptr, nullptr, style | WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS | WS_CLIPCHILDREN, parent, id))
        return FALSE;
    return TRUE;
}

// Out-of-range positions give null, and so do row ends.
CControlBar* CDockBar::GetBarAt(int position) const
{
    if (position < 0 || position >= m_arrBars.GetSize())
        return nullptr;
    return static_cast<CControlBar*>(m_arrBars[position]);
}

// excludePosition skips one slot so that a caller can look for a second copy of the bar.
int CDockBar::FindBar(const CControlBar* bar, int excludePosition) const
{
    for (INT_PTR i = 0; i < m_arrBars.GetSize(); ++i)
        if (i != excludePosition && m_arrBars[i] == bar)
            return static_cast<int>(i);
    return -1;
}

// A placeholder is matched by comparing the entry's numeric value with the bar id.
int CDockBar::FindPlaceholder(UINT id, int excludePosition) const
{
    for (INT_PTR i = 0; i < m_arrBars.GetSize(); ++i)
        if (i != excludePosition && platform::IsBarPlaceholder(m_arrBars[i]) &&
            reinterpret_cast<UINT_PTR>(m_arrBars[i]) == id)
            return static_cast<int>(i);
    return -1;
}

// Counts real bars only, skipping row ends and placeholders.
int CDockBar::GetDockedCount() const
{
    int count = 0;
    for (INT_PTR i = 0; i < m_arrBars.GetSize(); ++i)
        if (m_arrBars[i] && !platform::IsBarPlaceholder(m_arrBars[i]))
            ++count;
    return count;
}

CControlBar* CDockBar::GetFirstDockedBar() const
{
    for (INT_PTR i = 0; i < m_arrBars.GetSize(); ++i)
        if (void* entry = m_arrBars[i]; entry && !platform::IsBarPlaceholder(entry))
            return static_cast<CControlBar*>(entry);
    return nullptr;
}

int CDockBar::GetDockedVisibleCount() const
{
    int count = 0;
    for (INT_PTR i = 0; i < m_arrBars.GetSize(); ++i)
        if (m_arrBars[i] && !platform::IsBarPlaceholder(m_arrBars[i]) &&
            static_cast<CControlBar*>(m_arrBars[i])->IsVisible())
            ++count;
    return count;
}

// Each null after entry 0 ends a row. For [null, A, B, null, C, null] this returns 2, and for an
// empty dock bar, [null], it returns 0.
int CDockBar::GetRowCount() const
{
    int rows = 0;
    for (INT_PTR i = 1; i < m_arrBars.GetSize(); ++i)
        if (!m_arrBars[i])
            ++rows;
    return rows;
}

// Walking back from the end, [A, null, null, B] loses index 2 and becomes [A, null, B]. It then
// gets a leading null and a trailing null: [null, A, null, B, null]. An empty list becomes [null].
void CDockBar::CompactRows()
{
    // Entry 0 stays null; no two row ends follow each other; the list ends with a row end.
    for (INT_PTR i = m_arrBars.GetSize() - 1; i >= 1; --i)
        if (!m_arrBars[i] && !m_arrBars[i - 1])
            m_arrBars.RemoveAt(i);
    if (m_arrBars.GetSize() == 0 || m_arrBars[0])
        m_arrBars.InsertAt(0, static_cast<void*>(nullptr));
    if (m_arrBars[m_arrBars.GetSize() - 1])
        m_arrBars.Add(nullptr);
}

// across is the drop's coordinate perpendicular to the rows, and along is the bar's start within a
// row. A floating dock bar always lays out horizontally. Rows with no visible bar have low > high
// and are passed over. Example: a horizontal row spans y 0..26, point.y is 10, bars sit at x 0 and
// 100, and rect.left is 50. The bar goes just before the bar at 100.
int CDockBar::Insert(CControlBar* bar, CRect rect, CPoint point)
{
    bool horz = (m_dwStyle & CBRS_ORIENT_HORZ) != 0 || m_bFloating;
    int across = horz ? point.y : point.x;
    int along = horz ? rect.left : rect.top;
    INT_PTR count = m_arrBars.GetSize();
    // Where another visible bar of the list lies in this dock bar; false for the rest.
    auto placeOf = [&](INT_PTR i, CRect& r) {
        if (platform::IsBarPlaceholder(m_arrBars[i]))
            return false;
        auto* other = static_cast<CControlBar*>(m_arrBars[i]);
        if (other == bar || !other->IsVisible())
            return false;
        other->GetWindowRect(&r);
        ScreenToClient(&r);
        return true;
    };
    INT_PTR rowStart = 1;
    while (rowStart < count) {
        INT_PTR rowEnd = rowStart;
        while (rowEnd < count && m_arrBars[rowEnd])
            ++rowEnd;
        // The row's extent across the dock bar, from its visible bars.
        int low = 0x7fffffff, high = -0x7fffffff;
        for (INT_PTR i = rowStart; i < rowEnd; ++i) {
            CRect r;
            if (!placeOf(i, r))
                continue;
            low = std::min<int>(low, horz ? r.top : r.left);
            high = std::max<int>(high, horz ? r.bottom : r.right);
        }
        if (low <= high) {
            if (across < low) {
                // Before this row: a row of its own.
                m_arrBars.InsertAt(rowStart, static_cast<void*>(nullptr));
                m_arrBars.InsertAt(rowStart, bar);
                return static_cast<int>(rowStart);
            }
            // Strict comparison: a point exactly at high goes on to the next row or to a new last
            // row.
            if (across < high) {
                INT_PTR position = rowEnd;
                for (INT_PTR i = rowStart; i < rowEnd; ++i) {
                    CRect r;
                    if (placeOf(i, r) && (horz ? r.left : r.top) >= along) {
                        position = i;
                        break;
                    }
                }
                m_arrBars.InsertAt(position, bar);
                return static_cast<int>(position);
            }
        }
        rowStart = rowEnd + 1;
    }
    // After every row: a new last row.
    CompactRows();
    INT_PTR end = m_arrBars.GetSize();
    m_arrBars.Add(bar);
    m_arrBars.Add(nullptr);
    return static_cast<int>(end);
}

void CDockBar::DockControlBar(CControlBar* bar, LPCRECT rect) { DockControlBarAt(bar, rect, nullptr); }

void CDockBar::DockControlBarAt(CControlBar* bar, LPCRECT rect, CPoint insertPoint)
{
    // A null insertPoint in the pointer overload means the drop rectangle's centre is used.
    DockControlBarAt(bar, rect, &insertPoint);
}

void CDockBar::DockControlBarAt(CControlBar* bar, LPCRECT rect, const CPoint* insertPoint)
{
    if (!bar || !bar->m_hWnd)
        return;
    CDockBar* old = bar->m_pDockBar;
    CRect drop;
    if (rect) {
        drop = *rect;
        ScreenToClient(&drop);
    }
    // Re-docking in the same dock bar first takes the bar out, with no placeholder, so Insert does
    // not meet it in its own row.
    if (old == this)
        RemoveControlBar(bar, -1, 0);
    int position;
    if (rect) {
        // The drop rectangle is moved to insertPoint and keeps its size, so along becomes
        // insertPoint.x or .y.
        if (insertPoint)
            position = Insert(bar, CRect(*insertPoint, drop.Size()), *insertPoint);
        else
            position = Insert(bar, drop, drop.CenterPoint());
    } else if (int placeholder = FindPlaceholder(BarId(bar)); placeholder >= 0) {
        // Without a rectangle, the bar returns to the placeholder its id left, or else goes on a
        // new last row.
        m_arrBars[placeholder] = bar;
        position = placeholder;
    } else {
        CompactRows();
        position = static_cast<int>(m_arrBars.GetSize());
        m_arrBars.Add(bar);
        m_arrBars.Add(nullptr);
    }
    // One place per bar in a dock bar: older placeholders of it go.
    for (int other = FindPlaceholder(BarId(bar)); other >= 0; other = FindPlaceholder(BarId(bar))) {
        m_arrBars.RemoveAt(other);
        if (other < position)
            --position;
    }
    CompactRows();

    // The bar changes parent before its old dock bar may close its floating frame.
    if (::GetParent(bar->m_hWnd) != m_hWnd)
        ::SetParent(bar->m_hWnd, m_hWnd);
    bar->m_pDockBar = this;
    if (old && old != this)
        old->RemoveControlBar(bar, -1, (m_bFloating && !old->m_bFloating) ? 1 : 0);
    if (m_bFloating) {
        // Once a dock bar is multi-bar, TakeTitleOf no longer changes its title.
        if (bar->GetBarStyle() & CBRS_FLOAT_MULTI)
            m_dwStyle |= CBRS_FLOAT_MULTI;
        TakeTitleOf(bar);
    }
    // The alignment bits come from this dock bar, and CBRS_FLOATING is set only when this dock bar
    // floats.
    DWORD style = bar->GetBarStyle() & ~(CBRS_ALIGN_ANY | CBRS_FLOATING);
    style |= (m_dwStyle & CBRS_ALIGN_ANY) | (m_bFloating ? CBRS_FLOATING : 0);
    bar->SetBarStyle(style);
    // Only the position changes here: CalcFixedLayout may move the bar again on the next layout.
    if (rect)
        ::SetWindowPos(bar->m_hWnd, nullptr, drop.left, drop.top, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);

    // A floating dock bar's mini frame is re-laid out at once, while a docked site only schedules
    // a relayout.
    if (m_bFloating) {
        if (auto* frame = dynamic_cast<CMiniDockFrameWnd*>(CWnd::FromHandlePermanent(::GetParent(m_hWnd))))
            frame->RecalcLayout(TRUE);
    } else if (CFrameWnd* site = GetDockingFrame()) {
        site->DelayRecalcLayout();
    }
}

void CDockBar::TakeTitleOf(CControlBar* bar)
{
    if (!m_bFloating || (m_dwStyle & CBRS_FLOAT_MULTI) || !bar || !bar->m_hWnd || !m_hWnd)
        return;
    // Titles longer than 260 characters are cut. The dock bar and its mini frame both get the same
    // text.
    WCHAR title[261] = {};
    ::GetWindowTextW(bar->m_hWnd, title, 261);
    ::SetWindowTextW(m_hWnd, title);
    if (auto* frame = dynamic_cast<CMiniDockFrameWnd*>(CWnd::FromHandlePermanent(::GetParent(m_hWnd))))
        ::SetWindowTextW(frame->m_hWnd, title);
}

// addPlaceholder -1 first removes every placeholder of the bar's id, except at excludePosition. 1
// leaves a placeholder where the bar was, and 0 just removes the bar. A placeholder needs a
// nonzero id below 0x10000, since a zero entry would read as a row end.
BOOL CDockBar::RemoveControlBar(CControlBar* bar, int excludePosition, int addPlaceholder)
{
    UINT id = BarId(bar);
    if (addPlaceholder == -1) {
        for (INT_PTR i = m_arrBars.GetSize() - 1; i >= 0; --i)
            if (i != excludePosition && platform::IsBarPlaceholder(m_arrBars[i]) &&
                reinterpret_cast<UINT_PTR>(m_arrBars[i]) == id)
                m_arrBars.RemoveAt(i);
    }
    int position = FindBar(bar);
    // A bar that is not here still gets the list compacted, but causes no relayout.
    if (position < 0) {
        CompactRows();
        return FALSE;
    }
    if (addPlaceholder == 1 && id != 0 && id < 0x10000) {
        if (FindPlaceholder(id) < 0) // one place to come back to
            m_arrBars[position] = reinterpret_cast<void*>(static_cast<UINT_PTR>(id));
        else
            m_arrBars.RemoveAt(position);
    } else {
        m_arrBars.RemoveAt(position);
    }
    CompactRows();
    // DockControlBarAt points the bar at its new dock bar before removing it from the old one, so
    // the old one must not clear that pointer.
    if (bar->m_pDockBar == this)
        bar->m_pDockBar = nullptr;
    AfterRemoval();
    return TRUE;
}

// On a floating dock bar: with no bars left the mini frame is destroyed, with only hidden bars it
// is hidden, and otherwise it is re-laid out.
void CDockBar::AfterRemoval()
{
    if (!m_bFloating) {
        if (CFrameWnd* site = GetDockingFrame())
            site->DelayRecalcLayout();
        return;
    }
    auto* frame = dynamic_cast<CMiniDockFrameWnd*>(CWnd::FromHandlePermanent(::GetParent(m_hWnd)));
    if (!frame)
        return;
    if (GetDockedCount() == 0)
        frame->DestroyWhenEmpty();
    else if (GetDockedVisibleCount() == 0)
        frame->ShowWindow(SW_HIDE);
    else
        frame->RecalcLayout(TRUE);
}

// Rows are stacked from 0 across the dock bar, and bars are placed along each row in list order.
// Example: horizontal, not stretched, row 1 holds bars of 100x26 and 80x26, and row 2 holds one of
// 60x24. The bars go at x 0 and x 100 on row 1, and at y 26 on row 2. The result is CSize(180,
// 50).
CSize CDockBar::CalcFixedLayout(BOOL stretch, BOOL horz)
{
    if (m_bFloating)
        horz = TRUE;
    CRect available;
    // Inside a size pass the layout's rectangle is the room available; outside one, the parent's
    // client area is.
    if (m_pLayout)
        available = m_pLayout->rect;
    else if (CWnd* parent = CWnd::GetParent())
        parent->GetClientRect(&available);
    int length = horz ? available.Width() : available.Height();
    // A query pass measures only and moves no window.
    bool move = !m_bLayoutQuery;
    int offset = 0;        // where the current row starts across the dock bar
    int longest = 0;
    int position = 0;      // along the current row
    int thickness = 0;     // of the current row
    for (INT_PTR i = 1; i < m_arrBars.GetSize(); ++i) {
        void* entry = m_arrBars[i];
        if (!entry) {
            offset += thickness;
            position = 0;
            thickness = 0;
            continue;
        }
        if (platform::IsBarPlaceholder(entry))
            continue;
        auto* bar = static_cast<CControlBar*>(entry);
        // Measuring shows and hides nothing; a floating dock bar shows and hides at once.
        DWORD style;
        if (m_bFloating)
            style = m_bLayoutQuery ? (bar->IsVisible() ? WS_VISIBLE : 0) : bar->RecalcDelayShow(nullptr);
        else
            style = bar->RecalcDelayShow(m_pLayout);
        if (!(style & WS_VISIBLE))
            continue;
        // Floating bars are sized to their most recently used width and commit that size only when
        // bars are moved. Docked bars are sized for their side.
        CSize size = m_bFloating
                         ? bar->CalcDynamicLayout(-1, LM_HORZ | LM_MRUWIDTH | (move ? LM_COMMIT : 0))
                         : bar->CalcDynamicLayout(-1, horz ? LM_HORZ | LM_HORZDOCK : LM_VERTDOCK);
        int barLength = horz ? size.cx : size.cy;
        // A bar the user moved along its row keeps its place while it fits. A bar that lays its
        // row out itself may overlap its neighbours, and the dock bar's edges, by its border.
        int side = offset;
        if (!m_bFloating) {
            CRect current;
            bar->GetWindowRect(&current);
            ScreenToClient(&current);
            int start = horz ? current.left : current.top;
            if (start > position && start + barLength <= length)
                position = start;
            else if (start == position - BarBorderOverlap && start + barLength <= length + BarBorderOverlap)
                position = start;
            // On the top dock bar such a row may also lie under what is above it.
            if (horz && ::GetDlgCtrlID(m_hWnd) == AFX_IDW_DOCKBAR_TOP && current.top == offset - BarBorderOverlap)
                side = offset - BarBorderOverlap;
        }
        CRect place = horz ? CRect(position, side, position + size.cx, side + size.cy)
                           : CRect(side, position, side + size.cx, position + size.cy);
        // Moves go through the deferred-position handle when the size pass has one, and directly
        // otherwise.
        if (move) {
            if (m_pLayout && m_pLayout->hDWP)
                AfxRepositionWindow(m_pLayout, bar->m_hWnd, &place);
            else
                ::SetWindowPos(bar->m_hWnd, nullptr, place.left, place.top, place.Width(), place.Height(),
                               SWP_NOZORDER | SWP_NOACTIVATE);
        }
        // longest keeps the longest row end along the dock bar, and thickness keeps the thickest
        // bar across the row.
        position += barLength;
        longest = std::max(longest, position);
        thickness = std::max<int>(thickness, horz ? size.cy : size.cx);
    }
    offset += thickness;
    // When stretched, the length along the dock bar is 32767 rather than the longest row.
    if (horz)
        return CSize(stretch ? 32767 : longest, offset);
    return CSize(offset, stretch ? 32767 : longest);
}

LRESULT CDockBar::OnSizeParentDock(WPARAM wParam, LPARAM lParam)
{
    // A layout with no deferred-position handle is a measuring query. Both fields are reset
    // afterwards, so calls made outside the pass use the parent's client area and move bars.
    auto* layout = reinterpret_cast<AFX_SIZEPARENTPARAMS*>(lParam);
    m_pLayout = layout;
    m_bLayoutQuery = layout->hDWP ? FALSE : TRUE;
    LRESULT result = OnSizeParent(wParam, lParam);
    m_pLayout = nullptr;
    m_bLayoutQuery = FALSE;
    return result;
}

// Does no command UI updating of its own.
void CDockBar::OnUpdateCmdUI(CFrameWnd*, BOOL) { }

// Paints nothing of its own.
void CDockBar::DoPaint(CDC*) { }
