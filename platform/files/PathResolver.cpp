/*
 * Turns a Windows path into a host path in three steps: parse it, find the root, then match the
 * components. The match can leave what it learnt of the last name for StatusOf to reuse.
 */
#include "platform/files/PathResolver.h"

#include <cerrno>

#include "platform/base/LastError.h"
#include "platform/base/Utf.h"
#include "platform/files/WindowsPath.h"

namespace platform {

std::optional<std::filesystem::path> ResolvePath(const WCHAR* windowsPath)
{
    ResolvedStatus known;
    return ResolvePath(windowsPath, known);
}

std::optional<std::filesystem::path> ResolvePath(const WCHAR* windowsPath, ResolvedStatus& known)
{
    // Reset first, so a failed call never leaves an earlier path's status behind for StatusOf.
    known = {};
    if (!windowsPath) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return std::nullopt;
    }
    auto parsed = ParseWindowsPath(std::u16string_view(windowsPath, WideLength(windowsPath)));
    if (!parsed) {
        SetLastError(ERROR_PATH_NOT_FOUND);
        return std::nullopt;
    }
    auto root = ResolveRoot(*parsed);
    if (!root)
        return std::nullopt;
    return MatchComponents(*root, parsed->components, &known);
}

bool StatusOf(const std::filesystem::path& host, const ResolvedStatus& known, struct stat& status, bool follow)
{
    if (known.state == ResolvedStatus::Missing) {
        errno = ENOENT;
        return false;
    }
    // A known status is reused only when the caller wants the entry itself; following a link needs
    // a fresh stat.
    if (known.state == ResolvedStatus::Present && !(follow && S_ISLNK(known.linkStatus.st_mode))) {
        status = known.linkStatus;
        return true;
    }
    return (follow ? stat(host.c_str(), &status) : lstat(host.c_str(), &status)) == 0;
}

} // namespace platform
