/*
 * Checks the WM_COPYDATA record that passes a start-up argument from one instance to another. The
 * reader accepts it only with the start-task tag and a byte count that is nonzero, even and at
 * most the field size, and only when a terminator lies within that count. The writer refuses text
 * that would not fit rather than cutting it. When the reader refuses a record, the output CString
 * keeps its earlier value.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "shell/startup/StartTaskCopyData.h"

namespace {

// A block of units as a sender might fill it, with the byte count it claims.
struct Block {
    ULONG_PTR tag = COPYDATA_START_TASK;
    std::vector<WCHAR> units;
    DWORD bytes = 0;
};

// Zero-filled with eight spare units past the field, so a claimed count can point beyond the text.
// The text is copied without its terminator, and the zero fill supplies one.
Block Field(const char16_t* text, DWORD bytes = StartTaskFieldUnits * 2)
{
    Block block;
    block.units.assign(StartTaskFieldUnits + 8, 0);
    std::memcpy(block.units.data(), text, std::char_traits<char16_t>::length(text) * 2);
    block.bytes = bytes;
    return block;
}

TEST(StartTaskCopyData, OnlyAWellFormedRecordIsRead)
{
    Block noTerminator;
    noTerminator.units.assign(StartTaskFieldUnits + 8, u'x');
    noTerminator.bytes = StartTaskFieldUnits * 2;
    Block terminatorBeyondCount = Field(u"Docs", 8); // "Docs" without its terminator in 8 bytes
    Block otherTag = Field(u"Docs");
    otherTag.tag = 745;
    // "/Docs" is five units plus a terminator: six units, 12 bytes. 11 bytes is odd, and 522 is
    // one unit more than the 260-unit, 520-byte field.
    struct Case {
        const char* name;
        Block block;
        bool read;
        const char16_t* text;
    } cases[] = {
        {"the full field", Field(u"/Docs"), true, u"/Docs"},
        {"a shorter even count holding the terminator", Field(u"/Docs", 12), true, u"/Docs"},
        {"another tag", otherTag, false, u""},
        {"an odd byte count", Field(u"/Docs", 11), false, u""},
        {"more than 520 bytes", Field(u"/Docs", 522), false, u""},
        {"no bytes", Field(u"/Docs", 0), false, u""},
        {"no terminator in the field", noTerminator, false, u""},
        {"the terminator only past the count", terminatorBeyondCount, false, u""},
        {"an empty text", Field(u""), true, u""},
    };
    for (auto& c : cases) {
        COPYDATASTRUCT record{c.block.tag, c.block.bytes, c.block.units.data()};
        CString text(u"unchanged");
        EXPECT_EQ(ReadStartTaskCopyData(&record, text), c.read) << c.name;
        if (c.read)
            EXPECT_EQ(std::u16string(text.GetString()), c.text) << c.name;
        else
            EXPECT_EQ(std::u16string(text.GetString()), u"unchanged") << c.name;
    }
    CString text;
    // A count with no data pointer is refused, and so is a null record.
    COPYDATASTRUCT noData{COPYDATA_START_TASK, 520, nullptr};
    EXPECT_FALSE(ReadStartTaskCopyData(&noData, text));
    EXPECT_FALSE(ReadStartTaskCopyData(nullptr, text));
}

TEST(StartTaskCopyData, AnArgumentThatDoesNotFitIsRefusedNotCut)
{
    StartTaskField field;
    // 259 units plus the terminator fill the 260-unit field exactly, so the record carries the
    // full 520 bytes and reads back whole.
    ASSERT_TRUE(MakeStartTaskField(CString(u'n', 259), field));
    COPYDATASTRUCT record = field.Record();
    EXPECT_EQ(record.dwData, 746u);
    EXPECT_EQ(record.cbData, 520u);
    CString back;
    ASSERT_TRUE(ReadStartTaskCopyData(&record, back));
    EXPECT_EQ(back.GetLength(), 259);

    // At 260 units the terminator no longer fits, so the writer refuses the text instead of
    // shortening it.
    EXPECT_FALSE(MakeStartTaskField(CString(u'n', 260), field));
    EXPECT_FALSE(MakeStartTaskField(CString(u'n', 1000), field));
}

} // namespace
