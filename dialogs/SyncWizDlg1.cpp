/*
 * Runs the folders page. The two paths and the two accounts pass through data exchange, and the
 * browse buttons fill a path through m_browseFolder. OnFinish checks the folders in a fixed order,
 * reports only the first problem found and ends with WizardNext. Previous keeps the typed values
 * and ends with WizardBackSync, and Folders reports all six values to the wizard.
 */
#include "dialogs/SyncWizDlg1.h"

#include "SyncIds.h"
#include "dialogs/ControlAnchors.h"
#include "engine/PathUtils.h"
#include "engine/Synchronize.h"
#include "platform/framework/DataExchange.h"
#include "platform/user/MessageBox.h"

BEGIN_MESSAGE_MAP(CSyncWizDlg1, CBackupWizPage)
    ON_BN_CLICKED(IDC_SYNC_FIRST_BROWSE, &CSyncWizDlg1::OnBrowseFirst)
    ON_BN_CLICKED(IDC_SYNC_SECOND_BROWSE, &CSyncWizDlg1::OnBrowseSecond)
    ON_BN_CLICKED(IDC_SYNC_NEXT, &CSyncWizDlg1::OnFinish)
    ON_BN_CLICKED(IDC_SYNC_PREVIOUS, &CSyncWizDlg1::OnPreviousPage)
END_MESSAGE_MAP()

bool SyncFoldersOverlap(const CString& first, const CString& second)
{
    // Trim changes the string it is called on, and the arguments are const, so copies are trimmed.
    CString a = first, b = second;
    return FoldersOverlap(a.Trim(), b.Trim());
}

bool SyncFirstFolderTooLong(const CString& first)
{
    CString folder = first;
    // MAX_PATH - 1 is 259 units, the source item's limit, so a 260-unit path is refused. The
    // blanks around it are trimmed before counting.
    return folder.Trim().GetLength() > MAX_PATH - 1;
}

CSyncWizDlg1::CSyncWizDlg1(CWnd* parent)
    : CBackupWizPage(IDD_SYNC_WIZ_1, parent, u"NewSyncWizard"), m_browseFolder(BrowseForFolder)
{
}

SyncFolderValues CSyncWizDlg1::Folders() const
{
    return {m_firstFolder, m_firstUser, m_firstPassword, m_secondFolder, m_secondUser, m_secondPassword};
}

ControlAnchors& CSyncWizDlg1::Anchors() const
{
    static ControlAnchors anchors({
        {IDC_SYNC_FIRST_GROUP, AnchorMargin, AnchorExtent},
        {IDC_SYNC_SECOND_GROUP, AnchorMargin, AnchorExtent},
        {IDC_SYNC_FIRST_FOLDER, AnchorMargin, AnchorExtent},
        {IDC_SYNC_SECOND_FOLDER, AnchorMargin, AnchorExtent},
        {IDC_SYNC_FIRST_BROWSE, AnchorFarEdge, AnchorExtent},
        {IDC_SYNC_SECOND_BROWSE, AnchorFarEdge, AnchorExtent},
        {IDC_SYNC_PREVIOUS, AnchorFarEdge, AnchorFarEdge},
        {IDC_SYNC_NEXT, AnchorFarEdge, AnchorFarEdge},
        {IDCANCEL, AnchorFarEdge, AnchorFarEdge},
    });
    return anchors;
}

void CSyncWizDlg1::DoDataExchange(CDataExchange* dx)
{
    CBackupWizPage::DoDataExchange(dx);
    DDX_Text(dx, IDC_SYNC_FIRST_FOLDER, m_firstFolder);
    DDX_Text(dx, IDC_SYNC_SECOND_FOLDER, m_secondFolder);
    DDX_Text(dx, IDC_SYNC_FIRST_PASSWORD, m_firstPassword);
    DDX_Text(dx, IDC_SYNC_SECOND_PASSWORD, m_secondPassword);
    DDX_Text(dx, IDC_SYNC_FIRST_USER, m_firstUser);
    DDX_Text(dx, IDC_SYNC_SECOND_USER, m_secondUser);
}

BOOL CSyncWizDlg1::OnInitDialog()
{
    CBackupWizPage::OnInitDialog();
    return TRUE;
}

void CSyncWizDlg1::Browse(CString& folder, const WCHAR* title)
{
    // The current text is read first, so fields typed but not yet saved survive the
    // UpdateData(FALSE) that shows the choice.
    UpdateData(TRUE);
    // Zeroed, so chosen[0] can tell an empty answer apart.
    WCHAR chosen[MAX_PATH] = {};
    int cancelled = 0;
    // A success with an empty path counts as a failure. A cancel is silent, while any other
    // failure gets the warning.
    if (m_browseFolder(chosen, title, m_hWnd, &cancelled) && chosen[0]) {
        folder = chosen;
        UpdateData(FALSE);
    } else if (!cancelled) {
        MessageBox(u"Cannot select this item, you can select only local or network folders", u"Warning",
            MB_ICONINFORMATION);
    }
}

void CSyncWizDlg1::Refuse(const WCHAR* message, int focusId)
{
    MessageBox(message, u"Warning", MB_ICONINFORMATION);
    // Focus goes to the field at fault.
    GetDlgItem(focusId)->SetFocus();
}

void CSyncWizDlg1::OnFinish()
{
    // The checks run in order, and each refusal returns, so only the first problem is reported:
    // both empty, first empty, second empty, first too long, then overlap.
    UpdateData(TRUE);
    if (m_firstFolder.IsEmpty() && m_secondFolder.IsEmpty())
        return Refuse(u"You must set the first and second folders location", IDC_SYNC_FIRST_FOLDER);
    if (m_firstFolder.IsEmpty())
        return Refuse(u"You must set the first folder location", IDC_SYNC_FIRST_FOLDER);
    if (m_secondFolder.IsEmpty())
        return Refuse(u"You must set the second folder location", IDC_SYNC_SECOND_FOLDER);
    if (SyncFirstFolderTooLong(m_firstFolder))
        return Refuse(SyncFolderTooLongMessage, IDC_SYNC_FIRST_FOLDER);
    // Emptying the receiving side first would erase the other side as well.
    if (SyncFoldersOverlap(m_firstFolder, m_secondFolder))
        return Refuse(SyncFoldersOverlapMessage, IDC_SYNC_SECOND_FOLDER);
    EndDialog(WizardNext);
}

void CSyncWizDlg1::OnPreviousPage()
{
    // Keeps the typed values in the members without checking them, then goes back.
    UpdateData(TRUE);
    EndDialog(WizardBackSync);
}
