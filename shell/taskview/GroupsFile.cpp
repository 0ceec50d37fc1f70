#include "shell/taskview/GroupsFile.h"

#include <algorithm>
#include <unordered_map>
#include <utility>
#include <vector>

#include "engine/BackupTask.h"
#include "engine/BackupTasksList.h"
#include "engine/PathUtils.h"
#include "engine/TaskSectionKeys.h"
#include "engine/XmlPropertyBag.h"
#include "logsink/LogSink.h"
#include "shell/taskview/TaskTree.h"
#include "shell/taskview/TaskTreeItems.h"

namespace {

constexpr const WCHAR* RootName = u"GroupsData";

int ReadCount(const XmlKeyMap* keys, const WCHAR* key)
{
    const CString* text = keys ? FindString(*keys, key) : nullptr;
    return text ? std::clamp<LONG>(ValueToInt(*text), 0, MaxGroupsFileCount) : 0;
}

// The n of a name such as "Item%d" or "Task%dOID" as the writer spells it: decimal without sign
// or leading zeros. Names are matched rather than formatted for every n below a count, so a file
// costs what it holds, whatever counts it claims.
bool NumberedName(const CString& name, std::u16string_view head, std::u16string_view tail, int& number)
{
    std::u16string_view text(name.GetString(), name.GetLength());
    if (text.size() <= head.size() + tail.size() || !text.starts_with(head) || !text.ends_with(tail))
        return false;
    std::u16string_view digits = text.substr(head.size(), text.size() - head.size() - tail.size());
    if (digits.size() > 5 || (digits.size() > 1 && digits[0] == u'0'))
        return false;
    number = 0;
    for (WCHAR c : digits) {
        if (c < u'0' || c > u'9')
            return false;
        number = number * 10 + (c - u'0');
    }
    return true;
}

// The live tasks by taskOID, each OID's slots in slot order. An OID that older files gave to more
// than one task places its holders one after the other, so every one of them can be shown.
class TaskPlacer {
public:
    TaskPlacer()
    {
        int slots = theTasksList.GetSlotCount();
        placed.assign(static_cast<size_t>(slots), false);
        for (int index = 0; index < slots; ++index)
            if (const BackupTask* task = theTasksList.tasks[index])
                holders[task->taskOID].slots.push_back(index);
    }

    // The next unplaced task with the OID, now placed; -1 when there is none.
    int Take(int oid)
    {
        auto it = holders.find(oid);
        if (it == holders.end() || it->second.next >= it->second.slots.size())
            return -1;
        int index = it->second.slots[it->second.next++];
        placed[static_cast<size_t>(index)] = true;
        return index;
    }

    bool IsPlaced(int index) const { return placed[static_cast<size_t>(index)]; }

private:
    struct Holders {
        std::vector<int> slots;
        size_t next = 0;
    };
    std::unordered_map<int, Holders> holders;
    std::vector<bool> placed;
};

void LoadGroup(TaskTree& tree, const XmlKeyMap& keys, TaskPlacer& placer)
{
    const CString* name = FindString(keys, u"Name");
    HTREEITEM group = tree.InsertItem(TVI_ROOT, name ? name->GetString() : u"", ImageGroup, ITEM_GROUP);
    if (!group)
        return;
    int count = ReadCount(&keys, u"ItemsCount");
    // The children by number; a number may be missing (its task was gone when the file was written).
    std::vector<std::pair<int, int>> children;
    for (const auto& [key, value] : keys) {
        int number = 0;
        if (NumberedName(key, u"Task", u"OID", number) && number < count && IsString(value))
            children.emplace_back(number, ValueToInt(value));
    }
    std::sort(children.begin(), children.end());
    for (const auto& [number, oid] : children)
        if (int index = placer.Take(oid); index >= 0)
            InsertTaskItem(tree, group, index);
    tree.Expand(group);
}

bool TaskExists(DWORD_PTR data)
{
    return data < ITEM_SUBITEM && static_cast<int>(data) < theTasksList.GetSlotCount() &&
           theTasksList.tasks[data] != nullptr;
}

} // namespace

void GetGroupsFilePath(WCHAR* out) { GetExeFolderPath(out, u"VrelGroups", u".bin"); }

void LoadGroups(TaskTree& tree)
{
    WCHAR path[MAX_PATH];
    GetGroupsFilePath(path);
    XmlPropertyBag bag;
    if (!bag.LoadFromFile(path)) {
        // Left in place, the unreadable file would be replaced by the next save, and with it the
        // user's grouping.
        if (FileExists(path)) {
            CString kept;
            if (SetUnreadableFileAside(path, kept))
                LogPrint(u"Warning: the groups file could not be read and was kept as %s", kept.GetString());
        }
        RebuildFlatTree(tree);
        return;
    }
    TaskPlacer placer;
    int count = ReadCount(bag.FindSection(u"Number"), u"ItemsCount");
    std::vector<std::pair<int, const XmlKeyMap*>> items;
    for (const auto& [name, section] : bag.Sections()) {
        int number = 0;
        if (NumberedName(name, u"Item", u"", number) && number < count)
            items.emplace_back(number, &section.keys);
    }
    std::sort(items.begin(), items.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    for (const auto& [number, keys] : items) {
        const CString* type = FindString(*keys, u"Type");
        if (!type)
            continue;
        if (*type == u"Group") {
            LoadGroup(tree, *keys, placer);
        } else if (*type == u"Task") {
            const CString* oid = FindString(*keys, u"TaskOID");
            if (int index = oid ? placer.Take(ValueToInt(*oid)) : -1; index >= 0)
                InsertTaskItem(tree, TVI_ROOT, index);
        }
    }
    // Every live task is shown: those the file did not place follow at the root.
    for (int index = 0; index < theTasksList.GetSlotCount(); ++index)
        if (theTasksList.tasks[index] && !placer.IsPlaced(index))
            InsertTaskItem(tree, TVI_ROOT, index);
}

bool SaveGroups(const TaskTree& tree)
{
    XmlPropertyBag bag;
    int number = 0;
    for (HTREEITEM item = tree.GetChildItem(TVI_ROOT); item; item = tree.GetNextSiblingItem(item), ++number) {
        XmlKeyMap& keys = bag.EnsureSection(NumberedKey(u"Item%d", number));
        DWORD_PTR data = tree.GetItemData(item);
        if (data == ITEM_GROUP) {
            keys[u"Type"] = CString(u"Group");
            keys[u"Name"] = tree.GetItemText(item);
            int children = 0;
            for (HTREEITEM child = tree.GetChildItem(item); child; child = tree.GetNextSiblingItem(child), ++children) {
                DWORD_PTR childData = tree.GetItemData(child);
                if (TaskExists(childData))
                    keys[NumberedKey(u"Task%dOID", children)] = static_cast<LONG>(theTasksList.tasks[childData]->taskOID);
            }
            keys[u"ItemsCount"] = static_cast<LONG>(children);
        } else {
            keys[u"Type"] = CString(u"Task");
            if (TaskExists(data))
                keys[u"TaskOID"] = static_cast<LONG>(theTasksList.tasks[data]->taskOID);
        }
    }
    bag.EnsureSection(u"Number")[u"ItemsCount"] = static_cast<LONG>(number);
    WCHAR path[MAX_PATH];
    GetGroupsFilePath(path);
    return bag.SaveToFile(RootName, path);
}
