#pragma once
// The file-dates file of a plain copy to an FTP server: one 552-byte record per uploaded file,
// back to back, no header, little-endian. It keeps the times and size each file had on the
// source side, since an upload does not keep them, so a restore can set the times again.

#include <cstdint>
#include <vector>

#include "platform/base/CString.h"
#include "platform/base/WinTypes.h"

class CFtpLink;

struct FileDatesRecord {
    static constexpr int NameUnits = 260;
    static constexpr int Size = 552;

    // Relative to the destination's base folder, "/" separators; always terminated.
    WCHAR name[NameUnits] = {};
    FILETIME creationTime = {};
    FILETIME lastAccessTime = {};
    FILETIME lastWriteTime = {};
    DWORD sizeLow = 0;
    DWORD sizeHigh = 0;

    ULONGLONG FileSize() const { return (static_cast<ULONGLONG>(sizeHigh) << 32) | sizeLow; }
};

// The record's bytes as the file holds them, and back. Decoding terminates the name field, so a
// record from any file is a valid record.
void EncodeFileDatesRecord(const FileDatesRecord& record, BYTE out[FileDatesRecord::Size]);
void DecodeFileDatesRecord(const BYTE in[FileDatesRecord::Size], FileDatesRecord& record);

// A name a restore may use below the item's folder: not empty, no "..", no drive letter and no
// leading separator.
bool IsSafeFileDatesName(const WCHAR* name);

// Fills the record from the local file (opened for reading); false, record untouched, when the
// file cannot be opened.
bool FillFileDatesRecord(FileDatesRecord& record, const WCHAR* remoteName, const WCHAR* localPath);

// The whole file, replacing an existing one.
bool WriteFileDatesFile(const WCHAR* path, const std::vector<FileDatesRecord>& records);
// Every whole record of the file whose name is safe (records of files that could not be opened
// at upload time, and refused names, are left out); false when the file cannot be read.
bool ReadFileDatesFile(const WCHAR* path, std::vector<FileDatesRecord>& records);

// The name on the server: "%s/file.dates" for a folder item, "%s.dates" for a file item.
CString FileDatesRemoteName(const WCHAR* dstFolderName, bool folderItem);

// The backup run's side: writes "dates.dat" in the application-data folder, uploads it under the
// item's file-dates name and deletes it. Logs "  Upload file dates info file..." and, when the
// upload fails, "  Error: cannot upload file". Nothing happens without a record.
bool StoreFileDates(CFtpLink& link, const std::vector<FileDatesRecord>& records, const WCHAR* dstFolderName,
                    bool folderItem);
// The restore run's side: downloads the item's file-dates file to "dates.dat", reads it and
// deletes it; false when the download fails (the caller logs its warning).
bool LoadFileDates(CFtpLink& link, const WCHAR* dstFolderName, bool folderItem, std::vector<FileDatesRecord>& records);
// Sets the local file's creation, last-access and last-write times from the record.
bool ApplyFileDates(const FileDatesRecord& record, const WCHAR* localPath);
