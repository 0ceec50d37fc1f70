#pragma once
// Copying one host file as CopyFileW does: the copy keeps the source's last-write time and its
// permissions (so a read-only file stays read-only), and a failed copy leaves no partial file.

#include <filesystem>

namespace platform {

// False with SetLastError: ERROR_FILE_EXISTS (failIfExists), ERROR_ACCESS_DENIED for a folder or a
// read-only target, ERROR_DISK_FULL, ...
bool CopyHostFile(const std::filesystem::path& from, const std::filesystem::path& to, bool failIfExists);

} // namespace platform
