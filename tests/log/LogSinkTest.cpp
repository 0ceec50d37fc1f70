/*
 * Checks the logging helpers. LogPrint formats a line printf-style and hands it to whichever
 * shell::LogCapture is alive. LogLineColour picks a colour number from a line's text, and
 * StampLogLine puts the local date and time before non-empty lines that do not start with a space.
 */
#include <gtest/gtest.h>

#include <string>
#include <thread>

#include "logsink/LogSink.h"

namespace {

TEST(LogSink, LinesAreFormattedAndCutAt255Units)
{
    shell::LogCapture log;
    LogPrint(u"  Add task '%s' to queue", u"Docs");
    // %S takes a narrow string and %% writes one percent sign; the 300-unit argument below is cut
    // to 255.
    LogPrint(u"%S %d%%", "narrow", 50);
    LogPrint(u"%s", std::u16string(300, u'x').c_str());
    auto lines = log.Lines();
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(lines[0], u"  Add task 'Docs' to queue");
    EXPECT_EQ(lines[1], u"narrow 50%");
    EXPECT_EQ(lines[2], std::u16string(255, u'x'));
}

TEST(LogSink, LinesWithoutAHandlerAreDropped)
{
    // Logged before any capture exists, so the capture made after it never sees the line.
    LogPrint(u"nobody listens");
    shell::LogCapture log;
    EXPECT_TRUE(log.Lines().empty());
}

TEST(LogSink, ColourComesFromTheTextAloneAndTheLaterTestWins)
{
    // Leading spaces pick the colour (none 0, two 13, four 15) unless the line holds "Error:" or
    // "error:" (10) or "Warning:" (3). When both appear the warning wins, and all-capital "ERROR:"
    // does not count.
    const std::pair<std::u16string, int> cases[] = {
        {u"Program started", 0},
        {u"  Task completed", 13},
        {u"    sub-step", 15},
        {u"  Error: task failed", 10},
        {u"Error: task 'x' not found", 10},
        {u"  the file error: gone", 10},
        {u"  Warning: cannot delete file x", 3},
        {u"    Warning: 'b.txt' - ignored with include filter", 3},
        {u"Error: and Warning: both", 3},
        {u"ERROR: shouting is plain", 0},
        {u"", 0},
    };
    for (const auto& [line, colour] : cases)
        EXPECT_EQ(shell::LogLineColour(line), colour) << std::string(line.begin(), line.end());
}

TEST(LogSink, HeadlinesGetTheLocalDateAndTime)
{
    // Tests run at 2026-01-15 10:00:00 in UTC; "%c" is the runtime's "%m/%d/%y %H:%M:%S".
    EXPECT_EQ(shell::StampLogLine(u"Program started"), u"01/15/26 10:00:00: Program started");
    EXPECT_EQ(shell::StampLogLine(u"  Task completed"), u"  Task completed");
    EXPECT_EQ(shell::StampLogLine(u""), u"");
}

TEST(LogSink, WorkerAndInterfaceThreadsLogAtOnce)
{
    shell::LogCapture log;
    std::thread worker([] {
        for (int i = 0; i < 500; ++i)
            LogPrint(u"  worker %d", i);
    });
    for (int i = 0; i < 500; ++i)
        LogPrint(u"  ui %d", i);
    worker.join();
    // All 1000 lines arrive; none are lost while both threads print at once.
    EXPECT_EQ(log.Lines().size(), 1000u);
}

} // namespace
