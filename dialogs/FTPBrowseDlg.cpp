/*
 * Lets the user browse an FTP server's folders and pick one. OnConnect opens a connection through
 * m_session, creates m_finder on it and fills the tree one level deep; a folder that has
 * subfolders gets a placeholder child, which OnItemExpanding swaps for the real listing. Every
 * listing goes through the one m_finder, and CloseConnection resets it together with m_connection,
 * while Disconnect also empties the tree and the found lists. Selecting a folder writes its
 * address back into the address field, so later addresses are still built from the same server,
 * and OnOK builds m_result with the account and, in find-tasks mode, downloads the task files.
 * Listing and download failures are thrown as heap-allocated CInternetException pointers.
 */
#include "dialogs/FTPBrowseDlg.h"

#include "DialogsIds.h"
#include "engine/PathUtils.h"
#include "engine/TaskInfoFile.h"
#include "engine/UrlComponents.h"
#include "logsink/Progress.h"
#include "platform/base/LastError.h"
#include "platform/controls/Controls.h"
#include "platform/files/FileOperations.h"
#include "platform/framework/DataExchange.h"
#include "platform/framework/WaitCursor.h"
#include "platform/inet/FtpConnection.h"
#include "platform/inet/FtpFileFind.h"
#include "platform/inet/InternetException.h"
#include "platform/user/Dialogs.h"
#include "platform/user/Input.h"
#include "platform/user/WindowData.h"
#include "platform/user/WindowTree.h"

namespace {

constexpr const WCHAR* Placeholder = u"#SUB_FLD";
constexpr DWORD_PTR PlaceholderData = 1; // real folders carry 0, so a folder named "#SUB_FLD" stays one
// The standard port, which is left out of built addresses.
constexpr INTERNET_PORT DefaultFtpPort = 21;

// A single Replace pass turns "///" into "//", so the loop repeats until no pair is left: "a///b"
// becomes "a//b" and then "a/b".
CString FoldSlashes(CString text)
{
    while (text.Find(u"//") >= 0)
        text.Replace(u"//", u"/");
    return text;
}

// Rejects any name that would add, drop or climb a path level once joined with '/', and any name
// holding control characters.
bool PathSafeName(const CString& name)
{
    if (name.IsEmpty() || name == u"." || name == u"..")
        return false;
    for (int i = 0; i < name.GetLength(); ++i) {
        WCHAR c = name[i];
        if (c < 0x20 || c == 0x7f || c == u'/' || c == u'\\')
            return false;
    }
    return true;
}

} // namespace

CString NormalizeFtpAddress(const CString& address)
{
    if (address.IsEmpty())
        return u"ftp://127.0.0.1";
    CString scheme = address.Left(6);
    scheme.MakeLower();
    scheme.Replace(u'\\', u'/');
    if (scheme == u"ftp://")
        return CString(u"ftp://") + address.Mid(6);
    return CString(u"ftp://") + address;
}

BEGIN_MESSAGE_MAP(CFTPBrowseDlg, CDialog)
    ON_WM_DESTROY()
    ON_COMMAND(IDC_FTPB_CONNECT, &CFTPBrowseDlg::OnConnect)
    ON_NOTIFY(TVN_ITEMEXPANDINGW, IDC_FTPB_TREE, &CFTPBrowseDlg::OnItemExpanding)
    ON_NOTIFY(TVN_SELCHANGEDW, IDC_FTPB_TREE, &CFTPBrowseDlg::OnSelChanged)
END_MESSAGE_MAP()

CFTPBrowseDlg::CFTPBrowseDlg(CWnd* parent) : CDialog(IDD_FTP_BROWSE, parent), m_session(nullptr, 1) {}

CFTPBrowseDlg::~CFTPBrowseDlg() { CloseConnection(); }

void CFTPBrowseDlg::DoDataExchange(CDataExchange* dx)
{
    CDialog::DoDataExchange(dx);
    DDX_Control(dx, IDC_FTPB_TREE, m_tree);
    DDX_Text(dx, IDC_FTPB_ADDRESS, m_address);
    DDX_Text(dx, IDC_FTPB_STATUS, m_status);
    DDX_Text(dx, IDC_FTPB_USER, m_user);
    DDX_Text(dx, IDC_FTPB_PASSWORD, m_password);
}

BOOL CFTPBrowseDlg::OnInitDialog()
{
    CDialog::OnInitDialog();
    SetInternetOffline(false);
    if (m_mode == DestinationMode)
        SetWindowText(u"Select FTP folder, where the data will be placed");
    return TRUE;
}

void CFTPBrowseDlg::OnDestroy()
{
    CloseConnection();
    // The session closes only after CloseConnection has released the connection that was opened
    // from it.
    m_session.Close();
    CDialog::OnDestroy();
}

void CFTPBrowseDlg::CloseConnection()
{
    // The finder lists through the connection, so it closes first.
    if (m_finder)
        m_finder->Close();
    m_finder.reset();
    if (m_connection)
        m_connection->Close();
    m_connection.reset();
}

void CFTPBrowseDlg::OnConnect()
{
    // Fields the user typed are read first; a user or password written in the address then
    // overrides them.
    UpdateData(TRUE);
    m_address = NormalizeFtpAddress(m_address);
    UrlComponents url(m_address.GetString());
    // The old tree belongs to the connection closed here: a folder picked from it after this
    // Connect fails would be read over no connection at all.
    Disconnect();
    if (!url.user.IsEmpty())
        m_user = url.user;
    if (!url.password.IsEmpty())
        m_password = url.password;
    // Shows the account that will actually be used, including any taken from the address.
    UpdateData(FALSE);

    CWaitCursor wait;
    try {
        // The final TRUE asks for a passive connection.
        m_connection.reset(m_session.GetFtpConnection(url.host.GetString(), m_user.GetString(),
                                                      m_password.GetString(), url.port, TRUE));
        // The start folder is relative to the login folder: "//data//in/" becomes "data/in", and
        // an empty path becomes "/".
        CString start = FoldSlashes(url.path);
        start.Trim(u'/');
        if (start.IsEmpty())
            start = u"/";
        m_finder = std::make_unique<CFtpFileFind>(m_connection.get());
        // The root's text is the start path, so ItemPath builds every folder's path from it.
        HTREEITEM root = m_tree.InsertItem(start.GetString());
        FillChildren(start, root);
        m_tree.Expand(root, TVE_EXPAND);
    } catch (CInternetException*) {
        // Clears whatever was half filled before the exception goes on to the caller.
        Disconnect();
        throw;
    }
    m_tree.SetFocus();
}

void CFTPBrowseDlg::Disconnect()
{
    CloseConnection();
    m_tree.DeleteAllItems();
    m_foundFiles.clear();
    m_foundNames.clear();
    m_status = u"FTP not connected";
    // Writing just the status control, instead of calling UpdateData(FALSE), leaves the other
    // fields as the user sees them; with no window there is nothing to write.
    if (m_hWnd)
        ::SetDlgItemTextW(m_hWnd, IDC_FTPB_STATUS, m_status.GetString());
}

bool CFTPBrowseDlg::List(const CString& pattern, bool folders, std::vector<CString>& names, bool quiet)
{
    names.clear();
    if (!m_finder)
        return false;
    // RELOAD asks the server for a fresh listing instead of a cached one.
    BOOL more = m_finder->FindFile(pattern.GetString(), INTERNET_FLAG_RELOAD | INTERNET_FLAG_EXISTING_CONNECT);
    if (!more) {
        DWORD error = GetLastError();
        // An empty folder is a successful listing with no names.
        if (error == ERROR_NO_MORE_FILES)
            return true;
        if (quiet)
            return false;
        // Thrown as a pointer, the form OnConnect's catch expects.
        throw new CInternetException(error);
    }
    while (more) {
        // FindNextFile must be called before an entry can be read, including the first one; when
        // it returns false, the entry it has just moved to is still handled before the loop ends.
        more = m_finder->FindNextFile();
        // IsDirectory is turned into a bool so that it can be compared with folders.
        if (m_finder->IsDots() || (m_finder->IsDirectory() != FALSE) != folders)
            continue;
        CString name = m_finder->GetFileName();
        if (PathSafeName(name))
            names.push_back(name);
    }
    return true;
}

bool CFTPBrowseDlg::HasSubfolder(const CString& folder)
{
    std::vector<CString> names;
    // An empty folder stands for the login folder. This listing is not quiet, so a failure throws.
    List(folder.IsEmpty() ? CString(u"*") : folder + u"/*", true, names);
    return !names.empty();
}

void CFTPBrowseDlg::FillChildren(const CString& path, HTREEITEM item)
{
    CWaitCursor wait;
    CString search;
    if (!path.IsEmpty())
        search = FoldSlashes(u"/" + path + u"/");
    search.Trim(u'/');
    std::vector<CString> folders;
    List(search.IsEmpty() ? CString(u"*") : search + u"/*", true, folders);
    for (const CString& name : folders) {
        HTREEITEM child = m_tree.InsertItem(name.GetString(), item);
        // Data 0 marks a real folder.
        m_tree.SetItemData(child, 0);
        // One extra listing per child decides whether it shows an expand button; only a child that
        // has subfolders gets the placeholder.
        if (HasSubfolder(FoldSlashes(search.IsEmpty() ? name : search + u"/" + name))) {
            HTREEITEM placeholder = m_tree.InsertItem(Placeholder, child);
            m_tree.SetItemData(placeholder, PlaceholderData);
        }
    }
}

void CFTPBrowseDlg::OnItemExpanding(NMHDR* header, LRESULT* result)
{
    *result = 0;
    HTREEITEM item = reinterpret_cast<NMTREEVIEWW*>(header)->itemNew.hItem;
    HTREEITEM child = item ? m_tree.GetChildItem(item) : nullptr;
    // Once an item has been expanded, its first child is a real folder, so later expansions return
    // here and the folder is listed only once.
    if (!child || m_tree.GetItemData(child) != PlaceholderData || m_tree.GetItemText(child) != Placeholder)
        return;
    // The path is taken while the item's children are still intact.
    CString path = ItemPath(item);
    m_tree.DeleteItem(child);
    FillChildren(path, item);
}

CString CFTPBrowseDlg::ItemPath(HTREEITEM item) const
{
    CString path;
    // Walks from the item up to the root and puts each text in front: root "/", then "pub", then
    // "x" gives "//pub/x/", which folds to "/pub/x/". The result always ends with '/'.
    for (; item; item = m_tree.GetParentItem(item))
        path = m_tree.GetItemText(item) + u"/" + path;
    return FoldSlashes(path);
}

// The folder's address on the server the address field names, without the account; a port
// other than 21 stays in it so that whoever uses the address reaches the same server. Folder
// names are escaped: a "#" or "?" in one would otherwise end the path.
CString CFTPBrowseDlg::ItemAddress(HTREEITEM item) const
{
    CString path = ItemPath(item);
    path.Replace(u'\\', u'/');
    if (path.Left(1) != u"/")
        path = u"/" + path;
    // The host comes from the address field, which OnSelChanged keeps in this same form, so the
    // field's account is never part of the address.
    UrlComponents url(NormalizeFtpAddress(m_address).GetString());
    CString host = url.host;
    // A port such as 2121 becomes "host:2121"; zero and 21 are left out.
    if (url.port != 0 && url.port != DefaultFtpPort) {
        CString port;
        port.Format(u":%d", url.port);
        host += port;
    }
    return u"ftp://" + host + EscapeUrlPath(path);
}

CString CFTPBrowseDlg::TaskPattern(HTREEITEM item) const
{
    CString path = ItemPath(item);
    path.Replace(u'\\', u'/');
    path.TrimLeft(u'/');
    return path + u"*.tsk";
}

void CFTPBrowseDlg::OnSelChanged(NMHDR* header, LRESULT* result)
{
    *result = 0;
    HTREEITEM item = reinterpret_cast<NMTREEVIEWW*>(header)->itemNew.hItem;
    if (!item)
        return;
    // ItemAddress reads m_address, so the typed field is taken in first.
    UpdateData(TRUE);
    CString address = ItemAddress(item);
    if (m_mode == FindTasksMode) {
        std::vector<CString> files;
        // A quiet listing means that a folder the server refuses shows "No tasks found" while
        // browsing instead of throwing.
        int count = List(TaskPattern(item), false, files, true) ? static_cast<int>(files.size()) : 0;
        if (count > 0)
            m_status.Format(u"%d tasks found at %s", count, address.GetString());
        else
            m_status.Format(u"No tasks found at %s", address.GetString());
    } else {
        m_status = u"Ready";
    }
    m_address = address;
    m_address.Replace(u'\\', u'/');
    UpdateData(FALSE);
}

void CFTPBrowseDlg::OnOK()
{
    HWND focus = ::GetFocus();
    // Only a direct child of the dialog counts. Enter in the address, user or password field means
    // Connect, and the command is posted so that it runs after OnOK returns.
    int focusId = focus && ::GetParent(focus) == m_hWnd ? ::GetDlgCtrlID(focus) : 0;
    if (focusId == IDC_FTPB_ADDRESS || focusId == IDC_FTPB_USER || focusId == IDC_FTPB_PASSWORD) {
        PostMessage(WM_COMMAND, IDC_FTPB_CONNECT);
        return;
    }
    UpdateData(TRUE);
    // Without a connection the tree's selection is treated as no selection.
    HTREEITEM item = m_connection ? m_tree.GetSelectedItem() : nullptr;
    if (!item) {
        MessageBox(u"You must select item from the list", u"Warning", 0);
        return;
    }
    // Escaped, so that any user name or password reads back from the address as it was typed.
    CString account;
    if (!m_user.IsEmpty() || !m_password.IsEmpty()) {
        account = EscapeUrlPart(m_user);
        if (!m_password.IsEmpty())
            account += u":" + EscapeUrlPart(m_password);
        account += u"@";
    }
    CString address = ItemAddress(item);
    m_result = u"ftp://" + account + address.Mid(6);
    if (m_mode == FindTasksMode)
        FindTasks(item);
    EndDialog(IDOK);
}

// Downloads each task file of the folder to read its name. A file the server refuses is left
// out; a connection that fails is reported (by the exception) and the dialog stays open. The
// temporary copy never outlives the download.
void CFTPBrowseDlg::FindTasks(HTREEITEM item)
{
    m_foundFiles.clear();
    m_foundNames.clear();
    std::vector<CString> files;
    // This listing is not quiet: a failure throws before any download.
    List(TaskPattern(item), false, files);
    CString folder = ItemPath(item);
    folder.Replace(u'\\', u'/');
    CString temporary = GetAppDataPath(u"tmp_task.tsk");
    CWaitCursor wait;
    for (const CString& name : files) {
        // The folder path ends with '/', so the name joins directly; the trim makes the path
        // relative, as in TaskPattern.
        CString serverPath = folder + name;
        serverPath.TrimLeft(u'/');
        BOOL got = m_connection->GetFile(serverPath.GetString(), temporary.GetString(), FALSE);
        // The error is read before DeleteFileW, which could change the last error.
        DWORD error = got ? 0 : GetLastError();
        CString taskName = got ? CString(ReadTaskNameFromInfoFile(temporary.GetString())) : CString();
        DeleteFileW(temporary.GetString());
        if (got) {
            m_foundNames.push_back(taskName);
            // m_result ends with '/', so each file's address is the folder's address plus its
            // escaped name.
            m_foundFiles.push_back(m_result + EscapeUrlPart(name));
        } else if (error != ERROR_INTERNET_EXTENDED_ERROR) {
            // Both lists are emptied, so they stay parallel, and no partial result is left when
            // the exception skips EndDialog.
            m_foundFiles.clear();
            m_foundNames.clear();
            throw new CInternetException(error);
        }
    }
}
