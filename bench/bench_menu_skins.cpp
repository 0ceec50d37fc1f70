// Opening a popup of 30 bitmap-menu items under the Office XP and Office 2003 menu skins on the
// offscreen screen: the popup subclassed, widened, its shadow read from the screen and darkened,
// its frame and every item drawn by the skin, until the menu loop first waits. Prints the best
// and median opening per look against the goal of 10 ms; there is no peer tool for menus.
// Usage: bench_menu_skins [repetitions] (default 30).

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include <unistd.h>

#include "bench/BenchSupport.h"
#include "platform/display/TestDriver.h"
#include "platform/framework/Wnd.h"
#include "platform/gdi/GdiObjects.h"
#include "platform/user/Menus.h"
#include "platform/user/User.h"
#include "platform/user/WindowDC.h"
#include "toolkit/BitmapMenu.h"
#include "toolkit/SkinnedApp.h"

namespace {

constexpr int Items = 30;
constexpr double GoalMs = 10.0;

} // namespace

int main(int argc, char** argv)
{
    using platform::ui::TestDriver;
    int repetitions = argc > 1 ? std::max(1, std::atoi(argv[1])) : 30;
    auto scratch = std::filesystem::temp_directory_path() / ("brimvale-bench-menu-skins-" + std::to_string(getpid()));
    std::filesystem::create_directories(scratch / "runtime");
    setenv("BRIMVALE_PREFIX", (scratch / "prefix").c_str(), 1);
    setenv("BRIMVALE_RUNTIME_DIR", (scratch / "runtime").c_str(), 1);
    platform::ui::InstallDrawing();

    CTkSkinnedApp app;
    CWnd owner;
    if (!owner.CreateEx(0, AfxRegisterWndClass(0), u"Menu owner", WS_POPUP, 0, 0, 1, 1, nullptr, nullptr)) {
        std::fprintf(stderr, "the owner could not be made\n");
        return 1;
    }
    TestDriver::PumpUntilIdle();
    int status = 0;
    for (const char16_t* look : {u"Office XP", u"Office 2003"}) {
        app.SelectSkin(look);
        std::vector<double> openings;
        for (int round = 0; round < repetitions; ++round) {
            CTkBitmapMenu menu;
            for (int i = 0; i < Items; ++i) {
                if (i % 8 == 7)
                    menu.AppendSeparator();
                else
                    menu.AppendItem(static_cast<UINT>(100 + i), u"Start task group\tCtrl+F5", -1, i % 5 == 4 ? TKMS_RARE : 0);
            }
            auto start = std::chrono::steady_clock::now();
            double shown = 0;
            TestDriver::QueueModalStep([&](HWND) {
                shown = benchsupport::Seconds(start);
                EndMenu();
            });
            menu.TrackPopupMenu(TPM_RETURNCMD, 200 + round % 7, 100, &owner);
            openings.push_back(shown * 1000);
        }
        std::sort(openings.begin(), openings.end());
        double best = openings.front(), median = openings[openings.size() / 2];
        std::string name(look, look + std::char_traits<char16_t>::length(look));
        std::printf("menu skins : opening a popup of %d items with its shadow, %s, best %.3f ms, median %.3f ms "
                    "(goal %.0f ms, ratio %.3f)\n",
            Items, name.c_str(), best, median, GoalMs, median / GoalMs);
        if (median > GoalMs)
            status = 1;
    }
    owner.DestroyWindow();
    std::filesystem::remove_all(scratch);
    return status;
}
