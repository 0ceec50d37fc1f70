#pragma once
// Device contexts: the selected objects, colours, modes, origins and clipping of a surface to
// draw on. A memory context draws on its selected bitmap; a window context draws on its
// top-level window's surface, inside the window's visible area; the screen context on the screen.
// Logical points map to device points by the origins (MM_TEXT), and device points to the surface
// by the context's own origin.

#include <optional>

#include "platform/gdi/GdiObjects.h"

HDC CreateCompatibleDC(HDC dc);
HDC CreateDCW(LPCWSTR driver, LPCWSTR device, LPCWSTR port, const void* mode);
BOOL DeleteDC(HDC dc);
HGDIOBJ SelectObject(HDC dc, HGDIOBJ object);
HGDIOBJ GetCurrentObject(HDC dc, UINT type);
int SaveDC(HDC dc);
BOOL RestoreDC(HDC dc, int saved);
COLORREF SetBkColor(HDC dc, COLORREF color);
COLORREF GetBkColor(HDC dc);
COLORREF SetTextColor(HDC dc, COLORREF color);
COLORREF GetTextColor(HDC dc);
int SetBkMode(HDC dc, int mode);
int GetBkMode(HDC dc);
int SetROP2(HDC dc, int mode);
int GetROP2(HDC dc);
int SetPolyFillMode(HDC dc, int mode);
int SetStretchBltMode(HDC dc, int mode);
int GetStretchBltMode(HDC dc);
UINT SetTextAlign(HDC dc, UINT align);
UINT GetTextAlign(HDC dc);
int SetTextCharacterExtra(HDC dc, int extra);
COLORREF SetDCBrushColor(HDC dc, COLORREF color);
COLORREF SetDCPenColor(HDC dc, COLORREF color);
int SetMapMode(HDC dc, int mode);
int GetMapMode(HDC dc);
BOOL SetViewportOrgEx(HDC dc, int x, int y, LPPOINT previous);
BOOL GetViewportOrgEx(HDC dc, LPPOINT point);
BOOL OffsetViewportOrgEx(HDC dc, int dx, int dy, LPPOINT previous);
BOOL SetWindowOrgEx(HDC dc, int x, int y, LPPOINT previous);
BOOL GetWindowOrgEx(HDC dc, LPPOINT point);
BOOL OffsetWindowOrgEx(HDC dc, int dx, int dy, LPPOINT previous);
BOOL SetBrushOrgEx(HDC dc, int x, int y, LPPOINT previous);
BOOL GetBrushOrgEx(HDC dc, LPPOINT point);
BOOL LPtoDP(HDC dc, LPPOINT points, int count);
BOOL DPtoLP(HDC dc, LPPOINT points, int count);
BOOL GetCurrentPositionEx(HDC dc, LPPOINT point);
int GetDeviceCaps(HDC dc, int index);
HWND WindowFromDC(HDC dc);
// Clipping; rectangles are logical, regions device coordinates.
int IntersectClipRect(HDC dc, int left, int top, int right, int bottom);
int ExcludeClipRect(HDC dc, int left, int top, int right, int bottom);
int SelectClipRgn(HDC dc, HRGN region);
int ExtSelectClipRgn(HDC dc, HRGN region, int mode);
int OffsetClipRgn(HDC dc, int dx, int dy);
int GetClipBox(HDC dc, LPRECT rect);
int GetClipRgn(HDC dc, HRGN region);
BOOL PtVisible(HDC dc, int x, int y);
BOOL RectVisible(HDC dc, const RECT* rect);

namespace platform::ui {

struct DcState {
    HPEN pen = nullptr;
    HBRUSH brush = nullptr;
    HFONT font = nullptr;
    HBITMAP bitmap = nullptr;
    // Objects stay alive while selected, even after DeleteObject.
    std::shared_ptr<PenObject> penObject;
    std::shared_ptr<BrushObject> brushObject;
    std::shared_ptr<FontObject> fontObject;
    std::shared_ptr<BitmapObject> bitmapObject;
    COLORREF textColor = RGB(0, 0, 0);
    COLORREF bkColor = RGB(255, 255, 255);
    int bkMode = OPAQUE;
    int rop2 = R2_COPYPEN;
    int polyFillMode = ALTERNATE;
    int stretchMode = BLACKONWHITE;
    UINT textAlign = TA_LEFT | TA_TOP;
    int charExtra = 0;
    COLORREF dcBrushColor = RGB(255, 255, 255);
    COLORREF dcPenColor = RGB(0, 0, 0);
    POINT viewportOrg{0, 0};
    POINT windowOrg{0, 0};
    POINT brushOrg{0, 0};
    POINT position{0, 0};
    std::optional<Region> clip; // device coordinates
};

enum class DcType { Memory, Window, Screen };

struct DeviceContext : GdiObject {
    DeviceContext() : GdiObject(GdiKind::DC) {}
    DcType type = DcType::Memory;
    DcState state;
    std::vector<DcState> saved;
    HWND hwnd = nullptr;
    // Window and screen contexts: the surface drawn on, where device (0,0) is on it, the size of
    // the device area and the visible part, in surface coordinates.
    std::shared_ptr<DibSurface> target;
    POINT origin{0, 0};
    SIZE deviceSize{0, 0};
    Region visible;
    DWORD windowFlags = 0;

    DibSurface* Surface();
    // The area drawing may touch, in surface coordinates.
    const Region& Clip();
    void ClipChanged() { clipValid_ = false; }
    POINT ToDevice(int x, int y) const
    {
        return POINT{x - state.windowOrg.x + state.viewportOrg.x, y - state.windowOrg.y + state.viewportOrg.y};
    }
    POINT ToSurface(int x, int y) const
    {
        POINT d = ToDevice(x, y);
        return POINT{d.x + origin.x, d.y + origin.y};
    }
    RECT ToSurface(const RECT& r) const
    {
        POINT a = ToSurface(r.left, r.top);
        POINT b = ToSurface(r.right, r.bottom);
        return RECT{a.x, a.y, b.x, b.y};
    }
    // The whole device area in device coordinates.
    RECT DeviceBounds();
    bool IsMono() { return Surface() && Surface()->IsMono(); }

private:
    Region clip_;
    bool clipValid_ = false;
};

std::shared_ptr<DeviceContext> LookupDC(HDC dc);
HDC AddDC(std::shared_ptr<DeviceContext> dc);
// A context with the default objects selected.
void ResetDcState(DeviceContext& dc);

} // namespace platform::ui
