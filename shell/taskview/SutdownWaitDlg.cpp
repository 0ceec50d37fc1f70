/*
 * Runs the countdown with a one-second timer: each tick relabels the OK button, and on the
 * fifteenth tick the dialog posts IDOK to itself. OK and Cancel both stop the timer before the
 * dialog ends.
 */
#include "shell/taskview/SutdownWaitDlg.h"

#include "ShellIds.h"
#include "dialogs/SoundSettings.h"
#include "platform/base/CString.h"
#include "platform/user/Dialogs.h"
#include "platform/user/User.h"

namespace {
constexpr UINT_PTR CountdownTimer = 1;
constexpr int CountdownSeconds = 15;
constexpr int SoundShutdownNow = 5;
} // namespace

BEGIN_MESSAGE_MAP(CSutdownWaitDlg, CDialog)
    ON_WM_TIMER()
END_MESSAGE_MAP()

CSutdownWaitDlg::CSutdownWaitDlg(CWnd* parent) : CDialog(IDD_SHUTDOWN_WAIT, parent) {}

BOOL CSutdownWaitDlg::OnInitDialog()
{
    CDialog::OnInitDialog();
    // m_timer stays nonzero only while the timer runs, and StopTimer returns it to zero.
    m_timer = SetTimer(CountdownTimer, 1000);
    m_ticks = 0;
    ShowSecondsLeft();
    return TRUE;
}

void CSutdownWaitDlg::OnTimer(UINT_PTR id)
{
    if (id == CountdownTimer && m_timer) {
        // before counts the ticks that came earlier, so the sound plays on the 3rd and the 10th
        // tick.
        int before = m_ticks++;
        if (before == 2 || before == 9)
            PlayEventSound(SoundShutdownNow);
        ShowSecondsLeft();
        // After 15 ticks the label reads 0 seconds, the timer stops and IDOK is posted, which goes
        // through OnOK like a press.
        if (m_ticks >= CountdownSeconds) {
            StopTimer();
            PostMessage(WM_COMMAND, IDOK);
        }
    }
    // Passes the message on to the default handling.
    Default();
}

void CSutdownWaitDlg::OnOK()
{
    StopTimer();
    EndDialog(IDOK);
}

void CSutdownWaitDlg::OnCancel()
{
    StopTimer();
    EndDialog(IDCANCEL);
}

void CSutdownWaitDlg::StopTimer()
{
    if (m_timer)
        KillTimer(m_timer);
    m_timer = 0;
}

void CSutdownWaitDlg::ShowSecondsLeft()
{
    CString text;
    // Seconds left equal 15 minus the ticks: "after 15 seconds" when the dialog opens.
    text.Format(u"Shutdown (after %d seconds)", CountdownSeconds - m_ticks);
    SetDlgItemTextW(m_hWnd, IDOK, text);
}
