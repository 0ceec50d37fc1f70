/*
 * Sends drawing into a memory bitmap that covers a rectangle of the target and copies the bitmap
 * back in the destructor. The object must therefore live for the whole paint. When no bitmap can
 * be made, it draws on the target directly.
 */
#include "controls/OffscreenDC.h"

#include "platform/gdi/Blits.h"
#include "platform/gdi/DeviceContext.h"
#include "platform/gdi/GdiObjects.h"

COffscreenDC::COffscreenDC(CDC* dc) : m_target(dc)
{
    RECT clip{};
    ::GetClipBox(dc->GetSafeHdc(), &clip);
    Begin(clip);
}

COffscreenDC::COffscreenDC(CDC* dc, const RECT* rect) : m_target(dc)
{
    RECT area{};
    if (rect)
        area = *rect;
    else
        ::GetClipBox(dc->GetSafeHdc(), &area);
    Begin(area);
    FillSolidRect(&m_rect, ::GetBkColor(dc->GetSafeHdc()));
}

void COffscreenDC::Begin(const RECT& rect)
{
    HDC target = m_target->GetSafeHdc();
    m_rect = rect;
    if (::GetDeviceCaps(target, TECHNOLOGY) != DT_RASPRINTER) {
        // The bitmap is sized in device units; drawing keeps the target's logical coordinates.
        POINT corners[2] = {{m_rect.left, m_rect.top}, {m_rect.right, m_rect.bottom}};
        ::LPtoDP(target, corners, 2);
        int width = corners[1].x - corners[0].x;
        int height = corners[1].y - corners[0].y;
        HDC memory = ::CreateCompatibleDC(target);
        // Under a mapping mode whose y axis points up, the height comes out negative here, so no
        // bitmap is made and drawing falls back to the target.
        HBITMAP bitmap = memory && width > 0 && height > 0 ? ::CreateCompatibleBitmap(target, width, height) : nullptr;
        if (bitmap) {
            m_hDC = memory;
            m_bitmap = bitmap;
            m_oldBitmap = ::SelectObject(memory, bitmap);
            ::SetWindowOrgEx(memory, m_rect.left, m_rect.top, nullptr);
            m_offscreen = true;
            return;
        }
        // Nothing to copy back (an empty rectangle) or no memory for it: draw on the target.
        if (memory)
            ::DeleteDC(memory);
    }
    m_hDC = target;
}

COffscreenDC::~COffscreenDC()
{
    // The copy back runs before the old bitmap is selected back in and the memory bitmap is
    // deleted.
    if (m_offscreen) {
        ::BitBlt(m_target->GetSafeHdc(), m_rect.left, m_rect.top, m_rect.right - m_rect.left, m_rect.bottom - m_rect.top,
                 m_hDC, m_rect.left, m_rect.top, SRCCOPY);
        ::SelectObject(m_hDC, m_oldBitmap);
        ::DeleteObject(m_bitmap);
        ::DeleteDC(m_hDC);
    }
    m_hDC = nullptr; // the target's context is its owner's
}
