#pragma once
// The view's queue of tasks waiting to run. The first entry is the running or next task; a task
// index occurs at most once. Touched by the user-interface thread only.

#include <vector>

enum RunQueueKind : int {
    RunQueueStarted = 0, // the entry of the task that is running
    RunQueueRun = 1,     // backup or synchronisation
    RunQueueRestore = 2,
};

struct RunQueueEntry {
    int index = -1; // a slot of theTasksList
    int kind = RunQueueRun;
    bool operator==(const RunQueueEntry&) const = default;
};

class RunQueue {
public:
    // Appends {index, restore ? restore : run} and refreshes the status pane, unless the index is
    // queued already. True when an entry was added.
    bool AddToQueue(int index, bool restore);
    // Removes the first entry of the index; nothing when absent.
    void RemoveFromQueue(int index);
    // A completion removes only the started entry of its index, so a Start of the same task made
    // after Stop (a new, not yet started entry) survives the old run's completion.
    void RemoveStartedEntry(int index);
    void Clear();
    // "%d tasks in queue", or "No tasks in queue" when empty, into the status bar's queue pane.
    void UpdateQueueStatus() const;

    bool empty() const { return entries.empty(); }
    int size() const { return static_cast<int>(entries.size()); }
    RunQueueEntry& front() { return entries.front(); }
    const std::vector<RunQueueEntry>& Entries() const { return entries; }

private:
    std::vector<RunQueueEntry> entries;
};
