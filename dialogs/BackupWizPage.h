#pragma once
// What pages 2 to 4 of the backup wizard share: "Previous" ends with 15, Enter is ignored,
// Cancel closes a standalone page or asks the properties dialog around a tab to close, and the
// controls' values go back into the members however the page ends.

#include "dialogs/ResizableDialog.h"

// Cancel on any wizard page: a standalone page ends, a page shown as a tab asks the dialog around it.
void CancelWizardPage(CDialog& page);

class CBackupWizPage : public CResizableDialog {
public:
    // The synchronisation pages keep their size under their own name.
    CBackupWizPage(UINT templateId, CWnd* parent, const WCHAR* sizeName = u"NewTaskWizard");

protected:
    void OnOK() override { }
    void OnCancel() override;
    void OnPrevious();
    void OnDestroy();

    // True while the closing page takes its controls' values back: nothing is checked then, since
    // a page closed by Cancel or with its dialog has nothing left to refuse.
    bool m_closing = false;

    DECLARE_MESSAGE_MAP()
};
