/*
 * Lists a folder through FindFirstFileExW. Walk visits each entry that is not ".", ".." or hidden,
 * optionally folders only, until the visitor returns false. ListShellEntries collects every such
 * entry and sorts folders before files, each group by case-folded name. HasShownSubfolder stops at
 * the first visible folder.
 */
#include "platform/desktop/FolderListing.h"

#include <algorithm>

#include "platform/files/FindFiles.h"

namespace platform {
namespace {

template <typename Visit>
void Walk(std::u16string_view folder, bool foldersOnly, Visit visit)
{
    std::u16string mask(folder);
    // A backslash is added only when missing, so both "C:\a" and "C:\a\" become the mask "C:\a\*".
    if (mask.empty() || mask.back() != u'\\')
        mask += u'\\';
    mask += u'*';
    WIN32_FIND_DATAW data{};
    HANDLE find = FindFirstFileExW(mask.c_str(), FindExInfoBasic, &data,
        foldersOnly ? FindExSearchLimitToDirectories : FindExSearchNameMatch, nullptr, 0);
    if (find == INVALID_HANDLE_VALUE)
        return;
    do {
        std::u16string_view name(data.cFileName);
        if (name == u"." || name == u".." || (data.dwFileAttributes & FILE_ATTRIBUTE_HIDDEN))
            continue;
        bool isFolder = data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY;
        // The directory-limited search can still return files, so the attribute is checked here as
        // well.
        if (foldersOnly && !isFolder)
            continue;
        if (!visit(ListedEntry{std::u16string(name), isFolder, data.dwFileAttributes}))
            break;
    } while (FindNextFileW(find, &data));
    FindClose(find);
}

} // namespace

std::u16string FoldCase(std::u16string_view text)
{
    std::u16string out(text);
    for (char16_t& c : out)
        if (c >= u'A' && c <= u'Z')
            c = static_cast<char16_t>(c + 32);
    return out;
}

std::vector<ListedEntry> ListShellEntries(std::u16string_view folder, bool foldersOnly)
{
    std::vector<ListedEntry> entries;
    Walk(folder, foldersOnly, [&](ListedEntry entry) {
        entries.push_back(std::move(entry));
        return true;
    });
    // Folded keys are computed once per entry rather than on every comparison.
    std::vector<std::u16string> keys;
    std::vector<std::size_t> order(entries.size());
    for (std::size_t i = 0; i < entries.size(); ++i) {
        keys.push_back(FoldCase(entries[i].name));
        order[i] = i;
    }
    // Folders come first, then names by folded key. stable_sort keeps find order for names equal
    // after folding, e.g. "Readme" and "README".
    std::stable_sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) {
        if (entries[a].folder != entries[b].folder)
            return entries[a].folder;
        return keys[a] < keys[b];
    });
    std::vector<ListedEntry> sorted;
    sorted.reserve(entries.size());
    for (std::size_t i : order)
        sorted.push_back(std::move(entries[i]));
    return sorted;
}

bool HasShownSubfolder(std::u16string_view folder)
{
    bool found = false;
    Walk(folder, true, [&](const ListedEntry&) {
        found = true;
        return false;
    });
    return found;
}

} // namespace platform
