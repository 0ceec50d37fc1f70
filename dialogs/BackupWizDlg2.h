#pragma once
// Page 4 of the backup wizard (also the "Scheduling" tab of the task properties): when the task
// runs by itself and where failure notices go. A schedule asks for the account the system's task
// scheduler runs the job under.

#include "dialogs/BackupWizPage.h"
#include "dialogs/WizardPages.h"
#include "engine/BackupTask.h"
#include "platform/framework/TabAndTimeWrappers.h"

// Schedule modes are the task's (`RecurMode`); the page calls "none" manual.
constexpr int RecurManual = RecurNone;
// Every month, in the monthly trigger's mask.
constexpr WORD AllMonthsMask = 0x0FFF;

// The weekly trigger's bit of a weekday flag, flags running Monday (0) to Sunday (6).
WORD WeekdayBit(int flag);

// What keeps a schedule from being registered: a weekly one without a weekday, a monthly one on
// a day outside 1..31.
enum ScheduleFault { ScheduleFine, ScheduleNoWeekday, ScheduleBadDay };
ScheduleFault CheckSchedule(int mode, WORD datePattern, int dayNumber);

class CBackupWizDlg2 : public CBackupWizPage, public ScheduleWizardPage {
public:
    explicit CBackupWizDlg2(CWnd* parent = nullptr);

    // ScheduleWizardPage
    INT_PTR RunPage() override { return DoModal(); }
    ScheduleValues Schedule() const override;

    BOOL OnInitDialog() override;
    // A stored task's schedule before the page opens: a manual one keeps the page's proposals,
    // else the start, the day and the weekday boxes come from the task.
    void LoadSchedule(int mode, WORD datePattern, int dayNumber, const SYSTEMTIME& start);
    // The controls into the values, the date pattern and start time recomputed from them.
    bool ReadControls();

    SYSTEMTIME m_startTime = {};
    // Set by the task properties when the picker is to show the task's stored start.
    bool m_timeSet = false;
    int m_dayOfMonth = 0;
    int m_weekdays[7] = {}; // Monday to Sunday
    CString m_mail;
    int RecurMode = RecurManual;
    WORD RecurDatePattern = 0;
    int RecurDayNmb = 0;
    CString m_jobAccount;
    CString m_jobPassword;

    CDateTimeCtrl m_timePicker;

protected:
    ControlAnchors& Anchors() const override;
    void DoDataExchange(CDataExchange* dx) override;

    void OnManual();
    void OnDaily();
    void OnWeekly();
    void OnMonthly();
    void OnWeekday(UINT id);
    void OnFinish();
    void OnAccount();

private:
    void SetMode(int mode);
    void Recompute();
    WORD WeekdayMask() const;
    void ReadDayAsTyped();

    DECLARE_MESSAGE_MAP()
};
