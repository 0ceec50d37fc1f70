/*
 * Implements GetOpenFileNameW as a dialog built in memory and run modally. OpenState carries the
 * caller's OPENFILENAMEW, the current location as shell items, the rows shown, and the answer.
 * RunOpenDialog checks the structure, reads the filter list and builds the template; OpenProc then
 * initialises from the start location and routes list, combo and button events to Navigate,
 * FillList and Open. Navigate is the one path that changes location: it refills the Look in box
 * and the list and sets the Up button. Open turns typed names into full paths, navigates for
 * folders and masks, and otherwise checks the paths and ends the dialog, after which WriteResult
 * formats the answer into the caller's buffer.
 */
#include <algorithm>
#include <cstring>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "platform/controls/Controls.h"
#include "platform/desktop/CommonDialogs.h"
#include "platform/desktop/DialogTemplateWriter.h"
#include "platform/desktop/FolderListing.h"
#include "platform/desktop/ItemIdLists.h"
#include "platform/desktop/OpenDialogPainter.h"
#include "platform/desktop/ShellMemory.h"
#include "platform/desktop/SystemImageList.h"
#include "platform/files/DriveTable.h"
#include "platform/files/FileAttributes.h"
#include "platform/files/WildcardMask.h"
#include "platform/user/Dialogs.h"
#include "platform/user/MessageBox.h"
#include "platform/user/User.h"

namespace platform {
namespace {

// Per thread, so CommDlgExtendedError reports the calling thread's last RunOpenDialog; each call
// clears it first.
thread_local DWORD lastDialogError = 0;

std::mutex lastFolderLock;
// Allocated once and never freed, so it stays usable during static destruction. Every read and
// write in this file happens under lastFolderLock.
std::u16string& LastFolder()
{
    static std::u16string* folder = new std::u16string;
    return *folder;
}

// A filter list is read this far at most: past it, a list without its final empty text ends.
constexpr std::size_t FilterLimit = 0x8000;

// One "Files of type" entry: its text and the masks split from its pattern.
struct FilterEntry {
    std::u16string description;
    std::vector<std::u16string> masks;
};

std::u16string_view TrimSpaces(std::u16string_view text)
{
    while (!text.empty() && text.front() == u' ')
        text.remove_prefix(1);
    while (!text.empty() && text.back() == u' ')
        text.remove_suffix(1);
    return text;
}

// Example: "*.txt; *.doc;;" gives "*.txt" and "*.doc"; empty and blank parts are dropped.
std::vector<std::u16string> SplitMasks(std::u16string_view text)
{
    std::vector<std::u16string> masks;
    while (!text.empty()) {
        std::size_t cut = text.find(u';');
        std::u16string_view mask = TrimSpaces(text.substr(0, cut));
        if (!mask.empty())
            masks.emplace_back(mask);
        text = cut == std::u16string_view::npos ? std::u16string_view{} : text.substr(cut + 1);
    }
    return masks;
}

// Pairs of description and masks; a description without its masks, or with none, is dropped.
std::vector<FilterEntry> ReadFilters(LPCWSTR filter)
{
    std::vector<FilterEntry> entries;
    if (!filter)
        return entries;
    std::size_t at = 0;
    // Reads one NUL-ended text. It returns false at the final empty text or when FilterLimit is
    // reached, and either ends the whole list, so a description with no masks text after it is
    // dropped too.
    auto next = [&](std::u16string& out) {
        out.clear();
        while (at < FilterLimit && filter[at])
            out += filter[at++];
        if (at >= FilterLimit)
            return false;
        ++at;
        return !out.empty();
    };
    std::u16string description, masks;
    // Both texts of a pair must be non-empty; a pair whose masks are all blank is skipped, but
    // reading goes on.
    while (next(description) && next(masks)) {
        FilterEntry entry{description, SplitMasks(masks)};
        if (!entry.masks.empty())
            entries.push_back(std::move(entry));
    }
    return entries;
}

struct Row {
    ShellItem item;
    bool folderLike = false; // opens into a location rather than being chosen
};

// Lives on RunOpenDialog's stack for the dialog's whole run, and the dialog reaches it through
// DWLP_USER. rows matches the list view's items index for index, and lookIn matches the Look in
// box's entries.
struct OpenState {
    OPENFILENAMEW* ofn = nullptr;
    std::u16string title;
    HWND dialog = nullptr;
    HWND list = nullptr;
    std::vector<FilterEntry> filters;
    int filterIndex = 0;
    std::vector<std::u16string> typedMasks; // a mask typed into the name field, until the type changes
    ShellItemPath location;
    std::vector<Row> rows;
    std::vector<ShellItemPath> lookIn;
    // Set while FillList rebuilds the list, so the list's notifications do not act on rows that
    // are being replaced.
    bool filling = false;
    // Geometry for sizing: the client size and each child's rectangle when the dialog was made.
    SIZE initialClient{};
    std::vector<std::pair<HWND, RECT>> initialRects;
    // The answer.
    std::u16string resultFolder;
    std::vector<std::u16string> resultNames;
    bool readOnlyChecked = false;
};

// Paths with a drive letter (including drive-relative ones such as "C:a") and UNC paths count as
// absolute.
bool IsAbsolute(std::u16string_view path)
{
    return (path.size() >= 2 && path[1] == u':') || (path.size() >= 2 && path[0] == u'\\' && path[1] == u'\\');
}

std::u16string Join(std::u16string folder, std::u16string_view name)
{
    if (!folder.empty() && folder.back() != u'\\')
        folder += u'\\';
    return folder + std::u16string(name);
}

// Resolves "." and ".." and doubled separators; a ".." above the root stays at the root.
std::u16string Normalise(std::u16string_view path)
{
    std::u16string root;
    // Example: "C:\a\.\b\..\..\..\c" gives root "C:\" and parts a, then a b, then a, then none
    // twice, then c, so the result is "C:\c".
    if (path.size() >= 2 && path[1] == u':') {
        root = std::u16string(path.substr(0, 2)) + u"\\";
        path.remove_prefix(std::min<std::size_t>(path.size(), 3));
    }
    std::vector<std::u16string> parts;
    while (!path.empty()) {
        std::size_t cut = path.find(u'\\');
        std::u16string_view part = path.substr(0, cut);
        if (part == u"..") {
            if (!parts.empty())
                parts.pop_back();
        } else if (!part.empty() && part != u".") {
            parts.emplace_back(part);
        }
        path = cut == std::u16string_view::npos ? std::u16string_view{} : path.substr(cut + 1);
    }
    std::u16string out = root;
    for (std::size_t i = 0; i < parts.size(); ++i)
        out += (i ? u"\\" : u"") + parts[i];
    return out;
}

// An empty path never reaches GetFileAttributesW and counts as neither a file nor a folder.
DWORD Attributes(const std::u16string& path) { return path.empty() ? INVALID_FILE_ATTRIBUTES : GetFileAttributesW(path.c_str()); }
bool IsFolder(const std::u16string& path)
{
    DWORD a = Attributes(path);
    return a != INVALID_FILE_ATTRIBUTES && (a & FILE_ATTRIBUTE_DIRECTORY);
}
bool IsFile(const std::u16string& path)
{
    DWORD a = Attributes(path);
    return a != INVALID_FILE_ATTRIBUTES && !(a & FILE_ATTRIBUTE_DIRECTORY);
}

// Returns the parent path and keeps the root's backslash: "C:\a" gives "C:\", and "C:\a\b" gives
// "C:\a". A name without a separator gives empty.
std::u16string FolderOf(const std::u16string& path)
{
    std::size_t cut = path.rfind(u'\\');
    if (cut == std::u16string::npos)
        return {};
    return path.substr(0, cut == 2 && path[1] == u':' ? 3 : cut);
}
std::u16string NameOf(const std::u16string& path)
{
    std::size_t cut = path.rfind(u'\\');
    return cut == std::u16string::npos ? path : path.substr(cut + 1);
}

// Typed masks take priority over the chosen type. With no filters at all, every file matches
// "*.*".
std::vector<std::u16string> ActiveMasks(const OpenState& state)
{
    if (!state.typedMasks.empty())
        return state.typedMasks;
    if (state.filterIndex >= 0 && state.filterIndex < static_cast<int>(state.filters.size()))
        return state.filters[static_cast<std::size_t>(state.filterIndex)].masks;
    return {u"*.*"};
}

// At the desktop, My Documents and My Computer come first, then the desktop folder's own entries.
// My Computer shows only its drives. Elsewhere, folders always show and files only when a mask
// matches. A location with no file-system path stops after its virtual rows.
std::vector<Row> RowsOf(const OpenState& state)
{
    std::vector<Row> rows;
    const ShellItemPath& at = state.location;
    if (at.empty()) {
        rows.push_back({{ShellItemKind::MyDocuments, {}}, true});
        rows.push_back({{ShellItemKind::MyComputer, {}}, true});
    } else if (at.back().kind == ShellItemKind::MyComputer) {
        for (const DriveEntry& drive : AllDrives())
            rows.push_back({{ShellItemKind::Drive, std::u16string{drive.letter, u':', u'\\'}}, true});
        return rows;
    }
    std::u16string folder = FileSystemPath(at);
    if (folder.empty())
        return rows;
    std::vector<std::u16string> masks = ActiveMasks(state);
    for (ListedEntry& entry : ListShellEntries(folder, false)) {
        if (!entry.folder) {
            bool shown = std::any_of(masks.begin(), masks.end(),
                [&](const std::u16string& mask) { return MatchesWindowsMask(entry.name, mask); });
            if (!shown)
                continue;
        }
        rows.push_back({{ShellItemKind::Folder, std::move(entry.name)}, entry.folder});
    }
    return rows;
}

int RowIcon(const OpenState& state, const Row& row)
{
    switch (row.item.kind) {
    case ShellItemKind::MyComputer: return SystemIconIndex(ShellIconKind::MyComputer);
    case ShellItemKind::MyDocuments: return SystemIconIndex(ShellIconKind::MyDocuments);
    // Drive icons come from SHGetFileInfoW on a temporary id list of the drive under the current
    // location, freed right after the call.
    case ShellItemKind::Drive: {
        ShellItemPath items = state.location;
        items.push_back(row.item);
        LPITEMIDLIST list = WriteIdList(items);
        SHFILEINFOW info{};
        SHGetFileInfoW(reinterpret_cast<LPCWSTR>(list), 0, &info, sizeof info, SHGFI_PIDL | SHGFI_SYSICONINDEX | SHGFI_SMALLICON);
        CoTaskMemFree(list);
        return info.iIcon;
    }
    case ShellItemKind::Folder: break;
    }
    // Files take their icon from their name alone: the listing already told which are folders.
    return SystemIconIndex(row.folderLike ? ShellIconKind::Folder : FileIconKind(row.item.name));
}

// Redraw is off while the items are replaced. Items are inserted in rows order, so a list index is
// also a rows index, which SelectedRows, ShowSelection and ActivateRow rely on.
void FillList(OpenState& state)
{
    state.filling = true;
    state.rows = RowsOf(state);
    SendMessageW(state.list, WM_SETREDRAW, FALSE, 0);
    SendMessageW(state.list, LVM_DELETEALLITEMS, 0, 0);
    for (std::size_t i = 0; i < state.rows.size(); ++i) {
        ShellItemPath items{state.rows[i].item};
        // Folder and file rows show their name, drive rows a label such as "Local Disk (C:)", and
        // virtual rows their shell name.
        std::u16string text = state.rows[i].item.kind == ShellItemKind::Folder ? state.rows[i].item.name
            : state.rows[i].item.kind == ShellItemKind::Drive                  ? DisplayName({{ShellItemKind::MyComputer, {}}, state.rows[i].item})
                                                                               : DisplayName(items);
        LVITEMW item{};
        item.mask = LVIF_TEXT | LVIF_IMAGE | LVIF_PARAM;
        item.iItem = static_cast<int>(i);
        item.pszText = text.data();
        item.iImage = RowIcon(state, state.rows[i]);
        item.lParam = static_cast<LPARAM>(i);
        SendMessageW(state.list, LVM_INSERTITEMW, 0, reinterpret_cast<LPARAM>(&item));
    }
    SendMessageW(state.list, WM_SETREDRAW, TRUE, 0);
    InvalidateRect(state.list, nullptr, TRUE);
    state.filling = false;
}

// Items match by kind and by name without regard to case, so "C:\Docs" and "c:\docs" are one
// location.
bool StartsWith(const ShellItemPath& path, const ShellItemPath& prefix)
{
    return prefix.size() <= path.size() && std::equal(prefix.begin(), prefix.end(), path.begin(),
        [](const ShellItem& a, const ShellItem& b) { return a.kind == b.kind && FoldCase(a.name) == FoldCase(b.name); });
}

// Desktop, My Documents, My Computer and its drives, with the current location's chain under the
// item it lies in.
void FillLookIn(OpenState& state)
{
    state.lookIn.clear();
    auto addChain = [&](const ShellItemPath& base) {
        state.lookIn.push_back(base);
        if (StartsWith(state.location, base))
            for (std::size_t n = base.size() + 1; n <= state.location.size(); ++n) {
                ShellItemPath step(state.location.begin(), state.location.begin() + static_cast<std::ptrdiff_t>(n));
                if (step.back().kind != ShellItemKind::Folder)
                    break;
                state.lookIn.push_back(step);
            }
    };
    addChain({});
    addChain({{ShellItemKind::MyDocuments, {}}});
    // My Computer is added alone; its drives follow as their own bases with their own chains.
    state.lookIn.push_back({{ShellItemKind::MyComputer, {}}});
    for (const DriveEntry& drive : AllDrives())
        addChain({{ShellItemKind::MyComputer, {}}, {ShellItemKind::Drive, std::u16string{drive.letter, u':', u'\\'}}});
    HWND combo = GetDlgItem(state.dialog, OpenLookInId);
    SendMessageW(combo, CB_RESETCONTENT, 0, 0);
    int selected = 0;
    for (std::size_t i = 0; i < state.lookIn.size(); ++i) {
        const ShellItemPath& entry = state.lookIn[i];
        // The list's order shows the nesting; leading spaces would push the closed box's text aside.
        std::u16string text = DisplayName(entry);
        SendMessageW(combo, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(text.c_str()));
        // The entry equal to the location is selected; if none matches, the first entry (the
        // desktop) stays selected.
        if (entry.size() == state.location.size() && StartsWith(state.location, entry))
            selected = static_cast<int>(i);
    }
    SendMessageW(combo, CB_SETCURSEL, static_cast<WPARAM>(selected), 0);
}

// Every change of location goes through here so the Look in box, the list and the Up button stay
// in step; Up is disabled only at the desktop.
void Navigate(OpenState& state, ShellItemPath location)
{
    state.location = std::move(location);
    FillLookIn(state);
    FillList(state);
    EnableWindow(GetDlgItem(state.dialog, OpenUpId), !state.location.empty());
}

std::u16string CurrentFolder(const OpenState& state) { return FileSystemPath(state.location); }

std::u16string Text(HWND hwnd)
{
    int length = GetWindowTextLengthW(hwnd);
    // GetWindowTextW needs room for the terminator, so the buffer has one extra unit and is then
    // cut to the reported length.
    std::u16string text(static_cast<std::size_t>(length) + 1, u'\0');
    GetWindowTextW(hwnd, text.data(), length + 1);
    text.resize(static_cast<std::size_t>(std::max(length, 0)));
    return text;
}

std::vector<int> SelectedRows(const OpenState& state)
{
    std::vector<int> rows;
    // Starting from -1 finds the first selected item, then each one after i, until -1 ends the
    // loop.
    int i = -1;
    while ((i = static_cast<int>(SendMessageW(state.list, LVM_GETNEXTITEM, static_cast<WPARAM>(i), LVNI_SELECTED))) >= 0)
        rows.push_back(i);
    return rows;
}

// The chosen files into the name field: one name, or each in quotes.
void ShowSelection(OpenState& state)
{
    // Folder-like rows are left out, and a selection of folders only leaves the field as it was.
    std::vector<std::u16string> names;
    for (int i : SelectedRows(state)) {
        const Row& row = state.rows[static_cast<std::size_t>(i)];
        if (!row.folderLike)
            names.push_back(row.item.name);
    }
    if (names.empty())
        return;
    std::u16string text;
    if (names.size() == 1) {
        text = names[0];
    } else {
        for (const std::u16string& name : names)
            text += (text.empty() ? u"\"" : u" \"") + name + u"\"";
    }
    SetDlgItemTextW(state.dialog, OpenNameId, text.c_str());
}

// The names of the field: quoted names each (with multiple selection), else the whole text.
std::vector<std::u16string> TypedNames(const std::u16string& text, bool multiple)
{
    std::vector<std::u16string> names;
    // Without multiple selection, or with no quote, the trimmed text is one name, so a single name
    // may hold spaces.
    if (!multiple || text.find(u'"') == std::u16string::npos) {
        std::u16string_view t = TrimSpaces(text);
        if (!t.empty())
            names.emplace_back(t);
        return names;
    }
    // A quoted name runs to the next quote or to the end, and an unquoted one runs to the next
    // space. Example: "a b.txt" c.txt gives "a b.txt" and "c.txt".
    std::size_t at = 0;
    while (at < text.size()) {
        if (text[at] == u' ') {
            ++at;
            continue;
        }
        std::size_t end;
        std::u16string name;
        if (text[at] == u'"') {
            end = text.find(u'"', at + 1);
            name = text.substr(at + 1, end == std::u16string::npos ? std::u16string::npos : end - at - 1);
            at = end == std::u16string::npos ? text.size() : end + 1;
        } else {
            end = text.find(u' ', at);
            name = text.substr(at, end == std::u16string::npos ? std::u16string::npos : end - at);
            at = end == std::u16string::npos ? text.size() : end;
        }
        if (!name.empty())
            names.push_back(std::move(name));
    }
    return names;
}

// Returns the button pressed, such as IDYES.
int Ask(OpenState& state, const std::u16string& text, UINT type)
{
    return MessageBoxW(state.dialog, text.c_str(), state.title.c_str(), type);
}

// Checks one full path against the flags; false (after telling the user) when the dialog stays.
bool Acceptable(OpenState& state, std::u16string& path)
{
    const DWORD flags = state.ofn->Flags;
    if (IsFile(path))
        return true;
    std::u16string name = NameOf(path);
    // A name with no dot gets the default extension when that file exists, or when the file need
    // not exist. path is changed in place, so the caller goes on with the longer name. Example:
    // "report" with lpstrDefExt "txt" becomes "report.txt".
    if (state.ofn->lpstrDefExt && *state.ofn->lpstrDefExt && name.find(u'.') == std::u16string::npos) {
        std::u16string withExtension = path + u"." + state.ofn->lpstrDefExt;
        if (IsFile(withExtension) || !(flags & OFN_FILEMUSTEXIST)) {
            path = withExtension;
            if (IsFile(path))
                return true;
        }
    }
    // A missing folder is reported before a missing file, and the create prompt is reached only
    // when the file need not exist.
    if ((flags & (OFN_PATHMUSTEXIST | OFN_FILEMUSTEXIST)) && !IsFolder(FolderOf(path))) {
        Ask(state, path + u"\nThe path does not exist.\nCheck the path and try again.", MB_OK | MB_ICONEXCLAMATION);
        return false;
    }
    if (flags & OFN_FILEMUSTEXIST) {
        Ask(state, NameOf(path) + u"\nThe file cannot be found.\nCheck the file name and try again.",
            MB_OK | MB_ICONEXCLAMATION);
        return false;
    }
    if (flags & OFN_CREATEPROMPT)
        return Ask(state, path + u"\nThis file does not exist.\nDo you want to create it?", MB_YESNO | MB_ICONQUESTION)
            == IDYES;
    return true;
}

// Stores the answer for WriteResult and the folder as the start for later dialogs, reading the
// read-only box while the dialog still exists.
void Accept(OpenState& state, std::u16string folder, std::vector<std::u16string> names)
{
    state.resultFolder = std::move(folder);
    state.resultNames = std::move(names);
    state.readOnlyChecked = IsDlgButtonChecked(state.dialog, OpenReadOnlyId) == BST_CHECKED;
    {
        std::lock_guard guard(lastFolderLock);
        LastFolder() = state.resultFolder;
    }
    EndDialog(state.dialog, IDOK);
}

// Works from the name field's text; the list's selection matters only when that text is empty.
void Open(OpenState& state)
{
    HWND nameField = GetDlgItem(state.dialog, OpenNameId);
    std::u16string text = Text(nameField);
    std::vector<int> selected = SelectedRows(state);
    bool multiple = state.ofn->Flags & OFN_ALLOWMULTISELECT;
    std::vector<std::u16string> names = TypedNames(text, multiple);
    if (names.empty()) {
        // Enter on a folder (or a drive, My Computer...) in the list opens it.
        if (selected.size() == 1 && state.rows[static_cast<std::size_t>(selected[0])].folderLike) {
            ShellItemPath next = state.location;
            next.push_back(state.rows[static_cast<std::size_t>(selected[0])].item);
            Navigate(state, std::move(next));
        }
        return;
    }
    std::u16string folder = CurrentFolder(state);
    std::vector<std::u16string> paths;
    for (const std::u16string& name : names) {
        // A relative name needs a file-system folder, and at My Computer there is none.
        if (!IsAbsolute(name) && folder.empty()) {
            Ask(state, name + u"\nThe path does not exist.\nCheck the path and try again.", MB_OK | MB_ICONEXCLAMATION);
            return;
        }
        // A name starting with "\" is taken from the current drive, and other relative names from
        // the current folder; then each path is normalised. Example: in "C:\a", "..\b.txt" becomes
        // "C:\b.txt" and "\c.txt" becomes "C:\c.txt".
        std::u16string full = IsAbsolute(name) ? name
            : (name[0] == u'\\' && folder.size() >= 2) ? folder.substr(0, 2) + name
                                                      : Join(folder, name);
        paths.push_back(Normalise(full));
    }
    // Only a single name can navigate or set a mask; several names are always treated as files.
    if (paths.size() == 1) {
        std::u16string& path = paths[0];
        std::u16string last = NameOf(path);
        if (HasWildcards(last)) {
            // A mask shows the matching files of its folder.
            std::u16string maskFolder = FolderOf(path);
            // The mask stays in force until the type combo changes.
            state.typedMasks = SplitMasks(last);
            if (IsFolder(maskFolder)) {
                // Navigates only when the mask names another folder; in the current folder only
                // the list is refilled.
                if (auto items = ItemsOfPath(maskFolder); items && !(FoldCase(maskFolder) == FoldCase(folder)))
                    Navigate(state, *items);
                else
                    FillList(state);
            }
            return;
        }
        // A folder name opens that folder and clears the field. A folder that ItemsOfPath refuses
        // leaves everything as it was.
        if (IsFolder(path)) {
            if (auto items = ItemsOfPath(path)) {
                SetWindowTextW(nameField, u"");
                Navigate(state, *items);
            }
            return;
        }
    }
    // Each path is checked in order and may gain the default extension; the first refusal keeps
    // the dialog open.
    for (std::u16string& path : paths)
        if (!Acceptable(state, path))
            return;
    // The answer holds one folder, so every name must share it, compared without regard to case.
    std::u16string resultFolder = FolderOf(paths[0]);
    bool oneFolder = std::all_of(paths.begin(), paths.end(),
        [&](const std::u16string& p) { return FoldCase(FolderOf(p)) == FoldCase(resultFolder); });
    if (!oneFolder) {
        Ask(state, u"The files must all be in one folder.", MB_OK | MB_ICONEXCLAMATION);
        return;
    }
    std::vector<std::u16string> resultNames;
    for (const std::u16string& path : paths)
        resultNames.push_back(NameOf(path));
    Accept(state, resultFolder, std::move(resultNames));
}

void GoUp(OpenState& state)
{
    if (state.location.empty())
        return;
    ShellItemPath up = state.location;
    up.pop_back();
    Navigate(state, std::move(up));
}

// Folder-like rows open in place. A file row is put into the name field and goes through Open as
// if typed.
void ActivateRow(OpenState& state, int index)
{
    if (index < 0 || index >= static_cast<int>(state.rows.size()))
        return;
    const Row& row = state.rows[static_cast<std::size_t>(index)];
    if (row.folderLike) {
        ShellItemPath next = state.location;
        next.push_back(row.item);
        Navigate(state, std::move(next));
        return;
    }
    SetDlgItemTextW(state.dialog, OpenNameId, row.item.name.c_str());
    Open(state);
}

// Records client-relative rectangles of every child right after the first layout, so Relayout
// always works from the designed positions rather than from earlier resizes.
void RememberGeometry(OpenState& state)
{
    RECT client{};
    GetClientRect(state.dialog, &client);
    state.initialClient = {client.right, client.bottom};
    for (HWND child = GetWindow(state.dialog, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT)) {
        RECT r{};
        GetWindowRect(child, &r);
        MapWindowPoints(nullptr, state.dialog, reinterpret_cast<POINT*>(&r), 2);
        state.initialRects.push_back({child, r});
    }
}

// The list takes what the dialog grows by; the fields widen; the buttons keep to the right and
// the lower rows to the bottom.
void Relayout(OpenState& state, int width, int height)
{
    // Sizes below the initial one count as no growth; WM_GETMINMAXINFO also keeps the dialog from
    // getting smaller.
    int dx = std::max(0, width - static_cast<int>(state.initialClient.cx));
    int dy = std::max(0, height - static_cast<int>(state.initialClient.cy));
    LONG listBottom = 0;
    // The list's initial bottom divides the layout: children starting below it (the labels and the
    // read-only box) move down with the growth.
    for (auto& [child, r] : state.initialRects)
        if (GetDlgCtrlID(child) == OpenListId)
            listBottom = r.bottom;
    for (auto& [child, r] : state.initialRects) {
        int id = GetDlgCtrlID(child);
        RECT n = r;
        if (id == OpenListId) {
            n.right += dx;
            n.bottom += dy;
        } else if (id == OpenLookInId) {
            n.right += dx;
        } else if (id == OpenUpId) {
            OffsetRect(&n, dx, 0);
        } else if (id == IDOK || id == IDCANCEL) {
            OffsetRect(&n, dx, dy);
        } else if (id == OpenNameId || id == OpenTypeId) {
            OffsetRect(&n, 0, dy);
            n.right += dx;
        } else if (r.top >= listBottom) {
            OffsetRect(&n, 0, dy);
        }
        SetWindowPos(child, nullptr, n.left, n.top, n.right - n.left, n.bottom - n.top, SWP_NOZORDER | SWP_NOACTIVATE);
    }
    // The single column follows the dialog's width, never narrower than 40 pixels.
    if (state.list)
        SendMessageW(state.list, LVM_SETCOLUMNWIDTH, 0, std::max<LONG>(40, width - 40));
}

// Tries, in order: the folder of the given file name, the initial directory, the last folder
// accepted by an open dialog, then My Documents. The name part of lpstrFile is handed back whether
// or not its folder is used.
ShellItemPath StartLocation(const OPENFILENAMEW& ofn, std::u16string& initialName)
{
    if (ofn.lpstrFile && ofn.lpstrFile[0]) {
        // Reading stops at nMaxFile characters even when the buffer holds no NUL.
        std::u16string given(ofn.lpstrFile, std::find(ofn.lpstrFile, ofn.lpstrFile + ofn.nMaxFile, u'\0'));
        initialName = NameOf(given);
        std::u16string folder = FolderOf(given);
        if (IsAbsolute(folder) && IsFolder(folder))
            if (auto items = ItemsOfPath(folder))
                return *items;
    }
    if (ofn.lpstrInitialDir && ofn.lpstrInitialDir[0] && IsFolder(ofn.lpstrInitialDir))
        if (auto items = ItemsOfPath(Normalise(ofn.lpstrInitialDir)))
            return *items;
    std::u16string last;
    {
        std::lock_guard guard(lastFolderLock);
        last = LastFolder();
    }
    if (!last.empty() && IsFolder(last))
        if (auto items = ItemsOfPath(last))
            return *items;
    return {{ShellItemKind::MyDocuments, {}}};
}

void Initialise(OpenState& state, HWND dialog)
{
    state.dialog = dialog;
    state.list = GetDlgItem(dialog, OpenListId);
    const OPENFILENAMEW& ofn = *state.ofn;
    SendMessageW(state.list, LVM_SETIMAGELIST, LVSIL_SMALL, reinterpret_cast<LPARAM>(SystemImageList(true)));
    RECT listRect{};
    GetClientRect(state.list, &listRect);
    LVCOLUMNW column{};
    column.mask = LVCF_WIDTH;
    column.cx = std::max<LONG>(40, listRect.right - 4);
    SendMessageW(state.list, LVM_INSERTCOLUMNW, 0, reinterpret_cast<LPARAM>(&column));

    HWND types = GetDlgItem(dialog, OpenTypeId);
    for (const FilterEntry& f : state.filters)
        SendMessageW(types, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(f.description.c_str()));
    // nFilterIndex counts from 1; 0 or a value out of range selects the first type.
    state.filterIndex = ofn.nFilterIndex >= 1 && ofn.nFilterIndex <= state.filters.size() ? static_cast<int>(ofn.nFilterIndex) - 1 : 0;
    SendMessageW(types, CB_SETCURSEL, static_cast<WPARAM>(state.filterIndex), 0);
    if (ofn.Flags & OFN_READONLY)
        CheckDlgButton(dialog, OpenReadOnlyId, BST_CHECKED);

    std::u16string initialName;
    ShellItemPath start = StartLocation(ofn, initialName);
    // A name with wildcards in lpstrFile becomes the starting mask instead of the field's text.
    if (HasWildcards(initialName))
        state.typedMasks = SplitMasks(initialName);
    else if (!initialName.empty())
        SetDlgItemTextW(dialog, OpenNameId, initialName.c_str());
    Navigate(state, std::move(start));
    // Geometry is taken after the first Navigate; the rectangles are client-relative, so centring
    // afterwards does not change them.
    RememberGeometry(state);
    platform::ui::CentreDialogOnOwner(dialog);
}

INT_PTR CALLBACK OpenProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam)
{
    // state is null until WM_INITDIALOG stores it, so the later cases that use it check it first.
    auto* state = reinterpret_cast<OpenState*>(GetWindowLongPtrW(dialog, DWLP_USER));
    switch (message) {
    case WM_INITDIALOG:
        SetWindowLongPtrW(dialog, DWLP_USER, lParam);
        Initialise(*reinterpret_cast<OpenState*>(lParam), dialog);
        // Returning FALSE from WM_INITDIALOG keeps the focus set here instead of the default.
        SetFocus(GetDlgItem(dialog, OpenNameId));
        return FALSE;
    case WM_SIZE:
        // With no recorded geometry yet, sizing messages during creation are ignored.
        if (state && !state->initialRects.empty())
            Relayout(*state, LOWORD(static_cast<DWORD>(lParam)), HIWORD(static_cast<DWORD>(lParam)));
        return FALSE;
    case WM_GETMINMAXINFO:
        // The initial client size, converted to a window size for the dialog's styles, becomes the
        // minimum tracking size.
        if (state && state->initialClient.cx) {
            RECT frame{0, 0, state->initialClient.cx, state->initialClient.cy};
            AdjustWindowRectEx(&frame, static_cast<DWORD>(GetWindowLongPtrW(dialog, GWL_STYLE)), FALSE,
                static_cast<DWORD>(GetWindowLongPtrW(dialog, GWL_EXSTYLE)));
            auto* info = reinterpret_cast<MINMAXINFO*>(lParam);
            info->ptMinTrackSize = {frame.right - frame.left, frame.bottom - frame.top};
        }
        return FALSE;
    case WM_DRAWITEM: {
        auto* item = reinterpret_cast<DRAWITEMSTRUCT*>(lParam);
        if (item->CtlID != static_cast<UINT>(OpenUpId))
            return FALSE;
        PaintUpButton(item->hDC, item->rcItem, item->itemState);
        return TRUE;
    }
    case WM_NOTIFY: {
        auto* header = reinterpret_cast<NMHDR*>(lParam);
        // Notifications raised while FillList deletes and inserts items are ignored, so they do
        // not rewrite the name field.
        if (!state || header->idFrom != static_cast<UINT_PTR>(OpenListId) || state->filling)
            return FALSE;
        if (header->code == LVN_ITEMCHANGED) {
            auto* change = reinterpret_cast<NMLISTVIEW*>(lParam);
            // Only a change of the selected bit refreshes the name field, not focus or other state
            // changes.
            if ((change->uChanged & LVIF_STATE) && ((change->uNewState ^ change->uOldState) & LVIS_SELECTED))
                ShowSelection(*state);
        } else if (header->code == NM_DBLCLK) {
            ActivateRow(*state, reinterpret_cast<NMITEMACTIVATE*>(lParam)->iItem);
        } else if (header->code == LVN_KEYDOWN && reinterpret_cast<NMLVKEYDOWN*>(lParam)->wVKey == VK_BACK) {
            GoUp(*state);
        }
        return FALSE;
    }
    case WM_COMMAND: {
        if (!state)
            return FALSE;
        WORD id = LOWORD(wParam);
        WORD code = HIWORD(wParam);
        // IDOK comes from the Open button or Enter; Open decides whether the dialog ends.
        if (id == IDOK) {
            Open(*state);
        } else if (id == IDCANCEL) {
            EndDialog(dialog, IDCANCEL);
        } else if (id == OpenUpId && code == BN_CLICKED) {
            GoUp(*state);
        } else if (id == OpenLookInId && code == CBN_SELCHANGE) {
            // Entries are indexed like lookIn; CB_ERR (-1) turns into a huge size_t and fails the
            // bound check.
            auto index = static_cast<std::size_t>(SendMessageW(GetDlgItem(dialog, OpenLookInId), CB_GETCURSEL, 0, 0));
            if (index < state->lookIn.size())
                Navigate(*state, state->lookIn[index]);
        } else if (id == OpenTypeId && code == CBN_SELCHANGE) {
            auto index = static_cast<int>(SendMessageW(GetDlgItem(dialog, OpenTypeId), CB_GETCURSEL, 0, 0));
            if (index >= 0) {
                // A new type drops any typed mask, so the list shows that type's masks.
                state->filterIndex = index;
                state->typedMasks.clear();
                FillList(*state);
            }
        } else {
            return FALSE;
        }
        return TRUE;
    }
    default: return FALSE;
    }
}

std::vector<BYTE> BuildTemplate(const OPENFILENAMEW& ofn, const std::u16string& title)
{
    // The template is in dialog units. The read-only box adds a 12-unit row only when
    // OFN_HIDEREADONLY is clear, and LVS_SINGLESEL is left off only with OFN_ALLOWMULTISELECT.
    bool readOnly = !(ofn.Flags & OFN_HIDEREADONLY);
    bool multiple = ofn.Flags & OFN_ALLOWMULTISELECT;
    DWORD style = WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME | WS_CLIPCHILDREN;
    if (ofn.Flags & OFN_ENABLESIZING)
        style |= WS_THICKFRAME;
    DialogTemplateWriter t(style, 280, readOnly ? 164 : 152, title);
    t.Add(DialogStaticClass, WS_CHILD | WS_VISIBLE | SS_LEFT, 7, 9, 40, 8, 0xFFFF, u"Look &in:");
    t.Add(DialogComboBoxClass, WS_CHILD | WS_VISIBLE | WS_TABSTOP | WS_VSCROLL | CBS_DROPDOWNLIST, 50, 6, 186, 150,
        OpenLookInId, u"");
    t.Add(DialogButtonClass, WS_CHILD | WS_VISIBLE | BS_OWNERDRAW, 241, 5, 16, 14, OpenUpId, u"Up One Level");
    t.Add(u"SysListView32",
        WS_CHILD | WS_VISIBLE | WS_TABSTOP | WS_BORDER | LVS_REPORT | LVS_NOCOLUMNHEADER | LVS_SHOWSELALWAYS
            | (multiple ? 0 : LVS_SINGLESEL),
        7, 24, 266, 88, OpenListId, u"", WS_EX_CLIENTEDGE);
    t.Add(DialogStaticClass, WS_CHILD | WS_VISIBLE | SS_LEFT, 7, 120, 50, 8, 0xFFFF, u"File &name:");
    t.Add(DialogEditClass, WS_CHILD | WS_VISIBLE | WS_TABSTOP | WS_BORDER | ES_AUTOHSCROLL, 60, 118, 150, 12,
        OpenNameId, u"");
    t.Add(DialogButtonClass, WS_CHILD | WS_VISIBLE | WS_TABSTOP | BS_DEFPUSHBUTTON, 216, 117, 57, 14, IDOK, u"&Open");
    t.Add(DialogStaticClass, WS_CHILD | WS_VISIBLE | SS_LEFT, 7, 137, 50, 8, 0xFFFF, u"Files of &type:");
    t.Add(DialogComboBoxClass, WS_CHILD | WS_VISIBLE | WS_TABSTOP | WS_VSCROLL | CBS_DROPDOWNLIST, 60, 135, 150, 100,
        OpenTypeId, u"");
    t.Add(DialogButtonClass, WS_CHILD | WS_VISIBLE | WS_TABSTOP | BS_PUSHBUTTON, 216, 134, 57, 14, IDCANCEL, u"Cancel");
    if (readOnly)
        t.Add(DialogButtonClass, WS_CHILD | WS_VISIBLE | WS_TABSTOP | BS_AUTOCHECKBOX, 60, 151, 100, 10, OpenReadOnlyId,
            u"Open as &read-only");
    return t.Bytes();
}

// Writes the answer into the caller's buffer; false (with the size needed in its first two
// characters) when it does not fit.
bool WriteResult(OPENFILENAMEW& ofn, const OpenState& state, DWORD& needed)
{
    std::u16string out;
    WORD offset = 0;
    WORD extension = 0;
    // One name gives "folder\name" plus a NUL. nFileOffset points at the name, and nFileExtension
    // points after its last dot, at the end when there is no dot, and stays 0 for a trailing dot.
    // Example: "C:\a" and "b.txt" give offset 5 and extension 7.
    if (state.resultNames.size() == 1) {
        out = Join(state.resultFolder, state.resultNames[0]);
        offset = static_cast<WORD>(out.size() - state.resultNames[0].size());
        std::size_t dot = state.resultNames[0].rfind(u'.');
        if (dot == std::u16string::npos)
            extension = static_cast<WORD>(out.size());
        else if (dot + 1 < state.resultNames[0].size())
            extension = static_cast<WORD>(offset + dot + 1);
        out += u'\0';
    } else {
        // Several names give the folder, each name, then an empty text, all separated by NULs;
        // nFileOffset points at the first name.
        out = state.resultFolder + u'\0';
        offset = static_cast<WORD>(out.size());
        for (const std::u16string& name : state.resultNames)
            out += name + u'\0';
        out += u'\0';
    }
    // Counts every character, the NULs included.
    needed = static_cast<DWORD>(out.size());
    if (out.size() > ofn.nMaxFile) {
        if (ofn.nMaxFile >= 2) {
            // The low 16 bits go in the first character and the high 16 bits in the second.
            ofn.lpstrFile[0] = static_cast<WCHAR>(needed & 0xFFFF);
            ofn.lpstrFile[1] = static_cast<WCHAR>(needed >> 16);
        }
        return false;
    }
    std::copy(out.begin(), out.end(), ofn.lpstrFile);
    ofn.nFileOffset = offset;
    ofn.nFileExtension = extension;
    if (ofn.lpstrFileTitle && ofn.nMaxFileTitle && state.resultNames.size() == 1) {
        const std::u16string& name = state.resultNames[0];
        // The file title is cut to fit its buffer with room for the NUL, and is written only for a
        // single name.
        std::size_t n = std::min<std::size_t>(name.size(), ofn.nMaxFileTitle - 1);
        std::copy_n(name.begin(), n, ofn.lpstrFileTitle);
        ofn.lpstrFileTitle[n] = 0;
    }
    return true;
}

} // namespace

void ForgetLastOpenFolder()
{
    std::lock_guard guard(lastFolderLock);
    LastFolder().clear();
}

} // namespace platform

DWORD CommDlgExtendedError() { return platform::lastDialogError; }

namespace platform {

// When growable is given, an answer too big for lpstrFile is written again into growable, sized to
// fit, with lpstrFile and nMaxFile pointed at it. Without it, a buffer that is too small fails
// with FNERR_BUFFERTOOSMALL.
BOOL RunOpenDialog(LPOPENFILENAMEW ofn, std::vector<WCHAR>* growable)
{
    lastDialogError = 0;
    if (!ofn) {
        lastDialogError = CDERR_INITIALIZATION;
        return FALSE;
    }
    // Both the full structure size and the older 4.0 size are accepted.
    if (ofn->lStructSize != sizeof(OPENFILENAMEW) && ofn->lStructSize != OPENFILENAME_SIZE_VERSION_400W) {
        lastDialogError = CDERR_STRUCTSIZE;
        return FALSE;
    }
    if (!ofn->lpstrFile || ofn->nMaxFile == 0) {
        lastDialogError = CDERR_INITIALIZATION;
        return FALSE;
    }
    RegisterShellDialogClasses();
    OpenState state;
    state.ofn = ofn;
    state.title = ofn->lpstrTitle && *ofn->lpstrTitle ? ofn->lpstrTitle : u"Open";
    state.filters = ReadFilters(ofn->lpstrFilter);
    std::vector<BYTE> bytes = BuildTemplate(*ofn, state.title);
    INT_PTR answer = platform::ui::DialogBoxFromTemplate(ofn->hInstance, bytes.data(), bytes.size(), ofn->hwndOwner,
        OpenProc, reinterpret_cast<LPARAM>(&state));
    // -1 means the dialog could not be created.
    if (answer == -1) {
        lastDialogError = CDERR_INITIALIZATION;
        return FALSE;
    }
    // Cancel returns FALSE and leaves the error at 0.
    if (answer != IDOK)
        return FALSE;
    DWORD needed = 0;
    if (!WriteResult(*ofn, state, needed)) {
        if (!growable) {
            lastDialogError = FNERR_BUFFERTOOSMALL;
            return FALSE;
        }
        growable->assign(needed, u'\0');
        ofn->lpstrFile = growable->data();
        ofn->nMaxFile = needed;
        WriteResult(*ofn, state, needed);
    }
    // nFilterIndex reports the type last chosen, counted from 1.
    if (!state.filters.empty())
        ofn->nFilterIndex = static_cast<DWORD>(state.filterIndex + 1);
    ofn->Flags &= ~OFN_EXTENSIONDIFFERENT;
    // OFN_EXTENSIONDIFFERENT is set for a single name whose extension differs from lpstrDefExt
    // without regard to case; a name without a dot has an empty extension.
    if (ofn->lpstrDefExt && state.resultNames.size() == 1) {
        const std::u16string& name = state.resultNames[0];
        std::size_t dot = name.rfind(u'.');
        std::u16string extension = dot == std::u16string::npos ? std::u16string() : name.substr(dot + 1);
        if (FoldCase(extension) != FoldCase(ofn->lpstrDefExt))
            ofn->Flags |= OFN_EXTENSIONDIFFERENT;
    }
    // OFN_READONLY follows the box only when the box was shown.
    if (!(ofn->Flags & OFN_HIDEREADONLY))
        ofn->Flags = state.readOnlyChecked ? (ofn->Flags | OFN_READONLY) : (ofn->Flags & ~OFN_READONLY);
    return TRUE;
}

} // namespace platform

// Passes no growable buffer, so a lpstrFile that is too small makes the call fail.
BOOL GetOpenFileNameW(LPOPENFILENAMEW ofn) { return platform::RunOpenDialog(ofn, nullptr); }
