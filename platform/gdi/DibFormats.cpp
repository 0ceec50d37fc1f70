/*
 * Converts between packed DIB bytes and 32-bit surfaces. ParseDibHeader checks the header, masks
 * and colour table and fills a DibLayout; DecodeDibPixels then reads the pixel bits into a surface
 * of the layout's size; EncodeDibPixels writes surface rows back out. The layout's colour table
 * points either into the caller's data or into a per-thread buffer, so it must be used before the
 * data is freed and before the same thread parses another 12-byte header.
 */
#include "platform/gdi/DibFormats.h"

#include <bit>
#include <cstring>

namespace platform::ui {

namespace {

DWORD Read32(const BYTE* p) { return p[0] | (p[1] << 8) | (p[2] << 16) | (static_cast<DWORD>(p[3]) << 24); }
WORD Read16(const BYTE* p) { return static_cast<WORD>(p[0] | (p[1] << 8)); }

// Scales a masked field to 0..255 with rounding. For example, with mask 0x7C00 the shift is 10 and
// max is 31, so a field of 31 gives 255 and a field of 16 gives (4080+15)/31 = 132.
Pixel FromMask(DWORD value, DWORD mask)
{
    if (!mask)
        return 0;
    int shift = std::countr_zero(mask);
    DWORD max = mask >> shift;
    DWORD v = (value & mask) >> shift;
    return max ? (v * 255 + max / 2) / max : 0;
}

// An index past the table, or any index when there is no table, reads as black.
Pixel PaletteColour(const DibLayout& layout, unsigned index)
{
    if (index >= layout.colourCount)
        return 0;
    const RGBQUAD& q = layout.colours[index];
    return (static_cast<Pixel>(q.rgbRed) << 16) | (q.rgbGreen << 8) | q.rgbBlue;
}

// Pixels are written into rows counted from the bottom, so y is mapped to row height-1-y. A run
// that passes the right edge still advances x, but pixels outside the surface are dropped.
bool DecodeRle(const DibLayout& layout, const BYTE* bits, size_t size, DibSurface& out)
{
    // Rows in run-length form always run bottom-up; unwritten pixels stay colour 0.
    bool four = layout.compression == BI_RLE4;
    int x = 0;
    int y = 0;
    size_t i = 0;
    auto put = [&](unsigned index) {
        if (x < layout.width && y < layout.height)
            out.Row(layout.height - 1 - y)[x] = PaletteColour(layout, index);
        ++x;
    };
    // Clears every pixel to palette entry 0 first, because end-of-line, delta and early end codes
    // leave pixels unwritten.
    for (int row = 0; row < layout.height; ++row)
        for (int col = 0; col < layout.width; ++col)
            out.Row(row)[col] = PaletteColour(layout, 0);
    while (i + 1 < size) {
        BYTE count = bits[i];
        BYTE value = bits[i + 1];
        i += 2;
        if (count) {
            for (int k = 0; k < count; ++k)
                put(four ? ((k & 1) ? (value & 0x0F) : (value >> 4)) : value);
            continue;
        }
        if (value == 0) { // end of line
            x = 0;
            ++y;
        } else if (value == 1) { // end of bitmap
            return true;
        } else if (value == 2) { // delta
            if (i + 2 > size)
                return false;
            x += bits[i];
            y += bits[i + 1];
            i += 2;
        } else { // absolute run
            size_t bytes = four ? (value + 1) / 2 : value;
            if (i + bytes > size)
                return false;
            for (int k = 0; k < value; ++k)
                put(four ? ((k & 1) ? (bits[i + k / 2] & 0x0F) : (bits[i + k / 2] >> 4)) : bits[i + k]);
            // Absolute runs are padded to an even byte count. For example, RLE4 with value 5 uses
            // 3 bytes and advances i by 4.
            i += (bytes + 1) & ~size_t{1};
        }
        if (y > layout.height)
            return true;
    }
    return true;
}

} // namespace

bool ParseDibHeader(const BYTE* data, size_t size, DibLayout& layout, size_t& headerBytes)
{
    if (size < 12)
        return false;
    DWORD headerSize = Read32(data);
    DWORD colourEntry = 4;
    long width = 0;
    long height = 0;
    int bpp = 0;
    DWORD compression = BI_RGB;
    DWORD used = 0;
    // The 12-byte core header has 16-bit width and height fields and 3-byte colour entries. Its
    // height is read as signed, so it can also be negative.
    if (headerSize == 12) {
        width = Read16(data + 4);
        height = static_cast<SHORT>(Read16(data + 6));
        bpp = Read16(data + 10);
        colourEntry = 3;
    } else if (headerSize >= 40 && headerSize <= size) {
        width = static_cast<LONG>(Read32(data + 4));
        height = static_cast<LONG>(Read32(data + 8));
        bpp = Read16(data + 14);
        compression = Read32(data + 16);
        used = Read32(data + 32);
    } else {
        return false;
    }
    if (width <= 0 || height == 0 || width > 32768 || height > 32768 || height < -32768)
        return false;
    if (bpp != 1 && bpp != 4 && bpp != 8 && bpp != 16 && bpp != 24 && bpp != 32)
        return false;
    // Larger images than any the program shows are refused before anything is allocated.
    if (static_cast<long long>(width) * (height < 0 ? -height : height) > (1LL << 26))
        return false;
    layout.width = static_cast<int>(width);
    layout.topDown = height < 0;
    layout.height = static_cast<int>(height < 0 ? -height : height);
    layout.bitsPerPixel = bpp;
    layout.compression = compression;
    size_t offset = headerSize;
    if (compression == BI_BITFIELDS) {
        if (bpp != 16 && bpp != 32)
            return false;
        // The three masks follow a plain 40-byte header, or sit inside a larger one.
        if (headerSize == 40)
            offset += 12;
        else if (headerSize < 52)
            return false;
        if (offset > size)
            return false;
        // The masks are always at byte 40, which covers both placements.
        for (int k = 0; k < 3; ++k)
            layout.masks[k] = Read32(data + 40 + 4 * k);
    } else if (compression == BI_RLE8 || compression == BI_RLE4) {
        if ((compression == BI_RLE8 && bpp != 8) || (compression == BI_RLE4 && bpp != 4) || layout.topDown)
            return false;
    } else if (compression != BI_RGB) {
        return false;
    } else if (bpp == 16) {
        layout.masks[0] = 0x7C00;
        layout.masks[1] = 0x03E0;
        layout.masks[2] = 0x001F;
    } else if (bpp == 32 || bpp == 24) {
        layout.masks[0] = 0xFF0000;
        layout.masks[1] = 0xFF00;
        layout.masks[2] = 0xFF;
    }
    size_t colours = 0;
    // Up to 8 bits, the table has 2^bpp entries unless a smaller nonzero count is given. For
    // example, 4 bpp with used 0 or 20 gives 16 entries, and used 5 gives 5 entries.
    if (bpp <= 8)
        colours = used && used < (1u << bpp) ? used : (1u << bpp);
    else if (used && used <= 256)
        colours = used; // a table the pixels do not use
    // offset never exceeds size at this point, so the subtraction cannot wrap.
    if (colours * colourEntry > size - offset)
        return false;
    // The table is kept as RGBQUADs; an old-style table of triples is widened in place of a copy.
    static thread_local RGBQUAD widened[256];
    if (colourEntry == 3) {
        for (size_t k = 0; k < colours && k < 256; ++k)
            widened[k] = RGBQUAD{data[offset + 3 * k], data[offset + 3 * k + 1], data[offset + 3 * k + 2], 0};
        layout.colours = widened;
    } else {
        layout.colours = reinterpret_cast<const RGBQUAD*>(data + offset);
    }
    // A table after 16- to 32-bit data is only skipped over; it never takes part in decoding.
    layout.colourCount = bpp <= 8 ? colours : 0;
    headerBytes = offset + colours * colourEntry;
    return true;
}

bool DecodeDibPixels(const DibLayout& layout, const BYTE* bits, size_t size, DibSurface& out)
{
    if (out.Width() != layout.width || out.Height() != layout.height)
        return false;
    if (layout.compression == BI_RLE8 || layout.compression == BI_RLE4)
        return DecodeRle(layout, bits, size, out);
    size_t stride = DibStride(layout.width, layout.bitsPerPixel);
    // Rows are padded to 4 bytes. For example, width 3 at 24 bits is 12 bytes per row, and width
    // 10 at 1 bit is 4 bytes per row.
    if (stride * static_cast<size_t>(layout.height) > size)
        return false;
    for (int row = 0; row < layout.height; ++row) {
        const BYTE* src = bits + stride * static_cast<size_t>(row);
        // Stored rows are bottom-up unless the header height was negative.
        Pixel* dst = out.Row(layout.topDown ? row : layout.height - 1 - row);
        switch (layout.bitsPerPixel) {
        case 1:
            for (int x = 0; x < layout.width; ++x)
                dst[x] = PaletteColour(layout, (src[x >> 3] >> (7 - (x & 7))) & 1);
            break;
        case 4:
            for (int x = 0; x < layout.width; ++x)
                dst[x] = PaletteColour(layout, (x & 1) ? (src[x >> 1] & 0x0F) : (src[x >> 1] >> 4));
            break;
        case 8:
            for (int x = 0; x < layout.width; ++x)
                dst[x] = PaletteColour(layout, src[x]);
            break;
        case 16:
            for (int x = 0; x < layout.width; ++x) {
                DWORD v = Read16(src + 2 * x);
                dst[x] = (FromMask(v, layout.masks[0]) << 16) | (FromMask(v, layout.masks[1]) << 8) | FromMask(v, layout.masks[2]);
            }
            break;
        case 24:
            for (int x = 0; x < layout.width; ++x)
                dst[x] = (static_cast<Pixel>(src[3 * x + 2]) << 16) | (src[3 * x + 1] << 8) | src[3 * x];
            break;
        case 32:
            if (layout.compression == BI_RGB) {
                // A plain 32-bit row already has the Pixel word layout, so it is copied whole,
                // including the fourth byte.
                std::memcpy(dst, src, static_cast<size_t>(layout.width) * 4);
            } else {
                for (int x = 0; x < layout.width; ++x) {
                    DWORD v = Read32(src + 4 * x);
                    dst[x] = (FromMask(v, layout.masks[0]) << 16) | (FromMask(v, layout.masks[1]) << 8) | FromMask(v, layout.masks[2]);
                }
            }
            break;
        default:
            return false;
        }
    }
    return true;
}

// Output row k comes from stored row firstRow+k. Output rows that fall outside the surface are
// skipped and keep whatever bytes were already there.
void EncodeDibPixels(const DibSurface& surface, int bitsPerPixel, bool topDown, BYTE* bits, int firstRow, int rows)
{
    int width = surface.Width();
    size_t stride = DibStride(width, bitsPerPixel);
    for (int k = 0; k < rows; ++k) {
        int row = firstRow + k; // counted from the bottom for bottom-up rows
        int y = topDown ? row : surface.Height() - 1 - row;
        if (y < 0 || y >= surface.Height())
            continue;
        BYTE* dst = bits + stride * static_cast<size_t>(k);
        const Pixel* src = surface.Row(y);
        // Clears the row first, so the padding bytes and the unset 1-bit pixels are zero.
        std::memset(dst, 0, stride);
        for (int x = 0; x < width; ++x) {
            Pixel p = src[x];
            if (bitsPerPixel == 1) {
                // A pixel sets its bit when its channels sum to at least 384.
                if (MonoPixel(p))
                    dst[x >> 3] |= static_cast<BYTE>(0x80 >> (x & 7));
            } else if (bitsPerPixel == 24) {
                dst[3 * x] = p & 0xFF;
                dst[3 * x + 1] = (p >> 8) & 0xFF;
                dst[3 * x + 2] = (p >> 16) & 0xFF;
            } else {
                // Any depth other than 1 or 24 stores the Pixel word as it is, 4 bytes per pixel.
                std::memcpy(dst + 4 * x, &p, 4);
            }
        }
    }
}

} // namespace platform::ui
