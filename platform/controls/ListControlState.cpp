/*
 * Resolves the font a list control draws with and reads that font's text metrics.
 */
#include "platform/controls/ListControlState.h"

#include "platform/gdi/DeviceContext.h"
#include "platform/gdi/GdiObjects.h"
#include "platform/gdi/TextDrawing.h"

namespace platform::ui {

HFONT GivenOrSystemFont(HFONT font) { return font ? font : static_cast<HFONT>(GetStockObject(SYSTEM_FONT)); }

TEXTMETRICW FontMetrics(HFONT font)
{
    // A screen-compatible memory context exists here only to hold the font while its metrics are
    // read.
    HDC dc = CreateCompatibleDC(nullptr);
    HGDIOBJ old = SelectObject(dc, GivenOrSystemFont(font));
    TEXTMETRICW tm{};
    GetTextMetricsW(dc, &tm);
    SelectObject(dc, old);
    DeleteDC(dc);
    return tm;
}

} // namespace platform::ui
