// A window's frames: the nearest frame above it (through a top-level window's owner, so a
// floating bar's mini frame leads on to the frame it floats for) and the outermost one.

#include <gtest/gtest.h>

#include "platform/framework/FrameWnd.h"
#include "platform/framework/MiniDockFrameWnd.h"
#include "platform/framework/ToolBar.h"
#include "platform/framework/Wnd.h"
#include "platform/user/User.h"
#include "tests/framework/WindowTestSupport.h"

namespace {

using fwtest::WindowTest;

TEST_F(WindowTest, ParentAndTopLevelFramesWalkParentsAndOwners)
{
    auto* frame = new CFrameWnd;
    ASSERT_TRUE(frame->CreateEx(0, nullptr, u"Frame", WS_OVERLAPPEDWINDOW, 10, 10, 400, 300, nullptr, nullptr));
    frame->EnableDocking(CBRS_ALIGN_ANY);
    // A plain child window, a frame inside it, and a window inside that.
    CWnd panel;
    ASSERT_TRUE(panel.CreateEx(0, u"BrimvaleFrameOrView", u"", WS_CHILD | WS_VISIBLE, CRect(0, 0, 100, 100), frame, 1));
    auto* inner = new CFrameWnd;
    ASSERT_TRUE(inner->CreateEx(0, nullptr, u"Inner", WS_CHILD | WS_VISIBLE, 0, 0, 80, 80, panel.m_hWnd, nullptr));
    CWnd leaf;
    ASSERT_TRUE(leaf.CreateEx(0, u"BrimvaleFrameOrView", u"", WS_CHILD | WS_VISIBLE, CRect(0, 0, 10, 10), inner, 2));

    EXPECT_EQ(leaf.GetParentFrame(), inner);
    EXPECT_EQ(leaf.GetTopLevelFrame(), frame);
    EXPECT_EQ(inner->GetParentFrame(), frame) << "past the plain window between";
    EXPECT_EQ(inner->GetTopLevelFrame(), frame);
    EXPECT_EQ(panel.GetParentFrame(), frame);
    EXPECT_EQ(frame->GetParentFrame(), nullptr);
    EXPECT_EQ(frame->GetTopLevelFrame(), frame) << "a frame with none above is its own";

    // A floating bar: its mini frame is owned by the frame, not its child.
    CToolBar bar;
    ASSERT_TRUE(bar.Create(frame));
    bar.EnableDocking(CBRS_ALIGN_ANY);
    frame->FloatControlBar(&bar, CPoint(100, 100));
    CFrameWnd* mini = bar.GetParentFrame();
    ASSERT_NE(mini, nullptr);
    EXPECT_TRUE(mini->IsKindOf(RUNTIME_CLASS(CMiniDockFrameWnd)));
    EXPECT_EQ(mini->GetParentFrame(), frame);
    EXPECT_EQ(bar.GetTopLevelFrame(), frame);

    CWnd lonely;
    EXPECT_EQ(lonely.GetParentFrame(), nullptr) << "no window yet";
    EXPECT_EQ(lonely.GetTopLevelFrame(), nullptr);
    leaf.DestroyWindow();
    panel.DestroyWindow();
    frame->DestroyWindow();
}

// A plain window that says which frame the windows inside it belong to.
class StandIn : public CWnd {
public:
    CFrameWnd* stand = nullptr;
    CFrameWnd* GetFrameForContents() const override { return stand; }
};

TEST_F(WindowTest, AWindowCanNameTheFrameOfTheWindowsInsideIt)
{
    auto* frame = new CFrameWnd;
    ASSERT_TRUE(frame->CreateEx(0, nullptr, u"Frame", WS_OVERLAPPEDWINDOW, 10, 10, 400, 300, nullptr, nullptr));
    auto* other = new CFrameWnd;
    ASSERT_TRUE(other->CreateEx(0, nullptr, u"Other", WS_OVERLAPPEDWINDOW, 20, 20, 300, 200, nullptr, nullptr));
    StandIn holder;
    ASSERT_TRUE(holder.CreateEx(0, u"BrimvaleFrameOrView", u"", WS_CHILD | WS_VISIBLE, CRect(0, 0, 100, 100), frame, 1));
    CWnd inside;
    ASSERT_TRUE(inside.CreateEx(0, u"BrimvaleFrameOrView", u"", WS_CHILD | WS_VISIBLE, CRect(0, 0, 10, 10), &holder, 2));
    EXPECT_EQ(inside.GetParentFrame(), frame) << "without a stand-in the search goes on up";
    holder.stand = other;
    EXPECT_EQ(inside.GetParentFrame(), other);
    EXPECT_EQ(holder.GetParentFrame(), frame) << "the holder itself still lies in its frame";
    inside.DestroyWindow();
    holder.DestroyWindow();
    other->DestroyWindow();
    frame->DestroyWindow();
}

} // namespace
