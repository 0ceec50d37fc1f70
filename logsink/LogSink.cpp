/*
 * Formats each log line, cuts it to 255 units, and passes it to an echo handler and a main
 * handler. Under one mutex, LogPrint copies both handlers and, when no main handler is set and
 * keeping is on, appends the line to the early buffer. It then calls the echo handler first and
 * the main handler second, outside the lock. TakeEarlyLines hands over the buffer and turns
 * keeping off; KeepEarlyLines clears the buffer and turns keeping back on. LogCapture installs
 * itself as the main handler when constructed and clears the handler when destroyed.
 */
#include "logsink/LogSink.h"

#include <algorithm>
#include <cstdarg>
#include <ctime>
#include <utility>

#include "platform/base/Clock.h"
#include "platform/base/Printf.h"
#include "platform/base/Time.h"

namespace shell {
namespace {
std::mutex handlerMutex;
LogLineHandler handler;
LogLineHandler echoHandler;
constexpr std::size_t MaxLineLength = 255;
// Lines logged while nothing listens, before the log window first appears (start-up warnings),
// kept for it; the first ones only, so a runaway logger cannot grow them.
constexpr std::size_t MaxEarlyLines = 200;
std::vector<std::u16string> earlyLines;
// True from process start until TakeEarlyLines runs; while it is true, lines logged with no main
// handler set are buffered.
bool keepingEarlyLines = true;

bool StartsWith(const std::u16string& text, std::u16string_view prefix)
{
    return text.size() >= prefix.size() && std::u16string_view(text).substr(0, prefix.size()) == prefix;
}
bool Holds(const std::u16string& text, std::u16string_view word)
{
    return text.find(word) != std::u16string::npos;
}
} // namespace

void SetLogLineHandler(LogLineHandler newHandler)
{
    std::lock_guard lock(handlerMutex);
    handler = std::move(newHandler);
}

std::vector<std::u16string> TakeEarlyLines()
{
    std::lock_guard lock(handlerMutex);
    keepingEarlyLines = false;
    return std::exchange(earlyLines, {});
}

void KeepEarlyLines()
{
    std::lock_guard lock(handlerMutex);
    keepingEarlyLines = true;
    earlyLines.clear();
}

void SetLogEchoHandler(LogLineHandler newHandler)
{
    std::lock_guard lock(handlerMutex);
    echoHandler = std::move(newHandler);
}

// The tests run in order and the last match wins. A line with four leading spaces first gets 13,
// then 15. The line "    Error: x" ends as 10, and a line holding both "Error: " and "Warning: "
// ends as 3.
int LogLineColour(const std::u16string& line)
{
    int colour = 0;
    if (StartsWith(line, u"  "))
        colour = 13;
    if (StartsWith(line, u"    "))
        colour = 15;
    if (Holds(line, u"Error: ") || Holds(line, u"error: "))
        colour = 10;
    if (Holds(line, u"Warning: ") || Holds(line, u"warning: "))
        colour = 3;
    return colour;
}

std::u16string StampLogLine(const std::u16string& line)
{
    // Empty lines and lines that start with a space are returned unchanged, with no time in front.
    if (line.empty() || line[0] == u' ')
        return line;
    std::time_t now = static_cast<std::time_t>(platform::TicksToUnixSeconds(platform::ClockNow()));
    std::tm local{};
    localtime_r(&now, &local);
    return platform::FormatTimeWide(u"%c: ", local) + line;
}

LogCapture::LogCapture()
{
    // There is only one handler slot, so a second LogCapture replaces the first, and destroying
    // either one clears the slot.
    SetLogLineHandler([this](const std::u16string& line) {
        std::lock_guard lock(mutex);
        lines.push_back(line);
    });
}

LogCapture::~LogCapture() { SetLogLineHandler(nullptr); }

std::vector<std::u16string> LogCapture::Lines() const
{
    std::lock_guard lock(mutex);
    return lines;
}

std::u16string LogCapture::Text() const
{
    std::lock_guard lock(mutex);
    std::u16string text;
    for (const auto& line : lines) {
        if (!text.empty())
            text += u'\n';
        text += line;
    }
    return text;
}

bool LogCapture::Contains(const std::u16string& line) const
{
    std::lock_guard lock(mutex);
    return std::find(lines.begin(), lines.end(), line) != lines.end();
}

void LogCapture::Clear()
{
    std::lock_guard lock(mutex);
    lines.clear();
}

} // namespace shell

void LogPrint(const WCHAR* format, ...)
{
    va_list args;
    va_start(args, format);
    std::u16string line = platform::FormatWideV(format, args);
    va_end(args);
    // The line is cut before it is buffered or handed to any handler, so every destination sees
    // the same at most 255 units.
    if (line.size() > shell::MaxLineLength)
        line.resize(shell::MaxLineLength);
    shell::LogLineHandler current, echo;
    {
        std::lock_guard lock(shell::handlerMutex);
        current = shell::handler;
        // A line is kept only while no main handler is set, keeping is on, and fewer than 200
        // lines are held; later lines are dropped, not rotated in.
        if (!current && shell::keepingEarlyLines && shell::earlyLines.size() < shell::MaxEarlyLines)
            shell::earlyLines.push_back(line);
        echo = shell::echoHandler;
    }
    // The handlers run after handlerMutex is released, so a handler may log or change handlers
    // without blocking on that non-recursive mutex.
    if (echo)
        echo(line);
    if (current)
        current(line);
}
