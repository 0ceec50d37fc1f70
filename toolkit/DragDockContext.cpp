/*
 * Runs a mouse drag that docks a control bar to a side of its frame or floats it, drawing an
 * inverted outline on the desktop as feedback. StartDrag records the bar's style, builds
 * candidate, drop and float rectangles around the start point, locks desktop updates and enters
 * RunLoop. Each mouse move shifts the rectangles, asks FindDockTarget for a side and redraws the
 * outline. A left release calls Drop, while Escape or a right click ends without change; each of
 * these exits goes through EndDragLoop, which erases the outline and releases capture, the lock
 * and the desktop DC.
 */
#include "toolkit/DragDockContext.h"

#include <algorithm>

#include "platform/base/SystemMetrics.h"
#include "platform/framework/ControlBar.h"
#include "platform/framework/DockBar.h"
#include "platform/framework/FrameWnd.h"
#include "platform/framework/FrameworkMessages.h"
#include "platform/framework/MiniDockFrameWnd.h"
#include "platform/framework/WinApp.h"
#include "platform/gdi/Blits.h"
#include "platform/gdi/DeviceContext.h"
#include "platform/gdi/GdiObjects.h"
#include "platform/user/AnswerScript.h"
#include "platform/user/User.h"
#include "platform/user/WindowDC.h"
#include "toolkit/SizeControlBar.h"
#include "toolkit/SizeDockBar.h"
#include "toolkit/MDIFloatWnd.h"

namespace {

// Sent as the status-message id once the drag ends.
constexpr UINT IdleMessageId = 0xE001;
// Passed to RepositionBars with reposQuery: the bars are laid out without moving, and the
// rectangle left for the window of this id comes back in the last argument.
constexpr UINT RepositionQueryPane = 0xE900;

bool FloatsInMdiChild(CControlBar* bar)
{
    // A bar whose parent frame is a CTkMDIFloatWnd floats inside an MDI child; StartDrag and
    // ToggleDocking then do nothing.
    return bar && bar->m_hWnd && dynamic_cast<CTkMDIFloatWnd*>(bar->GetParentFrame()) != nullptr;
}

void SetMainStatus(UINT id)
{
    // Nothing is sent while there is no main window.
    if (CWnd* main = AfxGetMainWnd(); main && main->m_hWnd)
        main->SendMessage(WM_SETMESSAGESTRING, id, 0);
}

// Moves the rectangle sideways the least so the cursor's x lies inside it.
void ShiftToCursor(CRect& rect, int x)
{
    // Example: a rect from 100 to 300 with x 50 moves by -50 to 50..250; an x already inside
    // leaves it in place.
    if (x < rect.left)
        rect.OffsetRect(x - rect.left, 0);
    else if (x > rect.right)
        rect.OffsetRect(x - rect.right, 0);
}

} // namespace

CTkDragDockContext::CTkDragDockContext(CControlBar* bar) : CDockContext(bar) {}

void CTkDragDockContext::StartDrag(CPoint point)
{
    // Without a bar window nothing is set up and no loop starts.
    if (!m_pBar || !m_pBar->m_hWnd)
        return;
    // 1.
    m_dwBarStyle = m_pBar->GetBarStyle();
    m_dwBarDockSide = m_dwBarStyle & CBRS_ALIGN_ANY;
    if (FloatsInMdiChild(m_pBar))
        return;
    m_pDockSite = m_pBar->GetDockingFrame();
    if (!m_pDockSite)
        return;
    m_dwDockStyle = m_pBar->m_dwDockStyle;
    // 2.
    if ((m_dwDockStyle & CBRS_ALIGN_ANY) == CBRS_ALIGN_ANY)
        SetMainStatus(IDS_TK_SIZEBAR_DRAG_HINT);
    // 3.
    MSG msg;
    // Pending paints are dispatched before the desktop is locked, so windows are drawn before
    // outlines are inverted over them.
    while (::PeekMessageW(&msg, nullptr, WM_PAINT, WM_PAINT, PM_REMOVE))
        ::DispatchMessageW(&msg);
    // 4.
    m_rectDrawn.SetRectEmpty();
    // The outline state is cleared so the first DrawDragRect erases nothing; Ctrl starts released,
    // and m_ptCursorStart stays fixed so Drop can tell a click that never moved.
    m_bDrawn = false;
    m_bCtrl = FALSE;
    m_ptStart = point;
    m_ptLast = point;
    m_ptCursorStart = point;
    // 5. The frame's client area without its bars, widened by visible side dock bars.
    CRect client;
    // client receives the area the frame leaves after its bars, in frame client coordinates,
    // before the conversion to screen coordinates.
    m_pDockSite->RepositionBars(0, 0xFFFF, RepositionQueryPane, reposQuery, &client);
    m_pDockSite->ClientToScreen(&client);
    for (UINT id : {AFX_IDW_DOCKBAR_LEFT, AFX_IDW_DOCKBAR_RIGHT}) {
        CControlBar* side = m_pDockSite->GetControlBar(id);
        // Only visible side dock bars widen the area, each by its full width, so a horizontal
        // candidate reaches across them.
        if (side && side->m_hWnd && side->IsWindowVisible()) {
            CRect r;
            side->GetWindowRect(&r);
            if (id == AFX_IDW_DOCKBAR_LEFT)
                client.left -= r.Width();
            else
                client.right += r.Width();
        }
    }
    CRect barRect;
    m_pBar->GetWindowRect(&barRect);
    CSize horz = m_pBar->CalcFixedLayout(FALSE, TRUE);
    CSize vert = m_pBar->CalcFixedLayout(FALSE, FALSE);
    // Size bars supply their stored docked sizes in place of the fixed layout.
    if (auto* sizeBar = dynamic_cast<CTkSizeControlBar*>(m_pBar)) {
        horz = sizeBar->HorzDockSize;
        vert = sizeBar->VertDockSize;
    }
    // Candidates span the whole widened client along their length and keep the bar's top or left
    // across it, which is why MoveTo shifts each one only across.
    m_rectCandidateHorz = CRect(client.left, barRect.top, client.right, barRect.top + horz.cy);
    m_rectCandidateVert = CRect(barRect.left, client.top, barRect.left + vert.cx, client.bottom);
    // A docked length within 16 pixels of the full client is cut to a third, e.g. client width
    // 1200 and horz.cx 1190 gives 400; the candidates above already took their lengths from the
    // client, so only the drop rects change.
    if (horz.cx >= client.Width() - 16)
        horz.cx = client.Width() / 3;
    if (vert.cy >= client.Height() - 16)
        vert.cy = client.Height() / 3;
    m_rectDropHorz = CRect(barRect.TopLeft(), horz);
    m_rectDropVert = CRect(barRect.TopLeft(), vert);
    // 6. The float rectangles are the floating frame's window around the bar's floating size.
    CSize floatSize = m_pBar->CalcFixedLayout(FALSE, TRUE);
    if (auto* sizeBar = dynamic_cast<CTkSizeControlBar*>(m_pBar))
        floatSize = sizeBar->FloatSize;
    m_rectFloatHorz = platform::FloatingFrameRect(CRect(barRect.TopLeft(), floatSize));
    // The vertical float rectangle swaps the floating size's width and height.
    m_rectFloatVert = platform::FloatingFrameRect(CRect(barRect.TopLeft(), CSize(floatSize.cy, floatSize.cx)));
    // 7.
    for (CRect* rect : {&m_rectCandidateHorz, &m_rectCandidateVert, &m_rectDropHorz, &m_rectDropVert, &m_rectFloatHorz,
                        &m_rectFloatVert})
        ShiftToCursor(*rect, point.x);
    // 8.
    HWND desktop = ::GetDesktopWindow();
    // Locking the desktop keeps other windows from painting over the outline; DCX_LOCKWINDOWUPDATE
    // lets this DC draw while the lock holds and is requested only if locking succeeded.
    m_bLockedUpdates = LockWindowUpdate(desktop) != FALSE;
    m_hDesktopDC = ::GetDCEx(desktop, nullptr, DCX_WINDOW | DCX_CACHE | (m_bLockedUpdates ? DCX_LOCKWINDOWUPDATE : 0));
    // 9.
    m_dwTargetStyle = FindDockTarget();
    DrawDragRect();
    RunLoop();
}

DWORD CTkDragDockContext::FindDockTarget()
{
    // The target is cleared first, so a zero result never leaves a dock bar behind; holding Ctrl
    // forces floating.
    m_pTargetDockBar = nullptr;
    if (m_bCtrl || !m_pDockSite)
        return 0;
    DWORD style = 0;
    CRect candidate;
    // Checks the allowed sides in top, bottom, left, right order and takes the first visible dock
    // bar whose zone meets rect.
    auto touching = [this](const CRect& rect, DWORD sides) -> DWORD {
        for (DWORD side : {CBRS_ALIGN_TOP, CBRS_ALIGN_BOTTOM, CBRS_ALIGN_LEFT, CBRS_ALIGN_RIGHT}) {
            if (!(sides & side) || !(m_dwDockStyle & side))
                continue;
            CDockBar* dock = GetDockBar(side);
            if (!dock || !dock->m_hWnd || !dock->IsWindowVisible())
                continue;
            // Each zone reaches at least 8 pixels inward from the frame side, so an empty top dock
            // bar with top and bottom at 50 catches rects reaching y 50 to 58.
            CRect zone;
            dock->GetWindowRect(&zone);
            // An empty dock bar still catches a rectangle reaching its edge.
            if (side == CBRS_ALIGN_TOP)
                zone.bottom = std::max<LONG>(zone.bottom, zone.top + 8);
            else if (side == CBRS_ALIGN_BOTTOM)
                zone.top = std::min<LONG>(zone.top, zone.bottom - 8);
            else if (side == CBRS_ALIGN_LEFT)
                zone.right = std::max<LONG>(zone.right, zone.left + 8);
            else
                zone.left = std::min<LONG>(zone.left, zone.right - 8);
            CRect common;
            if (common.IntersectRect(zone, rect)) {
                m_pTargetDockBar = dock;
                return side;
            }
        }
        return 0;
    };
    // The horizontal candidate is tried against the top and bottom bars first, and the vertical
    // one against left and right only if that finds nothing.
    if (m_dwDockStyle & CBRS_ORIENT_HORZ)
        style = touching(m_rectCandidateHorz, CBRS_ORIENT_HORZ);
    if (!style && (m_dwDockStyle & CBRS_ORIENT_VERT))
        style = touching(m_rectCandidateVert, CBRS_ORIENT_VERT);
    if (!style)
        return 0;
    bool horz = (style & CBRS_ORIENT_HORZ) != 0;
    candidate = horz ? m_rectCandidateHorz : m_rectCandidateVert;
    CRect cursorRect = horz ? m_rectDropHorz : m_rectDropVert;
    m_rectDrag = candidate;
    // When a size dock bar already holds other bars in the row under the drop rect, the outline
    // shrinks to an equal share from the drop rect's start, e.g. candidate width 900 with 2 others
    // gives 300.
    if (auto* sizeDock = dynamic_cast<CTkSizeDockBar*>(m_pTargetDockBar)) {
        if (int others = sizeDock->CountOtherBarsInRow(m_pBar, cursorRect)) {
            m_rectDrag = cursorRect;
            if (horz)
                m_rectDrag.right = m_rectDrag.left + candidate.Width() / (others + 1);
            else
                m_rectDrag.bottom = m_rectDrag.top + candidate.Height() / (others + 1);
        }
    }
    return style;
}

void CTkDragDockContext::MoveTo(CPoint point)
{
    // The drop and float rectangles follow the cursor fully; each candidate moves only across,
    // since it already spans the client along its length.
    CSize delta = point - m_ptLast;
    m_ptLast = point;
    m_rectDropHorz.OffsetRect(delta);
    m_rectDropVert.OffsetRect(delta);
    m_rectFloatHorz.OffsetRect(delta);
    m_rectFloatVert.OffsetRect(delta);
    m_rectCandidateHorz.OffsetRect(0, delta.cy);
    m_rectCandidateVert.OffsetRect(delta.cx, 0);
    m_dwTargetStyle = FindDockTarget();
    DrawDragRect();
}

void CTkDragDockContext::DrawDragRect(BOOL removeRect)
{
    CRect rect;
    bool floating = false;
    // A dock outline is a 1-pixel frame inset by 1 inside the docking rect; a float outline uses
    // the horizontal float rectangle with the frame-border thickness.
    if (!removeRect) {
        if (m_dwTargetStyle) {
            rect = m_rectDrag;
            rect.DeflateRect(1, 1);
        } else {
            rect = m_rectFloatHorz;
            floating = true;
        }
        // An unchanged outline is not redrawn, since erasing it and drawing it again would only
        // make it flicker.
        if (m_bDrawn && rect.EqualRect(m_rectDrawn) && floating == m_bDrawnFloat)
            return;
    }
    HBRUSH white = static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH));
    static const WORD checker[8] = {0x5555, 0xAAAA, 0x5555, 0xAAAA, 0x5555, 0xAAAA, 0x5555, 0xAAAA};
    HBITMAP bits = CreateBitmap(8, 8, 1, 1, checker);
    HBRUSH halftone = CreatePatternBrush(bits);
    // Float frames are the system frame width minus one in each direction, and never less than one
    // pixel.
    CSize floatFrame(std::max(1, GetSystemMetrics(SM_CXFRAME) - 1), std::max(1, GetSystemMetrics(SM_CYFRAME) - 1));
    if (m_hDesktopDC) {
        // A monochrome pattern brush takes its colours from the DC's text and background colours,
        // fixed here to black and white.
        SetTextColor(m_hDesktopDC, RGB(0, 0, 0));
        SetBkColor(m_hDesktopDC, RGB(255, 255, 255));
    }
    // The previous outline is erased by inverting it again with the thickness and brush it was
    // drawn with, read from m_bDrawnFloat before that flag is updated below.
    if (m_bDrawn)
        InvertFrame(m_hDesktopDC, m_rectDrawn, m_bDrawnFloat ? floatFrame : CSize(1, 1), m_bDrawnFloat ? halftone : white);
    if (!removeRect)
        InvertFrame(m_hDesktopDC, rect, floating ? floatFrame : CSize(1, 1), floating ? halftone : white);
    // GdiFlush sends the batched drawing out before the brush and bitmap are deleted.
    GdiFlush();
    // The brush and its bitmap live only for this drawing.
    DeleteObject(halftone);
    DeleteObject(bits);
    // After a removal the state records that nothing is drawn, so a later call erases nothing.
    m_bDrawn = !removeRect;
    m_rectDrawn = removeRect ? CRect() : rect;
    m_bDrawnFloat = floating;
}

void CTkDragDockContext::EndDragLoop()
{
    // A repeat call releases nothing twice: the lock flag and DC handle are cleared, and once the
    // outline is gone the erase inverts nothing.
    DrawDragRect(TRUE);
    // Capture is released only if the bar still holds it.
    if (m_pBar && m_pBar->m_hWnd && ::GetCapture() == m_pBar->m_hWnd)
        ::ReleaseCapture();
    if (m_bLockedUpdates) {
        LockWindowUpdate(nullptr);
        m_bLockedUpdates = false;
    }
    if (m_hDesktopDC) {
        ::ReleaseDC(::GetDesktopWindow(), m_hDesktopDC);
        m_hDesktopDC = nullptr;
    }
    SetMainStatus(IdleMessageId);
}

BOOL CTkDragDockContext::RunLoop()
{
    // Escape and a right click end the drag through EndDragLoop and return FALSE without docking;
    // the second callable also runs EndDragLoop.
    return TrackCapture(
        [this](const MSG& msg, POINT point) -> int {
            switch (msg.message) {
            case WM_MOUSEMOVE:
                MoveTo(point);
                return 1;
            case WM_KEYDOWN:
                // The m_bCtrl check acts once per press despite key repeat: Ctrl turns docking off
                // and redraws as a float outline, and releasing it restores the dock target.
                if (msg.wParam == VK_CONTROL && !m_bCtrl) {
                    m_bCtrl = TRUE;
                    m_dwTargetStyle = FindDockTarget();
                    DrawDragRect();
                } else if (msg.wParam == VK_ESCAPE) {
                    EndDragLoop();
                    return FALSE;
                }
                return 1;
            case WM_KEYUP:
                if (msg.wParam == VK_CONTROL && m_bCtrl) {
                    m_bCtrl = FALSE;
                    m_dwTargetStyle = FindDockTarget();
                    DrawDragRect();
                }
                return 1;
            case WM_LBUTTONUP:
                Drop();
                return TRUE;
            case WM_RBUTTONDOWN:
                EndDragLoop();
                return FALSE;
            default:
                ::DispatchMessageW(&msg);
                return 1;
            }
        },
        [this] { EndDragLoop(); });
}

void CTkDragDockContext::Drop()
{
    EndDragLoop();
    // A release at the start point, or after the bar's window is gone, changes nothing.
    if (!m_pBar->m_hWnd || !m_pDockSite || m_ptLast == m_ptCursorStart)
        return;
    if (!m_dwTargetStyle) {
        // Floating records the float position and style as the most recent, keeping
        // CBRS_FLOAT_MULTI from the dock style, and then notifies the bar with
        // WM_TK_SIZEBAR_FLOATED.
        m_ptMRUFloatPos = m_rectFloatHorz.TopLeft();
        m_bHasFloatPos = TRUE;
        m_dwMRUFloatStyle = CBRS_ALIGN_TOP | (m_dwDockStyle & CBRS_FLOAT_MULTI);
        m_pDockSite->FloatControlBar(m_pBar, m_ptMRUFloatPos, m_dwMRUFloatStyle);
        m_pBar->SendMessage(WM_TK_SIZEBAR_FLOATED, 0, 0);
        if (CFrameWnd* frame = m_pBar->GetParentFrame(); frame && frame != m_pDockSite)
            frame->ModifyStyle(0, 1);
        return;
    }
    CDockBar* dock = GetDockBar(m_dwTargetStyle);
    if (!dock)
        return;
    CDockBar* previous = m_pBar->m_pDockBar;
    UINT signature = 0;
    // The old dock bar's row signature is read before docking so it can be compared afterwards.
    if (auto* previousSize = dynamic_cast<CTkSizeDockBar*>(previous))
        signature = previousSize->GetRowSignature();
    if (auto* sizeBar = dynamic_cast<CTkSizeControlBar*>(m_pBar)) {
        // The outline's size becomes the size bar's stored docked size for that orientation.
        if (m_dwTargetStyle & CBRS_ORIENT_HORZ)
            sizeBar->HorzDockSize = m_rectDrag.Size();
        else
            sizeBar->VertDockSize = m_rectDrag.Size();
    }
    // The dock bar's id and the outline are kept as the most recent docking place.
    m_uMRUDockID = static_cast<UINT>(dock->GetDlgCtrlID());
    m_rectMRUDockPos = m_rectDrag;
    CRect rect = m_rectDrag;
    m_pDockSite->DockControlBar(m_pBar, dock, &rect);
    // MakeRoomFor runs when the bar lands on a different dock bar or the target's row signature
    // has changed, not when both stay the same.
    if (auto* target = dynamic_cast<CTkSizeDockBar*>(dock))
        if (target != previous || target->GetRowSignature() != signature)
            target->MakeRoomFor(m_pBar);
    m_pDockSite->RecalcLayout();
}

void CTkDragDockContext::ToggleDocking()
{
    if (FloatsInMdiChild(m_pBar))
        return;
    CDockContext::ToggleDocking();
}
