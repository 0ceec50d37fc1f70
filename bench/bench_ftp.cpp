// Times the FTP link's uploads and downloads against curl on the same data and the same loopback
// server (pyftpdlib): one 200 MB file, and a tree of 2,000 small files. Prints both times and
// the ratio (ours / curl) for each; the goal is at most 1.1.

#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

#include "engine/FtpLink.h"
#include "platform/base/Utf.h"
#include "bench/BenchSupport.h"

namespace fs = std::filesystem;
using benchsupport::TimeOf;
using benchsupport::WinPath;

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

int serverPid = 0;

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

void Run(const std::string& command)
{
    if (std::system(command.c_str()) != 0)
        std::fprintf(stderr, "failed: %.200s\n", command.c_str());
}

void Report(const char* what, double ours, double curl)
{
    std::printf("%-28s ours %8.3f s   curl %8.3f s   ratio %.2f\n", what, ours, curl, ours / curl);
}

} // namespace

int main()
{
    char pattern[] = "/tmp/bench-ftp-XXXXXX";
    fs::path work = mkdtemp(pattern);
    fs::create_directories(work / "prefix");
    setenv("BRIMVALE_PREFIX", (work / "prefix").c_str(), 1);
    fs::path root = work / "server";
    fs::path local = work / "local";
    fs::create_directories(root);
    fs::create_directories(local / "tree");

    std::mt19937 random(42);
    {
        std::ofstream big(local / "big.bin", std::ios::binary);
        std::vector<char> block(1 << 20);
        for (int i = 0; i < 200; ++i) {
            for (auto& b : block)
                b = static_cast<char>(random());
            big.write(block.data(), static_cast<std::streamsize>(block.size()));
        }
    }
    std::vector<std::string> names;
    for (int i = 0; i < 2000; ++i) {
        names.push_back("f" + std::to_string(i) + ".txt");
        std::ofstream(local / "tree" / names.back()) << std::string(200 + i % 3000, static_cast<char>('a' + i % 26));
    }

    int port = StartServer(root);
    if (port == 0) {
        std::fprintf(stderr, "cannot start pyftpdlib\n");
        return 1;
    }
    std::string url = "ftp://u:secret@127.0.0.1:" + std::to_string(port);
    fs::create_directories(root / "ours" / "tree");
    fs::create_directories(root / "curl" / "tree");
    fs::create_directories(local / "back-ours" / "tree");
    fs::create_directories(local / "back-curl" / "tree");

    CFtpLink link;
    if (!link.Connect(u"127.0.0.1/ours", u"u", u"secret", port)) {
        std::fprintf(stderr, "cannot connect\n");
        return 1;
    }

    // Best of three, taking turns, so neither side pays for a cold cache alone.
    double oursUp = 1e9, curlUp = 1e9, oursDown = 1e9, curlDown = 1e9;
    for (int round = 0; round < 3; ++round) {
        oursUp = std::min(oursUp, TimeOf([&] { link.UploadFile(WinPath(local / "big.bin").c_str(), u"big.bin"); }));
        curlUp = std::min(curlUp, TimeOf([&] {
            Run("curl -s -T " + (local / "big.bin").string() + " " + url + "/curl/big.bin");
        }));
        oursDown = std::min(oursDown, TimeOf([&] {
            link.DownloadFile(u"big.bin", WinPath(local / "back-ours" / "big.bin").c_str());
        }));
        curlDown = std::min(curlDown, TimeOf([&] {
            Run("curl -s -o " + (local / "back-curl" / "big.bin").string() + " " + url + "/curl/big.bin");
        }));
    }
    Report("200 MB upload", oursUp, curlUp);
    Report("200 MB download", oursDown, curlDown);

    // One curl process per direction, reusing its connection, as the link does; the transfers are
    // listed in a config file (a command line of 2,000 pairs is too long for the shell).
    {
        std::ofstream up(work / "upload.cfg");
        std::ofstream down(work / "download.cfg");
        for (const auto& name : names) {
            up << "upload-file = \"" << (local / "tree" / name).string() << "\"\nurl = \"" << url << "/curl/tree/" << name
               << "\"\n";
            down << "output = \"" << (local / "back-curl" / "tree" / name).string() << "\"\nurl = \"" << url
                 << "/curl/tree/" << name << "\"\n";
        }
    }
    std::string uploadCommand = "curl -s -K " + (work / "upload.cfg").string();
    std::string downloadCommand = "curl -s -K " + (work / "download.cfg").string();
    double oursTreeUp = TimeOf([&] {
        for (const auto& name : names)
            link.UploadFile(WinPath(local / "tree" / name).c_str(), platform::ToUtf16("tree/" + name).c_str());
    });
    double curlTreeUp = TimeOf([&] { Run(uploadCommand); });
    Report("2,000 small files upload", oursTreeUp, curlTreeUp);

    double oursTreeDown = TimeOf([&] {
        for (const auto& name : names)
            link.DownloadFile(platform::ToUtf16("tree/" + name).c_str(),
                              WinPath(local / "back-ours" / "tree" / name).c_str());
    });
    double curlTreeDown = TimeOf([&] { Run(downloadCommand); });
    Report("2,000 small files download", oursTreeDown, curlTreeDown);

    link.Close();
    if (std::system(("cmp -s " + (local / "big.bin").string() + " " + (local / "back-ours" / "big.bin").string()).c_str()) != 0)
        std::printf("the downloaded file differs from the original\n");
    kill(serverPid, SIGKILL);
    waitpid(serverPid, nullptr, 0);
    fs::remove_all(work);
    return 0;
}
