#pragma once
// The shortcut bar in the Office XP set's colours: flat frames in the highlight border.

#include "toolkit/ShortcutBarSkin.h"

class CTkShortcutBarSkinXP : public CTkShortcutBarSkin {
public:
    explicit CTkShortcutBarSkinXP(CTkSkinXP* skin) : m_pSkin(skin) { }

    COLORREF GetBackgroundColor() override;
    COLORREF GetTextColor() override;
    void DrawItemFrame(CDC* dc, const RECT& rect, BOOL hot, BOOL pressed, CTkShortcutListView* list) override;
    void FillBackground(CDC* dc, const RECT& rect, CWnd* window, BOOL useColour, COLORREF colour) override;
    void DrawGroupHeader(const DRAWITEMSTRUCT* item, CTkShortcutBarView* bar) override;
    int GetSkinType() override { return SkinTypeXP; }

protected:
    CTkSkinXP* m_pSkin;
};
