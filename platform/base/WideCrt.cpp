/*
 * Provides the wide C runtime and Win32 string calls over WCHAR: copying, appending, comparing,
 * searching, case mapping, number parsing and printing, and formatted output. Comparisons work
 * unit by unit, and the case-insensitive ones go through towlower, whose mappings cover ASCII,
 * Latin-1, Latin Extended-A, Greek and Cyrillic. The printf-style calls all format with
 * platform::FormatWideV and differ only in how they cut text that does not fit. The lstr calls add
 * null-pointer handling around the C-style ones, which dereference their arguments directly.
 */
#include "platform/base/WideCrt.h"

#include <climits>
#include <cstdarg>
#include <string>

#include "platform/base/Printf.h"

namespace {

bool IsSpace(WCHAR ch)
{
    // Space, and the control characters from tab through carriage return, as in the "C" locale.
    return ch == u' ' || (ch >= 0x09 && ch <= 0x0D);
}

// Skips leading space, takes one sign and reads digits up to the first non-digit, clamping to
// minimum or maximum on overflow. A null text, or text with no digits, gives 0.
template <typename Result>
Result ParseDecimal(const WCHAR* text, Result minimum, Result maximum)
{
    if (text == nullptr)
        return 0;
    while (IsSpace(*text))
        ++text;
    bool negative = false;
    if (*text == u'-' || *text == u'+') {
        negative = *text == u'-';
        ++text;
    }
    // Accumulates the magnitude as unsigned so the most negative value is reachable.
    unsigned long long limit = negative ? 0ULL - static_cast<unsigned long long>(minimum)
                                        : static_cast<unsigned long long>(maximum);
    unsigned long long magnitude = 0;
    bool overflow = false;
    for (; *text >= u'0' && *text <= u'9'; ++text) {
        unsigned digit = static_cast<unsigned>(*text - u'0');
        // magnitude × 10 + digit exceeds limit exactly when magnitude > (limit − digit) / 10. For
        // int, 2147483648 fails at the last digit (214748364 > 214748363) and clamps to INT_MAX,
        // while -2147483648 passes against a limit of 2147483648. Digits after an overflow are
        // still consumed.
        if (overflow || magnitude > (limit - digit) / 10) {
            overflow = true;
            continue;
        }
        magnitude = magnitude * 10 + digit;
    }
    if (overflow)
        return negative ? minimum : maximum;
    return negative ? static_cast<Result>(0ULL - magnitude) : static_cast<Result>(magnitude);
}

// Copies formatted text into count units; returns the full length, or -1 when it was cut.
int CopyOut(const std::u16string& text, WCHAR* buffer, std::size_t count, bool terminateWhenCut)
{
    // A null buffer or zero count returns -1 with nothing written.
    if (buffer == nullptr || count == 0)
        return -1;
    if (text.size() < count) {
        text.copy(buffer, text.size());
        buffer[text.size()] = 0;
        return static_cast<int>(text.size());
    }
    // Without terminateWhenCut, text of exactly count units fills the buffer with no terminator
    // and returns count, and longer text is cut to count units and returns -1. With it, count − 1
    // units and a terminator are kept.
    if (!terminateWhenCut) {
        text.copy(buffer, count);
        return text.size() == count ? static_cast<int>(count) : -1;
    }
    text.copy(buffer, count - 1);
    buffer[count - 1] = 0;
    return -1;
}

} // namespace

std::size_t wcslen(const WCHAR* text)
{
    std::size_t n = 0;
    // No null check here; lstrlenW adds one.
    while (text[n] != 0)
        ++n;
    return n;
}

WCHAR* wcscpy(WCHAR* destination, const WCHAR* source)
{
    WCHAR* out = destination;
    while ((*out++ = *source++) != 0) { }
    return destination;
}

WCHAR* wcsncpy(WCHAR* destination, const WCHAR* source, std::size_t count)
{
    // Copies at most count units and pads the rest with zeros; a source of count units or more
    // leaves no terminator.
    std::size_t i = 0;
    for (; i < count && source[i] != 0; ++i)
        destination[i] = source[i];
    for (; i < count; ++i)
        destination[i] = 0;
    return destination;
}

WCHAR* wcscat(WCHAR* destination, const WCHAR* source)
{
    wcscpy(destination + wcslen(destination), source);
    return destination;
}

WCHAR* wcsncat(WCHAR* destination, const WCHAR* source, std::size_t count)
{
    // Appends up to count units and always terminates, so count + 1 units must be free after the
    // current text.
    WCHAR* out = destination + wcslen(destination);
    std::size_t i = 0;
    for (; i < count && source[i] != 0; ++i)
        out[i] = source[i];
    out[i] = 0;
    return destination;
}

int wcscmp(const WCHAR* a, const WCHAR* b)
{
    // The largest size_t makes the count unbounded; the loop ends at the first difference or at a
    // shared terminator.
    return wcsncmp(a, b, static_cast<std::size_t>(-1));
}

int wcsncmp(const WCHAR* a, const WCHAR* b, std::size_t count)
{
    // A shorter string sorts first, because its terminator is below any other unit.
    for (std::size_t i = 0; i < count; ++i) {
        if (a[i] != b[i])
            return a[i] < b[i] ? -1 : 1;
        if (a[i] == 0)
            return 0;
    }
    return 0;
}

int _wcsicmp(const WCHAR* a, const WCHAR* b)
{
    return _wcsnicmp(a, b, static_cast<std::size_t>(-1));
}

int _wcsnicmp(const WCHAR* a, const WCHAR* b, std::size_t count)
{
    for (std::size_t i = 0; i < count; ++i) {
        // Both units are lowered before comparing, so the order follows the lowercase values.
        WCHAR x = towlower(a[i]);
        WCHAR y = towlower(b[i]);
        if (x != y)
            return x < y ? -1 : 1;
        if (x == 0)
            return 0;
    }
    return 0;
}

const WCHAR* wcschr(const WCHAR* text, WCHAR ch)
{
    for (;; ++text) {
        // Equality is tested before the end check, so searching for 0 returns the terminator.
        if (*text == ch)
            return text;
        if (*text == 0)
            return nullptr;
    }
}

WCHAR* wcschr(WCHAR* text, WCHAR ch)
{
    return const_cast<WCHAR*>(wcschr(static_cast<const WCHAR*>(text), ch));
}

const WCHAR* wcsrchr(const WCHAR* text, WCHAR ch)
{
    const WCHAR* found = nullptr;
    for (;; ++text) {
        // Keeps the last match; searching for 0 likewise finds the terminator.
        if (*text == ch)
            found = text;
        if (*text == 0)
            return found;
    }
}

WCHAR* wcsrchr(WCHAR* text, WCHAR ch)
{
    return const_cast<WCHAR*>(wcsrchr(static_cast<const WCHAR*>(text), ch));
}

const WCHAR* wcsstr(const WCHAR* text, const WCHAR* part)
{
    std::size_t length = wcslen(part);
    // An empty part matches at the start. wcsncmp stops at a terminator in text, so no read passes
    // the end of text.
    if (length == 0)
        return text;
    for (; *text != 0; ++text) {
        if (wcsncmp(text, part, length) == 0)
            return text;
    }
    return nullptr;
}

WCHAR* wcsstr(WCHAR* text, const WCHAR* part)
{
    return const_cast<WCHAR*>(wcsstr(static_cast<const WCHAR*>(text), part));
}

WCHAR* _wcslwr(WCHAR* text)
{
    for (WCHAR* p = text; p != nullptr && *p != 0; ++p)
        *p = towlower(*p);
    return text;
}

WCHAR* _wcsupr(WCHAR* text)
{
    for (WCHAR* p = text; p != nullptr && *p != 0; ++p)
        *p = towupper(*p);
    return text;
}

WCHAR towlower(WCHAR ch)
{
    if (ch < 0x80)
        return ch >= u'A' && ch <= u'Z' ? static_cast<WCHAR>(ch + 0x20) : ch;
    if (ch == 0x130) // dotted capital I
        return u'i';
    // Ranges whose capitals and small letters lie a fixed distance apart shift by that distance:
    // Latin-1 (skipping the multiplication sign), Greek (skipping the unassigned 0x3A2) and
    // Cyrillic, where 0x400 to 0x40F move by 0x50.
    if ((ch >= 0xC0 && ch <= 0xDE && ch != 0xD7) || (ch >= 0x391 && ch <= 0x3AB && ch != 0x3A2)
        || (ch >= 0x410 && ch <= 0x42F))
        return static_cast<WCHAR>(ch + 0x20);
    if (ch >= 0x400 && ch <= 0x40F)
        return static_cast<WCHAR>(ch + 0x50);
    // In these Latin Extended-A pairs the capital is even, so setting the low bit lowers it.
    if ((ch >= 0x100 && ch <= 0x137) || (ch >= 0x14A && ch <= 0x177))
        return static_cast<WCHAR>(ch | 1);
    // Here the capital is odd and its small letter follows it.
    if ((ch >= 0x139 && ch <= 0x148) || (ch >= 0x179 && ch <= 0x17E))
        return (ch & 1) != 0 ? static_cast<WCHAR>(ch + 1) : ch;
    // Single mappings: Y with diaeresis and the accented Greek capitals.
    switch (ch) {
    case 0x178: return 0xFF;
    case 0x386: return 0x3AC;
    case 0x388: return 0x3AD;
    case 0x389: return 0x3AE;
    case 0x38A: return 0x3AF;
    case 0x38C: return 0x3CC;
    case 0x38E: return 0x3CD;
    case 0x38F: return 0x3CE;
    default: return ch;
    }
}

// Mirrors towlower. Dotless small i maps to 'I', while towlower sends 0x130 to 'i', so for these
// letters the two calls do not undo each other.
WCHAR towupper(WCHAR ch)
{
    if (ch < 0x80)
        return ch >= u'a' && ch <= u'z' ? static_cast<WCHAR>(ch - 0x20) : ch;
    if (ch == 0x131) // dotless small i
        return u'I';
    if ((ch >= 0xE0 && ch <= 0xFE && ch != 0xF7) || (ch >= 0x3B1 && ch <= 0x3CB && ch != 0x3C2)
        || (ch >= 0x430 && ch <= 0x44F))
        return static_cast<WCHAR>(ch - 0x20);
    if (ch >= 0x450 && ch <= 0x45F)
        return static_cast<WCHAR>(ch - 0x50);
    if ((ch >= 0x100 && ch <= 0x137) || (ch >= 0x14A && ch <= 0x177))
        return static_cast<WCHAR>(ch & ~1);
    if ((ch >= 0x139 && ch <= 0x148) || (ch >= 0x179 && ch <= 0x17E))
        return (ch & 1) == 0 ? static_cast<WCHAR>(ch - 1) : ch;
    switch (ch) {
    case 0xFF: return 0x178;
    case 0x3AC: return 0x386;
    case 0x3AD: return 0x388;
    case 0x3AE: return 0x389;
    case 0x3AF: return 0x38A;
    case 0x3CC: return 0x38C;
    case 0x3CD: return 0x38E;
    case 0x3CE: return 0x38F;
    default: return ch;
    }
}

int _wtoi(const WCHAR* text)
{
    // Out-of-range input clamps to the type's limits.
    return ParseDecimal<int>(text, INT_MIN, INT_MAX);
}

LONG _wtol(const WCHAR* text)
{
    // LONG is clamped to the 32-bit range.
    return ParseDecimal<LONG>(text, INT32_MIN, INT32_MAX);
}

LONGLONG _wtoi64(const WCHAR* text)
{
    return ParseDecimal<LONGLONG>(text, INT64_MIN, INT64_MAX);
}

WCHAR* _itow(int value, WCHAR* buffer, int radix)
{
    if (buffer == nullptr)
        return nullptr;
    if (radix < 2 || radix > 36) {
        buffer[0] = 0;
        return buffer;
    }
    // Only base 10 shows a sign; other bases print the value's unsigned bits, so -1 in base 16
    // prints the digits of the unsigned maximum.
    bool negative = radix == 10 && value < 0;
    unsigned magnitude = negative ? 0U - static_cast<unsigned>(value) : static_cast<unsigned>(value);
    WCHAR digits[40];
    int n = 0;
    // Digits are gathered least significant first and written out in reverse.
    do {
        digits[n++] = static_cast<WCHAR>(u"0123456789abcdefghijklmnopqrstuvwxyz"[magnitude % static_cast<unsigned>(radix)]);
        magnitude /= static_cast<unsigned>(radix);
    } while (magnitude != 0);
    WCHAR* out = buffer;
    if (negative)
        *out++ = u'-';
    while (n > 0)
        *out++ = digits[--n];
    *out = 0;
    return buffer;
}

int swprintf(WCHAR* buffer, std::size_t count, const WCHAR* format, ...)
{
    va_list args;
    va_start(args, format);
    std::u16string text = platform::FormatWideV(format, args);
    va_end(args);
    // Cut output is terminated and reported as -1.
    return CopyOut(text, buffer, count, true);
}

int _snwprintf(WCHAR* buffer, std::size_t count, const WCHAR* format, ...)
{
    va_list args;
    va_start(args, format);
    std::u16string text = platform::FormatWideV(format, args);
    va_end(args);
    // Output of exactly count units is left without a terminator.
    return CopyOut(text, buffer, count, false);
}

int wsprintfW(LPWSTR buffer, LPCWSTR format, ...)
{
    va_list args;
    va_start(args, format);
    std::u16string text = platform::FormatWideV(format, args);
    va_end(args);
    constexpr std::size_t Limit = 1024;
    if (buffer == nullptr)
        return 0;
    // Output is cut to 1023 units plus a terminator, so the buffer must hold 1024 units.
    if (text.size() >= Limit)
        text.resize(Limit - 1);
    text.copy(buffer, text.size());
    buffer[text.size()] = 0;
    return static_cast<int>(text.size());
}

int lstrlenW(LPCWSTR text)
{
    return text == nullptr ? 0 : static_cast<int>(wcslen(text));
}

LPWSTR lstrcpyW(LPWSTR destination, LPCWSTR source)
{
    if (destination == nullptr || source == nullptr)
        return nullptr;
    return wcscpy(destination, source);
}

LPWSTR lstrcpynW(LPWSTR destination, LPCWSTR source, int length)
{
    // Copies at most length − 1 units and always terminates; a non-positive length leaves
    // destination untouched.
    if (destination == nullptr || source == nullptr || length <= 0)
        return destination;
    int i = 0;
    for (; i < length - 1 && source[i] != 0; ++i)
        destination[i] = source[i];
    destination[i] = 0;
    return destination;
}

int lstrcmpW(LPCWSTR a, LPCWSTR b)
{
    // A null string sorts before any non-null one; two nulls are equal.
    if (a == nullptr || b == nullptr)
        return a == b ? 0 : (a == nullptr ? -1 : 1);
    return wcscmp(a, b);
}

int lstrcmpiW(LPCWSTR a, LPCWSTR b)
{
    if (a == nullptr || b == nullptr)
        return a == b ? 0 : (a == nullptr ? -1 : 1);
    return _wcsicmp(a, b);
}
