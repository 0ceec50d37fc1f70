/*
 * Tests keyboard handling in dialogs through synthesized key presses: Tab and Shift+Tab across a
 * page nested in a container, Enter and Escape reaching the default or cancel command, arrow keys
 * inside a radio group, mnemonics, and the default-button look following the focus. The DialogKeys
 * fixture creates modeless dialogs from templates, pumps them and keeps their bytes. The tests
 * then press keys and read the focus id and the Commands() list. MakePaged builds a dialog whose
 * container holds a child page, so navigation has to cross into and out of a second dialog.
 */
#include <gtest/gtest.h>

#include "platform/display/TestDriver.h"
#include "platform/user/User.h"
#include "tests/user/DialogTestSupport.h"

using namespace dlgtest;
using platform::ui::TestDriver;

namespace {

struct DialogKeys : DialogTestBase {
    // The bytes are stored before creation. When keep grows, the inner vectors are moved and keep
    // their buffers, so the templates of earlier dialogs stay at the same addresses.
    HWND Show(const TemplateBuilder& builder, HWND parent = nullptr)
    {
        keep.push_back(builder.Bytes());
        HWND dialog = platform::ui::CreateDialogFromTemplate(nullptr, keep.back().data(), keep.back().size(), parent, RecordingProc, 0);
        PumpDialog(dialog);
        return dialog;
    }
    std::vector<std::vector<BYTE>> keep;
};

constexpr DWORD shown = WS_POPUP | WS_CAPTION | WS_VISIBLE;

// Returns 0 when nothing has been recorded, which is what the disabled-default case expects.
int LastCommand() { return Commands().empty() ? 0 : Commands().back().id; }

// A dialog with a page inside a container, as the task settings dialog holds its tabs.
struct PagedDialog {
    HWND dialog;
    HWND container;
    HWND page;
};

// Tab order comes out as 1001, then the page's 2001 and 2002 (the container sits between 1001 and
// Save in template order), then Save (4) and Cancel.
PagedDialog MakePaged(DialogKeys& fixture)
{
    PagedDialog d;
    d.dialog = fixture.Show(TemplateBuilder(shown, 200, 120, u"Task settings")
                                .Control(Edit, u"", 1001, WS_TABSTOP | WS_GROUP, 5, 5, 80, 12)
                                .Item(u"DlgTestContainer", u"", 1083, WS_CHILD | WS_VISIBLE, 5, 20, 190, 70)
                                .Control(PushButton, u"&Save", 4, WS_TABSTOP | WS_GROUP, 90, 100, 50, 14)
                                .Control(PushButton, u"Cancel", IDCANCEL, WS_TABSTOP, 145, 100, 50, 14));
    d.container = GetDlgItem(d.dialog, 1083);
    d.page = fixture.Show(TemplateBuilder(WS_CHILD | WS_VISIBLE | DS_CONTROL, 180, 60)
                              .Control(Label, u"&Folder:", 2000, 0, 5, 5, 40, 8)
                              .Control(Edit, u"", 2001, WS_TABSTOP | WS_GROUP, 5, 15, 100, 12)
                              .Control(CheckBox, u"&Empty before", 2002, WS_TABSTOP, 5, 30, 80, 10),
        d.container);
    // Moves the page 2 pixels right and down inside the container and leaves its size alone.
    SetWindowPos(d.page, nullptr, 2, 2, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
    // Every caller starts from the dialog's own edit.
    SetFocus(GetDlgItem(d.dialog, 1001));
    return d;
}

} // namespace

TEST_F(DialogKeys, TabRunsThroughATabPageAndBack)
{
    PagedDialog d = MakePaged(*this);
    ASSERT_TRUE(d.page);
    struct Step {
        bool shift;
        int focus;
    } steps[] = {
        {false, 2001}, {false, 2002}, {false, 4}, {false, IDCANCEL}, {false, 1001}, // and round again
        {true, IDCANCEL}, {true, 4}, {true, 2002}, {true, 2001}, {true, 1001},
    };
    for (const auto& step : steps) {
        // Past Cancel, Tab wraps back to 1001; Shift+Tab then retraces the same path in reverse.
        PressKey(d.dialog, VK_TAB, step.shift);
        EXPECT_EQ(FocusId(), step.focus) << (step.shift ? "shift+tab to " : "tab to ") << step.focus;
    }
    // A hidden page's controls are passed over.
    ShowWindow(d.page, SW_HIDE);
    // The last Shift+Tab left the focus on 1001, so with the page hidden Tab goes straight to
    // Save.
    PressKey(d.dialog, VK_TAB);
    EXPECT_EQ(FocusId(), 4);
}

TEST_F(DialogKeys, EnterGoesToTheDefaultButtonOrIdokAndEscapeToIdcancel)
{
    // Each case builds a fresh dialog with Save (1005) as a default or plain push button, possibly
    // disabled, with or without Cancel. It then presses one key with the focus on 1001 or on
    // Cancel; an expected command of 0 means no command at all.
    struct Case {
        const char* what;
        DWORD saveKind;
        DWORD saveStyle;
        bool cancelButton;
        int focus;
        int key;
        int command;
    } cases[] = {
        {"enter with a default button", DefPushButton, 0, true, 1001, VK_RETURN, 1005},
        {"enter without one", PushButton, 0, true, 1001, VK_RETURN, IDOK},
        {"enter on a focused push button", DefPushButton, 0, true, IDCANCEL, VK_RETURN, IDCANCEL},
        {"enter with the default button disabled", DefPushButton, WS_DISABLED, true, 1001, VK_RETURN, 0},
        {"escape", PushButton, 0, true, 1001, VK_ESCAPE, IDCANCEL},
        {"escape without a cancel button", PushButton, 0, false, 1001, VK_ESCAPE, IDCANCEL},
    };
    for (const auto& c : cases) {
        // Cleared so that LastCommand sees only this case's key.
        Commands().clear();
        auto builder = TemplateBuilder(shown, 150, 60)
                           .Control(Edit, u"", 1001, WS_TABSTOP, 5, 5, 80, 12)
                           .Control(c.saveKind, u"&Save", 1005, WS_TABSTOP | c.saveStyle, 5, 40, 50, 14);
        if (c.cancelButton)
            builder.Control(PushButton, u"Cancel", IDCANCEL, WS_TABSTOP, 60, 40, 50, 14);
        HWND dialog = Show(builder);
        SetFocus(GetDlgItem(dialog, c.focus));
        PressKey(dialog, c.key);
        EXPECT_EQ(LastCommand(), c.command) << c.what;
        // Without a Cancel button Escape still produces IDCANCEL, but with no control handle.
        if (c.command == IDCANCEL && !c.cancelButton) {
            EXPECT_EQ(Commands().back().control, nullptr) << c.what;
        }
        DestroyWindow(dialog);
    }
}

TEST_F(DialogKeys, APageThatIgnoresIdokStaysOpenAndEscapeStillCancels)
{
    // The wizard pages: Enter reaches IDOK, which they ignore; Escape ends with 2.
    static int okSeen;
    // A static, because the procedure is a captureless lambda converted to a DLGPROC; it is reset
    // because a static keeps its value between runs.
    okSeen = 0;
    // The two steps run in turn inside the modal loop: first Enter, then the check followed by
    // Escape.
    TestDriver::QueueModalStep([](HWND) { TestDriver::PressKey(VK_RETURN); });
    TestDriver::QueueModalStep([](HWND modal) {
        EXPECT_TRUE(IsWindowVisible(modal));
        EXPECT_EQ(okSeen, 1);
        TestDriver::PressKey(VK_ESCAPE);
    });
    auto bytes = TemplateBuilder(shown, 150, 60, u"Page")
                     .Control(Edit, u"", 1012, WS_TABSTOP, 5, 5, 80, 12)
                     .Control(PushButton, u"Next", 1002, WS_TABSTOP, 40, 40, 50, 14)
                     .Control(PushButton, u"Cancel", IDCANCEL, WS_TABSTOP, 95, 40, 50, 14)
                     .Bytes();
    INT_PTR result = platform::ui::DialogBoxFromTemplate(nullptr, bytes.data(), bytes.size(), nullptr,
        [](HWND dialog, UINT message, WPARAM wParam, LPARAM) -> INT_PTR {
            // Returns TRUE only for WM_INITDIALOG, so the default focus applies; other non-command
            // messages are left to default handling.
            if (message != WM_COMMAND)
                return message == WM_INITDIALOG;
            // Next is a plain push button, so Enter with no default button becomes IDOK, which
            // this procedure only counts, leaving the dialog open.
            if (LOWORD(wParam) == IDOK)
                ++okSeen;
            if (LOWORD(wParam) == IDCANCEL)
                EndDialog(dialog, 2);
            return TRUE;
        },
        0);
    // 2 is the code EndDialog received when IDCANCEL came in.
    EXPECT_EQ(result, 2);
}

TEST_F(DialogKeys, ArrowsMoveInsideTheGroupAndChooseRadioButtons)
{
    HWND dialog = Show(TemplateBuilder(shown, 200, 80, u"Select task type")
                           .Control(RadioButton, u"&Backup task", 1025, WS_TABSTOP | WS_GROUP, 5, 5, 150, 10)
                           .Control(RadioButton, u"&Restore from a previous backup session", 1026, 0, 5, 17, 150, 10)
                           .Control(RadioButton, u"&Synchronize folders task", 1027, 0, 5, 29, 150, 10)
                           .Control(CheckBox, u"Other group", 1030, WS_TABSTOP | WS_GROUP, 5, 45, 80, 10));
    // Down and Right move forward and Up and Left move back, wrapping at both ends of the three
    // buttons; 1030 is never reached because its WS_GROUP starts another group.
    SetFocus(GetDlgItem(dialog, 1025));
    struct Step {
        int key;
        int focus;
    } steps[] = {{VK_DOWN, 1026}, {VK_RIGHT, 1027}, {VK_DOWN, 1025}, {VK_UP, 1027}, {VK_LEFT, 1026}};
    for (const auto& step : steps) {
        PressKey(dialog, step.key);
        EXPECT_EQ(FocusId(), step.focus);
        // Landing on a radio button by arrow also checks it.
        EXPECT_EQ(IsDlgButtonChecked(dialog, step.focus), BST_CHECKED) << step.focus;
    }
    // Only the button under the focus stays checked: after the last step 1025 and 1027 are both
    // unchecked, so their sum is 0.
    EXPECT_EQ(IsDlgButtonChecked(dialog, 1025) + IsDlgButtonChecked(dialog, 1027), 0u);
    // The arrow move clicks the button, so its id is the last command.
    EXPECT_EQ(LastCommand(), 1026);
}

TEST_F(DialogKeys, MnemonicsFocusClickOrLeadPastTheirLabel)
{
    PagedDialog d = MakePaged(*this);
    // Alt+F: the page's label leads to the edit after it.
    PressKey(d.dialog, 'F', false, true);
    EXPECT_EQ(FocusId(), 2001);
    // Alt+E: a check box takes the focus and is clicked.
    PressKey(d.dialog, 'E', false, true);
    EXPECT_EQ(FocusId(), 2002);
    // The check box belongs to the page, so its state is read through the page and not d.dialog.
    EXPECT_EQ(IsDlgButtonChecked(d.page, 2002), BST_CHECKED);
    // A plain letter where the focused control takes no characters works too: s clicks Save.
    Commands().clear();
    // The focus is on the check box, which takes no characters, so the plain letter acts as a
    // mnemonic.
    PressKey(d.dialog, 'S');
    EXPECT_EQ(LastCommand(), 4);
    // In an edit the letter is text.
    SetFocus(GetDlgItem(d.dialog, 1001));
    Commands().clear();
    PressKey(d.dialog, 'S');
    EXPECT_TRUE(Commands().empty());
    WCHAR text[8];
    GetDlgItemTextW(d.dialog, 1001, text, 8);
    // The key was pressed without Shift, so the edit received a lowercase s.
    EXPECT_EQ(std::u16string(text), u"s");
}

TEST_F(DialogKeys, TheDefaultLookFollowsTheFocusOwnerDrawnButtonsToo)
{
    HWND dialog = Show(TemplateBuilder(shown, 200, 60)
                           .Control(Edit, u"", 1001, WS_TABSTOP, 5, 5, 80, 12)
                           .Control(OwnerDrawButton, u"About", 1100, WS_TABSTOP, 5, 40, 50, 14)
                           .Control(DefPushButton, u"OK", IDOK, WS_TABSTOP, 60, 40, 50, 14)
                           .Control(PushButton, u"Cancel", IDCANCEL, WS_TABSTOP, 115, 40, 50, 14));
    HWND about = GetDlgItem(dialog, 1100), ok = GetDlgItem(dialog, IDOK), cancel = GetDlgItem(dialog, IDCANCEL);
    // OK is the template's DefPushButton, so the dialog reports it together with DC_HASDEFID.
    EXPECT_EQ(SendMessageW(dialog, DM_GETDEFID, 0, 0), MAKELONG(IDOK, DC_HASDEFID));
    SetFocus(GetDlgItem(dialog, 1001));
    struct Step {
        bool shift;
        HWND focus;
        HWND looksDefault;
    } steps[] = {
        {false, about, about}, // the owner-drawn button, told by BM_SETSTYLE
        {false, ok, ok},
        {false, cancel, cancel},
        {false, GetDlgItem(dialog, 1001), ok}, // off the buttons: back to the dialog's default
    };
    for (const auto& step : steps) {
        // The focus starts on 1001 and each Tab moves to the next control in template order, with
        // the default look moving along.
        PressKey(dialog, VK_TAB, step.shift);
        ASSERT_EQ(GetFocus(), step.focus);
        for (HWND button : {about, ok, cancel})
            EXPECT_EQ(IsDefaultLook(button), button == step.looksDefault) << GetDlgCtrlID(button) << " with focus on " << GetDlgCtrlID(step.focus);
    }
    // The low four bits of the style are the button type; the owner-drawn button keeps its type
    // after showing the default look.
    EXPECT_EQ(GetWindowLongW(about, GWL_STYLE) & 0xF, static_cast<LONG>(OwnerDrawButton));
    // DM_SETDEFID moves the default while the focus is elsewhere.
    SendMessageW(dialog, DM_SETDEFID, IDCANCEL, 0);
    EXPECT_EQ(SendMessageW(dialog, DM_GETDEFID, 0, 0), MAKELONG(IDCANCEL, DC_HASDEFID));
    EXPECT_TRUE(IsDefaultLook(cancel));
    EXPECT_FALSE(IsDefaultLook(ok));
    // Enter goes to whichever button is now the default.
    PressKey(dialog, VK_RETURN);
    EXPECT_EQ(LastCommand(), IDCANCEL);
    // A click on a button moves the look as well.
    TestDriver::Click(TestDriver::ScreenPoint(about, POINT{5, 5}));
    // Pumped so that the click is handled before the checks.
    PumpDialog(dialog);
    EXPECT_EQ(GetFocus(), about);
    EXPECT_TRUE(IsDefaultLook(about));
    EXPECT_FALSE(IsDefaultLook(cancel));
}
