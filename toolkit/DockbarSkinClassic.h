/*
 * Declares the Classic skin's overrides of the dock-bar skin hooks. The skin owns its two caption
 * fonts from construction to destruction, and the font getters return pointers into it that stay
 * valid only while the skin lives.
 */
#pragma once
// The Classic dock-bar skin: raised 3D captions with "Arial" titles and system caption buttons.

#include "platform/framework/GdiObjects.h"
#include "toolkit/DockbarSkin.h"

class CTkDockbarSkinClassic : public CTkDockbarSkin {
public:
    CTkDockbarSkinClassic();
    ~CTkDockbarSkinClassic() override;

    void DrawCaption(CDC* dc, CTkSizeControlBar* bar) override;
    void DrawCloseButton(CDC* dc, CTkSizeControlBar* bar) override;
    void DrawResizeButton(CDC* dc, CTkSizeControlBar* bar) override;
    int& GetButtonGap() override { return m_nButtonGap; }
    void FillBackground(CDC* dc, const CRect& rect, CTkSizeControlBar* bar) override;
    void DrawSplitter(CDC* dc, const TkDockSplitter& splitter, CTkSizeDockBar* dockBar) override;
    void DrawNonClient(CTkSizeDockBar* dockBar) override;
    void FillDockBar(CDC* dc, CTkSizeDockBar* dockBar) override;
    void CalcClientRect(CRect& rect, CTkSizeControlBar* bar) override;
    void LayoutCaption(CTkSizeControlBar* bar) override;
    COLORREF GetBorderColor() override;

    CFont* GetTitleFont() { return &m_titleFont; }
    CFont* GetSolidCaptionFont() { return &m_solidCaptionFont; }

private:
    void DrawSystemButton(CDC* dc, CTkSizeControlBar* bar, const CRect& button, UINT kind, BOOL pushed);

    CFont m_titleFont;
    CFont m_solidCaptionFont;
    // Pixels left after each 11-pixel caption button; GetButtonGap returns it by reference, so
    // callers can change it in place.
    int m_nButtonGap = 2;
};
