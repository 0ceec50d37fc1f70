#pragma once
// The element-skin interface for status bars: the paint of a SkinnedStatusBar and the three
// parts of it a skin may draw its own way. The base draws nothing.

class CDC;
class SkinnedStatusBar;

class CTkStatusbarSkin {
public:
    CTkStatusbarSkin() = default;
    virtual ~CTkStatusbarSkin() = default;
    CTkStatusbarSkin(const CTkStatusbarSkin&) = delete;
    CTkStatusbarSkin& operator=(const CTkStatusbarSkin&) = delete;

    virtual void OnPaint(SkinnedStatusBar*) { }
    virtual void DrawPanes(CDC*, SkinnedStatusBar*) { }
    virtual void DrawPaneBorders(CDC*, SkinnedStatusBar*) { }
    virtual void DrawSizeGrip(CDC*, SkinnedStatusBar*) { }
};
