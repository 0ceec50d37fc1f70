#pragma once
// Windows paths over the host file system. C: is the prefix's drive folder, Z: the host root,
// further drives come from the drive table, \\server\share\... from the share table. Each component
// is matched exactly first, then case-insensitively, as Windows would find the file.

#include <filesystem>
#include <optional>
#include <sys/stat.h>

#include "platform/base/WinTypes.h"

namespace platform {

// The host path a Windows path names (the part that does not exist yet is kept as given).
// Nothing for a relative path, an unknown drive, a share not in the table or a share whose
// account must be connected first (SetLastError says which).
std::optional<std::filesystem::path> ResolvePath(const WCHAR* windowsPath);

// What finding a path learnt of its last name, so a caller need not ask the host again: its own
// status (a link not followed), that nothing is there, or nothing known.
struct ResolvedStatus {
    enum State { Unknown, Missing, Present } state = Unknown;
    struct stat linkStatus {};
};
std::optional<std::filesystem::path> ResolvePath(const WCHAR* windowsPath, ResolvedStatus& known);

// The status of a resolved path from what resolving learnt, or read now; `follow` follows a link
// as stat does. False with errno set when nothing is there.
bool StatusOf(const std::filesystem::path& host, const ResolvedStatus& known, struct stat& status, bool follow);

} // namespace platform
