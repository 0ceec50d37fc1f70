#pragma once
// What a restore finds in the chosen backup: one entry per file, contact file or registry file,
// each beside the file it would replace on this computer, so the user can review the list before
// anything is overwritten. Also the answers of the two questions a restore asks the view.

#include <atomic>
#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/base/CString.h"
#include "platform/base/WinTypes.h"

class CFtpLink;
struct ZipEntryInfo;
class SourceItem;
struct PreviousBackup;
struct TaskDestination;

struct RestoreFileEntry {
    // Where the entry goes, as found on this computer (empty when nothing is there yet); for
    // contacts "Contacts: all" or "Contact: <name>", for registry files the key.
    CString targetPath;
    // The entry inside the backup: a full path (plain folder copy), "<container>:<name>" (FTP copy
    // or archive), or the vCard or ".reg" file name.
    CString backupPath;
    std::int64_t targetTime = 0; // last write, seconds since 1970 (UTC)
    std::int64_t backupTime = 0;
    DWORD targetSize = 0;
    DWORD backupSize = 0;
    int selected = 1; // 0 when the user unchecked it in the review

    // Set the path with the file's last-write time and size; a missing file leaves the path
    // empty. round drops an odd second, the resolution of zip entry times.
    void SetTargetFile(const WCHAR* path, bool round);
    void SetBackupFile(const WCHAR* path, bool round);
    bool IsUnchanged() const;
};

// Filled by the restore on the worker thread; the review edits the selected flags while the
// worker waits in its send, so no lock is taken.
extern std::vector<RestoreFileEntry> RestoreItemList;
// The answers of the view, written on the user-interface thread during the worker's send.
extern std::atomic<int> RestoreProceed;   // 0 after a cancel in either question
extern std::atomic<int> ChosenBackupIndex; // -1 none
extern std::atomic<const std::vector<PreviousBackup>*> PreviousBackupsToChoose;

// Appends the entries of one source item found in the backup at destination (the chosen
// backup's folder), made in backupMode, with archiveName for archives. link is the open FTP
// connection of an FTP destination.
void CollectRestoreItems(std::vector<RestoreFileEntry>& list, const SourceItem& item,
                         const TaskDestination& destination, int backupMode, const WCHAR* archiveName,
                         CFtpLink* link);

// Helpers the collection and the restore steps share, so both name an entry the same way.

// The destination path with a trailing backslash.
CString RestoreFolderOf(const TaskDestination& destination);
// "<container>:<name>", the backup path of a file inside an FTP copy or an archive.
CString RestoreBackupName(const WCHAR* container, const WCHAR* name);
// The entries of a restore list by backup path, indexed once, so a restore of many files does not
// scan the whole list for each of them. The list must outlive it unchanged.
class RestoreSelection {
public:
    explicit RestoreSelection(const std::vector<RestoreFileEntry>& list);
    // Whether the first entry with this backup path (and, when target is given, this target path)
    // may be restored: entries the user unchecked may not; files the review never saw may.
    bool IsSelected(const WCHAR* backupPath, const WCHAR* target = nullptr) const;

private:
    const std::vector<RestoreFileEntry>& list;
    std::unordered_map<std::u16string, std::vector<std::size_t>> byBackupPath;
};
bool IsRestoreSelected(const RestoreSelection& selection, const WCHAR* backupPath, const WCHAR* target = nullptr);
// A name below an item's folder that stays below it: not empty, no drive or stream colon, no
// leading separator, no component of dots (and blanks).
bool IsSafeRestoreName(const WCHAR* name);
// Logs the refusal of a name that is not safe and fails the restore.
void RefuseRestoreName(const WCHAR* name);
// Whether name (from an archive, an FTP listing or a file-dates file) belongs to the item whose
// backup name is dstFolderName: a folder item takes only names below "<dstFolderName><separator>"
// (rest is the part after it), a file item only the name itself.
bool BelongsToItem(const WCHAR* name, const WCHAR* dstFolderName, bool folderItem, WCHAR separator, CString& rest);
// An archive entry's name as wide text (ZipEntryWideName).
CString ArchiveEntryName(const ZipEntryInfo& info);
// item path joined with a relative name whose separators become backslashes.
CString JoinRestorePath(const WCHAR* folder, const WCHAR* relative);
// A zip entry's MS-DOS time (local) as seconds since 1970 (UTC).
std::int64_t DosTimeToUnix(DWORD dosDateTime);

// The vCard files at the top level of a folder or FTP backup of all contacts, by name, as listed;
// a name of an FTP listing that is not safe as a file name here is refused.
std::vector<CString> ListContactFiles(const CString& folder, int destType, CFtpLink* link);

// The archive a zip restore reads: the file in the destination folder, or the archive of an FTP
// destination downloaded to localName in the application-data folder (the caller deletes it).
// Empty when the download failed (logged).
CString FetchRestoreArchive(const TaskDestination& destination, const WCHAR* archiveName, CFtpLink* link,
                            const WCHAR* localName);
