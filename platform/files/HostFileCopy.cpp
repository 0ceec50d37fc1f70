#include "platform/files/HostFileCopy.h"

#include <atomic>
#include <cerrno>
#include <string>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

#include "platform/base/LastError.h"
#include "platform/files/FolderNameCache.h"
#include "platform/files/HostFileInfo.h"

namespace platform {

namespace {

bool CopyContents(int in, int out)
{
    // The kernel copies without bringing the data through this process where it can; a file
    // system that cannot (or an error before the first byte) falls back to reading and writing.
    for (bool first = true;; first = false) {
        ssize_t n = copy_file_range(in, nullptr, out, nullptr, 1 << 30, 0);
        if (n == 0) {
            // Some kernels report 0 for files of /proc and the like; only a true end counts.
            struct stat status;
            if (first && fstat(in, &status) == 0 && status.st_size > 0)
                break;
            return true;
        }
        if (n < 0) {
            if (errno == EINTR)
                continue;
            if (first && (errno == EXDEV || errno == EINVAL || errno == ENOSYS || errno == EOPNOTSUPP || errno == EBADF))
                break;
            return false;
        }
    }
    std::vector<char> buffer(1 << 20);
    for (;;) {
        ssize_t n = read(in, buffer.data(), buffer.size());
        if (n < 0) {
            if (errno == EINTR)
                continue;
            return false;
        }
        if (n == 0)
            return true;
        for (ssize_t done = 0; done < n;) {
            ssize_t w = write(out, buffer.data() + done, static_cast<std::size_t>(n - done));
            if (w < 0) {
                if (errno == EINTR)
                    continue;
                return false;
            }
            done += w;
        }
    }
}

} // namespace

bool CopyHostFile(const std::filesystem::path& from, const std::filesystem::path& to, bool failIfExists)
{
    struct stat source;
    if (stat(from.c_str(), &source) != 0) {
        SetLastErrorFromHost(from);
        return false;
    }
    struct stat target;
    bool targetExists = stat(to.c_str(), &target) == 0;
    return CopyHostFile(from, source, to, targetExists ? &target : nullptr, failIfExists);
}

bool CopyHostFile(const std::filesystem::path& from, const struct stat& source, const std::filesystem::path& to,
                  const struct stat* target, bool failIfExists)
{
    if (S_ISDIR(source.st_mode)) {
        SetLastError(ERROR_ACCESS_DENIED);
        return false;
    }
    if (target) {
        if (failIfExists) {
            SetLastError(ERROR_FILE_EXISTS);
            return false;
        }
        if (target->st_dev == source.st_dev && target->st_ino == source.st_ino) {
            SetLastError(ERROR_SHARING_VIOLATION);
            return false;
        }
        if (S_ISDIR(target->st_mode) || IsReadOnly(*target)) {
            SetLastError(ERROR_ACCESS_DENIED);
            return false;
        }
    }
    int in = open(from.c_str(), O_RDONLY | O_CLOEXEC);
    if (in < 0) {
        SetLastErrorFromHost(from);
        return false;
    }
    // An existing target is replaced only once the new copy is complete: the copy goes to a
    // temporary file beside it first, so a failed copy (a full disk, a read error) keeps the old file.
    std::filesystem::path temporary;
    if (target) {
        static std::atomic<unsigned> counter{0};
        temporary = to.parent_path() / ("." + to.filename().string() + "." + std::to_string(getpid()) + "." +
                                        std::to_string(counter++) + ".cp~");
    }
    const std::filesystem::path& written = target ? temporary : to;
    int flags = O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC;
    // Made with the source's permission bits where the file-creation mask leaves them; they are
    // set again below only when it did not (or for the set-id and sticky bits, which it never gives).
    mode_t bits = source.st_mode & 07777;
    int out = open(written.c_str(), flags, bits & 0777);
    if (out < 0) {
        int error = errno;
        close(in);
        // A target that was not there a moment ago but is now is replaced like any other, through
        // a temporary, and never written over in place.
        struct stat now;
        if (error == EEXIST && !target && !failIfExists && lstat(to.c_str(), &now) == 0) {
            bool replaced = CopyHostFile(from, source, to, &now, false);
            if (replaced)
                NoteFileMade(to.native()); // a name the batch did not know of
            return replaced;
        }
        SetLastError(error == EEXIST && !target ? ERROR_FILE_EXISTS : WindowsErrorOf(error, to));
        return false;
    }
    bool copied = CopyContents(in, out);
    int error = errno;
    if (copied) {
        // The unchanged-file test compares last-write times, so the copy carries the source's.
        timespec times[2] = {source.st_atim, source.st_mtim};
        struct stat made;
        bool bitsRight = (bits & ~0777) == 0 && fstat(out, &made) == 0 && (made.st_mode & 07777) == bits;
        copied = (bitsRight || fchmod(out, bits) == 0) && futimens(out, times) == 0;
        error = errno;
    }
    close(in);
    if (close(out) != 0 && copied) {
        copied = false;
        error = errno;
    }
    if (copied && target && rename(written.c_str(), to.c_str()) != 0) {
        copied = false;
        error = errno;
    }
    if (!copied) {
        unlink(written.c_str());
        SetLastError(WindowsErrorOf(error, to));
        return false;
    }
    if (!target)
        NoteFileMade(to.native());
    return true;
}

} // namespace platform
