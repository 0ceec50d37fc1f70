#pragma once
// What the tree tests share: an empty task list per test, tasks made by name and taskOID, the
// groups file on the host, and a tree written out as a person reads it.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "engine/BackupTask.h"

class TaskTree;

namespace treetest {

class TaskListTest : public testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;
};

// Saves the window as <build>/snapshots/tree/<name>.png and compares it with its reference when
// one is kept.
void Snapshot(HWND hwnd, const std::string& name);
// The same for the screen's top-left 560 x 420 pixels, where popups and the drag image show too.
void ScreenSnapshot(const std::string& name);

// A backup task (copy, one folder) appended to theTasksList; returns its slot.
int AddTask(const char16_t* name, int oid, int type = TaskBackup);

// The tree's grouping: root items in order, a group as "Name{child,child}", a task by its name;
// lines under tasks are left out. E.g. "A{T1,T3} B{} T2".
std::string Layout(const TaskTree& tree);

std::filesystem::path GroupsFileHost();
// The groups file with these sections under its root element.
void WriteGroupsFile(const std::string& sections);

} // namespace treetest
