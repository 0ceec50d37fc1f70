/*
 * Tests how CTkCoolToolBar stores its layout and look in profile values and reads them back.
 * Button records go to a binary value with a _Size companion, custom-button positions to another,
 * registered custom buttons to a shared table, and look values to the bar's own section. The
 * fixture registers an edit control as the custom button for IDC_TASK_COMBO, builds a frame and a
 * bar, and sets the customisation ids and whether the bar may be customised. Command selects a
 * button and then sends WM_COMMAND, so customise-menu commands act on that button.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "data/ToolbarIds.h"
#include "platform/controls/Controls.h"
#include "platform/framework/Archive.h"
#include "platform/framework/MemFile.h"
#include "platform/registry/Profile.h"
#include "platform/user/Menus.h"
#include "platform/user/Paint.h"
#include "platform/user/User.h"
#include "tests/toolkit/ToolbarTestSupport.h"
#include "toolkit/ToolkitMessages.h"

namespace {

using bartest::Button;
using bartest::ButtonCount;
using bartest::ButtonText;
using bartest::ToolbarTest;
using platform::ui::TestDriver;

constexpr const char16_t* Section = u"Toolbars";
constexpr const char16_t* Name = u"Main";
const UINT customisationIds[] = {ID_TASK_NEW, ID_TASK_RUN, ID_TASK_RESTORE, ID_TASK_STOP, ID_TASK_MORE};

// Data is empty when the value is absent.
std::vector<BYTE> Binary(const char16_t* value)
{
    std::vector<BYTE> data;
    platform::GetProfileBinaryW(Section, value, data);
    return data;
}

// The data and its _Size companion are written separately, so a test can make them disagree.
void WriteBinary(const char16_t* value, const std::vector<BYTE>& data, int size)
{
    platform::WriteProfileBinaryW(Section, value, data.data(), static_cast<UINT>(data.size()));
    platform::WriteProfileIntW(Section, (std::u16string(value) + u"_Size").c_str(), size);
}

// The bar's buttons as (id, style, text) for comparing a bar before and after.
std::string Describe(CTkCoolToolBar& bar)
{
    std::string text;
    for (int i = 0; i < ButtonCount(bar); ++i) {
        TBBUTTON b = Button(bar, i);
        std::u16string shown = ButtonText(bar, i);
        text += std::to_string(b.idCommand) + ":" + std::to_string(b.fsStyle) + ":" + std::to_string(b.iBitmap) + ":" +
                std::string(shown.begin(), shown.end()) + " ";
    }
    return text;
}

class BarSettingsTest : public ToolbarTest {
protected:
    bartest::EditButton edit;
    bartest::NotifiedFrame* frame = nullptr;
    CTkCoolToolBar* bar = nullptr;

    // The custom button is registered before the bar is made, and the optional custom button goes
    // in at index 3, which later checks expect.
    void Make(bool customisable = true, bool withCustomButton = false)
    {
        TkCustomButtonDescriptor descriptor;
        descriptor.object = &edit;
        descriptor.controlId = IDC_TASK_COMBO;
        descriptor.width = 70;
        descriptor.height = 18;
        descriptor.image = 1;
        ASSERT_TRUE(CTkCoolToolBar::RegisterCustomButton(descriptor));
        frame = MakeFrame();
        bar = MakeBar(frame);
        ASSERT_NE(bar, nullptr);
        bar->SetCustomizationIds(customisationIds, 5);
        bar->SetCustomizable(customisable, FALSE);
        if (withCustomButton) {
            ASSERT_TRUE(bar->InsertCustomButton(3, 0, WS_CHILD | WS_VISIBLE, nullptr, u"", 0));
        }
    }
    void Command(int index, UINT command)
    {
        // The selected button is what the customise commands act on, so it has to be set before
        // the command is sent.
        bar->SetCustomizedButton(index);
        bar->SendMessage(WM_COMMAND, command, 0);
    }
};

TEST_F(BarSettingsTest, ButtonsCustomButtonsAndLookComeBack)
{
    Make(true, true);
    // Run without text, a separator after Restore, a look of its own.
    int run = bar->CommandToIndex(ID_TASK_RUN);
    Command(run, ID_TK_IMAGE_ONLY);
    ASSERT_EQ(ButtonText(*bar, run), u"");
    Command(bar->CommandToIndex(ID_TASK_RESTORE), ID_TK_SEPARATOR_AFTER);
    bar->HotTextColor = RGB(1, 2, 3);
    bar->Indent = 4;
    // Indent is both stored in the field and applied to the control, so the saved state and what
    // is shown agree.
    bar->SendMessage(TB_SETINDENT, 4, 0);
    std::string saved = Describe(*bar);
    ASSERT_TRUE(bar->SaveBarSettings(Section, Name, TRUE));

    // Changed afterwards: the custom button gone, Run's text back, another look.
    bar->DeleteButton(bar->FindCustomButtonIndex(IDC_TASK_COMBO));
    Command(bar->CommandToIndex(ID_TASK_RUN), ID_TK_IMAGE_AND_TEXT);
    bar->HotTextColor = CLR_DEFAULT;
    ASSERT_NE(Describe(*bar), saved);

    ASSERT_TRUE(bar->LoadBarSettings(Section, Name, TRUE));
    EXPECT_EQ(Describe(*bar), saved);
    // The custom button comes back at index 3, after it was deleted, and its control is shown
    // again.
    EXPECT_EQ(bar->FindCustomButtonIndex(IDC_TASK_COMBO), 3);
    EXPECT_TRUE(::IsWindowVisible(edit.window.m_hWnd));
    EXPECT_EQ(bar->HotTextColor, RGB(1, 2, 3));
    EXPECT_EQ(bar->Indent, 4);
    // SaveBarSettings and LoadBarSettings each ran once here, and the object's own save and load
    // each ran once.
    EXPECT_EQ(edit.saved, 1) << "the object's own data, once per process";
    EXPECT_EQ(edit.loaded, 1);
    // The image-only button kept its text for "image and text".
    run = bar->CommandToIndex(ID_TASK_RUN);
    // Image-only is restored, yet the text survives for the next image-and-text command.
    EXPECT_EQ(ButtonText(*bar, run), u"");
    Command(run, ID_TK_IMAGE_AND_TEXT);
    EXPECT_EQ(ButtonText(*bar, run), u"Run");
}

TEST_F(BarSettingsTest, TheButtonRecordsAreTheArchivesBytes)
{
    Make();
    // Buttons beyond the third are deleted so the expected record list stays short.
    while (ButtonCount(*bar) > 3)
        bar->SendMessage(TB_DELETEBUTTON, 3, 0);
    // New task (text), separator, Run: exactly these bytes.
    ASSERT_TRUE(bar->SaveBarSettings(Section, Name, FALSE));
    std::vector<BYTE> bytes = Binary(u"Main_ButtonsSettings");
    std::vector<BYTE> expected = {
        3, 0, 0, 0,                                      // count
        0x2B, 0x80, 0, 0, 0, 0, 0, 0, 0, 1, 0, 0, 0,     // New task: id 32811, image 0, style 0, has text
        0xFF, 0xFE, 0xFF, 8,                             // wide text of 8 characters
        'N', 0, 'e', 0, 'w', 0, ' ', 0, 't', 0, 'a', 0, 's', 0, 'k', 0,
        0, 0, 0, 0, 0, 0, 0, 0, TBSTYLE_SEP, 0, 0, 0, 0, // separator: id 0, width 0, no text
        0xFF, 0xFE, 0xFF, 0,
        0x2C, 0x80, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0,     // Run: id 32812, image 1
        0xFF, 0xFE, 0xFF, 3, 'R', 0, 'u', 0, 'n', 0,
    };
    EXPECT_EQ(bytes, expected);
    // _Size must equal the byte length of the binary value.
    EXPECT_EQ(platform::GetProfileIntW(Section, u"Main_ButtonsSettings_Size", -1), expected.size());
    // With no custom button inserted, the positions value holds only a zero count.
    EXPECT_EQ(Binary(u"Main_CustomButtonsPositions"), (std::vector<BYTE>{0, 0, 0, 0}));
    // The table of one registered button: id, width, height, states, image, then its own datum.
    std::vector<BYTE> table = Binary(u"Toolbars_CustomButtonsSettings");
    // The width 70, height 18 and image 1 are the values given in Make.
    std::vector<BYTE> expectedTable = {1, 0, 0, 0, 0x34, 0x80, 0, 0, 70, 0, 0, 0, 18, 0, 0, 0,
                                       7, 0, 0, 0, 1, 0, 0, 0, 7, 0, 0, 0};
    EXPECT_EQ(table, expectedTable);
}

TEST_F(BarSettingsTest, ABarThatIsNotCustomisableWritesNothingButTakesTheLookValues)
{
    Make(false);
    // A bar that may not be customised refuses to save, and nothing reaches the profile.
    EXPECT_FALSE(bar->SaveBarSettings(Section, Name, TRUE));
    EXPECT_TRUE(Binary(u"Main_ButtonsSettings").empty());
    // Its look section is not written either.
    EXPECT_EQ(platform::GetProfileIntW(u"Toolbars_Main", u"Cool", -1), static_cast<UINT>(-1));
    // Look values someone else wrote still apply.
    platform::WriteProfileIntW(u"Toolbars_Main", u"DefaultBkColor", RGB(9, 8, 7));
    platform::WriteProfileIntW(u"Toolbars_Main", u"TextRows", 2);
    platform::WriteProfileIntW(u"Toolbars_Main", u"Gripper", 1);
    std::string before = Describe(*bar);
    // Load reports failure, but the look values found in Toolbars_Main are still applied while the
    // buttons stay unchanged.
    EXPECT_FALSE(bar->LoadBarSettings(Section, Name, TRUE));
    EXPECT_EQ(bar->DefaultBkColor, RGB(9, 8, 7));
    EXPECT_EQ(bar->SendMessage(TB_GETTEXTROWS, 0, 0), 2);
    // Gripper 1 becomes the CBRS_GRIPPER bar style.
    EXPECT_TRUE(bar->GetBarStyle() & CBRS_GRIPPER);
    EXPECT_EQ(Describe(*bar), before);
}

TEST_F(BarSettingsTest, TheCustomiseMenuFitsTheSelectedButton)
{
    Make(true, true);
    int run = bar->CommandToIndex(ID_TASK_RUN);
    Command(run, ID_TK_IMAGE_ONLY);
    int last = ButtonCount(*bar) - 1;
    // Buttons: New | sep | Run | combo | Restore | sep | Stop
    struct Case {
        const char* name;
        int index;
        bool textItems;
        UINT imageOnly;    // state of 32895
        UINT imageAndText; // state of 32896
        UINT before, after;
    };
    const Case cases[] = {
        {"first button", 0, true, 0, MF_CHECKED, MF_GRAYED, MF_GRAYED},
        {"image only after a separator", run, true, MF_CHECKED, 0, MF_GRAYED, 0},
        {"the custom button", 3, false, 0, 0, 0, 0},
        {"last, after a separator", last, true, 0, MF_CHECKED, MF_GRAYED, MF_GRAYED},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        HMENU menu = bar->BuildCustomizeMenu(c.index);
        ASSERT_NE(menu, nullptr);
        // A button with text offers 8 items; the custom button has no image-only or image-and-text
        // items, which leaves 6.
        EXPECT_EQ(GetMenuItemCount(menu), c.textItems ? 8 : 6);
        EXPECT_EQ(GetMenuState(menu, ID_TK_DELETE_BUTTON, MF_BYCOMMAND), 0u);
        EXPECT_EQ(GetMenuState(menu, ID_TK_CUSTOMIZE, MF_BYCOMMAND), 0u);
        if (c.textItems) {
            EXPECT_EQ(GetMenuState(menu, ID_TK_IMAGE_ONLY, MF_BYCOMMAND), c.imageOnly);
            EXPECT_EQ(GetMenuState(menu, ID_TK_IMAGE_AND_TEXT, MF_BYCOMMAND), c.imageAndText);
        } else {
            // GetMenuState returns -1 for an item the menu does not have.
            EXPECT_EQ(GetMenuState(menu, ID_TK_IMAGE_ONLY, MF_BYCOMMAND), static_cast<UINT>(-1));
        }
        // Separator before is greyed for the first button and for a button that already follows a
        // separator; separator after is greyed for the last button and one already followed by a
        // separator.
        EXPECT_EQ(GetMenuState(menu, ID_TK_SEPARATOR_BEFORE, MF_BYCOMMAND) & MF_GRAYED, c.before);
        EXPECT_EQ(GetMenuState(menu, ID_TK_SEPARATOR_AFTER, MF_BYCOMMAND) & MF_GRAYED, c.after);
        WCHAR text[64] = {};
        GetMenuStringW(menu, ID_TK_DELETE_BUTTON, text, 64, MF_BYCOMMAND);
        EXPECT_EQ(std::u16string(text), u"&Delete button");
        DestroyMenu(menu);
    }
}

TEST_F(BarSettingsTest, AnOwnerThatTakesACommandLeavesTheBarAlone)
{
    Make();
    frame->vetoAnswer = 1;
    std::string before = Describe(*bar);
    // The loop relies on the customise command ids being contiguous from delete to
    // separator-after.
    for (UINT command = ID_TK_DELETE_BUTTON; command <= ID_TK_SEPARATOR_AFTER; ++command)
        Command(2, command);
    EXPECT_EQ(Describe(*bar), before);
    frame->vetoAnswer = 0;
    Command(2, ID_TK_DELETE_BUTTON);
    // Once the owner stops answering 1, the same delete goes through.
    EXPECT_NE(Describe(*bar), before);
    bool asked = false;
    for (auto& [event, value] : frame->events)
        asked |= event == static_cast<int>(ID_TK_DELETE_BUTTON) && value == 2;
    EXPECT_TRUE(asked);
}

// Stored settings are untrusted: each broken value is ignored and the bar stays as it was.
TEST_F(BarSettingsTest, BrokenStoredSettingsLeaveTheBarAsItWas)
{
    Make(true, true);
    ASSERT_TRUE(bar->SaveBarSettings(Section, Name, TRUE));
    const std::vector<BYTE> buttons = Binary(u"Main_ButtonsSettings");
    const std::vector<BYTE> positions = Binary(u"Main_CustomButtonsPositions");
    std::string before = Describe(*bar);
    // Overwrites only the leading 32-bit count and leaves the records as they were.
    auto withCount = [](std::vector<BYTE> data, std::uint32_t count) {
        std::memcpy(data.data(), &count, 4);
        return data;
    };
    auto truncated = [](std::vector<BYTE> data, std::size_t by) {
        data.resize(data.size() - by);
        return data;
    };
    // Builds a count followed by one 8-byte (position, id) pair per entry.
    auto position = [](std::vector<std::pair<int, int>> entries) {
        std::vector<BYTE> data(4 + 8 * entries.size());
        auto count = static_cast<std::uint32_t>(entries.size());
        std::memcpy(data.data(), &count, 4);
        for (std::size_t i = 0; i < entries.size(); ++i) {
            std::memcpy(data.data() + 4 + 8 * i, &entries[i].first, 4);
            std::memcpy(data.data() + 8 + 8 * i, &entries[i].second, 4);
        }
        return data;
    };
    // Button records that name a command the bar does not have, with a long text.
    std::vector<BYTE> unknownId = {1, 0, 0, 0, 0x92, 0x10, 0, 0, 3, 0, 0, 0, 0, 1, 0, 0, 0, 0xFF, 0xFE, 0xFF, 1, 'x', 0};
    // A text whose length runs past the value.
    std::vector<BYTE> longText = {1, 0, 0, 0, 0x2B, 0x80, 0, 0, 3, 0, 0, 0, 0, 1, 0, 0, 0, 0xFF, 0xFE, 0xFF, 200, 'x', 0};
    struct Case {
        const char* name;
        const char16_t* value;
        std::vector<BYTE> data;
        int size; // the "_Size" value; -2 writes the data's own length
    };
    const Case cases[] = {
        {"buttons truncated", u"Main_ButtonsSettings", truncated(buttons, 3), -2},
        {"buttons count -1", u"Main_ButtonsSettings", withCount(buttons, 0xFFFFFFFF), -2},
        {"buttons count 2^31", u"Main_ButtonsSettings", withCount(buttons, 0x80000000), -2},
        {"buttons count one more", u"Main_ButtonsSettings", withCount(buttons, 8), -2},
        {"a text past the value", u"Main_ButtonsSettings", longText, -2},
        {"size disagreeing", u"Main_ButtonsSettings", buttons, static_cast<int>(buttons.size()) + 4},
        {"unknown command", u"Main_ButtonsSettings", unknownId, -2},
        {"positions truncated", u"Main_CustomButtonsPositions", truncated(positions, 2), -2},
        {"positions count 2^31", u"Main_CustomButtonsPositions", withCount(positions, 0x80000000), -2},
        {"position outside the bar", u"Main_CustomButtonsPositions", position({{400, IDC_TASK_COMBO}}), -2},
        {"negative position", u"Main_CustomButtonsPositions", position({{-3, IDC_TASK_COMBO}}), -2},
        {"an id twice", u"Main_CustomButtonsPositions", position({{3, IDC_TASK_COMBO}, {4, IDC_TASK_COMBO}}), -2},
        {"an unregistered id", u"Main_CustomButtonsPositions", position({{3, 999}}), -2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case first restores both valid values, then breaks just one, so only that fault is
        // in play.
        WriteBinary(u"Main_ButtonsSettings", buttons, static_cast<int>(buttons.size()));
        WriteBinary(u"Main_CustomButtonsPositions", positions, static_cast<int>(positions.size()));
        WriteBinary(c.value, c.data, c.size == -2 ? static_cast<int>(c.data.size()) : c.size);
        // Load still reports success; the broken value is simply not applied.
        EXPECT_TRUE(bar->LoadBarSettings(Section, Name, FALSE));
        EXPECT_EQ(Describe(*bar), before);
        // The bar is not left with relayout held off after a rejected value.
        EXPECT_FALSE(bar->NoRelayout);
        EXPECT_EQ(bar->FindCustomButtonIndex(IDC_TASK_COMBO), 3) << "the control stays on its button";
    }
    // A value of another type is no value.
    platform::WriteProfileStringW(Section, u"Main_ButtonsSettings", u"not binary");
    EXPECT_TRUE(bar->LoadBarSettings(Section, Name, FALSE));
    EXPECT_EQ(Describe(*bar), before);
}

TEST_F(BarSettingsTest, LookValuesOutOfRangeAreIgnored)
{
    Make();
    // 10 and 60 are the widths every case must leave in place.
    bar->SetButtonWidthRange(10, 60);
    struct Case {
        const char16_t* value;
        int stored;
    };
    // Each stored value is out of range; a minimum of 90 falls above the current maximum of 60.
    const Case cases[] = {{u"MinButtonsWidth", -5}, {u"MaxButtonsWidth", -7}, {u"MinButtonsWidth", 90},
                          {u"TextRows", 17},       {u"TextRows", -2},        {u"TextType", 12},
                          {u"Indent", -4},         {u"Cool", 5}};
    for (const Case& c : cases) {
        std::u16string name(c.value);
        SCOPED_TRACE(std::string(name.begin(), name.end()) + " " + std::to_string(c.stored));
        // A null key removes the whole section, so only this case's value is stored.
        platform::WriteProfileStringW(u"Toolbars_Main", nullptr, nullptr);
        platform::WriteProfileIntW(u"Toolbars_Main", c.value, c.stored);
        bar->LoadBarSettings(Section, Name, TRUE);
        EXPECT_EQ(bar->MinButtonsWidth, 10);
        EXPECT_EQ(bar->MaxButtonsWidth, 60);
        // Three text rows, text type 1, indent 0 and no cool look are what the bar had before
        // loading.
        EXPECT_EQ(bar->SendMessage(TB_GETTEXTROWS, 0, 0), 3);
        EXPECT_EQ(bar->TextType, 1);
        EXPECT_EQ(bar->Indent, 0);
        EXPECT_FALSE(bar->Cool);
    }
}

} // namespace

namespace {

TEST_F(BarSettingsTest, AStoredImagePastTheListDrawsNoImage)
{
    Make();
    int run = bar->CommandToIndex(ID_TASK_RUN);
    // Run's record with image 999: the bar takes it, and paints the button without an image.
    std::vector<BYTE> record = {1, 0, 0, 0, 0x2C, 0x80, 0, 0, 0xE7, 0x03, 0, 0, 0, 1, 0, 0, 0,
                                0xFF, 0xFE, 0xFF, 3, 'R', 0, 'u', 0, 'n', 0};
    WriteBinary(u"Main_ButtonsSettings", record, static_cast<int>(record.size()));
    ASSERT_TRUE(bar->LoadBarSettings(Section, Name, FALSE));
    // The stored image index is taken even though it lies past the image list.
    EXPECT_EQ(Button(*bar, run).iBitmap, 999);
    ::RedrawWindow(bar->m_hWnd, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_FRAME | RDW_UPDATENOW);
    TestDriver::PumpUntilIdle();
    bartest::SaveSnapshot(bar->m_hWnd, "toolbar-classic-image-past-the-list");
    // The button is still drawn with its text, just without an image.
    EXPECT_EQ(ButtonText(*bar, run), u"Run");
}

} // namespace
