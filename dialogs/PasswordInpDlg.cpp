#include "dialogs/PasswordInpDlg.h"

#include "WizardIds.h"
#include "platform/base/EnvironmentProfile.h"
#include "platform/framework/DataExchange.h"

CPasswordInpDlg::CPasswordInpDlg(CWnd* parent) : CDialog(IDD_PASSWORD_INP, parent)
{
    WCHAR computer[256] = {};
    WCHAR user[256] = {};
    // Sizes one under the buffers keep the last character zero.
    DWORD computerSize = 255;
    DWORD userSize = 255;
    if (!GetComputerNameW(computer, &computerSize))
        computer[0] = 0;
    if (!GetUserNameW(user, &userSize))
        user[0] = 0;
    m_userName.Format(u"%s\\%s", computer, user);
}

void CPasswordInpDlg::DoDataExchange(CDataExchange* dx)
{
    CDialog::DoDataExchange(dx);
    DDX_Text(dx, IDC_ACCOUNT_USER, m_userName);
    DDX_Text(dx, IDC_ACCOUNT_PASSWORD, m_password);
}
