/*
 * Implements the Windows registry calls over the shared store. Each handle is a heap OpenKey
 * holding a KeyRef (root, path components, access mask). Each handle is registered in openKeys, so
 * ResolveHandle can tell live handles from any other value. Most calls resolve the handle, check
 * its mask with Allowed, then do their work inside RegistryRead or RegistryUpdate, where the path
 * is looked up again in the current tree. Changing calls set `changed` only when they alter the
 * tree, so the store is rewritten only then. Guarded turns exceptions into result codes at each
 * entry point except RegCloseKey.
 */
#include "platform/registry/Registry.h"

#include <algorithm>
#include <cstring>
#include <mutex>
#include <new>
#include <set>
#include <string>
#include <vector>

#include "platform/base/Utf.h"
#include "platform/registry/RegFileReader.h"
#include "platform/registry/RegistryStore.h"
#include "platform/registry/RegistryTree.h"

using platform::RegistryKey;
using platform::RegistryRoot;
using platform::RegistryTree;
using platform::RegistryValue;

namespace {

// What an HKEY stands for: a path into the store, which is resolved again at every call, so
// a key deleted by another handle or process shows as ERROR_KEY_DELETED.
struct KeyRef {
    // The handle's location is this root plus the components below it, held as names and not as a
    // pointer into the tree.
    RegistryRoot root = RegistryRoot::CurrentUser;
    std::vector<std::u16string> components;
    // The mask Allowed checks; for an opened key it is the samDesired given when the handle was
    // made.
    REGSAM access = KEY_ALL_ACCESS;
    // True only for the five root handles, which are never allocated, registered or freed.
    bool predefined = false;
};

// The address of this heap object is the HKEY the caller receives; it owns its own copy of the
// KeyRef.
class OpenKey {
public:
    explicit OpenKey(KeyRef ref) : ref(std::move(ref)) {}
    KeyRef ref;
};

// Every handle this process has handed out and not yet closed; guarded by openKeysMutex.
std::mutex openKeysMutex;
// Lets ResolveHandle reject a value that is not a live handle before dereferencing it.
std::set<OpenKey*> openKeys;

bool ResolveHandle(HKEY hKey, KeyRef& ref)
{
    // Roots are matched first because their values are not pointers; predefined[i] and roots[i]
    // pair by index, and every root resolves with full access.
    static const HKEY predefined[] = {HKEY_CLASSES_ROOT, HKEY_CURRENT_USER, HKEY_LOCAL_MACHINE, HKEY_USERS,
                                      HKEY_CURRENT_CONFIG};
    static const RegistryRoot roots[] = {RegistryRoot::ClassesRoot, RegistryRoot::CurrentUser,
                                         RegistryRoot::LocalMachine, RegistryRoot::Users,
                                         RegistryRoot::CurrentConfig};
    for (std::size_t i = 0; i < std::size(predefined); ++i) {
        if (hKey == predefined[i]) {
            ref = KeyRef{roots[i], {}, KEY_ALL_ACCESS, true};
            return true;
        }
    }
    std::lock_guard<std::mutex> guard(openKeysMutex);
    // The cast only forms a pointer; it is dereferenced after the set confirms membership, under
    // the lock, so RegCloseKey cannot delete it between check and copy.
    auto* key = reinterpret_cast<OpenKey*>(hKey);
    if (!openKeys.count(key))
        return false;
    ref = key->ref;
    return true;
}

HKEY NewHandle(KeyRef ref)
{
    // A handle opened on a root with an empty subkey path still names that root, but it is
    // heap-allocated and must be closed like any other.
    ref.predefined = false;
    auto* key = new OpenKey(std::move(ref));
    std::lock_guard<std::mutex> guard(openKeysMutex);
    openKeys.insert(key);
    return reinterpret_cast<HKEY>(key);
}

bool Allowed(const KeyRef& ref, REGSAM needed)
{
    // MAXIMUM_ALLOWED grants everything; otherwise every needed bit must be present. Example:
    // KEY_READ (0x20019) holds KEY_QUERY_VALUE (0x1) and KEY_ENUMERATE_SUB_KEYS (0x8) but not
    // KEY_SET_VALUE (0x2).
    return (ref.access & MAXIMUM_ALLOWED) || (ref.access & needed) == needed;
}

// Splits "A\B\C" onto the components; a trailing backslash is allowed, a leading one or an
// empty component is not. Key names may not hold line breaks: the store could not keep them.
LSTATUS AppendSubkeyPath(LPCWSTR subKey, std::vector<std::u16string>& components)
{
    // A null or empty path adds nothing, so the result names hKey's own key.
    if (!subKey || !*subKey)
        return ERROR_SUCCESS;
    std::u16string_view path(subKey);
    if (path.front() == u'\\')
        return ERROR_BAD_PATHNAME;
    // "A\B\" becomes "A\B", then "A" and "B" are split off in turn; "A\\B" yields an empty
    // component and is refused.
    if (path.back() == u'\\')
        path.remove_suffix(1);
    while (true) {
        auto slash = path.find(u'\\');
        auto component = path.substr(0, slash);
        if (component.empty() || component.size() > platform::MaxKeyNameLength ||
            component.find_first_of(u"\r\n") != std::u16string_view::npos)
            return ERROR_INVALID_PARAMETER;
        components.emplace_back(component);
        if (slash == std::u16string_view::npos)
            break;
        path.remove_prefix(slash + 1);
    }
    // The depth counts the parent handle's components too, since they were already in the vector.
    if (components.size() > platform::MaxKeyDepth)
        return ERROR_INVALID_PARAMETER;
    return ERROR_SUCCESS;
}

// A null name becomes the empty name, which is the default value.
std::u16string_view ValueName(LPCWSTR name) { return name ? std::u16string_view(name) : std::u16string_view(); }

// No exception leaves a registry call: a failed allocation is reported as Windows would.
template <typename Body> LSTATUS Guarded(Body body)
{
    // A failed allocation gives ERROR_OUTOFMEMORY; any other exception gives
    // ERROR_INVALID_FUNCTION.
    try {
        return body();
    } catch (const std::bad_alloc&) {
        return ERROR_OUTOFMEMORY;
    } catch (...) {
        return ERROR_INVALID_FUNCTION;
    }
}

// Runs `read` on the key the handle names.
template <typename Read> LSTATUS ReadKey(const KeyRef& ref, Read read)
{
    return platform::RegistryRead([&](const RegistryTree& tree) -> DWORD {
        // The handle was valid when opened, so a path that no longer resolves means the key was
        // removed since.
        const RegistryKey* key = tree.Find(ref.root, ref.components);
        if (!key)
            return ERROR_KEY_DELETED;
        return read(*key);
    });
}

template <typename Change> LSTATUS ChangeKey(const KeyRef& ref, Change change)
{
    return platform::RegistryUpdate([&](RegistryTree& tree, bool& changed) -> DWORD {
        RegistryKey* key = tree.Find(ref.root, ref.components);
        if (!key)
            return ERROR_KEY_DELETED;
        // The lambda sets `changed` itself; RegistryUpdate writes the store only when it is set
        // and the result is ERROR_SUCCESS.
        return change(tree, *key, changed);
    });
}

// Copies a name into a caller's buffer of `capacity` characters (terminator included).
bool CopyName(std::u16string_view name, LPWSTR buffer, DWORD capacity)
{
    // Capacity counts the terminator: "Run" needs 4, and with 3 the buffer is left untouched.
    if (capacity <= name.size())
        return false;
    std::copy(name.begin(), name.end(), buffer);
    buffer[name.size()] = u'\0';
    return true;
}

LSTATUS OpenOrCreate(HKEY hKey, LPCWSTR lpSubKey, REGSAM samDesired, PHKEY phkResult, bool create,
                     LPDWORD lpdwDisposition)
{
    if (!phkResult)
        return ERROR_INVALID_PARAMETER;
    KeyRef ref;
    if (!ResolveHandle(hKey, ref))
        return ERROR_INVALID_HANDLE;
    // The new handle inherits root and path from the parent but takes samDesired as its own mask.
    // The parent's mask matters only when a key must be created.
    KeyRef target = ref;
    target.access = samDesired;
    if (LSTATUS result = AppendSubkeyPath(lpSubKey, target.components); result != ERROR_SUCCESS)
        return result;
    // Opening a root with no subkey hands back the same predefined handle; a create in that case
    // goes on and allocates a new one.
    if (!create && ref.predefined && target.components.empty()) {
        *phkResult = hKey;
        return ERROR_SUCCESS;
    }
    DWORD disposition = REG_OPENED_EXISTING_KEY;
    LSTATUS result;
    if (create) {
        result = platform::RegistryUpdate([&](RegistryTree& tree, bool& changed) -> DWORD {
            // Inside the update lock: the parent must still exist, and an existing target counts
            // as opened without KEY_CREATE_SUB_KEY.
            if (!tree.Find(ref.root, ref.components))
                return ERROR_KEY_DELETED;
            if (tree.Find(target.root, target.components))
                return ERROR_SUCCESS;
            if (!Allowed(ref, KEY_CREATE_SUB_KEY))
                return ERROR_ACCESS_DENIED;
            tree.Create(target.root, target.components);
            disposition = REG_CREATED_NEW_KEY;
            changed = true;
            return ERROR_SUCCESS;
        });
    } else {
        result = platform::RegistryRead([&](const RegistryTree& tree) -> DWORD {
            // Opening checks no access on the parent. A missing target is ERROR_FILE_NOT_FOUND,
            // unless the parent itself is gone.
            if (tree.Find(target.root, target.components))
                return ERROR_SUCCESS;
            return tree.Find(ref.root, ref.components) ? ERROR_FILE_NOT_FOUND : ERROR_KEY_DELETED;
        });
    }
    // The handle is allocated only after the store call succeeded, so a failure leaves *phkResult
    // untouched.
    if (result != ERROR_SUCCESS)
        return result;
    *phkResult = NewHandle(std::move(target));
    if (lpdwDisposition)
        *lpdwDisposition = disposition;
    return ERROR_SUCCESS;
}

LSTATUS DeleteKey(HKEY hKey, LPCWSTR lpSubKey, bool wholeTree)
{
    // Null is refused, but an empty string keeps the parent's path. On a non-root handle that
    // deletes the handle's own key.
    if (!lpSubKey)
        return ERROR_INVALID_PARAMETER;
    KeyRef ref;
    if (!ResolveHandle(hKey, ref))
        return ERROR_INVALID_HANDLE;
    KeyRef target = ref;
    if (LSTATUS result = AppendSubkeyPath(lpSubKey, target.components); result != ERROR_SUCCESS)
        return result;
    if (target.components.empty())
        return ERROR_ACCESS_DENIED; // a predefined root is never deleted
    return platform::RegistryUpdate([&](RegistryTree& tree, bool& changed) -> DWORD {
        RegistryKey* key = tree.Find(target.root, target.components);
        if (!key)
            return tree.Find(ref.root, ref.components) ? ERROR_FILE_NOT_FOUND : ERROR_KEY_DELETED;
        // Without wholeTree a key with subkeys is refused; with it, the key and everything below
        // are removed together.
        if (!wholeTree && key->SubkeyCount() > 0)
            return ERROR_ACCESS_DENIED;
        tree.RemoveTree(target.root, target.components);
        changed = true;
        return ERROR_SUCCESS;
    });
}

} // namespace

LSTATUS RegCreateKeyExW(HKEY hKey, LPCWSTR lpSubKey, DWORD, LPWSTR, DWORD, REGSAM samDesired,
                        const LPSECURITY_ATTRIBUTES, PHKEY phkResult, LPDWORD lpdwDisposition)
{
    return Guarded([&] {
        // Unlike RegOpenKeyExW, a null subkey is refused here. Reserved, class, options and
        // security arguments are not used.
        if (!lpSubKey)
            return static_cast<LSTATUS>(ERROR_INVALID_PARAMETER);
        return OpenOrCreate(hKey, lpSubKey, samDesired, phkResult, true, lpdwDisposition);
    });
}

LSTATUS RegOpenKeyExW(HKEY hKey, LPCWSTR lpSubKey, DWORD, REGSAM samDesired, PHKEY phkResult)
{
    return Guarded([&] { return OpenOrCreate(hKey, lpSubKey, samDesired, phkResult, false, nullptr); });
}

LSTATUS RegCloseKey(HKEY hKey)
{
    KeyRef ref;
    if (!ResolveHandle(hKey, ref))
        return ERROR_INVALID_HANDLE;
    // Root handles were never allocated, so closing one only reports success.
    if (ref.predefined)
        return ERROR_SUCCESS;
    auto* key = reinterpret_cast<OpenKey*>(hKey);
    {
        std::lock_guard<std::mutex> guard(openKeysMutex);
        // Two threads may close the same handle; only the one whose erase succeeds deletes it.
        if (!openKeys.erase(key))
            return ERROR_INVALID_HANDLE; // closed by another thread meanwhile
    }
    // After the erase no ResolveHandle can reach the object, so deleting it outside the lock is
    // not raced.
    delete key;
    return ERROR_SUCCESS;
}

LSTATUS RegSetValueExW(HKEY hKey, LPCWSTR lpValueName, DWORD, DWORD dwType, const BYTE* lpData, DWORD cbData)
{
    return Guarded([&]() -> LSTATUS {
        KeyRef ref;
        if (!ResolveHandle(hKey, ref))
            return ERROR_INVALID_HANDLE;
        // A null pointer with zero size stores an empty value.
        if (!lpData && cbData != 0)
            return ERROR_NOACCESS;
        auto name = ValueName(lpValueName);
        if (name.size() > platform::MaxValueNameLength)
            return ERROR_INVALID_PARAMETER;
        if (!Allowed(ref, KEY_SET_VALUE))
            return ERROR_ACCESS_DENIED;
        // The data is copied before entering the store's lock, so the caller's buffer is read
        // outside it.
        std::vector<BYTE> data(lpData, lpData + cbData);
        return ChangeKey(ref, [&](RegistryTree&, RegistryKey& key, bool& changed) -> DWORD {
            key.SetValue(name, dwType, std::move(data));
            changed = true;
            return ERROR_SUCCESS;
        });
    });
}

LSTATUS RegQueryValueExW(HKEY hKey, LPCWSTR lpValueName, LPDWORD, LPDWORD lpType, LPBYTE lpData, LPDWORD lpcbData)
{
    return Guarded([&]() -> LSTATUS {
        KeyRef ref;
        if (!ResolveHandle(hKey, ref))
            return ERROR_INVALID_HANDLE;
        if (lpData && !lpcbData)
            return ERROR_INVALID_PARAMETER;
        if (!Allowed(ref, KEY_QUERY_VALUE))
            return ERROR_ACCESS_DENIED;
        return ReadKey(ref, [&](const RegistryKey& key) -> DWORD {
            const RegistryValue* value = key.FindValue(ValueName(lpValueName));
            if (!value)
                return ERROR_FILE_NOT_FOUND;
            if (lpType)
                *lpType = value->type;
            auto size = static_cast<DWORD>(value->data.size());
            // Example: a stored 10-byte value with *lpcbData of 8 sets *lpcbData to 10, copies
            // nothing and gives ERROR_MORE_DATA. A null lpData returns the size alone.
            if (lpData) {
                if (*lpcbData < size) {
                    *lpcbData = size;
                    return ERROR_MORE_DATA;
                }
                std::copy(value->data.begin(), value->data.end(), lpData);
            }
            if (lpcbData)
                *lpcbData = size;
            return ERROR_SUCCESS;
        });
    });
}

LSTATUS RegDeleteValueW(HKEY hKey, LPCWSTR lpValueName)
{
    return Guarded([&]() -> LSTATUS {
        KeyRef ref;
        if (!ResolveHandle(hKey, ref))
            return ERROR_INVALID_HANDLE;
        if (!Allowed(ref, KEY_SET_VALUE))
            return ERROR_ACCESS_DENIED;
        return ChangeKey(ref, [&](RegistryTree&, RegistryKey& key, bool& changed) -> DWORD {
            // A missing value leaves `changed` false, so the store is not rewritten.
            if (!key.RemoveValue(ValueName(lpValueName)))
                return ERROR_FILE_NOT_FOUND;
            changed = true;
            return ERROR_SUCCESS;
        });
    });
}

LSTATUS RegDeleteKeyW(HKEY hKey, LPCWSTR lpSubKey)
{
    return Guarded([&] { return DeleteKey(hKey, lpSubKey, false); });
}

LSTATUS SHDeleteKeyW(HKEY hKey, LPCWSTR pszSubKey)
{
    return Guarded([&] { return DeleteKey(hKey, pszSubKey, true); });
}

LSTATUS RegEnumKeyExW(HKEY hKey, DWORD dwIndex, LPWSTR lpName, LPDWORD lpcchName, LPDWORD, LPWSTR lpClass,
                      LPDWORD lpcchClass, LPFILETIME lpftLastWriteTime)
{
    return Guarded([&]() -> LSTATUS {
        KeyRef ref;
        if (!ResolveHandle(hKey, ref))
            return ERROR_INVALID_HANDLE;
        if (!lpName || !lpcchName)
            return ERROR_INVALID_PARAMETER;
        if (!Allowed(ref, KEY_ENUMERATE_SUB_KEYS))
            return ERROR_ACCESS_DENIED;
        return ReadKey(ref, [&](const RegistryKey& key) -> DWORD {
            // The index is applied to the current tree at each call, so keys added or removed
            // between calls shift later positions.
            auto subkeys = key.Subkeys();
            if (dwIndex >= subkeys.size())
                return ERROR_NO_MORE_ITEMS;
            const std::u16string& name = subkeys[dwIndex]->Name();
            // On a too-small buffer *lpcchName keeps the caller's capacity, not the size needed.
            if (!CopyName(name, lpName, *lpcchName))
                return ERROR_MORE_DATA;
            *lpcchName = static_cast<DWORD>(name.size());
            // Keys have no class, so any class buffer gets an empty string and a zero length.
            if (lpClass && lpcchClass && *lpcchClass > 0)
                lpClass[0] = u'\0';
            if (lpcchClass)
                *lpcchClass = 0;
            if (lpftLastWriteTime)
                *lpftLastWriteTime = FILETIME{0, 0};
            return ERROR_SUCCESS;
        });
    });
}

LSTATUS RegEnumKeyW(HKEY hKey, DWORD dwIndex, LPWSTR lpName, DWORD cchName)
{
    // cchName is passed by address as a local, so the count written back is discarded.
    return RegEnumKeyExW(hKey, dwIndex, lpName, &cchName, nullptr, nullptr, nullptr, nullptr);
}

LSTATUS RegEnumValueW(HKEY hKey, DWORD dwIndex, LPWSTR lpValueName, LPDWORD lpcchValueName, LPDWORD,
                      LPDWORD lpType, LPBYTE lpData, LPDWORD lpcbData)
{
    return Guarded([&]() -> LSTATUS {
        KeyRef ref;
        if (!ResolveHandle(hKey, ref))
            return ERROR_INVALID_HANDLE;
        if (!lpValueName || !lpcchValueName || (lpData && !lpcbData))
            return ERROR_INVALID_PARAMETER;
        if (!Allowed(ref, KEY_QUERY_VALUE))
            return ERROR_ACCESS_DENIED;
        return ReadKey(ref, [&](const RegistryKey& key) -> DWORD {
            auto values = key.Values();
            if (dwIndex >= values.size())
                return ERROR_NO_MORE_ITEMS;
            const RegistryValue& value = *values[dwIndex];
            // A too-small name buffer leaves *lpcchValueName unchanged; a too-small data buffer,
            // below, reports the size needed.
            if (!CopyName(value.name, lpValueName, *lpcchValueName))
                return ERROR_MORE_DATA;
            *lpcchValueName = static_cast<DWORD>(value.name.size());
            if (lpType)
                *lpType = value.type;
            auto size = static_cast<DWORD>(value.data.size());
            if (lpData) {
                if (*lpcbData < size) {
                    *lpcbData = size;
                    return ERROR_MORE_DATA;
                }
                std::copy(value.data.begin(), value.data.end(), lpData);
            }
            if (lpcbData)
                *lpcbData = size;
            return ERROR_SUCCESS;
        });
    });
}

LSTATUS RegQueryInfoKeyW(HKEY hKey, LPWSTR lpClass, LPDWORD lpcchClass, LPDWORD, LPDWORD lpcSubKeys,
                         LPDWORD lpcbMaxSubKeyLen, LPDWORD lpcbMaxClassLen, LPDWORD lpcValues,
                         LPDWORD lpcbMaxValueNameLen, LPDWORD lpcbMaxValueLen, LPDWORD lpcbSecurityDescriptor,
                         LPFILETIME lpftLastWriteTime)
{
    return Guarded([&]() -> LSTATUS {
        KeyRef ref;
        if (!ResolveHandle(hKey, ref))
            return ERROR_INVALID_HANDLE;
        if (!Allowed(ref, KEY_QUERY_VALUE))
            return ERROR_ACCESS_DENIED;
        return ReadKey(ref, [&](const RegistryKey& key) -> DWORD {
            // Name maxima count characters without the terminator; the data maximum counts bytes.
            // All stay zero for a key with no subkeys or values.
            DWORD maxSubkey = 0, maxName = 0, maxData = 0;
            for (const RegistryKey* subkey : key.Subkeys())
                maxSubkey = std::max(maxSubkey, static_cast<DWORD>(subkey->Name().size()));
            for (const RegistryValue* value : key.Values()) {
                maxName = std::max(maxName, static_cast<DWORD>(value->name.size()));
                maxData = std::max(maxData, static_cast<DWORD>(value->data.size()));
            }
            if (lpClass && lpcchClass && *lpcchClass > 0)
                lpClass[0] = u'\0';
            if (lpcchClass)
                *lpcchClass = 0;
            if (lpcSubKeys)
                *lpcSubKeys = static_cast<DWORD>(key.SubkeyCount());
            if (lpcbMaxSubKeyLen)
                *lpcbMaxSubKeyLen = maxSubkey;
            if (lpcbMaxClassLen)
                *lpcbMaxClassLen = 0;
            if (lpcValues)
                *lpcValues = static_cast<DWORD>(key.ValueCount());
            if (lpcbMaxValueNameLen)
                *lpcbMaxValueNameLen = maxName;
            if (lpcbMaxValueLen)
                *lpcbMaxValueLen = maxData;
            if (lpcbSecurityDescriptor)
                *lpcbSecurityDescriptor = 0;
            if (lpftLastWriteTime)
                *lpftLastWriteTime = FILETIME{0, 0};
            return ERROR_SUCCESS;
        });
    });
}
