/*
 * Tests the file-name mask helpers. MatchMask splits both the name and the mask at their first dot
 * and matches the parts separately, and WildcardMatch does the * and ? matching. CheckParentheses
 * rejects badly ordered brackets, ParseMaskList fills a MaskFilter from filter text, and
 * MatchesAnyMask then checks names against it.
 */
#include <gtest/gtest.h>

#include "engine/PathUtils.h"

namespace {

struct MaskCase {
    const char16_t* name;
    const char16_t* mask;
    bool matches;
};

TEST(Masks, SplitAtTheFirstDotBeforeMatching)
{
    // Trace "a.tar.gz" against "*.gz": the name splits into "a" and "tar.gz", and the mask into
    // "*" and "gz". Because "gz" does not match "tar.gz", the result is false. A mask with no dot
    // only accepts names with no dot, while "*.*" also accepts a name with no extension.
    const MaskCase cases[] = {
        {u"readme", u"*", true},
        {u"readme.txt", u"*", false},
        {u"a.tar.gz", u"*.gz", false},
        {u"a.tar.gz", u"*.tar.gz", true},
        {u"readme", u"*.*", true},
        {u"readme.txt", u"*.*", true},
        {u"report.doc", u"rep?rt.doc", true},
        {u"report.doc", u"rep?.doc", false},
        {u"report.doc", u"*port*.d*", true},
        {u"abcabd", u"*abd", true},
        {u"Report.doc", u"report.doc", false},
        {u"", u"*", true},
        {u"a.", u"*.", true},
    };
    for (const auto& c : cases)
        EXPECT_EQ(MatchMask(c.name, c.mask), c.matches) << std::string(c.name, c.name + std::char_traits<char16_t>::length(c.name));
}

TEST(Masks, WildcardMatchBacktracksToTheLastStar)
{
    // In "abcabd" against "*abd", the first attempt stops at 'c', and the star then takes in more
    // of the name until "abd" lines up.
    EXPECT_TRUE(WildcardMatch(u"aXbXc", u"a*b*c"));
    EXPECT_TRUE(WildcardMatch(u"mississippi", u"*sip*"));
    EXPECT_FALSE(WildcardMatch(u"abc", u"a*d"));
    // Trailing stars match the empty rest of the name, but a pattern longer than the name fails.
    EXPECT_TRUE(WildcardMatch(u"abc", u"abc**"));
    EXPECT_FALSE(WildcardMatch(u"ab", u"abc"));
    EXPECT_TRUE(WildcardMatch(u"anything", u"*"));
}

TEST(Masks, ParenthesesMustOpenBeforeTheyClose)
{
    EXPECT_TRUE(CheckParentheses(u""));
    EXPECT_TRUE(CheckParentheses(u"*.doc"));
    EXPECT_FALSE(CheckParentheses(u"*.doc)"));
    EXPECT_FALSE(CheckParentheses(u"(*.doc"));
    // The counts are equal here, but a close before its open still fails.
    EXPECT_FALSE(CheckParentheses(u")(*.doc"));
    EXPECT_TRUE(CheckParentheses(u"Documents (*.doc, *.txt)"));
}

// Parses the text with an include filter and returns its masks. It also checks that the filter is
// active exactly when at least one mask was parsed.
std::vector<std::u16string> MasksOf(const char16_t* text)
{
    MaskFilter filter(true);
    ParseMaskList(filter, text);
    std::vector<std::u16string> masks;
    for (const auto& m : filter.masks)
        masks.emplace_back(m.GetString());
    EXPECT_EQ(filter.isActive, !masks.empty());
    return masks;
}

TEST(Masks, FilterTextsGiveLowerCaseMasks)
{
    using V = std::vector<std::u16string>;
    // The text inside the parentheses is used when there is one. Masks are lower-cased, split at
    // commas or semicolons and trimmed, and empty items are dropped.
    EXPECT_EQ(MasksOf(u"Documents (*.DOC, *.Txt)"), (V{u"*.doc", u"*.txt"}));
    EXPECT_EQ(MasksOf(u"*.doc;*.txt"), (V{u"*.doc", u"*.txt"}));
    EXPECT_EQ(MasksOf(u" *.a ; ; *.b ;"), (V{u"*.a", u"*.b"}));
    // Text with unbalanced brackets gives no masks and leaves the filter inactive.
    EXPECT_EQ(MasksOf(u"*.doc)"), V{});
    EXPECT_EQ(MasksOf(u""), V{});
}

TEST(Masks, InactiveFilterGivesItsOwnersAnswer)
{
    // With no masks, the constructor flag is the answer: an include filter passes every name, and
    // an exclude filter passes none.
    MaskFilter include(true), exclude(false);
    ParseMaskList(include, u"");
    ParseMaskList(exclude, u"");
    EXPECT_TRUE(MatchesAnyMask(include, u"a.txt"));
    EXPECT_FALSE(MatchesAnyMask(exclude, u"a.txt"));
    // Once the filter holds a mask, it answers by matching, so only names that fit "*.doc" pass.
    ParseMaskList(include, u"*.doc");
    EXPECT_TRUE(MatchesAnyMask(include, u"a.doc"));
    EXPECT_FALSE(MatchesAnyMask(include, u"b.txt"));
}

} // namespace
