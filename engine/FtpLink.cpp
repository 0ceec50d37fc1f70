/*
 * Keeps one FTP session and one connection for a run. Connect must come first. It splits the
 * address into host and base path and records the folder the server reports after login. Until it
 * succeeds, each operation returns at once: folder creation answers true, transfers answer false
 * and listings add nothing. Remote paths are joined from currentFolder and basePath by the helpers
 * below. Folder trees come from a local walk that uses FolderWalk, and listings recurse one remote
 * level at a time. Close runs on reconnect and on destruction, and releases the connection object.
 */
#include "engine/FtpLink.h"

#include "engine/FolderWalk.h"
#include "engine/PathUtils.h"
#include "engine/UrlComponents.h"
#include "logsink/LogSink.h"
#include "platform/files/FindFiles.h"
#include "platform/inet/FtpConnection.h"
#include "platform/inet/FtpFileFind.h"
#include "platform/inet/InternetException.h"

namespace {

void ToForwardSlashes(CString& text) { text.Replace(u'\\', u'/'); }

// A single pass can leave a new pair behind, so the loop runs until none is left. Example: "///"
// becomes "//" after one pass and "/" after the next.
void FoldDoubleSlashes(CString& text)
{
    while (text.Find(u"//") >= 0)
        text.Replace(u"//", u"/");
}

// An empty text becomes "/", so a join never loses its separator.
CString WithTrailingSlash(const CString& text)
{
    if (text.IsEmpty() || text[text.GetLength() - 1] != u'/')
        return text + u'/';
    return text;
}

} // namespace

CFtpLink::CFtpLink() : session(nullptr, 1, INTERNET_OPEN_TYPE_PRECONFIG, nullptr, nullptr, 0) { }

CFtpLink::~CFtpLink() { Close(); }

bool CFtpLink::Connect(const WCHAR* address, const WCHAR* user, const WCHAR* password, int port)
{
    // Reconnecting first drops the old connection and closes the session.
    if (connected)
        Close();

    CString rest = address ? address : u"";
    // The scheme is dropped whatever its letter case: "FTP://host" is the same address.
    CString lower = rest;
    lower.MakeLower();
    int scheme = lower.Find(u"ftp://");
    if (scheme >= 0)
        rest = rest.Mid(scheme + 6);

    CString host;
    basePath.Empty();
    // Example: "host/backup/daily" gives host "host" and basePath "backup/daily". With no "/", the
    // base path stays empty.
    int slash = rest.Find(u'/');
    if (slash < 0) {
        host = rest;
    } else {
        host = rest.Left(slash);
        // An address the program built has its folder names escaped; a "%" typed without two
        // hexadecimal digits after it stays as it is.
        basePath = DecodeUrlEscapes(rest.Mid(slash + 1));
    }

    try {
        // Failures arrive as a thrown CInternetException pointer, which is released with Delete.
        connection = session.GetFtpConnection(host, user, password, static_cast<INTERNET_PORT>(port), FALSE);
        // When the server does not report its current directory, the root stands in as the login
        // folder.
        if (!connection->GetCurrentDirectory(currentFolder))
            currentFolder = u"/";
    } catch (CInternetException* e) {
        WCHAR message[256] = {};
        e->GetErrorMessage(message, 255);
        LogPrint(u"  FTP connection error: %s", message);
        connection = nullptr;
        e->Delete();
    }
    // connected mirrors whether a connection object exists. The operations below test connection
    // itself.
    connected = connection ? 1 : 0;
    return connected != 0;
}

void CFtpLink::Close()
{
    if (connection) {
        connection->Close();
        // The object from GetFtpConnection is owned here, so it is deleted after it is closed.
        delete connection;
    }
    connection = nullptr;
    connected = 0;
    session.Close();
}

const WCHAR* CFtpLink::GetBasePath() const
{
    // Being thread_local, the result stays valid after return, and callers on other threads do not
    // overwrite it. Longer texts are cut to MAX_PATH - 1 characters.
    thread_local WCHAR buffer[MAX_PATH];
    CString text = basePath;
    // Example: basePath "a/b" returns "a/b\". An empty base stays empty.
    if (!text.IsEmpty() && text[text.GetLength() - 1] != u'\\')
        text += u'\\';
    int length = text.GetLength() < MAX_PATH ? text.GetLength() : MAX_PATH - 1;
    for (int i = 0; i < length; ++i)
        buffer[i] = text[i];
    buffer[length] = 0;
    return buffer;
}

CString CFtpLink::BelowLoginFolder(const CString& relative) const
{
    CString text = relative;
    // Leading slashes are dropped so the join has exactly one. Example: login folder "/home/u" and
    // "/a/b" give "/home/u/a/b".
    text.TrimLeft(u'/');
    return WithTrailingSlash(currentFolder) + text;
}

CString CFtpLink::RemotePath(const WCHAR* name) const
{
    CString text;
    // Example: basePath "backup" and name "x\y.txt" give "backup/x/y.txt". With an empty basePath
    // the result is "/x/y.txt", and BelowLoginFolder then strips its leading "/".
    text.Format(u"%s/%s", static_cast<const WCHAR*>(basePath), name ? name : u"");
    ToForwardSlashes(text);
    FoldDoubleSlashes(text);
    return BelowLoginFolder(text);
}

bool CFtpLink::CreateFolder(const WCHAR* path)
{
    // With no connection nothing is created, and the answer is still true.
    if (!connection)
        return true;
    CString full = basePath;
    ToForwardSlashes(full);
    if (!full.IsEmpty() && full[full.GetLength() - 1] != u'/')
        full += u'/';
    full += path ? path : u"";
    ToForwardSlashes(full);
    full = WithTrailingSlash(full);

    connection->SetCurrentDirectory(u"/");
    bool first = true;
    // Each "/" ends one level. Example: basePath "b" and path "x/y" give "b/x/y/", so "b", "b/x"
    // and "b/x/y" are created in that order, each below the login folder.
    for (int i = 0; i < full.GetLength(); ++i) {
        if (full[i] != u'/')
            continue;
        CString level = full.Left(i);
        level.Trim(u'/');
        BOOL created = connection->CreateDirectory(WithTrailingSlash(currentFolder) + level);
        // Existing folders are the normal case: only the first level is worth a warning.
        if (first && !created)
            LogPrint(u"  Warning: cannot create folder %s", static_cast<const WCHAR*>(level));
        first = false;
    }
    // The answer is always true; failures reach only the log.
    return true;
}

bool CFtpLink::CreateFolderTree(const WCHAR* localFolder, const WCHAR* remoteFolder)
{
    if (!connection)
        return true;
    CString local = localFolder ? localFolder : u"";
    // The trailing "\" lets the search pattern and the child names be appended directly.
    if (!local.IsEmpty() && local[local.GetLength() - 1] != u'\\')
        local += u'\\';
    FolderWalk walk(local.GetString());
    CreateFolderTreeWalking(local, remoteFolder ? remoteFolder : u"", walk);
    return true;
}

void CFtpLink::CreateFolderTreeWalking(const CString& local, const CString& remoteFolder, FolderWalk& walk)
{
    // The subfolders as ListFolder gives them (folders only, no recursion, bare names), with
    // whether each is a link, from one search.
    WIN32_FIND_DATAW data;
    // This searches only the folder's direct entries. A folder that cannot be searched ends this
    // level with no log entry.
    HANDLE find = FindFirstFileW(local + u"*.*", &data);
    if (find == INVALID_HANDLE_VALUE)
        return;
    do {
        CString name = data.cFileName;
        if (name == u"." || name == u".." || !(data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY))
            continue;
        CString remote = remoteFolder;
        ToForwardSlashes(remote);
        remote = WithTrailingSlash(remote) + name;
        // Example: remoteFolder "a\b" and subfolder "c" give "a/b/c". The path is below the login
        // folder only; basePath is not added here.
        remote.Trim(u'/');
        // The remote folder is made before the walk decides whether to descend. A link the walk
        // refuses therefore still gets an empty remote folder.
        connection->CreateDirectory(WithTrailingSlash(currentFolder) + remote);
        // Each Enter that is accepted is matched by Leave once its subtree is done, which keeps
        // the walk's path in step with the recursion.
        if (walk.Enter((local + name).GetString(), (data.dwFileAttributes & FILE_ATTRIBUTE_REPARSE_POINT) != 0)) {
            CreateFolderTreeWalking(local + name + u"\\", remote + u"/", walk);
            walk.Leave();
        }
    } while (FindNextFileW(find, &data));
    FindClose(find);
}

bool CFtpLink::UploadFile(const WCHAR* localPath, const WCHAR* remoteName)
{
    if (!connection)
        return false;
    return connection->PutFile(localPath, RemotePath(remoteName), FTP_TRANSFER_TYPE_BINARY, 1) != FALSE;
}

bool CFtpLink::DownloadFile(const WCHAR* remoteName, const WCHAR* localPath)
{
    if (!connection)
        return false;
    return connection->GetFile(RemotePath(remoteName), localPath, FALSE, FILE_ATTRIBUTE_NORMAL,
                               FTP_TRANSFER_TYPE_BINARY, 1) != FALSE;
}

void CFtpLink::ListFiles(std::vector<CString>& out, const WCHAR* folder, bool recurse)
{
    if (!connection)
        return;
    ListLevel(out, folder ? folder : u"", recurse);
}

void CFtpLink::ListLevel(std::vector<CString>& out, const CString& folder, bool recurse)
{
    CString pattern;
    pattern.Format(u"%s/%s/*", static_cast<const WCHAR*>(basePath), static_cast<const WCHAR*>(folder));
    ToForwardSlashes(pattern);
    FoldDoubleSlashes(pattern);
    pattern = BelowLoginFolder(pattern);

    std::vector<CString> subfolders;
    CFtpFileFind finder(connection, 1);
    BOOL more = finder.FindFile(pattern, INTERNET_FLAG_EXISTING_CONNECT);
    while (more) {
        // FindNextFile moves to the entry the reads below describe, and its result tells whether
        // another entry follows. So the last entry is still handled after it returns false.
        more = finder.FindNextFile();
        if (finder.IsDots())
            continue;
        CString entry;
        // Entries start with the folder as given, without the base path. Example: folder "x"
        // yields "x/f.txt" and "x/sub/". An empty folder yields "/f.txt".
        entry.Format(u"%s/%s", static_cast<const WCHAR*>(folder), static_cast<const WCHAR*>(finder.GetFileName()));
        if (finder.IsDirectory()) {
            out.push_back(entry + u"/");
            subfolders.push_back(entry);
        } else {
            out.push_back(entry);
        }
    }
    // Recursion waits until this level's search is closed, because WinINet allows one FTP find per
    // connection at a time.
    finder.Close();
    if (recurse)
        for (const CString& subfolder : subfolders)
            ListLevel(out, subfolder, true);
}
