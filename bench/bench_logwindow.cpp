// The coloured list box inside the log bar as the log fills it: one AddLine with 1,000 lines, with
// 99,999 and at the list's capacity (where it drops its oldest lines first), and one repaint of a
// full window with 100 and with 100,000 lines. Each figure is the median of many single calls; the
// ratios of the large cases to the small ones should stay near 1 (goal: at most 1.2). Then lines
// per second from a worker, added to the list and logged through the sink.
// Usage: bench_logwindow [calls per figure] (default 400).

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <string>
#include <thread>
#include <atomic>
#include <vector>

#include "bench/BenchSupport.h"
#include "logsink/LogSink.h"
#include "platform/base/EnvironmentProfile.h"
#include "platform/display/TestDriver.h"
#include "platform/framework/FrameWnd.h"
#include "platform/user/User.h"
#include "platform/user/WindowDC.h"
#include "shell/logwindow/ColourListBox.h"
#include "shell/logwindow/LogCBar.h"

namespace {

constexpr int Capacity = 100000;
const char16_t* const Line = u"15/01/2026 10:00:00:   Copying C:\\Documents and Settings\\User\\My Documents\\report.doc";

double Median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

// The log bar docked at the bottom of a plain frame, its list about 640 x 400, as the program
// shows it.
struct Log {
    CFrameWnd* frame = new CFrameWnd; // deletes itself with its window
    CLogCBar bar;
    CColourListBox& list = bar.m_wndList;

    explicit Log(int lines)
    {
        frame->CreateEx(0, nullptr, u"Log", WS_OVERLAPPEDWINDOW | WS_CLIPCHILDREN, 0, 0, 660, 520, nullptr, nullptr);
        frame->EnableDocking(CBRS_ALIGN_ANY);
        bar.Create(u"Log window", frame, 114, WS_CHILD | WS_VISIBLE | CBRS_BOTTOM);
        bar.SetBarStyle(bar.GetBarStyle() | CBRS_SIZE_DYNAMIC);
        bar.EnableDocking(CBRS_ALIGN_ANY);
        frame->DockControlBar(&bar, AFX_IDW_DOCKBAR_BOTTOM);
        bar.m_szHorz = CSize(660, 420);
        frame->ShowWindow(SW_SHOW);
        for (int i = 0; i < 3; ++i) {
            frame->RecalcLayout();
            platform::ui::TestDriver::PumpUntilIdle();
        }
        Fill(lines);
        list.SetTopIndex(std::max(0, list.GetCount() - 1));
        platform::ui::TestDriver::PumpUntilIdle();
    }
    ~Log()
    {
        frame->DestroyWindow();
        platform::ui::TestDriver::PumpUntilIdle();
    }

    // Stored lines added directly, as the log would have added them.
    void Fill(int lines)
    {
        list.SendMessage(WM_SETREDRAW, FALSE);
        std::u16string stored = std::u16string(u"\x01\x02") + Line;
        while (list.GetCount() < lines)
            list.AddString(stored.c_str());
        list.SendMessage(WM_SETREDRAW, TRUE);
    }

    // One AddLine and the repaint it causes; the list is put back to `lines` afterwards, untimed.
    double AddOne(int lines)
    {
        double seconds = benchsupport::TimeOf([&] {
            list.AddLine(5, 1, Line);
            list.UpdateWindow();
        });
        while (list.GetCount() > lines)
            list.DeleteString(static_cast<UINT>(list.GetCount() - 1));
        Fill(lines);
        platform::ui::TestDriver::PumpUntilIdle();
        return seconds;
    }

    double RepaintOnce()
    {
        return benchsupport::TimeOf([&] {
            list.Invalidate();
            list.UpdateWindow();
        });
    }
};

double AddLineAt(int lines, int calls)
{
    Log log(lines);
    std::vector<double> times;
    for (int i = 0; i < calls; ++i)
        times.push_back(log.AddOne(lines));
    return Median(times);
}

double RepaintWith(int lines, int calls)
{
    Log log(lines);
    std::vector<double> times;
    for (int i = 0; i < calls; ++i)
        times.push_back(log.RepaintOnce());
    return Median(times);
}

// Lines per second a worker adds, one call each, while this thread pumps the window's messages.
double LinesPerSecondFromWorker(int lines, const std::function<void(Log&, int)>& addLine)
{
    Log log(0);
    std::atomic<bool> done{false};
    double seconds = benchsupport::TimeOf([&] {
        std::thread worker([&] {
            for (int i = 0; i < lines; ++i)
                addLine(log, i);
            done = true;
        });
        platform::ui::TestDriver::PumpUntil([&] { return done.load(); }, 600000);
        worker.join();
    });
    return lines / seconds;
}

} // namespace

int main(int argc, char** argv)
{
    int calls = argc > 1 ? std::max(1, std::atoi(argv[1])) : 400;
    platform::ui::InstallDrawing();
    platform::EnsureControlClasses();
    auto profile = platform::ui::DefaultEnvironment();
    profile.listBoxCapacity = Capacity;
    platform::ui::SetEnvironment(profile);

    double small = AddLineAt(1000, calls);
    double large = AddLineAt(Capacity - 1, calls);
    double full = AddLineAt(Capacity, calls);
    std::printf("AddLine with   1,000 lines: %8.1f us\n", small * 1e6);
    std::printf("AddLine with  99,999 lines: %8.1f us\n", large * 1e6);
    std::printf("AddLine at capacity (%d): %8.1f us (drops the 20 oldest lines first)\n", Capacity, full * 1e6);
    std::printf("ratio 99,999 / 1,000 lines: %.2f (goal: at most 1.2)\n", large / small);
    std::printf("ratio capacity / 1,000 lines: %.2f (goal: at most 1.2)\n", full / small);

    double few = RepaintWith(100, calls);
    double many = RepaintWith(100000, calls);
    std::printf("repaint of a full window with     100 lines: %8.1f us\n", few * 1e6);
    std::printf("repaint of a full window with 100,000 lines: %8.1f us\n", many * 1e6);
    std::printf("ratio 100,000 / 100 lines: %.2f (goal: at most 1.2)\n", many / few);
    std::printf("lines per second added from a worker while the window's thread pumps: %.0f\n",
                LinesPerSecondFromWorker(calls * 10, [](Log& log, int i) { log.list.AddLine(i % 16, 1, Line); }));
    // Through the sink, as the engine logs: colour and stamp on the worker, the line carried to
    // the bar's window and added there.
    std::printf("lines per second logged from a worker (LogPrint) while the window's thread pumps: %.0f\n",
                LinesPerSecondFromWorker(calls * 10, [](Log&, int i) { LogPrint(u"    Copying file %d", i); }));
    return 0;
}
