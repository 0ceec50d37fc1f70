#pragma once
// A memory context over a small 32-bit bitmap, and pixel maps for comparing drawings: each
// pixel of a rectangle becomes the character its colour is given in a legend ('?' for others).

#include <map>
#include <string>

#include "platform/gdi/Blits.h"
#include "platform/gdi/DeviceContext.h"
#include "platform/gdi/Shapes.h"

namespace gditest {

struct Canvas {
    Canvas(int width, int height, COLORREF fill = RGB(255, 255, 255), int bits = 32)
    {
        dc = CreateCompatibleDC(nullptr);
        bitmap = bits == 1 ? CreateBitmap(width, height, 1, 1, nullptr) : CreateBitmap(width, height, 1, 32, nullptr);
        old = SelectObject(dc, bitmap);
        RECT all{0, 0, width, height};
        HBRUSH brush = CreateSolidBrush(fill);
        FillRect(dc, &all, brush);
        DeleteObject(brush);
        w = width;
        h = height;
    }
    ~Canvas()
    {
        SelectObject(dc, old);
        DeleteObject(bitmap);
        DeleteDC(dc);
    }
    Canvas(const Canvas&) = delete;
    Canvas& operator=(const Canvas&) = delete;

    // Rows joined by '\n'.
    std::string Map(const std::map<COLORREF, char>& legend, RECT r = {0, 0, 0, 0}) const
    {
        if (r.right == 0 && r.bottom == 0)
            r = RECT{0, 0, w, h};
        std::string out;
        for (int y = r.top; y < r.bottom; ++y) {
            for (int x = r.left; x < r.right; ++x) {
                auto it = legend.find(GetPixel(dc, x, y));
                out += it == legend.end() ? '?' : it->second;
            }
            out += '\n';
        }
        return out;
    }
    int Count(COLORREF colour) const
    {
        int n = 0;
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x)
                n += GetPixel(dc, x, y) == colour;
        return n;
    }

    HDC dc;
    HBITMAP bitmap;
    HGDIOBJ old;
    int w;
    int h;
};

inline const std::map<COLORREF, char> BlackWhite{{RGB(0, 0, 0), '#'}, {RGB(255, 255, 255), '.'}};

// Joins lines so expected maps read as pictures in the source.
inline std::string Picture(std::initializer_list<const char*> rows)
{
    std::string out;
    for (const char* row : rows) {
        out += row;
        out += '\n';
    }
    return out;
}

} // namespace gditest
