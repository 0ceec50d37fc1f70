/*
 * Tests the dialog-item helpers against one modeless dialog that SetUp builds from a template with
 * an edit (1013), a three-button radio group (1020 to 1022) and a check box (1030). The tests
 * write numbers and text into the edit and read them back, set check states and radio buttons, and
 * walk the group and tab order from a radio button. Id 4711 is not in the template, and each
 * helper called with it must answer with a failure, zero or an empty text.
 */
#include <gtest/gtest.h>

#include "platform/display/TestDriver.h"
#include "platform/user/User.h"
#include "tests/user/DialogTestSupport.h"

using namespace dlgtest;
using platform::ui::TestDriver;

namespace {

struct DialogItems : DialogTestBase {
    void SetUp() override
    {
        DialogTestBase::SetUp();
        // WS_GROUP on 1020 opens the radio group and WS_GROUP on 1030 starts the next one, which
        // bounds the group walk tested below; only 1013, 1020 and 1030 are tab stops.
        bytes = TemplateBuilder(WS_POPUP | WS_CAPTION | WS_VISIBLE, 150, 80, u"Items")
                    .Control(Edit, u"", 1013, WS_TABSTOP, 5, 5, 80, 12)
                    .Control(RadioButton, u"Daily", 1020, WS_TABSTOP | WS_GROUP, 5, 20, 60, 10)
                    .Control(RadioButton, u"Weekly", 1021, 0, 5, 32, 60, 10)
                    .Control(RadioButton, u"Monthly", 1022, 0, 5, 44, 60, 10)
                    .Control(CheckBox, u"Mail", 1030, WS_TABSTOP | WS_GROUP, 80, 20, 60, 10)
                    .Bytes();
        // The template bytes are a fixture member, so they outlive this call for the whole test.
        dialog = platform::ui::CreateDialogFromTemplate(nullptr, bytes.data(), bytes.size(), nullptr, RecordingProc, 0);
        ASSERT_TRUE(dialog);
    }
    std::vector<BYTE> bytes;
    HWND dialog = nullptr;
};

} // namespace

TEST_F(DialogItems, NumbersAreReadOnlyWhenTheWholeTextIsOne)
{
    // Each case gives the edit's text, whether it is read as signed, and the expected success flag
    // and value; a refused text must yield 0. "-7" is refused when unsigned, 4294967296 is one
    // past the unsigned maximum, and 2147483648 is one past the signed maximum.
    struct Case {
        const char16_t* text;
        BOOL isSigned;
        bool translated;
        UINT value;
    } cases[] = {
        {u"21", FALSE, true, 21},
        {u"  -7 ", TRUE, true, static_cast<UINT>(-7)},
        {u"-7", FALSE, false, 0},
        {u"+12", TRUE, true, 12},
        {u"12a", FALSE, false, 0},
        {u"", FALSE, false, 0},
        {u"4294967295", FALSE, true, 4294967295u},
        {u"4294967296", FALSE, false, 0},
        {u"2147483647", TRUE, true, 2147483647u},
        {u"2147483648", TRUE, false, 0},
        {u"-2147483648", TRUE, true, 0x80000000u},
        {u"99999999999999999999999", FALSE, false, 0},
    };
    for (const auto& c : cases) {
        ASSERT_TRUE(SetDlgItemTextW(dialog, 1013, c.text));
        // translated starts as the opposite of the expected flag, so each case proves that
        // GetDlgItemInt wrote it.
        BOOL translated = !c.translated;
        // The trace narrows each char16_t to a char, which is enough for these ASCII texts.
        EXPECT_EQ(GetDlgItemInt(dialog, 1013, &translated, c.isSigned), c.value) << std::string(c.text, c.text + std::char_traits<char16_t>::length(c.text));
        EXPECT_EQ(translated != FALSE, c.translated);
    }
    BOOL translated = FALSE;
    EXPECT_EQ(GetDlgItemInt(dialog, 4711, &translated, FALSE), 0u); // no such item
    EXPECT_FALSE(translated);
}

TEST_F(DialogItems, NumbersAndTextsWrittenAndReadWithinTheBuffer)
{
    WCHAR buffer[16];
    ASSERT_TRUE(SetDlgItemInt(dialog, 1013, static_cast<UINT>(-5), TRUE));
    // -5 read as signed becomes "-5", and the count returned leaves out the terminator.
    EXPECT_EQ(GetDlgItemTextW(dialog, 1013, buffer, 16), 2u);
    EXPECT_EQ(std::u16string(buffer), u"-5");
    ASSERT_TRUE(SetDlgItemInt(dialog, 1013, 4294967295u, FALSE));
    GetDlgItemTextW(dialog, 1013, buffer, 16);
    EXPECT_EQ(std::u16string(buffer), u"4294967295");
    // A short buffer gets what fits and a terminator, nothing past it.
    WCHAR small[5] = {u'x', u'x', u'x', u'x', u'#'};
    // A 4-character buffer takes 3 characters of "4294967295" plus the terminator, so the count is
    // 3 and small[4] keeps its '#'.
    EXPECT_EQ(GetDlgItemTextW(dialog, 1013, small, 4), 3u);
    EXPECT_EQ(std::u16string(small), u"429");
    EXPECT_EQ(small[4], u'#');
    EXPECT_EQ(GetDlgItemTextW(dialog, 4711, buffer, 16), 0u);
    // Even for a missing item the buffer is left as an empty string.
    EXPECT_EQ(buffer[0], 0);
    EXPECT_FALSE(SetDlgItemTextW(dialog, 4711, u"none"));
    EXPECT_EQ(SendDlgItemMessageW(dialog, 4711, WM_GETTEXTLENGTH, 0, 0), 0);
    // 10 is the length of "4294967295", which is still the edit's text.
    EXPECT_EQ(SendDlgItemMessageW(dialog, 1013, WM_GETTEXTLENGTH, 0, 0), 10);
}

TEST_F(DialogItems, ChecksAndRadioGroups)
{
    // CheckRadioButton checks the last id and clears every other button in 1020..1022.
    EXPECT_TRUE(CheckRadioButton(dialog, 1020, 1022, 1021));
    EXPECT_EQ(IsDlgButtonChecked(dialog, 1020), BST_UNCHECKED);
    EXPECT_EQ(IsDlgButtonChecked(dialog, 1021), BST_CHECKED);
    EXPECT_TRUE(CheckRadioButton(dialog, 1020, 1022, 1022));
    EXPECT_EQ(IsDlgButtonChecked(dialog, 1021), BST_UNCHECKED);
    EXPECT_EQ(IsDlgButtonChecked(dialog, 1022), BST_CHECKED);
    EXPECT_TRUE(CheckDlgButton(dialog, 1030, BST_INDETERMINATE));
    EXPECT_EQ(IsDlgButtonChecked(dialog, 1030), BST_INDETERMINATE);
    EXPECT_FALSE(CheckDlgButton(dialog, 4711, BST_CHECKED));
    EXPECT_EQ(IsDlgButtonChecked(dialog, 4711), 0u);
    EXPECT_EQ(GetDlgCtrlID(GetDlgItem(dialog, 1030)), 1030);
    // The group of a radio button, and the tab stops around it.
    HWND daily = GetDlgItem(dialog, 1020), monthly = GetDlgItem(dialog, 1022);
    // The group walk wraps around: the item after Monthly is 1030, which starts a new group, so
    // going forward from Monthly returns Daily and going back from Daily returns Monthly.
    EXPECT_EQ(GetNextDlgGroupItem(dialog, monthly, FALSE), daily);
    EXPECT_EQ(GetNextDlgGroupItem(dialog, daily, TRUE), monthly);
    // Weekly and Monthly are not tab stops, so the next tab stop after Daily is 1030 and the
    // previous one is 1013.
    EXPECT_EQ(GetNextDlgTabItem(dialog, daily, FALSE), GetDlgItem(dialog, 1030));
    EXPECT_EQ(GetNextDlgTabItem(dialog, daily, TRUE), GetDlgItem(dialog, 1013));
}
