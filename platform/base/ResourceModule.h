#pragma once
// Resources compiled into the program by the build's resource compiler (tools/rescomp): each
// compiled .rc file is one resource set, registered once and then known by its module handle,
// the HINSTANCE that FindResourceW, LoadStringW and the image and menu loaders take.

#include <cstddef>
#include <string>
#include <vector>

#include "platform/base/ResourceIds.h"
#include "platform/base/WinTypes.h"

struct HRSRC__;
using HRSRC = HRSRC__*;

// Resource types not declared with the image calls (RT_BITMAP, RT_ICON and the groups are there).
inline LPCWSTR const RT_CURSOR = MAKEINTRESOURCEW(1);
inline LPCWSTR const RT_MENU = MAKEINTRESOURCEW(4);
inline LPCWSTR const RT_DIALOG = MAKEINTRESOURCEW(5);
inline LPCWSTR const RT_STRING = MAKEINTRESOURCEW(6);
inline LPCWSTR const RT_ACCELERATOR = MAKEINTRESOURCEW(9);
inline LPCWSTR const RT_RCDATA = MAKEINTRESOURCEW(10);
inline LPCWSTR const RT_VERSION = MAKEINTRESOURCEW(16);
// The framework's toolbar record: version 1, button width and height, count, command ids.
inline LPCWSTR const RT_TOOLBAR = MAKEINTRESOURCEW(241);

constexpr DWORD ERROR_RESOURCE_DATA_NOT_FOUND = 1812;
constexpr DWORD ERROR_RESOURCE_TYPE_NOT_FOUND = 1813;
constexpr DWORD ERROR_MOD_NOT_FOUND = 126;

// A name or type is an integer id (below 0x10000, MAKEINTRESOURCE) or a text compared without
// regard to case; "#123" names the id 123. A null module means the program's resource module.
HRSRC FindResourceW(HMODULE module, LPCWSTR name, LPCWSTR type);
HGLOBAL LoadResource(HMODULE module, HRSRC resource);
LPVOID LockResource(HGLOBAL data);
DWORD SizeofResource(HMODULE module, HRSRC resource);
BOOL FreeResource(HGLOBAL data);

// Copies string `id` into `buffer`, at most bufferMax - 1 characters and a terminator, and
// returns the characters copied; 0 when the string is missing or empty. With bufferMax 0 the
// buffer receives a pointer to the read-only text (not terminated) and the result is its length.
int LoadStringW(HINSTANCE instance, UINT id, LPWSTR buffer, int bufferMax);

namespace platform {

// One compiled resource, as the generated tables list it. A type or name is an id when its
// text is null.
struct ResourceEntry {
    WORD typeId;
    const char16_t* typeName;
    WORD nameId;
    const char16_t* name;
    WORD language;
    const BYTE* data;
    DWORD size;
};

// Registers a set of entries (static storage) and returns its module handle; registering the same
// table again returns the same handle.
HINSTANCE RegisterResourceSet(const ResourceEntry* entries, std::size_t count);
// The module a null HINSTANCE stands for: the program's own resources.
void SetProgramResourceModule(HINSTANCE module);
HINSTANCE ProgramResourceModule();

// A bitmap, icon or cursor resource as the file it was compiled from: a .bmp with its file header
// for RT_BITMAP, an .ico or .cur rebuilt from a group (RT_GROUP_ICON, RT_GROUP_CURSOR) and its
// images. False when the resource is missing or its bytes do not hold together.
bool ResourceAsFile(HINSTANCE instance, LPCWSTR type, LPCWSTR name, std::vector<BYTE>& bytes);

} // namespace platform
