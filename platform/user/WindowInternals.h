#pragma once
// Internal calls between the window-system files; none of these is part of the Windows surface.

#include <vector>

#include "platform/user/Forward.h"

namespace platform::ui {

// Window lifetime.
void ForgetWindowQuietly(HWND hwnd); // remove a window and its children without messages

// Geometry: the non-client metrics of a window by its styles (WM_NCCALCSIZE's default answer),
// the size a new overlapped window gets, the min/max tracking sizes.
RECT DefaultClientRect(HWND hwnd, const RECT& windowRect);
void FillMinMaxInfo(HWND hwnd, MINMAXINFO& info);
// WindowFromPoint as if the skipped windows (those that answered HTTRANSPARENT) were not there.
HWND WindowFromPointSkipping(POINT screen, const std::vector<HWND>& skipped);

// Activation and focus.
void ActivateWindow(HWND hwnd, WORD how); // WA_ACTIVE or WA_CLICKACTIVE; no-op when already active
void ActivateAnotherThan(HWND leaving); // the active window hides or dies
void DropFocusAndCapture(HWND root); // the subtree of root is going away
HWND ActiveWindowNow();
HWND FocusWindowNow();
HWND CaptureWindowNow();

// Input state.
POINT CursorPosition();
void SetCursorPositionNoMove(POINT point);
WCHAR CharacterForKey(int virtualKey);
void SetSyncKeyState(int virtualKey, bool down);
void SetAsyncKeyState(int virtualKey, bool down);
WPARAM MouseKeyFlags(bool async);
void CheckMouseLeave(POINT screen);

// Paint.
void InvalidateAll(HWND hwnd, bool erase, bool children);
void InvalidateParentArea(HWND hwnd); // the parent area a window covered (on hide or move)

// Timers, hooks.
bool TimerProcedureIsLive(HWND hwnd, UINT_PTR id, TIMERPROC proc);
void KillTimersOf(HWND hwnd);
// Calls the thread's hooks of one kind, most recent first, through CallNextHookEx.
LRESULT CallHooks(int kind, int code, WPARAM wParam, LPARAM lParam);
bool HasHooks(int kind);

} // namespace platform::ui
