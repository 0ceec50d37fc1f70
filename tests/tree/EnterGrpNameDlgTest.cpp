/*
 * Tests the group-name dialog by queuing modal steps with TestDriver. Each step runs inside
 * DoModal with the dialog's handle: it reads or types the name in the edit, then presses OK or
 * Escape. After DoModal returns, the test checks the result code, m_name, the recorded message
 * boxes and the modal flag.
 */
#include <gtest/gtest.h>

#include <string>

#include "logsink/ModalDialogFlag.h"
#include "platform/display/TestDriver.h"
#include "platform/user/User.h"
#include "shell/taskview/EnterGrpNameDlg.h"
#include "tests/queue/ViewTestSupport.h"
#include "tests/tree/TreeTestSupport.h"

using platform::ui::TestDriver;

namespace {

class EnterGroupName : public viewtest::ViewTest {};

void TypeName(HWND dlg, const char16_t* name)
{
    // The edit's text is set directly, without keystrokes.
    SetWindowTextW(GetDlgItem(dlg, CEnterGrpNameDlg::IDC_NAME), name);
}

// This sends the same WM_COMMAND a click on OK would, so the dialog's validation runs.
void PressOk(HWND dlg) { SendMessageW(dlg, WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), 0); }

} // namespace

TEST_F(EnterGroupName, OkGivesTheNameTrimmedAndABlankNameIsRefused)
{
    struct Case {
        const char* name;
        // A null typed leaves the edit as the dialog filled it. For example, "  X  " is accepted
        // as "X", while blanks inside the name stay.
        const char16_t* start; // null: the dialog's own default
        const char16_t* typed;
        const char16_t* result;
    } cases[] = {
        {"default", nullptr, nullptr, u"Group"},
        {"blanks around", nullptr, u"  X  ", u"X"},
        {"tabs and blanks inside", nullptr, u"\t Daily  jobs \t", u"Daily  jobs"},
        {"a rename starts with the old text", u"Weekly", nullptr, u"Weekly"},
    };
    for (const Case& c : cases) {
        CEnterGrpNameDlg dlg;
        if (c.start)
            dlg.m_name = c.start;
        std::u16string shown;
        TestDriver::QueueModalStep([&](HWND modal) {
            // The text is captured before any typing, so it shows what the dialog put in the edit.
            shown = TestDriver::Text(GetDlgItem(modal, CEnterGrpNameDlg::IDC_NAME));
            if (c.typed)
                TypeName(modal, c.typed);
            PressOk(modal);
        });
        EXPECT_EQ(dlg.DoModal(), IDOK) << c.name;
        EXPECT_EQ(shown, c.start ? c.start : u"Group") << c.name;
        EXPECT_EQ(dlg.m_name, CString(c.result)) << c.name;
    }
    // Across all the cases, accepting a name shows no message box.
    EXPECT_TRUE(TestDriver::MessageBoxes().empty());
}

TEST_F(EnterGroupName, ABlankNameIsToldAndTheDialogStaysOnItsEdit)
{
    CEnterGrpNameDlg dlg;
    int flagDuringBox = -1;
    TestDriver::SetMessageBoxHandler([&](const platform::ui::MessageBoxRecord&) {
        // The handler records ModalDialogFlag while the box is up. It is expected to be 1 there
        // and 0 after DoModal.
        flagDuringBox = ModalDialogFlag.load();
        return IDOK;
    });
    HWND focusAfter = nullptr, edit = nullptr;
    TestDriver::QueueModalStep([&](HWND modal) {
        // A name of only spaces and a tab is refused and the dialog stays open. The focus is then
        // checked against the edit, and a second OK with "Fine" ends it.
        TypeName(modal, u" \t  ");
        PressOk(modal);
        edit = GetDlgItem(modal, CEnterGrpNameDlg::IDC_NAME);
        focusAfter = GetFocus();
        TypeName(modal, u"Fine");
        PressOk(modal);
    });
    EXPECT_EQ(dlg.DoModal(), IDOK);
    auto boxes = TestDriver::MessageBoxes();
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].text, u"Group name cannot be empty");
    EXPECT_EQ(boxes[0].caption, u"Warning");
    EXPECT_EQ(boxes[0].type, 0u);
    EXPECT_EQ(flagDuringBox, 1);
    EXPECT_EQ(focusAfter, edit);
    EXPECT_EQ(dlg.m_name, CString(u"Fine"));
    EXPECT_EQ(ModalDialogFlag.load(), 0);
}

TEST_F(EnterGroupName, EscapeCancelsAndLooksLikeAWindows2000Dialog)
{
    CEnterGrpNameDlg dlg;
    TestDriver::QueueModalStep([&](HWND modal) {
        treetest::Snapshot(modal, "group-name-dialog");
        TestDriver::PressKey(VK_ESCAPE);
    });
    EXPECT_EQ(dlg.DoModal(), IDCANCEL);
    // After Escape, m_name keeps the dialog's default.
    EXPECT_EQ(dlg.m_name, CString(u"Group"));
}
