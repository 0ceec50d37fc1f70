#pragma once
// The "Classic" skin set: the system's standard look in every slot.

#include "toolkit/Skin.h"

class CTkSkinClassic : public CTkSkin {
public:
    CTkSkinClassic();
    int GetType() const override { return TypeClassic; }
};
