/*
 * Drives the shutdown-wait dialog's fifteen-second countdown through the test display driver. Run
 * queues one modal step per second, and each step records the OK button's text and may take a
 * snapshot. A step either advances the fake tick count by a second or posts Cancel. The tests then
 * check the dialog's end code, the button texts and the sounds that the ViewTest fixture logs.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "dialogs/SoundSettings.h"
#include "logsink/ModalDialogFlag.h"
#include "platform/base/Printf.h"
#include "platform/display/TestDriver.h"
#include "platform/user/Timers.h"
#include "platform/user/User.h"
#include "shell/taskview/SutdownWaitDlg.h"
#include "tests/queue/ViewTestSupport.h"

namespace {

using platform::ui::TestDriver;
using viewtest::ViewTest;

class Countdown : public ViewTest {
protected:
    // Runs the countdown; before each second passes, notes button 1's text (and the picture
    // at 15 and at 3 seconds); Cancel is pressed when that many seconds have passed.
    INT_PTR Run(int cancelAfter = -1)
    {
        // Sixteen steps are queued but only fifteen texts are expected, so the dialog ends after
        // the fifteenth second and the last step never runs.
        for (int second = 0; second < 16; ++second)
            TestDriver::QueueModalStep([this, second, cancelAfter](HWND modal) {
                std::u16string text = TestDriver::Text(TestDriver::ChildById(modal, IDOK));
                buttons.push_back(text);
                if (second == 0)
                    Snapshot(modal, "countdown-15-seconds");
                // Step 12 shows 15 - 12 = 3 seconds left.
                if (second == 12)
                    Snapshot(modal, "countdown-3-seconds");
                // With the default of -1, no step matches, so the countdown runs to its end.
                if (second == cancelAfter)
                    PostMessageW(modal, WM_COMMAND, IDCANCEL, 0);
                else
                    platform::ui::AdvanceTickCount(1000);
            });
        CSutdownWaitDlg countdown;
        return countdown.DoModal();
    }
    std::vector<std::u16string> buttons;
};

TEST_F(Countdown, CountsFifteenSecondsThenEndsWithOkAndSoundsTwice)
{
    EXPECT_EQ(Run(), IDOK);
    std::vector<std::u16string> expected;
    for (int left = 15; left >= 1; --left)
        expected.push_back(platform::FormatWide(u"Shutdown (after %d seconds)", left));
    EXPECT_EQ(buttons, expected);
    // The 3rd and the 10th second.
    EXPECT_EQ(Played(), "1 C:\\shutdown.wav\n1 C:\\shutdown.wav\n");
}

TEST_F(Countdown, CancelEndsItWithoutASound)
{
    // Steps 0, 1 and 2 each record a text before Cancel is posted on step 2, which gives three
    // texts.
    EXPECT_EQ(Run(2), IDCANCEL);
    EXPECT_EQ(buttons.size(), 3u);
    EXPECT_EQ(Played(), "");
}

TEST_F(Countdown, ADisabledShutdownSoundIsNotPlayed)
{
    // Event 5 is the shutdown sound, which ViewTest::SetUp points at C:\shutdown.wav.
    SetSoundEnabled(5, false);
    EXPECT_EQ(Run(), IDOK);
    EXPECT_EQ(Played(), "");
}

} // namespace
