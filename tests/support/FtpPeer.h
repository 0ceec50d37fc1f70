#pragma once
// A real FTP server for tests: pyftpdlib, run by Debian's interpreter on 127.0.0.1 with a free
// port and a home folder of the test's own. Also a small scripted server for the faults a real
// server does not produce. Both stop when the object is destroyed.

#include <filesystem>
#include <string>

namespace testsupport {

class FtpPeer {
public:
    enum class DataMode { Both, PassiveOnly, ActiveOnly };

    // How a dropped download ends, once about half of the file has been sent.
    enum class DropStyle {
        AbortTransfer, // the data connection closes and the reply is 426; the session goes on
        ExitServer,    // the server process exits, dropping the control and data connections
    };

    struct Options {
        std::string user = "u";
        std::string password = "secret";
        bool anonymous = false;     // also let "anonymous" log in (read and write)
        std::string loginFolder;    // server path the session starts in, e.g. "/home/u"; empty: "/"
        DataMode dataMode = DataMode::Both;
    };

    FtpPeer();
    explicit FtpPeer(const Options& options);
    ~FtpPeer();
    FtpPeer(const FtpPeer&) = delete;
    FtpPeer& operator=(const FtpPeer&) = delete;

    bool Running() const { return port != 0; }
    int Port() const { return port; }
    const std::string& User() const { return options.user; }
    const std::string& Password() const { return options.password; }
    // The host folder that the server shows as "/".
    const std::filesystem::path& Root() const { return root; }
    // The host path of a server path ("/home/u/a.txt").
    std::filesystem::path HostPath(const std::string& serverPath) const;
    // From the next download on, downloads of files named name stop halfway as style says; an
    // empty name lets every download through again.
    void DropDownloadsOf(const std::string& name, DropStyle style = DropStyle::AbortTransfer);

private:
    Options options;
    std::filesystem::path root;
    std::filesystem::path dropRule; // read by the server at every download
    int pid = 0;
    int port = 0;
};

// Speaks just enough FTP to reach the fault, then misbehaves.
class FaultyFtpServer {
public:
    enum class Fault {
        GarbageGreeting,   // answers the connection with bytes that are not a reply
        SilentGreeting,    // accepts the connection and never says a word
        SilentAfterLogin,  // logs in, then never answers a command
        DropDuringRetr,    // sends half of a download, then drops both connections
        GarbageAfterLogin, // logs in, then answers every command with garbage
    };

    explicit FaultyFtpServer(Fault fault);
    ~FaultyFtpServer();
    FaultyFtpServer(const FaultyFtpServer&) = delete;
    FaultyFtpServer& operator=(const FaultyFtpServer&) = delete;

    bool Running() const { return port != 0; }
    int Port() const { return port; }

private:
    int pid = 0;
    int port = 0;
};

} // namespace testsupport
