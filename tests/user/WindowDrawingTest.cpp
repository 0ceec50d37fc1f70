/*
 * Tests that painting through the window manager lands in each window's surface and in the
 * composed screen, and that clipping, window regions and repaints keep it right. One registered
 * class sends WM_PAINT to a per-window painter lambda held in a static map. MakeWindow parks the
 * painter in pendingPainter, WM_NCCREATE moves it into the map under the new handle, and
 * WM_NCDESTROY erases it. Tests read pixels back through WindowImage, ComposeScreen, PNG snapshots
 * or GetPixel and compare them with fills, frame colours or a fresh paint. Every test except the
 * desktop one calls InstallDrawing before it creates windows.
 */
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <memory>

#include "platform/display/TestDriver.h"
#include "platform/gdi/Blits.h"
#include "platform/gdi/DeviceContext.h"
#include "platform/gdi/DibSurface.h"
#include "platform/gdi/ImageList.h"
#include "platform/gdi/Regions.h"
#include "platform/gdi/Shapes.h"
#include "platform/user/DragImage.h"
#include "platform/user/NonClientPainter.h"
#include "platform/user/Snapshot.h"
#include "platform/user/User.h"
#include "platform/user/WindowDC.h"
#include "platform/user/WindowRegions.h"
#include "platform/user/WindowSurfaces.h"
#include "tests/support/FreshPaint.h"
#include "tests/support/TestSupport.h"

using platform::ui::TestDriver;

namespace {

// A function-local static, so the map is built on first use; keyed by handle so each window keeps
// its own painter.
std::map<HWND, std::function<void(HDC, const RECT&)>>& Painters()
{
    static std::map<HWND, std::function<void(HDC, const RECT&)>> painters;
    return painters;
}
// Carries the painter from MakeWindow to the window's WM_NCCREATE, which arrives inside
// CreateWindowExW before the handle is returned. Only one creation may be in flight at a time, or
// a nested one would take the wrong painter.
std::function<void(HDC, const RECT&)> pendingPainter;

LRESULT PaintingProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    // std::exchange moves the painter in and leaves pendingPainter empty, so a later window made
    // with a null painter inherits nothing. Such windows get no map entry and show only the class
    // background.
    if (message == WM_NCCREATE && pendingPainter)
        Painters()[hwnd] = std::exchange(pendingPainter, nullptr);
    if (message == WM_PAINT) {
        PAINTSTRUCT ps;
        HDC dc = BeginPaint(hwnd, &ps);
        // Windows with no entry or an empty function still go through BeginPaint and EndPaint,
        // which validate the update region and erase the background, so WM_PAINT does not keep
        // coming.
        if (auto it = Painters().find(hwnd); it != Painters().end() && it->second)
            it->second(dc, ps.rcPaint);
        EndPaint(hwnd, &ps);
        return 0;
    }
    // WM_NCDESTROY is the last message a window gets, so erasing here keeps stale handles out of
    // the map for a later window that might reuse one.
    if (message == WM_NCDESTROY)
        Painters().erase(hwnd);
    return DefWindowProcW(hwnd, message, wParam, lParam);
}

// The rectangle is left, top, right, bottom and becomes position plus size, e.g. {50, 40, 250,
// 190} is a 200x150 window at (50, 40). exStyle defaults to none.
HWND MakeWindow(DWORD style, HWND parent, RECT r, std::function<void(HDC, const RECT&)> painter, DWORD exStyle = 0)
{
    // The lambda runs once per process, so the class is registered a single time however many
    // windows the tests make.
    static bool registered = [] {
        WNDCLASSEXW wc{};
        wc.cbSize = sizeof wc;
        wc.lpfnWndProc = PaintingProc;
        // COLOR_WINDOW + 1 is the Win32 way to name a system colour as a class brush, so erasing
        // fills with GetSysColor(COLOR_WINDOW), as the first test checks.
        wc.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_WINDOW + 1);
        wc.lpszClassName = u"GdiTestWindow";
        return RegisterClassExW(&wc) != 0;
    }();
    EXPECT_TRUE(registered);
    pendingPainter = std::move(painter);
    // A child's HMENU slot carries its control id, here 1; top-level windows pass nullptr, meaning
    // no menu.
    HMENU id = (style & WS_CHILD) ? reinterpret_cast<HMENU>(1) : nullptr;
    return CreateWindowExW(exStyle, u"GdiTestWindow", u"Drawing test", style, r.left, r.top, r.right - r.left,
        r.bottom - r.top, parent, id, nullptr, nullptr);
}

// Masks off the top byte so alpha or padding bits in the 32-bit pixel cannot spoil comparisons,
// then hands the rest to ColorFromPixel to get a COLORREF.
COLORREF PixelOf(const platform::ui::DibSurface& image, int x, int y)
{
    return platform::ui::ColorFromPixel(image.At(x, y) & 0xFFFFFF);
}

} // namespace

TEST(WindowDrawing, PaintingReachesTheWindowsSurfaceWithTheClassicFrame)
{
    platform::ui::InstallDrawing();
    HWND hwnd = MakeWindow(WS_OVERLAPPEDWINDOW | WS_VISIBLE, nullptr, {50, 40, 250, 190}, [](HDC dc, const RECT&) {
        RECT r{10, 10, 30, 20};
        HBRUSH red = CreateSolidBrush(RGB(255, 0, 0));
        FillRect(dc, &r, red);
        DeleteObject(red);
    });
    ASSERT_NE(hwnd, nullptr);
    TestDriver::PumpUntilIdle();
    auto image = platform::ui::WindowImage(hwnd);
    ASSERT_TRUE(image);
    // WindowImage spans the whole window, frame included, so its width is the 200 of {50, 40, 250,
    // 190}.
    EXPECT_EQ(image->Width(), 200);
    RECT client{};
    GetClientRect(hwnd, &client);
    POINT origin{0, 0};
    ClientToScreen(hwnd, &origin);
    // The client origin on screen minus the window's screen origin gives the client area's offset
    // inside the image, so client point (15, 15), inside the red {10, 10, 30, 20}, is read at (cx
    // + 15, cy + 15).
    int cx = origin.x - 50;
    int cy = origin.y - 40;
    EXPECT_EQ(PixelOf(*image, cx + 15, cy + 15), RGB(255, 0, 0));
    EXPECT_EQ(PixelOf(*image, cx + 5, cy + 5), GetSysColor(COLOR_WINDOW)); // erased by the class brush
    // The raised outer edge and the caption's first colour.
    EXPECT_EQ(PixelOf(*image, 0, 0), GetSysColor(COLOR_3DLIGHT));
    // (199, 149) is the last pixel of the 200x150 image, the bottom-right of the frame.
    EXPECT_EQ(PixelOf(*image, 199, 149), GetSysColor(COLOR_3DDKSHADOW));
    COLORREF captionStart = PixelOf(*image, 5, 8);
    // Either caption colour passes, because the test does not control whether the window became
    // active.
    EXPECT_TRUE(captionStart == GetSysColor(COLOR_ACTIVECAPTION) || captionStart == GetSysColor(COLOR_INACTIVECAPTION));
    DestroyWindow(hwnd);
}

TEST(WindowDrawing, ChildrenAreClippedFromParentsThatAskForIt)
{
    platform::ui::InstallDrawing();
    auto black = [](HDC dc, const RECT&) {
        RECT all{0, 0, 500, 500};
        FillRect(dc, &all, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
    };
    // WS_CLIPCHILDREN takes the child's area out of the parent's DC. Both painters fill 500x500,
    // far past either window, so only clipping keeps each one to its own pixels.
    HWND parent = MakeWindow(WS_POPUP | WS_VISIBLE | WS_CLIPCHILDREN, nullptr, {0, 0, 100, 100}, black);
    HWND child = MakeWindow(WS_CHILD | WS_VISIBLE, parent, {20, 20, 60, 60}, [](HDC dc, const RECT&) {
        RECT all{0, 0, 500, 500};
        HBRUSH green = CreateSolidBrush(RGB(0, 255, 0));
        FillRect(dc, &all, green);
        DeleteObject(green);
    });
    ASSERT_NE(child, nullptr);
    TestDriver::PumpUntilIdle();
    // The parent repaints after the child: the child's area stays green.
    InvalidateRect(parent, nullptr, TRUE);
    UpdateWindow(parent);
    auto image = platform::ui::WindowImage(parent);
    ASSERT_TRUE(image);
    EXPECT_EQ(PixelOf(*image, 10, 10), RGB(0, 0, 0));
    EXPECT_EQ(PixelOf(*image, 30, 30), RGB(0, 255, 0));
    // (70, 70) is past the child's {20, 20, 60, 60} though inside its 500x500 fill.
    EXPECT_EQ(PixelOf(*image, 70, 70), RGB(0, 0, 0)); // the child drew nothing outside itself
    auto childImage = platform::ui::WindowImage(child);
    // 60 - 20 gives the child's width of 40.
    EXPECT_EQ(childImage->Width(), 40);
    // Destroying the parent takes the child with it.
    DestroyWindow(parent);
}

TEST(WindowDrawing, GetDCDrawsOutsidePaintingAndSnapshotsSaveIt)
{
    platform::ui::InstallDrawing();
    // A null painter gives no map entry, so only the class brush paints this window.
    HWND hwnd = MakeWindow(WS_POPUP | WS_VISIBLE, nullptr, {0, 0, 30, 20}, nullptr);
    TestDriver::PumpUntilIdle();
    HDC dc = GetDC(hwnd);
    ASSERT_NE(dc, nullptr);
    // Drawn through GetDC outside WM_PAINT, so the pixel lives only in the window's surface until
    // something repaints it.
    SetPixel(dc, 3, 4, RGB(1, 2, 3));
    EXPECT_EQ(WindowFromDC(dc), hwnd);
    // ReleaseDC returns 1 when the DC was released.
    EXPECT_EQ(ReleaseDC(hwnd, dc), 1);
    auto file = testsupport::ScratchFolder("snap") / "window.png";
    ASSERT_TRUE(platform::ui::SnapshotWindow(hwnd, file));
    auto saved = platform::ui::LoadPng(file);
    ASSERT_TRUE(saved);
    // The pixel written through GetDC survives the PNG round trip at the same position.
    EXPECT_EQ(PixelOf(*saved, 3, 4), RGB(1, 2, 3));
    auto screen = testsupport::ScratchFolder("snap") / "screen.png";
    ASSERT_TRUE(platform::ui::SnapshotScreen(screen));
    auto whole = platform::ui::LoadPng(screen);
    ASSERT_TRUE(whole);
    EXPECT_EQ(whole->Width(), GetSystemMetrics(SM_CXSCREEN));
    // The frameless popup sits at the screen origin, so window pixel (3, 4) is screen pixel (3,
    // 4).
    EXPECT_EQ(PixelOf(*whole, 3, 4), RGB(1, 2, 3));
    DestroyWindow(hwnd);
}

TEST(WindowDrawing, TheComposedScreenCanLeaveOneWindowOut)
{
    platform::ui::InstallDrawing();
    HWND below = MakeWindow(WS_POPUP | WS_VISIBLE, nullptr, {0, 0, 30, 20}, nullptr);
    // Created later, so it lies above the first window (a new window starts on top); the two
    // overlap over {10, 5, 30, 20} on screen.
    HWND above = MakeWindow(WS_POPUP | WS_VISIBLE, nullptr, {10, 5, 40, 25}, nullptr);
    TestDriver::PumpUntilIdle();
    for (auto [hwnd, colour] : {std::pair{below, RGB(200, 0, 0)}, std::pair{above, RGB(0, 0, 200)}}) {
        HDC dc = GetDC(hwnd);
        // Both windows are 30x20, so this rectangle fills each one's whole client area.
        RECT all{0, 0, 30, 20};
        HBRUSH brush = CreateSolidBrush(colour);
        FillRect(dc, &all, brush);
        DeleteObject(brush);
        ReleaseDC(hwnd, dc);
    }
    auto all = platform::ui::ComposeScreen();
    // Composes the screen as if the given window were absent.
    auto behind = platform::ui::ComposeScreen(above);
    // Screen (15, 10) lies in both windows, and the upper one wins.
    EXPECT_EQ(PixelOf(*all, 15, 10), RGB(0, 0, 200));
    EXPECT_EQ(PixelOf(*behind, 15, 10), RGB(200, 0, 0)) << "what the upper window covers";
    // Screen (35, 22) lies only in the upper window; with it left out, the desktop shows through.
    EXPECT_EQ(PixelOf(*all, 35, 22), RGB(0, 0, 200));
    EXPECT_NE(PixelOf(*behind, 35, 22), RGB(0, 0, 200)) << "the desktop past the lower window";
    // Screen (5, 5) is only in the lower window, so leaving the upper one out does not change it.
    EXPECT_EQ(PixelOf(*behind, 5, 5), PixelOf(*all, 5, 5)) << "the rest as it is";
    DestroyWindow(above);
    DestroyWindow(below);
}

TEST(WindowDrawing, DragImageShowsAndLeavesNoTrace)
{
    platform::ui::InstallDrawing();
    HWND hwnd = MakeWindow(WS_POPUP | WS_VISIBLE, nullptr, {0, 0, 40, 40}, nullptr);
    TestDriver::PumpUntilIdle();
    HIMAGELIST list = ImageList_Create(4, 4, ILC_COLOR24 | ILC_MASK, 1, 1);
    // The bitmap starts with undefined bits; the memory DC below fills all 4x4 pixels red.
    HBITMAP red = CreateBitmap(4, 4, 1, 32, nullptr);
    HDC memory = CreateCompatibleDC(nullptr);
    HGDIOBJ old = SelectObject(memory, red);
    RECT all{0, 0, 4, 4};
    HBRUSH brush = CreateSolidBrush(RGB(255, 0, 0));
    FillRect(memory, &all, brush);
    DeleteObject(brush);
    // Restores the DC's original bitmap before deleting the DC, so the red bitmap is free to be
    // added to the list.
    SelectObject(memory, old);
    DeleteDC(memory);
    ImageList_Add(list, red, nullptr);
    // The reference picture taken before any drag drawing, for every later comparison.
    auto before = platform::ui::WindowImage(hwnd);
    // The hotspot (1, 1) sits one pixel in from the image's corner, so entering at (10, 10) puts
    // the 4x4 image over (9, 9) to (12, 12) and pixel (9, 9) turns red.
    ASSERT_TRUE(ImageList_BeginDrag(list, 0, 1, 1));
    ASSERT_TRUE(ImageList_DragEnter(hwnd, 10, 10));
    EXPECT_EQ(PixelOf(*platform::ui::WindowImage(hwnd), 9, 9), RGB(255, 0, 0));
    // After the move the image covers (19, 19) to (22, 22); its old spot must be restored.
    ImageList_DragMove(20, 20);
    auto moved = platform::ui::WindowImage(hwnd);
    EXPECT_EQ(PixelOf(*moved, 9, 9), PixelOf(*before, 9, 9));
    EXPECT_EQ(PixelOf(*moved, 19, 19), RGB(255, 0, 0));
    // Hiding the drag image restores the pixels it covered.
    ImageList_DragShowNolock(FALSE);
    EXPECT_EQ(PixelOf(*platform::ui::WindowImage(hwnd), 19, 19), PixelOf(*before, 19, 19));
    ImageList_DragShowNolock(TRUE);
    ImageList_DragLeave(hwnd);
    ImageList_EndDrag();
    auto after = platform::ui::WindowImage(hwnd);
    // Compares raw values of all 40x40 pixels, not only the masked colour, so any trace left by
    // the drag fails.
    for (int y = 0; y < 40; ++y)
        for (int x = 0; x < 40; ++x)
            ASSERT_EQ(after->At(x, y), before->At(x, y)) << x << "," << y;
    ImageList_Destroy(list);
    DeleteObject(red);
    DestroyWindow(hwnd);
}

TEST(WindowDrawing, AWindowRegionLimitsWhereTheWindowDraws)
{
    platform::ui::InstallDrawing();
    // The painter fills black; the GetDC fill below then whitens everything outside painting.
    HWND hwnd = MakeWindow(WS_POPUP | WS_VISIBLE, nullptr, {0, 0, 20, 20}, [](HDC dc, const RECT&) {
        RECT all{0, 0, 20, 20};
        FillRect(dc, &all, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
    });
    TestDriver::PumpUntilIdle();
    HDC dc = GetDC(hwnd);
    RECT all{0, 0, 20, 20};
    FillRect(dc, &all, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
    ReleaseDC(hwnd, dc);
    // With redraw TRUE the window repaints, and the painter's black reaches only the inside of the
    // ellipse, so corner (0, 0) keeps the white from GetDC.
    SetWindowRgn(hwnd, CreateEllipticRgn(0, 0, 20, 20), TRUE);
    TestDriver::PumpUntilIdle();
    auto image = platform::ui::WindowImage(hwnd);
    EXPECT_EQ(PixelOf(*image, 10, 10), RGB(0, 0, 0));
    EXPECT_EQ(PixelOf(*image, 0, 0), RGB(255, 255, 255)); // outside the ellipse nothing was painted
    // GetWindowRgn copies into an existing region, so an empty one is made first and deleted
    // after.
    HRGN copy = CreateRectRgn(0, 0, 0, 0);
    // An ellipse is not a rectangle, so the copy is reported as COMPLEXREGION.
    EXPECT_EQ(GetWindowRgn(hwnd, copy), COMPLEXREGION);
    DeleteObject(copy);
    DestroyWindow(hwnd);
}

TEST(WindowDrawing, TheDesktopsContextDrawsOnTheScreen)
{
    HDC dc = GetDCEx(GetDesktopWindow(), nullptr, DCX_WINDOW | DCX_CACHE | DCX_LOCKWINDOWUPDATE);
    ASSERT_NE(dc, nullptr);
    COLORREF before = GetPixel(dc, 1000, 700);
    // DSTINVERT flips every bit of the destination, so the colour read back is the old one XOR
    // 0xFFFFFF.
    PatBlt(dc, 1000, 700, 2, 2, DSTINVERT);
    EXPECT_EQ(GetPixel(dc, 1000, 700), before ^ 0xFFFFFF);
    PatBlt(dc, 1000, 700, 2, 2, DSTINVERT); // drawn twice, as drag frames are, it is gone
    EXPECT_EQ(GetPixel(dc, 1000, 700), before);
    ReleaseDC(GetDesktopWindow(), dc);
}

// Whatever a closed, moved, resized or hidden window uncovers is painted again, frames included:
// after each change the parent's picture is the one a fresh paint of everything gives.
TEST(WindowDrawing, WhatAChangeUncoversIsPaintedAgainFramesIncluded)
{
    platform::ui::InstallDrawing();
    // Each painter fills 2000x2000, more than any window here, so its colour covers the client
    // area whatever size the window gets.
    auto fill = [](COLORREF colour) {
        return [colour](HDC dc, const RECT&) {
            RECT all{0, 0, 2000, 2000};
            HBRUSH brush = CreateSolidBrush(colour);
            FillRect(dc, &all, brush);
            DeleteObject(brush);
        };
    };
    // parentStyle lets the first case run without WS_CLIPCHILDREN, so the parent painting over its
    // children is checked as well.
    struct Case {
        const char* name;
        DWORD parentStyle;
        std::function<void(HWND parent, HWND view, HWND bar, HWND popup)> change;
    };
    const Case cases[] = {
        {"the bar below the view hides and the view takes its place", 0,
         [](HWND, HWND view, HWND bar, HWND) {
             ShowWindow(bar, SW_HIDE);
             // 160 is the parent's whole client height (the frameless popup spans 180 - 20), so
             // the view grows over the bar's old place.
             SetWindowPos(view, nullptr, 0, 0, 200, 160, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
         }},
        {"the bar comes back and the view gives it room", WS_CLIPCHILDREN,
         [](HWND, HWND view, HWND bar, HWND) {
             ShowWindow(bar, SW_HIDE);
             SetWindowPos(view, nullptr, 0, 0, 200, 160, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
             // Pumping here lets the enlarged view paint before it shrinks, so the second change
             // uncovers pixels that were already painted.
             TestDriver::PumpUntilIdle();
             SetWindowPos(view, nullptr, 0, 0, 200, 100, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
             ShowWindow(bar, SW_SHOW);
         }},
        {"a splitter moves: the view shrinks and the bar moves up", WS_CLIPCHILDREN,
         [](HWND, HWND view, HWND bar, HWND) {
             SetWindowPos(view, nullptr, 0, 0, 200, 80, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
             // The bar moves up to y 80 with height 80, keeping its bottom at 160.
             SetWindowPos(bar, nullptr, 0, 80, 200, 80, SWP_NOZORDER | SWP_NOACTIVATE);
         }},
        {"the view moves without changing size", WS_CLIPCHILDREN,
         [](HWND, HWND view, HWND, HWND) { SetWindowPos(view, nullptr, 8, 0, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE); }},
        {"a dialog over the view closes", WS_CLIPCHILDREN, [](HWND, HWND, HWND, HWND popup) { DestroyWindow(popup); }},
        {"a dialog over the view moves away", WS_CLIPCHILDREN,
         [](HWND, HWND, HWND, HWND popup) { SetWindowPos(popup, nullptr, 400, 300, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        HWND parent = MakeWindow(WS_POPUP | WS_VISIBLE | c.parentStyle, nullptr, {20, 20, 220, 180}, fill(RGB(0, 0, 255)));
        HWND view = MakeWindow(WS_CHILD | WS_VISIBLE, parent, {0, 0, 200, 100}, fill(RGB(0, 255, 0)), WS_EX_CLIENTEDGE);
        HWND bar = MakeWindow(WS_CHILD | WS_VISIBLE, parent, {0, 100, 200, 160}, fill(RGB(255, 255, 0)), WS_EX_CLIENTEDGE);
        // A popup with a parent is owned, not a child; on screen {40, 40, 140, 120} it covers part
        // of the view at (20, 20) to (220, 120).
        HWND popup = MakeWindow(WS_POPUP | WS_VISIBLE | WS_DLGFRAME, parent, {40, 40, 140, 120}, fill(RGB(255, 0, 0)));
        TestDriver::PumpUntilIdle();
        c.change(parent, view, bar, popup);
        // Counts the pixels where the parent's current picture differs from a fresh paint of
        // everything and records the first one.
        auto difference = testsupport::DifferenceFromAFreshPaint(parent);
        EXPECT_EQ(difference.pixels, 0) << "first at " << difference.first.x << "," << difference.first.y;
        // One case has already destroyed the popup, so IsWindow avoids destroying it twice.
        if (IsWindow(popup))
            DestroyWindow(popup);
        DestroyWindow(parent);
    }
}
