#pragma once
// The task allocator that shell results (id lists) come from and go back to: CoTaskMemAlloc and
// CoTaskMemFree, and the same through the shell's IMalloc. It remembers the size of every live
// block, so readers of id lists can keep within what was really allocated.

#include <cstddef>
#include <optional>

#include "platform/com/ComBase.h"

struct IMalloc : IUnknown {
    static constexpr IID Iid = {0x00000002, 0x0000, 0x0000, {0xC0, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x46}};
    virtual void* Alloc(SIZE_T size) = 0;
    virtual void* Realloc(void* block, SIZE_T size) = 0;
    virtual void Free(void* block) = 0;
    // The block's size; (SIZE_T)-1 for a block this allocator did not hand out.
    virtual SIZE_T GetSize(void* block) = 0;
    // 1 for a block of this allocator, 0 for another, -1 for null.
    virtual int DidAlloc(void* block) = 0;
    virtual void HeapMinimize() = 0;

protected:
    ~IMalloc() = default;
};
using LPMALLOC = IMalloc*;

LPVOID CoTaskMemAlloc(SIZE_T size);
LPVOID CoTaskMemRealloc(LPVOID block, SIZE_T size);
void CoTaskMemFree(LPVOID block);
// The process's one shell allocator (add-refed; Release is harmless).
HRESULT SHGetMalloc(LPMALLOC* malloc);

namespace platform {
// The size of a live block of the task allocator; none for any other pointer.
std::optional<std::size_t> TaskBlockSize(const void* block);
} // namespace platform
