#pragma once
// Network shares of the prefix: "\\server\share" maps to a host folder. A share may require an
// account; its paths then resolve only while this process holds a connection to the server (or
// the share) made with that account's user and password.

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "platform/base/WinTypes.h"

namespace platform {

struct ShareEntry {
    std::u16string server; // without the leading backslashes
    std::u16string share;
    std::filesystem::path hostFolder;
    std::u16string user;   // empty: no account needed
    std::u16string password;
};

// Adds or replaces the share named "\\server\share"; false when the name is not of that form.
bool AddShare(std::u16string_view uncName, const std::filesystem::path& hostFolder, std::u16string_view user = {},
              std::u16string_view password = {});
// Server and share names compare case-insensitively.
std::optional<ShareEntry> FindShare(std::u16string_view server, std::u16string_view share);
bool ServerKnown(std::u16string_view server);
// Whether user and password open the server: they match the account of one of its shares,
// or none of its shares has an account. A user may be written "domain\user".
bool AccountOpensServer(std::u16string_view server, std::u16string_view user, std::u16string_view password);
bool AccountMatches(const ShareEntry& share, std::u16string_view user, std::u16string_view password);

} // namespace platform
