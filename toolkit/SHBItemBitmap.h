#pragma once
// A bitmap of one item's size with a memory DC on it. The bar's headers and the list's rows are
// drawn there at the origin, as the skins expect, then copied to the screen or into a drag image.

#include "platform/gdi/DeviceContext.h"
#include "platform/gdi/GdiObjects.h"
#include "platform/user/OwnerDraw.h"
#include "platform/user/WindowData.h"

class CTkSHBItemBitmap {
public:
    CTkSHBItemBitmap(HDC like, int width, int height)
        : m_dc(::CreateCompatibleDC(like)), m_bitmap(::CreateCompatibleBitmap(like, width, height)),
          m_old(::SelectObject(m_dc, m_bitmap)), m_width(width), m_height(height)
    {
    }
    ~CTkSHBItemBitmap()
    {
        Release();
        ::DeleteObject(m_bitmap);
    }
    CTkSHBItemBitmap(const CTkSHBItemBitmap&) = delete;
    CTkSHBItemBitmap& operator=(const CTkSHBItemBitmap&) = delete;

    HDC Dc() const { return m_dc; }

    // The bitmap out of its DC, for an image list to copy; it stays this object's.
    HBITMAP Release()
    {
        if (m_dc) {
            ::SelectObject(m_dc, m_old);
            ::DeleteDC(m_dc);
            m_dc = nullptr;
        }
        return m_bitmap;
    }

    // The whole item of `window`, drawn here.
    DRAWITEMSTRUCT DrawStruct(UINT type, HWND window, UINT item, ULONG_PTR data = 0) const
    {
        DRAWITEMSTRUCT draw{};
        draw.CtlType = type;
        draw.CtlID = static_cast<UINT>(::GetDlgCtrlID(window));
        draw.itemID = item;
        draw.itemData = data;
        draw.itemAction = ODA_DRAWENTIRE;
        draw.itemState = ODS_DEFAULT;
        draw.hwndItem = window;
        draw.hDC = m_dc;
        draw.rcItem = {0, 0, m_width, m_height};
        return draw;
    }

private:
    HDC m_dc;
    HBITMAP m_bitmap;
    HGDIOBJ m_old;
    int m_width;
    int m_height;
};
