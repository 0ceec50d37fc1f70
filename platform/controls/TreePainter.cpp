/*
 * Turns a row's depth and sizes into horizontal edges and draws the visible rows from those edges.
 * RowParts is shared with the tree's hit test, so a click lands on the part that was painted
 * there. PaintTree starts at the first row meeting the paint rectangle and, for each row, draws
 * the connecting lines, the plus or minus box, the state image, the item image and the label. Line
 * pixels follow the parity of x + y, so dots in neighbouring rows and columns keep one
 * checkerboard.
 */
#include "platform/controls/TreePainter.h"

#include <algorithm>

#include "platform/base/EnvironmentProfile.h"
#include "platform/gdi/DeviceContext.h"
#include "platform/gdi/Edges.h"
#include "platform/gdi/GdiObjects.h"
#include "platform/gdi/ImageList.h"
#include "platform/gdi/Shapes.h"
#include "platform/gdi/TextDrawing.h"

namespace platform::ui {

// Root items get a column of their own for lines and buttons only when TVS_LINESATROOT is set
// together with lines or buttons; otherwise level-0 items start at the left edge.
bool HasRootColumn(DWORD style)
{
    return (style & TVS_LINESATROOT) && (style & (TVS_HASLINES | TVS_HASBUTTONS));
}

// Edges run left to right: indent columns, button column, state image, item image, label, all
// shifted left by the horizontal scroll. Example: level 1 with a root column, indent 19, no
// scroll, no state images, 16-pixel images, text 40 wide: buttonRight 38, buttonLeft 19,
// stateRight 38, iconRight 56, labelRight 100.
TreeRowParts RowParts(const TreeNode& node, const TreeMetrics& m)
{
    TreeRowParts p{};
    int columns = node.level + (HasRootColumn(m.style) ? 1 : 0);
    p.indentLeft = -m.scrollX;
    p.buttonRight = p.indentLeft + columns * m.indent;
    p.buttonLeft = p.buttonRight - m.indent;
    p.stateRight = p.buttonRight + m.stateWidth;
    // A small gap keeps the highlighted label off the image.
    p.iconRight = p.stateRight + (m.imageWidth ? m.imageWidth + 2 : 0);
    // A text width of -1 means not yet measured and counts as 0; the 4 pixels are the label's
    // padding.
    p.labelRight = p.iconRight + std::max(node.textWidth, 0) + 4;
    return p;
}

namespace {

// Classic tree lines are dotted: every other pixel, on a checkerboard fixed to the client area.
void DottedRow(HDC dc, int x1, int x2, int y, COLORREF colour)
{
    // x2 is exclusive, and only pixels where x + y is even are set.
    for (int x = x1; x < x2; ++x)
        if (((x + y) & 1) == 0)
            SetPixelV(dc, x, y, colour);
}

// y2 is exclusive; the same parity rule as rows, so an elbow and its column meet on the pattern.
void DottedColumn(HDC dc, int x, int y1, int y2, COLORREF colour)
{
    for (int y = y1; y < y2; ++y)
        if (((x + y) & 1) == 0)
            SetPixelV(dc, x, y, colour);
}

void FillColour(HDC dc, const RECT& r, COLORREF colour)
{
    // A brush is created and deleted on every call, so no GDI object outlives the fill.
    HBRUSH brush = CreateSolidBrush(colour);
    FillRect(dc, &r, brush);
    DeleteObject(brush);
}

void PaintButton(HDC dc, int cx, int cy, bool expanded)
{
    // A 9 by 9 box centred on (cx, cy), since FrameRect and FillRect exclude the right and bottom
    // edges.
    RECT box{cx - 4, cy - 4, cx + 5, cy + 5};
    FillColour(dc, box, GetSysColor(COLOR_WINDOW));
    HBRUSH frame = CreateSolidBrush(GetSysColor(COLOR_BTNSHADOW));
    FrameRect(dc, &box, frame);
    DeleteObject(frame);
    COLORREF sign = GetSysColor(COLOR_WINDOWTEXT);
    // A five-pixel minus; the vertical stroke added for a collapsed item turns it into a plus.
    for (int x = cx - 2; x <= cx + 2; ++x)
        SetPixelV(dc, x, cy, sign);
    if (!expanded)
        for (int y = cy - 2; y <= cy + 2; ++y)
            SetPixelV(dc, cx, y, sign);
}

void PaintLines(HDC dc, const TreeNode& node, const TreeRowParts& p, int top, const TreeMetrics& m, COLORREF colour)
{
    bool rootColumn = HasRootColumn(m.style);
    // Top-level items with no root column have no column to draw in.
    if (node.level == 0 && !rootColumn)
        return;
    int half = m.indent / 2;
    // The line's corner sits in the middle of the button column; with indent 19 that is 9 pixels
    // in from buttonLeft.
    int cx = p.buttonLeft + half;
    int cy = top + m.itemHeight / 2;
    int bottom = top + m.itemHeight;
    DottedRow(dc, cx, p.buttonRight, cy, colour);
    // Up to the row above unless this is the very first root item; down while siblings follow.
    bool above = node.prev || node.parent;
    // Without a following sibling the column stops at cy + 1, so it ends exactly at the horizontal
    // stroke.
    DottedColumn(dc, cx, above ? top : cy, node.next ? bottom : cy + 1, colour);
    // The ancestors' columns carry on while they have later siblings.
    int column = p.buttonLeft - m.indent;
    // Ancestors at level 0 have no column unless there is a root column, so the walk stops there.
    for (const TreeNode* a = node.parent; a && (a->level > 0 || rootColumn); a = a->parent, column -= m.indent)
        if (a->next)
            DottedColumn(dc, column + half, top, bottom, colour);
}

} // namespace

void PaintTree(HDC dc, const RECT& client, const RECT& paint, const std::vector<TreeNode*>& rows, int topRow,
    const TreeMetrics& m, const TreeLook& look)
{
    FillColour(dc, paint, look.background);
    HGDIOBJ oldFont = SelectObject(dc, look.font);
    int oldMode = SetBkMode(dc, TRANSPARENT);
    // Skips rows above the paint rectangle: with item height 16 and paint.top 40 below client.top,
    // painting starts two rows past topRow.
    int first = topRow + std::max(0, (paint.top - client.top) / m.itemHeight);
    // Also ends at the last row; row >= 0 guards a negative topRow.
    for (int row = first; row >= 0 && row < static_cast<int>(rows.size()); ++row) {
        int top = client.top + (row - topRow) * m.itemHeight;
        if (top >= paint.bottom)
            break;
        const TreeNode& node = *rows[row];
        TreeRowParts p = RowParts(node, m);
        if (m.style & TVS_HASLINES)
            PaintLines(dc, node, p, top, m, look.line);
        // The same rule as the hit test: a box only for items that have one and sit in a column
        // that exists.
        if ((m.style & TVS_HASBUTTONS) && node.HasButton() && (node.level > 0 || HasRootColumn(m.style)))
            PaintButton(dc, p.buttonLeft + m.indent / 2, top + m.itemHeight / 2, node.Expanded());
        // Bits 12 to 15 of the state select the state image; 0 means none.
        UINT stateImage = (node.state & TVIS_STATEIMAGEMASK) >> 12;
        if (look.stateImages && stateImage > 0)
            ImageList_Draw(look.stateImages, static_cast<int>(stateImage), dc, p.buttonRight,
                top + (m.itemHeight - m.imageHeight) / 2, ILD_TRANSPARENT);
        bool selected = node.state & TVIS_SELECTED;
        if (look.images) {
            int index = selected ? node.selectedImage : node.image;
            // An image index outside the list draws nothing.
            if (index >= 0 && index < ImageList_GetImageCount(look.images))
                ImageList_Draw(look.images, index, dc, p.stateRight, top + (m.itemHeight - m.imageHeight) / 2,
                    ILD_TRANSPARENT | (node.state & TVIS_OVERLAYMASK));
        }
        RECT label{p.iconRight, top, p.labelRight, top + m.itemHeight};
        bool dropped = &node == look.dropTarget;
        // While something is a drop target it alone is highlighted.
        bool showSelection = selected && !look.dropTarget && (look.focused || (m.style & TVS_SHOWSELALWAYS));
        COLORREF textColour = look.text;
        // The drop target, or a selection while focused, gets the highlight colours; a selection
        // shown without focus under TVS_SHOWSELALWAYS gets the button face.
        if (dropped || (showSelection && look.focused)) {
            FillColour(dc, label, GetSysColor(COLOR_HIGHLIGHT));
            textColour = GetSysColor(COLOR_HIGHLIGHTTEXT);
        } else if (showSelection) {
            FillColour(dc, label, GetSysColor(COLOR_BTNFACE));
            textColour = GetSysColor(COLOR_WINDOWTEXT);
        }
        SetTextColor(dc, textColour);
        TEXTMETRICW tm{};
        GetTextMetricsW(dc, &tm);
        // Text starts 2 pixels into the label and is centred vertically on the font's height.
        TextOutW(dc, label.left + 2, top + (m.itemHeight - tm.tmHeight) / 2, node.text.c_str(),
            static_cast<int>(node.text.size()));
        // The focus rectangle goes only round a selected item while the tree has the focus and
        // nothing is a drop target.
        if (selected && look.focused && !look.dropTarget)
            DrawFocusRect(dc, &label);
    }
    // The mode and font are put back so the caller's DC is left as it came.
    SetBkMode(dc, oldMode);
    SelectObject(dc, oldFont);
}

} // namespace platform::ui
