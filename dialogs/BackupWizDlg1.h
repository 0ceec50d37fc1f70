#pragma once
// Page 2 of the backup wizard (also the "Destination" tab of the task properties): where the
// backup goes, a folder or an FTP server, with the account, the FTP port and the CD option. The
// path field remembers earlier destinations.

#include <functional>

#include "controls/PathHistoryCombo.h"
#include "dialogs/BackupWizPage.h"
#include "dialogs/WizardPages.h"

// Destination kinds.
constexpr int DestinationFolder = 1;
constexpr int DestinationFtp = 2;

// The longest user name or password kept.
constexpr int MaxAccountText = 25;

// The page's normalisation of what was typed: the path trimmed, the kind from the path, "ftp://"
// in front of an FTP path without "ftp:", a backslash after a folder, the account texts cut. False
// (nothing changed) for a path that is empty once trimmed.
bool NormaliseDestination(DestinationValues& values);
// A normalised destination longer than a path can be is refused, as a long source is: the run
// would have to cut it into another folder's name.
inline constexpr const WCHAR* DestinationTooLongMessage = u"The destination path is too long";
bool DestinationTooLong(const DestinationValues& values);

// The typed FTP path as the FTP browser connects to it: the port edit's number (other than 21)
// goes into it unless the address names a port itself.
CString FtpBrowserAddress(const CString& path, const CString& port);

class CBackupWizDlg1 : public CBackupWizPage, public DestinationWizardPage {
public:
    explicit CBackupWizDlg1(CWnd* parent = nullptr);

    // DestinationWizardPage
    INT_PTR RunPage() override { return DoModal(); }
    DestinationValues Destination() const override { return m_values; }

    BOOL OnInitDialog() override;

    DestinationValues m_values;
    CPathHistoryCombo m_pathCombo;
    // The folder picker; tests put their own choice here.
    std::function<int(WCHAR* outPath, const WCHAR* title, HWND owner, int* cancelled)> m_browseFolder;

protected:
    ControlAnchors& Anchors() const override;
    void DoDataExchange(CDataExchange* dx) override;

    void OnFolderKind();
    void OnFtpKind();
    void OnBrowse();
    void OnNext();

private:
    // The account group's label, the port and the CD box for the current kind.
    void ShowAccountGroup();
    void CheckKindRadio();

    DECLARE_MESSAGE_MAP()
};
