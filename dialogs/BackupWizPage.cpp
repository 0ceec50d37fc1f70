/*
 * Implements what the wizard pages share: Previous takes the controls' values and ends the page
 * with WizardBack, Cancel ends a popup page or posts IDCANCEL two windows up, and destroying a
 * page takes its values back with m_closing raised.
 */
#include "dialogs/BackupWizPage.h"

#include "WizardIds.h"
#include "dialogs/WizardPages.h"

BEGIN_MESSAGE_MAP(CBackupWizPage, CResizableDialog)
    ON_BN_CLICKED(IDC_WIZ_PREVIOUS, &CBackupWizPage::OnPrevious)
    ON_WM_DESTROY()
END_MESSAGE_MAP()

CBackupWizPage::CBackupWizPage(UINT templateId, CWnd* parent, const WCHAR* sizeName)
    : CResizableDialog(templateId, sizeName, parent)
{
}

void CBackupWizPage::OnPrevious()
{
    UpdateData(TRUE);
    EndDialog(WizardBack);
}

void CancelWizardPage(CDialog& page)
{
    // A WS_POPUP page runs as its own modal dialog; otherwise it is a child window, and the cancel
    // goes to its parent's parent.
    if (page.GetStyle() & WS_POPUP) {
        page.EndDialog(IDCANCEL);
        return;
    }
    if (CWnd* parent = page.GetParent())
        if (CWnd* grandparent = parent->GetParent())
            grandparent->PostMessage(WM_COMMAND, IDCANCEL, 0);
}

void CBackupWizPage::OnCancel() { CancelWizardPage(*this); }

void CBackupWizPage::OnDestroy()
{
    // m_closing is raised only for the span of this one UpdateData call.
    m_closing = true;
    UpdateData(TRUE);
    m_closing = false;
    CResizableDialog::OnDestroy();
}
