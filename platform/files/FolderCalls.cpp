/*
 * Creates and removes folders at the host path a Windows path resolves to, turning host errors
 * into Windows last-error codes. A folder it makes is reported to the thread's open name batch, so
 * later look-ups there see it.
 */
#include "platform/files/FolderCalls.h"

#include <cerrno>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/base/LastError.h"
#include "platform/files/FolderNameCache.h"
#include "platform/files/HostFileInfo.h"
#include "platform/files/PathResolver.h"

BOOL CreateDirectoryW(LPCWSTR pathName, LPSECURITY_ATTRIBUTES)
{
    auto host = platform::ResolvePath(pathName);
    if (!host)
        return FALSE;
    // ENOENT or ENOTDIR means a parent component is missing or is not a folder, which Windows
    // reports as path not found.
    if (mkdir(host->c_str(), 0777) != 0) {
        if (errno == ENOENT || errno == ENOTDIR)
            SetLastError(ERROR_PATH_NOT_FOUND);
        else
            platform::SetLastErrorFromHost(*host);
        return FALSE;
    }
    platform::NoteFileMade(host->native());
    return TRUE;
}

BOOL RemoveDirectoryW(LPCWSTR pathName)
{
    struct stat status;
    auto host = platform::ResolveExisting(pathName, status);
    if (!host)
        return FALSE;
    // A symbolic link is removed only when it leads to a folder, and then the link itself is
    // unlinked.
    if (S_ISLNK(status.st_mode)) {
        struct stat target;
        if (stat(host->c_str(), &target) != 0 || !S_ISDIR(target.st_mode)) {
            SetLastError(ERROR_DIRECTORY);
            return FALSE;
        }
        if (unlink(host->c_str()) != 0) {
            platform::SetLastErrorFromHost(*host);
            return FALSE;
        }
        return TRUE;
    }
    if (!S_ISDIR(status.st_mode)) {
        SetLastError(ERROR_DIRECTORY);
        return FALSE;
    }
    if (rmdir(host->c_str()) != 0) {
        // POSIX lets rmdir report a folder with entries as EEXIST, so that value is mapped here
        // and every other error through the host mapping.
        SetLastError(errno == EEXIST ? ERROR_DIR_NOT_EMPTY : platform::WindowsErrorOf(errno, *host));
        return FALSE;
    }
    return TRUE;
}
