/*
 * Saves every task of the list into numbered sections "Task0", "Task1" and so on of one property
 * bag, with the task count under "Main", and loads them back. WriteTaskSection writes the fields,
 * then the items and previous backups; it keeps sync settings only for synchronize tasks and the
 * schedule only for recurring ones. ReadTaskSection reads the same keys through SectionReader,
 * which leaves a field untouched when its key is absent and falls back on out-of-range choices.
 * LoadTasksList appends one task per section and gives identifiers to those that have none only
 * after all sections are read.
 */
#include "engine/TasksFile.h"

#include <algorithm>

#include "engine/BackupTask.h"
#include "engine/BackupTasksList.h"
#include "engine/PathUtils.h"
#include "engine/TaskSectionKeys.h"
#include "engine/XmlPropertyBag.h"
#include "logsink/LogSink.h"
#include "platform/base/Time.h"
#include "platform/base/WideCrt.h"
#include "platform/files/FileOperations.h"

namespace {

const WCHAR* const RootName = u"TasksList";

// Read-only view of one section's keys; it holds a reference, so the map must outlive it.
class SectionReader {
public:
    explicit SectionReader(const XmlKeyMap& k) : keys(k) {}

    const CString* Text(const WCHAR* key) const { return FindString(keys, key); }
    const CString* Text(const CString& key) const { return FindString(keys, key); }
    bool Has(const WCHAR* key) const { return Text(key) != nullptr; }
    void Take(const WCHAR* key, CString& out) const
    {
        if (const CString* text = Text(key))
            out = *text;
    }
    void Take(const CString& key, CString& out) const { Take(key.GetString(), out); }
    LONG Int(const WCHAR* key, LONG missing) const
    {
        const CString* text = Text(key);
        return text ? _wtol(*text) : missing;
    }
    LONG Int(const CString& key, LONG missing) const { return Int(key.GetString(), missing); }
    // A value within [low, high], else fallback (also when missing).
    LONG Choice(const WCHAR* key, LONG low, LONG high, LONG fallback) const
    {
        // E.g. taskType "7" with the range TaskBackup..TaskSynchronize gives TaskBackup; a
        // non-numeric text reads as 0 and is kept only if 0 lies in the range.
        LONG value = Int(key, fallback);
        return value >= low && value <= high ? value : fallback;
    }

private:
    const XmlKeyMap& keys;
};

// Each item gets its type. Folders, files and registry keys also get their path, target folder
// name and the two account texts, contacts get their three names, and other kinds get nothing
// more.
void WriteItems(XmlKeyMap& keys, const BackupTask& task)
{
    int n = 0;
    for (const SourceItem& item : task.items) {
        ++n;
        keys[NumberedKey(u"SrcDataType%d", n)] = static_cast<LONG>(item.kind);
        switch (item.kind) {
        case SourceFolder:
        case SourceFile:
        case SourceRegistryKey:
            keys[NumberedKey(u"SrcFolder%d", n)] = CString(item.path);
            keys[NumberedKey(u"DstFolderName%d", n)] = item.DstFolderName;
            keys[NumberedKey(u"SrcFolderUDat%d", n)] = item.SrcFolderUDat;
            keys[NumberedKey(u"SrcFolderUProf%d", n)] = item.SrcFolderUProf;
            break;
        case SourceContact:
            keys[NumberedKey(u"SrcFN%d", n)] = CString(item.FirstName());
            keys[NumberedKey(u"SrcMN%d", n)] = CString(item.MiddleName());
            keys[NumberedKey(u"SrcLN%d", n)] = CString(item.LastName());
            break;
        default:
            break;
        }
    }
}

void ReadItems(const SectionReader& in, int count, BackupTask& task)
{
    for (int n = 1; n <= count; ++n) {
        int kind = in.Int(NumberedKey(u"SrcDataType%d", n), 0);
        CString path;
        CString folderName;
        in.Take(NumberedKey(u"SrcFolder%d", n), path);
        in.Take(NumberedKey(u"DstFolderName%d", n), folderName);
        switch (kind) {
        case SourceFolder:
        case SourceFile:
            task.items.emplace_back(path, kind, folderName);
            break;
        case SourceRegistryKey:
            task.items.emplace_back(path, folderName);
            break;
        case SourceAllContacts:
            task.items.emplace_back(kind);
            break;
        case SourceContact: {
            CString first, middle, last;
            in.Take(NumberedKey(u"SrcFN%d", n), first);
            in.Take(NumberedKey(u"SrcMN%d", n), middle);
            in.Take(NumberedKey(u"SrcLN%d", n), last);
            task.items.emplace_back(first, middle, last, kind);
            break;
        }
        // An unknown type adds no item, and continue skips the account step below, which would
        // otherwise write into the previous item.
        default:
            continue;
        }
        // Every kind whose account is written gets it back, whatever the task's type.
        if (kind == SourceFolder || kind == SourceFile || kind == SourceRegistryKey) {
            in.Take(NumberedKey(u"SrcFolderUDat%d", n), task.items.back().SrcFolderUDat);
            in.Take(NumberedKey(u"SrcFolderUProf%d", n), task.items.back().SrcFolderUProf);
        }
    }
}

} // namespace

void GetTasksFilePath(WCHAR* out) { GetExeFolderPath(out, u"VrelTasks", u".bin"); }

void WriteTaskSection(XmlPropertyBag& bag, const WCHAR* sectionName, const BackupTask& task)
{
    XmlKeyMap& keys = bag.EnsureSection(sectionName);
    const TaskDestination& dest = task.destination;
    keys[u"taskName"] = task.taskName;
    keys[u"taskType"] = static_cast<LONG>(task.taskType);
    keys[u"itemsCount"] = static_cast<LONG>(task.items.size());
    keys[u"backupMode"] = static_cast<LONG>(task.backupMode);
    keys[u"taskOID"] = static_cast<LONG>(task.taskOID);
    if (task.taskType == TaskSynchronize) {
        keys[u"syncType"] = static_cast<LONG>(task.syncType);
        keys[u"syncClearDest"] = static_cast<LONG>(task.syncClearDest);
    }
    keys[u"destPath"] = dest.destPath;
    keys[u"destType"] = static_cast<LONG>(dest.destType);
    keys[u"useXPBurn"] = static_cast<LONG>(dest.useXPBurn);
    keys[u"FTPPort"] = static_cast<LONG>(dest.FTPPort);
    keys[u"destArea"] = dest.destArea;
    keys[u"destBurn"] = dest.destBurn;
    keys[u"archiveName"] = task.archiveName;
    keys[u"archBurn"] = task.archBurn;
    keys[u"archiveCmpVal"] = static_cast<LONG>(task.archiveCmpVal);
    keys[u"InclFilter"] = task.InclFilter;
    keys[u"ExclFilter"] = task.ExclFilter;
    keys[u"DeskShortcut"] = task.DeskShortcut;
    keys[u"MailAddress"] = task.MailAddress;
    keys[u"RecurMode"] = static_cast<LONG>(task.RecurMode);
    if (task.RecurMode != RecurNone) {
        keys[u"RecurDatePattern"] = static_cast<LONG>(task.RecurDatePattern);
        keys[u"RecurDayNmb"] = static_cast<LONG>(task.RecurDayNmb);
        PutTimeHalves(keys, u"RecurTimeLo", u"RecurTimeHi", task.recurStart);
        keys[u"destDataSeg"] = task.destDataSeg;
        keys[u"destDataOffset"] = task.destDataOffset;
    }
    WriteItems(keys, task);
    WritePreviousBackups(keys, task);
}

bool ReadTaskSection(const XmlPropertyBag& bag, const WCHAR* sectionName, BackupTask& task)
{
    // A missing section reads as this empty map, so every field keeps its value or gets its
    // fallback and the call answers false.
    static const XmlKeyMap noKeys;
    const XmlKeyMap* section = bag.FindSection(sectionName);
    const XmlKeyMap& keys = section ? *section : noKeys;
    SectionReader in(keys);
    TaskDestination& dest = task.destination;

    in.Take(u"taskName", task.taskName);
    // taskType is read before the sync keys, which are looked at only for synchronize tasks.
    task.taskType = in.Choice(u"taskType", TaskBackup, TaskSynchronize, TaskBackup);
    int itemsCount = BoundedCount(keys, u"itemsCount");
    task.backupMode = in.Choice(u"backupMode", BackupModeCopy, BackupModeRar, BackupModeCopy);
    bool hasOID = in.Has(u"taskOID");
    if (hasOID)
        task.taskOID = in.Int(u"taskOID", 0);
    if (task.taskType == TaskSynchronize) {
        // An out-of-range syncType keeps the task's current value, while syncClearDest becomes 0
        // or 1.
        if (LONG type = in.Int(u"syncType", 0); type >= SyncFirstToSecond && type <= SyncCompare)
            task.syncType = type;
        task.syncClearDest = in.Int(u"syncClearDest", 0) != 0 ? 1 : 0;
    }
    in.Take(u"destPath", dest.destPath);
    dest.destType = in.Choice(u"destType", DestFolder, DestFtp, DestFolder);
    // A missing useXPBurn means burning on; any positive value reads as 1, and zero or negative as
    // 0.
    dest.useXPBurn = in.Int(u"useXPBurn", 1) > 0 ? 1 : 0;
    // The port is read only for FTP destinations; others keep whatever port the task had.
    if (dest.destType == DestFtp)
        dest.FTPPort = in.Int(u"FTPPort", 21);
    in.Take(u"destArea", dest.destArea);
    in.Take(u"destBurn", dest.destBurn);
    if (task.backupMode == BackupModeZip) {
        // Emptied first so a zip task without archiveName does not keep an older name; non-zip
        // tasks always get compression 9.
        task.archiveName.Empty();
        in.Take(u"archiveName", task.archiveName);
        in.Take(u"archBurn", task.archBurn);
        if (in.Has(u"archiveCmpVal"))
            task.archiveCmpVal = in.Int(u"archiveCmpVal", 0);
    } else {
        task.archiveCmpVal = 9;
    }
    in.Take(u"InclFilter", task.InclFilter);
    in.Take(u"ExclFilter", task.ExclFilter);
    in.Take(u"DeskShortcut", task.DeskShortcut);
    in.Take(u"MailAddress", task.MailAddress);
    task.RecurMode = in.Choice(u"RecurMode", RecurNone, RecurMonthly, RecurNone);
    if (task.RecurMode != RecurNone) {
        if (in.Has(u"RecurDatePattern"))
            task.RecurDatePattern = static_cast<WORD>(in.Int(u"RecurDatePattern", 0) & 0xFFFF);
        if (in.Has(u"RecurDayNmb"))
            task.RecurDayNmb = in.Int(u"RecurDayNmb", 0);
        const CString* low = in.Text(u"RecurTimeLo");
        // RecurTimeHi is looked up only when RecurTimeLo exists, and the start time changes only
        // when both are present.
        const CString* high = low ? in.Text(u"RecurTimeHi") : nullptr;
        if (low && high)
            TimeFromHalves(*low, *high, task.recurStart);
        in.Take(u"destDataSeg", task.destDataSeg);
        in.Take(u"destDataOffset", task.destDataOffset);
    }
    ReadItems(in, itemsCount, task);
    // Runs after backupMode is read, because only zip tasks load archive names.
    ReadPreviousBackups(keys, task);
    return hasOID;
}

bool BackupTasksList::SaveTasksList()
{
    XmlPropertyBag bag;
    // The count is what GetTaskCount reports; null entries in tasks are skipped and the section
    // numbers stay consecutive.
    bag.EnsureSection(u"Main")[u"TasksCount"] = static_cast<LONG>(GetTaskCount());
    int number = 0;
    for (const BackupTask* task : tasks) {
        if (!task)
            continue;
        WriteTaskSection(bag, NumberedKey(u"Task%d", number++), *task);
    }
    WCHAR path[MAX_PATH];
    GetTasksFilePath(path);
    return bag.SaveToFile(RootName, path);
}

void BackupTasksList::LoadTasksList()
{
    WCHAR path[MAX_PATH];
    GetTasksFilePath(path);
    XmlPropertyBag bag;
    if (!bag.LoadFromFile(path)) {
        // A file that exists but cannot be read would be replaced by an empty list at the next
        // save: it is moved aside first, so the user's tasks can still be recovered from it.
        if (FileExists(path)) {
            CString kept;
            if (SetUnreadableFileAside(path, kept))
                LogPrint(u"Warning: cannot read tasks list %s, the file is kept as %s", path, kept.GetString());
            else
                LogPrint(u"Warning: cannot read tasks list %s", path);
        }
        return;
    }
    const XmlKeyMap* main = bag.FindSection(u"Main");
    const CString* countText = main ? FindString(*main, u"TasksCount") : nullptr;
    // A missing count loads nothing, and a count is clamped to 0..MaxTasksInFile, so e.g. "-3"
    // also loads nothing.
    int count = countText ? std::clamp<LONG>(_wtol(*countText), 0, MaxTasksInFile) : 0;

    std::vector<BackupTask*> withoutOID;
    for (int i = 0; i < count; ++i) {
        // Every section number below the count yields a task, even when that section is missing,
        // in which case the task keeps its defaults and fallbacks. Tasks are appended to the list
        // without clearing it.
        auto* task = new BackupTask;
        if (!ReadTaskSection(bag, NumberedKey(u"Task%d", i), *task)) {
            task->taskOID = -1;
            withoutOID.push_back(task);
        }
        tasks.push_back(task);
    }
    // Drawn once every task is in, so a new identifier cannot take one that a later section holds.
    std::vector<bool> used = UsedTaskOIDs();
    for (BackupTask* task : withoutOID)
        task->taskOID = NewTaskOID(used);
}
