/*
 * Paints each kind of shell icon with GDI onto a context the caller has prepared. Every picture is
 * drawn once on 16-unit coordinates, and IconCanvas multiplies them up to the pixel size asked
 * for. PaintShellIcon picks the drawing for a kind, often starting from a shared helper (Page,
 * Folder, DriveCase) and adding details on top, so later calls paint over earlier ones. IconCanvas
 * owns the pen and brush it selects: each outlined shape replaces the previous pair, and its
 * destructor puts the context's original objects back.
 */
#include "platform/desktop/ShellIconPainter.h"

#include <initializer_list>
#include <vector>

#include "platform/gdi/DeviceContext.h"
#include "platform/gdi/GdiObjects.h"
#include "platform/gdi/Lines.h"
#include "platform/gdi/Shapes.h"

namespace platform {
namespace {

// Draws on a 16-unit grid scaled to the icon's size, so both sizes share one drawing.
class IconCanvas {
public:
    // Integer division: 16 gives scale 1 and 32 gives 2, while a size of 24 also gives 1 and draws
    // only the top-left 16 pixels.
    IconCanvas(HDC dc, int size) : dc_(dc), scale_(size / 16) {}

    // All four edges are scaled alike, so at scale 2 Box(1, 6, 15, 12) becomes Rectangle(2, 12,
    // 30, 24).
    void Box(int l, int t, int r, int b, COLORREF fill, COLORREF outline)
    {
        Select(fill, outline);
        Rectangle(dc_, l * scale_, t * scale_, r * scale_, b * scale_);
    }
    // Paints with no outline and leaves the selected pen and brush alone, through a brush deleted
    // straight after use. FillRect leaves out the right and bottom edges, so Fill(11, 8, 13, 10)
    // at scale 1 covers a 2 by 2 square.
    void Fill(int l, int t, int r, int b, COLORREF fill)
    {
        RECT rect{l * scale_, t * scale_, r * scale_, b * scale_};
        HBRUSH brush = CreateSolidBrush(fill);
        FillRect(dc_, &rect, brush);
        DeleteObject(brush);
    }
    // Points are copied into a vector because Polygon needs them contiguous; Polygon closes the
    // outline back to the first point, so the lists give only the corners.
    void Shape(std::initializer_list<POINT> points, COLORREF fill, COLORREF outline)
    {
        std::vector<POINT> scaled;
        for (POINT p : points)
            scaled.push_back({p.x * scale_, p.y * scale_});
        Select(fill, outline);
        Polygon(dc_, scaled.data(), static_cast<int>(scaled.size()));
    }
    void Disc(int l, int t, int r, int b, COLORREF fill, COLORREF outline)
    {
        Select(fill, outline);
        Ellipse(dc_, l * scale_, t * scale_, r * scale_, b * scale_);
    }
    // The colour serves as both pen and brush; only the pen shows. The current position is moved
    // first so LineTo starts at (x1, y1).
    void Line(int x1, int y1, int x2, int y2, COLORREF colour)
    {
        Select(colour, colour);
        MoveToEx(dc_, x1 * scale_, y1 * scale_, nullptr);
        LineTo(dc_, x2 * scale_, y2 * scale_);
    }
    // Restores the context's own pen and brush, so the caller can deselect its bitmap with no
    // object of this canvas still selected.
    ~IconCanvas() { Release(); }

private:
    // Releases the previous pair first, so at most one pen and one brush of this canvas exist at a
    // time. The pen is 2 pixels wide at scale 2, keeping outlines in proportion. The old objects
    // saved here are the context's originals, because Release has just put them back.
    void Select(COLORREF fill, COLORREF outline)
    {
        Release();
        pen_ = CreatePen(PS_SOLID, scale_ > 1 ? 2 : 1, outline);
        brush_ = CreateSolidBrush(fill);
        oldPen_ = SelectObject(dc_, pen_);
        oldBrush_ = SelectObject(dc_, brush_);
    }
    // pen_ stands for the pair, since Select always creates both together. The old objects are
    // reselected before the deletes because GDI does not delete an object still selected into a
    // context.
    void Release()
    {
        if (!pen_)
            return;
        SelectObject(dc_, oldPen_);
        SelectObject(dc_, oldBrush_);
        DeleteObject(pen_);
        DeleteObject(brush_);
        pen_ = nullptr;
    }
    HDC dc_;
    int scale_;
    HPEN pen_ = nullptr;
    HBRUSH brush_ = nullptr;
    HGDIOBJ oldPen_ = nullptr;
    HGDIOBJ oldBrush_ = nullptr;
};

constexpr COLORREF Black = RGB(0, 0, 0);
constexpr COLORREF White = RGB(255, 255, 255);
constexpr COLORREF Grey = RGB(192, 192, 192);
constexpr COLORREF DarkGrey = RGB(128, 128, 128);
constexpr COLORREF FolderYellow = RGB(255, 223, 104);
constexpr COLORREF FolderEdge = RGB(128, 96, 0);
constexpr COLORREF Teal = RGB(0, 128, 128);
constexpr COLORREF Navy = RGB(0, 0, 128);

void Page(IconCanvas& c)
{
    // A sheet with its top-right corner cut off; the second shape is the folded flap drawn over
    // the cut.
    c.Shape({{3, 1}, {10, 1}, {13, 4}, {13, 15}, {3, 15}}, White, Black);
    c.Shape({{10, 1}, {10, 4}, {13, 4}}, Grey, Black);
}

void Folder(IconCanvas& c, bool open)
{
    // The outline includes the tab rising from (6, 3) to (7, 5). An open folder gets a lighter
    // front panel slanting from y 7 down to the bottom, and a closed one a white line just below
    // the tab.
    c.Shape({{1, 3}, {6, 3}, {7, 5}, {14, 5}, {14, 13}, {1, 13}}, FolderYellow, FolderEdge);
    if (open)
        c.Shape({{3, 7}, {15, 7}, {13, 13}, {1, 13}}, RGB(255, 240, 170), FolderEdge);
    else
        c.Line(1, 6, 14, 6, White);
}

void DriveCase(IconCanvas& c)
{
    c.Box(1, 6, 15, 12, Grey, Black);
    c.Line(2, 11, 14, 11, DarkGrey);
}

} // namespace

// The canvas lives across the whole switch, and its destructor runs on return. Drawing order is
// stacking order.
void PaintShellIcon(HDC dc, ShellIconKind kind, int size)
{
    IconCanvas c(dc, size);
    switch (kind) {
    case ShellIconKind::Document: Page(c); break;
    case ShellIconKind::TextFile:
        Page(c);
        // Four ruled lines, at y 6, 8, 10 and 12.
        for (int y = 6; y <= 12; y += 2)
            c.Line(5, y, 11, y, DarkGrey);
        break;
    case ShellIconKind::Folder: Folder(c, false); break;
    case ShellIconKind::OpenFolder: Folder(c, true); break;
    case ShellIconKind::FixedDrive:
        DriveCase(c);
        c.Fill(11, 8, 13, 10, RGB(0, 255, 0));
        break;
    case ShellIconKind::RemovableDrive:
        DriveCase(c);
        c.Fill(4, 8, 12, 9, Black);
        break;
    case ShellIconKind::CdDrive:
        DriveCase(c);
        // The large disc starts at y 1 and covers the case's top edge at y 6; the small white disc
        // marks its centre.
        c.Disc(3, 1, 13, 11, RGB(224, 224, 232), DarkGrey);
        c.Disc(7, 5, 9, 7, White, DarkGrey);
        break;
    case ShellIconKind::NetworkDrive:
        // Drawn without DriveCase: a shorter box higher up, with a line down from its middle to a
        // bar along the bottom.
        c.Box(1, 3, 15, 9, Grey, Black);
        c.Fill(11, 5, 13, 7, RGB(0, 255, 0));
        c.Line(8, 9, 8, 13, Black);
        c.Line(2, 13, 14, 13, Black);
        break;
    case ShellIconKind::Desktop:
        c.Box(1, 2, 15, 12, Teal, Black);
        c.Fill(3, 4, 6, 7, White);
        c.Fill(3, 8, 6, 11, FolderYellow);
        c.Box(5, 12, 11, 15, Grey, Black);
        break;
    case ShellIconKind::MyDocuments:
        Folder(c, false);
        c.Shape({{5, 1}, {11, 1}, {11, 8}, {5, 8}}, White, Black);
        c.Line(6, 3, 10, 3, Navy);
        c.Line(6, 5, 10, 5, Navy);
        break;
    case ShellIconKind::MyComputer:
        c.Box(2, 1, 14, 10, Grey, Black);
        c.Fill(4, 3, 12, 8, Teal);
        c.Box(1, 11, 15, 15, Grey, Black);
        c.Fill(11, 12, 13, 14, RGB(0, 255, 0));
        break;
    case ShellIconKind::Program:
        c.Box(1, 2, 15, 14, White, Black);
        c.Fill(2, 3, 14, 6, Navy);
        break;
    case ShellIconKind::Archive:
        Page(c);
        c.Fill(7, 1, 9, 15, RGB(128, 0, 128));
        // y runs 3, 5, 7, 9, 11 and 13, laying six yellow bars across the purple strip.
        for (int y = 3; y < 14; y += 2)
            c.Fill(6, y, 10, y + 1, FolderYellow);
        break;
    case ShellIconKind::Sound:
        Page(c);
        c.Disc(5, 10, 9, 14, Navy, Navy);
        c.Line(8, 12, 8, 5, Navy);
        c.Line(8, 5, 11, 7, Navy);
        break;
    case ShellIconKind::Picture:
        c.Box(1, 3, 15, 13, RGB(160, 208, 255), Black);
        c.Shape({{2, 12}, {6, 7}, {9, 10}, {11, 8}, {14, 12}}, RGB(0, 128, 0), RGB(0, 96, 0));
        c.Disc(10, 4, 13, 7, RGB(255, 255, 0), RGB(255, 255, 0));
        break;
    case ShellIconKind::WebPage:
        Page(c);
        c.Disc(4, 6, 12, 14, RGB(64, 128, 255), Navy);
        c.Line(4, 10, 12, 10, White);
        break;
    // Count only sizes tables of kinds and draws nothing.
    case ShellIconKind::Count: break;
    }
}

} // namespace platform
