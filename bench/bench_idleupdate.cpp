// One idle update of a main frame whose tool bar holds 40 buttons: the application's idle sends
// WM_IDLEUPDATECMDUI down the frame's windows, and the bar updates each button against the
// frame's command route (view, document, frame, application), greying those nobody handles.
// Prints the time per idle update against the goal of 1 ms.
// Usage: bench_idleupdate [updates] (default 2000).

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include <unistd.h>

#include "bench/BenchSupport.h"
#include "platform/framework/CmdUI.h"
#include "platform/framework/FrameWnd.h"
#include "platform/framework/WinApp.h"
#include "platform/user/User.h"

namespace {

constexpr int Buttons = 40;
constexpr UINT FirstCommand = 33000;

// The bar updates its buttons (its children) with the frame as the target, as a tool bar does.
class ButtonBar : public CWnd {
public:
    CWnd* target = nullptr;
    LRESULT OnIdleUpdate(WPARAM wParam, LPARAM)
    {
        UpdateDialogControls(target, static_cast<BOOL>(wParam));
        return 0;
    }
    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(ButtonBar, CWnd)
    ON_MESSAGE(WM_IDLEUPDATECMDUI, &ButtonBar::OnIdleUpdate)
END_MESSAGE_MAP()

// Handles every other button's command; the rest are greyed at each update.
class MainFrame : public CFrameWnd {
public:
    void OnCommandRange(UINT) { }
    void OnUpdateRange(CCmdUI* ui) { ui->Enable(TRUE); }
    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(MainFrame, CFrameWnd)
    ON_COMMAND_RANGE(FirstCommand, FirstCommand + Buttons / 2 - 1, &MainFrame::OnCommandRange)
    ON_UPDATE_COMMAND_UI_RANGE(FirstCommand, FirstCommand + Buttons / 4 - 1, &MainFrame::OnUpdateRange)
END_MESSAGE_MAP()

} // namespace

int main(int argc, char** argv)
{
    long updates = argc > 1 ? std::atol(argv[1]) : 2000;
    // Windows need a prefix and a runtime folder of their own, not the user's.
    auto scratch = std::filesystem::temp_directory_path() / ("brimvale-bench-idle-" + std::to_string(getpid()));
    std::filesystem::create_directories(scratch / "runtime");
    setenv("BRIMVALE_PREFIX", (scratch / "prefix").c_str(), 1);
    setenv("BRIMVALE_RUNTIME_DIR", (scratch / "runtime").c_str(), 1);

    CWinApp app(u"Idle benchmark");
    auto* frame = new MainFrame;
    if (!frame->CreateEx(0, nullptr, u"Idle benchmark", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0, 800, 600, nullptr,
                         nullptr)) {
        std::fprintf(stderr, "the frame could not be made\n");
        return 1;
    }
    app.m_pMainWnd = frame;
    ButtonBar bar;
    bar.target = frame;
    bar.Create(nullptr, u"", WS_VISIBLE, RECT{0, 0, 800, 26}, frame, 0xE800);
    std::vector<std::unique_ptr<CWnd>> buttons;
    for (int i = 0; i < Buttons; ++i) {
        auto& button = buttons.emplace_back(std::make_unique<CWnd>());
        button->Create(nullptr, u"", WS_VISIBLE, RECT{i * 20, 0, i * 20 + 20, 26}, &bar, FirstCommand + i);
    }
    double seconds = benchsupport::TimeOf([&] {
        for (long i = 0; i < updates; ++i)
            app.OnIdle(0);
    });
    int greyed = 0;
    for (int i = 0; i < Buttons; ++i)
        if (!IsWindowEnabled(GetDlgItem(bar, static_cast<int>(FirstCommand) + i)))
            ++greyed;
    double perUpdate = seconds / static_cast<double>(updates) * 1e3;
    std::printf("idle    : one update of a frame with a %d-button bar, %.4f ms per update (goal 1 ms, ratio %.3f); "
                "%d buttons greyed (%s)\n",
                Buttons, perUpdate, perUpdate / 1.0, greyed, greyed == Buttons / 2 ? "right" : "wrong");
    frame->DestroyWindow();
    std::filesystem::remove_all(scratch);
    return greyed == Buttons / 2 ? 0 : 1;
}
