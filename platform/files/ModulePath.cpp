/*
 * Reports the layout's one executable path for any module handle, copying it into the caller's
 * buffer with Windows truncation rules.
 */
#include "platform/files/ModulePath.h"

#include <algorithm>

#include "platform/base/LastError.h"
#include "platform/files/PrefixLayout.h"

DWORD GetModuleFileNameW(HMODULE, LPWSTR fileName, DWORD size)
{
    if (!fileName || size == 0) {
        SetLastError(ERROR_INSUFFICIENT_BUFFER);
        return 0;
    }
    // Called for its effect: the drive C: layout exists before its path is handed out.
    platform::DriveCFolder();
    std::u16string path = platform::ExecutablePath();
    if (path.size() >= size) {
        std::copy(path.begin(), path.begin() + (size - 1), fileName);
        fileName[size - 1] = 0;
        SetLastError(ERROR_INSUFFICIENT_BUFFER);
        return size;
    }
    std::copy(path.begin(), path.end(), fileName);
    fileName[path.size()] = 0;
    SetLastError(ERROR_SUCCESS);
    return static_cast<DWORD>(path.size());
}
