/*
 * The run queue's operations on its entry vector, kept in order with a task index appearing at
 * most once. Only AddToQueue refreshes the status pane, so callers that remove entries call
 * UpdateQueueStatus themselves.
 */
#include "shell/taskview/RunQueue.h"

#include <algorithm>
#include <cstdio>

#include "logsink/Progress.h"
#include "platform/base/WinTypes.h"

bool RunQueue::AddToQueue(int index, bool restore)
{
    // An index that is already present, whatever its kind (a started entry included), is refused.
    bool queued = std::any_of(entries.begin(), entries.end(),
                              [index](const RunQueueEntry& entry) { return entry.index == index; });
    if (queued)
        return false;
    entries.push_back({index, restore ? RunQueueRestore : RunQueueRun});
    UpdateQueueStatus();
    return true;
}

void RunQueue::RemoveFromQueue(int index)
{
    auto found = std::find_if(entries.begin(), entries.end(),
                              [index](const RunQueueEntry& entry) { return entry.index == index; });
    if (found != entries.end())
        entries.erase(found);
}

void RunQueue::RemoveStartedEntry(int index)
{
    // Matches both the index and the Started kind, so a newer Run or Restore entry for the same
    // index is left alone.
    auto found = std::find(entries.begin(), entries.end(), RunQueueEntry{index, RunQueueStarted});
    if (found != entries.end())
        entries.erase(found);
}

void RunQueue::Clear()
{
    entries.clear();
}

void RunQueue::UpdateQueueStatus() const
{
    if (entries.empty()) {
        SetQueueStatusText(u"No tasks in queue");
        return;
    }
    char narrow[32];
    // Thirty-two bytes hold any int plus the text; one entry reads "1 tasks in queue".
    std::snprintf(narrow, sizeof narrow, "%d tasks in queue", size());
    // The ASCII bytes are widened one by one into UTF-16.
    std::u16string text(narrow, narrow + std::char_traits<char>::length(narrow));
    SetQueueStatusText(text.c_str());
}
