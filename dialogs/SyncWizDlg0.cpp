/*
 * Runs the first wizard page. OnInitDialog clamps the stored direction to 1..3 and checks the
 * matching radio button. Each radio click stores its direction and then relabels or hides the
 * clear-before box. OnNext checks the task name before ending with WizardNext, and SyncTask
 * reports the page's values to the wizard.
 */
#include "dialogs/SyncWizDlg0.h"

#include "SyncIds.h"
#include "dialogs/ControlAnchors.h"
#include "dialogs/TaskNameRules.h"
#include "platform/framework/DataExchange.h"
#include "platform/user/Dialogs.h"
#include "platform/user/MessageBox.h"

BEGIN_MESSAGE_MAP(CSyncWizDlg0, CBackupWizPage)
    ON_BN_CLICKED(IDC_SYNC_FIRST_TO_SECOND, &CSyncWizDlg0::OnFirstToSecond)
    ON_BN_CLICKED(IDC_SYNC_SECOND_TO_FIRST, &CSyncWizDlg0::OnSecondToFirst)
    ON_BN_CLICKED(IDC_SYNC_MIRROR_BOTH, &CSyncWizDlg0::OnMirrorBoth)
    ON_BN_CLICKED(IDC_SYNC_NEXT, &CSyncWizDlg0::OnNext)
END_MESSAGE_MAP()

const WCHAR* ClearBeforeLabel(int syncType)
{
    // Direction 1 (first to second) empties the second folder and 2 empties the first. Direction 3
    // and any other value get null, so the box is hidden.
    switch (syncType) {
    case 1:
        return u"Empty second folder before processing";
    case 2:
        return u"Empty first folder before processing";
    default:
        return nullptr;
    }
}

CSyncWizDlg0::CSyncWizDlg0(CWnd* parent) : CBackupWizPage(IDD_SYNC_WIZ_0, parent, u"NewSyncWizard") { }

// The desktop icon's check state is stored as an int and handed on as a bool.
SyncTaskValues CSyncWizDlg0::SyncTask() const { return {m_taskName, m_desktopIcon != 0, m_clearDest, m_syncType}; }

ControlAnchors& CSyncWizDlg0::Anchors() const
{
    static ControlAnchors anchors({
        {IDC_SYNC_TASK_NAME, AnchorMargin, AnchorExtent},
        {IDC_SYNC_NEXT, AnchorFarEdge, AnchorFarEdge},
        {IDCANCEL, AnchorFarEdge, AnchorFarEdge},
    });
    return anchors;
}

void CSyncWizDlg0::DoDataExchange(CDataExchange* dx)
{
    CBackupWizPage::DoDataExchange(dx);
    DDX_Check(dx, IDC_SYNC_CLEAR_DEST, m_clearDest);
    DDX_Text(dx, IDC_SYNC_TASK_NAME, m_taskName);
    DDX_Check(dx, IDC_SYNC_DESKTOP_ICON, m_desktopIcon);
}

BOOL CSyncWizDlg0::OnInitDialog()
{
    CBackupWizPage::OnInitDialog();
    // A stored 0 or 7 becomes 1. The radio IDs are consecutive, so direction 3 checks
    // IDC_SYNC_FIRST_TO_SECOND + 2, the "both" button.
    if (m_syncType < 1 || m_syncType > 3)
        m_syncType = 1;
    CheckRadioButton(m_hWnd, IDC_SYNC_FIRST_TO_SECOND, IDC_SYNC_MIRROR_BOTH, IDC_SYNC_FIRST_TO_SECOND + m_syncType - 1);
    ShowClearBefore();
    return TRUE;
}

void CSyncWizDlg0::ChooseType(int syncType)
{
    m_syncType = syncType;
    ShowClearBefore();
}

void CSyncWizDlg0::ShowClearBefore()
{
    CWnd* box = GetDlgItem(IDC_SYNC_CLEAR_DEST);
    // Returns quietly when the page has no such control.
    if (!box)
        return;
    if (const WCHAR* label = ClearBeforeLabel(m_syncType)) {
        box->SetWindowText(label);
        box->ShowWindow(SW_SHOW);
    } else {
        box->ShowWindow(SW_HIDE);
    }
}

void CSyncWizDlg0::OnNext()
{
    // A failed exchange leaves the page open with the values as typed.
    if (!UpdateData(TRUE))
        return;
    // The name becomes the job's, the shortcut's and the "/name" argument's: the wizard's rules apply.
    if (const WCHAR* problem = TaskNameProblem(m_taskName, m_editedTask)) {
        UpdateData(FALSE);
        MessageBox(problem, u"Warning", MB_ICONINFORMATION);
        // Focus goes to the name so it can be corrected at once.
        GetDlgItem(IDC_SYNC_TASK_NAME)->SetFocus();
        return;
    }
    UpdateData(FALSE);
    // Ends the modal loop, so RunPage returns WizardNext.
    EndDialog(WizardNext);
}
