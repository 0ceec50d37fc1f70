// The shortcut bar's item list on its hot paths: the layout and a whole repaint of a list of 1,000
// items (goal 5 ms each), a hot-tracking step as the mouse moves over it (goal 0.5 ms) and a
// drag-over step of an item (goal 1 ms).
// Usage: bench_shortcutlist [rounds] (default 50; the steps run 20 times as often).

#include <cstdlib>

#include "bench/BenchSupport.h"
#include "bench/ShortcutBench.h"
#include "platform/framework/Wnd.h"
#include "platform/user/Paint.h"
#include "platform/user/User.h"
#include "platform/user/WindowDC.h"
#include "toolkit/SHBListCtrl.h"

int main(int argc, char** argv)
{
    long rounds = argc > 1 ? std::atol(argv[1]) : 50;
    const shortcutbench::Reporter Report{"shortcutlist"};
    long steps = rounds * 20;
    benchsupport::WorkFolder scratch("brimvale-bench-shortcutlist");
    benchsupport::UseWindowFolders(scratch.Path());
    platform::ui::InstallDrawing();

    CWnd parent;
    if (!parent.CreateEx(0, nullptr, u"Shortcut list benchmark", WS_OVERLAPPED | WS_VISIBLE, 0, 0, 300, 700, nullptr,
                         nullptr)) {
        std::fprintf(stderr, "the window could not be made\n");
        return 1;
    }
    CTkSHBListCtrl list;
    list.Create(WS_CHILD | WS_VISIBLE | LVS_ICON | LVS_SHOWSELALWAYS, CRect(0, 0, 200, 600), &parent, 5);
    HIMAGELIST images = shortcutbench::MakeImages();
    shortcutbench::FillList(list, images, 1000);

    Report("layout of 1,000 items", benchsupport::TimeOf([&] {
        for (long i = 0; i < rounds; ++i)
            list.RecalcLayout();
    }), rounds, 5.0);
    list.ScrollBy(0, 20000);
    Report("repaint of a scrolled list of 1,000 items", benchsupport::TimeOf([&] {
        for (long i = 0; i < rounds; ++i)
            ::RedrawWindow(list.m_hWnd, nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
    }), rounds, 5.0);
    Report("hot-tracking step", benchsupport::TimeOf([&] {
        for (long i = 0; i < steps; ++i)
            shortcutbench::HotTrackStep(list, i);
    }), steps, 0.5);

    {
        shortcutbench::DraggedShortcut dragged;
        Report("drag-over step", benchsupport::TimeOf([&] {
            for (long i = 0; i < steps; ++i)
                dragged.DragOverStep(list, i);
        }), steps, 1.0);
    }

    list.DestroyWindow();
    parent.DestroyWindow();
    ImageList_Destroy(images);
    return 0;
}
