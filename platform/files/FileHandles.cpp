/*
 * Implements the Windows file-handle calls on host file descriptors. CreateFileW resolves the
 * Windows path to a host path and applies the Windows rules for disposition, folders and read-only
 * files before calling open. It then wraps the descriptor in a FileHandle kernel object and
 * returns that object as a HANDLE. The other calls turn the HANDLE back into the FileHandle
 * through FileOf and act on its descriptor, mapping host errno values to Windows last errors.
 * ReadFile and WriteFile share the TransferAll loop, and the two file-pointer calls share
 * MovePointer.
 */
#include "platform/files/FileHandles.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/base/KernelObject.h"
#include "platform/base/LastError.h"
#include "platform/files/HostFileInfo.h"
#include "platform/files/PathResolver.h"

namespace {

// Holds a descriptor with the access it was opened for, fixed for its lifetime. Folder handles
// have isFolder set and both access flags false, so reads, writes and truncation on them fail.
class FileHandle : public platform::KernelObject {
public:
    FileHandle(int fd, bool canRead, bool canWrite, bool isFolder)
        : fd(fd), canRead(canRead), canWrite(canWrite), isFolder(isFolder)
    {
    }
    // The handle owns the descriptor, which is closed only when the object is destroyed.
    ~FileHandle() override { close(fd); }

    const int fd;
    const bool canRead;
    const bool canWrite;
    const bool isFolder;
};

// Returns null with ERROR_INVALID_HANDLE already set, so each caller only has to return its own
// failure value.
FileHandle* FileOf(HANDLE handle)
{
    auto* file = platform::FromHandle<FileHandle>(handle);
    if (!file)
        SetLastError(ERROR_INVALID_HANDLE);
    return file;
}

// True when any one of the bits is present, so GENERIC_ALL on its own grants both read and write.
bool Wants(DWORD access, DWORD bits) { return (access & bits) != 0; }

// Joins the two 32-bit halves of the offset; for example, OffsetHigh 1 and Offset 0x10 give
// 0x100000010.
off_t OffsetOf(const OVERLAPPED* overlapped)
{
    return static_cast<off_t>((static_cast<std::uint64_t>(overlapped->OffsetHigh) << 32) | overlapped->Offset);
}

// Sets the error and returns INVALID_HANDLE_VALUE, for CreateFileW's failure exits.
HANDLE Fail(DWORD error)
{
    SetLastError(error);
    return INVALID_HANDLE_VALUE;
}

// Repeats a read or write call (given the count done so far) until count bytes are through, the
// call fails (the Windows error is set), or, when stopAtEnd, a read meets the end of the file.
template <class Transfer>
BOOL TransferAll(Transfer transfer, DWORD count, LPDWORD transferred, bool stopAtEnd)
{
    DWORD done = 0;
    while (done < count) {
        ssize_t n = transfer(done);
        if (n < 0) {
            // A call cut short by a signal is retried and nothing is added to the count.
            if (errno == EINTR)
                continue;
            SetLastError(platform::WindowsErrorOf(errno, {}));
            // On failure the caller still learns how many bytes got through before the error.
            if (transferred)
                *transferred = done;
            return FALSE;
        }
        // A read that returns 0 is the end of the file, and the call still succeeds with a short
        // count: asking for 100 bytes at 40 before the end gives 40 and TRUE. A count of 0 skips
        // the loop and reports 0.
        if (n == 0 && stopAtEnd)
            break;
        done += static_cast<DWORD>(n);
    }
    if (transferred)
        *transferred = done;
    return TRUE;
}

} // namespace

HANDLE CreateFileW(LPCWSTR fileName, DWORD desiredAccess, DWORD, LPSECURITY_ATTRIBUTES, DWORD creationDisposition,
                   DWORD flagsAndAttributes, HANDLE)
{
    // Only dispositions 1 to 5 are accepted: CREATE_NEW through TRUNCATE_EXISTING.
    if (creationDisposition < CREATE_NEW || creationDisposition > TRUNCATE_EXISTING)
        return Fail(ERROR_INVALID_PARAMETER);
    platform::ResolvedStatus known;
    // The status that ResolvePath records in known is passed on to StatusOf below.
    auto host = platform::ResolvePath(fileName, known);
    if (!host)
        return INVALID_HANDLE_VALUE;
    // Access bits outside these lists, such as FILE_READ_ATTRIBUTES alone, give neither read nor
    // write: the file still opens O_RDONLY, but ReadFile refuses it.
    bool canRead = Wants(desiredAccess, GENERIC_READ | GENERIC_ALL | FILE_READ_DATA);
    bool canWrite = Wants(desiredAccess, GENERIC_WRITE | GENERIC_ALL | FILE_WRITE_DATA | FILE_APPEND_DATA);
    // Truncation without write access is refused before anything is touched.
    if (creationDisposition == TRUNCATE_EXISTING && !canWrite)
        return Fail(ERROR_INVALID_PARAMETER);

    struct stat status;
    bool exists = platform::StatusOf(*host, known, status, true);
    if (exists && creationDisposition == CREATE_NEW)
        return Fail(ERROR_FILE_EXISTS);
    // A folder opens only with FILE_FLAG_BACKUP_SEMANTICS and a disposition that does not
    // truncate; CREATE_NEW has already failed above because the folder exists.
    if (exists && S_ISDIR(status.st_mode)) {
        if (!(flagsAndAttributes & FILE_FLAG_BACKUP_SEMANTICS) || creationDisposition == CREATE_ALWAYS ||
            creationDisposition == TRUNCATE_EXISTING)
            return Fail(ERROR_ACCESS_DENIED);
        int fd = open(host->c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        if (fd < 0)
            return Fail(platform::WindowsErrorOf(errno, *host));
        // OPEN_ALWAYS on an existing folder reports ERROR_ALREADY_EXISTS, as it does for files.
        SetLastError(creationDisposition == OPEN_ALWAYS ? ERROR_ALREADY_EXISTS : ERROR_SUCCESS);
        return platform::ToHandle(new FileHandle(fd, false, false, true));
    }
    bool truncates = creationDisposition == CREATE_ALWAYS || creationDisposition == TRUNCATE_EXISTING;
    // The host lets its superuser write anything; Windows refuses read-only files to everyone.
    if (exists && (canWrite || truncates) && platform::IsReadOnly(status))
        return Fail(ERROR_ACCESS_DENIED);

    // Read alone gives O_RDONLY, write alone O_WRONLY, and both O_RDWR.
    int flags = O_CLOEXEC | (canWrite ? (canRead ? O_RDWR : O_WRONLY) : O_RDONLY);
    // OPEN_EXISTING adds no flag, so a missing file fails in open and WindowsErrorOf maps the
    // errno.
    switch (creationDisposition) {
    case CREATE_NEW: flags |= O_CREAT | O_EXCL; break;
    case CREATE_ALWAYS: flags |= O_CREAT | O_TRUNC; break;
    case OPEN_ALWAYS: flags |= O_CREAT; break;
    case TRUNCATE_EXISTING: flags |= O_TRUNC; break;
    default: break;
    }
    // A truncating open needs write access on the host even when the caller only reads.
    if (truncates && !canWrite)
        flags = (flags & ~O_RDONLY) | O_RDWR;
    // The umask still applies to the 0666 mode when a file is created.
    int fd = open(host->c_str(), flags, 0666);
    if (fd < 0) {
        // EEXIST can still come from CREATE_NEW if the file appeared after the status check.
        if (errno == EEXIST)
            return Fail(ERROR_FILE_EXISTS);
        return Fail(platform::WindowsErrorOf(errno, *host));
    }
    // The read-only attribute is applied only to a file this call created. The 07555 mask clears
    // every write bit, so 0644 becomes 0444, while this descriptor keeps the write access it was
    // opened with.
    if (!exists && (flagsAndAttributes & FILE_ATTRIBUTE_READONLY)) {
        struct stat created;
        if (fstat(fd, &created) == 0)
            fchmod(fd, created.st_mode & 07555);
    }
    // Only CREATE_ALWAYS and OPEN_ALWAYS report an existing file; OPEN_EXISTING and
    // TRUNCATE_EXISTING succeed with ERROR_SUCCESS.
    bool reportExisting = exists && (creationDisposition == CREATE_ALWAYS || creationDisposition == OPEN_ALWAYS);
    SetLastError(reportExisting ? ERROR_ALREADY_EXISTS : ERROR_SUCCESS);
    return platform::ToHandle(new FileHandle(fd, canRead, canWrite, false));
}

BOOL ReadFile(HANDLE handle, LPVOID buffer, DWORD numberOfBytesToRead, LPDWORD numberOfBytesRead, LPOVERLAPPED overlapped)
{
    // The count is cleared first, so every early failure reports zero bytes.
    if (numberOfBytesRead)
        *numberOfBytesRead = 0;
    auto* file = FileOf(handle);
    if (!file)
        return FALSE;
    if (file->isFolder) {
        SetLastError(ERROR_INVALID_FUNCTION);
        return FALSE;
    }
    if (!file->canRead) {
        SetLastError(ERROR_ACCESS_DENIED);
        return FALSE;
    }
    // A null buffer is allowed only with a zero count.
    if (!buffer && numberOfBytesToRead) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    auto* bytes = static_cast<char*>(buffer);
    // With an OVERLAPPED, pread reads at the given offset plus the bytes done so far and leaves
    // the file pointer where it was; without one, read continues from the file pointer.
    auto readMore = [&](DWORD done) {
        return overlapped ? pread(file->fd, bytes + done, numberOfBytesToRead - done, OffsetOf(overlapped) + done)
                          : read(file->fd, bytes + done, numberOfBytesToRead - done);
    };
    return TransferAll(readMore, numberOfBytesToRead, numberOfBytesRead, true);
}

BOOL WriteFile(HANDLE handle, LPCVOID buffer, DWORD numberOfBytesToWrite, LPDWORD numberOfBytesWritten,
               LPOVERLAPPED overlapped)
{
    if (numberOfBytesWritten)
        *numberOfBytesWritten = 0;
    auto* file = FileOf(handle);
    if (!file)
        return FALSE;
    // This check also refuses folder handles, because they are made with canWrite false.
    if (!file->canWrite) {
        SetLastError(ERROR_ACCESS_DENIED);
        return FALSE;
    }
    if (!buffer && numberOfBytesToWrite) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    auto* bytes = static_cast<const char*>(buffer);
    auto writeMore = [&](DWORD done) {
        return overlapped ? pwrite(file->fd, bytes + done, numberOfBytesToWrite - done, OffsetOf(overlapped) + done)
                          : write(file->fd, bytes + done, numberOfBytesToWrite - done);
    };
    // Writes never stop early on a zero return, unlike reads.
    return TransferAll(writeMore, numberOfBytesToWrite, numberOfBytesWritten, false);
}

namespace {

// Works out the absolute target itself and then seeks with SEEK_SET, so that a negative result can
// be reported as ERROR_NEGATIVE_SEEK. For example, at position 10, FILE_CURRENT with -20 gives 10
// - 20 < 0.
bool MovePointer(FileHandle* file, std::int64_t distance, DWORD moveMethod, std::int64_t& position)
{
    // Any other move method gives ERROR_INVALID_PARAMETER.
    int whence = moveMethod == FILE_BEGIN ? SEEK_SET : moveMethod == FILE_CURRENT ? SEEK_CUR : moveMethod == FILE_END ? SEEK_END : -1;
    if (whence < 0) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return false;
    }
    off_t base = 0;
    if (whence == SEEK_CUR)
        base = lseek(file->fd, 0, SEEK_CUR);
    else if (whence == SEEK_END)
        base = lseek(file->fd, 0, SEEK_END);
    if (base < 0) {
        SetLastError(platform::WindowsErrorOf(errno, {}));
        return false;
    }
    if (distance < 0 && base + distance < 0) {
        SetLastError(ERROR_NEGATIVE_SEEK);
        return false;
    }
    off_t result = lseek(file->fd, static_cast<off_t>(base + distance), SEEK_SET);
    if (result < 0) {
        SetLastError(platform::WindowsErrorOf(errno, {}));
        return false;
    }
    position = result;
    return true;
}

} // namespace

DWORD SetFilePointer(HANDLE handle, LONG distanceToMove, LONG* distanceToMoveHigh, DWORD moveMethod)
{
    auto* file = FileOf(handle);
    if (!file)
        return INVALID_SET_FILE_POINTER;
    // With a high part, the two halves form one signed 64-bit distance: high -1 and low -2 give
    // -2, while high 0 and low -2 give 4294967294. Without a high part, the low LONG is
    // sign-extended.
    std::int64_t distance = distanceToMoveHigh
        ? static_cast<std::int64_t>((static_cast<std::uint64_t>(static_cast<std::uint32_t>(*distanceToMoveHigh)) << 32) |
                                    static_cast<std::uint32_t>(distanceToMove))
        : distanceToMove;
    std::int64_t position = 0;
    if (!MovePointer(file, distance, moveMethod, position))
        return INVALID_SET_FILE_POINTER;
    if (distanceToMoveHigh)
        *distanceToMoveHigh = static_cast<LONG>(position >> 32);
    // INVALID_SET_FILE_POINTER can be a real low half; callers tell by the last error.
    SetLastError(ERROR_SUCCESS);
    // INVALID_SET_FILE_POINTER can be a real low half, which is why the last error was cleared
    // just above.
    return static_cast<DWORD>(position & 0xFFFFFFFF);
}

BOOL SetFilePointerEx(HANDLE handle, LARGE_INTEGER distanceToMove, LARGE_INTEGER* newFilePointer, DWORD moveMethod)
{
    auto* file = FileOf(handle);
    if (!file)
        return FALSE;
    std::int64_t position = 0;
    if (!MovePointer(file, distanceToMove.QuadPart, moveMethod, position))
        return FALSE;
    if (newFilePointer)
        newFilePointer->QuadPart = position;
    return TRUE;
}

DWORD GetFileSize(HANDLE handle, LPDWORD fileSizeHigh)
{
    LARGE_INTEGER size{};
    // On failure, the error set by GetFileSizeEx is kept.
    if (!GetFileSizeEx(handle, &size))
        return INVALID_FILE_SIZE;
    if (fileSizeHigh)
        *fileSizeHigh = static_cast<DWORD>(static_cast<std::uint64_t>(size.QuadPart) >> 32);
    // The error is cleared because a real size can have 0xFFFFFFFF as its low half: 0x1FFFFFFFF
    // returns 0xFFFFFFFF with a high part of 1.
    SetLastError(ERROR_SUCCESS);
    return static_cast<DWORD>(size.QuadPart & 0xFFFFFFFF);
}

BOOL GetFileSizeEx(HANDLE handle, LARGE_INTEGER* fileSize)
{
    auto* file = FileOf(handle);
    if (!file)
        return FALSE;
    struct stat status;
    // A null fileSize short-circuits before fstat and gives ERROR_INVALID_PARAMETER.
    if (!fileSize || fstat(file->fd, &status) != 0) {
        SetLastError(fileSize ? platform::WindowsErrorOf(errno, {}) : ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    // Folders report a size of zero, whatever the host's st_size says.
    fileSize->QuadPart = file->isFolder ? 0 : status.st_size;
    return TRUE;
}

BOOL SetEndOfFile(HANDLE handle)
{
    auto* file = FileOf(handle);
    if (!file)
        return FALSE;
    if (!file->canWrite) {
        SetLastError(ERROR_ACCESS_DENIED);
        return FALSE;
    }
    // The file ends at the current pointer. ftruncate shortens the file or pads it with zeros, so
    // a pointer at 100 on a 40-byte file makes the file 100 bytes long.
    off_t position = lseek(file->fd, 0, SEEK_CUR);
    if (position < 0 || ftruncate(file->fd, position) != 0) {
        SetLastError(platform::WindowsErrorOf(errno, {}));
        return FALSE;
    }
    return TRUE;
}

BOOL FlushFileBuffers(HANDLE handle)
{
    auto* file = FileOf(handle);
    if (!file)
        return FALSE;
    // EINVAL means the descriptor does not support syncing, and that counts as success.
    if (fsync(file->fd) != 0 && errno != EINVAL) {
        SetLastError(platform::WindowsErrorOf(errno, {}));
        return FALSE;
    }
    return TRUE;
}

BOOL GetFileTime(HANDLE handle, LPFILETIME creationTime, LPFILETIME lastAccessTime, LPFILETIME lastWriteTime)
{
    auto* file = FileOf(handle);
    if (!file)
        return FALSE;
    struct stat status;
    if (fstat(file->fd, &status) != 0) {
        SetLastError(platform::WindowsErrorOf(errno, {}));
        return FALSE;
    }
    // Null output pointers are skipped, so callers can ask for any subset of the times.
    if (creationTime)
        *creationTime = platform::ToFileTime(status.st_mtim);
    if (lastAccessTime)
        *lastAccessTime = platform::ToFileTime(status.st_atim);
    if (lastWriteTime)
        *lastWriteTime = platform::ToFileTime(status.st_mtim);
    return TRUE;
}

BOOL GetFileInformationByHandle(HANDLE handle, LPBY_HANDLE_FILE_INFORMATION information)
{
    auto* file = FileOf(handle);
    if (!file)
        return FALSE;
    if (!information) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    struct stat status;
    if (fstat(file->fd, &status) != 0) {
        SetLastError(platform::WindowsErrorOf(errno, {}));
        return FALSE;
    }
    *information = {};
    // Every non-folder is marked ARCHIVE, and only non-folders can be read-only, matching
    // SetFileAttributesW.
    information->dwFileAttributes = S_ISDIR(status.st_mode) ? FILE_ATTRIBUTE_DIRECTORY : FILE_ATTRIBUTE_ARCHIVE;
    if (platform::IsReadOnly(status) && !S_ISDIR(status.st_mode))
        information->dwFileAttributes |= FILE_ATTRIBUTE_READONLY;
    information->ftCreationTime = platform::ToFileTime(status.st_mtim);
    information->ftLastAccessTime = platform::ToFileTime(status.st_atim);
    information->ftLastWriteTime = platform::ToFileTime(status.st_mtim);
    auto device = static_cast<std::uint64_t>(status.st_dev);
    // XORs the device number's high half into its low half; for example, 0x100000803 folds to
    // 0x802.
    information->dwVolumeSerialNumber = static_cast<DWORD>(device ^ (device >> 32));
    auto size = static_cast<std::uint64_t>(S_ISDIR(status.st_mode) ? 0 : status.st_size);
    information->nFileSizeHigh = static_cast<DWORD>(size >> 32);
    information->nFileSizeLow = static_cast<DWORD>(size);
    information->nNumberOfLinks = static_cast<DWORD>(status.st_nlink);
    auto inode = static_cast<std::uint64_t>(status.st_ino);
    // The 64-bit inode number is split across the two index halves with no loss.
    information->nFileIndexHigh = static_cast<DWORD>(inode >> 32);
    information->nFileIndexLow = static_cast<DWORD>(inode);
    return TRUE;
}

BOOL SetFileTime(HANDLE handle, const FILETIME*, const FILETIME* lastAccessTime, const FILETIME* lastWriteTime)
{
    auto* file = FileOf(handle);
    if (!file)
        return FALSE;
    // Both times start as UTIME_OMIT, so futimens leaves a time unchanged unless a nonzero
    // FILETIME replaces it. The creation time is ignored.
    timespec times[2];
    times[0].tv_sec = 0;
    times[0].tv_nsec = UTIME_OMIT;
    times[1] = times[0];
    // A zero FILETIME leaves that time unchanged, as on Windows.
    if (lastAccessTime && (lastAccessTime->dwLowDateTime || lastAccessTime->dwHighDateTime))
        times[0] = platform::ToTimespec(*lastAccessTime);
    if (lastWriteTime && (lastWriteTime->dwLowDateTime || lastWriteTime->dwHighDateTime))
        times[1] = platform::ToTimespec(*lastWriteTime);
    // futimens takes the access time first and the modification time second.
    if (futimens(file->fd, times) != 0) {
        SetLastError(platform::WindowsErrorOf(errno, {}));
        return FALSE;
    }
    return TRUE;
}
