/*
 * Holds the view's message map, which routes run, tree, settings and worker-completion commands to
 * their handlers, and the view's lifetime. Creation loads the images, the tasks list, the groups
 * and the shutdown flag; destruction saves them before the tasks list is emptied. OnCreate sets
 * TaskViewPtr only after everything is loaded, and OnDestroy clears it only while it still names
 * this window.
 */
#include "shell/taskview/QuorvelView.h"

#include "engine/BackupTasksList.h"
#include "engine/RunGlobals.h"
#include "logsink/ModalDialogFlag.h"
#include "platform/controls/Controls.h"
#include "platform/registry/Profile.h"
#include "platform/user/MessageBox.h"
#include "shell/taskview/SettingsCommands.h"

IMPLEMENT_DYNCREATE(CQuorvelView, CTreeView)

BEGIN_MESSAGE_MAP(CQuorvelView, CTreeView)
    ON_WM_CREATE()
    ON_WM_DESTROY()
    // Running tasks.
    ON_COMMAND(ID_TASK_START, &CQuorvelView::OnStartTask)
    ON_COMMAND(ID_TASK_STOP, &CQuorvelView::OnStop)
    ON_COMMAND(ID_TASK_START_ALL, &CQuorvelView::OnStartAll)
    ON_COMMAND(ID_TASK_RESTORE, &CQuorvelView::OnRestore)
    ON_COMMAND(ID_TASK_ESTIMATE, &CQuorvelView::OnEstimate)
    ON_COMMAND(ID_SHUTDOWN_WHEN_COMPLETE, &CQuorvelView::OnShutdownWhenComplete)
    ON_UPDATE_COMMAND_UI(ID_TASK_START, &CQuorvelView::OnUpdateTaskCommand)
    ON_UPDATE_COMMAND_UI(ID_TASK_STOP, &CQuorvelView::OnUpdateStop)
    ON_UPDATE_COMMAND_UI(ID_TASK_START_ALL, &CQuorvelView::OnUpdateStartAll)
    ON_UPDATE_COMMAND_UI(ID_TASK_RESTORE, &CQuorvelView::OnUpdateTaskCommand)
    ON_UPDATE_COMMAND_UI(ID_TASK_ESTIMATE, &CQuorvelView::OnUpdateTaskCommand)
    ON_UPDATE_COMMAND_UI(ID_SHUTDOWN_WHEN_COMPLETE, &CQuorvelView::OnUpdateShutdownWhenComplete)
    ON_COMMAND(ID_TASK_FINISHED, &CQuorvelView::OnTaskFinished)
    ON_COMMAND(ID_ESTIMATE_FINISHED, &CQuorvelView::OnEstimateFinished)
    ON_COMMAND(ID_RESTORE_SELECT_FILES, &CQuorvelView::OnRestoreSelectFiles)
    ON_COMMAND(ID_RESTORE_SELECT_BACKUP, &CQuorvelView::OnRestoreSelectBackup)
    ON_COMMAND(ID_SYNC_CONFIRM_CHANGES, &CQuorvelView::OnSyncConfirmChanges)
    // New tasks.
    ON_COMMAND(ID_FILE_NEW, &CQuorvelView::OnNewTask)
    // Settings.
    ON_COMMAND(ID_OPTIONS_SOUNDS, &CQuorvelView::OnOptionsSounds)
    ON_COMMAND(ID_OPTIONS_SMTP, &CQuorvelView::OnOptionsSmtp)
    // The tree.
    ON_COMMAND(ID_GROUP_NEW, &CQuorvelView::OnNewGroup)
    ON_COMMAND(ID_TASK_MODIFY, &CQuorvelView::OnModifyItem)
    ON_COMMAND(ID_TASK_DELETE, &CQuorvelView::OnDeleteItem)
    ON_COMMAND(ID_EXPLORE_FOLDER, &CQuorvelView::OnExploreFolder)
    ON_UPDATE_COMMAND_UI(ID_TASK_MODIFY, &CQuorvelView::OnUpdateItemCommand)
    ON_UPDATE_COMMAND_UI(ID_TASK_DELETE, &CQuorvelView::OnUpdateItemCommand)
    ON_NOTIFY_REFLECT(TVN_GETINFOTIPW, &CQuorvelView::OnGetInfoTip)
    ON_NOTIFY_REFLECT(TVN_BEGINDRAGW, &CQuorvelView::OnBeginDrag)
    ON_WM_MOUSEMOVE()
    ON_WM_LBUTTONUP()
    ON_WM_CANCELMODE()
    ON_WM_RBUTTONDOWN()
    ON_WM_DROPFILES()
END_MESSAGE_MAP()

namespace {
constexpr const WCHAR* MainSection = u"Main";
} // namespace

CQuorvelView::CQuorvelView() = default;

void CQuorvelView::OnOptionsSounds() { OpenSettingsDialog(SettingsDialog::Sounds, this); }

void CQuorvelView::OnOptionsSmtp() { OpenSettingsDialog(SettingsDialog::Smtp, this); }

CQuorvelView::~CQuorvelView() = default;

BOOL CQuorvelView::PreCreateWindow(CREATESTRUCTW& cs)
{
    // TVS_INFOTIP makes the tree send TVN_GETINFOTIPW to OnGetInfoTip, and WS_EX_ACCEPTFILES lets
    // dropped files reach OnDropFiles.
    cs.style |= TVS_HASBUTTONS | TVS_HASLINES | TVS_SHOWSELALWAYS | TVS_INFOTIP;
    cs.dwExStyle |= WS_EX_ACCEPTFILES;
    return CTreeView::PreCreateWindow(cs);
}

void CQuorvelView::OnInitialUpdate() { CTreeView::OnInitialUpdate(); }

LRESULT CQuorvelView::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    // The scope object lives for the whole handling of each message that reaches the view.
    WindowHandlerScope scope;
    return CTreeView::WindowProc(message, wParam, lParam);
}

int CQuorvelView::OnCreate(LPCREATESTRUCT cs)
{
    if (CTreeView::OnCreate(cs) == -1)
        return -1;
    CreateTreeImages();
    // The groups file names tasks by taskOID, so theTasksList must hold the tasks before the tree
    // is filled from it.
    theTasksList.LoadTasksList();
    LoadGroups();
    // A missing value reads as 0, so shutdown at the end of the queue is off by default.
    m_shutdownWhenComplete = static_cast<int>(platform::GetProfileIntW(MainSection, u"ShutdownWhenComplete", 0));
    TaskViewPtr = m_hWnd;
    return 0;
}

void CQuorvelView::OnDestroy()
{
    {
        ModalDialogGuard modal;
        // Saved before CTreeView::OnDestroy, while the tree's items still exist to be written as
        // groups.
        if (!SaveProgramState())
            MessageBoxW(m_hWnd, u"Cannot save tasks list.", u"Warning", MB_ICONEXCLAMATION);
    }
    CTreeView::OnDestroy();
    // Cleared only if no other window has taken its place meanwhile.
    if (TaskViewPtr.load() == m_hWnd)
        TaskViewPtr = nullptr;
    // Emptied only after saving, so the saved file still holds the tasks.
    theTasksList.Clear();
}

bool CQuorvelView::SaveProgramState()
{
    SaveGroups();
    // SaveGroups returns nothing, so only the tasks file decides the result, and the flag is
    // written either way.
    bool saved = theTasksList.SaveTasksList();
    platform::WriteProfileIntW(MainSection, u"ShutdownWhenComplete", m_shutdownWhenComplete);
    return saved;
}
