#include "toolkit/MenuShadow.h"

#include <algorithm>

#include "platform/gdi/DibSurface.h"
#include "platform/gdi/Rectangles.h"
#include "platform/gdi/Shapes.h"
#include "platform/user/WindowSurfaces.h"
#include "toolkit/ColourMath.h"

namespace {

// A saved pixel that lay off the screen.
constexpr COLORREF OffScreen = 0xFF000000;

// Strip pixels in order: the right strip row by row, then the bottom one row by row.
template <class Visit>
void ForEachStripPixel(int width, int height, UINT sides, Visit visit)
{
    const int s = TkMenuShadowSize;
    std::size_t index = 0;
    if (sides & TkShadowRight)
        for (int y = 0; y < height; ++y)
            for (int x = std::max(0, width - s); x < width; ++x)
                visit(x, y, index++);
    if (sides & TkShadowBottom) {
        int end = (sides & TkShadowRight) ? width - s : width;
        for (int y = std::max(0, height - s); y < height; ++y)
            for (int x = 0; x < end; ++x)
                visit(x, y, index++);
    }
}

// Along a strip of `length`: 4 kept, 4 tapered towards the straight part, the straight part,
// and (only where the strip ends in the corner) 4 tapered the other way. `depth` is 1 for the
// outermost line of the strip, 4 for the innermost.
int Darkening(int along, int length, int depth, bool taperEnd)
{
    if (along < 4)
        return 0;
    if (taperEnd && along >= length - 4)
        return 3 * depth * (length - along);
    if (along < 8)
        return 3 * depth * (along - 3);
    return 15 * depth;
}

} // namespace

int TkMenuShadowDepth(int x, int y, int width, int height, UINT sides)
{
    const int s = TkMenuShadowSize;
    if ((sides & TkShadowRight) && x >= width - s && x < width && y >= 0 && y < height)
        return Darkening(y, height, width - x, true);
    int end = (sides & TkShadowRight) ? width - s : width;
    if ((sides & TkShadowBottom) && y >= height - s && y < height && x >= 0 && x < end)
        return Darkening(x, width, height - y, !(sides & TkShadowRight));
    return -1;
}

void TkSaveMenuShadow(HWND window, const RECT& screenRect, std::vector<COLORREF>& pixels)
{
    int width = screenRect.right - screenRect.left, height = screenRect.bottom - screenRect.top;
    pixels.clear();
    if (width <= 0 || height <= 0)
        return;
    auto screen = platform::ui::ComposeScreen(window);
    std::size_t count = 0;
    ForEachStripPixel(width, height, TkShadowRight | TkShadowBottom, [&](int, int, std::size_t) { ++count; });
    pixels.reserve((count + 1023) / 1024 * 1024);
    ForEachStripPixel(width, height, TkShadowRight | TkShadowBottom, [&](int x, int y, std::size_t) {
        int sx = screenRect.left + x, sy = screenRect.top + y;
        pixels.push_back(screen->Contains(sx, sy) ? platform::ui::ColorFromPixel(screen->At(sx, sy)) : OffScreen);
    });
}

void TkDrawMenuShadow(HDC dc, const RECT& screenRect, const std::vector<COLORREF>& pixels, UINT sides,
    const RECT& clear)
{
    int width = screenRect.right - screenRect.left, height = screenRect.bottom - screenRect.top;
    if (!dc || width <= 0 || height <= 0)
        return;
    // The pixels are kept for both strips, whichever sides are shadowed.
    const int s = TkMenuShadowSize;
    std::size_t rightCount = static_cast<std::size_t>(std::min(width, s)) * static_cast<std::size_t>(height);
    ForEachStripPixel(width, height, TkShadowRight | TkShadowBottom, [&](int x, int y, std::size_t index) {
        bool right = index < rightCount;
        if (index >= pixels.size() || pixels[index] == OffScreen)
            return;
        // A strip without shadow shows the screen as it was.
        int k = (sides & (right ? TkShadowRight : TkShadowBottom))
                    ? TkMenuShadowDepth(x, y, width, height, TkShadowRight | TkShadowBottom)
                    : 0;
        bool tapered = right ? (y >= 4 && y < 8) : (x >= 4 && x < 8);
        POINT at{screenRect.left + x, screenRect.top + y};
        if (tapered && ::PtInRect(&clear, at))
            k = 0;
        ::SetPixelV(dc, x, y, k > 0 ? TkDarkenColor(pixels[index], k) : pixels[index]);
    });
}
