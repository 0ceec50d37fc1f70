/*
 * Implements the behaviour of a push button, check box, radio button or group box window. The
 * window procedure keeps one ButtonState per window and turns mouse, space-bar and BM_ messages
 * into changes of it. Every change to pushed or check goes through SetPushed or SetCheck, and both
 * repaint at once through PaintNow. WM_PAINT redraws the whole button through the same Paint,
 * which gathers state and style into a ButtonLook for the painter, or sends WM_DRAWITEM to the
 * parent for owner-drawn buttons. A finished press calls Click, which applies the automatic check
 * rules and then sends BN_CLICKED.
 */
#include "platform/controls/Button.h"

#include <vector>

#include "platform/controls/ButtonPainter.h"
#include "platform/controls/ControlClass.h"
#include "platform/controls/ControlSupport.h"
#include "platform/controls/Controls.h"
#include "platform/gdi/DeviceContext.h"
#include "platform/gdi/Rectangles.h"
#include "platform/user/User.h"
#include "platform/user/WindowDC.h"

namespace platform::ui {
namespace {

// Reached through StateOf. mouseDown and spaceDown record which input started the current press,
// so only the release of that same input can click. pushed is what is drawn: it drops while the
// mouse is dragged outside even though mouseDown stays set.
struct ButtonState {
    // SetCheck keeps this at BST_UNCHECKED, BST_CHECKED or, for three-state types only,
    // BST_INDETERMINATE. Non-check types never change it.
    WPARAM check = BST_UNCHECKED;
    bool pushed = false;
    bool focused = false;
    bool mouseDown = false; // the mouse holds the button (with the capture)
    bool spaceDown = false; // the space bar holds the button
};

// Every caller treats a null result as "no state" and does nothing.
ButtonState* StateOf(HWND hwnd) { return ControlState<ButtonState>(hwnd); }

DWORD StyleOf(HWND hwnd) { return static_cast<DWORD>(GetWindowLongPtrW(hwnd, GWL_STYLE)); }

DWORD TypeOf(HWND hwnd) { return StyleOf(hwnd) & BS_TYPEMASK; }

bool IsRadioType(DWORD type) { return type == BS_RADIOBUTTON || type == BS_AUTORADIOBUTTON; }

bool IsCheckType(DWORD type)
{
    return type == BS_CHECKBOX || type == BS_AUTOCHECKBOX || type == BS_3STATE || type == BS_AUTO3STATE
        || IsRadioType(type);
}

bool IsThreeState(DWORD type) { return type == BS_3STATE || type == BS_AUTO3STATE; }

// Example: BS_AUTOCHECKBOX and BS_GROUPBOX ask with WM_CTLCOLORSTATIC, while BS_PUSHBUTTON,
// BS_OWNERDRAW and any other type ask with WM_CTLCOLORBTN.
UINT ColourMessageFor(DWORD type)
{
    return IsCheckType(type) || type == BS_GROUPBOX ? WM_CTLCOLORSTATIC : WM_CTLCOLORBTN;
}

void Paint(HWND hwnd, HDC dc, UINT action)
{
    ButtonState* state = StateOf(hwnd);
    if (!state)
        return;
    RECT client;
    GetClientRect(hwnd, &client);
    DWORD style = StyleOf(hwnd);
    DWORD type = style & BS_TYPEMASK;
    // The brush is fetched before the owner-draw branch, so owner-drawn buttons also get the
    // colour message. The text colour the parent sets on dc is read back into the look below.
    HBRUSH brush = ControlBrush(hwnd, dc, ColourMessageFor(type));
    bool enabled = IsWindowEnabled(hwnd) != FALSE;
    if (type == BS_OWNERDRAW) {
        // The ODS_ flags mirror the state. Example: pushed, focused and disabled gives
        // ODS_SELECTED | ODS_FOCUS | ODS_DISABLED.
        SendDrawItem(hwnd, dc, ODT_BUTTON, action,
            (state->pushed ? ODS_SELECTED : 0) | (state->focused ? ODS_FOCUS : 0) | (enabled ? 0 : ODS_DISABLED));
        return;
    }
    // Kept in a local so it outlives PaintButton, because look.text is only a view into it.
    std::u16string text = WindowTextOf(hwnd);
    ButtonLook look;
    look.style = style;
    look.check = state->check;
    look.pushed = state->pushed;
    look.focused = state->focused;
    look.enabled = enabled;
    look.text = text;
    look.font = StandardControlFont(hwnd);
    look.background = brush;
    look.textColour = GetTextColor(dc);
    PaintButton(dc, client, look);
}

// State changes show at once, as the user holds the button.
void PaintNow(HWND hwnd, UINT action)
{
    // A hidden button skips drawing. Its state has still changed, and the next WM_PAINT shows it.
    if (!IsWindowVisible(hwnd))
        return;
    HDC dc = GetDC(hwnd);
    if (!dc)
        return;
    Paint(hwnd, dc, action);
    ReleaseDC(hwnd, dc);
}

// Repaints only on a real change, so repeated WM_MOUSEMOVE messages inside the pressed button draw
// nothing.
void SetPushed(HWND hwnd, bool pushed)
{
    ButtonState* state = StateOf(hwnd);
    if (!state || state->pushed == pushed)
        return;
    state->pushed = pushed;
    PaintNow(hwnd, ODA_SELECT);
}

// The radio buttons grouped with this one: its siblings from the group's first (the nearest
// WS_GROUP at or before it) up to the next WS_GROUP.
std::vector<HWND> GroupOf(HWND hwnd)
{
    // Walks back through earlier siblings until one has WS_GROUP. If none has it, the first
    // sibling starts the group.
    HWND first = hwnd;
    while (!(StyleOf(first) & WS_GROUP)) {
        HWND previous = GetWindow(first, GW_HWNDPREV);
        if (!previous)
            break;
        first = previous;
    }
    std::vector<HWND> group;
    // The starting window is kept even though it has WS_GROUP, and the next sibling with WS_GROUP
    // ends the group. Example: for siblings A(WS_GROUP), B, C, D(WS_GROUP), the group of C is A,
    // B, C. Non-radio siblings are included here and are filtered by the caller.
    for (HWND each = first; each; each = GetWindow(each, GW_HWNDNEXT)) {
        if (each != first && (StyleOf(each) & WS_GROUP))
            break;
        group.push_back(each);
    }
    return group;
}

void Click(HWND hwnd)
{
    DWORD type = TypeOf(hwnd);
    ButtonState* state = StateOf(hwnd);
    if (!state)
        return;
    switch (type) {
    case BS_AUTOCHECKBOX:
        // The check goes through BM_SETCHECK to this window procedure, so SetCheck's clamping and
        // tab-stop handling apply just as for a check set from outside.
        SendMessageW(hwnd, BM_SETCHECK, state->check == BST_UNCHECKED ? BST_CHECKED : BST_UNCHECKED, 0);
        break;
    case BS_AUTO3STATE:
        // Cycles 0, 1, 2, 0: unchecked, checked, indeterminate.
        SendMessageW(hwnd, BM_SETCHECK, (state->check + 1) % 3, 0);
        break;
    case BS_AUTORADIOBUTTON:
        // The clicked button is checked first. The loop then unchecks only the siblings that
        // answer WM_GETDLGCODE as radio buttons, so other controls in the group keep their state.
        SendMessageW(hwnd, BM_SETCHECK, BST_CHECKED, 0);
        // One radio button of a group is checked, whether the others can be seen or not.
        for (HWND other : GroupOf(hwnd))
            if (other != hwnd && (SendMessageW(other, WM_GETDLGCODE, 0, 0) & DLGC_RADIOBUTTON))
                SendMessageW(other, BM_SETCHECK, BST_UNCHECKED, 0);
        break;
    default:
        break;
    }
    // Sent for every type, and after the check has changed, so the parent reads the new state.
    CommandToParent(hwnd, BN_CLICKED);
}

void SetCheck(HWND hwnd, WPARAM check)
{
    ButtonState* state = StateOf(hwnd);
    DWORD type = TypeOf(hwnd);
    // Non-check types ignore BM_SETCHECK.
    if (!state || !IsCheckType(type))
        return;
    // Example: BM_SETCHECK with 5 sets BST_INDETERMINATE on a three-state box but BST_CHECKED on a
    // two-state one.
    if (IsThreeState(type))
        check = check > BST_INDETERMINATE ? BST_INDETERMINATE : check;
    else
        check = check != BST_UNCHECKED ? BST_CHECKED : BST_UNCHECKED;
    // This runs before the equality test below, so the tab stop is corrected even when the check
    // value does not change.
    if (IsRadioType(type)) {
        // Tab lands on the group's checked radio button.
        DWORD style = StyleOf(hwnd);
        DWORD wanted = check == BST_CHECKED ? (style | WS_TABSTOP) : (style & ~WS_TABSTOP);
        if (wanted != style)
            SetWindowLongPtrW(hwnd, GWL_STYLE, static_cast<LONG_PTR>(wanted));
    }
    if (state->check == check)
        return;
    state->check = check;
    PaintNow(hwnd, ODA_DRAWENTIRE);
}

// The press ends without a click (focus or capture lost).
void CancelPress(HWND hwnd)
{
    ButtonState* state = StateOf(hwnd);
    if (!state)
        return;
    // Capture is released only if this button took it for a mouse press. A space-bar press holds
    // no capture.
    bool hadCapture = state->mouseDown;
    state->mouseDown = false;
    state->spaceDown = false;
    if (hadCapture && GetCapture() == hwnd)
        ReleaseCapture();
    SetPushed(hwnd, false);
}

POINT PointOf(LPARAM lParam) { return POINT{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)}; }

// Mouse messages carry client coordinates. PtInRect leaves out the right and bottom edges.
bool Inside(HWND hwnd, LPARAM lParam)
{
    RECT client;
    GetClientRect(hwnd, &client);
    return PtInRect(&client, PointOf(lParam)) != FALSE;
}

// Tells the dialog manager which buttons are push buttons and which of them is the default, which
// are radio buttons, and that a group box counts as static.
LRESULT DialogCode(HWND hwnd)
{
    switch (TypeOf(hwnd)) {
    case BS_PUSHBUTTON:
    case BS_PUSHBOX:
    case BS_USERBUTTON:
        return DLGC_BUTTON | DLGC_UNDEFPUSHBUTTON;
    case BS_DEFPUSHBUTTON:
        return DLGC_BUTTON | DLGC_DEFPUSHBUTTON;
    case BS_RADIOBUTTON:
    case BS_AUTORADIOBUTTON:
        return DLGC_BUTTON | DLGC_RADIOBUTTON;
    case BS_GROUPBOX:
        return DLGC_STATIC;
    default:
        return DLGC_BUTTON;
    }
}

} // namespace

LRESULT ButtonWindowProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    // Runs for every message before the switch. state may be null, and each case that uses it
    // checks.
    ButtonState* state = TrackControlState<ButtonState>(hwnd, message);
    switch (message) {
    case WM_GETDLGCODE:
        return DialogCode(hwnd);
    case WM_NCHITTEST:
        // A group box lets the mouse through to what it frames.
        if (TypeOf(hwnd) == BS_GROUPBOX)
            return HTTRANSPARENT;
        return DefWindowProcW(hwnd, message, wParam, lParam);
    // Reports the background as erased without drawing anything, so painting happens only in
    // WM_PAINT.
    case WM_ERASEBKGND:
        return TRUE;
    case WM_PAINT:
        PaintClient(hwnd, [hwnd](HDC dc, const RECT&) { Paint(hwnd, dc, ODA_DRAWENTIRE); });
        return 0;
    case WM_SETTEXT: {
        LRESULT result = DefWindowProcW(hwnd, message, wParam, lParam);
        HWND parent = GetParent(hwnd);
        if (TypeOf(hwnd) == BS_GROUPBOX && parent) {
            // A shorter caption uncovers frame the box does not erase: the parent paints the
            // whole box again, and the controls inside it after.
            RECT box;
            GetWindowRect(hwnd, &box);
            // Two points are mapped, so the screen rectangle becomes a rectangle in the parent's
            // client coordinates.
            MapWindowPoints(nullptr, parent, reinterpret_cast<POINT*>(&box), 2);
            InvalidateRect(parent, &box, TRUE);
        }
        InvalidateRect(hwnd, nullptr, TRUE);
        return result;
    }
    case WM_ENABLE:
        // Disabling the button in the middle of a press drops the press without a click.
        if (!wParam)
            CancelPress(hwnd);
        InvalidateRect(hwnd, nullptr, TRUE);
        return 0;
    case WM_SETFOCUS:
        if (state) {
            state->focused = true;
            PaintNow(hwnd, ODA_FOCUS);
            if (StyleOf(hwnd) & BS_NOTIFY)
                CommandToParent(hwnd, BN_SETFOCUS);
        }
        return 0;
    case WM_KILLFOCUS:
        if (state) {
            state->focused = false;
            // Losing focus cancels a held press, by mouse or by space bar, so no click follows.
            if (state->mouseDown || state->spaceDown)
                CancelPress(hwnd);
            PaintNow(hwnd, ODA_FOCUS);
            if (StyleOf(hwnd) & BS_NOTIFY)
                CommandToParent(hwnd, BN_KILLFOCUS);
        }
        return 0;
    case WM_LBUTTONDBLCLK: {
        DWORD type = TypeOf(hwnd);
        // For any other type the double click falls through to WM_LBUTTONDOWN and starts a normal
        // press, so a quick second click on a push button or check box clicks it again.
        if (IsRadioType(type) || type == BS_OWNERDRAW || (StyleOf(hwnd) & BS_NOTIFY)) {
            CommandToParent(hwnd, BN_DOUBLECLICKED);
            return 0;
        }
        [[fallthrough]];
    }
    case WM_LBUTTONDOWN:
        if (!state || TypeOf(hwnd) == BS_GROUPBOX || !IsWindowEnabled(hwnd))
            return 0;
        // The capture keeps WM_MOUSEMOVE and WM_LBUTTONUP arriving after the mouse leaves the
        // button.
        SetCapture(hwnd);
        if (GetFocus() != hwnd)
            SetFocus(hwnd);
        state->mouseDown = true;
        SetPushed(hwnd, true);
        return 0;
    case WM_MOUSEMOVE:
        // Dragging out of the button raises it, and dragging back in pushes it again, with no
        // click in between.
        if (state && state->mouseDown && GetCapture() == hwnd)
            SetPushed(hwnd, Inside(hwnd, lParam));
        return 0;
    case WM_LBUTTONUP: {
        if (!state || !state->mouseDown)
            return 0;
        // Cleared before ReleaseCapture. The WM_CAPTURECHANGED that the release produces then
        // finds mouseDown false and does not cancel a press that is about to click.
        state->mouseDown = false;
        bool inside = Inside(hwnd, lParam);
        if (GetCapture() == hwnd)
            ReleaseCapture();
        bool wasPushed = state->pushed;
        SetPushed(hwnd, false);
        // A click needs both the release inside the button and the button still pushed.
        if (inside && wasPushed)
            Click(hwnd);
        return 0;
    }
    case WM_CAPTURECHANGED:
        // lParam is the window gaining the capture. Another window taking it ends the press.
        if (state && state->mouseDown && reinterpret_cast<HWND>(lParam) != hwnd)
            CancelPress(hwnd);
        return 0;
    case WM_KEYDOWN:
        // Only the first press of the space bar counts, not its repeats.
        if (state && wParam == VK_SPACE && !(lParam & (1 << 30)) && !state->mouseDown && TypeOf(hwnd) != BS_GROUPBOX) {
            state->spaceDown = true;
            SetPushed(hwnd, true);
        }
        return 0;
    case WM_KEYUP:
        if (state && wParam == VK_SPACE && state->spaceDown) {
            state->spaceDown = false;
            bool wasPushed = state->pushed;
            SetPushed(hwnd, false);
            if (wasPushed)
                Click(hwnd);
        }
        return 0;
    case BM_GETCHECK:
        return state && IsCheckType(TypeOf(hwnd)) ? static_cast<LRESULT>(state->check) : BST_UNCHECKED;
    case BM_SETCHECK:
        SetCheck(hwnd, wParam);
        return 0;
    case BM_GETSTATE:
        if (!state)
            return 0;
        // Example: a checked, pushed, focused check box returns 1 | BST_PUSHED | BST_FOCUS = 0x0D.
        return static_cast<LRESULT>((IsCheckType(TypeOf(hwnd)) ? state->check : 0) | (state->pushed ? BST_PUSHED : 0)
            | (state->focused ? BST_FOCUS : 0));
    case BM_SETSTATE:
        // Changes only the look; no click follows.
        SetPushed(hwnd, wParam != 0);
        return 0;
    case BM_SETSTYLE: {
        DWORD style = StyleOf(hwnd);
        // Only the type bits are replaced. A non-zero low word of lParam asks for a redraw.
        DWORD wanted = (style & ~BS_TYPEMASK) | (static_cast<DWORD>(wParam) & BS_TYPEMASK);
        if (wanted != style)
            SetWindowLongPtrW(hwnd, GWL_STYLE, static_cast<LONG_PTR>(wanted));
        if (LOWORD(static_cast<DWORD_PTR>(lParam)))
            InvalidateRect(hwnd, nullptr, TRUE);
        return 0;
    }
    case BM_CLICK:
        if (IsWindowEnabled(hwnd)) {
            // Coordinates 0,0 lie inside any non-empty client area, so the release clicks.
            // WM_LBUTTONDOWN checks again that the button is enabled.
            SendMessageW(hwnd, WM_LBUTTONDOWN, MK_LBUTTON, 0);
            SendMessageW(hwnd, WM_LBUTTONUP, 0, 0);
        }
        return 0;
    default:
        return DefWindowProcW(hwnd, message, wParam, lParam);
    }
}

void RegisterButtonClass()
{
    // CS_DBLCLKS is what makes the window receive WM_LBUTTONDBLCLK.
    RegisterControlClass(u"Button", ButtonWindowProc, CS_DBLCLKS);
}

} // namespace platform::ui
