// The shortcut bar on its hot paths: one frame of a group's animated opening over a child area
// of 600 pixels (goal: within the 3 ms the frame sleeps, the sleep itself on the fake clock), and,
// inside the bar, a hot-tracking step over a list of 1,000 items (goal 0.5 ms) and a drag-over
// step of an item (goal 1 ms).
// Usage: bench_shortcutbar [rounds] (default 20; the steps run 50 times as often).

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include <unistd.h>

#include "bench/BenchSupport.h"
#include "platform/base/GlobalMemory.h"
#include "platform/controls/Controls.h"
#include "platform/framework/OleDataObject.h"
#include "platform/framework/OleDataSource.h"
#include "platform/framework/Wnd.h"
#include "platform/gdi/ImageList.h"
#include "platform/user/Input.h"
#include "platform/user/Threads.h"
#include "platform/user/User.h"
#include "platform/user/WindowDC.h"
#include "toolkit/DragRecords.h"
#include "toolkit/SHBDragData.h"
#include "toolkit/ShortcutBar.h"

namespace {

void Report(const char* what, double seconds, long runs, double goalMs)
{
    double ms = seconds / static_cast<double>(runs) * 1e3;
    std::printf("shortcutbar : %s, %.4f ms (goal %.1f ms, ratio %.3f)\n", what, ms, goalMs, ms / goalMs);
}

} // namespace

int main(int argc, char** argv)
{
    long rounds = argc > 1 ? std::atol(argv[1]) : 20;
    long steps = rounds * 50;
    auto scratch = std::filesystem::temp_directory_path() / ("brimvale-bench-shortcutbar-" + std::to_string(getpid()));
    std::filesystem::create_directories(scratch / "runtime");
    setenv("BRIMVALE_PREFIX", (scratch / "prefix").c_str(), 1);
    setenv("BRIMVALE_RUNTIME_DIR", (scratch / "runtime").c_str(), 1);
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
    HIMAGELIST images = ImageList_Create(32, 32, ILC_COLOR32 | ILC_MASK, 4, 4);
    ImageList_SetImageCount(images, 4);
    std::vector<TkShortcutGroup> groups;
    for (const char16_t* name : {u"Backup", u"Restore", u"Synchronise"}) {
        _tagSHB_GROUPINFO info{};
        info.mask = TKSBG_TEXT;
        info.text = const_cast<LPWSTR>(name);
        info.textLength = static_cast<int>(std::char_traits<char16_t>::length(name));
        groups.push_back(bar->InsertGroup(&info));
        CTkSHBListCtrl* list = bar->GetGroupList(groups.back());
        list->SetImageList(images, LVSIL_NORMAL);
        for (int i = 0; i < (groups.size() == 1 ? 1000 : 40); ++i) {
            std::u16string text = u"Shortcut number " + std::u16string(1, static_cast<char16_t>(u'A' + i % 26));
            list->InsertItem(i, text.c_str(), i % 4);
        }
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
            POINT at{100, 20 + static_cast<LONG>((i * 7) % 560)};
            ::ClientToScreen(list->m_hWnd, &at);
            ::SetCursorPos(at.x, at.y);
            list->SendMessage(WM_MOUSEMOVE, 0, MAKELPARAM(100, 20 + (i * 7) % 560));
            ::UpdateWindow(list->m_hWnd);
        }
    }), steps, 0.5);

    TkShortcutDragItem item;
    item.text = u"Dragged";
    std::vector<BYTE> block = TkWriteShortcutDragData(item);
    auto* source = new COleDataSource;
    HGLOBAL global = ::GlobalAlloc(GMEM_MOVEABLE, block.size());
    std::memcpy(::GlobalLock(global), block.data(), block.size());
    ::GlobalUnlock(global);
    source->CacheGlobalData(static_cast<CLIPFORMAT>(TkShortcutItemFormat()), global);
    COleDataObject data;
    data.Attach(source->GetDataObject(), FALSE);
    Report("drag-over step in the bar", benchsupport::TimeOf([&] {
        for (long i = 0; i < steps; ++i) {
            TkDropTargetRecord record{};
            record.window = list;
            record.dataObject = &data;
            record.x = 100;
            record.y = 20 + static_cast<LONG>((i * 7) % 560);
            list->SendMessage(WM_TK_DRAGOVER, 0, reinterpret_cast<LPARAM>(&record));
            ::UpdateWindow(list->m_hWnd);
        }
    }), steps, 1.0);
    data.Release();
    source->InternalRelease();

    delete bar;
    parent.DestroyWindow();
    ImageList_Destroy(images);
    std::filesystem::remove_all(scratch);
    return 0;
}
