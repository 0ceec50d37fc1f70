#include "toolkit/HalftoneBrush.h"

#include "platform/gdi/GdiObjects.h"

HBRUSH TkCreateHalftoneBrush(COLORREF a, COLORREF b)
{
    // The palette's colours are put into the pixels, so the brush shows a and b whatever the
    // device's text and background colours are.
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
    info.bmiHeader.biWidth = 8;
    info.bmiHeader.biHeight = -8;
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    info.bmiHeader.biCompression = BI_RGB;
    void* bits = nullptr;
    HBITMAP bitmap = ::CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
    if (!bitmap || !bits) {
        if (bitmap)
            ::DeleteObject(bitmap);
        return nullptr;
    }
    auto pixel = [](COLORREF c) { return (c & 0xFF) << 16 | (c & 0xFF00) | (c >> 16 & 0xFF); };
    auto* rows = static_cast<DWORD*>(bits);
    for (int y = 0; y < 8; ++y) {
        BYTE row = (y % 2 == 0) ? 0xAA : 0x55;
        for (int x = 0; x < 8; ++x)
            rows[y * 8 + x] = pixel((row >> (7 - x)) & 1 ? b : a);
    }
    HBRUSH brush = ::CreatePatternBrush(bitmap);
    ::DeleteObject(bitmap);
    return brush;
}
