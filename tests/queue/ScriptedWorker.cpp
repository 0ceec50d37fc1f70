/*
 * Supplies scripted run, restore and estimate procedures for the view to start in place of the
 * engine's. A run finds its script by the index in the ActiveTaskRecord slot it is given and may
 * wait on a shared release counter. It then logs, may send a question, stores the result and posts
 * ID_TASK_FINISHED.
 */
#include "tests/queue/ScriptedWorker.h"

#include <atomic>

#include "engine/Estimate.h"
#include "engine/RunGlobals.h"
#include "logsink/LogSink.h"
#include "platform/base/Utf.h"
#include "platform/user/Threads.h"
#include "platform/user/User.h"
#include "shell/taskview/QuorvelView.h"

namespace scripted {

std::map<int, Run> runs;
bool estimateLatch = false;

namespace {

// Releases not yet taken: Release adds one, and each latched wait that ends without an abort takes
// one.
std::atomic<int> gate{0};

void WaitForRelease()
{
    // Polls every millisecond. An abort ends the wait without taking a release, which leaves it
    // for a later run.
    while (gate.load() == 0 && !AbortRequested)
        Sleep(1);
    // A stopped run leaves the release to the run after it.
    if (!AbortRequested)
        --gate;
}

DWORD Work(LPVOID parameter, const char16_t* kind)
{
    auto* slot = static_cast<ActiveTaskRecord*>(parameter);
    int index = slot->index;
    // Indexes with no script use this default, which succeeds at once with no lines.
    static const Run plain;
    auto found = runs.find(index);
    const Run& run = found != runs.end() ? found->second : plain;
    if (run.latch)
        WaitForRelease();
    LogPrint(u"engine: %s %d", kind, index);
    for (const std::u16string& line : run.lines)
        LogPrint(u"%s", line.c_str());
    if (run.question)
        SendMessageW(TaskViewPtr.load(), WM_COMMAND, run.question, 0);
    // The script's answer even after Stop: a run can end well when Stop comes after its last poll.
    slot->result = run.result ? 1 : 0;
    // Posted rather than sent, so the view handles the completion from its own message loop.
    PostMessageW(TaskViewPtr.load(), WM_COMMAND, ID_TASK_FINISHED, 0);
    if (run.lingerMs)
        Sleep(run.lingerMs);
    return 0;
}

DWORD RunWorker(LPVOID parameter) { return Work(parameter, u"run"); }
DWORD RestoreWorker(LPVOID parameter) { return Work(parameter, u"restore"); }

DWORD EstimateWorker(LPVOID parameter)
{
    if (estimateLatch)
        WaitForRelease();
    return EstimateThread(parameter);
}

} // namespace

void Release() { ++gate; }

void Install()
{
    // Without this reset, a release left over from an earlier test would open the next latch at
    // once.
    gate = 0;
    SetWorkerThreads(RunWorker, RestoreWorker, EstimateWorker);
}

void Uninstall()
{
    SetWorkerThreads(nullptr, nullptr, nullptr);
    runs.clear();
    estimateLatch = false;
    gate = 0;
}

} // namespace scripted
