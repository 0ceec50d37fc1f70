#include <gtest/gtest.h>

#include <chrono>
#include <string>

#include "controls/MarkupLayout.h"
#include "tests/about/FixedMetrics.h"

namespace {

// Base font height -10: lines 13 pixels apart, characters 6 pixels wide (7 in bold).
MarkupLayout Lay(std::u16string_view text, int width = 300, int height = 200)
{
    MarkupStart start;
    start.font.height = -10;
    start.textColor = RGB(0, 0, 0);
    start.backColor = RGB(255, 255, 255);
    start.width = width;
    start.height = height;
    FixedMetrics metrics;
    return LayOutMarkup(text, start, metrics);
}

std::string R(const RECT& r)
{
    return std::to_string(r.left) + "," + std::to_string(r.top) + "," + std::to_string(r.right) + "," + std::to_string(r.bottom);
}

std::u16string Texts(const MarkupLayout& layout)
{
    std::u16string out;
    for (const auto& run : layout.runs)
        out += u"[" + run.text + u"]";
    return out;
}

std::string Positions(const MarkupLayout& layout)
{
    std::string out;
    for (const auto& run : layout.runs)
        out += "(" + std::to_string(run.x) + "," + std::to_string(run.y) + ")";
    return out;
}

TEST(MarkupLayout, EntitiesAndTagsAsTheyDraw)
{
    const struct {
        std::u16string_view text;
        std::u16string_view runs;
    } cases[] = {
        {u"&lt;B&gt;x&lt;/B&gt;", u"[<B>x</B>]"},      // written tags drawn, not applied
        {u"&AMP; &amp;", u"[&AMP; &]"},                  // entity names are exact case
        {u"&euro;&pound;&copy;&reg;&trade;", u"[\u20AC\u00A3\u00A9\u00AE\u2122]"},
        {u"&bull;&iquest;&quot;&para;", u"[\u2022\u00BF\"\u00B6]"},
        {u"&eur", u"[&eur]"},                             // a cut name stays text
        {u"x&nbsp;y", u"[x y]"},
        {u"a<blink>b", u"[a<blink>b]"},                   // unknown tags are text
        {u"1 < 2", u"[1 < 2]"},
        {u"a<B", u"[a<B]"},                               // unclosed tag
        {u"<b>bold</b> plain", u"[bold][ plain]"},
        {u"one   two", u"[one two]"},                     // one blank between words
        {u"\x01x", u"[x]"},                               // a stray code 1 takes nothing with it
    };
    for (const auto& c : cases)
        EXPECT_EQ(Texts(Lay(c.text)), c.runs) << std::string(c.text.begin(), c.text.end());
}

// The entities whose codes equal tab, line feed and carriage return are characters, not breaks.
TEST(MarkupLayout, EntityCodesNeverActAsLineEnds)
{
    MarkupLayout layout = Lay(u"a&para;b&reg;c&nbsp;d");
    ASSERT_EQ(layout.runs.size(), 1u);
    EXPECT_EQ(layout.runs[0].text, u"a\u00B6b\u00AEc d");
    EXPECT_EQ(layout.runs[0].y, 0);
}

TEST(MarkupLayout, TagsSetTheFontCaseInsensitively)
{
    MarkupLayout layout = Lay(u"<b>B</b><I>I</i><u>U</U><Strike>S</STRIKE><BIG>G</BIG><small>s</small><CODE>c</CODE>n");
    ASSERT_EQ(layout.runs.size(), 8u);
    EXPECT_EQ(layout.runs[0].font.weight, 700);
    EXPECT_TRUE(layout.runs[1].font.italic);
    EXPECT_EQ(layout.runs[1].font.weight, 400);
    EXPECT_TRUE(layout.runs[2].font.underline);
    EXPECT_TRUE(layout.runs[3].font.strikeOut);
    EXPECT_EQ(layout.runs[4].font.height, -11); // the sign of the height kept
    EXPECT_EQ(layout.runs[5].font.height, -9);
    EXPECT_EQ(layout.runs[6].font.face, u"Courier New");
    EXPECT_EQ(layout.runs[7].font, (MarkupFont{.height = -10, .face = {}}));
    EXPECT_EQ(Positions(layout), "(0,0)(7,0)(13,0)(19,0)(25,0)(31,0)(37,0)(43,0)");
}

TEST(MarkupLayout, SubscriptAndSuperscriptShiftHalfAnAscentPerLevel)
{
    MarkupLayout layout = Lay(u"a<SUB>b<SUB>c</SUB></SUB><SUP>d</SUP></SUP>e");
    EXPECT_EQ(Positions(layout), "(0,0)(6,5)(12,10)(18,-5)(24,0)");
}

TEST(MarkupLayout, FontColoursAndSizesComeBackAtTheEndTag)
{
    MarkupLayout layout = Lay(u"<FONT COLOR=\"#FF0000\">r</FONT><font color=\"#F00\">k</font>"
                              u"<FONT BGCOLOR=\"Yellow\">y</FONT><FONT SIZE=4 FACE=\"Arial\">s</FONT>n");
    ASSERT_EQ(layout.runs.size(), 5u);
    EXPECT_EQ(layout.runs[0].textColor, RGB(255, 0, 0));
    EXPECT_EQ(layout.runs[1].textColor, RGB(0, 0, 0));
    // BGCOLOR sets the cell behind the text only: COLOR= is not found inside it.
    EXPECT_EQ(layout.runs[2].backColor, RGB(255, 255, 0));
    EXPECT_EQ(layout.runs[2].textColor, RGB(0, 0, 0));
    EXPECT_EQ(layout.runs[3].font.height, -14);
    EXPECT_EQ(layout.runs[3].font.face, u"Arial");
    // After a sized FONT the line moves down by that font's descent.
    EXPECT_EQ(layout.runs[4].y, 3);
    EXPECT_EQ(layout.runs[4].font, (MarkupFont{.height = -10, .face = {}}));
    EXPECT_EQ(layout.runs[4].backColor, RGB(255, 255, 255));
}

TEST(MarkupLayout, RulesCrossTheWholeWidthAndPushTheNextLineDown)
{
    MarkupLayout layout = Lay(u"above<HR SIZE=5>below<hr>end", 120);
    ASSERT_EQ(layout.rules.size(), 2u);
    EXPECT_EQ(R(layout.rules[0].rect), R(RECT{0, 13, 120, 18}));
    EXPECT_EQ(R(layout.rules[1].rect), R(RECT{0, 31, 120, 33}));
    EXPECT_EQ(Positions(layout), "(0,0)(0,18)(0,33)");
}

// Words wrap when their width is not below the rest of the line less 2 pixels.
TEST(MarkupLayout, WrappingEdges)
{
    const struct {
        const char* name;
        std::u16string_view text;
        int width;
        std::string positions;
        std::u16string_view runs;
    } cases[] = {
        // "aaaa" (24) and a blank (6) leave 68 of 98: an 11-character word (66) is at the edge.
        {"at the edge", u"aaaa bbbbbbbbbbb", 98, "(0,0)(0,13)", u"[aaaa][bbbbbbbbbbb]"},
        {"one pixel more", u"aaaa bbbbbbbbbbb", 99, "(0,0)", u"[aaaa bbbbbbbbbbb]"},
        {"paragraph", u"one two three four five", 60, "(0,0)(0,13)(0,26)", u"[one two][three][four five]"},
        {"word longer than the line", u"a verylongwordindeed b", 40, "(0,0)(0,13)(0,26)",
         u"[a][verylongwordindeed][b]"},
        {"CR LF ends a line", u"one\r\ntwo", 300, "(0,0)(0,13)", u"[one][two]"},
        {"BR ends a line", u"one<BR>two", 300, "(0,0)(0,13)", u"[one][two]"},
        {"nbsp joins words", u"aaaa&nbsp;bbbb", 40, "(0,0)", u"[aaaa bbbb]"},
        {"runs continue the line", u"ab <B>cd</B> ef", 300, "(0,0)(18,0)(32,0)", u"[ab ][cd][ ef]"},
    };
    for (const auto& c : cases) {
        MarkupLayout layout = Lay(c.text, c.width);
        EXPECT_EQ(Positions(layout), c.positions) << c.name;
        EXPECT_EQ(Texts(layout), c.runs) << c.name;
    }
}

TEST(MarkupLayout, NothingIsLaidOutBelowTheBottom)
{
    MarkupLayout layout = Lay(u"one<BR>two<BR>three<HR><A HREF=x>four</A>", 300, 20);
    EXPECT_EQ(Texts(layout), u"[one][two]");
    EXPECT_TRUE(layout.rules.empty());
    EXPECT_TRUE(layout.links.empty());
}

TEST(MarkupLayout, LinksKeepTheirRectangleAndTargetWithQuotes)
{
    MarkupLayout layout = Lay(u"See <A HREF=\"http://example.invalid/\">the <B>page</B></A> now");
    ASSERT_EQ(layout.links.size(), 1u);
    EXPECT_EQ(layout.links[0].target, u"\"http://example.invalid/\"");
    // From the end of "See " to the end of "page" (bold), one line tall.
    EXPECT_EQ(R(layout.links[0].rect), R(RECT{24, 0, 24 + 24 + 28, 13}));
}

// A link that wraps has a rectangle on each of its lines, so each of its words can be clicked.
TEST(MarkupLayout, AWrappedLinkHasOneRectanglePerLine)
{
    MarkupLayout layout = Lay(u"go <A HREF=x>to this page</A>", 60);
    ASSERT_EQ(layout.links.size(), 2u);
    EXPECT_EQ(R(layout.links[0].rect), R(RECT{18, 0, 30, 13}));
    EXPECT_EQ(R(layout.links[1].rect), R(RECT{0, 13, 54, 26}));
    EXPECT_EQ(layout.links[1].target, u"x");
}

TEST(MarkupLayout, HostileTextStaysBounded)
{
    std::u16string nested;
    for (int i = 0; i < 5000; ++i)
        nested += u"<SUB><BIG>";
    nested += u"deep";
    MarkupLayout deep = Lay(nested);
    ASSERT_EQ(deep.runs.size(), 1u);
    EXPECT_EQ(deep.runs[0].font.height, -kMarkupMaxFontHeight);
    EXPECT_LE(deep.runs[0].y, 8 * kMarkupMaxFontHeight / 2);

    MarkupLayout huge = Lay(u"<FONT SIZE=999999>x</FONT><FONT SIZE=-999999>y<HR SIZE=999999>");
    EXPECT_EQ(huge.runs[0].font.height, -kMarkupMaxFontHeight);
    EXPECT_EQ(huge.runs[1].font.height, -kMarkupMinFontHeight);

    std::u16string big;
    for (int i = 0; i < 25000; ++i)
        big += u"<a >";
    big += u"<FONT COLOR=\"#GGGGGG";
    for (int i = 0; i < 100000; ++i)
        big += (i % 7 == 0) ? u' ' : u'w';
    auto began = std::chrono::steady_clock::now();
    MarkupLayout long_ = Lay(big, 300, 1'000'000);
    EXPECT_FALSE(long_.runs.empty());
    EXPECT_LT(std::chrono::steady_clock::now() - began, std::chrono::seconds(20)); // a hang, not a speed goal
}

} // namespace
