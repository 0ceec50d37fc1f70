#include "platform/base/Printf.h"

#include <gtest/gtest.h>

#include <climits>
#include <cstdint>

#include "platform/base/Utf.h"

using platform::FormatNarrow;
using platform::FormatWide;
using platform::ToUtf8;

namespace {

// got holds text already formatted, so every FormatWide call in a table runs when the vector is
// built, before any comparison.
struct Case {
    std::u16string got;
    const char* expected;
};

// Rows carry no label, so a failure is reported by its index in the table.
void ExpectAll(const std::vector<Case>& cases)
{
    for (std::size_t i = 0; i < cases.size(); ++i)
        EXPECT_EQ(ToUtf8(cases[i].got), cases[i].expected) << "case " << i;
}

} // namespace

TEST(Printf, IntegersFollowWidthPrecisionAndFlags)
{
    // Worked rules: with a precision, the 0 flag is ignored and "%08.3d" of 7 pads with spaces;
    // "%.0d" of 0 prints no digit; "%hd" of 70000 keeps the low 16 bits, 70000 - 65536 = 4464;
    // "%hhd" of 200 gives 200 - 256 = -56; "%#x" adds no prefix to 0; and "%#010x" counts the "0x"
    // within the width of 10.
    ExpectAll({
        {FormatWide(u"%d", 42), "42"},
        {FormatWide(u"%d", -42), "-42"},
        {FormatWide(u"%5d|", 42), "   42|"},
        {FormatWide(u"%-5d|", 42), "42   |"},
        {FormatWide(u"%05d", -42), "-0042"},
        {FormatWide(u"%+d %+d", 5, -5), "+5 -5"},
        {FormatWide(u"% d", 5), " 5"},
        {FormatWide(u"%.2d", 7), "07"},
        {FormatWide(u"%.4d", 2026), "2026"},
        {FormatWide(u"%8.3d|", 7), "     007|"},
        {FormatWide(u"%08.3d|", 7), "     007|"},
        {FormatWide(u"%.0d|", 0), "|"},
        {FormatWide(u"%i", INT_MIN), "-2147483648"},
        {FormatWide(u"%u", 4294967295u), "4294967295"},
        {FormatWide(u"%u", -1), "4294967295"},
        {FormatWide(u"%x %X", 0xbeefu, 0xbeefu), "beef BEEF"},
        {FormatWide(u"%#x %#X %#x", 255u, 255u, 0u), "0xff 0XFF 0"},
        {FormatWide(u"%#o %o", 8u, 8u), "010 10"},
        {FormatWide(u"%#010x", 255u), "0x000000ff"},
        {FormatWide(u"%hd", 70000), "4464"},
        {FormatWide(u"%hu", -1), "65535"},
        {FormatWide(u"%hhd", 200), "-56"},
        {FormatWide(u"%ld", -7), "-7"},
        {FormatWide(u"%lu", 0xFFFFFFFFu), "4294967295"},
        {FormatWide(u"%I64d", static_cast<long long>(-9000000000LL)), "-9000000000"},
        {FormatWide(u"%I64u", 18446744073709551615ULL), "18446744073709551615"},
        {FormatWide(u"%lld", LLONG_MIN), "-9223372036854775808"},
        {FormatWide(u"%I64X", 0x123456789ABCULL), "123456789ABC"},
        {FormatWide(u"%I32d", -3), "-3"},
        {FormatWide(u"%Iu", static_cast<std::size_t>(1) << 40), "1099511627776"},
    });
}

TEST(Printf, StarTakesWidthAndPrecisionFromArguments)
{
    // A negative width from * means left-justify with its absolute value; a negative precision
    // from * counts as no precision, so "abc" prints whole. 2.25 is exact in binary, so the
    // expected "2.2" records how a halfway case is rounded.
    ExpectAll({
        {FormatWide(u"%*d|", 6, 42), "    42|"},
        {FormatWide(u"%*d|", -6, 42), "42    |"},
        {FormatWide(u"%.*d", 3, 5), "005"},
        {FormatWide(u"%*.*s|", 6, 2, u"abcdef"), "    ab|"},
        {FormatWide(u"%.*s|", -1, u"abc"), "abc|"},
        {FormatWide(u"%.*f", 1, 2.25), "2.2"},
    });
}

TEST(Printf, FloatingPointUsesCConventionsAndThreeDigitExponents)
{
    // Exponents always have three digits. %g uses the exponent form when the exponent is below -4
    // or at least the precision of 6: 100000 (exponent 5) stays plain, while 1234567 (exponent 6)
    // becomes "1.23457e+006". "%#.0f" keeps the point.
    ExpectAll({
        {FormatWide(u"%f", 1.5), "1.500000"},
        {FormatWide(u"%.1f", 12.345), "12.3"},
        {FormatWide(u"%.2f", -0.005), "-0.01"},
        {FormatWide(u"%8.2f|", 3.14159), "    3.14|"},
        {FormatWide(u"%-8.2f|", 3.14159), "3.14    |"},
        {FormatWide(u"%08.2f", -3.14159), "-0003.14"},
        {FormatWide(u"%+.0f", 2.0), "+2"},
        {FormatWide(u"%#.0f", 2.0), "2."},
        {FormatWide(u"%e", 12345.678), "1.234568e+004"},
        {FormatWide(u"%E", 0.00012), "1.200000E-004"},
        {FormatWide(u"%g", 0.0001), "0.0001"},
        {FormatWide(u"%g", 1e20), "1e+020"},
        {FormatWide(u"%g", 100000.0), "100000"},
        {FormatWide(u"%g", 1234567.0), "1.23457e+006"},
        {FormatWide(u"%G", 1e-10), "1E-010"},
        {FormatWide(u"%.3g", 3.14159), "3.14"},
        {FormatWide(u"%Lf", 2.5L), "2.500000"},
    });
}

TEST(Printf, WideFormatTakesWideTextForLowerCaseAndNarrowForUpperCase)
{
    // In the wide formatter, %s and %c take WCHAR text, %S, %hs, %C and %hc take narrow text, and
    // %ls, %ws and %lc are wide in both versions. The narrow byte 0xE9 comes out as U+00E9.
    ExpectAll({
        {FormatWide(u"%s", u"wide"), "wide"},
        {FormatWide(u"%ls", u"wide"), "wide"},
        {FormatWide(u"%ws", u"wide"), "wide"},
        {FormatWide(u"%S", "narrow"), "narrow"},
        {FormatWide(u"%hs", "narrow"), "narrow"},
        {FormatWide(u"%c%c", u'A', u'\u00e9'), "A\u00e9"},
        {FormatWide(u"%C", 'n'), "n"},
        {FormatWide(u"%hc", 'h'), "h"},
        {FormatWide(u"%lc", u'\u20ac'), "\u20ac"},
        {FormatWide(u"%S", "caf\xe9"), "caf\u00e9"},
        {FormatWide(u"%s", u"\u20ac10"), "\u20ac10"},
    });
}

TEST(Printf, NarrowFormatTakesNarrowTextForLowerCaseAndWideForUpperCase)
{
    // The narrow formatter swaps the meanings: %s and %c are narrow, and %S and %C take wide text,
    // which is converted to bytes.
    EXPECT_EQ(FormatNarrow("%s", "narrow"), "narrow");
    EXPECT_EQ(FormatNarrow("%S|%ls", u"wide", u"too"), "wide|too");
    EXPECT_EQ(FormatNarrow("%c%C", 'a', u'b'), "ab");
    EXPECT_EQ(FormatNarrow("%hs", "short"), "short");
    // Characters beyond Latin-1 have no byte in the "C" locale.
    EXPECT_EQ(FormatNarrow("%S", u"\u00e9\u20ac"), "\xe9?");
    // Width, precision and flags act the same in the narrow version as in the wide one.
    EXPECT_EQ(FormatNarrow("%5.1f|%-4d|%04X", 2.25, 7, 0xABu), "  2.2|7   |00AB");
}

TEST(Printf, TextWidthPrecisionAndNullArguments)
{
    // The 0 flag also pads text ("000ab"). Precision cuts text before the width pads it ("%5.1S"
    // gives "    x"). A null text pointer prints "(null)" for both widths.
    ExpectAll({
        {FormatWide(u"%8s|", u"abc"), "     abc|"},
        {FormatWide(u"%-8s|", u"abc"), "abc     |"},
        {FormatWide(u"%.2s|", u"abc"), "ab|"},
        {FormatWide(u"%5.1S|", "xyz"), "    x|"},
        {FormatWide(u"%05s", u"ab"), "000ab"},
        {FormatWide(u"%s", static_cast<const WCHAR*>(nullptr)), "(null)"},
        {FormatWide(u"%S", static_cast<const char*>(nullptr)), "(null)"},
        {FormatWide(u"[%3c]", u'x'), "[  x]"},
    });
    EXPECT_EQ(FormatNarrow("%s", static_cast<const char*>(nullptr)), "(null)");
}

TEST(Printf, PointerPercentAndRefusedConversions)
{
    int counted = 1234;
    // %p prints 16 upper-case hex digits, null included. "%%" gives one percent sign, and a lone %
    // at the end is dropped.
    ExpectAll({
        {FormatWide(u"%p", reinterpret_cast<void*>(0xABCDEFu)), "0000000000ABCDEF"},
        {FormatWide(u"%p", nullptr), "0000000000000000"},
        {FormatWide(u"100%%"), "100%"},
        {FormatWide(u"a%nb%d", &counted, 5), "ab5"},
        {FormatWide(u"trailing %"), "trailing "},
    });
    EXPECT_EQ(counted, 1234);
    // A null format yields an empty string.
    EXPECT_EQ(FormatWide(nullptr), u"");
}

TEST(Printf, ArgumentsAfterTextStayAligned)
{
    // Wide text, int, narrow text, a 64-bit value, a double and a character in one call: each must
    // be fetched at its own size for the later ones to print right.
    EXPECT_EQ(ToUtf8(FormatWide(u"%s=%d, %S=%I64u, %.2f, %c", u"a", 1, "b", 2ULL, 0.5, u'z')),
              "a=1, b=2, 0.50, z");
}
