// The cool toolbar's layout: how its buttons wrap into rows for a length, and the size they take.

#include <algorithm>
#include <vector>

#include "platform/controls/Toolbar.h"
#include "platform/framework/ToolBar.h"
#include "platform/user/User.h"
#include "toolkit/CoolToolBar.h"

namespace {
// High word 4 and low word 71, so comparing with ComCtlVersion() orders by major version first,
// then minor.
constexpr DWORD ComCtl471 = MAKELONG(71, 4);
// Used as an unbounded length: wrapping at this width breaks a row only when its buttons exceed
// 32767 pixels.
constexpr int FullLength = 32767;

bool IsSeparator(const TBBUTTON& button) { return (button.fsStyle & TBSTYLE_SEP) != 0; }
// A separator of width 0 takes the control's default width: measured as the control draws it.
int SeparatorWidth(const TBBUTTON& button)
{
    // A width of 0 or less falls back to the platform's default separator width.
    return button.iBitmap > 0 ? button.iBitmap : platform::ui::ToolbarDefaultSeparator;
}
bool IsHidden(const TBBUTTON& button) { return (button.fsState & TBSTATE_HIDDEN) != 0; }
bool Wraps(const TBBUTTON& button) { return (button.fsState & TBSTATE_WRAP) != 0; }
// A separator with a command id holds a custom control: never a place to break a row.
bool IsControlSeparator(const TBBUTTON& button) { return IsSeparator(button) && button.idCommand != 0; }
} // namespace

// Width of one button as the control lays it out. Separators use their own width, and autosized
// buttons the control's current item rectangle. Every other button gets the common button width,
// plus the drop-down arrow width for drop-down buttons when the arrow style is on. Non-flat bars
// always add the arrow, remeasuring DropDownWidth first on versions before 4.71; flat bars add it
// only from 4.71 on.
int CTkCoolToolBar::ButtonWidthFor(const TBBUTTON& button, int index)
{
    if (IsSeparator(button))
        return SeparatorWidth(button);
    int width = 0;
    if (button.fsStyle & TBSTYLE_AUTOSIZE) {
        RECT rect{};
        SendMessage(TB_GETITEMRECT, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(&rect));
        width = rect.right - rect.left;
    } else {
        width = LOWORD(static_cast<DWORD>(SendMessage(TB_GETBUTTONSIZE, 0, 0)));
        if ((button.fsStyle & TBSTYLE_DROPDOWN) && IsDropDownArrow()) {
            bool flat = (GetStyle() & TBSTYLE_FLAT) != 0;
            bool modern = ComCtlVersion() >= ComCtl471;
            if (!flat) {
                if (!modern)
                    DropDownWidth = MeasureDropDownWidth();
                width += DropDownWidth;
            } else if (modern) {
                width += DropDownWidth;
            }
        }
    }
    return width;
}

// Measures the size the buttons take with their current wrap flags, walking them as rows. x
// returns to 0 after each wrapped button and y advances a button height. A wrapped separator also
// adds step, a gap of its full width on flat 4.71 bars and otherwise two thirds of it. For
// example, with height 22 and a 6-pixel separator on an older bar, the next row starts at y 26.
// Hidden buttons take no room, and Indent is added to the width at the end.
CSize CTkCoolToolBar::MeasureButtons(TBBUTTON* buttons, int count)
{
    int buttonHeight = HIWORD(static_cast<DWORD>(SendMessage(TB_GETBUTTONSIZE, 0, 0)));
    bool fullSeparators = (GetStyle() & TBSTYLE_FLAT) && ComCtlVersion() >= ComCtl471;
    int x = 0, y = 0;
    CSize size(0, 0);
    for (int i = 0; i < count; ++i) {
        const TBBUTTON& button = buttons[i];
        int step = fullSeparators ? SeparatorWidth(button) : SeparatorWidth(button) * 2 / 3;
        if (IsHidden(button))
            continue;
        int width = ButtonWidthFor(button, i);
        // A separator widens the bar only when it does not end its row; a wrapping one adds the
        // gap below instead.
        if (IsSeparator(button)) {
            if (Wraps(button))
                size.cy = std::max<LONG>(size.cy, y + buttonHeight + step);
            else
                size.cx = std::max<LONG>(size.cx, x + SeparatorWidth(button));
            size.cy = std::max<LONG>(size.cy, y + buttonHeight);
        } else {
            size.cx = std::max<LONG>(size.cx, x + width);
            size.cy = std::max<LONG>(size.cy, y + buttonHeight);
        }
        x += width;
        if (Wraps(button)) {
            x = 0;
            y += buttonHeight;
            if (IsSeparator(button))
                y += step;
        }
    }
    size.cx += Indent;
    return size;
}

// Sets the wrap flags so that each row fits width, and returns the number of rows, counting 1 even
// for no buttons. All old flags are cleared first. The wrap flag marks the last button of a row.
// After a break, i restarts at the break point, so the loop resumes with the first button of the
// new row and its width is counted again. With width 0 each button ends up alone in its row,
// because a row that holds one button can only grow.
int CTkCoolToolBar::WrapButtons(TBBUTTON* buttons, int count, int width)
{
    if (count < 1)
        return 1;
    int rows = 1;
    int x = 0;
    for (int i = 0; i < count; ++i) {
        TBBUTTON& button = buttons[i];
        button.fsState = static_cast<BYTE>(button.fsState & ~TBSTATE_WRAP);
        if (IsHidden(button))
            continue;
        x += ButtonWidthFor(button, i);
        if (x <= width)
            continue;
        // Break the row at the last plain separator of this row, else before this button. The
        // search never passes the row's start, so each break moves forward.
        int breakAt = -1;
        for (int j = i; j >= 0 && !Wraps(buttons[j]); --j) {
            if (IsSeparator(buttons[j]) && !IsHidden(buttons[j]) && buttons[j].idCommand == 0) {
                breakAt = j;
                break;
            }
        }
        if (breakAt < 0) {
            // Falls back to breaking after the last visible button before i that is not a control
            // separator, which starts a new row with button i.
            for (int j = i - 1; j >= 0 && !Wraps(buttons[j]); --j) {
                if (!IsHidden(buttons[j]) && !IsControlSeparator(buttons[j])) {
                    breakAt = j;
                    break;
                }
            }
        }
        if (breakAt < 0)
            continue; // the row simply grows
        buttons[breakAt].fsState |= TBSTATE_WRAP;
        ++rows;
        x = 0;
        i = breakAt;
    }
    return rows;
}

// Wraps the buttons to fit length. Horizontally, length sets the number of rows, and the narrowest
// width that gives that same number is used. Vertically, length is a height, and a width is
// searched whose wrapping is exactly that tall.
void CTkCoolToolBar::FitButtons(TBBUTTON* buttons, int count, int length, BOOL vertical)
{
    if (!vertical) {
        int target = WrapButtons(buttons, count, length);
        // When a width of 0 already gives the target number of rows, no narrower width can exist
        // and the search is skipped.
        if (WrapButtons(buttons, count, 0) != target) {
            int low = 0, high = length;
            for (;;) {
                // At each step high gives the target number of rows and low does not. The loop
                // ends when they are adjacent, and the wrapping at high is kept. For example,
                // length 100 with target 2 halves toward the smallest width that still gives 2
                // rows.
                int mid = (low + high) / 2;
                if (WrapButtons(buttons, count, mid) == target) {
                    high = mid;
                } else if (low == mid) {
                    WrapButtons(buttons, count, high);
                    break;
                } else {
                    low = mid;
                }
            }
        }
        // Wraps again at the width the result actually measures, so the final flags match the
        // reported size.
        WrapButtons(buttons, count, MeasureButtons(buttons, count).cx);
        return;
    }
    WrapButtons(buttons, count, 0);
    CSize minimum = MeasureButtons(buttons, count);
    WrapButtons(buttons, count, FullLength);
    CSize maximum = MeasureButtons(buttons, count);
    // minimum starts as one button per row (narrow and tall) and maximum as a single row (wide and
    // low). A wrapping taller than length raises the lower bound, one shorter lowers the upper
    // bound, and an exact height stops the search.
    while (minimum.cx < maximum.cx) {
        int mid = (minimum.cx + maximum.cx) / 2;
        WrapButtons(buttons, count, mid);
        CSize measured = MeasureButtons(buttons, count);
        if (measured.cy > length) {
            // The midpoint wrapped just like the lower bound, so the search cannot progress and
            // the wider wrapping is taken.
            if (measured.cx == minimum.cx && measured.cy == minimum.cy) {
                WrapButtons(buttons, count, maximum.cx);
                break;
            }
            minimum = measured;
        } else if (measured.cy < length) {
            // A wrapping as wide as the widest already tried cannot narrow the search further.
            if (measured.cx == maximum.cx && measured.cy == maximum.cy) {
                WrapButtons(buttons, count, maximum.cx);
                break;
            }
            maximum = measured;
        } else {
            break;
        }
    }
}

// Computes the bar's size for a layout mode, working on a copy of the buttons. Custom buttons not
// allowed in the current dock state are measured as image buttons, then the copy is wrapped and
// measured. Only with LM_COMMIT are the wrap flags written back to the control and the custom
// controls moved after their separators. The result excludes the borders and is never smaller than
// CControlBar's fixed layout.
CSize CTkCoolToolBar::ComputeLayout(DWORD mode, int length)
{
    if (!m_hWnd)
        return CSize(0, 0);
    bool horz = (mode & (LM_HORZ | LM_HORZDOCK)) != 0;
    int count = ButtonCount();
    std::vector<TBBUTTON> buttons(static_cast<std::size_t>(count));
    for (int i = 0; i < count; ++i)
        _GetButton(i, &buttons[static_cast<std::size_t>(i)]);

    // Custom buttons not allowed in this state take part as plain buttons with their image.
    int state = (mode & LM_HORZDOCK) ? TKCB_DOCKED_HORIZONTALLY
                : (mode & LM_VERTDOCK) ? TKCB_DOCKED_VERTICALLY
                                       : TKCB_FLOATING;
    std::vector<std::pair<int, TBBUTTON>> kept;
    for (int i = 0; i < count; ++i) {
        TkCustomButtonDescriptor descriptor;
        // Skipped: positions without a custom button, and custom buttons allowed in this state.
        if (!CustomButtons.Lookup(i, descriptor) || (descriptor.allowedStates & state))
            continue;
        TBBUTTON& button = buttons[static_cast<std::size_t>(i)];
        // The original entry is kept so that LM_COMMIT can put it back with only its new wrap
        // flag.
        kept.emplace_back(i, button);
        button.fsStyle = static_cast<BYTE>(button.fsStyle & ~TBSTYLE_SEP);
        button.iBitmap = descriptor.image;
    }

    CRect inside(0, 0, 0, 0);
    // Deflating an empty rectangle leaves a negative width and height equal to the borders, for
    // example -8 for two 4-pixel borders. Adding them to a length removes the borders, and
    // subtracting them from a size adds them back.
    CalcInsideRect(inside, horz ? TRUE : FALSE);
    TBBUTTON* data = buttons.data();
    // Fixed-size bars keep the wrap flags they already have.
    if (!(m_dwStyle & CBRS_SIZE_FIXED)) {
        int defaultLength = (mode & LM_HORZ) ? FullLength : 0;
        if (!(m_dwStyle & CBRS_SIZE_DYNAMIC))
            FitButtons(data, count, defaultLength, FALSE);
        else if (mode & LM_MRUWIDTH)
            FitButtons(data, count, static_cast<int>(m_nMRUWidth), FALSE);
        else if (mode & LM_HORZDOCK)
            FitButtons(data, count, FullLength, FALSE);
        else if (mode & LM_VERTDOCK)
            FitButtons(data, count, 0, FALSE);
        else if (length == -1)
            FitButtons(data, count, IsFloating() ? static_cast<int>(m_nMRUWidth) : defaultLength, FALSE);
        else if (mode & LM_LENGTHY)
            FitButtons(data, count, length + inside.Height(), TRUE);
        else
            FitButtons(data, count, length + inside.Width(), FALSE);
    }

    CSize size = MeasureButtons(data, count);

    if (mode & LM_COMMIT) {
        m_bDelayedButtonLayout = FALSE;
        std::vector<std::pair<int, CRect>> controlPlaces;
        // Screen places of the control separators before the new flags are set; the move below
        // shifts each control by how far its separator moved.
        for (int i = 0; i < count; ++i) {
            TBBUTTON current{};
            _GetButton(i, &current);
            if (!IsControlSeparator(current))
                continue;
            CRect rect;
            SendMessage(TB_GETITEMRECT, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(&rect));
            ClientToScreen(&rect);
            controlPlaces.emplace_back(i, rect);
        }
        if (IsFloating() && (m_dwStyle & CBRS_SIZE_DYNAMIC))
            m_nMRUWidth = static_cast<UINT>(size.cx);
        // Each substituted custom button gets its separator style and bitmap back, taking only the
        // wrap flag chosen by the fit.
        for (const auto& [index, copy] : kept) {
            TBBUTTON restored = copy;
            restored.fsState = static_cast<BYTE>((copy.fsState & ~TBSTATE_WRAP) |
                                                 (buttons[static_cast<std::size_t>(index)].fsState & TBSTATE_WRAP));
            buttons[static_cast<std::size_t>(index)] = restored;
        }
        for (int i = 0; i < count; ++i)
            _SetButton(i, &buttons[static_cast<std::size_t>(i)]);
        for (const auto& [index, before] : controlPlaces) {
            CWnd* control = GetCustomButtonWindow(index);
            if (!control || !control->m_hWnd)
                continue;
            CRect after;
            SendMessage(TB_GETITEMRECT, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(&after));
            ClientToScreen(&after);
            CRect place;
            control->GetWindowRect(&place);
            ::MapWindowPoints(nullptr, ::GetParent(control->m_hWnd), reinterpret_cast<POINT*>(&place), 2);
            place.OffsetRect(after.left - before.left, after.top - before.top);
            ::SetWindowPos(control->m_hWnd, nullptr, place.left, place.top, 0, 0,
                           SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
        }
    }

    // An empty bar is half a button thick across its docked direction, and a full button when
    // floating.
    if (count == 0) {
        DWORD button = static_cast<DWORD>(SendMessage(TB_GETBUTTONSIZE, 0, 0));
        int w = LOWORD(button), h = HIWORD(button);
        bool floating = IsFloating() != FALSE;
        if (horz)
            size = floating ? CSize(w, h) : CSize(w / 2, h);
        else
            size = floating ? CSize(w, h) : CSize(w, h / 2);
    }

    size.cx -= inside.Width();
    size.cy -= inside.Height();
    CSize least = CControlBar::CalcFixedLayout((mode & LM_STRETCH) ? TRUE : FALSE, horz ? TRUE : FALSE);
    size.cx = std::max(size.cx, least.cx);
    size.cy = std::max(size.cy, least.cy);
    return size;
}

CSize CTkCoolToolBar::CalcFixedLayout(BOOL stretch, BOOL horz)
{
    return ComputeLayout((stretch ? LM_STRETCH : 0) | (horz ? LM_HORZ : 0), -1);
}

CSize CTkCoolToolBar::CalcDynamicLayout(int length, DWORD mode)
{
    // A docked query with no length, no MRU width and no commit is answered as a fixed layout in
    // the docked orientation.
    if (length == -1 && !(mode & (LM_MRUWIDTH | LM_COMMIT)) && (mode & (LM_HORZDOCK | LM_VERTDOCK)))
        return CalcFixedLayout((mode & LM_STRETCH) ? TRUE : FALSE, (mode & LM_HORZDOCK) ? TRUE : FALSE);
    return ComputeLayout(mode, length);
}
