/*
 * Draws text, icons, bitmaps or caller-drawn content in a normal, disabled or single-colour state.
 * The image kind comes from the low bits of the flags. When the width or height is zero,
 * NaturalSize measures the image to fill it in. Plain icons and plain text go straight to
 * DrawIconEx or DrawTextW on the target. Every other case is first drawn by DrawContent in black
 * onto a white memory bitmap at the origin. From there it is copied as is, or turned into a
 * one-bit mask and painted through it with a brush.
 */
#include "platform/gdi/DrawState.h"

#include <string>

#include "platform/base/EnvironmentProfile.h"
#include "platform/gdi/Blits.h"
#include "platform/gdi/DeviceContext.h"
#include "platform/gdi/DrawText.h"
#include "platform/gdi/Icons.h"
#include "platform/gdi/Shapes.h"
#include "platform/gdi/TextDrawing.h"

using namespace platform::ui;

namespace {

// Draws the image itself into a context at (0, 0).
bool DrawContent(HDC target, HDC source, UINT kind, DRAWSTATEPROC callback, LPARAM data, WPARAM wData, int width, int height, UINT flags)
{
    // Each kind is drawn at (0, 0) into a bitmap exactly width by height. The caller places the
    // result at (x, y) afterwards.
    switch (kind) {
    case DST_TEXT:
    case DST_PREFIXTEXT: {
        auto* text = reinterpret_cast<LPCWSTR>(data);
        if (!text)
            return false;
        // A zero wData means the string is zero-terminated. DrawTextW reads a count of -1 that
        // way.
        int count = wData ? static_cast<int>(wData) : -1;
        RECT r{0, 0, width, height};
        UINT format = DT_SINGLELINE | DT_NOCLIP | (kind == DST_TEXT ? DT_NOPREFIX : 0) | ((flags & DSS_HIDEPREFIX) ? DT_HIDEPREFIX : 0)
                    | ((flags & DSS_PREFIXONLY) ? DT_PREFIXONLY : 0) | ((flags & DSS_RIGHT) ? DT_RIGHT : 0);
        // NaturalSize measured the text with the caller's font. Selecting the same font into the
        // memory context keeps the drawn text inside that measured size. The transparent
        // background lets the white fill show between the glyphs.
        HGDIOBJ font = GetCurrentObject(source, OBJ_FONT);
        SelectObject(target, font);
        SetBkMode(target, TRANSPARENT);
        DrawTextW(target, text, count, &r, format);
        return true;
    }
    case DST_ICON:
        return DrawIconEx(target, 0, 0, reinterpret_cast<HICON>(data), width, height, 0, nullptr, DI_NORMAL) != 0;
    case DST_BITMAP: {
        // The bitmap can only be a blit source while it is selected into a context. The old
        // selection is put back before the scratch context is deleted.
        HDC memory = CreateCompatibleDC(source);
        HGDIOBJ old = SelectObject(memory, reinterpret_cast<HBITMAP>(data));
        BitBlt(target, 0, 0, width, height, memory, 0, 0, SRCCOPY);
        SelectObject(memory, old);
        DeleteDC(memory);
        return true;
    }
    default:
        // Any other kind, DST_COMPLEX among them, is drawn only by the caller's callback. Without
        // a callback nothing is drawn.
        return callback ? callback(target, data, wData, width, height) != 0 : false;
    }
}

// Text is measured with DT_CALCRECT, which grows a zero rectangle to fit one line. For example, a
// string 40 pixels wide in a 13-pixel font gives {40, 13}. Kinds with no natural size give {0, 0},
// so DrawStateW then returns FALSE.
SIZE NaturalSize(HDC dc, UINT kind, LPARAM data, WPARAM wData)
{
    switch (kind) {
    case DST_TEXT:
    case DST_PREFIXTEXT: {
        auto* text = reinterpret_cast<LPCWSTR>(data);
        if (!text)
            return {0, 0};
        RECT r{0, 0, 0, 0};
        DrawTextW(dc, text, wData ? static_cast<int>(wData) : -1, &r, DT_CALCRECT | DT_SINGLELINE | (kind == DST_TEXT ? DT_NOPREFIX : 0));
        return SIZE{r.right, r.bottom};
    }
    case DST_ICON: return IconSize(reinterpret_cast<HICON>(data));
    case DST_BITMAP: {
        BITMAP bm{};
        // BITMAP starts zeroed. A handle GetObjectW cannot read therefore gives 0 by 0, and
        // nothing is drawn.
        GetObjectW(reinterpret_cast<HBITMAP>(data), sizeof bm, &bm);
        return SIZE{bm.bmWidth, bm.bmHeight};
    }
    default: return {0, 0};
    }
}

} // namespace

BOOL DrawStateW(HDC dc, HBRUSH brush, DRAWSTATEPROC callback, LPARAM data, WPARAM wData, int x, int y, int width, int height, UINT flags)
{
    // A context this layer does not know is refused before anything is measured or drawn.
    auto c = LookupDC(dc);
    if (!c)
        return FALSE;
    // The low four bits hold the DST_ kind. The remaining bits are the DSS_ state flags tested
    // below.
    UINT kind = flags & 0x000F;
    if (width == 0 || height == 0) {
        SIZE natural = NaturalSize(dc, kind, data, wData);
        if (width == 0)
            width = natural.cx;
        if (height == 0)
            height = natural.cy;
    }
    // Negative sizes, and zero sizes the natural size could not fill, draw nothing.
    if (width <= 0 || height <= 0)
        return FALSE;
    // A plain image has none of the disabled, mono or union looks. Such an image needs no mask.
    bool plain = !(flags & (DSS_DISABLED | DSS_MONO | DSS_UNION));
    if (plain && kind == DST_ICON)
        return DrawIconEx(dc, x, y, reinterpret_cast<HICON>(data), width, height, 0, nullptr, DI_NORMAL);
    if (plain && kind != DST_COMPLEX && kind != DST_BITMAP && kind != DST_ICON) {
        // Text straight on the target, in its colours.
        RECT r{x, y, x + width, y + height};
        UINT format = DT_SINGLELINE | DT_NOCLIP | (kind == DST_TEXT ? DT_NOPREFIX : 0) | ((flags & DSS_HIDEPREFIX) ? DT_HIDEPREFIX : 0)
                    | ((flags & DSS_RIGHT) ? DT_RIGHT : 0);
        // The previous background mode is kept and restored, so the caller's context is unchanged
        // afterwards.
        int mode = SetBkMode(dc, TRANSPARENT);
        DrawTextW(dc, reinterpret_cast<LPCWSTR>(data), wData ? static_cast<int>(wData) : -1, &r, format);
        SetBkMode(dc, mode);
        return TRUE;
    }
    // Render onto white, turn it into a mask (black where drawn), then paint through the mask.
    HDC memory = CreateCompatibleDC(dc);
    // The bitmap has 32 bits per pixel so that colour bitmaps and callback drawings keep their
    // colours when a plain image is copied across.
    HBITMAP image = CreateBitmap(width, height, 1, 32, nullptr);
    HGDIOBJ oldImage = SelectObject(memory, image);
    RECT all{0, 0, width, height};
    FillRect(memory, &all, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
    // Text is drawn black on the white fill. Every drawn pixel then differs from the background
    // the mask step tests against.
    SetTextColor(memory, RGB(0, 0, 0));
    DrawContent(memory, dc, kind, callback, data, wData, width, height, flags);
    if (plain) {
        BitBlt(dc, x, y, width, height, memory, 0, 0, SRCCOPY);
    } else {
        HDC maskDC = CreateCompatibleDC(dc);
        HBITMAP mask = CreateBitmap(width, height, 1, 1, nullptr);
        HGDIOBJ oldMask = SelectObject(maskDC, mask);
        // A colour-to-monochrome copy turns pixels equal to the source's background colour into 1
        // and all others into 0. Drawn pixels of any colour, not only black, therefore become the
        // mask's 0 bits.
        SetBkColor(memory, RGB(255, 255, 255));
        BitBlt(maskDC, 0, 0, width, height, memory, 0, 0, SRCCOPY); // white background -> 1
        COLORREF text = GetTextColor(dc);
        COLORREF back = GetBkColor(dc);
        // Black text and a white background make the mask's bits read as plain 0 and 1 in the
        // raster operation. The caller's colours are restored after painting.
        SetTextColor(dc, RGB(0, 0, 0));
        SetBkColor(dc, RGB(255, 255, 255));
        auto paint = [&](int dx, int dy, HBRUSH fill) {
            HGDIOBJ old = SelectObject(dc, fill);
            // 0xB8074A: where the mask is black take the brush, elsewhere keep the target.
            BitBlt(dc, x + dx, y + dy, width, height, maskDC, 0, 0, 0x00B8074A);
            SelectObject(dc, old);
        };
        // The shadow is painted second, so it covers the highlight wherever the two copies
        // overlap. Only the highlight's lower-right fringe stays visible.
        if (flags & DSS_DISABLED) {
            paint(1, 1, GetSysColorBrush(COLOR_3DHILIGHT));
            paint(0, 0, GetSysColorBrush(COLOR_3DSHADOW));
        } else {
            // Mono and union looks paint with the caller's brush. When none is given, they use the
            // window-text colour.
            paint(0, 0, brush ? brush : GetSysColorBrush(COLOR_WINDOWTEXT));
        }
        SetTextColor(dc, text);
        SetBkColor(dc, back);
        SelectObject(maskDC, oldMask);
        DeleteObject(mask);
        DeleteDC(maskDC);
    }
    SelectObject(memory, oldImage);
    DeleteObject(image);
    DeleteDC(memory);
    return TRUE;
}
