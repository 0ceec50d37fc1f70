#pragma once
// The framework's FTP connection: a logged-in session on one server. Calls return FALSE on
// failure with the WinInet code in GetLastError.

#include <memory>
#include <string>

#include "platform/base/CString.h"
#include "platform/base/WinTypes.h"
#include "platform/inet/WinInet.h"

class CInternetSession;
class CFtpFileFind;
namespace platform::inet {
class FtpSession;
}

class CFtpConnection {
public:
    CFtpConnection(CInternetSession* session, std::unique_ptr<platform::inet::FtpSession> ftp,
                   std::u16string server, INTERNET_PORT port);
    virtual ~CFtpConnection();
    CFtpConnection(const CFtpConnection&) = delete;
    CFtpConnection& operator=(const CFtpConnection&) = delete;

    BOOL GetCurrentDirectory(CString& directory) const;
    BOOL SetCurrentDirectory(LPCWSTR directory);
    BOOL CreateDirectory(LPCWSTR directory);
    BOOL PutFile(LPCWSTR localFile, LPCWSTR remoteFile, DWORD flags = FTP_TRANSFER_TYPE_BINARY, DWORD_PTR context = 1);
    // The local file is replaced only after the whole file has arrived.
    BOOL GetFile(LPCWSTR remoteFile, LPCWSTR localFile, BOOL failIfExists = TRUE,
                 DWORD attributes = FILE_ATTRIBUTE_NORMAL, DWORD flags = FTP_TRANSFER_TYPE_BINARY,
                 DWORD_PTR context = 1);
    virtual void Close();

    CInternetSession* GetSession() const { return m_session; }
    const std::u16string& GetServerName() const { return m_server; }

private:
    friend class CFtpFileFind;
    platform::inet::FtpSession* Ftp() const { return m_ftp.get(); }

    CInternetSession* m_session;
    std::unique_ptr<platform::inet::FtpSession> m_ftp;
    std::u16string m_server;
    INTERNET_PORT m_port;
};
