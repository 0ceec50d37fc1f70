#pragma once
// What every test program shares: each test runs in its own prefix folder (a fresh temporary
// folder named by BRIMVALE_PREFIX), with TZ=UTC and the clock fixed at TestStartTicks.

#include <cstdint>
#include <filesystem>
#include <string>

namespace testsupport {

// 2026-01-15 10:00:00 UTC, the fixed "now" every test starts with.
constexpr std::int64_t TestStartUnixSeconds = 1768471200;
std::int64_t TestStartTicks();

// The current test's prefix folder.
std::filesystem::path Prefix();
// A fresh, empty scratch folder inside the current test's temporary area (not inside the prefix).
std::filesystem::path ScratchFolder(const std::string& name);
// Debian's interpreter, which has the python3-* modules; never the first python3 on the path.
std::string DebianPython();
// Runs a shell command and returns its exit status; output goes to the given string when not null.
int RunCommand(const std::string& command, std::string* output = nullptr);
// Writes or reads a whole host file.
void WriteFile(const std::filesystem::path& path, const std::string& bytes);
std::string ReadFile(const std::filesystem::path& path);
// The Windows path of a host path: drive Z: is the host's root.
std::u16string WinPath(const std::filesystem::path& hostPath);

} // namespace testsupport
