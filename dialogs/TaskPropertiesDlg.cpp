/*
 * Edits a stored task in a tabbed dialog whose tabs host the wizard's own pages: four for a backup
 * task and two for a synchronisation task. OnInitDialog copies the task into m_workingCopy, fills
 * the pages' members from it in LoadPages, and then creates the pages as children of the tab
 * control. ShowTab and MovePages keep one page visible over the area PageArea computes. OnSave
 * reads and checks every page through SaveBackup or SaveSync, which put the accepted values, the
 * scheduled job and the shortcut into the working copy. Only after that does OnSave copy the
 * working copy into m_task.
 */
#include "dialogs/TaskPropertiesDlg.h"

#include "SyncIds.h"
#include "TaskPropertiesIds.h"
#include "WizardIds.h"
#include "dialogs/ControlAnchors.h"
#include "dialogs/NewTaskWizard.h"
#include "dialogs/PasswordInpDlg.h"
#include "dialogs/TaskNameRules.h"
#include "engine/BackupTasksList.h"
#include "engine/RunGlobals.h"
#include "logsink/LogSink.h"
#include "platform/controls/Controls.h"
#include "platform/framework/DataExchange.h"
#include "platform/framework/WaitCursor.h"
#include "platform/user/Dialogs.h"
#include "platform/user/MessageBox.h"

namespace {

// One tab: its caption and the dialog template its page is created from.
struct TabEntry {
    const WCHAR* title;
    UINT templateId;
};

// The order must match Pages(), because OnInitDialog pairs entry i with page i when it inserts
// tabs and creates pages.
const TabEntry BackupTabs[] = {
    {u"Source data", IDD_BACKUP_WIZ_MAIN_TAB},
    {u"Destination", IDD_BACKUP_WIZ_DEST_TAB},
    {u"Compressing and filters", IDD_BACKUP_WIZ_METHOD_TAB},
    {u"Scheduling", IDD_BACKUP_WIZ_SCHEDULE_TAB},
};
// Indexes into BackupTabs and Pages(), used to bring the tab of a refused page to the front.
constexpr int SourcesTab = 0;
constexpr int DestinationTab = 1;
constexpr int MethodTab = 2;
constexpr int ScheduleTab = 3;

// Paired by index with the two pages Pages() returns for a synchronisation task.
const TabEntry SyncTabs[] = {
    {u"Sync direction", IDD_SYNC_WIZ_0_TAB},
    {u"Folders", IDD_SYNC_WIZ_1_TAB},
};
constexpr int SyncTaskTab = 0;
constexpr int SyncFoldersTab = 1;

} // namespace

BEGIN_MESSAGE_MAP(CTaskPropertiesDlg, CResizableDialog)
    ON_BN_CLICKED(IDC_TASK_SAVE, &CTaskPropertiesDlg::OnSave)
    ON_NOTIFY(TCN_SELCHANGE, IDC_TASK_TABS, &CTaskPropertiesDlg::OnTabChange)
    ON_WM_PAINT()
    ON_WM_SIZE()
    ON_WM_DESTROY()
END_MESSAGE_MAP()

CTaskPropertiesDlg::CTaskPropertiesDlg(CWnd* parent)
    : CResizableDialog(IDD_TASK_PROPERTIES, u"TaskPropertiesDlg", parent)
{
}

ControlAnchors& CTaskPropertiesDlg::Anchors() const
{
    // A function-level static, so every dialog instance shares one anchor table, built on the
    // first call.
    static ControlAnchors anchors({
        {IDC_TASK_TABS, AnchorMargin, AnchorMargin},
        {IDC_TASK_SAVE, AnchorFarEdge, AnchorFarEdge},
        {IDCANCEL, AnchorFarEdge, AnchorFarEdge},
    });
    return anchors;
}

void CTaskPropertiesDlg::DoDataExchange(CDataExchange* dx)
{
    CResizableDialog::DoDataExchange(dx);
    DDX_Control(dx, IDC_TASK_TABS, m_tabs);
}

std::vector<CResizableDialog*> CTaskPropertiesDlg::Pages()
{
    // The type is read from m_workingCopy, so the result is only right after OnInitDialog has
    // copied the task.
    if (IsSync())
        return {&m_syncTaskPage, &m_syncFoldersPage};
    return {&m_sourcesPage, &m_destinationPage, &m_methodPage, &m_schedulePage};
}

CRect CTaskPropertiesDlg::PageArea() const
{
    CRect area;
    // The tab control's rectangle is taken in screen coordinates and mapped into its own client
    // coordinates, because the pages are its children.
    m_tabs.GetWindowRect(&area);
    m_tabs.ScreenToClient(&area);
    area.left += 3;
    area.right -= 3;
    area.top += 4;
    area.bottom -= 2;
    CRect item;
    // The pages start below the row of tab headers. The height of the first header stands for the
    // whole row, and with no tab inserted the area keeps only the fixed insets.
    if (m_tabs.GetItemRect(0, &item))
        area.top += item.Height();
    return area;
}

BOOL CTaskPropertiesDlg::OnInitDialog()
{
    CResizableDialog::OnInitDialog();
    // The copy must come first: IsSync, and through it Pages and the choice of tab table, read the
    // task type from m_workingCopy.
    m_workingCopy.CopyFrom(m_task);
    const TabEntry* tabs = IsSync() ? SyncTabs : BackupTabs;
    std::vector<CResizableDialog*> pages = Pages();
    for (size_t i = 0; i < pages.size(); ++i) {
        // The pages are marked as hosted, not standalone dialogs, before any of them is created.
        pages[i]->m_bStandalone = false;
        m_tabs.InsertItem(static_cast<int>(i), tabs[i].title);
    }
    // The pages' members are filled before the pages are created, so each page finds its values
    // already in place when its window is made.
    LoadPages();
    for (size_t i = 0; i < pages.size(); ++i)
        pages[i]->Create(tabs[i].templateId, &m_tabs);
    MovePages();
    // The first tab is shown, and every other page is hidden.
    ShowTab(0);
    return TRUE;
}

void CTaskPropertiesDlg::LoadPages()
{
    const BackupTask& task = m_workingCopy;
    if (IsSync()) {
        m_syncTaskPage.m_taskName = task.taskName;
        m_syncTaskPage.m_syncType = task.syncType;
        m_syncTaskPage.m_clearDest = task.syncClearDest;
        // The shortcut check box is derived from whether the task stores a shortcut path: empty
        // gives 0, anything else gives 1.
        m_syncTaskPage.m_desktopIcon = task.DeskShortcut.IsEmpty() ? 0 : 1;
        // The page is told which stored task is being edited.
        m_syncTaskPage.m_editedTask = m_task;
        // A synchronisation task keeps its first folder as items[0]. A task with no items leaves
        // the page's first-folder fields as they were.
        if (!task.items.empty()) {
            m_syncFoldersPage.m_firstFolder = task.items[0].path;
            m_syncFoldersPage.m_firstUser = task.items[0].SrcFolderUDat;
            m_syncFoldersPage.m_firstPassword = task.items[0].SrcFolderUProf;
        }
        m_syncFoldersPage.m_secondFolder = task.destination.destPath;
        m_syncFoldersPage.m_secondUser = task.destination.destArea;
        m_syncFoldersPage.m_secondPassword = task.destination.destBurn;
        return;
    }
    m_sourcesPage.m_taskName = task.taskName;
    m_sourcesPage.m_desktopIcon = task.DeskShortcut.IsEmpty() ? 0 : 1;
    m_sourcesPage.m_editedTask = m_task;
    // The page gets a pointer to the working copy's own item vector, so its edits land in
    // m_workingCopy directly. SaveBackup never copies the items back.
    m_sourcesPage.SetSourceItems(&m_workingCopy.items);

    DestinationValues& where = m_destinationPage.m_values;
    where.destPath = task.destination.destPath;
    where.destType = task.destination.destType;
    where.port.Empty();
    // A stored port of 0 leaves the field empty instead of showing "0".
    if (task.destination.FTPPort != 0)
        where.port.Format(u"%d", task.destination.FTPPort);
    where.user = task.destination.destArea;
    where.password = task.destination.destBurn;
    where.burn = task.destination.useXPBurn;

    m_methodPage.BackupMode = task.backupMode;
    m_methodPage.m_archiveName = task.archiveName;
    m_methodPage.m_compression = task.archiveCmpVal;
    m_methodPage.m_password = task.archBurn;
    m_methodPage.m_passwordAgain = task.archBurn;
    m_methodPage.m_include = task.InclFilter;
    m_methodPage.m_exclude = task.ExclFilter;
    // The archive names the page proposes are the wizard's: from the cleaned name.
    m_methodPage.SetBaseArchiveName(CleanedTaskName(task.taskName));

    m_schedulePage.m_mail = task.MailAddress;
    m_schedulePage.LoadSchedule(task.RecurMode, task.RecurDatePattern, task.RecurDayNmb, task.recurStart);
    // The job account and password are shown only for a scheduled task; a manual task leaves those
    // fields untouched.
    if (task.RecurMode != RecurManual) {
        m_schedulePage.m_jobAccount = task.destDataSeg;
        m_schedulePage.m_jobPassword = task.destDataOffset;
    }
}

void CTaskPropertiesDlg::MovePages()
{
    CRect area = PageArea();
    int selected = m_tabs.GetCurSel();
    std::vector<CResizableDialog*> pages = Pages();
    // Pages without a window yet are skipped. Only the selected page is repainted as it moves,
    // because the others are hidden.
    for (size_t i = 0; i < pages.size(); ++i)
        if (pages[i]->m_hWnd)
            pages[i]->MoveWindow(&area, static_cast<int>(i) == selected);
}

void CTaskPropertiesDlg::ShowTab(int tab)
{
    m_tabs.SetCurSel(tab);
    std::vector<CResizableDialog*> pages = Pages();
    for (size_t i = 0; i < pages.size(); ++i)
        if (pages[i]->m_hWnd)
            pages[i]->ShowWindow(static_cast<int>(i) == tab ? SW_SHOW : SW_HIDE);
}

void CTaskPropertiesDlg::OnTabChange(NMHDR*, LRESULT* result)
{
    ShowTab(m_tabs.GetCurSel());
    *result = 0;
}

void CTaskPropertiesDlg::OnPaint()
{
    CResizableDialog::OnPaint();
    // Focus is placed only once, on the first paint after the dialog opens.
    if (!m_firstPaint)
        return;
    m_firstPaint = 0;
    if (m_tabs.GetCurSel() == 0)
        // The name edit has the same id on both first pages.
        if (CWnd* name = Pages().front()->GetDlgItem(IDC_TASK_NAME))
            name->SetFocus();
}

void CTaskPropertiesDlg::OnSize(UINT type, int cx, int cy)
{
    CResizableDialog::OnSize(type, cx, cy);
    // A size message can arrive before DoDataExchange has attached m_tabs. Moving pages then would
    // use a tab control that has no window.
    if (m_tabs.m_hWnd)
        MovePages();
}

void CTaskPropertiesDlg::OnDestroy()
{
    CResizableDialog::OnDestroy();
    // The child pages are destroyed explicitly, and only those whose window was created.
    for (CResizableDialog* page : Pages())
        if (page->m_hWnd)
            page->DestroyWindow();
}

bool CTaskPropertiesDlg::Refuse(const WCHAR* message, int tab, CWnd* page, int focusId)
{
    MessageBox(message, u"Warning", MB_ICONINFORMATION);
    ShowTab(tab);
    // A focus id the page does not have leaves focus where it is.
    if (CWnd* control = page->GetDlgItem(focusId))
        control->SetFocus();
    // Always false, so every check can end with "return Refuse(...)".
    return false;
}

bool CTaskPropertiesDlg::RefuseWhileRunning()
{
    // The worker reads the task while it runs; its settings wait until the run is over.
    int running = RunningTaskIndex();
    // An index outside the slot range, or a slot holding another task, counts as not running this
    // task. The check compares the stored pointer with m_task.
    if (running < 0 || running >= theTasksList.GetSlotCount() || theTasksList.tasks[running] != m_task)
        return false;
    MessageBox(u"This task is running now; change its settings when it has finished.", u"Warning", MB_ICONINFORMATION);
    return true;
}

void CTaskPropertiesDlg::OnSave()
{
    if (RefuseWhileRunning())
        return;
    // A false result means a page refused the values or the user cancelled. The dialog stays open,
    // and m_task is untouched.
    if (!(IsSync() ? SaveSync() : SaveBackup()))
        return;
    // The questions and log lines of the save handle messages, and a task handed over by a
    // second start may have begun on this record meanwhile.
    if (RefuseWhileRunning())
        return;
    // The task record changes only here, after every check passed and RefuseWhileRunning was asked
    // again.
    m_task->CopyFrom(&m_workingCopy);
    EndDialog(IDOK);
}

void CTaskPropertiesDlg::PlaceShortcut(bool wanted)
{
    // The shortcut is made from the working copy, so it carries the name just saved.
    if (wanted)
        m_workingCopy.CreateDesktopShortcut();
    else
        m_workingCopy.DeleteShortcut();
}

bool CTaskPropertiesDlg::SaveSync()
{
    // Reading the controls can fail on a value the exchange rejects; the page's tab is then shown.
    if (!m_syncTaskPage.UpdateData(TRUE)) {
        ShowTab(SyncTaskTab);
        return false;
    }
    if (!m_syncFoldersPage.UpdateData(TRUE)) {
        ShowTab(SyncFoldersTab);
        return false;
    }
    CSyncWizDlg1& folders = m_syncFoldersPage;
    // TaskNameProblem trims m_taskName in place. UpdateData(FALSE) shows the trimmed name in the
    // edit, whether the name is refused or accepted.
    if (const WCHAR* problem = TaskNameProblem(m_syncTaskPage.m_taskName, m_task)) {
        m_syncTaskPage.UpdateData(FALSE);
        return Refuse(problem, SyncTaskTab, &m_syncTaskPage, IDC_SYNC_TASK_NAME);
    }
    m_syncTaskPage.UpdateData(FALSE);
    if (folders.m_firstFolder.IsEmpty() || folders.m_secondFolder.IsEmpty())
        return Refuse(u"Source and destination folders cannot be empty", SyncFoldersTab, &folders,
            folders.m_firstFolder.IsEmpty() ? IDC_SYNC_FIRST_FOLDER : IDC_SYNC_SECOND_FOLDER);
    if (SyncFirstFolderTooLong(folders.m_firstFolder))
        return Refuse(SyncFolderTooLongMessage, SyncFoldersTab, &folders, IDC_SYNC_FIRST_FOLDER);
    // Emptying the receiving side first would erase the other side as well.
    if (SyncFoldersOverlap(folders.m_firstFolder, folders.m_secondFolder))
        return Refuse(SyncFoldersOverlapMessage, SyncFoldersTab, &folders, IDC_SYNC_SECOND_FOLDER);
    // A synchronisation task is refused a shared name only when it asks for a desktop icon,
    // because its pages offer no schedule.
    if (const BackupTask* holder = TaskHoldingName(m_syncTaskPage.m_taskName, m_task);
        holder && m_syncTaskPage.m_desktopIcon)
        return Refuse(SharedTaskNameMessage(*holder), SyncTaskTab, &m_syncTaskPage, IDC_SYNC_TASK_NAME);
    // This is the last check before m_workingCopy is changed.
    if (RefuseWhileRunning())
        return false;

    CWaitCursor wait;
    BackupTask& task = m_workingCopy;
    task.taskName = m_syncTaskPage.m_taskName;
    task.syncType = m_syncTaskPage.m_syncType;
    task.syncClearDest = m_syncTaskPage.m_clearDest;
    // An existing first item keeps its other fields; only its path is overwritten from the new
    // item's path array.
    SourceItem first(folders.m_firstFolder, SourceFolder, u"");
    if (task.items.empty()) {
        task.items.push_back(first);
    } else {
        std::copy(std::begin(first.path), std::end(first.path), task.items[0].path);
    }
    task.items[0].SrcFolderUDat = folders.m_firstUser;
    task.items[0].SrcFolderUProf = folders.m_firstPassword;
    task.destination.destPath = folders.m_secondFolder;
    task.destination.destArea = folders.m_secondUser;
    task.destination.destBurn = folders.m_secondPassword;
    // The pages have no schedule, but a task stored with one keeps it: its job follows a new name,
    // or it would start "/<old>" for ever.
    if (m_task->RecurMode != RecurManual && m_task->taskName.Compare(task.taskName) != 0) {
        m_task->DeleteTaskJob();
        if (task.ScheduleTaskJob())
            LogPrint(u"  Activation task has been added to Task Scheduler");
    }
    // Runs after the name is set, so the shortcut follows a rename.
    PlaceShortcut(m_syncTaskPage.m_desktopIcon != 0);
    return true;
}

bool CTaskPropertiesDlg::SaveBackup()
{
    // A control that cannot be read has said so already; its tab comes to the front.
    if (!m_sourcesPage.UpdateData(TRUE)) {
        ShowTab(SourcesTab);
        return false;
    }
    if (!m_destinationPage.UpdateData(TRUE)) {
        ShowTab(DestinationTab);
        return false;
    }
    if (!m_methodPage.UpdateData(TRUE)) {
        ShowTab(MethodTab);
        return false;
    }
    // The filters are normalised and written back, so the user sees the form that is saved.
    m_methodPage.NormaliseFilters();
    m_methodPage.UpdateData(FALSE);
    // The schedule page's own reader takes the place of UpdateData for that page.
    if (!m_schedulePage.ReadControls()) {
        ShowTab(ScheduleTab);
        return false;
    }

    // CheckValues sets focus to the id of the control at fault, and Refuse focuses it.
    int focus = 0;
    if (const WCHAR* problem = m_sourcesPage.CheckValues(&focus)) {
        m_sourcesPage.UpdateData(FALSE);
        return Refuse(problem, SourcesTab, &m_sourcesPage, focus);
    }
    m_sourcesPage.UpdateData(FALSE);
    // A local copy is normalised. The page's values change only at the point that follows every
    // check, so a refusal leaves the user's input as typed.
    DestinationValues where = m_destinationPage.m_values;
    if (!NormaliseDestination(where))
        return Refuse(u"You must add destination path", DestinationTab, &m_destinationPage, IDC_DEST_PATH);
    if (DestinationTooLong(where))
        return Refuse(DestinationTooLongMessage, DestinationTab, &m_destinationPage, IDC_DEST_PATH);
    if (const WCHAR* problem = m_methodPage.CheckValues(&focus))
        return Refuse(problem, MethodTab, &m_methodPage, focus);
    CBackupWizDlg2& schedule = m_schedulePage;
    // For example, a weekly schedule with no weekday ticked gives ScheduleNoWeekday, and its
    // Monday box gets focus.
    switch (CheckSchedule(schedule.RecurMode, schedule.RecurDatePattern, schedule.RecurDayNmb)) {
    case ScheduleNoWeekday:
        return Refuse(u"You must select at lease one day", ScheduleTab, &schedule, IDC_SCHED_MONDAY);
    case ScheduleBadDay:
        return Refuse(u"Day number for sheduling is not valid", ScheduleTab, &schedule, IDC_SCHED_DAY);
    case ScheduleFine:
        break;
    }
    // The job and the shortcut are named after the task: under a name another task holds they
    // would be that task's.
    const BackupTask* holder = TaskHoldingName(m_sourcesPage.m_taskName, m_task);
    // A shared name is refused only when the task would get a job or a shortcut. A manual task
    // without an icon may keep it.
    if (holder && (schedule.RecurMode != RecurManual || m_sourcesPage.DesktopIcon()))
        return Refuse(SharedTaskNameMessage(*holder), SourcesTab, &m_sourcesPage, IDC_TASK_NAME);
    // The scheduler runs the job under an account; without one the job could never start.
    if (schedule.RecurMode != RecurManual && schedule.m_jobAccount.IsEmpty()) {
        ShowTab(ScheduleTab);
        CPasswordInpDlg account(this);
        // Cancelling the account prompt ends the save, with nothing written.
        if (account.DoModal() != IDOK)
            return false;
        schedule.m_jobAccount = account.m_userName;
        schedule.m_jobPassword = account.m_password;
    }
    if (RefuseWhileRunning())
        return false;

    CWaitCursor wait;
    BackupTask& task = m_workingCopy;
    // The normalised destination is shown on its page and stored in the task together.
    m_destinationPage.m_values = where;
    m_destinationPage.UpdateData(FALSE);
    task.taskName = m_sourcesPage.m_taskName;
    StoreDestination(where, task);
    task.MailAddress = schedule.m_mail;
    task.RecurMode = schedule.RecurMode;
    // A renamed task's job is found under its old name; it would start "/<old>" for ever.
    if (m_task->RecurMode != RecurManual && m_task->taskName.Compare(task.taskName) != 0)
        m_task->DeleteTaskJob();
    if (task.RecurMode != RecurManual) {
        task.RecurDatePattern = schedule.RecurDatePattern;
        task.RecurDayNmb = schedule.RecurDayNmb;
        task.recurStart = schedule.m_startTime;
        task.destDataSeg = schedule.m_jobAccount;
        task.destDataOffset = schedule.m_jobPassword;
        if (task.ScheduleTaskJob())
            LogPrint(u"  Activation task has been added to Task Scheduler");
    } else if (!holder) {
        task.DeleteTaskJob();
    }
    StoreMethod(m_methodPage.Method(), task);
    // Placed last, after the name and every other field are in the working copy.
    PlaceShortcut(m_sourcesPage.DesktopIcon());
    return true;
}

bool EditTaskProperties(BackupTask* task)
{
    // The dialog works on task directly. A cancelled or refused save leaves task as it was.
    CTaskPropertiesDlg dialog;
    dialog.m_task = task;
    return dialog.DoModal() == IDOK;
}
