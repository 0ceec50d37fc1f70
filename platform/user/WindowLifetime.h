#pragma once
// Creating and destroying windows, with the message sequence the program relies on:
// creation: WH_CBT HCBT_CREATEWND, WM_GETMINMAXINFO (sizable top-level windows), WM_NCCREATE,
// WM_NCCALCSIZE, WM_CREATE, WM_SIZE, WM_MOVE, WM_PARENTNOTIFY to the parent, then showing when
// WS_VISIBLE was asked for; destruction: hiding, owned windows first, WM_DESTROY to the window
// before its children, WM_NCDESTROY to the children before the window.

#include "platform/user/UserTypes.h"

HWND CreateWindowExW(DWORD exStyle, LPCWSTR className, LPCWSTR windowName, DWORD style, int x, int y, int width,
    int height, HWND parent, HMENU menu, HINSTANCE instance, LPVOID parameter);
BOOL DestroyWindow(HWND hwnd);
BOOL IsWindow(HWND hwnd);
DWORD GetWindowThreadProcessId(HWND hwnd, LPDWORD processId);
