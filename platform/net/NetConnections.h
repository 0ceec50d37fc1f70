#pragma once
// Connections to network shares: WNetAddConnection2W and WNetCancelConnection2W over the share
// table of the prefix. Connections are process state, shared by every thread.

#include "platform/base/WinTypes.h"

struct NETRESOURCEW {
    DWORD dwScope;
    DWORD dwType;
    DWORD dwDisplayType;
    DWORD dwUsage;
    LPWSTR lpLocalName;
    LPWSTR lpRemoteName;
    LPWSTR lpComment;
    LPWSTR lpProvider;
};
using LPNETRESOURCEW = NETRESOURCEW*;

constexpr DWORD RESOURCE_CONNECTED = 0x00000001;
constexpr DWORD RESOURCE_GLOBALNET = 0x00000002;
constexpr DWORD RESOURCE_REMEMBERED = 0x00000003;
constexpr DWORD RESOURCETYPE_ANY = 0x00000000;
constexpr DWORD RESOURCETYPE_DISK = 0x00000001;
constexpr DWORD RESOURCETYPE_PRINT = 0x00000002;
constexpr DWORD CONNECT_UPDATE_PROFILE = 0x00000001;
constexpr DWORD CONNECT_TEMPORARY = 0x00000004;
constexpr DWORD CONNECT_INTERACTIVE = 0x00000008;

// NO_ERROR; ERROR_BAD_NETPATH for an unknown server, ERROR_BAD_NET_NAME for an unknown share,
// ERROR_LOGON_FAILURE for a wrong user or password, ERROR_BAD_DEVICE for a local device name
// (no drive letters are mapped). The code is also the thread's last error.
DWORD WNetAddConnection2W(LPNETRESOURCEW netResource, LPCWSTR password, LPCWSTR userName, DWORD flags);
// NO_ERROR, or ERROR_NOT_CONNECTED for a name without a connection.
DWORD WNetCancelConnection2W(LPCWSTR name, DWORD flags, BOOL force);
