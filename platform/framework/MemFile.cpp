/*
 * Keeps a file's bytes in one memory block. The block is either a fixed buffer from the caller
 * (growBytes 0) or a malloc'd one that grows in whole multiples of growBytes. The position may
 * move past the file's end, and a write or lengthening from there fills the gap with zeros. Open
 * always fails, so the file is set up only through the constructors and Attach.
 */
#include "platform/framework/MemFile.h"

#include <cstdlib>
#include <cstring>
#include <limits>

#include "platform/framework/FileException.h"

IMPLEMENT_DYNAMIC(CMemFile, CFile)

CMemFile::CMemFile(UINT growBytes)
    : m_nGrowBytes(growBytes), m_nPosition(0), m_nBufferSize(0), m_nFileSize(0), m_lpBuffer(nullptr),
      m_bAutoDelete(TRUE)
{
}

CMemFile::CMemFile(BYTE* buffer, UINT size, UINT growBytes) : CMemFile(growBytes)
{
    Attach(buffer, size, growBytes);
}

CMemFile::~CMemFile() { Close(); }

void CMemFile::Attach(BYTE* buffer, UINT size, UINT growBytes)
{
    // Any earlier buffer the file owns is freed before the new one takes its place.
    Close();
    m_lpBuffer = buffer;
    m_nBufferSize = buffer ? size : 0;
    // A fixed buffer holds the file's data and stays the caller's; a buffer that may grow is
    // taken over as empty room (it must come from malloc, since growing reallocates it).
    m_nFileSize = growBytes == 0 ? m_nBufferSize : 0;
    m_nGrowBytes = growBytes;
    m_nPosition = 0;
    m_bAutoDelete = growBytes == 0 ? FALSE : TRUE;
}

// The caller takes over the buffer, and the file is left empty and owns nothing.
BYTE* CMemFile::Detach()
{
    BYTE* buffer = m_lpBuffer;
    m_lpBuffer = nullptr;
    m_nBufferSize = 0;
    m_nFileSize = 0;
    m_nPosition = 0;
    m_bAutoDelete = TRUE;
    return buffer;
}

BOOL CMemFile::Open(LPCWSTR, UINT, CFileException* error)
{
    if (error) {
        error->m_cause = CFileException::genericException;
        error->m_lOsError = ERROR_NOT_SUPPORTED;
    }
    // Always fails with ERROR_NOT_SUPPORTED, since there is no named storage to open.
    return FALSE;
}

UINT CMemFile::Read(void* buffer, UINT count)
{
    // Reading at or past the end gives 0 bytes and does not throw.
    if (count == 0 || m_nPosition >= m_nFileSize)
        return 0;
    if (!buffer)
        AfxThrowInvalidArgException();
    SIZE_T available = m_nFileSize - m_nPosition;
    // Example: with 10 bytes in the file, position 7 and count 5, three bytes are read and the
    // position becomes 10.
    UINT read = available < count ? static_cast<UINT>(available) : count;
    std::memcpy(buffer, m_lpBuffer + m_nPosition, read);
    m_nPosition += read;
    return read;
}

void CMemFile::Write(const void* buffer, UINT count)
{
    if (count == 0)
        return;
    if (!buffer)
        AfxThrowInvalidArgException();
    // A position plus count that would pass the largest SIZE_T is reported as a full disk.
    if (m_nPosition > std::numeric_limits<SIZE_T>::max() - count)
        AfxThrowFileException(CFileException::diskFull);
    SIZE_T end = m_nPosition + count;
    if (end > m_nBufferSize)
        GrowFile(end);
    // Writing after a seek past the end leaves zeros in the gap, as a sparse file reads.
    if (m_nPosition > m_nFileSize)
        std::memset(m_lpBuffer + m_nFileSize, 0, m_nPosition - m_nFileSize);
    std::memcpy(m_lpBuffer + m_nPosition, buffer, count);
    m_nPosition = end;
    if (end > m_nFileSize)
        m_nFileSize = end;
}

ULONGLONG CMemFile::Seek(LONGLONG offset, UINT from)
{
    LONGLONG base = 0;
    switch (from) {
    case begin: base = 0; break;
    case current: base = static_cast<LONGLONG>(m_nPosition); break;
    case end: base = static_cast<LONGLONG>(m_nFileSize); break;
    default: AfxThrowInvalidArgException();
    }
    LONGLONG position = 0;
    // Example: Seek(-10, end) on a 4-byte file gives -6, which throws badSeek. A position past the
    // end is accepted.
    if (__builtin_add_overflow(base, offset, &position) || position < 0)
        AfxThrowFileException(CFileException::badSeek, -1, m_strFileName);
    m_nPosition = static_cast<SIZE_T>(position);
    return m_nPosition;
}

void CMemFile::SetLength(ULONGLONG newLength)
{
    // Lengths above half the largest SIZE_T throw a memory exception before any allocation is
    // tried.
    if (newLength > std::numeric_limits<SIZE_T>::max() / 2)
        AfxThrowMemoryException();
    SIZE_T length = static_cast<SIZE_T>(newLength);
    if (length > m_nBufferSize)
        GrowFile(length);
    if (length > m_nFileSize)
        std::memset(m_lpBuffer + m_nFileSize, 0, length - m_nFileSize);
    // A position past the new end moves back to it.
    if (m_nPosition > length)
        m_nPosition = length;
    m_nFileSize = length;
}

void CMemFile::Close()
{
    // A fixed caller buffer is never freed; only an owned one is.
    if (m_bAutoDelete)
        std::free(m_lpBuffer);
    m_lpBuffer = nullptr;
    m_nBufferSize = 0;
    m_nFileSize = 0;
    m_nPosition = 0;
    m_bAutoDelete = TRUE;
}

void CMemFile::GrowFile(SIZE_T size)
{
    if (size <= m_nBufferSize)
        return;
    // A fixed buffer cannot grow, so writing or lengthening past its size throws a memory
    // exception.
    if (m_nGrowBytes == 0)
        AfxThrowMemoryException();
    // The new size is rounded up to a whole number of steps. Example: growBytes 1024 and a needed
    // 1500 give 2 steps, so 2048 bytes.
    SIZE_T steps = size / m_nGrowBytes + (size % m_nGrowBytes ? 1 : 0);
    if (steps > std::numeric_limits<SIZE_T>::max() / m_nGrowBytes)
        AfxThrowMemoryException();
    SIZE_T newSize = steps * m_nGrowBytes;
    // realloc of a null buffer allocates a new one. If it fails, the old buffer and sizes are kept
    // and a memory exception is thrown.
    auto* buffer = static_cast<BYTE*>(std::realloc(m_lpBuffer, newSize));
    if (!buffer)
        AfxThrowMemoryException();
    m_lpBuffer = buffer;
    m_nBufferSize = newSize;
}
