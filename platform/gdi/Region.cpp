/*
 * Implements the banded region and its set operations. Combine cuts the y axis at every rectangle
 * top and bottom and takes each operand's x spans in every resulting band with SpansAt.
 * CombineSpans merges those spans, and AppendBand adds the result, extending the band above when
 * its spans match so the banded form stays merged. The shape builders make one band per pixel row
 * and also go through AppendBand. The queries rely on the rectangles being sorted by top.
 */
#include "platform/gdi/Region.h"

#include <algorithm>
#include <cmath>

namespace platform::ui {

namespace {

using Spans = std::vector<std::pair<int, int>>;

// The x spans of the rectangles that cover the whole band [y0, y1).
Spans SpansAt(const std::vector<RECT>& rects, int y0, int y1)
{
    // Band edges are consecutive cut points, so each rectangle covers either the whole band or
    // none of it. Because rectangles are sorted by top, the scan stops at the first one that
    // starts below y0.
    Spans spans;
    for (const RECT& r : rects) {
        if (r.top > y0)
            break;
        if (r.top <= y0 && r.bottom >= y1)
            spans.emplace_back(r.left, r.right);
    }
    return spans;
}

bool Inside(const Spans& spans, int x)
{
    for (const auto& [l, r] : spans)
        if (x >= l && x < r)
            return true;
    return false;
}

Spans CombineSpans(const Spans& a, const Spans& b, int mode)
{
    std::vector<int> xs;
    for (const auto& [l, r] : a) {
        xs.push_back(l);
        xs.push_back(r);
    }
    for (const auto& [l, r] : b) {
        xs.push_back(l);
        xs.push_back(r);
    }
    std::sort(xs.begin(), xs.end());
    xs.erase(std::unique(xs.begin(), xs.end()), xs.end());
    Spans out;
    for (size_t i = 0; i + 1 < xs.size(); ++i) {
        // Between consecutive cut points each operand is wholly in or wholly out, so testing the
        // left edge of each interval decides it.
        bool ia = Inside(a, xs[i]);
        bool ib = Inside(b, xs[i]);
        // Any mode besides AND, OR and XOR acts as RGN_DIFF. For a = (0,10), b = (5,15) and
        // RGN_DIFF, the cuts 0, 5, 10, 15 keep only [0,5).
        bool in = mode == RGN_AND ? (ia && ib) : mode == RGN_OR ? (ia || ib) : mode == RGN_XOR ? (ia != ib) : (ia && !ib);
        if (!in)
            continue;
        // An interval that starts where the last output span ends is joined onto it, so adjacent
        // spans never stay split.
        if (!out.empty() && out.back().second == xs[i])
            out.back().second = xs[i + 1];
        else
            out.emplace_back(xs[i], xs[i + 1]);
    }
    return out;
}

void AppendBand(std::vector<RECT>& rects, size_t& lastBandStart, int y0, int y1, const Spans& spans)
{
    // An empty band adds nothing, and the gap it leaves stops the next band from merging across
    // it.
    if (spans.empty())
        return;
    // Merge with the band just above when it ends here with the same spans.
    size_t count = rects.size() - lastBandStart;
    // lastBandStart indexes the first rectangle of the previous band and count is how many that
    // band has. Both the edge and every span must match before the band is merged.
    if (lastBandStart < rects.size() && rects[lastBandStart].bottom == y0 && count == spans.size()) {
        bool same = true;
        for (size_t i = 0; i < count; ++i)
            if (rects[lastBandStart + i].left != spans[i].first || rects[lastBandStart + i].right != spans[i].second)
                same = false;
        if (same) {
            for (size_t i = 0; i < count; ++i)
                rects[lastBandStart + i].bottom = y1;
            return;
        }
    }
    lastBandStart = rects.size();
    for (const auto& [l, r] : spans)
        rects.push_back(RECT{l, y0, r, y1});
}

} // namespace

Region::Region(const RECT& rect)
{
    // An empty or inverted rectangle gives an empty region.
    if (rect.left < rect.right && rect.top < rect.bottom)
        rects_.push_back(rect);
}

Region Region::FromSpans(int top, const std::vector<std::pair<int, int>>& rowSpans)
{
    Region region;
    size_t last = 0;
    for (size_t i = 0; i < rowSpans.size(); ++i) {
        Spans spans;
        if (rowSpans[i].first < rowSpans[i].second)
            spans.push_back(rowSpans[i]);
        AppendBand(region.rects_, last, top + static_cast<int>(i), top + static_cast<int>(i) + 1, spans);
    }
    return region;
}

Region Region::FromRows(int top, const std::vector<std::vector<std::pair<int, int>>>& rows)
{
    Region region;
    size_t last = 0;
    for (size_t i = 0; i < rows.size(); ++i) {
        // Touching or overlapping spans of a row are joined first.
        Spans spans;
        for (const auto& span : rows[i]) {
            if (span.first >= span.second)
                continue;
            // Spans are taken as sorted by start, and touching or overlapping ones are merged, so
            // (0,3), (3,5), (7,9) become (0,5), (7,9).
            if (!spans.empty() && span.first <= spans.back().second)
                spans.back().second = std::max(spans.back().second, span.second);
            else
                spans.push_back(span);
        }
        AppendBand(region.rects_, last, top + static_cast<int>(i), top + static_cast<int>(i) + 1, spans);
    }
    return region;
}

Region Region::RoundRect(const RECT& box, int ellipseWidth, int ellipseHeight)
{
    int width = box.right - box.left;
    int height = box.bottom - box.top;
    if (width <= 0 || height <= 0)
        return {};
    // Clamping keeps the corner ellipse inside the box.
    ellipseWidth = std::clamp(ellipseWidth, 0, width);
    ellipseHeight = std::clamp(ellipseHeight, 0, height);
    std::vector<std::pair<int, int>> rows;
    double a = ellipseWidth / 2.0;
    double b = ellipseHeight / 2.0;
    for (int y = 0; y < height; ++y) {
        double inset = 0;
        double cy = y + 0.5;
        double dy = 0;
        // dy is how far the row's centre lies into the top or bottom corner zone; rows between the
        // zones keep the full width.
        if (b > 0 && cy < b)
            dy = b - cy;
        else if (b > 0 && cy > height - b)
            dy = cy - (height - b);
        if (dy > 0 && a > 0) {
            double t = 1.0 - (dy * dy) / (b * b);
            // The inset is where the corner ellipse meets the row. For a 10x10 box with a and b of
            // 5, row 0 has dy 4.5, t 0.19 and an inset of about 2.82, which rounds to 3.
            inset = t <= 0 ? a : a - a * std::sqrt(t);
        }
        int in = static_cast<int>(std::lround(inset));
        rows.emplace_back(box.left + in, box.right - in);
    }
    return FromSpans(box.top, rows);
}

// An ellipse is a rounded rectangle whose corner ellipse fills the whole box.
Region Region::Ellipse(const RECT& box) { return RoundRect(box, box.right - box.left, box.bottom - box.top); }

RECT Region::Bounds() const
{
    if (rects_.empty())
        return RECT{0, 0, 0, 0};
    // The first rectangle already has the smallest top, since rectangles are sorted by top.
    RECT b = rects_.front();
    for (const RECT& r : rects_) {
        b.left = std::min(b.left, r.left);
        b.right = std::max(b.right, r.right);
        b.bottom = std::max(b.bottom, r.bottom);
    }
    return b;
}

bool Region::Contains(int x, int y) const
{
    for (const RECT& r : rects_) {
        // Rectangles are sorted by top, so no later one can reach y.
        if (r.top > y)
            return false;
        if (y < r.bottom && x >= r.left && x < r.right)
            return true;
    }
    return false;
}

bool Region::Intersects(const RECT& rect) const
{
    for (const RECT& r : rects_)
        if (r.left < rect.right && rect.left < r.right && r.top < rect.bottom && rect.top < r.bottom)
            return true;
    return false;
}

void Region::Offset(int dx, int dy)
{
    // A translation keeps the sorted, banded order.
    for (RECT& r : rects_) {
        r.left += dx;
        r.right += dx;
        r.top += dy;
        r.bottom += dy;
    }
}

int Region::Complexity() const
{
    return rects_.empty() ? NULLREGION : rects_.size() == 1 ? SIMPLEREGION : COMPLEXREGION;
}

bool Region::operator==(const Region& other) const
{
    // Regions are equal only when their rectangle lists match one for one, which depends on both
    // being in the merged banded form.
    if (rects_.size() != other.rects_.size())
        return false;
    for (size_t i = 0; i < rects_.size(); ++i) {
        const RECT& a = rects_[i];
        const RECT& b = other.rects_[i];
        if (a.left != b.left || a.top != b.top || a.right != b.right || a.bottom != b.bottom)
            return false;
    }
    return true;
}

Region Region::Combine(const Region& a, const Region& b, int mode)
{
    // Fast paths for the common cases of clipping.
    if (mode == RGN_AND && (a.IsEmpty() || b.IsEmpty()))
        return {};
    // An empty a leaves b for OR and XOR; an empty b leaves a for OR, XOR and DIFF.
    if ((mode == RGN_OR || mode == RGN_XOR) && a.IsEmpty())
        return b;
    if ((mode == RGN_OR || mode == RGN_XOR || mode == RGN_DIFF) && b.IsEmpty())
        return a;
    if (mode == RGN_DIFF && a.IsEmpty())
        return {};
    // Two single rectangles intersect as one rectangle, and Region's constructor drops an empty
    // overlap.
    if (mode == RGN_AND && a.rects_.size() == 1 && b.rects_.size() == 1) {
        const RECT& p = a.rects_[0];
        const RECT& q = b.rects_[0];
        return Region(RECT{std::max(p.left, q.left), std::max(p.top, q.top), std::min(p.right, q.right), std::min(p.bottom, q.bottom)});
    }
    std::vector<int> ys;
    for (const RECT& r : a.rects_) {
        ys.push_back(r.top);
        ys.push_back(r.bottom);
    }
    for (const RECT& r : b.rects_) {
        ys.push_back(r.top);
        ys.push_back(r.bottom);
    }
    std::sort(ys.begin(), ys.end());
    ys.erase(std::unique(ys.begin(), ys.end()), ys.end());
    Region out;
    size_t last = 0;
    for (size_t i = 0; i + 1 < ys.size(); ++i) {
        Spans sa = SpansAt(a.rects_, ys[i], ys[i + 1]);
        Spans sb = SpansAt(b.rects_, ys[i], ys[i + 1]);
        AppendBand(out.rects_, last, ys[i], ys[i + 1], CombineSpans(sa, sb, mode));
    }
    return out;
}

Region Region::Intersect(const RECT& rect) const { return Combine(*this, Region(rect), RGN_AND); }

} // namespace platform::ui
