#pragma once
// Draws a markup layout on a device context, and measures text for the layout with that context's fonts.

#include "controls/MarkupLayout.h"

#include "platform/gdi/GdiTypes.h"

#include <utility>
#include <vector>

class GdiMarkupMeasurer : public MarkupMeasurer {
public:
    explicit GdiMarkupMeasurer(HDC dc) : m_dc(dc) {}
    ~GdiMarkupMeasurer() override;
    MarkupFontMetrics Metrics(const MarkupFont& font) override;
    int TextWidth(const MarkupFont& font, std::u16string_view text) override;
    HFONT FontFor(const MarkupFont& font);

private:
    HDC m_dc;
    std::vector<std::pair<MarkupFont, HFONT>> m_fonts; // the few fonts one text uses
};

// The LOGFONT a markup font stands for, and back.
LOGFONTW ToLogFont(const MarkupFont& font);
MarkupFont FromLogFont(const LOGFONTW& font);

// Fills `client` with the background, then draws every run (opaque) and rule.
void PaintMarkup(HDC dc, const RECT& client, COLORREF background, const MarkupLayout& layout,
                 GdiMarkupMeasurer& fonts);
