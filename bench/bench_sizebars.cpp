// Size bars on a frame with four size dock bars and eight bars: a caption-drag step (goal 1 ms),
// a drag-context move (goal 1 ms), the frame's layout (goal 2 ms), and a docked bar's non-client
// paint in each look (goal 0.5 ms).
// Usage: bench_sizebars [steps] (default 500).

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "bench/BenchSupport.h"
#include "platform/framework/FrameWnd.h"
#include "platform/user/User.h"
#include "toolkit/DragDockContext.h"
#include "toolkit/SizeControlBar.h"
#include "toolkit/SizeDockBar.h"
#include "toolkit/SkinnedApp.h"

namespace {
// The context's move without its desktop loop: what each mouse move of a drag costs.
class SteppedContext : public CTkDragDockContext {
public:
    using CTkDragDockContext::CTkDragDockContext;
    // Fills by hand the docking site, dock style, last point and the candidate, drop and float
    // rectangles of the context, so that MoveTo can be timed without a desktop loop; it is called
    // once before the timed moves, and each rectangle is anchored at the bar's current window
    // rectangle.
    void Prepare(CPoint point)
    {
        m_pDockSite = m_pBar->GetDockingFrame();
        m_dwDockStyle = m_pBar->m_dwDockStyle;
        m_ptLast = point;
        CRect rect;
        m_pBar->GetWindowRect(&rect);
        // The horizontal candidate spans the frame's full 1000-pixel width at the bar's top, and
        // the vertical one spans the frame's 700-pixel height at its left; a bar whose top is at
        // 50 gets (0, 50, 1000, 150).
        m_rectCandidateHorz = CRect(0, rect.top, 1000, rect.top + 100);
        m_rectCandidateVert = CRect(rect.left, 0, rect.left + 150, 700);
        m_rectDropHorz = CRect(rect.TopLeft(), CSize(300, 100));
        m_rectDropVert = CRect(rect.TopLeft(), CSize(150, 300));
        m_rectFloatHorz = m_rectDropHorz;
        m_rectFloatVert = m_rectDropVert;
    }
};
} // namespace

int main(int argc, char** argv)
{
    // A zero, negative or unreadable count falls back to 500, because ms divides by steps.
    long steps = argc > 1 ? std::atol(argv[1]) : 500;
    if (steps <= 0)
        steps = 500;
    benchsupport::WorkFolder work("brimvale-bench-sizebars");
    benchsupport::UseWindowFolders(work.Path());

    CTkSkinnedApp app;
    auto* frame = new CFrameWnd;
    if (!frame->CreateEx(0, nullptr, u"Size bar benchmark", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0, 1000, 700, nullptr,
                         nullptr)) {
        std::fprintf(stderr, "the frame could not be made\n");
        return 1;
    }
    app.m_pMainWnd = frame;
    // Size docking is enabled on the frame before any bar is docked to it.
    TkEnableSizeDocking(frame, CBRS_ALIGN_ANY);
    std::vector<std::unique_ptr<CTkSizeControlBar>> bars;
    // Side i % 4 puts two bars on each edge: bars 0 and 4 on the left, 1 and 5 on the right, 2 and
    // 6 at the top, and 3 and 7 at the bottom.
    const UINT sides[] = {AFX_IDW_DOCKBAR_LEFT, AFX_IDW_DOCKBAR_RIGHT, AFX_IDW_DOCKBAR_TOP, AFX_IDW_DOCKBAR_BOTTOM};
    for (int i = 0; i < 8; ++i) {
        auto bar = std::make_unique<CTkSizeControlBar>(0);
        if (!bar->Create(frame, u"Pane", 0xE840 + i, WS_CHILD | WS_VISIBLE | CBRS_LEFT, CRect(0, 0, 200, 120)))
            return 1;
        bar->EnableDocking(CBRS_ALIGN_ANY);
        frame->DockControlBar(bar.get(), sides[i % 4]);
        bars.push_back(std::move(bar));
    }
    frame->RecalcLayout();
    // Seconds for the whole loop become milliseconds per step; 0.25 s over 500 steps gives 0.5 ms.
    auto ms = [&](double seconds) { return seconds / static_cast<double>(steps) * 1e3; };

    CTkSizeControlBar* dragged = bars[0].get();
    // Bar 0 is put into its tracking state directly, with offsets of 20 and 10 pixels, rather than
    // by a real button press on its caption.
    dragged->Tracking = TRUE;
    dragged->DragOffsetX = 20;
    dragged->DragOffsetY = 10;
    CRect leftRect;
    // The dock bar's rectangle is in screen coordinates, so each point is built there and then
    // turned into the bar's client coordinates, which WM_MOUSEMOVE carries.
    frame->GetControlBar(AFX_IDW_DOCKBAR_LEFT)->GetWindowRect(&leftRect);
    double caption = benchsupport::TimeOf([&] {
        for (long i = 0; i < steps; ++i) {
            // Alternating inside the left dock bar, so each step docks the bar again.
            CPoint point(leftRect.left + 5 + (i % 2) * 3, leftRect.top + 40 + (i % 7));
            // With leftRect at (0, 30), step 3 gives the screen point (8, 73): 0 + 5 + 3 across
            // and 30 + 40 + 3 down.
            dragged->ScreenToClient(&point);
            dragged->SendMessage(WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(point.x, point.y));
        }
    });
    // The drag is ended and the layout settled before the next timing, so leftover drag state does
    // not skew it.
    dragged->Tracking = FALSE;
    ::ReleaseCapture();
    frame->RecalcLayout();

    // The context drags bars[1], which is docked on the right, over points inside a 50 by 30 box
    // from (500, 300).
    SteppedContext context(bars[1].get());
    context.Prepare(CPoint(500, 300));
    double move = benchsupport::TimeOf([&] {
        for (long i = 0; i < steps; ++i)
            context.MoveTo(CPoint(500 + (i % 50), 300 + (i % 30)));
    });

    double layout = benchsupport::TimeOf([&] {
        for (long i = 0; i < steps; ++i)
            frame->RecalcLayout();
    });
    // Each ratio is the measured time over its goal, so a value above 1 misses the goal.
    std::printf("sizebars : caption-drag step, %.4f ms (goal 1 ms, ratio %.3f)\n", ms(caption), ms(caption) / 1.0);
    std::printf("sizebars : drag-context move, %.4f ms (goal 1 ms, ratio %.3f)\n", ms(move), ms(move) / 1.0);
    std::printf("sizebars : RecalcLayout with 4 dock bars and 8 bars, %.4f ms (goal 2 ms, ratio %.3f)\n", ms(layout),
                ms(layout) / 2.0);

    // Each look is selected before its own timing, and the same top-docked bar is painted under
    // all three.
    for (const char16_t* look : {u"Classic", u"Office XP", u"Office 2003"}) {
        app.SelectSkin(look);
        CTkSizeControlBar* bar = bars[2].get();
        double paint = benchsupport::TimeOf([&] {
            for (long i = 0; i < steps; ++i)
                bar->DoNcPaint();
        });
        // The look's name is matched by content to pick a narrow string, because printf's %s takes
        // char text.
        std::printf("sizebars : docked bar non-client paint (%s), %.4f ms (goal 0.5 ms, ratio %.3f)\n",
                    look == std::u16string(u"Classic") ? "Classic" : look == std::u16string(u"Office XP") ? "Office XP"
                                                                                                          : "Office 2003",
                    ms(paint), ms(paint) / 0.5);
    }
    // The bars are released while the frame still exists.
    bars.clear();
    frame->DestroyWindow();
    return 0;
}
