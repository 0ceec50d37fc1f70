#pragma once
// An absolute Windows path taken apart: its root ("C:" or "\\server\share") and its components,
// with "." and ".." folded lexically and trailing dots and spaces dropped, as Windows reads it.

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/base/WinTypes.h"

namespace platform {

struct WindowsPath {
    bool isShare = false;
    WCHAR drive = 0; // upper case, for a drive path
    std::u16string server, share;
    std::vector<std::u16string> components;

    std::u16string RootText() const; // "C:\" or "\\server\share\"
    std::u16string Text() const;     // "C:\a\b"; the root alone is "C:\"
    bool IsRoot() const { return components.empty(); }
};

bool IsPathSeparator(WCHAR c);
// Nothing for a relative or malformed path. "C:a" counts as "C:\a": this layer keeps no current
// folder per drive.
std::optional<WindowsPath> ParseWindowsPath(std::u16string_view text);
// The host folder of the path's root; nothing with SetLastError (ERROR_PATH_NOT_FOUND for an
// unknown drive, ERROR_BAD_NETPATH, ERROR_BAD_NET_NAME, ERROR_ACCESS_DENIED for a share whose
// account is not connected).
std::optional<std::filesystem::path> ResolveRoot(const WindowsPath& path);
// Each component matched in the host folder, exactly first, then without regard to case; from the
// first one that does not exist on, the rest are kept as given. `known` learns what the look-ups
// found of the last name.
struct ResolvedStatus;
std::filesystem::path MatchComponents(std::filesystem::path base, const std::vector<std::u16string>& components,
                                      ResolvedStatus* known = nullptr);
// The folder part of a host path with at least one slash ("/" for a name at the root).
std::string HostFolderOf(const std::string& path);
// One name in a host folder: the exact name when it exists, else a case-insensitive match, else nothing.
std::optional<std::string> MatchName(const std::filesystem::path& folder, std::u16string_view name);

} // namespace platform
