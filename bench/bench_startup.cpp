// Start-up to first paint with 0 and 5,000 tasks in the tasks file: in process (the application's
// InitInstance on the offscreen screen until the main window's first paint is done, in a fresh
// process per round) and as the built program under Xvfb (until xdotool sees its window). Prints
// best and median of each; the goal is at most 1 s with 5,000 tasks.
// Usage: bench_startup [rounds] (default 5).

#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "BrimvaleResources.h"
#include "bench/BenchSupport.h"
#include "engine/BackupTask.h"
#include "engine/BackupTasksList.h"
#include "engine/SourceItem.h"
#include "platform/base/CommandLine.h"
#include "platform/base/ResourceModule.h"
#include "platform/display/TestDriver.h"
#include "platform/framework/ControlWrappers.h"
#include "shell/application/QuorvelApp.h"
#include "tests/support/VirtualDisplay.h"

namespace {

namespace fs = std::filesystem;
using benchsupport::Median;
using benchsupport::Seconds;

const char* Program() { return BRIMVALE_BINARY_DIR "/bin/brimvale-backup"; }

// A prefix whose tasks file holds this many backup tasks, each with one source folder.
fs::path MakePrefix(const fs::path& root, int tasks)
{
    fs::path prefix = root / ("prefix-" + std::to_string(tasks));
    fs::create_directories(prefix);
    setenv("BRIMVALE_PREFIX", prefix.c_str(), 1);
    theTasksList.Clear();
    for (int i = 0; i < tasks; ++i) {
        std::u16string name = u"Task " + platform::ToUtf16(std::to_string(i));
        BackupTask* task = theTasksList.AddTask(name.c_str(), TaskBackup);
        task->destination.destPath = u"C:\\Backups";
        task->backupMode = BackupModeCopy;
        task->items.emplace_back(u"C:\\Documents", SourceFolder, u"Documents");
    }
    theTasksList.SaveTasksList();
    theTasksList.Clear();
    return prefix;
}

void UseFreshRuntime(const fs::path& root, int round)
{
    fs::path runtime = root / ("runtime-" + std::to_string(round));
    fs::create_directories(runtime);
    chmod(runtime.c_str(), 0700);
    setenv("BRIMVALE_RUNTIME_DIR", runtime.c_str(), 1);
}

// One round in this process: prints the seconds from InitInstance to the first paint.
int InProcessRound()
{
    platform::SetProcessArguments({"brimvale-backup"});
    platform::SetProgramResourceModule(BrimvaleResources());
    platform::EnsureControlClasses();
    CQuorvelApp app;
    auto start = std::chrono::steady_clock::now();
    if (!app.InitInstance())
        return 1;
    platform::ui::TestDriver::PumpUntilIdle();
    std::printf("%.6f\n", Seconds(start));
    return 0;
}

double TimeInProcess(const std::string& prefix)
{
    std::string output = (fs::path(prefix) / "in-process.txt").string();
    setenv("BRIMVALE_PREFIX", prefix.c_str(), 1);
    unsetenv("DISPLAY");
    auto usage = benchsupport::RunProcess({benchsupport::Self(), "--in-process"}, "", output);
    FILE* file = std::fopen(output.c_str(), "r");
    double seconds = -1;
    if (file) {
        if (std::fscanf(file, "%lf", &seconds) != 1)
            seconds = -1;
        std::fclose(file);
    }
    return usage.ok ? seconds : -1;
}

double TimeUnderXvfb(const std::string& prefix, const std::string& display)
{
    setenv("BRIMVALE_PREFIX", prefix.c_str(), 1);
    setenv("DISPLAY", display.c_str(), 1);
    auto start = std::chrono::steady_clock::now();
    pid_t pid = fork();
    if (pid == 0) {
        execl(Program(), Program(), static_cast<char*>(nullptr));
        _exit(127);
    }
    auto found = benchsupport::RunProcess({"xdotool", "search", "--sync", "--onlyvisible", "--name", "^Brimvale Backup Pro$"});
    double seconds = Seconds(start);
    kill(pid, SIGKILL);
    waitpid(pid, nullptr, 0);
    return found.ok ? seconds : -1;
}

void Print(const char* what, int tasks, std::vector<double> times)
{
    std::sort(times.begin(), times.end());
    std::printf("%-28s %5d tasks: best %.3f s, median %.3f s%s\n", what, tasks, times.front(), Median(times),
        tasks >= 5000 && Median(times) > 1.0 ? "  (over the 1 s goal)" : "");
}

} // namespace

int main(int argc, char** argv)
{
    if (argc > 1 && std::string(argv[1]) == "--in-process")
        return InProcessRound();
    int rounds = argc > 1 ? std::max(1, std::atoi(argv[1])) : 5;
    const char* tmp = std::getenv("TMPDIR");
    fs::path root = fs::path(tmp && *tmp ? tmp : "/tmp") / ("bench-startup-" + std::to_string(getpid()));
    setenv("BRIMVALE_NO_CRONTAB", "1", 1);
    testsupport::VirtualDisplay display;
    for (int tasks : {0, 5000}) {
        std::string prefix = MakePrefix(root, tasks).string();
        std::vector<double> inProcess, xvfb;
        for (int round = 0; round < rounds; ++round) {
            UseFreshRuntime(root, round * 2);
            inProcess.push_back(TimeInProcess(prefix));
            if (!display.Name().empty()) {
                UseFreshRuntime(root, round * 2 + 1);
                xvfb.push_back(TimeUnderXvfb(prefix, display.Name()));
            }
        }
        Print("in process, to first paint", tasks, inProcess);
        if (!xvfb.empty())
            Print("under Xvfb, to xdotool", tasks, xvfb);
    }
    std::error_code ec;
    fs::remove_all(root, ec);
    return 0;
}
