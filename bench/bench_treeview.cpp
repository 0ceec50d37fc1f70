// A tree of 1,000 and of 10,000 items (groups of 99 tasks under 100 roots, or 10 groups of 99):
// the time to insert every item, expand them all, select the last one (which scrolls it into
// view) and paint once, then a repaint alone. Paints draw the rows on screen only, so a paint
// should cost the same at both sizes. Goals: inserting 10,000 items within 50 ms, a paint
// within 5 ms.
// Usage: bench_treeview [repaints] (default 200).

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "bench/BenchSupport.h"
#include "platform/controls/Controls.h"
#include "platform/display/TestDriver.h"
#include "platform/gdi/GdiObjects.h"
#include "platform/user/User.h"
#include "platform/user/WindowDC.h"

namespace {

// All four times are in seconds: main multiplies them by 1e3 to print milliseconds and compares
// insert with 0.05 for the 50 ms goal; paint alone is the mean of one repaint.
struct Times {
    double insert, expand, select, paint;
};

// The phases run in a fixed order that each depends on: expanding needs the roots collected while
// inserting, selecting needs the last item, and the repaints then measure a fully expanded tree
// scrolled to its end.
Times Run(int items, int repaints)
{
    HWND owner = CreateWindowExW(0, u"BenchTreeOwner", u"", WS_POPUP | WS_VISIBLE, 0, 0, 400, 600, nullptr, nullptr, nullptr, nullptr);
    HWND tree = CreateWindowExW(WS_EX_CLIENTEDGE, WC_TREEVIEWW, u"",
        WS_CHILD | WS_VISIBLE | TVS_HASBUTTONS | TVS_HASLINES | TVS_LINESATROOT | TVS_SHOWSELALWAYS, 0, 0, 400, 600, owner,
        reinterpret_cast<HMENU>(1), nullptr, nullptr);
    // The negative height asks for a character height of 11 logical units rather than a cell
    // height.
    HFONT font = CreateFontW(-11, 0, 0, 0, FW_NORMAL, 0, 0, 0, DEFAULT_CHARSET, 0, 0, 0, 0, u"MS Sans Serif");
    SendMessageW(tree, WM_SETFONT, reinterpret_cast<WPARAM>(font), TRUE);
    // Pumping first keeps the messages left over from creating the windows out of the insert time.
    platform::ui::TestDriver::PumpUntilIdle();
    std::vector<HTREEITEM> roots;
    HTREEITEM last = nullptr;
    Times t{};
    // Every index divisible by 100 starts a new root group and the next 99 go under it: for 1,000
    // items, i = 0, 100, ..., 900 give 10 roots of 99 children each; for 10,000 items, 100 roots.
    t.insert = benchsupport::TimeOf([&] {
        TVINSERTSTRUCTW insert{};
        insert.hInsertAfter = TVI_LAST;
        insert.item.mask = TVIF_TEXT | TVIF_PARAM;
        HTREEITEM group = nullptr;
        for (int i = 0; i < items; ++i) {
            bool isGroup = i % 100 == 0;
            insert.hParent = isGroup ? TVI_ROOT : group;
            // The const_cast only fits the literal to the field's non-const pointer type.
            insert.item.pszText = const_cast<LPWSTR>(isGroup ? u"Group of tasks" : u"Backup of C:\\Documents and Settings");
            insert.item.lParam = i;
            // After the loop, last is item items - 1, which is never a multiple of 100, so it is
            // the 99th child of the last group.
            last = reinterpret_cast<HTREEITEM>(SendMessageW(tree, TVM_INSERTITEMW, 0, reinterpret_cast<LPARAM>(&insert)));
            if (isGroup) {
                group = last;
                roots.push_back(group);
            }
        }
    });
    // Only the roots are expanded, since no child has children of its own.
    t.expand = benchsupport::TimeOf([&] {
        for (HTREEITEM root : roots)
            SendMessageW(tree, TVM_EXPAND, TVE_EXPAND, reinterpret_cast<LPARAM>(root));
    });
    t.select = benchsupport::TimeOf([&] {
        // TVGN_CARET makes the item the selected one, and UpdateWindow paints at once, so the
        // paint falls inside this time.
        SendMessageW(tree, TVM_SELECTITEM, TVGN_CARET, reinterpret_cast<LPARAM>(last));
        UpdateWindow(tree);
    });
    t.paint = benchsupport::TimeOf([&] {
        for (int i = 0; i < repaints; ++i) {
            // Erasing as well as invalidating the whole client area makes each pass a full
            // repaint, and UpdateWindow paints it before the next pass.
            InvalidateRect(tree, nullptr, TRUE);
            UpdateWindow(tree);
        }
    }) / repaints;
    // Destroying the owner also destroys the tree, its child; the font is deleted only after that,
    // because the tree was still using it.
    DestroyWindow(owner);
    DeleteObject(font);
    return t;
}

} // namespace

int main(int argc, char** argv)
{
    // The count is at least 1, so the division in Run never divides by zero; a non-numeric
    // argument makes atoi return 0, which becomes 1.
    int repaints = argc > 1 ? std::max(1, std::atoi(argv[1])) : 200;
    platform::ui::InstallDrawing();
    platform::ui::RegisterTreeViewClass();
    WNDCLASSEXW wc{};
    wc.cbSize = sizeof wc;
    wc.lpfnWndProc = DefWindowProcW;
    wc.lpszClassName = u"BenchTreeOwner";
    RegisterClassExW(&wc);
    // These hold the repaint times of the small and the large tree for the ratio printed at the
    // end.
    double small = 0, large = 0;
    for (int items : {1000, 10000}) {
        Times t = Run(items, repaints);
        std::printf("tree of %5d items: insert %7.2f ms, expand all %6.2f ms, select the last and paint %6.2f ms, "
                    "repaint %5.2f ms\n",
            items, t.insert * 1e3, t.expand * 1e3, t.select * 1e3, t.paint * 1e3);
        (items == 1000 ? small : large) = t.paint;
        if (items == 10000)
            std::printf("goals: insert 10000 items %s 50 ms, a paint %s 5 ms\n", t.insert <= 0.05 ? "within" : "OVER",
                t.paint <= 0.005 ? "within" : "OVER");
    }
    // The ratio is guarded so that a zero small time prints 0.0 instead of dividing by zero.
    std::printf("repaint ratio 10000 / 1000 items: %.2f (goal: about 1.0)\n", small > 0 ? large / small : 0.0);
    return 0;
}
