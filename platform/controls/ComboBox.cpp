/*
 * Implements the ComboBox window class as a window that owns an Edit (for the drop-down and simple
 * kinds, subclassed by ComboEditProc) and a list made by CreateComboList. A ComboBox record per
 * window holds the layout, the drop state and, when there is no edit, the shown text. Its Message
 * method forwards most CB_ messages to the list as LB_ messages and keeps the field showing the
 * list's selection through ShowSelection. The list reports back through ComboListChose,
 * ComboListCancelled and ComboListDoubleClicked. Drop and Close show and hide a non-simple list as
 * a topmost window next to the combo, sending the CBN_ notifications around that.
 */
#include "platform/controls/ComboBox.h"

#include <algorithm>
#include <string>

#include "platform/base/EnvironmentProfile.h"
#include "platform/controls/ComboBoxPainter.h"
#include "platform/controls/ControlClass.h"
#include "platform/controls/ListControlState.h"
#include "platform/controls/Controls.h"
#include "platform/controls/ListBox.h"
#include "platform/gdi/DeviceContext.h"
#include "platform/gdi/Rectangles.h"
#include "platform/user/DefWindowProc.h"
#include "platform/user/DialogCodes.h"
#include "platform/user/Input.h"
#include "platform/user/Messages.h"
#include "platform/user/Paint.h"
#include "platform/user/WindowData.h"
#include "platform/user/WindowGeometry.h"
#include "platform/user/WindowLifetime.h"
#include "platform/user/WindowTree.h"

namespace platform::ui {
namespace {
constexpr int EditId = 1001;
// As in a list: no field is wide enough for more, and a megabyte-long item is not measured whole.
constexpr std::size_t MaxDrawnCharacters = 4096;
// Property on the edit that holds its original window procedure. ComboEditProc reads it on every
// message and removes it at WM_NCDESTROY.
constexpr const char16_t* EditProcProperty = u"ComboEditProc";

LRESULT ComboEditProc(HWND edit, UINT message, WPARAM wParam, LPARAM lParam);

// Reached through StateOf from the window's first extra slot. The edit and list handles are null
// when the kind has no edit or creation failed, and every use checks them.
struct ComboBox {
    HWND hwnd = nullptr;
    HWND parent = nullptr;
    HWND edit = nullptr;
    HWND list = nullptr;
    DWORD style = 0;
    UINT id = 0;
    HFONT font = nullptr;
    // Set by Measure from the font or by CB_SETITEMHEIGHT. A non-simple combo's window is always
    // held to this height.
    int fieldHeight = 21; // the closed combo
    int dropHeight = 0; // the height asked for at creation and by later sizing: closed plus list
    // 0 means the combo's own width, as Drop and CB_GETDROPPEDWIDTH take the larger of the two.
    int droppedWidth = 0;
    // The list selection when it dropped. Close compares against it to decide on CBN_SELCHANGE,
    // and ComboListCancelled restores it.
    int selectionAtDrop = -1;
    int shown = -1; // the item whose text the field shows
    bool dropped = false;
    bool focused = false;
    bool extendedUI = false;
    // Set while SetText writes into the edit, so the edit's EN_CHANGE and EN_UPDATE from that
    // write are not passed on.
    bool settingText = false;
    std::u16string text; // shown by a combo without an edit
    int calls = 0; // of the window procedure, still running
    bool orphaned = false;

    // The scroll bars asked for are the list's; the combo itself has none.
    void NcCreate()
    {
        // Create takes style from the CREATESTRUCT, not from the window, so the bits cleared here
        // stay in the record's style.
        LONG_PTR own = GetWindowLongPtrW(hwnd, GWL_STYLE);
        SetWindowLongPtrW(hwnd, GWL_STYLE, own & ~static_cast<LONG_PTR>(WS_VSCROLL | WS_HSCROLL));
    }

    // Only the low two bits count, and 0 is taken as CBS_SIMPLE.
    DWORD Kind() const { return (style & 0x3) ? (style & 0x3) : CBS_SIMPLE; }
    bool Simple() const { return Kind() == CBS_SIMPLE; }
    bool DropList() const { return Kind() == CBS_DROPDOWNLIST; }
    // Without a list, every forwarded message answers CB_ERR.
    LRESULT ToList(UINT message, WPARAM wParam, LPARAM lParam) const { return list ? SendMessageW(list, message, wParam, lParam) : CB_ERR; }
    int Current() const { return static_cast<int>(ToList(LB_GETCURSEL, 0, 0)); }

    void Notify(WORD code) const
    {
        if (parent)
            SendMessageW(parent, WM_COMMAND, MAKEWPARAM(id, code), reinterpret_cast<LPARAM>(hwnd));
    }

    ComboLook Look() const
    {
        ComboLook look;
        GetClientRect(hwnd, &look.client);
        look.fieldHeight = fieldHeight;
        look.simple = Simple();
        look.drawsText = !edit;
        look.enabled = IsWindowEnabled(hwnd);
        look.focused = focused;
        // Capped at MaxDrawnCharacters, so a huge text is never measured whole.
        look.text = std::u16string_view(text).substr(0, MaxDrawnCharacters);
        return look;
    }

    HFONT Font() const { return GivenOrSystemFont(font); }

    // Example: a 16-pixel font with SM_CYEDGE 2 gives 16 + 2 + 2 * 3 = 24.
    void Measure()
    {
        TEXTMETRICW tm = FontMetrics(font);
        // Edge, a line of space and the text, as the classic combo is laid out.
        fieldHeight = static_cast<int>(tm.tmHeight) + 2 + 2 * (GetSystemMetrics(SM_CYEDGE) + 1);
    }

    // The edit sits one pixel inside the inner rectangle and stops before the button. A simple
    // combo's list fills the client below the field, with its height never below 0.
    void Layout()
    {
        ComboLook look = Look();
        RECT inner = ComboInnerRect(look);
        RECT button = ComboButtonRect(look);
        if (edit)
            SetWindowPos(edit, nullptr, inner.left + 1, inner.top + 1, button.left - inner.left - 2, inner.bottom - inner.top - 2,
                SWP_NOZORDER | SWP_NOACTIVATE);
        if (list && Simple())
            SetWindowPos(list, nullptr, 0, fieldHeight, look.client.right, std::max<LONG>(0, look.client.bottom - fieldHeight),
                SWP_NOZORDER | SWP_NOACTIVATE);
    }

    void Create(const CREATESTRUCTW& cs)
    {
        style = static_cast<DWORD>(cs.style);
        parent = cs.hwndParent;
        // Only a child window takes its id from hMenu, and Notify puts that id in WM_COMMAND.
        id = (style & WS_CHILD) ? static_cast<UINT>(reinterpret_cast<UINT_PTR>(cs.hMenu)) : 0;
        dropHeight = cs.cy;
        Measure();
        if (!DropList()) {
            DWORD editStyle = WS_CHILD | WS_VISIBLE | ((style & CBS_AUTOHSCROLL) ? ES_AUTOHSCROLL : 0)
                | ((style & CBS_UPPERCASE) ? ES_UPPERCASE : 0) | ((style & CBS_LOWERCASE) ? ES_LOWERCASE : 0);
            edit = CreateWindowExW(0, u"Edit", u"", editStyle, 0, 0, 0, 0, hwnd, reinterpret_cast<HMENU>(EditId), nullptr, nullptr);
            if (edit) {
                // The edit is subclassed at once, and its previous procedure is kept in the
                // property for ComboEditProc to call.
                LONG_PTR original = SetWindowLongPtrW(edit, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(ComboEditProc));
                SetPropW(edit, EditProcProperty, reinterpret_cast<HANDLE>(original));
            }
        }
        // The list starts with the height left under the field. For a non-simple combo, Drop
        // places it again each time it opens.
        RECT rect{0, 0, std::max(0, cs.cx), std::max(0, cs.cy - fieldHeight)};
        list = CreateComboList(hwnd, style, rect, font);
        // The height asked equals fieldHeight, so WM_WINDOWPOSCHANGING keeps dropHeight at cs.cy.
        if (!Simple())
            SetWindowPos(hwnd, nullptr, 0, 0, cs.cx, fieldHeight, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
        Layout();
    }

    void Invalidate() const { InvalidateRect(hwnd, nullptr, FALSE); }

    // The field follows the list's selection; the combo's own change is no edit change.
    void ShowSelection()
    {
        int index = Current();
        std::u16string value;
        if (index >= 0) {
            // The buffer is one longer for the terminating zero, then trimmed. An item with no
            // text and no selection both show empty.
            LRESULT length = ToList(LB_GETTEXTLEN, static_cast<WPARAM>(index), 0);
            if (length > 0) {
                value.resize(static_cast<std::size_t>(length) + 1);
                ToList(LB_GETTEXT, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(value.data()));
                value.resize(static_cast<std::size_t>(length));
            }
        }
        shown = index;
        SetText(value);
        // Selecting all the text lets typing replace the chosen item.
        if (edit && index >= 0)
            SendMessageW(edit, EM_SETSEL, 0, -1);
    }

    void SetText(const std::u16string& value)
    {
        text = value;
        if (edit) {
            // The flag holds only for the SetWindowTextW call.
            settingText = true;
            SetWindowTextW(edit, value.c_str());
            settingText = false;
        }
        Invalidate();
    }

    void Drop(bool byMouse)
    {
        if (dropped || Simple() || !list)
            return;
        Notify(CBN_DROPDOWN);
        // If the parent destroyed the combo while handling CBN_DROPDOWN, Drop stops here.
        if (!IsWindow(hwnd))
            return;
        selectionAtDrop = Current();
        RECT window{};
        GetWindowRect(hwnd, &window);
        int itemHeight = std::max(1, static_cast<int>(ToList(LB_GETITEMHEIGHT, 0, 0)));
        int count = static_cast<int>(ToList(LB_GETCOUNT, 0, 0));
        // Example: dropHeight 150, fieldHeight 24, item height 16 and 20 items give room 124 and 7
        // items, so the height is 7 * 16 plus two borders. With 3 items, the clamp shows 3.
        int room = std::max(itemHeight, dropHeight - fieldHeight - 2);
        int shown = std::clamp(room / itemHeight, 1, std::max(1, count));
        int border = 2 * GetSystemMetrics(SM_CYBORDER);
        int height = shown * itemHeight + border;
        int width = std::max<int>(droppedWidth, window.right - window.left);
        int y = window.bottom;
        // The list opens above the combo only when it would run off the bottom of the screen and
        // fits above.
        if (y + height > GetSystemMetrics(SM_CYSCREEN) && window.top - height >= 0)
            y = window.top - height;
        // Set before SetWindowPos, so messages arriving while the list is shown already find the
        // combo dropped.
        dropped = true;
        SetWindowPos(list, HWND_TOPMOST, window.left, y, width, height, SWP_NOACTIVATE | SWP_SHOWWINDOW);
        if (selectionAtDrop >= 0)
            ToList(LB_SETCURSEL, static_cast<WPARAM>(selectionAtDrop), 0);
        HWND focusTarget = edit ? edit : hwnd;
        if (GetFocus() != focusTarget)
            SetFocus(focusTarget);
        SetComboListDropped(list, true, byMouse);
        Invalidate();
    }

    void Close(bool chosen)
    {
        if (!dropped)
            return;
        // State is reset before the notifications, so their handlers see the list closed. The
        // order is CBN_SELENDOK or CBN_SELENDCANCEL, then CBN_CLOSEUP, then CBN_SELCHANGE when
        // chosen and the selection differs from the one at the drop.
        dropped = false;
        SetComboListDropped(list, false, false);
        SetWindowPos(list, nullptr, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_HIDEWINDOW);
        Invalidate();
        Notify(chosen ? CBN_SELENDOK : CBN_SELENDCANCEL);
        Notify(CBN_CLOSEUP);
        if (chosen && IsWindow(hwnd) && Current() != selectionAtDrop)
            Notify(CBN_SELCHANGE);
    }

    // The selection moved by a key: shown and told at once, also while the list is down.
    void Step(int target)
    {
        int count = static_cast<int>(ToList(LB_GETCOUNT, 0, 0));
        if (count == 0)
            return;
        // Example: with 5 items, stepping to 7 lands on 4. If that is already current, nothing is
        // sent.
        target = std::clamp(target, 0, count - 1);
        if (target == Current())
            return;
        ToList(LB_SETCURSEL, static_cast<WPARAM>(target), 0);
        ShowSelection();
        // While dropped, the drop-time selection follows the step. Close then sends no second
        // CBN_SELCHANGE, and a cancel keeps the stepped item.
        if (dropped)
            selectionAtDrop = target;
        Notify(CBN_SELCHANGE);
    }

    bool Key(int key, bool alt)
    {
        int current = Current();
        // Example: dropHeight 150, fieldHeight 24 and item height 16 give 126 / 16 = 7, minus 1,
        // so 6 items per page, never fewer than 1.
        int page = std::max(1, static_cast<int>(dropHeight - fieldHeight) / std::max(1, static_cast<int>(ToList(LB_GETITEMHEIGHT, 0, 0))) - 1);
        // F4 (unless extended UI is on) and Alt+Up or Alt+Down toggle the list, and closing this
        // way counts as choosing.
        if ((key == VK_F4 && !alt && !extendedUI) || (alt && (key == VK_DOWN || key == VK_UP))) {
            if (dropped)
                Close(true);
            else
                Drop(false);
            return true;
        }
        // A simple combo is never dropped, so for it only Up and Down move the selection, and
        // other keys go to default handling.
        if (Simple() && !dropped && key != VK_UP && key != VK_DOWN)
            return false;
        switch (key) {
        case VK_DOWN:
            // With extended UI, Down opens a closed drop-down instead of stepping.
            if (extendedUI && !dropped && !Simple())
                Drop(false);
            else
                Step(current < 0 ? 0 : current + 1);
            return true;
        case VK_UP: Step(current < 0 ? 0 : current - 1); return true;
        case VK_NEXT: Step(current < 0 ? 0 : current + page); return true;
        case VK_PRIOR: Step(current < 0 ? 0 : current - page); return true;
        case VK_HOME:
            if (edit)
                return false;
            Step(0);
            return true;
        case VK_END:
            if (edit)
                return false;
            Step(static_cast<int>(ToList(LB_GETCOUNT, 0, 0)) - 1);
            return true;
        case VK_RETURN:
            if (!dropped)
                return false;
            Close(true);
            return true;
        case VK_ESCAPE:
            if (!dropped)
                return false;
            Close(false);
            return true;
        default: return false;
        }
    }

    LRESULT Message(UINT message, WPARAM wParam, LPARAM lParam);
};

ComboBox* StateOf(HWND hwnd) { return reinterpret_cast<ComboBox*>(GetWindowLongPtrW(hwnd, 0)); }

LRESULT ComboBox::Message(UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case CB_ADDSTRING:
    case CB_INSERTSTRING: {
        LRESULT at = ToList(message == CB_ADDSTRING ? LB_ADDSTRING : LB_INSERTSTRING, wParam, lParam);
        // The list's out-of-memory answer is also told to the parent as CBN_ERRSPACE.
        if (at == LB_ERRSPACE)
            Notify(CBN_ERRSPACE);
        return at;
    }
    case CB_DELETESTRING: {
        int before = Current();
        LRESULT left = ToList(LB_DELETESTRING, wParam, lParam);
        // A drop-down list whose selected item was deleted clears its field. shown then follows
        // the list.
        if (DropList() && before >= 0 && Current() < 0)
            SetText(u"");
        shown = Current();
        return left;
    }
    case CB_RESETCONTENT:
        ToList(LB_RESETCONTENT, 0, 0);
        shown = -1;
        SetText(u"");
        return CB_OKAY;
    case CB_GETCOUNT: return ToList(LB_GETCOUNT, 0, 0);
    case CB_GETCURSEL: return ToList(LB_GETCURSEL, 0, 0);
    case CB_SETCURSEL: {
        LRESULT result = ToList(LB_SETCURSEL, wParam, 0);
        // ShowSelection runs whatever the result, so afterwards the field matches the list's
        // selection.
        ShowSelection();
        return result;
    }
    case CB_SELECTSTRING: {
        LRESULT found = ToList(LB_SELECTSTRING, wParam, lParam);
        // The field changes only when an item was found.
        if (found >= 0)
            ShowSelection();
        return found;
    }
    case CB_GETLBTEXT: return ToList(LB_GETTEXT, wParam, lParam);
    case CB_GETLBTEXTLEN: return ToList(LB_GETTEXTLEN, wParam, 0);
    case CB_GETITEMDATA: return ToList(LB_GETITEMDATA, wParam, 0);
    case CB_SETITEMDATA: return ToList(LB_SETITEMDATA, wParam, lParam);
    case CB_FINDSTRING: return ToList(LB_FINDSTRING, wParam, lParam);
    case CB_FINDSTRINGEXACT: return ToList(LB_FINDSTRINGEXACT, wParam, lParam);
    case CB_GETTOPINDEX: return ToList(LB_GETTOPINDEX, 0, 0);
    case CB_SETTOPINDEX: return ToList(LB_SETTOPINDEX, wParam, 0) == LB_ERR ? CB_ERR : CB_OKAY;
    case CB_LIMITTEXT:
        if (!edit)
            return CB_ERR;
        SendMessageW(edit, EM_LIMITTEXT, wParam, 0);
        return TRUE;
    // Only a combo with an edit has a selection to set.
    case CB_SETEDITSEL:
        if (!edit)
            return CB_ERR;
        // The two halves are signed: -1 means the end, or no selection for the start.
        SendMessageW(edit, EM_SETSEL, static_cast<WPARAM>(static_cast<SHORT>(LOWORD(static_cast<DWORD_PTR>(lParam)))),
            static_cast<LPARAM>(static_cast<SHORT>(HIWORD(static_cast<DWORD_PTR>(lParam)))));
        return TRUE;
    case CB_GETEDITSEL:
        return edit ? SendMessageW(edit, EM_GETSEL, wParam, lParam) : CB_ERR;
    case CB_SHOWDROPDOWN:
        // Closing through this message never counts as a choice.
        if (wParam)
            Drop(false);
        else
            Close(false);
        return TRUE;
    case CB_GETDROPPEDSTATE: return dropped ? TRUE : FALSE;
    case CB_GETDROPPEDCONTROLRECT: {
        auto* rect = reinterpret_cast<RECT*>(lParam);
        if (!rect)
            return CB_ERR;
        GetWindowRect(hwnd, rect);
        if (!Simple())
            rect->bottom = rect->top + std::max(dropHeight, fieldHeight);
        return TRUE;
    }
    case CB_SETITEMHEIGHT:
        // When IndexOf gives -1 this sets the field's height, otherwise the list's item height.
        // Example: height 16 with SM_CYEDGE 2 gives fieldHeight 22.
        if (IndexOf(wParam) == -1) {
            int height = static_cast<int>(LOWORD(static_cast<DWORD_PTR>(lParam)));
            if (height < 1 || height > 255)
                return CB_ERR;
            fieldHeight = height + 2 * (GetSystemMetrics(SM_CYEDGE) + 1);
            if (!Simple()) {
                RECT window{};
                GetWindowRect(hwnd, &window);
                SetWindowPos(hwnd, nullptr, 0, 0, window.right - window.left, fieldHeight, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
            }
            Layout();
            Invalidate();
            return CB_OKAY;
        }
        return ToList(LB_SETITEMHEIGHT, wParam, lParam);
    case CB_GETITEMHEIGHT:
        if (IndexOf(wParam) == -1)
            return fieldHeight - 2 * (GetSystemMetrics(SM_CYEDGE) + 1);
        return ToList(LB_GETITEMHEIGHT, wParam, 0);
    case CB_SETEXTENDEDUI:
        extendedUI = wParam != 0;
        return CB_OKAY;
    case CB_GETEXTENDEDUI: return extendedUI ? TRUE : FALSE;
    case CB_SETDROPPEDWIDTH:
        // Negative widths become 0, which means the combo's own width.
        droppedWidth = std::max(0, IndexOf(wParam));
        return droppedWidth;
    case CB_GETDROPPEDWIDTH: {
        RECT window{};
        GetWindowRect(hwnd, &window);
        return std::max<LRESULT>(droppedWidth, window.right - window.left);
    }
    case WM_SETTEXT: {
        if (edit)
            return SendMessageW(edit, WM_SETTEXT, wParam, lParam);
        auto* value = reinterpret_cast<LPCWSTR>(lParam);
        if (DropList()) {
            // A drop-down list can only show one of its items.
            LRESULT found = value ? ToList(LB_FINDSTRINGEXACT, static_cast<WPARAM>(-1), lParam) : LB_ERR;
            if (found < 0)
                return CB_ERR;
            ToList(LB_SETCURSEL, static_cast<WPARAM>(found), 0);
            ShowSelection();
            return TRUE;
        }
        SetText(value ? std::u16string(value) : std::u16string());
        return TRUE;
    }
    case WM_GETTEXT: {
        if (edit)
            return SendMessageW(edit, WM_GETTEXT, wParam, lParam);
        auto* buffer = reinterpret_cast<LPWSTR>(lParam);
        // Copies at most wParam - 1 characters and terminates them. Example: the text Apple into a
        // 4-character buffer gives App and returns 3.
        if (!buffer || wParam == 0)
            return 0;
        std::size_t n = std::min<std::size_t>(text.size(), wParam - 1);
        text.copy(buffer, n);
        buffer[n] = 0;
        return static_cast<LRESULT>(n);
    }
    case WM_GETTEXTLENGTH:
        return edit ? SendMessageW(edit, WM_GETTEXTLENGTH, 0, 0) : static_cast<LRESULT>(text.size());
    case WM_SETFONT:
        font = reinterpret_cast<HFONT>(wParam);
        // The field height is recomputed, and a non-simple combo is resized to it below.
        Measure();
        if (edit)
            SendMessageW(edit, WM_SETFONT, wParam, FALSE);
        if (list)
            SendMessageW(list, WM_SETFONT, wParam, FALSE);
        if (!Simple()) {
            RECT window{};
            GetWindowRect(hwnd, &window);
            SetWindowPos(hwnd, nullptr, 0, 0, window.right - window.left, fieldHeight, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
        }
        Layout();
        // The low word of lParam asks for a redraw.
        if (LOWORD(static_cast<DWORD_PTR>(lParam)))
            InvalidateRect(hwnd, nullptr, TRUE);
        return 0;
    case WM_GETFONT: return reinterpret_cast<LRESULT>(font);
    case WM_WINDOWPOSCHANGING: {
        // Any height asked for sets how far the list drops; the combo itself keeps its field's.
        auto* pos = reinterpret_cast<WINDOWPOS*>(lParam);
        if (pos && !(pos->flags & SWP_NOSIZE) && !Simple()) {
            // A resize to fieldHeight itself, as the combo's own resizes make, leaves dropHeight
            // alone.
            if (pos->cy != fieldHeight)
                dropHeight = pos->cy;
            pos->cy = fieldHeight;
        }
        return 0;
    }
    case WM_SIZE:
        Layout();
        return 0;
    case WM_PAINT: {
        PAINTSTRUCT ps;
        HDC dc = BeginPaint(hwnd, &ps);
        if (dc) {
            // The combo's font is selected for the painter and then restored.
            HGDIOBJ old = SelectObject(dc, Font());
            ComboLook look = Look();
            PaintComboBox(dc, look);
            SelectObject(dc, old);
        }
        EndPaint(hwnd, &ps);
        return 0;
    }
    case WM_ERASEBKGND: return 1;
    case WM_ENABLE:
        if (edit)
            EnableWindow(edit, wParam != 0);
        // Disabling closes an open list without a choice.
        if (!wParam)
            Close(false);
        Invalidate();
        return 0;
    // While dropped, the combo wants every key, so Enter and Escape reach Key instead of the
    // dialog.
    case WM_GETDLGCODE: return DLGC_WANTARROWS | DLGC_WANTCHARS | (dropped ? DLGC_WANTMESSAGE : 0);
    case WM_SETFOCUS:
        // With an edit, focus moves to it, and the edit's EN_SETFOCUS sets focused and notifies
        // the parent.
        if (edit) {
            SetFocus(edit);
            return 0;
        }
        focused = true;
        Invalidate();
        Notify(CBN_SETFOCUS);
        return 0;
    case WM_KILLFOCUS:
        // With an edit, losing focus is handled on EN_KILLFOCUS instead.
        if (edit)
            return 0;
        focused = false;
        Close(false);
        Invalidate();
        Notify(CBN_KILLFOCUS);
        return 0;
    case WM_COMMAND:
        // Only notifications from this combo's own edit are read.
        if (reinterpret_cast<HWND>(lParam) == edit && edit) {
            switch (HIWORD(static_cast<DWORD_PTR>(wParam))) {
            case EN_CHANGE:
                if (!settingText)
                    Notify(CBN_EDITCHANGE);
                break;
            case EN_UPDATE:
                if (!settingText)
                    Notify(CBN_EDITUPDATE);
                break;
            case EN_SETFOCUS:
                focused = true;
                Notify(CBN_SETFOCUS);
                break;
            case EN_KILLFOCUS:
                focused = false;
                Close(false);
                Notify(CBN_KILLFOCUS);
                break;
            default: break;
            }
        }
        return 0;
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK: {
        POINT p{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
        HWND focusTarget = edit ? edit : hwnd;
        if (GetFocus() != focusTarget)
            SetFocus(focusTarget);
        if (Simple())
            return 0;
        RECT button = ComboButtonRect(Look());
        // A press while dropped closes without a choice. Otherwise a drop-down list drops from
        // anywhere, and a drop-down only from its button.
        if (dropped)
            Close(false);
        else if (DropList() || PtInRect(&button, p))
            Drop(true);
        return 0;
    }
    case WM_KEYDOWN:
    case WM_SYSKEYDOWN:
        // Keys that Key does not use go on to DefWindowProcW.
        if (Key(static_cast<int>(wParam), message == WM_SYSKEYDOWN))
            return 0;
        break;
    case WM_CHAR:
        // A combo without an edit moves to an item starting with the typed character, searching
        // from the current item. Control characters are ignored.
        if (!edit && wParam >= 0x20) {
            char16_t prefix[2] = {static_cast<char16_t>(wParam), 0};
            LRESULT found = ToList(LB_FINDSTRING, static_cast<WPARAM>(Current()), reinterpret_cast<LPARAM>(prefix));
            if (found >= 0)
                Step(static_cast<int>(found));
        }
        return 0;
    case WM_DESTROY:
        // A non-simple list is destroyed here. list is cleared, so later forwarded messages answer
        // CB_ERR.
        if (list && !Simple())
            DestroyWindow(list);
        list = nullptr;
        return 0;
    default: break;
    }
    return DefWindowProcW(hwnd, message, wParam, lParam);
}

// The edit of a drop-down or simple combo leaves the keys that move through the list to its combo.
LRESULT ComboEditProc(HWND edit, UINT message, WPARAM wParam, LPARAM lParam)
{
    // The original procedure is read on each message, because WM_NCDESTROY removes the property
    // before the last call through it.
    auto original = reinterpret_cast<WNDPROC>(GetPropW(edit, EditProcProperty));
    HWND comboWindow = GetParent(edit);
    ComboBox* combo = comboWindow ? StateOf(comboWindow) : nullptr;
    if (combo && (message == WM_KEYDOWN || message == WM_SYSKEYDOWN)) {
        int key = static_cast<int>(wParam);
        bool alt = message == WM_SYSKEYDOWN;
        bool moves = key == VK_UP || key == VK_DOWN;
        // Page keys and F4 go to the combo only when it can drop. Enter and Escape go to it only
        // while dropped, and otherwise stay with the edit.
        bool drops = !combo->Simple() && (key == VK_PRIOR || key == VK_NEXT || (key == VK_F4 && !alt));
        bool ends = combo->dropped && (key == VK_RETURN || key == VK_ESCAPE);
        if (moves || drops || ends) {
            SendMessageW(comboWindow, message, wParam, lParam);
            return 0;
        }
    }
    // While the list is down, Enter and Escape are the combo's, not the dialog's.
    if (combo && message == WM_GETDLGCODE) {
        // Whatever the edit itself asks for is kept, and arrows are always added.
        LRESULT code = original ? CallWindowProcW(original, edit, message, wParam, lParam) : 0;
        return code | DLGC_WANTARROWS | (combo->dropped ? DLGC_WANTMESSAGE : 0);
    }
    // A one-line field never takes Enter or Escape as text; they close the list.
    if (combo && message == WM_CHAR && (wParam == u'\r' || wParam == 0x1B))
        return 0;
    if (message == WM_NCDESTROY)
        RemovePropW(edit, EditProcProperty);
    return original ? CallWindowProcW(original, edit, message, wParam, lParam) : DefWindowProcW(edit, message, wParam, lParam);
}

LRESULT ComboBoxProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    return DispatchToState<ComboBox>(hwnd, message, wParam, lParam);
}
} // namespace

void ComboListChose(HWND hwnd, int index)
{
    ComboBox* combo = StateOf(hwnd);
    if (!combo)
        return;
    // A simple combo's list has already moved its selection with the press.
    int before = combo->shown;
    // A dropped combo closes with the choice, and Close decides on CBN_SELCHANGE from
    // selectionAtDrop. A simple combo compares with the item shown before.
    combo->ToList(LB_SETCURSEL, static_cast<WPARAM>(index), 0);
    combo->ShowSelection();
    if (combo->dropped)
        combo->Close(true);
    else if (index != before)
        combo->Notify(CBN_SELCHANGE);
}

void ComboListCancelled(HWND hwnd)
{
    ComboBox* combo = StateOf(hwnd);
    if (!combo || !combo->dropped)
        return;
    // Items the mouse passed over are not chosen.
    combo->ToList(LB_SETCURSEL, static_cast<WPARAM>(combo->selectionAtDrop), 0);
    combo->Close(false);
}

void ComboListDoubleClicked(HWND hwnd)
{
    // Only a simple combo, whose list is always visible, passes on double clicks.
    if (ComboBox* combo = StateOf(hwnd); combo && combo->Simple())
        combo->Notify(CBN_DBLCLK);
}

bool RegisterComboBoxClass()
{
    // The list class is registered first, and if that fails the combo class is not registered.
    return RegisterListBoxClass() && RegisterControlClass(u"ComboBox", ComboBoxProc, CS_DBLCLKS);
}

} // namespace platform::ui
