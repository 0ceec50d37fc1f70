/*
 * Saves and restores the times and sizes of files kept on an FTP destination. FillFileDatesRecord
 * reads a local file's times and size into a record. WriteFileDatesFile packs records into
 * fixed-size blocks that StoreFileDates uploads next to the item. LoadFileDates downloads that
 * file and ReadFileDatesFile unpacks it, dropping unsafe names, so ApplyFileDates can set the
 * times on restored files. Store and load share the temporary file dates.dat in the application
 * data folder.
 */
#include "engine/FileDates.h"

#include <cstring>

#include "engine/FtpLink.h"
#include "engine/PathUtils.h"
#include "logsink/LogSink.h"
#include "platform/base/KernelObject.h"
#include "platform/files/FileHandles.h"
#include "platform/files/FileOperations.h"

namespace {

// Little-endian whatever the host order: 0x12345678 goes out as 78 56 34 12.
void PutDword(BYTE* out, DWORD value)
{
    for (int i = 0; i < 4; ++i)
        out[i] = static_cast<BYTE>(value >> (8 * i));
}

DWORD GetDword(const BYTE* in)
{
    return static_cast<DWORD>(in[0]) | (static_cast<DWORD>(in[1]) << 8) | (static_cast<DWORD>(in[2]) << 16) |
           (static_cast<DWORD>(in[3]) << 24);
}

// Closes a file handle on every road out.
struct HandleCloser {
    HANDLE handle;
    ~HandleCloser()
    {
        if (handle != INVALID_HANDLE_VALUE)
            CloseHandle(handle);
    }
};

} // namespace

// The block is zeroed first, so a shorter name is terminated and unused bytes are 0. At most
// NameUnits-1 units are written, low byte first. The times follow at offset 520 as low/high pairs,
// then the size.
void EncodeFileDatesRecord(const FileDatesRecord& record, BYTE out[FileDatesRecord::Size])
{
    std::memset(out, 0, FileDatesRecord::Size);
    for (int i = 0; i < FileDatesRecord::NameUnits - 1 && record.name[i]; ++i) {
        out[2 * i] = static_cast<BYTE>(record.name[i] & 0xFF);
        out[2 * i + 1] = static_cast<BYTE>(record.name[i] >> 8);
    }
    PutDword(out + 520, record.creationTime.dwLowDateTime);
    PutDword(out + 524, record.creationTime.dwHighDateTime);
    PutDword(out + 528, record.lastAccessTime.dwLowDateTime);
    PutDword(out + 532, record.lastAccessTime.dwHighDateTime);
    PutDword(out + 536, record.lastWriteTime.dwLowDateTime);
    PutDword(out + 540, record.lastWriteTime.dwHighDateTime);
    PutDword(out + 544, record.sizeLow);
    PutDword(out + 548, record.sizeHigh);
}

void DecodeFileDatesRecord(const BYTE in[FileDatesRecord::Size], FileDatesRecord& record)
{
    for (int i = 0; i < FileDatesRecord::NameUnits; ++i)
        record.name[i] = static_cast<WCHAR>(in[2 * i] | (in[2 * i + 1] << 8));
    // A name that fills the whole field has no terminator in the file.
    record.name[FileDatesRecord::NameUnits - 1] = 0;
    record.creationTime = {GetDword(in + 520), GetDword(in + 524)};
    record.lastAccessTime = {GetDword(in + 528), GetDword(in + 532)};
    record.lastWriteTime = {GetDword(in + 536), GetDword(in + 540)};
    record.sizeLow = GetDword(in + 544);
    record.sizeHigh = GetDword(in + 548);
}

// Rejects names that could reach outside the restore folder: empty, a leading slash or backslash,
// any colon, or any component exactly "..". "a/../b" fails; "a..b" passes.
bool IsSafeFileDatesName(const WCHAR* name)
{
    if (!name || !name[0] || name[0] == u'/' || name[0] == u'\\')
        return false;
    std::u16string text(name);
    if (text.find(u':') != std::u16string::npos)
        return false;
    std::size_t start = 0;
    // The "<=" bound makes the text after the last separator a component too, so "x/.." is caught.
    while (start <= text.size()) {
        std::size_t end = text.find_first_of(u"/\\", start);
        if (end == std::u16string::npos)
            end = text.size();
        if (text.compare(start, end - start, u"..") == 0)
            return false;
        start = end + 1;
    }
    return true;
}

// The record is filled in a copy and assigned only on success, so it is unchanged when the file
// cannot be opened or queried. The name is cut to NameUnits-1 units.
bool FillFileDatesRecord(FileDatesRecord& record, const WCHAR* remoteName, const WCHAR* localPath)
{
    HandleCloser file{CreateFileW(localPath, GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr)};
    if (file.handle == INVALID_HANDLE_VALUE)
        return false;
    FileDatesRecord filled;
    LARGE_INTEGER size{};
    if (!GetFileTime(file.handle, &filled.creationTime, &filled.lastAccessTime, &filled.lastWriteTime) ||
        !GetFileSizeEx(file.handle, &size))
        return false;
    int length = 0;
    for (; remoteName && remoteName[length] && length < FileDatesRecord::NameUnits - 1; ++length)
        filled.name[length] = remoteName[length];
    // The 64-bit size is split: 5 GiB (0x140000000) gives low 0x40000000 and high 1.
    filled.sizeLow = static_cast<DWORD>(size.QuadPart & 0xFFFFFFFF);
    filled.sizeHigh = static_cast<DWORD>(static_cast<ULONGLONG>(size.QuadPart) >> 32);
    record = filled;
    return true;
}

bool WriteFileDatesFile(const WCHAR* path, const std::vector<FileDatesRecord>& records)
{
    HandleCloser file{CreateFileW(path, GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr)};
    if (file.handle == INVALID_HANDLE_VALUE)
        return false;
    // Everything goes out in one WriteFile; an empty list still creates an empty file and counts
    // as success.
    std::vector<BYTE> bytes(records.size() * FileDatesRecord::Size);
    for (std::size_t i = 0; i < records.size(); ++i)
        EncodeFileDatesRecord(records[i], bytes.data() + i * FileDatesRecord::Size);
    DWORD written = 0;
    return bytes.empty() ||
           (WriteFile(file.handle, bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr) &&
            written == bytes.size());
}

bool ReadFileDatesFile(const WCHAR* path, std::vector<FileDatesRecord>& records)
{
    // After a read error the list keeps the records read so far.
    records.clear();
    HandleCloser file{CreateFileW(path, GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr)};
    if (file.handle == INVALID_HANDLE_VALUE)
        return false;
    BYTE bytes[FileDatesRecord::Size];
    for (;;) {
        DWORD got = 0;
        // At end of file ReadFile succeeds with 0 bytes, which ends the loop as success below.
        if (!ReadFile(file.handle, bytes, sizeof bytes, &got, nullptr))
            return false;
        // A cut record at the end is not a record.
        if (got < sizeof bytes)
            return true;
        FileDatesRecord record;
        DecodeFileDatesRecord(bytes, record);
        // Unsafe names are dropped silently; reading goes on.
        if (IsSafeFileDatesName(record.name))
            records.push_back(record);
    }
}

// A folder item "Docs" gives "Docs/file.dates"; a file item gives "Docs.dates".
CString FileDatesRemoteName(const WCHAR* dstFolderName, bool folderItem)
{
    CString name;
    name.Format(folderItem ? u"%s/file.dates" : u"%s.dates", dstFolderName ? dstFolderName : u"");
    return name;
}

// An empty list uploads nothing and succeeds. The temporary file is deleted whether the upload
// works or not.
bool StoreFileDates(CFtpLink& link, const std::vector<FileDatesRecord>& records, const WCHAR* dstFolderName,
                    bool folderItem)
{
    if (records.empty())
        return true;
    CString local = GetAppDataPath(u"dates.dat");
    if (!WriteFileDatesFile(local, records)) {
        DeleteFileW(local);
        LogPrint(u"  Error: cannot upload file");
        return false;
    }
    LogPrint(u"  Upload file dates info file...");
    bool uploaded = link.UploadFile(local, FileDatesRemoteName(dstFolderName, folderItem));
    if (!uploaded)
        LogPrint(u"  Error: cannot upload file");
    DeleteFileW(local);
    return uploaded;
}

// The list is empty after a failed download.
bool LoadFileDates(CFtpLink& link, const WCHAR* dstFolderName, bool folderItem, std::vector<FileDatesRecord>& records)
{
    records.clear();
    CString local = GetAppDataPath(u"dates.dat");
    if (!link.DownloadFile(FileDatesRemoteName(dstFolderName, folderItem), local))
        return false;
    bool read = ReadFileDatesFile(local, records);
    DeleteFileW(local);
    return read;
}

bool ApplyFileDates(const FileDatesRecord& record, const WCHAR* localPath)
{
    // FILE_WRITE_ATTRIBUTES is the access SetFileTime needs; all three times of the record are
    // set.
    HandleCloser file{CreateFileW(localPath, FILE_WRITE_ATTRIBUTES, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr)};
    if (file.handle == INVALID_HANDLE_VALUE)
        return false;
    return SetFileTime(file.handle, &record.creationTime, &record.lastAccessTime, &record.lastWriteTime) != FALSE;
}
