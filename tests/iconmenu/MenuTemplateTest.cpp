/*
 * Checks ReadMenuTemplate, which turns a menu template held in a byte buffer into a flat list of
 * items, each with its flags, id, text and nesting level. TemplateBytes builds the buffer: a
 * four-byte zeroed header, then for each item a flags word, an id word unless MF_POPUP is set, and
 * the text as zero-terminated UTF-16 words. Cases() pairs each buffer with the items expected
 * back. The first test reads every case, and the second checks headers that must be refused.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "controls/MenuTemplateReader.h"
#include "platform/user/Menus.h"

namespace {

// A template written word by word: header, then items as (flags, id unless popup, text).
struct TemplateBytes {
    std::vector<BYTE> bytes{0, 0, 0, 0};
    // Appends one little-endian 16-bit word, low byte first; bits above the sixteenth are dropped
    // by the BYTE casts.
    TemplateBytes& Word(unsigned value)
    {
        bytes.push_back(static_cast<BYTE>(value & 0xFF));
        bytes.push_back(static_cast<BYTE>(value >> 8));
        return *this;
    }
    TemplateBytes& Item(unsigned flags, unsigned id, const std::u16string& text)
    {
        Word(flags);
        if (!(flags & MF_POPUP))
            Word(id);
        for (char16_t c : text)
            Word(c);
        // The closing zero word ends the text, so an empty string still writes one word.
        return Word(0);
    }
};

struct Expected {
    UINT flags;
    UINT id;
    std::u16string text;
    int level;
};

struct TemplateCase {
    const char* name;
    TemplateBytes bytes;
    std::vector<Expected> items;
};

std::vector<TemplateCase> Cases()
{
    std::vector<TemplateCase> cases;
    // MF_END on "Two" ends the only level, so "After" is never read; the expected flags keep
    // MF_GRAYED but lose MF_END.
    cases.push_back({"FlatLevelEndsAtItsEnd",
                     TemplateBytes().Item(0, 1, u"&One").Item(MF_GRAYED | MF_END, 2, u"Two").Item(0, 3, u"After"),
                     {{0, 1, u"&One", 0}, {MF_GRAYED, 2, u"Two", 0}}});
    // A popup writes no id word and reads back with id 0, and its children sit one level deeper.
    // "B" closes level 1. "About" closes level 1 and, because "&Help" also carried MF_END, level 0
    // as well.
    cases.push_back({"PopupOpensALevelAndItsLastItemClosesBoth",
                     TemplateBytes()
                         .Item(MF_POPUP, 0, u"&File")
                         .Item(MF_CHECKED, 10, u"A\tCtrl+A")
                         .Item(0, 0, u"")
                         .Item(MF_END, 11, u"B")
                         .Item(MF_POPUP | MF_END, 0, u"&Help")
                         .Item(MF_END, 12, u"About"),
                     {{MF_POPUP, 0, u"&File", 0},
                      {MF_CHECKED, 10, u"A\tCtrl+A", 1},
                      {0, 0, u"", 1},
                      {0, 11, u"B", 1},
                      {MF_POPUP, 0, u"&Help", 0},
                      {0, 12, u"About", 1}}});
    cases.push_back({"NestedPopups",
                     TemplateBytes()
                         .Item(MF_POPUP | MF_END, 0, u"Top")
                         .Item(MF_POPUP | MF_END, 0, u"Inner")
                         .Item(MF_END, 5, u"Deep"),
                     {{MF_POPUP, 0, u"Top", 0}, {MF_POPUP, 0, u"Inner", 1}, {0, 5, u"Deep", 2}}});
    // With no MF_END anywhere, the reader stops where the bytes run out and still succeeds.
    cases.push_back({"MissingEndStopsAtTheData",
                     TemplateBytes().Item(MF_POPUP, 0, u"File").Item(0, 7, u"Open"),
                     {{MF_POPUP, 0, u"File", 0}, {0, 7, u"Open", 1}}});
    // After the whole item come a flags word, an id of 2 and one character with no terminator;
    // that unfinished item is left out.
    TemplateBytes truncated = TemplateBytes().Item(0, 1, u"Whole").Word(0).Word(2).Word(u'H');
    cases.push_back({"TextWithoutTerminatorIsDropped", truncated, {{0, 1, u"Whole", 0}}});
    cases.push_back({"FlagsWordCutInHalf", TemplateBytes().Item(0, 1, u"X"), {{0, 1, u"X", 0}}});
    // One stray byte after a complete item is half a flags word and is ignored.
    cases.back().bytes.bytes.push_back(0x80);
    cases.push_back({"EmptyBody", TemplateBytes(), {}});
    return cases;
}

TEST(MenuTemplateReader, ReadsItemsWithinTheTemplate)
{
    for (TemplateCase& c : Cases()) {
        SCOPED_TRACE(c.name);
        std::vector<MenuTemplateItem> items;
        // Each body above, however it ends, is expected to read as success with the items that
        // came before the damage.
        ASSERT_TRUE(ReadMenuTemplate(c.bytes.bytes.data(), c.bytes.bytes.size(), items));
        ASSERT_EQ(items.size(), c.items.size());
        for (std::size_t i = 0; i < items.size(); ++i) {
            EXPECT_EQ(items[i].flags, c.items[i].flags) << i;
            EXPECT_EQ(items[i].id, c.items[i].id) << i;
            EXPECT_EQ(std::u16string(items[i].text.GetString()), c.items[i].text) << i;
            EXPECT_EQ(items[i].level, c.items[i].level) << i;
        }
    }
}

TEST(MenuTemplateReader, UnusableHeadersAreRefused)
{
    std::vector<MenuTemplateItem> items;
    const BYTE tooShort[] = {0, 0, 0};
    const BYTE offsetPastEnd[] = {0, 0, 0x10, 0, 0, 0, 1, 0};
    EXPECT_FALSE(ReadMenuTemplate(nullptr, 0, items));
    EXPECT_FALSE(ReadMenuTemplate(tooShort, sizeof tooShort, items));
    // The second header word is 0x10, which puts the body 16 bytes past the 4-byte header, beyond
    // the 8 bytes given.
    EXPECT_FALSE(ReadMenuTemplate(offsetPastEnd, sizeof offsetPastEnd, items));
    // The offset skips words after the header.
    TemplateBytes skipped;
    // Offset 2 skips the two 0xEE bytes, so the item written after them is the first one read.
    skipped.bytes = {0, 0, 2, 0, 0xEE, 0xEE};
    skipped.Item(MF_END, 9, u"Nine");
    ASSERT_TRUE(ReadMenuTemplate(skipped.bytes.data(), skipped.bytes.size(), items));
    ASSERT_EQ(items.size(), 1u);
    EXPECT_EQ(items[0].id, 9u);
}

} // namespace
