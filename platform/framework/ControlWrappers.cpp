/*
 * Holds the out-of-line parts of the control wrappers: each wrapper's run-time type record, the
 * one-time class registration, and the item methods that need a filled record, a text buffer or
 * several messages instead of one. Item text is read in one of two ways. ItemText sizes its buffer
 * from the control's length message, while TextThroughRecord retries with ever larger buffers for
 * controls that report no length. The tool-tip methods all build their tool record through
 * ToolFor, so AddTool, DelTool, UpdateTipText and SetToolRect name the same tool for the same
 * window and id. CreateControl and CToolTipCtrl::Create both call EnsureControlClasses before
 * making a window.
 */
#include "platform/framework/ControlWrappers.h"

#include <algorithm>
#include <functional>
#include <mutex>
#include <string>
#include <vector>

#include "platform/user/User.h"

// Each wrapper's run-time type record names its base, CControlWnd for all of them, to pair with
// the DECLARE_DYNAMIC in each class.
IMPLEMENT_DYNAMIC(CControlWnd, CWnd)
IMPLEMENT_DYNAMIC(CButton, CControlWnd)
IMPLEMENT_DYNAMIC(CStatic, CControlWnd)
IMPLEMENT_DYNAMIC(CEdit, CControlWnd)
IMPLEMENT_DYNAMIC(CListBox, CControlWnd)
IMPLEMENT_DYNAMIC(CComboBox, CControlWnd)
IMPLEMENT_DYNAMIC(CTreeCtrl, CControlWnd)
IMPLEMENT_DYNAMIC(CHeaderCtrl, CControlWnd)
IMPLEMENT_DYNAMIC(CListCtrl, CControlWnd)
IMPLEMENT_DYNAMIC(CProgressCtrl, CControlWnd)

void CListBox::DrawItem(LPDRAWITEMSTRUCT) { }
// These are empty defaults for an owner-drawn list whose class does not override them. The measure
// record keeps whatever the control put in it, and CompareItem's 0 reports every pair of items as
// equal.
void CListBox::MeasureItem(LPMEASUREITEMSTRUCT) { }
int CListBox::CompareItem(LPCOMPAREITEMSTRUCT) { return 0; }

// Called with the draw, measure and compare messages that the parent passes back to the list. Each
// one is turned into a call on the matching virtual, and TRUE is returned to say the message was
// handled.
BOOL CListBox::OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result)
{
    // Drawing and measuring have no result of their own, so they answer TRUE. Only the compare
    // case replaces this with CompareItem's value.
    LRESULT answer = TRUE;
    switch (message) {
    case WM_DRAWITEM:
        DrawItem(reinterpret_cast<LPDRAWITEMSTRUCT>(lParam));
        break;
    case WM_MEASUREITEM:
        MeasureItem(reinterpret_cast<LPMEASUREITEMSTRUCT>(lParam));
        break;
    case WM_COMPAREITEM:
        answer = CompareItem(reinterpret_cast<LPCOMPAREITEMSTRUCT>(lParam));
        break;
    default:
        // Any other message goes to the base handler untouched, and that handler decides both the
        // return and *result.
        return CControlWnd::OnChildNotify(message, wParam, lParam, result);
    }
    // The caller may pass no result slot. The answer is then dropped, but the message still counts
    // as handled.
    if (result)
        *result = answer;
    return TRUE;
}
IMPLEMENT_DYNAMIC(CSliderCtrl, CControlWnd)
IMPLEMENT_DYNAMIC(CStatusBarCtrl, CControlWnd)
IMPLEMENT_DYNAMIC(CToolTipCtrl, CControlWnd)

namespace {

// Item texts are read into a buffer that grows until the text fits: the controls that take no
// buffer size cut nothing, and the others report a full buffer by filling it.
constexpr int firstTextBuffer = 256;
// Sizes go 256, 1024, 4096, 16384, 65536, 262144 and 1048576 characters, so there are at most
// seven reads.
constexpr int largestTextBuffer = 1 << 20;

// read gets a zeroed buffer and its size in characters and must fill it. The text counts as
// complete once it is shorter than size - 1. For example, 300 characters read into 256 fill the
// buffer (length 255, which is not under 255), so the loop goes on to 1024, where 300 < 1023 ends
// it.
CString TextThroughRecord(const std::function<void(WCHAR*, int)>& read)
{
    std::vector<WCHAR> buffer;
    for (int size = firstTextBuffer; size <= largestTextBuffer; size *= 4) {
        // Zeroing each new buffer means that a read that writes nothing yields an empty string,
        // which also ends the loop.
        buffer.assign(static_cast<std::size_t>(size), 0);
        read(buffer.data(), size);
        // The last slot is forced to a terminator, so the length check below stays inside the
        // buffer even if read filled every slot.
        buffer.back() = 0;
        // A text that reaches size - 1 may have been cut, so it is read again with four times the
        // room.
        if (std::char_traits<WCHAR>::length(buffer.data()) < static_cast<std::size_t>(size - 1))
            break;
    }
    // If even the largest buffer comes back full, the loop ends without a break, and its first
    // 1048575 characters are returned.
    return CString(buffer.data());
}

} // namespace

namespace platform {

// std::call_once runs the registration for the first caller only, and any thread that calls at the
// same time waits for it to finish. Later calls return at once.
void EnsureControlClasses()
{
    static std::once_flag once;
    std::call_once(once, [] {
        ui::RegisterButtonClass();
        ui::RegisterStaticClass();
        ui::RegisterEditClass();
        ui::RegisterScrollBarClass();
        ui::RegisterListBoxClass();
        ui::RegisterComboBoxClass();
        // cbSize must be the struct's size. The two ICC flags ask for the common control classes
        // that the wrappers below use, such as tree, list, header, progress, trackbar, status bar
        // and tool-tip, together with the date classes.
        INITCOMMONCONTROLSEX init{sizeof(INITCOMMONCONTROLSEX), ICC_WIN95_CLASSES | ICC_DATE_CLASSES};
        ::InitCommonControlsEx(&init);
    });
}

// The length message sizes the buffer, and the text message then fills it. This works for list-box
// and combo-box pairs, whose text message takes the index in wParam and the buffer in lParam.
CString ItemText(HWND control, UINT lengthMessage, UINT textMessage, WPARAM index)
{
    LRESULT length = ::SendMessageW(control, lengthMessage, index, 0);
    // A zero length, or a negative error reply such as a bad index, gives an empty string without
    // sending the text message.
    if (length <= 0)
        return CString();
    // The reported length leaves out the terminator, so one more slot is added. For example, a
    // length of 5 gives 6 slots.
    std::vector<WCHAR> buffer(static_cast<std::size_t>(length) + 1, 0);
    ::SendMessageW(control, textMessage, index, reinterpret_cast<LPARAM>(buffer.data()));
    // The terminator is forced in case the control wrote more than it reported.
    buffer.back() = 0;
    return CString(buffer.data());
}

} // namespace platform

// Makes sure the control classes are registered before CreateEx looks up className. Returns
// CreateEx's result.
BOOL CControlWnd::CreateControl(LPCWSTR className, LPCWSTR text, DWORD style, const RECT& rect, CWnd* parent, UINT id)
{
    platform::EnsureControlClasses();
    // WS_CHILD is always added, so any wrapper's Create makes a child of parent, and id becomes
    // its control id. The extended style is always 0.
    return CreateEx(0, className, text, style | WS_CHILD, rect, parent, id);
}

// Only TVIF_TEXT is set, so the item gets just its text. It is placed under parent after the item
// or position given by after. Returns the control's reply to TVM_INSERTITEMW.
HTREEITEM CTreeCtrl::InsertItem(LPCWSTR text, HTREEITEM parent, HTREEITEM after)
{
    TVINSERTSTRUCTW insert{};
    insert.hParent = parent;
    insert.hInsertAfter = after;
    insert.item.mask = TVIF_TEXT;
    // The record's text field is not const, but the insert message only reads from it, so the cast
    // leaves the caller's string unchanged.
    insert.item.pszText = const_cast<LPWSTR>(text);
    return InsertItem(&insert);
}

// Same as the text-only insert, but the mask also sets both image indexes, one for the normal look
// and one for the selected look.
HTREEITEM CTreeCtrl::InsertItem(LPCWSTR text, int image, int selectedImage, HTREEITEM parent, HTREEITEM after)
{
    TVINSERTSTRUCTW insert{};
    insert.hParent = parent;
    insert.hInsertAfter = after;
    insert.item.mask = TVIF_TEXT | TVIF_IMAGE | TVIF_SELECTEDIMAGE;
    insert.item.pszText = const_cast<LPWSTR>(text);
    insert.item.iImage = image;
    insert.item.iSelectedImage = selectedImage;
    return InsertItem(&insert);
}

// A failed read gives FALSE. Any nonzero child count gives TRUE, including a count the control
// asks the parent for later.
BOOL CTreeCtrl::ItemHasChildren(HTREEITEM item) const
{
    TVITEMW info{};
    info.mask = TVIF_CHILDREN | TVIF_HANDLE;
    info.hItem = item;
    return GetItem(&info) && info.cChildren != 0;
}

// Reads the text through TextThroughRecord, so a text that fills cchTextMax is read again with a
// larger buffer.
CString CTreeCtrl::GetItemText(HTREEITEM item) const
{
    return TextThroughRecord([&](WCHAR* buffer, int size) {
        TVITEMW info{};
        info.mask = TVIF_TEXT | TVIF_HANDLE;
        info.hItem = item;
        info.pszText = buffer;
        info.cchTextMax = size;
        // If the item cannot be read, an empty buffer is left, which gives an empty string after
        // the first try.
        if (!GetItem(&info))
            buffer[0] = 0;
        else if (info.pszText != buffer && info.pszText)
            std::char_traits<WCHAR>::copy(buffer, info.pszText,
                std::min<std::size_t>(std::char_traits<WCHAR>::length(info.pszText) + 1, static_cast<std::size_t>(size)));
    });
}

// The mask names only the text, so the item's other fields stay as they are.
BOOL CTreeCtrl::SetItemText(HTREEITEM item, LPCWSTR text)
{
    TVITEMW info{};
    info.mask = TVIF_TEXT | TVIF_HANDLE;
    info.hItem = item;
    info.pszText = const_cast<LPWSTR>(text);
    return SetItem(&info);
}

// Returns 0 both when the item cannot be read and when its stored data is 0, so the two cases
// cannot be told apart.
DWORD_PTR CTreeCtrl::GetItemData(HTREEITEM item) const
{
    TVITEMW info{};
    info.mask = TVIF_PARAM | TVIF_HANDLE;
    info.hItem = item;
    return GetItem(&info) ? static_cast<DWORD_PTR>(info.lParam) : 0;
}

BOOL CTreeCtrl::SetItemData(HTREEITEM item, DWORD_PTR data)
{
    TVITEMW info{};
    info.mask = TVIF_PARAM | TVIF_HANDLE;
    info.hItem = item;
    info.lParam = static_cast<LPARAM>(data);
    return SetItem(&info);
}

// On failure, image and selectedImage are left as they were, and FALSE is returned.
BOOL CTreeCtrl::GetItemImage(HTREEITEM item, int& image, int& selectedImage) const
{
    TVITEMW info{};
    info.mask = TVIF_IMAGE | TVIF_SELECTEDIMAGE | TVIF_HANDLE;
    info.hItem = item;
    if (!GetItem(&info))
        return FALSE;
    image = info.iImage;
    selectedImage = info.iSelectedImage;
    return TRUE;
}

BOOL CTreeCtrl::SetItemImage(HTREEITEM item, int image, int selectedImage)
{
    TVITEMW info{};
    info.mask = TVIF_IMAGE | TVIF_SELECTEDIMAGE | TVIF_HANDLE;
    info.hItem = item;
    info.iImage = image;
    info.iSelectedImage = selectedImage;
    return SetItem(&info);
}

// Only the bits set in mask are changed, each to the matching bit of state.
BOOL CTreeCtrl::SetItemState(HTREEITEM item, UINT state, UINT mask)
{
    TVITEMW info{};
    info.mask = TVIF_STATE | TVIF_HANDLE;
    info.hItem = item;
    info.state = state;
    info.stateMask = mask;
    return SetItem(&info);
}

// A null rect returns FALSE without sending anything, because the handle has to be written into it
// first.
BOOL CTreeCtrl::GetItemRect(HTREEITEM item, LPRECT rect, BOOL textOnly) const
{
    if (!rect)
        return FALSE;
    // The control reads the item from the rectangle it is to fill.
    *reinterpret_cast<HTREEITEM*>(rect) = item;
    // textOnly goes in wParam: nonzero asks for the bounds of the text alone, and zero asks for
    // the whole row.
    return static_cast<BOOL>(Send(TVM_GETITEMRECT, textOnly, reinterpret_cast<LPARAM>(rect)));
}

// Returns the item under point, in client coordinates, or a null handle. The hit flags are copied
// out only if flags is given.
HTREEITEM CTreeCtrl::HitTest(POINT point, UINT* flags) const
{
    TVHITTESTINFO info{};
    info.pt = point;
    HTREEITEM item = HitTest(&info);
    if (flags)
        *flags = info.flags;
    return item;
}

// iItem asks for a position. The control's reply is the index the item actually got, or -1 on
// failure.
int CListCtrl::InsertItem(int index, LPCWSTR text)
{
    LVITEMW item{};
    item.mask = LVIF_TEXT;
    item.iItem = index;
    item.pszText = const_cast<LPWSTR>(text);
    return InsertItem(&item);
}

int CListCtrl::InsertItem(int index, LPCWSTR text, int image)
{
    LVITEMW item{};
    item.mask = LVIF_TEXT | LVIF_IMAGE;
    item.iItem = index;
    item.pszText = const_cast<LPWSTR>(text);
    item.iImage = image;
    return InsertItem(&item);
}

// LVM_GETITEMTEXTW takes the item index in wParam and reads only iSubItem and the buffer fields,
// so no mask is set. Subitem 0 is the item's own label.
CString CListCtrl::GetItemText(int index, int subItem) const
{
    return TextThroughRecord([&](WCHAR* buffer, int size) {
        LVITEMW item{};
        item.iSubItem = subItem;
        item.pszText = buffer;
        item.cchTextMax = size;
        Send(LVM_GETITEMTEXTW, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(&item));
    });
}

// As with reading the text, the index goes in wParam and the record carries only the subitem and
// the text.
BOOL CListCtrl::SetItemText(int index, int subItem, LPCWSTR text)
{
    LVITEMW item{};
    item.iSubItem = subItem;
    item.pszText = const_cast<LPWSTR>(text);
    return static_cast<BOOL>(Send(LVM_SETITEMTEXTW, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(&item)));
}

// Returns 0 both when the item cannot be read and when the stored value is 0.
DWORD_PTR CListCtrl::GetItemData(int index) const
{
    LVITEMW item{};
    item.mask = LVIF_PARAM;
    item.iItem = index;
    return GetItem(&item) ? static_cast<DWORD_PTR>(item.lParam) : 0;
}

BOOL CListCtrl::SetItemData(int index, DWORD_PTR data)
{
    LVITEMW item{};
    item.mask = LVIF_PARAM;
    item.iItem = index;
    item.lParam = static_cast<LPARAM>(data);
    return SetItem(&item);
}

// The index goes in wParam, not iItem. Only the bits set in mask change, each to the matching bit
// of state.
BOOL CListCtrl::SetItemState(int index, UINT state, UINT mask)
{
    LVITEMW item{};
    item.state = state;
    item.stateMask = mask;
    return static_cast<BOOL>(Send(LVM_SETITEMSTATE, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(&item)));
}

// A null rect returns FALSE without sending anything, because code has to be written into it
// first.
BOOL CListCtrl::GetItemRect(int index, LPRECT rect, UINT code) const
{
    if (!rect)
        return FALSE;
    rect->left = static_cast<LONG>(code); // the control reads the part asked for from here
    return static_cast<BOOL>(Send(LVM_GETITEMRECT, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(rect)));
}

// Returns the index of the item under point, or -1. The hit flags are copied out only if flags is
// given.
int CListCtrl::HitTest(POINT point, UINT* flags) const
{
    LVHITTESTINFO info{};
    info.pt = point;
    int index = HitTest(&info);
    if (flags)
        *flags = info.flags;
    return index;
}

// -1 for width or subItem means that field is left out of the mask, so the control picks its own.
// For example, InsertColumn(0, L"Name") sets only the text and LVCFMT_LEFT.
int CListCtrl::InsertColumn(int column, LPCWSTR heading, int format, int width, int subItem)
{
    LVCOLUMNW info{};
    info.mask = LVCF_TEXT | LVCF_FMT;
    info.fmt = format;
    info.pszText = const_cast<LPWSTR>(heading);
    if (width != -1) {
        info.mask |= LVCF_WIDTH;
        info.cx = width;
    }
    if (subItem != -1) {
        info.mask |= LVCF_SUBITEM;
        info.iSubItem = subItem;
    }
    return InsertColumn(column, &info);
}

// With TRUE in wParam the reply is the low limit, but both limits are also written into the
// PBRANGE record, and the method reads them from there.
void CProgressCtrl::GetRange(int& lower, int& upper) const
{
    PBRANGE range{};
    Send(PBM_GETRANGE, TRUE, reinterpret_cast<LPARAM>(&range));
    lower = range.iLow;
    upper = range.iHigh;
}

// Returns the pane's text. If type is given, it also gets the pane's drawing type flags.
CString CStatusBarCtrl::GetText(int pane, int* type) const
{
    LRESULT lengthAndType = Send(SB_GETTEXTLENGTHW, static_cast<WPARAM>(pane));
    // The length reply packs the length in its low word and the type in its high word. Only the
    // length is used here, to size the buffer with one extra slot for the terminator.
    auto length = static_cast<std::size_t>(LOWORD(static_cast<DWORD_PTR>(lengthAndType)));
    std::vector<WCHAR> buffer(length + 1, 0);
    LRESULT result = Send(SB_GETTEXTW, static_cast<WPARAM>(pane), reinterpret_cast<LPARAM>(buffer.data()));
    buffer.back() = 0;
    // The type is taken from the high word of SB_GETTEXTW's own reply.
    if (type)
        *type = static_cast<int>(HIWORD(static_cast<DWORD_PTR>(result)));
    return CString(buffer.data());
}

// The tip is a pop-up at the default position and size, owned by parent's window, or by none if
// parent is null. It has no menu or id. The classes are registered first, as in CreateControl.
BOOL CToolTipCtrl::Create(CWnd* parent, DWORD style)
{
    platform::EnsureControlClasses();
    return CreateEx(0, TOOLTIPS_CLASSW, nullptr, WS_POPUP | style, CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT,
                    CW_USEDEFAULT, parent ? parent->GetSafeHwnd() : nullptr, nullptr);
}

namespace {
// Builds the record that names a tool: an owner window plus an id. Every tool-tip method starts
// from it, so they all name a tool the same way AddTool registered it.
TOOLINFOW ToolFor(CWnd* wnd, UINT_PTR toolId)
{
    TOOLINFOW info{};
    info.cbSize = sizeof info;
    info.hwnd = wnd ? wnd->GetSafeHwnd() : nullptr;
    info.uId = toolId;
    // With TTF_IDISHWND the id is the window handle itself, and TTF_SUBCLASS lets the tip control
    // watch that window's mouse messages itself, so no RelayEvent is needed.
    if (toolId == 0) {
        // Tool 0 is the window itself.
        info.uFlags = TTF_IDISHWND | TTF_SUBCLASS;
        info.uId = reinterpret_cast<UINT_PTR>(info.hwnd);
    }
    return info;
}
} // namespace

// Returns the control's reply to TTM_ADDTOOLW, nonzero on success.
BOOL CToolTipCtrl::AddTool(CWnd* wnd, LPCWSTR text, LPCRECT rect, UINT_PTR toolId)
{
    TOOLINFOW info = ToolFor(wnd, toolId);
    info.lpszText = const_cast<LPWSTR>(text);
    // An explicit rect wins. A numbered tool with no rect covers the owner's whole client area. A
    // tool that is the window itself is left with an empty rect.
    if (rect)
        info.rect = *rect;
    else if (wnd && toolId != 0)
        wnd->GetClientRect(&info.rect);
    return static_cast<BOOL>(Send(TTM_ADDTOOLW, 0, reinterpret_cast<LPARAM>(&info)));
}

// The record carries only the tool's identity, so no text or rect is needed to remove it.
void CToolTipCtrl::DelTool(CWnd* wnd, UINT_PTR toolId)
{
    TOOLINFOW info = ToolFor(wnd, toolId);
    Send(TTM_DELTOOLW, 0, reinterpret_cast<LPARAM>(&info));
}

// The tool's new text goes into the same identity record, and the tool's other fields are not
// touched.
void CToolTipCtrl::UpdateTipText(LPCWSTR text, CWnd* wnd, UINT_PTR toolId)
{
    TOOLINFOW info = ToolFor(wnd, toolId);
    info.lpszText = const_cast<LPWSTR>(text);
    Send(TTM_UPDATETIPTEXTW, 0, reinterpret_cast<LPARAM>(&info));
}

// A null rect sends an empty rectangle.
void CToolTipCtrl::SetToolRect(CWnd* wnd, UINT_PTR toolId, LPCRECT rect)
{
    TOOLINFOW info = ToolFor(wnd, toolId);
    if (rect)
        info.rect = *rect;
    Send(TTM_NEWTOOLRECTW, 0, reinterpret_cast<LPARAM>(&info));
}
