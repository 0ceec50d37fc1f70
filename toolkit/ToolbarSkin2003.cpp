/*
 * Paints toolbars, their non-client frames and hosted combo and edit boxes in the Office 2003 look
 * by overriding the XP skin's fills and colour hooks. Every colour comes from the CTkSkin2003 set
 * given to the constructor, and every gradient goes through Gradient. FillBackground lays its
 * gradient out over the whole window, as FillNonClient does, so the client part continues the
 * frame's.
 */
#include "toolkit/ToolbarSkin2003.h"

#include "platform/base/EnvironmentProfile.h"
#include "platform/controls/Controls.h"
#include "platform/framework/DC.h"
#include "platform/user/User.h"
#include "platform/user/WindowGeometry.h"
#include "toolkit/CoolToolBar.h"
#include "toolkit/Skin2003.h"
#include "toolkit/SkinDrawing.h"

using namespace tk;

namespace {

// Any bar without a top or bottom alignment bit, such as one docked left or right, counts as
// vertical.
BOOL IsHorizontalBar(CTkCoolToolBar* toolbar)
{
    return (toolbar->GetBarStyle() & (CBRS_ALIGN_TOP | CBRS_ALIGN_BOTTOM)) != 0;
}

// The window's client area in its window coordinates.
CRect ClientInWindow(HWND window)
{
    CRect client;
    ::GetClientRect(window, &client);
    POINT origin{0, 0};
    ::ClientToScreen(window, &origin);
    CRect frame;
    ::GetWindowRect(window, &frame);
    // The client origin on screen minus the window's top-left gives the border offsets; e.g. a
    // window at (100,50) with its client origin at (102,52) moves the client rect by (2,2).
    client.OffsetRect(origin.x - frame.left, origin.y - frame.top);
    return client;
}

} // namespace

CTkToolbarSkin2003::CTkToolbarSkin2003(CTkSkin2003* skin) : CTkToolbarSkinXP(skin), m_pSkin2003(skin) { }

void CTkToolbarSkin2003::Gradient(CDC* dc, const CRect& rect, COLORREF start, COLORREF end, BOOL vertical)
{
    // The 9x family fills in software, without the library's gradients.
    if (TkIsWindows9x())
        FillGradientSoftware(dc, rect, start, end, vertical);
    else
        m_pSkin2003->FillGradient(dc, rect, start, end, vertical);
}

void CTkToolbarSkin2003::DrawGripper(CDC* dc, const CRect& rect, CTkCoolToolBar* toolbar)
{
    if (!dc || !toolbar || toolbar->IsFloating())
        return;
    CRect gripper = GripperRect(rect, toolbar);
    // The gripper is a two-pixel strip one pixel in from the gripper area's leading edge: along x
    // on a horizontal bar, along y on a vertical one.
    if (IsHorizontalBar(toolbar)) {
        gripper.left += 1;
        gripper.right = gripper.left + 2;
        m_pSkin2003->DrawGripperLines(dc, gripper, TRUE);
    } else {
        gripper.top += 1;
        gripper.bottom = gripper.top + 2;
        m_pSkin2003->DrawGripperLines(dc, gripper, FALSE);
    }
}

void CTkToolbarSkin2003::FillNonClient(CDC* dc, const CRect& windowRect, CTkCoolToolBar* toolbar)
{
    if (!dc || !toolbar || !toolbar->m_hWnd)
        return;
    // The client area is clipped out so only the frame around it is painted; RestoreDC undoes the
    // clip.
    int saved = dc->SaveDC();
    CRect client = ClientInWindow(toolbar->m_hWnd);
    dc->ExcludeClipRect(&client);
    // A floating bar takes the flat dock colour; a docked one takes the menu-bar gradient, given
    // the bar's screen top-left as its origin.
    if (toolbar->IsFloating()) {
        dc->FillSolidRect(&windowRect, m_pSkin2003->GetDockBackgroundColor());
    } else {
        CRect onScreen;
        ::GetWindowRect(toolbar->m_hWnd, &onScreen);
        m_pSkin2003->FillMenuBarGradient(dc, windowRect, toolbar, onScreen.TopLeft());
    }
    if (!IsMenuBar(toolbar)) {
        // The bar's face keeps its rounded corners: the corner pixels survive the fill.
        CRect face = windowRect;
        // The face sits two pixels inside the window; a window 4 pixels wide or high, or smaller,
        // leaves no face and skips it.
        face.DeflateRect(2, 2);
        if (face.Width() > 0 && face.Height() > 0) {
            POINT corners[4] = {{face.left, face.top}, {face.right - 1, face.top}, {face.left, face.bottom - 1},
                {face.right - 1, face.bottom - 1}};
            COLORREF kept[4];
            // Read before the gradient covers them and written back after it, so each corner keeps
            // the frame fill drawn above.
            for (int i = 0; i < 4; ++i)
                kept[i] = dc->GetPixel(corners[i].x, corners[i].y);
            Gradient(dc, face, m_pSkin2003->GetBarGradientLightColor(), m_pSkin2003->GetBarGradientDarkColor(),
                IsHorizontalBar(toolbar));
            for (int i = 0; i < 4; ++i)
                dc->SetPixel(corners[i].x, corners[i].y, kept[i]);
        }
    }
    dc->RestoreDC(saved);
}

void CTkToolbarSkin2003::DrawSeparator(CDC* dc, const CRect& rect, CTkCoolToolBar*)
{
    if (!dc)
        return;
    COLORREF colour = m_pSkin2003->GetSeparatorColor();
    COLORREF white = RGB(255, 255, 255);
    // A rect narrower than it is tall gets a vertical line through its centre, otherwise a
    // horizontal one; each is a separator-coloured line with a white one shifted one pixel across
    // and along.
    if (rect.Width() < rect.Height()) {
        int x = (rect.left + rect.right) / 2 - 1;
        // Four pixels are left at each end; e.g. a height of 20 gives a 12-pixel line from top+4,
        // and a height of 8 or less draws nothing.
        int length = rect.Height() - 8;
        if (length <= 0)
            return;
        dc->FillSolidRect(x, rect.top + 4, 1, length, colour);
        dc->FillSolidRect(x + 1, rect.top + 5, 1, length, white);
    } else {
        int y = (rect.top + rect.bottom) / 2 - 1;
        int length = rect.Width() - 8;
        if (length <= 0)
            return;
        dc->FillSolidRect(rect.left + 4, y, length, 1, colour);
        dc->FillSolidRect(rect.left + 5, y + 1, length, 1, white);
    }
}

// Combo and edit faces use the bar's light-to-dark gradient vertically, whatever the bar's
// orientation; the drop button shows the pressed gradient while dropped and the hot one otherwise.
void CTkToolbarSkin2003::FillComboBackground(CDC* dc, const CRect& client, CWnd*)
{
    Gradient(dc, client, m_pSkin2003->GetBarGradientLightColor(), m_pSkin2003->GetBarGradientDarkColor(), TRUE);
}

void CTkToolbarSkin2003::FillComboButton(CDC* dc, const CRect& button, BOOL dropped)
{
    if (dropped)
        Gradient(dc, button, m_pSkin2003->GetPressedGradientTopColor(), m_pSkin2003->GetPressedGradientBottomColor(),
            TRUE);
    else
        Gradient(dc, button, m_pSkin2003->GetHotGradientTopColor(), m_pSkin2003->GetHotGradientBottomColor(), TRUE);
}

void CTkToolbarSkin2003::FillEditBackground(CDC* dc, const CRect& rect, CWnd*)
{
    Gradient(dc, rect, m_pSkin2003->GetBarGradientLightColor(), m_pSkin2003->GetBarGradientDarkColor(), TRUE);
}

void CTkToolbarSkin2003::FillBackground(CDC* dc, CTkCoolToolBar* toolbar)
{
    if (!dc || !toolbar || !toolbar->m_hWnd)
        return;
    HWND bar = toolbar->m_hWnd;
    CRect client;
    ::GetClientRect(bar, &client);
    // A menu bar fills its client with the menu-bar gradient, anchored at the client origin on
    // screen.
    if (IsMenuBar(toolbar)) {
        POINT origin{0, 0};
        ::ClientToScreen(bar, &origin);
        m_pSkin2003->FillMenuBarGradient(dc, client, toolbar, origin);
        return;
    }
    // The window rectangle in client coordinates, so the gradient continues the frame's.
    CRect inWindow = ClientInWindow(bar);
    CRect frame;
    ::GetWindowRect(bar, &frame);
    // The whole window in client coordinates: e.g. a 2-pixel border on a 100x30 window gives
    // (-2,-2)-(98,28); the clip then keeps only the client part of that gradient.
    CRect area(-inWindow.left, -inWindow.top, frame.Width() - inWindow.left, frame.Height() - inWindow.top);
    int saved = dc->SaveDC();
    dc->IntersectClipRect(&client);
    Gradient(dc, area, m_pSkin2003->GetBarGradientLightColor(), m_pSkin2003->GetBarGradientDarkColor(),
        IsHorizontalBar(toolbar));
    dc->RestoreDC(saved);
}

void CTkToolbarSkin2003::DrawButton(CDC* dc, TBBUTTON* button, const CRect& rect, CTkCoolToolBar* toolbar,
    BOOL paintBackground)
{
    CTkToolbarSkinXP::DrawButton(dc, button, rect, toolbar, paintBackground);
}

// Empty, so nothing is painted over the bar's gradient here.
void CTkToolbarSkin2003::FillButtonBackground(CDC*, const CRect&) { }

// Pressed-and-hot and checked each have their own gradient; every other look takes the hot
// gradient.
void CTkToolbarSkin2003::FillStateBackground(CDC* dc, const CRect& rect, ButtonLook look)
{
    if (look == ButtonLook::PressedHot)
        Gradient(dc, rect, m_pSkin2003->GetPressedGradientTopColor(), m_pSkin2003->GetPressedGradientBottomColor(), TRUE);
    else if (look == ButtonLook::Checked)
        Gradient(dc, rect, m_pSkin2003->GetCheckedGradientTopColor(), m_pSkin2003->GetCheckedGradientBottomColor(), TRUE);
    else
        Gradient(dc, rect, m_pSkin2003->GetHotGradientTopColor(), m_pSkin2003->GetHotGradientBottomColor(), TRUE);
}

COLORREF CTkToolbarSkin2003::StateBorderColor() { return m_pSkin2003->GetHighlightBorderColor(); }

COLORREF CTkToolbarSkin2003::DisabledTextColor() { return m_pSkin2003->GetDisabledTextColor(); }

BOOL CTkToolbarSkin2003::LiftsHotImage() { return FALSE; }
