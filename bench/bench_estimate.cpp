// The size estimate of a tree with EstimateFilesItem against du -sb, both as processes,
// alternating; CPU time beside wall time. The generated tree holds 100,000 small files (100
// folders of 1,000, with a few deeper levels).
// Usage: bench_estimate [tree] (an existing folder to measure instead of the generated one).

#include <fstream>

#include "bench/BenchSupport.h"
#include "engine/Estimate.h"
#include "engine/SourceItem.h"

namespace fs = std::filesystem;
using namespace benchsupport;

namespace {

void MakeTree(const fs::path& root, int files)
{
    std::string content;
    for (int i = 0; i < files; ++i) {
        fs::path folder = root / ("folder" + std::to_string(i / 1000));
        if (i % 7 == 0)
            folder /= "deeper" + std::to_string(i % 3);
        if (i % 1000 == 0 || i % 7 == 0)
            fs::create_directories(folder);
        content.assign(static_cast<std::size_t>(i % 4096), 'x');
        std::ofstream(folder / ("file" + std::to_string(i) + ".dat"), std::ios::binary) << content;
    }
}

} // namespace

int main(int argc, char** argv)
{
    if (argc > 3 && std::string(argv[1]) == "--ours" && std::string(argv[2]) == "estimate") {
        SourceItem item(WinPath(argv[3]).c_str(), SourceFolder, u"tree");
        std::printf("%.0f\n", EstimateFilesItem(item, u"", u""));
        return 0;
    }
    if (argc > 1 && std::string(argv[1]) == "--ours")
        return 0;
    WorkFolder work("bench-estimate");
    UsePrefix(work.Path() / "prefix");
    fs::path tree = argc > 1 ? fs::absolute(argv[1]) : work.Path() / "tree";
    if (argc <= 1)
        MakeTree(tree, 100000);
    Settle();
    ReportStartup({"du", "--version"});
    RunProcess({"du", "-sb", tree.string()}); // both sides find the tree in the host's cache
    Series series = Alternate(5, [&] { return RunOurs({"estimate", tree.string()}); },
                              [&] { return RunProcess({"du", "-sb", tree.string()}); });
    Report("estimate of 100,000 files: EstimateFilesItem", "du -sb", series, 1.0, false, 1.1);
    return 0;
}
