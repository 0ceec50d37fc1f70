/*
 * Answers the visual-styles queries from the current environment profile, so each query sees the
 * profile as it stands. Every open returns the same static address as its handle, and a count of
 * handles not yet closed is kept for tests. The exports are registered with the module table
 * during static initialisation, and any later registration call does nothing.
 */
#include "platform/user/Themes.h"

#include <atomic>
#include <mutex>

#include "platform/base/EnvironmentProfile.h"
#include "platform/base/ModuleTable.h"
#include "platform/gdi/Gradients.h"

namespace {

std::atomic<int> openThemes{0};
// Handles carry no state: every query reads the profile as it stands.
char themeHandleTarget;

// Each open returns this one address, so CloseThemeData recognises a handle by comparing against
// it.
HTHEME ThemeHandle() { return &themeHandleTarget; }

// Runs registration at static initialisation; the call_once inside makes the first window's call a
// no-op.
const bool exportsRegistered = (platform::ui::RegisterSystemLibraryExports(), true);

} // namespace

HTHEME OpenThemeData(HWND, LPCWSTR classList)
{
    // A null or empty class list, or themes switched off, returns null and leaves the count
    // unchanged.
    if (!classList || !*classList || !platform::ui::CurrentEnvironment().themesActive)
        return nullptr;
    ++openThemes;
    return ThemeHandle();
}

HRESULT CloseThemeData(HTHEME theme)
{
    // A handle not from OpenThemeData fails with E_HANDLE and leaves the count unchanged.
    if (theme != ThemeHandle())
        return static_cast<HRESULT>(0x80070006); // E_HANDLE
    --openThemes;
    return 0;
}

COLORREF GetThemeSysColor(HTHEME, int colourIndex)
{
    auto profile = platform::ui::CurrentEnvironment();
    // Only these two indices take the style's own colour; every other index falls through to
    // GetSysColor.
    if (colourIndex == COLOR_ACTIVECAPTION)
        return profile.themeActiveCaptionColor;
    if (colourIndex == COLOR_HIGHLIGHT)
        return profile.themeHighlightColor;
    return GetSysColor(colourIndex);
}

BOOL IsAppThemed() { return platform::ui::CurrentEnvironment().themesActive ? TRUE : FALSE; }

BOOL IsThemeActive() { return platform::ui::CurrentEnvironment().themesActive ? TRUE : FALSE; }

namespace platform::ui {

void RegisterSystemLibraryExports()
{
    static std::once_flag once;
    std::call_once(once, [] {
        RegisterModuleExport(u"uxtheme.dll", "OpenThemeData", AsExport(&OpenThemeData));
        RegisterModuleExport(u"uxtheme.dll", "CloseThemeData", AsExport(&CloseThemeData));
        RegisterModuleExport(u"uxtheme.dll", "GetThemeSysColor", AsExport(&GetThemeSysColor));
        RegisterModuleExport(u"uxtheme.dll", "IsAppThemed", AsExport(&IsAppThemed));
        RegisterModuleExport(u"uxtheme.dll", "IsThemeActive", AsExport(&IsThemeActive));
        RegisterModuleExport(u"msimg32.dll", "GradientFill", AsExport(&GradientFill));
    });
}

int OpenThemeHandleCount() { return openThemes.load(); }

} // namespace platform::ui
