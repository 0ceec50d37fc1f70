#pragma once
// A worker with a script in place of the engine, so tests choose each run's result, lines,
// question and timing. It keeps the real workers' contract: it reads ActiveTaskSlot's index,
// stores the result there and posts ID_TASK_FINISHED to the view.

#include <map>
#include <string>
#include <vector>

#include "platform/base/WinTypes.h"

namespace scripted {

struct Run {
    bool result = true;
    // Logged once the run may go on ("engine: run 2" or "engine: restore 2" comes first).
    std::vector<std::u16string> lines;
    // Waits for Release (or Stop) before anything else.
    bool latch = false;
    // A question sent to the view (111, 112 or 115) after the lines; the worker waits for it.
    int question = 0;
    // Lingers this long after its post before the thread ends.
    DWORD lingerMs = 0;
};

inline Run Latched(bool result = true)
{
    Run run;
    run.result = result;
    run.latch = true;
    return run;
}
inline Run Failing()
{
    Run run;
    run.result = false;
    return run;
}

// By task index; set before the view starts workers.
extern std::map<int, Run> runs;
// Latches the estimate worker (the engine's own estimate runs after the latch).
extern bool estimateLatch;

// Lets one latched run (or the estimate) go on; Stop wakes them without using a release.
void Release();
// Puts the scripted procedures in the view's place; Uninstall gives back the real ones.
void Install();
void Uninstall();

} // namespace scripted
