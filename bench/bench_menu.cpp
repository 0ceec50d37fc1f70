// Opening a popup menu of 30 owner-drawn items on the offscreen screen: measuring (once), the
// window, the frame and every item drawn by the owner, then closing. Prints the best time of each
// phase against the goal of 10 ms for an opening; there is no peer tool for menus.
// Usage: bench_menu [repetitions] (default 20).

#include <algorithm>
#include <cstdio>
#include <cstdlib>

#include "bench/BenchSupport.h"
#include "platform/display/TestDriver.h"
#include "platform/gdi/GdiObjects.h"
#include "platform/gdi/Shapes.h"
#include "platform/gdi/TextDrawing.h"
#include "platform/user/User.h"
#include "platform/user/WindowDC.h"

namespace {

constexpr int Items = 30;
constexpr double GoalSeconds = 0.010;

LRESULT OwnerProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_MEASUREITEM) {
        auto* measure = reinterpret_cast<MEASUREITEMSTRUCT*>(lParam);
        measure->itemWidth = 160;
        measure->itemHeight = 22;
        return TRUE;
    }
    if (message == WM_DRAWITEM) {
        auto* draw = reinterpret_cast<DRAWITEMSTRUCT*>(lParam);
        bool selected = draw->itemState & ODS_SELECTED;
        FillRect(draw->hDC, &draw->rcItem, GetSysColorBrush(selected ? COLOR_HIGHLIGHT : COLOR_MENU));
        RECT box{draw->rcItem.left + 3, draw->rcItem.top + 3, draw->rcItem.left + 19, draw->rcItem.top + 18};
        FillRect(draw->hDC, &box, GetSysColorBrush(COLOR_BTNSHADOW));
        static const char16_t text[] = u"Start task / group";
        TextOutW(draw->hDC, draw->rcItem.left + 26, draw->rcItem.top + 4, text, 18);
        return TRUE;
    }
    return DefWindowProcW(hwnd, message, wParam, lParam);
}

} // namespace

int main(int argc, char** argv)
{
    using platform::ui::TestDriver;
    int repetitions = argc > 1 ? std::max(1, std::atoi(argv[1])) : 20;
    platform::ui::InstallDrawing();
    WNDCLASSEXW wc{};
    wc.cbSize = sizeof wc;
    wc.lpfnWndProc = OwnerProc;
    wc.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_WINDOW + 1);
    wc.lpszClassName = u"MenuBenchOwner";
    RegisterClassExW(&wc);
    HWND owner = CreateWindowExW(0, u"MenuBenchOwner", u"Owner", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 10, 10, 600, 800,
        nullptr, nullptr, nullptr, nullptr);
    TestDriver::PumpUntilIdle();
    double firstOpen = 1e9, open = 1e9;
    for (int round = 0; round < repetitions; ++round) {
        // A fresh menu is measured by its owner on its first opening; the same menu opens again
        // without measuring.
        HMENU menu = CreatePopupMenu();
        for (int i = 0; i < Items; ++i)
            AppendMenuW(menu, MF_OWNERDRAW, static_cast<UINT_PTR>(100 + i), reinterpret_cast<LPCWSTR>(static_cast<UINT_PTR>(i)));
        for (int pass = 0; pass < 2; ++pass) {
            auto start = std::chrono::steady_clock::now();
            double shown = 0;
            TestDriver::QueueModalStep([&](HWND) {
                shown = benchsupport::Seconds(start);
                EndMenu();
            });
            TrackPopupMenuEx(menu, TPM_RETURNCMD, 20, 20, owner, nullptr);
            (pass == 0 ? firstOpen : open) = std::min(pass == 0 ? firstOpen : open, shown);
        }
        DestroyMenu(menu);
    }
    DestroyWindow(owner);
    std::printf("popup of %d owner-drawn items: first opening %.3f ms, later openings %.3f ms (goal %.0f ms)\n", Items,
        firstOpen * 1000, open * 1000, GoalSeconds * 1000);
    return firstOpen <= GoalSeconds ? 0 : 1;
}
