/*
 * Runs the new-task wizard. The user picks backup, restore or synchronize, although dropped paths
 * go straight to backup; that choice's pages then run as a chain. Pages come from the factory, and
 * any of them may be missing, which counts as abandon. A task is added to theTasksList only once
 * its chain has finished, then filled from the pages' values and put into the host's tree under
 * the group the selection points to. ModalDialogGuard is held for the whole run. The free helpers
 * that convert and store the values are used by the chains here.
 */
#include "dialogs/NewTaskWizard.h"

#include <memory>

#include "dialogs/BackupWizSetMode.h"
#include "dialogs/SoundSettings.h"
#include "dialogs/SourceNames.h"
#include "dialogs/TaskNameRules.h"
#include "dialogs/WizardPages.h"
#include "engine/BackupTask.h"
#include "engine/BackupTasksList.h"
#include "engine/PathUtils.h"
#include "engine/SourceItem.h"
#include "logsink/LogSink.h"
#include "logsink/ModalDialogFlag.h"
#include "platform/framework/ControlWrappers.h"
#include "platform/user/MessageBox.h"
#include "resources/TaskTreeIds.h"

namespace {

// The event sound played when a backup task is added.
constexpr int TaskAddedSound = 2;

// A page the program does not have ends the chain as an abandon would.
INT_PTR Run(WizardPage* page) { return page ? page->RunPage() : static_cast<INT_PTR>(WizardAbandon); }

void PutIntoTree(NewTaskWizardHost& host, BackupTask* task, bool withSound)
{
    CTreeCtrl& tree = host.TaskTree();
    // The parent is chosen from the selection before the new item is inserted; selecting the new
    // item then moves the selection to it.
    HTREEITEM parent = NewTaskParentItem(tree);
    if (withSound)
        PlayEventSound(TaskAddedSound);
    HTREEITEM item = host.InsertTaskItem(parent, task);
    if (item) {
        tree.EnsureVisible(item);
        tree.SelectItem(item);
    }
}

// A job and a shortcut are found by the task's name; under a name another task holds they would
// be that task's, so the new task goes without them and the user is told why.
bool MayTakeJobAndShortcut(const BackupTask& task, bool wanted)
{
    // When nothing is wanted, no lookup is made and the task keeps both.
    const BackupTask* holder = wanted ? TaskHoldingName(task.taskName, &task) : nullptr;
    if (!holder)
        return true;
    MessageBoxW(nullptr, SharedTaskNameMessage(*holder), u"Warning", MB_OK | MB_ICONWARNING);
    return false;
}

void RunBackupChain(NewTaskWizardHost& host, WizardPageFactory& factory, const std::vector<CString>& dropped)
{
    // All pages are made before the chain starts, so the values on each page survive moving back
    // and forth.
    std::unique_ptr<SourcesWizardPage> sources = factory.MakeSourcesPage();
    std::unique_ptr<DestinationWizardPage> destination = factory.MakeDestinationPage();
    std::unique_ptr<MethodWizardPage> method = factory.MakeMethodPage();
    std::unique_ptr<ScheduleWizardPage> schedule = factory.MakeSchedulePage();
    std::vector<SourceItem> items;
    // The page edits this same vector, which is copied into the task at the end.
    if (sources)
        sources->SetSourceItems(&items);
    // Paths too long to be backed up are skipped; one warning covers them all, whatever their
    // number.
    if (AddDroppedSources(dropped, items) > 0)
        MessageBoxW(nullptr, u"This path is too long to be backed up", u"Warning", MB_OK | MB_ICONWARNING);

    int step = 0;
    // Back goes one step back and other results go forward; the loop ends after the schedule page
    // (step 3) goes forward.
    while (step < 4) {
        INT_PTR result = WizardAbandon;
        switch (step) {
        case 0:
            result = Run(sources.get());
            break;
        case 1:
            result = Run(destination.get());
            break;
        case 2:
            if (method)
                method->SetBaseArchiveName(CleanedTaskName(sources->TaskName()));
            result = Run(method.get());
            break;
        case 3:
            result = Run(schedule.get());
            break;
        }
        if (result == WizardAbandon)
            return;
        if (result == WizardBack && step > 0)
            --step;
        else
            ++step;
    }

    // Only reached after all four pages have gone forward; an abandon returns before anything is
    // added.
    BackupTask* task = theTasksList.AddTask(sources->TaskName(), TaskBackup);
    StoreDestination(destination->Destination(), *task);
    task->items = items;
    StoreMethod(method->Method(), *task);
    ScheduleValues when = schedule->Schedule();
    if (!when.mail.IsEmpty())
        task->MailAddress = when.mail;
    task->RecurMode = when.recurMode;
    LogPrint(u"New task created");
    bool desktopIcon = sources->DesktopIcon();
    // A job is wanted when the task recurs, and a shortcut when the icon was asked for; if the
    // name is taken, both are dropped.
    if (!MayTakeJobAndShortcut(*task, task->RecurMode != RecurNone || desktopIcon)) {
        task->RecurMode = RecurNone;
        desktopIcon = false;
    }
    // Schedule details are stored only for a recurring task, so a task that lost its job keeps
    // none.
    if (task->RecurMode != RecurNone) {
        task->RecurDatePattern = when.datePattern;
        task->RecurDayNmb = when.dayNumber;
        task->recurStart = when.start;
        task->destDataSeg = when.account;
        task->destDataOffset = when.password;
        if (task->ScheduleTaskJob())
            LogPrint(u"  Activation task has been added to Task Scheduler");
    }
    if (desktopIcon)
        task->CreateDesktopShortcut();
    PutIntoTree(host, task, true);
}

void RunRestoreChain(NewTaskWizardHost& host, WizardPageFactory& factory)
{
    std::unique_ptr<RestoreLocationWizardPage> location = factory.MakeRestoreLocationPage();
    if (Run(location.get()) == WizardAbandon)
        return;
    // The reader page is made only after the location page has gone forward.
    std::unique_ptr<RestoreTaskWizardPage> reader = factory.MakeRestoreTaskPage();
    if (!reader)
        return;
    reader->SetLocation(location->Location(), location->LocationKind());
    if (reader->RunPage() == WizardAbandon)
        return;
    BackupTask* task = theTasksList.AddTask(reader->TaskName(), TaskBackup);
    const BackupTask& record = reader->TaskRecord();
    // A record read back beside a task that still lives must not share its identifier.
    BackupTask* holder = theTasksList.FindTaskByOID(record.taskOID);
    // The new task's own identifier is kept, because the copy below overwrites it.
    int fresh = task->taskOID;
    *task = record;
    // If the identifier found belongs to the new task itself, no other task shares it and the
    // record's value stays.
    if (holder && holder != task)
        task->taskOID = fresh;
    LogPrint(u"New task added");
    PutIntoTree(host, task, false);
}

void RunSyncChain(NewTaskWizardHost& host, WizardPageFactory& factory)
{
    std::unique_ptr<SyncTaskWizardPage> naming = factory.MakeSyncTaskPage();
    std::unique_ptr<SyncFoldersWizardPage> folders = factory.MakeSyncFoldersPage();
    // WizardBackSync from the folders page goes back to the naming page; any other result but
    // abandon leaves the loop.
    for (;;) {
        if (Run(naming.get()) == WizardAbandon)
            return;
        INT_PTR result = Run(folders.get());
        if (result == WizardAbandon)
            return;
        if (result != WizardBackSync)
            break;
    }
    SyncTaskValues sync = naming->SyncTask();
    SyncFolderValues where = folders->Folders();
    BackupTask* task = theTasksList.AddTask(sync.name, TaskSynchronize);
    // The first folder becomes the only source item and the second becomes the destination folder.
    SourceItem first(where.firstFolder, SourceFolder, u"");
    first.SrcFolderUDat = where.firstUser;
    first.SrcFolderUProf = where.firstPassword;
    task->items.push_back(first);
    task->syncClearDest = sync.clearDest;
    task->destination.destPath = where.secondFolder;
    task->destination.destArea = where.secondUser;
    task->destination.destBurn = where.secondPassword;
    task->destination.destType = DestFolder;
    task->syncType = sync.direction;
    task->RecurMode = RecurNone;
    LogPrint(u"New task created");
    // The name check runs only when a desktop icon is wanted.
    if (sync.desktopIcon && MayTakeJobAndShortcut(*task, true))
        task->CreateDesktopShortcut();
    PutIntoTree(host, task, false);
}

} // namespace

// Files are added before folders, so file items come first and UniqueSourceName sees every item
// added so far. It returns how many paths were too long: of three paths with one too long, two are
// added and 1 is returned.
int AddDroppedSources(const std::vector<CString>& paths, std::vector<SourceItem>& items)
{
    int tooLong = 0;
    auto add = [&](const CString& path, int kind, const CString& name) {
        if (path.GetLength() > MaxSourcePathLength) {
            ++tooLong;
            return;
        }
        items.emplace_back(path, kind, UniqueSourceName(items, kind, name));
    };
    for (const CString& path : paths)
        if (!IsDirectory(path))
            add(path, SourceFile, CString(GetFileNamePart(path)));
    for (const CString& path : paths)
        if (IsDirectory(path))
            add(path, SourceFolder, FolderSourceName(path));
    return tooLong;
}

CString CleanedTaskName(const CString& name)
{
    CString cleaned;
    // Blanks, '\' and '#' are removed: "My Docs #1\x" becomes "MyDocs1x".
    for (int i = 0; i < name.GetLength(); ++i) {
        WCHAR c = name[i];
        if (c != u' ' && c != u'\\' && c != u'#')
            cleaned += c;
    }
    return cleaned;
}

HTREEITEM NewTaskParentItem(CTreeCtrl& tree)
{
    // With nothing selected, the task goes at the top level.
    HTREEITEM selected = tree.GetSelectedItem();
    if (!selected)
        return TVI_ROOT;
    DWORD_PTR data = tree.GetItemData(selected);
    HTREEITEM candidate = nullptr;
    // A sub item's task is its parent, and the group is the task's parent; any other item's group
    // is its own parent.
    if (data == ITEM_SUBITEM) {
        HTREEITEM task = tree.GetParentItem(selected);
        candidate = task ? tree.GetParentItem(task) : nullptr;
    } else if (data == ITEM_GROUP) {
        return selected;
    } else {
        candidate = tree.GetParentItem(selected);
    }
    // A candidate that is not a group gives the top level.
    if (candidate && tree.GetItemData(candidate) == ITEM_GROUP)
        return candidate;
    return TVI_ROOT;
}

// Skips leading blanks and tabs, reads an optional sign, then reads digits up to the first
// non-digit: " 2121abc" gives 2121, "-5" gives -5, and "" gives 0.
int PortFromText(const CString& text)
{
    int i = 0, n = text.GetLength();
    while (i < n && (text[i] == u' ' || text[i] == u'\t'))
        ++i;
    long long value = 0;
    bool negative = false;
    if (i < n && (text[i] == u'-' || text[i] == u'+'))
        negative = text[i++] == u'-';
    // Digits stop being read once the value reaches 0x7FFFFFFF; the long long holds one digit past
    // it, and the clamp then gives 2147483647 for "99999999999".
    while (i < n && text[i] >= u'0' && text[i] <= u'9' && value < 0x7FFFFFFF)
        value = value * 10 + (text[i++] - u'0');
    if (value > 0x7FFFFFFF)
        value = 0x7FFFFFFF;
    return static_cast<int>(negative ? -value : value);
}

void StoreDestination(const DestinationValues& where, BackupTask& task)
{
    task.destination.destType = where.destType;
    task.destination.destPath = where.destPath;
    // The port text is converted here; no range check is made.
    task.destination.FTPPort = PortFromText(where.port);
    task.destination.destArea = where.user;
    task.destination.destBurn = where.password;
    task.destination.useXPBurn = where.burn;
}

void StoreMethod(const MethodValues& how, BackupTask& task)
{
    task.InclFilter = how.include;
    task.ExclFilter = how.exclude;
    task.backupMode = how.method;
    task.archiveName = how.archiveName;
    task.archiveCmpVal = how.compression;
    task.archBurn = how.password;
}

void RunNewTaskWizard(NewTaskWizardHost& host, WizardPageFactory& pages)
{
    ModalDialogGuard modal;
    std::vector<CString> dropped = host.TakeDroppedPaths();
    int choice = TaskBackup;
    if (dropped.empty()) {
        CBackupWizSetMode chooser;
        // Any result other than 1 from the chooser ends the wizard without a task.
        if (chooser.DoModal() != 1)
            return;
        choice = chooser.m_choice;
    }
    // A choice other than the three kinds does nothing.
    switch (choice) {
    case TaskBackup:
        RunBackupChain(host, pages, dropped);
        break;
    case TaskRestore:
        RunRestoreChain(host, pages);
        break;
    case TaskSynchronize:
        RunSyncChain(host, pages);
        break;
    }
}
