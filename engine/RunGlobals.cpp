/*
 * Defines the shared run state declared in the header; RunningTaskIndex reports the active slot
 * only while a worker thread handle exists, otherwise -1.
 */
#include "engine/RunGlobals.h"

ActiveTaskRecord ActiveTaskSlot;
std::atomic<BYTE> RunSucceeded{1};
std::atomic<int> AbortRequested{0};
std::atomic<HWND> TaskViewPtr{nullptr};
HANDLE WorkerThreadHandle = nullptr;
[[gnu::init_priority(104)]] std::vector<SyncItem> SyncItemList;
WCHAR SyncFirstPath[MAX_PATH] = {};
WCHAR SyncSecondPath[MAX_PATH] = {};
std::atomic<bool> SyncConfirmed{false};

int RunningTaskIndex() { return WorkerThreadHandle ? ActiveTaskSlot.index.load() : -1; }
