/*
 * Implements the zip stream cipher. Three 32-bit keys are seeded from the password, and each byte
 * is XORed with a key-stream byte taken from the third key. The keys then advance on the plaintext
 * byte, so Encrypt and Decrypt only agree when a freshly built cipher sees the same bytes in the
 * same order. MakeHeader and CheckHeader run the 12-byte header through that stream before any
 * entry data.
 */
#include "engine/ZipCrypto.h"

#include <random>

#include <zlib.h>

namespace {

const z_crc_t* CrcTable()
{
    // The language synchronizes this local static's initialization, so every worker thread reuses
    // one table pointer.
    static const z_crc_t* table = get_crc_table();
    return table;
}

inline std::uint32_t CrcStep(std::uint32_t crc, std::uint8_t byte)
{
    // Takes one step of the reflected CRC-32: the low byte of crc XOR byte picks the table entry,
    // which is XORed with the remaining upper 24 bits.
    return static_cast<std::uint32_t>(CrcTable()[(crc ^ byte) & 0xFF]) ^ (crc >> 8);
}

// The header's random bytes are what keeps two entries with the same password and the same
// first bytes from sharing a key stream, so they come from the system, not from a seeded PRNG.
bool SystemRandomBytes(std::uint8_t* bytes, std::size_t count)
{
    try {
        std::random_device source("/dev/urandom");
        // Each draw supplies two bytes, low byte first. For an odd count the last draw's high byte
        // is dropped; count 11 takes six draws.
        for (std::size_t i = 0; i < count; i += 2) {
            unsigned value = source();
            bytes[i] = static_cast<std::uint8_t>(value);
            if (i + 1 < count)
                bytes[i + 1] = static_cast<std::uint8_t>(value >> 8);
        }
    } catch (...) {
        return false;
    }
    return true;
}

} // namespace

namespace zipcrypto {
// Defaults to the system source; a test may assign another function before any header is made.
bool (*RandomBytes)(std::uint8_t* bytes, std::size_t count) = SystemRandomBytes;
}

ZipCrypto::ZipCrypto(const char* password, std::size_t length)
    : keys{0x12345678u, 0x23456789u, 0x34567890u}
{
    for (std::size_t i = 0; i < length; ++i)
        UpdateKeys(static_cast<std::uint8_t>(password[i]));
}

std::uint8_t ZipCrypto::KeyStreamByte() const
{
    std::uint32_t temp = (keys[2] | 2u) & 0xFFFFu;
    return static_cast<std::uint8_t>((temp * (temp ^ 1u)) >> 8);
}

void ZipCrypto::UpdateKeys(std::uint8_t plain)
{
    keys[0] = CrcStep(keys[0], plain);
    keys[1] = (keys[1] + (keys[0] & 0xFFu)) * 134775813u + 1u;
    keys[2] = CrcStep(keys[2], static_cast<std::uint8_t>(keys[1] >> 24));
}

void ZipCrypto::Encrypt(std::uint8_t* data, std::size_t length)
{
    for (std::size_t i = 0; i < length; ++i) {
        std::uint8_t plain = data[i];
        data[i] = plain ^ KeyStreamByte();
        // The keys advance on the plaintext, which is why Decrypt recovers the plain byte before
        // updating.
        UpdateKeys(plain);
    }
}

void ZipCrypto::Decrypt(std::uint8_t* data, std::size_t length)
{
    for (std::size_t i = 0; i < length; ++i) {
        std::uint8_t plain = data[i] ^ KeyStreamByte();
        data[i] = plain;
        UpdateKeys(plain);
    }
}

bool ZipCrypto::MakeHeader(std::uint8_t (&header)[HeaderSize], std::uint8_t checkByte)
{
    // Only the first 11 bytes are random. All 12 are then encrypted, so they advance the keys
    // before the entry's data does.
    if (!zipcrypto::RandomBytes(header, HeaderSize - 1))
        return false;
    header[HeaderSize - 1] = checkByte;
    Encrypt(header, HeaderSize);
    return true;
}

bool ZipCrypto::CheckHeader(std::uint8_t (&header)[HeaderSize], std::uint8_t checkByte)
{
    // Decrypting advances the keys, so the entry's data must be decrypted afterwards with this
    // same object.
    Decrypt(header, HeaderSize);
    return header[HeaderSize - 1] == checkByte;
}
