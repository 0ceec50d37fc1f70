#pragma once
// An area of pixels as y-x banded rectangles: sorted by top then left, never overlapping, and
// neighbouring bands with the same spans merged. Regions, clipping and window shapes use it.

#include <vector>

#include "platform/gdi/GdiTypes.h"

namespace platform::ui {

class Region {
public:
    Region() = default;
    explicit Region(const RECT& rect);
    static Region FromSpans(int top, const std::vector<std::pair<int, int>>& rowSpans); // one span a row
    // Rows of sorted, separate spans, the first row at top.
    static Region FromRows(int top, const std::vector<std::vector<std::pair<int, int>>>& rows);
    static Region Ellipse(const RECT& box);
    static Region RoundRect(const RECT& box, int ellipseWidth, int ellipseHeight);

    bool IsEmpty() const { return rects_.empty(); }
    const std::vector<RECT>& Rects() const { return rects_; }
    RECT Bounds() const;
    bool Contains(int x, int y) const;
    bool Intersects(const RECT& rect) const;
    void Offset(int dx, int dy);
    // NULLREGION, SIMPLEREGION or COMPLEXREGION.
    int Complexity() const;
    bool operator==(const Region& other) const;

    // mode is RGN_AND, RGN_OR, RGN_XOR or RGN_DIFF.
    static Region Combine(const Region& a, const Region& b, int mode);
    Region Intersect(const RECT& rect) const;

private:
    std::vector<RECT> rects_;
};

} // namespace platform::ui
