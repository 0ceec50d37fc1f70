#include "engine/ZipFileList.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include <zip.h>
#include <zlib.h>

#include "engine/PathUtils.h"
#include "engine/RunGlobals.h"
#include "engine/ZipCrypto.h"
#include "engine/ZipFileIo.h"
#include "platform/base/CodePages.h"
#include "platform/base/KernelObject.h"
#include "platform/base/Time.h"
#include "platform/base/WideCrt.h"
#include "platform/files/FileAttributes.h"
#include "platform/files/FileHandles.h"
#include "platform/files/FileOperations.h"
#include "shell/LogSink.h"
#include "shell/Progress.h"

namespace zipwriter {
// Local header offsets and sizes are 32-bit fields, and 0xFFFFFFFF already means "see the ZIP64
// record", which this writer does not produce.
unsigned long long ArchiveSizeLimit = 0xFFFFFFFFull;
}

namespace {

constexpr DWORD SourceReadSize = 0xFFFF;
constexpr DWORD CrcReadSize = 0x20000;
constexpr unsigned long long EntrySizeLimit = 0xFFFFFFFFull;

// "x.zip" gives "x.zi~"; a name without extension gets ".zi~" appended.
std::u16string TemporaryArchivePath(const WCHAR* target)
{
    std::u16string path(target);
    std::size_t dot = path.find_last_of(u'.');
    std::size_t slash = path.find_last_of(u"\\/");
    if (dot != std::u16string::npos && (slash == std::u16string::npos || dot > slash))
        path.resize(dot);
    return path + u".zi~";
}

// An entry's name as stored: in the OEM code page, as the archive format's readers expect without
// further mark; a name that code page cannot hold would come back as another name ("??.txt" for
// two different ones), so it is stored in UTF-8 with general-purpose flag bit 11 instead.
struct EntryName {
    std::string bytes;
    uLong flags = 0;
    uLong versionMadeBy = 0;
};

constexpr uLong Utf8NameFlag = 0x800;
// Readers take the name of an entry made on a FAT host (the default, 0) for OEM text even with
// bit 11 set (Info-ZIP's unzip does): a UTF-8 name names NTFS (11) as its host, version 2.0.
constexpr uLong Utf8NameMadeBy = 11 << 8 | 20;

EntryName MakeEntryName(const WCHAR* name)
{
    std::string ansi = ToAnsi(name);
    std::string oem = ansi;
    CharToOemBuffA(oem.data(), oem.data(), static_cast<DWORD>(oem.size()));
    std::string back = oem;
    OemToCharBuffA(back.data(), back.data(), static_cast<DWORD>(back.size()));
    if (platform::MultiByteToWide(back, CP_ACP) == name)
        return {oem, 0, 0};
    return {platform::WideToMultiByte(name, CP_UTF8), Utf8NameFlag, Utf8NameMadeBy};
}

// DOS date (high word) and time (low word); the format starts in 1980 and ends in 2107.
uLong DosDateTime(const SYSTEMTIME& time, bool evenSeconds)
{
    if (time.wYear < 1980)
        return (1u << 5 | 1u) << 16;
    if (time.wYear > 2107)
        return ((127u << 9 | 12u << 5 | 31u) << 16) | (23u << 11 | 59u << 5 | 29u);
    unsigned second = time.wSecond;
    if (evenSeconds && second % 2)
        --second;
    uLong date = static_cast<uLong>((time.wYear - 1980) << 9 | time.wMonth << 5 | time.wDay);
    uLong clock = static_cast<uLong>(time.wHour << 11 | time.wMinute << 5 | second / 2);
    return date << 16 | clock;
}

// The DOS date-time of a file time taken as local time.
uLong LocalDosDateTime(const FILETIME& utc, bool evenSeconds)
{
    FILETIME local;
    SYSTEMTIME time{};
    if (!FileTimeToLocalFileTime(&utc, &local) || !FileTimeToSystemTime(&local, &time))
        return DosDateTime(SYSTEMTIME{1980, 1, 0, 1, 0, 0, 0, 0}, false);
    return DosDateTime(time, evenSeconds);
}

class SourceFile {
public:
    explicit SourceFile(const WCHAR* path)
        : handle(CreateFileW(path, GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr))
    {
    }
    ~SourceFile()
    {
        if (IsOpen())
            CloseHandle(handle);
    }
    SourceFile(const SourceFile&) = delete;
    SourceFile& operator=(const SourceFile&) = delete;

    bool IsOpen() const { return handle != INVALID_HANDLE_VALUE; }
    bool Size(unsigned long long& size) const
    {
        LARGE_INTEGER value;
        if (!GetFileSizeEx(handle, &value))
            return false;
        size = static_cast<unsigned long long>(value.QuadPart);
        return true;
    }
    bool WriteTime(FILETIME& time) const { return GetFileTime(handle, nullptr, nullptr, &time) != FALSE; }
    bool Rewind()
    {
        LARGE_INTEGER start;
        start.QuadPart = 0;
        return SetFilePointerEx(handle, start, nullptr, FILE_BEGIN) != FALSE;
    }
    // Bytes read (0 at the end), or -1 on a read error.
    long Read(unsigned char* buffer, DWORD size)
    {
        DWORD done = 0;
        if (!ReadFile(handle, buffer, size, &done, nullptr))
            return -1;
        return static_cast<long>(done);
    }

private:
    HANDLE handle;
};

class ArchiveWriter {
public:
    ArchiveWriter(zipFile zip, ZipFileIo& io, int level, const std::string& password)
        : zip(zip), io(io), level(level), password(password), buffer(SourceReadSize)
    {
    }

    bool AddFolder(const WCHAR* source, const EntryName& name);
    bool AddFile(const WCHAR* source, const EntryName& name);
    bool WithinLimit(const WCHAR* source) const;

private:
    bool OpenEntry(const EntryName& name, zip_fileinfo& info, bool encrypted);
    bool Crc32Pass(SourceFile& file, DWORD& crc);
    bool CopyPlain(SourceFile& file);
    bool CopyEncrypted(SourceFile& file, DWORD expectedCrc, const WCHAR* source);

    zipFile zip;
    ZipFileIo& io;
    int level;
    const std::string& password;
    std::vector<unsigned char> buffer;
    std::vector<unsigned char> packed;
};

bool ArchiveWriter::WithinLimit(const WCHAR* source) const
{
    if (io.WrittenSize() < zipwriter::ArchiveSizeLimit)
        return true;
    LogPrint(u"  Error: zip archive would exceed 4 GB at %s", source);
    return false;
}

bool ArchiveWriter::AddFolder(const WCHAR* source, const EntryName& name)
{
    std::u16string folder(source);
    if (!folder.empty())
        folder.pop_back();
    zip_fileinfo info{};
    WIN32_FILE_ATTRIBUTE_DATA data{};
    // A folder entry only names the folder: one whose attributes cannot be read (gone since it
    // was listed) is stored as a plain folder rather than failing the archive.
    if (GetFileAttributesExW(folder.c_str(), GetFileExInfoStandard, &data)) {
        info.external_fa = data.dwFileAttributes;
        info.dosDate = LocalDosDateTime(data.ftLastWriteTime, false);
    } else {
        info.external_fa = FILE_ATTRIBUTE_DIRECTORY;
        info.dosDate = DosDateTime(SYSTEMTIME{}, false);
    }
    if (!OpenEntry(name, info, false) || zipCloseFileInZip(zip) != ZIP_OK) {
        LogPrint(u"  Error: cannot add %s to zip", source);
        return false;
    }
    return WithinLimit(source);
}

bool ArchiveWriter::AddFile(const WCHAR* source, const EntryName& name)
{
    SourceFile file(source);
    if (!file.IsOpen()) {
        LogPrint(u"  Error: cannot add %s to zip", source);
        return false;
    }
    unsigned long long size = 0;
    if (!file.Size(size)) {
        LogPrint(u"  Error: cannot add %s to zip", source);
        return false;
    }
    if (size >= EntrySizeLimit) {
        LogPrint(u"  Error: %s is 4 GB or larger and cannot be stored in a zip archive", source);
        return false;
    }
    zip_fileinfo info{};
    FILETIME modified;
    if (!file.WriteTime(modified)) {
        LogPrint(u"  Error: cannot add %s to zip", source);
        return false;
    }
    info.dosDate = LocalDosDateTime(modified, true);
    // The encryption header needs the CRC before the data; the data pass checks it again, so a
    // file that changes in between fails the archive instead of leaving an entry nobody can read.
    DWORD crc = 0;
    if (!password.empty() && !Crc32Pass(file, crc)) {
        LogPrint(u"  Error: cannot add %s to zip", source);
        return false;
    }

    bool written;
    if (password.empty()) {
        if (!OpenEntry(name, info, false)) {
            LogPrint(u"  Error: cannot add %s to zip", source);
            return false;
        }
        written = CopyPlain(file);
        if (zipCloseFileInZip(zip) != ZIP_OK)
            written = false;
    } else {
        if (!OpenEntry(name, info, true)) {
            LogPrint(u"  Error: cannot add %s to zip", source);
            return false;
        }
        written = CopyEncrypted(file, crc, source);
    }
    if (!written) {
        LogPrint(u"  Error: cannot add %s to zip", source);
        return false;
    }
    return WithinLimit(source);
}

// A plain entry is deflated by the library; an encrypted one is opened raw with flag bit 0 set, and
// its header and deflate stream are encrypted here.
bool ArchiveWriter::OpenEntry(const EntryName& name, zip_fileinfo& info, bool encrypted)
{
    uLong flags = name.flags | (encrypted ? 1 : 0);
    return zipOpenNewFileInZip4(zip, name.bytes.c_str(), &info, nullptr, 0, nullptr, 0, nullptr, Z_DEFLATED, level,
                                encrypted ? 1 : 0, -MAX_WBITS, 8, Z_DEFAULT_STRATEGY, nullptr, 0, name.versionMadeBy,
                                flags) == ZIP_OK;
}

bool ArchiveWriter::Crc32Pass(SourceFile& file, DWORD& crc)
{
    std::vector<unsigned char> block(CrcReadSize);
    uLong value = crc32(0, nullptr, 0);
    for (;;) {
        long done = file.Read(block.data(), CrcReadSize);
        if (done < 0)
            return false;
        if (done == 0)
            break;
        value = crc32(value, block.data(), static_cast<uInt>(done));
    }
    crc = static_cast<DWORD>(value);
    return file.Rewind();
}

bool ArchiveWriter::CopyPlain(SourceFile& file)
{
    unsigned long long total = 0;
    for (;;) {
        long done = file.Read(buffer.data(), SourceReadSize);
        if (done < 0)
            return false;
        if (done == 0)
            return true;
        total += static_cast<unsigned long long>(done);
        if (total >= EntrySizeLimit)
            return false;
        if (zipWriteInFileInZip(zip, buffer.data(), static_cast<unsigned>(done)) != ZIP_OK)
            return false;
    }
}

bool ArchiveWriter::CopyEncrypted(SourceFile& file, DWORD expectedCrc, const WCHAR* source)
{
    ZipCrypto cipher(password.data(), password.size());
    std::uint8_t header[ZipCrypto::HeaderSize];
    if (!cipher.MakeHeader(header, static_cast<std::uint8_t>(expectedCrc >> 24)) ||
        zipWriteInFileInZip(zip, header, sizeof header) != ZIP_OK)
        return false;

    z_stream stream{};
    if (deflateInit2(&stream, level, Z_DEFLATED, -MAX_WBITS, 8, Z_DEFAULT_STRATEGY) != Z_OK)
        return false;
    std::unique_ptr<z_stream, int (*)(z_stream*)> guard(&stream, deflateEnd);
    packed.resize(0x10000);
    uLong crc = crc32(0, nullptr, 0);
    unsigned long long total = 0;
    int flush = Z_NO_FLUSH;
    while (flush != Z_FINISH) {
        long done = file.Read(buffer.data(), SourceReadSize);
        if (done < 0)
            return false;
        if (done == 0)
            flush = Z_FINISH;
        total += static_cast<unsigned long long>(done);
        if (total >= EntrySizeLimit)
            return false;
        crc = crc32(crc, buffer.data(), static_cast<uInt>(done));
        stream.next_in = buffer.data();
        stream.avail_in = static_cast<uInt>(done);
        int result;
        do {
            stream.next_out = packed.data();
            stream.avail_out = static_cast<uInt>(packed.size());
            result = deflate(&stream, flush);
            if (result == Z_STREAM_ERROR)
                return false;
            std::size_t produced = packed.size() - stream.avail_out;
            if (produced > 0) {
                cipher.Encrypt(packed.data(), produced);
                if (zipWriteInFileInZip(zip, packed.data(), static_cast<unsigned>(produced)) != ZIP_OK)
                    return false;
            }
        } while (stream.avail_out == 0 || (flush == Z_FINISH && result != Z_STREAM_END));
    }
    if (crc != expectedCrc) {
        LogPrint(u"  Error: %s changed while it was added to zip", source);
        return false;
    }
    return zipCloseFileInZipRaw(zip, static_cast<uLong>(total), crc) == ZIP_OK;
}

void Put16(unsigned char*& at, unsigned value)
{
    *at++ = static_cast<unsigned char>(value);
    *at++ = static_cast<unsigned char>(value >> 8);
}
void Put32(unsigned char*& at, std::uint32_t value)
{
    Put16(at, value & 0xFFFF);
    Put16(at, value >> 16);
}
void Put64(unsigned char*& at, std::uint64_t value)
{
    Put32(at, static_cast<std::uint32_t>(value));
    Put32(at, static_cast<std::uint32_t>(value >> 32));
}
std::uint32_t Get32(const unsigned char* at)
{
    return static_cast<std::uint32_t>(at[0] | at[1] << 8 | at[2] << 16) | static_cast<std::uint32_t>(at[3]) << 24;
}

// minizip ends an archive of more than 65535 entries with a count of 65535 and no ZIP64 record,
// which unzip and 7-Zip reject. The record and its locator go in front of the end record, whose
// counts then say "see the ZIP64 record".
bool WriteLargeEntryCount(const std::u16string& archive, std::uint64_t entries)
{
    HANDLE file = CreateFileW(archive.c_str(), GENERIC_READ | GENERIC_WRITE, 0, nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE)
        return false;
    unsigned char end[22];
    LARGE_INTEGER back;
    back.QuadPart = -static_cast<LONGLONG>(sizeof end);
    LARGE_INTEGER endAt;
    DWORD done = 0;
    bool ok = SetFilePointerEx(file, back, &endAt, FILE_END) && ReadFile(file, end, sizeof end, &done, nullptr) &&
              done == sizeof end && Get32(end) == 0x06054b50u;
    if (ok) {
        std::uint32_t directorySize = Get32(end + 12);
        std::uint32_t directoryOffset = Get32(end + 16);
        unsigned char tail[56 + 20 + 22];
        unsigned char* at = tail;
        Put32(at, 0x06064b50u);
        Put64(at, 44);
        Put16(at, 45);
        Put16(at, 45);
        Put32(at, 0);
        Put32(at, 0);
        Put64(at, entries);
        Put64(at, entries);
        Put64(at, directorySize);
        Put64(at, directoryOffset);
        Put32(at, 0x07064b50u);
        Put32(at, 0);
        Put64(at, static_cast<std::uint64_t>(endAt.QuadPart));
        Put32(at, 1);
        Put32(at, 0x06054b50u);
        Put16(at, 0);
        Put16(at, 0);
        Put16(at, 0xFFFF);
        Put16(at, 0xFFFF);
        Put32(at, directorySize);
        Put32(at, directoryOffset);
        Put16(at, 0);
        ok = SetFilePointerEx(file, endAt, nullptr, FILE_BEGIN) && WriteFile(file, tail, sizeof tail, &done, nullptr) &&
             done == sizeof tail;
    }
    return CloseHandle(file) && ok;
}

} // namespace

bool ZipFileList::AddFilesToZip(const WCHAR* target, int level, const WCHAR* password)
{
    if (!target || !*target)
        return false;
    if (level < 0 || level > 9)
        level = Z_DEFAULT_COMPRESSION;
    std::u16string temporary = TemporaryArchivePath(target);
    ZipFileIo io;
    zipFile zip = zipOpen2_64(temporary.c_str(), APPEND_STATUS_CREATE, nullptr, io.Functions());
    if (!zip) {
        LogPrint(u"  Error: cannot create zip file %s", temporary.c_str());
        return false;
    }
    int rows = GetCount();
    ProgressSetRange(0, rows);
    std::string ansiPassword = ToAnsi(password);
    ArchiveWriter writer(zip, io, level, ansiPassword);

    bool complete = true;
    for (int i = 0; i < rows; ++i) {
        const WCHAR* source = sources[i];
        const WCHAR* name = names[i];
        std::size_t nameLength = wcslen(name);
        EntryName entryName = MakeEntryName(name);
        bool folder = nameLength > 0 && name[nameLength - 1] == u'\\';
        if (!(folder ? writer.AddFolder(source, entryName) : writer.AddFile(source, entryName))) {
            complete = false;
            break;
        }
        ProgressSetPos(i);
        if (AbortRequested) {
            complete = false;
            break;
        }
    }
    if (zipClose(zip, nullptr) != ZIP_OK) {
        if (complete)
            LogPrint(u"  Error: cannot write zip file %s", temporary.c_str());
        complete = false;
    }
    if (complete && rows > 0xFFFF && !WriteLargeEntryCount(temporary, static_cast<std::uint64_t>(rows))) {
        LogPrint(u"  Error: cannot write zip file %s", temporary.c_str());
        complete = false;
    }
    if (!complete) {
        DeleteFileW(temporary.c_str());
        return false;
    }
    if (!MoveFileExW(temporary.c_str(), target, MOVEFILE_REPLACE_EXISTING)) {
        LogPrint(u"  Error: cannot replace %s", target);
        return false;
    }
    return true;
}
