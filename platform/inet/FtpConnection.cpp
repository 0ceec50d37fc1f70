/*
 * Adapts the framework's CFtpConnection calls onto a platform::inet::FtpSession that the
 * connection owns. Once Close or the destructor has released that session, each call fails through
 * Closed() with ERROR_INTERNET_INCORRECT_HANDLE_STATE. Otherwise the session's bool results become
 * BOOL through Result, and null path arguments become empty strings through Text, so the session
 * always receives a string.
 */
#include "platform/inet/FtpConnection.h"

#include "platform/base/LastError.h"
#include "platform/inet/FtpSession.h"

namespace {

BOOL Result(bool ok) { return ok ? TRUE : FALSE; }

std::u16string Text(LPCWSTR value) { return value ? std::u16string(value) : std::u16string(); }

BOOL Closed()
{
    SetLastError(ERROR_INTERNET_INCORRECT_HANDLE_STATE);
    return FALSE;
}

} // namespace

CFtpConnection::CFtpConnection(CInternetSession* session, std::unique_ptr<platform::inet::FtpSession> ftp,
                               std::u16string server, INTERNET_PORT port)
    : m_session(session), m_ftp(std::move(ftp)), m_server(std::move(server)), m_port(port)
{
}

CFtpConnection::~CFtpConnection() { Close(); }

BOOL CFtpConnection::GetCurrentDirectory(CString& directory) const
{
    if (!m_ftp)
        return Closed();
    std::u16string text;
    if (!m_ftp->GetCurrentDirectory(text))
        return FALSE;
    // On failure the caller's string is left as it was, and the session has already set the last
    // error.
    directory = CString(text);
    return TRUE;
}

BOOL CFtpConnection::SetCurrentDirectory(LPCWSTR directory)
{
    return m_ftp ? Result(m_ftp->SetCurrentDirectory(Text(directory))) : Closed();
}

BOOL CFtpConnection::CreateDirectory(LPCWSTR directory)
{
    return m_ftp ? Result(m_ftp->CreateDirectory(Text(directory))) : Closed();
}

BOOL CFtpConnection::PutFile(LPCWSTR localFile, LPCWSTR remoteFile, DWORD flags, DWORD_PTR)
{
    if (!m_ftp)
        return Closed();
    // Only binary transfers exist: the program sends nothing else.
    if ((flags & FTP_TRANSFER_TYPE_ASCII) != 0) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    return Result(m_ftp->PutFile(Text(localFile), Text(remoteFile)));
}

BOOL CFtpConnection::GetFile(LPCWSTR remoteFile, LPCWSTR localFile, BOOL failIfExists, DWORD, DWORD flags, DWORD_PTR)
{
    if (!m_ftp)
        return Closed();
    // Same rule as PutFile: an ASCII transfer is refused before anything reaches the server.
    if ((flags & FTP_TRANSFER_TYPE_ASCII) != 0) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    return Result(m_ftp->GetFile(Text(remoteFile), Text(localFile), failIfExists != FALSE));
}

void CFtpConnection::Close()
{
    // The session is closed first so it can say goodbye to the server; the reset then sends every
    // later call down the Closed() path.
    if (m_ftp)
        m_ftp->Close();
    m_ftp.reset();
}
