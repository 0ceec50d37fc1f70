#pragma once
// "Task settings": edits a stored task on the new-task wizard's own pages, shown as tabs on their
// child templates (four for a backup or restore task, two for a synchronisation task). The pages
// work on a copy of the task; Save checks every page, registers or deletes the scheduled job and
// the desktop shortcut, and only then copies the result into the task.

#include "dialogs/BackupWizDlg1.h"
#include "dialogs/BackupWizDlg2.h"
#include "dialogs/BackupWizDlg3.h"
#include "dialogs/BackupWizMainDlg.h"
#include "dialogs/ResizableDialog.h"
#include "dialogs/SyncWizDlg0.h"
#include "dialogs/SyncWizDlg1.h"
#include "engine/BackupTask.h"
#include "platform/framework/TabAndTimeWrappers.h"

class CTaskPropertiesDlg : public CResizableDialog {
public:
    explicit CTaskPropertiesDlg(CWnd* parent = nullptr);

    BOOL OnInitDialog() override;

    CTabCtrl m_tabs;
    // The task being edited, set before the dialog runs.
    BackupTask* m_task = nullptr;
    BackupTask m_workingCopy;
    CBackupWizMainDlg m_sourcesPage;
    CBackupWizDlg1 m_destinationPage;
    CBackupWizDlg2 m_schedulePage;
    CBackupWizDlg3 m_methodPage;
    CSyncWizDlg0 m_syncTaskPage;
    CSyncWizDlg1 m_syncFoldersPage;
    int m_firstPaint = 1;

    // The pages of the task's type in tab order, and the tab control's area they cover (in the
    // tab control's client coordinates).
    std::vector<CResizableDialog*> Pages();
    CRect PageArea() const;
    // Selects the tab and shows its page alone.
    void ShowTab(int tab);

protected:
    ControlAnchors& Anchors() const override;
    void DoDataExchange(CDataExchange* dx) override;
    void OnOK() override { }

    void OnSave();
    void OnTabChange(NMHDR* header, LRESULT* result);
    void OnPaint();
    void OnSize(UINT type, int cx, int cy);
    void OnDestroy();

private:
    bool IsSync() const { return m_workingCopy.taskType == TaskSynchronize; }
    void LoadPages();
    void MovePages();
    // The message ("Warning"), then the tab brought to the front and the control focused; false.
    bool Refuse(const WCHAR* message, int tab, CWnd* page, int focusId);
    // Check the pages, ask what is missing and put the settings into m_workingCopy; OnSave writes
    // the task record from it.
    bool SaveBackup();
    bool SaveSync();
    // Says so and gives true while a worker runs this task.
    bool RefuseWhileRunning();
    // The working copy's desktop shortcut made (under the current name) or removed.
    void PlaceShortcut(bool wanted);

    DECLARE_MESSAGE_MAP()
};

// Opens the dialog on the task; true when it was saved. Registered as the task list's editor.
bool EditTaskProperties(BackupTask* task);
