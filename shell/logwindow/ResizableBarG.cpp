/*
 * Draws and drives a docked bar's gripper and close button. CalcClientRect takes the gripper strip
 * off the client area and records the button's corner in m_ptClose, which PaintGripper, the hit
 * test and OnUpdateCmdUI all read through CloseButtonRect. OnUpdateCmdUI polls the cursor and left
 * mouse button, keeps the pushed and raised flags, and repaints the non-client area when they
 * change. The hit test reports HTCLOSE over the button, and a non-client button-up on HTCLOSE
 * hides the bar through its docking frame.
 */
#include "shell/logwindow/ResizableBarG.h"

#include "platform/framework/FrameWnd.h"
#include "platform/gdi/DeviceContext.h"
#include "platform/gdi/Edges.h"
#include "platform/gdi/GdiObjects.h"
#include "platform/gdi/TextDrawing.h"
#include "platform/user/User.h"

IMPLEMENT_DYNAMIC(CResizableBarG, CResizableBar)

BEGIN_MESSAGE_MAP(CResizableBarG, CResizableBar)
    ON_MESSAGE(WM_NCLBUTTONUP, &CResizableBarG::OnNcLButtonUpMessage)
    ON_MESSAGE(WM_NCHITTEST, &CResizableBarG::OnNcHitTestGripperMessage)
END_MESSAGE_MAP()

namespace {
constexpr int CloseButtonSize = 11;
} // namespace

CResizableBarG::CResizableBarG() = default;

BOOL CResizableBarG::HasGripper() const { return IsFloating() ? FALSE : TRUE; }

// An 11-pixel square whose corner is m_ptClose, so it is only as current as the last
// CalcClientRect.
CRect CResizableBarG::CloseButtonRect() const
{
    return CRect(m_ptClose, CSize(CloseButtonSize, CloseButtonSize));
}

// Only the four docked ids take the gripper strip; any other id keeps the base rectangle and
// leaves m_ptClose unchanged.
void CResizableBarG::CalcClientRect(CRect& rect, UINT dockBarId)
{
    CResizableBar::CalcClientRect(rect, dockBarId);
    bool docked = dockBarId == AFX_IDW_DOCKBAR_TOP || dockBarId == AFX_IDW_DOCKBAR_BOTTOM ||
                  dockBarId == AFX_IDW_DOCKBAR_LEFT || dockBarId == AFX_IDW_DOCKBAR_RIGHT;
    if (!docked)
        return;
    // Top or bottom: the strip runs down the left side and the button sits to its left, at the
    // client's top. With a base left of 7 and m_cyGripper 12, rect.left becomes 19 and the
    // button's x is 6.
    if (dockBarId == AFX_IDW_DOCKBAR_TOP || dockBarId == AFX_IDW_DOCKBAR_BOTTOM) {
        rect.left += m_cyGripper;
        m_ptClose = CPoint(rect.left - 13, rect.top);
    } else {
        // Left or right: the strip runs across the top and the button sits 13 pixels above the new
        // top and 12 in from the right.
        rect.top += m_cyGripper;
        m_ptClose = CPoint(rect.right - 12, rect.top - 13);
    }
    // A bar narrower than the gripper would get an inverted rectangle; these keep it empty
    // instead.
    rect.right = std::max(rect.right, rect.left);
    rect.bottom = std::max(rect.bottom, rect.top);
}

void CResizableBarG::PaintGripper(HDC dc, const CRect& windowRect)
{
    if (!HasGripper())
        return;
    // The client rectangle is taken to the screen and shifted by the window's origin, so it is in
    // the same window coordinates as the button.
    CRect client;
    GetClientRect(&client);
    ClientToScreen(&client);
    CRect window;
    GetWindowRect(&window);
    client.OffsetRect(-window.left, -window.top);
    CRect button = CloseButtonRect();

    // Two raised ridges, side by side.
    CRect ridge;
    // Docked horizontally, the ridges run down from below the button to the client's bottom;
    // otherwise they run across from the client's left edge to just short of the button.
    if (IsHorzDocked())
        ridge = CRect(button.left + 2, button.top + 14, button.left + 5, client.bottom);
    else
        ridge = CRect(client.left, button.top + 2, button.left - 3, button.top + 5);
    // Each pass moves the ridge 3 pixels across or down; a ridge left empty by a bar too small is
    // skipped.
    for (int i = 0; i < 2; ++i) {
        if (!ridge.IsRectEmpty())
            shell::Draw3dFrame(dc, ridge, COLOR_BTNHIGHLIGHT, COLOR_BTNSHADOW);
        ridge.OffsetRect(IsHorzDocked() ? 3 : 0, IsHorzDocked() ? 0 : 3);
    }

    // Pushed, the button is drawn sunken; hovered, raised; otherwise it gets no frame, only the
    // cross.
    if (m_bClosePushed)
        shell::Draw3dFrame(dc, button, COLOR_BTNSHADOW, COLOR_BTNHIGHLIGHT);
    else if (m_bCloseRaised)
        shell::Draw3dFrame(dc, button, COLOR_BTNHIGHLIGHT, COLOR_BTNSHADOW);

    // The close cross is the "r" of the symbol face, six points at the screen's resolution.
    int dpi = GetDeviceCaps(dc, LOGPIXELSX);
    // A device reporting no resolution is treated as 96 dpi, which also keeps both divisions from
    // dividing by zero.
    if (dpi <= 0)
        dpi = 96;
    // At 96 dpi, tenths is (5760 + 48) / 96 = 60 and lfHeight is -((5760 + 360) / 720) = -8, a
    // character height in pixels.
    int tenths = (60 * 96 + dpi / 2) / dpi;
    LOGFONTW font{};
    font.lfHeight = -((tenths * dpi + 360) / 720);
    font.lfCharSet = SYMBOL_CHARSET;
    static const char16_t face[] = u"Marlett";
    // The copy includes the terminating zero.
    std::copy(std::begin(face), std::end(face), font.lfFaceName);
    HFONT cross = CreateFontIndirectW(&font);
    HGDIOBJ oldFont = SelectObject(dc, cross);
    int oldMode = SetBkMode(dc, TRANSPARENT);
    COLORREF oldColour = SetTextColor(dc, GetSysColor(COLOR_BTNTEXT));
    TextOutW(dc, button.left + 2, button.top + 2, u"r", 1);
    // The colour, background mode and font are put back, and the font is deselected before it is
    // deleted.
    SetTextColor(dc, oldColour);
    SetBkMode(dc, oldMode);
    SelectObject(dc, oldFont);
    DeleteObject(cross);
    (void)windowRect;
}

LRESULT CResizableBarG::OnNcHitTestGripperMessage(WPARAM, LPARAM lParam)
{
    CPoint point(lParam);
    // Edges are tested first and win over the button. Only a point the base calls client, on a bar
    // with a gripper, is moved from screen to window coordinates and checked against the button.
    LRESULT hit = EdgeHitTest(point);
    if (hit == HTCLIENT && HasGripper()) {
        CRect window;
        GetWindowRect(&window);
        if (CloseButtonRect().PtInRect(CPoint(point.x - window.left, point.y - window.top)))
            return HTCLOSE;
    }
    return hit;
}

void CResizableBarG::OnUpdateCmdUI(CFrameWnd* target, BOOL disableIfNoHandler)
{
    CResizableBar::OnUpdateCmdUI(target, disableIfNoHandler);
    if (!HasGripper())
        return;
    POINT cursor{};
    GetCursorPos(&cursor);
    CRect window;
    GetWindowRect(&window);
    // Hover and press are read from the live cursor and key state, not from messages, so the
    // button follows the mouse on each idle update.
    bool over = CloseButtonRect().PtInRect(CPoint(cursor.x - window.left, cursor.y - window.top)) != FALSE;
    bool down = (GetKeyState(VK_LBUTTON) & 0x8000) != 0;
    BOOL pushed = over && down ? TRUE : FALSE;
    BOOL raised = over && !down ? TRUE : FALSE;
    // Repaints only on a change, so repeated updates do not redraw the frame needlessly.
    if (pushed != m_bClosePushed || raised != m_bCloseRaised) {
        m_bClosePushed = pushed;
        m_bCloseRaised = raised;
        SendMessage(WM_NCPAINT);
    }
}

LRESULT CResizableBarG::OnNcLButtonUpMessage(WPARAM wParam, LPARAM)
{
    // Hides the bar at once, without a delayed layout; the click then goes to default handling
    // whatever it hit.
    if (wParam == HTCLOSE)
        if (CFrameWnd* frame = GetDockingFrame())
            frame->ShowControlBar(this, FALSE, FALSE);
    return Default();
}
