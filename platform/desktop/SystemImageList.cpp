/*
 * Keeps the process's two shell image lists, small and large, and fills them with icons painted by
 * PaintShellIcon only as each kind is first needed. Table builds both lists once, with the plain
 * document at index 0. IndexLocked adds a kind to both lists together, so a kind's index is the
 * same in each. SHGetFileInfoW works out an item's kind from an id list (KindOfItems) or a path
 * (FolderKind, FileIconKind), gets its index through SystemIconIndex under the table lock, and
 * fills SHFILEINFOW from it.
 */
#include "platform/desktop/SystemImageList.h"

#include <algorithm>
#include <array>
#include <mutex>
#include <string>

#include "platform/desktop/FolderListing.h"
#include "platform/desktop/ItemIdLists.h"
#include "platform/files/DriveCalls.h"
#include "platform/files/DriveTable.h"
#include "platform/files/FileAttributes.h"
#include "platform/files/SpecialFolders.h"
#include "platform/gdi/DeviceContext.h"
#include "platform/gdi/GdiObjects.h"
#include "platform/gdi/ImageList.h"
#include "platform/gdi/Shapes.h"

namespace platform {
namespace {

// AddIcon fills the square with this colour before painting, and ImageList_AddMasked is given it
// as the colour to mask, so whatever the painter leaves untouched becomes the mask.
constexpr COLORREF MaskColour = RGB(255, 0, 255);

// index holds each kind's position in both lists, -1 until the kind is added. lock guards index
// and the additions; the two handles are set once in Table and then only read.
struct IconTable {
    std::mutex lock;
    HIMAGELIST small = nullptr;
    HIMAGELIST large = nullptr;
    std::array<int, static_cast<std::size_t>(ShellIconKind::Count)> index{};
};

// Paints into a fresh memory bitmap: the mask colour first, then the icon over it. The bitmap is
// deselected from the context before the list receives it, then deleted along with the context.
void AddIcon(HIMAGELIST list, ShellIconKind kind, int size)
{
    HDC dc = CreateCompatibleDC(nullptr);
    HBITMAP bitmap = CreateBitmap(size, size, 1, 32, nullptr);
    HGDIOBJ old = SelectObject(dc, bitmap);
    RECT all{0, 0, size, size};
    HBRUSH mask = CreateSolidBrush(MaskColour);
    FillRect(dc, &all, mask);
    DeleteObject(mask);
    PaintShellIcon(dc, kind, size);
    SelectObject(dc, old);
    ImageList_AddMasked(list, bitmap, MaskColour);
    DeleteObject(bitmap);
    DeleteDC(dc);
}

// Callers hold the table's lock.
int IndexLocked(IconTable& table, ShellIconKind kind)
{
    int& index = table.index[static_cast<std::size_t>(kind)];
    // First request for this kind. It is appended to both lists one after the other, so they grow
    // in step and the new image is last in each. Its index is the small list's count minus one:
    // with the document and a folder already added, a third kind gets 3 - 1 = 2.
    if (index < 0) {
        AddIcon(table.small, kind, 16);
        AddIcon(table.large, kind, 32);
        index = ImageList_GetImageCount(table.small) - 1;
    }
    return index;
}

IconTable& Table()
{
    // A function-local static, so the lambda runs once even when threads race on first use. The
    // table is never deleted and stays usable until the process ends.
    static IconTable* table = [] {
        auto* t = new IconTable;
        // -1 marks every kind as absent, since 0 is a real index.
        t->index.fill(-1);
        t->small = ImageList_Create(16, 16, ILC_COLOR24 | ILC_MASK, 16, 8);
        t->large = ImageList_Create(32, 32, ILC_COLOR24 | ILC_MASK, 16, 8);
        platform::ui::MarkImageListShared(t->small);
        platform::ui::MarkImageListShared(t->large);
        // Called without the lock, because no other thread can reach the table before the static
        // is set.
        IndexLocked(*t, ShellIconKind::Document); // index 0, the answer for anything unknown
        return t;
    }();
    return *table;
}

bool SamePath(std::u16string_view a, std::u16string_view b)
{
    auto trim = [](std::u16string_view t) {
        while (t.size() > 3 && t.back() == u'\\')
            t.remove_suffix(1);
        return FoldCase(t);
    };
    return trim(a) == trim(b);
}

ShellIconKind DriveKind(WCHAR letter)
{
    // A letter missing from the drive table counts as fixed, as does any type not listed below.
    auto drive = FindDrive(letter);
    UINT type = drive ? drive->type : DRIVE_FIXED;
    switch (type) {
    case DRIVE_REMOVABLE: return ShellIconKind::RemovableDrive;
    case DRIVE_CDROM: return ShellIconKind::CdDrive;
    case DRIVE_REMOTE: return ShellIconKind::NetworkDrive;
    default: return ShellIconKind::FixedDrive;
    }
}

std::u16string Special(int csidl)
{
    WCHAR buffer[MAX_PATH] = {};
    // Read afresh on each folder lookup rather than kept.
    return SHGetSpecialFolderPathW(nullptr, buffer, csidl, FALSE) ? std::u16string(buffer) : std::u16string();
}

ShellIconKind FolderKind(std::u16string_view path, bool open)
{
    if (path.size() == 3 && path[1] == u':' && path[2] == u'\\') {
        WCHAR letter = path[0] >= u'a' && path[0] <= u'z' ? static_cast<WCHAR>(path[0] - 32) : path[0];
        return DriveKind(letter);
    }
    if (SamePath(path, Special(CSIDL_PERSONAL)))
        return ShellIconKind::MyDocuments;
    return open ? ShellIconKind::OpenFolder : ShellIconKind::Folder;
}

std::optional<ShellIconKind> KindOfItems(const ShellItemPath& items, bool open)
{
    // An empty id list is the desktop itself. Virtual items decide by their kind alone. A folder
    // item goes through its file-system path and attributes, so a path that no longer exists gives
    // none, and SHGetFileInfoW then returns 0.
    if (items.empty())
        return ShellIconKind::Desktop;
    const ShellItem& last = items.back();
    switch (last.kind) {
    case ShellItemKind::MyComputer: return ShellIconKind::MyComputer;
    case ShellItemKind::MyDocuments: return ShellIconKind::MyDocuments;
    case ShellItemKind::Drive: return DriveKind(last.name[0]);
    case ShellItemKind::Folder: break;
    }
    std::u16string path = FileSystemPath(items);
    DWORD attributes = path.empty() ? INVALID_FILE_ATTRIBUTES : GetFileAttributesW(path.c_str());
    if (attributes == INVALID_FILE_ATTRIBUTES)
        return std::nullopt;
    return (attributes & FILE_ATTRIBUTE_DIRECTORY) ? FolderKind(path, open) : FileIconKind(last.name);
}

} // namespace

HIMAGELIST SystemImageList(bool small)
{
    IconTable& table = Table();
    return small ? table.small : table.large;
}

// The lock keeps two threads from adding the same new kind twice or reading an index before it is
// set.
int SystemIconIndex(ShellIconKind kind)
{
    IconTable& table = Table();
    std::lock_guard guard(table.lock);
    return IndexLocked(table, kind);
}

ShellIconKind FileIconKind(std::u16string_view name)
{
    // Only the text after the last dot counts: archive.tar.gz is looked up as gz. A name with no
    // dot, an unknown extension or a trailing dot is a plain Document.
    std::size_t dot = name.rfind(u'.');
    if (dot == std::u16string_view::npos)
        return ShellIconKind::Document;
    std::u16string ext = FoldCase(name.substr(dot + 1));
    struct Entry {
        const char16_t* ext;
        ShellIconKind kind;
    };
    static const Entry table[] = {
        {u"txt", ShellIconKind::TextFile}, {u"log", ShellIconKind::TextFile}, {u"ini", ShellIconKind::TextFile},
        {u"exe", ShellIconKind::Program}, {u"com", ShellIconKind::Program}, {u"bat", ShellIconKind::Program},
        {u"zip", ShellIconKind::Archive}, {u"rar", ShellIconKind::Archive}, {u"gz", ShellIconKind::Archive},
        {u"wav", ShellIconKind::Sound}, {u"mp3", ShellIconKind::Sound}, {u"ogg", ShellIconKind::Sound},
        {u"bmp", ShellIconKind::Picture}, {u"jpg", ShellIconKind::Picture}, {u"png", ShellIconKind::Picture},
        {u"gif", ShellIconKind::Picture}, {u"ico", ShellIconKind::Picture},
        {u"htm", ShellIconKind::WebPage}, {u"html", ShellIconKind::WebPage}, {u"url", ShellIconKind::WebPage},
    };
    for (const Entry& e : table)
        if (ext == e.ext)
            return e.kind;
    return ShellIconKind::Document;
}

} // namespace platform

DWORD_PTR SHGetFileInfoW(LPCWSTR path, DWORD attributes, SHFILEINFOW* info, UINT infoSize, UINT flags)
{
    using namespace platform;
    // A null path or a short record fails before the record is written. Past this check, the icon,
    // the index and both names are cleared, so an early return leaves no stale fields.
    if (!path || (info && infoSize < sizeof(SHFILEINFOW)))
        return 0;
    if (info) {
        info->hIcon = nullptr;
        info->iIcon = 0;
        info->szDisplayName[0] = 0;
        info->szTypeName[0] = 0;
    }
    bool open = flags & SHGFI_OPENICON;
    std::optional<ShellIconKind> kind;
    std::u16string name;
    if (flags & SHGFI_PIDL) {
        // With SHGFI_PIDL the path pointer carries an id list, not text.
        auto items = ReadIdList(reinterpret_cast<LPCITEMIDLIST>(path));
        if (!items)
            return 0;
        kind = KindOfItems(*items, open);
        name = DisplayName(*items);
    } else {
        std::u16string_view text(path);
        std::size_t cut = text.find_last_of(u'\\');
        // The display name is the text after the last backslash. For a path ending in one, such as
        // C:\, that is empty, and the on-disk branch below falls back to the whole path.
        name = std::u16string(cut == std::u16string_view::npos ? text : text.substr(cut + 1));
        if (flags & SHGFI_USEFILEATTRIBUTES) {
            // Nothing on disk is read here. The caller's attributes choose folder or file, so a
            // directory never gets a drive or Documents icon this way.
            kind = (attributes & FILE_ATTRIBUTE_DIRECTORY) ? (open ? ShellIconKind::OpenFolder : ShellIconKind::Folder)
                                                           : FileIconKind(name);
        } else {
            // Only the entry's attributes are read, never the file itself.
            DWORD found = GetFileAttributesW(path);
            if (found == INVALID_FILE_ATTRIBUTES)
                return 0;
            kind = (found & FILE_ATTRIBUTE_DIRECTORY) ? FolderKind(text, open) : FileIconKind(name);
            if (name.empty())
                name = text;
        }
    }
    if (!kind)
        return 0;
    // May add the kind to both lists on its first use.
    int index = SystemIconIndex(*kind);
    if (info) {
        info->iIcon = index;
        if (flags & SHGFI_DISPLAYNAME) {
            // Caps the copy at MAX_PATH - 1 so the terminator always fits.
            std::size_t n = std::min<std::size_t>(name.size(), MAX_PATH - 1);
            std::copy_n(name.begin(), n, info->szDisplayName);
            info->szDisplayName[n] = 0;
        }
        if (flags & SHGFI_ICON)
            info->hIcon = ImageList_GetIcon(SystemImageList(flags & SHGFI_SMALLICON), index, 0);
    }
    // Returns the list handle instead of 1, the same list whose index went into iIcon.
    if (flags & SHGFI_SYSICONINDEX)
        return reinterpret_cast<DWORD_PTR>(SystemImageList(flags & SHGFI_SMALLICON));
    return 1;
}
