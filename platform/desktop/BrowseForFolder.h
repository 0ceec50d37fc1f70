#pragma once
// The shell's folder browser: a modal dialog with the caller's title text, a tree of the desktop
// (My Documents, My Computer with the drives, the desktop's folders; folders sorted, filled as
// they open), OK and Cancel. The tree is a "SysTreeView32" child the callback may find, move and
// size; the callback hears BFFM_INITIALIZED once the tree is filled, before the dialog shows, and
// BFFM_SELCHANGED with the selected item's id list at every selection, the first included.

#include "platform/desktop/ItemIdLists.h"
#include "platform/user/UserTypes.h"

using BFFCALLBACK = int (*)(HWND hwnd, UINT message, LPARAM lParam, LPARAM data);

struct BROWSEINFOW {
    HWND hwndOwner;
    PCIDLIST_ABSOLUTE pidlRoot;
    LPWSTR pszDisplayName; // MAX_PATH characters
    LPCWSTR lpszTitle;
    UINT ulFlags;
    BFFCALLBACK lpfn;
    LPARAM lParam;
    int iImage;
};
using LPBROWSEINFOW = BROWSEINFOW*;

constexpr UINT BIF_RETURNONLYFSDIRS = 0x0001;
constexpr UINT BIF_DONTGOBELOWDOMAIN = 0x0002;
constexpr UINT BIF_STATUSTEXT = 0x0004;
constexpr UINT BIF_RETURNFSANCESTORS = 0x0008;
constexpr UINT BIF_EDITBOX = 0x0010;
constexpr UINT BIF_NEWDIALOGSTYLE = 0x0040;
constexpr UINT BIF_NONEWFOLDERBUTTON = 0x0200;

constexpr UINT BFFM_INITIALIZED = 1;
constexpr UINT BFFM_SELCHANGED = 2;
constexpr UINT BFFM_ENABLEOK = WM_USER + 101;
constexpr UINT BFFM_SETSELECTIONW = WM_USER + 103;
constexpr UINT BFFM_SETSTATUSTEXTW = WM_USER + 104;

// The chosen item's new id list (free it through the shell allocator), its display name and
// icon index in the caller's fields; null when the user cancels.
LPITEMIDLIST SHBrowseForFolderW(LPBROWSEINFOW info);

namespace platform {
// The ids of the browser's children.
constexpr int BrowserTitleId = 0x3742;
constexpr int BrowserTreeId = 0x3741;
constexpr int BrowserStatusId = 0x3743;
} // namespace platform
