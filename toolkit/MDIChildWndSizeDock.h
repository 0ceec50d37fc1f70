#pragma once
// A document window that can move its view into a sizeable bar of the frame and back.

#include "platform/base/CString.h"
#include "platform/framework/MDIChildWnd.h"
#include "toolkit/SizeViewBar.h"

class CTkMDIFrameWndSizeDock;

// Opens a context menu (the dock item's and the bar's) for owner at the screen point of a
// WM_CONTEXTMENU's lParam, destroys it and sends owner the command chosen.
void TkTrackContextMenu(HMENU menu, CWnd* owner, LPARAM at);

class CTkMDIChildWndSizeDock : public CMDIChildWnd {
    DECLARE_DYNCREATE(CTkMDIChildWndSizeDock)

public:
    CTkMDIChildWndSizeDock();
    ~CTkMDIChildWndSizeDock() override;

    // Docks the active view on a side (CBRS_ALIGN_*) or brings it back; placeBelow puts a new
    // bar just below and right of the frame's last bar. Only inside a CTkMDIFrameWndSizeDock.
    BOOL SetDocked(BOOL docked, DWORD side = CBRS_ALIGN_TOP, BOOL placeBelow = FALSE);
    // The view back in this window; the bar hidden when asked, the window shown when asked.
    BOOL Undock(BOOL showChild, BOOL hideBar);
    // The docking MDI frame this window lives in, or null.
    CTkMDIFrameWndSizeDock* GetDockFrame() const;
    // Appends the dock item (checked while docked) to a menu, after a separator when asked.
    void AppendDockItem(HMENU menu, BOOL separator);

    BOOL DestroyWindow() override;
    // Button presses end any mode; keys go through the frame's accelerators, wherever the view is.
    BOOL PreTranslateMessage(MSG* msg) override;
    BOOL OnCmdMsg(UINT nID, int nCode, void* pExtra, AFX_CMDHANDLERINFO* pHandlerInfo) override;
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

    CTkSizeViewBar ViewBar;
    // The label of the dock item of the system and context menus.
    CString DockItemText;
    BOOL Docked = FALSE;
    // The sides the view may dock on (CBRS_ALIGN_*).
    DWORD AllowedDockSides = 0xF000;
    BOOL Destroying = FALSE;
    // The document has already answered for the next close (its floating frame asked): that
    // close does not ask again.
    BOOL CloseAnswered = FALSE;

protected:
    BOOL DocumentAllowsClose(CDocument* document) override;
    // The system menu gets the dock item (a window without a view of its own has none).
    BOOL OffersDockItem = TRUE;
    BOOL Dock(DWORD side, BOOL placeBelow);
};
