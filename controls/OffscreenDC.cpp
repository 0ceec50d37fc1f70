#include "controls/OffscreenDC.h"

#include "platform/gdi/Blits.h"
#include "platform/gdi/DeviceContext.h"
#include "platform/gdi/GdiObjects.h"

COffscreenDC::COffscreenDC(CDC* dc) : m_target(dc)
{
    HDC target = dc->GetSafeHdc();
    if (::GetDeviceCaps(target, TECHNOLOGY) != DT_RASPRINTER) {
        ::GetClipBox(target, &m_rect);
        int width = m_rect.right - m_rect.left;
        int height = m_rect.bottom - m_rect.top;
        HDC memory = ::CreateCompatibleDC(target);
        HBITMAP bitmap = memory && width > 0 && height > 0 ? ::CreateCompatibleBitmap(target, width, height) : nullptr;
        if (bitmap) {
            m_hDC = memory;
            m_bitmap = bitmap;
            m_oldBitmap = ::SelectObject(memory, bitmap);
            ::SetWindowOrgEx(memory, m_rect.left, m_rect.top, nullptr);
            m_offscreen = true;
            return;
        }
        // Nothing to copy back (an empty clip box) or no memory for it: draw on the target.
        if (memory)
            ::DeleteDC(memory);
    }
    m_hDC = target;
}

COffscreenDC::~COffscreenDC()
{
    if (m_offscreen) {
        ::BitBlt(m_target->GetSafeHdc(), m_rect.left, m_rect.top, m_rect.right - m_rect.left, m_rect.bottom - m_rect.top,
                 m_hDC, m_rect.left, m_rect.top, SRCCOPY);
        ::SelectObject(m_hDC, m_oldBitmap);
        ::DeleteObject(m_bitmap);
        ::DeleteDC(m_hDC);
    }
    m_hDC = nullptr; // the target's context is its owner's
}
