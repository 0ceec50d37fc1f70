/*
 * Edits the SMTP settings record. The constructor loads it and copies its fields into the text
 * members, and DoDataExchange moves those to and from the edit controls. OnSave, reached from the
 * Save button or from Enter, checks the server and port, then writes the record back and closes
 * with IDOK.
 */
#include "dialogs/SMTPPropertiesDlg.h"

#include <string_view>

#include "DialogsIds.h"
#include "platform/framework/DataExchange.h"

BEGIN_MESSAGE_MAP(CSMTPPropertiesDlg, CDialog)
    ON_COMMAND(IDC_SMTP_SAVE, &CSMTPPropertiesDlg::OnSave)
END_MESSAGE_MAP()

CSMTPPropertiesDlg::CSMTPPropertiesDlg(CWnd* parent) : CDialog(IDD_SMTP_PROPERTIES, parent)
{
    m_settings.Load();
    m_server = m_settings.server;
    // The port is shown as decimal text and is parsed again only on save.
    m_port.Format(u"%d", m_settings.port);
    m_login = m_settings.login;
    m_password = m_settings.password;
    m_senderName = m_settings.senderName;
    m_senderMail = m_settings.senderMail;
}

void CSMTPPropertiesDlg::DoDataExchange(CDataExchange* dx)
{
    CDialog::DoDataExchange(dx);
    DDX_Text(dx, IDC_SMTP_SERVER, m_server);
    DDX_Text(dx, IDC_SMTP_PORT, m_port);
    DDX_Text(dx, IDC_SMTP_LOGIN, m_login);
    DDX_Text(dx, IDC_SMTP_PASSWORD, m_password);
    DDX_Text(dx, IDC_SMTP_SENDER_NAME, m_senderName);
    DDX_Text(dx, IDC_SMTP_SENDER_MAIL, m_senderMail);
}

// Enter is the dialog's OK: it saves as the button does instead of closing with nothing stored.
void CSMTPPropertiesDlg::OnOK() { OnSave(); }

void CSMTPPropertiesDlg::OnSave()
{
    UpdateData(TRUE);
    if (m_server.IsEmpty()) {
        MessageBox(u"Server address cannot be empty", u"Warning", 0);
        GotoDlgCtrl(GetDlgItem(IDC_SMTP_SERVER));
        return;
    }
    int port = 0;
    // Text that does not parse becomes 0 and gets the "specify port" message, just as a typed 0
    // does; "70000" parses but fails the range check below.
    if (!platform::ParseDialogInteger(std::u16string_view(m_port.GetString(), m_port.GetLength()), &port))
        port = 0;
    if (port == 0) {
        MessageBox(u"You must specify server port", u"Warning", 0);
        GotoDlgCtrl(GetDlgItem(IDC_SMTP_PORT));
        return;
    }
    // A port is 16 bits on the wire: a larger number would be sent to another port.
    if (port < 1 || port > 65535) {
        MessageBox(u"Server port must be a number from 1 to 65535", u"Warning", 0);
        GotoDlgCtrl(GetDlgItem(IDC_SMTP_PORT));
        return;
    }
    // Nothing is stored until both checks pass; each failure keeps the dialog open and moves focus
    // to the field at fault.
    m_settings.server = m_server;
    m_settings.port = port;
    m_settings.login = m_login;
    m_settings.password = m_password;
    m_settings.senderName = m_senderName;
    m_settings.senderMail = m_senderMail;
    m_settings.Save();
    EndDialog(IDOK);
}
