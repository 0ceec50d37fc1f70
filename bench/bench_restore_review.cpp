// The restore review with 100,000 rows: the time to open it (every row listed, counted), to sort
// it by one column (a header click on "Status") and to repaint it (which should draw the visible
// rows only). Prints the best of the rounds of each against the goal of 1 s; there is no peer tool
// for a dialog. Usage: bench_restore_review [rounds] (default 3).

#include <algorithm>
#include <cstdio>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "RestoreReviewIds.h"
#include "bench/BenchSupport.h"
#include "bench/DialogBench.h"
#include "dialogs/RestoreDlg.h"
#include "engine/RestoreItems.h"
#include "platform/controls/Controls.h"
#include "platform/display/TestDriver.h"
#include "platform/user/User.h"

namespace {

constexpr double GoalSeconds = 1.0;
constexpr int Rows = 100000;

std::vector<RestoreFileEntry> MakeEntries()
{
    std::vector<RestoreFileEntry> entries(Rows);
    for (int i = 0; i < Rows; ++i) {
        RestoreFileEntry& entry = entries[static_cast<size_t>(i)];
        std::u16string name = u"C:\\Data\\Reports\\report " + platform::ToUtf16(std::to_string(i)) + u".doc";
        // A fifth missing on disk, the rest newer, identical or older in turn; every file has its
        // own minute, so no two rows share a time text.
        if (i % 5 != 0)
            entry.targetPath = name.c_str();
        entry.backupPath = (u"E:\\Backups\\Docs\\" + name.substr(3)).c_str();
        entry.targetTime = 1768471200 - static_cast<std::int64_t>(i) * 61;
        entry.backupTime = entry.targetTime + (i % 3 - 1) * 3600;
        entry.targetSize = entry.backupSize = static_cast<DWORD>(i);
    }
    return entries;
}

struct Figures {
    double open = 1e9;
    double sort = 1e9;
    double paint = 1e9;
    int listed = 0;
};

void Round(std::vector<RestoreFileEntry>& entries, Figures& best)
{
    CRestoreDlg dialog;
    dialog.m_entries = &entries;
    best.open = std::min(best.open, benchsupport::TimeOf([&] {
        dialog.Create(IDD_RESTORE_DATA);
        dialog.ShowWindow(SW_SHOW);
    }));
    platform::ui::TestDriver::PumpUntilIdle();
    HWND list = dialog.m_list.GetSafeHwnd();
    best.listed = static_cast<int>(SendMessageW(list, LVM_GETITEMCOUNT, 0, 0));

    NMLISTVIEW click{};
    click.hdr.hwndFrom = list;
    click.hdr.idFrom = IDC_RESTORE_LIST;
    click.hdr.code = LVN_COLUMNCLICK;
    click.iItem = -1;
    click.iSubItem = 5;
    best.sort = std::min(best.sort, benchsupport::TimeOf([&] {
        dialog.SendMessage(WM_NOTIFY, IDC_RESTORE_LIST, reinterpret_cast<LPARAM>(&click));
    }));
    platform::ui::TestDriver::PumpUntilIdle();

    SendMessageW(list, LVM_ENSUREVISIBLE, static_cast<WPARAM>(Rows / 2), FALSE);
    platform::ui::TestDriver::PumpUntilIdle();
    best.paint = std::min(best.paint, benchsupport::TimeOf([&] {
        InvalidateRect(list, nullptr, TRUE);
        UpdateWindow(list);
    }));
    dialog.DestroyWindow();
    platform::ui::TestDriver::PumpUntilIdle();
}

} // namespace

int main(int argc, char** argv)
{
    int rounds = argc > 1 ? std::max(1, std::atoi(argv[1])) : 3;
    auto work = benchsupport::StartDialogBench("bench-restore-review");

    std::vector<RestoreFileEntry> entries = MakeEntries();
    Figures best;
    for (int round = 0; round < rounds; ++round)
        Round(entries, best);
    std::printf("restore review, %d rows (%d listed), best of %d:\n", Rows, best.listed, rounds);
    std::printf("  opening: %.3f s (goal %.1f s)\n", best.open, GoalSeconds);
    std::printf("  sorting by one column: %.3f s (goal %.1f s)\n", best.sort, GoalSeconds);
    std::printf("  one repaint: %.4f s (goal %.1f s)\n", best.paint, GoalSeconds);
    bool ok = best.listed == Rows && best.open <= GoalSeconds && best.sort <= GoalSeconds && best.paint <= GoalSeconds;
    std::error_code ignored;
    std::filesystem::remove_all(work, ignored);
    return ok ? 0 : 1;
}
