#pragma once
// The main window's client: the tree of groups and tasks, and the run queue that hands tasks one
// at a time to the single worker thread. The tree and groups file live in QuorvelViewTree*.cpp,
// running tasks in QuorvelViewQueue*.cpp; this header and the message map are shared by both.

#include <vector>

#include "engine/RunGlobals.h"
#include "platform/base/CString.h"
#include "platform/framework/GdiObjects.h"
#include "platform/framework/ImageList.h"
#include "platform/framework/TreeView.h"
#include "shell/taskview/RunQueue.h"
#include "shell/taskview/TaskTreeItems.h"

class CCmdUI;
class CDialog;
class CQuorvelView;
struct HDROP__;

// Tree item data besides a task's slot index (ITEM_SUBITEM, ITEM_GROUP): shell/TaskTreeItems.h.

// The run commands of the view (menu, toolbar, tray and the tree's context menu).
constexpr UINT ID_TASK_START = 32774;
constexpr UINT ID_TASK_STOP = 32775;
constexpr UINT ID_TASK_START_ALL = 32776;
constexpr UINT ID_TASK_RESTORE = 32777;
constexpr UINT ID_TASK_ESTIMATE = 32787;
constexpr UINT ID_SHUTDOWN_WHEN_COMPLETE = 32789;
// The tree's commands (ID_FILE_NEW, the framework's, runs the new-task wizard).
constexpr UINT ID_TASK_DELETE = 32771;
constexpr UINT ID_GROUP_NEW = 32778;
constexpr UINT ID_TASK_MODIFY = 32780;
constexpr UINT ID_EXPLORE_FOLDER = 32800;
// The settings the view opens: the sounds and the mail server.
constexpr UINT ID_OPTIONS_SOUNDS = 32791;
constexpr UINT ID_OPTIONS_SMTP = 32802;

class CQuorvelView : public CTreeView {
    DECLARE_DYNCREATE(CQuorvelView)

public:
    CQuorvelView();
    ~CQuorvelView() override;

    BOOL PreCreateWindow(CREATESTRUCTW& cs) override;
    void OnInitialUpdate() override;
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

    // ---- Running tasks (QuorvelViewQueue.cpp) ----
    // Appends {index, run or restore} unless the index is queued already; refreshes the status pane.
    void AddToQueue(int index, bool restore);
    void RemoveFromQueue(int index);
    void UpdateQueueStatus();
    // Queues the live task of that exact name and starts the queue (command line, second instance).
    void StartTaskByName(const WCHAR* name);
    // The selected task, a line's parent task, a group's first task; -1 for none.
    int GetSelectedTaskIndex();
    // Hands the first entry to a new worker when none exists.
    void StartNextQueued();
    const RunQueue& Queue() const { return m_queue; }
    bool IsShutdownWhenComplete() const { return m_shutdownWhenComplete != 0; }

    // What a normal exit saves: groups file, tasks file, the shutdown flag. False when the tasks
    // file could not be written. Shared by the view's destruction and the power-off at the queue's end.
    bool SaveProgramState();

    // ---- New tasks (QuorvelViewNewTask.cpp) ----
    // The new-task wizard (ID_FILE_NEW, and after files are dropped: it takes the dropped paths).
    void OnNewTask();

    // ---- The tree and the groups file (QuorvelViewTree*.cpp) ----
    HTREEITEM InsertTaskItem(HTREEITEM parent, int index);
    void RebuildFlatTree();
    void LoadGroups();
    void SaveGroups();

protected:
    int OnCreate(LPCREATESTRUCT cs);
    void OnDestroy();

    // ---- Running tasks ----
    void OnStartTask();
    void OnStop();
    void OnStartAll();
    void OnRestore();
    void OnEstimate();
    void OnShutdownWhenComplete();
    void OnUpdateTaskCommand(CCmdUI* ui);
    void OnUpdateStop(CCmdUI* ui);
    void OnUpdateStartAll(CCmdUI* ui);
    void OnUpdateShutdownWhenComplete(CCmdUI* ui);
    void OnTaskFinished();
    void OnEstimateFinished();
    void OnRestoreSelectFiles();
    void OnRestoreSelectBackup();
    void OnSyncConfirmChanges();
    void OnOptionsSounds();
    void OnOptionsSmtp();

    // ---- The tree: its handlers and members are declared below this line ----
public:
    // Paths dropped on the tree, in drop order, until the new-task wizard takes them.
    std::vector<CString>& DroppedFiles() { return m_droppedFiles; }

protected:
    void OnNewGroup();
    void OnModifyItem();
    void OnDeleteItem();
    void OnExploreFolder();
    void OnUpdateItemCommand(CCmdUI* ui);
    void OnGetInfoTip(NMHDR* header, LRESULT* result);
    void OnBeginDrag(NMHDR* header, LRESULT* result);
    void OnMouseMove(UINT flags, CPoint point);
    void OnLButtonUp(UINT flags, CPoint point);
    void OnCancelMode();
    void OnRButtonDown(UINT flags, CPoint point);
    void OnDropFiles(HDROP__* drop);

    // Bitmap 130 as the tree's normal images.
    void CreateTreeImages();
    // The item with its children appended under parent; the original stays.
    HTREEITEM CopyBranch(HTREEITEM item, HTREEITEM parent);
    void EndItemDrag();
    // Where the drag image's hot spot goes for a cursor at this screen point.
    POINT DragImagePoint(POINT screen) const;
    // Sets the task item's text and image again and puts new lines under it (after Modify).
    void RefreshTaskItem(HTREEITEM item, int index);


    DECLARE_MESSAGE_MAP()

    // Members shared by both halves, in this order.
    CImageList m_imageList; // the tree's images, made from m_bitmap
    CBitmap m_bitmap;       // bitmap 130
    HTREEITEM m_dragItem = nullptr; // null when no drag runs
    std::vector<CString> m_droppedFiles;
    RunQueue m_queue;
    int m_shutdownWhenComplete = 0; // "Main"/"ShutdownWhenComplete"
    // The shutdown countdown while it is open: a task that ends meanwhile leaves the decision to it.
    CDialog* m_countdown = nullptr;

    // The tree's own state besides those.
    HIMAGELIST m_dragImage = nullptr;
    bool m_dropAllowed = false; // the cursor shows the arrow: a drop here moves the dragged task
    WCHAR m_infoTip[InfoTipUnits] = {}; // the tip text handed to the tree
};
// A worker thread exists, or is being started (its first log line may handle a message meanwhile).
bool WorkerExists();

// The worker procedures: run or restore ActiveTaskSlot's task, store the result, post ID_TASK_FINISHED.
DWORD RunTaskThread(LPVOID slot);
DWORD RestoreTaskThread(LPVOID slot);

// The procedures StartNextQueued and OnEstimate start: RunTaskThread, RestoreTaskThread and the
// engine's EstimateThread, unless a test puts a scripted worker here (null gives back the real one).
void SetWorkerThreads(LPTHREAD_START_ROUTINE run, LPTHREAD_START_ROUTINE restore, LPTHREAD_START_ROUTINE estimate);

// Brings the main window to the front (from the tray too).
void ShowMainWindow();
// Saves what a normal exit saves, then asks the system to power off and ends the program; a
// refusal is logged and the program goes on.
void ShutdownComputer();
// The main frame adds its own values to what is saved before power-off; null removes it.
using ShutdownSaveHook = void (*)();
void SetShutdownSaveHook(ShutdownSaveHook hook);
