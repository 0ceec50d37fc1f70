/*
 * Wraps the visual-styles library loaded in the constructor and freed in the destructor. Each
 * wrapper looks up its export by name on every call and returns a null handle or zero when the
 * library or export is absent, so callers need no version check of their own. IsXpThemeActive
 * keeps no state: each call loads and frees its own copies of both libraries.
 */
#include "toolkit/UxTheme.h"

#include "platform/base/EnvironmentProfile.h"
#include "platform/controls/Controls.h"

namespace {

using OpenThemeDataFunction = HTHEME (*)(HWND, LPCWSTR);
using GetThemeSysColorFunction = COLORREF (*)(HTHEME, int);
using CloseThemeDataFunction = HRESULT (*)(HTHEME);
using BoolFunction = BOOL (*)();
using DllGetVersionFunction = HRESULT (*)(DLLVERSIONINFO*);

template <typename Function> Function Lookup(HMODULE module, LPCSTR name)
{
    // A null module gives a null pointer, and each wrapper turns that into its fallback result.
    FARPROC found = module ? ::GetProcAddress(module, name) : nullptr;
    // The cast passes through void (*)(), the pointer type GCC's cast-function-type warning
    // exempts.
    return reinterpret_cast<Function>(reinterpret_cast<void (*)()>(found));
}

} // namespace

CTkUxTheme::CTkUxTheme() : m_hModule(::LoadLibraryW(u"UxTheme.dll")) { }

CTkUxTheme::~CTkUxTheme()
{
    if (m_hModule)
        ::FreeLibrary(m_hModule);
}

HTHEME CTkUxTheme::OpenThemeData(HWND window, LPCWSTR classList)
{
    auto open = Lookup<OpenThemeDataFunction>(m_hModule, "OpenThemeData");
    return open ? open(window, classList) : nullptr;
}

COLORREF CTkUxTheme::GetThemeSysColor(HTHEME theme, int colourIndex)
{
    auto get = Lookup<GetThemeSysColorFunction>(m_hModule, "GetThemeSysColor");
    return get ? get(theme, colourIndex) : 0;
}

void CTkUxTheme::CloseThemeData(HTHEME theme)
{
    auto close = Lookup<CloseThemeDataFunction>(m_hModule, "CloseThemeData");
    if (close && theme)
        close(theme);
}

BOOL IsXpThemeActive()
{
    OSVERSIONINFOW version{};
    version.dwOSVersionInfoSize = sizeof version;
    // Only version 5.1 exactly passes; both earlier and later versions return 0 before any library
    // is loaded.
    if (!::GetVersionExW(&version) || version.dwMajorVersion != 5 || version.dwMinorVersion != 1)
        return 0;
    HMODULE uxTheme = ::LoadLibraryW(u"uxtheme.dll");
    if (!uxTheme)
        return 0;
    BOOL result = 0;
    auto appThemed = Lookup<BoolFunction>(uxTheme, "IsAppThemed");
    auto themeActive = Lookup<BoolFunction>(uxTheme, "IsThemeActive");
    if (appThemed && themeActive && appThemed() && themeActive()) {
        if (HMODULE comctl = ::LoadLibraryW(u"comctl32.dll")) {
            auto getVersion = Lookup<DllGetVersionFunction>(comctl, "DllGetVersion");
            DLLVERSIONINFO info{};
            // This is the size of DLLVERSIONINFO's five DWORD fields, which DllGetVersion checks
            // before filling them.
            info.cbSize = 20;
            // A non-negative HRESULT means success; common controls 5.x, the library's default
            // without a manifest, gives 0.
            if (getVersion && getVersion(&info) >= 0 && info.dwMajorVersion >= 6)
                result = 1;
            ::FreeLibrary(comctl);
        }
    }
    ::FreeLibrary(uxTheme);
    return result;
}
