// Custom buttons on the cool toolbar: child controls held by separators where their dock state
// allows, plain buttons with an image elsewhere, kept under the right index as buttons come and go.

#include <algorithm>
#include <vector>

#include "platform/framework/Wnd.h"
#include "platform/user/User.h"
#include "toolkit/CoolToolBar.h"
#include "toolkit/CustomButtonTable.h"

namespace {

bool IsSeparatorButton(const TBBUTTON& button) { return (button.fsStyle & TBSTYLE_SEP) != 0; }

// Process-wide: the registered custom buttons by control id, and their ids in registration order.
CTkCustomButtonMap& CustomButtonTable()
{
    static CTkCustomButtonMap table(10);
    return table;
}

std::vector<int>& RegisteredIds()
{
    // Each control id appears here once, in the order RegisterCustomButton first saw it;
    // InsertCustomButton's tableIndex indexes this list.
    static std::vector<int> ids;
    return ids;
}

bool IsComboBox(HWND window)
{
    // GetClassNameW truncates to the 32-character buffer, so a longer class name cannot compare
    // equal.
    WCHAR name[32] = {};
    ::GetClassNameW(window, name, 32);
    return CString(name).CompareNoCase(u"ComboBox") == 0;
}

// Moves the descriptors of `map` by a function of their index.
template <class Remap>
void Reindex(CTkCustomButtonMap& map, Remap remap)
{
    // Entries are copied out and the map is emptied before any key is re-added, so a remapped key
    // cannot collide with an old key still waiting to move. The remap must be one-to-one, or a
    // later entry overwrites an earlier one.
    std::vector<std::pair<int, TkCustomButtonDescriptor>> entries;
    for (POSITION at = map.GetStartPosition(); at;) {
        int key = 0;
        TkCustomButtonDescriptor value;
        map.GetNextAssoc(at, key, value);
        entries.emplace_back(key, value);
    }
    map.RemoveAll();
    for (auto& [key, value] : entries)
        map.SetAt(remap(key), value);
}

} // namespace

namespace tk {
CTkCustomButtonMap& CustomButtonTable() { return ::CustomButtonTable(); }
const std::vector<int>& RegisteredCustomButtonIds() { return RegisteredIds(); }
} // namespace tk

BOOL CTkCoolToolBar::RegisterCustomButton(const TkCustomButtonDescriptor& descriptor)
{
    // A descriptor without an object, or with control id 0, is refused.
    if (!descriptor.object || descriptor.controlId == 0)
        return FALSE;
    // Registering an id again replaces its descriptor but keeps its first place in the id order,
    // so table indices already handed out stay valid.
    TkCustomButtonDescriptor existing;
    if (!CustomButtonTable().Lookup(descriptor.controlId, existing))
        RegisteredIds().push_back(descriptor.controlId);
    CustomButtonTable().SetAt(descriptor.controlId, descriptor);
    return TRUE;
}

void CTkCoolToolBar::ResetCustomButtons()
{
    // The table and the id list are cleared together so that no tableIndex can name an id the
    // table no longer holds.
    CustomButtonTable().RemoveAll();
    RegisteredIds().clear();
}

int CTkCoolToolBar::FindCustomButtonIndex(UINT controlId) const
{
    // This is a linear scan of this bar's custom buttons. It matches the live child window's
    // dialog id, not the descriptor's controlId, and skips descriptors whose window does not
    // exist. It returns the bar index of the match, or -1.
    for (POSITION at = CustomButtons.GetStartPosition(); at;) {
        int index = 0;
        TkCustomButtonDescriptor descriptor;
        CustomButtons.GetNextAssoc(at, index, descriptor);
        CWnd* control = descriptor.object ? descriptor.object->GetWindow() : nullptr;
        if (control && control->m_hWnd && static_cast<UINT>(control->GetDlgCtrlID()) == controlId)
            return index;
    }
    return -1;
}

BOOL CTkCoolToolBar::IsCustomButtonControl(UINT controlId) const { return FindCustomButtonIndex(controlId) >= 0; }

CWnd* CTkCoolToolBar::GetCustomButtonWindow(int index) const
{
    TkCustomButtonDescriptor descriptor;
    if (!CustomButtons.Lookup(index, descriptor) || !descriptor.object)
        return nullptr;
    CWnd* control = descriptor.object->GetWindow();
    return control && control->m_hWnd ? control : nullptr;
}

BOOL CTkCoolToolBar::IsCustomButton(int index) const
{
    TkCustomButtonDescriptor descriptor;
    // This is true for any index that has a descriptor, whether or not its window exists yet.
    return CustomButtons.Lookup(index, descriptor);
}

BOOL CTkCoolToolBar::InsertCustomButton(int index, int tableIndex, DWORD style, LPCWSTR className,
                                        LPCWSTR windowName, DWORD exStyle)
{
    const std::vector<int>& ids = RegisteredIds();
    // index may equal the button count, which appends. tableIndex counts registrations in order.
    if (!m_hWnd || index < 0 || index > ButtonCount() || tableIndex < 0 ||
        tableIndex >= static_cast<int>(ids.size()))
        return FALSE;
    BOOL wasNoRelayout = NoRelayout;
    // NoRelayout is raised around this insert, as around the other internal inserts and deletes
    // here. The earlier value is restored rather than cleared, so an enclosing caller's setting
    // survives.
    NoRelayout = TRUE;
    // A separator with no image and no text holds the control's place.
    TBBUTTON separator{};
    separator.iBitmap = -1;
    separator.fsStyle = TBSTYLE_SEP;
    separator.iString = -1;
    BOOL inserted = SendMessage(TB_INSERTBUTTONW, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(&separator))
                        ? TRUE
                        : FALSE;
    NoRelayout = wasNoRelayout;
    if (!inserted)
        return FALSE;

    int id = ids[static_cast<std::size_t>(tableIndex)];
    TkCustomButtonDescriptor registered;
    CustomButtonTable().Lookup(id, registered);
    TkCustomButtonDescriptor descriptor = registered;
    bool ok = false;
    CWnd* existing = registered.object ? registered.object->GetWindow() : nullptr;
    if (existing && existing->m_hWnd) {
        // The registered object serves another bar: this bar gets its own copy.
        descriptor.object = registered.object->CopyFor(this);
        ok = descriptor.object != nullptr;
    } else if (registered.object &&
               registered.object->CreateWindowOn(static_cast<UINT>(id), this, style, className, windowName, exStyle)) {
        // The first bar to use a registered object creates its window directly on this bar, with
        // the control id and the given styles. Later bars take a copy through CopyFor.
        CustomButtonTable().SetAt(id, registered);
        descriptor = registered;
        ok = true;
    }
    // If no control could be made, the placeholder separator is deleted again, leaving the bar's
    // buttons as they were before the call.
    if (!ok) {
        NoRelayout = TRUE;
        SendMessage(TB_DELETEBUTTON, static_cast<WPARAM>(index), 0);
        NoRelayout = wasNoRelayout;
        return FALSE;
    }
    // The descriptor is keyed by bar index. The index shifting in OnInsertButton, OnDeleteButton
    // and OnMoveButton keeps that key current.
    CustomButtons.SetAt(index, descriptor);
    Relayout(TRUE, TRUE);
    return TRUE;
}

void CTkCoolToolBar::PlaceCustomButton(int index)
{
    TkCustomButtonDescriptor descriptor;
    if (!CustomButtons.Lookup(index, descriptor))
        return;
    // The bar's visibility is remembered for two reasons. MoveWindow repaints only if the bar was
    // visible, and the end of the method restores WS_VISIBLE if the button updates changed it.
    bool wasVisible = (GetStyle() & WS_VISIBLE) != 0;
    // TKCB_ALL_STATES allows every state at once. Otherwise the flag for the current state
    // decides: floating, docked horizontally or docked vertically.
    bool allowed = descriptor.allowedStates == TKCB_ALL_STATES;
    if (!allowed) {
        if (IsFloating())
            allowed = (descriptor.allowedStates & TKCB_FLOATING) != 0;
        else if (m_dwStyle & CBRS_ORIENT_HORZ)
            allowed = (descriptor.allowedStates & TKCB_DOCKED_HORIZONTALLY) != 0;
        else
            allowed = (descriptor.allowedStates & TKCB_DOCKED_VERTICALLY) != 0;
    }
    CWnd* control = descriptor.object ? descriptor.object->GetWindow() : nullptr;
    HWND controlWindow = control ? control->m_hWnd : nullptr;
    TBBUTTON button{};
    _GetButton(index, &button);
    if (allowed) {
        // The slot is rewritten only if its separator style, its width (held in iBitmap) or its
        // command id differs. For example, a control 120 wide needs a separator with iBitmap 120
        // and the control's id.
        if (!((button.fsStyle & TBSTYLE_SEP) && button.iBitmap == descriptor.width &&
              button.idCommand == descriptor.controlId))
            SetButtonInfo(index, static_cast<UINT>(descriptor.controlId), TBBS_SEPARATOR, descriptor.width);
        CRect rect;
        GetItemRect(index, &rect);
        // Two pixels come off each side. A control height smaller than the item is centred: an
        // item 30 high with height 20 moves the top down 5.
        rect.DeflateRect(2, 0);
        if (descriptor.height > 0 && descriptor.height < rect.Height()) {
            rect.top += (rect.Height() - descriptor.height) / 2;
            rect.bottom = rect.top + descriptor.height;
        }
        if (controlWindow) {
            // A combo box moves down by (height − 22) / 2 + 1, which is 4 pixels for a 28-pixel
            // item.
            if (IsComboBox(controlWindow))
                rect.OffsetRect(0, (rect.Height() - 22) / 2 + 1);
            ::MoveWindow(controlWindow, rect.left, rect.top, rect.Width(), rect.Height(), wasVisible);
            ::ShowWindow(controlWindow, SW_SHOWNOACTIVATE);
        }
    } else {
        // Where the current state forbids the control, the slot becomes an ordinary autosized
        // button. It shows descriptor.image under the control id, and the control is hidden. The
        // rewrite is skipped when the slot already is such a button.
        if ((button.fsStyle & TBSTYLE_SEP) || button.idCommand != descriptor.controlId) {
            SetButtonInfo(index, static_cast<UINT>(descriptor.controlId), TBBS_BUTTON, descriptor.image);
            TBBUTTONINFOW info{};
            info.cbSize = sizeof(info);
            info.dwMask = TBIF_STYLE | TBIF_BYINDEX;
            SendMessage(TB_GETBUTTONINFOW, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(&info));
            info.fsStyle = static_cast<BYTE>(info.fsStyle | TBSTYLE_AUTOSIZE);
            SendMessage(TB_SETBUTTONINFOW, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(&info));
        }
        if (controlWindow)
            ::ShowWindow(controlWindow, SW_HIDE);
    }
    bool nowVisible = (GetStyle() & WS_VISIBLE) != 0;
    if (nowVisible != wasVisible)
        ::SetWindowLongPtrW(m_hWnd, GWL_STYLE,
                            static_cast<LONG_PTR>(wasVisible ? (GetStyle() | WS_VISIBLE) : (GetStyle() & ~WS_VISIBLE)));
}

void CTkCoolToolBar::PlaceCustomButtons(int first, int last)
{
    if (CustomButtons.IsEmpty() || !m_hWnd)
        return;
    // A negative last means up to the final button; a negative first is treated as 0.
    if (last < 0)
        last = ButtonCount() - 1;
    for (int i = std::max(0, first); i <= last; ++i)
        if (IsCustomButton(i))
            PlaceCustomButton(i);
}

LRESULT CTkCoolToolBar::OnInsertButton(UINT message, WPARAM wParam, LPARAM lParam)
{
    int before = ButtonCount();
    // The control inserts first. The bookkeeping runs only on success, while Relayout runs either
    // way.
    LRESULT result = CToolBar::WindowProc(message, wParam, lParam);
    if (result) {
        ::ValidateRect(m_hWnd, nullptr);
        // An index outside the bar appends.
        int index = static_cast<int>(wParam);
        if (index < 0 || index > before)
            index = before;
        // Indices at or after the insert point shift up by one. After an insert at 2, a custom
        // button at 3 moves to 4, and the customised and drop indices move the same way.
        if (CustomizedButton >= index)
            SetCustomizedButton(CustomizedButton + 1);
        if (DropIndex >= index)
            ++DropIndex;
        Reindex(CustomButtons, [index](int key) { return key >= index ? key + 1 : key; });
        // The base class's cached count is refreshed from the control.
        m_nCount = ButtonCount();
    }
    Relayout(TRUE, TRUE);
    return result;
}

LRESULT CTkCoolToolBar::OnDeleteButton(WPARAM wParam, LPARAM lParam)
{
    int index = static_cast<int>(wParam);
    LRESULT result = CToolBar::WindowProc(TB_DELETEBUTTON, wParam, lParam);
    if (result) {
        ::ValidateRect(m_hWnd, nullptr);
        TkCustomButtonDescriptor descriptor;
        // The deleted slot's descriptor is removed and its object is told through OnDeleted. Only
        // then do the keys above it shift down: deleting 2 moves 3 to 2 and 5 to 4.
        if (CustomButtons.Lookup(index, descriptor)) {
            CustomButtons.RemoveKey(index);
            if (descriptor.object)
                descriptor.object->OnDeleted();
        }
        Reindex(CustomButtons, [index](int key) { return key > index ? key - 1 : key; });
        if (CustomizedButton == index)
            CustomizedButton = -1;
        else if (CustomizedButton > index)
            --CustomizedButton;
        if (DropIndex == index)
            DropIndex = -1;
        else if (DropIndex > index)
            --DropIndex;
        m_nCount = ButtonCount();
        // A separator left at either end of the bar goes too; only a button that is left is read.
        int count = m_nCount;
        BOOL wasNoRelayout = NoRelayout;
        // index == count means the deleted button was the last one, so the button now at the end
        // is checked. For example, deleting index 4 of 5 checks the new index 3.
        if (count > 0 && index == count) {
            TBBUTTON last{};
            _GetButton(count - 1, &last);
            if (IsSeparatorButton(last) && !IsCustomButton(count - 1)) {
                NoRelayout = TRUE;
                SendMessage(TB_DELETEBUTTON, static_cast<WPARAM>(count - 1), 0);
                NoRelayout = wasNoRelayout;
            }
        }
        // The count is reread because the first removal may have shortened the bar. A separator
        // that holds a custom button is never removed at either end.
        count = ButtonCount();
        if (count > 0 && index == 0) {
            TBBUTTON first{};
            _GetButton(0, &first);
            if (IsSeparatorButton(first) && !IsCustomButton(0)) {
                NoRelayout = TRUE;
                SendMessage(TB_DELETEBUTTON, 0, 0);
                NoRelayout = wasNoRelayout;
            }
        }
    }
    Relayout(TRUE, TRUE);
    return result;
}

LRESULT CTkCoolToolBar::OnMoveButton(WPARAM wParam, LPARAM lParam)
{
    LRESULT result = CToolBar::WindowProc(TB_MOVEBUTTON, wParam, lParam);
    // wParam is the source index and lParam the target.
    int from = static_cast<int>(wParam), to = static_cast<int>(lParam);
    if (result && from != to) {
        // The moved key jumps to its target, and the keys between slide one step toward the
        // vacated slot. Moving 1 to 4 sends 2, 3 and 4 to 1, 2 and 3; moving 4 to 1 sends 1, 2 and
        // 3 to 2, 3 and 4.
        Reindex(CustomButtons, [from, to](int key) {
            if (key == from)
                return to;
            if (from < to && key > from && key <= to)
                return key - 1;
            if (from > to && key >= to && key < from)
                return key + 1;
            return key;
        });
        // Only the moved range is placed again, and unlike insert and delete, no Relayout runs
        // here.
        PlaceCustomButtons(std::min(from, to), std::max(from, to));
    }
    return result;
}
