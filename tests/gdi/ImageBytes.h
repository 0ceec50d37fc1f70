#pragma once
// BMP and ICO files built byte by byte for the image tests.

#include <cstdint>
#include <string>
#include <vector>

namespace gditest {

inline void Put16(std::string& s, unsigned v)
{
    s += static_cast<char>(v & 0xFF);
    s += static_cast<char>((v >> 8) & 0xFF);
}
inline void Put32(std::string& s, std::uint32_t v)
{
    Put16(s, v & 0xFFFF);
    Put16(s, v >> 16);
}

// A DIB: header, colour table (0x00RRGGBB entries), rows as given (already padded).
inline std::string Dib(int width, int height, int bits, const std::vector<std::uint32_t>& palette, const std::string& rows)
{
    std::string s;
    Put32(s, 40);
    Put32(s, static_cast<std::uint32_t>(width));
    Put32(s, static_cast<std::uint32_t>(height));
    Put16(s, 1);
    Put16(s, static_cast<unsigned>(bits));
    Put32(s, 0);
    Put32(s, static_cast<std::uint32_t>(rows.size()));
    Put32(s, 0);
    Put32(s, 0);
    Put32(s, static_cast<std::uint32_t>(palette.size()));
    Put32(s, 0);
    for (std::uint32_t c : palette)
        Put32(s, c);
    return s + rows;
}

inline std::string BmpFile(const std::string& dib, std::size_t tableEnd)
{
    std::string s = "BM";
    Put32(s, static_cast<std::uint32_t>(14 + dib.size()));
    Put32(s, 0);
    Put32(s, static_cast<std::uint32_t>(14 + tableEnd));
    return s + dib;
}

// An icon file with one image (a DIB whose height counts colour and mask rows).
inline std::string IcoFile(int width, int height, const std::string& image)
{
    std::string s;
    Put16(s, 0);
    Put16(s, 1);
    Put16(s, 1);
    s += static_cast<char>(width);
    s += static_cast<char>(height);
    s += '\0';
    s += '\0';
    Put16(s, 1);
    Put16(s, 32);
    Put32(s, static_cast<std::uint32_t>(image.size()));
    Put32(s, 22);
    return s + image;
}

} // namespace gditest
