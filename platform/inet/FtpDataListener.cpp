#include "platform/inet/FtpDataListener.h"

#include <cerrno>
#include <chrono>
#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include "platform/net/SocketErrors.h"

namespace platform::inet {
namespace {

int SocketError(int code)
{
    switch (code) {
    case EADDRINUSE: return WSAEADDRINUSE;
    case EADDRNOTAVAIL: return WSAEADDRNOTAVAIL;
    case EMFILE:
    case ENFILE: return WSAEMFILE;
    case ENETUNREACH: return WSAENETUNREACH;
    case ECONNABORTED: return WSAECONNABORTED;
    case ENOBUFS:
    case ENOMEM: return WSAENOBUFS;
    default: return WSAEINVAL;
    }
}

// The local address the system would use to reach the server: a datagram socket "connected"
// to it sends nothing but gets its source address chosen.
bool LocalAddressTowards(std::uint32_t server, std::uint32_t& local, int& error)
{
    int probe = ::socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, 0);
    if (probe < 0) {
        error = SocketError(errno);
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
    if (!ok)
        error = SocketError(errno);
    ::close(probe);
    local = chosen.sin_addr.s_addr;
    return ok;
}

} // namespace

FtpDataListener::~FtpDataListener() { Close(); }

bool FtpDataListener::Listen(std::uint32_t serverAddress, int& error)
{
    Close();
    std::uint32_t local = 0;
    if (!LocalAddressTowards(serverAddress, local, error))
        return false;
    fd = ::socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
    if (fd < 0) {
        error = SocketError(errno);
        return false;
    }
    sockaddr_in bound{};
    bound.sin_family = AF_INET;
    bound.sin_addr.s_addr = local;
    socklen_t size = sizeof bound;
    if (::bind(fd, reinterpret_cast<sockaddr*>(&bound), sizeof bound) != 0 || ::listen(fd, 1) != 0 ||
        ::getsockname(fd, reinterpret_cast<sockaddr*>(&bound), &size) != 0) {
        error = SocketError(errno);
        Close();
        return false;
    }
    address = bound.sin_addr.s_addr;
    port = bound.sin_port;
    return true;
}

int FtpDataListener::Accept(int timeoutMs, int& error)
{
    if (fd < 0) {
        error = WSAENOTSOCK;
        return -1;
    }
    auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    for (;;) {
        int accepted = ::accept4(fd, nullptr, nullptr, SOCK_NONBLOCK | SOCK_CLOEXEC);
        if (accepted >= 0)
            return accepted;
        if (errno != EAGAIN && errno != EWOULDBLOCK && errno != EINTR && errno != ECONNABORTED) {
            error = SocketError(errno);
            return -1;
        }
        auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now()).count();
        if (left <= 0) {
            error = WSAETIMEDOUT;
            return -1;
        }
        pollfd entry{fd, POLLIN, 0};
        ::poll(&entry, 1, static_cast<int>(left));
    }
}

void FtpDataListener::Close()
{
    if (fd >= 0)
        ::close(fd);
    fd = -1;
}

} // namespace platform::inet
