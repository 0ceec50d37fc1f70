/*
 * Keeps a fixed table of three simulated system libraries whose handles are the addresses of their
 * table entries. LoadLibraryW and GetModuleHandleW find an entry by its lower-cased name and ask
 * the current environment profile whether it is installed; LoadLibraryW counts a load, and
 * FreeLibrary takes one away but never below the pinned count. GetProcAddress serves the exports
 * other layers registered, less those the profile hides. One mutex guards the counts and exports.
 */
#include "platform/base/ModuleTable.h"

#include <array>
#include <map>
#include <mutex>
#include <string>

#include "platform/base/EnvironmentProfile.h"
#include "platform/base/LastError.h"
#include "platform/base/ResourceModule.h"

namespace {

struct SimulatedModule {
    const char16_t* name;
    bool (*installed)(const platform::ui::EnvironmentProfile&);
    // An export this installation lacks besides the profile's list (comctl32's version export
    // has a switch of its own).
    bool (*hides)(const platform::ui::EnvironmentProfile&, const std::string& exportName);
    // A module with no loads is not found by GetModuleHandleW and serves no exports.
    int loads;
    // Loads a linked program holds from its start; FreeLibrary never takes these away.
    int pinned;
    std::map<std::string, FARPROC> exports;
};

bool HidesNothing(const platform::ui::EnvironmentProfile&, const std::string&) { return false; }

std::mutex modulesLock; // guards the table's load counts and exports

// Made on first use: other libraries register exports during their own static initialisation.
std::array<SimulatedModule, 3>& Modules()
{
    // comctl32 starts with one load and one pin, so it is found without LoadLibraryW and no
    // FreeLibrary unloads it; the other two start unloaded.
    static std::array<SimulatedModule, 3> modules{{
    {u"comctl32.dll", [](const platform::ui::EnvironmentProfile& p) { return p.commonControlsPresent; },
        [](const platform::ui::EnvironmentProfile& p, const std::string& name) {
            return name == "DllGetVersion" && !p.dllGetVersionPresent;
        },
        1, 1, {}},
    {u"uxtheme.dll", [](const platform::ui::EnvironmentProfile& p) { return p.uxThemePresent; }, HidesNothing, 0, 0, {}},
    {u"msimg32.dll", [](const platform::ui::EnvironmentProfile& p) { return p.msimg32Present; }, HidesNothing, 0, 0, {}},
    }};
    return modules;
}

// Stands for the program's image when no resource module has been named.
char programImage;

char16_t Lower(char16_t c) { return c >= u'A' && c <= u'Z' ? static_cast<char16_t>(c - u'A' + u'a') : c; }

// Lower-cases ASCII letters only and adds ".dll" when the name has no dot: "UxTheme" becomes
// "uxtheme.dll". A name with a folder in it matches no entry.
std::u16string CanonicalName(LPCWSTR name)
{
    std::u16string text;
    for (; *name; ++name)
        text += Lower(*name);
    if (text.find(u'.') == std::u16string::npos)
        text += u".dll";
    return text;
}

// The entries live in a static array, so their addresses, and thus the handles, stay the same for
// the whole run.
HMODULE HandleOf(SimulatedModule& module) { return reinterpret_cast<HMODULE>(&module); }

SimulatedModule* FindByName(LPCWSTR name)
{
    std::u16string wanted = CanonicalName(name);
    for (SimulatedModule& module : Modules())
        if (wanted == module.name)
            return &module;
    return nullptr;
}

SimulatedModule* FindByHandle(HMODULE handle)
{
    for (SimulatedModule& module : Modules())
        if (HandleOf(module) == handle)
            return &module;
    return nullptr;
}

} // namespace

HMODULE GetModuleHandleW(LPCWSTR name)
{
    if (!name) {
        HINSTANCE program = platform::ProgramResourceModule();
        return program ? program : reinterpret_cast<HMODULE>(&programImage);
    }
    auto profile = platform::ui::CurrentEnvironment();
    std::lock_guard guard(modulesLock);
    SimulatedModule* module = FindByName(name);
    // Installed but not loaded is not found, as GetModuleHandleW takes no load of its own.
    if (!module || !module->installed(profile) || module->loads == 0) {
        SetLastError(ERROR_MOD_NOT_FOUND);
        return nullptr;
    }
    return HandleOf(*module);
}

HMODULE LoadLibraryW(LPCWSTR name)
{
    if (!name) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return nullptr;
    }
    auto profile = platform::ui::CurrentEnvironment();
    std::lock_guard guard(modulesLock);
    SimulatedModule* module = FindByName(name);
    if (!module || !module->installed(profile)) {
        SetLastError(ERROR_MOD_NOT_FOUND);
        return nullptr;
    }
    // Every load counts, so a library loaded twice needs two FreeLibrary calls to come back to
    // zero.
    ++module->loads;
    return HandleOf(*module);
}

BOOL FreeLibrary(HMODULE handle)
{
    std::lock_guard guard(modulesLock);
    SimulatedModule* module = FindByHandle(handle);
    if (!module || module->loads == 0) {
        SetLastError(ERROR_INVALID_HANDLE);
        return FALSE;
    }
    // A free that would go below the pinned count succeeds but changes nothing: comctl32 at one
    // load stays at one.
    if (module->loads > module->pinned)
        --module->loads;
    return TRUE;
}

FARPROC GetProcAddress(HMODULE handle, LPCSTR name)
{
    auto profile = platform::ui::CurrentEnvironment();
    std::lock_guard guard(modulesLock);
    SimulatedModule* module = FindByHandle(handle);
    if (!module || module->loads == 0) {
        SetLastError(ERROR_MOD_NOT_FOUND);
        return nullptr;
    }
    // Exports by ordinal are not served: the program asks by name.
    if (!name || reinterpret_cast<ULONG_PTR>(name) < 0x10000) {
        SetLastError(ERROR_PROC_NOT_FOUND);
        return nullptr;
    }
    auto found = module->exports.find(name);
    std::string listed;
    // The profile names a hidden export as "module!export" with the table's lower-case name, as in
    // "comctl32.dll!DllGetVersion".
    for (const char16_t* c = module->name; *c; ++c)
        listed += static_cast<char>(*c);
    listed += '!';
    listed += name;
    // An export fails when it was never registered, when the module's own switch hides it, or when
    // the profile lists it.
    if (found == module->exports.end() || module->hides(profile, name) || profile.hiddenExports.count(listed)) {
        SetLastError(ERROR_PROC_NOT_FOUND);
        return nullptr;
    }
    return found->second;
}

namespace platform {

void RegisterModuleExport(const char16_t* moduleName, const char* name, FARPROC function)
{
    std::lock_guard guard(modulesLock);
    // A module name not in the table is ignored; installation and loads are not checked here but
    // when GetProcAddress asks.
    if (SimulatedModule* module = FindByName(moduleName))
        module->exports[name] = function;
}

} // namespace platform
