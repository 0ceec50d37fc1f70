#pragma once
// The list controls' state object behind the window's first extra bytes, kept alive while a call
// still runs, and their font.

#include "platform/gdi/GdiTypes.h"
#include "platform/user/DefWindowProc.h"
#include "platform/user/WindowData.h"

namespace platform::ui {

// Runs a control's window procedure on its State (members hwnd, calls, orphaned, NcCreate,
// Create, Message). The state lives from WM_NCCREATE to WM_NCDESTROY, and longer while one of
// its calls still runs: a parent may destroy the control from inside a notification.
template <class State>
LRESULT DispatchToState(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_NCCREATE) {
        auto* state = new State;
        state->hwnd = hwnd;
        SetWindowLongPtrW(hwnd, 0, reinterpret_cast<LONG_PTR>(state));
        state->NcCreate();
        return DefWindowProcW(hwnd, message, wParam, lParam);
    }
    auto* state = reinterpret_cast<State*>(GetWindowLongPtrW(hwnd, 0));
    if (!state)
        return DefWindowProcW(hwnd, message, wParam, lParam);
    if (message == WM_NCDESTROY) {
        SetWindowLongPtrW(hwnd, 0, 0);
        if (state->calls == 0)
            delete state;
        else
            state->orphaned = true;
        return DefWindowProcW(hwnd, message, wParam, lParam);
    }
    ++state->calls;
    LRESULT result = 0;
    if (message == WM_CREATE)
        state->Create(*reinterpret_cast<CREATESTRUCTW*>(lParam));
    else
        result = state->Message(message, wParam, lParam);
    if (--state->calls == 0 && state->orphaned)
        delete state;
    return result;
}

// The font a list or combo draws with: the one WM_SETFONT gave it, else the system font.
HFONT GivenOrSystemFont(HFONT font);
TEXTMETRICW FontMetrics(HFONT font);

} // namespace platform::ui
