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
    // Floats a bar as a document window of the MDI area at a screen point, kept inside the
    // area; a bar floating alone in such a window only moves it. Throws CResourceException when
    // the window cannot be made.
    void FloatBarInMdiChild(CTkSizeControlBar* bar, CPoint point, DWORD style, BOOL show);

    // The active docked document window when there is one, else the MDI client's active one.
    CMDIChildWnd* GetActiveChild() const;
    // Makes a document window the active one, docked or not.
    void ActivateChild(CMDIChildWnd* child);
    // After an activation change: only the active document window looks active; layout and
    // title follow it.
    void OnActiveChildChanged();
    // A document window or size bar that goes is forgotten.
    void ForgetChild(CTkMDIChildWndSizeDock* child);
    // A control-bar id no bar of the frame has, for a new view bar.
    UINT NewViewBarId();
    // Undocks every docked document window without showing it.
    void UndockAll();

    BOOL PreTranslateMessage(MSG* msg) override;
    void OnUpdateFrameTitle(BOOL addToTitle) override;
    void RecalcLayout(BOOL notify = TRUE) override;
    void BeforeCloseAllDocuments() override;
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

    void OnWindowNewForActive();
    BOOL OnBarCheckViewBar(UINT id);

    // The size bar holding the focus; cleared when that bar's window goes.
    CTkSizeControlBar* m_pActiveSizeBar = nullptr;
    CTkMDIChildWndSizeDock* ActiveDockedChild = nullptr;
    BOOL Closing = FALSE;
    // The answer to 0x45C: whether docked bars drag themselves by their caption.
    BOOL BarDrag = FALSE;
    // A document window is being taken out: the caption waits.
    BOOL TitleFrozen = FALSE;

protected:
    // The active document window, docked or not.
    CMDIChildWnd* ActiveChildForCommands() const override;

    DECLARE_MESSAGE_MAP()

private:
    BOOL m_bDestroying = FALSE;
};
