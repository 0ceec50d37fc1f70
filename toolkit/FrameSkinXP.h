#pragma once
// The Office XP frame skin: a one-pixel border in the set's tab border colour.

#include "toolkit/FrameSkin.h"

class CTkSkinXP;

class CTkFrameSkinXP : public CTkFrameSkin {
public:
    explicit CTkFrameSkinXP(CTkSkinXP* skin)
        : m_pSkin(skin)
    {
    }

    void DrawFrameBorder(CWnd* window) override;
    void InflateBorder(CRect& rect) override;
    COLORREF GetFaceColor() override;
    COLORREF GetEdgeColor() override;

protected:
    CTkSkinXP* m_pSkin = nullptr;
};
