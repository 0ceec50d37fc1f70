// Page 4 of the backup wizard under a fixed clock (a UTC Wednesday), its weekday mask, Finish with
// its checks and the account dialog; the account dialog's default; the date-pattern dialog.

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "WizardIds.h"
#include "dialogs/BackupWizDlg2.h"
#include "dialogs/DatePatternDlg.h"
#include "dialogs/PasswordInpDlg.h"
#include "platform/base/Clock.h"
#include "platform/base/EnvironmentProfile.h"
#include "platform/controls/Controls.h"
#include "platform/display/TestDriver.h"
#include "platform/registry/Profile.h"
#include "platform/user/Dialogs.h"
#include "platform/user/User.h"
#include "tests/wizard/PageRunner.h"
#include "tests/wizard/WizardTestSupport.h"

namespace {

using platform::ui::TestDriver;

// Converts a CString for comparisons and gtest output.
std::u16string Str(const CString& text) { return static_cast<const WCHAR*>(text); }

// Wednesday 2026-01-14, 09:23:47 UTC (the tests run with TZ=UTC).
constexpr std::int64_t WednesdayMorning = 1768382627;

class ScheduleTest : public wizardtest::WizardTest {
protected:
    void SetUp() override
    {
        WizardTest::SetUp();
        // A fixed clock makes every default derived from the current time repeatable.
        platform::ClockSetFixed(platform::UnixSecondsToTicks(WednesdayMorning));
        auto profile = platform::ui::DefaultEnvironment();
        profile.computerName = u"HOST";
        profile.userName = u"alice";
        // Fixed computer and user names; the default account is the computer name, a backslash and
        // the user name.
        platform::ui::SetEnvironment(profile);
    }
    void TearDown() override
    {
        platform::ui::ResetEnvironment();
        WizardTest::TearDown();
    }
    // Each step handles one dialog as it opens, in order: the page first, then any dialog it
    // opens. Message boxes shown along the way are kept for Messages().
    INT_PTR Run(CDialog& dialog, std::vector<std::function<void(HWND)>> steps)
    {
        auto run = wizardtest::RunModal(dialog, std::move(steps));
        messages = run.messages;
        return run.result;
    }
    static void Click(HWND dialog, int id) { wizardtest::ClickItem(dialog, id); }
    static void SetText(HWND dialog, int id, const WCHAR* text) { wizardtest::SetItemText(dialog, id, text); }
    static std::u16string Text(HWND dialog, int id) { return wizardtest::ItemText(dialog, id); }
    std::vector<std::u16string> Messages() const { return messages; }

    std::vector<std::u16string> messages;
};

TEST_F(ScheduleTest, ANewPageProposesTheUtcDayWeekdayAndAFiveMinuteTime)
{
    CBackupWizDlg2 page;
    // Set by the constructor from the clock, before any window exists.
    EXPECT_EQ(page.m_dayOfMonth, 14);
    Run(page, {[&](HWND d) {
        EXPECT_EQ(IsDlgButtonChecked(d, IDC_SCHED_MANUAL), BST_CHECKED);
        for (int id = IDC_SCHED_MONDAY; id <= IDC_SCHED_SUNDAY; ++id)
            EXPECT_EQ(IsDlgButtonChecked(d, id) == BST_CHECKED, id == IDC_SCHED_WEDNESDAY) << id;
        EXPECT_EQ(Text(d, IDC_SCHED_DAY), u"14");
        SYSTEMTIME shown{};
        EXPECT_EQ(SendMessageW(GetDlgItem(d, IDC_SCHED_TIME), DTM_GETSYSTEMTIME, 0, reinterpret_cast<LPARAM>(&shown)), GDT_VALID);
        EXPECT_EQ(shown.wHour, 9);
        // The clock's 23 minutes are rounded down to 20 and the seconds are cleared, giving
        // 09:20:00.
        EXPECT_EQ(shown.wMinute, 20);
        EXPECT_EQ(shown.wSecond, 0);
        // The account button is hidden while "Run manually" is selected.
        EXPECT_FALSE(IsWindowVisible(GetDlgItem(d, IDC_SCHED_ACCOUNT)));
    }});
}

TEST_F(ScheduleTest, AStoredStartIsShownAsItIs)
{
    CBackupWizDlg2 page;
    page.m_timeSet = true;
    // SYSTEMTIME fields run year, month, weekday, day, hour, minute, second, milliseconds, so this
    // start is 21:47.
    page.m_startTime = {2025, 3, 0, 2, 21, 47, 0, 0};
    page.RecurMode = RecurMonthly;
    Run(page, {[&](HWND d) {
        EXPECT_EQ(IsDlgButtonChecked(d, IDC_SCHED_MONTHLY), BST_CHECKED);
        EXPECT_EQ(IsDlgButtonChecked(d, IDC_SCHED_MANUAL), BST_UNCHECKED);
        SYSTEMTIME shown{};
        SendMessageW(GetDlgItem(d, IDC_SCHED_TIME), DTM_GETSYSTEMTIME, 0, reinterpret_cast<LPARAM>(&shown));
        // 47 is not a multiple of five, so a stored start is shown without rounding.
        EXPECT_EQ(shown.wHour, 21);
        EXPECT_EQ(shown.wMinute, 47);
    }});
}

// The mask after clicking weekdays on a weekly page that starts with Wednesday.
struct MaskCase {
    std::vector<int> clicks;
    // The cases bear out bit 0x01 for Sunday, 0x02 Monday, 0x04 Tuesday, 0x08 Wednesday, 0x10
    // Thursday, 0x20 Friday and 0x40 Saturday.
    WORD mask;
};

TEST_F(ScheduleTest, WeekdayMaskIsRecomputedOnEveryClick)
{
    // Each click toggles a box, and Wednesday starts checked, so clicking it clears it. Tuesday,
    // Thursday and Friday added to Wednesday give 0x04 + 0x08 + 0x10 + 0x20 = 0x3C. Wednesday
    // cleared and Saturday plus Sunday added give 0x41.
    const MaskCase cases[] = {
        {{}, 0x08},
        {{IDC_SCHED_WEDNESDAY}, 0x00},
        {{IDC_SCHED_WEDNESDAY, IDC_SCHED_SUNDAY}, 0x01},
        {{IDC_SCHED_WEDNESDAY, IDC_SCHED_MONDAY}, 0x02},
        {{IDC_SCHED_WEDNESDAY, IDC_SCHED_SATURDAY, IDC_SCHED_SUNDAY}, 0x41},
        {{IDC_SCHED_TUESDAY, IDC_SCHED_THURSDAY, IDC_SCHED_FRIDAY}, 0x3C},
        {{IDC_SCHED_MONDAY, IDC_SCHED_TUESDAY, IDC_SCHED_THURSDAY, IDC_SCHED_FRIDAY, IDC_SCHED_SATURDAY,
             IDC_SCHED_SUNDAY},
            0x7F},
    };
    for (const MaskCase& c : cases) {
        // A fresh page per case, so the boxes start from the clock's weekday.
        CBackupWizDlg2 page;
        Run(page, {[&](HWND d) {
            Click(d, IDC_SCHED_WEEKLY);
            for (int id : c.clicks)
                Click(d, id);
            // The click count in the failure output tells the cases apart.
            EXPECT_EQ(page.RecurDatePattern, c.mask) << c.clicks.size();
            // Monthly takes every month; "Run manually" keeps what was computed.
            Click(d, IDC_SCHED_MONTHLY);
            EXPECT_EQ(page.RecurDatePattern, AllMonthsMask);
            Click(d, IDC_SCHED_MANUAL);
            EXPECT_EQ(page.RecurMode, RecurManual);
            EXPECT_EQ(page.RecurDatePattern, AllMonthsMask);
        }});
    }
}

// Finish: each case sets the mode and the day, then answers the account dialog (or finds none).
struct FinishCase {
    const char* what;
    int modeRadio;
    const WCHAR* day;
    std::vector<int> weekdayClicks;
    int accountAnswer; // 0: no account dialog expected
    // The value the modal run returns.
    INT_PTR result;
    // The one message box expected, as "text / caption", or empty for none.
    const WCHAR* message;
};

class FinishTable : public ScheduleTest, public ::testing::WithParamInterface<FinishCase> { };

TEST_P(FinishTable, Finish)
{
    const FinishCase& c = GetParam();
    CBackupWizDlg2 page;
    bool accountAsked = false;
    std::u16string proposed;
    // The first step drives the page. The second step runs only if Finish opens the account
    // dialog.
    INT_PTR result = Run(page, {[&](HWND d) {
                                    Click(d, c.modeRadio);
                                    for (int id : c.weekdayClicks)
                                        Click(d, id);
                                    SetText(d, IDC_SCHED_DAY, c.day);
                                    Click(d, IDC_SCHED_FINISH);
                                    // A failed check keeps the page open, so it must still be a
                                    // window here.
                                    if (!c.accountAnswer && std::u16string(c.message).size()) {
                                        // The page stays; the day field has the focus after a bad day.
                                        EXPECT_TRUE(IsWindow(d));
                                        if (c.modeRadio == IDC_SCHED_MONTHLY) {
                                            EXPECT_EQ(GetFocus(), GetDlgItem(d, IDC_SCHED_DAY));
                                        }
                                    }
                                },
                                   [&](HWND account) {
                                       // The account dialog is recognised by its caption.
                                       accountAsked = TestDriver::Text(account) == u"Enter your logon data to complete task";
                                       proposed = Text(account, IDC_ACCOUNT_USER);
                                       SetText(account, IDC_ACCOUNT_PASSWORD, u"pw");
                                       // Any answer other than IDOK cancels.
                                       SendMessageW(account, WM_COMMAND, c.accountAnswer == IDOK ? IDOK : IDCANCEL, 0);
                                   }});
    EXPECT_EQ(result, c.result);
    EXPECT_EQ(accountAsked, c.accountAnswer != 0);
    auto messages = Messages();
    if (std::u16string(c.message).empty())
        EXPECT_TRUE(messages.empty());
    else
        EXPECT_EQ(messages, std::vector<std::u16string>{c.message});
    if (c.accountAnswer) {
        // Its user field is prefilled with the computer and user names set in SetUp.
        EXPECT_EQ(proposed, u"HOST\\alice");
    }
    ScheduleValues values = page.Schedule();
    // Account and password reach the schedule only when the dialog ends with OK. A cancelled
    // dialog, or one never shown, leaves them empty.
    if (c.accountAnswer == IDOK) {
        EXPECT_EQ(Str(values.account), u"HOST\\alice");
        EXPECT_EQ(Str(values.password), u"pw");
        // The start is the rounded default, 09:20.
        EXPECT_EQ(values.start.wHour, 9);
        EXPECT_EQ(values.start.wMinute, 20);
    } else {
        EXPECT_EQ(Str(values.account), u"");
        EXPECT_EQ(Str(values.password), u"");
    }
}

// Clicking Wednesday clears the only checked day, so the weekly check fails. Days 0 and 32 are
// rejected and 31 is accepted.
INSTANTIATE_TEST_SUITE_P(Cases, FinishTable,
    ::testing::Values(FinishCase{"manual", IDC_SCHED_MANUAL, u"14", {}, 0, 1, u""},
        FinishCase{"weekly without a day", IDC_SCHED_WEEKLY, u"14", {IDC_SCHED_WEDNESDAY}, 0, 2,
            u"You must select at lease one day / Warning"},
        FinishCase{"monthly on day 0", IDC_SCHED_MONTHLY, u"0", {}, 0, 2, u"Day number is not valid / Warning"},
        FinishCase{"monthly on day 32", IDC_SCHED_MONTHLY, u"32", {}, 0, 2, u"Day number is not valid / Warning"},
        FinishCase{"monthly on day 31", IDC_SCHED_MONTHLY, u"31", {}, IDOK, 1, u""},
        FinishCase{"weekly on Wednesday", IDC_SCHED_WEEKLY, u"14", {}, IDOK, 1, u""},
        FinishCase{"daily with the account cancelled", IDC_SCHED_DAILY, u"14", {}, IDCANCEL, 2, u""}),
    wizardtest::CaseName());

// An emptied day field: only a schedule's Finish checks it; leaving the page never does.
struct EmptyDayCase {
    const char* what;
    int modeRadio;
    bool finishFirst; // Finish is tried first
    int leaveBy;      // then the button that leaves the page, if any
    INT_PTR result;
    // Count of "Please enter an integer." boxes expected.
    int integerMessages;
};

class EmptyDayTable : public ScheduleTest, public ::testing::WithParamInterface<EmptyDayCase> { };

TEST_P(EmptyDayTable, EmptiedDay)
{
    const EmptyDayCase& c = GetParam();
    CBackupWizDlg2 page;
    INT_PTR result = Run(page, {[&](HWND d) {
        Click(d, c.modeRadio);
        SetText(d, IDC_SCHED_DAY, u"");
        if (c.finishFirst)
            Click(d, IDC_SCHED_FINISH);
        // Cancel is sent as a command rather than clicked.
        if (c.leaveBy == IDCANCEL)
            SendMessageW(d, WM_COMMAND, IDCANCEL, 0);
        else if (c.leaveBy)
            Click(d, c.leaveBy);
    }});
    EXPECT_EQ(result, c.result);
    int integerMessages = 0;
    for (const std::u16string& message : Messages()) {
        // Every message must be the integer warning; any other message fails.
        EXPECT_EQ(message.rfind(u"Please enter an integer. / ", 0), 0u) << std::string(message.begin(), message.end());
        ++integerMessages;
    }
    EXPECT_EQ(integerMessages, c.integerMessages);
    // The field's last number stays the day.
    EXPECT_EQ(page.m_dayOfMonth, 14);
}

// Only the monthly Finish reads the empty field, which gives one warning. Manual Finish, Cancel
// and Previous pass without one.
INSTANTIATE_TEST_SUITE_P(Cases, EmptyDayTable,
    ::testing::Values(EmptyDayCase{"manual Finish", IDC_SCHED_MANUAL, true, 0, 1, 0},
        EmptyDayCase{"manual Cancel", IDC_SCHED_MANUAL, false, IDCANCEL, 2, 0},
        EmptyDayCase{"manual Previous", IDC_SCHED_MANUAL, false, IDC_WIZ_PREVIOUS, 15, 0},
        EmptyDayCase{"daily Cancel", IDC_SCHED_DAILY, false, IDCANCEL, 2, 0},
        EmptyDayCase{"monthly Finish then Cancel", IDC_SCHED_MONTHLY, true, IDCANCEL, 2, 1}),
    wizardtest::CaseName());

TEST_F(ScheduleTest, FinishedSchedulesCarryTheirMaskAndDay)
{
    struct Case {
        int radio;
        const WCHAR* day;
        WORD mask;
        int dayNumber;
    } cases[] = {{IDC_SCHED_WEEKLY, u"14", 0x08, 14}, {IDC_SCHED_MONTHLY, u"31", 0x0FFF, 31}};
    for (const Case& c : cases) {
        CBackupWizDlg2 page;
        EXPECT_EQ(Run(page, {[&](HWND d) {
                                 Click(d, c.radio);
                                 SetText(d, IDC_SCHED_DAY, c.day);
                                 // The mail field is carried into the schedule as well.
                                 SetText(d, IDC_SCHED_MAIL, u"admin@example.com");
                                 Click(d, IDC_SCHED_FINISH);
                             },
                            [](HWND account) { SendMessageW(account, WM_COMMAND, IDOK, 0); }}),
            1);
        ScheduleValues values = page.Schedule();
        EXPECT_EQ(values.recurMode, c.radio == IDC_SCHED_WEEKLY ? RecurWeekly : RecurMonthly);
        EXPECT_EQ(values.datePattern, c.mask);
        EXPECT_EQ(values.dayNumber, c.dayNumber);
        EXPECT_EQ(Str(values.mail), u"admin@example.com");
    }
}

// The account button shows what is stored (the default where nothing is) and stores only on OK.
TEST_F(ScheduleTest, AccountButtonEditsTheStoredAccount)
{
    CBackupWizDlg2 page;
    // A stored account set before the page opens.
    page.m_jobAccount = u"DOMAIN\\backup";
    std::u16string shownUser, shownPassword;
    // Four steps: open the account dialog, accept a new password, open it again, then cancel after
    // changing the user.
    Run(page, {[&](HWND d) { Click(d, IDC_SCHED_ACCOUNT); },
                  [&](HWND account) {
                      shownUser = Text(account, IDC_ACCOUNT_USER);
                      shownPassword = Text(account, IDC_ACCOUNT_PASSWORD);
                      SetText(account, IDC_ACCOUNT_PASSWORD, u"new");
                      SendMessageW(account, WM_COMMAND, IDOK, 0);
                  },
                  [&](HWND d) {
                      Click(d, IDC_SCHED_ACCOUNT);
                  },
                  [&](HWND account) {
                      SetText(account, IDC_ACCOUNT_USER, u"ignored");
                      SendMessageW(account, WM_COMMAND, IDCANCEL, 0);
                  }});
    EXPECT_EQ(shownUser, u"DOMAIN\\backup");
    // The password field starts empty because no password is stored.
    EXPECT_EQ(shownPassword, u"");
    // The cancelled second edit changed nothing.
    EXPECT_EQ(Str(page.m_jobAccount), u"DOMAIN\\backup");
    EXPECT_EQ(Str(page.m_jobPassword), u"new");
}

TEST_F(ScheduleTest, PasswordDialogDefaultsToComputerAndUser)
{
    CPasswordInpDlg dialog;
    // Defaults are built in the constructor from the environment names set in SetUp.
    EXPECT_EQ(Str(dialog.m_userName), u"HOST\\alice");
    EXPECT_EQ(Str(dialog.m_password), u"");
    EXPECT_EQ(Run(dialog, {[&](HWND d) {
        EXPECT_EQ(Text(d, IDC_ACCOUNT_USER), u"HOST\\alice");
        wizardtest::SaveSnapshot(d, "password");
        SetText(d, IDC_ACCOUNT_USER, u"HOST\\bob");
        SendMessageW(d, WM_COMMAND, IDOK, 0);
    }}),
        IDOK);
    // OK copies the edited user back.
    EXPECT_EQ(Str(dialog.m_userName), u"HOST\\bob");
}

// The date-pattern dialog: the name part and extension it finds, its samples and what Save makes.
struct SplitCase {
    const WCHAR* archive;
    const WCHAR* base;
    const WCHAR* namePart;
    const WCHAR* extension;
};

TEST_F(ScheduleTest, DatePatternSplitsTheArchiveName)
{
    // The name part ends before a pattern token such as "#YY", and a name made only of tokens, or
    // an empty name, falls back to the base. The extension starts at the last dot, but a dot in a
    // directory before a backslash does not count.
    const SplitCase cases[] = {
        {u"backup #YY_#MM.zip", u"Base", u"backup", u".zip"},
        {u"My1files.zip", u"My1files", u"My1files", u".zip"},
        {u"#YY_#MM_#DD.zip", u"Docs", u"Docs", u".zip"},
        {u"", u"Docs", u"Docs", u""},
        {u"plain", u"Base", u"plain", u""},
        {u"a.b.tar", u"Base", u"a.b", u".tar"},
        {u"dir.v2\\name", u"Base", u"dir.v2\\name", u""},
    };
    for (const SplitCase& c : cases) {
        CDatePatternDlg dialog;
        dialog.m_archiveName = c.archive;
        dialog.m_baseArchiveName = c.base;
        // The split happens while the dialog opens, so a step that does nothing is enough.
        Run(dialog, {[](HWND) {}});
        EXPECT_EQ(Str(dialog.m_namePart), c.namePart) << Str(CString(c.archive)).size();
        EXPECT_EQ(Str(dialog.m_extension), c.extension);
    }
}

struct PatternCase {
    int accuracy;
    std::vector<std::u16string> samples; // 09:23 on 2026-01-14
    const WCHAR* withName;
    const WCHAR* withoutName;
};

TEST_F(ScheduleTest, DatePatternSamplesAndSave)
{
    // Accuracy 0 gives a single undated sample. With only one sample, the second round cannot
    // select index 1, so it saves the same name.
    const PatternCase cases[] = {
        {0, {u"backup.zip"}, u"backup.zip", u"backup.zip"},
        {1, {u"backup 2026_01_14-09_23.zip", u"2026_01_14-09_23.zip"}, u"backup #YY_#MM_#DD-#HH_#MIN.zip",
            u"#YY_#MM_#DD-#HH_#MIN.zip"},
        {2, {u"backup 2026_01_14-09h.zip", u"2026_01_14-09h.zip"}, u"backup #YY_#MM_#DD-#HHh.zip", u"#YY_#MM_#DD-#HHh.zip"},
        {3, {u"backup 2026_01_14.zip", u"2026_01_14.zip"}, u"backup #YY_#MM_#DD.zip", u"#YY_#MM_#DD.zip"},
        {4, {u"backup 2026_01.zip", u"2026_01.zip"}, u"backup #YY_#MM.zip", u"#YY_#MM.zip"},
    };
    for (const PatternCase& c : cases) {
        for (int sample = 0; sample < 2; ++sample) {
            CDatePatternDlg dialog;
            dialog.m_archiveName = u"backup #YY_#MM.zip";
            dialog.m_baseArchiveName = u"Base";
            std::vector<std::u16string> shown;
            INT_PTR result = Run(dialog, {[&](HWND d) {
                HWND accuracy = GetDlgItem(d, IDC_PATTERN_ACCURACY);
                HWND samples = GetDlgItem(d, IDC_PATTERN_SAMPLE);
                // Five accuracy levels, the first selected on opening.
                EXPECT_EQ(SendMessageW(accuracy, CB_GETCOUNT, 0, 0), 5);
                EXPECT_EQ(SendMessageW(accuracy, CB_GETCURSEL, 0, 0), 0);
                SendMessageW(accuracy, CB_SETCURSEL, c.accuracy, 0);
                // CB_SETCURSEL sends no notification, so the CBN_SELCHANGE that rebuilds the
                // samples is sent by hand.
                SendMessageW(d, WM_COMMAND, MAKEWPARAM(IDC_PATTERN_ACCURACY, CBN_SELCHANGE), reinterpret_cast<LPARAM>(accuracy));
                // Rebuilding the samples selects the first one.
                EXPECT_EQ(SendMessageW(samples, CB_GETCURSEL, 0, 0), 0);
                for (int i = 0; i < SendMessageW(samples, CB_GETCOUNT, 0, 0); ++i) {
                    WCHAR text[260] = {};
                    SendMessageW(samples, CB_GETLBTEXT, i, reinterpret_cast<LPARAM>(text));
                    shown.emplace_back(text);
                }
                // Sample 0 keeps the name part and sample 1 drops it. OK turns the chosen sample
                // back into its pattern: at accuracy 3 that is "backup #YY_#MM_#DD.zip" or
                // "#YY_#MM_#DD.zip".
                if (sample < SendMessageW(samples, CB_GETCOUNT, 0, 0))
                    SendMessageW(samples, CB_SETCURSEL, sample, 0);
                if (c.accuracy == 3 && sample == 0)
                    wizardtest::SaveSnapshot(d, "date-pattern");
                SendMessageW(d, WM_COMMAND, IDOK, 0);
            }});
            EXPECT_EQ(result, IDOK);
            EXPECT_EQ(shown, c.samples) << c.accuracy;
            EXPECT_EQ(Str(dialog.m_archiveName), sample == 0 ? c.withName : c.withoutName) << c.accuracy;
        }
    }
}

TEST_F(ScheduleTest, Look)
{
    const struct {
        int mode;
        const char* name;
    } modes[] = {{RecurManual, "manual"}, {RecurDaily, "daily"}, {RecurWeekly, "weekly"}, {RecurMonthly, "monthly"}};
    for (const auto& m : modes) {
        CBackupWizDlg2 page;
        // Each mode opens with its own radio and fields selected for the snapshot.
        page.RecurMode = m.mode;
        page.m_mail = u"admin@example.com";
        if (m.mode == RecurWeekly)
            page.m_weekdays[0] = page.m_weekdays[4] = 1;
        std::string name = std::string("page4-") + m.name;
        Run(page, {[&](HWND d) {
            wizardtest::SaveTemplateAndEnlarged(d, name);
        }});
        // Deletes the section the page's window size is kept under, so one run does not place or
        // size the next.
        platform::WriteProfileStringW(u"Windows\\NewTaskWizard", nullptr, nullptr);
    }
}

} // namespace
