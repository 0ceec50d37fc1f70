// What a frame lets a derived docking kit replace: the class of its floating frames, and dock
// bars of another kind placed on its sides before docking is enabled.

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "platform/framework/DockBar.h"
#include "platform/framework/DockContext.h"
#include "platform/framework/MiniDockFrameWnd.h"
#include "platform/user/User.h"
#include "tests/docking/DockingTestSupport.h"

namespace {

using docktest::DockBarList;
using docktest::DockingTest;
using docktest::ScreenRect;
using docktest::TestBar;
using platform::ui::TestDriver;

// Dynamic creation lets a frame build this class from m_pFloatingFrameClass.
class SizableTestFrame : public CMiniDockFrameWnd {
    DECLARE_DYNCREATE(SizableTestFrame)
};
IMPLEMENT_DYNCREATE(SizableTestFrame, CMiniDockFrameWnd)

// A dock bar of its own kind: it notes every bar it docks, then docks it as any dock bar does.
class RecordingDockBar : public CDockBar {
public:
    std::vector<UINT> docked;
    void DockControlBar(CControlBar* bar, LPCRECT rect = nullptr) override
    {
        // The control id is recorded before the dock bar's usual docking, so each step can see
        // which bars arrived through this dock bar.
        docked.push_back(static_cast<UINT>(::GetDlgCtrlID(bar->m_hWnd)));
        CDockBar::DockControlBar(bar, rect);
    }
};

CRuntimeClass* FloatingFrameClassOf(CControlBar* bar)
{
    if (!bar->IsFloating())
        return nullptr;
    // A floating bar sits in a dock bar inside its floating frame, so two GetParent steps reach
    // that frame. A window with no permanent object gives null.
    CWnd* frame = CWnd::FromHandlePermanent(::GetParent(::GetParent(bar->m_hWnd)));
    return frame ? frame->GetRuntimeClass() : nullptr;
}

TEST_F(DockingTest, FloatingBarsLiveInFramesOfTheFramesFloatingFrameClass)
{
    struct Case {
        const char* name;
        CRuntimeClass* frameClass;
        CRuntimeClass* made; // null: the bar stays docked
    };
    const Case cases[] = {
        {"by default a mini dock frame", nullptr, RUNTIME_CLASS(CMiniDockFrameWnd)},
        {"a derived floating frame", RUNTIME_CLASS(SizableTestFrame), RUNTIME_CLASS(SizableTestFrame)},
        {"a class that is no floating frame makes none", RUNTIME_CLASS(CFrameWnd), nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto [frame, bar] = FrameWithTopBar();
        // The class is set before floating, so FloatControlBar uses it. Null selects the default.
        frame->m_pFloatingFrameClass = c.frameClass;
        frame->FloatControlBar(bar, CPoint(650, 450));
        EXPECT_EQ(FloatingFrameClassOf(bar), c.made);
        if (!c.made) {
            // With no floating frame made, the bar stays alone on its row on the top dock bar.
            EXPECT_EQ(DockBarList(frame, AFX_IDW_DOCKBAR_TOP), "| 128 |");
            continue;
        }
        // A drag that floats the bar again keeps it in a frame of the same class.
        frame->DockControlBar(bar, AFX_IDW_DOCKBAR_TOP);
        frame->RecalcLayout();
        TestDriver::PumpUntilIdle();
        RECT start = ScreenRect(bar->m_hWnd);
        // The drag ends at (800, 600), outside the frame, so the bar floats again.
        TestDriver::QueueModalStep([](HWND) { TestDriver::MoveMouse(POINT{800, 600}); });
        TestDriver::QueueModalStep([](HWND) { TestDriver::Release(WM_LBUTTONDOWN, POINT{800, 600}); });
        bar->m_pDockContext->StartDrag(CPoint(start.left + 10, start.top + 5));
        EXPECT_EQ(FloatingFrameClassOf(bar), c.made);
        ::ReleaseCapture();
        TestDriver::PumpUntilIdle();
    }
}

TEST_F(DockingTest, ADockBarOfAnotherKindPlacedFirstKeepsItsSideAndDocksEveryBarSentThere)
{
    CFrameWnd* frame = MakeFrame(100, 80, 480, 320);
    auto* own = new RecordingDockBar;
    // With auto delete, the dock bar object is freed along with its window rather than by the
    // test.
    own->m_bAutoDelete = TRUE;
    // It is created before EnableDocking and takes the top dock bar id.
    ASSERT_TRUE(own->Create(frame, CBRS_ALIGN_TOP, AFX_IDW_DOCKBAR_TOP));
    frame->EnableDocking(CBRS_ALIGN_ANY);

    // Enabling docking made the other sides only: the top is still the one placed there.
    EXPECT_EQ(frame->GetControlBar(AFX_IDW_DOCKBAR_TOP), own);
    int tops = 0;
    // Counts the frame's children with the top id to show that EnableDocking added no second top
    // dock bar.
    for (HWND child = ::GetWindow(frame->m_hWnd, GW_CHILD); child; child = ::GetWindow(child, GW_HWNDNEXT))
        tops += ::GetDlgCtrlID(child) == static_cast<int>(AFX_IDW_DOCKBAR_TOP);
    EXPECT_EQ(tops, 1);
    for (UINT side : {AFX_IDW_DOCKBAR_BOTTOM, AFX_IDW_DOCKBAR_LEFT, AFX_IDW_DOCKBAR_RIGHT})
        EXPECT_NE(dynamic_cast<CDockBar*>(frame->GetControlBar(side)), nullptr) << side;

    TestBar* bar = MakeBar(frame, 128);
    frame->RecalcLayout();
    struct Step {
        const char* how;
        std::function<void()> act;
    };
    const Step steps[] = {
        {"the frame docks on the first allowed side", [&] { frame->DockControlBar(bar); }},
        {"the frame docks by id", [&] {
             // Docking on the left first moves the bar away, so the return to the top goes through
             // the recording dock bar again.
             frame->DockControlBar(bar, AFX_IDW_DOCKBAR_LEFT);
             frame->DockControlBar(bar, AFX_IDW_DOCKBAR_TOP);
         }},
        {"a drag drops on it", [&] {
             frame->DockControlBar(bar, AFX_IDW_DOCKBAR_LEFT);
             frame->RecalcLayout();
             TestDriver::PumpUntilIdle();
             RECT start = ScreenRect(bar->m_hWnd);
             RECT top = ScreenRect(own->m_hWnd);
             // The drop point is the middle of the recording dock bar's top edge, two pixels
             // inside.
             POINT to{(top.left + top.right) / 2, top.top + 2};
             TestDriver::QueueModalStep([to](HWND) { TestDriver::MoveMouse(to); });
             TestDriver::QueueModalStep([to](HWND) { TestDriver::Release(WM_LBUTTONDOWN, to); });
             bar->m_pDockContext->StartDrag(CPoint(start.left + 5, start.top + 10));
             ::ReleaseCapture();
         }},
        {"toggling a floating bar docks it back", [&] {
             // The first toggle floats the docked bar; the second docks it again.
             bar->m_pDockContext->ToggleDocking();
             ASSERT_TRUE(bar->IsFloating());
             bar->m_pDockContext->ToggleDocking();
         }},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.how);
        // Cleared before each step, so only that step's docking is counted.
        own->docked.clear();
        step.act();
        // Each step must dock bar 128 exactly once through this dock bar and leave it alone on its
        // row.
        EXPECT_EQ(own->docked, std::vector<UINT>{128});
        EXPECT_EQ(bar->m_pDockBar, own);
        EXPECT_EQ(DockBarList(frame, AFX_IDW_DOCKBAR_TOP), "| 128 |");
        TestDriver::PumpUntilIdle();
    }
}

} // namespace
