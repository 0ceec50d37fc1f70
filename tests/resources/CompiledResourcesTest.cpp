// Golden bytes: each kind of resource compiled from data/Test.rc in Windows' binary layout, as
// the menu, dialog and toolbar readers parse it.

#include <gtest/gtest.h>

#include "TestResources.h"
#include "tests/resources/ResourceBytes.h"
#include "tests/support/TestSupport.h"

using namespace resourcetest;

namespace {

std::vector<BYTE> DataFile(const char* name)
{
    std::string bytes = testsupport::ReadFile(std::string(BRIMVALE_TEST_DATA) + "/" + name);
    return std::vector<BYTE>(bytes.begin(), bytes.end());
}

std::vector<BYTE> Compiled(LPCWSTR type, WORD id) { return Load(TestResources(), type, MAKEINTRESOURCEW(id)); }

} // namespace

TEST(CompiledResources, DialogTemplateHasFontCaptionAndDwordAlignedItems)
{
    std::vector<BYTE> expected = Bytes()
        .D(0x80C000C0)       // DS_MODALFRAME | WS_POPUP | WS_CAPTION, and DS_SETFONT for FONT
        .D(0).W(4)           // extended style, four items
        .W({10, 20, 100, 50})
        .W(0).W(0)           // no menu, the dialog class
        .T(u"Hi").W(8).T(u"MS Sans Serif")
        .Pad()               // LTEXT: SS_LEFT | WS_GROUP, id -1, class Static
        .D(0x50020000).D(0).W({5, 6, 30, 8}).W(0xFFFF).W({0xFFFF, 0x82}).T(u"&Name:").W(0)
        .Pad()               // EDITTEXT: ES_LEFT | WS_TABSTOP | ES_AUTOHSCROLL, the border taken out
        .D(0x50010080).D(0).W({40, 5, 50, 12}).W(1001).W({0xFFFF, 0x81}).T(u"").W(0)
        .Pad()               // SS_BITMAP static naming bitmap 141 by ordinal
        .D(0x5000000E).D(0).W({7, 7, 112, 139}).W(1108).W({0xFFFF, 0x82}).W({0xFFFF, 141}).W(0)
        .Pad()               // DEFPUSHBUTTON: BS_DEFPUSHBUTTON | WS_TABSTOP, class Button
        .D(0x50010001).D(0).W({40, 30, 50, 14}).W(1).W({0xFFFF, 0x80}).T(u"OK").W(0);
    EXPECT_EQ(Compiled(RT_DIALOG, 101), expected);
}

TEST(CompiledResources, ExtendedDialogTemplateHasHelpIdsWeightsAndClassNames)
{
    std::vector<BYTE> expected = Bytes()
        .W(1).W(0xFFFF).D(7)             // version, signature, help id
        .D(0x10000)                      // WS_EX_CONTROLPARENT
        .D(0x40000440)                   // DS_SETFONT | DS_CONTROL | WS_CHILD
        .W(2).W({0, 0, 496, 165})
        .W({0xFFFF, 128})                // menu 128
        .T(u"BrimvaleDialog").T(u"")     // class, no caption
        .W(8).W(400).B(0).B(1).T(u"MS Shell Dlg")
        .Pad()
        .D(9).D(0x200).D(0x50010003)     // help id, WS_EX_CLIENTEDGE, tree styles | WS_TABSTOP
        .W({7, 7, 100, 80}).D(1002).T(u"SysTreeView32").T(u"").W(0)
        .Pad()
        .D(0).D(0).D(0x50030009)         // BS_AUTORADIOBUTTON | WS_TABSTOP | WS_GROUP
        .W({7, 90, 40, 10}).D(1003).W({0xFFFF, 0x80}).T(u"One").W(0);
    EXPECT_EQ(Compiled(RT_DIALOG, 102), expected);
}

TEST(CompiledResources, DialogDefaultsApplyWhereTheTemplateIsSilent)
{
    std::vector<BYTE> expected = Bytes()
        .D(0x80880000).D(0)  // WS_POPUP | WS_BORDER | WS_SYSMENU without STYLE; no DS_SETFONT
        .W(2).W({0, 0, 60, 40}).W(0).W(0).T(u"")
        .Pad()               // ICON: SS_ICON, no size, the icon named by ordinal
        .D(0x50000003).D(0).W({4, 4, 0, 0}).W(0xFFFF).W({0xFFFF, 0x82}).W({0xFFFF, 150}).W(0)
        .Pad()               // BUTTON as a bare word is the Button atom; NOT takes WS_VISIBLE out
        .D(0x4000000B).D(0).W({4, 24, 30, 12}).W(1004).W({0xFFFF, 0x80}).T(u"Go").W(0);
    EXPECT_EQ(Compiled(RT_DIALOG, 103), expected);
}

TEST(CompiledResources, MenuMarksTheLastItemOfEveryLevelWithMfEnd)
{
    std::vector<BYTE> expected = Bytes()
        .W(0).W(0)                                   // version, header size
        .W(0x10).T(u"&File")                         // MF_POPUP, more items follow at the top
        .W(0).W(32771).T(u"&Open\tCtrl+O")
        .W(0).W(0).T(u"")                            // separator: flags 0, id 0, no text
        .W(0x10).T(u"&Recent")
        .W(0x81).W(32773).T(u"(none)")               // MF_GRAYED | MF_END: alone in its level
        .W(0x80).W(0xE141).T(u"E&xit")               // MF_END closes the File popup
        .W(0x88).W(32772).T(u"&Log");                // MF_CHECKED | MF_END closes the bar
    EXPECT_EQ(Compiled(RT_MENU, 128), expected);
}

TEST(CompiledResources, StringTableBlocksHoldSixteenCountedStrings)
{
    Bytes block7;
    for (int slot = 0; slot < 16; ++slot)
        block7.Counted(slot == 4 ? u"Hello" : slot == 5 ? u"Stop backup process\nStop" : u"");
    EXPECT_EQ(Compiled(RT_STRING, 100 / 16 + 1), std::vector<BYTE>(block7));

    Bytes lastBlock;
    for (int slot = 0; slot < 16; ++slot)
        lastBlock.Counted(slot == 15 ? u"Last \"quoted\"" : u"");
    EXPECT_EQ(Compiled(RT_STRING, 4096), std::vector<BYTE>(lastBlock));
}

TEST(CompiledResources, AcceleratorEntriesCarryFlagsKeyAndIdAndTheLastIsMarked)
{
    std::vector<BYTE> expected = Bytes()
        .W(0x0B).W('N').W(0xE100).W(0)       // VIRTKEY | NOINVERT | CONTROL
        .W(0x00).W(17).W(0xE141).W(0)        // "^Q" is Ctrl+Q's character
        .W(0x01).W(0x74).W(32774).W(0)       // VK_F5
        .W(0x90).W('a').W(32775).W(0);       // ALT, and the end mark
    EXPECT_EQ(Compiled(RT_ACCELERATOR, 129), expected);
}

TEST(CompiledResources, ToolbarRecordListsIdsWithZeroForSeparators)
{
    std::vector<BYTE> expected = Bytes().W({1, 16, 15, 3}).W({0xE100, 0, 32772});
    EXPECT_EQ(Compiled(RT_TOOLBAR, 130), expected);
}

TEST(CompiledResources, BitmapIsTheFileWithoutItsFileHeader)
{
    std::vector<BYTE> file = DataFile("tiny.bmp");
    EXPECT_EQ(Compiled(BitmapType, 141), std::vector<BYTE>(file.begin() + 14, file.end()));
}

TEST(CompiledResources, IconBecomesAGroupOfNumberedImages)
{
    std::vector<BYTE> file = DataFile("tiny.ico");
    std::vector<BYTE> group = Compiled(IconGroupType, 150);
    std::vector<BYTE> expected = Bytes()
        .W({0, 1, 2})
        .B(2).B(2).B(0).B(0).W({1, 32}).D(64).W(1)   // the 2x2 image is RT_ICON 1
        .B(1).B(1).B(0).B(0).W({1, 32}).D(48).W(2);  // the 1x1 image is RT_ICON 2
    EXPECT_EQ(group, expected);
    EXPECT_EQ(Compiled(IconImageType, 1), std::vector<BYTE>(file.begin() + 38, file.begin() + 102));
    EXPECT_EQ(Compiled(IconImageType, 2), std::vector<BYTE>(file.begin() + 102, file.end()));
}

TEST(CompiledResources, CursorImageStartsWithItsHotSpot)
{
    std::vector<BYTE> file = DataFile("tiny.cur");
    std::vector<BYTE> image(file.begin() + 22, file.end());
    std::vector<BYTE> expected = Bytes().W({0, 2, 1}).W({2, 4, 1, 32}).D(4 + 64).W(3);
    EXPECT_EQ(Compiled(CursorGroupType, 151), expected);
    EXPECT_EQ(Compiled(RT_CURSOR, 3), std::vector<BYTE>(Bytes().W({1, 0}).Raw(image)));
}

TEST(CompiledResources, VersionInfoHoldsTheFixedInformationAndItsBlocks)
{
    std::vector<BYTE> info = Compiled(RT_VERSION, 1);
    ASSERT_GE(info.size(), 92u);
    auto dword = [&](std::size_t at) { return info[at] | info[at + 1] << 8 | info[at + 2] << 16 | static_cast<DWORD>(info[at + 3]) << 24; };
    EXPECT_EQ(info[0] | info[1] << 8, static_cast<int>(info.size()));
    EXPECT_EQ(info[2] | info[3] << 8, 52);
    std::vector<BYTE> key = Bytes().T(u"VS_VERSION_INFO").W(0); // then padding to 40
    EXPECT_EQ(std::vector<BYTE>(info.begin() + 6, info.begin() + 40), key);
    EXPECT_EQ(dword(40), 0xFEEF04BDu);
    EXPECT_EQ(dword(48), 0x00010002u);   // file version 1.2
    EXPECT_EQ(dword(52), 0x00030004u);   // .3.4
    EXPECT_EQ(dword(72), 0x40004u);      // VOS_NT_WINDOWS32
    EXPECT_EQ(dword(76), 1u);            // VFT_APP
    // The last node: length, value length in bytes, binary type, key, padding, two words.
    std::vector<BYTE> translation = Bytes().W({36, 4, 0}).T(u"Translation").W(0).W({0x409, 1200});
    ASSERT_GE(info.size(), translation.size());
    EXPECT_EQ(std::vector<BYTE>(info.end() - translation.size(), info.end()), translation);
}
