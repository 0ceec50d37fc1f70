/*
 * The progress bar's window procedure. It keeps the range, position, step and colours in the
 * ProgressState tracked for the window, answers the PBM_ messages that read or change them, and
 * draws through PaintProgress. Every position change passes through Clamp, so the stored position
 * stays inside a normal range. A range or colour change repaints the whole bar with erasing; a
 * position change repaints without erasing, and only when the value actually moved.
 */
#include "platform/controls/ProgressBar.h"

#include <algorithm>
#include <utility>

#include "platform/controls/ControlClass.h"
#include "platform/controls/ProgressPainter.h"
#include "platform/user/DefWindowProc.h"
#include "platform/user/Paint.h"
#include "platform/user/WindowGeometry.h"

namespace platform::ui {
namespace {

int Clamp(const ProgressState& state, long long position)
{
    // With a reversed range the position is only held to the int limits.
    if (state.high < state.low)
        return static_cast<int>(std::clamp<long long>(position, INT32_MIN, INT32_MAX));
    // With a range of 0 to 100, a position of 150 is stored as 100.
    return static_cast<int>(std::clamp<long long>(position, state.low, state.high));
}

LRESULT SetPosition(HWND hwnd, ProgressState& state, long long position)
{
    int previous = state.position;
    state.position = Clamp(state, position);
    // No erase is needed because WM_ERASEBKGND is swallowed and painting covers the client.
    if (state.position != previous)
        InvalidateRect(hwnd, nullptr, FALSE);
    return previous;
}

LRESULT SetRange(HWND hwnd, ProgressState& state, int low, int high)
{
    // The old range comes back as two 16-bit halves, so a high of 70000 is returned as 4464.
    LRESULT previous = static_cast<LRESULT>(MAKELONG(static_cast<WORD>(state.low), static_cast<WORD>(state.high)));
    state.low = low;
    state.high = high;
    // The current position is pulled into the new range.
    state.position = Clamp(state, state.position);
    InvalidateRect(hwnd, nullptr, TRUE);
    return previous;
}

LRESULT SetColor(HWND hwnd, COLORREF& color, LPARAM value)
{
    COLORREF previous = color;
    color = static_cast<COLORREF>(value);
    InvalidateRect(hwnd, nullptr, TRUE);
    return static_cast<LRESULT>(previous);
}

} // namespace

LRESULT ProgressProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    ProgressState* state = TrackControlState<ProgressState>(hwnd, message);
    if (!state)
        return DefWindowProcW(hwnd, message, wParam, lParam);
    switch (message) {
    case WM_NCCREATE:
        // The bar sits in a thin sunken edge unless its owner takes the edge away.
        SetWindowLongPtrW(hwnd, GWL_EXSTYLE, GetWindowLongPtrW(hwnd, GWL_EXSTYLE) | WS_EX_STATICEDGE);
        return DefWindowProcW(hwnd, message, wParam, lParam);
    case PBM_SETRANGE:
        // The halves are unsigned 16-bit values, so a high word of 0xFFFF sets 65535.
        return SetRange(hwnd, *state, LOWORD(static_cast<DWORD_PTR>(lParam)), HIWORD(static_cast<DWORD_PTR>(lParam)));
    case PBM_SETRANGE32:
        return SetRange(hwnd, *state, static_cast<int>(wParam), static_cast<int>(lParam));
    case PBM_GETRANGE:
        if (auto* range = reinterpret_cast<PBRANGE*>(lParam)) {
            range->iLow = state->low;
            range->iHigh = state->high;
        }
        // A nonzero wParam asks for the low end; zero asks for the high end.
        return wParam ? state->low : state->high;
    case PBM_SETPOS:
        return SetPosition(hwnd, *state, static_cast<int>(wParam));
    case PBM_DELTAPOS:
        // Adding in long long keeps the sum from overflowing before Clamp.
        return SetPosition(hwnd, *state, static_cast<long long>(state->position) + static_cast<int>(wParam));
    case PBM_GETPOS:
        return state->position;
    case PBM_SETSTEP:
        // The previous step is returned.
        return std::exchange(state->step, static_cast<int>(wParam));
    case PBM_STEPIT: {
        long long next = static_cast<long long>(state->position) + state->step;
        // Stepping past the end starts over from the beginning of the range.
        long long span = static_cast<long long>(state->high) - state->low;
        if (span > 0 && (next > state->high || next < state->low))
            next = state->low + ((next - state->low) % span + span) % span;
        return SetPosition(hwnd, *state, next);
    }
    case PBM_SETBARCOLOR:
        return SetColor(hwnd, state->barColor, lParam);
    case PBM_SETBKCOLOR:
        return SetColor(hwnd, state->backColor, lParam);
    case WM_ERASEBKGND:
        // Nonzero reports the background as erased; painting fills the client itself.
        return 1;
    case WM_PAINT:
        PaintClient(hwnd, [&](HDC dc, const RECT& client) {
            PaintProgress(dc, client, static_cast<DWORD>(GetWindowLongPtrW(hwnd, GWL_STYLE)), *state);
        });
        return 0;
    default:
        return DefWindowProcW(hwnd, message, wParam, lParam);
    }
}

bool RegisterProgressClass()
{
    return RegisterControlClass(PROGRESS_CLASSW, ProgressProc, CS_HREDRAW | CS_VREDRAW);
}

} // namespace platform::ui
