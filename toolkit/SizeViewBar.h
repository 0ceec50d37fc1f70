#pragma once
// The sizeable bar that holds a docked document window's view. Its docking behaviour is the
// size bar's; the MDI docking frames give it its view and child.

#include "toolkit/SizeControlBar.h"

class CTkMDIChildWndSizeDock;
class CTkSizeBarWrapper;

class CTkSizeViewBar : public CTkSizeControlBar {
    DECLARE_DYNAMIC(CTkSizeViewBar)

public:
    CTkSizeViewBar();
    ~CTkSizeViewBar() override;

    // The document window whose view the bar holds.
    CTkMDIChildWndSizeDock* Child = nullptr;
    CWnd* View = nullptr;
    // The window inside the docked bar that hosts the view; made when first docked.
    CTkSizeBarWrapper* Wrapper = nullptr;
    BOOL ChildWasMaximized = FALSE;
    // The bar is being closed or destroyed.
    BOOL Destroying = FALSE;
};
