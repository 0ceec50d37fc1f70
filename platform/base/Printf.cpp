/*
 * Printf-style formatting into std::string or std::u16string, driven by the Windows rules for
 * sizes, wide text and exponent width. Each public function copies the caller's va_list and passes
 * a pointer to it to a Formatter. Run walks the format one code unit at a time, copying literal
 * units and parsing each % into a Spec. It then dispatches on the conversion letter to a handler
 * that takes its argument with va_arg through that shared pointer, so arguments are consumed in
 * format order. Integer and pointer digits are built here, while floating values come from
 * snprintf and are then adjusted; numeric results are padded by Emit, text by EmitText.
 */
#include "platform/base/Printf.h"

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <string_view>

namespace platform {
namespace {

// The width of an argument, after the size prefixes. Windows' long is 32 bits, so %ld and %lu
// read 32-bit values; 64 bits need ll, I64, I (pointer size) or z/t/j.
enum class ArgSize { Char, Short, Int, Int64, LongDouble, Wide, Narrow, Default };

// The parsed flags, width and size of one conversion; a precision of -1 means none was given,
// which handlers treat differently from an explicit 0.
struct Spec {
    bool left = false;
    bool plus = false;
    bool space = false;
    bool alternate = false;
    bool zero = false;
    int width = 0;
    int precision = -1;
    ArgSize size = ArgSize::Default;
};

// Reads a terminated narrow or wide text argument as code units.
template <typename Out>
void AppendNarrowText(Out& out, const char* text, int precision)
{
    // The "C" locale's multibyte conversion maps every byte to the code point of the same value.
    for (int i = 0; (precision < 0 || i < precision) && text[i] != '\0'; ++i)
        out.push_back(static_cast<typename Out::value_type>(static_cast<unsigned char>(text[i])));
}

// Copies UTF-16 units up to the terminator or, when precision is non-negative, at most precision
// units, so %.3S of a longer string keeps three units.
template <typename Out>
void AppendWideText(Out& out, const WCHAR* text, int precision)
{
    for (int i = 0; (precision < 0 || i < precision) && text[i] != 0; ++i) {
        if constexpr (sizeof(typename Out::value_type) == 1) {
            // Narrow output: the "C" locale keeps code points up to 0xFF as bytes; others cannot
            // be represented and become '?'.
            out.push_back(text[i] <= 0xFF ? static_cast<char>(text[i]) : '?');
        } else {
            out.push_back(text[i]);
        }
    }
}

// Holds the output and a pointer to the va_list copy; every handler advances that same list, and
// Run moves the output out at the end, so one Formatter serves one Run call.
template <typename Out>
class Formatter {
public:
    using Unit = typename Out::value_type;

    explicit Formatter(va_list* args) : m_args(args) { }

    template <typename FormatUnit>
    Out Run(const FormatUnit* format)
    {
        constexpr bool wideFormat = sizeof(FormatUnit) > 1;
        // A null format yields an empty result rather than being read.
        if (format == nullptr)
            return m_out;
        const FormatUnit* p = format;
        while (*p != 0) {
            if (*p != '%') {
                // The unit is widened through the unsigned type so a narrow byte such as 0xE9
                // stays 0xE9 instead of sign-extending into a huge unit.
                PutUnit(static_cast<char32_t>(static_cast<std::make_unsigned_t<FormatUnit>>(*p)));
                ++p;
                continue;
            }
            ++p;
            Spec spec;
            // Flags may repeat and come in any order; parsing stops at the first character that is
            // not a flag.
            for (;; ++p) {
                if (*p == '-') spec.left = true;
                else if (*p == '+') spec.plus = true;
                else if (*p == ' ') spec.space = true;
                else if (*p == '#') spec.alternate = true;
                else if (*p == '0') spec.zero = true;
                else break;
            }
            // A '*' width is taken from the arguments before any '*' precision, matching their
            // order in the call.
            if (*p == '*') {
                spec.width = va_arg(*m_args, int);
                // A negative width means left alignment with its magnitude, so -5 gives width 5
                // left-aligned; INT32_MIN has no positive counterpart and becomes 0.
                if (spec.width < 0) {
                    spec.left = true;
                    spec.width = spec.width == INT32_MIN ? 0 : -spec.width;
                }
                ++p;
            } else {
                spec.width = ReadNumber(p);
            }
            if (*p == '.') {
                ++p;
                if (*p == '*') {
                    spec.precision = va_arg(*m_args, int);
                    // A negative precision from the arguments acts as if none was given.
                    if (spec.precision < 0)
                        spec.precision = -1;
                    ++p;
                } else {
                    spec.precision = ReadNumber(p);
                }
            }
            p = ReadSize(p, spec);
            FormatUnit conversion = *p;
            // A format ending inside a specification, such as "abc%-5", stops here and prints
            // nothing for the partial specification.
            if (conversion == 0)
                break;
            ++p;
            switch (conversion) {
            case 'd':
            case 'i':
                Signed(spec);
                break;
            case 'u':
            case 'x':
            case 'X':
            case 'o':
                Unsigned(spec, static_cast<char>(conversion));
                break;
            case 'p':
                Pointer(spec);
                break;
            case 'f':
            case 'F':
            case 'e':
            case 'E':
            case 'g':
            case 'G':
            case 'a':
            case 'A':
                Floating(spec, static_cast<char>(conversion));
                break;
            case 'c':
            case 'C':
                Character(spec, IsWideArgument(spec, conversion == 'C', wideFormat));
                break;
            case 's':
            case 'S':
                Text(spec, IsWideArgument(spec, conversion == 'S', wideFormat));
                break;
            case 'n':
                // Writing through %n is refused: the argument is taken and nothing is printed.
                (void)va_arg(*m_args, void*);
                break;
            // This also handles %%, printing one percent sign without taking an argument.
            default:
                // The Windows runtime of old printed an unknown conversion letter as it stands.
                PutUnit(static_cast<char32_t>(static_cast<std::make_unsigned_t<FormatUnit>>(conversion)));
                break;
            }
        }
        return std::move(m_out);
    }

private:
    // Consumes every digit but stops accumulating once the value reaches 100000, so the result
    // cannot overflow int: "12345678" yields 123456.
    template <typename FormatUnit>
    static int ReadNumber(const FormatUnit*& p)
    {
        int value = 0;
        while (*p >= '0' && *p <= '9') {
            if (value < 100000)
                value = value * 10 + (*p - '0');
            ++p;
        }
        return value;
    }

    template <typename FormatUnit>
    static const FormatUnit* ReadSize(const FormatUnit* p, Spec& spec)
    {
        switch (*p) {
        case 'h':
            if (p[1] == 'h') {
                spec.size = ArgSize::Char;
                return p + 2;
            }
            spec.size = ArgSize::Short;
            return p + 1;
        case 'l':
            if (p[1] == 'l') {
                spec.size = ArgSize::Int64;
                return p + 2;
            }
            spec.size = ArgSize::Wide; // also "long" for integers, which is 32 bits on Windows
            return p + 1;
        case 'w':
            spec.size = ArgSize::Wide;
            return p + 1;
        case 'L':
            spec.size = ArgSize::LongDouble;
            return p + 1;
        case 'z':
        case 't':
        case 'j':
            spec.size = ArgSize::Int64;
            return p + 1;
        case 'I':
            if (p[1] == '6' && p[2] == '4') {
                spec.size = ArgSize::Int64;
                return p + 3;
            }
            if (p[1] == '3' && p[2] == '2') {
                spec.size = ArgSize::Int;
                return p + 3;
            }
            spec.size = sizeof(void*) == 8 ? ArgSize::Int64 : ArgSize::Int;
            return p + 1;
        default:
            return p;
        }
    }

    // %s and %c take the format's own width, %S and %C the other one; h forces narrow, l and w wide.
    static bool IsWideArgument(const Spec& spec, bool upperCase, bool wideFormat)
    {
        if (spec.size == ArgSize::Short)
            return false;
        if (spec.size == ArgSize::Wide)
            return true;
        return upperCase ? !wideFormat : wideFormat;
    }

    void PutUnit(char32_t unit) { m_out.push_back(static_cast<Unit>(unit)); }

    void Pad(int count, char32_t fill)
    {
        for (int i = 0; i < count; ++i)
            PutUnit(fill);
    }

    // Writes prefix + body inside the field width; zeros (when asked) go between the two.
    void Emit(const Spec& spec, std::string_view prefix, std::string_view body, bool zeroPad)
    {
        int length = static_cast<int>(prefix.size() + body.size());
        // With width 8, prefix "-" and body "42", padding is 5: with zeroPad this prints
        // "-0000042", without it "     -42". Left alignment always pads with spaces after the
        // body.
        int padding = spec.width > length ? spec.width - length : 0;
        if (!spec.left && !zeroPad)
            Pad(padding, ' ');
        for (char c : prefix)
            PutUnit(static_cast<unsigned char>(c));
        if (!spec.left && zeroPad)
            Pad(padding, '0');
        for (char c : body)
            PutUnit(static_cast<unsigned char>(c));
        if (spec.left)
            Pad(padding, ' ');
    }

    void Signed(const Spec& spec)
    {
        std::int64_t value;
        switch (spec.size) {
        // Char and Short arguments arrive promoted to int and are narrowed back, so %hhd of 200
        // prints -56; Wide (from l) falls to the default and reads a 32-bit int.
        case ArgSize::Char: value = static_cast<signed char>(va_arg(*m_args, int)); break;
        case ArgSize::Short: value = static_cast<short>(va_arg(*m_args, int)); break;
        case ArgSize::Int64: value = va_arg(*m_args, long long); break;
        default: value = va_arg(*m_args, int); break;
        }
        bool negative = value < 0;
        // Negating in unsigned arithmetic gives the magnitude of INT64_MIN (9223372036854775808)
        // without signed overflow.
        std::uint64_t magnitude = negative ? 0 - static_cast<std::uint64_t>(value) : static_cast<std::uint64_t>(value);
        std::string prefix;
        // A minus sign takes priority over '+', which takes priority over ' '.
        if (negative)
            prefix = "-";
        else if (spec.plus)
            prefix = "+";
        else if (spec.space)
            prefix = " ";
        IntegerBody(spec, prefix, magnitude, 10, false);
    }

    void Unsigned(const Spec& spec, char conversion)
    {
        std::uint64_t value;
        switch (spec.size) {
        case ArgSize::Char: value = static_cast<unsigned char>(va_arg(*m_args, unsigned)); break;
        case ArgSize::Short: value = static_cast<unsigned short>(va_arg(*m_args, unsigned)); break;
        case ArgSize::Int64: value = va_arg(*m_args, unsigned long long); break;
        default: value = va_arg(*m_args, unsigned); break;
        }
        std::string prefix;
        unsigned base = conversion == 'u' ? 10 : conversion == 'o' ? 8 : 16;
        // 0x is added only for nonzero values, so %#x of 0 prints 0; the octal alternate form is a
        // leading zero added in IntegerBody.
        if (spec.alternate && value != 0 && base == 16)
            prefix = conversion == 'X' ? "0X" : "0x";
        IntegerBody(spec, prefix, value, base, conversion == 'X', spec.alternate && base == 8);
    }

    void IntegerBody(const Spec& spec, const std::string& prefix, std::uint64_t value, unsigned base, bool upper,
                     bool octalZero = false)
    {
        const char* digits = upper ? "0123456789ABCDEF" : "0123456789abcdef";
        std::string body;
        // Digits come least significant first; a value of 0 leaves the body empty, which the
        // default precision of 1 turns into "0".
        while (value != 0) {
            body.insert(body.begin(), digits[value % base]);
            value /= base;
        }
        int precision = spec.precision < 0 ? 1 : spec.precision;
        // An explicit precision pads with leading zeros, so %.5d of 42 gives 00042, while %.0d of
        // 0 stays empty.
        if (static_cast<int>(body.size()) < precision)
            body.insert(0, static_cast<std::size_t>(precision) - body.size(), '0');
        // The octal zero is added only when the body does not already start with one: %#o of 8
        // gives 010, and of 0 with precision 0 gives 0.
        if (octalZero && (body.empty() || body[0] != '0'))
            body.insert(body.begin(), '0');
        // The 0 flag pads with zeros only when no precision was given.
        Emit(spec, prefix, body, spec.zero && spec.precision < 0);
    }

    void Pointer(const Spec& spec)
    {
        auto value = reinterpret_cast<std::uintptr_t>(va_arg(*m_args, void*));
        std::string body;
        // Every hex digit of the pointer is printed in upper case at a fixed length, 16 on a
        // 64-bit build, and precision is ignored.
        for (int shift = static_cast<int>(sizeof(void*) * 8) - 4; shift >= 0; shift -= 4)
            body.push_back("0123456789ABCDEF"[(value >> shift) & 0xF]);
        Emit(spec, "", body, false);
    }

    void Floating(const Spec& spec, char conversion)
    {
        double value;
        // A long double is narrowed to double before formatting.
        if (spec.size == ArgSize::LongDouble)
            value = static_cast<double>(va_arg(*m_args, long double));
        else
            value = va_arg(*m_args, double);
        // The rebuilt format holds at most 8 characters: %, three flags, .*, the letter and the
        // terminator. Width and the 0 flag stay out because Emit applies them after the sign is
        // split off.
        char format[16];
        int n = 0;
        format[n++] = '%';
        if (spec.plus)
            format[n++] = '+';
        if (spec.space)
            format[n++] = ' ';
        if (spec.alternate)
            format[n++] = '#';
        if (spec.precision >= 0) {
            format[n++] = '.';
            format[n++] = '*';
        }
        format[n++] = conversion;
        format[n] = '\0';
        // Precision is capped at 4096 before it is handed to snprintf.
        int precision = spec.precision > 4096 ? 4096 : spec.precision;
        std::string text(32, '\0');
        // snprintf returns the full length it needed. When that does not fit, the buffer is
        // resized to that length plus the terminator and the call is repeated; an encoding error
        // empties the text.
        for (;;) {
            int written = spec.precision >= 0 ? std::snprintf(text.data(), text.size(), format, precision, value)
                                              : std::snprintf(text.data(), text.size(), format, value);
            if (written < 0) {
                text.clear();
                break;
            }
            if (static_cast<std::size_t>(written) < text.size()) {
                text.resize(static_cast<std::size_t>(written));
                break;
            }
            text.assign(static_cast<std::size_t>(written) + 1, '\0');
        }
        bool finite = std::isfinite(value);
        // Hex floats use a p exponent and are not widened, and non-finite values are skipped.
        if (finite && conversion != 'a' && conversion != 'A')
            WidenExponent(text);
        std::string prefix;
        // The sign is split off so zero padding goes between it and the digits: %08.2f of -1.5
        // gives -0001.50.
        if (!text.empty() && (text[0] == '-' || text[0] == '+' || text[0] == ' ')) {
            prefix = text.substr(0, 1);
            text.erase(0, 1);
        }
        // Infinities and NaN are padded with spaces even when the 0 flag is set.
        Emit(spec, prefix, text, spec.zero && finite);
    }

    // The Windows runtime writes at least three exponent digits ("1.000000e+001").
    static void WidenExponent(std::string& text)
    {
        std::size_t e = text.find_first_of("eE");
        if (e == std::string::npos || e + 1 >= text.size())
            return;
        // Exponent digits start two past the e, after its sign; "1.000000e+01" has two, so one
        // zero is inserted to give "1.000000e+001", and three or more are left alone.
        std::size_t digits = e + 2;
        std::size_t count = text.size() - digits;
        if (count < 3)
            text.insert(digits, 3 - count, '0');
    }

    void Character(const Spec& spec, bool wide)
    {
        // The character arrives promoted to int; a wide one is cut to one UTF-16 unit, and in
        // narrow output units above 0xFF become '?'.
        int value = va_arg(*m_args, int);
        Out body;
        if (wide) {
            WCHAR unit = static_cast<WCHAR>(value);
            if constexpr (sizeof(Unit) == 1)
                body.push_back(unit <= 0xFF ? static_cast<char>(unit) : '?');
            else
                body.push_back(unit);
        } else {
            body.push_back(static_cast<Unit>(static_cast<unsigned char>(value)));
        }
        EmitText(spec, body);
    }

    void Text(const Spec& spec, bool wide)
    {
        Out body;
        if (wide) {
            const WCHAR* text = va_arg(*m_args, const WCHAR*);
            // A null pointer prints "(null)", still cut by precision, so %.3s of null gives "(nu".
            if (text == nullptr)
                AppendWideText(body, u"(null)", spec.precision);
            else
                AppendWideText(body, text, spec.precision);
        } else {
            const char* text = va_arg(*m_args, const char*);
            AppendNarrowText(body, text == nullptr ? "(null)" : text, spec.precision);
        }
        EmitText(spec, body);
    }

    void EmitText(const Spec& spec, const Out& body)
    {
        // Width is measured in code units of the finished body.
        int padding = spec.width > static_cast<int>(body.size()) ? spec.width - static_cast<int>(body.size()) : 0;
        // The Windows runtime honours the 0 flag for text too.
        char32_t fill = spec.zero && !spec.left ? '0' : ' ';
        if (!spec.left)
            Pad(padding, fill);
        m_out += body;
        if (spec.left)
            Pad(padding, ' ');
    }

    va_list* m_args;
    Out m_out;
};

} // namespace

// Works on a copy so the caller's va_list keeps its position and can be passed on again; the
// Formatter takes a pointer so every handler advances the same copy.
std::u16string FormatWideV(const WCHAR* format, va_list args)
{
    va_list copy;
    va_copy(copy, args);
    std::u16string result = Formatter<std::u16string>(&copy).Run(format);
    va_end(copy);
    return result;
}

// Collects its own arguments and delegates, ending the list only after FormatWideV has released
// its copy.
std::u16string FormatWide(const WCHAR* format, ...)
{
    va_list args;
    va_start(args, format);
    std::u16string result = FormatWideV(format, args);
    va_end(args);
    return result;
}

// The narrow counterpart of FormatWideV, with the same copying of the argument list.
std::string FormatNarrowV(const char* format, va_list args)
{
    va_list copy;
    va_copy(copy, args);
    std::string result = Formatter<std::string>(&copy).Run(format);
    va_end(copy);
    return result;
}

std::string FormatNarrow(const char* format, ...)
{
    va_list args;
    va_start(args, format);
    std::string result = FormatNarrowV(format, args);
    va_end(args);
    return result;
}

} // namespace platform
