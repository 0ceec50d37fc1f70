#pragma once
// A document window of the MDI area that hosts a toolkit dock bar, for bars floated inside it.

#include "toolkit/MDIChildWndSizeDock.h"
#include "toolkit/SizeDockBar.h"

class CTkMDIFloatWnd : public CTkMDIChildWndSizeDock {
    DECLARE_DYNCREATE(CTkMDIFloatWnd)

public:
    CTkMDIFloatWnd();
    ~CTkMDIFloatWnd() override;

    // Made hidden as a document window of the frame, with its dock bar (bar style `style`)
    // inside. On failure the object is gone.
    BOOL CreateIn(CMDIFrameWnd* frame, DWORD style);
    BOOL PreCreateWindow(CREATESTRUCTW& cs) override;
    // Sized around the dock bar's bars; the title is the dock bar's text.
    void RecalcLayout(BOOL notify = TRUE) override;
    void OnUpdateFrameTitle(BOOL addToTitle) override;
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
    // The first bar in the dock bar, or null.
    CControlBar* GetFirstBar() const;

    CTkSizeDockBar DockBar{TRUE};
    // Title updates wait while the window is being built.
    BOOL Creating = FALSE;

private:
    LRESULT OnClose();
    bool* m_pDeleted = nullptr;
    // What the dock bar adds around its bar: kept out of the bar's floating size on a resize.
    CSize m_sizeDockBorder{0, 0};
};
