#pragma once
// A fresh scratch folder for one fuzz input, below the prefix folder when one is set, and the
// input written into it as a file the code under test opens by its Windows path.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <system_error>

namespace fuzzsupport {

// The Z: drive maps to the host root.
inline std::u16string WinPath(const std::filesystem::path& path)
{
    std::u16string out = u"Z:";
    for (char c : path.string())
        out += c == '/' ? u'\\' : static_cast<char16_t>(static_cast<unsigned char>(c));
    return out;
}

// Emptied and made again with an "out/inner" folder, so that a write outside "inner" shows.
inline std::filesystem::path FreshWorkFolder(const char* name)
{
    const char* prefix = std::getenv("BRIMVALE_PREFIX");
    std::filesystem::path work = std::filesystem::path(prefix && *prefix ? prefix : "/tmp") / name;
    std::error_code ec;
    std::filesystem::remove_all(work, ec);
    std::filesystem::create_directories(work / "out" / "inner", ec);
    return work;
}

inline void WriteInput(const std::filesystem::path& file, const std::uint8_t* data, std::size_t size)
{
    std::error_code ec;
    std::filesystem::create_directories(file.parent_path(), ec);
    std::ofstream out(file, std::ios::binary);
    out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
}

} // namespace fuzzsupport
