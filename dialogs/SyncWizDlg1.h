#pragma once
// Page 2 of the synchronisation wizard (also the "Folders" tab of the task properties): the two
// folders, each with the account used to reach it over the network.

#include <functional>

#include "dialogs/BackupWizPage.h"
#include "dialogs/WizardPages.h"

// Said when the two folders are the same or one holds the other: emptying or mirroring one side
// would then erase or copy into the other.
inline constexpr const WCHAR* SyncFoldersOverlapMessage =
    u"The first and second folders must be different and must not contain each other";

// True when the folders, as typed, are the same or one lies inside the other: the engine's rule
// (letter case and trailing "\" ignored), blanks around the text ignored too.
bool SyncFoldersOverlap(const CString& first, const CString& second);

// The first folder becomes the path of the task's source item, which holds 259 units: a longer
// one is refused, never cut, for a cut path names another folder.
inline constexpr const WCHAR* SyncFolderTooLongMessage = u"The selected path is too long";
bool SyncFirstFolderTooLong(const CString& first);

class CSyncWizDlg1 : public CBackupWizPage, public SyncFoldersWizardPage {
public:
    explicit CSyncWizDlg1(CWnd* parent = nullptr);

    // SyncFoldersWizardPage
    INT_PTR RunPage() override { return DoModal(); }
    SyncFolderValues Folders() const override;

    BOOL OnInitDialog() override;

    CString m_firstFolder;
    CString m_secondFolder;
    CString m_firstPassword;
    CString m_secondPassword;
    CString m_firstUser;
    CString m_secondUser;
    // The folder picker; tests put their own choice here.
    std::function<int(WCHAR* outPath, const WCHAR* title, HWND owner, int* cancelled)> m_browseFolder;

protected:
    ControlAnchors& Anchors() const override;
    void DoDataExchange(CDataExchange* dx) override;

    void OnBrowseFirst() { Browse(m_firstFolder, u"Select first folder"); }
    void OnBrowseSecond() { Browse(m_secondFolder, u"Select second folder"); }
    void OnFinish();
    void OnPreviousPage();

private:
    void Browse(CString& folder, const WCHAR* title);
    void Refuse(const WCHAR* message, int focusId);

    DECLARE_MESSAGE_MAP()
};
