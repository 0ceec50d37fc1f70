/*
 * Drives the task view through tables of user steps against the scripted worker and compares what
 * came out: the log with message boxes and countdowns written into it, the sounds played, and the
 * tray and queue-pane calls. Play builds each QueueCase from scratch (its tasks, optional group
 * and data line), plays its steps through Do, then settles. It then checks that the view ends
 * idle: an empty queue, no abort request, no active slot and no modal flag. A second test
 * re-enters the view from the log line handler to show that commands handled while the first start
 * is being logged cannot start a second worker.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "engine/BackupTask.h"
#include "engine/BackupTasksList.h"
#include "engine/RunGlobals.h"
#include "logsink/LogSink.h"
#include "logsink/ModalDialogFlag.h"
#include "platform/display/TestDriver.h"
#include "platform/registry/Profile.h"
#include "platform/user/User.h"
#include "tests/queue/ScriptedWorker.h"
#include "tests/queue/ViewTestSupport.h"

namespace {

using platform::ui::TestDriver;
using viewtest::ViewTest;

// One step of a case: what the user (or the test's clock) does next.
enum class Op { Select, SelectGroup, SelectLine, SelectNone, Command, Release, Settle, Shutdown };
// A step is an op with one int argument: a task index for Select, a command id for Command, and
// unused for the rest.
struct Step {
    Op op;
    int arg = 0;
};
Step Select(int index) { return {Op::Select, index}; }
Step Command(UINT id) { return {Op::Command, static_cast<int>(id)}; }
// Named steps let a case read as a sentence, such as {Select(0), Start, Finish}.
const Step SelectGroup{Op::SelectGroup};
const Step SelectLine{Op::SelectLine}; // the line under task 0
const Step SelectNone{Op::SelectNone};
const Step Release{Op::Release};
const Step Finish{Op::Settle}; // every worker ends and its completion is handled
const Step ShutdownFlag{Op::Shutdown};
const Step Start = Command(ID_TASK_START);
const Step Stop = Command(ID_TASK_STOP);
const Step StartAll = Command(ID_TASK_START_ALL);
const Step Restore = Command(ID_TASK_RESTORE);
const Step Estimate = Command(ID_TASK_ESTIMATE);

struct TaskDef {
    // Defaults to a backup task with the default script, which succeeds at once and logs no lines
    // of its own.
    TaskDef(std::u16string name, int type = TaskBackup, scripted::Run run = {}) : name(std::move(name)), type(type), run(std::move(run)) {}
    std::u16string name;
    int type;
    scripted::Run run;
};

struct QueueCase {
    const char* name;
    std::vector<TaskDef> tasks;
    std::vector<int> group; // one group of these tasks after the flat items; empty: none
    // Latches the estimate worker, so a Start or Stop can arrive while the estimate is still
    // running.
    bool estimateLatch;
    std::vector<Step> steps;
    // The log, with each message box as "box <caption>: <text>" and the countdown as "countdown".
    std::vector<std::u16string> log;
    // The sound log's expected content, one line per sound played, built from Done and Failed
    // below.
    std::string sounds;
    // The tray and queue-pane calls made after the view opened, in order.
    std::vector<std::u16string> tray;
    int countdowns = 0; // each is cancelled by the test
};

// Latched waits for Release or Stop before it does anything; Fails ends at once with a failed
// result.
const scripted::Run Latched = scripted::Latched();
const scripted::Run Fails = scripted::Failing();

// Names an op for SCOPED_TRACE, so a failure shows which step it happened in.
const char* OpName(Op op)
{
    switch (op) {
    case Op::Select: return "select";
    case Op::SelectGroup: return "select group";
    case Op::SelectLine: return "select line";
    case Op::SelectNone: return "select none";
    case Op::Command: return "command";
    case Op::Release: return "release";
    case Op::Settle: return "settle";
    case Op::Shutdown: return "shutdown flag";
    }
    return "?";
}

class RunQueueCommands : public ViewTest {
protected:
    // Sets up one case, plays its steps and checks every outcome. A failed ASSERT returns from
    // Play before CloseView, so the table loop stops on HasFatalFailure.
    void Play(const QueueCase& c)
    {
        SCOPED_TRACE(c.name);
        scripted::Install();
        // Scripts are keyed by the index each task gets from its place in c.tasks, since AddTask
        // appends in that order.
        for (size_t i = 0; i < c.tasks.size(); ++i) {
            AddTask(c.tasks[i].name, c.tasks[i].type);
            scripted::runs[static_cast<int>(i)] = c.tasks[i].run;
        }
        scripted::estimateLatch = c.estimateLatch;
        // The flag starts off in every case, so a ShutdownFlag step turns it on. Only cases with
        // that step reach a countdown.
        platform::WriteProfileIntW(u"Main", u"ShutdownWhenComplete", 0);
        // The case before saved its grouping; this one starts from its own tasks alone.
        ForgetSavedGroups();
        OpenView();
        // The group comes after the flat task items. The data line always goes under task 0, which
        // is the item SelectLine picks.
        if (!c.group.empty())
            MakeGroup(u"Group", c.group);
        if (!c.tasks.empty())
            AddLine(0, u"C:\\Data");
        TestDriver::Reset();
        // Every message box is answered OK and logged into the same log, so a box's place among
        // the log lines is checked too.
        TestDriver::SetMessageBoxHandler([](const platform::ui::MessageBoxRecord& box) {
            LogPrint(u"box %s: %s", box.caption.c_str(), box.text.c_str());
            return IDOK;
        });
        // One modal step is queued per expected countdown. It logs "countdown", noting a missing
        // modal flag, checks the dialog text and cancels, so no case powers off.
        for (int i = 0; i < c.countdowns; ++i)
            TestDriver::QueueModalStep([](HWND modal) {
                LogPrint(IsModalDialogOpen() ? u"%s" : u"%s without the modal flag", u"countdown");
                EXPECT_EQ(TestDriver::Text(modal), u"Prepare to shutdown...");
                PostMessageW(modal, WM_COMMAND, IDCANCEL, 0);
            });
        // Opening the view may already have logged, played sounds or used the tray. The log and
        // sound file are cleared and the tray calls counted, so only what the steps cause is
        // compared.
        log.Clear();
        std::filesystem::remove(soundLog);
        size_t trayBefore = TrayCalls().size();
        for (const Step& step : c.steps) {
            SCOPED_TRACE(OpName(step.op));
            Do(step);
        }
        // Settle waits for every worker to end and its completion to be handled. A worker still
        // running fails the case.
        ASSERT_TRUE(Settle()) << "a worker is still running";
        EXPECT_EQ(log.Lines(), c.log);
        EXPECT_EQ(Played(), c.sounds);
        std::vector<std::u16string> tray = TrayCalls();
        EXPECT_EQ(std::vector<std::u16string>(tray.begin() + static_cast<long>(trayBefore), tray.end()), c.tray);
        // Whatever the steps did, the view must end idle.
        EXPECT_TRUE(view->Queue().empty());
        EXPECT_EQ(AbortRequested, 0);
        EXPECT_EQ(ActiveTaskSlot.index, -1);
        EXPECT_FALSE(IsModalDialogOpen());
        CloseView();
        scripted::Uninstall();
    }

    // Commands go straight to the view without pumping: a completion posted meanwhile waits for
    // the next Settle, as it would behind a quick user.
    void Do(const Step& step)
    {
        CTreeCtrl& tree = view->GetTreeCtrl();
        switch (step.op) {
        case Op::Select: SelectTask(step.arg); break;
        // Finds the first root item whose data is ITEM_GROUP. With no group the loop ends on null,
        // and selecting null clears the selection.
        case Op::SelectGroup: {
            HTREEITEM item = tree.GetRootItem();
            while (item && tree.GetItemData(item) != ITEM_GROUP)
                item = tree.GetNextSiblingItem(item);
            tree.SelectItem(item);
            break;
        }
        // The first child of the first root item, which Play made the line under task 0.
        case Op::SelectLine: tree.SelectItem(tree.GetChildItem(tree.GetRootItem())); break;
        case Op::SelectNone: SelectNothing(); break;
        // SendMessage runs the command handler before returning, so each step has been handled
        // when the next one starts.
        case Op::Command: view->SendMessage(WM_COMMAND, static_cast<WPARAM>(step.arg), 0); break;
        case Op::Release: scripted::Release(); break;
        case Op::Settle: ASSERT_TRUE(Settle()); break;
        case Op::Shutdown: view->SendMessage(WM_COMMAND, ID_SHUTDOWN_WHEN_COMPLETE, 0); break;
        }
    }
};

// Queue-pane texts carry the count, so a case's tray list shows each add and each completion as
// the count moves.
const std::u16string Q0 = u"SetQueueStatusText(No tasks in queue)";
const std::u16string Q1 = u"SetQueueStatusText(1 tasks in queue)";
const std::u16string Q2 = u"SetQueueStatusText(2 tasks in queue)";
const std::u16string Q3 = u"SetQueueStatusText(3 tasks in queue)";
const std::u16string Busy = u"TraySetBusy(0)";
const std::u16string Idle = u"TraySetIdle";
// Each sound appears in the sound log as one such line, so two successes compare as Done + Done.
const std::string Done = "1 C:\\done.wav\n";
const std::string Failed = "1 C:\\failed.wav\n";

TEST_F(RunQueueCommands, LogQueueTrayAndSoundsFollowTheCommands)
{
    // In the group case, task 0 is queued and started (Q1, Busy). The group then adds Old (Q2),
    // Docs, which is already queued and leaves the count at 2, and Photos (Q3). Each completion
    // then lowers the count by one: Q2 after Docs, Q1 after Old, Q0 after Photos. In the Stop
    // case, the abort empties the queue (Q0), so Photos never runs and nothing is played.
    const QueueCase cases[] = {
        {"one task runs and completes", {{u"Docs"}}, {}, false,
         {Select(0), Start, Finish},
         {u"Starting task...", u"engine: run 0", u"  Task completed"},
         Done, {Q1, Busy, Q0, Idle}},
        {"a line starts its task, a restore its task without a start line", {{u"Docs"}}, {}, false,
         {SelectLine, Start, Finish, Restore, Finish},
         {u"Starting task...", u"engine: run 0", u"  Task completed", u"engine: restore 0", u"  Task completed"},
         Done + Done, {Q1, Busy, Q0, Idle, Q1, Busy, Q0, Idle}},
        {"nothing selected, a group for restore", {{u"Docs"}}, {0}, false,
         {SelectNone, Start, Restore, SelectGroup, Restore},
         {u"  Nothing to start", u"  Nothing to restore", u"box Warning: You must select the task for restore."},
         "", {}},
        {"a restore task on its own is refused", {{u"Old", TaskRestore}}, {}, false,
         {Select(0), Start},
         {u"  Error: this task can be used only for data restore", u"box Warning: This task can be used only for data restore."},
         "", {}},
        {"a group with a restore task and the running task queues each once", {{u"Docs", TaskBackup, Latched}, {u"Old", TaskRestore, Fails}, {u"Photos"}}, {1, 0, 2}, false,
         {Select(0), Start, SelectGroup, Start, Release, Finish},
         {u"Starting task...", u"Starting group of tasks...", u"  Add task 'Old' to queue", u"  Add task 'Docs' to queue",
          u"  Add task 'Photos' to queue", u"engine: run 0", u"  Task completed", u"Starting task...", u"engine: run 1",
          u"  Error: task failed", u"Starting task...", u"engine: run 2", u"  Task completed"},
         Done + Failed + Done, {Q1, Busy, Q2, Q3, Q2, Idle, Busy, Q1, Idle, Busy, Q0, Idle}},
        {"three tasks, the second failing: the countdown follows the last success", {{u"Docs"}, {u"Photos", TaskBackup, Fails}, {u"Mail"}}, {}, false,
         {ShutdownFlag, StartAll, Finish},
         {u"Starting all task...", u"  Add task 'Docs' to queue", u"  Add task 'Photos' to queue", u"  Add task 'Mail' to queue",
          u"Starting task...", u"engine: run 0", u"  Task completed", u"Starting task...", u"engine: run 1", u"  Error: task failed",
          u"Starting task...", u"engine: run 2", u"  Task completed", u"countdown"},
         Done + Failed + Done, {Q1, Q2, Q3, Busy, Q2, Idle, Busy, Q1, Idle, Busy, Q0, Idle}, 1},
        {"the last task failing: no countdown", {{u"Docs"}, {u"Photos", TaskBackup, Fails}}, {}, false,
         {ShutdownFlag, StartAll, Finish},
         {u"Starting all task...", u"  Add task 'Docs' to queue", u"  Add task 'Photos' to queue",
          u"Starting task...", u"engine: run 0", u"  Task completed", u"Starting task...", u"engine: run 1", u"  Error: task failed"},
         Done + Failed, {Q1, Q2, Busy, Q1, Idle, Busy, Q0, Idle}},
        {"Stop a running task that still ends well: aborted, silent, no countdown", {{u"Docs", TaskBackup, Latched}, {u"Photos"}}, {}, false,
         {ShutdownFlag, Select(0), Start, Select(1), Start, Stop, Finish},
         {u"Starting task...", u"engine: run 0", u"  Task has been aborted"},
         "", {Q1, Busy, Q2, Q0, Idle}},
        {"Stop when idle changes nothing", {{u"Docs"}}, {}, false,
         {Select(0), Stop, Stop},
         {}, "", {}},
        {"Stop twice, then Start again before the completion: the new start runs", {{u"Docs", TaskBackup, Latched}}, {}, false,
         {Select(0), Start, Stop, Stop, Start, Release, Finish},
         {u"Starting task...", u"engine: run 0", u"  Task has been aborted", u"Starting task...", u"engine: run 0", u"  Task completed"},
         Done, {Q1, Busy, Q1, Q1, Idle, Busy, Q0, Idle}},
        {"estimate without a selection", {{u"Docs"}}, {}, false,
         {SelectNone, Estimate, Finish},
         {u"Estimating task...", u"  Unpacked size of selected task(s) data: 0 bytes",
          u"box Task info:   Unpacked size of selected task(s) data: 0 bytes"},
         "", {Busy, Idle}},
        {"estimate a group: each task in turn, one total", {{u"Docs"}, {u"Photos"}}, {1, 0}, false,
         {SelectGroup, Estimate, Finish},
         {u"Estimating group of tasks...", u"Estimating task...", u"Estimating task...",
          u"  Unpacked size of selected task(s) data: 0 bytes",
          u"box Task info:   Unpacked size of selected task(s) data: 0 bytes"},
         "", {Busy, Busy, Busy, Idle}}, // the engine's progress for each task shows busy too
        {"a start during an estimate waits for its box", {{u"Docs"}}, {}, true,
         {SelectNone, Estimate, Select(0), Start, Release, Finish},
         {u"Estimating task...", u"  Unpacked size of selected task(s) data: 0 bytes",
          u"box Task info:   Unpacked size of selected task(s) data: 0 bytes", u"Starting task...", u"engine: run 0",
          u"  Task completed"},
         Done, {Busy, Q1, Idle, Busy, Q0, Idle}},
        {"Stop during an estimate drops what waited", {{u"Docs"}}, {}, true,
         {SelectNone, Estimate, Select(0), Start, Stop, Finish},
         {u"Estimating task...", u"  Estimate aborted by user"},
         "", {Busy, Q1, Idle, Q0}},
        {"an estimate while a task runs does nothing", {{u"Docs", TaskBackup, Latched}}, {}, false,
         {Select(0), Start, Estimate, Release, Finish},
         {u"Starting task...", u"engine: run 0", u"  Task completed"},
         Done, {Q1, Busy, Q0, Idle}},
    };
    // Stops at the first fatal failure, because Play then returned without closing the view.
    for (const QueueCase& c : cases) {
        Play(c);
        if (HasFatalFailure())
            return;
    }
}

TEST_F(RunQueueCommands, ACommandHandledDuringTheStartLineCannotStartASecondWorker)
{
    scripted::Install();
    AddTask(u"Docs");
    AddTask(u"Photos");
    OpenView();
    // The log window handles one waiting message per line: here, Estimate and Start all arrive
    // just as the first task's start is logged.
    std::vector<std::u16string> lines;
    // Stays -1 until the first start line, then records whether a worker thread handle existed at
    // that moment. 0 means the line is logged before the worker starts.
    int workersAtStartLine = -1;
    shell::SetLogLineHandler([&](const std::u16string& line) {
        lines.push_back(line);
        if (line == u"Starting task..." && workersAtStartLine == -1) {
            workersAtStartLine = WorkerThreadHandle ? 1 : 0;
            // Both commands are handled inside the logging call. The Estimate leaves no line and
            // Start all queues both tasks, yet only run 0 and run 1 follow, one worker after the
            // other.
            view->SendMessage(WM_COMMAND, ID_TASK_ESTIMATE, 0);
            view->SendMessage(WM_COMMAND, ID_TASK_START_ALL, 0);
        }
    });
    SelectTask(0);
    view->SendMessage(WM_COMMAND, ID_TASK_START, 0);
    ASSERT_TRUE(Settle());
    shell::SetLogLineHandler(nullptr);
    EXPECT_EQ(workersAtStartLine, 0);
    EXPECT_EQ(lines, (std::vector<std::u16string>{u"Starting task...", u"Starting all task...", u"  Add task 'Docs' to queue",
                                                  u"  Add task 'Photos' to queue", u"engine: run 0", u"  Task completed",
                                                  u"Starting task...", u"engine: run 1", u"  Task completed"}));
    scripted::Uninstall();
}

} // namespace
