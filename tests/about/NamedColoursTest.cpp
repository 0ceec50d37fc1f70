/*
 * Tests how CNamedColours turns colour text into a COLORREF, and the NamedColor table behind the
 * names. Parse widens ASCII test text, builds a CNamedColours from it and reads GetRGB. The cases
 * cover names in any letter case, comma-separated decimal components, "#" followed by six hex
 * digits, and inputs that yield 0. Further tests fix the table's 140 spellings and order, and
 * check that every row resolves in three case forms with no name repeated.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <set>
#include <string>

#include "controls/NamedColours.h"

namespace {

// Each byte becomes one UTF-16 unit, which is correct only for the ASCII texts these tests use.
std::u16string Wide(const std::string& text) { return std::u16string(text.begin(), text.end()); }

COLORREF Parse(const std::string& text) { return CNamedColours(Wide(text).c_str()).GetRGB(); }

TEST(NamedColours, ColourTextsGiveTheirValues)
{
    // Worked examples: "300,0,0" gives 44 for red, which is 300 minus 256; "0,128" leaves the
    // missing blue at 0. Blanks around numbers are accepted, but a trailing blank after a name
    // gives 0, and so do hex forms with other than six digits.
    const struct {
        const char* text;
        COLORREF expected;
    } cases[] = {
        {"LightGrey", RGB(211, 211, 211)},
        {"lightgrey", RGB(211, 211, 211)},
        {"LIGHTgREY", RGB(211, 211, 211)},
        {"LightGray", 0}, // only the "Grey" spelling of this one is in the table
        {"0,128", RGB(0, 128, 0)},
        {"300,0,0", RGB(44, 0, 0)},
        {"1,2,3", RGB(1, 2, 3)},
        {" 10, 20 ,30", RGB(10, 20, 30)},
        {"#FF0000", RGB(255, 0, 0)},
        {"#00ff80", RGB(0, 255, 128)},
        {"#F00", 0},
        {"#FF00000", 0},
        {"#GGGGGG", 0},
        {"Navy", RGB(0, 0, 128)},
        {"AliceBlue", RGB(240, 248, 255)},
        {"Gray", RGB(128, 128, 128)},
        {"WhiteSmoke", RGB(245, 245, 245)},
        {"YellowGreen", RGB(154, 205, 50)},
        {"Burlywood", RGB(222, 184, 135)},
        {"LAWNGREEN", RGB(124, 252, 0)},
        {"NoSuchColour", 0},
        {"", 0},
        {"Navy ", 0},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Parse(c.text), c.expected) << c.text;
    // A null text must also give 0 rather than fail.
    EXPECT_EQ(CNamedColours(nullptr).GetRGB(), 0u);
}

TEST(NamedColours, TheTableHoldsThe140NamesAsSpelledInAlphabeticalOrder)
{
    const std::string expected =
        "AliceBlue AntiqueWhite Aqua Aquamarine Azure Beige Bisque Black BlanchedAlmond Blue BlueViolet Brown "
        "Burlywood CadetBlue Chartreuse Chocolate Coral CornflowerBlue Cornsilk Crimson Cyan DarkBlue DarkCyan "
        "DarkGoldenRod DarkGray DarkGreen DarkKhaki DarkMagenta DarkOliveGreen DarkOrange DarkOrchid DarkRed "
        "DarkSalmon DarkSeaGreen DarkSlateBlue DarkSlateGray DarkTurquoise DarkViolet DeepPink DeepSkyBlue DimGray "
        "DodgerBlue FireBrick FloralWhite ForestGreen Fuchsia Gainsboro GhostWhite Gold GoldenRod Gray Green "
        "GreenYellow HoneyDew HotPink IndianRed Indigo Ivory Khaki Lavender LavenderBlush Lawngreen LemonChiffon "
        "LightBlue LightCoral LightCyan LightGoldenRodYellow LightGreen LightGrey LightPink LightSalmon "
        "LightSeaGreen LightSkyBlue LightSlateGray LightSteelBlue LightYellow Lime LimeGreen Linen Magenta Maroon "
        "MediumAquamarine MediumBlue MediumOrchid MediumPurple MediumSeaGreen MediumSlateBlue MediumSpringGreen "
        "MediumTurquoise MediumVioletRed MidnightBlue MintCream MistyRose Moccasin NavajoWhite Navy OldLace Olive "
        "OliveDrab Orange OrangeRed Orchid PaleGoldenRod PaleGreen PaleTurquoise PaleVioletRed PapayaWhip PeachPuff "
        "Peru Pink Plum PowderBlue Purple Red RosyBrown RoyalBlue SaddleBrown Salmon SandyBrown SeaGreen SeaShell "
        "Sienna Silver SkyBlue SlateBlue SlateGray Snow SpringGreen SteelBlue Tan Teal Thistle Tomato Turquoise "
        "Violet Wheat White WhiteSmoke Yellow YellowGreen";
    std::string names;
    // Joining the names with single blanks in table order means one string comparison checks
    // spelling, order and count together.
    for (const auto& entry : NamedColor())
        names += (names.empty() ? "" : " ") + std::string(entry.name);
    EXPECT_EQ(names, expected);
    EXPECT_EQ(NamedColor().size(), 140u);
}

// Every name, in its stored spelling, upper case and lower case, resolves to its own row; and
// no two rows share a name.
TEST(NamedColours, EveryNameResolvesToItsRowInAnyCase)
{
    std::set<std::string> seen;
    for (const auto& entry : NamedColor()) {
        std::string name = entry.name;
        std::string upper = name;
        std::string lower = name;
        std::transform(upper.begin(), upper.end(), upper.begin(), [](unsigned char c) { return std::toupper(c); });
        std::transform(lower.begin(), lower.end(), lower.begin(), [](unsigned char c) { return std::tolower(c); });
        // The set is keyed by the lower-case name, so insert fails on any name repeated in a
        // different case.
        EXPECT_TRUE(seen.insert(lower).second) << name;
        for (const auto& spelling : {name, upper, lower})
            EXPECT_EQ(Parse(spelling), entry.color) << spelling;
    }
    // Synonyms share values; a sample of distinct ones proves the rows are not all alike.
    EXPECT_EQ(Parse("Aqua"), Parse("Cyan"));
    // Aqua and Cyan, and Fuchsia and Magenta, are separate rows, so these checks pin the synonym
    // pairs to one value.
    EXPECT_EQ(Parse("Fuchsia"), Parse("Magenta"));
    EXPECT_EQ(Parse("Crimson"), RGB(220, 20, 60));
    EXPECT_EQ(Parse("Teal"), RGB(0, 128, 128));
}

} // namespace
