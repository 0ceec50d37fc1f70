#pragma once
// The scroll bars of a list box and a combo box's list: their range, page and position, the
// thumb drawn over the frame's bars, and the mouse on them turned into WM_VSCROLL/WM_HSCROLL.
// The frame draws a window's bars without a thumb; a list keeps its own until windows keep
// scroll positions of their own.

#include "platform/user/UserTypes.h"

namespace platform::ui {

constexpr int SB_HORZ = 0;
constexpr int SB_VERT = 1;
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
constexpr WORD SB_BOTTOM = 7;
constexpr WORD SB_ENDSCROLL = 8;

struct ScrollRange {
    int min = 0;
    int max = 0; // the last position a page may start at is max - page + 1
    int page = 0;
    int pos = 0;
    bool Scrollable() const { return page > 0 && max - min + 1 > page; }
};

class ListScrollBars {
public:
    // The bars the window was created with (WS_VSCROLL, WS_HSCROLL); only these ever show.
    void Init(DWORD style, bool disableNoScroll);
    // Sets one bar; it shows while there is something to scroll (or always, disabled, with
    // LBS_DISABLENOSCROLL), which changes the window's client area.
    void Set(HWND hwnd, int bar, const ScrollRange& range);
    const ScrollRange& Get(int bar) const { return bar == SB_VERT ? vertical_ : horizontal_; }
    // Where the thumb is while it is dragged: WM_VSCROLL's 16 bits cannot hold every position.
    int TrackPos() const { return trackPos_; }
    // Draws the thumbs and disabled arrows after the default WM_NCPAINT.
    void Paint(HWND hwnd) const;
    // WM_NCLBUTTONDOWN on a bar: arrows and the track repeat while held, the thumb follows the
    // mouse; each step is a WM_VSCROLL or WM_HSCROLL sent to the window.
    void Track(HWND hwnd, LRESULT hit, POINT screen);

private:
    ScrollRange vertical_, horizontal_;
    int trackPos_ = 0;
    bool wantVertical_ = false, wantHorizontal_ = false, disableNoScroll_ = false;
};

} // namespace platform::ui
