// The task view with 500 and with 5,000 tasks in 50 groups: the time to load the tasks file and
// the groups file into the view and paint it once, and the time to save both files again. The
// growth from 500 to 5,000 tasks should stay near 10 (linear: appending an item and finding a
// task by its OID do not scan). Goal: under 0.5 s each at 5,000 tasks.
// Usage: bench_tree [rounds] (default 3; the best round counts).

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "BrimvaleResources.h"
#include "bench/BenchSupport.h"
#include "engine/BackupTask.h"
#include "engine/BackupTasksList.h"
#include "platform/base/ResourceModule.h"
#include "platform/display/TestDriver.h"
#include "platform/framework/CommandLineInfo.h"
#include "platform/framework/DocTemplate.h"
#include "platform/framework/Document.h"
#include "platform/framework/FrameWnd.h"
#include "platform/framework/WinApp.h"
#include "platform/registry/Profile.h"
#include "platform/user/User.h"
#include "platform/user/WindowDC.h"
#include "shell/taskview/GroupsFile.h"
#include "shell/taskview/MemoryTaskTree.h"
#include "shell/taskview/QuorvelView.h"
#include "shell/taskview/TaskTreeItems.h"

namespace {

constexpr int Groups = 50;

class BenchDoc : public CDocument {
    DECLARE_DYNCREATE(BenchDoc)
};
IMPLEMENT_DYNCREATE(BenchDoc, CDocument)

class BenchFrame : public CFrameWnd {
    DECLARE_DYNCREATE(BenchFrame)
};
IMPLEMENT_DYNCREATE(BenchFrame, CFrameWnd)

class BenchApp : public CWinApp {
public:
    BOOL Start()
    {
        AddDocTemplate(new CSingleDocTemplate(128, RUNTIME_CLASS(BenchDoc), RUNTIME_CLASS(BenchFrame),
                                              RUNTIME_CLASS(CQuorvelView)));
        CCommandLineInfo info;
        return ProcessShellCommand(info);
    }
};

// The tasks file and the groups file of `tasks` backup tasks, each with two sources, spread over
// the groups, every tenth task left at the root.
void WriteFiles(int tasks)
{
    theTasksList.Clear();
    MemoryTaskTree tree;
    HTREEITEM groups[Groups];
    for (int g = 0; g < Groups; ++g)
        groups[g] = tree.InsertItem(TVI_ROOT, (u"Group " + std::u16string(1, static_cast<char16_t>(u'A' + g % 26))).c_str(),
                                    ImageGroup, ITEM_GROUP);
    for (int i = 0; i < tasks; ++i) {
        BackupTask* task = theTasksList.AddTask((u"Task " + platform::ToUtf16(std::to_string(i))).c_str(), TaskBackup);
        task->taskOID = i;
        task->backupMode = i % 2 ? BackupModeZip : BackupModeCopy;
        task->archiveName = u"backup.zip";
        task->destination.destPath = u"D:\\Backups";
        task->items = {SourceItem(u"C:\\Documents", SourceFolder, u"Documents"), SourceItem(u"C:\\notes.txt", SourceFile, u"")};
        InsertTaskItem(tree, i % 10 == 9 ? TVI_ROOT : groups[i % Groups], i);
    }
    SaveGroups(tree);
    theTasksList.SaveTasksList();
    theTasksList.Clear();
}

struct Times {
    double load = 0, save = 0;
};

Times Run(int tasks)
{
    WriteFiles(tasks);
    Times times;
    auto app = std::make_unique<BenchApp>();
    CQuorvelView* view = nullptr;
    times.load = benchsupport::TimeOf([&] {
        app->Start();
        auto* frame = static_cast<CFrameWnd*>(app->m_pMainWnd);
        frame->MoveWindow(0, 0, 640, 480);
        frame->ShowWindow(SW_SHOW);
        frame->UpdateWindow();
        view = static_cast<CQuorvelView*>(frame->GetActiveView());
    });
    if (!view || view->GetTreeCtrl().GetCount() < static_cast<UINT>(tasks * 3)) {
        std::fprintf(stderr, "the view did not show every task\n");
        std::exit(1);
    }
    times.save = benchsupport::TimeOf([&] { view->SaveProgramState(); });
    app->m_pMainWnd->DestroyWindow();
    platform::ui::TestDriver::PumpUntilIdle();
    theTasksList.Clear();
    return times;
}

} // namespace

int main(int argc, char** argv)
{
    int rounds = argc > 1 ? std::max(1, std::atoi(argv[1])) : 3;
    char folder[] = "/tmp/bench-tree-XXXXXX";
    if (!mkdtemp(folder))
        return 1;
    setenv("BRIMVALE_PREFIX", folder, 1);
    platform::SetRegistryKey(u"Quorvel");
    platform::SetProgramResourceModule(BrimvaleResources());
    platform::ui::InstallDrawing();

    Times best[2] = {{1e9, 1e9}, {1e9, 1e9}};
    const int sizes[2] = {500, 5000};
    for (int round = 0; round < rounds; ++round)
        for (int s = 0; s < 2; ++s) {
            Times t = Run(sizes[s]);
            best[s].load = std::min(best[s].load, t.load);
            best[s].save = std::min(best[s].save, t.save);
        }
    for (int s = 0; s < 2; ++s)
        std::printf("%5d tasks in %d groups: load and paint %8.4f s, save %8.4f s\n", sizes[s], Groups, best[s].load,
                    best[s].save);
    std::printf("growth 500 -> 5,000 (linear is 10): load %.1f, save %.1f\n", best[1].load / best[0].load,
                best[1].save / best[0].save);
    std::printf("goal under 0.5 s at 5,000: load %s, save %s\n", best[1].load < 0.5 ? "met" : "missed",
                best[1].save < 0.5 ? "met" : "missed");
    std::filesystem::remove_all(folder);
    return 0;
}
