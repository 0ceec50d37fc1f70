#pragma once
// Scroll bars: the window's own (WS_HSCROLL, WS_VSCROLL, drawn in the non-client area) and, for
// SB_CTL, a "ScrollBar" control. Pressing one runs a loop that sends WM_HSCROLL or WM_VSCROLL
// with SB_* codes (repeating while an arrow or the track is held) until the button is released.
// ScrollWindowEx moves a window's pixels and children and invalidates what was uncovered.

#include "platform/gdi/GdiTypes.h"
#include "platform/user/ScrollBarState.h"
#include "platform/user/UserTypes.h"

constexpr int SB_HORZ = 0;
constexpr int SB_VERT = 1;
constexpr int SB_CTL = 2;
constexpr int SB_BOTH = 3;

constexpr WORD SB_LINEUP = 0;
constexpr WORD SB_LINELEFT = 0;
constexpr WORD SB_LINEDOWN = 1;
constexpr WORD SB_LINERIGHT = 1;
constexpr WORD SB_PAGEUP = 2;
constexpr WORD SB_PAGELEFT = 2;
constexpr WORD SB_PAGEDOWN = 3;
constexpr WORD SB_PAGERIGHT = 3;
constexpr WORD SB_THUMBPOSITION = 4;
constexpr WORD SB_THUMBTRACK = 5;
constexpr WORD SB_TOP = 6;
constexpr WORD SB_LEFT = 6;
constexpr WORD SB_BOTTOM = 7;
constexpr WORD SB_RIGHT = 7;
constexpr WORD SB_ENDSCROLL = 8;

constexpr UINT SIF_RANGE = 0x0001;
constexpr UINT SIF_PAGE = 0x0002;
constexpr UINT SIF_POS = 0x0004;
constexpr UINT SIF_DISABLENOSCROLL = 0x0008;
constexpr UINT SIF_TRACKPOS = 0x0010;
constexpr UINT SIF_ALL = SIF_RANGE | SIF_PAGE | SIF_POS | SIF_TRACKPOS;

constexpr UINT ESB_ENABLE_BOTH = 0x0000;
constexpr UINT ESB_DISABLE_LTUP = 0x0001;
constexpr UINT ESB_DISABLE_LEFT = 0x0001;
constexpr UINT ESB_DISABLE_UP = 0x0001;
constexpr UINT ESB_DISABLE_RTDN = 0x0002;
constexpr UINT ESB_DISABLE_RIGHT = 0x0002;
constexpr UINT ESB_DISABLE_DOWN = 0x0002;
constexpr UINT ESB_DISABLE_BOTH = 0x0003;

constexpr UINT SW_SCROLLCHILDREN = 0x0001;
constexpr UINT SW_INVALIDATE = 0x0002;
constexpr UINT SW_ERASE = 0x0004;

constexpr UINT SC_HSCROLL = 0xF080;
constexpr UINT SC_VSCROLL = 0xF070;

// The "ScrollBar" control's messages.
constexpr UINT SBM_SETPOS = 0x00E0;
constexpr UINT SBM_GETPOS = 0x00E1;
constexpr UINT SBM_SETRANGE = 0x00E2;
constexpr UINT SBM_SETRANGEREDRAW = 0x00E6;
constexpr UINT SBM_GETRANGE = 0x00E3;
constexpr UINT SBM_ENABLE_ARROWS = 0x00E4;
constexpr UINT SBM_SETSCROLLINFO = 0x00E9;
constexpr UINT SBM_GETSCROLLINFO = 0x00EA;

struct SCROLLINFO {
    UINT cbSize;
    UINT fMask;
    int nMin;
    int nMax;
    UINT nPage;
    int nPos;
    int nTrackPos;
};
using LPSCROLLINFO = SCROLLINFO*;
using LPCSCROLLINFO = const SCROLLINFO*;

int SetScrollInfo(HWND hwnd, int bar, LPCSCROLLINFO info, BOOL redraw);
BOOL GetScrollInfo(HWND hwnd, int bar, LPSCROLLINFO info);
int SetScrollPos(HWND hwnd, int bar, int pos, BOOL redraw);
int GetScrollPos(HWND hwnd, int bar);
BOOL SetScrollRange(HWND hwnd, int bar, int min, int max, BOOL redraw);
BOOL GetScrollRange(HWND hwnd, int bar, LPINT min, LPINT max);
BOOL ShowScrollBar(HWND hwnd, int bar, BOOL show);
BOOL EnableScrollBar(HWND hwnd, int bar, UINT arrows);
int ScrollWindowEx(HWND hwnd, int dx, int dy, const RECT* scroll, const RECT* clip, HRGN update, LPRECT updateRect,
    UINT flags);
BOOL ScrollWindow(HWND hwnd, int dx, int dy, const RECT* scroll, const RECT* clip);

namespace platform::ui {

// The parts of a scroll bar, from the top (left) arrow to the bottom (right) one.
enum ScrollBarPart { ScrollNone = 0, ScrollFirstArrow, ScrollPageBefore, ScrollThumb, ScrollPageAfter, ScrollLastArrow };

// Where a bar's parts lie inside its rectangle.
struct ScrollBarLayout {
    RECT first{}, last{}, track{}, thumb{}; // thumb is empty when the bar has none
    bool vertical = true;
};
ScrollBarLayout LayOutScrollBar(RECT bar, bool vertical, const ScrollBarState& state);
ScrollBarPart ScrollBarPartAt(const ScrollBarLayout& layout, POINT pt);
// The position a thumb dragged to this offset along the track stands for.
int ScrollPosAtThumb(const ScrollBarLayout& layout, const ScrollBarState& state, int thumbStart);
// Clamps a state after a change: max below min, page above the range, position past the end.
void NormaliseScrollBar(ScrollBarState& state);
// SetScrollInfo's and GetScrollInfo's work on one bar's state, by the record's mask.
void ApplyScrollInfo(ScrollBarState& state, const SCROLLINFO& info);
void ReadScrollInfo(const ScrollBarState& state, SCROLLINFO& info);
// Whether the range leaves anything to scroll.
bool ScrollBarScrolls(const ScrollBarState& state);

// Runs the press loop on a bar: `bar` is in the coordinates of `hwnd`'s window DC for SB_HORZ and
// SB_VERT, the control's client rectangle for SB_CTL; the messages go to `notify`.
void TrackScrollBar(HWND hwnd, int kind, RECT bar, bool vertical, POINT start, HWND notify);
// The "ScrollBar" control hands the loop its state for the pressed look while it runs.
void SetControlTrackingState(ScrollBarState* state);

} // namespace platform::ui
