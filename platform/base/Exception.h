#pragma once
// The framework's exceptions. They are thrown as pointers (`throw new CFileException(...)`), and
// whoever catches one calls Delete, which frees it unless it was made with auto-delete off (an
// object on the stack or a shared static one).

#include "platform/base/Object.h"

class CException : public CObject {
    DECLARE_DYNAMIC(CException)

public:
    explicit CException(BOOL autoDelete = TRUE) : m_bAutoDelete(autoDelete) { }

    void Delete();
    // Copies the text (cut to maxLength - 1 units, always terminated); FALSE when there is none.
    virtual BOOL GetErrorMessage(LPWSTR buffer, UINT maxLength, UINT* helpContext = nullptr) const;
    // Shows the text in a message box captioned with the application's name (the framework
    // defines it); without a text, string `messageId`, else a standard line. Answers the button.
    int ReportError(UINT type = 0 /* MB_OK */, UINT messageId = 0);

    BOOL m_bAutoDelete;

protected:
    // The copy every GetErrorMessage makes of its text.
    static BOOL CopyErrorMessage(const WCHAR* text, LPWSTR buffer, UINT maxLength, UINT* helpContext);
};

class CMemoryException : public CException {
    DECLARE_DYNAMIC(CMemoryException)

public:
    using CException::CException;
    BOOL GetErrorMessage(LPWSTR buffer, UINT maxLength, UINT* helpContext = nullptr) const override;
};

class CInvalidArgException : public CException {
    DECLARE_DYNAMIC(CInvalidArgException)

public:
    using CException::CException;
    BOOL GetErrorMessage(LPWSTR buffer, UINT maxLength, UINT* helpContext = nullptr) const override;
};

// A resource (a device context, a window, a drawing object) could not be had.
class CResourceException : public CException {
    DECLARE_DYNAMIC(CResourceException)

public:
    using CException::CException;
    BOOL GetErrorMessage(LPWSTR buffer, UINT maxLength, UINT* helpContext = nullptr) const override;
};

[[noreturn]] void AfxThrowMemoryException();
[[noreturn]] void AfxThrowResourceException();
[[noreturn]] void AfxThrowInvalidArgException();
