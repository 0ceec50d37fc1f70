/*
 * Turns an archive failure into a readable message: each cause number picks a sentence template
 * and the archive's file name is put into it. A free function throws the exception so that callers
 * need not build it themselves.
 */
#include "platform/framework/ArchiveException.h"

#include "platform/framework/FileErrorText.h"

IMPLEMENT_DYNAMIC(CArchiveException, CException)

CArchiveException::CArchiveException(int cause, LPCWSTR archiveName) : m_cause(cause), m_strFileName(archiveName)
{
}

BOOL CArchiveException::GetErrorMessage(LPWSTR buffer, UINT maxLength, UINT* helpContext) const
{
    // Ordered like the cause numbers in the header, none through badSchema, so a cause's value is
    // its index here.
    static const WCHAR* const formats[] = {
        u"No error occurred while reading or writing %s.",
        u"An unexpected error occurred while reading or writing %s.",
        u"An attempt was made to write to %s while it was being read.",
        u"An unexpected end of file was reached while reading %s.",
        u"An attempt was made to read from %s while it was being written.",
        u"%s has an invalid format.",
        u"%s holds an object of an unexpected kind.",
        u"%s holds an object of an unsupported version.",
    };
    // A cause without a template of its own gets the generic sentence, which is passed in as the
    // fallback.
    const WCHAR* format = platform::ErrorFormatOf(formats, m_cause, formats[genericException]);
    return CopyErrorMessage(platform::FileErrorText(format, m_strFileName), buffer, maxLength, helpContext);
}

// Throws a heap-allocated exception by pointer, not by value.
void AfxThrowArchiveException(int cause, LPCWSTR archiveName) { throw new CArchiveException(cause, archiveName); }
