// The dialog keyboard: Tab and Shift+Tab over the tab stops (into pages nested in the dialog),
// arrows inside a group, mnemonics, Enter for the default button and Escape for Cancel; and the
// default button's look following the focus.

#include <algorithm>
#include <vector>

#include "platform/user/DialogInternals.h"
#include "platform/user/Input.h"
#include "platform/user/MessageBox.h"
#include "platform/user/Messages.h"
#include "platform/user/WindowData.h"
#include "platform/user/WindowGeometry.h"
#include "platform/user/WindowLifetime.h"
#include "platform/user/WindowTree.h"

namespace platform::ui {
namespace {

DWORD StyleOf(HWND hwnd) { return static_cast<DWORD>(GetWindowLongW(hwnd, GWL_STYLE)); }
DWORD ExStyleOf(HWND hwnd) { return static_cast<DWORD>(GetWindowLongW(hwnd, GWL_EXSTYLE)); }

// Counts only a window that is both visible and enabled. Collect descends only into such
// containers, and the tab, group and mnemonic searches skip every other control.
bool Usable(HWND hwnd)
{
    DWORD style = StyleOf(hwnd);
    return (style & WS_VISIBLE) && !(style & WS_DISABLED);
}

// True when any direct child is a page (WS_EX_CONTROLPARENT). Only one level is checked, so a
// container whose pages sit deeper is listed but not entered.
bool HoldsPages(HWND hwnd)
{
    for (HWND child = GetWindow(hwnd, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT))
        if (ExStyleOf(child) & WS_EX_CONTROLPARENT)
            return true;
    return false;
}

// The controls of a dialog in tab order: children in z-order, and in place of each child that
// takes part in its parent's navigation (a page, or a container holding pages) its own controls.
void Collect(HWND parent, std::vector<HWND>& out)
{
    for (HWND child = GetWindow(parent, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT)) {
        bool page = (ExStyleOf(child) & WS_EX_CONTROLPARENT) != 0;
        if (!page)
            out.push_back(child);
        // A container of pages is listed itself and then followed by its pages' controls. A hidden
        // or disabled page or container contributes nothing below it, so the controls of a page
        // that is not shown are left out of the order.
        if ((page || HoldsPages(child)) && Usable(child))
            Collect(child, out);
    }
}

std::vector<HWND> Controls(HWND root)
{
    std::vector<HWND> controls;
    Collect(root, controls);
    return controls;
}

bool IsPushButton(LRESULT code) { return (code & (DLGC_DEFPUSHBUTTON | DLGC_UNDEFPUSHBUTTON)) != 0; }

// GetDlgItem finds only direct children, so an id on a control inside a page is found by walking
// the navigation list. When ids repeat, the first in tab order wins.
HWND ControlById(HWND root, int id)
{
    if (HWND direct = GetDlgItem(root, id))
        return direct;
    for (HWND control : Controls(root))
        if (GetDlgCtrlID(control) == id)
            return control;
    return nullptr;
}

// The position of a control in the list, or of the listed control that contains it.
std::ptrdiff_t IndexOf(const std::vector<HWND>& controls, HWND control)
{
    // Climbing the parents maps a window inside a listed control to that control's index. The
    // answer is -1 when neither the window nor any ancestor is listed, as for a null focus.
    for (HWND at = control; at; at = GetParent(at)) {
        auto it = std::find(controls.begin(), controls.end(), at);
        if (it != controls.end())
            return it - controls.begin();
    }
    return -1;
}

// Upper-cases a to z and the range 0xE0 to 0xFE except 0xF7, each by subtracting 32. Every other
// character comes back unchanged, so those must match exactly as mnemonics.
char16_t Upper(char16_t c)
{
    if (c >= u'a' && c <= u'z')
        return static_cast<char16_t>(c - 32);
    if (c >= 0xE0 && c <= 0xFE && c != 0xF7)
        return static_cast<char16_t>(c - 32);
    return c;
}

bool HasMnemonic(HWND control, char16_t key)
{
    // A static with SS_NOPREFIX shows its ampersands literally, so it has no mnemonic.
    if ((DialogCode(control) & DLGC_STATIC) && (StyleOf(control) & SS_NOPREFIX))
        return false;
    int length = GetWindowTextLengthW(control);
    if (length <= 0)
        return false;
    // The buffer holds length characters plus the terminator. The resize keeps only what
    // GetWindowTextW reports copying, so a text shorter than announced is handled.
    std::u16string text(static_cast<std::size_t>(length) + 1, u'\0');
    text.resize(static_cast<std::size_t>(GetWindowTextW(control, text.data(), length + 1)));
    // Only the first single ampersand decides. For "Save && &Quit" the && pair is skipped and Q is
    // compared. A lone & as the last character is never examined, because i + 1 must stay inside
    // the text.
    for (std::size_t i = 0; i + 1 < text.size(); ++i) {
        if (text[i] != u'&')
            continue;
        if (text[i + 1] == u'&') {
            ++i; // "&&" shows one ampersand
            continue;
        }
        return Upper(text[i + 1]) == Upper(key);
    }
    return false;
}

// The control whose mnemonic is `key`, searching from the one after the focus; true if one acted.
bool RunMnemonic(HWND root, char16_t key)
{
    auto controls = Controls(root);
    if (controls.empty())
        return false;
    std::ptrdiff_t start = IndexOf(controls, GetFocus());
    auto n = static_cast<std::ptrdiff_t>(controls.size());
    for (std::ptrdiff_t step = 1; step <= n; ++step) {
        // With the focus at index 2 of 3 controls, step 1 gives (2 + 1 + 3) % 3 = 0, and step 3
        // comes back to the focused control itself. When no focus is found, start -1 makes step 1
        // land on index 0.
        HWND control = controls[static_cast<std::size_t>(((start < 0 ? -1 : start) + step + n) % n)];
        if (!Usable(control) || !HasMnemonic(control, key))
            continue;
        LRESULT code = DialogCode(control);
        // How a match acts depends on its dialog code. A label passes the focus on, and a push
        // button is clicked without taking the focus. Other buttons get the focus and a click, and
        // anything else gets only the focus.
        if (code & DLGC_STATIC) {
            // A label's mnemonic leads to the control after it.
            HWND next = GetNextDlgTabItem(root, control, FALSE);
            // GetNextDlgTabItem hands back its argument when no other tab stop qualifies, so the
            // focus then stays where it is.
            if (next && next != control)
                DialogSetFocus(root, next);
        } else if (IsPushButton(code)) {
            SendMessageW(control, BM_CLICK, 0, 0);
        } else if (code & (DLGC_BUTTON | DLGC_RADIOBUTTON)) {
            DialogSetFocus(root, control);
            SendMessageW(control, BM_CLICK, 0, 0);
        } else {
            DialogSetFocus(root, control);
        }
        return true;
    }
    return false;
}

// The dialog procedure receives the same WM_COMMAND a button click makes, with BN_CLICKED and the
// control, or null when no window has that id. A control that exists but is disabled gets a beep
// instead.
void Command(HWND root, int id)
{
    HWND control = ControlById(root, id);
    if (control && !IsWindowEnabled(control)) {
        MessageBeep(0);
        return;
    }
    SendMessageW(root, WM_COMMAND, MAKEWPARAM(id, BN_CLICKED), reinterpret_cast<LPARAM>(control));
}

// A focused push button inside the dialog answers Enter with its own id. Otherwise DM_GETDEFID is
// asked: its low word is used only when the high word is DC_HASDEFID, and IDOK is used otherwise.
void Enter(HWND root, HWND focus)
{
    if (focus && IsChild(root, focus) && IsPushButton(DialogCode(focus))) {
        Command(root, GetDlgCtrlID(focus));
        return;
    }
    LRESULT answer = SendMessageW(root, DM_GETDEFID, 0, 0);
    int id = HIWORD(static_cast<DWORD_PTR>(answer)) == DC_HASDEFID ? LOWORD(static_cast<DWORD_PTR>(answer)) : IDOK;
    Command(root, id);
}

// Every message the dialog does not consume ends here, so the caller of IsDialogMessageW must not
// translate or dispatch it again.
void Pass(MSG* message)
{
    TranslateMessage(message);
    DispatchMessageW(message);
}

} // namespace

// The message's key goes in wParam and the MSG itself in lParam, so a control can decide per key.
// With no message both are zero, and a null control answers 0.
LRESULT DialogCode(HWND control, const MSG* message)
{
    if (!control)
        return 0;
    return SendMessageW(control, WM_GETDLGCODE, message ? message->wParam : 0, reinterpret_cast<LPARAM>(message));
}

// Climbs from a page to the dialog that owns its navigation. For dialog D holding tab control T
// holding page P, T is skipped in favour of D. D is not WS_CHILD, so the loop stops there with D.
HWND NavigationRoot(HWND dialog)
{
    HWND root = dialog;
    while ((StyleOf(root) & WS_CHILD) && (ExStyleOf(root) & WS_EX_CONTROLPARENT)) {
        HWND parent = GetParent(root);
        if (!parent)
            break;
        // A page inside a container (a tab control) belongs to the dialog around the container.
        if (!(ExStyleOf(parent) & WS_EX_CONTROLPARENT) && (StyleOf(parent) & WS_CHILD) && GetParent(parent))
            parent = GetParent(parent);
        root = parent;
    }
    return root;
}

HWND FirstTabItem(HWND dialog) { return GetNextDlgTabItem(dialog, nullptr, FALSE); }

// The second argument is not read. The wanted button is the focused push button if there is one,
// else the control with the stored default id. It gains the default look only if it lacks it, and
// every other listed control showing that look loses it.
void UpdateDefaultButton(HWND dialog, HWND, HWND to)
{
    HWND root = NavigationRoot(dialog);
    auto state = DialogStateOf(root);
    HWND defaultButton = state && state->defId ? ControlById(root, state->defId) : nullptr;
    HWND wanted = to && IsPushButton(DialogCode(to)) ? to : defaultButton;
    for (HWND control : Controls(root)) {
        LRESULT code = DialogCode(control);
        if (control == wanted && (code & DLGC_UNDEFPUSHBUTTON))
            SendMessageW(control, BM_SETSTYLE, BS_DEFPUSHBUTTON, TRUE);
        else if (control != wanted && (code & DLGC_DEFPUSHBUTTON))
            SendMessageW(control, BM_SETSTYLE, BS_PUSHBUTTON, TRUE);
    }
}

// Controls reporting DLGC_HASSETSEL get all their text selected. The default look follows
// GetFocus() after the call rather than `control`, so it matches wherever the focus really is.
// lastFocus records the requested control either way.
void DialogSetFocus(HWND dialog, HWND control)
{
    if (DialogCode(control) & DLGC_HASSETSEL)
        SendMessageW(control, EM_SETSEL, 0, -1);
    HWND old = GetFocus();
    SetFocus(control);
    if (auto state = DialogStateOf(dialog))
        state->lastFocus = control;
    UpdateDefaultButton(dialog, old, GetFocus());
}

} // namespace platform::ui

using namespace platform::ui;

// Walks the dialog's navigation list, wrapping around, to the first visible, enabled WS_TABSTOP
// control. With n = 4 and no start, forward begins at 3, so step 1 gives (3 + 1) % 4 = 0. Backward
// begins at 0, so step 1 gives ((0 - 1) % 4 + 4) % 4 = 3. When nothing qualifies, the given
// control comes back, possibly null.
HWND GetNextDlgTabItem(HWND dialog, HWND control, BOOL previous)
{
    if (!IsWindow(dialog))
        return nullptr;
    auto controls = Controls(dialog);
    auto n = static_cast<std::ptrdiff_t>(controls.size());
    if (n == 0)
        return nullptr;
    std::ptrdiff_t start = control ? IndexOf(controls, control) : -1;
    if (start < 0)
        start = previous ? 0 : n - 1; // so the first step lands on the first (or last) control
    for (std::ptrdiff_t step = 1; step <= n; ++step) {
        HWND candidate = controls[static_cast<std::size_t>(((start + (previous ? -step : step)) % n + n) % n)];
        if (Usable(candidate) && (StyleOf(candidate) & WS_TABSTOP))
            return candidate;
    }
    return control;
}

HWND GetNextDlgGroupItem(HWND dialog, HWND control, BOOL previous)
{
    if (!IsWindow(dialog))
        return nullptr;
    auto controls = Controls(dialog);
    std::ptrdiff_t at = IndexOf(controls, control);
    // A control that is not in the list comes back unchanged.
    if (at < 0)
        return control ? control : nullptr;
    HWND parent = GetParent(controls[static_cast<std::size_t>(at)]);
    // The group: from the WS_GROUP control at or before this one to the one before the next
    // WS_GROUP control, among the same parent's controls.
    std::ptrdiff_t first = at;
    while (first > 0 && !(StyleOf(controls[static_cast<std::size_t>(first)]) & WS_GROUP)
        && GetParent(controls[static_cast<std::size_t>(first - 1)]) == parent)
        --first;
    std::ptrdiff_t last = at;
    auto n = static_cast<std::ptrdiff_t>(controls.size());
    while (last + 1 < n && !(StyleOf(controls[static_cast<std::size_t>(last + 1)]) & WS_GROUP)
        && GetParent(controls[static_cast<std::size_t>(last + 1)]) == parent)
        ++last;
    std::ptrdiff_t size = last - first + 1;
    // Take A(WS_GROUP), B, C, D(WS_GROUP) with B focused: first is 0, last is 2 and size is 3.
    // Backward step 1 gives ((1 - 0 - 1) % 3 + 3) % 3 = 0, which is A. Steps stop short of size,
    // so the loop never returns the control itself. A group of one, or one with no other usable
    // member, returns control.
    for (std::ptrdiff_t step = 1; step < size; ++step) {
        std::ptrdiff_t offset = ((at - first + (previous ? -step : step)) % size + size) % size;
        HWND candidate = controls[static_cast<std::size_t>(first + offset)];
        if (Usable(candidate))
            return candidate;
    }
    return control;
}

// Returns FALSE only for a missing message or one aimed outside the dialog. Every other message is
// either handled here or passed on through Pass, and TRUE comes back in both cases. Navigation
// works on NavigationRoot, so keys pressed in a nested page move across the whole dialog.
BOOL IsDialogMessageW(HWND dialog, LPMSG message)
{
    if (!message || !IsWindow(dialog))
        return FALSE;
    if (message->hwnd != dialog && !IsChild(dialog, message->hwnd))
        return FALSE;
    HWND root = NavigationRoot(dialog);
    HWND focus = GetFocus();
    switch (message->message) {
    case WM_KEYDOWN: {
        // The control receiving the key is asked with the message itself. A control that claims
        // the key makes it fall through to Pass.
        LRESULT code = DialogCode(message->hwnd, message);
        switch (message->wParam) {
        case VK_TAB:
            if (code & (DLGC_WANTTAB | DLGC_WANTMESSAGE))
                break;
            // GetKeyState reports a held key as a negative value, which selects the backward
            // direction for Shift+Tab.
            if (HWND next = GetNextDlgTabItem(root, focus, GetKeyState(VK_SHIFT) < 0); next && next != focus)
                DialogSetFocus(root, next);
            return TRUE;
        case VK_LEFT:
        case VK_UP:
        case VK_RIGHT:
        case VK_DOWN: {
            if (code & (DLGC_WANTARROWS | DLGC_WANTMESSAGE))
                break;
            bool back = message->wParam == VK_LEFT || message->wParam == VK_UP;
            HWND next = GetNextDlgGroupItem(root, focus, back);
            if (next && next != focus) {
                DialogSetFocus(root, next);
                // Moving onto a radio button chooses it.
                if (DialogCode(next) & DLGC_RADIOBUTTON)
                    SendMessageW(next, BM_CLICK, 0, 0);
            }
            return TRUE;
        }
        case VK_RETURN:
            if (code & DLGC_WANTMESSAGE)
                break;
            Enter(root, focus);
            return TRUE;
        case VK_ESCAPE:
            if (code & DLGC_WANTMESSAGE)
                break;
            // Escape goes through Command, so a disabled Cancel button only beeps.
            Command(root, IDCANCEL);
            return TRUE;
        default:
            break;
        }
        break;
    }
    case WM_SYSCHAR:
        // Alt with a letter arrives as WM_SYSCHAR. When no control has that mnemonic, it is passed
        // on like any other message.
        if (RunMnemonic(root, static_cast<char16_t>(message->wParam)))
            return TRUE;
        break;
    case WM_CHAR: {
        LRESULT code = DialogCode(message->hwnd, message);
        if (code & (DLGC_WANTCHARS | DLGC_WANTMESSAGE))
            break;
        // A letter typed where the control takes no characters works as a mnemonic.
        if (message->wParam > u' ' && RunMnemonic(root, static_cast<char16_t>(message->wParam)))
            return TRUE;
        break;
    }
    default:
        break;
    }
    Pass(message);
    // A click that moved the focus onto or off a push button moves the default look too.
    HWND now = GetFocus();
    if (now != focus && now && IsWindow(root) && IsChild(root, now))
        UpdateDefaultButton(root, focus, now);
    return TRUE;
}
