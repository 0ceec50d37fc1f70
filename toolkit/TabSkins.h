#pragma once
// The three tab skins. Classic leaves the painting to the control and only writes vertical tab
// texts again where visual styles would lose them; Office XP draws flat tabs off-screen with
// flat scroll arrows; Office 2003 does the same with gradients.

#include "platform/base/WinTypes.h"
#include "toolkit/TabSkin.h"

class CTkSkinXP;
class CTkSkin2003;

class CTkTabSkinClassic : public CTkTabSkin {
public:
    void OnPaint(CWnd* tab) override;
    void DrawDisplayFrame(CDC* dc, const RECT& rect) override;
};

class CTkTabSkinXP : public CTkTabSkin {
public:
    explicit CTkTabSkinXP(CTkSkinXP* skin);
    ~CTkTabSkinXP() override;
    void OnPaint(CWnd* tab) override;
    void OnPaintScrollArrows(CWnd* arrows) override;
    void DrawDisplayFrame(CDC* dc, const RECT& rect) override;
    void OnNcPaint(CWnd* tab) override;
    void AdjustTabRect(RECT& rect, int amount, CWnd* tab) override;
    void DrawItem(LPDRAWITEMSTRUCT item, CWnd* tab) override;
    void FillBackground(CDC* dc, const RECT& rect, CWnd* tab) override;
    void DrawItemBorder(LPDRAWITEMSTRUCT item, CWnd* tab) override;

protected:
    // The arrows' face; XP's is scale(COLOR_BTNFACE; 1.2).
    virtual void FillArrowFace(CDC* dc, const RECT& rect, bool bottomTabs);
    // The item's face and its text colour.
    virtual COLORREF FillItemFace(CDC* dc, const RECT& rect, bool current, bool bottomTabs);
    // Image and text of an item, in the given text colour.
    void DrawItemContent(LPDRAWITEMSTRUCT item, CWnd* tab, COLORREF text);

    CTkSkinXP* m_pSkin;
    HPEN m_shadowPen = nullptr;
    HFONT m_menuFont = nullptr;
    HBRUSH m_inactiveBrush = nullptr;
    HPEN m_inactivePen = nullptr;
};

class CTkTabSkin2003 : public CTkTabSkinXP {
public:
    explicit CTkTabSkin2003(CTkSkin2003* skin);
    void FillBackground(CDC* dc, const RECT& rect, CWnd* tab) override;

protected:
    void FillArrowFace(CDC* dc, const RECT& rect, bool bottomTabs) override;
    COLORREF FillItemFace(CDC* dc, const RECT& rect, bool current, bool bottomTabs) override;
    CTkSkin2003* m_pSkin2003;
};

// The system menu font, turned by the escapement given (tenths of a degree); the caller frees it.
HFONT TkCreateMenuFont(int escapement = 0);
