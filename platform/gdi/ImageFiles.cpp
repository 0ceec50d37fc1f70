/*
 * Decodes images from memory: BMP data, with or without a file header, into a DibSurface, and icon
 * or cursor files into an IconImage with colour, one-bit mask, alpha flag and hotspot. ReadIcon
 * picks a directory entry and passes its bytes to ReadIconImage. That sends PNG data to ReadPng
 * through libpng's simplified API and reads anything else as a DIB whose header height covers
 * colour and mask rows. Offsets and byte counts are checked against the buffer before
 * ParseDibHeader and DecodeDibPixels run.
 */
#include "platform/gdi/ImageFiles.h"

#include <algorithm>
#include <cstring>
#include <limits>

#include <png.h>

#include "platform/gdi/DibFormats.h"

namespace platform::ui {

namespace {

DWORD Read32(const BYTE* p) { return p[0] | (p[1] << 8) | (p[2] << 16) | (static_cast<DWORD>(p[3]) << 24); }
WORD Read16(const BYTE* p) { return static_cast<WORD>(p[0] | (p[1] << 8)); }

bool ReadPng(const BYTE* data, size_t size, IconImage& image)
{
    png_image png{};
    png.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_memory(&png, data, size))
        return false;
    // Both sides are capped at 1024 before the pixel buffer is allocated.
    if (png.width == 0 || png.height == 0 || png.width > 1024 || png.height > 1024) {
        png_image_free(&png);
        return false;
    }
    // Stride 0 lets libpng use width times four. On a little-endian host, BGRA bytes read as a
    // value with alpha in the top byte and red in bits 16-23.
    png.format = PNG_FORMAT_BGRA;
    std::vector<Pixel> pixels(static_cast<size_t>(png.width) * png.height);
    if (!png_image_finish_read(&png, nullptr, pixels.data(), 0, nullptr)) {
        png_image_free(&png);
        return false;
    }
    int w = static_cast<int>(png.width);
    int h = static_cast<int>(png.height);
    image.color = std::make_shared<DibSurface>(w, h);
    image.mask = std::make_shared<DibSurface>(w, h, true);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            Pixel p = pixels[static_cast<size_t>(y) * w + x];
            image.color->Row(y)[x] = p;
            // Fully transparent pixels get a white mask bit and any other alpha a black one.
            image.mask->Row(y)[x] = (p >> 24) ? 0u : 0xFFFFFFu;
        }
    image.hasAlpha = true;
    image.bitsPerPixel = 32;
    return true;
}

} // namespace

bool ReadBmp(const BYTE* data, size_t size, BmpImage& image)
{
    if (!data)
        return false;
    size_t dibStart = 0;
    size_t bitsOffset = 0;
    // An optional 14-byte header starting with BM carries the bits offset at byte 10; without it,
    // the pixels follow the DIB header.
    if (size >= 14 && data[0] == 'B' && data[1] == 'M') {
        dibStart = 14;
        bitsOffset = Read32(data + 10);
    }
    DibLayout layout;
    size_t headerBytes = 0;
    if (dibStart > size || !ParseDibHeader(data + dibStart, size - dibStart, layout, headerBytes))
        return false;
    size_t bits = bitsOffset ? bitsOffset : dibStart + headerBytes;
    if (bits < dibStart + headerBytes && bitsOffset)
        bits = dibStart + headerBytes; // a file header pointing into the table is not trusted
    if (bits > size)
        return false;
    bool runLength = layout.compression == BI_RLE8 || layout.compression == BI_RLE4;
    // Uncompressed rows must all fit, while run-length data is left to DecodeDibPixels to bound.
    if (!runLength && DibStride(layout.width, layout.bitsPerPixel) * static_cast<size_t>(layout.height) > size - bits)
        return false;
    image.pixels = std::make_shared<DibSurface>(layout.width, layout.height);
    image.bitsPerPixel = layout.bitsPerPixel;
    return DecodeDibPixels(layout, data + bits, size - bits, *image.pixels);
}

bool ReadIconImage(const BYTE* data, size_t size, IconImage& image)
{
    static const BYTE pngSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    if (size >= 8 && std::memcmp(data, pngSignature, 8) == 0)
        return ReadPng(data, size, image);
    if (size < 40)
        return false;
    // The header's height counts both the colour rows and the mask rows.
    std::vector<BYTE> header(data, data + std::min<size_t>(size, 40));
    // Halving the height in a copy of the buffer makes the parser see only the colour rows. A
    // 32x64 header gives 32 colour rows, then 32 mask rows.
    LONG height = static_cast<LONG>(Read32(data + 8));
    if (height <= 0 || height % 2)
        return false;
    LONG half = height / 2;
    std::memcpy(header.data() + 8, &half, 4);
    std::vector<BYTE> patched(data, data + size);
    std::memcpy(patched.data(), header.data(), header.size());
    DibLayout layout;
    size_t headerBytes = 0;
    if (!ParseDibHeader(patched.data(), patched.size(), layout, headerBytes) || layout.compression != BI_RGB)
        return false;
    size_t colourBytes = DibStride(layout.width, layout.bitsPerPixel) * static_cast<size_t>(layout.height);
    size_t maskBytes = DibStride(layout.width, 1) * static_cast<size_t>(layout.height);
    if (headerBytes + colourBytes > size)
        return false;
    if (layout.width > 1024 || layout.height > 1024)
        return false;
    image.color = std::make_shared<DibSurface>(layout.width, layout.height);
    if (!DecodeDibPixels(layout, patched.data() + headerBytes, colourBytes, *image.color))
        return false;
    image.mask = std::make_shared<DibSurface>(layout.width, layout.height, true);
    image.bitsPerPixel = layout.bitsPerPixel;
    // The mask is decoded only when all its bytes exist, through a black and white palette so a
    // set bit becomes white. Its result is not checked.
    if (headerBytes + colourBytes + maskBytes <= size) {
        static const RGBQUAD monoColours[2] = {{0, 0, 0, 0}, {255, 255, 255, 0}};
        DibLayout maskLayout = layout;
        maskLayout.bitsPerPixel = 1;
        maskLayout.colours = monoColours;
        maskLayout.colourCount = 2;
        maskLayout.compression = BI_RGB;
        DecodeDibPixels(maskLayout, patched.data() + headerBytes + colourBytes, maskBytes, *image.mask);
    }
    image.hasAlpha = false;
    if (layout.bitsPerPixel == 32) {
        for (int y = 0; y < layout.height && !image.hasAlpha; ++y)
            for (int x = 0; x < layout.width; ++x)
                if (image.color->At(x, y) >> 24) {
                    image.hasAlpha = true;
                    break;
                }
    }
    // Without alpha the top byte of every colour pixel is cleared.
    if (!image.hasAlpha)
        for (int y = 0; y < layout.height; ++y)
            for (int x = 0; x < layout.width; ++x)
                image.color->Row(y)[x] &= 0xFFFFFF;
    return true;
}

bool ReadIcon(const BYTE* data, size_t size, int wantWidth, int wantHeight, IconImage& image)
{
    if (!data || size < 6 || Read16(data) != 0 || (Read16(data + 2) != 1 && Read16(data + 2) != 2))
        return false;
    bool cursor = Read16(data + 2) == 2;
    int count = Read16(data + 4);
    if (count == 0 || 6 + 16 * static_cast<size_t>(count) > size)
        return false;
    int best = -1;
    long bestScore = std::numeric_limits<long>::max();
    int bestBits = -1;
    for (int i = 0; i < count; ++i) {
        const BYTE* entry = data + 6 + 16 * i;
        // A size byte of 0 means 256. A cursor's entry bytes 4 and 6 hold its hotspot, so its
        // depth counts as 0.
        int w = entry[0] ? entry[0] : 256;
        int h = entry[1] ? entry[1] : 256;
        int bits = cursor ? 0 : Read16(entry + 6);
        // Many files leave the directory's depth 0: the image's own header (or PNG) tells it.
        DWORD imageOffset = Read32(entry + 12);
        if (!cursor && bits == 0 && imageOffset <= size && size - imageOffset >= 16)
            bits = std::memcmp(data + imageOffset, "\x89PNG", 4) == 0 ? 32 : Read16(data + imageOffset + 14);
        // With a wanted width the score is the distance in width plus height, with height
        // defaulting to the width; without one it is minus the area, so the largest wins. Ties go
        // to more bits, then the earlier entry. Wanting 32 from 16x16, 32x32 at 4 bits and 32x32
        // at 32 bits picks the last.
        long score = wantWidth > 0 ? std::labs(w - wantWidth) + std::labs(h - (wantHeight > 0 ? wantHeight : wantWidth)) : -(w * h);
        if (score < bestScore || (score == bestScore && bits > bestBits)) {
            best = i;
            bestScore = score;
            bestBits = bits;
        }
    }
    // The first entry always sets best, since every score is below the starting maximum.
    const BYTE* entry = data + 6 + 16 * best;
    DWORD bytes = Read32(entry + 8);
    DWORD offset = Read32(entry + 12);
    if (offset > size || bytes > size - offset)
        return false;
    if (!ReadIconImage(data + offset, bytes, image))
        return false;
    if (cursor)
        image.hotspot = POINT{Read16(entry + 4), Read16(entry + 6)};
    return true;
}

} // namespace platform::ui
