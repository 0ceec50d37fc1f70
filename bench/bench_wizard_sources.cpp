// Page 1 of the new-task wizard on large folders: expanding a folder of n files and n / 10
// subfolders in the source tree, and adding n items to the list one by one, for n = 1,000 and
// 10,000 (expanding) and 100 and 1,000 (adding). Prints the best of three runs of each and the
// growth from the small to the large case against n log n; the goal is under 0.5 s each. There is
// no peer tool for a wizard page. Usage: bench_wizard_sources [rounds] (default 3).

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "BrimvaleResources.h"
#include "WizardIds.h"
#include "bench/BenchSupport.h"
#include "dialogs/BackupWizMainDlg.h"
#include "engine/SourceItem.h"
#include "platform/base/ResourceModule.h"
#include "platform/controls/Controls.h"
#include "platform/display/TestDriver.h"
#include "platform/files/DriveCalls.h"
#include "platform/files/DriveTable.h"
#include "platform/framework/ControlWrappers.h"
#include "platform/registry/Profile.h"
#include "platform/user/User.h"
#include "platform/user/WindowDC.h"

namespace {

constexpr double GoalSeconds = 0.5;

// A folder "big<n>" on drive G: with n files and n / 10 subfolders (each holding one file).
std::u16string MakeFolder(const std::filesystem::path& root, int files)
{
    std::string name = "big" + std::to_string(files);
    auto folder = root / name;
    std::filesystem::create_directories(folder);
    for (int i = 0; i < files; ++i)
        std::ofstream(folder / ("file" + std::to_string(i) + ".txt")) << i;
    for (int i = 0; i < files / 10; ++i) {
        auto sub = folder / ("folder" + std::to_string(i));
        std::filesystem::create_directories(sub);
        std::ofstream(sub / "inside.txt") << i;
    }
    return std::u16string(name.begin(), name.end());
}

struct Page {
    std::vector<SourceItem> items;
    CBackupWizMainDlg dialog;
    // The page open, and the folder's item in its tree; null when either fails.
    HTREEITEM OpenAt(const std::u16string& folder)
    {
        dialog.SetSourceItems(&items);
        if (!dialog.Create(IDD_BACKUP_WIZ_MAIN))
            return nullptr;
        return dialog.FindTreeItem({u"File system", u"BENCH (G:)", folder.c_str()});
    }
    ~Page()
    {
        if (dialog.m_hWnd)
            dialog.DestroyWindow();
        platform::ui::TestDriver::PumpUntilIdle();
    }
};

double TimeExpansion(const std::u16string& folder, size_t* children)
{
    Page page;
    HTREEITEM item = page.OpenAt(folder);
    if (!item)
        return -1;
    auto start = std::chrono::steady_clock::now();
    page.dialog.m_tree.Expand(item, TVE_EXPAND);
    double seconds = benchsupport::Seconds(start);
    *children = 0;
    for (HTREEITEM child = page.dialog.m_tree.GetChildItem(item); child; child = page.dialog.m_tree.GetNextSiblingItem(child))
        ++*children;
    return seconds;
}

double TimeAdding(const std::u16string& folder, int count, size_t* added)
{
    Page page;
    HTREEITEM item = page.OpenAt(folder);
    if (!item)
        return -1;
    page.dialog.m_tree.Expand(item, TVE_EXPAND);
    std::vector<HTREEITEM> files;
    for (HTREEITEM child = page.dialog.m_tree.GetChildItem(item); child && static_cast<int>(files.size()) < count;
         child = page.dialog.m_tree.GetNextSiblingItem(child))
        if (page.dialog.m_tree.GetItemData(child) == SourceTreeFile)
            files.push_back(child);
    auto start = std::chrono::steady_clock::now();
    for (HTREEITEM file : files) {
        page.dialog.m_tree.SelectItem(file);
        page.dialog.SendMessage(WM_COMMAND, MAKEWPARAM(IDC_ADD_SOURCE, BN_CLICKED), 0);
    }
    double seconds = benchsupport::Seconds(start);
    *added = page.items.size();
    return seconds;
}

double Growth(double small, double large, double nSmall, double nLarge)
{
    return (large / small) / ((nLarge * std::log2(nLarge)) / (nSmall * std::log2(nSmall)));
}

} // namespace

int main(int argc, char** argv)
{
    int rounds = argc > 1 ? std::max(1, std::atoi(argv[1])) : 3;
    auto work = std::filesystem::temp_directory_path() / ("bench-wizard-" + std::to_string(getpid()));
    std::filesystem::create_directories(work / "prefix");
    setenv("BRIMVALE_PREFIX", (work / "prefix").c_str(), 1);
    setenv("BRIMVALE_NO_CRONTAB", "1", 1);
    platform::SetRegistryKey(u"Quorvel");
    platform::SetProgramResourceModule(BrimvaleResources());
    platform::ui::InstallDrawing();
    platform::EnsureControlClasses();
    platform::ui::TestDriver::SetMessageBoxHandler([](const platform::ui::MessageBoxRecord&) { return IDOK; });
    auto drive = work / "drive";
    std::u16string small = MakeFolder(drive, 1000);
    std::u16string large = MakeFolder(drive, 10000);
    platform::AddDrive(u'G', drive, DRIVE_FIXED, u"BENCH");

    bool ok = true;
    double expandSmall = 1e9, expandLarge = 1e9, addSmall = 1e9, addLarge = 1e9;
    size_t childrenSmall = 0, childrenLarge = 0, addedSmall = 0, addedLarge = 0;
    for (int round = 0; round < rounds; ++round) {
        expandSmall = std::min(expandSmall, TimeExpansion(small, &childrenSmall));
        expandLarge = std::min(expandLarge, TimeExpansion(large, &childrenLarge));
        // From the folder of 1,000 files: selecting an item lays out the whole tree, which is the
        // tree control's cost and not the page's.
        addSmall = std::min(addSmall, TimeAdding(small, 100, &addedSmall));
        addLarge = std::min(addLarge, TimeAdding(small, 1000, &addedLarge));
    }
    if (expandSmall < 0 || expandLarge < 0 || addSmall < 0 || addLarge < 0) {
        std::printf("the page or its folders could not be opened\n");
        ok = false;
    } else {
        std::printf("expanding 1,000 files and 100 folders: %.3f s (%zu items)\n", expandSmall, childrenSmall);
        std::printf("expanding 10,000 files and 1,000 folders: %.3f s (%zu items), growth %.2f x n log n (goal %.1f s)\n",
                    expandLarge, childrenLarge, Growth(expandSmall, expandLarge, 1100, 11000), GoalSeconds);
        std::printf("adding 100 items: %.3f s\n", addSmall);
        std::printf("adding 1,000 items: %.3f s (%zu in the list), growth %.2f x n log n (goal %.1f s)\n", addLarge,
                    addedLarge, Growth(addSmall, addLarge, 100, 1000), GoalSeconds);
        ok = expandLarge <= GoalSeconds && addLarge <= GoalSeconds;
    }
    std::error_code ignored;
    std::filesystem::remove_all(work, ignored);
    return ok ? 0 : 1;
}
