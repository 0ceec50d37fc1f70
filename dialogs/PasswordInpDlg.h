#pragma once
// Asks for the Windows account the task scheduler runs a job under; it starts with this
// computer's name and the user's, "COMPUTER\user".

#include "platform/framework/Dialog.h"

class CPasswordInpDlg : public CDialog {
public:
    explicit CPasswordInpDlg(CWnd* parent = nullptr);

    CString m_userName;
    CString m_password;

protected:
    void DoDataExchange(CDataExchange* dx) override;
};
