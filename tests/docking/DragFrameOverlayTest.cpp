/*
 * Tests how frames drawn on the desktop by inversion appear on the composed screen. The first test
 * runs four combinations of desktop lock and DC flags. It inverts one square over a window and one
 * over the bare desktop, compares the sampled pixels with the XOR of the originals, and then
 * undoes the squares by inverting again. The second test drives a real dock drag through queued
 * modal steps, samples the top edge of the drawn frame while the drag is in progress, and finally
 * requires the whole screen to match the picture taken before the drag.
 */
#include <gtest/gtest.h>

#include "platform/framework/DockContext.h"
#include "platform/gdi/Blits.h"
#include "platform/gdi/DeviceContext.h"
#include "platform/gdi/DibSurface.h"
#include "platform/gdi/GdiObjects.h"
#include "platform/gdi/Shapes.h"
#include "platform/user/User.h"
#include "platform/user/WindowDC.h"
#include "platform/user/WindowSurfaces.h"
#include "tests/docking/DockingTestSupport.h"

namespace {

using docktest::DockingTest;
using docktest::SaveSnapshot;
using docktest::ScreenRect;
using platform::ui::TestDriver;

using Pixel = std::uint32_t;

// Only the low 24 bits are kept, so the top byte never affects a comparison.
Pixel ScreenPixel(int x, int y) { return platform::ui::ComposeScreen()->At(x, y) & 0xFFFFFF; }

// PATINVERT with a white brush XORs each pixel with white, which flips every channel; for example,
// 0x404080 becomes 0xBFBF7F. Drawing twice restores the pixel.
void Invert(HDC dc, const RECT& rect)
{
    HGDIOBJ old = SelectObject(dc, GetStockObject(WHITE_BRUSH));
    PatBlt(dc, rect.left, rect.top, rect.right - rect.left, rect.bottom - rect.top, PATINVERT);
    SelectObject(dc, old);
}

// Drawing on the desktop: over the windows while the desktop is locked and the context asks for
// the lock, under them otherwise; and nothing stays once the lock is gone.
TEST_F(DockingTest, DrawingOnTheLockedDesktopGoesOverTheWindowsAndLeavesNoTrace)
{
    CFrameWnd* frame = MakeFrame(100, 80, 480, 320);
    // Pumping first lets the frame and view paint before any pixel is sampled.
    TestDriver::PumpUntilIdle();
    RECT client = ScreenRect(view);
    POINT onWindow{client.left + 40, client.top + 40};
    POINT offWindow{20, 20}; // the bare desktop
    // A 20-pixel square centred 40 pixels inside the view's top-left corner.
    const RECT frameRect{onWindow.x - 10, onWindow.y - 10, onWindow.x + 10, onWindow.y + 10};
    const RECT desktopRect{10, 10, 30, 30};
    Pixel window = ScreenPixel(onWindow.x, onWindow.y);
    Pixel desktop = ScreenPixel(offWindow.x, offWindow.y);

    struct Case {
        const char* name;
        bool lock;
        DWORD flags;
        bool overWindows;
        int draws;        // a frame drawn once is left behind; twice, it is taken away
        bool unlockFirst; // the lock goes before the second look
    };
    const Case cases[] = {
        {"locked, asking for the lock: over the windows", true, DCX_WINDOW | DCX_CACHE | DCX_LOCKWINDOWUPDATE, true, 2, false},
        {"a frame left behind goes with the lock", true, DCX_WINDOW | DCX_CACHE | DCX_LOCKWINDOWUPDATE, true, 1, true},
        {"not asking for the lock: under them", true, DCX_WINDOW | DCX_CACHE, false, 2, false},
        {"not locked: under them", false, DCX_WINDOW | DCX_CACHE | DCX_LOCKWINDOWUPDATE, false, 2, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        HWND desktopWindow = GetDesktopWindow();
        if (c.lock) {
            ASSERT_TRUE(LockWindowUpdate(desktopWindow));
        }
        HDC dc = GetDCEx(desktopWindow, nullptr, c.flags);
        ASSERT_NE(dc, nullptr);
        Invert(dc, frameRect);
        Invert(dc, desktopRect);
        GdiFlush();
        // Only the cases that draw over the windows may change the pixel over the window.
        EXPECT_EQ(ScreenPixel(onWindow.x, onWindow.y), c.overWindows ? (window ^ 0xFFFFFFu) : window);
        EXPECT_EQ(ScreenPixel(offWindow.x, offWindow.y), desktop ^ 0xFFFFFFu) << "the bare desktop shows it either way";
        if (c.overWindows && c.draws == 2)
            SaveSnapshot(nullptr, "docking-drag-overlay-during");
        // A second inversion erases both squares. The single-draw case leaves them in place, to
        // show that releasing the lock clears the one over the window.
        if (c.draws == 2) {
            Invert(dc, frameRect);
            Invert(dc, desktopRect);
        }
        ReleaseDC(desktopWindow, dc);
        if (c.lock)
            LockWindowUpdate(nullptr);
        // The window pixel must be back to its original value in every case. The desktop pixel is
        // checked only after a double draw, since a single draw leaves that square inverted.
        EXPECT_EQ(ScreenPixel(onWindow.x, onWindow.y), window);
        if (c.draws == 2) {
            EXPECT_EQ(ScreenPixel(offWindow.x, offWindow.y), desktop);
        }
    }
    frame->DestroyWindow();
}

// A real drag: the frame it draws shows over the frame window it passes, and is gone after.
TEST_F(DockingTest, TheDockDragFrameShowsOverTheWindowItCrosses)
{
    auto [frameWnd, testBar] = FrameWithTopBar();
    CFrameWnd* frame = frameWnd;
    docktest::TestBar* bar = testBar;
    TestDriver::PumpUntilIdle();
    auto before = platform::ui::ComposeScreen();
    RECT start = ScreenRect(bar->m_hWnd);
    POINT grip{start.left + 10, start.top + 5};
    POINT to{grip.x + 150, grip.y + 120}; // over the frame's view, away from its edges
    int changed = 0, wrong = 0;
    RECT drawn{};
    // Steps queued before StartDrag run in order inside its modal loop: the first moves the mouse,
    // and the second inspects the screen and ends the drag with Escape.
    TestDriver::QueueModalStep([&](HWND) { TestDriver::MoveMouse(to); });
    TestDriver::QueueModalStep([&](HWND) {
        // The context's last drawn rectangle marks where the drag frame currently is.
        drawn = bar->m_pDockContext->m_rectLast;
        auto during = platform::ui::ComposeScreen();
        // Along the frame's top edge: each pixel is the one before, or it inverted.
        for (int x = drawn.left; x < drawn.right; ++x) {
            Pixel was = before->At(x, drawn.top) & 0xFFFFFF, now = during->At(x, drawn.top) & 0xFFFFFF;
            if (now != was)
                ++changed, wrong += now != (was ^ 0xFFFFFFu);
        }
        SaveSnapshot(nullptr, "docking-drag-frame-over-window-screen");
        TestDriver::PressKey(VK_ESCAPE);
    });
    // StartDrag returns only when its modal loop ends, so drawn, changed and wrong are already set
    // below.
    bar->m_pDockContext->StartDrag(grip);
    RECT frameRect = ScreenRect(frame->m_hWnd);
    RECT inside{};
    ASSERT_TRUE(IntersectRect(&inside, &drawn, &frameRect)) << "the frame passes over the window";
    // More than a third of the edge must show the frame; a frame 120 pixels wide needs at least 41
    // changed pixels.
    EXPECT_GT(changed, (drawn.right - drawn.left) / 3) << "the frame is seen over the window";
    EXPECT_EQ(wrong, 0);
    TestDriver::PumpUntilIdle();
    auto after = platform::ui::ComposeScreen();
    int left = 0;
    // The whole screen is compared pixel by pixel, so any trace of the drag frame left anywhere is
    // counted.
    for (int y = 0; y < after->Height(); ++y)
        for (int x = 0; x < after->Width(); ++x)
            left += (after->At(x, y) & 0xFFFFFF) != (before->At(x, y) & 0xFFFFFF);
    EXPECT_EQ(left, 0) << "pixels left changed after the drag";
}

} // namespace
