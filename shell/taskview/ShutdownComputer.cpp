#include <atomic>
#include <cstdio>
#include <cstdlib>

#include "engine/RunGlobals.h"
#include "platform/base/KernelObject.h"
#include "platform/desktop/ExitWindows.h"
#include "platform/desktop/Privileges.h"
#include "logsink/LogSink.h"
#include "shell/taskview/QuorvelView.h"

namespace {
std::atomic<ShutdownSaveHook> frameSaveHook{nullptr};
} // namespace

void SetShutdownSaveHook(ShutdownSaveHook hook) { frameSaveHook = hook; }

void ShutdownComputer()
{
    // The process ends below without the windows' own destruction, so what closing the main
    // window would save is saved here first.
    if (auto* view = dynamic_cast<CQuorvelView*>(CWnd::FromHandlePermanent(TaskViewPtr.load())))
        view->SaveProgramState();
    if (ShutdownSaveHook hook = frameSaveHook.load())
        hook();

    HANDLE token = nullptr;
    if (OpenProcessToken(GetCurrentProcess(), TOKEN_ADJUST_PRIVILEGES | TOKEN_QUERY, &token)) {
        TOKEN_PRIVILEGES privileges{};
        LookupPrivilegeValueW(nullptr, SE_SHUTDOWN_NAME, &privileges.Privileges[0].Luid);
        privileges.PrivilegeCount = 1;
        privileges.Privileges[0].Attributes = SE_PRIVILEGE_ENABLED;
        AdjustTokenPrivileges(token, FALSE, &privileges, 0, nullptr, nullptr);
        CloseHandle(token);
    }
    if (!ExitWindowsEx(EWX_SHUTDOWN, SHTDN_REASON_MAJOR_APPLICATION)) {
        // Nobody switches the computer off: the program stays for the user and saves at its exit.
        LogPrint(u"  Error: cannot shut down the computer");
        return;
    }
    std::fflush(nullptr);
    std::_Exit(0);
}
