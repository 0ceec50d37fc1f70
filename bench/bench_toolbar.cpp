// A toolbar of 20 and of 200 buttons with texts under 24 x 24 images (the main frame's look):
// the time to add them in one message, a full paint, and the pointer moving over every button
// in turn, which repaints the two buttons whose hot state changes. Goals: adding 200 buttons
// within 5 ms, a paint within 5 ms, a hot-item move within 1 ms whatever the count.
// Usage: bench_toolbar [repaints] (default 100).

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "bench/BenchSupport.h"
#include "platform/controls/Controls.h"
#include "platform/display/TestDriver.h"
#include "platform/gdi/GdiObjects.h"
#include "platform/gdi/ImageList.h"
#include "platform/user/User.h"
#include "platform/user/WindowDC.h"

namespace {

struct Times {
    double add, paint, hot;
};

Times Run(int count, int repaints)
{
    HWND owner = CreateWindowExW(0, u"BenchToolbarOwner", u"", WS_POPUP | WS_VISIBLE, 0, 0, 1000, 400, nullptr, nullptr, nullptr, nullptr);
    HWND bar = CreateWindowExW(0, TOOLBARCLASSNAMEW, u"", WS_CHILD | WS_VISIBLE | TBSTYLE_FLAT | TBSTYLE_WRAPABLE | CCS_NORESIZE,
        0, 0, 1000, 400, owner, reinterpret_cast<HMENU>(1), nullptr, nullptr);
    HIMAGELIST images = ImageList_Create(24, 24, ILC_COLOR32 | ILC_MASK, 1, 1);
    ImageList_SetImageCount(images, 8);
    SendMessageW(bar, TB_SETIMAGELIST, 0, reinterpret_cast<LPARAM>(images));
    SendMessageW(bar, TB_SETBUTTONWIDTH, 0, MAKELPARAM(0, 60));
    SendMessageW(bar, TB_SETMAXTEXTROWS, 3, 0);
    std::vector<TBBUTTON> buttons(static_cast<std::size_t>(count));
    for (int i = 0; i < count; ++i)
        buttons[static_cast<std::size_t>(i)] = TBBUTTON{i % 8, 100 + i, TBSTATE_ENABLED, 0, {}, 0,
            reinterpret_cast<INT_PTR>(i % 2 ? u"Start all tasks" : u"Stop")};
    platform::ui::TestDriver::PumpUntilIdle();
    Times t{};
    t.add = benchsupport::TimeOf([&] {
        SendMessageW(bar, TB_ADDBUTTONSW, buttons.size(), reinterpret_cast<LPARAM>(buttons.data()));
    });
    t.paint = benchsupport::TimeOf([&] {
        for (int i = 0; i < repaints; ++i) {
            InvalidateRect(bar, nullptr, TRUE);
            UpdateWindow(bar);
        }
    }) / repaints;
    t.hot = benchsupport::TimeOf([&] {
        for (int i = 0; i < count; ++i) {
            SendMessageW(bar, TB_SETHOTITEM, static_cast<WPARAM>(i), 0);
            UpdateWindow(bar);
        }
    }) / count;
    DestroyWindow(owner);
    ImageList_Destroy(images);
    return t;
}

} // namespace

int main(int argc, char** argv)
{
    int repaints = argc > 1 ? std::max(1, std::atoi(argv[1])) : 100;
    platform::ui::InstallDrawing();
    INITCOMMONCONTROLSEX init{sizeof(INITCOMMONCONTROLSEX), ICC_BAR_CLASSES};
    InitCommonControlsEx(&init);
    WNDCLASSEXW wc{};
    wc.cbSize = sizeof wc;
    wc.lpfnWndProc = DefWindowProcW;
    wc.lpszClassName = u"BenchToolbarOwner";
    RegisterClassExW(&wc);
    for (int count : {20, 200}) {
        Times t = Run(count, repaints);
        std::printf("toolbar of %3d buttons: add %6.2f ms, paint %6.2f ms, hot-item move %6.3f ms\n", count, t.add * 1e3,
            t.paint * 1e3, t.hot * 1e3);
        if (count == 200)
            std::printf("goals: add 200 buttons %s 5 ms, a paint %s 5 ms, a hot-item move %s 1 ms\n",
                t.add <= 0.005 ? "within" : "OVER", t.paint <= 0.005 ? "within" : "OVER", t.hot <= 0.001 ? "within" : "OVER");
    }
    return 0;
}
