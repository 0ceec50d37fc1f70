/*
 * Keeps accelerator tables in a process-wide map from handle to entries, filled from resource
 * bytes or from caller arrays, and matches key messages against them. Every map access happens
 * under tableLock. TranslateAcceleratorW copies the matching entry out and drops the lock before
 * it sends any message, so window procedures may call back into these functions. A match runs as
 * WM_SYSCOMMAND when the command is found on a top-level window's system menu, and otherwise as
 * WM_COMMAND. Menu-opening notifications come first unless the entry has FNOINVERT.
 */
#include "platform/user/Accelerators.h"

#include <cstring>
#include <map>
#include <mutex>
#include <vector>

#include "platform/base/LastError.h"
#include "platform/base/ResourceModule.h"
#include "platform/user/DefWindowProc.h"
#include "platform/user/Input.h"
#include "platform/user/Menus.h"
#include "platform/user/Messages.h"
#include "platform/user/WindowData.h"
#include "platform/user/WindowGeometry.h"
#include "platform/user/WindowLifetime.h"
#include "platform/user/WindowTree.h"

namespace platform::ui {
namespace {

struct AcceleratorTable {
    std::vector<ACCEL> entries;
    // Set for tables from a module's resources; DestroyAcceleratorTable leaves these in place
    // because the module cache still hands out their handle.
    bool fromModule = false;
};

// Tables are reached from any thread: one lock guards the handle table and the module cache.
std::mutex tableLock;
std::map<ULONG_PTR, AcceleratorTable>& Tables()
{
    static std::map<ULONG_PTR, AcceleratorTable> tables;
    return tables;
}
std::map<const void*, HACCEL>& ModuleTables()
{
    static std::map<const void*, HACCEL> cache;
    return cache;
}
ULONG_PTR nextHandle = 0x00A30004;

// Callers hold tableLock. Handles step by 4 from the starting value and are not reused, so a
// destroyed handle stays unknown.
HACCEL AddTable(AcceleratorTable table)
{
    ULONG_PTR handle = nextHandle;
    nextHandle += 4;
    Tables().emplace(handle, std::move(table));
    return reinterpret_cast<HACCEL>(handle);
}

// Each record is 8 bytes: flags in byte 0, the key in bytes 2-3 and the command in bytes 4-5, both
// little-endian; bytes 1, 6 and 7 are ignored. With size 20, records at 0 and 8 are read and the 4
// leftover bytes are not. The end mark is stripped from the stored flags.
std::vector<ACCEL> ReadEntries(const void* bytes, std::size_t size)
{
    std::vector<ACCEL> entries;
    const auto* data = static_cast<const BYTE*>(bytes);
    constexpr BYTE LastEntry = 0x80;
    for (std::size_t at = 0; data && at + 8 <= size; at += 8) {
        BYTE flags = data[at];
        auto key = static_cast<WORD>(data[at + 2] | (data[at + 3] << 8));
        auto cmd = static_cast<WORD>(data[at + 4] | (data[at + 5] << 8));
        entries.push_back(ACCEL{static_cast<BYTE>(flags & ~LastEntry), key, cmd});
        if (flags & LastEntry)
            break;
    }
    return entries;
}

bool KeyDown(int key) { return (GetKeyState(key) & 0x8000) != 0; }

// Whether an entry stands for this key message with the modifiers now held.
bool Matches(const ACCEL& entry, const MSG& msg)
{
    // Alt counts as held when it is down now, or, for system key messages, when bit 29 of lParam
    // is set.
    bool alt = KeyDown(VK_MENU) || ((msg.message == WM_SYSKEYDOWN || msg.message == WM_SYSCHAR) && (msg.lParam & (1 << 29)));
    if (entry.fVirt & FVIRTKEY) {
        if (msg.message != WM_KEYDOWN && msg.message != WM_SYSKEYDOWN)
            return false;
        return entry.key == (msg.wParam & 0xFFFF) && ((entry.fVirt & FSHIFT) != 0) == KeyDown(VK_SHIFT) &&
            ((entry.fVirt & FCONTROL) != 0) == KeyDown(VK_CONTROL) && ((entry.fVirt & FALT) != 0) == alt;
    }
    // A character entry: the character as typed; only Alt is part of it.
    if (msg.message != WM_CHAR && msg.message != WM_SYSCHAR)
        return false;
    return entry.key == (msg.wParam & 0xFFFF) && ((entry.fVirt & FALT) != 0) == alt;
}

// The path of popups from `menu` down to the menu holding command `id`, with each popup's
// position in its parent; false when the command is not in the menu.
bool PathToCommand(HMENU menu, UINT id, std::vector<std::pair<HMENU, int>>& path)
{
    // Depth-first: a popup is pushed before its search and popped when the command is not under
    // it, so on false the path is back as it was. Items with submenus are never compared by id.
    int count = GetMenuItemCount(menu);
    for (int i = 0; i < count; ++i) {
        if (HMENU sub = GetSubMenu(menu, i)) {
            path.emplace_back(sub, i);
            if (PathToCommand(sub, id, path))
                return true;
            path.pop_back();
        } else if (GetMenuItemID(menu, i) == id) {
            return true;
        }
    }
    return false;
}

bool ItemUnavailable(HMENU menu, UINT id)
{
    UINT state = GetMenuState(menu, id, MF_BYCOMMAND);
    // -1 means the id is not in the menu, which counts as available.
    return state != static_cast<UINT>(-1) && (state & (MF_GRAYED | MF_DISABLED));
}

} // namespace

HACCEL LoadAcceleratorTemplate(const void* bytes, std::size_t size)
{
    std::vector<ACCEL> entries = ReadEntries(bytes, size);
    if (entries.empty()) {
        SetLastError(ERROR_INVALID_DATA);
        return nullptr;
    }
    std::lock_guard guard(tableLock);
    return AddTable(AcceleratorTable{std::move(entries), false});
}

} // namespace platform::ui

using namespace platform::ui;

HACCEL LoadAcceleratorsW(HINSTANCE instance, LPCWSTR name)
{
    HRSRC resource = FindResourceW(instance, name, RT_ACCELERATOR);
    if (!resource)
        return nullptr;
    const void* bytes = LockResource(LoadResource(instance, resource));
    DWORD size = SizeofResource(instance, resource);
    std::vector<ACCEL> entries = ReadEntries(bytes, size);
    if (entries.empty()) {
        SetLastError(ERROR_RESOURCE_DATA_NOT_FOUND);
        return nullptr;
    }
    std::lock_guard guard(tableLock);
    // The cache is keyed by the resource's address, so loading the same resource again returns the
    // first handle and the entries just read are dropped.
    auto [cached, added] = ModuleTables().try_emplace(bytes, nullptr);
    if (added)
        cached->second = AddTable(AcceleratorTable{std::move(entries), true});
    return cached->second;
}

HACCEL CreateAcceleratorTableW(LPACCEL entries, int count)
{
    if (!entries || count <= 0) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return nullptr;
    }
    std::vector<ACCEL> copy(entries, entries + count);
    for (ACCEL& entry : copy)
        entry.fVirt &= FVIRTKEY | FNOINVERT | FSHIFT | FCONTROL | FALT;
    std::lock_guard guard(tableLock);
    return AddTable(AcceleratorTable{std::move(copy), false});
}

BOOL DestroyAcceleratorTable(HACCEL table)
{
    std::lock_guard guard(tableLock);
    auto found = Tables().find(reinterpret_cast<ULONG_PTR>(table));
    if (found == Tables().end()) {
        SetLastError(ERROR_INVALID_HANDLE);
        return FALSE;
    }
    if (!found->second.fromModule)
        Tables().erase(found);
    return TRUE;
}

int CopyAcceleratorTableW(HACCEL table, LPACCEL entries, int count)
{
    std::lock_guard guard(tableLock);
    auto found = Tables().find(reinterpret_cast<ULONG_PTR>(table));
    if (found == Tables().end()) {
        SetLastError(ERROR_INVALID_HANDLE);
        return 0;
    }
    const std::vector<ACCEL>& all = found->second.entries;
    if (!entries)
        return static_cast<int>(all.size());
    // A negative count makes copied negative, the loop does nothing and 0 is returned. With 5
    // entries and count 3, three are copied and 3 is returned.
    int copied = std::min(count, static_cast<int>(all.size()));
    for (int i = 0; i < copied; ++i)
        entries[i] = all[static_cast<std::size_t>(i)];
    return std::max(copied, 0);
}

int TranslateAcceleratorW(HWND hwnd, HACCEL table, LPMSG msg)
{
    if (!msg || !IsWindow(hwnd))
        return 0;
    if (msg->message != WM_KEYDOWN && msg->message != WM_SYSKEYDOWN && msg->message != WM_CHAR &&
        msg->message != WM_SYSCHAR)
        return 0;
    ACCEL entry{};
    {
        // The lock covers only the lookup and the copy of the entry; the first matching entry in
        // table order wins.
        std::lock_guard guard(tableLock);
        auto found = Tables().find(reinterpret_cast<ULONG_PTR>(table));
        if (found == Tables().end()) {
            SetLastError(ERROR_INVALID_HANDLE);
            return 0;
        }
        bool matched = false;
        for (const ACCEL& candidate : found->second.entries)
            if (Matches(candidate, *msg)) {
                entry = candidate;
                matched = true;
                break;
            }
        if (!matched)
            return 0;
    }
    NoteKeyUsedUp();
    // Another window holding the mouse (a drag, a tracking loop) keeps the command from running.
    HWND capture = GetCapture();
    // Capture held by hwnd itself or by one of its children does not block the command.
    if (capture && capture != hwnd && !IsChild(hwnd, capture))
        return 1;

    UINT id = entry.cmd;
    bool topLevel = !(GetWindowLongW(hwnd, GWL_STYLE) & WS_CHILD);
    constexpr UINT FirstSystemCommand = 0xF000;
    // Only top-level windows, and only ids from FirstSystemCommand up, are looked for in the
    // system menu.
    HMENU systemMenu = topLevel && id >= FirstSystemCommand ? GetSystemMenu(hwnd, FALSE) : nullptr;
    if (systemMenu && GetMenuState(systemMenu, id, MF_BYCOMMAND) != static_cast<UINT>(-1)) {
        if (!(entry.fVirt & FNOINVERT))
            SendMessageW(hwnd, WM_INITMENU, reinterpret_cast<WPARAM>(systemMenu), 0);
        // The WM_INITMENU handler may destroy or minimise the window or disable the item, so each
        // is checked after it.
        if (IsWindow(hwnd) && !IsIconic(hwnd) && !ItemUnavailable(systemMenu, id))
            SendMessageW(hwnd, WM_SYSCOMMAND, id, 0);
        return 1;
    }
    HMENU bar = topLevel ? GetMenu(hwnd) : nullptr;
    std::vector<std::pair<HMENU, int>> path;
    if (bar && PathToCommand(bar, id, path)) {
        // The window updates the menu first, as if it were opened, so a command its update
        // handler turns off is not sent; nor is a menu's command sent to a minimised window.
        if (!(entry.fVirt & FNOINVERT)) {
            SendMessageW(hwnd, WM_INITMENU, reinterpret_cast<WPARAM>(bar), 0);
            // Each popup on the path gets WM_INITMENUPOPUP, outermost first, with its position in
            // its parent in the low word of lParam.
            for (const auto& [popup, position] : path)
                SendMessageW(hwnd, WM_INITMENUPOPUP, reinterpret_cast<WPARAM>(popup), MAKELPARAM(position, 0));
        }
        if (!IsWindow(hwnd) || IsIconic(hwnd) || ItemUnavailable(bar, id))
            return 1;
    }
    // Also reached with no state checks when the command is in no menu or the window is a child;
    // the high word 1 marks the command as coming from an accelerator.
    SendMessageW(hwnd, WM_COMMAND, MAKEWPARAM(id, 1), 0);
    return 1;
}
