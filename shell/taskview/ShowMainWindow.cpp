/*
 * Brings the main window to the front, first showing it if hidden and restoring it if minimized.
 */
#include "platform/framework/WinApp.h"
#include "platform/user/Input.h"
#include "platform/user/User.h"
#include "platform/user/WindowGeometry.h"
#include "shell/taskview/QuorvelView.h"

void ShowMainWindow()
{
    CWnd* main = AfxGetMainWnd();
    if (!main || !main->m_hWnd)
        return;
    HWND hwnd = main->m_hWnd;
    if (!IsWindowVisible(hwnd))
        ShowWindow(hwnd, SW_SHOW);
    // A minimized window is restored; any other window is only brought to the foreground.
    if (IsIconic(hwnd))
        ShowWindow(hwnd, SW_RESTORE);
    else
        SetForegroundWindow(hwnd);
}
