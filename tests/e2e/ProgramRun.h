#pragma once
// The built program run as a person or a scheduled job runs it: in the test's own prefix, home,
// XDG folders and runtime folder, on the test's own virtual display (or none), with a task "Docs"
// that copies a source folder to a destination folder.

#include <sys/stat.h>
#include <sys/types.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "tests/support/VirtualDisplay.h"

namespace e2e {

namespace fs = std::filesystem;

class ProgramRun {
public:
    // Sets the environment up; with a display, an Xvfb of its own.
    explicit ProgramRun(bool withDisplay);
    ~ProgramRun();

    // The task "Docs" in the tasks file: a plain copy of source() into destination().
    void StoreDocsTask();
    fs::path source() const { return source_; }
    fs::path destination() const { return destination_; }
    // Where the copy of a source file lands.
    fs::path CopyOf(const std::string& name) const { return destination_ / "Docs" / name; }

    // Starts the program with these arguments; its stdout and stderr go to a file of their own.
    pid_t Start(const std::vector<std::string>& arguments);
    // Waits for the process; its exit status, or -1 when it did not end in time (it is killed).
    int Wait(pid_t pid, int timeoutMs = 60000);
    // Whether the process ended within the time (its exit status into status); it is left running otherwise.
    bool Exited(pid_t pid, int timeoutMs, int* status);
    std::string Output(pid_t pid) const;
    // Runs to the end: exit status, output kept for Output().
    int RunToEnd(const std::vector<std::string>& arguments, pid_t* pid = nullptr);

    // xdotool on this display; its standard output with the trailing newline removed.
    int Xdotool(const std::string& arguments, std::string* output = nullptr);
    // Holds a key down (xdotool's name for it) until ReleaseKey: the server lets go of a key when
    // the client that pressed it ends, so the pressing xdotool waits meanwhile. Returns once the
    // server holds the key.
    pid_t HoldKey(const std::string& key);
    void ReleaseKey(pid_t holder);
    // The ids of the windows whose name matches the pattern, waiting for at least one.
    std::vector<unsigned long> FindWindows(const std::string& namePattern, int timeoutMs = 30000);
    // Top-level X windows that are mapped now; those without a name (the splash) alone.
    int MappedTopLevels(bool unnamedOnly = false);
    bool IsMapped(unsigned long window);
    // The window's parent; the root window's id for a top-level window.
    unsigned long ParentOf(unsigned long window);
    unsigned long Root();
    // The window's width in pixels (0 when it cannot be read).
    int WidthOf(unsigned long window);
    // One pixel of the screen as 0xRRGGBB.
    unsigned ScreenPixel(int x, int y);
    // The whole screen, read with XGetImage, saved as <build>/snapshots/e2e/<name>.png.
    void Snapshot(const std::string& name);

    // The history entries of "Docs" in the tasks file, and the profile's values, as the program left them.
    std::size_t SavedHistory() const;
    std::u16string ProfileString(const char16_t* section, const char16_t* entry) const;
    std::vector<unsigned char> ProfileBinary(const char16_t* section, const char16_t* entry) const;
    void WriteProfileInt(const char16_t* section, const char16_t* entry, int value) const;
    int ProfileInt(const char16_t* section, const char16_t* entry, int missing) const;

    const std::string& DisplayName() const { return displayName_; }

private:
    std::unique_ptr<testsupport::VirtualDisplay> display_;
    std::string displayName_;
    fs::path scratch_, source_, destination_;
    std::vector<pid_t> started_;
};

// Polls until done() holds or the time passes.
bool WaitUntil(const std::function<bool()>& done, int timeoutMs = 30000);

} // namespace e2e
