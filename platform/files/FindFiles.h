#pragma once
// Folder searches: FindFirstFileW, FindNextFileW, FindClose. Entries come sorted by name ("." and
// ".." first in a folder that is not a root); a symbolic link is reported as a reparse point.

#include <functional>
#include <string_view>

#include "platform/base/WinTypes.h"

struct WIN32_FIND_DATAW {
    DWORD dwFileAttributes;
    FILETIME ftCreationTime;
    FILETIME ftLastAccessTime;
    FILETIME ftLastWriteTime;
    DWORD nFileSizeHigh;
    DWORD nFileSizeLow;
    DWORD dwReserved0; // the reparse tag of a reparse point
    DWORD dwReserved1;
    WCHAR cFileName[MAX_PATH];
    WCHAR cAlternateFileName[14];
};
using LPWIN32_FIND_DATAW = WIN32_FIND_DATAW*;

constexpr DWORD IO_REPARSE_TAG_SYMLINK = 0xA000000C;

// INVALID_HANDLE_VALUE with ERROR_FILE_NOT_FOUND when nothing matches, ERROR_PATH_NOT_FOUND when
// the folder does not exist. The mask is the last component of the path.
HANDLE FindFirstFileW(LPCWSTR fileName, LPWIN32_FIND_DATAW findData);
// FALSE with ERROR_NO_MORE_FILES after the last entry.
BOOL FindNextFileW(HANDLE findFile, LPWIN32_FIND_DATAW findData);
BOOL FindClose(HANDLE findFile);

enum FINDEX_INFO_LEVELS { FindExInfoStandard = 0, FindExInfoBasic = 1 };
enum FINDEX_SEARCH_OPS { FindExSearchNameMatch = 0, FindExSearchLimitToDirectories = 1 };
// FindFirstFileW with its options. FindExSearchLimitToDirectories is a hint, as on Windows: the
// search may leave files out (it does where the folder tells an entry's type without a look at
// the entry itself), and the caller still checks each entry's attributes.
HANDLE FindFirstFileExW(LPCWSTR fileName, FINDEX_INFO_LEVELS infoLevel, LPVOID findData, FINDEX_SEARCH_OPS searchOp,
                        LPVOID searchFilter, DWORD additionalFlags);

namespace platform {
struct HostFileInfo;
// Every entry of a folder but "." and "..", unsorted, with what a search reports of it: for callers
// that only sum or walk a tree, so they pay for no order and no copies. The name is the host's
// (ToUtf16 gives the one a search reports). `folder` is a Windows folder path ending in a
// separator; false with the last error set when it cannot be read.
bool ForEachFolderEntry(std::u16string_view folder,
                        const std::function<void(std::string_view name, const HostFileInfo& info)>& onEntry);
} // namespace platform
