#pragma once
// The visual-styles library ("UxTheme.dll"): whether a style is in force (the environment
// profile's theme switch) and the style's colours. Programs reach these by name through the
// module table, as the library may be missing; the layer registers them there, together with
// "Msimg32.dll"'s GradientFill.

#include "platform/base/WinTypes.h"

using HTHEME = HANDLE;

// A handle while a style is active (null otherwise); each one is released by CloseThemeData.
HTHEME OpenThemeData(HWND window, LPCWSTR classList);
HRESULT CloseThemeData(HTHEME theme);
// The style's colour of a system colour index: its own active caption (2) and highlight (13),
// the system colour for the rest.
COLORREF GetThemeSysColor(HTHEME theme, int colourIndex);
BOOL IsAppThemed();
BOOL IsThemeActive();

namespace platform::ui {

// Registers the optional libraries' exports with the module table (once; static
// initialisation and the first window both ask).
void RegisterSystemLibraryExports();
// Theme handles opened and not yet closed, so tests see every query release its handle.
int OpenThemeHandleCount();

} // namespace platform::ui
