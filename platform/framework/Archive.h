#pragma once
// The framework's archive: typed values written to or read from a CFile through a buffer (4096
// bytes by default). Integers and floating-point values are little-endian. A store archive
// reaches its file only when its buffer fills, on Flush and on Close.
//
// Reading throws CArchiveException::endOfFile when fewer bytes are left than a value needs, and a
// stored length or count that promises more than the bytes left throws it before anything is
// allocated or read, so a damaged or hostile archive costs no more memory than its own size.

#include <memory>

#include "platform/base/WinTypes.h"

class CFile;
class CString;

class CArchive {
public:
    enum Mode : UINT { store = 0, load = 1, bNoFlushOnDelete = 2 };

    CArchive(CFile* file, UINT mode, int bufferSize = 4096, void* buffer = nullptr);
    // Closes the archive (a store archive flushes) unless made with bNoFlushOnDelete; a failure
    // at that point is dropped, since it has nowhere to go.
    ~CArchive();
    CArchive(const CArchive&) = delete;
    CArchive& operator=(const CArchive&) = delete;

    BOOL IsLoading() const { return (m_nMode & load) ? TRUE : FALSE; }
    BOOL IsStoring() const { return (m_nMode & load) ? FALSE : TRUE; }
    BOOL IsBufferEmpty() const { return m_lpBufCur == m_lpBufMax ? TRUE : FALSE; }
    CFile* GetFile() const { return m_pFile; }

    // Bytes as they are; fewer than asked only at the end of the file.
    UINT Read(void* buffer, UINT count);
    void Write(const void* buffer, UINT count);
    // A store archive writes its buffer; a load archive puts its file back at the archive's place.
    void Flush();
    void Close();
    // Drops the archive without writing what is buffered.
    void Abort();

    // A count as collections store it: 16 bits, or 0xFFFF and 32 bits, or 0xFFFFFFFF and 64 bits.
    void WriteCount(DWORD_PTR count);
    DWORD_PTR ReadCount();
    // Throws endOfFile unless at least `bytes` bytes are left to read; readers call it with a
    // stored length before they allocate for it.
    void EnsureBytesLeft(ULONGLONG bytes);

    CArchive& operator<<(char value);
    CArchive& operator<<(BYTE value);
    CArchive& operator<<(WCHAR value);
    CArchive& operator<<(short value);
    CArchive& operator<<(WORD value);
    CArchive& operator<<(int value);
    CArchive& operator<<(unsigned int value);
    CArchive& operator<<(long value);
    CArchive& operator<<(unsigned long value);
    CArchive& operator<<(long long value);
    CArchive& operator<<(unsigned long long value);
    CArchive& operator<<(float value);
    CArchive& operator<<(double value);

    CArchive& operator>>(char& value);
    CArchive& operator>>(BYTE& value);
    CArchive& operator>>(WCHAR& value);
    CArchive& operator>>(short& value);
    CArchive& operator>>(WORD& value);
    CArchive& operator>>(int& value);
    CArchive& operator>>(unsigned int& value);
    CArchive& operator>>(long& value);
    CArchive& operator>>(unsigned long& value);
    CArchive& operator>>(long long& value);
    CArchive& operator>>(unsigned long long& value);
    CArchive& operator>>(float& value);
    CArchive& operator>>(double& value);

private:
    template <typename T> CArchive& StoreValue(T value);
    template <typename T> CArchive& LoadValue(T& value);
    void CheckStoring();
    void CheckLoading();
    // Makes at least `bytes` (at most the buffer size) unread bytes sit in the buffer, or throws.
    void FillBuffer(UINT bytes);
    void FlushBuffer();
    [[noreturn]] void Throw(int cause) const;

    CFile* m_pFile;
    UINT m_nMode;
    UINT m_nBufSize;
    std::unique_ptr<BYTE[]> m_ownBuffer;
    BYTE* m_lpBufStart;
    BYTE* m_lpBufCur;
    BYTE* m_lpBufMax;
};

// Text as the framework stores it: 0xFF and 0xFFFE mark UTF-16, then the length in characters in
// 1 byte (up to 254), 3 bytes (0xFF and 16 bits, up to 0xFFFD) or 7 bytes (0xFF, 0xFFFF and 32
// bits), then the characters. Text stored without the mark is read as ANSI.
CArchive& operator<<(CArchive& archive, const CString& text);
CArchive& operator>>(CArchive& archive, CString& text);
