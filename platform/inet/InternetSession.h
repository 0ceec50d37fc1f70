#pragma once
// The framework's internet session. Its one use here is opening FTP connections; the time-outs
// are the process-wide ones (InternetSetOptionW with a null handle).

#include "platform/base/WinTypes.h"
#include "platform/inet/WinInet.h"

class CFtpConnection;

class CInternetSession {
public:
    explicit CInternetSession(LPCWSTR agent = nullptr, DWORD_PTR context = 1,
                              DWORD accessType = INTERNET_OPEN_TYPE_PRECONFIG, LPCWSTR proxyName = nullptr,
                              LPCWSTR proxyBypass = nullptr, DWORD flags = 0);
    virtual ~CInternetSession();
    CInternetSession(const CInternetSession&) = delete;
    CInternetSession& operator=(const CInternetSession&) = delete;

    // Connects and logs in (an empty or null user logs in as anonymous); port 0 means 21.
    // Throws a CInternetException* on failure. The caller owns the connection.
    CFtpConnection* GetFtpConnection(LPCWSTR server, LPCWSTR userName = nullptr, LPCWSTR password = nullptr,
                                     INTERNET_PORT port = INTERNET_INVALID_PORT_NUMBER, BOOL passive = FALSE);
    virtual void Close();

    DWORD_PTR GetContext() const { return m_context; }

private:
    DWORD_PTR m_context;
};
