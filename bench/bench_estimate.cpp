// Estimates a generated tree of 100,000 small files (100 folders of 1,000, with a few deeper
// levels) with EstimateFilesItem, and measures the same tree with `du -sb`; prints both times,
// both sizes and the ratio (ours / du). Both runs come after a warm-up listing, so the host's
// cache serves them alike.
// Usage: bench_estimate [work folder] (default: a new folder under $TMPDIR or /tmp).

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "engine/Estimate.h"
#include "engine/SourceItem.h"
#include "bench/BenchSupport.h"

namespace fs = std::filesystem;
using benchsupport::WinPath;
using benchsupport::Seconds;

namespace {

std::uint64_t MakeTree(const fs::path& root, int files)
{
    std::uint64_t total = 0;
    std::string content;
    for (int i = 0; i < files; ++i) {
        fs::path folder = root / ("folder" + std::to_string(i / 1000));
        if (i % 7 == 0)
            folder /= "deeper" + std::to_string(i % 3);
        if (i % 1000 == 0 || i % 7 == 0)
            fs::create_directories(folder);
        content.assign(static_cast<std::size_t>(i % 4096), 'x');
        std::ofstream(folder / ("file" + std::to_string(i) + ".dat"), std::ios::binary) << content;
        total += content.size();
    }
    return total;
}

} // namespace

int main(int argc, char** argv)
{
    const char* tmp = std::getenv("TMPDIR");
    fs::path work = argc > 1 ? fs::path(argv[1]) : fs::path(tmp && *tmp ? tmp : "/tmp") / "bench-estimate";
    fs::remove_all(work);
    fs::create_directories(work / "prefix");
    setenv("BRIMVALE_PREFIX", (work / "prefix").c_str(), 1);

    const fs::path tree = work / "tree";
    const std::uint64_t bytes = MakeTree(tree, 100000);
    const std::string du = "du -sb '" + tree.string() + "' > /dev/null";
    if (std::system(du.c_str()) != 0) // warm-up
        return 1;

    // The best of five alternating rounds each: the machine's other work moves single runs a lot.
    SourceItem item(WinPath(tree).c_str(), SourceFolder, u"tree");
    double estimated = 0, ours = 1e9, theirs = 1e9;
    for (int round = 0; round < 5; ++round) {
        auto start = std::chrono::steady_clock::now();
        estimated = EstimateFilesItem(item, u"", u"");
        ours = std::min(ours, Seconds(start));

        start = std::chrono::steady_clock::now();
        if (std::system(du.c_str()) != 0)
            return 1;
        theirs = std::min(theirs, Seconds(start));
    }

    std::printf("files: 100000, bytes written: %llu, estimated: %.0f\n", static_cast<unsigned long long>(bytes), estimated);
    std::printf("estimate: %.3f s, du -sb: %.3f s, ratio: %.2f\n", ours, theirs, ours / theirs);
    fs::remove_all(work);
    return estimated == static_cast<double>(bytes) ? 0 : 2;
}
