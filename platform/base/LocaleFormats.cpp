/*
 * Formats dates and times by splitting a picture into runs of pattern letters and literal text,
 * then writing each run from the SYSTEMTIME fields. The wide entry points check the locale, flags,
 * buffer and time, pick the caller's picture or one from the environment profile, format, and copy
 * the result out through Deliver. The ANSI entry points call the wide ones twice, once for the
 * length and once for the text, then convert. Time pictures are first trimmed by the TIME_* flags,
 * which drop the removed elements together with the separators that joined them.
 */
#include "platform/base/LocaleFormats.h"

#include <algorithm>
#include <vector>

#include "platform/base/CodePages.h"
#include "platform/base/EnvironmentProfile.h"
#include "platform/base/LastError.h"
#include "platform/base/Time.h"

namespace {

constexpr const char16_t* DayNames[] = {u"Sunday", u"Monday", u"Tuesday", u"Wednesday", u"Thursday", u"Friday", u"Saturday"};
constexpr const char16_t* MonthNames[] = {u"January", u"February", u"March", u"April", u"May", u"June", u"July",
    u"August", u"September", u"October", u"November", u"December"};

using platform::PictureElement;

// Each run of one letter from `letters` becomes one element with its count; everything else,
// quoted text included, gathers into text elements, and adjacent text merges into one. Example:
// "h:mm tt" gives h×1, text ":", m×2, text " ", t×2. An unterminated quote runs to the end of the
// picture.
std::vector<PictureElement> SplitPicture(const std::u16string& picture, std::u16string_view letters)
{
    std::vector<PictureElement> elements;
    auto addText = [&](char16_t c) {
        if (elements.empty() || elements.back().letter != 0)
            elements.push_back({});
        elements.back().text.push_back(c);
    };
    for (std::size_t i = 0; i < picture.size();) {
        char16_t c = picture[i];
        // Outside quotes, "''" is an empty quoted run and yields nothing; only inside a quote does
        // a doubled quote give one.
        if (c == u'\'') {
            // Quoted text runs to the next lone quote; a doubled quote stands for one.
            ++i;
            while (i < picture.size()) {
                if (picture[i] == u'\'') {
                    if (i + 1 < picture.size() && picture[i + 1] == u'\'') {
                        addText(u'\'');
                        i += 2;
                        continue;
                    }
                    ++i;
                    break;
                }
                addText(picture[i++]);
            }
            continue;
        }
        if (letters.find(c) != std::u16string_view::npos) {
            std::size_t run = i;
            while (run < picture.size() && picture[run] == c)
                ++run;
            elements.push_back({c, static_cast<int>(run - i), {}});
            i = run;
            continue;
        }
        addText(c);
        ++i;
    }
    return elements;
}

// Removes the elements of the given letters with the text that separates them from the element
// before (or, for a leading element, after): "h:mm:ss tt" without seconds is "h:mm tt".
void RemoveElements(std::vector<PictureElement>& elements, std::u16string_view letters)
{
    for (std::size_t i = 0; i < elements.size();) {
        if (elements[i].letter == 0 || letters.find(elements[i].letter) == std::u16string_view::npos) {
            ++i;
            continue;
        }
        std::size_t from = i, to = i + 1;
        // Example "h:mm:ss tt" without s: ss sits at 4, so ":" at 3 goes with it, leaving h, ":",
        // mm, " ", tt. The text before is taken only when another element precedes it (i > 1), so
        // a picture's leading literal text survives; the separator after is taken instead.
        if (i > 0 && elements[i - 1].letter == 0 && i > 1)
            from = i - 1;
        else if (i == 0 || (i == 1 && elements[0].letter == 0)) {
            if (to < elements.size() && elements[to].letter == 0)
                ++to;
        }
        elements.erase(elements.begin() + static_cast<std::ptrdiff_t>(from), elements.begin() + static_cast<std::ptrdiff_t>(to));
        // Resuming at `from` rechecks the element that slid into the erased slot.
        i = from;
    }
}

// Writes the value in decimal, left-padded with zeros to `digits`; a longer value is not cut, so
// 2024 with 2 digits stays "2024", and 0 gives "0".
void AppendNumber(std::u16string& out, int value, int digits)
{
    std::u16string number;
    do {
        number.insert(number.begin(), static_cast<char16_t>(u'0' + value % 10));
        value /= 10;
    } while (value > 0);
    while (static_cast<int>(number.size()) < digits)
        number.insert(number.begin(), u'0');
    out += number;
}

bool IsLeapYear(int year) { return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0; }

int DaysInMonth(int year, int month)
{
    static constexpr int days[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    // The month must be 1 to 12, as it indexes the table directly; 1900 is no leap year, 2000 is.
    return month == 2 && IsLeapYear(year) ? 29 : days[month - 1];
}

// 0 for Sunday; the weekday a caller gives is not trusted.
int DayOfWeek(int year, int month, int day)
{
    static constexpr int offsets[] = {0, 3, 2, 5, 0, 3, 5, 1, 4, 6, 2, 4};
    if (month < 3)
        --year;
    // January and February count as months of the year before. Example 2024-03-01: 2024 + 506 - 20
    // + 5 + 2 + 1 = 2518, and 2518 % 7 = 5, Friday.
    return (year + year / 4 - year / 100 + year / 400 + offsets[month - 1] + day) % 7;
}

bool KnownLocale(LCID locale)
{
    // US English is the only locale there is; the defaults and the neutral ones name it too.
    return locale == LOCALE_NEUTRAL || locale == LOCALE_INVARIANT || locale == LOCALE_USER_DEFAULT ||
           locale == LOCALE_SYSTEM_DEFAULT || locale == 0x0409;
}

// Copies a result with its null into a caller's buffer, by the size rules of both calls' forms.
template <typename Text, typename Char>
int Deliver(const Text& text, Char* buffer, int size)
{
    // Lengths count the null: "9:05 AM" (7 characters) needs 8. A size of 0 only asks for that
    // length; a buffer too short gets nothing written.
    int needed = static_cast<int>(text.size()) + 1;
    if (size == 0)
        return needed;
    if (size < needed) {
        SetLastError(ERROR_INSUFFICIENT_BUFFER);
        return 0;
    }
    std::copy(text.begin(), text.end(), buffer);
    buffer[text.size()] = 0;
    return needed;
}

template <typename Char> bool CheckCommon(LCID locale, const Char* buffer, int size)
{
    // A null buffer is allowed only with size 0, the length query; negative sizes fail.
    if (!KnownLocale(locale) || size < 0 || (size > 0 && !buffer)) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return false;
    }
    return true;
}

SYSTEMTIME TimeOrNow(const SYSTEMTIME* time)
{
    if (time)
        return *time;
    SYSTEMTIME now{};
    GetLocalTime(&now);
    return now;
}

} // namespace

namespace platform {

bool IsValidSystemTime(const SYSTEMTIME& t)
{
    // The month is checked before DaysInMonth indexes by it. wDayOfWeek is never checked, and
    // February 29 of 1900 fails because 1900 is no leap year.
    if (t.wYear < 1601 || t.wYear > 30827 || t.wMonth < 1 || t.wMonth > 12)
        return false;
    if (t.wDay < 1 || t.wDay > DaysInMonth(t.wYear, t.wMonth))
        return false;
    return t.wHour < 24 && t.wMinute < 60 && t.wSecond < 60 && t.wMilliseconds < 1000;
}

std::vector<PictureElement> SplitTimePicture(const std::u16string& picture, DWORD timeFlags)
{
    auto elements = SplitPicture(picture, u"hHmst");
    // With both minute flags set the broader one wins; seconds go along with minutes either way.
    if (timeFlags & TIME_NOMINUTESORSECONDS)
        RemoveElements(elements, u"ms");
    else if (timeFlags & TIME_NOSECONDS)
        RemoveElements(elements, u"s");
    // A 24-hour time has no marker either.
    if (timeFlags & (TIME_NOTIMEMARKER | TIME_FORCE24HOURFORMAT))
        RemoveElements(elements, u"t");
    return elements;
}

std::u16string FormatTimePicture(const std::u16string& picture, const SYSTEMTIME& time, DWORD timeFlags)
{
    auto elements = SplitTimePicture(picture, timeFlags);
    auto profile = ui::CurrentEnvironment();
    // Hour 12 takes the PM designator and hour 0 the AM one.
    const std::u16string& marker = time.wHour < 12 ? profile.amDesignator : profile.pmDesignator;
    std::u16string out;
    for (const PictureElement& e : elements) {
        // Runs longer than two print like two: "hhh" pads the hour to two digits.
        int digits = std::min(e.count, 2);
        // Forcing 24 hours turns each h into H, so 14:05 with "h:mm" gives "14:05", not "2:05".
        char16_t letter = e.letter == u'h' && (timeFlags & TIME_FORCE24HOURFORMAT) ? u'H' : e.letter;
        switch (letter) {
        case 0: out += e.text; break;
        // Hours 0 and 12 both show as 12 on the 12-hour clock; 13 shows as 1.
        case u'h': AppendNumber(out, time.wHour % 12 == 0 ? 12 : time.wHour % 12, digits); break;
        case u'H': AppendNumber(out, time.wHour, digits); break;
        case u'm': AppendNumber(out, time.wMinute, digits); break;
        case u's': AppendNumber(out, time.wSecond, digits); break;
        // A single t takes only the designator's first character; an empty designator gives
        // nothing.
        case u't': out += e.count == 1 ? marker.substr(0, 1) : marker; break;
        default: break;
        }
    }
    return out;
}

std::u16string FormatDatePicture(const std::u16string& picture, const SYSTEMTIME& date)
{
    std::u16string out;
    for (const PictureElement& e : SplitPicture(picture, u"dMyg")) {
        switch (e.letter) {
        case 0: out += e.text; break;
        case u'd':
            // One or two d are the day number; three give the weekday's first three letters, four
            // or more the whole name: 2024-03-01 with "ddd, MMM d" gives "Fri, Mar 1".
            if (e.count <= 2)
                AppendNumber(out, date.wDay, e.count);
            else {
                std::u16string name = DayNames[DayOfWeek(date.wYear, date.wMonth, date.wDay)];
                out += e.count == 3 ? name.substr(0, 3) : name;
            }
            break;
        case u'M':
            if (e.count <= 2)
                AppendNumber(out, date.wMonth, e.count);
            else {
                std::u16string name = MonthNames[date.wMonth - 1];
                out += e.count == 3 ? name.substr(0, 3) : name;
            }
            break;
        case u'y':
            // One or two y give the year modulo 100, so 2005 is "5" for "y" and "05" for "yy";
            // three or more give at least four digits.
            if (e.count <= 2)
                AppendNumber(out, date.wYear % 100, e.count);
            else
                AppendNumber(out, date.wYear, 4);
            break;
        // The era is the same text for every date.
        case u'g': out += u"A.D."; break;
        default: break;
        }
    }
    return out;
}

} // namespace platform

int GetTimeFormatW(LCID locale, DWORD flags, const SYSTEMTIME* time, LPCWSTR format, LPWSTR buffer, int size)
{
    if (!CheckCommon(locale, buffer, size))
        return 0;
    constexpr DWORD known = LOCALE_NOUSEROVERRIDE | LOCALE_USE_CP_ACP | TIME_NOMINUTESORSECONDS | TIME_NOSECONDS |
                            TIME_NOTIMEMARKER | TIME_FORCE24HOURFORMAT;
    // Any bit outside this set fails the call before the time is looked at.
    if (flags & ~known) {
        SetLastError(ERROR_INVALID_FLAGS);
        return 0;
    }
    SYSTEMTIME t = TimeOrNow(time);
    // Only the time fields matter here; the date a caller leaves empty is not held against it.
    if (t.wHour >= 24 || t.wMinute >= 60 || t.wSecond >= 60 || t.wMilliseconds >= 1000) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return 0;
    }
    // A caller's picture is used as given; the time flags still trim it.
    std::u16string picture = format ? std::u16string(format) : platform::ui::CurrentEnvironment().timePattern;
    return Deliver(platform::FormatTimePicture(picture, t, flags), buffer, size);
}

int GetDateFormatW(LCID locale, DWORD flags, const SYSTEMTIME* date, LPCWSTR format, LPWSTR buffer, int size)
{
    if (!CheckCommon(locale, buffer, size))
        return 0;
    constexpr DWORD known = LOCALE_NOUSEROVERRIDE | LOCALE_USE_CP_ACP | DATE_SHORTDATE | DATE_LONGDATE |
                            DATE_USE_ALT_CALENDAR | DATE_YEARMONTH | DATE_LTRREADING | DATE_RTLREADING;
    DWORD kinds = flags & (DATE_SHORTDATE | DATE_LONGDATE | DATE_YEARMONTH);
    bool oneKind = kinds == 0 || kinds == DATE_SHORTDATE || kinds == DATE_LONGDATE || kinds == DATE_YEARMONTH;
    // At most one of short, long and year-month may be set, none of them with a caller's picture,
    // and not both reading directions: DATE_SHORTDATE | DATE_LONGDATE fails.
    if ((flags & ~known) || !oneKind || (format && kinds) || ((flags & DATE_LTRREADING) && (flags & DATE_RTLREADING))) {
        SetLastError(ERROR_INVALID_FLAGS);
        return 0;
    }
    SYSTEMTIME d = TimeOrNow(date);
    SYSTEMTIME dateOnly = d;
    // Only the date is validated; the time fields are zeroed on a copy so an hour of 25 does not
    // fail a date.
    dateOnly.wHour = dateOnly.wMinute = dateOnly.wSecond = dateOnly.wMilliseconds = 0;
    if (!platform::IsValidSystemTime(dateOnly)) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return 0;
    }
    auto profile = platform::ui::CurrentEnvironment();
    // With no kind given the short picture serves; year-month has a fixed picture instead of one
    // from the profile.
    std::u16string picture = format                        ? std::u16string(format)
                             : kinds == DATE_LONGDATE      ? profile.longDatePattern
                             : kinds == DATE_YEARMONTH     ? std::u16string(u"MMMM, yyyy")
                                                           : profile.shortDatePattern;
    return Deliver(platform::FormatDatePicture(picture, d), buffer, size);
}

namespace {

// Runs the wide call on the converted picture and hands its result back in the ANSI code page.
template <typename WideCall>
int NarrowResult(LCID locale, LPCSTR format, LPSTR buffer, int size, WideCall call)
{
    if (!CheckCommon(locale, buffer, size))
        return 0;
    // The picture is converted from the ANSI code page once and used for both wide calls.
    std::u16string picture = format ? platform::MultiByteToWide(format) : std::u16string();
    // The first call asks only for the length, null included; 0 means the wide call failed and has
    // set the error.
    int length = call(format ? picture.c_str() : nullptr, nullptr, 0);
    if (length == 0)
        return 0;
    std::u16string wide(static_cast<size_t>(length), u'\0');
    call(format ? picture.c_str() : nullptr, wide.data(), length);
    // Dropping the wide null lets Deliver count and add its own after the converted bytes, since
    // one character may take more than one byte.
    wide.resize(static_cast<size_t>(length - 1));
    return Deliver(platform::WideToMultiByte(wide), buffer, size);
}

} // namespace

int GetTimeFormatA(LCID locale, DWORD flags, const SYSTEMTIME* time, LPCSTR format, LPSTR buffer, int size)
{
    // Captured by reference, so both wide calls run with the same flags and time.
    return NarrowResult(locale, format, buffer, size,
        [&](LPCWSTR picture, LPWSTR out, int n) { return GetTimeFormatW(locale, flags, time, picture, out, n); });
}

int GetDateFormatA(LCID locale, DWORD flags, const SYSTEMTIME* date, LPCSTR format, LPSTR buffer, int size)
{
    return NarrowResult(locale, format, buffer, size,
        [&](LPCWSTR picture, LPWSTR out, int n) { return GetDateFormatW(locale, flags, date, picture, out, n); });
}
