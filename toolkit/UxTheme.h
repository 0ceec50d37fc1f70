#pragma once
// The two probes of the visual-styles library. Both look their functions up at every call and
// keep nothing: a theme switched on or off shows at the next query.

#include "platform/base/ModuleTable.h"
#include "platform/base/WinTypes.h"

using HTHEME = HANDLE;

class CTkUxTheme {
public:
    // Loads "UxTheme.dll" (null handle when it is not installed).
    CTkUxTheme();
    virtual ~CTkUxTheme();
    CTkUxTheme(const CTkUxTheme&) = delete;
    CTkUxTheme& operator=(const CTkUxTheme&) = delete;

    // 0 when the library or its export is missing.
    HTHEME OpenThemeData(HWND window, LPCWSTR classList);
    // Only for a handle OpenThemeData gave.
    COLORREF GetThemeSysColor(HTHEME theme, int colourIndex);
    // Themes handles are released after each query, so none piles up.
    void CloseThemeData(HTHEME theme);
    HMODULE GetModule() const { return m_hModule; }

private:
    HMODULE m_hModule = nullptr;
};

// Visual styles in force for a themed common-controls library: Windows 5.1 exactly, the style
// library's IsAppThemed and IsThemeActive both non-zero, and common controls 6 or later.
BOOL IsXpThemeActive();
