/*
 * Handles the backup wizard's destination page: the user picks a folder or an FTP address, with an
 * account and port for FTP. Next checks and normalises the choice, stores it in the path history
 * and ends the page. Values move between the controls and m_values through DoDataExchange, so
 * handlers call UpdateData(TRUE) before reading them and UpdateData(FALSE) after changing them.
 * The free functions hold the checks and rewriting, so they work without a window.
 */
#include "dialogs/BackupWizDlg1.h"

#include "WizardIds.h"
#include "dialogs/ControlAnchors.h"
#include "dialogs/FTPBrowseDlg.h"
#include "dialogs/SourceNames.h"
#include "engine/PathUtils.h"
#include "engine/UrlComponents.h"
#include "platform/framework/DataExchange.h"
#include "platform/framework/WinApp.h"
#include "platform/registry/Profile.h"
#include "platform/user/Dialogs.h"
#include "platform/user/MessageBox.h"

namespace {

const WCHAR* const HistorySection = u"HistoryPaths";
const WCHAR* const HistoryPrefix = u"Combo";
constexpr int DefaultFtpPort = 21;

// The port edit's number; 0 when it holds no port.
int TypedPort(const CString& text)
{
    CString digits = text;
    digits.Trim();
    // The trimmed text must be at most five decimal digits: "8021" gives 8021, while "70000" and
    // "21a" give 0.
    if (digits.IsEmpty() || digits.GetLength() > 5)
        return 0;
    int port = 0;
    for (int i = 0; i < digits.GetLength(); ++i) {
        if (digits[i] < u'0' || digits[i] > u'9')
            return 0;
        port = port * 10 + (digits[i] - u'0');
    }
    return port <= 0xFFFF ? port : 0;
}

} // namespace

bool DestinationTooLong(const DestinationValues& values) { return values.destPath.GetLength() > MaxSourcePathLength; }

CString FtpBrowserAddress(const CString& path, const CString& port)
{
    CString address = NormalizeFtpAddress(path);
    UrlComponents url(address.GetString());
    int typed = TypedPort(port);
    // The page keeps the port apart from the address; the browser must reach the same server.
    if (url.host.IsEmpty() || url.port != DefaultFtpPort || typed == 0 || typed == DefaultFtpPort
        || address.Find(url.host + u":") >= 0)
        return address;
    CString account;
    if (!url.user.IsEmpty()) {
        account = EscapeUrlPart(url.user);
        if (!url.password.IsEmpty())
            account += u":" + EscapeUrlPart(url.password);
        account += u"@";
    }
    CString withPort;
    withPort.Format(u"%s://%s%s:%d%s", url.scheme.GetString(), account.GetString(), url.host.GetString(), typed,
        EscapeUrlPath(url.path).GetString());
    return withPort;
}

bool NormaliseDestination(DestinationValues& values)
{
    CString path = values.destPath;
    path.Trim();
    if (path.IsEmpty())
        return false;
    // The kind is decided by the text, not by the radio buttons; OnNext sets the buttons to match
    // afterwards.
    values.destType = IsFtpPath(path) ? DestinationFtp : DestinationFolder;
    if (values.destType == DestinationFtp) {
        CString lower = path;
        lower.MakeLower();
        if (lower.Find(u"ftp:") < 0)
            path = CString(u"ftp://") + path;
    } else if (path[path.GetLength() - 1] != u'\\') {
        path += u'\\';
    }
    values.destPath = path;
    values.user = values.user.Left(MaxAccountText);
    values.password = values.password.Left(MaxAccountText);
    return true;
}

BEGIN_MESSAGE_MAP(CBackupWizDlg1, CBackupWizPage)
    ON_BN_CLICKED(IDC_DEST_FOLDER, &CBackupWizDlg1::OnFolderKind)
    ON_BN_CLICKED(IDC_DEST_FTP, &CBackupWizDlg1::OnFtpKind)
    ON_BN_CLICKED(IDC_DEST_BROWSE, &CBackupWizDlg1::OnBrowse)
    ON_BN_CLICKED(IDC_WIZ_NEXT, &CBackupWizDlg1::OnNext)
END_MESSAGE_MAP()

CBackupWizDlg1::CBackupWizDlg1(CWnd* parent) : CBackupWizPage(IDD_BACKUP_WIZ_DEST, parent), m_browseFolder(BrowseForFolder)
{
    m_values.destPath = CString(platform::GetProfileStringW(u"Main", u"DefBackupsFolder", u"").c_str());
    m_values.destType = IsFtpPath(m_values.destPath) ? DestinationFtp : DestinationFolder;
    // The burn box starts checked only on Windows XP, the one system on which OnInitDialog leaves
    // it enabled.
    m_values.burn = IsWindowsXP() ? 1 : 0;
}

ControlAnchors& CBackupWizDlg1::Anchors() const
{
    // A single table is shared by every instance of the page and is built on the first call.
    static ControlAnchors anchors({
        {IDC_DEST_PATH, AnchorMargin, AnchorExtent},
        {IDC_DEST_BROWSE, AnchorFarEdge, AnchorExtent},
        {IDC_DEST_ACCOUNT_LABEL, AnchorMargin, AnchorExtent},
        {IDC_WIZ_PREVIOUS, AnchorFarEdge, AnchorFarEdge},
        {IDC_WIZ_NEXT, AnchorFarEdge, AnchorFarEdge},
        {IDCANCEL, AnchorFarEdge, AnchorFarEdge},
    });
    return anchors;
}

void CBackupWizDlg1::DoDataExchange(CDataExchange* dx)
{
    CBackupWizPage::DoDataExchange(dx);
    // DDX_Control comes before DDX_Text on the same control, so the combo is attached before its
    // text is exchanged.
    DDX_Control(dx, IDC_DEST_PATH, m_pathCombo);
    DDX_Text(dx, IDC_DEST_PATH, m_values.destPath);
    DDX_Text(dx, IDC_DEST_USER, m_values.user);
    DDX_Text(dx, IDC_DEST_PASSWORD, m_values.password);
    DDX_Text(dx, IDC_DEST_PORT, m_values.port);
    DDX_Check(dx, IDC_DEST_BURN, m_values.burn);
}

BOOL CBackupWizDlg1::OnInitDialog()
{
    CBackupWizPage::OnInitDialog();
    ShowAccountGroup();
    CheckKindRadio();
    // This page keeps no last value in the history; the edit field is filled from m_values on the
    // next line instead.
    m_pathCombo.LoadHistory(HistorySection, HistoryPrefix, FALSE, nullptr);
    m_pathCombo.SetWindowText(m_values.destPath);
    if (!IsWindowsXP())
        GetDlgItem(IDC_DEST_BURN)->EnableWindow(FALSE);
    return TRUE;
}

void CBackupWizDlg1::ShowAccountGroup()
{
    bool ftp = m_values.destType == DestinationFtp;
    SetDlgItemTextW(m_hWnd, IDC_DEST_ACCOUNT_LABEL, ftp ? u"FTP access:" : u"Settings for network access:");
    GetDlgItem(IDC_DEST_PORT_LABEL)->ShowWindow(ftp ? SW_SHOW : SW_HIDE);
    GetDlgItem(IDC_DEST_PORT)->ShowWindow(ftp ? SW_SHOW : SW_HIDE);
    GetDlgItem(IDC_DEST_BURN)->ShowWindow(ftp ? SW_HIDE : SW_SHOW);
}

void CBackupWizDlg1::CheckKindRadio()
{
    ::CheckDlgButton(m_hWnd, IDC_DEST_FOLDER, m_values.destType == DestinationFolder ? BST_CHECKED : BST_UNCHECKED);
    ::CheckDlgButton(m_hWnd, IDC_DEST_FTP, m_values.destType == DestinationFtp ? BST_CHECKED : BST_UNCHECKED);
}

void CBackupWizDlg1::OnFolderKind()
{
    m_values.destType = DestinationFolder;
    ShowAccountGroup();
}

void CBackupWizDlg1::OnFtpKind()
{
    m_values.destType = DestinationFtp;
    ShowAccountGroup();
}

void CBackupWizDlg1::OnBrowse()
{
    UpdateData(TRUE);
    if (m_values.destType == DestinationFolder) {
        WCHAR chosen[MAX_PATH] = {};
        int cancelled = 0;
        // A pick that fails without being cancelled means the chosen item is not a folder; a
        // cancel shows no message.
        if (m_browseFolder(chosen, u"Select folder where data will be placed", m_hWnd, &cancelled) && chosen[0])
            m_values.destPath = chosen;
        else if (!cancelled)
            MessageBox(u"Cannot select this item, you can select only local or network folders", u"Warning",
                MB_ICONINFORMATION);
    } else {
        CFTPBrowseDlg browser(this);
        browser.m_mode = CFTPBrowseDlg::DestinationMode;
        browser.m_address = FtpBrowserAddress(m_values.destPath, m_values.port);
        browser.m_user = m_values.user;
        browser.m_password = m_values.password;
        if (browser.DoModal() == IDOK) {
            // The account and port go to their own edits; the path is the address without them.
            UrlComponents url(browser.m_result.GetString());
            m_values.user = url.user;
            m_values.password = url.password;
            // The port edit gets the port from the result as a number, replacing whatever the user
            // had typed.
            m_values.port.Format(u"%d", url.port);
            // The path stays escaped: the backup's link decodes it, and a "#" in a folder name
            // would otherwise be taken for a date pattern.
            m_values.destPath = url.scheme + u"://" + url.host + EscapeUrlPath(url.path);
            UpdateData(FALSE);
        }
    }
    // The folder branch does not call UpdateData(FALSE), so this line is what shows the chosen
    // folder in the edit field.
    m_pathCombo.SetWindowText(m_values.destPath);
}

void CBackupWizDlg1::OnNext()
{
    UpdateData(TRUE);
    if (!NormaliseDestination(m_values)) {
        m_values.destPath.Trim();
        MessageBox(u"You must add destination path", AfxGetAppName(), MB_OK);
        m_pathCombo.SetFocus();
        return;
    }
    if (DestinationTooLong(m_values)) {
        MessageBox(DestinationTooLongMessage, u"Warning", MB_OK | MB_ICONWARNING);
        m_pathCombo.SetFocus();
        return;
    }
    // The kind may have changed along with the text, so the radio buttons and the account group
    // are set again to match.
    CheckKindRadio();
    ShowAccountGroup();
    UpdateData(FALSE);
    // The history holds the path as the task will.
    m_pathCombo.SetWindowText(m_values.destPath);
    // SaveHistory first adds the edit field's text, now the normalised path, at the top of the
    // list, then writes the list.
    m_pathCombo.SaveHistory(TRUE);
    EndDialog(WizardNext);
}
