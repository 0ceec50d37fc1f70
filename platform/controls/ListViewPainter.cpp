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

namespace platform::ui {
namespace {

void Fill(HDC dc, const RECT& rect, COLORREF colour)
{
    HBRUSH brush = CreateSolidBrush(colour);
    FillRect(dc, &rect, brush);
    DeleteObject(brush);
}

void DrawImage(HDC dc, HIMAGELIST list, int index, const RECT& rect)
{
    if (!list || index < 0 || index >= ImageList_GetImageCount(list))
        return;
    int width = 0;
    int height = 0;
    ImageList_GetIconSize(list, &width, &height);
    ImageList_Draw(list, index, dc, rect.left, rect.top + (rect.bottom - rect.top - height) / 2, ILD_TRANSPARENT);
}

} // namespace

void PaintListViewRow(HDC dc, const ListViewRowLook& row)
{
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
        bool highlighted = row.showSelection && text.left < row.highlight.right && text.right > row.highlight.left;
        SetTextColor(dc, highlighted && row.active ? GetSysColor(COLOR_HIGHLIGHTTEXT) : textColour);
        if (text.right <= text.left || !cell.text || cell.text->empty())
            continue;
        UINT align = (cell.fmt & LVCFMT_JUSTIFYMASK) == LVCFMT_RIGHT ? DT_RIGHT
            : (cell.fmt & LVCFMT_JUSTIFYMASK) == LVCFMT_CENTER         ? DT_CENTER
                                                                       : DT_LEFT;
        DrawTextW(dc, cell.text->c_str(), static_cast<int>(cell.text->size()), &text,
            align | DT_SINGLELINE | DT_VCENTER | DT_END_ELLIPSIS | DT_NOPREFIX);
    }
    SetTextColor(dc, oldColour);
    SetBkMode(dc, oldMode);
    if (row.focused && row.active)
        DrawFocusRect(dc, &row.highlight);
}

void PaintListViewGrid(HDC dc, const RECT& client, int top, int rowHeight, const std::vector<int>& columnRights)
{
    HPEN pen = CreatePen(PS_SOLID, 1, GetSysColor(COLOR_BTNFACE));
    HGDIOBJ old = SelectObject(dc, pen);
    if (rowHeight > 0)
        for (int y = top + rowHeight - 1; y < client.bottom; y += rowHeight) {
            MoveToEx(dc, client.left, y, nullptr);
            LineTo(dc, client.right, y);
        }
    for (int x : columnRights) {
        MoveToEx(dc, x - 1, top, nullptr);
        LineTo(dc, x - 1, client.bottom);
    }
    SelectObject(dc, old);
    DeleteObject(pen);
}

} // namespace platform::ui
