/*
 * Renders a toolbar in each of four looks and saves snapshots of it docked on top, docked on the
 * left, floating, and while it is being customised. It also checks that repeated painting leaves
 * the count of live drawing objects unchanged. Each test runs once per entry of `looks`. SetUp
 * sets whether themes are active and selects the skin by name before any test builds a frame or
 * bar.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "data/ToolbarIds.h"
#include "platform/controls/Controls.h"
#include "platform/gdi/GdiObjects.h"
#include "platform/user/Paint.h"
#include "platform/user/User.h"
#include "tests/toolkit/ToolbarTestSupport.h"
#include "toolkit/SkinnedApp.h"
#include "toolkit/ToolbarSkinClassic.h"
#include "toolkit/ToolbarSkinXP.h"

namespace {

using bartest::ButtonCount;
using bartest::ItemRect;
using bartest::SaveSnapshot;
using platform::ui::TestDriver;

struct Look {
    const char* skin; // the set's name
    bool themed;
    const char* name; // in the pictures' names
};

// The last two entries share the "Office 2003" skin and differ only in `themed`, so the theme flag
// alone tells their snapshots apart.
const Look looks[] = {
    {"Classic", false, "classic"},
    {"Office XP", false, "officexp"},
    {"Office 2003", false, "office2003"},
    {"Office 2003", true, "office2003themed"},
};

// A skinned test application with the toolbar in each look.
class ToolbarLooksTest : public bartest::ToolbarTest, public ::testing::WithParamInterface<Look> {
protected:
    std::unique_ptr<CWinApp> MakeApp() override { return std::make_unique<CTkSkinnedApp>(); }
    CTkSkinnedApp& Skinned() { return static_cast<CTkSkinnedApp&>(*app); }
    void SetUp() override
    {
        bartest::ToolbarTest::SetUp();
        // Themes are set after the base SetUp and before the skin is selected. The skin name is
        // widened byte by byte to UTF-16, which only works for ASCII names like these.
        environment.themesActive = GetParam().themed;
        platform::ui::SetEnvironment(environment);
        ASSERT_TRUE(Skinned().SelectSkin(std::u16string(GetParam().skin, GetParam().skin + std::strlen(GetParam().skin)).c_str()));
    }
    // For example, Name("left") under the second look gives "toolbar-officexp-left".
    std::string Name(const std::string& state) const { return std::string("toolbar-") + GetParam().name + "-" + state; }

    // The test bar with every button state: New checked, Run under the mouse, Restore disabled,
    // Stop pressed, a drop-down More, and a gripper.
    CTkCoolToolBar* MakeStatesBar(bartest::NotifiedFrame* frame)
    {
        CTkCoolToolBar* bar = MakeBar(frame);
        if (!bar)
            return nullptr;
        // More is inserted at index ButtonCount, so it lands after every existing button; it takes
        // image 1 and has no string.
        TBBUTTON more{};
        more.idCommand = ID_TASK_MORE;
        more.iBitmap = 1;
        more.fsState = TBSTATE_ENABLED;
        more.fsStyle = TBSTYLE_DROPDOWN;
        more.iString = -1;
        bar->SendMessage(TB_INSERTBUTTONW, static_cast<WPARAM>(ButtonCount(*bar)), reinterpret_cast<LPARAM>(&more));
        bar->SetButtonTextsFromIds(0, 0xFFFF, 1);
        bar->SetBarStyle(bar->GetBarStyle() | CBRS_GRIPPER);
        bar->SendMessage(TB_CHECKBUTTON, ID_TASK_NEW, TRUE);
        bar->SendMessage(TB_ENABLEBUTTON, ID_TASK_RESTORE, FALSE);
        bar->SendMessage(TB_PRESSBUTTON, ID_TASK_STOP, TRUE);
        // Layout and pending messages are settled before Run's rectangle is read, so the mouse is
        // moved to the centre of its final position and Run becomes the hot button.
        frame->RecalcLayout();
        TestDriver::PumpUntilIdle();
        RECT run = ItemRect(*bar, bar->CommandToIndex(ID_TASK_RUN));
        TestDriver::MoveMouse(TestDriver::ScreenPoint(bar->m_hWnd, POINT{(run.left + run.right) / 2, (run.top + run.bottom) / 2}));
        TestDriver::PumpUntilIdle();
        return bar;
    }
};

TEST_P(ToolbarLooksTest, TheToolbarDrawsItsStatesDockedAndFloating)
{
    bartest::NotifiedFrame* frame = MakeFrame(40, 40, 460, 220);
    CTkCoolToolBar* bar = MakeStatesBar(frame);
    ASSERT_NE(bar, nullptr);
    bool classic = std::string(GetParam().skin) == "Classic";
    // The "Classic" look must yield the classic skin object, and every other look must yield the
    // XP one.
    EXPECT_EQ(dynamic_cast<CTkToolbarSkinClassic*>(bar->GetToolbarSkin()) != nullptr, classic);
    EXPECT_EQ(dynamic_cast<CTkToolbarSkinXP*>(bar->GetToolbarSkin()) != nullptr, !classic);
    SaveSnapshot(frame->m_hWnd, Name("top"));

    frame->DockControlBar(bar, AFX_IDW_DOCKBAR_LEFT);
    frame->RecalcLayout();
    // The relayout the dock side asks for comes at the next idle update (FALSE: no handler
    // needed, so the buttons keep their states).
    bar->SendMessage(WM_IDLEUPDATECMDUI, FALSE, 0);
    TestDriver::PumpUntilIdle();
    SaveSnapshot(frame->m_hWnd, Name("left"));

    frame->FloatControlBar(bar, CPoint(560, 300));
    TestDriver::PumpUntilIdle();
    ASSERT_TRUE(bar->IsFloating());
    // Once floating, the bar no longer sits inside the main frame, so the snapshot is taken of the
    // bar's grandparent window.
    SaveSnapshot(::GetParent(::GetParent(bar->m_hWnd)), Name("floating"));
}

TEST_P(ToolbarLooksTest, TheButtonSelectedForCustomisationIsFramedAndTheInsertMarkShows)
{
    bartest::NotifiedFrame* frame = MakeFrame(40, 40, 460, 160);
    CTkCoolToolBar* bar = MakeBar(frame);
    ASSERT_NE(bar, nullptr);
    bar->Customizing = TRUE;
    bar->SetCustomizedButton(bar->CommandToIndex(ID_TASK_RUN));
    // The insert mark goes at Stop's index with flags 0, which places it before Stop.
    TBINSERTMARK mark{bar->CommandToIndex(ID_TASK_STOP), 0};
    bar->SendMessage(TB_SETINSERTMARK, 0, reinterpret_cast<LPARAM>(&mark));
    bar->Invalidate();
    TestDriver::PumpUntilIdle();
    SaveSnapshot(bar->m_hWnd, Name("customising"));
}

TEST_P(ToolbarLooksTest, AThousandPaintsLeaveNoDrawingObjectBehind)
{
    bartest::NotifiedFrame* frame = MakeFrame(40, 40, 460, 160);
    CTkCoolToolBar* bar = MakeStatesBar(frame);
    ASSERT_NE(bar, nullptr);
    bar->HotBorderColor = RGB(0, 0, 128);
    bar->CheckedBkColor = RGB(200, 220, 255);
    // Five warm-up paints first, so that objects created once on the first paints don't count
    // against the thousand. The custom hot-border and checked colours make those paints take the
    // coloured drawing paths.
    for (int i = 0; i < 5; ++i)
        ::RedrawWindow(bar->m_hWnd, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_FRAME | RDW_UPDATENOW);
    std::size_t before = platform::ui::LiveGdiObjectCount();
    for (int i = 0; i < 1000; ++i)
        ::RedrawWindow(bar->m_hWnd, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_FRAME | RDW_UPDATENOW);
    EXPECT_EQ(platform::ui::LiveGdiObjectCount(), before);
}

// Test names take the look's name, e.g. Looks/ToolbarLooksTest.…/office2003themed.
INSTANTIATE_TEST_SUITE_P(Looks, ToolbarLooksTest, ::testing::ValuesIn(looks),
                         [](const ::testing::TestParamInfo<Look>& info) { return std::string(info.param.name); });

} // namespace
