#pragma once
// The countdown before the computer is shut down at the end of the run queue: button 1 counts 15
// seconds down and ends the dialog with 1 (IDOK) at 0 or when pressed; Cancel ends it with 2.
// The "Shutdown now" sound plays at the 3rd and the 10th second.

#include "platform/framework/Dialog.h"

class CSutdownWaitDlg : public CDialog {
public:
    explicit CSutdownWaitDlg(CWnd* parent = nullptr);

    BOOL OnInitDialog() override;
    void OnOK() override;
    void OnCancel() override;

protected:
    void OnTimer(UINT_PTR id);
    DECLARE_MESSAGE_MAP()

private:
    void StopTimer();
    void ShowSecondsLeft();

    UINT_PTR m_timer = 0; // 0 when no timer runs
    int m_ticks = 0;
};
