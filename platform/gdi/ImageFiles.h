#pragma once
// BMP and ICO (and cursor) files read into surfaces. The bytes are untrusted: any inconsistency
// gives false, never a read outside the buffer. Icons keep their colour image (32 bits with
// alpha when the file has it) and their one-bit mask; PNG-compressed icon images are read too.

#include <cstddef>
#include <memory>
#include <vector>

#include "platform/gdi/DibSurface.h"

namespace platform::ui {

struct BmpImage {
    std::shared_ptr<DibSurface> pixels;
    int bitsPerPixel = 0;
};
// A .bmp file (with its file header) or a packed DIB (header first, as a bitmap resource).
bool ReadBmp(const BYTE* data, size_t size, BmpImage& image);

struct IconImage {
    std::shared_ptr<DibSurface> color; // alpha in the top byte when hasAlpha
    std::shared_ptr<DibSurface> mask; // monochrome: white where the screen shows through
    bool hasAlpha = false;
    int bitsPerPixel = 0;
    POINT hotspot{0, 0};
};
// The image of an .ico or .cur file closest to the wanted size (0: the largest), preferring more
// colours among equal sizes.
bool ReadIcon(const BYTE* data, size_t size, int wantWidth, int wantHeight, IconImage& image);
// One icon image in resource form: a DIB with its colour rows and mask rows stacked, or a PNG.
bool ReadIconImage(const BYTE* data, size_t size, IconImage& image);

} // namespace platform::ui
