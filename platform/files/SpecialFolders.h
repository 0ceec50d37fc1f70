#pragma once
// The shell's special folders of this user, as Windows XP lays them out on drive C:.

#include "platform/base/WinTypes.h"

constexpr int CSIDL_DESKTOP = 0x0000;
constexpr int CSIDL_PERSONAL = 0x0005;
constexpr int CSIDL_FAVORITES = 0x0006;
constexpr int CSIDL_DESKTOPDIRECTORY = 0x0010;
constexpr int CSIDL_APPDATA = 0x001A;
constexpr int CSIDL_LOCAL_APPDATA = 0x001C;
constexpr int CSIDL_PROGRAM_FILES = 0x0026;
constexpr int CSIDL_COMMON_DOCUMENTS = 0x002E;
constexpr int CSIDL_CDBURN_AREA = 0x003B;
constexpr int CSIDL_FLAG_CREATE = 0x8000;

// The folder's path without a trailing backslash into path (MAX_PATH characters). FALSE for an
// unknown folder, and for a missing one unless create is set (then it is created).
BOOL SHGetSpecialFolderPathW(HWND owner, LPWSTR path, int csidl, BOOL create);

// The system folder, "C:\WINDOWS\system32", without a trailing backslash: the number of characters
// copied, or, when size is too small, the size needed (terminator included) and nothing copied.
UINT GetSystemDirectoryW(LPWSTR buffer, UINT size);
