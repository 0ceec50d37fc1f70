#pragma once
// Case-insensitive comparison of file names as Windows does it: both sides are upper-cased
// character by character (ASCII, Latin-1, Latin Extended-A, Greek and Cyrillic letters).

#include <string_view>

#include "platform/base/WinTypes.h"

namespace platform {

WCHAR UpperCaseOf(WCHAR c);
bool EqualNoCase(std::u16string_view a, std::u16string_view b);
// Ordinal comparison of the upper-cased texts: <0, 0 or >0.
int CompareNoCase(std::u16string_view a, std::u16string_view b);

} // namespace platform
