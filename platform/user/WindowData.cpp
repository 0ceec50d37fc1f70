/*
 * Reads and writes per-window data kept in the shared window table under StateLock: fixed fields
 * and extra bytes by index, named properties, the dialog control id, window text, and registered
 * message numbers. A style change is split in two. The new value is stored only after
 * WM_STYLECHANGING has had a chance to alter it, and both style messages are sent with the lock
 * released. Text goes through WM_SETTEXT and WM_GETTEXT so the window procedure owns it; the
 * exception is another process's window, whose stored caption is copied directly. PropKey
 * normalizes property names and also feeds the message-number hash.
 */
#include "platform/user/WindowData.h"

#include <cstring>
#include <map>

#include "platform/base/LastError.h"
#include "platform/user/Messages.h"
#include "platform/user/Paint.h"
#include "platform/user/WindowGeometry.h"
#include "platform/user/WindowTable.h"

namespace platform::ui {
namespace {
std::u16string PropKey(LPCWSTR name)
{
    // An atom becomes "#" followed by one character holding the atom value. A string is uppercased
    // for ASCII letters only, so "myProp" and "MYPROP" name the same property, while other letters
    // keep their case.
    if (IS_INTRESOURCE(name))
        return u"#" + std::u16string(1, static_cast<char16_t>(reinterpret_cast<ULONG_PTR>(name)));
    std::u16string key = name;
    for (auto& c : key)
        if (c >= u'a' && c <= u'z')
            c = static_cast<char16_t>(c - u'a' + u'A');
    return key;
}
} // namespace
} // namespace platform::ui

using namespace platform::ui;

LONG_PTR GetWindowLongPtrW(HWND hwnd, int index)
{
    StateGuard guard(StateLock());
    Window* window = LookupWindow(hwnd);
    if (!window) {
        SetLastError(ERROR_INVALID_WINDOW_HANDLE);
        return 0;
    }
    switch (index) {
    case GWLP_WNDPROC:
        return reinterpret_cast<LONG_PTR>(window->proc);
    case GWLP_HINSTANCE:
        return reinterpret_cast<LONG_PTR>(window->instance);
    case GWLP_HWNDPARENT:
        // For a child window this is its parent; for any other window it is the owner.
        return reinterpret_cast<LONG_PTR>((window->style & WS_CHILD) ? window->parent : window->owner);
    case GWLP_ID:
        return static_cast<LONG_PTR>(window->menuOrId);
    case GWL_STYLE:
        // Narrowing to LONG first makes a style with the top bit set, such as WS_POPUP
        // (0x80000000), read back as a negative number.
        return static_cast<LONG_PTR>(static_cast<LONG>(window->style));
    case GWL_EXSTYLE:
        return static_cast<LONG_PTR>(static_cast<LONG>(window->exStyle));
    case GWLP_USERDATA:
        return window->userData;
    default:
        // The index is a byte offset into the window's extra bytes, and a whole LONG_PTR must fit.
        // With 16 extra bytes and an 8-byte LONG_PTR, index 8 works and index 12 fails. memcpy
        // allows offsets that are not aligned.
        if (index >= 0 && static_cast<std::size_t>(index) + sizeof(LONG_PTR) <= window->extra.size()) {
            LONG_PTR value;
            std::memcpy(&value, window->extra.data() + index, sizeof value);
            return value;
        }
        SetLastError(ERROR_INVALID_INDEX);
        return 0;
    }
}

LONG_PTR SetWindowLongPtrW(HWND hwnd, int index, LONG_PTR value)
{
    LONG_PTR previous;
    bool styleChange = false;
    DWORD oldStyle = 0;
    {
        StateGuard guard(StateLock());
        Window* window = LookupWindow(hwnd);
        // Windows of another process cannot be changed through this call.
        if (!window || window->foreign) {
            SetLastError(ERROR_INVALID_WINDOW_HANDLE);
            return 0;
        }
        // The old value is read first so it can be returned. SetLastError(0) then lets a caller
        // tell a genuine old value of 0 from a failure, because failures set an error.
        previous = GetWindowLongPtrW(hwnd, index);
        SetLastError(0);
        switch (index) {
        case GWLP_WNDPROC:
            window->proc = reinterpret_cast<WNDPROC>(value);
            break;
        case GWLP_HINSTANCE:
            window->instance = reinterpret_cast<HINSTANCE>(value);
            break;
        case GWLP_HWNDPARENT:
            // Ignored for child windows, so this call never changes a parent.
            if (!(window->style & WS_CHILD))
                window->owner = reinterpret_cast<HWND>(value);
            break;
        case GWLP_ID:
            window->menuOrId = static_cast<UINT_PTR>(value);
            break;
        case GWL_STYLE:
        case GWL_EXSTYLE:
            // Nothing is written yet; the new style is stored below, after WM_STYLECHANGING.
            styleChange = true;
            oldStyle = static_cast<DWORD>(previous);
            break;
        case GWLP_USERDATA:
            window->userData = value;
            break;
        default:
            if (index >= 0 && static_cast<std::size_t>(index) + sizeof(LONG_PTR) <= window->extra.size()) {
                std::memcpy(window->extra.data() + index, &value, sizeof value);
                break;
            }
            SetLastError(ERROR_INVALID_INDEX);
            return 0;
        }
    }
    if (styleChange) {
        // WM_STYLECHANGING may adjust the new styles before they are stored.
        struct {
            DWORD styleOld;
            DWORD styleNew;
        } change{oldStyle, static_cast<DWORD>(value)};
        // Sent with the lock released, because the window procedure runs inside this call and may
        // call back into these functions.
        SendMessageW(hwnd, WM_STYLECHANGING, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(&change));
        {
            StateGuard guard(StateLock());
            Window* window = LookupWindow(hwnd);
            // If the window was destroyed during WM_STYLECHANGING, the style is not stored and
            // WM_STYLECHANGED is not sent.
            if (!window)
                return previous;
            // For example, clearing WS_VISIBLE through GWL_STYLE leaves a shown window shown.
            if (index == GWL_STYLE) {
                // Visibility changes only through ShowWindow and SetWindowPos.
                window->style = (change.styleNew & ~WS_VISIBLE) | (window->style & WS_VISIBLE);
            } else {
                window->exStyle = change.styleNew;
            }
        }
        SendMessageW(hwnd, WM_STYLECHANGED, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(&change));
    }
    return previous;
}

LONG GetWindowLongW(HWND hwnd, int index) { return static_cast<LONG>(GetWindowLongPtrW(hwnd, index)); }

// The LONG is sign-extended into LONG_PTR, and the previous value is truncated back to LONG.
LONG SetWindowLongW(HWND hwnd, int index, LONG value) { return static_cast<LONG>(SetWindowLongPtrW(hwnd, index, value)); }

BOOL SetPropW(HWND hwnd, LPCWSTR name, HANDLE data)
{
    StateGuard guard(StateLock());
    Window* window = LookupWindow(hwnd);
    if (!window || !name) {
        SetLastError(ERROR_INVALID_WINDOW_HANDLE);
        return FALSE;
    }
    // Setting a name that already exists replaces its data.
    window->props[PropKey(name)] = data;
    return TRUE;
}

HANDLE GetPropW(HWND hwnd, LPCWSTR name)
{
    StateGuard guard(StateLock());
    Window* window = LookupWindow(hwnd);
    if (!window || !name)
        return nullptr;
    auto it = window->props.find(PropKey(name));
    return it == window->props.end() ? nullptr : it->second;
}

HANDLE RemovePropW(HWND hwnd, LPCWSTR name)
{
    StateGuard guard(StateLock());
    Window* window = LookupWindow(hwnd);
    if (!window || !name)
        return nullptr;
    auto it = window->props.find(PropKey(name));
    if (it == window->props.end())
        return nullptr;
    HANDLE data = it->second;
    // The removed handle is returned to the caller.
    window->props.erase(it);
    return data;
}

int GetDlgCtrlID(HWND hwnd)
{
    StateGuard guard(StateLock());
    Window* window = LookupWindow(hwnd);
    // Non-child windows report 0 whatever is stored in menuOrId.
    if (!window || !(window->style & WS_CHILD))
        return 0;
    return static_cast<int>(window->menuOrId);
}

BOOL SetWindowTextW(HWND hwnd, LPCWSTR text)
{
    if (!LookupWindow(hwnd)) {
        SetLastError(ERROR_INVALID_WINDOW_HANDLE);
        return FALSE;
    }
    // Succeeds only if the window procedure answers WM_SETTEXT with a nonzero value.
    return SendMessageW(hwnd, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(text)) ? TRUE : FALSE;
}

int GetWindowTextW(HWND hwnd, LPWSTR buffer, int size)
{
    if (!buffer || size <= 0)
        return 0;
    // Terminated up front so the buffer holds an empty string if the lookup fails.
    buffer[0] = 0;
    bool foreign = false;
    {
        StateGuard guard(StateLock());
        Window* window = LookupWindow(hwnd);
        if (!window) {
            SetLastError(ERROR_INVALID_WINDOW_HANDLE);
            return 0;
        }
        foreign = window->foreign;
        // Another process's window: its caption as found.
        if (foreign) {
            // Copies at most size - 1 characters, followed by a terminator.
            int n = std::min(static_cast<int>(window->text.size()), size - 1);
            window->text.copy(buffer, static_cast<std::size_t>(n));
            buffer[n] = 0;
            return n;
        }
    }
    // Sent after the lock is released, so the window procedure can run freely; the character count
    // it returns becomes the result.
    return static_cast<int>(SendMessageW(hwnd, WM_GETTEXT, static_cast<WPARAM>(size), reinterpret_cast<LPARAM>(buffer)));
}

// The length is whatever the window procedure answers to WM_GETTEXTLENGTH.
int GetWindowTextLengthW(HWND hwnd) { return static_cast<int>(SendMessageW(hwnd, WM_GETTEXTLENGTH, 0, 0)); }

UINT RegisterWindowMessageW(LPCWSTR name)
{
    if (!name || !*name) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return 0;
    }
    // A hash of the case-folded name, so separate processes agree on the number without sharing a table.
    std::u16string key = PropKey(name);
    // A 32-bit FNV-1a hash over the UTF-16 units of the case-folded name.
    std::uint32_t hash = 2166136261u;
    for (char16_t c : key)
        hash = (hash ^ c) * 16777619u;
    // Two names that meet on one number within the process are told apart by probing.
    static std::map<UINT, std::u16string>* registered = new std::map<UINT, std::u16string>;
    StateGuard guard(StateLock());
    // The remainder runs from 0 to 0x3FFE, so the first candidate lies between 0xC000 and 0xFFFE.
    UINT number = 0xC000 + (hash % 0x3FFF);
    for (;;) {
        // A number already held by the same name is returned again. A number held by a different
        // name moves the probe on to the next number.
        auto [it, added] = registered->emplace(number, key);
        if (added || it->second == key)
            return number;
        // After 0xFFFF the probe wraps back to 0xC000.
        number = number == 0xFFFF ? 0xC000 : number + 1;
    }
}
