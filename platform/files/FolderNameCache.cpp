#include "platform/files/FolderNameCache.h"

#include <algorithm>
#include <iterator>
#include <cstdint>
#include <climits>
#include <dirent.h>
#include <mutex>
#include <sys/inotify.h>
#include <sys/stat.h>
#include <sys/vfs.h>
#include <unistd.h>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "platform/base/Utf.h"
#include "platform/files/CaseFolding.h"
#include "platform/files/WindowsPath.h"

namespace platform {

namespace {

constexpr std::size_t MaxFolders = 1024;
constexpr std::size_t MaxNames = 1000000;

// The upper-cased name; names that differ only in letter case share it.
std::u16string Folded(std::u16string_view name)
{
    std::u16string key(name);
    for (auto& c : key)
        c = UpperCaseOf(c);
    return key;
}

std::u16string FoldedHostName(std::string_view host)
{
    bool ascii = std::all_of(host.begin(), host.end(), [](char c) { return static_cast<unsigned char>(c) < 0x80; });
    if (!ascii)
        return Folded(ToUtf16(host));
    std::u16string key(host.size(), u'\0');
    for (std::size_t i = 0; i < host.size(); ++i)
        key[i] = UpperCaseOf(static_cast<WCHAR>(host[i]));
    return key;
}

// Change notices are complete only for file systems whose changes all pass through this kernel;
// a network file system's folders are read each time.
bool NoticesAreComplete(const std::string& folder)
{
    struct statfs info;
    if (statfs(folder.c_str(), &info) != 0)
        return false;
    switch (static_cast<std::uint32_t>(info.f_type)) {
    case 0xEF53u:     // ext2/3/4
    case 0x58465342u: // xfs
    case 0x9123683Eu: // btrfs
    case 0x01021994u: // tmpfs
    case 0x794C7630u: // overlay
    case 0xF2F52010u: // f2fs
        return true;
    default:
        return false;
    }
}

std::optional<std::string> ScanFolder(const std::string& folder, std::u16string_view name, bool* opened)
{
    DIR* dir = opendir(folder.c_str());
    if (opened)
        *opened = dir != nullptr;
    if (!dir)
        return std::nullopt;
    std::u16string key = Folded(name);
    std::optional<std::string> best;
    while (dirent* entry = readdir(dir)) {
        std::string_view candidate = entry->d_name;
        if (candidate == "." || candidate == "..")
            continue;
        if (FoldedHostName(candidate) == key && (!best || candidate < *best))
            best = std::string(candidate);
    }
    closedir(dir);
    return best;
}

// A folder's names, grouped by their upper-cased form.
struct NameSet {
    std::size_t count = 0;
    std::unordered_map<std::u16string, std::vector<std::string>> names;

    void Add(std::string name)
    {
        auto& same = names[FoldedHostName(name)];
        if (std::find(same.begin(), same.end(), name) == same.end()) {
            same.push_back(std::move(name));
            ++count;
        }
    }
    void Remove(const std::string& name)
    {
        auto found = names.find(FoldedHostName(name));
        if (found == names.end())
            return;
        auto& same = found->second;
        auto at = std::find(same.begin(), same.end(), name);
        if (at != same.end()) {
            same.erase(at);
            --count;
        }
        if (same.empty())
            names.erase(found);
    }
    // The names equal to `name` but for case; null when there is none.
    const std::vector<std::string>* Same(std::u16string_view name) const
    {
        auto found = names.find(Folded(name));
        return found == names.end() || found->second.empty() ? nullptr : &found->second;
    }
    // Of those, the one Windows picks: the lowest.
    std::optional<std::string> Least(std::u16string_view name) const
    {
        const auto* same = Same(name);
        return same ? std::optional<std::string>(*std::min_element(same->begin(), same->end())) : std::nullopt;
    }
    // Adds every name the folder holds now; false when it cannot be read.
    bool Read(const std::string& folder)
    {
        DIR* dir = opendir(folder.c_str());
        if (!dir)
            return false;
        while (dirent* item = readdir(dir)) {
            std::string_view name = item->d_name;
            if (name != "." && name != "..")
                Add(std::string(name));
        }
        closedir(dir);
        return true;
    }
};

// The names of the folders asked about lately, each with a watch that reports every name made,
// removed or renamed in it, by this process or any other. Notices are applied before every answer.
class NameCache {
public:
    ~NameCache()
    {
        if (notices >= 0)
            close(notices);
    }

    std::optional<std::string> Find(const std::string& folder, std::u16string_view name, bool* opened)
    {
        std::lock_guard<std::mutex> lock(mutex);
        // A folder asked about once is only read: a single new name (a task's record beside its
        // backup) needs no watch. One asked about again is kept, and kept current.
        if (!folders.contains(folder) && askedOnce.insert(folder).second) {
            if (askedOnce.size() > MaxFolders)
                askedOnce.clear();
            return ScanFolder(folder, name, opened);
        }
        if (notices < 0 && !failed) {
            notices = inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
            failed = notices < 0;
        }
        struct stat status;
        if (failed || stat(folder.c_str(), &status) != 0 || !S_ISDIR(status.st_mode))
            return ScanFolder(folder, name, opened);
        ApplyNotices();
        Folder* cached = Lookup(folder, status);
        if (!cached) {
            if (!Load(folder, status))
                return ScanFolder(folder, name, opened);
            // What changed while the folder was read.
            ApplyNotices();
            auto loaded = folders.find(folder);
            if (loaded == folders.end())
                return ScanFolder(folder, name, opened);
            cached = &loaded->second;
        }
        if (opened)
            *opened = true;
        cached->lastUse = ++useCounter;
        return cached->Least(name);
    }

    bool HeldWithout(const std::string& folder, std::u16string_view name)
    {
        std::lock_guard<std::mutex> lock(mutex);
        auto held = folders.find(folder);
        return held != folders.end() && !held->second.Same(name);
    }

private:
    struct Folder : NameSet {
        dev_t device = 0;
        ino_t inode = 0;
        int watch = -1;
        std::uint64_t lastUse = 0;
    };

    // The cached folder at this path, when it is still the same folder (a parent renamed puts
    // another one there without a notice to the watch).
    Folder* Lookup(const std::string& path, const struct stat& status)
    {
        auto found = folders.find(path);
        if (found == folders.end())
            return nullptr;
        if (found->second.device == status.st_dev && found->second.inode == status.st_ino)
            return &found->second;
        Drop(found);
        return nullptr;
    }

    Folder* Load(const std::string& folder, const struct stat& status)
    {
        if (!NoticesAreComplete(folder))
            return nullptr;
        while (folders.size() >= MaxFolders || (!folders.empty() && totalNames() >= MaxNames))
            DropLeastUsed();
        // The watch comes first: a name made while the folder is read is then reported as well.
        int watch = inotify_add_watch(notices, folder.c_str(),
                                      IN_CREATE | IN_DELETE | IN_MOVED_FROM | IN_MOVED_TO | IN_DELETE_SELF |
                                          IN_MOVE_SELF | IN_ONLYDIR);
        if (watch < 0)
            return nullptr;
        // One inode is one watch: a second path to the same folder takes over the first's.
        auto owner = byWatch.find(watch);
        if (owner != byWatch.end()) {
            auto old = folders.find(owner->second);
            if (old != folders.end())
                folders.erase(old);
            byWatch.erase(owner);
        }
        Folder entry;
        if (!entry.Read(folder)) {
            inotify_rm_watch(notices, watch);
            return nullptr;
        }
        entry.device = status.st_dev;
        entry.inode = status.st_ino;
        entry.watch = watch;
        auto [at, _] = folders.insert_or_assign(folder, std::move(entry));
        byWatch[watch] = folder;
        return &at->second;
    }

    std::size_t totalNames() const
    {
        std::size_t total = 0;
        for (const auto& [path, folder] : folders)
            total += folder.count;
        return total;
    }

    void Drop(std::unordered_map<std::string, Folder>::iterator at)
    {
        inotify_rm_watch(notices, at->second.watch);
        byWatch.erase(at->second.watch);
        folders.erase(at);
    }

    void DropLeastUsed()
    {
        auto oldest = std::min_element(folders.begin(), folders.end(),
                                       [](const auto& a, const auto& b) { return a.second.lastUse < b.second.lastUse; });
        if (oldest != folders.end())
            Drop(oldest);
    }

    void DropAll()
    {
        while (!folders.empty())
            Drop(folders.begin());
    }

    void ApplyNotices()
    {
        alignas(inotify_event) char buffer[64 * 1024];
        for (;;) {
            ssize_t length = read(notices, buffer, sizeof buffer);
            if (length <= 0)
                return;
            // A read takes every notice that fits; room left for the largest one means none was
            // waiting, and asking again would only be told so.
            bool drained = static_cast<std::size_t>(length) + sizeof(inotify_event) + NAME_MAX + 1 <= sizeof buffer;
            for (char* at = buffer; at < buffer + length;) {
                auto* event = reinterpret_cast<inotify_event*>(at);
                at += sizeof(inotify_event) + event->len;
                if (event->mask & IN_Q_OVERFLOW) {
                    // Notices were lost: nothing cached can be trusted any longer.
                    DropAll();
                    continue;
                }
                auto owner = byWatch.find(event->wd);
                if (owner == byWatch.end())
                    continue;
                auto folder = folders.find(owner->second);
                if (folder == folders.end())
                    continue;
                if (event->mask & (IN_IGNORED | IN_DELETE_SELF | IN_MOVE_SELF | IN_UNMOUNT)) {
                    Drop(folder);
                    continue;
                }
                if (event->len == 0)
                    continue;
                std::string name(event->name);
                if (event->mask & (IN_CREATE | IN_MOVED_TO))
                    folder->second.Add(std::move(name));
                else if (event->mask & (IN_DELETE | IN_MOVED_FROM))
                    folder->second.Remove(name);
            }
            if (drained)
                return;
        }
    }

    std::mutex mutex;
    int notices = -1;
    bool failed = false;
    std::uint64_t useCounter = 0;
    std::unordered_map<std::string, Folder> folders;
    std::unordered_map<int, std::string> byWatch;
    std::unordered_set<std::string> askedOnce; // folders read once, not held
};

NameCache& Cache()
{
    static NameCache cache;
    return cache;
}

// The names of the folders one batch has asked about, as read once and added to by its copies.
class Batch {
public:
    BatchAnswer Ask(const std::string& folder, std::u16string_view name, bool read)
    {
        NameSet* held = read ? Read(folder) : Held(folder);
        if (!held)
            return {};
        const auto* same = held->Same(name);
        if (!same)
            return {BatchAnswer::Missing, {}, {}};
        std::string asked = ToUtf8(name);
        BatchAnswer answer{BatchAnswer::Present, {}, {}};
        if (std::find(same->begin(), same->end(), asked) != same->end())
            answer.exact = std::move(asked);
        else
            answer.least = *held->Least(name);
        return answer;
    }

    void Made(const std::string& folder, const std::string& name)
    {
        auto held = folders.find(folder);
        if (held != folders.end() && held->second) {
            total -= held->second->count;
            held->second->Add(name);
            total += held->second->count;
        }
    }

    void Forget(const std::string& folder)
    {
        for (auto at = folders.begin(); at != folders.end();) {
            const std::string& held = at->first;
            bool above = folder.compare(0, held.size(), held) == 0 &&
                         (folder.size() == held.size() || folder[held.size()] == '/' || held == "/");
            if (above && at->second)
                total -= at->second->count;
            at = above ? folders.erase(at) : std::next(at);
        }
    }

private:
    NameSet* Held(const std::string& folder)
    {
        auto held = folders.find(folder);
        return held != folders.end() && held->second ? &*held->second : nullptr;
    }

    NameSet* Read(const std::string& folder)
    {
        auto held = folders.find(folder);
        if (held != folders.end())
            return held->second ? &*held->second : nullptr;
        // A folder that cannot be read, or one past what a batch holds, is answered by the host.
        std::optional<NameSet> names;
        if (total < MaxNames) {
            names.emplace();
            if (names->Read(folder))
                total += names->count;
            else
                names.reset();
        }
        auto [at, _] = folders.emplace(folder, std::move(names));
        return at->second ? &*at->second : nullptr;
    }

    std::unordered_map<std::string, std::optional<NameSet>> folders;
    std::size_t total = 0;
};

thread_local Batch* openBatch = nullptr;

} // namespace

NameBatch::NameBatch() : owner(openBatch == nullptr)
{
    if (owner)
        openBatch = new Batch;
}

NameBatch::~NameBatch()
{
    if (owner) {
        delete openBatch;
        openBatch = nullptr;
    }
}

BatchAnswer AskBatch(const std::string& folder, std::u16string_view name, bool read)
{
    return openBatch ? openBatch->Ask(folder, name, read) : BatchAnswer{};
}

void NoteFileMade(const std::string& path)
{
    std::size_t slash = path.rfind('/');
    if (openBatch && slash != std::string::npos)
        openBatch->Made(HostFolderOf(path), path.substr(slash + 1));
}

void ForgetBatchFolders(const std::string& folder)
{
    if (openBatch)
        openBatch->Forget(folder);
}

std::optional<std::string> FindNameNoCase(const std::string& folder, std::u16string_view name, bool* opened)
{
    return Cache().Find(folder, name, opened);
}

bool HeldWithoutName(const std::string& folder, std::u16string_view name)
{
    return Cache().HeldWithout(folder, name);
}

} // namespace platform
