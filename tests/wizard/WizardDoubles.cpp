/*
 * Builds the wizard doubles. The factory makes one double for each page and points every script at
 * the same log and the same result queue. Results are therefore used up in the order in which
 * pages run, whichever page runs. Three doubles also share the factory's observed record, and the
 * host makes a popup window holding a tree that receives task items.
 */
#include "tests/wizard/WizardDoubles.h"

#include "platform/controls/Controls.h"

namespace wizardtest {

DoubleFactory::DoubleFactory()
    : sources(std::make_unique<SourcesDouble>()), destination(std::make_unique<DestinationDouble>()),
      method(std::make_unique<MethodDouble>()), schedule(std::make_unique<ScheduleDouble>()),
      restoreLocation(std::make_unique<RestoreLocationDouble>()), restoreTask(std::make_unique<RestoreTaskDouble>()),
      syncTask(std::make_unique<SyncTaskDouble>()), syncFolders(std::make_unique<SyncFoldersDouble>())
{
    // The names given here are the entries that appear in the log.
    sources->script = {"sources", &log, &results};
    destination->script = {"destination", &log, &results};
    method->script = {"method", &log, &results};
    schedule->script = {"schedule", &log, &results};
    restoreLocation->script = {"restore 1", &log, &results};
    restoreTask->script = {"restore 2", &log, &results};
    syncTask->script = {"sync 1", &log, &results};
    syncFolders->script = {"sync 2", &log, &results};
    sources->observed = &observed;
    method->observed = &observed;
    restoreTask->observed = &observed;
}

HostDouble::HostDouble()
{
    // The window is created first because it is the tree's parent.
    window.CreateEx(0, nullptr, u"Tasks", WS_POPUP | WS_VISIBLE, 0, 0, 300, 300, nullptr, nullptr);
    tree.Create(WS_CHILD | WS_VISIBLE | TVS_HASLINES, CRect(0, 0, 300, 300), &window, 100);
}

HostDouble::~HostDouble()
{
    // A window that failed to be created is not destroyed.
    if (window.m_hWnd)
        window.DestroyWindow();
}

HTREEITEM HostDouble::InsertTaskItem(HTREEITEM parent, BackupTask* task)
{
    HTREEITEM item = tree.InsertItem(task->taskName, parent);
    tree.SetItemData(item, 7);
    // Keeps the parent, the task and the new item, so tests can reach the created task through the
    // list of insertions.
    inserted.push_back({parent, task, item});
    return item;
}

} // namespace wizardtest
