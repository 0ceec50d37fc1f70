#include "engine/Estimate.h"

#include <algorithm>
#include <iterator>
#include <string>
#include <thread>
#include <string_view>

#include "engine/BackupRun.h"
#include "engine/BackupTask.h"
#include "engine/BackupTasksList.h"
#include "engine/FolderWalk.h"
#include "engine/OutlookContacts.h"
#include "engine/PathUtils.h"
#include "engine/RunGlobals.h"
#include "engine/SourceItem.h"
#include "logsink/LogSink.h"
#include "logsink/Progress.h"
#include "platform/base/Printf.h"
#include "platform/base/Utf.h"
#include "platform/files/Files.h"
#include "platform/files/HostFileInfo.h"
#include "platform/user/Messages.h"
#include "platform/user/UserTypes.h"

[[gnu::init_priority(103)]] std::vector<int> EstimateList;
std::atomic<double> EstimatedTotal{0.0};

namespace {

bool Aborted() { return AbortRequested.load() != 0; }

template <class Data>
double SizeOf(const Data& data)
{
    return static_cast<double>((static_cast<ULONGLONG>(data.nFileSizeHigh) << 32) | data.nFileSizeLow);
}

// Nothing for a path that does not name an existing file.
bool FileSize(const WCHAR* path, double& size)
{
    WIN32_FILE_ATTRIBUTE_DATA data{};
    if (!GetFileAttributesExW(path, GetFileExInfoStandard, &data))
        return false;
    size = SizeOf(data);
    return true;
}

void AddEstimate(double size)
{
    double total = EstimatedTotal.load();
    while (!EstimatedTotal.compare_exchange_weak(total, total + size)) {
    }
}

// What a folder's listing gathers: the number of files and their total size, and, for filters,
// each file's full path and size.
struct Listing {
    bool withPaths = false;
    std::vector<DirEntry> list;
    std::vector<double> sizes;
    std::size_t count = 0;
    double total = 0;
};

void AddFile(Listing& listing, const std::u16string& path, double size)
{
    ++listing.count;
    listing.total += size;
    if (listing.withPaths) {
        listing.list.push_back({CString(path.c_str()), DirEntry::File});
        listing.sizes.push_back(size);
    }
}

// Hands each file (with its size from the search) and each subfolder of the folder (with whether
// it is a link) over, in the order of its search when `ordered` (the filters' listing keeps that
// order; a count and a sum need none, and an unsorted listing costs less). `folder` ends in a
// backslash; the path handed over is `folder` with the name appended, good until the call returns.
template <class OnFile, class OnFolder>
void SearchFolder(std::u16string& folder, bool ordered, OnFile onFile, OnFolder onFolder)
{
    const std::size_t baseLength = folder.size();
    auto hand = [&](bool isFolder, bool isLink, double size) {
        if (isFolder)
            onFolder(folder, isLink);
        else
            onFile(folder, size);
        folder.resize(baseLength);
    };
    if (!ordered) {
        // `folder` grows and shrinks under the calls: the search keeps its own copy of the path.
        const std::u16string base = folder;
        platform::ForEachFolderEntry(base, [&](std::string_view name, const platform::HostFileInfo& info) {
            if (std::all_of(name.begin(), name.end(), [](char c) { return static_cast<unsigned char>(c) < 0x80; }))
                folder.append(name.begin(), name.end());
            else
                folder += platform::ToUtf16(name);
            hand((info.attributes & FILE_ATTRIBUTE_DIRECTORY) != 0, info.isLink, static_cast<double>(info.size));
        });
        return;
    }
    folder += u"*.*";
    WIN32_FIND_DATAW data;
    HANDLE find = FindFirstFileW(folder.c_str(), &data);
    folder.resize(baseLength);
    if (find == INVALID_HANDLE_VALUE)
        return;
    do {
        std::u16string_view name(data.cFileName);
        if (name == u"." || name == u"..")
            continue;
        folder += name;
        hand((data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0,
             (data.dwFileAttributes & FILE_ATTRIBUTE_REPARSE_POINT) != 0, SizeOf(data));
    } while (FindNextFileW(find, &data));
    FindClose(find);
}

void EndWithBackslash(std::u16string& folder)
{
    if (folder.empty() || folder.back() != u'\\')
        folder += u'\\';
}

// The files of the folder and its subfolders as ListFolder gives them (full paths, a folder's
// files where the folder comes, links to folders by the rule of FolderWalk), with their sizes
// from the same search, so no file is looked up a second time.
void ListFilesWithSizes(std::u16string& folder, Listing& listing, FolderWalk& walk)
{
    EndWithBackslash(folder);
    SearchFolder(
        folder, listing.withPaths, [&](const std::u16string& path, double size) { AddFile(listing, path, size); },
        [&](std::u16string& path, bool isLink) {
            if (walk.Enter(path, isLink)) {
                ListFilesWithSizes(path, listing, walk);
                walk.Leave();
            }
        });
}

// One place in a tree's listing: a file already found, or a subfolder whose whole listing goes
// there, with the walk that has entered it.
struct Piece {
    std::u16string folder; // empty for a file
    Listing files;         // the file, or the subfolder's listing
    FolderWalk walk{u""};
};

// A folder's own entries as pieces, in the order of its search; walk is inside the folder.
void SplitFolder(const std::u16string& folder, bool withPaths, const FolderWalk& walk, std::vector<Piece>& pieces)
{
    std::u16string base = folder;
    EndWithBackslash(base);
    auto add = [&](const std::u16string& subfolder) -> Piece& {
        Piece& piece = pieces.emplace_back();
        piece.folder = subfolder;
        piece.files.withPaths = withPaths;
        return piece;
    };
    SearchFolder(
        base, withPaths, [&](const std::u16string& path, double size) { AddFile(add(u"").files, path, size); },
        [&](const std::u16string& path, bool isLink) {
            FolderWalk inside = walk;
            if (inside.Enter(path, isLink))
                add(path).walk = std::move(inside);
        });
}

// The same listing as ListFilesWithSizes, with the subfolders searched by a few threads at once:
// a large tree spends its time waiting on the file system, one entry at a time. The top folders
// are opened up until there are enough subfolders to share out; each subfolder's listing then
// goes back to its own place, so the order is the one a single search gives.
void ListTreeWithSizes(const std::u16string& root, Listing& listing)
{
    const unsigned threads = std::clamp(std::thread::hardware_concurrency(), 1u, 4u);
    std::vector<Piece> pieces;
    SplitFolder(root, listing.withPaths, FolderWalk(root), pieces);
    auto countFolders = [&] {
        return static_cast<unsigned>(
            std::count_if(pieces.begin(), pieces.end(), [](const Piece& p) { return !p.folder.empty(); }));
    };
    // A single subfolder holding everything is opened up in its place; a few rounds at most.
    unsigned folders = countFolders();
    for (int round = 0; round < 3 && threads > 1 && folders > 0 && folders < 2 * threads; ++round) {
        std::vector<Piece> opened;
        for (Piece& piece : pieces) {
            if (piece.folder.empty())
                opened.push_back(std::move(piece));
            else
                SplitFolder(piece.folder, listing.withPaths, piece.walk, opened);
        }
        pieces = std::move(opened);
        folders = countFolders();
    }

    std::atomic<std::size_t> next{0};
    auto work = [&] {
        for (std::size_t i = next++; i < pieces.size(); i = next++)
            if (!pieces[i].folder.empty() && !Aborted())
                ListFilesWithSizes(pieces[i].folder, pieces[i].files, pieces[i].walk);
    };
    std::vector<std::thread> helpers;
    for (unsigned t = 1; t < threads && folders > 1; ++t)
        helpers.emplace_back(work);
    work();
    for (std::thread& helper : helpers)
        helper.join();

    for (Piece& piece : pieces) {
        listing.count += piece.files.count;
        listing.total += piece.files.total;
        if (listing.withPaths) {
            std::move(piece.files.list.begin(), piece.files.list.end(), std::back_inserter(listing.list));
            listing.sizes.insert(listing.sizes.end(), piece.files.sizes.begin(), piece.files.sizes.end());
        }
    }
}

} // namespace

double EstimateFilesItem(const SourceItem& item, const WCHAR* inclFilter, const WCHAR* exclFilter)
{
    Listing listing;
    if (item.kind == SourceFolder) {
        MaskFilter include(true), exclude(false);
        ParseMaskList(include, inclFilter);
        ParseMaskList(exclude, exclFilter);
        // Paths matter only to filters; without them the listing only counts and sums.
        listing.withPaths = include.isActive || exclude.isActive;
        ListTreeWithSizes(item.path, listing);
        if (listing.withPaths) {
            ApplyFilters(listing.list, include, exclude);
            listing.total = 0;
            for (std::size_t i = 0; i < listing.list.size(); ++i)
                if (!listing.list[i].name.IsEmpty())
                    listing.total += listing.sizes[i];
        }
    } else {
        // A file item is never filtered; a missing file counts nothing.
        double size = 0;
        listing.count = 1;
        listing.total = *item.path && FileSize(item.path, size) ? size : 0;
    }
    if (Aborted())
        return 0;
    ProgressSetRange(0, static_cast<int>(listing.count));
    for (std::size_t i = 0; i < listing.count; ++i) {
        ProgressSetPos(static_cast<int>(i + 1));
        if (Aborted())
            return 0;
    }
    return listing.total;
}

double EstimateContactsItem(const SourceItem& item)
{
    std::vector<CString> paths;
    OutlookContactsImpl contacts;
    const WCHAR* folder = GetAppDataPath(nullptr);
    CString folderCopy(folder);
    if (item.kind == SourceContact)
        contacts.ExportOutlookContacts(item.LastName(), item.MiddleName(), item.FirstName(), folderCopy, &paths);
    else
        contacts.ExportOutlookContacts(nullptr, nullptr, nullptr, folderCopy, &paths);
    ProgressSetRange(0, static_cast<int>(paths.size()));
    double total = 0;
    for (size_t i = 0; i < paths.size(); ++i) {
        double size = 0;
        if (FileSize(paths[i], size))
            total += size;
        DeleteFileW(paths[i]);
        ProgressSetPos(static_cast<int>(i + 1));
    }
    return total;
}

double EstimateRegistryItem(const SourceItem& item)
{
    ProgressSetRange(0, 10);
    ProgressSetPos(2);
    CString file(GetAppDataPath(u"~tmp.reg"));
    ExportRegistryItem(item, file);
    double size = 0;
    FileSize(file, size);
    DeleteFileW(file);
    ProgressSetPos(10);
    return size;
}

double BackupTasksList::EstimateTask(int index)
{
    // An empty slot has nothing to estimate, as it has nothing to run.
    if (index < 0 || index >= GetSlotCount() || !tasks[index])
        return 0;
    const BackupTask& task = *tasks[index];
    ProgressStart();
    ProgressSetText(u"Task estimate");
    const int count = static_cast<int>(task.items.size());
    double total = 0;
    for (int i = 0; i < count; ++i) {
        const SourceItem& item = task.items[i];
        ProgressSetText(platform::FormatWide(u"Task estimate, stage %d/%d", i + 1, count).c_str());
        switch (item.kind) {
        case SourceFolder:
        case SourceFile:
            total += EstimateFilesItem(item, task.InclFilter, task.ExclFilter);
            break;
        case SourceAllContacts:
        case SourceContact:
            total += EstimateContactsItem(item);
            break;
        case SourceRegistryKey:
            total += EstimateRegistryItem(item);
            break;
        default:
            break;
        }
        if (Aborted())
            break;
    }
    ProgressHide();
    return total;
}

DWORD EstimateThread(LPVOID)
{
    EstimatedTotal = 0;
    for (int index : EstimateList) {
        LogPrint(u"Estimating task...");
        AddEstimate(theTasksList.EstimateTask(index));
        if (Aborted())
            break;
    }
    PostMessageW(TaskViewPtr.load(), WM_COMMAND, ID_ESTIMATE_FINISHED, 0);
    return 0;
}
