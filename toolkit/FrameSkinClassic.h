#pragma once
// The Classic frame skin: no border of its own, the system's face and shadow colours.

#include "toolkit/FrameSkin.h"

class CTkFrameSkinClassic : public CTkFrameSkin {
public:
    void DrawFrameBorder(CWnd* window) override;
    void InflateBorder(CRect& rect) override;
    COLORREF GetFaceColor() override;
    COLORREF GetEdgeColor() override;
};
