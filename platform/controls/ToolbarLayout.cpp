// Where a toolbar's buttons go. The common button size is the image size plus the padding
// (7 across, 6 down), widened for the widest text and taller by the text rows, then kept in the
// width range; auto-sized buttons take their own width. Rows break after a button with the WRAP
// bit, and on a wrapable bar before a button that would pass the right edge.

#include <algorithm>

#include "platform/controls/ControlClass.h"
#include "platform/controls/Toolbar.h"
#include "platform/gdi/DeviceContext.h"
#include "platform/gdi/DrawText.h"
#include "platform/gdi/GdiObjects.h"
#include "platform/gdi/Rectangles.h"
#include "platform/gdi/TextDrawing.h"
#include "platform/user/WindowDC.h"

namespace platform::ui {
namespace {

// Both tests read single bits of the record. Hidden buttons are skipped by measuring and by
// placement alike, so they take neither text rows nor space.
bool IsSeparator(const TBBUTTON& b) { return (b.fsStyle & TBSTYLE_SEP) != 0; }
bool IsHidden(const TBBUTTON& b) { return (b.fsState & TBSTATE_HIDDEN) != 0; }

// Space one button's text needs, in pixels across and in rows; both stay zero for a button that
// shows no text, so it adds nothing to the maxima.
struct TextSize {
    int width = 0;
    int lines = 0;
};

// The layout DC with the toolbar font selected, the font it replaced (put back before the DC is
// released), and that font's tmHeight, which turns a DT_CALCRECT height into rows.
struct Measure {
    HDC dc;
    HGDIOBJ oldFont;
    int lineHeight;
};

// On a list bar, or when no maximum width is set, text is one line measured straight across.
// Otherwise DrawTextW wraps it within maxWidth minus the horizontal padding and rounds the height
// up to whole lines. Example: maxWidth 100 and padding 7 give a limit of 93, and a result 40 high
// with lineHeight 16 is (40+15)/16 = 3 lines.
TextSize MeasureText(const Measure& m, const ToolbarState& state, bool list, const std::u16string& text)
{
    if (text.empty())
        return {};
    if (list || state.maxWidth <= 0) {
        SIZE size{};
        GetTextExtentPoint32W(m.dc, text.c_str(), static_cast<int>(text.size()), &size);
        return {static_cast<int>(size.cx), 1};
    }
    // Under the image a text wraps within the widest button the range allows.
    int limit = std::max<int>(1, state.maxWidth - state.padding.cx);
    RECT r{0, 0, limit, 0};
    DrawTextW(m.dc, text.c_str(), static_cast<int>(text.size()), &r, DT_CALCRECT | DT_WORDBREAK | DT_NOPREFIX);
    // A zero line height counts as one line rather than dividing by zero.
    int lines = m.lineHeight > 0 ? (static_cast<int>(r.bottom) + m.lineHeight - 1) / m.lineHeight : 1;
    // A word that cannot be broken can make DT_CALCRECT widen the rectangle past the limit, so the
    // width is capped there.
    return {std::min<int>(static_cast<int>(r.right - r.left), limit), std::max(lines, 1)};
}

// minWidth always applies; maxWidth applies only when it is positive, and being applied last it
// wins when minWidth is larger. Example: min 24, max 0, width 20 gives 24.
int ClampWidth(const ToolbarState& state, int width)
{
    width = std::max(width, state.minWidth);
    if (state.maxWidth > 0)
        width = std::min(width, state.maxWidth);
    return width;
}

} // namespace

HFONT ToolbarFont(HWND hwnd, const ToolbarState& state) { return ControlFont(hwnd, state.ownFont); }

// Layout and painting both call this, so a button's space and what is drawn in it agree. A button
// with no text, a bar with zero text rows, or a separator never shows text.
bool ToolbarShowsText(HWND hwnd, const ToolbarState& state, const ToolbarButton& button)
{
    if (button.text.empty() || state.maxTextRows <= 0 || IsSeparator(button.record))
        return false;
    DWORD style = static_cast<DWORD>(GetWindowLongPtrW(hwnd, GWL_STYLE));
    // Mixed buttons on a list bar show their text only when asked to.
    if ((style & TBSTYLE_LIST) && (state.extendedStyle & TBSTYLE_EX_MIXEDBUTTONS))
        return (button.record.fsStyle & BTNS_SHOWTEXT) != 0;
    return true;
}

bool ToolbarDrawsArrows(const ToolbarState& state) { return (state.extendedStyle & TBSTYLE_EX_DRAWDDARROWS) != 0; }

// The arrow part is the rightmost ToolbarDropDownArrowWidth pixels of the button's rect. It exists
// only on TBSTYLE_DROPDOWN buttons when arrows are drawn and the rect is not empty. It reads rects
// at the button's index, so it expects ToolbarLayout to have run since the buttons changed.
RECT ToolbarArrowRect(const ToolbarState& state, int index)
{
    if (index < 0 || static_cast<std::size_t>(index) >= state.buttons.size() || !ToolbarDrawsArrows(state))
        return RECT{};
    const TBBUTTON& b = state.buttons[static_cast<std::size_t>(index)].record;
    RECT r = state.rects[static_cast<std::size_t>(index)];
    if (!(b.fsStyle & TBSTYLE_DROPDOWN) || IsRectEmpty(&r))
        return RECT{};
    return RECT{r.right - ToolbarDropDownArrowWidth, r.top, r.right, r.bottom};
}

// Works in two passes. The first measures every shown text with the toolbar font and fixes one
// common button size. The second places each visible button left to right, breaking rows. It
// writes textRows, buttonSize, rects, rows and total.
void ToolbarLayout(HWND hwnd, ToolbarState& state)
{
    DWORD style = static_cast<DWORD>(GetWindowLongPtrW(hwnd, GWL_STYLE));
    bool list = (style & TBSTYLE_LIST) != 0;
    bool flat = (style & TBSTYLE_FLAT) != 0;
    HDC dc = GetDC(hwnd);
    Measure m{dc, SelectObject(dc, ToolbarFont(hwnd, state)), 0};
    TEXTMETRICW metrics{};
    GetTextMetricsW(dc, &metrics);
    m.lineHeight = static_cast<int>(metrics.tmHeight);

    // Kept per button index so the placing pass can size auto-sized buttons from their own
    // measured text.
    std::vector<TextSize> texts(state.buttons.size());
    int textWidth = 0;
    int lines = 0;
    for (std::size_t i = 0; i < state.buttons.size(); ++i) {
        const ToolbarButton& button = state.buttons[i];
        if (IsHidden(button.record) || !ToolbarShowsText(hwnd, state, button))
            continue;
        texts[i] = MeasureText(m, state, list, button.text);
        lines = std::max(lines, texts[i].lines);
        // An auto-sized button's text does not widen the common size, but its rows still count
        // toward the text height.
        if (!(button.record.fsStyle & TBSTYLE_AUTOSIZE))
            textWidth = std::max(textWidth, texts[i].width);
    }
    // A list bar has at most one text row, or none when no button shows text; a bar with text
    // under the images is capped at maxTextRows.
    state.textRows = list ? std::min(lines, 1) : std::min(lines, state.maxTextRows);
    int textHeight = state.textRows * m.lineHeight;
    // Example with a 16-pixel image, padding 7 and text 30 wide: a list button is 16+7+30+4 = 57,
    // while one with text under the image is max(16,30)+7 = 37.
    auto widthFor = [&](int text) {
        if (list)
            return state.bitmapSize.cx + state.padding.cx + (text > 0 ? text + 4 : 0);
        return std::max<int>(state.bitmapSize.cx, text) + state.padding.cx;
    };
    int cx = ClampWidth(state, widthFor(textWidth));
    // Example with a 15-pixel-high image, padding 6 and two 16-pixel rows: text below gives
    // 6+15+32 = 53, a list bar gives 6+max(15,16) = 22.
    int cy = state.padding.cy + (list ? std::max<int>(state.bitmapSize.cy, textHeight) : state.bitmapSize.cy + textHeight);
    // An explicit size can only enlarge the measured one, never shrink it.
    cx = std::max<int>(cx, state.explicitSize.cx);
    cy = std::max<int>(cy, state.explicitSize.cy);
    state.buttonSize = SIZE{cx, cy};
    SelectObject(dc, m.oldFont);
    ReleaseDC(hwnd, dc);

    RECT client{};
    GetClientRect(hwnd, &client);
    bool wrapable = (style & TBSTYLE_WRAPABLE) != 0;
    int x = state.indent;
    int y = 0;
    int right = 0;
    int bottom = 0;
    int rows = 0;
    bool rowOpen = false;
    // Every rect starts empty, so hidden buttons keep an empty rect, which the painter and
    // ToolbarArrowRect treat as not shown.
    state.rects.assign(state.buttons.size(), RECT{});
    for (std::size_t i = 0; i < state.buttons.size(); ++i) {
        const TBBUTTON& b = state.buttons[i].record;
        if (IsHidden(b))
            continue;
        int w;
        // A separator's width is its iBitmap when positive, else the default separator width.
        if (IsSeparator(b))
            w = b.iBitmap > 0 ? b.iBitmap : ToolbarDefaultSeparator;
        else if (state.buttons[i].width > 0)
            w = state.buttons[i].width;
        else if (b.fsStyle & TBSTYLE_AUTOSIZE)
            w = ClampWidth(state, widthFor(texts[i].width));
        else
            w = cx;
        if (!IsSeparator(b) && (b.fsStyle & TBSTYLE_DROPDOWN) && ToolbarDrawsArrows(state))
            w += ToolbarDropDownArrowWidth;
        // Breaks before a button only on a wrapable bar, only if the row already holds a button
        // (so an over-wide button alone still takes the row), and never before a separator.
        if (wrapable && rowOpen && !IsSeparator(b) && x + w > client.right) {
            x = state.indent;
            y += cy;
        }
        state.rects[i] = RECT{x, y, x + w, y + cy};
        // Counts rows as a button first opens them; after a WRAP the next visible button opens a
        // new one.
        if (!rowOpen)
            ++rows;
        rowOpen = true;
        right = std::max(right, x + w);
        bottom = std::max(bottom, y + cy);
        x += w;
        // Example on a raised bar with cy 22: a wrapped 8-pixel separator moves y down by 22 + 5,
        // since 8*2/3 is 5 in integers.
        if (b.fsState & TBSTATE_WRAP) {
            x = state.indent;
            y += cy;
            // A wrapped separator is a gap between the rows: its full width on a flat bar, two
            // thirds of it on a raised one.
            if (IsSeparator(b))
                y += flat ? w : w * 2 / 3;
            rowOpen = false;
        }
    }
    // Reports at least one row even with no visible buttons; total is the extent of the placed
    // rects, the indent included.
    state.rows = std::max(rows, 1);
    state.total = SIZE{right, bottom};
}

} // namespace platform::ui
