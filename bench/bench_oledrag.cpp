// One step of the drag-and-drop loop: a mouse move read by the loop, the target under the cursor
// found and asked (enter or over, through the framework's drop target), the source asked whether
// to go on and for its feedback, and the cursor set. The cursor crosses between two windows, so
// half the steps leave one target and enter the other. Prints the time per step against the
// goal of 0.2 ms.
// Usage: bench_oledrag [steps] (default 20000).

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>

#include "platform/base/GlobalMemory.h"
#include "platform/display/TestDriver.h"
#include "platform/framework/OleDataSource.h"
#include "platform/framework/OleDropTarget.h"
#include "platform/framework/Wnd.h"
#include "platform/user/User.h"
#include "platform/user/WindowDC.h"

namespace {

constexpr double GoalSeconds = 0.0002;

class Target : public COleDropTarget {
public:
    DROPEFFECT OnDragEnter(CWnd*, COleDataObject* data, DWORD, CPoint) override { return Answer(data); }
    DROPEFFECT OnDragOver(CWnd*, COleDataObject* data, DWORD, CPoint) override { return Answer(data); }
    BOOL OnDrop(CWnd*, COleDataObject*, DROPEFFECT, CPoint) override { return TRUE; }
    DROPEFFECT Answer(COleDataObject* data) { return data->IsDataAvailable(format) ? DROPEFFECT_COPY : DROPEFFECT_NONE; }
    CLIPFORMAT format = 0;
};

} // namespace

int main(int argc, char** argv)
{
    using platform::ui::TestDriver;
    int steps = argc > 1 ? std::max(2, std::atoi(argv[1])) : 20000;
    platform::ui::InstallDrawing();
    CWnd left, right;
    left.CreateEx(0, nullptr, u"Left", WS_POPUP | WS_VISIBLE, 0, 0, 300, 300, nullptr, nullptr);
    right.CreateEx(0, nullptr, u"Right", WS_POPUP | WS_VISIBLE, 300, 0, 300, 300, nullptr, nullptr);
    auto format = static_cast<CLIPFORMAT>(RegisterClipboardFormatW(u"Bench item"));
    Target leftTarget, rightTarget;
    leftTarget.format = rightTarget.format = format;
    leftTarget.Register(&left);
    rightTarget.Register(&right);
    TestDriver::Press(WM_LBUTTONDOWN, POINT{150, 150});
    TestDriver::PumpUntilIdle();

    auto* data = new COleDataSource;
    HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE, 64);
    std::memset(GlobalLock(block), 1, 64);
    GlobalUnlock(block);
    data->CacheGlobalData(format, block);
    int moved = 0;
    auto start = std::chrono::steady_clock::now();
    // Each dry queue moves the cursor once more, alternately over each window; the last releases.
    std::function<void(HWND)> step = [&](HWND) {
        if (++moved >= steps) {
            TestDriver::Release(WM_LBUTTONDOWN, POINT{450, 150});
            return;
        }
        TestDriver::MoveMouse(POINT{moved % 4 < 2 ? 100 + moved % 2 : 400 + moved % 2, 150});
        TestDriver::QueueModalStep(step);
    };
    TestDriver::QueueModalStep(step);
    DROPEFFECT effect = data->DoDragDrop(DROPEFFECT_COPY);
    double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    data->InternalRelease();
    double perStep = seconds / moved;
    std::printf("drag-loop step between two drop targets: %.4f ms per step over %d steps (goal %.1f ms), effect %lu\n",
                perStep * 1000, moved, GoalSeconds * 1000, static_cast<unsigned long>(effect));
    return perStep <= GoalSeconds && effect == DROPEFFECT_COPY ? 0 : 1;
}
