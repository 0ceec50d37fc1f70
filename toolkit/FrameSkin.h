#pragma once
// The element-skin interface for frame windows. Its drawing operations come with the elements that use
// it; until then the skin sets leave this slot null.

class CTkFrameSkin {
public:
    CTkFrameSkin() = default;
    virtual ~CTkFrameSkin() = default;
    CTkFrameSkin(const CTkFrameSkin&) = delete;
    CTkFrameSkin& operator=(const CTkFrameSkin&) = delete;
};
