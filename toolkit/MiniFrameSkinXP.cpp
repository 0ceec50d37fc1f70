/*
 * Paints the floating frame's non-client area itself, using the colours of the CTkSkinXP it is
 * given: a shadow-coloured frame, an inner background with single shadow pixels at its corners, a
 * caption band with the window title, and a close box. DrawNcArea fills the frame and then calls
 * DrawCaptionBar, which in turn calls DrawCloseBox, so one call repaints everything. OnNcActivate
 * only repaints. The caption and close-box rectangles are worked out again on each call from the
 * window and client rectangles, in window coordinates, the space a window DC draws in.
 */
#include "toolkit/MiniFrameSkinXP.h"

#include "platform/framework/DC.h"
#include "platform/framework/WindowDCs.h"
#include "platform/gdi/Blits.h"
#include "platform/gdi/DeviceContext.h"
#include "platform/gdi/GdiObjects.h"
#include "platform/gdi/Lines.h"
#include "platform/gdi/Shapes.h"
#include "platform/user/Input.h"
#include "platform/user/Menus.h"
#include "platform/user/User.h"
#include "toolkit/SizableMiniDockFrameWnd.h"
#include "toolkit/SkinXP.h"

namespace {
// The client area's top-left in window coordinates.
CPoint ClientOffset(CWnd* frame)
{
    CRect window;
    frame->GetWindowRect(&window);
    // Mapping the client origin to the screen and subtracting the window's corner gives the border
    // sizes; a window at (100,50) whose client origin is at (104,70) gives (4,20).
    CPoint origin(0, 0);
    frame->ClientToScreen(&origin);
    return CPoint(origin.x - window.left, origin.y - window.top);
}
} // namespace

CTkMiniFrameSkinXP::CTkMiniFrameSkinXP(CTkSkinXP* skin)
    : m_pSkin(skin)
{
    // CreatePointFont takes tenths of a point, so 85 asks for 8.5 points; the destructor frees the
    // font.
    m_captionFont.CreatePointFont(85, u"Tahoma BOLD");
}

CTkMiniFrameSkinXP::~CTkMiniFrameSkinXP() { m_captionFont.DeleteObject(); }

CRect CTkMiniFrameSkinXP::GetCaptionRect(CWnd* frame)
{
    if (!frame || !frame->m_hWnd)
        return CRect();
    CRect window;
    frame->GetWindowRect(&window);
    // Moving the rectangle to the origin puts it in window coordinates.
    window.OffsetRect(-window.left, -window.top);
    window.DeflateRect(2, 2);
    const int clientTop = ClientOffset(frame).y;
    // The caption sits one pixel inside the two-pixel shadow and stops two pixels above the client
    // area. A 120 by 90 window whose client starts at y 20 gives (3,3)-(117,18).
    return CRect(window.left + 1, window.top + 1, window.right - 1, clientTop - 2);
}

CRect CTkMiniFrameSkinXP::GetCloseBoxRect(CWnd* frame)
{
    CRect caption = GetCaptionRect(frame);
    // This is a square of the caption's height at its right end, one pixel short on the right and
    // bottom. The caption (3,3)-(117,18), height 15, gives (102,3)-(116,17).
    return CRect(caption.right - caption.Height(), caption.top, caption.right - 1, caption.bottom - 1);
}

BOOL CTkMiniFrameSkinXP::DrawNcArea(CTkSizableMiniDockFrameWnd* frame)
{
    if (!frame || !frame->m_hWnd || !m_pSkin)
        return FALSE;
    CRect window;
    frame->GetWindowRect(&window);
    window.OffsetRect(-window.left, -window.top);
    CRect client;
    frame->GetClientRect(&client);
    client.OffsetRect(ClientOffset(frame));
    {
        CWindowDC dc(frame);
        // Excluding the client rectangle keeps both fills in the non-client area.
        dc.ExcludeClipRect(&client);
        const COLORREF shadow = m_pSkin->GetShadowColor();
        dc.FillSolidRect(&window, shadow);
        CRect inner = window;
        inner.DeflateRect(2, 2);
        dc.FillSolidRect(&inner, m_pSkin->GetMiniFrameBackgroundColor());
        // Rounded inner corners.
        dc.SetPixel(inner.left, inner.top, shadow);
        dc.SetPixel(inner.right - 1, inner.top, shadow);
        dc.SetPixel(inner.left, inner.bottom - 1, shadow);
        dc.SetPixel(inner.right - 1, inner.bottom - 1, shadow);
    }
    // The caption is drawn after the fills, which would otherwise cover it.
    DrawCaptionBar(frame);
    return TRUE;
}

LRESULT CTkMiniFrameSkinXP::OnNcActivate(BOOL, CTkSizableMiniDockFrameWnd* frame)
{
    // The look does not change with activation: the area is simply drawn again.
    DrawNcArea(frame);
    // Returning 1 lets the activation change go ahead.
    return 1;
}

void CTkMiniFrameSkinXP::DrawCaptionBar(CTkSizableMiniDockFrameWnd* frame)
{
    if (!frame || !frame->m_hWnd || !m_pSkin)
        return;
    CRect caption = GetCaptionRect(frame);
    {
        CWindowDC dc(frame);
        dc.FillSolidRect(&caption, m_pSkin->GetMiniFrameBorderColor());
        CString text;
        frame->GetWindowText(text);
        CRect textRect = caption;
        textRect.DeflateRect(3, 0);
        // SaveDC and RestoreDC put back the font and colours, so no old objects need keeping.
        int saved = dc.SaveDC();
        dc.SelectObject(&m_captionFont);
        dc.SetTextColor(m_pSkin->GetMiniFrameCaptionTextColor());
        dc.SetBkColor(m_pSkin->GetMiniFrameBorderColor());
        dc.DrawText(text, &textRect, DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX);
        dc.RestoreDC(saved);
    }
    // The close box comes last so it sits over the caption fill and title.
    DrawCloseBox(frame);
}

int CTkMiniFrameSkinXP::DrawCloseBox(CTkSizableMiniDockFrameWnd* frame)
{
    // The answer is non-zero even without a box: this skin owns the close box's place.
    if (!frame || !frame->m_hWnd || !m_pSkin)
        return 1;
    HMENU system = ::GetSystemMenu(frame->m_hWnd, FALSE);
    // A missing or empty system menu means no box is drawn, yet the answer stays 1.
    if (!system || ::GetMenuItemCount(system) <= 0)
        return 1;
    const CRect box = GetCloseBoxRect(frame);
    if (box.IsRectEmpty())
        return 1;
    // The pointer, in window coordinates.
    CPoint cursor;
    ::GetCursorPos(&cursor);
    CRect window;
    frame->GetWindowRect(&window);
    cursor.Offset(-window.left, -window.top);
    COLORREF glyph = m_pSkin->GetMiniFrameCaptionTextColor();
    CWindowDC target(frame);
    CDC memory;
    // The box is composed in a memory bitmap of its own size and copied in one BitBlt, so its
    // background and X reach the window together.
    memory.Attach(::CreateCompatibleDC(target.GetSafeHdc()));
    HBITMAP bitmap = ::CreateCompatibleBitmap(target.GetSafeHdc(), box.Width(), box.Height());
    HGDIOBJ oldBitmap = ::SelectObject(memory.GetSafeHdc(), bitmap);
    CRect local(0, 0, box.Width(), box.Height());
    // Under the pointer, a held left button (bit 0x8000 of GetAsyncKeyState) picks the pressed
    // colour and highlight text. Otherwise it picks the hot colour and button text.
    if (box.PtInRect(cursor)) {
        const BOOL down = (::GetAsyncKeyState(VK_LBUTTON) & 0x8000) != 0;
        const COLORREF back = down ? m_pSkin->GetPressedColor() : m_pSkin->GetHotColor();
        glyph = ::GetSysColor(down ? COLOR_HIGHLIGHTTEXT : COLOR_BTNTEXT);
        HBRUSH brush = ::CreateSolidBrush(back);
        HPEN pen = ::CreatePen(PS_SOLID, 1, m_pSkin->GetHighlightBorderColor());
        HGDIOBJ oldBrush = ::SelectObject(memory.GetSafeHdc(), brush);
        HGDIOBJ oldPen = ::SelectObject(memory.GetSafeHdc(), pen);
        ::Rectangle(memory.GetSafeHdc(), 0, 0, local.right, local.bottom);
        ::SelectObject(memory.GetSafeHdc(), oldPen);
        ::SelectObject(memory.GetSafeHdc(), oldBrush);
        ::DeleteObject(pen);
        ::DeleteObject(brush);
    } else {
        // Away from the pointer the box takes the caption's colour, so only the X shows.
        memory.FillSolidRect(&local, m_pSkin->GetMiniFrameBorderColor());
    }
    // The X, in two-pixel strokes.
    HPEN pen = ::CreatePen(PS_SOLID, 1, glyph);
    HGDIOBJ oldPen = ::SelectObject(memory.GetSafeHdc(), pen);
    // The X is inset 4 pixels at top-left and 5 at bottom-right. For a 14-pixel box the strokes
    // run (4,4)-(9,9) and (9,4)-(4,9), each drawn again one pixel to the right.
    const int left = local.left + 4;
    const int top = local.top + 4;
    const int right = local.right - 5;
    const int bottom = local.bottom - 5;
    for (int shift = 0; shift < 2; ++shift) {
        ::MoveToEx(memory.GetSafeHdc(), left + shift, top, nullptr);
        ::LineTo(memory.GetSafeHdc(), right + shift, bottom);
        ::MoveToEx(memory.GetSafeHdc(), right + shift, top, nullptr);
        ::LineTo(memory.GetSafeHdc(), left + shift, bottom);
    }
    ::SelectObject(memory.GetSafeHdc(), oldPen);
    ::DeleteObject(pen);
    ::BitBlt(target.GetSafeHdc(), box.left, box.top, box.Width(), box.Height(), memory.GetSafeHdc(), 0, 0, SRCCOPY);
    ::SelectObject(memory.GetSafeHdc(), oldBitmap);
    ::DeleteObject(bitmap);
    ::DeleteDC(memory.Detach());
    return 1;
}
