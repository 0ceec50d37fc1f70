// The framework's tool bar on its two hot paths: the idle update of every button when nothing
// changed (compare-and-replace touches no button), and a wrapping layout of its buttons.
// Prints the time of each against its goal (0.5 ms and 1 ms for 200 buttons).
// Usage: bench_ctoolbar [updates] [layouts] (defaults 2000 and 2000).

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include <unistd.h>

#include "bench/BenchSupport.h"
#include "platform/framework/CmdUI.h"
#include "platform/framework/FrameWnd.h"
#include "platform/framework/ToolBar.h"
#include "platform/framework/WinApp.h"
#include "platform/user/User.h"

namespace {

// Every other command enabled, every third checked: answers that stay the same at each idle.
class BenchFrame : public CFrameWnd {
public:
    BOOL OnCmdMsg(UINT id, int code, void* extra, AFX_CMDHANDLERINFO* info) override
    {
        if (code == CN_UPDATE_COMMAND_UI && extra) {
            auto* ui = static_cast<CCmdUI*>(extra);
            ui->Enable(id % 2 == 0);
            ui->SetCheck(id % 3 == 0 ? 1 : 0);
            return TRUE;
        }
        return CFrameWnd::OnCmdMsg(id, code, extra, info);
    }
};

} // namespace

int main(int argc, char** argv)
{
    long updates = argc > 1 ? std::atol(argv[1]) : 2000;
    long layouts = argc > 2 ? std::atol(argv[2]) : 2000;
    auto scratch = std::filesystem::temp_directory_path() / ("brimvale-bench-ctoolbar-" + std::to_string(getpid()));
    std::filesystem::create_directories(scratch / "runtime");
    setenv("BRIMVALE_PREFIX", (scratch / "prefix").c_str(), 1);
    setenv("BRIMVALE_RUNTIME_DIR", (scratch / "runtime").c_str(), 1);

    CWinApp app(u"Tool bar benchmark");
    auto* frame = new BenchFrame;
    if (!frame->CreateEx(0, nullptr, u"Tool bar benchmark", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0, 800, 600, nullptr,
                         nullptr)) {
        std::fprintf(stderr, "the frame could not be made\n");
        return 1;
    }
    CToolBar bar;
    bar.Create(frame);
    std::vector<UINT> ids;
    for (UINT i = 0; i < 200; ++i)
        ids.push_back(i % 10 == 9 ? 0 : 1000 + i);
    bar.SetButtons(ids.data(), static_cast<int>(ids.size()));
    bar.OnUpdateCmdUI(frame, TRUE); // the first update sets the states

    double updateSeconds = benchsupport::TimeOf([&] {
        for (long i = 0; i < updates; ++i)
            bar.OnUpdateCmdUI(frame, TRUE);
    });
    double layoutSeconds = benchsupport::TimeOf([&] {
        for (long i = 0; i < layouts; ++i)
            bar.CalcDynamicLayout(300 + static_cast<int>(i % 2) * 200, LM_HORZ | LM_COMMIT);
    });

    double perUpdate = updateSeconds / static_cast<double>(updates) * 1e3;
    double perLayout = layoutSeconds / static_cast<double>(layouts) * 1e3;
    std::printf("ctoolbar : idle update of 200 unchanged buttons, %.4f ms (goal 0.5 ms, ratio %.3f)\n", perUpdate,
                perUpdate / 0.5);
    std::printf("ctoolbar : wrapping layout of 200 buttons, %.4f ms (goal 1 ms, ratio %.3f)\n", perLayout,
                perLayout / 1.0);
    bar.DestroyWindow();
    frame->DestroyWindow();
    std::filesystem::remove_all(scratch);
    return 0;
}
