// The log window as the program shows it: a plain frame on the X11 screen with the log bar docked
// at the bottom and a label progress bar over the status bar's first pane, while a worker thread
// logs and sets progress. What the X server shows is read back with XGetImage.

#include <gtest/gtest.h>

#include <atomic>
#include <functional>
#include <memory>
#include <thread>

#include "controls/LabelProgressCtrl.h"
#include "controls/LabelProgressPainter.h"
#include "logsink/LogSink.h"
#include "platform/controls/Controls.h"
#include "platform/display/TestDriver.h"
#include "platform/display/x11/X11Backend.h"
#include "platform/framework/FrameWnd.h"
#include "platform/framework/StatusBar.h"
#include "platform/gdi/DeviceContext.h"
#include "platform/gdi/DibSurface.h"
#include "platform/gdi/GdiObjects.h"
#include "platform/gdi/PngFiles.h"
#include "platform/gdi/Shapes.h"
#include "platform/user/Snapshot.h"
#include "platform/user/User.h"
#include "platform/user/WindowDC.h"
#include "shell/logwindow/ColourListBox.h"
#include "shell/logwindow/LogCBar.h"
#include "tests/support/SnapshotPath.h"
#include "tests/support/VirtualDisplay.h"

#include <X11/Xlib.h>
#include <X11/Xutil.h>

namespace {

using platform::ui::TestDriver;

constexpr UINT ProgressId = 413;
constexpr UINT LogBarId = 114;

// The frame's place on the screen: all of it lies inside Xvfb's 1024 x 768.
constexpr int FrameLeft = 40, FrameTop = 40, FrameWidth = 640, FrameHeight = 440;

class LogWindowOnXvfb : public ::testing::Test {
protected:
    void SetUp() override
    {
        if (display.Name().empty())
            GTEST_SKIP() << "Xvfb did not start";
        ASSERT_TRUE(platform::ui::StartX11Backend(display.Name().c_str()));
        started = true;
        platform::ui::InstallDrawing();
        platform::EnsureControlClasses();
        peer = XOpenDisplay(display.Name().c_str());
        ASSERT_NE(peer, nullptr);
    }
    void TearDown() override
    {
        logBar.reset();
        if (frame && frame->m_hWnd)
            frame->DestroyWindow();
        TestDriver::PumpUntilIdle();
        CWnd::DeleteTempMap();
        if (peer)
            XCloseDisplay(peer);
        if (started)
            platform::ui::StopX11Backend();
    }

    // What the X server shows of the frame's window now, as a surface.
    std::unique_ptr<platform::ui::DibSurface> Screen()
    {
        unsigned long window = platform::ui::X11WindowOf(frame->m_hWnd);
        if (!window)
            return nullptr;
        XImage* shot = XGetImage(peer, window, 0, 0, FrameWidth, FrameHeight, AllPlanes, ZPixmap);
        if (!shot)
            return nullptr;
        auto picture = std::make_unique<platform::ui::DibSurface>(FrameWidth, FrameHeight);
        for (int y = 0; y < FrameHeight; ++y)
            for (int x = 0; x < FrameWidth; ++x)
                picture->Row(y)[x] = static_cast<platform::ui::Pixel>(XGetPixel(shot, x, y) & 0xFFFFFF);
        XDestroyImage(shot);
        return picture;
    }

    // A child's client rectangle in the frame's window coordinates.
    RECT ClientInFrame(HWND child)
    {
        RECT client{};
        GetClientRect(child, &client);
        MapWindowPoints(child, nullptr, reinterpret_cast<POINT*>(&client), 2);
        RECT window{};
        GetWindowRect(frame->m_hWnd, &window);
        OffsetRect(&client, -window.left, -window.top);
        return client;
    }

    static int CountColour(const platform::ui::DibSurface& picture, const RECT& area, COLORREF colour)
    {
        int count = 0;
        for (int y = area.top; y < area.bottom; ++y)
            for (int x = area.left; x < area.right; ++x)
                count += platform::ui::ColorFromPixel(picture.At(x, y)) == colour;
        return count;
    }

    testsupport::VirtualDisplay display;
    bool started = false;
    Display* peer = nullptr;
    CFrameWnd* frame = nullptr; // deletes itself when its window goes
    CStatusBar status;
    CLabelProgressCtrl progress;
    std::unique_ptr<CLogCBar> logBar;
};

TEST_F(LogWindowOnXvfb, APlainFrameShowsAWorkersColouredLinesAndItsProgressText)
{
    frame = new CFrameWnd;
    ASSERT_TRUE(frame->CreateEx(0, nullptr, u"Log window under X", WS_OVERLAPPEDWINDOW | WS_CLIPCHILDREN, FrameLeft,
                                FrameTop, FrameWidth, FrameHeight, nullptr, nullptr));
    // The status bar before the dock bars, so it lies below the docked log.
    ASSERT_TRUE(status.Create(frame));
    const UINT indicators[] = {ID_SEPARATOR, ID_SEPARATOR};
    ASSERT_TRUE(status.SetIndicators(indicators, 2));
    status.SetPaneInfo(1, ID_SEPARATOR, SBPS_NORMAL, 140);
    status.SetPaneText(1, u"No tasks in queue");
    frame->EnableDocking(CBRS_ALIGN_ANY);

    logBar = std::make_unique<CLogCBar>();
    ASSERT_TRUE(logBar->Create(u"Log window", frame, LogBarId, WS_CHILD | WS_VISIBLE | CBRS_BOTTOM));
    logBar->SetBarStyle(logBar->GetBarStyle() | CBRS_SIZE_DYNAMIC);
    logBar->EnableDocking(CBRS_ALIGN_ANY);
    frame->DockControlBar(logBar.get(), AFX_IDW_DOCKBAR_BOTTOM);
    logBar->m_szHorz = CSize(FrameWidth, 160);
    frame->ShowWindow(SW_SHOW);
    for (int i = 0; i < 3; ++i) {
        frame->RecalcLayout();
        TestDriver::PumpUntilIdle();
    }
    // The progress bar lies over the first pane, as the main frame places it.
    RECT pane{};
    status.GetItemRect(0, &pane);
    ASSERT_GT(pane.right - pane.left, 100);
    ASSERT_TRUE(progress.Create(WS_CHILD | WS_VISIBLE | PBS_SMOOTH, pane, &status, ProgressId));
    TestDriver::PumpUntilIdle();

    // The worker reaches both windows only through messages, as a running task does.
    HWND bar = progress.m_hWnd;
    std::atomic<bool> done{false};
    std::thread worker([&] {
        LogPrint(u"Starting task...");
        SendMessageW(bar, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(u"Copy"));
        SendMessageW(bar, PBM_SETRANGE32, 0, 200);
        for (int position = 0; position <= 100; position += 10) {
            LogPrint(u"    Copying file %d of 10", position / 10);
            SendMessageW(bar, PBM_SETPOS, static_cast<WPARAM>(position), 0);
        }
        LogPrint(u"  Add task '%s' to queue", u"Documents");
        LogPrint(u"    Copying report.doc");
        LogPrint(u"  Warning: file skipped");
        LogPrint(u"  Error: cannot open 'locked.db'");
        LogPrint(u"Stage %d/%d, compress", 2, 3);
        done = true;
    });
    bool finished = TestDriver::PumpUntil([&] { return done.load(); }, 20000);
    worker.join();
    ASSERT_TRUE(finished);
    TestDriver::PumpUntilIdle();
    EXPECT_EQ(logBar->m_wndList.GetCount(), 1 + 11 + 5);

    // The X server shows what the frame drew, pixel for pixel.
    auto surface = platform::ui::WindowImage(frame->m_hWnd);
    ASSERT_TRUE(surface);
    std::unique_ptr<platform::ui::DibSurface> screen;
    bool shown = TestDriver::PumpUntil([&] {
        screen = Screen();
        if (!screen)
            return false;
        for (int y = 0; y < FrameHeight; ++y)
            for (int x = 0; x < FrameWidth; ++x)
                if ((screen->At(x, y) & 0xFFFFFF) != (surface->At(x, y) & 0xFFFFFF))
                    return false;
        return true;
    }, 5000);
    ASSERT_TRUE(screen);
    EXPECT_TRUE(platform::ui::SavePng(*screen, testsupport::SnapshotPath("logwindow", "logframe-xvfb-worker")));
    EXPECT_TRUE(shown) << "the screen differs from the frame's surface";

    // The last lines, in their colours, in the log's list.
    RECT list = ClientInFrame(logBar->m_wndList.m_hWnd);
    for (int colour : {13, 15, 3, 10, 0}) {
        SCOPED_TRACE(colour);
        EXPECT_GT(CountColour(*screen, list, ListBoxPalette[colour]), 10);
    }

    // "Copy: 50%" across the edge of the filled half: its text in the window colour on the bar
    // and in the bar's colour on the rest, exactly as the bar paints it.
    RECT inside = ClientInFrame(bar);
    RECT client{};
    GetClientRect(bar, &client);
    int middle = inside.left + client.right / 2;
    COLORREF barColour = GetSysColor(COLOR_HIGHLIGHT), window = GetSysColor(COLOR_WINDOW);
    EXPECT_GT(CountColour(*screen, RECT{inside.left, inside.top, middle, inside.bottom}, window), 5);
    EXPECT_GT(CountColour(*screen, RECT{middle, inside.top, inside.right, inside.bottom}, barColour), 5);

    LabelProgressLook look;
    look.client = client;
    look.numerator = 100;
    look.denominator = 200;
    look.label = u"Copy";
    look.bar = barColour;
    look.background = window;
    look.textOnBar = window;
    look.textOnBackground = barColour;
    look.textFormat = DT_CENTER | DT_VCENTER | DT_SINGLELINE;
    look.font = reinterpret_cast<HFONT>(status.SendMessage(WM_GETFONT)); // the bar draws in its parent's font
    HDC screenDC = GetDC(nullptr);
    HDC memory = CreateCompatibleDC(screenDC);
    HBITMAP bitmap = CreateCompatibleBitmap(screenDC, client.right, client.bottom);
    ReleaseDC(nullptr, screenDC);
    HGDIOBJ old = SelectObject(memory, bitmap);
    PaintLabelProgress(memory, look);
    int differing = 0;
    for (int y = 0; y < client.bottom; ++y)
        for (int x = 0; x < client.right; ++x)
            differing += GetPixel(memory, x, y) != platform::ui::ColorFromPixel(screen->At(inside.left + x, inside.top + y));
    SelectObject(memory, old);
    DeleteObject(bitmap);
    DeleteDC(memory);
    EXPECT_EQ(differing, 0) << "the progress bar on the screen is not \"Copy: 50%\"";
}

} // namespace
