#pragma once
// The Office 2003 dock-bar skin: gradient captions with dotted grippers, and the menu-bar
// gradient behind dock bars that hold no sizeable bar.

#include "toolkit/DockbarSkinXP.h"

class CTkSkin2003;

class CTkDockbarSkin2003 : public CTkDockbarSkinXP {
public:
    explicit CTkDockbarSkin2003(CTkSkin2003* skin);

    void DrawCaption(CDC* dc, CTkSizeControlBar* bar) override;
    void FillBackground(CDC* dc, const CRect& rect, CTkSizeControlBar* bar) override;
    void DrawSplitter(CDC* dc, const TkDockSplitter& splitter, CTkSizeDockBar* dockBar) override;
    void DrawNonClient(CTkSizeDockBar* dockBar) override;
    void FillDockBar(CDC* dc, CTkSizeDockBar* dockBar) override;
    void CalcClientRect(CRect& rect, CTkSizeControlBar* bar) override;
    void LayoutCaption(CTkSizeControlBar* bar) override;

protected:
    COLORREF GetButtonBackground(CTkSizeControlBar* bar) override;

private:
    // Start to end colour over the rectangle, in software on the 9x family.
    void Gradient(CDC* dc, const RECT& rect, COLORREF start, COLORREF end, BOOL vertical);

    CTkSkin2003* m_pSkin2003 = nullptr;
};
