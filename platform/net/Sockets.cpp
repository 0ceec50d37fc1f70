/*
 * Provides a Winsock-style socket API, IPv4 TCP only, on top of the hostnet functions. Each SOCKET
 * is a key into socketTable, which holds the host descriptor and per-socket time-outs. Calls copy
 * the entry under tableMutex and block outside the lock. Failures set the thread's last error to a
 * Winsock code and return SOCKET_ERROR, INVALID_SOCKET or null. The host and service lookups
 * return pointers into thread_local storage, which the same thread's next lookup overwrites.
 */
#include "platform/net/Sockets.h"

#include <cstring>
#include <map>
#include <mutex>
#include <string>
#include <vector>

#include "platform/base/LastError.h"
#include "platform/net/HostSockets.h"

namespace {

constexpr DWORD DefaultTimeoutMs = 60'000;

struct SocketEntry {
    int fd = -1;
    // These time-outs are in milliseconds and are written by setsockopt. connect uses the send
    // time-out.
    DWORD receiveTimeoutMs = DefaultTimeoutMs;
    DWORD sendTimeoutMs = DefaultTimeoutMs;
};

// Sockets are used from the worker threads of runs; the table is locked, the blocking calls
// run outside the lock on a copy of the entry.
std::mutex tableMutex;
std::map<SOCKET, SocketEntry> socketTable;
// Handles start at 0x100 and advance by 4 per socket. The counter only grows, so the number of a
// closed handle is not handed out again.
SOCKET nextSocket = 0x100;

bool FindSocket(SOCKET s, SocketEntry& entry)
{
    std::lock_guard lock(tableMutex);
    auto found = socketTable.find(s);
    if (found == socketTable.end())
        return false;
    // The entry is returned as a copy, so the caller can block on fd while other threads change
    // the table.
    entry = found->second;
    return true;
}

int Fail(int error)
{
    SetLastError(static_cast<DWORD>(error));
    return SOCKET_ERROR;
}

int TimeoutArgument(DWORD milliseconds)
{
    // The value is clamped to INT_MAX, so a DWORD such as 0xFFFFFFFF stays positive instead of
    // wrapping to a negative int.
    return static_cast<int>(milliseconds > 0x7FFFFFFF ? 0x7FFFFFFF : milliseconds);
}

// What the database calls return: storage of the calling thread, replaced by its next call.
struct HostStorage {
    std::string name;
    std::vector<std::uint32_t> addresses;
    // These point into addresses and are rebuilt together with it by FillHost.
    std::vector<char*> addressPointers;
    char* noAliases[1] = {nullptr};
    hostent entry{};
};
thread_local HostStorage hostStorage;

hostent* FillHost(const std::string& name, const std::vector<std::uint32_t>& addresses)
{
    HostStorage& storage = hostStorage;
    storage.name = name;
    storage.addresses = addresses;
    storage.addressPointers.clear();
    // addressPointers is built only after addresses has been assigned, so no later reallocation
    // moves the bytes they point to.
    for (auto& address : storage.addresses)
        storage.addressPointers.push_back(reinterpret_cast<char*>(&address));
    storage.addressPointers.push_back(nullptr);
    storage.entry.h_name = storage.name.data();
    storage.entry.h_aliases = storage.noAliases;
    storage.entry.h_addrtype = AF_INET;
    storage.entry.h_length = 4;
    storage.entry.h_addr_list = storage.addressPointers.data();
    return &storage.entry;
}

struct ServiceStorage {
    std::string name;
    std::string protocol;
    std::vector<std::string> aliases;
    std::vector<char*> aliasPointers;
    servent entry{};
};
thread_local ServiceStorage serviceStorage;

// One part of a dotted address: decimal, octal after a leading 0, hex after 0x.
bool ParseAddressPart(const char*& text, std::uint64_t& value)
{
    // The prefix chooses the base as in C: "0x1F" is 31 and "017" is 15. A lone "0" parses as
    // octal 0 because the leading zero counts as a digit, while "0x" with no digits after it
    // fails.
    int base = 10;
    if (text[0] == '0' && (text[1] == 'x' || text[1] == 'X')) {
        base = 16;
        text += 2;
    } else if (text[0] == '0') {
        base = 8;
    }
    value = 0;
    int digits = 0;
    for (;; ++text, ++digits) {
        char c = *text;
        int digit;
        if (c >= '0' && c <= '9')
            digit = c - '0';
        else if (base == 16 && c >= 'a' && c <= 'f')
            digit = c - 'a' + 10;
        else if (base == 16 && c >= 'A' && c <= 'F')
            digit = c - 'A' + 10;
        else
            break;
        // A digit too large for the base, such as the 9 in "09", fails the whole part instead of
        // ending it.
        if (digit >= base)
            return false;
        value = value * base + digit;
        // The limit is checked after each digit, so a long run of digits cannot overflow the
        // 64-bit accumulator.
        if (value > 0xFFFFFFFFull)
            return false;
    }
    // An empty part, as in "1..2", fails.
    return digits > 0;
}

} // namespace

int WSAStartup(WORD versionRequested, LPWSADATA data)
{
    if (!data)
        return WSAEFAULT;
    if (LOBYTE(versionRequested) < 1)
        return WSAVERNOTSUPPORTED;
    std::memset(data, 0, sizeof *data);
    // The highest version served is 2.2; a caller asking for more gets 2.2 and decides.
    bool above = LOBYTE(versionRequested) > 2 || (LOBYTE(versionRequested) == 2 && HIBYTE(versionRequested) > 2);
    data->wVersion = above ? MAKEWORD(2, 2) : versionRequested;
    data->wHighVersion = MAKEWORD(2, 2);
    std::strcpy(data->szDescription, "WinSock 2.0");
    std::strcpy(data->szSystemStatus, "Running");
    return 0;
}

// There is nothing to release; the socket table stays as it is.
int WSACleanup() { return 0; }

int WSAGetLastError() { return static_cast<int>(GetLastError()); }

void WSASetLastError(int error) { SetLastError(static_cast<DWORD>(error)); }

int gethostname(char* name, int nameLength)
{
    if (!name || nameLength <= 0)
        return Fail(WSAEFAULT);
    std::string host;
    int error = 0;
    if (!platform::hostnet::HostName(host, error))
        return Fail(error);
    // There must be room for the terminator: a 9-character name needs a nameLength of at least 10.
    if (host.size() + 1 > static_cast<std::size_t>(nameLength))
        return Fail(WSAEFAULT);
    std::memcpy(name, host.c_str(), host.size() + 1);
    return 0;
}

hostent* gethostbyname(const char* name)
{
    if (!name) {
        Fail(WSAEFAULT);
        return nullptr;
    }
    // A dotted address is its own host entry, as on Windows.
    ULONG numeric = inet_addr(name);
    // The input text becomes h_name, with the single parsed address as the list.
    if (numeric != INADDR_NONE)
        return FillHost(name, {numeric});
    std::string canonical;
    std::vector<std::uint32_t> addresses;
    int error = 0;
    if (!platform::hostnet::ResolveName(name, canonical, addresses, error)) {
        Fail(error);
        return nullptr;
    }
    return FillHost(canonical, addresses);
}

hostent* gethostbyaddr(const char* address, int length, int type)
{
    if (!address) {
        Fail(WSAEFAULT);
        return nullptr;
    }
    if (type != AF_INET) {
        Fail(WSAEAFNOSUPPORT);
        return nullptr;
    }
    if (length < 4) {
        Fail(WSAEFAULT);
        return nullptr;
    }
    // Only the first 4 bytes, in network order, are read; any extra length is ignored.
    std::uint32_t value;
    std::memcpy(&value, address, 4);
    std::string name;
    int error = 0;
    if (!platform::hostnet::ReverseLookup(value, name, error)) {
        Fail(error);
        return nullptr;
    }
    return FillHost(name, {value});
}

servent* getservbyname(const char* name, const char* protocol)
{
    if (!name) {
        Fail(WSAEFAULT);
        return nullptr;
    }
    ServiceStorage& storage = serviceStorage;
    std::uint16_t port = 0;
    if (!platform::hostnet::LookupService(name, protocol, storage.name, storage.aliases, port, storage.protocol)) {
        Fail(WSANO_DATA);
        return nullptr;
    }
    storage.aliasPointers.clear();
    for (auto& alias : storage.aliases)
        storage.aliasPointers.push_back(alias.data());
    storage.aliasPointers.push_back(nullptr);
    storage.entry.s_name = storage.name.data();
    storage.entry.s_aliases = storage.aliasPointers.data();
    storage.entry.s_proto = storage.protocol.data();
    // s_port stays in network order, as it came from the service database.
    storage.entry.s_port = static_cast<short>(port);
    return &storage.entry;
}

ULONG inet_addr(const char* text)
{
    if (!text || !*text)
        return INADDR_NONE;
    std::uint64_t parts[4];
    int count = 0;
    const char* cursor = text;
    for (;;) {
        // A fifth part fails here, because count has already reached 4 when it is about to be
        // parsed.
        if (count == 4 || !ParseAddressPart(cursor, parts[count]))
            return INADDR_NONE;
        ++count;
        if (*cursor == '\0')
            break;
        if (*cursor != '.')
            return INADDR_NONE;
        ++cursor;
    }
    // The last part fills the bytes the earlier ones leave.
    std::uint64_t host = 0;
    for (int i = 0; i < count - 1; ++i) {
        if (parts[i] > 0xFF)
            return INADDR_NONE;
        // For example, "10.1.258" gives 10<<24 | 1<<16 | 258, which is 0x0A010102.
        host |= parts[i] << (24 - 8 * i);
    }
    std::uint64_t lastLimit = 0xFFFFFFFFull >> (8 * (count - 1));
    if (parts[count - 1] > lastLimit)
        return INADDR_NONE;
    host |= parts[count - 1];
    // The address is assembled in host order, then converted to network order.
    return htonl(static_cast<ULONG>(host));
}

SOCKET socket(int family, int type, int protocol)
{
    if (family != AF_INET) {
        Fail(WSAEAFNOSUPPORT);
        return INVALID_SOCKET;
    }
    if (type != SOCK_STREAM) {
        Fail(WSAESOCKTNOSUPPORT);
        return INVALID_SOCKET;
    }
    if (protocol != 0 && protocol != IPPROTO_TCP) {
        Fail(WSAEPROTONOSUPPORT);
        return INVALID_SOCKET;
    }
    int error = 0;
    int fd = platform::hostnet::OpenTcpSocket(error);
    if (fd < 0) {
        Fail(error);
        return INVALID_SOCKET;
    }
    std::lock_guard lock(tableMutex);
    SOCKET handle = nextSocket;
    nextSocket += 4;
    // A new entry starts with the 60 s default for both time-outs.
    socketTable[handle] = SocketEntry{fd};
    return handle;
}

int connect(SOCKET s, const sockaddr* name, int nameLength)
{
    SocketEntry entry;
    if (!FindSocket(s, entry))
        return Fail(WSAENOTSOCK);
    // A full sockaddr_in is required. It is copied out so that the caller's buffer need not be
    // aligned.
    if (!name || nameLength < static_cast<int>(sizeof(sockaddr_in)))
        return Fail(WSAEFAULT);
    sockaddr_in target;
    std::memcpy(&target, name, sizeof target);
    if (target.sin_family != AF_INET)
        return Fail(WSAEAFNOSUPPORT);
    int error = 0;
    // There is no separate connect time-out; the send time-out bounds the connection attempt.
    if (!platform::hostnet::ConnectTcp(entry.fd, target.sin_addr.s_addr, target.sin_port,
                                       TimeoutArgument(entry.sendTimeoutMs), error))
        return Fail(error);
    return 0;
}

int send(SOCKET s, const char* buffer, int length, int flags)
{
    SocketEntry entry;
    if (!FindSocket(s, entry))
        return Fail(WSAENOTSOCK);
    if (flags != 0)
        return Fail(WSAEOPNOTSUPP);
    if (length < 0 || (!buffer && length > 0))
        return Fail(WSAEFAULT);
    if (length == 0)
        return 0;
    int error = 0;
    // SendAll returns either every byte or failure, so a success always returns length.
    long sent = platform::hostnet::SendAll(entry.fd, buffer, static_cast<std::size_t>(length),
                                           TimeoutArgument(entry.sendTimeoutMs), error);
    if (sent < 0)
        return Fail(error);
    return static_cast<int>(sent);
}

int recv(SOCKET s, char* buffer, int length, int flags)
{
    // This is defined locally with the Winsock value, and it is the only flag accepted.
    constexpr int MSG_PEEK = 0x2;
    SocketEntry entry;
    if (!FindSocket(s, entry))
        return Fail(WSAENOTSOCK);
    if ((flags & ~MSG_PEEK) != 0)
        return Fail(WSAEOPNOTSUPP);
    // Unlike send, a zero length is rejected here.
    if (length <= 0 || !buffer)
        return Fail(WSAEFAULT);
    int error = 0;
    long got = platform::hostnet::ReceiveSome(entry.fd, buffer, static_cast<std::size_t>(length),
                                              (flags & MSG_PEEK) != 0, TimeoutArgument(entry.receiveTimeoutMs), error);
    if (got < 0)
        return Fail(error);
    return static_cast<int>(got);
}

int setsockopt(SOCKET s, int level, int optionName, const char* optionValue, int optionLength)
{
    // The entry is changed in place under the lock. Calls that copied it earlier keep their old
    // time-outs; only calls that start afterwards see the new ones.
    std::lock_guard lock(tableMutex);
    auto found = socketTable.find(s);
    if (found == socketTable.end())
        return Fail(WSAENOTSOCK);
    if (level != SOL_SOCKET || (optionName != SO_RCVTIMEO && optionName != SO_SNDTIMEO))
        return Fail(WSAENOPROTOOPT);
    if (!optionValue || optionLength < static_cast<int>(sizeof(DWORD)))
        return Fail(WSAEFAULT);
    DWORD milliseconds;
    // The option is a DWORD of milliseconds, as on Windows, not a timeval.
    std::memcpy(&milliseconds, optionValue, sizeof milliseconds);
    // 0 selects the 60 s default rather than an unlimited wait, so a value of 0 stores 60000.
    if (milliseconds == 0)
        milliseconds = DefaultTimeoutMs;
    if (optionName == SO_RCVTIMEO)
        found->second.receiveTimeoutMs = milliseconds;
    else
        found->second.sendTimeoutMs = milliseconds;
    return 0;
}

int closesocket(SOCKET s)
{
    int fd;
    {
        std::lock_guard lock(tableMutex);
        auto found = socketTable.find(s);
        if (found == socketTable.end())
            return Fail(WSAENOTSOCK);
        fd = found->second.fd;
        // The entry is erased before the descriptor is closed, so no new call can find the handle
        // afterwards; the close itself runs outside the lock.
        socketTable.erase(found);
    }
    platform::hostnet::CloseSocket(fd);
    return 0;
}
