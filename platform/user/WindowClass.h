#pragma once
// Window classes: a name, a class style (CS_DBLCLKS, CS_HREDRAW, ...), the window procedure new
// windows start with, their extra bytes, cursor and background brush.

#include "platform/user/UserTypes.h"

ATOM RegisterClassExW(const WNDCLASSEXW* info);
BOOL UnregisterClassW(LPCWSTR className, HINSTANCE instance);
BOOL GetClassInfoExW(HINSTANCE instance, LPCWSTR className, WNDCLASSEXW* info);
int GetClassNameW(HWND hwnd, LPWSTR buffer, int size);
ULONG_PTR GetClassLongPtrW(HWND hwnd, int index);
ULONG_PTR SetClassLongPtrW(HWND hwnd, int index, LONG_PTR value);
