#pragma once
// What the shortcut bar's and list's tests share.

#include "platform/gdi/GdiObjects.h"
#include "platform/gdi/ImageList.h"
#include "platform/gdi/Shapes.h"
#include "tests/toolkit/SkinTestSupport.h"

namespace shortcuttest {

// A disc of a colour on a magenta square that shows through.
inline void AddIcon(HIMAGELIST list, int size, COLORREF colour)
{
    skintest::Canvas canvas(size, size, RGB(255, 0, 255));
    HBRUSH brush = ::CreateSolidBrush(colour);
    HGDIOBJ old = ::SelectObject(canvas.dc()->m_hDC, brush);
    ::Ellipse(canvas.dc()->m_hDC, 1, 1, size - 1, size - 1);
    ::SelectObject(canvas.dc()->m_hDC, old);
    ::DeleteObject(brush);
    ImageList_AddMasked(list, canvas.Bitmap(), RGB(255, 0, 255));
}

} // namespace shortcuttest
