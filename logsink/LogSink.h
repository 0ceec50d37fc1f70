#pragma once
// The log sink every subsystem writes through. LogPrint formats one line of at most 255 UTF-16
// units (longer output is cut) and hands it to the log window once it exists. The first 200 lines
// logged while nothing listens, before the log window first appears, are kept for it; after it
// is gone a line is dropped. Callable from any thread.

#include <functional>
#include <mutex>
#include <string>
#include <vector>

#include "platform/base/WinTypes.h"

void LogPrint(const WCHAR* format, ...);

namespace shell {

// Where formatted lines go: the log window installs itself here, tests install a LogCapture.
// Null drops the line.
using LogLineHandler = std::function<void(const std::u16string& line)>;
void SetLogLineHandler(LogLineHandler handler);
// The lines kept from before the log window first appeared, in order; from then on none are kept.
std::vector<std::u16string> TakeEarlyLines();
// Starts keeping them again, as at the process's start (a test's start).
void KeepEarlyLines();
// A second destination that sees every line as well, whatever the first one is (a run without a
// display copies the lines to stderr). Null removes it.
void SetLogEchoHandler(LogLineHandler handler);

// Colour index of a log line in the list box palette, chosen from its text alone:
// 0 plain, 13 two leading spaces, 15 four leading spaces, 10 "Error: "/"error: ", 3 "Warning: "/"warning: ";
// the later test wins.
int LogLineColour(const std::u16string& line);
// The line as the log window shows it: a line that is not empty and does not begin with a space
// gets the local date and time ("%c: ") in front.
std::u16string StampLogLine(const std::u16string& line);

// Collects every line logged while it lives (tests read them). Thread-safe.
class LogCapture {
public:
    LogCapture();
    ~LogCapture();
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    std::vector<std::u16string> Lines() const;
    // All lines joined with "\n", for readable assertions.
    std::u16string Text() const;
    bool Contains(const std::u16string& line) const;
    void Clear();

private:
    mutable std::mutex mutex;
    std::vector<std::u16string> lines;
};

} // namespace shell
