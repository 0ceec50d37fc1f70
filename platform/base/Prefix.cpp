/*
 * Resolves the prefix folder from the environment on every call, trying the override, then the XDG
 * data folder, then HOME, and /tmp when HOME is unset or empty.
 */
#include "platform/base/Prefix.h"

#include <cstdlib>
#include <system_error>

namespace platform {

std::filesystem::path PrefixPath()
{
    if (const char* p = std::getenv("BRIMVALE_PREFIX"); p && *p)
        return p;
    if (const char* x = std::getenv("XDG_DATA_HOME"); x && *x)
        return std::filesystem::path(x) / "brimvale-backup";
    const char* home = std::getenv("HOME");
    return std::filesystem::path(home && *home ? home : "/tmp") / ".local/share/brimvale-backup";
}

std::filesystem::path PrefixRoot()
{
    std::filesystem::path root = PrefixPath();
    std::error_code ec;
    // The path is returned whether or not creating the folder succeeded.
    std::filesystem::create_directories(root, ec);
    return root;
}

} // namespace platform
