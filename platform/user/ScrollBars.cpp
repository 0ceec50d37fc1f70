/*
 * Keeps and applies scroll bar state for the standard scroll bar and window scrolling calls. A
 * window's two bars live in its window record and are read and changed under the state lock; an
 * SB_CTL bar lives in the control, is reached by SBM_ messages, and keeps its tracking details
 * behind a thread-local pointer the control registers. The state is normalised, LayOutScrollBar
 * turns it into arrow, track and thumb rectangles, ScrollBarPartAt hit-tests those, and
 * ScrollPosAtThumb maps a thumb position back to a scroll position. TrackScrollBar runs a modal
 * mouse loop over these and sends WM_HSCROLL or WM_VSCROLL; ScrollWindowEx moves client pixels and
 * children.
 */
#include "platform/user/ScrollBars.h"

#include <algorithm>
#include <vector>

#include "platform/base/SystemMetrics.h"
#include "platform/gdi/Blits.h"
#include "platform/gdi/DeviceContext.h"
#include "platform/gdi/GdiObjects.h"
#include "platform/gdi/Rectangles.h"
#include "platform/gdi/Regions.h"
#include "platform/user/AnswerScript.h"
#include "platform/user/Input.h"
#include "platform/user/Messages.h"
#include "platform/user/Paint.h"
#include "platform/user/Timers.h"
#include "platform/user/WindowData.h"
#include "platform/user/WindowDC.h"
#include "platform/user/WindowGeometry.h"
#include "platform/user/WindowLifetime.h"
#include "platform/user/WindowTable.h"
#include "platform/user/WindowTree.h"

namespace platform::ui {
namespace {

// A held arrow or page part repeats after this long, then at the shorter interval.
constexpr UINT FirstRepeatMs = 400;
constexpr UINT RepeatMs = 50;
// Timer id set on the tracked window for arrow and page repeats; it is killed when tracking ends.
constexpr UINT_PTR RepeatTimer = 0xFFF0;
// The thumb never gets shorter than this, however large the range.
constexpr int MinimumThumb = 8;

int Length(const RECT& r, bool vertical) { return vertical ? r.bottom - r.top : r.right - r.left; }

// The state of one of a window's own bars, under the state lock.
ScrollBarState* BarOf(Window* window, int bar)
{
    if (!window)
        return nullptr;
    // Any other bar code, including SB_BOTH and SB_CTL, yields null, which callers treat as
    // failure.
    return bar == SB_HORZ ? &window->hscroll : bar == SB_VERT ? &window->vscroll : nullptr;
}

DWORD StyleBit(int bar) { return bar == SB_HORZ ? WS_HSCROLL : WS_VSCROLL; }

void RedrawFrame(HWND hwnd) { RedrawWindow(hwnd, nullptr, nullptr, RDW_FRAME | RDW_INVALIDATE | RDW_UPDATENOW | RDW_NOCHILDREN); }

void SetBarStyle(HWND hwnd, int bar, bool show)
{
    LONG style = GetWindowLongW(hwnd, GWL_STYLE);
    LONG bits = 0;
    if (bar == SB_HORZ || bar == SB_BOTH)
        bits |= static_cast<LONG>(WS_HSCROLL);
    if (bar == SB_VERT || bar == SB_BOTH)
        bits |= static_cast<LONG>(WS_VSCROLL);
    LONG next = show ? (style | bits) : (style & ~bits);
    // Only a real change touches the style, so repeated calls do not recompute the frame each
    // time.
    if (next == style)
        return;
    SetWindowLongW(hwnd, GWL_STYLE, next);
    // SWP_FRAMECHANGED makes the non-client area, where window bars are drawn, be laid out again
    // for the new style.
    SetWindowPos(hwnd, nullptr, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_FRAMECHANGED);
}

} // namespace

// Enforces min <= max, page <= range size and pos within [min, max - page + 1], or [min, max] when
// page is 0, in 64-bit sums so extreme int ranges cannot overflow. Example: min 0, max 99, page 10
// gives range 100 and top 90, so a pos of 95 becomes 90.
void NormaliseScrollBar(ScrollBarState& s)
{
    if (s.max < s.min)
        s.max = s.min;
    long long range = static_cast<long long>(s.max) - s.min + 1;
    if (static_cast<long long>(s.page) > range)
        s.page = static_cast<UINT>(range);
    long long top = static_cast<long long>(s.max) - std::max<long long>(static_cast<long long>(s.page) - 1, 0);
    s.pos = static_cast<int>(std::clamp<long long>(s.pos, s.min, std::max<long long>(top, s.min)));
}

// Only fields whose SIF_ bits are set change, and normalising comes after all are applied, so a
// position given together with a new range is clamped to the new range.
void ApplyScrollInfo(ScrollBarState& s, const SCROLLINFO& info)
{
    if (info.fMask & SIF_RANGE) {
        s.min = info.nMin;
        s.max = info.nMax;
    }
    if (info.fMask & SIF_PAGE)
        s.page = info.nPage;
    if (info.fMask & SIF_POS)
        s.pos = info.nPos;
    NormaliseScrollBar(s);
}

void ReadScrollInfo(const ScrollBarState& s, SCROLLINFO& info)
{
    if (info.fMask & SIF_RANGE) {
        info.nMin = s.min;
        info.nMax = s.max;
    }
    if (info.fMask & SIF_PAGE)
        info.nPage = s.page;
    if (info.fMask & SIF_POS)
        info.nPos = s.pos;
    // While the thumb is dragged the track position differs from pos; otherwise both read the
    // same.
    if (info.fMask & SIF_TRACKPOS)
        info.nTrackPos = s.tracking ? s.trackPos : s.pos;
}

// True when there is something to move: min 0, max 99 scrolls with page 99 (range 99) but not with
// page 100.
bool ScrollBarScrolls(const ScrollBarState& s)
{
    long long range = static_cast<long long>(s.max) - s.min;
    return range > 0 && static_cast<long long>(s.page) <= range;
}

ScrollBarLayout LayOutScrollBar(RECT bar, bool vertical, const ScrollBarState& s)
{
    ScrollBarLayout layout;
    layout.vertical = vertical;
    int length = Length(bar, vertical);
    int breadth = vertical ? bar.right - bar.left : bar.bottom - bar.top;
    // Arrows are square, and share a bar too short for both.
    int arrow = std::min(breadth, length / 2);
    layout.first = layout.last = layout.track = bar;
    if (vertical) {
        layout.first.bottom = bar.top + arrow;
        layout.last.top = bar.bottom - arrow;
        layout.track.top = layout.first.bottom;
        layout.track.bottom = layout.last.top;
    } else {
        layout.first.right = bar.left + arrow;
        layout.last.left = bar.right - arrow;
        layout.track.left = layout.first.right;
        layout.track.right = layout.last.left;
    }
    int track = Length(layout.track, vertical);
    if (!ScrollBarScrolls(s))
        return layout;
    long long range = static_cast<long long>(s.max) - s.min + 1;
    // The thumb's share of the track is page over range size, and a page of 0 gives a square thumb
    // as wide as the bar. Example: a vertical bar 17 wide and 200 long has 17-pixel arrows and a
    // 166-pixel track; with range 0..99 and page 10 the thumb is 166*10/100 = 16.
    int thumb = s.page ? static_cast<int>(static_cast<long long>(track) * s.page / range) : breadth;
    // The minimum applies only up to the bar's breadth, so a bar thinner than 8 pixels is not
    // forced to an 8-pixel thumb.
    thumb = std::max(thumb, std::min(MinimumThumb, breadth));
    if (thumb > track)
        return layout; // no room: the track alone
    // Travel is the number of positions beyond the first; continuing the example, 100 minus page
    // 10 is 90, so pos 45 puts the thumb 45*(166-16)/90 = 75 pixels into the track.
    long long travel = range - std::max<long long>(static_cast<long long>(s.page), 1);
    // A dragged thumb is drawn at the drag position rather than the committed one.
    int pos = s.tracking ? s.trackPos : s.pos;
    int offset = travel > 0 ? static_cast<int>((static_cast<long long>(pos) - s.min) * (track - thumb) / travel) : 0;
    offset = std::clamp(offset, 0, track - thumb);
    layout.thumb = layout.track;
    if (vertical) {
        layout.thumb.top = layout.track.top + offset;
        layout.thumb.bottom = layout.thumb.top + thumb;
    } else {
        layout.thumb.left = layout.track.left + offset;
        layout.thumb.right = layout.thumb.left + thumb;
    }
    return layout;
}

// Arrows are tested first, and a bar with no thumb has no page parts, so a click on a thumbless
// track hits nothing; elsewhere in the track the side of the thumb's leading edge picks the page
// part.
ScrollBarPart ScrollBarPartAt(const ScrollBarLayout& layout, POINT pt)
{
    if (PtInRect(&layout.first, pt))
        return ScrollFirstArrow;
    if (PtInRect(&layout.last, pt))
        return ScrollLastArrow;
    if (!PtInRect(&layout.track, pt))
        return ScrollNone;
    if (IsRectEmpty(&layout.thumb))
        return ScrollNone;
    if (PtInRect(&layout.thumb, pt))
        return ScrollThumb;
    int along = layout.vertical ? pt.y : pt.x;
    int thumbStart = layout.vertical ? layout.thumb.top : layout.thumb.left;
    return along < thumbStart ? ScrollPageBefore : ScrollPageAfter;
}

// Inverse of the thumb placement in LayOutScrollBar, rounded to the nearest position: with the
// example's 150 spare pixels and travel 90, a thumb start 75 pixels in gives (75*90 + 75)/150 =
// 45. A track with no spare room or nothing to travel maps to min.
int ScrollPosAtThumb(const ScrollBarLayout& layout, const ScrollBarState& s, int thumbStart)
{
    int track = Length(layout.track, layout.vertical);
    int thumb = Length(layout.thumb, layout.vertical);
    int trackStart = layout.vertical ? layout.track.top : layout.track.left;
    long long range = static_cast<long long>(s.max) - s.min + 1;
    long long travel = range - std::max<long long>(static_cast<long long>(s.page), 1);
    if (track <= thumb || travel <= 0)
        return s.min;
    // Clamping the offset first makes a drag past either end pin to min or to the last reachable
    // position.
    long long offset = std::clamp(thumbStart - trackStart, 0, track - thumb);
    return static_cast<int>(s.min + (offset * travel + (track - thumb) / 2) / (track - thumb));
}

namespace {

// Tracking details the control keeps apart from its SCROLLINFO.
thread_local ScrollBarState* controlTracking = nullptr;

// Reads or writes the bar's state wherever it lives: the window record or the control.
bool ReadBar(HWND hwnd, int kind, ScrollBarState& out)
{
    // A control's range, page and positions come through SBM_GETSCROLLINFO, its disabled arrows
    // only through the pointer the control registered; with none registered out keeps its previous
    // value.
    if (kind == SB_CTL) {
        SCROLLINFO info{sizeof(info), SIF_ALL, 0, 0, 0, 0, 0};
        if (!SendMessageW(hwnd, SBM_GETSCROLLINFO, 0, reinterpret_cast<LPARAM>(&info)))
            return false;
        out.min = info.nMin;
        out.max = info.nMax;
        out.page = info.nPage;
        out.pos = info.nPos;
        out.trackPos = info.nTrackPos;
        if (controlTracking)
            out.disabledArrows = controlTracking->disabledArrows;
        return true;
    }
    // Window bars are copied out under the lock, so the caller works on a snapshot.
    StateGuard guard(StateLock());
    ScrollBarState* s = BarOf(LookupWindow(hwnd), kind);
    if (!s)
        return false;
    out = *s;
    return true;
}

void MarkBar(HWND hwnd, int kind, int pressed, bool tracking, int trackPos)
{
    // Records the pressed part and drag position, then repaints: the control's client area, or a
    // window's frame only after the lock is released.
    if (kind == SB_CTL) {
        if (controlTracking) {
            controlTracking->pressedPart = pressed;
            controlTracking->tracking = tracking;
            controlTracking->trackPos = trackPos;
        }
        InvalidateRect(hwnd, nullptr, FALSE);
        UpdateWindow(hwnd);
        return;
    }
    {
        StateGuard guard(StateLock());
        ScrollBarState* s = BarOf(LookupWindow(hwnd), kind);
        if (!s)
            return;
        s->pressedPart = pressed;
        s->tracking = tracking;
        s->trackPos = trackPos;
    }
    RedrawFrame(hwnd);
}

// Maps a pressed part to the code it repeats; the thumb and no part have no repeating code.
WORD CodeFor(int part)
{
    switch (part) {
    case ScrollFirstArrow:
        return SB_LINEUP;
    case ScrollLastArrow:
        return SB_LINEDOWN;
    case ScrollPageBefore:
        return SB_PAGEUP;
    case ScrollPageAfter:
        return SB_PAGEDOWN;
    default:
        return SB_ENDSCROLL;
    }
}

} // namespace

// The control registers its own state block for this thread, where ReadBar and MarkBar find its
// disabled arrows and pressed part; passing null unregisters it.
void SetControlTrackingState(ScrollBarState* state) { controlTracking = state; }

// start must already be in bar coordinates, while later mouse points are converted by toBar.
// Nothing is captured or sent when the bar cannot scroll, the window is disabled, both arrows are
// off, or the press misses every part or lands on a disabled arrow.
void TrackScrollBar(HWND hwnd, int kind, RECT bar, bool vertical, POINT start, HWND notify)
{
    ScrollBarState state;
    if (!ReadBar(hwnd, kind, state) || !ScrollBarScrolls(state) || !IsWindowEnabled(hwnd) ||
        state.disabledArrows == ESB_DISABLE_BOTH)
        return;
    UINT message = vertical ? WM_VSCROLL : WM_HSCROLL;
    // Notifications carry the control's handle as lParam for SB_CTL and 0 for a window's own bars.
    LPARAM from = kind == SB_CTL ? reinterpret_cast<LPARAM>(hwnd) : 0;
    ScrollBarLayout layout = LayOutScrollBar(bar, vertical, state);
    int part = ScrollBarPartAt(layout, start);
    if (part == ScrollNone)
        return;
    if ((part == ScrollFirstArrow && (state.disabledArrows & ESB_DISABLE_LTUP)) ||
        (part == ScrollLastArrow && (state.disabledArrows & ESB_DISABLE_RTDN)))
        return;
    auto send = [&](WORD code, int pos) { SendMessageW(notify, message, MAKEWPARAM(code, pos), from); };
    // Points arrive in screen coordinates; the bar is in window (or control client) coordinates.
    auto toBar = [&](POINT screen) {
        if (kind == SB_CTL) {
            ScreenToClient(hwnd, &screen);
        } else {
            RECT window;
            GetWindowRect(hwnd, &window);
            screen.x -= window.left;
            screen.y -= window.top;
        }
        return screen;
    };
    // Distance from the thumb's leading edge to the press point, kept so the thumb moves with the
    // mouse rather than snapping its edge to it.
    int grab = vertical ? start.y - layout.thumb.top : start.x - layout.thumb.left;
    int trackPos = state.pos;
    SetCapture(hwnd);
    MarkBar(hwnd, kind, part, part == ScrollThumb, trackPos);
    // An arrow or page press acts once immediately, then repeats from the timer: first after 400
    // ms, then every 50 ms as each tick re-arms it.
    if (part != ScrollThumb) {
        send(CodeFor(part), 0);
        SetTimer(hwnd, RepeatTimer, FirstRepeatMs, nullptr);
    }
    bool held = true; // the mouse is over the part it pressed
    POINT last = start;
    MSG msg;
    // Runs until capture is lost, the button is released, Escape is pressed or WM_QUIT arrives;
    // the quit message is posted again so the outer loop still sees it.
    while (GetCapture() == hwnd) {
        if (!PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
            // When idle, RunModalLoopScript gets a turn before the thread waits for input.
            if (!RunModalLoopScript(hwnd))
                WaitMessage();
            continue;
        }
        if (msg.message == WM_QUIT) {
            PostQuitMessage(static_cast<int>(msg.wParam));
            break;
        }
        if (msg.message == WM_TIMER && msg.hwnd == hwnd && msg.wParam == RepeatTimer) {
            SetTimer(hwnd, RepeatTimer, RepeatMs, nullptr);
            if (held) {
                // Each repeat re-reads the state because the previous notification's handler may
                // have moved the position, and the page test needs the new thumb.
                ReadBar(hwnd, kind, state);
                layout = LayOutScrollBar(bar, vertical, state);
                // A page part stops once the thumb has reached the mouse.
                if (part == ScrollFirstArrow || part == ScrollLastArrow || ScrollBarPartAt(layout, last) == part)
                    send(CodeFor(part), 0);
            }
            continue;
        }
        bool mouse = msg.message >= WM_MOUSEFIRST && msg.message <= WM_MOUSELAST;
        // Other messages are dispatched as usual, so windows keep painting and responding during
        // the drag.
        if (!mouse && msg.message != WM_NCMOUSEMOVE && msg.message != WM_NCLBUTTONUP) {
            if (msg.message == WM_KEYDOWN && msg.wParam == VK_ESCAPE)
                break;
            TranslateMessage(&msg);
            DispatchMessageW(&msg);
            continue;
        }
        last = toBar(msg.pt);
        if (part == ScrollThumb) {
            int at = (vertical ? last.y : last.x) - grab;
            // Only a changed position is marked and sent as SB_THUMBTRACK, so moves within one
            // position's pixels send nothing.
            int pos = ScrollPosAtThumb(layout, state, at);
            if (pos != trackPos) {
                trackPos = pos;
                MarkBar(hwnd, kind, part, true, trackPos);
                send(SB_THUMBTRACK, trackPos);
            }
        } else {
            // A page part stays held anywhere in the track, an arrow only while over itself;
            // leaving unmarks the part so it redraws released, and timer ticks do nothing until
            // the mouse returns.
            bool over = ScrollBarPartAt(LayOutScrollBar(bar, vertical, state), last) == part ||
                ((part == ScrollPageBefore || part == ScrollPageAfter) && PtInRect(&layout.track, last));
            if (over != held) {
                held = over;
                MarkBar(hwnd, kind, held ? part : 0, false, 0);
            }
        }
        if (msg.message == WM_LBUTTONUP || msg.message == WM_NCLBUTTONUP)
            break;
    }
    // After the loop the timer and capture are released, a dragged thumb reports its final
    // position with SB_THUMBPOSITION, and SB_ENDSCROLL closes the sequence.
    KillTimer(hwnd, RepeatTimer);
    if (GetCapture() == hwnd)
        ReleaseCapture();
    if (part == ScrollThumb)
        send(SB_THUMBPOSITION, trackPos);
    MarkBar(hwnd, kind, 0, false, 0);
    send(SB_ENDSCROLL, 0);
}

} // namespace platform::ui

using namespace platform::ui;

// Applies the masked fields under the lock and returns the new, normalised position; SB_CTL goes
// to the control, and style changes happen after the lock is released.
int SetScrollInfo(HWND hwnd, int bar, LPCSCROLLINFO info, BOOL redraw)
{
    if (!info)
        return 0;
    if (bar == SB_CTL)
        return static_cast<int>(SendMessageW(hwnd, SBM_SETSCROLLINFO, redraw, reinterpret_cast<LPARAM>(info)));
    bool scrolls = false, wasShown = false;
    int pos = 0;
    {
        StateGuard guard(StateLock());
        Window* window = LookupWindow(hwnd);
        ScrollBarState* s = BarOf(window, bar);
        if (!s)
            return 0;
        ApplyScrollInfo(*s, *info);
        scrolls = ScrollBarScrolls(*s);
        wasShown = window->style & StyleBit(bar);
        pos = s->pos;
    }
    // A range with nothing to scroll hides the bar, or with SIF_DISABLENOSCROLL shows it disabled.
    if (info->fMask & (SIF_RANGE | SIF_PAGE)) {
        // Range 0..10 with page 20 cannot scroll, so a shown bar is hidden unless
        // SIF_DISABLENOSCROLL keeps it shown; a bar that gains room to scroll is shown.
        if (scrolls && !wasShown)
            SetBarStyle(hwnd, bar, true);
        else if (!scrolls && wasShown && !(info->fMask & SIF_DISABLENOSCROLL))
            SetBarStyle(hwnd, bar, false);
        else if (!scrolls && !wasShown && (info->fMask & SIF_DISABLENOSCROLL))
            SetBarStyle(hwnd, bar, true);
    }
    // The redraw covers only the frame, where window bars are drawn.
    if (redraw)
        RedrawFrame(hwnd);
    return pos;
}

BOOL GetScrollInfo(HWND hwnd, int bar, LPSCROLLINFO info)
{
    if (!info)
        return FALSE;
    if (bar == SB_CTL)
        return static_cast<BOOL>(SendMessageW(hwnd, SBM_GETSCROLLINFO, 0, reinterpret_cast<LPARAM>(info)));
    StateGuard guard(StateLock());
    ScrollBarState* s = BarOf(LookupWindow(hwnd), bar);
    if (!s)
        return FALSE;
    ReadScrollInfo(*s, *info);
    return TRUE;
}

int SetScrollPos(HWND hwnd, int bar, int pos, BOOL redraw)
{
    // The old position is read first, since SetScrollInfo reports the new one.
    int previous = GetScrollPos(hwnd, bar);
    SCROLLINFO info{sizeof(info), SIF_POS, 0, 0, 0, pos, 0};
    SetScrollInfo(hwnd, bar, &info, redraw);
    return previous;
}

int GetScrollPos(HWND hwnd, int bar)
{
    SCROLLINFO info{sizeof(info), SIF_POS, 0, 0, 0, 0, 0};
    // A failed read, such as an unknown window or bar code, reads as 0.
    return GetScrollInfo(hwnd, bar, &info) ? info.nPos : 0;
}

BOOL SetScrollRange(HWND hwnd, int bar, int min, int max, BOOL redraw)
{
    SCROLLINFO info{sizeof(info), SIF_RANGE, min, max, 0, 0, 0};
    // Validity is checked here because SetScrollInfo's return is a position and cannot signal
    // failure.
    if (!IsWindow(hwnd))
        return FALSE;
    SetScrollInfo(hwnd, bar, &info, redraw);
    return TRUE;
}

BOOL GetScrollRange(HWND hwnd, int bar, LPINT min, LPINT max)
{
    SCROLLINFO info{sizeof(info), SIF_RANGE, 0, 0, 0, 0, 0};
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
    if (bar == SB_CTL)
        return ShowWindow(hwnd, show ? SW_SHOW : SW_HIDE), TRUE;
    SetBarStyle(hwnd, bar, show != 0);
    return TRUE;
}

// Only the two ESB_DISABLE bits are kept, and the result is TRUE only when a bar's setting
// changed, so repeating a call returns FALSE.
BOOL EnableScrollBar(HWND hwnd, int bar, UINT arrows)
{
    if (bar == SB_CTL)
        return static_cast<BOOL>(SendMessageW(hwnd, SBM_ENABLE_ARROWS, arrows, 0));
    bool changed = false;
    {
        StateGuard guard(StateLock());
        Window* window = LookupWindow(hwnd);
        if (!window)
            return FALSE;
        for (int b : {SB_HORZ, SB_VERT}) {
            if (bar != b && bar != SB_BOTH)
                continue;
            ScrollBarState* s = BarOf(window, b);
            changed |= s->disabledArrows != (arrows & ESB_DISABLE_BOTH);
            s->disabledArrows = arrows & ESB_DISABLE_BOTH;
        }
    }
    if (changed)
        RedrawFrame(hwnd);
    return changed ? TRUE : FALSE;
}

// Returns the kind of the uncovered region from CombineRgn, or ERROR when the client rectangle
// cannot be read.
int ScrollWindowEx(HWND hwnd, int dx, int dy, const RECT* scroll, const RECT* clip, HRGN update, LPRECT updateRect,
    UINT flags)
{
    RECT client;
    if (!GetClientRect(hwnd, &client))
        return ERROR;
    RECT area = scroll ? *scroll : client;
    IntersectRect(&area, &area, &client);
    RECT limit = clip ? *clip : client;
    IntersectRect(&limit, &limit, &client);
    // What moves: the area's pixels shifted, kept inside the clip rectangle.
    RECT moved = area;
    // Example: client 0,0,100,100 and dy -10 give moved 0,0,100,90 and source 0,10,100,100,
    // leaving 0,90,100,100 uncovered.
    OffsetRect(&moved, dx, dy);
    IntersectRect(&moved, &moved, &limit);
    RECT source = moved;
    OffsetRect(&source, -dx, -dy);
    if (IsWindowVisible(hwnd) && !IsRectEmpty(&moved)) {
        HDC dc = GetDC(hwnd);
        // Through a copy, so overlapping source and destination do not smear.
        int w = moved.right - moved.left, h = moved.bottom - moved.top;
        HDC copy = CreateCompatibleDC(dc);
        HBITMAP bits = CreateCompatibleBitmap(dc, w, h);
        HGDIOBJ old = SelectObject(copy, bits);
        BitBlt(copy, 0, 0, w, h, dc, source.left, source.top, SRCCOPY);
        BitBlt(dc, moved.left, moved.top, w, h, copy, 0, 0, SRCCOPY);
        SelectObject(copy, old);
        DeleteObject(bits);
        DeleteDC(copy);
        ReleaseDC(hwnd, dc);
    }
    // What is uncovered: the area inside the clip rectangle that nothing moved into.
    RECT exposedArea = area;
    IntersectRect(&exposedArea, &exposedArea, &limit);
    HRGN exposed = CreateRectRgnIndirect(&exposedArea);
    HRGN filled = CreateRectRgnIndirect(&moved);
    int kind = CombineRgn(exposed, exposed, filled, RGN_DIFF);
    DeleteObject(filled);
    if (update)
        CombineRgn(update, exposed, nullptr, RGN_COPY);
    if (updateRect)
        GetRgnBox(exposed, updateRect);
    // The uncovered region is invalidated only on request; otherwise the caller can paint it from
    // update or updateRect.
    if (flags & SW_INVALIDATE)
        RedrawWindow(hwnd, nullptr, exposed, RDW_INVALIDATE | ((flags & SW_ERASE) ? RDW_ERASE : 0));
    DeleteObject(exposed);
    if (flags & SW_SCROLLCHILDREN) {
        for (HWND child = GetWindow(hwnd, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT)) {
            RECT r;
            GetWindowRect(child, &r);
            POINT at{r.left, r.top};
            ScreenToClient(hwnd, &at);
            RECT inside{at.x, at.y, at.x + r.right - r.left, at.y + r.bottom - r.top};
            RECT meet;
            // Children move by the same offset when they overlap the scrolled area, or all of them
            // when no area was given, whatever the clip rectangle.
            if (!scroll || IntersectRect(&meet, &inside, &area))
                SetWindowPos(child, nullptr, at.x + dx, at.y + dy, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
        }
    }
    return kind;
}

BOOL ScrollWindow(HWND hwnd, int dx, int dy, const RECT* scroll, const RECT* clip)
{
    // The whole client area moves its children with it; a part of it moves pixels alone.
    UINT flags = SW_INVALIDATE | SW_ERASE | (scroll ? 0 : SW_SCROLLCHILDREN);
    return ScrollWindowEx(hwnd, dx, dy, scroll, clip, nullptr, nullptr, flags) != ERROR;
}
