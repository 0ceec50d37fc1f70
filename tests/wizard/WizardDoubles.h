#pragma once
// Page doubles for the new-task wizard's driver: each answers a scripted sequence of results and
// records what the driver gave it; a host with a real tree control stands in for the task view.

#include <deque>
#include <memory>
#include <string>
#include <vector>

#include "dialogs/NewTaskWizard.h"
#include "dialogs/WizardPages.h"
#include "engine/BackupTask.h"
#include "engine/SourceItem.h"
#include "platform/framework/ControlWrappers.h"

namespace wizardtest {

// Every page run in order, by name ("sources", "destination", ...).
using PageLog = std::vector<std::string>;

// The results of every page run, in the order the pages run (Next when used up).
using ResultScript = std::deque<INT_PTR>;

// What the doubles saw; kept by the factory, since the driver lets the pages go at the end.
struct Observed {
    std::vector<SourceItem> sourcesAtFirstRun;
    std::vector<CString> bases;
    CString location;
    int kind = 0;
};

struct ScriptedPage {
    std::string name;
    PageLog* log = nullptr;
    ResultScript* results = nullptr;
    INT_PTR Next()
    {
        log->push_back(name);
        if (results->empty())
            return WizardNext;
        INT_PTR result = results->front();
        results->pop_front();
        return result;
    }
};

class SourcesDouble : public SourcesWizardPage {
public:
    ScriptedPage script;
    CString name = u"Docs";
    bool icon = false;
    std::vector<SourceItem>* items = nullptr;
    Observed* observed = nullptr;
    // The name the user leaves on the page at each run (the last one stays).
    std::vector<CString> namesPerRun;
    int runs = 0;
    INT_PTR RunPage() override
    {
        if (runs == 0 && items)
            observed->sourcesAtFirstRun = *items;
        if (runs < static_cast<int>(namesPerRun.size()))
            name = namesPerRun[runs];
        ++runs;
        return script.Next();
    }
    void SetSourceItems(std::vector<SourceItem>* given) override { items = given; }
    CString TaskName() const override { return name; }
    bool DesktopIcon() const override { return icon; }
};

class DestinationDouble : public DestinationWizardPage {
public:
    ScriptedPage script;
    DestinationValues values;
    INT_PTR RunPage() override { return script.Next(); }
    DestinationValues Destination() const override { return values; }
};

// Proposes "<base>.zip" once, as page 3 does; a name already there stays.
class MethodDouble : public MethodWizardPage {
public:
    ScriptedPage script;
    MethodValues values;
    Observed* observed = nullptr;
    INT_PTR RunPage() override
    {
        if (values.archiveName.IsEmpty())
            values.archiveName = observed->bases.back() + u".zip";
        return script.Next();
    }
    void SetBaseArchiveName(const CString& name) override { observed->bases.push_back(name); }
    MethodValues Method() const override { return values; }
};

class ScheduleDouble : public ScheduleWizardPage {
public:
    ScriptedPage script;
    ScheduleValues values;
    INT_PTR RunPage() override { return script.Next(); }
    ScheduleValues Schedule() const override { return values; }
};

class RestoreLocationDouble : public RestoreLocationWizardPage {
public:
    ScriptedPage script;
    INT_PTR RunPage() override { return script.Next(); }
    CString Location() const override { return u"D:\\Backups\\Docs.tsk"; }
    int LocationKind() const override { return 1; }
};

class RestoreTaskDouble : public RestoreTaskWizardPage {
public:
    ScriptedPage script;
    BackupTask record;
    Observed* observed = nullptr;
    INT_PTR RunPage() override { return script.Next(); }
    void SetLocation(const CString& given, int givenKind) override
    {
        observed->location = given;
        observed->kind = givenKind;
    }
    CString TaskName() const override { return record.taskName; }
    const BackupTask& TaskRecord() const override { return record; }
};

class SyncTaskDouble : public SyncTaskWizardPage {
public:
    ScriptedPage script;
    SyncTaskValues values;
    INT_PTR RunPage() override { return script.Next(); }
    SyncTaskValues SyncTask() const override { return values; }
};

class SyncFoldersDouble : public SyncFoldersWizardPage {
public:
    ScriptedPage script;
    SyncFolderValues values;
    INT_PTR RunPage() override { return script.Next(); }
    SyncFolderValues Folders() const override { return values; }
};

// Hands the driver its doubles (once each: the driver makes one of each per run). Pages named in
// `missing` are not there, as pages the program lacks.
class DoubleFactory : public WizardPageFactory {
public:
    DoubleFactory();
    PageLog log;
    ResultScript results;
    Observed observed;
    std::unique_ptr<SourcesDouble> sources;
    std::unique_ptr<DestinationDouble> destination;
    std::unique_ptr<MethodDouble> method;
    std::unique_ptr<ScheduleDouble> schedule;
    std::unique_ptr<RestoreLocationDouble> restoreLocation;
    std::unique_ptr<RestoreTaskDouble> restoreTask;
    std::unique_ptr<SyncTaskDouble> syncTask;
    std::unique_ptr<SyncFoldersDouble> syncFolders;

    std::unique_ptr<SourcesWizardPage> MakeSourcesPage() override { return std::move(sources); }
    std::unique_ptr<DestinationWizardPage> MakeDestinationPage() override { return std::move(destination); }
    std::unique_ptr<MethodWizardPage> MakeMethodPage() override { return std::move(method); }
    std::unique_ptr<ScheduleWizardPage> MakeSchedulePage() override { return std::move(schedule); }
    std::unique_ptr<RestoreLocationWizardPage> MakeRestoreLocationPage() override { return std::move(restoreLocation); }
    std::unique_ptr<RestoreTaskWizardPage> MakeRestoreTaskPage() override { return std::move(restoreTask); }
    std::unique_ptr<SyncTaskWizardPage> MakeSyncTaskPage() override { return std::move(syncTask); }
    std::unique_ptr<SyncFoldersWizardPage> MakeSyncFoldersPage() override { return std::move(syncFolders); }
};

// The task view's part: a tree in a window, the dropped paths, the insertions made.
class HostDouble : public NewTaskWizardHost {
public:
    HostDouble();
    ~HostDouble() override;
    std::vector<CString> dropped;
    CWnd window;
    CTreeCtrl tree;
    struct Insertion {
        HTREEITEM parent;
        BackupTask* task;
        HTREEITEM item;
    };
    std::vector<Insertion> inserted;
    std::vector<CString> TakeDroppedPaths() override
    {
        std::vector<CString> taken;
        taken.swap(dropped);
        return taken;
    }
    CTreeCtrl& TaskTree() override { return tree; }
    HTREEITEM InsertTaskItem(HTREEITEM parent, BackupTask* task) override;
};

} // namespace wizardtest
