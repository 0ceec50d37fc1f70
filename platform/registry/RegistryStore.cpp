#include "platform/registry/RegistryStore.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <memory>
#include <mutex>
#include <string>

#include "platform/base/Prefix.h"
#include "platform/files/AtomicFile.h"
#include "platform/registry/RegFileReader.h"
#include "platform/registry/RegFileWriter.h"
#include "platform/registry/RegistryTree.h"

namespace platform {
namespace {

// Guards `cache` and serialises this process's changes; flock does the same across processes.
std::mutex storeMutex;

// The tree of the store file last seen, kept with the exact bytes it came from, so an unchanged
// file is not parsed again.
struct LoadedStore {
    std::filesystem::path path;
    std::string bytes;
    std::unique_ptr<RegistryTree> tree;
};
LoadedStore cache;

class StoreLock {
public:
    explicit StoreLock(const std::filesystem::path& lockPath)
    {
        fd = open(lockPath.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
        if (fd < 0)
            return;
        while (flock(fd, LOCK_EX) != 0) {
            if (errno != EINTR) {
                close(fd);
                fd = -1;
                return;
            }
        }
    }
    ~StoreLock()
    {
        if (fd >= 0)
            close(fd); // releases the lock
    }
    StoreLock(const StoreLock&) = delete;
    StoreLock& operator=(const StoreLock&) = delete;
    bool Held() const { return fd >= 0; }

private:
    int fd = -1;
};

// A missing file is an empty registry.
bool ReadWholeFile(const std::filesystem::path& path, std::string& bytes)
{
    bytes.clear();
    int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return errno == ENOENT;
    char buffer[65536];
    while (true) {
        ssize_t n = read(fd, buffer, sizeof buffer);
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0) {
            close(fd);
            return false;
        }
        if (n == 0)
            break;
        bytes.append(buffer, static_cast<std::size_t>(n));
    }
    close(fd);
    return true;
}

// The current tree in `cache`; false when the file cannot be read or parsed. A file that is read
// but does not parse is, with keepAside (under the store's lock), moved to a ".bad" name of its
// own and the registry starts empty: the next write must not replace what it holds.
bool LoadCurrent(const std::filesystem::path& path, bool keepAside)
{
    std::string bytes;
    if (!ReadWholeFile(path, bytes))
        return false;
    if (cache.tree && cache.path == path && cache.bytes == bytes)
        return true;
    auto tree = std::make_unique<RegistryTree>();
    if (!bytes.empty()) {
        std::vector<RegFileOperation> operations;
        std::string error;
        if (ParseRegFile(bytes, operations, error)) {
            ApplyRegFileOperations(*tree, operations);
        } else {
            if (!keepAside || !SetFileAside(path))
                return false;
            bytes.clear();
        }
    }
    cache.path = path;
    cache.bytes = std::move(bytes);
    cache.tree = std::move(tree);
    return true;
}

// The store's bytes for the tree; false when the store's own reader would refuse them (too large,
// too deep), so a store is never written that cannot be read again.
bool StoreBytes(const RegistryTree& tree, std::string& bytes)
{
    RegFileWriter writer;
    for (std::size_t i = 0; i < RegistryRootCount; ++i) {
        auto root = static_cast<RegistryRoot>(i);
        writer.AddTree(RegistryRootName(root), tree.Root(root), true);
    }
    bytes = writer.Bytes();
    std::vector<RegFileOperation> operations;
    std::string error;
    return bytes.size() <= MaxRegFileSize && ParseRegFile(bytes, operations, error);
}

} // namespace

std::filesystem::path RegistryStorePath() { return PrefixRoot() / "registry.reg"; }

DWORD RegistryRead(const std::function<DWORD(const RegistryTree&)>& read)
{
    std::lock_guard<std::mutex> guard(storeMutex);
    auto path = RegistryStorePath();
    if (!LoadCurrent(path, false)) {
        StoreLock lock(PrefixRoot() / "registry.lock");
        if (!lock.Held() || !LoadCurrent(path, true))
            return ERROR_BADDB;
    }
    return read(*cache.tree);
}

DWORD RegistryUpdate(const std::function<DWORD(RegistryTree&, bool& changed)>& change)
{
    std::lock_guard<std::mutex> guard(storeMutex);
    auto path = RegistryStorePath();
    StoreLock lock(PrefixRoot() / "registry.lock");
    if (!lock.Held())
        return ERROR_CANTWRITE;
    if (!LoadCurrent(path, true))
        return ERROR_BADDB;
    bool changed = false;
    DWORD result = change(*cache.tree, changed);
    if (result != ERROR_SUCCESS || !changed) {
        // A change that failed half-way may have touched the tree: forget it.
        if (result != ERROR_SUCCESS)
            cache.tree.reset();
        return result;
    }
    std::string bytes;
    if (!StoreBytes(*cache.tree, bytes)) {
        cache.tree.reset();
        return ERROR_NOT_ENOUGH_QUOTA;
    }
    // The store holds the profile, and so the program's saved passwords: owner only.
    if (!ReplaceFileAtomically(path, bytes, 0600, true)) {
        cache.tree.reset();
        return ERROR_CANTWRITE;
    }
    cache.bytes = std::move(bytes);
    return ERROR_SUCCESS;
}

} // namespace platform
