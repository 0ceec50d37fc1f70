#pragma once
// Invalid areas and WM_PAINT. A window's update area is kept as its bounding rectangle; WM_PAINT
// comes out of the queue only when nothing else waits (timers excepted), and stays until the
// window validates (BeginPaint does). PaintHooks is where the window DCs plug in: they hand out
// the paint record's device context, erase backgrounds and paint the non-client frame.

#include "platform/user/UserTypes.h"

BOOL InvalidateRect(HWND hwnd, const RECT* rect, BOOL erase);
BOOL ValidateRect(HWND hwnd, const RECT* rect);
BOOL GetUpdateRect(HWND hwnd, LPRECT rect, BOOL erase);
BOOL UpdateWindow(HWND hwnd);
BOOL RedrawWindow(HWND hwnd, const RECT* rect, HRGN region, UINT flags);
HDC BeginPaint(HWND hwnd, PAINTSTRUCT* paint);
BOOL EndPaint(HWND hwnd, const PAINTSTRUCT* paint);

namespace platform::ui {

// Without the window DCs every call is a no-op and BeginPaint's device context is a
// placeholder that must not be drawn on.
class PaintHooks {
public:
    virtual ~PaintHooks() = default;
    // A device context for the client area clipped to rcPaint (client coordinates).
    virtual HDC BeginPaintDC(HWND hwnd, const RECT& paint);
    virtual void EndPaintDC(HWND hwnd, HDC dc);
    // WM_ERASEBKGND's default: fill the client area with the class brush; true when erased.
    virtual bool EraseBackground(HWND hwnd, HDC dc, HBRUSH brush);
    virtual void PaintNonClient(HWND hwnd, bool active);
    virtual void CaptionChanged(HWND hwnd);
};
PaintHooks& CurrentPaintHooks();
// The window DCs install their hooks once at start; null puts the placeholders back.
void SetPaintHooks(PaintHooks* hooks);
HDC PlaceholderDC();

} // namespace platform::ui
