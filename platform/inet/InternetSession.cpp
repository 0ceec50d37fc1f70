#include "platform/inet/InternetSession.h"

#include <memory>

#include "platform/base/LastError.h"
#include "platform/base/Utf.h"
#include "platform/inet/FtpConnection.h"
#include "platform/inet/FtpSession.h"
#include "platform/inet/InternetException.h"

CInternetSession::CInternetSession(LPCWSTR, DWORD_PTR context, DWORD, LPCWSTR, LPCWSTR, DWORD) : m_context(context) { }

CInternetSession::~CInternetSession() { Close(); }

CFtpConnection* CInternetSession::GetFtpConnection(LPCWSTR server, LPCWSTR userName, LPCWSTR password,
                                                   INTERNET_PORT port, BOOL passive)
{
    auto text = [](LPCWSTR value) { return value ? std::u16string(value) : std::u16string(); };
    auto session = std::make_unique<platform::inet::FtpSession>();
    if (!session->Open(text(server), port, text(userName), text(password), passive != FALSE,
                       platform::inet::CurrentTimeouts())) {
        DWORD error = GetLastError();
        throw new CInternetException(error, m_context);
    }
    return new CFtpConnection(this, std::move(session), text(server), port == 0 ? INTERNET_DEFAULT_FTP_PORT : port);
}

// The session holds nothing of its own: connections close themselves, and a closed session can
// still open new ones (a link that reconnects after Close).
void CInternetSession::Close() { }
