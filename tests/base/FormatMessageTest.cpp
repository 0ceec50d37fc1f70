/*
 * Checks FormatMessageW system texts. Known codes return fixed English texts ending in ".\r\n",
 * with a returned length equal to the text length. Codes with no text fail with
 * ERROR_MR_MID_NOT_FOUND and a length of 0. Caller buffers must have room for the text and its
 * terminator.
 */
#include "platform/base/FormatMessage.h"

#include <gtest/gtest.h>

#include <string>

#include "platform/base/LastError.h"
#include "platform/base/LocalMemory.h"
#include "platform/base/Utf.h"

namespace {

constexpr DWORD SystemFlags = FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS;

// The way the program asks: an allocated buffer, freed with LocalFree.
std::string SystemText(DWORD code, DWORD* length = nullptr)
{
    LPWSTR text = nullptr;
    // With ALLOCATE_BUFFER, the address of the pointer is passed cast to LPWSTR and the function
    // allocates; text stays null on failure, which gives an empty result.
    DWORD n = FormatMessageW(SystemFlags | FORMAT_MESSAGE_ALLOCATE_BUFFER, nullptr, code,
                             MAKELANGID(LANG_NEUTRAL, SUBLANG_DEFAULT), reinterpret_cast<LPWSTR>(&text), 0, nullptr);
    if (length != nullptr)
        *length = n;
    std::string result = text == nullptr ? std::string() : platform::ToUtf8(text);
    LocalFree(text);
    return result;
}

} // namespace

TEST(FormatMessage, SystemTextsAreTheWindowsEnglishOnes)
{
    struct Case {
        DWORD code;
        const char* text;
    };
    const Case cases[] = {
        {0, "The operation completed successfully.\r\n"},
        {2, "The system cannot find the file specified.\r\n"},
        {3, "The system cannot find the path specified.\r\n"},
        {5, "Access is denied.\r\n"},
        {32, "The process cannot access the file because it is being used by another process.\r\n"},
        {53, "The network path was not found.\r\n"},
        {67, "The network name cannot be found.\r\n"},
        {87, "The parameter is incorrect.\r\n"},
        {112, "There is not enough space on the disk.\r\n"},
        {183, "Cannot create a file when that file already exists.\r\n"},
        {1326, "Logon failure: unknown user name or bad password.\r\n"},
        {2250, "This network connection does not exist.\r\n"},
    };
    for (const Case& c : cases) {
        DWORD length = 0;
        EXPECT_EQ(SystemText(c.code, &length), c.text) << c.code;
        EXPECT_EQ(length, std::string(c.text).size());
    }
    // For these codes only the ending is checked.
    for (DWORD code : {6u, 8u, 13u, 15u, 21u, 65u, 80u, 123u, 145u, 267u, 1200u, 1203u, 1208u, 1219u, 1222u}) {
        std::string text = SystemText(code);
        ASSERT_GE(text.size(), 3u) << code;
        EXPECT_EQ(text.substr(text.size() - 3), ".\r\n") << code;
    }
}

TEST(FormatMessage, CodesWithoutASystemTextFail)
{
    for (DWORD code : {12002u, 12007u, 12029u, 12030u, 12031u, 317u, 99999u}) {
        SetLastError(0);
        DWORD length = 1;
        EXPECT_EQ(SystemText(code, &length), "") << code;
        EXPECT_EQ(length, 0u);
        EXPECT_EQ(GetLastError(), ERROR_MR_MID_NOT_FOUND);
    }
}

TEST(FormatMessage, CallerBuffersMustHoldTheTextAndTerminator)
{
    const std::u16string expected = u"Access is denied.\r\n";
    WCHAR buffer[64];
    EXPECT_EQ(FormatMessageW(SystemFlags, nullptr, 5, 0, buffer, 64, nullptr), expected.size());
    EXPECT_EQ(std::u16string(buffer), expected);
    // A size of length + 1 fits the text and its terminator exactly.
    EXPECT_EQ(FormatMessageW(SystemFlags, nullptr, 5, 0, buffer, static_cast<DWORD>(expected.size() + 1), nullptr),
              expected.size());
    SetLastError(0);
    // A size equal to the text length leaves no room for the terminator, so the call fails.
    EXPECT_EQ(FormatMessageW(SystemFlags, nullptr, 5, 0, buffer, static_cast<DWORD>(expected.size()), nullptr), 0u);
    EXPECT_EQ(GetLastError(), ERROR_INSUFFICIENT_BUFFER);
    SetLastError(0);
    // Without a source flag there is nothing to read, and the call fails as an invalid parameter.
    EXPECT_EQ(FormatMessageW(FORMAT_MESSAGE_IGNORE_INSERTS, nullptr, 5, 0, buffer, 64, nullptr), 0u);
    EXPECT_EQ(GetLastError(), ERROR_INVALID_PARAMETER);
}
