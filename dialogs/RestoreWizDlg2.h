#pragma once
// Step 2 of the restore wizard: reads the chosen task-parameters file into a restore task and
// lists its items; a double-click on a folder or file item picks another folder to restore it to.

#include <functional>
#include <memory>

#include "dialogs/ResizableDialog.h"
#include "dialogs/WizardPages.h"
#include "platform/base/CString.h"
#include "platform/framework/ControlWrappers.h"

class BackupTask;
struct NMHDR;

// The longest path an item can be restored to: the item's path field less its terminator.
constexpr int MaxRestorePathLength = MAX_PATH - 1;

// The task file's address carries the account and port it was browsed with; the task's own server
// record stores neither, so a task whose backup is on that same host takes them from there. A
// file naming another host keeps its own record: the browsed account is never sent elsewhere.
void TakeBrowsedFtpAccount(BackupTask& task, const CString& fileAddress);

class CRestoreWizDlg2 : public CResizableDialog, public RestoreTaskWizardPage {
public:
    explicit CRestoreWizDlg2(CWnd* parent = nullptr);
    ~CRestoreWizDlg2() override;

    // RestoreTaskWizardPage
    INT_PTR RunPage() override { return DoModal(); }
    void SetLocation(const CString& location, int kind) override
    {
        m_taskFile = location;
        m_locationKind = kind;
    }
    CString TaskName() const override;
    const BackupTask& TaskRecord() const override { return *m_task; }

    BOOL OnInitDialog() override;

    CListCtrl m_list;
    CString m_taskFile;
    std::unique_ptr<BackupTask> m_task; // read from the file, edited by the redirects
    int m_locationKind = 1;
    // The folder picker; tests put their own choice here.
    std::function<int(WCHAR* outPath, const WCHAR* title, HWND owner, int* cancelled)> m_browseFolder;

protected:
    ControlAnchors& Anchors() const override;
    std::vector<int> LargeControls() const override;
    void DoDataExchange(CDataExchange* dx) override;

    void OnFinish();
    void OnDblClk(NMHDR* header, LRESULT* result);
    void OnDestroy();

private:
    void FillList();

    HIMAGELIST m_images = nullptr;

    DECLARE_MESSAGE_MAP()
};
