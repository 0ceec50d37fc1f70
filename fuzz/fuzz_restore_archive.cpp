// Feeds arbitrary bytes to a zip restore as the backup's archive: the collection of a folder item
// and a file item, then their restore. Nothing may crash, hang or write outside the items' folder.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <system_error>
#include <vector>

#include "engine/BackupTask.h"
#include "engine/RestoreItems.h"
#include "engine/RestoreRun.h"
#include "engine/SourceItem.h"
#include "fuzz/FuzzWorkFolder.h"

using fuzzsupport::WinPath;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    std::filesystem::path work = fuzzsupport::FreshWorkFolder("fuzz-restore");
    fuzzsupport::WriteInput(work / "dest" / "backup.zip", data, size);
    std::error_code ec;
    TaskDestination destination;
    destination.destPath = WinPath(work / "dest").c_str();
    std::vector<SourceItem> items;
    items.emplace_back(WinPath(work / "out" / "inner" / "docs").c_str(), SourceFolder, u"Docs");
    items.emplace_back(WinPath(work / "out" / "inner" / "one.txt").c_str(), SourceFile, u"one.txt");
    std::vector<RestoreFileEntry> list;
    for (const SourceItem& item : items)
        CollectRestoreItems(list, item, destination, BackupModeZip, u"backup.zip", nullptr);
    // Every other entry unchecked, so both the restore and the skip paths run.
    for (std::size_t i = 0; i < list.size(); i += 2)
        list[i].selected = 0;
    for (const SourceItem& item : items)
        RestoreFilesItem(list, item, destination, BackupModeZip, u"backup.zip", size % 2 ? u"pw" : u"", nullptr);
    for (const auto& entry : std::filesystem::directory_iterator(work / "out", ec)) {
        if (entry.path().filename() != "inner")
            std::abort();
    }
    for (const auto& entry : std::filesystem::directory_iterator(work, ec)) {
        std::string name = entry.path().filename().string();
        if (name != "out" && name != "dest")
            std::abort();
    }
    std::filesystem::remove_all(work, ec);
    return 0;
}
