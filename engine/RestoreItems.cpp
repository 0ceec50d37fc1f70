/*
 * Builds, for one source item of a backup task, the list of files a restore would write. Each
 * RestoreFileEntry pairs a target on disk with its copy in the backup, each with a write time in
 * seconds and a size, so IsUnchanged can spot files that need no restore. CollectRestoreItems
 * picks the reader from the item kind and backup mode: a plain folder copy, an FTP copy described
 * by a downloaded dates file, a ZIP archive, contact files or a registry export. Names read from a
 * backup must pass IsSafeRestoreName before they join a target path, and a refused name is logged
 * and fails the run. RestoreSelection then answers, by backup path, whether an entry is selected.
 */
#include "engine/RestoreItems.h"

#include <optional>
#include <string>
#include <unordered_map>

#include "engine/BackupTask.h"
#include "engine/FileDates.h"
#include "engine/FtpLink.h"
#include "engine/OutlookContacts.h"
#include "engine/PathUtils.h"
#include "engine/RunGlobals.h"
#include "engine/SourceItem.h"
#include "engine/ZipReader.h"
#include "logsink/LogSink.h"
#include "platform/base/CodePages.h"
#include "platform/base/KernelObject.h"
#include "platform/base/Time.h"
#include "platform/base/WideCrt.h"
#include "platform/files/CaseFolding.h"
#include "platform/files/Files.h"

// init_priority constructs this list ahead of globals that have no priority or a higher number.
[[gnu::init_priority(105)]] std::vector<RestoreFileEntry> RestoreItemList;
std::atomic<int> RestoreProceed{0};
std::atomic<int> ChosenBackupIndex{-1};
std::atomic<const std::vector<PreviousBackup>*> PreviousBackupsToChoose{nullptr};

namespace {

bool Aborted() { return AbortRequested.load() != 0; }

// Seconds since 1970 of a file time; rounded down to the even second when asked.
std::int64_t UnixSeconds(const FILETIME& time, bool round)
{
    constexpr std::int64_t TicksPerSecond = 10000000;
    constexpr std::int64_t EpochTicks = 116444736000000000LL;
    std::int64_t ticks = platform::FileTimeToTicks(time) - EpochTicks;
    // Integer division rounds toward zero, so negative ticks are rounded down by hand: -5 ticks
    // give -1 second, not 0.
    std::int64_t seconds = ticks >= 0 ? ticks / TicksPerSecond : -((-ticks + TicksPerSecond - 1) / TicksPerSecond);
    // Rounding down to even seconds lets a disk time be compared with a ZIP entry's time, which
    // records only even seconds: 7 becomes 6.
    if (round && (seconds & 1))
        --seconds;
    return seconds;
}

bool ReadFileStamp(const WCHAR* path, std::int64_t& time, DWORD& size, bool round)
{
    WIN32_FILE_ATTRIBUTE_DATA data{};
    // Missing paths and folders give false and leave time and size untouched; only the low 32 bits
    // of the size are kept.
    if (!path || !*path || !GetFileAttributesExW(path, GetFileExInfoStandard, &data) ||
        (data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY))
        return false;
    time = UnixSeconds(data.ftLastWriteTime, round);
    size = data.nFileSizeLow;
    return true;
}

bool EndsWithNoCase(const CString& text, const WCHAR* tail)
{
    int length = static_cast<int>(wcslen(tail));
    return text.GetLength() >= length && _wcsicmp(text.GetString() + text.GetLength() - length, tail) == 0;
}

RestoreFileEntry TargetEntry(const WCHAR* target, bool round)
{
    RestoreFileEntry entry;
    entry.SetTargetFile(target, round);
    return entry;
}

std::u16string FoldedPath(const WCHAR* path)
{
    std::u16string folded(path);
    for (char16_t& c : folded)
        c = platform::UpperCaseOf(c);
    return folded;
}

// The files already under a folder item's target, read in one walk. A restore of many files
// looks each target up here: asked one by one, the file system would walk the whole path for
// every file of a target folder that does not exist yet. Names match as Windows matches them,
// without regard to case.
class TargetFolderFiles {
public:
    explicit TargetFolderFiles(const WCHAR* folder)
    {
        // The folder is listed recursively with full paths, so the keys are complete target paths
        // folded to upper case; a missing folder gives an empty map. Of names that are equal after
        // folding, the first one listed is kept.
        std::vector<DirEntry> files;
        if (IsDirectory(folder))
            ListFolder(JoinRestorePath(folder, u""), files, LIST_FILES, true, true);
        stamps.reserve(files.size());
        for (const DirEntry& file : files)
            stamps.try_emplace(FoldedPath(file.name), file.writeTime, file.sizeLow);
    }

    RestoreFileEntry Entry(const CString& target, bool round) const
    {
        RestoreFileEntry entry;
        // A target that is not found leaves targetPath empty, just as SetTargetFile does for a
        // missing file.
        auto found = stamps.find(FoldedPath(target));
        if (found != stamps.end()) {
            entry.targetPath = target;
            // The raw FILETIME is stored so each lookup can apply the rounding its caller asks
            // for.
            entry.targetTime = UnixSeconds(found->second.first, round);
            entry.targetSize = found->second.second;
        }
        return entry;
    }

private:
    std::unordered_map<std::u16string, std::pair<FILETIME, DWORD>> stamps;
};

void CollectFromFolderCopy(std::vector<RestoreFileEntry>& list, const SourceItem& item, const CString& folder)
{
    CString base = folder + item.DstFolderName;
    if (item.kind == SourceFolder) {
        std::vector<DirEntry> files;
        ListFolder(base + u"\\", files, LIST_FILES, true, true);
        // Mid(baseLength) leaves the part below the item's folder, with a leading backslash that
        // JoinRestorePath trims. "E:\bk\Docs\a\b.txt" with base "E:\bk\Docs" joins "\a\b.txt" to
        // item.path.
        int baseLength = base.GetLength();
        TargetFolderFiles targets(item.path);
        for (const DirEntry& file : files) {
            // Both sides here are file-system times, so neither is rounded.
            RestoreFileEntry entry = targets.Entry(JoinRestorePath(item.path, file.name.Mid(baseLength)), false);
            entry.SetBackupFile(file.name, false);
            list.push_back(entry);
        }
    } else if (item.kind == SourceFile) {
        RestoreFileEntry entry = TargetEntry(item.path, false);
        entry.SetBackupFile(base, false);
        list.push_back(entry);
    }
}

void CollectFromFtpCopy(std::vector<RestoreFileEntry>& list, const SourceItem& item,
                        const TaskDestination& destination, CFtpLink* link)
{
    bool folderItem = item.kind == SourceFolder;
    CString remote = FileDatesRemoteName(item.DstFolderName, folderItem);
    // The dates file is downloaded to a temporary file under the application data folder and
    // deleted afterwards, whether or not it could be opened.
    CString local = GetAppDataPath(u"dates.dat");
    if (!link || !link->DownloadFile(remote, local)) {
        LogPrint(u"  Warning: cannot download file dates info file %s from FTP.", remote.GetString());
        return;
    }
    // Read record by record here rather than through the loader, so a refused name is reported.
    HANDLE file = CreateFileW(local, GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr);
    if (file != INVALID_HANDLE_VALUE) {
        std::optional<TargetFolderFiles> targets;
        if (folderItem)
            targets.emplace(item.path);
        BYTE bytes[FileDatesRecord::Size];
        DWORD got = 0;
        // Records are read whole; a short last read ends the loop and its bytes are ignored.
        while (ReadFile(file, bytes, sizeof bytes, &got, nullptr) && got == sizeof bytes) {
            FileDatesRecord record;
            DecodeFileDatesRecord(bytes, record);
            CString rest;
            // FTP names use '/' between folders.
            if (!BelongsToItem(record.name, item.DstFolderName, folderItem, u'/', rest))
                continue;
            if (!IsSafeFileDatesName(record.name) || (folderItem && !IsSafeRestoreName(rest))) {
                RefuseRestoreName(record.name);
                continue;
            }
            // A folder item's target is looked up in one listing of its folder; a file item reads
            // its single target directly.
            RestoreFileEntry entry = folderItem ? targets->Entry(JoinRestorePath(item.path, rest), false)
                                                : TargetEntry(item.path, false);
            entry.backupPath = RestoreBackupName(destination.destPath, record.name);
            entry.backupTime = UnixSeconds(record.lastWriteTime, false);
            entry.backupSize = record.sizeLow;
            list.push_back(entry);
        }
        CloseHandle(file);
    }
    DeleteFileW(local);
}

void CollectFromArchive(std::vector<RestoreFileEntry>& list, const SourceItem& item,
                        const TaskDestination& destination, const WCHAR* archiveName, CFtpLink* link)
{
    CString archive = FetchRestoreArchive(destination, archiveName, link, u"tmp_name.zip");
    if (archive.IsEmpty())
        return;
    bool folderItem = item.kind == SourceFolder;
    if (folderItem)
        LogPrint(u"  Test files from %s:\\%s...", archive.GetString(), item.DstFolderName.GetString());
    // FetchRestoreArchive does not check a local destination, so the archive can still be missing
    // here.
    if (!FileExists(archive)) {
        LogPrint(u"  Error: cannot open ZIP file");
    } else {
        CZipReader zip(archive);
        std::optional<TargetFolderFiles> targets;
        if (folderItem)
            targets.emplace(item.path);
        // Abort is checked before every entry, so a large archive stops without reading the rest.
        for (bool more = zip.GotoFirstFile(); more && !Aborted(); more = zip.GotoNextFile()) {
            ZipEntryInfo info;
            if (!zip.GetFileInfo(info) || info.isFolder)
                continue;
            CString name = ArchiveEntryName(info);
            if (item.kind == SourceAllContacts) {
                // Only the contact files the backup wrote at the archive's top level.
                if (EndsWithNoCase(name, u".vcf") && name.Find(u'\\') < 0) {
                    if (!IsSafeRestoreName(name)) {
                        RefuseRestoreName(name);
                        continue;
                    }
                    RestoreFileEntry entry;
                    entry.targetPath = u"Contacts: all";
                    entry.backupPath = name;
                    list.push_back(entry);
                }
                continue;
            }
            CString rest;
            if (!BelongsToItem(name, item.DstFolderName, folderItem, u'\\', rest))
                continue;
            if (folderItem && !IsSafeRestoreName(rest)) {
                RefuseRestoreName(name);
                continue;
            }
            // Targets are rounded to even seconds because archive times come from DOS date-times.
            // Backup paths take the form "archive:name".
            RestoreFileEntry entry = folderItem ? targets->Entry(JoinRestorePath(item.path, rest), true)
                                                : TargetEntry(item.path, true);
            entry.backupPath = RestoreBackupName(archive, name);
            entry.backupTime = DosTimeToUnix(info.dosDateTime);
            entry.backupSize = info.uncompressedSize;
            list.push_back(entry);
        }
    }
    // A downloaded copy is a temporary file and is deleted; a local archive is kept.
    if (destination.destType == DestFtp)
        DeleteFileW(archive);
}

void CollectContacts(std::vector<RestoreFileEntry>& list, const SourceItem& item, const CString& folder,
                     int destType, CFtpLink* link)
{
    if (item.kind == SourceContact) {
        // A single contact gives one entry whose backup file is named from its name parts plus
        // ".vcf"; no stamps are read.
        CString name = MakeContactFileName(item.FirstName(), item.MiddleName(), item.LastName());
        RestoreFileEntry entry;
        entry.targetPath.Format(u"Contact: %s", name.GetString());
        entry.backupPath.Format(u"%s.vcf", name.GetString());
        list.push_back(entry);
        return;
    }
    for (const CString& name : ListContactFiles(folder, destType, link)) {
        RestoreFileEntry entry;
        entry.targetPath = u"Contacts: all";
        entry.backupPath = name;
        list.push_back(entry);
    }
}

} // namespace

void RestoreFileEntry::SetTargetFile(const WCHAR* path, bool round)
{
    // An unreadable target clears targetPath, so an empty target path marks a file that does not
    // exist yet.
    if (ReadFileStamp(path, targetTime, targetSize, round))
        targetPath = path;
    else
        targetPath.Empty();
}

void RestoreFileEntry::SetBackupFile(const WCHAR* path, bool round)
{
    if (ReadFileStamp(path, backupTime, backupSize, round))
        backupPath = path;
    else
        backupPath.Empty();
}

bool RestoreFileEntry::IsUnchanged() const
{
    // Equal only when both the seconds and the low 32 bits of the size agree.
    return targetTime == backupTime && targetSize == backupSize;
}

CString RestoreFolderOf(const TaskDestination& destination)
{
    CString folder = destination.destPath;
    // An empty destination stays empty rather than becoming "\".
    if (!folder.IsEmpty() && folder[folder.GetLength() - 1] != u'\\')
        folder += u'\\';
    return folder;
}

CString RestoreBackupName(const WCHAR* container, const WCHAR* name)
{
    CString text;
    // The parts are joined with a colon, as in "C:\bk\x.zip:Docs\a.txt"; null parts count as
    // empty.
    text.Format(u"%s:%s", container ? container : u"", name ? name : u"");
    return text;
}

RestoreSelection::RestoreSelection(const std::vector<RestoreFileEntry>& list)
    : list(list)
{
    byBackupPath.reserve(list.size());
    // One backup path can be listed for several targets, so each key holds every matching index.
    for (std::size_t i = 0; i < list.size(); ++i)
        byBackupPath[std::u16string(list[i].backupPath.GetString())].push_back(i);
}

bool RestoreSelection::IsSelected(const WCHAR* backupPath, const WCHAR* target) const
{
    // An unknown backup path counts as selected. With a target, the first entry for that target
    // decides; without one, the first entry for the backup path decides. A target not among the
    // entries counts as selected.
    auto found = byBackupPath.find(std::u16string(backupPath ? backupPath : u""));
    if (found == byBackupPath.end())
        return true;
    for (std::size_t i : found->second)
        if (!target || list[i].targetPath == target)
            return list[i].selected != 0;
    return true;
}

bool IsRestoreSelected(const RestoreSelection& selection, const WCHAR* backupPath, const WCHAR* target)
{
    return selection.IsSelected(backupPath, target);
}

void RefuseRestoreName(const WCHAR* name)
{
    LogPrint(u"  Error: file name '%s' points outside the restore folder, skipped", name);
    // A refused name fails the run without stopping it.
    RunSucceeded = 0;
}

bool IsSafeRestoreName(const WCHAR* name)
{
    // Rooted names, names that start with a separator, and names with any colon, which would name
    // a drive or a stream, are refused.
    if (!name || !*name || name[0] == u'\\' || name[0] == u'/' || wcschr(name, u':'))
        return false;
    const WCHAR* part = name;
    for (;;) {
        const WCHAR* end = part;
        while (*end && *end != u'\\' && *end != u'/')
            ++end;
        // Windows drops trailing dots and blanks, so "..", ". ." and "... " all climb a level.
        bool anyDot = false, onlyDotsAndBlanks = end > part;
        for (const WCHAR* c = part; c < end; ++c) {
            if (*c == u'.')
                anyDot = true;
            else if (*c != u' ')
                onlyDotsAndBlanks = false;
        }
        // A part needs a dot to be refused. A part made only of blanks, or an empty part between
        // two separators, passes: "a\. .\b" fails, "a\\b" passes.
        if (anyDot && onlyDotsAndBlanks)
            return false;
        if (!*end)
            return true;
        part = end + 1;
    }
}

bool BelongsToItem(const WCHAR* name, const WCHAR* dstFolderName, bool folderItem, WCHAR separator, CString& rest)
{
    rest.Empty();
    if (!name || !dstFolderName || !*dstFolderName)
        return false;
    std::size_t length = wcslen(dstFolderName);
    // The prefix is compared without regard to case.
    if (_wcsnicmp(name, dstFolderName, length) != 0)
        return false;
    // A file item must be the whole name. A folder item needs the separator right after the prefix
    // and something after it. So "Docs/a.txt" under "Docs" gives rest "a.txt", while "Docsx/a" and
    // "Docs/" fail.
    if (!folderItem)
        return name[length] == 0;
    if (name[length] != separator || !name[length + 1])
        return false;
    rest = name + length + 1;
    return true;
}

CString ArchiveEntryName(const ZipEntryInfo& info) { return CString(ZipEntryWideName(info).c_str()); }

CString JoinRestorePath(const WCHAR* folder, const WCHAR* relative)
{
    CString head(folder ? folder : u"");
    CString tail(relative ? relative : u"");
    // Forward slashes become backslashes and leading backslashes are dropped, so "/a/b" joined to
    // "C:\r" gives "C:\r\a\b". An empty tail returns the folder unchanged, with no separator
    // added.
    tail.Replace(u'/', u'\\');
    tail.TrimLeft(u'\\');
    if (tail.IsEmpty())
        return head;
    if (!head.IsEmpty() && head[head.GetLength() - 1] != u'\\')
        head += u'\\';
    return head + tail;
}

std::int64_t DosTimeToUnix(DWORD dosDateTime)
{
    FILETIME local{}, utc{};
    // The high word holds the DOS date and the low word the time. The value is read as local time
    // and converted to UTC, and a failed conversion gives 0.
    if (!DosDateTimeToFileTime(HIWORD(dosDateTime), LOWORD(dosDateTime), &local) ||
        !LocalFileTimeToFileTime(&local, &utc))
        return 0;
    return UnixSeconds(utc, false);
}

CString FetchRestoreArchive(const TaskDestination& destination, const WCHAR* archiveName, CFtpLink* link,
                            const WCHAR* localName)
{
    // A local destination gives the archive's path in the destination folder without checking that
    // it exists.
    if (destination.destType != DestFtp)
        return RestoreFolderOf(destination) + (archiveName ? archiveName : u"");
    CString local = GetAppDataPath(localName);
    LogPrint(u"  Download %s from FTP...", archiveName ? archiveName : u"");
    // A failed download fails the run, removes any partial file and returns empty, which callers
    // take as nothing to collect.
    if (!link || !link->DownloadFile(archiveName, local)) {
        LogPrint(u"  Error: cannot download file");
        RunSucceeded = 0;
        DeleteFileW(local);
        return CString();
    }
    return local;
}

void CollectRestoreItems(std::vector<RestoreFileEntry>& list, const SourceItem& item,
                         const TaskDestination& destination, int backupMode, const WCHAR* archiveName,
                         CFtpLink* link)
{
    CString folder = RestoreFolderOf(destination);
    bool ftp = destination.destType == DestFtp;
    switch (item.kind) {
    case SourceFolder:
    case SourceFile:
        // ZIP mode reads the archive. Otherwise an FTP destination needs its dates file, and a
        // local one is listed directly.
        if (backupMode == BackupModeZip)
            CollectFromArchive(list, item, destination, archiveName, link);
        else if (ftp)
            CollectFromFtpCopy(list, item, destination, link);
        else
            CollectFromFolderCopy(list, item, folder);
        break;
    case SourceAllContacts:
        if (backupMode == BackupModeZip)
            CollectFromArchive(list, item, destination, archiveName, link);
        else
            CollectContacts(list, item, folder, destination.destType, link);
        break;
    case SourceContact:
        // A single contact is always named from its fields, in every backup mode.
        CollectContacts(list, item, folder, destination.destType, link);
        break;
    case SourceRegistryKey: {
        RestoreFileEntry entry;
        // A registry item has one entry, for its "<DstFolderName>.reg" export, with no stamps
        // read.
        entry.targetPath = item.path;
        entry.backupPath.Format(u"%s.reg", item.DstFolderName.GetString());
        list.push_back(entry);
        break;
    }
    default:
        break;
    }
}

std::vector<CString> ListContactFiles(const CString& folder, int destType, CFtpLink* link)
{
    std::vector<CString> names;
    if (destType == DestFtp) {
        std::vector<CString> listed;
        if (link)
            link->ListFiles(listed, u"", false);
        for (CString& remote : listed) {
            remote.TrimLeft(u'/');
            // Only top-level .vcf names are taken, after leading slashes are stripped.
            if (!EndsWithNoCase(remote, u".vcf") || remote.FindOneOf(u"/\\") >= 0)
                continue;
            if (IsSafeRestoreName(remote))
                names.push_back(remote);
            else
                RefuseRestoreName(remote);
        }
        return names;
    }
    WIN32_FIND_DATAW data;
    // folder must end in a backslash for the mask to land inside it; subfolders that match the
    // mask are skipped.
    HANDLE find = FindFirstFileW(folder + u"*.vcf", &data);
    if (find != INVALID_HANDLE_VALUE) {
        do {
            if (!(data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY))
                names.push_back(data.cFileName);
        } while (FindNextFileW(find, &data));
        FindClose(find);
    }
    return names;
}
