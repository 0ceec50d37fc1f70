// One window of the desktop may be locked against drawing at a time; drag loops lock the desktop
// while their frames are drawn on it (with DCX_LOCKWINDOWUPDATE contexts).

#include <mutex>

#include "platform/user/WindowDC.h"

#include "platform/gdi/ScreenSurface.h"
#include "platform/user/WindowSurfaces.h"

namespace {
std::mutex lockGuard;
HWND lockedWindow = nullptr;
} // namespace

BOOL LockWindowUpdate(HWND hwnd)
{
    {
        std::lock_guard guard(lockGuard);
        if (hwnd && lockedWindow && lockedWindow != hwnd)
            return FALSE;
        lockedWindow = hwnd;
    }
    // What was drawn over the windows while locked goes with the lock, even a frame left behind.
    if (!hwnd && platform::ui::ClearOverlay())
        platform::ui::PresentOverlay();
    return TRUE;
}

namespace platform::ui {
HWND LockedWindow()
{
    std::lock_guard guard(lockGuard);
    return lockedWindow;
}
} // namespace platform::ui
