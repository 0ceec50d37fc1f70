#pragma once
// Page 1 of the synchronisation wizard (also the "Sync direction" tab of the task properties): the
// task's name, which way the folders are synchronised, whether the receiving folder is emptied
// first, and the desktop icon.

#include "dialogs/BackupWizPage.h"
#include "dialogs/WizardPages.h"

class BackupTask;

// The clear-before box's label for a direction; null for both ways, where the box is hidden.
const WCHAR* ClearBeforeLabel(int syncType);

class CSyncWizDlg0 : public CBackupWizPage, public SyncTaskWizardPage {
public:
    explicit CSyncWizDlg0(CWnd* parent = nullptr);

    // SyncTaskWizardPage
    INT_PTR RunPage() override { return DoModal(); }
    SyncTaskValues SyncTask() const override;

    BOOL OnInitDialog() override;

    int m_clearDest = 0;
    CString m_taskName;
    int m_desktopIcon = 0;
    int m_syncType = 1;
    // The task being edited when the page is a tab of its properties; it may keep its own name.
    const BackupTask* m_editedTask = nullptr;

protected:
    ControlAnchors& Anchors() const override;
    void DoDataExchange(CDataExchange* dx) override;

    void OnFirstToSecond() { ChooseType(1); }
    void OnSecondToFirst() { ChooseType(2); }
    void OnMirrorBoth() { ChooseType(3); }
    void OnNext();

private:
    void ChooseType(int syncType);
    // Labels, shows or hides the clear-before box for the current type; its check stays as it is.
    void ShowClearBefore();

    DECLARE_MESSAGE_MAP()
};
