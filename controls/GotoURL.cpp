/*
 * Opens a link target through the current UrlLauncher. Targets starting with "APP:" (bare or
 * quoted) are refused. The launcher's ShellOpen is tried first. If it fails, the command
 * registered for the ".htm" class is read from the registry, its "%1" placeholder and everything
 * after it are cut off, and the target is appended. That command line is then started through the
 * same launcher. The launcher is a function-local system instance unless SetUrlLauncher stored
 * another pointer in g_launcher.
 */
#include "controls/GotoURL.h"

#include "platform/com/ShellExecute.h"
#include "platform/desktop/ProcessCreation.h"
#include "platform/base/KernelObject.h"
#include "platform/framework/WaitCursor.h"
#include "platform/registry/Registry.h"

#include <string>
#include <vector>

namespace {

class SystemUrlLauncher : public UrlLauncher {
public:
    INT_PTR ShellOpen(LPCWSTR target, int showCommand) override
    {
        // ShellExecuteW's HINSTANCE result is passed back as an integer, so GotoURL can apply the
        // "above 32 means opened" rule to it.
        return reinterpret_cast<INT_PTR>(ShellExecuteW(nullptr, u"open", target, nullptr, nullptr, showCommand));
    }

    bool RunCommandLine(LPCWSTR commandLine, int showCommand) override
    {
        // CreateProcessW may write into its command-line argument, so it gets a mutable copy
        // rather than the caller's constant string.
        std::u16string line(commandLine);
        STARTUPINFOW startup{};
        startup.cb = sizeof(startup);
        // This flag makes the process honour wShowWindow, which carries the caller's show command.
        startup.dwFlags = 0x00000001; // STARTF_USESHOWWINDOW
        startup.wShowWindow = static_cast<WORD>(showCommand);
        PROCESS_INFORMATION process{};
        if (!CreateProcessW(nullptr, line.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup, &process))
            return false;
        // Both handles are closed at once: the started program is not waited for, and success only
        // means it was created.
        CloseHandle(process.hThread);
        CloseHandle(process.hProcess);
        return true;
    }
};

// Null selects the static SystemUrlLauncher in CurrentUrlLauncher, so SetUrlLauncher(nullptr)
// restores the system behaviour.
UrlLauncher* g_launcher = nullptr;

// Reads a key's default value in two calls, first for its size and then for its data, and accepts
// only string types. The buffer has one spare zeroed WCHAR, so a stored value without a terminator
// still ends, and its length is measured up to the first zero. Returns false when the key cannot
// be opened, the type is wrong, either query fails, or the value is empty.
bool ReadDefaultValue(HKEY root, const std::u16string& subKey, std::u16string& value)
{
    HKEY key = nullptr;
    if (RegOpenKeyExW(root, subKey.c_str(), 0, KEY_READ, &key) != ERROR_SUCCESS)
        return false;
    DWORD type = 0;
    DWORD size = 0;
    bool ok = RegQueryValueExW(key, nullptr, nullptr, &type, nullptr, &size) == ERROR_SUCCESS &&
              (type == REG_SZ || type == REG_EXPAND_SZ);
    if (ok) {
        std::vector<WCHAR> buffer(size / sizeof(WCHAR) + 1, 0);
        ok = RegQueryValueExW(key, nullptr, nullptr, &type, reinterpret_cast<LPBYTE>(buffer.data()), &size) ==
             ERROR_SUCCESS;
        value.assign(buffer.data(), std::char_traits<char16_t>::length(buffer.data()));
    }
    RegCloseKey(key);
    return ok && !value.empty();
}

// substr clamps to the text's length, so text shorter than the prefix compares unequal instead of
// throwing.
bool StartsWith(std::u16string_view text, std::u16string_view prefix) { return text.substr(0, prefix.size()) == prefix; }

} // namespace

UrlLauncher& CurrentUrlLauncher()
{
    static SystemUrlLauncher system;
    return g_launcher ? *g_launcher : system;
}

void SetUrlLauncher(UrlLauncher* launcher) { g_launcher = launcher; }

BOOL GotoURL(LPCWSTR target, int showCommand)
{
    CWaitCursor wait;
    // A null target becomes an empty view, which fails the "APP:" tests and goes on to ShellOpen
    // as an empty string.
    std::u16string_view text = target ? std::u16string_view(target) : std::u16string_view();
    if (StartsWith(text, u"APP:") || StartsWith(text, u"\"APP:"))
        return FALSE;
    std::u16string owned(text);
    UrlLauncher& launcher = CurrentUrlLauncher();
    if (launcher.ShellOpen(owned.c_str(), showCommand) > 32)
        return TRUE;
    std::u16string htmlClass;
    std::u16string command;
    if (!ReadDefaultValue(HKEY_CLASSES_ROOT, u".htm", htmlClass) ||
        !ReadDefaultValue(HKEY_CLASSES_ROOT, htmlClass + u"\\shell\\open\\command", command))
        return FALSE;
    // Example: for the command "prog.exe" -x "%1", the cut lands at the quoted "%1", leaving
    // "prog.exe" -x plus a space and the target. With no placeholder at all, the target is
    // appended to the whole command.
    std::size_t cut = command.find(u"\"%1\"");
    if (cut == std::u16string::npos)
        cut = command.find(u"%1");
    if (cut != std::u16string::npos)
        command.resize(cut);
    command += u' ';
    command += owned;
    return launcher.RunCommandLine(command.c_str(), showCommand) ? TRUE : FALSE;
}
