/*
 * Draws an image list's image over a window during a drag and puts back what it covered. All calls
 * share one DragState under its mutex. BeginDrag stores a one-image list, DragEnter picks the
 * window and shows the image, and DragMove hides then redraws at the new point. DragShowNolock
 * toggles the image, DragLeave forgets the window, and EndDrag also destroys the list. Showing
 * saves the covered pixels into `saved` before drawing, hiding writes them back, and each change
 * ends with PresentWindow.
 */
#include "platform/user/DragImage.h"

#include <memory>
#include <mutex>

#include "platform/gdi/DeviceContext.h"
#include "platform/gdi/ImageList.h"
#include "platform/user/WindowDC.h"
#include "platform/user/WindowSurfaces.h"
#include "platform/user/WindowTree.h"

namespace platform::ui {
namespace {

// One drag state serves the whole process. Drag() allocates it once and never frees it, so it
// stays usable during exit.
struct DragState {
    std::mutex lock; // guards every field
    HIMAGELIST list = nullptr; // a one-image list of its own
    POINT hotspot{0, 0};
    HWND window = nullptr;
    bool entered = false;
    bool shown = false;
    POINT at{0, 0}; // window coordinates of the hot spot
    std::shared_ptr<DibSurface> saved; // what the image covers
    POINT savedAt{0, 0};
};
DragState& Drag()
{
    static DragState* state = new DragState;
    return *state;
}

// Lock held: put back what the image covered.
void HideDragImage(DragState& s)
{
    // Only pixels inside the surface are written back. The place is savedAt rather than at, so a
    // move hides the image where it was last drawn.
    if (!s.shown || !s.saved)
        return;
    HDC dc = GetDCEx(s.window, nullptr, DCX_WINDOW | DCX_CACHE | DCX_LOCKWINDOWUPDATE);
    if (auto c = LookupDC(dc)) {
        DibSurface* d = c->Surface();
        POINT o = c->ToSurface(s.savedAt.x, s.savedAt.y);
        for (int y = 0; d && y < s.saved->Height(); ++y)
            for (int x = 0; x < s.saved->Width(); ++x)
                if (d->Contains(o.x + x, o.y + y))
                    d->Row(o.y + y)[o.x + x] = s.saved->At(x, y);
    }
    ReleaseDC(s.window, dc);
    s.shown = false;
}

void ShowDragImage(DragState& s)
{
    int width = 0;
    int height = 0;
    // Needs a window from DragEnter, an image and its size. Without them nothing is drawn and
    // shown stays false.
    if (!s.window || ImageList_GetImageCount(s.list) <= 0 || !ImageList_GetIconSize(s.list, &width, &height))
        return;
    HDC dc = GetDCEx(s.window, nullptr, DCX_WINDOW | DCX_CACHE | DCX_LOCKWINDOWUPDATE);
    if (auto c = LookupDC(dc)) {
        DibSurface* d = c->Surface();
        // The image's top left is the point minus the hot spot: at (50, 40) with hot spot (8, 8),
        // it is drawn from (42, 32).
        s.savedAt = POINT{s.at.x - s.hotspot.x, s.at.y - s.hotspot.y};
        s.saved = std::make_shared<DibSurface>(width, height);
        POINT o = c->ToSurface(s.savedAt.x, s.savedAt.y);
        for (int y = 0; d && y < height; ++y)
            for (int x = 0; x < width; ++x)
                s.saved->Row(y)[x] = d->Contains(o.x + x, o.y + y) ? d->At(o.x + x, o.y + y) : 0;
        ImageList_DrawEx(s.list, 0, dc, s.savedAt.x, s.savedAt.y, width, height, CLR_NONE, CLR_NONE, ILD_TRANSPARENT);
        s.shown = true;
    }
    ReleaseDC(s.window, dc);
}

} // namespace
} // namespace platform::ui

using namespace platform::ui;

BOOL ImageList_BeginDrag(HIMAGELIST handle, int index, int hotspotX, int hotspotY)
{
    // When ImageListOfOne fails, any earlier drag is left as it was.
    HIMAGELIST own = ImageListOfOne(handle, index);
    if (!own)
        return FALSE;
    DragState& s = Drag();
    std::lock_guard guard(s.lock);
    if (s.list)
        ImageList_Destroy(s.list);
    s.list = own;
    s.hotspot = POINT{hotspotX, hotspotY};
    s.entered = false;
    s.shown = false;
    return TRUE;
}

BOOL ImageList_DragEnter(HWND lock, int x, int y)
{
    DragState& s = Drag();
    std::lock_guard guard(s.lock);
    if (!s.list)
        return FALSE;
    HideDragImage(s);
    // A null lock window draws over the desktop window, with x and y in its coordinates.
    s.window = lock ? lock : GetDesktopWindow();
    s.entered = true;
    s.at = POINT{x, y};
    ShowDragImage(s);
    PresentWindow(s.window);
    return TRUE;
}

BOOL ImageList_DragMove(int x, int y)
{
    DragState& s = Drag();
    std::lock_guard guard(s.lock);
    if (!s.list || !s.entered)
        return FALSE;
    // The image is shown again only if it was visible, so a drag hidden by
    // ImageList_DragShowNolock stays hidden while its position keeps following.
    bool visible = s.shown;
    HideDragImage(s);
    s.at = POINT{x, y};
    if (visible)
        ShowDragImage(s);
    PresentWindow(s.window);
    return TRUE;
}

BOOL ImageList_DragShowNolock(BOOL show)
{
    DragState& s = Drag();
    std::lock_guard guard(s.lock);
    if (!s.list || !s.entered)
        return FALSE;
    if (show && !s.shown)
        ShowDragImage(s);
    else if (!show)
        HideDragImage(s);
    PresentWindow(s.window);
    return TRUE;
}

// The argument is not read. Whatever window DragEnter chose is restored and forgotten, but the
// image list stays for a later DragEnter.
BOOL ImageList_DragLeave(HWND)
{
    DragState& s = Drag();
    std::lock_guard guard(s.lock);
    HideDragImage(s);
    if (s.window)
        PresentWindow(s.window);
    s.entered = false;
    s.window = nullptr;
    return TRUE;
}

// After this, DragEnter, DragMove and DragShowNolock return FALSE until a new BeginDrag.
void ImageList_EndDrag()
{
    DragState& s = Drag();
    std::lock_guard guard(s.lock);
    HideDragImage(s);
    if (s.window)
        PresentWindow(s.window);
    if (s.list)
        ImageList_Destroy(s.list);
    s.list = nullptr;
    s.entered = false;
    s.window = nullptr;
}

// Returns the list the drag state still owns, along with the hot spot's window position. It is
// null once the drag has ended.
HIMAGELIST ImageList_GetDragImage(POINT* point, POINT* hotspot)
{
    DragState& s = Drag();
    std::lock_guard guard(s.lock);
    if (point)
        *point = s.at;
    if (hotspot)
        *hotspot = s.hotspot;
    return s.list;
}
