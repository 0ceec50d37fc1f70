/*
 * Lets a document window whose view is docked in a size bar still count as a document window of
 * the frame. GetActiveChild prefers the recorded docked child over the MDI client's active one,
 * and command routing, message pretranslation, the caption and New Window all go through it.
 * ActivateChild sets that record, and OnActiveChildChanged then updates every child's caption
 * state, the docked ones' bars, the layout and the title. Bars float either in a sizeable mini
 * frame or in a CTkMDIFloatWnd document window, and RecalcLayout closes float windows that are
 * left with no bars. On WM_DESTROY every docked child is undocked before the base frame tears its
 * windows down.
 */
#include "toolkit/MDIFrameWndSizeDock.h"

#include <algorithm>
#include <vector>

#include "platform/base/Exception.h"
#include "platform/framework/DocTemplate.h"
#include "platform/framework/Document.h"
#include "platform/framework/MiniDockFrameWnd.h"
#include "platform/framework/RuntimeCreation.h"
#include "platform/framework/View.h"
#include "platform/framework/WinApp.h"
#include "platform/user/User.h"
#include "toolkit/MDIChildWndSizeDock.h"
#include "toolkit/MDIFloatWnd.h"
#include "toolkit/SizableMiniDockFrameWnd.h"
#include "toolkit/SizeControlBar.h"
#include "toolkit/SizeDockBar.h"
#include "toolkit/SizeViewBar.h"
#include "toolkit/ToolkitMessages.h"

IMPLEMENT_DYNAMIC(CTkMDIFrameWndSizeDock, CMDIFrameWnd)

BEGIN_MESSAGE_MAP(CTkMDIFrameWndSizeDock, CMDIFrameWnd)
    ON_COMMAND(ID_WINDOW_NEW, &CTkMDIFrameWndSizeDock::OnWindowNewForActive)
    ON_COMMAND_EX(ID_VIEW_STATUS_BAR, &CTkMDIFrameWndSizeDock::OnBarCheckViewBar)
END_MESSAGE_MAP()

UINT TkGetDockMdiChildCommand()
{
    // Registered once, on the first call; RegisterWindowMessage gives 0 if registration fails.
    static const UINT command = ::RegisterWindowMessageW(u"_DOCK_MDICHILD_");
    return command;
}

namespace {

// The document windows of the MDI client, as objects.
std::vector<CWnd*> ClientChildren(HWND client)
{
    // Walks the client's direct children in Z order. Windows with no permanent object are skipped,
    // and a null client gives an empty list.
    std::vector<CWnd*> children;
    for (HWND h = client ? ::GetWindow(client, GW_CHILD) : nullptr; h; h = ::GetWindow(h, GW_HWNDNEXT))
        if (CWnd* wnd = CWnd::FromHandlePermanent(h))
            children.push_back(wnd);
    return children;
}

} // namespace

CTkMDIFrameWndSizeDock::CTkMDIFrameWndSizeDock()
{
    // Floating bars get the toolkit's sizeable mini frame in place of the framework's default one.
    m_pFloatingFrameClass = RUNTIME_CLASS(CTkSizableMiniDockFrameWnd);
}

CTkMDIFrameWndSizeDock::~CTkMDIFrameWndSizeDock() = default;

CMDIChildWnd* CTkMDIFrameWndSizeDock::GetActiveChild() const
{
    // The recorded docked child wins only while its window still exists; a destroyed one falls
    // through to the client's choice.
    if (ActiveDockedChild && ActiveDockedChild->m_hWnd && ::IsWindow(ActiveDockedChild->m_hWnd))
        return ActiveDockedChild;
    CMDIChildWnd* child = MDIGetActive();
    return child && child->m_hWnd && ::IsWindow(child->m_hWnd) ? child : nullptr;
}

void CTkMDIFrameWndSizeDock::ActivateChild(CMDIChildWnd* child)
{
    // A null child, or one not of the docking class, clears the record.
    auto* docking = dynamic_cast<CTkMDIChildWndSizeDock*>(child);
    // A docked window is hidden: the client still makes it the active one, and the record says so.
    ActiveDockedChild = docking && docking->Docked ? docking : nullptr;
    // MDIActivate is sent only on a change, so reactivating the current child just reruns the
    // refresh below.
    if (child && MDIGetActive() != child)
        MDIActivate(child);
    OnActiveChildChanged();
}

void CTkMDIFrameWndSizeDock::OnActiveChildChanged()
{
    if (!m_hWnd || m_bDestroying)
        return;
    CMDIChildWnd* active = GetActiveChild();
    // Drops a record that no longer matches, for instance when its window has gone and
    // GetActiveChild fell back to the MDI client.
    if (ActiveDockedChild && active != ActiveDockedChild)
        ActiveDockedChild = nullptr;
    for (CWnd* wnd : ClientChildren(m_hWndMDIClient)) {
        if (!wnd->IsKindOf(RUNTIME_CLASS(CMDIChildWnd)))
            continue;
        // Every MDI child gets WM_NCACTIVATE, so only the active one paints an active caption,
        // docked or not.
        wnd->SendMessage(WM_NCACTIVATE, wnd == active ? TRUE : FALSE, 0);
        // A docked document shows its activity on its bar, its wrapper and its floating frame;
        // taking the focus there waits until the frame is the active window.
        auto* docked = dynamic_cast<CTkMDIChildWndSizeDock*>(wnd);
        if (!docked || !docked->Docked || !docked->ViewBar.m_hWnd)
            continue;
        const BOOL on = wnd == active ? TRUE : FALSE;
        if (!on || ::GetActiveWindow() == m_hWnd)
            docked->ViewBar.SendMessage(WM_TK_VIEWBAR_ACTIVATE, on, 1);
    }
    // Layout and title run after every child's state is set, since both read the active child.
    RecalcLayout();
    OnUpdateFrameTitle(TRUE);
}

void CTkMDIFrameWndSizeDock::ForgetChild(CTkMDIChildWndSizeDock* child)
{
    // Clears both pointers that could refer to a departing child: the docked record and the
    // focused size bar when it is that child's view bar.
    if (ActiveDockedChild == child)
        ActiveDockedChild = nullptr;
    if (child && m_pActiveSizeBar == &child->ViewBar)
        m_pActiveSizeBar = nullptr;
}

// Returns the first id in 0xE880 up to 0xE8EF that is used by neither a control bar nor a child
// window of the frame.
UINT CTkMDIFrameWndSizeDock::NewViewBarId()
{
    // Above the framework's own bars and the tab strips' id, below the end of the bar range.
    for (UINT id = 0xE880; id < 0xE8F0; ++id)
        if (!GetControlBar(id) && !::GetDlgItem(m_hWnd, static_cast<int>(id)))
            return id;
    // When every id in the range is taken, the last one of the range is returned.
    return 0xE8EF;
}

void CTkMDIFrameWndSizeDock::UndockAll()
{
    // Works on a snapshot of the client's children, so changes to the child list during undocking
    // do not disturb the walk.
    for (CWnd* wnd : ClientChildren(m_hWndMDIClient))
        if (auto* child = dynamic_cast<CTkMDIChildWndSizeDock*>(wnd); child && child->Docked)
            child->Undock(FALSE, TRUE);
}

CMDIChildWnd* CTkMDIFrameWndSizeDock::ActiveChildForCommands() const { return GetActiveChild(); }

BOOL CTkMDIFrameWndSizeDock::PreTranslateMessage(MSG* msg)
{
    // Any mouse press first sends the frame WM_CANCELMODE, before the message is routed.
    if (msg->message == WM_LBUTTONDOWN || msg->message == WM_NCLBUTTONDOWN)
        SendMessage(WM_CANCELMODE);
    // The active child, docked ones included, sees the message before the frame's own handling.
    CMDIChildWnd* child = GetActiveChild();
    if (child && child->PreTranslateMessage(msg))
        return TRUE;
    return CMDIFrameWnd::PreTranslateMessage(msg);
}

void CTkMDIFrameWndSizeDock::OnUpdateFrameTitle(BOOL addToTitle)
{
    // Without a window there is no caption to set.
    if (TitleFrozen || !m_hWnd)
        return;
    auto* docked = dynamic_cast<CTkMDIChildWndSizeDock*>(GetActiveChild());
    if (!docked || !docked->Docked) {
        CMDIFrameWnd::OnUpdateFrameTitle(addToTitle);
        return;
    }
    const CString title = TitleWithChild(addToTitle ? docked : nullptr);
    // Through the MDI frame's procedure, which keeps the text as the frame's own: it puts that
    // text back whenever a document window changes, and a docked one is never maximised.
    CString current;
    GetWindowText(current);
    // Compared first so that an unchanged caption is not rewritten and repainted.
    if (current != title)
        SetWindowText(title);
}

void CTkMDIFrameWndSizeDock::RecalcLayout(BOOL notify)
{
    CMDIFrameWnd::RecalcLayout(notify);
    // A float window whose last bar left goes.
    for (CWnd* wnd : ClientChildren(m_hWndMDIClient))
        if (auto* floatWnd = dynamic_cast<CTkMDIFloatWnd*>(wnd);
            floatWnd && !floatWnd->Creating && floatWnd->DockBar.m_hWnd && floatWnd->DockBar.GetDockedCount() == 0 &&
            floatWnd->IsWindowVisible()) {
            // Hidden at once and closed by a posted message, so the window is not destroyed inside
            // the layout pass that found it. The visibility test keeps a later pass from posting
            // WM_CLOSE again, and windows still Creating are skipped because their dock bar is
            // still empty.
            floatWnd->ShowWindow(SW_HIDE);
            floatWnd->PostMessage(WM_CLOSE);
        }
}

void CTkMDIFrameWndSizeDock::BeforeCloseAllDocuments() { UndockAll(); }

void CTkMDIFrameWndSizeDock::OnWindowNewForActive()
{
    // Each step yields null when the one before it did; any null, including a failed
    // CreateNewFrame, ends in the framework's command-failure message.
    CMDIChildWnd* child = GetActiveChild();
    CDocument* document = child ? child->GetActiveDocument() : nullptr;
    CDocTemplate* docTemplate = document ? document->GetDocTemplate() : nullptr;
    CFrameWnd* frame = docTemplate ? docTemplate->CreateNewFrame(document, child) : nullptr;
    if (!frame) {
        AfxMessageBox(AFX_IDP_COMMAND_FAILURE);
        return;
    }
    // The new frame is a further view of the same document, and a docked document's window is the
    // one passed as the model.
    docTemplate->InitialUpdateFrame(frame, document);
}

BOOL CTkMDIFrameWndSizeDock::OnBarCheckViewBar(UINT id)
{
    // The base toggles the bar first. If the bar just hidden is the view bar of the active child,
    // MDINext moves activation to another document.
    BOOL handled = OnBarCheck(id);
    auto* viewBar = dynamic_cast<CTkSizeViewBar*>(GetControlBar(id));
    if (viewBar && viewBar->Child && viewBar->Child == GetActiveChild() && !viewBar->IsVisible())
        MDINext();
    // The MDI client rebuilds its Window menu to reflect the change.
    if (m_hWndMDIClient)
        ::SendMessageW(m_hWndMDIClient, WM_MDIREFRESHMENU, 0, 0);
    return handled;
}

void CTkMDIFrameWndSizeDock::FloatBarInMiniFrame(CTkSizeControlBar* bar, DWORD style)
{
    if (!bar || !bar->m_hWnd)
        return;
    // CreateFloatingFrame builds a frame of m_pFloatingFrameClass, the sizeable mini frame set in
    // the constructor.
    CMiniDockFrameWnd* floating = CreateFloatingFrame(style);
    if (!floating)
        return;
    CRect place;
    CFrameWnd* current = bar->GetParentFrame();
    if (current && current->m_hWnd)
        current->GetWindowRect(&place);
    floating->SetWindowPos(nullptr, place.left, place.top, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    // An owner is set only when the new frame has none; it is then the bar's window.
    if (!::GetWindow(floating->m_hWnd, GW_OWNER))
        ::SetWindowLongPtrW(floating->m_hWnd, GWLP_HWNDPARENT, reinterpret_cast<LONG_PTR>(bar->m_hWnd));
    // Docking into the mini frame's dock bar takes the bar out of its previous frame. Layout
    // before showing sizes the frame around the bar, and SW_SHOWNA leaves activation where it was.
    floating->m_wndDockBar.DockControlBar(bar);
    floating->RecalcLayout(TRUE);
    floating->ShowWindow(SW_SHOWNA);
    floating->UpdateWindow();
    // The document window it leaves has nothing left to show.
    if (auto* left = dynamic_cast<CTkMDIFloatWnd*>(current); left && static_cast<CWnd*>(left) != static_cast<CWnd*>(floating) && left->m_hWnd)
        RecalcLayout();
    if (m_hWndMDIClient)
        ::SendMessageW(m_hWndMDIClient, WM_MDIREFRESHMENU, 0, 0);
}

void CTkMDIFrameWndSizeDock::FloatBarInMdiChild(CTkSizeControlBar* bar, CPoint point, DWORD style, BOOL show)
{
    if (!bar || !bar->m_hWnd || !m_hWndMDIClient)
        return;
    CPoint at = point;
    ::ScreenToClient(m_hWndMDIClient, &at);
    CRect area;
    ::GetClientRect(m_hWndMDIClient, &area);
    CRect barClient;
    bar->GetClientRect(&barClient);
    // A bar larger than the area starts at its corner.
    at.x = std::clamp(static_cast<int>(at.x), 0, std::max(0, area.Width() - barClient.Width()));
    at.y = std::clamp(static_cast<int>(at.y), 0, std::max(0, area.Height() - barClient.Height()));
    const UINT move = SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE;
    CDockBar* dock = bar->m_pDockBar;
    // A bar already alone in a floating dock bar that accepts every side, dropped with a style
    // that accepts every side, keeps its window when that window is a float window; it is only
    // moved.
    if (bar->m_pDockSite && dock && dock->m_hWnd && dock->m_bFloating && dock->GetDockedCount() == 1 &&
        (dock->m_dwStyle & CBRS_ALIGN_ANY) == CBRS_ALIGN_ANY && (style & CBRS_ALIGN_ANY) == CBRS_ALIGN_ANY) {
        if (auto* alone = dynamic_cast<CTkMDIFloatWnd*>(CWnd::FromHandlePermanent(::GetParent(dock->m_hWnd)))) {
            alone->SetWindowPos(nullptr, at.x, at.y, 0, 0, move);
            ::SendMessageW(m_hWndMDIClient, WM_MDIREFRESHMENU, 0, 0);
            return;
        }
    }
    auto* floatWnd = platform::CreateObjectOf<CTkMDIFloatWnd>(RUNTIME_CLASS(CTkMDIFloatWnd));
    // The window deletes itself when it cannot be made; the bar stays where it is.
    if (!floatWnd || !floatWnd->CreateIn(this, style))
        AfxThrowResourceException();
    // Only placed here (SWP_NOSIZE); the size comes from RecalcLayout once the bar is docked in
    // it.
    floatWnd->SetWindowPos(nullptr, at.x, at.y, 0, 0, move);
    // Read before docking, because docking reparents the bar and GetParentFrame would then return
    // the new float window.
    CWnd* leftFrame = bar->GetParentFrame();
    DockControlBar(bar, &floatWnd->DockBar);
    floatWnd->RecalcLayout(TRUE);
    if (show) {
        floatWnd->ShowWindow(SW_SHOWNOACTIVATE);
        floatWnd->UpdateWindow();
    }
    // A mini frame the bar left empty is destroyed; float windows left empty are handled by
    // RecalcLayout below.
    if (auto* mini = dynamic_cast<CMiniDockFrameWnd*>(leftFrame); mini && mini->m_hWnd &&
                                                                 mini->m_wndDockBar.GetDockedCount() == 0)
        mini->DestroyWhenEmpty();
    RecalcLayout();
    ::SendMessageW(m_hWndMDIClient, WM_MDIREFRESHMENU, 0, 0);
}

LRESULT CTkMDIFrameWndSizeDock::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_TK_QUERY_OWN_DRAG:
        return BarDrag;
    case WM_CREATE: {
        // Docking is enabled only when the base creation succeeded; a result of -1 means creation
        // failed.
        LRESULT result = CMDIFrameWnd::WindowProc(message, wParam, lParam);
        // Bars dock on the toolkit's dock bars on every side.
        if (result != -1)
            TkEnableSizeDocking(this, CBRS_ALIGN_ANY);
        return result;
    }
    case WM_CLOSE: {
        // A close that arrives while one is already under way is ignored.
        if (Closing)
            return 0;
        Closing = TRUE;
        HWND self = m_hWnd;
        LRESULT result = CMDIFrameWnd::WindowProc(message, wParam, lParam);
        // A refused save keeps the frame: the next close must run again.
        if (::IsWindow(self) && CWnd::FromHandlePermanent(self) == this)
            Closing = FALSE;
        return result;
    }
    case WM_ACTIVATE: {
        LRESULT result = CMDIFrameWnd::WindowProc(message, wParam, lParam);
        // Click activation is left out; other activation changes set or clear the focused size
        // bar's active look.
        if (LOWORD(wParam) != WA_CLICKACTIVE && m_pActiveSizeBar && m_pActiveSizeBar->m_hWnd)
            m_pActiveSizeBar->SetActive(LOWORD(wParam) != WA_INACTIVE, FALSE);
        return result;
    }
    case WM_DESTROY: {
        // m_bDestroying stops OnActiveChildChanged from running while children are undocked and
        // destroyed.
        m_bDestroying = TRUE;
        // Views go back to their windows before any of them is destroyed.
        UndockAll();
        ActiveDockedChild = nullptr;
        // Registered bars are destroyed only by a top-level frame or one with no parent frame.
        if (GetTopLevelFrame() == this || !GetParentFrame())
            CTkSizeControlBar::DestroyRegisteredBars(this);
        return CMDIFrameWnd::WindowProc(message, wParam, lParam);
    }
    default:
        return CMDIFrameWnd::WindowProc(message, wParam, lParam);
    }
}
