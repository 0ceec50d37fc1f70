/*
 * Checks a Winsock-style sockets layer against the behaviour that callers of the classic API
 * depend on. Address parsing, version negotiation, and host and service lookups are called
 * directly. Connection behaviour is driven against a ScriptedSmtpServer, whose mode or replies
 * decide whether it greets, stays silent, refuses or lets the connect time out. After each failure
 * the test checks the WSAGetLastError code it leaves behind.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "platform/net/Sockets.h"
#include "tests/smtp/ScriptedSmtpServer.h"

namespace {

ULONG Address(int a, int b, int c, int d)
{
    return htonl(static_cast<ULONG>((a << 24) | (b << 16) | (c << 8) | d));
}

// Both time-outs are set before connect, because the timed-out test expects this layer to end a
// connect that never completes.
SOCKET ConnectTo(int port, DWORD timeoutMs = 5000)
{
    SOCKET s = socket(AF_INET, SOCK_STREAM, IPPROTO_TCP);
    EXPECT_NE(s, INVALID_SOCKET);
    setsockopt(s, SOL_SOCKET, SO_SNDTIMEO, reinterpret_cast<const char*>(&timeoutMs), sizeof timeoutMs);
    setsockopt(s, SOL_SOCKET, SO_RCVTIMEO, reinterpret_cast<const char*>(&timeoutMs), sizeof timeoutMs);
    sockaddr_in target{};
    target.sin_family = AF_INET;
    target.sin_port = htons(static_cast<USHORT>(port));
    target.sin_addr.s_addr = inet_addr("127.0.0.1");
    if (connect(s, reinterpret_cast<const sockaddr*>(&target), sizeof target) == SOCKET_ERROR) {
        // The error is saved before closesocket and restored afterwards, so a caller that gets
        // INVALID_SOCKET can still read why connect failed.
        int error = WSAGetLastError();
        closesocket(s);
        WSASetLastError(error);
        return INVALID_SOCKET;
    }
    return s;
}

// Reads one byte per recv so nothing past the newline is consumed. The line keeps its CRLF. On
// close, error or time-out it returns what has arrived, possibly empty.
std::string ReceiveLine(SOCKET s)
{
    std::string line;
    char c;
    while (recv(s, &c, 1, 0) == 1) {
        line += c;
        if (c == '\n')
            break;
    }
    return line;
}

TEST(Sockets, DottedAddressesReadLikeTheClassicParser)
{
    struct Case {
        const char* text;
        ULONG expected;
    } cases[] = {
        {"127.0.0.1", Address(127, 0, 0, 1)},
        {"192.168.1.20", Address(192, 168, 1, 20)},
        {"0x7f.0.0.1", Address(127, 0, 0, 1)},
        {"0177.0.0.01", Address(127, 0, 0, 1)},
        {"10.1.513", Address(10, 1, 2, 1)},
        {"10.65538", Address(10, 1, 0, 2)},
        {"16909060", Address(1, 2, 3, 4)},
        {"256.1.1.1", INADDR_NONE},
        {"1.2.3.4.5", INADDR_NONE},
        {"1.2.3.", INADDR_NONE},
        {"1..3.4", INADDR_NONE},
        {"1.2.3.4 ", INADDR_NONE},
        {"09.1.1.1", INADDR_NONE},
        {"mail.example.test", INADDR_NONE},
        {"", INADDR_NONE},
    };
    for (const auto& c : cases)
        EXPECT_EQ(inet_addr(c.text), c.expected) << c.text;
    EXPECT_EQ(inet_addr(nullptr), INADDR_NONE);
}

TEST(Sockets, StartupServesVersionTwoTwo)
{
    WSADATA data;
    ASSERT_EQ(WSAStartup(MAKEWORD(2, 2), &data), 0);
    EXPECT_EQ(data.wVersion, MAKEWORD(2, 2));
    EXPECT_EQ(data.wHighVersion, MAKEWORD(2, 2));
    // A request above 2.2 still succeeds but is served as 2.2, while 0.9 is refused.
    ASSERT_EQ(WSAStartup(MAKEWORD(3, 0), &data), 0);
    EXPECT_EQ(data.wVersion, MAKEWORD(2, 2));
    EXPECT_EQ(WSAStartup(MAKEWORD(0, 9), &data), WSAVERNOTSUPPORTED);
    EXPECT_EQ(WSAStartup(MAKEWORD(2, 2), nullptr), WSAEFAULT);
    EXPECT_EQ(WSACleanup(), 0);
}

TEST(Sockets, HostDatabaseCallsFillThreadStorage)
{
    char name[256];
    ASSERT_EQ(gethostname(name, sizeof name), 0);
    EXPECT_GT(std::strlen(name), 0u);
    char tiny[1];
    // The name has at least one character, so it cannot fit with its terminator in one byte, and
    // the call fails.
    EXPECT_EQ(gethostname(tiny, 1), SOCKET_ERROR);
    EXPECT_EQ(WSAGetLastError(), WSAEFAULT);

    hostent* host = gethostbyname("localhost");
    ASSERT_NE(host, nullptr);
    EXPECT_EQ(host->h_addrtype, AF_INET);
    EXPECT_EQ(host->h_length, 4);
    ASSERT_NE(host->h_addr_list[0], nullptr);
    ULONG first;
    std::memcpy(&first, host->h_addr_list[0], 4);
    // Only the top byte is checked, so any 127.x.x.x answer passes.
    EXPECT_EQ(ntohl(first) >> 24, 127u);

    host = gethostbyname("10.20.30.40");
    ASSERT_NE(host, nullptr);
    std::memcpy(&first, host->h_addr_list[0], 4);
    EXPECT_EQ(first, Address(10, 20, 30, 40));
    // Dotted text comes back as exactly that one address, followed by the list's null end.
    EXPECT_EQ(host->h_addr_list[1], nullptr);

    EXPECT_EQ(gethostbyname("no-such-host.invalid"), nullptr);
    EXPECT_NE(WSAGetLastError(), 0);

    ULONG loopback = Address(127, 0, 0, 1);
    host = gethostbyaddr(reinterpret_cast<const char*>(&loopback), 4, AF_INET);
    ASSERT_NE(host, nullptr);
    EXPECT_GT(std::strlen(host->h_name), 0u);
    // Family 23 is not served.
    EXPECT_EQ(gethostbyaddr(reinterpret_cast<const char*>(&loopback), 4, 23), nullptr);
    EXPECT_EQ(WSAGetLastError(), WSAEAFNOSUPPORT);
}

TEST(Sockets, MailServiceIsPortTwentyFive)
{
    servent* service = getservbyname("mail", "tcp");
    if (!service)
        GTEST_SKIP() << "no services database on this host";
    // s_port holds the port in network order, hence ntohs after narrowing.
    EXPECT_EQ(ntohs(static_cast<USHORT>(service->s_port)), 25);
    EXPECT_STREQ(service->s_proto, "tcp");
    EXPECT_EQ(getservbyname("no-such-service", "tcp"), nullptr);
}

TEST(Sockets, ExchangeLinesUntilThePeerCloses)
{
    // With no options the server greets with 220, answers QUIT with 221 and then closes.
    ScriptedSmtpServer server({});
    ASSERT_TRUE(server.Started());
    SOCKET s = ConnectTo(server.Port());
    ASSERT_NE(s, INVALID_SOCKET);
    EXPECT_EQ(ReceiveLine(s), "220 scripted ready\r\n");
    const char quit[] = "QUIT\r\n";
    EXPECT_EQ(send(s, quit, 6, 0), 6);
    EXPECT_EQ(ReceiveLine(s), "221 bye\r\n");
    char c;
    // 0 means an orderly close after the 221.
    EXPECT_EQ(recv(s, &c, 1, 0), 0);
    EXPECT_EQ(closesocket(s), 0);
    EXPECT_EQ(server.Transcript(), (std::vector<std::string>{"CONNECT", "QUIT"}));
}

TEST(Sockets, RefusedConnectReportsConnectionRefused)
{
    ScriptedSmtpServer server({.mode = "refuse"});
    ASSERT_TRUE(server.Started());
    EXPECT_EQ(ConnectTo(server.Port()), INVALID_SOCKET);
    EXPECT_EQ(WSAGetLastError(), WSAECONNREFUSED);
}

TEST(Sockets, BlockingCallsEndAfterTheirTimeOut)
{
    // In "full" mode the connect never completes, so the 300 ms limit ends it.
    ScriptedSmtpServer full({.mode = "full"}, "full");
    ASSERT_TRUE(full.Started());
    EXPECT_EQ(ConnectTo(full.Port(), 300), INVALID_SOCKET);
    EXPECT_EQ(WSAGetLastError(), WSAETIMEDOUT);

    // A "<silent>" greeting accepts the connection but sends nothing.
    ScriptedSmtpServer silent({.replies = {{"greeting", "<silent>"}}}, "silent");
    ASSERT_TRUE(silent.Started());
    SOCKET s = ConnectTo(silent.Port(), 300);
    ASSERT_NE(s, INVALID_SOCKET);
    char c;
    EXPECT_EQ(recv(s, &c, 1, 0), SOCKET_ERROR);
    EXPECT_EQ(WSAGetLastError(), WSAETIMEDOUT);
    closesocket(s);
    EXPECT_TRUE(silent.WaitForLine("CLOSED"));
}

TEST(Sockets, UnknownSocketsAndOptionsAreRefused)
{
    char c = 0;
    // 0x12345 was never returned by socket.
    EXPECT_EQ(send(0x12345, &c, 1, 0), SOCKET_ERROR);
    EXPECT_EQ(WSAGetLastError(), WSAENOTSOCK);
    EXPECT_EQ(recv(0x12345, &c, 1, 0), SOCKET_ERROR);
    EXPECT_EQ(WSAGetLastError(), WSAENOTSOCK);
    EXPECT_EQ(closesocket(0x12345), SOCKET_ERROR);
    EXPECT_EQ(socket(23, SOCK_STREAM, 0), INVALID_SOCKET);
    EXPECT_EQ(WSAGetLastError(), WSAEAFNOSUPPORT);

    SOCKET s = socket(AF_INET, SOCK_STREAM, 0);
    ASSERT_NE(s, INVALID_SOCKET);
    DWORD value = 100;
    EXPECT_EQ(setsockopt(s, SOL_SOCKET, 0x0004, reinterpret_cast<const char*>(&value), sizeof value), SOCKET_ERROR);
    EXPECT_EQ(WSAGetLastError(), WSAENOPROTOOPT);
    EXPECT_EQ(closesocket(s), 0);
    // The first close released the handle.
    EXPECT_EQ(closesocket(s), SOCKET_ERROR);
    EXPECT_EQ(WSAGetLastError(), WSAENOTSOCK);
}

} // namespace
