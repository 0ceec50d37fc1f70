#pragma once
// FormatMessageW for the system's own error texts (English, as Windows XP gives them, each
// ending in "\r\n"). Codes without a text fail with ERROR_MR_MID_NOT_FOUND; that includes the
// WinInet codes, whose texts live in a module of their own.

#include <cstdarg>

#include "platform/base/WinTypes.h"

constexpr DWORD FORMAT_MESSAGE_ALLOCATE_BUFFER = 0x00000100;
constexpr DWORD FORMAT_MESSAGE_IGNORE_INSERTS = 0x00000200;
constexpr DWORD FORMAT_MESSAGE_FROM_STRING = 0x00000400;
constexpr DWORD FORMAT_MESSAGE_FROM_HMODULE = 0x00000800;
constexpr DWORD FORMAT_MESSAGE_FROM_SYSTEM = 0x00001000;
constexpr DWORD FORMAT_MESSAGE_ARGUMENT_ARRAY = 0x00002000;
constexpr DWORD FORMAT_MESSAGE_MAX_WIDTH_MASK = 0x000000FF;

constexpr WORD LANG_NEUTRAL = 0x00;
constexpr WORD SUBLANG_DEFAULT = 0x01;
constexpr WORD MAKELANGID(WORD primary, WORD sub) { return static_cast<WORD>((sub << 10) | primary); }

// Only FORMAT_MESSAGE_FROM_SYSTEM is served; the language is ignored. With
// FORMAT_MESSAGE_ALLOCATE_BUFFER, buffer is really an LPWSTR* that receives a block to free with
// LocalFree. Returns the length without the terminator, or 0 with the error set.
DWORD FormatMessageW(DWORD flags, LPCVOID source, DWORD messageId, DWORD languageId, LPWSTR buffer, DWORD size,
                     va_list* arguments);
