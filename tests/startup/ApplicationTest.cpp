// The application in this process on the offscreen screen: what InitInstance builds, the names
// handed over before the view exists, the splash's hold on the start-up task, and the run of a
// task without a display from start to exit.

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <vector>

#include "BrimvaleResources.h"
#include "controls/IconMenu.h"
#include "engine/BackupTasksList.h"
#include "logsink/LogSink.h"
#include "platform/base/CommandLine.h"
#include "platform/base/EnvironmentProfile.h"
#include "platform/base/ResourceModule.h"
#include "platform/base/Utf.h"
#include "platform/display/TestDriver.h"
#include "platform/framework/Document.h"
#include "platform/registry/Profile.h"
#include "platform/user/Snapshot.h"
#include "platform/user/User.h"
#include "platform/user/WindowDC.h"
#include "shell/application/QuorvelApp.h"
#include "shell/application/QuorvelDoc.h"
#include "shell/mainframe/MainFrame.h"
#include "shell/mainframe/SplashWnd.h"
#include "shell/startup/StartTaskCopyData.h"
#include "shell/taskview/QuorvelView.h"
#include "tests/support/DocsTask.h"
#include "tests/support/SnapshotPath.h"
#include "tests/support/TestSupport.h"

using platform::ui::TestDriver;

namespace {

class Application : public ::testing::Test {
protected:
    // Each test starts with fresh driver and splash state, the program's resources, and an
    // owner-only runtime folder named through BRIMVALE_RUNTIME_DIR. The source folder holds a
    // single a.txt containing "alpha".
    void SetUp() override
    {
        platform::SetProgramResourceModule(BrimvaleResources());
        platform::ui::InstallDrawing();
        platform::EnsureControlClasses();
        TestDriver::Reset();
        CSplashWnd::Reset();
        auto runtime = testsupport::ScratchFolder("runtime");
        chmod(runtime.c_str(), 0700);
        setenv("BRIMVALE_RUNTIME_DIR", runtime.c_str(), 1);
        source = testsupport::ScratchFolder("source");
        destination = testsupport::ScratchFolder("destination");
        testsupport::WriteFile(source / "a.txt", "alpha");
    }
    // The splash goes first. Then every top-level window is destroyed, and the queue is pumped and
    // drained, so no message from this test outlives the resets of the driver, environment and
    // icon-menu caches below. The global task list is cleared as well.
    void TearDown() override
    {
        CSplashWnd::Reset();
        for (HWND hwnd : TestDriver::TopLevelWindows())
            DestroyWindow(hwnd);
        TestDriver::PumpUntilIdle();
        MSG msg;
        while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
        }
        CWnd::DeleteTempMap();
        theTasksList.Clear();
        TestDriver::Reset();
        platform::ui::ResetEnvironment();
        CIconMenu::ForgetSystemFacts();
        CIconMenu::ForgetSharedImages();
        unsetenv("BRIMVALE_RUNTIME_DIR");
    }

    // The log window shows the line (after its time stamp, for a headline).
    static bool Logged(CMainFrame* frame, const std::u16string& line)
    {
        // An item such as "<stamp>: Program started" matches the line "Program started".
        for (const auto& item : TestDriver::ListBoxItems(frame->m_wndLogBar.m_wndList.m_hWnd))
            if (item == line || item.ends_with(u": " + line))
                return true;
        return false;
    }
    // Casts without a check, and gives null when no main window exists.
    static CMainFrame* Frame(CQuorvelApp& app) { return static_cast<CMainFrame*>(app.m_pMainWnd); }
    // WM_CLOSE is sent only while a main window still exists. Pumping lets the close finish before
    // ExitInstance runs.
    void Close(CQuorvelApp& app)
    {
        if (app.m_pMainWnd && app.m_pMainWnd->m_hWnd)
            app.m_pMainWnd->SendMessage(WM_CLOSE);
        TestDriver::PumpUntilIdle();
        app.ExitInstance();
    }

    std::filesystem::path source, destination;
};

TEST_F(Application, StartsAsOneFrameWithItsViewTheIconMenuAndTheApplicationsTitle)
{
    platform::SetProcessArguments({"brimvale-backup"});
    CQuorvelApp app;
    ASSERT_TRUE(app.InitInstance());
    CMainFrame* frame = Frame(app);
    ASSERT_NE(frame, nullptr);
    EXPECT_EQ(TestDriver::Text(frame->m_hWnd), u"Brimvale Backup Pro");
    EXPECT_TRUE(frame->IsWindowVisible());
    // InitInstance sets both the registry key and the profile name.
    EXPECT_EQ(platform::GetRegistryKey(), u"Quorvel");
    EXPECT_EQ(platform::GetProfileName(), u"Quorvel");
    HMENU menu = ::GetMenu(frame->m_hWnd);
    EXPECT_EQ(menu, frame->m_menu.m_hMenu) << "the icon menu replaced the resource menu";
    EXPECT_EQ(frame->m_hMenuDefault, menu);
    auto* view = dynamic_cast<CQuorvelView*>(frame->GetActiveView());
    ASSERT_NE(view, nullptr);
    auto* document = dynamic_cast<CQuorvelDoc*>(frame->GetActiveDocument());
    ASSERT_NE(document, nullptr);
    EXPECT_TRUE(document->GetTitle().IsEmpty());
    EXPECT_TRUE(Logged(frame, u"Program started"));
    TestDriver::PumpUntilIdle();
    // The snapshot is taken after pumping, so pending painting is done.
    EXPECT_TRUE(platform::ui::SnapshotWindow(frame->m_hWnd, testsupport::SnapshotPath("startup", "main-window-start")));
    Close(app);
}

// The keys reach the frame through the application's own loop, as a person's would.
TEST_F(Application, CtrlNOpensTheNewTaskWizard)
{
    platform::SetProcessArguments({"brimvale-backup"});
    CQuorvelApp app;
    ASSERT_TRUE(app.InitInstance());
    // The splash is hidden first, because while it shows it takes the first key and Ctrl+N would
    // never reach the frame.
    CSplashWnd::HideSplashScreen();
    TestDriver::PumpUntilIdle();
    struct Case {
        const char* what;
        std::vector<int> keys; // pressed in order, released in reverse
        const char16_t* opened;
    } cases[] = {
        {"Ctrl+N", {VK_CONTROL, 'N'}, u"Select task type"},
        {"N alone", {'N'}, u""},
    };
    for (const Case& c : cases) {
        std::u16string opened;
        // When a modal dialog opens, its title is recorded and the dialog is cancelled so the
        // modal loop returns. If nothing opens, opened stays empty, as the "N alone" case expects.
        TestDriver::QueueModalStep([&](HWND modal) {
            opened = TestDriver::Text(modal);
            SendMessageW(modal, WM_COMMAND, IDCANCEL, 0);
        });
        Frame(app)->GetActiveView()->SetFocus();
        for (int key : c.keys)
            TestDriver::KeyDown(key);
        for (auto key = c.keys.rbegin(); key != c.keys.rend(); ++key)
            TestDriver::KeyUp(*key);
        MSG waiting;
        // PM_NOREMOVE only checks that something is waiting. PumpMessage then takes each message
        // through the application's translation, where shortcuts are handled.
        while (PeekMessageW(&waiting, nullptr, 0, 0, PM_NOREMOVE))
            app.PumpMessage();
        EXPECT_EQ(opened, c.opened) << c.what;
        // The driver is reset after every case, so no queued step or key state carries into the
        // next one.
        TestDriver::Reset();
    }
    Close(app);
}

TEST_F(Application, WithoutItsResourcesTheStartEndsWithoutAWindow)
{
    static const platform::ResourceEntry unused{};
    // A resource set with no entries makes InitInstance fail with exit code 1, before any
    // top-level window exists.
    platform::SetProgramResourceModule(platform::RegisterResourceSet(&unused, 0));
    platform::SetProcessArguments({"brimvale-backup"});
    CQuorvelApp app;
    EXPECT_FALSE(app.InitInstance());
    EXPECT_EQ(app.m_nExitCode, 1);
    EXPECT_TRUE(TestDriver::TopLevelWindows().empty());
    app.ExitInstance();
}

TEST_F(Application, ANameHandedOverBeforeTheViewExistsStartsOnceItDoes)
{
    platform::SetProcessArguments({"brimvale-backup"});
    CQuorvelApp app;
    ASSERT_TRUE(app.InitInstance());
    CMainFrame* frame = Frame(app);
    CView* view = frame->GetActiveView();
    // Without an active view, the name received through WM_COPYDATA is kept pending rather than
    // started.
    frame->SetActiveView(nullptr, FALSE);
    StartTaskField field;
    // The argument quotes the name; the expected log line shows the task looked up as Nowhere,
    // without quotes.
    ASSERT_TRUE(MakeStartTaskField(u"/\"Nowhere\"", field));
    COPYDATASTRUCT record = field.Record();
    frame->SendMessage(WM_COPYDATA, 0, reinterpret_cast<LPARAM>(&record));
    COPYDATASTRUCT otherTag = record;
    // A record with a different dwData tag is ignored, so only the first message keeps a name.
    otherTag.dwData = 747;
    frame->SendMessage(WM_COPYDATA, 0, reinterpret_cast<LPARAM>(&otherTag));
    EXPECT_FALSE(Logged(frame, u"Error: task 'Nowhere' not found")) << "kept while there is no view";
    frame->SetActiveView(view, FALSE);
    // With the view back, StartPendingTasks starts the kept name, which fails as not found.
    frame->StartPendingTasks();
    EXPECT_TRUE(Logged(frame, u"Error: task 'Nowhere' not found"));
    frame->SendMessage(WM_COMMAND, ID_LOG_CLEAR, 0);
    // After the log is cleared, a second call and the other-tag record log nothing, so the first
    // start used the pending name up.
    frame->StartPendingTasks();
    frame->SendMessage(WM_COPYDATA, 0, reinterpret_cast<LPARAM>(&otherTag));
    EXPECT_FALSE(Logged(frame, u"Error: task 'Nowhere' not found")) << "started once; another tag does nothing";
    Close(app);
}

TEST_F(Application, TheSplashTakesTheFirstKeyAndThenTheStartupTaskStarts)
{
    platform::SetProcessArguments({"brimvale-backup", "/Nowhere"});
    CQuorvelApp app;
    ASSERT_TRUE(app.InitInstance());
    ASSERT_TRUE(CSplashWnd::IsShown());
    TestDriver::PumpUntilIdle();
    EXPECT_TRUE(platform::ui::SnapshotScreen(testsupport::SnapshotPath("startup", "main-window-splash")));
    // While the splash shows, the start-up task named by /Nowhere is held.
    EXPECT_FALSE(Logged(Frame(app), u"Error: task 'Nowhere' not found")) << "nothing starts while the splash shows";
    MSG key{Frame(app)->m_hWnd, WM_KEYDOWN, VK_SPACE, 0, 0, {}};
    // The splash consumes the first key that passes through PreTranslateMessage and closes. After
    // pumping, its pointer is null and the held task starts.
    EXPECT_TRUE(app.PreTranslateMessage(&key)) << "the splash consumed the key";
    TestDriver::PumpUntilIdle();
    EXPECT_EQ(CSplashWnd::c_pSplashWnd, nullptr);
    EXPECT_TRUE(platform::ui::SnapshotScreen(testsupport::SnapshotPath("startup", "main-window-after-splash")));
    EXPECT_TRUE(Logged(Frame(app), u"Error: task 'Nowhere' not found"));
    MSG later{Frame(app)->m_hWnd, WM_KEYDOWN, VK_SPACE, 0, 0, {}};
    EXPECT_FALSE(app.PreTranslateMessage(&later)) << "keys reach the program again";
    Close(app);
}

TEST_F(Application, WithoutADisplayItRunsItsTaskSavesAndEndsWithTheTasksStatus)
{
    // Stores a task named Docs that copies source into destination.
    ASSERT_TRUE(testsupport::StoreDocsTask(source, destination));
    struct Case {
        const char* argument;
        bool removeSource;
        int status;
    } cases[] = {
        {"/Docs", false, 0},
        {"/Docs", true, 1},
        {"/Missing", false, 1},
    };
    // The cases run in order and share folders. The first copies a.txt into destination/Docs and
    // ends with 0. The second deletes source, so the same task ends with 1. The third names no
    // stored task. The checks after the loop depend on the first run's copy.
    for (const auto& c : cases) {
        if (c.removeSource)
            std::filesystem::remove_all(source);
        platform::SetProcessArguments({"brimvale-backup", c.argument});
        CQuorvelApp app;
        // Unattended, InitInstance shows no splash. Run executes the named task and returns with
        // its status in m_nExitCode, with the main window already closed.
        app.m_bUnattended = true;
        ASSERT_TRUE(app.InitInstance()) << c.argument;
        EXPECT_FALSE(CSplashWnd::IsShown()) << "nobody could close a splash";
        app.Run();
        EXPECT_EQ(app.m_nExitCode, c.status) << c.argument;
        EXPECT_EQ(app.m_pMainWnd, nullptr) << "closed as on a normal exit";
        // The splash state and the global task list are reset so nothing carries from one case
        // into the next.
        CSplashWnd::Reset();
        theTasksList.Clear();
    }
    EXPECT_EQ(testsupport::ReadFile(destination / "Docs" / "a.txt"), "alpha");
    // After all three runs the history holds exactly one entry.
    EXPECT_EQ(testsupport::SavedDocsHistory(), 1u) << "the history entry was saved";
}

// Nobody is there to review a synchronisation's changes: the question is answered as Cancel, so
// neither folder is touched.
TEST_F(Application, WithoutADisplayASynchronisationThatAsksChangesNothing)
{
    theTasksList.Clear();
    // The task is built in code, saved and then cleared, so the application reads it from the
    // stored list like any named task.
    BackupTask* task = theTasksList.AddTask(u"Mirror", TaskSynchronize);
    task->items.emplace_back(testsupport::WinPath(source).c_str(), SourceFolder, u"");
    task->destination.destPath = testsupport::WinPath(destination).c_str();
    task->destination.destType = DestFolder;
    task->syncType = 3;
    ASSERT_TRUE(theTasksList.SaveTasksList());
    theTasksList.Clear();

    platform::SetProcessArguments({"brimvale-backup", "/Mirror"});
    CQuorvelApp app;
    app.m_bUnattended = true;
    // Stderr is captured so the program's output appears in the failure messages.
    testing::internal::CaptureStderr();
    ASSERT_TRUE(app.InitInstance());
    app.Run();
    std::string said = testing::internal::GetCapturedStderr();
    EXPECT_NE(app.m_nExitCode, 0) << said;
    // Cancelled, the synchronisation leaves destination empty and the source file unchanged.
    EXPECT_TRUE(std::filesystem::is_empty(destination)) << said;
    EXPECT_EQ(testsupport::ReadFile(source / "a.txt"), "alpha");
}

TEST_F(Application, WithoutADisplayOrATaskItSaysWhyAndEnds)
{
    platform::SetProcessArguments({"brimvale-backup"});
    CQuorvelApp app;
    app.m_bUnattended = true;
    testing::internal::CaptureStderr();
    // Unattended with no task to run, InitInstance fails with exit code 2, explains on stderr that
    // it needs an X display, and creates no top-level window.
    EXPECT_FALSE(app.InitInstance());
    std::string said = testing::internal::GetCapturedStderr();
    EXPECT_EQ(app.m_nExitCode, 2);
    EXPECT_NE(said.find("needs an X display"), std::string::npos) << said;
    EXPECT_TRUE(TestDriver::TopLevelWindows().empty());
    app.ExitInstance();
}

} // namespace
