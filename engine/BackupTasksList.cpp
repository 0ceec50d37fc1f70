#include "engine/BackupTasksList.h"

#include <mutex>

#include "engine/BackupTask.h"
#include "logsink/LogSink.h"
#include "platform/base/Clock.h"
#include "platform/files/FileOperations.h"

// Globals are made in a fixed order after the application object (101): the task list, then the
// estimation, synchronisation and restore lists; they go in reverse order at exit.
[[gnu::init_priority(102)]] BackupTasksList theTasksList;

namespace {

constexpr int MaxTaskOID = 16384;

// The C runtime's generator (values 0 to 32767), seeded once per process from the clock: seeding
// at every draw gave tasks added within one second the same identifier.
// AddTask and the loader may run on different threads, so the state is locked.
class TaskOIDGenerator {
public:
    int Next()
    {
        std::lock_guard lock(mutex);
        if (!seeded) {
            state = static_cast<unsigned>(platform::TicksToUnixSeconds(platform::ClockNow()));
            seeded = true;
        }
        state = state * 214013u + 2531011u;
        int random = static_cast<int>((state >> 16) & 0x7FFF);
        return random * MaxTaskOID / 32767;
    }

private:
    std::mutex mutex;
    bool seeded = false;
    unsigned state = 0;
};

TaskSettingsEditorFunction settingsEditor = nullptr; // set and used on the user-interface thread

TaskOIDGenerator& Generator()
{
    static TaskOIDGenerator generator;
    return generator;
}

} // namespace

BackupTask& EmptyTask()
{
    static BackupTask empty;
    return empty;
}

// Every slot a tree item can name is reserved once: AddTask on the user-interface thread never
// moves the records' table while a worker reads it.
BackupTasksList::BackupTasksList() { tasks.reserve(MaxTasksInFile); }

BackupTasksList::~BackupTasksList() { Clear(); }

int BackupTasksList::GetSlotCount() const { return static_cast<int>(tasks.size()); }

int BackupTasksList::GetTaskCount() const
{
    int count = 0;
    for (const BackupTask* task : tasks)
        if (task)
            ++count;
    return count;
}

BackupTask* BackupTasksList::GetTask(int index) const
{
    if (index < 0 || index >= GetSlotCount())
        return &EmptyTask();
    return tasks[index];
}

std::vector<bool> BackupTasksList::UsedTaskOIDs() const
{
    std::vector<bool> used(MaxTaskOID + 1);
    for (const BackupTask* task : tasks)
        if (task && task->taskOID >= 0 && task->taskOID <= MaxTaskOID)
            used[task->taskOID] = true;
    return used;
}

int BackupTasksList::NewTaskOID(std::vector<bool>& used)
{
    // Draws again while a live task holds the value; a nearly full range falls back to a search.
    int oid = -1;
    for (int attempt = 0; attempt < 64 && oid < 0; ++attempt)
        if (int drawn = Generator().Next(); !used[drawn])
            oid = drawn;
    for (int candidate = 0; candidate <= MaxTaskOID && oid < 0; ++candidate)
        if (!used[candidate])
            oid = candidate;
    if (oid < 0)
        return Generator().Next();
    used[oid] = true;
    return oid;
}

int BackupTasksList::NewUnusedTaskOID() const
{
    std::vector<bool> used = UsedTaskOIDs();
    return NewTaskOID(used);
}

BackupTask* BackupTasksList::AddTask(const WCHAR* name, int type)
{
    auto* task = new BackupTask;
    task->taskName = name ? name : u"";
    task->taskType = type;
    task->taskOID = NewUnusedTaskOID();
    tasks.push_back(task);
    return task;
}

BackupTask* BackupTasksList::FindTaskByOID(int oid) const
{
    for (BackupTask* task : tasks)
        if (task && task->taskOID == oid)
            return task;
    return nullptr;
}

int BackupTasksList::FindTaskIndexByName(const WCHAR* name) const
{
    if (!name)
        return -1;
    for (int i = 0; i < GetSlotCount(); ++i)
        if (tasks[i] && tasks[i]->taskName == name)
            return i;
    return -1;
}

void BackupTasksList::DeleteTask(int index)
{
    if (index < 0 || index >= GetSlotCount() || !tasks[index])
        return;
    BackupTask* task = tasks[index];
    // Whatever the field holds, and a missing file is no error.
    DeleteFileW(task->DeskShortcut);
    if (task->RecurMode != RecurNone && !task->DeleteTaskJob())
        LogPrint(u"Warning: cannot delete task activation settings from Microsoft Task Sheduler");
    delete task;
    tasks[index] = nullptr;
}

void BackupTasksList::Clear()
{
    for (BackupTask*& task : tasks) {
        delete task;
        task = nullptr;
    }
    tasks.clear();
}

bool BackupTasksList::EditTaskSettings(int index)
{
    if (index < 0 || index >= GetSlotCount() || !tasks[index])
        return false;
    // The properties dialog registers itself here; without it there is nothing to open.
    return settingsEditor && settingsEditor(tasks[index]);
}

void SetTaskSettingsEditor(TaskSettingsEditorFunction editor) { settingsEditor = editor; }
