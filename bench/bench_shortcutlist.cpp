// The shortcut bar's item list on its hot paths: the layout and a whole repaint of a list of 1,000
// items (goal 5 ms each), a hot-tracking step as the mouse moves over it (goal 0.5 ms) and a
// drag-over step of an item (goal 1 ms).
// Usage: bench_shortcutlist [rounds] (default 50; the steps run 20 times as often).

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
#include "platform/user/Paint.h"
#include "platform/user/User.h"
#include "platform/user/WindowDC.h"
#include "toolkit/DragRecords.h"
#include "toolkit/SHBDragData.h"
#include "toolkit/SHBListCtrl.h"

namespace {

void Report(const char* what, double seconds, long runs, double goalMs)
{
    double ms = seconds / static_cast<double>(runs) * 1e3;
    std::printf("shortcutlist : %s, %.4f ms (goal %.1f ms, ratio %.3f)\n", what, ms, goalMs, ms / goalMs);
}

} // namespace

int main(int argc, char** argv)
{
    long rounds = argc > 1 ? std::atol(argv[1]) : 50;
    long steps = rounds * 20;
    auto scratch = std::filesystem::temp_directory_path() / ("brimvale-bench-shortcutlist-" + std::to_string(getpid()));
    std::filesystem::create_directories(scratch / "runtime");
    setenv("BRIMVALE_PREFIX", (scratch / "prefix").c_str(), 1);
    setenv("BRIMVALE_RUNTIME_DIR", (scratch / "runtime").c_str(), 1);
    platform::ui::InstallDrawing();

    CWnd parent;
    if (!parent.CreateEx(0, nullptr, u"Shortcut list benchmark", WS_OVERLAPPED | WS_VISIBLE, 0, 0, 300, 700, nullptr,
                         nullptr)) {
        std::fprintf(stderr, "the window could not be made\n");
        return 1;
    }
    CTkSHBListCtrl list;
    list.Create(WS_CHILD | WS_VISIBLE | LVS_ICON | LVS_SHOWSELALWAYS, CRect(0, 0, 200, 600), &parent, 5);
    HIMAGELIST images = ImageList_Create(32, 32, ILC_COLOR32 | ILC_MASK, 4, 4);
    ImageList_SetImageCount(images, 4);
    list.SetImageList(images, LVSIL_NORMAL);
    for (int i = 0; i < 1000; ++i) {
        std::u16string text = u"Shortcut number " + std::u16string(1, static_cast<char16_t>(u'A' + i % 26));
        list.InsertItem(i, text.c_str(), i % 4);
    }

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
        for (long i = 0; i < steps; ++i) {
            // The list reads the cursor itself, as it does on its timer.
            POINT at{100, 20 + static_cast<LONG>((i * 7) % 560)};
            ::ClientToScreen(list.m_hWnd, &at);
            ::SetCursorPos(at.x, at.y);
            list.SendMessage(WM_MOUSEMOVE, 0, MAKELPARAM(100, 20 + (i * 7) % 560));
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
    Report("drag-over step", benchsupport::TimeOf([&] {
        for (long i = 0; i < steps; ++i) {
            TkDropTargetRecord record{};
            record.window = &list;
            record.dataObject = &data;
            record.x = 100;
            record.y = 20 + static_cast<LONG>((i * 7) % 560);
            list.SendMessage(WM_TK_DRAGOVER, 0, reinterpret_cast<LPARAM>(&record));
        }
    }), steps, 1.0);
    data.Release();
    source->InternalRelease();

    list.DestroyWindow();
    parent.DestroyWindow();
    ImageList_Destroy(images);
    std::filesystem::remove_all(scratch);
    return 0;
}
