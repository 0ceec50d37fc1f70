#pragma once
// A sizing bar with a gripper and a small close button in its non-client area while docked;
// the button hides the bar. Floating, the floating frame's caption takes their place.

#include "shell/logwindow/ResizableBar.h"

class CResizableBarG : public CResizableBar {
    DECLARE_DYNAMIC(CResizableBarG)

public:
    CResizableBarG();

    virtual BOOL HasGripper() const;
    void OnUpdateCmdUI(CFrameWnd* target, BOOL disableIfNoHandler) override;
    void PaintGripper(HDC dc, const CRect& windowRect) override;
    void CalcClientRect(CRect& rect, UINT dockBarId) override;

    // The close button's square in window coordinates.
    CRect CloseButtonRect() const;

    int m_cyGripper = 12;
    CPoint m_ptClose;
    BOOL m_bClosePushed = FALSE;
    BOOL m_bCloseRaised = FALSE;

protected:
    LRESULT OnNcLButtonUpMessage(WPARAM wParam, LPARAM lParam);
    LRESULT OnNcHitTestGripperMessage(WPARAM wParam, LPARAM lParam);

    DECLARE_MESSAGE_MAP()
};
