/*
 * Points, sizes and rectangles here are plain value types that add arithmetic, tests and set
 * operations to the window system's structures, so each one can be passed wherever a POINT, SIZE
 * or RECT is expected. CPoint and CSize convert into each other, and subtracting one point from
 * another gives a CSize. CRect stores its corners as left, top, right and bottom. Its intersect,
 * union and subtract operations work on two RECT pointers and write the result into the object
 * itself. The operator forms copy their operands first, so a rectangle can take part in its own
 * operation.
 */
#pragma once
// The framework's value types for points, sizes and rectangles, over the window system's POINT,
// SIZE and RECT. Rectangles follow the window system's rules: the right and bottom edges are
// outside, and a rectangle with no width or no height is empty.

#include <algorithm>

#include "platform/base/WinTypes.h"

// Declared ahead because CPoint's point-minus-point returns a CSize, which is defined only later.
class CSize;
class CRect;

class CPoint : public POINT {
public:
    // A default point is the origin, so a fresh CPoint never holds garbage.
    constexpr CPoint() : POINT{0, 0} { }
    constexpr CPoint(int px, int py) : POINT{px, py} { }
    // Conversions from POINT and SIZE are implicit, so either structure can be passed wherever a
    // CPoint is wanted.
    constexpr CPoint(POINT point) : POINT(point) { } // NOLINT: implicit as the framework's
    constexpr CPoint(SIZE size) : POINT{size.cx, size.cy} { } // NOLINT
    // A packed point as mouse messages carry it: x in the low word, y in the high, both signed.
    explicit constexpr CPoint(LPARAM packed)
        : POINT{static_cast<SHORT>(LOWORD(static_cast<DWORD_PTR>(packed))),
                static_cast<SHORT>(HIWORD(static_cast<DWORD_PTR>(packed)))}
    {
    }

    void SetPoint(int px, int py) { x = px, y = py; }
    void Offset(int dx, int dy) { x += dx, y += dy; }
    void Offset(POINT point) { Offset(point.x, point.y); }
    void Offset(SIZE size) { Offset(size.cx, size.cy); }

    bool operator==(POINT other) const { return x == other.x && y == other.y; }
    // Two points compare here without a conversion, so C++20's reversed candidate is no rival.
    bool operator==(const CPoint& other) const { return *this == static_cast<POINT>(other); }
    // Inequality is built on the POINT equality, so both tests always agree.
    bool operator!=(POINT other) const { return !(*this == other); }
    CPoint& operator+=(SIZE size) { Offset(size); return *this; }
    CPoint& operator-=(SIZE size) { Offset(-size.cx, -size.cy); return *this; }
    CPoint& operator+=(POINT point) { Offset(point); return *this; }
    CPoint& operator-=(POINT point) { Offset(-point.x, -point.y); return *this; }
    CPoint operator+(SIZE size) const { return {x + size.cx, y + size.cy}; }
    CPoint operator-(SIZE size) const { return {x - size.cx, y - size.cy}; }
    CPoint operator+(POINT point) const { return {x + point.x, y + point.y}; }
    // Only declared here; the body comes after CSize, because returning a CSize by value needs the
    // complete type.
    inline CSize operator-(POINT point) const;
    CPoint operator-() const { return {-x, -y}; }
};

class CSize : public SIZE {
public:
    constexpr CSize() : SIZE{0, 0} { }
    constexpr CSize(int width, int height) : SIZE{width, height} { }
    constexpr CSize(SIZE size) : SIZE(size) { } // NOLINT
    constexpr CSize(POINT point) : SIZE{point.x, point.y} { } // NOLINT

    void SetSize(int width, int height) { cx = width, cy = height; }

    bool operator==(SIZE other) const { return cx == other.cx && cy == other.cy; }
    bool operator!=(SIZE other) const { return !(*this == other); }
    CSize& operator+=(SIZE size) { cx += size.cx, cy += size.cy; return *this; }
    CSize& operator-=(SIZE size) { cx -= size.cx, cy -= size.cy; return *this; }
    CSize operator+(SIZE size) const { return {cx + size.cx, cy + size.cy}; }
    CSize operator-(SIZE size) const { return {cx - size.cx, cy - size.cy}; }
    CSize operator-() const { return {-cx, -cy}; }
};

// The difference of two points is the distance between them: (5,7) minus (2,3) gives the size
// (3,4).
inline CSize CPoint::operator-(POINT point) const { return {x - point.x, y - point.y}; }

class CRect : public RECT {
public:
    constexpr CRect() : RECT{0, 0, 0, 0} { }
    constexpr CRect(int l, int t, int r, int b) : RECT{l, t, r, b} { }
    constexpr CRect(const RECT& rect) : RECT(rect) { } // NOLINT
    // A null pointer gives the all-zero rectangle instead of being dereferenced.
    CRect(LPCRECT rect) : RECT(rect ? *rect : RECT{0, 0, 0, 0}) { } // NOLINT
    // The size is added to the corner: top-left (10,20) with size (30,40) gives right 40 and
    // bottom 60.
    constexpr CRect(POINT topLeft, SIZE size) : RECT{topLeft.x, topLeft.y, topLeft.x + size.cx, topLeft.y + size.cy} { }
    constexpr CRect(POINT topLeft, POINT bottomRight) : RECT{topLeft.x, topLeft.y, bottomRight.x, bottomRight.y} { }

    // These conversions let a CRect be passed directly to calls that take LPRECT or LPCRECT.
    operator LPRECT() { return this; } // NOLINT
    operator LPCRECT() const { return this; } // NOLINT

    // No normalising is done, so a reversed rectangle reports a negative width or height.
    int Width() const { return right - left; }
    int Height() const { return bottom - top; }
    CSize Size() const { return {Width(), Height()}; }
    // The corners as points inside the rectangle's own storage, so they can be changed in place.
    CPoint& TopLeft() { return *reinterpret_cast<CPoint*>(&left); }
    // This relies on RECT's right and bottom lying next to each other in the same order as a
    // POINT's x and y.
    CPoint& BottomRight() { return *reinterpret_cast<CPoint*>(&right); }
    const CPoint& TopLeft() const { return *reinterpret_cast<const CPoint*>(&left); }
    const CPoint& BottomRight() const { return *reinterpret_cast<const CPoint*>(&right); }
    // Integer division truncates toward zero: (0,0,5,5) has centre (2,2), and (-5,-5,0,0) has
    // centre (-2,-2).
    CPoint CenterPoint() const { return {(left + right) / 2, (top + bottom) / 2}; }

    // Any width or height of zero or less counts as empty, so a reversed rectangle is empty too.
    BOOL IsRectEmpty() const { return (right <= left || bottom <= top) ? TRUE : FALSE; }
    // Null is stricter than empty: (5,5,5,5) is empty but not null.
    BOOL IsRectNull() const { return (left == 0 && top == 0 && right == 0 && bottom == 0) ? TRUE : FALSE; }
    BOOL PtInRect(POINT point) const
    {
        // The right and bottom edges are excluded: (0,0,10,10) contains (9,9) but not (10,0).
        return (point.x >= left && point.x < right && point.y >= top && point.y < bottom) ? TRUE : FALSE;
    }
    BOOL EqualRect(LPCRECT rect) const
    {
        // A null pointer never compares equal.
        return (rect && left == rect->left && top == rect->top && right == rect->right && bottom == rect->bottom)
                   ? TRUE
                   : FALSE;
    }

    void SetRect(int l, int t, int r, int b) { left = l, top = t, right = r, bottom = b; }
    void SetRect(POINT topLeft, POINT bottomRight) { SetRect(topLeft.x, topLeft.y, bottomRight.x, bottomRight.y); }
    void SetRectEmpty() { SetRect(0, 0, 0, 0); }
    void CopyRect(LPCRECT rect)
    {
        // A null source leaves the rectangle unchanged.
        if (rect)
            *static_cast<RECT*>(this) = *rect;
    }

    void InflateRect(int dx, int dy) { InflateRect(dx, dy, dx, dy); }
    void InflateRect(SIZE size) { InflateRect(size.cx, size.cy); }
    // The four fields of the RECT are used as four separate amounts, one per side, not as a
    // rectangle.
    void InflateRect(LPCRECT rect) { InflateRect(rect->left, rect->top, rect->right, rect->bottom); }
    // Each side moves outward by its own amount: (10,10,20,20) inflated by 2,3,4,5 becomes
    // (8,7,24,25).
    void InflateRect(int l, int t, int r, int b) { left -= l, top -= t, right += r, bottom += b; }
    void DeflateRect(int dx, int dy) { InflateRect(-dx, -dy); }
    void DeflateRect(SIZE size) { InflateRect(-size.cx, -size.cy); }
    void DeflateRect(LPCRECT rect) { InflateRect(-rect->left, -rect->top, -rect->right, -rect->bottom); }
    void DeflateRect(int l, int t, int r, int b) { InflateRect(-l, -t, -r, -b); }
    void OffsetRect(int dx, int dy) { left += dx, right += dx, top += dy, bottom += dy; }
    void OffsetRect(POINT point) { OffsetRect(point.x, point.y); }
    void OffsetRect(SIZE size) { OffsetRect(size.cx, size.cy); }
    // The right edge is set first, while Width() still uses the old left edge: (10,0,30,5) moved
    // to x 50 becomes (50,0,70,5).
    void MoveToX(int x) { right = x + Width(), left = x; }
    // The order is the same as in MoveToX, so the height is kept.
    void MoveToY(int y) { bottom = y + Height(), top = y; }
    void MoveToXY(int x, int y) { MoveToX(x), MoveToY(y); }
    void MoveToXY(POINT point) { MoveToXY(point.x, point.y); }
    void NormalizeRect()
    {
        // Swapping the edges turns a reversed rectangle into the same area with a positive width
        // and height.
        if (left > right)
            std::swap(left, right);
        if (top > bottom)
            std::swap(top, bottom);
    }

    // The common part; an empty result leaves the rectangle all zero and answers FALSE.
    BOOL IntersectRect(LPCRECT a, LPCRECT b)
    {
        // The overlap is worked out before anything is written: (0,0,10,10) and (5,5,20,20) give
        // (5,5,10,10); (0,0,5,5) and (6,0,9,5) give left 6 and right 5, which is empty.
        CRect result(std::max(a->left, b->left), std::max(a->top, b->top), std::min(a->right, b->right),
                     std::min(a->bottom, b->bottom));
        // An empty input answers FALSE even where the max/min bounds alone might describe some
        // area.
        if (CRect(*a).IsRectEmpty() || CRect(*b).IsRectEmpty() || result.IsRectEmpty()) {
            SetRectEmpty();
            return FALSE;
        }
        *this = result;
        return TRUE;
    }
    // The smallest rectangle holding both; empty rectangles do not count.
    BOOL UnionRect(LPCRECT a, LPCRECT b)
    {
        // Both tests are made before this rectangle is written, because `a` or `b` may be this
        // object.
        bool emptyA = CRect(*a).IsRectEmpty(), emptyB = CRect(*b).IsRectEmpty();
        if (emptyA && emptyB) {
            SetRectEmpty();
            return FALSE;
        }
        if (emptyA || emptyB) {
            // The non-empty input is copied unchanged.
            CopyRect(emptyA ? b : a);
            return TRUE;
        }
        // The bounding box can cover area in neither input: (0,0,5,5) and (10,10,20,20) give
        // (0,0,20,20).
        SetRect(std::min(a->left, b->left), std::min(a->top, b->top), std::max(a->right, b->right),
                std::max(a->bottom, b->bottom));
        return TRUE;
    }
    // `a` less `b` where that leaves a rectangle (b covers a whole side of a); else `a` itself.
    BOOL SubtractRect(LPCRECT a, LPCRECT b)
    {
        // The first operand is copied before this object is touched, because `a` may be this
        // object.
        CRect result(*a);
        CRect cut;
        if (result.IsRectEmpty()) {
            SetRectEmpty();
            return FALSE;
        }
        if (cut.IntersectRect(a, b)) {
            // Trimming happens only when the overlap spans all of a's width and touches its top or
            // bottom. With a (0,0,10,10) and b (-5,-5,15,4), the overlap (0,0,10,4) moves top to
            // 4. A band in the middle, such as (0,3,10,6), leaves `a` whole.
            if (cut.left <= result.left && cut.right >= result.right) {
                if (cut.top <= result.top)
                    result.top = std::min(cut.bottom, result.bottom);
                else if (cut.bottom >= result.bottom)
                    result.bottom = cut.top;
            } else if (cut.top <= result.top && cut.bottom >= result.bottom) {
                // The same rule applies on the other axis, for an overlap that spans all of a's
                // height.
                if (cut.left <= result.left)
                    result.left = std::min(cut.right, result.right);
                else if (cut.right >= result.right)
                    result.right = cut.left;
            }
        }
        // When `b` covers all of `a`, the trimmed edge meets the opposite one, for example top
        // reaches 10 on (0,0,10,10). The empty result then answers FALSE.
        if (result.IsRectEmpty()) {
            SetRectEmpty();
            return FALSE;
        }
        *this = result;
        return TRUE;
    }

    // Equality goes through EqualRect, so it compares all four edges exactly.
    bool operator==(const RECT& other) const { return EqualRect(&other) != FALSE; }
    bool operator!=(const RECT& other) const { return !(*this == other); }
    CRect& operator+=(POINT point) { OffsetRect(point); return *this; }
    CRect& operator+=(SIZE size) { OffsetRect(size); return *this; }
    // Adding a rectangle inflates each side by its fields; it is not a union.
    CRect& operator+=(LPCRECT rect) { InflateRect(rect); return *this; }
    CRect& operator-=(POINT point) { OffsetRect(-point.x, -point.y); return *this; }
    CRect& operator-=(SIZE size) { OffsetRect(-size.cx, -size.cy); return *this; }
    CRect& operator-=(LPCRECT rect) { DeflateRect(rect); return *this; }
    // A copy of the left operand is passed, so IntersectRect reads unchanged inputs while it
    // rewrites this object.
    CRect& operator&=(const RECT& rect) { CRect copy(*this); IntersectRect(&copy, &rect); return *this; }
    CRect& operator|=(const RECT& rect) { CRect copy(*this); UnionRect(&copy, &rect); return *this; }
    CRect operator+(POINT point) const { CRect r(*this); r.OffsetRect(point); return r; }
    CRect operator+(SIZE size) const { CRect r(*this); r.OffsetRect(size); return r; }
    CRect operator+(LPCRECT rect) const { CRect r(*this); r.InflateRect(rect); return r; }
    CRect operator-(POINT point) const { CRect r(*this); r.OffsetRect(-point.x, -point.y); return r; }
    CRect operator-(SIZE size) const { CRect r(*this); r.OffsetRect(-size.cx, -size.cy); return r; }
    CRect operator-(LPCRECT rect) const { CRect r(*this); r.DeflateRect(rect); return r; }
    // The result starts all zero and stays that way when there is no overlap.
    CRect operator&(const RECT& rect) const { CRect r; r.IntersectRect(this, &rect); return r; }
    CRect operator|(const RECT& rect) const { CRect r; r.UnionRect(this, &rect); return r; }
};
