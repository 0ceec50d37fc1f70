#pragma once
// The framework's FTP finder. The folder is listed with LIST and a wildcard in the last part of
// the pattern is matched here, with Windows' rules, since servers differ on "LIST dir/*".
// As with the framework: FindFile, then FindNextFile before reading each entry; FindNextFile
// returns FALSE when the entry it moved to is the last one.

#include <string>
#include <vector>

#include "platform/base/CString.h"
#include "platform/base/WinTypes.h"
#include "platform/inet/FtpListParser.h"
#include "platform/inet/WinInet.h"

class CFtpConnection;

class CFtpFileFind {
public:
    explicit CFtpFileFind(CFtpConnection* connection, DWORD_PTR context = 1);
    virtual ~CFtpFileFind();
    CFtpFileFind(const CFtpFileFind&) = delete;
    CFtpFileFind& operator=(const CFtpFileFind&) = delete;

    // A null or empty name means "*". FALSE when nothing matches (ERROR_NO_MORE_FILES) or the
    // listing failed (its WinInet code).
    BOOL FindFile(LPCWSTR name = nullptr, DWORD flags = INTERNET_FLAG_RELOAD);
    BOOL FindNextFile();
    CString GetFileName() const;
    BOOL IsDirectory() const;
    BOOL IsDots() const;
    ULONGLONG GetLength() const;
    void Close();

private:
    const platform::inet::FtpListEntry* Current() const;

    CFtpConnection* m_connection;
    std::vector<platform::inet::FtpListEntry> m_entries;
    std::vector<std::u16string> m_names;
    int m_index = -1;
};
