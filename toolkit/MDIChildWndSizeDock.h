#pragma once
// A document window that can move its view into a sizeable bar of the frame and back.

#include "platform/base/CString.h"
#include "platform/framework/MDIChildWnd.h"
#include "toolkit/SizeViewBar.h"

class CTkMDIChildWndSizeDock : public CMDIChildWnd {
    DECLARE_DYNCREATE(CTkMDIChildWndSizeDock)

public:
    CTkMDIChildWndSizeDock();
    ~CTkMDIChildWndSizeDock() override;

    CTkSizeViewBar ViewBar;
    // The label of the dock item of the system and context menus.
    CString DockItemText;
    BOOL Docked = FALSE;
    // The sides the view may dock on (CBRS_ALIGN_*).
    DWORD AllowedDockSides = 0xF000;
    BOOL Destroying = FALSE;
};
