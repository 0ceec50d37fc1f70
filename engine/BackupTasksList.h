#pragma once
// The program's one list of tasks. A task's handle is its slot index: a deleted task leaves an
// empty slot, so the other tasks keep their indexes while the program runs.

#include <vector>

#include "platform/base/CString.h"
#include "platform/base/WinTypes.h"

class BackupTask;
class CFtpLink;

// The tasks file holds no more tasks than this: a corrupt count cannot make the loader run away.
constexpr int MaxTasksInFile = 16383;

class BackupTasksList {
public:
    BackupTasksList();
    virtual ~BackupTasksList();
    BackupTasksList(const BackupTasksList&) = delete;
    BackupTasksList& operator=(const BackupTasksList&) = delete;

    // Slots, empty ones included: the bound of every loop over tasks.
    int GetSlotCount() const;
    // Live tasks.
    int GetTaskCount() const;
    // Null for an empty slot; the empty task for an index outside the slots.
    BackupTask* GetTask(int index) const;
    // A new task in a new slot, with a taskOID that no live task holds.
    BackupTask* AddTask(const WCHAR* name, int type);
    // An identifier by AddTask's rule, for a record that is added to the list afterwards.
    int NewUnusedTaskOID() const;
    BackupTask* FindTaskByOID(int oid) const;
    // Exact, case-sensitive; -1 when no live task has the name.
    int FindTaskIndexByName(const WCHAR* name) const;
    // Removes the task's shortcut and scheduled job, frees it and leaves its slot empty.
    void DeleteTask(int index);
    // Frees every task and empties the list; shortcuts and scheduled jobs stay.
    void Clear();
    // Opens the task's properties; false for an index that holds no task.
    bool EditTaskSettings(int index);

    // Runs the task on the worker thread: a backup, or a synchronisation for a synchronise task
    // (engine/BackupRun.cpp, engine/Synchronize.cpp). True when it succeeded and was not stopped.
    bool RunTask(int index);
    bool SynchronizeTask(int index);
    // The size in bytes of what the task's items would store (engine/Estimate.cpp); 0 for an
    // index that holds no task.
    double EstimateTask(int index);

    // The tasks file in the program's folder.
    bool SaveTasksList();
    void LoadTasksList();

    std::vector<BackupTask*> tasks;
    // The FTP link of the running task; null when no FTP connection is open.
    CFtpLink* ftpLink = nullptr;

private:
    // Identifiers run from 0 to 16384; a new one is one that no live task holds (while one is left).
    std::vector<bool> UsedTaskOIDs() const;
    static int NewTaskOID(std::vector<bool>& used);
};

// The task properties dialog lives above the engine: it registers the function that opens it
// modally for a task and answers whether it was closed with OK. Null: there is no dialog to open.
using TaskSettingsEditorFunction = bool (*)(BackupTask* task);
void SetTaskSettingsEditor(TaskSettingsEditorFunction editor);

// The record GetTask gives for an index outside the slots, so callers always have one to read.
BackupTask& EmptyTask();

extern BackupTasksList theTasksList;
