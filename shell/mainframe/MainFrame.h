#pragma once
// The program's one top-level window: the toolbar, the status bar with the progress bar over its
// first pane and the run-queue text in its second, the docked log bar, the icon menu and the tray
// icon. It refuses to close while a worker runs and keeps its placement and bar layout in the
// profile between runs.

#include <vector>

#include "controls/IconMenu.h"
#include "controls/LabelProgressCtrl.h"
#include "platform/framework/FrameWnd.h"
#include "platform/framework/GdiObjects.h"
#include "platform/framework/ImageList.h"
#include "platform/framework/StatusBar.h"
#include "platform/user/TrayIcon.h"
#include "shell/logwindow/LogCBar.h"
#include "toolkit/CoolToolBar.h"

constexpr UINT WM_TRAY_NOTIFY = WM_USER + 3;
constexpr UINT ID_INDICATOR_QUEUE = 109;
constexpr UINT ID_VIEW_MIN_TO_TRAY = 32783;
constexpr UINT ID_TRAY_SHOW = 32784;
constexpr UINT ID_OPTIONS_DEFAULT_FOLDER = 32795;
constexpr UINT IDC_PROGRESS_BAR = 413;
constexpr UINT IDW_LOG_BAR = 114;

class CMainFrame : public CFrameWnd {
    DECLARE_DYNCREATE(CMainFrame)

public:
    CMainFrame();
    ~CMainFrame() override;

    // The caption is the application title alone; a second instance looks for it.
    void OnUpdateFrameTitle(BOOL addToTitle) override;
    BOOL PreCreateWindow(CREATESTRUCTW& cs) override;
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

    // Loads menu 128 into the frame's icon menu with the images of toolbar 139 and hands out its
    // handle (the application makes it the frame's menu).
    HMENU BuildIconMenu();
    // What a normal close keeps: the placement as "MainFrame"/"WP", the bars as "BarStates" and
    // the log bar's sizes as "LogState"; nothing while minimised.
    void SaveFrameState();
    // Starts the names a second instance handed over before the view existed (MainFrameCopyData.cpp).
    void StartPendingTasks();

    CStatusBar m_wndStatusBar;
    CTkCoolToolBar m_wndToolBar;
    CLogCBar m_wndLogBar;
    CBitmap m_bmpToolbar;
    CBitmap m_bmpToolbarHot;
    CImageList m_ilToolbar;
    CImageList m_ilToolbarHot;
    CIconMenu m_menu;
    NOTIFYICONDATAW m_trayIcon{};
    HICON m_hIdleIcon = nullptr;
    HICON m_hBusyIcons[11] = {};
    int m_MinToTray = 0;
    CLabelProgressCtrl m_wndProgress;
    bool m_bShownOnce = false;
    std::vector<CString> m_pendingStartNames; // handed over while there was no view yet

protected:
    int OnCreate(LPCREATESTRUCT cs);
    void OnShowWindow(BOOL show, UINT status);
    void OnSize(UINT type, int cx, int cy);
    void OnClose();
    void OnDestroy();
    LRESULT OnSetMessageString(WPARAM wParam, LPARAM lParam);
    LRESULT OnTrayNotify(WPARAM wParam, LPARAM lParam);
    LRESULT OnMenuChar(UINT character, UINT flags, CMenu* menu);
    LRESULT OnProgressCall(WPARAM wParam, LPARAM lParam);
    BOOL OnCopyData(CWnd* from, COPYDATASTRUCT* data);
    BOOL OnViewToolbar(UINT id);
    void OnUpdateViewToolbar(CCmdUI* ui);
    void OnViewMinToTray();
    void OnOptionsDefaultFolder();
    void OnUpdateViewMinToTray(CCmdUI* ui);
    void OnTrayShow();
    void OnLogClearCommand();
    void OnLogCopyCommand();
    void OnViewLogWindowCommand();
    void OnUpdateLogCommandItem(CCmdUI* ui);
    void OnUpdateViewLogWindowItem(CCmdUI* ui);

private:
    // Lays the progress bar over the status bar's first pane.
    void PlaceProgressBar();
    void ShowTrayMenu();

    DECLARE_MESSAGE_MAP()
};
