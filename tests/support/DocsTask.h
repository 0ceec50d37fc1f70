#pragma once
// The task "Docs" the start-up tests run: a plain copy of one folder into another, stored in the
// tasks file of the test's prefix; and how many history entries the tasks file holds for it.
// For test programs that link the engine.

#include <filesystem>
#include <string>
#include <vector>

#include "engine/BackupTask.h"
#include "engine/BackupTasksList.h"
#include "engine/SourceItem.h"
#include "tests/support/TestSupport.h"

namespace testsupport {

struct CopyTask {
    std::u16string name;
    std::filesystem::path source, destination; // the copy lands in destination/Docs
};

// The tasks file holds these tasks and no others.
inline bool StoreCopyTasks(const std::vector<CopyTask>& tasks)
{
    theTasksList.Clear();
    for (const auto& copy : tasks) {
        BackupTask* task = theTasksList.AddTask(copy.name.c_str(), TaskBackup);
        task->destination.destPath = WinPath(copy.destination).c_str();
        task->destination.destType = DestFolder;
        task->backupMode = BackupModeCopy;
        task->items.emplace_back(WinPath(copy.source).c_str(), SourceFolder, u"Docs");
    }
    bool saved = theTasksList.SaveTasksList();
    theTasksList.Clear();
    return saved;
}

inline bool StoreDocsTask(const std::filesystem::path& source, const std::filesystem::path& destination)
{
    return StoreCopyTasks({{u"Docs", source, destination}});
}

inline std::size_t SavedDocsHistory()
{
    theTasksList.Clear();
    theTasksList.LoadTasksList();
    int index = theTasksList.FindTaskIndexByName(u"Docs");
    std::size_t count = index >= 0 ? theTasksList.GetTask(index)->prevBackups.size() : 0;
    theTasksList.Clear();
    return count;
}

} // namespace testsupport
