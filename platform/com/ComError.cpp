/*
 * Turns a _com_error's result code into the system's message text, and provides the throw helper
 * that the COM support calls on failure.
 */
#include "platform/com/ComError.h"

#include <string>

#include "platform/base/FormatMessage.h"
#include "platform/base/Printf.h"

const WCHAR* _com_error::ErrorMessage() const
{
    // One string per thread, reassigned on each call, so the returned pointer stays valid until
    // this thread calls again.
    thread_local std::u16string text;
    WCHAR buffer[512] = {};
    DWORD length = FormatMessageW(FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS, nullptr,
                                  static_cast<DWORD>(m_hr), 0, buffer, 512, nullptr);
    // Codes that carry a system error in their low word read as that error.
    if (length == 0 && (static_cast<DWORD>(m_hr) & 0xFFFF0000u) == 0x80070000u)
        length = FormatMessageW(FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS, nullptr,
                                static_cast<DWORD>(m_hr) & 0xFFFF, 0, buffer, 512, nullptr);
    // When neither lookup finds text, a fallback naming the code in hexadecimal is returned
    // instead.
    if (length == 0) {
        text = platform::FormatWide(u"Unknown error 0x%0lX", static_cast<unsigned long>(static_cast<DWORD>(m_hr)));
        return text.c_str();
    }
    text.assign(buffer, length);
    // Trailing CR and LF units are trimmed, so the text can be placed inside a line.
    while (!text.empty() && (text.back() == u'\r' || text.back() == u'\n'))
        text.pop_back();
    return text.c_str();
}

void _com_issue_error(HRESULT hr)
{
    throw _com_error(hr);
}
