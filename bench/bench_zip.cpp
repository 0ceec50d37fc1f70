// A zip backup of a tree with AddFilesToZip at level 6 against Info-ZIP's zip -r -6, and the
// extraction of that archive against unzip; both sides as processes, alternating, with their
// peak memory. The generated tree holds 3,000 files of sizes spread over five orders of
// magnitude (one of 32 MB), a third random, a third text, a third sparse, about 200 MB.
// Usage: bench_zip [tree] (an existing folder to zip instead of the generated one).

#include <cmath>
#include <fstream>
#include <random>

#include "bench/BenchSupport.h"
#include "engine/ZipExtractor.h"
#include "engine/ZipFileList.h"
#include "engine/ZipReader.h"

namespace fs = std::filesystem;
using namespace benchsupport;

namespace {

// The fixed seed produces the same tree on every run. Files are spread over group i % 17 and set i
// % 5, and since 17 and 5 share no factor, the 3,000 files fill 85 distinct folders.
void MakeTree(const fs::path& root)
{
    std::mt19937_64 random(20261212);
    static const char* words[] = {"backup ", "archive ", "folder ", "restore ", "zip ", "file\n", "task ", "log ",
                                  "brimvale ", "schedule ", "compress ", "level "};
    std::vector<char> buffer;
    for (int i = 0; i < 3000; ++i) {
        fs::path folder = root / ("group" + std::to_string(i % 17)) / ("set" + std::to_string(i % 5));
        fs::create_directories(folder);
        // The sizes are 10 raised to a uniform exponent from 1.0 to 5.8, so they range from 10
        // bytes up to about 631 KB; file 7 is then set to 32 MiB.
        double exponent = std::uniform_real_distribution<double>(1.0, 5.8)(random);
        std::size_t size = static_cast<std::size_t>(std::pow(10.0, exponent));
        if (i == 7)
            size = 32 * 1024 * 1024;
        int kind = i % 3;
        std::ofstream out(folder / ("file" + std::to_string(i) + (kind == 1 ? ".txt" : ".bin")), std::ios::binary);
        for (std::size_t done = 0; done < size;) {
            // Files are written in pieces of at most 1 MiB using a reused buffer: the 32 MiB file
            // takes 32 pieces.
            std::size_t piece = std::min<std::size_t>(size - done, 1 << 20);
            buffer.resize(piece);
            if (kind == 0) {
                // Each 64-bit draw supplies up to 8 bytes, lowest byte first; the bound on k
                // handles a piece whose length is not a multiple of 8.
                for (std::size_t j = 0; j < piece; j += 8) {
                    std::uint64_t value = random();
                    for (std::size_t k = 0; k < 8 && j + k < piece; ++k)
                        buffer[j + k] = static_cast<char>(value >> (8 * k));
                }
            } else if (kind == 1) {
                std::size_t j = 0;
                // Words are copied until the piece is full, so a word can be cut off at the end of
                // a piece, and the next piece starts with a new word.
                while (j < piece) {
                    const char* word = words[random() % 12];
                    while (*word && j < piece)
                        buffer[j++] = *word++;
                }
            } else {
                // A sparse piece is all zeros except for one random byte every 4,096 bytes.
                std::fill(buffer.begin(), buffer.end(), '\0');
                for (std::size_t j = 0; j < piece; j += 4096)
                    buffer[j] = static_cast<char>(random());
            }
            out.write(buffer.data(), static_cast<std::streamsize>(piece));
            done += piece;
        }
    }
}

// The action is taken from argv[2], the source from argv[3] and the target from argv[4]. The
// result is 0 on success, 2 on failure, missing arguments or an unknown action, and 0 for
// "nothing".
int Ours(int argc, char** argv)
{
    std::string what = argc > 2 ? argv[2] : "";
    if (what == "zip" && argc > 4) {
        fs::path tree = argv[3];
        ZipFileList list;
        // Each entry is stored under "Data\\"; folders get a trailing backslash on both the path
        // and the stored name.
        for (const auto& entry : fs::recursive_directory_iterator(tree)) {
            std::u16string name = WinPath(fs::relative(entry.path(), tree)).substr(2);
            if (entry.is_directory())
                list.Add((WinPath(entry.path()) + u"\\").c_str(), (u"Data\\" + name + u"\\").c_str(), 0);
            else
                list.Add(WinPath(entry.path()).c_str(), (u"Data\\" + name).c_str(), 0);
        }
        // Level 6 matches the -6 given to zip on the other side.
        return list.AddFilesToZip(WinPath(argv[4]).c_str(), 6, u"") ? 0 : 2;
    }
    if (what == "unzip" && argc > 4) {
        std::u16string archive = WinPath(argv[3]), folder = WinPath(argv[4]);
        CZipReader reader(archive.c_str());
        CZipExtractor extractor(archive.c_str(), nullptr);
        // all stays true only if every Extract callback reports done; Finish runs once, after the
        // last entry.
        bool all = true;
        for (bool more = reader.GotoFirstFile(); more; more = reader.GotoNextFile())
            extractor.Extract(reader, folder.c_str(), false, [&](bool done) { all = all && done; });
        extractor.Finish();
        return all ? 0 : 2;
    }
    return what == "nothing" ? 0 : 2;
}

} // namespace

int main(int argc, char** argv)
{
    // With --ours as the first argument, the process performs one action and exits before any work
    // folder is created.
    if (argc > 1 && std::string(argv[1]) == "--ours")
        return Ours(argc, argv);
    WorkFolder work("bench-zip");
    UsePrefix(work.Path() / "prefix");
    fs::path tree = argc > 1 ? fs::path(argv[1]) : work.Path() / "tree";
    // A tree passed on the command line is used as it is and not generated.
    if (argc <= 1)
        MakeTree(tree);
    // The count below includes regular files only, so folders add nothing to either total.
    tree = fs::absolute(tree);
    std::uintmax_t bytes = 0, files = 0;
    for (const auto& entry : fs::recursive_directory_iterator(tree))
        if (entry.is_regular_file()) {
            bytes += entry.file_size();
            ++files;
        }
    std::printf("tree: %s, %ju files, %.1f MB\n", tree.c_str(), files, bytes / 1048576.0);
    ReportStartup({"zip", "-v"});

    fs::path ours = work.Path() / "ours.zip", theirs = work.Path() / "infozip.zip";
    // Before the next run of a side, the cleanup removes that side's archive, so each run writes a
    // new archive instead of updating the previous one.
    Series zip = Alternate(
        5, [&] { return RunOurs({"zip", tree.string(), ours.string()}); },
        [&] { return RunProcess({"zip", "-q", "-r", "-6", theirs.string(), "."}, tree.string()); },
        [&](bool oursNext) { fs::remove(oursNext ? ours : theirs); }, true);
    Report("zip backup: AddFilesToZip level 6", "zip -r -6", zip, 0.35, true);
    std::printf("  archives: ours %.1f MB, zip %.1f MB\n", fs::file_size(ours) / 1048576.0,
                fs::file_size(theirs) / 1048576.0);

    fs::path outOurs = work.Path() / "out-ours", outTheirs = work.Path() / "out-unzip";
    // Both sides extract ours.zip, so both read the same input; -o lets unzip overwrite without
    // asking.
    Series unzip = Alternate(
        5, [&] { return RunOurs({"unzip", ours.string(), outOurs.string()}); },
        [&] { return RunProcess({"unzip", "-q", "-o", ours.string(), "-d", outTheirs.string()}); },
        [&](bool oursNext) { fs::remove_all(oursNext ? outOurs : outTheirs); }, true);
    Report("extraction of that archive: CZipReader", "unzip", unzip, 0.5, true);
    // The exit status is 0 whatever the reports show.
    return 0;
}
