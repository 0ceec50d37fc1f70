#pragma once
// Reads zip archives back: walks the entries (optionally only those with one extension) and
// extracts them, plain or with the traditional zip password.

#include <string>

#include "platform/base/WinTypes.h"

// The current entry, as the restore run sees it. Texts are 8-bit and always terminated.
struct ZipEntryInfo {
    char name[MAX_PATH];    // as stored (see ZipEntryWideName), every '/' turned into '\'
    char comment[MAX_PATH]; // at most 255 bytes read
    DWORD versionMadeBy;
    DWORD versionNeeded;
    DWORD flags;
    DWORD compressionMethod;
    DWORD dosDateTime;
    DWORD crc;
    DWORD compressedSize;
    DWORD uncompressedSize;
    DWORD internalAttributes;
    DWORD externalAttributes;
    BYTE isFolder; // the name ends in '\'
};

class ZipFileIo;

// The entry's name as wide text: UTF-8 when the entry says so (general-purpose flag bit 11, as
// this program and other writers mark a name no code page holds), else the OEM code page.
std::u16string ZipEntryWideName(const ZipEntryInfo& info);

// One file entry on its way out of an archive: where it goes and where it is in the archive.
struct ZipExtraction {
    std::u16string target;
    unsigned long long position = 0; // the entry's place in the archive's directory
    DWORD dosDateTime = 0;
    unsigned long long packedSize = 0;
    unsigned long long size = 0; // inflated
    bool isFolder = false;  // nothing to extract
    std::u16string refusal; // the log line of an entry refused by name
    bool inPlace = false;   // written straight to its target, which was not there before
    // Nonzero for entries that may be on their way at the same time as others: their temporaries
    // carry it, so two entries for one target (or names equal but for case) never share one.
    unsigned long long sequence = 0;
};

class CZipReader {
public:
    // Opens the archive; the default output folder is its path up to the last '.'.
    explicit CZipReader(const WCHAR* archivePath);
    virtual ~CZipReader();
    CZipReader(const CZipReader&) = delete;
    CZipReader& operator=(const CZipReader&) = delete;

    bool Close();
    int GetFileCount();
    bool GetFileInfo(ZipEntryInfo& info);
    // With a non-empty extension, moves on to the first entry from there whose name ends in
    // "." and that extension (any case).
    bool GotoFirstFile(const WCHAR* extension = nullptr);
    bool GotoNextFile(const WCHAR* extension = nullptr);
    // Extracts the current entry below folder (the default output folder when null), with its
    // stored path or, with ignorePath, directly into the folder. An existing file is replaced
    // only once the entry has been read completely and its CRC matched.
    bool UnzipCurrentFile(const WCHAR* folder, bool ignorePath, const WCHAR* password);

    // The three steps of UnzipCurrentFile, so that the middle one can run on another reader of the
    // same archive: check the current entry and make its target's folders; inflate the entry at
    // its position into "<target>.unz~" ("<target>.<sequence>.unz~"); move that onto the target
    // (or drop it). With `inPlace`, an entry whose target is not there yet is written straight to
    // it (dropped on failure), which spares the move; steps that run ahead of their turn on other
    // threads do not ask for it.
    bool PrepareCurrentFile(const WCHAR* folder, bool ignorePath, ZipExtraction& entry);
    bool InflateEntry(ZipExtraction& entry, const WCHAR* password, bool inPlace = false);
    static bool FinishEntry(const ZipExtraction& entry);
    static void DiscardEntry(const ZipExtraction& entry);

    static bool CreateFolderPath(const WCHAR* folder);
    static bool CreateFilePath(const WCHAR* filePath);
    static bool SetFileModTime(const WCHAR* filePath, DWORD dosDateTime);

private:
    bool SkipToExtension(const WCHAR* extension);
    bool InflateCurrent(ZipExtraction& entry, const WCHAR* password, bool inPlace);

    void* zip = nullptr; // minizip's unzFile
    ZipFileIo* io = nullptr;
    WCHAR outputFolder[MAX_PATH] = {}; // empty when the archive's own path does not fit
    std::u16string archivePath;
    std::u16string preparedFolder; // the target folder made or found for the entry before
};
