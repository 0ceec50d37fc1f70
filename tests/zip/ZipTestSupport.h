#pragma once
// Shared by the zip tests: Windows names for scratch files, generated contents, and the tools
// that check archives from outside (Info-ZIP, 7-Zip, Python's zipfile).

#include <cstdint>
#include <filesystem>
#include <random>
#include <string>

#include "tests/support/TestSupport.h"

namespace ziptest {

using testsupport::WinPath;

inline std::string RandomBytes(std::size_t size, std::uint32_t seed)
{
    std::mt19937 generator(seed);
    std::string out(size, '\0');
    for (auto& c : out)
        c = static_cast<char>(generator());
    return out;
}

// Text-like data that deflates well but not trivially.
inline std::string TextBytes(std::size_t size, std::uint32_t seed)
{
    static const char* words[] = {"backup ", "archive ", "folder ", "restore ", "zip ", "file\n", "task ", "log "};
    std::mt19937 generator(seed);
    std::string out;
    out.reserve(size + 16);
    while (out.size() < size)
        out += words[generator() % 8];
    out.resize(size);
    return out;
}

inline std::string Quote(const std::filesystem::path& path) { return "'" + path.string() + "'"; }

inline int Python(const std::string& code, std::string* output = nullptr)
{
    std::string escaped;
    for (char c : code)
        escaped += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return testsupport::RunCommand(testsupport::DebianPython() + " -c '" + escaped + "'", output);
}

} // namespace ziptest
