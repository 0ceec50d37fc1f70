/*
 * Puts the TaskTree interface onto a CTreeCtrl by forwarding each call to the control. A null
 * parent means the control's root both when inserting and when walking, so a caller can build and
 * walk the tree from null without knowing TVI_ROOT.
 */
#include "shell/taskview/TreeCtrlTaskTree.h"

#include "platform/framework/ControlWrappers.h"

HTREEITEM TreeCtrlTaskTree::InsertItem(HTREEITEM parent, const WCHAR* text, int image, DWORD_PTR data)
{
    TVINSERTSTRUCTW insert{};
    // Items without a parent go at the root, each after the last one, so the tree keeps the order
    // of insertion.
    insert.hParent = parent ? parent : TVI_ROOT;
    insert.hInsertAfter = TVI_LAST;
    insert.item.mask = TVIF_TEXT | TVIF_IMAGE | TVIF_SELECTEDIMAGE | TVIF_PARAM;
    // A null text is shown as an empty label rather than passed to the control.
    insert.item.pszText = const_cast<WCHAR*>(text ? text : u"");
    insert.item.iImage = image;
    insert.item.iSelectedImage = image;
    insert.item.lParam = static_cast<LPARAM>(data);
    return tree.InsertItem(&insert);
}

void TreeCtrlTaskTree::Expand(HTREEITEM item) { tree.Expand(item, TVE_EXPAND); }

void TreeCtrlTaskTree::DeleteAllItems() { tree.DeleteAllItems(); }

HTREEITEM TreeCtrlTaskTree::GetChildItem(HTREEITEM item) const
{
    // Mirrors InsertItem: null or TVI_ROOT asks for the first root item, not a child.
    return !item || item == TVI_ROOT ? tree.GetRootItem() : tree.GetChildItem(item);
}

HTREEITEM TreeCtrlTaskTree::GetNextSiblingItem(HTREEITEM item) const { return tree.GetNextSiblingItem(item); }

CString TreeCtrlTaskTree::GetItemText(HTREEITEM item) const { return tree.GetItemText(item); }

DWORD_PTR TreeCtrlTaskTree::GetItemData(HTREEITEM item) const { return tree.GetItemData(item); }
