#pragma once
// The element-skin interface for the captions and frames of sizeable docking bars. Its drawing operations come with the elements that use
// it; until then the skin sets leave this slot null.

class CTkDockbarSkin {
public:
    CTkDockbarSkin() = default;
    virtual ~CTkDockbarSkin() = default;
    CTkDockbarSkin(const CTkDockbarSkin&) = delete;
    CTkDockbarSkin& operator=(const CTkDockbarSkin&) = delete;
};
