#pragma once
// The MDI frame whose document windows can dock their views in sizeable bars; it treats a
// docked document as an ordinary, possibly active, document window.

#include "platform/framework/Geometry.h"
#include "platform/framework/MDIFrameWnd.h"

class CTkSizeControlBar;
class CTkMDIChildWndSizeDock;

// The command that toggles a document window's docking, and of its menu item: the registered
// message "_DOCK_MDICHILD_", taken once.
UINT TkGetDockMdiChildCommand();

class CTkMDIFrameWndSizeDock : public CMDIFrameWnd {
    DECLARE_DYNAMIC(CTkMDIFrameWndSizeDock)

public:
    CTkMDIFrameWndSizeDock();
    ~CTkMDIFrameWndSizeDock() override;

    // Floats a bar in a new floating frame at the top-left of the frame it is in now.
    void FloatBarInMiniFrame(CTkSizeControlBar* bar, DWORD style);
    // Floats a bar as a document window of the MDI area at a screen point; made with the MDI
    // docking frames, until then the bar stays where it is.
    void FloatBarInMdiChild(CTkSizeControlBar* bar, CPoint point, DWORD style, BOOL show);

    // The size bar holding the focus; cleared when that bar's window goes.
    CTkSizeControlBar* m_pActiveSizeBar = nullptr;
    CTkMDIChildWndSizeDock* ActiveDockedChild = nullptr;
    BOOL Closing = FALSE;
    // The answer to 0x45C: whether docked bars drag themselves by their caption.
    BOOL BarDrag = FALSE;
};
