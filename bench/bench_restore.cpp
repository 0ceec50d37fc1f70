// A restore from a zip archive of many small files through the engine's RestoreTask (the list
// of the archive's entries, the look-up of every target, the extraction), against unzip -q -o of
// the same archive; both as processes, alternating, at 10,000 and 100,000 files. Each side
// restores into a folder emptied before its turn.
// Usage: bench_restore [tree] (an existing folder to archive instead of the generated ones).

#include <fstream>

#include "bench/BenchSupport.h"
#include "engine/BackupTask.h"
#include "engine/BackupTasksList.h"
#include "engine/RestoreRun.h"
#include "engine/SourceItem.h"
#include "engine/ZipFileList.h"
#include "logsink/LogSink.h"

namespace fs = std::filesystem;
using namespace benchsupport;

namespace {

void MakeTree(const fs::path& root, int files)
{
    for (int i = 0; i < files; ++i) {
        fs::path folder = root / ("d" + std::to_string(i % 100));
        if (i < 100)
            fs::create_directories(folder);
        std::ofstream(folder / ("f" + std::to_string(i) + ".txt"), std::ios::binary)
            << "restore me " << i << std::string(static_cast<std::size_t>(i % 300), 'r') << '\n';
    }
}

// The archive a zip backup of the tree's folder item "Data" writes.
bool MakeArchive(const fs::path& tree, const fs::path& archive)
{
    ZipFileList list;
    for (const auto& entry : fs::recursive_directory_iterator(tree)) {
        std::u16string name = u"Data\\" + WinPath(fs::relative(entry.path(), tree)).substr(2);
        if (entry.is_directory())
            list.Add((WinPath(entry.path()) + u"\\").c_str(), (name + u"\\").c_str(), 0);
        else
            list.Add(WinPath(entry.path()).c_str(), name.c_str(), 0);
    }
    return list.AddFilesToZip(WinPath(archive).c_str(), 6, u"");
}

// Restores the archive's folder item into target, as a restore task made for it does.
int Ours(const fs::path& archive, const fs::path& target)
{
    BackupTask* task = theTasksList.AddTask(u"Bench", TaskRestore);
    task->destination.destPath = WinPath(archive.parent_path()).c_str();
    task->destination.destType = DestFolder;
    task->backupMode = BackupModeZip;
    task->archiveName = platform::ToUtf16(archive.filename().string()).c_str();
    task->items.emplace_back(WinPath(target).c_str(), SourceFolder, u"Data");
    shell::LogCapture log;
    bool ok = RestoreTask(0);
    theTasksList.Clear();
    if (!ok)
        std::fprintf(stderr, "%s\n", platform::ToUtf8(log.Text()).c_str());
    return ok ? 0 : 2;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc > 4 && std::string(argv[1]) == "--ours" && std::string(argv[2]) == "restore")
        return Ours(argv[3], argv[4]);
    if (argc > 1 && std::string(argv[1]) == "--ours")
        return 0;
    WorkFolder work("bench-restore");
    UsePrefix(work.Path() / "prefix");
    ReportStartup({"unzip", "-v"});
    std::vector<std::pair<std::string, fs::path>> trees;
    if (argc > 1) {
        trees.emplace_back("the given tree", fs::absolute(argv[1]));
    } else {
        for (int files : {10000, 100000}) {
            fs::path tree = work.Path() / ("tree" + std::to_string(files));
            MakeTree(tree, files);
            trees.emplace_back(std::to_string(files) + " files", tree);
        }
    }
    for (const auto& [label, tree] : trees) {
        fs::path archive = work.Path() / "backup.zip";
        if (!MakeArchive(tree, archive)) {
            std::fprintf(stderr, "cannot write the archive of %s\n", tree.c_str());
            return 1;
        }
        fs::path ours = work.Path() / "ours", theirs = work.Path() / "theirs";
        Settle();
        Series series = Alternate(
            5, [&] { return RunOurs({"restore", archive.string(), ours.string()}); },
            [&] { return RunProcess({"unzip", "-q", "-o", archive.string(), "-d", theirs.string()}); },
            [&](bool oursNext) { fs::remove_all(oursNext ? ours : theirs); }, true);
        Report(("restore of " + label + ": RestoreTask").c_str(), "unzip -q -o", series, 2.0);
        fs::remove_all(ours);
        fs::remove_all(theirs);
        fs::remove(archive);
    }
    return 0;
}
