/*
 * Checks the main frame's toolbar through the MainFrameTest fixture: its class, style and layout,
 * that double clicks float it and dock it again, and that a floating or left-docked place comes
 * back after the frame is closed and made again. Each test builds a frame with MakeFrame, reaches
 * the bar as frame->m_wndToolBar, and reads it through toolbar messages or its own members.
 * OffTheButtons finds a screen point on the bar that is not on a button, which the double-click
 * test needs. Settle and PumpUntilIdle let pending messages run before positions and states are
 * read.
 */
#include <gtest/gtest.h>

#include "platform/controls/Controls.h"
#include "platform/display/TestDriver.h"
#include "platform/framework/DockContext.h"
#include "platform/framework/MiniDockFrameWnd.h"
#include "platform/user/User.h"
#include "tests/mainframe/MainFrameFixture.h"
#include "toolkit/CoolToolBar.h"

namespace {

using mainframetest::MainFrameTest;
using platform::ui::TestDriver;

// A point of the main toolbar off its buttons (on its first separator), in screen coordinates.
POINT OffTheButtons(CTkCoolToolBar& bar)
{
    // Walks the buttons in order and returns at the first separator found; with separators at
    // items 2 and 5, the result is the centre of item 2's rectangle, converted from bar client
    // coordinates to screen coordinates.
    int count = static_cast<int>(bar.SendMessage(TB_BUTTONCOUNT, 0, 0));
    for (int i = 0; i < count; ++i) {
        TBBUTTON button{};
        bar.SendMessage(TB_GETBUTTON, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(&button));
        if (!(button.fsStyle & TBSTYLE_SEP))
            continue;
        RECT place{};
        bar.SendMessage(TB_GETITEMRECT, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(&place));
        return TestDriver::ScreenPoint(bar.m_hWnd, POINT{(place.left + place.right) / 2, (place.top + place.bottom) / 2});
    }
    // Without a separator the test is marked failed but goes on with the origin point, so the
    // later checks still report their own results.
    ADD_FAILURE() << "no separator";
    return POINT{};
}

TEST_F(MainFrameTest, TheMainToolbarIsTheCoolToolbarWithThreeTextRowsAndNoTips)
{
    ASSERT_NE(MakeFrame(), nullptr);
    CTkCoolToolBar& bar = frame->m_wndToolBar;
    EXPECT_TRUE(bar.IsKindOf(RUNTIME_CLASS(CTkCoolToolBar)));
    EXPECT_EQ(bar.GetDlgCtrlID(), 128);
    EXPECT_EQ(bar.SendMessage(TB_GETTEXTROWS, 0, 0), 3);
    EXPECT_EQ(bar.TextType, 1);
    EXPECT_EQ(bar.MinButtonsWidth, 0);
    EXPECT_EQ(bar.MaxButtonsWidth, 60);
    EXPECT_EQ(bar.BarDockingFlag, 1);
    EXPECT_EQ(bar.m_dwDockStyle, static_cast<DWORD>(CBRS_ALIGN_ANY));
    DWORD barStyle = bar.GetBarStyle();
    EXPECT_EQ(barStyle & (CBRS_TOOLTIPS | CBRS_FLYBY | CBRS_GRIPPER), 0u) << "no tips, prompts or gripper";
    EXPECT_TRUE(barStyle & CBRS_ALIGN_TOP);
    EXPECT_TRUE(barStyle & CBRS_BORDER_BOTTOM);
    EXPECT_FALSE(bar.IsCustomizable(FALSE));
    EXPECT_FALSE(bar.IsCustomizable(TRUE));
    EXPECT_FALSE(bar.SaveBarSettings(u"Toolbars", u"Main", TRUE)) << "never customisable, so never saved";
    // "Log window" breaks over two rows in the 60 pixels a button may take.
    int logIndex = -1;
    // Finds the button by its text rather than by index, so the check holds whatever the button
    // order; if two buttons match, the last one wins.
    for (int i = 0; i < static_cast<int>(bar.SendMessage(TB_BUTTONCOUNT, 0, 0)); ++i)
        if (bar.GetButtonText(i) == CString(u"Log window"))
            logIndex = i;
    ASSERT_GE(logIndex, 0);
    RECT log{};
    bar.SendMessage(TB_GETITEMRECT, static_cast<WPARAM>(logIndex), reinterpret_cast<LPARAM>(&log));
    // The width can stay within 60 only because the label wraps onto a second row instead of
    // widening the button.
    EXPECT_LE(log.right - log.left, 60);
    // Pointing at a button shows no tip window.
    RECT first{};
    bar.SendMessage(TB_GETITEMRECT, 0, reinterpret_cast<LPARAM>(&first));
    // The point is 10 pixels below the bar's top, halfway across the first button, so the mouse
    // rests over that button.
    TestDriver::MoveMouse(TestDriver::ScreenPoint(bar.m_hWnd, POINT{(first.left + first.right) / 2, 10}));
    TestDriver::PumpUntilIdle();
    // After the hover has been pumped, a null tip window shows that no tip was made, which matches
    // CBRS_TOOLTIPS being clear above.
    EXPECT_EQ(bar.GetToolTipWindow(), nullptr);
}

TEST_F(MainFrameTest, ADoubleClickOffTheButtonsFloatsTheToolbarAndAnotherDocksItBack)
{
    ASSERT_NE(MakeFrame(), nullptr);
    CTkCoolToolBar& bar = frame->m_wndToolBar;
    ASSERT_FALSE(bar.IsFloating());
    // The double click must land off the buttons, so OffTheButtons supplies a separator's centre.
    TestDriver::DoubleClick(OffTheButtons(bar));
    Settle();
    ASSERT_TRUE(bar.IsFloating());
    // The floating frame holds the bar in its dock bar.
    HWND floatingFrame = ::GetParent(::GetParent(bar.m_hWnd));
    SaveSnapshot(floatingFrame, "mainframe-toolbar-floating");
    // The floating frame's caption takes the second double click.
    RECT caption = TestDriver::ScreenRect(floatingFrame);
    // A point 8 pixels below the floating frame's top edge, centred across it, is taken to be
    // inside its caption bar.
    TestDriver::DoubleClick(POINT{(caption.left + caption.right) / 2, caption.top + 8});
    Settle();
    EXPECT_FALSE(bar.IsFloating());
    // Docking back returns the bar to the top alignment it had before it floated.
    EXPECT_TRUE(bar.GetBarStyle() & CBRS_ALIGN_TOP);
}

TEST_F(MainFrameTest, TheToolbarsPlaceComesBackFromBarStatesFloatingOrDockedLeft)
{
    // Each case moves the bar, closes the frame, builds a fresh frame and expects the bar to come
    // back in the same place.
    struct Case {
        const char* name;
        bool floating;
    };
    for (const Case& c : {Case{"floating", true}, Case{"docked left", false}}) {
        SCOPED_TRACE(c.name);
        ASSERT_NE(MakeFrame(), nullptr);
        if (c.floating)
            frame->FloatControlBar(&frame->m_wndToolBar, CPoint(150, 260));
        else
            frame->DockControlBar(&frame->m_wndToolBar, AFX_IDW_DOCKBAR_LEFT);
        Settle();
        RECT before = TestDriver::ScreenRect(frame->m_wndToolBar.m_hWnd);
        if (!c.floating) {
            // Docked left, the bar is a single column of buttons, so its height exceeds its width;
            // checking this on the first frame means the later size comparison is between two
            // vertical layouts.
            EXPECT_GT(before.bottom - before.top, before.right - before.left);
            SaveSnapshot(frame->m_hWnd, "mainframe-toolbar-left");
        }
        // The frame is closed by message rather than DestroyWindow, so it goes through its own
        // close path; the restore checked below depends on that path.
        frame->SendMessage(WM_CLOSE);
        TestDriver::PumpUntilIdle();
        // The fixture's pointer is dropped so the next MakeFrame starts a new frame instead of
        // reusing the closed one.
        frame = nullptr;

        ASSERT_NE(MakeFrame(), nullptr);
        Settle();
        CTkCoolToolBar& bar = frame->m_wndToolBar;
        // IsFloating returns a BOOL, so it is turned into a bool with != FALSE before it is
        // compared with the case flag.
        EXPECT_EQ(bar.IsFloating() != FALSE, c.floating);
        RECT after = TestDriver::ScreenRect(bar.m_hWnd);
        if (c.floating) {
            // A floating bar must keep its screen corner; its size is not compared.
            EXPECT_EQ(after.left, before.left);
            EXPECT_EQ(after.top, before.top);
        } else {
            EXPECT_TRUE(bar.GetBarStyle() & CBRS_ALIGN_LEFT);
            // Docked on a side, one button a row: taller than wide.
            EXPECT_EQ(after.right - after.left, before.right - before.left);
            EXPECT_EQ(after.bottom - after.top, before.bottom - before.top);
        }
        // Each pass ends with DestroyWindow and a pump, so the next case starts with no frame.
        frame->DestroyWindow();
        frame = nullptr;
        TestDriver::PumpUntilIdle();
    }
}

} // namespace
