/*
 * Tests that only one instance runs. Each start either takes an instance lock, or finds the first
 * instance's window, hands it the start-up argument by WM_COPYDATA and exits. The test binary runs
 * itself again through /bin/sh as that other process. Environment variables carry the arguments, a
 * record path and a serving time to the InstanceProcess test. Meanwhile this process pumps
 * messages so that its own window can take the handover. receivedNames ties the window procedure
 * to the vector the latest MakeFirstWindow call was given.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <fstream>
#include <optional>
#include <sstream>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include "platform/base/CommandLine.h"
#include "platform/base/Utf.h"
#include "platform/display/TestDriver.h"
#include "platform/user/User.h"
#include "shell/startup/CommandLineSplitter.h"
#include "shell/startup/SingleInstance.h"
#include "shell/startup/StartTaskCopyData.h"
#include "tests/support/TestSupport.h"

using platform::ui::TestDriver;

namespace {

// Names the main window was handed, as the frame reads them: checked, then stripped.
std::vector<std::u16string>* receivedNames = nullptr;

// Keeps only records that ReadStartTaskCopyData accepts, stripped as the frame strips them. Every
// WM_COPYDATA returns 1, including a refused one and one that arrives while no vector is set.
LRESULT FirstInstanceProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_COPYDATA) {
        CString text;
        if (receivedNames && ReadStartTaskCopyData(reinterpret_cast<const COPYDATASTRUCT*>(lParam), text))
            receivedNames->emplace_back(StripStartupArgument(text).GetString());
        return 1;
    }
    return DefWindowProcW(hwnd, message, wParam, lParam);
}

// The class is registered once per process. Each call points receivedNames at the new vector, so
// only the latest window's vector is filled.
HWND MakeFirstWindow(std::vector<std::u16string>& names, DWORD style)
{
    static bool registered = false;
    if (!registered) {
        WNDCLASSEXW wc{};
        wc.cbSize = sizeof wc;
        wc.lpfnWndProc = FirstInstanceProc;
        wc.hCursor = LoadCursorW(nullptr, IDC_ARROW);
        wc.lpszClassName = u"StartupTestFrame";
        RegisterClassExW(&wc);
        registered = true;
    }
    receivedNames = &names;
    return CreateWindowExW(0, u"StartupTestFrame", shell::MainWindowCaption, style, 100, 100, 400, 300, nullptr,
        nullptr, nullptr, nullptr);
}

// The folder is made owner-only (0700), and setenv overwrites any earlier value. Processes started
// afterwards inherit this folder as their runtime folder.
std::filesystem::path UseOwnRuntimeFolder()
{
    auto runtime = testsupport::ScratchFolder("runtime");
    chmod(runtime.c_str(), 0700);
    setenv("BRIMVALE_RUNTIME_DIR", runtime.c_str(), 1);
    return runtime;
}

// readlink does not terminate the buffer, so n is used as the length; a failed call (-1) gives an
// empty path.
std::string SelfPath()
{
    char path[4096];
    ssize_t n = readlink("/proc/self/exe", path, sizeof path - 1);
    return std::string(path, n > 0 ? static_cast<std::size_t>(n) : 0);
}

// Quotes for sh: each embedded ' becomes '\'' (close, escaped quote, reopen), so it's becomes
// 'it'\''s'.
std::string Quoted(const std::string& text)
{
    std::string quoted = "'";
    for (char c : text)
        quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return quoted + "'";
}

// This test program again, as a process that starts the way the program does (see
// InstanceProcess below), with the given arguments after the program's path.
// environment: what env(1) takes before the program ("-u NAME" to remove, NAME=value to set).
pid_t StartInstance(const std::vector<std::string>& arguments, const std::filesystem::path& record, int serveMs,
    const std::filesystem::path& output, const std::string& environment = "")
{
    // One argument per line, the form InstanceProcess reads back with getline; with no arguments
    // the child gets only the program name.
    std::string joined;
    for (const auto& a : arguments)
        joined += a + '\n';
    // The test main gives the process a prefix of its own; it starts on this one instead.
    const char* prefix = std::getenv("BRIMVALE_PREFIX");
    // The variables are set before exec env, so env's own "-u NAME" removals and settings are
    // applied on top of them. Both output and errors go to the output file.
    std::string command = "BRIMVALE_INSTANCE_PREFIX=" + Quoted(prefix ? prefix : "") + " BRIMVALE_INSTANCE_ARGS="
        + Quoted(joined) + " BRIMVALE_INSTANCE_RECORD=" + Quoted(record.string())
        + " BRIMVALE_INSTANCE_SERVE_MS=" + std::to_string(serveMs) + " exec env " + environment + " " + Quoted(SelfPath())
        + " --gtest_filter=InstanceProcess.StartsAsTheProgramDoes > " + Quoted(output.string()) + " 2>&1";
    // The child becomes sh; if exec fails it exits with 127, the status shells use for a command
    // that could not run.
    pid_t pid = fork();
    if (pid == 0) {
        execl("/bin/sh", "sh", "-c", command.c_str(), static_cast<char*>(nullptr));
        _exit(127);
    }
    return pid;
}

// Pumps this thread's messages (the first instance's) until the process ends; its exit status.
int PumpUntilExit(pid_t pid)
{
    int status = -1;
    // waitpid with WNOHANG lets the pump keep delivering the child's WM_COPYDATA while it waits;
    // it gives up after 60 seconds.
    bool ended = TestDriver::PumpUntil([&] { return waitpid(pid, &status, WNOHANG) == pid; }, 60000);
    EXPECT_TRUE(ended);
    // -1 both for a timeout and for a process ended by a signal.
    return ended && WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

} // namespace

// Run by the tests below as another process; skipped when run on its own. It takes the lock or
// finds the first instance; a first instance shows its window for the time asked and writes the
// names it was handed (its own start-up name first) to the record, one per line.
TEST(InstanceProcess, StartsAsTheProgramDoes)
{
    // Only StartInstance sets this variable, so an ordinary test run skips this test.
    const char* args = std::getenv("BRIMVALE_INSTANCE_ARGS");
    if (!args)
        GTEST_SKIP() << "only run as another process of the single-instance tests";
    // A program name goes first, as the real program's argument list has one.
    std::vector<std::string> arguments{"brimvale-backup"};
    std::istringstream lines(args);
    for (std::string line; std::getline(lines, line);)
        arguments.push_back(line);
    platform::SetProcessArguments(arguments);
    // An empty prefix means unset, so the child does not keep the prefix the test main gave it.
    if (const char* prefix = std::getenv("BRIMVALE_INSTANCE_PREFIX"); prefix && *prefix)
        setenv("BRIMVALE_PREFIX", prefix, 1);
    else
        unsetenv("BRIMVALE_PREFIX");

    shell::InstanceLock lock;
    // A window means another process holds the lock. The exit status is HandOverToFirstInstance's
    // result: the tests expect 0 for a handover and 1 for a refused argument.
    HWND first = shell::TakeLockOrFindFirstInstance(lock);
    if (first)
        std::exit(shell::HandOverToFirstInstance(first, CommandLineSplitter::Split()));
    ASSERT_TRUE(lock.Held());
    std::vector<std::u16string> names;
    // The process's own start-up name is recorded first, ahead of any names handed over while it
    // serves.
    names.emplace_back(StartupTaskName(CommandLineSplitter::Split()).GetString());
    HWND window = MakeFirstWindow(names, WS_OVERLAPPEDWINDOW | WS_VISIBLE);
    ASSERT_TRUE(window);
    Sleep(0);
    // The condition never ends the pump early, so the process serves for the full time given in
    // milliseconds.
    TestDriver::PumpUntil([] { return false; }, static_cast<DWORD>(std::atoi(std::getenv("BRIMVALE_INSTANCE_SERVE_MS"))));
    // The record is opened for appending, so lines from several first instances would add up
    // rather than overwrite.
    std::ofstream record(std::getenv("BRIMVALE_INSTANCE_RECORD"), std::ios::app);
    // The "first <pid>" line marks a process that became a first instance; the race test counts
    // these lines.
    record << "first " << getpid() << '\n';
    for (const auto& name : names)
        record << platform::ToUtf8(name) << '\n';
    record.close();
    std::exit(0);
}

// This process plays the first instance. RunSecond starts another process and pumps until it
// exits, so any handover lands in names before RunSecond returns. TearDown clears receivedNames so
// that no later message writes into this fixture.
class SecondInstance : public ::testing::Test {
protected:
    void SetUp() override { runtime = UseOwnRuntimeFolder(); }
    void TearDown() override
    {
        if (window)
            DestroyWindow(window);
        receivedNames = nullptr;
        unsetenv("BRIMVALE_RUNTIME_DIR");
    }

    // This process as the first instance: it holds the lock and shows (or hides) the window.
    void BecomeFirst(DWORD style)
    {
        // TryLock is called directly, without searching for a window, because this process is to
        // be the first.
        ASSERT_TRUE(lock.TryLock());
        ASSERT_TRUE(lock.Held());
        window = MakeFirstWindow(names, style);
        ASSERT_TRUE(window);
    }
    int RunSecond(const std::vector<std::string>& arguments)
    {
        auto scratch = testsupport::ScratchFolder("second");
        output = scratch / "output.txt";
        // The serving time is 0, so a child that wrongly became a first instance would exit at
        // once instead of waiting.
        pid_t pid = StartInstance(arguments, scratch / "record.txt", 0, output);
        int status = PumpUntilExit(pid);
        outputText = testsupport::ReadFile(output);
        return status;
    }

    std::filesystem::path runtime;
    shell::InstanceLock lock;
    std::vector<std::u16string> names;
    HWND window = nullptr;
    std::filesystem::path output;
    std::string outputText;
};

TEST_F(SecondInstance, HandsItsOneArgumentOverAsTheTaskName)
{
    BecomeFirst(WS_OVERLAPPEDWINDOW | WS_VISIBLE);
    struct Case {
        std::vector<std::string> arguments;
        std::vector<std::u16string> names;
    } cases[] = {
        {{"/Existing"}, {u"Existing"}},
        {{"/\"My task\""}, {u"My task"}},
        {{"//\"Name\""}, {u"Name"}},
        {{"/My task"}, {u"My task"}}, // a shell's quotes already removed: one argument still
        {{}, {}},
        {{"/A", "/B"}, {}},
    };
    // A shell has already removed the quotes from "/My task", yet it still arrives as a single
    // argument. No arguments, or two, hand over nothing.
    for (const auto& c : cases) {
        // Cleared for each case, so each case sees only its own handover.
        names.clear();
        EXPECT_EQ(RunSecond(c.arguments), 0) << outputText;
        EXPECT_EQ(names, c.names) << (c.arguments.empty() ? "" : c.arguments[0]);
    }
}

TEST_F(SecondInstance, BringsAHiddenOrMinimisedFirstWindowBack)
{
    // Without WS_VISIBLE the window starts hidden; a start with no arguments must still show it.
    BecomeFirst(WS_OVERLAPPEDWINDOW);
    ASSERT_FALSE(IsWindowVisible(window));
    EXPECT_EQ(RunSecond({}), 0) << outputText;
    EXPECT_TRUE(IsWindowVisible(window)) << "a first instance hidden in the tray is shown";

    ShowWindow(window, SW_MINIMIZE);
    ASSERT_TRUE(IsIconic(window));
    EXPECT_EQ(RunSecond({"/Docs"}), 0) << outputText;
    EXPECT_FALSE(IsIconic(window)) << "a minimised first instance is restored";
    EXPECT_EQ(names, std::vector<std::u16string>{u"Docs"});
}

TEST_F(SecondInstance, AnArgumentTooLongForTheRecordIsRefusedAndNothingStarts)
{
    BecomeFirst(WS_OVERLAPPEDWINDOW);
    // The field holds the whole argument, slash included. 260 units plus the terminator need 261,
    // so that start is refused with exit status 1 and hands nothing over.
    EXPECT_EQ(RunSecond({"/" + std::string(259, 'n')}), 1);
    EXPECT_NE(outputText.find("not handed over"), std::string::npos) << outputText;
    EXPECT_TRUE(names.empty()) << "never a cut name";
    EXPECT_TRUE(IsWindowVisible(window)) << "the first window still comes forward";

    // 259 units fit with the terminator; the stripped name has 258.
    EXPECT_EQ(RunSecond({"/" + std::string(258, 'n')}), 0) << "259 units fit with the terminator";
    ASSERT_EQ(names.size(), 1u);
    EXPECT_EQ(names[0].size(), 258u);
}

// A desktop session and a scheduled job start the program on one prefix with different
// environments: the job has no display and no runtime folder, and names the prefix outright.
TEST(InstanceEnvironments, ADesktopStartAndAScheduledStartMeetEitherWayRound)
{
    // The prefix lies under the desktop's XDG_DATA_HOME, while the job names the same folder
    // outright; both starts must meet on one lock.
    auto scratch = testsupport::ScratchFolder("environments");
    auto data = scratch / "data";
    auto prefix = data / "brimvale-backup";
    auto xdgRuntime = scratch / "xdg-runtime";
    std::filesystem::create_directories(prefix);
    std::filesystem::create_directories(xdgRuntime);
    chmod(xdgRuntime.c_str(), 0700);
    struct Environment {
        const char* name;
        std::vector<std::pair<const char*, std::string>> set;
        std::vector<const char*> unset;
    };
    // BRIMVALE_INSTANCE_PREFIX is what the other process's BRIMVALE_PREFIX becomes (empty: unset).
    const Environment desktop{"desktop",
        {{"XDG_DATA_HOME", data.string()}, {"XDG_RUNTIME_DIR", xdgRuntime.string()}, {"DISPLAY", ":97"},
            {"BRIMVALE_INSTANCE_PREFIX", ""}},
        {"BRIMVALE_PREFIX", "BRIMVALE_RUNTIME_DIR"}};
    const Environment cron{"cron", {{"BRIMVALE_PREFIX", prefix.string()}, {"BRIMVALE_INSTANCE_PREFIX", prefix.string()}},
        {"XDG_DATA_HOME", "XDG_RUNTIME_DIR", "DISPLAY", "BRIMVALE_RUNTIME_DIR"}};
    const std::pair<const Environment*, const Environment*> cases[] = {{&desktop, &cron}, {&cron, &desktop}};

    // These variables are saved first and restored at the end, so the changes made below do not
    // carry into later tests.
    const char* names[] = {"BRIMVALE_PREFIX", "XDG_DATA_HOME", "XDG_RUNTIME_DIR", "DISPLAY", "BRIMVALE_RUNTIME_DIR"};
    std::vector<std::pair<std::string, std::optional<std::string>>> saved;
    for (const char* name : names) {
        const char* value = std::getenv(name);
        saved.emplace_back(name, value ? std::optional<std::string>(value) : std::nullopt);
    }
    for (const auto& [first, second] : cases) {
        SCOPED_TRACE(std::string(first->name) + " first, " + second->name + " second");
        for (const char* name : first->unset)
            unsetenv(name);
        for (const auto& [name, value] : first->set)
            setenv(name, value.c_str(), 1);
        {
            shell::InstanceLock lock;
            ASSERT_EQ(shell::TakeLockOrFindFirstInstance(lock, 0), nullptr);
            ASSERT_TRUE(lock.Held());
            std::vector<std::u16string> handed;
            HWND window = MakeFirstWindow(handed, WS_OVERLAPPEDWINDOW | WS_VISIBLE);
            ASSERT_TRUE(window);
            // The second start's environment goes into env(1) options rather than into this
            // process, so this process keeps the first start's environment.
            std::string environment;
            for (const char* name : second->unset)
                environment += std::string("-u ") + name + " ";
            for (const auto& [name, value] : second->set)
                environment += std::string(name) + "=" + Quoted(value) + " ";
            auto output = scratch / (std::string(second->name) + "-output.txt");
            // The job and the desktop each run once as the second start, handing "/Nightly" to
            // whichever one holds the lock.
            pid_t pid = StartInstance({"/Nightly"}, scratch / "record.txt", 0, output, environment);
            EXPECT_EQ(PumpUntilExit(pid), 0) << testsupport::ReadFile(output);
            EXPECT_EQ(handed, std::vector<std::u16string>{u"Nightly"}) << testsupport::ReadFile(output);
            DestroyWindow(window);
            receivedNames = nullptr;
        }
        // Only a started process that took the lock itself writes the record, so the file must not
        // exist.
        EXPECT_FALSE(std::filesystem::exists(scratch / "record.txt")) << "the second start never became a first instance";
    }
    for (const auto& [name, value] : saved) {
        if (value)
            setenv(name.c_str(), value->c_str(), 1);
        else
            unsetenv(name.c_str());
    }
}

// Eight processes start at once, each with a serving time of 4000. Exactly one may write a "first"
// line, and the record must hold all eight names: its own first, then the seven handed over.
// Sorting removes any dependence on arrival order.
TEST(InstanceRace, EightStartedTogetherMakeOneFirstInstanceThatGetsEveryName)
{
    UseOwnRuntimeFolder();
    auto scratch = testsupport::ScratchFolder("race");
    std::vector<pid_t> pids;
    for (int i = 0; i < 8; ++i)
        pids.push_back(StartInstance({"/Task" + std::to_string(i)}, scratch / "record.txt", 4000,
            scratch / ("output" + std::to_string(i) + ".txt")));
    for (std::size_t i = 0; i < pids.size(); ++i) {
        int status = -1;
        // A blocking wait is enough here, since this process plays no instance and has no messages
        // to pump.
        waitpid(pids[i], &status, 0);
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0)
            << testsupport::ReadFile(scratch / ("output" + std::to_string(i) + ".txt"));
    }
    std::istringstream record(testsupport::ReadFile(scratch / "record.txt"));
    int firsts = 0;
    std::vector<std::string> names;
    for (std::string line; std::getline(record, line);) {
        if (line.rfind("first ", 0) == 0)
            ++firsts;
        else
            names.push_back(line);
    }
    EXPECT_EQ(firsts, 1);
    std::sort(names.begin(), names.end());
    std::vector<std::string> expected;
    for (int i = 0; i < 8; ++i)
        expected.push_back("Task" + std::to_string(i));
    EXPECT_EQ(names, expected);
    unsetenv("BRIMVALE_RUNTIME_DIR");
}

TEST(InstanceRace, ALoserGivesUpWhenTheWinnerShowsNoWindow)
{
    UseOwnRuntimeFolder();
    shell::InstanceLock winner;
    ASSERT_TRUE(winner.TryLock());
    shell::InstanceLock loser;
    // flock refuses a second lock even within one process, and with no window to find the loser
    // gets null without the lock.
    EXPECT_EQ(shell::TakeLockOrFindFirstInstance(loser, 200), nullptr);
    EXPECT_FALSE(loser.Held()) << "flock locks are per open file, so a second one in this process is refused too";
    winner.Release();
    // After Release the same call takes the lock, and still returns null because no other instance
    // exists.
    EXPECT_EQ(shell::TakeLockOrFindFirstInstance(loser, 200), nullptr);
    EXPECT_TRUE(loser.Held()) << "once the winner is gone the lock is free";
    unsetenv("BRIMVALE_RUNTIME_DIR");
}
