// Copy-mode backup of a generated tree (several thousand files, about 500 MB) through RunTask,
// against cp -a of the same tree; the same backup again with nothing changed, against rsync -a
// with nothing to do; and the synchronisation comparison of two trees of 50,000 files against
// rsync -an --delete. Prints the times and the ratios (ours / theirs).
// Usage: bench_backup [work folder] (default: a new folder under $TMPDIR or /tmp).

#include <sys/time.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <vector>

#include "engine/BackupTask.h"
#include "engine/BackupTasksList.h"
#include "engine/RunGlobals.h"
#include "engine/SourceItem.h"
#include "engine/Synchronize.h"
#include "bench/BenchSupport.h"

namespace fs = std::filesystem;
using benchsupport::WinPath;
using benchsupport::Seconds;

namespace {

// About 500 MB in 4000 files of spread sizes, in 60 folders.
void MakeBigTree(const fs::path& root)
{
    std::mt19937_64 random(20261212);
    std::vector<char> buffer(1 << 20);
    for (auto& c : buffer)
        c = static_cast<char>(random());
    const int files = 4000;
    for (int i = 0; i < files; ++i) {
        fs::path folder = root / ("group" + std::to_string(i % 12)) / ("set" + std::to_string(i % 5));
        fs::create_directories(folder);
        double exponent = std::uniform_real_distribution<double>(2.0, 6.0)(random);
        std::size_t size = static_cast<std::size_t>(std::pow(10.0, exponent)) / 2;
        if (i % 400 == 0)
            size = 20 * 1024 * 1024;
        std::ofstream out(folder / ("file" + std::to_string(i) + ".bin"), std::ios::binary);
        for (std::size_t done = 0; done < size;) {
            std::size_t piece = std::min(size - done, buffer.size());
            out.write(buffer.data() + (i % 1024), static_cast<std::streamsize>(std::min(piece, buffer.size() - 1024)));
            done += std::min(piece, buffer.size() - 1024);
        }
    }
}

// 50,000 small files in 500 folders; the copy differs in 1% of them.
void MakeManyFiles(const fs::path& root, bool variant)
{
    for (int i = 0; i < 50000; ++i) {
        fs::path folder = root / ("d" + std::to_string(i % 50)) / ("e" + std::to_string(i % 10));
        if (i < 500)
            fs::create_directories(folder);
        std::ofstream out(folder / ("f" + std::to_string(i) + ".txt"), std::ios::binary);
        out << "file " << i << (variant && i % 100 == 0 ? " changed" : "") << '\n';
        out.close();
        // One time for both trees, so only the changed sizes differ.
        struct timeval times[2] = {{1700000000, 0}, {1700000000, 0}};
        utimes((folder / ("f" + std::to_string(i) + ".txt")).c_str(), times);
    }
}

double TimeCommand(const std::string& command)
{
    auto start = std::chrono::steady_clock::now();
    if (std::system(command.c_str()) != 0)
        std::fprintf(stderr, "failed: %s\n", command.c_str());
    return Seconds(start);
}

void Report(const char* what, double ours, const char* peer, double theirs, double goal)
{
    std::printf("%-34s ours %8.3f s   %-22s %8.3f s   ratio %.2f (goal <= %.1f)\n", what, ours, peer, theirs,
                ours / theirs, goal);
}

void DropCaches() { std::system("sync"); }

} // namespace

int main(int argc, char** argv)
{
    fs::path work = argc > 1 ? fs::path(argv[1])
                             : fs::path(std::getenv("TMPDIR") ? std::getenv("TMPDIR") : "/tmp") /
                                   ("bench-backup-" + std::to_string(::getpid()));
    fs::create_directories(work);
    setenv("BRIMVALE_PREFIX", (work / "prefix").c_str(), 1);

    fs::path tree = work / "tree";
    if (!fs::exists(tree))
        MakeBigTree(tree);
    DropCaches();

    BackupTask* task = theTasksList.AddTask(u"Bench", TaskBackup);
    task->destination.destPath = WinPath(work / "ours").c_str();
    task->destination.destType = DestFolder;
    task->destination.useXPBurn = 0;
    task->backupMode = BackupModeCopy;
    task->items.emplace_back(WinPath(tree).c_str(), SourceFolder, u"tree");

    // "copy": only one first copy into an empty destination, for profiling.
    if (argc > 2 && std::string(argv[2]) == "copy") {
        fs::remove_all(work / "ours");
        auto start = std::chrono::steady_clock::now();
        bool ok = theTasksList.RunTask(0);
        std::printf("one first copy: %.3f s\n", Seconds(start));
        return ok ? 0 : 1;
    }
    // "unchanged": only the run with nothing to do (the first copy must exist), for profiling.
    if (argc > 2 && std::string(argv[2]) == "unchanged") {
        auto start = std::chrono::steady_clock::now();
        bool ok = theTasksList.RunTask(0) && theTasksList.RunTask(0);
        std::printf("two unchanged runs: %.3f s\n", Seconds(start));
        return ok ? 0 : 1;
    }
    // Each side's best of a few rounds, alternating, so neither pays for the other's write-back.
    double ours = 1e9, theirs = 1e9;
    bool ok = true;
    for (int round = 0; round < 3; ++round) {
        fs::remove_all(work / "ours");
        fs::remove_all(work / "theirs");
        DropCaches();
        auto start = std::chrono::steady_clock::now();
        ok = theTasksList.RunTask(0) && ok;
        ours = std::min(ours, Seconds(start));
        DropCaches();
        theirs = std::min(theirs, TimeCommand("cp -a '" + tree.string() + "' '" + (work / "theirs").string() + "'"));
    }
    if (!ok)
        std::fprintf(stderr, "the backup run failed\n");
    Report("copy (about 500 MB)", ours, "cp -a", theirs, 1.1);

    ours = theirs = 1e9;
    for (int round = 0; round < 5; ++round) {
        auto start = std::chrono::steady_clock::now();
        ok = theTasksList.RunTask(0) && ok;
        ours = std::min(ours, Seconds(start));
        theirs = std::min(theirs, TimeCommand("rsync -a '" + tree.string() + "/' '" + (work / "theirs").string() + "/'"));
    }
    Report("unchanged run", ours, "rsync -a (nothing)", theirs, 1.0);

    fs::path left = work / "left", right = work / "right";
    if (!fs::exists(left)) {
        MakeManyFiles(left, false);
        MakeManyFiles(right, true);
    }
    std::vector<SyncItem> list;
    ours = theirs = 1e9;
    for (int round = 0; round < 3; ++round) {
        list.clear();
        auto start = std::chrono::steady_clock::now();
        CompareFolders(list, WinPath(left).c_str(), WinPath(right).c_str(), u"");
        ours = std::min(ours, Seconds(start));
        theirs = std::min(theirs, TimeCommand("rsync -an --delete '" + left.string() + "/' '" + right.string() +
                                              "/' > /dev/null"));
    }
    Report("comparison (2 x 50,000 files)", ours, "rsync -an --delete", theirs, 1.0);
    std::printf("differences found: %zu\n", list.size());
    theTasksList.Clear();
    return ok ? 0 : 1;
}
