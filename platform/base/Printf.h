#pragma once
// The one printf engine, with the Windows compiler's rules: in a wide format %s and %c take wide
// text, %S and %hs narrow; %d %i %u %x %X %o %f %e %g %p %%, width, precision, flags, '*',
// sizes h l ll I64 (and I32, I); numbers always in the "C" conventions. A null %s prints "(null)".

#include <cstdarg>
#include <string>

#include "platform/base/WinTypes.h"

namespace platform {

std::u16string FormatWideV(const WCHAR* format, va_list args);
std::u16string FormatWide(const WCHAR* format, ...);
// Narrow formats: %s narrow, %S and %ls wide.
std::string FormatNarrowV(const char* format, va_list args);
std::string FormatNarrow(const char* format, ...);

} // namespace platform
