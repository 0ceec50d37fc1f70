#pragma once
// The "Office 2003" skin set: fixed Office 2003 colours and blends of the visual style's
// colours while a style is active ("themed"), rules like the XP set's otherwise. Gradients go
// through "Msimg32.dll"'s GradientFill when it loaded, else through the software fill.

#include "toolkit/SkinXP.h"
#include "toolkit/UxTheme.h"

class CTkSkin2003 : public CTkSkinXP {
public:
    CTkSkin2003();
    ~CTkSkin2003() override;

    COLORREF GetHotColor() override;
    COLORREF GetCheckedColor() override;
    COLORREF GetPressedColor() override;
    COLORREF GetHighlightBorderColor() override;
    COLORREF GetMenuBackgroundColor() override;
    COLORREF GetMenuBorderColor() override;
    COLORREF GetDockBackgroundColor() override;
    COLORREF GetInactiveTabTextColor() override;
    COLORREF GetSeparatorColor() override;
    COLORREF GetTabBorderColor() override;
    COLORREF GetGripperColor() override;
    COLORREF GetMiniFrameBorderColor() override;
    COLORREF GetMiniFrameCaptionTextColor() override;
    COLORREF GetShadowColor() override;
    COLORREF GetMiniFrameBackgroundColor() override;
    COLORREF GetDisabledTextColor() override;
    COLORREF GetDisabledMenuTextColor() override;

    COLORREF GetBarGradientDarkColor();
    COLORREF GetBarGradientLightColor();
    COLORREF GetMenuGradientDarkColor();
    COLORREF GetCaptionDarkColor();
    COLORREF GetMenuBarMidColor();
    COLORREF GetMenuBarLightColor();
    COLORREF GetTabGradientLightColor();
    COLORREF GetMenuHotDarkColor();
    COLORREF GetPaleColor();
    COLORREF GetPaleMidColor();
    COLORREF GetStatusDarkColor();
    COLORREF GetStatusMidColor();
    COLORREF GetStatusLightColor();
    COLORREF GetHotGradientTopColor();
    COLORREF GetHotGradientBottomColor();
    COLORREF GetCheckedGradientTopColor();
    COLORREF GetCheckedGradientBottomColor();
    COLORREF GetPressedGradientTopColor();
    COLORREF GetPressedGradientBottomColor();
    COLORREF GetDockSeparatorColor();
    COLORREF GetHeaderPressedColor();
    COLORREF GetHeaderExpandedColor();

    // Whether the visual style is in force now ("button" theme data opens); H is its
    // highlight colour (13), A its active-caption colour (2).
    BOOL IsThemed();

    void FillGradient(CDC* dc, const RECT& rect, COLORREF start, COLORREF end, BOOL vertical);
    void FillGradient4(CDC* dc, const RECT& rect, COLORREF topLeft, COLORREF topRight, COLORREF bottomLeft,
        COLORREF bottomRight);
    BOOL HasGradientFill() const { return m_pfnGradientFill != nullptr; }
    // The menu-bar gradient over `area` of a device whose origin lies at `dcOrigin` on the screen,
    // measured from the bar's parent frame.
    void FillMenuBarGradient(CDC* dc, const RECT& area, CWnd* bar, POINT dcOrigin);

    void DrawCaptionButton(CDC* target, const RECT& rect, UINT kind, BOOL dim, BOOL down, COLORREF background,
        CWnd* owner) override;

protected:
    void FillCaptionButtonBackground(CDC* dc, const RECT& local, COLORREF background, CWnd* owner) override;

private:
    // The theme colour of the given index, when themed; otherwise returns false.
    bool ThemeColor(int index, COLORREF& colour);

    HMODULE m_hMsimg32 = nullptr;
    FARPROC m_pfnGradientFill = nullptr;
    CTkUxTheme m_uxTheme;
    // The button being drawn, so its background can continue the owner's.
    const RECT* m_captionButtonRect = nullptr;
};
