#pragma once
// File times, system times and the C runtime's time calls. "Now" comes from the one clock
// (platform/base/Clock.h); local time follows the host's time-zone rules for the instant
// converted (daylight saving included).

#include <cstddef>
#include <cstdint>
#include <ctime>
#include <string>

#include "platform/base/WinTypes.h"

struct TIME_ZONE_INFORMATION;

void GetSystemTime(LPSYSTEMTIME time);
void GetLocalTime(LPSYSTEMTIME time);
void GetSystemTimeAsFileTime(LPFILETIME time);

// Years 1601 to 30827; other values fail with ERROR_INVALID_PARAMETER. The day of the week is
// ignored on input and filled in on output.
BOOL FileTimeToSystemTime(const FILETIME* fileTime, LPSYSTEMTIME systemTime);
BOOL SystemTimeToFileTime(const SYSTEMTIME* systemTime, LPFILETIME fileTime);
BOOL FileTimeToLocalFileTime(const FILETIME* fileTime, LPFILETIME localFileTime);
BOOL LocalFileTimeToFileTime(const FILETIME* localFileTime, LPFILETIME fileTime);
// Only the host's own zone (a null zone) is supported.
BOOL SystemTimeToTzSpecificLocalTime(const TIME_ZONE_INFORMATION* zone, const SYSTEMTIME* universalTime,
                                     LPSYSTEMTIME localTime);
LONG CompareFileTime(const FILETIME* a, const FILETIME* b);

// DOS date-times: 1980-01-01 to 2107-12-31, seconds in steps of two (odd seconds round down).
BOOL FileTimeToDosDateTime(const FILETIME* fileTime, WORD* dosDate, WORD* dosTime);
BOOL DosDateTimeToFileTime(WORD dosDate, WORD dosTime, LPFILETIME fileTime);

// The runtime's 64-bit time: seconds since 1970 from the clock. The pointer type is the host's
// 64-bit time (the runtime's __time64_t).
std::int64_t _time64(std::int64_t* out);
// 0 on success; EINVAL for a null argument or a time before 1970 (the structure is then all -1).
int _localtime64_s(std::tm* out, const std::int64_t* time);
// wcsftime for WCHAR; 0 (and an empty buffer) when the result does not fit.
std::size_t wcsftime(WCHAR* buffer, std::size_t size, const WCHAR* format, const std::tm* time);

namespace platform {

// Seconds since 1970-01-01 UTC, from the clock.
std::int64_t UnixTimeNow();
// The Windows C runtime's strftime in its "C" locale (English names): %c "01/15/26 10:00:00",
// %x "01/15/26", %#x "Thursday, January 15, 2026", %X "10:00:00"; '#' drops leading zeros.
std::u16string FormatTimeWide(const WCHAR* format, const std::tm& time);

std::int64_t FileTimeToTicks(const FILETIME& time);
FILETIME TicksToFileTime(std::int64_t ticks);

} // namespace platform
