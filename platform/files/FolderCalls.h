#pragma once
// Creating and removing folders.

#include "platform/base/WinTypes.h"

// ERROR_ALREADY_EXISTS when the path exists, ERROR_PATH_NOT_FOUND when its parent does not.
BOOL CreateDirectoryW(LPCWSTR pathName, LPSECURITY_ATTRIBUTES securityAttributes);
// ERROR_DIR_NOT_EMPTY for a folder with entries; a symbolic link to a folder is removed itself,
// never the folder it points to.
BOOL RemoveDirectoryW(LPCWSTR pathName);
