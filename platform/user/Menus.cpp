/*
 * Keeps every menu of the process in a table keyed by its handle value, under StateLock(). It
 * creates and destroys menus, edits their items and answers questions about them. Items are found
 * either by position in one menu or by command, depth first through its sub-menus. Every path that
 * puts a sub-menu into a menu first checks with SubMenuFits that this makes no cycle and no chain
 * deeper than MaxMenuDepth. Destroying a menu destroys its sub-menus once the lock is released. A
 * second map ties each window to its lazily built system menu, and SetMenu stores the menu-bar
 * handle in the window record.
 */
#include "platform/user/Menus.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <map>
#include <unordered_map>

#include "platform/base/LastError.h"
#include "platform/user/MenuTable.h"
#include "platform/user/Paint.h"
#include "platform/user/WindowGeometry.h"
#include "platform/user/WindowLifetime.h"
#include "platform/user/WindowTable.h"

namespace platform::ui {
namespace {

// Handles count up from above the 16-bit range and are never reused, so a destroyed handle
// stays unknown for good.
constexpr std::uintptr_t FirstMenuHandle = 0x00010010;
// With a step of 16, about 268 million handles are handed out before NewMenu refuses: 0x00010010,
// 0x00010020, and so on.
constexpr std::uintptr_t MenuHandleStep = 0x10;
// Only NewMenu advances this counter, and only while it holds the lock.
std::uintptr_t nextMenuHandle = FirstMenuHandle;

// Sub-menus nest no deeper than this; deeper chains are refused when built.
constexpr int MaxMenuDepth = 32;

std::unordered_map<std::uintptr_t, std::unique_ptr<Menu>>& Menus()
{
    // The table owns each Menu. Erasing an entry frees it, so a pointer from LookupMenu is only
    // good until its handle is destroyed.
    static auto* menus = new std::unordered_map<std::uintptr_t, std::unique_ptr<Menu>>;
    return *menus;
}

// Window to system menu. An entry can outlive its window until GetSystemMenu sweeps it.
std::map<HWND, HMENU>& SystemMenus()
{
    static auto* menus = new std::map<HWND, HMENU>;
    return *menus;
}

std::uintptr_t Key(HMENU menu) { return reinterpret_cast<std::uintptr_t>(menu); }

HMENU NewMenu(bool popup)
{
    StateGuard guard(StateLock());
    // The counter is kept within 32 bits. Past the last step, every later call fails with
    // ERROR_NOT_ENOUGH_MEMORY.
    if (nextMenuHandle > 0xFFFFFFF0u) {
        SetLastError(ERROR_NOT_ENOUGH_MEMORY);
        return nullptr;
    }
    auto menu = std::make_unique<Menu>();
    menu->handle = reinterpret_cast<HMENU>(nextMenuHandle);
    menu->popup = popup;
    nextMenuHandle += MenuHandleStep;
    HMENU handle = menu->handle;
    Menus().emplace(Key(handle), std::move(menu));
    return handle;
}

// Returns the first item with this command in depth-first order, filling in the menu that holds it
// and its index. Sub-menu handles that are no longer known are passed over. The search stops going
// down once depth passes MaxMenuDepth.
MenuItem* FindByCommand(Menu& menu, UINT id, int depth, HMENU* owner, int* position)
{
    if (depth > MaxMenuDepth)
        return nullptr;
    for (std::size_t i = 0; i < menu.items.size(); ++i) {
        MenuItem& item = menu.items[i];
        if (item.subMenu) {
            if (Menu* sub = LookupMenu(item.subMenu))
                if (MenuItem* found = FindByCommand(*sub, id, depth + 1, owner, position))
                    return found;
            // A popup item is never matched by its own id, which ItemFromFlags sets from the
            // sub-menu handle.
            continue;
        }
        if (item.id == id) {
            if (owner)
                *owner = menu.handle;
            if (position)
                *position = static_cast<int>(i);
            return &item;
        }
    }
    return nullptr;
}

// Lock held: whether `inner` is `outer` or reachable from it through sub-menus.
bool Reaches(HMENU outer, HMENU inner, int depth = 0)
{
    if (outer == inner)
        return true;
    Menu* menu = LookupMenu(outer);
    // An unknown menu reaches nothing. Going past the depth limit counts as reaching, so
    // SubMenuFits refuses such a chain.
    if (!menu || depth > MaxMenuDepth)
        return depth > MaxMenuDepth;
    for (const MenuItem& item : menu->items)
        if (item.subMenu && Reaches(item.subMenu, inner, depth + 1))
            return true;
    return false;
}

// Returns how many levels of sub-menus lie below a handle: 0 for a menu with no sub-menus, 1 when
// its only sub-menu has none. The recursion stops once depth passes MaxMenuDepth.
int Depth(HMENU handle, int depth = 0)
{
    Menu* menu = LookupMenu(handle);
    if (!menu || depth > MaxMenuDepth)
        return depth;
    int deepest = depth;
    for (const MenuItem& item : menu->items)
        if (item.subMenu)
            deepest = std::max(deepest, Depth(item.subMenu, depth + 1));
    return deepest;
}

// Lock held: a sub-menu may go into a menu only when that makes no cycle and no chain too deep.
bool SubMenuFits(HMENU menu, HMENU subMenu)
{
    if (!subMenu)
        return true;
    // A sub-menu that already contains the target, or is the target itself, would make a cycle.
    if (!LookupMenu(subMenu) || Reaches(subMenu, menu))
        return false;
    // This counts only the levels below the sub-menu: a chain 31 deep is accepted, one 32 deep is
    // refused.
    return Depth(subMenu) < MaxMenuDepth;
}

MenuItem ItemFromFlags(UINT flags, UINT_PTR idOrSubMenu, LPCWSTR item)
{
    MenuItem result;
    // The flag word is split into type bits and state bits. MF_POPUP is not kept in the item; it
    // shows up as a sub-menu handle.
    result.type = flags & (MF_BITMAP | MF_OWNERDRAW | MF_SEPARATOR | MF_MENUBARBREAK | MF_MENUBREAK | MF_RIGHTJUSTIFY);
    result.state = flags & (MF_GRAYED | MF_DISABLED | MF_CHECKED | MF_HILITE | MF_DEFAULT);
    if (flags & MF_POPUP)
        result.subMenu = reinterpret_cast<HMENU>(idOrSubMenu);
    // The id takes the truncated handle value for popup items too.
    result.id = static_cast<UINT>(idOrSubMenu);
    // What the last pointer means depends on the type: owner data, a bitmap handle, or text. A
    // separator keeps no text.
    if (result.type & MF_OWNERDRAW)
        result.data = reinterpret_cast<ULONG_PTR>(item);
    else if (result.type & MF_BITMAP)
        result.bitmap = reinterpret_cast<HBITMAP>(const_cast<WCHAR*>(item));
    else if (!(result.type & MF_SEPARATOR) && item)
        result.text = item;
    return result;
}

// The record's size names a layout we know; false (with the error set) when not.
bool InfoUsable(const MENUITEMINFOW* info)
{
    // Accepted sizes run from the older record that ends before hbmpItem up to 64 bytes past the
    // full record.
    if (info && info->cbSize >= offsetof(MENUITEMINFOW, hbmpItem) && info->cbSize <= sizeof(MENUITEMINFOW) + 64)
        return true;
    SetLastError(ERROR_INVALID_PARAMETER);
    return false;
}

// Lock held: the failure of a call that found no item: a bad menu or a missing item.
BOOL NoSuchItem(HMENU handle)
{
    // The error separates a handle that is not a menu from a menu that lacks the item.
    SetLastError(LookupMenu(handle) ? ERROR_MENU_ITEM_NOT_FOUND : ERROR_INVALID_MENU_HANDLE);
    return FALSE;
}

// Lock held.
bool ApplyInfo(HMENU menu, MenuItem& item, const MENUITEMINFOW& info)
{
    UINT mask = info.fMask;
    // The sub-menu check comes before any field changes, so a refused call leaves the item as it
    // was.
    if (mask & MIIM_SUBMENU) {
        if (info.hSubMenu && !SubMenuFits(menu, info.hSubMenu))
            return false;
    }
    if (mask & (MIIM_TYPE | MIIM_FTYPE)) {
        item.type = info.fType;
        // Clearing measured makes the owner be asked for the size again.
        item.measured = false;
    }
    if (mask & MIIM_TYPE) {
        // MIIM_TYPE replaces the content as a whole: dwTypeData becomes a bitmap handle, text, or
        // nothing.
        item.text.clear();
        item.bitmap = nullptr;
        if (info.fType & MFT_BITMAP)
            item.bitmap = reinterpret_cast<HBITMAP>(info.dwTypeData);
        else if (!(info.fType & (MFT_SEPARATOR | MFT_OWNERDRAW)) && info.dwTypeData)
            item.text = info.dwTypeData;
    }
    // When MIIM_STRING is given together with MIIM_TYPE, it is applied last and its text wins.
    if ((mask & MIIM_STRING)) {
        item.text = info.dwTypeData ? std::u16string(info.dwTypeData) : std::u16string();
        item.measured = false;
    }
    if (mask & MIIM_BITMAP)
        item.bitmap = info.hbmpItem;
    if (mask & MIIM_STATE)
        item.state = info.fState & (MFS_GRAYED | MFS_CHECKED | MFS_HILITE | MFS_DEFAULT);
    if (mask & MIIM_ID)
        item.id = info.wID;
    if (mask & MIIM_SUBMENU)
        item.subMenu = info.hSubMenu;
    if (mask & MIIM_CHECKMARKS) {
        item.checkedBitmap = info.hbmpChecked;
        item.uncheckedBitmap = info.hbmpUnchecked;
    }
    if (mask & MIIM_DATA)
        item.data = info.dwItemData;
    return true;
}

void Insert(Menu& menu, int position, MenuItem item)
{
    // A negative or out-of-range position appends.
    if (position < 0 || position > static_cast<int>(menu.items.size()))
        menu.items.push_back(std::move(item));
    else
        menu.items.insert(menu.items.begin() + position, std::move(item));
}

// Lock held: where a new item goes for InsertMenuW's position argument; -1 appends.
bool InsertionPoint(HMENU handle, UINT position, UINT flags, Menu** target, int* at)
{
    Menu* menu = LookupMenu(handle);
    if (!menu)
        return false;
    if (flags & MF_BYPOSITION) {
        *target = menu;
        *at = position >= menu->items.size() ? -1 : static_cast<int>(position);
        return true;
    }
    HMENU owner = nullptr;
    // A command found in a sub-menu puts the new item in that sub-menu, before the found item.
    if (!FindByCommand(*menu, position, 0, &owner, at)) {
        // A command that is not there appends, as the position -1 does.
        *target = menu;
        *at = -1;
        // Only the command -1 falls back to appending. Any other missing command fails.
        return position == static_cast<UINT>(-1);
    }
    *target = LookupMenu(owner);
    return *target != nullptr;
}

void FrameChanged(HWND hwnd)
{
    // The window's frame, and with it the menu-bar space, is recalculated without moving or
    // resizing the window.
    SetWindowPos(hwnd, nullptr, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_FRAMECHANGED);
}

// The standard system menu for a window of these styles.
void FillSystemMenu(HMENU menu, DWORD style)
{
    bool sizable = (style & WS_THICKFRAME) != 0;
    bool boxes = (style & (WS_MINIMIZEBOX | WS_MAXIMIZEBOX)) != 0;
    // A window neither sizable nor with boxes gets only Move, a separator and Close.
    if (sizable || boxes)
        AppendMenuW(menu, MF_STRING, SC_RESTORE, u"&Restore");
    AppendMenuW(menu, MF_STRING, SC_MOVE, u"&Move");
    if (sizable || boxes) {
        AppendMenuW(menu, MF_STRING, SC_SIZE, u"&Size");
        AppendMenuW(menu, MF_STRING, SC_MINIMIZE, u"Mi&nimize");
        AppendMenuW(menu, MF_STRING, SC_MAXIMIZE, u"Ma&ximize");
    }
    AppendMenuW(menu, MF_SEPARATOR, 0, nullptr);
    AppendMenuW(menu, MF_STRING, SC_CLOSE, u"&Close\tAlt+F4");
}

} // namespace

Menu* LookupMenu(HMENU menu)
{
    StateGuard guard(StateLock());
    auto it = Menus().find(Key(menu));
    return it == Menus().end() ? nullptr : it->second.get();
}

MenuItem* FindMenuItem(HMENU handle, UINT item, UINT flags, HMENU* owner, int* position)
{
    Menu* menu = LookupMenu(handle);
    if (!menu)
        return nullptr;
    // By position, the index must be below the item count. There is no search into sub-menus.
    if (flags & MF_BYPOSITION) {
        if (item >= menu->items.size())
            return nullptr;
        if (owner)
            *owner = handle;
        if (position)
            *position = static_cast<int>(item);
        return &menu->items[item];
    }
    return FindByCommand(*menu, item, 0, owner, position);
}

char16_t MenuMnemonic(std::u16string_view text)
{
    // "&&" is a literal ampersand and is skipped. "Save && E&xit" gives 'x'. Only A to Z are
    // lowered, and a final '&' gives 0.
    for (std::size_t i = 0; i + 1 < text.size(); ++i) {
        if (text[i] != u'&')
            continue;
        if (text[i + 1] == u'&') {
            ++i;
            continue;
        }
        char16_t c = text[i + 1];
        if (c >= u'A' && c <= u'Z')
            c = static_cast<char16_t>(c - u'A' + u'a');
        return c;
    }
    return 0;
}

HMENU ExistingSystemMenu(HWND hwnd)
{
    StateGuard guard(StateLock());
    auto it = SystemMenus().find(hwnd);
    return it == SystemMenus().end() ? nullptr : it->second;
}

} // namespace platform::ui

using namespace platform::ui;

HMENU CreateMenu() { return NewMenu(false); }

HMENU CreatePopupMenu() { return NewMenu(true); }

BOOL DestroyMenu(HMENU handle)
{
    // The sub-menus are gathered under the lock, and the recursive destroys run after it is
    // released.
    std::vector<HMENU> subMenus;
    {
        StateGuard guard(StateLock());
        auto it = Menus().find(Key(handle));
        if (it == Menus().end()) {
            SetLastError(ERROR_INVALID_MENU_HANDLE);
            return FALSE;
        }
        for (const MenuItem& item : it->second->items)
            if (item.subMenu)
                subMenus.push_back(item.subMenu);
        Menus().erase(it);
        // Only the first system-menu entry naming this handle is removed.
        for (auto sys = SystemMenus().begin(); sys != SystemMenus().end(); ++sys)
            if (sys->second == handle) {
                SystemMenus().erase(sys);
                break;
            }
    }
    // Sub-menus go with their menu; one already destroyed is passed over.
    for (HMENU sub : subMenus)
        if (IsMenu(sub))
            DestroyMenu(sub);
    return TRUE;
}

BOOL IsMenu(HMENU menu) { return LookupMenu(menu) ? TRUE : FALSE; }

BOOL AppendMenuW(HMENU menu, UINT flags, UINT_PTR idOrSubMenu, LPCWSTR item)
{
    // Position -1 by position always appends.
    return InsertMenuW(menu, static_cast<UINT>(-1), flags | MF_BYPOSITION, idOrSubMenu, item);
}

BOOL InsertMenuW(HMENU handle, UINT position, UINT flags, UINT_PTR idOrSubMenu, LPCWSTR text)
{
    StateGuard guard(StateLock());
    Menu* target = nullptr;
    int at = -1;
    if (!InsertionPoint(handle, position, flags, &target, &at))
        return NoSuchItem(handle);
    MenuItem item = ItemFromFlags(flags, idOrSubMenu, text);
    // The check runs against the menu that actually takes the item, which may be a sub-menu found
    // by command.
    if (!SubMenuFits(target->handle, item.subMenu)) {
        SetLastError(ERROR_INVALID_MENU_HANDLE);
        return FALSE;
    }
    Insert(*target, at, std::move(item));
    return TRUE;
}

BOOL InsertMenuItemW(HMENU handle, UINT position, BOOL byPosition, LPCMENUITEMINFOW info)
{
    if (!InfoUsable(info))
        return FALSE;
    StateGuard guard(StateLock());
    Menu* target = nullptr;
    int at = -1;
    if (!InsertionPoint(handle, position, byPosition ? MF_BYPOSITION : MF_BYCOMMAND, &target, &at))
        return NoSuchItem(handle);
    // Fields the mask leaves out keep the defaults: a string item with state 0 and id 0.
    MenuItem item;
    if (!ApplyInfo(target->handle, item, *info)) {
        SetLastError(ERROR_INVALID_MENU_HANDLE);
        return FALSE;
    }
    Insert(*target, at, std::move(item));
    return TRUE;
}

BOOL ModifyMenuW(HMENU handle, UINT position, UINT flags, UINT_PTR idOrSubMenu, LPCWSTR text)
{
    HMENU dropped = nullptr;
    {
        StateGuard guard(StateLock());
        HMENU owner = nullptr;
        MenuItem* item = FindMenuItem(handle, position, flags, &owner);
        if (!item)
            return NoSuchItem(handle);
        MenuItem replacement = ItemFromFlags(flags, idOrSubMenu, text);
        // The check is skipped when the item keeps its current sub-menu, which fits already.
        if (replacement.subMenu != item->subMenu && !SubMenuFits(owner, replacement.subMenu)) {
            SetLastError(ERROR_INVALID_MENU_HANDLE);
            return FALSE;
        }
        // The sub-menu an item leaves is destroyed with it; one it keeps stays.
        if (item->subMenu && item->subMenu != replacement.subMenu)
            dropped = item->subMenu;
        // Only the check-mark bitmaps carry over. Everything else, including the measured size, is
        // rebuilt from the flags.
        replacement.checkedBitmap = item->checkedBitmap;
        replacement.uncheckedBitmap = item->uncheckedBitmap;
        *item = std::move(replacement);
    }
    if (dropped)
        DestroyMenu(dropped);
    return TRUE;
}

BOOL RemoveMenu(HMENU handle, UINT position, UINT flags)
{
    StateGuard guard(StateLock());
    HMENU owner = nullptr;
    int at = 0;
    if (!FindMenuItem(handle, position, flags, &owner, &at))
        return NoSuchItem(handle);
    // Found by command, the item is erased from the sub-menu that holds it. Its sub-menu, if any,
    // is left alive.
    Menu* menu = LookupMenu(owner);
    menu->items.erase(menu->items.begin() + at);
    return TRUE;
}

BOOL DeleteMenu(HMENU handle, UINT position, UINT flags)
{
    HMENU sub = nullptr;
    {
        StateGuard guard(StateLock());
        MenuItem* item = FindMenuItem(handle, position, flags);
        if (item)
            sub = item->subMenu;
        // The sub-menu is read first, because RemoveMenu erases the item that holds it.
        if (!RemoveMenu(handle, position, flags))
            return FALSE;
    }
    if (sub)
        DestroyMenu(sub);
    return TRUE;
}

DWORD EnableMenuItem(HMENU handle, UINT position, UINT enable)
{
    StateGuard guard(StateLock());
    // The same flag word both picks the lookup (MF_BYPOSITION or MF_BYCOMMAND) and gives the new
    // gray and disabled bits.
    MenuItem* item = FindMenuItem(handle, position, enable);
    if (!item)
        return static_cast<DWORD>(-1);
    DWORD previous = item->state & (MF_GRAYED | MF_DISABLED);
    item->state = (item->state & ~(MF_GRAYED | MF_DISABLED)) | (enable & (MF_GRAYED | MF_DISABLED));
    return previous;
}

DWORD CheckMenuItem(HMENU handle, UINT position, UINT check)
{
    StateGuard guard(StateLock());
    MenuItem* item = FindMenuItem(handle, position, check);
    if (!item)
        return static_cast<DWORD>(-1);
    DWORD previous = item->state & MF_CHECKED;
    item->state = (item->state & ~MF_CHECKED) | (check & MF_CHECKED);
    return previous;
}

BOOL CheckMenuRadioItem(HMENU handle, UINT first, UINT last, UINT check, UINT flags)
{
    StateGuard guard(StateLock());
    HMENU owner = nullptr;
    int from = 0, to = 0, chosen = 0;
    // The first item, the last item and the item to check must all sit in the same menu.
    if (!FindMenuItem(handle, first, flags, &owner, &from))
        return FALSE;
    HMENU lastOwner = nullptr, checkOwner = nullptr;
    if (!FindMenuItem(handle, last, flags, &lastOwner, &to) || lastOwner != owner)
        return FALSE;
    if (!FindMenuItem(handle, check, flags, &checkOwner, &chosen) || checkOwner != owner)
        return FALSE;
    // The range may be given in either order. For example, first 5, last 2, check 3 checks item 3
    // and unchecks items 2, 4 and 5.
    if (from > to)
        std::swap(from, to);
    if (chosen < from || chosen > to)
        return FALSE;
    Menu* menu = LookupMenu(owner);
    for (int i = from; i <= to; ++i) {
        MenuItem& item = menu->items[static_cast<std::size_t>(i)];
        if (item.type & MFT_SEPARATOR)
            continue;
        if (i == chosen) {
            item.state |= MFS_CHECKED;
            item.type |= MFT_RADIOCHECK;
        } else {
            // Unchecked items keep any radio-check type they had.
            item.state &= ~MFS_CHECKED;
        }
    }
    return TRUE;
}

int GetMenuItemCount(HMENU handle)
{
    StateGuard guard(StateLock());
    Menu* menu = LookupMenu(handle);
    if (!menu) {
        SetLastError(ERROR_INVALID_MENU_HANDLE);
        return -1;
    }
    return static_cast<int>(menu->items.size());
}

UINT GetMenuItemID(HMENU handle, int position)
{
    StateGuard guard(StateLock());
    if (position < 0)
        return static_cast<UINT>(-1);
    MenuItem* item = FindMenuItem(handle, static_cast<UINT>(position), MF_BYPOSITION);
    // Popup items answer -1 rather than their stored id.
    if (!item || item->subMenu)
        return static_cast<UINT>(-1);
    return item->id;
}

HMENU GetSubMenu(HMENU handle, int position)
{
    StateGuard guard(StateLock());
    if (position < 0)
        return nullptr;
    MenuItem* item = FindMenuItem(handle, static_cast<UINT>(position), MF_BYPOSITION);
    return item ? item->subMenu : nullptr;
}

UINT GetMenuState(HMENU handle, UINT position, UINT flags)
{
    StateGuard guard(StateLock());
    MenuItem* item = FindMenuItem(handle, position, flags);
    if (!item)
        return static_cast<UINT>(-1);
    // The type bits are folded in so callers see separator, bitmap, owner-drawn and break flags.
    UINT state = item->state | (item->type & (MF_BITMAP | MF_OWNERDRAW | MF_SEPARATOR | MF_MENUBARBREAK | MF_MENUBREAK));
    if (!item->subMenu)
        return state;
    Menu* sub = LookupMenu(item->subMenu);
    UINT count = sub ? static_cast<UINT>(sub->items.size()) : 0;
    // For a popup item, the sub-menu's item count goes above the low byte. Four items with
    // MF_CHECKED give 0x418, because MF_POPUP adds 0x10.
    return (count << 8) | ((state | MF_POPUP) & 0xFF);
}

int GetMenuStringW(HMENU handle, UINT position, LPWSTR buffer, int maxCount, UINT flags)
{
    StateGuard guard(StateLock());
    MenuItem* item = FindMenuItem(handle, position, flags);
    if (!item)
        return 0;
    if (!buffer || maxCount <= 0)
        return static_cast<int>(item->text.size());
    // Text is cut to maxCount - 1 characters and zero-ended: "Open" with maxCount 3 gives "Op" and
    // returns 2.
    std::size_t n = std::min<std::size_t>(item->text.size(), static_cast<std::size_t>(maxCount - 1));
    item->text.copy(buffer, n);
    buffer[n] = 0;
    return static_cast<int>(n);
}

BOOL GetMenuItemInfoW(HMENU handle, UINT position, BOOL byPosition, LPMENUITEMINFOW info)
{
    if (!InfoUsable(info))
        return FALSE;
    StateGuard guard(StateLock());
    MenuItem* item = FindMenuItem(handle, position, byPosition ? MF_BYPOSITION : MF_BYCOMMAND);
    if (!item)
        return NoSuchItem(handle);
    UINT mask = info->fMask;
    if (mask & (MIIM_TYPE | MIIM_FTYPE))
        info->fType = item->type;
    // Text is returned for MIIM_STRING, or for MIIM_TYPE on a plain string item.
    bool wantsText = (mask & MIIM_STRING) || ((mask & MIIM_TYPE) && !(item->type & (MFT_BITMAP | MFT_SEPARATOR | MFT_OWNERDRAW)));
    if ((mask & MIIM_TYPE) && (item->type & MFT_BITMAP))
        info->dwTypeData = reinterpret_cast<LPWSTR>(item->bitmap);
    if (wantsText) {
        UINT length = static_cast<UINT>(item->text.size());
        if (info->dwTypeData && info->cch > 0) {
            // cch goes both ways. With a buffer, the text is cut to cch - 1 characters and cch
            // becomes the number copied: "Open" with cch 3 gives "Op" and 2. Without a buffer, cch
            // becomes the full length.
            UINT n = std::min(length, info->cch - 1);
            item->text.copy(info->dwTypeData, n);
            info->dwTypeData[n] = 0;
            info->cch = n;
        } else {
            info->cch = length;
        }
    }
    if (mask & MIIM_BITMAP)
        info->hbmpItem = item->bitmap;
    if (mask & MIIM_STATE)
        info->fState = item->state;
    if (mask & MIIM_ID)
        info->wID = item->id;
    if (mask & MIIM_SUBMENU)
        info->hSubMenu = item->subMenu;
    if (mask & MIIM_CHECKMARKS) {
        info->hbmpChecked = item->checkedBitmap;
        info->hbmpUnchecked = item->uncheckedBitmap;
    }
    if (mask & MIIM_DATA)
        info->dwItemData = item->data;
    return TRUE;
}

BOOL SetMenuItemInfoW(HMENU handle, UINT position, BOOL byPosition, LPCMENUITEMINFOW info)
{
    if (!InfoUsable(info))
        return FALSE;
    StateGuard guard(StateLock());
    HMENU owner = nullptr;
    MenuItem* item = FindMenuItem(handle, position, byPosition ? MF_BYPOSITION : MF_BYCOMMAND, &owner);
    if (!item)
        return NoSuchItem(handle);
    // The copy is changed and written back whole. A sub-menu the item leaves is not destroyed
    // here.
    MenuItem changed = *item;
    if (!ApplyInfo(owner, changed, *info)) {
        SetLastError(ERROR_INVALID_MENU_HANDLE);
        return FALSE;
    }
    *item = std::move(changed);
    return TRUE;
}

BOOL SetMenuItemBitmaps(HMENU handle, UINT position, UINT flags, HBITMAP unchecked, HBITMAP checked)
{
    StateGuard guard(StateLock());
    MenuItem* item = FindMenuItem(handle, position, flags);
    if (!item)
        return FALSE;
    item->uncheckedBitmap = unchecked;
    item->checkedBitmap = checked;
    return TRUE;
}

BOOL SetMenuDefaultItem(HMENU handle, UINT position, UINT byPosition)
{
    StateGuard guard(StateLock());
    Menu* menu = LookupMenu(handle);
    if (!menu)
        return FALSE;
    // Defaults are cleared only on this menu's own items, but a lookup by command may set one
    // inside a sub-menu. Position -1 just clears.
    for (MenuItem& item : menu->items)
        item.state &= ~MFS_DEFAULT;
    if (position == static_cast<UINT>(-1))
        return TRUE;
    MenuItem* item = FindMenuItem(handle, position, byPosition ? MF_BYPOSITION : MF_BYCOMMAND);
    if (!item)
        return FALSE;
    item->state |= MFS_DEFAULT;
    return TRUE;
}

BOOL HiliteMenuItem(HWND hwnd, HMENU handle, UINT position, UINT hilite)
{
    {
        StateGuard guard(StateLock());
        MenuItem* item = FindMenuItem(handle, position, hilite);
        if (!item)
            return FALSE;
        // The flag word also picks the lookup. Only its MF_HILITE bit sets the highlight.
        item->state = (item->state & ~MFS_HILITE) | (hilite & MF_HILITE);
    }
    // The redraw happens after the lock is released.
    DrawMenuBar(hwnd);
    return TRUE;
}

BOOL SetMenu(HWND hwnd, HMENU menu)
{
    {
        StateGuard guard(StateLock());
        Window* window = LookupWindow(hwnd);
        if (!window) {
            SetLastError(ERROR_INVALID_WINDOW_HANDLE);
            return FALSE;
        }
        // Child windows keep an id in menuOrId, so they cannot take a menu. A null menu removes
        // the bar.
        if (window->style & WS_CHILD) {
            SetLastError(ERROR_CHILD_WINDOW_MENU);
            return FALSE;
        }
        Menu* m = LookupMenu(menu);
        if (menu && !m) {
            SetLastError(ERROR_INVALID_MENU_HANDLE);
            return FALSE;
        }
        // The old menu's bar owner is cleared only when it still names this window.
        if (Menu* old = LookupMenu(reinterpret_cast<HMENU>(window->menuOrId)); old && old->barOwner == hwnd)
            old->barOwner = nullptr;
        window->menuOrId = reinterpret_cast<UINT_PTR>(menu);
        if (m)
            m->barOwner = hwnd;
    }
    // Recalculating the frame gives or takes the menu-bar height.
    FrameChanged(hwnd);
    return TRUE;
}

HMENU GetMenu(HWND hwnd)
{
    StateGuard guard(StateLock());
    Window* window = LookupWindow(hwnd);
    // A child window answers null, since its menuOrId is an id.
    if (!window || (window->style & WS_CHILD))
        return nullptr;
    return reinterpret_cast<HMENU>(window->menuOrId);
}

BOOL DrawMenuBar(HWND hwnd)
{
    if (!IsWindow(hwnd))
        return FALSE;
    // Only the non-client area is invalidated, with no erase and no child windows.
    RedrawWindow(hwnd, nullptr, nullptr, RDW_FRAME | RDW_INVALIDATE | RDW_NOERASE | RDW_NOCHILDREN);
    return TRUE;
}

HMENU GetSystemMenu(HWND hwnd, BOOL revert)
{
    DWORD style = 0;
    HMENU existing = nullptr;
    {
        StateGuard guard(StateLock());
        Window* window = LookupWindow(hwnd);
        if (!window)
            return nullptr;
        style = window->style;
        // A copy left behind by a destroyed window is dropped first.
        for (auto it = SystemMenus().begin(); it != SystemMenus().end();) {
            if (!LookupWindow(it->first) && it->first != hwnd) {
                Menus().erase(Key(it->second));
                it = SystemMenus().erase(it);
            } else {
                ++it;
            }
        }
        auto it = SystemMenus().find(hwnd);
        if (it != SystemMenus().end())
            existing = it->second;
    }
    // Reverting destroys the window's copy and returns null. The next call without revert builds a
    // fresh menu.
    if (revert) {
        if (existing)
            DestroyMenu(existing);
        return nullptr;
    }
    if (existing)
        return existing;
    HMENU menu = CreatePopupMenu();
    if (!menu)
        return nullptr;
    // The menu is filled from the style read under the lock.
    FillSystemMenu(menu, style);
    StateGuard guard(StateLock());
    if (Menu* m = LookupMenu(menu))
        m->system = true;
    SystemMenus()[hwnd] = menu;
    return menu;
}
