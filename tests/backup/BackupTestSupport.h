#pragma once
// What the backup and synchronisation tests share: Windows paths for host files, tasks that go
// through the tasks file before they run, host file times, and the failure mail account.

#include <sys/stat.h>
#include <sys/time.h>

#include <filesystem>
#include <string>

#include "engine/BackupTask.h"
#include "engine/BackupTasksList.h"
#include "engine/RunGlobals.h"
#include "engine/SmtpSettings.h"
#include "platform/base/Utf.h"
#include "platform/registry/Profile.h"
#include "tests/support/TestSupport.h"

namespace backuptest {

namespace fs = std::filesystem;

using testsupport::WinPath;

inline std::string Utf8(const std::u16string& text) { return platform::ToUtf8(text); }

inline void SetModTime(const fs::path& path, std::int64_t unixSeconds)
{
    struct timeval times[2] = {{static_cast<time_t>(unixSeconds), 0}, {static_cast<time_t>(unixSeconds), 0}};
    utimes(path.c_str(), times);
}

inline std::int64_t ModTime(const fs::path& path)
{
    struct stat status {};
    stat(path.c_str(), &status);
    return status.st_mtim.tv_sec;
}

// A file with content and a modification time well before the test clock.
inline void MakeFile(const fs::path& path, const std::string& content, std::int64_t unixSeconds = 1700000000)
{
    fs::create_directories(path.parent_path());
    testsupport::WriteFile(path, content);
    SetModTime(path, unixSeconds);
}

// A backup task with the given destination, saved into the tasks file and loaded back into the
// program's task list; returns its slot.
inline int StoreAndLoad(const BackupTask& task)
{
    theTasksList.Clear();
    BackupTask* added = theTasksList.AddTask(task.taskName, task.taskType);
    int oid = added->taskOID;
    added->CopyFrom(&task);
    added->taskOID = oid;
    EXPECT_TRUE(theTasksList.SaveTasksList());
    theTasksList.Clear();
    theTasksList.LoadTasksList();
    EXPECT_EQ(theTasksList.GetTaskCount(), 1);
    return 0;
}

// The task placed in the program's task list as it is; returns its slot.
inline int Place(const BackupTask& task)
{
    theTasksList.Clear();
    BackupTask* added = theTasksList.AddTask(task.taskName, task.taskType);
    int oid = added->taskOID;
    added->CopyFrom(&task);
    added->taskOID = oid;
    return 0;
}

inline BackupTask MakeTask(const std::u16string& destPath, int destType = DestFolder, int mode = BackupModeCopy)
{
    BackupTask task;
    task.taskType = TaskBackup;
    task.taskName = u"Docs";
    task.destination.destPath = destPath.c_str();
    task.destination.destType = destType;
    task.destination.useXPBurn = 0;
    task.backupMode = mode;
    task.archiveName = u"backup.zip";
    task.archiveCmpVal = 6;
    return task;
}

// The failure mails go to this account's server.
inline void StoreMailAccount(int port)
{
    platform::SetRegistryKey(u"Quorvel");
    SmtpSettings settings;
    settings.server = u"127.0.0.1";
    settings.port = port;
    settings.login = u"user";
    settings.password = u"secret";
    settings.senderName = u"Backup Robot";
    settings.senderMail = u"robot@example.test";
    settings.Save();
}

// Resets the shared run state around each test.
struct RunStateGuard {
    RunStateGuard()
    {
        AbortRequested = 0;
        RunSucceeded = 1;
        TaskViewPtr = nullptr;
        SyncItemList.clear();
    }
    ~RunStateGuard()
    {
        AbortRequested = 0;
        theTasksList.Clear();
        SyncItemList.clear();
        TaskViewPtr = nullptr;
    }
};

} // namespace backuptest
