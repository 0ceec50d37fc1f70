#pragma once
// What every benchmark needs around the work it times. Both sides run as processes started the
// same way (an argument vector, no shell), so each figure includes one process start-up; our side
// is the benchmark itself started again with "--ours". Each side's wall time, CPU time (user and
// system, threads and children included) and peak memory come from the kernel's accounting of
// the finished process. Rounds alternate the two sides, and which goes first, so neither pays
// alone for the other's write-back or a busy moment of the machine.

#include <fcntl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "platform/base/Utf.h"

namespace benchsupport {

// The Z: drive maps to the host root.
inline std::u16string WinPath(const std::filesystem::path& path)
{
    std::u16string text = u"Z:" + platform::ToUtf16(path.string());
    for (auto& ch : text)
        if (ch == u'/')
            ch = u'\\';
    return text;
}

inline double Seconds(std::chrono::steady_clock::time_point start)
{
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// The time one call of work takes, in this process.
template <class Work>
double TimeOf(Work&& work)
{
    auto start = std::chrono::steady_clock::now();
    work();
    return Seconds(start);
}

// One finished process.
struct Usage {
    double wall = 0;
    double cpu = 0;
    long peakKb = 0;
    bool ok = false;
};

// Runs argv[0] (looked up on PATH) with these arguments in `folder` (empty: here), output to
// /dev/null unless `output` names a file.
inline Usage RunProcess(const std::vector<std::string>& argv, const std::string& folder = "",
                        const std::string& output = "")
{
    std::vector<char*> args;
    for (const auto& arg : argv)
        args.push_back(const_cast<char*>(arg.c_str()));
    args.push_back(nullptr);
    auto start = std::chrono::steady_clock::now();
    pid_t child = fork();
    if (child == 0) {
        if (!folder.empty() && chdir(folder.c_str()) != 0)
            _exit(126);
        int sink = open(output.empty() ? "/dev/null" : output.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        if (sink >= 0) {
            dup2(sink, 1);
            if (output.empty())
                dup2(sink, 2);
        }
        execvp(args[0], args.data());
        _exit(127);
    }
    Usage usage;
    int status = 0;
    struct rusage resources {};
    if (child > 0 && wait4(child, &status, 0, &resources) == child) {
        usage.wall = Seconds(start);
        usage.cpu = static_cast<double>(resources.ru_utime.tv_sec + resources.ru_stime.tv_sec) +
                    static_cast<double>(resources.ru_utime.tv_usec + resources.ru_stime.tv_usec) / 1e6;
        usage.peakKb = resources.ru_maxrss;
        // zip, unzip, rsync and du use 1 for warnings (a vanished file, nothing to do).
        usage.ok = WIFEXITED(status) && WEXITSTATUS(status) <= 1;
    }
    if (!usage.ok)
        std::fprintf(stderr, "failed: %s ...\n", argv.empty() ? "" : argv[0].c_str());
    return usage;
}

inline std::string Self()
{
    return std::filesystem::read_symlink("/proc/self/exe").string();
}

// Our side: this benchmark started again as "--ours <what> <arguments...>".
inline Usage RunOurs(const std::vector<std::string>& arguments)
{
    std::vector<std::string> argv{Self(), "--ours"};
    argv.insert(argv.end(), arguments.begin(), arguments.end());
    return RunProcess(argv);
}

// Whatever both sides have written reaches the disk before a timed run starts.
inline void Settle() { RunProcess({"sync"}); }

struct Series {
    std::vector<Usage> ours, theirs;
};

// `rounds` rounds of our side and the peer's; `prepare` runs before each side (untimed: removing
// the last round's output, say) and is told which side comes next. With `settle`, the disk takes
// every write before each run (for work that writes much: the next side must not pay for it).
inline Series Alternate(int rounds, const std::function<Usage()>& ours, const std::function<Usage()>& theirs,
                        const std::function<void(bool oursNext)>& prepare = {}, bool settle = false)
{
    Series series;
    for (int round = 0; round < rounds; ++round) {
        for (int turn = 0; turn < 2; ++turn) {
            bool oursNow = (round + turn) % 2 == 0;
            if (prepare)
                prepare(oursNow);
            if (settle)
                Settle();
            (oursNow ? series.ours : series.theirs).push_back(oursNow ? ours() : theirs());
        }
    }
    return series;
}

inline double Median(std::vector<double> values)
{
    if (values.empty())
        return 0;
    std::sort(values.begin(), values.end());
    std::size_t middle = values.size() / 2;
    return values.size() % 2 ? values[middle] : (values[middle - 1] + values[middle]) / 2;
}

// Prints one comparison: both sides' best and median wall times and median CPU times, the best
// and the median of the per-round ratios (ours / peer), and whether the median meets the goal.
// Returns the median wall ratio.
inline double Report(const char* what, const char* peer, const Series& series, double goal = 0,
                     bool memory = false, double cpuGoal = 0)
{
    std::vector<double> oursWall, theirsWall, oursCpu, theirsCpu, ratios, cpuRatios;
    long oursPeak = 0, theirsPeak = 0;
    bool ok = true;
    for (std::size_t i = 0; i < series.ours.size() && i < series.theirs.size(); ++i) {
        const Usage& a = series.ours[i];
        const Usage& b = series.theirs[i];
        ok = ok && a.ok && b.ok;
        oursWall.push_back(a.wall);
        theirsWall.push_back(b.wall);
        oursCpu.push_back(a.cpu);
        theirsCpu.push_back(b.cpu);
        ratios.push_back(a.wall / b.wall);
        cpuRatios.push_back(b.cpu > 0 ? a.cpu / b.cpu : 0);
        oursPeak = std::max(oursPeak, a.peakKb);
        theirsPeak = std::max(theirsPeak, b.peakKb);
    }
    double median = Median(ratios);
    std::printf("%s (%zu rounds)%s\n", what, ratios.size(), ok ? "" : "  [A RUN FAILED]");
    std::printf("  ours   wall best %8.3f s  median %8.3f s   cpu median %8.3f s\n",
                *std::min_element(oursWall.begin(), oursWall.end()), Median(oursWall), Median(oursCpu));
    std::printf("  %-6.6s wall best %8.3f s  median %8.3f s   cpu median %8.3f s   (%s)\n", peer,
                *std::min_element(theirsWall.begin(), theirsWall.end()), Median(theirsWall), Median(theirsCpu), peer);
    std::printf("  ratio wall best %.2f median %.2f   cpu best %.2f median %.2f", *std::min_element(ratios.begin(), ratios.end()),
                median, *std::min_element(cpuRatios.begin(), cpuRatios.end()), Median(cpuRatios));
    if (!ok)
        std::printf("   (no verdict: a run failed)");
    else if (goal > 0)
        std::printf("   goal wall <= %.2f: %s", goal, median <= goal ? "met" : "NOT met");
    if (ok && cpuGoal > 0)
        std::printf(", cpu <= %.2f: %s", cpuGoal, Median(cpuRatios) <= cpuGoal ? "met" : "NOT met");
    std::printf("\n");
    if (memory)
        std::printf("  peak memory: ours %.1f MB, %s %.1f MB\n", oursPeak / 1024.0, peer, theirsPeak / 1024.0);
    std::fflush(stdout);
    return median;
}

// The process start-up both sides pay in every figure: an empty run of each.
inline void ReportStartup(const std::vector<std::string>& emptyPeer)
{
    Series series = Alternate(5, [] { return RunOurs({"nothing"}); }, [&] { return RunProcess(emptyPeer); });
    std::vector<double> ours, theirs;
    for (const auto& u : series.ours)
        ours.push_back(u.wall);
    for (const auto& u : series.theirs)
        theirs.push_back(u.wall);
    std::printf("start-up included in each figure (median of 5 empty runs): ours %.1f ms, %s %.1f ms\n",
                Median(ours) * 1000, emptyPeer[0].c_str(), Median(theirs) * 1000);
}

// The folder a benchmark works in: a new one under $TMPDIR or /tmp, removed at the end.
class WorkFolder {
public:
    explicit WorkFolder(const char* name)
    {
        const char* tmp = std::getenv("TMPDIR");
        std::string pattern = std::string(tmp && *tmp ? tmp : "/tmp") + "/" + name + "-XXXXXX";
        if (mkdtemp(pattern.data()))
            path = pattern;
    }
    ~WorkFolder()
    {
        std::error_code ec;
        if (!path.empty())
            std::filesystem::remove_all(path, ec);
    }
    WorkFolder(const WorkFolder&) = delete;
    WorkFolder& operator=(const WorkFolder&) = delete;

    const std::filesystem::path& Path() const { return path; }

private:
    std::filesystem::path path;
};

// Our side's prefix folder (drive C:), inside the work folder.
inline void UsePrefix(const std::filesystem::path& folder)
{
    std::filesystem::create_directories(folder);
    setenv("BRIMVALE_PREFIX", folder.c_str(), 1);
}

// A window benchmark's prefix and its runtime folder (where the windows' processes find each
// other), both inside the work folder, so nothing of the user's is touched.
inline void UseWindowFolders(const std::filesystem::path& folder)
{
    UsePrefix(folder / "prefix");
    std::filesystem::create_directories(folder / "runtime");
    setenv("BRIMVALE_RUNTIME_DIR", (folder / "runtime").c_str(), 1);
}

} // namespace benchsupport
