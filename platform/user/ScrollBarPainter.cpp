/*
 * Paints a scroll bar from the layout LayOutScrollBar derives from the bar rectangle and its
 * ScrollBarState: two arrow frame controls, then the track split at the thumb so the half the
 * mouse holds turns dark, then the raised thumb. A bar that cannot scroll, or whose thumb has no
 * room, gets a patterned track with no thumb.
 */
#include "platform/user/ScrollBarPainter.h"

#include "platform/base/EnvironmentProfile.h"
#include "platform/gdi/DeviceContext.h"
#include "platform/gdi/Edges.h"
#include "platform/gdi/FrameControls.h"
#include "platform/gdi/GdiObjects.h"
#include "platform/gdi/Rectangles.h"
#include "platform/gdi/Shapes.h"

namespace platform::ui {
namespace {

// The track is a checkerboard of the face and highlight colours, as the classic look has it.
void PaintTrack(HDC dc, const RECT& part, bool pressed)
{
    if (IsRectEmpty(&part))
        return;
    if (pressed) {
        // A held page part is filled solid dark instead of patterned.
        FillRect(dc, &part, GetSysColorBrush(COLOR_3DDKSHADOW));
        return;
    }
    static const WORD rows[8] = {0x55, 0xAA, 0x55, 0xAA, 0x55, 0xAA, 0x55, 0xAA};
    HBITMAP pattern = CreateBitmap(8, 8, 1, 1, rows);
    HBRUSH brush = CreatePatternBrush(pattern);
    // The one-bit pattern's pixels take the DC's text and background colours when filled, so both
    // are set to the face and highlight colours here and restored afterwards.
    COLORREF oldText = SetTextColor(dc, GetSysColor(COLOR_3DFACE));
    COLORREF oldBack = SetBkColor(dc, GetSysColor(COLOR_3DHILIGHT));
    FillRect(dc, &part, brush);
    SetTextColor(dc, oldText);
    SetBkColor(dc, oldBack);
    DeleteObject(brush);
    DeleteObject(pattern);
}

} // namespace

void PaintScrollBar(HDC dc, RECT bar, bool vertical, const ScrollBarState& state, bool enabled)
{
    ScrollBarLayout layout = LayOutScrollBar(bar, vertical, state);
    // Both arrows turned off turn the whole bar off.
    bool scrolls = enabled && ScrollBarScrolls(state) && state.disabledArrows != ESB_DISABLE_BOTH;
    UINT firstKind = vertical ? DFCS_SCROLLUP : DFCS_SCROLLLEFT;
    UINT lastKind = vertical ? DFCS_SCROLLDOWN : DFCS_SCROLLRIGHT;
    // An arrow is drawn inactive when the bar cannot scroll or its own ESB bit is set; otherwise
    // it is drawn pushed and flat while the mouse holds it.
    auto arrowState = [&](ScrollBarPart part, UINT disabledBit) {
        UINT flags = 0;
        if (!scrolls || (state.disabledArrows & disabledBit))
            flags |= DFCS_INACTIVE;
        else if (state.pressedPart == part)
            flags |= DFCS_PUSHED | DFCS_FLAT;
        return flags;
    };
    DrawFrameControl(dc, &layout.first, DFC_SCROLL, firstKind | arrowState(ScrollFirstArrow, ESB_DISABLE_LTUP));
    DrawFrameControl(dc, &layout.last, DFC_SCROLL, lastKind | arrowState(ScrollLastArrow, ESB_DISABLE_RTDN));
    if (!scrolls || IsRectEmpty(&layout.thumb)) {
        PaintTrack(dc, layout.track, false);
        return;
    }
    // The track is cut at the thumb's edges so each side can be shaded on its own; a vertical
    // track 17..183 with a thumb at 92..108 gives 17..92 and 108..183.
    RECT before = layout.track, after = layout.track;
    if (vertical) {
        before.bottom = layout.thumb.top;
        after.top = layout.thumb.bottom;
    } else {
        before.right = layout.thumb.left;
        after.left = layout.thumb.right;
    }
    PaintTrack(dc, before, state.pressedPart == ScrollPageBefore);
    PaintTrack(dc, after, state.pressedPart == ScrollPageAfter);
    RECT thumb = layout.thumb;
    FillRect(dc, &thumb, GetSysColorBrush(COLOR_3DFACE));
    DrawEdge(dc, &thumb, EDGE_RAISED, BF_RECT);
}

} // namespace platform::ui
