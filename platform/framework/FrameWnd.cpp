/*
 * Builds and runs a frame window. LoadFrame reads the resource id's string, menu, icon and
 * accelerators, then calls CreateEx; the resulting WM_CREATE reaches OnCreate, which makes the
 * view from the creation context and lays the frame out. Layout and caption changes can be asked
 * for at any time through DelayRecalcLayout and DelayUpdateFrameTitle, which only set bits in
 * m_nIdleFlags for OnIdleUpdateCmdUI to read and clear. Menu tracking and SetMessageText both end
 * in WM_SETMESSAGESTRING, whose handler keeps m_nIDTracking and m_nIDLastMessage and writes the
 * prompt into the status bar. Tool tips and prompts come from the same command strings: the prompt
 * sits before the first newline and the tip after it.
 */
#include "platform/framework/FrameWnd.h"

#include <algorithm>
#include <iterator>

#include "platform/base/ResourceModule.h"
#include "platform/controls/Controls.h"
#include "platform/framework/CreateContext.h"
#include "platform/framework/CmdUI.h"
#include "platform/framework/Document.h"
#include "platform/framework/Menu.h"
#include "platform/framework/RuntimeCreation.h"
#include "platform/framework/View.h"
#include "platform/framework/WinApp.h"
#include "platform/gdi/ImageLoading.h"
#include "platform/user/Menus.h"
#include "platform/user/User.h"

IMPLEMENT_DYNCREATE(CFrameWnd, CWnd)

namespace {
// WM_SETICON's wParam values for the small and the big icon.
constexpr WPARAM IconSmall = 0;
constexpr WPARAM IconBig = 1;

// A menu item as a command update leaves it.
class MenuItemCmdUI : public CCmdUI {
public:
    // Calls the base first so it sees the call too, then greys or enables the item by its position
    // in the menu.
    void Enable(BOOL on) override
    {
        CCmdUI::Enable(on);
        ::EnableMenuItem(m_pMenu->m_hMenu, m_nIndex, MF_BYPOSITION | (on ? MF_ENABLED : MF_GRAYED));
    }
    void SetCheck(int check) override
    {
        ::CheckMenuItem(m_pMenu->m_hMenu, m_nIndex, MF_BYPOSITION | (check ? MF_CHECKED : MF_UNCHECKED));
    }
    void SetText(LPCWSTR text) override
    {
        // ModifyMenuW replaces all of an item's flags, so the grey, disabled and checked bits are
        // read first and passed back. Without them a renamed item would come back enabled and
        // unchecked.
        UINT state = ::GetMenuState(m_pMenu->m_hMenu, m_nIndex, MF_BYPOSITION) & (MF_GRAYED | MF_DISABLED | MF_CHECKED);
        ::ModifyMenuW(m_pMenu->m_hMenu, m_nIndex, MF_BYPOSITION | MF_STRING | state, m_nID, text);
    }
};

LPCWSTR FrameWindowClass()
{
    // The lambda runs once, on first use, so the class is registered a single time however many
    // frames and views are made.
    static const bool registered = [] {
        WNDCLASSEXW info{};
        info.cbSize = sizeof info;
        info.style = CS_DBLCLKS | CS_HREDRAW | CS_VREDRAW;
        info.lpfnWndProc = &DefWindowProcW;
        info.hCursor = LoadCursorW(nullptr, IDC_ARROW);
        // Window classes use the system colour index plus one to stand for that colour's brush.
        info.hbrBackground = reinterpret_cast<HBRUSH>(static_cast<UINT_PTR>(COLOR_WINDOW + 1));
        info.lpszClassName = u"BrimvaleFrameOrView";
        RegisterClassExW(&info);
        return true;
    }();
    (void)registered;
    return u"BrimvaleFrameOrView";
}
} // namespace

BEGIN_MESSAGE_MAP(CFrameWnd, CWnd)
    ON_WM_CREATE()
    ON_WM_CLOSE()
    ON_WM_SIZE()
    ON_WM_SETFOCUS()
    ON_WM_MENUSELECT()
    ON_WM_INITMENUPOPUP()
    ON_MESSAGE(WM_SETMESSAGESTRING, &CFrameWnd::OnSetMessageString)
    ON_MESSAGE(WM_IDLEUPDATECMDUI, &CFrameWnd::OnIdleUpdateCmdUI)
    ON_COMMAND_EX(ID_VIEW_TOOLBAR, &CFrameWnd::OnBarCheck)
    ON_COMMAND_EX(ID_VIEW_STATUS_BAR, &CFrameWnd::OnBarCheck)
    ON_UPDATE_COMMAND_UI(ID_VIEW_TOOLBAR, &CFrameWnd::OnUpdateControlBarMenu)
    ON_UPDATE_COMMAND_UI(ID_VIEW_STATUS_BAR, &CFrameWnd::OnUpdateControlBarMenu)
    ON_MESSAGE(WM_ACTIVATE, &CFrameWnd::OnActivateForFloating)
END_MESSAGE_MAP()

BOOL CFrameWnd::PreCreateWindow(CREATESTRUCTW& cs)
{
    // A class the caller chose is kept; only an unset one gets the shared class.
    if (!cs.lpszClass)
        cs.lpszClass = FrameWindowClass();
    return CWnd::PreCreateWindow(cs);
}

BOOL CFrameWnd::LoadFrame(UINT resourceId, DWORD style, CWnd* parent, CCreateContext* context)
{
    // The id is kept as the frame's help id.
    m_nIDHelp = resourceId;
    WCHAR strings[1024] = {};
    LoadStringW(nullptr, resourceId, strings, 1024);
    CString all(strings);
    int newline = all.Find(u'\n');
    // Only the string's first field is the title: for "Editor\nNotes\n" the title is "Editor".
    m_strTitle = newline < 0 ? all : all.Left(newline);

    LPCWSTR name = MAKEINTRESOURCEW(resourceId);
    // Menu, icon and accelerators are all looked up under the same resource id as the string.
    HMENU menu = LoadMenuW(platform::ProgramResourceModule(), name);
    CString title = m_strTitle;
    // A frame whose creation fails deletes itself: nothing of it is touched after a failure.
    if (!CreateEx(0, nullptr, title, style, CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT,
                  parent ? parent->m_hWnd : nullptr, menu, context))
        return FALSE;
    // Read back from the window, so it is null when no menu was loaded.
    m_hMenuDefault = ::GetMenu(m_hWnd);
    if (HICON icon = LoadIconW(platform::ProgramResourceModule(), name)) {
        SendMessage(WM_SETICON, IconBig, reinterpret_cast<LPARAM>(icon));
        // The same icon serves as both the big and the small icon.
        SendMessage(WM_SETICON, IconSmall, reinterpret_cast<LPARAM>(icon));
    }
    m_hAccelTable = LoadAcceleratorsW(platform::ProgramResourceModule(), name);
    // With a context, WM_INITIALUPDATE is left to InitialUpdateFrame, which sends it itself;
    // sending it here as well would reach the views twice.
    if (!context)
        SendMessageToDescendants(WM_INITIALUPDATE, 0, 0, TRUE, TRUE);
    return TRUE;
}

int CFrameWnd::OnCreate(LPCREATESTRUCT cs)
{
    if (CWnd::OnCreate(cs) == -1)
        return -1;
    // The creation context arrives as lpCreateParams. A failed client makes WM_CREATE return -1,
    // which ends the window's creation.
    if (!OnCreateClient(cs, static_cast<CCreateContext*>(cs->lpCreateParams)))
        return -1;
    RecalcLayout();
    return 0;
}

BOOL CFrameWnd::OnCreateClient(LPCREATESTRUCT, CCreateContext* context)
{
    // With no context or no view class, the frame is built without a view and creation still
    // succeeds.
    if (context && context->m_pNewViewClass)
        return CreateView(context, AFX_IDW_PANE_FIRST) != nullptr;
    return TRUE;
}

CWnd* CFrameWnd::CreateView(CCreateContext* context, UINT id)
{
    // The view is made from its runtime class and given a zero rectangle; the RecalcLayout that
    // follows in OnCreate sizes it as the pane.
    auto* view = platform::CreateObjectOf<CWnd>(context->m_pNewViewClass);
    if (!view)
        return nullptr;
    // A view whose creation fails deletes itself.
    if (!view->Create(nullptr, nullptr, WS_CHILD | WS_VISIBLE, RECT{0, 0, 0, 0}, this, id, context))
        return nullptr;
    return view;
}

void CFrameWnd::RecalcLayout(BOOL)
{
    // Asked from inside a layout (a bar that moved): done once this one is over, not nested.
    if (m_bInRecalcLayout) {
        // Without notify, the nested request just becomes a layout at the next idle.
        DelayRecalcLayout(FALSE);
        return;
    }
    m_bInRecalcLayout = TRUE;
    // The pending layout bits are cleared before the bars move, so a request made while they move
    // survives to the next idle.
    m_nIdleFlags &= ~(idleLayout | idleNotify);
    // Every child id from 0 to 0xFFFF takes part. The space the bars leave goes to the view pane,
    // with m_rectBorder handed along.
    RepositionBars(0, 0xFFFF, AFX_IDW_PANE_FIRST, reposExtra, &m_rectBorder);
    m_bInRecalcLayout = FALSE;
}

// Repeated calls before an idle collapse into one layout.
void CFrameWnd::DelayRecalcLayout(BOOL notify) { m_nIdleFlags |= idleLayout | (notify ? static_cast<UINT>(idleNotify) : 0u); }

void CFrameWnd::DelayUpdateFrameTitle() { m_nIdleFlags |= idleTitle; }

void CFrameWnd::OnUpdateFrameTitle(BOOL addToTitle)
{
    CString title = m_strTitle;
    // Example: with FWS_ADDTOTITLE, a document titled "Notes.txt" and the frame title "Editor"
    // give "Notes.txt - Editor"; an untitled or missing document leaves "Editor".
    if (addToTitle && (GetStyle() & FWS_ADDTOTITLE)) {
        CDocument* document = GetActiveDocument();
        if (document && !document->GetTitle().IsEmpty()) {
            title = document->GetTitle();
            title += u" - ";
            title += m_strTitle;
        }
    }
    CString current;
    GetWindowText(current);
    // The caption is set only when it changes, so each idle update does not rewrite it.
    if (current != title)
        SetWindowText(title);
}

void CFrameWnd::SetActiveView(CView* view, BOOL) { m_pViewActive = view; }

CDocument* CFrameWnd::GetActiveDocument() { return m_pViewActive ? m_pViewActive->GetDocument() : nullptr; }

void CFrameWnd::InitialUpdateFrame(CDocument*, BOOL makeVisible)
{
    // With no view set, the child at the pane id becomes active if it is a CView.
    if (!m_pViewActive) {
        CWnd* pane = FromHandlePermanent(::GetDlgItem(m_hWnd, static_cast<int>(AFX_IDW_PANE_FIRST)));
        if (pane && pane->IsKindOf(RUNTIME_CLASS(CView)))
            SetActiveView(static_cast<CView*>(pane), FALSE);
    }
    // Views get their initial update before the frame is shown. The title comes last, once the
    // active view leads to a document.
    SendMessageToDescendants(WM_INITIALUPDATE, 0, 0, TRUE, TRUE);
    if (makeVisible)
        ActivateFrame();
    OnUpdateFrameTitle(TRUE);
}

void CFrameWnd::ActivateFrame(int command)
{
    // -1 lets the frame choose: a visible frame keeps its state with SW_SHOW, and a hidden one is
    // shown at its normal size with SW_SHOWNORMAL.
    if (command == -1)
        command = IsWindowVisible() ? SW_SHOW : SW_SHOWNORMAL;
    ShowWindow(command);
    BringWindowToTop();
}

void CFrameWnd::GetMessageString(UINT id, CString& message) const
{
    WCHAR text[512] = {};
    LoadStringW(nullptr, id, text, 512);
    message = text;
    int newline = message.Find(u'\n');
    // An id with no string leaves the text empty, since the buffer starts zeroed.
    if (newline >= 0)
        message = message.Left(newline);
}

CWnd* CFrameWnd::GetMessageBar() { return GetDlgItem(static_cast<int>(AFX_IDW_STATUS_BAR)); }

void CFrameWnd::SetMessageText(LPCWSTR text) { SendMessage(WM_SETMESSAGESTRING, 0, reinterpret_cast<LPARAM>(text)); }

void CFrameWnd::SetMessageText(UINT id) { SendMessage(WM_SETMESSAGESTRING, id, 0); }

BOOL CFrameWnd::OnCmdMsg(UINT nID, int nCode, void* pExtra, AFX_CMDHANDLERINFO* pHandlerInfo)
{
    // The active view (and through it its document) first, then the frame, then the application.
    if (m_pViewActive && m_pViewActive->OnCmdMsg(nID, nCode, pExtra, pHandlerInfo))
        return TRUE;
    // The frame's own message map runs only after the view has declined.
    if (CWnd::OnCmdMsg(nID, nCode, pExtra, pHandlerInfo))
        return TRUE;
    CWinApp* app = AfxGetApp();
    // With no application object, a command nobody took reports FALSE.
    return app && app->OnCmdMsg(nID, nCode, pExtra, pHandlerInfo);
}

BOOL CFrameWnd::PreTranslateMessage(MSG* msg)
{
    if (CWnd::PreTranslateMessage(msg))
        return TRUE;
    // Only keyboard messages are checked, and only when the frame has a table; a translated key is
    // consumed here and arrives as a command.
    if (msg->message >= WM_KEYFIRST && msg->message <= WM_KEYLAST && m_hAccelTable)
        return TranslateAcceleratorW(m_hWnd, m_hAccelTable, msg) != 0;
    return FALSE;
}

BOOL CFrameWnd::OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* result)
{
    if (CWnd::OnNotify(wParam, lParam, result))
        return TRUE;
    auto* header = reinterpret_cast<NMHDR*>(lParam);
    // Tool tips are handled only when the base class did not take the notification.
    return header && header->code == TTN_NEEDTEXTW && OnToolTipText(header, result);
}

BOOL CFrameWnd::OnToolTipText(NMHDR* header, LRESULT* result)
{
    auto* info = reinterpret_cast<NMTTDISPINFOW*>(header);
    UINT_PTR id = header->idFrom;
    // With TTF_IDISHWND the sender gave a child window's handle, which is turned into that child's
    // control id.
    if (info->uFlags & TTF_IDISHWND)
        id = static_cast<UINT_PTR>(::GetDlgCtrlID(reinterpret_cast<HWND>(id)));
    if (result)
        *result = 0;
    // Command strings use 16-bit ids, so 0 and larger ids get no text here and the notification
    // reports FALSE.
    if (id == 0 || id > 0xFFFF)
        return FALSE;
    // A command's string is its prompt, "\n", then its tip: the tip is the second field.
    CString full;
    GetMessageStringFull(static_cast<UINT>(id), full);
    int newline = full.Find(u'\n');
    CString tip;
    if (newline >= 0) {
        // Example: "Open a file\nOpen\nx" gives "Open", and a string with no newline gives an
        // empty tip.
        tip = full.Mid(newline + 1);
        int end = tip.Find(u'\n');
        if (end >= 0)
            tip = tip.Left(end);
    }
    constexpr int TipRoom = static_cast<int>(std::size(NMTTDISPINFOW{}.szText));
    // Text longer than the notification's own buffer is cut to leave room for the terminator.
    int length = std::min(tip.GetLength(), TipRoom - 1);
    std::copy(static_cast<LPCWSTR>(tip), static_cast<LPCWSTR>(tip) + length, info->szText);
    info->szText[length] = 0;
    // lpszText points into the notification itself, so the text outlives the local strings.
    info->lpszText = info->szText;
    return TRUE;
}

void CFrameWnd::GetMessageStringFull(UINT id, CString& text) const
{
    WCHAR buffer[512] = {};
    LoadStringW(nullptr, id, buffer, 512);
    text = buffer;
}

// The C++ object goes with its window: once the window is destroyed the object is gone, so no
// member may be used after DestroyWindow.
void CFrameWnd::PostNcDestroy() { delete this; }

void CFrameWnd::OnClose()
{
    CDocument* document = GetActiveDocument();
    // A document that refuses keeps both itself and the frame open.
    if (document && !DocumentAllowsClose(document))
        return; // the user kept the document
    if (document && document->m_bAutoDelete) {
        // Returns at once because the frame object no longer exists here.
        document->OnCloseDocument(); // destroys this frame
        return;
    }
    DestroyWindow();
}

BOOL CFrameWnd::DocumentAllowsClose(CDocument* document) { return document->CanCloseFrame(this); }

void CFrameWnd::OnSize(UINT type, int cx, int cy)
{
    CWnd::OnSize(type, cx, cy);
    // A minimized frame has no client area to lay out; the layout is redone by the WM_SIZE of its
    // restore.
    if (type != SIZE_MINIMIZED)
        RecalcLayout();
}

void CFrameWnd::OnSetFocus(CWnd* old)
{
    // Focus given to the frame is passed to the active view as long as the view has a window.
    if (m_pViewActive && m_pViewActive->m_hWnd)
        m_pViewActive->SetFocus();
    else
        CWnd::OnSetFocus(old);
}

void CFrameWnd::OnMenuSelect(UINT itemId, UINT flags, HMENU menu)
{
    // Example: flags 0xFFFF with no menu mean the menus closed. A separator or sub-menu has no
    // prompt, so id 0 clears the bar.
    if (flags == platform::afx::MenuSelectClosed && !menu)
        m_nIDTracking = AFX_IDS_IDLEMESSAGE; // the menus closed: back to the idle prompt
    else if (flags & (MF_SEPARATOR | MF_POPUP))
        m_nIDTracking = 0;
    else
        m_nIDTracking = itemId;
    // The message is sent only when the prompt changes, so moving within one item does not rewrite
    // the status bar.
    if (m_nIDTracking != m_nIDLastMessage)
        SendMessage(WM_SETMESSAGESTRING, m_nIDTracking, 0);
}

void CFrameWnd::OnInitMenuPopup(CMenu* popup, UINT, BOOL sysMenu)
{
    // System menus and popups without a handle are left alone.
    if (sysMenu || !popup || !popup->m_hMenu)
        return;
    MenuItemCmdUI ui;
    ui.m_pMenu = popup;
    int count = ::GetMenuItemCount(popup->m_hMenu);
    for (int index = 0; index < count; ++index) {
        ui.m_nIndex = static_cast<UINT>(index);
        ui.m_nIndexMax = static_cast<UINT>(count);
        // Cast to UINT, a sub-menu's -1 is not below 0xF000, so sub-menus are updated the way
        // system commands are and are never greyed for lack of a handler.
        ui.m_nID = ::GetMenuItemID(popup->m_hMenu, index); // 0 for a separator, -1 for a sub-menu
        // A system command (a window's system menu tracked as a popup) has no handler here and is
        // never disabled for want of one.
        ui.DoUpdate(this, ui.m_nID < 0xF000);
    }
}

LRESULT CFrameWnd::OnSetMessageString(WPARAM wParam, LPARAM lParam)
{
    // Returns the id shown before, and makes the given id both the last shown and the tracked one.
    UINT previous = m_nIDLastMessage;
    m_nIDLastMessage = static_cast<UINT>(wParam);
    m_nIDTracking = static_cast<UINT>(wParam);
    if (CWnd* bar = GetMessageBar(); bar && bar->m_hWnd) {
        CString text;
        // Text in lParam wins over an id; with neither, the bar is cleared.
        if (lParam)
            text = reinterpret_cast<LPCWSTR>(lParam);
        else if (wParam)
            GetMessageString(static_cast<UINT>(wParam), text);
        bar->SetWindowText(text);
    }
    return previous;
}

LRESULT CFrameWnd::OnIdleUpdateCmdUI(WPARAM wParam, LPARAM)
{
    // The flags are copied and cleared before any work. A request made during this layout or title
    // update then lands in fresh flags for the next idle instead of being wiped.
    UINT flags = m_nIdleFlags;
    m_nIdleFlags = 0;
    if (flags & idleLayout)
        RecalcLayout((flags & idleNotify) != 0);
    if (flags & idleTitle)
        OnUpdateFrameTitle(TRUE);
    // Floating frames are not the main window's descendants: their bars are updated from here.
    SendToFloatingFrames(WM_IDLEUPDATECMDUI, wParam, 0);
    return 0;
}
