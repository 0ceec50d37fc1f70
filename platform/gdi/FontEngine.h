#pragma once
// Fonts realised with FreeType, found with fontconfig among the Liberation families that stand
// in for the Windows faces ("MS Sans Serif", "Tahoma", "Arial" and the dialog faces are Liberation
// Sans; the fixed faces Liberation Mono; the Roman faces Liberation Serif); DejaVu Sans, Sans Mono
// and Serif stand in where Liberation is not installed. Sizes follow Windows' rules at
// 96 DPI: a negative height is the character height, a positive one the cell height. Advances
// are the unhinted ones in 64ths of a pixel, and a run places each glyph at its pen position
// rounded to a whole pixel: whole-pixel advances would gain or lose up to half a pixel per
// glyph, so narrow letters would touch and wide text sprawl. Glyphs are drawn with fixed settings
// (light hinting, grey coverage), so the same text measures the same on every machine. "Marlett"
// glyphs are drawn as shapes.

#include <cstdint>
#include <memory>
#include <vector>

#include "platform/gdi/GdiTypes.h"

namespace platform::ui {

struct GlyphImage {
    int advance = 0; // whole pixels along the baseline
    int left = 0; // from the pen position to the image's left edge
    int top = 0; // from the baseline up to the image's top edge
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> coverage; // width * height, 0..255
};

class FontFace {
public:
    virtual ~FontFace() = default;
    virtual const TEXTMETRICW& Metrics() const = 0;
    // Pixels along the baseline, with a fraction: the pen moves by this much.
    virtual double Advance(char32_t ch) = 0;
    // The glyph as drawn; rotated by the font's escapement. Valid while the face lives.
    virtual const GlyphImage& Glyph(char32_t ch) = 0;
    virtual int UnderlinePosition() const = 0; // pixels below the baseline
    virtual int StrikeoutPosition() const = 0; // pixels above the baseline
    virtual int LineThickness() const = 0;
    virtual double Escapement() const = 0; // radians, counter-clockwise
    virtual const char16_t* FaceName() const = 0;
};

// The realised face of a logical font; faces are cached and shared.
std::shared_ptr<FontFace> RealizeFont(const LOGFONTW& font);
// The font file that stands in for the logical font's face.
std::string FontFileFor(const LOGFONTW& font);

} // namespace platform::ui
