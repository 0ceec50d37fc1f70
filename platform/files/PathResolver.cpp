#include "platform/files/PathResolver.h"

#include "platform/base/LastError.h"
#include "platform/base/Utf.h"
#include "platform/files/WindowsPath.h"

namespace platform {

std::optional<std::filesystem::path> ResolvePath(const WCHAR* windowsPath)
{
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
    return MatchComponents(*root, parsed->components);
}

} // namespace platform
