#pragma once
// The task tree as a tree control shows it: the view's own tree, or any tree control.

#include "shell/taskview/TaskTree.h"

class CTreeCtrl;

class TreeCtrlTaskTree final : public TaskTree {
public:
    explicit TreeCtrlTaskTree(CTreeCtrl& tree) : tree(tree) {}

    HTREEITEM InsertItem(HTREEITEM parent, const WCHAR* text, int image, DWORD_PTR data) override;
    void Expand(HTREEITEM item) override;
    void DeleteAllItems() override;
    HTREEITEM GetChildItem(HTREEITEM item) const override;
    HTREEITEM GetNextSiblingItem(HTREEITEM item) const override;
    CString GetItemText(HTREEITEM item) const override;
    DWORD_PTR GetItemData(HTREEITEM item) const override;

private:
    CTreeCtrl& tree;
};
