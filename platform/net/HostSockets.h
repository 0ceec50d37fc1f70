#pragma once
// The host side of the sockets layer: POSIX calls behind plain types, so Sockets.cpp never sees
// the host's socket headers (whose names the Winsock ones repeat). Failures give a Winsock code.

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace platform::hostnet {

// A non-blocking IPv4 TCP socket (close-on-exec); -1 on failure.
int OpenTcpSocket(int& error);
// Addresses and ports in network byte order; time-outs in milliseconds.
bool ConnectTcp(int fd, std::uint32_t address, std::uint16_t port, int timeoutMs, int& error);
// All bytes or -1.
long SendAll(int fd, const char* data, std::size_t length, int timeoutMs, int& error);
// Bytes read, 0 at the peer's close, -1 on failure.
long ReceiveSome(int fd, char* data, std::size_t length, bool peek, int timeoutMs, int& error);
void CloseSocket(int fd);

// A listening socket on a free port of the local address that routes to `towards` (an active-mode
// data connection's side); its address and port come back in network order. -1 on failure.
int ListenTcp(std::uint32_t towards, std::uint32_t& address, std::uint16_t& port, int& error);
// The next connection to a listening socket, non-blocking like the others; -1 on failure or
// with WSAETIMEDOUT when none came in time.
int AcceptTcp(int listening, int timeoutMs, int& error);

bool HostName(std::string& name, int& error);
bool ResolveName(const char* name, std::string& canonicalName, std::vector<std::uint32_t>& addresses, int& error);
bool ReverseLookup(std::uint32_t address, std::string& name, int& error);
bool LookupService(const char* name, const char* protocol, std::string& officialName,
                   std::vector<std::string>& aliases, std::uint16_t& port, std::string& protocolName);

} // namespace platform::hostnet
