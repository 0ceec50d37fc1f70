/*
 * Edits the default backups folder kept in the profile's "Main" section. The constructor loads it
 * (empty when unset), the user changes it by typing or through OnBrowse, and OnOK writes it back
 * whatever it holds.
 */
#include "dialogs/SelectDefFolderDlg.h"

#include "DialogsIds.h"
#include "engine/PathUtils.h"
#include "platform/framework/DataExchange.h"
#include "platform/registry/Profile.h"

BEGIN_MESSAGE_MAP(CSelectDefFolderDlg, CDialog)
    ON_COMMAND(IDC_DEFFOLDER_BROWSE, &CSelectDefFolderDlg::OnBrowse)
END_MESSAGE_MAP()

CSelectDefFolderDlg::CSelectDefFolderDlg(CWnd* parent) : CDialog(IDD_SELECT_DEF_FOLDER, parent)
{
    m_folder = platform::GetProfileStringW(u"Main", u"DefBackupsFolder", u"").c_str();
}

void CSelectDefFolderDlg::DoDataExchange(CDataExchange* dx)
{
    CDialog::DoDataExchange(dx);
    DDX_Text(dx, IDC_DEFFOLDER_PATH, m_folder);
}

void CSelectDefFolderDlg::OnBrowse()
{
    // Reads the field first, so m_folder matches what was typed before a pick may replace it.
    UpdateData(TRUE);
    WCHAR picked[MAX_PATH] = {};
    int cancelled = 0;
    if (BrowseForFolder(picked, u"Select folder where data will be placed", m_hWnd, &cancelled)) {
        m_folder = picked;
        UpdateData(FALSE);
        GotoDlgCtrl(GetDlgItem(IDC_DEFFOLDER_PATH));
    } else if (!cancelled) {
        MessageBox(u"Cannot select this item, you can select only local or network folders", u"Warning",
                   MB_ICONINFORMATION);
    }
}

void CSelectDefFolderDlg::OnOK()
{
    UpdateData(TRUE);
    platform::WriteProfileStringW(u"Main", u"DefBackupsFolder", m_folder.GetString());
    EndDialog(IDOK);
}
