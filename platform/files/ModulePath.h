#pragma once
// The program's own module path: the executable "lives" in the program folder of drive C:.

#include "platform/base/WinTypes.h"

// "C:\Program Files\Brimvale Backup Pro\BrimvaleBackup.exe" for any module of this program.
// A short buffer gets the path cut and terminated; the result is then size with
// ERROR_INSUFFICIENT_BUFFER. Otherwise the length without the terminator.
DWORD GetModuleFileNameW(HMODULE module, LPWSTR fileName, DWORD size);
