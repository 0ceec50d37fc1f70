#pragma once
// The three status-bar skins. Classic lets the control paint itself and adds the pane bitmaps;
// Office XP paints the whole bar: flat panes framed in a light colour, the key indicators
// greyed while their key is off, a grip of diagonal lines; Office 2003 paints it over the
// status gradient with engraved separators and a grip of dots.

#include "platform/base/WinTypes.h"
#include "toolkit/StatusbarSkin.h"

class CTkSkinXP;
class CTkSkin2003;

class CTkStatusbarSkinClassic : public CTkStatusbarSkin {
public:
    void OnPaint(SkinnedStatusBar* bar) override;
};

class CTkStatusbarSkinXP : public CTkStatusbarSkin {
public:
    explicit CTkStatusbarSkinXP(CTkSkinXP* skin) : m_pSkin(skin) { }
    void OnPaint(SkinnedStatusBar* bar) override;
    void DrawPanes(CDC* dc, SkinnedStatusBar* bar) override;
    void DrawPaneBorders(CDC* dc, SkinnedStatusBar* bar) override;
    void DrawSizeGrip(CDC* dc, SkinnedStatusBar* bar) override;

protected:
    // What lies under the panes; XP's is COLOR_BTNFACE.
    virtual void FillPaneBackground(CDC* dc, const RECT& rect);
    // The grip square at the right end, or false when the frame has no grip now.
    static bool GripRect(SkinnedStatusBar* bar, RECT& grip);
    CTkSkinXP* m_pSkin;
};

class CTkStatusbarSkin2003 : public CTkStatusbarSkinXP {
public:
    explicit CTkStatusbarSkin2003(CTkSkin2003* skin);
    void DrawPaneBorders(CDC* dc, SkinnedStatusBar* bar) override;
    void DrawSizeGrip(CDC* dc, SkinnedStatusBar* bar) override;
    // The top 3 rows dark to mid, the bottom 5 mid to light, mid between.
    void FillStatusGradient(CDC* dc, const RECT& rect);

protected:
    void FillPaneBackground(CDC* dc, const RECT& rect) override;
    CTkSkin2003* m_pSkin2003;
};
