/*
 * A time picker control. Its window procedure keeps a DateTimePickerState for each window, lays
 * out the locale's time picture as segments of text, and edits the selected field from keys,
 * digits, clicks and an optional up-down child. Every handler that needs positions calls
 * LayoutPicker afresh rather than storing them. state.selected counts only field segments, so it
 * is mapped through FieldSegments before use. Changes made by the user redraw the control and send
 * DTN_DATETIMECHANGE to the parent, while DTM_SETSYSTEMTIME only redraws.
 */
#include "platform/controls/DateTimePicker.h"

#include <algorithm>

#include "platform/base/EnvironmentProfile.h"
#include "platform/base/LocaleFormats.h"
#include "platform/base/Time.h"
#include "platform/controls/ControlClass.h"
#include "platform/controls/ControlSupport.h"
#include "platform/controls/DateTimePickerPainter.h"
#include "platform/gdi/DeviceContext.h"
#include "platform/gdi/GdiObjects.h"
#include "platform/gdi/TextDrawing.h"
#include "platform/user/DefWindowProc.h"
#include "platform/user/Input.h"
#include "platform/user/Messages.h"
#include "platform/user/WindowDC.h"
#include "platform/user/WindowGeometry.h"
#include "platform/user/WindowLifetime.h"

namespace platform::ui {
namespace {

// The control id given to the up-down child.
constexpr int ArrowsId = 1;
constexpr int EdgeWidth = 2;
constexpr int TextIndent = 2;
// The dialog code asking for arrow keys and characters, so that a dialog passes them to the picker
// instead of using them for navigation.
constexpr LRESULT WantArrowsAndChars = 0x0001 | 0x0080;

DWORD StyleOf(HWND hwnd) { return static_cast<DWORD>(GetWindowLongPtrW(hwnd, GWL_STYLE)); }
DWORD ExStyleOf(HWND hwnd) { return static_cast<DWORD>(GetWindowLongPtrW(hwnd, GWL_EXSTYLE)); }

// A window with a border of its own needs no edge drawn inside it.
bool DrawsOwnEdge(HWND hwnd) { return !(StyleOf(hwnd) & WS_BORDER) && !(ExStyleOf(hwnd) & WS_EX_CLIENTEDGE); }

// The room kept for the arrows is the width of a vertical scroll bar, and only with DTS_UPDOWN.
int ArrowsWidth(HWND hwnd) { return (StyleOf(hwnd) & DTS_UPDOWN) ? GetSystemMetrics(SM_CXVSCROLL) : 0; }

TimeField FieldOf(char16_t letter)
{
    // Both hour letters mean the hour, and TypeDigit tells 12-hour ('h') from 24-hour by the
    // letter. Any other letter, including 0 for literal text, is plain text.
    switch (letter) {
    case u'h':
    case u'H': return TimeField::Hour;
    case u'm': return TimeField::Minute;
    case u's': return TimeField::Second;
    case u't': return TimeField::Marker;
    default: return TimeField::Text;
    }
}

std::vector<int> FieldSegments(const std::vector<PickerSegment>& segments)
{
    // These are the indices into `segments` of the editable ones, and state.selected is a position
    // in this list.
    std::vector<int> fields;
    for (int i = 0; i < static_cast<int>(segments.size()); ++i)
        if (segments[static_cast<size_t>(i)].field != TimeField::Text)
            fields.push_back(i);
    return fields;
}

void Notify(HWND hwnd, const DateTimePickerState& state)
{
    NMDATETIMECHANGE change{};
    change.dwFlags = state.none ? GDT_NONE : GDT_VALID;
    change.st = state.time;
    NotifyParent(hwnd, DTN_DATETIMECHANGE, &change.nmhdr);
}

// The selected field's picture letter, or 0 when the picture has no fields.
const PickerSegment* SelectedField(const std::vector<PickerSegment>& segments, const DateTimePickerState& state)
{
    auto fields = FieldSegments(segments);
    if (fields.empty())
        return nullptr;
    // An out-of-range selection is clamped to the nearest end field.
    return &segments[static_cast<size_t>(fields[static_cast<size_t>(std::clamp(state.selected, 0, static_cast<int>(fields.size()) - 1))])];
}

// A new time from the user: kept, drawn and told, when it differs.
void Change(HWND hwnd, DateTimePickerState& state, const SYSTEMTIME& time)
{
    // Only the hour, minute and second are compared; an equal time neither redraws nor notifies,
    // so edits that change nothing stay silent.
    if (time.wHour == state.time.wHour && time.wMinute == state.time.wMinute && time.wSecond == state.time.wSecond)
        return;
    state.time = time;
    InvalidateRect(hwnd, nullptr, TRUE);
    Notify(hwnd, state);
}

void StepField(HWND hwnd, DateTimePickerState& state, int delta)
{
    auto segments = LayoutPicker(hwnd, state);
    const PickerSegment* field = SelectedField(segments, state);
    if (!field)
        return;
    // Stepping abandons a half-typed two-digit value.
    state.pendingDigit = -1;
    SYSTEMTIME t = state.time;
    switch (field->field) {
    // Adding the modulus before the remainder keeps a step down from zero positive: hour 0 with
    // step -1 gives (0+24-1)%24 = 23.
    case TimeField::Hour: t.wHour = static_cast<WORD>((t.wHour + 24 + delta) % 24); break;
    case TimeField::Minute: t.wMinute = static_cast<WORD>((t.wMinute + 60 + delta) % 60); break;
    case TimeField::Second: t.wSecond = static_cast<WORD>((t.wSecond + 60 + delta) % 60); break;
    // The marker field swaps morning and afternoon by moving the hour 12 either way, so 9 becomes
    // 21 and 21 becomes 9.
    case TimeField::Marker: t.wHour = static_cast<WORD>((t.wHour + 12) % 24); break;
    case TimeField::Text: break;
    }
    Change(hwnd, state, t);
}

void MoveSelection(HWND hwnd, DateTimePickerState& state, int delta)
{
    auto fields = FieldSegments(LayoutPicker(hwnd, state));
    if (fields.empty())
        return;
    int count = static_cast<int>(fields.size());
    // The selection wraps both ways: with 3 fields, stepping left from 0 gives (0-1+3)%3 = 2.
    state.selected = (std::clamp(state.selected, 0, count - 1) + delta + count) % count;
    state.pendingDigit = -1;
    InvalidateRect(hwnd, nullptr, TRUE);
}

// Digits fill the field: a first digit that could begin a two-digit value waits for a second.
void TypeDigit(HWND hwnd, DateTimePickerState& state, int digit)
{
    auto segments = LayoutPicker(hwnd, state);
    const PickerSegment* field = SelectedField(segments, state);
    if (!field || (field->field != TimeField::Hour && field->field != TimeField::Minute && field->field != TimeField::Second))
        return;
    // A lower-case h field is a 12-hour field typed as 1 to 12; other hour fields take 0 to 23,
    // and minutes and seconds take 0 to 59.
    bool twelve = field->field == TimeField::Hour && field->letter == u'h';
    int low = twelve ? 1 : 0;
    int high = field->field == TimeField::Hour ? (twelve ? 12 : 23) : 59;
    int value = state.pendingDigit >= 0 ? state.pendingDigit * 10 + digit : digit;
    if (value > high)
        value = digit;
    // A digit waits for a second one only when ten times it can still fit. For 'H', 2 waits (20 ≤
    // 23) but 5 does not. Typing 2 then 3 sets 23; typing 2 then 5 gives 25, which is too high, so
    // the 5 stands alone and waits for nothing.
    state.pendingDigit = state.pendingDigit < 0 && digit * 10 <= high ? digit : -1;
    if (value < low)
        return; // a 0 before the hour's second digit
    SYSTEMTIME t = state.time;
    // A 12-hour value keeps the current half of the day: typing 12 in the afternoon gives 12 % 12
    // + 12 = 12, and in the morning it gives 0.
    if (field->field == TimeField::Hour)
        t.wHour = static_cast<WORD>(twelve ? value % 12 + (t.wHour >= 12 ? 12 : 0) : value);
    else if (field->field == TimeField::Minute)
        t.wMinute = static_cast<WORD>(value);
    else
        t.wSecond = static_cast<WORD>(value);
    Change(hwnd, state, t);
}

void TypeMarker(HWND hwnd, DateTimePickerState& state, char16_t c)
{
    auto segments = LayoutPicker(hwnd, state);
    const PickerSegment* field = SelectedField(segments, state);
    if (!field || field->field != TimeField::Marker)
        return;
    auto profile = CurrentEnvironment();
    // Only ASCII letters are folded for the comparison.
    auto lower = [](char16_t x) { return x >= u'A' && x <= u'Z' ? static_cast<char16_t>(x + 32) : x; };
    SYSTEMTIME t = state.time;
    // Only the first letter of each designator is matched, and the hour moves only when it is in
    // the other half of the day; otherwise Change sees the same time and does nothing.
    if (!profile.amDesignator.empty() && lower(c) == lower(profile.amDesignator[0]) && t.wHour >= 12)
        t.wHour = static_cast<WORD>(t.wHour - 12);
    else if (!profile.pmDesignator.empty() && lower(c) == lower(profile.pmDesignator[0]) && t.wHour < 12)
        t.wHour = static_cast<WORD>(t.wHour + 12);
    Change(hwnd, state, t);
}

void PlaceArrows(HWND hwnd, DateTimePickerState& state)
{
    if (!state.arrows)
        return;
    RECT client;
    GetClientRect(hwnd, &client);
    int inset = DrawsOwnEdge(hwnd) ? EdgeWidth : 0;
    int width = ArrowsWidth(hwnd);
    // The arrows sit flush right inside any drawn edge and span the height between the edges; the
    // height never goes negative in a tiny window.
    SetWindowPos(state.arrows, nullptr, client.right - inset - width, inset, width, std::max(0, static_cast<int>(client.bottom) - 2 * inset),
        SWP_NOZORDER | SWP_NOACTIVATE);
}

} // namespace

RECT PickerTextArea(HWND hwnd)
{
    RECT client;
    GetClientRect(hwnd, &client);
    int inset = DrawsOwnEdge(hwnd) ? EdgeWidth : 0;
    // The right side never crosses the left, so a window narrower than its edges and arrows yields
    // an empty area rather than an inverted one.
    return RECT{client.left + inset, client.top + inset, std::max(client.left + inset, client.right - inset - ArrowsWidth(hwnd)),
        client.bottom - inset};
}

std::vector<PickerSegment> LayoutPicker(HWND hwnd, const DateTimePickerState& state)
{
    std::vector<PickerSegment> segments;
    for (const PictureElement& e : SplitTimePicture(CurrentEnvironment().timePattern, TIME_NOSECONDS)) {
        // A letter element is formatted alone by repeating its letter `count` times, while literal
        // elements keep their text.
        std::u16string text = e.letter ? FormatTimePicture(std::u16string(static_cast<size_t>(e.count), e.letter), state.time, 0) : e.text;
        // With no time shown every segment is empty, so all of them measure zero wide.
        segments.push_back({FieldOf(e.letter), e.letter, e.count, state.none ? std::u16string() : text, {}});
    }
    RECT area = PickerTextArea(hwnd);
    HDC dc = GetDC(hwnd);
    HGDIOBJ old = SelectObject(dc, ControlFont(hwnd, state.ownFont));
    TEXTMETRICW metrics{};
    GetTextMetricsW(dc, &metrics);
    int x = area.left + TextIndent;
    // Text is centred vertically: a 20-pixel area with a 16-pixel font puts the text (20-16)/2 = 2
    // pixels down.
    int top = area.top + ((area.bottom - area.top) - metrics.tmHeight) / 2;
    for (PickerSegment& segment : segments) {
        SIZE size{};
        if (!segment.text.empty())
            GetTextExtentPoint32W(dc, segment.text.c_str(), static_cast<int>(segment.text.size()), &size);
        segment.rect = RECT{x, top, x + size.cx, top + metrics.tmHeight};
        // Segments are laid end to end from the indent, each as wide as its text in the control's
        // font.
        x += size.cx;
    }
    SelectObject(dc, old);
    ReleaseDC(hwnd, dc);
    return segments;
}

LRESULT DateTimePickerProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    DateTimePickerState* state = TrackControlState<DateTimePickerState>(hwnd, message);
    // Messages before WM_NCCREATE or after WM_NCDESTROY find no state and get default handling.
    if (!state)
        return DefWindowProcW(hwnd, message, wParam, lParam);
    switch (message) {
    case WM_CREATE: {
        // This font is deleted at WM_DESTROY; ControlFont prefers a font given by WM_SETFONT over
        // it.
        state->ownFont = CreateStatusFont();
        // A new picker starts at the current local time.
        GetLocalTime(&state->time);
        if (StyleOf(hwnd) & DTS_UPDOWN) {
            state->arrows = CreateWindowExW(0, UPDOWN_CLASSW, u"", WS_CHILD | WS_VISIBLE, 0, 0, 0, 0, hwnd,
                reinterpret_cast<HMENU>(static_cast<INT_PTR>(ArrowsId)), nullptr, nullptr);
            // Every step is taken by the picker and refused to the arrows, whose position never matters.
            SendMessageW(state->arrows, UDM_SETRANGE32, 0, 1);
            PlaceArrows(hwnd, *state);
        }
        break;
    }
    case WM_DESTROY:
        if (state->ownFont)
            DeleteObject(state->ownFont);
        state->ownFont = nullptr;
        break;
    case DTM_SETSYSTEMTIME: {
        // GDT_NONE is accepted only with DTS_SHOWNONE; without that style it fails the GDT_VALID
        // check below and returns FALSE.
        if (wParam == GDT_NONE && (StyleOf(hwnd) & DTS_SHOWNONE)) {
            state->none = true;
            InvalidateRect(hwnd, nullptr, TRUE);
            return TRUE;
        }
        auto* time = reinterpret_cast<const SYSTEMTIME*>(lParam);
        if (wParam != GDT_VALID || !time || !IsValidSystemTime(*time))
            return FALSE;
        state->time = *time;
        state->none = false;
        state->pendingDigit = -1;
        InvalidateRect(hwnd, nullptr, TRUE);
        return TRUE;
    }
    case DTM_GETSYSTEMTIME: {
        auto* time = reinterpret_cast<SYSTEMTIME*>(lParam);
        // A missing buffer is an error even when no time is shown, since it is checked first.
        if (!time)
            return static_cast<LRESULT>(static_cast<int>(GDT_ERROR));
        if (state->none)
            return GDT_NONE;
        *time = state->time;
        return GDT_VALID;
    }
    case WM_NOTIFY: {
        auto* header = reinterpret_cast<NMHDR*>(lParam);
        if (header && header->hwndFrom == state->arrows && header->code == UDN_DELTAPOS) {
            // Only the sign of the arrows' delta is used, so each click steps one unit.
            StepField(hwnd, *state, reinterpret_cast<NMUPDOWN*>(lParam)->iDelta > 0 ? 1 : -1);
            return 1;
        }
        return 0;
    }
    case WM_GETDLGCODE:
        return WantArrowsAndChars;
    case WM_SETFOCUS:
    case WM_KILLFOCUS:
        // Focus changes drop a half-typed digit and repaint, since the painting depends on whether
        // the control has focus.
        state->pendingDigit = -1;
        InvalidateRect(hwnd, nullptr, TRUE);
        return 0;
    case WM_SETFONT:
        DefWindowProcW(hwnd, message, wParam, lParam);
        // The repaint lays the fields out again, because LayoutPicker measures with the control's
        // current font.
        InvalidateRect(hwnd, nullptr, TRUE);
        return 0;
    case WM_SIZE:
        // Resizing moves the arrows and recentres the text.
        PlaceArrows(hwnd, *state);
        InvalidateRect(hwnd, nullptr, TRUE);
        return 0;
    case WM_ENABLE:
        InvalidateRect(hwnd, nullptr, TRUE);
        return 0;
    case WM_LBUTTONDOWN: {
        SetFocus(hwnd);
        auto segments = LayoutPicker(hwnd, *state);
        auto fields = FieldSegments(segments);
        // Example: with fields starting at x 4, 20 and 36, a click at 25 selects the second, and a
        // click left of them all selects the first.
        int x = GET_X_LPARAM(lParam);
        // A click selects the field under it, or the nearest one before it.
        for (int k = 0; k < static_cast<int>(fields.size()); ++k)
            if (x >= segments[static_cast<size_t>(fields[static_cast<size_t>(k)])].rect.left || k == 0)
                state->selected = k;
        state->pendingDigit = -1;
        InvalidateRect(hwnd, nullptr, TRUE);
        return 0;
    }
    case WM_KEYDOWN:
        switch (wParam) {
        case VK_LEFT: MoveSelection(hwnd, *state, -1); return 0;
        case VK_RIGHT: MoveSelection(hwnd, *state, 1); return 0;
        case VK_UP: StepField(hwnd, *state, 1); return 0;
        case VK_DOWN: StepField(hwnd, *state, -1); return 0;
        default: break;
        }
        // Other keys go to default handling.
        break;
    case WM_CHAR:
        // Non-digits go to TypeMarker, which ignores them unless the marker field is selected.
        if (wParam >= u'0' && wParam <= u'9')
            TypeDigit(hwnd, *state, static_cast<int>(wParam - u'0'));
        else
            TypeMarker(hwnd, *state, static_cast<char16_t>(wParam));
        return 0;
    case WM_ERASEBKGND:
        // The background is left to WM_PAINT, which draws the whole client area.
        return 1;
    case WM_PAINT:
        PaintClient(hwnd, [&](HDC dc, const RECT& client) {
            auto segments = LayoutPicker(hwnd, *state);
            auto fields = FieldSegments(segments);
            // The painter takes a segment index, so the selected field's position is mapped
            // through FieldSegments; -1 means there is no field to mark.
            int selected = fields.empty() ? -1 : fields[static_cast<size_t>(std::clamp(state->selected, 0, static_cast<int>(fields.size()) - 1))];
            PickerPaint paint{GetFocus() == hwnd, IsWindowEnabled(hwnd) != FALSE, DrawsOwnEdge(hwnd), selected,
                ControlFont(hwnd, state->ownFont)};
            PaintDateTimePicker(dc, client, segments, paint);
        });
        return 0;
    default:
        break;
    }
    return DefWindowProcW(hwnd, message, wParam, lParam);
}

bool RegisterDateTimePickerClass()
{
    // The up-down class is registered first because WM_CREATE may create an up-down child, and if
    // that registration fails the picker class is not registered.
    return RegisterUpDownClass() && RegisterControlClass(DATETIMEPICK_CLASSW, DateTimePickerProc, CS_DBLCLKS | CS_HREDRAW | CS_VREDRAW);
}

} // namespace platform::ui
