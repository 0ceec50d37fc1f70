#pragma once
// A task tree held in memory: what the groups file builds when no window shows it (tests, the
// fuzz target). Items keep their text, image, data and expanded state.

#include <vector>

#include "shell/taskview/TaskTree.h"

class MemoryTaskTree final : public TaskTree {
public:
    HTREEITEM InsertItem(HTREEITEM parent, const WCHAR* text, int image, DWORD_PTR data) override;
    void Expand(HTREEITEM item) override;
    void DeleteAllItems() override;
    HTREEITEM GetChildItem(HTREEITEM item) const override;
    HTREEITEM GetNextSiblingItem(HTREEITEM item) const override;
    CString GetItemText(HTREEITEM item) const override;
    DWORD_PTR GetItemData(HTREEITEM item) const override;

    int GetItemImage(HTREEITEM item) const;
    bool IsExpanded(HTREEITEM item) const;
    HTREEITEM GetParentItem(HTREEITEM item) const; // null for a root item
    int GetCount() const { return static_cast<int>(nodes.size()); }

private:
    struct Node {
        CString text;
        int image = 0;
        DWORD_PTR data = 0;
        bool expanded = false;
        int parent = -1;
        int firstChild = -1;
        int lastChild = -1;
        int next = -1;
    };
    const Node* Find(HTREEITEM item) const;
    static HTREEITEM Handle(int index);

    std::vector<Node> nodes;
    int firstRoot = -1;
    int lastRoot = -1;
};
