#pragma once
// The traditional PKWARE stream cipher of password-protected zip entries. Each entry starts a new
// cipher from the password; a 12-byte encrypted header precedes the entry's data, and its last
// byte lets a reader reject a wrong password before inflating anything.

#include <cstddef>
#include <cstdint>

class ZipCrypto {
public:
    static constexpr std::size_t HeaderSize = 12;

    ZipCrypto(const char* password, std::size_t length);

    void Encrypt(std::uint8_t* data, std::size_t length);
    void Decrypt(std::uint8_t* data, std::size_t length);

    // Fills header with random bytes whose last one is checkByte, then encrypts it in place.
    // False when the system's random source cannot be read.
    bool MakeHeader(std::uint8_t (&header)[HeaderSize], std::uint8_t checkByte);
    // Decrypts a header read from an archive and compares its last byte.
    bool CheckHeader(std::uint8_t (&header)[HeaderSize], std::uint8_t checkByte);

private:
    std::uint8_t KeyStreamByte() const;
    void UpdateKeys(std::uint8_t plain);

    std::uint32_t keys[3];
};

namespace zipcrypto {
// Where the headers' random bytes come from (the system's random source). Tests replace it to
// compare two archives byte for byte; false when no bytes can be had.
extern bool (*RandomBytes)(std::uint8_t* bytes, std::size_t count);
}
