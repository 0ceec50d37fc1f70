#pragma once
// One task the user defined: its sources, destination, method, filters, schedule and history.

#include <vector>

#include "engine/SourceItem.h"
#include "platform/base/CString.h"
#include "platform/base/WinTypes.h"

enum TaskType : int { TaskBackup = 1, TaskRestore = 2, TaskSynchronize = 3 };
enum SyncType : int { SyncFirstToSecond = 1, SyncSecondToFirst = 2, SyncCompare = 3 };
// 3 comes only from stored tasks: the wizard's RAR choice.
enum BackupMode : int { BackupModeCopy = 1, BackupModeZip = 2, BackupModeRar = 3 };
enum DestType : int { DestFolder = 1, DestFtp = 2 };
enum RecurMode : int { RecurNone = 0, RecurDaily = 1, RecurWeekly = 2, RecurMonthly = 3 };

struct TaskDestination {
    CString destPath; // folder, share or FTP host and path; may hold a date pattern
    int destType = DestFolder;
    int useXPBurn = 1; // start CD burning after a backup into the burning area
    CString destArea;  // account for the share or FTP server
    CString destBurn;  // its password
    int FTPPort = 21;
};

// One earlier successful backup: where it went, under which archive name, when it finished (local time).
struct PreviousBackup {
    CString DestFld;  // date pattern expanded, ends in a backslash
    CString ArchName; // empty for copies
    SYSTEMTIME time = {};
};

class BackupTask {
public:
    BackupTask() = default;
    BackupTask(const BackupTask&) = default;
    BackupTask& operator=(const BackupTask&) = default;
    ~BackupTask() = default;

    // Copies every field, lists included; a null source is ignored.
    void CopyFrom(const BackupTask* source);

    // Texts returned as buffers of this thread's that the next call overwrites.
    const WCHAR* GetShortDescription() const;
    void GetDescription(CString& out) const;
    // destPath with its date pattern expanded for time, ending in a backslash; never cut, so it
    // may be longer than a path can be.
    const WCHAR* GetDestFolder(const SYSTEMTIME* time) const;
    const WCHAR* GetArchiveName(const SYSTEMTIME* time) const;
    bool UsesDatePattern() const;

    // Opens the network connection of destPath with the destination's account, or cancels it.
    bool ConnectNetworkDest();
    void DisconnectNetworkDest();

    // Records a successful backup made at time: one history entry per distinct folder and archive name.
    void AddPreviousBackup(const SYSTEMTIME* time);
    // The latest backup's date in the long date form; empty without history.
    const WCHAR* GetLastBackupTimeText() const;

    // Deletes the desktop shortcut file, when there is one, and forgets it.
    void DeleteShortcut();
    // Removes the scheduled job that starts this task.
    bool DeleteTaskJob();
    // The scheduled job of a recurring task, and the desktop shortcut (engine/ScheduledJobs.cpp,
    // engine/DesktopShortcut.cpp).
    void GetSchedulerJobName(CString& out) const;
    bool ScheduleTaskJob();
    void CreateDesktopShortcut();
    // Fills this task from a task-parameters file (engine/TaskInfoFile.cpp): a local path, or an
    // FTP address read in passive mode through a session of its own (sourceType: TaskInfoSource).
    // A failed download shows "Cannot access task data" over owner. The result is a restore-only
    // task (taskType 2) with a new identifier.
    bool ReadTaskInfoFile(const WCHAR* source, int sourceType, HWND owner);

    int taskType = 0;
    int taskOID = 0;
    CString taskName;
    std::vector<SourceItem> items;
    TaskDestination destination;
    int syncType = 0;
    int syncClearDest = 0;
    int backupMode = 0;
    CString archiveName;
    int archiveCmpVal = 0;
    CString archBurn; // archive password
    CString InclFilter;
    CString ExclFilter;
    std::vector<PreviousBackup> prevBackups;
    CString DeskShortcut;
    CString MailAddress;
    int RecurMode = 0;
    WORD RecurDatePattern = 0; // weekly: weekdays; monthly: months
    int RecurDayNmb = 0;
    SYSTEMTIME recurStart = {};
    CString destDataSeg;    // account of the scheduled job
    CString destDataOffset; // its password
};
