#pragma once
// Reads a window's standard caption button off its surface and compares it, pixel for pixel,
// with the button drawn alone in a given state (DFCS_PUSHED, DFCS_INACTIVE or 0).

#include "platform/gdi/FrameControls.h"
#include "platform/user/NonClient.h"
#include "platform/user/WindowDC.h"
#include "platform/user/WindowGeometry.h"
#include "tests/gdi/Canvas.h"

namespace testsupport {

inline bool CaptionButtonDrawnAs(HWND hwnd, LRESULT hit, UINT state)
{
    RECT screen{};
    if (!platform::ui::CaptionButtonRect(hwnd, hit, &screen))
        return false;
    RECT window{};
    GetWindowRect(hwnd, &window);
    const int width = screen.right - screen.left, height = screen.bottom - screen.top;
    gditest::Canvas expected(width, height);
    RECT cell{0, 0, width, height};
    const UINT glyph = hit == HTCLOSE ? DFCS_CAPTIONCLOSE : hit == HTMINBUTTON ? DFCS_CAPTIONMIN
        : hit == HTMAXBUTTON                                                 ? DFCS_CAPTIONMAX
                                                                             : DFCS_CAPTIONHELP;
    DrawFrameControl(expected.dc, &cell, DFC_CAPTION, glyph | state);
    HDC dc = GetWindowDC(hwnd);
    bool same = true;
    for (int y = 0; y < height && same; ++y)
        for (int x = 0; x < width && same; ++x)
            same = (GetPixel(dc, screen.left - window.left + x, screen.top - window.top + y) & 0xFFFFFF)
                == (GetPixel(expected.dc, x, y) & 0xFFFFFF);
    ReleaseDC(hwnd, dc);
    return same;
}

} // namespace testsupport
