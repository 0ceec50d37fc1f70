/*
 * On OK, reads the edit into m_name and closes only for a nonblank name; a blank one brings a
 * warning and puts focus back in the edit.
 */
#include "shell/taskview/EnterGrpNameDlg.h"

#include "logsink/ModalDialogFlag.h"
#include "platform/framework/DataExchange.h"

CEnterGrpNameDlg::CEnterGrpNameDlg(CWnd* parent) : CDialog(IDD, parent), m_name(u"Group") { }

void CEnterGrpNameDlg::DoDataExchange(CDataExchange* dx)
{
    CDialog::DoDataExchange(dx);
    DDX_Text(dx, IDC_NAME, m_name);
}

void CEnterGrpNameDlg::OnOK()
{
    if (!UpdateData(TRUE))
        return;
    // Trimmed first, so a name of spaces alone counts as empty.
    m_name.Trim();
    if (m_name.IsEmpty()) {
        {
            ModalDialogGuard modal;
            MessageBox(u"Group name cannot be empty", u"Warning", 0);
        }
        if (CWnd* edit = GetDlgItem(IDC_NAME))
            GotoDlgCtrl(edit);
        return;
    }
    EndDialog(IDOK);
}
