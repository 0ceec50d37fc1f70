#pragma once
// The window laid over a menu-bar button while its popup is open: the menu skin draws the
// button's open frame and shadow in it, so that button and popup read as one shape. It is the
// button's rectangle, 4 pixels wider and higher for the shadow.

#include <memory>
#include <vector>

#include "platform/framework/Wnd.h"

class CTkCoolToolBar;
class CTkMenuSkin;
class CTkMenuSkinClassic;

class CTkMenuBarButtonWnd : public CWnd {
    DECLARE_DYNAMIC(CTkMenuBarButtonWnd)

public:
    // The side of the button on which the popup lies.
    static constexpr UINT PopupBelow = 1;
    static constexpr UINT PopupRight = 2;
    static constexpr UINT PopupAbove = 4;
    static constexpr UINT PopupLeft = 8;

    CTkMenuBarButtonWnd();
    ~CTkMenuBarButtonWnd() override;

    // Shows the window over the toolbar's button; false without such a button.
    BOOL Open(CTkCoolToolBar* toolbar, int button, UINT side);
    // The button's rectangle on the screen (without the shadow).
    RECT GetButtonRect() const;
    CTkMenuSkin* GetMenuSkin();

    CTkCoolToolBar* m_pToolBar = nullptr;
    int m_nButton = -1;
    UINT m_nSide = PopupBelow;
    // The screen under the shadow, read at the first paint.
    std::vector<COLORREF> m_shadowPixels;
    bool m_bShadowSaved = false;

    void OnPaint();
    BOOL OnEraseBkgnd(CDC* dc);

protected:
    DECLARE_MESSAGE_MAP()

private:
    std::unique_ptr<CTkMenuSkinClassic> OwnSkin;
};
