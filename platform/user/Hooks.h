#pragma once
// Hooks on the calling thread: WH_MOUSE (mouse messages as they are read from the queue),
// WH_KEYBOARD (keys as they are read), WH_CBT (window creation and destruction, activation,
// focus) and WH_MSGFILTER (modal loops through CallMsgFilterW). The most recent hook is called
// first and passes on with CallNextHookEx.

#include "platform/user/UserTypes.h"

HHOOK SetWindowsHookExW(int kind, HOOKPROC proc, HINSTANCE module, DWORD threadId);
BOOL UnhookWindowsHookEx(HHOOK hook);
LRESULT CallNextHookEx(HHOOK hook, int code, WPARAM wParam, LPARAM lParam);
BOOL CallMsgFilterW(LPMSG message, int code);
