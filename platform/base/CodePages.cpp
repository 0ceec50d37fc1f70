/*
 * Implements the Windows code-page calls and the layer's whole-text conversions using two lazily
 * built 256-entry byte-to-UTF-16 tables for the ANSI and OEM pages, with UTF-8 handled by the Utf
 * helpers. TableFor picks a table from a code-page number. The Win32-style entry points validate
 * their arguments, convert, and hand the result to Deliver, which applies the size-query and
 * buffer-size rules. Encoding to bytes searches a table in reverse, and units with no byte become
 * a replacement character; the ANSI/OEM buffer calls chain one table's decode with the other's
 * encode, byte by byte.
 */
#include "platform/base/CodePages.h"

#include <array>
#include <cstdint>
#include <cstring>

#include "platform/base/LastError.h"
#include "platform/base/Utf.h"

namespace {

// Bytes 0x80-0x9F of code page 1252; the five undefined bytes map to the controls of the same
// value, as Windows does, so every byte round-trips.
constexpr char16_t Ansi80To9F[32] = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F,
    0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178,
};

// Bytes 0x80-0xFF of code page 437: accented letters, box drawing, Greek and mathematical signs.
constexpr char16_t Oem80ToFF[128] = {
    0x00C7, 0x00FC, 0x00E9, 0x00E2, 0x00E4, 0x00E0, 0x00E5, 0x00E7, 0x00EA, 0x00EB, 0x00E8, 0x00EF, 0x00EE, 0x00EC, 0x00C4, 0x00C5,
    0x00C9, 0x00E6, 0x00C6, 0x00F4, 0x00F6, 0x00F2, 0x00FB, 0x00F9, 0x00FF, 0x00D6, 0x00DC, 0x00A2, 0x00A3, 0x00A5, 0x20A7, 0x0192,
    0x00E1, 0x00ED, 0x00F3, 0x00FA, 0x00F1, 0x00D1, 0x00AA, 0x00BA, 0x00BF, 0x2310, 0x00AC, 0x00BD, 0x00BC, 0x00A1, 0x00AB, 0x00BB,
    0x2591, 0x2592, 0x2593, 0x2502, 0x2524, 0x2561, 0x2562, 0x2556, 0x2555, 0x2563, 0x2551, 0x2557, 0x255D, 0x255C, 0x255B, 0x2510,
    0x2514, 0x2534, 0x252C, 0x251C, 0x2500, 0x253C, 0x255E, 0x255F, 0x255A, 0x2554, 0x2569, 0x2566, 0x2560, 0x2550, 0x256C, 0x2567,
    0x2568, 0x2564, 0x2565, 0x2559, 0x2558, 0x2552, 0x2553, 0x256B, 0x256A, 0x2518, 0x250C, 0x2588, 0x2584, 0x258C, 0x2590, 0x2580,
    0x03B1, 0x00DF, 0x0393, 0x03C0, 0x03A3, 0x03C3, 0x00B5, 0x03C4, 0x03A6, 0x0398, 0x03A9, 0x03B4, 0x221E, 0x03C6, 0x03B5, 0x2229,
    0x2261, 0x00B1, 0x2265, 0x2264, 0x2320, 0x2321, 0x00F7, 0x2248, 0x00B0, 0x2219, 0x00B7, 0x221A, 0x207F, 0x00B2, 0x25A0, 0x00A0,
};

struct SingleByteTable {
    // Indexed by byte value; each of the 256 bytes has a unit, so decoding never fails.
    std::array<char16_t, 256> toWide{};

    // Byte for a UTF-16 unit, or -1 when the code page has none.
    int ToByte(char16_t unit) const
    {
        // Both built tables map bytes below 0x80 to the same-valued unit, so no search is needed.
        if (unit < 0x80)
            return unit;
        // Linear search of at most 128 entries; if a unit appears twice, the lowest byte wins.
        for (int b = 0x80; b < 256; ++b) {
            if (toWide[static_cast<std::size_t>(b)] == unit)
                return b;
        }
        return -1;
    }
};

SingleByteTable MakeAnsi()
{
    SingleByteTable table;
    // Identity first, so bytes outside 0x80 to 0x9F decode to the unit of the same value before
    // the 32 listed entries overwrite their range.
    for (int b = 0; b < 256; ++b)
        table.toWide[static_cast<std::size_t>(b)] = static_cast<char16_t>(b);
    for (int b = 0; b < 32; ++b)
        table.toWide[static_cast<std::size_t>(0x80 + b)] = Ansi80To9F[b];
    return table;
}

SingleByteTable MakeOem()
{
    SingleByteTable table;
    for (int b = 0; b < 128; ++b)
        table.toWide[static_cast<std::size_t>(b)] = static_cast<char16_t>(b);
    for (int b = 0; b < 128; ++b)
        table.toWide[static_cast<std::size_t>(0x80 + b)] = Oem80ToFF[b];
    return table;
}

const SingleByteTable& AnsiTable()
{
    // Built once on first use; function-local static initialisation is thread-safe in C++11 and
    // later.
    static const SingleByteTable table = MakeAnsi();
    return table;
}

const SingleByteTable& OemTable()
{
    static const SingleByteTable table = MakeOem();
    return table;
}

// The table of a single-byte code page, or null for UTF-8 and unknown pages.
const SingleByteTable* TableFor(UINT codePage)
{
    // CP_ACP and CP_OEMCP resolve to fixed pages here, not to any host setting.
    switch (codePage) {
    case CP_ACP:
    case 1252:
        return &AnsiTable();
    case CP_OEMCP:
    case 437:
        return &OemTable();
    default:
        return nullptr;
    }
}

bool KnownCodePage(UINT codePage)
{
    return codePage == CP_UTF8 || TableFor(codePage) != nullptr;
}

// Copies a converted text to the caller's buffer by the Windows rules: size 0 asks for the size.
template <typename Unit>
int Deliver(const std::basic_string<Unit>& converted, Unit* out, int outSize)
{
    // The length must fit in the int return value.
    if (converted.size() > static_cast<std::size_t>(INT32_MAX)) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return 0;
    }
    int needed = static_cast<int>(converted.size());
    // A size query writes nothing, so out may then be null.
    if (outSize == 0)
        return needed;
    if (needed > outSize) {
        // A buffer that is too small receives nothing at all.
        SetLastError(ERROR_INSUFFICIENT_BUFFER);
        return 0;
    }
    std::memcpy(out, converted.data(), converted.size() * sizeof(Unit));
    return needed;
}

// Valid UTF-8 is exactly what survives decoding and encoding again unchanged.
bool ValidUtf8(std::string_view text)
{
    return platform::ToUtf8(platform::ToUtf16(text)) == text;
}

} // namespace

int WideCharToMultiByte(UINT codePage, DWORD, LPCWSTR wideText, int wideLength, LPSTR multiByteText,
                        int multiByteSize, LPCSTR defaultChar, LPBOOL usedDefaultChar)
{
    // Rejects a null text, a zero length or one below -1, a negative size, a size without a
    // buffer, an unknown page, and default-character arguments with UTF-8.
    if (wideText == nullptr || wideLength == 0 || wideLength < -1 || multiByteSize < 0
        || (multiByteSize > 0 && multiByteText == nullptr) || !KnownCodePage(codePage)
        || (codePage == CP_UTF8 && (defaultChar != nullptr || usedDefaultChar != nullptr))) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return 0;
    }
    // With -1 the terminator is converted too, so the returned count includes it: "ab" gives 3.
    std::u16string_view input = wideLength == -1
        ? std::u16string_view(wideText, platform::WideLength(wideText) + 1)
        : std::u16string_view(wideText, static_cast<std::size_t>(wideLength));
    std::string converted;
    if (codePage == CP_UTF8) {
        converted = platform::ToUtf8(input);
    } else {
        const SingleByteTable& table = *TableFor(codePage);
        // Only the first byte of the caller's default is used.
        char replacement = defaultChar != nullptr ? defaultChar[0] : '?';
        bool used = false;
        converted.reserve(input.size());
        for (char16_t unit : input) {
            int b = table.ToByte(unit);
            if (b < 0) {
                used = true;
                converted.push_back(replacement);
            } else {
                converted.push_back(static_cast<char>(b));
            }
        }
        // Set only for single-byte pages; UTF-8 calls must pass null here.
        if (usedDefaultChar != nullptr)
            *usedDefaultChar = used ? TRUE : FALSE;
    }
    return Deliver(converted, multiByteText, multiByteSize);
}

int MultiByteToWideChar(UINT codePage, DWORD flags, LPCSTR multiByteText, int multiByteLength, LPWSTR wideText,
                        int wideSize)
{
    if (multiByteText == nullptr || multiByteLength == 0 || multiByteLength < -1 || wideSize < 0
        || (wideSize > 0 && wideText == nullptr) || !KnownCodePage(codePage)) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return 0;
    }
    std::string_view input = multiByteLength == -1
        ? std::string_view(multiByteText, std::strlen(multiByteText) + 1)
        : std::string_view(multiByteText, static_cast<std::size_t>(multiByteLength));
    std::u16string converted;
    if (codePage == CP_UTF8) {
        // The validity check runs only when the flag asks for it; otherwise the input goes
        // straight to ToUtf16.
        if ((flags & MB_ERR_INVALID_CHARS) != 0 && !ValidUtf8(input)) {
            SetLastError(ERROR_NO_UNICODE_TRANSLATION);
            return 0;
        }
        converted = platform::ToUtf16(input);
    } else {
        const SingleByteTable& table = *TableFor(codePage);
        converted.reserve(input.size());
        // One unit per byte, so the wide length equals the byte count.
        for (char c : input)
            converted.push_back(table.toWide[static_cast<unsigned char>(c)]);
    }
    return Deliver(converted, wideText, wideSize);
}

namespace {

void ConvertBuffer(const SingleByteTable& from, const SingleByteTable& to, LPCSTR source, LPSTR destination,
                   DWORD length)
{
    for (DWORD i = 0; i < length; ++i) {
        // Each index is read before it is written, so source and destination may be the same
        // buffer; bytes the target page lacks become '?'.
        int b = to.ToByte(from.toWide[static_cast<unsigned char>(source[i])]);
        destination[i] = b < 0 ? '?' : static_cast<char>(b);
    }
}

} // namespace

BOOL CharToOemBuffA(LPCSTR source, LPSTR destination, DWORD length)
{
    if (source == nullptr || destination == nullptr) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    // Exactly length bytes are converted; a zero byte does not stop the loop.
    ConvertBuffer(AnsiTable(), OemTable(), source, destination, length);
    return TRUE;
}

BOOL OemToCharBuffA(LPCSTR source, LPSTR destination, DWORD length)
{
    if (source == nullptr || destination == nullptr) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    ConvertBuffer(OemTable(), AnsiTable(), source, destination, length);
    return TRUE;
}

namespace platform {

std::u16string MultiByteToWide(std::string_view text, UINT codePage)
{
    if (codePage == CP_UTF8)
        return ToUtf16(text);
    const SingleByteTable* table = TableFor(codePage);
    // Unknown pages fall back to ANSI instead of failing.
    if (table == nullptr)
        table = &AnsiTable();
    std::u16string out;
    out.reserve(text.size());
    for (char c : text)
        out.push_back(table->toWide[static_cast<unsigned char>(c)]);
    return out;
}

std::string WideToMultiByte(std::u16string_view text, UINT codePage)
{
    if (codePage == CP_UTF8)
        return ToUtf8(text);
    const SingleByteTable* table = TableFor(codePage);
    if (table == nullptr)
        table = &AnsiTable();
    std::string out;
    out.reserve(text.size());
    for (char16_t unit : text) {
        int b = table->ToByte(unit);
        // Units the page cannot hold always become '?' here.
        out.push_back(b < 0 ? '?' : static_cast<char>(b));
    }
    return out;
}

} // namespace platform
