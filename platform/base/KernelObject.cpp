/*
 * Closes any handle by dropping one reference on its KernelObject; the last release deletes it.
 */
#include "platform/base/KernelObject.h"

#include "platform/base/LastError.h"

BOOL CloseHandle(HANDLE handle)
{
    if (!handle || handle == INVALID_HANDLE_VALUE) {
        SetLastError(ERROR_INVALID_HANDLE);
        return FALSE;
    }
    static_cast<platform::KernelObject*>(handle)->Release();
    return TRUE;
}
