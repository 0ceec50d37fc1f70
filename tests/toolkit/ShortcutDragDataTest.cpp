// The block a shortcut-bar item travels in: what a list writes reads back whole, and a block from
// anywhere else is read within its size or refused, leaving the caller's item as it was.

#include <gtest/gtest.h>

#include <cstring>

#include "platform/framework/ImageList.h"
#include "platform/gdi/ImageList.h"
#include "tests/toolkit/SkinTestSupport.h"
#include "toolkit/SHBDragData.h"

namespace {

using skintest::SkinTest;

class ShortcutDragDataTest : public SkinTest {
protected:
    // An item with a normal and a small icon and some extra data of the parent's.
    TkShortcutDragItem MakeItem()
    {
        TkShortcutDragItem item;
        item.text = u"Documents";
        item.data = 0xA1B2C3D4;
        HIMAGELIST big = ImageList_Create(32, 32, ILC_COLOR32 | ILC_MASK, 2, 1);
        HIMAGELIST small = ImageList_Create(16, 16, ILC_COLOR32 | ILC_MASK, 2, 1);
        ImageList_SetImageCount(big, 2);
        ImageList_SetImageCount(small, 2);
        TkShortcutDragImage image;
        EXPECT_TRUE(TkWriteShortcutDragImage(big, 1, 0, image));
        item.images.push_back(image);
        EXPECT_TRUE(TkWriteShortcutDragImage(small, 0, 1, image));
        item.images.push_back(image);
        ImageList_Destroy(big);
        ImageList_Destroy(small);
        item.extra = {1, 2, 3, 4, 5};
        return item;
    }
};

TEST_F(ShortcutDragDataTest, AWrittenBlockReadsBackWithItsIconsAndExtraData)
{
    TkShortcutDragItem item = MakeItem();
    std::vector<BYTE> block = TkWriteShortcutDragData(item);
    // Trailing bytes, as a rounded-up global block has, are no part of the item.
    block.resize(block.size() + 7, 0xEE);
    TkShortcutDragItem read;
    ASSERT_TRUE(TkReadShortcutDragData(block.data(), block.size(), read));
    EXPECT_EQ(read.text, CString(u"Documents"));
    EXPECT_EQ(read.data, 0xA1B2C3D4u);
    ASSERT_EQ(read.images.size(), 2u);
    EXPECT_EQ(read.images[0].list, 0);
    EXPECT_EQ(read.images[1].list, 1);
    EXPECT_EQ(read.extra, (std::vector<BYTE>{1, 2, 3, 4, 5}));
    int sizes[2][2] = {{32, 32}, {16, 16}};
    for (int i = 0; i < 2; ++i) {
        auto list = TkReadShortcutDragImage(read.images[static_cast<std::size_t>(i)]);
        ASSERT_TRUE(list) << i;
        EXPECT_EQ(list->GetImageCount(), 1) << "a list of the one icon";
        int cx = 0, cy = 0;
        ImageList_GetIconSize(list->m_hImageList, &cx, &cy);
        EXPECT_EQ(cx, sizes[i][0]);
        EXPECT_EQ(cy, sizes[i][1]);
    }
}

TEST_F(ShortcutDragDataTest, EveryCutBlockIsRefusedAndLeavesTheItemAlone)
{
    std::vector<BYTE> block = TkWriteShortcutDragData(MakeItem());
    for (std::size_t size = 0; size < block.size(); ++size) {
        // Copied so that the sanitizer sees a read past the cut.
        std::vector<BYTE> cut(block.begin(), block.begin() + static_cast<std::ptrdiff_t>(size));
        TkShortcutDragItem read;
        read.text = u"kept";
        EXPECT_FALSE(TkReadShortcutDragData(cut.data(), cut.size(), read)) << size;
        EXPECT_EQ(read.text, CString(u"kept")) << size;
    }
}

void PutAt(std::vector<BYTE>& block, std::size_t at, DWORD value)
{
    for (int i = 0; i < 4; ++i)
        block[at + static_cast<std::size_t>(i)] = static_cast<BYTE>(value >> (8 * i));
}

TEST_F(ShortcutDragDataTest, LyingCountsTypesListsAndLengthsAreRefused)
{
    // Text "ab": 6 bytes, then data (6), count (10), record type (14), list (18), length N (22),
    // N bytes (26), then M and M bytes.
    TkShortcutDragItem item;
    item.text = u"ab";
    item.images.push_back({0, {9, 9, 9}});
    item.extra = {7, 7};
    const std::vector<BYTE> good = TkWriteShortcutDragData(item);
    const std::size_t m = 26 + 3;
    struct Case {
        const char* what;
        std::size_t at;
        DWORD value;
    } cases[] = {
        {"three records", 10, 3},
        {"a huge count", 10, 0xFFFFFFFF},
        {"a record of type 1", 14, 1},
        {"list 2", 18, 2},
        {"N past the end", 22, 4 + 4 + 2 + 1},
        {"N of 4 GiB", 22, 0xFFFFFFFF},
        {"M past the end", m, 3},
        {"M of 4 GiB", m, 0xFFFFFFFF},
    };
    TkShortcutDragItem read;
    ASSERT_TRUE(TkReadShortcutDragData(good.data(), good.size(), read));
    for (const Case& c : cases) {
        std::vector<BYTE> block = good;
        PutAt(block, c.at, c.value);
        TkShortcutDragItem bad;
        EXPECT_FALSE(TkReadShortcutDragData(block.data(), block.size(), bad)) << c.what;
        EXPECT_TRUE(bad.text.IsEmpty()) << c.what;
    }
    // A text with no terminator inside the block.
    std::vector<BYTE> unterminated = {u'a', 0, u'b', 0, u'c', 0};
    EXPECT_FALSE(TkReadShortcutDragData(unterminated.data(), unterminated.size(), read));
    EXPECT_FALSE(TkReadShortcutDragData(nullptr, 0, read));
}

TEST_F(ShortcutDragDataTest, ForeignImageDataGivesNoList)
{
    TkShortcutDragItem item = MakeItem();
    const std::vector<BYTE>& archive = item.images[0].archive;
    std::vector<std::vector<BYTE>> foreign = {
        {},
        {0x42, 0x4D, 0, 0, 1, 2, 3},
        std::vector<BYTE>(archive.begin(), archive.begin() + static_cast<std::ptrdiff_t>(archive.size() / 2)),
        std::vector<BYTE>(archive.begin(), archive.begin() + 20),
    };
    for (std::size_t i = 0; i < foreign.size(); ++i)
        EXPECT_FALSE(TkReadShortcutDragImage({0, foreign[i]})) << i;
}

} // namespace
