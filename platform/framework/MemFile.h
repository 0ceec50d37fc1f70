#pragma once
// A file in memory. It grows in steps of its grow size (1024 bytes by default); a buffer handed
// in with a grow size of 0 cannot grow, and writing past its end throws CMemoryException.
// Memory comes from malloc, so a buffer taken with Detach is released with free.

#include "platform/framework/File.h"

class CMemFile : public CFile {
    DECLARE_DYNAMIC(CMemFile)

public:
    explicit CMemFile(UINT growBytes = 1024);
    CMemFile(BYTE* buffer, UINT size, UINT growBytes = 0);
    ~CMemFile() override;

    // With a grow size of 0 the file reads and writes the caller's buffer in place and never frees
    // it; otherwise the buffer (from malloc) is taken over as room to grow into.
    void Attach(BYTE* buffer, UINT size, UINT growBytes = 0);
    // Hands over the contents and leaves the file empty; the caller frees the block.
    BYTE* Detach();

    BOOL Open(LPCWSTR fileName, UINT openFlags, CFileException* error = nullptr) override;
    UINT Read(void* buffer, UINT count) override;
    void Write(const void* buffer, UINT count) override;
    ULONGLONG Seek(LONGLONG offset, UINT from) override;
    ULONGLONG GetPosition() const override { return m_nPosition; }
    ULONGLONG GetLength() const override { return m_nFileSize; }
    void SetLength(ULONGLONG newLength) override;
    void Flush() override { }
    void Close() override;
    void Abort() override { Close(); }

protected:
    // Makes room for at least `size` bytes, in whole steps of the grow size.
    void GrowFile(SIZE_T size);

    UINT m_nGrowBytes;
    SIZE_T m_nPosition;
    SIZE_T m_nBufferSize;
    SIZE_T m_nFileSize;
    BYTE* m_lpBuffer;
    BOOL m_bAutoDelete;
};
