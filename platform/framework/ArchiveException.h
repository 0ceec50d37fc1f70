#pragma once
// The exception of CArchive: what went wrong and the name of the archive's file.

#include "platform/base/CString.h"
#include "platform/base/Exception.h"

class CArchiveException : public CException {
    DECLARE_DYNAMIC(CArchiveException)

public:
    enum {
        none = 0,
        genericException = 1,
        readOnly = 2, // a write to an archive that loads
        endOfFile = 3,
        writeOnly = 4, // a read from an archive that stores
        badIndex = 5,
        badClass = 6,
        badSchema = 7,
    };

    explicit CArchiveException(int cause = none, LPCWSTR archiveName = nullptr);

    BOOL GetErrorMessage(LPWSTR buffer, UINT maxLength, UINT* helpContext = nullptr) const override;

    int m_cause;
    CString m_strFileName;
};

[[noreturn]] void AfxThrowArchiveException(int cause, LPCWSTR archiveName = nullptr);
