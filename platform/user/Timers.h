#pragma once
// Timers: WM_TIMER comes out of a thread's queue when a timer is due and nothing else waits;
// with a timer procedure, DispatchMessage calls it. GetTickCount is monotonic milliseconds
// (tests may move it forward, which also makes timers due).

#include "platform/user/UserTypes.h"

UINT_PTR SetTimer(HWND hwnd, UINT_PTR id, UINT elapse, TIMERPROC proc);
BOOL KillTimer(HWND hwnd, UINT_PTR id);
DWORD GetTickCount();

namespace platform::ui {
// Tests: moves GetTickCount and every timer's clock forward.
void AdvanceTickCount(DWORD milliseconds);
} // namespace platform::ui
