#pragma once
// The groups file "VrelGroups.bin" in the program's folder: the tree's grouping of tasks, as an
// XmlPropertyBag with the root element "GroupsData". Tasks are named by their taskOID; the task
// records themselves live in the tasks file.

#include "platform/base/WinTypes.h"

class TaskTree;

// A groups file holds no more root items, nor a group more tasks, than the task list can.
constexpr int MaxGroupsFileCount = 16383;

// Into a buffer of MAX_PATH units.
void GetGroupsFilePath(WCHAR* out);

// Fills the (empty) tree from the groups file and theTasksList. Without a readable file every live
// task stands at the root; with one, the live tasks it does not place follow at the root in slot
// order. A file that exists but cannot be read is moved aside first, so a save cannot replace it.
void LoadGroups(TaskTree& tree);
// Writes the tree's grouping; false when the file could not be written.
bool SaveGroups(const TaskTree& tree);
