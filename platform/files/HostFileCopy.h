#pragma once
// Copying one host file as CopyFileW does: the copy keeps the source's last-write time and its
// permissions (so a read-only file stays read-only), and a failed copy leaves no partial file.

#include <filesystem>

struct stat;

namespace platform {

// False with SetLastError: ERROR_FILE_EXISTS (failIfExists), ERROR_ACCESS_DENIED for a folder or a
// read-only target, ERROR_DISK_FULL, ...
bool CopyHostFile(const std::filesystem::path& from, const std::filesystem::path& to, bool failIfExists);
// The same when the caller has just read the source's status (links followed) and the target's
// (null when there is no target), so neither is looked up again.
bool CopyHostFile(const std::filesystem::path& from, const struct stat& source, const std::filesystem::path& to,
                  const struct stat* target, bool failIfExists);

} // namespace platform
