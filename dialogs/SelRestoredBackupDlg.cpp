/*
 * Lists the earlier backups of a task so the user can pick one. ChooseRestoredBackup points the
 * dialog at the caller's vector, runs it, and copies back the chosen index. OnInitDialog makes one
 * row per backup, showing its time and storage folder, and each row's item data holds that
 * backup's index in the vector. OnOK turns the selected row into m_chosen.
 */
#include "dialogs/SelRestoredBackupDlg.h"

#include "RestoreWizardIds.h"
#include "dialogs/ControlAnchors.h"
#include "dialogs/PathText.h"
#include "engine/BackupTask.h"
#include "platform/base/EnvironmentProfile.h"
#include "platform/base/LocaleFormats.h"
#include "platform/base/SystemMetrics.h"
#include "platform/controls/Controls.h"
#include "platform/framework/DataExchange.h"

// Both buffers hold 80 units. The text is the short date, a comma and a space, then the time, both
// in the user's locale.
CString BackupTimeText(const SYSTEMTIME& time)
{
    WCHAR date[80] = {};
    WCHAR clock[80] = {};
    GetDateFormatW(LOCALE_USER_DEFAULT, DATE_SHORTDATE, &time, nullptr, date, 80);
    GetTimeFormatW(LOCALE_USER_DEFAULT, TIME_NOSECONDS, &time, nullptr, clock, 80);
    CString text;
    text.Format(u"%s, %s", date, clock);
    return text;
}

CSelRestoredBackupDlg::CSelRestoredBackupDlg(CWnd* parent)
    : CResizableDialog(IDD_SEL_RESTORED_BACKUP, u"SelRestoredBackup", parent)
{
}

ControlAnchors& CSelRestoredBackupDlg::Anchors() const
{
    static ControlAnchors anchors({
        {IDC_SELBACKUP_LIST, AnchorMargin, AnchorMargin},
        {IDOK, AnchorFarEdge, AnchorFarEdge},
        {IDCANCEL, AnchorFarEdge, AnchorFarEdge},
    });
    return anchors;
}

std::vector<int> CSelRestoredBackupDlg::LargeControls() const { return {IDC_SELBACKUP_LIST}; }

void CSelRestoredBackupDlg::DoDataExchange(CDataExchange* dx)
{
    CResizableDialog::DoDataExchange(dx);
    DDX_Control(dx, IDC_SELBACKUP_LIST, m_list);
}

BOOL CSelRestoredBackupDlg::OnInitDialog()
{
    CResizableDialog::OnInitDialog();
    m_list.SetExtendedStyle(m_list.GetExtendedStyle() | LVS_EX_DOUBLEBUFFER);
    CRect client;
    m_list.GetClientRect(&client);
    m_list.InsertColumn(0, u"Backup date and time", LVCFMT_LEFT, 140);
    m_list.InsertColumn(1, u"Storage folder", LVCFMT_LEFT, client.Width() - 141);
    m_list.SetExtendedStyle(m_list.GetExtendedStyle() | LVS_EX_FULLROWSELECT);
    if (m_backups) {
        for (size_t i = 0; i < m_backups->size(); ++i) {
            const PreviousBackup& backup = (*m_backups)[i];
            CString folder = backup.DestFld;
            // With an archive name, the folder shown is the destination folder, a separator and
            // that name; without one, the folder alone.
            if (!backup.ArchName.IsEmpty())
                folder = WithBackslash(folder) + backup.ArchName;
            // Rows are inserted at the top, so the vector's last backup becomes row 0, the row
            // selected below.
            m_list.InsertItem(0, BackupTimeText(backup.time));
            m_list.SetItemText(0, 1, folder);
            m_list.SetItemData(0, i);
        }
    }
    // When the rows overflow one page, a vertical scroll bar appears, and column 1 shrinks by its
    // width plus 1 so both columns still fit.
    if (m_list.GetItemCount() > m_list.GetCountPerPage())
        m_list.SetColumnWidth(1, m_list.GetColumnWidth(1) - GetSystemMetrics(SM_CXVSCROLL) - 1);
    m_list.SetItemState(0, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
    return TRUE;
}

void CSelRestoredBackupDlg::OnOK()
{
    int row = m_list.GetNextItem(-1, LVNI_SELECTED);
    if (row < 0) {
        MessageBox(u"You must select item from the list", u"Warning", 0);
        return;
    }
    // The item data is stored, not the row number, so m_chosen indexes *m_backups.
    m_chosen = static_cast<int>(m_list.GetItemData(row));
    EndDialog(1);
}

int ChooseRestoredBackup(const std::vector<PreviousBackup>& backups, int& chosen)
{
    CSelRestoredBackupDlg dialog;
    dialog.m_backups = &backups;
    int result = static_cast<int>(dialog.DoModal());
    // chosen stays -1 unless OK closed the dialog with a row selected.
    chosen = dialog.m_chosen;
    return result;
}
