#pragma once
// Compares what a top-level window shows now with what it shows once everything in it is painted
// again: a repaint that a change left out differs.

#include <string>

#include "platform/display/TestDriver.h"
#include "platform/gdi/DibSurface.h"
#include "platform/user/Snapshot.h"
#include "platform/user/User.h"

namespace testsupport {

// The pixels that differ, and where the first one is (in the window's coordinates).
struct PaintDifference {
    int pixels = 0;
    POINT first{-1, -1};
};

inline PaintDifference DifferenceFromAFreshPaint(HWND topLevel)
{
    using platform::ui::TestDriver;
    TestDriver::PumpUntilIdle();
    PaintDifference result;
    auto shown = platform::ui::WindowImage(topLevel);
    if (!shown)
        return result;
    platform::ui::DibSurface before(shown->Width(), shown->Height());
    for (int y = 0; y < shown->Height(); ++y)
        for (int x = 0; x < shown->Width(); ++x)
            before.Row(y)[x] = shown->At(x, y);
    RedrawWindow(topLevel, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_FRAME | RDW_ALLCHILDREN | RDW_UPDATENOW);
    TestDriver::PumpUntilIdle();
    auto fresh = platform::ui::WindowImage(topLevel);
    for (int y = 0; y < fresh->Height() && y < before.Height(); ++y)
        for (int x = 0; x < fresh->Width() && x < before.Width(); ++x)
            if ((fresh->At(x, y) & 0xFFFFFF) != (before.At(x, y) & 0xFFFFFF) && !result.pixels++)
                result.first = POINT{x, y};
    return result;
}

} // namespace testsupport
