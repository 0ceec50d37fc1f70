#pragma once
// The status bar ("msctls_statusbar32"). Its records, styles, messages and notifications, with Windows' values.

#include "platform/controls/CommonControls.h"

// Status bar.
inline constexpr const WCHAR* STATUSCLASSNAMEW = u"msctls_statusbar32";
constexpr DWORD SBARS_SIZEGRIP = 0x0100;
constexpr DWORD SBARS_TOOLTIPS = 0x0800;
constexpr UINT SB_SETPARTS = WM_USER + 4;
constexpr UINT SB_GETPARTS = WM_USER + 6;
constexpr UINT SB_GETBORDERS = WM_USER + 7;
constexpr UINT SB_SETMINHEIGHT = WM_USER + 8;
constexpr UINT SB_SIMPLE = WM_USER + 9;
constexpr UINT SB_GETRECT = WM_USER + 10;
constexpr UINT SB_SETTEXTW = WM_USER + 11;
constexpr UINT SB_GETTEXTLENGTHW = WM_USER + 12;
constexpr UINT SB_GETTEXTW = WM_USER + 13;
constexpr UINT SB_ISSIMPLE = WM_USER + 14;
constexpr UINT SB_SETBKCOLOR = CCM_SETBKCOLOR;
// The pane number that stands for the one text of simple mode.
constexpr UINT SB_SIMPLEID = 0x00FF;
// Drawing kinds, in the high byte of SB_SETTEXTW's wParam and of SB_GETTEXTW's result's high word.
constexpr UINT SBT_NOBORDERS = 0x0100;
constexpr UINT SBT_POPOUT = 0x0200;
constexpr UINT SBT_RTLREADING = 0x0400;
constexpr UINT SBT_NOTABPARSING = 0x0800;
constexpr UINT SBT_OWNERDRAW = 0x1000;
HWND CreateStatusWindowW(LONG style, LPCWSTR text, HWND parent, UINT id);
