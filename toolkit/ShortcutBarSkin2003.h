#pragma once
// The shortcut bar in the Office 2003 set's colours: gradient headers, a gradient background and
// a title band; it does not animate a group's opening.

#include "toolkit/ShortcutBarSkinXP.h"

class CTkShortcutBarSkin2003 : public CTkShortcutBarSkinXP {
public:
    explicit CTkShortcutBarSkin2003(CTkSkin2003* skin);

    void FillBackground(CDC* dc, const RECT& rect, CWnd* window, BOOL useColour, COLORREF colour) override;
    void DrawGroupHeader(const DRAWITEMSTRUCT* item, CTkShortcutBarView* bar) override;
    int GetSkinType() override { return SkinType2003; }
    void DrawTitleBar(CTkShortcutBarView* bar, CDC* dc) override;

private:
    CTkSkin2003* m_pSkin2003;
};
