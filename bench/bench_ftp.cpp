// The FTP link's transfers against a client that does the same on the same loopback server
// (pyftpdlib), both sides as processes, alternating: one large file up and down against curl,
// connection and login included on both sides; 2,000 small files up and down over one session
// against a loop of Python's ftplib over one session (curl waits a second between transfers of
// a list, so its figure would be its own pauses).
// Usage: bench_ftp [folder of small files] (default: 2,000 generated files of 200 B to 3 KB).

#include <signal.h>

#include <fstream>
#include <random>

#include "bench/BenchSupport.h"
#include "engine/FtpLink.h"

namespace fs = std::filesystem;
using namespace benchsupport;

namespace {

const char* const serverScript = R"PY(
import sys, logging
from pyftpdlib.authorizers import DummyAuthorizer
from pyftpdlib.handlers import FTPHandler
from pyftpdlib.servers import FTPServer
logging.basicConfig(level=logging.CRITICAL)
auth = DummyAuthorizer()
auth.add_user("u", "secret", sys.argv[1], perm="elradfmwMT")
class Handler(FTPHandler):
    authorizer = auth
server = FTPServer(("127.0.0.1", 0), Handler)
print("PORT %d" % server.address[1], flush=True)
server.serve_forever(handle_exit=True)
)PY";

// One session, one transfer per file, in the order given: what the link does for a folder.
const char* const clientScript = R"PY(
import ftplib, os, sys
port, direction, local, remote = int(sys.argv[1]), sys.argv[2], sys.argv[3], sys.argv[4]
names = sorted(os.listdir(local)) if direction == "up" else sorted(os.listdir(sys.argv[5]))
ftp = ftplib.FTP()
ftp.connect("127.0.0.1", port)
ftp.login("u", "secret")
for name in names:
    if direction == "up":
        with open(os.path.join(local, name), "rb") as f:
            ftp.storbinary("STOR " + remote + "/" + name, f)
    else:
        with open(os.path.join(local, name), "wb") as f:
            ftp.retrbinary("RETR " + remote + "/" + name, f.write)
ftp.quit()
)PY";

pid_t serverPid = 0;

int StartServer(const fs::path& root)
{
    int ends[2];
    if (pipe(ends) != 0)
        return 0;
    serverPid = fork();
    if (serverPid == 0) {
        dup2(ends[1], 1);
        close(ends[0]);
        execl("/usr/bin/python3", "python3", "-c", serverScript, root.c_str(), nullptr);
        _exit(127);
    }
    close(ends[1]);
    std::string line;
    char c;
    while (read(ends[0], &c, 1) == 1 && c != '\n')
        line += c;
    close(ends[0]);
    int port = 0;
    std::sscanf(line.c_str(), "PORT %d", &port);
    return port;
}

// --ours <up|down> <port> <local file or folder> <remote name or folder> [folder listing the names]
int Ours(int argc, char** argv)
{
    std::string what = argv[2];
    if (what == "nothing")
        return 0;
    if (argc < 6)
        return 2;
    CFtpLink link;
    if (!link.Connect(u"127.0.0.1", u"u", u"secret", std::atoi(argv[3])))
        return 2;
    fs::path local = argv[4];
    std::u16string remote = platform::ToUtf16(argv[5]);
    bool ok = true;
    if (!fs::is_directory(argc > 6 ? fs::path(argv[6]) : local)) {
        ok = what == "up" ? link.UploadFile(WinPath(local).c_str(), remote.c_str())
                          : link.DownloadFile(remote.c_str(), WinPath(local).c_str());
    } else {
        std::vector<std::string> names;
        for (const auto& entry : fs::directory_iterator(argc > 6 ? fs::path(argv[6]) : local))
            names.push_back(entry.path().filename().string());
        std::sort(names.begin(), names.end());
        for (const auto& name : names) {
            std::u16string remoteName = remote + u"/" + platform::ToUtf16(name);
            ok = (what == "up" ? link.UploadFile(WinPath(local / name).c_str(), remoteName.c_str())
                               : link.DownloadFile(remoteName.c_str(), WinPath(local / name).c_str())) &&
                 ok;
        }
    }
    link.Close();
    return ok ? 0 : 2;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc > 2 && std::string(argv[1]) == "--ours")
        return Ours(argc, argv);
    WorkFolder work("bench-ftp");
    UsePrefix(work.Path() / "prefix");
    fs::path root = work.Path() / "server", local = work.Path() / "local";
    fs::create_directories(root / "ours" / "tree");
    fs::create_directories(root / "peer" / "tree");
    fs::create_directories(local / "back-ours");
    fs::create_directories(local / "back-peer");
    fs::path tree = argc > 1 ? fs::absolute(argv[1]) : local / "tree";
    std::mt19937 random(42);
    {
        std::ofstream big(local / "big.bin", std::ios::binary);
        std::vector<char> block(1 << 20);
        for (int i = 0; i < 100; ++i) {
            for (auto& b : block)
                b = static_cast<char>(random());
            big.write(block.data(), static_cast<std::streamsize>(block.size()));
        }
    }
    if (argc <= 1) {
        fs::create_directories(tree);
        for (int i = 0; i < 2000; ++i)
            std::ofstream(tree / ("f" + std::to_string(i) + ".txt"))
                << std::string(static_cast<std::size_t>(200 + i % 3000), static_cast<char>('a' + i % 26));
    }
    fs::create_directories(local / "tree-ours");
    fs::create_directories(local / "tree-peer");
    Settle();
    int port = StartServer(root);
    if (port == 0) {
        std::fprintf(stderr, "cannot start pyftpdlib\n");
        return 1;
    }
    std::string portText = std::to_string(port);
    std::string url = "ftp://u:secret@127.0.0.1:" + portText;
    ReportStartup({"curl", "--version"});

    Series up = Alternate(5, [&] { return RunOurs({"up", portText, (local / "big.bin").string(), "ours/big.bin"}); },
                          [&] { return RunProcess({"curl", "-s", "-T", (local / "big.bin").string(), url + "/peer/big.bin"}); });
    Report("100 MB upload, with connect and login", "curl", up, 1.1);
    Series down = Alternate(
        5, [&] { return RunOurs({"down", portText, (local / "back-ours" / "big.bin").string(), "ours/big.bin"}); },
        [&] { return RunProcess({"curl", "-s", "-o", (local / "back-peer" / "big.bin").string(), url + "/peer/big.bin"}); });
    Report("100 MB download, with connect and login", "curl", down, 1.1);

    std::string python = "/usr/bin/python3";
    Series treeUp = Alternate(
        5, [&] { return RunOurs({"up", portText, tree.string(), "ours/tree"}); },
        [&] { return RunProcess({python, "-c", clientScript, portText, "up", tree.string(), "peer/tree"}); });
    Report("2,000 small files upload, one session", "ftplib", treeUp, 1.1);
    Series treeDown = Alternate(
        5, [&] { return RunOurs({"down", portText, (local / "tree-ours").string(), "ours/tree", tree.string()}); },
        [&] {
            return RunProcess({python, "-c", clientScript, portText, "down", (local / "tree-peer").string(), "peer/tree",
                               tree.string()});
        });
    Report("2,000 small files download, one session", "ftplib", treeDown, 1.1);

    if (RunProcess({"cmp", "-s", (local / "big.bin").string(), (local / "back-ours" / "big.bin").string()}).ok == false)
        std::printf("the downloaded file differs from the original\n");
    kill(serverPid, SIGKILL);
    waitpid(serverPid, nullptr, 0);
    return 0;
}
