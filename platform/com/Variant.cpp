/*
 * Implements the VARIANT helpers, conversion between SYSTEMTIME and automation DATE values, and
 * the _variant_t constructors. A VARIANT owns its string only for VT_BSTR: VariantClear frees it
 * and VariantCopy duplicates it. The constructors start from VariantInit, so those calls never see
 * uninitialized fields. A date is a day count from 1899-12-30 with the time as a fraction,
 * converted through day counts from 1970-01-01 by DaysFromCivil and CivilFromDays.
 */
#include "platform/com/Variant.h"

#include <cmath>

#include "platform/com/ComBase.h"

void VariantInit(VARIANT* variant)
{
    variant->vt = VT_EMPTY;
    variant->wReserved1 = variant->wReserved2 = variant->wReserved3 = 0;
    variant->date = 0;
}

HRESULT VariantClear(VARIANT* variant)
{
    if (variant == nullptr)
        return E_INVALIDARG;
    // Only VT_BSTR frees anything; every other type is just reset to VT_EMPTY.
    if (variant->vt == VT_BSTR)
        SysFreeString(variant->bstrVal);
    VariantInit(variant);
    return S_OK;
}

HRESULT VariantCopy(VARIANT* destination, const VARIANT* source)
{
    if (destination == nullptr || source == nullptr)
        return E_INVALIDARG;
    // The early return on self-copy is required, because clearing the destination first would free
    // the very string about to be copied.
    if (destination == source)
        return S_OK;
    VariantClear(destination);
    *destination = *source;
    if (source->vt == VT_BSTR && source->bstrVal != nullptr) {
        destination->bstrVal = SysAllocStringLen(source->bstrVal, SysStringLen(source->bstrVal));
        if (destination->bstrVal == nullptr) {
            VariantInit(destination);
            return E_OUTOFMEMORY;
        }
    }
    return S_OK;
}

namespace {

// Days from 1970-01-01 in the proleptic Gregorian calendar.
long long DaysFromCivil(long long y, unsigned m, unsigned d)
{
    // Years are shifted to start in March so the leap day ends the year, and era counts 400-year
    // cycles of 146097 days. For 1970-01-01: y becomes 1969, era 4, yoe 369, doy 306, doe 135080,
    // and 4*146097+135080-719468 = 0.
    y -= m <= 2;
    const long long era = (y >= 0 ? y : y - 399) / 400;
    const unsigned yoe = static_cast<unsigned>(y - era * 400);
    const unsigned doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
    const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    return era * 146097 + static_cast<long long>(doe) - 719468;
}

void CivilFromDays(long long z, int& year, unsigned& month, unsigned& day)
{
    // This is the inverse of DaysFromCivil, using the same March-based years and 400-year eras.
    // The floored era keeps days before the cycle's start correct.
    z += 719468;
    const long long era = (z >= 0 ? z : z - 146096) / 146097;
    const unsigned doe = static_cast<unsigned>(z - era * 146097);
    const unsigned yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const long long y = static_cast<long long>(yoe) + era * 400;
    const unsigned doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const unsigned mp = (5 * doy + 2) / 153;
    day = doy - (153 * mp + 2) / 5 + 1;
    month = mp < 10 ? mp + 3 : mp - 9;
    year = static_cast<int>(y + (month <= 2));
}

bool IsLeap(int year) { return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0; }

int DaysInMonth(int year, int month)
{
    static const int days[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    return month == 2 && IsLeap(year) ? 29 : days[month - 1];
}

// Day 0 of automation dates, relative to 1970-01-01.
const long long DateEpoch = DaysFromCivil(1899, 12, 30);
// DateEpoch is -25569, so MinDate (100-01-01) is -657434 and MaxDate is one past 9999-12-31's day
// 2958465.
const double MinDate = static_cast<double>(DaysFromCivil(100, 1, 1) - DateEpoch);
const double MaxDate = static_cast<double>(DaysFromCivil(9999, 12, 31) - DateEpoch) + 1.0;

} // namespace

INT SystemTimeToVariantTime(const SYSTEMTIME* systemTime, DATE* variantTime)
{
    if (systemTime == nullptr || variantTime == nullptr)
        return FALSE;
    const SYSTEMTIME& t = *systemTime;
    // The month is range-checked before DaysInMonth indexes its table. Milliseconds and the day of
    // week are ignored.
    if (t.wYear < 100 || t.wYear > 9999 || t.wMonth < 1 || t.wMonth > 12 || t.wDay < 1 ||
        t.wDay > DaysInMonth(t.wYear, t.wMonth) || t.wHour > 23 || t.wMinute > 59 || t.wSecond > 59)
        return FALSE;
    const long long days = DaysFromCivil(t.wYear, t.wMonth, t.wDay) - DateEpoch;
    const double fraction = (t.wHour * 3600.0 + t.wMinute * 60.0 + t.wSecond) / 86400.0;
    // Before day 0 the whole part counts backwards while the time still counts forwards.
    *variantTime = days >= 0 ? static_cast<double>(days) + fraction : static_cast<double>(days) - fraction;
    return TRUE;
}

INT VariantTimeToSystemTime(DATE variantTime, SYSTEMTIME* systemTime)
{
    // The lower bound sits a day below MinDate because a negative value's fraction still adds
    // time: -657434.5 is noon on 100-01-01.
    if (systemTime == nullptr || !std::isfinite(variantTime) || variantTime <= MinDate - 1.0 ||
        variantTime >= MaxDate)
        return FALSE;
    double whole = std::trunc(variantTime);
    // The time comes from the fraction's magnitude rounded to whole seconds. A round-up to 86400
    // moves to the next day away from zero, e.g. 0.9999999 becomes 1899-12-31 00:00:00.
    long long seconds = std::llround(std::fabs(variantTime - whole) * 86400.0);
    if (seconds >= 86400) {
        seconds -= 86400;
        whole += variantTime >= 0 ? 1.0 : -1.0;
    }
    const long long days = static_cast<long long>(whole) + DateEpoch;
    int year = 0;
    unsigned month = 0;
    unsigned day = 0;
    CivilFromDays(days, year, month, day);
    // Rounding can carry a value just below MaxDate into year 10000, which is refused here.
    if (year < 100 || year > 9999)
        return FALSE;
    systemTime->wYear = static_cast<WORD>(year);
    systemTime->wMonth = static_cast<WORD>(month);
    systemTime->wDay = static_cast<WORD>(day);
    // 1970-01-01 was a Thursday.
    systemTime->wDayOfWeek = static_cast<WORD>(((days % 7) + 7 + 4) % 7);
    systemTime->wHour = static_cast<WORD>(seconds / 3600);
    systemTime->wMinute = static_cast<WORD>(seconds / 60 % 60);
    systemTime->wSecond = static_cast<WORD>(seconds % 60);
    systemTime->wMilliseconds = 0;
    return TRUE;
}

_variant_t::_variant_t(LONG value)
{
    VariantInit(this);
    vt = VT_I4;
    lVal = value;
}

_variant_t::_variant_t(LONG value, VARTYPE type)
{
    VariantInit(this);
    // Any type other than VT_ERROR gives VT_I4.
    if (type == VT_ERROR) {
        vt = VT_ERROR;
        scode = value;
    } else {
        vt = VT_I4;
        lVal = value;
    }
}

_variant_t::_variant_t(const WCHAR* text)
{
    VariantInit(this);
    vt = VT_BSTR;
    // A null text becomes an empty string, not a null BSTR.
    bstrVal = SysAllocString(text == nullptr ? u"" : text);
}

_variant_t::_variant_t(const _bstr_t& text) : _variant_t(static_cast<const WCHAR*>(text)) { }

_variant_t::_variant_t(const _variant_t& other)
{
    // VariantInit runs first so that VariantCopy clears an empty value rather than uninitialized
    // memory.
    VariantInit(this);
    VariantCopy(this, &other);
}

_variant_t& _variant_t::operator=(const _variant_t& other)
{
    VariantCopy(this, &other);
    return *this;
}

// VT_ERROR holding DISP_E_PARAMNOTFOUND is the automation convention for an omitted optional
// argument.
const _variant_t vtMissing(DISP_E_PARAMNOTFOUND, VT_ERROR);
