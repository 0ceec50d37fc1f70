#pragma once
// The element-skin interface for tab controls: the paint of a skinned tab control, of its
// scroll arrows and of its frame. The base draws nothing; the drawing slots (DrawItem,
// FillBackground, DrawItemBorder) are the Office skins'.

#include "platform/base/WinTypes.h"
#include "platform/user/OwnerDraw.h"

class CDC;
class CWnd;

class CTkTabSkin {
public:
    CTkTabSkin() = default;
    virtual ~CTkTabSkin() = default;
    CTkTabSkin(const CTkTabSkin&) = delete;
    CTkTabSkin& operator=(const CTkTabSkin&) = delete;

    virtual void OnPaint(CWnd*) { }
    virtual void OnPaintScrollArrows(CWnd*) { }
    virtual void DrawDisplayFrame(CDC*, const RECT&) { }
    virtual void OnNcPaint(CWnd*) { }
    virtual void AdjustTabRect(RECT&, int, CWnd*) { }
    virtual void DrawItem(LPDRAWITEMSTRUCT, CWnd*) { }
    virtual void FillBackground(CDC*, const RECT&, CWnd*) { }
    virtual void DrawItemBorder(LPDRAWITEMSTRUCT, CWnd*) { }
};
