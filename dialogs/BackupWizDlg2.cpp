/*
 * Implements the schedule page. The mode radios, the start-time picker, the day-of-month field and
 * seven weekday boxes feed RecurMode, RecurDatePattern, RecurDayNmb and m_startTime, and
 * Schedule() hands these back as one ScheduleValues. A control change goes through
 * UpdateData(TRUE) and then Recompute, which rebuilds the date pattern for the current mode.
 * LoadSchedule fills the members from a stored task before the dialog opens, and OnInitDialog then
 * shows them. Finish checks the weekday choice or the day number and asks for the account the job
 * runs under before it closes with WizardNext; a manual schedule closes at once.
 */
#include "dialogs/BackupWizDlg2.h"

#include "WizardIds.h"
#include "dialogs/ControlAnchors.h"
#include "dialogs/PasswordInpDlg.h"
#include "platform/base/Time.h"
#include "platform/controls/Controls.h"
#include "platform/framework/DataExchange.h"
#include "platform/user/Dialogs.h"

namespace {

// OnInitDialog indexes this array by the mode value, so its order must follow the mode values from
// RecurManual to RecurMonthly.
const int ModeRadios[] = {IDC_SCHED_MANUAL, IDC_SCHED_DAILY, IDC_SCHED_WEEKLY, IDC_SCHED_MONTHLY};

} // namespace

// Monday (0) gives 1 << 1 = 0x02 and Saturday (5) gives 0x40, while Sunday (6) takes the lowest
// bit 0x01 rather than 0x80.
WORD WeekdayBit(int flag) { return flag == 6 ? 0x01 : static_cast<WORD>(1u << (flag + 1)); }

ScheduleFault CheckSchedule(int mode, WORD datePattern, int dayNumber)
{
    // A weekly pattern of 0 means no weekday box is ticked. The day number counts only for monthly
    // schedules, so a daily or manual schedule always comes back ScheduleFine.
    if (mode == RecurWeekly && datePattern == 0)
        return ScheduleNoWeekday;
    // The monthly trigger has no day 0 and none past 31.
    if (mode == RecurMonthly && (dayNumber < 1 || dayNumber > 31))
        return ScheduleBadDay;
    return ScheduleFine;
}

// Manual mode returns right after storing the mode, so the constructor's proposed day and weekday
// stay and the time stays unset. For any other mode m_timeSet makes OnInitDialog show the stored
// start instead of the current time.
void CBackupWizDlg2::LoadSchedule(int mode, WORD datePattern, int dayNumber, const SYSTEMTIME& start)
{
    RecurMode = mode;
    if (mode == RecurManual)
        return;
    RecurDatePattern = datePattern;
    RecurDayNmb = dayNumber;
    m_dayOfMonth = dayNumber;
    m_startTime = start;
    m_timeSet = true;
    // Each box from its own weekday's bit.
    if (mode == RecurWeekly)
        for (int i = 0; i < 7; ++i)
            m_weekdays[i] = (datePattern & WeekdayBit(i)) ? 1 : 0;
}

// Returns false when data exchange refuses a value, for example a non-number in the day field
// while a schedule is chosen; the date pattern is then not recomputed.
bool CBackupWizDlg2::ReadControls()
{
    if (!UpdateData(TRUE))
        return false;
    Recompute();
    return true;
}

BEGIN_MESSAGE_MAP(CBackupWizDlg2, CBackupWizPage)
    ON_BN_CLICKED(IDC_SCHED_MANUAL, &CBackupWizDlg2::OnManual)
    ON_BN_CLICKED(IDC_SCHED_DAILY, &CBackupWizDlg2::OnDaily)
    ON_BN_CLICKED(IDC_SCHED_WEEKLY, &CBackupWizDlg2::OnWeekly)
    ON_BN_CLICKED(IDC_SCHED_MONTHLY, &CBackupWizDlg2::OnMonthly)
    ON_CONTROL_RANGE(BN_CLICKED, IDC_SCHED_MONDAY, IDC_SCHED_SUNDAY, &CBackupWizDlg2::OnWeekday)
    ON_BN_CLICKED(IDC_SCHED_FINISH, &CBackupWizDlg2::OnFinish)
    ON_BN_CLICKED(IDC_SCHED_ACCOUNT, &CBackupWizDlg2::OnAccount)
END_MESSAGE_MAP()

CBackupWizDlg2::CBackupWizDlg2(CWnd* parent)
    : CBackupWizPage(IDD_BACKUP_WIZ_SCHEDULE, parent)
{
    // The day and weekday the page proposes are the UTC date's.
    SYSTEMTIME utc{};
    // wDayOfWeek counts from Sunday as 0, so (day + 6) % 7 sends Sunday to box 6 and Monday (1) to
    // box 0.
    GetSystemTime(&utc);
    m_dayOfMonth = utc.wDay;
    m_weekdays[(utc.wDayOfWeek + 6) % 7] = 1;
}

// Copies the members as they stand and reads nothing from the controls, so the controls must be
// read first (ReadControls or Finish) for current values.
ScheduleValues CBackupWizDlg2::Schedule() const
{
    ScheduleValues values;
    values.mail = m_mail;
    values.recurMode = RecurMode;
    values.datePattern = RecurDatePattern;
    values.dayNumber = RecurDayNmb;
    values.start = m_startTime;
    values.account = m_jobAccount;
    values.password = m_jobPassword;
    return values;
}

ControlAnchors& CBackupWizDlg2::Anchors() const
{
    static ControlAnchors anchors({
        {IDC_SCHED_GROUP, AnchorMargin, AnchorExtent},
        {IDC_SCHED_MAIL_GROUP, AnchorMargin, AnchorExtent},
        {IDC_SCHED_MAIL, AnchorMargin, AnchorExtent},
        {IDC_WIZ_PREVIOUS, AnchorFarEdge, AnchorFarEdge},
        {IDC_SCHED_FINISH, AnchorFarEdge, AnchorFarEdge},
        {IDCANCEL, AnchorFarEdge, AnchorFarEdge},
    });
    return anchors;
}

void CBackupWizDlg2::DoDataExchange(CDataExchange* dx)
{
    CBackupWizPage::DoDataExchange(dx);
    // Bound before the save branch below, so m_hWnd is attached before the picker is read.
    DDX_Control(dx, IDC_SCHED_TIME, m_timePicker);
    // The time goes back into the start like every other value, so Back and Next keep it.
    if (dx->m_bSaveAndValidate && m_timePicker.m_hWnd) {
        m_timePicker.GetTime(&m_startTime);
        m_timeSet = true;
    }
    // The day matters only to a schedule, and only when the page is not closing: otherwise a
    // number is taken and anything else leaves the day it had.
    if (dx->m_bSaveAndValidate && (RecurMode == RecurManual || m_closing))
        ReadDayAsTyped();
    else
        DDX_Text(dx, IDC_SCHED_DAY, m_dayOfMonth);
    // Box i is control IDC_SCHED_MONDAY + i, so the seven check-box ids must run consecutively
    // from Monday to Sunday, as the ON_CONTROL_RANGE entry also assumes.
    for (int i = 0; i < 7; ++i)
        DDX_Check(dx, IDC_SCHED_MONDAY + i, m_weekdays[i]);
    DDX_Text(dx, IDC_SCHED_MAIL, m_mail);
}

BOOL CBackupWizDlg2::OnInitDialog()
{
    CBackupWizPage::OnInitDialog();
    for (int mode = RecurManual; mode <= RecurMonthly; ++mode)
        ::CheckDlgButton(m_hWnd, ModeRadios[mode], mode == RecurMode ? BST_CHECKED : BST_UNCHECKED);
    SYSTEMTIME shown = m_startTime;
    // With no stored start the picker proposes the local time rounded down to five minutes:
    // 14:37:52 becomes 14:35:00.
    if (!m_timeSet) {
        GetLocalTime(&shown);
        shown.wSecond = 0;
        shown.wMilliseconds = 0;
        shown.wMinute -= shown.wMinute % 5;
    }
    m_timePicker.SetTime(&shown);
    return TRUE;
}

// Reads the day field without data-exchange validation, so text that ParseDialogInteger refuses
// raises no message, blocks nothing and leaves m_dayOfMonth as it was.
void CBackupWizDlg2::ReadDayAsTyped()
{
    CString text;
    if (CWnd* field = GetDlgItem(IDC_SCHED_DAY))
        field->GetWindowText(text);
    int day = 0;
    if (platform::ParseDialogInteger(std::u16string_view(text.GetString(), static_cast<size_t>(text.GetLength())), &day))
        m_dayOfMonth = day;
}

// ORs WeekdayBit for each ticked box: Monday and Sunday ticked give 0x02 | 0x01 = 0x03.
WORD CBackupWizDlg2::WeekdayMask() const
{
    WORD mask = 0;
    for (int i = 0; i < 7; ++i)
        if (m_weekdays[i])
            mask |= WeekdayBit(i);
    return mask;
}

// Weekly takes the current boxes and monthly always takes every month, while a daily schedule
// keeps whatever pattern it had.
void CBackupWizDlg2::Recompute()
{
    m_timePicker.GetTime(&m_startTime);
    RecurDayNmb = m_dayOfMonth;
    if (RecurMode == RecurWeekly)
        RecurDatePattern = WeekdayMask();
    else if (RecurMode == RecurMonthly)
        RecurDatePattern = AllMonthsMask;
}

// The mode is stored before the exchange so that DoDataExchange validates the day field under the
// new mode. If validation fails, the mode stays switched but the pattern is not rebuilt.
void CBackupWizDlg2::SetMode(int mode)
{
    RecurMode = mode;
    if (UpdateData(TRUE))
        Recompute();
}

// Switching to manual reads nothing back, so the day field is not validated and the pattern stays
// as it was.
void CBackupWizDlg2::OnManual() { RecurMode = RecurManual; }
void CBackupWizDlg2::OnDaily() { SetMode(RecurDaily); }
void CBackupWizDlg2::OnWeekly() { SetMode(RecurWeekly); }
void CBackupWizDlg2::OnMonthly() { SetMode(RecurMonthly); }

// Each weekday click re-reads the boxes so that RecurDatePattern follows them at once; OnFinish
// checks this stored pattern, not the boxes.
void CBackupWizDlg2::OnWeekday(UINT)
{
    if (UpdateData(TRUE))
        Recompute();
}

// Runs in this order: read the controls, take the picker's time, take the day for a monthly
// schedule, check, then ask for the account. Cancelling the account dialog leaves the page open
// with the schedule values already updated.
void CBackupWizDlg2::OnFinish()
{
    if (!UpdateData(TRUE))
        return;
    if (RecurMode == RecurManual) {
        EndDialog(WizardNext);
        return;
    }
    m_timePicker.GetTime(&m_startTime);
    if (RecurMode == RecurMonthly)
        RecurDayNmb = m_dayOfMonth;
    // A monthly day of 32 gives ScheduleBadDay, and focus moves to the day field; a weekly pattern
    // of 0 gives ScheduleNoWeekday.
    switch (CheckSchedule(RecurMode, RecurDatePattern, RecurDayNmb)) {
    case ScheduleNoWeekday:
        MessageBox(u"You must select at lease one day", u"Warning", MB_OK);
        return;
    case ScheduleBadDay:
        MessageBox(u"Day number is not valid", u"Warning", MB_OK);
        GetDlgItem(IDC_SCHED_DAY)->SetFocus();
        return;
    case ScheduleFine:
        break;
    }
    // Set again after the check, so a monthly schedule is registered for every month whatever mode
    // the last Recompute ran in.
    if (RecurMode == RecurMonthly)
        RecurDatePattern = AllMonthsMask;
    // This account dialog starts empty, unlike the one in OnAccount, which shows the stored
    // account.
    CPasswordInpDlg account(this);
    if (account.DoModal() != IDOK)
        return;
    m_jobAccount = account.m_userName;
    m_jobPassword = account.m_password;
    EndDialog(WizardNext);
}

// Pre-fills only the stored values that are not empty; the rest keep the dialog's own defaults.
// Cancel leaves the stored account unchanged.
void CBackupWizDlg2::OnAccount()
{
    CPasswordInpDlg account(this);
    if (!m_jobAccount.IsEmpty())
        account.m_userName = m_jobAccount;
    if (!m_jobPassword.IsEmpty())
        account.m_password = m_jobPassword;
    if (account.DoModal() != IDOK)
        return;
    m_jobAccount = account.m_userName;
    m_jobPassword = account.m_password;
}
