/*
 * Builds a backup task's short and long descriptions, expands the date patterns of its destination
 * folder and archive name, opens and closes its network destination, and keeps its list of
 * previous backups. The short description, destination folder, archive name and last-backup text
 * are returned as pointers into thread_local buffers, each valid until the next call of the same
 * getter on that thread. AddPreviousBackup stores records keyed by expanded folder and archive,
 * and GetLastBackupTimeText reads the latest of them.
 */
#include "engine/BackupTask.h"

#include <ctime>
#include <tuple>

#include "engine/PathUtils.h"
#include "engine/RegistryFiles.h"
#include "logsink/LogSink.h"
#include "platform/base/Time.h"
#include "platform/base/WideCrt.h"
#include "platform/files/FileOperations.h"

namespace {

constexpr int ShortDescriptionUnits = 256;
constexpr int TimeTextUnits = 255;

// Tuples compare field by field from year down to milliseconds, so a greater key is a later time.
auto TimeKey(const SYSTEMTIME& t)
{
    return std::make_tuple(t.wYear, t.wMonth, t.wDay, t.wHour, t.wMinute, t.wSecond, t.wMilliseconds);
}

} // namespace

void BackupTask::CopyFrom(const BackupTask* source)
{
    // A null source or a copy onto itself leaves the task unchanged.
    if (source && source != this)
        *this = *source;
}

const WCHAR* BackupTask::GetShortDescription() const
{
    thread_local WCHAR buffer[ShortDescriptionUnits];
    // An unknown task type matches no branch and returns this empty string; swprintf cuts longer
    // text at 256 units.
    buffer[0] = 0;
    int count = static_cast<int>(items.size());
    if (items.empty())
        swprintf(buffer, ShortDescriptionUnits, u"Item is empty");
    else if (taskType == TaskBackup && destination.destType == DestFtp)
        swprintf(buffer, ShortDescriptionUnits, u"Backup %d items to FTP", count);
    else if (taskType == TaskBackup)
        swprintf(buffer, ShortDescriptionUnits, u"Backup %d items to local/network folder", count);
    else if (taskType == TaskRestore)
        swprintf(buffer, ShortDescriptionUnits, u"Restore %d items", count);
    else if (taskType == TaskSynchronize)
        swprintf(buffer, ShortDescriptionUnits, u"Synchronize items");
    return buffer;
}

void BackupTask::GetDescription(CString& out) const
{
    const WCHAR* name = taskName;
    const WCHAR* path = destination.destPath;
    switch (taskType) {
    case TaskBackup:
        // Backups to other destination types, and unknown task types, leave out untouched rather
        // than clearing it.
        if (destination.destType != DestFolder && destination.destType != DestFtp)
            return;
        if (backupMode == BackupModeCopy)
            out.Format(u"%s. Backup items to %s", name, path);
        else
            out.Format(u"%s. Backup and compress items to %s in %s", name, path, archiveName.GetString());
        break;
    case TaskRestore:
        if (backupMode == BackupModeCopy)
            out.Format(u"%s. Restore items from %s", name, path);
        else
            out.Format(u"%s. Restore items from %s in %s", name, path, archiveName.GetString());
        break;
    case TaskSynchronize:
        out.Format(u"%s. Synchronize two items", name);
        if (syncClearDest && syncType != SyncCompare)
            out += u", clear destination before sync";
        break;
    default:
        break;
    }
}

// Whole, however long: a cut name would be another folder or file. The runs refuse what does
// not fit.
const WCHAR* BackupTask::GetDestFolder(const SYSTEMTIME* time) const
{
    thread_local std::u16string buffer;
    buffer = ExpandDatePatternText(destination.destPath.GetString(), time);
    // An empty expansion stays empty; otherwise "D:\Bak" becomes "D:\Bak\" and "D:\Bak\" is left
    // as it is.
    if (!buffer.empty() && buffer.back() != u'\\')
        buffer += u'\\';
    return buffer.c_str();
}

const WCHAR* BackupTask::GetArchiveName(const SYSTEMTIME* time) const
{
    thread_local std::u16string buffer;
    buffer = ExpandDatePatternText(archiveName.GetString(), time);
    return buffer.c_str();
}

bool BackupTask::UsesDatePattern() const
{
    // A '#' marks a date pattern; the archive name counts only when a mode other than copy
    // actually uses an archive.
    return destination.destPath.Find(u'#') >= 0 || (backupMode != BackupModeCopy && archiveName.Find(u'#') >= 0);
}

bool BackupTask::ConnectNetworkDest()
{
    return ApplyNetworkConnection(destination.destPath, destination.destArea, destination.destBurn);
}

void BackupTask::DisconnectNetworkDest() { CancelNetworkConnection(destination.destPath, destination.destArea); }

void BackupTask::AddPreviousBackup(const SYSTEMTIME* time)
{
    CString folder = GetDestFolder(time);
    // Copy mode records an empty archive, so every copy run to the same expanded folder updates
    // one record.
    CString archive = backupMode == BackupModeCopy ? CString() : CString(GetArchiveName(time));
    SYSTEMTIME now;
    GetLocalTime(&now);
    for (PreviousBackup& entry : prevBackups) {
        if (entry.DestFld == folder && entry.ArchName == archive) {
            // The stored time is the moment of recording, not the runTime used to expand the
            // names.
            entry.time = now;
            return;
        }
    }
    prevBackups.push_back({folder, archive, now});
}

const WCHAR* BackupTask::GetLastBackupTimeText() const
{
    thread_local WCHAR buffer[TimeTextUnits];
    buffer[0] = 0;
    if (prevBackups.empty())
        return buffer;
    // With equal times the earlier entry in the list is kept, since only a strictly greater key
    // replaces it.
    const SYSTEMTIME* latest = &prevBackups.front().time;
    for (const PreviousBackup& entry : prevBackups)
        if (TimeKey(entry.time) > TimeKey(*latest))
            latest = &entry.time;
    // The record is already local time; a round trip through a file time fills in its weekday.
    SYSTEMTIME local = *latest;
    FILETIME fileTime;
    if (SystemTimeToFileTime(latest, &fileTime))
        FileTimeToSystemTime(&fileTime, &local);
    std::tm fields = {};
    // The tm fields use a year offset from 1900 and zero-based months, so 2024-03-05 becomes 124,
    // 2, 5.
    fields.tm_year = local.wYear - 1900;
    fields.tm_mon = local.wMonth - 1;
    fields.tm_mday = local.wDay;
    fields.tm_wday = local.wDayOfWeek;
    fields.tm_hour = local.wHour;
    fields.tm_min = local.wMinute;
    fields.tm_sec = local.wSecond;
    fields.tm_isdst = -1;
    wcsftime(buffer, TimeTextUnits, u"%#x", &fields);
    return buffer;
}

void BackupTask::DeleteShortcut()
{
    // Clearing the name after deletion makes a second call do nothing.
    if (DeskShortcut.IsEmpty())
        return;
    DeleteFileW(DeskShortcut);
    LogPrint(u"  Shortcut %s deleted", DeskShortcut.GetString());
    DeskShortcut.Empty();
}

