// The shortcut bar on its hot paths: one frame of a group's animated opening over a child area
// of 600 pixels (goal: within the 3 ms the frame sleeps, the sleep itself on the fake clock), and,
// inside the bar, a hot-tracking step over a list of 1,000 items (goal 0.5 ms) and a drag-over
// step of an item (goal 1 ms).
// Usage: bench_shortcutbar [rounds] (default 20; the steps run 50 times as often).

#include <cstdlib>
#include <string>
#include <vector>

#include "bench/BenchSupport.h"
#include "bench/ShortcutBench.h"
#include "platform/framework/Wnd.h"
#include "platform/user/Threads.h"
#include "platform/user/User.h"
#include "platform/user/WindowDC.h"
#include "toolkit/ShortcutBar.h"

int main(int argc, char** argv)
{
    long rounds = argc > 1 ? std::atol(argv[1]) : 20;
    const shortcutbench::Reporter Report{"shortcutbar"};
    long steps = rounds * 50;
    benchsupport::WorkFolder scratch("brimvale-bench-shortcutbar");
    benchsupport::UseWindowFolders(scratch.Path());
    platform::ui::InstallDrawing();

    CWnd parent;
    if (!parent.CreateEx(0, nullptr, u"Shortcut bar benchmark", WS_OVERLAPPED | WS_VISIBLE | WS_CLIPCHILDREN, 0, 0,
                         300, 720, nullptr, nullptr)) {
        std::fprintf(stderr, "the window could not be made\n");
        return 1;
    }
    // Three 18-pixel headers and margins of 5 around a child area of 600 pixels.
    auto* bar = new CTkShortcutBar;
    bar->Create(WS_VISIBLE, CRect(0, 0, 220, 3 * 18 + 600 + 10), &parent, 7,
        TKSB_EDITLABELS | TKSB_ANIMATE | TKSB_UNDERLINEHOT);
    HIMAGELIST images = shortcutbench::MakeImages();
    std::vector<TkShortcutGroup> groups;
    for (const char16_t* name : {u"Backup", u"Restore", u"Synchronise"}) {
        _tagSHB_GROUPINFO info{};
        info.mask = TKSBG_TEXT;
        info.text = const_cast<LPWSTR>(name);
        info.textLength = static_cast<int>(std::char_traits<char16_t>::length(name));
        groups.push_back(bar->InsertGroup(&info));
        shortcutbench::FillList(*bar->GetGroupList(groups.back()), images, groups.size() == 1 ? 1000 : 40);
    }
    bar->ExpandGroup(groups[0]);
    ::UpdateWindow(parent.m_hWnd);

    // Each opening runs 600 / 20 - 1 frames; the sleeps between them go to the fake clock.
    platform::ui::SetFakeSleep(true);
    long frames = 0;
    double seconds = benchsupport::TimeOf([&] {
        for (long i = 0; i < rounds; ++i) {
            bar->ExpandGroup(groups[static_cast<std::size_t>(i % 2 == 0 ? 2 : 0)]);
            frames += static_cast<long>(platform::ui::FakeSleeps().size());
            platform::ui::SetFakeSleep(false);
            platform::ui::SetFakeSleep(true);
        }
    });
    platform::ui::SetFakeSleep(false);
    if (frames == 0) {
        std::fprintf(stderr, "no animation frame ran\n");
        return 1;
    }
    Report("animation frame over a 600-pixel child area (the opening's layout and repaint included)", seconds, frames,
        3.0);

    bar->ExpandGroup(groups[0]);
    CTkSHBListCtrl* list = bar->GetGroupList(groups[0]);
    ::UpdateWindow(parent.m_hWnd);
    Report("hot-tracking step in the bar", benchsupport::TimeOf([&] {
        for (long i = 0; i < steps; ++i) {
            shortcutbench::HotTrackStep(*list, i);
            ::UpdateWindow(list->m_hWnd);
        }
    }), steps, 0.5);

    {
        shortcutbench::DraggedShortcut dragged;
        Report("drag-over step in the bar", benchsupport::TimeOf([&] {
            for (long i = 0; i < steps; ++i) {
                dragged.DragOverStep(*list, i);
                ::UpdateWindow(list->m_hWnd);
            }
        }), steps, 1.0);
    }

    delete bar;
    parent.DestroyWindow();
    ImageList_Destroy(images);
    return 0;
}
