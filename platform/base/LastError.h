#pragma once
#include "platform/base/WinTypes.h"

// The calling thread's last error code, as every layer call that fails sets it.
DWORD GetLastError();
void SetLastError(DWORD code);
