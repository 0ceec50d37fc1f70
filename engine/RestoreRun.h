#pragma once
// One restore on the worker thread: the backup to restore from is chosen (asking the view when
// the task's names hold date patterns), everything it holds is listed beside the files on this
// computer and shown to the user for review, and the checked entries are put back item by item:
// files and folders from a folder copy, an FTP copy or a zip archive, contacts from vCard files,
// registry keys through the registry editor. Every step logs through LogPrint and polls
// AbortRequested between items and between files.

#include <vector>

#include "platform/base/WinTypes.h"

class CFtpLink;
class SourceItem;
struct RestoreFileEntry;
struct TaskDestination;

// Restores the task in slot index of theTasksList. True when the user went on, every checked
// entry came back and the restore was not stopped.
bool RestoreTask(int index);

// The item steps: each restores the entries of list that belong to the item and are checked.
// A failure is logged and clears RunSucceeded; the caller goes on with the next item.
void RestoreFilesItem(const std::vector<RestoreFileEntry>& list, const SourceItem& item,
                      const TaskDestination& destination, int backupMode, const WCHAR* archiveName,
                      const WCHAR* password, CFtpLink* link);
void RestoreContactsItem(const std::vector<RestoreFileEntry>& list, const SourceItem& item,
                         const TaskDestination& destination, int backupMode, const WCHAR* archiveName,
                         const WCHAR* password, CFtpLink* link);
void RestoreRegistryItem(const std::vector<RestoreFileEntry>& list, const SourceItem& item,
                         const TaskDestination& destination, int backupMode, const WCHAR* archiveName,
                         const WCHAR* password, CFtpLink* link);
