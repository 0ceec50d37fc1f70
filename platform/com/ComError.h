#pragma once
// _com_error: the exception the compiler's COM support raises for a failed call, carrying the
// failing result code. The program catches it at the call.

#include "platform/base/WinTypes.h"

class _com_error {
public:
    explicit _com_error(HRESULT hr) : m_hr(hr) { }
    HRESULT Error() const { return m_hr; }
    // The system's text for the code ("Unknown error 0x%08X" when there is none); a buffer of this
    // thread's that the next call overwrites.
    const WCHAR* ErrorMessage() const;

private:
    HRESULT m_hr;
};

// Throws _com_error(hr).
[[noreturn]] void _com_issue_error(HRESULT hr);
