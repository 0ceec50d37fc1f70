/*
 * Maps the file attribute calls onto host files: the reads resolve the path and take attributes,
 * times and size from ReadHostFileInfo, and SetFileAttributesW turns only the read-only flag into
 * host write permission bits.
 */
#include "platform/files/FileAttributes.h"

#include <sys/stat.h>

#include "platform/base/LastError.h"
#include "platform/files/HostFileInfo.h"
#include "platform/files/PathResolver.h"

DWORD GetFileAttributesW(LPCWSTR fileName)
{
    auto host = platform::ResolvePath(fileName);
    // A failed resolution returns without setting a host error here.
    if (!host)
        return INVALID_FILE_ATTRIBUTES;
    platform::HostFileInfo info;
    if (!platform::ReadHostFileInfo(*host, info)) {
        platform::SetLastErrorFromHost(*host);
        return INVALID_FILE_ATTRIBUTES;
    }
    return info.attributes;
}

BOOL GetFileAttributesExW(LPCWSTR fileName, GET_FILEEX_INFO_LEVELS infoLevel, LPVOID fileInformation)
{
    if (infoLevel != GetFileExInfoStandard || !fileInformation) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    auto host = platform::ResolvePath(fileName);
    if (!host)
        return FALSE;
    platform::HostFileInfo info;
    if (!platform::ReadHostFileInfo(*host, info)) {
        platform::SetLastErrorFromHost(*host);
        return FALSE;
    }
    auto* data = static_cast<WIN32_FILE_ATTRIBUTE_DATA*>(fileInformation);
    data->dwFileAttributes = info.attributes;
    data->ftCreationTime = info.creationTime;
    data->ftLastAccessTime = info.lastAccessTime;
    data->ftLastWriteTime = info.lastWriteTime;
    // Example: a 5 GiB file (0x140000000 bytes) gives high 1 and low 0x40000000.
    data->nFileSizeHigh = static_cast<DWORD>(info.size >> 32);
    data->nFileSizeLow = static_cast<DWORD>(info.size & 0xFFFFFFFF);
    return TRUE;
}

BOOL SetFileAttributesW(LPCWSTR fileName, DWORD fileAttributes)
{
    struct stat status;
    auto host = platform::ResolveExisting(fileName, status);
    if (!host)
        return FALSE;
    // Folders and other non-regular entries accept any attributes and stay unchanged.
    if (!S_ISREG(status.st_mode))
        return TRUE;
    mode_t mode = status.st_mode & 07777;
    // Setting read-only clears write for owner, group and others; clearing it restores only the
    // owner's write bit. Other attributes have no effect.
    if (fileAttributes & FILE_ATTRIBUTE_READONLY)
        mode &= ~static_cast<mode_t>(S_IWUSR | S_IWGRP | S_IWOTH);
    else
        mode |= S_IWUSR;
    // chmod runs only when the bits change, so a repeated call leaves the file untouched.
    if (mode != (status.st_mode & 07777) && chmod(host->c_str(), mode) != 0) {
        platform::SetLastErrorFromHost(*host);
        return FALSE;
    }
    return TRUE;
}
