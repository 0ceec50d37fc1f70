#include "platform/framework/ArchiveException.h"

IMPLEMENT_DYNAMIC(CArchiveException, CException)

CArchiveException::CArchiveException(int cause, LPCWSTR archiveName) : m_cause(cause), m_strFileName(archiveName)
{
}

BOOL CArchiveException::GetErrorMessage(LPWSTR buffer, UINT maxLength, UINT* helpContext) const
{
    const WCHAR* format = nullptr;
    switch (m_cause) {
    case none: format = u"No error occurred while reading or writing %s."; break;
    case readOnly: format = u"An attempt was made to write to %s while it was being read."; break;
    case endOfFile: format = u"An unexpected end of file was reached while reading %s."; break;
    case writeOnly: format = u"An attempt was made to read from %s while it was being written."; break;
    case badIndex: format = u"%s has an invalid format."; break;
    case badClass: format = u"%s holds an object of an unexpected kind."; break;
    case badSchema: format = u"%s holds an object of an unsupported version."; break;
    default: format = u"An unexpected error occurred while reading or writing %s."; break;
    }
    CString text;
    text.Format(format, m_strFileName.IsEmpty() ? u"an unnamed file" : m_strFileName.GetString());
    return CopyErrorMessage(text, buffer, maxLength, helpContext);
}

void AfxThrowArchiveException(int cause, LPCWSTR archiveName) { throw new CArchiveException(cause, archiveName); }
