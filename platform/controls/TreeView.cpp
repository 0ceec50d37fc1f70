/*
 * Runs the tree view window: items, expansion, selection, scrolling, mouse and keyboard input, and
 * tips. Each item is a node owned by a map from handle to node and linked into its parent's
 * sibling list; Changed marks the layout stale and EnsureLayout later flattens the expanded items
 * into rows_, stamping each node with the current generation so stale row numbers can be told
 * apart. Every change is reported to the parent by WM_NOTIFY, and because a handler may delete
 * items or destroy the window, handles are looked up again through Live and Alive is checked after
 * each notification. TreeViewProc counts the calls running on the state so it is freed only after
 * the last one returns.
 */
#include "platform/controls/TreeView.h"

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <unordered_map>
#include <utility>
#include <vector>

#include "platform/base/EnvironmentProfile.h"
#include "platform/base/WideCrt.h"
#include "platform/controls/ControlClass.h"
#include "platform/controls/ControlSupport.h"
#include "platform/controls/IncrementalSearch.h"
#include "platform/controls/TreePainter.h"
#include "platform/gdi/DeviceContext.h"
#include "platform/gdi/GdiObjects.h"
#include "platform/gdi/ImageList.h"
#include "platform/gdi/Rectangles.h"
#include "platform/gdi/Shapes.h"
#include "platform/gdi/TextDrawing.h"
#include "platform/user/DefWindowProc.h"
#include "platform/user/Input.h"
#include "platform/user/Messages.h"
#include "platform/user/Paint.h"
#include "platform/user/ScrollBars.h"
#include "platform/user/Timers.h"
#include "platform/user/WindowData.h"
#include "platform/user/WindowGeometry.h"
#include "platform/user/WindowLifetime.h"
#include "platform/user/WindowTree.h"

namespace platform::ui {
namespace {

// Keypad keys: KeyDown uses them for expand all, expand and collapse.
constexpr int VK_MULTIPLY = 0x6A;
constexpr int VK_ADD = 0x6B;
constexpr int VK_SUBTRACT = 0x6D;
// WM_GETDLGCODE: the arrows and typed characters stay with the tree.
constexpr LRESULT WantsArrowsAndChars = 0x0001 | 0x0080;
// Room the info-tip handler may write into, terminator included.
constexpr int InfoTipChars = 1024;
// Info tips wrap at this width and break at their line ends.
constexpr int InfoTipMaxWidth = 300;

// How a press ended: released where it was, moved beyond the drag distance, or given up
// (Escape, lost capture, the window gone).
enum class PressEnd { Released, Dragged, Cancelled };

// Merge sort over item pointers: stable, and whatever the comparison answers it only ever
// reads and writes inside the two halves it merges.
template <typename Less> void MergeSort(std::vector<TreeNode*>& items, Less less)
{
    // A bottom-up merge: each pass merges runs of the current width into scratch and swaps, and
    // the width doubles. Five items take passes of width 1, 2 and 4.
    std::vector<TreeNode*> scratch(items.size());
    for (size_t width = 1; width < items.size(); width *= 2) {
        for (size_t left = 0; left < items.size(); left += 2 * width) {
            // A run with no right half (mid equals right) is copied through unchanged, so every
            // slot of scratch is written on each pass.
            size_t mid = std::min(left + width, items.size());
            size_t right = std::min(left + 2 * width, items.size());
            size_t i = left, j = mid, k = left;
            while (i < mid && j < right)
                scratch[k++] = less(items[j], items[i]) ? items[j++] : items[i++];
            while (i < mid)
                scratch[k++] = items[i++];
            while (j < right)
                scratch[k++] = items[j++];
        }
        // After the swap items holds the merged runs; the old contents left in scratch are all
        // overwritten by the next pass.
        items.swap(scratch);
    }
}

// Per-window state, created at WM_NCCREATE and kept in the window's extra slot 0.
class TreeView {
public:
    HWND hwnd = nullptr;
    // How many TreeViewProc calls are running on this state right now.
    int calls = 0;
    // Set when the window is destroyed while calls are still running; the last call to return
    // deletes the state.
    bool orphaned = false;

    // Remembers the creating parent for notifications, sizes rows from the default font and adds a
    // tooltip unless TVS_NOTOOLTIPS is set.
    void Create(const CREATESTRUCTW& cs)
    {
        parent_ = cs.hwndParent;
        font_ = nullptr;
        UpdateItemHeight();
        if (!(Style() & TVS_NOTOOLTIPS))
            CreateTooltip();
    }

    LRESULT Message(UINT message, WPARAM wParam, LPARAM lParam);

private:
    // --- items ---
    TreeNode* Find(HTREEITEM h) const
    {
        // Finds items that are being deleted too, so GetItem and TVM_GETITEMSTATE still answer for
        // them during TVN_DELETEITEM.
        auto it = nodes_.find(h);
        return it == nodes_.end() ? nullptr : it->second.get();
    }
    TreeNode* Live(HTREEITEM h) const
    {
        // Live hides items marked for deletion, so messages cannot act on a subtree while its
        // deletions are being announced.
        TreeNode* n = Find(h);
        return n && !n->deleting ? n : nullptr;
    }
    bool Alive() const { return !orphaned && IsWindow(hwnd); }
    DWORD Style() const { return static_cast<DWORD>(GetWindowLongPtrW(hwnd, GWL_STYLE)); }
    TreeNode* FirstRoot() const { return rootFirst_; }

    HTREEITEM Insert(const TVINSERTSTRUCTW& insert);
    bool Delete(HTREEITEM h);
    void DeleteAll();
    void Unlink(TreeNode* n);
    void Link(TreeNode* n, TreeNode* parent, TreeNode* after); // after null: first
    bool Expand(HTREEITEM h, UINT action, bool byUser);
    void ExpandAll(HTREEITEM h);
    bool Select(HTREEITEM h, UINT action);
    void SetDropTarget(TreeNode* n);
    bool GetItem(TVITEMW& item) const;
    bool SetItem(const TVITEMW& item);
    static void ApplyItem(TreeNode& n, const TVITEMW& item);
    void FillItem(TVITEMW& out, const TreeNode* n) const;
    bool SortChildren(HTREEITEM parent, bool recurse, PFNTVCOMPARE compare, LPARAM sortParam);
    bool EnsureVisible(HTREEITEM h);
    HTREEITEM NextItem(UINT how, HTREEITEM from);
    HIMAGELIST CreateDragImage(HTREEITEM h);

    // --- notifications ---
    LRESULT Notify(UINT code, NMHDR& header);
    LRESULT NotifyTree(UINT code, UINT action, const TreeNode* oldItem, const TreeNode* newItem, POINT drag = {});

    // --- layout ---
    void Changed();
    void EnsureLayout();
    void UpdateScrollBars();
    void SetBars();
    int VisibleCount() const;
    int MeasureText(TreeNode& n);
    void UpdateItemHeight();
    // A row number counts only if it was stamped by the current layout; a node hidden since then
    // keeps an old generation.
    bool VisibleRow(const TreeNode* n) const { return n && n->layoutGeneration == generation_ && n->row >= 0; }
    void ScrollTo(int topRow, int scrollX);
    TreeMetrics Metrics() const;
    HTREEITEM HitTest(POINT pt, UINT* flags);
    bool ItemRect(HTREEITEM h, bool textOnly, RECT* rect);

    // --- input ---
    PressEnd FollowPress(UINT upMessage, POINT start);
    void ButtonDown(bool right, POINT pt);
    void DoubleClick(POINT pt);
    void KeyDown(int key);
    void TypeCharacter(char16_t character);
    void Scroll(int bar, WORD code);
    void Paint();
    void MeasureRows(int top);

    // --- tips ---
    void CreateTooltip();
    void RelayToTooltip(UINT message, WPARAM wParam, LPARAM lParam);
    LRESULT TooltipText(NMTTDISPINFOW& info);

    HWND parent_ = nullptr;
    HFONT font_ = nullptr;
    // Owns every node; handles come from nextHandle_, which only counts up, so a handle is never
    // reused.
    std::unordered_map<HTREEITEM, std::unique_ptr<TreeNode>> nodes_;
    ULONG_PTR nextHandle_ = 0x100;
    // The number of items, descendants included.
    int count_ = 0;
    TreeNode* rootFirst_ = nullptr;
    TreeNode* rootLast_ = nullptr;
    // The selected item, or null.
    TreeNode* caret_ = nullptr;
    TreeNode* drop_ = nullptr;
    // Cleared when its item is deleted, so TooltipText never reaches a freed node.
    HTREEITEM hot_ = nullptr; // under the mouse, for tips
    HIMAGELIST images_ = nullptr;
    HIMAGELIST stateImages_ = nullptr;
    int indent_ = 19;
    int itemHeight_ = 16;
    // True while TVM_SETITEMHEIGHT holds a height of its own, which then wins over font and image
    // sizes.
    bool itemHeightSet_ = false;
    // CLR_NONE stands for the system colour, chosen at paint time.
    COLORREF background_ = CLR_NONE;
    COLORREF text_ = CLR_NONE;
    COLORREF line_ = CLR_NONE;
    // Layout: the rows shown when scrolled to the top, rebuilt after a change.
    bool layoutDirty_ = true;
    // Incremented by each layout rebuild; see VisibleRow.
    unsigned generation_ = 0;
    std::vector<TreeNode*> rows_;
    IncrementalSearch search_;
    int topRow_ = 0;
    int scrollX_ = 0;
    // Stored unscrolled (scrollX_ is added back), so it does not change when the tree is scrolled
    // sideways.
    int widest_ = 0; // the widest row measured so far
    // Guards UpdateScrollBars against the WM_SIZE that SetScrollInfo may send while it runs.
    bool updatingBars_ = false;
    // Set by that WM_SIZE so UpdateScrollBars goes round again with the new client size.
    bool barsStale_ = false;
    // Cleared by WM_SETREDRAW; changes then mark the layout without invalidating.
    bool redraw_ = true;
    // A memory DC made on first use for measuring text and freed at WM_NCDESTROY.
    HDC measureDC_ = nullptr;
    HWND tooltip_ = nullptr;
    // Holds the tip text after TooltipText returns, since the tooltip reads it through a pointer.
    std::u16string tip_;

    friend LRESULT TreeViewProc(HWND, UINT, WPARAM, LPARAM);
};

// --- items ---

void TreeView::Link(TreeNode* n, TreeNode* parent, TreeNode* after)
{
    // References to the head and tail pointers of the sibling list, the parent's or the roots', so
    // one piece of code serves both.
    TreeNode*& first = parent ? parent->first : rootFirst_;
    TreeNode*& last = parent ? parent->last : rootLast_;
    n->parent = parent;
    n->prev = after;
    // With after null the item goes in front of the current first child.
    n->next = after ? after->next : first;
    // An item with no follower becomes the list's tail.
    if (n->next)
        n->next->prev = n;
    else
        last = n;
    if (after)
        after->next = n;
    else
        first = n;
}

// Only the sibling links change; the node keeps its parent and its own children.
void TreeView::Unlink(TreeNode* n)
{
    TreeNode*& first = n->parent ? n->parent->first : rootFirst_;
    TreeNode*& last = n->parent ? n->parent->last : rootLast_;
    if (n->prev)
        n->prev->next = n->next;
    else
        first = n->next;
    if (n->next)
        n->next->prev = n->prev;
    else
        last = n->prev;
    n->prev = n->next = nullptr;
}

HTREEITEM TreeView::Insert(const TVINSERTSTRUCTW& insert)
{
    TreeNode* parent = nullptr;
    // A null parent or TVI_ROOT makes a top-level item; an unknown or dying parent makes the
    // insert fail with null.
    if (insert.hParent && insert.hParent != TVI_ROOT) {
        parent = Live(insert.hParent);
        if (!parent)
            return nullptr;
    }
    auto node = std::make_unique<TreeNode>();
    TreeNode* n = node.get();
    n->handle = reinterpret_cast<HTREEITEM>(nextHandle_++);
    // Selection and drop highlight in the given state are ignored here; see ApplyItem.
    ApplyItem(*n, insert.item);
    TreeNode* last = parent ? parent->last : rootLast_;
    // TVI_LAST and any unrecognised value put the item after the last sibling.
    TreeNode* after = last;
    HTREEITEM where = insert.hInsertAfter;
    if (where == TVI_FIRST) {
        after = nullptr;
    } else if (where == TVI_SORT) {
        after = nullptr;
        // Stops before the first sibling whose text sorts after the new text, ignoring case; equal
        // texts go after those already there. Example: siblings "a" and "c", inserting "b" gives
        // after = "a".
        for (TreeNode* s = parent ? parent->first : rootFirst_; s; s = s->next) {
            if (lstrcmpiW(n->text.c_str(), s->text.c_str()) < 0)
                break;
            after = s;
        }
    } else if (where != TVI_LAST) {
        // A sibling to follow; one that is not a child of this parent puts the item last.
        TreeNode* s = Live(where);
        // For a top-level item both parents are null, so any root sibling qualifies.
        if (s && s->parent == parent)
            after = s;
    }
    Link(n, parent, after);
    nodes_.emplace(n->handle, std::move(node));
    ++count_;
    // Marks the layout stale; rows are rebuilt when next needed.
    Changed();
    return n->handle;
}

bool TreeView::Delete(HTREEITEM h)
{
    // A null handle or TVI_ROOT clears the whole tree.
    if (!h || h == TVI_ROOT) {
        DeleteAll();
        return true;
    }
    TreeNode* node = Live(h);
    if (!node)
        return false;
    // Children before their parents, as their notifications go out.
    std::vector<HTREEITEM> order;
    bool hadCaret = false;
    std::vector<TreeNode*> stack{node};
    std::vector<TreeNode*> visit;
    // Marks the whole subtree first, so Live rejects all of it before any handler runs; each node
    // is visited after its parent, and the reversed list puts every child before its parent.
    while (!stack.empty()) {
        TreeNode* n = stack.back();
        stack.pop_back();
        n->deleting = true;
        visit.push_back(n);
        for (TreeNode* c = n->first; c; c = c->next)
            stack.push_back(c);
    }
    for (auto it = visit.rbegin(); it != visit.rend(); ++it) {
        order.push_back((*it)->handle);
        // The caret may sit anywhere inside the deleted subtree.
        hadCaret = hadCaret || *it == caret_;
        if (*it == drop_)
            drop_ = nullptr;
        if ((*it)->handle == hot_)
            hot_ = nullptr;
    }
    // The selection passes to a neighbour that stays.
    TreeNode* heir = nullptr;
    if (hadCaret) {
        caret_ = nullptr;
        // The heir is the next sibling, else the previous one, else the parent; null for a lone
        // root item.
        heir = node->next ? node->next : node->prev ? node->prev : node->parent;
    }
    // Only the top of the subtree leaves its list; the descendants hang from it until erased.
    Unlink(node);
    count_ -= static_cast<int>(order.size());
    // Rows are rebuilt without the subtree before any handler can ask about the tree.
    Changed();
    for (HTREEITEM gone : order) {
        // Find, not Live: every handle here is marked as deleting; one already gone from the map
        // is skipped.
        TreeNode* n = Find(gone);
        if (!n)
            continue;
        NMTREEVIEWW nm{};
        nm.itemOld.mask = TVIF_HANDLE | TVIF_PARAM;
        nm.itemOld.hItem = gone;
        nm.itemOld.lParam = n->lParam;
        // The handler gets the handle and lParam only, while the node still exists for GetItem.
        Notify(TVN_DELETEITEMW, nm.hdr);
        // The handler destroyed the window: stop at once, the state is orphaned and freed by
        // TreeViewProc.
        if (!Alive())
            return true;
        // Children are erased before their parent, following the order built above.
        nodes_.erase(gone);
    }
    // The heir is selected only if it survived and no handler chose a selection meanwhile.
    if (heir && !heir->deleting && Find(heir->handle) && !caret_)
        Select(heir->handle, TVC_UNKNOWN);
    return true;
}

void TreeView::DeleteAll()
{
    // Root handles are copied first because each Delete unlinks its root from the list being
    // walked.
    std::vector<HTREEITEM> roots;
    for (TreeNode* n = rootFirst_; n; n = n->next)
        roots.push_back(n->handle);
    for (HTREEITEM h : roots) {
        // A deletion handler may destroy the window between roots.
        if (!Alive())
            return;
        // Everything goes: no neighbour inherits the selection.
        if (TreeNode* n = Live(h); n && caret_) {
            // Clearing the caret before Delete leaves it nothing to hand on, so no neighbour gets
            // selected only to be deleted next.
            for (TreeNode* c = caret_; c; c = c->parent)
                if (c == n) {
                    caret_->state &= ~TVIS_SELECTED;
                    caret_ = nullptr;
                    break;
                }
        }
        Delete(h);
    }
    // An empty tree starts again at the top left with no horizontal range.
    if (Alive() && !rootFirst_) {
        topRow_ = 0;
        scrollX_ = 0;
        widest_ = 0;
    }
}

// Builds the item part of a notification; a null node gives an all-zero item with no mask bits.
// Text is not included.
void TreeView::FillItem(TVITEMW& out, const TreeNode* n) const
{
    out = TVITEMW{};
    if (!n)
        return;
    out.mask = TVIF_HANDLE | TVIF_STATE | TVIF_PARAM | TVIF_IMAGE | TVIF_SELECTEDIMAGE | TVIF_CHILDREN;
    out.hItem = n->handle;
    out.state = n->state;
    // All 16 low state bits are reported as valid.
    out.stateMask = 0xFFFF;
    out.iImage = n->image;
    out.iSelectedImage = n->selectedImage;
    out.cChildren = n->HasButton() ? 1 : 0;
    out.lParam = n->lParam;
}

bool TreeView::GetItem(TVITEMW& item) const
{
    // Find, so this also answers for an item whose deletion is being announced.
    TreeNode* n = Find(item.hItem);
    if (!n)
        return false;
    if (item.mask & TVIF_TEXT) {
        // Cut to the caller's buffer and always terminated.
        if (item.pszText && item.pszText != LPSTR_TEXTCALLBACKW && item.cchTextMax > 0) {
            // Room leaves one character for the terminator: with cchTextMax 5 and text "abcdef",
            // "abcd" is copied and terminated.
            size_t room = static_cast<size_t>(item.cchTextMax) - 1;
            size_t count = std::min(room, n->text.size());
            std::copy_n(n->text.data(), count, item.pszText);
            item.pszText[count] = 0;
        }
    }
    if (item.mask & TVIF_IMAGE)
        item.iImage = n->image;
    if (item.mask & TVIF_SELECTEDIMAGE)
        item.iSelectedImage = n->selectedImage;
    if (item.mask & TVIF_STATE)
        item.state = n->state & item.stateMask;
    if (item.mask & TVIF_CHILDREN)
        item.cChildren = n->childrenSet ? n->children : (n->first ? 1 : 0);
    if (item.mask & TVIF_PARAM)
        item.lParam = n->lParam;
    return true;
}

// Takes what the item's mask names; selection and drop highlight belong to TVM_SELECTITEM.
void TreeView::ApplyItem(TreeNode& n, const TVITEMW& item)
{
    // LPSTR_TEXTCALLBACKW leaves the stored text as it is; a null pszText stores an empty string.
    if ((item.mask & TVIF_TEXT) && item.pszText != LPSTR_TEXTCALLBACKW) {
        n.text = item.pszText ? item.pszText : u"";
        // -1 forces MeasureText to measure the new text.
        n.textWidth = -1;
    }
    if (item.mask & TVIF_IMAGE)
        n.image = item.iImage;
    if (item.mask & TVIF_SELECTEDIMAGE)
        n.selectedImage = item.iSelectedImage;
    if (item.mask & TVIF_PARAM)
        n.lParam = item.lParam;
    if (item.mask & TVIF_CHILDREN) {
        n.children = item.cChildren;
        n.childrenSet = true;
    }
    if (item.mask & TVIF_STATE) {
        // The selection and drop bits are removed from the mask, so only Select and SetDropTarget
        // change them.
        UINT mask = item.stateMask & ~(TVIS_SELECTED | TVIS_DROPHILITED);
        n.state = (n.state & ~mask) | (item.state & mask);
    }
}

bool TreeView::SetItem(const TVITEMW& item)
{
    TreeNode* n = Live(item.hItem);
    if (!n)
        return false;
    // Changed is called after every set, whatever the mask changed.
    ApplyItem(*n, item);
    Changed();
    return true;
}

bool TreeView::Expand(HTREEITEM h, UINT code, bool byUser)
{
    TreeNode* n = Live(h);
    if (!n)
        return false;
    // TVE_TOGGLE becomes a collapse or an expand according to the current state before anything
    // else.
    UINT action = code & TVE_ACTIONMASK;
    if (action == TVE_TOGGLE)
        action = n->Expanded() ? TVE_COLLAPSE : TVE_EXPAND;
    if (action == TVE_EXPAND) {
        // Already open with children: nothing to do and no notification.
        if (n->Expanded() && n->first)
            return true;
        // Asked once by message, every time by the user; the handler may veto, fill or empty it.
        bool tell = byUser || !(n->state & TVIS_EXPANDEDONCE);
        // Only an item with a button is announced; a nonzero answer to TVN_ITEMEXPANDING vetoes
        // the expand.
        if (tell && n->HasButton()) {
            if (NotifyTree(TVN_ITEMEXPANDINGW, TVE_EXPAND, nullptr, n) != 0)
                return false;
            // The handler may have deleted the item or destroyed the window.
            n = Live(h);
            if (!n || !Alive())
                return false;
        }
        // Still no children after the handler: the item is marked as asked but not opened, and
        // false is returned.
        if (!n->first) {
            n->state |= TVIS_EXPANDEDONCE;
            Changed();
            return false;
        }
        n->state |= TVIS_EXPANDED | TVIS_EXPANDEDONCE;
        Changed();
        if (tell)
            NotifyTree(TVN_ITEMEXPANDEDW, TVE_EXPAND, nullptr, n);
        return true;
    }
    if (action != TVE_COLLAPSE)
        return false;
    // A collapse is announced when the user asked, when the item was never expanded, or when it is
    // open now.
    bool tell = byUser || !(n->state & TVIS_EXPANDEDONCE) || n->Expanded();
    if (n->Expanded() && tell && n->first) {
        if (NotifyTree(TVN_ITEMEXPANDINGW, TVE_COLLAPSE, nullptr, n) != 0)
            return false;
        n = Live(h);
        if (!n || !Alive())
            return false;
    }
    // The return value is whether the item was open before the collapse.
    bool was = n->Expanded();
    n->state &= ~TVIS_EXPANDED;
    // TVE_COLLAPSERESET also forgets the expanded-once mark and deletes the children one at a
    // time, each announced, re-finding the item after each because a handler may delete it.
    if (code & TVE_COLLAPSERESET) {
        n->state &= ~TVIS_EXPANDEDONCE;
        while (n && n->first) {
            Delete(n->first->handle);
            n = Live(h);
        }
        if (!n)
            return true;
    }
    Changed();
    // TVN_ITEMEXPANDED goes out only if the item really was open.
    if (was && tell)
        NotifyTree(TVN_ITEMEXPANDEDW, TVE_COLLAPSE, nullptr, n);
    // A selection hidden by the collapse moves up to the collapsed item.
    n = Live(h);
    // If the caret now sits under the collapsed item, the selection moves to that item.
    if (n && caret_ && caret_ != n) {
        for (TreeNode* a = caret_->parent; a; a = a->parent)
            if (a == n) {
                Select(h, TVC_UNKNOWN);
                break;
            }
    }
    return was;
}

void TreeView::ExpandAll(HTREEITEM h)
{
    // Depth-first; children are pushed last to first, so the first child is expanded first.
    std::vector<HTREEITEM> pending{h};
    while (!pending.empty() && Alive()) {
        HTREEITEM next = pending.back();
        pending.pop_back();
        // byUser is true, so every item is announced even if expanded before.
        Expand(next, TVE_EXPAND, true);
        // Children are read after Expand, so ones added by the handler are included.
        if (TreeNode* n = Live(next))
            for (TreeNode* c = n->last; c; c = c->prev)
                pending.push_back(c->handle);
    }
}

bool TreeView::Select(HTREEITEM h, UINT action)
{
    // A null handle clears the selection; an unknown or dying one fails.
    TreeNode* target = h ? Live(h) : nullptr;
    if (h && !target)
        return false;
    // Selecting the item already selected sends no notifications and returns true.
    if (target == caret_)
        return true;
    HTREEITEM old = caret_ ? caret_->handle : nullptr;
    // A nonzero answer to TVN_SELCHANGING keeps the old selection.
    if (NotifyTree(TVN_SELCHANGINGW, action, caret_, target) != 0)
        return false;
    if (!Alive())
        return false;
    // The handler may have deleted the target or destroyed the window.
    target = h ? Live(h) : nullptr;
    if (h && !target)
        return false;
    if (caret_)
        caret_->state &= ~TVIS_SELECTED;
    caret_ = target;
    if (caret_)
        caret_->state |= TVIS_SELECTED;
    Changed();
    // Find(old) gives null if the old item has been erased meanwhile.
    NotifyTree(TVN_SELCHANGEDW, action, Find(old), caret_);
    // Scrolls the new selection into view, expanding collapsed ancestors if needed.
    if (Alive() && h && Live(h))
        EnsureVisible(h);
    return true;
}

// Moves the drop highlight without notifying; null just clears it.
void TreeView::SetDropTarget(TreeNode* n)
{
    if (drop_)
        drop_->state &= ~TVIS_DROPHILITED;
    drop_ = n;
    if (drop_)
        drop_->state |= TVIS_DROPHILITED;
    Changed();
}

bool TreeView::SortChildren(HTREEITEM parentHandle, bool recurse, PFNTVCOMPARE compare, LPARAM sortParam)
{
    TreeNode* parent = nullptr;
    // A null handle or TVI_ROOT sorts the top-level items.
    if (parentHandle && parentHandle != TVI_ROOT) {
        parent = Live(parentHandle);
        if (!parent)
            return false;
    }
    // A null entry in pending stands for the root level.
    std::vector<TreeNode*> pending{parent};
    while (!pending.empty()) {
        TreeNode* p = pending.back();
        pending.pop_back();
        std::vector<TreeNode*> items;
        for (TreeNode* c = p ? p->first : rootFirst_; c; c = c->next)
            items.push_back(c);
        // With a callback the order comes from the items' lParams and the caller's sortParam;
        // without one, from the text ignoring case.
        if (compare)
            MergeSort(items, [&](TreeNode* a, TreeNode* b) { return compare(a->lParam, b->lParam, sortParam) < 0; });
        else
            MergeSort(items, [](TreeNode* a, TreeNode* b) { return lstrcmpiW(a->text.c_str(), b->text.c_str()) < 0; });
        TreeNode* after = nullptr;
        // All items are unlinked first, then relinked in sorted order after one another.
        for (TreeNode* c : items)
            Unlink(c);
        for (TreeNode* c : items) {
            Link(c, p, after);
            after = c;
            // With recurse, each item that has children is sorted in turn.
            if (recurse && c->first)
                pending.push_back(c);
        }
        // A callback may answer anything, but it cannot reach the items through the tree while
        // they are relinked: the handles are checked again by every message.
    }
    Changed();
    return true;
}

bool TreeView::EnsureVisible(HTREEITEM h)
{
    TreeNode* n = Live(h);
    if (!n)
        return false;
    // True if any ancestor had to be expanded to show the item.
    bool expanded = false;
    std::vector<HTREEITEM> ancestors;
    for (TreeNode* a = n->parent; a; a = a->parent)
        if (!a->Expanded())
            ancestors.push_back(a->handle);
    // Ancestors are expanded from the top down, as message expansions announced only the first
    // time.
    for (auto it = ancestors.rbegin(); it != ancestors.rend(); ++it)
        expanded = Expand(*it, TVE_EXPAND, false) || expanded;
    n = Live(h);
    // A handler may have deleted the item or destroyed the window while ancestors expanded.
    if (!n || !Alive())
        return false;
    EnsureLayout();
    if (!VisibleRow(n))
        return false;
    int row = n->row;
    // The least scroll that shows the row: with 10 rows visible, top 0 and row 14, the new top is
    // 5; a row above the top becomes the top.
    auto topFor = [&](int top) {
        int visible = std::max(1, VisibleCount());
        if (row < top)
            return row;
        if (row >= top + visible)
            return row - visible + 1;
        return top;
    };
    // Rows coming into view may widen the tree and bring the horizontal bar, which takes room.
    MeasureRows(topFor(topRow_));
    int top = topFor(topRow_);
    bool scrolled = top != topRow_;
    ScrollTo(top, scrollX_);
    // Reports a scroll only when no ancestor was expanded.
    return scrolled && !expanded;
}

HTREEITEM TreeView::NextItem(UINT how, HTREEITEM from)
{
    // A null handle or TVI_ROOT gives no node; TVGN_CHILD then means the top-level items.
    TreeNode* n = (from && from != TVI_ROOT) ? Live(from) : nullptr;
    auto handle = [](const TreeNode* t) { return t ? t->handle : nullptr; };
    switch (how) {
    case TVGN_ROOT:
        return handle(rootFirst_);
    case TVGN_CARET:
        return handle(caret_);
    case TVGN_DROPHILITE:
        return handle(drop_);
    case TVGN_CHILD:
        if (!from || from == TVI_ROOT)
            return handle(rootFirst_);
        return n ? handle(n->first) : nullptr;
    case TVGN_NEXT:
        return n ? handle(n->next) : nullptr;
    case TVGN_PREVIOUS:
        return n ? handle(n->prev) : nullptr;
    case TVGN_PARENT:
        return n ? handle(n->parent) : nullptr;
    default:
        break;
    }
    // Only the visible relations need the rows; the structural ones are answered without a layout.
    EnsureLayout();
    switch (how) {
    case TVGN_FIRSTVISIBLE:
        // The item at the top of the scrolled view.
        return topRow_ < static_cast<int>(rows_.size()) ? rows_[topRow_]->handle : nullptr;
    case TVGN_LASTVISIBLE:
        // The last expanded row of the whole tree, not the last row on screen.
        return rows_.empty() ? nullptr : rows_.back()->handle;
    case TVGN_NEXTVISIBLE:
        // An item that is hidden or not a row gives null.
        return VisibleRow(n) && n->row + 1 < static_cast<int>(rows_.size()) ? rows_[n->row + 1]->handle : nullptr;
    case TVGN_PREVIOUSVISIBLE:
        return VisibleRow(n) && n->row > 0 ? rows_[n->row - 1]->handle : nullptr;
    default:
        return nullptr;
    }
}

HIMAGELIST TreeView::CreateDragImage(HTREEITEM h)
{
    TreeNode* n = Live(h);
    if (!n)
        return nullptr;
    int textWidth = MeasureText(*n);
    int imageWidth = 0, imageHeight = 0;
    if (images_)
        ImageList_GetIconSize(images_, &imageWidth, &imageHeight);
    int gap = imageWidth ? 2 : 0;
    // The same widths as a row's image gap, label and padding.
    int width = imageWidth + gap + textWidth + 4;
    int height = itemHeight_;
    return MaskedDragImage(width, height, [&](HDC screen) {
        if (images_ && n->image >= 0 && n->image < ImageList_GetImageCount(images_))
            ImageList_Draw(images_, n->image, screen, 0, (height - imageHeight) / 2, ILD_TRANSPARENT);
        HGDIOBJ oldFont = SelectObject(screen, font_ ? font_ : GetStockObject(DEFAULT_GUI_FONT));
        SetBkMode(screen, TRANSPARENT);
        SetTextColor(screen, GetSysColor(COLOR_WINDOWTEXT));
        TEXTMETRICW tm{};
        GetTextMetricsW(screen, &tm);
        // Text starts 2 pixels into the label, as in the painter.
        TextOutW(screen, imageWidth + gap + 2, (height - tm.tmHeight) / 2, n->text.c_str(), static_cast<int>(n->text.size()));
        SelectObject(screen, oldFont);
    });
}

// --- notifications ---

LRESULT TreeView::Notify(UINT code, NMHDR& header)
{
    // The header is filled here, so callers pass an otherwise zeroed structure.
    header.hwndFrom = hwnd;
    header.idFrom = static_cast<UINT_PTR>(GetDlgCtrlID(hwnd));
    header.code = code;
    // The parent remembered at creation, if still a window, else the current parent; with neither
    // the notification answers 0.
    HWND to = parent_ && IsWindow(parent_) ? parent_ : GetParent(hwnd);
    if (!to)
        return 0;
    // The handler's answer is returned; a nonzero answer is a veto for the notifications that
    // allow one.
    return SendMessageW(to, WM_NOTIFY, header.idFrom, reinterpret_cast<LPARAM>(&header));
}

LRESULT TreeView::NotifyTree(UINT code, UINT action, const TreeNode* oldItem, const TreeNode* newItem, POINT drag)
{
    NMTREEVIEWW nm{};
    nm.action = action;
    FillItem(nm.itemOld, oldItem);
    FillItem(nm.itemNew, newItem);
    nm.ptDrag = drag;
    return Notify(code, nm.hdr);
}

// --- layout ---

void TreeView::Changed()
{
    // Layout is rebuilt lazily; the repaint is skipped while WM_SETREDRAW has turned redrawing
    // off.
    layoutDirty_ = true;
    if (redraw_)
        InvalidateRect(hwnd, nullptr, TRUE);
}

TreeMetrics TreeView::Metrics() const
{
    // Built afresh each call, so image list and style changes show at once.
    TreeMetrics m;
    m.itemHeight = itemHeight_;
    m.indent = indent_;
    if (images_)
        ImageList_GetIconSize(images_, &m.imageWidth, &m.imageHeight);
    if (stateImages_) {
        int h = 0;
        ImageList_GetIconSize(stateImages_, &m.stateWidth, &h);
    }
    m.scrollX = scrollX_;
    m.style = Style();
    return m;
}

void TreeView::UpdateItemHeight()
{
    // A height set by message is kept until it is reset with a height of 0 or less.
    if (itemHeightSet_)
        return;
    if (!measureDC_)
        measureDC_ = CreateCompatibleDC(nullptr);
    HGDIOBJ old = SelectObject(measureDC_, font_ ? font_ : GetStockObject(DEFAULT_GUI_FONT));
    TEXTMETRICW tm{};
    GetTextMetricsW(measureDC_, &tm);
    SelectObject(measureDC_, old);
    // Font height plus 3, raised to image height plus 1, then rounded up to even unless
    // TVS_NONEVENHEIGHT. Example: tmHeight 14 gives 17, 16-pixel images also give 17, rounding
    // gives 18.
    int height = static_cast<int>(tm.tmHeight) + 3;
    int imageWidth = 0, imageHeight = 0;
    if (images_ && ImageList_GetIconSize(images_, &imageWidth, &imageHeight))
        height = std::max(height, imageHeight + 1);
    if (!(Style() & TVS_NONEVENHEIGHT))
        height += height & 1;
    itemHeight_ = std::max(height, 1);
}

int TreeView::MeasureText(TreeNode& n)
{
    // Widths are cached per node; -1 means stale.
    if (n.textWidth >= 0)
        return n.textWidth;
    if (!measureDC_)
        measureDC_ = CreateCompatibleDC(nullptr);
    HGDIOBJ old = SelectObject(measureDC_, font_ ? font_ : GetStockObject(DEFAULT_GUI_FONT));
    SIZE size{0, 0};
    GetTextExtentPoint32W(measureDC_, n.text.c_str(), static_cast<int>(n.text.size()), &size);
    SelectObject(measureDC_, old);
    n.textWidth = static_cast<int>(size.cx);
    return n.textWidth;
}

void TreeView::EnsureLayout()
{
    if (!layoutDirty_)
        return;
    layoutDirty_ = false;
    ++generation_;
    rows_.clear();
    // Pre-order through expanded items only.
    std::vector<std::pair<TreeNode*, int>> stack;
    // Roots are pushed last to first so the first root pops first, giving pre-order.
    for (TreeNode* n = rootLast_; n; n = n->prev)
        stack.emplace_back(n, 0);
    while (!stack.empty()) {
        auto [n, level] = stack.back();
        stack.pop_back();
        // Nodes not reached here keep an older generation, so VisibleRow rejects them.
        n->layoutGeneration = generation_;
        n->row = static_cast<int>(rows_.size());
        n->level = level;
        rows_.push_back(n);
        if (n->Expanded())
            for (TreeNode* c = n->last; c; c = c->prev)
                stack.emplace_back(c, level + 1);
    }
    // The horizontal range follows the rows that show now.
    widest_ = 0;
    MeasureRows(topRow_);
    UpdateScrollBars();
}

int TreeView::VisibleCount() const
{
    RECT client{};
    GetClientRect(hwnd, &client);
    // Only whole rows count: 100 pixels at height 16 gives 6.
    return std::max<int>(0, (client.bottom - client.top) / std::max(itemHeight_, 1));
}

void TreeView::UpdateScrollBars()
{
    // Re-entry from a WM_SIZE sent while bars are being set returns at once.
    if (updatingBars_ || (Style() & TVS_NOSCROLL))
        return;
    updatingBars_ = true;
    // Showing or hiding a bar changes the client area, and with it the page: go round again.
    for (int round = 0; round < 3; ++round) {
        barsStale_ = false;
        SetBars();
        if (!barsStale_)
            break;
    }
    updatingBars_ = false;
}

void TreeView::SetBars()
{
    int rows = static_cast<int>(rows_.size());
    int page = VisibleCount();
    // The top is clamped so the last page is full: 20 rows with a page of 6 allow tops 0 to 14.
    topRow_ = std::clamp(topRow_, 0, std::max(0, rows - std::max(page, 1)));
    SCROLLINFO v{sizeof v, SIF_RANGE | SIF_PAGE | SIF_POS, 0, std::max(rows - 1, 0), static_cast<UINT>(page), topRow_, 0};
    SetScrollInfo(hwnd, SB_VERT, &v, TRUE);
    if (!(Style() & TVS_NOHSCROLL)) {
        RECT client{};
        GetClientRect(hwnd, &client);
        int width = client.right - client.left;
        // The horizontal scroll is clamped the same way, in pixels, against the widest row
        // measured.
        scrollX_ = std::clamp(scrollX_, 0, std::max(0, widest_ - width));
        SCROLLINFO h{sizeof h, SIF_RANGE | SIF_PAGE | SIF_POS, 0, std::max(widest_ - 1, 0), static_cast<UINT>(std::max(width, 0)), scrollX_, 0};
        SetScrollInfo(hwnd, SB_HORZ, &h, TRUE);
    }
}

void TreeView::ScrollTo(int topRow, int scrollX)
{
    EnsureLayout();
    int rows = static_cast<int>(rows_.size());
    // Clamped as in SetBars; an unchanged position costs no repaint.
    topRow = std::clamp(topRow, 0, std::max(0, rows - std::max(VisibleCount(), 1)));
    scrollX = std::max(0, scrollX);
    if (topRow == topRow_ && scrollX == scrollX_)
        return;
    topRow_ = topRow;
    scrollX_ = scrollX;
    UpdateScrollBars();
    InvalidateRect(hwnd, nullptr, TRUE);
}

HTREEITEM TreeView::HitTest(POINT pt, UINT* flags)
{
    EnsureLayout();
    RECT client{};
    GetClientRect(hwnd, &client);
    UINT f = 0;
    // A point outside the client area gets only the direction flags and no item.
    if (pt.x < client.left)
        f |= TVHT_TOLEFT;
    else if (pt.x >= client.right)
        f |= TVHT_TORIGHT;
    if (pt.y < client.top)
        f |= TVHT_ABOVE;
    else if (pt.y >= client.bottom)
        f |= TVHT_BELOW;
    if (f) {
        *flags = f;
        return nullptr;
    }
    // Rows count from the client's top edge; a point below the last row is TVHT_NOWHERE.
    int row = topRow_ + pt.y / std::max(itemHeight_, 1);
    if (row >= static_cast<int>(rows_.size())) {
        *flags = TVHT_NOWHERE;
        return nullptr;
    }
    TreeNode& n = *rows_[row];
    // The label's right edge needs the measured text width.
    MeasureText(n);
    TreeMetrics m = Metrics();
    TreeRowParts p = RowParts(n, m);
    // The same condition the painter uses to draw a box; without a box that column counts as
    // indent.
    bool button = (m.style & TVS_HASBUTTONS) && n.HasButton() && (n.level > 0 || HasRootColumn(m.style));
    if (pt.x < p.buttonLeft || (pt.x < p.buttonRight && !button))
        f = TVHT_ONITEMINDENT;
    else if (pt.x < p.buttonRight)
        f = TVHT_ONITEMBUTTON;
    else if (pt.x < p.stateRight)
        f = TVHT_ONITEMSTATEICON;
    else if (pt.x < p.iconRight)
        f = TVHT_ONITEMICON;
    else if (pt.x < p.labelRight)
        f = TVHT_ONITEMLABEL;
    else
        f = TVHT_ONITEMRIGHT;
    *flags = f;
    return n.handle;
}

bool TreeView::ItemRect(HTREEITEM h, bool textOnly, RECT* rect)
{
    TreeNode* n = Live(h);
    if (!n || !rect)
        return false;
    EnsureLayout();
    if (!VisibleRow(n))
        return false;
    RECT client{};
    GetClientRect(hwnd, &client);
    // Relative to the client's top; rows scrolled out give rectangles above or below it.
    int top = (n->row - topRow_) * itemHeight_;
    if (textOnly) {
        MeasureText(*n);
        TreeRowParts p = RowParts(*n, Metrics());
        *rect = RECT{p.iconRight, top, p.labelRight, top + itemHeight_};
    } else {
        *rect = RECT{client.left, top, client.right, top + itemHeight_};
    }
    return true;
}

void TreeView::Paint()
{
    // Rows about to show may bring the horizontal bar: it comes before the paint starts, so the
    // client area painted is the one that stays.
    EnsureLayout();
    // Measures the rows about to be painted.
    MeasureRows(topRow_);
    PAINTSTRUCT ps;
    HDC dc = BeginPaint(hwnd, &ps);
    if (!dc)
        return;
    RECT client{};
    GetClientRect(hwnd, &client);
    TreeMetrics m = Metrics();
    TreeLook look;
    look.focused = GetFocus() == hwnd;
    look.background = background_ != CLR_NONE ? background_ : GetSysColor(COLOR_WINDOW);
    // CLR_NONE colours fall back to system colours here, at every paint.
    look.text = text_ != CLR_NONE ? text_ : GetSysColor(COLOR_WINDOWTEXT);
    look.line = line_ != CLR_NONE ? line_ : GetSysColor(COLOR_GRAYTEXT);
    look.font = font_ ? font_ : static_cast<HFONT>(GetStockObject(DEFAULT_GUI_FONT));
    look.images = images_;
    look.stateImages = stateImages_;
    look.dropTarget = drop_;
    PaintTree(dc, client, ps.rcPaint, rows_, topRow_, m, look);
    EndPaint(hwnd, &ps);
}

void TreeView::MeasureRows(int top)
{
    // Only rows that show are measured; the horizontal range grows as wider rows show.
    TreeMetrics m = Metrics();
    int widest = widest_;
    // One row beyond the page so a partly shown last row is measured too; with 6 visible from top
    // 10, rows 10 to 16.
    int last = std::min<int>(static_cast<int>(rows_.size()), top + VisibleCount() + 1);
    for (int row = std::max(top, 0); row < last; ++row) {
        MeasureText(*rows_[row]);
        // scrollX_ is added back since RowParts subtracts it, keeping widest_ unscrolled.
        widest = std::max(widest, RowParts(*rows_[row], m).labelRight + scrollX_);
    }
    // The bars are updated only when the range grew.
    if (widest != widest_) {
        widest_ = widest;
        UpdateScrollBars();
    }
}

// --- input ---

PressEnd TreeView::FollowPress(UINT upMessage, POINT start)
{
    // Runs its own message loop while holding the capture, until the press ends.
    SetCapture(hwnd);
    int dx = GetSystemMetrics(SM_CXDRAG), dy = GetSystemMetrics(SM_CYDRAG);
    PressEnd end = PressEnd::Cancelled;
    for (;;) {
        MSG msg;
        // WM_QUIT is posted again so the application's own loop still sees it.
        if (!GetMessageW(&msg, nullptr, 0, 0)) {
            PostQuitMessage(static_cast<int>(msg.wParam));
            break;
        }
        if (msg.hwnd == hwnd && msg.message == WM_MOUSEMOVE) {
            POINT p{GET_X_LPARAM(msg.lParam), GET_Y_LPARAM(msg.lParam)};
            // Moving more than the system drag distance on either axis counts as a drag.
            if (std::abs(p.x - start.x) > dx || std::abs(p.y - start.y) > dy) {
                end = PressEnd::Dragged;
                break;
            }
            continue;
        }
        // The matching button-up ends the press as a click.
        if (msg.message == upMessage) {
            end = PressEnd::Released;
            break;
        }
        if (msg.message == WM_KEYDOWN && msg.wParam == static_cast<WPARAM>(VK_ESCAPE))
            break;
        if (msg.message >= WM_MOUSEFIRST && msg.message <= WM_MOUSELAST)
            break; // another button: the press is given up
        // Everything else is dispatched; the window may be destroyed or lose the capture
        // meanwhile, which cancels the press.
        TranslateMessage(&msg);
        DispatchMessageW(&msg);
        if (!Alive() || GetCapture() != hwnd)
            return PressEnd::Cancelled;
    }
    if (GetCapture() == hwnd)
        ReleaseCapture();
    return end;
}

// A press on an item follows the mouse: a move beyond the drag distance begins a drag, a release
// selects (left button) or asks for the context menu (right button, unless NM_RCLICK is answered).
void TreeView::ButtonDown(bool right, POINT pt)
{
    // Setting the focus sends notifications, and a handler may destroy the window.
    if (GetFocus() != hwnd)
        SetFocus(hwnd);
    if (!Alive())
        return;
    UINT flags = 0;
    HTREEITEM h = HitTest(pt, &flags);
    // A left press on the plus or minus box toggles at once without following the mouse.
    if (!right && h && (flags & TVHT_ONITEMBUTTON)) {
        Expand(h, TVE_TOGGLE, true);
        return;
    }
    PressEnd end = FollowPress(right ? WM_RBUTTONUP : WM_LBUTTONUP, pt);
    if (!Alive() || end == PressEnd::Cancelled)
        return;
    // TVHT_ONITEM covers the state image, image and label; indent and the space to the right do
    // not count.
    bool onItem = h && (flags & TVHT_ONITEM) && Live(h);
    if (end == PressEnd::Dragged) {
        if (onItem && !(Style() & TVS_DISABLEDRAGDROP))
            NotifyTree(right ? TVN_BEGINRDRAGW : TVN_BEGINDRAGW, 0, nullptr, Live(h), pt);
        return;
    }
    NMHDR nm{};
    if (right) {
        // A nonzero answer to NM_RCLICK suppresses WM_CONTEXTMENU, which carries the cursor's
        // screen position.
        if (Notify(NM_RCLICK, nm) != 0 || !Alive())
            return;
        DWORD at = GetMessagePos();
        SendMessageW(hwnd, WM_CONTEXTMENU, reinterpret_cast<WPARAM>(hwnd), static_cast<LPARAM>(at));
        return;
    }
    // A left click selects the item first, then NM_CLICK goes out.
    if (onItem)
        Select(h, TVC_BYMOUSE);
    if (Alive())
        Notify(NM_CLICK, nm);
}

void TreeView::DoubleClick(POINT pt)
{
    UINT flags = 0;
    HTREEITEM h = HitTest(pt, &flags);
    // A double click on the box toggles once, without NM_DBLCLK.
    if (h && (flags & TVHT_ONITEMBUTTON)) {
        Expand(h, TVE_TOGGLE, true);
        return;
    }
    NMHDR nm{};
    // A nonzero answer to NM_DBLCLK stops the expand or collapse.
    if (Notify(NM_DBLCLK, nm) != 0 || !Alive())
        return;
    if (h && (flags & TVHT_ONITEM))
        Expand(h, TVE_TOGGLE, true);
}

void TreeView::KeyDown(int key)
{
    NMTVKEYDOWN nm{};
    nm.wVKey = static_cast<WORD>(key);
    // TVN_KEYDOWN is sent for every key; its answer is not used.
    Notify(TVN_KEYDOWN, nm.hdr);
    if (!Alive())
        return;
    EnsureLayout();
    if (rows_.empty())
        return;
    int rows = static_cast<int>(rows_.size());
    if (!caret_) {
        // With nothing selected, navigation keys select the top row shown and do nothing more.
        if (key == VK_UP || key == VK_DOWN || key == VK_HOME || key == VK_END || key == VK_PRIOR || key == VK_NEXT)
            Select(rows_[std::min(topRow_, rows - 1)]->handle, TVC_BYKEYBOARD);
        return;
    }
    HTREEITEM caret = caret_->handle;
    int row = VisibleRow(caret_) ? caret_->row : 0;
    // A page step is one less than the rows shown: with 10 visible, PageDown moves 9 rows.
    int page = std::max(VisibleCount() - 1, 1);
    // Targets beyond either end are clamped to the first or last row.
    auto go = [&](int target) { Select(rows_[std::clamp(target, 0, rows - 1)]->handle, TVC_BYKEYBOARD); };
    switch (key) {
    case VK_UP:
        go(row - 1);
        break;
    case VK_DOWN:
        go(row + 1);
        break;
    case VK_HOME:
        go(0);
        break;
    case VK_END:
        go(rows - 1);
        break;
    case VK_PRIOR:
        go(row - page);
        break;
    case VK_NEXT:
        go(row + page);
        break;
    case VK_LEFT:
        // Left collapses an open item, otherwise moves to the parent.
        if (caret_->Expanded() && caret_->first)
            Expand(caret, TVE_COLLAPSE, true);
        else if (caret_->parent)
            Select(caret_->parent->handle, TVC_BYKEYBOARD);
        break;
    case VK_RIGHT:
        // Right expands a closed item, otherwise moves to its first child.
        if (!caret_->HasButton())
            break;
        if (!caret_->Expanded())
            Expand(caret, TVE_EXPAND, true);
        else if (caret_->first)
            Select(caret_->first->handle, TVC_BYKEYBOARD);
        break;
    case VK_ADD:
        Expand(caret, TVE_EXPAND, true);
        break;
    case VK_SUBTRACT:
        Expand(caret, TVE_COLLAPSE, true);
        break;
    case VK_MULTIPLY:
        // Expands the selected item and everything below it.
        ExpandAll(caret);
        break;
    default:
        break;
    }
}

// Typed letters select the next shown item beginning with them.
void TreeView::TypeCharacter(char16_t character)
{
    EnsureLayout();
    // -1 when nothing selected is shown, as the start of the search.
    int current = caret_ && VisibleRow(caret_) ? caret_->row : -1;
    // The search gets the typed character, the time, the row count, the current row and a way to
    // read each row's text, and answers a row or a negative value.
    int found = search_.Type(character, GetTickCount(), static_cast<int>(rows_.size()), current,
        [this](int row) { return rows_[static_cast<size_t>(row)]->text; });
    if (found >= 0)
        Select(rows_[static_cast<size_t>(found)]->handle, TVC_BYKEYBOARD);
}

void TreeView::Scroll(int bar, WORD code)
{
    EnsureLayout();
    // Only the track position is read; it serves both thumb codes.
    SCROLLINFO info{sizeof info, SIF_TRACKPOS, 0, 0, 0, 0, 0};
    GetScrollInfo(hwnd, bar, &info);
    if (bar == SB_VERT) {
        // Vertical units are rows; a page is the whole visible count.
        int page = std::max(VisibleCount(), 1);
        int top = topRow_;
        switch (code) {
        case SB_LINEUP: --top; break;
        case SB_LINEDOWN: ++top; break;
        case SB_PAGEUP: top -= page; break;
        case SB_PAGEDOWN: top += page; break;
        case SB_THUMBTRACK:
        case SB_THUMBPOSITION: top = info.nTrackPos; break;
        case SB_TOP: top = 0; break;
        // Overshooting is fine: ScrollTo clamps to the last full page.
        case SB_BOTTOM: top = static_cast<int>(rows_.size()); break;
        default: return;
        }
        ScrollTo(top, scrollX_);
        return;
    }
    RECT client{};
    GetClientRect(hwnd, &client);
    int x = scrollX_;
    switch (code) {
    // Horizontal units are pixels: a line is one indent, a page the client width.
    case SB_LINELEFT: x -= indent_; break;
    case SB_LINERIGHT: x += indent_; break;
    case SB_PAGELEFT: x -= client.right; break;
    case SB_PAGERIGHT: x += client.right; break;
    case SB_THUMBTRACK:
    case SB_THUMBPOSITION: x = info.nTrackPos; break;
    case SB_LEFT: x = 0; break;
    case SB_RIGHT: x = widest_; break;
    default: return;
    }
    // The horizontal scroll is clamped here, since ScrollTo clamps only at zero.
    ScrollTo(topRow_, std::clamp(x, 0, std::max(0, widest_ - static_cast<int>(client.right))));
}

// --- tips ---

void TreeView::CreateTooltip()
{
    // The tooltip class may not be registered; the tree then shows no tips.
    tooltip_ = CreateWindowExW(0, TOOLTIPS_CLASSW, nullptr, WS_POPUP, 0, 0, 0, 0, hwnd, nullptr, nullptr, nullptr);
    if (!tooltip_)
        return;
    TOOLINFOW tool{};
    tool.cbSize = sizeof tool;
    // One tool covers the whole tree, and its text is asked for each time through TTN_NEEDTEXTW
    // sent back to the tree.
    tool.uFlags = TTF_IDISHWND | TTF_TRANSPARENT;
    tool.hwnd = hwnd;
    tool.uId = reinterpret_cast<UINT_PTR>(hwnd);
    tool.lpszText = LPSTR_TEXTCALLBACKW;
    SendMessageW(tooltip_, TTM_ADDTOOLW, 0, reinterpret_cast<LPARAM>(&tool));
}

void TreeView::RelayToTooltip(UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_MOUSEMOVE) {
        UINT flags = 0;
        HTREEITEM h = HitTest(POINT{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)}, &flags);
        if (!(flags & TVHT_ONITEM))
            h = nullptr;
        // Moving onto another item, or off all items, pops the tip so the next one starts fresh.
        if (h != hot_) {
            hot_ = h;
            // A new item starts its tip afresh.
            if (tooltip_)
                SendMessageW(tooltip_, TTM_POP, 0, 0);
        }
    }
    if (!tooltip_ || !IsWindow(tooltip_))
        return;
    // The tooltip is given the message with its time and screen position, as it would have seen it
    // in a queue.
    MSG msg{hwnd, message, wParam, lParam, static_cast<DWORD>(GetMessageTime()), POINT{0, 0}};
    DWORD pos = GetMessagePos();
    msg.pt = POINT{GET_X_LPARAM(static_cast<LPARAM>(pos)), GET_Y_LPARAM(static_cast<LPARAM>(pos))};
    SendMessageW(tooltip_, TTM_RELAYEVENT, 0, reinterpret_cast<LPARAM>(&msg));
}

LRESULT TreeView::TooltipText(NMTTDISPINFOW& info)
{
    // With no hot item the tip text is empty.
    tip_.clear();
    TreeNode* n = Live(hot_);
    if (n && (Style() & TVS_INFOTIP)) {
        HTREEITEM h = hot_;
        std::u16string buffer(InfoTipChars, u'\0');
        NMTVGETINFOTIPW nm{};
        nm.pszText = buffer.data();
        // The handler may write up to InfoTipChars characters, terminator included, into the
        // buffer.
        nm.cchTextMax = InfoTipChars;
        nm.hItem = h;
        nm.lParam = n->lParam;
        Notify(TVN_GETINFOTIPW, nm.hdr);
        // The handler may have destroyed the window.
        if (!Alive())
            return 0;
        // Written in place, or pointed at the handler's own text; either way copied now.
        if (nm.pszText == buffer.data())
            tip_.assign(buffer.data(), std::find(buffer.begin(), buffer.end(), u'\0') - buffer.begin());
        else if (nm.pszText && nm.pszText != LPSTR_TEXTCALLBACKW)
            tip_ = nm.pszText;
        // An info tip may hold several lines; a label's tip is one line.
        SendMessageW(tooltip_, TTM_SETMAXTIPWIDTH, 0, InfoTipMaxWidth);
    } else if (n) {
        // Without TVS_INFOTIP the tip shows the item's label; -1 turns wrapping off.
        tip_ = n->text;
        SendMessageW(tooltip_, TTM_SETMAXTIPWIDTH, 0, -1);
    }
    // The text is given by pointer into tip_, which lives until the next request.
    info.lpszText = tip_.data();
    info.szText[0] = 0;
    return 0;
}

// --- messages ---

LRESULT TreeView::Message(UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case TVM_INSERTITEMW:
        // A null insert structure gives a null handle.
        return lParam ? reinterpret_cast<LRESULT>(Insert(*reinterpret_cast<const TVINSERTSTRUCTW*>(lParam))) : 0;
    case TVM_DELETEITEM:
        return Delete(reinterpret_cast<HTREEITEM>(lParam)) ? TRUE : FALSE;
    case TVM_EXPAND:
        return Expand(reinterpret_cast<HTREEITEM>(lParam), static_cast<UINT>(wParam), false) ? TRUE : FALSE;
    case TVM_GETITEMW:
        return lParam && GetItem(*reinterpret_cast<TVITEMW*>(lParam)) ? TRUE : FALSE;
    case TVM_SETITEMW:
        return lParam && SetItem(*reinterpret_cast<const TVITEMW*>(lParam)) ? TRUE : FALSE;
    case TVM_GETITEMSTATE: {
        // wParam is the handle and lParam the state mask; Find answers for items being deleted
        // too.
        TreeNode* n = Find(reinterpret_cast<HTREEITEM>(wParam));
        return n ? static_cast<LRESULT>(n->state & static_cast<UINT>(lParam)) : 0;
    }
    case TVM_GETNEXTITEM:
        return reinterpret_cast<LRESULT>(NextItem(static_cast<UINT>(wParam), reinterpret_cast<HTREEITEM>(lParam)));
    case TVM_SELECTITEM: {
        auto h = reinterpret_cast<HTREEITEM>(lParam);
        // An unknown handle fails before any action; null is allowed, clearing the selection or
        // the drop highlight.
        if (h && !Live(h))
            return FALSE;
        switch (wParam) {
        case TVGN_CARET:
            return Select(h, TVC_UNKNOWN) ? TRUE : FALSE;
        case TVGN_DROPHILITE:
            SetDropTarget(Live(h));
            return TRUE;
        case TVGN_FIRSTVISIBLE:
            if (!h)
                return FALSE;
            // Shown first, then scrolled so it is the top row, as far as ScrollTo's clamp allows.
            EnsureVisible(h);
            if (TreeNode* n = Live(h); n && VisibleRow(n))
                ScrollTo(n->row, scrollX_);
            return TRUE;
        default:
            return FALSE;
        }
    }
    case TVM_GETCOUNT:
        return count_;
    case TVM_GETINDENT:
        return indent_;
    case TVM_SETINDENT:
        // Narrower than a button box would put the boxes on top of each other.
        indent_ = std::max(static_cast<int>(wParam), 10);
        Changed();
        return 0;
    case TVM_GETIMAGELIST:
        return reinterpret_cast<LRESULT>(wParam == TVSIL_STATE ? stateImages_ : wParam == TVSIL_NORMAL ? images_ : nullptr);
    case TVM_SETIMAGELIST: {
        auto list = reinterpret_cast<HIMAGELIST>(lParam);
        HIMAGELIST old = nullptr;
        if (wParam == TVSIL_NORMAL) {
            old = std::exchange(images_, list);
        } else if (wParam == TVSIL_STATE) {
            old = std::exchange(stateImages_, list);
        } else {
            return 0;
        }
        // New images may need taller rows; a height set by message stays.
        UpdateItemHeight();
        Changed();
        // The previous list is returned to the caller.
        return reinterpret_cast<LRESULT>(old);
    }
    case TVM_GETVISIBLECOUNT:
        return VisibleCount();
    case TVM_GETITEMRECT: {
        auto* rect = reinterpret_cast<RECT*>(lParam);
        if (!rect)
            return FALSE;
        // The item handle arrives in the rectangle's first bytes and is overwritten by the answer.
        HTREEITEM h = *reinterpret_cast<HTREEITEM*>(rect);
        return ItemRect(h, wParam != 0, rect) ? TRUE : FALSE;
    }
    case TVM_HITTEST: {
        auto* info = reinterpret_cast<TVHITTESTINFO*>(lParam);
        if (!info)
            return 0;
        info->hItem = HitTest(info->pt, &info->flags);
        return reinterpret_cast<LRESULT>(info->hItem);
    }
    case TVM_CREATEDRAGIMAGE:
        return reinterpret_cast<LRESULT>(CreateDragImage(reinterpret_cast<HTREEITEM>(lParam)));
    case TVM_SORTCHILDREN:
        return SortChildren(reinterpret_cast<HTREEITEM>(lParam), wParam != 0, nullptr, 0) ? TRUE : FALSE;
    case TVM_SORTCHILDRENCB: {
        auto* sort = reinterpret_cast<const TVSORTCB*>(lParam);
        if (!sort || !sort->lpfnCompare)
            return FALSE;
        return SortChildren(sort->hParent, wParam != 0, sort->lpfnCompare, sort->lParam) ? TRUE : FALSE;
    }
    case TVM_ENSUREVISIBLE:
        return EnsureVisible(reinterpret_cast<HTREEITEM>(lParam)) ? TRUE : FALSE;
    case TVM_GETTOOLTIPS:
        return reinterpret_cast<LRESULT>(tooltip_);
    case TVM_SETTOOLTIPS:
        return reinterpret_cast<LRESULT>(std::exchange(tooltip_, reinterpret_cast<HWND>(wParam)));
    case TVM_SETITEMHEIGHT: {
        int old = itemHeight_;
        // The low word is read as signed; 0 or less returns to the height from font and images. An
        // odd height is rounded up unless TVS_NONEVENHEIGHT, so 17 becomes 18.
        int height = static_cast<int>(static_cast<short>(LOWORD(wParam)));
        itemHeightSet_ = height > 0;
        if (height > 0)
            itemHeight_ = (Style() & TVS_NONEVENHEIGHT) ? height : height + (height & 1);
        else
            UpdateItemHeight();
        Changed();
        // The previous height is returned.
        return old;
    }
    case TVM_GETITEMHEIGHT:
        return itemHeight_;
    case TVM_SETBKCOLOR:
        Changed();
        // Each set returns the previous colour; CLR_NONE means the system colour is used.
        return static_cast<LRESULT>(std::exchange(background_, static_cast<COLORREF>(lParam)));
    case TVM_GETBKCOLOR:
        return static_cast<LRESULT>(background_ == CLR_NONE ? static_cast<COLORREF>(-1) : background_);
    case TVM_SETTEXTCOLOR:
        Changed();
        return static_cast<LRESULT>(std::exchange(text_, static_cast<COLORREF>(lParam)));
    case TVM_GETTEXTCOLOR:
        return static_cast<LRESULT>(text_ == CLR_NONE ? static_cast<COLORREF>(-1) : text_);
    case TVM_SETLINECOLOR:
        Changed();
        return static_cast<LRESULT>(std::exchange(line_, static_cast<COLORREF>(lParam)));
    case TVM_GETLINECOLOR:
        return static_cast<LRESULT>(line_ == CLR_NONE ? static_cast<COLORREF>(-1) : line_);

    case WM_SETFONT:
        font_ = reinterpret_cast<HFONT>(wParam);
        // Every cached width and the horizontal range are dropped, since they were measured with
        // the old font.
        for (auto& [h, n] : nodes_)
            n->textWidth = -1;
        widest_ = 0;
        UpdateItemHeight();
        // Repaints only if the low word of lParam asks for it; otherwise the layout is just marked
        // stale.
        if (LOWORD(lParam))
            Changed();
        else
            layoutDirty_ = true;
        return 0;
    case WM_GETFONT:
        return reinterpret_cast<LRESULT>(font_);
    case WM_SETREDRAW:
        redraw_ = wParam != 0;
        // Turning redrawing back on repaints everything held back meanwhile.
        if (redraw_)
            InvalidateRect(hwnd, nullptr, TRUE);
        return 0;
    case WM_STYLECHANGED:
        // The rows stay as they are (a scroll bar coming or going changes the style too).
        InvalidateRect(hwnd, nullptr, TRUE);
        return 0;
    case WM_PAINT:
        Paint();
        return 0;
    case WM_ERASEBKGND:
        return 1; // the paint fills every pixel it owns
    case WM_SIZE:
        // A size change caused by setting the bars: UpdateScrollBars goes round again itself.
        if (updatingBars_) {
            barsStale_ = true;
            return 0;
        }
        EnsureLayout();
        UpdateScrollBars();
        InvalidateRect(hwnd, nullptr, TRUE);
        return 0;
    case WM_SETFOCUS:
    case WM_KILLFOCUS: {
        InvalidateRect(hwnd, nullptr, TRUE);
        NMHDR nm{};
        Notify(message == WM_SETFOCUS ? NM_SETFOCUS : NM_KILLFOCUS, nm);
        return 0;
    }
    case WM_GETDLGCODE:
        return WantsArrowsAndChars;
    case WM_LBUTTONDOWN:
        // The tooltip sees the press before FollowPress runs its own loop.
        RelayToTooltip(message, wParam, lParam);
        ButtonDown(false, POINT{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)});
        return 0;
    case WM_RBUTTONDOWN:
        RelayToTooltip(message, wParam, lParam);
        ButtonDown(true, POINT{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)});
        return 0;
    case WM_LBUTTONDBLCLK:
        DoubleClick(POINT{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)});
        return 0;
    case WM_MOUSEMOVE:
    case WM_LBUTTONUP:
    case WM_RBUTTONUP:
        RelayToTooltip(message, wParam, lParam);
        return DefWindowProcW(hwnd, message, wParam, lParam);
    case WM_MOUSEWHEEL: {
        // Three rows per notch, and a positive delta scrolls up: a delta of 240 moves the top up 6
        // rows. Deltas smaller than one notch move nothing.
        int notches = static_cast<short>(HIWORD(static_cast<DWORD_PTR>(wParam))) / WHEEL_DELTA;
        EnsureLayout();
        ScrollTo(topRow_ - 3 * notches, scrollX_);
        return 0;
    }
    case WM_KEYDOWN:
        KeyDown(static_cast<int>(wParam));
        return 0;
    case WM_CHAR:
        TypeCharacter(static_cast<char16_t>(wParam));
        return 0;
    case WM_VSCROLL:
        Scroll(SB_VERT, LOWORD(static_cast<DWORD_PTR>(wParam)));
        return 0;
    case WM_HSCROLL:
        Scroll(SB_HORZ, LOWORD(static_cast<DWORD_PTR>(wParam)));
        return 0;
    case WM_NOTIFY: {
        auto* header = reinterpret_cast<NMHDR*>(lParam);
        // Only text requests from the tree's own tooltip are answered.
        if (header && header->code == TTN_NEEDTEXTW && header->hwndFrom == tooltip_)
            return TooltipText(*reinterpret_cast<NMTTDISPINFOW*>(lParam));
        return 0;
    }
    case WM_DESTROY:
        // Every item is announced as it goes, as an explicit delete would.
        DeleteAll();
        if (tooltip_ && IsWindow(tooltip_))
            DestroyWindow(tooltip_);
        tooltip_ = nullptr;
        return 0;
    default:
        return DefWindowProcW(hwnd, message, wParam, lParam);
    }
}

LRESULT TreeViewProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_NCCREATE) {
        // The state is made at the first message and stored in slot 0.
        auto* state = new TreeView;
        state->hwnd = hwnd;
        SetWindowLongPtrW(hwnd, 0, reinterpret_cast<LONG_PTR>(state));
        return DefWindowProcW(hwnd, message, wParam, lParam);
    }
    auto* state = reinterpret_cast<TreeView*>(GetWindowLongPtrW(hwnd, 0));
    // Messages after WM_NCDESTROY find no state and go to the default procedure.
    if (!state)
        return DefWindowProcW(hwnd, message, wParam, lParam);
    if (message == WM_NCDESTROY) {
        // The slot is cleared first so later messages cannot reach the state.
        SetWindowLongPtrW(hwnd, 0, 0);
        if (state->measureDC_)
            DeleteDC(std::exchange(state->measureDC_, nullptr));
        // A parent may destroy the tree from inside one of its notifications: the state outlives
        // the calls still running on it.
        if (state->calls == 0)
            delete state;
        else
            state->orphaned = true;
        return DefWindowProcW(hwnd, message, wParam, lParam);
    }
    // The count lets WM_NCDESTROY, arriving inside a nested call, leave the state to the outermost
    // call to free.
    ++state->calls;
    LRESULT result = 0;
    if (message == WM_CREATE) {
        state->Create(*reinterpret_cast<CREATESTRUCTW*>(lParam));
    } else {
        result = state->Message(message, wParam, lParam);
    }
    // The last call to return frees a state orphaned while it ran.
    if (--state->calls == 0 && state->orphaned)
        delete state;
    return result;
}

} // namespace

// CS_DBLCLKS makes the system send WM_LBUTTONDBLCLK, which DoubleClick needs.
bool RegisterTreeViewClass() { return RegisterControlClass(WC_TREEVIEWW, TreeViewProc, CS_DBLCLKS); }

} // namespace platform::ui
