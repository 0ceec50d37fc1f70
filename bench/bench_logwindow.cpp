// The coloured list box as the log fills it: one AddLine with 1,000 lines, with 99,999 and at the
// list's capacity (where it drops its oldest lines first), and one repaint of a full window with
// 100 and with 100,000 lines. Each figure is the median of many single calls; the ratios of the
// large cases to the small ones should stay near 1 (goal: at most 1.2).
// Usage: bench_logwindow [calls per figure] (default 400).

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <thread>
#include <atomic>
#include <vector>

#include "bench/BenchSupport.h"
#include "platform/base/EnvironmentProfile.h"
#include "platform/display/TestDriver.h"
#include "platform/framework/ControlWrappers.h"
#include "platform/gdi/GdiObjects.h"
#include "platform/user/User.h"
#include "platform/user/WindowDC.h"
#include "shell/ColourListBox.h"

namespace {

constexpr int Capacity = 100000;
constexpr DWORD LogStyle = WS_CHILD | WS_VISIBLE | WS_VSCROLL | LBS_OWNERDRAWFIXED | LBS_HASSTRINGS | LBS_NOINTEGRALHEIGHT;
const char16_t* const Line = u"15/01/2026 10:00:00:   Copying C:\\Documents and Settings\\User\\My Documents\\report.doc";

double Median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

struct Log {
    CWnd host;
    CColourListBox list;
    HFONT font = nullptr;

    explicit Log(int lines)
    {
        host.CreateEx(0, nullptr, u"Log", WS_POPUP | WS_VISIBLE, 0, 0, 640, 400, nullptr, nullptr);
        list.Create(LogStyle, RECT{0, 0, 640, 400}, &host, 127);
        LOGFONTW logFont{};
        logFont.lfHeight = 12;
        std::u16string(u"Tahoma").copy(logFont.lfFaceName, 6);
        font = CreateFontIndirectW(&logFont);
        list.SetFont(font);
        Fill(lines);
        list.SetTopIndex(std::max(0, list.GetCount() - 1));
        platform::ui::TestDriver::PumpUntilIdle();
    }
    ~Log()
    {
        host.DestroyWindow();
        DeleteObject(font);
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

// A worker adds lines through the list's window while this thread pumps its messages.
double LinesPerSecondFromWorker(int lines)
{
    Log log(0);
    std::atomic<bool> done{false};
    double seconds = benchsupport::TimeOf([&] {
        std::thread worker([&] {
            for (int i = 0; i < lines; ++i)
                log.list.AddLine(i % 16, 1, Line);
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
                LinesPerSecondFromWorker(calls * 10));
    return 0;
}
