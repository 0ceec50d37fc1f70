#pragma once
// What a dock-bar skin draws for a sizeable docking bar and the dock bars holding such bars: the
// caption with its title, gripper and two caption buttons (close, maximise/restore), the
// splitters between docked bars and the backgrounds. It also lays out the caption and button
// rectangles and computes the client rectangle that remains.
//
// The skins read and write these members of the bar: the window rectangle and the dock style
// (CBRS_FLOATING, top/bottom alignment 0xA000), BarFlags (0x20 no caption, 0x40 no close
// button, 0x80 no maximise button, 0x100 no title, 0x200 solid caption), Active, Maximized,
// PressedButton (-3 close, -2 maximise/restore), CaptionRect, CloseButtonRect, MaxButtonRect
// (the bar's client coordinates, so the caption lies at negative ones), HasGripper, and the
// virtuals DrawBorders and CanMaximize.

#include "platform/base/WinTypes.h"
#include "platform/framework/Geometry.h"
#include "toolkit/Forward.h"

class CDC;

// A splitter between two bars of a dock bar, as the dock bar hands it to the skin.
struct TkDockSplitter {
    static constexpr int Vertical = 1;   // between bars side by side
    static constexpr int Horizontal = 2; // between bars one above the other
    CRect rect;
    int orientation = Vertical;
};

class CTkDockbarSkin {
public:
    CTkDockbarSkin() = default;
    virtual ~CTkDockbarSkin() = default;
    CTkDockbarSkin(const CTkDockbarSkin&) = delete;
    CTkDockbarSkin& operator=(const CTkDockbarSkin&) = delete;

    // The caption, title and gripper, into the bar's window device.
    virtual void DrawCaption(CDC* dc, CTkSizeControlBar* bar) = 0;
    virtual void DrawCloseButton(CDC* dc, CTkSizeControlBar* bar) = 0;
    virtual void DrawResizeButton(CDC* dc, CTkSizeControlBar* bar) = 0;
    // The gap in pixels left after each caption button.
    virtual int& GetButtonGap() = 0;
    // The bar's non-client background (window coordinates).
    virtual void FillBackground(CDC* dc, const CRect& rect, CTkSizeControlBar* bar) = 0;
    virtual void DrawSplitter(CDC* dc, const TkDockSplitter& splitter, CTkSizeDockBar* dockBar) = 0;
    // The dock bar's whole non-client area, through its own window device.
    virtual void DrawNonClient(CTkSizeDockBar* dockBar) = 0;
    virtual void FillDockBar(CDC* dc, CTkSizeDockBar* dockBar) = 0;
    // The window rectangle (client coordinates) in, the client rectangle out.
    virtual void CalcClientRect(CRect& rect, CTkSizeControlBar* bar) = 0;
    // The caption and button rectangles, after the bar's frame changed.
    virtual void LayoutCaption(CTkSizeControlBar* bar) = 0;
    // The frame drawn around a bar's client area when it asks for one.
    virtual COLORREF GetBorderColor() = 0;
};
