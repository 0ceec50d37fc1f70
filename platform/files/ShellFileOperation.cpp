#include "platform/files/ShellFileOperation.h"

#include <algorithm>
#include <optional>
#include <dirent.h>
#include <fcntl.h>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

#include "platform/base/LastError.h"
#include "platform/base/Utf.h"
#include "platform/files/FolderNameCache.h"
#include "platform/files/HostFileCopy.h"
#include "platform/files/HostFileInfo.h"
#include "platform/files/PathResolver.h"
#include "platform/files/WildcardMask.h"

namespace {

namespace fs = std::filesystem;

// The shell's own code for a copy of a folder into itself.
constexpr int DE_DESTSUBTREE = 0x76;

std::vector<std::u16string> SplitList(PCZZWSTR list)
{
    std::vector<std::u16string> items;
    if (!list)
        return items;
    while (*list) {
        std::size_t length = platform::WideLength(list);
        std::u16string item(list, length);
        while (item.size() > 3 && (item.back() == u'\\' || item.back() == u'/'))
            item.pop_back();
        items.push_back(std::move(item));
        list += length + 1;
    }
    return items;
}

bool IsFolder(const fs::path& path)
{
    struct stat status;
    return stat(path.c_str(), &status) == 0 && S_ISDIR(status.st_mode);
}

bool Exists(const fs::path& path)
{
    struct stat status;
    return lstat(path.c_str(), &status) == 0;
}

bool MakeFolders(const fs::path& folder)
{
    if (IsFolder(folder))
        return true;
    std::error_code ec;
    fs::create_directories(folder, ec);
    platform::ForgetBatchFolders(folder.native());
    if (!IsFolder(folder)) {
        SetLastError(ec ? platform::WindowsErrorOf(ec.value(), folder) : ERROR_ALREADY_EXISTS);
        return false;
    }
    return true;
}

// A source's own status (a link not followed); false with the last error set.
bool ReadStatus(const fs::path& path, struct stat& status)
{
    if (lstat(path.c_str(), &status) == 0)
        return true;
    platform::SetLastErrorFromHost(path);
    return false;
}

// Whether the entry of this status is a folder or a link to one.
bool IsFolder(const fs::path& path, const struct stat& linkStatus)
{
    return S_ISDIR(linkStatus.st_mode) || (S_ISLNK(linkStatus.st_mode) && IsFolder(path));
}

// What is known of a target before its copy: nothing yet, missing, or there with this status.
struct TargetState {
    bool known = false;
    bool exists = false;
    struct stat status {};
};

bool CopyOne(const fs::path& from, const struct stat& status, const fs::path& to, TargetState target = {});

bool CopyFolder(const fs::path& from, const fs::path& to)
{
    if (!MakeFolders(to))
        return false;
    DIR* dir = opendir(from.c_str());
    if (!dir) {
        platform::SetLastErrorFromHost(from);
        return false;
    }
    std::vector<std::string> names;
    while (dirent* entry = readdir(dir)) {
        std::string name = entry->d_name;
        if (name != "." && name != "..")
            names.push_back(name);
    }
    closedir(dir);
    for (const auto& name : names) {
        struct stat status;
        if (!ReadStatus(from / name, status) || !CopyOne(from / name, status, to / name))
            return false;
    }
    // The folder's own time last: copying its entries has just changed it.
    struct stat status;
    if (stat(from.c_str(), &status) == 0) {
        timespec times[2] = {status.st_atim, status.st_mtim};
        utimensat(AT_FDCWD, to.c_str(), times, 0);
    }
    return true;
}

// Copies the entry whose own status the caller has just read.
bool CopyOne(const fs::path& from, const struct stat& status, const fs::path& to, TargetState target)
{
    if (S_ISLNK(status.st_mode)) {
        // A link is copied as a link, so a link to a parent folder cannot loop the copy.
        std::error_code ec;
        if (Exists(to))
            fs::remove(to, ec);
        fs::copy_symlink(from, to, ec);
        if (ec) {
            SetLastError(platform::WindowsErrorOf(ec.value(), to));
            return false;
        }
        platform::NoteFileMade(to.native());
        return true;
    }
    if (S_ISDIR(status.st_mode))
        return CopyFolder(from, to);
    if (!target.known)
        target.exists = stat(to.c_str(), &target.status) == 0;
    // Without confirmations the shell replaces read-only targets too.
    if (target.exists && S_ISREG(target.status.st_mode) && platform::IsReadOnly(target.status) &&
        chmod(to.c_str(), (target.status.st_mode & 07777) | S_IWUSR) == 0)
        target.status.st_mode |= S_IWUSR;
    if (platform::CopyHostFile(from, status, to, target.exists ? &target.status : nullptr, false))
        return true;
    // An existing target has its folder; a new one may need its folders made first. The usual
    // case, a folder that is there, costs no look-up before the copy.
    if (target.exists || IsFolder(to.parent_path()))
        return false;
    return MakeFolders(to.parent_path()) && platform::CopyHostFile(from, status, to, nullptr, false);
}

bool Inside(const fs::path& inner, const fs::path& outer)
{
    std::error_code ec;
    fs::path a = fs::weakly_canonical(inner, ec);
    fs::path b = fs::weakly_canonical(outer, ec);
    auto [end, _] = std::mismatch(b.begin(), b.end(), a.begin(), a.end());
    return end == b.end();
}

struct Pair {
    fs::path from;
    fs::path to;
    std::optional<struct stat> status; // the source's, when read while pairing
    TargetState target;                // the target's, when read while pairing
};

int Fail() { return GetLastError() ? static_cast<int>(GetLastError()) : static_cast<int>(ERROR_GEN_FAILURE); }

int Copy(const SHFILEOPSTRUCTW& op)
{
    auto sources = SplitList(op.pFrom);
    auto targets = SplitList(op.pTo);
    if (sources.empty() || targets.empty())
        return ERROR_INVALID_PARAMETER;

    std::vector<Pair> pairs;
    if ((op.fFlags & FOF_MULTIDESTFILES) && targets.size() == sources.size()) {
        for (std::size_t i = 0; i < sources.size(); ++i) {
            platform::ResolvedStatus fromKnown, toKnown;
            auto from = platform::ResolvePath(sources[i].c_str(), fromKnown);
            auto to = platform::ResolvePath(targets[i].c_str(), toKnown);
            if (!from || !to)
                return Fail();
            struct stat status;
            if (!platform::StatusOf(*from, fromKnown, status, false))
                return ERROR_FILE_NOT_FOUND;
            TargetState target;
            target.exists = platform::StatusOf(*to, toKnown, target.status, true);
            target.known = true;
            // A file copied onto an existing folder goes into it.
            if (!IsFolder(*from, status) && target.exists && S_ISDIR(target.status.st_mode)) {
                *to /= from->filename();
                target = {};
            }
            pairs.push_back({std::move(*from), std::move(*to), status, target});
        }
    } else {
        auto folder = platform::ResolvePath(targets[0].c_str());
        if (!folder)
            return Fail();
        bool single = sources.size() == 1 && !platform::HasWildcards(sources[0]);
        for (const auto& source : sources) {
            std::size_t cut = source.find_last_of(u"\\/");
            std::u16string mask = cut == std::u16string::npos ? source : source.substr(cut + 1);
            if (platform::HasWildcards(mask)) {
                auto parent = platform::ResolvePath(source.substr(0, cut + 1).c_str());
                if (!parent)
                    return Fail();
                DIR* dir = opendir(parent->c_str());
                if (!dir)
                    return ERROR_PATH_NOT_FOUND;
                while (dirent* entry = readdir(dir)) {
                    std::string name = entry->d_name;
                    if (name != "." && name != ".." && platform::MatchesWindowsMask(platform::ToUtf16(name), mask))
                        pairs.push_back({*parent / name, *folder / name, std::nullopt, {}});
                }
                closedir(dir);
                continue;
            }
            auto from = platform::ResolvePath(source.c_str());
            if (!from)
                return Fail();
            if (!Exists(*from))
                return ERROR_FILE_NOT_FOUND;
            if (single && !IsFolder(*folder))
                pairs.push_back({*from, *folder, std::nullopt, {}});
            else
                pairs.push_back({*from, *folder / from->filename(), std::nullopt, {}});
        }
    }
    for (std::size_t i = 0; i < pairs.size(); ++i) {
        const Pair& pair = pairs[i];
        // A later source's status is read again when its turn comes: an earlier copy may have
        // changed it. The first one's is still as read while pairing.
        struct stat status;
        bool first = i == 0 && pair.status;
        if (first)
            status = *pair.status;
        else if (!ReadStatus(pair.from, status))
            return Fail();
        if (IsFolder(pair.from, status) && Inside(pair.to, pair.from))
            return DE_DESTSUBTREE;
        if (!CopyOne(pair.from, status, pair.to, first ? pair.target : TargetState{}))
            return Fail();
    }
    return 0;
}

} // namespace

int SHFileOperationW(LPSHFILEOPSTRUCTW fileOp)
{
    if (!fileOp)
        return ERROR_INVALID_PARAMETER;
    fileOp->fAnyOperationsAborted = FALSE;
    if (fileOp->wFunc != FO_COPY)
        return ERROR_INVALID_FUNCTION;
    SetLastError(ERROR_SUCCESS);
    return Copy(*fileOp);
}
