/*
 * Draws the up-down control's two arrows as scroll-bar frame controls, taking each arrow's
 * rectangle from UpDownPartRect so painting and hit testing agree. The pressed arrow is drawn
 * pushed only while the pointer is still over it, and both arrows are drawn inactive when the
 * control is disabled.
 */
#include "platform/controls/UpDownPainter.h"

#include <initializer_list>

#include "platform/gdi/FrameControls.h"

namespace platform::ui {

void PaintUpDown(HDC dc, const RECT& client, DWORD style, const UpDownState& state, bool enabled)
{
    bool horizontal = (style & UDS_HORZ) != 0;
    for (UpDownPart part : {UpDownPart::Increase, UpDownPart::Decrease}) {
        RECT rect = UpDownPartRect(client, style, part);
        // A client too small to split leaves an empty half, which is skipped rather than drawn.
        if (rect.right <= rect.left || rect.bottom <= rect.top)
            continue;
        UINT glyph = part == UpDownPart::Increase ? (horizontal ? DFCS_SCROLLRIGHT : DFCS_SCROLLUP)
                                                  : (horizontal ? DFCS_SCROLLLEFT : DFCS_SCROLLDOWN);
        bool pushed = state.pressed == part && state.pressedInside;
        DrawFrameControl(dc, &rect, DFC_SCROLL, glyph | (pushed ? DFCS_PUSHED : 0) | (enabled ? 0 : DFCS_INACTIVE));
    }
}

} // namespace platform::ui
