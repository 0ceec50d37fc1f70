#include "platform/user/StockCursors.h"

#include <cmath>
#include <functional>
#include <map>
#include <mutex>
#include <vector>

#include "platform/gdi/DeviceContext.h"
#include "platform/gdi/GdiObjects.h"
#include "platform/gdi/Icons.h"
#include "platform/gdi/Lines.h"
#include "platform/gdi/Rectangles.h"
#include "platform/gdi/Shapes.h"

namespace platform::ui {
namespace {

constexpr int Side = 32;

// How a cursor draws: polygons filled white with a black outline, then black strokes of a width.
struct Shape {
    std::vector<std::vector<POINT>> polygons;
    std::vector<std::pair<std::vector<POINT>, int>> strokes;
    std::vector<RECT> rings; // circles: a white band inside black edges, open in the middle
    POINT hotspot{0, 0};
};

std::vector<POINT> Rotated(const std::vector<POINT>& points, double degrees)
{
    double angle = degrees * 3.14159265358979 / 180.0;
    std::vector<POINT> turned;
    for (POINT p : points) {
        double x = p.x - 16.0, y = p.y - 16.0;
        turned.push_back(POINT{static_cast<LONG>(std::lround(16.0 + x * std::cos(angle) - y * std::sin(angle))),
                               static_cast<LONG>(std::lround(16.0 + x * std::sin(angle) + y * std::cos(angle)))});
    }
    return turned;
}

// A two-headed arrow from top to bottom through the centre.
const std::vector<POINT> upDown = {{16, 4}, {21, 9}, {18, 9}, {18, 23}, {21, 23}, {16, 28},
                                   {11, 23}, {14, 23}, {14, 9}, {11, 9}};
const std::vector<POINT> arrow = {{0, 0}, {0, 16}, {4, 12}, {7, 19}, {9, 18}, {6, 11}, {11, 11}};

Shape ShapeOf(ULONG_PTR id)
{
    Shape s;
    switch (id) {
    case 32512: // arrow
        s.polygons = {arrow};
        break;
    case 32513: // I-beam
        s.strokes = {{{{13, 8}, {16, 8}, {16, 24}, {13, 24}}, 1}, {{{19, 8}, {16, 8}}, 1}, {{{19, 24}, {16, 24}}, 1}};
        s.hotspot = {16, 16};
        break;
    case 32514: // hourglass
        s.polygons = {{{9, 4}, {23, 4}, {23, 7}, {21, 7}, {17, 16}, {21, 25}, {23, 25}, {23, 28}, {9, 28}, {9, 25},
                       {11, 25}, {15, 16}, {11, 7}, {9, 7}}};
        s.strokes = {{{{13, 24}, {19, 24}}, 2}, {{{14, 10}, {18, 10}}, 1}};
        s.hotspot = {16, 16};
        break;
    case 32515: // cross
        s.strokes = {{{{16, 4}, {16, 29}}, 1}, {{{4, 16}, {29, 16}}, 1}};
        s.hotspot = {16, 16};
        break;
    case 32516: // up arrow
        s.polygons = {{{16, 2}, {23, 9}, {19, 9}, {19, 28}, {13, 28}, {13, 9}, {9, 9}}};
        s.hotspot = {16, 2};
        break;
    case 32642: // north-west to south-east
        s.polygons = {Rotated(upDown, -45)};
        s.hotspot = {16, 16};
        break;
    case 32643: // north-east to south-west
        s.polygons = {Rotated(upDown, 45)};
        s.hotspot = {16, 16};
        break;
    case 32644: // west to east
        s.polygons = {Rotated(upDown, 90)};
        s.hotspot = {16, 16};
        break;
    case 32645: // north to south
        s.polygons = {upDown};
        s.hotspot = {16, 16};
        break;
    case 32646: // all four ways
        s.polygons = {{{16, 2}, {21, 7}, {18, 7}, {18, 14}, {25, 14}, {25, 11}, {30, 16}, {25, 21}, {25, 18},
                       {18, 18}, {18, 25}, {21, 25}, {16, 30}, {11, 25}, {14, 25}, {14, 18}, {7, 18}, {7, 21},
                       {2, 16}, {7, 11}, {7, 14}, {14, 14}, {14, 7}, {11, 7}}};
        s.hotspot = {16, 16};
        break;
    case 32648: // no
        s.rings = {{6, 6, 27, 27}};
        s.strokes = {{{{10, 10}, {23, 23}}, 3}};
        s.hotspot = {16, 16};
        break;
    case 32649: // hand: a raised finger over a fist
        s.polygons = {{{9, 1}, {12, 1}, {13, 2}, {13, 11}, {21, 12}, {23, 14}, {23, 22}, {21, 27}, {11, 27},
                       {6, 21}, {4, 17}, {5, 15}, {8, 17}, {8, 2}}};
        s.strokes = {{{{16, 12}, {16, 16}}, 1}, {{{19, 12}, {19, 16}}, 1}};
        s.hotspot = {10, 1};
        break;
    case 32650: // arrow with a small hourglass beside it
        s.polygons = {arrow, {{14, 14}, {22, 14}, {22, 16}, {19, 20}, {22, 24}, {22, 26}, {14, 26}, {14, 24},
                               {17, 20}, {14, 16}}};
        break;
    default:
        s.hotspot = {-1, -1};
    }
    return s;
}

// Draws the shape on a bitmap: in colour (white shapes, black lines) or as the mask (every part
// black, so opaque; the rest white, where the screen shows).
HBITMAP Draw(const Shape& s, bool mask)
{
    HDC dc = CreateCompatibleDC(nullptr);
    HBITMAP bitmap = mask ? CreateBitmap(Side, Side, 1, 1, nullptr) : CreateBitmap(Side, Side, 1, 32, nullptr);
    HGDIOBJ oldBitmap = SelectObject(dc, bitmap);
    RECT all{0, 0, Side, Side};
    FillRect(dc, &all, static_cast<HBRUSH>(GetStockObject(mask ? WHITE_BRUSH : BLACK_BRUSH)));
    HPEN black = CreatePen(PS_SOLID, 1, RGB(0, 0, 0));
    HGDIOBJ oldPen = SelectObject(dc, black);
    HGDIOBJ oldBrush = SelectObject(dc, GetStockObject(mask ? BLACK_BRUSH : WHITE_BRUSH));
    for (const auto& polygon : s.polygons)
        Polygon(dc, polygon.data(), static_cast<int>(polygon.size()));
    for (const RECT& ring : s.rings) {
        // A white band between black edges; inside it the screen shows (white in the mask,
        // black in the picture).
        Ellipse(dc, ring.left, ring.top, ring.right, ring.bottom);
        SelectObject(dc, GetStockObject(mask ? WHITE_BRUSH : BLACK_BRUSH));
        Ellipse(dc, ring.left + 3, ring.top + 3, ring.right - 3, ring.bottom - 3);
        SelectObject(dc, GetStockObject(mask ? BLACK_BRUSH : WHITE_BRUSH));
    }
    for (const auto& [points, width] : s.strokes) {
        HPEN pen = CreatePen(PS_SOLID, width, RGB(0, 0, 0));
        HGDIOBJ previous = SelectObject(dc, pen);
        Polyline(dc, points.data(), static_cast<int>(points.size()));
        // A line leaves its last point out; the stroke ends on it.
        POINT last = points.back();
        SetPixel(dc, last.x, last.y, RGB(0, 0, 0));
        SelectObject(dc, previous);
        DeleteObject(pen);
    }
    SelectObject(dc, oldBrush);
    SelectObject(dc, oldPen);
    DeleteObject(black);
    SelectObject(dc, oldBitmap);
    DeleteDC(dc);
    return bitmap;
}

} // namespace

HCURSOR StockCursor(ULONG_PTR id)
{
    static std::mutex lock; // guards made: any thread may load a cursor
    static std::map<ULONG_PTR, HCURSOR> made;
    std::lock_guard guard(lock);
    if (auto found = made.find(id); found != made.end())
        return found->second;
    Shape shape = ShapeOf(id);
    if (shape.hotspot.x < 0)
        return nullptr;
    ICONINFO info{};
    info.fIcon = FALSE;
    info.xHotspot = static_cast<DWORD>(shape.hotspot.x);
    info.yHotspot = static_cast<DWORD>(shape.hotspot.y);
    info.hbmColor = Draw(shape, false);
    info.hbmMask = Draw(shape, true);
    HCURSOR cursor = CreateIconIndirect(&info);
    DeleteObject(info.hbmColor);
    DeleteObject(info.hbmMask);
    made[id] = cursor;
    return cursor;
}

} // namespace platform::ui
