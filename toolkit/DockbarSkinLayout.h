#pragma once
// The layout and title rules the dock-bar skins share.

#include "platform/base/CString.h"
#include "platform/base/WinTypes.h"
#include "platform/framework/Geometry.h"
#include "toolkit/Forward.h"

class CDC;
class CFont;

// The bar's window rectangle in its own client coordinates (the caption lies at negative ones).
CRect TkBarWindowRectInClient(CTkSizeControlBar* bar);
// Docked along a top or bottom side: the caption stands at the bar's left, its title turned.
BOOL TkIsHorzBar(CTkSizeControlBar* bar);
BOOL TkIsFloatingBar(CTkSizeControlBar* bar);
// Docked and without the no-caption flag.
BOOL TkBarHasDockedCaption(CTkSizeControlBar* bar);
// Deflate by 5, then the caption depth off the leading edge, never past the far edge.
void TkCalcBarClientRect(CRect& rect, CTkSizeControlBar* bar, int captionDepth);
// The 11-pixel caption with its 11-pixel buttons, each followed by `gap`.
void TkLayoutBarCaption(CTkSizeControlBar* bar, int gap);

// A title written along a caption: turned by 90 degrees (bottom to top) on a horizontal bar.
// The text is cut with an end ellipsis to `length` pixels along the caption and placed with its
// start at `start` (window coordinates: the left end, or the bottom end when turned) and its
// top (or left when turned) at `across`. A turned copy of the font lives for this call only.
struct TkCaptionTitle {
    CString text;
    CFont* font = nullptr;
    BOOL turned = FALSE;
    COLORREF colour = 0;
    BOOL transparent = TRUE;
};
// The extent of the title's one line: along the text (cx) and across it (cy).
CSize TkMeasureTitle(CDC* dc, const TkCaptionTitle& title);
// Draws the title in the box; the box's long side runs along the text.
void TkDrawTitle(CDC* dc, const TkCaptionTitle& title, const CRect& box);
// Draws the title in the caption's text area, cut to it along the text and centred across it
// (an odd pixel before the text); answers where the gripper begins, 3 pixels past the title.
int TkDrawTitleInCaption(CDC* dc, const TkCaptionTitle& title, const CRect& text);
