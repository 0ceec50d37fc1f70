#pragma once
// The device-context object: a handle with the drawing calls as members. Handlers receive
// temporary ones (WM_ERASEBKGND, WM_CTLCOLOR*); CPaintDC, CClientDC and CWindowDC own theirs.
// Selecting an object answers the wrapper of the one it replaced.

#include "platform/base/CString.h"
#include "platform/base/Object.h"
#include "platform/framework/Forward.h"
#include "platform/framework/Geometry.h"
#include "platform/gdi/GdiTypes.h"
#include "platform/user/UserTypes.h"

class CGdiObject;
class CPen;
class CBrush;
class CFont;
class CBitmap;
class CRgn;

class CDC : public CObject {
    DECLARE_DYNCREATE(CDC)

public:
    CDC() = default;
    // A DC made with CreateCompatibleDC is deleted with its object; an attached one is not.
    ~CDC() override;
    CDC(const CDC&) = delete;
    CDC& operator=(const CDC&) = delete;

    HDC m_hDC = nullptr;
    HDC m_hAttribDC = nullptr; // the DC measurements come from; the same as m_hDC on a screen
    BOOL m_bPrinting = FALSE;
    operator HDC() const { return m_hDC; } // NOLINT: the framework's conversion
    HDC GetSafeHdc() const { return m_hDC; }

    // The calling thread's temporary wrapper of the handle, freed at the main loop's idle.
    static CDC* FromHandle(HDC dc);
    static void DeleteTempMap();
    BOOL Attach(HDC dc);
    HDC Detach();
    BOOL CreateCompatibleDC(CDC* dc);
    BOOL DeleteDC();

    // A DC drawing for a printer; screens and bitmaps never print.
    BOOL IsPrinting() const { return m_bPrinting; }
    int SaveDC();
    BOOL RestoreDC(int saved);
    CGdiObject* SelectStockObject(int index);
    CPen* SelectObject(CPen* pen);
    CBrush* SelectObject(CBrush* brush);
    CFont* SelectObject(CFont* font);
    CBitmap* SelectObject(CBitmap* bitmap);
    // For a region: the clip region is set to a copy; answers the region kind.
    int SelectObject(CRgn* region);
    int SelectClipRgn(CRgn* region);
    CFont* GetCurrentFont() const;

    COLORREF SetBkColor(COLORREF colour);
    COLORREF GetBkColor() const;
    COLORREF SetTextColor(COLORREF colour);
    COLORREF GetTextColor() const;
    int SetBkMode(int mode);
    int SetROP2(int mode);
    CPoint SetViewportOrg(int x, int y);
    CPoint SetWindowOrg(int x, int y);
    void LPtoDP(LPPOINT points, int count = 1) const;
    void DPtoLP(LPPOINT points, int count = 1) const;
    int GetDeviceCaps(int index) const;

    void FillRect(LPCRECT rect, CBrush* brush);
    void FrameRect(LPCRECT rect, CBrush* brush);
    void InvertRect(LPCRECT rect);
    // Fills with the colour through the background colour, which stays set to it afterwards.
    void FillSolidRect(LPCRECT rect, COLORREF colour);
    void FillSolidRect(int x, int y, int cx, int cy, COLORREF colour);
    // A one-pixel frame: the top and left edges in the first colour, except the top-right and
    // bottom-left corners, which belong to the bottom and right edges in the second.
    void Draw3dRect(LPCRECT rect, COLORREF topLeft, COLORREF bottomRight);
    void Draw3dRect(int x, int y, int cx, int cy, COLORREF topLeft, COLORREF bottomRight);
    // The frame a drag shows, inverted with a halftone brush (or the brushes given); the last
    // frame, when given, is inverted away in the same stroke so the two never flicker.
    void DrawDragRect(LPCRECT rect, SIZE size, LPCRECT rectLast, SIZE sizeLast, CBrush* brush = nullptr,
                      CBrush* brushLast = nullptr);
    static CBrush* GetHalftoneBrush();
    BOOL DrawEdge(LPRECT rect, UINT edge, UINT flags);
    void DrawFocusRect(LPCRECT rect);
    BOOL DrawFrameControl(LPRECT rect, UINT type, UINT state);
    BOOL DrawIcon(int x, int y, HICON icon);
    BOOL DrawIconEx(int x, int y, HICON icon, int width, int height, UINT step, HBRUSH background, UINT flags);
    // An image (DST_ICON, DST_BITMAP) or text in a state (DSS_*), through the brush when DSS_MONO.
    BOOL DrawState(CPoint point, CSize size, HICON icon, UINT flags, HBRUSH brush = nullptr);
    BOOL DrawState(CPoint point, CSize size, HBITMAP bitmap, UINT flags, HBRUSH brush = nullptr);
    BOOL DrawState(CPoint point, CSize size, LPCWSTR text, UINT flags, BOOL prefixText = TRUE, int textLength = 0,
                   HBRUSH brush = nullptr);
    int ExcludeClipRect(int left, int top, int right, int bottom);
    int ExcludeClipRect(LPCRECT rect);
    int IntersectClipRect(int left, int top, int right, int bottom);
    int IntersectClipRect(LPCRECT rect);
    CPoint MoveTo(int x, int y);
    BOOL LineTo(int x, int y);
    BOOL Rectangle(int left, int top, int right, int bottom);
    BOOL Rectangle(LPCRECT rect);
    BOOL Ellipse(int left, int top, int right, int bottom);
    COLORREF SetPixel(int x, int y, COLORREF colour);
    COLORREF GetPixel(int x, int y) const;
    BOOL PatBlt(int x, int y, int width, int height, DWORD rop);
    BOOL BitBlt(int x, int y, int width, int height, CDC* source, int sx, int sy, DWORD rop);
    BOOL StretchBlt(int x, int y, int width, int height, CDC* source, int sx, int sy, int sw, int sh, DWORD rop);
    BOOL TextOut(int x, int y, LPCWSTR text, int count);
    BOOL TextOut(int x, int y, const CString& text);
    BOOL ExtTextOut(int x, int y, UINT options, LPCRECT rect, LPCWSTR text, UINT count, LPINT widths);
    int DrawText(LPCWSTR text, int count, LPRECT rect, UINT format);
    int DrawText(const CString& text, LPRECT rect, UINT format);
    CSize GetTextExtent(LPCWSTR text, int count) const;
    CSize GetTextExtent(const CString& text) const;
    BOOL GetTextMetrics(LPTEXTMETRICW metrics) const;

private:
    bool m_bOwned = false;
};
