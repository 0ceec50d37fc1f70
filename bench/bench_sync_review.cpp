// The synchronisation review with 100,000 changed items: opening the dialog (all rows made), one
// repaint of the list, one bulk button ("Mirror left to right" over every row) and "Start
// synchronize" writing every action back. Prints the best of the rounds of each against the goal
// of 1 s; there is no peer tool for a dialog. Usage: bench_sync_review [rounds] (default 3).

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "SyncIds.h"
#include "bench/BenchSupport.h"
#include "bench/DialogBench.h"
#include "dialogs/SyncFoldersDlg.h"
#include "engine/RunGlobals.h"
#include "platform/base/Printf.h"
#include "platform/controls/Controls.h"
#include "platform/display/TestDriver.h"
#include "platform/user/User.h"

namespace {

constexpr double GoalSeconds = 1.0;
constexpr int ItemCount = 100000;

// Item 1234 gets the tail folder001\file001234.txt, so its first path is
// D:\Work\folder001\file001234.txt and its second path is E:\Copy\folder001\file001234.txt; one
// thousand files share each folder.
std::vector<SyncItem> MakeItems()
{
    std::vector<SyncItem> items(ItemCount);
    for (int i = 0; i < ItemCount; ++i) {
        std::u16string tail = platform::FormatWide(u"folder%03d\\file%06d.txt", i / 1000, i);
        std::u16string first = u"D:\\Work\\" + tail, second = u"E:\\Copy\\" + tail;
        std::copy(first.begin(), first.end(), items[static_cast<size_t>(i)].firstPath);
        std::copy(second.begin(), second.end(), items[static_cast<size_t>(i)].secondPath);
        // The status cycles through five values, so each one covers 20,000 items.
        items[static_cast<size_t>(i)].status = i % 5;
    }
    return items;
}

struct Times {
    // Each figure starts at 1e9 so that the first round's time replaces it through std::min.
    double open = 1e9, repaint = 1e9, bulk = 1e9, start = 1e9;
};

// Returns false when the dialog is not made, when its list lacks any row, or when the expected
// actions are not found. The items are shared across rounds, so each later round starts from the
// actions that the earlier ones wrote.
bool Round(std::vector<SyncItem>& items, Times& best)
{
    CSyncFoldersDlg dialog;
    dialog.m_firstPath = u"D:\\Work";
    dialog.m_secondPath = u"E:\\Copy";
    dialog.m_items = &items;
    bool made = false;
    // Only Create is timed for the opening; showing the dialog and pumping its messages come
    // afterwards.
    best.open = std::min(best.open, benchsupport::TimeOf([&] { made = dialog.Create(IDD_SYNC_FOLDERS); }));
    if (!made || dialog.m_list.GetItemCount() != ItemCount)
        return false;
    dialog.ShowWindow(SW_SHOW);
    platform::ui::TestDriver::PumpUntilIdle();
    HWND list = dialog.m_list.m_hWnd;
    best.repaint = std::min(best.repaint, benchsupport::TimeOf([&] {
        RedrawWindow(list, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW);
    }));
    // The bulk figure includes the repaint that follows the button, so it measures the full
    // visible effect.
    best.bulk = std::min(best.bulk, benchsupport::TimeOf([&] {
        dialog.SendMessage(WM_COMMAND, MAKEWPARAM(IDC_SYNC_MIRROR_LEFT_TO_RIGHT, BN_CLICKED), 0);
        RedrawWindow(list, nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
    }));
    best.start = std::min(best.start, benchsupport::TimeOf([&] {
        dialog.SendMessage(WM_COMMAND, MAKEWPARAM(IDC_SYNC_START, BN_CLICKED), 0);
    }));
    // Only rows 0 and 1 are checked, which have statuses 0 and 1; the round counts as written when
    // they carry these two actions.
    bool written = items.front().action == SyncDeleteSecond && items[1].action == SyncCopyFirstToSecond;
    dialog.DestroyWindow();
    platform::ui::TestDriver::PumpUntilIdle();
    return written;
}

} // namespace

int main(int argc, char** argv)
{
    int rounds = argc > 1 ? std::max(1, std::atoi(argv[1])) : 3;
    auto work = benchsupport::StartDialogBench("bench-sync-review");

    std::vector<SyncItem> items = MakeItems();
    Times best;
    bool ok = true;
    // The loop stops at the first failed round, and nothing is printed for the rounds before it.
    for (int round = 0; round < rounds && ok; ++round)
        ok = Round(items, best);
    if (!ok) {
        std::printf("the review could not be opened with its %d rows, or wrote no actions\n", ItemCount);
    } else {
        std::printf("opening the review with 100,000 rows: %.3f s (goal %.1f s)\n", best.open, GoalSeconds);
        std::printf("one repaint of the list: %.3f s (goal %.1f s)\n", best.repaint, GoalSeconds);
        std::printf("\"Mirror left to right\" over every row, then a repaint: %.3f s (goal %.1f s)\n", best.bulk,
                    GoalSeconds);
        std::printf("\"Start synchronize\" writing every action: %.3f s (goal %.1f s)\n", best.start, GoalSeconds);
        // The result is a pass only if all four best times are within the goal.
        ok = best.open <= GoalSeconds && best.repaint <= GoalSeconds && best.bulk <= GoalSeconds &&
             best.start <= GoalSeconds;
    }
    std::error_code ignored;
    std::filesystem::remove_all(work, ignored);
    return ok ? 0 : 1;
}
