/*
 * Upper-cases one UTF-16 unit at a time by fixed code ranges, and compares texts unit by unit
 * after that mapping, so texts order by upper-cased code unit first and by length second.
 */
#include "platform/files/CaseFolding.h"

namespace platform {

WCHAR UpperCaseOf(WCHAR c)
{
    if (c < 0x80)
        return (c >= u'a' && c <= u'z') ? static_cast<WCHAR>(c - 0x20) : c;
    // Latin-1 small letters sit 0x20 above their capitals; 0xF7 is skipped because it has no
    // capital there.
    if (c >= 0xE0 && c <= 0xFE && c != 0xF7)
        return static_cast<WCHAR>(c - 0x20);
    // The capital of 0xFF lies outside Latin-1, at 0x178.
    if (c == 0xFF)
        return 0x178;
    // Latin Extended-A pairs capital and small letters as neighbours; the pairing shifts at 0x138.
    if ((c >= 0x100 && c <= 0x137) || (c >= 0x14A && c <= 0x177))
        return (c & 1) ? static_cast<WCHAR>(c - 1) : c;
    // In these runs the capital is the odd code, so 0x13A becomes 0x139 while 0x139 stays.
    if ((c >= 0x139 && c <= 0x148) || (c >= 0x179 && c <= 0x17E))
        return (c & 1) ? c : static_cast<WCHAR>(c - 1);
    // Greek small letters sit 0x20 above their capitals; 0x3C2 is left unchanged.
    if (c >= 0x3B1 && c <= 0x3C9 && c != 0x3C2)
        return static_cast<WCHAR>(c - 0x20);
    if (c >= 0x430 && c <= 0x44F)
        return static_cast<WCHAR>(c - 0x20);
    // These map down to 0x400..0x40F, the block before the main Cyrillic capitals.
    if (c >= 0x450 && c <= 0x45F)
        return static_cast<WCHAR>(c - 0x50);
    return c;
}

bool EqualNoCase(std::u16string_view a, std::u16string_view b)
{
    return CompareNoCase(a, b) == 0;
}

int CompareNoCase(std::u16string_view a, std::u16string_view b)
{
    std::size_t n = a.size() < b.size() ? a.size() : b.size();
    for (std::size_t i = 0; i < n; ++i) {
        WCHAR x = UpperCaseOf(a[i]);
        WCHAR y = UpperCaseOf(b[i]);
        if (x != y)
            return x < y ? -1 : 1;
    }
    if (a.size() == b.size())
        return 0;
    // On a shared prefix the shorter text sorts first: "ab" before "abc".
    return a.size() < b.size() ? -1 : 1;
}

} // namespace platform
