// The tab and status-bar skins on their hot path: one repaint of a skinned tab control of 20 tabs
// with images (its scroll arrows included) and of a skinned status bar of 6 panes (stretching,
// progress with its percent, bitmap, two indicators and an empty one) in each look (goals 2 ms
// and 1 ms).
// Usage: bench_tab_status_skins [repaints] (default 300).

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include <unistd.h>

#include "bench/BenchSupport.h"
#include "platform/controls/Controls.h"
#include "platform/controls/ProgressBarCodes.h"
#include "platform/controls/TabControlCodes.h"
#include "platform/framework/FrameWnd.h"
#include "platform/gdi/DeviceContext.h"
#include "platform/gdi/GdiObjects.h"
#include "platform/gdi/ImageList.h"
#include "platform/gdi/Shapes.h"
#include "platform/user/Paint.h"
#include "platform/user/User.h"
#include "platform/user/WindowDC.h"
#include "toolkit/SkinnedApp.h"
#include "toolkit/SkinnedStatusBar.h"
#include "toolkit/SkinnedTabCtrl.h"

namespace {

// The per-pane records filled as the bar's own creation of panes would.
class BenchStatusBar : public SkinnedStatusBar {
public:
    // Places the progress record at index 1 and the bitmap record at index 2, matching the panes
    // that main styles as progress and gives 24 pixels below.
    void Fill(TkPaneProgress* progress, TkPaneBitmap* bitmap)
    {
        m_paneProgress = {nullptr, progress};
        m_paneBitmaps = {nullptr, nullptr, bitmap};
    }
};

// Returns a screen-compatible bitmap filled with one colour. It is deselected before its device
// context is deleted, so it can be selected elsewhere; the caller deletes it.
HBITMAP MakeBitmap(int width, int height, COLORREF fill)
{
    HDC screen = ::GetDC(nullptr);
    HBITMAP bitmap = ::CreateCompatibleBitmap(screen, width, height);
    HDC dc = ::CreateCompatibleDC(screen);
    HGDIOBJ old = ::SelectObject(dc, bitmap);
    RECT all{0, 0, width, height};
    HBRUSH brush = ::CreateSolidBrush(fill);
    ::FillRect(dc, &all, brush);
    ::DeleteObject(brush);
    ::SelectObject(dc, old);
    ::DeleteDC(dc);
    ::ReleaseDC(nullptr, screen);
    return bitmap;
}

// Repaints the window, its frame and all its children through one update. The first repaint runs
// untimed to warm up, and the timed loop is divided per repaint: 0.3 s over 300 repaints gives 1
// ms.
double MillisecondsPerRepaint(HWND hwnd, long repaints)
{
    auto repaint = [&] {
        ::RedrawWindow(hwnd, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_FRAME | RDW_ALLCHILDREN | RDW_UPDATENOW);
    };
    repaint();
    double seconds = benchsupport::TimeOf([&] {
        for (long i = 0; i < repaints; ++i)
            repaint();
    });
    return seconds / static_cast<double>(repaints) * 1e3;
}

} // namespace

int main(int argc, char** argv)
{
    long repaints = argc > 1 ? std::atol(argv[1]) : 300;
    // The folder name carries the process id, so concurrent runs do not share files. Both
    // variables are set before the app object is constructed.
    auto scratch = std::filesystem::temp_directory_path() / ("brimvale-bench-tab-status-skins-" + std::to_string(getpid()));
    std::filesystem::create_directories(scratch / "runtime");
    setenv("BRIMVALE_PREFIX", (scratch / "prefix").c_str(), 1);
    setenv("BRIMVALE_RUNTIME_DIR", (scratch / "runtime").c_str(), 1);

    CTkSkinnedApp app;
    auto* frame = new CFrameWnd;
    if (!frame->CreateEx(0, nullptr, u"Tab and status-bar skin benchmark", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0, 800,
                         600, nullptr, nullptr)) {
        std::fprintf(stderr, "the frame could not be made\n");
        return 1;
    }
    app.m_pMainWnd = frame;
    // The tab and progress classes are registered before the tab control is created.
    INITCOMMONCONTROLSEX init{sizeof(INITCOMMONCONTROLSEX), ICC_TAB_CLASSES | ICC_PROGRESS_CLASS};
    InitCommonControlsEx(&init);

    HWND tabWindow = ::CreateWindowExW(0, WC_TABCONTROLW, u"", WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS, 0, 0, 780, 400,
        frame->m_hWnd, nullptr, nullptr, nullptr);
    // The 32 by 16 strip is split into two 16-pixel images, 0 and 1. Its uniform green fill never
    // equals the magenta mask colour, so no pixel is transparent.
    HIMAGELIST images = ImageList_Create(16, 16, ILC_COLOR24 | ILC_MASK, 2, 2);
    HBITMAP strip = MakeBitmap(32, 16, RGB(0, 128, 0));
    ImageList_AddMasked(images, strip, RGB(255, 0, 255));
    ::SendMessageW(tabWindow, TCM_SETIMAGELIST, 0, reinterpret_cast<LPARAM>(images));
    for (int i = 0; i < 20; ++i) {
        // Tabs are named "Page A" through "Page T" for i from 0 to 19.
        std::u16string text = u"Page " + std::u16string(1, static_cast<char16_t>(u'A' + i));
        TCITEMW item{};
        item.mask = TCIF_TEXT | TCIF_IMAGE;
        item.pszText = text.data();
        // The tabs alternate between images 0 and 1.
        item.iImage = i % 2;
        ::SendMessageW(tabWindow, TCM_INSERTITEMW, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(&item));
    }
    ::SendMessageW(tabWindow, TCM_SETCURSEL, 2, 0);
    // The control is subclassed only after its items exist, so the timed repaints draw all 20 tabs
    // through the skin.
    CTkSkinnedTabCtrl tabs;
    tabs.SubclassWindow(tabWindow);

    BenchStatusBar bar;
    TkPaneProgress progress;
    progress.showPercent = TRUE;
    HBITMAP paneBitmap = MakeBitmap(14, 10, RGB(0, 0, 255));
    TkPaneBitmap bitmap{paneBitmap, 14, 10, 3, RGB(0, 255, 0)};
    // The bar must exist before Fill and the pane calls; on failure the program exits with 1.
    if (!bar.Create(frame)) {
        std::fprintf(stderr, "the status bar could not be made\n");
        return 1;
    }
    bar.Fill(&progress, &bitmap);
    // Panes 3 and 4 are the caps and num indicators. Pane 0 stretches, pane 1 shows progress, pane
    // 2 holds the bitmap, and pane 5 is an empty 12-pixel pane.
    const UINT ids[] = {0, 0, 0, ID_INDICATOR_CAPS, ID_INDICATOR_NUM, 0};
    const int widths[] = {120, 100, 24, 30, 30, 12};
    const UINT styles[] = {TKSBPS_STRETCH, TKSBPS_PROGRESS, 0, 0, 0, 0};
    bar.SetIndicators(ids, 6);
    for (int i = 0; i < 6; ++i)
        bar.SetPaneInfo(i, ids[i], styles[i], widths[i]);
    // The bar is placed at y 560 inside the 600-pixel frame, across 780 pixels.
    bar.MoveWindow(0, 560, 780, 22);
    bar.UpdatePanes(TRUE, TRUE);
    bar.SetPaneText(0, u"Ready");
    bar.SetPaneText(1, u"42%");
    bar.SetPaneText(3, u"CAP");
    bar.SetPaneText(4, u"NUM");
    // The position is set only when the progress record holds a window handle after the panes are
    // updated.
    if (progress.progress)
        ::SendMessageW(progress.progress, PBM_SETPOS, 42, 0);

    for (const char16_t* skin : {u"Classic", u"Office XP", u"Office 2003"}) {
        app.SelectSkin(skin);
        // Each UTF-16 unit is narrowed to a char, which keeps these plain-ASCII look names intact.
        std::string name(skin, skin + std::char_traits<char16_t>::length(skin));
        double tab = MillisecondsPerRepaint(tabs.m_hWnd, repaints);
        std::printf("tab skins : repaint of a 20-tab control, %s, %.4f ms (goal 2 ms, ratio %.3f)\n", name.c_str(), tab,
                    tab / 2.0);
        double status = MillisecondsPerRepaint(bar.m_hWnd, repaints);
        std::printf("status-bar skins : repaint of a 6-pane status bar, %s, %.4f ms (goal 1 ms, ratio %.3f)\n",
                    name.c_str(), status, status / 1.0);
    }
    // The main window pointer is cleared before the frame is destroyed.
    app.m_pMainWnd = nullptr;
    tabs.DestroyWindow();
    bar.DestroyWindow();
    frame->DestroyWindow();
    ImageList_Destroy(images);
    ::DeleteObject(strip);
    ::DeleteObject(paneBitmap);
    std::filesystem::remove_all(scratch);
    return 0;
}
