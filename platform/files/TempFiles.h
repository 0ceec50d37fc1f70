#pragma once
// The user's temporary folder and unique temporary file names in any folder.

#include "platform/base/WinTypes.h"

// "C:\Documents and Settings\<user>\Local Settings\Temp\" (with the backslash); the length without
// the terminator, or the size needed with it when the buffer is too short.
DWORD GetTempPathW(DWORD bufferLength, LPWSTR buffer);
// pathName\ + up to three characters of prefix + the unique number in hex + ".tmp". A unique
// number of 0 picks a free one and creates the empty file; another is used as given and nothing
// is created. The number used, or 0 (ERROR_DIRECTORY when the folder does not exist).
UINT GetTempFileNameW(LPCWSTR pathName, LPCWSTR prefixString, UINT unique, LPWSTR tempFileName);
