#pragma once
// The Office XP toolbar look; the Office 2003 one derives from it. Besides the toolbar-skin
// operations it draws the bar's background and each button itself (the bar never calls these;
// the Office skins and the Office 2003 menu skin do).

#include "platform/base/CString.h"
#include "platform/framework/Geometry.h"
#include "toolkit/ToolbarSkin.h"
#include "toolkit/ToolbarSkinDrawing.h"

struct TBBUTTON;
struct NMTBCUSTOMDRAW;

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
    // The gripper's place in the bar's gripper rectangle.
    static CRect GripperRect(const CRect& rect, CTkCoolToolBar* toolbar);
    // Sends the frame the toolbar's custom drawing first; true when the frame drew it.
    static BOOL OfferToFrame(NMTBCUSTOMDRAW* customDraw, LRESULT* result, CTkCoolToolBar* toolbar);
    // What the 2003 skin draws differently: backgrounds as gradients, another border and
    // disabled colour, and a hot image that is not lifted.
    virtual void FillStateBackground(CDC* dc, const CRect& rect, tk::ButtonLook look);
    virtual COLORREF StateBorderColor();
    virtual COLORREF DisabledTextColor();
    virtual BOOL LiftsHotImage();
    virtual void FillComboBackground(CDC* dc, const CRect& client, CWnd* combo);
    virtual void FillComboButton(CDC* dc, const CRect& button, BOOL dropped);
    virtual void FillEditBackground(CDC* dc, const CRect& rect, CWnd* edit);
    // The image's rectangle (empty without an image).
    CRect DrawButtonImage(CDC* dc, const TBBUTTON& button, const CRect& rect, CTkCoolToolBar* toolbar,
                          tk::ButtonLook look);
    void DrawButtonText(CDC* dc, const TBBUTTON& button, const CRect& rect, const CRect& image,
                        CTkCoolToolBar* toolbar, COLORREF colour);
    static CString ButtonText(const TBBUTTON& button, CTkCoolToolBar* toolbar);
    static BOOL HasText(const TBBUTTON& button, CTkCoolToolBar* toolbar);

    CTkSkinXP* m_pSkin;
};
