#pragma once
// The system image list: one shared list of 16-pixel icons and one of 32-pixel icons per
// process, holding the shell's icons by kind, each added the first time it is asked for, at the
// same index in both lists for the life of the process. Index 0 is the plain document.
// SHGetFileInfoW finds an item's kind from its path, attributes or id list; it never reads a file.

#include <string_view>

#include "platform/base/WinTypes.h"
#include "platform/desktop/ShellIconPainter.h"
#include "platform/gdi/GdiTypes.h"

struct SHFILEINFOW {
    HICON hIcon;
    int iIcon;
    DWORD dwAttributes;
    WCHAR szDisplayName[MAX_PATH];
    WCHAR szTypeName[80];
};

constexpr UINT SHGFI_LARGEICON = 0x000000;
constexpr UINT SHGFI_SMALLICON = 0x000001;
constexpr UINT SHGFI_OPENICON = 0x000002;
constexpr UINT SHGFI_PIDL = 0x000008;
constexpr UINT SHGFI_USEFILEATTRIBUTES = 0x000010;
constexpr UINT SHGFI_ICON = 0x000100;
constexpr UINT SHGFI_DISPLAYNAME = 0x000200;
constexpr UINT SHGFI_SYSICONINDEX = 0x004000;

// With SHGFI_SYSICONINDEX the answer is the image list of the size asked for (the small or the
// large one) and iIcon the item's index; 0 (and iIcon 0) for a path that does not exist.
DWORD_PTR SHGetFileInfoW(LPCWSTR path, DWORD attributes, SHFILEINFOW* info, UINT infoSize, UINT flags);

namespace platform {

// The shared list of 16 (small) or 32 pixel icons.
HIMAGELIST SystemImageList(bool small);
// The index of a kind in both lists, adding it on first need.
int SystemIconIndex(ShellIconKind kind);
// The kind of a file by its name's extension alone.
ShellIconKind FileIconKind(std::u16string_view name);

} // namespace platform
