// The main window's start in process: the document template makes the frame (toolbar, status bar,
// log bar, tray icon) and the task view, which loads the tasks file, and the first paint ends it.
// Timed with no task and with 5,000 tasks, in alternating rounds; the goal is at most 1 second at
// 5,000 (the figure is compared with it, as no other program makes this window).
// Usage: bench_mainframe [rounds] (default 5).

#include <stdlib.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "BrimvaleResources.h"
#include "bench/BenchSupport.h"
#include "engine/BackupTasksList.h"
#include "platform/base/ResourceModule.h"
#include "platform/display/TestDriver.h"
#include "platform/framework/ControlWrappers.h"
#include "platform/framework/DocTemplate.h"
#include "platform/framework/Document.h"
#include "platform/framework/WinApp.h"
#include "platform/user/User.h"
#include "platform/user/WindowDC.h"
#include "shell/mainframe/MainFrame.h"
#include "shell/taskview/QuorvelView.h"

namespace {

class BenchDoc : public CDocument {
    DECLARE_DYNCREATE(BenchDoc)
};
IMPLEMENT_DYNCREATE(BenchDoc, CDocument)

double Median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

// Each task count has its own prefix, so the view finds that tasks file.
std::filesystem::path PrefixWith(int tasks)
{
    char pattern[] = "/tmp/bench-mainframe-XXXXXX";
    std::filesystem::path prefix = mkdtemp(pattern);
    setenv("BRIMVALE_PREFIX", prefix.c_str(), 1);
    theTasksList.Clear();
    for (int i = 0; i < tasks; ++i)
        theTasksList.AddTask((u"Task " + platform::ToUtf16(std::to_string(i))).c_str(), 1);
    theTasksList.SaveTasksList();
    theTasksList.Clear();
    return prefix;
}

double StartOnce(const std::filesystem::path& prefix)
{
    setenv("BRIMVALE_PREFIX", prefix.c_str(), 1);
    CWinApp app(u"Quorvel");
    app.SetRegistryKey(u"Quorvel");
    auto* docTemplate =
        new CSingleDocTemplate(128, RUNTIME_CLASS(BenchDoc), RUNTIME_CLASS(CMainFrame), RUNTIME_CLASS(CQuorvelView));
    app.AddDocTemplate(docTemplate);
    double seconds = benchsupport::TimeOf([&] {
        docTemplate->OpenDocumentFile(nullptr, TRUE);
        if (app.m_pMainWnd)
            app.m_pMainWnd->UpdateWindow();
    });
    if (app.m_pMainWnd)
        app.m_pMainWnd->DestroyWindow();
    platform::ui::TestDriver::PumpUntilIdle();
    theTasksList.Clear();
    return seconds;
}

} // namespace

int main(int argc, char** argv)
{
    int rounds = argc > 1 ? std::max(1, std::atoi(argv[1])) : 5;
    platform::SetProgramResourceModule(BrimvaleResources());
    platform::ui::InstallDrawing();
    platform::EnsureControlClasses();
    const int counts[] = {0, 5000};
    std::filesystem::path prefixes[2] = {PrefixWith(counts[0]), PrefixWith(counts[1])};
    std::vector<double> times[2];
    for (int round = 0; round < rounds; ++round)
        for (int k = 0; k < 2; ++k) {
            int which = round % 2 ? 1 - k : k;
            times[which].push_back(StartOnce(prefixes[which]));
        }
    for (int k = 0; k < 2; ++k)
        std::printf("start to first paint, %5d tasks: best %.3f s, median %.3f s\n", counts[k],
                    *std::min_element(times[k].begin(), times[k].end()), Median(times[k]));
    double median = Median(times[1]);
    std::printf("goal at 5000 tasks: at most 1.000 s; median / goal = %.2f (%s)\n", median / 1.0,
                median <= 1.0 ? "met" : "NOT met");
    for (const auto& prefix : prefixes)
        std::filesystem::remove_all(prefix);
    return 0;
}
