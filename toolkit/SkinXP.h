#pragma once
// The "Office XP" skin set. Besides its element skins it is their colour source: every colour
// is derived from the system colours at the moment of the call (nothing is cached), so a change
// of the system colours shows at the next drawing. The Office 2003 set overrides most colours.

#include "platform/base/WinTypes.h"
#include "toolkit/Skin.h"

class CDC;
class CWnd;

class CTkSkinXP : public virtual CTkSkin {
public:
    CTkSkinXP();
    int GetType() const override { return TypeOffice; }

    // The colour interface, in slot order 0 to 18.
    virtual COLORREF GetHotColor();
    virtual COLORREF GetCheckedColor();
    virtual COLORREF GetPressedColor();
    virtual COLORREF GetHighlightBorderColor();
    virtual COLORREF GetMenuBackgroundColor();
    virtual COLORREF GetMenuBorderColor();
    virtual COLORREF GetBarBackgroundColor();
    virtual COLORREF GetDockBackgroundColor();
    virtual COLORREF GetInactiveTabTextColor();
    virtual COLORREF GetSeparatorColor();
    virtual COLORREF GetTabBorderColor();
    virtual COLORREF GetGripperColor();
    virtual COLORREF GetMiniFrameBorderColor();
    virtual COLORREF GetMiniFrameCaptionTextColor();
    virtual COLORREF GetShadowColor();
    virtual COLORREF GetMiniFrameBackgroundColor();
    virtual COLORREF GetDisabledTextColor();
    virtual COLORREF GetDisabledMenuTextColor();
    // The close, restore or minimise button (kind: DFCS_CAPTION*) of a maximised document
    // window, on a menu-bar toolbar or a docking bar's caption.
    virtual void DrawCaptionButton(CDC* target, const RECT& rect, UINT kind, BOOL dim, BOOL down,
        COLORREF background, CWnd* owner);

    // The few colours of single XP element skins.
    COLORREF GetXPMenuColor();      // offset(COLOR_BTNFACE; -8)
    COLORREF GetXPTabFaceColor();   // scale(COLOR_BTNFACE; 1.2)
    COLORREF GetXPStatusBarColor(); // offset(COLOR_BTNFACE; 17, 12, 16)

    // Rows (horizontal) or columns of two gripper-coloured lines and one window-coloured line,
    // every 4 pixels.
    void DrawGripperLines(CDC* dc, const RECT& rect, BOOL horizontal);

protected:
    // For a derived set that fills the slots with element skins of its own.
    struct NoElementSkins { };
    explicit CTkSkinXP(NoElementSkins) { }
    // The caption button's background where it is neither hot nor pressed.
    virtual void FillCaptionButtonBackground(CDC* dc, const RECT& local, COLORREF background, CWnd* owner);
};
