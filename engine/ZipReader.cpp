#include "engine/ZipReader.h"

#include <cstring>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <unzip.h>
#include <zlib.h>

#include "engine/PathUtils.h"
#include "engine/ZipCrypto.h"
#include "engine/ZipFileIo.h"
#include "logsink/LogSink.h"
#include "platform/base/CodePages.h"
#include "platform/base/KernelObject.h"
#include "platform/base/LastError.h"
#include "platform/base/Printf.h"
#include "platform/base/Time.h"
#include "platform/base/Utf.h"
#include "platform/base/WideCrt.h"
#include "platform/files/FileAttributes.h"
#include "platform/files/FileHandles.h"
#include "platform/files/FileOperations.h"
#include "platform/files/FolderCalls.h"

namespace {

constexpr DWORD ChunkSize = 0x5000;

unzFile Handle(void* zip) { return static_cast<unzFile>(zip); }

constexpr DWORD Utf8NameFlag = 0x800;

std::u16string FromAnsi(const char* text)
{
    if (!text || !*text)
        return std::u16string();
    int size = MultiByteToWideChar(CP_ACP, 0, text, -1, nullptr, 0);
    if (size <= 0)
        return std::u16string();
    std::u16string out(static_cast<std::size_t>(size), u'\0');
    MultiByteToWideChar(CP_ACP, 0, text, -1, out.data(), size);
    out.resize(static_cast<std::size_t>(size - 1));
    return out;
}

// The entry's info with its name cut to the buffer and terminated; whole is false when the
// stored name did not fit or holds a zero byte. The name keeps its stored bytes: UTF-8 when flag
// bit 11 says so, else the OEM code page.
bool ReadCurrentInfo(unzFile zip, ZipEntryInfo& info, unz_file_info64& raw, bool* whole = nullptr)
{
    std::memset(&info, 0, sizeof info);
    if (unzGetCurrentFileInfo64(zip, &raw, info.name, MAX_PATH - 1, nullptr, 0, info.comment, 255) != UNZ_OK) {
        std::memset(&info, 0, sizeof info);
        return false;
    }
    std::size_t stored = raw.size_filename < MAX_PATH - 1 ? raw.size_filename : MAX_PATH - 1;
    info.name[stored] = '\0';
    info.comment[raw.size_file_comment < 255 ? raw.size_file_comment : 255] = '\0';
    if (whole)
        *whole = raw.size_filename <= MAX_PATH - 1 && std::strlen(info.name) == stored;
    for (char* c = info.name; *c; ++c) {
        if (*c == '/')
            *c = '\\';
    }
    auto clamp = [](ZPOS64_T value) { return value > 0xFFFFFFFFu ? 0xFFFFFFFFu : static_cast<DWORD>(value); };
    info.versionMadeBy = static_cast<DWORD>(raw.version);
    info.versionNeeded = static_cast<DWORD>(raw.version_needed);
    info.flags = static_cast<DWORD>(raw.flag);
    info.compressionMethod = static_cast<DWORD>(raw.compression_method);
    info.dosDateTime = static_cast<DWORD>(raw.dosDate);
    info.crc = static_cast<DWORD>(raw.crc);
    info.compressedSize = clamp(raw.compressed_size);
    info.uncompressedSize = clamp(raw.uncompressed_size);
    info.internalAttributes = static_cast<DWORD>(raw.internal_fa);
    info.externalAttributes = static_cast<DWORD>(raw.external_fa);
    std::size_t length = std::strlen(info.name);
    info.isFolder = length > 0 && info.name[length - 1] == '\\';
    return true;
}

// Names that could land outside the output folder: a drive or stream colon, a rooted path, or a
// component made only of dots and blanks (Windows trims trailing dots and blanks, so "... " is "..").
bool IsSafeEntryName(const char* name)
{
    if (!*name || name[0] == '\\' || name[0] == '/' || std::strchr(name, ':'))
        return false;
    const char* part = name;
    for (;;) {
        const char* end = std::strchr(part, '\\');
        std::size_t length = end ? static_cast<std::size_t>(end - part) : std::strlen(part);
        bool dotsAndBlanks = length > 0;
        bool anyDot = false;
        for (std::size_t i = 0; i < length; ++i) {
            if (part[i] == '.')
                anyDot = true;
            else if (part[i] != ' ')
                dotsAndBlanks = false;
        }
        if (dotsAndBlanks && anyDot)
            return false;
        if (!end)
            return true;
        part = end + 1;
    }
}

class OutputFile {
public:
    explicit OutputFile(const std::u16string& path, DWORD disposition = CREATE_ALWAYS)
        : path(path),
          handle(CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, disposition, FILE_ATTRIBUTE_NORMAL, nullptr))
    {
    }
    // A file this did not make (one already there that refused to be made anew) is not its to delete.
    ~OutputFile()
    {
        bool made = handle != INVALID_HANDLE_VALUE || closed;
        Close();
        if (made && !kept)
            DeleteFileW(path.c_str());
    }
    OutputFile(const OutputFile&) = delete;
    OutputFile& operator=(const OutputFile&) = delete;

    bool IsOpen() const { return handle != INVALID_HANDLE_VALUE; }
    HANDLE Handle() const { return handle; }
    bool Write(const unsigned char* data, std::size_t length)
    {
        DWORD done = 0;
        return length == 0 || (WriteFile(handle, data, static_cast<DWORD>(length), &done, nullptr) && done == length);
    }
    bool Close()
    {
        if (handle == INVALID_HANDLE_VALUE)
            return true;
        bool ok = CloseHandle(handle) != FALSE;
        handle = INVALID_HANDLE_VALUE;
        closed = true;
        return ok;
    }
    void Keep() { kept = true; }

private:
    std::u16string path;
    HANDLE handle;
    bool closed = false;
    bool kept = false;
};

// Reads the open raw entry, decrypting and inflating it, into the output file; true only when the
// data ends cleanly with the stored size and CRC.
bool CopyEntry(unzFile zip, const unz_file_info64& raw, int method, std::optional<ZipCrypto>& cipher, OutputFile& out)
{
    std::vector<unsigned char> input(ChunkSize);
    std::vector<unsigned char> output(ChunkSize);
    z_stream stream{};
    if (method == Z_DEFLATED && inflateInit2(&stream, -MAX_WBITS) != Z_OK)
        return false;
    std::unique_ptr<z_stream, int (*)(z_stream*)> guard(method == Z_DEFLATED ? &stream : nullptr, inflateEnd);
    uLong crc = crc32(0, nullptr, 0);
    ZPOS64_T total = 0;
    bool ended = method != Z_DEFLATED;
    // Never writes more than the entry claims: a damaged or hostile stream stops here.
    auto deliver = [&](const unsigned char* data, std::size_t size) {
        total += size;
        if (total > raw.uncompressed_size)
            return false;
        crc = crc32(crc, data, static_cast<uInt>(size));
        return out.Write(data, size);
    };
    for (;;) {
        int got = unzReadCurrentFile(zip, input.data(), ChunkSize);
        if (got < 0)
            return false;
        if (got == 0)
            break;
        if (cipher)
            cipher->Decrypt(input.data(), static_cast<std::size_t>(got));
        if (method != Z_DEFLATED) {
            if (!deliver(input.data(), static_cast<std::size_t>(got)))
                return false;
            continue;
        }
        if (ended)
            continue;
        stream.next_in = input.data();
        stream.avail_in = static_cast<uInt>(got);
        while (stream.avail_in > 0 && !ended) {
            stream.next_out = output.data();
            stream.avail_out = ChunkSize;
            int result = inflate(&stream, Z_NO_FLUSH);
            if (result != Z_OK && result != Z_STREAM_END)
                return false;
            std::size_t produced = ChunkSize - stream.avail_out;
            if (!deliver(output.data(), produced))
                return false;
            ended = result == Z_STREAM_END;
            if (produced == 0 && result == Z_OK && stream.avail_in > 0)
                return false;
        }
    }
    if (!ended && method == Z_DEFLATED) {
        // Output still held back by inflate once the input is consumed.
        for (;;) {
            stream.next_out = output.data();
            stream.avail_out = ChunkSize;
            int result = inflate(&stream, Z_FINISH);
            std::size_t produced = ChunkSize - stream.avail_out;
            if (!deliver(output.data(), produced))
                return false;
            if (result == Z_STREAM_END)
                break;
            if (result != Z_OK && result != Z_BUF_ERROR)
                return false;
            if (produced == 0)
                return false;
        }
    }
    return total == raw.uncompressed_size && crc == raw.crc;
}

std::u16string TemporaryOf(const ZipExtraction& entry)
{
    if (entry.sequence == 0)
        return entry.target + u".unz~";
    return entry.target + u"." + platform::ToUtf16(std::to_string(entry.sequence)) + u".unz~";
}

// The entry's DOS date-time, taken as local time, as the file's creation and last-write time.
bool SetDosTime(HANDLE file, DWORD dosDateTime)
{
    FILETIME local;
    FILETIME utc;
    return DosDateTimeToFileTime(HIWORD(dosDateTime), LOWORD(dosDateTime), &local) &&
           LocalFileTimeToFileTime(&local, &utc) && SetFileTime(file, &utc, nullptr, &utc);
}

} // namespace

CZipReader::CZipReader(const WCHAR* archivePath)
{
    if (!archivePath || !*archivePath)
        return;
    io = new ZipFileIo;
    zip = unzOpen2_64(archivePath, io->Functions());
    if (!zip)
        return;
    // A folder name cut to fit would be another folder: such an archive has no folder of its own,
    // and only an extraction into a folder given for it goes on.
    this->archivePath = archivePath;
    if (wcslen(archivePath) >= MAX_PATH)
        return;
    std::copy_n(archivePath, wcslen(archivePath) + 1, outputFolder);
    // Only the file name's extension goes: a dot in a folder name must not cut the path there.
    WCHAR* dot = wcsrchr(outputFolder, u'.');
    WCHAR* slash = wcsrchr(outputFolder, u'\\');
    if (dot && (!slash || dot > slash))
        *dot = u'\0';
}

CZipReader::~CZipReader()
{
    Close();
    delete io;
}

bool CZipReader::Close()
{
    if (!zip)
        return false;
    unzCloseCurrentFile(Handle(zip));
    bool closed = unzClose(Handle(zip)) == UNZ_OK;
    zip = nullptr;
    return closed;
}

int CZipReader::GetFileCount()
{
    unz_global_info64 global;
    if (!zip || unzGetGlobalInfo64(Handle(zip), &global) != UNZ_OK)
        return 0;
    return global.number_entry > 0x7FFFFFFF ? 0x7FFFFFFF : static_cast<int>(global.number_entry);
}

bool CZipReader::GetFileInfo(ZipEntryInfo& info)
{
    unz_file_info64 raw;
    if (!zip) {
        std::memset(&info, 0, sizeof info);
        return false;
    }
    return ReadCurrentInfo(Handle(zip), info, raw);
}

bool CZipReader::GotoFirstFile(const WCHAR* extension)
{
    if (!zip || unzGoToFirstFile(Handle(zip)) != UNZ_OK)
        return false;
    return SkipToExtension(extension);
}

bool CZipReader::GotoNextFile(const WCHAR* extension)
{
    if (!zip || unzGoToNextFile(Handle(zip)) != UNZ_OK)
        return false;
    return SkipToExtension(extension);
}

bool CZipReader::SkipToExtension(const WCHAR* extension)
{
    if (!extension || !*extension)
        return true;
    for (;;) {
        char name[MAX_PATH];
        unz_file_info64 raw;
        if (unzGetCurrentFileInfo64(Handle(zip), &raw, name, MAX_PATH - 1, nullptr, 0, nullptr, 0) != UNZ_OK)
            return false;
        name[raw.size_filename < MAX_PATH - 1 ? raw.size_filename : MAX_PATH - 1] = '\0';
        std::u16string wide = raw.flag & Utf8NameFlag ? platform::MultiByteToWide(name, CP_UTF8) : FromAnsi(name);
        std::size_t dot = wide.find_last_of(u'.');
        if (dot != std::u16string::npos && _wcsicmp(wide.c_str() + dot + 1, extension) == 0)
            return true;
        if (unzGoToNextFile(Handle(zip)) != UNZ_OK)
            return false;
    }
}

bool CZipReader::UnzipCurrentFile(const WCHAR* folder, bool ignorePath, const WCHAR* password)
{
    ZipExtraction entry;
    if (!PrepareCurrentFile(folder, ignorePath, entry)) {
        if (!entry.refusal.empty())
            LogPrint(u"%s", entry.refusal.c_str());
        return false;
    }
    return entry.isFolder || (InflateCurrent(entry, password, true) && FinishEntry(entry));
}

bool CZipReader::PrepareCurrentFile(const WCHAR* folder, bool ignorePath, ZipExtraction& entry)
{
    if (!zip)
        return false;
    const WCHAR* base = folder ? folder : outputFolder;
    if (!*base && !folder) {
        entry.refusal = u"  Error: path is too long - '" + std::u16string(archivePath) + u"'";
        return false;
    }
    // Entries come folder by folder: a folder made or found for the entry before is not asked
    // about again. Should it vanish meanwhile, writing the file fails and says so.
    if (base != preparedFolder) {
        if (!CreateFolderPath(base))
            return false;
        preparedFolder = base;
    }
    ZipEntryInfo info;
    unz_file_info64 raw;
    bool whole = false;
    if (!ReadCurrentInfo(Handle(zip), info, raw, &whole))
        return false;
    entry.isFolder = info.isFolder;
    if (info.isFolder)
        return true;
    std::u16string name = ZipEntryWideName(info);
    // A name cut to the buffer, or one with a zero inside, would extract under another name.
    if (!whole) {
        entry.refusal = platform::FormatWide(u"  Error: zip entry name is too long or damaged: %s", name.c_str());
        return false;
    }
    if (!IsSafeEntryName(info.name)) {
        entry.refusal = platform::FormatWide(u"  Error: zip entry %s points outside the folder, skipped", name.c_str());
        return false;
    }
    std::u16string part = name;
    if (ignorePath) {
        std::size_t slash = name.find_last_of(u'\\');
        if (slash != std::u16string::npos)
            part = name.substr(slash + 1);
    }
    entry.target = base;
    if (entry.target.empty() || entry.target.back() != u'\\')
        entry.target += u'\\';
    entry.target += part;
    entry.position = unzGetOffset64(Handle(zip));
    entry.dosDateTime = static_cast<DWORD>(raw.dosDate);
    entry.packedSize = raw.compressed_size;
    entry.size = raw.uncompressed_size;
    // A target straight in the folder made above needs no more folders.
    return part.find(u'\\') == std::u16string::npos || CreateFilePath(entry.target.c_str());
}

bool CZipReader::InflateEntry(ZipExtraction& entry, const WCHAR* password, bool inPlace)
{
    return zip && unzSetOffset64(Handle(zip), entry.position) == UNZ_OK && InflateCurrent(entry, password, inPlace);
}

bool CZipReader::InflateCurrent(ZipExtraction& entry, const WCHAR* password, bool inPlace)
{
    entry.inPlace = false;
    ZipEntryInfo info;
    unz_file_info64 raw;
    if (!ReadCurrentInfo(Handle(zip), info, raw))
        return false;
    bool encrypted = raw.flag & 1;
    std::string ansiPassword = ToAnsi(password);
    // Strong encryption (bit 6) and methods other than store and deflate are not ours to read.
    if ((encrypted && ansiPassword.empty()) || (raw.flag & 0x40) ||
        (raw.compression_method != 0 && raw.compression_method != Z_DEFLATED))
        return false;
    int method = 0;
    int level = 0;
    if (unzOpenCurrentFile2(Handle(zip), &method, &level, 1) != UNZ_OK)
        return false;
    std::optional<ZipCrypto> cipher;
    bool ok = true;
    if (encrypted) {
        cipher.emplace(ansiPassword.data(), ansiPassword.size());
        std::uint8_t header[ZipCrypto::HeaderSize];
        // With a data descriptor (bit 3) the writer did not know the CRC yet and checks the time.
        std::uint8_t check = (raw.flag & 8) ? static_cast<std::uint8_t>(raw.dosDate >> 8)
                                            : static_cast<std::uint8_t>(raw.crc >> 24);
        ok = unzReadCurrentFile(Handle(zip), header, sizeof header) == static_cast<int>(sizeof header) &&
             cipher->CheckHeader(header, check);
    }
    if (ok) {
        // Only a file already there needs the temporary: there is nothing to keep otherwise.
        std::optional<OutputFile> made;
        if (inPlace)
            made.emplace(entry.target, CREATE_NEW);
        entry.inPlace = made && made->IsOpen();
        if (!entry.inPlace)
            made.emplace(TemporaryOf(entry));
        OutputFile& out = *made;
        ok = out.IsOpen() && CopyEntry(Handle(zip), raw, method, cipher, out);
        // The time goes on before the move, which keeps it.
        if (ok)
            SetDosTime(out.Handle(), entry.dosDateTime);
        ok = ok && out.Close();
        if (ok)
            out.Keep();
    }
    unzCloseCurrentFile(Handle(zip));
    return ok;
}

bool CZipReader::FinishEntry(const ZipExtraction& entry)
{
    if (entry.inPlace)
        return true;
    std::u16string temporary = TemporaryOf(entry);
    if (!MoveFileExW(temporary.c_str(), entry.target.c_str(), MOVEFILE_REPLACE_EXISTING)) {
        DeleteFileW(temporary.c_str());
        return false;
    }
    return true;
}

std::u16string ZipEntryWideName(const ZipEntryInfo& info)
{
    if (info.flags & Utf8NameFlag)
        return platform::MultiByteToWide(info.name, CP_UTF8);
    std::string ansi(info.name);
    OemToCharBuffA(ansi.data(), ansi.data(), static_cast<DWORD>(ansi.size()));
    return platform::MultiByteToWide(ansi, CP_ACP);
}

void CZipReader::DiscardEntry(const ZipExtraction& entry)
{
    DeleteFileW(entry.inPlace ? entry.target.c_str() : TemporaryOf(entry).c_str());
}

bool CZipReader::CreateFolderPath(const WCHAR* folder)
{
    if (!folder || !*folder)
        return false;
    std::u16string path(folder);
    while (!path.empty() && path.back() == u'\\')
        path.pop_back();
    if (path.empty())
        return false;
    DWORD attributes = GetFileAttributesW(path.c_str());
    if (attributes != INVALID_FILE_ATTRIBUTES)
        return (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
    std::size_t slash = path.find_last_of(u'\\');
    if (slash == std::u16string::npos)
        return true;
    if (slash > 0 && !CreateFolderPath(path.substr(0, slash).c_str()))
        return false;
    if (CreateDirectoryW(path.c_str(), nullptr))
        return true;
    attributes = GetFileAttributesW(path.c_str());
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY);
}

bool CZipReader::CreateFilePath(const WCHAR* filePath)
{
    if (!filePath)
        return false;
    std::u16string path(filePath);
    std::size_t slash = path.find_last_of(u'\\');
    if (slash == std::u16string::npos)
        return false;
    return CreateFolderPath(path.substr(0, slash).c_str());
}

bool CZipReader::SetFileModTime(const WCHAR* filePath, DWORD dosDateTime)
{
    HANDLE file = CreateFileW(filePath, GENERIC_READ | GENERIC_WRITE, 0, nullptr, OPEN_EXISTING, 0, nullptr);
    if (file == INVALID_HANDLE_VALUE)
        return false;
    bool ok = SetDosTime(file, dosDateTime);
    CloseHandle(file);
    return ok;
}
