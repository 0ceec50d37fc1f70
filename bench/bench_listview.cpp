// A report list of 1,000 and 10,000 rows with three columns (the review dialogs' case): the time
// to insert every row, to sort them by the program's callback, and to paint a full page, which
// should touch the visible rows only and so not grow with the count. Prints each figure per size
// against the goals (all inserts 50 ms, a paint 5 ms); there is no peer tool for list views.
// Usage: bench_listview [repetitions] (default 5).

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "bench/BenchSupport.h"
#include "platform/controls/Controls.h"
#include "platform/display/TestDriver.h"
#include "platform/user/User.h"
#include "platform/user/WindowDC.h"

namespace {

constexpr double InsertGoal = 0.050;
constexpr double PaintGoal = 0.005;

struct Figures {
    double insert = 1e9;
    double sort = 1e9;
    double paint = 1e9;
};

// Descending by item data, so the sort moves every row.
int Descending(LPARAM a, LPARAM b, LPARAM) { return a < b ? 1 : a > b ? -1 : 0; }

Figures Measure(int rows, int repetitions)
{
    Figures best;
    std::vector<std::u16string> names;
    for (int i = 0; i < rows; ++i)
        names.push_back(u"C:\\Data\\Reports\\report " + platform::ToUtf16(std::to_string(i)) + u".doc");
    for (int round = 0; round < repetitions; ++round) {
        HWND owner = CreateWindowExW(0, u"ListBenchOwner", u"", WS_POPUP | WS_VISIBLE, 0, 0, 640, 480, nullptr, nullptr, nullptr, nullptr);
        HWND list = CreateWindowExW(WS_EX_CLIENTEDGE, WC_LISTVIEWW, u"", WS_CHILD | WS_VISIBLE | LVS_REPORT | LVS_SHOWSELALWAYS, 0, 0, 640,
            480, owner, reinterpret_cast<HMENU>(1), nullptr, nullptr);
        const char16_t* titles[] = {u"Source file name", u"File time", u"Status"};
        for (int c = 0; c < 3; ++c) {
            LVCOLUMNW column{};
            column.mask = LVCF_TEXT | LVCF_WIDTH;
            column.pszText = const_cast<LPWSTR>(titles[c]);
            column.cx = c == 0 ? 300 : 150;
            SendMessageW(list, LVM_INSERTCOLUMNW, static_cast<WPARAM>(c), reinterpret_cast<LPARAM>(&column));
        }
        platform::ui::TestDriver::PumpUntilIdle();
        best.insert = std::min(best.insert, benchsupport::TimeOf([&] {
            for (int i = 0; i < rows; ++i) {
                LVITEMW item{};
                item.mask = LVIF_TEXT | LVIF_PARAM;
                item.iItem = i;
                item.pszText = names[static_cast<size_t>(i)].data();
                item.lParam = i;
                int at = static_cast<int>(SendMessageW(list, LVM_INSERTITEMW, 0, reinterpret_cast<LPARAM>(&item)));
                LVITEMW cell{};
                cell.iSubItem = 1;
                cell.pszText = const_cast<LPWSTR>(u"3/4/2026, 10:15 AM");
                SendMessageW(list, LVM_SETITEMTEXTW, static_cast<WPARAM>(at), reinterpret_cast<LPARAM>(&cell));
                cell.iSubItem = 2;
                cell.pszText = const_cast<LPWSTR>(u"newer");
                SendMessageW(list, LVM_SETITEMTEXTW, static_cast<WPARAM>(at), reinterpret_cast<LPARAM>(&cell));
            }
        }));
        platform::ui::TestDriver::PumpUntilIdle();
        best.sort = std::min(best.sort, benchsupport::TimeOf([&] {
            SendMessageW(list, LVM_SORTITEMS, 0, reinterpret_cast<LPARAM>(&Descending));
        }));
        platform::ui::TestDriver::PumpUntilIdle();
        SendMessageW(list, LVM_ENSUREVISIBLE, static_cast<WPARAM>(rows / 2), FALSE);
        platform::ui::TestDriver::PumpUntilIdle();
        for (int paint = 0; paint < 10; ++paint)
            best.paint = std::min(best.paint, benchsupport::TimeOf([&] {
                InvalidateRect(list, nullptr, TRUE);
                UpdateWindow(list);
            }));
        DestroyWindow(owner);
    }
    return best;
}

} // namespace

int main(int argc, char** argv)
{
    int repetitions = argc > 1 ? std::max(1, std::atoi(argv[1])) : 5;
    platform::ui::InstallDrawing();
    platform::ui::RegisterListViewClass();
    WNDCLASSEXW wc{};
    wc.cbSize = sizeof wc;
    wc.lpfnWndProc = DefWindowProcW;
    wc.lpszClassName = u"ListBenchOwner";
    RegisterClassExW(&wc);
    bool met = true;
    for (int rows : {1000, 10000}) {
        Figures f = Measure(rows, repetitions);
        std::printf("report list of %5d rows: insert all %8.3f ms (goal %.0f), sort by callback %8.3f ms, paint a page %6.3f ms (goal %.0f)\n",
            rows, f.insert * 1000, InsertGoal * 1000, f.sort * 1000, f.paint * 1000, PaintGoal * 1000);
        met = met && f.insert <= InsertGoal && f.paint <= PaintGoal;
    }
    return met ? 0 : 1;
}
