#pragma once
// The element-skin interface for menus. Its drawing operations come with the elements that use
// it; until then the skin sets leave this slot null.

class CTkMenuSkin {
public:
    CTkMenuSkin() = default;
    virtual ~CTkMenuSkin() = default;
    CTkMenuSkin(const CTkMenuSkin&) = delete;
    CTkMenuSkin& operator=(const CTkMenuSkin&) = delete;
};
