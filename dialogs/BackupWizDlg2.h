#pragma once
// Page 4 of the backup wizard (also the "Scheduling" tab of the task properties): when the task
// runs by itself and where failure notices go. A schedule asks for the account the system's task
// scheduler runs the job under.

#include "dialogs/BackupWizPage.h"
#include "dialogs/WizardPages.h"
#include "platform/framework/TabAndTimeWrappers.h"

// Schedule modes (`RecurMode`).
constexpr int RecurManual = 0;
constexpr int RecurDaily = 1;
constexpr int RecurWeekly = 2;
constexpr int RecurMonthly = 3;
// Every month, in the monthly trigger's mask.
constexpr WORD AllMonthsMask = 0x0FFF;

// The weekly trigger's bit of a weekday flag, flags running Monday (0) to Sunday (6).
WORD WeekdayBit(int flag);

class CBackupWizDlg2 : public CBackupWizPage, public ScheduleWizardPage {
public:
    explicit CBackupWizDlg2(CWnd* parent = nullptr);

    // ScheduleWizardPage
    INT_PTR RunPage() override { return DoModal(); }
    ScheduleValues Schedule() const override;

    BOOL OnInitDialog() override;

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

    DECLARE_MESSAGE_MAP()
};
