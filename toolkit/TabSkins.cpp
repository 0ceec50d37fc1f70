/*
 * Implements the Classic, Office XP and Office 2003 tab skins. Classic lets the control paint
 * itself and, under visual styles, writes the texts of vertical tabs again in a turned menu font.
 * XP paints the whole client area into an off-screen bitmap: background, display frame, the
 * single-row strip, then every tab through FillItemFace, DrawItemContent and DrawItemBorder, with
 * the current tab last, before copying the picture to the screen. XP also draws the control's
 * frame and its scroll arrows. 2003 takes XP's paint path and replaces only the background, arrow
 * and tab-face fills with its gradients.
 */
#include "toolkit/TabSkins.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include "platform/controls/HeaderCodes.h"
#include "platform/controls/TabControlCodes.h"
#include "platform/controls/UpDownCodes.h"
#include "platform/framework/DC.h"
#include "platform/framework/WindowDCs.h"
#include "platform/gdi/Blits.h"
#include "platform/gdi/DeviceContext.h"
#include "platform/gdi/DrawText.h"
#include "platform/gdi/Edges.h"
#include "platform/gdi/GdiObjects.h"
#include "platform/gdi/ImageList.h"
#include "platform/gdi/Lines.h"
#include "platform/gdi/Shapes.h"
#include "platform/gdi/SystemFonts.h"
#include "platform/gdi/TextDrawing.h"
#include "platform/user/Input.h"
#include "platform/user/User.h"
#include "platform/user/WindowDC.h"
#include "toolkit/ColourMath.h"
#include "toolkit/Skin2003.h"
#include "toolkit/SkinXP.h"
#include "toolkit/SkinnedTabCtrl.h"
#include "toolkit/UxTheme.h"

namespace {
// Tab texts are read up to this many characters; longer ones are cut.
constexpr int MaxTabText = 510;

// The text buffer is one character longer than MaxTabText, so that slot can always hold the
// terminator.
struct TabText {
    WCHAR text[MaxTabText + 1] = {};
    int image = -1;
};

// If the message fills nothing, the item comes back with an empty text and image -1.
TabText ReadItem(HWND tab, int index)
{
    TabText item;
    TCITEMW record{};
    record.mask = TCIF_TEXT | TCIF_IMAGE;
    record.pszText = item.text;
    record.cchTextMax = MaxTabText + 1;
    record.iImage = -1;
    ::SendMessageW(tab, TCM_GETITEMW, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(&record));
    // Texts cut at the buffer size stay terminated even if the control fills every slot.
    item.text[MaxTabText] = u'\0';
    item.image = record.iImage;
    return item;
}

HIMAGELIST ImagesOf(HWND tab) { return reinterpret_cast<HIMAGELIST>(::SendMessageW(tab, TCM_GETIMAGELIST, 0, 0)); }

// Rejects the -1 of a tab without an image, as well as indexes past the list's end.
bool HasImage(HIMAGELIST images, int index)
{
    return images && index >= 0 && index < ImageList_GetImageCount(images);
}

// Draws with whatever pen the caller has selected.
void Line(HDC dc, int x1, int y1, int x2, int y2)
{
    ::MoveToEx(dc, x1, y1, nullptr);
    ::LineTo(dc, x2, y2);
}

void PenLine(HDC dc, COLORREF colour, int x1, int y1, int x2, int y2)
{
    HPEN pen = ::CreatePen(PS_SOLID, 1, colour);
    HGDIOBJ old = ::SelectObject(dc, pen);
    Line(dc, x1, y1, x2, y2);
    ::SelectObject(dc, old);
    ::DeleteObject(pen);
}

// An off-screen picture of a window's client area, copied to the target when done.
class Offscreen {
public:
    // The bitmap is at least 1 by 1, so an empty client area still gets a valid DC.
    Offscreen(HDC target, int width, int height) : m_target(target), m_width(width), m_height(height)
    {
        m_dc.Attach(::CreateCompatibleDC(target));
        m_bitmap = ::CreateCompatibleBitmap(target, std::max(1, width), std::max(1, height));
        m_old = ::SelectObject(m_dc.GetSafeHdc(), m_bitmap);
    }
    // The original bitmap is put back before the picture's own bitmap is deleted, since a selected
    // object cannot be deleted.
    ~Offscreen()
    {
        ::SelectObject(m_dc.GetSafeHdc(), m_old);
        ::DeleteObject(m_bitmap);
        ::DeleteDC(m_dc.Detach());
    }
    Offscreen(const Offscreen&) = delete;
    Offscreen& operator=(const Offscreen&) = delete;
    CDC* dc() { return &m_dc; }
    // Copies the stored width and height to the target's origin, matching a client-area target.
    void Copy() { ::BitBlt(m_target, 0, 0, m_width, m_height, m_dc.GetSafeHdc(), 0, 0, SRCCOPY); }

private:
    HDC m_target;
    int m_width;
    int m_height;
    CDC m_dc;
    HBITMAP m_bitmap = nullptr;
    HGDIOBJ m_old = nullptr;
};
// The control leaves its border and a gap between the row next to the display area and the
// area itself; the flat tabs of that row reach over the strip's line, two pixels short of the
// display frame, so the current one opens into the page and the others close along it.
void ReachStripLine(RECT& item, const RECT& display, bool bottomTabs)
{
    // Top tabs with display.top 30 and item.bottom 27 have a gap of 3, so the bottom moves to 28;
    // a gap of 2 or less, or of 5 or more, leaves the tab alone.
    constexpr int Reach = 2;
    constexpr int Gap = 4;
    if (bottomTabs) {
        int gap = item.top - display.bottom;
        if (gap > Reach && gap <= Gap)
            item.top = display.bottom + Reach;
    } else {
        int gap = display.top - item.bottom;
        if (gap > Reach && gap <= Gap)
            item.bottom = display.top - Reach;
    }
}
} // namespace

// Callers pass an escapement in tenths of a degree; 900 turns the text a quarter turn.
HFONT TkCreateMenuFont(int escapement)
{
    // The metrics record is read with the size the skins have always given it; a system that
    // refuses that size is asked again with its own.
    std::vector<unsigned char> buffer(std::max<std::size_t>(500, sizeof(NONCLIENTMETRICSW)));
    auto* metrics = reinterpret_cast<NONCLIENTMETRICSW*>(buffer.data());
    metrics->cbSize = 500;
    if (!::SystemParametersInfoW(SPI_GETNONCLIENTMETRICS, 500, metrics, 0)) {
        // The retry starts from a cleared record, so nothing from the failed call is mistaken for
        // a result.
        std::memset(buffer.data(), 0, buffer.size());
        metrics->cbSize = sizeof(NONCLIENTMETRICSW);
        ::SystemParametersInfoW(SPI_GETNONCLIENTMETRICS, sizeof(NONCLIENTMETRICSW), metrics, 0);
    }
    // Escapement and orientation are both set, so each character turns with the line.
    LOGFONTW font = metrics->lfMenuFont;
    font.lfEscapement = escapement;
    font.lfOrientation = escapement;
    return ::CreateFontIndirectW(&font);
}

// Classic ---------------------------------------------------------------------------------------

void CTkTabSkinClassic::OnPaint(CWnd* tab)
{
    if (!tab || !tab->m_hWnd)
        return;
    // The default paint comes first; the turned texts are drawn over it.
    if (tab->IsKindOf(RUNTIME_CLASS(CTkSkinnedTabCtrl)))
        static_cast<CTkSkinnedTabCtrl*>(tab)->DefaultPaint();
    // Visual styles lose the texts of vertical tabs: write them again, turned.
    if (!IsXpThemeActive() || !(tab->GetStyle() & TCS_VERTICAL))
        return;
    HWND hwnd = tab->m_hWnd;
    HIMAGELIST images = ImagesOf(hwnd);
    HDC dc = ::GetDC(hwnd);
    // Turned text runs upward from its starting point, so each tab's text is started near the
    // tab's bottom edge.
    HFONT font = TkCreateMenuFont(900);
    HGDIOBJ oldFont = ::SelectObject(dc, font);
    int oldMode = ::SetBkMode(dc, TRANSPARENT);
    int count = static_cast<int>(::SendMessageW(hwnd, TCM_GETITEMCOUNT, 0, 0));
    for (int i = 0; i < count; ++i) {
        TabText item = ReadItem(hwnd, i);
        RECT rect{};
        ::SendMessageW(hwnd, TCM_GETITEMRECT, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(&rect));
        // An 80-pixel tab with a 16-pixel icon starts its text 80 - 10 + 16 = 86 pixels down; with
        // TCS_RIGHT the icon height is not added and it starts 70 down.
        int down = rect.bottom - rect.top;
        if (HasImage(images, item.image)) {
            int width = 0, height = 0;
            ImageList_GetIconSize(images, &width, &height);
            down -= 10;
            if (!(tab->GetStyle() & TCS_RIGHT))
                down += height;
        }
        ::OffsetRect(&rect, 0, down);
        ::DrawTextW(dc, item.text, -1, &rect, DT_SINGLELINE | DT_NOCLIP | DT_NOPREFIX);
    }
    ::SetBkMode(dc, oldMode);
    ::SelectObject(dc, oldFont);
    ::DeleteObject(font);
    ::ReleaseDC(hwnd, dc);
}

// Shadow on the top and left and highlight on the bottom and right give a sunken frame.
void CTkTabSkinClassic::DrawDisplayFrame(CDC* dc, const RECT& rect)
{
    if (dc)
        dc->Draw3dRect(&rect, ::GetSysColor(COLOR_BTNSHADOW), ::GetSysColor(COLOR_BTNHIGHLIGHT));
}

// Office XP -------------------------------------------------------------------------------------

CTkTabSkinXP::CTkTabSkinXP(CTkSkinXP* skin) : m_pSkin(skin)
{
    // The pens, the brush and the menu font are made once per skin and released in the destructor.
    m_shadowPen = ::CreatePen(PS_SOLID, 1, ::GetSysColor(COLOR_BTNSHADOW));
    m_menuFont = TkCreateMenuFont();
    // Without a skin object the inactive colour falls back to the system grey text colour.
    COLORREF inactive = skin ? skin->GetInactiveTabTextColor() : ::GetSysColor(COLOR_GRAYTEXT);
    m_inactiveBrush = ::CreateSolidBrush(inactive);
    m_inactivePen = ::CreatePen(PS_SOLID, 1, inactive);
}

CTkTabSkinXP::~CTkTabSkinXP()
{
    ::DeleteObject(m_shadowPen);
    ::DeleteObject(m_menuFont);
    ::DeleteObject(m_inactiveBrush);
    ::DeleteObject(m_inactivePen);
}

void CTkTabSkinXP::FillBackground(CDC* dc, const RECT& rect, CWnd*)
{
    dc->FillSolidRect(&rect, ::GetSysColor(COLOR_BTNFACE));
}

void CTkTabSkinXP::DrawDisplayFrame(CDC* dc, const RECT& rect)
{
    HBRUSH brush = ::CreateSolidBrush(m_pSkin->GetTabBorderColor());
    ::FrameRect(dc->GetSafeHdc(), &rect, brush);
    ::DeleteObject(brush);
}

void CTkTabSkinXP::OnPaint(CWnd* tab)
{
    if (!tab || !tab->m_hWnd)
        return;
    CPaintDC paint(tab);
    HWND hwnd = tab->m_hWnd;
    RECT client;
    tab->GetClientRect(&client);
    if (client.right <= 0 || client.bottom <= 0)
        return;
    // Everything below is drawn into this picture and reaches the screen only through the Copy at
    // the end, so a half-painted control is never shown.
    Offscreen picture(paint.GetSafeHdc(), client.right, client.bottom);
    CDC* dc = picture.dc();
    HDC hdc = dc->GetSafeHdc();
    auto* skinned = tab->IsKindOf(RUNTIME_CLASS(CTkSkinnedTabCtrl)) ? static_cast<CTkSkinnedTabCtrl*>(tab) : nullptr;
    // The arrows are subclassed on the first skinned paint, so their own paint comes to
    // OnPaintScrollArrows from then on.
    if (skinned)
        skinned->SubclassScrollArrows();

    FillBackground(dc, client, tab);
    RECT display = client;
    ::SendMessageW(hwnd, TCM_ADJUSTRECT, FALSE, reinterpret_cast<LPARAM>(&display));
    // The frame is one pixel shorter at the bottom than the display area the control reports.
    RECT frame = display;
    frame.bottom -= 1;
    // A view container is framed around its page rectangle, one pixel outside it.
    if (tab->IsKindOf(RUNTIME_CLASS(CTk3DTabViewContainer))) {
        static_cast<CTk3DTabViewContainer*>(tab)->GetPageRect(frame);
        ::InflateRect(&frame, 1, 1);
    }
    HBRUSH shadow = ::CreateSolidBrush(::GetSysColor(COLOR_BTNSHADOW));
    ::FrameRect(hdc, &frame, shadow);
    ::DeleteObject(shadow);

    bool bottom = (tab->GetStyle() & TCS_BOTTOM) != 0;
    // Only a single row gets the lighter strip and the line that ReachStripLine measures tabs
    // against.
    if (::SendMessageW(hwnd, TCM_GETROWCOUNT, 0, 0) == 1) {
        COLORREF strip = TkScaleColor(::GetSysColor(COLOR_BTNFACE), 1.2f);
        if (bottom) {
            RECT area{client.left, display.bottom + 3, client.right, client.bottom};
            if (area.bottom > area.top)
                dc->FillSolidRect(&area, strip);
            // Bottom tabs get a black line two pixels below the display area; top tabs get a white
            // line three pixels above it.
            PenLine(hdc, RGB(0, 0, 0), client.left, display.bottom + 2, client.right, display.bottom + 2);
        } else {
            RECT area{client.left, client.top, client.right, display.top - 3};
            if (area.bottom > area.top)
                dc->FillSolidRect(&area, strip);
            PenLine(hdc, RGB(255, 255, 255), client.left, display.top - 3, client.right, display.top - 3);
        }
    }

    HWND arrows = skinned ? skinned->FindScrollArrows() : nullptr;
    bool arrowsShown = arrows && ::IsWindowVisible(arrows);
    int arrowLeft = client.right;
    // The arrows' screen rectangle is mapped to the control's client coordinates, so arrowLeft can
    // be compared with tab rectangles.
    if (arrowsShown) {
        RECT arrowRect;
        ::GetWindowRect(arrows, &arrowRect);
        ::MapWindowPoints(nullptr, hwnd, reinterpret_cast<POINT*>(&arrowRect), 2);
        arrowLeft = arrowRect.left;
    }
    int count = static_cast<int>(::SendMessageW(hwnd, TCM_GETITEMCOUNT, 0, 0));
    int current = static_cast<int>(::SendMessageW(hwnd, TCM_GETCURSEL, 0, 0));
    auto draw = [&](int index) {
        RECT rect{};
        if (!::SendMessageW(hwnd, TCM_GETITEMRECT, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(&rect)))
            return;
        // Tabs that start right of the arrows or end within 3 pixels of the left edge (scrolled
        // off) are skipped.
        if (arrowsShown && (rect.left > arrowLeft || rect.right <= client.left + 3))
            return;
        ReachStripLine(rect, display, bottom);
        int saved = ::SaveDC(hdc);
        // The clip keeps a partly hidden tab from painting under the arrows; RestoreDC removes it
        // again for the next tab.
        if (arrowsShown)
            ::IntersectClipRect(hdc, client.left, client.top, arrowLeft, client.bottom);
        DRAWITEMSTRUCT item{};
        item.CtlType = ODT_TAB;
        item.CtlID = static_cast<UINT>(::GetDlgCtrlID(hwnd));
        item.itemID = static_cast<UINT>(index);
        item.itemAction = ODA_DRAWENTIRE;
        // State bit 1 marks the current tab for FillItemFace, DrawItemContent and DrawItemBorder.
        item.itemState = index == current ? 1 : 0;
        item.hwndItem = hwnd;
        item.hDC = hdc;
        item.rcItem = rect;
        DrawItem(&item, tab);
        DrawItemBorder(&item, tab);
        ::RestoreDC(hdc, saved);
    };
    for (int i = 0; i < count; ++i)
        if (i != current)
            draw(i);
    // The current tab is drawn after all the others, so its face and border cover its neighbours
    // where they meet.
    if (current >= 0 && current < count)
        draw(current);

    picture.Copy();
    // Copying the picture covers the arrows, so they are invalidated to paint themselves again on
    // top.
    if (arrowsShown)
        ::InvalidateRect(arrows, nullptr, FALSE);
}

// The current tab takes the face colour of the page; the others take the lighter strip colour. The
// return value is the colour for the tab's text.
COLORREF CTkTabSkinXP::FillItemFace(CDC* dc, const RECT& rect, bool current, bool)
{
    if (current) {
        dc->FillSolidRect(&rect, ::GetSysColor(COLOR_BTNFACE));
        return ::GetSysColor(COLOR_BTNTEXT);
    }
    dc->FillSolidRect(&rect, TkScaleColor(::GetSysColor(COLOR_BTNFACE), 1.2f));
    return m_pSkin->GetInactiveTabTextColor();
}

void CTkTabSkinXP::DrawItemContent(LPDRAWITEMSTRUCT item, CWnd* tab, COLORREF colour)
{
    HDC dc = item->hDC;
    HWND hwnd = tab->m_hWnd;
    TabText text = ReadItem(hwnd, static_cast<int>(item->itemID));
    HIMAGELIST images = ImagesOf(hwnd);
    RECT textRect = item->rcItem;
    // The text starts 3 pixels down; with an image it starts after the image plus a 3-pixel gap,
    // so a 16-pixel icon at left + 3 puts the text at left + 22.
    textRect.top += 3;
    if (HasImage(images, text.image)) {
        int width = 0, height = 0;
        ImageList_GetIconSize(images, &width, &height);
        ImageList_Draw(images, text.image, dc, item->rcItem.left + 3, item->rcItem.top + 2, ILD_TRANSPARENT);
        textRect.left = item->rcItem.left + 3 + std::max(0, width) + 3;
    }
    HGDIOBJ oldFont = ::SelectObject(dc, m_menuFont);
    int oldMode = ::SetBkMode(dc, TRANSPARENT);
    COLORREF oldColour = ::SetTextColor(dc, colour);
    if (textRect.right > textRect.left)
        ::DrawTextW(dc, text.text, -1, &textRect, DT_CENTER | DT_SINGLELINE | DT_NOPREFIX);
    ::SetTextColor(dc, oldColour);
    ::SetBkMode(dc, oldMode);
    ::SelectObject(dc, oldFont);
    // Only the current tab gets a focus rectangle, 2 pixels inside its edges, and none on a
    // control styled never to take focus.
    if ((item->itemState & 1) && !(tab->GetStyle() & TCS_FOCUSNEVER)) {
        RECT focus = item->rcItem;
        ::InflateRect(&focus, -2, -2);
        if (!::IsRectEmpty(&focus))
            ::DrawFocusRect(dc, &focus);
    }
}

void CTkTabSkinXP::DrawItem(LPDRAWITEMSTRUCT item, CWnd* tab)
{
    if (!item || !tab || !tab->m_hWnd)
        return;
    // The device may already have its own object (the off-screen picture's): take that one.
    CDC* dc = CDC::FromHandle(item->hDC);
    // The face fill decides the text colour, and the text is drawn after it so it sits on the
    // face.
    COLORREF text = FillItemFace(dc, item->rcItem, (item->itemState & 1) != 0, (tab->GetStyle() & TCS_BOTTOM) != 0);
    DrawItemContent(item, tab, text);
}

void CTkTabSkinXP::DrawItemBorder(LPDRAWITEMSTRUCT item, CWnd* tab)
{
    if (!item || !tab || !tab->m_hWnd)
        return;
    HWND hwnd = tab->m_hWnd;
    HDC dc = item->hDC;
    const RECT& r = item->rcItem;
    bool bottom = (tab->GetStyle() & TCS_BOTTOM) != 0;
    HGDIOBJ old = ::SelectObject(dc, ::GetStockObject(WHITE_PEN));
    // The current tab is left open on the side toward the display area, so it joins the page.
    if (item->itemState & 1) {
        // Light on the outer sides, dark on the far one, open towards the display area.
        if (bottom) {
            Line(dc, r.left, r.top, r.left, r.bottom - 1);
            ::SelectObject(dc, ::GetStockObject(BLACK_PEN));
            Line(dc, r.left, r.bottom - 1, r.right - 1, r.bottom - 1);
            Line(dc, r.right - 1, r.bottom - 1, r.right - 1, r.top - 1);
        } else {
            Line(dc, r.left, r.bottom - 1, r.left, r.top);
            Line(dc, r.left, r.top, r.right - 1, r.top);
            ::SelectObject(dc, ::GetStockObject(BLACK_PEN));
            Line(dc, r.right - 1, r.top, r.right - 1, r.bottom);
        }
        ::SelectObject(dc, old);
        return;
    }
    ::SelectObject(dc, m_shadowPen);
    // A separator is drawn on the right edge only when a next tab exists, is not the current one
    // (which draws its own sides) and is not pressed.
    int count = static_cast<int>(::SendMessageW(hwnd, TCM_GETITEMCOUNT, 0, 0));
    int current = static_cast<int>(::SendMessageW(hwnd, TCM_GETCURSEL, 0, 0));
    int next = static_cast<int>(item->itemID) + 1;
    if (next < count && next != current) {
        TCITEMW state{};
        state.mask = TCIF_STATE;
        state.dwStateMask = TCIS_BUTTONPRESSED;
        ::SendMessageW(hwnd, TCM_GETITEMW, static_cast<WPARAM>(next), reinterpret_cast<LPARAM>(&state));
        if (!(state.dwState & TCIS_BUTTONPRESSED))
            Line(dc, r.right - 1, r.top + 3, r.right - 1, r.bottom - 3);
    }
    RECT client, display;
    ::GetClientRect(hwnd, &client);
    display = client;
    ::SendMessageW(hwnd, TCM_ADJUSTRECT, FALSE, reinterpret_cast<LPARAM>(&display));
    // After ReachStripLine a tab next to the display area ends 2 pixels from it, so its distance
    // of 2 gets the closing line; tabs in other rows are further away and get none.
    int distance = bottom ? r.top - display.bottom : display.top - r.bottom;
    if (distance <= 3) {
        int y = bottom ? r.top : r.bottom - 1;
        Line(dc, r.left, y, r.right, y);
    }
    ::SelectObject(dc, old);
}

// Grows the rectangle by the amount on each side where the display area lies within 8 pixels of
// the client edge, which leaves out the side the tab row occupies.
void CTkTabSkinXP::AdjustTabRect(RECT& rect, int amount, CWnd* tab)
{
    if (!tab || !tab->m_hWnd)
        return;
    RECT client;
    tab->GetClientRect(&client);
    if (::IsRectEmpty(&client))
        return;
    RECT display = client;
    ::SendMessageW(tab->m_hWnd, TCM_ADJUSTRECT, FALSE, reinterpret_cast<LPARAM>(&display));
    // With top tabs, for example, only the top gap is wide, so the left, right and bottom sides
    // grow and the top stays.
    if (display.left - client.left < 8)
        rect.left -= amount;
    if (display.top - client.top < 8)
        rect.top -= amount;
    if (client.right - display.right < 8)
        rect.right += amount;
    if (client.bottom - display.bottom < 8)
        rect.bottom += amount;
}

void CTkTabSkinXP::OnNcPaint(CWnd* tab)
{
    if (!tab || !tab->m_hWnd)
        return;
    // The control's own frame is drawn first; two one-pixel rings are then drawn over its outer
    // edge.
    tab->Default();
    HWND hwnd = tab->m_hWnd;
    RECT window, client;
    ::GetWindowRect(hwnd, &window);
    ::GetClientRect(hwnd, &client);
    ::MapWindowPoints(hwnd, nullptr, reinterpret_cast<POINT*>(&client), 2);
    ::OffsetRect(&client, -window.left, -window.top);
    ::OffsetRect(&window, -window.left, -window.top);
    // The window DC has its origin at the window's corner, which is why both rectangles were moved
    // to it; excluding the client area keeps the rings off the page.
    HDC dc = ::GetWindowDC(hwnd);
    ::ExcludeClipRect(dc, client.left, client.top, client.right, client.bottom);
    HBRUSH face = ::CreateSolidBrush(::GetSysColor(COLOR_BTNFACE));
    HBRUSH dark = ::CreateSolidBrush(::GetSysColor(COLOR_3DDKSHADOW));
    ::FrameRect(dc, &window, face);
    ::InflateRect(&window, -1, -1);
    ::FrameRect(dc, &window, dark);
    ::DeleteObject(face);
    ::DeleteObject(dark);
    ::ReleaseDC(hwnd, dc);
}

void CTkTabSkinXP::FillArrowFace(CDC* dc, const RECT& rect, bool)
{
    dc->FillSolidRect(&rect, TkScaleColor(::GetSysColor(COLOR_BTNFACE), 1.2f));
}

void CTkTabSkinXP::OnPaintScrollArrows(CWnd* arrows)
{
    if (!arrows || !arrows->m_hWnd)
        return;
    CPaintDC paint(arrows);
    HWND hwnd = arrows->m_hWnd;
    RECT client;
    ::GetClientRect(hwnd, &client);
    if (client.right <= 0 || client.bottom <= 0)
        return;
    // The row direction comes from the parent tab control's style; with no parent the arrows are
    // treated as top tabs.
    HWND tab = ::GetParent(hwnd);
    bool bottom = tab && (::GetWindowLongW(tab, GWL_STYLE) & TCS_BOTTOM);
    Offscreen picture(paint.GetSafeHdc(), client.right, client.bottom);
    CDC* dc = picture.dc();
    HDC hdc = dc->GetSafeHdc();
    FillArrowFace(dc, client, bottom);
    RECT area = client;
    // 2 pixels are trimmed on the side next to the tab row and 2 at the right.
    if (bottom)
        area.bottom -= 2;
    else
        area.top += 2;
    area.right -= 2;
    // A 40-pixel-wide arrow window leaves area.right at 38, so half is (38 - 4) / 2 = 17 and the
    // left arrow spans x 2 to 19.
    int half = (area.right - area.left - 4) / 2;
    RECT first{area.left + 2, area.top, area.left + 2 + half, area.bottom};
    RECT second{half, area.top, 2 * half - 1, area.bottom};

    // The position is read from the low word as a signed short; the range comes from
    // UDM_GETRANGE32.
    int position = static_cast<short>(LOWORD(::SendMessageW(hwnd, UDM_GETPOS, 0, 0)));
    int low = 0, high = 0;
    ::SendMessageW(hwnd, UDM_GETRANGE32, reinterpret_cast<WPARAM>(&low), reinterpret_cast<LPARAM>(&high));
    // An arrow is drawn filled while it can still scroll: the left one away from position 0, the
    // right one until the position reaches high.
    bool leftFilled = position != 0;
    bool rightFilled = position != high;

    HGDIOBJ oldPen = ::SelectObject(hdc, m_inactivePen);
    // Each arrow is a triangle 5 pixels wide and 9 tall, centred in its half; an arrow that cannot
    // scroll is only outlined.
    auto triangle = [&](const RECT& r, bool left, bool filled) {
        int cx = (r.left + r.right) / 2;
        int cy = (r.top + r.bottom) / 2;
        POINT points[3];
        if (left) {
            points[0] = {cx - 2, cy};
            points[1] = {cx + 2, cy - 4};
            points[2] = {cx + 2, cy + 4};
        } else {
            points[0] = {cx + 2, cy};
            points[1] = {cx - 2, cy - 4};
            points[2] = {cx - 2, cy + 4};
        }
        HGDIOBJ oldBrush = ::SelectObject(hdc, filled ? static_cast<HGDIOBJ>(m_inactiveBrush) : ::GetStockObject(NULL_BRUSH));
        ::Polygon(hdc, points, 3);
        ::SelectObject(hdc, oldBrush);
    };
    triangle(first, true, leftFilled);
    triangle(second, false, rightFilled);
    ::SelectObject(hdc, oldPen);

    POINT cursor{};
    ::GetCursorPos(&cursor);
    ::ScreenToClient(hwnd, &cursor);
    const RECT* hot = nullptr;
    // The right arrow is tested first, and only an arrow that can still scroll shows a hot frame.
    if (::PtInRect(&second, cursor) && rightFilled)
        hot = &second;
    else if (::PtInRect(&first, cursor) && leftFilled)
        hot = &first;
    if (hot) {
        RECT frame = *hot;
        ::InflateRect(&frame, -1, -1);
        // A negative GetAsyncKeyState means the left button is down now, so the frame is drawn
        // sunken rather than raised.
        bool down = ::GetAsyncKeyState(VK_LBUTTON) < 0;
        COLORREF light = RGB(255, 255, 255), dark = RGB(0, 0, 0);
        dc->Draw3dRect(&frame, down ? dark : light, down ? light : dark);
    }
    picture.Copy();
}

// Office 2003 -----------------------------------------------------------------------------------

CTkTabSkin2003::CTkTabSkin2003(CTkSkin2003* skin) : CTkTabSkinXP(skin), m_pSkin2003(skin) { }

// The control's background takes the dock colour, the same colour the current tab's gradient ends
// in.
void CTkTabSkin2003::FillBackground(CDC* dc, const RECT& rect, CWnd*)
{
    dc->FillSolidRect(&rect, m_pSkin2003->GetDockBackgroundColor());
}

void CTkTabSkin2003::FillArrowFace(CDC* dc, const RECT& rect, bool)
{
    m_pSkin2003->FillGradient(dc, rect, m_pSkin2003->GetBarGradientLightColor(), m_pSkin2003->GetBarGradientDarkColor(),
        TRUE);
}

// The current tab's gradient ends in the dock background colour and the others run from the bar's
// dark to its light colour; for bottom tabs both ends are swapped so the gradient turns with the
// row.
COLORREF CTkTabSkin2003::FillItemFace(CDC* dc, const RECT& rect, bool current, bool bottomTabs)
{
    COLORREF from, to;
    if (current) {
        from = m_pSkin2003->GetTabGradientLightColor();
        to = m_pSkin2003->GetDockBackgroundColor();
    } else {
        from = m_pSkin2003->GetBarGradientDarkColor();
        to = m_pSkin2003->GetBarGradientLightColor();
    }
    if (bottomTabs)
        std::swap(from, to);
    m_pSkin2003->FillGradient(dc, rect, from, to, TRUE);
    return current ? ::GetSysColor(COLOR_BTNTEXT) : m_pSkin2003->GetInactiveTabTextColor();
}
