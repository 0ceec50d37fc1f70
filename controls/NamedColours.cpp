/*
 * Turns a colour text into a COLORREF by trying three forms in a fixed order. Any comma makes it
 * decimal "r,g,b"; otherwise any "#" makes it hexadecimal; otherwise it is looked up by name in
 * the table. Each reader is lenient: it takes the digits it finds and stops at the first other
 * character. Anything not recognised leaves black. The table is also exposed as a span for callers
 * that list the names.
 */
#include "controls/NamedColours.h"

#include <array>
#include <cstdint>

namespace {

// Lookup scans these entries in order and takes the first whose name matches.
constexpr std::array<NamedColorEntry, 140> kNamedColors{{
    {RGB(240, 248, 255), "AliceBlue"}, {RGB(250, 235, 215), "AntiqueWhite"}, {RGB(0, 255, 255), "Aqua"},
    {RGB(127, 255, 212), "Aquamarine"}, {RGB(240, 255, 255), "Azure"}, {RGB(245, 245, 220), "Beige"},
    {RGB(255, 228, 196), "Bisque"}, {RGB(0, 0, 0), "Black"}, {RGB(255, 235, 205), "BlanchedAlmond"},
    {RGB(0, 0, 255), "Blue"}, {RGB(138, 43, 226), "BlueViolet"}, {RGB(165, 42, 42), "Brown"},
    {RGB(222, 184, 135), "Burlywood"}, {RGB(95, 158, 160), "CadetBlue"}, {RGB(127, 255, 0), "Chartreuse"},
    {RGB(210, 105, 30), "Chocolate"}, {RGB(255, 127, 80), "Coral"}, {RGB(100, 149, 237), "CornflowerBlue"},
    {RGB(255, 248, 220), "Cornsilk"}, {RGB(220, 20, 60), "Crimson"}, {RGB(0, 255, 255), "Cyan"},
    {RGB(0, 0, 139), "DarkBlue"}, {RGB(0, 139, 139), "DarkCyan"}, {RGB(184, 134, 11), "DarkGoldenRod"},
    {RGB(169, 169, 169), "DarkGray"}, {RGB(0, 100, 0), "DarkGreen"}, {RGB(189, 183, 107), "DarkKhaki"},
    {RGB(139, 0, 139), "DarkMagenta"}, {RGB(85, 107, 47), "DarkOliveGreen"}, {RGB(255, 140, 0), "DarkOrange"},
    {RGB(153, 50, 204), "DarkOrchid"}, {RGB(139, 0, 0), "DarkRed"}, {RGB(233, 150, 122), "DarkSalmon"},
    {RGB(143, 188, 143), "DarkSeaGreen"}, {RGB(72, 61, 139), "DarkSlateBlue"}, {RGB(47, 79, 79), "DarkSlateGray"},
    {RGB(0, 206, 209), "DarkTurquoise"}, {RGB(148, 0, 211), "DarkViolet"}, {RGB(255, 20, 147), "DeepPink"},
    {RGB(0, 191, 255), "DeepSkyBlue"}, {RGB(105, 105, 105), "DimGray"}, {RGB(30, 144, 255), "DodgerBlue"},
    {RGB(178, 34, 34), "FireBrick"}, {RGB(255, 250, 240), "FloralWhite"}, {RGB(34, 139, 34), "ForestGreen"},
    {RGB(255, 0, 255), "Fuchsia"}, {RGB(220, 220, 220), "Gainsboro"}, {RGB(248, 248, 255), "GhostWhite"},
    {RGB(255, 215, 0), "Gold"}, {RGB(218, 165, 32), "GoldenRod"}, {RGB(128, 128, 128), "Gray"},
    {RGB(0, 128, 0), "Green"}, {RGB(173, 255, 47), "GreenYellow"}, {RGB(240, 255, 240), "HoneyDew"},
    {RGB(255, 105, 180), "HotPink"}, {RGB(205, 92, 92), "IndianRed"}, {RGB(75, 0, 130), "Indigo"},
    {RGB(255, 255, 240), "Ivory"}, {RGB(240, 230, 140), "Khaki"}, {RGB(230, 230, 250), "Lavender"},
    {RGB(255, 240, 245), "LavenderBlush"}, {RGB(124, 252, 0), "Lawngreen"}, {RGB(255, 250, 205), "LemonChiffon"},
    {RGB(173, 216, 230), "LightBlue"}, {RGB(240, 128, 128), "LightCoral"}, {RGB(224, 255, 255), "LightCyan"},
    {RGB(250, 250, 210), "LightGoldenRodYellow"}, {RGB(144, 238, 144), "LightGreen"},
    {RGB(211, 211, 211), "LightGrey"}, {RGB(255, 182, 193), "LightPink"}, {RGB(255, 160, 122), "LightSalmon"},
    {RGB(32, 178, 170), "LightSeaGreen"}, {RGB(135, 206, 250), "LightSkyBlue"},
    {RGB(119, 136, 153), "LightSlateGray"}, {RGB(176, 196, 222), "LightSteelBlue"},
    {RGB(255, 255, 224), "LightYellow"}, {RGB(0, 255, 0), "Lime"}, {RGB(50, 205, 50), "LimeGreen"},
    {RGB(250, 240, 230), "Linen"}, {RGB(255, 0, 255), "Magenta"}, {RGB(128, 0, 0), "Maroon"},
    {RGB(102, 205, 170), "MediumAquamarine"}, {RGB(0, 0, 205), "MediumBlue"}, {RGB(186, 85, 211), "MediumOrchid"},
    {RGB(147, 112, 219), "MediumPurple"}, {RGB(60, 179, 113), "MediumSeaGreen"},
    {RGB(123, 104, 238), "MediumSlateBlue"}, {RGB(0, 250, 154), "MediumSpringGreen"},
    {RGB(72, 209, 204), "MediumTurquoise"}, {RGB(199, 21, 133), "MediumVioletRed"},
    {RGB(25, 25, 112), "MidnightBlue"}, {RGB(245, 255, 250), "MintCream"}, {RGB(255, 228, 225), "MistyRose"},
    {RGB(255, 228, 181), "Moccasin"}, {RGB(255, 222, 173), "NavajoWhite"}, {RGB(0, 0, 128), "Navy"},
    {RGB(253, 245, 230), "OldLace"}, {RGB(128, 128, 0), "Olive"}, {RGB(107, 142, 35), "OliveDrab"},
    {RGB(255, 165, 0), "Orange"}, {RGB(255, 69, 0), "OrangeRed"}, {RGB(218, 112, 214), "Orchid"},
    {RGB(238, 232, 170), "PaleGoldenRod"}, {RGB(152, 251, 152), "PaleGreen"}, {RGB(175, 238, 238), "PaleTurquoise"},
    {RGB(219, 112, 147), "PaleVioletRed"}, {RGB(255, 239, 213), "PapayaWhip"}, {RGB(255, 218, 185), "PeachPuff"},
    {RGB(205, 133, 63), "Peru"}, {RGB(255, 192, 203), "Pink"}, {RGB(221, 160, 221), "Plum"},
    {RGB(176, 224, 230), "PowderBlue"}, {RGB(128, 0, 128), "Purple"}, {RGB(255, 0, 0), "Red"},
    {RGB(188, 143, 143), "RosyBrown"}, {RGB(65, 105, 225), "RoyalBlue"}, {RGB(139, 69, 19), "SaddleBrown"},
    {RGB(250, 128, 114), "Salmon"}, {RGB(244, 164, 96), "SandyBrown"}, {RGB(46, 139, 87), "SeaGreen"},
    {RGB(255, 245, 238), "SeaShell"}, {RGB(160, 82, 45), "Sienna"}, {RGB(192, 192, 192), "Silver"},
    {RGB(135, 206, 235), "SkyBlue"}, {RGB(106, 90, 205), "SlateBlue"}, {RGB(112, 128, 144), "SlateGray"},
    {RGB(255, 250, 250), "Snow"}, {RGB(0, 255, 127), "SpringGreen"}, {RGB(70, 130, 180), "SteelBlue"},
    {RGB(210, 180, 140), "Tan"}, {RGB(0, 128, 128), "Teal"}, {RGB(216, 191, 216), "Thistle"},
    {RGB(255, 99, 71), "Tomato"}, {RGB(64, 224, 208), "Turquoise"}, {RGB(238, 130, 238), "Violet"},
    {RGB(245, 222, 179), "Wheat"}, {RGB(255, 255, 255), "White"}, {RGB(245, 245, 245), "WhiteSmoke"},
    {RGB(255, 255, 0), "Yellow"}, {RGB(154, 205, 50), "YellowGreen"},
}};

// Only ASCII letters are folded to lower case; every other character must match exactly.
char16_t Lower(char16_t c) { return (c >= u'A' && c <= u'Z') ? static_cast<char16_t>(c - u'A' + u'a') : c; }

bool SameNameIgnoringCase(const char16_t* text, const char* name)
{
    for (; *text && *name; ++text, ++name) {
        if (Lower(*text) != Lower(static_cast<char16_t>(*name)))
            return false;
    }
    // Both strings must end together, so "Blue" does not match "BlueViolet", and a trailing blank
    // makes the match fail.
    return *text == 0 && *name == 0;
}

// A decimal number as the colour reader takes it: leading blanks and a sign allowed, digits up to the
// first other character; kept in 64 bits with wrap-around so a huge number cannot overflow.
std::uint64_t DecimalAt(const char16_t* p)
{
    while (*p == u' ' || *p == u'\t')
        ++p;
    bool negative = false;
    if (*p == u'+' || *p == u'-')
        negative = *p++ == u'-';
    std::uint64_t value = 0;
    for (; *p >= u'0' && *p <= u'9'; ++p)
        value = value * 10 + static_cast<std::uint64_t>(*p - u'0');
    // Example: "-1" gives 2^64 - 1, which ParseColor's % 256 turns into 255; "300" gives 300,
    // which becomes 44.
    return negative ? 0 - value : value;
}

int HexDigit(char16_t c)
{
    if (c >= u'0' && c <= u'9')
        return c - u'0';
    if (c >= u'a' && c <= u'f')
        return c - u'a' + 10;
    if (c >= u'A' && c <= u'F')
        return c - u'A' + 10;
    return -1;
}

// Two hexadecimal characters; reading stops at the first non-digit, as a number reader would.
BYTE HexPair(const char16_t* p)
{
    int value = 0;
    for (int i = 0; i < 2; ++i) {
        // The terminator also gives -1, so a pair cut short by the end of the text uses only the
        // digits before it: "3" followed by the end reads as 3.
        int digit = HexDigit(p[i]);
        if (digit < 0)
            break;
        value = value * 16 + digit;
    }
    return static_cast<BYTE>(value);
}

const char16_t* Find(const char16_t* text, char16_t c)
{
    for (; *text; ++text) {
        if (*text == c)
            return text;
    }
    return nullptr;
}

} // namespace

std::span<const NamedColorEntry> NamedColor() { return kNamedColors; }

void CNamedColours::ParseColor(LPCWSTR text)
{
    m_color = 0;
    if (!text)
        return;
    // The comma test runs first, so "#1,2,3" is read as decimals; a part with no leading digit
    // counts as 0.
    if (const char16_t* comma = Find(text, u',')) {
        const char16_t* second = Find(comma + 1, u',');
        auto red = static_cast<BYTE>(DecimalAt(text) % 256);
        auto green = static_cast<BYTE>(DecimalAt(comma + 1) % 256);
        // Without a second comma, blue is 0: "255,128" gives RGB(255,128,0).
        auto blue = second ? static_cast<BYTE>(DecimalAt(second + 1) % 256) : BYTE{0};
        m_color = RGB(red, green, blue);
        return;
    }
    if (const char16_t* hash = Find(text, u'#')) {
        std::size_t length = 0;
        while (text[length])
            ++length;
        // The whole text, "#" included, must be exactly seven characters long, so "#FF8000 " with
        // a trailing blank stays black.
        if (length != 7)
            return;
        // Two characters of each colour after the "#", wherever it stands in the seven.
        std::size_t rest = length - static_cast<std::size_t>(hash - text) - 1;
        char16_t digits[7] = {};
        for (std::size_t i = 0; i < 6 && i < rest; ++i)
            digits[i] = hash[1 + i];
        // Example: "#FF8000" gives RGB(255,128,0).
        m_color = RGB(HexPair(digits), HexPair(digits + 2), HexPair(digits + 4));
        return;
    }
    // A name counts only if it matches the whole text, ignoring case; leading or trailing blanks
    // make it fail.
    for (const auto& entry : kNamedColors) {
        if (SameNameIgnoringCase(text, entry.name)) {
            m_color = entry.color;
            return;
        }
    }
}
