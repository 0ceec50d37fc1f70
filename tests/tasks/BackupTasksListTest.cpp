/*
 * Tests for BackupTasksList, a reserved table of BackupTask pointers addressed by slot index.
 * Deleting a task leaves its slot null so other indexes stay valid, adding always appends a new
 * slot, and an out-of-range index returns the shared EmptyTask. The tests also cover exact name
 * lookup and identifiers in 0..16384 that no other live task holds. They finish with cleanup of
 * shortcuts and scheduler settings on delete, Clear, and EditTaskSettings through a replaceable
 * editor callback.
 */
#include <gtest/gtest.h>

#include <set>

#include "TasksTestSupport.h"
#include "engine/BackupTask.h"
#include "engine/BackupTasksList.h"
#include "logsink/LogSink.h"
#include "tests/support/TestSupport.h"

namespace {

// Three tasks: "One", "Two", "Three".
void AddThree(BackupTasksList& list)
{
    list.AddTask(u"One", TaskBackup);
    list.AddTask(u"Two", TaskRestore);
    list.AddTask(u"Three", TaskSynchronize);
}

} // namespace

// -1, the slot count itself and 1000 all return the one shared EmptyTask, which carries default
// settings such as FTP port 21.
TEST(BackupTasksList, IndexesOutsideTheSlotsGiveTheEmptyTask)
{
    BackupTasksList list;
    AddThree(list);
    for (int index : {-1, list.GetSlotCount(), 1000}) {
        BackupTask* task = list.GetTask(index);
        ASSERT_EQ(task, &EmptyTask()) << index;
        EXPECT_TRUE(task->items.empty());
        EXPECT_TRUE(task->taskName.IsEmpty());
        EXPECT_EQ(task->taskType, 0);
        EXPECT_EQ(task->backupMode, 0);
        EXPECT_EQ(task->destination.destType, DestFolder);
        EXPECT_EQ(task->destination.useXPBurn, 1);
        EXPECT_EQ(task->destination.FTPPort, 21);
    }
}

// A worker reads its task's slot while the user adds tasks: the slot table must never move.
TEST(BackupTasksList, TheSlotTableIsReservedOnceAndNeverMoves)
{
    BackupTasksList list;
    // Capacity is reserved for MaxTasksInFile up front, so adding 200 tasks, clearing and adding
    // again must leave data() at the same address.
    EXPECT_GE(list.tasks.capacity(), static_cast<size_t>(MaxTasksInFile));
    BackupTask* const* table = list.tasks.data();
    for (int i = 0; i < 200; ++i)
        list.AddTask(u"Task", TaskBackup);
    EXPECT_EQ(list.tasks.data(), table);
    list.Clear();
    AddThree(list);
    EXPECT_EQ(list.tasks.data(), table);
}

// Deleting index 1 nulls that slot but keeps three slots, and "Three" stays at index 2. The next
// task is appended at index 3 rather than reusing slot 1. Deleting an empty or out-of-range slot
// changes nothing.
TEST(BackupTasksList, DeletingATaskLeavesItsSlotEmptyAndKeepsTheOtherIndexes)
{
    BackupTasksList list;
    AddThree(list);
    list.DeleteTask(1);
    EXPECT_EQ(list.GetSlotCount(), 3);
    EXPECT_EQ(list.GetTaskCount(), 2);
    EXPECT_EQ(list.GetTask(1), nullptr);
    ASSERT_NE(list.GetTask(2), nullptr);
    EXPECT_EQ(list.GetTask(2)->taskName, CString(u"Three"));
    EXPECT_EQ(list.FindTaskIndexByName(u"Three"), 2);
    EXPECT_EQ(list.FindTaskIndexByName(u"Two"), -1);

    BackupTask* added = list.AddTask(u"Four", TaskBackup);
    EXPECT_EQ(list.GetSlotCount(), 4);
    EXPECT_EQ(list.GetTask(3), added);

    list.DeleteTask(1); // already empty
    list.DeleteTask(-1);
    list.DeleteTask(99);
    EXPECT_EQ(list.GetTaskCount(), 3);
}

// Lookup matches the whole name with case, returning the first live slot. After slot 1 is deleted,
// the duplicate "Two" at index 3 is found.
TEST(BackupTasksList, NamesAreFoundExactlyAndOnlyInLiveSlots)
{
    BackupTasksList list;
    AddThree(list);
    list.AddTask(u"Two", TaskBackup);
    EXPECT_EQ(list.FindTaskIndexByName(u"Two"), 1);
    EXPECT_EQ(list.FindTaskIndexByName(u"two"), -1);
    EXPECT_EQ(list.FindTaskIndexByName(u"TWO"), -1);
    EXPECT_EQ(list.FindTaskIndexByName(u"Tw"), -1);
    list.DeleteTask(1);
    EXPECT_EQ(list.FindTaskIndexByName(u"Two"), 3);
}

TEST(BackupTasksList, AddTaskSetsNameTypeAndAnIdentifierNoOtherLiveTaskHolds)
{
    BackupTasksList list;
    BackupTask* task = list.AddTask(u"Docs", TaskSynchronize);
    EXPECT_EQ(task->taskName, CString(u"Docs"));
    EXPECT_EQ(task->taskType, TaskSynchronize);
    EXPECT_TRUE(task->items.empty());
    EXPECT_EQ(task->destination.FTPPort, 21);

    // The clock stands still in tests: every task here is added within one second.
    std::set<int> seen;
    // With the clock frozen, time cannot separate the identifiers, yet all 500 must stay within
    // 0..16384 and differ from each other and from the first task's.
    for (int i = 0; i < 500; ++i) {
        int oid = list.AddTask(u"t", TaskBackup)->taskOID;
        EXPECT_GE(oid, 0);
        EXPECT_LE(oid, 16384);
        seen.insert(oid);
    }
    seen.insert(task->taskOID);
    EXPECT_EQ(seen.size(), 501u);
    EXPECT_EQ(list.FindTaskByOID(task->taskOID), task);
}

// Every identifier from 0 to 16384 except 1234 is taken directly in the table, so AddTask must
// search the whole range and pick 1234.
TEST(BackupTasksList, TheLastFreeIdentifierIsFound)
{
    BackupTasksList list;
    for (int oid = 0; oid <= 16384; ++oid) {
        if (oid == 1234)
            continue;
        auto* task = new BackupTask;
        task->taskOID = oid;
        list.tasks.push_back(task);
    }
    EXPECT_EQ(list.AddTask(u"last", TaskBackup)->taskOID, 1234);
}

TEST(BackupTasksList, FindTaskByOIDSkipsEmptySlots)
{
    BackupTasksList list;
    AddThree(list);
    int oid = list.GetTask(0)->taskOID;
    EXPECT_EQ(list.FindTaskByOID(oid), list.GetTask(0));
    list.DeleteTask(0);
    EXPECT_EQ(list.FindTaskByOID(oid), nullptr);
}

// An existing shortcut file is deleted, and a missing one is not an error. Unlike
// BackupTask::DeleteShortcut, no shortcut line is logged, so the scheduler warning is the only
// line.
TEST(BackupTasksList, DeleteTaskRemovesTheShortcutFile)
{
    auto folder = testsupport::ScratchFolder("delete");
    testsupport::WriteFile(folder / "Backup - One.lnk", "link");
    BackupTasksList list;
    AddThree(list);
    list.GetTask(0)->DeskShortcut = taskstest::WindowsPath(folder / "Backup - One.lnk");
    list.GetTask(1)->DeskShortcut = taskstest::WindowsPath(folder / "missing.lnk");
    list.GetTask(2)->RecurMode = RecurDaily;
    shell::LogCapture log;
    list.DeleteTask(0);
    list.DeleteTask(1);
    list.DeleteTask(2);
    EXPECT_FALSE(std::filesystem::exists(folder / "Backup - One.lnk"));
    EXPECT_EQ(list.GetTaskCount(), 0);
    EXPECT_EQ(list.GetSlotCount(), 3);
    // The recurring task never had its job registered, so the scheduler cannot delete it.
    EXPECT_EQ(log.Lines(), (std::vector<std::u16string>{
                               u"Warning: cannot delete task activation settings from Microsoft Task Sheduler"}));
}

// Clear frees the tasks and drops every slot but leaves shortcut files on disk.
TEST(BackupTasksList, ClearFreesEveryTaskAndEmptiesTheSlots)
{
    auto folder = testsupport::ScratchFolder("clear");
    testsupport::WriteFile(folder / "keep.lnk", "link");
    BackupTasksList list;
    AddThree(list);
    list.GetTask(0)->DeskShortcut = taskstest::WindowsPath(folder / "keep.lnk");
    list.Clear();
    EXPECT_EQ(list.GetSlotCount(), 0);
    EXPECT_EQ(list.GetTaskCount(), 0);
    EXPECT_TRUE(std::filesystem::exists(folder / "keep.lnk"));
}

namespace {
// Records the task handed to the editor so the test can see which slot was edited. AnswerOk
// accepts the edit.
BackupTask* editedTask = nullptr;
bool AnswerOk(BackupTask* task)
{
    editedTask = task;
    return true;
}
} // namespace

// With no editor even a live slot fails. With AnswerOk set, -1, the deleted slot 1 and index 3
// (the slot count) fail without calling it, and only slot 2 succeeds. The editor is reset at the
// end so other tests start without one.
TEST(BackupTasksList, EditTaskSettingsNeedsALiveSlot)
{
    BackupTasksList list;
    AddThree(list);
    list.DeleteTask(1);
    SetTaskSettingsEditor(nullptr);
    EXPECT_FALSE(list.EditTaskSettings(0));

    SetTaskSettingsEditor(AnswerOk);
    for (int index : {-1, 1, 3})
        EXPECT_FALSE(list.EditTaskSettings(index)) << index;
    EXPECT_EQ(editedTask, nullptr);
    EXPECT_TRUE(list.EditTaskSettings(2));
    EXPECT_EQ(editedTask, list.GetTask(2));
    SetTaskSettingsEditor(nullptr);
}
