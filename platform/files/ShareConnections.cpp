/*
 * Keeps the process's list of open share connections and checks them against the share table.
 * OpenShareConnection validates the name and account against the table before taking the lock,
 * then replaces any connection of the same server and share. CloseShareConnection removes one, and
 * ShareConnected scans the list under the same mutex.
 */
#include "platform/files/ShareConnections.h"

#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "platform/files/CaseFolding.h"
#include "platform/files/ShareTable.h"

namespace platform {

namespace {

struct Connection {
    std::u16string server;
    std::u16string share; // empty for a connection to the server as a whole
    std::u16string user;
    std::u16string password;
};

// Every thread of the process sees the same connections; guarded by connectionsMutex.
std::mutex connectionsMutex;
std::vector<Connection> connections;

struct RemoteName {
    std::u16string server;
    std::u16string share;
};

bool IsSeparator(WCHAR c) { return c == u'\\' || c == u'/'; }

// "\\server" or "\\server\share", trailing separators and anything below the share ignored.
std::optional<RemoteName> ParseRemoteName(std::u16string_view name)
{
    // Exactly two leading separators are required: "\\srv\docs\sub" gives server "srv" and share
    // "docs", "\\srv\" gives an empty share, and "\\\srv" is rejected.
    if (name.size() < 3 || !IsSeparator(name[0]) || !IsSeparator(name[1]) || IsSeparator(name[2]))
        return std::nullopt;
    name.remove_prefix(2);
    RemoteName remote;
    std::size_t cut = name.find_first_of(u"\\/");
    remote.server = name.substr(0, cut);
    if (cut != std::u16string_view::npos) {
        std::u16string_view rest = name.substr(cut + 1);
        remote.share = rest.substr(0, rest.find_first_of(u"\\/"));
    }
    return remote;
}

bool SameName(const Connection& c, const RemoteName& r)
{
    return EqualNoCase(c.server, r.server) && EqualNoCase(c.share, r.share);
}

} // namespace

DWORD OpenShareConnection(std::u16string_view remoteName, std::u16string_view user, std::u16string_view password)
{
    auto remote = ParseRemoteName(remoteName);
    if (!remote)
        return ERROR_BAD_NET_NAME;
    if (!ServerKnown(remote->server))
        return ERROR_BAD_NETPATH;
    if (remote->share.empty()) {
        if (!AccountOpensServer(remote->server, user, password))
            return ERROR_LOGON_FAILURE;
    } else {
        auto share = FindShare(remote->server, remote->share);
        if (!share)
            return ERROR_BAD_NET_NAME;
        if (!AccountMatches(*share, user, password))
            return ERROR_LOGON_FAILURE;
    }
    std::lock_guard lock(connectionsMutex);
    // Names match case-insensitively, so \\SRV\Docs replaces \\srv\docs; a server connection and a
    // share connection on that server are different names, and both stay.
    std::erase_if(connections, [&](const Connection& c) { return SameName(c, *remote); });
    connections.push_back({remote->server, remote->share, std::u16string(user), std::u16string(password)});
    return NO_ERROR;
}

DWORD CloseShareConnection(std::u16string_view remoteName)
{
    auto remote = ParseRemoteName(remoteName);
    // A name that does not parse is reported as not connected too.
    if (!remote)
        return ERROR_NOT_CONNECTED;
    std::lock_guard lock(connectionsMutex);
    if (std::erase_if(connections, [&](const Connection& c) { return SameName(c, *remote); }) == 0)
        return ERROR_NOT_CONNECTED;
    return NO_ERROR;
}

bool ShareConnected(const ShareEntry& share)
{
    std::lock_guard lock(connectionsMutex);
    for (const auto& c : connections) {
        if (!EqualNoCase(c.server, share.server))
            continue;
        // A server-wide connection (empty share) covers every share of its server, but its account
        // must still match this share's.
        if (!c.share.empty() && !EqualNoCase(c.share, share.share))
            continue;
        if (AccountMatches(share, c.user, c.password))
            return true;
    }
    return false;
}

} // namespace platform
