#pragma once
// A run without a display, the way a scheduled job runs when nobody is logged on: the program
// starts its one task on a screen nobody looks at, copies every log line to stderr (so cron's
// mail or a terminal shows them) and learns from the view's lines how the task ended.

#include <atomic>

namespace shell {

class UnattendedRun {
public:
    UnattendedRun() = default;
    ~UnattendedRun();
    UnattendedRun(const UnattendedRun&) = delete;
    UnattendedRun& operator=(const UnattendedRun&) = delete;

    // Starts copying the log lines to stderr and watching them.
    void Begin();
    void End();
    // A task has ended since Begin (completed, failed or aborted), or none could start.
    bool Finished() const { return completed + failed > 0; }
    // Every task that ended completed, and none failed or went missing.
    bool Succeeded() const { return completed > 0 && failed == 0; }

private:
    std::atomic<int> completed{0};
    std::atomic<int> failed{0};
    bool active = false;
};

// What the program says when it has neither a display nor a task to run.
inline constexpr const char* NoDisplayMessage =
    "Brimvale Backup Pro needs an X display (DISPLAY is not set or cannot be opened). To run a task without one: "
    "./setup.sh run /TaskName. To see the window on a virtual screen: xvfb-run -a ./setup.sh run";

} // namespace shell
