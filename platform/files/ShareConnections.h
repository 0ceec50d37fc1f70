#pragma once
// The share connections this process holds, made to a server ("\\server", serving all its shares)
// or to one share ("\\server\share"). Process state, safe across threads.

#include <string_view>

#include "platform/base/WinTypes.h"

namespace platform {

struct ShareEntry;

// NO_ERROR, ERROR_BAD_NETPATH (unknown server), ERROR_BAD_NET_NAME (unknown share or a name that
// is not a network name) or ERROR_LOGON_FAILURE (user or password wrong). A connection to the same
// name replaces the earlier one.
DWORD OpenShareConnection(std::u16string_view remoteName, std::u16string_view user, std::u16string_view password);
// NO_ERROR or ERROR_NOT_CONNECTED.
DWORD CloseShareConnection(std::u16string_view remoteName);
// Whether a live connection to the share or its server presents the share's account.
bool ShareConnected(const ShareEntry& share);

} // namespace platform
