/*
 * Turns host status into what Windows reports for an entry: attributes, FILETIME times and a size.
 * It also turns host errno values into Windows error codes. HostFileInfoOf and HostFileInfoAt
 * share one builder and differ only in how they ask whether a link's target is a folder: by path,
 * or relative to an open folder descriptor. ReadHostFileInfo and ResolveExisting read the entry's
 * own status with lstat, so a link is reported as a link.
 */
#include "platform/files/HostFileInfo.h"

#include <cerrno>
#include <fcntl.h>
#include <string_view>
#include <sys/stat.h>

#include "platform/base/Clock.h"
#include "platform/base/LastError.h"
#include "platform/files/PathResolver.h"

namespace platform {

// Only the owner's write bit counts: mode 0444 or 0555 is read-only and 0644 is not, whatever the
// group and other bits say.
bool IsReadOnly(const struct stat& status) { return (status.st_mode & S_IWUSR) == 0; }

FILETIME ToFileTime(const timespec& time)
{
    std::int64_t ticks = UnixSecondsToTicks(time.tv_sec) + time.tv_nsec / 100;
    // A negative tick count cannot be held in the unsigned FILETIME halves, so it is clamped to
    // zero.
    if (ticks < 0)
        ticks = 0;
    return FILETIME{static_cast<DWORD>(ticks & 0xFFFFFFFF), static_cast<DWORD>(static_cast<std::uint64_t>(ticks) >> 32)};
}

timespec ToTimespec(const FILETIME& time)
{
    std::int64_t ticks = static_cast<std::int64_t>((static_cast<std::uint64_t>(time.dwHighDateTime) << 32) | time.dwLowDateTime);
    std::int64_t unixTicks = ticks - EpochDifferenceSeconds * TicksPerSecond;
    std::int64_t seconds = unixTicks / TicksPerSecond;
    std::int64_t rest = unixTicks % TicksPerSecond;
    // Integer division truncates toward zero, so a time before the Unix epoch leaves a negative
    // remainder, which is borrowed from the seconds. For example, 5 ticks before the epoch gives
    // seconds 0 and rest -5, then seconds -1 and rest TicksPerSecond - 5, so tv_nsec stays
    // non-negative.
    if (rest < 0) {
        rest += TicksPerSecond;
        --seconds;
    }
    timespec result{};
    result.tv_sec = static_cast<time_t>(seconds);
    result.tv_nsec = static_cast<long>(rest * 100);
    return result;
}

namespace {

// Attributes and times of an entry from its own status; targetIsFolder is asked only of a link.
template <class TargetIsFolder>
HostFileInfo InfoFromStatus(std::string_view name, const struct stat& status, TargetIsFolder targetIsFolder)
{
    HostFileInfo info;
    if (S_ISLNK(status.st_mode)) {
        info.isLink = true;
        info.attributes |= FILE_ATTRIBUTE_REPARSE_POINT;
        // The callback is asked only here, so a plain file or folder costs no second host call; a
        // dangling link fails the followed lookup and stays a non-folder link.
        if (targetIsFolder())
            info.attributes |= FILE_ATTRIBUTE_DIRECTORY;
    } else if (S_ISDIR(status.st_mode)) {
        info.attributes |= FILE_ATTRIBUTE_DIRECTORY;
    } else {
        info.attributes |= FILE_ATTRIBUTE_ARCHIVE;
        info.size = static_cast<std::uint64_t>(status.st_size);
    }
    if (!info.isLink && IsReadOnly(status))
        info.attributes |= FILE_ATTRIBUTE_READONLY;
    // A dot-name counts as hidden: ".profile" is hidden, while "." (too short) and ".." are not.
    if (name.size() > 1 && name[0] == '.' && name != "..")
        info.attributes |= FILE_ATTRIBUTE_HIDDEN;
    if (info.attributes == 0)
        info.attributes = FILE_ATTRIBUTE_NORMAL;
    info.lastWriteTime = ToFileTime(status.st_mtim);
    info.lastAccessTime = ToFileTime(status.st_atim);
    info.creationTime = info.lastWriteTime;
    return info;
}

} // namespace

HostFileInfo HostFileInfoOf(const std::filesystem::path& hostPath, const struct stat& linkStatus)
{
    return InfoFromStatus(hostPath.filename().string(), linkStatus, [&] {
        struct stat target;
        return stat(hostPath.c_str(), &target) == 0 && S_ISDIR(target.st_mode);
    });
}

HostFileInfo HostFileInfoAt(int folder, const char* name, const struct stat& linkStatus)
{
    return InfoFromStatus(name, linkStatus, [&] {
        struct stat target;
        return fstatat(folder, name, &target, 0) == 0 && S_ISDIR(target.st_mode);
    });
}

bool ReadHostFileInfo(const std::filesystem::path& hostPath, HostFileInfo& info)
{
    struct stat status;
    // Uses lstat, not stat, so a link is described by its own status as InfoFromStatus expects; on
    // failure errno is left for the caller.
    if (lstat(hostPath.c_str(), &status) != 0)
        return false;
    info = HostFileInfoOf(hostPath, status);
    return true;
}

DWORD WindowsErrorOf(int hostError, const std::filesystem::path& hostPath)
{
    switch (hostError) {
    case 0: return ERROR_SUCCESS;
    case ENOENT: {
        struct stat parent;
        std::filesystem::path folder = hostPath.parent_path();
        // A path with no folder part, such as a bare name, counts as being in an existing folder.
        // For /a/b/c, a missing /a/b or an /a/b that is a file fails the test and gives
        // ERROR_PATH_NOT_FOUND.
        if (folder.empty() || (stat(folder.c_str(), &parent) == 0 && S_ISDIR(parent.st_mode)))
            return ERROR_FILE_NOT_FOUND;
        return ERROR_PATH_NOT_FOUND;
    }
    case ENOTDIR: return ERROR_PATH_NOT_FOUND;
    case EACCES:
    case EPERM:
    case EROFS:
    case EISDIR:
    case ETXTBSY: return ERROR_ACCESS_DENIED;
    case EEXIST: return ERROR_ALREADY_EXISTS;
    case ENOTEMPTY: return ERROR_DIR_NOT_EMPTY;
    case ENOSPC:
    case EDQUOT: return ERROR_DISK_FULL;
    case ENAMETOOLONG: return ERROR_FILENAME_EXCED_RANGE;
    case EMFILE:
    case ENFILE: return ERROR_TOO_MANY_OPEN_FILES;
    case ENOMEM: return ERROR_NOT_ENOUGH_MEMORY;
    case EXDEV: return ERROR_NOT_SAME_DEVICE;
    case EINVAL: return ERROR_INVALID_PARAMETER;
    case EBADF: return ERROR_INVALID_HANDLE;
    case ELOOP: return ERROR_PATH_NOT_FOUND;
    case EBUSY: return ERROR_SHARING_VIOLATION;
    case EIO: return ERROR_GEN_FAILURE;
    default: return ERROR_GEN_FAILURE;
    }
}

void SetLastErrorFromHost(const std::filesystem::path& hostPath) { SetLastError(WindowsErrorOf(errno, hostPath)); }

std::optional<std::filesystem::path> ResolveExisting(const WCHAR* windowsPath, struct stat& linkStatus)
{
    auto host = ResolvePath(windowsPath);
    if (!host)
        return std::nullopt;
    // ResolvePath sets the last error itself when it fails; only a failed lstat needs one here,
    // taken from errno straight away.
    if (lstat(host->c_str(), &linkStatus) != 0) {
        SetLastErrorFromHost(*host);
        return std::nullopt;
    }
    return host;
}

} // namespace platform
