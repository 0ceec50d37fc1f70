// Sizeable bars on size dock bars: creation sizes, rows shared and maximised, tabs, the caption
// drag, the dock targets of a drag, the context menu and the registered bars.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/display/TestDriver.h"
#include "platform/framework/DockBar.h"
#include "platform/framework/MiniDockFrameWnd.h"
#include "platform/framework/WinApp.h"
#include "platform/user/Menus.h"
#include "platform/user/User.h"
#include "tests/toolkit/ToolbarTestSupport.h"
#include "toolkit/CoolToolBar.h"
#include "toolkit/DragDockContext.h"
#include "toolkit/MenuBar.h"
#include "toolkit/SizeBarTabStrip.h"
#include "toolkit/SizeControlBar.h"
#include "toolkit/SizeDockBar.h"
#include "toolkit/SizeToolBar.h"

namespace {

using platform::ui::TestDriver;

// Reads the screen rectangle through the Win32 call on the handle.
CRect WindowRectOf(CWnd* wnd)
{
    CRect rect;
    ::GetWindowRect(wnd->m_hWnd, &rect);
    return rect;
}

class SizeBarTest : public bartest::SizeDockingTest {
protected:
    void SetUp() override
    {
        ToolbarTest::SetUp();
        frame = MakeSizeDockingFrame(u"Size bars", 40, 30, 700, 500);
        ASSERT_NE(frame, nullptr);
    }
    // A cool toolbar docked on the frame's top size dock bar, beside whatever size bars are there.
    CTkCoolToolBar* DockCoolToolbarOnTop()
    {
        // Returns null if the toolbar cannot be made, so callers can assert on it.
        CTkCoolToolBar* cool = MakeBar(frame, WS_CHILD | WS_VISIBLE | CBRS_ALIGN_TOP | CBRS_BORDER_BOTTOM, false);
        if (!cool)
            return nullptr;
        cool->EnableDocking(CBRS_ALIGN_ANY);
        frame->DockControlBar(cool, AFX_IDW_DOCKBAR_TOP);
        frame->RecalcLayout();
        return cool;
    }

    // A bar of the given size docked on a side, in a new row.
    CTkSizeControlBar* MakeSizeBar(UINT dockId, CSize size = CSize(200, 120), const char16_t* title = u"Pane",
                                   DWORD flags = TKSCB_CONTEXT_MENU)
    {
        // TKSCB_CONTEXT_MENU is the default flag, so the bars made here answer the context-menu
        // messages used further on.
        return DockNewSizeBar(dockId, size, title, flags);
    }

    // A main frame docking the class library's way, with a cool toolbar laid out on its top side.
    bartest::NotifiedFrame* MakePlainMainFrame(CTkCoolToolBar*& cool)
    {
        // The frame docks the class library's way, without size dock bars.
        bartest::NotifiedFrame* plain = MakeFrame(60, 40, 520, 300);
        if (!plain)
            return nullptr;
        // Made the main window because FindDockBarAt searches from the main window; with no main
        // window it answers null.
        app->m_pMainWnd = plain;
        cool = MakeBar(plain);
        plain->RecalcLayout();
        return plain;
    }
};

TEST_F(SizeBarTest, TheSidesGetSizeDockBarsAndTheDefaultRectangleIsTheLowerRightPart)
{
    for (UINT id : {AFX_IDW_DOCKBAR_TOP, AFX_IDW_DOCKBAR_LEFT, AFX_IDW_DOCKBAR_RIGHT, AFX_IDW_DOCKBAR_BOTTOM})
        EXPECT_NE(Dock(id), nullptr) << id;

    CWnd parent;
    // A plain child of 800 by 600 as the bar's parent, so the default placement can be checked
    // against a known client size.
    ASSERT_TRUE(parent.CreateEx(0, u"BrimvaleFrameOrView", u"", WS_CHILD | WS_VISIBLE, CRect(0, 0, 800, 600), frame, 77));
    CTkSizeControlBar bar;
    // CW_USEDEFAULT asks for the default rectangle: float and horizontal sizes of 400 by 150, a
    // vertical size of 150 by 400, and a place in the parent's lower right, here 800 - 400 = 400
    // and 600 - 150 = 450.
    ASSERT_TRUE(bar.Create(&parent, u"Default", 0xE860, WS_CHILD | CBRS_LEFT,
                           CRect(CW_USEDEFAULT, CW_USEDEFAULT, 0, 0)));
    EXPECT_EQ(bar.FloatSize, CSize(400, 150));
    EXPECT_EQ(bar.HorzDockSize, CSize(400, 150));
    EXPECT_EQ(bar.VertDockSize, CSize(150, 400));
    CRect placed = WindowRectOf(&bar);
    parent.ScreenToClient(&placed);
    EXPECT_EQ(placed, CRect(400, 450, 800, 600));
    // WS_CLIPCHILDREN is set even though the create call did not pass it.
    EXPECT_TRUE(bar.GetStyle() & WS_CLIPCHILDREN);
    bar.DestroyWindow();
    parent.DestroyWindow();
}

TEST_F(SizeBarTest, GripOffsetFollowsThePressAndStaysInsideTheFloatingFrame)
{
    CTkSizeControlBar* bar = MakeSizeBar(AFX_IDW_DOCKBAR_LEFT, CSize(200, 300));
    ASSERT_NE(bar, nullptr);
    // The offsets below are shares of this 300 by 200 float size.
    bar->FloatSize = CSize(300, 200);
    CRect window = WindowRectOf(bar);
    bar->ScreenToClient(&window);
    struct Case {
        const char* name;
        DWORD align;
        int x;
        int y;
        int expectX;
        int expectY;
    };
    // On a vertical bar, x is the press's share of the bar's width applied to the float width: the
    // middle gives 300 / 2 = 150. The left edge gives 0, raised to the least offset of 5, and the
    // right edge gives 300, lowered to 300 - 20 = 280. On a horizontal bar, the share is taken
    // from the bar's height measured from the bottom, so the top gives 280 after the clamp and the
    // bottom gives 5. The y offset is 10 in every docked case.
    const Case cases[] = {
        // Vertical dock bar: share of the width, y of the press, then docked y 10.
        {"middle of a left bar", CBRS_ALIGN_LEFT, window.left + window.Width() / 2, window.top + 30, 150, 10},
        {"left edge raised to 5", CBRS_ALIGN_LEFT, window.left, window.top + 30, 5, 10},
        {"right edge lowered to cx - 20", CBRS_ALIGN_LEFT, window.right, window.top, 280, 10},
        // Horizontal dock bar: the share of the height from the bottom.
        {"top of a top bar", CBRS_ALIGN_TOP, window.left + 10, window.top, 280, 10},
        {"bottom of a top bar", CBRS_ALIGN_TOP, window.left + 10, window.bottom, 5, 10},
    };
    DWORD saved = bar->GetBarStyle();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The alignment bits are swapped in the style field directly, without re-docking, and the
        // whole style is put back after the loop.
        bar->m_dwStyle = (saved & ~CBRS_ALIGN_ANY) | c.align;
        bar->ComputeGripOffset(CPoint(c.x, c.y));
        EXPECT_EQ(bar->DragOffsetX, c.expectX);
        EXPECT_EQ(bar->DragOffsetY, c.expectY);
    }
    bar->m_dwStyle = saved;
    // A bar without width or height has no share to keep.
    bar->SetWindowPos(nullptr, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOZORDER);
    bar->ComputeGripOffset(CPoint(40, 40));
    EXPECT_EQ(bar->DragOffsetX, 5);
}

TEST_F(SizeBarTest, ABarDockedBetweenTwoTakesItsLengthFromThemAndTheRowLiesEndToEnd)
{
    struct Case {
        const char* name;
        UINT dockId;
        bool horz;
    };
    const Case cases[] = {{"a row along the bottom", AFX_IDW_DOCKBAR_BOTTOM, true},
                          {"a column on the left", AFX_IDW_DOCKBAR_LEFT, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CTkSizeDockBar* dock = Dock(c.dockId);
        // Created W x H, a bar is W long along either kind of row (H wide when docked vertically).
        CTkSizeControlBar* first = MakeSizeBar(c.dockId, CSize(200, 120), u"First");
        CTkSizeControlBar* second = MakeSizeBar(c.dockId, CSize(200, 120), u"Second");
        CTkSizeControlBar* third = MakeSizeBar(c.dockId, CSize(90, 120), u"Third");
        ASSERT_TRUE(first && second && third);
        auto along = [&c](CWnd* bar) {
            CRect r = WindowRectOf(bar);
            return c.horz ? std::pair<int, int>(r.left, r.right) : std::pair<int, int>(r.top, r.bottom);
        };
        CRect r = WindowRectOf(first);
        // Second is dropped 20 pixels past first's far end on the same line, joining its row.
        CRect place = c.horz ? CRect(CPoint(r.right + 20, r.top), CSize(200, 120)) : CRect(CPoint(r.left, r.bottom + 20), CSize(120, 200));
        frame->DockControlBar(second, dock, &place);
        frame->RecalcLayout();
        const int rowStart = along(first).first;
        const int rowEnd = along(second).second;
        // Neighbours in a row are TK_SIZEBAR_GAP - TK_SIZEBAR_OVERLAP apart, measured from one
        // bar's end to the next bar's start.
        ASSERT_EQ(along(second).first - along(first).second, TK_SIZEBAR_GAP - TK_SIZEBAR_OVERLAP);
        // The third bar dropped onto the first one's far half: between the two.
        r = WindowRectOf(first);
        // The drop starts at first's centre, so third is inserted between first and second.
        place = c.horz ? CRect(CPoint(r.CenterPoint().x, r.top), CSize(90, 120)) : CRect(CPoint(r.left, r.CenterPoint().y), CSize(120, 90));
        frame->DockControlBar(third, dock, &place);
        // MakeRoomFor takes the new bar's length from its neighbours so the row keeps its overall
        // length.
        dock->MakeRoomFor(third);
        frame->RecalcLayout();
        auto [a0, a1] = along(first);
        auto [b0, b1] = along(third);
        auto [c0, c1] = along(second);
        EXPECT_EQ(b1 - b0, 90) << "the new bar keeps its length";
        // first and second were equal, so they give up alike and stay equal to each other.
        EXPECT_EQ(a1 - a0, c1 - c0) << "equal bars give alike";
        EXPECT_EQ(b0 - a1, TK_SIZEBAR_GAP - TK_SIZEBAR_OVERLAP);
        EXPECT_EQ(c0 - b1, TK_SIZEBAR_GAP - TK_SIZEBAR_OVERLAP);
        EXPECT_EQ(a0, rowStart);
        // The row's end is allowed 4 pixels of rounding from where it was.
        EXPECT_NEAR(c1, rowEnd, 4) << "the row keeps its length";
        // The three bars are floated off so they leave this case's dock bar before the next case.
        for (CControlBar* bar : {static_cast<CControlBar*>(first), static_cast<CControlBar*>(second), static_cast<CControlBar*>(third)})
            frame->FloatControlBar(bar, CPoint(600, 400));
    }
}

TEST_F(SizeBarTest, ResizeRowSharesTheLengthByTheBarsLengthsAndKeepsFixedBars)
{
    CTkSizeDockBar* top = Dock(AFX_IDW_DOCKBAR_TOP);
    // Flags 0, so these stack bars are neither registered nor deleted on close.
    CTkSizeControlBar a(0), b(0);
    ASSERT_TRUE(a.Create(frame, u"A", 0xE870, WS_CHILD | WS_VISIBLE | CBRS_TOP, CRect(0, 0, 100, 60)));
    ASSERT_TRUE(b.Create(frame, u"B", 0xE871, WS_CHILD | WS_VISIBLE | CBRS_TOP, CRect(0, 0, 300, 60)));
    // A fixed bar: a plain dock bar entry of 50 pixels.
    CDockBar fixed(FALSE);
    ASSERT_TRUE(fixed.Create(frame, WS_CHILD | WS_VISIBLE | CBRS_ALIGN_TOP, 0xE872));
    fixed.SetWindowPos(nullptr, 0, 0, 50, 40, SWP_NOZORDER);
    // A row in a dock bar's array ends with a null entry, as in the class library's CDockBar.
    CPtrArray row;
    row.Add(&a);
    row.Add(&b);
    row.Add(&fixed);
    row.Add(nullptr);
    // Lengths are 100 + 300 = 400 for the size bars; the fixed length is the fixed bar's 50 plus
    // an 8-pixel gap between the two size bars. The cross sizes are 60 for the size bars and 40
    // for the fixed bar.
    TkSizeRowInfo info = top->GetRowInfo(0, row);
    EXPECT_EQ(info.SizeBarsLength, 400);
    EXPECT_EQ(info.FixedLength, 50 + 8) << "a gap between the two size bars";
    EXPECT_EQ(info.SizeBarCount, 2);
    EXPECT_EQ(info.BarCount, 3);
    EXPECT_EQ(info.MaxCross, 60);
    EXPECT_EQ(info.FixedMaxCross, 40);

    int border = 2 * ::GetSystemMetrics(SM_CXBORDER);
    // ResizeRow answers 1 when it shared the length out among size bars and 0 when the row had
    // none.
    ASSERT_EQ(top->ResizeRow(0, 500, row), 1);
    // Space left for the size bars: with a 1-pixel border, border is 2, so 500 + 6 - 58 = 448.
    // That gives a 448 * 100 / 400 = 112 and b 336, in proportion to their old lengths.
    int available = 500 + border * 3 - 58;
    EXPECT_EQ(a.HorzDockSize, CSize(available * 100 / 400, 60));
    EXPECT_EQ(b.HorzDockSize, CSize(available * 300 / 400, 60));
    // The window is moved too, not only the stored dock size.
    EXPECT_EQ(WindowRectOf(&a).Width(), available * 100 / 400) << "resized outside a layout query";
    EXPECT_EQ(WindowRectOf(&fixed).Width(), 50);

    // No share below zero, however short the row is asked to be.
    ASSERT_EQ(top->ResizeRow(0, 0, row), 1);
    EXPECT_GE(a.HorzDockSize.cx, 0);
    EXPECT_GE(b.HorzDockSize.cx, 0);

    CPtrArray onlyFixed;
    onlyFixed.Add(&fixed);
    onlyFixed.Add(nullptr);
    // With only a fixed bar there is nothing to share out, so the answer is 0.
    EXPECT_EQ(top->ResizeRow(0, 300, onlyFixed), 0);
    a.DestroyWindow();
    b.DestroyWindow();
    fixed.DestroyWindow();
}

TEST_F(SizeBarTest, MaximizingOneOfThreeMinimisesTheOthersAndRestoringGivesTheFirstSizesBack)
{
    CTkSizeControlBar* a = MakeSizeBar(AFX_IDW_DOCKBAR_TOP, CSize(150, 100), u"A");
    ASSERT_NE(a, nullptr);
    CTkSizeDockBar* top = Dock(AFX_IDW_DOCKBAR_TOP);
    CRect at = WindowRectOf(a);
    CTkSizeControlBar* b = MakeSizeBar(AFX_IDW_DOCKBAR_BOTTOM, CSize(160, 100), u"B");
    CTkSizeControlBar* c = MakeSizeBar(AFX_IDW_DOCKBAR_BOTTOM, CSize(170, 100), u"C");
    // Into A's row, right of it.
    CRect place(CPoint(at.right + 20, at.top), CSize(160, 100));
    frame->DockControlBar(b, top, &place);
    place.OffsetRect(200, 0);
    frame->DockControlBar(c, top, &place);
    frame->RecalcLayout();
    ASSERT_EQ(a->m_pDockBar, top);
    // RowStart of each bar's index tells the row it is in; A and C sharing a start means all three
    // are in one row.
    ASSERT_EQ(top->RowStart(top->FindBar(a)), top->RowStart(top->FindBar(c))) << "all three in one row";
    EXPECT_TRUE(a->CanMaximize());
    CSize sa = a->HorzDockSize, sb = b->HorzDockSize, sc = c->HorzDockSize;

    // The others drop to TK_SIZEBAR_MINIMISED and A gains what they gave up, taking each one's
    // length less 21. With lengths of 150, 160 and 170, A becomes 150 + 139 + 149 = 438.
    top->MaximizeBar(a, TRUE);
    EXPECT_TRUE(a->Maximized);
    EXPECT_EQ(b->HorzDockSize.cx, TK_SIZEBAR_MINIMISED);
    EXPECT_EQ(c->HorzDockSize.cx, TK_SIZEBAR_MINIMISED);
    EXPECT_EQ(a->HorzDockSize.cx, sa.cx + (sb.cx - 21) + (sc.cx - 21));

    // A second maximise keeps the sizes saved first.
    top->MaximizeBar(b, TRUE);
    EXPECT_FALSE(a->Maximized);
    EXPECT_TRUE(b->Maximized);
    EXPECT_EQ(a->HorzDockSize.cx, TK_SIZEBAR_MINIMISED);

    // Restoring after two maximises gives every bar the size it had before the first one.
    top->MaximizeBar(b, FALSE);
    EXPECT_EQ(a->HorzDockSize, sa);
    EXPECT_EQ(b->HorzDockSize, sb);
    EXPECT_EQ(c->HorzDockSize, sc);
    EXPECT_FALSE(b->Maximized);
}

TEST_F(SizeBarTest, TheRowSignatureChangesWithTheArrangementAndTheTabStripHeightWithItsTabs)
{
    CTkSizeControlBar* a = MakeSizeBar(AFX_IDW_DOCKBAR_LEFT, CSize(160, 200), u"A");
    ASSERT_NE(a, nullptr);
    CTkSizeDockBar* left = Dock(AFX_IDW_DOCKBAR_LEFT);
    // The signature's low byte holds the number of bars: 1 here and 2 after B, and the full value
    // differs between the two arrangements.
    UINT one = left->GetRowSignature();
    EXPECT_EQ(one & 0xFF, 1u);
    CTkSizeControlBar* b = MakeSizeBar(AFX_IDW_DOCKBAR_LEFT, CSize(160, 200), u"B");
    UINT two = left->GetRowSignature();
    EXPECT_EQ(two & 0xFF, 2u);
    EXPECT_NE(one, two);

    EXPECT_EQ(left->GetTabStripHeight(), 0);
    // Indexes below zero or past the array answer null instead of reading outside it.
    EXPECT_EQ(left->GetDockedBar(-1), nullptr);
    EXPECT_EQ(left->GetDockedBar(static_cast<int>(left->m_arrBars.GetSize()) + 3), nullptr)
        << "outside the array answers null";
    // Adding one bar to the strip gives it one tab and the strip 28 pixels of height; removing
    // that bar brings the height back to 0.
    left->GetTabStrip()->AddBar(a, 0, TRUE);
    EXPECT_EQ(left->GetTabStripHeight(), 28);
    EXPECT_GE(left->GetTabStrip()->FindTab(a), 0);
    left->GetTabStrip()->RemoveBar(b); // a bar without a tab changes nothing
    EXPECT_EQ(left->GetTabStrip()->GetItemCount(), 1);
    left->GetTabStrip()->RemoveBar(a);
    EXPECT_EQ(left->GetTabStripHeight(), 0);
    EXPECT_EQ(left->GetTabStrip()->GetTabBar(5), nullptr);
}

TEST_F(SizeBarTest, FindDockBarAtKeepsSizeBarsAndCoolToolbarsApart)
{
    CTkSizeControlBar* sized = MakeSizeBar(AFX_IDW_DOCKBAR_LEFT, CSize(160, 200), u"A");
    ASSERT_NE(sized, nullptr);
    CTkCoolToolBar* cool = DockCoolToolbarOnTop();
    ASSERT_NE(cool, nullptr);
    CRect topRect = WindowRectOf(Dock(AFX_IDW_DOCKBAR_TOP));
    CRect leftRect = WindowRectOf(Dock(AFX_IDW_DOCKBAR_LEFT));
    CRect bottomRect = WindowRectOf(Dock(AFX_IDW_DOCKBAR_BOTTOM));
    CPoint onTop = topRect.CenterPoint();
    CPoint onLeft = leftRect.CenterPoint();
    // 10 pixels above the bottom dock bar, outside it: only the second pass, which takes points up
    // to 20 pixels off, finds it.
    CPoint nearBottom(bottomRect.CenterPoint().x, bottomRect.top - 10);
    struct Case {
        const char* name;
        CControlBar* bar;
        CPoint point;
        // 0 stands for no dock bar found.
        UINT expect; // 0: none
    };
    const Case cases[] = {
        {"a size bar is refused where a cool toolbar is", sized, onTop, 0},
        {"a cool toolbar is refused where a size bar is", cool, onLeft, 0},
        {"a size bar is taken on the left", sized, onLeft, AFX_IDW_DOCKBAR_LEFT},
        {"the second pass takes points 20 pixels off", sized, nearBottom, AFX_IDW_DOCKBAR_BOTTOM},
        {"far away nothing takes it", sized, CPoint(-900, -900), 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The result is compared by dock bar id, so one table covers both a found bar and none.
        CDockBar* found = CTkSizeDockBar::FindDockBarAt(c.point, c.bar);
        EXPECT_EQ(found ? static_cast<UINT>(found->GetDlgCtrlID()) : 0u, c.expect);
    }
    // The main window is cleared, so the search has no frame to look in.
    app->m_pMainWnd = nullptr;
    EXPECT_EQ(CTkSizeDockBar::FindDockBarAt(onLeft, sized), nullptr) << "no main frame, no dock bar";
}

TEST_F(SizeBarTest, FindDockBarAtAlsoAnswersTheClassLibrarysOwnDockBars)
{
    // A main frame docking the usual way: the cool toolbar's float drag still finds its sides.
    CTkCoolToolBar* cool = nullptr;
    bartest::NotifiedFrame* plain = MakePlainMainFrame(cool);
    ASSERT_NE(plain, nullptr);
    ASSERT_NE(cool, nullptr);
    CControlBar* top = plain->GetControlBar(AFX_IDW_DOCKBAR_TOP);
    ASSERT_NE(top, nullptr);
    // The plain frame's top dock bar is the class library's own, not a size dock bar, yet
    // FindDockBarAt still returns it for the cool toolbar.
    ASSERT_EQ(dynamic_cast<CTkSizeDockBar*>(top), nullptr);
    CDockBar* found = CTkSizeDockBar::FindDockBarAt(WindowRectOf(top).CenterPoint(), cool);
    EXPECT_EQ(found, top);
    CRect floated(CPoint(300, 300), CSize(120, 30));
    plain->FloatControlBar(cool, floated.TopLeft(), CBRS_ALIGN_TOP);
    // Once floated, the bar's dock bar is inside the floating frame, and a point there is no side
    // of the main frame.
    EXPECT_EQ(CTkSizeDockBar::FindDockBarAt(CPoint(310, 310), cool), nullptr) << "a floating dock bar is no side";
    plain->DestroyWindow();
}

TEST_F(SizeBarTest, ABarDroppedOverTheMenuBarsRowLandsInARowBelowIt)
{
    CTkSizeDockBar* top = Dock(AFX_IDW_DOCKBAR_TOP);
    CTkMenuBar menuBar;
    // The menu bar and the two toolbars are docked on the top side; the menu bar ends up in a row
    // of its own.
    ASSERT_TRUE(menuBar.Create(frame, WS_CHILD | WS_VISIBLE | CBRS_ALIGN_TOP, 150));
    menuBar.EnableDocking(CBRS_ALIGN_ANY);
    frame->DockControlBar(&menuBar, AFX_IDW_DOCKBAR_TOP);
    CTkCoolToolBar* tools = MakeBar(frame, WS_CHILD | WS_VISIBLE | CBRS_ALIGN_TOP | CBRS_BORDER_BOTTOM, false);
    CTkCoolToolBar* other = MakeBar(frame, WS_CHILD | WS_VISIBLE | CBRS_ALIGN_TOP | CBRS_BORDER_BOTTOM, false);
    ASSERT_TRUE(tools && other);
    frame->DockControlBar(tools, AFX_IDW_DOCKBAR_TOP);
    frame->DockControlBar(other, AFX_IDW_DOCKBAR_TOP);
    frame->RecalcLayout();
    // A bar's row is told by the start index of the row that holds it.
    auto rowOf = [top](CControlBar* bar) { return top->RowStart(top->FindBar(bar)); };
    ASSERT_NE(rowOf(&menuBar), rowOf(tools));
    struct Case {
        const char* name;
        CControlBar* over;
        bool joins;
    };
    const Case cases[] = {
        {"over the menu bar it goes below", &menuBar, false},
        {"over another toolbar it joins the row", tools, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CRect row = WindowRectOf(c.over);
        // A thin drop: its centre lies in the row as well, so only the adjusted point tells.
        CRect drop(CPoint(row.right + 30, row.top + 2), CSize(WindowRectOf(other).Width(), 4));
        top->DockControlBar(other, &drop);
        frame->RecalcLayout();
        EXPECT_EQ(rowOf(other) == rowOf(c.over), c.joins);
        if (!c.joins) {
            // Below the menu bar means its top is at or under the menu bar's bottom.
            EXPECT_GE(WindowRectOf(other).top, WindowRectOf(&menuBar).bottom);
        }
    }
    menuBar.DestroyWindow();
}

TEST_F(SizeBarTest, ADropJustLeftOfTheClientEdgeSnapsToTheEdgeLessTwo)
{
    CTkSizeControlBar* a = MakeSizeBar(AFX_IDW_DOCKBAR_BOTTOM, CSize(150, 90), u"A");
    ASSERT_NE(a, nullptr);
    CTkSizeDockBar* bottom = Dock(AFX_IDW_DOCKBAR_BOTTOM);
    CRect client;
    bottom->GetClientRect(&client);
    // An insert point 50 pixels inside the client area snaps to the client's left edge less 2.
    EXPECT_EQ(bottom->GetInsertLeft(a, 0, client.left + 50), client.left - 2);
    // The drop's left is client.left - 3; taking 5 off gives client.left - 8.
    CRect drop(client.left - 8 + 5, 0, client.left - 8 + 5 + 150, 90); // AdjustForMenuBar takes 5 off
    CPoint p = bottom->AdjustForMenuBar(a, drop);
    EXPECT_EQ(p.x, client.left - 8);
}

TEST_F(SizeBarTest, TheContextMenuTogglesDockingAndRemembersTheSides)
{
    CTkSizeControlBar* bar = MakeSizeBar(AFX_IDW_DOCKBAR_LEFT, CSize(160, 200), u"A");
    ASSERT_NE(bar, nullptr);
    // Fills a fresh popup through the bar's fill message, which answers 1. It returns each item's
    // id, with "+" after checked ones, each followed by a space.
    auto items = [bar]() {
        HMENU menu = ::CreatePopupMenu();
        EXPECT_EQ(bar->SendMessage(WM_TK_SIZEBAR_FILL_MENU, 0, reinterpret_cast<LPARAM>(menu)), 1);
        std::string list;
        for (int i = 0; i < ::GetMenuItemCount(menu); ++i) {
            UINT id = ::GetMenuItemID(menu, i);
            UINT state = ::GetMenuState(menu, id, MF_BYCOMMAND);
            list += std::to_string(id) + ((state & MF_CHECKED) ? "+ " : " ");
        }
        ::DestroyMenu(menu);
        return list;
    };
    EXPECT_EQ(items(), "26431+ 26432 ");
    // Switching docking off floats the docked bar, clears its dock-style side bits and keeps them
    // in SavedDockStyle for the way back.
    bar->SendMessage(WM_COMMAND, ID_TK_SIZEBAR_TOGGLE_DOCKING, 0);
    EXPECT_TRUE(bar->IsFloating()) << "switching docking off floats a docked bar";
    EXPECT_EQ(bar->m_dwDockStyle & CBRS_ALIGN_ANY, 0u);
    EXPECT_EQ(bar->SavedDockStyle, CBRS_ALIGN_ANY);
    EXPECT_EQ(items(), "26431 26432 ") << "still offered, unchecked";
    // Switching docking on again puts the saved sides back, and the item is checked again.
    bar->SendMessage(WM_COMMAND, ID_TK_SIZEBAR_TOGGLE_DOCKING, 0);
    EXPECT_EQ(bar->m_dwDockStyle & CBRS_ALIGN_ANY, CBRS_ALIGN_ANY);
    EXPECT_EQ(items(), "26431+ 26432 ");
    // Without a main MDI docking frame, floating as an MDI child does nothing.
    bar->SendMessage(WM_COMMAND, ID_TK_SIZEBAR_FLOAT_MDI, 0);
    EXPECT_TRUE(bar->IsFloating());
    bar->SendMessage(WM_COMMAND, ID_TK_SIZEBAR_HIDE, 0);
    EXPECT_FALSE(bar->IsWindowVisible());
}

TEST_F(SizeBarTest, ACaptionDragStartsPastThreePixelsWhenTheFrameAllowsIt)
{
    CTkSizeControlBar* bar = MakeSizeBar(AFX_IDW_DOCKBAR_LEFT, CSize(160, 200), u"A");
    ASSERT_NE(bar, nullptr);
    // The frame answering TRUE lets the bar run its own caption drag instead of the class
    // library's.
    frame->ownDragAnswer = TRUE;
    struct Case {
        int dx;
        int dy;
        bool starts;
    };
    // A drag starts only past 3 pixels on either axis, whatever the direction: 3 does not start
    // it, 4 and -4 do.
    for (const Case& c : {Case{3, 0, false}, Case{0, 3, false}, Case{4, 0, true}, Case{0, -4, true}}) {
        SCOPED_TRACE(std::to_string(c.dx) + "," + std::to_string(c.dy));
        CPoint press(40, 60);
        bar->SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(press.x, press.y));
        EXPECT_TRUE(bar->DragPending);
        bar->SendMessage(WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(press.x + c.dx, press.y + c.dy));
        EXPECT_EQ(bar->Tracking != FALSE, c.starts);
        EXPECT_EQ(::GetCapture() == bar->m_hWnd, c.starts);
        // Releasing ends tracking and gives the mouse capture back.
        bar->SendMessage(WM_LBUTTONUP, 0, MAKELPARAM(press.x + c.dx, press.y + c.dy));
        EXPECT_FALSE(bar->Tracking);
        EXPECT_NE(::GetCapture(), bar->m_hWnd);
        // The pending flag is cleared by hand so each case starts with a fresh press.
        bar->DragPending = FALSE;
    }
    // The frame answering 0 leaves the press to the class library's drag.
    frame->ownDragAnswer = FALSE;
    // With the frame answering FALSE, the press enters the class library's drag loop; the queued
    // step presses Escape so that loop ends and the send returns.
    TestDriver::QueueModalStep([](HWND) { TestDriver::PressKey(VK_ESCAPE); });
    bar->SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(40, 60));
    EXPECT_FALSE(bar->DragPending);
}

TEST_F(SizeBarTest, RegisteredBarsOfAFrameAreDestroyedAndDeletedInOnePass)
{
    // Registered bars are counted from construction on, so both bars count even though only one
    // gets a window.
    auto* created = new CTkSizeControlBar(TKSCB_REGISTERED);
    ASSERT_TRUE(created->Create(frame, u"R", 0xE880, WS_CHILD | CBRS_LEFT, CRect(0, 0, 100, 100)));
    auto* never = new CTkSizeControlBar(TKSCB_REGISTERED);
    EXPECT_EQ(CTkSizeControlBar::RegisteredBarCount(), 2);
    // Destroys and deletes the registered bars that have a window on this frame; the one never
    // created is left.
    CTkSizeControlBar::DestroyRegisteredBars(frame);
    EXPECT_EQ(CTkSizeControlBar::RegisteredBarCount(), 1) << "the created bar went; the one never created stays";
    // Deleting the remaining bar takes it off the register, so the count drops to 0.
    delete never;
    EXPECT_EQ(CTkSizeControlBar::RegisteredBarCount(), 0);
}

TEST_F(SizeBarTest, OnlyABarMadeWithNewMayBeDeletedOnCloseOrRegistered)
{
    // Both ownership flags together, given to every bar below.
    constexpr DWORD Owned = TKSCB_DELETE_ON_CLOSE | TKSCB_REGISTERED;
    // A member of another object: deleting it with its frame, or with the registered bars, would
    // free memory the toolkit never allocated.
    struct Holder {
        int before = 0;
        // A member of a heap object: the flags must be cleared even though the object itself came
        // from new.
        CTkSizeControlBar bar{Owned | TKSCB_NO_CAPTION};
    };
    auto holder = std::make_unique<Holder>();
    CTkSizeControlBar onStack(Owned | TKSCB_CONTEXT_MENU);
    auto made = std::make_unique<CTkSizeControlBar>(Owned);
    auto derived = std::make_unique<CTkSizeToolBar>(Owned);
    CTkSizeToolBar derivedOnStack(Owned);
    struct Case {
        const char* name;
        const CTkSizeControlBar& bar;
        DWORD expect;
    };
    // The ownership bits are kept only for bars made directly with new, base class or derived;
    // every other bit is kept in every case.
    const Case cases[] = {
        {"a member of a heap object", holder->bar, TKSCB_NO_CAPTION},
        {"a bar on the stack keeps its other bits", onStack, TKSCB_CONTEXT_MENU},
        {"a bar made with new", *made, Owned},
        {"a derived bar made with new", *derived, Owned},
        {"a derived bar on the stack", derivedOnStack, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.bar.BarFlags, c.expect);
    }
    EXPECT_EQ(CTkSizeControlBar::RegisteredBarCount(), 2) << "only the two heap bars are registered";
    // Destroying the two heap bars takes them off the register.
    made.reset();
    derived.reset();
    EXPECT_EQ(CTkSizeControlBar::RegisteredBarCount(), 0);
}

TEST_F(SizeBarTest, ToolBarClassRecordIsASizeBar)
{
    CTkSizeToolBar bar;
    // The toolbar class reports itself as a size bar too, but a plain size bar does not report the
    // toolbar class.
    EXPECT_TRUE(bar.IsKindOf(RUNTIME_CLASS(CTkSizeControlBar)));
    EXPECT_TRUE(bar.IsKindOf(RUNTIME_CLASS(CTkSizeToolBar)));
    CTkSizeControlBar plain;
    EXPECT_FALSE(plain.IsKindOf(RUNTIME_CLASS(CTkSizeToolBar)));
}

} // namespace

namespace {

TEST_F(SizeBarTest, TheHoverHookOutlivesAClosedBarAndStillClearsTheOthersButtons)
{
    CTkSizeControlBar* a = MakeSizeBar(AFX_IDW_DOCKBAR_LEFT, CSize(160, 200), u"A");
    CTkSizeControlBar* b = MakeSizeBar(AFX_IDW_DOCKBAR_LEFT, CSize(160, 200), u"B");
    ASSERT_TRUE(a && b);
    {
        // A third bar comes and goes: its WM_DESTROY must not take the hook from the others.
        CTkSizeControlBar third(0);
        ASSERT_TRUE(third.Create(frame, u"C", 0xE8A0, WS_CHILD | CBRS_LEFT, CRect(0, 0, 50, 50)));
        third.DestroyWindow();
    }
    CRect ar = WindowRectOf(a);
    CRect br = WindowRectOf(b);
    TestDriver::MoveMouse(ar.CenterPoint());
    TestDriver::PumpUntilIdle();
    // The hot close button is set directly, without the capture, so only the hover hook can clear
    // it.
    a->PressedButton = TKSCB_PRESSED_CLOSE; // hot, without the capture
    TestDriver::MoveMouse(br.CenterPoint());
    TestDriver::PumpUntilIdle();
    // Moving from A to B clears A's hot button.
    EXPECT_EQ(a->PressedButton, TKSCB_PRESSED_NONE) << "leaving A for B cleared A's hot button";
}

TEST_F(SizeBarTest, CaptionButtonPressesHideMaximiseOrDoNothing)
{
    CTkSizeControlBar* a = MakeSizeBar(AFX_IDW_DOCKBAR_BOTTOM, CSize(200, 100), u"A");
    CTkSizeControlBar* b = MakeSizeBar(AFX_IDW_DOCKBAR_BOTTOM, CSize(200, 100), u"B");
    ASSERT_TRUE(a && b);
    CTkSizeDockBar* bottom = Dock(AFX_IDW_DOCKBAR_BOTTOM);
    CRect ar = WindowRectOf(a);
    CRect place(CPoint(ar.right + 20, ar.top), CSize(200, 100));
    frame->DockControlBar(b, bottom, &place);
    frame->RecalcLayout();
    struct Case {
        const char* name;
        bool close;      // else the maximise button
        bool releaseOff; // released away from the button
        const char* expect;
    };
    // Only a release on the pressed button acts. The close case that hides A comes last, because a
    // hidden bar would fail the visibility assert of any later case.
    const Case cases[] = {
        {"maximise released on the button", false, false, "maximised"},
        {"maximise released elsewhere", false, true, "unchanged"},
        {"close released elsewhere", true, true, "unchanged"},
        {"close released on the button", true, false, "hidden"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case starts from a restored row.
        if (a->Maximized)
            bottom->MaximizeBar(a, FALSE);
        // Non-client painting lays out the caption and fills the button rectangles read below.
        a->DoNcPaint(); // lays the caption out
        ASSERT_TRUE(a->IsWindowVisible());
        CRect button = c.close ? a->CloseButtonRect : a->MaxButtonRect;
        ASSERT_FALSE(button.IsRectEmpty());
        CPoint on = button.CenterPoint();
        CPoint off(on.x + 60, on.y + 60);
        // The press must land on a button for PressedButton to be set; the release always clears
        // it.
        a->SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(on.x, on.y));
        EXPECT_EQ(a->PressedButton, c.close ? TKSCB_PRESSED_CLOSE : TKSCB_PRESSED_MAXIMIZE);
        CPoint up = c.releaseOff ? off : on;
        a->SendMessage(WM_LBUTTONUP, 0, MAKELPARAM(up.x, up.y));
        frame->RecalcLayout();
        EXPECT_EQ(a->PressedButton, TKSCB_PRESSED_NONE);
        std::string_view expect = c.expect;
        EXPECT_EQ(a->Maximized != FALSE, expect == "maximised");
        EXPECT_EQ(a->IsWindowVisible() != FALSE, expect != "hidden");
    }
}

} // namespace

namespace {

TEST_F(SizeBarTest, TwoBarsAtOnePlaceTabInAndDraggedOutUntab)
{
    CTkSizeControlBar* a = MakeSizeBar(AFX_IDW_DOCKBAR_LEFT, CSize(160, 200), u"A");
    CTkSizeControlBar* b = MakeSizeBar(AFX_IDW_DOCKBAR_RIGHT, CSize(160, 200), u"B");
    ASSERT_TRUE(a && b);
    CTkSizeDockBar* left = Dock(AFX_IDW_DOCKBAR_LEFT);
    CRect ar = WindowRectOf(a);
    // B into A's column, below it: two bars at one place.
    CRect below(CPoint(ar.left, ar.bottom + 10), CSize(160, 200));
    frame->DockControlBar(b, left, &below);
    frame->RecalcLayout();
    ASSERT_EQ(left->CountBarsAtSamePlace(b), 2);
    EXPECT_EQ(left->GetTabStripHeight(), 0);
    // Dropped again onto A's place: tabbed in.
    ar = WindowRectOf(a);
    // A drop 10 pixels inside A's own rectangle tabs B in with A, and the dropped bar is the
    // selected tab.
    CRect onA(CPoint(ar.left + 10, ar.top + 10), CSize(160, 200));
    frame->DockControlBar(b, left, &onA);
    frame->RecalcLayout();
    EXPECT_EQ(left->GetTabStrip()->GetItemCount(), 2);
    EXPECT_GE(left->GetTabStrip()->FindTab(a), 0);
    EXPECT_EQ(left->GetTabStrip()->GetCurSel(), left->GetTabStrip()->FindTab(b)) << "the dropped bar is selected";
    // A bar among tabs cannot be maximised.
    EXPECT_FALSE(a->CanMaximize()) << "no maximise among tabs";
    // Dragged out to the right side: both tabs go and A shows again.
    CRect right = WindowRectOf(Dock(AFX_IDW_DOCKBAR_RIGHT));
    CRect out(right.TopLeft(), CSize(160, 200));
    // Docking B on the right removes both tabs, and A shows again on its own.
    frame->DockControlBar(b, Dock(AFX_IDW_DOCKBAR_RIGHT), &out);
    frame->RecalcLayout();
    EXPECT_EQ(left->GetTabStrip()->GetItemCount(), 0);
    EXPECT_EQ(left->GetTabStripHeight(), 0);
    EXPECT_TRUE(a->IsWindowVisible());
    EXPECT_EQ(b->m_pDockBar, Dock(AFX_IDW_DOCKBAR_RIGHT));
}

TEST_F(SizeBarTest, ALiveCaptionDragDocksAndFloatsKeepingTheMouse)
{
    CTkSizeControlBar* bar = MakeSizeBar(AFX_IDW_DOCKBAR_LEFT, CSize(160, 200), u"A");
    ASSERT_NE(bar, nullptr);
    frame->ownDragAnswer = TRUE;
    // The press and a 20-pixel move, past the 3-pixel limit, start the bar's own tracking.
    bar->SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(40, 60));
    bar->SendMessage(WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(60, 60));
    ASSERT_TRUE(bar->Tracking);
    // WM_MOUSEMOVE takes client coordinates, so each screen point is converted against the bar's
    // current window, which changes as the bar docks and floats.
    auto moveTo = [bar](CPoint screen, WPARAM keys) {
        CPoint client = screen;
        bar->ScreenToClient(&client);
        bar->SendMessage(WM_MOUSEMOVE, keys, MAKELPARAM(client.x, client.y));
    };
    CRect bottom = WindowRectOf(Dock(AFX_IDW_DOCKBAR_BOTTOM));
    // A point 4 pixels inside the bottom dock bar docks the bar there during the move, without
    // waiting for the release.
    moveTo(CPoint(bottom.left + 40, bottom.top + 4), MK_LBUTTON);
    EXPECT_EQ(bar->m_pDockBar, Dock(AFX_IDW_DOCKBAR_BOTTOM)) << "docked live at the point";
    EXPECT_EQ(::GetCapture(), bar->m_hWnd);
    // With Ctrl held, the same point floats the bar instead of docking it, and the bar keeps the
    // mouse capture.
    moveTo(CPoint(bottom.left + 40, bottom.top + 4), MK_LBUTTON | MK_CONTROL);
    EXPECT_TRUE(bar->IsFloating()) << "Ctrl floats";
    EXPECT_EQ(::GetCapture(), bar->m_hWnd) << "the drag keeps the mouse across parents";
    moveTo(CPoint(1200, 900), MK_LBUTTON);
    EXPECT_TRUE(bar->IsFloating());
    CRect floating = WindowRectOf(bar->GetParentFrame());
    // The floating frame follows the mouse with the grip offset kept: its left is the mouse x less
    // DragOffsetX.
    EXPECT_EQ(floating.left, 1200 - bar->DragOffsetX);
    bar->SendMessage(WM_LBUTTONUP, 0, 0);
    EXPECT_FALSE(bar->Tracking);
    EXPECT_NE(::GetCapture(), bar->m_hWnd);
}

} // namespace

namespace {

// A bar that records what its size and state changes report.
class RecordingBar : public CTkSizeControlBar {
public:
    // Flags 0, so the stack object is neither registered nor deleted on close.
    RecordingBar() : CTkSizeControlBar(0) {}
    std::vector<UINT> changes;
    // Stores each change code in order for the test to read.
    void OnSizeChanged(int, int, BOOL, UINT change) override { changes.push_back(change); }
};

TEST_F(SizeBarTest, SizeChangesReportSizeAndFloatingBitsAndActivationLeavesOneActiveBar)
{
    RecordingBar bar;
    ASSERT_TRUE(bar.Create(frame, u"R", 0xE8B0, WS_CHILD | WS_VISIBLE | CBRS_LEFT, CRect(0, 0, 120, 90)));
    bar.EnableDocking(CBRS_ALIGN_ANY);
    ASSERT_FALSE(bar.changes.empty());
    // The first change has both bits set: 1 for the size and 2 for the floating state, giving 3.
    EXPECT_EQ(bar.changes.front(), 3u) << "the first change counts as both";
    bar.changes.clear();
    frame->DockControlBar(&bar, AFX_IDW_DOCKBAR_LEFT);
    frame->RecalcLayout();
    bar.changes.clear();
    bar.SetWindowPos(nullptr, 0, 0, 130, 95, SWP_NOMOVE | SWP_NOZORDER);
    ASSERT_FALSE(bar.changes.empty());
    // A resize while docked reports only the size bit, 1.
    EXPECT_EQ(bar.changes.back(), 1u) << "only the size";
    bar.changes.clear();
    frame->FloatControlBar(&bar, CPoint(300, 300), CBRS_ALIGN_TOP);
    ASSERT_FALSE(bar.changes.empty());
    EXPECT_TRUE(bar.changes.back() & 2u) << "the floating state";

    CTkSizeControlBar* a = MakeSizeBar(AFX_IDW_DOCKBAR_LEFT, CSize(160, 200), u"A");
    CTkSizeControlBar* b = MakeSizeBar(AFX_IDW_DOCKBAR_LEFT, CSize(160, 200), u"B");
    ASSERT_TRUE(a && b);
    // Activating B deactivates A, so only one bar is active at a time.
    a->SetActive(TRUE, TRUE);
    EXPECT_TRUE(a->Active);
    b->SetActive(TRUE, TRUE);
    EXPECT_TRUE(b->Active);
    EXPECT_FALSE(a->Active) << "activating one deactivates the others";
    bar.DestroyWindow();
}

} // namespace

namespace {

TEST_F(SizeBarTest, TheCoolToolbarsFloatDragDocksBackOnTheClassLibrarysOwnDockBars)
{
    CTkCoolToolBar* cool = nullptr;
    bartest::NotifiedFrame* plain = MakePlainMainFrame(cool);
    ASSERT_NE(plain, nullptr);
    ASSERT_NE(cool, nullptr);
    CControlBar* top = plain->GetControlBar(AFX_IDW_DOCKBAR_TOP);
    ASSERT_NE(top, nullptr);
    ASSERT_EQ(cool->m_pDockBar, top);
    // Both the toolbar and the frame must allow the drag for a press to start the float drag.
    cool->AllowDrag = TRUE;
    plain->ownDragAnswer = TRUE;
    // The press must land past the buttons, or it would go to a button instead of starting a drag.
    CPoint grab = bartest::PastTheButtons(*cool);
    cool->SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(grab.x, grab.y));
    ASSERT_TRUE(cool->FloatDragging);
    auto moveTo = [cool](CPoint screen) { bartest::MoveOver(*cool, screen); };
    CRect topRect = WindowRectOf(top);
    // A point 150 pixels below the top dock bar lies in the view, where the toolbar floats.
    moveTo(CPoint(topRect.left + 200, topRect.bottom + 150));
    EXPECT_TRUE(cool->IsFloating()) << "dragged into the view it floats";
    // The dock bar's rectangle is read again, since floating the toolbar changes the layout.
    topRect = WindowRectOf(top);
    moveTo(CPoint(topRect.left + 30, topRect.top + 2));
    EXPECT_EQ(cool->m_pDockBar, top) << "and docks again on the frame's own top dock bar";
    cool->SendMessage(WM_LBUTTONUP, 0, 0);
    EXPECT_FALSE(cool->FloatDragging);
    plain->DestroyWindow();
}

TEST_F(SizeBarTest, TheCoolToolbarsFloatDragDocksOnSizeDockBarsWithoutSizeBars)
{
    CTkSizeControlBar* sized = MakeSizeBar(AFX_IDW_DOCKBAR_LEFT, CSize(160, 200), u"A");
    ASSERT_NE(sized, nullptr);
    CTkCoolToolBar* cool = DockCoolToolbarOnTop();
    ASSERT_NE(cool, nullptr);
    cool->AllowDrag = TRUE;
    frame->ownDragAnswer = TRUE;
    CPoint grab = bartest::PastTheButtons(*cool);
    cool->SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(grab.x, grab.y));
    ASSERT_TRUE(cool->FloatDragging);
    auto moveTo = [cool](CPoint screen, WPARAM keys) { bartest::MoveOver(*cool, screen, keys); };
    CRect bottom = WindowRectOf(Dock(AFX_IDW_DOCKBAR_BOTTOM));
    // A point 2 pixels inside the bottom dock bar, which holds no size bar, docks the toolbar
    // there.
    moveTo(CPoint(bottom.left + 30, bottom.top + 2), MK_LBUTTON);
    EXPECT_EQ(cool->m_pDockBar, Dock(AFX_IDW_DOCKBAR_BOTTOM)) << "an empty size dock bar takes it";
    CRect left = WindowRectOf(Dock(AFX_IDW_DOCKBAR_LEFT));
    // The left dock bar holds a size bar, so the toolbar is not docked there.
    moveTo(CPoint(left.left + 10, left.top + 40), MK_LBUTTON);
    EXPECT_NE(cool->m_pDockBar, Dock(AFX_IDW_DOCKBAR_LEFT)) << "never beside a size bar";
    cool->SendMessage(WM_LBUTTONUP, 0, 0);
    EXPECT_FALSE(cool->FloatDragging);
}

} // namespace
