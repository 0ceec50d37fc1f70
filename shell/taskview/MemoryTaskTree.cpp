/*
 * Keeps the tree as a flat vector of nodes linked by index: each node records its parent, first
 * and last child and next sibling, and the root list has its own first and last. A handle is a
 * node's index plus one, so null never names a node, and TVI_ROOT is handled apart. Nodes are only
 * appended, and DeleteAllItems is the one way to remove them, so every handle stays valid until it
 * is called.
 */
#include "shell/taskview/MemoryTaskTree.h"

HTREEITEM MemoryTaskTree::Handle(int index)
{
    // Index 0 becomes handle 1, and -1 (no node) becomes null.
    return index < 0 ? nullptr : reinterpret_cast<HTREEITEM>(static_cast<ULONG_PTR>(index) + 1);
}

const MemoryTaskTree::Node* MemoryTaskTree::Find(HTREEITEM item) const
{
    auto index = reinterpret_cast<ULONG_PTR>(item);
    // Handles run from 1 to nodes.size(); anything larger, null or TVI_ROOT names no node.
    if (!item || item == TVI_ROOT || index > nodes.size())
        return nullptr;
    return &nodes[index - 1];
}

HTREEITEM MemoryTaskTree::InsertItem(HTREEITEM parent, const WCHAR* text, int image, DWORD_PTR data)
{
    int parentIndex = -1;
    if (parent && parent != TVI_ROOT) {
        if (!Find(parent))
            return nullptr;
        parentIndex = static_cast<int>(reinterpret_cast<ULONG_PTR>(parent)) - 1;
    }
    int index = static_cast<int>(nodes.size());
    Node node;
    node.text = text ? text : u"";
    node.image = image;
    node.data = data;
    node.parent = parentIndex;
    nodes.push_back(node);
    // Taken after push_back, so the reference cannot dangle when the vector grows; appending after
    // the parent's last child keeps children in insertion order.
    int& first = parentIndex < 0 ? firstRoot : nodes[parentIndex].firstChild;
    int& last = parentIndex < 0 ? lastRoot : nodes[parentIndex].lastChild;
    if (last >= 0)
        nodes[last].next = index;
    else
        first = index;
    last = index;
    return Handle(index);
}

void MemoryTaskTree::Expand(HTREEITEM item)
{
    if (Find(item))
        nodes[reinterpret_cast<ULONG_PTR>(item) - 1].expanded = true;
}

void MemoryTaskTree::DeleteAllItems()
{
    nodes.clear();
    firstRoot = lastRoot = -1;
}

HTREEITEM MemoryTaskTree::GetChildItem(HTREEITEM item) const
{
    if (!item || item == TVI_ROOT)
        return Handle(firstRoot);
    const Node* node = Find(item);
    return node ? Handle(node->firstChild) : nullptr;
}

HTREEITEM MemoryTaskTree::GetNextSiblingItem(HTREEITEM item) const
{
    const Node* node = Find(item);
    return node ? Handle(node->next) : nullptr;
}

CString MemoryTaskTree::GetItemText(HTREEITEM item) const
{
    const Node* node = Find(item);
    return node ? node->text : CString();
}

DWORD_PTR MemoryTaskTree::GetItemData(HTREEITEM item) const
{
    const Node* node = Find(item);
    return node ? node->data : 0;
}

int MemoryTaskTree::GetItemImage(HTREEITEM item) const
{
    const Node* node = Find(item);
    return node ? node->image : -1;
}

bool MemoryTaskTree::IsExpanded(HTREEITEM item) const
{
    const Node* node = Find(item);
    return node && node->expanded;
}

HTREEITEM MemoryTaskTree::GetParentItem(HTREEITEM item) const
{
    const Node* node = Find(item);
    return node ? Handle(node->parent) : nullptr;
}
