/*
 * Paints a status bar from a StatusBarLook that the caller has already worked out: the rectangles,
 * the pane records, the font and where the grip goes. It fills the whole client with the button
 * face, then gives each pane of positive width its edge and then either its tab-split text or a
 * call to the owner-draw callback, and draws the grip last. The font, background mode and text
 * colour it changes are put back before it returns.
 */
#include "platform/controls/StatusBarPainter.h"

#include "platform/base/EnvironmentProfile.h"
#include "platform/gdi/DeviceContext.h"
#include "platform/gdi/DrawText.h"
#include "platform/gdi/Edges.h"
#include "platform/gdi/FrameControls.h"
#include "platform/gdi/GdiObjects.h"
#include "platform/gdi/Shapes.h"

namespace platform::ui {
namespace {

// Text is drawn on one line, vertically centred, 2 pixels in from each side. Without
// SBT_NOTABPARSING the tabs split it into parts.
void DrawPaneText(HDC dc, const StatusPane& pane, RECT inside)
{
    inside.left += 2;
    inside.right -= 2;
    UINT format = DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX;
    if (pane.kind & SBT_NOTABPARSING) {
        DrawTextW(dc, pane.text.c_str(), static_cast<int>(pane.text.size()), &inside, format | DT_LEFT);
        return;
    }
    // Up to three places: before the first tab at the left, then centred, then at the right.
    const UINT places[] = {DT_LEFT, DT_CENTER, DT_RIGHT};
    std::size_t start = 0;
    // For "A\tB\tC", "A" is drawn at the left, start becomes 2, "B" is centred, start becomes 4,
    // and "C" goes at the right. The third place never looks for a tab, so the rest of the text,
    // tabs included, is all drawn at the right.
    for (int place = 0; place < 3 && start <= pane.text.size(); ++place) {
        std::size_t tab = place < 2 ? pane.text.find(u'\t', start) : std::u16string::npos;
        std::size_t end = tab == std::u16string::npos ? pane.text.size() : tab;
        RECT r = inside;
        // Each part gets its own copy of the whole inside rectangle, so long parts can overlap one
        // another.
        DrawTextW(dc, pane.text.c_str() + start, static_cast<int>(end - start), &r, format | places[place]);
        if (tab == std::u16string::npos)
            break;
        start = tab + 1;
    }
}

} // namespace

// Takes 1 pixel off each side, so {0,0,100,20} becomes {1,1,99,19}.
RECT StatusPaneInside(const RECT& pane) { return RECT{pane.left + 1, pane.top + 1, pane.right - 1, pane.bottom - 1}; }

void PaintStatusBar(HDC dc, const StatusBarLook& look, const std::function<void(int pane, const RECT& inside)>& ownerDraw)
{
    // The fill has to come first because the text below is drawn in TRANSPARENT mode over it.
    FillRect(dc, &look.client, GetSysColorBrush(COLOR_BTNFACE));
    HGDIOBJ oldFont = SelectObject(dc, look.font);
    int oldMode = SetBkMode(dc, TRANSPARENT);
    COLORREF oldColor = SetTextColor(dc, GetSysColor(COLOR_BTNTEXT));
    for (std::size_t i = 0; i < look.paneRects.size(); ++i) {
        RECT pane = look.paneRects[i];
        // A pane of zero or negative width gets no edge, no text and no owner-draw call.
        if (pane.right <= pane.left)
            continue;
        const StatusPane& info = *look.panes[i];
        if (!(info.kind & SBT_NOBORDERS)) {
            RECT edge = pane;
            DrawEdge(dc, &edge, (info.kind & SBT_POPOUT) ? BDR_RAISEDOUTER : BDR_SUNKENOUTER, BF_RECT);
        }
        RECT inside = StatusPaneInside(pane);
        if (info.kind & SBT_OWNERDRAW) {
            // The DC is saved and restored around the callback, so fonts, colours or modes it
            // selects don't carry over into later panes or the grip.
            int saved = SaveDC(dc);
            ownerDraw(static_cast<int>(i), inside);
            RestoreDC(dc, saved);
        } else {
            DrawPaneText(dc, info, inside);
        }
    }
    if (look.grip) {
        RECT grip = look.gripRect;
        DrawFrameControl(dc, &grip, DFC_SCROLL, DFCS_SCROLLSIZEGRIP);
    }
    SetTextColor(dc, oldColor);
    SetBkMode(dc, oldMode);
    SelectObject(dc, oldFont);
}

} // namespace platform::ui
