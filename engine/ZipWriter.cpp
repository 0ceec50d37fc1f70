#include "engine/ZipFileList.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include <zip.h>
#include <zlib.h>

#include "engine/PathUtils.h"
#include "engine/RunGlobals.h"
#include "engine/ZipEntryPacker.h"
#include "engine/ZipEntrySource.h"
#include "engine/ZipFileIo.h"
#include "logsink/LogSink.h"
#include "logsink/Progress.h"
#include "platform/base/CodePages.h"
#include "platform/base/KernelObject.h"
#include "platform/base/Time.h"
#include "platform/base/WideCrt.h"
#include "platform/files/FileAttributes.h"
#include "platform/files/FileHandles.h"
#include "platform/files/FileOperations.h"

namespace zipwriter {
// Local header offsets and sizes are 32-bit fields, and 0xFFFFFFFF already means "see the ZIP64
// record", which this writer does not produce.
unsigned long long ArchiveSizeLimit = 0xFFFFFFFFull;
}

namespace {

using zipwriter::DataSink;
using zipwriter::EntrySizeLimit;
using zipwriter::LocalDosDateTime;
using zipwriter::PackedEntry;
using zipwriter::PackFailure;
using zipwriter::SourceFile;
using zipwriter::SourceReadSize;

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

class ArchiveWriter {
public:
    ArchiveWriter(zipFile zip, ZipFileIo& io, int level, const std::string& password, std::u16string temporary)
        : zip(zip), io(io), level(level), password(password), temporary(std::move(temporary)), buffer(SourceReadSize)
    {
    }

    bool AddFolder(const WCHAR* source, const EntryName& name);
    // Reads, compresses and writes the file on this thread.
    bool AddFile(const WCHAR* source, const EntryName& name);
    // Writes a file that a packing worker has compressed already.
    bool AddPacked(const WCHAR* source, const EntryName& name, PackedEntry& packed);
    bool WithinLimit(const WCHAR* source) const;

private:
    bool CopyPlain(SourceFile& file);
    bool OpenEntry(const EntryName& name, zip_fileinfo& info, bool raw);
    bool ReportFailure(PackFailure failure, const WCHAR* source);

    zipFile zip;
    ZipFileIo& io;
    int level;
    const std::string& password;
    std::u16string temporary;
    std::vector<unsigned char> buffer;
    DataSink toArchive = [this](const unsigned char* bytes, std::size_t length) {
        return zipWriteInFileInZip(zip, bytes, static_cast<unsigned>(length)) == ZIP_OK;
    };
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
        info.dosDate = zipwriter::DosDateTime(SYSTEMTIME{}, false);
    }
    if (!OpenEntry(name, info, false) || zipCloseFileInZip(zip) != ZIP_OK) {
        LogPrint(u"  Error: cannot add %s to zip", source);
        return false;
    }
    return WithinLimit(source);
}

bool ArchiveWriter::ReportFailure(PackFailure failure, const WCHAR* source)
{
    switch (failure) {
    case PackFailure::None:
        return true;
    case PackFailure::TooLarge:
        LogPrint(u"  Error: %s is 4 GB or larger and cannot be stored in a zip archive", source);
        return false;
    case PackFailure::Changed:
        LogPrint(u"  Error: %s changed while it was added to zip", source);
        break;
    case PackFailure::CannotSpill:
        LogPrint(u"  Error: cannot write zip file %s", temporary.c_str());
        return false;
    default:
        break;
    }
    LogPrint(u"  Error: cannot add %s to zip", source);
    return false;
}

bool ArchiveWriter::AddFile(const WCHAR* source, const EntryName& name)
{
    SourceFile file(source);
    if (!file.IsOpen())
        return ReportFailure(PackFailure::CannotAdd, source);
    unsigned long long size = 0;
    if (!file.Size(size))
        return ReportFailure(PackFailure::CannotAdd, source);
    if (size >= EntrySizeLimit)
        return ReportFailure(PackFailure::TooLarge, source);
    zip_fileinfo info{};
    FILETIME modified;
    if (!file.WriteTime(modified))
        return ReportFailure(PackFailure::CannotAdd, source);
    info.dosDate = LocalDosDateTime(modified, true);
    // The encryption header needs the CRC before the data; the data pass checks it again, so a
    // file that changes in between fails the archive instead of leaving an entry nobody can read.
    DWORD crc = 0;
    if (!password.empty() && !file.Crc32Pass(crc))
        return ReportFailure(PackFailure::CannotAdd, source);

    if (password.empty()) {
        if (!OpenEntry(name, info, false))
            return ReportFailure(PackFailure::CannotAdd, source);
        bool written = CopyPlain(file);
        if (zipCloseFileInZip(zip) != ZIP_OK)
            written = false;
        if (!written)
            return ReportFailure(PackFailure::CannotAdd, source);
        return WithinLimit(source);
    }
    if (!OpenEntry(name, info, true))
        return ReportFailure(PackFailure::CannotAdd, source);
    std::uint64_t total = 0;
    PackFailure failure = zipwriter::DeflateEncrypted(file, level, password, crc, total, toArchive);
    if (failure == PackFailure::None && zipCloseFileInZipRaw(zip, static_cast<uLong>(total), crc) != ZIP_OK)
        failure = PackFailure::CannotAdd;
    return ReportFailure(failure, source) && WithinLimit(source);
}

// A plain entry is deflated by the library. A raw one is stored as handed over (deflated by a
// packing worker, or encrypted here); with a password, flag bit 0 is set and the header and the
// deflate stream are encrypted by the caller. Folder entries are never encrypted.
bool ArchiveWriter::OpenEntry(const EntryName& name, zip_fileinfo& info, bool raw)
{
    uLong flags = name.flags | (raw && !password.empty() ? 1 : 0);
    return zipOpenNewFileInZip4(zip, name.bytes.c_str(), &info, nullptr, 0, nullptr, 0, nullptr, Z_DEFLATED, level,
                                raw ? 1 : 0, -MAX_WBITS, 8, Z_DEFAULT_STRATEGY, nullptr, 0, name.versionMadeBy,
                                flags) == ZIP_OK;
}

bool ArchiveWriter::AddPacked(const WCHAR* source, const EntryName& name, PackedEntry& packed)
{
    if (!ReportFailure(packed.failure, source))
        return false;
    zip_fileinfo info{};
    info.dosDate = packed.dosDate;
    info.internal_fa = packed.internalAttributes;
    if (!OpenEntry(name, info, true))
        return ReportFailure(PackFailure::CannotAdd, source);
    bool written = packed.Replay(toArchive);
    if (zipCloseFileInZipRaw(zip, static_cast<uLong>(packed.size), packed.crc) != ZIP_OK)
        written = false;
    if (!written)
        return ReportFailure(PackFailure::CannotAdd, source);
    return WithinLimit(source);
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
    ArchiveWriter writer(zip, io, level, ansiPassword, temporary);

    std::vector<int> fileRows;
    for (int i = 0; i < rows; ++i)
        if (!IsFolderRow(i))
            fileRows.push_back(i);
    // Files are compressed ahead on the other cores; this thread writes every entry in its turn.
    std::unique_ptr<zipwriter::PackingPool> pool;
    int workers = zipwriter::PackingWorkers();
    if (workers > 1 && fileRows.size() > 1)
        pool = std::make_unique<zipwriter::PackingPool>(*this, fileRows, workers, level, ansiPassword, temporary + u".");

    bool complete = true;
    for (int i = 0; i < rows; ++i) {
        const WCHAR* source = sources[i];
        EntryName entryName = MakeEntryName(names[i]);
        bool added;
        if (IsFolderRow(i))
            added = writer.AddFolder(source, entryName);
        else if (pool) {
            added = writer.AddPacked(source, entryName, pool->Wait(i));
            pool->Release(i);
        } else
            added = writer.AddFile(source, entryName);
        if (!added) {
            complete = false;
            break;
        }
        ProgressSetPos(i);
        if (AbortRequested) {
            complete = false;
            break;
        }
    }
    pool.reset();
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
