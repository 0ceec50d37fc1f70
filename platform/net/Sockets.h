#pragma once
// Windows Sockets 2 under its own names, on the host's POSIX sockets: IPv4 TCP clients with
// blocking calls. Every blocking call ends after a time-out (60 s unless SO_RCVTIMEO or
// SO_SNDTIMEO says otherwise; connect waits as long as the send time-out) with WSAETIMEDOUT,
// so a silent peer never hangs a thread. Failures return SOCKET_ERROR (or a null pointer) and
// set the code that WSAGetLastError reads.
// Never include this header together with the host's socket headers: the names are the same.

#include "platform/base/WinTypes.h"
#include "platform/net/SocketErrors.h"

using SOCKET = UINT_PTR;

inline constexpr SOCKET INVALID_SOCKET = ~static_cast<SOCKET>(0);
constexpr int SOCKET_ERROR = -1;

constexpr int AF_UNSPEC = 0;
constexpr int AF_INET = 2;
constexpr int SOCK_STREAM = 1;
constexpr int IPPROTO_TCP = 6;
constexpr ULONG INADDR_ANY = 0x00000000;
constexpr ULONG INADDR_NONE = 0xFFFFFFFF;

constexpr int SOL_SOCKET = 0xFFFF;
constexpr int SO_SNDTIMEO = 0x1005;
constexpr int SO_RCVTIMEO = 0x1006;

constexpr int WSADESCRIPTION_LEN = 256;
constexpr int WSASYS_STATUS_LEN = 128;

struct WSADATA {
    WORD wVersion;
    WORD wHighVersion;
    unsigned short iMaxSockets;
    unsigned short iMaxUdpDg;
    char* lpVendorInfo;
    char szDescription[WSADESCRIPTION_LEN + 1];
    char szSystemStatus[WSASYS_STATUS_LEN + 1];
};
using LPWSADATA = WSADATA*;

// An IPv4 address in network byte order.
struct in_addr {
    ULONG s_addr;
};

struct sockaddr {
    USHORT sa_family;
    char sa_data[14];
};

struct sockaddr_in {
    short sin_family;
    USHORT sin_port;
    in_addr sin_addr;
    char sin_zero[8];
};

// Results of the database calls live in storage of the calling thread until its next call.
struct hostent {
    char* h_name;
    char** h_aliases;
    short h_addrtype;
    short h_length;
    char** h_addr_list;
};

struct servent {
    char* s_name;
    char** s_aliases;
    char* s_proto;
    short s_port; // network byte order
};

constexpr USHORT htons(USHORT value) { return static_cast<USHORT>((value >> 8) | (value << 8)); }
constexpr USHORT ntohs(USHORT value) { return htons(value); }
constexpr ULONG htonl(ULONG value)
{
    return ((value & 0xFF) << 24) | ((value & 0xFF00) << 8) | ((value >> 8) & 0xFF00) | (value >> 24);
}
constexpr ULONG ntohl(ULONG value) { return htonl(value); }

// Nothing to start or stop on the host; the calls keep their results and the version rules.
int WSAStartup(WORD versionRequested, LPWSADATA data);
int WSACleanup();
int WSAGetLastError();
void WSASetLastError(int error);

int gethostname(char* name, int nameLength);
hostent* gethostbyname(const char* name);
hostent* gethostbyaddr(const char* address, int length, int type);
servent* getservbyname(const char* name, const char* protocol);
// Dotted IPv4 text (parts in decimal, octal with 0 or hex with 0x, as the classic parser reads
// them) to an address in network order; INADDR_NONE when it is not one.
ULONG inet_addr(const char* text);

SOCKET socket(int family, int type, int protocol);
int connect(SOCKET s, const sockaddr* name, int nameLength);
// Blocks until every byte is handed to the system (or the time-out ends).
int send(SOCKET s, const char* buffer, int length, int flags);
// 0 when the peer has closed the connection.
int recv(SOCKET s, char* buffer, int length, int flags);
// SO_RCVTIMEO and SO_SNDTIMEO take a DWORD of milliseconds; 0 restores the 60 s default.
int setsockopt(SOCKET s, int level, int optionName, const char* optionValue, int optionLength);
int closesocket(SOCKET s);
