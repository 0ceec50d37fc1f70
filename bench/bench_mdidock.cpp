// MDI docking frames: a document's view docked in a bar and back (goal 20 ms), and the frame's
// layout with six docked view bars (goal 2 ms).
// Usage: bench_mdidock [steps] (default 200).

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "bench/BenchSupport.h"
#include "platform/framework/CreateContext.h"
#include "platform/framework/DC.h"
#include "platform/framework/Document.h"
#include "platform/framework/View.h"
#include "platform/user/User.h"
#include "toolkit/MDIChildWndSizeDock.h"
#include "toolkit/MDIFrameWndSizeDock.h"
#include "toolkit/SkinnedApp.h"

namespace {

// A view whose OnDraw paints nothing, so the timings cover docking and layout but no view
// painting.
class BenchView : public CView {
    DECLARE_DYNCREATE(BenchView)

public:
    void OnDraw(CDC*) override {}
};
IMPLEMENT_DYNCREATE(BenchView, CView)

CTkMDIChildWndSizeDock* NewChild(CTkMDIFrameWndSizeDock* frame, CDocument* document)
{
    // Builds one document window whose create context names BenchView and the given document, so
    // Create makes the view attached to that document; returns nullptr if Create fails.
    auto* child = new CTkMDIChildWndSizeDock;
    CCreateContext context;
    context.m_pNewViewClass = RUNTIME_CLASS(BenchView);
    context.m_pCurrentDoc = document;
    if (!child->Create(nullptr, u"Bench", WS_CHILD | WS_OVERLAPPEDWINDOW, CRect(0, 0, 300, 200), frame, &context))
        return nullptr;
    child->InitialUpdateFrame(document, TRUE);
    return child;
}

} // namespace

int main(int argc, char** argv)
{
    // atol gives 0 for text that is not a number, so that case and any negative count fall back to
    // 200 steps.
    long steps = argc > 1 ? std::atol(argv[1]) : 200;
    if (steps <= 0)
        steps = 200;
    benchsupport::WorkFolder work("brimvale-bench-mdidock");
    benchsupport::UseWindowFolders(work.Path());

    CTkSkinnedApp app;
    auto* frame = new CTkMDIFrameWndSizeDock;
    if (!frame->CreateEx(0, nullptr, u"MDI docking benchmark", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0, 1000, 700,
                         nullptr, nullptr)) {
        std::fprintf(stderr, "the frame could not be made\n");
        return 1;
    }
    app.m_pMainWnd = frame;
    std::vector<CDocument*> documents;
    std::vector<CTkMDIChildWndSizeDock*> children;
    // Seven windows: the first six are docked for the layout timing, and the seventh is the one
    // moved in the round trip.
    for (int i = 0; i < 7; ++i) {
        auto* document = new CDocument;
        documents.push_back(document);
        CTkMDIChildWndSizeDock* child = NewChild(frame, document);
        if (!child) {
            std::fprintf(stderr, "a document window could not be made\n");
            return 1;
        }
        children.push_back(child);
    }
    // Turns a loop's total seconds into milliseconds per step, e.g. 0.4 s over 200 steps gives 2
    // ms.
    auto ms = [&](double seconds) { return seconds / static_cast<double>(steps) * 1e3; };

    const DWORD sides[] = {CBRS_ALIGN_LEFT, CBRS_ALIGN_BOTTOM, CBRS_ALIGN_RIGHT};
    CTkMDIChildWndSizeDock* moving = children[6];
    double roundTrip = benchsupport::TimeOf([&] {
        for (long i = 0; i < steps; ++i) {
            // Cycles left, bottom, right through i % 3, and each step undocks again, so the
            // seventh window ends undocked.
            moving->SetDocked(TRUE, sides[i % 3]);
            moving->SetDocked(FALSE);
        }
    });

    // Sides i % 3 put two of the six view bars on each of the left, bottom and right edges.
    for (int i = 0; i < 6; ++i)
        children[static_cast<std::size_t>(i)]->SetDocked(TRUE, sides[i % 3]);
    frame->RecalcLayout();
    double layout = benchsupport::TimeOf([&] {
        for (long i = 0; i < steps; ++i)
            frame->RecalcLayout();
    });

    // Each ratio is the per-step time over its goal, e.g. 10 ms against 20 ms prints 0.500.
    std::printf("mdidock : a view docked and back, %.4f ms (goal 20 ms, ratio %.3f)\n", ms(roundTrip), ms(roundTrip) / 20.0);
    std::printf("mdidock : RecalcLayout with 6 docked view bars, %.4f ms (goal 2 ms, ratio %.3f)\n", ms(layout),
                ms(layout) / 2.0);
    // The documents close with their windows.
    frame->DestroyWindow();
    // The exit status is 0 whether or not the goals were met.
    return 0;
}
