#pragma once
// A font of fixed metrics for layout tests: every character 6 pixels wide (7 in bold), a line
// three pixels taller than the font height, the ascent the height itself.

#include "controls/MarkupLayout.h"

#include <cstdlib>

class FixedMetrics : public MarkupMeasurer {
public:
    MarkupFontMetrics Metrics(const MarkupFont& font) override
    {
        int height = std::abs(static_cast<int>(font.height));
        return {height + 3, height, 3};
    }
    int TextWidth(const MarkupFont& font, std::u16string_view text) override
    {
        return static_cast<int>(text.size()) * (font.weight == 700 ? 7 : 6);
    }
};
