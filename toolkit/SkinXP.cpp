/*
 * Implements the Office XP set. The constructor hands each element skin a pointer to the set, and
 * the set's virtual colour getters blend or offset system colours on every call. Some getters
 * reuse others through virtual calls, so a derived set that overrides one also changes the colours
 * built on it. The set also draws gripper lines, and it draws caption buttons off screen with a
 * virtual hook for the idle background.
 */
#include "toolkit/SkinXP.h"

#include <new>

#include "platform/base/EnvironmentProfile.h"
#include "platform/framework/DC.h"
#include "platform/framework/Wnd.h"
#include "platform/gdi/Blits.h"
#include "platform/gdi/DeviceContext.h"
#include "platform/gdi/FrameControls.h"
#include "platform/gdi/GdiObjects.h"
#include "platform/gdi/Lines.h"
#include "platform/gdi/Rectangles.h"
#include "platform/gdi/Shapes.h"
#include "platform/user/Input.h"
#include "platform/user/User.h"
#include "toolkit/ColourMath.h"
#include "toolkit/MenuSkins.h"
#include "toolkit/DockbarSkinXP.h"
#include "toolkit/FrameSkinXP.h"
#include "toolkit/MiniFrameSkinXP.h"
#include "toolkit/ShortcutBarSkinXP.h"
#include "toolkit/SkinDrawing.h"
#include "toolkit/StatusbarSkins.h"
#include "toolkit/TabSkins.h"
#include "toolkit/ToolbarSkinXP.h"

CTkSkinXP::CTkSkinXP()
{
    m_strName = u"Office XP";
    m_pToolbarSkin = new (std::nothrow) CTkToolbarSkinXP(this);
    m_pMenuSkin = new (std::nothrow) CTkMenuSkinXP(this);
    m_pSecondToolbarSkin = new (std::nothrow) CTkToolbarSkinXP(this);
    m_pShortcutBarSkin = new (std::nothrow) CTkShortcutBarSkinXP(this);
    m_pTabSkin = new (std::nothrow) CTkTabSkinXP(this);
    m_pStatusbarSkin = new (std::nothrow) CTkStatusbarSkinXP(this);
    m_pDockbarSkin = new (std::nothrow) CTkDockbarSkinXP(this);
    m_pMiniFrameSkin = new (std::nothrow) CTkMiniFrameSkinXP(this);
    m_pFrameSkin = new (std::nothrow) CTkFrameSkinXP(this);
}

COLORREF CTkSkinXP::GetHotColor() { return TkBlendColor(GetSysColor(COLOR_WINDOW), 0.7f, GetSysColor(COLOR_HIGHLIGHT), 0.3f); }

COLORREF CTkSkinXP::GetCheckedColor()
{
    // The three weights add up to 1.0 (0.42 + 0.48 + 0.1), as the two-colour blends in this file
    // also do.
    return TkBlendColor(GetSysColor(COLOR_BTNFACE), 0.42f, GetSysColor(COLOR_WINDOW), 0.48f, GetSysColor(COLOR_HIGHLIGHT),
        0.1f);
}

COLORREF CTkSkinXP::GetPressedColor()
{
    return TkBlendColor(GetSysColor(COLOR_WINDOW), 0.5f, GetSysColor(COLOR_HIGHLIGHT), 0.5f);
}

COLORREF CTkSkinXP::GetHighlightBorderColor() { return GetSysColor(COLOR_HIGHLIGHT); }

COLORREF CTkSkinXP::GetMenuBackgroundColor()
{
    return TkBlendColor(GetSysColor(COLOR_WINDOW), 0.86f, GetSysColor(COLOR_BTNFACE), 0.14f);
}

COLORREF CTkSkinXP::GetMenuBorderColor() { return GetSysColor(COLOR_BTNSHADOW); }

COLORREF CTkSkinXP::GetBarBackgroundColor()
{
    // These are the menu background's weights swapped: mostly button face with a little window
    // colour.
    return TkBlendColor(GetSysColor(COLOR_WINDOW), 0.16f, GetSysColor(COLOR_BTNFACE), 0.84f);
}

COLORREF CTkSkinXP::GetDockBackgroundColor() { return GetSysColor(COLOR_BTNFACE); }

COLORREF CTkSkinXP::GetInactiveTabTextColor() { return TkOffsetColor(GetSysColor(COLOR_GRAYTEXT), -8, -12, -22); }

COLORREF CTkSkinXP::GetSeparatorColor() { return TkOffsetColor(GetSysColor(COLOR_BTNSHADOW), 38); }

COLORREF CTkSkinXP::GetTabBorderColor() { return GetSysColor(COLOR_BTNSHADOW); }

COLORREF CTkSkinXP::GetGripperColor() { return TkOffsetColor(GetSysColor(COLOR_BTNSHADOW), 32); }

COLORREF CTkSkinXP::GetMiniFrameBorderColor() { return GetSysColor(COLOR_BTNSHADOW); }

COLORREF CTkSkinXP::GetMiniFrameCaptionTextColor() { return GetSysColor(COLOR_CAPTIONTEXT); }

COLORREF CTkSkinXP::GetShadowColor() { return TkOffsetColor(GetSysColor(COLOR_BTNSHADOW), -9); }

// This goes through the virtual bar colour, so a derived set that changes the bar background moves
// this colour too unless it overrides both.
COLORREF CTkSkinXP::GetMiniFrameBackgroundColor() { return GetBarBackgroundColor(); }

COLORREF CTkSkinXP::GetDisabledTextColor() { return GetSysColor(COLOR_GRAYTEXT); }

// This is virtual as well: a derived set's separator colour becomes its disabled menu text unless
// this method is overridden.
COLORREF CTkSkinXP::GetDisabledMenuTextColor() { return GetSeparatorColor(); }

COLORREF CTkSkinXP::GetXPMenuColor() { return TkOffsetColor(GetSysColor(COLOR_BTNFACE), -8); }

COLORREF CTkSkinXP::GetXPTabFaceColor() { return TkScaleColor(GetSysColor(COLOR_BTNFACE), 1.2f); }

COLORREF CTkSkinXP::GetXPStatusBarColor() { return TkOffsetColor(GetSysColor(COLOR_BTNFACE), 17, 12, 16); }

void CTkSkinXP::DrawGripperLines(CDC* dc, const RECT& rect, BOOL horizontal)
{
    if (!dc)
        return;
    HDC hdc = dc->GetSafeHdc();
    // Both pens are swapped in for each group of lines, and they are deleted only after the
    // original object has been selected back.
    HPEN gripper = ::CreatePen(PS_SOLID, 1, GetGripperColor());
    HPEN window = ::CreatePen(PS_SOLID, 1, GetSysColor(COLOR_WINDOW));
    HGDIOBJ old = ::SelectObject(hdc, gripper);
    auto line = [&](int x1, int y1, int x2, int y2) {
        ::MoveToEx(hdc, x1, y1, nullptr);
        ::LineTo(hdc, x2, y2);
    };
    if (horizontal) {
        // The bound is inclusive and the step is 4, so lines can fall outside the rectangle. With
        // top 0 and bottom 8, groups start at 0, 4 and 8, and the last group covers rows 8 to 10.
        for (int y = rect.top; y <= rect.bottom; y += 4) {
            ::SelectObject(hdc, gripper);
            line(rect.left, y, rect.right, y);
            line(rect.left, y + 1, rect.right, y + 1);
            ::SelectObject(hdc, window);
            // LineTo leaves out its end point, so the gripper lines span left to right - 1. This
            // window-coloured line is shifted one pixel and spans left + 1 to right.
            line(rect.left + 1, y + 2, rect.right + 1, y + 2);
        }
    } else {
        for (int x = rect.left; x <= rect.right; x += 4) {
            ::SelectObject(hdc, gripper);
            line(x, rect.top, x, rect.bottom);
            line(x + 1, rect.top, x + 1, rect.bottom);
            ::SelectObject(hdc, window);
            line(x + 2, rect.top + 1, x + 2, rect.bottom + 1);
        }
    }
    ::SelectObject(hdc, old);
    ::DeleteObject(gripper);
    ::DeleteObject(window);
}

void CTkSkinXP::FillCaptionButtonBackground(CDC* dc, const RECT& local, COLORREF background, CWnd*)
{
    dc->FillSolidRect(&local, background);
}

void CTkSkinXP::DrawCaptionButton(CDC* target, const RECT& rect, UINT kind, BOOL dim, BOOL down, COLORREF background,
    CWnd* owner)
{
    int width = rect.right - rect.left;
    int height = rect.bottom - rect.top;
    if (!target || width <= 0 || height <= 0)
        return;
    // The cursor is compared with rect in the owner's client coordinates. Without an owner window
    // it stays in screen coordinates.
    POINT cursor{};
    ::GetCursorPos(&cursor);
    if (owner && owner->m_hWnd)
        ::ScreenToClient(owner->m_hWnd, &cursor);
    BOOL hot = ::PtInRect(&rect, cursor);
    // Pressed needs the cursor over the button and a mouse capture held by some window of this
    // thread.
    BOOL pressed = hot && ::GetCapture() != nullptr;
    BOOL withBrush = hot || pressed;
    COLORREF brushColour = pressed ? GetPressedColor() : GetHotColor();

    HDC dest = target->GetSafeHdc();
    // The face is composed in a memory bitmap of the button's size, using local coordinates from
    // 0,0. It is copied to rect in a single blit at the end.
    CDC face;
    face.Attach(::CreateCompatibleDC(dest));
    HBITMAP faceBitmap = ::CreateCompatibleBitmap(dest, width, height);
    HGDIOBJ oldFace = ::SelectObject(face.GetSafeHdc(), faceBitmap);
    RECT local{0, 0, width, height};
    // A dim button ignores hover: its background gets TkOffsetColor with +64 when down and -96
    // otherwise.
    if (dim) {
        face.FillSolidRect(&local, TkOffsetColor(background, down ? 64 : -96));
    } else if (withBrush) {
        // Hot or pressed: a one-pixel border in the highlight colour around a fill of the pressed
        // or hot colour.
        HBRUSH brush = ::CreateSolidBrush(brushColour);
        HPEN pen = ::CreatePen(PS_SOLID, 1, GetHighlightBorderColor());
        HGDIOBJ oldBrush = ::SelectObject(face.GetSafeHdc(), brush);
        HGDIOBJ oldPen = ::SelectObject(face.GetSafeHdc(), pen);
        ::Rectangle(face.GetSafeHdc(), 0, 0, width, height);
        ::SelectObject(face.GetSafeHdc(), oldPen);
        ::SelectObject(face.GetSafeHdc(), oldBrush);
        ::DeleteObject(pen);
        ::DeleteObject(brush);
    } else {
        // This is the virtual hook. The base version fills the rectangle flat; the Office 2003 set
        // continues the owner's background.
        FillCaptionButtonBackground(&face, local, background, owner);
    }

    // The glyph, two pixels in on every side; inverted while it shows as pushed.
    int glyphWidth = width - 4;
    // A 16 by 14 button gets a 12 by 10 glyph at 2,2. A button 4 pixels or less in either
    // direction gets no glyph.
    int glyphHeight = height - 4;
    if (glyphWidth > 0 && glyphHeight > 0) {
        HDC glyph = ::CreateCompatibleDC(dest);
        HBITMAP glyphBitmap = ::CreateCompatibleBitmap(dest, glyphWidth, glyphHeight);
        HGDIOBJ oldGlyph = ::SelectObject(glyph, glyphBitmap);
        RECT glyphRect{0, 0, glyphWidth, glyphHeight};
        ::DrawFrameControl(glyph, &glyphRect, DFC_CAPTION, kind | DFCS_FLAT);
        // The glyph shows pushed while it is pressed over the button, or when the caller passes
        // down and the button is neither dim nor hovered.
        BOOL pushed = (pressed && hot) || (!dim && down && !hot);
        // The frame control is drawn on the button-face colour, which serves as the key. After the
        // inversion the key is inverted too, so it still matches the drawn pixels.
        COLORREF transparent = GetSysColor(COLOR_BTNFACE);
        if (pushed) {
            ::PatBlt(glyph, 0, 0, glyphWidth, glyphHeight, DSTINVERT);
            transparent = TkInverseColor(transparent);
        }
        ::SelectObject(glyph, oldGlyph);
        // The glyph bitmap was deselected first because a bitmap can be selected into only one DC
        // at a time, and DrawTransparentBitmap selects it into a DC of its own.
        DrawTransparentBitmap(glyphBitmap, &face, 2, 2, glyphWidth, glyphHeight, transparent);
        ::DeleteObject(glyphBitmap);
        ::DeleteDC(glyph);
    }
    ::BitBlt(dest, rect.left, rect.top, width, height, face.GetSafeHdc(), 0, 0, SRCCOPY);
    ::SelectObject(face.GetSafeHdc(), oldFace);
    ::DeleteObject(faceBitmap);
    ::DeleteDC(face.Detach());
}
