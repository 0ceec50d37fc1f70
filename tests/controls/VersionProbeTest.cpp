/*
 * Checks the simulated environment profile behind the common controls library's version and module
 * loading. A probe, written as an ordinary program would write it, reads the version the profile
 * sets, or 4.0 when the profile hides the library or its DllGetVersion export. Further tests check
 * the record sizes accepted by DllGetVersion and InitCommonControlsEx. LoadLibraryW,
 * GetModuleHandleW and FreeLibrary count loads for optional modules. A profile comes from
 * SetEnvironment or from an environment.ini file, which ResetEnvironment reads.
 */
#include <gtest/gtest.h>

#include "platform/base/EnvironmentProfile.h"
#include "platform/base/LastError.h"
#include "platform/base/ResourceModule.h"
#include "platform/controls/Controls.h"
#include "tests/support/TestSupport.h"

namespace {

// The probe hands DllGetVersion a record of this size by default, so the layout is pinned at
// compile time.
static_assert(sizeof(DLLVERSIONINFO) == 20);

// The probe as a program makes it: take the loaded library or load it for the call, ask its
// "DllGetVersion" with a 20-byte record; anything missing or failing reads as 4.0.
DWORD ProbeCommonControls(DWORD recordSize = sizeof(DLLVERSIONINFO))
{
    // MAKELONG puts the minor version in the low word and the major in the high, so the starting
    // value reads 4.0.
    DWORD version = MAKELONG(0, 4);
    HMODULE module = GetModuleHandleW(u"comctl32.dll");
    // Records whether this call did the load, so it frees only a load of its own and leaves a
    // module that was already there at its count.
    bool loaded = false;
    if (!module) {
        module = LoadLibraryW(u"comctl32.dll");
        loaded = module != nullptr;
    }
    if (!module)
        return version;
    // The FARPROC goes through a plain function pointer type before becoming DLLGETVERSIONPROC; a
    // missing export leaves 4.0.
    if (auto get = reinterpret_cast<DLLGETVERSIONPROC>(reinterpret_cast<void (*)()>(GetProcAddress(module, "DllGetVersion")))) {
        DLLVERSIONINFO info{};
        info.cbSize = recordSize;
        // Any non-negative HRESULT counts as success; a failure, such as a wrong cbSize, keeps
        // 4.0.
        if (get(&info) >= 0)
            version = MAKELONG(static_cast<WORD>(info.dwMinorVersion), static_cast<WORD>(info.dwMajorVersion));
    }
    if (loaded)
        FreeLibrary(module);
    return version;
}

struct ProbeCase {
    const char* name;
    bool libraryPresent;
    bool exportPresent;
    DWORD major;
    DWORD minor;
    DWORD expectedMajor;
    DWORD expectedMinor;
};

// Names each case in gtest output by its name rather than by its bytes.
void PrintTo(const ProbeCase& c, std::ostream* out) { *out << c.name; }

class VersionProbe : public ::testing::TestWithParam<ProbeCase> {
protected:
    void SetUp() override { InitCommonControls(); }
    void TearDown() override { platform::ui::ResetEnvironment(); }
};

TEST_P(VersionProbe, ReadsTheProfilesVersionOrFourWhenHidden)
{
    const ProbeCase& c = GetParam();
    auto profile = platform::ui::DefaultEnvironment();
    profile.commonControlsPresent = c.libraryPresent;
    profile.dllGetVersionPresent = c.exportPresent;
    profile.commonControlsMajor = c.major;
    profile.commonControlsMinor = c.minor;
    platform::ui::SetEnvironment(profile);
    DWORD version = ProbeCommonControls();
    EXPECT_EQ(HIWORD(version), c.expectedMajor);
    EXPECT_EQ(LOWORD(version), c.expectedMinor);
}

// NoLibrary sets 6.0 yet reads 4.0, since both GetModuleHandleW and LoadLibraryW fail. NoExport
// sets 5.81 but hides DllGetVersion, so it reads 4.0 too. The lambda names each instance after its
// case.
INSTANTIATE_TEST_SUITE_P(Profiles, VersionProbe,
    ::testing::Values(ProbeCase{"Default", true, true, 6, 0, 6, 0}, ProbeCase{"Version581", true, true, 5, 81, 5, 81},
        ProbeCase{"Version470", true, true, 4, 70, 4, 70}, ProbeCase{"NoLibrary", false, true, 6, 0, 4, 0},
        ProbeCase{"NoExport", true, false, 5, 81, 4, 0}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(VersionProbeRecord, AWrongRecordSizeFailsAndReadsAsFour)
{
    InitCommonControls();
    DLLVERSIONINFO info{};
    // A 16-byte record and a null pointer both fail, and the probe given 16 falls back to 4.0,
    // while the full size returns 0.
    info.cbSize = 16;
    EXPECT_LT(DllGetVersion(&info), 0);
    EXPECT_LT(DllGetVersion(nullptr), 0);
    EXPECT_EQ(ProbeCommonControls(16), MAKELONG(0, 4));
    info.cbSize = sizeof info;
    EXPECT_EQ(DllGetVersion(&info), 0);
    // InitCommonControlsEx refuses a record 4 bytes larger than its structure, and a null one.
    INITCOMMONCONTROLSEX init{sizeof(INITCOMMONCONTROLSEX) + 4, ICC_BAR_CLASSES};
    EXPECT_FALSE(InitCommonControlsEx(&init));
    EXPECT_FALSE(InitCommonControlsEx(nullptr));
    EXPECT_EQ(info.dwPlatformID, DLLVER_PLATFORM_NT);
}

struct ModuleCase {
    const char16_t* name;
    bool present;
};

TEST(SimulatedModules, LoadOnlyWhatTheProfileInstallsAndCountTheirLoads)
{
    InitCommonControls();
    // Each entry sets both optional modules present or absent together; the absent entries use
    // other spellings of the same names.
    const ModuleCase optional[] = {{u"UxTheme.dll", true}, {u"UXTHEME", false}, {u"Msimg32.dll", true}, {u"msimg32.DLL", false}};
    for (const ModuleCase& c : optional) {
        SCOPED_TRACE(std::string(c.name, c.name + std::char_traits<char16_t>::length(c.name)).c_str());
        auto profile = platform::ui::DefaultEnvironment();
        profile.uxThemePresent = c.present;
        profile.msimg32Present = c.present;
        platform::ui::SetEnvironment(profile);
        // Not loaded until asked for, and gone again when freed as often as loaded.
        EXPECT_EQ(GetModuleHandleW(c.name), nullptr);
        // The module is loaded twice here, so the first FreeLibrary leaves the handle in place and
        // the second removes it. A third free then fails.
        HMODULE first = LoadLibraryW(c.name);
        EXPECT_EQ(first != nullptr, c.present);
        if (!first) {
            EXPECT_EQ(GetLastError(), ERROR_MOD_NOT_FOUND);
            continue;
        }
        EXPECT_EQ(LoadLibraryW(c.name), first);
        EXPECT_EQ(GetModuleHandleW(c.name), first);
        EXPECT_EQ(GetProcAddress(first, "NoSuchExport"), nullptr);
        EXPECT_EQ(GetLastError(), ERROR_PROC_NOT_FOUND);
        EXPECT_TRUE(FreeLibrary(first));
        EXPECT_EQ(GetModuleHandleW(c.name), first);
        EXPECT_TRUE(FreeLibrary(first));
        EXPECT_EQ(GetModuleHandleW(c.name), nullptr);
        EXPECT_FALSE(FreeLibrary(first));
    }
    platform::ui::ResetEnvironment();
    // An unknown name does not load, while GetModuleHandleW(nullptr) names the program's own
    // module.
    EXPECT_EQ(LoadLibraryW(u"kernel33.dll"), nullptr);
    EXPECT_NE(GetModuleHandleW(nullptr), nullptr);
    // The common controls are there from the start and stay after a load and a free.
    HMODULE controls = GetModuleHandleW(u"COMCTL32");
    ASSERT_NE(controls, nullptr);
    // Loading the common controls answers the handle that is already there.
    EXPECT_EQ(LoadLibraryW(u"comctl32.dll"), controls);
    EXPECT_TRUE(FreeLibrary(controls));
    EXPECT_TRUE(FreeLibrary(controls)); // once more than loaded: the program still links it
    EXPECT_EQ(GetModuleHandleW(u"comctl32.dll"), controls);
    EXPECT_NE(GetProcAddress(controls, "InitCommonControlsEx"), nullptr);
}

TEST(SimulatedModules, AProfileFileCanHideTheLibraryOrItsExport)
{
    InitCommonControls();
    // The first file hides the library and the second hides only the export while naming a
    // version; each reads as 4.0.
    const char* files[] = {"ComCtl32=0\n", "DllGetVersion=0\nCommonControls=5.81\n"};
    for (const char* file : files) {
        SCOPED_TRACE(file);
        testsupport::WriteFile(testsupport::Prefix() / "environment.ini", file);
        platform::ui::ResetEnvironment();
        EXPECT_EQ(ProbeCommonControls(), MAKELONG(0, 4));
    }
    // Each write is followed by ResetEnvironment so the probe sees that file; with nothing hidden,
    // 5.81 reads as MAKELONG(81, 5).
    testsupport::WriteFile(testsupport::Prefix() / "environment.ini", "CommonControls=5.81\n");
    platform::ui::ResetEnvironment();
    EXPECT_EQ(ProbeCommonControls(), MAKELONG(81, 5));
}

} // namespace
