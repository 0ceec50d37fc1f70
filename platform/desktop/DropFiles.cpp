/*
 * Implements file drops. DropFilesAt builds a global block holding a DROPFILES header and a UTF-16
 * double-zero name list, records where each name starts, and posts WM_DROPFILES to the window
 * FileDropTargetAt finds. The receiver's DragQueryFileW and DragQueryPoint read the block through
 * DropHeader, which bounds every read by the block's size. QueryDrop uses the recorded offsets
 * only while the block is one made here and its size still matches. DragFinish removes the record
 * and frees the block. DragAcceptFiles toggles WS_EX_ACCEPTFILES and tells the registered
 * DropTargetHost whether the top-level window still holds a target.
 */
#include "platform/desktop/DropFiles.h"

#include <atomic>
#include <cstring>
#include <map>
#include <mutex>
#include <optional>

#include "platform/base/CodePages.h"
#include "platform/base/GlobalMemory.h"
#include "platform/gdi/Rectangles.h"
#include "platform/user/Messages.h"
#include "platform/user/WindowData.h"
#include "platform/user/WindowGeometry.h"
#include "platform/user/WindowLifetime.h"
#include "platform/user/WindowTree.h"

namespace {

// Set by SetDropTargetHost; while null, no one is told when a window's acceptance changes.
std::atomic<platform::ui::DropTargetHost*> dropTargetHost{nullptr};

// Where each name starts in the blocks this process made (offset and length in characters), so
// a receiver that asks for each of many files does not read the whole list every time; a block
// made elsewhere, or one whose size is not the size made (freed and reused), is read from its
// start. Guarded by madeLock.
struct MadeDrop {
    SIZE_T size = 0;
    std::vector<std::pair<std::size_t, std::size_t>> names;
};
std::mutex madeLock;
std::map<HDROP, MadeDrop> madeDrops;

bool AcceptsFiles(HWND hwnd) { return (static_cast<DWORD>(GetWindowLongW(hwnd, GWL_EXSTYLE)) & WS_EX_ACCEPTFILES) != 0; }

// EnumChildWindows callback: at the first child with WS_EX_ACCEPTFILES it sets the bool whose
// address came as the LPARAM and returns FALSE to stop the walk.
BOOL CALLBACK FindAcceptingChild(HWND child, LPARAM found)
{
    if (!AcceptsFiles(child))
        return TRUE;
    *reinterpret_cast<bool*>(found) = true;
    return FALSE;
}

// The block's header, read within the block's size only: an HDROP made by another program, or a
// stale one, must not lead past its end.
const DROPFILES* DropHeader(HDROP drop, SIZE_T& size)
{
    if (!drop)
        return nullptr;
    auto* header = static_cast<const DROPFILES*>(GlobalLock(drop));
    size = GlobalSize(drop);
    // pFiles must point past the header and no further than the block's end; e.g. a 40-byte block
    // with pFiles 60 is rejected.
    if (!header || size < sizeof(DROPFILES) || header->pFiles < sizeof(DROPFILES) || header->pFiles > size)
        return nullptr;
    return header;
}

// The number of files in the block, and the name of file `index` when there is one.
std::optional<UINT> QueryDrop(HDROP drop, UINT index, std::u16string* name)
{
    SIZE_T size = 0;
    const DROPFILES* header = DropHeader(drop, size);
    if (!header)
        return std::nullopt;
    auto* bytes = reinterpret_cast<const unsigned char*>(header);
    {
        std::lock_guard guard(madeLock);
        // A recorded block whose size changed is taken as freed and reused, so its record is
        // dropped and the list is parsed from the start below.
        if (auto it = madeDrops.find(drop); it != madeDrops.end() && it->second.size != size) {
            madeDrops.erase(it);
        } else if (it != madeDrops.end()) {
            const auto& names = it->second.names;
            // For an index past the recorded names nothing is copied and only the count returns;
            // DragQueryFileW then rejects the index.
            if (index < names.size() && name) {
                auto [at, length] = names[index];
                // A recorded name that would run past the block's end fails the whole query rather
                // than giving a short name.
                if (at + length * sizeof(WCHAR) > size)
                    return std::nullopt;
                name->resize(length);
                std::memcpy(name->data(), bytes + at, length * sizeof(WCHAR));
            }
            return static_cast<UINT>(names.size());
        }
    }
    UINT count = 0;
    SIZE_T at = header->pFiles;
    if (header->fWide) {
        std::u16string current;
        // Reads two bytes while a whole character fits. A list lacking its final zero ends at the
        // block's end, and an unterminated last name is not counted.
        for (; at + 1 < size; at += 2) {
            char16_t c;
            std::memcpy(&c, bytes + at, 2);
            if (c != 0) {
                current += c;
                continue;
            }
            if (current.empty())
                break; // the second zero ends the list
            // The comparison uses count before the increment, so index 0 is the first name; e.g.
            // "a\0b\0\0" with index 1 gives name "b" and count 2.
            if (count++ == index && name)
                *name = current;
            current.clear();
        }
        return count;
    }
    // ANSI list: the same walk byte by byte, with the requested name converted to UTF-16.
    std::string current;
    for (; at < size; ++at) {
        char c = static_cast<char>(bytes[at]);
        if (c != 0) {
            current += c;
            continue;
        }
        if (current.empty())
            break;
        if (count++ == index && name)
            *name = platform::MultiByteToWide(current);
        current.clear();
    }
    return count;
}

} // namespace

void DragAcceptFiles(HWND hwnd, BOOL fAccept)
{
    if (!IsWindow(hwnd))
        return;
    DWORD style = static_cast<DWORD>(GetWindowLongW(hwnd, GWL_EXSTYLE));
    DWORD wanted = fAccept ? (style | WS_EX_ACCEPTFILES) : (style & ~WS_EX_ACCEPTFILES);
    // An unchanged style means there is nothing to announce to the host.
    if (wanted == style)
        return;
    SetWindowLongW(hwnd, GWL_EXSTYLE, static_cast<LONG>(wanted));
    if (auto* host = dropTargetHost.load()) {
        // The host hears about the top-level window and whether any window in it still accepts
        // files after this change.
        HWND topLevel = GetAncestor(hwnd, GA_ROOT);
        host->DropTargetsChanged(topLevel, platform::ui::HoldsFileDropTarget(topLevel));
    }
}

UINT DragQueryFileW(HDROP hDrop, UINT iFile, LPWSTR lpszFile, UINT cch)
{
    std::u16string name;
    auto count = QueryDrop(hDrop, iFile, &name);
    if (!count)
        return 0;
    // The count request is answered only after QueryDrop succeeds, so an unreadable block gives 0.
    if (iFile == 0xFFFFFFFF)
        return *count;
    if (iFile >= *count)
        return 0;
    if (!lpszFile)
        return static_cast<UINT>(name.size());
    if (cch == 0)
        return 0;
    // Copies at most cch - 1 characters; e.g. a 10-character name with cch 5 copies 4 plus the
    // terminator and returns 4.
    UINT copied = std::min<UINT>(static_cast<UINT>(name.size()), cch - 1);
    std::memcpy(lpszFile, name.data(), copied * sizeof(WCHAR));
    lpszFile[copied] = 0;
    return copied;
}

BOOL DragQueryPoint(HDROP hDrop, LPPOINT lppt)
{
    SIZE_T size = 0;
    const DROPFILES* header = DropHeader(hDrop, size);
    if (!header || !lppt)
        return FALSE;
    *lppt = header->pt;
    // The point is written even when it lies in the non-client area; only the return value tells
    // the two cases apart.
    return header->fNC ? FALSE : TRUE;
}

void DragFinish(HDROP hDrop)
{
    if (!hDrop)
        return;
    {
        std::lock_guard guard(madeLock);
        // The record goes before the memory is freed, so a later block that reuses the handle is
        // not read with stale offsets.
        madeDrops.erase(hDrop);
    }
    GlobalFree(hDrop);
}

namespace platform::ui {

HWND FileDropTargetAt(POINT screen)
{
    for (HWND hwnd = WindowFromPoint(screen); hwnd; hwnd = GetAncestor(hwnd, GA_PARENT)) {
        if (AcceptsFiles(hwnd))
            return hwnd;
        // Stops at the top-level window, because GA_PARENT of it would climb to the desktop.
        if (GetAncestor(hwnd, GA_ROOT) == hwnd)
            break;
    }
    return nullptr;
}

bool HoldsFileDropTarget(HWND topLevel)
{
    if (!IsWindow(topLevel))
        return false;
    if (AcceptsFiles(topLevel))
        return true;
    bool found = false;
    EnumChildWindows(topLevel, FindAcceptingChild, reinterpret_cast<LPARAM>(&found));
    return found;
}

bool DropFilesAt(POINT screen, const std::vector<std::u16string>& paths)
{
    HWND target = FileDropTargetAt(screen);
    if (!target || paths.empty())
        return false;
    std::u16string list;
    std::vector<std::pair<std::size_t, std::size_t>> names;
    for (const std::u16string& path : paths) {
        if (path.empty() || path.find(u'\0') != std::u16string::npos)
            continue; // an empty name or a zero inside would end the list early
        // Offsets are bytes from the block's start and lengths are characters, as QueryDrop
        // expects; e.g. "ab" then "c" give (sizeof(DROPFILES), 2) and (sizeof(DROPFILES) + 6, 1).
        names.emplace_back(sizeof(DROPFILES) + list.size() * sizeof(WCHAR), path.size());
        list += path;
        list += u'\0';
    }
    if (list.empty())
        return false;
    // This zero after the last name's own terminator forms the double-zero end.
    list += u'\0';
    SIZE_T bytes = sizeof(DROPFILES) + list.size() * sizeof(WCHAR);
    HGLOBAL block = GlobalAlloc(GHND, bytes);
    auto* memory = static_cast<unsigned char*>(GlobalLock(block));
    if (!memory)
        return false;
    DROPFILES header{};
    header.pFiles = sizeof(DROPFILES);
    header.pt = screen;
    ScreenToClient(target, &header.pt);
    RECT client{};
    GetClientRect(target, &client);
    // fNC is set when the point falls outside the target's client rectangle, which makes
    // DragQueryPoint return FALSE.
    header.fNC = PtInRect(&client, header.pt) ? FALSE : TRUE;
    header.fWide = TRUE;
    std::memcpy(memory, &header, sizeof header);
    std::memcpy(memory + sizeof header, list.data(), list.size() * sizeof(WCHAR));
    GlobalUnlock(block);
    HDROP drop = static_cast<HDROP>(block);
    {
        std::lock_guard guard(madeLock);
        // Recorded before posting, so the receiver finds the offsets as soon as it handles the
        // message.
        madeDrops[drop] = MadeDrop{bytes, std::move(names)};
    }
    if (!PostMessageW(target, WM_DROPFILES, reinterpret_cast<WPARAM>(block), 0)) {
        // With no message posted, no receiver will free the block, so it is freed here.
        DragFinish(drop);
        return false;
    }
    return true;
}

void SetDropTargetHost(DropTargetHost* host) { dropTargetHost = host; }

} // namespace platform::ui
