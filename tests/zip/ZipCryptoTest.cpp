/*
 * Checks the password cipher three ways: an in-place encrypt and decrypt round trip, the random
 * header that carries a check byte, and decrypting a stored entry written by Info-ZIP's zip. Each
 * ZipCrypto takes a password and its length and changes the buffer it is given in place. The
 * Info-ZIP header and the body after it go through one object, in that order.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include <zlib.h>

#include "engine/ZipCrypto.h"
#include "tests/support/TestSupport.h"

namespace {

std::uint16_t Read16(const std::string& b, std::size_t at)
{
    // Zip header fields are little-endian: bytes 0x34 then 0x12 give 0x1234.
    return static_cast<std::uint16_t>(static_cast<std::uint8_t>(b[at]) | (static_cast<std::uint8_t>(b[at + 1]) << 8));
}

} // namespace

TEST(ZipCrypto, EncryptThenDecryptWithTheSamePasswordGivesTheData)
{
    // Neighbouring bytes differ by 7 (0, 7, 14, ..., wrapping past 255), so an unchanged buffer
    // would show.
    std::string data(1000, '\0');
    for (std::size_t i = 0; i < data.size(); ++i)
        data[i] = static_cast<char>(i * 7);
    std::string cipher = data;
    ZipCrypto("secret", 6).Encrypt(reinterpret_cast<std::uint8_t*>(cipher.data()), cipher.size());
    EXPECT_NE(cipher, data);

    std::string plain = cipher;
    ZipCrypto("secret", 6).Decrypt(reinterpret_cast<std::uint8_t*>(plain.data()), plain.size());
    EXPECT_EQ(plain, data);

    std::string wrong = cipher;
    // The wrong password differs from the right one only in the case of its last letter.
    ZipCrypto("secreT", 6).Decrypt(reinterpret_cast<std::uint8_t*>(wrong.data()), wrong.size());
    EXPECT_NE(wrong, data);
}

TEST(ZipCrypto, HeaderCarriesTheCheckByteAndRandomBytes)
{
    std::uint8_t first[ZipCrypto::HeaderSize];
    std::uint8_t second[ZipCrypto::HeaderSize];
    ASSERT_TRUE(ZipCrypto("pw", 2).MakeHeader(first, 0xA5));
    ASSERT_TRUE(ZipCrypto("pw", 2).MakeHeader(second, 0xA5));
    // Same password and same check byte, so the two headers can differ only through their random
    // bytes.
    EXPECT_NE(std::memcmp(first, second, sizeof first), 0);
    EXPECT_TRUE(ZipCrypto("pw", 2).CheckHeader(first, 0xA5));
}

// Info-ZIP's zip is an independent writer of the same cipher: its stored entry must decrypt to the
// original bytes, with the check byte where the format puts it.
TEST(ZipCrypto, DecryptsAnEntryWrittenByInfoZip)
{
    auto folder = testsupport::ScratchFolder("infozip");
    std::string content = "The quick brown fox jumps over the lazy dog, again and again.\n";
    testsupport::WriteFile(folder / "plain.txt", content);
    std::string output;
    ASSERT_EQ(testsupport::RunCommand("cd '" + folder.string() + "' && zip -q -0 -P 'p@ss w0rd' a.zip plain.txt", &output), 0)
        << output;
    std::string archive = testsupport::ReadFile(folder / "a.zip");
    ASSERT_GT(archive.size(), 30u);
    ASSERT_EQ(archive.compare(0, 4, "PK\3\4"), 0);
    std::uint16_t flags = Read16(archive, 6);
    ASSERT_TRUE(flags & 1);
    // The data follows the 30-byte fixed part of the local header and then the name and extra
    // fields, whose lengths sit at offsets 26 and 28.
    std::size_t dataStart = 30 + Read16(archive, 26) + Read16(archive, 28);
    std::string body = archive.substr(dataStart, ZipCrypto::HeaderSize + content.size());

    ZipCrypto cipher("p@ss w0rd", 9);
    std::uint8_t header[ZipCrypto::HeaderSize];
    std::memcpy(header, body.data(), sizeof header);
    std::uint32_t crc = static_cast<std::uint32_t>(crc32(0, reinterpret_cast<const Bytef*>(content.data()), static_cast<uInt>(content.size())));
    // With the data-descriptor flag (bit 3), the check byte is the high byte of the modification
    // time, at offset 11. Otherwise it is the top byte of the content's CRC.
    std::uint8_t check = (flags & 8) ? static_cast<std::uint8_t>(archive[11]) : static_cast<std::uint8_t>(crc >> 24);
    EXPECT_TRUE(cipher.CheckHeader(header, check));
    std::string plain = body.substr(ZipCrypto::HeaderSize);
    cipher.Decrypt(reinterpret_cast<std::uint8_t*>(plain.data()), plain.size());
    EXPECT_EQ(plain, content);
}
