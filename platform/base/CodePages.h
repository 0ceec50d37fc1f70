#pragma once
// The ANSI (1252) and OEM (437) code pages as built-in tables, and UTF-8, behind the Windows
// conversion calls. Characters a code page cannot hold become '?' (or the caller's default).

#include <string>
#include <string_view>

#include "platform/base/WinTypes.h"

constexpr UINT CP_ACP = 0;
constexpr UINT CP_OEMCP = 1;
constexpr UINT CP_UTF8 = 65001;

constexpr DWORD MB_PRECOMPOSED = 0x00000001;
constexpr DWORD MB_ERR_INVALID_CHARS = 0x00000008;
constexpr DWORD WC_NO_BEST_FIT_CHARS = 0x00000400;

// Lengths of -1 mean "up to and including the terminator"; an output size of 0 asks for the
// size needed. Failures return 0 with ERROR_INVALID_PARAMETER, ERROR_INSUFFICIENT_BUFFER or
// ERROR_NO_UNICODE_TRANSLATION.
int WideCharToMultiByte(UINT codePage, DWORD flags, LPCWSTR wideText, int wideLength, LPSTR multiByteText,
                        int multiByteSize, LPCSTR defaultChar, LPBOOL usedDefaultChar);
int MultiByteToWideChar(UINT codePage, DWORD flags, LPCSTR multiByteText, int multiByteLength, LPWSTR wideText,
                        int wideSize);

// In-place-capable conversions between the ANSI and the OEM code page; they always succeed.
BOOL CharToOemBuffA(LPCSTR source, LPSTR destination, DWORD length);
BOOL OemToCharBuffA(LPCSTR source, LPSTR destination, DWORD length);

namespace platform {

// Whole-text conversions for the layer's own use (code page 0, 1, 1252, 437 or 65001).
std::u16string MultiByteToWide(std::string_view text, UINT codePage = CP_ACP);
std::string WideToMultiByte(std::u16string_view text, UINT codePage = CP_ACP);

} // namespace platform
