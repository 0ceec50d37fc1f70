/*
 * Writes and reads the task-parameters file of a backup. WriteTaskInfoFile fills one section
 * through FillSection and saves it in one of two ways: straight into the run's destination folder,
 * or into a temporary file that the FTP link uploads and that is then deleted.
 * BackupTask::ReadTaskInfoFile goes the other way. It loads a local file, or first downloads the
 * FTP copy to a local file, and rebuilds the object as a restore task with no recurrence and a
 * fresh identifier. ReadTaskNameFromInfoFile loads a file only to answer its task name.
 */
#include "engine/TaskInfoFile.h"

#include <algorithm>

#include "engine/BackupTask.h"
#include "engine/BackupTasksList.h"
#include "engine/FtpLink.h"
#include "engine/PathUtils.h"
#include "engine/TaskSectionKeys.h"
#include "engine/UrlComponents.h"
#include "engine/XmlPropertyBag.h"
#include "logsink/LogSink.h"
#include "platform/base/EnvironmentProfile.h"
#include "platform/base/Time.h"
#include "platform/base/WideCrt.h"
#include "platform/files/FileOperations.h"
#include "platform/files/TempFiles.h"
#include "platform/inet/FtpConnection.h"
#include "platform/inet/InternetException.h"
#include "platform/inet/InternetSession.h"
#include "platform/user/MessageBox.h"

namespace {

const WCHAR* const RootName = u"programSettings";
const WCHAR* const SectionName = u"TaskParameters";

// Items are numbered from 1, so the second item's path goes under "SrcFolder2". A contact keeps
// only its three name parts, and any other kind is stored by its type number alone.
void FillSection(XmlKeyMap& keys, const BackupTask& task)
{
    keys[u"taskName"] = task.taskName;
    keys[u"itemsCount"] = static_cast<LONG>(task.items.size());
    keys[u"archiveName"] = task.archiveName;
    keys[u"backupMode"] = static_cast<LONG>(task.backupMode);
    keys[u"backupDestType"] = static_cast<LONG>(task.destination.destType);
    keys[u"backupDestPath"] = task.destination.destPath;
    for (std::size_t i = 0; i < task.items.size(); ++i) {
        const SourceItem& item = task.items[i];
        int n = static_cast<int>(i) + 1;
        keys[NumberedKey(u"SrcDataType%d", n)] = static_cast<LONG>(item.kind);
        if (item.kind == SourceFolder || item.kind == SourceFile || item.kind == SourceRegistryKey) {
            keys[NumberedKey(u"SrcFolder%d", n)] = CString(item.path);
            keys[NumberedKey(u"DstFolderName%d", n)] = item.DstFolderName;
        } else if (item.kind == SourceContact) {
            keys[NumberedKey(u"SrcFN%d", n)] = CString(item.FirstName());
            keys[NumberedKey(u"SrcMN%d", n)] = CString(item.MiddleName());
            keys[NumberedKey(u"SrcLN%d", n)] = CString(item.LastName());
        }
    }
    WritePreviousBackups(keys, task);
}

// A missing key reads as otherwise, empty by default, so an item whose optional keys are absent is
// still built.
CString TextOr(const XmlKeyMap& keys, const CString& key, const WCHAR* otherwise = u"")
{
    const CString* text = FindString(keys, key);
    return text ? *text : CString(otherwise);
}

void ShowCannotAccessTaskData(HWND owner) { MessageBoxW(owner, u"Cannot access task data", u"Warning", MB_ICONINFORMATION); }

bool IsVersion51()
{
    OSVERSIONINFOW version{};
    version.dwOSVersionInfoSize = sizeof version;
    return GetVersionExW(&version) && version.dwMajorVersion == 5 && version.dwMinorVersion == 1;
}

// Downloads the file named by an FTP address into the application-data folder's "temp.tsk".
bool DownloadTaskInfoFile(const WCHAR* address, const CString& local)
{
    UrlComponents url(address);
    CString path = url.path;
    path.TrimLeft(u'/');
    CInternetSession session(nullptr);
    CFtpConnection* connection = nullptr;
    bool downloaded = false;
    try {
        connection = session.GetFtpConnection(url.host, url.user, url.password, url.port, TRUE);
        // FALSE for the fail-if-exists flag lets the download overwrite a local file left by an
        // earlier read.
        downloaded = connection->GetFile(path, local, FALSE, FILE_ATTRIBUTE_NORMAL, FTP_TRANSFER_TYPE_BINARY, 1) != FALSE;
    } catch (CInternetException* e) {
        e->Delete();
    }
    if (connection) {
        connection->Close();
        delete connection;
    }
    session.Close();
    return downloaded;
}

} // namespace

CString TaskInfoFileName(const WCHAR* taskName)
{
    CString name = taskName ? taskName : u"";
    for (int i = 0; i < name.GetLength(); ++i) {
        WCHAR c = name[i];
        if (c < 32 || c == u'\\' || c == u'/' || c == u':' || c == u'*' || c == u'?' || c == u'"' || c == u'<' ||
            c == u'>' || c == u'|')
            name.SetAt(i, u'_');
    }
    return name + u".TSK";
}

bool WriteTaskInfoFile(const BackupTask& task, CFtpLink* link, const SYSTEMTIME* runTime)
{
    bool toFtp = task.destination.destType == DestFtp;
    CString target;
    if (toFtp) {
        WCHAR temporary[MAX_PATH] = {};
        // GetTempFileNameW with a unique number of 0 creates an empty file under the
        // application-data folder, so that file has to be deleted on every later failure path.
        if (!GetTempFileNameW(GetAppDataPath(u""), u"TMP", 0, temporary)) {
            LogPrint(u"  Error: cannot save task info file");
            return false;
        }
        target = temporary;
    } else {
        // The folder is the one for this run time; on a CD-ROM drive with burning enabled,
        // GetCdBurnAreaPath is given the folder and the file goes where it then points.
        CString folder = task.GetDestFolder(runTime);
        if (IsOnCdRomDrive(folder) && task.destination.useXPBurn)
            GetCdBurnAreaPath(folder);
        target = folder + TaskInfoFileName(task.taskName);
    }

    XmlPropertyBag bag;
    FillSection(bag.EnsureSection(SectionName), task);
    if (!bag.SaveToFile(RootName, target)) {
        LogPrint(u"  Error: cannot save task info file");
        if (toFtp)
            DeleteFileW(target);
        return false;
    }
    if (toFtp) {
        // A null link counts as a failed upload; the file goes to the link's base folder under the
        // same name a local copy would get.
        bool uploaded = link && link->UploadFile(target, u"\\" + TaskInfoFileName(task.taskName));
        // The temporary copy is never left behind, whatever the upload did.
        DeleteFileW(target);
        if (!uploaded) {
            LogPrint(u"  Error: cannot upload task info file");
            return false;
        }
    }
    return true;
}

// items is cleared first, so a read that fails part-way leaves the object with no items and only
// the fields set before the failure.
bool BackupTask::ReadTaskInfoFile(const WCHAR* source, int sourceType, HWND owner)
{
    // `task` names the record being filled, apart from the file's values that share its fields' names.
    BackupTask& task = *this;
    task.items.clear();
    XmlPropertyBag bag;
    if (sourceType == TaskInfoFtp) {
        CString local = GetAppDataPath(u"temp.tsk");
        if (!DownloadTaskInfoFile(source, local)) {
            ShowCannotAccessTaskData(owner);
            return false;
        }
        bool loaded = bag.LoadFromFile(local);
        DeleteFileW(local);
        if (!loaded)
            return false;
        // The destination type follows where the file came from until the file's own
        // backupDestType overrides it below.
        task.destination.destType = DestFtp;
    } else {
        if (!source || !bag.LoadFromFile(source))
            return false;
        task.destination.destType = DestFolder;
    }

    task.taskType = TaskRestore;
    task.RecurMode = RecurNone;
    task.taskOID = theTasksList.NewUnusedTaskOID();

    const XmlKeyMap* found = bag.FindSection(SectionName);
    if (!found)
        return false;
    const XmlKeyMap& keys = *found;
    const CString* name = FindString(keys, u"taskName");
    const CString* count = FindString(keys, u"itemsCount");
    const CString* mode = FindString(keys, u"backupMode");
    const CString* archive = FindString(keys, u"archiveName");
    // All four keys must exist, even archiveName for a plain-copy task, or the read fails.
    if (!name || !count || !mode || !archive)
        return false;
    task.taskName = *name;
    int backupMode = _wtol(*mode);
    // A mode outside BackupModeCopy..BackupModeRar fails the whole read; the archive name is kept
    // only for zip and rar.
    if (backupMode < BackupModeCopy || backupMode > BackupModeRar)
        return false;
    task.backupMode = backupMode;
    if (backupMode == BackupModeZip || backupMode == BackupModeRar)
        task.archiveName = *archive;

    const CString* destType = FindString(keys, u"backupDestType");
    // A missing backupDestType resets the type to DestFolder, even for a file fetched over FTP,
    // while a present value outside the two known types keeps the type chosen from the source.
    if (!destType)
        task.destination.destType = DestFolder;
    else if (int value = _wtol(*destType); value == DestFolder || value == DestFtp)
        task.destination.destType = value;
    if (const CString* destPath = FindString(keys, u"backupDestPath"))
        task.destination.destPath = *destPath;

    // The file holds no burn, port or compression settings, so fixed values are filled in: burning
    // only on version 5.1, port 21, compression 9.
    task.destination.useXPBurn = IsVersion51() ? 1 : 0;
    task.destination.FTPPort = 21;
    task.archiveCmpVal = 9;

    // A corrupt itemsCount is capped by the section size, and a type not among the cases below
    // adds nothing, so items can end up shorter than the count.
    int items = BoundedCount(keys, u"itemsCount");
    for (int n = 1; n <= items; ++n) {
        const CString* kindText = FindString(keys, NumberedKey(u"SrcDataType%d", n));
        int kind = kindText ? _wtol(*kindText) : 0;
        CString path = TextOr(keys, NumberedKey(u"SrcFolder%d", n));
        CString folderName = TextOr(keys, NumberedKey(u"DstFolderName%d", n));
        switch (kind) {
        case SourceFolder:
        case SourceFile:
            task.items.emplace_back(path, kind, folderName);
            break;
        case SourceAllContacts:
            task.items.emplace_back(kind);
            break;
        case SourceContact:
            task.items.emplace_back(TextOr(keys, NumberedKey(u"SrcFN%d", n)),
                                    TextOr(keys, NumberedKey(u"SrcMN%d", n)),
                                    TextOr(keys, NumberedKey(u"SrcLN%d", n)), kind);
            break;
        case SourceRegistryKey:
            task.items.emplace_back(path, folderName);
            break;
        default:
            break;
        }
    }

    // The history is replaced, not merged, and is read after backupMode because zip archive names
    // depend on it.
    task.prevBackups.clear();
    ReadPreviousBackups(keys, task);
    return true;
}

const WCHAR* ReadTaskNameFromInfoFile(const WCHAR* path)
{
    // Emptied on every call so that a failed read answers an empty name rather than the previous
    // file's.
    thread_local CString name;
    name.Empty();
    XmlPropertyBag bag;
    if (path && bag.LoadFromFile(path))
        if (const XmlKeyMap* keys = bag.FindSection(SectionName))
            if (const CString* text = FindString(*keys, u"taskName"))
                name = *text;
    return name.GetString();
}
