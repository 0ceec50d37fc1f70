/*
 * Synchronizes a task's first source folder with its destination, either by mirroring one side
 * onto the other or by comparing both trees and applying the differences the user confirms.
 * SynchronizeTask connects both network paths, orders the pair by sync type, checks overlap, path
 * length and access, then calls MirrorFolder or CompareAndProcess, and cancels the connections at
 * the end. The comparison reads each level of both sides into name-indexed lists and appends one
 * SyncItem per difference. SyncItemList, SyncFirstPath, SyncSecondPath and SyncConfirmed carry the
 * review to the task view, while RunSucceeded and AbortRequested carry the outcome of the run.
 */
#include "engine/Synchronize.h"

#include <algorithm>
#include <string>
#include <unordered_map>

#include "engine/BackupRun.h"
#include "engine/BackupTask.h"
#include "engine/BackupTasksList.h"
#include "engine/FolderWalk.h"
#include "engine/PathUtils.h"
#include "engine/RegistryFiles.h"
#include "engine/RunGlobals.h"
#include "engine/SourceItem.h"
#include "logsink/LogSink.h"
#include "logsink/Progress.h"
#include "platform/base/WideCrt.h"
#include "platform/files/Files.h"
#include "platform/user/Messages.h"
#include "platform/user/UserTypes.h"

namespace {

// Strips every trailing backslash, so 'C:\a\\' becomes 'C:\a' and 'C:\' becomes 'C:'; a null path
// gives an empty string.
std::u16string WithoutTrailingBackslashes(const WCHAR* path)
{
    std::u16string text(path ? path : u"");
    while (!text.empty() && text.back() == u'\\')
        text.pop_back();
    return text;
}

// Ends the path with exactly one backslash, the form MirrorFolder passes on to the structure, list
// and copy calls.
std::u16string WithOneBackslash(const WCHAR* path) { return WithoutTrailingBackslashes(path) + u'\\'; }

// One entry of one level of a folder, with what the comparison needs from the search itself.
struct LevelEntry {
    bool isFolder = false;
    bool isLink = false;
    LONGLONG writeSeconds = 0;
    ULONGLONG size = 0;
};

// The level's folders and files in listing order, each also found by name.
struct Level {
    std::vector<std::u16string> folders, files;
    std::unordered_map<std::u16string, LevelEntry> entries;
};

void ReadLevel(const std::u16string& folder, Level& level)
{
    WIN32_FIND_DATAW data;
    // The pattern lists every entry; a folder that cannot be opened leaves the level empty, so
    // each entry of the other side counts as missing here.
    HANDLE find = FindFirstFileW((folder + u"\\*.*").c_str(), &data);
    if (find == INVALID_HANDLE_VALUE)
        return;
    do {
        std::u16string name(data.cFileName);
        if (name == u"." || name == u"..")
            continue;
        LevelEntry entry;
        entry.isFolder = (data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
        entry.isLink = (data.dwFileAttributes & FILE_ATTRIBUTE_REPARSE_POINT) != 0;
        // FILETIME counts 100-nanosecond ticks, so dividing by 10,000,000 gives whole seconds;
        // 25,000,000 and 29,999,999 ticks both become 2, and writes within one second compare
        // equal.
        ULONGLONG ticks = (static_cast<ULONGLONG>(data.ftLastWriteTime.dwHighDateTime) << 32) |
                          data.ftLastWriteTime.dwLowDateTime;
        entry.writeSeconds = static_cast<LONGLONG>(ticks / 10'000'000);
        entry.size = (static_cast<ULONGLONG>(data.nFileSizeHigh) << 32) | data.nFileSizeLow;
        (entry.isFolder ? level.folders : level.files).push_back(name);
        // Map keys are the exact listed names, so names that differ only in case on the two sides
        // count as two different entries.
        level.entries.emplace(std::move(name), entry);
    } while (FindNextFileW(find, &data));
    FindClose(find);
}

const LevelEntry* Find(const Level& level, const std::u16string& name, bool isFolder)
{
    auto found = level.entries.find(name);
    // A name held as the other kind counts as absent: a folder 'x' on one side and a file 'x' on
    // the other are both listed as missing on the opposite side.
    return found != level.entries.end() && found->second.isFolder == isFolder ? &found->second : nullptr;
}

bool AddItem(std::vector<SyncItem>& list, const std::u16string& a, const std::u16string& b, bool isFolder, int status,
             int action)
{
    // A cut path would name another file, and an action on it would touch the wrong one.
    if (a.size() >= MAX_PATH || b.size() >= MAX_PATH) {
        LogPrint(u"  Warning: path is too long - '%s' skipped", a.c_str());
        return false;
    }
    SyncItem item;
    std::copy(a.begin(), a.end(), item.firstPath);
    std::copy(b.begin(), b.end(), item.secondPath);
    item.isFolder = isFolder ? 1 : 0;
    item.status = status;
    item.action = action;
    list.push_back(item);
    return true;
}

std::u16string FullPathOf(const WCHAR* path)
{
    // The result is used only when it fits the 520-unit buffer; a failure (length 0) or a longer
    // result falls back to the given path.
    WCHAR buffer[MAX_PATH * 2] = {};
    DWORD length = GetFullPathNameW(path, MAX_PATH * 2, buffer, nullptr);
    std::u16string text = length > 0 && length < MAX_PATH * 2 ? std::u16string(buffer) : std::u16string(path);
    return WithoutTrailingBackslashes(text.c_str());
}

bool IsSameOrInside(const std::u16string& inner, const std::u16string& outer)
{
    // Compares case-insensitively over the outer path's length, then requires the match to end at
    // a separator, so 'C:\data\x' is inside 'C:\data' but 'C:\data2' is not.
    if (inner.size() < outer.size() || _wcsnicmp(inner.c_str(), outer.c_str(), outer.size()) != 0)
        return false;
    return inner.size() == outer.size() || inner[outer.size()] == u'\\';
}

void CopyAction(const SyncItem& item, const WCHAR* from, const WCHAR* to)
{
    LogPrint(u"  Copy '%s' to '%s'", from, to);
    // A folder is created with the source's attributes, then filled by a mirror that does not
    // clear it first.
    if (item.isFolder) {
        CreateFolderPath(to);
        CopyFileAttributes(from, to);
        MirrorFolder(from, to, false);
    } else if (!ShellCopy(from, to)) {
        LogPrint(u"  Warning: cannot copy file %s", from);
    }
}

void DeleteAction(const SyncItem& item, const WCHAR* path)
{
    LogPrint(u"  Delete '%s'", path);
    DWORD attributes = GetFileAttributesW(path);
    if (item.isFolder && attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_REPARSE_POINT)) {
        // A link goes as it stands: emptying it first would delete what lies outside the folders.
        if (!RemoveDirectoryW(path))
            LogPrint(u"  Warning: cannot delete folder %s", path);
    } else if (item.isFolder) {
        RemoveFolderTree(path);
    } else if (!DeleteFileW(path)) {
        // A read-only file refuses, as it does on Windows; it stays and the user is told.
        LogPrint(u"  Warning: cannot delete file %s", path);
    }
}

// The review of the differences: true when the user confirmed them.
bool CompareAndProcess(const std::u16string& first, const std::u16string& second)
{
    LogPrint(u"  Synchronize: build list of changes");
    ProgressStart();
    ProgressSetText(u"Synchronize: build list of changes");
    // The list is shared with the review view, so each build starts from an empty list.
    SyncItemList.clear();
    CompareFolders(SyncItemList, first.c_str(), second.c_str(), u"");
    ProgressHide();
    // No differences counts as success, and the user is not asked.
    if (SyncItemList.empty()) {
        LogPrint(u"  Synchronize: folders '%s' and '%s' seem to be identical", first.c_str(), second.c_str());
        return true;
    }
    // Both fit: the run refused longer folders before.
    std::copy_n(first.c_str(), first.size() + 1, SyncFirstPath);
    std::copy_n(second.c_str(), second.size() + 1, SyncSecondPath);
    // Reset before the send, so a view that never confirms leaves the changes unapplied.
    SyncConfirmed = false;
    // The view shows the review on its own thread; the list is its until the send returns.
    SendMessageW(TaskViewPtr.load(), WM_COMMAND, ID_SYNC_CONFIRM_CHANGES, 0);
    if (!SyncConfirmed) {
        SyncItemList.clear();
        // Declining sets AbortRequested, which later makes SynchronizeTask return false.
        AbortRequested = 1;
        return false;
    }
    ProgressSetText(u"Synchronize: process files");
    ProgressStart();
    for (const SyncItem& item : SyncItemList) {
        // Each item's action alone picks the direction; SyncNone and any other value do nothing.
        switch (item.action) {
        case SyncCopyFirstToSecond:
            CopyAction(item, item.firstPath, item.secondPath);
            break;
        case SyncCopySecondToFirst:
            CopyAction(item, item.secondPath, item.firstPath);
            break;
        case SyncDeleteFirst:
            DeleteAction(item, item.firstPath);
            break;
        case SyncDeleteSecond:
            DeleteAction(item, item.secondPath);
            break;
        default:
            break;
        }
        // The stop request is checked after each item, so the copy or delete under way always
        // finishes first.
        if (AbortRequested)
            break;
    }
    SyncItemList.clear();
    ProgressHide();
    return true;
}

} // namespace

bool FoldersOverlap(const WCHAR* first, const WCHAR* second)
{
    // Both paths are made absolute and trimmed first, so 'D:\a\..\b' and 'D:\b\' compare as the
    // same folder.
    std::u16string a = FullPathOf(first), b = FullPathOf(second);
    return IsSameOrInside(a, b) || IsSameOrInside(b, a);
}

bool MirrorFolder(const WCHAR* source, const WCHAR* target, bool clear)
{
    if (clear) {
        LogPrint(u"  Clear folder '%s'...", target);
        // With clear set, the whole target tree is deleted before anything is copied.
        DeleteFolderTree(target);
    }
    // The folder structure is copied before the files, so every file has its folder; the result is
    // CopyFileList's.
    std::u16string from = WithOneBackslash(source), to = WithOneBackslash(target);
    CopyFolderStructure(from.c_str(), to.c_str());
    std::vector<DirEntry> list;
    ListFolder(from.c_str(), list, LIST_FILES, true, true);
    LogPrint(u"  Copy files from '%s' to '%s'...", from.c_str(), to.c_str());
    return CopyFileList(from.c_str(), list, to.c_str());
}

namespace {

// One level of the comparison, each side walked by the rule of FolderWalk: a common folder is
// compared below only when both sides may enter it.
void CompareLevel(std::vector<SyncItem>& list, const std::u16string& a, const std::u16string& b,
                  FolderWalk& walkA, FolderWalk& walkB)
{
    Level levelA, levelB;
    ReadLevel(a, levelA);
    ReadLevel(b, levelB);

    // Lists side A's names first, then those of B that A lacks as the same kind; A {x, y} and B
    // {y, z} give x, y, z.
    auto unionOf = [](const std::vector<std::u16string>& namesA, const std::vector<std::u16string>& namesB,
                      const Level& inA, bool folders) {
        std::vector<std::u16string> names = namesA;
        for (const auto& name : namesB)
            if (!Find(inA, name, folders))
                names.push_back(name);
        return names;
    };

    for (const auto& name : unionOf(levelA.folders, levelB.folders, levelA, true)) {
        const LevelEntry* folderA = Find(levelA, name, true);
        const LevelEntry* folderB = Find(levelB, name, true);
        std::u16string pathA = a + u'\\' + name, pathB = b + u'\\' + name;
        if (folderA && folderB) {
            // B is entered only when A was, and each Leave undoes a successful Enter in reverse
            // order, so both walks stay at the same depth; a common folder either walk refuses is
            // skipped and adds nothing.
            bool enteredA = walkA.Enter(pathA, folderA->isLink);
            bool enteredB = enteredA && walkB.Enter(pathB, folderB->isLink);
            if (enteredA && enteredB)
                CompareLevel(list, pathA, pathB, walkA, walkB);
            if (enteredB)
                walkB.Leave();
            if (enteredA)
                walkA.Leave();
        } else if (folderA) {
            AddItem(list, pathA, pathB, true, SyncMissingInSecond, SyncCopyFirstToSecond);
        } else {
            AddItem(list, pathA, pathB, true, SyncMissingInFirst, SyncCopySecondToFirst);
        }
    }
    for (const auto& name : unionOf(levelA.files, levelB.files, levelA, false)) {
        const LevelEntry* fileA = Find(levelA, name, false);
        const LevelEntry* fileB = Find(levelB, name, false);
        std::u16string pathA = a + u'\\' + name, pathB = b + u'\\' + name;
        if (fileA && !fileB) {
            AddItem(list, pathA, pathB, false, SyncMissingInSecond, SyncCopyFirstToSecond);
        } else if (!fileA) {
            AddItem(list, pathA, pathB, false, SyncMissingInFirst, SyncCopySecondToFirst);
        } else if (fileA->writeSeconds == fileB->writeSeconds && fileA->size == fileB->size) {
            continue;
        } else if (fileA->writeSeconds > fileB->writeSeconds) {
            AddItem(list, pathA, pathB, false, SyncFirstNewer, SyncCopyFirstToSecond);
        } else if (fileA->writeSeconds < fileB->writeSeconds) {
            AddItem(list, pathA, pathB, false, SyncSecondNewer, SyncCopySecondToFirst);
        } else {
            // Equal seconds but different sizes give no direction, so the item is listed with
            // SyncNone and nothing happens to it.
            AddItem(list, pathA, pathB, false, SyncUnknown, SyncNone);
        }
    }
}

} // namespace

void CompareFolders(std::vector<SyncItem>& list, const WCHAR* first, const WCHAR* second, const WCHAR* relative)
{
    std::u16string a = WithoutTrailingBackslashes(first), b = WithoutTrailingBackslashes(second);
    // The same relative part is appended to both sides, so the comparison starts at matching
    // subfolders.
    if (relative && *relative) {
        a += u'\\';
        a += relative;
        b += u'\\';
        b += relative;
    }
    // Each side gets its own walk rooted at its start folder, which decides which folders below it
    // may be entered.
    FolderWalk walkA(a), walkB(b);
    CompareLevel(list, a, b, walkA, walkB);
}

bool BackupTasksList::SynchronizeTask(int index)
{
    if (index < 0 || index >= GetSlotCount() || !tasks[index] || tasks[index]->items.empty())
        return false;
    BackupTask& task = *tasks[index];
    const SourceItem& item = task.items.front();
    // The run starts as successful; the mirror branch reads this flag back after copying to get
    // its result.
    RunSucceeded = 1;
    // Both connections are made before any check, so every exit below still reaches the cancel
    // calls.
    ApplyNetworkConnection(item.path, item.SrcFolderUDat, item.SrcFolderUProf);
    ApplyNetworkConnection(task.destination.destPath, task.destination.destArea, task.destination.destBurn);

    std::u16string first = item.path, second = task.destination.destPath.GetString();
    // For SyncSecondToFirst the pair is swapped so first is the copy source: source C:\src with
    // destination D:\dst becomes first D:\dst, second C:\src.
    if (task.syncType == SyncSecondToFirst)
        std::swap(first, second);

    bool result = true;
    bool mirror = task.syncType == SyncFirstToSecond || task.syncType == SyncSecondToFirst;
    // Nothing on either side is touched when the copy could empty or feed its own source.
    if ((mirror || task.syncType == SyncCompare) && FoldersOverlap(first.c_str(), second.c_str())) {
        LogPrint(u"  Error: folders '%s' and '%s' overlap, synchronization is not possible", first.c_str(),
                 second.c_str());
        result = false;
    } else if (first.size() >= MAX_PATH || second.size() >= MAX_PATH) {
        // The review and the copies would work on shorter names, which are other folders.
        LogPrint(u"  Error: path is too long - '%s'", (first.size() >= MAX_PATH ? first : second).c_str());
        result = false;
    } else if (mirror && !IsDirectory(first.c_str())) {
        LogPrint(u"  Error: cannot access folder '%s'", first.c_str());
        result = false;
    } else if (mirror) {
        ProgressStart();
        ProgressSetText(u"Synchronize: copy files");
        // The destination path is created first, so the mirror has a target even when it did not
        // exist yet.
        CreateFolderPath(second.c_str());
        MirrorFolder(first.c_str(), second.c_str(), task.syncClearDest != 0);
        ProgressHide();
        result = RunSucceeded != 0;
    } else if (task.syncType == SyncCompare) {
        result = CompareAndProcess(first, second);
    }
    if (!result)
        RunSucceeded = 0;

    // The connections are cancelled whatever the result, before the stop flag can turn it to
    // false.
    CancelNetworkConnection(item.path, item.SrcFolderUDat);
    CancelNetworkConnection(task.destination.destPath, task.destination.destArea);
    // A stopped synchronisation is not a success.
    if (AbortRequested)
        result = false;
    return result;
}
