#pragma once
// What the file calls share about host files: attributes and times as Windows reports them, and
// host errors as Windows error codes.

#include <cstdint>
#include <ctime>
#include <filesystem>
#include <optional>

#include "platform/base/WinTypes.h"

struct stat;

namespace platform {

// Host file reading as Windows would report it. A symbolic link is a reparse point (plus
// DIRECTORY when it points to a folder) with its own times and no size.
struct HostFileInfo {
    DWORD attributes = 0;
    FILETIME creationTime{};   // the host keeps no creation time: the last-write time stands in
    FILETIME lastAccessTime{};
    FILETIME lastWriteTime{};
    std::uint64_t size = 0;
    bool isLink = false;
};

// False with errno set when the entry does not exist.
bool ReadHostFileInfo(const std::filesystem::path& hostPath, HostFileInfo& info);
HostFileInfo HostFileInfoOf(const std::filesystem::path& hostPath, const struct stat& linkStatus);
// The same for the entry `name` of an open host folder, with no walk of the folder's path.
HostFileInfo HostFileInfoAt(int folder, const char* name, const struct stat& linkStatus);
bool IsReadOnly(const struct stat& status);

FILETIME ToFileTime(const timespec& time);
timespec ToTimespec(const FILETIME& time);

// The Windows code of a host error on a path: ENOENT is ERROR_FILE_NOT_FOUND when the path's
// folder exists, else ERROR_PATH_NOT_FOUND, as Windows tells them apart.
DWORD WindowsErrorOf(int hostError, const std::filesystem::path& hostPath);
// SetLastError(WindowsErrorOf(errno, hostPath)).
void SetLastErrorFromHost(const std::filesystem::path& hostPath);

// The host path of an existing entry with its own status (a link is not followed); nullopt with
// the last error set when the name does not resolve or nothing is there.
std::optional<std::filesystem::path> ResolveExisting(const WCHAR* windowsPath, struct stat& linkStatus);

} // namespace platform
