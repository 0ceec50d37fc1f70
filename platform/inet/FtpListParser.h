#pragma once
// Reads the lines a server sends for LIST: Unix "ls -l" lines and DOS/IIS lines. Lines of other
// shapes ("total 12", blank lines, messages) are not entries.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace platform::inet {

struct FtpListEntry {
    std::string name; // as the server sent it (UTF-8 on every server we meet)
    bool isDirectory = false;
    std::uint64_t size = 0;
};

// One line without its line end; false when it is not an entry.
bool ParseFtpListLine(std::string_view line, FtpListEntry& entry);
// Every entry of a whole listing, in server order.
std::vector<FtpListEntry> ParseFtpListing(std::string_view listing);

} // namespace platform::inet
