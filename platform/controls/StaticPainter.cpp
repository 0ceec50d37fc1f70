/*
 * Draws a static control from a StaticLook. PaintStatic selects the look's font (or the stock
 * system font), picks a drawing by the type bits and puts the old font back. Text types fill with
 * the background brush and draw through the shared control-text helpers in a DrawText format built
 * from the style; image types fill and place the icon or bitmap at the top left or centred.
 * Rectangles and frames use system colour brushes, the etched types draw edges, and user-item,
 * owner-draw and enhanced-metafile types draw nothing here.
 */
#include "platform/controls/StaticPainter.h"

#include <algorithm>

#include "platform/base/EnvironmentProfile.h"
#include "platform/controls/ControlText.h"
#include "platform/controls/Controls.h"
#include "platform/gdi/Blits.h"
#include "platform/gdi/DeviceContext.h"
#include "platform/gdi/DrawText.h"
#include "platform/gdi/Edges.h"
#include "platform/gdi/Icons.h"
#include "platform/gdi/Rectangles.h"
#include "platform/gdi/Shapes.h"
#include "platform/gdi/TextDrawing.h"

namespace platform::ui {
namespace {

UINT TextFormat(DWORD style)
{
    // DT_EXPANDTABS is the base for every text type except SS_SIMPLE, which replaces the whole
    // format with one plain line.
    UINT format = DT_EXPANDTABS;
    switch (style & SS_TYPEMASK) {
    case SS_CENTER:
        format |= DT_CENTER | DT_WORDBREAK;
        break;
    case SS_RIGHT:
        format |= DT_RIGHT | DT_WORDBREAK;
        break;
    case SS_LEFTNOWORDWRAP:
        break;
    case SS_SIMPLE:
        format = DT_SINGLELINE;
        break;
    default:
        // SS_LEFT and any other type that reaches text painting wrap at words, left aligned.
        format |= DT_WORDBREAK;
        break;
    }
    if (style & SS_NOPREFIX)
        format |= DT_NOPREFIX;
    if (style & SS_EDITCONTROL)
        format |= DT_EDITCONTROL;
    // SS_CENTERIMAGE on a text static centres one line vertically; wrapping is removed because
    // DrawText applies DT_VCENTER only to DT_SINGLELINE.
    if (style & SS_CENTERIMAGE)
        format = (format & ~DT_WORDBREAK) | DT_SINGLELINE | DT_VCENTER;
    // Compared as a two-bit value, so 0xC000 means word ellipsis, not end and path ellipsis
    // together.
    switch (style & SS_ELLIPSISMASK) {
    case SS_ENDELLIPSIS:
        format |= DT_END_ELLIPSIS;
        break;
    case SS_PATHELLIPSIS:
        format |= DT_PATH_ELLIPSIS;
        break;
    case SS_WORDELLIPSIS:
        format |= DT_WORD_ELLIPSIS;
        break;
    default:
        break;
    }
    return format;
}

void PaintText(HDC dc, const RECT& client, const StaticLook& look)
{
    FillRect(dc, &client, look.background);
    if (look.text.empty())
        return;
    UINT format = TextFormat(look.style);
    std::u16string shown = TextThatCanShow(dc, look.text, client, format);
    DrawControlText(dc, shown, client, format, look.enabled, look.textColour);
}

void PaintImage(HDC dc, const RECT& client, const StaticLook& look)
{
    FillRect(dc, &client, look.background);
    SIZE size{0, 0};
    if (look.icon) {
        size = IconSize(look.icon);
    } else if (look.bitmap) {
        BITMAP info{};
        if (GetObjectW(look.bitmap, sizeof info, &info))
            size = SIZE{info.bmWidth, info.bmHeight};
    }
    if (size.cx <= 0 || size.cy <= 0)
        return;
    int x = client.left, y = client.top;
    if (look.style & SS_CENTERIMAGE) {
        // The offset can be negative: a 48-pixel icon in a 32-pixel client starts 8 pixels before
        // the edge and is cut equally on both sides.
        x += (client.right - client.left - size.cx) / 2;
        y += (client.bottom - client.top - size.cy) / 2;
    }
    if (look.icon) {
        DrawIconEx(dc, x, y, look.icon, size.cx, size.cy, 0, nullptr, DI_NORMAL);
        return;
    }
    // The bitmap is copied through a memory DC; the old object is selected back so the bitmap is
    // released from that DC before DeleteDC.
    HDC memory = CreateCompatibleDC(dc);
    HGDIOBJ old = SelectObject(memory, look.bitmap);
    BitBlt(dc, x, y, size.cx, size.cy, memory, 0, 0, SRCCOPY);
    SelectObject(memory, old);
    DeleteDC(memory);
}

void FillWith(HDC dc, const RECT& client, int colour, bool frame)
{
    // Brushes from GetSysColorBrush are shared system brushes and are not deleted; FrameRect draws
    // a one-pixel border with the brush.
    HBRUSH brush = GetSysColorBrush(colour);
    if (frame)
        FrameRect(dc, &client, brush);
    else
        FillRect(dc, &client, brush);
}

} // namespace

void PaintStatic(HDC dc, const RECT& client, const StaticLook& look)
{
    // The previous font is kept and selected back at the end, whatever type was drawn.
    HGDIOBJ oldFont = SelectObject(dc, look.font ? look.font : static_cast<HFONT>(GetStockObject(SYSTEM_FONT)));
    RECT r = client;
    switch (look.style & SS_TYPEMASK) {
    case SS_ICON:
    case SS_BITMAP:
        PaintImage(dc, r, look);
        break;
    case SS_BLACKRECT:
        FillWith(dc, r, COLOR_3DDKSHADOW, false);
        break;
    case SS_GRAYRECT:
        FillWith(dc, r, COLOR_3DSHADOW, false);
        break;
    case SS_WHITERECT:
        FillWith(dc, r, COLOR_3DHILIGHT, false);
        break;
    case SS_BLACKFRAME:
        FillWith(dc, r, COLOR_3DDKSHADOW, true);
        break;
    case SS_GRAYFRAME:
        FillWith(dc, r, COLOR_3DSHADOW, true);
        break;
    case SS_WHITEFRAME:
        FillWith(dc, r, COLOR_3DHILIGHT, true);
        break;
    case SS_ETCHEDHORZ:
        DrawEdge(dc, &r, EDGE_ETCHED, BF_TOP);
        break;
    case SS_ETCHEDVERT:
        DrawEdge(dc, &r, EDGE_ETCHED, BF_LEFT);
        break;
    case SS_ETCHEDFRAME:
        DrawEdge(dc, &r, EDGE_ETCHED, BF_RECT);
        break;
    case SS_USERITEM:
    case SS_OWNERDRAW:
    case SS_ENHMETAFILE:
        break;
    default:
        PaintText(dc, r, look);
        break;
    }
    SelectObject(dc, oldFont);
}

} // namespace platform::ui
