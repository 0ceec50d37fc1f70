#pragma once
// A 32-bit device-independent pixel surface: rows of 0x00RRGGBB words (the byte order of a
// 32-bit DIB), top row first in memory or, for bottom-up DIB sections, last. A monochrome surface
// holds only black and white pixels; the drawing code maps colours onto it.

#include <cstdint>
#include <vector>

#include "platform/gdi/GdiTypes.h"

namespace platform::ui {

using Pixel = std::uint32_t;

constexpr Pixel PixelFromColor(COLORREF c)
{
    return ((c & 0xFF) << 16) | (c & 0xFF00) | ((c >> 16) & 0xFF);
}
constexpr COLORREF ColorFromPixel(Pixel p)
{
    return ((p >> 16) & 0xFF) | (p & 0xFF00) | ((p & 0xFF) << 16);
}
// The nearer of black and white, as a two-colour palette would choose.
constexpr Pixel MonoPixel(Pixel p)
{
    int sum = static_cast<int>(((p >> 16) & 0xFF) + ((p >> 8) & 0xFF) + (p & 0xFF));
    return sum >= 384 ? 0xFFFFFFu : 0u;
}

class DibSurface {
public:
    DibSurface(int width, int height, bool mono = false);
    // Over memory the caller keeps alive (a DIB section's bits); stride is in pixels and is
    // negative for bottom-up rows.
    DibSurface(int width, int height, Pixel* top, long stride);

    int Width() const { return width_; }
    int Height() const { return height_; }
    bool IsMono() const { return mono_; }
    long Stride() const { return stride_; }
    Pixel* Row(int y) { return top_ + y * stride_; }
    const Pixel* Row(int y) const { return top_ + y * stride_; }
    Pixel At(int x, int y) const { return Row(y)[x]; }
    bool Contains(int x, int y) const { return x >= 0 && y >= 0 && x < width_ && y < height_; }
    // Resizes an owned surface, keeping the top-left pixels that still fit (new ones are white).
    void Resize(int width, int height);
    void Fill(Pixel value);

private:
    int width_;
    int height_;
    bool mono_ = false;
    std::vector<Pixel> owned_;
    Pixel* top_;
    long stride_;
};

} // namespace platform::ui
