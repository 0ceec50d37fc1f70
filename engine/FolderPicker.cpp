/*
 * Two shell helpers for the desktop side. One shows the shell's folder chooser, rooted at the
 * desktop, and copies out the file-system path of the chosen folder. The other gives the
 * small-icon index of a path in the system image list.
 */
#include <algorithm>

#include "engine/PathUtils.h"
#include "platform/desktop/BrowseForFolder.h"
#include "platform/desktop/ShellMemory.h"
#include "platform/desktop/SystemImageList.h"

// When given, outPath must hold MAX_PATH characters, since the whole buffer is copied into it. The
// result is nonzero only when a folder was chosen and it has a file-system path. A cancel gives 0
// and sets *cancelled to 1.
int BrowseForFolder(WCHAR* outPath, const WCHAR* title, HWND owner, int* cancelled)
{
    if (cancelled)
        *cancelled = 0;
    if (outPath)
        outPath[0] = 0;
    LPMALLOC malloc = nullptr;
    if (FAILED(SHGetMalloc(&malloc)))
        return 0;
    LPITEMIDLIST root = nullptr;
    if (FAILED(SHGetSpecialFolderLocation(owner, CSIDL_DESKTOP, &root)))
        return 0;
    WCHAR displayName[MAX_PATH] = {};
    BROWSEINFOW info{};
    info.hwndOwner = owner;
    info.pidlRoot = root;
    info.pszDisplayName = displayName;
    info.lpszTitle = title;
    // File-system folders only: with the shell's values 9 is "only file-system folders" and
    // "file-system ancestors", which both mean the same here.
    info.ulFlags = 9;
    LPITEMIDLIST chosen = SHBrowseForFolderW(&info);
    int result = 0;
    if (!chosen) {
        if (cancelled)
            *cancelled = 1;
    } else {
        WCHAR path[MAX_PATH] = {};
        result = SHGetPathFromIDListW(chosen, path);
        if (outPath)
            std::copy(path, path + MAX_PATH, outPath);
        // The shell allocates both item lists, so both go back through its allocator.
        malloc->Free(chosen);
    }
    malloc->Free(root);
    return result;
}

int GetSystemIconIndex(const WCHAR* path)
{
    SHFILEINFOW info{};
    // A failure gives 0, with no separate error value.
    if (!SHGetFileInfoW(path, 0, &info, sizeof info, SHGFI_SYSICONINDEX | SHGFI_SMALLICON))
        return 0;
    return info.iIcon;
}
