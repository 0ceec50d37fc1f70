/*
 * Carries out a restore on the worker thread. RestoreTask picks the backup, asking the view to
 * choose one when the task keeps dated backups, then connects to the destination and collects the
 * restore list. It hands that list to the view for review and then restores each source item by
 * its kind. Files come back from a plain folder copy, an FTP copy or a zip archive; contacts come
 * from vCard files and registry keys from .reg files. Each path asks a RestoreSelection over the
 * reviewed list, so unchecked entries are left alone. A failure clears RunSucceeded without
 * stopping the run, while AbortRequested ends the loops early.
 */
#include "engine/RestoreRun.h"

#include <string>
#include <unordered_map>
#include <utility>

#include "engine/BackupRun.h"
#include "engine/BackupTask.h"
#include "engine/BackupTasksList.h"
#include "engine/FileDates.h"
#include "engine/FtpLink.h"
#include "engine/OutlookContacts.h"
#include "engine/PathUtils.h"
#include "engine/RegistryFiles.h"
#include "engine/RestoreItems.h"
#include "engine/RunGlobals.h"
#include "engine/SourceItem.h"
#include "engine/ZipExtractor.h"
#include "engine/ZipReader.h"
#include "logsink/LogSink.h"
#include "logsink/Progress.h"
#include "platform/base/Printf.h"
#include "platform/base/WideCrt.h"
#include "platform/files/Files.h"
#include "platform/user/Messages.h"
#include "platform/user/Threads.h"
#include "platform/user/UserTypes.h"

namespace {

// True once a Stop has been requested; every loop below checks it between files, so a Stop takes
// effect after the file in hand.
bool Aborted() { return AbortRequested.load() != 0; }

// Marks the run as failed without stopping it; RestoreTask reads RunSucceeded at the end to decide
// its result.
void Fail() { RunSucceeded = 0; }

// Null gives an empty string, and an empty path stays empty rather than becoming a lone backslash;
// "C:\a" gives "C:\a\", and "C:\a\" is returned as it is.
CString WithBackslash(const WCHAR* path)
{
    CString text(path ? path : u"");
    if (!text.IsEmpty() && text[text.GetLength() - 1] != u'\\')
        text += u'\\';
    return text;
}

// The folder part including its trailing backslash: "C:\a\b.txt" gives "C:\a\". A path with no
// backslash gives an empty string, so callers then work relative to the current folder.
CString FolderOf(const WCHAR* path)
{
    CString text(path ? path : u"");
    int slash = text.ReverseFind(u'\\');
    return slash >= 0 ? text.Left(slash + 1) : CString();
}

// "x\y\z.reg" gives "z.reg"; a name without a backslash is returned whole.
CString LastComponent(const CString& name)
{
    int slash = name.ReverseFind(u'\\');
    return slash >= 0 ? name.Mid(slash + 1) : name;
}

// Deletes a file of ours whatever its attributes (a copy keeps the read-only bit).
void DeleteScratchFile(const WCHAR* path)
{
    SetFileAttributesW(path, FILE_ATTRIBUTE_NORMAL);
    DeleteFileW(path);
}

// Copies from onto to unless they are already equal. The copy is made beside the target and moved
// onto it only when complete, so a failed copy leaves the file on this computer as it was.
bool CopyWhole(const WCHAR* from, const WCHAR* to)
{
    // Equal files are left untouched and count as success, so restoring over an unchanged file
    // writes nothing.
    if (FilesEqual(from, to))
        return true;
    // For target "C:\a\b.txt" the copy is written to "C:\a\b.txt.rst~" and then moved over the
    // target in one step.
    CString temporary = CString(to) + u".rst~";
    if (!CopyFileW(from, temporary, FALSE)) {
        DeleteScratchFile(temporary);
        return false;
    }
    if (!MoveFileExW(temporary, to, MOVEFILE_REPLACE_EXISTING)) {
        DeleteScratchFile(temporary);
        return false;
    }
    return true;
}

// For a folder item, copies every selected file under "<backup folder><DstFolderName>" back below
// item.path, recreating the folder tree first. For a file item, copies the single backup file over
// item.path.
void RestoreFromFolderCopy(const RestoreSelection& list, const SourceItem& item, const CString& folder)
{
    CString base = folder + item.DstFolderName;
    if (item.kind == SourceFolder) {
        std::vector<DirEntry> files;
        // Each listed name is a full path, the same form the review list uses as backupPath for a
        // plain folder copy.
        ListFolder(base + u"\\", files, LIST_FILES, true, true);
        // Unchecked files have their name emptied instead of being erased, so the progress range
        // below still covers the whole listing and only left counts what will be copied.
        int left = 0;
        for (DirEntry& file : files) {
            if (!IsRestoreSelected(list, file.name))
                file.name.Empty();
            else
                ++left;
        }
        CreateFolderPath(item.path);
        CopyFolderStructure(base + u"\\", WithBackslash(item.path));
        LogPrint(u"  Restore %d items to %s...", left, item.path);
        // Cutting baseLength characters off a listed path leaves its part below the item: with
        // base "D:\Bk\Docs", "D:\Bk\Docs\a\b.txt" gives "\a\b.txt", which is joined onto
        // item.path.
        int baseLength = base.GetLength();
        ProgressSetRange(0, static_cast<int>(files.size()));
        for (std::size_t i = 0; i < files.size() && !Aborted(); ++i) {
            if (files[i].name.IsEmpty())
                continue;
            CString target = JoinRestorePath(item.path, files[i].name.Mid(baseLength));
            if (!CopyWhole(files[i].name, target)) {
                LogPrint(u"  Error: cannot save file %s", target.GetString());
                Fail();
                // This item stops here; the restore goes on with the next one.
                break;
            }
            // The position is the index in the full listing, skipped entries included, matching
            // the range set above.
            ProgressSetPos(static_cast<int>(i));
        }
        return;
    }
    // A backup file that has gone leaves nothing to restore, as a deselected one does.
    if (!FileExists(base) || !IsRestoreSelected(list, base)) {
        LogPrint(u"  File %s was skipped", item.DstFolderName.GetString());
        return;
    }
    // The parent folder must exist before CopyWhole can create the file; for "C:\a\b.txt" that is
    // "C:\a\".
    CString targetFolder = FolderOf(item.path);
    LogPrint(u"  Restore file %s to %s", item.DstFolderName.GetString(), targetFolder.GetString());
    CreateFolderPath(targetFolder);
    if (!CopyWhole(base, item.path)) {
        LogPrint(u"  Error: cannot save file %s", item.path);
        Fail();
    }
}

// Creates the target's folder, then downloads. A null link or a failed download is logged and
// fails the run, and the caller goes on with its next file.
bool DownloadOne(CFtpLink* link, const CString& remote, const CString& target)
{
    LogPrint(u"  Download %s from FTP...", remote.GetString());
    CreateFolderPath(FolderOf(target));
    if (link && link->DownloadFile(remote, target))
        return true;
    LogPrint(u"  Error: cannot download file %s", remote.GetString());
    Fail();
    return false;
}

// Downloads the selected files of one item from an FTP copy, whose names use '/' separators. It
// then restores their last-write times from the item's dates file, because a download carries no
// time of its own.
void RestoreFromFtpCopy(const RestoreSelection& list, const SourceItem& item,
                        const TaskDestination& destination, CFtpLink* link)
{
    bool folderItem = item.kind == SourceFolder;
    std::vector<std::pair<CString, CString>> arrived; // remote name, local path
    if (folderItem) {
        std::vector<CString> listed;
        if (link)
            link->ListFiles(listed, item.DstFolderName, true);
        CreateFolderPath(item.path);
        CString datesName = FileDatesRemoteName(item.DstFolderName, true);
        for (const CString& entry : listed) {
            if (Aborted())
                break;
            // The listing marks a folder by a trailing '/', which is cut off before the name is
            // matched against the item.
            bool isFolder = !entry.IsEmpty() && entry[entry.GetLength() - 1] == u'/';
            CString name = isFolder ? entry.Left(entry.GetLength() - 1) : entry;
            CString rest;
            if (!BelongsToItem(name, item.DstFolderName, true, u'/', rest))
                continue;
            // rest comes from the server's listing; a name that could climb out of item.path is
            // logged as refused, which also fails the run.
            if (!IsSafeRestoreName(rest)) {
                RefuseRestoreName(name);
                continue;
            }
            CString target = JoinRestorePath(item.path, rest);
            if (isFolder) {
                CreateFolderPath(target);
                continue;
            }
            // The item's dates file lives among its files on the server but is not one of them, so
            // it is never restored.
            if (name == datesName)
                continue;
            // The review list keys FTP entries as "<destPath>:<remote name>", so the same key is
            // rebuilt here.
            if (!IsRestoreSelected(list, RestoreBackupName(destination.destPath, name))) {
                LogPrint(u"  File %s was skipped", item.DstFolderName.GetString());
                continue;
            }
            if (DownloadOne(link, name, target))
                arrived.emplace_back(name, target);
        }
        LogPrint(u"  %d files restored", static_cast<int>(arrived.size()));
    } else {
        CString name = item.DstFolderName;
        if (!IsRestoreSelected(list, RestoreBackupName(destination.destPath, name)))
            LogPrint(u"  File %s was skipped", item.DstFolderName.GetString());
        else if (DownloadOne(link, name, item.path))
            arrived.emplace_back(name, CString(item.path));
    }
    // Only files that actually arrived get their times, and only while the connection still
    // exists.
    if (arrived.empty() || Aborted() || !link)
        return;
    // A download takes the time of its arrival: the times the file had are in the dates file.
    std::vector<FileDatesRecord> records;
    if (!LoadFileDates(*link, item.DstFolderName, folderItem, records)) {
        LogPrint(u"  Warning: cannot download file dates info file %s from FTP.",
                 FileDatesRemoteName(item.DstFolderName, folderItem).GetString());
        return;
    }
    // The first record of each name counts, looked up by name rather than by a scan per file.
    std::unordered_map<std::u16string, const FileDatesRecord*> byName;
    // try_emplace leaves an existing key alone, so when the dates file repeats a name its first
    // record wins.
    byName.reserve(records.size());
    for (const FileDatesRecord& record : records)
        byName.try_emplace(std::u16string(record.name), &record);
    for (const auto& [remote, local] : arrived) {
        auto found = byName.find(std::u16string(remote.GetString()));
        // A downloaded file with no record keeps its arrival time without a warning; only a failed
        // apply is logged.
        if (found != byName.end() && !ApplyFileDates(*found->second, local))
            LogPrint(u"  Warning: cannot restore file date of '%s'", local.GetString());
    }
}

// Extracts the current entry of zip to exactly target: into a scratch folder beside it first,
// since the archive may hold the file under another name than the target's.
bool ExtractEntryTo(CZipReader& zip, const CString& entryName, const WCHAR* target, const WCHAR* password)
{
    // FolderOf keeps its trailing backslash, so for target "C:\a\b.txt" the scratch folder is
    // "C:\a\~restore.tmp".
    CString scratch = FolderOf(target) + u"~restore.tmp";
    bool done = zip.UnzipCurrentFile(scratch, true, password);
    // The code expects the entry at "<scratch>\<last component of its name>", which is then moved
    // over the target.
    CString extracted = scratch + u"\\" + LastComponent(entryName);
    if (done && !MoveFileExW(extracted, target, MOVEFILE_REPLACE_EXISTING))
        done = false;
    // Runs whether or not the move worked, so no extracted copy is left behind. RemoveDirectoryW
    // only removes the scratch folder once it is empty.
    DeleteScratchFile(extracted);
    RemoveDirectoryW(scratch);
    return done;
}

// Restores one item from a zip backup, either the archive in the destination folder or a
// downloaded copy of an FTP one. Entries are matched to the item by name, checked against the
// review and extracted below item.path.
void RestoreFromArchive(const RestoreSelection& list, const SourceItem& item,
                        const TaskDestination& destination, const WCHAR* archiveName, const WCHAR* password,
                        CFtpLink* link)
{
    CString archive = FetchRestoreArchive(destination, archiveName, link, u"tmp_name.zip");
    // An empty path means the download already failed and was logged, so nothing more is reported
    // here.
    if (archive.IsEmpty())
        return;
    if (!FileExists(archive)) {
        LogPrint(u"  Error: cannot open ZIP file");
        Fail();
        return;
    }
    bool folderItem = item.kind == SourceFolder;
    {
        CZipReader zip(archive);
        CZipExtractor extractor(archive, password);
        ProgressSetRange(0, zip.GetFileCount());
        if (folderItem)
            LogPrint(u"  Unpacking files from %s:\\%s to %s...", archive.GetString(), item.DstFolderName.GetString(),
                     item.path);
        int count = 0;
        bool found = false;
        for (bool more = zip.GotoFirstFile(); more && !Aborted(); more = zip.GotoNextFile()) {
            ZipEntryInfo info;
            if (!zip.GetFileInfo(info))
                continue;
            CString name = ArchiveEntryName(info);
            CString bare = name;
            // A folder entry ends in a backslash; without it BelongsToItem would not match the
            // item's own folder by its bare name.
            if (info.isFolder)
                bare.TrimRight(u'\\');
            CString rest;
            if (!BelongsToItem(bare, item.DstFolderName, folderItem, u'\\', rest))
                continue;
            // A file item takes the first file entry that belongs to it and stops there, restored
            // or not. found records that the archive held it at all.
            if (!folderItem) {
                if (info.isFolder)
                    continue;
                found = true;
                // Archive entries are keyed in the review as "<archive path>:<entry name>", built
                // from the local archive path in both branches.
                if (!IsRestoreSelected(list, RestoreBackupName(archive, name))) {
                    LogPrint(u"  %s missed", item.path);
                } else if (ExtractEntryTo(zip, name, item.path, password)) {
                    LogPrint(u"  %s unpacked", item.path);
                } else {
                    LogPrint(u"  Error: cannot extract file, maybe archive is encrypted");
                    Fail();
                }
                break;
            }
            if (!IsSafeRestoreName(rest)) {
                // The refusal is queued on the extractor rather than logged at once, as the
                // progress update for a skipped entry is below.
                extractor.Then([name] { RefuseRestoreName(name); });
                continue;
            }
            CString target = JoinRestorePath(item.path, rest);
            if (info.isFolder) {
                CreateFolderPath(target);
            } else if (IsRestoreSelected(list, RestoreBackupName(archive, name))) {
                // Extraction runs through the extractor, and the callback reports each result.
                // count grows only on success, and the progress shows files unpacked so far.
                extractor.Extract(zip, FolderOf(target), true, [&count](bool extracted) {
                    if (extracted) {
                        ++count;
                    } else {
                        LogPrint(u"  Error: cannot extract file, maybe archive is encrypted");
                        Fail();
                    }
                    ProgressSetPos(count);
                });
                continue;
            }
            // A deselected file still moves the progress on, through the same queue as the
            // extractions.
            extractor.Then([&count] { ProgressSetPos(count); });
        }
        // A Stop keeps what is in place and drops the files still on their way.
        if (Aborted())
            extractor.Cancel();
        else
            extractor.Finish();
        // A folder item reports its count even after a Stop. A file item that was never found
        // fails the run, unless a Stop ended the scan before it was reached.
        if (folderItem) {
            LogPrint(u"  ...%d items unpacked.", count);
        } else if (!found && !Aborted()) {
            LogPrint(u"  Error: file %s not found in ZIP file", item.DstFolderName.GetString());
            Fail();
        }
    }
    // Only an FTP destination's archive is a downloaded scratch copy; a local archive is the
    // backup itself and is kept.
    if (destination.destType == DestFtp)
        DeleteFileW(archive);
}

void ImportContactsFile(const WCHAR* file)
{
    // The import result alone decides success; a failure is logged with the vCard path and fails
    // the run.
    OutlookContactsImpl contacts;
    if (!contacts.RestoreOutlookContacts(file)) {
        LogPrint(u"  Error: cannot restore contacts from '%s'", file);
        Fail();
    }
}

// The vCard files an item restores, by name: every one of the backup's top level for all
// contacts, the contact's own file for one.
std::vector<CString> ContactFileNames(const SourceItem& item, const CString& folder, int destType, CFtpLink* link)
{
    // For "Ann", "", "Lee" the single name is MakeContactFileName's result plus ".vcf"; all
    // contacts take whatever vCards the backup's top level lists.
    std::vector<CString> names;
    if (item.kind == SourceContact) {
        names.push_back(CString(MakeContactFileName(item.FirstName(), item.MiddleName(), item.LastName())) +
                        u".vcf");
        return names;
    }
    return ListContactFiles(folder, destType, link);
}

// Contacts are keyed in the review by file name and a target text, "Contacts: all" or "Contact:
// <name>", matching how the list names them.
bool IsContactSelected(const RestoreSelection& list, const SourceItem& item, const CString& fileName)
{
    CString target = u"Contacts: all";
    if (item.kind == SourceContact)
        target.Format(u"Contact: %s", MakeContactFileName(item.FirstName(), item.MiddleName(), item.LastName()));
    return IsRestoreSelected(list, fileName, target);
}

// Drops the four characters of ".vcf": "Ann Lee.vcf" gives "Ann Lee".
CString ContactName(const CString& fileName) { return fileName.Left(fileName.GetLength() - 4); }

// Imports the vCard entries at the archive's top level into Outlook one at a time, through a
// scratch copy in the application-data folder. A single-contact item takes only its own file.
void RestoreContactsFromArchive(const RestoreSelection& list, const SourceItem& item,
                                const TaskDestination& destination, const WCHAR* archiveName,
                                const WCHAR* password, CFtpLink* link)
{
    CString archive = FetchRestoreArchive(destination, archiveName, link, u"tmp_name.zip");
    if (archive.IsEmpty())
        return;
    LogPrint(u"  Unpacking files from %s...", archive.GetString());
    if (!FileExists(archive)) {
        LogPrint(u"  Error: cannot open ZIP file");
        Fail();
        return;
    }
    CString own = item.kind == SourceContact
                      ? CString(MakeContactFileName(item.FirstName(), item.MiddleName(), item.LastName())) + u".vcf"
                      : CString();
    {
        CZipReader zip(archive);
        CString scratch = GetAppDataPath(u"");
        // The "vcf" filter makes the walk visit only entries with that extension.
        for (bool more = zip.GotoFirstFile(u"vcf"); more && !Aborted(); more = zip.GotoNextFile(u"vcf")) {
            ZipEntryInfo info;
            if (!zip.GetFileInfo(info) || info.isFolder)
                continue;
            CString name = ArchiveEntryName(info);
            // Only the files the backup wrote at the archive's top level are contacts.
            if (name.Find(u'\\') >= 0)
                continue;
            if (!IsSafeRestoreName(name)) {
                RefuseRestoreName(name);
                continue;
            }
            // The comparison ignores case, so "ann lee.VCF" still matches the contact's own file.
            if (!own.IsEmpty() && name.CompareNoCase(own) != 0)
                continue;
            if (!IsContactSelected(list, item, name)) {
                LogPrint(u"  Skip contact '%s'...", ContactName(name).GetString());
                continue;
            }
            // The extraction is expected to land at "<app-data folder><name>", which is deleted
            // after the import.
            CString local = scratch + name;
            if (!zip.UnzipCurrentFile(scratch, true, password)) {
                LogPrint(u"  Error: cannot extract file from ZIP, maybe archive is encrypted");
                Fail();
                continue;
            }
            LogPrint(u"  Restore '%s' to Outlook contacts...", ContactName(name).GetString());
            ImportContactsFile(local);
            DeleteScratchFile(local);
        }
    }
    if (destination.destType == DestFtp)
        DeleteFileW(archive);
}

} // namespace

// Picks the restore path from the mode first: any zip backup is read as an archive, and otherwise
// the destination type decides between FTP and a plain folder.
void RestoreFilesItem(const std::vector<RestoreFileEntry>& list, const SourceItem& item,
                      const TaskDestination& destination, int backupMode, const WCHAR* archiveName,
                      const WCHAR* password, CFtpLink* link)
{
    // Built once per item, so each file lookup goes through the index and does not scan the whole
    // list.
    RestoreSelection selection(list);
    if (backupMode == BackupModeZip)
        RestoreFromArchive(selection, item, destination, archiveName, password, link);
    else if (destination.destType == DestFtp)
        RestoreFromFtpCopy(selection, item, destination, link);
    else
        RestoreFromFolderCopy(selection, item, RestoreFolderOf(destination));
}

// Restores contacts either from a zip archive or from the vCard files of a folder or FTP backup. A
// folder's files are imported in place, while FTP files are first downloaded to the
// application-data folder.
void RestoreContactsItem(const std::vector<RestoreFileEntry>& list, const SourceItem& item,
                         const TaskDestination& destination, int backupMode, const WCHAR* archiveName,
                         const WCHAR* password, CFtpLink* link)
{
    RestoreSelection selection(list);
    if (backupMode == BackupModeZip) {
        RestoreContactsFromArchive(selection, item, destination, archiveName, password, link);
        return;
    }
    CString folder = RestoreFolderOf(destination);
    bool ftp = destination.destType == DestFtp;
    // Each FTP file logs its own download instead, so this line is only written for a folder
    // backup.
    if (item.kind == SourceAllContacts && !ftp)
        LogPrint(u"  Restore all item from %s to Outlook contacts...", folder.GetString());
    for (const CString& name : ContactFileNames(item, folder, destination.destType, link)) {
        if (Aborted())
            break;
        if (!IsContactSelected(selection, item, name)) {
            LogPrint(u"  Skip contact '%s'...", ContactName(name).GetString());
            continue;
        }
        if (!ftp) {
            if (item.kind == SourceAllContacts)
                LogPrint(u"  Restore item '%s' to Outlook contacts...", name.GetString());
            else
                LogPrint(u"  Restore '%s' to Outlook contacts...", ContactName(name).GetString());
            ImportContactsFile(folder + name);
            continue;
        }
        // The download keeps the vCard's own name in the application-data folder and is deleted
        // after the import, whether that worked or not.
        CString local = GetAppDataPath(name);
        LogPrint(u"  Download %s from FTP...", name.GetString());
        if (!link || !link->DownloadFile(name, local)) {
            LogPrint(u"  Error: cannot download file from FTP");
            Fail();
            continue;
        }
        LogPrint(u"  Restore item to Outlook contacts...");
        ImportContactsFile(local);
        DeleteScratchFile(local);
    }
}

// A scratch copy (downloaded or extracted) is not named in the error: the backup's own file is.
void ImportKeyFile(const CString& file, bool nameInError)
{
    // nameInError is false for scratch copies, whose path would mean nothing to the user.
    if (ImportRegistryFile(file)) {
        LogPrint(u"  Registry data imported");
        return;
    }
    if (nameInError)
        LogPrint(u"  Error: cannot import registry file '%s'", file.GetString());
    else
        LogPrint(u"  Error: cannot import registry file");
    Fail();
}

// Imports one registry item from "<DstFolderName>.reg", either read in place, downloaded from FTP,
// or taken from the first non-folder archive entry whose name contains that file name.
void RestoreRegistryItem(const std::vector<RestoreFileEntry>& list, const SourceItem& item,
                         const TaskDestination& destination, int backupMode, const WCHAR* archiveName,
                         const WCHAR* password, CFtpLink* link)
{
    CString fileName = item.DstFolderName + u".reg";
    // The review keys a registry file by its .reg name together with the key it restores,
    // item.path.
    if (!IsRestoreSelected(RestoreSelection(list), fileName, item.path)) {
        LogPrint(u"  Skip resistry file '%s'...", fileName.GetString());
        return;
    }
    // A registry item has no file count, so the progress runs over a fixed range of 10 and jumps
    // to its end when done.
    ProgressSetRange(0, 10);
    ProgressSetPos(0);
    if (backupMode != BackupModeZip && destination.destType != DestFtp) {
        ImportKeyFile(RestoreFolderOf(destination) + fileName, true);
    } else if (backupMode != BackupModeZip) {
        CString local = GetAppDataPath(u"~tmp_data.reg");
        LogPrint(u"  Download '%s' from FTP...", fileName.GetString());
        if (!link || !link->DownloadFile(fileName, local)) {
            LogPrint(u"  Error: cannot download file");
            Fail();
        } else {
            ImportKeyFile(local, false);
        }
        // Runs after a failed download too, so nothing that reached the scratch path is left
        // behind.
        DeleteScratchFile(local);
    } else {
        CString archive = FetchRestoreArchive(destination, archiveName, link, u"~tmp_name.zip");
        if (archive.IsEmpty())
            return;
        LogPrint(u"  Unpacking '%s' from %s...", fileName.GetString(), archive.GetString());
        bool found = false;
        {
            CZipReader zip(archive);
            for (bool more = zip.GotoFirstFile(); more; more = zip.GotoNextFile()) {
                ZipEntryInfo info;
                if (!zip.GetFileInfo(info) || info.isFolder)
                    continue;
                CString name = ArchiveEntryName(info);
                // Find matches the file name anywhere within the entry's path, so an entry inside
                // a folder of the archive is taken as well.
                if (name.Find(fileName) < 0)
                    continue;
                found = true;
                CString scratch = GetAppDataPath(u"");
                CString local = scratch + LastComponent(name);
                if (!zip.UnzipCurrentFile(scratch, true, password)) {
                    LogPrint(u"  Error: cannot extract file from ZIP, maybe archive is encrypted");
                    Fail();
                } else {
                    ImportKeyFile(local, false);
                    Sleep(2000);
                }
                DeleteScratchFile(local);
                break;
            }
        }
        // Fails the run when no entry matched, in addition to any extraction error already
        // reported.
        if (!found) {
            LogPrint(u"  Error: cannot extract file from ZIP, maybe archive is encrypted");
            Fail();
        }
        if (destination.destType == DestFtp)
            DeleteFileW(archive);
    }
    ProgressSetPos(10);
}

// Restores the task in slot index and returns true only when the user went through with it,
// nothing was stopped and every restore step succeeded.
bool RestoreTask(int index)
{
    // An empty slot or an index out of range gives false without logging anything.
    if (index < 0 || index >= theTasksList.GetSlotCount() || !theTasksList.tasks[index])
        return false;
    const BackupTask& task = *theTasksList.tasks[index];
    if (task.taskType == TaskSynchronize) {
        LogPrint(u"Restore: operation failed, this task is for synchronize only");
        return false;
    }

    // The run works on a copy: the chosen backup's folder and archive name replace the task's own.
    BackupTask run(task);
    // With exactly one earlier backup it is taken without asking. With none or several, the view
    // is asked, and the answer comes back through ChosenBackupIndex and RestoreProceed.
    if (task.UsesDatePattern()) {
        int chosen = 0;
        if (task.prevBackups.size() != 1) {
            RestoreProceed = 1;
            ChosenBackupIndex = -1;
            // The list pointer is published only for the length of the send; the view reads it
            // while this thread waits.
            PreviousBackupsToChoose = &task.prevBackups;
            SendMessageW(TaskViewPtr.load(), WM_COMMAND, ID_RESTORE_SELECT_BACKUP, 0);
            PreviousBackupsToChoose = nullptr;
            chosen = ChosenBackupIndex.load();
            if (!RestoreProceed.load() || chosen == -1)
                return false;
            // An index outside the list falls back to 0: with three backups, an answer of 5 takes
            // the first one.
            if (chosen < 0 || chosen >= static_cast<int>(task.prevBackups.size()))
                chosen = 0;
        }
        // Without an earlier backup there is no folder to take, whatever the chooser answered.
        if (task.prevBackups.empty()) {
            LogPrint(u"  Error: nothing to restore");
            return false;
        }
        const PreviousBackup& backup = task.prevBackups[static_cast<std::size_t>(chosen)];
        run.destination.destPath = backup.DestFld;
        // An FTP address names its folder without the trailing separator the history keeps.
        if (run.destination.destType == DestFtp)
            run.destination.destPath.TrimRight(u'\\');
        run.archiveName = backup.ArchName;
    }
    const TaskDestination& destination = run.destination;

    LogPrint(u"Building files list for restore...");
    // A reference into the tasks list, so the connection ConnectFtp makes is stored in the shared
    // slot and later cleared there.
    CFtpLink*& link = theTasksList.ftpLink;
    if (destination.destType == DestFtp) {
        if (!ConnectFtp(link, run, nullptr)) {
            // A failed connect may still leave an object behind; it is deleted and the slot
            // cleared so no stale link remains.
            delete link;
            link = nullptr;
            return false;
        }
    } else {
        run.ConnectNetworkDest();
    }
    // Every exit after connecting goes through this, so the connection is closed and the shared
    // list is emptied before returning.
    auto closeDestination = [&] {
        if (destination.destType == DestFtp)
            DisconnectFtp(link);
        else
            run.DisconnectNetworkDest();
        RestoreItemList.clear();
    };

    // Names refused while listing fail the restore as surely as files that cannot be written.
    RunSucceeded = 1;
    RestoreItemList.clear();
    for (const SourceItem& item : run.items) {
        if (Aborted())
            break;
        CollectRestoreItems(RestoreItemList, item, destination, run.backupMode, run.archiveName, link);
    }
    if (Aborted()) {
        closeDestination();
        return false;
    }
    if (RestoreItemList.empty()) {
        LogPrint(u"  Error: nothing to restore");
        closeDestination();
        return false;
    }

    RestoreProceed = 1;
    // The review edits the list on the user-interface thread while this thread waits.
    SendMessageW(TaskViewPtr.load(), WM_COMMAND, ID_RESTORE_SELECT_FILES, 0);
    // A cancel in the review is turned into a Stop, so the restore loop is skipped and the result
    // below is false.
    if (!RestoreProceed.load())
        AbortRequested = 1;

    if (!Aborted()) {
        LogPrint(u"Restore task data...");
        ProgressSetText(u"Restore data");
        ProgressStart();
        // Every item advances the stage count, kinds without a restore included, so "Stage 2/3"
        // always counts all items.
        int stage = 1;
        int itemCount = static_cast<int>(run.items.size());
        for (const SourceItem& item : run.items) {
            switch (item.kind) {
            case SourceFolder:
            case SourceFile:
                ProgressSetText(platform::FormatWide(u"Stage %d/%d, restore files", stage, itemCount).c_str());
                // The task's archBurn is passed on as the archive password to every restore path.
                RestoreFilesItem(RestoreItemList, item, destination, run.backupMode, run.archiveName, run.archBurn,
                                 link);
                break;
            case SourceAllContacts:
            case SourceContact:
                ProgressSetText(platform::FormatWide(u"Stage %d/%d, restore contacts", stage, itemCount).c_str());
                RestoreContactsItem(RestoreItemList, item, destination, run.backupMode, run.archiveName,
                                    run.archBurn, link);
                break;
            case SourceRegistryKey:
                ProgressSetText(platform::FormatWide(u"Stage %d/%d, restore registry", stage, itemCount).c_str());
                RestoreRegistryItem(RestoreItemList, item, destination, run.backupMode, run.archiveName,
                                    run.archBurn, link);
                break;
            default:
                break;
            }
            ++stage;
            if (Aborted())
                break;
        }
        ProgressHide();
    }

    closeDestination();
    // A stopped restore, or one whose files did not all come back, is not a success.
    return RestoreProceed.load() != 0 && RunSucceeded.load() != 0 && !Aborted();
}
