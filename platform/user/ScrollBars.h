#pragma once
// A window's own scroll bars (WS_HSCROLL, WS_VSCROLL in its frame): range, page and position set
// by the window, the thumb the frame draws from them, and a press on a bar turned into
// WM_HSCROLL/WM_VSCROLL (arrows and track by line and page, the thumb dragged).

#include "platform/user/UserTypes.h"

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
constexpr UINT SIF_RANGE = 0x0001;
constexpr UINT SIF_PAGE = 0x0002;
constexpr UINT SIF_POS = 0x0004;
constexpr UINT SIF_DISABLENOSCROLL = 0x0008;
constexpr UINT SIF_TRACKPOS = 0x0010;
constexpr UINT SIF_ALL = SIF_RANGE | SIF_PAGE | SIF_POS | SIF_TRACKPOS;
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

// Keeps the position within min..max - page + 1; the bar shows while there is something to
// scroll (or always with SIF_DISABLENOSCROLL), which changes the client area. Answers the new
// position.
int SetScrollInfo(HWND hwnd, int bar, LPCSCROLLINFO info, BOOL redraw);
BOOL GetScrollInfo(HWND hwnd, int bar, LPSCROLLINFO info);
int SetScrollPos(HWND hwnd, int bar, int pos, BOOL redraw);
int GetScrollPos(HWND hwnd, int bar);
BOOL SetScrollRange(HWND hwnd, int bar, int min, int max, BOOL redraw);
BOOL GetScrollRange(HWND hwnd, int bar, int* min, int* max);
BOOL ShowScrollBar(HWND hwnd, int bar, BOOL show);

namespace platform::ui {

struct ScrollBarState;
// The thumb along a track of the given length (pixels from the track's start): false when the
// bar has nothing to scroll or no room for a thumb.
bool ThumbOnTrack(const ScrollBarState& state, int trackLength, int* start, int* length);
// WM_NCLBUTTONDOWN's default on HTHSCROLL/HTVSCROLL.
void TrackWindowScrollBar(HWND hwnd, LRESULT hit, POINT screen);
// The frame painter asks for a bar's state; false when SetScrollInfo never set it.
bool WindowScrollBar(HWND hwnd, int bar, ScrollBarState* state);

} // namespace platform::ui
