#pragma once
// The Classic mini-frame skin: the frame's default painting draws border, caption and close box.

#include "toolkit/MiniFrameSkin.h"

class CTkMiniFrameSkinClassic : public CTkMiniFrameSkin {
public:
    BOOL DrawNcArea(CTkSizableMiniDockFrameWnd* frame) override;
    // A frame holding a docked document's view bar keeps the look of that document's activation.
    LRESULT OnNcActivate(BOOL active, CTkSizableMiniDockFrameWnd* frame) override;
    void DrawCaptionBar(CTkSizableMiniDockFrameWnd* frame) override;
    int DrawCloseBox(CTkSizableMiniDockFrameWnd* frame) override;
};
