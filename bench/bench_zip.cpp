// Zips a generated tree (a few thousand files, mixed sizes and compressibility, about 200 MB)
// with AddFilesToZip at level 6 and with Info-ZIP's zip -r -6, then extracts one archive with
// CZipReader and with unzip; prints the times, the ratios (ours / theirs) and the peak memory.
// Usage: bench_zip [work folder] (default: a new folder under $TMPDIR or /tmp).

#include <sys/resource.h>
#include <sys/wait.h>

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

#include "engine/ZipFileList.h"
#include "engine/ZipReader.h"
#include "bench/BenchSupport.h"

namespace fs = std::filesystem;
using benchsupport::WinPath;
using benchsupport::Seconds;

namespace {

// Sizes spread over five orders of magnitude; a third random, a third text, a third sparse.
std::uint64_t MakeTree(const fs::path& root)
{
    std::mt19937_64 random(20261212);
    static const char* words[] = {"backup ", "archive ", "folder ", "restore ", "zip ", "file\n", "task ", "log ",
                                  "brimvale ", "schedule ", "compress ", "level "};
    std::uint64_t total = 0;
    std::vector<char> buffer;
    const int files = 3000;
    for (int i = 0; i < files; ++i) {
        fs::path folder = root / ("group" + std::to_string(i % 17)) / ("set" + std::to_string(i % 5));
        fs::create_directories(folder);
        double exponent = std::uniform_real_distribution<double>(1.0, 5.8)(random);
        std::size_t size = static_cast<std::size_t>(std::pow(10.0, exponent));
        if (i == 7)
            size = 32 * 1024 * 1024; // one large file: memory must not grow with it
        int kind = i % 3;
        // Written in 1 MB pieces, so the generator itself stays small in memory.
        std::ofstream out(folder / ("file" + std::to_string(i) + (kind == 1 ? ".txt" : ".bin")), std::ios::binary);
        for (std::size_t done = 0; done < size;) {
            std::size_t piece = std::min<std::size_t>(size - done, 1 << 20);
            buffer.resize(piece);
            if (kind == 0) {
                for (std::size_t j = 0; j < piece; j += 8) {
                    std::uint64_t value = random();
                    for (std::size_t k = 0; k < 8 && j + k < piece; ++k)
                        buffer[j + k] = static_cast<char>(value >> (8 * k));
                }
            } else if (kind == 1) {
                std::size_t j = 0;
                while (j < piece) {
                    const char* word = words[random() % 12];
                    while (*word && j < piece)
                        buffer[j++] = *word++;
                }
            } else {
                std::fill(buffer.begin(), buffer.end(), '\0');
                for (std::size_t j = 0; j < piece; j += 4096)
                    buffer[j] = static_cast<char>(random());
            }
            out.write(buffer.data(), static_cast<std::streamsize>(piece));
            done += piece;
        }
        total += size;
    }
    return total;
}

double RunShell(const std::string& command)
{
    auto start = std::chrono::steady_clock::now();
    int status = std::system(command.c_str());
    double elapsed = Seconds(start);
    if (status != 0 && WEXITSTATUS(status) > 1)
        std::fprintf(stderr, "command failed (%d): %s\n", status, command.c_str());
    return elapsed;
}

long PeakMemoryKb()
{
    struct rusage usage;
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss;
}

} // namespace

int main(int argc, char** argv)
{
    fs::path work;
    if (argc > 1) {
        work = argv[1];
    } else {
        const char* tmp = std::getenv("TMPDIR");
        std::string pattern = std::string(tmp && *tmp ? tmp : "/tmp") + "/brimvale-bench-zip-XXXXXX";
        if (!mkdtemp(pattern.data()))
            return 1;
        work = pattern;
    }
    fs::create_directories(work / "prefix");
    setenv("BRIMVALE_PREFIX", (work / "prefix").c_str(), 0);
    fs::path tree = work / "tree";
    fs::remove_all(tree);
    std::uint64_t bytes = MakeTree(tree);
    std::printf("tree: %s, %.1f MB\n", tree.c_str(), bytes / 1048576.0);
    long memoryBefore = PeakMemoryKb();

    ZipFileList list;
    for (const auto& entry : fs::recursive_directory_iterator(tree)) {
        std::u16string name = WinPath(fs::relative(entry.path(), tree)).substr(2);
        if (entry.is_directory())
            list.Add((WinPath(entry.path()) + u"\\").c_str(), (u"Data\\" + name + u"\\").c_str(), 0);
        else
            list.Add(WinPath(entry.path()).c_str(), (u"Data\\" + name).c_str(), 0);
    }
    fs::remove(work / "ours.zip");
    fs::remove(work / "infozip.zip");
    auto start = std::chrono::steady_clock::now();
    bool written = list.AddFilesToZip(WinPath(work / "ours.zip").c_str(), 6, u"");
    double ours = Seconds(start);
    double theirs = RunShell("cd '" + tree.string() + "' && zip -q -r -6 '" + (work / "infozip.zip").string() + "' .");
    std::printf("zip     : AddFilesToZip %.2f s (%s, %.1f MB), zip -r -6 %.2f s (%.1f MB), ratio %.2f\n", ours,
                written ? "ok" : "FAILED", fs::file_size(work / "ours.zip") / 1048576.0, theirs,
                fs::file_size(work / "infozip.zip") / 1048576.0, ours / theirs);

    fs::remove_all(work / "out-ours");
    fs::remove_all(work / "out-unzip");
    start = std::chrono::steady_clock::now();
    int extracted = 0;
    {
        CZipReader reader(WinPath(work / "infozip.zip").c_str());
        for (bool more = reader.GotoFirstFile(); more; more = reader.GotoNextFile())
            extracted += reader.UnzipCurrentFile(WinPath(work / "out-ours").c_str(), false, nullptr) ? 1 : 0;
    }
    ours = Seconds(start);
    theirs = RunShell("unzip -q -o '" + (work / "infozip.zip").string() + "' -d '" + (work / "out-unzip").string() + "'");
    std::printf("unzip   : CZipReader %.2f s (%d entries), unzip %.2f s, ratio %.2f\n", ours, extracted, theirs, ours / theirs);
    std::printf("memory  : peak %ld KB before zipping, %ld KB after (largest file 32 MB)\n", memoryBefore, PeakMemoryKb());
    if (argc <= 1)
        fs::remove_all(work);
    return written ? 0 : 1;
}
