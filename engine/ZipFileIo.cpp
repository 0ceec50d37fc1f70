/*
 * Gives minizip a file layer over Windows handles, with one 256 KiB buffer for each open archive.
 * Open picks the access from minizip's mode, creates a Stream, and points it at the owning
 * ZipFileIo's written-size counter. Read, Write, Seek and Tell then work on the Stream's logical
 * position, which can run ahead of the handle's own pointer, so each system call seeks explicitly
 * first. Pending writes reach the file on a read, a seek from the end, a non-contiguous or
 * overflowing write, or Close, which also frees the Stream.
 */
#include "engine/ZipFileIo.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include "platform/base/KernelObject.h"
#include "platform/files/FileHandles.h"
#include "platform/files/FileOperations.h"
#include "platform/files/FileAttributes.h"
#include "platform/files/FolderCalls.h"

namespace {

constexpr std::size_t BufferSize = 256 * 1024;
// The read-ahead after a jump; each refill that continues from the buffer's end doubles it, so 8
// KiB grows to the full 256 KiB after five onward refills.
constexpr std::size_t MinReadAhead = 8 * 1024;

// One open archive. The buffer holds either bytes read ahead (clean) or bytes not yet written
// (dirty), always for the file range that starts at bufferStart. A reader going through an
// archive hops between the central directory and each entry's header, so the window it hopped
// away from is kept aside (clean, dropped by any write) and a hop back reads nothing.
struct Stream {
    HANDLE file = INVALID_HANDLE_VALUE;
    std::vector<unsigned char> buffer;
    std::vector<unsigned char> aside;
    std::uint64_t position = 0;
    std::uint64_t bufferStart = 0;
    std::uint64_t asideStart = 0;
    std::size_t filled = 0;
    std::size_t asideFilled = 0;
    bool dirty = false;
    bool failed = false;
    std::size_t readAhead = BufferSize;
    // Points at the owning ZipFileIo's counter, which is raised to the furthest logical byte
    // written, including bytes still waiting in the buffer.
    std::uint64_t* writtenSize = nullptr;

    bool WriteAt(std::uint64_t offset, const void* data, std::size_t length)
    {
        LARGE_INTEGER to;
        to.QuadPart = static_cast<LONGLONG>(offset);
        if (!SetFilePointerEx(file, to, nullptr, FILE_BEGIN))
            return false;
        const unsigned char* bytes = static_cast<const unsigned char*>(data);
        while (length > 0) {
            // WriteFile takes a DWORD length, so a large write goes in pieces of at most 1 GiB.
            DWORD part = static_cast<DWORD>(std::min<std::size_t>(length, 0x40000000));
            DWORD done = 0;
            if (!WriteFile(file, bytes, part, &done, nullptr) || done != part)
                return false;
            bytes += done;
            length -= done;
            offset += done;
        }
        if (writtenSize)
            *writtenSize = std::max(*writtenSize, offset);
        return true;
    }

    std::size_t ReadAt(std::uint64_t offset, void* data, std::size_t length)
    {
        LARGE_INTEGER to;
        to.QuadPart = static_cast<LONGLONG>(offset);
        if (!SetFilePointerEx(file, to, nullptr, FILE_BEGIN)) {
            failed = true;
            return 0;
        }
        unsigned char* bytes = static_cast<unsigned char*>(data);
        std::size_t total = 0;
        while (total < length) {
            DWORD part = static_cast<DWORD>(std::min<std::size_t>(length - total, 0x40000000));
            DWORD done = 0;
            if (!ReadFile(file, bytes + total, part, &done, nullptr)) {
                failed = true;
                break;
            }
            // Zero bytes without an error means end of file: the short count is returned and
            // failed stays clear.
            if (done == 0)
                break;
            total += done;
        }
        return total;
    }

    bool Flush()
    {
        // A clean buffer is not written. Either way filled drops to 0, so Flush also discards
        // read-ahead.
        if (dirty && filled > 0 && !WriteAt(bufferStart, buffer.data(), filled)) {
            failed = true;
            return false;
        }
        dirty = false;
        filled = 0;
        return true;
    }

    std::size_t Read(void* data, std::size_t length)
    {
        // Pending writes go out first, so the read sees them and the buffer can be reused for
        // read-ahead.
        if (dirty && !Flush())
            return 0;
        unsigned char* out = static_cast<unsigned char*>(data);
        std::size_t total = 0;
        while (total < length) {
            if (position >= bufferStart && position < bufferStart + filled) {
                std::size_t at = static_cast<std::size_t>(position - bufferStart);
                std::size_t part = std::min(length - total, filled - at);
                std::memcpy(out + total, buffer.data() + at, part);
                total += part;
                position += part;
                continue;
            }
            // The window kept aside covers the position. Swapping makes it current and puts the
            // current one aside, so a reader hopping between two regions reads nothing new.
            if (position >= asideStart && position < asideStart + asideFilled) {
                std::swap(buffer, aside);
                std::swap(bufferStart, asideStart);
                std::swap(filled, asideFilled);
                continue;
            }
            // A request of a full buffer or more bypasses the buffer and reads straight into the
            // caller's memory; a short count here means end of file or an error.
            if (length - total >= BufferSize) {
                std::size_t done = ReadAt(position, out + total, length - total);
                total += done;
                position += done;
                break;
            }
            // Reading on from the buffer's end doubles the read-ahead; a jump elsewhere (an
            // entry's header, read by one of several readers) starts small again, so readers that
            // hop from entry to entry do not each read a quarter megabyte per entry.
            bool onward = filled > 0 && position == bufferStart + filled;
            readAhead = onward ? std::min(readAhead * 2, BufferSize) : MinReadAhead;
            // Only a jump stashes the current window; an onward refill overwrites it, since its
            // bytes lie behind the reader.
            if (!onward && filled > 0) {
                if (aside.size() != buffer.size())
                    aside.resize(buffer.size());
                std::swap(buffer, aside);
                std::swap(bufferStart, asideStart);
                asideFilled = filled;
            }
            bufferStart = position;
            // Reads at least what is still wanted, which is under BufferSize here, so the buffer
            // cannot overflow. A result of 0 means end of file or an error and ends the loop with
            // a short count.
            filled = ReadAt(position, buffer.data(), std::max<std::size_t>(readAhead, length - total));
            if (filled == 0)
                break;
        }
        return total;
    }

    std::size_t Write(const void* data, std::size_t length)
    {
        // A write may change bytes the aside window holds, so that window is dropped. Clean
        // read-ahead is dropped too before the buffer starts collecting writes.
        asideFilled = 0;
        if (!dirty)
            filled = 0;
        // Buffered writes must be contiguous and fit in the buffer: a write elsewhere, or one that
        // would overflow, first flushes what is pending. A write of BufferSize or more always
        // triggers that flush when anything is pending, so it cannot overtake buffered bytes.
        if (filled > 0 && (position != bufferStart + filled || filled + length > BufferSize) && !Flush())
            return 0;
        if (length >= BufferSize) {
            if (!WriteAt(position, data, length)) {
                failed = true;
                return 0;
            }
            position += length;
            return length;
        }
        if (filled == 0)
            bufferStart = position;
        std::memcpy(buffer.data() + filled, data, length);
        filled += length;
        dirty = true;
        position += length;
        if (writtenSize)
            *writtenSize = std::max(*writtenSize, position);
        return length;
    }
};

Stream* AsStream(voidpf stream) { return static_cast<Stream*>(stream); }

} // namespace

struct ZipFileIoAccess {
    static voidpf Open(voidpf opaque, const void* filename, int mode)
    {
        ZipFileIo* io = static_cast<ZipFileIo*>(opaque);
        const WCHAR* path = static_cast<const WCHAR*>(filename);
        if (!path)
            return nullptr;
        DWORD access = GENERIC_READ;
        DWORD share = FILE_SHARE_READ;
        DWORD disposition = OPEN_EXISTING;
        // Read mode keeps the shared, open-existing defaults; the existing and create modes open
        // read-write with no sharing, and create replaces any file already there.
        if ((mode & ZLIB_FILEFUNC_MODE_READWRITEFILTER) == ZLIB_FILEFUNC_MODE_READ) {
        } else if (mode & ZLIB_FILEFUNC_MODE_EXISTING) {
            access = GENERIC_READ | GENERIC_WRITE;
            share = 0;
        } else if (mode & ZLIB_FILEFUNC_MODE_CREATE) {
            access = GENERIC_READ | GENERIC_WRITE;
            share = 0;
            disposition = CREATE_ALWAYS;
        } else {
            return nullptr;
        }
        HANDLE file = CreateFileW(path, access, share, nullptr, disposition, FILE_ATTRIBUTE_NORMAL, nullptr);
        if (file == INVALID_HANDLE_VALUE)
            return nullptr;
        Stream* stream = new Stream;
        stream->file = file;
        stream->buffer.resize(BufferSize);
        // Each open resets the owner's counter, so WrittenSize reports the archive opened last.
        io->writtenSize = 0;
        stream->writtenSize = &io->writtenSize;
        return stream;
    }

    static uLong Read(voidpf, voidpf stream, void* buf, uLong size) { return static_cast<uLong>(AsStream(stream)->Read(buf, size)); }

    static uLong Write(voidpf, voidpf stream, const void* buf, uLong size)
    {
        return static_cast<uLong>(AsStream(stream)->Write(buf, size));
    }

    // Reports the logical position, which may lie past the file's end while writes are still
    // buffered.
    static ZPOS64_T Tell(voidpf, voidpf stream) { return AsStream(stream)->position; }

    static long Seek(voidpf, voidpf stream, ZPOS64_T offset, int origin)
    {
        Stream* s = AsStream(stream);
        std::uint64_t base = 0;
        switch (origin) {
        case ZLIB_FILEFUNC_SEEK_SET:
            break;
        case ZLIB_FILEFUNC_SEEK_CUR:
            base = s->position;
            break;
        case ZLIB_FILEFUNC_SEEK_END: {
            // Pending writes may extend the file, so they go out before its size is taken.
            if (s->dirty && !s->Flush())
                return -1;
            LARGE_INTEGER size;
            if (!GetFileSizeEx(s->file, &size))
                return -1;
            base = static_cast<std::uint64_t>(size.QuadPart);
            break;
        }
        default:
            return -1;
        }
        // Only the position moves; the next Read or Write compares it with the buffered range and
        // flushes or refills as needed.
        s->position = base + offset;
        return 0;
    }

    static int Close(voidpf, voidpf stream)
    {
        Stream* s = AsStream(stream);
        // Both steps run even if the flush fails, and the Stream is freed either way; the result
        // is 0 only when both succeeded.
        bool flushed = s->Flush();
        bool closed = CloseHandle(s->file) != FALSE;
        delete s;
        return flushed && closed ? 0 : -1;
    }

    // failed is set by failing reads, flushes and direct writes, and nothing clears it.
    static int Error(voidpf, voidpf stream) { return AsStream(stream)->failed ? 1 : 0; }
};

ZipFileIo::ZipFileIo()
{
    functions.zopen64_file = &ZipFileIoAccess::Open;
    functions.zread_file = &ZipFileIoAccess::Read;
    functions.zwrite_file = &ZipFileIoAccess::Write;
    functions.ztell64_file = &ZipFileIoAccess::Tell;
    functions.zseek64_file = &ZipFileIoAccess::Seek;
    functions.zclose_file = &ZipFileIoAccess::Close;
    functions.zerror_file = &ZipFileIoAccess::Error;
    // minizip passes this opaque back to Open, which is how each Stream finds the counter it
    // updates.
    functions.opaque = this;
}
