/*
 * Tests the plain-text form of saved docking bar states and how a docking frame uses it. The free
 * tests call ParseBarState, FormatBarState and ClampOntoScreen directly: malformed lines are
 * dropped, numbers are clamped, written text reads back unchanged, and corners are pulled onto the
 * screen. The frame tests build a frame with a status bar, toolbar 128 and log bar 114. One saves
 * a changed layout, rebuilds the frame on a smaller screen and loads it back. The other writes bad
 * text straight into the profile and expects the default layout to survive.
 */
#include <gtest/gtest.h>

#include "data/resource.h"
#include "platform/base/EnvironmentProfile.h"
#include "platform/framework/BarState.h"
#include "platform/framework/DockBar.h"
#include "platform/framework/DockContext.h"
#include "platform/framework/MiniDockFrameWnd.h"
#include "platform/framework/StatusBar.h"
#include "platform/framework/WinApp.h"
#include "platform/user/User.h"
#include "tests/docking/DockingTestSupport.h"

namespace {

using docktest::DockBarList;
using docktest::DockingTest;
using docktest::ScreenRect;
using docktest::TestBar;
using platform::BarStateEntry;

// Each case lists the ids that survive parsing. A line with any malformed field is dropped whole,
// not repaired. An unknown dock bar id such as 12345 drops only its own line, while 59422 is
// accepted. When an id repeats, only its first line is kept.
TEST(BarStateText, LinesThatCannotStandAreSkippedAndNumbersClamped)
{
    struct Case {
        const char* name;
        std::u16string text;
        std::vector<UINT> ids;
    };
    const Case cases[] = {
        {"a full line", u"id=128 visible=1 floating=0 horz=1 dock=59419 row=0 place=0 x=0 y=0 mru=0 mrurect=0,0,0,0\n", {128}},
        {"a truncated line", u"id=128 visible=1 dock=594", {}},
        {"a field without a value", u"id=128 visible dock=59419", {}},
        {"no id", u"visible=1 dock=59419\n", {}},
        {"an id out of range", u"id=70000 dock=59419\nid=0\nid=-3\n", {}},
        {"an unknown dock bar", u"id=128 dock=12345\nid=114 dock=59422\n", {114}},
        {"a repeated bar: the first line counts", u"id=128 dock=59419\nid=128 dock=59422\n", {128}},
        {"a short rectangle", u"id=128 mrurect=1,2,3\n", {}},
        {"a number too long", u"id=128 x=123456789012345\n", {}},
        {"unknown keys are left alone", u"id=128 colour=7 dock=59420\n", {128}},
        {"empty lines and carriage returns", u"\r\n\nid=114 dock=59422\r\n", {114}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<UINT> ids;
        for (const BarStateEntry& entry : platform::ParseBarState(c.text))
            ids.push_back(entry.id);
        EXPECT_EQ(ids, c.ids);
    }
    // A single line that parses but carries out-of-range values. Row 9999 is pulled down to
    // BarStateMaxIndex and place -4 is raised to 0. Coordinates are held within -32767..32767, and
    // mru=17 names no dock bar, so it is reset to 0.
    auto clamped = platform::ParseBarState(u"id=5 row=9999 place=-4 x=-99999 y=99999 mru=17");
    ASSERT_EQ(clamped.size(), 1u);
    EXPECT_EQ(clamped[0].row, platform::BarStateMaxIndex);
    EXPECT_EQ(clamped[0].place, 0);
    EXPECT_EQ(clamped[0].floatPos.x, -32767);
    EXPECT_EQ(clamped[0].floatPos.y, 32767);
    EXPECT_EQ(clamped[0].mruDockBarId, 0u) << "a last place on no dock bar is forgotten";
}

// Format, parse and format again must give identical text. The entries use non-default booleans, a
// negative rectangle edge and a last floating position so that every field takes part in the round
// trip.
TEST(BarStateText, WhatIsWrittenReadsBackTheSame)
{
    BarStateEntry a;
    a.id = 128;
    a.dockBarId = 59419;
    a.row = 1;
    a.place = 2;
    a.mruDockBarId = 59420;
    a.mruDockRect = RECT{-5, 10, 30, 200};
    BarStateEntry b;
    b.id = 114;
    b.visible = false;
    b.floating = true;
    b.horz = false;
    b.floatPos = POINT{700, -20};
    b.hasMruFloatPos = true;
    b.mruFloatPos = POINT{700, -20};
    auto text = platform::FormatBarState({a, b});
    auto back = platform::ParseBarState(text);
    ASSERT_EQ(back.size(), 2u);
    EXPECT_EQ(platform::FormatBarState(back), text);
    EXPECT_FALSE(back[1].visible);
    EXPECT_TRUE(back[1].floating);
    EXPECT_EQ(back[0].mruDockRect.bottom, 200);
}

// Screen size is 800x600. For a 150x60 bar at 900,700 the corner becomes 800-150=650 and
// 600-60=540, and a negative corner becomes 0,0. A bar 2000 wide cannot fit, so its x lands on 0
// while y keeps 10.
TEST(BarStateText, CornersAreBroughtOntoTheScreen)
{
    struct Case {
        POINT corner;
        SIZE size;
        POINT expected;
    };
    const Case cases[] = {
        {{900, 700}, {150, 60}, {650, 540}},
        {{-300, -40}, {150, 60}, {0, 0}},
        {{100, 100}, {150, 60}, {100, 100}},
        {{10, 10}, {2000, 60}, {0, 10}},
    };
    for (const Case& c : cases) {
        POINT p = platform::ClampOntoScreen(c.corner, c.size, SIZE{800, 600});
        EXPECT_EQ(p.x, c.expected.x);
        EXPECT_EQ(p.y, c.expected.y);
    }
}

// The status bar is owned by the fixture's bars list, so these raw pointers stay valid only until
// bars.clear().
class BarStateFrameTest : public docktest::DockingAppTest {
protected:
    CStatusBar* status = nullptr;
    TestBar* toolbar = nullptr;
    TestBar* log = nullptr;

    // A frame like the program's: toolbar 128, status bar 59393, log bar 114.
    CFrameWnd* Build()
    {
        CFrameWnd* frame = MakeFrame(50, 50, 500, 360);
        auto bar = std::make_unique<CStatusBar>();
        bar->Create(frame);
        const UINT ids[] = {ID_SEPARATOR, ID_INDICATOR_QUEUE};
        bar->SetIndicators(ids, 2);
        status = bar.get();
        bars.push_back(std::move(bar));
        toolbar = MakeBar(frame, 128);
        log = MakeBar(frame, 114);
        log->SetWindowText(u"Log window");
        // Docking has to be enabled before DockControlBar so that the frame's dock bars exist to
        // receive the bars.
        frame->EnableDocking(CBRS_ALIGN_ANY);
        frame->DockControlBar(toolbar);
        frame->DockControlBar(log, AFX_IDW_DOCKBAR_BOTTOM);
        frame->RecalcLayout();
        return frame;
    }
};

// The saved layout floats the log bar at 900,700, which lies outside the 800x600 screen used
// later. It also hides the status bar and adds bar 300 on the top dock bar after 128.
TEST_F(BarStateFrameTest, BarsComeBackWhereTheyWereEvenOnASmallerScreen)
{
    CFrameWnd* frame = Build();
    frame->FloatControlBar(log, CPoint(900, 700));
    frame->ShowControlBar(status, FALSE, FALSE);
    frame->ShowControlBar(toolbar, TRUE, FALSE);
    TestBar* spare = MakeBar(frame, 300);
    frame->DockControlBar(spare, AFX_IDW_DOCKBAR_TOP);
    EXPECT_EQ(DockBarList(frame, AFX_IDW_DOCKBAR_TOP), "| 128 | 300 |");
    frame->SaveBarState(u"BarStates");
    bars.clear();
    frame->DestroyWindow();

    // The same frame again, on a smaller screen.
    auto environment = platform::ui::CurrentEnvironment();
    environment.screenWidth = 800;
    environment.screenHeight = 600;
    platform::ui::SetEnvironment(environment);
    frame = Build();
    // The rebuilt frame docks its bars in a different order on purpose, so the check below shows
    // that LoadBarState rearranges them rather than keeping what was there.
    TestBar* spareAgain = MakeBar(frame, 300);
    frame->DockControlBar(log, AFX_IDW_DOCKBAR_TOP);
    frame->DockControlBar(spareAgain, AFX_IDW_DOCKBAR_TOP);
    frame->DockControlBar(toolbar, AFX_IDW_DOCKBAR_TOP);
    EXPECT_EQ(DockBarList(frame, AFX_IDW_DOCKBAR_TOP), "| 114 | 300 | 128 |");
    frame->LoadBarState(u"BarStates");
    frame->RecalcLayout();

    EXPECT_EQ(DockBarList(frame, AFX_IDW_DOCKBAR_TOP), "| 128 | 300 |");
    EXPECT_TRUE(log->IsFloating());
    // The log bar's parent is the dock bar inside the floating frame, so the grandparent is the
    // floating frame window itself.
    HWND floating = ::GetParent(::GetParent(log->m_hWnd));
    EXPECT_EQ(platform::ui::TestDriver::Text(floating), u"Log window") << "its caption is the bar's title";
    RECT rect = ScreenRect(floating);
    EXPECT_TRUE(::IsWindowVisible(floating));
    // Although the bar was saved at 900,700, the floating frame must now fit entirely inside the
    // 800x600 screen.
    EXPECT_LE(rect.right, 800);
    EXPECT_LE(rect.bottom, 600);
    EXPECT_GE(rect.left, 0);
    EXPECT_FALSE(status->IsVisible());
    EXPECT_TRUE(toolbar->IsVisible());
    // The floating bar still knows its last dock place.
    EXPECT_EQ(log->m_pDockContext->m_uMRUDockID, AFX_IDW_DOCKBAR_BOTTOM);
    // ToggleDocking re-docks the bar at its remembered place, so afterwards its parent should be
    // the bottom dock bar.
    log->m_pDockContext->ToggleDocking();
    EXPECT_EQ(::GetDlgCtrlID(::GetParent(log->m_hWnd)), static_cast<int>(AFX_IDW_DOCKBAR_BOTTOM));
}

// None of these texts may change the default layout. The repeat case's first line matches the
// default position and the floating line after it is ignored.
TEST_F(BarStateFrameTest, BadStatesLeaveTheDefaults)
{
    const std::u16string states[] = {
        u"",
        u"id=999 dock=59419 row=0\n",                       // no such bar
        u"id=59419 dock=59422\n",                           // a dock bar is no bar to place
        u"id=128 dock=59419 row=0 place=0\nid=128 floating=1 x=5 y=5\n", // the repeat is ignored
        u"id=128 dock=594",                                 // truncated
    };
    for (const auto& text : states) {
        SCOPED_TRACE(std::string(text.begin(), text.end()));
        CFrameWnd* frame = Build();
        // Writes the text under the same value name that LoadBarState reads, without going through
        // SaveBarState.
        app->WriteProfileString(u"BarStates", platform::BarStateValueName, text.c_str());
        frame->LoadBarState(u"BarStates");
        frame->RecalcLayout();
        EXPECT_EQ(DockBarList(frame, AFX_IDW_DOCKBAR_TOP), "| 128 |");
        EXPECT_EQ(DockBarList(frame, AFX_IDW_DOCKBAR_BOTTOM), "| 114 |");
        EXPECT_FALSE(toolbar->IsFloating());
        EXPECT_TRUE(status->IsVisible());
        bars.clear();
        frame->DestroyWindow();
    }
}

} // namespace
