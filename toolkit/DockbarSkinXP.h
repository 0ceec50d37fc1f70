#pragma once
// The Office XP dock-bar skin: flat captions with "Tahoma BOLD" titles, line grippers and the
// set's flat caption buttons. Office 2003 draws on from here.

#include "platform/framework/GdiObjects.h"
#include "toolkit/DockbarSkin.h"

class CTkSkinXP;

class CTkDockbarSkinXP : public CTkDockbarSkin {
public:
    explicit CTkDockbarSkinXP(CTkSkinXP* skin);
    ~CTkDockbarSkinXP() override;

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

protected:
    // A splitter filled with `face` (never below 8000) and a line of `line` through its middle.
    void DrawFlatSplitter(CDC* dc, const TkDockSplitter& splitter, COLORREF face, COLORREF line);
    void DrawButton(CDC* dc, CTkSizeControlBar* bar, const CRect& button, UINT kind, BOOL dim, BOOL down);
    // The colour behind a caption button where it is neither hot nor pressed.
    virtual COLORREF GetButtonBackground(CTkSizeControlBar* bar);
    // Fills the dock bar's window less its client area with a colour, through its window device.
    void FillNonClientSolid(CTkSizeDockBar* dockBar, COLORREF colour);

    CTkSkinXP* m_pSkin = nullptr;
    CFont m_titleFont;
    int m_nButtonGap = 3;
};
