/*
 * Checks the clock, SYSTEMTIME and FILETIME conversions, local time by the host's zone, DOS date
 * and time packing, the runtime's _localtime64_s, and strftime-style formatting. The clock is
 * fixed at 2026-01-15 10:00:00 UTC, a Thursday, and the zone is UTC unless a HostZone object sets
 * another for the rest of its scope. MakeTime and TmOf build inputs, and FileTimeOf converts with
 * a recorded check. Describe prints every field, weekday included, so that a single string
 * comparison shows any field that differs.
 */
#include "platform/base/Time.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <cstdlib>
#include <string>

#include "platform/base/Clock.h"
#include "platform/base/LastError.h"
#include "platform/base/Utf.h"
#include "tests/support/TestSupport.h"

namespace {

// wDayOfWeek stays 0; conversions compute the weekday themselves, and round-trip checks copy it
// from the result.
SYSTEMTIME MakeTime(WORD year, WORD month, WORD day, WORD hour = 0, WORD minute = 0, WORD second = 0, WORD ms = 0)
{
    SYSTEMTIME st{};
    st.wYear = year;
    st.wMonth = month;
    st.wDay = day;
    st.wHour = hour;
    st.wMinute = minute;
    st.wSecond = second;
    st.wMilliseconds = ms;
    return st;
}

// %u for each WORD field; the longest possible text, a five-digit year included, fits in 64 chars.
std::string Describe(const SYSTEMTIME& st)
{
    char text[64];
    std::snprintf(text, sizeof text, "%04u-%02u-%02u %02u:%02u:%02u.%03u dow%u", st.wYear, st.wMonth, st.wDay, st.wHour,
                  st.wMinute, st.wSecond, st.wMilliseconds, st.wDayOfWeek);
    return text;
}

// EXPECT rather than ASSERT, so a refused conversion is reported and a zero FILETIME is returned
// for the caller to go on with.
FILETIME FileTimeOf(const SYSTEMTIME& st)
{
    FILETIME ft{};
    EXPECT_TRUE(SystemTimeToFileTime(&st, &ft));
    return ft;
}

// Sets the host's zone for one test and puts UTC back afterwards.
class HostZone {
public:
    // tzset makes the C runtime read TZ again at once; without it, local conversions could keep
    // the old zone.
    explicit HostZone(const char* zone)
    {
        setenv("TZ", zone, 1);
        tzset();
    }
    // Restores UTC even when an ASSERT leaves the test early, since the destructor still runs.
    ~HostZone()
    {
        setenv("TZ", "UTC", 1);
        tzset();
    }
};

// Central European rules written out, so no zone database is needed.
constexpr const char* CentralEurope = "CET-1CEST,M3.5.0,M10.5.0/3";

// timegm normalises t and fills tm_wday and tm_yday, which %a, %A and %j read. Its returned
// seconds are not needed.
std::tm TmOf(int year, int month, int day, int hour, int minute, int second)
{
    std::tm t{};
    t.tm_year = year - 1900;
    t.tm_mon = month - 1;
    t.tm_mday = day;
    t.tm_hour = hour;
    t.tm_min = minute;
    t.tm_sec = second;
    time_t unused = timegm(&t); // fills in the weekday and the day of the year
    (void)unused;
    return t;
}

} // namespace

TEST(Time, NowComesFromTheClock)
{
    SYSTEMTIME st;
    GetSystemTime(&st);
    // 2026-01-15 was a Thursday, so dow4; the milliseconds are zero on the fixed clock.
    EXPECT_EQ(Describe(st), "2026-01-15 10:00:00.000 dow4");
    GetLocalTime(&st);
    EXPECT_EQ(Describe(st), "2026-01-15 10:00:00.000 dow4");
    FILETIME ft;
    GetSystemTimeAsFileTime(&ft);
    EXPECT_EQ(platform::FileTimeToTicks(ft), testsupport::TestStartTicks());
    EXPECT_EQ(platform::UnixTimeNow(), testsupport::TestStartUnixSeconds);
    std::int64_t stored = 0;
    EXPECT_EQ(_time64(&stored), testsupport::TestStartUnixSeconds);
    EXPECT_EQ(stored, testsupport::TestStartUnixSeconds);

    // Created only after the UTC checks. In January the Central European zone is UTC+1, so the
    // same instant reads 11:00.
    HostZone zone(CentralEurope);
    GetLocalTime(&st);
    EXPECT_EQ(Describe(st), "2026-01-15 11:00:00.000 dow4");
}

TEST(Time, SystemTimesRoundTripThroughFileTimes)
{
    // The range runs from 1601-01-01, which is tick 0, up to year 30827, and includes a leap-day
    // time with milliseconds.
    const SYSTEMTIME cases[] = {
        MakeTime(1601, 1, 1),
        MakeTime(1970, 1, 1),
        MakeTime(2000, 2, 29, 23, 59, 59, 999),
        MakeTime(2026, 1, 15, 10, 0, 0),
        MakeTime(2107, 12, 31, 23, 59, 58),
        MakeTime(30827, 12, 31, 23, 59, 59, 999),
    };
    for (const SYSTEMTIME& st : cases) {
        FILETIME ft = FileTimeOf(st);
        SYSTEMTIME back{};
        ASSERT_TRUE(FileTimeToSystemTime(&ft, &back));
        SYSTEMTIME expected = st;
        // MakeTime leaves the weekday 0, so the computed one is copied in before comparing all the
        // other fields.
        expected.wDayOfWeek = back.wDayOfWeek;
        EXPECT_EQ(Describe(back), Describe(expected));
    }
    EXPECT_EQ(platform::FileTimeToTicks(FileTimeOf(MakeTime(1601, 1, 1))), 0);
    EXPECT_EQ(platform::FileTimeToTicks(FileTimeOf(MakeTime(2026, 1, 15, 10))), testsupport::TestStartTicks());
    SYSTEMTIME st;
    FILETIME leapDay = FileTimeOf(MakeTime(2024, 2, 29));
    FileTimeToSystemTime(&leapDay, &st);
    // 2024-02-29 was a Thursday.
    EXPECT_EQ(st.wDayOfWeek, 4);
}

TEST(Time, InvalidFieldsAndValuesAreRefused)
{
    // 2026 is a common year, so February 29 is refused, and April has 30 days. Hour 24, minute 60,
    // second 60 and 1000 ms are each one past their range.
    const SYSTEMTIME invalid[] = {
        MakeTime(1600, 12, 31), MakeTime(2026, 0, 1),        MakeTime(2026, 13, 1),
        MakeTime(2026, 2, 29),  MakeTime(2026, 4, 31),       MakeTime(2026, 1, 0),
        MakeTime(2026, 1, 1, 24), MakeTime(2026, 1, 1, 0, 60), MakeTime(2026, 1, 1, 0, 0, 60),
        MakeTime(2026, 1, 1, 0, 0, 0, 1000),
    };
    for (const SYSTEMTIME& st : invalid) {
        FILETIME ft{1, 1};
        SetLastError(0);
        EXPECT_FALSE(SystemTimeToFileTime(&st, &ft)) << Describe(st);
        EXPECT_EQ(GetLastError(), ERROR_INVALID_PARAMETER);
    }
    // The high word 0x80000000 sets the top bit of the 64-bit value, so it is refused rather than
    // turned into a date.
    FILETIME tooLarge{0, 0x80000000};
    SYSTEMTIME st;
    SetLastError(0);
    EXPECT_FALSE(FileTimeToSystemTime(&tooLarge, &st));
    EXPECT_EQ(GetLastError(), ERROR_INVALID_PARAMETER);
}

TEST(Time, LocalFileTimesFollowTheHostZoneAtThatInstant)
{
    HostZone zone(CentralEurope);
    struct Case {
        SYSTEMTIME universal;
        const char* local;
    };
    // Rule M3.5.0 switches on the last Sunday of March, 2026-03-29, at 02:00 local, which is 01:00
    // UTC. So 00:59:59 UTC reads 01:59:59 (UTC+1), while 01:00:00 UTC jumps to 03:00 (UTC+2). The
    // July row crosses midnight into the next day.
    const Case cases[] = {
        {MakeTime(2026, 1, 15, 10, 0, 0, 250), "2026-01-15 11:00:00.250 dow4"},
        {MakeTime(2026, 7, 1, 22, 30), "2026-07-02 00:30:00.000 dow4"},
        {MakeTime(2026, 3, 29, 0, 59, 59), "2026-03-29 01:59:59.000 dow0"},
        {MakeTime(2026, 3, 29, 1, 0, 0), "2026-03-29 03:00:00.000 dow0"},
    };
    for (const Case& c : cases) {
        FILETIME universal = FileTimeOf(c.universal);
        FILETIME local;
        ASSERT_TRUE(FileTimeToLocalFileTime(&universal, &local));
        SYSTEMTIME st;
        FileTimeToSystemTime(&local, &st);
        EXPECT_EQ(Describe(st), c.local);
        FILETIME back;
        ASSERT_TRUE(LocalFileTimeToFileTime(&local, &back));
        // Each local value must map back to exactly the UTC value it came from, even next to the
        // switch.
        EXPECT_EQ(CompareFileTime(&back, &universal), 0) << c.local;

        SYSTEMTIME direct;
        // A null zone means the host's zone, which must agree with the FILETIME path.
        ASSERT_TRUE(SystemTimeToTzSpecificLocalTime(nullptr, &c.universal, &direct));
        EXPECT_EQ(Describe(direct), c.local);
    }
}

TEST(Time, CompareFileTimeOrdersByTheWholeValue)
{
    // a is high 1, low 0xFFFFFFFF and b is high 2, low 0. Comparing the low words alone would put
    // a after b, but as whole 64-bit values a is smaller.
    FILETIME a{0xFFFFFFFF, 1};
    FILETIME b{0, 2};
    EXPECT_EQ(CompareFileTime(&a, &b), -1);
    EXPECT_EQ(CompareFileTime(&b, &a), 1);
    EXPECT_EQ(CompareFileTime(&a, &a), 0);
}

TEST(Time, DosDateTimesHaveTwoSecondStepsAndALimitedRange)
{
    FILETIME ft = FileTimeOf(MakeTime(2026, 1, 15, 10, 30, 45, 900));
    WORD date = 0;
    WORD time = 0;
    ASSERT_TRUE(FileTimeToDosDateTime(&ft, &date, &time));
    // Date packs the year minus 1980 from bit 9, the month from bit 5 and the day in the low 5
    // bits. Time packs the hour from bit 11, the minute from bit 5 and the seconds halved: 45 / 2
    // = 22.
    EXPECT_EQ(date, ((2026 - 1980) << 9) | (1 << 5) | 15);
    EXPECT_EQ(time, (10 << 11) | (30 << 5) | 22);
    FILETIME back;
    ASSERT_TRUE(DosDateTimeToFileTime(date, time, &back));
    SYSTEMTIME st;
    FileTimeToSystemTime(&back, &st);
    // Unpacking gives 22 * 2 = 44 seconds, and the 900 ms are gone.
    EXPECT_EQ(Describe(st), "2026-01-15 10:30:44.000 dow4");

    // The packed date covers 1980 through 2107, so one second before 1980 and the first day of
    // 2108 are both refused.
    for (const SYSTEMTIME& outside : {MakeTime(1979, 12, 31, 23, 59, 59), MakeTime(2108, 1, 1)}) {
        FILETIME far = FileTimeOf(outside);
        SetLastError(0);
        EXPECT_FALSE(FileTimeToDosDateTime(&far, &date, &time));
        EXPECT_EQ(GetLastError(), ERROR_INVALID_PARAMETER);
    }
    FILETIME first = FileTimeOf(MakeTime(1980, 1, 1));
    ASSERT_TRUE(FileTimeToDosDateTime(&first, &date, &time));
    // Year offset 0, month 1 and day 1 give 33, and midnight packs to 0.
    EXPECT_EQ(date, (1 << 5) | 1);
    EXPECT_EQ(time, 0);
    // Month 13 and second 60 do not exist.
    EXPECT_FALSE(DosDateTimeToFileTime((13 << 5) | 1, 0, &back));
    // A time of 30 means 60 seconds, since seconds are stored halved.
    EXPECT_FALSE(DosDateTimeToFileTime((1 << 5) | 1, 30, &back));
}

TEST(Time, LocalTimeOfRuntimeSeconds)
{
    std::tm t{};
    std::int64_t now = testsupport::TestStartUnixSeconds;
    ASSERT_EQ(_localtime64_s(&t, &now), 0);
    // tm_year counts from 1900 (126 is 2026), and tm_mon starts at 0.
    EXPECT_EQ(t.tm_year, 126);
    EXPECT_EQ(t.tm_mon, 0);
    EXPECT_EQ(t.tm_mday, 15);
    EXPECT_EQ(t.tm_hour, 10);
    std::int64_t before1970 = -1;
    // A time before 1970 is refused with EINVAL, and the fields are set to -1 rather than left as
    // they were.
    EXPECT_EQ(_localtime64_s(&t, &before1970), EINVAL);
    EXPECT_EQ(t.tm_year, -1);
    EXPECT_EQ(_localtime64_s(&t, nullptr), EINVAL);
}

TEST(Time, FormatsLikeTheWindowsRuntimeInTheCLocale)
{
    std::tm morning = TmOf(2026, 1, 15, 10, 0, 0);
    std::tm evening = TmOf(2026, 3, 5, 21, 7, 9);
    struct Case {
        const WCHAR* format;
        const std::tm& time;
        const char* expected;
    };
    const Case cases[] = {
        {u"%c", morning, "01/15/26 10:00:00"},
        {u"%c: ", evening, "03/05/26 21:07:09: "},
        {u"%#x", morning, "Thursday, January 15, 2026"},
        {u"%#x", evening, "Thursday, March 5, 2026"},
        {u"%x", evening, "03/05/26"},
        {u"%X", evening, "21:07:09"},
        {u"%Y-%m-%d %H:%M:%S", evening, "2026-03-05 21:07:09"},
        {u"%#d.%#m.%y", evening, "5.3.26"},
        {u"%a %A %b %B", evening, "Thu Thursday Mar March"},
        {u"%I %p|%j|%%", evening, "09 PM|064|%"},
        {u"%I %p", TmOf(2026, 1, 1, 0, 30, 0), "12 AM"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(platform::ToUtf8(platform::FormatTimeWide(c.format, c.time)), c.expected);

    WCHAR buffer[64];
    // The count excludes the terminator: "Thursday, January 15, 2026" is 26 characters.
    EXPECT_EQ(wcsftime(buffer, 64, u"%#x", &morning), 26u);
    EXPECT_EQ(std::u16string(buffer), u"Thursday, January 15, 2026");
    // When the text does not fit, the result is 0 and the buffer is left as an empty string.
    EXPECT_EQ(wcsftime(buffer, 10, u"%#x", &morning), 0u);
    EXPECT_EQ(buffer[0], 0);
}
