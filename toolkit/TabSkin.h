#pragma once
// The element-skin interface for tab strips. Its drawing operations come with the elements that use
// it; until then the skin sets leave this slot null.

class CTkTabSkin {
public:
    CTkTabSkin() = default;
    virtual ~CTkTabSkin() = default;
    CTkTabSkin(const CTkTabSkin&) = delete;
    CTkTabSkin& operator=(const CTkTabSkin&) = delete;
};
