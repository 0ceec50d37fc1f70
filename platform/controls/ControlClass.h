#pragma once
// What the control classes share: registering a class once (a second registration by another
// path counts as done), and a control's C++ state kept behind its window from WM_NCCREATE to
// WM_NCDESTROY.

#include <string>

#include "platform/controls/Controls.h"
#include "platform/user/Paint.h"
#include "platform/user/WindowData.h"
#include "platform/user/WindowGeometry.h"

namespace platform::ui {

bool RegisterControlClass(LPCWSTR name, WNDPROC proc, UINT style, HBRUSH background = nullptr);

// Every control class keeps one pointer in its window's extra bytes.
constexpr int ControlExtraBytes = sizeof(void*);

template <typename State> State* ControlState(HWND hwnd)
{
    return reinterpret_cast<State*>(GetWindowLongPtrW(hwnd, 0));
}

// Creates the state at WM_NCCREATE and deletes it at WM_NCDESTROY; other messages find it.
template <typename State> State* TrackControlState(HWND hwnd, UINT message)
{
    if (message == WM_NCCREATE) {
        auto* state = new State();
        SetWindowLongPtrW(hwnd, 0, reinterpret_cast<LONG_PTR>(state));
        return state;
    }
    State* state = ControlState<State>(hwnd);
    if (message == WM_NCDESTROY && state) {
        SetWindowLongPtrW(hwnd, 0, 0);
        delete state;
        return nullptr;
    }
    return state;
}

// WM_PAINT for controls that paint their whole client area: `paint(dc, client)` between
// BeginPaint and EndPaint.
template <typename Painter> void PaintClient(HWND hwnd, Painter&& paint)
{
    PAINTSTRUCT ps;
    HDC dc = BeginPaint(hwnd, &ps);
    RECT client;
    GetClientRect(hwnd, &client);
    paint(dc, client);
    EndPaint(hwnd, &ps);
}

// Controls that write text use the status font of the system until they are given one; the
// font a control was given (WM_SETFONT), else its own.
HFONT CreateStatusFont();
HFONT ControlFont(HWND hwnd, HFONT own);
// The character height of `font` as the control's context measures it.
int FontHeight(HWND hwnd, HFONT font);
// Copies `text` into a caller's buffer of `capacity` characters, cut and terminated; the count
// copied. Nothing is written to a missing or empty buffer.
int CopyTextTo(const std::u16string& text, LPWSTR buffer, int capacity);

// Sends WM_NOTIFY to the control's parent with a record that starts with `header`, filling the
// header's sender fields and code; the parent's answer, 0 without a parent.
LRESULT NotifyParent(HWND control, UINT code, NMHDR* header);
LRESULT NotifyParent(HWND control, UINT code);

} // namespace platform::ui
