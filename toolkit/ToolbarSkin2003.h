/*
 * Declares the Office 2003 toolbar skin: it inherits the XP skin's drawing and replaces the
 * gripper, frame, separator and background painting plus the hooks that pick state fills and
 * colours. It keeps its own typed pointer to the CTkSkin2003 that its constructor also passes to
 * the base.
 */
#pragma once
// The Office 2003 toolbar look: the XP skin's rules with gradients, dotted grippers and
// engraved separators, in the Office 2003 set's colours.

#include "toolkit/ToolbarSkinXP.h"

class CTkToolbarSkin2003 : public CTkToolbarSkinXP {
public:
    explicit CTkToolbarSkin2003(CTkSkin2003* skin);

    void DrawGripper(CDC* dc, const CRect& rect, CTkCoolToolBar* toolbar) override;
    void FillNonClient(CDC* dc, const CRect& windowRect, CTkCoolToolBar* toolbar) override;
    void DrawSeparator(CDC* dc, const CRect& rect, CTkCoolToolBar* toolbar) override;
    void FillBackground(CDC* dc, CTkCoolToolBar* toolbar) override;
    void DrawButton(CDC* dc, TBBUTTON* button, const CRect& rect, CTkCoolToolBar* toolbar,
                    BOOL paintBackground) override;
    void FillButtonBackground(CDC* dc, const CRect& rect) override;

protected:
    void FillStateBackground(CDC* dc, const CRect& rect, tk::ButtonLook look) override;
    COLORREF StateBorderColor() override;
    COLORREF DisabledTextColor() override;
    BOOL LiftsHotImage() override;
    void FillComboBackground(CDC* dc, const CRect& client, CWnd* combo) override;
    void FillComboButton(CDC* dc, const CRect& button, BOOL dropped) override;
    void FillEditBackground(CDC* dc, const CRect& rect, CWnd* edit) override;

private:
    // Every gradient in the skin goes through here, so the choice of the 9x software fill is made
    // in one place.
    void Gradient(CDC* dc, const CRect& rect, COLORREF start, COLORREF end, BOOL vertical);

    CTkSkin2003* m_pSkin2003;
};
