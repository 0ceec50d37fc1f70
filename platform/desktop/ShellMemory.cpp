#include "platform/desktop/ShellMemory.h"

#include <cstdlib>
#include <cstring>
#include <mutex>
#include <unordered_map>

namespace {

// Live blocks and their sizes. A pointer that is not here was not ours: freeing it is ignored
// rather than handing a foreign block to the C heap.
struct BlockTable {
    std::mutex lock;
    std::unordered_map<const void*, std::size_t> sizes;
};

BlockTable& Blocks()
{
    static BlockTable* table = new BlockTable;
    return *table;
}

struct ShellAllocator final : IMalloc {
    HRESULT QueryInterface(REFIID riid, void** object) override
    {
        if (!object)
            return E_POINTER;
        if (riid == IUnknown::Iid || riid == IMalloc::Iid) {
            *object = static_cast<IMalloc*>(this);
            return S_OK;
        }
        *object = nullptr;
        return E_NOINTERFACE;
    }
    // One object for the whole process: counting would only let a stray Release destroy it.
    ULONG AddRef() override { return 2; }
    ULONG Release() override { return 1; }
    void* Alloc(SIZE_T size) override { return CoTaskMemAlloc(size); }
    void* Realloc(void* block, SIZE_T size) override { return CoTaskMemRealloc(block, size); }
    void Free(void* block) override { CoTaskMemFree(block); }
    SIZE_T GetSize(void* block) override
    {
        auto size = platform::TaskBlockSize(block);
        return size ? *size : static_cast<SIZE_T>(-1);
    }
    int DidAlloc(void* block) override { return block ? (platform::TaskBlockSize(block) ? 1 : 0) : -1; }
    void HeapMinimize() override {}
};

} // namespace

LPVOID CoTaskMemAlloc(SIZE_T size)
{
    // A zero-size request still gets a block of its own, so it can be told apart and freed.
    void* block = std::malloc(size ? size : 1);
    if (!block)
        return nullptr;
    BlockTable& table = Blocks();
    std::lock_guard guard(table.lock);
    table.sizes[block] = size;
    return block;
}

LPVOID CoTaskMemRealloc(LPVOID block, SIZE_T size)
{
    if (!block)
        return CoTaskMemAlloc(size);
    if (!size) {
        CoTaskMemFree(block);
        return nullptr;
    }
    BlockTable& table = Blocks();
    std::lock_guard guard(table.lock);
    auto it = table.sizes.find(block);
    if (it == table.sizes.end())
        return nullptr;
    void* grown = std::realloc(block, size);
    if (!grown)
        return nullptr;
    table.sizes.erase(it);
    table.sizes[grown] = size;
    return grown;
}

void CoTaskMemFree(LPVOID block)
{
    if (!block)
        return;
    BlockTable& table = Blocks();
    {
        std::lock_guard guard(table.lock);
        if (!table.sizes.erase(block))
            return;
    }
    std::free(block);
}

HRESULT SHGetMalloc(LPMALLOC* malloc)
{
    if (!malloc)
        return E_INVALIDARG;
    static ShellAllocator allocator;
    *malloc = &allocator;
    return S_OK;
}

namespace platform {

std::optional<std::size_t> TaskBlockSize(const void* block)
{
    BlockTable& table = Blocks();
    std::lock_guard guard(table.lock);
    auto it = table.sizes.find(block);
    if (it == table.sizes.end())
        return std::nullopt;
    return it->second;
}

} // namespace platform
