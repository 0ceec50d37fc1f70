#pragma once
// Host programs the layer starts (xdg-open, aplay, programs named by a command line): always
// from an argument vector, never through a shell, so quotes, ';' or '$' in names stay data.

#include <sys/types.h>

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace platform {

struct HostProgramOptions {
    bool quiet = true;                 // standard input, output and error on /dev/null
    std::filesystem::path folder;      // working folder; empty: the caller's
};

// Starts argv[0] (looked up on PATH when it holds no '/'); the child's id, or -1.
pid_t StartHostProgram(const std::vector<std::string>& argv, const HostProgramOptions& options = {});
// Waits for the child and returns its exit status (128 + signal when killed; -1 when unknown).
int WaitHostProgram(pid_t child);
// Reaps the child on a thread of its own when it ends, so none is left behind.
void ReapHostProgramLater(pid_t child);
// The full path of a program found on PATH.
std::optional<std::filesystem::path> FindOnPath(const std::string& program);

} // namespace platform
