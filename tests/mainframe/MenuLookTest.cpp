#include <gtest/gtest.h>

#include "platform/display/TestDriver.h"
#include "platform/framework/FrameworkMessages.h"
#include "platform/user/Input.h"
#include "platform/user/Menus.h"
#include "platform/user/TrayIcon.h"
#include "platform/user/User.h"
#include "tests/mainframe/MainFrameFixture.h"

namespace {

using mainframetest::MainFrameTest;
using platform::ui::TestDriver;

// The program's three icon menus open, in the classic and the XP look, with a selected item, greyed
// items (commands nobody handles in a frame without the task view) and checked ones.
class MenuLookTest : public MainFrameTest, public ::testing::WithParamInterface<MainFrameTest::Look> {
protected:
    const char* LookName() const { return GetParam() == Look::XP ? "xp" : "classic"; }
    CMainFrame* MakeFrameWithIconMenu()
    {
        UseLook(GetParam());
        if (!MakeFrame())
            return nullptr;
        frame->SetWindowPos(nullptr, 20, 20, 520, 360, SWP_NOZORDER);
        HMENU resourceMenu = ::GetMenu(frame->m_hWnd);
        HMENU iconMenu = frame->BuildIconMenu();
        ::SetMenu(frame->m_hWnd, iconMenu);
        if (resourceMenu && resourceMenu != iconMenu)
            ::DestroyMenu(resourceMenu);
        frame->m_hMenuDefault = iconMenu;
        frame->m_MinToTray = 1; // a check mark in the View menu
        Settle();
        return frame;
    }
    // While the menu loop waits: select the item `downs` places down, take the picture, close.
    void SnapOpenMenu(int downs, const std::string& name, size_t* items = nullptr)
    {
        // The keys are handled by the menu loop once the step returns; the picture is the next step.
        TestDriver::QueueModalStep([=](HWND) {
            for (int i = 0; i < downs; ++i)
                TestDriver::PressKey(VK_DOWN);
        });
        TestDriver::QueueModalStep([=, this](HWND) {
            auto menus = TestDriver::OpenMenus();
            ASSERT_FALSE(menus.empty());
            if (items)
                *items = TestDriver::MenuItems(menus.back()).size();
            RECT all = TestDriver::ScreenRect(menus.back());
            RECT framed = TestDriver::ScreenRect(frame->m_hWnd);
            RECT part{std::min(all.left, framed.left) , std::min(all.top, framed.top), all.right + 8, all.bottom + 8};
            SaveScreenPart(part, name);
            TestDriver::PressKey(VK_ESCAPE);
            TestDriver::PressKey(VK_ESCAPE);
        });
    }
};

TEST_P(MenuLookTest, TheMainMenuOpens)
{
    ASSERT_NE(MakeFrameWithIconMenu(), nullptr);
    size_t items = 0;
    SnapOpenMenu(1, std::string("menu128-view-") + LookName(), &items);
    TestDriver::Click(TestDriver::MenuBarItemPoint(frame->m_hWnd, 2));
    TestDriver::PumpUntilIdle();
    EXPECT_EQ(items, 6u);
    SnapOpenMenu(2, std::string("menu128-task-") + LookName());
    TestDriver::Click(TestDriver::MenuBarItemPoint(frame->m_hWnd, 1));
    TestDriver::PumpUntilIdle();
}

TEST_P(MenuLookTest, TheTrayMenuOpens)
{
    ASSERT_NE(MakeFrameWithIconMenu(), nullptr);
    size_t items = 0;
    SnapOpenMenu(1, std::string("menu137-") + LookName(), &items);
    TestDriver::MoveMouse(POINT{300, 200});
    platform::ui::TrayIconClicked(frame->m_hWnd, 1, WM_RBUTTONDOWN);
    TestDriver::PumpUntilIdle();
    EXPECT_EQ(items, 5u);
}

// The menu the task view opens on a right click in its empty space.
TEST_P(MenuLookTest, TheTreeMenuOpens)
{
    ASSERT_NE(MakeFrameWithIconMenu(), nullptr);
    HWND view = ::GetDlgItem(frame->m_hWnd, AFX_IDW_PANE_FIRST);
    ASSERT_NE(view, nullptr);
    POINT at = TestDriver::ScreenPoint(view, POINT{100, 12});
    ASSERT_EQ(WindowFromPoint(at), view);
    size_t items = 0;
    SnapOpenMenu(1, std::string("menu158-") + LookName(), &items);
    TestDriver::Click(at, WM_RBUTTONDOWN);
    TestDriver::PumpUntilIdle();
    EXPECT_EQ(items, 8u);
}

INSTANTIATE_TEST_SUITE_P(Looks, MenuLookTest, ::testing::Values(MainFrameTest::Look::Classic, MainFrameTest::Look::XP),
                         [](const auto& info) { return info.param == MainFrameTest::Look::XP ? "XP" : "Classic"; });

} // namespace
