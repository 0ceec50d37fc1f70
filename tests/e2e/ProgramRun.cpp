/*
 * Runs the built program as a child process in a private environment and observes it from outside.
 * The constructor sets up the scratch home, XDG and runtime folders, and optionally a virtual
 * display. Every child is forked with those environment variables and writes its stdout and stderr
 * to a per-pid file. Window questions go through xdotool or a short-lived Xlib connection, and
 * most waits are bounded polls through WaitUntil. The destructor kills any child still running
 * before the display goes away.
 */
#include <gtest/gtest.h>

#include "tests/e2e/ProgramRun.h"

#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <functional>
#include <sstream>
#include <thread>

#include "platform/gdi/DibSurface.h"
#include "platform/gdi/PngFiles.h"
#include "platform/registry/Profile.h"
#include "tests/support/DocsTask.h"
#include "tests/support/SnapshotPath.h"
#include "tests/support/TestSupport.h"

namespace e2e {
namespace {

// BRIMVALE_BINARY_DIR is pasted in front of the literal, so the path is fixed at compile time.
const char* ProgramPath() { return BRIMVALE_BINARY_DIR "/bin/brimvale-backup"; }

// The file name comes from the child's pid. Start computes it inside the child with getpid(), and
// Output computes it in the parent from fork's return value. Both give the same path.
std::string OutputPath(const fs::path& scratch, pid_t pid) { return (scratch / ("output-" + std::to_string(pid) + ".txt")).string(); }

// Wraps the text for a POSIX shell: it's becomes 'it'\''s'. The quote ends the string, an escaped
// quote follows, and a new string starts. This lets a regex such as ^Warning$ reach xdotool
// untouched.
std::string Quoted(const std::string& text)
{
    std::string quoted = "'";
    for (char c : text)
        quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return quoted + "'";
}

// A window that went away between a search and a question is an answer ("not mapped"), not a reason
// for Xlib's default handler to end the test process and leave its programs running.
int IgnoreXError(Display*, XErrorEvent*) { return 0; }

} // namespace

// The condition is checked before the deadline, so a zero timeout still evaluates done() once. The
// polling interval is 50 ms.
bool WaitUntil(const std::function<bool()>& done, int timeoutMs)
{
    auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    while (!done()) {
        if (std::chrono::steady_clock::now() >= deadline)
            return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    return true;
}

ProgramRun::ProgramRun(bool withDisplay)
{
    // Installed before any XOpenDisplay in this process, so a window destroyed mid-query only
    // makes that Xlib call fail.
    XSetErrorHandler(IgnoreXError);
    scratch_ = testsupport::ScratchFolder("program");
    auto home = scratch_ / "home";
    auto runtime = scratch_ / "runtime";
    fs::create_directories(home / ".local" / "share");
    fs::create_directories(home / ".config");
    fs::create_directories(runtime);
    // Restricts the runtime folder to its owner.
    chmod(runtime.c_str(), 0700);
    setenv("HOME", home.c_str(), 1);
    setenv("XDG_DATA_HOME", (home / ".local" / "share").c_str(), 1);
    setenv("XDG_CONFIG_HOME", (home / ".config").c_str(), 1);
    setenv("XDG_RUNTIME_DIR", runtime.c_str(), 1);
    setenv("BRIMVALE_RUNTIME_DIR", (runtime / "brimvale-backup").c_str(), 1);
    // Cleared first so a DISPLAY inherited from the caller never leaks through. If Xvfb fails to
    // start, the name stays empty and the children see no display at all.
    unsetenv("DISPLAY");
    if (withDisplay) {
        display_ = std::make_unique<testsupport::VirtualDisplay>();
        displayName_ = display_->Name();
        if (!displayName_.empty())
            setenv("DISPLAY", displayName_.c_str(), 1);
    }
    source_ = testsupport::ScratchFolder("source");
    destination_ = testsupport::ScratchFolder("destination");
    // Later profile reads and writes in this test process use this key and profile name.
    platform::SetRegistryKey(u"Quorvel");
    platform::SetProfileName(u"Quorvel");
}

ProgramRun::~ProgramRun()
{
    for (pid_t pid : started_) {
        // WNOHANG returns 0 only for a child still running. Children already reaped by Wait or
        // Exited return -1 and are skipped.
        if (waitpid(pid, nullptr, WNOHANG) == 0) {
            kill(pid, SIGKILL);
            waitpid(pid, nullptr, 0);
        }
    }
    // Runs in the body, so Xvfb stops only after every remaining program has been killed and
    // reaped.
    display_.reset();
}

void ProgramRun::StoreDocsTask() { ASSERT_TRUE(testsupport::StoreDocsTask(source_, destination_)); }

pid_t ProgramRun::Start(const std::vector<std::string>& arguments)
{
    std::vector<std::string> argv{ProgramPath()};
    argv.insert(argv.end(), arguments.begin(), arguments.end());
    pid_t pid = fork();
    if (pid == 0) {
        // A test that dies takes its programs with it, so none keeps ctest's output pipe open.
        prctl(PR_SET_PDEATHSIG, SIGKILL);
        // getpid() here equals the pid the parent receives from fork, so Output(pid) finds this
        // file. O_TRUNC empties a file left by an earlier child with the same pid.
        std::string output = OutputPath(scratch_, getpid());
        int fd = open(output.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        // Both streams share one descriptor, so their lines interleave in the order they were
        // written.
        dup2(fd, 1);
        dup2(fd, 2);
        std::vector<char*> pointers;
        for (auto& a : argv)
            pointers.push_back(a.data());
        pointers.push_back(nullptr);
        execv(ProgramPath(), pointers.data());
        // Reached only if execv fails. The parent then sees exit status 127.
        _exit(127);
    }
    started_.push_back(pid);
    return pid;
}

bool ProgramRun::Exited(pid_t pid, int timeoutMs, int* status)
{
    int raw = 0;
    if (!WaitUntil([&] { return waitpid(pid, &raw, WNOHANG) == pid; }, timeoutMs))
        return false;
    *status = WIFEXITED(raw) ? WEXITSTATUS(raw) : 128 + WTERMSIG(raw);
    return true;
}

int ProgramRun::Wait(pid_t pid, int timeoutMs)
{
    int status = -1;
    if (!Exited(pid, timeoutMs, &status)) {
        // A process that timed out is killed and reaped, so no zombie or stray program outlives
        // the wait.
        kill(pid, SIGKILL);
        waitpid(pid, nullptr, 0);
        return -1;
    }
    return status;
}

std::string ProgramRun::Output(pid_t pid) const
{
    std::string path = OutputPath(scratch_, pid);
    // Returns an empty string when the child never got to open its output file.
    return fs::exists(path) ? testsupport::ReadFile(path) : std::string();
}

int ProgramRun::RunToEnd(const std::vector<std::string>& arguments, pid_t* pidOut)
{
    pid_t pid = Start(arguments);
    if (pidOut)
        *pidOut = pid;
    return Wait(pid);
}

int ProgramRun::Xdotool(const std::string& arguments, std::string* output)
{
    std::string text;
    // The whole line goes through a shell, so callers must quote arguments themselves, as
    // FindWindows does with Quoted.
    int status = testsupport::RunCommand("DISPLAY=" + displayName_ + " xdotool " + arguments, &text);
    while (!text.empty() && text.back() == '\n')
        text.pop_back();
    if (output)
        *output = text;
    return status;
}

pid_t ProgramRun::HoldKey(const std::string& key)
{
    pid_t pid = fork();
    if (pid == 0) {
        prctl(PR_SET_PDEATHSIG, SIGKILL);
        setenv("DISPLAY", displayName_.c_str(), 1);
        // "sleep 300" keeps this xdotool alive, and therefore the key down, for up to 300 seconds
        // unless ReleaseKey ends it sooner.
        execlp("xdotool", "xdotool", "keydown", key.c_str(), "sleep", "300", static_cast<char*>(nullptr));
        _exit(127);
    }
    Display* x = XOpenDisplay(displayName_.c_str());
    EXPECT_NE(x, nullptr);
    if (x) {
        // XQueryKeymap fills 32 bytes, one bit per keycode 0 to 255. Any non-zero byte means some
        // key is down, not necessarily the one requested.
        EXPECT_TRUE(WaitUntil([&] {
            char keys[32] = {};
            XQueryKeymap(x, keys);
            for (char byte : keys)
                if (byte)
                    return true;
            return false;
        }, 10000)) << "the key is held";
        XCloseDisplay(x);
    }
    return pid;
}

void ProgramRun::ReleaseKey(pid_t holder)
{
    kill(holder, SIGTERM);
    waitpid(holder, nullptr, 0);
}

std::vector<unsigned long> ProgramRun::FindWindows(const std::string& namePattern, int timeoutMs)
{
    std::vector<unsigned long> found;
    WaitUntil([&] {
        std::string text;
        found.clear();
        // Only lines that start with a digit are taken as window ids. A search with no match, or
        // with a non-zero status, leaves found empty, so the poll retries. After the timeout the
        // last, empty, result is returned.
        if (Xdotool("search --onlyvisible --name " + Quoted(namePattern), &text) == 0) {
            std::istringstream lines(text);
            for (std::string line; std::getline(lines, line);)
                if (!line.empty() && std::isdigit(static_cast<unsigned char>(line[0])))
                    found.push_back(std::stoul(line));
        }
        return !found.empty();
    }, timeoutMs);
    return found;
}

int ProgramRun::MappedTopLevels(bool unnamedOnly)
{
    Display* x = XOpenDisplay(displayName_.c_str());
    if (!x)
        return -1;
    Window root, parent, *children = nullptr;
    unsigned int count = 0;
    int mapped = 0;
    // The root's children are the top-level windows. Only those whose map_state is IsViewable are
    // counted.
    if (XQueryTree(x, DefaultRootWindow(x), &root, &parent, &children, &count)) {
        for (unsigned int i = 0; i < count; ++i) {
            XWindowAttributes attributes;
            if (!XGetWindowAttributes(x, children[i], &attributes) || attributes.map_state != IsViewable)
                continue;
            char* name = nullptr;
            // A window counts as unnamed when XFetchName fails or yields an empty string.
            bool named = XFetchName(x, children[i], &name) && name && *name;
            if (name)
                XFree(name);
            if (!unnamedOnly || !named)
                ++mapped;
        }
        XFree(children);
    }
    XCloseDisplay(x);
    return mapped;
}

bool ProgramRun::IsMapped(unsigned long window)
{
    Display* x = XOpenDisplay(displayName_.c_str());
    if (!x)
        return false;
    XWindowAttributes attributes;
    bool mapped = XGetWindowAttributes(x, window, &attributes) && attributes.map_state == IsViewable;
    XCloseDisplay(x);
    return mapped;
}

unsigned long ProgramRun::ParentOf(unsigned long window)
{
    Display* x = XOpenDisplay(displayName_.c_str());
    if (!x)
        return 0;
    Window root = 0, parent = 0, *children = nullptr;
    unsigned int count = 0;
    // parent starts at 0, so a failed query returns 0 rather than an uninitialised id.
    if (XQueryTree(x, window, &root, &parent, &children, &count) && children)
        XFree(children);
    XCloseDisplay(x);
    return parent;
}

int ProgramRun::WidthOf(unsigned long window)
{
    Display* x = XOpenDisplay(displayName_.c_str());
    if (!x)
        return 0;
    XWindowAttributes attributes;
    int width = XGetWindowAttributes(x, window, &attributes) ? attributes.width : 0;
    XCloseDisplay(x);
    return width;
}

unsigned long ProgramRun::Root()
{
    Display* x = XOpenDisplay(displayName_.c_str());
    if (!x)
        return 0;
    unsigned long root = DefaultRootWindow(x);
    XCloseDisplay(x);
    return root;
}

unsigned ProgramRun::ScreenPixel(int px, int py)
{
    Display* x = XOpenDisplay(displayName_.c_str());
    if (!x)
        return 0;
    unsigned value = 0;
    if (XImage* image = XGetImage(x, DefaultRootWindow(x), px, py, 1, 1, AllPlanes, ZPixmap)) {
        // Only the low 24 bits are kept, so 0xD4D0C8 compares directly. A failed read also returns
        // 0, the same value as black.
        value = static_cast<unsigned>(XGetPixel(image, 0, 0) & 0xFFFFFF);
        XDestroyImage(image);
    }
    XCloseDisplay(x);
    return value;
}

void ProgramRun::Snapshot(const std::string& name)
{
    Display* x = XOpenDisplay(displayName_.c_str());
    ASSERT_NE(x, nullptr);
    // Round-trips to the server before the root window is read in a single XGetImage call.
    XSync(x, False);
    int width = DisplayWidth(x, DefaultScreen(x));
    int height = DisplayHeight(x, DefaultScreen(x));
    XImage* shot = XGetImage(x, DefaultRootWindow(x), 0, 0, width, height, AllPlanes, ZPixmap);
    ASSERT_NE(shot, nullptr);
    platform::ui::DibSurface picture(width, height);
    for (int y = 0; y < height; ++y)
        for (int px = 0; px < width; ++px)
            picture.Row(y)[px] = static_cast<platform::ui::Pixel>(XGetPixel(shot, px, y) & 0xFFFFFF);
    XDestroyImage(shot);
    XCloseDisplay(x);
    EXPECT_TRUE(platform::ui::SavePng(picture, testsupport::SnapshotPath("e2e", name)));
}

std::size_t ProgramRun::SavedHistory() const { return testsupport::SavedDocsHistory(); }

std::u16string ProgramRun::ProfileString(const char16_t* section, const char16_t* entry) const
{
    return platform::GetProfileStringW(section, entry, u"");
}

std::vector<unsigned char> ProgramRun::ProfileBinary(const char16_t* section, const char16_t* entry) const
{
    std::vector<BYTE> data;
    platform::GetProfileBinaryW(section, entry, data);
    return data;
}

void ProgramRun::WriteProfileInt(const char16_t* section, const char16_t* entry, int value) const
{
    platform::WriteProfileIntW(section, entry, value);
}

int ProgramRun::ProfileInt(const char16_t* section, const char16_t* entry, int missing) const
{
    return static_cast<int>(platform::GetProfileIntW(section, entry, missing));
}

} // namespace e2e
