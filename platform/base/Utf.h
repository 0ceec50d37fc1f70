#pragma once
// Conversions between the program's UTF-16 text and UTF-8 at the host's edges
// (file names, sockets, X11). Unpaired surrogates become U+FFFD; invalid UTF-8 bytes too.

#include <string>
#include <string_view>

#include "platform/base/WinTypes.h"

namespace platform {

std::string ToUtf8(std::u16string_view text);
std::u16string ToUtf16(std::string_view text);
// Length of a terminated wide text; 0 for null.
std::size_t WideLength(const WCHAR* text);
// Strict UTF-8: no overlong forms, surrogates or values past U+10FFFF.
bool IsValidUtf8(std::string_view text);

} // namespace platform
