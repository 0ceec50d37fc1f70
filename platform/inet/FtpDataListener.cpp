/*
 * Owns one listening descriptor from the host sockets layer, which is -1 when there is none.
 * Listen replaces any earlier descriptor, and Close may be called any number of times.
 */
#include "platform/inet/FtpDataListener.h"

#include "platform/net/HostSockets.h"
#include "platform/net/SocketErrors.h"

namespace platform::inet {

FtpDataListener::~FtpDataListener() { Close(); }

bool FtpDataListener::Listen(std::uint32_t serverAddress, int& error)
{
    Close();
    fd = hostnet::ListenTcp(serverAddress, address, port, error);
    return fd >= 0;
}

int FtpDataListener::Accept(int timeoutMs, int& error)
{
    if (fd < 0) {
        error = WSAENOTSOCK;
        return -1;
    }
    return hostnet::AcceptTcp(fd, timeoutMs, error);
}

void FtpDataListener::Close()
{
    if (fd >= 0)
        hostnet::CloseSocket(fd);
    fd = -1;
}

} // namespace platform::inet
