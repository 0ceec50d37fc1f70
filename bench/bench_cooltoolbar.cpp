// The cool toolbar on its two hot paths: a whole repaint of the program's main toolbar in each
// skin (goal 2 ms), and the committed layout of 100 buttons docked on the left (goal 1 ms).
// Usage: bench_cooltoolbar [repaints] [layouts] (defaults 300 and 2000).

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include <unistd.h>

#include "BrimvaleResources.h"
#include "bench/BenchSupport.h"
#include "platform/base/ResourceModule.h"
#include "platform/controls/Controls.h"
#include "platform/framework/FrameWnd.h"
#include "platform/framework/GdiObjects.h"
#include "platform/framework/ImageList.h"
#include "platform/user/Paint.h"
#include "platform/user/User.h"
#include "toolkit/CoolToolBar.h"
#include "toolkit/SkinnedApp.h"

// Times the cool toolbar's two hot paths and prints milliseconds per operation against their
// goals. It points the prefix and runtime folders at a scratch folder, builds a dockable frame and
// the main toolbar from resource 128 with 24-pixel normal and hot image lists, and docks it on
// top. For each of three skins it times repeated synchronous repaints of that toolbar. It then
// docks a 100-entry column on the left, times repeated committed vertical layouts of it, and
// finally destroys the windows and removes the scratch folder.
int main(int argc, char** argv)
{
    long repaints = argc > 1 ? std::atol(argv[1]) : 300;
    long layouts = argc > 2 ? std::atol(argv[2]) : 2000;
    // The process id in the name keeps runs that overlap from sharing a folder, and both variables
    // are set before any window exists so nothing is written under the user's own folders.
    auto scratch = std::filesystem::temp_directory_path() / ("brimvale-bench-cooltoolbar-" + std::to_string(getpid()));
    std::filesystem::create_directories(scratch / "runtime");
    setenv("BRIMVALE_PREFIX", (scratch / "prefix").c_str(), 1);
    setenv("BRIMVALE_RUNTIME_DIR", (scratch / "runtime").c_str(), 1);
    platform::SetProgramResourceModule(BrimvaleResources());

    CTkSkinnedApp app;
    auto* frame = new CFrameWnd;
    if (!frame->CreateEx(0, nullptr, u"Cool toolbar benchmark", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0, 800, 600,
                         nullptr, nullptr)) {
        std::fprintf(stderr, "the frame could not be made\n");
        return 1;
    }
    frame->EnableDocking(CBRS_ALIGN_ANY);

    // The main toolbar as the program makes it.
    CTkCoolToolBar bar;
    if (!bar.Create(frame, WS_CHILD | WS_VISIBLE | CBRS_ALIGN_TOP | CBRS_BORDER_BOTTOM, 128) || !bar.LoadToolBar(128)) {
        std::fprintf(stderr, "the toolbar could not be made\n");
        return 1;
    }
    bar.SetButtonWidthRange(0, 60);
    bar.SendMessage(TB_SETMAXTEXTROWS, 3, 0);
    bar.SetButtonTextsFromIds(0, 0xFFFF, 1);
    bar.UpdateSizes();
    CBitmap normal, hot;
    CImageList normalList, hotList;
    normal.LoadBitmap(154);
    hot.LoadBitmap(155);
    // Pure red pixels in the loaded bitmaps become the transparent part of each 24-pixel image.
    normalList.Create(24, 24, ILC_COLOR24 | ILC_MASK, 12, 12);
    normalList.Add(&normal, RGB(255, 0, 0));
    hotList.Create(24, 24, ILC_COLOR24 | ILC_MASK, 12, 12);
    hotList.Add(&hot, RGB(255, 0, 0));
    bar.SendMessage(TB_SETIMAGELIST, 0, reinterpret_cast<LPARAM>(normalList.GetSafeHandle()));
    bar.SendMessage(TB_SETHOTIMAGELIST, 0, reinterpret_cast<LPARAM>(hotList.GetSafeHandle()));
    bar.EnableBarDocking(CBRS_ALIGN_ANY, 1);
    frame->DockControlBar(&bar, AFX_IDW_DOCKBAR_TOP);
    frame->RecalcLayout();

    for (const char16_t* skin : {u"Classic", u"Office XP", u"Office 2003"}) {
        app.SelectSkin(skin);
        ::RedrawWindow(bar.m_hWnd, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_FRAME | RDW_UPDATENOW);
        // RDW_UPDATENOW paints within the call, so the loop measures the painting itself and not
        // just invalidation.
        double seconds = benchsupport::TimeOf([&] {
            for (long i = 0; i < repaints; ++i)
                ::RedrawWindow(bar.m_hWnd, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_FRAME | RDW_UPDATENOW);
        });
        // For example, 300 repaints in 0.45 s give 1.5 ms each, a ratio of 0.75 against the 2 ms
        // goal.
        double perRepaint = seconds / static_cast<double>(repaints) * 1e3;
        // Each char16_t is narrowed to a char, which holds because the three skin names are plain
        // ASCII.
        std::string name(skin, skin + std::char_traits<char16_t>::length(skin));
        std::printf("cooltoolbar : repaint of the main toolbar, %s, %.4f ms (goal 2 ms, ratio %.3f)\n", name.c_str(),
                    perRepaint, perRepaint / 2.0);
    }

    // 100 buttons docked on the left.
    CTkCoolToolBar column;
    column.Create(frame, WS_CHILD | WS_VISIBLE | CBRS_ALIGN_TOP, 129);
    std::vector<UINT> ids;
    for (UINT i = 0; i < 100; ++i)
        ids.push_back(i % 10 == 9 ? 0 : 2000 + i);
    column.SetButtons(ids.data(), static_cast<int>(ids.size()));
    column.EnableBarDocking(CBRS_ALIGN_ANY, 1);
    frame->DockControlBar(&column, AFX_IDW_DOCKBAR_LEFT);
    frame->RecalcLayout();
    // An untimed first pass leaves the layout committed, so the loop times repeated layouts of a
    // settled column.
    column.ComputeLayout(LM_VERTDOCK | LM_COMMIT, -1);
    double layoutSeconds = benchsupport::TimeOf([&] {
        for (long i = 0; i < layouts; ++i)
            column.ComputeLayout(LM_VERTDOCK | LM_COMMIT, -1);
    });
    double perLayout = layoutSeconds / static_cast<double>(layouts) * 1e3;
    std::printf("cooltoolbar : committed layout of 100 buttons docked left, %.4f ms (goal 1 ms, ratio %.3f)\n",
                perLayout, perLayout / 1.0);

    column.DestroyWindow();
    bar.DestroyWindow();
    frame->DestroyWindow();
    std::filesystem::remove_all(scratch);
    return 0;
}
