#pragma once
// The one clock of the program. Every "now" (GetSystemTime, GetLocalTime, time stamps of runs
// and log lines) comes from here, so tests can fix the time or shift it.

#include <cstdint>

namespace platform {

// Now as 100-nanosecond intervals since 1601-01-01 UTC (a FILETIME value).
std::int64_t ClockNow();
// Tests: a fixed time that stays until changed; ClockAdvance moves it (or the offset) on.
void ClockSetFixed(std::int64_t fileTimeTicks);
void ClockSetOffset(std::int64_t ticksFromHost);
void ClockAdvance(std::int64_t ticks);
void ClockUseHost();

constexpr std::int64_t TicksPerSecond = 10'000'000;
// Seconds between 1601-01-01 and 1970-01-01.
constexpr std::int64_t EpochDifferenceSeconds = 11'644'473'600;
constexpr std::int64_t UnixSecondsToTicks(std::int64_t seconds) { return (seconds + EpochDifferenceSeconds) * TicksPerSecond; }
constexpr std::int64_t TicksToUnixSeconds(std::int64_t ticks) { return ticks / TicksPerSecond - EpochDifferenceSeconds; }

} // namespace platform
