#include "platform/base/Prefix.h"

#include <cstdlib>
#include <system_error>

namespace platform {

std::filesystem::path PrefixRoot()
{
    std::filesystem::path root;
    if (const char* p = std::getenv("BRIMVALE_PREFIX"); p && *p) {
        root = p;
    } else if (const char* x = std::getenv("XDG_DATA_HOME"); x && *x) {
        root = std::filesystem::path(x) / "brimvale-backup";
    } else {
        const char* home = std::getenv("HOME");
        root = std::filesystem::path(home && *home ? home : "/tmp") / ".local/share/brimvale-backup";
    }
    std::error_code ec;
    std::filesystem::create_directories(root, ec);
    return root;
}

} // namespace platform
