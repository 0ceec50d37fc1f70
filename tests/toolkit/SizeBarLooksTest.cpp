// Size bars docked on the sides of a skinned application in each look: captions active and
// inactive, buttons normal, pushed, disabled and maximised, rows with splitters, tabbed bars,
// bars without caption, close or maximise button, and a bar floated by a drag.

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "platform/display/TestDriver.h"
#include "platform/framework/MiniDockFrameWnd.h"
#include "platform/gdi/Shapes.h"
#include "platform/user/User.h"
#include "platform/user/WindowDC.h"
#include "tests/toolkit/ToolbarTestSupport.h"
#include "toolkit/DockbarSkin.h"
#include "toolkit/SizableMiniDockFrameWnd.h"
#include "toolkit/SizeBarTabStrip.h"
#include "toolkit/SizeControlBar.h"
#include "toolkit/SizeDockBar.h"
#include "toolkit/Skin2003.h"
#include "toolkit/SkinXP.h"
#include "toolkit/SkinnedApp.h"

namespace {

using platform::ui::TestDriver;

// Pairs the skin name handed to SelectSkin with the lower-case tag used in snapshot names and in
// the names of the test instances.
struct Look {
    const char* skin;
    const char* name;
};

// Each entry gives one instance of every TEST_P in this suite, so each scenario is shot once per
// look.
const Look Looks[] = {{"Classic", "classic"}, {"Office XP", "officexp"}, {"Office 2003", "office2003"}};

class SizeBarLooksTest : public bartest::SizeDockingTest, public ::testing::WithParamInterface<Look> {
protected:
    // The skinned application is what lets SetUp cast app to CTkSkinnedApp and select a skin
    // before any bar is made.
    std::unique_ptr<CWinApp> MakeApp() override { return std::make_unique<CTkSkinnedApp>(); }
    void SetUp() override
    {
        ToolbarTest::SetUp();
        auto& skinned = static_cast<CTkSkinnedApp&>(*app);
        // Widens the skin name byte by byte into UTF-16, which gives the right text only for ASCII
        // names like these.
        std::u16string skin(GetParam().skin, GetParam().skin + std::strlen(GetParam().skin));
        // An ASSERT inside SetUp ends the test before its body runs, so an unknown skin name stops
        // the test instead of shooting the wrong look.
        ASSERT_TRUE(skinned.SelectSkin(skin.c_str()));
        frame = MakeSizeDockingFrame(u"Size bars", 20, 20, 640, 440);
        ASSERT_NE(frame, nullptr);
    }
    // Each call makes a new bar docked on dockId in a row of its own; flags pass through
    // unchanged.
    CTkSizeControlBar* Make(const char16_t* title, UINT dockId, CSize size, DWORD flags = 0)
    {
        return DockNewSizeBar(dockId, size, title, flags);
    }
    // Moves a bar onto a side at a screen point with a 150 by 100 drop rectangle, so the point
    // decides the row and place it lands in. The layout is recomputed so window rectangles read
    // right after are current.
    void Dock(CTkSizeControlBar* bar, UINT dockId, CPoint at)
    {
        auto* dock = dynamic_cast<CTkSizeDockBar*>(frame->GetControlBar(dockId));
        CRect place(at, CSize(150, 100));
        frame->DockControlBar(bar, dock, &place);
        frame->RecalcLayout();
    }
    // For example, Name("docked") in the classic look gives "sizebar-classic-docked".
    std::string Name(const std::string& state) const { return std::string("sizebar-") + GetParam().name + "-" + state; }
    // Lays out, pumps until idle so queued painting runs, then forces each visible bar's
    // non-client paint so captions and buttons are drawn before the window is saved. Bars without
    // a window or hidden behind a tab are skipped.
    void Shoot(const std::string& state)
    {
        frame->RecalcLayout();
        TestDriver::PumpUntilIdle();
        for (auto& bar : sizeBars)
            if (bar->m_hWnd && bar->IsWindowVisible())
                bar->DoNcPaint();
        bartest::SaveSnapshot(frame->m_hWnd, Name(state));
    }
};

TEST_P(SizeBarLooksTest, DockedLeftAndBottomWithEveryButtonState)
{
    CTkSizeControlBar* active = Make(u"Active", AFX_IDW_DOCKBAR_LEFT, CSize(160, 150));
    CTkSizeControlBar* pushed = Make(u"Close pushed", AFX_IDW_DOCKBAR_LEFT, CSize(160, 150));
    CTkSizeControlBar* first = Make(u"Maximised", AFX_IDW_DOCKBAR_BOTTOM, CSize(200, 110));
    CTkSizeControlBar* second = Make(u"Inactive", AFX_IDW_DOCKBAR_BOTTOM, CSize(200, 110));
    ASSERT_TRUE(active && pushed && first && second);
    // The second bar is dropped 20 pixels past the first one's right end at the same top, so it
    // joins the first one's row instead of starting a new one.
    CRect firstRect;
    first->GetWindowRect(&firstRect);
    Dock(second, AFX_IDW_DOCKBAR_BOTTOM, CPoint(firstRect.right + 20, firstRect.top));
    // The active caption and the pushed close button are set directly on the fields, so Shoot
    // paints them without any mouse input.
    active->Active = TRUE;
    pushed->PressedButton = TKSCB_PRESSED_CLOSE;
    auto* bottom = dynamic_cast<CTkSizeDockBar*>(frame->GetControlBar(AFX_IDW_DOCKBAR_BOTTOM));
    // Maximising the first bar of the bottom row shrinks its neighbour, and the snapshot shows the
    // maximised button state.
    bottom->MaximizeBar(first, TRUE);
    EXPECT_TRUE(first->Maximized);
    Shoot("docked");

    // The pushed maximise button is shown on the second bar after the row is restored, giving the
    // restored row a second state in the same test.
    second->PressedButton = TKSCB_PRESSED_MAXIMIZE;
    bottom->MaximizeBar(first, FALSE);
    Shoot("restored-maxpushed");
}

TEST_P(SizeBarLooksTest, TabbedAndFlagVariants)
{
    CTkSizeControlBar* one = Make(u"First", AFX_IDW_DOCKBAR_LEFT, CSize(170, 200));
    CTkSizeControlBar* two = Make(u"Second", AFX_IDW_DOCKBAR_LEFT, CSize(170, 200));
    // Three bars, each made with one flag, so each caption variant appears once in the snapshot.
    CTkSizeControlBar* bare = Make(u"No caption", AFX_IDW_DOCKBAR_BOTTOM, CSize(150, 90), TKSCB_NO_CAPTION);
    CTkSizeControlBar* noClose = Make(u"No close", AFX_IDW_DOCKBAR_BOTTOM, CSize(150, 90), TKSCB_NO_CLOSE);
    CTkSizeControlBar* noMax = Make(u"No maximise", AFX_IDW_DOCKBAR_BOTTOM, CSize(150, 90), TKSCB_NO_MAXIMIZE);
    ASSERT_TRUE(one && two && bare && noClose && noMax);
    CRect r;
    bare->GetWindowRect(&r);
    // Each bar is dropped 20 pixels right of the previous one, which chains all three into one
    // bottom row.
    Dock(noClose, AFX_IDW_DOCKBAR_BOTTOM, CPoint(r.right + 20, r.top));
    noClose->GetWindowRect(&r);
    Dock(noMax, AFX_IDW_DOCKBAR_BOTTOM, CPoint(r.right + 20, r.top));
    auto* left = dynamic_cast<CTkSizeDockBar*>(frame->GetControlBar(AFX_IDW_DOCKBAR_LEFT));
    // The second bar dropped onto the first one's place: one column, one above the other.
    CRect firstRect;
    one->GetWindowRect(&firstRect);
    // Dropped 10 pixels below the first bar at the same left, the second bar lands at the first
    // one's place in the column, which is what CountBarsAtSamePlace counts.
    Dock(two, AFX_IDW_DOCKBAR_LEFT, CPoint(firstRect.left, firstRect.bottom + 10));
    two->GetWindowRect(&r);
    EXPECT_EQ(left->CountBarsAtSamePlace(two), 2);
    // After this call the strip holds two tabs, and the tab strip gives the dock bar 28 pixels of
    // height.
    left->GetTabStrip()->AddBar(two, 1, TRUE);
    EXPECT_EQ(left->GetTabStripHeight(), 28);
    EXPECT_EQ(left->GetTabStrip()->GetItemCount(), 2);
    Shoot("tabbed-flags");
    // A tabbed place shows one bar at a time: the first bar is hidden while the second is shown.
    EXPECT_FALSE(one->IsWindowVisible()) << "only the selected tab's bar shows";
    EXPECT_TRUE(two->IsWindowVisible());
}

TEST_P(SizeBarLooksTest, SplittersBetweenRowNeighboursAndAMaximisedBarAmongThree)
{
    // A column of two on the left (a splitter across) and a row of three at the bottom (splitters
    // along), laid end to end by the dock bars.
    CTkSizeControlBar* upper = Make(u"Upper", AFX_IDW_DOCKBAR_LEFT, CSize(120, 160));
    CTkSizeControlBar* lower = Make(u"Lower", AFX_IDW_DOCKBAR_LEFT, CSize(120, 160));
    CTkSizeControlBar* first = Make(u"One", AFX_IDW_DOCKBAR_BOTTOM, CSize(140, 100));
    CTkSizeControlBar* second = Make(u"Two", AFX_IDW_DOCKBAR_BOTTOM, CSize(140, 100));
    CTkSizeControlBar* third = Make(u"Three", AFX_IDW_DOCKBAR_BOTTOM, CSize(140, 100));
    ASSERT_TRUE(upper && lower && first && second && third);
    CRect r;
    upper->GetWindowRect(&r);
    Dock(lower, AFX_IDW_DOCKBAR_LEFT, CPoint(r.left, r.bottom + 10));
    first->GetWindowRect(&r);
    Dock(second, AFX_IDW_DOCKBAR_BOTTOM, CPoint(r.right + 20, r.top));
    second->GetWindowRect(&r);
    Dock(third, AFX_IDW_DOCKBAR_BOTTOM, CPoint(r.right + 20, r.top));
    auto* left = dynamic_cast<CTkSizeDockBar*>(frame->GetControlBar(AFX_IDW_DOCKBAR_LEFT));
    auto* bottom = dynamic_cast<CTkSizeDockBar*>(frame->GetControlBar(AFX_IDW_DOCKBAR_BOTTOM));
    frame->RecalcLayout();
    // One splitter between the two bars of the left column, Horizontal because it runs across the
    // column.
    ASSERT_EQ(left->GetSplitters().size(), 1u);
    EXPECT_EQ(left->GetSplitters()[0].orientation, TkDockSplitter::Horizontal);
    // Three bars in the bottom row give two splitters between them, Vertical because they run
    // along the row's cross direction.
    ASSERT_EQ(bottom->GetSplitters().size(), 2u);
    EXPECT_EQ(bottom->GetSplitters()[0].orientation, TkDockSplitter::Vertical);
    Shoot("splitters");

    // The splitter between two size bars is the skin's: the Classic bands, else the flat fill
    // with a line through its middle.
    TkDockSplitter between = bottom->GetSplitters()[0];
    // Pixels are read from the dock bar's own DC, 20 pixels below the splitter's top: one 2 pixels
    // in from its left edge, one at its middle column.
    HDC screen = ::GetDC(bottom->m_hWnd);
    const int y = between.rect.top + 20;
    // Masking with 0xFFFFFF drops the top byte so the values compare as plain RGB colours.
    COLORREF highlight = ::GetPixel(screen, between.rect.left + 2, y) & 0xFFFFFF;
    COLORREF middle = ::GetPixel(screen, (between.rect.left + between.rect.right) / 2, y) & 0xFFFFFF;
    ::ReleaseDC(bottom->m_hWnd, screen);
    const std::string look = GetParam().name;
    // The Classic look is checked by the highlight band near the edge, the other two by the line
    // through the middle; each skin class has its own getter for that colour.
    if (look == "classic") {
        EXPECT_EQ(highlight, ::GetSysColor(COLOR_BTNHIGHLIGHT) & 0xFFFFFF);
    } else {
        CTkSkin* skin = static_cast<CTkSkinnedApp&>(*app).GetCurrentSkin();
        COLORREF line = look == "officexp" ? dynamic_cast<CTkSkinXP*>(skin)->GetSeparatorColor()
                                           : dynamic_cast<CTkSkin2003*>(skin)->GetDockSeparatorColor();
        EXPECT_EQ(middle, line & 0xFFFFFF);
    }

    // Maximising the middle bar of three leaves the outer bars 21 pixels wide, and the gaps
    // between bars stay TK_SIZEBAR_GAP - TK_SIZEBAR_OVERLAP, so the row does not open up.
    bottom->MaximizeBar(second, TRUE);
    frame->RecalcLayout();
    CRect one, two, three;
    first->GetWindowRect(&one);
    second->GetWindowRect(&two);
    third->GetWindowRect(&three);
    EXPECT_EQ(one.Width(), 21);
    EXPECT_EQ(three.Width(), 21);
    EXPECT_EQ(two.left - one.right, TK_SIZEBAR_GAP - TK_SIZEBAR_OVERLAP) << "the row stays packed";
    EXPECT_EQ(three.left - two.right, TK_SIZEBAR_GAP - TK_SIZEBAR_OVERLAP);
    Shoot("maximised-among-three");
}

// The generator returns the look's tag, so each instance is named after its look, for example a
// name ending in "/classic".
INSTANTIATE_TEST_SUITE_P(Looks, SizeBarLooksTest, ::testing::ValuesIn(Looks),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
