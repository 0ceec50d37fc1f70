// Docking's two hot paths: the layout of a frame with four dock bars holding twelve bars (three
// on each side), and one step of a dock drag (the drag rectangles follow the cursor, the dock
// bars under it are found and the inverted frame is redrawn on the desktop).
// Prints the time of each against its goal (1 ms and 0.2 ms).
// Usage: bench_docking [layouts] [steps] (defaults 2000 and 20000).

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include <unistd.h>

#include "bench/BenchSupport.h"
#include "platform/framework/ControlBar.h"
#include "platform/framework/DockBar.h"
#include "platform/framework/DockContext.h"
#include "platform/framework/FrameWnd.h"
#include "platform/framework/WinApp.h"
#include "platform/user/User.h"

namespace {

class FixedBar : public CControlBar {
public:
    BOOL Create(CWnd* parent, UINT id) { return CreateBarWindow(nullptr, u"Bar", WS_CHILD | WS_VISIBLE | CBRS_TOP, parent, id); }
    CSize CalcDynamicLayout(int, DWORD mode) override { return (mode & LM_VERTDOCK) ? CSize(26, 90) : CSize(90, 26); }
    void OnUpdateCmdUI(CFrameWnd*, BOOL) override { }
};

// The loop's set-up and one step, without the loop that waits for input.
class SteppedContext : public CDockContext {
public:
    using CDockContext::CDockContext;
    void Begin(CPoint point)
    {
        m_bDragging = TRUE;
        m_dwDockStyle = CBRS_ALIGN_ANY;
        m_ptLast = point;
        m_rectDragHorz = CRect(point.x - 10, point.y - 5, point.x + 80, point.y + 21);
        m_rectDragVert = CRect(point.x - 10, point.y - 5, point.x + 16, point.y + 85);
        m_rectFrameDragHorz = m_rectDragHorz;
        m_rectFrameDragVert = m_rectDragVert;
        InitLoop();
    }
};

} // namespace

int main(int argc, char** argv)
{
    long layouts = argc > 1 ? std::atol(argv[1]) : 2000;
    long steps = argc > 2 ? std::atol(argv[2]) : 20000;
    auto scratch = std::filesystem::temp_directory_path() / ("brimvale-bench-dock-" + std::to_string(getpid()));
    std::filesystem::create_directories(scratch / "runtime");
    setenv("BRIMVALE_PREFIX", (scratch / "prefix").c_str(), 1);
    setenv("BRIMVALE_RUNTIME_DIR", (scratch / "runtime").c_str(), 1);

    CWinApp app(u"Docking benchmark");
    auto* frame = new CFrameWnd;
    if (!frame->CreateEx(0, nullptr, u"Docking benchmark", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0, 800, 600, nullptr,
                         nullptr)) {
        std::fprintf(stderr, "the frame could not be made\n");
        return 1;
    }
    frame->EnableDocking(CBRS_ALIGN_ANY);
    std::vector<std::unique_ptr<FixedBar>> bars;
    const UINT sides[] = {AFX_IDW_DOCKBAR_TOP, AFX_IDW_DOCKBAR_BOTTOM, AFX_IDW_DOCKBAR_LEFT, AFX_IDW_DOCKBAR_RIGHT};
    for (int i = 0; i < 12; ++i) {
        auto& bar = bars.emplace_back(std::make_unique<FixedBar>());
        bar->Create(frame, 200 + static_cast<UINT>(i));
        bar->EnableDocking(CBRS_ALIGN_ANY);
        frame->DockControlBar(bar.get(), sides[i % 4]);
    }
    double layoutSeconds = benchsupport::TimeOf([&] {
        for (long i = 0; i < layouts; ++i)
            frame->RecalcLayout();
    });

    double stepSeconds = 0;
    {
        SteppedContext context(bars[0].get());
        context.Begin(CPoint(400, 300));
        stepSeconds = benchsupport::TimeOf([&] {
            for (long i = 0; i < steps; ++i)
                context.Move(CPoint(400 + static_cast<int>(i % 300), 300 + static_cast<int>(i % 200)));
        });
        context.CancelLoop();
    }

    double perLayout = layoutSeconds / static_cast<double>(layouts) * 1e3;
    double perStep = stepSeconds / static_cast<double>(steps) * 1e3;
    std::printf("docking : layout of 4 dock bars with 12 bars, %.4f ms (goal 1 ms, ratio %.3f)\n", perLayout,
                perLayout / 1.0);
    std::printf("docking : one drag-loop step, %.4f ms (goal 0.2 ms, ratio %.3f)\n", perStep, perStep / 0.2);
    bars.clear();
    frame->DestroyWindow();
    std::filesystem::remove_all(scratch);
    return 0;
}
