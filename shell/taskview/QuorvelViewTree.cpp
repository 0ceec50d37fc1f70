/*
 * The tree half of the task view, which shows each task record as an item whose data is its slot
 * index, with its lines beneath it (ITEM_SUBITEM) and with groups (ITEM_GROUP) holding tasks.
 * Building items and texts is left to the shared TaskTree functions, which reach the control
 * through a TreeCtrlTaskTree adapter that lives for one call. The commands that change records do
 * nothing while a worker exists, and they check again after every modal question, because a worker
 * can start inside its loop. A drag runs from OnBeginDrag through OnMouseMove to OnLButtonUp or
 * OnCancelMode, and m_dragItem is non-null for exactly that span.
 */
#include "shell/taskview/QuorvelView.h"

#include "controls/IconMenu.h"
#include "engine/BackupTask.h"
#include "engine/BackupTasksList.h"
#include "engine/RunGlobals.h"
#include "logsink/LogSink.h"
#include "logsink/ModalDialogFlag.h"
#include "platform/com/ShellExecute.h"
#include "platform/controls/Controls.h"
#include "platform/desktop/DropFiles.h"
#include "platform/framework/CmdUI.h"
#include "platform/framework/Menu.h"
#include "platform/framework/WaitCursor.h"
#include "platform/gdi/ImageList.h"
#include "platform/user/DragImage.h"
#include "platform/user/Input.h"
#include "platform/user/Menus.h"
#include "platform/user/MessageBox.h"
#include "platform/user/User.h"
#include "shell/taskview/EnterGrpNameDlg.h"
#include "shell/taskview/GroupsFile.h"
#include "shell/taskview/TreeCtrlTaskTree.h"

namespace {

// Pixels of this colour in the tree bitmap become transparent in the image list.
constexpr COLORREF TreeImagesMask = RGB(1, 2, 3);
// Item data that names no task, group or line; commands skip such items, and LiveTask rejects it
// because no value lies above it.
constexpr DWORD_PTR NoItemData = static_cast<DWORD_PTR>(-1);

// True only for data below the marker values, inside the slot range and naming a slot that still
// holds a record.
bool IsLiveTask(DWORD_PTR data)
{
    return data < ITEM_SUBITEM && static_cast<int>(data) < theTasksList.GetSlotCount() &&
           theTasksList.tasks[data] != nullptr;
}

// Longer paths do not fit a source item: such a dropped file is left out.
constexpr UINT MaxDroppedPath = 260;

} // namespace

// If the bitmap or the list cannot be made, the tree simply stays without images.
void CQuorvelView::CreateTreeImages()
{
    if (!m_bitmap.LoadBitmap(TreeImagesBitmapId))
        return;
    if (!m_imageList.Create(TreeImageSize, TreeImageSize, ILC_COLOR24 | ILC_MASK, 12, 12))
        return;
    m_imageList.Add(&m_bitmap, TreeImagesMask);
    GetTreeCtrl().SetImageList(m_imageList, TVSIL_NORMAL);
}

// A null parent means a root item; the result is null when the slot holds no task.
HTREEITEM CQuorvelView::InsertTaskItem(HTREEITEM parent, int index)
{
    TreeCtrlTaskTree tree(GetTreeCtrl());
    return ::InsertTaskItem(tree, parent ? parent : TVI_ROOT, index);
}

// Drops every item, groups included, and lists one root item per live slot.
void CQuorvelView::RebuildFlatTree()
{
    TreeCtrlTaskTree tree(GetTreeCtrl());
    ::RebuildFlatTree(tree);
}

// The groups file is read through the adapter, so the same code also runs on an in-memory tree.
void CQuorvelView::LoadGroups()
{
    TreeCtrlTaskTree tree(GetTreeCtrl());
    ::LoadGroups(tree);
}

void CQuorvelView::SaveGroups()
{
    TreeCtrlTaskTree tree(GetTreeCtrl());
    ::SaveGroups(tree);
}

// ---- Commands ----

void CQuorvelView::OnNewGroup()
{
    // Held while the name dialog is open, as OpenSettingsDialog holds it for the settings dialogs.
    ModalDialogGuard modal;
    CEnterGrpNameDlg dlg(this);
    if (dlg.DoModal() != IDOK)
        return;
    CString name = dlg.m_name;
    name.Trim();
    CTreeCtrl& tree = GetTreeCtrl();
    TreeCtrlTaskTree items(tree);
    // Appended as the last root item; the ITEM_GROUP data is how the other commands recognise a
    // group.
    HTREEITEM group = items.InsertItem(TVI_ROOT, name, ImageGroup, ITEM_GROUP);
    tree.EnsureVisible(group);
    tree.SelectItem(group);
    LogPrint(u"Group '%s' was created, now you can create tasks in it", name.GetString());
}

// The caller must pass a slot that holds a task, because the record is dereferenced without a
// check; the item's line children are rebuilt from scratch.
void CQuorvelView::RefreshTaskItem(HTREEITEM item, int index)
{
    const BackupTask* task = theTasksList.tasks[index];
    CTreeCtrl& tree = GetTreeCtrl();
    CString text;
    task->GetDescription(text);
    tree.SetItemText(item, text);
    int image = TaskImage(*task);
    tree.SetItemImage(item, image, image);
    for (HTREEITEM line = tree.GetChildItem(item); line;) {
        // The next sibling is taken before the deletion, since a deleted handle can no longer be
        // asked for it.
        HTREEITEM next = tree.GetNextSiblingItem(line);
        tree.DeleteItem(line);
        line = next;
    }
    TreeCtrlTaskTree items(tree);
    InsertTaskLines(items, item, *task);
}

void CQuorvelView::OnModifyItem()
{
    // Records are not edited while a worker runs, because the worker reads them.
    if (WorkerExists())
        return;
    ModalDialogGuard modal;
    CTreeCtrl& tree = GetTreeCtrl();
    HTREEITEM item = tree.GetSelectedItem();
    if (!item || tree.GetItemData(item) == NoItemData)
        return;
    DWORD_PTR data = tree.GetItemData(item);
    if (data == ITEM_GROUP) {
        CEnterGrpNameDlg dlg(this);
        dlg.m_name = tree.GetItemText(item);
        // The new name is dropped if a worker started while the dialog was open.
        if (dlg.DoModal() == IDOK && !WorkerExists())
            tree.SetItemText(item, dlg.m_name);
        return;
    }
    // A line under a task stands for its task.
    if (data == ITEM_SUBITEM && !(item = tree.GetParentItem(item)))
        return;
    data = tree.GetItemData(item);
    // From here on, data is a task slot, either the selected item's own or its parent's.
    int index = static_cast<int>(data);
    // The settings dialog itself refuses to save over a record a worker has started on meanwhile.
    if (!theTasksList.EditTaskSettings(index))
        return;
    LogPrint(u"Task was changed");
    // The slot is checked again before the refresh, since the item is redrawn only when the slot
    // still holds a record after the editor returns.
    if (IsLiveTask(data))
        RefreshTaskItem(item, index);
}

// A worker can start inside any question's loop (a second start hands its task over), and it
// reads the records: every deletion is checked again after the question and between tasks.
void CQuorvelView::OnDeleteItem()
{
    if (WorkerExists())
        return;
    ModalDialogGuard modal;
    CTreeCtrl& tree = GetTreeCtrl();
    HTREEITEM item = tree.GetSelectedItem();
    if (!item || tree.GetItemData(item) == NoItemData) {
        LogPrint(u"  Nothing to delete");
        return;
    }
    DWORD_PTR data = tree.GetItemData(item);
    if (data == ITEM_GROUP) {
        if (MessageBoxW(m_hWnd, u"Do you really want to delete this group of tasks?", u"Warning",
                        MB_YESNO | MB_ICONQUESTION) != IDYES)
            return;
        CWaitCursor wait;
        // Each task goes with its item, so a group that a starting worker interrupts keeps the rest.
        HTREEITEM child = tree.GetChildItem(item);
        // Each task is removed along with its item, so a worker that starts partway through stops
        // the loop after whole tasks only.
        while (child) {
            if (WorkerExists())
                return;
            // Read before DeleteItem invalidates child.
            HTREEITEM next = tree.GetNextSiblingItem(child);
            DWORD_PTR childData = tree.GetItemData(child);
            // Children that carry no data are not deleted here; they go when the group item itself
            // is deleted below.
            if (childData != NoItemData) {
                theTasksList.DeleteTask(static_cast<int>(childData));
                tree.DeleteItem(child);
                LogPrint(u"Task was deleted");
            }
            child = next;
        }
        if (WorkerExists())
            return;
        // The group item goes last, together with any children the loop left behind.
        tree.DeleteItem(item);
        return;
    }
    // A line under a task stands for its task.
    if (data == ITEM_SUBITEM && !(item = tree.GetParentItem(item)))
        return;
    data = tree.GetItemData(item);
    if (MessageBoxW(m_hWnd, u"Do you really want to delete this task?", u"Warning", MB_YESNO | MB_ICONQUESTION) != IDYES)
        return;
    // Checked again because a worker may have started while the question box was open.
    if (WorkerExists())
        return;
    CWaitCursor wait;
    theTasksList.DeleteTask(static_cast<int>(data));
    tree.DeleteItem(item);
    LogPrint(u"Task was deleted");
}

void CQuorvelView::OnExploreFolder()
{
    CTreeCtrl& tree = GetTreeCtrl();
    HTREEITEM item = tree.GetSelectedItem();
    int image = -1, selectedImage = -1;
    // Only items drawn with the folder image can be explored.
    if (!item || !tree.GetItemImage(item, image, selectedImage) || image != ImageFolder)
        return;
    HTREEITEM parent = tree.GetParentItem(item);
    // The parent decides the path: under a synchronisation task the line reads "From A to B", so
    // the task's first source path is opened instead; a root item passes NoItemData and opens its
    // own text.
    CString folder = FolderToExplore(tree.GetItemText(item), parent ? tree.GetItemData(parent) : NoItemData);
    ShellExecuteW(m_hWnd, u"explore", folder, nullptr, nullptr, SW_SHOWNORMAL);
}

// Enabled whenever any item is selected, whatever its kind.
void CQuorvelView::OnUpdateItemCommand(CCmdUI* ui) { ui->Enable(GetTreeCtrl().GetSelectedItem() != nullptr); }

// ---- Tips and the context menu ----

void CQuorvelView::OnGetInfoTip(NMHDR* header, LRESULT* result)
{
    auto* tip = reinterpret_cast<NMTVGETINFOTIPW*>(header);
    // The running task's history is being written by its worker.
    GetItemInfoTip(GetTreeCtrl().GetItemData(tip->hItem), RunningTaskIndex(), m_infoTip);
    // The control reads the text after the handler returns, so it points at the member buffer
    // rather than at a local.
    tip->pszText = m_infoTip;
    *result = 0;
}

void CQuorvelView::OnRButtonDown(UINT flags, CPoint point)
{
    CTreeView::OnRButtonDown(flags, point);
    // The base handler runs first, so the window is checked again before it is used.
    if (!m_hWnd)
        return;
    CTreeCtrl& tree = GetTreeCtrl();
    HTREEITEM item = tree.HitTest(point);
    // A click on empty space selects nothing, and the menu then treats it as having no item.
    tree.SelectItem(item);
    CIconMenu menu;
    if (!menu.LoadMenu(TreeContextMenuId))
        return;
    menu.LoadToolbar(TreeMenuImagesToolbarId);
    CMenu* popup = menu.GetSubMenu(0);
    if (!popup)
        return;
    int image = -1, selectedImage = -1;
    if (!item) {
        // Without an item, every command that needs one is grayed.
        for (UINT id : {ID_TASK_START, ID_TASK_ESTIMATE, ID_TASK_MODIFY, ID_TASK_DELETE, ID_EXPLORE_FOLDER})
            EnableMenuItem(popup->m_hMenu, id, MF_BYCOMMAND | MF_GRAYED);
    } else if (!tree.GetItemImage(item, image, selectedImage) || image != ImageFolder) {
        EnableMenuItem(popup->m_hMenu, ID_EXPLORE_FOLDER, MF_BYCOMMAND | MF_GRAYED);
    }
    CPoint screen = point;
    ClientToScreen(&screen);
    // The menu takes screen coordinates, and its commands are sent to the view.
    popup->TrackPopupMenu(TPM_LEFTALIGN | TPM_RIGHTBUTTON, screen.x, screen.y, this);
}

// ---- Dragging tasks between groups ----

POINT CQuorvelView::DragImagePoint(POINT screen) const
{
    // The image is drawn over the tree's own window: a window above the desktop's surface, so it
    // shows wherever the tree does.
    RECT window{};
    GetWindowRect(&window);
    // ImageList_DragEnter draws relative to the window's top-left corner, not the client area:
    // with the window at (100,50), a cursor at (130,70) gives (30,20).
    return POINT{screen.x - window.left, screen.y - window.top};
}

void CQuorvelView::OnBeginDrag(NMHDR* header, LRESULT* result)
{
    *result = 0;
    auto* info = reinterpret_cast<NMTREEVIEWW*>(header);
    CTreeCtrl& tree = GetTreeCtrl();
    HTREEITEM item = info->itemNew.hItem;
    tree.SelectItem(item);
    DWORD_PTR data = tree.GetItemData(item);
    // Only tasks are dragged; data in the marker range from ITEM_SUBITEM to ITEM_GROUP (lines and
    // groups) starts no drag.
    if (data >= ITEM_SUBITEM && data <= ITEM_GROUP)
        return;
    // The view owns this image list until EndItemDrag destroys it.
    m_dragImage = tree.CreateDragImage(item);
    if (!m_dragImage)
        return;
    // Used when the item's rectangle is not available.
    POINT hotspot{8, 8};
    RECT rect{};
    if (tree.GetItemRect(item, &rect, TRUE)) {
        int iconWidth = 0, iconHeight = 0;
        ImageList_GetIconSize(m_imageList, &iconWidth, &iconHeight);
        // The hotspot is the cursor's offset inside the text rectangle, plus one icon width
        // because the drag image carries the icon to the left of the text: with ptDrag (60,25),
        // rect (40,20) and 16-pixel icons it is (36,5).
        hotspot = POINT{info->ptDrag.x - rect.left + iconWidth, info->ptDrag.y - rect.top};
    }
    ImageList_BeginDrag(m_dragImage, 0, hotspot.x, hotspot.y);
    POINT cursor{};
    GetCursorPos(&cursor);
    POINT at = DragImagePoint(cursor);
    ImageList_DragEnter(m_hWnd, at.x, at.y);
    SetFocus();
    if (tree.GetItemRect(item, &rect, FALSE))
        InvalidateRect(&rect);
    UpdateWindow();
    // Capture keeps the moves and the button release coming to the view even outside it.
    SetCapture();
    // A non-null drag item is how the mouse handlers know that a drag is under way.
    m_dragItem = item;
    m_dropAllowed = false;
}

void CQuorvelView::OnMouseMove(UINT flags, CPoint point)
{
    if (m_dragItem) {
        CPoint screen = point;
        ClientToScreen(&screen);
        POINT at = DragImagePoint(screen);
        ImageList_DragMove(at.x, at.y);
        // The image is hidden while the highlight changes, and it is shown again at the end.
        ImageList_DragShowNolock(FALSE);
        CTreeCtrl& tree = GetTreeCtrl();
        RECT client{};
        GetClientRect(&client);
        HTREEITEM target = PtInRect(&client, point) ? tree.HitTest(point) : nullptr;
        // A drop is allowed only inside the client area, either on a group or on empty space,
        // which means the root; tasks and lines refuse it.
        m_dropAllowed = PtInRect(&client, point) && (!target || tree.GetItemData(target) == ITEM_GROUP);
        if (m_dropAllowed) {
            tree.SelectDropTarget(target);
            // Painted now, while the image is hidden, so the repaint cannot cover it.
            UpdateWindow();
            SetCursor(LoadCursorW(nullptr, IDC_ARROW));
        } else {
            SetCursor(LoadCursorW(nullptr, IDC_NO));
        }
        ImageList_DragShowNolock(TRUE);
    }
    CTreeView::OnMouseMove(flags, point);
}

// Rebuilds the item, with its text, images, data and the kept state bits, as the parent's last
// child, then copies its children recursively in order; the result is null when the item cannot be
// read or inserted.
HTREEITEM CQuorvelView::CopyBranch(HTREEITEM item, HTREEITEM parent)
{
    CTreeCtrl& tree = GetTreeCtrl();
    WCHAR text[1024];
    TVINSERTSTRUCTW insert{};
    insert.hParent = parent;
    insert.hInsertAfter = TVI_LAST;
    TVITEMW& info = insert.item;
    info.mask = TVIF_HANDLE | TVIF_TEXT | TVIF_IMAGE | TVIF_SELECTEDIMAGE | TVIF_STATE | TVIF_PARAM;
    info.hItem = item;
    info.pszText = text;
    info.cchTextMax = static_cast<int>(std::size(text));
    // Selection and drop highlight belong to the control, which keeps them on one item.
    info.stateMask = TVIS_BOLD | TVIS_CUT | TVIS_EXPANDED | TVIS_OVERLAYMASK | TVIS_STATEIMAGEMASK;
    if (!tree.GetItem(&info))
        return nullptr;
    // The handle bit is dropped because the insert makes a new item, and the state is cut down to
    // the copied bits.
    info.mask &= ~TVIF_HANDLE;
    info.state &= info.stateMask;
    HTREEITEM copy = tree.InsertItem(&insert);
    if (!copy)
        return nullptr;
    for (HTREEITEM child = tree.GetChildItem(item); child; child = tree.GetNextSiblingItem(child))
        CopyBranch(child, copy);
    return copy;
}

void CQuorvelView::EndItemDrag()
{
    // Undoes what OnBeginDrag set, and leaves the view with no drag item, no image and no drop
    // allowed.
    ImageList_DragLeave(m_hWnd);
    ImageList_EndDrag();
    // Capture is released only if the view still holds it.
    if (GetCapture() == m_hWnd)
        ReleaseCapture();
    SetCursor(LoadCursorW(nullptr, IDC_ARROW));
    GetTreeCtrl().SelectDropTarget(nullptr);
    if (m_dragImage)
        ImageList_Destroy(m_dragImage);
    m_dragImage = nullptr;
    m_dragItem = nullptr;
    m_dropAllowed = false;
}

void CQuorvelView::OnLButtonUp(UINT flags, CPoint point)
{
    if (!m_dragItem) {
        CTreeView::OnLButtonUp(flags, point);
        return;
    }
    CTreeCtrl& tree = GetTreeCtrl();
    HTREEITEM dragged = m_dragItem;
    HTREEITEM highlighted = tree.GetDropHilightItem();
    // OnMouseMove highlights only allowed groups, so no highlight means the root.
    HTREEITEM target = highlighted ? highlighted : TVI_ROOT;
    tree.SelectDropTarget(nullptr);
    HTREEITEM parent = tree.GetParentItem(dragged);
    // Dropping on the item itself, or on the group it already sits in, moves nothing.
    bool toOwnPlace = target == dragged || target == (parent ? parent : TVI_ROOT);
    bool intoItself = false;
    // Walks up from the target, so that a branch is never dropped into itself.
    for (HTREEITEM up = target == TVI_ROOT ? nullptr : target; up; up = tree.GetParentItem(up))
        intoItself = intoItself || up == dragged;
    // Where the cursor showed "no" (a task, a line, outside the tree) nothing moves.
    HTREEITEM moved = nullptr;
    if (m_dropAllowed && !toOwnPlace && !intoItself) {
        // Moved by copying the branch and then deleting the original; if the copy fails, the
        // original stays where it was.
        moved = CopyBranch(dragged, target);
        if (moved)
            tree.DeleteItem(dragged);
    }
    if (moved)
        tree.Expand(moved, TVE_EXPAND);
    EndItemDrag();
    // The target group is opened so that the moved task can be seen.
    if (target != TVI_ROOT)
        tree.Expand(target, TVE_EXPAND);
    Invalidate();
}

void CQuorvelView::OnCancelMode()
{
    // A lost capture or a cancelled mode ends the drag without moving anything.
    if (m_dragItem) {
        EndItemDrag();
        Invalidate();
    }
    CTreeView::OnCancelMode();
}

// ---- Files dropped from the shell ----

void CQuorvelView::OnDropFiles(HDROP drop)
{
    m_droppedFiles.clear();
    // Index 0xFFFFFFFF asks for the number of dropped files.
    UINT count = DragQueryFileW(drop, 0xFFFFFFFF, nullptr, 0);
    for (UINT i = 0; i < count; ++i) {
        // With no buffer the call returns the path length without the terminator.
        UINT length = DragQueryFileW(drop, i, nullptr, 0);
        // Empty paths are skipped, and so are paths over MaxDroppedPath characters (a
        // 300-character path is left out).
        if (length == 0 || length > MaxDroppedPath)
            continue;
        // One extra unit for the terminator.
        WCHAR path[MaxDroppedPath + 1];
        // A path whose copied length differs from the reported length is skipped.
        if (DragQueryFileW(drop, i, path, MaxDroppedPath + 1) != length)
            continue;
        m_droppedFiles.emplace_back(path);
    }
    // Releases the drop handle once every path has been copied.
    DragFinish(drop);
    CTreeView::OnDropFiles(drop);
    // The collected paths stay in m_droppedFiles for OnNewTask; if none were accepted, no task
    // dialog opens.
    if (!m_droppedFiles.empty())
        OnNewTask();
}
