/*
 * Owner-draws the restore review's list. Each row gets a check box in column 0, checked when that
 * cell's text is not empty, and its file columns are drawn in a colour chosen by the row's status.
 * Clicking the check column toggles the mark text and posts the refresh command to the parent, so
 * the checked count is updated after the click has been handled. IsRegistryOrContacts recognises
 * registry and contacts entries by their prefix.
 */
#include "dialogs/RestoreFilesListCtrl.h"

#include "RestoreReviewIds.h"
#include "platform/base/EnvironmentProfile.h"
#include "platform/base/SystemMetrics.h"
#include "platform/controls/Controls.h"
#include "platform/framework/DC.h"
#include "platform/user/Messages.h"
#include "platform/user/OwnerDraw.h"

namespace {

constexpr COLORREF UnselectedBackground = RGB(255, 255, 255);
constexpr COLORREF SelectedText = RGB(200, 200, 200);
constexpr COLORREF WarningText = RGB(220, 0, 0);
constexpr COLORREF PlainText = RGB(0, 200, 0);
constexpr COLORREF RegistryText = RGB(0, 0, 200);
// Text stops this far short of its cell's right edge; a cell this narrow or narrower gets none.
constexpr int CellTextGap = 3;
constexpr int NarrowestCell = 5;
constexpr int FileColumns = 6;

CRect SubItemBounds(const CListCtrl& list, int row, int column)
{
    // LVM_GETSUBITEMRECT takes the subitem index from top and the rectangle kind from left, so the
    // rectangle is primed with both before the call.
    CRect rect(LVIR_BOUNDS, column, 0, 0);
    ::SendMessageW(list.GetSafeHwnd(), LVM_GETSUBITEMRECT, static_cast<WPARAM>(row), reinterpret_cast<LPARAM>(&rect));
    return rect;
}

} // namespace

BEGIN_MESSAGE_MAP(CRestoreFilesListCtrl, CListCtrl)
    ON_WM_DRAWITEM_REFLECT()
    ON_NOTIFY_REFLECT(NM_CLICK, &CRestoreFilesListCtrl::OnClick)
END_MESSAGE_MAP()

bool CRestoreFilesListCtrl::IsRegistryOrContacts(const CString& path)
{
    // The comparison is case-sensitive, so a path starting with "hkey_" does not count.
    for (const WCHAR* prefix : {u"HKEY_", u"Contact:", u"Contacts: all"})
        if (path.Left(CString(prefix).GetLength()) == prefix)
            return true;
    return false;
}

void CRestoreFilesListCtrl::OnClick(NMHDR* header, LRESULT* result)
{
    auto* click = reinterpret_cast<NMITEMACTIVATE*>(header);
    LVHITTESTINFO hit{};
    hit.pt = click->ptAction;
    ::SendMessageW(m_hWnd, LVM_SUBITEMHITTEST, 0, reinterpret_cast<LPARAM>(&hit));
    // Only a row hit in column 0 toggles; a click on empty space gives iItem -1 and changes
    // nothing.
    if (hit.iItem >= 0 && hit.iSubItem == 0) {
        SetItemText(hit.iItem, 0, GetItemText(hit.iItem, 0).IsEmpty() ? u"x" : u"");
        GetParent()->PostMessage(WM_COMMAND, IDC_RESTORE_REFRESH, 0);
    }
    *result = 0;
}

void CRestoreFilesListCtrl::DrawItem(LPDRAWITEMSTRUCT item)
{
    CDC* dc = CDC::FromHandle(item->hDC);
    int row = static_cast<int>(item->itemID);
    bool selected = (item->itemState & ODS_SELECTED) != 0;
    CRect bounds = item->rcItem;
    dc->FillSolidRect(&bounds, selected ? GetSysColor(COLOR_ACTIVECAPTION) : UnselectedBackground);
    int oldMode = dc->SetBkMode(TRANSPARENT);

    CString status = GetItemText(row, 5);
    // Selected text wins, then registry or contacts blue, then red for "newer" or "deleted", and
    // green for everything else.
    COLORREF text = status == u"newer" || status == u"deleted" ? WarningText : PlainText;
    if (selected)
        text = SelectedText;
    else if (IsRegistryOrContacts(GetItemText(row, 1)))
        text = RegistryText;
    COLORREF oldText = dc->SetTextColor(text);

    // The check box fills the row's left part up to where column 1 begins.
    CRect box(bounds.left, bounds.top, SubItemBounds(*this, row, 1).left, bounds.bottom);
    dc->DrawFrameControl(&box, DFC_BUTTON, DFCS_BUTTONCHECK | (GetItemText(row, 0).IsEmpty() ? 0 : DFCS_CHECKED));

    for (int column = 1; column < FileColumns; ++column) {
        CRect cell = SubItemBounds(*this, row, column);
        if (cell.Width() <= NarrowestCell)
            continue;
        cell.right -= CellTextGap;
        // File names may hold '&': shown as they are, never as a mnemonic; a text cut by its
        // column ends in an ellipsis, as the list's own cells do.
        dc->DrawText(GetItemText(row, column), &cell, DT_LEFT | DT_TOP | DT_SINGLELINE | DT_NOPREFIX | DT_END_ELLIPSIS);
    }

    dc->SetTextColor(oldText);
    dc->SetBkMode(oldMode);
}
