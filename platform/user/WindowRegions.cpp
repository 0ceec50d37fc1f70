/*
 * Keeps at most one region per window handle in a process-wide map guarded by its own mutex.
 * SetWindowRgn copies a GDI region in and deletes the caller's handle, while GetWindowRgn and
 * WindowRegionOf copy it back out.
 */
#include "platform/user/WindowRegions.h"

#include <map>
#include <mutex>

#include "platform/gdi/GdiObjects.h"
#include "platform/gdi/Regions.h"
#include "platform/user/Paint.h"

using namespace platform::ui;

namespace {

struct WindowRegions {
    std::mutex lock; // guards shapes
    std::map<HWND, Region> shapes;
};
WindowRegions& Shapes()
{
    // Allocated once and never deleted, so the map still exists while other static objects are
    // destroyed.
    static WindowRegions* regions = new WindowRegions;
    return *regions;
}

} // namespace

int SetWindowRgn(HWND hwnd, HRGN region, BOOL redraw)
{
    if (!hwnd)
        return 0;
    {
        WindowRegions& w = Shapes();
        std::lock_guard guard(w.lock);
        // A null or unknown region handle removes the window's shape; the result is 1 either way.
        if (auto r = LookupRegion(region)) {
            w.shapes[hwnd] = r->region;
            DeleteObject(region); // the system owns it now
        } else {
            w.shapes.erase(hwnd);
        }
    }
    if (redraw)
        RedrawWindow(hwnd, nullptr, nullptr, RDW_INVALIDATE | RDW_FRAME | RDW_ERASE | RDW_ALLCHILDREN);
    return 1;
}

int GetWindowRgn(HWND hwnd, HRGN region)
{
    auto r = LookupRegion(region);
    Region shape;
    // Gives ERROR when the target handle is not a region or the window has no shape.
    if (!r || !WindowRegionOf(hwnd, shape))
        return ERROR;
    r->region = shape;
    return shape.Complexity();
}

namespace platform::ui {
bool WindowRegionOf(HWND hwnd, Region& region)
{
    WindowRegions& w = Shapes();
    std::lock_guard guard(w.lock);
    auto it = w.shapes.find(hwnd);
    if (it == w.shapes.end())
        return false;
    region = it->second;
    return true;
}
} // namespace platform::ui
