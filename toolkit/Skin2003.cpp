/*
 * Builds the Office 2003 skin set. It fills the element slots with 2003 drawing objects, using XP
 * ones for the second toolbar and the floating frames. Colour queries get fixed colours, or
 * colours drawn from the highlight or active-caption colour, when a button theme opens, and system
 * or XP colours otherwise. Gradients go through Msimg32's GradientFill when it loaded, else
 * through a software fill. DrawCaptionButton records the button's rectangle for the length of the
 * XP drawing, which FillCaptionButtonBackground needs to carry a menu bar's or sizeable bar's
 * gradient behind the button.
 */
#include "toolkit/Skin2003.h"

#include <algorithm>
#include <new>

#include "platform/base/EnvironmentProfile.h"
#include "platform/framework/DC.h"
#include "platform/framework/FrameWnd.h"
#include "platform/framework/Wnd.h"
#include "platform/gdi/Gradients.h"
#include "platform/user/User.h"
#include "toolkit/ColourMath.h"
#include "toolkit/DockbarSkin2003.h"
#include "toolkit/FrameSkin2003.h"
#include "toolkit/MiniFrameSkinXP.h"
#include "toolkit/MenuBar.h"
#include "toolkit/MenuSkins.h"
#include "toolkit/ShortcutBarSkin2003.h"
#include "toolkit/SizeControlBar.h"
#include "toolkit/SkinDrawing.h"
#include "toolkit/StatusbarSkins.h"
#include "toolkit/TabSkins.h"
#include "toolkit/ToolbarSkin2003.h"

namespace {

using GradientFillFunction = BOOL (*)(HDC, TRIVERTEX*, ULONG, PVOID, ULONG, ULONG);

// Both read the system colours at each call, so every blend follows a change of system colours.
COLORREF Window() { return GetSysColor(COLOR_WINDOW); }
COLORREF Face() { return GetSysColor(COLOR_BTNFACE); }

// A colour channel as a vertex channel: channel x 255, so white is 0xFE01.
TRIVERTEX Vertex(LONG x, LONG y, COLORREF colour)
{
    // Shift 0 takes red, 8 green and 16 blue from the COLORREF; alpha is always 0. Example: a
    // channel of 128 becomes 32640.
    auto wide = [&](int shift) { return static_cast<USHORT>(((colour >> shift) & 0xFF) * 255); };
    return TRIVERTEX{x, y, wide(0), wide(8), wide(16), 0};
}

} // namespace

// The XP base gets the NoElementSkins tag, and every slot is filled here; a nothrow allocation
// that fails leaves its slot null.
CTkSkin2003::CTkSkin2003() : CTkSkinXP(NoElementSkins{})
{
    m_strName = u"Office 2003";
    m_pToolbarSkin = new (std::nothrow) CTkToolbarSkin2003(this);
    m_pMenuSkin = new (std::nothrow) CTkMenuSkin2003(this);
    m_pSecondToolbarSkin = new (std::nothrow) CTkToolbarSkinXP(this);
    m_pShortcutBarSkin = new (std::nothrow) CTkShortcutBarSkin2003(this);
    m_pTabSkin = new (std::nothrow) CTkTabSkin2003(this);
    m_pStatusbarSkin = new (std::nothrow) CTkStatusbarSkin2003(this);
    m_pDockbarSkin = new (std::nothrow) CTkDockbarSkin2003(this);
    // The 2003 set floats its bars in the XP look.
    m_pMiniFrameSkin = new (std::nothrow) CTkMiniFrameSkinXP(this);
    m_pFrameSkin = new (std::nothrow) CTkFrameSkin2003(this);
    // GradientFill is looked up only when the library loads; FillGradient and FillGradient4 test
    // the pointer before each call and otherwise draw in software.
    m_hMsimg32 = ::LoadLibraryW(u"Msimg32.dll");
    if (m_hMsimg32)
        m_pfnGradientFill = ::GetProcAddress(m_hMsimg32, "GradientFill");
}

CTkSkin2003::~CTkSkin2003()
{
    // This runs before CTkSkin's destructor deletes the element skins, so the library is already
    // released by then.
    if (m_hMsimg32)
        ::FreeLibrary(m_hMsimg32);
}

bool CTkSkin2003::ThemeColor(int index, COLORREF& colour)
{
    // The "button" theme class is opened and closed on every query. A null handle, as when no
    // visual style is in effect, sends each themed getter to its unthemed branch.
    HTHEME theme = m_uxTheme.OpenThemeData(nullptr, u"button");
    if (!theme)
        return false;
    colour = m_uxTheme.GetThemeSysColor(theme, index);
    m_uxTheme.CloseThemeData(theme);
    return true;
}

BOOL CTkSkin2003::IsThemed()
{
    // The same test as ThemeColor, without reading a colour.
    HTHEME theme = m_uxTheme.OpenThemeData(nullptr, u"button");
    if (!theme)
        return FALSE;
    m_uxTheme.CloseThemeData(theme);
    return TRUE;
}

// The colour interface: a themed rule over the style's highlight (H) or active caption (A),
// else the unthemed rule.
COLORREF CTkSkin2003::GetHotColor() { return IsThemed() ? RGB(255, 238, 194) : CTkSkinXP::GetHotColor(); }

COLORREF CTkSkin2003::GetCheckedColor() { return IsThemed() ? RGB(255, 192, 111) : CTkSkinXP::GetCheckedColor(); }

COLORREF CTkSkin2003::GetPressedColor() { return IsThemed() ? RGB(254, 128, 62) : CTkSkinXP::GetPressedColor(); }

COLORREF CTkSkin2003::GetHighlightBorderColor()
{
    COLORREF a;
    // Themed, the border comes from the active caption colour; unthemed, from the system
    // highlight.
    return ThemeColor(COLOR_ACTIVECAPTION, a) ? TkOffsetColor(a, 0, -84, -99) : GetSysColor(COLOR_HIGHLIGHT);
}

COLORREF CTkSkin2003::GetMenuBackgroundColor()
{
    // Unthemed, the blend weights are 0.86 for the window colour and 0.14 for the button face.
    return IsThemed() ? RGB(246, 246, 246) : TkBlendColor(Window(), 0.86f, Face(), 0.14f);
}

COLORREF CTkSkin2003::GetMenuBorderColor()
{
    COLORREF a;
    return ThemeColor(COLOR_ACTIVECAPTION, a) ? TkBlendColor(a, 0.55f) : GetSysColor(COLOR_BTNSHADOW);
}

// Themed, the dock background is the menu bar's light colour, and GetMiniFrameBackgroundColor
// reuses the same answer.
COLORREF CTkSkin2003::GetDockBackgroundColor() { return IsThemed() ? GetMenuBarLightColor() : Face(); }

COLORREF CTkSkin2003::GetInactiveTabTextColor() { return GetSysColor(COLOR_BTNTEXT); }

COLORREF CTkSkin2003::GetSeparatorColor()
{
    COLORREF h;
    return ThemeColor(COLOR_HIGHLIGHT, h) ? TkBlendColor(Window(), 0.2f, h, 0.8f) : CTkSkinXP::GetSeparatorColor();
}

COLORREF CTkSkin2003::GetTabBorderColor()
{
    COLORREF h;
    // Unthemed it is the XP separator colour, not the XP tab border.
    return ThemeColor(COLOR_HIGHLIGHT, h) ? TkBlendColor(h, 0.5f) : CTkSkinXP::GetSeparatorColor();
}

COLORREF CTkSkin2003::GetGripperColor()
{
    COLORREF h;
    return ThemeColor(COLOR_HIGHLIGHT, h) ? TkBlendColor(h, 0.7f) : CTkSkinXP::GetGripperColor();
}

COLORREF CTkSkin2003::GetMiniFrameBorderColor()
{
    COLORREF h;
    return ThemeColor(COLOR_HIGHLIGHT, h) ? h : GetSysColor(COLOR_BTNSHADOW);
}

COLORREF CTkSkin2003::GetMiniFrameCaptionTextColor() { return GetSysColor(COLOR_CAPTIONTEXT); }

COLORREF CTkSkin2003::GetShadowColor()
{
    COLORREF h;
    return ThemeColor(COLOR_HIGHLIGHT, h) ? h : CTkSkinXP::GetShadowColor();
}

COLORREF CTkSkin2003::GetMiniFrameBackgroundColor() { return GetDockBackgroundColor(); }

COLORREF CTkSkin2003::GetDisabledTextColor() { return IsThemed() ? RGB(141, 141, 141) : GetSysColor(COLOR_GRAYTEXT); }

// Unthemed, disabled menu text takes the separator colour, which then falls back to the XP
// separator because no theme opens.
COLORREF CTkSkin2003::GetDisabledMenuTextColor() { return IsThemed() ? RGB(141, 141, 141) : GetSeparatorColor(); }

// Blends of the window colour with H when themed, with the button face otherwise.
#define TK_2003_BLEND(name, themedWindow, themedH, plainWindow, plainFace)                          \
    COLORREF CTkSkin2003::name()                                                                  \
    {                                                                                             \
        COLORREF h;                                                                               \
        return ThemeColor(COLOR_HIGHLIGHT, h) ? TkBlendColor(Window(), themedWindow, h, themedH)  \
                                              : TkBlendColor(Window(), plainWindow, Face(), plainFace); \
    }

// Each line defines one getter: the first two weights apply themed (window, H) and the last two
// unthemed (window, face). Example: GetBarGradientDarkColor is 0.2 window with 0.8 H themed, and
// 0.04 window with 0.96 face unthemed.
TK_2003_BLEND(GetBarGradientDarkColor, 0.2f, 0.8f, 0.04f, 0.96f)
TK_2003_BLEND(GetBarGradientLightColor, 0.95f, 0.05f, 0.78f, 0.22f)
TK_2003_BLEND(GetMenuGradientDarkColor, 0.2f, 0.8f, 0.08f, 0.92f)
TK_2003_BLEND(GetMenuBarLightColor, 0.7f, 0.3f, 0.8f, 0.2f)
TK_2003_BLEND(GetTabGradientLightColor, 0.95f, 0.05f, 0.73f, 0.27f)
TK_2003_BLEND(GetMenuHotDarkColor, 0.2f, 0.8f, 0.58f, 0.42f)
TK_2003_BLEND(GetPaleColor, 0.95f, 0.05f, 0.86f, 0.14f)
TK_2003_BLEND(GetStatusMidColor, 0.6f, 0.4f, 0.5f, 0.5f)
TK_2003_BLEND(GetStatusLightColor, 0.3f, 0.7f, 0.2f, 0.8f)

#undef TK_2003_BLEND

COLORREF CTkSkin2003::GetCaptionDarkColor()
{
    COLORREF h;
    return ThemeColor(COLOR_HIGHLIGHT, h) ? TkBlendColor(Window(), 0.2f, h, 0.8f) : Face();
}

COLORREF CTkSkin2003::GetMenuBarMidColor()
{
    COLORREF h;
    return ThemeColor(COLOR_HIGHLIGHT, h) ? TkBlendColor(Window(), 0.5f, h, 0.5f) : Face();
}

COLORREF CTkSkin2003::GetPaleMidColor()
{
    COLORREF h;
    // Unthemed, it takes the inherited bar background colour instead of the button face.
    return ThemeColor(COLOR_HIGHLIGHT, h) ? TkBlendColor(Window(), 0.5f, h, 0.5f) : GetBarBackgroundColor();
}

COLORREF CTkSkin2003::GetStatusDarkColor()
{
    COLORREF h;
    return ThemeColor(COLOR_HIGHLIGHT, h) ? TkBlendColor(Window(), 0.3f, h, 0.3f) : GetSysColor(COLOR_BTNSHADOW);
}

// Unthemed, a gradient's top and bottom ends share one colour, so it draws as a flat fill.
COLORREF CTkSkin2003::GetHotGradientTopColor() { return IsThemed() ? RGB(255, 244, 204) : GetHotColor(); }

COLORREF CTkSkin2003::GetHotGradientBottomColor() { return IsThemed() ? RGB(255, 208, 145) : GetHotColor(); }

COLORREF CTkSkin2003::GetCheckedGradientTopColor() { return IsThemed() ? RGB(255, 213, 140) : GetCheckedColor(); }

COLORREF CTkSkin2003::GetCheckedGradientBottomColor() { return IsThemed() ? RGB(255, 173, 85) : GetCheckedColor(); }

COLORREF CTkSkin2003::GetPressedGradientTopColor() { return IsThemed() ? RGB(254, 145, 78) : GetPressedColor(); }

COLORREF CTkSkin2003::GetPressedGradientBottomColor() { return IsThemed() ? RGB(255, 211, 142) : GetPressedColor(); }

// Themed, the dock separator is the pale mid colour, an even blend of window and H.
COLORREF CTkSkin2003::GetDockSeparatorColor() { return IsThemed() ? GetPaleMidColor() : GetSeparatorColor(); }

COLORREF CTkSkin2003::GetHeaderPressedColor() { return RGB(247, 192, 91); }

COLORREF CTkSkin2003::GetHeaderExpandedColor() { return RGB(238, 149, 21); }

void CTkSkin2003::FillGradient(CDC* dc, const RECT& rect, COLORREF start, COLORREF end, BOOL vertical)
{
    // A null DC draws nothing.
    if (!dc)
        return;
    if (!m_pfnGradientFill) {
        FillGradientSoftware(dc, rect, start, end, vertical);
        return;
    }
    // The two vertices carry the start colour at the top-left corner and the end colour at the
    // bottom-right; GRADIENT_FILL_RECT_V runs top to bottom and GRADIENT_FILL_RECT_H left to
    // right.
    TRIVERTEX vertices[2] = {Vertex(rect.left, rect.top, start), Vertex(rect.right, rect.bottom, end)};
    GRADIENT_RECT mesh{0, 1};
    // GetProcAddress's result is cast through a generic function pointer to GradientFill's
    // signature.
    auto fill = reinterpret_cast<GradientFillFunction>(reinterpret_cast<void (*)()>(m_pfnGradientFill));
    fill(dc->GetSafeHdc(), vertices, 2, &mesh, 1, vertical ? GRADIENT_FILL_RECT_V : GRADIENT_FILL_RECT_H);
}

void CTkSkin2003::FillGradient4(CDC* dc, const RECT& rect, COLORREF topLeft, COLORREF topRight, COLORREF bottomLeft,
    COLORREF bottomRight)
{
    if (!dc)
        return;
    if (!m_pfnGradientFill) {
        // The software fallback draws only two colours and never uses bottomRight. A rect narrower
        // than it is tall runs topLeft to topRight across it; any other runs topLeft to bottomLeft
        // down it. Example: 10 wide by 40 tall runs across.
        if (rect.right - rect.left < rect.bottom - rect.top)
            FillGradientSoftware(dc, rect, topLeft, topRight, FALSE);
        else
            FillGradientSoftware(dc, rect, topLeft, bottomLeft, TRUE);
        return;
    }
    // Two triangles split the rect along the top-right to bottom-left diagonal; each has its own
    // three vertices, and shared corners repeat the same colour.
    TRIVERTEX vertices[6] = {Vertex(rect.left, rect.top, topLeft), Vertex(rect.right, rect.top, topRight),
        Vertex(rect.left, rect.bottom, bottomLeft), Vertex(rect.right, rect.top, topRight),
        Vertex(rect.left, rect.bottom, bottomLeft), Vertex(rect.right, rect.bottom, bottomRight)};
    GRADIENT_TRIANGLE mesh[2] = {{0, 1, 2}, {3, 4, 5}};
    auto fill = reinterpret_cast<GradientFillFunction>(reinterpret_cast<void (*)()>(m_pfnGradientFill));
    fill(dc->GetSafeHdc(), vertices, 6, mesh, 2, GRADIENT_FILL_TRIANGLE);
}

void CTkSkin2003::FillMenuBarGradient(CDC* dc, const RECT& area, CWnd* bar, POINT dcOrigin)
{
    if (!dc)
        return;
    // From the parent frame's left edge: mid to light over half of the wider of the screen and
    // the frame, then light.
    RECT frame{};
    // The ramp starts at the frame's left edge in DC coordinates. Example: a screen 1024 wide and
    // a frame 800 wide at left 100, with a DC origin of 150, give span 512 and a ramp from -50 to
    // 462. Without a frame, the start is 0.
    CWnd* parent = bar ? bar->GetParentFrame() : nullptr;
    if (parent && parent->m_hWnd)
        ::GetWindowRect(parent->m_hWnd, &frame);
    else
        frame.left = dcOrigin.x;
    int span = std::max<int>(GetSystemMetrics(SM_CXSCREEN), frame.right - frame.left) / 2;
    int start = frame.left - dcOrigin.x;
    RECT ramp{start, area.top, start + span, area.bottom};
    COLORREF mid = GetMenuBarMidColor();
    COLORREF light = GetMenuBarLightColor();
    // The solid light fill covers whatever the ramp does not reach. The clip keeps the ramp inside
    // the area, and RestoreDC removes that clip.
    dc->FillSolidRect(&area, light);
    int saved = dc->SaveDC();
    dc->IntersectClipRect(&area);
    // On Windows 9x the software fill is always used, even when GradientFill loaded.
    if (TkIsWindows9x())
        FillGradientSoftware(dc, ramp, mid, light, FALSE);
    else
        FillGradient(dc, ramp, mid, light, FALSE);
    dc->RestoreDC(saved);
}

void CTkSkin2003::FillCaptionButtonBackground(CDC* dc, const RECT& local, COLORREF background, CWnd* owner)
{
    // On a menu bar the button continues the bar's gradient; elsewhere it takes the colour given.
    if (owner && owner->m_hWnd && owner->IsKindOf(RUNTIME_CLASS(CTkMenuBar)) && m_captionButtonRect) {
        // The button's top-left corner in screen coordinates serves as the DC origin, so the ramp
        // lines up with the frame edge in the button's local coordinates.
        POINT origin{m_captionButtonRect->left, m_captionButtonRect->top};
        ::ClientToScreen(owner->m_hWnd, &origin);
        FillMenuBarGradient(dc, local, owner, origin);
        return;
    }
    // On a sizeable bar's caption it continues the caption's gradient, across a bar docked top
    // or bottom and down any other.
    if (owner && owner->m_hWnd && owner->IsKindOf(RUNTIME_CLASS(CTkSizeControlBar)) && m_captionButtonRect) {
        auto* bar = static_cast<CTkSizeControlBar*>(owner);
        // Docked at the top or bottom, the ramp runs horizontally; any other style gives a
        // vertical ramp.
        const BOOL vertical = (bar->GetBarStyle() & (CBRS_ALIGN_TOP | CBRS_ALIGN_BOTTOM)) ? FALSE : TRUE;
        // Shifting the caption by the button's top-left puts it in the button's local coordinates,
        // so the clipped slice matches the caption gradient at that spot.
        RECT ramp = bar->CaptionRect;
        ::OffsetRect(&ramp, -m_captionButtonRect->left, -m_captionButtonRect->top);
        int saved = dc->SaveDC();
        dc->IntersectClipRect(&local);
        if (TkIsWindows9x())
            FillGradientSoftware(dc, ramp, GetTabGradientLightColor(), GetCaptionDarkColor(), vertical);
        else
            FillGradient(dc, ramp, GetTabGradientLightColor(), GetCaptionDarkColor(), vertical);
        dc->RestoreDC(saved);
        return;
    }
    // Any other owner, or a call with no recorded button rectangle, gets a flat fill in the given
    // colour.
    dc->FillSolidRect(&local, background);
}

void CTkSkin2003::DrawCaptionButton(CDC* target, const RECT& rect, UINT kind, BOOL dim, BOOL down, COLORREF background,
    CWnd* owner)
{
    // The pointer to the caller's rect is valid only during the base call. Clearing it afterwards
    // makes any later background fill take the flat branch.
    m_captionButtonRect = &rect;
    CTkSkinXP::DrawCaptionButton(target, rect, kind, dim, down, background, owner);
    m_captionButtonRect = nullptr;
}
