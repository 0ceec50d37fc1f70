#pragma once
// The tree of groups and tasks as the groups file and the task lines see it: items appended
// under a parent, walked in order, read back. The view's tree control is one such tree; a tree
// held in memory is another, so the file's rules can be exercised without a window.

#include "platform/base/CString.h"
#include "platform/controls/Controls.h"

class TaskTree {
public:
    virtual ~TaskTree() = default;

    // Appends an item as the parent's last child (TVI_ROOT: a root item) and returns it.
    virtual HTREEITEM InsertItem(HTREEITEM parent, const WCHAR* text, int image, DWORD_PTR data) = 0;
    virtual void Expand(HTREEITEM item) = 0;
    virtual void DeleteAllItems() = 0;

    // TVI_ROOT gives the first root item; null when there is none.
    virtual HTREEITEM GetChildItem(HTREEITEM item) const = 0;
    virtual HTREEITEM GetNextSiblingItem(HTREEITEM item) const = 0;
    virtual CString GetItemText(HTREEITEM item) const = 0;
    virtual DWORD_PTR GetItemData(HTREEITEM item) const = 0;
};
