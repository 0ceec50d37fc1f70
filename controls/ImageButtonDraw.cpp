// CImageButton's drawing: the background and border through an off-screen context, the text on
// the item's own context after it.

#include "controls/ImageButton.h"
#include "controls/OffscreenDC.h"

#include "platform/framework/GdiObjects.h"

#include "platform/gdi/Blits.h"
#include "platform/gdi/DeviceContext.h"
#include "platform/gdi/DrawState.h"
#include "platform/gdi/GdiObjects.h"
#include "platform/gdi/Icons.h"
#include "platform/user/User.h"
#include "platform/user/WindowDC.h"

void CImageButton::DrawItem(LPDRAWITEMSTRUCT item)
{
    CDC* itemDC = CDC::FromHandle(item->hDC);
    CString title;
    GetWindowText(title);

    // A check box looks pressed while the mouse holds it or while it is checked; any other button
    // looks pressed while held or while its menu is open.
    m_bIsPressed = m_bIsCheckBox ? ((item->itemState & ODS_SELECTED) || m_nCheck)
                                 : ((item->itemState & ODS_SELECTED) || m_bMenuDisplayed);
    m_bIsFocused = (item->itemState & ODS_FOCUS) != 0;
    m_bIsDisabled = (item->itemState & ODS_DISABLED) != 0;

    // caption starts as the whole item; the image drawing narrows it to the room left for the
    // text.
    CRect caption = item->rcItem;
    {
        COffscreenDC dc(itemDC, &item->rcItem);
        // rect is passed by pointer, so the one-pixel black frame DrawBackground may draw shrinks
        // the area DrawBorder then edges.
        CRect rect = item->rcItem;
        // A transparent button skips DrawBackground, so it gets neither the fill nor the black
        // frame of a default or focused button.
        if (m_bDrawTransparent)
            PaintParentBackground(&dc);
        else
            DrawBackground(&dc, &rect);
        DrawBorder(&dc, &rect);
        BOOL hasTitle = !title.IsEmpty();
        // Slot 0 decides the kind of image: an icon is looked for first, then a bitmap.
        if (m_images[0].icon)
            DrawIcon(&dc, hasTitle, &item->rcItem, &caption, m_bIsPressed, m_bIsDisabled);
        else if (m_images[0].bitmap)
            DrawBitmap(&dc, hasTitle, &item->rcItem, &caption, m_bIsPressed, m_bIsDisabled);
    }

    if (!title.IsEmpty())
        DrawTheText(itemDC, title.GetString(), &item->rcItem, &caption, m_bIsPressed, m_bIsDisabled);

    // The dotted focus rectangle sits 3 pixels inside the edge; flat buttons show it only after
    // DrawFlatFocus(TRUE).
    if (m_bIsFocused && (!m_bIsFlat || m_bDrawFlatFocus)) {
        CRect focus = item->rcItem;
        focus.DeflateRect(3, 3);
        itemDC->DrawFocusRect(&focus);
    }
}

void CImageButton::DrawBackground(CDC* dc, CRect* rect)
{
    // A non-flat button that is focused or default gets a one-pixel black outer frame and is
    // filled inside it.
    if (!m_bIsFlat && (m_bIsFocused || m_bIsDefault)) {
        CBrush black;
        black.CreateSolidBrush(RGB(0, 0, 0));
        dc->FrameRect(rect, &black);
        rect->DeflateRect(1, 1);
    }
    COLORREF fill = m_crColors[BTNST_COLOR_BK_OUT];
    // Hover or press wins over focus, which wins over the normal colour; DrawTheText picks text
    // colours in the same order.
    if (m_bMouseOnButton || m_bIsPressed)
        fill = m_crColors[BTNST_COLOR_BK_IN];
    else if (m_bIsFocused)
        fill = m_crColors[BTNST_COLOR_BK_FOCUS];
    dc->FillSolidRect(rect, fill);
}

void CImageButton::DrawBorder(CDC* dc, CRect* rect)
{
    // A pressed flat button gets a sunken edge, shadow at the top left and highlight at the bottom
    // right, unless DrawBorder(FALSE) turned edges off; a pressed raised button gets a single
    // shadow frame.
    if (m_bIsPressed) {
        if (m_bIsFlat) {
            if (m_bDrawBorder)
                dc->Draw3dRect(rect, ::GetSysColor(COLOR_BTNSHADOW), ::GetSysColor(COLOR_BTNHIGHLIGHT));
        } else {
            CBrush shadow;
            shadow.CreateSolidBrush(::GetSysColor(COLOR_BTNSHADOW));
            dc->FrameRect(rect, &shadow);
        }
        return;
    }
    if (!m_bIsFlat) {
        // Two raised rings: light outside and lighter inside at the top left, dark and darker below.
        const CRect& r = *rect;
        // The light top and left lines stop one pixel short, so the dark right and bottom lines
        // own those corners; on a 75 by 23 button the top highlight covers 74 pixels.
        dc->FillSolidRect(r.left, r.top, r.Width() - 1, 1, ::GetSysColor(COLOR_BTNHIGHLIGHT));
        dc->FillSolidRect(r.left, r.top, 1, r.Height() - 1, ::GetSysColor(COLOR_BTNHIGHLIGHT));
        dc->FillSolidRect(r.left + 1, r.top + 1, r.Width() - 3, 1, ::GetSysColor(COLOR_3DLIGHT));
        dc->FillSolidRect(r.left + 1, r.top + 1, 1, r.Height() - 3, ::GetSysColor(COLOR_3DLIGHT));
        dc->FillSolidRect(r.left, r.bottom - 1, r.Width(), 1, ::GetSysColor(COLOR_3DDKSHADOW));
        dc->FillSolidRect(r.right - 1, r.top, 1, r.Height(), ::GetSysColor(COLOR_3DDKSHADOW));
        dc->FillSolidRect(r.left + 1, r.bottom - 2, r.Width() - 2, 1, ::GetSysColor(COLOR_BTNSHADOW));
        dc->FillSolidRect(r.right - 2, r.top + 1, 1, r.Height() - 2, ::GetSysColor(COLOR_BTNSHADOW));
        return;
    }
    // An idle flat button has no edge at all; it rises only while hovered.
    if (m_bMouseOnButton && m_bDrawBorder)
        dc->Draw3dRect(rect, ::GetSysColor(COLOR_BTNHIGHLIGHT), ::GetSysColor(COLOR_BTNSHADOW));
}

CRect CImageButton::PlaceImage(BOOL hasTitle, const RECT* item, CRect* caption, BOOL pressed, int width,
                               int height) const
{
    // Starts from the whole item; each case moves the left edge, and the top where it says so, and
    // the size is fixed at the end.
    CRect image = *item;
    bool centreVertically = true;
    switch (m_byAlign) {
    case ST_ALIGN_HORIZ:
        // With text, the image sits m_ptImageOrg.x from the left and the caption starts after it:
        // a 16-pixel icon goes at left + 3 and the caption at left + 19. Without text the image is
        // centred, (100 - 16) / 2 = 42 on a 100-pixel button.
        if (hasTitle) {
            image.left += m_ptImageOrg.x;
            caption->left += width + m_ptImageOrg.x;
        } else {
            image.left += (image.Width() - width) / 2;
        }
        break;
    case ST_ALIGN_VERT:
        image.left += (image.Width() - width) / 2;
        // Text goes below the image, so the image keeps its fixed top offset instead of being
        // centred.
        if (hasTitle) {
            image.top += m_ptImageOrg.y;
            caption->top += height + m_ptImageOrg.y;
            centreVertically = false;
        }
        break;
    case ST_ALIGN_HORIZ_RIGHT:
        // The image goes against the right edge and the caption runs from the left margin up to
        // it: on a 100-pixel button with a 16-pixel image, the image is at 81 and the caption
        // spans 3 to 81.
        if (hasTitle) {
            image.left = image.right - width - m_ptImageOrg.x;
            caption->left = item->left + m_ptImageOrg.x;
            caption->right = image.left;
        } else {
            // Without text this layout centres horizontally only and leaves the image at the
            // item's top.
            image.left += (image.Width() - width) / 2;
            centreVertically = false;
        }
        break;
    default:
        break;
    }
    if (centreVertically)
        image.top += (image.Height() - height) / 2;
    // Check boxes stay pressed while checked, and their image does not move.
    if (pressed && !m_bIsCheckBox)
        image.OffsetRect(m_ptPressedOffset.x, m_ptPressedOffset.y);
    // Width and height come from the image, so the rectangle never stretches it.
    image.right = image.left + width;
    image.bottom = image.top + height;
    return image;
}

void CImageButton::DrawIcon(CDC* dc, BOOL hasTitle, const RECT* item, CRect* caption, BOOL pressed, BOOL disabled)
{
    // The second icon shows while the mouse is away, when there is one.
    const Image& image = (m_bMouseOnButton || pressed || !m_images[1].icon) ? m_images[0] : m_images[1];
    // PlaceImage also shrinks caption, which DrawItem later passes to DrawTheText.
    CRect place = PlaceImage(hasTitle, item, caption, pressed, image.width, image.height);
    // DSS_DISABLED draws the embossed grey version used for disabled items.
    UINT flags = DST_ICON | (disabled ? DSS_DISABLED : 0);
    ::DrawStateW(dc->GetSafeHdc(), nullptr, nullptr, reinterpret_cast<LPARAM>(image.icon), 0, place.left, place.top,
                 place.Width(), place.Height(), flags);
}

void CImageButton::DrawBitmap(CDC* dc, BOOL hasTitle, const RECT* item, CRect* caption, BOOL pressed, BOOL disabled)
{
    // Same choice as DrawIcon: the second bitmap shows only while the mouse is away and the button
    // is not pressed.
    const Image& image = (m_bMouseOnButton || pressed || !m_images[1].bitmap) ? m_images[0] : m_images[1];
    CRect place = PlaceImage(hasTitle, item, caption, pressed, image.width, image.height);
    // The grey path goes through DrawState and does not use the transparent colour.
    if (disabled && m_bGrayDisabledBmp) {
        ::DrawStateW(dc->GetSafeHdc(), nullptr, nullptr, reinterpret_cast<LPARAM>(image.bitmap), 0, place.left,
                     place.top, place.Width(), place.Height(), DST_BITMAP | DSS_DISABLED);
        return;
    }
    // The bitmap is selected into a memory context for TransparentBlt, which skips every pixel
    // equal to the slot's transparent colour; the old selection goes back before the context is
    // deleted.
    HDC source = ::CreateCompatibleDC(dc->GetSafeHdc());
    HGDIOBJ old = ::SelectObject(source, image.bitmap);
    ::TransparentBlt(dc->GetSafeHdc(), place.left, place.top, image.width, image.height, source, 0, 0, image.width,
                     image.height, image.transparent);
    ::SelectObject(source, old);
    ::DeleteDC(source);
}

void CImageButton::DrawTheText(CDC* dc, LPCWSTR text, const RECT*, CRect* caption, BOOL pressed, BOOL disabled)
{
    // The offset is applied before centring, so pressed text moves by the same amount as the
    // image.
    if (pressed && !m_bIsCheckBox)
        caption->OffsetRect(m_ptPressedOffset.x, m_ptPressedOffset.y);
    // Centred from the measured size alone, wherever the measuring call leaves the rectangle.
    CRect area = *caption;
    CRect measured = area;
    dc->DrawText(text, -1, &measured, DT_WORDBREAK | DT_CENTER | DT_CALCRECT);
    // For an area of 100 by 23 and text measured at 40 by 13, the caption becomes left + 30 and
    // top + 5, 40 by 13 in size.
    caption->left = area.left + (area.Width() - measured.Width()) / 2;
    caption->top = area.top + (area.Height() - measured.Height()) / 2;
    caption->right = caption->left + measured.Width();
    caption->bottom = caption->top + measured.Height();
    dc->SetBkMode(TRANSPARENT);
    // Disabled text is etched: a highlight copy one pixel down and right, then a shadow copy over
    // it in the original place.
    if (disabled) {
        caption->OffsetRect(1, 1);
        dc->SetTextColor(::GetSysColor(COLOR_BTNHIGHLIGHT));
        dc->DrawText(text, -1, caption, DT_WORDBREAK | DT_CENTER);
        caption->OffsetRect(-1, -1);
        dc->SetTextColor(::GetSysColor(COLOR_BTNSHADOW));
        dc->DrawText(text, -1, caption, DT_WORDBREAK | DT_CENTER);
        return;
    }
    // Text colours follow the same order as the background fill.
    int fore = BTNST_COLOR_FG_OUT, back = BTNST_COLOR_BK_OUT;
    if (m_bMouseOnButton || pressed) {
        fore = BTNST_COLOR_FG_IN;
        back = BTNST_COLOR_BK_IN;
    } else if (m_bIsFocused) {
        fore = BTNST_COLOR_FG_FOCUS;
        back = BTNST_COLOR_BK_FOCUS;
    }
    dc->SetTextColor(m_crColors[fore]);
    dc->SetBkColor(m_crColors[back]);
    dc->DrawText(text, -1, caption, DT_WORDBREAK | DT_CENTER);
}

void CImageButton::PaintParentBackground(CDC* dc)
{
    HWND parent = ::GetParent(m_hWnd);
    CRect client;
    GetClientRect(&client);
    if (!m_bmpBk && parent) {
        // The parent's picture under the button, taken once: the button draws over it from then on.
        CRect place = client;
        // The client rectangle reaches the parent's client coordinates by way of the screen, one
        // corner point at a time.
        ClientToScreen(&place);
        ::ScreenToClient(parent, reinterpret_cast<POINT*>(&place.left));
        ::ScreenToClient(parent, reinterpret_cast<POINT*>(&place.right));
        HDC parentDC = ::GetDC(parent);
        m_dcBk.Attach(::CreateCompatibleDC(parentDC));
        m_bmpBk = ::CreateCompatibleBitmap(parentDC, client.Width(), client.Height());
        // m_pbmpOldBk keeps the memory context's first bitmap so DropBackgroundCache can put it
        // back before deleting the context.
        m_pbmpOldBk = ::SelectObject(m_dcBk.GetSafeHdc(), m_bmpBk);
        ::BitBlt(m_dcBk.GetSafeHdc(), 0, 0, client.Width(), client.Height(), parentDC, place.left, place.top, SRCCOPY);
        ::ReleaseDC(parent, parentDC);
    }
    // Without a parent no picture is taken and nothing is drawn here.
    if (m_bmpBk)
        dc->BitBlt(0, 0, client.Width(), client.Height(), &m_dcBk, 0, 0, SRCCOPY);
}

void CImageButton::DropBackgroundCache()
{
    // The original bitmap goes back into the context before the context is deleted, and the
    // picture is deleted after; both handles are cleared so a second call finds nothing to
    // release. DrawTransparent, OnSysColorChange and the destructor call this.
    if (m_dcBk.GetSafeHdc()) {
        ::SelectObject(m_dcBk.GetSafeHdc(), m_pbmpOldBk);
        m_dcBk.DeleteDC();
    }
    if (m_bmpBk)
        ::DeleteObject(m_bmpBk);
    m_bmpBk = nullptr;
    m_pbmpOldBk = nullptr;
}
