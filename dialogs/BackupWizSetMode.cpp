/*
 * Lets the user pick backup, restore or synchronisation before the wizard starts; m_choice holds
 * the pick as 1 to 3 and m_description shows the matching entry of m_descriptions.
 */
#include "dialogs/BackupWizSetMode.h"

#include "WizardIds.h"
#include "platform/framework/DataExchange.h"
#include "platform/user/Dialogs.h"

BEGIN_MESSAGE_MAP(CBackupWizSetMode, CDialog)
    ON_CONTROL_RANGE(0, IDC_TYPE_BACKUP, IDC_TYPE_SYNC, &CBackupWizSetMode::OnChoose)
END_MESSAGE_MAP()

CBackupWizSetMode::CBackupWizSetMode(CWnd* parent) : CDialog(IDD_BACKUP_WIZ_SET_MODE, parent)
{
    m_descriptions[0] = u"You can back up your data on a local or external drive, Flash/USB, CD/DVD, FTP or network drive.";
    m_descriptions[1] =
        u"You can restore data from an existing backup copy. This mode is recommended only if you have lost your backup "
        u"task parameters. Otherwise select a backup task in the main window and press the \"Restore\" button on the "
        u"Tool bar.";
    m_descriptions[2] = u"Synchronize data between two different local/LAN folders.";
    m_description = m_descriptions[0];
}

BOOL CBackupWizSetMode::OnInitDialog()
{
    CDialog::OnInitDialog();
    // Turns the 1-based choice into a button id, taking the three ids as consecutive; for example
    // m_choice 3 checks IDC_TYPE_BACKUP + 2, the last id the loop below visits.
    int checked = IDC_TYPE_BACKUP + (m_choice - 1);
    for (int id = IDC_TYPE_BACKUP; id <= IDC_TYPE_SYNC; ++id)
        CheckDlgButton(m_hWnd, id, id == checked ? BST_CHECKED : BST_UNCHECKED);
    return TRUE;
}

void CBackupWizSetMode::DoDataExchange(CDataExchange* dx)
{
    CDialog::DoDataExchange(dx);
    DDX_Text(dx, IDC_TYPE_DESCRIPTION, m_description);
}

void CBackupWizSetMode::OnChoose(UINT id)
{
    // The reverse mapping: a click on IDC_TYPE_BACKUP + 1 gives m_choice 2, which picks
    // m_descriptions[1].
    m_choice = static_cast<int>(id - IDC_TYPE_BACKUP) + 1;
    UpdateData(TRUE);
    m_description = m_descriptions[m_choice - 1];
    // Writes the new description into its control.
    UpdateData(FALSE);
}
