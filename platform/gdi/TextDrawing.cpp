/*
 * Lays out and draws text runs on a device context and answers the text measuring calls. Every
 * path realizes the font through FaceOf, walks UTF-16 text by code point and sums advances as
 * doubles, rounding positions with PixelOf so that measured widths and drawn positions agree.
 * Render does the drawing: it applies alignment and escapement, fills backgrounds, narrows the
 * clip for ETO_CLIPPED, blends glyphs and draws underline and strikeout lines. The exported calls
 * check handles and buffers, then use Render, MeasureRun or TabbedWidth.
 */
#include "platform/gdi/TextDrawing.h"

#include <algorithm>
#include <cmath>
#include <optional>

#include "platform/base/LastError.h"
#include "platform/gdi/FontEngine.h"
#include "platform/gdi/RasterOps.h"

namespace platform::ui {

namespace {

// Code points of UTF-16 text; a lone surrogate stands for itself.
template <class F>
void ForEachCodePoint(std::u16string_view text, F&& f)
{
    // A high surrogate followed by a low one makes one code point: 0xD83D 0xDE00 gives 0x10000 +
    // (0x3D << 10) + 0x200 = 0x1F600. f receives the index of the first unit and the unit count,
    // and the loop then skips the second unit.
    for (size_t i = 0; i < text.size(); ++i) {
        char32_t c = text[i];
        size_t units = 1;
        if (c >= 0xD800 && c < 0xDC00 && i + 1 < text.size() && text[i + 1] >= 0xDC00 && text[i + 1] < 0xE000) {
            c = 0x10000 + ((c - 0xD800) << 10) + (text[i + 1] - 0xDC00);
            units = 2;
        }
        f(c, i, units);
        i += units - 1;
    }
}

void BlendGlyph(DeviceContext& dc, const GlyphImage& g, int penX, int baseline, Pixel colour)
{
    DibSurface* s = dc.Surface();
    if (!s || g.coverage.empty())
        return;
    // The glyph's bitmap sits left pixels from the pen and rises top pixels above the baseline.
    RECT box{penX + g.left, baseline - g.top, penX + g.left + g.width, baseline - g.top + g.height};
    bool mono = s->IsMono();
    // Each clip rectangle is intersected with the glyph box; a rectangle that misses the box gives
    // an empty range and no writes.
    for (const RECT& c : dc.Clip().Rects()) {
        int left = std::max(box.left, c.left);
        int right = std::min(box.right, c.right);
        int top = std::max(box.top, c.top);
        int bottom = std::min(box.bottom, c.bottom);
        for (int y = top; y < bottom; ++y) {
            Pixel* row = s->Row(y);
            // The row pointer is shifted back by box.left, so cov[x] is indexed by surface x.
            const std::uint8_t* cov = g.coverage.data() + static_cast<size_t>(y - box.top) * g.width - box.left;
            for (int x = left; x < right; ++x) {
                unsigned a = cov[x];
                if (!a)
                    continue;
                // Full coverage copies the colour. Monochrome surfaces can't blend, so coverage of
                // 128 or more sets the pixel and anything less leaves it alone.
                if (mono || a == 255) {
                    if (!mono || a >= 128)
                        row[x] = colour;
                    continue;
                }
                Pixel d = row[x];
                Pixel out = 0;
                // Blends the three low bytes as channels, with rounding: destination 0, text 255
                // and coverage 128 give (0 + 255 * 128 + 127) / 255 = 128. Bits above the three
                // channels come out zero.
                for (int shift = 0; shift <= 16; shift += 8) {
                    unsigned dv = (d >> shift) & 0xFF;
                    unsigned tv = (colour >> shift) & 0xFF;
                    out |= ((dv * (255 - a) + tv * a + 127) / 255) << shift;
                }
                row[x] = out;
            }
        }
    }
}

// Pen positions round the same way in drawing and measuring, so a caret or a column measured
// from a prefix's width lands where the next glyph is drawn.
int PixelOf(double position)
{
    // Rounds halves up: 2.5 gives 3 and -2.5 gives -2.
    return static_cast<int>(std::floor(position + 0.5));
}

// Pixels from a run's start to each character's end (at, units): the pen's positions, rounded.
template <class F>
int MeasureRun(DeviceContext& dc, FontFace& face, std::u16string_view text, F&& atEnd)
{
    // Only the running total is rounded, so fractional advances don't pile up errors: three
    // advances of 6.4 end at 6, 13 and 19, not 6, 12 and 18. The context's extra character spacing
    // is added to every advance.
    double pen = 0;
    ForEachCodePoint(text, [&](char32_t c, size_t at, size_t units) {
        pen += face.Advance(c) + dc.state.charExtra;
        atEnd(at, units, PixelOf(pen));
    });
    return PixelOf(pen);
}

// The default used when no font is selected: height 16, bold, with every other field zero.
LOGFONTW DefaultLogFont()
{
    LOGFONTW lf{};
    lf.lfHeight = 16;
    lf.lfWeight = FW_BOLD;
    return lf;
}

// Lays out and draws one run; advances come from dx when given. Returns the run's width.
int Render(DeviceContext& dc, POINT origin, std::u16string_view text, const INT* dx, int underlineIndex,
           const RECT* opaque, const RECT* clip)
{
    auto face = FaceOf(dc);
    if (!face)
        return 0;
    const TEXTMETRICW& tm = face->Metrics();
    std::vector<std::pair<char32_t, double>> glyphs; // code point, advance
    std::vector<size_t> starts;
    double pen = 0;
    size_t index = 0;
    ForEachCodePoint(text, [&](char32_t c, size_t at, size_t units) {
        // dx holds one advance per UTF-16 unit, so a surrogate pair gets the sum of its two
        // entries, and index moves past both.
        double advance = dx ? dx[index] : face->Advance(c) + dc.state.charExtra;
        if (dx && units == 2)
            advance += dx[index + 1];
        glyphs.emplace_back(c, advance);
        starts.push_back(at);
        pen += advance;
        index += units;
    });
    int width = PixelOf(pen);
    double angle = face->Escapement();
    double cosA = std::cos(angle);
    double sinA = std::sin(angle);
    // The reference point's place on the run, from the alignment.
    UINT align = dc.state.textAlign;
    double alongX = 0;
    // TA_CENTER contains the TA_RIGHT bit, so it is tested as a whole first. A centred run 50
    // pixels wide starts 25 pixels before the reference point.
    if ((align & TA_CENTER) == TA_CENTER)
        alongX = -width / 2.0;
    else if (align & TA_RIGHT)
        alongX = -width;
    // With top alignment the baseline sits tmAscent below the reference point. TA_BASELINE
    // contains the TA_BOTTOM bit, so it is tested first; bottom alignment puts the baseline
    // tmDescent above the reference point.
    double baselineY = tm.tmAscent;
    if ((align & TA_BASELINE) == TA_BASELINE)
        baselineY = 0;
    else if (align & TA_BOTTOM)
        baselineY = -tm.tmDescent;
    POINT start = dc.ToSurface(origin.x, origin.y);
    // The run's local (along, down) offsets rotate with the escapement; y grows downwards.
    auto place = [&](double along, double down) {
        // With no escapement, cosA is 1 and sinA is 0, so a point is simply start plus (along,
        // down).
        return std::pair<double, double>{start.x + along * cosA + down * sinA, start.y - along * sinA + down * cosA};
    };
    std::optional<Region> savedClip;
    const Region& base = dc.Clip();
    Region limited;
    bool clipped = false;
    if (clip) {
        limited = base.Intersect(dc.ToSurface(*clip));
        clipped = true;
    }
    Pixel textColour = DevicePixel(dc, dc.state.textColor);
    Pixel back = DevicePixel(dc, dc.state.bkColor);
    // The ETO_OPAQUE rectangle is filled before the narrower clip is swapped in, so only the
    // context's own clip limits it.
    if (opaque)
        FillSurfaceRect(dc, dc.ToSurface(*opaque), PaintSource{false, true, back}, 0xF0);
    // The cell background below is an axis-aligned box, so it is skipped for any run whose
    // escapement has a measurable sine.
    bool rotated = std::abs(sinA) > 1e-9;
    // Drawing through the narrower clip: swap it in for the run.
    DeviceContext* context = &dc;
    // Restores the saved clip on every return from Render once a clip has been swapped in. Without
    // ETO_CLIPPED, active is false and the destructor does nothing.
    struct ClipSwap {
        DeviceContext& dc;
        bool active;
        std::optional<Region> saved;
        POINT origin;
        ~ClipSwap()
        {
            if (active) {
                dc.state.clip = saved;
                dc.ClipChanged();
            }
        }
    } swap{*context, clipped, dc.state.clip, dc.origin};
    if (clipped) {
        // state.clip is kept in device coordinates, so the surface-coordinate intersection is
        // shifted back by the context's origin. ClipChanged follows each change to state.clip.
        Region device = limited;
        device.Offset(-dc.origin.x, -dc.origin.y);
        dc.state.clip = device;
        dc.ClipChanged();
    }
    // In OPAQUE mode, the cell behind the whole run is filled from the top of the ascent down
    // tmHeight, across the rounded run width.
    if (dc.state.bkMode == OPAQUE && !rotated) {
        auto [bx, by] = place(alongX, baselineY - tm.tmAscent);
        RECT box{static_cast<int>(std::lround(bx)), static_cast<int>(std::lround(by)), static_cast<int>(std::lround(bx)) + width,
                 static_cast<int>(std::lround(by)) + tm.tmHeight};
        FillSurfaceRect(dc, box, PaintSource{false, true, back}, 0xF0);
    }
    double along = alongX;
    int underlineFrom = -1;
    int underlineWidth = 0;
    for (size_t i = 0; i < glyphs.size(); ++i) {
        // Glyphs are placed at unrounded pen positions and rounded only when drawn, matching
        // MeasureRun.
        auto [gx, gy] = place(along, baselineY);
        const GlyphImage& g = face->Glyph(glyphs[i].first);
        BlendGlyph(dc, g, PixelOf(gx), PixelOf(gy), textColour);
        // underlineIndex is a UTF-16 index. The character starting there records its start and
        // width, relative to the run's start, for a separate underline.
        if (underlineIndex >= 0 && starts[i] == static_cast<size_t>(underlineIndex)) {
            underlineFrom = PixelOf(along - alongX);
            underlineWidth = PixelOf(along - alongX + glyphs[i].second) - underlineFrom;
        }
        along += glyphs[i].second;
    }
    // Draws a line as thick as the face's line thickness, pixel by pixel through place so that it
    // follows the escapement. below is the offset under the baseline, and each pixel is checked
    // against the clip.
    auto line = [&](double from, int length, int below) {
        int t = face->LineThickness();
        for (int k = 0; k < length; ++k)
            for (int j = 0; j < t; ++j) {
                auto [px, py] = place(alongX + from + k, baselineY + below + j);
                int ix = static_cast<int>(std::lround(px));
                int iy = static_cast<int>(std::lround(py));
                DibSurface* s = dc.Surface();
                if (s && dc.Clip().Contains(ix, iy))
                    s->Row(iy)[ix] = textColour;
            }
    };
    if (dc.state.fontObject && dc.state.fontObject->logFont.lfUnderline)
        line(0, width, face->UnderlinePosition());
    // The strikeout position counts upwards from the baseline, hence the minus sign.
    if (dc.state.fontObject && dc.state.fontObject->logFont.lfStrikeOut)
        line(0, width, -face->StrikeoutPosition());
    if (underlineFrom >= 0)
        line(underlineFrom, underlineWidth, face->UnderlinePosition());
    return width;
}

} // namespace

// Realizes the selected font, or the default when none is selected; callers treat a null face as
// having no font.
std::shared_ptr<FontFace> FaceOf(DeviceContext& dc)
{
    if (dc.state.fontObject)
        return RealizeFont(dc.state.fontObject->logFont);
    return RealizeFont(DefaultLogFont());
}

int TextWidth(DeviceContext& dc, std::u16string_view text)
{
    auto face = FaceOf(dc);
    if (!face)
        return 0;
    return MeasureRun(dc, *face, text, [](size_t, size_t, int) {});
}

void DrawTextRun(DeviceContext& dc, int x, int y, std::u16string_view text, int underlineIndex)
{
    UINT align = dc.state.textAlign;
    // Forces top-left alignment so that x, y is the text's top left, then restores the context's
    // alignment. Render never updates the current position.
    dc.state.textAlign = TA_LEFT | TA_TOP;
    Render(dc, POINT{x, y}, text, nullptr, underlineIndex, nullptr, nullptr);
    dc.state.textAlign = align;
}

} // namespace platform::ui

using namespace platform::ui;

BOOL ExtTextOutW(HDC dc, int x, int y, UINT options, const RECT* rect, LPCWSTR text, UINT count, const INT* dx)
{
    auto c = LookupDC(dc);
    if (!c) {
        SetLastError(ERROR_INVALID_HANDLE);
        return FALSE;
    }
    if (!text && count) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    // A null text with count 0 becomes an empty run, which still fills an ETO_OPAQUE rectangle.
    std::u16string_view run(text ? text : u"", text ? count : 0);
    POINT at{x, y};
    // With TA_UPDATECP, the current position replaces x and y. Afterwards x moves by the run's
    // width, to the left when the TA_RIGHT bit is set, and y is left unchanged.
    if (c->state.textAlign & TA_UPDATECP)
        at = c->state.position;
    const RECT* opaque = (options & ETO_OPAQUE) && rect ? rect : nullptr;
    const RECT* clip = (options & ETO_CLIPPED) && rect ? rect : nullptr;
    int width = Render(*c, at, run, dx, -1, opaque, clip);
    if (c->state.textAlign & TA_UPDATECP)
        c->state.position.x = at.x + ((c->state.textAlign & TA_RIGHT) ? -width : width);
    return TRUE;
}

BOOL TextOutW(HDC dc, int x, int y, LPCWSTR text, int count)
{
    if (count < 0)
        return FALSE;
    return ExtTextOutW(dc, x, y, 0, nullptr, text, static_cast<UINT>(count), nullptr);
}

BOOL GetTextExtentPoint32W(HDC dc, LPCWSTR text, int count, LPSIZE size)
{
    auto c = LookupDC(dc);
    if (!c || !size || count < 0 || (!text && count)) {
        // An unknown handle reports ERROR_INVALID_HANDLE; every other failure reports
        // ERROR_INVALID_PARAMETER.
        SetLastError(c ? ERROR_INVALID_PARAMETER : ERROR_INVALID_HANDLE);
        return FALSE;
    }
    auto face = FaceOf(*c);
    size->cx = TextWidth(*c, std::u16string_view(text ? text : u"", static_cast<size_t>(count)));
    size->cy = face ? face->Metrics().tmHeight : 0;
    return TRUE;
}

BOOL GetTextExtentExPointW(HDC dc, LPCWSTR text, int count, int maxExtent, LPINT fit, LPINT dx, LPSIZE size)
{
    auto c = LookupDC(dc);
    if (!c || count < 0 || (!text && count))
        return FALSE;
    auto face = FaceOf(*c);
    if (!face)
        return FALSE;
    int fitted = 0;
    // For each UTF-16 unit, dx gets the rounded width up to the end of its character, so both
    // units of a pair share one value. fit is the unit count through the last character ending
    // within maxExtent; ends at 7, 14 and 21 with maxExtent 15 give 2.
    int width = MeasureRun(*c, *face, std::u16string_view(text ? text : u"", static_cast<size_t>(count)), [&](size_t at, size_t units, int x) {
        for (size_t i = at; dx && i < at + units; ++i)
            dx[i] = x;
        if (x <= maxExtent)
            fitted = static_cast<int>(at + units);
    });
    if (fit)
        *fit = fitted;
    if (size)
        *size = SIZE{width, face->Metrics().tmHeight};
    return TRUE;
}

BOOL GetTextMetricsW(HDC dc, LPTEXTMETRICW metrics)
{
    auto c = LookupDC(dc);
    if (!c || !metrics)
        return FALSE;
    auto face = FaceOf(*c);
    if (!face)
        return FALSE;
    *metrics = face->Metrics();
    return TRUE;
}

BOOL GetCharWidth32W(HDC dc, UINT first, UINT last, LPINT widths)
{
    auto c = LookupDC(dc);
    if (!c || !widths || last < first)
        return FALSE;
    auto face = FaceOf(*c);
    if (!face)
        return FALSE;
    // widths must hold last - first + 1 entries. Each entry is the rounded advance alone, without
    // the extra character spacing.
    for (UINT ch = first; ch <= last; ++ch)
        widths[ch - first] = PixelOf(face->Advance(ch));
    return TRUE;
}

BOOL GetCharWidthW(HDC dc, UINT first, UINT last, LPINT widths) { return GetCharWidth32W(dc, first, last, widths); }

int GetTextFaceW(HDC dc, int count, LPWSTR name)
{
    auto c = LookupDC(dc);
    if (!c)
        return 0;
    std::u16string face = c->state.fontObject ? c->state.fontObject->logFont.lfFaceName : u"System";
    // Without a buffer, the length plus the terminator is returned. Otherwise at most count - 1
    // units are copied and terminated, and the number copied is returned: "System" into 4 units
    // gives "Sys" and 3.
    if (!name)
        return static_cast<int>(face.size()) + 1;
    if (count <= 0)
        return 0;
    size_t n = std::min(face.size(), static_cast<size_t>(count - 1));
    std::copy_n(face.begin(), n, name);
    name[n] = 0;
    return static_cast<int>(n);
}

namespace {
// Widths of tab-separated pieces: tabs stop at the given positions (relative to the origin),
// repeating the last interval, or every eight average characters without stops.
int TabbedWidth(DeviceContext& dc, std::u16string_view text, int tabCount, const INT* stops, std::vector<std::pair<int, std::u16string_view>>* pieces)
{
    auto face = FaceOf(dc);
    // A single stop becomes a repeating interval. Otherwise the interval is eight average
    // character widths, or 64 with no face. A non-positive interval becomes 1 so that the division
    // below is defined.
    int interval = tabCount == 1 && stops ? stops[0] : (face ? face->Metrics().tmAveCharWidth * 8 : 64);
    if (interval <= 0)
        interval = 1;
    int x = 0;
    size_t begin = 0;
    // The loop runs through text.size() so that the piece after the last tab is measured. A text
    // ending in a tab gets an empty last piece, and that tab's jump counts in the width.
    for (size_t i = 0; i <= text.size(); ++i) {
        if (i < text.size() && text[i] != u'\t')
            continue;
        std::u16string_view piece = text.substr(begin, i - begin);
        if (pieces)
            pieces->emplace_back(x, piece);
        x += TextWidth(dc, piece);
        if (i < text.size()) {
            int next = -1;
            // With several stops, the first one past x is taken. Once x is past them all, the next
            // multiple of the interval is used: interval 40 and x = 45 give 80.
            if (tabCount > 1 && stops)
                for (int k = 0; k < tabCount; ++k)
                    if (stops[k] > x) {
                        next = stops[k];
                        break;
                    }
            if (next < 0)
                next = (x / interval + 1) * interval;
            x = next;
        }
        begin = i + 1;
    }
    return x;
}
} // namespace

DWORD GetTabbedTextExtentW(HDC dc, LPCWSTR text, int count, int tabCount, const INT* tabStops)
{
    auto c = LookupDC(dc);
    if (!c || !text || count < 0)
        return 0;
    auto face = FaceOf(*c);
    int width = TabbedWidth(*c, std::u16string_view(text, static_cast<size_t>(count)), tabCount, tabStops, nullptr);
    // Width goes in the low word and height in the high word, each cut to 16 bits.
    return MAKELONG(static_cast<WORD>(width), static_cast<WORD>(face ? face->Metrics().tmHeight : 0));
}

LONG TabbedTextOutW(HDC dc, int x, int y, LPCWSTR text, int count, int tabCount, const INT* tabStops, int tabOrigin)
{
    auto c = LookupDC(dc);
    if (!c || !text || count < 0)
        return 0;
    std::vector<std::pair<int, std::u16string_view>> pieces;
    std::vector<INT> shifted;
    // Stops count from tabOrigin, and shifting them by x - tabOrigin makes them relative to the
    // run's start: with x = 100 and tabOrigin = 20, a stop at 120 becomes 40.
    for (int k = 0; tabStops && k < tabCount; ++k)
        shifted.push_back(tabStops[k] - (x - tabOrigin));
    int width = TabbedWidth(*c, std::u16string_view(text, static_cast<size_t>(count)), tabCount,
                            shifted.empty() ? nullptr : shifted.data(), &pieces);
    // Each piece goes through ExtTextOutW at its offset, so the context's alignment and
    // current-position mode apply to every piece.
    for (const auto& [offset, piece] : pieces)
        ExtTextOutW(dc, x + offset, y, 0, nullptr, piece.data(), static_cast<UINT>(piece.size()), nullptr);
    auto face = FaceOf(*c);
    return MAKELONG(static_cast<WORD>(width), static_cast<WORD>(face ? face->Metrics().tmHeight : 0));
}
