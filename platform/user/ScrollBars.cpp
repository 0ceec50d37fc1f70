#include "platform/user/ScrollBars.h"

#include <algorithm>

#include "platform/base/EnvironmentProfile.h"
#include "platform/gdi/Rectangles.h"
#include "platform/user/Input.h"
#include "platform/user/Messages.h"
#include "platform/user/Paint.h"
#include "platform/user/WindowData.h"
#include "platform/user/WindowGeometry.h"
#include "platform/user/WindowLifetime.h"
#include "platform/user/WindowSystem.h"
#include "platform/user/WindowTable.h"

namespace platform::ui {
namespace {

bool Scrollable(const ScrollBarState& s)
{
    long long range = static_cast<long long>(s.max) - s.min + 1;
    return s.max > s.min && (s.page == 0 || range > static_cast<long long>(s.page));
}

int LastPos(const ScrollBarState& s)
{
    long long last = static_cast<long long>(s.max) - (s.page ? static_cast<long long>(s.page) - 1 : 0);
    return static_cast<int>(std::max<long long>(s.min, last));
}

// The bar's rectangle in screen coordinates, and whether it lies along y.
RECT BarOnScreen(HWND hwnd, int bar)
{
    RECT client{};
    GetClientRect(hwnd, &client);
    POINT origin{0, 0};
    ClientToScreen(hwnd, &origin);
    OffsetRect(&client, origin.x, origin.y);
    if (bar == SB_VERT)
        return RECT{client.right, client.top, client.right + GetSystemMetrics(SM_CXVSCROLL), client.bottom};
    return RECT{client.left, client.bottom, client.right, client.bottom + GetSystemMetrics(SM_CYHSCROLL)};
}

void Send(HWND hwnd, int bar, WORD code, int pos = 0)
{
    SendMessageW(hwnd, bar == SB_VERT ? WM_VSCROLL : WM_HSCROLL, MAKEWPARAM(code, pos), 0);
}

} // namespace

bool WindowScrollBar(HWND hwnd, int bar, ScrollBarState* state)
{
    if (bar != SB_HORZ && bar != SB_VERT)
        return false;
    StateGuard guard(StateLock());
    Window* w = LookupWindow(hwnd);
    if (!w || !w->scroll[bar].set)
        return false;
    *state = w->scroll[bar];
    return true;
}

bool ThumbOnTrack(const ScrollBarState& s, int trackLength, int* start, int* length)
{
    if (!Scrollable(s) || trackLength <= 0)
        return false;
    long long range = static_cast<long long>(s.max) - s.min + 1;
    int minimum = GetSystemMetrics(SM_CYVTHUMB);
    int thumb = s.page ? static_cast<int>(trackLength * static_cast<long long>(s.page) / range) : minimum;
    thumb = std::max(thumb, minimum);
    if (thumb >= trackLength)
        return false;
    long long span = static_cast<long long>(LastPos(s)) - s.min;
    *start = span > 0 ? static_cast<int>((static_cast<long long>(s.pos) - s.min) * (trackLength - thumb) / span) : 0;
    *length = thumb;
    return true;
}

void TrackWindowScrollBar(HWND hwnd, LRESULT hit, POINT screen)
{
    int bar = hit == HTVSCROLL ? SB_VERT : SB_HORZ;
    ScrollBarState state;
    if (!WindowScrollBar(hwnd, bar, &state) || !Scrollable(state))
        return;
    RECT r = BarOnScreen(hwnd, bar);
    bool vertical = bar == SB_VERT;
    int along = vertical ? screen.y - r.top : screen.x - r.left;
    int length = vertical ? r.bottom - r.top : r.right - r.left;
    int arrow = std::min<int>(vertical ? r.right - r.left : r.bottom - r.top, length / 2);
    int thumbStart = 0, thumbLength = 0;
    bool thumb = ThumbOnTrack(state, length - 2 * arrow, &thumbStart, &thumbLength);
    thumbStart += arrow;
    bool dragging = false;
    if (along < arrow)
        Send(hwnd, bar, SB_LINEUP);
    else if (along >= length - arrow)
        Send(hwnd, bar, SB_LINEDOWN);
    else if (thumb && along >= thumbStart && along < thumbStart + thumbLength)
        dragging = true;
    else
        Send(hwnd, bar, thumb && along < thumbStart ? SB_PAGEUP : SB_PAGEDOWN);
    // Follows the mouse until the button comes up; only the thumb moves with it.
    SetCapture(hwnd);
    int track = state.pos;
    for (;;) {
        MSG msg;
        if (!GetMessageW(&msg, nullptr, 0, 0)) {
            PostQuitMessage(static_cast<int>(msg.wParam));
            break;
        }
        if (msg.message == WM_MOUSEMOVE && dragging) {
            POINT p = msg.pt;
            int moved = vertical ? p.y - screen.y : p.x - screen.x;
            int room = length - 2 * arrow - thumbLength;
            long long span = static_cast<long long>(LastPos(state)) - state.min;
            if (room > 0)
                track = static_cast<int>(std::clamp<long long>(
                    state.pos + static_cast<long long>(moved) * span / room, state.min, LastPos(state)));
            {
                StateGuard guard(StateLock());
                if (Window* w = LookupWindow(hwnd))
                    w->scroll[bar].trackPos = track;
            }
            Send(hwnd, bar, SB_THUMBTRACK, track);
            continue;
        }
        if (msg.message == WM_LBUTTONUP || msg.message == WM_NCLBUTTONUP)
            break;
        if (msg.message >= WM_MOUSEFIRST && msg.message <= WM_MOUSELAST)
            continue;
        TranslateMessage(&msg);
        DispatchMessageW(&msg);
        if (!IsWindow(hwnd) || GetCapture() != hwnd)
            return;
    }
    if (GetCapture() == hwnd)
        ReleaseCapture();
    if (dragging)
        Send(hwnd, bar, SB_THUMBPOSITION, track);
    Send(hwnd, bar, SB_ENDSCROLL);
}

} // namespace platform::ui

using namespace platform::ui;

int SetScrollInfo(HWND hwnd, int bar, LPCSCROLLINFO info, BOOL redraw)
{
    if (!info || (bar != SB_HORZ && bar != SB_VERT))
        return 0;
    bool show = false;
    bool changeStyle = false;
    int pos = 0;
    {
        StateGuard guard(StateLock());
        Window* w = LookupWindow(hwnd);
        if (!w)
            return 0;
        ScrollBarState& s = w->scroll[bar];
        if (info->fMask & SIF_RANGE) {
            s.min = info->nMin;
            s.max = std::max(info->nMin, info->nMax);
        }
        if (info->fMask & SIF_PAGE)
            s.page = info->nPage;
        if (info->fMask & SIF_POS)
            s.pos = info->nPos;
        s.set = true;
        long long range = static_cast<long long>(s.max) - s.min + 1;
        if (s.page > range)
            s.page = static_cast<UINT>(range);
        s.pos = std::clamp(s.pos, s.min, LastPos(s));
        s.trackPos = s.pos;
        pos = s.pos;
        DWORD flag = bar == SB_VERT ? WS_VSCROLL : WS_HSCROLL;
        show = Scrollable(s) || (info->fMask & SIF_DISABLENOSCROLL);
        changeStyle = show != ((w->style & flag) != 0);
    }
    if (changeStyle)
        ShowScrollBar(hwnd, bar, show);
    else if (redraw)
        RedrawWindow(hwnd, nullptr, nullptr, RDW_FRAME | RDW_INVALIDATE | RDW_NOERASE | RDW_NOCHILDREN);
    return pos;
}

BOOL GetScrollInfo(HWND hwnd, int bar, LPSCROLLINFO info)
{
    if (!info || (bar != SB_HORZ && bar != SB_VERT))
        return FALSE;
    StateGuard guard(StateLock());
    Window* w = LookupWindow(hwnd);
    if (!w)
        return FALSE;
    const ScrollBarState& s = w->scroll[bar];
    if (info->fMask & SIF_RANGE) {
        info->nMin = s.min;
        info->nMax = s.max;
    }
    if (info->fMask & SIF_PAGE)
        info->nPage = s.page;
    if (info->fMask & SIF_POS)
        info->nPos = s.pos;
    if (info->fMask & SIF_TRACKPOS)
        info->nTrackPos = s.trackPos;
    return TRUE;
}

int SetScrollPos(HWND hwnd, int bar, int pos, BOOL redraw)
{
    int old = GetScrollPos(hwnd, bar);
    SCROLLINFO info{sizeof info, SIF_POS, 0, 0, 0, pos, 0};
    SetScrollInfo(hwnd, bar, &info, redraw);
    return old;
}

int GetScrollPos(HWND hwnd, int bar)
{
    SCROLLINFO info{sizeof info, SIF_POS, 0, 0, 0, 0, 0};
    return GetScrollInfo(hwnd, bar, &info) ? info.nPos : 0;
}

BOOL SetScrollRange(HWND hwnd, int bar, int min, int max, BOOL redraw)
{
    SCROLLINFO info{sizeof info, SIF_RANGE, min, max, 0, 0, 0};
    SetScrollInfo(hwnd, bar, &info, redraw);
    return IsWindow(hwnd);
}

BOOL GetScrollRange(HWND hwnd, int bar, int* min, int* max)
{
    SCROLLINFO info{sizeof info, SIF_RANGE, 0, 0, 0, 0, 0};
    if (!GetScrollInfo(hwnd, bar, &info))
        return FALSE;
    if (min)
        *min = info.nMin;
    if (max)
        *max = info.nMax;
    return TRUE;
}

BOOL ShowScrollBar(HWND hwnd, int bar, BOOL show)
{
    if (!IsWindow(hwnd))
        return FALSE;
    DWORD flags = bar == SB_VERT ? WS_VSCROLL : bar == SB_HORZ ? WS_HSCROLL : bar == SB_BOTH ? WS_VSCROLL | WS_HSCROLL : 0;
    DWORD style = static_cast<DWORD>(GetWindowLongPtrW(hwnd, GWL_STYLE));
    DWORD wanted = show ? (style | flags) : (style & ~flags);
    if (wanted != style) {
        SetWindowLongPtrW(hwnd, GWL_STYLE, static_cast<LONG_PTR>(wanted));
        SetWindowPos(hwnd, nullptr, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_FRAMECHANGED);
    }
    return TRUE;
}
