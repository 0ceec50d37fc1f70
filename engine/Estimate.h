#pragma once
// The size estimate of tasks' data, run by the view's estimate worker: the sum of what each item
// would store, before compression. Every loop polls AbortRequested.

#include <atomic>
#include <vector>

#include "platform/base/WinTypes.h"

class SourceItem;

// The task indexes to estimate. The user-interface thread fills it before it starts the worker
// and empties it after the worker has ended; while the worker runs, both threads only read it.
extern std::vector<int> EstimateList;
// The worker's sum in bytes; the user-interface thread reads it when ID_ESTIMATE_FINISHED arrives.
extern std::atomic<double> EstimatedTotal;

// The estimate worker's thread procedure: estimates every task of EstimateList into
// EstimatedTotal (stopping after a task when AbortRequested is set) and posts ID_ESTIMATE_FINISHED
// to the view's window (TaskViewPtr). Returns 0.
DWORD EstimateThread(LPVOID parameter);

// A folder (its files, filtered as a backup filters them) or a file; 0 when stopped.
double EstimateFilesItem(const SourceItem& item, const WCHAR* inclFilter, const WCHAR* exclFilter);
// The size of the item's contacts as vCard files.
double EstimateContactsItem(const SourceItem& item);
// The size of the key's registry export file.
double EstimateRegistryItem(const SourceItem& item);
