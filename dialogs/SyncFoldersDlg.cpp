/*
 * Runs the synchronisation review. ShowSyncReview hands the dialog the two paths and the caller's
 * items, and OnInitDialog fills one list row per item, storing the item's index as the row's data.
 * Status and action live in the rows only as text: bulk buttons and double-clicks rewrite the
 * action text through BulkTable and NextActionText, and OnStart converts each row's text back into
 * the item its data names. The list draws its own rows, taking each path's colour and icon from
 * the status text and the action picture from the action text. The free functions translate
 * between these texts, the status and action values and the image indices.
 */
#include "dialogs/SyncFoldersDlg.h"

#include <algorithm>

#include "SyncIds.h"
#include "dialogs/ControlAnchors.h"
#include "engine/RunGlobals.h"
#include "platform/base/ResourceModule.h"
#include "platform/controls/Controls.h"
#include "platform/desktop/SystemImageList.h"
#include "platform/framework/DataExchange.h"
#include "platform/gdi/DeviceContext.h"
#include "platform/gdi/DrawText.h"
#include "platform/gdi/GdiObjects.h"
#include "platform/gdi/ImageList.h"
#include "platform/gdi/ImageLoading.h"
#include "platform/gdi/Shapes.h"
#include "platform/user/Dialogs.h"
#include "platform/user/OwnerDraw.h"

namespace {

// The fixed height OnMeasureItem gives the list's rows.
constexpr int RowHeight = 18;
// ImageList_AddMasked cuts the action bitmap into images of this width, so each picture in it must
// be 12 by 12.
constexpr int ActionImageSize = 12;
// The "no action" picture: ActionImageOfText returns it for "" and for any unknown text, and the
// legend's fifth picture shows it.
constexpr int NoActionImage = 4;

// Indexed by status value. Rows keep only these texts, and StatusOfText and NextActionText read
// them back, so the order must match the status values.
const WCHAR* const StatusTexts[] = {u"missing in first", u"missing in second", u"first newer", u"second newer",
                                    u"unknown"};

// By `SyncAction`.
const WCHAR* const ActionTexts[] = {u"", u"1TO2", u"2TO1", u"DEL1", u"DEL2"};

// The bulk buttons' table: per button, the action for each status in `SyncStatus` order.
struct BulkRow {
    int button;
    // One action per status text, in StatusTexts order. For example, "copy newer" on "first newer"
    // (index 2) gives "1TO2", and "copy left to right" on "missing in first" gives "" because
    // there is nothing to copy.
    const WCHAR* actions[5];
};
const BulkRow BulkTable[] = {
    {IDC_SYNC_COPY_LEFT_TO_RIGHT, {u"", u"1TO2", u"1TO2", u"1TO2", u"1TO2"}},
    {IDC_SYNC_COPY_RIGHT_TO_LEFT, {u"2TO1", u"", u"2TO1", u"2TO1", u"2TO1"}},
    {IDC_SYNC_COPY_NEWER, {u"2TO1", u"1TO2", u"1TO2", u"2TO1", u""}},
    {IDC_SYNC_MIRROR_LEFT_TO_RIGHT, {u"DEL2", u"1TO2", u"1TO2", u"1TO2", u"1TO2"}},
    {IDC_SYNC_MIRROR_RIGHT_TO_LEFT, {u"2TO1", u"DEL1", u"2TO1", u"2TO1", u"2TO1"}},
};

// -1 for a text that names no status.
int StatusOfText(const CString& text)
{
    // An exact match: column 3 is only ever filled from SyncStatusText, so its texts are these
    // strings.
    for (int i = 0; i < 5; ++i)
        if (text == StatusTexts[i])
            return i;
    return -1;
}

// A path of an item, up to its terminator or the end of its field, whichever comes first.
CString PathOf(const WCHAR (&field)[MAX_PATH])
{
    // A path that fills all MAX_PATH units with no terminator stops at the field's end instead of
    // reading past it.
    const WCHAR* end = std::find(field, field + MAX_PATH, u'\0');
    return CString(field, static_cast<int>(end - field));
}

// The small system icon of a path, 0 when the shell knows nothing of it.
int SmallIconOf(const CString& path)
{
    SHFILEINFOW info{};
    // A failed lookup falls back to index 0, the first image of the shell's list.
    if (!SHGetFileInfoW(path, 0, &info, sizeof info, SHGFI_SYSICONINDEX | SHGFI_SMALLICON))
        return 0;
    return info.iIcon;
}

} // namespace

// An action out of range shows as "", which reads as no action.
const WCHAR* SyncActionText(int action) { return action >= 0 && action < 5 ? ActionTexts[action] : u""; }

int SyncActionOfText(const CString& text)
{
    // Index 0 is skipped, so the empty text and any unrecognised text both come out as SyncNone.
    for (int i = 1; i < 5; ++i)
        if (text == ActionTexts[i])
            return i;
    return SyncNone;
}

const WCHAR* SyncStatusText(int status) { return StatusTexts[status >= 0 && status < 5 ? status : SyncUnknown]; }

const WCHAR* BulkActionText(int button, const CString& status)
{
    // A status text not in the table gives -1, which turns into "". A button missing from
    // BulkTable also gives "". For example, "mirror right to left" on "missing in second" gives
    // "DEL1".
    int index = StatusOfText(status);
    for (const BulkRow& row : BulkTable)
        if (row.button == button)
            return index < 0 ? u"" : row.actions[index];
    return u"";
}

CString NextActionText(const CString& status, const CString& action)
{
    // A row with both sides cycles 1TO2, 2TO1, DEL1, DEL2, "", then back to 1TO2. When only one
    // side exists, the only choices are copying from it or deleting it: "missing in first" cycles
    // "", 2TO1, DEL2.
    static const WCHAR* const bothSides[] = {u"1TO2", u"2TO1", u"DEL1", u"DEL2", u""};
    static const WCHAR* const firstMissing[] = {u"", u"2TO1", u"DEL2"};
    static const WCHAR* const secondMissing[] = {u"", u"1TO2", u"DEL1"};
    const WCHAR* const* cycle = bothSides;
    int length = 5;
    if (status == StatusTexts[SyncMissingInFirst]) {
        cycle = firstMissing;
        length = 3;
    } else if (status == StatusTexts[SyncMissingInSecond]) {
        cycle = secondMissing;
        length = 3;
    }
    for (int i = 0; i < length; ++i)
        if (action == cycle[i])
            return cycle[(i + 1) % length];
    // For example, "1TO2" on a "missing in first" row is not in that cycle, so a double-click
    // leaves it as it is.
    return action;
}

int ActionImageOfText(const CString& action)
{
    if (action == u"1TO2")
        return 1;
    if (action == u"2TO1")
        return 0;
    if (action == u"DEL1")
        return 3;
    if (action == u"DEL2")
        return 2;
    return NoActionImage;
}

// ---- The list ----

CSyncFilesListCtrl::CSyncFilesListCtrl()
    : m_missingColour(RGB(130, 130, 130)), m_attentionColour(RGB(220, 0, 0)), m_textColour(RGB(0, 0, 0))
{
}

CSyncFilesListCtrl::~CSyncFilesListCtrl()
{
    // Only m_actionImages was created by LoadImages, so only it is destroyed.
    m_fileIcons = nullptr;
    if (m_actionImages)
        ImageList_Destroy(m_actionImages);
}

void CSyncFilesListCtrl::LoadImages()
{
    // A second LoadImages call keeps the existing action images; only the file icon handle is
    // fetched again.
    if (!m_actionImages) {
        m_actionImages = ImageList_Create(ActionImageSize, ActionImageSize, ILC_COLOR24 | ILC_MASK, 5, 5);
        if (HBITMAP images = LoadBitmapW(platform::ProgramResourceModule(), MAKEINTRESOURCEW(IDB_SYNC_ACTIONS))) {
            // White pixels become the mask, so they are transparent when drawn with
            // ILD_TRANSPARENT on either background.
            ImageList_AddMasked(m_actionImages, images, RGB(255, 255, 255));
            DeleteObject(images);
        }
    }
    // The shell's list, as the root of the system folder's drive (C:, which holds WINDOWS) answers it.
    SHFILEINFOW info{};
    // With SHGFI_SYSICONINDEX the call returns the image list handle as its result, hence the
    // cast. It returns 0 on failure, and DrawPathCell then draws no icons.
    m_fileIcons = reinterpret_cast<HIMAGELIST>(
        SHGetFileInfoW(u"C:\\", 0, &info, sizeof info, SHGFI_SYSICONINDEX | SHGFI_SMALLICON));
}

BOOL CSyncFilesListCtrl::OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result)
{
    // Only WM_DRAWITEM is handled here; every other message goes to the base class unchanged.
    if (message != WM_DRAWITEM)
        return CListCtrl::OnChildNotify(message, wParam, lParam, result);
    DrawItem(reinterpret_cast<LPDRAWITEMSTRUCT>(lParam));
    // The result pointer may be null; the message is always reported as handled.
    if (result)
        *result = TRUE;
    return TRUE;
}

void CSyncFilesListCtrl::DrawPathCell(HDC dc, const RECT& cell, const CString& path, const CString& otherPath,
                                      int status, int missingHere, int newerHere)
{
    // A column dragged almost shut is skipped, since the 17-pixel icon gap and the 3-pixel margin
    // would leave nothing to draw.
    if (cell.right - cell.left <= 5)
        return;
    // missingHere and newerHere are the status values that concern this column's side. For the
    // first column, "missing in first" draws grey, "first newer" or unknown draws red, and
    // "missing in second" draws in the normal colour.
    bool missing = status == missingHere;
    ::SetTextColor(dc, missing                                         ? m_missingColour
                       : status == newerHere || status == SyncUnknown ? m_attentionColour
                                                                      : m_textColour);
    // A side that is missing shows the other side's icon.
    if (m_fileIcons)
        ImageList_Draw(m_fileIcons, SmallIconOf(missing ? otherPath : path), dc, cell.left, cell.top, ILD_TRANSPARENT);
    RECT text = cell;
    // Leaves room for the icon drawn at cell.left.
    text.left += 17;
    text.right -= 3;
    // Long paths end in an ellipsis instead of wrapping, and DT_NOPREFIX keeps "&" in names from
    // turning into an underline.
    DrawTextW(dc, path, -1, &text, DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX | DT_END_ELLIPSIS);
}

void CSyncFilesListCtrl::DrawItem(LPDRAWITEMSTRUCT item)
{
    int row = static_cast<int>(item->itemID);
    HDC dc = item->hDC;
    RECT bounds = item->rcItem;
    bool selected = GetItemState(row, LVIS_SELECTED) & LVIS_SELECTED;
    HBRUSH background =
        selected ? GetSysColorBrush(COLOR_ACTIVECAPTION) : reinterpret_cast<HBRUSH>(GetStockObject(WHITE_BRUSH));
    // The whole row is painted once, so the gaps between cells match the row's background.
    FillRect(dc, &bounds, background);
    int oldMode = SetBkMode(dc, TRANSPARENT);
    COLORREF oldColour = ::SetTextColor(dc, m_textColour);

    // edges[c] is the left x of column c and edges[c+1] its right. With widths 200, 50, 200, 100
    // from x 0, the edges are 0, 200, 250, 450, 550. The columns are read in insertion order.
    int edges[5] = {bounds.left};
    for (int c = 0; c < 4; ++c)
        edges[c + 1] = edges[c] + GetColumnWidth(c);
    auto cell = [&](int column) { return RECT{edges[column], bounds.top, edges[column + 1], bounds.bottom}; };
    CString first = GetItemText(row, 0);
    CString second = GetItemText(row, 2);
    CString status = GetItemText(row, 3);
    int statusIndex = StatusOfText(status);

    RECT firstCell = cell(0);
    firstCell.right -= 1;
    // Each path cell gets the other side's path, for the icon of a missing side, plus the status
    // values that mark its own side.
    DrawPathCell(dc, firstCell, first, second, statusIndex, SyncMissingInFirst, SyncFirstNewer);
    DrawPathCell(dc, cell(2), second, first, statusIndex, SyncMissingInSecond, SyncSecondNewer);
    RECT statusCell = cell(3);
    if (statusCell.right - statusCell.left > 5) {
        ::SetTextColor(dc, m_textColour);
        statusCell.right -= 3;
        DrawTextW(dc, status, -1, &statusCell, DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX | DT_END_ELLIPSIS);
    }
    RECT actionCell = cell(1);
    if (actionCell.right - actionCell.left > 5) {
        FillRect(dc, &actionCell, background);
        // Half of ActionImageSize, so the image is centred horizontally in the cell.
        int x = (actionCell.left + actionCell.right) / 2 - 6;
        int y = (actionCell.top + actionCell.bottom) / 2 - 3;
        ImageList_Draw(m_actionImages, ActionImageOfText(GetItemText(row, 1)), dc, x, y, ILD_TRANSPARENT);
    }
    ::SetTextColor(dc, oldColour);
    SetBkMode(dc, oldMode);
}

// ---- The dialog ----

BEGIN_MESSAGE_MAP(CSyncFoldersDlg, CResizableDialog)
    ON_WM_MEASUREITEM()
    ON_WM_DRAWITEM()
    ON_CONTROL_RANGE(BN_CLICKED, IDC_SYNC_COPY_LEFT_TO_RIGHT, IDC_SYNC_MIRROR_RIGHT_TO_LEFT, &CSyncFoldersDlg::OnBulkButton)
    ON_NOTIFY(NM_DBLCLK, IDC_SYNC_LIST, &CSyncFoldersDlg::OnDoubleClick)
    ON_BN_CLICKED(IDC_SYNC_START, &CSyncFoldersDlg::OnStart)
END_MESSAGE_MAP()

CSyncFoldersDlg::CSyncFoldersDlg(CWnd* parent) : CResizableDialog(IDD_SYNC_FOLDERS, u"SyncFoldersDlg", parent) { }

ControlAnchors& CSyncFoldersDlg::Anchors() const
{
    // Built on the first call and shared by every instance of this dialog.
    static ControlAnchors anchors({
        {IDC_SYNC_FIRST_TEXT, AnchorMargin, AnchorExtent},
        {IDC_SYNC_SECOND_TEXT, AnchorMargin, AnchorExtent},
        {IDC_SYNC_LIST, AnchorMargin, AnchorMargin},
        {IDC_SYNC_HINT, AnchorExtent, AnchorFarEdge},
        {IDC_SYNC_LEGEND_PICTURE_1, AnchorExtent, AnchorFarEdge},
        {IDC_SYNC_LEGEND_PICTURE_2, AnchorExtent, AnchorFarEdge},
        {IDC_SYNC_LEGEND_PICTURE_3, AnchorExtent, AnchorFarEdge},
        {IDC_SYNC_LEGEND_PICTURE_4, AnchorExtent, AnchorFarEdge},
        {IDC_SYNC_LEGEND_PICTURE_5, AnchorExtent, AnchorFarEdge},
        {IDC_SYNC_LEGEND_TEXT_1, AnchorExtent, AnchorFarEdge},
        {IDC_SYNC_LEGEND_TEXT_2, AnchorExtent, AnchorFarEdge},
        {IDC_SYNC_LEGEND_TEXT_3, AnchorExtent, AnchorFarEdge},
        {IDC_SYNC_LEGEND_TEXT_4, AnchorExtent, AnchorFarEdge},
        {IDC_SYNC_LEGEND_TEXT_5, AnchorExtent, AnchorFarEdge},
        {IDC_SYNC_START, AnchorFarEdge, AnchorFarEdge},
        {IDCANCEL, AnchorFarEdge, AnchorFarEdge},
    });
    return anchors;
}

std::vector<int> CSyncFoldersDlg::LargeControls() const { return {IDC_SYNC_LIST}; }

void CSyncFoldersDlg::DoDataExchange(CDataExchange* dx)
{
    CResizableDialog::DoDataExchange(dx);
    DDX_Control(dx, IDC_SYNC_LIST, m_list);
}

BOOL CSyncFoldersDlg::OnInitDialog()
{
    CResizableDialog::OnInitDialog();
    m_list.SetExtendedStyle(m_list.GetExtendedStyle() | LVS_EX_FULLROWSELECT | LVS_EX_DOUBLEBUFFER);
    // Runs after the base OnInitDialog, because LoadImages needs the list attached.
    m_list.LoadImages();
    // These column numbers are fixed: DrawItem, OnBulkButton and OnDoubleClick read the action
    // from 1 and the status from 3.
    m_list.InsertColumn(0, u"first folder", LVCFMT_LEFT, 200);
    m_list.InsertColumn(1, u"action", LVCFMT_LEFT, 50);
    m_list.InsertColumn(2, u"second folder", LVCFMT_LEFT, 200);
    m_list.InsertColumn(3, u"status", LVCFMT_LEFT, 100);
    // A null path shows as an empty field.
    SetDlgItemTextW(m_hWnd, IDC_SYNC_FIRST_TEXT, m_firstPath ? m_firstPath : u"");
    SetDlgItemTextW(m_hWnd, IDC_SYNC_SECOND_TEXT, m_secondPath ? m_secondPath : u"");
    FillList();
    return TRUE;
}

void CSyncFoldersDlg::FillList()
{
    // Without items the list stays empty, and OnStart writes nothing back.
    if (!m_items)
        return;
    int count = static_cast<int>(m_items->size());
    for (int i = 0; i < count; ++i) {
        const SyncItem& item = (*m_items)[static_cast<size_t>(i)];
        CString firstPath = PathOf(item.firstPath);
        LVITEMW row{};
        row.mask = LVIF_TEXT | LVIF_PARAM;
        row.iItem = i;
        row.pszText = const_cast<WCHAR*>(static_cast<const WCHAR*>(firstPath));
        // The item's index goes into the row data, so OnStart finds each item through GetItemData
        // rather than by row position.
        row.lParam = i;
        int index = m_list.InsertItem(&row);
        // A row that fails to insert is skipped, and its item keeps the action it had.
        if (index < 0)
            continue;
        m_list.SetItemText(index, 2, PathOf(item.secondPath));
        m_list.SetItemText(index, 3, SyncStatusText(item.status));
        m_list.SetItemText(index, 1, SyncActionText(item.action));
    }
}

void CSyncFoldersDlg::OnMeasureItem(int id, LPMEASUREITEMSTRUCT item)
{
    if (id == IDC_SYNC_LIST) {
        // Only the list gets the fixed row height; other owner-drawn controls go to the base
        // class.
        item->itemHeight = RowHeight;
        return;
    }
    CResizableDialog::OnMeasureItem(id, item);
}

// The legend's pictures: the action images, in the order of the texts beside them.
void CSyncFoldersDlg::OnDrawItem(int id, LPDRAWITEMSTRUCT item)
{
    // Picture n draws images[n-1]: the third, for example, draws image 3, the DEL1 picture. The
    // range check and the subtraction both rely on the five picture IDs being consecutive.
    static const int images[] = {1, 0, 3, 2, NoActionImage};
    if (id < IDC_SYNC_LEGEND_PICTURE_1 || id > IDC_SYNC_LEGEND_PICTURE_5) {
        CResizableDialog::OnDrawItem(id, item);
        return;
    }
    // The button-face fill matches the dialog, so the masked images sit on its colour.
    FillRect(item->hDC, &item->rcItem, GetSysColorBrush(COLOR_BTNFACE));
    ImageList_Draw(m_list.m_actionImages, images[id - IDC_SYNC_LEGEND_PICTURE_1], item->hDC, item->rcItem.left,
                   item->rcItem.top, ILD_TRANSPARENT);
}

// Every row's action is overwritten, including ones set by double-click, and a row whose status is
// not in the table gets "".
void CSyncFoldersDlg::OnBulkButton(UINT id)
{
    int count = m_list.GetItemCount();
    for (int i = 0; i < count; ++i)
        m_list.SetItemText(i, 1, BulkActionText(static_cast<int>(id), m_list.GetItemText(i, 3)));
}

void CSyncFoldersDlg::OnDoubleClick(NMHDR* header, LRESULT* result)
{
    *result = 0;
    auto* click = reinterpret_cast<NMITEMACTIVATE*>(header);
    // Only a click on the action column of an existing row cycles the action; a click off any row
    // arrives with iItem -1.
    if (click->iItem < 0 || click->iItem >= m_list.GetItemCount() || click->iSubItem != 1)
        return;
    m_list.SetItemText(click->iItem, 1,
                       NextActionText(m_list.GetItemText(click->iItem, 3), m_list.GetItemText(click->iItem, 1)));
}

void CSyncFoldersDlg::OnStart()
{
    if (m_items) {
        int count = m_list.GetItemCount();
        for (int i = 0; i < count; ++i) {
            // The row data is the item index that FillList stored.
            auto index = static_cast<size_t>(m_list.GetItemData(i));
            // Rows are the list's; an item they name that is not there is left alone.
            if (index >= m_items->size())
                continue;
            (*m_items)[index].action = SyncActionOfText(m_list.GetItemText(i, 1));
        }
    }
    // Cancel never reaches here, so on cancel the items keep the actions they came with.
    EndDialog(IDOK);
}

int ShowSyncReview(const WCHAR* firstPath, const WCHAR* secondPath, std::vector<SyncItem>& items)
{
    // The dialog borrows the two path pointers and the vector; they must stay alive until DoModal
    // returns.
    CSyncFoldersDlg dialog;
    dialog.m_firstPath = firstPath;
    dialog.m_secondPath = secondPath;
    dialog.m_items = &items;
    return static_cast<int>(dialog.DoModal());
}
