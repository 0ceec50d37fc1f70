/*
 * Keeps the process-wide list of registered window classes, guarded by StateLock and found by name
 * or atom, and implements the Win32-style calls that register, remove, describe and edit classes.
 * RegisterClassExW checks the description, refuses a name already present, assigns the next atom
 * and appends a shared record. Windows point at that same shared record, which is how
 * UnregisterClassW finds classes still in use and why a change made through SetClassLongPtrW
 * reaches every window of the class. Instance handles are accepted but play no part in lookups.
 */
#include "platform/user/WindowClass.h"

#include <vector>

#include "platform/base/LastError.h"
#include "platform/user/WindowSystem.h"
#include "platform/user/WindowTable.h"

namespace platform::ui {
namespace {
// Guarded by StateLock().
std::vector<std::shared_ptr<WindowClass>>& Classes()
{
    // Heap-allocated and never deleted, so the list is not destroyed during static destruction.
    static auto* classes = new std::vector<std::shared_ptr<WindowClass>>;
    return *classes;
}
// Atoms are handed out in increasing order and are not reused after a class is unregistered.
ATOM nextAtom = 0xC000; // guarded by StateLock()

// An integer-resource name is compared with the class atom, a string name case-insensitively with
// the stored name, so "button" finds a class registered as "Button".
bool NameMatches(const WindowClass& cls, LPCWSTR name)
{
    if (IS_INTRESOURCE(name))
        return cls.atom == static_cast<ATOM>(reinterpret_cast<ULONG_PTR>(name));
    return EqualNoCase(cls.name, name);
}
} // namespace

std::shared_ptr<WindowClass> FindClass(LPCWSTR name, HINSTANCE)
{
    // A null name matches nothing, rather than being treated as atom zero.
    if (!name)
        return nullptr;
    StateGuard guard(StateLock());
    // One module per process: the instance does not tell classes apart.
    for (auto& cls : Classes())
        if (NameMatches(*cls, name))
            return cls;
    return nullptr;
}

} // namespace platform::ui

using namespace platform::ui;

ATOM RegisterClassExW(const WNDCLASSEXW* info)
{
    // Class names must be strings, not atoms; both extra-byte counts must be non-negative, and
    // window extra bytes may be at most 40 * 1024 = 40960.
    if (!info || info->cbSize != sizeof(WNDCLASSEXW) || !info->lpszClassName || IS_INTRESOURCE(info->lpszClassName)
        || info->cbWndExtra < 0 || info->cbClsExtra < 0 || info->cbWndExtra > 40 * 1024) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return 0;
    }
    StateGuard guard(StateLock());
    // Duplicates are detected by name alone, case-insensitively, whatever the instance.
    if (FindClass(info->lpszClassName, info->hInstance)) {
        SetLastError(ERROR_CLASS_ALREADY_EXISTS);
        return 0;
    }
    auto cls = std::make_shared<WindowClass>();
    cls->atom = nextAtom++;
    cls->name = info->lpszClassName;
    cls->style = info->style;
    cls->proc = info->lpfnWndProc;
    cls->cbWndExtra = info->cbWndExtra;
    cls->instance = info->hInstance;
    cls->icon = info->hIcon;
    cls->iconSmall = info->hIconSm;
    cls->cursor = info->hCursor;
    cls->background = info->hbrBackground;
    // Class extra bytes start zeroed; GetClassInfoExW later reports their count as the size of
    // this vector.
    cls->extra.assign(static_cast<std::size_t>(info->cbClsExtra), 0);
    Classes().push_back(cls);
    return cls->atom;
}

BOOL UnregisterClassW(LPCWSTR className, HINSTANCE instance)
{
    StateGuard guard(StateLock());
    auto cls = FindClass(className, instance);
    if (!cls) {
        SetLastError(ERROR_CLASS_DOES_NOT_EXIST);
        return FALSE;
    }
    // Every live window is checked; if any of them still uses this class record, the class stays
    // registered and the call fails.
    for (HWND hwnd : AllWindows())
        if (Window* window = LookupWindow(hwnd); window && window->cls == cls) {
            SetLastError(ERROR_CLASS_HAS_WINDOWS);
            return FALSE;
        }
    // Removes the record by pointer identity; the record itself is freed once the last shared_ptr
    // to it goes away.
    std::erase(Classes(), cls);
    return TRUE;
}

BOOL GetClassInfoExW(HINSTANCE instance, LPCWSTR className, WNDCLASSEXW* info)
{
    StateGuard guard(StateLock());
    auto cls = FindClass(className, instance);
    // A null output pointer is also reported as ERROR_CLASS_DOES_NOT_EXIST.
    if (!cls || !info) {
        SetLastError(ERROR_CLASS_DOES_NOT_EXIST);
        return FALSE;
    }
    info->cbSize = sizeof(WNDCLASSEXW);
    info->style = cls->style;
    info->lpfnWndProc = cls->proc;
    info->cbClsExtra = static_cast<int>(cls->extra.size());
    info->cbWndExtra = cls->cbWndExtra;
    info->hInstance = cls->instance;
    info->hIcon = cls->icon;
    info->hCursor = cls->cursor;
    info->hbrBackground = cls->background;
    // Menu names are not kept, so the menu name is reported as null.
    info->lpszMenuName = nullptr;
    info->lpszClassName = cls->name.c_str(); // lives as long as the class
    info->hIconSm = cls->iconSmall;
    // The atom doubles as the BOOL result; it is nonzero because atoms are counted up from 0xC000.
    return cls->atom;
}

int GetClassNameW(HWND hwnd, LPWSTR buffer, int size)
{
    StateGuard guard(StateLock());
    Window* window = LookupWindow(hwnd);
    if (!window || !window->cls || !buffer || size <= 0) {
        SetLastError(window ? ERROR_INVALID_PARAMETER : ERROR_INVALID_WINDOW_HANDLE);
        return 0;
    }
    // At most size - 1 characters are copied before the terminator; for example, class "Button"
    // with size 4 copies "But" and returns 3.
    int n = std::min(static_cast<int>(window->cls->name.size()), size - 1);
    window->cls->name.copy(buffer, static_cast<std::size_t>(n));
    buffer[n] = 0;
    return n;
}

ULONG_PTR GetClassLongPtrW(HWND hwnd, int index)
{
    StateGuard guard(StateLock());
    Window* window = LookupWindow(hwnd);
    if (!window || !window->cls) {
        SetLastError(ERROR_INVALID_WINDOW_HANDLE);
        return 0;
    }
    // Only the cursor, the background brush and the style can be read; any other index, class
    // extra bytes included, fails with ERROR_INVALID_INDEX.
    switch (index) {
    case GCLP_HCURSOR:
        return reinterpret_cast<ULONG_PTR>(window->cls->cursor);
    case GCLP_HBRBACKGROUND:
        return reinterpret_cast<ULONG_PTR>(window->cls->background);
    case GCL_STYLE:
        return window->cls->style;
    default:
        SetLastError(ERROR_INVALID_INDEX);
        return 0;
    }
}

ULONG_PTR SetClassLongPtrW(HWND hwnd, int index, LONG_PTR value)
{
    StateGuard guard(StateLock());
    Window* window = LookupWindow(hwnd);
    if (!window || !window->cls) {
        SetLastError(ERROR_INVALID_WINDOW_HANDLE);
        return 0;
    }
    // The old value is read first so it can be returned. For an unknown index, this read already
    // sets ERROR_INVALID_INDEX, and the default case below returns 0 without changing anything.
    ULONG_PTR previous = GetClassLongPtrW(hwnd, index);
    switch (index) {
    case GCLP_HCURSOR:
        window->cls->cursor = reinterpret_cast<HCURSOR>(value);
        break;
    case GCLP_HBRBACKGROUND:
        window->cls->background = reinterpret_cast<HBRUSH>(value);
        break;
    case GCL_STYLE:
        window->cls->style = static_cast<UINT>(value);
        break;
    default:
        return 0;
    }
    return previous;
}
