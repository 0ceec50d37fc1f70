/*
 * Accumulates a resource's bytes in little-endian order. Byte keeps only the low 8 bits, and Word
 * and Dword split values low byte first, so Dword(0x12345678) appends 78 56 34 12. Align4 pads
 * with zeros. PatchWord overwrites two bytes already written, which lets a count be filled in
 * after the items it counts.
 */
#pragma once
// Little-endian bytes of a compiled resource.

#include <cstdint>
#include <string>
#include <vector>

namespace rescomp {

class BinaryWriter {
public:
    void Byte(std::uint32_t value) { bytes.push_back(static_cast<std::uint8_t>(value)); }
    void Word(std::uint32_t value)
    {
        Byte(value);
        Byte(value >> 8);
    }
    void Dword(std::uint32_t value)
    {
        Word(value & 0xFFFF);
        Word(value >> 16);
    }
    // UTF-16 text and its terminator.
    void Text(const std::u16string& text)
    {
        for (char16_t c : text)
            Word(c);
        Word(0);
    }
    void Align4()
    {
        while (bytes.size() % 4)
            Byte(0);
    }
    void Append(const std::vector<std::uint8_t>& more) { bytes.insert(bytes.end(), more.begin(), more.end()); }
    // offset and offset + 1 must both be below Size(); the value's upper 16 bits are dropped.
    void PatchWord(std::size_t offset, std::uint32_t value)
    {
        bytes[offset] = static_cast<std::uint8_t>(value);
        bytes[offset + 1] = static_cast<std::uint8_t>(value >> 8);
    }
    std::size_t Size() const { return bytes.size(); }

    std::vector<std::uint8_t> bytes;
};

} // namespace rescomp
