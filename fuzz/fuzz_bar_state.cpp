// The saved bar layout comes from the profile, which anyone can edit: reading any text must end
// without a crash, and what is read must write back to a text that reads the same. The text is
// also read into a frame with size dock bars (size bars, a cool toolbar beside them), which then
// lays itself out, maximises a bar and finds dock bars without a crash.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "platform/framework/BarState.h"
#include "platform/framework/FrameWnd.h"
#include "platform/framework/WinApp.h"
#include "platform/user/User.h"
#include "platform/user/WindowDC.h"
#include "toolkit/SizeControlBar.h"
#include "toolkit/SizeDockBar.h"

namespace {

struct World {
    CWinApp app{u"FuzzBarState"};
    CFrameWnd* frame = nullptr;
    std::vector<std::unique_ptr<CTkSizeControlBar>> bars;

    World()
    {
        platform::ui::InstallDrawing();
        app.SetRegistryKey(u"Brimvale");
        frame = new CFrameWnd;
        frame->CreateEx(0, nullptr, u"Fuzz", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0, 800, 600, nullptr, nullptr);
        app.m_pMainWnd = frame;
        TkEnableSizeDocking(frame, CBRS_ALIGN_ANY);
        // Ids 59648.. on the four sides, two on the left.
        const UINT sides[] = {AFX_IDW_DOCKBAR_LEFT, AFX_IDW_DOCKBAR_LEFT, AFX_IDW_DOCKBAR_BOTTOM, AFX_IDW_DOCKBAR_RIGHT};
        for (int i = 0; i < 4; ++i) {
            auto bar = std::make_unique<CTkSizeControlBar>(0);
            bar->Create(frame, u"Pane", 0xE900 + static_cast<UINT>(i), WS_CHILD | WS_VISIBLE | CBRS_LEFT,
                        CRect(0, 0, 160, 120));
            bar->EnableDocking(CBRS_ALIGN_ANY);
            frame->DockControlBar(bar.get(), sides[i]);
            bars.push_back(std::move(bar));
        }
        frame->RecalcLayout();
    }
};

World& TheWorld()
{
    static World* world = new World;
    return *world;
}

} // namespace

// The frame and its tab strips live until the process ends, when the window system's queue is
// gone: their control states are still held then and are not leaks of an input.
extern "C" const char* __lsan_default_suppressions() { return "leak:platform::ui::TrackControlState\n"; }

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    // Each byte is one character: the format is plain ASCII, and so are the seeds.
    std::u16string text(data, data + size);
    auto entries = platform::ParseBarState(text);
    std::u16string written = platform::FormatBarState(entries);
    auto again = platform::ParseBarState(written);
    if (platform::FormatBarState(again) != written)
        std::abort();
    for (const auto& entry : entries) {
        POINT corner = platform::ClampOntoScreen(entry.floatPos, SIZE{200, 80}, SIZE{800, 600});
        if (corner.x < 0 || corner.y < 0 || corner.x > 600 || corner.y > 520)
            std::abort();
    }

    World& world = TheWorld();
    world.app.WriteProfileString(u"BarStates", platform::BarStateValueName, text.c_str());
    TkLoadSizeBarState(world.frame, u"BarStates");
    world.frame->RecalcLayout();
    for (auto& bar : world.bars) {
        if (auto* dock = bar->GetSizeDockBar()) {
            dock->MaximizeBar(bar.get(), TRUE);
            dock->MaximizeBar(bar.get(), FALSE);
        }
        for (POINT point : {POINT{5, 300}, POINT{795, 300}, POINT{400, 595}, POINT{400, 5}})
            CTkSizeDockBar::FindDockBarAt(point, bar.get());
    }
    MSG msg;
    while (::PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE))
        ::DispatchMessageW(&msg);
    return 0;
}
