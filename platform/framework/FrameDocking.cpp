// The frame's side of control bars: its list of bars, the dock bars along its edges, docking,
// floating, showing and hiding bars, the bar toggles of the View menu, and the bars' places in
// the profile.

#include <algorithm>
#include <map>
#include <set>
#include <vector>

#include "platform/base/SystemMetrics.h"
#include "platform/framework/BarState.h"
#include "platform/framework/CmdUI.h"
#include "platform/framework/DockBar.h"
#include "platform/framework/DockContext.h"
#include "platform/framework/FrameWnd.h"
#include "platform/framework/MiniDockFrameWnd.h"
#include "platform/framework/RuntimeCreation.h"
#include "platform/framework/WinApp.h"
#include "platform/user/User.h"

namespace {
// The sides in the order their dock bars are made (and searched for a default side).
struct DockSide {
    // The CBRS_ALIGN_ flag that both a bar and the frame must allow for this side.
    DWORD style;
    // The control id of this side's dock bar, by which GetControlBar finds it.
    UINT id;
};
// DockControlBar without a usable id takes the first side here that both bar and frame allow, so
// top comes before bottom, left and right.
constexpr DockSide DockSides[] = {
    {CBRS_ALIGN_TOP, AFX_IDW_DOCKBAR_TOP},
    {CBRS_ALIGN_BOTTOM, AFX_IDW_DOCKBAR_BOTTOM},
    {CBRS_ALIGN_LEFT, AFX_IDW_DOCKBAR_LEFT},
    {CBRS_ALIGN_RIGHT, AFX_IDW_DOCKBAR_RIGHT},
};

UINT BarId(const CControlBar* bar) { return static_cast<UINT>(::GetDlgCtrlID(bar->m_hWnd)); }

// A floating bar sits in the dock bar of a mini frame, whose window is that dock bar's parent; for
// any other bar this returns null.
CMiniDockFrameWnd* FloatingFrameOf(const CControlBar* bar)
{
    if (!bar->m_pDockBar || !bar->m_pDockBar->m_bFloating || !bar->m_pDockBar->m_hWnd)
        return nullptr;
    return dynamic_cast<CMiniDockFrameWnd*>(CWnd::FromHandlePermanent(::GetParent(bar->m_pDockBar->m_hWnd)));
}

// Shows or hides the bar at once, without moving, sizing or activating it.
void ShowNow(CControlBar* bar, bool show)
{
    ::SetWindowPos(bar->m_hWnd, nullptr, 0, 0, 0, 0,
                   SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE | (show ? SWP_SHOWWINDOW : SWP_HIDEWINDOW));
    bar->DelayShow(show ? TRUE : FALSE); // nothing waits any more
}
} // namespace

void CFrameWnd::AddControlBar(CControlBar* bar)
{
    // A bar is listed once; adding it again does nothing.
    if (bar && !m_listControlBars.Find(bar))
        m_listControlBars.AddTail(bar);
}

void CFrameWnd::RemoveControlBar(CControlBar* bar)
{
    if (POSITION position = m_listControlBars.Find(bar))
        m_listControlBars.RemoveAt(position);
}

CControlBar* CFrameWnd::GetControlBar(UINT id)
{
    for (POSITION position = m_listControlBars.GetHeadPosition(); position;) {
        auto* bar = static_cast<CControlBar*>(m_listControlBars.GetNext(position));
        // Bars without a window are skipped and the first match by control id wins. The dock bars
        // are found this way through their side ids.
        if (bar->m_hWnd && BarId(bar) == id)
            return bar;
    }
    return nullptr;
}

void CFrameWnd::EnableDocking(DWORD dockStyle)
{
    // Sides already enabled stay enabled; each call only adds sides.
    m_dwDockStyle |= dockStyle & CBRS_ALIGN_ANY;
    for (const DockSide& side : DockSides) {
        // A side that has its dock bar already (one of another kind put there first) keeps it.
        if (!(dockStyle & side.style) || GetControlBar(side.id))
            continue;
        auto* dockBar = new CDockBar(FALSE);
        dockBar->m_bAutoDelete = TRUE;
        if (!dockBar->Create(this, side.style, side.id))
            delete dockBar;
    }
}

void CFrameWnd::DockControlBar(CControlBar* bar, UINT dockBarId, LPCRECT rect)
{
    if (!bar)
        return;
    // An id that is zero or names no dock bar falls back to the default side. For example, a bar
    // allowing left and right on a frame allowing top and left goes left. If no side matches,
    // dockBar stays null and the overload below does nothing.
    CDockBar* dockBar = dockBarId ? dynamic_cast<CDockBar*>(GetControlBar(dockBarId)) : nullptr;
    if (!dockBar) {
        // The first side both the bar and the frame allow.
        for (const DockSide& side : DockSides) {
            if ((bar->m_dwDockStyle & side.style) && (m_dwDockStyle & side.style)) {
                dockBar = dynamic_cast<CDockBar*>(GetControlBar(side.id));
                if (dockBar)
                    break;
            }
        }
    }
    DockControlBar(bar, dockBar, rect);
}

void CFrameWnd::DockControlBar(CControlBar* bar, CDockBar* dockBar, LPCRECT rect)
{
    if (!bar || !dockBar || !bar->m_hWnd)
        return;
    bar->m_pDockSite = this;
    AddControlBar(bar);
    dockBar->DockControlBar(bar, rect);
    // A bar docked again has one place to go back to: older placeholders on other sides go.
    if (!dockBar->m_bFloating)
        for (const DockSide& side : DockSides)
            if (auto* other = dynamic_cast<CDockBar*>(GetControlBar(side.id)); other && other != dockBar)
                other->RemoveControlBar(bar, -1, -1);
    RecalcLayout();
}

CMiniDockFrameWnd* CFrameWnd::CreateFloatingFrame(DWORD style)
{
    // A class set in m_pFloatingFrameClass replaces CMiniDockFrameWnd. Null comes back when the
    // frame cannot be made or created.
    auto* frame = platform::CreateObjectOf<CMiniDockFrameWnd>(
        m_pFloatingFrameClass ? m_pFloatingFrameClass : RUNTIME_CLASS(CMiniDockFrameWnd));
    if (!frame)
        return nullptr;
    // A frame whose creation fails deletes itself.
    if (!frame->Create(this, style))
        return nullptr;
    return frame;
}

void CFrameWnd::FloatControlBar(CControlBar* bar, CPoint point, DWORD style)
{
    if (!bar || !bar->m_hWnd)
        return;
    bar->m_pDockSite = this;
    AddControlBar(bar);
    // Leaving a dock bar: that is the place ToggleDocking brings the bar back to.
    if (bar->m_pDockBar && !bar->m_pDockBar->m_bFloating && bar->m_pDockContext) {
        bar->m_pDockContext->m_uMRUDockID = static_cast<UINT>(bar->m_pDockBar->GetDlgCtrlID());
        bar->GetWindowRect(&bar->m_pDockContext->m_rectMRUDockPos);
    }
    CMiniDockFrameWnd* frame = FloatingFrameOf(bar);
    // A frame is reused only when this bar is its sole occupant. A bar that shares a frame or is
    // not floating yet gets a new frame, keeping its CBRS_SIZE_DYNAMIC style, and is docked into
    // it.
    if (!frame || frame->m_wndDockBar.GetDockedCount() != 1) {
        frame = CreateFloatingFrame(style | (bar->GetBarStyle() & CBRS_SIZE_DYNAMIC));
        if (!frame)
            return;
        frame->SetWindowPos(nullptr, point.x, point.y, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
        frame->m_wndDockBar.DockControlBar(bar);
    } else {
        frame->SetWindowPos(nullptr, point.x, point.y, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    }
    frame->RecalcLayout(TRUE);
    // A hidden bar floats in a frame that stays hidden.
    if (bar->IsVisible())
        frame->ShowWindow(SW_SHOWNOACTIVATE);
    // The host frame lays itself out again for the bar that may have left one of its dock bars.
    RecalcLayout();
}

void CFrameWnd::ShowControlBar(CControlBar* bar, BOOL show, BOOL delay)
{
    if (!bar || !bar->m_hWnd)
        return;
    // A bar docked in another frame is laid out by that frame; this frame does the layout only
    // when the bar has no docking frame.
    CFrameWnd* site = bar->GetDockingFrame();
    if (!site)
        site = this;
    // With delay, the change is only recorded through DelayShow and the site's layout is
    // postponed.
    if (delay) {
        bar->DelayShow(show);
        site->DelayRecalcLayout();
    } else {
        ShowNow(bar, show != FALSE);
        // Hiding a floating bar leaves the site's layout as it was, so that pass is skipped.
        if (show || !bar->IsFloating())
            site->RecalcLayout(FALSE);
    }
    if (CMiniDockFrameWnd* frame = FloatingFrameOf(bar)) {
        int visible = frame->m_wndDockBar.GetDockedVisibleCount();
        // A floating frame with no visible bar left is hidden. Otherwise it is laid out again, and
        // it is shown only if this call showed a bar.
        if (visible == 0)
            frame->ShowWindow(SW_HIDE);
        else {
            frame->RecalcLayout(TRUE);
            if (show)
                frame->ShowWindow(SW_SHOWNOACTIVATE);
        }
    }
}

BOOL CFrameWnd::OnBarCheck(UINT id)
{
    CControlBar* bar = GetControlBar(id);
    // Returns FALSE for an id that belongs to no bar, so the command is left unhandled here.
    if (!bar)
        return FALSE;
    ShowControlBar(bar, !bar->IsVisible(), FALSE);
    return TRUE;
}

void CFrameWnd::OnUpdateControlBarMenu(CCmdUI* ui)
{
    CControlBar* bar = GetControlBar(ui->m_nID);
    if (!bar) {
        // The id belongs to no bar, so routing goes on and another handler can update this item.
        ui->ContinueRouting();
        return;
    }
    ui->SetCheck(bar->IsVisible() ? 1 : 0);
}

void CFrameWnd::SendToFloatingFrames(UINT message, WPARAM wParam, LPARAM lParam)
{
    // Window handles are gathered first, each frame once even though several bars may share it, so
    // the sends do not walk m_listControlBars while handlers run.
    std::vector<HWND> frames;
    for (POSITION position = m_listControlBars.GetHeadPosition(); position;) {
        auto* bar = static_cast<CControlBar*>(m_listControlBars.GetNext(position));
        if (CMiniDockFrameWnd* frame = FloatingFrameOf(bar);
            frame && frame != this && std::find(frames.begin(), frames.end(), frame->m_hWnd) == frames.end())
            frames.push_back(frame->m_hWnd);
    }
    for (HWND frame : frames) {
        // A frame destroyed by an earlier message is skipped.
        if (!::IsWindow(frame))
            continue;
        ::SendMessageW(frame, message, wParam, lParam);
        // Idle command updates also go to the frame's descendants, so the bars inside it refresh
        // their command states.
        if (message == WM_IDLEUPDATECMDUI && ::IsWindow(frame))
            if (CWnd* wnd = CWnd::FromHandlePermanent(frame))
                wnd->SendMessageToDescendants(message, wParam, lParam, TRUE, TRUE);
    }
}

void CFrameWnd::NotifyFloatingWindows(DWORD flags) { SendToFloatingFrames(WM_FLOATSTATUS, flags, 0); }

LRESULT CFrameWnd::OnActivateForFloating(WPARAM wParam, LPARAM lParam)
{
    // Default processing runs first, so the frame activates normally before the floating frames
    // are told.
    LRESULT result = Default();
    bool active = LOWORD(static_cast<DWORD_PTR>(wParam)) != WA_INACTIVE;
    // Activation passing to one of our own floating frames keeps the family looking active.
    auto* other = dynamic_cast<CMiniDockFrameWnd*>(CWnd::FromHandlePermanent(reinterpret_cast<HWND>(lParam)));
    // lParam is the window on the other side of the change. When that is a mini frame owned by
    // this frame, FS_DEACTIVATE is not sent.
    if (!active && other && ::GetWindow(other->m_hWnd, GW_OWNER) == m_hWnd)
        return result;
    NotifyFloatingWindows(active ? FS_ACTIVATE : FS_DEACTIVATE);
    return result;
}

void CFrameWnd::SaveBarState(LPCWSTR profileName) const
{
    std::vector<platform::BarStateEntry> entries;
    for (POSITION position = m_listControlBars.GetHeadPosition(); position;) {
        auto* bar = static_cast<CControlBar*>(m_listControlBars.GetNext(position));
        if (!bar->m_hWnd || bar->IsDockBar())
            continue;
        platform::BarStateEntry entry;
        entry.id = BarId(bar);
        if (entry.id == 0 || entry.id > 0xFFFF)
            continue;
        entry.visible = bar->IsVisible() != FALSE;
        // Only a bar that is vertical and not also horizontal is saved as vertical; a bar with
        // neither orientation flag counts as horizontal.
        entry.horz = (bar->GetBarStyle() & CBRS_ORIENT_VERT) == 0 || (bar->GetBarStyle() & CBRS_ORIENT_HORZ) != 0;
        if (CMiniDockFrameWnd* frame = FloatingFrameOf(bar)) {
            entry.floating = true;
            CRect rect;
            frame->GetWindowRect(&rect);
            // A floating bar is stored by the top-left corner of its frame, in screen coordinates.
            entry.floatPos = rect.TopLeft();
        } else if (bar->m_pDockBar) {
            entry.dockBarId = static_cast<UINT>(bar->m_pDockBar->GetDlgCtrlID());
            const CPtrArray& bars = bar->m_pDockBar->m_arrBars;
            int row = 0, place = 0;
            // Slot 0 is skipped and each null ends a row. In [null, A, B, null, C, null], B is row
            // 0, place 1, and C is row 1, place 0.
            for (INT_PTR i = 1; i < bars.GetSize() && bars[i] != bar; ++i) {
                if (!bars[i]) {
                    ++row;
                    place = 0;
                } else {
                    ++place;
                }
            }
            entry.row = row;
            entry.place = place;
        }
        if (CDockContext* context = bar->m_pDockContext) {
            entry.mruDockBarId = context->m_uMRUDockID;
            entry.mruDockRect = context->m_rectMRUDockPos;
            entry.hasMruFloatPos = context->m_bHasFloatPos != FALSE;
            entry.mruFloatPos = context->m_ptMRUFloatPos;
        }
        entries.push_back(entry);
    }
    std::u16string text = platform::FormatBarState(entries);
    // Without an application object nothing is written.
    if (CWinApp* app = AfxGetApp())
        app->WriteProfileString(profileName, platform::BarStateValueName, text.c_str());
}

void CFrameWnd::LoadBarState(LPCWSTR profileName)
{
    CWinApp* app = AfxGetApp();
    if (!app)
        return;
    CString text = app->GetProfileString(profileName, platform::BarStateValueName, u"");
    std::vector<platform::BarStateEntry> entries =
        platform::ParseBarState(std::u16string_view(static_cast<LPCWSTR>(text), static_cast<std::size_t>(text.GetLength())));
    // The current screen size, used to bring saved positions onto this screen.
    SIZE screen{GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN)};

    // Only bars this frame has, and never its dock bars, are placed.
    std::vector<std::pair<platform::BarStateEntry, CControlBar*>> known;
    for (const auto& entry : entries) {
        CControlBar* bar = GetControlBar(entry.id);
        if (!bar || bar->IsDockBar())
            continue;
        if (entry.dockBarId && !GetControlBar(entry.dockBarId))
            continue; // a side this frame does not dock on
        known.emplace_back(entry, bar);
    }

    // Docked bars: each dock bar's saved rows first, in their order, then what else it holds.
    std::map<UINT, std::vector<std::pair<platform::BarStateEntry, CControlBar*>>> byDockBar;
    // Only docked entries whose bars have a dock context are regrouped, and the map visits the
    // dock bars in id order.
    for (auto& item : known)
        if (!item.first.floating && item.first.dockBarId && item.second->m_pDockContext)
            byDockBar[item.first.dockBarId].push_back(item);
    for (auto& [dockBarId, items] : byDockBar) {
        auto* dockBar = dynamic_cast<CDockBar*>(GetControlBar(dockBarId));
        if (!dockBar)
            continue;
        // The stable sort keeps the saved order for bars with the same row and place.
        std::stable_sort(items.begin(), items.end(), [](const auto& a, const auto& b) {
            return a.first.row != b.first.row ? a.first.row < b.first.row : a.first.place < b.first.place;
        });
        for (auto& [entry, bar] : items) {
            // Each bar leaves its current dock bar and any placeholder before the array is rebuilt
            // from scratch.
            if (bar->m_pDockBar)
                bar->m_pDockBar->RemoveControlBar(bar, -1, 0);
            for (const DockSide& side : DockSides)
                if (auto* other = dynamic_cast<CDockBar*>(GetControlBar(side.id)))
                    other->RemoveControlBar(bar, -1, -1); // old placeholders
        }
        // The new array starts with the null slot 0, then holds the sorted bars with a null
        // between rows and one after them. The dock bar's remaining slots follow, never with two
        // nulls in a row. For example, A and B in row 0, C in row 1 and an old [null, X, null]
        // give [null, A, B, null, C, null, X, null].
        CPtrArray rebuilt;
        rebuilt.Add(nullptr);
        int row = -1;
        for (auto& [entry, bar] : items) {
            if (row != -1 && entry.row != row)
                rebuilt.Add(nullptr);
            row = entry.row;
            rebuilt.Add(bar);
        }
        rebuilt.Add(nullptr);
        for (INT_PTR i = 1; i < dockBar->m_arrBars.GetSize(); ++i)
            if (dockBar->m_arrBars[i] || rebuilt[rebuilt.GetSize() - 1])
                rebuilt.Add(dockBar->m_arrBars[i]);
        dockBar->m_arrBars.RemoveAll();
        for (INT_PTR i = 0; i < rebuilt.GetSize(); ++i)
            dockBar->m_arrBars.Add(rebuilt[i]);
        // Each bar is reparented to the dock bar if needed, takes the dock bar's alignment and
        // loses CBRS_FLOATING.
        for (auto& [entry, bar] : items) {
            if (::GetParent(bar->m_hWnd) != dockBar->m_hWnd)
                ::SetParent(bar->m_hWnd, dockBar->m_hWnd);
            bar->m_pDockBar = dockBar;
            bar->m_pDockSite = this;
            DWORD style = bar->GetBarStyle() & ~(CBRS_ALIGN_ANY | CBRS_FLOATING);
            bar->SetBarStyle(style | (dockBar->GetBarStyle() & CBRS_ALIGN_ANY));
        }
    }

    for (auto& [entry, bar] : known) {
        // Visibility is set first so that FloatControlBar below shows a frame only for a visible
        // bar.
        ShowNow(bar, entry.visible);
        if (entry.floating && bar->m_pDockContext) {
            // Saved floating: no place is kept for it on the side it is docked on now.
            if (bar->m_pDockBar && !bar->m_pDockBar->m_bFloating)
                bar->m_pDockBar->RemoveControlBar(bar, -1, 0);
            // The saved orientation picks the float style: top for horizontal, left for vertical.
            DWORD style = entry.horz ? CBRS_ALIGN_TOP : CBRS_ALIGN_LEFT;
            FloatControlBar(bar, entry.floatPos, style);
            // A place saved on a larger screen is brought onto this one.
            if (CMiniDockFrameWnd* frame = FloatingFrameOf(bar)) {
                CRect rect;
                frame->GetWindowRect(&rect);
                POINT corner = platform::ClampOntoScreen(rect.TopLeft(), rect.Size(), screen);
                frame->SetWindowPos(nullptr, corner.x, corner.y, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
            }
        }
        if (CDockContext* context = bar->m_pDockContext) {
            // A most recent dock bar that this frame lacks is reset to 0. The saved float point is
            // clamped as a point with no size.
            context->m_uMRUDockID = entry.mruDockBarId && GetControlBar(entry.mruDockBarId) ? entry.mruDockBarId : 0;
            context->m_rectMRUDockPos = entry.mruDockRect;
            if (entry.hasMruFloatPos) {
                context->m_bHasFloatPos = TRUE;
                context->m_ptMRUFloatPos = platform::ClampOntoScreen(entry.mruFloatPos, SIZE{0, 0}, screen);
            }
        }
    }

    // Floating frames show exactly when they hold a visible bar.
    for (auto& [entry, bar] : known) {
        if (CMiniDockFrameWnd* frame = FloatingFrameOf(bar)) {
            frame->RecalcLayout(TRUE);
            frame->ShowWindow(frame->m_wndDockBar.GetDockedVisibleCount() ? SW_SHOWNOACTIVATE : SW_HIDE);
        }
    }
    // The frame's own layout is left to the delayed pass.
    DelayRecalcLayout();
}
