/*
 * Converts between tick counts, FILETIME, SYSTEMTIME, DOS date-times and Unix seconds, and formats
 * std::tm values as wide text. Ticks count from 1601-01-01 UTC, as a FILETIME's 64-bit value does.
 * Calendar fields come from the day-number helpers DaysFromCivil and CivilFromDays, and local time
 * comes from the host's localtime_r through LocalOffsetAt. The public calls check pointers and
 * ranges first and fail through Fail, which sets ERROR_INVALID_PARAMETER. The zone and DOS
 * conversions are built on the plain FILETIME and SYSTEMTIME ones.
 */
#include "platform/base/Time.h"

#include <cerrno>

#include "platform/base/Clock.h"
#include "platform/base/LastError.h"

namespace {

constexpr std::int64_t SecondsPerDay = 86400;
// Days from 1601-01-01 to 1970-01-01.
constexpr std::int64_t DaysBefore1970 = 134774;
// Largest FILETIME value ReadFileTime accepts, so every accepted value fits a signed tick count.
constexpr std::int64_t MaxTicks = INT64_MAX;

// Division that rounds toward negative infinity, where C++ '/' truncates toward zero.
// FloorDivide(-7, 2) has q = -3, remainder -1 and differing signs, so it returns -4; a negative
// tick count therefore rounds to the earlier whole second.
std::int64_t FloorDivide(std::int64_t a, std::int64_t b)
{
    std::int64_t q = a / b;
    return (a % b != 0 && (a < 0) != (b < 0)) ? q - 1 : q;
}

// Days since 1970-01-01 of a date of the proleptic Gregorian calendar.
std::int64_t DaysFromCivil(std::int64_t year, unsigned month, unsigned day)
{
    // Counts years from March so the leap day falls last in the year; January and February belong
    // to the previous year.
    year -= month <= 2 ? 1 : 0;
    // Eras are 400-year blocks of 146097 days (400 × 365 + 97 leap days); subtracting 399 first
    // makes the division floor for negative years.
    std::int64_t era = (year >= 0 ? year : year - 399) / 400;
    auto yearOfEra = static_cast<unsigned>(year - era * 400);
    // Day of the March-based year: (153 × m + 2) / 5 gives the days before month m, with March as
    // m = 0.
    unsigned dayOfYear = (153 * (month > 2 ? month - 3 : month + 9) + 2) / 5 + day - 1;
    unsigned dayOfEra = yearOfEra * 365 + yearOfEra / 4 - yearOfEra / 100 + dayOfYear;
    // Tracing 1970-01-01: year becomes 1969, era 4, yearOfEra 369, month index 10 gives dayOfYear
    // 306, dayOfEra 135080, and 4 × 146097 + 135080 − 719468 = 0.
    return era * 146097 + static_cast<std::int64_t>(dayOfEra) - 719468;
}

// Inverse of DaysFromCivil over the same March-based eras. Tracing day 0: days becomes 719468, era
// 4, dayOfEra 135080, yearOfEra 369, dayOfYear 306, mp 10, so day 1, month 1 and year 369 + 1600 +
// 1 = 1970.
void CivilFromDays(std::int64_t days, std::int64_t& year, unsigned& month, unsigned& day)
{
    days += 719468;
    std::int64_t era = (days >= 0 ? days : days - 146096) / 146097;
    auto dayOfEra = static_cast<unsigned>(days - era * 146097);
    // Removes the leap days that come before dayOfEra so that dividing by 365 gives the year
    // within the era.
    unsigned yearOfEra = (dayOfEra - dayOfEra / 1460 + dayOfEra / 36524 - dayOfEra / 146096) / 365;
    unsigned dayOfYear = dayOfEra - (365 * yearOfEra + yearOfEra / 4 - yearOfEra / 100);
    unsigned mp = (5 * dayOfYear + 2) / 153;
    day = dayOfYear - (153 * mp + 2) / 5 + 1;
    // mp counts months from March; values 10 and 11 are January and February, which belong to the
    // next calendar year, so the year step below adds one for them.
    month = mp < 10 ? mp + 3 : mp - 9;
    year = static_cast<std::int64_t>(yearOfEra) + era * 400 + (month <= 2 ? 1 : 0);
}

bool IsLeapYear(int year)
{
    return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
}

// month must be 1 to 12 because it indexes the table; ValidSystemTime tests the month range before
// calling this.
int DaysInMonth(int year, int month)
{
    static constexpr int days[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    return month == 2 && IsLeapYear(year) ? 29 : days[month - 1];
}

// Splits ticks into whole seconds, days since 1970 and the second within the day. The truncating
// division is exact for non-negative ticks, which ReadFileTime ensures for caller-given FILETIMEs.
SYSTEMTIME TicksToSystemTime(std::int64_t ticks)
{
    std::int64_t seconds = ticks / platform::TicksPerSecond;
    std::int64_t days = seconds / SecondsPerDay - DaysBefore1970;
    std::int64_t secondOfDay = seconds % SecondsPerDay;
    std::int64_t year;
    unsigned month;
    unsigned day;
    CivilFromDays(days, year, month, day);
    SYSTEMTIME st{};
    st.wYear = static_cast<WORD>(year);
    st.wMonth = static_cast<WORD>(month);
    st.wDay = static_cast<WORD>(day);
    // days % 7 can be as low as −6 before 1970, so adding 11 keeps the sum non-negative; day 0
    // gives 11 % 7 = 4.
    st.wDayOfWeek = static_cast<WORD>(((days % 7) + 11) % 7); // 1970-01-01 was a Thursday
    st.wHour = static_cast<WORD>(secondOfDay / 3600);
    st.wMinute = static_cast<WORD>(secondOfDay / 60 % 60);
    st.wSecond = static_cast<WORD>(secondOfDay % 60);
    // One millisecond is 10000 ticks here; finer ticks are dropped.
    st.wMilliseconds = static_cast<WORD>(ticks % platform::TicksPerSecond / 10000);
    return st;
}

// Accepts only fields that name a real instant in the supported years; the day of the week is not
// checked.
bool ValidSystemTime(const SYSTEMTIME& st)
{
    return st.wYear >= 1601 && st.wYear <= 30827 && st.wMonth >= 1 && st.wMonth <= 12 && st.wDay >= 1
        && st.wDay <= DaysInMonth(st.wYear, st.wMonth) && st.wHour < 24 && st.wMinute < 60 && st.wSecond < 60
        && st.wMilliseconds < 1000;
}

// Inverse of TicksToSystemTime: days since 1601 from the civil date, then seconds, then ticks,
// with each millisecond worth 10000 ticks. Only validated fields are passed in.
std::int64_t SystemTimeToTicks(const SYSTEMTIME& st)
{
    std::int64_t days = DaysFromCivil(st.wYear, st.wMonth, st.wDay) + DaysBefore1970;
    std::int64_t seconds = days * SecondsPerDay + st.wHour * 3600 + st.wMinute * 60 + st.wSecond;
    return seconds * platform::TicksPerSecond + st.wMilliseconds * 10000LL;
}

// Seconds the host's zone is ahead of UTC at the given instant.
std::int64_t LocalOffsetAt(std::int64_t unixSeconds)
{
    auto t = static_cast<std::time_t>(unixSeconds);
    std::tm local{};
    if (localtime_r(&t, &local) == nullptr)
        return 0;
    // timegm reads the local fields as if they were UTC, so the difference is the zone's offset:
    // two hours east of UTC, the local reading is 7200 seconds ahead and 7200 is returned. A
    // failed localtime_r gives 0, which treats the time as UTC.
    return static_cast<std::int64_t>(timegm(&local)) - unixSeconds;
}

// Reads a FILETIME's 64-bit value into signed ticks. Fails for a null pointer or for a value with
// the top bit set, which would be negative as an int64.
bool ReadFileTime(const FILETIME* time, std::int64_t& ticks)
{
    if (time == nullptr)
        return false;
    std::uint64_t value = (static_cast<std::uint64_t>(time->dwHighDateTime) << 32) | time->dwLowDateTime;
    if (value > static_cast<std::uint64_t>(MaxTicks))
        return false;
    ticks = static_cast<std::int64_t>(value);
    return true;
}

// Common failure path for the public calls: sets the last error, then returns FALSE.
BOOL Fail()
{
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
}

} // namespace

namespace platform {

// Unlike ReadFileTime, does no range check on the joined value.
std::int64_t FileTimeToTicks(const FILETIME& time)
{
    return static_cast<std::int64_t>((static_cast<std::uint64_t>(time.dwHighDateTime) << 32) | time.dwLowDateTime);
}

// Splits ticks into low and high 32-bit halves, reversing FileTimeToTicks.
FILETIME TicksToFileTime(std::int64_t ticks)
{
    auto value = static_cast<std::uint64_t>(ticks);
    return FILETIME{static_cast<DWORD>(value & 0xFFFFFFFF), static_cast<DWORD>(value >> 32)};
}

std::int64_t UnixTimeNow()
{
    // Floors before subtracting, so the result is the whole Unix second that contains the clock
    // reading.
    return FloorDivide(ClockNow(), TicksPerSecond) - EpochDifferenceSeconds;
}

} // namespace platform

void GetSystemTime(LPSYSTEMTIME time)
{
    if (time != nullptr)
        *time = TicksToSystemTime(platform::ClockNow());
}

void GetLocalTime(LPSYSTEMTIME time)
{
    if (time == nullptr)
        return;
    // Shifts the clock reading to local time; when that fails, falls back to UTC rather than
    // leaving the structure unset.
    FILETIME now = platform::TicksToFileTime(platform::ClockNow());
    FILETIME local;
    if (FileTimeToLocalFileTime(&now, &local))
        *time = TicksToSystemTime(platform::FileTimeToTicks(local));
    else
        *time = TicksToSystemTime(platform::FileTimeToTicks(now));
}

void GetSystemTimeAsFileTime(LPFILETIME time)
{
    if (time != nullptr)
        *time = platform::TicksToFileTime(platform::ClockNow());
}

BOOL FileTimeToSystemTime(const FILETIME* fileTime, LPSYSTEMTIME systemTime)
{
    std::int64_t ticks;
    // Any tick count ReadFileTime accepts converts, and wDayOfWeek is filled in.
    if (systemTime == nullptr || !ReadFileTime(fileTime, ticks))
        return Fail();
    *systemTime = TicksToSystemTime(ticks);
    return TRUE;
}

BOOL SystemTimeToFileTime(const SYSTEMTIME* systemTime, LPFILETIME fileTime)
{
    // The day of the week is ignored; only fields that pass ValidSystemTime convert.
    if (systemTime == nullptr || fileTime == nullptr || !ValidSystemTime(*systemTime))
        return Fail();
    *fileTime = platform::TicksToFileTime(SystemTimeToTicks(*systemTime));
    return TRUE;
}

BOOL FileTimeToLocalFileTime(const FILETIME* fileTime, LPFILETIME localFileTime)
{
    std::int64_t ticks;
    if (localFileTime == nullptr || !ReadFileTime(fileTime, ticks))
        return Fail();
    // Whole Unix seconds of the instant, floored, so the offset is looked up at the second that
    // contains it.
    std::int64_t seconds = FloorDivide(ticks, platform::TicksPerSecond) - platform::EpochDifferenceSeconds;
    std::int64_t local = ticks + LocalOffsetAt(seconds) * platform::TicksPerSecond;
    // A zone west of UTC can push a time near 1601 below zero, which fails rather than wrapping.
    if (local < 0)
        return Fail();
    *localFileTime = platform::TicksToFileTime(local);
    return TRUE;
}

BOOL LocalFileTimeToFileTime(const FILETIME* localFileTime, LPFILETIME fileTime)
{
    std::int64_t ticks;
    if (fileTime == nullptr || !ReadFileTime(localFileTime, ticks))
        return Fail();
    std::int64_t whole = FloorDivide(ticks, platform::TicksPerSecond);
    std::int64_t fraction = ticks - whole * platform::TicksPerSecond;
    std::int64_t localSeconds = whole - platform::EpochDifferenceSeconds;
    // The offset in force at the instant the local time names: guessed from the offset at the
    // local reading itself, then taken at the guess. mktime would do the same but reads the
    // zone files again on every call, and a restore converts a time per file.
    std::int64_t guess = localSeconds - LocalOffsetAt(localSeconds);
    // One hour east of UTC, local 12:00 gives offset 3600 and a guess of 11:00 UTC; the offset
    // there is also 3600, so the result is 11:00 UTC. When the guess lies across a daylight-saving
    // change, the second lookup uses the offset in force at the guess.
    std::int64_t universal = localSeconds - LocalOffsetAt(guess);
    // The sub-second fraction carries over unchanged; the offset only moves whole seconds.
    std::int64_t result = (universal + platform::EpochDifferenceSeconds) * platform::TicksPerSecond + fraction;
    if (result < 0)
        return Fail();
    *fileTime = platform::TicksToFileTime(result);
    return TRUE;
}

BOOL SystemTimeToTzSpecificLocalTime(const TIME_ZONE_INFORMATION* zone, const SYSTEMTIME* universalTime,
                                     LPSYSTEMTIME localTime)
{
    // A non-null zone is refused. The work is SystemTimeToFileTime followed by
    // FileTimeToLocalFileTime, and when either fails, the last error it set is kept.
    if (zone != nullptr || universalTime == nullptr || localTime == nullptr)
        return Fail();
    FILETIME universal;
    FILETIME local;
    if (!SystemTimeToFileTime(universalTime, &universal) || !FileTimeToLocalFileTime(&universal, &local))
        return FALSE;
    *localTime = TicksToSystemTime(platform::FileTimeToTicks(local));
    return TRUE;
}

LONG CompareFileTime(const FILETIME* a, const FILETIME* b)
{
    // Compares the 64-bit values as unsigned. Both pointers must be non-null.
    std::uint64_t x = (static_cast<std::uint64_t>(a->dwHighDateTime) << 32) | a->dwLowDateTime;
    std::uint64_t y = (static_cast<std::uint64_t>(b->dwHighDateTime) << 32) | b->dwLowDateTime;
    return x < y ? -1 : (x > y ? 1 : 0);
}

// Packs the date as 7 bits of years since 1980, 4 of month and 5 of day, and the time as 5 bits of
// hour, 6 of minute and 5 of halved seconds. 2024-03-15 10:30:45 gives (44 << 9) | (3 << 5) | 15 =
// 22639 and (10 << 11) | (30 << 5) | 22 = 21462.
BOOL FileTimeToDosDateTime(const FILETIME* fileTime, WORD* dosDate, WORD* dosTime)
{
    std::int64_t ticks;
    if (dosDate == nullptr || dosTime == nullptr || !ReadFileTime(fileTime, ticks))
        return Fail();
    SYSTEMTIME st = TicksToSystemTime(ticks);
    // The 7-bit year field holds 0 to 127, which is 1980 to 2107.
    if (st.wYear < 1980 || st.wYear > 2107)
        return Fail();
    *dosDate = static_cast<WORD>(((st.wYear - 1980) << 9) | (st.wMonth << 5) | st.wDay);
    *dosTime = static_cast<WORD>((st.wHour << 11) | (st.wMinute << 5) | (st.wSecond / 2));
    return TRUE;
}

// Unpacks the same fields. Impossible values such as month 0, April 31 or a seconds field of 31
// (62 seconds) are refused by SystemTimeToFileTime.
BOOL DosDateTimeToFileTime(WORD dosDate, WORD dosTime, LPFILETIME fileTime)
{
    SYSTEMTIME st{};
    st.wYear = static_cast<WORD>(1980 + (dosDate >> 9));
    st.wMonth = static_cast<WORD>((dosDate >> 5) & 0x0F);
    st.wDay = static_cast<WORD>(dosDate & 0x1F);
    st.wHour = static_cast<WORD>(dosTime >> 11);
    st.wMinute = static_cast<WORD>((dosTime >> 5) & 0x3F);
    st.wSecond = static_cast<WORD>((dosTime & 0x1F) * 2);
    return SystemTimeToFileTime(&st, fileTime);
}

std::int64_t _time64(std::int64_t* out)
{
    std::int64_t now = platform::UnixTimeNow();
    if (out != nullptr)
        *out = now;
    return now;
}

int _localtime64_s(std::tm* out, const std::int64_t* time)
{
    if (out == nullptr)
        return EINVAL;
    // The conditional reads *time only when the pointer is non-null.
    auto t = time == nullptr ? static_cast<std::time_t>(-1) : static_cast<std::time_t>(*time);
    // A null time, a negative time or a localtime_r failure sets every field to -1.
    if (time == nullptr || *time < 0 || localtime_r(&t, out) == nullptr) {
        out->tm_sec = out->tm_min = out->tm_hour = out->tm_mday = out->tm_mon = out->tm_year = -1;
        out->tm_wday = out->tm_yday = out->tm_isdst = -1;
        return EINVAL;
    }
    return 0;
}

namespace {

// Indexed by tm_wday and tm_mon, both counted from zero.
constexpr const char16_t* ShortDays[] = {u"Sun", u"Mon", u"Tue", u"Wed", u"Thu", u"Fri", u"Sat"};
constexpr const char16_t* LongDays[] = {u"Sunday", u"Monday", u"Tuesday", u"Wednesday", u"Thursday", u"Friday",
                                        u"Saturday"};
constexpr const char16_t* ShortMonths[] = {u"Jan", u"Feb", u"Mar", u"Apr", u"May", u"Jun",
                                           u"Jul", u"Aug", u"Sep", u"Oct", u"Nov", u"Dec"};
constexpr const char16_t* LongMonths[] = {u"January", u"February", u"March",     u"April",   u"May",      u"June",
                                          u"July",    u"August",   u"September", u"October", u"November", u"December"};

// Returns "?" for an index outside 0 to count − 1 instead of reading past the table.
const char16_t* Name(const char16_t* const* names, int count, int index)
{
    return index >= 0 && index < count ? names[index] : u"?";
}

// Keeps a reference to the std::tm, so the tm must outlive the formatter. Run moves m_out out, so
// each formatter serves one call.
class TimeFormatter {
public:
    explicit TimeFormatter(const std::tm& time) : m_time(time) { }

    std::u16string Run(const WCHAR* format)
    {
        // A null format gives an empty result. A '#' after '%' sets noZeros for the next
        // conversion, and a format that ends in '%' or '%#' ends the output there.
        for (const WCHAR* p = format; p != nullptr && *p != 0; ++p) {
            if (*p != u'%') {
                m_out += *p;
                continue;
            }
            ++p;
            bool noZeros = false;
            if (*p == u'#') {
                noZeros = true;
                ++p;
            }
            if (*p == 0)
                break;
            Conversion(*p, noZeros);
        }
        return std::move(m_out);
    }

private:
    // Builds digits from the least significant end, pads with zeros to the digits count unless
    // noZeros, then adds the sign: Number(7, 3, false) gives "007" and Number(-5, 2, false) gives
    // "-05". Negating as unsigned also covers the most negative long.
    void Number(long value, int digits, bool noZeros)
    {
        std::u16string text;
        bool negative = value < 0;
        unsigned long magnitude = negative ? 0UL - static_cast<unsigned long>(value) : static_cast<unsigned long>(value);
        do {
            text.insert(text.begin(), static_cast<char16_t>(u'0' + magnitude % 10));
            magnitude /= 10;
        } while (magnitude != 0);
        if (!noZeros && static_cast<int>(text.size()) < digits)
            text.insert(0, static_cast<std::size_t>(digits) - text.size(), u'0');
        if (negative)
            text.insert(text.begin(), u'-');
        m_out += text;
    }

    int Hour12() const
    {
        int hour = m_time.tm_hour % 12;
        // Hour 0 shows as 12 and hour 13 as 1.
        return hour == 0 ? 12 : hour;
    }

    // Week of the year with weeks starting on the given weekday (0 Sunday, 1 Monday).
    int WeekOfYear(int firstDay) const
    {
        // weekday counts days since the last week start, so days before the first start fall in
        // week 0. With Sunday starts and January 1 on a Thursday, (0 + 7 − 4) / 7 = 0; the Sunday
        // on January 4 gives (3 + 7 − 0) / 7 = 1.
        int weekday = (m_time.tm_wday - firstDay + 7) % 7;
        return (m_time.tm_yday + 7 - weekday) / 7;
    }

    void Conversion(WCHAR c, bool noZeros)
    {
        const std::tm& t = m_time;
        switch (c) {
        case u'a': m_out += Name(ShortDays, 7, t.tm_wday); break;
        case u'A': m_out += Name(LongDays, 7, t.tm_wday); break;
        case u'b': m_out += Name(ShortMonths, 12, t.tm_mon); break;
        case u'B': m_out += Name(LongMonths, 12, t.tm_mon); break;
        // Date and time are joined by a space; '#' switches to the long date.
        case u'c':
            if (noZeros) {
                LongDate();
                m_out += u' ';
            } else {
                ShortDate(false);
                m_out += u' ';
            }
            Time(noZeros);
            break;
        case u'x':
            if (noZeros)
                LongDate();
            else
                ShortDate(false);
            break;
        case u'X': Time(noZeros); break;
        case u'd': Number(t.tm_mday, 2, noZeros); break;
        case u'H': Number(t.tm_hour, 2, noZeros); break;
        case u'I': Number(Hour12(), 2, noZeros); break;
        case u'j': Number(t.tm_yday + 1, 3, noZeros); break;
        case u'm': Number(t.tm_mon + 1, 2, noZeros); break;
        case u'M': Number(t.tm_min, 2, noZeros); break;
        case u'p': m_out += t.tm_hour < 12 ? u"AM" : u"PM"; break;
        case u'S': Number(t.tm_sec, 2, noZeros); break;
        case u'U': Number(WeekOfYear(0), 2, noZeros); break;
        case u'w': Number(t.tm_wday, 1, noZeros); break;
        case u'W': Number(WeekOfYear(1), 2, noZeros); break;
        // tm_year counts from 1900; modulo 100 leaves two digits.
        case u'y': Number((t.tm_year + 1900) % 100, 2, noZeros); break;
        case u'Y': Number(t.tm_year + 1900L, 4, noZeros); break;
        case u'%': m_out += u'%'; break;
        default:
            // Conversions the program does not use are copied as they stand.
            m_out += u'%';
            m_out += c;
            break;
        }
    }

    // The "C" locale's short date "MM/dd/yy".
    void ShortDate(bool noZeros)
    {
        Number(m_time.tm_mon + 1, 2, noZeros);
        m_out += u'/';
        Number(m_time.tm_mday, 2, noZeros);
        m_out += u'/';
        Number((m_time.tm_year + 1900) % 100, 2, noZeros);
    }

    // The "C" locale's long date "dddd, MMMM dd, yyyy", always asked for with '#' ("d").
    void LongDate()
    {
        m_out += Name(LongDays, 7, m_time.tm_wday);
        m_out += u", ";
        m_out += Name(LongMonths, 12, m_time.tm_mon);
        m_out += u' ';
        // Day of the month without a leading zero; the year is padded to four digits.
        Number(m_time.tm_mday, 2, true);
        m_out += u", ";
        Number(m_time.tm_year + 1900L, 4, false);
    }

    // Only the hour follows noZeros; minutes and seconds keep two digits.
    void Time(bool noZeros)
    {
        Number(m_time.tm_hour, 2, noZeros);
        m_out += u':';
        Number(m_time.tm_min, 2, false);
        m_out += u':';
        Number(m_time.tm_sec, 2, false);
    }

    const std::tm& m_time;
    std::u16string m_out;
};

} // namespace

std::u16string platform::FormatTimeWide(const WCHAR* format, const std::tm& time)
{
    return TimeFormatter(time).Run(format);
}

// A null buffer or zero size writes nothing. A missing tm or format, or text that does not fit,
// leaves an empty string and returns 0.
std::size_t wcsftime(WCHAR* buffer, std::size_t size, const WCHAR* format, const std::tm* time)
{
    if (buffer == nullptr || size == 0)
        return 0;
    if (time == nullptr || format == nullptr) {
        buffer[0] = 0;
        return 0;
    }
    std::u16string text = platform::FormatTimeWide(format, *time);
    // The terminator needs room too, so text of exactly size units also fails.
    if (text.size() >= size) {
        buffer[0] = 0;
        return 0;
    }
    text.copy(buffer, text.size());
    buffer[text.size()] = 0;
    return text.size();
}
