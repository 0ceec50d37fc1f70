/*
 * Copies one window's pixels out of its top-level window's surface, or takes the composed screen,
 * and saves the picture as a PNG file. WindowImage reads both windows' screen rectangles under the
 * state lock and then asks for the top-level surface. It walks every pixel of the window
 * rectangle, offset by the top-level rectangle, to find the matching surface pixel. Pixels that
 * fall outside the surface come out black.
 */
#include "platform/user/Snapshot.h"

#include "platform/gdi/DibSurface.h"
#include "platform/gdi/PngFiles.h"
#include "platform/user/WindowSurfaces.h"
#include "platform/user/WindowSystem.h"
#include "platform/user/WindowTable.h"

namespace platform::ui {

std::shared_ptr<DibSurface> WindowImage(HWND hwnd)
{
    HWND top = TopLevelOf(hwnd);
    RECT window;
    RECT topRect;
    {
        // The lock is held only while the rectangles are read; the surface is fetched and copied
        // after it is released.
        StateGuard guard(StateLock());
        Window* w = LookupWindow(hwnd);
        Window* t = LookupWindow(top);
        if (!w || !t)
            return nullptr;
        window = WindowRectOnScreen(*w);
        topRect = WindowRectOnScreen(*t);
    }
    auto surface = TopLevelSurface(top);
    if (!surface)
        return nullptr;
    int width = window.right - window.left;
    int height = window.bottom - window.top;
    // An inverted rectangle gives a negative size, which is clamped to an empty image rather than
    // failing.
    auto image = std::make_shared<DibSurface>(std::max(width, 0), std::max(height, 0));
    for (int y = 0; y < image->Height(); ++y)
        for (int x = 0; x < image->Width(); ++x) {
            // For example, a window at (110, 220) on a top-level window at (100, 200) takes its
            // pixel (0, 0) from surface pixel (10, 20).
            int sx = window.left - topRect.left + x;
            int sy = window.top - topRect.top + y;
            // The top byte of each surface pixel is cleared.
            image->Row(y)[x] = surface->Contains(sx, sy) ? surface->At(sx, sy) & 0xFFFFFF : 0;
        }
    return image;
}

bool SnapshotWindow(HWND hwnd, const std::filesystem::path& file)
{
    auto image = WindowImage(hwnd);
    // A missing window yields false without writing a file.
    return image && SavePng(*image, file);
}

bool SnapshotScreen(const std::filesystem::path& file) { return SavePng(*ComposeScreen(), file); }

} // namespace platform::ui
