#pragma once
// The listening side of an active-mode (PORT) data connection, on the sockets layer's host
// calls. The accepted connection is a non-blocking descriptor that those calls
// (platform::hostnet::SendAll, ReceiveSome, CloseSocket) serve like any other.

#include <cstdint>

namespace platform::inet {

class FtpDataListener {
public:
    FtpDataListener() = default;
    ~FtpDataListener();
    FtpDataListener(const FtpDataListener&) = delete;
    FtpDataListener& operator=(const FtpDataListener&) = delete;

    // Listens on a free port of the local address that routes to the server (network order).
    bool Listen(std::uint32_t serverAddress, int& error);
    std::uint32_t Address() const { return address; } // network order
    std::uint16_t Port() const { return port; }       // network order
    // The server's connection, or -1 (WSAETIMEDOUT when none came in time).
    int Accept(int timeoutMs, int& error);
    void Close();

private:
    int fd = -1;
    std::uint32_t address = 0;
    std::uint16_t port = 0;
};

} // namespace platform::inet
