/*
 * Implements the runtime's wide file calls over host paths, each resolving the Windows path first
 * and turning a failed resolution into EACCES or ENOENT. _waccess and _wstat build on a stat that
 * follows links, mapping read-only state and program extensions onto the runtime's mode bits.
 * _wfopen rejects folders and writes to read-only files itself, then opens the host file without
 * 'b' or 't'. For text mode it wraps that stream in a cookie stream whose read, write, seek and
 * close functions translate line ends and pass through to the host stream.
 */
#include "platform/files/CrtFiles.h"

#include <cerrno>
#include <string>

#include "platform/base/LastError.h"
#include "platform/base/Utf.h"
#include "platform/files/CaseFolding.h"
#include "platform/files/HostFileInfo.h"
#include "platform/files/PathResolver.h"

namespace {

// Only access denial becomes EACCES; every other resolution failure reports ENOENT.
int ErrnoOfResolveFailure()
{
    return GetLastError() == ERROR_ACCESS_DENIED ? EACCES : ENOENT;
}

// Text-mode translation over a binary host stream.
ssize_t TextRead(void* cookie, char* buffer, size_t size)
{
    FILE* file = static_cast<FILE*>(cookie);
    size_t out = 0;
    while (out < size) {
        int c = getc(file);
        if (c == EOF)
            break;
        // A '\r' followed by '\n' collapses to one '\n'; a lone '\r' is kept and the character
        // after it is pushed back to be read next.
        if (c == '\r') {
            int next = getc(file);
            if (next == '\n') {
                buffer[out++] = '\n';
                continue;
            }
            if (next != EOF)
                ungetc(next, file);
        }
        buffer[out++] = static_cast<char>(c);
    }
    // Bytes already read are returned even after an error; -1 only when nothing was read.
    if (out == 0 && ferror(file))
        return -1;
    return static_cast<ssize_t>(out);
}

ssize_t TextWrite(void* cookie, const char* buffer, size_t size)
{
    FILE* file = static_cast<FILE*>(cookie);
    for (size_t i = 0; i < size; ++i) {
        // Each '\n' costs two host bytes; on failure the count of source bytes before the failing
        // one is returned, or -1 when that is none.
        if (buffer[i] == '\n' && putc('\r', file) == EOF)
            return i ? static_cast<ssize_t>(i) : -1;
        if (putc(buffer[i], file) == EOF)
            return i ? static_cast<ssize_t>(i) : -1;
    }
    return static_cast<ssize_t>(size);
}

int TextSeek(void* cookie, off64_t* offset, int whence)
{
    FILE* file = static_cast<FILE*>(cookie);
    // Offsets are those of the host stream, so they count the '\r' bytes written before each line
    // end.
    if (fseeko(file, static_cast<off_t>(*offset), whence) != 0)
        return -1;
    *offset = ftello(file);
    return 0;
}

int TextClose(void* cookie) { return fclose(static_cast<FILE*>(cookie)); }

bool IsProgramName(const std::u16string& name)
{
    std::size_t dot = name.find_last_of(u'.');
    if (dot == std::u16string::npos)
        return false;
    std::u16string_view extension = std::u16string_view(name).substr(dot);
    for (auto known : {u".exe", u".com", u".bat", u".cmd"})
        if (platform::EqualNoCase(extension, known))
            return true;
    return false;
}

// The status of the entry a path names (links followed), or false with errno as the C runtime
// sets it.
bool StatForCrt(const WCHAR* path, struct stat& status)
{
    auto host = platform::ResolvePath(path);
    if (!host) {
        errno = ErrnoOfResolveFailure();
        return false;
    }
    // Every stat failure, whatever its cause, is reported as ENOENT.
    if (::stat(host->c_str(), &status) != 0) {
        errno = ENOENT;
        return false;
    }
    return true;
}

} // namespace

int _waccess(const WCHAR* path, int mode)
{
    // Only bits 2 and 4 may be set; a read check passes whenever the entry exists.
    if (!path || (mode & ~6) != 0) {
        errno = EINVAL;
        return -1;
    }
    struct stat status;
    if (!StatForCrt(path, status))
        return -1;
    // A folder never fails the write check.
    if ((mode & 2) && !S_ISDIR(status.st_mode) && platform::IsReadOnly(status)) {
        errno = EACCES;
        return -1;
    }
    return 0;
}

int _wstat(const WCHAR* path, struct _stat* buffer)
{
    if (!path || !buffer) {
        errno = EINVAL;
        return -1;
    }
    struct stat status;
    if (!StatForCrt(path, status))
        return -1;
    *buffer = {};
    bool folder = S_ISDIR(status.st_mode);
    unsigned mode = folder ? (_S_IFDIR | _S_IEXEC) : _S_IFREG;
    mode |= _S_IREAD;
    if (!platform::IsReadOnly(status))
        mode |= _S_IWRITE;
    std::u16string text(path, platform::WideLength(path));
    if (!folder && IsProgramName(text))
        mode |= _S_IEXEC;
    // The runtime repeats the owner's bits for group and others.
    mode |= (mode & 0700) >> 3;
    // Example: a writable program has owner bits 0700; the first shift makes 0770 and this one
    // 0777.
    mode |= (mode & 0700) >> 6;
    buffer->st_mode = static_cast<unsigned short>(mode);
    buffer->st_nlink = 1;
    // The drive number is 0 for A: and 2 for C: or c:; a path without a drive letter reports 0.
    unsigned drive = (text.size() >= 2 && text[1] == u':') ? platform::UpperCaseOf(text[0]) - u'A' : 0;
    buffer->st_dev = buffer->st_rdev = drive;
    buffer->st_size = folder ? 0 : status.st_size;
    buffer->st_atime = status.st_atim.tv_sec;
    buffer->st_mtime = status.st_mtim.tv_sec;
    buffer->st_ctime = status.st_mtim.tv_sec;
    return 0;
}

FILE* _wfopen(const WCHAR* fileName, const WCHAR* mode)
{
    if (!fileName || !mode || !mode[0]) {
        errno = EINVAL;
        return nullptr;
    }
    char kind = static_cast<char>(mode[0]);
    if (kind != 'r' && kind != 'w' && kind != 'a') {
        errno = EINVAL;
        return nullptr;
    }
    bool update = false, binary = false;
    // Flags end at a ',' so a trailing ", ccs=..." part is ignored; a later 't' or 'b' overrides
    // an earlier one.
    for (const WCHAR* m = mode + 1; *m && *m != u','; ++m) {
        if (*m == u'+')
            update = true;
        else if (*m == u'b')
            binary = true;
        else if (*m == u't')
            binary = false;
    }
    auto host = platform::ResolvePath(fileName);
    if (!host) {
        errno = ErrnoOfResolveFailure();
        return nullptr;
    }
    struct stat status;
    // Only an existing entry is checked here; a missing one is left to fopen, which creates it for
    // 'w' and 'a'.
    if (::stat(host->c_str(), &status) == 0) {
        bool writes = update || kind != 'r';
        if (S_ISDIR(status.st_mode) || (writes && platform::IsReadOnly(status))) {
            errno = EACCES;
            return nullptr;
        }
    }
    // The host mode never carries 'b' or 't', since line-end translation is done by the cookie
    // stream.
    std::string hostMode(1, kind);
    if (update)
        hostMode += '+';
    FILE* file = std::fopen(host->c_str(), hostMode.c_str());
    if (!file || binary)
        return file;
    cookie_io_functions_t functions{TextRead, TextWrite, TextSeek, TextClose};
    // The cookie stream owns the host stream and closes it through TextClose; if wrapping fails,
    // the host stream is closed here with errno kept.
    FILE* text = fopencookie(file, hostMode.c_str(), functions);
    if (!text) {
        int error = errno;
        std::fclose(file);
        errno = error;
    }
    return text;
}

errno_t _wfopen_s(FILE** file, const WCHAR* fileName, const WCHAR* mode)
{
    if (!file)
        return EINVAL;
    *file = _wfopen(fileName, mode);
    // On failure the error is _wfopen's errno and *file is left null.
    return *file ? 0 : errno;
}
