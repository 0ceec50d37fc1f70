/*
 * Moves a document window's active view into a sizeable view bar of its docking MDI frame and back
 * again. SetDocked is the entry point used by the dock command, which is routed through OnCmdMsg
 * from the system and context menus. Dock makes the bar on first use, hands it the view, hides
 * this window and docks or reshows the bar. Undock puts the view back under this window, hides the
 * bar when asked, and restores activation and the maximised state. Docked is the state that every
 * message handler here consults, for example to forward titles to the bar or to refuse maximise
 * and restore.
 */
#include "toolkit/MDIChildWndSizeDock.h"

#include "platform/framework/CmdUI.h"
#include "platform/framework/View.h"
#include "platform/user/Menus.h"
#include "platform/user/User.h"
#include "toolkit/MDIFrameWndSizeDock.h"
#include "toolkit/ResourceText.h"

IMPLEMENT_DYNCREATE(CTkMDIChildWndSizeDock, CMDIChildWnd)

namespace {

// The label of the dock item, among the toolkit's short texts.
constexpr UINT IDS_TK_DOCK_ITEM = 26965;

struct DockSide {
    DWORD style;
    UINT dockBarId;
};
// The order here is the order of preference. When side names several sides, or none that is
// allowed, the first match in top, bottom, left, right order wins.
constexpr DockSide DockSides[] = {
    {CBRS_ALIGN_TOP, AFX_IDW_DOCKBAR_TOP},
    {CBRS_ALIGN_BOTTOM, AFX_IDW_DOCKBAR_BOTTOM},
    {CBRS_ALIGN_LEFT, AFX_IDW_DOCKBAR_LEFT},
    {CBRS_ALIGN_RIGHT, AFX_IDW_DOCKBAR_RIGHT},
};

} // namespace

void TkTrackContextMenu(HMENU menu, CWnd* owner, LPARAM at)
{
    // Screen coordinates are signed 16-bit values, so a point left of or above the primary monitor
    // stays negative; for example, a LOWORD of 0xFFF6 gives x = -10.
    const int x = static_cast<short>(LOWORD(at));
    const int y = static_cast<short>(HIWORD(at));
    // TPM_RETURNCMD makes the call return the chosen id (0 when the menu is dismissed) instead of
    // posting WM_COMMAND. This lets the menu be destroyed before the command is sent.
    UINT command =
        static_cast<UINT>(::TrackPopupMenu(menu, TPM_RETURNCMD | TPM_RIGHTBUTTON, x, y, 0, owner->m_hWnd, nullptr));
    ::DestroyMenu(menu);
    if (command)
        owner->SendMessage(WM_COMMAND, command, 0);
}

CTkMDIChildWndSizeDock::CTkMDIChildWndSizeDock()
{
    // The bar knows its document window from construction on, and the dock item's label is loaded
    // once here.
    ViewBar.Child = this;
    tk::LoadResourceText(IDS_TK_DOCK_ITEM, DockItemText);
}

CTkMDIChildWndSizeDock::~CTkMDIChildWndSizeDock() = default;

CTkMDIFrameWndSizeDock* CTkMDIChildWndSizeDock::GetDockFrame() const
{
    // Null when the MDI frame is not a CTkMDIFrameWndSizeDock, in which case docking fails and the
    // dock command goes to normal routing.
    return dynamic_cast<CTkMDIFrameWndSizeDock*>(GetMDIFrame());
}

BOOL CTkMDIChildWndSizeDock::SetDocked(BOOL docked, DWORD side, BOOL placeBelow)
{
    if (!m_hWnd || !GetDockFrame())
        return FALSE;
    // The flags are compared as booleans, so any non-zero value counts as TRUE. Asking for the
    // current state succeeds without doing anything.
    if ((docked != FALSE) == (Docked != FALSE))
        return TRUE;
    BOOL done = docked ? Dock(side, placeBelow) : Undock(TRUE, TRUE);
    if (done)
        RecalcLayout();
    return done;
}

BOOL CTkMDIChildWndSizeDock::Dock(DWORD side, BOOL placeBelow)
{
    CTkMDIFrameWndSizeDock* frame = GetDockFrame();
    CView* view = GetActiveView();
    // Docking needs a live active view; without one nothing changes.
    if (!frame || !view || !view->m_hWnd)
        return FALSE;
    bool made = false;
    // The bar is made once and reused; later docks only show it again through the else branch
    // below, so it keeps its last place.
    if (!ViewBar.m_hWnd) {
        // The frame's default place: half its width, a quarter of its height.
        if (!ViewBar.Create(frame, u"", frame->NewViewBarId(), WS_CHILD | WS_VISIBLE | CBRS_ALIGN_BOTTOM | CBRS_BORDER_TOP,
                            CRect(CW_USEDEFAULT, CW_USEDEFAULT, 0, 0)))
            return FALSE;
        ViewBar.EnableDocking(AllowedDockSides & CBRS_ALIGN_ANY);
        // The bar stays hidden until it is docked below.
        ViewBar.ShowWindow(SW_HIDE);
        made = true;
    }
    ViewBar.View = view;
    CString title;
    GetWindowText(title);
    ViewBar.SetWindowText(title);

    // Activation and zoom are read before this window is hidden and restored, since those steps
    // change both.
    const bool active = frame->GetActiveChild() == this;
    ViewBar.ChildWasMaximized = IsZoomed();
    // Docked from here on: hiding this window below keeps it the active document.
    Docked = TRUE;
    ViewBar.PlaceView();
    // A maximised child is restored while it is hidden, and ChildWasMaximized lets Undock maximise
    // it again.
    if (ViewBar.ChildWasMaximized) {
        ShowWindow(SW_HIDE);
        MDIRestore();
        ShowWindow(SW_HIDE);
    }
    ShowWindow(SW_HIDE);
    // Re-activating keeps the hidden window the frame's active document; its WM_MDIACTIVATE
    // handler then records it as the active docked child.
    if (active)
        frame->ActivateChild(this);

    if (made) {
        // The dock bar is chosen as the first requested side that is also allowed, and failing
        // that the first allowed side. For example, with only top and left allowed,
        // CBRS_ALIGN_LEFT gives AFX_IDW_DOCKBAR_LEFT and CBRS_ALIGN_RIGHT gives
        // AFX_IDW_DOCKBAR_TOP. With no side allowed, dockBarId stays 0.
        DWORD allowed = AllowedDockSides & CBRS_ALIGN_ANY;
        UINT dockBarId = 0;
        for (const DockSide& each : DockSides)
            if ((side & each.style) && (allowed & each.style)) {
                dockBarId = each.dockBarId;
                break;
            }
        for (const DockSide& each : DockSides)
            if (!dockBarId && (allowed & each.style))
                dockBarId = each.dockBarId;
        CRect below;
        CControlBar* last = nullptr;
        // Finds the last live, non-dock control bar in the frame's list, other than this window's
        // own bar.
        for (POSITION position = frame->m_listControlBars.GetHeadPosition(); position;) {
            auto* bar = static_cast<CControlBar*>(frame->m_listControlBars.GetNext(position));
            if (bar != &ViewBar && !bar->IsDockBar() && bar->m_hWnd)
                last = bar;
        }
        if (placeBelow && last) {
            last->GetWindowRect(&below);
            // A screen rectangle one pixel down and right of the last bar is passed to
            // DockControlBar as the drop position, so the new bar is placed against that bar.
            below.OffsetRect(1, 1);
        }
        ViewBar.ShowWindow(SW_SHOWNA);
        frame->DockControlBar(&ViewBar, dockBarId, placeBelow && last ? &below : nullptr);
    } else {
        // A reused bar is shown again immediately rather than on a delayed layout.
        frame->ShowControlBar(&ViewBar, TRUE, FALSE);
    }
    ViewBar.PlaceView();
    frame->RecalcLayout();
    // The frame title and the MDI window menu are refreshed, since this document has left the MDI
    // area.
    frame->OnUpdateFrameTitle(TRUE);
    ::SendMessageW(frame->m_hWndMDIClient, WM_MDIREFRESHMENU, 0, 0);
    return TRUE;
}

BOOL CTkMDIChildWndSizeDock::Undock(BOOL showChild, BOOL hideBar)
{
    CTkMDIFrameWndSizeDock* frame = GetDockFrame();
    // Returns FALSE when the window is not docked, so a second Undock does nothing.
    if (!Docked || !frame)
        return FALSE;
    CWnd* view = ViewBar.View;
    const bool active = frame->GetActiveChild() == this;
    // Docked is cleared before the view moves and the window is shown, so the handlers reached
    // below already see the window as undocked.
    Docked = FALSE;
    // Only a view window that still exists is moved back.
    if (view && view->m_hWnd && ::IsWindow(view->m_hWnd)) {
        ::SetParent(view->m_hWnd, m_hWnd);
        view->ShowWindow(SW_SHOW);
        // While docked the view reported to the main frame; that frame forgets it.
        if (frame->GetActiveView() == view)
            frame->SetActiveView(nullptr, FALSE);
    }
    if (hideBar && ViewBar.m_hWnd)
        frame->ShowControlBar(&ViewBar, FALSE, FALSE);
    // When this was the active document it is activated in the MDI area again. It is maximised if
    // it was maximised before docking, or if the child active until now is maximised.
    if (active) {
        frame->ActiveDockedChild = nullptr;
        BOOL maximized = FALSE;
        CMDIChildWnd* other = frame->MDIGetActive(&maximized);
        frame->ActivateChild(this);
        if (showChild && (ViewBar.ChildWasMaximized || (maximized && other != this)))
            ShowWindow(SW_SHOWMAXIMIZED);
    }
    if (showChild && !IsWindowVisible())
        ShowWindow(SW_SHOW);
    RecalcLayout();
    // While the frame's title is frozen, during this window's WM_DESTROY, the frame's layout is
    // left alone.
    if (!frame->TitleFrozen)
        frame->RecalcLayout();
    OnUpdateFrameTitle(TRUE);
    ::SendMessageW(frame->m_hWndMDIClient, WM_MDIREFRESHMENU, 0, 0);
    return TRUE;
}

void CTkMDIChildWndSizeDock::AppendDockItem(HMENU menu, BOOL separator)
{
    const UINT command = TkGetDockMdiChildCommand();
    // GetMenuState returns -1 only for an item that is missing, so a menu that already has the
    // command gets no duplicate.
    if (!menu || ::GetMenuState(menu, command, MF_BYCOMMAND) != static_cast<UINT>(-1))
        return;
    if (separator)
        ::AppendMenuW(menu, MF_SEPARATOR, 0, nullptr);
    ::AppendMenuW(menu, MF_STRING | (Docked ? MF_CHECKED : MF_UNCHECKED), command, DockItemText.GetString());
}

BOOL CTkMDIChildWndSizeDock::DestroyWindow()
{
    // The view comes home first, so it goes with this window and not with the bar.
    if (Docked)
        Undock(FALSE, FALSE);
    return CMDIChildWnd::DestroyWindow();
}

BOOL CTkMDIChildWndSizeDock::PreTranslateMessage(MSG* msg)
{
    if (msg->message == WM_LBUTTONDOWN || msg->message == WM_RBUTTONDOWN || msg->message == WM_MBUTTONDOWN)
        SendMessage(WM_CANCELMODE);
    CMDIFrameWnd* frame = GetMDIFrame();
    // Only keys go through the accelerators. Every other message returns FALSE for normal
    // dispatch, and the base PreTranslateMessage is not called.
    if (msg->message >= WM_KEYFIRST && msg->message <= WM_KEYLAST && frame && frame->m_hAccelTable)
        return ::TranslateAcceleratorW(frame->m_hWnd, frame->m_hAccelTable, msg) ? TRUE : FALSE;
    return FALSE;
}

BOOL CTkMDIChildWndSizeDock::OnCmdMsg(UINT nID, int nCode, void* pExtra, AFX_CMDHANDLERINFO* pHandlerInfo)
{
    // The dock command is claimed here only inside a docking frame; elsewhere it goes to the
    // normal routing.
    if (nID == TkGetDockMdiChildCommand() && GetDockFrame()) {
        if (nCode == CN_COMMAND) {
            // A non-null pHandlerInfo is only a query for a handler, so it gets TRUE without any
            // toggle. The command always docks to the top side, with no placement.
            if (!pHandlerInfo)
                SetDocked(!Docked, CBRS_ALIGN_TOP, FALSE);
            return TRUE;
        }
        if (nCode == CN_UPDATE_COMMAND_UI) {
            if (auto* ui = static_cast<CCmdUI*>(pExtra)) {
                ui->Enable(TRUE);
                ui->SetCheck(Docked ? 1 : 0);
            }
            return TRUE;
        }
    }
    return CMDIChildWnd::OnCmdMsg(nID, nCode, pExtra, pHandlerInfo);
}

BOOL CTkMDIChildWndSizeDock::DocumentAllowsClose(CDocument* document)
{
    // A one-shot flag: the first close after it is set consumes it, so only that close skips the
    // document's question.
    if (CloseAnswered) {
        CloseAnswered = FALSE;
        return TRUE;
    }
    return CMDIChildWnd::DocumentAllowsClose(document);
}

LRESULT CTkMDIChildWndSizeDock::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_CREATE: {
        LRESULT result = CMDIChildWnd::WindowProc(message, wParam, lParam);
        // The item is added only after the base creation succeeds (-1 means failure). It goes into
        // the window's own copy of the system menu.
        if (result != -1 && OffersDockItem)
            AppendDockItem(::GetSystemMenu(m_hWnd, FALSE), TRUE);
        return result;
    }
    case WM_SYSCOMMAND:
        // A docked window is neither maximised nor restored: it is not in the MDI area.
        if (Docked && ((wParam & 0xFFF0) == SC_MAXIMIZE || (wParam & 0xFFF0) == SC_RESTORE))
            return 0;
        return CMDIChildWnd::WindowProc(message, wParam, lParam);
    case WM_SETTEXT: {
        LRESULT result = CMDIChildWnd::WindowProc(message, wParam, lParam);
        // Title changes of a docked window are forwarded, so the bar's caption follows the
        // document's title.
        if (Docked && ViewBar.m_hWnd)
            ViewBar.SendMessage(WM_SETTEXT, wParam, lParam);
        return result;
    }
    case WM_SHOWWINDOW: {
        LRESULT result = CMDIChildWnd::WindowProc(message, wParam, lParam);
        CTkMDIFrameWndSizeDock* frame = GetDockFrame();
        // When the active, undocked child is hidden outside destruction, the next MDI child is
        // activated, so no hidden window stays active.
        if (!wParam && !Docked && !Destroying && frame && frame->MDIGetActive() == this)
            frame->MDINext();
        return result;
    }
    case WM_MDIACTIVATE: {
        LRESULT result = CMDIChildWnd::WindowProc(message, wParam, lParam);
        // Only the activation of this window (lParam names the window activated) updates the
        // frame's active docked child.
        if (reinterpret_cast<HWND>(lParam) == m_hWnd)
            if (CTkMDIFrameWndSizeDock* frame = GetDockFrame()) {
                frame->ActiveDockedChild = Docked ? this : nullptr;
                frame->OnActiveChildChanged();
            }
        return result;
    }
    case WM_CONTEXTMENU: {
        // The context menu holds only the dock item. TkTrackContextMenu destroys it and sends the
        // chosen command back to this window.
        HMENU menu = ::CreatePopupMenu();
        AppendDockItem(menu, FALSE);
        TkTrackContextMenu(menu, this, lParam);
        return 0;
    }
    case WM_INITMENUPOPUP:
        // A non-zero HIWORD marks the window menu. Its dock item's check is brought up to date
        // before the menu shows.
        if (HIWORD(lParam)) {
            const UINT command = TkGetDockMdiChildCommand();
            ::CheckMenuItem(reinterpret_cast<HMENU>(wParam), command, MF_BYCOMMAND | (Docked ? MF_CHECKED : MF_UNCHECKED));
        }
        return CMDIChildWnd::WindowProc(message, wParam, lParam);
    case WM_DESTROY: {
        // Destroying stops WM_SHOWWINDOW from switching children while the window goes. The frame
        // title is frozen for the base destruction, which also makes Undock skip the frame's
        // layout. The previous freeze is restored afterwards and the title updated once.
        Destroying = TRUE;
        CTkMDIFrameWndSizeDock* frame = GetDockFrame();
        if (frame)
            frame->ForgetChild(this);
        if (ViewBar.m_hWnd)
            ViewBar.DestroyWindow();
        BOOL frozen = frame ? frame->TitleFrozen : FALSE;
        if (frame)
            frame->TitleFrozen = TRUE;
        LRESULT result = CMDIChildWnd::WindowProc(message, wParam, lParam);
        if (frame) {
            frame->TitleFrozen = frozen;
            frame->OnUpdateFrameTitle(TRUE);
        }
        return result;
    }
    default:
        return CMDIChildWnd::WindowProc(message, wParam, lParam);
    }
}
