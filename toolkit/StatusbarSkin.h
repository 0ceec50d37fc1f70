#pragma once
// The element-skin interface for status bars. Its drawing operations come with the elements that use
// it; until then the skin sets leave this slot null.

class CTkStatusbarSkin {
public:
    CTkStatusbarSkin() = default;
    virtual ~CTkStatusbarSkin() = default;
    CTkStatusbarSkin(const CTkStatusbarSkin&) = delete;
    CTkStatusbarSkin& operator=(const CTkStatusbarSkin&) = delete;
};
