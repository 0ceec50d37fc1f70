/*
 * Checks the platform code page conversions against Windows behaviour: fixed text-to-byte pairs,
 * full byte round trips for pages 1252 and 437, the default-character flag, the length and
 * buffer-size rules with their error codes, strict versus replacing UTF-8 decoding, and in-place
 * ANSI/OEM buffer conversion. Both helpers convert into 64-unit stack buffers and keep only the
 * count of units written.
 */
#include "platform/base/CodePages.h"

#include <gtest/gtest.h>

#include <string>

#include "platform/base/LastError.h"

namespace {

std::string ToBytes(std::u16string_view text, UINT codePage, BOOL* used = nullptr)
{
    char out[64] = {};
    // The returned count bounds the string; a failed call returns 0, which gives an empty string.
    int n = WideCharToMultiByte(codePage, 0, text.data(), static_cast<int>(text.size()), out, sizeof out, nullptr,
                                used);
    return std::string(out, static_cast<std::size_t>(n));
}

std::u16string ToWide(std::string_view bytes, UINT codePage)
{
    WCHAR out[64] = {};
    int n = MultiByteToWideChar(codePage, 0, bytes.data(), static_cast<int>(bytes.size()), out, 64);
    return std::u16string(out, static_cast<std::size_t>(n));
}

} // namespace

TEST(CodePages, KnownCharactersHaveTheirWindowsBytes)
{
    struct Case {
        std::u16string text;
        UINT codePage;
        std::string bytes;
    };
    const Case cases[] = {
        {u"\u00e9", CP_ACP, "\xE9"},
        {u"\u00e9", 1252, "\xE9"},
        {u"\u00e9", CP_OEMCP, "\x82"},
        {u"\u00e9", 437, "\x82"},
        {u"\u20ac", CP_ACP, "\x80"},
        {u"\u20ac", CP_OEMCP, "?"},
        {u"\u0152\u2122\u0178", 1252, "\x8C\x99\x9F"},
        {u"\u00c7\u00fc\u00c5", 437, "\x80\x81\x8F"},
        {u"\u2502\u2554\u2588\u25a0\u00a0", 437, "\xB3\xC9\xDB\xFE\xFF"},
        {u"\u03b1\u00df\u221e\u00b0\u00b2", 437, "\xE0\xE1\xEC\xF8\xFD"},
        {u"\u0416", 1252, "?"},
        {u"\u20ac", CP_UTF8, "\xE2\x82\xAC"},
        {u"plain", 437, "plain"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ToBytes(c.text, c.codePage), c.bytes) << c.codePage;
        // Expected bytes holding '?' come from a lossy conversion, so only the other cases are
        // converted back.
        if (c.bytes.find('?') == std::string::npos) {
            EXPECT_EQ(ToWide(c.bytes, c.codePage), c.text) << c.codePage;
        }
    }
}

TEST(CodePages, EveryByteRoundTripsThroughBothTables)
{
    for (UINT codePage : {1252u, 437u}) {
        std::string all;
        // Bytes 1 through 255 in one string; converting it to 255 units and back unchanged means
        // every byte maps to a distinct wide character.
        for (int b = 1; b < 256; ++b)
            all.push_back(static_cast<char>(b));
        std::u16string wide = platform::MultiByteToWide(all, codePage);
        ASSERT_EQ(wide.size(), 255u);
        EXPECT_EQ(platform::WideToMultiByte(wide, codePage), all) << codePage;
    }
    // The undefined bytes of 1252 are the controls of the same value.
    EXPECT_EQ(platform::MultiByteToWide("\x81\x8D\x8F\x90\x9D", 1252), u"\u0081\u008D\u008F\u0090\u009D");
}

TEST(CodePages, UnmappableCharactersUseTheDefaultAndSayIt)
{
    BOOL used = FALSE;
    // An unmappable character becomes '?' and sets the flag; a clean conversion resets it to
    // FALSE.
    EXPECT_EQ(ToBytes(u"a\u4e2db", 1252, &used), "a?b");
    EXPECT_TRUE(used);
    EXPECT_EQ(ToBytes(u"ab", 1252, &used), "ab");
    EXPECT_FALSE(used);
    char out[8] = {};
    // A caller-given default character replaces the unmappable one and still sets the flag.
    EXPECT_EQ(WideCharToMultiByte(437, 0, u"\u20ac!", 2, out, 8, "#", &used), 2);
    EXPECT_EQ(std::string(out), "#!");
    EXPECT_TRUE(used);
}

TEST(CodePages, CallingConventionsForLengthsAndSizes)
{
    // -1: the terminator is converted and counted.
    EXPECT_EQ(WideCharToMultiByte(CP_ACP, 0, u"abc", -1, nullptr, 0, nullptr, nullptr), 4);
    char narrow[4];
    EXPECT_EQ(WideCharToMultiByte(CP_ACP, 0, u"abc", -1, narrow, 4, nullptr, nullptr), 4);
    EXPECT_EQ(std::string(narrow), "abc");
    // With length -1 the terminator counts: one wide character plus the terminator gives 2.
    EXPECT_EQ(MultiByteToWideChar(CP_UTF8, 0, "\xE2\x82\xAC", -1, nullptr, 0), 2);
    // With an explicit length no terminator is added, so the count is 3.
    EXPECT_EQ(WideCharToMultiByte(CP_UTF8, 0, u"\u20ac", 1, nullptr, 0, nullptr, nullptr), 3);

    SetLastError(0);
    // "abcd" plus its terminator needs 5 bytes but only 4 are available, so the call fails with
    // ERROR_INSUFFICIENT_BUFFER.
    EXPECT_EQ(WideCharToMultiByte(CP_ACP, 0, u"abcd", -1, narrow, 4, nullptr, nullptr), 0);
    EXPECT_EQ(GetLastError(), ERROR_INSUFFICIENT_BUFFER);
    WCHAR wide[2];
    EXPECT_EQ(MultiByteToWideChar(CP_ACP, 0, "abc", 3, wide, 2), 0);
    EXPECT_EQ(GetLastError(), ERROR_INSUFFICIENT_BUFFER);

    struct Invalid {
        UINT codePage;
        const WCHAR* text;
        int length;
    };
    // A null text, a zero length, a length below -1 and code page 850 are each rejected as invalid
    // parameters.
    for (Invalid c : {Invalid{CP_ACP, nullptr, 3}, Invalid{CP_ACP, u"a", 0}, Invalid{CP_ACP, u"a", -2},
                      Invalid{850, u"a", 1}}) {
        SetLastError(0);
        EXPECT_EQ(WideCharToMultiByte(c.codePage, 0, c.text, c.length, narrow, 4, nullptr, nullptr), 0);
        EXPECT_EQ(GetLastError(), ERROR_INVALID_PARAMETER);
    }
    BOOL used;
    SetLastError(0);
    // For CP_UTF8 the used-default pointer must be null; passing one makes the call fail.
    EXPECT_EQ(WideCharToMultiByte(CP_UTF8, 0, u"a", 1, narrow, 4, nullptr, &used), 0);
    EXPECT_EQ(GetLastError(), ERROR_INVALID_PARAMETER);
}

TEST(CodePages, Utf8ReplacesBrokenInputUnlessAskedToFail)
{
    EXPECT_EQ(ToWide("a\xC3z", CP_UTF8), u"a\uFFFDz");
    WCHAR wide[8];
    SetLastError(0);
    // MB_ERR_INVALID_CHARS turns broken UTF-8 into a failure; the well-formed three-byte sequence
    // below still converts to one unit.
    EXPECT_EQ(MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, "a\xC3z", 3, wide, 8), 0);
    EXPECT_EQ(GetLastError(), ERROR_NO_UNICODE_TRANSLATION);
    EXPECT_EQ(MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, "\xEF\xBF\xBD", 3, wide, 8), 1);
}

TEST(CodePages, AnsiAndOemBuffersConvertInPlace)
{
    char name[] = "R\xE9sum\xE9 \x80.txt";
    // Converts in place over the same buffer; the length leaves out the terminator. A character
    // the OEM page lacks becomes '?' and stays '?' on the way back.
    CharToOemBuffA(name, name, sizeof name - 1);
    EXPECT_EQ(std::string(name), "R\x82sum\x82 ?.txt");
    OemToCharBuffA(name, name, sizeof name - 1);
    EXPECT_EQ(std::string(name), "R\xE9sum\xE9 ?.txt");
    char box[] = "\xC9\xCD\xBB";
    // Bytes with no counterpart in the ANSI page come back as '?'.
    OemToCharBuffA(box, box, 3);
    EXPECT_EQ(std::string(box), "???");
}
