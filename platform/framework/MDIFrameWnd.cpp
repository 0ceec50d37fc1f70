/*
 * Makes an "MDICLIENT" window the frame's client area and hands it the menu bar's "Window" popup,
 * so the client lists the document frames there. Commands, keyboard accelerators, the active
 * document and the active frame are all resolved through ActiveChildForCommands before the frame
 * handles them itself, and unhandled messages go to DefFrameProcW with the client's handle. The
 * MDI* methods are thin wrappers that send the matching WM_MDI* message to m_hWndMDIClient, so
 * they need OnCreateClient to have run first. Closing asks each shown document to save before
 * anything is hidden or closed.
 */
#include "platform/framework/MDIFrameWnd.h"

#include <vector>

#include "platform/framework/CmdUI.h"
#include "platform/framework/DocTemplate.h"
#include "platform/framework/Document.h"
#include "platform/framework/FrameworkMessages.h"
#include "platform/framework/MDIChildWnd.h"
#include "platform/framework/Menu.h"
#include "platform/framework/View.h"
#include "platform/framework/WinApp.h"
#include "platform/user/Menus.h"
#include "platform/user/User.h"

// Lets the framework create this frame from its runtime class, and lets IsKindOf checks recognise
// it.
IMPLEMENT_DYNCREATE(CMDIFrameWnd, CFrameWnd)

BEGIN_MESSAGE_MAP(CMDIFrameWnd, CFrameWnd)
    ON_WM_CLOSE()
    ON_WM_DESTROY()
    ON_COMMAND(ID_WINDOW_NEW, &CMDIFrameWnd::OnWindowNew)
    ON_COMMAND_EX(ID_WINDOW_ARRANGE, &CMDIFrameWnd::OnMDIWindowCmd)
    ON_COMMAND_EX(ID_WINDOW_CASCADE, &CMDIFrameWnd::OnMDIWindowCmd)
    ON_COMMAND_EX(ID_WINDOW_TILE_HORZ, &CMDIFrameWnd::OnMDIWindowCmd)
    ON_COMMAND_EX(ID_WINDOW_TILE_VERT, &CMDIFrameWnd::OnMDIWindowCmd)
    ON_UPDATE_COMMAND_UI(ID_WINDOW_ARRANGE, &CMDIFrameWnd::OnUpdateMDIWindowCmd)
    ON_UPDATE_COMMAND_UI(ID_WINDOW_CASCADE, &CMDIFrameWnd::OnUpdateMDIWindowCmd)
    ON_UPDATE_COMMAND_UI(ID_WINDOW_TILE_HORZ, &CMDIFrameWnd::OnUpdateMDIWindowCmd)
    ON_UPDATE_COMMAND_UI(ID_WINDOW_TILE_VERT, &CMDIFrameWnd::OnUpdateMDIWindowCmd)
    ON_UPDATE_COMMAND_UI(ID_WINDOW_NEW, &CMDIFrameWnd::OnUpdateMDIWindowCmd)
END_MESSAGE_MAP()

BOOL CMDIFrameWnd::LoadFrame(UINT resourceId, DWORD style, CWnd* parent, CCreateContext* context)
{
    // The frame's own title stays plain: the active child's document joins it in OnUpdateFrameTitle.
    return CFrameWnd::LoadFrame(resourceId, style | WS_CLIPCHILDREN, parent, context);
}

// Walks the popups from the last one back, so the rightmost popup that holds any of the five
// consecutive IDs ID_WINDOW_NEW..ID_WINDOW_TILE_VERT is the one chosen.
HMENU CMDIFrameWnd::GetWindowMenuPopup(HMENU menuBar)
{
    // With no bar there is no "Window" menu, and the client then keeps no list of children.
    if (!menuBar)
        return nullptr;
    int count = ::GetMenuItemCount(menuBar);
    for (int i = count - 1; i >= 0; --i) {
        HMENU popup = ::GetSubMenu(menuBar, i);
        if (!popup)
            continue;
        int items = ::GetMenuItemCount(popup);
        for (int j = 0; j < items; ++j) {
            // An item that opens a submenu gives -1 here, which falls outside the range, so nested
            // popups never match.
            UINT id = ::GetMenuItemID(popup, j);
            if (id >= ID_WINDOW_NEW && id <= ID_WINDOW_TILE_VERT)
                return popup;
        }
    }
    return nullptr;
}

// The creation context is not used: the client starts empty, and children are added later through
// document templates.
BOOL CMDIFrameWnd::OnCreateClient(LPCREATESTRUCT cs, CCreateContext*)
{
    // The CMenu only carries the popup's handle into CreateClient.
    CMenu windowMenu;
    windowMenu.m_hMenu = GetWindowMenuPopup(::GetMenu(m_hWnd));
    BOOL made = CreateClient(cs, &windowMenu);
    // Clearing the handle means the temporary no longer refers to the bar's popup when it goes out
    // of scope.
    windowMenu.m_hMenu = nullptr;
    return made;
}

BOOL CMDIFrameWnd::CreateClient(LPCREATESTRUCT, CMenu* windowMenu)
{
    // The client adds one item per child to this menu, with command IDs counting up from
    // AFX_IDM_FIRST_MDICHILD; a null menu means no list.
    CLIENTCREATESTRUCT ccs{windowMenu ? windowMenu->m_hMenu : nullptr, AFX_IDM_FIRST_MDICHILD};
    RECT area{};
    ::GetClientRect(m_hWnd, &area);
    // The client is sized to the frame's current client rectangle and gets the first-pane ID.
    // MDICLIENT needs the CLIENTCREATESTRUCT as its creation parameter.
    m_hWndMDIClient = ::CreateWindowExW(WS_EX_CLIENTEDGE, u"MDICLIENT", nullptr,
                                        WS_CHILD | WS_VISIBLE | WS_CLIPCHILDREN | WS_CLIPSIBLINGS, 0, 0,
                                        area.right, area.bottom, m_hWnd,
                                        reinterpret_cast<HMENU>(static_cast<UINT_PTR>(AFX_IDW_PANE_FIRST)), nullptr,
                                        &ccs);
    return m_hWndMDIClient != nullptr;
}

// *maximized is cleared first, so the caller gets a defined value even when there is no client.
// WM_MDIGETACTIVE then writes the active child's maximised state through it.
CMDIChildWnd* CMDIFrameWnd::MDIGetActive(BOOL* maximized) const
{
    if (maximized)
        *maximized = FALSE;
    if (!m_hWndMDIClient)
        return nullptr;
    auto hwnd = reinterpret_cast<HWND>(::SendMessageW(m_hWndMDIClient, WM_MDIGETACTIVE, 0,
                                                      reinterpret_cast<LPARAM>(maximized)));
    // Only windows that have a framework object and are CMDIChildWnd count; any other active child
    // gives null.
    CWnd* wnd = FromHandlePermanent(hwnd);
    return wnd && wnd->IsKindOf(RUNTIME_CLASS(CMDIChildWnd)) ? static_cast<CMDIChildWnd*>(wnd) : nullptr;
}

void CMDIFrameWnd::MDIActivate(CWnd* child)
{
    ::SendMessageW(m_hWndMDIClient, WM_MDIACTIVATE, reinterpret_cast<WPARAM>(child ? child->m_hWnd : nullptr), 0);
}

// A wParam of 0 steps from the active child; an lParam of 0 goes to the next child and 1 to the
// previous one.
void CMDIFrameWnd::MDINext() { ::SendMessageW(m_hWndMDIClient, WM_MDINEXT, 0, 0); }
void CMDIFrameWnd::MDIPrev() { ::SendMessageW(m_hWndMDIClient, WM_MDINEXT, 0, 1); }

// child must not be null, because its handle is read directly; the same holds for MDIRestore.
void CMDIFrameWnd::MDIMaximize(CWnd* child)
{
    ::SendMessageW(m_hWndMDIClient, WM_MDIMAXIMIZE, reinterpret_cast<WPARAM>(child->m_hWnd), 0);
}

void CMDIFrameWnd::MDIRestore(CWnd* child)
{
    ::SendMessageW(m_hWndMDIClient, WM_MDIRESTORE, reinterpret_cast<WPARAM>(child->m_hWnd), 0);
}

void CMDIFrameWnd::MDICascade(int how) { ::SendMessageW(m_hWndMDIClient, WM_MDICASCADE, static_cast<WPARAM>(how), 0); }
void CMDIFrameWnd::MDITile(int how) { ::SendMessageW(m_hWndMDIClient, WM_MDITILE, static_cast<WPARAM>(how), 0); }

// Returns what the client reports as the previous bar menu, so a caller can put it back later.
HMENU CMDIFrameWnd::MDISetMenu(HMENU menu, HMENU windowMenu)
{
    return reinterpret_cast<HMENU>(::SendMessageW(m_hWndMDIClient, WM_MDISETMENU, reinterpret_cast<WPARAM>(menu),
                                                  reinterpret_cast<LPARAM>(windowMenu)));
}

// With no active child, commands and updates are aimed at the frame itself.
CFrameWnd* CMDIFrameWnd::GetActiveFrame()
{
    CMDIChildWnd* child = ActiveChildForCommands();
    return child ? static_cast<CFrameWnd*>(child) : this;
}

CDocument* CMDIFrameWnd::GetActiveDocument()
{
    CMDIChildWnd* child = ActiveChildForCommands();
    return child ? child->GetActiveDocument() : nullptr;
}

BOOL CMDIFrameWnd::OnCmdMsg(UINT nID, int nCode, void* pExtra, AFX_CMDHANDLERINFO* pHandlerInfo)
{
    // The active child (its view, its document, itself) first, then the frame and the application.
    CMDIChildWnd* child = ActiveChildForCommands();
    // The child gets the first chance; only a FALSE from it passes the command on to the frame and
    // the application.
    if (child && child->OnCmdMsg(nID, nCode, pExtra, pHandlerInfo))
        return TRUE;
    return CFrameWnd::OnCmdMsg(nID, nCode, pExtra, pHandlerInfo);
}

BOOL CMDIFrameWnd::PreTranslateMessage(MSG* msg)
{
    // Only keyboard messages are pre-translated here; every other message returns FALSE.
    if (msg->message >= WM_KEYFIRST && msg->message <= WM_KEYLAST) {
        CMDIChildWnd* child = ActiveChildForCommands();
        // The child's own table is tried first, and only when it has one. The call goes to the
        // base-class version directly, which skips CMDIChildWnd's own override.
        if (child && child->m_hAccelTable && child->CFrameWnd::PreTranslateMessage(msg))
            return TRUE;
        if (CFrameWnd::PreTranslateMessage(msg))
            return TRUE;
        // This gives the standard MDI keys such as Ctrl+F4 and Ctrl+F6 to the client, after both
        // accelerator tables have declined the key.
        if ((msg->message == WM_KEYDOWN || msg->message == WM_SYSKEYDOWN) && ::TranslateMDISysAccel(m_hWndMDIClient, msg))
            return TRUE;
    }
    return FALSE;
}

LRESULT CMDIFrameWnd::DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    // DefFrameProcW needs the client's handle to pass on child-activation commands from the
    // "Window" menu and to resize the client along with the frame.
    return ::DefFrameProcW(m_hWnd, m_hWndMDIClient, message, wParam, lParam);
}

void CMDIFrameWnd::OnUpdateFrameTitle(BOOL addToTitle)
{
    BOOL maximized = FALSE;
    // Example: with title "App" and a non-maximised child "Doc:2", the caption becomes "App -
    // Doc:2". When the child is maximised the caption is set to plain "App", even if it looks the
    // same, so the client can add the child's name itself.
    CMDIChildWnd* child = MDIGetActive(&maximized);
    // A maximised child's title joins the caption through the MDI client ("App - [Doc]").
    const CString title = TitleWithChild(addToTitle && !maximized ? child : nullptr);
    CString current;
    GetWindowText(current);
    // An unchanged caption is not set again.
    if (current != title || maximized)
        SetWindowText(title);
}

CString CMDIFrameWnd::TitleWithChild(CMDIChildWnd* child) const
{
    CString title = m_strTitle;
    if (child && (GetStyle() & FWS_ADDTOTITLE)) {
        CString childTitle;
        child->GetWindowText(childTitle);
        // A child with an empty caption adds nothing, not even the separator.
        if (!childTitle.IsEmpty()) {
            title += u" - ";
            title += childTitle;
        }
    }
    return title;
}

void CMDIFrameWnd::RecalcLayout(BOOL notify)
{
    CFrameWnd::RecalcLayout(notify);
}

void CMDIFrameWnd::OnClose()
{
    CWinApp* app = AfxGetApp();
    // Only the application's main window takes this path; any other MDI frame closes just the
    // documents shown in it.
    if (app && app->m_pMainWnd == this) {
        // The application's frame closes the application's documents, whichever frame shows them.
        if (!app->SaveAllModified())
            return;
        // The handle is kept because closing the documents may destroy this frame together with
        // its object.
        HWND self = m_hWnd;
        app->HideApplication();
        BeforeCloseAllDocuments();
        app->CloseAllDocuments(FALSE);
        // A document may have taken the frame with it.
        if (::IsWindow(self))
            ::DestroyWindow(self);
        return;
    }
    // Every document shown here is asked first; one refusal keeps everything open.
    std::vector<CDocument*> documents;
    // Only the client's direct children are visited. A document shown in several children is
    // collected once, so it is asked once.
    for (HWND h = ::GetWindow(m_hWndMDIClient, GW_CHILD); h; h = ::GetWindow(h, GW_HWNDNEXT)) {
        CWnd* wnd = FromHandlePermanent(h);
        if (!wnd || !wnd->IsKindOf(RUNTIME_CLASS(CMDIChildWnd)))
            continue;
        CDocument* document = static_cast<CMDIChildWnd*>(wnd)->GetActiveDocument();
        if (document && std::find(documents.begin(), documents.end(), document) == documents.end())
            documents.push_back(document);
    }
    // If any one document refuses, the close stops before anything has been hidden or closed.
    for (CDocument* document : documents)
        if (!document->SaveModified())
            return;
    ShowWindow(SW_HIDE);
    BeforeCloseAllDocuments();
    for (CDocument* document : documents) {
        // Each document has already been saved or declined by SaveModified, so the flag is cleared
        // and closing it asks nothing more.
        document->SetModifiedFlag(FALSE);
        // Documents that are not auto-deleted stay open; their child windows still go with the
        // frame below.
        if (document->m_bAutoDelete)
            document->OnCloseDocument();
    }
    // Children without a document (or whose document stays) go with the frame.
    DestroyWindow();
}

void CMDIFrameWnd::OnDestroy()
{
    // A template's shared menu outlives the frame: the frame's own goes back before it is destroyed.
    if (m_hMenuDefault && ::GetMenu(m_hWnd) != m_hMenuDefault)
        ::SetMenu(m_hWnd, m_hMenuDefault);
    CFrameWnd::OnDestroy();
}

// Opens another frame on the active child's document through that document's template, passing the
// current child along to CreateNewFrame.
void CMDIFrameWnd::OnWindowNew()
{
    CMDIChildWnd* child = MDIGetActive();
    CDocument* document = child ? child->GetActiveDocument() : nullptr;
    CDocTemplate* docTemplate = document ? document->GetDocTemplate() : nullptr;
    // With no active child, no document or no template, nothing is created and a failure message
    // is shown.
    if (!docTemplate) {
        AfxMessageBox(AFX_IDP_COMMAND_FAILURE);
        return;
    }
    CFrameWnd* frame = docTemplate->CreateNewFrame(document, child);
    if (!frame) {
        AfxMessageBox(AFX_IDP_COMMAND_FAILURE);
        return;
    }
    // Finishes the new frame, so it shows as a further view of the same document.
    docTemplate->InitialUpdateFrame(frame, document);
}

// An ON_COMMAND_EX handler: TRUE marks the command as handled, and FALSE for any other ID lets
// routing go on.
BOOL CMDIFrameWnd::OnMDIWindowCmd(UINT id)
{
    switch (id) {
    case ID_WINDOW_ARRANGE:
        ::SendMessageW(m_hWndMDIClient, WM_MDIICONARRANGE, 0, 0);
        return TRUE;
    case ID_WINDOW_CASCADE:
        // Uses the default "how" of 0.
        MDICascade();
        return TRUE;
    case ID_WINDOW_TILE_HORZ:
        MDITile(MDITILE_HORIZONTAL);
        return TRUE;
    case ID_WINDOW_TILE_VERT:
        MDITile(MDITILE_VERTICAL);
        return TRUE;
    default:
        return FALSE;
    }
}

// Serves all five window commands, including ID_WINDOW_NEW: each is enabled only while a child is
// active.
void CMDIFrameWnd::OnUpdateMDIWindowCmd(CCmdUI* cmdUI) { cmdUI->Enable(MDIGetActive() != nullptr); }
