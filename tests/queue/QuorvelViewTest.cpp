/*
 * Checks the task view that OpenView builds over tasks added beforehand. The tests cover the tree
 * and the shared window pointer, how a selected tree item maps to a task index, and which commands
 * the selection enables or checks. They also cover how the shutdown flag survives a close and
 * reload through the profile, how StartTaskByName treats empty, null, unknown and matching names,
 * and how ShowMainWindow brings the frame forward.
 */
#include <gtest/gtest.h>

#include "engine/BackupTasksList.h"
#include "engine/RunGlobals.h"
#include "platform/display/TestDriver.h"
#include "platform/registry/Profile.h"
#include "platform/user/Input.h"
#include "platform/user/User.h"
#include "platform/user/WindowGeometry.h"
#include "tests/queue/ScriptedWorker.h"
#include "tests/queue/ViewTestSupport.h"

namespace {

using platform::ui::TestDriver;
using viewtest::ViewTest;

TEST_F(ViewTest, TheTemplateBuildsTheTaskViewOverTheSavedTasks)
{
    AddTask(u"Documents");
    AddTask(u"Photos");
    OpenView();
    // The view is a tree control, and TaskViewPtr holds its window, which the workers post to. Two
    // tasks give two root items and no queued runs.
    EXPECT_EQ(TestDriver::ClassName(view->m_hWnd), u"SysTreeView32");
    EXPECT_EQ(TaskViewPtr.load(), view->m_hWnd);
    EXPECT_EQ(theTasksList.GetTaskCount(), 2);
    EXPECT_EQ(view->GetTreeCtrl().GetCount(), 2u);
    EXPECT_TRUE(view->Queue().empty());
}

TEST_F(ViewTest, TheSelectedItemNamesATask)
{
    AddTask(u"Docs");
    AddTask(u"Photos");
    OpenView();
    CTreeCtrl& tree = view->GetTreeCtrl();
    HTREEITEM line = AddLine(1, u"C:\\Photos");
    // A group keeps its own order, so the group {1, 0} names task 1, not the lower index. An empty
    // group names no task and yields -1, as no selection does.
    HTREEITEM group = MakeGroup(u"Both", {1, 0});
    HTREEITEM empty = MakeGroup(u"Empty", {});
    struct Case {
        const char* name;
        HTREEITEM item;
        int index;
    } cases[] = {
        {"nothing", nullptr, -1},
        {"a task", tree.GetRootItem(), 0},
        {"a line under a task", line, 1},
        {"a group: its first task", group, 1},
        {"an empty group", empty, -1},
    };
    for (const Case& c : cases) {
        tree.SelectItem(c.item);
        EXPECT_EQ(view->GetSelectedTaskIndex(), c.index) << c.name;
    }
}

TEST_F(ViewTest, CommandsAreEnabledByTheSelectionAndChecked)
{
    AddTask(u"Docs");
    OpenView();
    SelectNothing();
    for (UINT id : {ID_TASK_START, ID_TASK_STOP, ID_TASK_RESTORE, ID_TASK_ESTIMATE})
        EXPECT_FALSE(Update(id).enabled) << id;
    EXPECT_TRUE(Update(ID_TASK_START_ALL).enabled);
    EXPECT_TRUE(Update(ID_SHUTDOWN_WHEN_COMPLETE).enabled);
    EXPECT_EQ(Update(ID_SHUTDOWN_WHEN_COMPLETE).checked, 0);

    SelectTask(0);
    for (UINT id : {ID_TASK_START, ID_TASK_STOP, ID_TASK_RESTORE, ID_TASK_ESTIMATE})
        EXPECT_TRUE(Update(id).enabled) << id;
    EXPECT_EQ(Update(ID_TASK_STOP).checked, 0);
    // Stop is checked while AbortRequested is set. It is cleared at once so it does not carry into
    // the later steps.
    AbortRequested = 1;
    EXPECT_EQ(Update(ID_TASK_STOP).checked, 1);
    AbortRequested = 0;

    Command(ID_SHUTDOWN_WHEN_COMPLETE);
    EXPECT_EQ(Update(ID_SHUTDOWN_WHEN_COMPLETE).checked, 1);
    // Kept in the profile from one run to the next.
    CloseView();
    EXPECT_EQ(platform::GetProfileIntW(u"Main", u"ShutdownWhenComplete", 0), 1u);
    theTasksList.Clear();
    theTasksList.LoadTasksList();
    OpenView();
    EXPECT_EQ(Update(ID_SHUTDOWN_WHEN_COMPLETE).checked, 1);

    // Start all needs one live task.
    theTasksList.DeleteTask(0);
    EXPECT_FALSE(Update(ID_TASK_START_ALL).enabled);
}

TEST_F(ViewTest, StartByNameIgnoresAnEmptyNameAndReportsAnUnknownOne)
{
    scripted::Install();
    AddTask(u"Docs");
    AddTask(u"docs");
    OpenView();
    // An empty or null name logs nothing and an unknown one logs an error. The match is
    // case-sensitive: "docs" starts task 1 ("engine: run 1"), not "Docs".
    view->StartTaskByName(u"");
    view->StartTaskByName(nullptr);
    view->StartTaskByName(u"Mail");
    view->StartTaskByName(u"docs");
    ASSERT_TRUE(Settle());
    EXPECT_EQ(log.Lines(), (std::vector<std::u16string>{u"Error: task 'Mail' not found", u"Starting task...",
                                                        u"engine: run 1", u"  Task completed"}));
    scripted::Uninstall();
}

TEST_F(ViewTest, ShowMainWindowBringsTheFrameBackFromHiddenOrMinimised)
{
    OpenView();
    HWND main = frame->m_hWnd;
    // A visible popup is put in the foreground on each round, so in the last case the frame must
    // be raised past it.
    HWND other = CreateWindowExW(0, u"STATIC", u"Other", WS_POPUP | WS_VISIBLE, 0, 0, 50, 50, nullptr, nullptr, nullptr, nullptr);
    struct Case {
        const char* name;
        int show;
    } cases[] = {{"hidden", SW_HIDE}, {"minimised", SW_MINIMIZE}, {"behind another window", SW_SHOWNORMAL}};
    for (const Case& c : cases) {
        ShowWindow(main, c.show);
        SetForegroundWindow(other);
        TestDriver::PumpUntilIdle();
        ShowMainWindow();
        TestDriver::PumpUntilIdle();
        EXPECT_TRUE(IsWindowVisible(main)) << c.name;
        EXPECT_FALSE(IsIconic(main)) << c.name;
        if (c.show == SW_SHOWNORMAL) {
            EXPECT_EQ(GetForegroundWindow(), main) << c.name;
        }
    }
    DestroyWindow(other);
}

} // namespace
