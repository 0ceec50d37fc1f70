/*
 * Deletes, moves and copies files named by Windows paths. Each path is resolved to a host path,
 * and the Windows rules for folders, read-only files and existing targets are checked before the
 * host call. MoveFileW is MoveFileExW with copying allowed, and a rename that crosses devices
 * falls back to CopyHostFile followed by unlink. Errors come from SetLastErrorFromHost or from a
 * fixed Windows code.
 */
#include "platform/files/FileOperations.h"

#include <cerrno>
#include <cstdio>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/base/LastError.h"
#include "platform/base/Utf.h"
#include "platform/files/HostFileCopy.h"
#include "platform/files/HostFileInfo.h"
#include "platform/files/PathResolver.h"
#include "platform/files/WindowsPath.h"

BOOL DeleteFileW(LPCWSTR fileName)
{
    struct stat status;
    auto host = platform::ResolveExisting(fileName, status);
    if (!host)
        return FALSE;
    // Folders are refused outright. A link skips the read-only test, so it is removed whatever its
    // mode.
    if (S_ISDIR(status.st_mode) || (!S_ISLNK(status.st_mode) && platform::IsReadOnly(status))) {
        SetLastError(ERROR_ACCESS_DENIED);
        return FALSE;
    }
    if (unlink(host->c_str()) != 0) {
        platform::SetLastErrorFromHost(*host);
        return FALSE;
    }
    return TRUE;
}

BOOL MoveFileW(LPCWSTR existingFileName, LPCWSTR newFileName)
{
    return MoveFileExW(existingFileName, newFileName, MOVEFILE_COPY_ALLOWED);
}

BOOL MoveFileExW(LPCWSTR existingFileName, LPCWSTR newFileName, DWORD flags)
{
    // A null target is refused before either path is resolved.
    if (!newFileName) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    platform::ResolvedStatus fromKnown, toKnown;
    auto from = platform::ResolvePath(existingFileName, fromKnown);
    if (!from)
        return FALSE;
    auto to = platform::ResolvePath(newFileName, toKnown);
    if (!to)
        return FALSE;
    struct stat source;
    if (!platform::StatusOf(*from, fromKnown, source, false)) {
        platform::SetLastErrorFromHost(*from);
        return FALSE;
    }
    struct stat target;
    if (platform::StatusOf(*to, toKnown, target, false)) {
        // Matching device and inode numbers mean the target path reached the source file itself.
        // The host name is then rebuilt from the parent folder plus the last component exactly as
        // the caller wrote it.
        if (target.st_dev == source.st_dev && target.st_ino == source.st_ino) {
            // The target found the source itself without regard to case: a rename that only
            // changes the case of the name, which takes the new name as written.
            auto parsed = platform::ParseWindowsPath(std::u16string_view(newFileName, platform::WideLength(newFileName)));
            if (parsed && !parsed->components.empty())
                *to = to->parent_path() / platform::ToUtf8(parsed->components.back());
        } else if (!(flags & MOVEFILE_REPLACE_EXISTING)) {
            SetLastError(ERROR_ALREADY_EXISTS);
            return FALSE;
        } else if (S_ISDIR(target.st_mode) || S_ISDIR(source.st_mode) || platform::IsReadOnly(target)) {
            SetLastError(ERROR_ACCESS_DENIED);
            return FALSE;
        }
    }
    if (std::rename(from->c_str(), to->c_str()) == 0)
        return TRUE;
    // Any rename failure other than crossing devices is reported against the target path.
    if (errno != EXDEV) {
        platform::SetLastErrorFromHost(*to);
        return FALSE;
    }
    // Only regular files are copied across devices; folders and other types give
    // ERROR_NOT_SAME_DEVICE.
    if (!(flags & MOVEFILE_COPY_ALLOWED) || !S_ISREG(source.st_mode)) {
        SetLastError(ERROR_NOT_SAME_DEVICE);
        return FALSE;
    }
    // The copy may overwrite, since replacement was already settled above.
    if (!platform::CopyHostFile(*from, *to, false))
        return FALSE;
    // If unlink fails, the copy stays in place and the source is kept.
    if (unlink(from->c_str()) != 0) {
        platform::SetLastErrorFromHost(*from);
        return FALSE;
    }
    return TRUE;
}

BOOL CopyFileW(LPCWSTR existingFileName, LPCWSTR newFileName, BOOL failIfExists)
{
    auto from = platform::ResolvePath(existingFileName);
    if (!from)
        return FALSE;
    auto to = platform::ResolvePath(newFileName);
    if (!to)
        return FALSE;
    // Any nonzero failIfExists counts as true.
    return platform::CopyHostFile(*from, *to, failIfExists != FALSE) ? TRUE : FALSE;
}
