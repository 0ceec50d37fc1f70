/*
 * Holds the process-wide options set through InternetSetOptionW with a null handle (the offline
 * flag and three time-outs), plus the last server reply of each thread, which
 * InternetGetLastResponseInfoW reads back. Sessions read the options through IsOffline and
 * CurrentTimeouts when they connect, and record replies through SetLastResponse.
 */
#include <atomic>

#include "platform/base/LastError.h"
#include "platform/inet/InternetState.h"
#include "platform/inet/WinInet.h"

namespace platform::inet {
namespace {

// Set by whatever thread switches the mode, read by every thread that connects.
std::atomic<bool> offline{false};
std::atomic<DWORD> connectTimeout{DefaultTimeoutMs};
std::atomic<DWORD> receiveTimeout{DefaultTimeoutMs};
std::atomic<DWORD> sendTimeout{DefaultTimeoutMs};

// Thread-local, so a reply recorded on one thread never shows up in another thread's error text or
// response info.
thread_local std::u16string lastResponse;
thread_local DWORD lastResponseCode = 0;

// The callers reject a null buffer first. Zero is not stored as such: it restores
// DefaultTimeoutMs, so setting 0 then reading back gives 60000.
bool SetTimeout(std::atomic<DWORD>& target, LPVOID buffer, DWORD length)
{
    if (length < sizeof(DWORD)) {
        SetLastError(ERROR_INTERNET_BAD_OPTION_LENGTH);
        return false;
    }
    DWORD value = *static_cast<const DWORD*>(buffer);
    target = value == 0 ? DefaultTimeoutMs : value;
    return true;
}

} // namespace

bool IsOffline() { return offline; }

// Each time-out is loaded separately, so a change racing with this call can yield a mix of old and
// new values.
Timeouts CurrentTimeouts() { return {connectTimeout, receiveTimeout, sendTimeout}; }

void SetLastResponse(DWORD code, const std::u16string& text)
{
    lastResponseCode = code;
    lastResponse = text;
}

const std::u16string& LastResponseText() { return lastResponse; }

DWORD LastResponseCode() { return lastResponseCode; }

} // namespace platform::inet

BOOL InternetSetOptionW(HINTERNET handle, DWORD option, LPVOID buffer, DWORD bufferLength)
{
    using namespace platform::inet;
    // Only the process-wide options exist: sessions keep no options of their own.
    if (handle != nullptr) {
        SetLastError(ERROR_INTERNET_INVALID_OPTION);
        return FALSE;
    }
    switch (option) {
    case INTERNET_OPTION_CONNECTED_STATE: {
        if (!buffer || bufferLength < sizeof(INTERNET_CONNECTED_INFO)) {
            SetLastError(ERROR_INTERNET_BAD_OPTION_LENGTH);
            return FALSE;
        }
        auto* info = static_cast<const INTERNET_CONNECTED_INFO*>(buffer);
        // Only the disconnected-by-user bit counts; any other state switches back online.
        offline = (info->dwConnectedState & INTERNET_STATE_DISCONNECTED_BY_USER) != 0;
        return TRUE;
    }
    // Accepted and ignored, since nothing here caches settings.
    case INTERNET_OPTION_SETTINGS_CHANGED:
        return TRUE;
    case INTERNET_OPTION_CONNECT_TIMEOUT:
        return buffer && SetTimeout(connectTimeout, buffer, bufferLength) ? TRUE : FALSE;
    case INTERNET_OPTION_RECEIVE_TIMEOUT:
        return buffer && SetTimeout(receiveTimeout, buffer, bufferLength) ? TRUE : FALSE;
    case INTERNET_OPTION_SEND_TIMEOUT:
        return buffer && SetTimeout(sendTimeout, buffer, bufferLength) ? TRUE : FALSE;
    default:
        SetLastError(ERROR_INTERNET_INVALID_OPTION);
        return FALSE;
    }
}

BOOL InternetGetLastResponseInfoW(LPDWORD error, LPWSTR buffer, LPDWORD bufferLength)
{
    using namespace platform::inet;
    if (!error || !bufferLength) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    const std::u16string& text = LastResponseText();
    *error = LastResponseCode();
    // *error is filled even when the buffer is too small. The buffer must hold the text plus its
    // terminator: for a 12-character reply a length of 12 fails and reports 13, while 13 succeeds
    // and reports 12, the length without the terminator.
    if (!buffer || *bufferLength <= text.size()) {
        *bufferLength = static_cast<DWORD>(text.size() + 1);
        SetLastError(ERROR_INSUFFICIENT_BUFFER);
        return FALSE;
    }
    text.copy(buffer, text.size());
    buffer[text.size()] = 0;
    *bufferLength = static_cast<DWORD>(text.size());
    return TRUE;
}
