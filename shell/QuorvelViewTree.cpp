#include "shell/QuorvelView.h"

#include "engine/BackupTask.h"
#include "engine/BackupTasksList.h"

// The plain tree until the groups file and the item lines are in: every live task at the root.

HTREEITEM CQuorvelView::InsertTaskItem(HTREEITEM parent, int index)
{
    CString text;
    theTasksList.GetTask(index)->GetDescription(text);
    CTreeCtrl& tree = GetTreeCtrl();
    HTREEITEM item = tree.InsertItem(text, parent ? parent : TVI_ROOT);
    tree.SetItemData(item, static_cast<DWORD_PTR>(index));
    return item;
}

void CQuorvelView::RebuildFlatTree()
{
    GetTreeCtrl().DeleteAllItems();
    for (int slot = 0; slot < theTasksList.GetSlotCount(); ++slot)
        if (theTasksList.tasks[slot])
            InsertTaskItem(TVI_ROOT, slot);
}

void CQuorvelView::LoadGroups() { RebuildFlatTree(); }

void CQuorvelView::SaveGroups() {}
