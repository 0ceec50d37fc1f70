/*
 * Starts host programs with posix_spawn from an argument vector and collects their exit.
 * StartHostProgram spawns the child; WaitHostProgram blocks and turns the wait status into one
 * number. ReapHostProgramLater hands that wait to a detached thread when the caller will not wait
 * itself. FindOnPath does a PATH search of its own and checks that the candidate is executable.
 */
#include "platform/com/HostProcess.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <thread>

// The child gets the caller's environment through this.
extern char** environ;

namespace platform {

pid_t StartHostProgram(const std::vector<std::string>& argv, const HostProgramOptions& options)
{
    if (argv.empty() || argv[0].empty())
        return -1;
    std::vector<char*> arguments;
    for (const std::string& argument : argv)
        arguments.push_back(const_cast<char*>(argument.c_str()));
    arguments.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // The /dev/null opens are file actions, so they apply only in the child, on descriptors 0, 1
    // and 2.
    if (options.quiet) {
        posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
        posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
        posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    }
    std::string folder = options.folder.string();
    if (!folder.empty())
        posix_spawn_file_actions_addchdir_np(&actions, folder.c_str());
    pid_t child = -1;
    // With no '/', posix_spawnp searches PATH; otherwise the name is used as a path.
    int failed = argv[0].find('/') == std::string::npos
        ? posix_spawnp(&child, argv[0].c_str(), &actions, nullptr, arguments.data(), environ)
        : posix_spawn(&child, argv[0].c_str(), &actions, nullptr, arguments.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    // posix_spawn returns an error number rather than -1, so any nonzero value means failure.
    return failed ? -1 : child;
}

int WaitHostProgram(pid_t child)
{
    if (child <= 0)
        return -1;
    int status = 0;
    // A wait interrupted by a signal is retried; any other error gives -1.
    while (waitpid(child, &status, 0) < 0) {
        if (errno != EINTR)
            return -1;
    }
    if (WIFEXITED(status))
        return WEXITSTATUS(status);
    // Follows the shell convention, so a child killed by SIGKILL (9) gives 137.
    if (WIFSIGNALED(status))
        return 128 + WTERMSIG(status);
    return -1;
}

void ReapHostProgramLater(pid_t child)
{
    // A child id of zero or less is ignored.
    if (child > 0)
        std::thread([child] { WaitHostProgram(child); }).detach();
}

std::optional<std::filesystem::path> FindOnPath(const std::string& program)
{
    const char* path = std::getenv("PATH");
    // An empty name, a name with '/', or no PATH gives none.
    if (!path || program.empty() || program.find('/') != std::string::npos)
        return std::nullopt;
    std::string folders(path);
    std::size_t start = 0;
    // Walks the colon-separated entries; empty ones, as in "/usr/bin::/bin", are skipped rather
    // than taken as the current folder. The first executable candidate wins.
    while (start <= folders.size()) {
        auto end = folders.find(':', start);
        std::string folder = folders.substr(start, end == std::string::npos ? std::string::npos : end - start);
        if (!folder.empty()) {
            std::filesystem::path candidate = std::filesystem::path(folder) / program;
            if (access(candidate.c_str(), X_OK) == 0)
                return candidate;
        }
        if (end == std::string::npos)
            break;
        start = end + 1;
    }
    return std::nullopt;
}

} // namespace platform
