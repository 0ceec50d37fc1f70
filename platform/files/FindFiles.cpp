#include "platform/files/FindFiles.h"

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <mutex>
#include <string>
#include <string_view>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

#include "platform/base/KernelObject.h"
#include "platform/base/LastError.h"
#include "platform/base/Utf.h"
#include "platform/files/CaseFolding.h"
#include "platform/files/HostFileInfo.h"
#include "platform/files/WildcardMask.h"
#include "platform/files/WindowsPath.h"

namespace {

// One entry of a search. Its texts live in the search's pools, so a folder of thousands of
// entries costs a few allocations, not several per entry.
struct Entry {
    std::uint32_t name = 0, length = 0; // the name
    std::uint32_t key = 0;              // its upper-cased sort key, 2 * length bytes
    std::uint32_t hostName = 0, hostLength = 0;
    int rank = 2; // "." first, ".." next, then the rest by key
    platform::HostFileInfo info;
};

// A search keeps the entries found when it started; a handle may be read from any thread.
class FindHandle : public platform::KernelObject {
public:
    std::mutex mutex;
    std::u16string text;
    std::string keys; // each key's code units high byte first, so bytewise order is code-unit order
    std::string hostText;
    std::vector<Entry> entries;
    std::size_t next = 0;

    std::u16string_view Name(const Entry& e) const { return std::u16string_view(text).substr(e.name, e.length); }
    std::string_view Key(const Entry& e) const { return std::string_view(keys).substr(e.key, 2 * std::size_t{e.length}); }
    std::string_view HostName(const Entry& e) const { return std::string_view(hostText).substr(e.hostName, e.hostLength); }

    // Adds the entry when its name matches the mask; the name is converted once, in place.
    bool Add(std::string_view host, std::u16string_view mask, Entry& entry)
    {
        entry.name = static_cast<std::uint32_t>(text.size());
        if (std::all_of(host.begin(), host.end(), [](char c) { return static_cast<unsigned char>(c) < 0x80; }))
            text.append(host.begin(), host.end());
        else
            text += platform::ToUtf16(host);
        entry.length = static_cast<std::uint32_t>(text.size() - entry.name);
        if (!mask.empty() && !platform::MatchesWindowsMask(Name(entry), mask)) {
            text.resize(entry.name);
            return false;
        }
        entry.key = static_cast<std::uint32_t>(keys.size());
        for (std::size_t i = entry.name; i < entry.name + entry.length; ++i) {
            WCHAR upper = platform::UpperCaseOf(text[i]);
            keys.push_back(static_cast<char>(upper >> 8));
            keys.push_back(static_cast<char>(upper & 0xFF));
        }
        entry.hostName = static_cast<std::uint32_t>(hostText.size());
        entry.hostLength = static_cast<std::uint32_t>(host.size());
        hostText += host;
        entry.rank = host == "." ? 0 : host == ".." ? 1 : 2;
        return true;
    }

    // Takes back the texts of the entry added last.
    void Drop(const Entry& entry)
    {
        text.resize(entry.name);
        keys.resize(entry.key);
        hostText.resize(entry.hostName);
    }

    bool Before(const Entry& a, const Entry& b) const
    {
        if (a.rank != b.rank)
            return a.rank < b.rank;
        int order = Key(a).compare(Key(b));
        return order != 0 ? order < 0 : HostName(a) < HostName(b);
    }

    // Sorts by Before. Names in one folder tend to share a beginning ("IMG_0001", "IMG_0002"), so
    // each entry is ranked first by the eight key bytes after the part all keys share, as one
    // number; only entries equal there are compared in full, and the entries move once.
    void Sort()
    {
        if (entries.size() < 2)
            return;
        std::size_t shared = std::string_view::npos;
        std::string_view first;
        for (const Entry& e : entries) {
            if (e.rank < 2)
                continue;
            std::string_view key = Key(e);
            if (shared == std::string_view::npos) {
                first = key;
                shared = key.size();
                continue;
            }
            std::size_t i = 0;
            while (i < shared && i < key.size() && key[i] == first[i])
                ++i;
            shared = i;
        }
        if (shared == std::string_view::npos)
            shared = 0;
        struct Order {
            std::uint64_t prefix;
            std::uint32_t index;
        };
        std::vector<Order> order(entries.size());
        for (std::size_t i = 0; i < entries.size(); ++i) {
            std::string_view key = Key(entries[i]);
            std::uint64_t prefix = 0;
            for (std::size_t j = 0; j < 8; ++j)
                prefix = (prefix << 8) | (shared + j < key.size() ? static_cast<unsigned char>(key[shared + j]) : 0u);
            // "." and ".." come first whatever their keys.
            if (entries[i].rank < 2)
                prefix = 0;
            order[i] = {prefix, static_cast<std::uint32_t>(i)};
        }
        std::sort(order.begin(), order.end(), [this](const Order& a, const Order& b) {
            if (a.prefix != b.prefix)
                return a.prefix < b.prefix;
            return Before(entries[a.index], entries[b.index]);
        });
        std::vector<Entry> sorted;
        sorted.reserve(entries.size());
        for (const Order& o : order)
            sorted.push_back(entries[o.index]);
        entries.swap(sorted);
    }

    void Fill(const Entry& entry, WIN32_FIND_DATAW& data) const
    {
        const platform::HostFileInfo& info = entry.info;
        data.dwFileAttributes = info.attributes;
        data.ftCreationTime = info.creationTime;
        data.ftLastAccessTime = info.lastAccessTime;
        data.ftLastWriteTime = info.lastWriteTime;
        data.nFileSizeHigh = static_cast<DWORD>(info.size >> 32);
        data.nFileSizeLow = static_cast<DWORD>(info.size & 0xFFFFFFFF);
        data.dwReserved0 = info.isLink ? IO_REPARSE_TAG_SYMLINK : 0;
        data.dwReserved1 = 0;
        std::size_t length = std::min<std::size_t>(entry.length, MAX_PATH - 1);
        std::memcpy(data.cFileName, text.data() + entry.name, length * sizeof(WCHAR));
        data.cFileName[length] = 0;
        std::memset(data.cAlternateFileName, 0, sizeof data.cAlternateFileName);
    }
};

// The search's folder, opened; INVALID with the last error set as Windows reports a bad folder.
int OpenFolder(const std::filesystem::path& folder)
{
    int fd = open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd >= 0)
        return fd;
    int error = errno;
    struct stat status;
    if (stat(folder.c_str(), &status) != 0 || !S_ISDIR(status.st_mode)) {
        SetLastError(ERROR_PATH_NOT_FOUND);
    } else {
        errno = error;
        platform::SetLastErrorFromHost(folder);
    }
    return -1;
}

// The host folder of a Windows folder path, resolved once and opened; -1 with the last error set.
int OpenWindowsFolder(std::u16string_view folderText, std::filesystem::path& folder, bool& isRoot)
{
    auto parsed = platform::ParseWindowsPath(folderText);
    if (!parsed) {
        SetLastError(ERROR_PATH_NOT_FOUND);
        return -1;
    }
    auto root = platform::ResolveRoot(*parsed);
    if (!root)
        return -1;
    folder = platform::MatchComponents(*root, parsed->components);
    isRoot = parsed->IsRoot();
    return OpenFolder(folder);
}

// Every entry of the open folder whose name matches the mask, with its status read relative to
// the folder, so no entry walks the folder's path again. Takes the descriptor over.
bool ReadFolder(int fd, bool isRoot, std::u16string_view mask, bool foldersOnly, FindHandle& handle)
{
    DIR* dir = fdopendir(fd);
    if (!dir) {
        close(fd);
        return false;
    }
    // "*" and "*.*" match every name: no need to test each.
    if (mask == u"*" || mask == u"*.*")
        mask = {};
    while (dirent* found = readdir(dir)) {
        std::string_view host = found->d_name;
        // A root has no "." and ".." entries on Windows.
        if ((host == "." || host == "..") && isRoot)
            continue;
        if (foldersOnly && found->d_type != DT_DIR && found->d_type != DT_LNK && found->d_type != DT_UNKNOWN)
            continue;
        Entry entry;
        if (!handle.Add(host, mask, entry))
            continue;
        struct stat status;
        if (fstatat(fd, found->d_name, &status, AT_SYMLINK_NOFOLLOW) != 0) {
            handle.Drop(entry);
            continue;
        }
        entry.info = platform::HostFileInfoAt(fd, found->d_name, status);
        handle.entries.push_back(entry);
    }
    closedir(dir);
    handle.Sort();
    return true;
}

HANDLE StartSearch(LPCWSTR fileName, LPWIN32_FIND_DATAW findData, bool foldersOnly)
{
    if (!fileName || !findData) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return INVALID_HANDLE_VALUE;
    }
    std::u16string_view text(fileName, platform::WideLength(fileName));
    std::size_t cut = text.find_last_of(u"\\/");
    std::u16string_view folderText, mask;
    if (cut != std::u16string_view::npos) {
        folderText = text.substr(0, cut + 1);
        mask = text.substr(cut + 1);
    } else if (text.size() >= 2 && text[1] == u':') {
        folderText = text.substr(0, 2);
        mask = text.substr(2);
    } else {
        SetLastError(ERROR_PATH_NOT_FOUND);
        return INVALID_HANDLE_VALUE;
    }
    if (mask.empty()) {
        SetLastError(ERROR_FILE_NOT_FOUND);
        return INVALID_HANDLE_VALUE;
    }
    std::filesystem::path folder;
    bool isRoot = false;
    int fd = OpenWindowsFolder(folderText, folder, isRoot);
    if (fd < 0)
        return INVALID_HANDLE_VALUE;

    auto* handle = new FindHandle;
    if (!platform::HasWildcards(mask)) {
        if (auto name = platform::MatchName(folder, mask)) {
            struct stat status;
            Entry entry;
            if (fstatat(fd, name->c_str(), &status, AT_SYMLINK_NOFOLLOW) == 0 && handle->Add(*name, {}, entry)) {
                entry.info = platform::HostFileInfoAt(fd, name->c_str(), status);
                handle->entries.push_back(entry);
            }
        }
        close(fd);
    } else if (!ReadFolder(fd, isRoot, mask, foldersOnly, *handle)) {
        handle->Release();
        platform::SetLastErrorFromHost(folder);
        return INVALID_HANDLE_VALUE;
    }
    if (handle->entries.empty()) {
        handle->Release();
        SetLastError(ERROR_FILE_NOT_FOUND);
        return INVALID_HANDLE_VALUE;
    }
    handle->Fill(handle->entries[0], *findData);
    handle->next = 1;
    SetLastError(ERROR_SUCCESS);
    return platform::ToHandle(handle);
}

} // namespace

HANDLE FindFirstFileW(LPCWSTR fileName, LPWIN32_FIND_DATAW findData)
{
    return StartSearch(fileName, findData, false);
}

HANDLE FindFirstFileExW(LPCWSTR fileName, FINDEX_INFO_LEVELS infoLevel, LPVOID findData, FINDEX_SEARCH_OPS searchOp,
                        LPVOID searchFilter, DWORD)
{
    if ((infoLevel != FindExInfoStandard && infoLevel != FindExInfoBasic) ||
        (searchOp != FindExSearchNameMatch && searchOp != FindExSearchLimitToDirectories) || searchFilter) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return INVALID_HANDLE_VALUE;
    }
    return StartSearch(fileName, static_cast<LPWIN32_FIND_DATAW>(findData), searchOp == FindExSearchLimitToDirectories);
}

BOOL FindNextFileW(HANDLE findFile, LPWIN32_FIND_DATAW findData)
{
    auto* handle = platform::FromHandle<FindHandle>(findFile);
    if (!handle || !findData) {
        SetLastError(ERROR_INVALID_HANDLE);
        return FALSE;
    }
    std::lock_guard lock(handle->mutex);
    if (handle->next >= handle->entries.size()) {
        SetLastError(ERROR_NO_MORE_FILES);
        return FALSE;
    }
    handle->Fill(handle->entries[handle->next++], *findData);
    return TRUE;
}

BOOL FindClose(HANDLE findFile)
{
    auto* handle = platform::FromHandle<FindHandle>(findFile);
    if (!handle) {
        SetLastError(ERROR_INVALID_HANDLE);
        return FALSE;
    }
    handle->Release();
    return TRUE;
}

bool platform::ForEachFolderEntry(std::u16string_view folderText,
                                  const std::function<void(std::string_view, const HostFileInfo&)>& onEntry)
{
    std::filesystem::path folder;
    bool isRoot = false;
    int fd = OpenWindowsFolder(folderText, folder, isRoot);
    if (fd < 0)
        return false;
    DIR* dir = fdopendir(fd);
    if (!dir) {
        close(fd);
        platform::SetLastErrorFromHost(folder);
        return false;
    }
    while (dirent* found = readdir(dir)) {
        std::string_view name = found->d_name;
        if (name == "." || name == "..")
            continue;
        struct stat status;
        // An entry gone since the folder was read is left out, as a search leaves it out.
        if (fstatat(fd, found->d_name, &status, AT_SYMLINK_NOFOLLOW) != 0)
            continue;
        onEntry(name, platform::HostFileInfoAt(fd, found->d_name, status));
    }
    closedir(dir);
    SetLastError(ERROR_SUCCESS);
    return true;
}
