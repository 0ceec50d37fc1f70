#pragma once
// The Office XP toolbar look; the Office 2003 one derives from it. Besides the toolbar-skin
// operations it draws the bar's background and each button itself (the bar never calls these;
// the Office skins and the Office 2003 menu skin do).

#include "toolkit/ToolbarSkin.h"

struct TBBUTTON;

class CTkToolbarSkinXP : public CTkToolbarSkin {
public:
    // The set whose colours the skin draws in.
    explicit CTkToolbarSkinXP(CTkSkinXP* skin) : m_pSkin(skin) { }

    void DrawGripper(CDC* dc, const CRect& rect, CTkCoolToolBar* toolbar) override;
    void FillNonClient(CDC* dc, const CRect& windowRect, CTkCoolToolBar* toolbar) override;
    void DrawSeparator(CDC* dc, const CRect& rect, CTkCoolToolBar* toolbar) override;
    void DrawDragFrame(CDC* dc, const CRect& rect, CTkCoolToolBar* toolbar) override;
    void OnCustomDraw(NMHDR* notification, LRESULT* result, CTkCoolToolBar* toolbar) override;
    void OnPaintCombo(CWnd* combo) override;
    void DrawComboBox(CWnd* combo) override;
    void DrawEditFrame(CWnd* edit) override;
    void DrawMdiButtons(CDC* dc, CTkMenuBar* menuBar) override;
    BOOL IsClassicLook() override { return 0; }

    // The bar's client background.
    virtual void FillBackground(CDC* dc, CTkCoolToolBar* toolbar);
    // One button in `rect` (client coordinates); `paintBackground` 0 leaves the background as it is.
    virtual void DrawButton(CDC* dc, TBBUTTON* button, const CRect& rect, CTkCoolToolBar* toolbar,
                            BOOL paintBackground);
    // The background under a button.
    virtual void FillButtonBackground(CDC* dc, const CRect& rect);

protected:
    CTkSkinXP* m_pSkin;
};
