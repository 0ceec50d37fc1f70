/*
 * Declares the classic toolbar skin, which overrides the toolbar skin's hooks for grippers, the
 * non-client area, separators, drag frames, custom draw, combo and edit frames and MDI buttons in
 * system colours and 3D edges.
 */
#pragma once
// The system's standard toolbar look: system colours and 3D edges.

#include "toolkit/ToolbarSkin.h"

class CTkToolbarSkinClassic : public CTkToolbarSkin {
public:
    void DrawGripper(CDC* dc, const CRect& rect, CTkCoolToolBar* toolbar) override;
    void FillNonClient(CDC* dc, const CRect& windowRect, CTkCoolToolBar* toolbar) override;
    void DrawSeparator(CDC* dc, const CRect& rect, CTkCoolToolBar* toolbar) override;
    void DrawDragFrame(CDC* dc, const CRect& rect, CTkCoolToolBar* toolbar) override;
    void OnCustomDraw(NMHDR* notification, LRESULT* result, CTkCoolToolBar* toolbar) override;
    void OnPaintCombo(CWnd* combo) override;
    void DrawComboBox(CWnd* combo) override;
    void DrawEditFrame(CWnd* edit) override;
    void DrawMdiButtons(CDC* dc, CTkMenuBar* menuBar) override;
    // Answers 1, where the Office XP skin answers 0.
    BOOL IsClassicLook() override { return 1; }
};
