// The optional system libraries a program loads by name: the visual-style library's calls and
// Msimg32's gradient fill, each export hidden when the profile says the installation lacks it,
// and the version value of the 9x family.

#include <gtest/gtest.h>

#include <fstream>

#include "platform/base/EnvironmentProfile.h"
#include "platform/base/LastError.h"
#include "platform/base/ModuleTable.h"
#include "platform/user/Themes.h"
#include "tests/support/TestSupport.h"

namespace {

// Resets the environment after each test so a changed profile does not carry into the next test.
class ThemeLibraries : public ::testing::Test {
protected:
    void TearDown() override { platform::ui::ResetEnvironment(); }
};

template <typename Function> Function Export(HMODULE module, LPCSTR name)
{
    // Casts through a plain function-pointer type so the export converts to any signature; a
    // hidden or absent export gives null.
    return reinterpret_cast<Function>(reinterpret_cast<void (*)()>(GetProcAddress(module, name)));
}

TEST_F(ThemeLibraries, TheStylesCallsFollowTheProfilesThemeAndColours)
{
    // Starts from the default profile rather than the current one, so an environment.ini left on
    // disk cannot change the expectations.
    auto profile = platform::ui::DefaultEnvironment();
    profile.themesActive = true;
    profile.themeActiveCaptionColor = RGB(1, 2, 3);
    profile.themeHighlightColor = RGB(4, 5, 6);
    platform::ui::SetEnvironment(profile);
    HMODULE uxTheme = LoadLibraryW(u"UxTheme.dll");
    ASSERT_NE(uxTheme, nullptr);
    auto open = Export<HTHEME (*)(HWND, LPCWSTR)>(uxTheme, "OpenThemeData");
    auto colour = Export<COLORREF (*)(HTHEME, int)>(uxTheme, "GetThemeSysColor");
    auto close = Export<HRESULT (*)(HTHEME)>(uxTheme, "CloseThemeData");
    auto appThemed = Export<BOOL (*)()>(uxTheme, "IsAppThemed");
    auto active = Export<BOOL (*)()>(uxTheme, "IsThemeActive");
    ASSERT_TRUE(open && colour && close && appThemed && active);
    EXPECT_TRUE(appThemed());
    EXPECT_TRUE(active());
    HTHEME theme = open(nullptr, u"button");
    ASSERT_NE(theme, nullptr);
    // Opening a theme handle raises the count of open handles; closing it brings the count back to
    // 0.
    EXPECT_EQ(platform::ui::OpenThemeHandleCount(), 1);
    EXPECT_EQ(colour(theme, COLOR_ACTIVECAPTION), RGB(1, 2, 3));
    EXPECT_EQ(colour(theme, COLOR_HIGHLIGHT), RGB(4, 5, 6));
    // A colour the profile does not set falls back to the system colour.
    EXPECT_EQ(colour(theme, COLOR_WINDOW), GetSysColor(COLOR_WINDOW));
    // Returns 0 (S_OK) on success.
    EXPECT_EQ(close(theme), 0);
    EXPECT_EQ(platform::ui::OpenThemeHandleCount(), 0);

    // The pointers fetched earlier now follow the new profile without reloading the library, so
    // the profile is read when each call is made.
    profile.themesActive = false;
    platform::ui::SetEnvironment(profile);
    EXPECT_EQ(open(nullptr, u"button"), nullptr) << "no style in force";
    EXPECT_FALSE(active());
    EXPECT_TRUE(FreeLibrary(uxTheme));
}

TEST_F(ThemeLibraries, AnExportTheProfileHidesIsNotFoundAndTheOthersStay)
{
    // As an installation's "environment.ini" says it.
    std::ofstream(testsupport::Prefix() / "environment.ini")
        << "HiddenExports=UxTheme.dll!IsThemeActive,msimg32.dll!GradientFill,nonsense\n"
        << "ThemeColor2=10,20,30\nThemeColor13=40,50,60\nWindows9x=1\n";
    // Rereads the profile, including the file just written.
    platform::ui::ResetEnvironment();
    auto profile = platform::ui::CurrentEnvironment();
    // Module names are lowercased while export names keep their case, and the entry without '!' is
    // dropped. ThemeColor2 and ThemeColor13 map to COLOR_ACTIVECAPTION (2) and COLOR_HIGHLIGHT
    // (13).
    EXPECT_EQ(profile.hiddenExports, (std::set<std::string>{"uxtheme.dll!IsThemeActive", "msimg32.dll!GradientFill"}));
    EXPECT_EQ(profile.themeActiveCaptionColor, RGB(10, 20, 30));
    EXPECT_EQ(profile.themeHighlightColor, RGB(40, 50, 60));
    // Module names resolve regardless of case and without the extension.
    HMODULE uxTheme = LoadLibraryW(u"uxtheme");
    HMODULE msimg32 = LoadLibraryW(u"MSIMG32.DLL");
    ASSERT_TRUE(uxTheme && msimg32);
    EXPECT_EQ(GetProcAddress(uxTheme, "IsThemeActive"), nullptr);
    // A hidden export fails exactly like a missing one and sets the last error to
    // ERROR_PROC_NOT_FOUND.
    EXPECT_EQ(GetLastError(), ERROR_PROC_NOT_FOUND);
    // Hiding one export leaves the library's other exports reachable.
    EXPECT_NE(GetProcAddress(uxTheme, "IsAppThemed"), nullptr);
    EXPECT_EQ(GetProcAddress(msimg32, "GradientFill"), nullptr);
    FreeLibrary(uxTheme);
    FreeLibrary(msimg32);

    // Clearing the hidden set and reloading the library makes GradientFill visible again.
    profile.hiddenExports.clear();
    platform::ui::SetEnvironment(profile);
    msimg32 = LoadLibraryW(u"Msimg32.dll");
    EXPECT_NE(GetProcAddress(msimg32, "GradientFill"), nullptr);
    FreeLibrary(msimg32);
}

TEST_F(ThemeLibraries, TheVersionValueCarriesTheBuildOnNTAndTheHighBitOn9x)
{
    auto profile = platform::ui::DefaultEnvironment();
    platform::ui::SetEnvironment(profile);
    // The default profile reports the NT family.
    EXPECT_EQ(GetVersion(), 0x0A280105u) << "5.1, build 2600";
    OSVERSIONINFOW info{};
    info.dwOSVersionInfoSize = sizeof info;
    ASSERT_TRUE(GetVersionExW(&info));
    EXPECT_EQ(info.dwPlatformId, VER_PLATFORM_WIN32_NT);

    profile.windows9x = true;
    profile.majorVersion = 4;
    profile.minorVersion = 10;
    platform::ui::SetEnvironment(profile);
    // Under the standard GetVersion layout, the low byte is majorVersion 4, the next byte is
    // minorVersion 10 (0x0A), and the high bit is set for the 9x family with no build number.
    EXPECT_EQ(GetVersion(), 0x80000A04u);
    ASSERT_TRUE(GetVersionExW(&info));
    // GetVersionExW reports the same family switch through dwPlatformId.
    EXPECT_EQ(info.dwPlatformId, VER_PLATFORM_WIN32_WINDOWS);
}

} // namespace
