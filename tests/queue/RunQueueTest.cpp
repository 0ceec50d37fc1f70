/*
 * Exercises RunQueue alone, without a view. Each case applies a sequence of adds, removals and a
 * mark of the front entry as started to a fresh queue, then compares the entries and the queue
 * text the progress pane shows. Adds rewrite that text but removals leave it alone, so a case's
 * status shows the count after its last add.
 */
#include <gtest/gtest.h>

#include <vector>

#include "logsink/Progress.h"
#include "shell/taskview/RunQueue.h"

namespace {

struct QueueStep {
    char op; // 'r' run, 'R' restore, 'x' remove, 's' remove the started entry, 'S' mark front started
    int index;
};

struct QueueCase {
    const char* name;
    std::vector<QueueStep> steps;
    std::vector<RunQueueEntry> expected;
    const char16_t* status;
};

// Maps a step to one queue call. 'S' ignores the index and writes front(), so it needs a non-empty
// queue.
void Apply(RunQueue& queue, const QueueStep& step)
{
    switch (step.op) {
    case 'r': queue.AddToQueue(step.index, false); break;
    case 'R': queue.AddToQueue(step.index, true); break;
    case 'x': queue.RemoveFromQueue(step.index); break;
    case 's': queue.RemoveStartedEntry(step.index); break;
    case 'S': queue.front().kind = RunQueueStarted; break;
    }
}

TEST(RunQueue, EntriesFollowTheCommandSequence)
{
    // In the restart case, 4 is added and marked started, then removed as Stop does, then added
    // again as a fresh run entry. The old run's completion removes only a started entry for 4, so
    // the new one stays.
    const QueueCase cases[] = {
        {"a task occurs once, whatever kind asked again", {{'r', 3}, {'R', 3}, {'r', 3}},
         {{3, RunQueueRun}}, u"1 tasks in queue"},
        {"restore entries keep their kind in order", {{'r', 1}, {'R', 2}, {'r', 0}},
         {{1, RunQueueRun}, {2, RunQueueRestore}, {0, RunQueueRun}}, u"3 tasks in queue"},
        {"removing moves later entries up", {{'r', 1}, {'r', 2}, {'r', 5}, {'x', 2}},
         {{1, RunQueueRun}, {5, RunQueueRun}}, u"3 tasks in queue"},
        {"removing an absent index changes nothing", {{'r', 1}, {'x', 9}}, {{1, RunQueueRun}},
         u"1 tasks in queue"},
        {"a completion removes the started entry", {{'r', 4}, {'S', 0}, {'r', 6}, {'s', 4}},
         {{6, RunQueueRun}}, u"2 tasks in queue"},
        // Stop empties the queue, the user starts the same task again before the old run reports.
        {"a restart after Stop survives the old run's completion", {{'r', 4}, {'S', 0}, {'x', 4}, {'r', 4}, {'s', 4}},
         {{4, RunQueueRun}}, u"1 tasks in queue"},
    };
    for (const QueueCase& queueCase : cases) {
        // A fresh queue for each case, so no entries carry over.
        RunQueue queue;
        for (const QueueStep& step : queueCase.steps)
            Apply(queue, step);
        EXPECT_EQ(queue.Entries(), queueCase.expected) << queueCase.name;
        // Removal leaves the pane to the caller's UpdateQueueStatus, as the completion handler does.
        EXPECT_EQ(shell::CurrentProgress().queueText, queueCase.status) << queueCase.name;
        queue.UpdateQueueStatus();
    }
}

TEST(RunQueue, StatusPaneCountsEntriesAndNamesAnEmptyQueue)
{
    RunQueue queue;
    queue.AddToQueue(0, false);
    queue.AddToQueue(1, false);
    // Each add rewrote the pane, so two adds read 2. UpdateQueueStatus on the cleared queue words
    // a count of zero as "No tasks in queue".
    EXPECT_EQ(shell::CurrentProgress().queueText, u"2 tasks in queue");
    queue.Clear();
    queue.UpdateQueueStatus();
    EXPECT_EQ(shell::CurrentProgress().queueText, u"No tasks in queue");
}

} // namespace
