/*
 * Implements DrawFrameControl by combining a button face made of DrawEdge borders, a glyph built
 * from small filled rectangles or regions, and colours chosen by state. DrawFrameControl picks the
 * mix by control type and the low byte of the state. It draws into a copy of the rectangle and
 * writes the face's interior back only when DFCS_ADJUSTRECT asks for it. All pixels go through the
 * drawing calls on the given context, and each brush and region created here is deleted before its
 * helper returns.
 */
#include "platform/gdi/FrameControls.h"

#include <algorithm>
#include <cmath>

#include "platform/base/EnvironmentProfile.h"
#include "platform/gdi/DeviceContext.h"
#include "platform/gdi/Edges.h"
#include "platform/gdi/GdiObjects.h"
#include "platform/gdi/Rectangles.h"
#include "platform/gdi/Regions.h"
#include "platform/gdi/Shapes.h"

using namespace platform::ui;

namespace {

// Right and bottom are exclusive, as with FillRect. A brush is created and deleted on each call,
// so a glyph costs one brush per rectangle it fills.
void Fill(HDC dc, int left, int top, int right, int bottom, COLORREF colour)
{
    RECT r{left, top, right, bottom};
    HBRUSH brush = CreateSolidBrush(colour);
    FillRect(dc, &r, brush);
    DeleteObject(brush);
}

void Dot(HDC dc, int x, int y, COLORREF colour) { Fill(dc, x, y, x + 1, y + 1, colour); }

enum class Glyph { Close, Minimize, Maximize, Restore, Help, Up, Down, Left, Right, Check, Bullet, SizeGrip };

// A glyph of the caption-button and arrow kinds, centred in the rectangle.
void DrawGlyph(HDC dc, const RECT& r, Glyph glyph, COLORREF colour)
{
    int w = r.right - r.left;
    int h = r.bottom - r.top;
    // The glyph box is the cell's smaller side less six, and at least 3. For a 16 by 14 cell, size
    // is 8, cx is left + 8, cy is top + 7, and the box starts at (left + 4, top + 3).
    int size = std::max(3, std::min(w, h) - 6);
    int cx = r.left + w / 2;
    int cy = r.top + h / 2;
    int gl = r.left + (w - size) / 2;
    int gt = r.top + (h - size) / 2;
    switch (glyph) {
    case Glyph::Close: {
        // The cross needs an even side: both 8 and 9 give n 8, and anything below 4 becomes 4. The
        // + 1 in t puts an odd spare row above the cross.
        int n = std::max(4, size - (size % 2 == 0 ? 0 : 1));
        int l = r.left + (w - n) / 2;
        int t = r.top + (h - n + 1) / 2;
        // Each row fills two pixels of the falling stroke and two of the rising one. For n 8, row
        // 0 fills columns 0-1 and 6-7, and row 3 fills columns 3-4 for both strokes, where they
        // cross.
        for (int i = 0; i < n; ++i) {
            Fill(dc, l + i, t + i, l + i + 2, t + i + 1, colour);
            Fill(dc, l + n - 1 - i - 1, t + i, l + n - i, t + i + 1, colour);
        }
        break;
    }
    case Glyph::Minimize:
        Fill(dc, gl + 1, gt + size - 2, gl + size - 1, gt + size, colour);
        break;
    case Glyph::Maximize:
        // This is a window outline whose top edge is two rows thick, like a title bar.
        Fill(dc, gl, gt, gl + size, gt + 2, colour);
        Fill(dc, gl, gt, gl + 1, gt + size, colour);
        Fill(dc, gl + size - 1, gt, gl + size, gt + size, colour);
        Fill(dc, gl, gt + size - 1, gl + size, gt + size, colour);
        break;
    case Glyph::Restore: {
        // The front window takes two thirds of the box, and at least 4. For size 8, b is 5 and o
        // is 3, so the back window spans columns 3-7 and rows 0-4, and the front window spans
        // columns 0-4 and rows 3-7.
        int b = std::max(4, size * 2 / 3);
        int o = size - b;
        // The back window, then the front one over it.
        Fill(dc, gl + o, gt, gl + size, gt + 2, colour);
        Fill(dc, gl + size - 1, gt, gl + size, gt + b, colour);
        // The back window's left edge stops where the front window's top begins, and its bottom
        // edge starts right of the front window, so nothing of it is drawn inside the front one.
        Fill(dc, gl + o, gt, gl + o + 1, gt + o, colour);
        Fill(dc, gl + b, gt + b - 1, gl + size, gt + b, colour);
        Fill(dc, gl, gt + o, gl + b, gt + o + 2, colour);
        Fill(dc, gl, gt + o, gl + 1, gt + size, colour);
        Fill(dc, gl + b - 1, gt + o, gl + b, gt + size, colour);
        Fill(dc, gl, gt + size - 1, gl + b, gt + size, colour);
        break;
    }
    case Glyph::Help: {
        // A question mark: hook and dot.
        int s = std::max(4, size / 2);
        // The hook is half the box wide, centred on cx. The stem stops one row short of the
        // two-row dot at the bottom.
        int l = cx - s / 2;
        Fill(dc, l, gt, l + s, gt + 2, colour);
        Fill(dc, l + s - 2, gt, l + s, gt + s, colour);
        Fill(dc, cx - 1, gt + s - 1, cx + 1, gt + s + 1, colour);
        Fill(dc, cx - 1, gt + s + 1, cx + 1, gt + size - 3, colour);
        Fill(dc, cx - 1, gt + size - 2, cx + 1, gt + size, colour);
        break;
    }
    case Glyph::Up:
    case Glyph::Down:
    case Glyph::Left:
    case Glyph::Right: {
        // Depth is a third of the cell less two, and at least 2. Row i is 2i + 1 pixels wide. A 16
        // by 14 cell gives n 4, so an up arrow has rows of 1, 3, 5 and 7 pixels from cy - 2 to cy
        // + 1, with its point on top.
        int n = std::max(2, (std::min(w, h) - 2) / 3);
        for (int i = 0; i < n; ++i) {
            int half = i;
            switch (glyph) {
            case Glyph::Up: Fill(dc, cx - half, cy - n / 2 + i, cx + half + 1, cy - n / 2 + i + 1, colour); break;
            case Glyph::Down: Fill(dc, cx - half, cy + n / 2 - i, cx + half + 1, cy + n / 2 - i + 1, colour); break;
            case Glyph::Left: Fill(dc, cx - n / 2 + i, cy - half, cx - n / 2 + i + 1, cy + half + 1, colour); break;
            default: Fill(dc, cx + n / 2 - i, cy - half, cx + n / 2 - i + 1, cy + half + 1, colour); break;
            }
        }
        break;
    }
    case Glyph::Check:
        // The check mark is 7 pixels square, so starting 3 back from the centre centres it.
        DrawCheckMark(dc, cx - 3, cy - 3, colour);
        break;
    case Glyph::Bullet: {
        int d = std::max(2, std::min(w, h) / 3);
        RECT box{cx - d / 2, cy - d / 2, cx - d / 2 + d, cy - d / 2 + d};
        HRGN dot = CreateEllipticRgnIndirect(&box);
        HBRUSH brush = CreateSolidBrush(colour);
        FillRgn(dc, dot, brush);
        DeleteObject(brush);
        DeleteObject(dot);
        break;
    }
    case Glyph::SizeGrip: {
        // Three diagonal stripes of one highlight and two shadow lines towards the corner.
        int n = std::min(w, h);
        for (int k = 0; k < 3; ++k)
            for (int line = 0; line < 3; ++line) {
                // Stripe k's lines start 4k + 1, 4k + 2 and 4k + 3 pixels into the square, which
                // leaves every fourth column as face. Each line runs from the bottom edge to the
                // right edge, so the last stripe is the shortest, next to the corner. The colours
                // come from system colours, not from the colour argument.
                int start = 4 * k + line + 1;
                COLORREF colour = GetSysColor(line == 0 ? COLOR_3DHILIGHT : COLOR_3DSHADOW);
                for (int i = 0; i < n - start; ++i)
                    Dot(dc, r.right - n + start + i, r.bottom - 1 - i, colour);
            }
        break;
    }
    }
}

// A glyph in its state: grey with a white shadow when inactive, moved one pixel when pushed.
void StatefulGlyph(HDC dc, RECT r, Glyph glyph, UINT state)
{
    // A pushed glyph moves one pixel right and down, and an inactive one is embossed from that
    // position.
    if (state & DFCS_PUSHED)
        OffsetRectBy(r, 1, 1);
    if (state & DFCS_INACTIVE) {
        RECT shadow = r;
        OffsetRectBy(shadow, 1, 1);
        // The highlight copy goes first, and the shadow copy is drawn over it, so the highlight
        // shows only along the glyph's lower-right edges.
        DrawGlyph(dc, shadow, glyph, GetSysColor(COLOR_3DHILIGHT));
        DrawGlyph(dc, r, glyph, GetSysColor(COLOR_3DSHADOW));
        return;
    }
    DrawGlyph(dc, r, glyph, GetSysColor(COLOR_BTNTEXT));
}

void ButtonFace(HDC dc, RECT& r, UINT state)
{
    // BF_ADJUST shrinks r to the area inside the border, and callers get that area back through
    // DFCS_ADJUSTRECT. BF_MIDDLE fills it with the face colour.
    UINT flags = BF_RECT | BF_MIDDLE | BF_ADJUST;
    if (state & DFCS_FLAT)
        flags |= BF_FLAT;
    if (state & DFCS_MONO)
        flags |= BF_MONO;
    if (state & (DFCS_PUSHED | DFCS_CHECKED)) {
        if (state & DFCS_FLAT)
            DrawEdge(dc, &r, BDR_SUNKENOUTER, flags);
        else
            DrawEdge(dc, &r, EDGE_SUNKEN, flags);
        // Only a checked button that is not pushed gets the halftone. Pixels where x + y is even,
        // in device coordinates, take the highlight colour.
        if ((state & DFCS_CHECKED) && !(state & DFCS_PUSHED)) {
            // A checked button shows the halftone of face and highlight.
            for (int y = r.top; y < r.bottom; ++y)
                for (int x = r.left; x < r.right; ++x)
                    if ((x + y) % 2 == 0)
                        Dot(dc, x, y, GetSysColor(COLOR_3DHILIGHT));
        }
    } else {
        DrawEdge(dc, &r, EDGE_RAISED, flags | BF_SOFT);
    }
}

// A check box or radio button in a cell wider or taller than it (an owner-drawn list's first
// column) sits in the cell's middle, clear of the edges around the cell.
RECT CentredSquare(const RECT& r, int largest)
{
    // The side is the smallest of the wanted size and the cell's two sides. A 40 by 20 cell with
    // largest 13 gives a 13-pixel box at (left + 13, top + 3).
    int size = std::min({largest, static_cast<int>(r.right - r.left), static_cast<int>(r.bottom - r.top)});
    RECT box{r.left + (r.right - r.left - size) / 2, r.top + (r.bottom - r.top - size) / 2, 0, 0};
    box.right = box.left + size;
    box.bottom = box.top + size;
    return box;
}

BOOL DrawCheckBox(HDC dc, RECT r, UINT state)
{
    RECT box = CentredSquare(r, 13);
    UINT flags = BF_RECT | BF_ADJUST;
    if (state & DFCS_FLAT)
        DrawEdge(dc, &box, BDR_SUNKENOUTER, flags | BF_FLAT);
    else if (state & DFCS_MONO)
        DrawEdge(dc, &box, BDR_SUNKENOUTER, flags | BF_MONO);
    else
        DrawEdge(dc, &box, EDGE_SUNKEN, flags);
    // A pushed or inactive box is filled with the face colour. So is the third state, a checked
    // three-state box, whose mark is also drawn in the shadow colour.
    bool grey = (state & (DFCS_PUSHED | DFCS_INACTIVE)) != 0;
    bool third = (state & DFCS_BUTTON3STATE) && (state & DFCS_CHECKED);
    FillRect(dc, &box, GetSysColorBrush(grey || third ? COLOR_3DFACE : COLOR_WINDOW));
    if (state & DFCS_CHECKED) {
        COLORREF mark = (state & DFCS_INACTIVE) || third ? GetSysColor(COLOR_3DSHADOW) : GetSysColor(COLOR_WINDOWTEXT);
        int cx = (box.left + box.right) / 2;
        int cy = (box.top + box.bottom) / 2;
        DrawCheckMark(dc, cx - 4, cy - 4, mark);
    }
    return TRUE;
}

BOOL DrawRadio(HDC dc, RECT r, UINT state)
{
    RECT box = CentredSquare(r, 12);
    int size = box.right - box.left;
    // The mask kind is compared against the whole low byte. It gives a white square with a black
    // disc and no ring.
    bool mask = (state & 0xFF) == DFCS_BUTTONRADIOMASK;
    // This lambda draws a one-pixel elliptical ring: the ellipse minus the ellipse inset by one,
    // in two colours.
    auto ring = [&](RECT outer, COLORREF topLeft, COLORREF bottomRight) {
        HRGN all = CreateEllipticRgnIndirect(&outer);
        RECT in{outer.left + 1, outer.top + 1, outer.right - 1, outer.bottom - 1};
        HRGN inner = CreateEllipticRgnIndirect(&in);
        CombineRgn(all, all, inner, RGN_DIFF);
        // The upper-left half takes one colour, the lower-right the other.
        int n = outer.right - outer.left;
        // The triangle's corners are top-left, top-right and bottom-left. The part of the ring
        // inside it is the upper-left half, and the rest is the lower-right half.
        POINT half[3] = {{outer.left, outer.top}, {outer.left + n, outer.top}, {outer.left, outer.top + n}};
        HRGN upper = CreatePolygonRgn(half, 3, ALTERNATE);
        HRGN lower = CreateRectRgn(0, 0, 0, 0);
        CombineRgn(lower, all, upper, RGN_DIFF);
        CombineRgn(upper, all, upper, RGN_AND);
        HBRUSH a = CreateSolidBrush(topLeft);
        HBRUSH b = CreateSolidBrush(bottomRight);
        FillRgn(dc, upper, a);
        FillRgn(dc, lower, b);
        for (HGDIOBJ o : {static_cast<HGDIOBJ>(a), static_cast<HGDIOBJ>(b), static_cast<HGDIOBJ>(all), static_cast<HGDIOBJ>(inner),
                 static_cast<HGDIOBJ>(upper), static_cast<HGDIOBJ>(lower)})
            DeleteObject(o);
    };
    // The disc is filled first, so the rings drawn after it lie on its rim. The outer ring is
    // shadow and highlight, the inner one dark shadow and light.
    HRGN disc = CreateEllipticRgnIndirect(&box);
    if (mask) {
        FillRect(dc, &box, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
        FillRgn(dc, disc, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
        DeleteObject(disc);
        return TRUE;
    }
    bool grey = (state & (DFCS_PUSHED | DFCS_INACTIVE)) != 0;
    FillRgn(dc, disc, GetSysColorBrush(grey ? COLOR_3DFACE : COLOR_WINDOW));
    DeleteObject(disc);
    ring(box, GetSysColor(COLOR_3DSHADOW), GetSysColor(COLOR_3DHILIGHT));
    RECT inner{box.left + 1, box.top + 1, box.right - 1, box.bottom - 1};
    ring(inner, GetSysColor(COLOR_3DDKSHADOW), GetSysColor(COLOR_3DLIGHT));
    if (state & DFCS_CHECKED) {
        // The dot is a third of the box, and at least 2. A 12-pixel box gives a 4-pixel dot
        // starting 4 pixels in.
        int d = std::max(2, size / 3);
        RECT dotBox{box.left + (size - d) / 2, box.top + (size - d) / 2, 0, 0};
        dotBox.right = dotBox.left + d;
        dotBox.bottom = dotBox.top + d;
        HRGN dot = CreateEllipticRgnIndirect(&dotBox);
        FillRgn(dc, dot, GetSysColorBrush((state & DFCS_INACTIVE) ? COLOR_3DSHADOW : COLOR_WINDOWTEXT));
        DeleteObject(dot);
    }
    return TRUE;
}

} // namespace

namespace platform::ui {
void DrawCheckMark(HDC dc, int x, int y, COLORREF colour)
{
    // Column i runs three pixels down from starts[i]. The third column is the lowest, and the
    // right arm rises to row 0 at the seventh, making a 7 by 7 V.
    static const int starts[7] = {2, 3, 4, 3, 2, 1, 0};
    for (int i = 0; i < 7; ++i)
        Fill(dc, x + i, y + starts[i], x + i + 1, y + starts[i] + 3, colour);
}
} // namespace platform::ui

BOOL DrawFrameControl(HDC dc, LPRECT rect, UINT type, UINT state)
{
    if (!rect || !LookupDC(dc))
        return FALSE;
    // Drawing works on a copy. The caller's rectangle changes only under DFCS_ADJUSTRECT.
    RECT r = *rect;
    switch (type) {
    case DFC_BUTTON: {
        UINT kind = state & 0xFF;
        // Push and radio kinds are tested as bits, so any kind with the push bit set is drawn as a
        // push button. Kinds that match neither, three-state ones included, fall through to the
        // check box.
        if (kind & DFCS_BUTTONPUSH) {
            ButtonFace(dc, r, state);
            if (state & DFCS_ADJUSTRECT)
                *rect = r;
            return TRUE;
        }
        if (kind & DFCS_BUTTONRADIO || kind == DFCS_BUTTONRADIOIMAGE || kind == DFCS_BUTTONRADIOMASK)
            return DrawRadio(dc, r, state);
        return DrawCheckBox(dc, r, state);
    }
    case DFC_CAPTION: {
        ButtonFace(dc, r, state & ~DFCS_CHECKED);
        // The table is indexed by kind, so its order follows the kind values from 0 up to
        // DFCS_CAPTIONHELP.
        static const Glyph glyphs[] = {Glyph::Close, Glyph::Minimize, Glyph::Maximize, Glyph::Restore, Glyph::Help};
        UINT kind = state & 0xFF;
        if (kind > DFCS_CAPTIONHELP)
            return FALSE;
        // The glyph is centred on the whole button, not on the interior left in r.
        StatefulGlyph(dc, *rect, glyphs[kind], state);
        if (state & DFCS_ADJUSTRECT)
            *rect = r;
        return TRUE;
    }
    case DFC_SCROLL: {
        UINT kind = state & 0xFF;
        // The size grip has no edge and never writes the rectangle back.
        if (kind == DFCS_SCROLLSIZEGRIP || kind == DFCS_SCROLLSIZEGRIPRIGHT) {
            FillRect(dc, &r, GetSysColorBrush(COLOR_3DFACE));
            DrawGlyph(dc, r, Glyph::SizeGrip, 0);
            return TRUE;
        }
        // A pushed arrow button sinks by a single flat line.
        ButtonFace(dc, r, (state & DFCS_PUSHED) ? (state | DFCS_FLAT) : state);
        // Any kind other than up, left or right draws a down arrow.
        Glyph glyph = kind == DFCS_SCROLLUP ? Glyph::Up : kind == DFCS_SCROLLLEFT ? Glyph::Left
                    : kind == DFCS_SCROLLRIGHT ? Glyph::Right : Glyph::Down;
        StatefulGlyph(dc, *rect, glyph, state);
        if (state & DFCS_ADJUSTRECT)
            *rect = r;
        return TRUE;
    }
    case DFC_MENU:
    case DFC_POPUPMENU: {
        // Black on white, so the result works as a mask.
        FillRect(dc, &r, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
        UINT kind = state & 0xFF;
        // DFCS_MENUARROWRIGHT takes the left-pointing glyph, and any other kind not matched here
        // takes the right-pointing one.
        Glyph glyph = kind == DFCS_MENUCHECK ? Glyph::Check : kind == DFCS_MENUBULLET ? Glyph::Bullet
                    : kind == DFCS_MENUARROWRIGHT ? Glyph::Left : Glyph::Right;
        DrawGlyph(dc, r, glyph, RGB(0, 0, 0));
        return TRUE;
    }
    default: return FALSE;
    }
}
