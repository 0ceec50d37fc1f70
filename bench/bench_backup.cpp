// Copy-mode backups through RunTask against the tools that do the same, both sides as processes,
// alternating: the first copy of a tree of large files against cp -a; the same backup again with
// nothing changed against rsync -a with nothing to do, and the synchronisation's comparison of
// two trees against rsync -an --delete, both on a tree of 50,000 small files (rsync's own start-up
// would otherwise be most of its time). CPU time is printed beside wall time.
// Usage: bench_backup [tree of large files] [tree of many files] (generated when not given:
// 4,000 files of spread sizes, about 250 MB; and 50,000 small files in 500 folders).

#include <sys/time.h>

#include <cmath>
#include <fstream>
#include <random>

#include "bench/BenchSupport.h"
#include "engine/BackupTask.h"
#include "engine/BackupTasksList.h"
#include "engine/RunGlobals.h"
#include "engine/SourceItem.h"
#include "engine/Synchronize.h"

namespace fs = std::filesystem;
using namespace benchsupport;

namespace {

void MakeBigTree(const fs::path& root)
{
    std::mt19937_64 random(20261212);
    std::vector<char> buffer(1 << 20);
    for (auto& c : buffer)
        c = static_cast<char>(random());
    for (int i = 0; i < 4000; ++i) {
        fs::path folder = root / ("group" + std::to_string(i % 12)) / ("set" + std::to_string(i % 5));
        fs::create_directories(folder);
        double exponent = std::uniform_real_distribution<double>(2.0, 6.0)(random);
        std::size_t size = static_cast<std::size_t>(std::pow(10.0, exponent)) / 4;
        if (i % 800 == 0)
            size = 20 * 1024 * 1024;
        std::ofstream out(folder / ("file" + std::to_string(i) + ".bin"), std::ios::binary);
        for (std::size_t done = 0; done < size;) {
            std::size_t piece = std::min(size - done, buffer.size() - 1024);
            out.write(buffer.data() + (i % 1024), static_cast<std::streamsize>(piece));
            done += piece;
        }
    }
}

// 50,000 small files in 500 folders, all with one time.
void MakeManyFiles(const fs::path& root)
{
    for (int i = 0; i < 50000; ++i) {
        fs::path folder = root / ("d" + std::to_string(i % 50)) / ("e" + std::to_string(i % 10));
        if (i < 500)
            fs::create_directories(folder);
        fs::path file = folder / ("f" + std::to_string(i) + ".txt");
        std::ofstream(file, std::ios::binary) << "file " << i << '\n';
        struct timeval times[2] = {{1700000000, 0}, {1700000000, 0}};
        utimes(file.c_str(), times);
    }
}

// The second tree of the comparison: the first with every hundredth file changed in size.
void MakeVariant(const fs::path& from, const fs::path& to)
{
    RunProcess({"cp", "-a", from.string(), to.string()});
    int count = 0;
    for (const auto& entry : fs::recursive_directory_iterator(to)) {
        if (entry.is_regular_file() && count++ % 100 == 0) {
            auto time = fs::last_write_time(entry.path());
            std::ofstream(entry.path(), std::ios::app) << " changed";
            fs::last_write_time(entry.path(), time);
        }
    }
}

int Ours(int argc, char** argv)
{
    std::string what = argc > 2 ? argv[2] : "";
    if ((what == "copy" || what == "unchanged") && argc > 4) {
        BackupTask* task = theTasksList.AddTask(u"Bench", TaskBackup);
        task->destination.destPath = WinPath(argv[4]).c_str();
        task->destination.destType = DestFolder;
        task->destination.useXPBurn = 0;
        task->backupMode = BackupModeCopy;
        task->items.emplace_back(WinPath(argv[3]).c_str(), SourceFolder, u"tree");
        bool ok = theTasksList.RunTask(0);
        theTasksList.Clear();
        return ok ? 0 : 2;
    }
    if (what == "compare" && argc > 4) {
        std::vector<SyncItem> list;
        CompareFolders(list, WinPath(argv[3]).c_str(), WinPath(argv[4]).c_str(), u"");
        std::printf("%zu\n", list.size());
        return 0;
    }
    return what == "nothing" ? 0 : 2;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc > 1 && std::string(argv[1]) == "--ours")
        return Ours(argc, argv);
    WorkFolder work("bench-backup");
    UsePrefix(work.Path() / "prefix");
    fs::path big = argc > 1 ? fs::absolute(argv[1]) : work.Path() / "big";
    fs::path many = argc > 2 ? fs::absolute(argv[2]) : work.Path() / "many";
    if (argc <= 1)
        MakeBigTree(big);
    if (argc <= 2)
        MakeManyFiles(many);
    Settle();
    ReportStartup({"cp", "--version"});

    // The first copy: each side into a folder of its own, emptied before its turn. A copy takes a
    // fifth of a second and the disk's write-back varies between rounds, so it gets 11 rounds.
    fs::path ours = work.Path() / "ours", theirs = work.Path() / "theirs";
    Series copy = Alternate(
        11, [&] { return RunOurs({"copy", big.string(), ours.string()}); },
        [&] { return RunProcess({"cp", "-a", big.string(), (theirs / "tree").string()}); },
        [&](bool oursNext) {
            fs::remove_all(oursNext ? ours : theirs);
            fs::create_directories(oursNext ? ours : theirs);
        },
        true);
    Report("first copy of the large files: RunTask", "cp -a", copy, 1.1);
    fs::remove_all(ours);
    fs::remove_all(theirs);

    // Nothing changed since the last backup: both sides find that out on 50,000 files.
    fs::create_directories(ours);
    fs::create_directories(theirs);
    RunOurs({"copy", many.string(), ours.string()});
    RunProcess({"rsync", "-a", many.string() + "/", (theirs / "tree").string() + "/"});
    Series unchanged = Alternate(5, [&] { return RunOurs({"unchanged", many.string(), ours.string()}); },
                                 [&] {
                                     return RunProcess(
                                         {"rsync", "-a", many.string() + "/", (theirs / "tree").string() + "/"});
                                 });
    Report("unchanged re-run, 50,000 files: RunTask", "rsync -a", unchanged, 1.0, false, 1.0);
    fs::remove_all(ours);
    fs::remove_all(theirs);

    fs::path variant = work.Path() / "variant";
    MakeVariant(many, variant);
    Settle();
    Series compare = Alternate(5, [&] { return RunOurs({"compare", many.string(), variant.string()}); },
                               [&] {
                                   return RunProcess(
                                       {"rsync", "-an", "--delete", many.string() + "/", variant.string() + "/"});
                               });
    Report("comparison of 2 x 50,000 files: CompareFolders", "rsync -an --delete", compare, 1.0, false, 1.0);
    return 0;
}
