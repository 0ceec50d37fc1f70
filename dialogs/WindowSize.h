#pragma once
// A resizable dialog's rectangle and show state between runs, in the profile section
// "Windows\<name>" with the integers "X", "Y", "Width", "Height" and "State".

#include "platform/base/CString.h"
#include "platform/base/WinTypes.h"

class CWnd;

// Read back in place of a value that was never stored.
constexpr int WindowSizeNotStored = static_cast<int>(0x99A609FBu);

// LoadWindowSize's flags; dialogs pass 63 (position and size, not the show state).
constexpr UINT LoadWindowPosition = 0x0F;
constexpr UINT LoadWindowExtent = 0x30;
constexpr UINT LoadWindowState = 0x40;
constexpr UINT LoadWindowNoRedraw = 0x1000;
constexpr UINT DialogLoadFlags = 63;

// The section a name stands for: empty → the window's text; a name holding a backslash is used
// as it is, any other gets "Windows\" in front.
CString WindowSizeSection(CWnd* window, const WCHAR* name);

void SaveWindowSize(CWnd* window, const WCHAR* name);
// A value that is not stored keeps the window's current one; the result stays on the screen and
// never smaller than minimum (a stored size from another screen or a hand-edited profile).
void LoadWindowSize(CWnd* window, const WCHAR* name, UINT flags, SIZE minimum = {0, 0});
