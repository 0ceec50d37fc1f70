/*
 * Keeps the share table as rows in a text file under the prefix: server, share, host folder, then
 * optionally user and password. Each call reads the whole file again under tableMutex, so a change
 * from AddShare is seen at once. AddShare rewrites the file without the name's earlier row and
 * appends the new one.
 */
#include "platform/files/ShareTable.h"

#include <mutex>
#include <vector>

#include "platform/base/Prefix.h"
#include "platform/base/Utf.h"
#include "platform/files/CaseFolding.h"
#include "platform/files/TableFile.h"

namespace platform {

namespace {

// Guards the read-change-write of the table file between threads of this process.
std::mutex tableMutex;

std::filesystem::path TablePath() { return PrefixRoot() / "shares.txt"; }

std::vector<ShareEntry> TableShares()
{
    std::vector<ShareEntry> shares;
    for (const auto& row : ReadTableFile(TablePath())) {
        // Rows with fewer than three fields are skipped; an account is read only when both the
        // user and password fields are there, so a four-field row needs no account.
        if (row.size() < 3)
            continue;
        ShareEntry entry{ToUtf16(row[0]), ToUtf16(row[1]), row[2], {}, {}};
        if (row.size() > 4) {
            entry.user = ToUtf16(row[3]);
            entry.password = ToUtf16(row[4]);
        }
        shares.push_back(std::move(entry));
    }
    return shares;
}

std::vector<std::string> ToRow(const ShareEntry& entry)
{
    // Every row is written with all five fields, empty ones when there is no account.
    return {ToUtf8(entry.server), ToUtf8(entry.share), entry.hostFolder.string(), ToUtf8(entry.user),
            ToUtf8(entry.password)};
}

bool IsSeparator(WCHAR c) { return c == u'\\' || c == u'/'; }

} // namespace

bool AddShare(std::u16string_view uncName, const std::filesystem::path& hostFolder, std::u16string_view user,
              std::u16string_view password)
{
    // The shortest name accepted has five characters, such as \\a\b.
    if (uncName.size() < 5 || !IsSeparator(uncName[0]) || !IsSeparator(uncName[1]))
        return false;
    std::u16string_view rest = uncName.substr(2);
    std::size_t cut = rest.find_first_of(u"\\/");
    // A cut of 0 means there is no server name, as in \\\share; npos means there is no share part.
    if (cut == 0 || cut == std::u16string_view::npos)
        return false;
    ShareEntry entry{std::u16string(rest.substr(0, cut)), std::u16string(rest.substr(cut + 1)), hostFolder,
                     std::u16string(user), std::u16string(password)};
    while (!entry.share.empty() && IsSeparator(entry.share.back()))
        entry.share.pop_back();
    if (entry.share.empty() || entry.share.find_first_of(u"\\/") != std::u16string::npos)
        return false;

    std::lock_guard lock(tableMutex);
    TableRows rows;
    for (const auto& share : TableShares())
        if (!EqualNoCase(share.server, entry.server) || !EqualNoCase(share.share, entry.share))
            rows.push_back(ToRow(share));
    rows.push_back(ToRow(entry));
    // The table holds passwords.
    return WriteTableFile(TablePath(), rows, std::filesystem::perms(0600));
}

std::optional<ShareEntry> FindShare(std::u16string_view server, std::u16string_view share)
{
    std::lock_guard lock(tableMutex);
    for (auto& entry : TableShares())
        if (EqualNoCase(entry.server, server) && EqualNoCase(entry.share, share))
            return entry;
    return std::nullopt;
}

bool ServerKnown(std::u16string_view server)
{
    std::lock_guard lock(tableMutex);
    for (const auto& entry : TableShares())
        if (EqualNoCase(entry.server, server))
            return true;
    return false;
}

bool AccountMatches(const ShareEntry& share, std::u16string_view user, std::u16string_view password)
{
    if (share.user.empty())
        return true;
    // Only the part after the last backslash is compared, so CORP\alice matches alice; the user
    // compares case-insensitively and the password exactly.
    std::size_t slash = user.find_last_of(u'\\');
    if (slash != std::u16string_view::npos)
        user = user.substr(slash + 1);
    return EqualNoCase(user, share.user) && password == share.password;
}

bool AccountOpensServer(std::u16string_view server, std::u16string_view user, std::u16string_view password)
{
    std::vector<ShareEntry> shares;
    {
        std::lock_guard lock(tableMutex);
        shares = TableShares();
    }
    bool anyAccount = false;
    for (const auto& entry : shares) {
        if (!EqualNoCase(entry.server, server) || entry.user.empty())
            continue;
        anyAccount = true;
        if (AccountMatches(entry, user, password))
            return true;
    }
    // When no share of this server asks for an account, any user opens it, even for a server not
    // in the table.
    return !anyAccount;
}

} // namespace platform
