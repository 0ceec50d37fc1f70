#pragma once
// The Office XP mini-frame skin (the Office 2003 set uses it too): a flat shadowed border with
// rounded inner corners, a caption band with a bold title and a flat close box.

#include "platform/framework/GdiObjects.h"
#include "toolkit/MiniFrameSkin.h"

class CTkSkinXP;
class CWnd;

class CTkMiniFrameSkinXP : public CTkMiniFrameSkin {
public:
    explicit CTkMiniFrameSkinXP(CTkSkinXP* skin);
    ~CTkMiniFrameSkinXP() override;

    BOOL DrawNcArea(CTkSizableMiniDockFrameWnd* frame) override;
    LRESULT OnNcActivate(BOOL active, CTkSizableMiniDockFrameWnd* frame) override;
    void DrawCaptionBar(CTkSizableMiniDockFrameWnd* frame) override;
    int DrawCloseBox(CTkSizableMiniDockFrameWnd* frame) override;

    // The caption band in window coordinates.
    static CRect GetCaptionRect(CWnd* frame);
    // The close box at the caption's right end, in window coordinates.
    static CRect GetCloseBoxRect(CWnd* frame);
    CFont* GetCaptionFont() { return &m_captionFont; }

private:
    CTkSkinXP* m_pSkin = nullptr;
    CFont m_captionFont;
};
