#pragma once
// A private message bus for tests that talk to system services (the login manager), and the
// child processes that serve on it. The layer finds the bus through BRIMVALE_SYSTEM_BUS.

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "tests/support/TestSupport.h"

namespace testsupport {

// A child process whose first line of output says it is ready; ended with the test.
class Peer {
public:
    explicit Peer(const std::vector<std::string>& argv)
    {
        int fds[2];
        if (pipe(fds) != 0)
            return;
        pid_ = fork();
        if (pid_ == 0) {
            dup2(fds[1], 1);
            close(fds[0]);
            close(fds[1]);
            std::vector<char*> args;
            for (const std::string& a : argv)
                args.push_back(const_cast<char*>(a.c_str()));
            args.push_back(nullptr);
            execv(args[0], args.data());
            _exit(127);
        }
        close(fds[1]);
        char c;
        while (read(fds[0], &c, 1) == 1 && c != '\n')
            line_ += c;
        close(fds[0]);
    }
    ~Peer()
    {
        if (pid_ > 0) {
            kill(pid_, SIGTERM);
            waitpid(pid_, nullptr, 0);
        }
    }
    const std::string& FirstLine() const { return line_; }

private:
    pid_t pid_ = -1;
    std::string line_;
};

// A private message bus of this test's own; the layer finds it through BRIMVALE_SYSTEM_BUS.
class PrivateBus {
public:
    PrivateBus()
    {
        auto folder = testsupport::ScratchFolder("bus");
        address_ = "unix:path=" + (folder / "socket").string();
        testsupport::WriteFile(folder / "bus.conf",
            "<!DOCTYPE busconfig PUBLIC \"-//freedesktop//DTD D-Bus Bus Configuration 1.0//EN\"\n"
            " \"http://www.freedesktop.org/standards/dbus/1.0/busconfig.dtd\">\n"
            "<busconfig><type>session</type><listen>" + address_ + "</listen><auth>EXTERNAL</auth>\n"
            "<policy context=\"default\"><allow send_destination=\"*\"/><allow receive_sender=\"*\"/><allow own=\"*\"/></policy>\n"
            "</busconfig>\n");
        daemon_ = std::make_unique<Peer>(std::vector<std::string>{
            "/usr/bin/dbus-daemon", "--nofork", "--print-address=1", "--config-file=" + (folder / "bus.conf").string()});
        setenv("BRIMVALE_SYSTEM_BUS", address_.c_str(), 1);
    }
    bool Running() const { return !daemon_->FirstLine().empty(); }
    const std::string& Address() const { return address_; }

private:
    std::string address_;
    std::unique_ptr<Peer> daemon_;
};

} // namespace testsupport
