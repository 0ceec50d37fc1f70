#pragma once
// A document window of the MDI area that hosts a toolkit dock bar, for bars floated inside it.

#include "toolkit/MDIChildWndSizeDock.h"
#include "toolkit/SizeDockBar.h"

class CTkMDIFloatWnd : public CTkMDIChildWndSizeDock {
    DECLARE_DYNCREATE(CTkMDIFloatWnd)

public:
    CTkMDIFloatWnd();
    ~CTkMDIFloatWnd() override;

    CTkSizeDockBar DockBar{TRUE};
    // Title updates wait while the window is being built.
    BOOL Creating = FALSE;
};
