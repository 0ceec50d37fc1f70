#pragma once
// What the program asks the system about itself: the Windows version, the common-controls
// version, themes and optional libraries, system colours and metrics, the user and computer
// names and the screen size. Defaults are a Windows XP machine with the classic look; the
// prefix file "environment.ini" (key=value lines) overrides them, and tests set them directly.

#include <array>
#include <set>
#include <string>

#include "platform/base/SystemMetrics.h"
#include "platform/base/WinTypes.h"

namespace platform::ui {

struct EnvironmentProfile {
    DWORD majorVersion = 5;
    DWORD minorVersion = 1;
    DWORD buildNumber = 2600;
    std::u16string servicePack = u"Service Pack 3";
    DWORD commonControlsMajor = 6;
    DWORD commonControlsMinor = 0;
    // An installation may lack the common-controls library, or its version export (older ones).
    bool commonControlsPresent = true;
    bool dllGetVersionPresent = true;
    // A Windows 9x family machine: GetVersion sets its high bit, GetVersionExW reports the platform.
    bool windows9x = false;
    bool themesActive = false;
    bool uxThemePresent = true;
    bool msimg32Present = true;
    // Exports an installed library lacks (an older build of it), as "module!export" with the
    // module name in lower case and its extension, e.g. "uxtheme.dll!IsThemeActive".
    std::set<std::string> hiddenExports;
    // The visual style's active-caption (2) and highlight (13) colours, while a style is active
    // (the blue Luna scheme by default).
    COLORREF themeActiveCaptionColor = RGB(0, 84, 227);
    COLORREF themeHighlightColor = RGB(49, 106, 197);
    std::u16string userName; // default: BRIMVALE_USER, else "User"
    std::u16string computerName = u"BRIMVALE-PC";
    // The offscreen screen's size; a display's own screen stands in for it (SetDisplayScreen).
    int screenWidth = 1024;
    int screenHeight = 768;
    // Strings a list box holds before an add fails with LB_ERRSPACE (its memory running out).
    int listBoxCapacity = 100000;
    // The user's locale: date and time pictures and the time markers (US English by default).
    std::u16string shortDatePattern = u"M/d/yyyy";
    std::u16string longDatePattern = u"dddd, MMMM dd, yyyy";
    std::u16string timePattern = u"h:mm:ss tt";
    std::u16string amDesignator = u"AM";
    std::u16string pmDesignator = u"PM";
    // "Show window contents while dragging": off on the classic machine, so sizing draws a tracker.
    bool dragFullWindows = false;
    std::array<COLORREF, COLOR_COUNT> colors{};
    std::array<int, SM_METRIC_COUNT> metrics{};
};

// The classic defaults, before the prefix file is read.
EnvironmentProfile DefaultEnvironment();
// The current profile: the one a test set, else the prefix file over the defaults (read again
// when the prefix changes).
EnvironmentProfile CurrentEnvironment();
void SetEnvironment(const EnvironmentProfile& profile);
// Back to the prefix file and the defaults.
void ResetEnvironment();
// The screen's size: the display's when one reported it, else the profile's.
SIZE ScreenSize();
// The part of the screen that maximised windows fill: the display's work area (what its panels
// leave), else the whole screen.
RECT WorkArea();
// A display reports its screen as it starts and whenever the screen or its panels change; the
// offscreen screen reports none, so the profile's size holds.
void SetDisplayScreen(SIZE size, RECT workArea);
void ClearDisplayScreen();

} // namespace platform::ui

// The major version in the low byte, the minor in the next, the build in the high word; the
// high bit is set on the Windows 9x family.
DWORD GetVersion();
BOOL GetVersionExW(OSVERSIONINFOW* info);
BOOL GetVersionExW(OSVERSIONINFOEXW* info);
int GetSystemMetrics(int index);
DWORD GetSysColor(int index);
BOOL GetUserNameW(LPWSTR buffer, LPDWORD size);
BOOL GetComputerNameW(LPWSTR buffer, LPDWORD size);
