/*
 * Keeps the process-wide clock in three atomics: in fixed mode ClockNow returns the stored tick
 * count, otherwise host system time converted to FILETIME ticks plus an offset. The setters switch
 * modes, and ClockAdvance moves whichever value the current mode reads.
 */
#include "platform/base/Clock.h"

#include <atomic>
#include <chrono>

namespace platform {
namespace {
// The clock is read by every thread; a test changes it between steps.
std::atomic<bool> fixedMode{false};
std::atomic<std::int64_t> fixedTicks{0};
std::atomic<std::int64_t> offsetTicks{0};

std::int64_t HostTicks()
{
    auto ns = std::chrono::duration_cast<std::chrono::nanoseconds>(
        std::chrono::system_clock::now().time_since_epoch()).count();
    // Unix time 0 gives 116444736000000000 ticks.
    return ns / 100 + EpochDifferenceSeconds * TicksPerSecond;
}
} // namespace

std::int64_t ClockNow()
{
    if (fixedMode.load())
        return fixedTicks.load();
    return HostTicks() + offsetTicks.load();
}

void ClockSetFixed(std::int64_t ticks)
{
    fixedTicks = ticks;
    // The ticks are stored before the mode flips, so a reader that sees fixed mode also sees the
    // new value.
    fixedMode = true;
}

void ClockSetOffset(std::int64_t ticks)
{
    offsetTicks = ticks;
    fixedMode = false;
}

void ClockAdvance(std::int64_t ticks)
{
    if (fixedMode.load())
        fixedTicks += ticks;
    else
        offsetTicks += ticks;
}

void ClockUseHost()
{
    fixedMode = false;
    offsetTicks = 0;
}

} // namespace platform
