#pragma once
// The framework's exception for WinInet failures: the error code and the system's text for it.
// Thrown as a pointer; the catcher calls Delete.

#include <string>

#include "platform/base/Exception.h"

class CInternetException : public CException {
    DECLARE_DYNAMIC(CInternetException)

public:
    explicit CInternetException(DWORD error, DWORD_PTR context = 1);

    BOOL GetErrorMessage(LPWSTR buffer, UINT maxLength, UINT* helpContext = nullptr) const override;

    DWORD m_dwError;
    DWORD_PTR m_dwContext;

private:
    std::u16string m_text;
};

namespace platform::inet {

// The system's text for a WinInet error (an extended error carries the server's last reply).
std::u16string InternetErrorText(DWORD error);

} // namespace platform::inet
