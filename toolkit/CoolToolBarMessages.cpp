// The cool toolbar's own handling of window messages and reflected notifications.

#include <vector>

#include "platform/framework/DC.h"
#include "platform/framework/DockBar.h"
#include "platform/framework/DockContext.h"
#include "platform/framework/FrameWnd.h"
#include "platform/framework/FrameworkMessages.h"
#include "platform/framework/WinApp.h"
#include "platform/gdi/DeviceContext.h"
#include "platform/user/User.h"
#include "platform/user/WindowDC.h"
#include "toolkit/CoolToolBar.h"
#include "toolkit/SizeDockBar.h"
#include "toolkit/ToolbarSkin.h"
#include "toolkit/ToolkitMessages.h"

namespace {
constexpr DWORD ComCtl471 = MAKELONG(71, 4);
}

// Index of the button under point in client coordinates, or -1. Off the buttons only a custom
// button counts, found from the complement of the negative hit result.
int CTkCoolToolBar::CustomizeHitTest(CPoint point) const
{
    POINT at{point.x, point.y};
    auto hit = static_cast<int>(::SendMessageW(m_hWnd, TB_HITTEST, 0, reinterpret_cast<LPARAM>(&at)));
    if (hit >= 0)
        return hit;
    // Off the buttons the control answers the complement of the nearest separator's index:
    // only a custom button there counts.
    int index = ~hit;
    return IsCustomButton(index) ? index : -1;
}

// Ends the bar's own float drag, releasing the mouse only when this window holds it.
void CTkCoolToolBar::StopFloatDrag()
{
    FloatDragging = FALSE;
    if (::GetCapture() == m_hWnd)
        ::ReleaseCapture();
}

// Handles the mouse for the bar's two modes and always sets *result. While customising, a left or
// right press selects a button and a right release opens the customisation menu. Otherwise a left
// press may start the bar's own drag, moves float or dock the bar under the cursor, and a release
// ends the drag. Default sends a message to the control only, while CToolBar::WindowProc also runs
// the framework's handling.
void CTkCoolToolBar::OnMouseMessage(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result)
{
    CPoint point(static_cast<short>(LOWORD(lParam)), static_cast<short>(HIWORD(lParam)));
    *result = 0;
    switch (message) {
    case WM_LBUTTONDOWN: {
        if (Customizing) {
            POINT at{point.x, point.y};
            auto hit = static_cast<int>(SendMessage(TB_HITTEST, 0, reinterpret_cast<LPARAM>(&at)));
            SetCustomizedButton(CustomizeHitTest(point));
            *result = Default();
            // After the control has handled the press, a pressed state left on the hit button is
            // cleared, so while customising a click only selects.
            if (hit >= 0) {
                TBBUTTON button{};
                if (SendMessage(TB_GETBUTTON, static_cast<WPARAM>(hit), reinterpret_cast<LPARAM>(&button)) &&
                    (button.fsState & TBSTATE_PRESSED))
                    SendMessage(TB_SETSTATE, static_cast<WPARAM>(button.idCommand),
                                MAKELONG(button.fsState & ~TBSTATE_PRESSED, 0));
            }
            return;
        }
        bool onButton = OnToolHitTest(point, nullptr) != -1;
        // Without AllowDrag, a press off the buttons skips the framework, so no bar drag can begin
        // there.
        if (!AllowDrag && !onButton) {
            *result = Default();
            return;
        }
        CWnd* main = AfxGetMainWnd();
        // The main window decides whether the bar drags itself: a nonzero answer to
        // WM_TK_QUERY_OWN_DRAG selects the bar's own drag.
        bool ownDrag = main && main->m_hWnd &&
                       main->SendMessage(WM_TK_QUERY_OWN_DRAG, 0, reinterpret_cast<LPARAM>(this)) != 0;
        if (!ownDrag) {
            *result = CToolBar::WindowProc(message, wParam, lParam);
        } else if (m_pDockBar && !onButton) {
            // Stored so that the move handler subtracts it from the cursor, keeping the grabbed
            // point under the cursor.
            SetGrabOffset(point.x, point.y);
            FloatDragging = TRUE;
            SetCapture();
            ::SetCursor(::LoadCursorW(nullptr, IDC_SIZEALL));
        } else {
            *result = Default();
        }
        return;
    }
    case WM_MOUSEMOVE: {
        if (Customizing)
            return;
        if (!FloatDragging) {
            *result = CToolBar::WindowProc(message, wParam, lParam);
            return;
        }
        // A move without the left button means the release was missed, so the drag ends here.
        if (!(wParam & MK_LBUTTON)) {
            StopFloatDrag();
            return;
        }
        // Pending paints first, so the frames behind the dragged bar are drawn as it moves.
        MSG pending{};
        // PeekMessage only looks, and GetMessage then removes the same paint message for dispatch;
        // a zero from GetMessage ends the drag.
        while (::PeekMessageW(&pending, nullptr, WM_PAINT, WM_PAINT, PM_NOREMOVE)) {
            if (!::GetMessageW(&pending, nullptr, WM_PAINT, WM_PAINT)) {
                StopFloatDrag();
                return;
            }
            ::DispatchMessageW(&pending);
        }
        CFrameWnd* frame = m_pDockSite;
        if (!frame) {
            StopFloatDrag();
            return;
        }
        CPoint cursor = point;
        ClientToScreen(&cursor);
        // Over a dock bar that takes it (and without Ctrl), the bar docks there as it moves.
        if (m_pDockContext && !(wParam & MK_CONTROL)) {
            if (CDockBar* dock = CTkSizeDockBar::FindDockBarAt(cursor, this)) {
                CRect window;
                GetWindowRect(&window);
                CRect place(cursor, window.Size());
                dock->DockControlBar(this, &place);
                frame->RecalcLayout();
                // Capture is taken again when it is no longer held, so later moves and the release
                // still reach this bar.
                if (::GetCapture() != m_hWnd)
                    SetCapture();
                return;
            }
        }
        frame->FloatControlBar(this, CPoint(cursor.x - GrabOffset.x, cursor.y - GrabOffset.y), CBRS_ALIGN_TOP);
        return;
    }
    case WM_LBUTTONUP:
        if (FloatDragging) {
            StopFloatDrag();
            return;
        }
        if (Customizing)
            return;
        *result = CToolBar::WindowProc(message, wParam, lParam);
        // Updates the buttons' command states at once after a click, and runs any pending idle
        // work while the bar is visible.
        SendMessage(WM_IDLEUPDATECMDUI, TRUE, 0);
        return;
    // While customising, a double click is swallowed with result 0.
    case WM_LBUTTONDBLCLK:
        if (!Customizing && (AllowDrag || OnToolHitTest(point, nullptr) != -1))
            *result = CToolBar::WindowProc(message, wParam, lParam);
        else if (!Customizing)
            *result = Default();
        return;
    case WM_RBUTTONDOWN:
    case WM_MBUTTONDOWN:
        if (Customizing)
            SetCustomizedButton(CustomizeHitTest(point));
        else
            *result = Default();
        return;
    case WM_RBUTTONUP:
        // The menu appears only for a button chosen by the preceding right or middle press.
        if (Customizing && CustomizedButton >= 0) {
            CPoint screen = point;
            ClientToScreen(&screen);
            ShowCustomizeMenu(CustomizedButton, screen.x, screen.y);
        } else {
            *result = Default();
        }
        return;
    default:
        *result = Default();
        return;
    }
}

// Paints the non-client area through the window DC, with the client area clipped out. The skin
// fills the frame first. Cool bars then let the default handling paint and continue on a fresh DC;
// flat bars with the gripper style draw the gripper instead. The caption icon and extension
// painting go last, inside the borders.
void CTkCoolToolBar::OnNcPaintMessage()
{
    HDC hdc = ::GetWindowDC(m_hWnd);
    if (!hdc)
        return;
    CRect window, client;
    GetNonClientRects(window, client);
    int saved = ::SaveDC(hdc);
    ::ExcludeClipRect(hdc, client.left, client.top, client.right, client.bottom);
    CDC dc;
    dc.Attach(hdc);
    CTkToolbarSkin* skin = GetToolbarSkin();
    if (skin)
        skin->FillNonClient(&dc, window, this);
    // The gripper and the icon lie inside the borders.
    CRect inside = window;
    // Floating bars count no borders; docked ones deflate by 2 pixels per border with 3D borders,
    // otherwise 1.
    DWORD borders = IsFloating() ? 0 : (m_dwStyle & CBRS_BORDER_ANY);
    int width = (m_dwStyle & CBRS_BORDER_3D) ? 2 : 1;
    inside.DeflateRect((borders & CBRS_BORDER_LEFT) ? width : 0, (borders & CBRS_BORDER_TOP) ? width : 0,
                       (borders & CBRS_BORDER_RIGHT) ? width : 0, (borders & CBRS_BORDER_BOTTOM) ? width : 0);
    // The DC and its saved state are released before Default, which paints with its own DC;
    // afterwards a new DC and saved state are taken for the icon and extension.
    if (Cool) {
        ::RestoreDC(hdc, saved);
        dc.Detach();
        ::ReleaseDC(m_hWnd, hdc);
        Default();
        hdc = ::GetWindowDC(m_hWnd);
        if (!hdc)
            return;
        dc.Attach(hdc);
        saved = ::SaveDC(hdc);
    } else if ((GetStyle() & TBSTYLE_FLAT) && (m_dwStyle & CBRS_GRIPPER)) {
        DrawGripper(&dc, inside);
    }
    if (CaptionIcon)
        DrawCaptionIcon(&dc, inside);
    ExtensionPaint(&dc, inside);
    ::RestoreDC(hdc, saved);
    dc.Detach();
    ::ReleaseDC(m_hWnd, hdc);
}

// Clears any framework drag flag, runs the framework's handling, then reports a change of floating
// or, failing that, of docked side; one message reports at most one change. Placing the custom
// buttons waits for the next idle update, and the frame is repainted now.
LRESULT CTkCoolToolBar::OnWindowPosChanged(WPARAM wParam, LPARAM lParam)
{
    // The message comes during creation too, before the bar has a dock context.
    if (m_pDockContext)
        m_pDockContext->m_bDragging = FALSE;
    LRESULT result = CToolBar::WindowProc(WM_WINDOWPOSCHANGED, wParam, lParam);
    int floating = IsFloating() ? 1 : 0;
    auto side = static_cast<int>(m_dwStyle & CBRS_ALIGN_ANY);
    if (floating != LastFloating) {
        LastFloating = floating;
        OnFloatingChanged(floating);
    } else if (side != LastDockSide) {
        LastDockSide = side;
        OnDockSideChanged(m_dwStyle);
    }
    PendingWork |= PendingPlaceCustomButtons;
    // A wParam of 1 asks for the whole frame to be repainted.
    SendMessage(WM_NCPAINT, 1, 0);
    return result;
}

LRESULT CTkCoolToolBar::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_NCCREATE:
    case WM_WINDOWPOSCHANGING:
        // Cool bars go straight to DefWindowProc and skip the framework's handling of these two
        // messages.
        return Cool ? DefWindowProc(message, wParam, lParam) : CToolBar::WindowProc(message, wParam, lParam);
    case WM_NCPAINT:
        OnNcPaintMessage();
        return 0;
    case WM_PAINT: {
        if (ComCtlVersion() >= ComCtl471)
            return CToolBar::WindowProc(message, wParam, lParam);
        // The update rectangle is read before Default validates it, so that non-flat bars can
        // invalidate it again with erase and repaint through the framework.
        RECT update{};
        ::GetUpdateRect(m_hWnd, &update, FALSE);
        if (Cool)
            return Default();
        if (IsFloating())
            return CToolBar::WindowProc(message, wParam, lParam);
        LRESULT result = Default();
        if (!(GetStyle() & TBSTYLE_FLAT)) {
            ::InvalidateRect(m_hWnd, &update, TRUE);
            result = CToolBar::WindowProc(message, wParam, lParam);
        }
        return result;
    }
    case WM_ERASEBKGND: {
        CTkToolbarSkin* skin = GetToolbarSkin();
        // The skin paints the background itself unless its look is the classic one, reported as 1.
        if (!skin || skin->IsClassicLook() == 1)
            return CToolBar::WindowProc(message, wParam, lParam);
        return 0;
    }
    case WM_NCCALCSIZE: {
        if (!Cool)
            return CToolBar::WindowProc(message, wParam, lParam);
        // For Cool bars the client area is the default one, shifted 2 pixels for flat bars and
        // reduced by the icon and extension margins.
        LRESULT result = DefWindowProc(message, wParam, lParam);
        if (lParam) {
            auto* params = reinterpret_cast<NCCALCSIZE_PARAMS*>(lParam);
            RECT& client = params->rgrc[0];
            bool horz = (m_dwStyle & CBRS_ORIENT_HORZ) != 0;
            if (GetStyle() & TBSTYLE_FLAT) {
                if (horz)
                    ::OffsetRect(&client, 0, 2);
                else
                    ::OffsetRect(&client, 2, 0);
            }
            // The margins CalcInsideRect adds to the framework's, which the cool host leaves out.
            if (CaptionIcon) {
                if (horz)
                    client.left += GetSystemMetrics(SM_CXSMICON) + 2;
                else
                    client.top += GetSystemMetrics(SM_CYSMICON) + 2;
            }
            CRect margins(0, 0, 0, 0);
            ExtensionMargins(margins, horz ? 2 : 0);
            client.left += margins.left;
            client.top += margins.top;
            client.right -= margins.right;
            client.bottom -= margins.bottom;
        }
        return result;
    }
    case WM_WINDOWPOSCHANGED:
        return OnWindowPosChanged(wParam, lParam);
    case WM_SETTINGCHANGE:
        // System settings can change the drop-down arrow's width, so it is measured again before
        // the relayout.
        DropDownWidth = MeasureDropDownWidth();
        Relayout(TRUE, FALSE);
        return CToolBar::WindowProc(message, wParam, lParam);
    case WM_IDLEUPDATECMDUI:
        if (GetStyle() & WS_VISIBLE) {
            // PendingWork is cleared before the work runs, so flags set during Relayout or placing
            // wait for the next idle pass. Hidden bars keep their pending work.
            UINT work = PendingWork;
            PendingWork = 0;
            if (work & PendingRelayout)
                Relayout(TRUE, TRUE);
            if (work & PendingPlaceCustomButtons)
                PlaceCustomButtons(0, -1);
        }
        return CToolBar::WindowProc(message, wParam, lParam);
    case WM_LBUTTONDOWN:
    case WM_MOUSEMOVE:
    case WM_LBUTTONUP:
    case WM_LBUTTONDBLCLK:
    case WM_RBUTTONDOWN:
    case WM_MBUTTONDOWN:
    case WM_RBUTTONUP: {
        LRESULT result = 0;
        OnMouseMessage(message, wParam, lParam, &result);
        return result;
    }
    case TB_INSERTBUTTONA:
    case TB_INSERTBUTTONW:
        return OnInsertButton(message, wParam, lParam);
    case TB_DELETEBUTTON:
        return OnDeleteButton(wParam, lParam);
    case TB_MOVEBUTTON:
        return OnMoveButton(wParam, lParam);
    case WM_COMMAND:
        // lParam 0 marks a menu command. Every id from ID_TK_DELETE_BUTTON through
        // ID_TK_SEPARATOR_AFTER counts as a customisation command.
        if (lParam == 0 && LOWORD(wParam) >= ID_TK_DELETE_BUTTON && LOWORD(wParam) <= ID_TK_SEPARATOR_AFTER) {
            OnCustomizeCommand(LOWORD(wParam));
            return 0;
        }
        return CToolBar::WindowProc(message, wParam, lParam);
    case WM_TK_DRAGENTER:
        return OnDragEnter(wParam, lParam);
    case WM_TK_DRAGOVER:
        return OnDragOver(wParam, lParam);
    case WM_TK_DRAGLEAVE:
        return OnDragLeave(wParam, lParam);
    case WM_TK_DROP:
        return OnDrop(wParam, lParam);
    default:
        return CToolBar::WindowProc(message, wParam, lParam);
    }
}

// Handles the toolbar notifications reflected back to the bar. Dragging is answered 0, and every
// insert or delete is allowed in the control's dialog. After the dialog changes the bar, the texts
// are set again from the ids, and button information comes from OnGetButtonInfo. Custom drawing
// goes to the skin, answering 0 with no skin, and other notifications go to the framework.
BOOL CTkCoolToolBar::OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result)
{
    if (message != WM_NOTIFY || !lParam)
        return CToolBar::OnChildNotify(message, wParam, lParam, result);
    auto* header = reinterpret_cast<NMHDR*>(lParam);
    LRESULT answer = 0;
    switch (header->code) {
    case TBN_BEGINDRAG:
    case TBN_ENDDRAG:
        answer = 0;
        break;
    case TBN_QUERYINSERT:
    case TBN_QUERYDELETE:
        answer = 1;
        break;
    case TBN_TOOLBARCHANGE:
        SetButtonTextsFromIds(0, 0xFFFF, TextType);
        break;
    case TBN_GETBUTTONINFOW:
        answer = OnGetButtonInfo(reinterpret_cast<NMTOOLBARW*>(lParam));
        break;
    case TBN_DROPDOWN:
        // Noted, and left for the owner too, which shows what drops down.
        DropDownItem = DropDownItem2 = reinterpret_cast<NMTOOLBARW*>(lParam)->iItem;
        return FALSE;
    case NM_CUSTOMDRAW:
        if (CTkToolbarSkin* skin = GetToolbarSkin())
            skin->OnCustomDraw(header, &answer, this);
        break;
    default:
        return CToolBar::OnChildNotify(message, wParam, lParam, result);
    }
    if (result)
        *result = answer;
    return TRUE;
}
