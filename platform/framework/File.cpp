/*
 * Wraps a Win32 file handle. Open turns the mode, share and os flags into a CreateFileW call and
 * records the full path. The other operations call the matching Win32 function on that handle and
 * throw a heap-allocated CFileException, built from GetLastError and the recorded name, when it
 * fails. Only a successful Open sets m_bCloseOnDelete, so the destructor closes only handles this
 * object opened. Close and Abort both reset the handle, the flag and the name.
 */
#include "platform/framework/File.h"

#include "platform/base/KernelObject.h"
#include "platform/base/LastError.h"
#include "platform/files/Files.h"
#include "platform/framework/FileException.h"

IMPLEMENT_DYNAMIC(CFile, CObject)

const HANDLE CFile::hFileNull = INVALID_HANDLE_VALUE;

CFile::CFile() : m_hFile(hFileNull), m_bCloseOnDelete(FALSE) { }

CFile::CFile(HANDLE file) : m_hFile(file), m_bCloseOnDelete(FALSE) { }

// Throws the filled CFileException pointer itself; on success the unused record is released with
// Delete.
CFile::CFile(LPCWSTR fileName, UINT openFlags) : CFile()
{
    auto* error = new CFileException;
    if (!Open(fileName, openFlags, error))
        throw error;
    error->Delete();
}

CFile::~CFile()
{
    // Handles given to the HANDLE constructor leave the flag FALSE, so they stay open here.
    if (m_hFile != hFileNull && m_bCloseOnDelete)
        Abort();
}

BOOL CFile::Open(LPCWSTR fileName, UINT openFlags, CFileException* error)
{
    m_bCloseOnDelete = FALSE;
    m_hFile = hFileNull;
    m_strFileName.Empty();

    WCHAR fullPath[MAX_PATH * 4];
    // GetFullPathNameW returns 0 on failure and the size it needs when the buffer is too small, so
    // only a length inside the buffer is used. Otherwise the name is kept as given, and it is
    // recorded even if opening then fails.
    DWORD length = fileName ? GetFullPathNameW(fileName, MAX_PATH * 4, fullPath, nullptr) : 0;
    m_strFileName = length > 0 && length < MAX_PATH * 4 ? CString(fullPath) : CString(fileName);

    DWORD access = 0;
    // The value 3 in the low two bits is no mode, so Open fails with ERROR_INVALID_PARAMETER
    // before any file is touched.
    switch (openFlags & 3) {
    case modeRead: access = GENERIC_READ; break;
    case modeWrite: access = GENERIC_WRITE; break;
    case modeReadWrite: access = GENERIC_READ | GENERIC_WRITE; break;
    default:
        if (error) {
            error->m_cause = CFileException::genericException;
            error->m_lOsError = ERROR_INVALID_PARAMETER;
            error->m_strFileName = fileName;
        }
        return FALSE;
    }
    DWORD share = 0;
    // shareExclusive and the other values of this field fall to the default and share nothing.
    switch (openFlags & 0x70) {
    case shareCompat:
    case shareDenyNone: share = FILE_SHARE_READ | FILE_SHARE_WRITE; break;
    case shareDenyWrite: share = FILE_SHARE_READ; break;
    case shareDenyRead: share = FILE_SHARE_WRITE; break;
    default: break;
    }
    DWORD creation = OPEN_EXISTING;
    // modeCreate alone truncates an existing file (CREATE_ALWAYS), and with modeNoTruncate the
    // file keeps its contents (OPEN_ALWAYS). Without modeCreate the file must already exist.
    if (openFlags & modeCreate)
        creation = (openFlags & modeNoTruncate) ? OPEN_ALWAYS : CREATE_ALWAYS;
    DWORD attributes = FILE_ATTRIBUTE_NORMAL;
    if (openFlags & osWriteThrough)
        attributes |= FILE_FLAG_WRITE_THROUGH;
    if (openFlags & osRandomAccess)
        attributes |= FILE_FLAG_RANDOM_ACCESS;
    if (openFlags & osSequentialScan)
        attributes |= FILE_FLAG_SEQUENTIAL_SCAN;

    HANDLE file = CreateFileW(fileName, access, share, nullptr, creation, attributes, nullptr);
    if (file == INVALID_HANDLE_VALUE) {
        if (error) {
            LONG code = static_cast<LONG>(GetLastError());
            error->m_cause = CFileException::OsErrorToException(code);
            error->m_lOsError = code;
            error->m_strFileName = fileName;
        }
        return FALSE;
    }
    m_hFile = file;
    m_bCloseOnDelete = TRUE;
    return TRUE;
}

void CFile::ThrowLastError() const
{
    CFileException::ThrowOsError(static_cast<LONG>(GetLastError()), m_strFileName);
}

UINT CFile::Read(void* buffer, UINT count)
{
    if (count == 0)
        return 0;
    if (!buffer)
        AfxThrowInvalidArgException();
    DWORD read = 0;
    if (!ReadFile(m_hFile, buffer, count, &read, nullptr))
        ThrowLastError();
    return read;
}

void CFile::Write(const void* buffer, UINT count)
{
    if (count == 0)
        return;
    if (!buffer)
        AfxThrowInvalidArgException();
    DWORD written = 0;
    if (!WriteFile(m_hFile, buffer, count, &written, nullptr))
        ThrowLastError();
    // A short write carries no system error, so it is reported as diskFull with -1 as the code.
    if (written < count)
        AfxThrowFileException(CFileException::diskFull, -1, m_strFileName);
}

ULONGLONG CFile::Seek(LONGLONG offset, UINT from)
{
    // begin, current and end equal the move methods SetFilePointerEx takes, so from passes through
    // unchanged.
    if (from > end)
        AfxThrowInvalidArgException();
    return MovePointer(offset, from);
}

ULONGLONG CFile::GetPosition() const { return MovePointer(0, current); }

ULONGLONG CFile::MovePointer(LONGLONG offset, UINT from) const
{
    LARGE_INTEGER distance;
    distance.QuadPart = offset;
    LARGE_INTEGER position;
    if (!SetFilePointerEx(m_hFile, distance, &position, from))
        ThrowLastError();
    return static_cast<ULONGLONG>(position.QuadPart);
}

ULONGLONG CFile::GetLength() const
{
    LARGE_INTEGER size;
    if (!GetFileSizeEx(m_hFile, &size))
        ThrowLastError();
    return static_cast<ULONGLONG>(size.QuadPart);
}

void CFile::SetLength(ULONGLONG newLength)
{
    // SetEndOfFile cuts or extends the file at the current pointer, which is left at newLength
    // afterwards.
    Seek(static_cast<LONGLONG>(newLength), begin);
    if (!SetEndOfFile(m_hFile))
        ThrowLastError();
}

void CFile::Flush()
{
    if (m_hFile == hFileNull)
        return;
    if (!FlushFileBuffers(m_hFile))
        ThrowLastError();
}

void CFile::Close()
{
    BOOL closed = TRUE;
    if (m_hFile != hFileNull)
        closed = CloseHandle(m_hFile);
    m_hFile = hFileNull;
    m_bCloseOnDelete = FALSE;
    // The name is copied before it is cleared so a failed close still reports it. The state is
    // reset first, so the destructor never closes this handle again.
    CString name = m_strFileName;
    m_strFileName.Empty();
    if (!closed)
        CFileException::ThrowOsError(static_cast<LONG>(GetLastError()), name);
}

void CFile::Abort()
{
    if (m_hFile != hFileNull)
        CloseHandle(m_hFile);
    m_hFile = hFileNull;
    m_bCloseOnDelete = FALSE;
    m_strFileName.Empty();
}

CString CFile::GetFileName() const
{
    // The name starts after the later of the last backslash or colon. C:\dir\a.txt gives 6 against
    // 1, so a.txt; C:a.txt gives -1 against 1, so a.txt. With neither, -1 + 1 keeps the whole
    // string.
    int slash = m_strFileName.ReverseFind(u'\\');
    int colon = m_strFileName.ReverseFind(u':');
    return m_strFileName.Mid((slash > colon ? slash : colon) + 1);
}
