#pragma once
// Item id lists: where a shell item sits, from the desktop down, as records each prefixed by its
// size and ended by a zero size. Ours hold a kind and a name: My Computer, My Documents, a drive
// ("C:\"), a folder or file name. Readers keep within each record's size (and within the block
// the task allocator gave, when it is one of its blocks), and refuse records of other makers.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/base/WinTypes.h"
#include "platform/com/ComBase.h"
#include "platform/files/SpecialFolders.h"

#pragma pack(push, 1)
struct SHITEMID {
    USHORT cb; // the record's size, this field included
    BYTE abID[1];
};
struct ITEMIDLIST {
    SHITEMID mkid;
};
#pragma pack(pop)
using LPITEMIDLIST = ITEMIDLIST*;
using LPCITEMIDLIST = const ITEMIDLIST*;
using PIDLIST_ABSOLUTE = ITEMIDLIST*;
using PCIDLIST_ABSOLUTE = const ITEMIDLIST*;

constexpr int CSIDL_DRIVES = 0x0011;

// A new list (free it with CoTaskMemFree or the shell allocator); E_INVALIDARG for a folder
// the shell does not know.
HRESULT SHGetSpecialFolderLocation(HWND owner, int csidl, LPITEMIDLIST* list);
// The item's file-system path into path (MAX_PATH characters). FALSE, with an empty text, for a
// virtual item (My Computer), a list that is not ours or is cut short, and a path of MAX_PATH
// characters or more, which would not fit whole.
BOOL SHGetPathFromIDListW(LPCITEMIDLIST list, LPWSTR path);

namespace platform {

enum class ShellItemKind : BYTE { MyComputer = 1, MyDocuments = 2, Drive = 3, Folder = 4 };

struct ShellItem {
    ShellItemKind kind = ShellItemKind::Folder;
    std::u16string name; // "C:\" for a drive, the entry's name for a folder or file
    bool operator==(const ShellItem&) const = default;
};
// The items below the desktop; empty for the desktop itself.
using ShellItemPath = std::vector<ShellItem>;

// The items of a list; none when it is not one of ours or does not hold together.
std::optional<ShellItemPath> ReadIdList(LPCITEMIDLIST list);
// A new list from the task allocator.
LPITEMIDLIST WriteIdList(const ShellItemPath& items);
// The Windows path of the items ("C:\", "C:\a\b"); empty for a virtual item.
std::u16string FileSystemPath(const ShellItemPath& items);
// The items of a drive path, under My Computer; none for a path without a known drive.
std::optional<ShellItemPath> ItemsOfPath(std::u16string_view path);
// What the shell shows for the last item: "Desktop", "My Documents", "My Computer",
// "Local Disk (C:)" or the drive's label, a folder's name.
std::u16string DisplayName(const ShellItemPath& items);

} // namespace platform
