/*
 * Starts host programs for WinExec and CreateProcessW. Start splits the command line, takes the
 * program from the application name or else the first argument, and resolves it with FindProgram.
 * It then converts the arguments to UTF-8 and passes them, with an optional working folder, to
 * StartHostProgram. CreateProcessW wraps the child in a ProcessObject whose detached watcher reaps
 * it, stores the status under StateLock and wakes waiters. WinExec keeps no handle and leaves
 * reaping to ReapHostProgramLater.
 */
#include "platform/desktop/ProcessCreation.h"

#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "platform/base/CodePages.h"
#include "platform/base/CommandLine.h"
#include "platform/base/LastError.h"
#include "platform/base/LocalMemory.h"
#include "platform/base/Utf.h"
#include "platform/com/HostProcess.h"
#include "platform/files/PathResolver.h"
#include "platform/user/Threads.h"
#include "platform/user/WindowSystem.h"

namespace {

using platform::ui::StateGuard;
using platform::ui::StateLock;

// A started program; signalled when it has ended. ended and exitCode are guarded by StateLock().
class ProcessObject : public platform::ui::WaitableObject {
public:
    // Acquiring consumes nothing, so once the program has ended every wait on the object succeeds.
    bool TryAcquireLocked() override { return ended; }
    bool IsSignaledLocked() const override { return ended; }
    bool ended = false;
    DWORD exitCode = STILL_ACTIVE;
};

// Blocks in its own thread. The watcher's reference is released last, after waiters are woken, so
// the object outlives its use here.
void WatchProcess(ProcessObject* process, pid_t child)
{
    int status = platform::WaitHostProgram(child);
    {
        StateGuard guard(StateLock());
        process->ended = true;
        // The status is stored as WaitHostProgram returns it. Until then GetExitCodeProcess reads
        // STILL_ACTIVE.
        process->exitCode = static_cast<DWORD>(status);
    }
    platform::ui::WakeWaiters();
    process->Release();
}

std::vector<std::u16string> SplitCommandLine(const std::u16string& line)
{
    std::vector<std::u16string> arguments;
    int count = 0;
    // On failure the list stays empty, which Start turns into ERROR_FILE_NOT_FOUND when no
    // application name is given.
    LPWSTR* argv = CommandLineToArgvW(line.c_str(), &count);
    if (!argv)
        return arguments;
    for (int i = 0; i < count; ++i)
        arguments.emplace_back(argv[i]);
    LocalFree(argv);
    return arguments;
}

// A backslash, slash or colon makes the name a path, as in "C:app.exe" or "tools\run". A bare
// "notepad" is searched for on PATH.
bool HasFolder(const std::u16string& name) { return name.find_first_of(u"\\/:") != std::u16string::npos; }

// The host program a Windows program name stands for, or the error that says why there is none.
DWORD FindProgram(const std::u16string& name, std::string& program)
{
    if (name.empty())
        return ERROR_FILE_NOT_FOUND;
    if (!HasFolder(name)) {
        auto found = platform::FindOnPath(platform::ToUtf8(name));
        if (!found)
            return ERROR_FILE_NOT_FOUND;
        program = found->string();
        return ERROR_SUCCESS;
    }
    auto host = platform::ResolvePath(name.c_str());
    // A name that cannot be resolved is ERROR_PATH_NOT_FOUND. A name that exists but is not a
    // regular executable file is ERROR_BAD_FORMAT.
    if (!host)
        return ERROR_PATH_NOT_FOUND;
    std::error_code ec;
    if (!std::filesystem::exists(*host, ec))
        return ERROR_FILE_NOT_FOUND;
    if (!std::filesystem::is_regular_file(*host, ec) || access(host->c_str(), X_OK) != 0)
        return ERROR_BAD_FORMAT;
    program = host->string();
    return ERROR_SUCCESS;
}

DWORD Start(LPCWSTR applicationName, LPCWSTR commandLine, LPCWSTR currentDirectory, pid_t& child)
{
    std::vector<std::u16string> arguments = SplitCommandLine(commandLine ? commandLine : u"");
    std::u16string name = applicationName ? std::u16string(applicationName) : std::u16string();
    if (name.empty()) {
        if (arguments.empty())
            return ERROR_FILE_NOT_FOUND;
        // With no application name, the first argument names the program.
        name = arguments.front();
    }
    std::string program;
    if (DWORD error = FindProgram(name, program))
        return error;
    // argv[0] becomes the resolved host path and arguments[0] is always dropped. For example, name
    // "a.exe" with line "a.exe x" gives [host path, "x"].
    std::vector<std::string> argv{program};
    for (std::size_t i = 1; i < arguments.size(); ++i)
        argv.push_back(platform::ToUtf8(arguments[i]));
    platform::HostProgramOptions options;
    options.quiet = false;
    // An empty or null folder leaves the child in the inherited directory.
    if (currentDirectory && *currentDirectory) {
        auto folder = platform::ResolvePath(currentDirectory);
        std::error_code ec;
        if (!folder || !std::filesystem::is_directory(*folder, ec))
            return ERROR_DIRECTORY;
        options.folder = *folder;
    }
    child = platform::StartHostProgram(argv, options);
    // A failed start is reported as a file that cannot run.
    return child < 0 ? ERROR_BAD_FORMAT : ERROR_SUCCESS;
}

} // namespace

UINT WinExec(LPCSTR lpCmdLine, UINT)
{
    if (!lpCmdLine || !*lpCmdLine)
        return 0;
    std::u16string line = platform::MultiByteToWide(lpCmdLine);
    pid_t child = -1;
    DWORD error = Start(nullptr, line.c_str(), nullptr, child);
    if (error) {
        SetLastError(error);
        // The error code itself is returned: ERROR_FILE_NOT_FOUND (2), ERROR_PATH_NOT_FOUND (3) or
        // ERROR_BAD_FORMAT (11). All are below 32.
        return error;
    }
    platform::ReapHostProgramLater(child);
    // Any value above 31 means success.
    return 33;
}

BOOL CreateProcessW(LPCWSTR lpApplicationName, LPWSTR lpCommandLine, LPSECURITY_ATTRIBUTES, LPSECURITY_ATTRIBUTES, BOOL,
                    DWORD, LPVOID, LPCWSTR lpCurrentDirectory, LPSTARTUPINFOW lpStartupInfo,
                    LPPROCESS_INFORMATION lpProcessInformation)
{
    if (!lpStartupInfo || !lpProcessInformation) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    pid_t child = -1;
    DWORD error;
    try {
        error = Start(lpApplicationName, lpCommandLine, lpCurrentDirectory, child);
    } catch (...) {
        error = ERROR_NOT_ENOUGH_MEMORY;
    }
    if (error) {
        SetLastError(error);
        return FALSE;
    }
    auto* process = new ProcessObject;
    // One reference for each handle handed out, one for the watcher.
    process->AddRef();
    process->AddRef();
    std::thread(WatchProcess, process, child).detach();
    lpProcessInformation->hProcess = platform::ToHandle(process);
    // hThread is the same object as hProcess, so waiting on either waits for the program's end.
    lpProcessInformation->hThread = platform::ToHandle(process);
    // Both ids are the host pid.
    lpProcessInformation->dwProcessId = static_cast<DWORD>(child);
    lpProcessInformation->dwThreadId = static_cast<DWORD>(child);
    return TRUE;
}

BOOL GetExitCodeProcess(HANDLE hProcess, DWORD* lpExitCode)
{
    auto* process = platform::FromHandle<ProcessObject>(hProcess);
    // A null output pointer is also reported as ERROR_INVALID_HANDLE.
    if (!process || !lpExitCode) {
        SetLastError(ERROR_INVALID_HANDLE);
        return FALSE;
    }
    StateGuard guard(StateLock());
    *lpExitCode = process->exitCode;
    return TRUE;
}
