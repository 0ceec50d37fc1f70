#pragma once
// One first instance per user and prefix: the process that takes the lock in the prefix shows the
// main window; any other hands its start-up argument to that window and ends. A process that
// loses the lock waits for the winner's window, so two processes started together never both
// become first instances (each would save its tasks file over the other's).

#include <vector>

#include "platform/base/CString.h"
#include "platform/user/UserTypes.h"

namespace shell {

// The main window's caption, which a second instance looks for across processes.
inline constexpr const WCHAR* MainWindowCaption = u"Brimvale Backup Pro";
// How long a process that lost the lock waits for the winner's window.
inline constexpr DWORD FirstInstanceWaitMs = 30000;

// The lock file "instance.lock" in the prefix folder. The system drops it with the process, so
// a first instance that died leaves no stale lock behind.
class InstanceLock {
public:
    InstanceLock() = default;
    ~InstanceLock();
    InstanceLock(const InstanceLock&) = delete;
    InstanceLock& operator=(const InstanceLock&) = delete;

    // Takes the lock without waiting. True also when no lock can be made there (a prefix folder
    // that is not ours): the window search alone then decides, as it did before the lock.
    bool TryLock();
    void Release();
    bool Held() const { return held; }

private:
    int fd = -1;
    bool held = false;
};

// Takes the lock (null: this process is the first instance) or finds the first instance's
// window, waiting up to waitMs for a winner that has not shown it yet. Null with the lock not
// held when the wait ran out.
HWND TakeLockOrFindFirstInstance(InstanceLock& lock, DWORD waitMs = FirstInstanceWaitMs);

// The second instance's part: brings the first window forward (shown, restored or brought to the
// front) and, with exactly one argument after the program's path, hands it over by WM_COPYDATA.
// An argument of 260 units or more is not handed over: the reason goes to stderr. The process's
// exit status: 0 when done, 1 when the argument was refused or could not be delivered.
int HandOverToFirstInstance(HWND firstWindow, const std::vector<CString>& arguments);

} // namespace shell
