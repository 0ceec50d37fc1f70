/*
 * Paints the laid-out toolbar. PaintToolbar walks the buttons together with the rects that
 * ToolbarLayout stored and skips any button that is hidden, not laid out, or outside the client
 * area, the update area or the DC's clip. Separators get at most an etched line. Every other
 * button gets a ButtonLook built from its state bits and from the bar's hot and pressed indices,
 * goes to the parent through CustomDrawPass, and is then drawn by DrawButton in this order:
 * background fill, edges, image, label, arrow. The colours DrawButton uses come from the
 * NMTBCUSTOMDRAW record that the parent may edit, and the insert mark is drawn after every button.
 */
#include "platform/controls/ToolbarPainter.h"

#include <algorithm>

#include "platform/base/EnvironmentProfile.h"
#include "platform/base/SystemMetrics.h"
#include "platform/controls/CustomDraw.h"
#include "platform/gdi/DeviceContext.h"
#include "platform/gdi/DrawState.h"
#include "platform/gdi/DrawText.h"
#include "platform/gdi/Edges.h"
#include "platform/gdi/GdiObjects.h"
#include "platform/gdi/Icons.h"
#include "platform/gdi/ImageList.h"
#include "platform/gdi/Rectangles.h"
#include "platform/gdi/Shapes.h"
#include "platform/user/WindowData.h"

namespace platform::ui {
namespace {

// Per-button flags that PaintToolbar works out once and passes to every drawing helper; hot is
// never set on a disabled button, and arrowOpen is set only on the pressed button while its
// drop-down is open.
struct ButtonLook {
    bool flat;
    bool list;
    bool pressed;
    bool checked;
    bool hot;
    bool disabled;
    bool indeterminate;
    bool arrowOpen;
};

// A monochrome pattern brush paints one bit value in the DC's text colour and the other in its
// background colour, so setting those to face and highlight gives a two-colour fill. Both colours
// are put back afterwards, and the brush and bitmap are deleted once the fill is done.
void FillChecked(HDC dc, const RECT& r, COLORREF face, COLORREF highlight)
{
    static const WORD rows[8] = {0x55, 0xAA, 0x55, 0xAA, 0x55, 0xAA, 0x55, 0xAA};
    HBITMAP pattern = CreateBitmap(8, 8, 1, 1, rows);
    HBRUSH brush = CreatePatternBrush(pattern);
    COLORREF oldText = SetTextColor(dc, face);
    COLORREF oldBack = SetBkColor(dc, highlight);
    FillRect(dc, &r, brush);
    SetTextColor(dc, oldText);
    SetBkColor(dc, oldBack);
    DeleteObject(brush);
    DeleteObject(pattern);
}

// A flat button gets a one-pixel edge only when it is down (sunken) or hot (raised), so an idle
// flat button has no border at all. A raised bar always gets the full two-pixel edge, sunken while
// down.
void DrawButtonEdge(HDC dc, RECT r, bool flat, bool down, bool hot)
{
    if (flat) {
        if (down)
            DrawEdge(dc, &r, BDR_SUNKENOUTER, BF_RECT);
        else if (hot)
            DrawEdge(dc, &r, BDR_RAISEDINNER, BF_RECT);
        return;
    }
    DrawEdge(dc, &r, down ? EDGE_SUNKEN : EDGE_RAISED, BF_RECT);
}

// Fails for a null list and for any index outside 0..count-1, so a negative iBitmap draws no
// image.
bool ValidImage(HIMAGELIST list, int index) { return list && index >= 0 && index < ImageList_GetImageCount(list); }

// Picks the image source in order: the disabled list when the button is disabled and that list has
// the index; otherwise the normal list, which must have it. With no own image for the state, a
// disabled or indeterminate button is drawn embossed, and a hot one uses the hot list only when
// that list has the same index.
void DrawImage(HDC dc, const ToolbarState& state, const TBBUTTON& b, const ButtonLook& look, int x, int y)
{
    int index = b.iBitmap;
    if (look.disabled && ValidImage(state.disabledImages, index)) {
        ImageList_Draw(state.disabledImages, index, dc, x, y, ILD_TRANSPARENT);
        return;
    }
    if (!ValidImage(state.images, index))
        return; // an index past the list draws nothing
    if (look.disabled || look.indeterminate) {
        // No image of its own for the state: the normal one embossed.
        HICON icon = ImageList_GetIcon(state.images, index, ILD_NORMAL);
        if (icon) {
            DrawStateW(dc, nullptr, nullptr, reinterpret_cast<LPARAM>(icon), 0, x, y, state.bitmapSize.cx,
                state.bitmapSize.cy, DST_ICON | DSS_DISABLED);
            DestroyIcon(icon);
        }
        return;
    }
    HIMAGELIST list = look.hot && ValidImage(state.hotImages, index) ? state.hotImages : state.images;
    ImageList_Draw(list, index, dc, x, y, ILD_TRANSPARENT);
}

// Disabled text is drawn in the shadow colour. When etched, a highlight copy sits one pixel down
// and right beneath it. Enabled text uses the clrText that the parent may have set in the record.
void DrawLabel(HDC dc, const std::u16string& text, RECT r, UINT format, const ButtonLook& look, const NMTBCUSTOMDRAW& rec,
    bool etched)
{
    SetBkMode(dc, TRANSPARENT);
    if (look.disabled) {
        if (etched) {
            RECT shifted = r;
            OffsetRect(&shifted, 1, 1);
            SetTextColor(dc, GetSysColor(COLOR_BTNHIGHLIGHT));
            DrawTextW(dc, text.c_str(), static_cast<int>(text.size()), &shifted, format);
        }
        SetTextColor(dc, GetSysColor(COLOR_BTNSHADOW));
    } else {
        SetTextColor(dc, rec.clrText);
    }
    DrawTextW(dc, text.c_str(), static_cast<int>(text.size()), &r, format);
}

// Draws a downward triangle from three rows of 5, 3 and 1 pixels, each row one pixel further in.
// The triangle is centred on the arrow part and shifted by offset while the menu is open; a
// disabled arrow is drawn twice, as a highlight copy one pixel down and right under a shadow copy.
void DrawArrowGlyph(HDC dc, const RECT& part, bool disabled, int offset)
{
    int cx = (part.left + part.right) / 2 - 2 + offset;
    int cy = (part.top + part.bottom) / 2 - 1 + offset;
    auto glyph = [&](int dx, COLORREF colour) {
        HBRUSH brush = CreateSolidBrush(colour);
        for (int row = 0; row < 3; ++row) {
            // Example: with cx 100 and dx 0 the rows cover x 100..104, 101..102 and 102 alone, on
            // three consecutive lines.
            RECT line{cx + dx + row, cy + dx + row, cx + dx + 5 - row, cy + dx + row + 1};
            FillRect(dc, &line, brush);
        }
        DeleteObject(brush);
    };
    if (disabled) {
        glyph(1, GetSysColor(COLOR_BTNHIGHLIGHT));
        glyph(0, GetSysColor(COLOR_BTNSHADOW));
    } else {
        glyph(0, GetSysColor(COLOR_BTNTEXT));
    }
}

// A wrapped separator's line runs across the whole client area in the gap below the row. The gap
// is the separator's width, which is what layout adds below a flat bar's row, so gap/2 centres the
// line. Example: with bottom 30 and width 8 the line covers y 33..34. Any other separator gets a
// two-pixel vertical line at its centre.
void DrawSeparatorLine(HDC dc, const RECT& r, const TBBUTTON& b, const RECT& client)
{
    if (b.fsState & TBSTATE_WRAP) {
        // A wrapped separator is the gap between two rows: an etched line across the bar.
        int gap = r.right - r.left;
        RECT line{client.left, r.bottom + gap / 2 - 1, client.right, r.bottom + gap / 2 + 1};
        DrawEdge(dc, &line, EDGE_ETCHED, BF_TOP);
        return;
    }
    int centre = (r.left + r.right) / 2;
    RECT line{centre - 1, r.top, centre + 1, r.bottom};
    DrawEdge(dc, &line, EDGE_ETCHED, BF_LEFT);
}

// The body is the button's rect without its arrow part, so the fill, the edges, the image, the
// label and the clip all stay left of the arrow.
void DrawButton(HWND hwnd, HDC dc, const ToolbarState& state, std::size_t index, const ButtonLook& look, LRESULT answer,
    const NMTBCUSTOMDRAW& rec)
{
    const ToolbarButton& button = state.buttons[index];
    const TBBUTTON& b = button.record;
    RECT r = state.rects[index];
    RECT arrow = ToolbarArrowRect(state, static_cast<int>(index));
    RECT body = r;
    if (!IsRectEmpty(&arrow))
        body.right = arrow.left;
    // Pressed or checked both count as down; down picks the sunken edge and the one-pixel content
    // offset.
    bool down = look.pressed || look.checked;
    // A parent that paints checked buttons its own way turns the checkerboard off with the etched effect.
    if (look.checked && !look.pressed && !look.hot && !(answer & TBCDRF_NOETCHEDEFFECT)) {
        RECT inside = body;
        InflateRect(&inside, -1, -1);
        FillChecked(dc, inside, rec.clrBtnFace, rec.clrBtnHighlight);
    } else if (look.hot && (answer & TBCDRF_HILITEHOTTRACK)) {
        HBRUSH brush = CreateSolidBrush(rec.clrHighlightHotTrack);
        FillRect(dc, &body, brush);
        DeleteObject(brush);
    }
    if (!(answer & TBCDRF_NOEDGES)) {
        // Only an enabled, hot button passes hot to the edge, which on a flat bar is what makes it
        // rise.
        bool raised = !look.disabled && (look.hot || !look.flat);
        DrawButtonEdge(dc, body, look.flat, down, raised && look.hot);
        // The arrow part sinks only while its menu is open; otherwise it rises with the button.
        if (!IsRectEmpty(&arrow))
            DrawButtonEdge(dc, arrow, look.flat, look.arrowOpen, look.hot || look.pressed || look.checked);
    }
    // Content moves one pixel down and right while down, unless the parent set TBCDRF_NOOFFSET or
    // the arrow's menu is open; in that case the arrow glyph moves instead.
    int offset = down && !(answer & TBCDRF_NOOFFSET) && !look.arrowOpen ? 1 : 0;
    bool showsText = ToolbarShowsText(hwnd, state, button);
    int x;
    int y;
    // A list bar puts the image half the horizontal padding from the left, centred vertically.
    // Otherwise the image is centred horizontally, half the vertical padding from the top.
    // Example: a body 23 wide with a 16-pixel image gives x = left + 3.
    if (look.list) {
        x = body.left + state.padding.cx / 2;
        y = body.top + (body.bottom - body.top - state.bitmapSize.cy) / 2;
    } else {
        x = body.left + (body.right - body.left - state.bitmapSize.cx) / 2;
        y = body.top + state.padding.cy / 2;
    }
    DrawImage(dc, state, b, look, x + offset, y + offset);
    if (showsText) {
        HGDIOBJ oldFont = SelectObject(dc, ToolbarFont(hwnd, state));
        RECT text;
        UINT format = DT_NOPREFIX;
        if (look.list) {
            // The label starts 4 pixels right of the image, the same 4 that layout adds to a list
            // button's width.
            text = RECT{x + state.bitmapSize.cx + 4, body.top, body.right - 2, body.bottom};
            format |= DT_LEFT | DT_VCENTER | DT_SINGLELINE | DT_END_ELLIPSIS;
        } else {
            text = RECT{body.left + 2, y + state.bitmapSize.cy, body.right - 2, body.bottom - 1};
            format |= DT_CENTER | DT_WORDBREAK;
        }
        OffsetRect(&text, offset, offset);
        // Clipping to the body stops wrapped text and its etched copy from spilling into the arrow
        // part or a neighbour; RestoreDC removes the clip again.
        int saved = SaveDC(dc);
        IntersectClipRect(dc, body.left, body.top, body.right, body.bottom);
        DrawLabel(dc, button.text, text, format, look, rec, !(answer & TBCDRF_NOETCHEDEFFECT));
        RestoreDC(dc, saved);
        SelectObject(dc, oldFont);
    }
    if (!IsRectEmpty(&arrow))
        DrawArrowGlyph(dc, arrow, look.disabled, look.arrowOpen ? 1 : 0);
}

// Draws a two-pixel stem at the button's left edge, or at its right edge with TBIMHT_AFTER, with
// six-pixel caps at top and bottom. An out-of-range index or an empty rect (a hidden or unplaced
// button) draws nothing, and CLR_DEFAULT becomes black.
void DrawInsertMark(HDC dc, const ToolbarState& state, COLORREF mark)
{
    int index = state.insertMark.iButton;
    if (index < 0 || static_cast<std::size_t>(index) >= state.rects.size())
        return;
    RECT r = state.rects[static_cast<std::size_t>(index)];
    if (IsRectEmpty(&r))
        return;
    int x = (state.insertMark.dwFlags & TBIMHT_AFTER) ? r.right - 1 : r.left - 1;
    HBRUSH brush = CreateSolidBrush(mark == CLR_DEFAULT ? RGB(0, 0, 0) : mark);
    RECT stem{x, r.top, x + 2, r.bottom};
    RECT top{x - 2, r.top, x + 4, r.top + 1};
    RECT bottom{x - 2, r.bottom - 1, x + 4, r.bottom};
    FillRect(dc, &stem, brush);
    FillRect(dc, &top, brush);
    FillRect(dc, &bottom, brush);
    DeleteObject(brush);
}

// Turns the look into the CDIS_ bits the parent sees for the item; the marked bit comes straight
// from the button's state.
UINT ItemState(const ButtonLook& look, const TBBUTTON& b)
{
    UINT s = 0;
    if (look.pressed)
        s |= CDIS_SELECTED;
    if (look.checked)
        s |= CDIS_CHECKED;
    if (look.hot)
        s |= CDIS_HOT;
    if (look.disabled)
        s |= CDIS_DISABLED;
    if (look.indeterminate)
        s |= CDIS_INDETERMINATE;
    if (b.fsState & TBSTATE_MARKED)
        s |= CDIS_MARKED;
    return s;
}

} // namespace

void PaintToolbar(HWND hwnd, const ToolbarState& state, HDC dc, const RECT& client, const RECT& update)
{
    DWORD style = static_cast<DWORD>(GetWindowLongPtrW(hwnd, GWL_STYLE));
    // The pass works on rec.nmcd, so whatever the parent changes in the notification record lands
    // in rec, which DrawButton reads.
    NMTBCUSTOMDRAW rec{};
    CustomDrawPass pass(hwnd, dc, client, &rec.nmcd);
    // Each button starts from the system's colours; the parent may change them per button.
    NMTBCUSTOMDRAW colours{};
    colours.clrText = GetSysColor(COLOR_BTNTEXT);
    colours.clrMark = CLR_DEFAULT;
    colours.clrTextHighlight = GetSysColor(COLOR_HIGHLIGHTTEXT);
    colours.clrBtnFace = GetSysColor(COLOR_BTNFACE);
    colours.clrBtnHighlight = GetSysColor(COLOR_BTNHIGHLIGHT);
    colours.clrHighlightHotTrack = GetSysColor(COLOR_HIGHLIGHT);
    colours.nStringBkMode = TRANSPARENT;
    colours.nHLStringBkMode = OPAQUE;
    // Runs before every button so that a colour the parent changed for one button does not carry
    // over to the next.
    auto defaults = [&] {
        rec.clrText = colours.clrText;
        rec.clrMark = colours.clrMark;
        rec.clrTextHighlight = colours.clrTextHighlight;
        rec.clrBtnFace = colours.clrBtnFace;
        rec.clrBtnHighlight = colours.clrBtnHighlight;
        rec.clrHighlightHotTrack = colours.clrHighlightHotTrack;
        rec.nStringBkMode = colours.nStringBkMode;
        rec.nHLStringBkMode = colours.nHLStringBkMode;
    };
    defaults();
    // Libraries before 4.71 left a flat bar's separators blank (programs drew them themselves).
    EnvironmentProfile environment = CurrentEnvironment();
    bool flatSeparators = (style & TBSTYLE_FLAT) &&
        MAKELONG(environment.commonControlsMinor, environment.commonControlsMajor) >= MAKELONG(71, 4);
    // When Begin returns false, nothing is painted here, not even the insert mark.
    if (!pass.Begin())
        return;
    // Bounded by both vectors, so a rect list shorter than the button list just stops the loop
    // early.
    for (std::size_t i = 0; i < state.buttons.size() && i < state.rects.size(); ++i) {
        const TBBUTTON& b = state.buttons[i].record;
        const RECT& r = state.rects[i];
        if ((b.fsState & TBSTATE_HIDDEN) || IsRectEmpty(&r))
            continue;
        // Only the buttons the update touches are drawn (and told to the parent), so a hot-item
        // change costs two buttons whatever the bar holds.
        RECT visible;
        // Three tests: on screen in the client, inside the update area, and inside the DC's clip;
        // failing any one skips the button without a custom-draw notification.
        if (!IntersectRect(&visible, &r, &client) || !IntersectRect(&visible, &r, &update) || !RectVisible(dc, &r))
            continue;
        if (b.fsStyle & TBSTYLE_SEP) {
            // Only separators with command id 0 get a line; separators with any other id stay
            // blank.
            if (flatSeparators && b.idCommand == 0)
                DrawSeparatorLine(dc, r, b, client);
            continue;
        }
        ButtonLook look{};
        look.flat = (style & TBSTYLE_FLAT) != 0;
        look.list = (style & TBSTYLE_LIST) != 0;
        look.disabled = !(b.fsState & TBSTATE_ENABLED);
        look.pressed = (b.fsState & TBSTATE_PRESSED) != 0;
        look.checked = (b.fsState & TBSTATE_CHECKED) != 0;
        look.indeterminate = (b.fsState & TBSTATE_INDETERMINATE) != 0;
        look.hot = state.hot == static_cast<int>(i) && !look.disabled;
        look.arrowOpen = state.dropDownOpen && state.pressed == static_cast<int>(i);
        defaults();
        rec.rcText = RECT{};
        // When BeginItem returns false, the button is neither drawn here nor ended with EndItem.
        if (!pass.BeginItem(static_cast<DWORD_PTR>(b.idCommand), r, ItemState(look, b), static_cast<LPARAM>(b.dwData)))
            continue;
        // ItemAnswer carries the parent's TBCDRF_ flags that switch off edges, the offset, the
        // etched effect or the checkerboard, or switch on the hot-track fill.
        DrawButton(hwnd, dc, state, i, look, pass.ItemAnswer(), rec);
        pass.EndItem();
    }
    // Drawn after every button so the mark lies on top, in the clrMark left in the shared record.
    DrawInsertMark(dc, state, rec.clrMark);
    pass.End();
}

} // namespace platform::ui
