// Id lists from anywhere (another maker, a damaged copy) read within their block: a path or FALSE.
#include <cstdint>
#include <cstring>

#include "platform/desktop/ItemIdLists.h"
#include "platform/desktop/ShellMemory.h"
#include "platform/desktop/SystemImageList.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    void* block = CoTaskMemAlloc(size);
    if (size)
        std::memcpy(block, data, size);
    WCHAR path[MAX_PATH];
    SHGetPathFromIDListW(static_cast<LPCITEMIDLIST>(block), path);
    SHFILEINFOW info{};
    SHGetFileInfoW(static_cast<LPCWSTR>(block), 0, &info, sizeof info, SHGFI_PIDL | SHGFI_DISPLAYNAME);
    CoTaskMemFree(block);
    return 0;
}
