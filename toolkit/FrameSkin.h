#pragma once
// What a frame skin gives a framed window: a one-pixel border and two colours.

#include "platform/base/WinTypes.h"
#include "platform/framework/Geometry.h"

class CWnd;

class CTkFrameSkin {
public:
    CTkFrameSkin() = default;
    virtual ~CTkFrameSkin() = default;
    CTkFrameSkin(const CTkFrameSkin&) = delete;
    CTkFrameSkin& operator=(const CTkFrameSkin&) = delete;

    virtual void DrawFrameBorder(CWnd* window) = 0;
    // Grows a rectangle by the border's width.
    virtual void InflateBorder(CRect& rect) = 0;
    virtual COLORREF GetFaceColor() = 0;
    virtual COLORREF GetEdgeColor() = 0;
};
