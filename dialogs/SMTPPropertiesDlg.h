#pragma once
// The mail server that failure notices go through (SmtpSettings). "Save" checks the server and the
// port, then stores the record; Enter does the same, so a typed change is never dropped silently.

#include "engine/SmtpSettings.h"
#include "platform/base/CString.h"
#include "platform/framework/Dialog.h"

class CSMTPPropertiesDlg : public CDialog {
public:
    explicit CSMTPPropertiesDlg(CWnd* parent = nullptr);

    void OnOK() override;

    SmtpSettings m_settings;
    CString m_server;
    CString m_port; // decimal text; anything that is no number counts as 0
    CString m_login;
    CString m_password;
    CString m_senderName;
    CString m_senderMail;

protected:
    void DoDataExchange(CDataExchange* dx) override;
    void OnSave();
    DECLARE_MESSAGE_MAP()
};
