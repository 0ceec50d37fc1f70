/*
 * Turns Win32 error codes into the class's causes and throws heap-allocated CFileException
 * objects, so what is caught is a pointer. Each exception's message comes from a table of formats
 * indexed by cause, with the file's name filled in.
 */
#include "platform/framework/FileException.h"

#include "platform/files/Files.h"
#include "platform/framework/FileErrorText.h"

IMPLEMENT_DYNAMIC(CFileException, CException)

CFileException::CFileException(int cause, LONG osError, LPCWSTR fileName)
    : m_cause(cause), m_lOsError(osError), m_strFileName(fileName)
{
}

int CFileException::OsErrorToException(LONG osError)
{
    // Codes not listed become genericException. removeCurrentDir, directoryFull and lockViolation
    // are not returned by this mapping.
    switch (static_cast<DWORD>(osError)) {
    case NO_ERROR: return none;
    case ERROR_FILE_NOT_FOUND: return fileNotFound;
    case ERROR_PATH_NOT_FOUND:
    case ERROR_INVALID_DRIVE:
    case ERROR_INVALID_NAME:
    case ERROR_BAD_PATHNAME:
    case ERROR_BAD_NETPATH:
    case ERROR_BAD_NET_NAME:
    case ERROR_FILENAME_EXCED_RANGE:
    case ERROR_DIRECTORY: return badPath;
    case ERROR_TOO_MANY_OPEN_FILES: return tooManyOpenFiles;
    case ERROR_ACCESS_DENIED:
    case ERROR_NETWORK_ACCESS_DENIED:
    // A file that already exists counts as accessDenied, as does denied network access.
    case ERROR_FILE_EXISTS:
    case ERROR_ALREADY_EXISTS: return accessDenied;
    case ERROR_INVALID_HANDLE: return invalidFile;
    case ERROR_NEGATIVE_SEEK: return badSeek;
    case ERROR_NOT_READY:
    case ERROR_WRITE_FAULT:
    case ERROR_READ_FAULT:
    case ERROR_GEN_FAILURE: return hardIO;
    case ERROR_SHARING_VIOLATION: return sharingViolation;
    case ERROR_DISK_FULL:
    case ERROR_HANDLE_DISK_FULL: return diskFull;
    case ERROR_HANDLE_EOF: return endOfFile;
    default: return genericException;
    }
}

void CFileException::ThrowOsError(LONG osError, LPCWSTR fileName)
{
    throw new CFileException(OsErrorToException(osError), osError, fileName);
}

BOOL CFileException::GetErrorMessage(LPWSTR buffer, UINT maxLength, UINT* helpContext) const
{
    // The formats follow the cause values 0 to 14 in order, so m_cause indexes them directly.
    static const WCHAR* const formats[] = {
        u"No error occurred while accessing %s.",
        u"An unexpected error occurred while accessing %s.",
        u"%s was not found.",
        u"%s contains an invalid path.",
        u"%s could not be opened because there are too many open files.",
        u"Access to %s was denied.",
        u"An invalid file handle was associated with %s.",
        u"%s could not be removed because it is the current folder.",
        u"%s could not be created because the folder is full.",
        u"Seek failed on %s.",
        u"A hardware I/O error was reported while accessing %s.",
        u"A sharing violation occurred while accessing %s.",
        u"A locking violation occurred while accessing %s.",
        u"The disk is full while accessing %s.",
        u"An attempt was made to access %s past its end.",
    };
    // A cause outside the table, such as a negative one or one past endOfFile, takes the generic
    // format.
    const WCHAR* format = platform::ErrorFormatOf(formats, m_cause, formats[genericException]);
    // FileErrorText puts the words an unnamed file in place of an empty name.
    return CopyErrorMessage(platform::FileErrorText(format, m_strFileName), buffer, maxLength, helpContext);
}

void AfxThrowFileException(int cause, LONG osError, LPCWSTR fileName)
{
    throw new CFileException(cause, osError, fileName);
}
