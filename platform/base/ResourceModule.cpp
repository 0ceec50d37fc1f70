#include "platform/base/ResourceModule.h"

#include <cstring>
#include <deque>
#include <functional>
#include <mutex>

#include "platform/base/LastError.h"

namespace {

constexpr DWORD ErrorResourceNameNotFound = 1814;

struct ResourceSet {
    const platform::ResourceEntry* entries;
    std::size_t count;
};

// Sets are never unregistered, so a handle stays valid for the process; the deque keeps the
// records where they are as it grows.
std::mutex setsLock;
std::deque<ResourceSet> sets;
HINSTANCE programModule = nullptr;

HINSTANCE ToModule(const ResourceSet* set) { return reinterpret_cast<HINSTANCE>(const_cast<ResourceSet*>(set)); }

const ResourceSet* FindSet(HMODULE module)
{
    std::lock_guard lock(setsLock);
    if (!module)
        module = programModule;
    for (const ResourceSet& set : sets)
        if (ToModule(&set) == module)
            return &set;
    return nullptr;
}

bool Contains(const ResourceSet& set, const platform::ResourceEntry* entry)
{
    std::less<const platform::ResourceEntry*> before;
    return set.count && !before(entry, set.entries) && before(entry, set.entries + set.count);
}

char16_t Upper(char16_t c) { return c >= u'a' && c <= u'z' ? static_cast<char16_t>(c - u'a' + u'A') : c; }

// Whether an entry's id or text matches the caller's id or text; "#123" asks for the id 123.
bool Matches(WORD entryId, const char16_t* entryName, LPCWSTR wanted)
{
    if (IS_INTRESOURCE(wanted))
        return !entryName && entryId == static_cast<WORD>(reinterpret_cast<ULONG_PTR>(wanted));
    if (wanted[0] == u'#') {
        unsigned long value = 0;
        std::size_t i = 1;
        for (; wanted[i] >= u'0' && wanted[i] <= u'9' && value <= 0xFFFF; ++i)
            value = value * 10 + (wanted[i] - u'0');
        if (i > 1 && !wanted[i] && value <= 0xFFFF)
            return !entryName && entryId == value;
    }
    if (!entryName)
        return false;
    std::size_t i = 0;
    for (; wanted[i] && entryName[i]; ++i)
        if (Upper(wanted[i]) != Upper(entryName[i]))
            return false;
    return wanted[i] == entryName[i];
}

} // namespace

namespace platform {

HINSTANCE RegisterResourceSet(const ResourceEntry* entries, std::size_t count)
{
    std::lock_guard lock(setsLock);
    for (const ResourceSet& set : sets)
        if (set.entries == entries && set.count == count)
            return ToModule(&set);
    sets.push_back({entries, count});
    return ToModule(&sets.back());
}

void SetProgramResourceModule(HINSTANCE module)
{
    std::lock_guard lock(setsLock);
    programModule = module;
}

HINSTANCE ProgramResourceModule()
{
    std::lock_guard lock(setsLock);
    return programModule;
}

} // namespace platform

HRSRC FindResourceW(HMODULE module, LPCWSTR name, LPCWSTR type)
{
    const ResourceSet* set = FindSet(module);
    if (!set) {
        SetLastError(ERROR_MOD_NOT_FOUND);
        return nullptr;
    }
    if (!name || !type) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return nullptr;
    }
    bool typeSeen = false;
    for (std::size_t i = 0; i < set->count; ++i) {
        const platform::ResourceEntry& entry = set->entries[i];
        if (!Matches(entry.typeId, entry.typeName, type))
            continue;
        typeSeen = true;
        if (Matches(entry.nameId, entry.name, name))
            return reinterpret_cast<HRSRC>(const_cast<platform::ResourceEntry*>(&entry));
    }
    SetLastError(typeSeen ? ErrorResourceNameNotFound : ERROR_RESOURCE_TYPE_NOT_FOUND);
    return nullptr;
}

namespace {

// The entry behind a handle, checked against the module's table (any set for a null module, as
// the handle may come from a set that is not the program's).
const platform::ResourceEntry* EntryOf(HMODULE module, HRSRC resource)
{
    auto* entry = reinterpret_cast<const platform::ResourceEntry*>(resource);
    if (!entry)
        return nullptr;
    if (module) {
        const ResourceSet* set = FindSet(module);
        return set && Contains(*set, entry) ? entry : nullptr;
    }
    std::lock_guard lock(setsLock);
    for (const ResourceSet& set : sets)
        if (Contains(set, entry))
            return entry;
    return nullptr;
}

} // namespace

HGLOBAL LoadResource(HMODULE module, HRSRC resource)
{
    const platform::ResourceEntry* entry = EntryOf(module, resource);
    if (!entry || !entry->data) {
        SetLastError(entry ? ERROR_RESOURCE_DATA_NOT_FOUND : ERROR_INVALID_HANDLE);
        return nullptr;
    }
    return const_cast<BYTE*>(entry->data);
}

// Compiled resources are read-only data that live as long as the program: locking hands out the
// bytes, freeing does nothing.
LPVOID LockResource(HGLOBAL data) { return data; }

BOOL FreeResource(HGLOBAL) { return FALSE; }

DWORD SizeofResource(HMODULE module, HRSRC resource)
{
    const platform::ResourceEntry* entry = EntryOf(module, resource);
    if (!entry) {
        SetLastError(ERROR_INVALID_HANDLE);
        return 0;
    }
    return entry->size;
}
