#pragma once
// The full form of a path: separators made backslashes, "." and ".." folded, trailing dots and
// spaces dropped. A relative path is taken from the host's current folder on drive Z:.

#include "platform/base/WinTypes.h"

// The length without the terminator, or the size needed with it when the buffer is too short;
// filePart (when given) points at the last component in buffer, or is null for a folder path.
DWORD GetFullPathNameW(LPCWSTR fileName, DWORD bufferLength, LPWSTR buffer, LPWSTR* filePart);
