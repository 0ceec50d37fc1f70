#pragma once
// Parents, owners, children in z-order (topmost first) and searches over them. Top-level
// windows are the desktop's children; FindWindowW also finds the top-level windows of the
// program's other processes (through the runtime folder).

#include "platform/user/UserTypes.h"

HWND GetDesktopWindow();
HWND GetParent(HWND hwnd);
HWND GetAncestor(HWND hwnd, UINT flags);
HWND SetParent(HWND hwnd, HWND newParent);
HWND GetWindow(HWND hwnd, UINT command);
HWND GetTopWindow(HWND hwnd);
HWND GetDlgItem(HWND dialog, int id);
BOOL IsChild(HWND parent, HWND hwnd);
BOOL EnumChildWindows(HWND parent, WNDENUMPROC proc, LPARAM lParam);
BOOL EnumWindows(WNDENUMPROC proc, LPARAM lParam);
// Class names and captions compare without regard to case; null matches anything.
HWND FindWindowW(LPCWSTR className, LPCWSTR windowName);
HWND FindWindowExW(HWND parent, HWND childAfter, LPCWSTR className, LPCWSTR windowName);
