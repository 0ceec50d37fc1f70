#include "tests/support/FtpPeer.h"

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <fstream>
#include <poll.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

#include "tests/support/TestSupport.h"

namespace testsupport {
namespace {

// The arguments, in order, are the root, the user, the password, the anonymous flag ("1" or "0"),
// the login folder (empty for none), the data mode and the rule file path. The rule's first line
// names a file; its second, "exit", ends the whole server at half the file, while anything else
// aborts only that transfer with 426. "passive" removes PORT and EPRT, "active" removes PASV and
// EPSV, and any other mode keeps all four.
const char* const pyftpdlibScript = R"PY(
import sys, os, errno
from pyftpdlib.authorizers import DummyAuthorizer
from pyftpdlib.filesystems import AbstractedFS
from pyftpdlib.handlers import FTPHandler
from pyftpdlib.servers import FTPServer
import logging
logging.basicConfig(level=logging.CRITICAL)

root, user, password, anonymous, login, mode, drop_rule = sys.argv[1:8]

def dropped_name_and_style():
    # The test may change the rule while the server runs, so it is read at every download.
    try:
        with open(drop_rule) as f:
            lines = f.read().split("\n")
    except OSError:
        return "", ""
    return lines[0], lines[1] if len(lines) > 1 else ""

class HalfFile:
    # Hands out the first half of a file, then drops the transfer. It has no fileno(), so the
    # server sends it chunk by chunk instead of by sendfile().
    def __init__(self, file, style):
        self.file = file
        self.style = style
        self.name = file.name
        self.left = os.fstat(file.fileno()).st_size // 2

    @property
    def closed(self):
        return self.file.closed

    def seek(self, *args):
        return self.file.seek(*args)

    def tell(self):
        return self.file.tell()

    def close(self):
        self.file.close()

    def read(self, size=-1):
        # Asked again only once the chunks before have gone to the socket.
        if self.left <= 0:
            if self.style == "exit":
                os._exit(0)
            # The server closes the data connection and answers 426.
            raise OSError(errno.ECONNABORTED, "download dropped by the test")
        data = self.file.read(self.left if size is None or size < 0 else min(size, self.left))
        self.left -= len(data)
        return data

class DroppingFS(AbstractedFS):
    def open(self, filename, mode):
        file = super().open(filename, mode)
        name, style = dropped_name_and_style()
        if name and "r" in mode and os.path.basename(filename) == name:
            return HalfFile(file, style)
        return file
auth = DummyAuthorizer()
auth.add_user(user, password, root, perm="elradfmwMT")
if anonymous == "1":
    auth.add_anonymous(root, perm="elradfmwMT")

class Handler(FTPHandler):
    authorizer = auth
    abstracted_fs = DroppingFS
    passive_ports = None
    permit_foreign_addresses = False
    timeout = 120
    proto_cmds = dict(FTPHandler.proto_cmds)
    def on_login(self, username):
        if login:
            self.fs.cwd = login

if mode == "passive":
    for c in ("PORT", "EPRT"):
        Handler.proto_cmds.pop(c, None)
elif mode == "active":
    for c in ("PASV", "EPSV"):
        Handler.proto_cmds.pop(c, None)

server = FTPServer(("127.0.0.1", 0), Handler)
print("PORT %d" % server.address[1], flush=True)
server.serve_forever(handle_exit=True)
)PY";

// The server handles one connection at a time. GarbageGreeting and SilentGreeting go wrong before
// the greeting; after login, the other two login faults answer every command with silence or
// garbage. Otherwise RETR sends 100000 bytes and then closes both connections. The PASV reply
// splits the port into p//256 and p%256: port 50000 gives 195,80.
const char* const faultyScript = R"PY(
import sys, socket, time
fault = sys.argv[1]
listener = socket.socket()
listener.setsockopt(socket.SOL_SOCKET, socket.SO_REUSEADDR, 1)
listener.bind(("127.0.0.1", 0))
listener.listen(5)
print("PORT %d" % listener.getsockname()[1], flush=True)

def lines(conn):
    data = b""
    while True:
        chunk = conn.recv(4096)
        if not chunk:
            return
        data += chunk
        while b"\n" in data:
            line, data = data.split(b"\n", 1)
            yield line.strip().decode("utf-8", "replace")

def serve(conn):
    if fault == "GarbageGreeting":
        conn.sendall(b"hello there, this is not FTP\r\n")
        time.sleep(30)
        return
    if fault == "SilentGreeting":
        time.sleep(600)
        return
    conn.sendall(b"220 scripted\r\n")
    data_listener = None
    for line in lines(conn):
        verb = line.split(" ")[0].upper()
        if verb == "USER":
            conn.sendall(b"331 password please\r\n")
        elif verb == "PASS":
            conn.sendall(b"230 in\r\n")
        elif fault == "SilentAfterLogin":
            time.sleep(600)
            return
        elif fault == "GarbageAfterLogin":
            conn.sendall(b"\x00\x01garbage without a code\r\n")
        elif verb == "PWD":
            conn.sendall(b'257 "/" is current\r\n')
        elif verb == "TYPE":
            conn.sendall(b"200 binary\r\n")
        elif verb == "PASV":
            data_listener = socket.socket()
            data_listener.bind(("127.0.0.1", 0))
            data_listener.listen(1)
            p = data_listener.getsockname()[1]
            conn.sendall(("227 Entering Passive Mode (127,0,0,1,%d,%d)\r\n" % (p // 256, p % 256)).encode())
        elif verb == "RETR" and data_listener is not None:
            conn.sendall(b"150 here it comes\r\n")
            data, _ = data_listener.accept()
            data.sendall(b"x" * 100000)
            data.close()
            conn.close()
            return
        elif verb == "QUIT":
            conn.sendall(b"221 bye\r\n")
            return
        else:
            conn.sendall(b"502 not here\r\n")

while True:
    conn, _ = listener.accept()
    try:
        serve(conn)
    except OSError:
        pass
    conn.close()
)PY";

// Starts the interpreter on a script, reads "PORT n" from its output.
bool StartPython(const std::string& script, const std::vector<std::string>& arguments, int& pid, int& port)
{
    // O_CLOEXEC keeps both pipe ends out of the interpreter; dup2 gives the child a copy as stdout
    // without that flag.
    int pipeEnds[2];
    if (::pipe2(pipeEnds, O_CLOEXEC) != 0)
        return false;
    std::string python = DebianPython();
    // With -c the script runs from the string, and the extra arguments become sys.argv[1:] in the
    // order given.
    std::vector<std::string> argv = {python, "-c", script};
    argv.insert(argv.end(), arguments.begin(), arguments.end());
    pid = ::fork();
    if (pid == 0) {
        ::dup2(pipeEnds[1], 1);
        std::vector<char*> args;
        for (auto& a : argv)
            args.push_back(a.data());
        args.push_back(nullptr);
        ::execv(python.c_str(), args.data());
        ::_exit(127);
    }
    ::close(pipeEnds[1]);
    std::string output;
    char c;
    pollfd entry{pipeEnds[0], POLLIN, 0};
    // Reads one byte at a time up to the first newline, waiting at most 15 seconds for each byte;
    // a timeout, end of file or read error ends the loop.
    while (output.find('\n') == std::string::npos && ::poll(&entry, 1, 15000) > 0 && ::read(pipeEnds[0], &c, 1) == 1)
        output += c;
    ::close(pipeEnds[0]);
    // On failure the child may still be running; both callers call Stop.
    if (std::sscanf(output.c_str(), "PORT %d", &port) != 1) {
        port = 0;
        return false;
    }
    return true;
}

// SIGKILL followed by waitpid reaps the child. pid is reset to 0, so a second Stop, such as the
// destructor's after a failed start, does nothing.
void Stop(int& pid)
{
    if (pid > 0) {
        ::kill(pid, SIGKILL);
        int status = 0;
        ::waitpid(pid, &status, 0);
    }
    pid = 0;
}

} // namespace

FtpPeer::FtpPeer() : FtpPeer(Options()) { }

FtpPeer::FtpPeer(const Options& options) : options(options)
{
    // The counter gives each peer made in this process its own root folder name.
    static int counter = 0;
    root = ScratchFolder("ftp-root-" + std::to_string(++counter));
    // The rule file sits beside the root rather than inside it, so the server never lists it or
    // serves it.
    dropRule = root.parent_path() / (root.filename().string() + ".drop");
    // The login folder is created under the root, so the directory that on_login switches to
    // exists.
    if (!options.loginFolder.empty())
        std::filesystem::create_directories(HostPath(options.loginFolder));
    const char* mode = options.dataMode == DataMode::PassiveOnly  ? "passive"
                       : options.dataMode == DataMode::ActiveOnly ? "active"
                                                                  : "both";
    if (!StartPython(pyftpdlibScript,
                     {root.string(), options.user, options.password, options.anonymous ? "1" : "0",
                      options.loginFolder, mode, dropRule.string()},
                     pid, port))
        Stop(pid);
}

FtpPeer::~FtpPeer() { Stop(pid); }

// Server paths are taken relative to the root after their leading slashes are dropped: "/" and ""
// map to the root itself, and "/a/b" maps to root/a/b.
std::filesystem::path FtpPeer::HostPath(const std::string& serverPath) const
{
    std::string relative = serverPath;
    while (!relative.empty() && relative.front() == '/')
        relative.erase(0, 1);
    return relative.empty() ? root : root / relative;
}

void FtpPeer::DropDownloadsOf(const std::string& name, DropStyle style)
{
    // Written beside and renamed into place, so the server never reads half a rule.
    std::filesystem::path next = dropRule.string() + ".next";
    {
        // The inner scope closes the file, flushing it, before the rename.
        std::ofstream out(next, std::ios::binary | std::ios::trunc);
        out << name << '\n' << (style == DropStyle::ExitServer ? "exit" : "abort") << '\n';
    }
    std::error_code ignored;
    // A rename within one folder replaces the old rule in one step; a failure leaves the previous
    // rule in force.
    std::filesystem::rename(next, dropRule, ignored);
}

FaultyFtpServer::FaultyFtpServer(Fault fault)
{
    // The names are indexed by the Fault value, so their order must follow the enum's.
    const char* names[] = {"GarbageGreeting", "SilentGreeting", "SilentAfterLogin", "DropDuringRetr",
                           "GarbageAfterLogin"};
    if (!StartPython(faultyScript, {names[static_cast<int>(fault)]}, pid, port))
        Stop(pid);
}

FaultyFtpServer::~FaultyFtpServer() { Stop(pid); }

} // namespace testsupport
