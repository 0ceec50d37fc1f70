/*
 * Runs the "ScrollBar" child-window class. The window procedure looks up the window's
 * ScrollBarState through TrackControlState, and Handle answers painting, mouse tracking and the
 * SBM_ messages against that state. Setters write the fields, then call NormaliseScrollBar or
 * ApplyScrollInfo to bring them back into range, and repaint only when the caller's redraw flag
 * asks. A click lends the state to the shared tracking code for as long as TrackScrollBar runs,
 * with the parent passed on as the window to report to.
 */
#include "platform/controls/ScrollBar.h"

#include "platform/controls/ControlClass.h"
#include "platform/controls/Controls.h"
#include "platform/user/ScrollBarPainter.h"
#include "platform/user/ScrollBars.h"
#include "platform/user/User.h"

namespace platform::ui {
namespace {

bool Vertical(HWND hwnd) { return GetWindowLongW(hwnd, GWL_STYLE) & SBS_VERT; }

// Invalidates without erasing (WM_ERASEBKGND is answered as done) and paints at once, so the
// change shows before the setter returns; with redraw FALSE the new state waits for the next
// paint.
void Redraw(HWND hwnd, BOOL redraw)
{
    if (redraw) {
        InvalidateRect(hwnd, nullptr, FALSE);
        UpdateWindow(hwnd);
    }
}

LRESULT Handle(HWND hwnd, ScrollBarState& s, UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_PAINT:
        PaintClient(hwnd, [&](HDC dc, const RECT& client) { PaintScrollBar(dc, client, Vertical(hwnd), s, IsWindowEnabled(hwnd)); });
        return 0;
    case WM_ERASEBKGND:
        return 1;
    case WM_ENABLE:
        InvalidateRect(hwnd, nullptr, FALSE);
        return 0;
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK: {
        RECT client;
        GetClientRect(hwnd, &client);
        // The tracking code reads this state while TrackScrollBar runs, so it is set just before
        // the call and cleared right after it.
        SetControlTrackingState(&s);
        TrackScrollBar(hwnd, SB_CTL, client, Vertical(hwnd), POINT{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)},
            GetParent(hwnd));
        SetControlTrackingState(nullptr);
        return 0;
    }
    case SBM_SETSCROLLINFO: {
        auto* info = reinterpret_cast<const SCROLLINFO*>(lParam);
        if (!info)
            return s.pos;
        ApplyScrollInfo(s, *info);
        // For this message wParam is the redraw flag; SBM_SETPOS below takes it from lParam
        // instead.
        Redraw(hwnd, static_cast<BOOL>(wParam));
        return s.pos;
    }
    case SBM_GETSCROLLINFO: {
        auto* info = reinterpret_cast<SCROLLINFO*>(lParam);
        if (!info)
            return FALSE;
        ReadScrollInfo(s, *info);
        return TRUE;
    }
    case SBM_SETPOS: {
        int previous = s.pos;
        // The position is stored as given and NormaliseScrollBar then pulls it into the range, so
        // out-of-range values are accepted; the position from before is returned.
        s.pos = static_cast<int>(wParam);
        NormaliseScrollBar(s);
        Redraw(hwnd, static_cast<BOOL>(lParam));
        return previous;
    }
    case SBM_GETPOS:
        return s.pos;
    case SBM_SETRANGE:
    case SBM_SETRANGEREDRAW: {
        int previous = s.pos;
        s.min = static_cast<int>(wParam);
        s.max = static_cast<int>(lParam);
        NormaliseScrollBar(s);
        Redraw(hwnd, message == SBM_SETRANGEREDRAW);
        return previous;
    }
    case SBM_GETRANGE:
        if (wParam)
            *reinterpret_cast<LPINT>(wParam) = s.min;
        if (lParam)
            *reinterpret_cast<LPINT>(lParam) = s.max;
        return 0;
    case SBM_ENABLE_ARROWS: {
        // Only the ESB_DISABLE_BOTH bits are kept; the return says whether they changed, but the
        // bar repaints either way.
        UINT arrows = static_cast<UINT>(wParam) & ESB_DISABLE_BOTH;
        bool changed = arrows != s.disabledArrows;
        s.disabledArrows = arrows;
        Redraw(hwnd, TRUE);
        return changed ? TRUE : FALSE;
    }
    default:
        return DefWindowProcW(hwnd, message, wParam, lParam);
    }
}

} // namespace

LRESULT CALLBACK ScrollBarWindowProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    ScrollBarState* state = TrackControlState<ScrollBarState>(hwnd, message);
    // WM_NCCREATE goes to DefWindowProcW even when state exists, and every message does when no
    // state is tracked for the window.
    if (!state || message == WM_NCCREATE)
        return DefWindowProcW(hwnd, message, wParam, lParam);
    return Handle(hwnd, *state, message, wParam, lParam);
}

bool RegisterScrollBarClass() { return RegisterControlClass(u"ScrollBar", ScrollBarWindowProc, CS_DBLCLKS); }

} // namespace platform::ui
