#pragma once
// Deleting, moving and copying files.

#include "platform/base/WinTypes.h"

constexpr DWORD MOVEFILE_REPLACE_EXISTING = 0x00000001;
constexpr DWORD MOVEFILE_COPY_ALLOWED = 0x00000002;
constexpr DWORD MOVEFILE_DELAY_UNTIL_REBOOT = 0x00000004;
constexpr DWORD MOVEFILE_WRITE_THROUGH = 0x00000008;

// A read-only file refuses with ERROR_ACCESS_DENIED, as on Windows; a symbolic link is removed
// itself, never what it points to.
BOOL DeleteFileW(LPCWSTR fileName);
// Files move across volumes (by copy and delete), folders do not (ERROR_NOT_SAME_DEVICE).
BOOL MoveFileW(LPCWSTR existingFileName, LPCWSTR newFileName);
// ERROR_ALREADY_EXISTS for an existing target without MOVEFILE_REPLACE_EXISTING.
BOOL MoveFileExW(LPCWSTR existingFileName, LPCWSTR newFileName, DWORD flags);
// The copy keeps the last-write time and the read-only attribute; ERROR_FILE_EXISTS when
// failIfExists is set and the target exists.
BOOL CopyFileW(LPCWSTR existingFileName, LPCWSTR newFileName, BOOL failIfExists);
