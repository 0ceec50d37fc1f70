// One window of the desktop may be locked against drawing at a time; drag loops lock the desktop
// while their frames are drawn on it (with DCX_LOCKWINDOWUPDATE contexts).

#include <mutex>

#include "platform/user/WindowDC.h"

namespace {
std::mutex lockGuard;
HWND lockedWindow = nullptr;
} // namespace

BOOL LockWindowUpdate(HWND hwnd)
{
    std::lock_guard guard(lockGuard);
    if (hwnd && lockedWindow && lockedWindow != hwnd)
        return FALSE;
    lockedWindow = hwnd;
    return TRUE;
}

namespace platform::ui {
HWND LockedWindow()
{
    std::lock_guard guard(lockGuard);
    return lockedWindow;
}
} // namespace platform::ui
