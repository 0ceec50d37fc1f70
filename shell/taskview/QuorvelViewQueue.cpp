#include "shell/taskview/QuorvelView.h"


#include "dialogs/SoundSettings.h"
#include "engine/BackupTask.h"
#include "engine/BackupTasksList.h"
#include "engine/Estimate.h"
#include "engine/PathUtils.h"
#include "engine/RestoreRun.h"
#include "engine/RunGlobals.h"
#include "logsink/LogSink.h"
#include "logsink/ModalDialogFlag.h"
#include "logsink/Progress.h"
#include "platform/base/KernelObject.h"
#include "platform/framework/CmdUI.h"
#include "platform/user/MessageBox.h"
#include "platform/user/Threads.h"
#include "platform/user/User.h"
#include "shell/taskview/SutdownWaitDlg.h"
#include "shell/taskview/WorkerQuestions.h"

namespace {

constexpr int SoundTaskCompleted = 3;
constexpr int SoundTaskFailed = 4;

// Set by tests before any worker starts.
LPTHREAD_START_ROUTINE runThread = RunTaskThread;
LPTHREAD_START_ROUTINE restoreThread = RestoreTaskThread;
LPTHREAD_START_ROUTINE estimateThread = EstimateThread;

// Set while StartNextQueued hands an entry to a new worker: its log line pumps one message, and
// a command handled there must see the worker slot as taken already.
bool workerStarting = false;

// The worker's handle once its completion is posted: a thread that lingers after its post is
// waited for no longer than this, and its handle is closed either way.
constexpr DWORD FinishWaitMs = 2000;

void ReleaseWorker()
{
    if (!WorkerThreadHandle)
        return;
    WaitForSingleObject(WorkerThreadHandle, FinishWaitMs);
    CloseHandle(WorkerThreadHandle);
    WorkerThreadHandle = nullptr;
}

DWORD FinishRun(bool succeeded, LPVOID slot)
{
    static_cast<ActiveTaskRecord*>(slot)->result = succeeded ? 1 : 0;
    PostMessageW(TaskViewPtr.load(), WM_COMMAND, ID_TASK_FINISHED, 0);
    return 0;
}

// A line under a task stands for its task: the item's own data, or its task's for a line.
DWORD_PTR TaskItemData(CTreeCtrl& tree, HTREEITEM item)
{
    DWORD_PTR data = tree.GetItemData(item);
    if (data != ITEM_SUBITEM)
        return data;
    HTREEITEM parent = tree.GetParentItem(item);
    return parent ? tree.GetItemData(parent) : static_cast<DWORD_PTR>(-1);
}

BackupTask* LiveTask(int index)
{
    return index >= 0 && index < theTasksList.GetSlotCount() ? theTasksList.tasks[index] : nullptr;
}

} // namespace

bool WorkerExists() { return WorkerThreadHandle != nullptr || workerStarting; }

void SetWorkerThreads(LPTHREAD_START_ROUTINE run, LPTHREAD_START_ROUTINE restore, LPTHREAD_START_ROUTINE estimate)
{
    runThread = run ? run : RunTaskThread;
    restoreThread = restore ? restore : RestoreTaskThread;
    estimateThread = estimate ? estimate : EstimateThread;
}

DWORD RunTaskThread(LPVOID slot)
{
    int index = static_cast<ActiveTaskRecord*>(slot)->index;
    return FinishRun(theTasksList.RunTask(index), slot);
}

DWORD RestoreTaskThread(LPVOID slot)
{
    int index = static_cast<ActiveTaskRecord*>(slot)->index;
    return FinishRun(RestoreTask(index), slot);
}

void CQuorvelView::AddToQueue(int index, bool restore) { m_queue.AddToQueue(index, restore); }

void CQuorvelView::RemoveFromQueue(int index) { m_queue.RemoveFromQueue(index); }

void CQuorvelView::UpdateQueueStatus() { m_queue.UpdateQueueStatus(); }

void CQuorvelView::StartTaskByName(const WCHAR* name)
{
    if (!name || !*name)
        return;
    int index = theTasksList.FindTaskIndexByName(name);
    if (index == -1) {
        LogPrint(u"Error: task '%s' not found", name);
        return;
    }
    AddToQueue(index, false);
    StartNextQueued();
}

int CQuorvelView::GetSelectedTaskIndex()
{
    CTreeCtrl& tree = GetTreeCtrl();
    HTREEITEM item = tree.GetSelectedItem();
    if (!item)
        return -1;
    DWORD_PTR data = tree.GetItemData(item);
    if (data == ITEM_GROUP) {
        HTREEITEM child = tree.GetChildItem(item);
        return child ? static_cast<int>(tree.GetItemData(child)) : -1;
    }
    return static_cast<int>(TaskItemData(tree, item));
}

void CQuorvelView::StartNextQueued()
{
    if (WorkerExists() || m_queue.empty())
        return;
    TraySetBusy(0);
    TaskViewPtr = m_hWnd;
    RunQueueEntry& first = m_queue.front();
    ActiveTaskSlot.index = first.index;
    int kind = first.kind;
    if (kind == RunQueueStarted)
        return;
    // Started and slot taken before the log line below, which handles one waiting message.
    first.kind = RunQueueStarted;
    workerStarting = true;
    LPTHREAD_START_ROUTINE procedure = restoreThread;
    if (kind == RunQueueRun) {
        LogPrint(u"Starting task...");
        procedure = runThread;
    }
    WorkerThreadHandle = CreateThread(nullptr, 0, procedure, &ActiveTaskSlot, 0, nullptr);
    workerStarting = false;
    if (!WorkerThreadHandle) {
        // No thread: the run ends here as a failure, through the same completion.
        ActiveTaskSlot.result = 0;
        PostMessageW(m_hWnd, WM_COMMAND, ID_TASK_FINISHED, 0);
    }
}

void CQuorvelView::OnStartTask()
{
    CTreeCtrl& tree = GetTreeCtrl();
    HTREEITEM item = tree.GetSelectedItem();
    if (!item) {
        LogPrint(u"  Nothing to start");
        return;
    }
    DWORD_PTR data = tree.GetItemData(item);
    if (data == ITEM_GROUP) {
        LogPrint(u"Starting group of tasks...");
        for (HTREEITEM child = tree.GetChildItem(item); child; child = tree.GetNextSiblingItem(child)) {
            int index = static_cast<int>(tree.GetItemData(child));
            if (BackupTask* task = index == -1 ? nullptr : LiveTask(index)) {
                AddToQueue(index, false);
                LogPrint(u"  Add task '%s' to queue", task->taskName.GetString());
            }
        }
        StartNextQueued();
        return;
    }
    data = TaskItemData(tree, item);
    int index = static_cast<int>(data);
    if (index == -1) {
        LogPrint(u"  Nothing to start");
        return;
    }
    if (BackupTask* task = LiveTask(index); task && task->taskType == TaskRestore) {
        LogPrint(u"  Error: this task can be used only for data restore");
        ModalDialogGuard modal;
        MessageBoxW(m_hWnd, u"This task can be used only for data restore.", u"Warning", MB_ICONINFORMATION);
        return;
    }
    AddToQueue(index, false);
    StartNextQueued();
}

void CQuorvelView::OnStartAll()
{
    LogPrint(u"Starting all task...");
    // The count is read again at each step: the log line may let a new task in.
    for (int slot = 0; slot < theTasksList.GetSlotCount(); ++slot) {
        if (BackupTask* task = theTasksList.tasks[slot]) {
            AddToQueue(slot, false);
            LogPrint(u"  Add task '%s' to queue", task->taskName.GetString());
        }
    }
    StartNextQueued();
}

void CQuorvelView::OnRestore()
{
    CTreeCtrl& tree = GetTreeCtrl();
    HTREEITEM item = tree.GetSelectedItem();
    DWORD_PTR data = item ? tree.GetItemData(item) : static_cast<DWORD_PTR>(-1);
    if (data == ITEM_GROUP) {
        ModalDialogGuard modal;
        MessageBoxW(m_hWnd, u"You must select the task for restore.", u"Warning", MB_ICONINFORMATION);
        return;
    }
    if (item)
        data = TaskItemData(tree, item);
    int index = static_cast<int>(data);
    if (index == -1) {
        LogPrint(u"  Nothing to restore");
        return;
    }
    AddToQueue(index, true);
    StartNextQueued();
}

void CQuorvelView::OnStop()
{
    if (AbortRequested)
        return;
    if (ActiveTaskSlot.index != -1 || !EstimateList.empty())
        AbortRequested = 1;
    m_queue.Clear();
}

void CQuorvelView::OnEstimate()
{
    if (WorkerExists())
        return;
    EstimateList.clear();
    CTreeCtrl& tree = GetTreeCtrl();
    HTREEITEM item = tree.GetSelectedItem();
    if (!item) {
        EstimateList.push_back(-1);
    } else if (DWORD_PTR data = tree.GetItemData(item); data == ITEM_GROUP) {
        LogPrint(u"Estimating group of tasks...");
        for (HTREEITEM child = tree.GetChildItem(item); child; child = tree.GetNextSiblingItem(child))
            if (int index = static_cast<int>(tree.GetItemData(child)); index != -1)
                EstimateList.push_back(index);
    } else {
        EstimateList.push_back(static_cast<int>(TaskItemData(tree, item)));
    }
    if (EstimateList.empty())
        return;
    TraySetBusy(0);
    AbortRequested = 0;
    TaskViewPtr = m_hWnd;
    WorkerThreadHandle = CreateThread(nullptr, 0, estimateThread, nullptr, 0, nullptr);
    if (!WorkerThreadHandle)
        PostMessageW(m_hWnd, WM_COMMAND, ID_ESTIMATE_FINISHED, 0);
}

void CQuorvelView::OnShutdownWhenComplete() { m_shutdownWhenComplete = m_shutdownWhenComplete ? 0 : 1; }

void CQuorvelView::OnUpdateTaskCommand(CCmdUI* ui) { ui->Enable(GetSelectedTaskIndex() != -1); }

void CQuorvelView::OnUpdateStop(CCmdUI* ui)
{
    ui->Enable(GetSelectedTaskIndex() != -1);
    ui->SetCheck(AbortRequested ? 1 : 0);
}

void CQuorvelView::OnUpdateStartAll(CCmdUI* ui) { ui->Enable(theTasksList.GetTaskCount() > 0); }

void CQuorvelView::OnUpdateShutdownWhenComplete(CCmdUI* ui) { ui->SetCheck(m_shutdownWhenComplete ? 1 : 0); }

void CQuorvelView::OnTaskFinished()
{
    ReleaseWorker();
    bool aborted = AbortRequested != 0;
    if (int index = ActiveTaskSlot.index; index != -1) {
        // Only the started entry: a Start of the same task made after Stop waits its turn.
        m_queue.RemoveStartedEntry(index);
        ActiveTaskSlot.index = -1;
    }
    bool succeeded = ActiveTaskSlot.result == 1;
    if (aborted) {
        LogPrint(u"  Task has been aborted");
    } else if (succeeded) {
        LogPrint(u"  Task completed");
        PlayEventSound(SoundTaskCompleted);
    } else {
        LogPrint(u"  Error: task failed");
        PlayEventSound(SoundTaskFailed);
    }
    AbortRequested = 0;
    UpdateQueueStatus();
    TraySetIdle();
    if (!m_queue.empty()) {
        StartNextQueued();
        return;
    }
    // A task started during the countdown and ended before it: the open countdown goes on if the
    // task ended well, and is cancelled as the task's own countdown would never have opened.
    if (m_countdown) {
        if (aborted || !succeeded)
            m_countdown->EndDialog(IDCANCEL);
        return;
    }
    // Never after Stop: the user who stopped the run did not ask for the computer to go off.
    if (aborted || !succeeded || !m_shutdownWhenComplete)
        return;
    ShowMainWindow();
    int ended;
    {
        ModalDialogGuard modal;
        CSutdownWaitDlg countdown(this);
        m_countdown = &countdown;
        ended = static_cast<int>(countdown.DoModal());
        m_countdown = nullptr;
    }
    // A task started during the countdown and still running keeps the computer on.
    if (ended == IDOK && !WorkerExists())
        ShutdownComputer();
}

void CQuorvelView::OnEstimateFinished()
{
    ReleaseWorker();
    EstimateList.clear();
    TraySetIdle();
    if (AbortRequested) {
        m_queue.Clear();
        UpdateQueueStatus();
        LogPrint(u"  Estimate aborted by user");
    } else {
        CString text;
        text.Format(u"  Unpacked size of selected task(s) data: %s", FormatSize(EstimatedTotal.load()));
        LogPrint(u"%s", text.GetString());
        {
            ModalDialogGuard modal;
            MessageBoxW(m_hWnd, text, u"Task info", MB_OK);
        }
        StartNextQueued();
    }
    AbortRequested = 0;
}

void CQuorvelView::OnRestoreSelectFiles() { AnswerRestoreSelectFiles(); }

void CQuorvelView::OnRestoreSelectBackup() { AnswerRestoreSelectBackup(); }

void CQuorvelView::OnSyncConfirmChanges() { AnswerSyncConfirmChanges(); }
