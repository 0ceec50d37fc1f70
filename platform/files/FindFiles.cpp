#include "platform/files/FindFiles.h"

#include <algorithm>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <mutex>
#include <string>
#include <sys/stat.h>
#include <vector>

#include "platform/base/KernelObject.h"
#include "platform/base/LastError.h"
#include "platform/base/Utf.h"
#include "platform/files/CaseFolding.h"
#include "platform/files/HostFileInfo.h"
#include "platform/files/WildcardMask.h"
#include "platform/files/WindowsPath.h"

namespace {

// A search keeps the entries found when it started; a handle may be read from any thread.
class FindHandle : public platform::KernelObject {
public:
    std::mutex mutex;
    std::vector<WIN32_FIND_DATAW> entries;
    std::size_t next = 0;
};

struct Found {
    std::string hostName;
    std::u16string name;
    std::u16string sortKey; // the name upper-cased once, so sorting does not fold it again
    platform::HostFileInfo info;
};

std::u16string UpperCased(std::u16string_view name)
{
    std::u16string key(name);
    for (auto& c : key)
        c = platform::UpperCaseOf(c);
    return key;
}

WIN32_FIND_DATAW MakeFindData(const std::u16string& name, const platform::HostFileInfo& info)
{
    WIN32_FIND_DATAW data{};
    data.dwFileAttributes = info.attributes;
    data.ftCreationTime = info.creationTime;
    data.ftLastAccessTime = info.lastAccessTime;
    data.ftLastWriteTime = info.lastWriteTime;
    data.nFileSizeHigh = static_cast<DWORD>(info.size >> 32);
    data.nFileSizeLow = static_cast<DWORD>(info.size & 0xFFFFFFFF);
    data.dwReserved0 = info.isLink ? IO_REPARSE_TAG_SYMLINK : 0;
    std::size_t length = std::min<std::size_t>(name.size(), MAX_PATH - 1);
    std::memcpy(data.cFileName, name.data(), length * sizeof(WCHAR));
    return data;
}

bool FoundLess(const Found& a, const Found& b)
{
    auto rank = [](const Found& f) { return f.name == u"." ? 0 : f.name == u".." ? 1 : 2; };
    if (rank(a) != rank(b))
        return rank(a) < rank(b);
    return a.sortKey != b.sortKey ? a.sortKey < b.sortKey : a.hostName < b.hostName;
}

} // namespace

HANDLE FindFirstFileW(LPCWSTR fileName, LPWIN32_FIND_DATAW findData)
{
    if (!fileName || !findData) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return INVALID_HANDLE_VALUE;
    }
    std::u16string text(fileName, platform::WideLength(fileName));
    std::size_t cut = text.find_last_of(u"\\/");
    std::u16string folderText, mask;
    if (cut != std::u16string::npos) {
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
    auto parsed = platform::ParseWindowsPath(folderText);
    if (!parsed) {
        SetLastError(ERROR_PATH_NOT_FOUND);
        return INVALID_HANDLE_VALUE;
    }
    auto root = platform::ResolveRoot(*parsed);
    if (!root)
        return INVALID_HANDLE_VALUE;
    std::filesystem::path folder = platform::MatchComponents(*root, parsed->components);
    struct stat folderStatus;
    if (stat(folder.c_str(), &folderStatus) != 0 || !S_ISDIR(folderStatus.st_mode)) {
        SetLastError(ERROR_PATH_NOT_FOUND);
        return INVALID_HANDLE_VALUE;
    }

    std::vector<Found> found;
    if (!platform::HasWildcards(mask)) {
        if (auto name = platform::MatchName(folder, mask)) {
            platform::HostFileInfo info;
            if (platform::ReadHostFileInfo(folder / *name, info))
                found.push_back({*name, platform::ToUtf16(*name), {}, info});
        }
    } else {
        DIR* dir = opendir(folder.c_str());
        if (!dir) {
            platform::SetLastErrorFromHost(folder);
            return INVALID_HANDLE_VALUE;
        }
        while (dirent* entry = readdir(dir)) {
            std::string hostName = entry->d_name;
            // A root has no "." and ".." entries on Windows.
            if ((hostName == "." || hostName == "..") && parsed->IsRoot())
                continue;
            std::u16string name = platform::ToUtf16(hostName);
            if (!platform::MatchesWindowsMask(name, mask))
                continue;
            // Status relative to the open folder: no walk of the whole path for every entry.
            struct stat status;
            if (fstatat(dirfd(dir), entry->d_name, &status, AT_SYMLINK_NOFOLLOW) != 0)
                continue;
            std::u16string key = UpperCased(name);
            found.push_back({hostName, std::move(name), std::move(key), platform::HostFileInfoOf(folder / hostName, status)});
        }
        closedir(dir);
        std::sort(found.begin(), found.end(), FoundLess);
    }

    auto* handle = new FindHandle;
    handle->entries.reserve(found.size());
    for (const auto& entry : found)
        handle->entries.push_back(MakeFindData(entry.name, entry.info));
    if (handle->entries.empty()) {
        handle->Release();
        SetLastError(ERROR_FILE_NOT_FOUND);
        return INVALID_HANDLE_VALUE;
    }
    *findData = handle->entries[0];
    handle->next = 1;
    SetLastError(ERROR_SUCCESS);
    return platform::ToHandle(handle);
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
    *findData = handle->entries[handle->next++];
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
