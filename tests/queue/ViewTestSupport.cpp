/*
 * Implements the ViewTest fixture shared by the queue tests. SetUp points the registry, the sound
 * log, the sounds for events 3 to 5, the resources and the drawing at test values, and resets the
 * engine globals. OpenView saves the task list, clears it and starts a ViewApp whose
 * single-document template builds a frame and a CQuorvelView that loads the saved list. The
 * helpers then work on the view's tree, send commands, read update states through a recording
 * CCmdUI, pump messages until the worker thread is gone and take window snapshots. TearDown closes
 * the windows, drains the queue and clears the hooks and globals that the fixture set.
 */
#include "tests/queue/ViewTestSupport.h"

#include <cstdlib>

#include "BrimvaleResources.h"
#include "controls/IconMenu.h"
#include "dialogs/SoundSettings.h"
#include "engine/BackupTask.h"
#include "engine/BackupTasksList.h"
#include "engine/Estimate.h"
#include "engine/RunGlobals.h"
#include "engine/SourceItem.h"
#include "platform/base/ResourceModule.h"
#include "platform/display/TestDriver.h"
#include "platform/files/PathResolver.h"
#include "platform/framework/CmdUI.h"
#include "platform/framework/CommandLineInfo.h"
#include "platform/framework/DocTemplate.h"
#include "platform/framework/Document.h"
#include "platform/registry/Profile.h"
#include "platform/user/Snapshot.h"
#include "platform/user/User.h"
#include "platform/user/WindowDC.h"
#include "shell/taskview/GroupsFile.h"
#include "tests/support/SnapshotReference.h"
#include "tests/support/TestSupport.h"

namespace viewtest {

namespace {

using platform::ui::TestDriver;

// The document has no behaviour of its own; it exists so that the template can create one by
// runtime class.
class ViewDoc : public CDocument {
    DECLARE_DYNCREATE(ViewDoc)
};
IMPLEMENT_DYNCREATE(ViewDoc, CDocument)

class ViewFrame : public CFrameWnd {
    DECLARE_DYNCREATE(ViewFrame)
};
IMPLEMENT_DYNCREATE(ViewFrame, CFrameWnd)

class ViewApp : public CWinApp {
public:
    // Registers the template, then processes a default command line, which builds the document,
    // frame and view; OpenView asserts that m_pMainWnd is set afterwards.
    BOOL Start()
    {
        AddDocTemplate(new CSingleDocTemplate(128, RUNTIME_CLASS(ViewDoc), RUNTIME_CLASS(ViewFrame),
                                              RUNTIME_CLASS(CQuorvelView)));
        CCommandLineInfo info;
        return ProcessShellCommand(info);
    }
};

// Records what the update handlers decide.
class RecordingCmdUI : public CCmdUI {
public:
    void Enable(BOOL on) override
    {
        // The base Enable still runs, so the real effect on the command is kept as well as
        // recorded.
        CCmdUI::Enable(on);
        enabled = on != FALSE;
    }
    // Only records the value; the base SetCheck is not called.
    void SetCheck(int check) override { checked = check; }
    bool enabled = false;
    int checked = 0;
};

} // namespace

// A test must never end the process: a power-off nobody expected fails it loudly instead.
void RefuseShutdown()
{
    ADD_FAILURE() << "the computer would be shut down";
    // Abort ends the process at once, so a shutdown path that reaches this hook never goes further
    // than the recorded failure.
    std::abort();
}

void ViewTest::SetUp()
{
    platform::SetRegistryKey(u"Quorvel");
    soundLog = testsupport::ScratchFolder("sounds") / "sounds.txt";
    setenv("BRIMVALE_SOUND_LOG", soundLog.c_str(), 1);
    SetSoundFile(3, u"C:\\done.wav");
    SetSoundFile(4, u"C:\\failed.wav");
    SetSoundFile(5, u"C:\\shutdown.wav");
    // Any shutdown save during a test now goes to RefuseShutdown.
    SetShutdownSaveHook(RefuseShutdown);
    platform::SetProgramResourceModule(BrimvaleResources());
    platform::ui::InstallDrawing();
    TestDriver::Reset();
    // The engine globals go back to their starting values, so that one test's run leaves no state
    // for the next.
    AbortRequested = 0;
    EstimateList.clear();
    ActiveTaskSlot.index = -1;
    ActiveTaskSlot.result = 1;
}

void ViewTest::TearDown()
{
    CloseView();
    // Windows still open after the view closes, such as dialogs or message boxes, are destroyed as
    // well.
    for (HWND hwnd : TestDriver::TopLevelWindows())
        DestroyWindow(hwnd);
    TestDriver::PumpUntilIdle();
    MSG msg;
    // Drains whatever is left in the queue, including WM_QUIT, before the temporary wrappers are
    // dropped.
    while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
    }
    CWnd::DeleteTempMap();
    TestDriver::Reset();
    SetWorkerThreads(nullptr, nullptr, nullptr);
    SetShutdownSaveHook(nullptr);
    theTasksList.Clear();
    // The app is released only after its windows are gone.
    app.reset();
    unsetenv("BRIMVALE_SOUND_LOG");
    // The context menu's images were made in this test's look.
    CIconMenu::ForgetSharedImages();
    CIconMenu::ForgetSystemFacts();
}

HTREEITEM ViewTest::MakeGroup(const std::u16string& name, const std::vector<int>& indexes)
{
    CTreeCtrl& tree = view->GetTreeCtrl();
    HTREEITEM group = tree.InsertItem(name.c_str());
    // ITEM_GROUP marks the item as a group rather than a task.
    tree.SetItemData(group, ITEM_GROUP);
    for (int index : indexes)
        view->InsertTaskItem(group, index);
    tree.Expand(group, TVE_EXPAND);
    return group;
}

HTREEITEM ViewTest::AddLine(int index, const std::u16string& text)
{
    CTreeCtrl& tree = view->GetTreeCtrl();
    // Only root items are searched, and the first one whose data equals the index gets the line;
    // if none matches, the test fails and nullptr is returned.
    for (HTREEITEM item = tree.GetRootItem(); item; item = tree.GetNextSiblingItem(item))
        if (tree.GetItemData(item) == static_cast<DWORD_PTR>(index)) {
            HTREEITEM line = tree.InsertItem(text.c_str(), item);
            tree.SetItemData(line, ITEM_SUBITEM);
            return line;
        }
    ADD_FAILURE() << "no item for task " << index;
    return nullptr;
}

std::string ViewTest::Played() const
{
    return std::filesystem::exists(soundLog) ? testsupport::ReadFile(soundLog) : std::string();
}

std::vector<std::u16string> ViewTest::TrayCalls() const
{
    std::vector<std::u16string> calls;
    for (const std::u16string& call : progress.Calls())
        if (call.starts_with(u"Tray") || call.starts_with(u"SetQueueStatusText"))
            calls.push_back(call);
    return calls;
}

bool ViewTest::Settle(DWORD timeoutMs)
{
    // Pumps until WorkerThreadHandle is null or the time-out passes, then pumps until idle so that
    // posted results are handled.
    bool done = TestDriver::PumpUntil([] { return WorkerThreadHandle == nullptr; }, timeoutMs);
    TestDriver::PumpUntilIdle();
    // The handle is checked again after the idle pump, because handling pending messages may start
    // the next worker.
    return done && WorkerThreadHandle == nullptr;
}

int ViewTest::AddTask(const std::u16string& name, int type)
{
    theTasksList.AddTask(name.c_str(), type);
    // Returns the last slot's index, which is the new task's index as long as AddTask appends.
    return theTasksList.GetSlotCount() - 1;
}

void ViewTest::AddFolderBackup(const std::u16string& name, const std::filesystem::path& source,
                               const std::filesystem::path& dest)
{
    BackupTask* task = theTasksList.AddTask(name.c_str(), TaskBackup);
    task->destination.destPath = testsupport::WinPath(dest).c_str();
    task->destination.destType = DestFolder;
    task->backupMode = BackupModeCopy;
    // The source item's name "F" is the folder that dest receives.
    task->items.emplace_back(testsupport::WinPath(source).c_str(), SourceFolder, u"F");
}

bool ViewTest::BackUpTwoFilesFromView(const std::filesystem::path& source, const std::filesystem::path& dest)
{
    testsupport::WriteFile(source / "a.txt", "alpha");
    std::filesystem::create_directories(source / "sub");
    testsupport::WriteFile(source / "sub" / "b.txt", "beta");
    AddFolderBackup(u"Docs", source, dest);
    OpenView();
    SelectTask(0);
    view->SendMessage(WM_COMMAND, ID_TASK_START, 0);
    // True only when the worker finished within 60 s and the log shows the completion line.
    return Settle(60000) && log.Contains(u"  Task completed");
}

void ViewTest::OpenView()
{
    // The list is saved and then cleared, so the view can only get its tasks by loading the file.
    ASSERT_TRUE(theTasksList.SaveTasksList());
    theTasksList.Clear();
    // The old app is destroyed before the new one is made, so only one app exists at a time.
    app.reset();
    auto* viewApp = new ViewApp;
    // The raw pointer is kept because Start is a ViewApp member, not a CWinApp member.
    app.reset(viewApp);
    ASSERT_TRUE(viewApp->Start());
    frame = static_cast<CFrameWnd*>(app->m_pMainWnd);
    ASSERT_NE(frame, nullptr);
    view = static_cast<CQuorvelView*>(frame->GetActiveView());
    ASSERT_NE(view, nullptr);
    // static_cast checks nothing, so the view's real class is asserted here.
    ASSERT_TRUE(view->IsKindOf(RUNTIME_CLASS(CQuorvelView)));
    frame->ShowWindow(SW_SHOW);
    TestDriver::PumpUntilIdle();
}

void ViewTest::ForgetSavedGroups()
{
    WCHAR path[MAX_PATH];
    GetGroupsFilePath(path);
    // When the path does not resolve to a host file, nothing is removed.
    if (auto host = platform::ResolvePath(path))
        std::filesystem::remove(*host);
}

void ViewTest::CloseView()
{
    // The frame may already be gone, for example when a test closed it itself.
    if (frame && IsWindow(frame->m_hWnd))
        frame->DestroyWindow();
    frame = nullptr;
    view = nullptr;
    TestDriver::PumpUntilIdle();
    // The main window's end leaves WM_QUIT behind, which would end the next view's modal loops.
    MSG msg;
    while (PeekMessageW(&msg, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE)) {
    }
}

void ViewTest::SelectTask(int index)
{
    CTreeCtrl& tree = view->GetTreeCtrl();
    // Groups and tasks, then the tasks inside groups: two levels are all the tree has above lines.
    for (HTREEITEM item = tree.GetRootItem(); item; item = tree.GetNextSiblingItem(item)) {
        if (tree.GetItemData(item) == static_cast<DWORD_PTR>(index)) {
            tree.SelectItem(item);
            return;
        }
        for (HTREEITEM child = tree.GetChildItem(item); child; child = tree.GetNextSiblingItem(child))
            if (tree.GetItemData(child) == static_cast<DWORD_PTR>(index)) {
                tree.SelectItem(child);
                return;
            }
    }
    // Reached only when neither level holds an item with this data.
    ADD_FAILURE() << "no item for task " << index;
}

void ViewTest::SelectNothing() { view->GetTreeCtrl().SelectItem(nullptr); }

void ViewTest::Command(UINT id)
{
    view->SendMessage(WM_COMMAND, id, 0);
    TestDriver::PumpUntilIdle();
}

ViewTest::UiState ViewTest::Update(UINT id)
{
    RecordingCmdUI ui;
    ui.m_nID = id;
    // TRUE makes a command that no handler updates come back disabled.
    ui.DoUpdate(view, TRUE);
    return {ui.enabled, ui.checked};
}

void ViewTest::Snapshot(HWND hwnd, const std::string& name)
{
    // Pumps first, so that pending paints are done before the picture is taken.
    TestDriver::PumpUntilIdle();
    auto path = testsupport::SnapshotPath("queue", name);
    EXPECT_TRUE(platform::ui::SnapshotWindow(hwnd, path));
    testsupport::CompareWithReferenceIfKept(path, "queue", name);
}

} // namespace viewtest
