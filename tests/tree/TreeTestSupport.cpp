/*
 * Helpers shared by the tree tests: a fixture that empties the global task list around each test,
 * a way to add a task to it, and picture capture compared against kept references. Layout walks a
 * TaskTree and writes its grouping as text, naming tasks through the list. The groups-file helpers
 * turn the program's groups-file path into a host path and write a groups document there.
 */
#include "tests/tree/TreeTestSupport.h"

#include <algorithm>

#include "engine/BackupTasksList.h"
#include "platform/base/Utf.h"
#include "platform/display/TestDriver.h"
#include "platform/files/PathResolver.h"
#include "platform/gdi/DibSurface.h"
#include "platform/gdi/PngFiles.h"
#include "platform/user/Snapshot.h"
#include "shell/taskview/GroupsFile.h"
#include "shell/taskview/TaskTree.h"
#include "shell/taskview/TaskTreeItems.h"
#include "tests/support/SnapshotReference.h"
#include "tests/support/TestSupport.h"

namespace treetest {

// Clearing in both SetUp and TearDown means each test starts with an empty list and leaves none of
// its tasks to the next test.
void TaskListTest::SetUp() { theTasksList.Clear(); }

void TaskListTest::TearDown() { theTasksList.Clear(); }

void Snapshot(HWND hwnd, const std::string& name)
{
    // Pending paints are processed first, so the captured image shows the window's latest state.
    platform::ui::TestDriver::PumpUntilIdle();
    auto picture = platform::ui::WindowImage(hwnd);
    ASSERT_TRUE(picture) << name;
    auto taken = testsupport::SnapshotPath("tree", name);
    ASSERT_TRUE(platform::ui::SavePng(*picture, taken));
    testsupport::CompareWithReferenceIfKept(taken, "tree", name);
}

// Fills in a copy-mode task with one source folder and a destination, so the task is complete
// enough for the tree to show. The returned slot is GetSlotCount() - 1, which assumes AddTask put
// the task in the last slot.
int AddTask(const char16_t* name, int oid, int type)
{
    BackupTask* task = theTasksList.AddTask(name, type);
    task->taskOID = oid;
    task->backupMode = BackupModeCopy;
    task->destination.destPath = u"D:\\Backups";
    task->items.emplace_back(u"C:\\Data", SourceFolder, u"Data");
    return theTasksList.GetSlotCount() - 1;
}

namespace {

std::string ItemText(const TaskTree& tree, HTREEITEM item)
{
    // Item data below ITEM_SUBITEM is a slot index into theTasksList. The item's name is used only
    // when that slot is in range and still holds a task. Any other item is written as "?" plus its
    // shown text, so a stale or odd item stands out in a layout string.
    DWORD_PTR data = tree.GetItemData(item);
    if (data < ITEM_SUBITEM && static_cast<int>(data) < theTasksList.GetSlotCount() && theTasksList.tasks[data])
        return platform::ToUtf8(theTasksList.tasks[data]->taskName.GetString());
    return "?" + platform::ToUtf8(tree.GetItemText(item).GetString());
}

} // namespace

std::string Layout(const TaskTree& tree)
{
    std::string out;
    for (HTREEITEM item = tree.GetChildItem(TVI_ROOT); item; item = tree.GetNextSiblingItem(item)) {
        if (!out.empty())
            out += ' ';
        // A root item that is not a group is written on its own. A group's children are joined
        // with commas inside braces, so an empty group comes out as "B{}".
        if (tree.GetItemData(item) != ITEM_GROUP) {
            out += ItemText(tree, item);
            continue;
        }
        out += platform::ToUtf8(tree.GetItemText(item).GetString()) + "{";
        bool first = true;
        for (HTREEITEM child = tree.GetChildItem(item); child; child = tree.GetNextSiblingItem(child)) {
            out += (first ? "" : ",") + ItemText(tree, child);
            first = false;
        }
        out += "}";
    }
    return out;
}

std::filesystem::path GroupsFileHost()
{
    WCHAR path[MAX_PATH];
    // GetGroupsFilePath gives the path as the program sees it, and ResolvePath maps it onto the
    // host file system. If that fails, the failure is recorded and an empty path is returned.
    GetGroupsFilePath(path);
    auto host = platform::ResolvePath(path);
    EXPECT_TRUE(host);
    return host ? *host : std::filesystem::path();
}

void WriteGroupsFile(const std::string& sections)
{
    auto host = GroupsFileHost();
    // The folder may not exist yet in a fresh test environment, so it is created before the file
    // is written.
    std::filesystem::create_directories(host.parent_path());
    testsupport::WriteFile(host, "<?xml version=\"1.0\"?>\n<GroupsData>" + sections + "</GroupsData>\n");
}

void ScreenSnapshot(const std::string& name)
{
    platform::ui::TestDriver::PumpUntilIdle();
    auto taken = testsupport::SnapshotPath("tree", name);
    ASSERT_TRUE(platform::ui::SnapshotScreen(taken));
    auto screen = platform::ui::LoadPng(taken);
    ASSERT_TRUE(screen);
    // The screen capture is cut down to at most 560 x 420 and saved over the same file. On a 1024
    // x 768 screen that keeps 560 x 420; on a smaller screen it keeps the whole screen.
    int width = std::min(560, screen->Width()), height = std::min(420, screen->Height());
    platform::ui::DibSurface part(width, height);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            part.Row(y)[x] = screen->At(x, y);
    ASSERT_TRUE(platform::ui::SavePng(part, taken));
    testsupport::CompareWithReferenceIfKept(taken, "tree", name);
}

} // namespace treetest
