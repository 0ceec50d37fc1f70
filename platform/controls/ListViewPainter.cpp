/*
 * Draws list view items from look structures the caller has already filled: one report row, one
 * item of the other views, or the grid lines. Every choice of selection, focus, hot state and
 * colour arrives in the look's fields; these functions only carry it out. Each function sets the
 * DC's background mode, text colour or pen only for as long as it draws, restores them, and
 * deletes every brush and pen it creates.
 */
#include "platform/controls/ListViewPainter.h"

#include "platform/base/EnvironmentProfile.h"
#include "platform/base/SystemMetrics.h"
#include "platform/gdi/Shapes.h"
#include "platform/gdi/DeviceContext.h"
#include "platform/gdi/DrawText.h"
#include "platform/gdi/Edges.h"
#include "platform/gdi/GdiObjects.h"
#include "platform/gdi/ImageList.h"
#include "platform/gdi/Lines.h"
#include "platform/gdi/Rectangles.h"

#include <algorithm>

namespace platform::ui {
namespace {

// Each fill makes its own solid brush and deletes it straight after use.
void Fill(HDC dc, const RECT& rect, COLORREF colour)
{
    HBRUSH brush = CreateSolidBrush(colour);
    FillRect(dc, &rect, brush);
    DeleteObject(brush);
}

void DrawImage(HDC dc, HIMAGELIST list, int index, const RECT& rect)
{
    // A missing list or an index outside the list draws nothing, so -1 serves as "no image".
    if (!list || index < 0 || index >= ImageList_GetImageCount(list))
        return;
    int width = 0;
    int height = 0;
    ImageList_GetIconSize(list, &width, &height);
    // The image is drawn at the rectangle's left and centred vertically: a 16-high image in a
    // 20-high rectangle goes at top + 2. The rectangle's width is not used.
    ImageList_Draw(list, index, dc, rect.left, rect.top + (rect.bottom - rect.top - height) / 2, ILD_TRANSPARENT);
}

} // namespace

void PaintListViewRow(HDC dc, const ListViewRowLook& row)
{
    // The whole row takes the back colour first; the highlight is drawn over it.
    Fill(dc, row.bounds, row.back);
    COLORREF textColour = row.text;
    if (row.showSelection) {
        Fill(dc, row.highlight, GetSysColor(row.active ? COLOR_HIGHLIGHT : COLOR_BTNFACE));
    }
    DrawImage(dc, row.stateImages, row.stateImage, row.stateRect);
    DrawImage(dc, row.smallImages, row.image, row.iconRect);
    int oldMode = SetBkMode(dc, TRANSPARENT);
    COLORREF oldColour = SetTextColor(dc, textColour);
    for (const ListViewCellLook& cell : row.cells) {
        RECT text = cell.rect;
        // A cell counts as highlighted when it overlaps the highlight horizontally. When only the
        // first cell is highlighted, the other cells keep the row's text colour. Highlight text is
        // used only while active.
        bool highlighted = row.showSelection && text.left < row.highlight.right && text.right > row.highlight.left;
        SetTextColor(dc, highlighted && row.active ? GetSysColor(COLOR_HIGHLIGHTTEXT) : textColour);
        // The colour is chosen before the skip. Zero-width cells and cells with no or empty text
        // draw no text.
        if (text.right <= text.left || !cell.text || cell.text->empty())
            continue;
        // Any justification other than right or centre draws left-aligned.
        UINT align = (cell.fmt & LVCFMT_JUSTIFYMASK) == LVCFMT_RIGHT ? DT_RIGHT
            : (cell.fmt & LVCFMT_JUSTIFYMASK) == LVCFMT_CENTER         ? DT_CENTER
                                                                       : DT_LEFT;
        DrawTextW(dc, cell.text->c_str(), static_cast<int>(cell.text->size()), &text,
            align | DT_SINGLELINE | DT_VCENTER | DT_END_ELLIPSIS | DT_NOPREFIX);
    }
    SetTextColor(dc, oldColour);
    SetBkMode(dc, oldMode);
    // The focus frame is drawn last so that it sits on top of the highlight.
    if (row.focused && row.active)
        DrawFocusRect(dc, &row.highlight);
}

void PaintListViewIcon(HDC dc, const ListViewIconLook& item)
{
    // ILD_SELECTED tints the image only while the item is selected and the list is active.
    if (item.images && item.image >= 0 && item.image < ImageList_GetImageCount(item.images))
        ImageList_Draw(item.images, item.image, dc, item.icon.left, item.icon.top,
            item.showSelection && item.active ? ILD_TRANSPARENT | ILD_SELECTED : ILD_TRANSPARENT);
    COLORREF colour = item.textColour;
    // A selected label is filled even when inactive (in button face). An unselected label is
    // filled only when textBack is not CLR_NONE.
    if (item.showSelection) {
        Fill(dc, item.label, GetSysColor(item.active ? COLOR_HIGHLIGHT : COLOR_BTNFACE));
        if (item.active)
            colour = GetSysColor(COLOR_HIGHLIGHTTEXT);
    } else if (item.textBack != CLR_NONE) {
        Fill(dc, item.label, item.textBack);
    }
    // The hot colour never overrides a selected label's colour.
    if (item.hot && !item.showSelection)
        colour = GetSysColor(COLOR_HOTLIGHT);
    if (item.text && !item.text->empty()) {
        // The text sits inset 2 pixels from the label's sides and 1 pixel from its top and bottom.
        RECT text{item.label.left + 2, item.label.top + 1, item.label.right - 2, item.label.bottom - 1};
        int oldMode = SetBkMode(dc, TRANSPARENT);
        COLORREF oldColour = SetTextColor(dc, colour);
        DrawTextW(dc, item.text->c_str(), static_cast<int>(item.text->size()), &text, item.format);
        if (item.hot) {
            // The hot label is underlined under its text's own width.
            RECT measured = text;
            // DT_VCENTER is dropped for the measuring pass. The measured width is then limited to
            // the drawn rectangle, so the underline of ellipsized text stops at the text's edge.
            DrawTextW(dc, item.text->c_str(), static_cast<int>(item.text->size()), &measured, (item.format & ~DT_VCENTER) | DT_CALCRECT);
            int width = std::min(measured.right - measured.left, text.right - text.left);
            int left = (item.format & DT_CENTER) ? text.left + (text.right - text.left - width) / 2 : text.left;
            // For centred single-line text the line sits half the text height below the middle.
            // For a rectangle from 10 to 30 with a measured height of 13, that is (10 + 30 + 13) /
            // 2 - 1 = 25.
            int baseline = (item.format & DT_VCENTER) ? (text.top + text.bottom + (measured.bottom - measured.top)) / 2 - 1 : measured.bottom - 1;
            RECT line{left, baseline, left + width, baseline + 1};
            Fill(dc, line, colour);
        }
        SetTextColor(dc, oldColour);
        SetBkMode(dc, oldMode);
    }
    if (item.focused && item.active)
        DrawFocusRect(dc, &item.label);
}

void PaintListViewGrid(HDC dc, const RECT& client, int top, int rowHeight, const std::vector<int>& columnRights)
{
    HPEN pen = CreatePen(PS_SOLID, 1, GetSysColor(COLOR_BTNFACE));
    HGDIOBJ old = SelectObject(dc, pen);
    // Horizontal lines fall on each row slot's last pixel: with 17-pixel rows from 0 they land at
    // 16, 33 and so on. A row height of 0 or less draws none, which keeps the loop from never
    // ending.
    if (rowHeight > 0)
        for (int y = top + rowHeight - 1; y < client.bottom; y += rowHeight) {
            MoveToEx(dc, client.left, y, nullptr);
            LineTo(dc, client.right, y);
        }
    for (int x : columnRights) {
        // Each vertical line sits one pixel left of the column's right edge and runs from top to
        // the bottom of the client.
        MoveToEx(dc, x - 1, top, nullptr);
        LineTo(dc, x - 1, client.bottom);
    }
    SelectObject(dc, old);
    DeleteObject(pen);
}

} // namespace platform::ui
