/*
 * Wraps a source file's Win32 handle for the zip writer's reads and converts file times to DOS
 * date-time words. Crc32Pass reads the file to its end and then rewinds it, so the deflate pass
 * that follows starts from the first byte.
 */
#include "engine/ZipEntrySource.h"

#include <vector>

#include "platform/base/KernelObject.h"
#include "platform/base/Time.h"
#include "platform/files/FileHandles.h"

namespace zipwriter {

uLong DosDateTime(const SYSTEMTIME& time, bool evenSeconds)
{
    // Times before 1980 map to 1980-01-01 00:00:00. Times after 2107 map to 2107-12-31 23:59:58,
    // the format's last value.
    if (time.wYear < 1980)
        return (1u << 5 | 1u) << 16;
    if (time.wYear > 2107)
        return ((127u << 9 | 12u << 5 | 31u) << 16) | (23u << 11 | 59u << 5 | 29u);
    unsigned second = time.wSecond;
    // DOS stores seconds halved, so an odd second loses its last bit. 10:30:45 becomes 10<<11 |
    // 30<<5 | 22, read back as 10:30:44.
    if (evenSeconds && second % 2)
        --second;
    uLong date = static_cast<uLong>((time.wYear - 1980) << 9 | time.wMonth << 5 | time.wDay);
    uLong clock = static_cast<uLong>(time.wHour << 11 | time.wMinute << 5 | second / 2);
    return date << 16 | clock;
}

uLong LocalDosDateTime(const FILETIME& utc, bool evenSeconds)
{
    FILETIME local;
    SYSTEMTIME time{};
    if (!FileTimeToLocalFileTime(&utc, &local) || !FileTimeToSystemTime(&local, &time))
        return DosDateTime(SYSTEMTIME{1980, 1, 0, 1, 0, 0, 0, 0}, false);
    return DosDateTime(time, evenSeconds);
}

SourceFile::SourceFile(const WCHAR* path)
    : handle(CreateFileW(path, GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr))
{
}

SourceFile::~SourceFile()
{
    if (IsOpen())
        CloseHandle(handle);
}

bool SourceFile::Size(unsigned long long& size) const
{
    LARGE_INTEGER value;
    if (!GetFileSizeEx(handle, &value))
        return false;
    size = static_cast<unsigned long long>(value.QuadPart);
    return true;
}

bool SourceFile::WriteTime(FILETIME& time) const { return GetFileTime(handle, nullptr, nullptr, &time) != FALSE; }

bool SourceFile::Rewind()
{
    LARGE_INTEGER start;
    start.QuadPart = 0;
    return SetFilePointerEx(handle, start, nullptr, FILE_BEGIN) != FALSE;
}

long SourceFile::Read(unsigned char* buffer, DWORD size)
{
    DWORD done = 0;
    if (!ReadFile(handle, buffer, size, &done, nullptr))
        return -1;
    return static_cast<long>(done);
}

bool SourceFile::Crc32Pass(DWORD& crc)
{
    std::vector<unsigned char> block(CrcReadSize);
    uLong value = crc32(0, nullptr, 0);
    for (;;) {
        long done = Read(block.data(), CrcReadSize);
        if (done < 0)
            return false;
        if (done == 0)
            break;
        value = crc32(value, block.data(), static_cast<uInt>(done));
    }
    crc = static_cast<DWORD>(value);
    // A failed rewind fails the pass, since the next read would otherwise start at the end.
    return Rewind();
}

} // namespace zipwriter
