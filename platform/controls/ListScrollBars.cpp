/*
 * Keeps a list's own scroll ranges and positions, shows or hides the frame's bars by their style
 * bits, draws arrows, track and thumb into the window's DC, and runs a modal loop while a bar is
 * pressed. Set stores a range and either flips WS_VSCROLL/WS_HSCROLL, which recomputes the frame,
 * or only invalidates the frame. Paint and Track each lay a bar out again from the window and
 * client rectangles with the stored range. Track sends its steps as WM_VSCROLL/WM_HSCROLL to the
 * same window and reads the stored range again at each drag step, so a Set made while one step is
 * handled moves the thumb for the next.
 */
#include "platform/controls/ListScrollBars.h"

#include <algorithm>

#include "platform/base/EnvironmentProfile.h"
#include "platform/gdi/Edges.h"
#include "platform/gdi/FrameControls.h"
#include "platform/gdi/GdiObjects.h"
#include "platform/gdi/Shapes.h"
#include "platform/user/Input.h"
#include "platform/user/Messages.h"
#include "platform/user/Paint.h"
#include "platform/user/Timers.h"
#include "platform/user/WindowDC.h"
#include "platform/user/WindowData.h"
#include "platform/user/WindowGeometry.h"
#include "platform/user/WindowLifetime.h"

namespace platform::ui {
namespace {
// Identifies the repeat timer that Track sets and kills on the list window.
constexpr UINT_PTR RepeatTimer = 0xB10C;
// The first repeat comes 400 ms after the press; each later one comes 50 ms after the one before.
constexpr UINT FirstRepeatMs = 400;
constexpr UINT RepeatMs = 50;
// The thumb is never thinner than 8 pixels, however long the range is.
constexpr int MinimumThumb = 8;

// A bar's parts along its length, in window coordinates.
struct BarLayout {
    RECT bar{};
    bool vertical = true;
    int arrow = 0;
    int trackStart = 0, trackEnd = 0;
    int thumbStart = 0, thumbEnd = 0; // equal when there is no thumb
};

// Picks a rectangle's top or bottom edge for a vertical bar, and its left or right edge for a
// horizontal bar.
int Along(const RECT& r, bool vertical, bool start) { return vertical ? (start ? r.top : r.bottom) : (start ? r.left : r.right); }

BarLayout Layout(HWND hwnd, bool vertical, const ScrollRange& range)
{
    BarLayout l;
    l.vertical = vertical;
    RECT window{}, client{};
    GetWindowRect(hwnd, &window);
    GetClientRect(hwnd, &client);
    POINT origin{0, 0};
    ClientToScreen(hwnd, &origin);
    // The client area's offset inside the window rectangle. The bar is placed just right of the
    // client area (or just below it) in window coordinates, which are the coordinates GetWindowDC
    // draws in.
    int cx = origin.x - window.left, cy = origin.y - window.top;
    if (vertical)
        l.bar = RECT{cx + client.right, cy, cx + client.right + GetSystemMetrics(SM_CXVSCROLL), cy + client.bottom};
    else
        l.bar = RECT{cx, cy + client.bottom, cx + client.right, cy + client.bottom + GetSystemMetrics(SM_CYHSCROLL)};
    int length = Along(l.bar, vertical, false) - Along(l.bar, vertical, true);
    int thickness = vertical ? l.bar.right - l.bar.left : l.bar.bottom - l.bar.top;
    // Arrows are square unless the bar is shorter than two thicknesses. A bar 30 long and 17 thick
    // gets arrows of 15 and no track at all.
    l.arrow = std::min(thickness, length / 2);
    l.trackStart = Along(l.bar, vertical, true) + l.arrow;
    l.trackEnd = Along(l.bar, vertical, false) - l.arrow;
    l.thumbStart = l.thumbEnd = l.trackStart;
    int track = l.trackEnd - l.trackStart;
    if (!range.Scrollable())
        return l;
    int span = range.max - range.min + 1;
    // The thumb's length is the page's share of the track. With a track of 100, page 10 and range
    // 0..49 (span 50), the thumb is 20. A thumb longer than the track means no thumb is drawn.
    int thumb = std::max(MinimumThumb, static_cast<int>(static_cast<long long>(track) * range.page / span));
    if (thumb > track)
        return l;
    int positions = span - range.page;
    // The free track is spread over the positions a page may start at. With free track 80, 40
    // positions and pos 20 above min, the offset is 80 * 20 / 40 = 40.
    int offset = positions > 0 ? static_cast<int>(static_cast<long long>(track - thumb) * (range.pos - range.min) / positions) : 0;
    l.thumbStart = l.trackStart + offset;
    l.thumbEnd = l.thumbStart + thumb;
    return l;
}

RECT Part(const BarLayout& l, int start, int end)
{
    return l.vertical ? RECT{l.bar.left, start, l.bar.right, end} : RECT{start, l.bar.top, end, l.bar.bottom};
}

// The classic track: the scroll-bar colour, checkered with the highlight where that colour is
// the face colour, so the thumb stands out.
void PaintTrack(HDC dc, const RECT& track)
{
    FillRect(dc, &track, GetSysColorBrush(COLOR_SCROLLBAR));
    if (GetSysColor(COLOR_SCROLLBAR) != GetSysColor(COLOR_3DFACE))
        return;
    COLORREF light = GetSysColor(COLOR_3DHILIGHT);
    // Adding (left + y) & 1 shifts alternate rows by one pixel. With left 0, row 0 lights x = 0,
    // 2, … and row 1 lights x = 1, 3, ….
    for (int y = track.top; y < track.bottom; ++y)
        for (int x = track.left + ((track.left + y) & 1); x < track.right; x += 2)
            SetPixelV(dc, x, y, light);
}

// The position travels in the high word, so only 16 bits of it reach the window.
void SendScroll(HWND hwnd, bool vertical, WORD code, int pos = 0)
{
    SendMessageW(hwnd, vertical ? WM_VSCROLL : WM_HSCROLL, MAKEWPARAM(code, pos), 0);
}
} // namespace

void ListScrollBars::Init(DWORD style, bool disableNoScroll)
{
    wantVertical_ = (style & WS_VSCROLL) != 0;
    wantHorizontal_ = (style & WS_HSCROLL) != 0;
    disableNoScroll_ = disableNoScroll;
}

void ListScrollBars::Set(HWND hwnd, int bar, const ScrollRange& range)
{
    bool vertical = bar == SB_VERT;
    ScrollRange& kept = vertical ? vertical_ : horizontal_;
    // The change test only decides whether a still-shown bar needs redrawing.
    bool changed = kept.min != range.min || kept.max != range.max || kept.page != range.page || kept.pos != range.pos;
    kept = range;
    bool wanted = vertical ? wantVertical_ : wantHorizontal_;
    DWORD flag = vertical ? WS_VSCROLL : WS_HSCROLL;
    // A bar the window was not created with never shows. A wanted bar shows while its range can
    // scroll, or always with disableNoScroll.
    bool show = wanted && (range.Scrollable() || disableNoScroll_);
    DWORD style = static_cast<DWORD>(GetWindowLongPtrW(hwnd, GWL_STYLE));
    if (((style & flag) != 0) != show) {
        SetWindowLongPtrW(hwnd, GWL_STYLE, static_cast<LONG_PTR>(show ? (style | flag) : (style & ~flag)));
        // Setting the style bit alone leaves the client area as it was. SWP_FRAMECHANGED makes the
        // window recalculate its frame, so the bar gains or gives up client space.
        SetWindowPos(hwnd, nullptr, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_FRAMECHANGED);
    } else if (show && changed) {
        // Drawn with the next WM_PAINT, so a run of changes paints the bar once.
        RECT none{};
        // With an empty rectangle the client area stays valid, and RDW_FRAME queues only the frame
        // for repainting.
        RedrawWindow(hwnd, &none, nullptr, RDW_INVALIDATE | RDW_FRAME | RDW_NOCHILDREN);
    }
}

void ListScrollBars::Paint(HWND hwnd) const
{
    DWORD style = static_cast<DWORD>(GetWindowLongPtrW(hwnd, GWL_STYLE));
    HDC dc = nullptr;
    for (bool vertical : {true, false}) {
        if (!(style & (vertical ? WS_VSCROLL : WS_HSCROLL)))
            continue;
        // The window DC is fetched once, and only when at least one bar is shown. If it cannot be
        // had, nothing is drawn.
        if (!dc && !(dc = GetWindowDC(hwnd)))
            return;
        const ScrollRange& range = vertical ? vertical_ : horizontal_;
        BarLayout l = Layout(hwnd, vertical, range);
        RECT first = Part(l, Along(l.bar, vertical, true), l.trackStart);
        RECT last = Part(l, l.trackEnd, Along(l.bar, vertical, false));
        RECT track = Part(l, l.trackStart, l.trackEnd);
        PaintTrack(dc, track);
        // A bar that cannot scroll keeps its arrows drawn inactive. Layout gives it no thumb.
        UINT inactive = range.Scrollable() ? 0 : DFCS_INACTIVE;
        DrawFrameControl(dc, &first, DFC_SCROLL, (vertical ? DFCS_SCROLLUP : DFCS_SCROLLLEFT) | inactive);
        DrawFrameControl(dc, &last, DFC_SCROLL, (vertical ? DFCS_SCROLLDOWN : DFCS_SCROLLRIGHT) | inactive);
        if (l.thumbEnd > l.thumbStart) {
            RECT thumb = Part(l, l.thumbStart, l.thumbEnd);
            FillRect(dc, &thumb, GetSysColorBrush(COLOR_3DFACE));
            DrawEdge(dc, &thumb, EDGE_RAISED, BF_RECT);
        }
    }
    if (dc)
        ReleaseDC(hwnd, dc);
}

void ListScrollBars::Track(HWND hwnd, LRESULT hit, POINT screen)
{
    bool vertical = hit == HTVSCROLL;
    const ScrollRange& range = vertical ? vertical_ : horizontal_;
    // A press on a bar with nothing to scroll does nothing. No capture is taken and no message is
    // sent.
    if (!range.Scrollable())
        return;
    RECT window{};
    GetWindowRect(hwnd, &window);
    // Converts screen coordinates to window coordinates along the bar, matching Layout's
    // coordinates.
    auto along = [&](POINT p) { return vertical ? p.y - window.top : p.x - window.left; };
    BarLayout l = Layout(hwnd, vertical, range);
    int at = along(screen);
    bool onThumb = at >= l.thumbStart && at < l.thumbEnd;
    // The step to repeat is chosen once, from where the press lands: on an arrow it is a line, on
    // the track above or below the thumb it is a page.
    WORD repeat = at < l.trackStart ? SB_LINEUP : at >= l.trackEnd ? SB_LINEDOWN : at < l.thumbStart ? SB_PAGEUP : SB_PAGEDOWN;
    SetCapture(hwnd);
    // Where the thumb was grabbed, kept so that the thumb stays under the pointer at the same
    // offset during the drag.
    int grab = at - l.thumbStart;
    int pos = trackPos_ = range.pos;
    if (!onThumb) {
        // A press off the thumb scrolls once at once, then the timer repeats the step while the
        // button stays down.
        SendScroll(hwnd, vertical, repeat);
        SetTimer(hwnd, RepeatTimer, FirstRepeatMs, nullptr);
    }
    for (;;) {
        MSG msg;
        // GetMessageW returns 0 for WM_QUIT. The quit is posted again so that the outer message
        // loop still ends.
        if (!GetMessageW(&msg, nullptr, 0, 0)) {
            PostQuitMessage(static_cast<int>(msg.wParam));
            break;
        }
        // The loop ends when the window is destroyed or another window takes the capture.
        if (!IsWindow(hwnd) || GetCapture() != hwnd)
            break;
        if (msg.message == WM_LBUTTONUP)
            break;
        // Layout is read again at each move because the window may have changed its range while
        // handling the previous step.
        if (msg.message == WM_MOUSEMOVE && onThumb) {
            BarLayout now = Layout(hwnd, vertical, vertical ? vertical_ : horizontal_);
            int room = (now.trackEnd - now.trackStart) - (now.thumbEnd - now.thumbStart);
            int positions = range.max - range.min + 1 - range.page;
            int offset = std::clamp(along(msg.pt) - grab - now.trackStart, 0, std::max(room, 0));
            // Maps the thumb's offset back to a position, rounding to the nearest one. With room
            // 80, 40 positions and offset 41: (41 * 40 + 40) / 80 = 21, so the new position is min
            // + 21.
            int next = range.min + (room > 0 ? static_cast<int>((static_cast<long long>(offset) * positions + room / 2) / room) : 0);
            if (next != pos) {
                pos = trackPos_ = next;
                SendScroll(hwnd, vertical, SB_THUMBTRACK, pos);
            }
            continue;
        }
        if (msg.message == WM_TIMER && msg.hwnd == hwnd && msg.wParam == RepeatTimer) {
            // Rearming the timer turns the first 400 ms wait into 50 ms repeats.
            SetTimer(hwnd, RepeatTimer, RepeatMs, nullptr);
            SendScroll(hwnd, vertical, repeat);
            continue;
        }
        // Other mouse input is swallowed while the bar holds the mouse. Everything else is
        // dispatched normally.
        if (msg.message >= WM_MOUSEFIRST && msg.message <= WM_MOUSELAST)
            continue;
        TranslateMessage(&msg);
        DispatchMessageW(&msg);
    }
    // If the window died during the loop, no cleanup or final message is sent to it.
    if (IsWindow(hwnd)) {
        KillTimer(hwnd, RepeatTimer);
        if (GetCapture() == hwnd)
            ReleaseCapture();
        if (onThumb)
            SendScroll(hwnd, vertical, SB_THUMBPOSITION, pos);
        SendScroll(hwnd, vertical, SB_ENDSCROLL);
    }
}

} // namespace platform::ui
