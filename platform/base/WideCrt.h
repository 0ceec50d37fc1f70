#pragma once
// The C runtime's wide-text functions for WCHAR (char16_t), in the global namespace under the
// names the program calls. Case rules cover ASCII, Latin-1, Latin Extended-A, Greek and Cyrillic;
// comparisons without case compare the lower-case forms, as the Windows runtime does.

#include <cstddef>
#include <cwchar>

#include "platform/base/WinTypes.h"

// A fortified host C library may define swprintf as a macro for its wchar_t version.
#ifdef swprintf
#undef swprintf
#endif

std::size_t wcslen(const WCHAR* text);
WCHAR* wcscpy(WCHAR* destination, const WCHAR* source);
// C rules: pads with zeros up to count, and leaves no terminator when the source is as long.
WCHAR* wcsncpy(WCHAR* destination, const WCHAR* source, std::size_t count);
WCHAR* wcscat(WCHAR* destination, const WCHAR* source);
// Appends at most count units and always terminates.
WCHAR* wcsncat(WCHAR* destination, const WCHAR* source, std::size_t count);
int wcscmp(const WCHAR* a, const WCHAR* b);
int wcsncmp(const WCHAR* a, const WCHAR* b, std::size_t count);
int _wcsicmp(const WCHAR* a, const WCHAR* b);
int _wcsnicmp(const WCHAR* a, const WCHAR* b, std::size_t count);
const WCHAR* wcschr(const WCHAR* text, WCHAR ch);
WCHAR* wcschr(WCHAR* text, WCHAR ch);
const WCHAR* wcsrchr(const WCHAR* text, WCHAR ch);
WCHAR* wcsrchr(WCHAR* text, WCHAR ch);
const WCHAR* wcsstr(const WCHAR* text, const WCHAR* part);
WCHAR* wcsstr(WCHAR* text, const WCHAR* part);
WCHAR* _wcslwr(WCHAR* text);
WCHAR* _wcsupr(WCHAR* text);
WCHAR towlower(WCHAR ch);
WCHAR towupper(WCHAR ch);
// Leading white space, a sign and decimal digits; out-of-range values saturate.
int _wtoi(const WCHAR* text);
LONG _wtol(const WCHAR* text);
LONGLONG _wtoi64(const WCHAR* text);
// Radix 2 to 36; negative values have a '-' sign in radix 10 only.
WCHAR* _itow(int value, WCHAR* buffer, int radix);

// Formats into count units. Output that does not fit is cut, terminated and gives -1.
int swprintf(WCHAR* buffer, std::size_t count, const WCHAR* format, ...);
// The Windows rule: output of exactly count units is left without a terminator (result count);
// longer output is cut to count units and gives -1.
int _snwprintf(WCHAR* buffer, std::size_t count, const WCHAR* format, ...);
// No size: at most 1024 units including the terminator, as Windows limits it; returns the length.
int wsprintfW(LPWSTR buffer, LPCWSTR format, ...);

int lstrlenW(LPCWSTR text);
LPWSTR lstrcpyW(LPWSTR destination, LPCWSTR source);
// Copies at most length - 1 units and always terminates.
LPWSTR lstrcpynW(LPWSTR destination, LPCWSTR source, int length);
// Code-unit order (without and with case folding); a null text sorts first.
int lstrcmpW(LPCWSTR a, LPCWSTR b);
int lstrcmpiW(LPCWSTR a, LPCWSTR b);
