/*
 * Runs the up-down control's window procedure: arrow presses, a repeat timer, range and position
 * messages, and an optional buddy window. A press calls Step once, then again on each timer tick
 * while the pointer stays over the pressed arrow. Each step refreshes the position from the
 * buddy's text, lets the parent veto or change the delta, clamps or wraps the result, writes it
 * back to the buddy and reports it. With UDS_ARROWKEYS, the buddy's window procedure is replaced
 * by ArrowKeysBuddyProc, which finds the arrows and the original procedure through two window
 * properties. SetBuddy and ReleaseBuddy keep those properties and the procedure paired.
 */
#include "platform/controls/UpDown.h"

#include <algorithm>
#include <string>

#include "platform/controls/ControlClass.h"
#include "platform/controls/ControlSupport.h"
#include "platform/controls/UpDownPainter.h"
#include "platform/gdi/Rectangles.h"
#include "platform/user/DefWindowProc.h"
#include "platform/user/Input.h"
#include "platform/user/Messages.h"
#include "platform/user/ScrollBars.h"
#include "platform/user/Timers.h"
#include "platform/user/WindowData.h"
#include "platform/user/WindowGeometry.h"
#include "platform/user/WindowLifetime.h"
#include "platform/user/WindowTree.h"

namespace platform::ui {
namespace {

// A press steps once at once, again after 500 ms, then every 100 ms while held.
constexpr UINT_PTR RepeatTimer = 1;
constexpr UINT FirstRepeatDelay = 500;
constexpr UINT RepeatDelay = 100;

DWORD StyleOf(HWND hwnd) { return static_cast<DWORD>(GetWindowLongPtrW(hwnd, GWL_STYLE)); }

// The two ends may be given in either order (the default is 100 down to 0). Low and High sort
// them, and Clamp works in long long so an out-of-range value can be compared before it is
// narrowed.
int Low(const UpDownState& s) { return std::min(s.lower, s.upper); }
int High(const UpDownState& s) { return std::max(s.lower, s.upper); }
int Clamp(const UpDownState& s, long long value) { return static_cast<int>(std::clamp<long long>(value, Low(s), High(s))); }

bool ShowsInBuddy(HWND hwnd, const UpDownState& state)
{
    // The buddy only mirrors the position with UDS_SETBUDDYINT and while its handle still names a
    // window.
    return state.buddy && IsWindow(state.buddy) && (StyleOf(hwnd) & UDS_SETBUDDYINT);
}

std::u16string PositionText(int position, bool thousands)
{
    std::u16string digits;
    // Widened before negating so that INT_MIN turns positive without overflow.
    long long value = position;
    bool negative = value < 0;
    if (negative)
        value = -value;
    int count = 0;
    // Digits are built right to left. Before each fourth, seventh and later digit a comma goes in
    // front. For example, -1234567 builds 7, 67, 567, then 4,567 and so on, reaching 1,234,567 and
    // finally -1,234,567. The do-while makes zero come out as "0".
    do {
        if (thousands && count > 0 && count % 3 == 0)
            digits.insert(digits.begin(), u',');
        digits.insert(digits.begin(), static_cast<char16_t>(u'0' + value % 10));
        value /= 10;
        ++count;
    } while (value > 0);
    if (negative)
        digits.insert(digits.begin(), u'-');
    return digits;
}

// The buddy's number: digits with an optional sign and thousands separators, blanks around.
bool ParseBuddyText(const std::u16string& text, int& value)
{
    std::size_t i = 0;
    // Only spaces count as blanks, and only one leading minus is accepted. For example, " -1,234 "
    // gives -1234, while "12a" and a lone "-" fail.
    while (i < text.size() && text[i] == u' ')
        ++i;
    bool negative = i < text.size() && text[i] == u'-';
    if (negative)
        ++i;
    long long number = 0;
    bool any = false;
    for (; i < text.size(); ++i) {
        char16_t c = text[i];
        // Commas are skipped wherever they stand, so "1,2,3" reads as 123.
        if (c == u',')
            continue;
        if (c < u'0' || c > u'9')
            break;
        number = number * 10 + (c - u'0');
        // Stopping above 2147483647 keeps the long long from ever overflowing, and keeps the
        // negated result in int range.
        if (number > 0x7FFFFFFFLL)
            return false;
        any = true;
    }
    while (i < text.size() && text[i] == u' ')
        ++i;
    // Anything left after the trailing spaces, such as "12 3", makes the whole text invalid.
    if (!any || i != text.size())
        return false;
    value = static_cast<int>(negative ? -number : number);
    return true;
}

void ShowInBuddy(HWND hwnd, const UpDownState& state)
{
    if (ShowsInBuddy(hwnd, state))
        SetWindowTextW(state.buddy, PositionText(state.position, !(StyleOf(hwnd) & UDS_NOTHOUSANDS)).c_str());
}

// The position, taken again from the buddy's text when it shows it; false when that text is no number.
bool ReadPosition(HWND hwnd, UpDownState& state)
{
    if (!ShowsInBuddy(hwnd, state))
        return true;
    int value = 0;
    // On an invalid text the stored position is kept unchanged, so callers still have the last
    // good value.
    if (!ParseBuddyText(WindowTextOf(state.buddy), value))
        return false;
    state.position = Clamp(state, value);
    return true;
}

void Report(HWND hwnd, WORD code, int position)
{
    if (HWND parent = GetParent(hwnd)) {
        UINT message = (StyleOf(hwnd) & UDS_HORZ) ? WM_HSCROLL : WM_VSCROLL;
        // The position goes in the high word of wParam, cut to 16 bits; a 32-bit position above
        // 65535 reaches the parent truncated.
        SendMessageW(parent, message, MAKEWPARAM(code, static_cast<WORD>(position)), reinterpret_cast<LPARAM>(hwnd));
    }
}

// One step towards an end: the parent may refuse it; past an end the position stops there, or
// comes round to the other end with UDS_WRAP.
void Step(HWND hwnd, UpDownState& state, UpDownPart part)
{
    // The buddy may have been edited by hand, so its number is taken first. If it is not a number,
    // the last good position is used.
    ReadPosition(hwnd, state);
    int delta = part == UpDownPart::Increase ? 1 : -1;
    // Increase always moves towards upper. In the default range, lower 100 and upper 0, the up
    // arrow gives delta -1.
    if (state.lower > state.upper)
        delta = -delta;
    NMUPDOWN change{};
    change.iPos = state.position;
    change.iDelta = delta;
    // The parent sees the proposed delta and may change it in the record: the step below uses
    // change.iDelta as the parent left it. A non-zero reply cancels the step.
    if (NotifyParent(hwnd, UDN_DELTAPOS, &change.hdr) != 0)
        return;
    long long next = static_cast<long long>(state.position) + change.iDelta;
    // Past an end, UDS_WRAP jumps to the opposite end instead of clamping. In range 0..10, 10 + 1
    // becomes 0, and 0 - 1 becomes 10.
    if (next < Low(state) || next > High(state))
        next = (StyleOf(hwnd) & UDS_WRAP) ? (next < Low(state) ? High(state) : Low(state)) : Clamp(state, next);
    // A step pinned at an end changes nothing and sends no report.
    if (next == state.position)
        return;
    state.position = static_cast<int>(next);
    ShowInBuddy(hwnd, state);
    Report(hwnd, SB_THUMBPOSITION, state.position);
}

// UDS_ALIGNRIGHT and UDS_ALIGNLEFT set the arrows at the buddy's side, as tall as it, and take
// their width from it.
void AlignWithBuddy(HWND hwnd, const UpDownState& state)
{
    DWORD style = StyleOf(hwnd);
    if (!state.buddy || !IsWindow(state.buddy) || !(style & (UDS_ALIGNRIGHT | UDS_ALIGNLEFT)))
        return;
    HWND parent = GetParent(hwnd);
    RECT buddy;
    GetWindowRect(state.buddy, &buddy);
    // Converts the buddy's screen rectangle to the parent's client coordinates, which SetWindowPos
    // expects for a child window.
    MapWindowPoints(nullptr, parent, reinterpret_cast<POINT*>(&buddy), 2);
    RECT own;
    GetWindowRect(hwnd, &own);
    int width = own.right - own.left;
    // The arrows keep their own width and take it out of the buddy's. A buddy 100 wide beside
    // arrows 16 wide shrinks to 84, and with UDS_ALIGNRIGHT the arrows go at buddy.left + 84. The
    // result never goes below zero.
    int buddyWidth = std::max(0, static_cast<int>(buddy.right - buddy.left) - width);
    int height = buddy.bottom - buddy.top;
    if (style & UDS_ALIGNRIGHT) {
        SetWindowPos(state.buddy, nullptr, 0, 0, buddyWidth, height, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
        SetWindowPos(hwnd, nullptr, buddy.left + buddyWidth, buddy.top, width, height, SWP_NOZORDER | SWP_NOACTIVATE);
    } else {
        SetWindowPos(state.buddy, nullptr, buddy.left + width, buddy.top, buddyWidth, height, SWP_NOZORDER | SWP_NOACTIVATE);
        SetWindowPos(hwnd, nullptr, buddy.left, buddy.top, width, height, SWP_NOZORDER | SWP_NOACTIVATE);
    }
}

// UDS_ARROWKEYS: the buddy's Up and Down keys step the arrows. The buddy's procedure is replaced
// by one that passes everything else on, and put back when the arrows let the buddy go.
constexpr const WCHAR* BuddyArrowsProperty = u"BrimvaleUpDownArrows";
constexpr const WCHAR* BuddyProcProperty = u"BrimvaleUpDownBuddyProc";

LRESULT CALLBACK ArrowKeysBuddyProc(HWND buddy, UINT message, WPARAM wParam, LPARAM lParam);

void ReleaseBuddy(HWND buddy)
{
    if (!buddy || !IsWindow(buddy) || !GetPropW(buddy, BuddyProcProperty))
        return;
    RemovePropW(buddy, BuddyArrowsProperty);
    // A procedure put over ours later keeps calling ours, which then only passes messages on.
    if (reinterpret_cast<WNDPROC>(GetWindowLongPtrW(buddy, GWLP_WNDPROC)) == &ArrowKeysBuddyProc) {
        SetWindowLongPtrW(buddy, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(GetPropW(buddy, BuddyProcProperty)));
        RemovePropW(buddy, BuddyProcProperty);
    }
}

LRESULT CALLBACK ArrowKeysBuddyProc(HWND buddy, UINT message, WPARAM wParam, LPARAM lParam)
{
    // Both values are read on each message, so a buddy released or handed to other arrows is seen
    // at once.
    auto original = reinterpret_cast<WNDPROC>(GetPropW(buddy, BuddyProcProperty));
    auto arrows = static_cast<HWND>(GetPropW(buddy, BuddyArrowsProperty));
    UpDownState* state = arrows && IsWindow(arrows) ? ControlState<UpDownState>(arrows) : nullptr;
    bool arrowKey = wParam == VK_UP || wParam == VK_DOWN;
    if (state && arrowKey && message == WM_KEYDOWN) {
        Step(arrows, *state, wParam == VK_UP ? UpDownPart::Increase : UpDownPart::Decrease);
        return 0;
    }
    if (state && arrowKey && message == WM_KEYUP) {
        // Key release ends a keyboard step sequence with the same SB_ENDSCROLL a mouse release
        // sends.
        Report(arrows, SB_ENDSCROLL, state->position);
        return 0;
    }
    if (message == WM_NCDESTROY) {
        // The buddy is going away, so the arrows forget it. The original procedure was read above,
        // before its property is removed, so this last message still reaches it.
        if (state)
            state->buddy = nullptr;
        ReleaseBuddy(buddy);
        RemovePropW(buddy, BuddyProcProperty);
    }
    return original ? CallWindowProcW(original, buddy, message, wParam, lParam) : DefWindowProcW(buddy, message, wParam, lParam);
}

void TakeArrowKeys(HWND hwnd, HWND buddy)
{
    if (!(StyleOf(hwnd) & UDS_ARROWKEYS) || !buddy)
        return;
    // The property survives when another procedure was placed over ours. Only the arrows' handle
    // is updated then, so the procedure is not wrapped twice.
    if (GetPropW(buddy, BuddyProcProperty)) { // still ours from before, under another procedure
        SetPropW(buddy, BuddyArrowsProperty, hwnd);
        return;
    }
    auto original = GetWindowLongPtrW(buddy, GWLP_WNDPROC);
    SetPropW(buddy, BuddyProcProperty, reinterpret_cast<HANDLE>(original));
    SetPropW(buddy, BuddyArrowsProperty, hwnd);
    SetWindowLongPtrW(buddy, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&ArrowKeysBuddyProc));
}

HWND SetBuddy(HWND hwnd, UpDownState& state, HWND buddy)
{
    HWND previous = state.buddy;
    // The old buddy gets its own procedure back before the new one is hooked. Setting the same
    // buddy again releases it and then takes it anew.
    ReleaseBuddy(previous);
    state.buddy = buddy && IsWindow(buddy) ? buddy : nullptr;
    TakeArrowKeys(hwnd, state.buddy);
    AlignWithBuddy(hwnd, state);
    // Returns the previous buddy, which may be null, as UDM_SETBUDDY's result.
    ShowInBuddy(hwnd, state);
    return previous;
}

void EndPress(HWND hwnd, UpDownState& state)
{
    // The return for an unpressed state makes a second call harmless, so WM_LBUTTONUP followed by
    // WM_CAPTURECHANGED sends only one SB_ENDSCROLL.
    if (state.pressed == UpDownPart::None)
        return;
    state.pressed = UpDownPart::None;
    state.pressedInside = false;
    KillTimer(hwnd, RepeatTimer);
    InvalidateRect(hwnd, nullptr, TRUE);
    Report(hwnd, SB_ENDSCROLL, state.position);
}

UpDownPart PartAt(HWND hwnd, LPARAM lParam)
{
    RECT client;
    GetClientRect(hwnd, &client);
    return UpDownPartAt(client, StyleOf(hwnd), POINT{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)});
}

LRESULT SetPosition(HWND hwnd, UpDownState& state, long long value)
{
    ReadPosition(hwnd, state);
    int previous = state.position;
    state.position = Clamp(state, value);
    ShowInBuddy(hwnd, state);
    // Returns the position as it stood after refreshing it from the buddy, not the value the
    // caller passed in.
    return previous;
}

} // namespace

RECT UpDownPartRect(const RECT& client, DWORD style, UpDownPart part)
{
    RECT rect = client;
    // The client is split in half: vertically the Increase arrow is the top half, horizontally the
    // Decrease arrow is the left half. For a client 0..20 high, middle is 10, so Increase covers
    // [0,10) and Decrease covers [10,20).
    if (style & UDS_HORZ) {
        int middle = client.left + (client.right - client.left) / 2;
        (part == UpDownPart::Decrease ? rect.right : rect.left) = middle;
    } else {
        int middle = client.top + (client.bottom - client.top) / 2;
        (part == UpDownPart::Increase ? rect.bottom : rect.top) = middle;
    }
    return rect;
}

UpDownPart UpDownPartAt(const RECT& client, DWORD style, POINT point)
{
    for (UpDownPart part : {UpDownPart::Increase, UpDownPart::Decrease}) {
        RECT rect = UpDownPartRect(client, style, part);
        // PtInRect excludes the right and bottom edges, so a point on the middle line belongs to
        // the second half.
        if (PtInRect(&rect, point))
            return part;
    }
    return UpDownPart::None;
}

LRESULT UpDownProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    UpDownState* state = TrackControlState<UpDownState>(hwnd, message);
    if (!state)
        return DefWindowProcW(hwnd, message, wParam, lParam);
    switch (message) {
    case WM_CREATE:
        if (StyleOf(hwnd) & UDS_AUTOBUDDY)
            SetBuddy(hwnd, *state, GetWindow(hwnd, GW_HWNDPREV));
        break;
    case WM_DESTROY:
        ReleaseBuddy(state->buddy);
        state->buddy = nullptr;
        break;
    case UDM_SETRANGE:
        // The 16-bit form packs upper in the low word and lower in the high word, each
        // sign-extended through SHORT. UDM_GETRANGE packs them the same way back.
        state->upper = static_cast<SHORT>(LOWORD(static_cast<DWORD_PTR>(lParam)));
        state->lower = static_cast<SHORT>(HIWORD(static_cast<DWORD_PTR>(lParam)));
        // A new range pulls the current position inside it.
        state->position = Clamp(*state, state->position);
        InvalidateRect(hwnd, nullptr, TRUE);
        return 0;
    case UDM_GETRANGE:
        return static_cast<LRESULT>(static_cast<DWORD>(MAKELONG(static_cast<WORD>(state->upper), static_cast<WORD>(state->lower))));
    case UDM_SETRANGE32:
        state->lower = static_cast<int>(wParam);
        state->upper = static_cast<int>(lParam);
        state->position = Clamp(*state, state->position);
        InvalidateRect(hwnd, nullptr, TRUE);
        return 0;
    case UDM_GETRANGE32:
        if (auto* low = reinterpret_cast<int*>(wParam))
            *low = state->lower;
        if (auto* high = reinterpret_cast<int*>(lParam))
            *high = state->upper;
        return 0;
    case UDM_SETPOS:
        // The new position comes sign-extended from lParam's low word, and the previous position
        // is returned cut to 16 bits.
        return static_cast<WORD>(SetPosition(hwnd, *state, static_cast<SHORT>(LOWORD(static_cast<DWORD_PTR>(lParam)))));
    case UDM_SETPOS32:
        return SetPosition(hwnd, *state, static_cast<int>(lParam));
    case UDM_GETPOS: {
        // The high word tells a buddy text that is no number; the low word is the last good position.
        bool ok = ReadPosition(hwnd, *state);
        return static_cast<LRESULT>(static_cast<DWORD>(MAKELONG(static_cast<WORD>(state->position), ok ? 0 : 1)));
    }
    case UDM_GETPOS32: {
        bool ok = ReadPosition(hwnd, *state);
        if (auto* error = reinterpret_cast<BOOL*>(lParam))
            *error = ok ? FALSE : TRUE;
        return state->position;
    }
    case UDM_SETBUDDY:
        return reinterpret_cast<LRESULT>(SetBuddy(hwnd, *state, reinterpret_cast<HWND>(wParam)));
    case UDM_GETBUDDY:
        return reinterpret_cast<LRESULT>(state->buddy);
    case UDM_SETBASE:
        // Only decimal is kept. A request for base 10 or 16 reports 10 as the old base; any other
        // base is refused with 0.
        return wParam == 10 || wParam == 16 ? 10 : 0;
    case UDM_GETBASE:
        return 10;
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK: {
        UpDownPart part = PartAt(hwnd, lParam);
        // A press outside both arrows, or on a disabled control, neither captures nor steps.
        if (part == UpDownPart::None || !IsWindowEnabled(hwnd))
            return 0;
        state->pressed = part;
        state->pressedInside = true;
        // Capture keeps the mouse moves and the release coming while the pointer leaves the
        // control.
        SetCapture(hwnd);
        InvalidateRect(hwnd, nullptr, TRUE);
        Step(hwnd, *state, part);
        SetTimer(hwnd, RepeatTimer, FirstRepeatDelay, nullptr);
        return 0;
    }
    case WM_MOUSEMOVE:
        if (state->pressed != UpDownPart::None) {
            // Leaving the arrow only pauses the repeat and raises the button; coming back over it
            // resumes both.
            bool inside = PartAt(hwnd, lParam) == state->pressed;
            if (inside != state->pressedInside) {
                state->pressedInside = inside;
                InvalidateRect(hwnd, nullptr, TRUE);
            }
        }
        return 0;
    case WM_TIMER:
        if (wParam == RepeatTimer) {
            if (state->pressed != UpDownPart::None && state->pressedInside) {
                Step(hwnd, *state, state->pressed);
                // Replaces the 500 ms first delay with the 100 ms repeat after the first tick.
                SetTimer(hwnd, RepeatTimer, RepeatDelay, nullptr);
            }
            return 0;
        }
        break;
    case WM_LBUTTONUP:
        if (state->pressed != UpDownPart::None) {
            // EndPress runs before ReleaseCapture, so the WM_CAPTURECHANGED that follows finds no
            // press and reports nothing.
            EndPress(hwnd, *state);
            ReleaseCapture();
        }
        return 0;
    case WM_CAPTURECHANGED:
        EndPress(hwnd, *state);
        return 0;
    case WM_ENABLE:
        InvalidateRect(hwnd, nullptr, TRUE);
        return 0;
    case WM_ERASEBKGND:
        // Claims the background as erased and leaves all drawing to WM_PAINT.
        return 1;
    case WM_PAINT:
        PaintClient(hwnd, [&](HDC dc, const RECT& client) { PaintUpDown(dc, client, StyleOf(hwnd), *state, IsWindowEnabled(hwnd)); });
        return 0;
    default:
        break;
    }
    return DefWindowProcW(hwnd, message, wParam, lParam);
}

bool RegisterUpDownClass()
{
    // The arrows' halves depend on the client size, so any resize in either direction repaints the
    // whole control.
    return RegisterControlClass(UPDOWN_CLASSW, UpDownProc, CS_HREDRAW | CS_VREDRAW);
}

} // namespace platform::ui
