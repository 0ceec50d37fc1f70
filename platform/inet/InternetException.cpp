/*
 * Maps WinInet error codes to their message text and builds the framework exception around that
 * text. The text is computed once, when the exception is constructed. An extended error therefore
 * keeps the server reply that was current on the throwing thread at that moment, and
 * GetErrorMessage later hands out that stored copy.
 */
#include "platform/inet/InternetException.h"

#include "platform/inet/InternetState.h"
#include "platform/inet/WinInet.h"

namespace platform::inet {

std::u16string InternetErrorText(DWORD error)
{
    // Codes not listed here give an empty string, not a generic message.
    switch (error) {
    case ERROR_INTERNET_OUT_OF_HANDLES: return u"No more handles could be generated at this time.";
    case ERROR_INTERNET_TIMEOUT: return u"The operation timed out";
    // The reply comes from the calling thread's last-response slot, so it matches only when the
    // failing call ran on this thread; with no reply recorded the sentence stands alone.
    case ERROR_INTERNET_EXTENDED_ERROR: {
        std::u16string text = u"An extended error was returned from the server.";
        if (!LastResponseText().empty())
            text += u" " + LastResponseText();
        return text;
    }
    case ERROR_INTERNET_INTERNAL_ERROR: return u"An internal error occurred.";
    case ERROR_INTERNET_INVALID_URL: return u"The URL is invalid.";
    case ERROR_INTERNET_UNRECOGNIZED_SCHEME: return u"The URL does not use a recognized protocol";
    case ERROR_INTERNET_NAME_NOT_RESOLVED: return u"The server name or address could not be resolved";
    case ERROR_INTERNET_INVALID_OPTION: return u"The option is invalid.";
    case ERROR_INTERNET_BAD_OPTION_LENGTH: return u"The length is incorrect for the option type";
    case ERROR_INTERNET_INCORRECT_PASSWORD: return u"The password was not allowed";
    case ERROR_INTERNET_LOGIN_FAILURE: return u"The login request was denied";
    case ERROR_INTERNET_INVALID_OPERATION: return u"The operation is invalid.";
    case ERROR_INTERNET_INCORRECT_HANDLE_STATE: return u"The operation could not be completed in the current state.";
    case ERROR_INTERNET_CANNOT_CONNECT: return u"A connection with the server could not be established";
    case ERROR_INTERNET_CONNECTION_ABORTED: return u"The connection with the server was terminated abnormally";
    case ERROR_INTERNET_CONNECTION_RESET: return u"The connection with the server was reset";
    case ERROR_FTP_TRANSFER_IN_PROGRESS: return u"There is already an FTP request in progress on this session";
    case ERROR_FTP_DROPPED: return u"The FTP session was terminated";
    case ERROR_INTERNET_OFFLINE: return u"The operation failed because the computer is offline";
    default: return {};
    }
}

} // namespace platform::inet

IMPLEMENT_DYNAMIC(CInternetException, CException)

CInternetException::CInternetException(DWORD error, DWORD_PTR context)
    : m_dwError(error), m_dwContext(context), m_text(platform::inet::InternetErrorText(error))
{
}

// Copies the text fixed at construction; a reply recorded after the throw does not change it.
BOOL CInternetException::GetErrorMessage(LPWSTR buffer, UINT maxLength, UINT* helpContext) const
{
    return CopyErrorMessage(m_text.c_str(), buffer, maxLength, helpContext);
}
