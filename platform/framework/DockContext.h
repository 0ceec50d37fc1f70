#pragma once
// A docking bar's drags. StartDrag follows the mouse with an inverted frame on the desktop: a
// thin one where the bar would dock, a wide halftone one where it would float (always with
// Ctrl held); the release docks or floats the bar, Esc, the right button or a lost capture
// cancel. StartResize sizes a floating bar by its frame's border or corner. Every way out of a
// loop erases the frame and gives the capture back.

#include <functional>

#include "platform/framework/Geometry.h"
#include "platform/user/UserTypes.h"

class CControlBar;
class CDockBar;
class CFrameWnd;

class CDockContext {
public:
    explicit CDockContext(CControlBar* bar);
    virtual ~CDockContext();

    virtual void StartDrag(CPoint point);
    void Move(CPoint point);
    void EndDrag();
    virtual void ToggleDocking();
    virtual void StartResize(int hitTest, CPoint point);
    void Stretch(CPoint point);
    void EndResize();
    // Leaves the loop: the frame erased, the capture and the desktop released.
    void CancelLoop();

    // The dock bar's alignment the drag rectangles are over (0: it would float).
    DWORD CanDock();
    CDockBar* GetDockBar(DWORD dockStyle);

    CPoint m_ptLast;
    // Where the drag began: released there (and not forced to float), it changes nothing.
    CPoint m_ptStart;
    CRect m_rectLast;
    CSize m_sizeLast;
    BOOL m_bDitherLast = FALSE;
    // Where the bar would go, docked across or along, and its floating frame's rectangles.
    CRect m_rectDragHorz;
    CRect m_rectDragVert;
    CRect m_rectFrameDragHorz;
    CRect m_rectFrameDragVert;
    DWORD m_dwDockStyle = 0;
    DWORD m_dwOverDockStyle = 0;
    DWORD m_dwStyle = 0;
    BOOL m_bFlip = FALSE;
    BOOL m_bForceFrame = FALSE;
    BOOL m_bDragging = FALSE;
    int m_nHitTest = 0;
    // The last dock place and float position, for ToggleDocking and the saved bar state.
    UINT m_uMRUDockID = 0;
    CRect m_rectMRUDockPos;
    DWORD m_dwMRUFloatStyle = 0;
    CPoint m_ptMRUFloatPos;
    BOOL m_bHasFloatPos = FALSE;
    // StartResize: the rectangle the cursor asks for and the one the bar agreed to.
    CRect m_rectRequestedSize;
    CRect m_rectActualSize;

    CControlBar* m_pBar;
    CFrameWnd* m_pDockSite;

protected:
    void InitLoop();
    BOOL Track();
    // The bar's capture loop: takes the capture and hands every message to handle, the loop's
    // mouse moves with their screen point. handle answers 1 to go on, or ends the loop with what
    // it answers otherwise. A quit request ends it too (cancel, then FALSE) and is posted again for
    // the main loop; so does the capture going elsewhere.
    BOOL TrackCapture(const std::function<int(const MSG& msg, POINT screenPoint)>& handle,
                      const std::function<void()>& cancel);
    void DrawFocusRect(BOOL removeRect = FALSE);
    // Inverts a frame of size's thickness around rect's inside with brush (PATINVERT).
    static void InvertFrame(HDC dc, const CRect& rect, CSize size, HBRUSH brush);
    void UpdateState(BOOL* flag, BOOL value);

private:
    bool m_bInLoop = false;
    HDC m_hDC = nullptr;
    bool m_bLocked = false;
    HBRUSH m_hHalftone = nullptr;
    HBITMAP m_hHalftoneBits = nullptr;
};

namespace platform {
// The border a floating frame adds around its bars.
CRect FloatingFrameRect(const CRect& barRect);
} // namespace platform
