// The saved places of size bars: a frame with size dock bars gets its bars back by id on their
// dock bars, rows and floating places; tabs and maximised rows are not kept; saved text someone
// else wrote never puts a size bar beside a cool toolbar or a frame off the screen.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/framework/DockBar.h"
#include "platform/framework/MiniDockFrameWnd.h"
#include "platform/framework/WinApp.h"
#include "platform/user/User.h"
#include "tests/toolkit/ToolbarTestSupport.h"
#include "toolkit/SizeBarTabStrip.h"
#include "toolkit/SizeControlBar.h"
#include "toolkit/SizeDockBar.h"

namespace {

// Each test builds a frame whose sides carry size dock bars, then docks bars on it with fixed ids
// so their saved places can be matched back.
class SizeBarStateTest : public bartest::SizeDockingTest {
protected:
    void SetUp() override
    {
        ToolbarTest::SetUp();
        frame = MakeSizeDockingFrame(u"States", 30, 30, 700, 500);
        ASSERT_NE(frame, nullptr);
    }
    // The explicit control id is what the saved state keys each bar by.
    CTkSizeControlBar* Make(UINT id, UINT dockId, CSize size) { return DockNewSizeBar(dockId, size, u"Pane", 0, id); }
    // Answers 0 for a floating bar; for a docked bar, the control id of its parent window, which
    // the tests compare against the AFX_IDW_DOCKBAR ids.
    static UINT DockId(CControlBar* bar)
    {
        return bar->IsFloating() ? 0u : static_cast<UINT>(::GetDlgCtrlID(::GetParent(bar->m_hWnd)));
    }
};

TEST_F(SizeBarStateTest, BarsComeBackByIdWithoutTabsOrMaximisedRows)
{
    CTkSizeControlBar* a = Make(0xE901, AFX_IDW_DOCKBAR_LEFT, CSize(160, 200));
    CTkSizeControlBar* b = Make(0xE902, AFX_IDW_DOCKBAR_LEFT, CSize(170, 200));
    CTkSizeControlBar* c = Make(0xE903, AFX_IDW_DOCKBAR_BOTTOM, CSize(220, 90));
    CTkSizeControlBar* d = Make(0xE904, AFX_IDW_DOCKBAR_BOTTOM, CSize(180, 90));
    ASSERT_TRUE(a && b && c && d);
    // d is floated before the save so the state holds one floating place as well as docked ones.
    frame->FloatControlBar(d, CPoint(300, 260), CBRS_ALIGN_TOP);
    frame->RecalcLayout();
    // Row indices and the creation size are taken before the save so they can be compared after
    // the load.
    int rowA = Dock(AFX_IDW_DOCKBAR_LEFT)->FindBar(a);
    int rowB = Dock(AFX_IDW_DOCKBAR_LEFT)->FindBar(b);
    CSize createdA = a->VertDockSize;
    frame->SaveBarState(u"BarStates");

    // Everything moved, tabbed and maximised before the read.
    frame->DockControlBar(a, AFX_IDW_DOCKBAR_BOTTOM);
    frame->DockControlBar(d, AFX_IDW_DOCKBAR_TOP);
    frame->FloatControlBar(c, CPoint(100, 100), CBRS_ALIGN_TOP);
    frame->RecalcLayout();
    CTkSizeDockBar* bottom = Dock(AFX_IDW_DOCKBAR_BOTTOM);
    bottom->GetTabStrip()->AddBar(a, 0, TRUE);
    ASSERT_GT(bottom->GetTabStripHeight(), 0);

    TkLoadSizeBarState(frame, u"BarStates");
    EXPECT_EQ(DockId(a), AFX_IDW_DOCKBAR_LEFT);
    EXPECT_EQ(DockId(b), AFX_IDW_DOCKBAR_LEFT);
    EXPECT_EQ(DockId(c), AFX_IDW_DOCKBAR_BOTTOM);
    EXPECT_TRUE(d->IsFloating());
    // The order of a and b is compared, not their indices, since the indices after a load need not
    // equal the saved ones.
    EXPECT_EQ(Dock(AFX_IDW_DOCKBAR_LEFT)->FindBar(a) < Dock(AFX_IDW_DOCKBAR_LEFT)->FindBar(b), rowA < rowB);
    EXPECT_EQ(bottom->GetTabStripHeight(), 0) << "tabs are not kept";
    // After the load, a's vertical dock size is the size it was created with.
    EXPECT_EQ(a->VertDockSize, createdA) << "the creation size";
    // Whatever was maximised before the load, no bar is maximised after it.
    for (auto& bar : sizeBars)
        EXPECT_FALSE(bar->Maximized);
}

TEST_F(SizeBarStateTest, ForeignTextNeverMixesSizeBarsWithCoolToolbarsNorLeavesTheScreen)
{
    CTkSizeControlBar* a = Make(0xE901, AFX_IDW_DOCKBAR_LEFT, CSize(160, 200));
    CTkSizeControlBar* b = Make(0xE902, AFX_IDW_DOCKBAR_BOTTOM, CSize(200, 90));
    ASSERT_TRUE(a && b);
    // A cool toolbar on the top side, where the first line of the text below tries to put a size
    // bar.
    CTkCoolToolBar* cool = MakeBar(frame, WS_CHILD | WS_VISIBLE | CBRS_ALIGN_TOP | CBRS_BORDER_BOTTOM, false);
    ASSERT_NE(cool, nullptr);
    cool->EnableDocking(CBRS_ALIGN_ANY);
    frame->DockControlBar(cool, AFX_IDW_DOCKBAR_TOP);
    frame->RecalcLayout();
    // Four hand-written lines: a's id placed beside the toolbar, the same id again on another
    // side, an id no bar has, and b's id floating at a far-off position with an out-of-range row
    // and place.
    const char16_t* text =
        u"id=59649 visible=1 floating=0 horz=1 dock=59419 row=0 place=1 x=0 y=0 mru=59419\n"    // a beside the toolbar
        u"id=59649 visible=1 floating=0 horz=0 dock=59422 row=0 place=1 x=0 y=0 mru=59422\n"    // repeated
        u"id=4242 visible=1 floating=0 horz=0 dock=59420 row=0 place=1 x=0 y=0 mru=59420\n"     // unknown
        u"id=59650 visible=1 floating=1 horz=1 dock=0 row=9999 place=-5 x=90000 y=-90000 mru=0\n"; // off screen
    // The text is written straight into the profile under the section the load reads from,
    // replacing any saved state.
    app->WriteProfileString(u"BarStates", u"Bars", text);
    TkLoadSizeBarState(frame, u"BarStates");
    for (UINT id : {AFX_IDW_DOCKBAR_TOP, AFX_IDW_DOCKBAR_BOTTOM, AFX_IDW_DOCKBAR_LEFT, AFX_IDW_DOCKBAR_RIGHT}) {
        CTkSizeDockBar* dock = Dock(id);
        // No side may report both a cool toolbar and a size bar after the load.
        EXPECT_FALSE(dock->FindCoolToolBar(nullptr) && dock->FindSizeBar(nullptr)) << "dock bar " << id;
    }
    EXPECT_EQ(DockId(a), AFX_IDW_DOCKBAR_LEFT) << "the clashing place is skipped";
    EXPECT_EQ(DockId(cool), AFX_IDW_DOCKBAR_TOP);
    ASSERT_TRUE(b->IsFloating());
    CRect floating;
    ::GetWindowRect(::GetParent(::GetParent(b->m_hWnd)), &floating);
    EXPECT_GE(floating.left, 0);
    EXPECT_GE(floating.top, 0);
    EXPECT_LE(floating.right, ::GetSystemMetrics(SM_CXSCREEN));
    // The frame still lays out, maximises and finds dock bars.
    frame->RecalcLayout();
    // Maximising and hit-testing after the foreign load show the dock bars are still in order; the
    // centre of the left dock bar must map back to it for a.
    Dock(AFX_IDW_DOCKBAR_LEFT)->MaximizeBar(a, TRUE);
    CRect left;
    ::GetWindowRect(Dock(AFX_IDW_DOCKBAR_LEFT)->m_hWnd, &left);
    EXPECT_EQ(CTkSizeDockBar::FindDockBarAt(left.CenterPoint(), a), Dock(AFX_IDW_DOCKBAR_LEFT));
}

} // namespace
