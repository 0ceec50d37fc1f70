/*
 * Keeps one pixel surface per top-level window, sized to its screen rectangle, and composes a
 * screen image from the screen surface, the visible top-level surfaces and an XOR overlay.
 * TopLevelSurface creates or resizes surfaces on demand. The Present functions forward changes to
 * an optional presenter set through SetSurfacePresenter. TopLevelSurface takes the surfaces mutex
 * before StateLock.
 */
#include "platform/user/WindowSurfaces.h"

#include <algorithm>
#include <atomic>
#include <map>
#include <mutex>

#include "platform/base/EnvironmentProfile.h"
#include "platform/gdi/DeviceContext.h"
#include "platform/gdi/ScreenSurface.h"
#include "platform/user/WindowSystem.h"
#include "platform/user/WindowTable.h"

namespace platform::ui {

namespace {

struct Surfaces {
    std::mutex lock; // guards windows
    std::map<HWND, std::shared_ptr<DibSurface>> windows;
};

Surfaces& All()
{
    static Surfaces* surfaces = new Surfaces;
    return *surfaces;
}

// Atomic, so the presenter can be replaced on one thread while another thread reads it.
std::atomic<SurfacePresenter*> presenter{nullptr};

} // namespace

void SetSurfacePresenter(SurfacePresenter* p) { presenter = p; }

std::shared_ptr<DibSurface> TopLevelSurface(HWND topLevel)
{
    RECT rect;
    {
        StateGuard guard(StateLock());
        Window* window = LookupWindow(topLevel);
        if (!window)
            return nullptr;
        rect = WindowRectOnScreen(*window);
    }
    // A negative extent becomes zero.
    int width = std::max<int>(rect.right - rect.left, 0);
    int height = std::max<int>(rect.bottom - rect.top, 0);
    Surfaces& s = All();
    std::lock_guard guard(s.lock);
    if (!s.windows.count(topLevel)) {
        // Surfaces of windows that are gone are dropped when a new one is made.
        StateGuard state(StateLock());
        // Entries for destroyed windows are purged only here, when a new handle is added.
        std::erase_if(s.windows, [](const auto& entry) { return !LookupWindow(entry.first); });
    }
    auto& surface = s.windows[topLevel];
    if (!surface) {
        surface = std::make_shared<DibSurface>(width, height);
        surface->Fill(PixelFromColor(GetSysColor(COLOR_BTNFACE)));
    } else if (surface->Width() != width || surface->Height() != height) {
        // Contexts still drawing on the old size keep their own surface object.
        auto next = std::make_shared<DibSurface>(width, height);
        next->Fill(PixelFromColor(GetSysColor(COLOR_BTNFACE)));
        // Only the overlapping top-left part is copied: resizing 200x100 to 150x120 copies rows
        // 0-99, 150 pixels each, and rows 100-119 keep the fill.
        for (int y = 0; y < std::min(height, surface->Height()); ++y)
            std::copy_n(surface->Row(y), std::min(width, surface->Width()), next->Row(y));
        surface = next;
    }
    return surface;
}

void ForgetSurface(HWND topLevel)
{
    Surfaces& s = All();
    std::lock_guard guard(s.lock);
    s.windows.erase(topLevel);
}

// Returns a fresh image; leaveOut, foreign windows and hidden windows are omitted.
std::shared_ptr<DibSurface> ComposeScreen(HWND leaveOut)
{
    auto screen = ScreenSurface();
    auto out = std::make_shared<DibSurface>(screen->Width(), screen->Height());
    for (int y = 0; y < screen->Height(); ++y)
        std::copy_n(screen->Row(y), screen->Width(), out->Row(y));
    std::vector<std::pair<HWND, RECT>> windows;
    {
        StateGuard guard(StateLock());
        Window& desktop = DesktopWindow();
        // Children run topmost first; paint from the bottom up.
        for (auto it = desktop.children.rbegin(); it != desktop.children.rend(); ++it) {
            Window* w = LookupWindow(*it);
            // Desktop children run topmost first, so collecting them in reverse lets later, higher
            // windows overwrite lower ones.
            if (w && !w->foreign && (w->style & WS_VISIBLE) && *it != leaveOut)
                windows.emplace_back(*it, WindowRectOnScreen(*w));
        }
    }
    for (const auto& [hwnd, rect] : windows) {
        // This may create or resize a surface as a side effect; a window destroyed meanwhile
        // yields null and is skipped.
        auto surface = TopLevelSurface(hwnd);
        if (!surface)
            continue;
        for (int y = 0; y < surface->Height(); ++y) {
            int sy = rect.top + y;
            if (sy < 0 || sy >= out->Height())
                continue;
            for (int x = 0; x < surface->Width(); ++x) {
                int sx = rect.left + x;
                if (sx >= 0 && sx < out->Width())
                    out->Row(sy)[sx] = surface->At(x, y) & 0xFFFFFF;
            }
        }
    }
    auto overlay = OverlaySurface();
    // XORed over the shared top-left area, so an overlay pixel of zero leaves the composed pixel
    // unchanged.
    for (int y = 0; y < std::min(out->Height(), overlay->Height()); ++y)
        for (int x = 0; x < std::min(out->Width(), overlay->Width()); ++x)
            out->Row(y)[x] ^= overlay->At(x, y) & 0xFFFFFF;
    return out;
}

void PresentWindow(HWND hwnd)
{
    SurfacePresenter* p = presenter.load();
    if (!p)
        return;
    // Always reports the whole surface of the window's top-level ancestor, and may create that
    // surface.
    HWND top = TopLevelOf(hwnd);
    auto surface = TopLevelSurface(top);
    if (surface)
        p->SurfaceUpdated(top, RECT{0, 0, surface->Width(), surface->Height()});
}

void PresentOverlay()
{
    if (SurfacePresenter* p = presenter.load())
        p->OverlayUpdated();
}

void PresentTitle(HWND hwnd)
{
    if (SurfacePresenter* p = presenter.load())
        p->TitleChanged(TopLevelOf(hwnd));
}

} // namespace platform::ui
