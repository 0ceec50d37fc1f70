/*
 * Decides whether a RIFF WAVE stream holds plain PCM a player can take, reading only headers
 * through a reader the caller supplies. IsPlayablePcmWave walks the chunks after the 12-byte RIFF
 * header and checks each fmt chunk with GoodFormat. It succeeds at the first data chunk if a
 * format came before it and the data is not empty. The string_view overload wraps the bytes in
 * such a reader.
 */
#include "platform/desktop/WaveFile.h"

#include <algorithm>
#include <cstring>

namespace platform {

namespace {

// Little-endian. The top byte is widened before its 24-bit shift so it cannot reach int's sign
// bit.
std::uint32_t Le32(const unsigned char* p) { return p[0] | (p[1] << 8) | (p[2] << 16) | (static_cast<std::uint32_t>(p[3]) << 24); }
std::uint16_t Le16(const unsigned char* p) { return static_cast<std::uint16_t>(p[0] | (p[1] << 8)); }

constexpr std::uint16_t formatPcm = 1;
constexpr std::uint16_t formatExtensible = 0xFFFE;
// The tail every "extensible" sub-format identifier shares; PCM's starts with 1.
constexpr unsigned char subFormatTail[14] = {0x00, 0x00, 0x00, 0x00, 0x10, 0x00, 0x80, 0x00, 0x00, 0xAA, 0x00, 0x38, 0x9B, 0x71};
// A file has a handful of chunks; more is a file built to keep a reader busy.
constexpr int chunkLimit = 4096;

// size is the chunk's declared size, while fmt holds at most its first 40 bytes. The extensible
// form needs all 40 to reach its sub-format at offset 24.
bool GoodFormat(const unsigned char* fmt, std::uint32_t size)
{
    if (size < 16)
        return false;
    std::uint16_t tag = Le16(fmt);
    std::uint16_t channels = Le16(fmt + 2);
    std::uint32_t rate = Le32(fmt + 4);
    std::uint32_t bytesPerSecond = Le32(fmt + 8);
    std::uint16_t blockAlign = Le16(fmt + 12);
    std::uint16_t bits = Le16(fmt + 14);
    if (tag == formatExtensible) {
        if (size < 40 || Le16(fmt + 24) != formatPcm || std::memcmp(fmt + 26, subFormatTail, sizeof subFormatTail) != 0)
            return false;
    } else if (tag != formatPcm) {
        return false;
    }
    if (channels == 0 || channels > 8 || rate == 0 || rate > 768000)
        return false;
    if (bits != 8 && bits != 16 && bits != 24 && bits != 32)
        return false;
    // For stereo 16-bit sound at 44100 Hz, blockAlign must be 4 and bytesPerSecond 176400; the
    // rate is widened so the product cannot wrap.
    return blockAlign == channels * (bits / 8) && bytesPerSecond == static_cast<std::uint64_t>(rate) * blockAlign;
}

} // namespace

bool IsPlayablePcmWave(const WaveReader& read, std::uint64_t fileSize)
{
    unsigned char riff[12];
    if (fileSize < 12 || read(0, riff, 12) != 12 || std::memcmp(riff, "RIFF", 4) != 0 || std::memcmp(riff + 8, "WAVE", 4) != 0)
        return false;
    bool haveFormat = false;
    std::uint64_t at = 12;
    // The chunk count is capped, and the 8-byte header must fit inside the file.
    for (int chunk = 0; chunk < chunkLimit && at + 8 <= fileSize; ++chunk) {
        unsigned char header[8];
        if (read(at, header, 8) != 8)
            return false;
        std::uint32_t size = Le32(header + 4);
        std::uint64_t body = at + 8;
        // body + size is computed in 64 bits, so a declared size near 4 GiB cannot wrap past the
        // check.
        if (body + size > fileSize)
            return false; // the header claims more than the file holds
        if (std::memcmp(header, "fmt ", 4) == 0) {
            unsigned char fmt[40] = {};
            std::size_t want = size < sizeof fmt ? size : sizeof fmt;
            if (read(body, fmt, want) != want || !GoodFormat(fmt, size))
                return false;
            haveFormat = true;
        } else if (std::memcmp(header, "data", 4) == 0) {
            // The first data chunk ends the walk; chunks after it are never read.
            return haveFormat && size > 0;
        }
        // Odd-sized chunks carry a pad byte: a 5-byte chunk at 12 puts the next header at 12 + 8 +
        // 5 + 1 = 26.
        at = body + size + (size & 1);
    }
    return false;
}

bool IsPlayablePcmWave(std::string_view bytes)
{
    return IsPlayablePcmWave(
        [bytes](std::uint64_t offset, void* buffer, std::size_t count) -> std::size_t {
            // Reads past the end give 0 and reads across it are cut short, as a file would behave.
            if (offset >= bytes.size())
                return 0;
            std::size_t n = std::min<std::uint64_t>(count, bytes.size() - offset);
            std::memcpy(buffer, bytes.data() + offset, n);
            return n;
        },
        bytes.size());
}

} // namespace platform
