// Reads arbitrary UTF-16 text as a dialog's integer field. A text that reads must be the decimal
// form of its value, give or take blanks, a plus sign and leading zeros.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "platform/framework/DataExchange.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    std::u16string text;
    for (std::size_t i = 0; i + 1 < size; i += 2)
        text.push_back(static_cast<char16_t>(data[i] | (data[i + 1] << 8)));
    int value = 0;
    if (!platform::ParseDialogInteger(text, &value))
        return 0;
    std::u16string digits;
    bool negative = false;
    for (char16_t c : text) {
        if (c == u'-')
            negative = true;
        else if (c >= u'0' && c <= u'9' && !(digits.empty() && c == u'0'))
            digits.push_back(c);
        else if (c != u' ' && c != u'\t' && c != u'+' && c != u'0')
            std::abort(); // accepted something that is no part of a number
    }
    long long expected = 0;
    for (char16_t c : digits)
        expected = expected * 10 + (c - u'0');
    if (negative)
        expected = -expected;
    if (expected != value)
        std::abort();
    return 0;
}
