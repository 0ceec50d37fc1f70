/*
 * Implements the trackbar window procedure. Each window's TrackbarState keeps the range, position,
 * tick marks, step sizes and the drag or paging in progress. The channel, thumb and tick geometry
 * is never stored; LayoutTrackbar rebuilds it from the client rectangle, style and state for every
 * paint, hit test and rectangle query. Keys and mouse presses move the position through Step,
 * which clamps it and then reports to the parent as WM_HSCROLL or WM_VSCROLL. A press takes mouse
 * capture until the button is released or capture is lost, and EndMouse finishes the drag or
 * paging exactly once.
 */
#include "platform/controls/Trackbar.h"

#include <algorithm>
#include <utility>

#include "platform/base/EnvironmentProfile.h"
#include "platform/controls/ControlClass.h"
#include "platform/controls/CustomDraw.h"
#include "platform/controls/TrackbarPainter.h"
#include "platform/gdi/GdiObjects.h"
#include "platform/gdi/Rectangles.h"
#include "platform/gdi/Shapes.h"
#include "platform/user/DefWindowProc.h"
#include "platform/user/Input.h"
#include "platform/user/Messages.h"
#include "platform/user/Paint.h"
#include "platform/user/Timers.h"
#include "platform/user/WindowGeometry.h"
#include "platform/user/WindowTree.h"

namespace platform::ui {
namespace {

constexpr int ThumbWidth = 11; // along the channel
constexpr int ThumbLength = 21; // across it
constexpr int ChannelThickness = 4;
constexpr int Margin = 4;
// Paging repeats on this timer: the first repeat after 400 ms, then every 100 ms.
constexpr UINT_PTR PageTimer = 1;
constexpr UINT PageFirstDelay = 400;
constexpr UINT PageRepeatDelay = 100;
// Returned for WM_GETDLGCODE so that a dialog passes the arrow keys to the trackbar instead of
// moving focus.
constexpr LRESULT WantArrows = 0x0001;

DWORD StyleOf(HWND hwnd) { return static_cast<DWORD>(GetWindowLongPtrW(hwnd, GWL_STYLE)); }

// TBS_AUTOTICKS is required, so a bar without it draws and counts no ticks even after TBM_SETTIC.
bool HasTicks(DWORD style) { return !(style & TBS_NOTICKS) && (style & TBS_AUTOTICKS); }

// A rectangle given as along and across ranges, turned for the bar's direction.
RECT Oriented(bool vertical, int alongFrom, int alongTo, int acrossFrom, int acrossTo)
{
    // Example: vertical, along 10..20 and across 4..25 gives RECT{4, 10, 25, 20}; horizontal gives
    // RECT{10, 4, 20, 25}.
    return vertical ? RECT{acrossFrom, alongFrom, acrossTo, alongTo} : RECT{alongFrom, acrossFrom, alongTo, acrossTo};
}

// Takes a long long so that a sum such as position plus line size cannot overflow int before it is
// clamped. An inverted range (high below low) pins every value to low.
int Clamp(const TrackbarState& state, long long value)
{
    if (state.high < state.low)
        return state.low;
    return static_cast<int>(std::clamp<long long>(value, state.low, state.high));
}

int AlongOf(const TrackbarLayout& layout, const TrackbarState& state, int value)
{
    if (state.high <= state.low)
        return layout.channelStart;
    long long travel = layout.channelEnd - layout.channelStart;
    return layout.channelStart + static_cast<int>((static_cast<long long>(value) - state.low) * travel / (state.high - state.low));
}

// Inverse of AlongOf, rounded to the nearest value. Example: range 0..10 over a travel of 100,
// offset 46 gives (460 + 50) / 100 = 5. Points past either end are clamped to the channel, so they
// give low or high.
int ValueAt(const TrackbarLayout& layout, const TrackbarState& state, int along)
{
    long long travel = layout.channelEnd - layout.channelStart;
    if (travel <= 0 || state.high <= state.low)
        return state.low;
    long long offset = std::clamp<long long>(along - layout.channelStart, 0, travel);
    long long span = static_cast<long long>(state.high) - state.low;
    return Clamp(state, state.low + (offset * span + travel / 2) / travel);
}

// Reads the current client size each time, so a resize takes effect on the next call.
TrackbarLayout LayoutOf(HWND hwnd, const TrackbarState& state)
{
    RECT client;
    GetClientRect(hwnd, &client);
    return LayoutTrackbar(client, StyleOf(hwnd), state);
}

// The low word of wParam is the code. The high word carries the position only for TB_THUMBTRACK
// and TB_THUMBPOSITION and is 0 otherwise. lParam is the trackbar's own handle.
void Notify(HWND hwnd, WORD code, int position)
{
    HWND parent = GetParent(hwnd);
    if (!parent)
        return;
    bool withPosition = code == TB_THUMBTRACK || code == TB_THUMBPOSITION;
    UINT message = (StyleOf(hwnd) & TBS_VERT) ? WM_VSCROLL : WM_HSCROLL;
    SendMessageW(parent, message, MAKEWPARAM(code, withPosition ? position : 0), reinterpret_cast<LPARAM>(hwnd));
}

// Repaints only when the clamped value actually differs from the current position.
void MoveTo(HWND hwnd, TrackbarState& state, long long value)
{
    int next = Clamp(state, value);
    if (next != state.position) {
        state.position = next;
        InvalidateRect(hwnd, nullptr, TRUE);
    }
}

// A move asked for by the user: the new position, then the parent hears of it.
void Step(HWND hwnd, TrackbarState& state, WORD code)
{
    // Held as long long so that position plus or minus a step is clamped without int overflow.
    long long target = state.position;
    switch (code) {
    case TB_LINEUP: target -= state.lineSize; break;
    case TB_LINEDOWN: target += state.lineSize; break;
    case TB_PAGEUP: target -= TrackbarPageSize(state); break;
    case TB_PAGEDOWN: target += TrackbarPageSize(state); break;
    case TB_TOP: target = state.low; break;
    case TB_BOTTOM: target = state.high; break;
    default: break;
    }
    MoveTo(hwnd, state, target);
    // The parent is told even when clamping left the position unchanged; for example, TB_LINEUP at
    // low still sends TB_LINEUP.
    Notify(hwnd, code, state.position);
}

int AlongOfPoint(const TrackbarLayout& layout, LPARAM lParam)
{
    return layout.vertical ? GET_Y_LPARAM(lParam) : GET_X_LPARAM(lParam);
}

// Paging goes on while the pointer stays beside the thumb on the side it started.
bool PagingContinues(HWND hwnd, const TrackbarState& state)
{
    // The thumb is placed from the current position, which each step has moved. Example: paging up
    // with the pointer at 30 stops once the thumb's leading edge reaches 30 or less.
    TrackbarLayout layout = LayoutOf(hwnd, state);
    int along = layout.vertical ? state.pagingPoint.y : state.pagingPoint.x;
    int thumbFrom = layout.vertical ? layout.thumb.top : layout.thumb.left;
    int thumbTo = layout.vertical ? layout.thumb.bottom : layout.thumb.right;
    return state.paging == TB_PAGEUP ? along < thumbFrom : along >= thumbTo;
}

// Clears both modes. When neither was active it returns without repainting or notifying, so a
// second call sends nothing. After a drag the parent gets TB_THUMBPOSITION, then TB_ENDTRACK;
// after paging, only TB_ENDTRACK.
void EndMouse(HWND hwnd, TrackbarState& state, bool notify)
{
    bool wasDragging = std::exchange(state.dragging, false);
    bool wasPaging = std::exchange(state.paging, WORD{0}) != 0;
    if (wasPaging)
        KillTimer(hwnd, PageTimer);
    if (!wasDragging && !wasPaging)
        return;
    InvalidateRect(hwnd, nullptr, TRUE);
    if (notify) {
        if (wasDragging)
            Notify(hwnd, TB_THUMBPOSITION, state.position);
        Notify(hwnd, TB_ENDTRACK, 0);
    }
}

// The whole client is filled before the custom draw pass, and each part is drawn by default only
// when BeginItem returns true. EndItem and End are called whether or not their Begin succeeded.
// The tick item is given the whole client rectangle.
void Paint(HWND hwnd, TrackbarState& state, HDC dc, const RECT& client)
{
    DWORD style = StyleOf(hwnd);
    TrackbarLayout layout = LayoutTrackbar(client, style, state);
    FillRect(dc, &client, GetSysColorBrush(COLOR_BTNFACE));
    CustomDrawPass pass(hwnd, dc, client);
    if (pass.Begin()) {
        UINT focus = GetFocus() == hwnd ? CDIS_FOCUS : 0;
        if (pass.BeginItem(TBCD_TICS, client, 0))
            PaintTrackbarTicks(dc, layout);
        pass.EndItem();
        if (pass.BeginItem(TBCD_CHANNEL, layout.channel, 0))
            PaintTrackbarChannel(dc, layout);
        pass.EndItem();
        if (!(style & TBS_NOTHUMB)) {
            if (pass.BeginItem(TBCD_THUMB, layout.thumb, (state.dragging ? CDIS_SELECTED : 0) | focus))
                PaintTrackbarThumb(dc, layout, style, state.dragging);
            pass.EndItem();
        }
        if (focus)
            PaintTrackbarFocus(dc, client);
    }
    pass.End();
}

// Re-clamps the position against the new range. Example: range 0..100 at position 80, then
// TBM_SETRANGEMAX 50, gives position 50. If the range becomes inverted, the position becomes low.
LRESULT SetRangeEnd(HWND hwnd, TrackbarState& state, int* end, int value, bool redraw)
{
    *end = value;
    state.position = Clamp(state, state.position);
    if (redraw)
        InvalidateRect(hwnd, nullptr, TRUE);
    return 0;
}

} // namespace

// A negative pageSize means automatic: a fifth of the span, at least 1. Example: 0..100 gives 20,
// and 0..3 gives 1. A stored 0 is returned as 0.
int TrackbarPageSize(const TrackbarState& state)
{
    if (state.pageSize >= 0)
        return state.pageSize;
    return std::max(1, static_cast<int>((static_cast<long long>(state.high) - state.low) / 5));
}

TrackbarLayout LayoutTrackbar(const RECT& client, DWORD style, const TrackbarState& state)
{
    TrackbarLayout layout{};
    layout.vertical = (style & TBS_VERT) != 0;
    int along = layout.vertical ? client.bottom - client.top : client.right - client.left;
    int across = layout.vertical ? client.right - client.left : client.bottom - client.top;
    bool ticks = HasTicks(style);
    // The thumb's across size is what remains after both margins and 4 more for ticks, held to
    // 8..21. Example: a horizontal bar 30 high with ticks gives 30 - 8 - 4 = 18.
    int length = std::clamp(across - 2 * Margin - (ticks ? 4 : 0), 8, ThumbLength);
    bool ticksBefore = (style & (TBS_TOP | TBS_BOTH)) != 0; // above, or left when vertical
    // Ticks go below (right when vertical) unless only TBS_TOP is set; TBS_BOTH puts them on both
    // sides.
    bool ticksAfter = !(style & TBS_TOP) || (style & TBS_BOTH);
    int thumbFrom = Margin + (ticks && ticksBefore ? 4 : 0);
    // On a horizontal bar with neither TBS_TOP nor TBS_BOTH, ThumbWidth/2 (5) is left out before
    // centring the channel. Example: thumbFrom 4 and length 18 give bodyMiddle 4 + 13/2 = 10, so
    // the channel spans 8..12 across.
    int pointed = !layout.vertical && !(style & (TBS_BOTH | TBS_TOP)) ? ThumbWidth / 2 : 0;
    int bodyMiddle = thumbFrom + (length - pointed) / 2;
    // Travel starts at 5 + 3 = 8 and ends 9 short of the far edge: a 200-wide bar gives 8..191.
    // The max keeps the end from coming before the start in tiny windows, and the channel
    // rectangle reaches 3 before and 4 past the travel.
    layout.channelStart = ThumbWidth / 2 + 3;
    layout.channelEnd = std::max(layout.channelStart, along - ThumbWidth / 2 - 4);
    layout.channel = Oriented(layout.vertical, layout.channelStart - 3, layout.channelEnd + 4,
        bodyMiddle - ChannelThickness / 2, bodyMiddle + ChannelThickness / 2);
    int centre = AlongOf(layout, state, state.position);
    // The thumb is 11 wide, centred on the position: centre - 5 up to centre + 6, exclusive.
    layout.thumb = Oriented(layout.vertical, centre - ThumbWidth / 2, centre + ThumbWidth / 2 + 1, thumbFrom, thumbFrom + length);
    layout.tickLength = 3;
    layout.tickFrom = ticksAfter ? thumbFrom + length + 1 : thumbFrom - 1 - layout.tickLength;
    // Tick values are low, every ticFrequency step after low below high, TBM_SETTIC marks strictly
    // inside the range, and high, then sorted and de-duplicated. Example: 0..10 with frequency 3
    // and mark 5 gives 0, 3, 5, 6, 9, 10. A frequency of 0 or less leaves only the ends and marks.
    if (ticks && state.high >= state.low) {
        std::vector<int> values{state.low};
        if (state.ticFrequency > 0)
            for (long long v = static_cast<long long>(state.low) + state.ticFrequency; v < state.high; v += state.ticFrequency)
                values.push_back(static_cast<int>(v));
        for (int tic : state.tics)
            if (tic > state.low && tic < state.high)
                values.push_back(tic);
        if (state.high != state.low)
            values.push_back(state.high);
        std::sort(values.begin(), values.end());
        values.erase(std::unique(values.begin(), values.end()), values.end());
        for (int value : values)
            layout.ticks.push_back(AlongOf(layout, state, value));
    }
    return layout;
}

LRESULT TrackbarProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    TrackbarState* state = TrackControlState<TrackbarState>(hwnd, message);
    if (!state)
        return DefWindowProcW(hwnd, message, wParam, lParam);
    // For the messages below that redraw conditionally, a nonzero wParam asks for the repaint.
    bool redraw = wParam != 0;
    switch (message) {
    case TBM_GETPOS:
        return state->position;
    case TBM_GETRANGEMIN:
        return state->low;
    case TBM_GETRANGEMAX:
        return state->high;
    case TBM_SETPOS:
        // Setting the position programmatically sends no notification to the parent.
        state->position = Clamp(*state, static_cast<int>(lParam));
        if (redraw)
            InvalidateRect(hwnd, nullptr, TRUE);
        return 0;
    case TBM_SETRANGE:
        // lParam packs both ends as signed 16-bit words. Example: 0x0064FFF6 gives low -10 and
        // high 100. Low is stored before SetRangeEnd clamps the position.
        state->low = static_cast<SHORT>(LOWORD(static_cast<DWORD_PTR>(lParam)));
        return SetRangeEnd(hwnd, *state, &state->high, static_cast<SHORT>(HIWORD(static_cast<DWORD_PTR>(lParam))), redraw);
    case TBM_SETRANGEMIN:
        return SetRangeEnd(hwnd, *state, &state->low, static_cast<int>(lParam), redraw);
    case TBM_SETRANGEMAX:
        return SetRangeEnd(hwnd, *state, &state->high, static_cast<int>(lParam), redraw);
    case TBM_SETTICFREQ:
        // wParam is the frequency here, so the repaint is unconditional.
        state->ticFrequency = static_cast<int>(wParam);
        InvalidateRect(hwnd, nullptr, TRUE);
        return 0;
    case TBM_SETTIC: {
        // A mark must lie in the current range when added. Duplicates are kept in tics, but the
        // layout merges them.
        int tic = static_cast<int>(lParam);
        if (tic < state->low || tic > state->high)
            return FALSE;
        state->tics.push_back(tic);
        InvalidateRect(hwnd, nullptr, TRUE);
        return TRUE;
    }
    case TBM_CLEARTICS:
        state->tics.clear();
        if (redraw)
            InvalidateRect(hwnd, nullptr, TRUE);
        return 0;
    case TBM_GETNUMTICS:
        // Counts the laid-out ticks, ends included.
        return HasTicks(StyleOf(hwnd)) ? static_cast<LRESULT>(LayoutOf(hwnd, *state).ticks.size()) : 0;
    case TBM_SETPAGESIZE: {
        // Returns the previous effective size, so an automatic size comes back as its computed
        // value. A negative lParam returns to automatic.
        int previous = TrackbarPageSize(*state);
        state->pageSize = static_cast<int>(lParam);
        return previous;
    }
    case TBM_GETPAGESIZE:
        return TrackbarPageSize(*state);
    case TBM_SETLINESIZE:
        return std::exchange(state->lineSize, static_cast<int>(lParam));
    case TBM_GETLINESIZE:
        return state->lineSize;
    case TBM_GETTHUMBRECT:
    case TBM_GETCHANNELRECT:
        // A null rectangle pointer is ignored.
        if (auto* rect = reinterpret_cast<RECT*>(lParam)) {
            TrackbarLayout layout = LayoutOf(hwnd, *state);
            *rect = message == TBM_GETTHUMBRECT ? layout.thumb : layout.channel;
        }
        return 0;
    case WM_GETDLGCODE:
        return WantArrows;
    case WM_SETFOCUS:
    case WM_KILLFOCUS:
        InvalidateRect(hwnd, nullptr, TRUE);
        return 0;
    case WM_KEYDOWN:
        switch (wParam) {
        case VK_LEFT:
        // Left and up both move toward low; right and down move toward high.
        case VK_UP: Step(hwnd, *state, TB_LINEUP); return 0;
        case VK_RIGHT:
        case VK_DOWN: Step(hwnd, *state, TB_LINEDOWN); return 0;
        case VK_PRIOR: Step(hwnd, *state, TB_PAGEUP); return 0;
        case VK_NEXT: Step(hwnd, *state, TB_PAGEDOWN); return 0;
        case VK_HOME: Step(hwnd, *state, TB_TOP); return 0;
        case VK_END: Step(hwnd, *state, TB_BOTTOM); return 0;
        default: break;
        }
        break;
    case WM_KEYUP:
        switch (wParam) {
        case VK_LEFT:
        case VK_UP:
        case VK_RIGHT:
        case VK_DOWN:
        case VK_PRIOR:
        case VK_NEXT:
        case VK_HOME:
        // Held keys repeat WM_KEYDOWN and step each time, and the release sends a single
        // TB_ENDTRACK.
        case VK_END: Notify(hwnd, TB_ENDTRACK, 0); return 0;
        default: break;
        }
        break;
    case WM_LBUTTONDOWN: {
        SetFocus(hwnd);
        TrackbarLayout layout = LayoutOf(hwnd, *state);
        POINT point{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
        int along = AlongOfPoint(layout, lParam);
        // Capture is taken for both drag and paging, so moves and the release arrive even outside
        // the window.
        SetCapture(hwnd);
        if (!(StyleOf(hwnd) & TBS_NOTHUMB) && PtInRect(&layout.thumb, point)) {
            state->dragging = true;
            // Keeps the grab point relative to the thumb centre, so the thumb does not jump to the
            // pointer.
            state->dragOffset = along - AlongOf(layout, *state, state->position);
            InvalidateRect(hwnd, nullptr, TRUE);
            return 0;
        }
        int thumbFrom = layout.vertical ? layout.thumb.top : layout.thumb.left;
        // Any press not on the thumb pages: before the thumb's leading edge pages up, and anything
        // else pages down. With TBS_NOTHUMB, every press pages. One step happens at once and the
        // timer repeats it.
        state->paging = along < thumbFrom ? TB_PAGEUP : TB_PAGEDOWN;
        state->pagingPoint = point;
        Step(hwnd, *state, state->paging);
        SetTimer(hwnd, PageTimer, PageFirstDelay, nullptr);
        return 0;
    }
    case WM_MOUSEMOVE:
        if (state->dragging) {
            TrackbarLayout layout = LayoutOf(hwnd, *state);
            // TB_THUMBTRACK is sent only when the value under the pointer changes.
            int value = ValueAt(layout, *state, AlongOfPoint(layout, lParam) - state->dragOffset);
            if (value != state->position) {
                state->position = value;
                InvalidateRect(hwnd, nullptr, TRUE);
                Notify(hwnd, TB_THUMBTRACK, value);
            }
        } else if (state->paging) {
            // Only records the point; the timer decides whether paging continues.
            state->pagingPoint = POINT{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
        }
        return 0;
    case WM_TIMER:
        if (wParam == PageTimer) {
            if (state->paging && PagingContinues(hwnd, *state)) {
                Step(hwnd, *state, state->paging);
                // SetTimer on the same id replaces the interval with the repeat delay. The timer
                // keeps firing until EndMouse, so paging resumes if the pointer moves on past the
                // thumb.
                SetTimer(hwnd, PageTimer, PageRepeatDelay, nullptr);
            }
            return 0;
        }
        break;
    case WM_LBUTTONUP:
        if (state->dragging || state->paging) {
            // EndMouse runs before ReleaseCapture. The WM_CAPTURECHANGED that the release triggers
            // then finds both modes cleared and sends nothing more.
            EndMouse(hwnd, *state, true);
            ReleaseCapture();
        }
        return 0;
    case WM_CAPTURECHANGED:
        // Capture taken away by another window still ends the drag or paging and notifies the
        // parent.
        EndMouse(hwnd, *state, true);
        return 0;
    case WM_ERASEBKGND:
        // Paint fills the whole client itself, so erasing is reported as done.
        return 1;
    case WM_PAINT:
        PaintClient(hwnd, [&](HDC dc, const RECT& client) { Paint(hwnd, *state, dc, client); });
        return 0;
    default:
        break;
    }
    return DefWindowProcW(hwnd, message, wParam, lParam);
}

bool RegisterTrackbarClass()
{
    // CS_HREDRAW and CS_VREDRAW repaint the whole bar on resize, since the layout depends on the
    // client size.
    return RegisterControlClass(TRACKBAR_CLASSW, TrackbarProc, CS_DBLCLKS | CS_HREDRAW | CS_VREDRAW);
}

} // namespace platform::ui
