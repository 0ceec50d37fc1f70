/*
 * Runs the mouse loops that drag a docking bar to a new place or resize a floating one, drawing an
 * inverted outline on the desktop as the mouse moves. StartDrag and StartResize set up the drag
 * rectangles, InitLoop locks the desktop and takes its DC and a halftone brush, and Track pumps
 * messages through TrackCapture. Each mouse move goes to Move or Stretch, which update the
 * rectangles; CanDock then picks the dock bar under them, and DrawFocusRect erases the old outline
 * before drawing the new one. EndDrag docks or floats the bar through the frame, and EndResize
 * commits the bar's layout and moves its floating frame. CancelLoop gives back what InitLoop took,
 * and it does nothing once the loop has ended.
 */
#include "platform/framework/DockContext.h"

#include <algorithm>

#include "platform/base/SystemMetrics.h"
#include "platform/framework/ControlBar.h"
#include "platform/framework/DockBar.h"
#include "platform/framework/FrameWnd.h"
#include "platform/framework/MiniDockFrameWnd.h"
#include "platform/gdi/Blits.h"
#include "platform/gdi/DeviceContext.h"
#include "platform/gdi/GdiObjects.h"
#include "platform/user/AnswerScript.h"
#include "platform/user/User.h"
#include "platform/user/WindowDC.h"

namespace platform {
// AdjustWindowRectEx grows the rectangle outward by the border of the floating frame's styles.
// Given an empty rectangle, the result's width and height are the border alone, which Stretch and
// EndResize use as margins.
CRect FloatingFrameRect(const CRect& barRect)
{
    CRect frame = barRect;
    ::AdjustWindowRectEx(frame, CMiniDockFrameWnd::WindowStyle, FALSE, CMiniDockFrameWnd::WindowExStyle);
    return frame;
}
} // namespace platform

namespace {
// The bar's control id is what a dock bar keeps as a placeholder, so FindPlaceholder looks the bar
// up by it.
UINT BarId(const CControlBar* bar) { return static_cast<UINT>(::GetDlgCtrlID(bar->m_hWnd)); }

// A corner hit counts for both of its edges: HTTOPLEFT passes HitsLeft and HitsTop.
bool HitsLeft(int hit) { return hit == HTLEFT || hit == HTTOPLEFT || hit == HTBOTTOMLEFT; }
bool HitsRight(int hit) { return hit == HTRIGHT || hit == HTTOPRIGHT || hit == HTBOTTOMRIGHT; }
bool HitsTop(int hit) { return hit == HTTOP || hit == HTTOPLEFT || hit == HTTOPRIGHT; }
bool HitsBottom(int hit) { return hit == HTBOTTOM || hit == HTBOTTOMLEFT || hit == HTBOTTOMRIGHT; }

// Moves the rectangle the least so the point lies inside it.
void KeepPointInside(CRect& rect, CPoint point)
{
    // Recentres only on an axis where the point falls outside. With left 100, right 200 and
    // point.x 250, the offset is 250 - 150 = 100, giving 200..300, which holds the point.
    if (point.x < rect.left || point.x >= rect.right)
        rect.OffsetRect(point.x - (rect.left + rect.Width() / 2), 0);
    if (point.y < rect.top || point.y >= rect.bottom)
        rect.OffsetRect(0, point.y - (rect.top + rect.Height() / 2));
}

} // namespace

void CDockContext::InvertFrame(HDC dc, const CRect& rect, CSize size, HBRUSH brush)
{
    // A missing DC or an empty rectangle draws nothing.
    if (!dc || rect.IsRectEmpty())
        return;
    HGDIOBJ old = SelectObject(dc, brush);
    int width = rect.Width(), height = rect.Height();
    // The thickness is clamped to the rectangle. A 2x2 frame on a 100x50 rectangle gives top and
    // bottom strips of 100x2 and side strips of 2x46.
    int sx = std::min<int>(size.cx, width), sy = std::min<int>(size.cy, height);
    // Four strips that do not overlap, so every pixel is inverted once.
    PatBlt(dc, rect.left, rect.top, width, sy, PATINVERT);
    PatBlt(dc, rect.left, rect.bottom - sy, width, sy, PATINVERT);
    PatBlt(dc, rect.left, rect.top + sy, sx, height - 2 * sy, PATINVERT);
    PatBlt(dc, rect.right - sx, rect.top + sy, sx, height - 2 * sy, PATINVERT);
    SelectObject(dc, old);
}

// The dock site is read again by StartDrag, ToggleDocking and StartResize, so this first value is
// only a starting point.
CDockContext::CDockContext(CControlBar* bar) : m_pBar(bar), m_pDockSite(bar ? bar->GetDockingFrame() : nullptr) { }

// Destroying the context mid-loop still unlocks the desktop and frees the DC and GDI objects.
CDockContext::~CDockContext() { CancelLoop(); }

CDockBar* CDockContext::GetDockBar(DWORD dockStyle)
{
    // The first alignment bit set wins, in the order top, bottom, left, right. The result is null
    // when no bit is set, there is no dock site, or the bar with that id is not a CDockBar.
    UINT id = 0;
    if (dockStyle & CBRS_ALIGN_TOP)
        id = AFX_IDW_DOCKBAR_TOP;
    else if (dockStyle & CBRS_ALIGN_BOTTOM)
        id = AFX_IDW_DOCKBAR_BOTTOM;
    else if (dockStyle & CBRS_ALIGN_LEFT)
        id = AFX_IDW_DOCKBAR_LEFT;
    else if (dockStyle & CBRS_ALIGN_RIGHT)
        id = AFX_IDW_DOCKBAR_RIGHT;
    if (!id || !m_pDockSite)
        return nullptr;
    return dynamic_cast<CDockBar*>(m_pDockSite->GetControlBar(id));
}

DWORD CDockContext::CanDock()
{
    // Ctrl held (m_bForceFrame) always means floating.
    if (m_bForceFrame || !m_pDockSite)
        return 0;
    // The bar's present orientation is tried first.
    bool vertFirst = (m_dwStyle & CBRS_ORIENT_VERT) != 0;
    const DWORD horzSides[] = {CBRS_ALIGN_TOP, CBRS_ALIGN_BOTTOM};
    const DWORD vertSides[] = {CBRS_ALIGN_LEFT, CBRS_ALIGN_RIGHT};
    for (int pass = 0; pass < 2; ++pass) {
        // For a vertical bar, vertFirst is true: pass 0 gives vert = true and tries left and right
        // against m_rectDragVert, and pass 1 tries top and bottom against m_rectDragHorz. The
        // first side hit wins.
        bool vert = (pass == 0) == vertFirst;
        for (DWORD side : vert ? vertSides : horzSides) {
            // Only sides the bar allows, with a visible dock bar, are tried.
            if (!(m_dwDockStyle & side))
                continue;
            CDockBar* dockBar = GetDockBar(side);
            if (!dockBar || !dockBar->m_hWnd || !dockBar->IsWindowVisible())
                continue;
            CRect zone;
            dockBar->GetWindowRect(&zone);
            // An empty dock bar still catches a bar dragged onto the frame's edge.
            constexpr int EdgeZone = 8;
            // An empty top dock bar with top = bottom = 50 gets a zone reaching down to 58.
            if (side == CBRS_ALIGN_TOP)
                zone.bottom = std::max<LONG>(zone.bottom, zone.top + EdgeZone);
            else if (side == CBRS_ALIGN_BOTTOM)
                zone.top = std::min<LONG>(zone.top, zone.bottom - EdgeZone);
            else if (side == CBRS_ALIGN_LEFT)
                zone.right = std::max<LONG>(zone.right, zone.left + EdgeZone);
            else
                zone.left = std::min<LONG>(zone.left, zone.right - EdgeZone);
            CRect common;
            if (common.IntersectRect(zone, vert ? m_rectDragVert : m_rectDragHorz))
                return side;
        }
    }
    return 0;
}

void CDockContext::InitLoop()
{
    // The last-drawn state is cleared so the first DrawFocusRect only draws, with nothing to
    // erase.
    m_bDitherLast = FALSE;
    m_rectLast.SetRectEmpty();
    m_sizeLast = CSize(0, 0);
    m_bForceFrame = FALSE;
    m_bFlip = FALSE;
    m_bInLoop = true;
    HWND desktop = ::GetDesktopWindow();
    m_bLocked = LockWindowUpdate(desktop) != FALSE;
    // DCX_LOCKWINDOWUPDATE is asked for only when the lock succeeded.
    m_hDC = ::GetDCEx(desktop, nullptr, DCX_WINDOW | DCX_CACHE | (m_bLocked ? DCX_LOCKWINDOWUPDATE : 0));
    // A checkerboard: the halftone the floating frame is drawn with.
    static const WORD checker[8] = {0x5555, 0xAAAA, 0x5555, 0xAAAA, 0x5555, 0xAAAA, 0x5555, 0xAAAA};
    m_hHalftoneBits = CreateBitmap(8, 8, 1, 1, checker);
    m_hHalftone = CreatePatternBrush(m_hHalftoneBits);
    if (m_hDC) {
        // For a monochrome pattern brush, 0 bits take the text colour and 1 bits the background
        // colour. So with PATINVERT, the pattern's white pixels invert the screen and its black
        // pixels leave it alone.
        SetTextColor(m_hDC, RGB(0, 0, 0));
        SetBkColor(m_hDC, RGB(255, 255, 255));
    }
}

void CDockContext::CancelLoop()
{
    // Only a running loop has anything to give back (the bar may be gone otherwise).
    if (!m_bInLoop)
        return;
    // Clearing the flag first makes later calls return at once, such as the loop's cancel after a
    // handler has already cancelled, or the destructor.
    m_bInLoop = false;
    // The outline is erased before ReleaseDC, because erasing draws through m_hDC.
    DrawFocusRect(TRUE);
    // The capture is released only when the bar holds it, so a capture taken by another window is
    // kept.
    if (m_pBar && m_pBar->m_hWnd && ::GetCapture() == m_pBar->m_hWnd)
        ::ReleaseCapture();
    if (m_hDC) {
        ::ReleaseDC(::GetDesktopWindow(), m_hDC);
        m_hDC = nullptr;
    }
    if (m_bLocked) {
        LockWindowUpdate(nullptr);
        m_bLocked = false;
    }
    // The brush is deleted before the bitmap its pattern is made from.
    if (m_hHalftone) {
        DeleteObject(m_hHalftone);
        m_hHalftone = nullptr;
    }
    if (m_hHalftoneBits) {
        DeleteObject(m_hHalftoneBits);
        m_hHalftoneBits = nullptr;
    }
}

void CDockContext::DrawFocusRect(BOOL removeRect)
{
    CRect rect;
    CSize size;
    BOOL dither = FALSE;
    if (!removeRect) {
        // Three shapes can be drawn. Over a dock bar it is a thin, plain outline of the docked
        // size. Otherwise it is a halftone frame of border thickness around the floating frame, or
        // around m_rectActualSize while resizing. With SM_CXFRAME 4 the thickness is 3, and max
        // keeps it at least 1.
        if (m_bDragging && m_dwOverDockStyle) {
            rect = (m_dwOverDockStyle & CBRS_ORIENT_VERT) ? m_rectDragVert : m_rectDragHorz;
            size = CSize(2, 2);
        } else {
            rect = m_bDragging ? (m_bFlip ? m_rectFrameDragVert : m_rectFrameDragHorz) : m_rectActualSize;
            size = CSize(std::max(1, GetSystemMetrics(SM_CXFRAME) - 1), std::max(1, GetSystemMetrics(SM_CYFRAME) - 1));
            dither = TRUE;
        }
    }
    // Redrawing the same outline would invert it twice and only flicker.
    if (!removeRect && rect.EqualRect(m_rectLast) && size.cx == m_sizeLast.cx && size.cy == m_sizeLast.cy && dither == m_bDitherLast)
        return;
    HBRUSH white = static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH));
    // Inverting twice restores: the old frame goes, the new one comes.
    if (!m_rectLast.IsRectEmpty())
        InvertFrame(m_hDC, m_rectLast, m_sizeLast, m_bDitherLast ? m_hHalftone : white);
    if (!removeRect)
        InvertFrame(m_hDC, rect, size, dither ? m_hHalftone : white);
    // The screen shows the frame now, not when the loop gives its context back.
    GdiFlush();
    // This records what is on screen now; the next call inverts it again to erase it.
    m_rectLast = removeRect ? CRect() : rect;
    m_sizeLast = removeRect ? CSize() : size;
    m_bDitherLast = removeRect ? FALSE : dither;
}

void CDockContext::UpdateState(BOOL* flag, BOOL value)
{
    // Only a change redraws. During a drag, CanDock runs again, so pressing Ctrl turns a docking
    // outline into a floating frame without moving the mouse.
    if (*flag == value)
        return;
    *flag = value;
    if (m_bDragging)
        m_dwOverDockStyle = CanDock();
    DrawFocusRect();
}

void CDockContext::StartDrag(CPoint point)
{
    if (!m_pBar || !m_pBar->m_hWnd)
        return;
    m_pDockSite = m_pBar->GetDockingFrame();
    m_bDragging = TRUE;
    m_dwDockStyle = m_pBar->m_dwDockStyle;
    // Only the alignment bits are kept; CanDock reads CBRS_ORIENT_VERT from them to choose which
    // orientation to try first.
    m_dwStyle = m_pBar->GetBarStyle() & CBRS_ALIGN_ANY;
    InitLoop();

    CRect rect;
    m_pBar->GetWindowRect(&rect);
    m_ptLast = point;
    m_ptStart = point;
    // The bar gives three sizes: docked across, docked along, and floating at its most recent
    // width. All are anchored at the bar's present top-left.
    CSize sizeHorz = m_pBar->CalcDynamicLayout(-1, LM_HORZ | LM_HORZDOCK);
    CSize sizeVert = m_pBar->CalcDynamicLayout(-1, LM_VERTDOCK);
    CSize sizeFloat = m_pBar->CalcDynamicLayout(-1, LM_HORZ | LM_MRUWIDTH);
    m_rectDragHorz = CRect(rect.TopLeft(), sizeHorz);
    m_rectDragVert = CRect(rect.TopLeft(), sizeVert);
    // A bar that is already floating keeps its own frame's rectangle for both floating shapes, so
    // a drop away from the dock bars moves that frame as it is.
    if (m_pBar->IsFloating() && m_pBar->m_pDockBar) {
        CRect frame;
        ::GetWindowRect(::GetParent(m_pBar->m_pDockBar->m_hWnd), &frame);
        m_rectFrameDragHorz = frame;
        m_rectFrameDragVert = frame;
    } else {
        m_rectFrameDragHorz = platform::FloatingFrameRect(CRect(rect.TopLeft(), sizeFloat));
        m_rectFrameDragVert = platform::FloatingFrameRect(CRect(rect.TopLeft(), sizeVert));
        // Where it is docked now is where ToggleDocking brings it back.
        if (m_pBar->m_pDockBar) {
            m_uMRUDockID = static_cast<UINT>(m_pBar->m_pDockBar->GetDlgCtrlID());
            m_rectMRUDockPos = rect;
        }
    }
    // Each rectangle is moved to cover the cursor, so the outline follows the mouse from its first
    // draw.
    KeepPointInside(m_rectDragHorz, point);
    KeepPointInside(m_rectDragVert, point);
    KeepPointInside(m_rectFrameDragHorz, point);
    KeepPointInside(m_rectFrameDragVert, point);
    m_dwOverDockStyle = CanDock();
    DrawFocusRect();
    // Track blocks here until the drag ends or is cancelled.
    Track();
}

void CDockContext::Move(CPoint point)
{
    // All four rectangles shift by the same delta, so they keep their offsets from the cursor.
    // From (100,100) to (110,95), the delta is (10,-5).
    CSize delta = point - m_ptLast;
    m_ptLast = point;
    m_rectDragHorz.OffsetRect(delta);
    m_rectDragVert.OffsetRect(delta);
    m_rectFrameDragHorz.OffsetRect(delta);
    m_rectFrameDragVert.OffsetRect(delta);
    m_dwOverDockStyle = CanDock();
    DrawFocusRect();
}

void CDockContext::EndDrag()
{
    // The loop ends first, so the outline is erased and the capture given back before the bar is
    // docked or floated.
    CancelLoop();
    if (!m_pDockSite || !m_pBar->m_hWnd)
        return;
    if (m_dwOverDockStyle) {
        CDockBar* dockBar = GetDockBar(m_dwOverDockStyle);
        CRect rect = (m_dwOverDockStyle & CBRS_ORIENT_VERT) ? m_rectDragVert : m_rectDragHorz;
        // If the dock bar has gone, the bar stays where it was.
        if (!dockBar)
            return;
        m_uMRUDockID = static_cast<UINT>(dockBar->GetDlgCtrlID());
        m_rectMRUDockPos = rect;
        m_pDockSite->DockControlBar(m_pBar, dockBar, &rect);
        m_pDockSite->RecalcLayout();
    } else {
        CRect frame = m_bFlip ? m_rectFrameDragVert : m_rectFrameDragHorz;
        m_ptMRUFloatPos = frame.TopLeft();
        m_bHasFloatPos = TRUE;
        // The style is remembered for ToggleDocking's next float. CBRS_FLOAT_MULTI carries over
        // from the bar's dock style.
        m_dwMRUFloatStyle = CBRS_ALIGN_TOP | (m_dwDockStyle & CBRS_FLOAT_MULTI);
        m_pDockSite->FloatControlBar(m_pBar, m_ptMRUFloatPos, m_dwMRUFloatStyle);
    }
}

void CDockContext::ToggleDocking()
{
    if (!m_pBar || !m_pBar->m_hWnd)
        return;
    m_pDockSite = m_pBar->GetDockingFrame();
    if (!m_pDockSite)
        return;
    // A floating bar goes back to its placeholder in the last dock bar (a null rectangle tells the
    // dock bar to use it). Failing that, it goes to the last docked rectangle, and failing that,
    // to the frame's default.
    if (m_pBar->IsFloating()) {
        CDockBar* dockBar =
            m_uMRUDockID ? dynamic_cast<CDockBar*>(m_pDockSite->GetControlBar(m_uMRUDockID)) : nullptr;
        if (dockBar && dockBar->FindPlaceholder(BarId(m_pBar)) >= 0)
            m_pDockSite->DockControlBar(m_pBar, dockBar, nullptr);
        else if (dockBar && !m_rectMRUDockPos.IsRectEmpty())
            m_pDockSite->DockControlBar(m_pBar, dockBar, &m_rectMRUDockPos);
        else
            m_pDockSite->DockControlBar(m_pBar);
        m_pDockSite->RecalcLayout();
        return;
    }
    CRect rect;
    m_pBar->GetWindowRect(&rect);
    if (m_pBar->m_pDockBar) {
        m_uMRUDockID = static_cast<UINT>(m_pBar->m_pDockBar->GetDlgCtrlID());
        m_rectMRUDockPos = rect;
    }
    // A docked bar floats at the last float position, or at its own top-left if it has never
    // floated.
    CPoint position = m_bHasFloatPos ? m_ptMRUFloatPos : rect.TopLeft();
    DWORD style = m_dwMRUFloatStyle ? m_dwMRUFloatStyle : CBRS_ALIGN_TOP;
    m_pDockSite->FloatControlBar(m_pBar, position, style);
}

void CDockContext::StartResize(int hitTest, CPoint point)
{
    // Only a floating bar held by a dock bar can be resized.
    if (!m_pBar || !m_pBar->m_hWnd || !m_pBar->m_pDockBar || !m_pBar->IsFloating())
        return;
    m_pDockSite = m_pBar->GetDockingFrame();
    // m_bDragging FALSE makes Track send mouse moves to Stretch and the release to EndResize.
    m_bDragging = FALSE;
    m_nHitTest = hitTest;
    InitLoop();
    CRect frame;
    ::GetWindowRect(::GetParent(m_pBar->m_pDockBar->m_hWnd), &frame);
    m_rectRequestedSize = frame;
    m_rectActualSize = frame;
    m_rectFrameDragHorz = frame;
    m_rectFrameDragVert = frame;
    m_ptLast = point;
    DrawFocusRect();
    Track();
}

void CDockContext::Stretch(CPoint point)
{
    CSize delta = point - m_ptLast;
    m_ptLast = point;
    int hit = m_nHitTest;
    // The edges named by the hit test follow the mouse into the requested rectangle.
    if (HitsLeft(hit))
        m_rectRequestedSize.left += delta.cx;
    if (HitsRight(hit))
        m_rectRequestedSize.right += delta.cx;
    if (HitsTop(hit))
        m_rectRequestedSize.top += delta.cy;
    if (HitsBottom(hit))
        m_rectRequestedSize.bottom += delta.cy;
    CRect margins = platform::FloatingFrameRect(CRect());
    int marginX = margins.Width(), marginY = margins.Height();
    // The bar may move the drag rectangle's left or top edge while it answers (a corner drag).
    m_rectFrameDragHorz = m_rectRequestedSize;
    DWORD mode = LM_HORZ;
    int length;
    // A pure top or bottom drag asks by height (LM_LENGTHY); any drag that includes a side asks by
    // width.
    if ((HitsTop(hit) || HitsBottom(hit)) && !HitsLeft(hit) && !HitsRight(hit)) {
        mode |= LM_LENGTHY;
        length = m_rectRequestedSize.Height() - marginY;
    } else {
        length = m_rectRequestedSize.Width() - marginX;
    }
    // Suppose the right edge is dragged to a requested width of 208 with marginX 8, so length is
    // 200. If the bar answers 180x60, the actual right becomes left + 188 and the bottom becomes
    // top + 60 + marginY.
    CSize size = m_pBar->CalcDynamicLayout(std::max(0, length), mode);
    CRect actual = m_rectFrameDragHorz;
    int width = size.cx + marginX, height = size.cy + marginY;
    // The edge opposite the dragged one stays fixed: a left-edge drag keeps the right edge.
    if (HitsLeft(hit))
        actual.left = actual.right - width;
    else
        actual.right = actual.left + width;
    if (HitsTop(hit))
        actual.top = actual.bottom - height;
    else
        actual.bottom = actual.top + height;
    m_rectActualSize = actual;
    m_rectFrameDragHorz = actual;
    m_rectFrameDragVert = actual;
    DrawFocusRect();
}

void CDockContext::EndResize()
{
    CancelLoop();
    if (!m_pBar->m_hWnd || !m_pBar->m_pDockBar)
        return;
    CRect margins = platform::FloatingFrameRect(CRect());
    // LM_COMMIT makes the bar keep the layout for the final width, less the frame's border.
    m_pBar->CalcDynamicLayout(m_rectActualSize.Width() - margins.Width(), LM_HORZ | LM_COMMIT);
    // The floating frame is found as the dock bar's parent, and only if it is a CMiniDockFrameWnd
    // with a permanent window object.
    auto* frame = dynamic_cast<CMiniDockFrameWnd*>(CWnd::FromHandlePermanent(::GetParent(m_pBar->m_pDockBar->m_hWnd)));
    if (!frame)
        return;
    frame->SetWindowPos(nullptr, m_rectActualSize.left, m_rectActualSize.top, m_rectActualSize.Width(),
                        m_rectActualSize.Height(), SWP_NOZORDER | SWP_NOACTIVATE);
    frame->RecalcLayout(TRUE);
}

BOOL CDockContext::TrackCapture(const std::function<int(const MSG& msg, POINT screenPoint)>& handle,
                                const std::function<void()>& cancel)
{
    HWND bar = m_pBar->m_hWnd;
    ::SetCapture(bar);
    MSG msg;
    // The loop runs only while the bar holds the capture, so any release of the capture ends it.
    while (::GetCapture() == bar) {
        if (!::PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
            // When no message is queued, WaitMessage blocks only if RunModalLoopScript returns
            // false.
            if (!platform::ui::RunModalLoopScript(bar))
                ::WaitMessage();
            continue;
        }
        if (msg.message == WM_QUIT) {
            // The loop is not the place to end the program: the main loop gets the request.
            ::PostQuitMessage(static_cast<int>(msg.wParam));
            cancel();
            return FALSE;
        }
        POINT point{};
        if (msg.message == WM_MOUSEMOVE) {
            // The coordinates are client coordinates of msg.hwnd, 16 bits each and signed. SHORT
            // keeps them negative when the cursor is left of or above that window. They are turned
            // into screen coordinates to match the drag rectangles; other messages get (0,0).
            point = {static_cast<SHORT>(LOWORD(static_cast<DWORD_PTR>(msg.lParam))),
                     static_cast<SHORT>(HIWORD(static_cast<DWORD_PTR>(msg.lParam)))};
            ::ClientToScreen(msg.hwnd, &point);
        }
        int answer = handle(msg, point);
        // TRUE equals 1, so a handler answering TRUE keeps the loop going until the capture check
        // ends it.
        if (answer != 1)
            return answer;
    }
    // The capture went elsewhere.
    cancel();
    return FALSE;
}

BOOL CDockContext::Track()
{
    return TrackCapture(
        [this](const MSG& msg, POINT point) -> int {
            switch (msg.message) {
            case WM_MOUSEMOVE:
                if (m_bDragging)
                    Move(point);
                else
                    Stretch(point);
                return 1;
            case WM_LBUTTONUP:
                // A click is no drag: the first click of a double click must leave the bar where it is.
                if (m_bDragging && m_ptLast == m_ptStart && !m_bForceFrame) {
                    CancelLoop();
                    return FALSE;
                }
                if (m_bDragging)
                    EndDrag();
                else
                    EndResize();
                // EndDrag and EndResize have already released the capture through CancelLoop, so
                // the loop ends at its next capture check, then calls cancel (now a no-op) and
                // returns FALSE.
                return TRUE;
            case WM_KEYDOWN:
            case WM_KEYUP:
                // Repeated WM_KEYDOWN while Ctrl is held brings the same value, so UpdateState
                // does not redraw.
                if (msg.wParam == VK_CONTROL)
                    UpdateState(&m_bForceFrame, msg.message == WM_KEYDOWN ? TRUE : FALSE);
                if (msg.message == WM_KEYDOWN && msg.wParam == VK_ESCAPE) {
                    CancelLoop();
                    return FALSE;
                }
                return 1;
            case WM_RBUTTONDOWN:
                CancelLoop();
                return FALSE;
            default:
                ::DispatchMessageW(&msg);
                return 1;
            }
        },
        [this] { CancelLoop(); });
}
