#pragma once
// The pages of the new-task wizard as its driver sees them. Each page runs modally and answers a
// `WizardPageResult`; the driver reads the values the user gave from it afterwards. The page
// objects live for the whole run, so values survive Back and Next.

#include <memory>
#include <vector>

#include "platform/base/CString.h"
#include "platform/base/WinTypes.h"

class BackupTask;
class SourceItem;

// A page's modal result.
enum WizardPageResult : int {
    WizardNext = 1,     // next, or finish
    WizardAbandon = 2,  // the whole wizard ends without a trace
    WizardBackSync = 7, // back, on the second synchronisation page
    WizardBack = 15,    // back, on the backup pages ("Previous", 1003)
};

class WizardPage {
public:
    virtual ~WizardPage() = default;
    virtual INT_PTR RunPage() = 0;
};

// Page 1 of the backup chain: the task's name and sources.
class SourcesWizardPage : public WizardPage {
public:
    virtual void SetSourceItems(std::vector<SourceItem>* items) = 0;
    virtual CString TaskName() const = 0;
    virtual bool DesktopIcon() const = 0;
};

// Page 2: where the backup goes.
struct DestinationValues {
    int destType = 1; // 1 folder, 2 FTP
    CString destPath;
    CString port;     // as typed
    CString user;
    CString password;
    int burn = 0;
};
class DestinationWizardPage : public WizardPage {
public:
    virtual DestinationValues Destination() const = 0;
};

// Page 3: the method and filters; it proposes archive names from the cleaned task name.
struct MethodValues {
    CString include;
    CString exclude;
    int method = 1; // 1 copy, 2 ZIP, 3 RAR
    CString archiveName;
    int compression = 9;
    CString password;
};
class MethodWizardPage : public WizardPage {
public:
    virtual void SetBaseArchiveName(const CString& name) = 0;
    virtual MethodValues Method() const = 0;
};

// Page 4: the schedule, the job's account and the mail address.
struct ScheduleValues {
    CString mail;
    int recurMode = 0;
    WORD datePattern = 0;
    int dayNumber = 0;
    SYSTEMTIME start = {};
    CString account;
    CString password;
};
class ScheduleWizardPage : public WizardPage {
public:
    virtual ScheduleValues Schedule() const = 0;
};

// The restore chain: page 1 chooses a task-parameters file, page 2 reads the task from it.
class RestoreLocationWizardPage : public WizardPage {
public:
    virtual CString Location() const = 0;
    virtual int LocationKind() const = 0; // 1 local, 2 FTP
};
class RestoreTaskWizardPage : public WizardPage {
public:
    virtual void SetLocation(const CString& location, int kind) = 0;
    virtual CString TaskName() const = 0;
    virtual const BackupTask& TaskRecord() const = 0;
};

// The synchronisation chain: page 1 names the task and chooses its direction, page 2 takes the two
// folders with their network accounts ("Previous" there ends with `WizardBackSync`).
struct SyncTaskValues {
    CString name;
    bool desktopIcon = false;
    int clearDest = 0;
    int direction = 1; // syncType: 1 first to second, 2 second to first, 3 both ways
};
class SyncTaskWizardPage : public WizardPage {
public:
    virtual SyncTaskValues SyncTask() const = 0;
};
struct SyncFolderValues {
    CString firstFolder, firstUser, firstPassword;
    CString secondFolder, secondUser, secondPassword;
};
class SyncFoldersWizardPage : public WizardPage {
public:
    virtual SyncFolderValues Folders() const = 0;
};

// Makes the pages of one run; a page the program does not have yet comes back null, and a chain
// that meets one ends as if abandoned.
class WizardPageFactory {
public:
    virtual ~WizardPageFactory() = default;
    virtual std::unique_ptr<SourcesWizardPage> MakeSourcesPage() = 0;
    virtual std::unique_ptr<DestinationWizardPage> MakeDestinationPage() = 0;
    virtual std::unique_ptr<MethodWizardPage> MakeMethodPage() = 0;
    virtual std::unique_ptr<ScheduleWizardPage> MakeSchedulePage() = 0;
    virtual std::unique_ptr<RestoreLocationWizardPage> MakeRestoreLocationPage() = 0;
    virtual std::unique_ptr<RestoreTaskWizardPage> MakeRestoreTaskPage() = 0;
    virtual std::unique_ptr<SyncTaskWizardPage> MakeSyncTaskPage() = 0;
    virtual std::unique_ptr<SyncFoldersWizardPage> MakeSyncFoldersPage() = 0;
};
