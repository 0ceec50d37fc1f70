/*
 * Shows the folder browser dialog: a dialog template is built in memory, and a tree of shell items
 * is filled lazily as items open. Each tree item's lParam points at a node held in
 * BrowserState.nodes, which owns them until the dialog returns. Initialise lays down the root and
 * its children, calls the caller's callback with BFFM_INITIALIZED, and sets the first selection.
 * Later selections reach the callback as BFFM_SELCHANGED. OK turns the selected node's path into
 * an item id list that the caller owns.
 */
#include "platform/desktop/BrowseForFolder.h"

#include <algorithm>
#include <memory>
#include <vector>

#include "platform/controls/Controls.h"
#include "platform/desktop/DialogTemplateWriter.h"
#include "platform/desktop/FolderListing.h"
#include "platform/desktop/ShellMemory.h"
#include "platform/desktop/SystemImageList.h"
#include "platform/files/DriveTable.h"
#include "platform/user/Dialogs.h"
#include "platform/user/User.h"

namespace platform {
namespace {

// filled records that this item's children have been inserted, so expanding it again does not add
// them twice.
struct TreeNode {
    ShellItemPath items;
    bool filled = false;
};

struct BrowserState {
    BROWSEINFOW* info = nullptr;
    HWND dialog = nullptr;
    HWND tree = nullptr;
    std::vector<std::unique_ptr<TreeNode>> nodes;
    // result stays null until OK succeeds, and belongs to the caller once returned.
    bool initialised = false; // selections before the callback's BFFM_INITIALIZED are not reported
    LPITEMIDLIST result = nullptr;
};

TreeNode* NodeOf(BrowserState& state, HTREEITEM item)
{
    TVITEMW tv{};
    tv.mask = TVIF_PARAM | TVIF_HANDLE;
    tv.hItem = item;
    // A null or unknown handle gives no node rather than a stray pointer.
    if (!item || !SendMessageW(state.tree, TVM_GETITEMW, 0, reinterpret_cast<LPARAM>(&tv)))
        return nullptr;
    return reinterpret_cast<TreeNode*>(tv.lParam);
}

// The children of an item, in the order the tree shows them.
std::vector<ShellItemPath> ChildrenOf(const ShellItemPath& items)
{
    std::vector<ShellItemPath> children;
    auto child = [&](ShellItem item) {
        ShellItemPath path = items;
        path.push_back(std::move(item));
        children.push_back(std::move(path));
    };
    // The empty path is the desktop, whose children are My Documents and My Computer. The code
    // then falls through so any file-system folders of the path are added as well.
    if (items.empty()) {
        child({ShellItemKind::MyDocuments, {}});
        child({ShellItemKind::MyComputer, {}});
    } else if (items.back().kind == ShellItemKind::MyComputer) {
        for (const DriveEntry& drive : AllDrives())
            child({ShellItemKind::Drive, std::u16string{drive.letter, u':', u'\\'}});
        return children;
    }
    std::u16string folder = FileSystemPath(items);
    if (!folder.empty())
        for (const ListedEntry& entry : ListShellEntries(folder, true))
            child({ShellItemKind::Folder, entry.name});
    return children;
}

int IconOf(const ShellItemPath& items, bool open)
{
    // SHGFI_PIDL makes the first argument an item id list rather than a path. The list is built
    // only for this call and freed right after it.
    LPITEMIDLIST list = WriteIdList(items);
    SHFILEINFOW info{};
    SHGetFileInfoW(reinterpret_cast<LPCWSTR>(list), 0, &info, sizeof info,
        SHGFI_PIDL | SHGFI_SYSICONINDEX | SHGFI_SMALLICON | (open ? SHGFI_OPENICON : 0));
    CoTaskMemFree(list);
    return info.iIcon;
}

HTREEITEM Insert(BrowserState& state, HTREEITEM parent, ShellItemPath items)
{
    auto node = std::make_unique<TreeNode>();
    node->items = std::move(items);
    std::u16string name = DisplayName(node->items);
    // Only plain folders are checked for subfolders; the desktop, My Computer and drives always
    // show a button. This way the button appears before the children are actually listed.
    bool mayHaveChildren = node->items.empty() || node->items.back().kind != ShellItemKind::Folder
        || HasShownSubfolder(FileSystemPath(node->items));
    TVINSERTSTRUCTW insert{};
    insert.hParent = parent;
    insert.hInsertAfter = TVI_LAST;
    insert.item.mask = TVIF_TEXT | TVIF_PARAM | TVIF_IMAGE | TVIF_SELECTEDIMAGE | TVIF_CHILDREN;
    // The name buffer only has to last through the synchronous insert message below.
    insert.item.pszText = name.data();
    insert.item.iImage = IconOf(node->items, false);
    insert.item.iSelectedImage = IconOf(node->items, true);
    insert.item.cChildren = mayHaveChildren ? 1 : 0;
    insert.item.lParam = reinterpret_cast<LPARAM>(node.get());
    // The node is owned by the state before the insert, so it lives as long as the dialog whether
    // or not the insert succeeds.
    state.nodes.push_back(std::move(node));
    return reinterpret_cast<HTREEITEM>(SendMessageW(state.tree, TVM_INSERTITEMW, 0, reinterpret_cast<LPARAM>(&insert)));
}

// Fills an item's children the first time it opens.
void Fill(BrowserState& state, HTREEITEM item)
{
    TreeNode* node = NodeOf(state, item);
    if (!node || node->filled)
        return;
    node->filled = true;
    std::vector<ShellItemPath> children = ChildrenOf(node->items);
    for (ShellItemPath& child : children)
        Insert(state, item, std::move(child));
    // The button was a promise of children; an empty listing takes it back, so the item no longer
    // shows one.
    if (children.empty()) {
        TVITEMW tv{};
        tv.mask = TVIF_CHILDREN | TVIF_HANDLE;
        tv.hItem = item;
        tv.cChildren = 0;
        SendMessageW(state.tree, TVM_SETITEMW, 0, reinterpret_cast<LPARAM>(&tv));
    }
}

HTREEITEM Child(BrowserState& state, HTREEITEM parent, UINT code)
{
    return reinterpret_cast<HTREEITEM>(
        SendMessageW(state.tree, TVM_GETNEXTITEM, code, reinterpret_cast<LPARAM>(parent)));
}

bool SameItem(const ShellItem& a, const ShellItem& b)
{
    return a.kind == b.kind && FoldCase(a.name) == FoldCase(b.name);
}

// Opens the tree down to the item and selects it; false when the tree does not hold it.
bool SelectItems(BrowserState& state, const ShellItemPath& target)
{
    HTREEITEM item = Child(state, nullptr, TVGN_ROOT);
    TreeNode* node = NodeOf(state, item);
    // The tree's root path must be a prefix of the target. For example, a root of My Computer can
    // reach [My Computer, C:\, Windows], but a root of a drive cannot reach My Documents.
    if (!node || node->items.size() > target.size()
        || !std::equal(node->items.begin(), node->items.end(), target.begin(), SameItem))
        return false;
    for (std::size_t depth = node->items.size(); depth < target.size(); ++depth) {
        // Each level is filled before it is searched, so items never opened can still be found.
        Fill(state, item);
        HTREEITEM found = nullptr;
        for (HTREEITEM c = Child(state, item, TVGN_CHILD); c; c = Child(state, c, TVGN_NEXT)) {
            TreeNode* n = NodeOf(state, c);
            // Matches by kind and case-folded name, so "windows" finds "Windows".
            if (n && SameItem(n->items.back(), target[depth])) {
                found = c;
                break;
            }
        }
        if (!found)
            return false;
        // The parent opens after its child is found, so a missing step leaves the tree as it was
        // from that level down.
        SendMessageW(state.tree, TVM_EXPAND, TVE_EXPAND, reinterpret_cast<LPARAM>(item));
        item = found;
    }
    SendMessageW(state.tree, TVM_SELECTITEM, TVGN_CARET, reinterpret_cast<LPARAM>(item));
    SendMessageW(state.tree, TVM_ENSUREVISIBLE, 0, reinterpret_cast<LPARAM>(item));
    return true;
}

bool OnlyFileSystem(const BrowserState& state)
{
    return state.info->ulFlags & (BIF_RETURNONLYFSDIRS | BIF_RETURNFSANCESTORS);
}

void SelectionChanged(BrowserState& state, TreeNode* node)
{
    if (!node)
        return;
    // With either file-system flag, OK stays usable only for items that have a file-system path,
    // such as drives and folders, not My Computer.
    if (OnlyFileSystem(state))
        EnableWindow(GetDlgItem(state.dialog, IDOK), !FileSystemPath(node->items).empty());
    if (state.initialised && state.info->lpfn) {
        // The callback gets a fresh id list that is freed as soon as it returns.
        LPITEMIDLIST list = WriteIdList(node->items);
        state.info->lpfn(state.dialog, BFFM_SELCHANGED, reinterpret_cast<LPARAM>(list), state.info->lParam);
        CoTaskMemFree(list);
    }
}

void Initialise(BrowserState& state, HWND dialog)
{
    state.dialog = dialog;
    state.tree = GetDlgItem(dialog, BrowserTreeId);
    platform::ui::CentreDialogOnOwner(dialog);
    // The items' iImage values are indices into the system image list, so the tree must draw from
    // that list.
    SendMessageW(state.tree, TVM_SETIMAGELIST, TVSIL_NORMAL, reinterpret_cast<LPARAM>(SystemImageList(true)));
    ShellItemPath root;
    if (state.info->pidlRoot)
        root = ReadIdList(state.info->pidlRoot).value_or(ShellItemPath{});
    HTREEITEM top = Insert(state, TVI_ROOT, root);
    Fill(state, top);
    SendMessageW(state.tree, TVM_EXPAND, TVE_EXPAND, reinterpret_cast<LPARAM>(top));
    // The callback may already send BFFM_SETSELECTIONW here. Since initialised is still false,
    // that selection is not reported yet, and is reported further down instead.
    if (state.info->lpfn)
        state.info->lpfn(dialog, BFFM_INITIALIZED, 0, state.info->lParam);
    state.initialised = true;
    // The callback may have chosen the first selection; otherwise it is the root.
    HTREEITEM selected = Child(state, nullptr, TVGN_CARET);
    // Selecting the root makes the tree send TVN_SELCHANGEDW, which now reports it. A selection
    // the callback made earlier changes nothing, so it is reported directly.
    if (!selected)
        SendMessageW(state.tree, TVM_SELECTITEM, TVGN_CARET, reinterpret_cast<LPARAM>(top));
    else
        SelectionChanged(state, NodeOf(state, selected));
}

INT_PTR CALLBACK BrowserProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam)
{
    // Null until WM_INITDIALOG stores the state, so every handler that needs the state checks it
    // first.
    auto* state = reinterpret_cast<BrowserState*>(GetWindowLongPtrW(dialog, DWLP_USER));
    switch (message) {
    case WM_INITDIALOG:
        SetWindowLongPtrW(dialog, DWLP_USER, lParam);
        Initialise(*reinterpret_cast<BrowserState*>(lParam), dialog);
        SetFocus(GetDlgItem(dialog, BrowserTreeId));
        // FALSE tells the dialog manager not to set its own focus, which would override the tree.
        return FALSE;
    case WM_NOTIFY: {
        auto* header = reinterpret_cast<NMHDR*>(lParam);
        if (!state || header->idFrom != static_cast<UINT_PTR>(BrowserTreeId))
            return FALSE;
        auto* tv = reinterpret_cast<NMTREEVIEWW*>(lParam);
        // TVE_TOGGLE includes the expand bit, so a toggle that opens an item fills it too.
        if (header->code == TVN_ITEMEXPANDINGW && (tv->action & TVE_EXPAND))
            Fill(*state, tv->itemNew.hItem);
        else if (header->code == TVN_SELCHANGEDW)
            SelectionChanged(*state, reinterpret_cast<TreeNode*>(tv->itemNew.lParam));
        return FALSE;
    }
    case WM_COMMAND:
        if (!state)
            return FALSE;
        if (LOWORD(wParam) == IDOK) {
            HWND ok = GetDlgItem(dialog, IDOK);
            TreeNode* node = NodeOf(*state, Child(*state, nullptr, TVGN_CARET));
            // Enter reaches here through the default button even when OK is disabled, so the
            // disabled state is checked again.
            if (!node || (ok && !IsWindowEnabled(ok)))
                return TRUE;
            state->result = WriteIdList(node->items);
            EndDialog(dialog, IDOK);
            return TRUE;
        }
        if (LOWORD(wParam) == IDCANCEL) {
            EndDialog(dialog, IDCANCEL);
            return TRUE;
        }
        return FALSE;
    // The callback sends BFFM_ messages to the dialog itself. Enabling OK needs no state, so it
    // works even before initialisation.
    case BFFM_ENABLEOK:
        EnableWindow(GetDlgItem(dialog, IDOK), lParam != 0);
        return TRUE;
    case BFFM_SETSELECTIONW: {
        if (!state || !lParam)
            return TRUE;
        // A non-zero wParam means lParam is a path string; zero means it is an item id list. A
        // target that cannot be read or found leaves the selection unchanged.
        std::optional<ShellItemPath> target = wParam ? ItemsOfPath(reinterpret_cast<LPCWSTR>(lParam))
                                                     : ReadIdList(reinterpret_cast<LPCITEMIDLIST>(lParam));
        if (target)
            SelectItems(*state, *target);
        return TRUE;
    }
    case BFFM_SETSTATUSTEXTW:
        if (lParam)
            SetDlgItemTextW(dialog, BrowserStatusId, reinterpret_cast<LPCWSTR>(lParam));
        return TRUE;
    default: return FALSE;
    }
}

} // namespace

} // namespace platform

LPITEMIDLIST SHBrowseForFolderW(LPBROWSEINFOW info)
{
    using namespace platform;
    if (!info)
        return nullptr;
    // The dialog's static, button and tree classes must be registered before the template is
    // created.
    RegisterShellDialogClasses();
    bool status = info->ulFlags & BIF_STATUSTEXT;
    DialogTemplateWriter dialog(WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME, 212, 177, u"Browse for Folder");
    // With BIF_STATUSTEXT, the title shrinks to one line and a status line takes the space below
    // it, between the title and the tree.
    dialog.Add(DialogStaticClass, WS_CHILD | WS_VISIBLE | SS_LEFT, 7, 7, 198, status ? 10 : 18, BrowserTitleId,
        info->lpszTitle ? info->lpszTitle : u"");
    if (status)
        dialog.Add(DialogStaticClass, WS_CHILD | WS_VISIBLE | SS_LEFT | SS_NOPREFIX, 7, 17, 198, 9, BrowserStatusId, u"");
    dialog.Add(u"SysTreeView32",
        WS_CHILD | WS_VISIBLE | WS_TABSTOP | WS_BORDER | TVS_HASBUTTONS | TVS_HASLINES | TVS_SHOWSELALWAYS
            | TVS_DISABLEDRAGDROP,
        7, 28, 198, 120, BrowserTreeId, u"", WS_EX_CLIENTEDGE);
    dialog.Add(DialogButtonClass, WS_CHILD | WS_VISIBLE | WS_TABSTOP | WS_GROUP | BS_DEFPUSHBUTTON, 101, 156, 50, 14,
        IDOK, u"OK");
    dialog.Add(DialogButtonClass, WS_CHILD | WS_VISIBLE | WS_TABSTOP | BS_PUSHBUTTON, 155, 156, 50, 14, IDCANCEL,
        u"Cancel");
    BrowserState state;
    state.info = info;
    const std::vector<BYTE>& bytes = dialog.Bytes();
    INT_PTR answer = platform::ui::DialogBoxFromTemplate(nullptr, bytes.data(), bytes.size(), info->hwndOwner,
        BrowserProc, reinterpret_cast<LPARAM>(&state));
    // Freeing a null result on cancel is harmless under CoTaskMemFree's rules.
    if (answer != IDOK || !state.result) {
        CoTaskMemFree(state.result);
        return nullptr;
    }
    auto items = ReadIdList(state.result);
    if (info->pszDisplayName) {
        std::u16string name = items ? DisplayName(*items) : std::u16string();
        // The caller's buffer is taken to hold MAX_PATH characters, so at most MAX_PATH - 1 are
        // copied, followed by the terminator.
        std::size_t n = std::min<std::size_t>(name.size(), MAX_PATH - 1);
        std::copy_n(name.begin(), n, info->pszDisplayName);
        info->pszDisplayName[n] = 0;
    }
    info->iImage = items ? IconOf(*items, false) : 0;
    return state.result;
}
