#include "platform/base/LocalMemory.h"

#include <cstdlib>

#include "platform/base/LastError.h"

HLOCAL LocalAlloc(UINT flags, SIZE_T bytes)
{
    // A zero-sized block is still a distinct, freeable block.
    SIZE_T size = bytes == 0 ? 1 : bytes;
    void* block = (flags & LMEM_ZEROINIT) != 0 ? std::calloc(1, size) : std::malloc(size);
    if (block == nullptr)
        SetLastError(ERROR_NOT_ENOUGH_MEMORY);
    return block;
}

HLOCAL LocalFree(HLOCAL block)
{
    std::free(block);
    return nullptr;
}
