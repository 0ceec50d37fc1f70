#pragma once
// The element-skin interface for floating mini frames. Its drawing operations come with the elements that use
// it; until then the skin sets leave this slot null.

class CTkMiniFrameSkin {
public:
    CTkMiniFrameSkin() = default;
    virtual ~CTkMiniFrameSkin() = default;
    CTkMiniFrameSkin(const CTkMiniFrameSkin&) = delete;
    CTkMiniFrameSkin& operator=(const CTkMiniFrameSkin&) = delete;
};
