/*
 * Checks message boxes drawn as modal dialogs. The fixture switches MessageBoxW to dialog
 * presentation and gives it an owner window. Each test queues a step with TestDriver that runs
 * while the box is up and receives the box's window. The step inspects the box, then closes it
 * with a key press or EndDialog, which is what lets MessageBoxW return a button id. Tests cover
 * the caption and button count for each style, keyboard answers, owner disabling and centring,
 * beeps, text wrapping, and scripted answers that skip the dialog.
 */
#include <gtest/gtest.h>

#include <string>

#include "platform/display/OffscreenBackend.h"
#include "platform/display/TestDriver.h"
#include "platform/user/MessageBox.h"
#include "tests/controls/ControlsTestSupport.h"

using namespace controlstest;
using platform::ui::TestDriver;

namespace {

class DialogMessageBoxes : public ::testing::Test {
protected:
    void SetUp() override
    {
        StartStandardControls();
        TestDriver::Reset();
        platform::ui::UseDialogMessageBoxes();
        owner = MakeParent(400, 300);
        // The pump lets the owner's pending creation messages run before any test shows a box over
        // it.
        TestDriver::PumpUntilIdle();
    }
    void TearDown() override
    {
        // Puts the presenter back to nullptr before the owner goes, so the dialog presentation
        // chosen in SetUp lasts only for this test.
        platform::ui::SetMessageBoxPresenter(nullptr);
        DestroyWindow(owner);
        TestDriver::Reset();
    }
    // Shows the box; while it is up, `step` runs with the box's window.
    int Show(UINT type, std::function<void(HWND)> step, const char16_t* text = u"The backup finished.")
    {
        // The step is queued before the call because MessageBoxW does not return until the box is
        // closed, so the step has to be waiting when the modal loop starts.
        TestDriver::QueueModalStep(std::move(step));
        return MessageBoxW(owner, text, u"Brimvale Backup Pro", type);
    }
    // Parent of every box shown here, 400 by 300, made in SetUp and destroyed in TearDown.
    HWND owner = nullptr;
};

struct Look {
    const char* name;
    UINT type;
    const char16_t* text;
};

TEST_F(DialogMessageBoxes, EachIconAndButtonSetIsShownWithItsCaptionAndButtons)
{
    // Covers every one of the six button sets, four icons and one box with no icon; the warning
    // text is long enough to wrap.
    const Look looks[] = {
        {"messagebox-error", MB_ICONHAND | MB_OK, u"The archive could not be opened."},
        {"messagebox-question", MB_ICONQUESTION | MB_YESNOCANCEL, u"Save the changes to the job before closing?"},
        {"messagebox-warning", MB_ICONEXCLAMATION | MB_ABORTRETRYIGNORE,
            u"The destination disk is nearly full. The backup may not fit on it, and older archives could be "
            u"removed to make room for this one."},
        {"messagebox-information", MB_ICONINFORMATION | MB_OKCANCEL, u"The backup finished."},
        {"messagebox-none-yesno", MB_YESNO, u"Delete the job?"},
        {"messagebox-none-retrycancel", MB_RETRYCANCEL, u"The server did not answer."},
    };
    for (const Look& look : looks) {
        SCOPED_TRACE(look.name);
        int buttons = 0;
        std::u16string caption;
        Show(look.type,
            [&](HWND box) {
                caption = TestDriver::Text(box);
                // Each of the seven standard ids adds one if a child with that id exists, so the
                // sum is the number of buttons, e.g. 3 for Yes, No and Cancel.
                for (int id : {IDOK, IDCANCEL, IDABORT, IDRETRY, IDIGNORE, IDYES, IDNO})
                    buttons += TestDriver::ChildById(box, id) != nullptr;
                Snapshot(box, look.name);
                // Ends the modal loop so Show returns; its result is not checked here.
                EndDialog(box, IDCANCEL);
            },
            look.text);
        EXPECT_EQ(caption, u"Brimvale Backup Pro");
        // Strips the icon bits, e.g. MB_ICONQUESTION | MB_YESNOCANCEL leaves MB_YESNOCANCEL.
        UINT kind = look.type & MB_TYPEMASK;
        // OK alone has one button, Abort/Retry/Ignore and Yes/No/Cancel have three, and every
        // other set here has two.
        int want = kind == MB_OK ? 1 : (kind == MB_ABORTRETRYIGNORE || kind == MB_YESNOCANCEL) ? 3 : 2;
        EXPECT_EQ(buttons, want);
    }
}

struct KeyCase {
    UINT type;
    int key;
    int expected;
};

TEST_F(DialogMessageBoxes, KeysAnswerWithTheDefaultCancelOrMnemonicButton)
{
    const KeyCase cases[] = {
        {MB_OK, VK_RETURN, IDOK},
        {MB_OK, VK_ESCAPE, IDOK},
        {MB_OKCANCEL, VK_ESCAPE, IDCANCEL},
        {MB_OKCANCEL | MB_DEFBUTTON2, VK_RETURN, IDCANCEL},
        {MB_YESNOCANCEL | MB_DEFBUTTON3, VK_RETURN, IDCANCEL},
        {MB_YESNOCANCEL | MB_DEFBUTTON2, VK_RETURN, IDNO},
        {MB_YESNO, 'N', IDNO},
        {MB_ABORTRETRYIGNORE | MB_DEFBUTTON2, VK_RETURN, IDRETRY},
        {MB_ABORTRETRYIGNORE, 'I', IDIGNORE},
        {MB_RETRYCANCEL, VK_ESCAPE, IDCANCEL},
        // A default past the last button falls back to the first.
        {MB_YESNO | MB_DEFBUTTON4, VK_RETURN, IDYES},
    };
    for (const KeyCase& c : cases) {
        SCOPED_TRACE(testing::Message() << "type " << c.type << " key " << c.key);
        // The step ignores the box and just sends the key, which closes it, so Show returns the
        // button the key chose.
        int result = Show(c.type, [&](HWND) { TestDriver::PressKey(c.key); });
        EXPECT_EQ(result, c.expected);
    }
}

TEST_F(DialogMessageBoxes, EscapeDoesNothingWithoutCancel)
{
    bool upAfterEscape = false;
    // This step is queued first, so Escape reaches the Yes/No box before Show's own step checks
    // that the box survived it and answers with N.
    TestDriver::QueueModalStep([](HWND) { TestDriver::PressKey(VK_ESCAPE); });
    int result = Show(MB_YESNO, [&](HWND box) {
        upAfterEscape = IsWindow(box) && IsWindowVisible(box);
        TestDriver::PressKey('N');
    });
    EXPECT_TRUE(upAfterEscape);
    EXPECT_EQ(result, IDNO);
}

TEST_F(DialogMessageBoxes, TheOwnerIsDisabledWhileTheBoxIsUpAndCentredOnIt)
{
    bool enabledDuring = true;
    POINT boxCentre{}, ownerCentre{};
    Show(MB_OK, [&](HWND box) {
        // Read inside the step while the box is still up; the owner is checked again after Show
        // returns, to see it enabled once more.
        enabledDuring = IsWindowEnabled(owner);
        RECT b = TestDriver::ScreenRect(box), o = TestDriver::ScreenRect(owner);
        boxCentre = {(b.left + b.right) / 2, (b.top + b.bottom) / 2};
        ownerCentre = {(o.left + o.right) / 2, (o.top + o.bottom) / 2};
        TestDriver::PressKey(VK_RETURN);
    });
    EXPECT_FALSE(enabledDuring);
    EXPECT_TRUE(IsWindowEnabled(owner));
    // Centres are compared within two pixels because each is an integer halving of a rectangle
    // whose sizes may be odd.
    EXPECT_NEAR(boxCentre.x, ownerCentre.x, 2);
    EXPECT_NEAR(boxCentre.y, ownerCentre.y, 2);
}

TEST_F(DialogMessageBoxes, EachIconSoundsItsOwnBeep)
{
    auto& screen = platform::ui::TheOffscreenBackend();
    // MB_OK is zero, so the last value is the box with no icon, whose beep is expected to be
    // recorded as 0.
    for (UINT icon : {MB_ICONHAND, MB_ICONQUESTION, MB_ICONEXCLAMATION, MB_ICONASTERISK, MB_OK}) {
        SCOPED_TRACE(icon);
        int before = screen.beeps;
        Show(icon | MB_OK, [](HWND) { TestDriver::PressKey(VK_RETURN); });
        // Exactly one beep per box, and the recorded kind is the icon flag itself.
        EXPECT_EQ(screen.beeps, before + 1);
        EXPECT_EQ(screen.lastBeep.load(), icon);
    }
}

TEST_F(DialogMessageBoxes, LongTextWrapsIntoATallerBoxOfBoundedWidth)
{
    std::u16string longText;
    // Forty copies of a 34-character sentence give 1360 characters, far wider than a box should
    // grow.
    for (int i = 0; i < 40; ++i)
        longText += u"The archive could not be written. ";
    RECT shortBox{}, longBox{};
    Show(MB_OK, [&](HWND box) { shortBox = TestDriver::ScreenRect(box); TestDriver::PressKey(VK_RETURN); }, u"Done.");
    Show(MB_OK, [&](HWND box) { longBox = TestDriver::ScreenRect(box); TestDriver::PressKey(VK_RETURN); }, longText.c_str());
    // A width under 500 shows the text was wrapped rather than laid on one line; a height more
    // than three times the short box's shows the extra lines made the box taller.
    EXPECT_LT(longBox.right - longBox.left, 500);
    EXPECT_GT(longBox.bottom - longBox.top, 3 * (shortBox.bottom - shortBox.top));
}

TEST_F(DialogMessageBoxes, ScriptedAnswersStillComeFirst)
{
    // A queued answer is returned by MessageBoxW without any dialog appearing, so the step never
    // runs.
    TestDriver::QueueMessageBoxAnswer(IDNO);
    bool shown = false;
    int result = Show(MB_YESNO, [&](HWND) { shown = true; });
    EXPECT_EQ(result, IDNO);
    EXPECT_FALSE(shown);
}

} // namespace
