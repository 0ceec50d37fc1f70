#include "dialogs/TaskPropertiesDlg.h"

#include "TaskPropertiesIds.h"
#include "WizardIds.h"
#include "dialogs/ControlAnchors.h"
#include "dialogs/NewTaskWizard.h"
#include "dialogs/PasswordInpDlg.h"
#include "engine/BackupTasksList.h"
#include "platform/controls/Controls.h"
#include "platform/framework/DataExchange.h"
#include "platform/framework/WaitCursor.h"
#include "platform/user/Dialogs.h"
#include "platform/user/MessageBox.h"
#include "shell/LogSink.h"
#include "shell/QuorvelView.h"

namespace {

struct TabEntry {
    const WCHAR* title;
    UINT templateId;
};

const TabEntry BackupTabs[] = {
    {u"Source data", IDD_BACKUP_WIZ_MAIN_TAB},
    {u"Destination", IDD_BACKUP_WIZ_DEST_TAB},
    {u"Compressing and filters", IDD_BACKUP_WIZ_METHOD_TAB},
    {u"Scheduling", IDD_BACKUP_WIZ_SCHEDULE_TAB},
};
constexpr int SourcesTab = 0;
constexpr int DestinationTab = 1;
constexpr int MethodTab = 2;
constexpr int ScheduleTab = 3;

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

std::vector<CDialog*> CTaskPropertiesDlg::Pages()
{
    return {&m_sourcesPage, &m_destinationPage, &m_methodPage, &m_schedulePage};
}

CRect CTaskPropertiesDlg::PageArea() const
{
    CRect area;
    m_tabs.GetWindowRect(&area);
    m_tabs.ScreenToClient(&area);
    area.left += 3;
    area.right -= 3;
    area.top += 4;
    area.bottom -= 2;
    CRect item;
    if (m_tabs.GetItemRect(0, &item))
        area.top += item.Height();
    return area;
}

BOOL CTaskPropertiesDlg::OnInitDialog()
{
    CResizableDialog::OnInitDialog();
    m_workingCopy.CopyFrom(m_task);
    m_sourcesPage.m_bStandalone = false;
    m_destinationPage.m_bStandalone = false;
    m_methodPage.m_bStandalone = false;
    m_schedulePage.m_bStandalone = false;
    for (int i = 0; i < static_cast<int>(std::size(BackupTabs)); ++i)
        m_tabs.InsertItem(i, BackupTabs[i].title);
    LoadPages();
    std::vector<CDialog*> pages = Pages();
    for (size_t i = 0; i < pages.size(); ++i)
        pages[i]->Create(BackupTabs[i].templateId, &m_tabs);
    MovePages();
    ShowTab(0);
    return TRUE;
}

void CTaskPropertiesDlg::LoadPages()
{
    const BackupTask& task = m_workingCopy;
    m_sourcesPage.m_taskName = task.taskName;
    m_sourcesPage.m_desktopIcon = task.DeskShortcut.IsEmpty() ? 0 : 1;
    m_sourcesPage.m_editedTask = m_task;
    m_sourcesPage.SetSourceItems(&m_workingCopy.items);

    DestinationValues& where = m_destinationPage.m_values;
    where.destPath = task.destination.destPath;
    where.destType = task.destination.destType;
    where.port.Empty();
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
    if (task.RecurMode != RecurManual) {
        m_schedulePage.m_jobAccount = task.destDataSeg;
        m_schedulePage.m_jobPassword = task.destDataOffset;
    }
}

void CTaskPropertiesDlg::MovePages()
{
    CRect area = PageArea();
    int selected = m_tabs.GetCurSel();
    std::vector<CDialog*> pages = Pages();
    for (size_t i = 0; i < pages.size(); ++i)
        if (pages[i]->m_hWnd)
            pages[i]->MoveWindow(&area, static_cast<int>(i) == selected);
}

void CTaskPropertiesDlg::ShowTab(int tab)
{
    m_tabs.SetCurSel(tab);
    std::vector<CDialog*> pages = Pages();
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
    if (!m_firstPaint)
        return;
    m_firstPaint = 0;
    if (m_tabs.GetCurSel() == 0)
        if (CWnd* name = Pages().front()->GetDlgItem(IDC_TASK_NAME))
            name->SetFocus();
}

void CTaskPropertiesDlg::OnSize(UINT type, int cx, int cy)
{
    CResizableDialog::OnSize(type, cx, cy);
    if (m_tabs.m_hWnd)
        MovePages();
}

void CTaskPropertiesDlg::OnDestroy()
{
    CResizableDialog::OnDestroy();
    for (CDialog* page : Pages())
        if (page->m_hWnd)
            page->DestroyWindow();
}

bool CTaskPropertiesDlg::Refuse(const WCHAR* message, int tab, CWnd* page, int focusId)
{
    MessageBox(message, u"Warning", MB_ICONINFORMATION);
    ShowTab(tab);
    if (CWnd* control = page->GetDlgItem(focusId))
        control->SetFocus();
    return false;
}

void CTaskPropertiesDlg::OnSave()
{
    // The worker reads the task while it runs; its settings wait until the run is over.
    int running = RunningTaskIndex();
    if (running >= 0 && running < theTasksList.GetSlotCount() && theTasksList.tasks[running] == m_task) {
        MessageBox(u"This task is running now; change its settings when it has finished.", u"Warning",
            MB_ICONINFORMATION);
        return;
    }
    if (SaveBackup())
        EndDialog(IDOK);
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
    m_methodPage.NormaliseFilters();
    m_methodPage.UpdateData(FALSE);
    if (!m_schedulePage.ReadControls()) {
        ShowTab(ScheduleTab);
        return false;
    }

    int focus = 0;
    if (const WCHAR* problem = m_sourcesPage.CheckValues(&focus)) {
        m_sourcesPage.UpdateData(FALSE);
        return Refuse(problem, SourcesTab, &m_sourcesPage, focus);
    }
    m_sourcesPage.UpdateData(FALSE);
    DestinationValues where = m_destinationPage.m_values;
    if (!NormaliseDestination(where))
        return Refuse(u"You must add destination path", DestinationTab, &m_destinationPage, IDC_DEST_PATH);
    if (const WCHAR* problem = m_methodPage.CheckValues(&focus))
        return Refuse(problem, MethodTab, &m_methodPage, focus);
    CBackupWizDlg2& schedule = m_schedulePage;
    switch (CheckSchedule(schedule.RecurMode, schedule.RecurDatePattern, schedule.RecurDayNmb)) {
    case ScheduleNoWeekday:
        return Refuse(u"You must select at lease one day", ScheduleTab, &schedule, IDC_SCHED_MONDAY);
    case ScheduleBadDay:
        return Refuse(u"Day number for sheduling is not valid", ScheduleTab, &schedule, IDC_SCHED_DAY);
    case ScheduleFine:
        break;
    }
    // The scheduler runs the job under an account; without one the job could never start.
    if (schedule.RecurMode != RecurManual && schedule.m_jobAccount.IsEmpty()) {
        ShowTab(ScheduleTab);
        CPasswordInpDlg account(this);
        if (account.DoModal() != IDOK)
            return false;
        schedule.m_jobAccount = account.m_userName;
        schedule.m_jobPassword = account.m_password;
    }

    CWaitCursor wait;
    BackupTask& task = m_workingCopy;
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
    } else {
        task.DeleteTaskJob();
    }
    StoreMethod(m_methodPage.Method(), task);
    if (m_sourcesPage.DesktopIcon())
        task.CreateDesktopShortcut();
    else
        task.DeleteShortcut();
    m_task->CopyFrom(&task);
    return true;
}

bool EditTaskProperties(BackupTask* task)
{
    CTaskPropertiesDlg dialog;
    dialog.m_task = task;
    return dialog.DoModal() == IDOK;
}
