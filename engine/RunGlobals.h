#pragma once
// What the worker thread and the user-interface thread share while a task runs. Flags that both
// threads read and write are atomic; the review list and the two folder buffers are handed over
// by the worker's synchronous send: the user-interface thread touches them only while the worker
// waits in that send.

#include <atomic>
#include <vector>

#include "platform/base/WinTypes.h"

// The commands a worker sends (the worker waits) or posts to the view's window as WM_COMMAND.
enum WorkerCommand : int {
    ID_TASK_FINISHED = 110,        // posted by the run and restore threads
    ID_RESTORE_SELECT_FILES = 111, // sent by the restore engine
    ID_RESTORE_SELECT_BACKUP = 112, // sent by the restore engine
    ID_ESTIMATE_FINISHED = 113,    // posted by the estimate thread
    ID_SYNC_CONFIRM_CHANGES = 115, // sent by the synchronisation engine
};

// The running task's index (-1 when idle) and the last run's result (1 success).
struct ActiveTaskRecord {
    std::atomic<int> index{-1};
    std::atomic<int> result{1};
};
extern ActiveTaskRecord ActiveTaskSlot;

// Set to 1 when a run's item loop starts; any failing step clears it. Read by both threads.
extern std::atomic<BYTE> RunSucceeded;
// Set by Stop (and by a cancelled review); polled by the engine between items and files.
extern std::atomic<int> AbortRequested;
// The view's window, target of the workers' commands; set before a worker starts.
extern std::atomic<HWND> TaskViewPtr;
// The one worker thread (run, restore or estimate); null when none exists. User-interface thread only.
extern HANDLE WorkerThreadHandle;
// The slot of the task a worker runs or restores now; -1 when none does. User-interface thread only.
int RunningTaskIndex();

enum SyncStatus : int {
    SyncMissingInFirst = 0,
    SyncMissingInSecond = 1,
    SyncFirstNewer = 2,
    SyncSecondNewer = 3,
    SyncUnknown = 4, // same time, other size
};

enum SyncAction : int {
    SyncNone = 0,
    SyncCopyFirstToSecond = 1,
    SyncCopySecondToFirst = 2,
    SyncDeleteFirst = 3,
    SyncDeleteSecond = 4,
};

// One difference between the two folders of a synchronisation.
struct SyncItem {
    WCHAR firstPath[MAX_PATH] = {};
    WCHAR secondPath[MAX_PATH] = {};
    int isFolder = 0;
    int status = SyncMissingInFirst;
    int action = SyncNone;
};

// Filled by the comparison, edited by the review dialog during the send, emptied after use.
extern std::vector<SyncItem> SyncItemList;
extern WCHAR SyncFirstPath[MAX_PATH];
extern WCHAR SyncSecondPath[MAX_PATH];
// The review's answer: true when it ended with OK. Written by the user-interface thread.
extern std::atomic<bool> SyncConfirmed;
