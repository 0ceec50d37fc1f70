/*
 * Measures and paints a tip. Both go through Format, so the size that is measured and the text
 * that is painted wrap the same way. The window size is the text's extent plus frame and margin on
 * every side; painting fills the background, frames it with the window-frame brush and draws the
 * text inset by those same amounts.
 */
#include "platform/controls/TooltipPainter.h"

#include "platform/base/EnvironmentProfile.h"
#include "platform/gdi/DeviceContext.h"
#include "platform/gdi/DrawText.h"
#include "platform/gdi/GdiObjects.h"
#include "platform/gdi/Shapes.h"

namespace platform::ui {
namespace {

// Between the frame and the text.
constexpr int MarginX = 2;
constexpr int MarginY = 1;
constexpr int Frame = 1;

// A max width of zero or more wraps the text at that width; a negative one keeps it on a single
// line.
UINT Format(const TooltipLook& look)
{
    UINT format = look.maxWidth >= 0 ? DT_WORDBREAK : DT_SINGLELINE;
    if (look.noPrefix)
        format |= DT_NOPREFIX;
    return format | DT_LEFT | DT_TOP | DT_EXPANDTABS;
}

} // namespace

SIZE MeasureTooltip(HDC dc, const TooltipLook& look)
{
    HGDIOBJ old = SelectObject(dc, look.font);
    RECT text{0, 0, look.maxWidth >= 0 ? look.maxWidth : 0, 0};
    DrawTextW(dc, look.text.c_str(), static_cast<int>(look.text.size()), &text, Format(look) | DT_CALCRECT);
    SelectObject(dc, old);
    // Example: a text extent of 50×13 gives a window of 56×17, as 2·(1+2) = 6 is added across and
    // 2·(1+1) = 4 down.
    return SIZE{text.right - text.left + 2 * (Frame + MarginX), text.bottom - text.top + 2 * (Frame + MarginY)};
}

void PaintTooltip(HDC dc, const RECT& client, const TooltipLook& look)
{
    HBRUSH back = CreateSolidBrush(look.back);
    FillRect(dc, &client, back);
    DeleteObject(back);
    FrameRect(dc, &client, GetSysColorBrush(COLOR_WINDOWFRAME));
    HGDIOBJ old = SelectObject(dc, look.font);
    SetBkMode(dc, TRANSPARENT);
    SetTextColor(dc, look.textColor);
    RECT text{client.left + Frame + MarginX, client.top + Frame + MarginY, client.right - Frame - MarginX,
        client.bottom - Frame - MarginY};
    DrawTextW(dc, look.text.c_str(), static_cast<int>(look.text.size()), &text, Format(look));
    SelectObject(dc, old);
}

} // namespace platform::ui
