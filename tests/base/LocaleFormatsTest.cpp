/*
 * Checks the Win32-style date and time formatting calls against US English patterns, flags and
 * explicit pictures. At builds a SYSTEMTIME, and Time and Date pass it to GetTimeFormatW or
 * GetDateFormatW with a 64-unit buffer, then turn the result into UTF-8 so tables of expected text
 * can be compared. Later tests cover other sources of the patterns: the environment profile, a
 * settings file written under the test prefix, and a null time read from the fixed clock. The
 * remaining tests cover buffer sizing, the error code of each refused call, and the ANSI entry
 * points. TheProfileGivesThePatterns changes shared environment state, and its steps only make
 * sense in the order written.
 */
#include "platform/base/LocaleFormats.h"

#include <gtest/gtest.h>

#include <string>

#include "platform/base/EnvironmentProfile.h"
#include "platform/base/LastError.h"
#include "platform/base/Utf.h"
#include "tests/support/TestSupport.h"

namespace {

// Milliseconds stay zero; second defaults to 0 so most rows can leave it out.
SYSTEMTIME At(WORD year, WORD month, WORD day, WORD hour, WORD minute, WORD second = 0)
{
    SYSTEMTIME t{};
    t.wYear = year;
    t.wMonth = month;
    t.wDay = day;
    t.wHour = hour;
    t.wMinute = minute;
    t.wSecond = second;
    t.wDayOfWeek = 6; // wrong on purpose: the weekday is computed, never taken from the caller
    return t;
}

// A null picture makes the call use the locale's own time pattern as shaped by the flags. A zero
// return, which means failure, becomes "<failed>" so that a failing row shows a readable mismatch
// rather than whatever the buffer held.
std::string Time(DWORD flags, const SYSTEMTIME& t, const char16_t* picture = nullptr)
{
    WCHAR buffer[64];
    int n = GetTimeFormatW(LOCALE_USER_DEFAULT, flags, &t, picture, buffer, 64);
    return n ? platform::ToUtf8(buffer) : "<failed>";
}

// Same as Time, for dates; with no picture the flags choose the short, long or year-month pattern.
std::string Date(DWORD flags, const SYSTEMTIME& t, const char16_t* picture = nullptr)
{
    WCHAR buffer[64];
    int n = GetDateFormatW(LOCALE_USER_DEFAULT, flags, &t, picture, buffer, 64);
    return n ? platform::ToUtf8(buffer) : "<failed>";
}

// One row of the time table; picture is null when the locale pattern is meant, and expected is
// UTF-8.
struct TimeCase {
    DWORD flags;
    const char16_t* picture;
    SYSTEMTIME time;
    const char* expected;
};

TEST(LocaleFormats, TimesFollowTheUsPatternAndTheFlags)
{
    // Rows pin the rules the pattern engine keeps: 14:59:59 with TIME_NOMINUTESORSECONDS gives "2
    // PM", so parts are dropped and never rounded; TIME_NOSECONDS also removes the ":ss" and its
    // separator from an explicit picture ("19:04"); a single "t" gives only the first marker
    // letter ("P"); quoted text is copied literally, with '' standing for one quote.
    const TimeCase cases[] = {
        {0, nullptr, At(2026, 1, 15, 9, 5, 7), "9:05:07 AM"},
        {TIME_NOSECONDS, nullptr, At(2026, 1, 15, 9, 5, 7), "9:05 AM"},
        {TIME_NOSECONDS, nullptr, At(2026, 1, 15, 0, 0), "12:00 AM"},   // midnight is 12 in the morning
        {TIME_NOSECONDS, nullptr, At(2026, 1, 15, 12, 30), "12:30 PM"}, // noon is 12 in the afternoon
        {TIME_NOSECONDS, nullptr, At(2026, 1, 15, 23, 59), "11:59 PM"},
        {TIME_NOMINUTESORSECONDS, nullptr, At(2026, 1, 15, 14, 59, 59), "2 PM"},
        {TIME_NOTIMEMARKER, nullptr, At(2026, 1, 15, 14, 3), "2:03:00"},
        {TIME_FORCE24HOURFORMAT, nullptr, At(2026, 1, 15, 14, 3), "14:03:00"},
        {0, u"h:mm tt", At(2026, 1, 15, 7, 45), "7:45 AM"},
        {0, u"HH'h'mm", At(2026, 1, 15, 7, 45), "07h45"},
        {0, u"hh:mm:ss t", At(2026, 1, 15, 19, 4, 9), "07:04:09 P"},
        {TIME_NOSECONDS, u"H:mm:ss", At(2026, 1, 15, 19, 4, 9), "19:04"},
        {TIME_NOTIMEMARKER, u"tt h:mm", At(2026, 1, 15, 19, 4), "7:04"},   // a leading marker takes the blank after it
        {0, u"'It''s' h", At(2026, 1, 15, 19, 4), "It's 7"},
    };
    for (const TimeCase& c : cases) {
        // Labels any failure with the expected text, since the rows carry no name.
        SCOPED_TRACE(c.expected);
        EXPECT_EQ(Time(c.flags, c.time, c.picture), c.expected);
    }
}

struct DateCase {
    DWORD flags;
    const char16_t* picture;
    SYSTEMTIME date;
    const char* expected;
};

TEST(LocaleFormats, DatesFollowTheUsPatternsAndPictures)
{
    // The long date pads the day to two digits ("January 05"), 2024-02-29 checks a leap day and
    // its weekday, and "g" in a picture gives the era. 1601-01-01 is accepted here, while year
    // 1600 is refused further down.
    const DateCase cases[] = {
        {0, nullptr, At(2026, 1, 15, 10, 0), "1/15/2026"},
        {DATE_SHORTDATE, nullptr, At(2026, 12, 3, 10, 0), "12/3/2026"},
        {DATE_LONGDATE, nullptr, At(2026, 1, 5, 10, 0), "Monday, January 05, 2026"},
        {DATE_LONGDATE, nullptr, At(2024, 2, 29, 10, 0), "Thursday, February 29, 2024"},
        {DATE_YEARMONTH, nullptr, At(2026, 3, 1, 10, 0), "March, 2026"},
        {0, u"M/d/yyyy", At(1999, 7, 4, 0, 0), "7/4/1999"},
        {0, u"dd.MM.yy", At(2007, 7, 4, 0, 0), "04.07.07"},
        {0, u"ddd, MMM d", At(2026, 1, 18, 0, 0), "Sun, Jan 18"},
        {0, u"yyyy-MM-dd 'at' g", At(1601, 1, 1, 0, 0), "1601-01-01 at A.D."},
    };
    for (const DateCase& c : cases) {
        SCOPED_TRACE(c.expected);
        EXPECT_EQ(Date(c.flags, c.date, c.picture), c.expected);
    }
}

TEST(LocaleFormats, TheProfileGivesThePatterns)
{
    // The profile set here replaces the US patterns, so DATE_SHORTDATE yields "2026-01-15" and
    // TIME_NOSECONDS cuts "HH:mm:ss" to "09:05".
    auto profile = platform::ui::DefaultEnvironment();
    profile.shortDatePattern = u"yyyy-MM-dd";
    profile.timePattern = u"HH:mm:ss";
    platform::ui::SetEnvironment(profile);
    EXPECT_EQ(Date(DATE_SHORTDATE, At(2026, 1, 15, 9, 5)), "2026-01-15");
    EXPECT_EQ(Time(TIME_NOSECONDS, At(2026, 1, 15, 9, 5)), "09:05");
    // After the reset, the file written next is expected to supply the short date and the markers,
    // while the time pattern is back to the US one: 21:05 gives "9:05 pm". Flags 0 on a date picks
    // the short date, here "d MMM yyyy".
    platform::ui::ResetEnvironment();
    testsupport::WriteFile(testsupport::Prefix() / "environment.ini", "ShortDate=d MMM yyyy\nAM=am\nPM=pm\n");
    EXPECT_EQ(Date(0, At(2026, 1, 15, 9, 5)), "15 Jan 2026");
    EXPECT_EQ(Time(TIME_NOSECONDS, At(2026, 1, 15, 21, 5)), "9:05 pm");
}

TEST(LocaleFormats, ANullTimeIsNow)
{
    WCHAR buffer[32];
    // A null SYSTEMTIME makes the call format the current moment.
    ASSERT_GT(GetDateFormatW(LOCALE_USER_DEFAULT, DATE_SHORTDATE, nullptr, nullptr, buffer, 32), 0);
    EXPECT_EQ(platform::ToUtf8(buffer), "1/15/2026"); // the tests' fixed clock, in UTC
    ASSERT_GT(GetTimeFormatW(LOCALE_USER_DEFAULT, TIME_NOSECONDS, nullptr, nullptr, buffer, 32), 0);
    // The fixed clock reads 10:00 UTC, so the US time pattern without seconds gives "10:00 AM".
    EXPECT_EQ(platform::ToUtf8(buffer), "10:00 AM");
}

TEST(LocaleFormats, BuffersFollowTheSizeRules)
{
    SYSTEMTIME t = At(2026, 1, 15, 9, 5);
    // Size 0 asks for the length, the null included, and writes nothing.
    EXPECT_EQ(GetTimeFormatW(LOCALE_USER_DEFAULT, TIME_NOSECONDS, &t, nullptr, nullptr, 0), 8);
    // "9:05 AM" is 7 units and "1/15/2026" is 9, so with the terminator the length queries return
    // 8 and 10.
    EXPECT_EQ(GetDateFormatW(LOCALE_USER_DEFAULT, DATE_SHORTDATE, &t, nullptr, nullptr, 0), 10);
    WCHAR exact[8];
    // A buffer of exactly the reported length succeeds and returns that same count.
    EXPECT_EQ(GetTimeFormatW(LOCALE_USER_DEFAULT, TIME_NOSECONDS, &t, nullptr, exact, 8), 8);
    EXPECT_EQ(platform::ToUtf8(exact), "9:05 AM");
    // Eight letters plus the terminator fill all 9 units. The short date needs 10 units, one more
    // than this buffer holds.
    WCHAR shortBuffer[9] = u"untouche";
    // Cleared first so the check sees the code set by this call and not one left over from
    // earlier.
    SetLastError(0);
    EXPECT_EQ(GetDateFormatW(LOCALE_USER_DEFAULT, DATE_SHORTDATE, &t, nullptr, shortBuffer, 9), 0);
    EXPECT_EQ(GetLastError(), ERROR_INSUFFICIENT_BUFFER);
    SetLastError(0);
    // With flags 0 the seconds stay, giving "9:05:00 AM", which needs 11 units against a size of
    // 3.
    EXPECT_EQ(GetTimeFormatW(LOCALE_USER_DEFAULT, 0, &t, nullptr, shortBuffer, 3), 0);
    EXPECT_EQ(GetLastError(), ERROR_INSUFFICIENT_BUFFER);
}

// One refused call: date picks GetDateFormatW over GetTimeFormatW, size is the length passed in
// place of the buffer's real 32, and error is the code GetLastError must report.
struct BadCase {
    const char* what;
    bool date;
    LCID locale;
    DWORD flags;
    SYSTEMTIME time;
    const char16_t* picture;
    int size;
    DWORD error;
};

TEST(LocaleFormats, BadCallsFailWithTheirError)
{
    SYSTEMTIME good = At(2026, 1, 15, 9, 5);
    // Time calls check only the time fields and date calls only the date fields. 2100 is divisible
    // by 100 but not by 400, so it has no February 29. Flag errors come from asking for two kinds
    // of date at once, from a picture combined with a kind, or from a bit the time call does not
    // know.
    const BadCase cases[] = {
        {"hour 24", false, LOCALE_USER_DEFAULT, 0, At(2026, 1, 15, 24, 0), nullptr, 32, ERROR_INVALID_PARAMETER},
        {"minute 60", false, LOCALE_USER_DEFAULT, 0, At(2026, 1, 15, 9, 60), nullptr, 32, ERROR_INVALID_PARAMETER},
        {"February 30", true, LOCALE_USER_DEFAULT, 0, At(2026, 2, 30, 0, 0), nullptr, 32, ERROR_INVALID_PARAMETER},
        {"February 29 of a common year", true, LOCALE_USER_DEFAULT, 0, At(2100, 2, 29, 0, 0), nullptr, 32, ERROR_INVALID_PARAMETER},
        {"month 13", true, LOCALE_USER_DEFAULT, 0, At(2026, 13, 1, 0, 0), nullptr, 32, ERROR_INVALID_PARAMETER},
        {"year 1600", true, LOCALE_USER_DEFAULT, 0, At(1600, 12, 31, 0, 0), nullptr, 32, ERROR_INVALID_PARAMETER},
        {"unknown locale", true, 0x0407, 0, good, nullptr, 32, ERROR_INVALID_PARAMETER},
        {"negative size", false, LOCALE_USER_DEFAULT, 0, good, nullptr, -1, ERROR_INVALID_PARAMETER},
        {"short and long", true, LOCALE_USER_DEFAULT, DATE_SHORTDATE | DATE_LONGDATE, good, nullptr, 32, ERROR_INVALID_FLAGS},
        {"picture and a kind", true, LOCALE_USER_DEFAULT, DATE_SHORTDATE, good, u"M/d", 32, ERROR_INVALID_FLAGS},
        {"unknown time flag", false, LOCALE_USER_DEFAULT, 0x100, good, nullptr, 32, ERROR_INVALID_FLAGS},
    };
    for (const BadCase& c : cases) {
        SCOPED_TRACE(c.what);
        WCHAR buffer[32];
        SetLastError(0);
        // The buffer is always 32 units; only the size argument varies, so the -1 row tests the
        // argument alone.
        int n = c.date ? GetDateFormatW(c.locale, c.flags, &c.time, c.picture, buffer, c.size)
                       : GetTimeFormatW(c.locale, c.flags, &c.time, c.picture, buffer, c.size);
        EXPECT_EQ(n, 0);
        EXPECT_EQ(GetLastError(), c.error);
    }
}

TEST(LocaleFormats, AnsiCallsGiveTheSameTextInBytes)
{
    // A mail header's date: US English named explicitly, a 24-hour time without marker.
    SYSTEMTIME t = At(2026, 1, 15, 9, 5, 7);
    char date[32], time[32];
    // The comma is quoted in the picture. "Thu, 15 Jan 2026" is 16 bytes plus the terminator, so
    // 17 is returned; counts are in bytes for the A calls.
    EXPECT_EQ(GetDateFormatA(0x0409, 0, &t, "ddd',' dd MMM yyyy", date, 32), 17);
    EXPECT_STREQ(date, "Thu, 15 Jan 2026");
    EXPECT_EQ(GetTimeFormatA(0x0409, TIME_FORCE24HOURFORMAT, &t, "HH':'mm':'ss", time, 32), 9);
    EXPECT_STREQ(time, "09:05:07");
    // A length query through the A call gives the same 8 as the wide call for "9:05 AM".
    EXPECT_EQ(GetTimeFormatA(LOCALE_USER_DEFAULT, TIME_NOSECONDS, &t, nullptr, nullptr, 0), 8);
    SetLastError(0);
    // The short date "1/15/2026" needs 10 bytes, more than the 5 offered.
    EXPECT_EQ(GetDateFormatA(LOCALE_USER_DEFAULT, 0, &t, nullptr, date, 5), 0);
    EXPECT_EQ(GetLastError(), ERROR_INSUFFICIENT_BUFFER);
    SYSTEMTIME bad = At(2026, 2, 30, 0, 0);
    EXPECT_EQ(GetDateFormatA(LOCALE_USER_DEFAULT, 0, &bad, nullptr, date, 32), 0);
    EXPECT_EQ(GetLastError(), ERROR_INVALID_PARAMETER);
}

} // namespace
