// Feeds arbitrary bytes to the tasks file loader: the XML property bag's parser, then every
// task section's keys with their counts, kinds, times and lengths.
#include <cstddef>
#include <cstdint>
#include <fstream>

#include "engine/BackupTask.h"
#include "engine/BackupTasksList.h"
#include "engine/TasksFile.h"
#include "engine/XmlPropertyBag.h"
#include "platform/files/PathResolver.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static WCHAR path[MAX_PATH];
    static std::filesystem::path host;
    if (!path[0]) {
        GetTasksFilePath(path);
        host = *platform::ResolvePath(path);
        std::filesystem::create_directories(host.parent_path());
    }
    {
        std::ofstream out(host, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    }
    BackupTasksList list;
    list.LoadTasksList();
    for (int i = 0; i < list.GetSlotCount(); ++i) {
        BackupTask* task = list.GetTask(i);
        CString text;
        task->GetDescription(text);
        task->GetShortDescription();
        task->GetLastBackupTimeText();
        for (const SourceItem& item : task->items)
            item.GetDisplayName();
    }
    // A file the loader refused is moved aside; the next input starts without it.
    std::error_code ec;
    std::filesystem::remove(host.string() + ".bad", ec);
    return 0;
}
