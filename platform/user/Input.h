#pragma once
// Mouse capture, keyboard focus, activation, enabling, the keyboard state, the cursor and mouse
// tracking. The state is one per desktop (one mouse, one keyboard); the messages that report
// changes (WM_CAPTURECHANGED, WM_KILLFOCUS/WM_SETFOCUS, WM_NCACTIVATE/WM_ACTIVATE/WM_ACTIVATEAPP,
// WM_ENABLE) are sent to each window on its own thread.

#include "platform/user/UserTypes.h"

HWND SetCapture(HWND hwnd);
BOOL ReleaseCapture();
HWND GetCapture();
HWND SetFocus(HWND hwnd);
HWND GetFocus();
HWND SetActiveWindow(HWND hwnd);
HWND GetActiveWindow();
BOOL SetForegroundWindow(HWND hwnd);
HWND GetForegroundWindow();
BOOL EnableWindow(HWND hwnd, BOOL enable);
BOOL IsWindowEnabled(HWND hwnd);
SHORT GetKeyState(int virtualKey);
SHORT GetAsyncKeyState(int virtualKey);
BOOL GetCursorPos(LPPOINT point);
// Moves the cursor; the windows under it see a mouse move as if the user had moved it.
BOOL SetCursorPos(int x, int y);
HCURSOR SetCursor(HCURSOR cursor);
HCURSOR GetCursor();
// The system cursors by id (IDC_ARROW, ...); each id gives the same handle every time.
HCURSOR LoadCursorW(HINSTANCE instance, LPCWSTR name);
BOOL TrackMouseEvent(TRACKMOUSEEVENT* track);
UINT GetDoubleClickTime();
