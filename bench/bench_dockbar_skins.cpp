// The dock-bar skins on their hot path: the non-client paint of a docked size bar (caption,
// title, gripper and both buttons) in each look (goal 0.5 ms).
// Usage: bench_dockbar_skins [paints] (default 500).

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include <unistd.h>

#include "bench/BenchSupport.h"
#include "platform/framework/FrameWnd.h"
#include "platform/user/Paint.h"
#include "platform/user/User.h"
#include "toolkit/SizeControlBar.h"
#include "toolkit/SizeDockBar.h"
#include "toolkit/SkinnedApp.h"

int main(int argc, char** argv)
{
    long paints = argc > 1 ? std::atol(argv[1]) : 500;
    auto scratch = std::filesystem::temp_directory_path() / ("brimvale-bench-dockbar-skins-" + std::to_string(getpid()));
    std::filesystem::create_directories(scratch / "runtime");
    setenv("BRIMVALE_PREFIX", (scratch / "prefix").c_str(), 1);
    setenv("BRIMVALE_RUNTIME_DIR", (scratch / "runtime").c_str(), 1);

    CTkSkinnedApp app;
    auto* frame = new CFrameWnd;
    if (!frame->CreateEx(0, nullptr, u"Dock-bar skin benchmark", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0, 800, 600, nullptr,
                         nullptr)) {
        std::fprintf(stderr, "the frame could not be made\n");
        return 1;
    }
    app.m_pMainWnd = frame;
    TkEnableSizeDocking(frame, CBRS_ALIGN_ANY);
    CTkSizeControlBar bar;
    if (!bar.Create(frame, u"Folders", 0xE840, WS_CHILD | WS_VISIBLE | CBRS_LEFT, CRect(0, 0, 220, 400))) {
        std::fprintf(stderr, "the bar could not be made\n");
        return 1;
    }
    bar.EnableDocking(CBRS_ALIGN_ANY);
    frame->DockControlBar(&bar, AFX_IDW_DOCKBAR_LEFT);
    frame->RecalcLayout();

    for (const char16_t* skin : {u"Classic", u"Office XP", u"Office 2003"}) {
        app.SelectSkin(skin);
        ::RedrawWindow(bar.m_hWnd, nullptr, nullptr, RDW_FRAME | RDW_INVALIDATE | RDW_UPDATENOW);
        double seconds = benchsupport::TimeOf([&] {
            for (long i = 0; i < paints; ++i)
                ::SendMessageW(bar.m_hWnd, WM_NCPAINT, 1, 0);
        });
        double perPaint = seconds / static_cast<double>(paints) * 1e3;
        std::string name(skin, skin + std::char_traits<char16_t>::length(skin));
        std::printf("dockbar skins : non-client paint of a docked bar, %s, %.4f ms (goal 0.5 ms, ratio %.3f)\n", name.c_str(),
                    perPaint, perPaint / 0.5);
    }
    app.m_pMainWnd = nullptr;
    bar.DestroyWindow();
    frame->DestroyWindow();
    std::filesystem::remove_all(scratch);
    return 0;
}
