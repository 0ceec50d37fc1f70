#pragma once
// The value of one hexadecimal digit in either case, for the text formats that escape bytes
// (.reg data, vCard quoted-printable, the contacts book and job files).

namespace platform {

// 0..15, or -1 for a character that is no hexadecimal digit.
constexpr int HexDigitValue(char32_t c)
{
    if (c >= U'0' && c <= U'9')
        return static_cast<int>(c - U'0');
    if (c >= U'A' && c <= U'F')
        return static_cast<int>(c - U'A' + 10);
    if (c >= U'a' && c <= U'f')
        return static_cast<int>(c - U'a' + 10);
    return -1;
}

} // namespace platform
