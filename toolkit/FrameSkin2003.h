#pragma once
// The Office 2003 frame skin: the XP border, with the 2003 set's dock and border colours.

#include "toolkit/FrameSkinXP.h"

class CTkSkin2003;

class CTkFrameSkin2003 : public CTkFrameSkinXP {
public:
    explicit CTkFrameSkin2003(CTkSkin2003* skin);

    COLORREF GetFaceColor() override;
    COLORREF GetEdgeColor() override;
};
