/*
 * GDI helpers shared by the element skins. The two drawing helpers create their pens, memory DCs
 * and bitmaps per call, and free them before returning, so nothing of theirs stays selected into
 * the caller's DC.
 */
#include "toolkit/SkinDrawing.h"

#include "platform/base/EnvironmentProfile.h"
#include "platform/framework/DC.h"
#include "platform/gdi/Blits.h"
#include "platform/gdi/DeviceContext.h"
#include "platform/gdi/GdiObjects.h"
#include "platform/gdi/Lines.h"

void FillGradientSoftware(CDC* dc, const RECT& rect, COLORREF start, COLORREF end, BOOL vertical)
{
    int count = vertical ? rect.bottom - rect.top : rect.right - rect.left;
    if (!dc || count <= 0 || rect.right <= rect.left || rect.bottom <= rect.top)
        return;
    auto channel = [](COLORREF c, int shift) { return static_cast<int>((c >> shift) & 0xFF); };
    HDC hdc = dc->GetSafeHdc();
    for (int i = 0; i < count; ++i) {
        auto at = [&](int shift) {
            int from = channel(start, shift);
            // Integer steps never reach the end value: a channel going from 0 to 255 over 4 lines
            // gives 0, 63, 127 and 191.
            return from + (i * (channel(end, shift) - from)) / count;
        };
        // COLORREF keeps red in the low byte, green at bit 8 and blue at bit 16, so these shifts
        // pick each channel in place.
        HPEN pen = ::CreatePen(PS_SOLID, 1, RGB(at(0), at(8), at(16)));
        HGDIOBJ old = ::SelectObject(hdc, pen);
        if (vertical) {
            ::MoveToEx(hdc, rect.left, rect.top + i, nullptr);
            ::LineTo(hdc, rect.right, rect.top + i);
        } else {
            ::MoveToEx(hdc, rect.left + i, rect.top, nullptr);
            ::LineTo(hdc, rect.left + i, rect.bottom);
        }
        ::SelectObject(hdc, old);
        ::DeleteObject(pen);
    }
}

void DrawTransparentBitmap(HBITMAP bitmap, CDC* target, int x, int y, int width, int height, COLORREF transparent)
{
    if (!bitmap || !target || width <= 0 || height <= 0)
        return;
    HDC dest = target->GetSafeHdc();
    HDC image = ::CreateCompatibleDC(dest);
    HDC maskDc = ::CreateCompatibleDC(dest);
    HBITMAP mask = ::CreateBitmap(width, height, 1, 1, nullptr);
    HGDIOBJ oldImage = ::SelectObject(image, bitmap);
    HGDIOBJ oldMask = ::SelectObject(maskDc, mask);
    // The mask is white where the bitmap has the transparent colour.
    COLORREF oldImageBk = ::SetBkColor(image, transparent);
    ::BitBlt(maskDc, 0, 0, width, height, image, 0, 0, SRCCOPY);
    ::SetBkColor(image, oldImageBk);
    // A monochrome mask blitted onto colour takes these two colours: its set (transparent) bits
    // become white and its clear bits black. XOR, then AND with the mask, then XOR again leaves
    // the target pixel where the mask is white and the bitmap pixel everywhere else.
    COLORREF oldText = ::SetTextColor(dest, RGB(0, 0, 0));
    COLORREF oldBk = ::SetBkColor(dest, RGB(255, 255, 255));
    ::BitBlt(dest, x, y, width, height, image, 0, 0, SRCINVERT);
    ::BitBlt(dest, x, y, width, height, maskDc, 0, 0, SRCAND);
    ::BitBlt(dest, x, y, width, height, image, 0, 0, SRCINVERT);
    ::SetTextColor(dest, oldText);
    ::SetBkColor(dest, oldBk);
    ::SelectObject(maskDc, oldMask);
    ::SelectObject(image, oldImage);
    ::DeleteObject(mask);
    ::DeleteDC(maskDc);
    ::DeleteDC(image);
}

BOOL TkIsWindows9x() { return (::GetVersion() & 0x80000000u) ? TRUE : FALSE; }
