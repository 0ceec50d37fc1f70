/*
 * Paints the skinned status bar for the three skins. Classic runs the control's own paint and then
 * draws the pane bitmaps over it through a client DC. XP paints the whole bar inside the paint DC
 * in a fixed order: background and panes, then pane borders, then the grip, then the bitmaps, so
 * each layer covers the one before. Indicator panes are written here, greyed while their key's
 * toggle is off; every other pane goes to the bar's DrawItem. The 2003 skin reuses XP's paint path
 * and replaces the background, borders and grip.
 */
#include "toolkit/StatusbarSkins.h"

#include <algorithm>

#include "platform/framework/DC.h"
#include "platform/framework/FrameWnd.h"
#include "platform/framework/WindowDCs.h"
#include "platform/gdi/DeviceContext.h"
#include "platform/gdi/GdiObjects.h"
#include "platform/gdi/Lines.h"
#include "platform/gdi/Rectangles.h"
#include "platform/gdi/DrawText.h"
#include "platform/gdi/Shapes.h"
#include "platform/gdi/TextDrawing.h"
#include "platform/user/Input.h"
#include "platform/user/User.h"
#include "toolkit/Skin2003.h"
#include "toolkit/SkinXP.h"
#include "toolkit/SkinnedStatusBar.h"

namespace {
// Panes are drawn to their item rectangles; the last one only as far as its text reaches, so
// the grip keeps its own square.
RECT PaneRect(SkinnedStatusBar* bar, int index)
{
    // For a pane whose text is 40 wide, the last pane's right edge becomes left + 46, whatever
    // width the control gave it.
    RECT rect{};
    bar->GetItemRect(index, &rect);
    if (index == bar->GetPaneCount() - 1)
        rect.right = rect.left + bar->PaneAt(index).width + 6;
    return rect;
}

void DrawBitmaps(CDC* dc, SkinnedStatusBar* bar)
{
    // Only panes that have a bitmap record are drawn, each with its own pane style.
    for (int i = 0; i < bar->GetPaneCount(); ++i)
        if (bar->GetPaneBitmap(i))
            bar->DrawPaneBitmap(dc, i, bar->PaneAt(i).style);
}

void Line(HDC dc, COLORREF colour, int x1, int y1, int x2, int y2)
{
    // Every line gets a fresh pen, which is deselected before it is deleted.
    HPEN pen = ::CreatePen(PS_SOLID, 1, colour);
    HGDIOBJ old = ::SelectObject(dc, pen);
    ::MoveToEx(dc, x1, y1, nullptr);
    ::LineTo(dc, x2, y2);
    ::SelectObject(dc, old);
    ::DeleteObject(pen);
}

// Non-zero only for the three lock-key indicators; every other pane id returns 0 and is handed to
// DrawItem.
int IndicatorKey(UINT id)
{
    switch (id) {
    case ID_INDICATOR_CAPS: return VK_CAPITAL;
    case ID_INDICATOR_NUM: return 0x90;  // num lock
    case ID_INDICATOR_SCRL: return 0x91; // scroll lock
    default: return 0;
    }
}
} // namespace

void CTkStatusbarSkinClassic::OnPaint(SkinnedStatusBar* bar)
{
    // Texts set without an update show in this very paint.
    bar->UpdatePanes(FALSE, TRUE);
    // The control paints and validates the window itself, so the extra layers are drawn through a
    // client DC rather than a paint DC.
    bar->DefaultPaint();
    CClientDC dc(bar);
    // Classic keeps the base's empty DrawPanes and DrawPaneBorders, so of these calls only the
    // bitmaps add anything.
    DrawPanes(&dc, bar);
    DrawPaneBorders(&dc, bar);
    DrawBitmaps(&dc, bar);
}

void CTkStatusbarSkinXP::OnPaint(SkinnedStatusBar* bar)
{
    // The paint DC is taken first, so the texts update and all drawing happen inside one paint.
    CPaintDC dc(bar);
    bar->UpdatePanes(FALSE, TRUE);
    DrawPanes(&dc, bar);
    DrawPaneBorders(&dc, bar);
    DrawSizeGrip(&dc, bar);
    DrawBitmaps(&dc, bar);
}

void CTkStatusbarSkinXP::FillPaneBackground(CDC* dc, const RECT& rect)
{
    dc->FillSolidRect(&rect, ::GetSysColor(COLOR_BTNFACE));
}

void CTkStatusbarSkinXP::DrawPanes(CDC* dc, SkinnedStatusBar* bar)
{
    RECT client;
    bar->GetClientRect(&client);
    // The whole client area is filled first, the grip square included, so gaps between panes show
    // the background.
    FillPaneBackground(dc, client);
    HDC hdc = dc->GetSafeHdc();
    for (int i = 0; i < bar->GetPaneCount(); ++i) {
        RECT rect = PaneRect(bar, i);
        const auto& pane = bar->PaneAt(i);
        if (int key = IndicatorKey(pane.id)) {
            // The low bit of GetKeyState is the key's toggle state, so the CAPS text stays greyed
            // while caps lock is off.
            bool on = (::GetKeyState(key) & 1) != 0;
            HFONT font = bar->GetBarFont();
            // Each setting of the DC is saved and put back after the text, so the next pane starts
            // from the DC as it was.
            HGDIOBJ old = font ? ::SelectObject(hdc, font) : nullptr;
            int mode = ::SetBkMode(hdc, TRANSPARENT);
            COLORREF colour =
                ::SetTextColor(hdc, on ? ::GetSysColor(COLOR_BTNTEXT) : m_pSkin->GetDisabledTextColor());
            ::DrawTextW(hdc, pane.text, pane.text.GetLength(), &rect, DT_CENTER | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
            ::SetTextColor(hdc, colour);
            ::SetBkMode(hdc, mode);
            if (old)
                ::SelectObject(hdc, old);
            continue;
        }
        DRAWITEMSTRUCT item{};
        item.CtlType = 0;
        item.CtlID = static_cast<UINT>(bar->GetDlgCtrlID());
        item.itemID = static_cast<UINT>(i);
        item.itemAction = ODA_DRAWENTIRE;
        item.hwndItem = bar->m_hWnd;
        item.hDC = hdc;
        item.rcItem = rect;
        // The text pointer rides in itemData; CtlType 0 and the bar's own handle tell DrawItem the
        // item comes from this bar.
        item.itemData = reinterpret_cast<ULONG_PTR>(static_cast<LPCWSTR>(pane.text));
        bar->DrawItem(&item);
    }
}

void CTkStatusbarSkinXP::DrawPaneBorders(CDC* dc, SkinnedStatusBar* bar)
{
    // One brush frames every pane and is deleted after the loop.
    HBRUSH brush = ::CreateSolidBrush(m_pSkin->GetXPStatusBarColor());
    for (int i = 0; i < bar->GetPaneCount(); ++i) {
        RECT rect = PaneRect(bar, i);
        ::FrameRect(dc->GetSafeHdc(), &rect, brush);
    }
    ::DeleteObject(brush);
}

bool CTkStatusbarSkinXP::GripRect(SkinnedStatusBar* bar, RECT& grip)
{
    CFrameWnd* frame = bar->GetParentFrame();
    // No grip while the frame cannot be resized or is maximised, since there is nothing to drag
    // then.
    if (!frame || !frame->m_hWnd || !(frame->GetStyle() & WS_THICKFRAME) || frame->IsZoomed())
        return false;
    RECT client;
    bar->GetClientRect(&client);
    int side = client.bottom - client.top;
    // The grip is an odd-sided square as tall as the bar: a 20-pixel bar gets a 19-pixel square at
    // the bottom right.
    if (side % 2 == 0)
        --side;
    if (side <= 0)
        return false;
    grip = RECT{client.right - side, client.bottom - side, client.right, client.bottom};
    return true;
}

void CTkStatusbarSkinXP::DrawSizeGrip(CDC* dc, SkinnedStatusBar* bar)
{
    RECT grip;
    if (!GripRect(bar, grip))
        return;
    dc->FillSolidRect(&grip, ::GetSysColor(COLOR_BTNFACE));
    HDC hdc = dc->GetSafeHdc();
    int side = grip.right - grip.left;
    // On a 19-pixel grip the offsets 0, 4, 8, 12 and 16 give five diagonal pairs, each a shadow
    // line with a white line one pixel further out.
    for (int offset = 0; offset < side; offset += 4) {
        Line(hdc, ::GetSysColor(COLOR_BTNSHADOW), grip.right - offset, grip.bottom, grip.right, grip.bottom - offset);
        Line(hdc, RGB(255, 255, 255), grip.right - offset - 1, grip.bottom, grip.right, grip.bottom - offset - 1);
    }
}

CTkStatusbarSkin2003::CTkStatusbarSkin2003(CTkSkin2003* skin) : CTkStatusbarSkinXP(skin), m_pSkin2003(skin) { }

void CTkStatusbarSkin2003::FillStatusGradient(CDC* dc, const RECT& rect)
{
    if (rect.right <= rect.left || rect.bottom <= rect.top)
        return;
    COLORREF mid = m_pSkin2003->GetStatusMidColor();
    dc->FillSolidRect(&rect, mid);
    // On a bar lower than 8 pixels the two bands share what there is, the top one first.
    int height = rect.bottom - rect.top;
    // A 6-pixel bar gets a top band of 3 rows and a bottom band of min(5, 3) = 3 rows; a 20-pixel
    // bar gets 3 and 5 rows, with 12 mid-colour rows between.
    int topBand = std::min(3, height);
    int bottomBand = std::min(5, height - topBand);
    RECT top{rect.left, rect.top, rect.right, rect.top + topBand};
    RECT bottom{rect.left, rect.bottom - bottomBand, rect.right, rect.bottom};
    m_pSkin2003->FillGradient(dc, top, m_pSkin2003->GetStatusDarkColor(), mid, TRUE);
    m_pSkin2003->FillGradient(dc, bottom, mid, m_pSkin2003->GetStatusLightColor(), TRUE);
}

void CTkStatusbarSkin2003::FillPaneBackground(CDC* dc, const RECT& rect) { FillStatusGradient(dc, rect); }

void CTkStatusbarSkin2003::DrawPaneBorders(CDC* dc, SkinnedStatusBar* bar)
{
    HDC hdc = dc->GetSafeHdc();
    COLORREF separator = m_pSkin2003->GetSeparatorColor();
    for (int i = 0; i < bar->GetPaneCount(); ++i) {
        RECT rect = PaneRect(bar, i);
        // The separator sits on the pane's right edge and its white highlight one pixel to the
        // right and one row lower, which gives the engraved look.
        Line(hdc, separator, rect.right, rect.top + 2, rect.right, rect.bottom - 2);
        Line(hdc, RGB(255, 255, 255), rect.right + 1, rect.top + 3, rect.right + 1, rect.bottom - 1);
    }
}

void CTkStatusbarSkin2003::DrawSizeGrip(CDC* dc, SkinnedStatusBar* bar)
{
    RECT grip;
    if (!GripRect(bar, grip))
        return;
    // The gradient is repainted from 3 pixels inside the grip up to the client top, over the
    // background DrawPanes filled.
    RECT band{grip.left + 3, grip.top, grip.right, grip.bottom};
    RECT client;
    bar->GetClientRect(&client);
    band.top = client.top;
    FillStatusGradient(dc, band);
    COLORREF gripper = m_pSkin2003->GetGripperColor();
    COLORREF window = ::GetSysColor(COLOR_WINDOW);
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j) {
            // Of the 3 by 3 grid only the cells with i + j of 2 or more are drawn: six dots
            // forming a triangle toward the bottom-right corner.
            if (i + j < 2)
                continue;
            int x = grip.left + 7 + 4 * i;
            int y = grip.top + 7 + 4 * j;
            RECT light{x, y, x + 2, y + 2};
            // The dark square is drawn last and one pixel up-left of the light one, so only the
            // light square's lower-right edge stays visible.
            RECT dark{x - 1, y - 1, x + 1, y + 1};
            dc->FillSolidRect(&light, window);
            dc->FillSolidRect(&dark, gripper);
        }
}
