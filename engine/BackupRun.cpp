/*
 * Runs a backup task. RunTask first checks the expanded destination length, then connects to the
 * FTP server or the network folder. It then hands each source item to the files, contacts or
 * registry routine for the task's mode. In copy mode, items go straight into the destination
 * folder or are uploaded through the shared link. In zip mode, they are gathered into one
 * ZipFileList that WriteArchive compresses after the loop. Every routine reports failure by
 * clearing the shared RunSucceeded through Fail, and RunTask stops between items once that flag is
 * cleared or an abort is requested.
 */
#include "engine/BackupRun.h"

#include <algorithm>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

#include "engine/BackupTask.h"
#include "engine/BackupTasksList.h"
#include "engine/CdBurn.h"
#include "engine/FileDates.h"
#include "engine/FtpLink.h"
#include "engine/MailNotification.h"
#include "engine/OutlookContacts.h"
#include "engine/PathUtils.h"
#include "engine/RegistryFiles.h"
#include "engine/RunGlobals.h"
#include "engine/SourceItem.h"
#include "engine/TaskInfoFile.h"
#include "engine/ZipFileList.h"
#include "logsink/LogSink.h"
#include "logsink/Progress.h"
#include "platform/base/Printf.h"
#include "platform/base/Time.h"
#include "platform/base/Utf.h"
#include "platform/base/WideCrt.h"
#include "platform/files/CaseFolding.h"
#include "platform/files/Files.h"
#include "platform/files/FolderNameCache.h"
#include "platform/files/HostFileInfo.h"

const WCHAR BackupMailSubject[] = u"Brimvale Backup message";

namespace {

const WCHAR MailNotFinished[] = u"Backup process was not finished, attention please.";

// The abort flag is shared with other threads and is read atomically on each call.
bool Aborted() { return AbortRequested.load() != 0; }

// Clearing RunSucceeded is how every routine below reports failure; RunTask's item loop stops on
// it.
void Fail() { RunSucceeded = 0; }

void MailFailure(const BackupTask& task, const WCHAR* text)
{
    // Tasks without a mail address send nothing.
    if (!task.MailAddress.IsEmpty())
        SendMailNotification(task.MailAddress, BackupMailSubject, text);
}

CString WithBackslash(const WCHAR* path)
{
    CString text(path ? path : u"");
    // An empty or null path stays empty and gets no separator.
    if (!text.IsEmpty() && text[text.GetLength() - 1] != u'\\')
        text += u'\\';
    return text;
}

// root and rest joined by exactly one separator.
CString JoinPath(const WCHAR* root, const WCHAR* rest, WCHAR separator)
{
    // Every leading separator of rest is dropped. For example, "D:\Dest" with "\sub\a.txt" and
    // '\\' gives "D:\Dest\sub\a.txt", and "D:\Dest\" gives the same.
    std::u16string_view head(root ? root : u""), tail(rest ? rest : u"");
    while (!tail.empty() && (tail.front() == u'\\' || tail.front() == u'/'))
        tail.remove_prefix(1);
    std::u16string joined;
    joined.reserve(head.size() + 1 + tail.size());
    joined = head;
    if (!tail.empty() && !head.empty() && head.back() != u'\\' && head.back() != u'/')
        joined += separator;
    joined += tail;
    return CString(std::move(joined));
}

// The entry's path without the first rootLength characters (its place below the item's folder),
// good while the path lives.
const WCHAR* BelowRoot(const CString& path, int rootLength)
{
    // For example, root "C:\Data" (length 7) and entry "C:\Data\x\f.txt" give "\x\f.txt". A path
    // no longer than the root gives "".
    return rootLength < path.GetLength() ? path.GetString() + rootLength : u"";
}

// ApplyFilters marks a filtered-out entry by emptying its name, so list indexes stay stable.
bool IsBlank(const DirEntry& entry) { return entry.name.IsEmpty(); }

int CountNonBlank(const std::vector<DirEntry>& list)
{
    int count = 0;
    for (const auto& entry : list)
        count += IsBlank(entry) ? 0 : 1;
    return count;
}

CString FileNameOf(const WCHAR* path)
{
    CString text(path);
    int slash = text.ReverseFind(u'\\');
    // Without a backslash, the whole text is the name.
    return slash >= 0 ? text.Mid(slash + 1) : text;
}

CString FolderOf(const WCHAR* path)
{
    CString text(path);
    int slash = text.ReverseFind(u'\\');
    // Without a backslash, the result is empty; otherwise the folder keeps its trailing backslash.
    return slash >= 0 ? text.Left(slash + 1) : CString();
}

// The item's contacts as vCard files in folder: all of them, or the one contact it names.
void ExportContacts(const SourceItem& item, const WCHAR* folder, std::vector<CString>* files)
{
    CString target(folder);
    OutlookContactsImpl contacts;
    // A single contact is exported by its last, middle and first name; null names export them all.
    if (item.kind == SourceContact) {
        contacts.ExportOutlookContacts(item.LastName(), item.MiddleName(), item.FirstName(), target, files);
    } else {
        LogPrint(u"  Copy all contacts from Outlook:");
        contacts.ExportOutlookContacts(nullptr, nullptr, nullptr, target, files);
    }
}

// Size and last-write time of a file, from its folder's entries.
struct FileStamp {
    DWORD sizeLow = 0, sizeHigh = 0;
    FILETIME writeTime = {};
    bool operator==(const FileStamp& other) const
    {
        // Equal only when both 32-bit halves of the size and both halves of the write time match.
        return sizeLow == other.sizeLow && sizeHigh == other.sizeHigh &&
               writeTime.dwLowDateTime == other.writeTime.dwLowDateTime &&
               writeTime.dwHighDateTime == other.writeTime.dwHighDateTime;
    }
};

// The entries of the folder last asked about, read with one search: a list holds the files of one
// folder together, so a run reads each folder once instead of asking about every file on its own.
class FolderStamps {
public:
    // False when the file is not found (or is a folder).
    bool Find(const CString& path, FileStamp& out)
    {
        std::u16string_view text(path.GetString(), static_cast<std::size_t>(path.GetLength()));
        std::size_t slash = text.rfind(u'\\');
        // A path without a folder part is asked about directly and is never cached.
        if (slash == std::u16string_view::npos)
            return ReadOne(path, out);
        std::u16string_view folder = text.substr(0, slash);
        // Lookups in the same folder as the previous one reuse the listing. A list ordered by
        // folder therefore reads each folder once.
        if (folder != current)
            Load(std::u16string(folder));
        std::u16string_view name = text.substr(slash + 1);
        const Entry* found = nullptr;
        if (auto exact = byName.find(name); exact != byName.end()) {
            found = &listing[exact->second];
        } else {
            // A name that differs in letter case only is still the same entry to Windows.
            if (!foldedMade) {
                // Of names equal but for case, Windows picks the one a search lists first: the
                // lowest in code-unit order.
                for (std::size_t i = 0; i < listing.size(); ++i) {
                    // emplace keeps the first index for a folded key, and the comparison replaces
                    // it with a later entry whose name sorts lower.
                    auto [at, added] = byFolded.emplace(Folded(NameOf(listing[i])), i);
                    if (!added && NameOf(listing[i]) < NameOf(listing[at->second]))
                        at->second = i;
                }
                foldedMade = true;
            }
            if (auto folded = byFolded.find(Folded(name)); folded != byFolded.end())
                found = &listing[folded->second];
        }
        if (found) {
            out = found->stamp;
            return found->isFile;
        }
        // Windows drops trailing dots and spaces from a name; an unreadable folder can still hold
        // the file. Both are asked about on their own.
        if (!listed || name.empty() || name.back() == u'.' || name.back() == u' ')
            return ReadOne(path, out);
        return false;
    }

private:
    struct Entry {
        FileStamp stamp;
        bool isFile = false;
        std::size_t name = 0, length = 0; // in `names`
    };

    std::u16string_view NameOf(const Entry& entry) const
    {
        // Entries hold offsets into names instead of views, because names may reallocate while the
        // folder is read.
        return std::u16string_view(names).substr(entry.name, entry.length);
    }

    static std::u16string Folded(std::u16string_view name)
    {
        std::u16string key(name);
        for (WCHAR& c : key)
            c = platform::UpperCaseOf(c);
        return key;
    }

    // Lookups need no order, so the folder is read unsorted; its names share one string.
    void Load(std::u16string folder)
    {
        current = std::move(folder);
        names.clear();
        listing.clear();
        byName.clear();
        byFolded.clear();
        foldedMade = false;
        // listed records whether the folder could be enumerated; Find relies on it to trust an
        // absence.
        listed = platform::ForEachFolderEntry(current + u'\\', [&](std::string_view host, const platform::HostFileInfo& info) {
            // The 64-bit size is split into the low and high halves that FileStamp compares.
            Entry entry{{static_cast<DWORD>(info.size & 0xFFFFFFFF), static_cast<DWORD>(info.size >> 32), info.lastWriteTime},
                        !(info.attributes & FILE_ATTRIBUTE_DIRECTORY), names.size(), 0};
            // Pure ASCII names are widened character by character; any other byte sends the name
            // through UTF-8 conversion.
            if (std::all_of(host.begin(), host.end(), [](char c) { return static_cast<unsigned char>(c) < 0x80; }))
                names.append(host.begin(), host.end());
            else
                names += platform::ToUtf16(host);
            entry.length = names.size() - entry.name;
            listing.push_back(entry);
        });
        // The names are looked up where `names` keeps them; it does not change until the next folder.
        byName.reserve(listing.size());
        // The views are made only after the listing is complete, when names no longer grows, so
        // they stay valid until the next Load clears both.
        for (std::size_t i = 0; i < listing.size(); ++i)
            byName.emplace(NameOf(listing[i]), i);
    }

    static bool ReadOne(const WCHAR* path, FileStamp& out)
    {
        WIN32_FILE_ATTRIBUTE_DATA data{};
        // A folder at the path counts as not found, as it does in the listing.
        if (!GetFileAttributesExW(path, GetFileExInfoStandard, &data) || (data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY))
            return false;
        out = {data.nFileSizeLow, data.nFileSizeHigh, data.ftLastWriteTime};
        return true;
    }

    std::u16string current;
    bool listed = false;
    std::u16string names;
    std::vector<Entry> listing;
    std::unordered_map<std::u16string_view, std::size_t> byName;
    // Upper-cased names, made on the first name not found as written.
    std::unordered_map<std::u16string, std::size_t> byFolded;
    bool foldedMade = false;
};

// The local folder a copy-mode item writes into, created.
CString PreparedDestFolder(const TaskDestination& destination, const SYSTEMTIME* runTime)
{
    CString base = GetRunDestFolder(destination, runTime);
    // The destination folder, expanded for runTime, is created before anything is written into it.
    CreateFolderPath(base);
    return base;
}

void BackupFolderToFtp(const SourceItem& item, std::vector<DirEntry>& list, const MaskFilter& include,
                       const MaskFilter& exclude, CFtpLink* link)
{
    bool folderItem = item.kind == SourceFolder;
    LogPrint(u"  Create folders on FTP...");
    if (folderItem) {
        if (link) {
            // The item's folder and its subfolder tree are created under the server's base path
            // before any file is uploaded.
            link->CreateFolder(item.DstFolderName);
            link->CreateFolderTree(item.path, CString(link->GetBasePath()) + item.DstFolderName);
        }
        // A file item becomes a one-entry list holding its own path.
        ListFolder(item.path, list, LIST_FILES, true, true);
        ApplyFilters(list, include, exclude);
    } else {
        if (link)
            link->CreateFolder(u"");
        list.push_back({CString(item.path), DirEntry::File});
    }
    int rootLength = static_cast<int>(wcslen(item.path));
    // One record per file that survived the filters. filled counts the records that
    // FillFileDatesRecord actually completed.
    std::vector<FileDatesRecord> records(CountNonBlank(list));
    std::size_t filled = 0;
    ProgressSetRange(0, static_cast<int>(list.size()));
    for (std::size_t j = 0; j < list.size(); ++j) {
        if (IsBlank(list[j]))
            continue;
        // Each remote name is the item's destination name followed by the file's place below the
        // source folder, with '/' separators. For example, DstFolderName "Docs" with entry
        // "C:\Data\x\f.txt" gives "Docs/x/f.txt".
        CString remote = folderItem ? JoinPath(item.DstFolderName, BelowRoot(list[j].name, rootLength), u'/')
                                    : item.DstFolderName;
        remote.Replace(u'\\', u'/');
        LogPrint(u"  Upload file %s...", list[j].name.GetString());
        // A failed upload clears RunSucceeded but the loop goes on, so later files are still
        // tried.
        if (!link || !link->UploadFile(list[j].name, remote)) {
            LogPrint(u"  Error: cannot upload file");
            // A file missing on the server is a backup that is not complete.
            Fail();
        }
        if (filled < records.size() && FillFileDatesRecord(records[filled], remote, list[j].name))
            ++filled;
        ProgressSetPos(static_cast<int>(j));
        // An abort skips storing the file dates.
        if (Aborted())
            return;
    }
    // The file dates are stored only when at least one file was listed. Without a link, that
    // counts as a failure.
    if (!records.empty() && !(link && StoreFileDates(*link, records, item.DstFolderName, folderItem)))
        Fail();
}

void BackupFolderToFolder(const SourceItem& item, std::vector<DirEntry>& list, const MaskFilter& include,
                          const MaskFilter& exclude, const TaskDestination& destination, const SYSTEMTIME* runTime)
{
    // The target folders are made and then filled by this item alone: each is read once.
    platform::NameBatch batch;
    CString base = GetRunDestFolder(destination, runTime);
    if (item.kind == SourceFolder) {
        // A folder item is copied into a subfolder named by DstFolderName. Its folder structure is
        // made first, and then the filtered files are copied.
        CString target = base + item.DstFolderName + u"\\";
        CreateFolderPath(target);
        LogPrint(u"  Building list of folder %s", item.path);
        CopyFolderStructure(WithBackslash(item.path), target);
        ListFolder(item.path, list, LIST_FILES, true, true);
        ApplyFilters(list, include, exclude);
        LogPrint(u"  Copy files...");
        CopyFileList(item.path, list, target);
        return;
    }
    // A file lands under its own destination name, so two sources with one file name stay apart.
    CString target = base + item.DstFolderName;
    // Only the folder part of the target is created, because the target itself names the file.
    CreateFolderPath(FolderOf(target));
    LogPrint(u"  Copy file %s to %s", item.path, base.GetString());
    list.push_back({CString(item.path), DirEntry::File});
    CopyFileList(item.path, list, target);
}

void CollectFolderForZip(const SourceItem& item, std::vector<DirEntry>& list, const MaskFilter& include,
                         const MaskFilter& exclude, ZipFileList& zipList)
{
    bool folderItem = item.kind == SourceFolder;
    if (folderItem) {
        LogPrint(u"  Building list of folder %s", item.path);
        // The zip listing also takes folders, so empty subfolders reach the archive.
        ListFolder(item.path, list, LIST_FILES | LIST_FOLDERS, true, true);
        if (list.empty())
            list.push_back({CString(item.path), DirEntry::EmptyFolder});
        ApplyFilters(list, include, exclude);
    } else {
        list.push_back({CString(item.path), DirEntry::File});
    }
    int rootLength = static_cast<int>(wcslen(item.path));
    for (const auto& entry : list) {
        if (IsBlank(entry))
            continue;
        bool isFolder = entry.kind != DirEntry::File;
        CString source = isFolder ? WithBackslash(entry.name) : entry.name;
        // Archive names use '\\' separators. Folder entries get a trailing backslash on both the
        // source and the archive name.
        CString name = folderItem ? JoinPath(item.DstFolderName, BelowRoot(entry.name, rootLength), u'\\')
                                  : item.DstFolderName;
        if (isFolder)
            name = WithBackslash(name);
        // Source files are added with 0; the files this run exports itself (registry and contacts)
        // are added with 1.
        zipList.Add(source, name, 0);
    }
}

// The archive of a zip run: written into the destination folder or uploaded through the link.
void WriteArchive(const BackupTask& task, ZipFileList& zipList, const SYSTEMTIME* runTime, CFtpLink* link)
{
    if (task.destination.destType == DestFtp) {
        WCHAR temporary[MAX_PATH] = {};
        // For an FTP destination, the archive is built in a temporary file in the app-data folder
        // and uploaded under the archive name for runTime.
        if (!GetTempFileNameW(GetAppDataPath(u""), u"ZIP", 0, temporary)) {
            LogPrint(u"  Error: cannot create temporary file");
            Fail();
            zipList.DeleteTemporaryFiles();
            return;
        }
        LogPrint(u"  Compressing data...");
        ProgressSetText(u"Compressing data");
        if (zipList.AddFilesToZip(temporary, task.archiveCmpVal, task.archBurn)) {
            CString name = task.GetArchiveName(runTime);
            if (link)
                link->CreateFolder(u"");
            LogPrint(u"  %s uploading...", name.GetString());
            if (link && link->UploadFile(temporary, name)) {
                LogPrint(u"  %s upload complete", name.GetString());
            } else {
                LogPrint(u"  Error: cannot upload file %s", name.GetString());
                Fail();
            }
        } else {
            Fail();
        }
        // The temporary archive is deleted whether the upload succeeded or not.
        DeleteFileW(temporary);
    } else {
        CString path = PreparedDestFolder(task.destination, runTime) + task.GetArchiveName(runTime);
        LogPrint(u"  Compressing data...");
        ProgressSetText(u"Final stage, compressing data");
        LogPrint(u"  File %s was created", path.GetString());
        if (!zipList.AddFilesToZip(path, task.archiveCmpVal, task.archBurn))
            Fail();
    }
    // Runs on every path that gets this far, after zipping, whether it succeeded or failed.
    zipList.DeleteTemporaryFiles();
}

// The history entry and the task-parameters file of a run that succeeded.
void RecordBackup(BackupTask& task, const SYSTEMTIME* runTime, CFtpLink* link)
{
    // A run without files to copy has not created the folder its records go to.
    if (task.destination.destType != DestFtp)
        PreparedDestFolder(task.destination, runTime);
    // The history entry is added before the parameters file is written. A failed write still
    // leaves the entry and also clears RunSucceeded.
    task.AddPreviousBackup(runTime);
    if (!WriteTaskInfoFile(task, link, runTime)) {
        MailFailure(task, u"Cannot save task info data, maybe backup was not complete");
        Fail();
    }
}

} // namespace

CString GetRunDestFolder(const TaskDestination& destination, const SYSTEMTIME* runTime)
{
    // Date patterns in the destination path are expanded for runTime, and the result always ends
    // in a backslash unless it is empty.
    CString folder = WithBackslash(ExpandDatePatternText(destination.destPath.GetString(), runTime).c_str());
    // When burning is on and the expanded folder is on an optical drive, GetCdBurnAreaPath puts
    // its own path into folder.
    if (destination.useXPBurn && IsOnCdRomDrive(folder))
        GetCdBurnAreaPath(folder);
    return folder;
}

bool ConnectFtp(CFtpLink*& link, const BackupTask& task, const SYSTEMTIME* runTime)
{
    LogPrint(u"  Connect to %s via FTP...", task.destination.destPath.GetString());
    SetInternetOffline(false);
    // A link left behind by an earlier failed connection is not leaked.
    delete link;
    // On a failed connection, the new link stays in place; DisconnectFtp or the next ConnectFtp
    // deletes it.
    link = new CFtpLink;
    std::u16string address = ExpandDatePatternText(task.destination.destPath.GetString(), runTime);
    // The server address is the destination path after date expansion, so dated folders can be
    // reached.
    return link->Connect(address.c_str(), task.destination.destArea, task.destination.destBurn, task.destination.FTPPort);
}

void DisconnectFtp(CFtpLink*& link)
{
    // Safe to call with a null link; it then only logs.
    if (link) {
        link->Close();
        delete link;
        link = nullptr;
    }
    LogPrint(u"  Disconnect");
}

void ApplyFilters(std::vector<DirEntry>& list, const MaskFilter& include, const MaskFilter& exclude)
{
    if (!include.isActive && !exclude.isActive)
        return;
    LogPrint(u"  Filter check...");
    for (auto& entry : list) {
        if (IsBlank(entry) || entry.kind != DirEntry::File)
            continue;
        // Masks are matched against the lower-cased file name alone, without its folder. Folders
        // and blank entries are never filtered.
        CString name = FileNameOf(entry.name);
        name.MakeLower();
        // The include test comes first; the exclude masks are consulted only when their filter is
        // active.
        if (!MatchesAnyMask(include, name)) {
            LogPrint(u"    Warning: '%s' - ignored with include filter", name.GetString());
            entry.name.Empty();
        } else if (exclude.isActive && MatchesAnyMask(exclude, name)) {
            LogPrint(u"    Warning: '%s' - ignored with exclude filter", name.GetString());
            entry.name.Empty();
        }
    }
}

bool CopyFileList(const WCHAR* sourceRoot, const std::vector<DirEntry>& list, const WCHAR* destRoot)
{
    // An empty list counts as copied and leaves the progress bar alone.
    if (list.empty())
        return true;
    int rootLength = static_cast<int>(wcslen(sourceRoot));
    ProgressSetRange(0, static_cast<int>(list.size()));
    bool copied = true;
    // The targets' folders are read once, as their stamps are: nothing but this copy writes into
    // them while it runs.
    FolderStamps sourceStamps, targetStamps;
    platform::NameBatch batch;
    for (std::size_t i = 0; i < list.size(); ++i) {
        if (IsBlank(list[i]))
            continue;
        // The target keeps each file's place below sourceRoot, joined under destRoot.
        CString target = JoinPath(destRoot, BelowRoot(list[i].name, rootLength), u'\\');
        // The copy is up to date when both files have the same 64-bit size and last-write time.
        // The listing has just read the source's stamp; a file given on its own is asked about.
        FileStamp from, to;
        // Entries from a folder listing carry their stamp. Others are looked up, and an unreadable
        // source is always copied.
        bool sourceKnown = list[i].listed;
        if (sourceKnown)
            from = {list[i].sizeLow, list[i].sizeHigh, list[i].writeTime};
        else
            sourceKnown = sourceStamps.Find(list[i].name, from);
        // A target that is missing, a folder, or different in size or write time is copied again.
        bool unchanged = sourceKnown && targetStamps.Find(target, to) && from == to;
        if (!unchanged && !ShellCopy(list[i].name, target)) {
            LogPrint(u"  Error: cannot save file %s", target.GetString());
            Fail();
            copied = false;
        }
        ProgressSetPos(static_cast<int>(i));
        // Only this list's own failure stops it: an earlier item's failure has already ended the run's loop.
        if (Aborted() || !copied)
            break;
    }
    return copied;
}

bool ExportRegistryItem(const SourceItem& item, const WCHAR* file)
{
    // The export's outcome is not checked; the item always reports success.
    ExportRegistryKey(item.path, file);
    return true;
}

void BackupFilesItem(const SourceItem& item, const TaskDestination& destination, int backupMode, ZipFileList& zipList,
                     const WCHAR* inclFilter, const WCHAR* exclFilter, const SYSTEMTIME* runTime, CFtpLink* link)
{
    // A missing source fails the run before any folder is created or listed.
    if (!FileExists(item.path)) {
        LogPrint(u"  Error: cannot access folder '%s'", item.path);
        Fail();
        return;
    }
    // Both mask lists are parsed for each item, from the task's filter texts.
    MaskFilter include(true), exclude(false);
    ParseMaskList(include, inclFilter);
    ParseMaskList(exclude, exclFilter);
    std::vector<DirEntry> list;
    // Every mode other than copy and zip does nothing with the item.
    if (backupMode == BackupModeCopy && destination.destType == DestFtp)
        BackupFolderToFtp(item, list, include, exclude, link);
    else if (backupMode == BackupModeCopy)
        BackupFolderToFolder(item, list, include, exclude, destination, runTime);
    else if (backupMode == BackupModeZip)
        CollectFolderForZip(item, list, include, exclude, zipList);
}

void BackupRegistryItem(const SourceItem& item, const TaskDestination& destination, int backupMode,
                        ZipFileList& zipList, const SYSTEMTIME* runTime, CFtpLink* link)
{
    ProgressSetRange(0, 10);
    ProgressSetPos(0);
    // The exported file is named after the item's destination name, with ".reg" appended.
    CString fileName = item.DstFolderName + u".reg";
    if (backupMode == BackupModeCopy && destination.destType != DestFtp) {
        CString base = PreparedDestFolder(destination, runTime);
        LogPrint(u"  Copy registry...");
        ExportRegistryItem(item, base + fileName);
    } else if (backupMode == BackupModeCopy) {
        LogPrint(u"  Create folders on FTP...");
        if (link)
            link->CreateFolder(u"");
        LogPrint(u"  Copy registry...");
        // For FTP, the key is exported to a local app-data file, uploaded, and then deleted
        // whether the upload worked or not.
        CString local = GetAppDataPath(fileName);
        ExportRegistryItem(item, local);
        if (!link || !link->UploadFile(local, fileName)) {
            LogPrint(u"  Error: cannot upload file");
            // A key missing on the server is a backup that is not complete, as a file is.
            Fail();
        }
        DeleteFileW(local);
    } else if (backupMode == BackupModeZip) {
        LogPrint(u"  Copy registry...");
        CString local = GetAppDataPath(fileName);
        ExportRegistryItem(item, local);
        // The exported file is zipped under its plain name and added with 1, as a file this run
        // made.
        zipList.Add(local, fileName, 1);
    }
    ProgressSetPos(10);
}

void BackupContactsItem(const SourceItem& item, const TaskDestination& destination, int backupMode,
                        ZipFileList& zipList, const SYSTEMTIME* runTime, CFtpLink* link)
{
    ProgressSetRange(0, 10);
    ProgressSetPos(0);
    bool toFtp = destination.destType == DestFtp;
    if (backupMode == BackupModeCopy && !toFtp) {
        ExportContacts(item, PreparedDestFolder(destination, runTime), nullptr);
    } else if (backupMode == BackupModeCopy) {
        LogPrint(u"  Create folders on FTP...");
        if (link)
            link->CreateFolder(u"");
        LogPrint(u"  Copy contacts...");
        std::vector<CString> files;
        // The contacts are exported into the app-data folder. Each file is uploaded under its own
        // name and then deleted.
        ExportContacts(item, GetAppDataPath(u""), &files);
        for (const CString& file : files) {
            if (!link || !link->UploadFile(file, FileNameOf(file))) {
                LogPrint(u"  Error: cannot upload file");
                Fail();
            }
            DeleteFileW(file);
        }
    } else if (backupMode == BackupModeZip) {
        LogPrint(u"  Copy contacts...");
        std::vector<CString> files;
        ExportContacts(item, GetAppDataPath(u""), &files);
        for (const CString& file : files)
            zipList.Add(file, FileNameOf(file), 1);
    }
    ProgressSetPos(10);
}

bool BackupTasksList::RunTask(int index)
{
    // An index out of range or an empty slot runs nothing.
    if (index < 0 || index >= GetSlotCount() || !tasks[index])
        return false;
    BackupTask& task = *tasks[index];
    if (task.taskType == TaskSynchronize)
        return SynchronizeTask(index);
    if (task.taskType == TaskRestore) {
        LogPrint(u"  Error: this task can be used only for data restore");
        return false;
    }

    // The time is read once, so every date pattern in folders and archive names expands alike for
    // this run.
    SYSTEMTIME runTime;
    GetLocalTime(&runTime);
    const TaskDestination& destination = task.destination;
    // A destination that does not fit in a path fails the run before anything is made: a shorter
    // name would be another folder.
    if (destination.destType != DestFtp) {
        CString longest = GetRunDestFolder(destination, &runTime);
        if (task.backupMode == BackupModeZip)
            longest += task.GetArchiveName(&runTime);
        // In zip mode, the archive name counts toward the limit. For example, a 250-character
        // folder with a 15-character archive name gives 265 and fails the run.
        if (longest.GetLength() >= MAX_PATH) {
            LogPrint(u"  Error: path is too long - '%s'", longest.GetString());
            RunSucceeded = 0;
            MailFailure(task, MailNotFinished);
            return false;
        }
    }
    // A failed connection returns before ProgressStart, and RunSucceeded is left as it was.
    if (destination.destType == DestFtp) {
        if (!ConnectFtp(ftpLink, task, &runTime)) {
            MailFailure(task, u"Cannot connect to FTP server, backup was not complete");
            return false;
        }
    } else if (!task.ConnectNetworkDest()) {
        MailFailure(task, u"Cannot access network folder, backup was not complete");
        return false;
    }

    ProgressStart();
    // Each run starts as a success; any Fail during the items or the archive clears it.
    RunSucceeded = 1;
    ZipFileList zipList;
    // Stage numbers count only the items of a known kind. The total counts all items, so skipped
    // kinds leave the last stage number below it.
    int stage = 1;
    int itemCount = static_cast<int>(task.items.size());
    for (const SourceItem& item : task.items) {
        switch (item.kind) {
        case SourceFolder:
        case SourceFile:
            ProgressSetText(platform::FormatWide(u"Stage %d/%d, copy files", stage++, itemCount).c_str());
            BackupFilesItem(item, destination, task.backupMode, zipList, task.InclFilter, task.ExclFilter, &runTime,
                            ftpLink);
            break;
        case SourceAllContacts:
        case SourceContact:
            ProgressSetText(platform::FormatWide(u"Stage %d/%d, copy contacts", stage++, itemCount).c_str());
            BackupContactsItem(item, destination, task.backupMode, zipList, &runTime, ftpLink);
            break;
        case SourceRegistryKey:
            ProgressSetText(platform::FormatWide(u"Stage %d/%d, copy registry", stage++, itemCount).c_str());
            BackupRegistryItem(item, destination, task.backupMode, zipList, &runTime, ftpLink);
            break;
        default:
            break;
        }
        // The first failed item stops the run, so no later item is tried.
        if (Aborted() || !RunSucceeded)
            break;
    }

    // An aborted run sends no mail, writes no archive and records nothing.
    if (!Aborted()) {
        if (!RunSucceeded) {
            MailFailure(task, MailNotFinished);
        } else if (task.backupMode == BackupModeZip) {
            WriteArchive(task, zipList, &runTime, ftpLink);
            if (!Aborted()) {
                if (!RunSucceeded)
                    MailFailure(task, MailNotFinished);
                else
                    RecordBackup(task, &runTime, ftpLink);
            }
        } else {
            RecordBackup(task, &runTime, ftpLink);
        }
    }
    ProgressHide();

    // The connection is closed on every path past a successful connect, whatever happened during
    // the run.
    if (destination.destType == DestFtp)
        DisconnectFtp(ftpLink);
    else
        task.DisconnectNetworkDest();

    // A stopped run is not a success: nothing that waits for one may follow it.
    if (Aborted())
        RunSucceeded = 0;
    // Burning starts only for a completed run whose stored destination path is on an optical
    // drive.
    if (RunSucceeded && destination.useXPBurn && IsOnCdRomDrive(destination.destPath))
        StartCdBurning(TaskViewPtr.load());
    return RunSucceeded != 0;
}
