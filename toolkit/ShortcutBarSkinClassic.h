#pragma once
// The shortcut bar in the system's colours: shaded 3D edges on the group's own colour.

#include "toolkit/ShortcutBarSkin.h"

class CTkShortcutBarSkinClassic : public CTkShortcutBarSkin {
public:
    COLORREF GetBackgroundColor() override;
    COLORREF GetTextColor() override;
    void DrawItemFrame(CDC* dc, const RECT& rect, BOOL hot, BOOL pressed, CTkShortcutListView* list) override;
    void FillBackground(CDC* dc, const RECT& rect, CWnd* window, BOOL useColour, COLORREF colour) override;
    void DrawGroupHeader(const DRAWITEMSTRUCT* item, CTkShortcutBarView* bar) override;
    int GetSkinType() override { return SkinTypeClassic; }
};
