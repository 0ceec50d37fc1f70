/*
 * Checks the arguments of the two share-connection calls and hands the names as UTF-16 views to
 * OpenShareConnection and CloseShareConnection. Each result also becomes the thread's last error.
 */
#include "platform/net/NetConnections.h"

#include <string_view>

#include "platform/base/LastError.h"
#include "platform/base/Utf.h"
#include "platform/files/ShareConnections.h"

namespace {

// A null string becomes an empty view, so a missing user or password reaches the share table as
// empty.
std::u16string_view View(LPCWSTR text) { return text ? std::u16string_view(text, platform::WideLength(text)) : std::u16string_view(); }

DWORD Report(DWORD code)
{
    // The code is set even when it is NO_ERROR, so a success clears an earlier error.
    SetLastError(code);
    return code;
}

} // namespace

DWORD WNetAddConnection2W(LPNETRESOURCEW netResource, LPCWSTR password, LPCWSTR userName, DWORD)
{
    if (!netResource || !netResource->lpRemoteName)
        return Report(ERROR_INVALID_PARAMETER);
    // Only an absent or empty local name is accepted, since no device is mapped.
    if (netResource->lpLocalName && netResource->lpLocalName[0])
        return Report(ERROR_BAD_DEVICE);
    return Report(platform::OpenShareConnection(View(netResource->lpRemoteName), View(userName), View(password)));
}

DWORD WNetCancelConnection2W(LPCWSTR name, DWORD, BOOL)
{
    if (!name)
        return Report(ERROR_INVALID_PARAMETER);
    return Report(platform::CloseShareConnection(View(name)));
}
