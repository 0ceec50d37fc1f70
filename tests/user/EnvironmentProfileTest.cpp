/*
 * Checks the emulated environment profile: its built-in Windows XP defaults, the user and computer
 * names, and how an environment.ini file in the prefix and SetEnvironment override them. Each test
 * calls ResetEnvironment before reading, so the profile is built anew from the current variables
 * and prefix. Tests that change a variable or the prefix put it back at the end.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "platform/base/EnvironmentProfile.h"
#include "platform/base/LastError.h"
#include "platform/user/WindowGeometry.h"
#include "platform/user/WindowTree.h"
#include "tests/support/TestSupport.h"

using platform::ui::EnvironmentProfile;

TEST(Environment, DefaultsAreWindowsXpWithTheClassicLook)
{
    platform::ui::ResetEnvironment();
    OSVERSIONINFOW info{};
    info.dwOSVersionInfoSize = sizeof info;
    ASSERT_TRUE(GetVersionExW(&info));
    EXPECT_EQ(info.dwMajorVersion, 5u);
    EXPECT_EQ(info.dwMinorVersion, 1u);
    EXPECT_EQ(info.dwBuildNumber, 2600u);
    EXPECT_EQ(info.dwPlatformId, VER_PLATFORM_WIN32_NT);
    // A size that fits neither version structure is refused.
    info.dwOSVersionInfoSize = 7;
    EXPECT_FALSE(GetVersionExW(&info));
    EXPECT_EQ(GetSystemMetrics(SM_CXSCREEN), 1024);
    EXPECT_EQ(GetSystemMetrics(SM_CYSCREEN), 768);
    EXPECT_EQ(GetSystemMetrics(SM_CYCAPTION), 19);
    EXPECT_EQ(GetSystemMetrics(SM_CXSMICON), 16);
    EXPECT_EQ(GetSystemMetrics(SM_CYMENUCHECK), 13);
    // Indexes outside the metric and colour tables answer 0 instead of failing.
    EXPECT_EQ(GetSystemMetrics(-5), 0);
    EXPECT_EQ(GetSysColor(COLOR_BTNFACE), RGB(212, 208, 200));
    EXPECT_EQ(GetSysColor(COLOR_WINDOW), RGB(255, 255, 255));
    EXPECT_EQ(GetSysColor(COLOR_HIGHLIGHT), RGB(10, 36, 106));
    EXPECT_EQ(GetSysColor(99), 0u);
    RECT desktop;
    GetWindowRect(GetDesktopWindow(), &desktop);
    EXPECT_EQ(desktop.right, 1024);
}

TEST(Environment, UserNameComesFromTheEnvironmentElseUser)
{
    platform::ui::ResetEnvironment();
    // With the variable unset, the name falls back to "User".
    unsetenv("BRIMVALE_USER");
    WCHAR name[32];
    DWORD size = 32;
    ASSERT_TRUE(GetUserNameW(name, &size));
    EXPECT_EQ(std::u16string(name), u"User");
    EXPECT_EQ(size, 5u) << "the user name's size counts the terminator";
    setenv("BRIMVALE_USER", "alice", 1);
    size = 32;
    GetUserNameW(name, &size);
    EXPECT_EQ(std::u16string(name), u"User") << "read once per prefix";
    // The reset rereads the variable, so "alice" is seen from here on.
    platform::ui::ResetEnvironment();
    // "alice" needs 5 characters plus the terminator, so a size of 2 fails and is set to the 6
    // needed. That same size then succeeds.
    size = 2;
    EXPECT_FALSE(GetUserNameW(name, &size));
    EXPECT_EQ(GetLastError(), ERROR_INSUFFICIENT_BUFFER);
    EXPECT_EQ(size, 6u);
    ASSERT_TRUE(GetUserNameW(name, &size));
    EXPECT_EQ(std::u16string(name), u"alice");
    size = 32;
    ASSERT_TRUE(GetComputerNameW(name, &size));
    EXPECT_EQ(std::u16string(name), u"BRIMVALE-PC");
    EXPECT_EQ(size, 11u) << "the computer name's size does not";
    unsetenv("BRIMVALE_USER");
}

TEST(Environment, ThePrefixFileAndTestsOverrideTheDefaults)
{
    // Valid keys are mixed with a comment line, a colour index past the table and a non-numeric
    // metric. Metric4 is SM_CYCAPTION and Color15 is COLOR_BTNFACE.
    testsupport::WriteFile(testsupport::Prefix() / "environment.ini",
        "; a Windows 2000 machine\nWindowsVersion=5.0\nBuild=2195\nScreenWidth=800\nScreenHeight=600\n"
        "Color15=236,233,216\nMetric4=25\nColor99=1,2,3\nMetric15=abc\nUserName=Bob\n");
    platform::ui::ResetEnvironment();
    OSVERSIONINFOEXW info{};
    info.dwOSVersionInfoSize = sizeof info;
    ASSERT_TRUE(GetVersionExW(&info));
    EXPECT_EQ(info.dwMinorVersion, 0u);
    EXPECT_EQ(info.dwBuildNumber, 2195u);
    EXPECT_EQ(GetSystemMetrics(SM_CXSCREEN), 800);
    EXPECT_EQ(GetSystemMetrics(SM_CYCAPTION), 25);
    EXPECT_EQ(GetSystemMetrics(SM_CYMENU), 19) << "a bad line changes nothing";
    EXPECT_EQ(GetSysColor(COLOR_BTNFACE), RGB(236, 233, 216));
    WCHAR name[16];
    DWORD size = 16;
    GetUserNameW(name, &size);
    EXPECT_EQ(std::u16string(name), u"Bob");

    // A profile set in code replaces what the file gave until the next reset.
    EnvironmentProfile profile = platform::ui::DefaultEnvironment();
    profile.majorVersion = 6;
    profile.themesActive = true;
    platform::ui::SetEnvironment(profile);
    GetVersionExW(&info);
    EXPECT_EQ(info.dwMajorVersion, 6u);
    EXPECT_TRUE(platform::ui::CurrentEnvironment().themesActive);
    platform::ui::ResetEnvironment();
}

// Colours, metrics and dates are asked all the time: reading the profile only looks at the prefix,
// it makes no folder there.
TEST(Environment, ReadingTheProfileMakesNoFolderInThePrefix)
{
    // The prefix is pointed at a folder that does not exist yet. The old value is kept so it can
    // be restored.
    std::filesystem::path later = testsupport::Prefix() / "later";
    std::string kept = std::getenv("BRIMVALE_PREFIX");
    setenv("BRIMVALE_PREFIX", later.c_str(), 1);
    platform::ui::ResetEnvironment();
    EXPECT_EQ(GetSysColor(COLOR_BTNFACE), RGB(212, 208, 200));
    EXPECT_EQ(GetSystemMetrics(SM_CXSCREEN), 1024);
    EXPECT_FALSE(std::filesystem::exists(later));
    // Once the file exists, the next reset picks it up.
    testsupport::WriteFile(later / "environment.ini", "Color15=236,233,216\n");
    platform::ui::ResetEnvironment();
    EXPECT_EQ(GetSysColor(COLOR_BTNFACE), RGB(236, 233, 216));
    setenv("BRIMVALE_PREFIX", kept.c_str(), 1);
    // Resetting with the restored prefix leaves the profile for later tests built from it.
    platform::ui::ResetEnvironment();
}
