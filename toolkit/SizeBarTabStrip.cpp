/*
 * Keeps a size dock bar's tab strip in step with the bars sharing its row. AddBar gathers the
 * row's visible bars into tabs. RemoveBar drops one tab and clears the strip when a single tab
 * remains. ShowSelected shows only the selected tab's bar, sized to the host's client area above
 * the strip. Each tab stores its bar pointer, which GetTabBar reads back and FindTab searches
 * linearly. After each add or remove, the host is asked to place the strip.
 */
#include "toolkit/SizeBarTabStrip.h"

#include "platform/base/SystemMetrics.h"
#include "platform/gdi/DeviceContext.h"
#include "platform/gdi/GdiObjects.h"
#include "platform/user/Menus.h"
#include "platform/user/Threads.h"
#include "platform/user/User.h"
#include "platform/user/WindowDC.h"
#include "platform/framework/FrameWnd.h"
#include "toolkit/SizeControlBar.h"
#include "toolkit/SizeDockBar.h"

IMPLEMENT_DYNAMIC(CTkSizeBarTabStrip, CTabCtrl)

int CTkSizeBarTabStrip::FindTab(CControlBar* bar) const
{
    // Returns -1 for no window, a null bar, or a bar that has no tab.
    if (!m_hWnd || !bar)
        return -1;
    for (int i = 0; i < GetItemCount(); ++i)
        if (GetTabBar(i) == bar)
            return i;
    return -1;
}

CTkSizeControlBar* CTkSizeBarTabStrip::GetTabBar(int index) const
{
    if (!m_hWnd || index < 0 || index >= GetItemCount())
        return nullptr;
    TCITEMW item{};
    item.mask = TCIF_PARAM;
    if (!GetItem(index, &item))
        return nullptr;
    return reinterpret_cast<CTkSizeControlBar*>(item.lParam);
}

int CTkSizeBarTabStrip::HitTest(CPoint screenPoint) const
{
    if (!m_hWnd || !m_pHost || !m_pHost->m_hWnd)
        return -1;
    CRect host;
    ::GetWindowRect(m_pHost->m_hWnd, &host);
    if (!host.PtInRect(screenPoint))
        return -1;
    TCHITTESTINFO info{};
    info.pt = screenPoint;
    // The tab control hit-tests in its own client coordinates.
    ScreenToClient(&info.pt);
    int tab = CTabCtrl::HitTest(&info);
    return tab < 0 ? 0 : tab;
}

void CTkSizeBarTabStrip::MoveTab(int from, int to, CPoint screenPoint)
{
    int count = GetItemCount();
    if (from < 0 || to < 0 || from >= count || to >= count || from == to)
        return;
    CRect tab;
    if (!::SendMessageW(m_hWnd, TCM_GETITEMRECT, static_cast<WPARAM>(to), reinterpret_cast<LPARAM>(&tab)))
        return;
    CPoint point = screenPoint;
    ScreenToClient(&point);
    int middle = (tab.left + tab.right) / 2;
    // A tab moves only once the pointer has crossed the target tab's middle in the direction of
    // travel. For example, when moving right onto a tab spanning 100 to 160, nothing happens until
    // x passes 130.
    if (to >= from ? point.x <= middle : point.x >= middle)
        return;
    WCHAR text[257] = {};
    TCITEMW item{};
    item.mask = TCIF_TEXT | TCIF_PARAM;
    item.pszText = text;
    // Titles longer than 256 characters are cut. The item is reinserted with its bar pointer, so
    // FindTab still finds it.
    item.cchTextMax = 256;
    if (!GetItem(from, &item))
        return;
    // Deleting first shifts the later tabs down by one, so inserting at `to` lands the tab there
    // whichever way it moves.
    DeleteItem(from);
    InsertItem(to, &item);
}

void CTkSizeBarTabStrip::ShowSelected()
{
    if (!m_hWnd || !m_pHost)
        return;
    int selected = GetCurSel();
    CTkSizeControlBar* chosen = GetTabBar(selected);
    if (!chosen)
        return;
    CFrameWnd* frame = m_pHost->GetDockingFrame();
    // Every other tab's bar is hidden before the chosen bar is sized and shown.
    for (int i = 0; i < GetItemCount(); ++i) {
        CTkSizeControlBar* bar = GetTabBar(i);
        if (bar && bar != chosen && frame)
            frame->ShowControlBar(bar, FALSE, TRUE);
    }
    CRect area;
    m_pHost->GetClientRect(&area);
    area.bottom -= m_pHost->GetTabStripHeight();
    if (m_pHost->GetDlgCtrlID() == static_cast<int>(AFX_IDW_DOCKBAR_LEFT))
        area.right -= 3;
    else if (m_pHost->GetDlgCtrlID() == static_cast<int>(AFX_IDW_DOCKBAR_RIGHT))
        area.left += 4;
    // For example, a 200x300 host client with a 20-pixel strip on the left dock bar gives an area
    // of 197x280 and a VertDockSize of 197x285.
    chosen->VertDockSize = CSize(area.Width(), area.Height() + 5);
    // In a horizontal host, the newly chosen bar takes the previous selection's horizontal width.
    if (m_pHost->IsHorz() && m_pLastSelected && m_pLastSelected != chosen && m_pLastSelected->m_hWnd)
        chosen->HorzDockSize.cx = m_pLastSelected->HorzDockSize.cx;
    m_pLastSelected = chosen;
    if (chosen->m_hWnd)
        ::SetWindowPos(chosen->m_hWnd, nullptr, area.left, area.top, area.Width(), area.Height(),
                       SWP_NOZORDER | SWP_NOACTIVATE);
    if (frame)
        frame->ShowControlBar(chosen, TRUE, TRUE);
}

void CTkSizeBarTabStrip::RemoveBar(CControlBar* bar)
{
    int index = FindTab(bar);
    if (index < 0)
        return;
    if (m_pLastSelected == bar)
        m_pLastSelected = nullptr;
    DeleteItem(index);
    // A single bar left in the row needs no tab either.
    if (GetItemCount() == 1) {
        CTkSizeControlBar* last = GetTabBar(0);
        DeleteItem(0);
        if (last && m_pHost)
            if (CFrameWnd* frame = m_pHost->GetDockingFrame())
                frame->ShowControlBar(last, TRUE, TRUE);
    } else if (GetItemCount() > 0) {
        // Selects the tab before the removed one, or the first tab when the first was removed.
        SetCurSel(index > 0 ? index - 1 : 0);
        ShowSelected();
    }
    if (m_pHost)
        m_pHost->PlaceTabStrip();
}

void CTkSizeBarTabStrip::AddBar(CTkSizeControlBar* bar, int index, BOOL show)
{
    if (!m_hWnd || !bar || !m_pHost)
        return;
    // When the bar already sits in a row, the row's other visible bars that have no tab are put in
    // front, in row order.
    int position = m_pHost->FindBar(bar);
    int front = 0;
    if (position >= 0) {
        for (int i = m_pHost->RowStart(position); i < m_pHost->RowEnd(position); ++i) {
            auto* other = dynamic_cast<CTkSizeControlBar*>(m_pHost->GetDockedBar(i));
            if (!other || other == bar || !other->IsVisible() || FindTab(other) >= 0)
                continue;
            WCHAR title[261] = {};
            ::GetWindowTextW(other->m_hWnd, title, 261);
            TCITEMW item{};
            item.mask = TCIF_TEXT | TCIF_PARAM;
            item.pszText = title;
            item.lParam = reinterpret_cast<LPARAM>(other);
            InsertItem(front++, &item);
        }
    }
    WCHAR title[261] = {};
    ::GetWindowTextW(bar->m_hWnd, title, 261);
    TCITEMW item{};
    item.mask = TCIF_TEXT | TCIF_PARAM;
    item.pszText = title;
    item.lParam = reinterpret_cast<LPARAM>(bar);
    // A negative index appends. The new tab is selected, and with show FALSE every other tab's bar
    // is hidden while the new bar keeps its current visibility.
    int at = InsertItem(index < 0 ? GetItemCount() : index, &item);
    SetCurSel(at);
    m_pHost->PlaceTabStrip();
    if (show) {
        ShowSelected();
    } else if (CFrameWnd* frame = m_pHost->GetDockingFrame()) {
        for (int i = 0; i < GetItemCount(); ++i)
            if (CTkSizeControlBar* other = GetTabBar(i); other && i != at)
                frame->ShowControlBar(other, FALSE, TRUE);
    }
}
