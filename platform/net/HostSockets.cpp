/*
 * Wraps the POSIX socket and resolver calls for IPv4 TCP and turns their failures into Winsock
 * codes, through ErrorFromErrno for errno values and ErrorFromLookup for resolver results. Every
 * socket is non-blocking, so connect, send, receive and accept each loop on the system call. When
 * a call would block, it waits in WaitReady until a deadline fixed when the call began. ListenTcp
 * first asks LocalAddressTowards which local address routes to the peer, then binds a
 * system-chosen port on it. Lookups copy their results into caller-owned strings and vectors, and
 * addresses and ports stay in network byte order throughout.
 */
#include "platform/net/HostSockets.h"

#include <arpa/inet.h>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <fcntl.h>
#include <netdb.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include "platform/net/SocketErrors.h"

namespace platform::hostnet {
namespace {

// Any errno not listed falls back to WSAEINVAL. EPIPE counts as a reset because the peer is gone,
// and EBADF is reported as WSAENOTSOCK.
int ErrorFromErrno(int code)
{
    switch (code) {
    case EINTR: return WSAEINTR;
    case EBADF: return WSAENOTSOCK;
    case EACCES:
    case EPERM: return WSAEACCES;
    case EFAULT: return WSAEFAULT;
    case EINVAL: return WSAEINVAL;
    case EMFILE:
    case ENFILE: return WSAEMFILE;
    case EAGAIN: return WSAEWOULDBLOCK;
    case EINPROGRESS: return WSAEINPROGRESS;
    case EALREADY: return WSAEALREADY;
    case ENOTSOCK: return WSAENOTSOCK;
    case EMSGSIZE: return WSAEMSGSIZE;
    case EAFNOSUPPORT: return WSAEAFNOSUPPORT;
    case EADDRINUSE: return WSAEADDRINUSE;
    case EADDRNOTAVAIL: return WSAEADDRNOTAVAIL;
    case ENETDOWN: return WSAENETDOWN;
    case ENETUNREACH: return WSAENETUNREACH;
    case ENETRESET: return WSAENETRESET;
    case ECONNABORTED: return WSAECONNABORTED;
    case ECONNRESET:
    case EPIPE: return WSAECONNRESET;
    case ENOBUFS:
    case ENOMEM: return WSAENOBUFS;
    case EISCONN: return WSAEISCONN;
    case ENOTCONN: return WSAENOTCONN;
    case ESHUTDOWN: return WSAESHUTDOWN;
    case ETIMEDOUT: return WSAETIMEDOUT;
    case ECONNREFUSED: return WSAECONNREFUSED;
    case EHOSTUNREACH:
    case EHOSTDOWN: return WSAEHOSTUNREACH;
    default: return WSAEINVAL;
    }
}

// EAI_NODATA is defined only on some hosts, hence the guard. Any unlisted resolver code becomes
// WSANO_RECOVERY.
int ErrorFromLookup(int code)
{
    switch (code) {
    case EAI_AGAIN: return WSATRY_AGAIN;
    case EAI_NONAME:
#ifdef EAI_NODATA
    case EAI_NODATA:
#endif
        return WSAHOST_NOT_FOUND;
    case EAI_MEMORY: return WSAENOBUFS;
    case EAI_FAMILY: return WSAEAFNOSUPPORT;
    default: return WSANO_RECOVERY;
    }
}

using Clock = std::chrono::steady_clock;

// Waits for the socket to become ready for the given events within what is left of the
// deadline; false with WSAETIMEDOUT when the time runs out.
bool WaitReady(int fd, short events, Clock::time_point deadline, int& error)
{
    for (;;) {
        // The time left is recomputed on each pass, so retries after EINTR never stretch the
        // overall deadline. For example, a 5000 ms deadline interrupted after 3200 ms polls again
        // with about 1800 ms.
        auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
        if (left <= 0) {
            error = WSAETIMEDOUT;
            return false;
        }
        pollfd entry{fd, events, 0};
        int ready = ::poll(&entry, 1, static_cast<int>(left));
        if (ready > 0)
            return true;
        // A zero return (poll timed out) or EINTR loops back, and the check at the top then turns
        // an expired deadline into WSAETIMEDOUT.
        if (ready < 0 && errno != EINTR) {
            error = ErrorFromErrno(errno);
            return false;
        }
    }
}

// The local address the system would use to reach the server: a datagram socket "connected"
// to it sends nothing but gets its source address chosen.
bool LocalAddressTowards(std::uint32_t server, std::uint32_t& local, int& error)
{
    // A datagram connect only records the peer and picks a route; no packet leaves the host.
    int probe = ::socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, 0);
    if (probe < 0) {
        error = ErrorFromErrno(errno);
        return false;
    }
    sockaddr_in target{};
    target.sin_family = AF_INET;
    target.sin_port = htons(9);
    target.sin_addr.s_addr = server;
    sockaddr_in chosen{};
    socklen_t size = sizeof chosen;
    bool ok = ::connect(probe, reinterpret_cast<sockaddr*>(&target), sizeof target) == 0 &&
              ::getsockname(probe, reinterpret_cast<sockaddr*>(&chosen), &size) == 0;
    // errno is read before close so that close cannot overwrite it.
    if (!ok)
        error = ErrorFromErrno(errno);
    ::close(probe);
    // On failure chosen is still zeroed, so local gets 0, but the false return tells the caller to
    // ignore it.
    local = chosen.sin_addr.s_addr;
    return ok;
}

} // namespace

int OpenTcpSocket(int& error)
{
    // The socket is non-blocking from the start so that every later operation can be bounded by a
    // time-out.
    int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
    if (fd < 0)
        error = ErrorFromErrno(errno);
    return fd;
}

bool ConnectTcp(int fd, std::uint32_t address, std::uint16_t port, int timeoutMs, int& error)
{
    sockaddr_in target{};
    target.sin_family = AF_INET;
    // The port is stored as given, because callers pass it already in network order.
    target.sin_port = port;
    target.sin_addr.s_addr = address;
    // A non-blocking connect normally fails with EINPROGRESS. EINTR also leaves the attempt
    // running, so both cases go on to wait for writability.
    if (::connect(fd, reinterpret_cast<const sockaddr*>(&target), sizeof target) == 0)
        return true;
    if (errno != EINPROGRESS && errno != EINTR) {
        error = ErrorFromErrno(errno);
        return false;
    }
    if (!WaitReady(fd, POLLOUT, Clock::now() + std::chrono::milliseconds(timeoutMs), error))
        return false;
    int result = 0;
    socklen_t size = sizeof result;
    // Writability only means the attempt finished; SO_ERROR tells whether it succeeded. For
    // example, ECONNREFUSED becomes WSAECONNREFUSED.
    if (::getsockopt(fd, SOL_SOCKET, SO_ERROR, &result, &size) != 0)
        result = errno;
    if (result != 0) {
        error = ErrorFromErrno(result);
        return false;
    }
    return true;
}

long SendAll(int fd, const char* data, std::size_t length, int timeoutMs, int& error)
{
    // One deadline covers the whole buffer. A large buffer sent in pieces must finish within
    // timeoutMs in total, not per piece.
    auto deadline = Clock::now() + std::chrono::milliseconds(timeoutMs);
    std::size_t done = 0;
    while (done < length) {
        // MSG_NOSIGNAL stops a write to a closed peer from raising SIGPIPE; the resulting EPIPE
        // maps to WSAECONNRESET.
        ssize_t sent = ::send(fd, data + done, length - done, MSG_NOSIGNAL);
        if (sent > 0) {
            done += static_cast<std::size_t>(sent);
            continue;
        }
        if (sent < 0 && errno == EINTR)
            continue;
        if (sent < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) {
            if (!WaitReady(fd, POLLOUT, deadline, error))
                return -1;
            continue;
        }
        // A send that returns 0 without an error is treated as a reset connection.
        error = ErrorFromErrno(sent < 0 ? errno : ECONNRESET);
        return -1;
    }
    return static_cast<long>(done);
}

long ReceiveSome(int fd, char* data, std::size_t length, bool peek, int timeoutMs, int& error)
{
    auto deadline = Clock::now() + std::chrono::milliseconds(timeoutMs);
    for (;;) {
        // With peek the bytes stay queued for the next read. A result of 0 is passed up as the
        // peer's close.
        ssize_t got = ::recv(fd, data, length, peek ? MSG_PEEK : 0);
        if (got >= 0)
            return static_cast<long>(got);
        if (errno == EINTR)
            continue;
        if (errno != EAGAIN && errno != EWOULDBLOCK) {
            error = ErrorFromErrno(errno);
            return -1;
        }
        // The function waits only after EAGAIN. Because the deadline is fixed at entry, repeated
        // wake-ups without data cannot exceed timeoutMs.
        if (!WaitReady(fd, POLLIN, deadline, error))
            return -1;
    }
}

void CloseSocket(int fd) { ::close(fd); }

int ListenTcp(std::uint32_t towards, std::uint32_t& address, std::uint16_t& port, int& error)
{
    std::uint32_t local = 0;
    if (!LocalAddressTowards(towards, local, error))
        return -1;
    int fd = OpenTcpSocket(error);
    if (fd < 0)
        return -1;
    sockaddr_in bound{};
    bound.sin_family = AF_INET;
    bound.sin_addr.s_addr = local;
    socklen_t size = sizeof bound;
    // Port 0 in bound lets the system pick a free port, which getsockname then reads back along
    // with the address. The backlog of 1 admits a single pending connection.
    if (::bind(fd, reinterpret_cast<sockaddr*>(&bound), sizeof bound) != 0 || ::listen(fd, 1) != 0 ||
        ::getsockname(fd, reinterpret_cast<sockaddr*>(&bound), &size) != 0) {
        error = ErrorFromErrno(errno);
        ::close(fd);
        return -1;
    }
    address = bound.sin_addr.s_addr;
    port = bound.sin_port;
    return fd;
}

int AcceptTcp(int listening, int timeoutMs, int& error)
{
    auto deadline = Clock::now() + std::chrono::milliseconds(timeoutMs);
    for (;;) {
        // The accepted socket is also non-blocking and close-on-exec, like those from
        // OpenTcpSocket. ECONNABORTED, a client that gave up before acceptance, is retried like
        // EAGAIN.
        int accepted = ::accept4(listening, nullptr, nullptr, SOCK_NONBLOCK | SOCK_CLOEXEC);
        if (accepted >= 0)
            return accepted;
        if (errno != EAGAIN && errno != EWOULDBLOCK && errno != EINTR && errno != ECONNABORTED) {
            error = ErrorFromErrno(errno);
            return -1;
        }
        if (!WaitReady(listening, POLLIN, deadline, error))
            return -1;
    }
}

bool HostName(std::string& name, int& error)
{
    // The buffer is zeroed and one byte short of its size is passed, so the result stays
    // terminated even if gethostname truncates without a terminator.
    char buffer[256] = {};
    if (::gethostname(buffer, sizeof buffer - 1) != 0) {
        error = WSAENETDOWN;
        return false;
    }
    name = buffer;
    return true;
}

bool ResolveName(const char* name, std::string& canonicalName, std::vector<std::uint32_t>& addresses, int& error)
{
    addrinfo hints{};
    hints.ai_family = AF_INET;
    hints.ai_socktype = SOCK_STREAM;
    // AI_CANONNAME requests the canonical name on the first entry; when it is absent, the queried
    // name is used instead.
    hints.ai_flags = AI_CANONNAME;
    addrinfo* found = nullptr;
    int result = ::getaddrinfo(name, nullptr, &hints, &found);
    if (result != 0) {
        error = result == EAI_SYSTEM ? ErrorFromErrno(errno) : ErrorFromLookup(result);
        return false;
    }
    canonicalName = found->ai_canonname ? found->ai_canonname : name;
    addresses.clear();
    // getaddrinfo may list the same address more than once. The inner scan drops repeats while
    // keeping the order in which addresses were first seen.
    for (addrinfo* entry = found; entry; entry = entry->ai_next) {
        if (entry->ai_family != AF_INET)
            continue;
        auto address = reinterpret_cast<const sockaddr_in*>(entry->ai_addr)->sin_addr.s_addr;
        bool seen = false;
        for (auto known : addresses)
            seen = seen || known == address;
        if (!seen)
            addresses.push_back(address);
    }
    ::freeaddrinfo(found);
    // If the family filter leaves no IPv4 address, the lookup fails with WSANO_DATA.
    if (addresses.empty()) {
        error = WSANO_DATA;
        return false;
    }
    return true;
}

bool ReverseLookup(std::uint32_t address, std::string& name, int& error)
{
    sockaddr_in source{};
    source.sin_family = AF_INET;
    source.sin_addr.s_addr = address;
    char host[NI_MAXHOST] = {};
    // NI_NAMEREQD makes an address with no name fail, instead of returning the address in numeric
    // form.
    int result = ::getnameinfo(reinterpret_cast<const sockaddr*>(&source), sizeof source, host, sizeof host,
                               nullptr, 0, NI_NAMEREQD);
    if (result != 0) {
        error = result == EAI_SYSTEM ? ErrorFromErrno(errno) : ErrorFromLookup(result);
        return false;
    }
    name = host;
    return true;
}

bool LookupService(const char* name, const char* protocol, std::string& officialName,
                   std::vector<std::string>& aliases, std::uint16_t& port, std::string& protocolName)
{
    servent entry{};
    servent* found = nullptr;
    char buffer[4096];
    // On failure this returns false without setting an error code, leaving the choice of code to
    // the caller. buffer holds the entry's strings, so everything is copied out before return.
    if (::getservbyname_r(name, protocol, &entry, buffer, sizeof buffer, &found) != 0 || !found)
        return false;
    officialName = found->s_name ? found->s_name : "";
    aliases.clear();
    for (char** alias = found->s_aliases; alias && *alias; ++alias)
        aliases.emplace_back(*alias);
    // s_port is kept in network order, cut to 16 bits.
    port = static_cast<std::uint16_t>(found->s_port);
    protocolName = found->s_proto ? found->s_proto : "";
    return true;
}

} // namespace platform::hostnet
