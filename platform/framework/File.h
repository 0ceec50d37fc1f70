#pragma once
// The framework's file: a file handle with operations that throw CFileException on failure.
// Open reports failure by its result instead (and fills the caller's exception record).

#include "platform/base/CString.h"
#include "platform/base/Object.h"

class CFileException;

class CFile : public CObject {
    DECLARE_DYNAMIC(CFile)

public:
    enum OpenFlags : UINT {
        modeRead = 0x0000,
        modeWrite = 0x0001,
        modeReadWrite = 0x0002,
        shareCompat = 0x0000,
        shareExclusive = 0x0010,
        shareDenyWrite = 0x0020,
        shareDenyRead = 0x0030,
        shareDenyNone = 0x0040,
        modeNoInherit = 0x0080,
        modeCreate = 0x1000,
        modeNoTruncate = 0x2000,
        typeText = 0x4000,
        typeBinary = 0x8000,
        osNoBuffer = 0x10000,
        osWriteThrough = 0x20000,
        osRandomAccess = 0x40000,
        osSequentialScan = 0x80000,
    };
    enum SeekPosition : UINT { begin = 0, current = 1, end = 2 };

    static const HANDLE hFileNull;

    CFile();
    // Takes over an open handle; it is not closed when the object goes.
    explicit CFile(HANDLE file);
    // Opens the file or throws.
    CFile(LPCWSTR fileName, UINT openFlags);
    ~CFile() override;

    virtual BOOL Open(LPCWSTR fileName, UINT openFlags, CFileException* error = nullptr);
    // The number of bytes read: fewer than asked only at the end of the file.
    virtual UINT Read(void* buffer, UINT count);
    virtual void Write(const void* buffer, UINT count);
    virtual ULONGLONG Seek(LONGLONG offset, UINT from);
    void SeekToBegin() { Seek(0, begin); }
    ULONGLONG SeekToEnd() { return Seek(0, end); }
    virtual ULONGLONG GetPosition() const;
    virtual ULONGLONG GetLength() const;
    virtual void SetLength(ULONGLONG newLength);
    virtual void Flush();
    virtual void Close();
    // Closes without reporting errors; harmless on a closed file.
    virtual void Abort();

    virtual CString GetFileName() const;
    virtual CString GetFilePath() const { return m_strFileName; }
    virtual void SetFilePath(LPCWSTR path) { m_strFileName = path; }

    operator HANDLE() const { return m_hFile; } // NOLINT: the framework's conversion

    HANDLE m_hFile;

protected:
    [[noreturn]] void ThrowLastError() const;
    ULONGLONG MovePointer(LONGLONG offset, UINT from) const;

    BOOL m_bCloseOnDelete;
    CString m_strFileName;
};
