#include "platform/files/AtomicFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <mutex>
#include <string>

namespace platform {
namespace {

// The temporary's name is fixed, so two threads replacing the same file must not share it: one
// lock serialises every replacement in this process.
std::mutex replaceMutex;

bool WriteAll(int fd, std::string_view bytes)
{
    std::size_t done = 0;
    while (done < bytes.size()) {
        ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            return false;
        if (n == 0) {
            errno = EIO;
            return false;
        }
        done += static_cast<std::size_t>(n);
    }
    return true;
}

// Whether the file open at fd holds exactly `bytes`.
bool HoldsExactly(int fd, std::string_view bytes)
{
    if (::lseek(fd, 0, SEEK_SET) != 0)
        return false;
    char buffer[65536];
    std::size_t done = 0;
    for (;;) {
        ssize_t n = ::read(fd, buffer, sizeof buffer);
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            return false;
        if (n == 0)
            return done == bytes.size();
        auto count = static_cast<std::size_t>(n);
        if (done + count > bytes.size() || bytes.compare(done, count, std::string_view(buffer, count)) != 0)
            return false;
        done += count;
    }
}

} // namespace

bool ReplaceFileAtomically(const std::filesystem::path& hostPath, std::string_view bytes, mode_t mode, bool readBack)
{
    std::filesystem::path temporary = hostPath;
    temporary += ".tmp";
    std::lock_guard lock(replaceMutex);
    // A temporary left by a crash is removed first, so the new file gets `mode` and not the
    // stale file's permissions; anything that cannot be removed (a folder) makes the open fail.
    ::unlink(temporary.c_str());
    int fd = ::open(temporary.c_str(), (readBack ? O_RDWR : O_WRONLY) | O_CREAT | O_EXCL | O_CLOEXEC, mode);
    if (fd < 0)
        return false;
    // The sync keeps a file that is being replaced whole through a crash: without it the rename
    // could reach the disk before the new bytes. A new file has nothing older to keep, so its
    // writer does not wait for the disk (after a backup, that wait is for everything it copied).
    struct stat existing;
    bool replacing = ::lstat(hostPath.c_str(), &existing) == 0;
    bool written = WriteAll(fd, bytes) && ((!replacing && !readBack) || ::fsync(fd) == 0);
    int error = errno;
    if (written && readBack && !HoldsExactly(fd, bytes)) {
        written = false;
        error = EIO;
    }
    if (::close(fd) != 0 && written) {
        written = false;
        error = errno;
    }
    if (written && std::rename(temporary.c_str(), hostPath.c_str()) != 0) {
        written = false;
        error = errno;
    }
    if (!written) {
        ::unlink(temporary.c_str());
        errno = error;
    }
    return written;
}

std::optional<std::filesystem::path> SetFileAside(const std::filesystem::path& hostPath)
{
    for (int number = 1;; ++number) {
        std::filesystem::path kept = hostPath;
        kept += number == 1 ? std::string(".bad") : ".bad" + std::to_string(number);
        // A hard link fails on an existing name instead of replacing it.
        if (::link(hostPath.c_str(), kept.c_str()) == 0) {
            ::unlink(hostPath.c_str());
            return kept;
        }
        if (errno != EEXIST)
            return std::nullopt;
    }
}

} // namespace platform
