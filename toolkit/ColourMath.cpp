/*
 * Does per-channel arithmetic on COLORREF values: each function splits a colour into its three low
 * bytes with Channel, works on them as ints clamped to 0-255, and packs them back with Pack, which
 * leaves the top byte 0.
 */
#include "toolkit/ColourMath.h"

#include <algorithm>
#include <cstdlib>

namespace {

int Channel(COLORREF colour, int shift) { return static_cast<int>((colour >> shift) & 0xFF); }

COLORREF Pack(int red, int green, int blue)
{
    return static_cast<COLORREF>(red) | static_cast<COLORREF>(green) << 8 | static_cast<COLORREF>(blue) << 16;
}

int Clamp(int value) { return std::clamp(value, 0, 255); }

int Truncated(double value) { return Clamp(static_cast<int>(value)); }

// Windows' MulDiv: the product divided with rounding half away from zero.
int MulDivRounded(int number, int numerator, int denominator)
{
    long long product = static_cast<long long>(number) * numerator;
    long long half = denominator / 2;
    // Example from TkDarkenColor with channel 200 and k 55: 200 x 200 = 40000, plus half (127)
    // gives 40127, divided by 255 gives 157.
    long long result = product >= 0 ? (product + half) / denominator : (product - half) / denominator;
    return static_cast<int>(result);
}

} // namespace

COLORREF TkOffsetColor(COLORREF colour, int red, int green, int blue)
{
    return Pack(Clamp(Channel(colour, 0) + red), Clamp(Channel(colour, 8) + green), Clamp(Channel(colour, 16) + blue));
}

COLORREF TkScaleColor(COLORREF colour, float factor)
{
    double f = factor;
    return Pack(Truncated(Channel(colour, 0) * f), Truncated(Channel(colour, 8) * f), Truncated(Channel(colour, 16) * f));
}

COLORREF TkBlendColor(COLORREF c1, float w1, COLORREF c2, float w2, COLORREF c3, float w3)
{
    auto mix = [&](int shift) {
        double sum = static_cast<double>(w1) * Channel(c1, shift) + static_cast<double>(w2) * Channel(c2, shift) +
            static_cast<double>(w3) * Channel(c3, shift);
        return Truncated(sum);
    };
    return Pack(mix(0), mix(8), mix(16));
}

COLORREF TkInverseColor(COLORREF colour)
{
    // Each result stays within 0-255 without clamping, since each channel already does.
    return Pack(255 - Channel(colour, 0), 255 - Channel(colour, 8), 255 - Channel(colour, 16));
}

COLORREF TkDarkenColor(COLORREF colour, int k)
{
    auto darken = [&](int shift) { return Clamp(MulDivRounded(Channel(colour, shift), 255 - k, 255)); };
    return Pack(darken(0), darken(8), darken(16));
}
