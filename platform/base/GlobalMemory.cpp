/*
 * Simulates global memory blocks with malloc, keeping one mutex-guarded table from each block's
 * address (which is also its handle) to the size asked for. GlobalAlloc adds an entry, GlobalLock
 * and GlobalSize only look one up, and GlobalFree removes it before freeing.
 */
#include "platform/base/GlobalMemory.h"

#include <cstdlib>
#include <cstring>
#include <mutex>
#include <unordered_map>

#include "platform/base/LastError.h"

namespace {
struct Blocks {
    std::mutex lock; // guards sizes
    std::unordered_map<void*, SIZE_T> sizes;
};
Blocks& All()
{
    // Allocated once and never deleted, so the table outlives static destruction and calls from
    // other globals' destructors still find it.
    static auto* blocks = new Blocks;
    return *blocks;
}
} // namespace

HGLOBAL GlobalAlloc(UINT flags, SIZE_T bytes)
{
    void* block = std::malloc(bytes ? bytes : 1);
    if (!block) {
        SetLastError(ERROR_NOT_ENOUGH_MEMORY);
        return nullptr;
    }
    if (flags & GMEM_ZEROINIT)
        std::memset(block, 0, bytes ? bytes : 1);
    Blocks& b = All();
    std::lock_guard guard(b.lock);
    // The size asked for is kept, not the byte actually allocated, so a zero-byte block reports 0
    // from GlobalSize.
    b.sizes[block] = bytes;
    return block;
}

HGLOBAL GlobalFree(HGLOBAL block)
{
    if (!block)
        return nullptr;
    Blocks& b = All();
    std::lock_guard guard(b.lock);
    auto it = b.sizes.find(block);
    if (it == b.sizes.end()) {
        SetLastError(ERROR_INVALID_HANDLE);
        // An address the table does not know is handed back unfreed, as a failed GlobalFree
        // returns its argument.
        return block;
    }
    b.sizes.erase(it);
    std::free(block);
    return nullptr;
}

LPVOID GlobalLock(HGLOBAL block)
{
    Blocks& b = All();
    std::lock_guard guard(b.lock);
    if (!block || !b.sizes.count(block)) {
        SetLastError(ERROR_INVALID_HANDLE);
        return nullptr;
    }
    return block;
}

BOOL GlobalUnlock(HGLOBAL) { return FALSE; } // no lock count is kept: the block is unlocked

SIZE_T GlobalSize(HGLOBAL block)
{
    Blocks& b = All();
    std::lock_guard guard(b.lock);
    auto it = b.sizes.find(block);
    return it == b.sizes.end() ? 0 : it->second;
}
