#pragma once
// Step 1 of the restore wizard: finds the task-parameters files ("*.tsk") in a folder picked with
// the folder browser or on an FTP server, lists the tasks they name, and Next takes the chosen
// file as the location step 2 reads the task from.

#include <vector>

#include "dialogs/ResizableDialog.h"
#include "dialogs/WizardPages.h"
#include "platform/base/CString.h"
#include "platform/framework/ControlWrappers.h"

// The status line the folder browser shows under its tree while step 1 browses; one per process,
// as only one browser is open at a time.
extern HWND BrowseStatusWindow;

// The address as a list line shows it: the password of the account in front of the host left out
// (user and password as the FTP browser put them into the address), the user kept.
CString AddressWithoutPassword(const CString& address, const CString& user, const CString& password);

class CRestoreWizDlg1 : public CResizableDialog, public RestoreLocationWizardPage {
public:
    explicit CRestoreWizDlg1(CWnd* parent = nullptr);

    // RestoreLocationWizardPage
    INT_PTR RunPage() override { return DoModal(); }
    CString Location() const override { return m_taskFile; }
    int LocationKind() const override { return m_locationKind; }

    void OnOK() override {}

    CListBox m_list;
    CString m_taskFile;     // the chosen task file: a full local path or a full FTP address
    int m_locationKind = 1; // 1 local or network folder, 2 FTP server
    CString m_folder;       // the folder that holds it (local: ending in '\')
    std::vector<CString> m_foundFiles;
    std::vector<CString> m_foundFolders; // parallel to m_foundFiles; a line's item data indexes both

protected:
    ControlAnchors& Anchors() const override;
    std::vector<int> LargeControls() const override;
    void DoDataExchange(CDataExchange* dx) override;

    void OnBrowseLocal();
    void OnBrowseFtp();
    void OnNext();

private:
    void ClearFound();
    void AddFound(const CString& taskName, const CString& shownFolder, const CString& file, const CString& folder);

    DECLARE_MESSAGE_MAP()
};
