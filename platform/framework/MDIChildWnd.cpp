/*
 * MDI child frames are created and destroyed through the frame's MDI client window, and the
 * child's menu and title are kept in step with that frame. Create sends WM_MDICREATE and, through
 * the attach hook, binds this object to the window the client makes. OnCreate then passes the
 * creation context to the base frame. When several children show one document, they are numbered
 * so their titles read "Title:1", "Title:2", and the numbers are redone as children join and
 * leave. When a child is activated, its template's shared menu goes into the frame. Command
 * routing tries the active view first, then the child, and, for system-menu commands, the frame.
 */
#include "platform/framework/MDIChildWnd.h"

#include <vector>

#include "platform/base/Printf.h"
#include "platform/base/ResourceModule.h"
#include "platform/framework/CreateContext.h"
#include "platform/framework/DocTemplate.h"
#include "platform/framework/Document.h"
#include "platform/framework/MDIFrameWnd.h"
#include "platform/framework/MultiDocTemplate.h"
#include "platform/framework/View.h"
#include "platform/framework/WinApp.h"
#include "platform/user/Menus.h"
#include "platform/user/User.h"

IMPLEMENT_DYNCREATE(CMDIChildWnd, CFrameWnd)

namespace {
// The children showing a document, in the order their views joined it.
std::vector<CMDIChildWnd*> ChildrenOf(CDocument* document)
{
    std::vector<CMDIChildWnd*> children;
    if (!document)
        return children;
    POSITION position = document->GetFirstViewPosition();
    while (position) {
        CView* view = document->GetNextView(position);
        CFrameWnd* frame = view ? view->GetParentFrame() : nullptr;
        // A child holding several views of the document is listed once, at the position of its
        // first view.
        if (frame && frame->IsKindOf(RUNTIME_CLASS(CMDIChildWnd))
            && std::find(children.begin(), children.end(), frame) == children.end())
            children.push_back(static_cast<CMDIChildWnd*>(frame));
    }
    return children;
}

// Numbers the document's children 1, 2, ... when it has more than one, else 0; retitles them.
void RenumberChildren(CDocument* document, CMDIChildWnd* leaving)
{
    // The leaving child is removed by hand, because its view may still be registered with the
    // document while it is being destroyed.
    std::vector<CMDIChildWnd*> children = ChildrenOf(document);
    std::erase(children, leaving);
    for (std::size_t i = 0; i < children.size(); ++i) {
        // Three children get 1, 2 and 3. When one of two leaves, the one left gets 0, so its title
        // loses the number.
        children[i]->m_nWindow = children.size() > 1 ? static_cast<int>(i) + 1 : 0;
        children[i]->OnUpdateFrameTitle(TRUE);
    }
}
} // namespace

BEGIN_MESSAGE_MAP(CMDIChildWnd, CFrameWnd)
    ON_WM_CREATE()
    ON_WM_SYSCOMMAND()
    ON_WM_DESTROY()
    ON_WM_CLOSE()
    ON_WM_SIZE()
    ON_MESSAGE(WM_MDIACTIVATE, &CMDIChildWnd::OnMDIActivate)
END_MESSAGE_MAP()

BOOL CMDIChildWnd::Create(LPCWSTR className, LPCWSTR title, DWORD style, const RECT& rect, CMDIFrameWnd* parent,
                          CCreateContext* context)
{
    // Without a parent, the main window is used when it is an MDI frame.
    if (!parent) {
        CWnd* main = AfxGetMainWnd();
        if (main && main->IsKindOf(RUNTIME_CLASS(CMDIFrameWnd)))
            parent = static_cast<CMDIFrameWnd*>(main);
    }
    // Every failure path calls PostNcDestroy, the same hook a window gets after its last message.
    if (!parent || !parent->m_hWndMDIClient) {
        PostNcDestroy();
        return FALSE;
    }
    // The window is parented to the MDI client, not to the frame; x and y come from the
    // rectangle's left and top.
    CREATESTRUCTW cs{context, nullptr, nullptr, parent->m_hWndMDIClient, rect.bottom, rect.right, rect.top,
                     rect.left, static_cast<LONG>(style | WS_CHILD), title, className, WS_EX_MDICHILD};
    // PreCreateWindow may change the class, title, style or position, and the MDI record takes
    // those from `cs`.
    if (!PreCreateWindow(cs)) {
        PostNcDestroy();
        return FALSE;
    }
    // CW_USEDEFAULT in the rectangle's corners asks the client for its cascade position and size.
    MDICREATESTRUCTW mcs{cs.lpszClass, cs.lpszName, nullptr, cs.x, cs.y,
                         rect.right == CW_USEDEFAULT ? CW_USEDEFAULT : rect.right - rect.left,
                         rect.bottom == CW_USEDEFAULT ? CW_USEDEFAULT : rect.bottom - rect.top,
                         static_cast<DWORD>(cs.style), reinterpret_cast<LPARAM>(context)};
    // The client creates the window; the hook attaches this object before its first message.
    CWnd* outer = BeginAttachingNextWindow();
    auto hwnd = reinterpret_cast<HWND>(
        ::SendMessageW(parent->m_hWndMDIClient, WM_MDICREATE, 0, reinterpret_cast<LPARAM>(&mcs)));
    // This runs whether or not the client made a window.
    EndAttachingNextWindow(this, outer);
    return hwnd != nullptr;
}

BOOL CMDIChildWnd::LoadFrame(UINT resourceId, DWORD style, CWnd* parent, CCreateContext* context)
{
    m_nIDHelp = resourceId;
    WCHAR strings[1024] = {};
    ::LoadStringW(nullptr, resourceId, strings, 1024);
    CString all(strings);
    int newline = all.Find(u'\n');
    // Only the text before the first newline of the string resource becomes the title: "Doc\nMore"
    // gives "Doc".
    m_strTitle = newline < 0 ? all : all.Left(newline);
    // The template's one menu serves all its children.
    if (context && context->m_pNewDocTemplate && context->m_pNewDocTemplate->IsKindOf(RUNTIME_CLASS(CMultiDocTemplate)))
        m_hMenuShared = static_cast<CMultiDocTemplate*>(context->m_pNewDocTemplate)->m_hMenuShared;
    // A parent that is not an MDI frame becomes null, so Create falls back to the main window.
    CMDIFrameWnd* frame = nullptr;
    if (parent && parent->IsKindOf(RUNTIME_CLASS(CMDIFrameWnd)))
        frame = static_cast<CMDIFrameWnd*>(parent);
    // Created hidden: InitialUpdateFrame shows and activates it once its view is ready.
    style &= ~(WS_VISIBLE | WS_MAXIMIZE);
    CString title = m_strTitle;
    if (!Create(nullptr, title, style | WS_CHILD, RECT{CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT},
                frame, context))
        return FALSE;
    // With no creation context, the descendants receive WM_INITIALUPDATE here.
    if (!context)
        SendMessageToDescendants(WM_INITIALUPDATE, 0, 0, TRUE, TRUE);
    return TRUE;
}

int CMDIChildWnd::OnCreate(LPCREATESTRUCT cs)
{
    // The client hands the creation record of WM_MDICREATE; the context rides in its lParam.
    CREATESTRUCTW copy = *cs;
    auto* mcs = static_cast<MDICREATESTRUCTW*>(cs->lpCreateParams);
    copy.lpCreateParams = mcs ? reinterpret_cast<void*>(mcs->lParam) : nullptr;
    // The base frame sees the context itself, not the MDI record, so it can find the document and
    // view it needs.
    if (CFrameWnd::OnCreate(&copy) == -1)
        return -1;
    auto* context = static_cast<CCreateContext*>(copy.lpCreateParams);
    // The new child has already joined the document, so the numbers now include it.
    if (context && context->m_pCurrentDoc)
        RenumberChildren(context->m_pCurrentDoc, nullptr);
    return 0;
}

BOOL CMDIChildWnd::DestroyWindow()
{
    if (!m_hWnd)
        return FALSE;
    CMDIFrameWnd* frame = GetMDIFrame();
    // Without an MDI client the base destroy is used; otherwise the client destroys the window, so
    // it can update its own state, and TRUE is returned.
    if (!frame || !frame->m_hWndMDIClient)
        return CFrameWnd::DestroyWindow();
    MDIDestroy();
    return TRUE;
}

void CMDIChildWnd::OnSize(UINT type, int cx, int cy)
{
    CFrameWnd::OnSize(type, cx, cy);
    // Maximised or restored, the child's title leaves or joins the frame's own part of the caption.
    if (CMDIFrameWnd* frame = GetMDIFrame(); frame && frame->MDIGetActive() == this)
        frame->OnUpdateFrameTitle(TRUE);
}

void CMDIChildWnd::OnClose()
{
    // One of several windows on a document closes alone, without asking to save.
    CDocument* document = GetActiveDocument();
    // Only the last window on a document goes through the base close, which handles the document
    // as a whole.
    if (document && ChildrenOf(document).size() > 1) {
        DestroyWindow();
        return;
    }
    CFrameWnd::OnClose();
}

void CMDIChildWnd::OnDestroy()
{
    // Renumbering runs before the base teardown, passing this child as the one leaving.
    RenumberChildren(GetActiveDocument(), this);
    CWnd::OnDestroy();
}

void CMDIChildWnd::ActivateFrame(int command)
{
    BOOL maximized = FALSE;
    CMDIFrameWnd* frame = GetMDIFrame();
    CMDIChildWnd* active = frame ? frame->MDIGetActive(&maximized) : nullptr;
    if (command == -1) {
        // With -1 the child opens maximized when the active child is maximized or it has
        // WS_MAXIMIZE; a visible child that is not maximized gets no ShowWindow call.
        command = maximized || (GetStyle() & WS_MAXIMIZE) ? SW_SHOWMAXIMIZED : SW_SHOW;
        if (IsWindowVisible() && !maximized)
            command = -1;
    }
    if (command != -1)
        ShowWindow(command);
    // Activation goes through the frame only when this child is not already the active one.
    if (active != this)
        MDIActivate();
    BringWindowToTop();
    // The frame is raised only when it is already visible.
    if (frame && frame->IsWindowVisible())
        frame->ActivateFrame();
}

void CMDIChildWnd::OnUpdateFrameTitle(BOOL addToTitle)
{
    CDocument* document = GetActiveDocument();
    CString title = m_strTitle;
    if (addToTitle && (GetStyle() & FWS_ADDTOTITLE) && document) {
        title = document->GetTitle();
        // The window number is appended to the document title, so "Report" with number 2 reads
        // "Report:2".
        if (m_nWindow > 0) {
            CString number;
            number.Format(u":%d", m_nWindow);
            title += number;
        }
    }
    CString current;
    GetWindowText(current);
    // The text is set only when it differs from what the window already shows.
    if (current != title)
        SetWindowText(title);
    if (CMDIFrameWnd* frame = GetMDIFrame())
        frame->OnUpdateFrameTitle(addToTitle);
}

BOOL CMDIChildWnd::OnCmdMsg(UINT nID, int nCode, void* pExtra, AFX_CMDHANDLERINFO* pHandlerInfo)
{
    // The view (and its document), then this child; the frame and the application come after.
    if (m_pViewActive && m_pViewActive->OnCmdMsg(nID, nCode, pExtra, pHandlerInfo))
        return TRUE;
    // This skips CFrameWnd's routing, so the frame and the application are reached only through
    // the frame's own routing.
    return CWnd::OnCmdMsg(nID, nCode, pExtra, pHandlerInfo);
}

BOOL CMDIChildWnd::PreTranslateMessage(MSG* msg)
{
    // Keys are the frame's: its accelerators and the MDI keys, in CMDIFrameWnd::PreTranslateMessage.
    (void)msg;
    // Always FALSE, so the frame does all key translation.
    return FALSE;
}

LRESULT CMDIChildWnd::DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    // Unhandled messages go to the MDI child default procedure, which provides the behaviour MDI
    // children need.
    return ::DefMDIChildProcW(m_hWnd, message, wParam, lParam);
}

CMDIFrameWnd* CMDIChildWnd::GetMDIFrame() const
{
    HWND client = m_hWnd ? ::GetParent(m_hWnd) : nullptr;
    // The child's parent is the client, and the client's parent is the frame. Only a permanently
    // registered frame is found, and anything else gives null.
    CWnd* frame = client ? FromHandlePermanent(::GetParent(client)) : nullptr;
    return frame && frame->IsKindOf(RUNTIME_CLASS(CMDIFrameWnd)) ? static_cast<CMDIFrameWnd*>(frame) : nullptr;
}

void CMDIChildWnd::MDIActivate()
{
    if (CMDIFrameWnd* frame = GetMDIFrame())
        frame->MDIActivate(this);
}

void CMDIChildWnd::MDIDestroy()
{
    HWND client = ::GetParent(m_hWnd);
    ::SendMessageW(client, WM_MDIDESTROY, reinterpret_cast<WPARAM>(m_hWnd), 0);
}

void CMDIChildWnd::MDIMaximize() { ::SendMessageW(::GetParent(m_hWnd), WM_MDIMAXIMIZE, reinterpret_cast<WPARAM>(m_hWnd), 0); }
void CMDIChildWnd::MDIRestore() { ::SendMessageW(::GetParent(m_hWnd), WM_MDIRESTORE, reinterpret_cast<WPARAM>(m_hWnd), 0); }

void CMDIChildWnd::OnSysCommand(UINT id, LPARAM lParam)
{
    // Items an application adds to the system menu carry command ids: they are routed as commands.
    if (id < 0xF000) {
        if (OnCmdMsg(id, CN_COMMAND, nullptr, nullptr))
            return;
        if (CMDIFrameWnd* frame = GetMDIFrame(); frame && frame->CFrameWnd::OnCmdMsg(id, CN_COMMAND, nullptr, nullptr))
            return;
        // A low id that nobody handles is dropped and is not passed to the default handling.
        return;
    }
    Default();
    (void)lParam;
}

LRESULT CMDIChildWnd::OnMDIActivate(WPARAM, LPARAM lParam)
{
    CMDIFrameWnd* frame = GetMDIFrame();
    // In WM_MDIACTIVATE the lParam is the child being activated.
    auto activated = reinterpret_cast<HWND>(lParam);
    if (frame) {
        if (activated == m_hWnd) {
            // The active child's menu is the frame's; without one the frame's own returns.
            HMENU menu = m_hMenuShared ? m_hMenuShared : frame->m_hMenuDefault;
            // A child without its own shared menu puts the frame's default menu back, with the
            // Window popup found inside it.
            frame->MDISetMenu(menu, frame->GetWindowMenuPopup(menu));
            ::DrawMenuBar(frame->m_hWnd);
            frame->OnUpdateFrameTitle(TRUE);
        } else if (!activated) {
            frame->MDISetMenu(frame->m_hMenuDefault, frame->GetWindowMenuPopup(frame->m_hMenuDefault));
            ::DrawMenuBar(frame->m_hWnd);
            frame->OnUpdateFrameTitle(TRUE);
        }
    }
    // The view gets focus only when the frame is the active top-level window.
    if (activated == m_hWnd && m_pViewActive && m_pViewActive->m_hWnd && frame
        && ::GetActiveWindow() == frame->m_hWnd)
        m_pViewActive->SetFocus();
    return Default();
}
