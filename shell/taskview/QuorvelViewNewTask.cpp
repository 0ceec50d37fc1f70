// The view's side of the new-task wizard: its dropped paths, its tree and its task items.

#include "dialogs/NewTaskWizard.h"
#include "dialogs/ProgramWizardPages.h"
#include "engine/BackupTasksList.h"
#include "shell/taskview/QuorvelView.h"

namespace {

// Lets the wizard take the dropped paths, reach the view's tree control and insert an item for a
// new task.
class ViewWizardHost : public NewTaskWizardHost {
public:
    explicit ViewWizardHost(CQuorvelView& view, std::vector<CString>& dropped) : m_view(view), m_dropped(dropped) { }
    std::vector<CString> TakeDroppedPaths() override
    {
        std::vector<CString> taken;
        // Swapping hands over the paths and leaves the view's list empty, so each drop is taken
        // only once.
        taken.swap(m_dropped);
        return taken;
    }
    CTreeCtrl& TaskTree() override { return m_view.GetTreeCtrl(); }
    HTREEITEM InsertTaskItem(HTREEITEM parent, BackupTask* task) override
    {
        // The wizard gives the task by pointer, so its slot is found by search; a task not in the
        // list gets no item.
        for (int slot = 0; slot < theTasksList.GetSlotCount(); ++slot)
            if (theTasksList.GetTask(slot) == task)
                return m_view.InsertTaskItem(parent, slot);
        return nullptr;
    }

private:
    CQuorvelView& m_view;
    std::vector<CString>& m_dropped;
};

} // namespace

void CQuorvelView::OnNewTask()
{
    ViewWizardHost host(*this, m_droppedFiles);
    ProgramWizardPages pages;
    RunNewTaskWizard(host, pages);
}
