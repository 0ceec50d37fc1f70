/*
 * Builds the environment profile and answers the Windows system queries from it.
 * DefaultEnvironment fills the classic defaults. LoadFromPrefix lays the key=value lines of
 * environment.ini over them through ApplyLine. CurrentEnvironment caches that result per prefix
 * path, unless a test's override is set. A display can report its screen and work area, and those
 * then take precedence over the profile's size in ScreenSize, WorkArea and the derived metrics.
 * All shared state sits behind one non-recursive mutex, so a function holding it must release it
 * before calling another function that takes it.
 */
#include "platform/base/EnvironmentProfile.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <fstream>
#include <mutex>
#include <optional>
#include <sstream>

#include "platform/base/LastError.h"
#include "platform/base/Prefix.h"
#include "platform/base/Utf.h"

namespace platform::ui {
namespace {
// The profile is read by every thread; the lock guards the cache and a test's override.
std::mutex profileLock;
// Set by SetEnvironment and cleared only by ResetEnvironment; while it holds a value,
// CurrentEnvironment returns it and never reads the prefix file.
std::optional<EnvironmentProfile> overrideProfile;
// The profile last loaded from the prefix file, valid only for the path in cachedPrefix.
std::optional<EnvironmentProfile> cachedProfile;
struct DisplayScreen {
    SIZE size;
    RECT workArea;
};
// Empty until SetDisplayScreen and again after ClearDisplayScreen; while set, ScreenSize and
// WorkArea answer from it. ResetEnvironment leaves it alone.
std::optional<DisplayScreen> displayScreen;
std::string cachedPrefix;

// An unset and an empty BRIMVALE_USER both give "User".
std::u16string DefaultUserName()
{
    const char* user = std::getenv("BRIMVALE_USER");
    return user && *user ? ToUtf16(user) : std::u16string(u"User");
}

// Reads "r,g,b" with each part from 0 to 255, e.g. "10,36,106". The stream skips blanks before
// each number and comma, and anything after the third number is ignored. On failure color is left
// unchanged.
bool ParseColor(const std::string& text, COLORREF& color)
{
    int r, g, b;
    char c1, c2;
    std::istringstream in(text);
    if (!(in >> r >> c1 >> g >> c2 >> b) || c1 != ',' || c2 != ',')
        return false;
    if (r < 0 || r > 255 || g < 0 || g > 255 || b < 0 || b > 255)
        return false;
    color = RGB(static_cast<BYTE>(r), static_cast<BYTE>(g), static_cast<BYTE>(b));
    return true;
}

// Base-10 parse of the whole text: strtol skips leading blanks, but an empty text or any trailing
// character fails, so "19" passes and "19px" does not. Out-of-range text saturates rather than
// failing.
bool ParseNumber(const std::string& text, long& value)
{
    char* end = nullptr;
    value = std::strtol(text.c_str(), &end, 10);
    return end && end != text.c_str() && *end == 0;
}

// Keys match exactly and case-sensitively, with no trimming around '=', so "Build = 2600" sets
// nothing. Unknown keys, and values that fail their check, leave the earlier value in place.
void ApplyLine(EnvironmentProfile& profile, const std::string& key, const std::string& value)
{
    long number = 0;
    bool isNumber = ParseNumber(value, number);
    // Reads "major.minor", e.g. "6.0" gives 6 and 0; text after the minor number is ignored, and a
    // malformed value leaves both fields as they were.
    auto version = [&](DWORD& major, DWORD& minor) {
        unsigned a = 0, b = 0;
        char dot = 0;
        std::istringstream in(value);
        if (in >> a >> dot >> b && dot == '.') {
            major = a;
            minor = b;
        }
    };
    // Unlike the other text keys, AM and PM accept an empty value, which clears the designator.
    if (key == "WindowsVersion")
        version(profile.majorVersion, profile.minorVersion);
    else if (key == "Build" && isNumber)
        profile.buildNumber = static_cast<DWORD>(number);
    else if (key == "ServicePack")
        profile.servicePack = ToUtf16(value);
    else if (key == "CommonControls")
        version(profile.commonControlsMajor, profile.commonControlsMinor);
    else if (key == "ComCtl32" && isNumber)
        profile.commonControlsPresent = number != 0;
    else if (key == "DllGetVersion" && isNumber)
        profile.dllGetVersionPresent = number != 0;
    else if (key == "Windows9x" && isNumber)
        profile.windows9x = number != 0;
    else if (key == "HiddenExports") {
        // Comma-separated "module!export" names; the module part compares without case.
        std::istringstream in(value);
        std::string item;
        while (std::getline(in, item, ',')) {
            auto bang = item.find('!');
            // Items with no '!', nothing before it or nothing after it are skipped. Blanks are not
            // trimmed, so " uxtheme.dll!X" keeps its leading space in the module part.
            if (bang == std::string::npos || bang == 0 || bang + 1 == item.size())
                continue;
            std::string module = item.substr(0, bang);
            std::transform(module.begin(), module.end(), module.begin(),
                [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
            // Only the module part was lowered, so "UxTheme.DLL!IsThemeActive" is stored as
            // "uxtheme.dll!IsThemeActive". Repeated HiddenExports lines add to the set, and
            // duplicates collapse.
            profile.hiddenExports.insert(module + item.substr(bang));
        }
    } else if (key == "ThemeColor2") {
        COLORREF color;
        if (ParseColor(value, color))
            profile.themeActiveCaptionColor = color;
    } else if (key == "ThemeColor13") {
        COLORREF color;
        if (ParseColor(value, color))
            profile.themeHighlightColor = color;
    } else if (key == "Themes" && isNumber)
        profile.themesActive = number != 0;
    else if (key == "UxTheme" && isNumber)
        profile.uxThemePresent = number != 0;
    else if (key == "Msimg32" && isNumber)
        profile.msimg32Present = number != 0;
    else if (key == "UserName" && !value.empty())
        profile.userName = ToUtf16(value);
    else if (key == "ComputerName" && !value.empty())
        profile.computerName = ToUtf16(value);
    else if (key == "ScreenWidth" && isNumber && number > 0 && number <= 16384)
        profile.screenWidth = static_cast<int>(number);
    else if (key == "ScreenHeight" && isNumber && number > 0 && number <= 16384)
        profile.screenHeight = static_cast<int>(number);
    else if (key == "ListBoxCapacity" && isNumber && number > 0 && number <= 100000000)
        profile.listBoxCapacity = static_cast<int>(number);
    else if (key == "ShortDate" && !value.empty())
        profile.shortDatePattern = ToUtf16(value);
    else if (key == "LongDate" && !value.empty())
        profile.longDatePattern = ToUtf16(value);
    else if (key == "TimeFormat" && !value.empty())
        profile.timePattern = ToUtf16(value);
    else if (key == "AM")
        profile.amDesignator = ToUtf16(value);
    else if (key == "PM")
        profile.pmDesignator = ToUtf16(value);
    else if (key == "DragFullWindows" && isNumber)
        profile.dragFullWindows = number != 0;
    else if (key.rfind("Color", 0) == 0) {
        // "Color5=255,255,255" sets colors[5]. The index must parse fully and lie in 0 to
        // COLOR_COUNT - 1, and the value must be a valid colour.
        long index;
        COLORREF color;
        if (ParseNumber(key.substr(5), index) && index >= 0 && index < COLOR_COUNT && ParseColor(value, color))
            profile.colors[static_cast<std::size_t>(index)] = color;
    } else if (key.rfind("Metric", 0) == 0) {
        // Same index rules against SM_METRIC_COUNT; the value itself is not range-checked and is
        // narrowed from long to int.
        long index;
        if (ParseNumber(key.substr(6), index) && index >= 0 && index < SM_METRIC_COUNT && isNumber)
            profile.metrics[static_cast<std::size_t>(index)] = static_cast<int>(number);
    }
}

// Lines apply in file order, so a later line for the same key wins. A missing file reads nothing
// and leaves the defaults.
EnvironmentProfile LoadFromPrefix(const std::filesystem::path& prefix)
{
    EnvironmentProfile profile = DefaultEnvironment();
    std::ifstream in(prefix / "environment.ini");
    std::string line;
    while (std::getline(in, line)) {
        // Drops the carriage return a CRLF file leaves, before the empty and comment tests.
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        // Splits at the first '=', so a value may itself contain '='.
        auto equals = line.find('=');
        if (line.empty() || line[0] == ';' || line[0] == '#' || equals == std::string::npos)
            continue;
        ApplyLine(profile, line.substr(0, equals), line.substr(equals + 1));
    }
    return profile;
}

// Sets *size to the units needed including the terminator, e.g. 5 for "User", on success and on a
// null or short buffer alike, so a failed caller can retry with that size.
bool CopyName(const std::u16string& name, LPWSTR buffer, LPDWORD size)
{
    if (!size) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return false;
    }
    DWORD needed = static_cast<DWORD>(name.size() + 1);
    if (!buffer || *size < needed) {
        *size = needed;
        SetLastError(ERROR_INSUFFICIENT_BUFFER);
        return false;
    }
    name.copy(buffer, name.size());
    buffer[name.size()] = 0;
    *size = needed;
    return true;
}
} // namespace

// Metrics not set below stay 0 from the array's value-initialisation.
EnvironmentProfile DefaultEnvironment()
{
    EnvironmentProfile p;
    p.userName = DefaultUserName();
    // The Windows classic scheme.
    const COLORREF classic[COLOR_COUNT] = {
        RGB(212, 208, 200), RGB(58, 110, 165), RGB(10, 36, 106), RGB(128, 128, 128), RGB(212, 208, 200),
        RGB(255, 255, 255), RGB(0, 0, 0), RGB(0, 0, 0), RGB(0, 0, 0), RGB(255, 255, 255),
        RGB(212, 208, 200), RGB(212, 208, 200), RGB(128, 128, 128), RGB(10, 36, 106), RGB(255, 255, 255),
        RGB(212, 208, 200), RGB(128, 128, 128), RGB(128, 128, 128), RGB(0, 0, 0), RGB(212, 208, 200),
        RGB(255, 255, 255), RGB(64, 64, 64), RGB(212, 208, 200), RGB(0, 0, 0), RGB(255, 255, 225),
        RGB(181, 181, 181), RGB(0, 0, 128), RGB(166, 202, 240), RGB(192, 192, 192), RGB(10, 36, 106),
        RGB(212, 208, 200)};
    for (int i = 0; i < COLOR_COUNT; ++i)
        p.colors[static_cast<std::size_t>(i)] = classic[i];
    auto set = [&](int index, int value) { p.metrics[static_cast<std::size_t>(index)] = value; };
    set(SM_CXVSCROLL, 16);
    set(SM_CYHSCROLL, 16);
    set(SM_CYCAPTION, 19);
    set(SM_CXBORDER, 1);
    set(SM_CYBORDER, 1);
    set(SM_CXDLGFRAME, 3);
    set(SM_CYDLGFRAME, 3);
    set(SM_CYVTHUMB, 16);
    set(SM_CXHTHUMB, 16);
    set(SM_CXICON, 32);
    set(SM_CYICON, 32);
    set(SM_CXCURSOR, 32);
    set(SM_CYCURSOR, 32);
    set(SM_CYMENU, 19);
    set(SM_MOUSEPRESENT, 1);
    set(SM_CYVSCROLL, 16);
    set(SM_CXHSCROLL, 16);
    set(SM_CXMIN, 112);
    set(SM_CYMIN, 27);
    set(SM_CXSIZE, 18);
    set(SM_CYSIZE, 18);
    set(SM_CXFRAME, 4);
    set(SM_CYFRAME, 4);
    set(SM_CXMINTRACK, 112);
    set(SM_CYMINTRACK, 27);
    set(SM_CXDOUBLECLK, 4);
    set(SM_CYDOUBLECLK, 4);
    set(SM_CXEDGE, 2);
    set(SM_CYEDGE, 2);
    set(SM_CXSMICON, 16);
    set(SM_CYSMICON, 16);
    set(SM_CYSMCAPTION, 16);
    set(SM_CXSMSIZE, 12);
    set(SM_CYSMSIZE, 15);
    set(SM_CXMENUSIZE, 18);
    set(SM_CYMENUSIZE, 18);
    set(SM_CXDRAG, 4);
    set(SM_CYDRAG, 4);
    set(SM_CXMENUCHECK, 13);
    set(SM_CYMENUCHECK, 13);
    set(SM_CMONITORS, 1);
    return p;
}

// Returns a copy taken under the lock, so callers read it without locking; each call copies the
// whole structure, strings and set included.
EnvironmentProfile CurrentEnvironment()
{
    std::lock_guard guard(profileLock);
    if (overrideProfile)
        return *overrideProfile;
    // The prefix path is read on every call and compared as a string, so moving the prefix makes
    // the next call reload the file.
    std::string prefix = platform::PrefixPath().string();
    if (!cachedProfile || cachedPrefix != prefix) {
        cachedProfile = LoadFromPrefix(prefix);
        cachedPrefix = prefix;
    }
    return *cachedProfile;
}

void SetEnvironment(const EnvironmentProfile& profile)
{
    std::lock_guard guard(profileLock);
    overrideProfile = profile;
}

void ResetEnvironment()
{
    std::lock_guard guard(profileLock);
    overrideProfile.reset();
    cachedProfile.reset();
}

SIZE ScreenSize()
{
    {
        // The lock is released before CurrentEnvironment, which takes the same non-recursive
        // mutex; holding it across that call would deadlock.
        std::lock_guard guard(profileLock);
        if (displayScreen)
            return displayScreen->size;
    }
    EnvironmentProfile profile = CurrentEnvironment();
    return SIZE{profile.screenWidth, profile.screenHeight};
}

RECT WorkArea()
{
    {
        std::lock_guard guard(profileLock);
        if (displayScreen)
            return displayScreen->workArea;
    }
    // Without a display this is the whole profile screen, e.g. {0, 0, 1024, 768} by default.
    SIZE screen = ScreenSize();
    return RECT{0, 0, screen.cx, screen.cy};
}

void SetDisplayScreen(SIZE size, RECT workArea)
{
    // A work area a panel reports beyond the screen (or none at all) is the whole screen.
    RECT whole{0, 0, size.cx, size.cy};
    // Intersects with the screen: on a 1920x1080 screen {-10, 0, 2000, 1040} becomes {0, 0, 1920,
    // 1040}, and an empty result such as from {0, 0, 0, 0} becomes the whole screen.
    RECT area{std::max(workArea.left, whole.left), std::max(workArea.top, whole.top), std::min(workArea.right, whole.right),
        std::min(workArea.bottom, whole.bottom)};
    if (area.right <= area.left || area.bottom <= area.top)
        area = whole;
    std::lock_guard guard(profileLock);
    displayScreen = DisplayScreen{size, area};
}

void ClearDisplayScreen()
{
    std::lock_guard guard(profileLock);
    displayScreen.reset();
}

} // namespace platform::ui

using platform::ui::CurrentEnvironment;

// Shared by both GetVersionExW overloads. It tests dwOSVersionInfoSize rather than the pointer
// type, so either size passes through either pointer. It fills only the base fields.
template <typename Info> static BOOL FillVersion(Info* info)
{
    if (!info || (info->dwOSVersionInfoSize != sizeof(OSVERSIONINFOW) && info->dwOSVersionInfoSize != sizeof(OSVERSIONINFOEXW))) {
        SetLastError(ERROR_INSUFFICIENT_BUFFER);
        return FALSE;
    }
    auto profile = CurrentEnvironment();
    info->dwMajorVersion = profile.majorVersion;
    info->dwMinorVersion = profile.minorVersion;
    info->dwBuildNumber = profile.buildNumber;
    info->dwPlatformId = profile.windows9x ? VER_PLATFORM_WIN32_WINDOWS : VER_PLATFORM_WIN32_NT;
    // szCSDVersion holds 128 units, so the text is cut to 127 and terminated.
    std::size_t n = std::min<std::size_t>(profile.servicePack.size(), 127);
    profile.servicePack.copy(info->szCSDVersion, n);
    info->szCSDVersion[n] = 0;
    return TRUE;
}

BOOL GetVersionExW(OSVERSIONINFOW* info) { return FillVersion(info); }

DWORD GetVersion()
{
    auto profile = CurrentEnvironment();
    // With the defaults 5, 1 and build 2600 (0xA28) the result is 0x0A280105; the 15-bit build
    // mask keeps it off the family bit.
    DWORD version = (profile.majorVersion & 0xFF) | (profile.minorVersion & 0xFF) << 8;
    // The 9x family reports no build in the high word, only the family bit.
    if (profile.windows9x)
        return version | 0x80000000u;
    return version | (profile.buildNumber & 0x7FFF) << 16;
}

BOOL GetVersionExW(OSVERSIONINFOEXW* info)
{
    if (!FillVersion(info))
        return FALSE;
    // A caller passing this structure with the smaller size gets its extended fields untouched.
    if (info->dwOSVersionInfoSize == sizeof(OSVERSIONINFOEXW)) {
        info->wServicePackMajor = 3;
        info->wServicePackMinor = 0;
        info->wSuiteMask = 0x0100; // single user
        info->wProductType = 1; // workstation
        info->wReserved = 0;
    }
    return TRUE;
}

int GetSystemMetrics(int index)
{
    auto profile = CurrentEnvironment();
    SIZE screen = platform::ui::ScreenSize();
    RECT work = platform::ui::WorkArea();
    // These cases come from the screen and work area, not metrics[], so Metric entries for them
    // have no effect. With the defaults, SM_CYFULLSCREEN is 768 - 19 = 749, SM_CXMAXTRACK is 1024
    // + 2*4 + 12 = 1044 and SM_CXMAXIMIZED is 1024 + 8 = 1032.
    switch (index) {
    case SM_CXSCREEN:
        return screen.cx;
    case SM_CYSCREEN:
        return screen.cy;
    case SM_CXFULLSCREEN:
        return work.right - work.left;
    case SM_CYFULLSCREEN:
        return work.bottom - work.top - profile.metrics[SM_CYCAPTION];
    case SM_CXMAXTRACK:
        return screen.cx + 2 * profile.metrics[SM_CXFRAME] + 12;
    case SM_CYMAXTRACK:
        return screen.cy + 2 * profile.metrics[SM_CYFRAME] + 12;
    case SM_CXMAXIMIZED:
        return work.right - work.left + 2 * profile.metrics[SM_CXFRAME];
    case SM_CYMAXIMIZED:
        return work.bottom - work.top + 2 * profile.metrics[SM_CYFRAME];
    default:
        if (index < 0 || index >= SM_METRIC_COUNT)
            return 0;
        return profile.metrics[static_cast<std::size_t>(index)];
    }
}

DWORD GetSysColor(int index)
{
    // Out-of-range indices answer 0 without reading the profile.
    if (index < 0 || index >= COLOR_COUNT)
        return 0;
    return CurrentEnvironment().colors[static_cast<std::size_t>(index)];
}

// On success *size counts the terminator, as CopyName sets it.
BOOL GetUserNameW(LPWSTR buffer, LPDWORD size) { return platform::ui::CopyName(CurrentEnvironment().userName, buffer, size) ? TRUE : FALSE; }

BOOL GetComputerNameW(LPWSTR buffer, LPDWORD size)
{
    // Unlike the user name, the computer name's size excludes the terminator on success.
    if (!platform::ui::CopyName(CurrentEnvironment().computerName, buffer, size))
        return FALSE;
    *size = static_cast<DWORD>(CurrentEnvironment().computerName.size());
    return TRUE;
}
