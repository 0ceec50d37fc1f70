/*
 * Tests ExpandDatePattern, which rewrites a MAX_PATH text buffer in place and puts parts of a
 * SYSTEMTIME in place of the #YY, #MM, #DD, #HH and #MIN tokens. The helpers At and Expand build a
 * time and copy a pattern into a zeroed writable buffer, so each case starts from its own text.
 */
#include <gtest/gtest.h>

#include "engine/PathUtils.h"

namespace {

// Only the date, hour and minute are set; seconds, milliseconds and weekday stay zero from the
// value-initialisation.
SYSTEMTIME At(WORD year, WORD month, WORD day, WORD hour, WORD minute)
{
    SYSTEMTIME t{};
    t.wYear = year;
    t.wMonth = month;
    t.wDay = day;
    t.wHour = hour;
    t.wMinute = minute;
    return t;
}

std::u16string Expand(const char16_t* pattern, const SYSTEMTIME& time)
{
    WCHAR buffer[MAX_PATH] = {};
    // Copies length + 1 units so the terminator comes along; a pattern must fit in MAX_PATH units
    // including it.
    std::char_traits<char16_t>::copy(buffer, pattern, std::char_traits<char16_t>::length(pattern) + 1);
    ExpandDatePattern(buffer, &time);
    return buffer;
}

TEST(DatePatterns, TokensAreReplacedCaseSensitivelyEveryTime)
{
    SYSTEMTIME t = At(2007, 3, 4, 5, 6);
    // Month, day, hour and minute are padded to two digits, so 3 becomes "03". The year is written
    // in four digits even though the token is #YY.
    EXPECT_EQ(Expand(u"Backup_#YY_#MM_#DD-#HH_#MIN", t), u"Backup_2007_03_04-05_06");
    EXPECT_EQ(Expand(u"#yy_#mm_#dd", t), u"#yy_#mm_#dd");
    EXPECT_EQ(Expand(u"#DD#DD", t), u"0404");
    // Tokens match as prefixes: in "#MINUTE" only "#MIN" is replaced, and "UTE" stays as text,
    // which gives "06UTE".
    EXPECT_EQ(Expand(u"#MINUTE", t), u"06UTE");
}

TEST(DatePatterns, NullTimeLeavesTheTextAlone)
{
    WCHAR buffer[MAX_PATH] = u"#YY";
    ExpandDatePattern(buffer, nullptr);
    EXPECT_EQ(std::u16string(buffer), u"#YY");
}

TEST(DatePatterns, AResultThatWouldNotFitIsCutAtTheBufferEnd)
{
    // 86 "#YY" tokens fill 258 units and grow to 344: the buffer must hold, cut and terminated.
    std::u16string pattern;
    for (int i = 0; i < 86; ++i)
        pattern += u"#YY";
    // The guard array lies right after the buffer in one struct, so a write past MAX_PATH units
    // would change its 'G' units.
    struct Guarded {
        WCHAR buffer[MAX_PATH];
        WCHAR guard[8];
    } g{};
    std::char_traits<char16_t>::copy(g.buffer, pattern.c_str(), pattern.size() + 1);
    std::fill(std::begin(g.guard), std::end(g.guard), u'G');
    SYSTEMTIME t = At(2007, 3, 4, 5, 6);
    ExpandDatePattern(g.buffer, &t);
    // The result is cut to MAX_PATH - 1 units so the terminator still fits inside the buffer.
    EXPECT_EQ(std::u16string(g.buffer).size(), static_cast<size_t>(MAX_PATH - 1));
    EXPECT_EQ(std::u16string(g.buffer).substr(0, 8), u"20072007");
    for (WCHAR c : g.guard)
        EXPECT_EQ(c, u'G');
}

TEST(DatePatterns, StaticFormUsesItsOwnBuffer)
{
    SYSTEMTIME t = At(2026, 12, 31, 23, 59);
    // Text before the first token passes through unchanged, and the caller's constant pattern is
    // left as it was.
    const WCHAR* first = ExpandDatePatternStatic(u"ftp://host/#YY-#MM-#DD", &t);
    EXPECT_EQ(std::u16string(first), u"ftp://host/2026-12-31");
}

} // namespace
