#pragma once
// The drag tracker of sizeable bars: a thin frame where the bar would dock (split by the bars
// already in the row), a halftone frame where it would float (always with Ctrl), and a drop that
// makes room in the target row.

#include "platform/framework/DockContext.h"

class CDockBar;

class CTkDragDockContext : public CDockContext {
public:
    explicit CTkDragDockContext(CControlBar* bar);

    void StartDrag(CPoint point) override;
    void ToggleDocking() override;

    // The dock style the drag would dock with (0: float), with the dock bar found for it.
    DWORD FindDockTarget();
    void MoveTo(CPoint point);
    void DrawDragRect(BOOL removeRect = FALSE);
    void EndDragLoop();
    void Drop();
    BOOL RunLoop();

    DWORD m_dwBarStyle = 0;
    DWORD m_dwBarDockSide = 0;
    DWORD m_dwTargetStyle = 0;
    CDockBar* m_pTargetDockBar = nullptr;
    CRect m_rectCandidateHorz;
    CRect m_rectCandidateVert;
    CRect m_rectDropHorz;
    CRect m_rectDropVert;
    CRect m_rectFloatHorz;
    CRect m_rectFloatVert;
    CPoint m_ptCursorStart;
    // The rectangle the drop uses (the last drawn).
    CRect m_rectDrag;
    BOOL m_bCtrl = FALSE;

private:
    HDC m_hDesktopDC = nullptr;
    bool m_bLockedUpdates = false;
    CRect m_rectDrawn;
    bool m_bDrawnFloat = false;
    bool m_bDrawn = false;
};
