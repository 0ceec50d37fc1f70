/*
 * Runs the system registry editor to export a key to a .reg file or to import one silently. It
 * also opens, and later cancels, a connection to a network server under a given account around a
 * run. Both network calls address only the server, taken from the share path by ServerName, and
 * report failures in the log with the system's error text.
 */
#include "engine/RegistryFiles.h"

#include <string>

#include "engine/PathUtils.h"
#include "logsink/LogSink.h"
#include "platform/base/Printf.h"
#include "platform/com/ShellExecute.h"
#include "platform/net/NetConnections.h"
#include "platform/user/UserTypes.h"

namespace {

void RunRegistryEditor(const std::u16string& parameters)
{
    // The layer's registry editor works synchronously, so the file is complete on return.
    ShellExecuteW(nullptr, u"open", u"regedit.exe", parameters.c_str(), nullptr, SW_SHOWNORMAL);
}

// The server part of a share path: "\\server\share\folder" and "server\share" both give "\\server",
// since one connection to the server serves all of its shares.
std::u16string ServerName(const WCHAR* path)
{
    std::u16string name(path ? path : u"");
    // A path without the leading "\\" gets it, so both spellings end in the same server name.
    if (name.rfind(u"\\\\", 0) != 0)
        name = u"\\\\" + name;
    if (name.size() > 3) {
        std::size_t slash = name.find(u'\\', 3);
        if (slash != std::u16string::npos)
            name.resize(slash);
    }
    return name;
}

bool IsEmptyText(const WCHAR* text) { return !text || !*text; }

} // namespace

void ExportRegistryKey(const WCHAR* keyPath, const WCHAR* filePath)
{
    RunRegistryEditor(platform::FormatWide(u"/e \"%s\" \"%s\"", filePath, keyPath));
}

bool ImportRegistryFile(const WCHAR* filePath)
{
    if (!FileExists(filePath))
        return false;
    RunRegistryEditor(platform::FormatWide(u"/s \"%s\"", filePath));
    return true;
}

bool ApplyNetworkConnection(const WCHAR* path, const WCHAR* user, const WCHAR* password)
{
    // Without a user or a password no connection is made and the run goes on.
    if (IsEmptyText(user) && IsEmptyText(password))
        return true;
    std::u16string server = ServerName(path);
    // Any existing connection to the server is dropped first, forced, so the new account is the
    // one used.
    WNetCancelConnection2W(server.c_str(), 0, TRUE);
    LogPrint(u"  Apply network connection...");
    NETRESOURCEW resource{};
    resource.dwType = RESOURCETYPE_ANY;
    resource.lpRemoteName = server.data();
    DWORD result = WNetAddConnection2W(&resource, password, user, 0);
    if (result == NO_ERROR) {
        LogPrint(u"  ...Success");
        return true;
    }
    CString text;
    GetSystemErrorText(result, text);
    LogPrint(u"  ...Error: %s", text.GetString());
    return false;
}

void CancelNetworkConnection(const WCHAR* path, const WCHAR* user)
{
    // Without a user name nothing is cancelled.
    if (IsEmptyText(user))
        return;
    LogPrint(u"  Cancel network connection");
    std::u16string server = ServerName(path);
    DWORD result = WNetCancelConnection2W(server.c_str(), 0, TRUE);
    if (result != NO_ERROR) {
        CString text;
        GetSystemErrorText(result, text);
        LogPrint(u"  ...Warning: cannot abort network connection - %s", text.GetString());
    }
}
