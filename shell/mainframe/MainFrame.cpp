/*
 * Builds and runs the program's main window. OnCreate makes the toolbar, status bar and docked log
 * bar, loads toolbar images and the saved bar layout, adds a tray icon, and lays a hidden progress
 * bar over the status bar's first pane. WM_PROGRESSCALL messages show, hide and place that bar,
 * set the queue pane's text, and swap the tray icon and tip. Window placement, bar layout, log bar
 * sizes and the minimise-to-tray flag go to the profile on close, on destroy, or through a
 * shutdown hook; placement is read back at the first show.
 */
#include "shell/mainframe/MainFrame.h"

#include <algorithm>
#include <iterator>

#include "dialogs/SoundSettings.h"
#include "logsink/LogSink.h"
#include "logsink/ModalDialogFlag.h"
#include "logsink/Progress.h"
#include "platform/base/ResourceModule.h"
#include "platform/controls/Controls.h"
#include "platform/framework/CmdUI.h"
#include "platform/framework/WinApp.h"
#include "platform/gdi/Icons.h"
#include "platform/gdi/ImageLoading.h"
#include "platform/user/Input.h"
#include "platform/user/MessageBox.h"
#include "platform/user/User.h"
#include "platform/user/WindowGeometry.h"
#include "shell/mainframe/SplashWnd.h"
#include "shell/taskview/QuorvelView.h"
#include "shell/taskview/SettingsCommands.h"

IMPLEMENT_DYNCREATE(CMainFrame, CFrameWnd)

namespace {
constexpr UINT IdleIconId = 128;
constexpr UINT FirstBusyIconId = 130;
constexpr UINT ToolbarId = 128;
constexpr UINT ToolbarBitmapId = 154;
constexpr UINT ToolbarHotBitmapId = 155;
constexpr UINT MainMenuId = 128;
constexpr UINT MenuImagesToolbarId = 139;
constexpr UINT TrayMenuId = 137;
constexpr UINT TrayIconId = 1;
// A stored placement is written and accepted only at this exact size, and the assert ties the
// number to the structure.
constexpr UINT PlacementBytes = 44;
static_assert(sizeof(WINDOWPLACEMENT) == PlacementBytes);

const char16_t FirstTip[] = u"Backup manager.\r\nLeft click - activate program, right click - context menu.";

// Pane 0 is the message pane the progress bar covers; the queue indicator's text comes from
// ProgressCallQueueText.
const UINT indicators[] = {ID_SEPARATOR, ID_INDICATOR_QUEUE};

void CopyTip(NOTIFYICONDATAW& record, const char16_t* tip)
{
    // At most room - 1 characters are copied and a zero always follows: with szTip's 128
    // characters, a 200-character tip keeps 127.
    constexpr size_t room = std::size(NOTIFYICONDATAW{}.szTip);
    size_t length = std::min(std::char_traits<char16_t>::length(tip), room - 1);
    std::copy(tip, tip + length, record.szTip);
    record.szTip[length] = 0;
}

// Each button shows the part after "\n" of its command's string, on at most three rows, and the
// bar takes the size the control gives its buttons then.
void SetUpToolbarButtons(CTkCoolToolBar& bar)
{
    // A 60-pixel width cap together with three text rows makes long button texts wrap instead of
    // widening the button.
    bar.SetButtonWidthRange(0, 60);
    bar.SendMessage(TB_SETMAXTEXTROWS, 3, 0);
    bar.SetButtonTextsFromIds(0, 0xFFFF, 1);
    bar.UpdateSizes();
}

// A saved normal rectangle is moved (and if need be shrunk) onto the screen.
void KeepOnScreen(RECT& rect)
{
    int screenWidth = GetSystemMetrics(SM_CXSCREEN), screenHeight = GetSystemMetrics(SM_CYSCREEN);
    // Width and height are first held between a minimum and the screen size, then the corner is
    // clamped so the whole rectangle fits. On a 1920x1080 screen, {1800, 50, 2300, 450} keeps its
    // 500x400 size and becomes {1420, 50, 1920, 450}.
    int width = std::clamp<int>(rect.right - rect.left, 100, screenWidth);
    int height = std::clamp<int>(rect.bottom - rect.top, 60, screenHeight);
    int left = std::clamp<int>(rect.left, 0, screenWidth - width);
    int top = std::clamp<int>(rect.top, 0, screenHeight - height);
    rect = RECT{left, top, left + width, top + height};
}

// A shutdown ends the process without closing the window: what closing would keep is kept first.
void SaveMainFrameBeforeShutdown()
{
    // Does nothing unless the main window is this frame class and still has a window.
    auto* frame = dynamic_cast<CMainFrame*>(AfxGetMainWnd());
    if (!frame || !frame->m_hWnd)
        return;
    frame->SaveFrameState();
    if (CWinApp* app = AfxGetApp())
        app->WriteProfileInt(u"Main", u"MinToTray", frame->m_MinToTray);
}

HICON LoadSmallIcon(UINT id)
{
    // Loads from the program's resource module at the system small-icon size; a missing id yields
    // null.
    return static_cast<HICON>(LoadImageW(platform::ProgramResourceModule(), MAKEINTRESOURCEW(id), IMAGE_ICON,
                                         GetSystemMetrics(SM_CXSMICON), GetSystemMetrics(SM_CYSMICON), 0));
}
} // namespace

BEGIN_MESSAGE_MAP(CMainFrame, CFrameWnd)
    ON_WM_CREATE()
    ON_WM_SHOWWINDOW()
    ON_WM_SIZE()
    ON_WM_CLOSE()
    ON_WM_DESTROY()
    ON_WM_MENUCHAR()
    ON_MESSAGE(WM_SETMESSAGESTRING, &CMainFrame::OnSetMessageString)
    ON_MESSAGE(WM_TRAY_NOTIFY, &CMainFrame::OnTrayNotify)
    ON_MESSAGE(shell::WM_PROGRESSCALL, &CMainFrame::OnProgressCall)
    ON_WM_COPYDATA()
    ON_COMMAND_EX(ID_VIEW_TOOLBAR, &CMainFrame::OnViewToolbar)
    ON_UPDATE_COMMAND_UI(ID_VIEW_TOOLBAR, &CMainFrame::OnUpdateViewToolbar)
    ON_COMMAND(ID_VIEW_MIN_TO_TRAY, &CMainFrame::OnViewMinToTray)
    ON_COMMAND(ID_OPTIONS_DEFAULT_FOLDER, &CMainFrame::OnOptionsDefaultFolder)
    ON_UPDATE_COMMAND_UI(ID_VIEW_MIN_TO_TRAY, &CMainFrame::OnUpdateViewMinToTray)
    ON_COMMAND(ID_TRAY_SHOW, &CMainFrame::OnTrayShow)
    ON_COMMAND(ID_LOG_CLEAR, &CMainFrame::OnLogClearCommand)
    ON_COMMAND(ID_LOG_COPY, &CMainFrame::OnLogCopyCommand)
    ON_COMMAND(ID_VIEW_LOG_WINDOW, &CMainFrame::OnViewLogWindowCommand)
    ON_UPDATE_COMMAND_UI(ID_LOG_CLEAR, &CMainFrame::OnUpdateLogCommandItem)
    ON_UPDATE_COMMAND_UI(ID_LOG_COPY, &CMainFrame::OnUpdateLogCommandItem)
    ON_UPDATE_COMMAND_UI(ID_VIEW_LOG_WINDOW, &CMainFrame::OnUpdateViewLogWindowItem)
END_MESSAGE_MAP()

CMainFrame::CMainFrame()
{
    // Read before the window exists, so the first minimise already sees it; a missing value means
    // off.
    if (CWinApp* app = AfxGetApp())
        m_MinToTray = static_cast<int>(app->GetProfileInt(u"Main", u"MinToTray", 0));
}

CMainFrame::~CMainFrame() = default;

BOOL CMainFrame::PreCreateWindow(CREATESTRUCTW& cs) { return CFrameWnd::PreCreateWindow(cs); }

// The parameter is ignored: the caption is always m_strTitle, and it is set only when it differs.
void CMainFrame::OnUpdateFrameTitle(BOOL)
{
    CString current;
    GetWindowText(current);
    if (current != m_strTitle)
        SetWindowText(m_strTitle);
}

int CMainFrame::OnCreate(LPCREATESTRUCT cs)
{
    if (CFrameWnd::OnCreate(cs) == -1)
        return -1;

    // Any failure returns -1, which makes window creation fail.
    if (!m_wndToolBar.Create(this, WS_CHILD | WS_VISIBLE | CBRS_ALIGN_TOP | CBRS_BORDER_BOTTOM, ToolbarId) ||
        !m_wndToolBar.LoadToolBar(ToolbarId))
        return -1;
    SetUpToolbarButtons(m_wndToolBar);

    if (!m_wndStatusBar.Create(this) || !m_wndStatusBar.SetIndicators(indicators, static_cast<int>(std::size(indicators))))
        return -1;

    if (!m_wndLogBar.Create(u"Log window", this, IDW_LOG_BAR, WS_CHILD | WS_VISIBLE | CBRS_TOP))
        return -1;
    m_wndLogBar.SetBarStyle(m_wndLogBar.GetBarStyle() | CBRS_TOOLTIPS | CBRS_FLYBY | CBRS_SIZE_DYNAMIC);
    // Start-up warnings logged before the bar existed are shown first.
    for (const std::u16string& line : shell::TakeEarlyLines())
        m_wndLogBar.AddLine(line.c_str());

    if (!m_bmpToolbar.LoadBitmap(ToolbarBitmapId) || !m_bmpToolbarHot.LoadBitmap(ToolbarHotBitmapId))
        return -1;
    // Pure red in both bitmaps is the mask colour and comes out transparent; the second list is
    // the hot list, drawn under the cursor.
    m_ilToolbar.Create(24, 24, ILC_COLOR24 | ILC_MASK, 12, 12);
    m_ilToolbar.Add(&m_bmpToolbar, RGB(255, 0, 0));
    m_wndToolBar.SendMessage(TB_SETIMAGELIST, 0, reinterpret_cast<LPARAM>(m_ilToolbar.GetSafeHandle()));
    m_ilToolbarHot.Create(24, 24, ILC_COLOR24 | ILC_MASK, 12, 12);
    m_ilToolbarHot.Add(&m_bmpToolbarHot, RGB(255, 0, 0));
    m_wndToolBar.SendMessage(TB_SETHOTIMAGELIST, 0, reinterpret_cast<LPARAM>(m_ilToolbarHot.GetSafeHandle()));

    // Docking must be enabled on the frame before the bars can dock; the log bar starts at the
    // bottom.
    EnableDocking(CBRS_ALIGN_ANY);
    m_wndToolBar.EnableBarDocking(CBRS_ALIGN_ANY, 1);
    m_wndLogBar.EnableDocking(CBRS_ALIGN_ANY);
    DockControlBar(&m_wndToolBar);
    DockControlBar(&m_wndLogBar, AFX_IDW_DOCKBAR_BOTTOM);

    // Holding Shift at start-up skips the saved layout and keeps the default docking above.
    if (GetKeyState(VK_SHIFT) >= 0) {
        m_wndLogBar.LoadState(u"LogState");
        LoadBarState(u"BarStates");
        DelayRecalcLayout();
    }
    RecalcLayout();

    m_hIdleIcon = LoadSmallIcon(IdleIconId);
    // Busy icons are loaded from consecutive ids starting at FirstBusyIconId.
    for (UINT i = 0; i < std::size(m_hBusyIcons); ++i)
        m_hBusyIcons[i] = LoadSmallIcon(FirstBusyIconId + i);
    m_trayIcon = {};
    m_trayIcon.cbSize = 936;
    m_trayIcon.hWnd = m_hWnd;
    m_trayIcon.uID = TrayIconId;
    m_trayIcon.uFlags = NIF_MESSAGE | NIF_ICON | NIF_TIP;
    m_trayIcon.uCallbackMessage = WM_TRAY_NOTIFY;
    m_trayIcon.hIcon = m_hIdleIcon;
    CopyTip(m_trayIcon, FirstTip);
    // Mouse events on the icon come back as WM_TRAY_NOTIFY, handled by OnTrayNotify.
    Shell_NotifyIconW(NIM_ADD, &m_trayIcon);

    RECT pane{};
    m_wndStatusBar.GetItemRect(0, &pane);
    // Created without WS_VISIBLE over pane 0, the bar stays hidden until ProgressCallShowBar shows
    // it.
    if (!m_wndProgress.Create(WS_CHILD | PBS_SMOOTH, pane, &m_wndStatusBar, IDC_PROGRESS_BAR))
        return -1;
    shell::AttachProgressWindows(m_hWnd, m_wndProgress.m_hWnd);

    // From here until OnDestroy, a shutdown saves the frame's state through this hook.
    SetShutdownSaveHook(&SaveMainFrameBeforeShutdown);

    LogPrint(u"Program started");
    PlayEventSound(1);
    return 0;
}

void CMainFrame::OnShowWindow(BOOL show, UINT status)
{
    // Worked out before the base call changes visibility; only the first real show restores
    // placement and shows the splash screen.
    bool firstShow = show && !IsWindowVisible() && !m_bShownOnce;
    CFrameWnd::OnShowWindow(show, status);
    if (!firstShow)
        return;
    m_bShownOnce = true;
    if (CWinApp* app = AfxGetApp()) {
        BYTE* data = nullptr;
        UINT bytes = 0;
        // Only a whole placement record is applied, kept on the screen whatever the profile says.
        if (app->GetProfileBinary(u"MainFrame", u"WP", &data, &bytes) && data && bytes == PlacementBytes) {
            WINDOWPLACEMENT placement{};
            std::copy(data, data + PlacementBytes, reinterpret_cast<BYTE*>(&placement));
            // length is set to the structure's size whatever value was stored.
            placement.length = sizeof placement;
            // Shown as saved, normal or maximised: never hidden or minimised by a stored value.
            if (placement.showCmd != SW_SHOWMAXIMIZED)
                placement.showCmd = SW_SHOWNORMAL;
            KeepOnScreen(placement.rcNormalPosition);
            ::SetWindowPlacement(m_hWnd, &placement);
        }
        // The profile call hands back a buffer allocated with new[]; it is freed here whether or
        // not it was used.
        delete[] data;
    }
    PlaceProgressBar();
    CSplashWnd::ShowSplashScreen(this);
}

void CMainFrame::OnSize(UINT type, int cx, int cy)
{
    // With the tray flag set, a minimise hides the window and skips the base handler.
    if (type == SIZE_MINIMIZED) {
        if (m_MinToTray) {
            ShowWindow(SW_HIDE); // only the tray icon remains
            return;
        }
        CFrameWnd::OnSize(type, cx, cy);
        return;
    }
    // The layout first, so the bar follows pane 0 where the status bar now puts it.
    CFrameWnd::OnSize(type, cx, cy);
    PlaceProgressBar();
}

LRESULT CMainFrame::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    WindowHandlerScope scope;
    return CFrameWnd::WindowProc(message, wParam, lParam);
}

void CMainFrame::OnClose()
{
    // A second close while the refusal below is shown is the same request.
    static bool refusing = false;
    // A close that DeferCloseWhileBusy takes is dropped here.
    if (refusing || DeferCloseWhileBusy(m_hWnd))
        return;
    // While a worker thread handle is set, the close is refused; the message box runs inside a
    // ModalDialogGuard scope, which ends before the flag is cleared.
    if (WorkerThreadHandle) {
        refusing = true;
        {
            ModalDialogGuard modal;
            MessageBoxW(m_hWnd, u"Cannot exit when backup is in progress. Please stop the tasks and try again.",
                        u"Warning", MB_ICONEXCLAMATION);
        }
        refusing = false;
        return;
    }
    // State is saved before the base close destroys the window and its bars.
    SaveFrameState();
    CFrameWnd::OnClose();
}

void CMainFrame::SaveFrameState()
{
    // A minimised frame saves nothing, so the profile keeps the last layout saved while it was not
    // minimised.
    if (!m_hWnd || IsIconic())
        return;
    if (CWinApp* app = AfxGetApp()) {
        WINDOWPLACEMENT placement{};
        placement.length = sizeof placement;
        if (::GetWindowPlacement(m_hWnd, &placement))
            app->WriteProfileBinary(u"MainFrame", u"WP", reinterpret_cast<LPBYTE>(&placement), PlacementBytes);
    }
    SaveBarState(u"BarStates");
    m_wndLogBar.SaveState(u"LogState");
}

void CMainFrame::OnDestroy()
{
    // Detaches the progress windows and clears the shutdown hook before the tray icon, the icons
    // and the window go.
    shell::DetachProgressWindows();
    SetShutdownSaveHook(nullptr);
    if (CWinApp* app = AfxGetApp())
        app->WriteProfileInt(u"Main", u"MinToTray", m_MinToTray);
    Shell_NotifyIconW(NIM_DELETE, &m_trayIcon);
    if (m_hIdleIcon) {
        DestroyIcon(m_hIdleIcon);
        m_hIdleIcon = nullptr;
    }
    // Each handle is nulled after destruction, so a second pass destroys nothing twice.
    for (HICON& icon : m_hBusyIcons) {
        if (icon)
            DestroyIcon(icon);
        icon = nullptr;
    }
    CFrameWnd::OnDestroy();
}

LRESULT CMainFrame::OnSetMessageString(WPARAM wParam, LPARAM lParam)
{
    if (m_wndProgress.m_hWnd && m_wndProgress.IsWindowVisible()) {
        // The progress bar keeps pane 0: the prompt is only remembered.
        UINT previous = m_nIDLastMessage;
        m_nIDLastMessage = static_cast<UINT>(wParam);
        m_nIDTracking = static_cast<UINT>(wParam);
        // Returns the previous id, as the base handler does.
        return previous;
    }
    return CFrameWnd::OnSetMessageString(wParam, lParam);
}

LRESULT CMainFrame::OnTrayNotify(WPARAM, LPARAM lParam)
{
    // lParam carries the mouse message that happened over the tray icon.
    switch (static_cast<UINT>(lParam)) {
    case WM_LBUTTONDOWN:
        ShowMainWindow();
        break;
    case WM_RBUTTONDOWN:
        ShowTrayMenu();
        break;
    default:
        break;
    }
    return 0;
}

void CMainFrame::ShowTrayMenu()
{
    POINT cursor{};
    // The cursor is read first so the menu opens where the click was, and the window is brought
    // forward so the menu can take focus.
    GetCursorPos(&cursor);
    ::SetForegroundWindow(m_hWnd);
    if (IsModalDialogOpen())
        return; // no menu while a modal dialog is open
    CIconMenu menu;
    if (!menu.LoadMenu(TrayMenuId))
        return;
    menu.LoadToolbar(MenuImagesToolbarId);
    CMenu* popup = menu.GetSubMenu(0);
    CWinApp* app = AfxGetApp();
    // The menu's commands go to the application's main window when there is one.
    CWnd* owner = app && app->m_pMainWnd ? app->m_pMainWnd : this;
    if (popup)
        popup->TrackPopupMenu(0, cursor.x, cursor.y, owner);
    // Lets the menu close when the user clicks elsewhere.
    PostMessage(WM_NULL, 0, 0);
    menu.DestroyMenu();
}

LRESULT CMainFrame::OnMenuChar(UINT character, UINT flags, CMenu* menu)
{
    // Menus built by CIconMenu answer their own mnemonic keys.
    if (CIconMenu::IsOwnedMenuHandle(menu))
        return CIconMenu::AnswerMenuChar(character, flags, menu);
    return CFrameWnd::OnMenuChar(character, flags, menu);
}

LRESULT CMainFrame::OnProgressCall(WPARAM wParam, LPARAM lParam)
{
    switch (wParam) {
    case shell::ProgressCallShowBar:
        PlaceProgressBar();
        m_wndProgress.ShowWindow(SW_SHOW);
        break;
    case shell::ProgressCallHideBar:
        m_wndProgress.ShowWindow(SW_HIDE);
        break;
    case shell::ProgressCallQueueText: {
        int pane = m_wndStatusBar.CommandToIndex(ID_INDICATOR_QUEUE);
        // CommandToIndex gives a negative index when the indicator is absent, and the text is then
        // dropped.
        if (pane >= 0)
            m_wndStatusBar.SetPaneText(pane, reinterpret_cast<LPCWSTR>(lParam), TRUE);
        break;
    }
    case shell::ProgressCallTrayIcon: {
        const auto* call = reinterpret_cast<const shell::TrayIconCall*>(lParam);
        if (!call)
            break;
        // A negative index means idle; any other index is clamped into 0..10, so 14 shows busy
        // icon 10. A null tip clears the tip.
        m_trayIcon.hIcon = call->icon < 0 ? m_hIdleIcon : m_hBusyIcons[std::clamp(call->icon, 0, 10)];
        CopyTip(m_trayIcon, call->tip ? call->tip : u"");
        Shell_NotifyIconW(NIM_MODIFY, &m_trayIcon);
        break;
    }
    default:
        break;
    }
    return 0;
}

BOOL CMainFrame::OnViewToolbar(UINT)
{
    // Toggles visibility at once, without a delayed layout, then lays out the frame.
    ShowControlBar(&m_wndToolBar, !m_wndToolBar.IsVisible(), FALSE);
    RecalcLayout();
    return TRUE;
}

void CMainFrame::OnUpdateViewToolbar(CCmdUI* ui) { ui->SetCheck(m_wndToolBar.IsVisible() ? 1 : 0); }

// Only toggled here; it reaches the profile on destroy or through the shutdown hook.
void CMainFrame::OnViewMinToTray() { m_MinToTray = !m_MinToTray; }

void CMainFrame::OnOptionsDefaultFolder() { OpenSettingsDialog(SettingsDialog::DefaultFolder, this); }

void CMainFrame::OnUpdateViewMinToTray(CCmdUI* ui) { ui->SetCheck(m_MinToTray ? 1 : 0); }

void CMainFrame::OnTrayShow() { ShowMainWindow(); }

void CMainFrame::OnLogClearCommand() { OnLogClear(); }

void CMainFrame::OnLogCopyCommand() { OnLogCopy(); }

void CMainFrame::OnViewLogWindowCommand() { OnViewLogWindow(this); }

void CMainFrame::OnUpdateLogCommandItem(CCmdUI* ui) { OnUpdateLogCommand(ui); }

void CMainFrame::OnUpdateViewLogWindowItem(CCmdUI* ui) { OnUpdateViewLogWindow(ui); }

void CMainFrame::PlaceProgressBar()
{
    // Called after each resize and before each show, because the status bar moves its panes when
    // the frame is laid out.
    if (!m_wndProgress.m_hWnd)
        return;
    RECT pane{};
    m_wndStatusBar.GetItemRect(0, &pane);
    m_wndProgress.MoveWindow(&pane, TRUE);
}

HMENU CMainFrame::BuildIconMenu()
{
    // Loads the main menu into m_menu with the menu-image toolbar and returns m_menu's handle.
    m_menu.LoadMenu(MainMenuId);
    m_menu.LoadToolbar(MenuImagesToolbarId);
    return m_menu.m_hMenu;
}
