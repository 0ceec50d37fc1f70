/*
 * Exercises CInternetSession, CFtpConnection and CFtpFileFind against an FtpPeer, and against a
 * FaultyFtpServer that injects one fault per instance. Helpers open a connection, turn a failed
 * connection attempt into its error code and text, and list a remote folder as sorted pairs of
 * name and is-folder flag. The transfer tests run once in passive and once in active mode, each
 * against a peer that refuses the other mode. The remaining tests cover login folders, anonymous
 * login, error codes and messages, offline mode, and failures in the middle of a session.
 */
#include <gtest/gtest.h>

#include <memory>

#include "platform/base/LastError.h"
#include "platform/inet/AfxInet.h"
#include "tests/ftp/FtpTestPaths.h"
#include "tests/support/FtpPeer.h"
#include "tests/support/TestSupport.h"

using namespace ftptest;
using testsupport::FaultyFtpServer;
using testsupport::FtpPeer;

namespace {

struct Connected {
    CInternetSession session;
    std::unique_ptr<CFtpConnection> connection;
};

// The session hands back a pointer the caller owns, and the unique_ptr deletes it. In each test
// the session is declared first, so the connection is destroyed before the session it came from.
std::unique_ptr<CFtpConnection> Connect(CInternetSession& session, const FtpPeer& peer, bool passive)
{
    return std::unique_ptr<CFtpConnection>(session.GetFtpConnection(
        u"127.0.0.1", Wide(peer.User()).c_str(), Wide(peer.Password()).c_str(), static_cast<INTERNET_PORT>(peer.Port()),
        passive ? TRUE : FALSE));
}

// The error a failing connection attempt throws, with its text.
DWORD ConnectError(const std::u16string& host, int port, const std::u16string& user, const std::u16string& password,
                   std::u16string* text = nullptr)
{
    // Returns 0 when the connection succeeds; in that case the connection is closed again when the
    // try block ends.
    CInternetSession session;
    try {
        std::unique_ptr<CFtpConnection> connection(session.GetFtpConnection(
            host.c_str(), user.c_str(), password.c_str(), static_cast<INTERNET_PORT>(port), TRUE));
    } catch (CInternetException* e) {
        // Errors arrive as a thrown CInternetException pointer. The code and message are copied
        // out before Delete frees it. text is filled only when the caller passed it and a message
        // exists.
        DWORD error = e->m_dwError;
        WCHAR message[256];
        if (text && e->GetErrorMessage(message, 256))
            *text = message;
        e->Delete();
        return error;
    }
    return 0;
}

// FindFile starts the search, and each FindNextFile moves to the next entry. FindNextFile returns
// FALSE on the last entry, but that entry is still read before the loop ends. The . and .. entries
// are skipped.
std::vector<std::pair<std::u16string, bool>> Find(CFtpConnection& connection, const WCHAR* pattern)
{
    std::vector<std::pair<std::u16string, bool>> found;
    CFtpFileFind finder(&connection);
    BOOL more = finder.FindFile(pattern);
    while (more) {
        more = finder.FindNextFile();
        if (!finder.IsDots())
            found.emplace_back(finder.GetFileName().Text(), finder.IsDirectory() != FALSE);
    }
    // Sorting makes the result independent of the server's order. Pairs compare by name with
    // uppercase before lowercase, so "Report.TSK" comes before "data.bin".
    std::sort(found.begin(), found.end());
    return found;
}

// The parameter true selects passive data connections and false selects active ones.
class FtpTransfers : public ::testing::TestWithParam<bool> {
protected:
    bool Passive() const { return GetParam(); }
    FtpPeer::Options PeerOptions() const
    {
        FtpPeer::Options options;
        // A server that refuses the other mode proves which one the client used.
        options.dataMode = Passive() ? FtpPeer::DataMode::PassiveOnly : FtpPeer::DataMode::ActiveOnly;
        return options;
    }
};

TEST_P(FtpTransfers, FoldersUploadsDownloadsAndListingsRoundTrip)
{
    FtpPeer peer(PeerOptions());
    ASSERT_TRUE(peer.Running());
    CInternetSession session;
    auto connection = Connect(session, peer, Passive());

    CString current;
    ASSERT_TRUE(connection->GetCurrentDirectory(current));
    EXPECT_EQ(current, u"/");
    ASSERT_TRUE(connection->CreateDirectory(u"/backup"));
    ASSERT_TRUE(connection->CreateDirectory(u"/backup/sub dir"));
    // The space in "sub dir" reaches the peer's disk unchanged.
    EXPECT_TRUE(std::filesystem::is_directory(peer.HostPath("/backup/sub dir")));

    auto local = testsupport::ScratchFolder("local");
    std::string bytes;
    for (int i = 0; i < 300000; ++i)
        bytes += static_cast<char>(i * 7 % 256); // every byte value: the transfer must be binary
    testsupport::WriteFile(local / "data.bin", bytes);
    ASSERT_TRUE(connection->PutFile(WinPath(local / "data.bin").c_str(), u"/backup/data.bin"));
    // A second copy under an upper-case extension gives the lower-case *.tsk pattern below
    // something to match.
    ASSERT_TRUE(connection->PutFile(WinPath(local / "data.bin").c_str(), u"/backup/Report.TSK"));
    EXPECT_EQ(testsupport::ReadFile(peer.HostPath("/backup/data.bin")), bytes);

    // FALSE for fail-if-exists, so an existing local file would be replaced.
    ASSERT_TRUE(connection->GetFile(u"/backup/data.bin", WinPath(local / "back.bin").c_str(), FALSE));
    EXPECT_EQ(testsupport::ReadFile(local / "back.bin"), bytes);

    using Entries = std::vector<std::pair<std::u16string, bool>>;
    EXPECT_EQ(Find(*connection, u"/backup/*"),
              (Entries{{u"Report.TSK", false}, {u"data.bin", false}, {u"sub dir", true}}));
    // Wildcards are matched here, case-insensitively, whatever the server does with them.
    EXPECT_EQ(Find(*connection, u"/backup/*.tsk"), (Entries{{u"Report.TSK", false}}));
    EXPECT_EQ(Find(*connection, u"/backup/sub dir/*"), Entries{});

    ASSERT_TRUE(connection->SetCurrentDirectory(u"/backup"));
    ASSERT_TRUE(connection->GetCurrentDirectory(current));
    EXPECT_EQ(current, u"/backup");
    // A null pattern lists the current folder, here /backup with its three entries.
    EXPECT_EQ(Find(*connection, nullptr).size(), 3u);
}

TEST_P(FtpTransfers, FailedDownloadLeavesNoFileAndKeepsTheOldOne)
{
    FtpPeer peer(PeerOptions());
    CInternetSession session;
    auto connection = Connect(session, peer, Passive());
    auto local = testsupport::ScratchFolder("local");

    // A missing remote file fails with the extended error, which carries the server's reply, and
    // no local file is created.
    EXPECT_FALSE(connection->GetFile(u"/missing.bin", WinPath(local / "new.bin").c_str(), FALSE));
    EXPECT_EQ(GetLastError(), ERROR_INTERNET_EXTENDED_ERROR);
    EXPECT_FALSE(std::filesystem::exists(local / "new.bin"));

    testsupport::WriteFile(local / "old.bin", "old contents");
    EXPECT_FALSE(connection->GetFile(u"/missing.bin", WinPath(local / "old.bin").c_str(), FALSE));
    EXPECT_EQ(testsupport::ReadFile(local / "old.bin"), "old contents");
    // Only old.bin is left in the folder, so a failed download leaves no temporary file behind
    // either.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(local), {}), 1);

    // fail-if-exists keeps an existing file without asking the server.
    testsupport::WriteFile(peer.HostPath("/there.bin"), "new");
    EXPECT_FALSE(connection->GetFile(u"/there.bin", WinPath(local / "old.bin").c_str(), TRUE));
    EXPECT_EQ(GetLastError(), ERROR_FILE_EXISTS);
    // The same download with FALSE succeeds and replaces the old contents, so the refusal above
    // came from the local check alone.
    EXPECT_TRUE(connection->GetFile(u"/there.bin", WinPath(local / "old.bin").c_str(), FALSE));
    EXPECT_EQ(testsupport::ReadFile(local / "old.bin"), "new");

    // The session is still usable after the refusals.
    CString current;
    EXPECT_TRUE(connection->GetCurrentDirectory(current));
}

// The name generator gives each instance the suffix Passive or Active instead of an index.
INSTANTIATE_TEST_SUITE_P(Modes, FtpTransfers, ::testing::Values(true, false),
                         [](const auto& info) { return info.param ? "Passive" : "Active"; });

TEST(FtpConnection, LoginFolderIsTheCurrentDirectoryAfterConnecting)
{
    FtpPeer::Options options;
    options.loginFolder = "/home/u";
    FtpPeer peer(options);
    CInternetSession session;
    auto connection = Connect(session, peer, true);
    CString current;
    ASSERT_TRUE(connection->GetCurrentDirectory(current));
    // After login, the current directory is the peer's login folder, not the root.
    EXPECT_EQ(current, u"/home/u");
    // Relative names work below the login folder.
    ASSERT_TRUE(connection->CreateDirectory(u"rel"));
    EXPECT_TRUE(std::filesystem::is_directory(peer.HostPath("/home/u/rel")));
}

TEST(FtpConnection, EmptyUserLogsInAsAnonymous)
{
    FtpPeer::Options options;
    options.anonymous = true;
    FtpPeer peer(options);
    CInternetSession session;
    // An empty user and password log in as anonymous on a peer set to accept that. Creating a
    // folder proves the session works.
    std::unique_ptr<CFtpConnection> connection(
        session.GetFtpConnection(u"127.0.0.1", u"", u"", static_cast<INTERNET_PORT>(peer.Port()), TRUE));
    EXPECT_TRUE(connection->CreateDirectory(u"/anon"));
    EXPECT_TRUE(std::filesystem::is_directory(peer.HostPath("/anon")));
}

TEST(FtpConnection, RefusedCommandIsAnExtendedErrorCarryingTheServersReply)
{
    FtpPeer peer;
    CInternetSession session;
    auto connection = Connect(session, peer, true);
    // The second CreateDirectory of the same path is refused by the peer with a 550 reply.
    ASSERT_TRUE(connection->CreateDirectory(u"/twice"));
    EXPECT_FALSE(connection->CreateDirectory(u"/twice"));
    EXPECT_EQ(GetLastError(), ERROR_INTERNET_EXTENDED_ERROR);

    DWORD code = 0;
    WCHAR reply[512];
    DWORD length = 512;
    // length starts as the buffer's capacity in characters. The call fills in the numeric code and
    // the reply text of the last refused command.
    ASSERT_TRUE(InternetGetLastResponseInfoW(&code, reply, &length));
    EXPECT_EQ(code, 550u);
    EXPECT_EQ(std::u16string(reply).substr(0, 4), u"550 ");

    // An exception built from the extended error code alone still produces text that contains that
    // last reply.
    CInternetException exception(ERROR_INTERNET_EXTENDED_ERROR);
    WCHAR text[256];
    ASSERT_TRUE(exception.GetErrorMessage(text, 256));
    EXPECT_NE(std::u16string(text).find(reply), std::u16string::npos);
}

TEST(FtpConnection, ConnectionFailuresThrowWinInetErrors)
{
    FtpPeer peer;
    std::u16string text;
    EXPECT_EQ(ConnectError(u"127.0.0.1", peer.Port(), u"u", u"wrong", &text), ERROR_INTERNET_LOGIN_FAILURE);
    EXPECT_EQ(text, u"The login request was denied");
    EXPECT_EQ(ConnectError(u"127.0.0.1", peer.Port(), u"nobody", u"secret"), ERROR_INTERNET_LOGIN_FAILURE);

    // A port nobody listens on: the peer's port after it has stopped.
    int freePort = 0;
    {
        FtpPeer stopped;
        freePort = stopped.Port();
    }
    EXPECT_EQ(ConnectError(u"127.0.0.1", freePort, u"u", u"secret", &text), ERROR_INTERNET_CANNOT_CONNECT);
    EXPECT_EQ(text, u"A connection with the server could not be established");
    // The .invalid top-level domain is reserved and never resolves, so the name lookup fails
    // before any port is tried.
    EXPECT_EQ(ConnectError(u"no-such-host.invalid", 21, u"u", u"secret", &text), ERROR_INTERNET_NAME_NOT_RESOLVED);
    EXPECT_EQ(text, u"The server name or address could not be resolved");
    // An empty host name fails the same way as a name that cannot be resolved.
    EXPECT_EQ(ConnectError(u"", 21, u"u", u"secret"), ERROR_INTERNET_NAME_NOT_RESOLVED);
}

TEST(FtpConnection, AFailedConnectionIsCaughtAsAnyFrameworkException)
{
    // The framework's dispatcher catches CException* and reports whatever text it carries.
    FtpPeer peer;
    CInternetSession session;
    try {
        std::unique_ptr<CFtpConnection> connection(session.GetFtpConnection(
            u"127.0.0.1", u"u", u"wrong", static_cast<INTERNET_PORT>(peer.Port()), TRUE));
        ADD_FAILURE() << "connected with a wrong password";
    } catch (CException* e) {
        // Catching the base class still gives the concrete type through IsKindOf, along with the
        // same code and text as a direct catch. Delete frees the exception.
        ASSERT_TRUE(e->IsKindOf(RUNTIME_CLASS(CInternetException)));
        EXPECT_EQ(static_cast<CInternetException*>(e)->m_dwError, ERROR_INTERNET_LOGIN_FAILURE);
        WCHAR text[256];
        EXPECT_TRUE(e->GetErrorMessage(text, 256));
        EXPECT_EQ(std::u16string(text), u"The login request was denied");
        e->Delete();
    }
}

TEST(FtpConnection, PortZeroMeansTheFtpPort)
{
    // Nothing listens on 127.0.0.1:21 in the tests; the attempt must go there, not to port 0.
    std::u16string text;
    DWORD error = ConnectError(u"127.0.0.1", 0, u"u", u"secret", &text);
    EXPECT_EQ(error, ERROR_INTERNET_CANNOT_CONNECT);
}

TEST(FtpConnection, OfflineModeRefusesConnectionsUntilSwitchedBack)
{
    FtpPeer peer;
    // Sets the process-wide WinInet state to offline through a null handle. Every connection
    // attempt then fails with ERROR_INTERNET_OFFLINE until the state is switched back.
    INTERNET_CONNECTED_INFO info{INTERNET_STATE_DISCONNECTED_BY_USER, ISO_FORCE_DISCONNECTED};
    ASSERT_TRUE(InternetSetOptionW(nullptr, INTERNET_OPTION_CONNECTED_STATE, &info, sizeof info));
    EXPECT_EQ(ConnectError(u"127.0.0.1", peer.Port(), u"u", u"secret"), ERROR_INTERNET_OFFLINE);
    // The connected state is restored and a settings change announced before the next attempt,
    // which must then connect. Left offline, later connecting tests in the same process would
    // fail.
    info = {INTERNET_STATE_CONNECTED, 0};
    ASSERT_TRUE(InternetSetOptionW(nullptr, INTERNET_OPTION_CONNECTED_STATE, &info, sizeof info));
    ASSERT_TRUE(InternetSetOptionW(nullptr, INTERNET_OPTION_SETTINGS_CHANGED, nullptr, 0));
    EXPECT_EQ(ConnectError(u"127.0.0.1", peer.Port(), u"u", u"secret"), 0u);
}

TEST(FtpConnection, ModeTheServerRefusesFailsTheTransferNotTheSession)
{
    FtpPeer::Options options;
    options.dataMode = FtpPeer::DataMode::PassiveOnly;
    FtpPeer peer(options);
    CInternetSession session;
    // An active-mode client meets a passive-only peer. Login and control commands work; only the
    // data transfer is refused.
    auto connection = Connect(session, peer, false);
    auto local = testsupport::ScratchFolder("local");
    testsupport::WriteFile(local / "a.txt", "a");
    EXPECT_FALSE(connection->PutFile(WinPath(local / "a.txt").c_str(), u"/a.txt"));
    EXPECT_EQ(GetLastError(), ERROR_INTERNET_EXTENDED_ERROR);
    CString current;
    EXPECT_TRUE(connection->GetCurrentDirectory(current));
}

TEST(FtpConnection, MissingLocalFileFailsBeforeAnyTransfer)
{
    FtpPeer peer;
    CInternetSession session;
    auto connection = Connect(session, peer, true);
    auto local = testsupport::ScratchFolder("local");
    // The local file is checked first. The error is ERROR_FILE_NOT_FOUND rather than an extended
    // error, and nothing appears on the peer.
    EXPECT_FALSE(connection->PutFile(WinPath(local / "none.txt").c_str(), u"/none.txt"));
    EXPECT_EQ(GetLastError(), ERROR_FILE_NOT_FOUND);
    EXPECT_FALSE(std::filesystem::exists(peer.HostPath("/none.txt")));
}

// Faults a real server does not produce.

TEST(FtpFaults, GarbageGreetingIsAnAbortedConnection)
{
    FaultyFtpServer server(FaultyFtpServer::Fault::GarbageGreeting);
    ASSERT_TRUE(server.Running());
    // A greeting that is not a valid reply is reported as an aborted connection, not as a login
    // failure.
    EXPECT_EQ(ConnectError(u"127.0.0.1", server.Port(), u"u", u"p"), ERROR_INTERNET_CONNECTION_ABORTED);
}

TEST(FtpFaults, SilentServerEndsWithTheTimeOut)
{
    // ShortTimeouts(500) shortens the wait, and a greeting that never arrives ends the attempt
    // with ERROR_INTERNET_TIMEOUT and its message.
    ShortTimeouts timeouts(500);
    FaultyFtpServer server(FaultyFtpServer::Fault::SilentGreeting);
    std::u16string text;
    EXPECT_EQ(ConnectError(u"127.0.0.1", server.Port(), u"u", u"p", &text), ERROR_INTERNET_TIMEOUT);
    EXPECT_EQ(text, u"The operation timed out");
}

TEST(FtpFaults, ServerFallingSilentAfterLoginTimesOutAndLaterCallsFailAtOnce)
{
    ShortTimeouts timeouts(500);
    FaultyFtpServer server(FaultyFtpServer::Fault::SilentAfterLogin);
    CInternetSession session;
    std::unique_ptr<CFtpConnection> connection(
        session.GetFtpConnection(u"127.0.0.1", u"u", u"p", static_cast<INTERNET_PORT>(server.Port()), TRUE));
    CString current;
    // The first command after login times out. The connection is then given up, so the next call
    // fails at once with ERROR_INTERNET_CONNECTION_ABORTED instead of waiting again.
    EXPECT_FALSE(connection->GetCurrentDirectory(current));
    EXPECT_EQ(GetLastError(), ERROR_INTERNET_TIMEOUT);
    EXPECT_FALSE(connection->CreateDirectory(u"/x"));
    EXPECT_EQ(GetLastError(), ERROR_INTERNET_CONNECTION_ABORTED);
}

TEST(FtpFaults, GarbageReplyAfterLoginFailsTheCall)
{
    FaultyFtpServer server(FaultyFtpServer::Fault::GarbageAfterLogin);
    CInternetSession session;
    std::unique_ptr<CFtpConnection> connection(
        session.GetFtpConnection(u"127.0.0.1", u"u", u"p", static_cast<INTERNET_PORT>(server.Port()), TRUE));
    CString current;
    // An unreadable reply to the first command after login fails that call as an aborted
    // connection.
    EXPECT_FALSE(connection->GetCurrentDirectory(current));
    EXPECT_EQ(GetLastError(), ERROR_INTERNET_CONNECTION_ABORTED);
}

TEST(FtpFaults, DropInTheMiddleOfADownloadLeavesNoPartialFile)
{
    FaultyFtpServer server(FaultyFtpServer::Fault::DropDuringRetr);
    CInternetSession session;
    std::unique_ptr<CFtpConnection> connection(
        session.GetFtpConnection(u"127.0.0.1", u"u", u"p", static_cast<INTERNET_PORT>(server.Port()), TRUE));
    auto local = testsupport::ScratchFolder("local");
    // The connection drops during the RETR transfer. The download fails as aborted, and the local
    // folder stays empty, holding neither the target nor a partial file.
    EXPECT_FALSE(connection->GetFile(u"/big.bin", WinPath(local / "big.bin").c_str(), FALSE));
    EXPECT_EQ(GetLastError(), ERROR_INTERNET_CONNECTION_ABORTED);
    EXPECT_TRUE(std::filesystem::is_empty(local));
}

} // namespace
