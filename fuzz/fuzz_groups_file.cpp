// Feeds arbitrary bytes to the groups file loader over a task list whose taskOIDs repeat and
// which has an empty slot: every live task must be shown exactly once, and what is saved from
// that tree must load back into the same tree.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/BackupTask.h"
#include "engine/BackupTasksList.h"
#include "platform/files/PathResolver.h"
#include "shell/taskview/GroupsFile.h"
#include "shell/taskview/MemoryTaskTree.h"
#include "shell/taskview/TaskTreeItems.h"

namespace {

void SetUpTasks()
{
    const int oids[] = {1, 2, 3, 3, 5, 7, 7, 7, 0, 16383};
    for (int oid : oids) {
        BackupTask* task = theTasksList.AddTask(u"Task", TaskBackup);
        task->taskOID = oid;
        task->backupMode = BackupModeCopy;
        task->items.emplace_back(u"C:\\Data", SourceFolder, u"Data");
    }
    theTasksList.DeleteTask(4);
}

// Root items and group children in order, lines left out: "g<name>{...}" or the slot number.
std::u16string Layout(const MemoryTaskTree& tree, std::vector<int>& shown)
{
    std::u16string out;
    for (HTREEITEM item = tree.GetChildItem(TVI_ROOT); item; item = tree.GetNextSiblingItem(item)) {
        DWORD_PTR data = tree.GetItemData(item);
        if (data == ITEM_GROUP) {
            out += u"g" + std::u16string(tree.GetItemText(item).GetString()) + u"{";
            for (HTREEITEM child = tree.GetChildItem(item); child; child = tree.GetNextSiblingItem(child)) {
                DWORD_PTR childData = tree.GetItemData(child);
                if (childData >= ITEM_SUBITEM)
                    std::abort(); // a group holds tasks only
                ++shown.at(childData);
                out += std::u16string(1, static_cast<char16_t>(u'A' + childData));
            }
            out += u"}";
        } else {
            if (data >= ITEM_SUBITEM)
                std::abort(); // the root holds groups and tasks only
            ++shown.at(data);
            out += std::u16string(1, static_cast<char16_t>(u'A' + data));
        }
    }
    return out;
}

void CheckEveryTaskOnce(const std::vector<int>& shown)
{
    for (int index = 0; index < theTasksList.GetSlotCount(); ++index)
        if (shown[index] != (theTasksList.tasks[index] ? 1 : 0))
            std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static WCHAR path[MAX_PATH];
    static std::filesystem::path host;
    if (!path[0]) {
        SetUpTasks();
        GetGroupsFilePath(path);
        host = *platform::ResolvePath(path);
        std::filesystem::create_directories(host.parent_path());
    }
    {
        std::ofstream out(host, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    }
    MemoryTaskTree tree;
    LoadGroups(tree);
    std::vector<int> shown(static_cast<size_t>(theTasksList.GetSlotCount()));
    std::u16string layout = Layout(tree, shown);
    CheckEveryTaskOnce(shown);

    if (!SaveGroups(tree))
        std::abort();
    MemoryTaskTree again;
    LoadGroups(again);
    std::vector<int> shownAgain(shown.size());
    if (Layout(again, shownAgain) != layout)
        std::abort();

    // A file the loader refused is moved aside; the next input starts without it.
    std::error_code ec;
    std::filesystem::remove(host.string() + ".bad", ec);
    return 0;
}
