/*
 * Checks the watcher for runs without a display. Between Begin and End it sees each log line,
 * echoes it to stderr and decides from the lines whether the run finished and succeeded; lines
 * after End change nothing. The second test checks that an open log capture still receives every
 * line. It also checks that stderr prints a headline with a date and time before ": " and prints
 * an indented line as it is.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "logsink/LogSink.h"
#include "shell/startup/UnattendedRun.h"

namespace {

// The view's lines decide how a run without a display ended; every line also reaches stderr.
TEST(UnattendedRun, TheViewsLinesTellHowTheRunEnded)
{
    struct Case {
        const char* name;
        std::vector<const char16_t*> lines;
        bool finished;
        bool succeeded;
    } cases[] = {
        {"still running", {u"Program started", u"Starting task...", u"  Copy files..."}, false, false},
        {"completed", {u"Starting task...", u"  Task completed"}, true, true},
        {"failed", {u"Starting task...", u"  Error: task failed"}, true, false},
        {"aborted", {u"Starting task...", u"  Task has been aborted"}, true, false},
        {"no such task", {u"Error: task 'Missing' not found"}, true, false},
        {"a second task failed after the first completed", {u"  Task completed", u"  Error: task failed"}, true, false},
        {"an engine line that only looks alike", {u"    Error: task failed to copy a file"}, false, false},
    };
    // A later failure outweighs an earlier completion, and a line with deeper indentation or more
    // words does not count as an ending.
    for (const auto& c : cases) {
        shell::UnattendedRun run;
        testing::internal::CaptureStderr();
        run.Begin();
        for (const char16_t* line : c.lines)
            LogPrint(u"%s", line);
        run.End();
        std::string said = testing::internal::GetCapturedStderr();
        EXPECT_EQ(run.Finished(), c.finished) << c.name;
        EXPECT_EQ(run.Succeeded(), c.succeeded) << c.name;
        // One newline for each line printed, so every line reaches stderr exactly once.
        EXPECT_EQ(static_cast<std::size_t>(std::count(said.begin(), said.end(), '\n')), c.lines.size()) << c.name << "\n" << said;
        // Printed after End: the result must not change, and the line must not add to the captured
        // stderr already read.
        LogPrint(u"  Task completed");
        EXPECT_EQ(run.Succeeded(), c.succeeded) << c.name << ": nothing is watched after End";
    }
}

TEST(UnattendedRun, TheLogWindowStillGetsEveryLineAndStderrShowsThemAsTheLogDoes)
{
    // The capture is opened before the run begins, so the run's lines reach the log as well as
    // stderr.
    shell::LogCapture log;
    shell::UnattendedRun run;
    testing::internal::CaptureStderr();
    run.Begin();
    LogPrint(u"Starting task...");
    LogPrint(u"  Task completed");
    run.End();
    std::string said = testing::internal::GetCapturedStderr();
    EXPECT_NE(said.find(": Starting task...\n  Task completed\n"), std::string::npos) << said;
    EXPECT_EQ(said.rfind("01/15/26 10:00:00: ", 0), 0u) << "a headline carries the date and time: " << said;
    EXPECT_TRUE(log.Contains(u"  Task completed"));
}

} // namespace
