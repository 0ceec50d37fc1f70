#pragma once
// The sizeable bar that holds a docked document window's view: in its wrapper while docked,
// directly inside while floating. Closing the bar closes the document window.

#include "toolkit/SizeBarWrapper.h"
#include "toolkit/SizeControlBar.h"

class CTkMDIChildWndSizeDock;

// The bar's flags: a context menu, and a caption that shows whether the bar is active.
constexpr DWORD TKSCB_VIEW_BAR_FLAGS = TKSCB_CONTEXT_MENU | TKSCB_SYSTEM_CAPTION_COLOURS;
// The bar's activation: wParam active, lParam 1 (from the frame), 2 (the wrapper) or 3 (the
// floating frame).
constexpr UINT WM_TK_VIEWBAR_ACTIVATE = 0x80B6;

class CTkSizeViewBar : public CTkSizeControlBar {
    DECLARE_DYNAMIC(CTkSizeViewBar)

public:
    CTkSizeViewBar();
    ~CTkSizeViewBar() override;

    void OnSizeChanged(int cx, int cy, BOOL floating, UINT changes) override;
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
    // While docked, the view inside belongs to its document window, not to the main frame.
    CFrameWnd* GetFrameForContents() const override;
    // The view where the bar's state wants it (in the bar while floating, else in the wrapper),
    // filling its host; it gets the focus when its document window is the active one.
    void PlaceView();
    // The view over its host's whole client area.
    void FitView();

    // The document window whose view the bar holds.
    CTkMDIChildWndSizeDock* Child = nullptr;
    CWnd* View = nullptr;
    // The window inside the docked bar that hosts the view; made when first docked.
    CTkSizeBarWrapper Wrapper;
    BOOL ChildWasMaximized = FALSE;
    // The bar is being closed or destroyed.
    BOOL Destroying = FALSE;

private:
    LRESULT OnActivateMessage(WPARAM active, LPARAM source);
    // Destroyed while its document window lived on docked: that window closes too.
    BOOL m_bCloseChild = FALSE;
};
