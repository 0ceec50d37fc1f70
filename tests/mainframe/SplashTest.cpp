/*
 * Tests the start-up splash window that CSplashWnd shows over the main frame: where it appears,
 * that the first key or button press closes it, that it closes once after about three seconds, and
 * that it does not appear when it is disabled or its bitmap cannot be loaded. The fixture counts
 * each close through the handler given to SetClosedHandler and finds the splash through the static
 * c_pSplashWnd. Offer passes a message to PreTranslateAppMessage the way the application's loop
 * would, and its result tells whether the splash took the message. Every test calls EnableSplash
 * before it makes the frame.
 */
#include <gtest/gtest.h>

#include "BrimvaleResources.h"
#include "platform/base/ResourceModule.h"
#include "platform/display/TestDriver.h"
#include "platform/user/Input.h"
#include "platform/user/Timers.h"
#include "platform/user/User.h"
#include "shell/mainframe/SplashWnd.h"
#include "tests/mainframe/MainFrameFixture.h"

namespace {

using mainframetest::MainFrameTest;
using platform::ui::TestDriver;

class SplashTest : public MainFrameTest {
protected:
    void SetUp() override
    {
        MainFrameTest::SetUp();
        // Every close of the splash adds one to closings, so the tests can tell a single close
        // from a double one.
        CSplashWnd::SetClosedHandler([this] { ++closings; });
    }
    // Returns null when no splash object exists, and otherwise the splash object's window handle.
    HWND Splash() const { return CSplashWnd::c_pSplashWnd ? CSplashWnd::c_pSplashWnd->m_hWnd : nullptr; }
    // What the application's loop does with a message before dispatching it.
    bool Offer(UINT message)
    {
        MSG msg{};
        // The message is addressed to the frame, not to the splash, because that is how input
        // reaching the application arrives.
        msg.hwnd = frame->m_hWnd;
        msg.message = message;
        return CSplashWnd::PreTranslateAppMessage(&msg) != FALSE;
    }
    int closings = 0;
};

TEST_F(SplashTest, TheFirstShowPutsTheSplashInTheMiddleOfTheFrame)
{
    CSplashWnd::EnableSplash(TRUE);
    ASSERT_NE(MakeFrame(false), nullptr);
    // A frame at (100,60) that is 600 by 420 has its centre at (400,270), so a 380 by 220 splash
    // centred on it starts at (210,160), which the checks below work out.
    frame->SetWindowPos(nullptr, 100, 60, 600, 420, SWP_NOZORDER);
    // The splash comes with this first show, so the frame is placed before the show.
    frame->ShowWindow(SW_SHOWNORMAL);
    TestDriver::PumpUntilIdle();
    HWND splash = Splash();
    ASSERT_NE(splash, nullptr);
    EXPECT_TRUE(TestDriver::Visible(splash));
    EXPECT_TRUE(CSplashWnd::IsShown());
    RECT own = TestDriver::ScreenRect(splash);
    EXPECT_EQ(own.right - own.left, 380);
    EXPECT_EQ(own.bottom - own.top, 220);
    EXPECT_EQ(own.left, 100 + 300 - 190);
    EXPECT_EQ(own.top, 60 + 210 - 110);
    EXPECT_EQ(GetWindow(splash, GW_OWNER), frame->m_hWnd);
    SaveSnapshot(nullptr, "splash-shown");
    EXPECT_EQ(closings, 0);
}

TEST_F(SplashTest, TheFirstKeyOrButtonPressClosesItAndIsTaken)
{
    // Every press is taken, whether it is a key or a mouse button, in the client or the non-client
    // area; releases, moves, characters and painting are passed on.
    const UINT taken[] = {WM_KEYDOWN,      WM_SYSKEYDOWN,    WM_LBUTTONDOWN,   WM_RBUTTONDOWN,
                          WM_MBUTTONDOWN,  WM_NCLBUTTONDOWN, WM_NCRBUTTONDOWN, WM_NCMBUTTONDOWN};
    const UINT passed[] = {WM_KEYUP, WM_MOUSEMOVE, WM_LBUTTONUP, WM_CHAR, WM_PAINT};
    CSplashWnd::EnableSplash(TRUE);
    ASSERT_NE(MakeFrame(), nullptr);
    // Passed messages leave the splash up, as the next check confirms.
    for (UINT message : passed)
        EXPECT_FALSE(Offer(message)) << message;
    EXPECT_NE(Splash(), nullptr);
    for (UINT message : taken) {
        SCOPED_TRACE(message);
        // Each press is checked on a splash of its own.
        CSplashWnd::Reset();
        CSplashWnd::EnableSplash(TRUE);
        CSplashWnd::SetClosedHandler([this] { ++closings; });
        closings = 0;
        CSplashWnd::ShowSplashScreen(frame);
        ASSERT_NE(Splash(), nullptr);
        EXPECT_TRUE(Offer(message));
        // The splash is checked only after the pump, so its close may finish in queued messages
        // after PreTranslateAppMessage has returned.
        TestDriver::PumpUntilIdle();
        EXPECT_EQ(Splash(), nullptr);
        EXPECT_EQ(closings, 1);
        // Once gone, nothing more is taken.
        EXPECT_FALSE(Offer(message));
    }
}

TEST_F(SplashTest, ThreeSecondsCloseItOnce)
{
    CSplashWnd::EnableSplash(TRUE);
    ASSERT_NE(MakeFrame(), nullptr);
    ASSERT_NE(Splash(), nullptr);
    // The tick count also runs with the real clock, so the first check keeps a margin for a loaded machine.
    platform::ui::AdvanceTickCount(2000);
    TestDriver::PumpUntilIdle();
    EXPECT_NE(Splash(), nullptr);
    platform::ui::AdvanceTickCount(1100);
    TestDriver::PumpUntilIdle();
    EXPECT_EQ(Splash(), nullptr);
    EXPECT_EQ(closings, 1);
    // A second show of the frame brings no second splash, so the task is handed on once.
    frame->ShowWindow(SW_HIDE);
    frame->ShowWindow(SW_SHOW);
    CSplashWnd::ShowSplashScreen(frame);
    TestDriver::PumpUntilIdle();
    EXPECT_EQ(Splash(), nullptr);
    EXPECT_EQ(closings, 1);
}

TEST_F(SplashTest, NoSplashWhenDisabledOrItsBitmapIsMissing)
{
    struct Case {
        const char* name;
        bool enabled;
        bool withResources;
    };
    // Each case changes one thing: either the splash is disabled while its resources are present,
    // or it is enabled while the resources are replaced by an empty module.
    for (const Case& c : {Case{"disabled", false, true}, Case{"no bitmap", true, false}}) {
        SCOPED_TRACE(c.name);
        CSplashWnd::Reset();
        CSplashWnd::EnableSplash(c.enabled);
        ASSERT_NE(MakeFrame(false), nullptr);
        if (!c.withResources)
            platform::SetProgramResourceModule(EmptyResources());
        frame->ShowWindow(SW_SHOWNORMAL);
        TestDriver::PumpUntilIdle();
        EXPECT_EQ(Splash(), nullptr);
        EXPECT_EQ(CSplashWnd::c_pSplashWnd, nullptr);
        // The application then hands the start-up task on itself.
        EXPECT_FALSE(CSplashWnd::IsShown());
        EXPECT_EQ(closings, 0);
        frame->DestroyWindow();
        frame = nullptr;
        // The program's resources are put back on every pass, so later cases and tests load
        // normally.
        platform::SetProgramResourceModule(BrimvaleResources());
    }
}

} // namespace
