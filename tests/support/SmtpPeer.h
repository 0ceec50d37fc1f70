#pragma once
// Real and scripted peers for the tests, each a Debian Python program started on 127.0.0.1 with
// a free port and stopped (by its process id) when the object ends.
//   PeerProcess: starts a script that writes its port into "<folder>/port".
//   SmtpPeer:    aiosmtpd accepting AUTH LOGIN without TLS for one account; every message is kept
//                with its envelope and the exact bytes of its DATA section.

#include <algorithm>
#include <chrono>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include <spawn.h>
#include <sys/wait.h>

#include "tests/support/TestSupport.h"

extern char** environ;

namespace testsupport {

class PeerProcess {
public:
    // Runs DebianPython() with the script and arguments; waits up to 20 s for the port file.
    PeerProcess(const std::string& script, const std::filesystem::path& folder, std::vector<std::string> arguments)
        : folder(folder)
    {
        std::vector<std::string> words{DebianPython(), script};
        words.insert(words.end(), arguments.begin(), arguments.end());
        std::vector<char*> argv;
        for (auto& word : words)
            argv.push_back(word.data());
        argv.push_back(nullptr);
        if (posix_spawn(&pid, argv[0], nullptr, nullptr, argv.data(), environ) != 0) {
            pid = -1;
            return;
        }
        auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        while (std::chrono::steady_clock::now() < deadline) {
            std::ifstream in(folder / "port");
            if (in >> port && port > 0)
                return;
            int status = 0;
            if (waitpid(pid, &status, WNOHANG) == pid) {
                pid = -1;
                return;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
        port = 0;
    }
    ~PeerProcess() { Stop(); }
    PeerProcess(const PeerProcess&) = delete;
    PeerProcess& operator=(const PeerProcess&) = delete;

    bool Started() const { return pid > 0 && port > 0; }
    int Port() const { return port; }
    const std::filesystem::path& Folder() const { return folder; }

    void Stop()
    {
        if (pid <= 0)
            return;
        kill(pid, SIGTERM);
        int status = 0;
        waitpid(pid, &status, 0);
        pid = -1;
    }

private:
    std::filesystem::path folder;
    pid_t pid = -1;
    int port = 0;
};

struct ReceivedMail {
    std::string mailFrom;
    std::vector<std::string> recipients;
    std::string login;
    // The DATA section as the client sent it, dot-stuffing removed, without the final ".".
    std::string data;
};

class SmtpPeer {
public:
    explicit SmtpPeer(const std::string& user = "user", const std::string& password = "secret",
                      const std::string& folderName = "smtp-peer")
        : folder(ScratchFolder(folderName)),
          process(std::string(BRIMVALE_SOURCE_DIR) + "/tests/support/smtp_peer.py", folder, {folder.string(), user, password})
    {
    }

    bool Started() const { return process.Started(); }
    int Port() const { return process.Port(); }

    // Every message received so far, in order.
    std::vector<ReceivedMail> Messages() const
    {
        std::vector<ReceivedMail> mails;
        for (int index = 1;; ++index) {
            auto meta = process.Folder() / (std::to_string(index) + ".meta");
            if (!std::filesystem::exists(meta))
                break;
            ReceivedMail mail;
            std::istringstream lines(ReadFile(meta));
            for (std::string line; std::getline(lines, line);) {
                if (line.rfind("from ", 0) == 0)
                    mail.mailFrom = line.substr(5);
                else if (line.rfind("rcpt ", 0) == 0)
                    mail.recipients.push_back(line.substr(5));
                else if (line.rfind("login ", 0) == 0)
                    mail.login = line.substr(6);
            }
            mail.data = ReadFile(process.Folder() / (std::to_string(index) + ".eml"));
            mails.push_back(std::move(mail));
        }
        return mails;
    }

    // Waits until at least `count` messages are stored (the server stores before it answers,
    // so after a client's successful send this returns at once).
    std::vector<ReceivedMail> WaitForMessages(std::size_t count, int timeoutMs = 10'000) const
    {
        auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
        for (;;) {
            auto mails = Messages();
            if (mails.size() >= count || std::chrono::steady_clock::now() >= deadline)
                return mails;
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
    }

private:
    std::filesystem::path folder;
    PeerProcess process;
};

} // namespace testsupport
