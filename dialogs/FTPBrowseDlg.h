#pragma once
// Picks a folder on an FTP server: Connect logs in (passive) and shows the server's folders as a
// tree filled as the user expands it; Select returns the folder's address with the account in it.
// In find-tasks mode (the default) the selected folder's "*.tsk" files are counted as the user
// browses, and Select downloads each to read its task name.

#include <memory>
#include <vector>

#include "platform/base/CString.h"
#include "platform/framework/ControlWrappers.h"
#include "platform/framework/Dialog.h"
#include "platform/inet/InternetSession.h"

class CFtpConnection;
class CFtpFileFind;
struct NMHDR;

// The address as Connect uses it: "ftp://" in front unless it starts with it (any case, '\' for
// '/'), whose scheme is then lower-cased; empty means the local host.
CString NormalizeFtpAddress(const CString& address);

class CFTPBrowseDlg : public CDialog {
public:
    enum Mode { DestinationMode = 0, FindTasksMode = 1 };

    explicit CFTPBrowseDlg(CWnd* parent = nullptr);
    ~CFTPBrowseDlg() override;

    BOOL OnInitDialog() override;
    void OnOK() override;

    int m_mode = FindTasksMode; // set by the opener before DoModal
    CTreeCtrl m_tree;
    CString m_address;
    CString m_status = u"FTP not connected";
    CString m_user;
    CString m_password;
    CString m_result;                   // the chosen folder's address, account included
    std::vector<CString> m_foundFiles;  // the full address of each task file (find-tasks mode)
    std::vector<CString> m_foundNames;  // the task name read from each, parallel to m_foundFiles

protected:
    void DoDataExchange(CDataExchange* dx) override;
    void OnConnect();
    void OnDestroy();
    void OnItemExpanding(NMHDR* header, LRESULT* result);
    void OnSelChanged(NMHDR* header, LRESULT* result);
    DECLARE_MESSAGE_MAP()

private:
    void CloseConnection();
    // Closes the connection and forgets what it showed: the tree, the tasks found, the status.
    void Disconnect();
    void FillChildren(const CString& path, HTREEITEM item);
    // The names of a listing's entries, folders or files as asked, without "." and "..", and
    // without names no path can carry ('/', '\', control characters). Throws when the listing
    // fails, unless quiet, which gives false instead.
    bool List(const CString& pattern, bool folders, std::vector<CString>& names, bool quiet = false);
    bool HasSubfolder(const CString& folder);
    CString ItemPath(HTREEITEM item) const;
    CString ItemAddress(HTREEITEM item) const;
    CString TaskPattern(HTREEITEM item) const;
    void FindTasks(HTREEITEM item);

    CInternetSession m_session;
    std::unique_ptr<CFtpConnection> m_connection;
    std::unique_ptr<CFtpFileFind> m_finder;
};
