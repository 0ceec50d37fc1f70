#pragma once
// Multiple-document windows: a frame holds one "MDICLIENT" window, whose children are the document
// windows. The client creates, activates, maximises, restores and arranges them on WM_MDI*
// requests, keeps the "Window" menu's list of them and, while the active child is maximised,
// lends it the frame's caption ("Frame - [Child]") and menu bar (its system menu first, its
// minimise, restore and close buttons last). DefFrameProcW and DefMDIChildProcW are the default
// procedures of the frame and of the children.

#include "platform/user/UserTypes.h"

constexpr UINT WM_CHILDACTIVATE = 0x0022;
constexpr UINT WM_MDICREATE = 0x0220;
constexpr UINT WM_MDIDESTROY = 0x0221;
constexpr UINT WM_MDIACTIVATE = 0x0222;
constexpr UINT WM_MDIRESTORE = 0x0223;
constexpr UINT WM_MDIMAXIMIZE = 0x0225;
constexpr UINT WM_MDITILE = 0x0226;
constexpr UINT WM_MDICASCADE = 0x0227;
constexpr UINT WM_MDIICONARRANGE = 0x0228;
constexpr UINT WM_MDIGETACTIVE = 0x0229;
constexpr UINT WM_MDISETMENU = 0x0230;

constexpr UINT MDITILE_VERTICAL = 0x0000;
constexpr UINT MDITILE_HORIZONTAL = 0x0001;
constexpr UINT MDITILE_SKIPDISABLED = 0x0002;
constexpr DWORD MDIS_ALLCHILDSTYLES = 0x0001;

// The menu items a maximised child lends the frame's menu bar (drawn as caption glyphs).
#define HBMMENU_SYSTEM (reinterpret_cast<HBITMAP>(static_cast<INT_PTR>(1)))
#define HBMMENU_MBAR_RESTORE (reinterpret_cast<HBITMAP>(static_cast<INT_PTR>(2)))
#define HBMMENU_MBAR_MINIMIZE (reinterpret_cast<HBITMAP>(static_cast<INT_PTR>(3)))
#define HBMMENU_MBAR_CLOSE (reinterpret_cast<HBITMAP>(static_cast<INT_PTR>(5)))

struct CLIENTCREATESTRUCT {
    HANDLE hWindowMenu;
    UINT idFirstChild;
};

struct MDICREATESTRUCTW {
    LPCWSTR szClass;
    LPCWSTR szTitle;
    HANDLE hOwner;
    int x;
    int y;
    int cx;
    int cy;
    DWORD style;
    LPARAM lParam;
};

LRESULT DefFrameProcW(HWND frame, HWND client, UINT message, WPARAM wParam, LPARAM lParam);
LRESULT DefMDIChildProcW(HWND child, UINT message, WPARAM wParam, LPARAM lParam);
// Ctrl+F4 closes and Ctrl+F6 / Ctrl+Shift+F6 step through the active child: true when consumed.
BOOL TranslateMDISysAccel(HWND client, LPMSG msg);

namespace platform::ui {
// Registers "MDICLIENT" (once per process; window creation of that class does it too).
void RegisterMdiClientClass();
// A button pressed in (or inside) an MDI child activates that child.
void MdiChildPressed(HWND target);
// Whether a predefined menu-bar glyph stands for a caption button (and which DFCS_CAPTION*), or
// the system-menu glyph (-1); 0 for any other bitmap.
int MdiMenuGlyph(HBITMAP bitmap);
} // namespace platform::ui
