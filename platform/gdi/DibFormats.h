#pragma once
// Pixel rows of device-independent bitmaps in their stored formats (1, 4, 8, 16, 24 and 32 bits,
// plain or with bit-field masks, run-length 8 and 4 bits) read into and written from surfaces.
// Used by the bitmap calls and the BMP and ICO readers, which take untrusted files.

#include <cstddef>

#include "platform/gdi/DibSurface.h"

namespace platform::ui {

constexpr size_t DibStride(int width, int bitsPerPixel)
{
    return ((static_cast<size_t>(width) * static_cast<size_t>(bitsPerPixel) + 31) / 32) * 4;
}

struct DibLayout {
    int width = 0;
    int height = 0; // rows, always positive
    bool topDown = false;
    int bitsPerPixel = 0;
    DWORD compression = BI_RGB;
    DWORD masks[3] = {0, 0, 0};
    const RGBQUAD* colours = nullptr;
    size_t colourCount = 0;
};

// Reads a header at the start of a packed DIB (header, masks, colour table); false on any
// inconsistency. headerBytes is where the colour table ends.
bool ParseDibHeader(const BYTE* data, size_t size, DibLayout& layout, size_t& headerBytes);
// Decodes rows into the surface (same size as the layout); false when the bits are short or bad.
bool DecodeDibPixels(const DibLayout& layout, const BYTE* bits, size_t size, DibSurface& out);
// Writes rows of the surface in 1, 24 or 32 bits; 1-bit rows set a bit for pixels equal to
// the white colour.
void EncodeDibPixels(const DibSurface& surface, int bitsPerPixel, bool topDown, BYTE* bits, int firstRow, int rows);

} // namespace platform::ui
