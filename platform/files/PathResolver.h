#pragma once
// Windows paths over the host file system. C: is the prefix's drive folder, Z: the host root,
// further drives come from the drive table, \\server\share\... from the share table. Each component
// is matched exactly first, then case-insensitively, as Windows would find the file.

#include <filesystem>
#include <optional>

#include "platform/base/WinTypes.h"

namespace platform {

// The host path a Windows path names (the part that does not exist yet is kept as given).
// Nothing for a relative path, an unknown drive, a share not in the table or a share whose
// account must be connected first (SetLastError says which).
std::optional<std::filesystem::path> ResolvePath(const WCHAR* windowsPath);

} // namespace platform
