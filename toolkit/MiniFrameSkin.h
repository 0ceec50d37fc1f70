#pragma once
// What a mini-frame skin draws for the toolkit's floating frame: border, caption with title and
// a close box. The Classic skin leaves all drawing to the frame's default painting.

#include "platform/base/WinTypes.h"
#include "toolkit/Forward.h"

class CTkMiniFrameSkin {
public:
    CTkMiniFrameSkin() = default;
    virtual ~CTkMiniFrameSkin() = default;
    CTkMiniFrameSkin(const CTkMiniFrameSkin&) = delete;
    CTkMiniFrameSkin& operator=(const CTkMiniFrameSkin&) = delete;

    // The whole non-client area. False: the skin drew nothing and the default painting should.
    virtual BOOL DrawNcArea(CTkSizableMiniDockFrameWnd* frame) = 0;
    // The answer to WM_NCACTIVATE.
    virtual LRESULT OnNcActivate(BOOL active, CTkSizableMiniDockFrameWnd* frame) = 0;
    virtual void DrawCaptionBar(CTkSizableMiniDockFrameWnd* frame) = 0;
    // Non-zero when the skin draws a close box of its own (even one it left out because the
    // system menu is empty); 0 when the default frame's close box is the one.
    virtual int DrawCloseBox(CTkSizableMiniDockFrameWnd* frame) = 0;
};
