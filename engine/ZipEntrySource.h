#pragma once
// What the zip writer reads of one source file: its handle, size, last-write time as a DOS
// date-time, and its CRC-32 pass. Shared by the writer's own thread and its packing workers.

#include <cstdint>

#include <zlib.h>

#include "platform/base/Time.h"
#include "platform/base/WinTypes.h"

namespace zipwriter {

constexpr DWORD SourceReadSize = 0xFFFF;
constexpr DWORD CrcReadSize = 0x20000;
constexpr unsigned long long EntrySizeLimit = 0xFFFFFFFFull;

// DOS date (high word) and time (low word); the format starts in 1980 and ends in 2107.
uLong DosDateTime(const SYSTEMTIME& time, bool evenSeconds);
// The DOS date-time of a file time taken as local time; even seconds for file entries.
uLong LocalDosDateTime(const FILETIME& utc, bool evenSeconds);

class SourceFile {
public:
    explicit SourceFile(const WCHAR* path);
    ~SourceFile();
    SourceFile(const SourceFile&) = delete;
    SourceFile& operator=(const SourceFile&) = delete;

    bool IsOpen() const { return handle != INVALID_HANDLE_VALUE; }
    bool Size(unsigned long long& size) const;
    bool WriteTime(FILETIME& time) const;
    bool Rewind();
    // Bytes read (0 at the end), or -1 on a read error.
    long Read(unsigned char* buffer, DWORD size);
    // The CRC-32 of the whole file, read in CrcReadSize blocks; the file is rewound after it.
    bool Crc32Pass(DWORD& crc);

private:
    HANDLE handle;
};

} // namespace zipwriter
