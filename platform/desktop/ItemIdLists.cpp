/*
 * Translates between the shell's item id lists and ShellItemPath vectors, and answers the shell's
 * special-folder and path calls from them. WriteIdList lays each item out as a 2-byte size, the
 * mark byte, the kind byte and the name's UTF-16 units, then a zero size. ReadIdList walks the
 * same layout back, refusing anything out of bounds, unmarked, of an unknown kind, badly named or
 * out of place. FileSystemPath and ItemsOfPath convert between items and Windows paths, and
 * DisplayName names the last item. SHGetSpecialFolderLocation builds its lists through
 * WriteIdList, and SHGetPathFromIDListW reads them through ReadIdList and FileSystemPath.
 */
#include "platform/desktop/ItemIdLists.h"

#include <algorithm>
#include <cstring>

#include "platform/desktop/ShellMemory.h"
#include "platform/files/DriveCalls.h"
#include "platform/files/DriveTable.h"
#include "platform/files/SpecialFolders.h"

namespace platform {
namespace {

// Every record of ours starts with this byte after its size, then its kind, then the name's
// UTF-16 units without a terminator.
constexpr BYTE RecordMark = 0xB7;
// Size field (2 bytes), then mark and kind (1 byte each). A record's cb is this plus twice the
// name's length, so a drive "C:\" gives 4 + 6 = 10.
constexpr std::size_t RecordHeader = 4;
// A list not from the task allocator is trusted this far at most.
constexpr std::size_t ForeignListLimit = 0x10000;

// Empty when SHGetSpecialFolderPathW fails, which callers treat as an unknown folder.
std::u16string SpecialPath(int csidl)
{
    WCHAR buffer[MAX_PATH] = {};
    if (!SHGetSpecialFolderPathW(nullptr, buffer, csidl, TRUE))
        return {};
    return buffer;
}

// Virtual items carry no name. A drive is exactly an upper-case letter, a colon and a backslash. A
// folder name is not empty, ".", or "..", and holds no separator, colon or NUL; the view of length
// 4 makes the NUL one of the searched characters.
bool ValidName(ShellItemKind kind, const std::u16string& name)
{
    switch (kind) {
    case ShellItemKind::MyComputer:
    case ShellItemKind::MyDocuments: return name.empty();
    case ShellItemKind::Drive:
        return name.size() == 3 && ((name[0] >= u'A' && name[0] <= u'Z')) && name[1] == u':' && name[2] == u'\\';
    case ShellItemKind::Folder:
        return !name.empty() && name != u"." && name != u".."
            && name.find_first_of(std::u16string_view(u"\\/:\0", 4)) == std::u16string::npos;
    }
    return false;
}

// Where each kind may stand: My Computer and My Documents on the desktop, drives under My
// Computer, folders under anything but My Computer.
bool ValidPlace(const ShellItemPath& items, std::size_t i)
{
    // The desktop counts as a folder parent here, so a top-level folder passes and a top-level
    // drive is refused only through i > 0.
    ShellItemKind parent = i ? items[i - 1].kind : ShellItemKind::Folder;
    switch (items[i].kind) {
    case ShellItemKind::MyComputer:
    case ShellItemKind::MyDocuments: return i == 0;
    case ShellItemKind::Drive: return i > 0 && parent == ShellItemKind::MyComputer;
    case ShellItemKind::Folder: return i == 0 || parent != ShellItemKind::MyComputer;
    }
    return false;
}

} // namespace

std::optional<ShellItemPath> ReadIdList(LPCITEMIDLIST list)
{
    if (!list)
        return std::nullopt;
    const BYTE* bytes = reinterpret_cast<const BYTE*>(list);
    // The bound is the allocator's size for the block when TaskBlockSize knows it, else
    // ForeignListLimit.
    std::size_t limit = TaskBlockSize(list).value_or(ForeignListLimit);
    ShellItemPath items;
    std::size_t at = 0;
    for (;;) {
        // Each record's size field, and the final zero size, must lie within the limit; a list
        // that runs off the end is refused rather than read past.
        if (at + 2 > limit)
            return std::nullopt;
        USHORT cb = 0;
        std::memcpy(&cb, bytes + at, 2);
        if (cb == 0)
            break;
        // Example: cb = 10 at at = 0 with limit 12 passes (10 <= 12, 6 name bytes, an even count).
        // The next size field at 10 then needs 10 + 2 <= 12.
        if (cb < RecordHeader || cb > limit - at || (cb - RecordHeader) % 2 || bytes[at + 2] != RecordMark)
            return std::nullopt;
        BYTE kind = bytes[at + 3];
        // Kinds outside ShellItemKind's values 1 to 4 are refused.
        if (kind < 1 || kind > 4)
            return std::nullopt;
        ShellItem item;
        item.kind = static_cast<ShellItemKind>(kind);
        item.name.resize((cb - RecordHeader) / 2);
        if (!item.name.empty())
            std::memcpy(item.name.data(), bytes + at + RecordHeader, cb - RecordHeader);
        if (!ValidName(item.kind, item.name))
            return std::nullopt;
        items.push_back(std::move(item));
        // Checked after the push so that ValidPlace can see the item's parent at the previous
        // index.
        if (!ValidPlace(items, items.size() - 1))
            return std::nullopt;
        at += cb;
    }
    return items;
}

LPITEMIDLIST WriteIdList(const ShellItemPath& items)
{
    // 2 for the zero size that ends the list.
    std::size_t total = 2;
    for (const ShellItem& item : items)
        total += RecordHeader + item.name.size() * 2;
    auto* bytes = static_cast<BYTE*>(CoTaskMemAlloc(total));
    if (!bytes)
        return nullptr;
    std::size_t at = 0;
    for (const ShellItem& item : items) {
        auto cb = static_cast<USHORT>(RecordHeader + item.name.size() * 2);
        std::memcpy(bytes + at, &cb, 2);
        bytes[at + 2] = RecordMark;
        bytes[at + 3] = static_cast<BYTE>(item.kind);
        if (!item.name.empty())
            std::memcpy(bytes + at + RecordHeader, item.name.data(), item.name.size() * 2);
        at += cb;
    }
    bytes[at] = bytes[at + 1] = 0;
    return reinterpret_cast<LPITEMIDLIST>(bytes);
}

// Starts at the desktop's folder, so the desktop itself and folders directly on it resolve under
// it. My Computer clears the path, so a folder directly under it gives empty, and a drive or My
// Documents replaces what came before. Example: {MyComputer, Drive "C:\", Folder "a"} goes "" then
// "C:\" then "C:\a".
std::u16string FileSystemPath(const ShellItemPath& items)
{
    std::u16string path = SpecialPath(CSIDL_DESKTOPDIRECTORY);
    for (const ShellItem& item : items) {
        switch (item.kind) {
        case ShellItemKind::MyComputer: path.clear(); break;
        case ShellItemKind::MyDocuments: path = SpecialPath(CSIDL_PERSONAL); break;
        case ShellItemKind::Drive: path = item.name; break;
        case ShellItemKind::Folder:
            if (path.empty())
                return {};
            // Drive roots already end in a backslash, so "C:\" plus "a" gives "C:\a" without a
            // doubled separator.
            if (path.back() != u'\\')
                path += u'\\';
            path += item.name;
            break;
        }
    }
    return path;
}

std::optional<ShellItemPath> ItemsOfPath(std::u16string_view path)
{
    // Only paths with a drive letter; UNC and relative paths give none.
    if (path.size() < 2 || path[1] != u':')
        return std::nullopt;
    // The letter is upper-cased here so the drive record passes ValidName's "A"-"Z" rule.
    WCHAR letter = path[0] >= u'a' && path[0] <= u'z' ? static_cast<WCHAR>(path[0] - 32) : path[0];
    if (!FindDrive(letter))
        return std::nullopt;
    ShellItemPath items{{ShellItemKind::MyComputer, {}}, {ShellItemKind::Drive, std::u16string{letter, u':', u'\\'}}};
    // Empty parts from doubled or trailing separators are skipped: "c:\a\\b\" gives folders "a"
    // and "b" under "C:\".
    std::u16string_view rest = path.substr(2);
    while (!rest.empty()) {
        std::size_t cut = rest.find(u'\\');
        std::u16string_view part = rest.substr(0, cut);
        if (!part.empty()) {
            ShellItem item{ShellItemKind::Folder, std::u16string(part)};
            if (!ValidName(item.kind, item.name))
                return std::nullopt;
            items.push_back(std::move(item));
        }
        rest = cut == std::u16string_view::npos ? std::u16string_view{} : rest.substr(cut + 1);
    }
    return items;
}

std::u16string DisplayName(const ShellItemPath& items)
{
    if (items.empty())
        return u"Desktop";
    const ShellItem& last = items.back();
    switch (last.kind) {
    case ShellItemKind::MyComputer: return u"My Computer";
    case ShellItemKind::MyDocuments: return u"My Documents";
    case ShellItemKind::Folder: return last.name;
    case ShellItemKind::Drive: break;
    }
    // For a drive "C:\" this is "C:". The drive's label is used when it has one, else a name by
    // drive type; an unknown drive counts as fixed, giving "Local Disk (C:)".
    std::u16string letter = last.name.substr(0, 2);
    auto drive = FindDrive(last.name[0]);
    std::u16string label = drive ? drive->label : std::u16string{};
    if (label.empty()) {
        UINT type = drive ? drive->type : DRIVE_FIXED;
        label = type == DRIVE_REMOVABLE ? u"Removable Disk"
            : type == DRIVE_CDROM       ? u"CD Drive"
            : type == DRIVE_REMOTE      ? u"Network Drive"
                                        : u"Local Disk";
    }
    return label + u" (" + letter + u")";
}

} // namespace platform

// Desktop, My Documents and My Computer map to virtual items. Any other folder goes through its
// path, so it gives a list only when that path lies on a drive ItemsOfPath finds.
HRESULT SHGetSpecialFolderLocation(HWND, int csidl, LPITEMIDLIST* list)
{
    if (!list)
        return E_INVALIDARG;
    *list = nullptr;
    std::optional<platform::ShellItemPath> items;
    switch (csidl) {
    case CSIDL_DESKTOP: items = platform::ShellItemPath{}; break;
    case CSIDL_PERSONAL: items = platform::ShellItemPath{{platform::ShellItemKind::MyDocuments, {}}}; break;
    case CSIDL_DRIVES: items = platform::ShellItemPath{{platform::ShellItemKind::MyComputer, {}}}; break;
    default: {
        std::u16string path = platform::SpecialPath(csidl);
        if (!path.empty())
            items = platform::ItemsOfPath(path);
        break;
    }
    }
    // Also reached when the special path is empty or ItemsOfPath refuses it.
    if (!items)
        return E_INVALIDARG;
    *list = platform::WriteIdList(*items);
    return *list ? S_OK : E_OUTOFMEMORY;
}

BOOL SHGetPathFromIDListW(LPCITEMIDLIST list, LPWSTR path)
{
    if (!path)
        return FALSE;
    // Cleared first so that every later FALSE leaves an empty text.
    path[0] = 0;
    auto items = platform::ReadIdList(list);
    if (!items)
        return FALSE;
    std::u16string text = platform::FileSystemPath(*items);
    // A path that does not fit whole is refused: cut short it would name another folder.
    if (text.empty() || text.size() >= static_cast<std::size_t>(MAX_PATH))
        return FALSE;
    std::copy(text.begin(), text.end(), path);
    path[text.size()] = 0;
    return TRUE;
}
