/*
 * Checks UTF-16 versions of C runtime and Win32 string calls against their usual rules: copying
 * and concatenating, measuring, comparing with and without case, searching, case mapping beyond
 * ASCII, parsing and printing integers, and formatting that stays within a given buffer size.
 * WCHAR takes char16_t literals, so every string here is written with the u prefix. Each test
 * stands alone and shares no state with the others.
 */
#include "platform/base/WideCrt.h"

#include <gtest/gtest.h>

#include <climits>
#include <string>

TEST(WideCrt, CopiesConcatenatesAndMeasures)
{
    WCHAR buffer[32];
    wcscpy(buffer, u"abc");
    wcscat(buffer, u"def");
    EXPECT_EQ(std::u16string(buffer), u"abcdef");
    // Appends at most 2 characters and then a terminator.
    wcsncat(buffer, u"ghijk", 2);
    EXPECT_EQ(std::u16string(buffer), u"abcdefgh");
    EXPECT_EQ(wcslen(buffer), 8u);

    WCHAR padded[6] = {u'x', u'x', u'x', u'x', u'x', u'x'};
    // Pads with zeros up to the count of 5, so index 5 keeps its 'x'.
    wcsncpy(padded, u"ab", 5);
    EXPECT_EQ(std::u16string(padded, 6), std::u16string(u"ab\0\0\0x", 6));
    // A source longer than the count gets no terminator. Index 3 is still zero from the previous
    // call's padding.
    wcsncpy(padded, u"abcdefgh", 3);
    EXPECT_EQ(std::u16string(padded, 4), std::u16string(u"abc\0", 4));

    // A null string measures 0 instead of failing.
    EXPECT_EQ(lstrlenW(nullptr), 0);
    WCHAR small[4];
    // The count of 4 includes the terminator, so only 3 characters are copied.
    lstrcpynW(small, u"abcdef", 4);
    EXPECT_EQ(std::u16string(small), u"abc");
    lstrcpyW(small, u"xy");
    EXPECT_EQ(std::u16string(small), u"xy");
}

TEST(WideCrt, ComparesWithAndWithoutCase)
{
    EXPECT_EQ(wcscmp(u"abc", u"abc"), 0);
    EXPECT_LT(wcscmp(u"abc", u"abd"), 0);
    EXPECT_GT(wcscmp(u"abc", u"ab"), 0);
    EXPECT_EQ(wcsncmp(u"abcX", u"abcY", 3), 0);
    EXPECT_EQ(_wcsicmp(u"Program Files", u"PROGRAM files"), 0);
    // Case folding also covers letters beyond ASCII, here A with diaeresis.
    EXPECT_EQ(_wcsicmp(u"\u00c4RGER", u"\u00e4rger"), 0);
    // Lower-case forms are compared, so '_' sorts before letters.
    EXPECT_LT(_wcsicmp(u"A_", u"aB"), 0);
    EXPECT_EQ(_wcsnicmp(u"TMP_one", u"tmp_two", 4), 0);
    EXPECT_EQ(lstrcmpiW(u"ZIP", u"zip"), 0);
    // A null string sorts before the empty string.
    EXPECT_LT(lstrcmpW(nullptr, u""), 0);
}

TEST(WideCrt, SearchesAndChangesCase)
{
    const WCHAR* path = u"C:\\dir\\file.txt";
    // Offsets in "C:\dir\file.txt": the first backslash is at 2, the last at 6, and "file" starts
    // at 7. Searching for 0 finds the terminator at the length, 15.
    EXPECT_EQ(wcschr(path, u'\\') - path, 2);
    EXPECT_EQ(wcsrchr(path, u'\\') - path, 6);
    EXPECT_EQ(wcschr(path, u'?'), nullptr);
    EXPECT_EQ(wcschr(path, 0) - path, 15);
    EXPECT_EQ(wcsstr(path, u"file") - path, 7);
    EXPECT_EQ(wcsstr(path, u"nope"), nullptr);
    WCHAR text[] = u"Mixed \u00c9\u00e9 \u0416";
    // Both calls change text in place and return it; the Cyrillic letter also changes case.
    EXPECT_EQ(std::u16string(_wcslwr(text)), u"mixed \u00e9\u00e9 \u0436");
    EXPECT_EQ(std::u16string(_wcsupr(text)), u"MIXED \u00c9\u00c9 \u0416");
    EXPECT_EQ(towlower(u'\u0130'), u'i');
    EXPECT_EQ(towupper(u'\u00df'), u'\u00df');
}

TEST(WideCrt, ParsesAndPrintsIntegers)
{
    // Leading blanks are skipped and parsing stops at the first non-digit. Overflow clamps to
    // INT_MAX or INT_MIN, and a null string gives 0.
    EXPECT_EQ(_wtoi(u"  42abc"), 42);
    EXPECT_EQ(_wtoi(u"-17"), -17);
    EXPECT_EQ(_wtoi(u"+8"), 8);
    EXPECT_EQ(_wtoi(u"x1"), 0);
    EXPECT_EQ(_wtoi(u"99999999999"), INT_MAX);
    EXPECT_EQ(_wtoi(u"-99999999999"), INT_MIN);
    EXPECT_EQ(_wtoi(nullptr), 0);
    EXPECT_EQ(_wtol(u"-2147483648"), INT32_MIN);
    EXPECT_EQ(_wtoi64(u"9000000000"), 9000000000LL);
    EXPECT_EQ(_wtoi64(u"-9223372036854775808"), INT64_MIN);

    WCHAR buffer[40];
    EXPECT_EQ(std::u16string(_itow(-123, buffer, 10)), u"-123");
    EXPECT_EQ(std::u16string(_itow(255, buffer, 16)), u"ff");
    // Outside base 10 the value is printed as unsigned 32 bits, so -1 in hex is "ffffffff" with no
    // minus sign.
    EXPECT_EQ(std::u16string(_itow(-1, buffer, 16)), u"ffffffff");
    EXPECT_EQ(std::u16string(_itow(5, buffer, 2)), u"101");
    EXPECT_EQ(std::u16string(_itow(INT_MIN, buffer, 10)), u"-2147483648");
}

TEST(WideCrt, FormattingCallsKeepWithinTheirBuffers)
{
    WCHAR buffer[8];
    // The count of 8 includes the terminator; the return is the 5 characters written.
    EXPECT_EQ(swprintf(buffer, 8, u"%d-%s", 12, u"ab"), 5);
    EXPECT_EQ(std::u16string(buffer), u"12-ab");
    // Too long: cut, terminated, -1.
    EXPECT_EQ(swprintf(buffer, 8, u"%s", u"0123456789"), -1);
    EXPECT_EQ(std::u16string(buffer), u"0123456");

    WCHAR fixed[5] = {u'x', u'x', u'x', u'x', u'x'};
    // Exactly 4 characters fill the count, so no terminator is written and fixed[4] keeps its 'x'.
    // Six characters do not fit and give -1.
    EXPECT_EQ(_snwprintf(fixed, 4, u"%s", u"abcd"), 4);
    EXPECT_EQ(fixed[3], u'd');
    EXPECT_EQ(fixed[4], u'x');
    EXPECT_EQ(_snwprintf(fixed, 4, u"%s", u"abcdef"), -1);
    // With room left, the terminator is written after "7".
    EXPECT_EQ(_snwprintf(fixed, 4, u"%d", 7), 1);
    EXPECT_EQ(std::u16string(fixed), u"7");

    std::u16string big(1500, u'w');
    WCHAR large[1100];
    // The output stops at 1023 characters even though the buffer holds 1100.
    EXPECT_EQ(wsprintfW(large, u"%s", big.c_str()), 1023);
    EXPECT_EQ(wcslen(large), 1023u);
    EXPECT_EQ(wsprintfW(large, u"%s %S", u"wide", "narrow"), 11);
    EXPECT_EQ(std::u16string(large), u"wide narrow");
}
