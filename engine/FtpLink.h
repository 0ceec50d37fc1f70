#pragma once
// The engine's one connection to an FTP destination during a run: connect once, create the
// remote folders, upload and download files, list remote folders, close. Remote paths use "/";
// a "\" in a path the engine gives is turned into "/". Every remote path is built as the login
// folder, the base path and the name, so uploads, downloads and listings meet the same files.

#include <vector>

#include "platform/base/CString.h"
#include "platform/base/WinTypes.h"
#include "platform/inet/InternetSession.h"

class CFtpConnection;
class FolderWalk;

class CFtpLink {
public:
    CFtpLink();
    ~CFtpLink();
    CFtpLink(const CFtpLink&) = delete;
    CFtpLink& operator=(const CFtpLink&) = delete;

    // address: "[ftp://]host[/base/path]" with its date pattern already expanded.
    bool Connect(const WCHAR* address, const WCHAR* user, const WCHAR* password, int port);
    void Close();
    bool IsConnected() const { return connected != 0; }

    // The base path with a "\" appended (empty stays empty); a buffer of this thread's that the
    // next call overwrites.
    const WCHAR* GetBasePath() const;
    // Creates the base path followed by path, one level at a time; only the first level is checked.
    bool CreateFolder(const WCHAR* path);
    // Re-creates every subfolder of the local folder below the remote folder, recursively; links to
    // folders are followed by the rule of FolderWalk.
    bool CreateFolderTree(const WCHAR* localFolder, const WCHAR* remoteFolder);
    bool UploadFile(const WCHAR* localPath, const WCHAR* remoteName);
    // The local file is replaced only once the whole file has arrived.
    bool DownloadFile(const WCHAR* remoteName, const WCHAR* localPath);
    // Appends "folder/name" for files and "folder/name/" for folders; a folder's own entries
    // follow only after its parent's whole listing.
    void ListFiles(std::vector<CString>& out, const WCHAR* folder, bool recurse);

    const CString& GetCurrentFolder() const { return currentFolder; }

private:
    // The absolute server path of a name below the base path.
    CString RemotePath(const WCHAR* name) const;
    CString BelowLoginFolder(const CString& relative) const;
    void ListLevel(std::vector<CString>& out, const CString& folder, bool recurse);
    void CreateFolderTreeWalking(const CString& local, const CString& remoteFolder, FolderWalk& walk);

    CFtpConnection* connection = nullptr;
    CInternetSession session;
    CString currentFolder; // the server's current directory right after login
    CString basePath;      // without its leading "/"; may be empty or hold several levels
    int connected = 0;
};
