#pragma once
// The text of a file or archive exception: its format names the file once, with %s.

#include <iterator>

#include "platform/base/CString.h"

namespace platform {

// The format for a cause, from a table indexed by cause; causes outside it take `other`.
template <std::size_t Count>
const WCHAR* ErrorFormatOf(const WCHAR* const (&formats)[Count], int cause, const WCHAR* other)
{
    return cause >= 0 && static_cast<std::size_t>(cause) < Count ? formats[cause] : other;
}

inline CString FileErrorText(const WCHAR* format, const CString& fileName)
{
    CString text;
    text.Format(format, fileName.IsEmpty() ? u"an unnamed file" : fileName.GetString());
    return text;
}

} // namespace platform
