#pragma once
// Dates and times as the user's locale writes them (GetDateFormatW, GetTimeFormatW): the
// pictures and time markers come from the environment profile (US English by default), or a
// picture the caller gives ("h:mm tt", "M/d/yyyy"; text in single quotes is copied as it is).
// Results count the terminating null; a size of 0 asks for the length; a buffer too short gives
// 0 and ERROR_INSUFFICIENT_BUFFER.

#include <string>
#include <vector>

#include "platform/base/WinTypes.h"

constexpr LCID LOCALE_NEUTRAL = 0x0000;
constexpr LCID LOCALE_INVARIANT = 0x007F;
constexpr LCID LOCALE_USER_DEFAULT = 0x0400;
constexpr LCID LOCALE_SYSTEM_DEFAULT = 0x0800;
constexpr DWORD LOCALE_NOUSEROVERRIDE = 0x80000000;
constexpr DWORD LOCALE_USE_CP_ACP = 0x40000000;

constexpr DWORD TIME_NOMINUTESORSECONDS = 0x00000001;
constexpr DWORD TIME_NOSECONDS = 0x00000002;
constexpr DWORD TIME_NOTIMEMARKER = 0x00000004;
constexpr DWORD TIME_FORCE24HOURFORMAT = 0x00000008;

constexpr DWORD DATE_SHORTDATE = 0x00000001;
constexpr DWORD DATE_LONGDATE = 0x00000002;
constexpr DWORD DATE_USE_ALT_CALENDAR = 0x00000004;
constexpr DWORD DATE_YEARMONTH = 0x00000008;
constexpr DWORD DATE_LTRREADING = 0x00000010;
constexpr DWORD DATE_RTLREADING = 0x00000020;

// A null time is the local time now. Invalid times, unknown locales or flags fail with
// ERROR_INVALID_PARAMETER or ERROR_INVALID_FLAGS.
int GetTimeFormatW(LCID locale, DWORD flags, const SYSTEMTIME* time, LPCWSTR format, LPWSTR buffer, int size);
int GetDateFormatW(LCID locale, DWORD flags, const SYSTEMTIME* date, LPCWSTR format, LPWSTR buffer, int size);
// The same in the ANSI code page: pictures in and results out; sizes count bytes.
int GetTimeFormatA(LCID locale, DWORD flags, const SYSTEMTIME* time, LPCSTR format, LPSTR buffer, int size);
int GetDateFormatA(LCID locale, DWORD flags, const SYSTEMTIME* date, LPCSTR format, LPSTR buffer, int size);

namespace platform {

// One piece of a picture: a run of one pattern letter ("hh", "tt"), or text copied as it is.
struct PictureElement {
    char16_t letter = 0; // 0 for text
    int count = 0;
    std::u16string text;
};
// A time picture's pieces, without those the time flags remove (and the text that joined them).
std::vector<PictureElement> SplitTimePicture(const std::u16string& picture, DWORD timeFlags);

// The picture applied to a time or date that is known to be valid; the time flags (TIME_*)
// remove the parts they name from the picture first.
std::u16string FormatTimePicture(const std::u16string& picture, const SYSTEMTIME& time, DWORD timeFlags);
std::u16string FormatDatePicture(const std::u16string& picture, const SYSTEMTIME& date);
// Whether every field is in range (the day within its month, years 1601 to 30827).
bool IsValidSystemTime(const SYSTEMTIME& time);

} // namespace platform
