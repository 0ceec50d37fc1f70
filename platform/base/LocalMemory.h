#pragma once
// Local memory blocks, as FormatMessageW's allocated buffers need them. Only fixed blocks exist:
// the handle is the block's address.

#include "platform/base/WinTypes.h"

constexpr UINT LMEM_FIXED = 0x0000;
constexpr UINT LMEM_ZEROINIT = 0x0040;
constexpr UINT LPTR = LMEM_FIXED | LMEM_ZEROINIT;

// Null with ERROR_NOT_ENOUGH_MEMORY when the block cannot be had.
HLOCAL LocalAlloc(UINT flags, SIZE_T bytes);
// Null on success, as on Windows.
HLOCAL LocalFree(HLOCAL block);
