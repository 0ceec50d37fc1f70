/*
 * Paints the label progress bar from a LabelProgressLook. The client rectangle is split into a
 * filled part and the rest by numerator over denominator, and each part is filled with its colour.
 * On horizontal bars the percentage text is then drawn twice, each pass clipped to one part and
 * using that part's text colour. FilledLength and LabelProgressText do the integer arithmetic; the
 * anonymous-namespace helpers only fill and draw.
 */
#include "controls/LabelProgressPainter.h"

#include <algorithm>
#include <climits>

#include "platform/gdi/DeviceContext.h"
#include "platform/gdi/DrawText.h"
#include "platform/gdi/GdiObjects.h"
#include "platform/gdi/Shapes.h"

long long FilledLength(long long numerator, long long denominator, int length)
{
    // A range of zero or less would divide by zero, so it paints nothing filled.
    if (denominator <= 0)
        return 0;
    // Multiplying before dividing keeps whole pixels exact: 30 of 120 over 200 pixels gives 6000 /
    // 120 = 50.
    return numerator * length / denominator;
}

CString LabelProgressText(const CString& label, long long numerator, long long denominator)
{
    // Whole numbers throughout: 29 of 100 is 29%, where a fraction in floating point gave 28.
    long long percent = denominator > 0 ? numerator * 100 / denominator : 0;
    // The percentage can lie far outside 0..100 when the position lies outside the range, so it is
    // clamped into int before formatting.
    int shown = static_cast<int>(std::clamp<long long>(percent, INT_MIN, INT_MAX));
    CString text;
    if (label.IsEmpty())
        text.Format(u"%d%%", shown);
    else
        text.Format(u"%s: %d%%", label.GetString(), shown);
    return text;
}

namespace {
void Fill(HDC dc, const RECT& rect, COLORREF colour)
{
    if (rect.left >= rect.right || rect.top >= rect.bottom)
        return;
    HBRUSH brush = ::CreateSolidBrush(colour);
    ::FillRect(dc, &rect, brush);
    ::DeleteObject(brush);
}

void DrawClipped(HDC dc, const RECT& clip, const CString& text, const LabelProgressLook& look, COLORREF colour)
{
    if (clip.left >= clip.right || clip.top >= clip.bottom)
        return;
    // SaveDC lets RestoreDC undo the clip intersection; without it the second pass would be
    // clipped to both parts and draw nothing.
    int saved = ::SaveDC(dc);
    ::IntersectClipRect(dc, clip.left, clip.top, clip.right, clip.bottom);
    ::SetTextColor(dc, colour);
    // The text is laid out over the whole client on both passes and only clipped, so the two
    // halves of a glyph line up exactly.
    RECT client = look.client;
    ::DrawTextW(dc, text.GetString(), text.GetLength(), &client, look.textFormat);
    ::RestoreDC(dc, saved);
}
} // namespace

void PaintLabelProgress(HDC dc, const LabelProgressLook& look)
{
    const RECT& client = look.client;
    RECT filled = client;
    RECT rest = client;
    if (look.vertical) {
        int height = client.bottom - client.top;
        // Vertical bars fill upward from the bottom: a height of 80 with 1 of 4 gives 20, so the
        // filled part starts 20 pixels above the bottom.
        auto length = static_cast<int>(std::clamp<long long>(FilledLength(look.numerator, look.denominator, height), 0, height));
        filled.top = client.bottom - length;
        rest.bottom = filled.top;
    } else {
        int width = client.right - client.left;
        auto length = static_cast<int>(std::clamp<long long>(FilledLength(look.numerator, look.denominator, width), 0, width));
        filled.right = client.left + length;
        rest.left = filled.right;
    }
    Fill(dc, filled, look.bar);
    Fill(dc, rest, look.background);
    if (!look.showText || look.vertical)
        return;

    CString text = LabelProgressText(look.label, look.numerator, look.denominator);
    // The DC's current font is used when the look has none, and only a selected font is put back.
    HGDIOBJ oldFont = look.font ? ::SelectObject(dc, look.font) : nullptr;
    // TRANSPARENT lets both fills show behind the glyphs.
    int oldMode = ::SetBkMode(dc, TRANSPARENT);
    DrawClipped(dc, filled, text, look, look.textOnBar);
    DrawClipped(dc, rest, text, look, look.textOnBackground);
    ::SetBkMode(dc, oldMode);
    if (oldFont)
        ::SelectObject(dc, oldFont);
}
