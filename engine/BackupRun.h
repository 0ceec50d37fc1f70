#pragma once
// One backup run on the worker thread (BackupTasksList::RunTask): the destination is opened, every
// source item copied or collected for the archive, the archive written and uploaded, the backup
// recorded, failures mailed, the destination closed. These are the run's steps; RunTask is the
// whole. Every step logs through LogPrint, shows progress through the progress calls and polls
// AbortRequested between items and between files.

#include <vector>

#include "platform/base/CString.h"
#include "platform/base/WinTypes.h"

class BackupTask;
class CFtpLink;
class SourceItem;
class ZipFileList;
struct DirEntry;
struct MaskFilter;
struct TaskDestination;

// The mail subject of every failure notice.
extern const WCHAR BackupMailSubject[];

// Logs the unexpanded address, brings the Internet functions online and connects a new link
// (any link left from an earlier connection is freed first) to destPath expanded for runTime.
// The link stays in place even when the connection fails.
bool ConnectFtp(CFtpLink*& link, const BackupTask& task, const SYSTEMTIME* runTime);
// Closes and frees the link and logs "  Disconnect".
void DisconnectFtp(CFtpLink*& link);

// The item steps of one run. Failures of files and folders clear RunSucceeded; registry and
// contacts failures are logged only.
void BackupFilesItem(const SourceItem& item, const TaskDestination& destination, int backupMode, ZipFileList& zipList,
                     const WCHAR* inclFilter, const WCHAR* exclFilter, const SYSTEMTIME* runTime, CFtpLink* link);
void BackupContactsItem(const SourceItem& item, const TaskDestination& destination, int backupMode,
                        ZipFileList& zipList, const SYSTEMTIME* runTime, CFtpLink* link);
void BackupRegistryItem(const SourceItem& item, const TaskDestination& destination, int backupMode,
                        ZipFileList& zipList, const SYSTEMTIME* runTime, CFtpLink* link);

// Copies every non-blank entry (a full path below sourceRoot) to the same place below destRoot,
// skipping files equal to their copy. A failed copy logs, clears RunSucceeded and stops the list;
// so does Stop. Returns whether every copy of this list succeeded.
bool CopyFileList(const WCHAR* sourceRoot, const std::vector<DirEntry>& list, const WCHAR* destRoot);

// Blanks (empties the name of) every file entry the filters refuse, with a warning line each;
// folders are never filtered. Nothing happens, and nothing is logged, without a mask.
void ApplyFilters(std::vector<DirEntry>& list, const MaskFilter& include, const MaskFilter& exclude);

// Exports the registry key of the item into file; the file is complete when it returns.
bool ExportRegistryItem(const SourceItem& item, const WCHAR* file);

// A destination folder for runTime: destPath with its date pattern expanded and a trailing
// backslash, moved into the CD burning staging folder when it lies on a CD-ROM drive and
// burning is on.
CString GetRunDestFolder(const TaskDestination& destination, const SYSTEMTIME* runTime);
