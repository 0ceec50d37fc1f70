/*
 * Helpers for Windows paths, folders, files, name masks and date patterns, each working only on
 * the arguments it is given. Functions that return text copy it into one of the calling thread's
 * fixed buffers through CopyToPathBuffer, which cuts the text at MAX_PATH - 1 units. Folder
 * listing and structure copying extend one path string in place with each name and cut it back
 * afterwards. A FolderWalk decides which subfolders are entered, and every accepted Enter is
 * matched by a Leave. Mask filters are parsed once by ParseMaskList into lower-case masks, then
 * tested name by name through MatchMask and WildcardMatch.
 */
#include "engine/PathUtils.h"

#include <zlib.h>

#include <algorithm>
#include <cstring>
#include <memory>
#include <string>

#include "engine/FolderWalk.h"
#include "logsink/LogSink.h"
#include "platform/base/CodePages.h"
#include "platform/base/EnvironmentProfile.h"
#include "platform/base/FormatMessage.h"
#include "platform/base/KernelObject.h"
#include "platform/base/LastError.h"
#include "platform/base/LocalMemory.h"
#include "platform/base/Printf.h"
#include "platform/base/Time.h"
#include "platform/base/Utf.h"
#include "platform/base/WideCrt.h"
#include "platform/files/AtomicFile.h"
#include "platform/files/Files.h"
#include "platform/files/PathResolver.h"
#include "platform/user/Input.h"

namespace {

// Result buffers of the functions that return text; one set per thread.
thread_local WCHAR folderPartBuffer[MAX_PATH];
thread_local WCHAR fileNamePartBuffer[MAX_PATH];
thread_local WCHAR appDataPathBuffer[MAX_PATH];
thread_local WCHAR formatSizeBuffer[MAX_PATH];
thread_local WCHAR expandedNameBuffer[MAX_PATH];

// Copies text into a MAX_PATH buffer, cut at its end, always terminated.
void CopyToPathBuffer(WCHAR* buffer, std::u16string_view text)
{
    // A 300-unit text keeps its first 259 units and buffer[259] gets the terminator; a shorter
    // text is copied whole.
    std::size_t n = std::min<std::size_t>(text.size(), MAX_PATH - 1);
    std::copy_n(text.data(), n, buffer);
    buffer[n] = 0;
}

// A null or empty path gives a lone backslash. A path that already ends in one is kept as it is,
// so callers can append names without doubling separators.
std::u16string WithBackslash(const WCHAR* path)
{
    std::u16string text(path ? path : u"");
    if (text.empty() || text.back() != u'\\')
        text += u'\\';
    return text;
}

// Lower-cases unit by unit with towlower, so IsLess and the mask code compare names without regard
// to case.
std::u16string Lowered(std::u16string_view text)
{
    std::u16string out(text);
    for (auto& c : out)
        c = towlower(c);
    return out;
}

// True only for exactly "." or "..", the entries every search returns for the folder itself and
// its parent; a name such as "..a" passes.
bool IsDots(const WCHAR* name)
{
    return (name[0] == u'.' && name[1] == 0) || (name[0] == u'.' && name[1] == u'.' && name[2] == 0);
}

} // namespace

// Both folder kinds count as folders, so full and empty folders sort by name among themselves; the
// names are lowered again on every comparison.
bool DirEntry::IsLess(const DirEntry& a, const DirEntry& b)
{
    bool aFolder = a.kind != File;
    bool bFolder = b.kind != File;
    if (aFolder != bFolder)
        return aFolder;
    return Lowered(a.name.GetString()) < Lowered(b.name.GetString());
}

// Strings

char* WideToAnsi(char* out, const WCHAR* in, int outBytes, UINT codePage)
{
    // Length -1 makes the conversion include the terminator. Null arguments give nullptr, and a
    // failed or too-small conversion leaves out empty when it has room.
    if (!out || !in)
        return nullptr;
    if (WideCharToMultiByte(codePage, 0, in, -1, out, outBytes, nullptr, nullptr) == 0) {
        if (outBytes > 0)
            out[0] = 0;
        return nullptr;
    }
    return out;
}

std::string ToAnsi(const WCHAR* text)
{
    if (!text || !*text)
        return std::string();
    // The first call only measures: size counts the terminator, so "abc" gives 4, and the resize
    // to size - 1 drops the terminator from the string.
    int size = WideCharToMultiByte(CP_ACP, 0, text, -1, nullptr, 0, nullptr, nullptr);
    if (size <= 0)
        return std::string();
    std::string out(static_cast<std::size_t>(size), '\0');
    WideCharToMultiByte(CP_ACP, 0, text, -1, out.data(), size, nullptr, nullptr);
    out.resize(static_cast<std::size_t>(size - 1));
    return out;
}

void ConvertAnsiOem(char* buffer, DWORD length, bool toOem)
{
    // Converts length bytes in place, in the direction toOem chooses, between the ANSI and OEM
    // code pages.
    if (toOem)
        CharToOemBuffA(buffer, buffer, length);
    else
        OemToCharBuffA(buffer, buffer, length);
}

const WCHAR* FormatSize(double bytes)
{
    std::u16string text;
    // Below 1024 the count is whole bytes, below 1024000 whole KBytes by integer division,
    // otherwise MBytes with one decimal: 5000 gives "4 KBytes" and 2097152 gives "2.0 MBytes".
    if (bytes < 1024)
        text = platform::FormatWide(u"%d bytes", static_cast<int>(bytes));
    else if (bytes < 1024000)
        text = platform::FormatWide(u"%d KBytes", static_cast<int>(bytes) / 1024);
    else
        text = platform::FormatWide(u"%.1f MBytes", bytes / 1048576);
    CopyToPathBuffer(formatSizeBuffer, text);
    return formatSizeBuffer;
}

void GetSystemErrorText(DWORD code, CString& out)
{
    WCHAR* text = nullptr;
    // The system allocates the message and stores its pointer in text. It is freed with LocalFree
    // after being copied, and a failed lookup leaves out empty.
    DWORD length = FormatMessageW(FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS | FORMAT_MESSAGE_ALLOCATE_BUFFER,
                                  nullptr, code, 1024, reinterpret_cast<LPWSTR>(&text), 0, nullptr);
    out = length && text ? CString(text) : CString();
    if (text)
        LocalFree(text);
}

// Paths and folders

const WCHAR* GetFolderPart(const WCHAR* path)
{
    WCHAR drive[MAX_PATH] = {}, dir[MAX_PATH] = {};
    // Drive and folder of the path, with the trailing separator: "C:\a\b.txt" gives "C:\a\".
    _wsplitpath(path, drive, dir, nullptr, nullptr);
    CopyToPathBuffer(folderPartBuffer, std::u16string(drive) + dir);
    return folderPartBuffer;
}

const WCHAR* GetFileNamePart(const WCHAR* path)
{
    WCHAR name[MAX_PATH] = {}, ext[MAX_PATH] = {};
    // Name and extension joined: "C:\a\b.txt" gives "b.txt".
    _wsplitpath(path, nullptr, nullptr, name, ext);
    CopyToPathBuffer(fileNamePartBuffer, std::u16string(name) + ext);
    return fileNamePartBuffer;
}

void GetExeFolderPath(WCHAR* out, const WCHAR* name, const WCHAR* extension)
{
    WCHAR module[MAX_PATH] = {};
    // Reading at most MAX_PATH - 1 units into the zeroed buffer keeps module terminated even when
    // the path is cut.
    GetModuleFileNameW(nullptr, module, MAX_PATH - 1);
    WCHAR drive[MAX_PATH] = {}, dir[MAX_PATH] = {};
    _wsplitpath(module, drive, dir, nullptr, nullptr);
    std::u16string text = std::u16string(drive) + dir + (name ? name : u"");
    // A missing dot is added, so extension "ini" and ".ini" both give "<exe folder><name>.ini".
    // out must hold MAX_PATH units.
    if (extension && *extension) {
        if (*extension != u'.')
            text += u'.';
        text += extension;
    }
    CopyToPathBuffer(out, text);
}

const WCHAR* GetAppDataPath(const WCHAR* name)
{
    WCHAR folder[MAX_PATH] = {};
    // If the folder cannot be found, folder stays empty and the result is a backslash followed by
    // name.
    SHGetSpecialFolderPathW(nullptr, folder, CSIDL_APPDATA, FALSE);
    CopyToPathBuffer(appDataPathBuffer, WithBackslash(folder) + (name ? name : u""));
    return appDataPathBuffer;
}

void GetLastPathComponent(CString& path)
{
    if (path.IsEmpty())
        return;
    // Trailing separators are removed first, so "C:\a\b\" gives "b"; a text with no backslash left
    // is kept whole.
    path.TrimRight(u'\\');
    int slash = path.ReverseFind(u'\\');
    if (slash >= 0)
        path = path.Mid(slash + 1);
}

void GetCdBurnAreaPath(CString& path)
{
    WCHAR folder[MAX_PATH] = {};
    SHGetSpecialFolderPathW(nullptr, folder, CSIDL_CDBURN_AREA, FALSE);
    // The first three units, a drive root such as "D:\", are replaced by the burn area:
    // "D:\docs\a.txt" becomes "<burn area>\docs\a.txt", and a bare root gives the burn area
    // itself.
    std::u16string rest = path.GetLength() > 3 ? std::u16string(path.Mid(3).GetString()) : std::u16string();
    path = CString((WithBackslash(folder) + rest).c_str());
}

bool IsFtpPath(const WCHAR* destination)
{
    std::u16string text(destination ? destination : u"");
    // A case-insensitive "ftp:" prefix counts. So does any text longer than two units whose second
    // unit is neither ':' nor '\': "host/dir" is FTP, while "C:\x" and "\\server" are not.
    if (Lowered(text).rfind(u"ftp:", 0) == 0)
        return true;
    return text.size() > 2 && text[1] != u':' && text[1] != u'\\';
}

bool IsOnCdRomDrive(const WCHAR* path)
{
    // Paths that start with a backslash have no drive letter to ask about, so they are never
    // reported as CD-ROM.
    if (!path || !*path || *path == u'\\')
        return false;
    WCHAR drive[MAX_PATH] = {};
    _wsplitpath(path, drive, nullptr, nullptr, nullptr);
    return drive[0] && GetDriveTypeW(drive) == DRIVE_CDROM;
}

bool FileExists(const WCHAR* path) { return path && _waccess(path, 0) == 0; }

bool IsDirectory(const WCHAR* path)
{
    struct _stat status;
    if (!path || _wstat(path, &status) != 0)
        return false;
    return (status.st_mode & _S_IFDIR) != 0;
}

bool FolderHasEntries(const WCHAR* folder)
{
    // The search stops at the first entry other than "." and ".."; a folder that cannot be
    // searched counts as empty.
    std::u16string mask = WithBackslash(folder) + u"*.*";
    WIN32_FIND_DATAW data;
    HANDLE find = FindFirstFileW(mask.c_str(), &data);
    if (find == INVALID_HANDLE_VALUE)
        return false;
    bool found = false;
    do {
        if (!IsDots(data.cFileName))
            found = true;
    } while (!found && FindNextFileW(find, &data));
    FindClose(find);
    return found;
}

bool CreateFolderPath(const WCHAR* path)
{
    // Each prefix ending in a backslash is created in turn, parents first. The first backslash is
    // skipped, so the drive root "C:\" is never attempted. CreateDirectoryW fails on folders that
    // already exist, which is ignored, and the result is true in every case.
    std::u16string text = WithBackslash(path);
    bool first = true;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] != u'\\')
            continue;
        if (first) {
            first = false;
            continue;
        }
        CreateDirectoryW(text.substr(0, i + 1).c_str(), nullptr);
    }
    return true;
}

bool DeleteFolderTree(const WCHAR* folder)
{
    std::u16string base(folder ? folder : u"");
    // Trailing separators are stripped so each joined entry path has exactly one backslash before
    // its name.
    while (!base.empty() && base.back() == u'\\')
        base.pop_back();
    WIN32_FIND_DATAW data;
    HANDLE find = FindFirstFileW((base + u"\\*.*").c_str(), &data);
    if (find == INVALID_HANDLE_VALUE)
        return false;
    do {
        if (IsDots(data.cFileName))
            continue;
        std::u16string entry = base + u'\\' + data.cFileName;
        bool isFolder = (data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
        // A link is removed as it stands: entering it would delete what lies outside the tree.
        if (data.dwFileAttributes & FILE_ATTRIBUTE_REPARSE_POINT) {
            BOOL removed = isFolder ? RemoveDirectoryW(entry.c_str()) : DeleteFileW(entry.c_str());
            if (!removed)
                LogPrint(isFolder ? u"  Warning: cannot delete folder %s" : u"  Warning: cannot delete file %s", entry.c_str());
            continue;
        }
        // The read-only flag is cleared first because DeleteFileW and RemoveDirectoryW refuse
        // read-only entries.
        if (data.dwFileAttributes & FILE_ATTRIBUTE_READONLY)
            SetFileAttributesW(entry.c_str(), data.dwFileAttributes & ~FILE_ATTRIBUTE_READONLY);
        if (isFolder) {
            // The contents go first because RemoveDirectoryW removes only an empty folder.
            // Failures are logged and the walk goes on. Only a folder that cannot be searched
            // returns false, and the folder passed in is itself kept.
            DeleteFolderTree(entry.c_str());
            if (!RemoveDirectoryW(entry.c_str()))
                LogPrint(u"  Warning: cannot delete folder %s", entry.c_str());
        } else if (!DeleteFileW(entry.c_str())) {
            LogPrint(u"  Warning: cannot delete file %s", entry.c_str());
        }
    } while (FindNextFileW(find, &data));
    FindClose(find);
    return true;
}

bool SetUnreadableFileAside(const WCHAR* path, CString& kept)
{
    // The platform's rule: the first free ".bad", ".bad2", ... name, so an earlier copy, which may
    // hold the user's older data, is never replaced.
    auto host = platform::ResolvePath(path);
    if (!host)
        return false;
    auto aside = platform::SetFileAside(*host);
    if (!aside)
        return false;
    // The suffix is what the aside name adds past the resolved path: resolved "C:\d\f.dat" and
    // aside "C:\d\f.dat.bad2" give ".bad2". The suffix is appended to path as the caller wrote it.
    kept = CString(path) + CString(platform::ToUtf16(aside->string().substr(host->string().size())).c_str());
    return true;
}

void RemoveFolderTree(const WCHAR* folder)
{
    // DeleteFolderTree only empties the folder; RemoveDirectoryW then removes the folder itself.
    DeleteFolderTree(folder);
    RemoveDirectoryW(folder);
}

namespace {

// `base` ends in a backslash; names are appended to it in place and taken off again.
void ListFolderWalking(std::u16string& base, std::vector<DirEntry>& out, int flags, bool recurse, bool withPrefix,
                       FolderWalk& walk)
{
    const std::size_t baseLength = base.size();
    WIN32_FIND_DATAW data;
    // The mask is appended only for the search and cut off again, leaving base as the folder path
    // that names are appended to.
    base += u"*.*";
    HANDLE find = FindFirstFileW(base.c_str(), &data);
    base.resize(baseLength);
    if (find == INVALID_HANDLE_VALUE)
        return;
    do {
        if (IsDots(data.cFileName))
            continue;
        base += data.cFileName;
        // Evaluated only when an entry is stored. With withPrefix it gives the full path; without
        // it, only the entry's own name, even inside subfolders.
        auto name = [&] { return withPrefix ? CString(base) : CString(base.c_str() + baseLength); };
        if (data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) {
            // A subfolder is entered only when recurse is set and walk.Enter accepts it, given its
            // path and whether it is a reparse point. Its contents are listed before the folder's
            // own entry, and each accepted Enter is matched by Leave.
            if (recurse && walk.Enter(base, (data.dwFileAttributes & FILE_ATTRIBUTE_REPARSE_POINT) != 0)) {
                base += u'\\';
                ListFolderWalking(base, out, flags, recurse, withPrefix, walk);
                base.pop_back();
                walk.Leave();
            }
            // FolderHasEntries gets the path without a trailing backslash, which it adds itself.
            if (flags & LIST_FOLDERS)
                out.push_back({name(), FolderHasEntries(base.c_str()) ? DirEntry::FolderWithEntries : DirEntry::EmptyFolder});
        } else if (flags & LIST_FILES) {
            DirEntry entry{name(), DirEntry::File};
            // Only file entries carry listed, size and write time; folder entries keep the
            // defaults.
            entry.listed = true;
            entry.sizeLow = data.nFileSizeLow;
            entry.sizeHigh = data.nFileSizeHigh;
            entry.writeTime = data.ftLastWriteTime;
            out.push_back(std::move(entry));
        }
        base.resize(baseLength);
    } while (FindNextFileW(find, &data));
    FindClose(find);
}

// The subfolders as ListFolder would give them (folders only, bare names, in order), read
// straight from one search: whether each holds entries does not matter here.
void CopyStructureWalking(std::u16string& from, std::u16string& to, FolderWalk& walk)
{
    const std::size_t fromLength = from.size(), toLength = to.size();
    WIN32_FIND_DATAW data;
    HANDLE find =
        FindFirstFileExW((from + u"*.*").c_str(), FindExInfoBasic, &data, FindExSearchLimitToDirectories, nullptr, 0);
    if (find == INVALID_HANDLE_VALUE)
        return;
    do {
        // The directory filter is a hint the file system may ignore, so files are skipped here as
        // well.
        if (IsDots(data.cFileName) || !(data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY))
            continue;
        // Both strings are cut back at the start of each pass because a recursive call returns
        // them still ending in the previous subfolder's name and backslash.
        from.resize(fromLength);
        to.resize(toLength);
        from += data.cFileName;
        to += data.cFileName;
        // An existing target folder keeps its own attributes. A new one gets the source's
        // attributes with the reparse flag removed.
        if (!FileExists(to.c_str())) {
            CreateDirectoryW(to.c_str(), nullptr);
            SetFileAttributesW(to.c_str(), data.dwFileAttributes & ~FILE_ATTRIBUTE_REPARSE_POINT);
        }
        if (walk.Enter(from, (data.dwFileAttributes & FILE_ATTRIBUTE_REPARSE_POINT) != 0)) {
            from += u'\\';
            to += u'\\';
            CopyStructureWalking(from, to, walk);
            walk.Leave();
        }
    } while (FindNextFileW(find, &data));
    // Cut back so the caller's strings end as they came in.
    from.resize(fromLength);
    to.resize(toLength);
    FindClose(find);
}

} // namespace

void ListFolder(const WCHAR* folder, std::vector<DirEntry>& out, int flags, bool recurse, bool withPrefix)
{
    // A null or empty folder lists nothing. out is appended to and never cleared.
    if (!folder || !*folder)
        return;
    std::u16string base = WithBackslash(folder);
    FolderWalk walk(base);
    ListFolderWalking(base, out, flags, recurse, withPrefix, walk);
}

void CopyFolderStructure(const WCHAR* source, const WCHAR* target)
{
    // Names are appended directly to both strings, so source and target need a trailing backslash.
    std::u16string from(source), to(target);
    FolderWalk walk(from);
    CopyStructureWalking(from, to, walk);
}

void CopyFileAttributes(const WCHAR* from, const WCHAR* to)
{
    // An unreadable source leaves the target's attributes unchanged.
    DWORD attributes = GetFileAttributesW(from);
    if (attributes != INVALID_FILE_ATTRIBUTES)
        SetFileAttributesW(to, attributes);
}

// Files

namespace {
// Opens an existing file for reading, with other readers allowed, and closes it on scope exit.
// handle is INVALID_HANDLE_VALUE when the open failed.
struct FileHandle {
    HANDLE handle;
    explicit FileHandle(const WCHAR* path)
        : handle(CreateFileW(path, GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr))
    {
    }
    ~FileHandle()
    {
        if (handle != INVALID_HANDLE_VALUE)
            CloseHandle(handle);
    }
    bool IsOpen() const { return handle != INVALID_HANDLE_VALUE; }
};
} // namespace

bool FilesEqual(const WCHAR* a, const WCHAR* b)
{
    // Equality is judged only from size and last-write time, never from content. A file that
    // cannot be opened, or whose size or time cannot be read, makes the result false.
    FileHandle first(a), second(b);
    if (!first.IsOpen() || !second.IsOpen())
        return false;
    LARGE_INTEGER sizeA{}, sizeB{};
    FILETIME writeA{}, writeB{};
    if (!GetFileSizeEx(first.handle, &sizeA) || !GetFileSizeEx(second.handle, &sizeB))
        return false;
    if (!GetFileTime(first.handle, nullptr, nullptr, &writeA) || !GetFileTime(second.handle, nullptr, nullptr, &writeB))
        return false;
    return sizeA.QuadPart == sizeB.QuadPart && writeA.dwLowDateTime == writeB.dwLowDateTime &&
           writeA.dwHighDateTime == writeB.dwHighDateTime;
}

bool GetFileWriteTime(const WCHAR* path, SYSTEMTIME* out, bool local)
{
    *out = {};
    // out is already zeroed, so every false result leaves it cleared. The attribute check rejects
    // missing paths before the search.
    if (GetFileAttributesW(path) == INVALID_FILE_ATTRIBUTES)
        return false;
    WIN32_FIND_DATAW data;
    HANDLE find = FindFirstFileW(path, &data);
    if (find == INVALID_HANDLE_VALUE)
        return false;
    FindClose(find);
    FILETIME time = data.ftLastWriteTime;
    // With local set, the UTC write time is converted to local time before it is split into
    // SYSTEMTIME fields.
    if (local) {
        FILETIME localTime;
        FileTimeToLocalFileTime(&time, &localTime);
        time = localTime;
    }
    FileTimeToSystemTime(&time, out);
    return true;
}

DWORD FileCrc32(const WCHAR* path)
{
    FileHandle file(path);
    // A file that cannot be opened gives 0, the same value as an empty file's CRC.
    if (!file.IsOpen())
        return 0;
    constexpr DWORD BlockSize = 0x20000;
    auto block = std::make_unique<BYTE[]>(BlockSize);
    uLong crc = crc32(0L, Z_NULL, 0);
    DWORD read = 0;
    // Blocks of BlockSize bytes are folded into the running CRC. The loop ends at end of file or
    // at a failed read, returning the CRC of what was read.
    while (ReadFile(file.handle, block.get(), BlockSize, &read, nullptr) && read > 0)
        crc = crc32(crc, block.get(), read);
    return static_cast<DWORD>(crc);
}

bool ShellCopy(const WCHAR* from, const WCHAR* to, HWND owner)
{
    // Nothing to copy counts as success.
    if (!from || !*from || !to || !*to)
        return true;
    // The operation takes double-terminated lists; a path that does not fit is refused,
    // never cut into another path.
    std::size_t fromLength = platform::WideLength(from), toLength = platform::WideLength(to);
    if (fromLength > MAX_PATH || toLength > MAX_PATH)
        return false;
    // The zero-filled arrays are two units longer than the longest accepted path, so at least two
    // zeros follow it. A 260-unit path leaves units 260 and 261 zero, which is the list's double
    // terminator.
    WCHAR fromList[MAX_PATH + 2] = {}, toList[MAX_PATH + 2] = {};
    std::copy_n(from, fromLength, fromList);
    std::copy_n(to, toLength, toList);
    SHFILEOPSTRUCTW operation{};
    operation.hwnd = owner;
    operation.wFunc = FO_COPY;
    operation.pFrom = fromList;
    operation.pTo = toList;
    operation.fFlags = 0x515; // FOF_MULTIDESTFILES | FOF_SILENT | FOF_NOCONFIRMATION | FOF_SIMPLEPROGRESS | FOF_NOERRORUI
    return SHFileOperationW(&operation) == 0;
}

// System

bool IsShiftKeyDown() { return (GetAsyncKeyState(VK_SHIFT) & 0x8000) != 0; }

bool IsWindowsXP()
{
    OSVERSIONINFOW version{};
    version.dwOSVersionInfoSize = sizeof version;
    GetVersionExW(&version);
    // Only version 5.1 gives true; other versions, including 5.2, give false.
    return version.dwMajorVersion == 5 && version.dwMinorVersion == 1;
}

float IntPower(float x, int n)
{
    // Square-and-multiply over the bits of |n|. For x=2 and n=5 (binary 101), result is multiplied
    // by 2 and then by 16, giving 32. n=0 gives 1, and a negative n gives the reciprocal. Widening
    // to long long keeps the negation of INT_MIN in range.
    bool reciprocal = n < 0;
    unsigned long long e = reciprocal ? -static_cast<long long>(n) : n;
    float result = 1.0f;
    while (e) {
        if (e & 1)
            result *= x;
        x *= x;
        e >>= 1;
    }
    return reciprocal ? 1.0f / result : result;
}

DWORD DayOfMonthBit(int day)
{
    // Days outside 1..32 have no bit in a 32-bit mask.
    if (day < 1 || day > 32)
        return 0;
    // Day 1 gives bit 0 (value 1) and day 3 gives 4. Powers of two up to 2^31 are exact in float,
    // so the cast is exact.
    return static_cast<DWORD>(IntPower(2.0f, day - 1));
}

// Date patterns

std::u16string ExpandDatePatternText(std::u16string text, const SYSTEMTIME* time)
{
    if (!time)
        return text;
    const std::pair<std::u16string_view, std::u16string> tokens[] = {
        {u"#DD", platform::FormatWide(u"%.2d", time->wDay)},
        {u"#MM", platform::FormatWide(u"%.2d", time->wMonth)},
        {u"#YY", platform::FormatWide(u"%d", time->wYear)},
        {u"#HH", platform::FormatWide(u"%.2d", time->wHour)},
        {u"#MIN", platform::FormatWide(u"%.2d", time->wMinute)},
    };
    for (const auto& [token, value] : tokens) {
        // Tokens are handled in list order, and each search resumes after the inserted value, so a
        // replacement is never scanned again: with wDay 7, "#DD#DD" becomes "0707".
        for (std::size_t at = text.find(token); at != std::u16string::npos; at = text.find(token, at + value.size()))
            text.replace(at, token.size(), value);
    }
    return text;
}

void ExpandDatePattern(WCHAR* buffer, const SYSTEMTIME* time)
{
    if (!time || !buffer)
        return;
    // Expands into a separate string and copies the result back, cut at MAX_PATH - 1 units.
    CopyToPathBuffer(buffer, ExpandDatePatternText(buffer, time));
}

const WCHAR* ExpandDatePatternStatic(const WCHAR* name, const SYSTEMTIME* time)
{
    // A null name expands as empty text.
    CopyToPathBuffer(expandedNameBuffer, name ? name : u"");
    ExpandDatePattern(expandedNameBuffer, time);
    return expandedNameBuffer;
}

// Masks

bool WildcardMatch(const WCHAR* text, const WCHAR* pattern)
{
    // Greedy match with one backtrack point. afterStar is where the pattern resumes after the last
    // '*', and retry marks how much text that '*' has absorbed; on a mismatch the '*' takes one
    // more unit. Units are compared exactly, so case matters.
    const WCHAR* afterStar = nullptr;
    const WCHAR* retry = nullptr;
    while (*text) {
        if (*pattern == u'*') {
            ++pattern;
            if (!*pattern)
                return true;
            afterStar = pattern;
            retry = text;
        } else if (*pattern && (*pattern == u'?' || *pattern == *text)) {
            ++pattern;
            ++text;
        } else if (afterStar) {
            // Take "abcbd" against "a*bd". After 'a', the '*' sets retry at "bcbd". 'b' matches
            // but 'd' meets 'c', so the text restarts at "cbd" and then at "bd", where the rest of
            // the pattern matches.
            pattern = afterStar;
            text = ++retry;
        } else {
            return false;
        }
    }
    // Trailing stars match an empty rest, so "ab" matches "ab*".
    while (*pattern == u'*')
        ++pattern;
    return !*pattern;
}

bool MatchMask(const WCHAR* name, const WCHAR* mask)
{
    // Splits at the first dot, so "a.b.txt" gives base "a" and extension "b.txt"; a name with no
    // dot gives an empty extension.
    auto split = [](const WCHAR* text) {
        std::u16string whole(text ? text : u"");
        std::size_t dot = whole.find(u'.');
        if (dot == std::u16string::npos)
            return std::pair{whole, std::u16string()};
        return std::pair{whole.substr(0, dot), whole.substr(dot + 1)};
    };
    auto [nameBase, nameExtension] = split(name);
    auto [maskBase, maskExtension] = split(mask);
    // Base and extension must both match. "readme" matches "*.*" because a star matches the empty
    // extension. "a.txt" fails mask "*", whose extension is empty, and "a.b.txt" fails "*.txt".
    return WildcardMatch(nameBase.c_str(), maskBase.c_str()) && WildcardMatch(nameExtension.c_str(), maskExtension.c_str());
}

bool CheckParentheses(const WCHAR* text)
{
    std::u16string_view view(text ? text : u"");
    if (view.empty())
        return true;
    // Only the first '(' and the first ')' are compared. With no '(', the text is valid only if it
    // has no ')'; otherwise ')' must follow '('. So "(a" and ")(" both fail.
    std::size_t open = view.find(u'('), close = view.find(u')');
    if (open == std::u16string_view::npos)
        return close == std::u16string_view::npos;
    return close != std::u16string_view::npos && close > open;
}

void ParseMaskList(MaskFilter& filter, const WCHAR* text)
{
    // The filter is reset first, so an empty or unbalanced text leaves it inactive.
    filter.masks.clear();
    filter.isActive = false;
    if (!text || !*text || !CheckParentheses(text))
        return;
    std::u16string list = Lowered(text);
    std::size_t open = list.find(u'('), close = list.find(u')');
    // Only the text inside the first parentheses is kept: "Docs (*.TXT, *.doc)" becomes "*.txt,
    // *.doc" after lowering.
    if (open != std::u16string::npos && close != std::u16string::npos)
        list = list.substr(open + 1, close - open - 1);
    std::replace(list.begin(), list.end(), u',', u';');
    // Commas and semicolons both separate masks. A closing ';' is added so the last mask is cut
    // out like the others. Blank pieces, such as the one in ";;", are trimmed away and dropped.
    if (list.empty() || list.back() != u';')
        list += u';';
    std::size_t start = 0;
    for (std::size_t end = list.find(u';'); end != std::u16string::npos; start = end + 1, end = list.find(u';', start)) {
        CString mask(list.substr(start, end - start).c_str());
        mask.Trim();
        if (!mask.IsEmpty())
            filter.masks.push_back(mask);
    }
    filter.isActive = !filter.masks.empty();
}

bool MatchesAnyMask(const MaskFilter& filter, const WCHAR* name)
{
    // A filter with no masks gives its fixed answer, so an empty include list passes every name.
    if (!filter.isActive || filter.masks.empty())
        return filter.resultWhenInactive;
    return std::any_of(filter.masks.begin(), filter.masks.end(),
                       [&](const CString& mask) { return MatchMask(name, mask.GetString()); });
}
