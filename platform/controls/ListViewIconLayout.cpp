/*
 * Works out where the items of the icon, small icon and list views sit and how large their parts
 * are, caching each item's measured label on the item and the widest label on the list state. A
 * label is measured again only when its labelGeneration differs from the list's layoutGeneration,
 * which ForgetIconLayout advances while also clearing widestLabel. IconCellSize feeds
 * IconItemPosition; IconItemGeometry shifts that position by the scroll origin and splits the cell
 * into icon and label rectangles; IconViewExtent adds the origin back and unions the bounds.
 * ArrangeIcons either sends items back to the grid or snaps placed ones to it.
 */
#include "platform/controls/ListViewIconLayout.h"

#include <algorithm>

#include "platform/controls/ControlClass.h"
#include "platform/controls/ListView.h"
#include "platform/gdi/DeviceContext.h"
#include "platform/gdi/DrawText.h"
#include "platform/gdi/GdiObjects.h"
#include "platform/gdi/ImageList.h"
#include "platform/gdi/Rectangles.h"
#include "platform/user/WindowData.h"
#include "platform/user/WindowDC.h"
#include "platform/user/WindowGeometry.h"

namespace platform::ui {
namespace {

constexpr int IconSpacing = 75; // the classic icon grid at 96 DPI
constexpr int DefaultIconSize = 32;
constexpr int LabelLines = 2; // an icon's label wraps to two lines at most
constexpr int SmallCellGap = 8;

DWORD View(HWND hwnd) { return static_cast<DWORD>(GetWindowLongPtrW(hwnd, GWL_STYLE)) & LVS_TYPEMASK; }

// Without an image list both sides take the fallback. The small views pass 0, so a list without
// small images gives its items no image width.
SIZE ImageSize(HIMAGELIST list, int fallback)
{
    int width = fallback;
    int height = fallback;
    if (list)
        ImageList_GetIconSize(list, &width, &height);
    return SIZE{width, height};
}

SIZE ViewImageSize(HWND hwnd, const ListViewState& state)
{
    return View(hwnd) == LVS_ICON ? ImageSize(state.normalImages, DefaultIconSize) : ImageSize(state.smallImages, 0);
}

int LineHeight(HWND hwnd, const ListViewState& state) { return FontHeight(hwnd, ControlFont(hwnd, state.ownFont)); }

// The label's text size, measured once per layout generation.
SIZE LabelSize(HWND hwnd, ListViewState& state, ListViewItem& item)
{
    // Items start at generation 0 and the list at 1, so a new item is measured on its first use.
    if (item.labelGeneration == state.layoutGeneration)
        return item.label;
    // An item without texts measures as empty text: zero wide and one line high.
    const std::u16string& text = item.texts.empty() ? std::u16string() : item.texts[0];
    SIZE size{0, LineHeight(hwnd, state)};
    if (!text.empty()) {
        HDC dc = GetDC(hwnd);
        HGDIOBJ old = SelectObject(dc, ControlFont(hwnd, state.ownFont));
        // Only a wrapping icon view gets a narrow rectangle (IconSpacing - 8 = 67 pixels) so that
        // DT_WORDBREAK can break the label. Every other view measures in a very wide rectangle and
        // the label stays on one line.
        bool wraps = View(hwnd) == LVS_ICON && !(GetWindowLongPtrW(hwnd, GWL_STYLE) & LVS_NOLABELWRAP);
        RECT rect{0, 0, wraps ? IconSpacing - 8 : 0x7FFF, 0};
        DrawTextW(dc, text.c_str(), static_cast<int>(text.size()), &rect, IconLabelFormat(hwnd) | DT_CALCRECT);
        SelectObject(dc, old);
        ReleaseDC(hwnd, dc);
        size.cx = rect.right - rect.left;
        // The height is capped at two lines. With a 13-pixel font, a label that wraps to 39 pixels
        // is kept at 26.
        size.cy = std::min(rect.bottom - rect.top, LabelLines * size.cy);
    }
    item.label = size;
    item.labelGeneration = state.layoutGeneration;
    return size;
}

int WidestLabel(HWND hwnd, ListViewState& state)
{
    // -1 means unknown. The value is found by measuring every item, so ForgetIconLayout's reset
    // makes the next cell size rescan all labels.
    if (state.widestLabel < 0) {
        int widest = 0;
        for (auto& item : state.items)
            widest = std::max(widest, static_cast<int>(LabelSize(hwnd, state, *item).cx));
        state.widestLabel = widest;
    }
    return state.widestLabel;
}

RECT Client(HWND hwnd)
{
    RECT client;
    GetClientRect(hwnd, &client);
    return client;
}

} // namespace

bool IsIconView(HWND hwnd) { return View(hwnd) != LVS_REPORT; }

UINT IconLabelFormat(HWND hwnd)
{
    // Must match the format LabelSize measures with, so the drawn label fits the measured one.
    // Only the wrapping icon view centres text on several lines.
    if (View(hwnd) == LVS_ICON && !(GetWindowLongPtrW(hwnd, GWL_STYLE) & LVS_NOLABELWRAP))
        return DT_CENTER | DT_WORDBREAK | DT_NOPREFIX | DT_END_ELLIPSIS;
    return DT_LEFT | DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX | DT_END_ELLIPSIS;
}

void ForgetIconLayout(ListViewState& state)
{
    ++state.layoutGeneration;
    state.widestLabel = -1;
}

SIZE IconCellSize(HWND hwnd, ListViewState& state)
{
    SIZE image = ViewImageSize(hwnd, state);
    int line = LineHeight(hwnd, state);
    if (View(hwnd) == LVS_ICON)
        return SIZE{std::max(IconSpacing, static_cast<int>(image.cx) + 8), std::max(IconSpacing, static_cast<int>(image.cy) + LabelLines * line + 12)};
    int height = std::max(static_cast<int>(image.cy) + 1, line + 3);
    // For 16-pixel images and a widest label of 100 the width is 2 + 16 + 2 + 100 + 4 + 8 = 132.
    // It is capped at the client width, but the cap is never below 40.
    int width = 2 + image.cx + 2 + WidestLabel(hwnd, state) + 4 + SmallCellGap;
    return SIZE{std::min(width, std::max(40, static_cast<int>(Client(hwnd).right))), height};
}

POINT IconItemPosition(HWND hwnd, ListViewState& state, int index)
{
    const ListViewItem& item = *state.items[static_cast<size_t>(index)];
    // The list view ignores program placement and always lays items out in columns.
    if (item.placed && View(hwnd) != LVS_LIST)
        return item.position;
    SIZE cell = IconCellSize(hwnd, state);
    RECT client = Client(hwnd);
    bool columnsDown = View(hwnd) == LVS_LIST || (GetWindowLongPtrW(hwnd, GWL_STYLE) & LVS_ALIGNLEFT);
    if (columnsDown) {
        // The max of 1 keeps a client shorter than one cell from dividing by zero. With a client
        // 100 high and cells 17 high there are 5 per column, so index 7 lands in column 1, row 2.
        int perColumn = std::max(1, static_cast<int>(client.bottom / cell.cy));
        return POINT{(index / perColumn) * cell.cx, (index % perColumn) * cell.cy};
    }
    // Rows across: with 4 cells per row, index 7 lands at column 3 of row 1.
    int perRow = std::max(1, static_cast<int>(client.right / cell.cx));
    return POINT{(index % perRow) * cell.cx, (index / perRow) * cell.cy};
}

IconItemRects IconItemGeometry(HWND hwnd, ListViewState& state, int index)
{
    POINT at = IconItemPosition(hwnd, state, index);
    // Subtracting the scroll origin turns list coordinates into client coordinates.
    int x = at.x - state.origin.x;
    int y = at.y - state.origin.y;
    SIZE cell = IconCellSize(hwnd, state);
    SIZE image = ViewImageSize(hwnd, state);
    SIZE text = LabelSize(hwnd, state, *state.items[static_cast<size_t>(index)]);
    IconItemRects rects{};
    if (View(hwnd) == LVS_ICON) {
        int iconLeft = x + (cell.cx - image.cx) / 2;
        rects.icon = RECT{iconLeft, y + 2, iconLeft + image.cx, y + 2 + image.cy};
        int width = text.cx + 4;
        // The label box is 4 pixels wider than its text and centred under the icon. A label wider
        // than the cell therefore reaches past both cell edges, and the bounds widen to take it
        // in.
        int labelLeft = x + (cell.cx - width) / 2;
        rects.label = RECT{labelLeft, rects.icon.bottom + 2, labelLeft + width, rects.icon.bottom + 2 + text.cy + 2};
        rects.bounds = RECT{std::min(x, rects.label.left), y, std::max(x + static_cast<int>(cell.cx), rects.label.right), rects.label.bottom};
        return rects;
    }
    rects.icon = RECT{x + 2, y + (cell.cy - image.cy) / 2, x + 2 + image.cx, y + (cell.cy - image.cy) / 2 + image.cy};
    // The gap after the icon is dropped when there are no images, so the label starts at x + 2.
    int labelLeft = rects.icon.right + (image.cx ? 2 : 0);
    // The label stops half a gap short of the cell's right edge. The max on the next line keeps
    // its width from going negative.
    int labelRight = std::min(x + static_cast<int>(cell.cx) - SmallCellGap / 2, labelLeft + static_cast<int>(text.cx) + 4);
    rects.label = RECT{labelLeft, y, std::max(labelLeft, labelRight), y + cell.cy};
    rects.bounds = RECT{x, y, rects.label.right, y + cell.cy};
    return rects;
}

RECT IconViewExtent(HWND hwnd, ListViewState& state)
{
    RECT extent{0, 0, 0, 0};
    for (int i = 0; i < static_cast<int>(state.items.size()); ++i) {
        RECT bounds = IconItemGeometry(hwnd, state, i).bounds;
        // Adding the origin undoes IconItemGeometry's subtraction, so the extent does not move as
        // the view scrolls.
        OffsetRect(&bounds, state.origin.x, state.origin.y);
        // The union is seeded with the first item's bounds. Without items the result is the empty
        // rectangle.
        if (i == 0)
            extent = bounds;
        else
            UnionRect(&extent, &extent, &bounds);
    }
    return extent;
}

void ArrangeIcons(HWND hwnd, ListViewState& state, UINT code)
{
    SIZE cell = IconCellSize(hwnd, state);
    for (auto& item : state.items) {
        // Any code other than LVA_SNAPTOGRID, and any unplaced item under it, clears placed so
        // that the item falls back to its grid cell.
        if (code != LVA_SNAPTOGRID || !item->placed) {
            item->placed = false;
            continue;
        }
        // Snapping keeps a placed item placed, on the nearest cell corner.
        item->position.x = std::max<LONG>(0, (item->position.x + cell.cx / 2) / cell.cx * cell.cx);
        item->position.y = std::max<LONG>(0, (item->position.y + cell.cy / 2) / cell.cy * cell.cy);
    }
}

} // namespace platform::ui
