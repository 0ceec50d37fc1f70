#pragma once
// File attributes: read-only is the owner's write bit, hidden a name with a leading dot, ARCHIVE
// marks files; a symbolic link is a reparse point.

#include "platform/base/WinTypes.h"

enum GET_FILEEX_INFO_LEVELS { GetFileExInfoStandard = 0, GetFileExMaxInfoLevel = 1 };

struct WIN32_FILE_ATTRIBUTE_DATA {
    DWORD dwFileAttributes;
    FILETIME ftCreationTime;
    FILETIME ftLastAccessTime;
    FILETIME ftLastWriteTime;
    DWORD nFileSizeHigh;
    DWORD nFileSizeLow;
};
using LPWIN32_FILE_ATTRIBUTE_DATA = WIN32_FILE_ATTRIBUTE_DATA*;

// INVALID_FILE_ATTRIBUTES with ERROR_FILE_NOT_FOUND or ERROR_PATH_NOT_FOUND for a missing path.
DWORD GetFileAttributesW(LPCWSTR fileName);
BOOL GetFileAttributesExW(LPCWSTR fileName, GET_FILEEX_INFO_LEVELS infoLevel, LPVOID fileInformation);
// Only FILE_ATTRIBUTE_READONLY changes anything, and only on files: a read-only folder on Windows
// still takes new entries, which a folder without its write bit would not.
BOOL SetFileAttributesW(LPCWSTR fileName, DWORD fileAttributes);
