/*
 * Draws an item through a bitmap when the target is a screen DC, then copies the result back when
 * the object is destroyed. For a printing target it simply shares the target's handles.
 */
#include "controls/IconMenuMemDC.h"

#include "platform/gdi/Blits.h"
#include "platform/gdi/DeviceContext.h"
#include "platform/gdi/GdiObjects.h"

CIconMenuMemDC::CIconMenuMemDC(CDC* target, const RECT& rect) : m_Target(target), m_Rect(rect)
{
    m_IsMemDC = !target->IsPrinting();
    if (!m_IsMemDC) {
        m_hDC = target->m_hDC;
        m_hAttribDC = target->m_hAttribDC;
        m_bPrinting = target->m_bPrinting;
        return;
    }
    CreateCompatibleDC(target);
    // The window origin is moved to the rectangle's corner, so a point at (left, top) in target
    // coordinates lands on the bitmap's pixel (0, 0).
    m_Bitmap = ::CreateCompatibleBitmap(target->m_hDC, m_Rect.Width(), m_Rect.Height());
    m_OldBitmap = ::SelectObject(m_hDC, m_Bitmap);
    ::SetWindowOrgEx(m_hDC, m_Rect.left, m_Rect.top, nullptr);
}

CIconMenuMemDC::~CIconMenuMemDC()
{
    if (!m_IsMemDC) {
        // The handles belong to the target.
        m_hDC = m_hAttribDC = nullptr;
        return;
    }
    ::BitBlt(m_Target->m_hDC, m_Rect.left, m_Rect.top, m_Rect.Width(), m_Rect.Height(), m_hDC, m_Rect.left,
             m_Rect.top, SRCCOPY);
    ::SelectObject(m_hDC, m_OldBitmap);
    ::DeleteObject(m_Bitmap);
}
