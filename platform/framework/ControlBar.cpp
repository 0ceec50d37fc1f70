/*
 * Implements the base control bar: it registers the shared window class, keeps the bar style apart
 * from the window style, and registers with its frame when created. Layout arrives as
 * WM_SIZEPARENT, where the bar applies any delayed show or hide, measures itself through
 * CalcDynamicLayout and CalcFixedLayout, and claims a strip of the frame's remaining client
 * rectangle. Painting erases to the button face colour, then draws the borders and shrinks the
 * rectangle before drawing the gripper inside it. Mouse moves drive tips and fly-by status prompts
 * through OnToolHitTest, and presses hand the bar to its dock context. Command-type messages that
 * the bar's own map does not take go on to its owner.
 */
#include "platform/framework/ControlBar.h"

#include <algorithm>
#include <string>

#include "platform/base/ResourceModule.h"
#include "platform/controls/Controls.h"
#include "platform/framework/DC.h"
#include "platform/framework/DockBar.h"
#include "platform/framework/DockContext.h"
#include "platform/framework/FrameWnd.h"
#include "platform/framework/FrameworkMessages.h"
#include "platform/gdi/DeviceContext.h"
#include "platform/gdi/Edges.h"
#include "platform/gdi/GdiObjects.h"
#include "platform/gdi/Shapes.h"
#include "platform/user/User.h"

IMPLEMENT_DYNAMIC(CControlBar, CWnd)

namespace platform {
LPCWSTR ControlBarWindowClass()
{
    // Registered once, by the first call, through a function-local static initialiser; later calls
    // only return the name.
    static const bool registered = [] {
        WNDCLASSEXW info{};
        info.cbSize = sizeof info;
        // CS_DBLCLKS lets the window receive the double clicks that OnLButtonDblClk passes to the
        // dock context.
        info.style = CS_DBLCLKS;
        info.lpfnWndProc = &DefWindowProcW;
        info.hCursor = LoadCursorW(nullptr, IDC_ARROW);
        // By the Win32 convention, a system colour index plus one stands for that colour's brush.
        info.hbrBackground = reinterpret_cast<HBRUSH>(static_cast<UINT_PTR>(COLOR_BTNFACE + 1));
        info.lpszClassName = u"BrimvaleControlBar";
        RegisterClassExW(&info);
        return true;
    }();
    (void)registered;
    return u"BrimvaleControlBar";
}
} // namespace platform

namespace {
// Room kept at the start of a bar for the gripper: DrawGripper's two 3-pixel ridges start at
// offset 2 and end at offset 8.
constexpr int GripperWidth = 8;

// The width of the border lines drawn on each side the bar style asks for.
int BorderWidth(DWORD style) { return (style & CBRS_BORDER_3D) ? 2 : 1; }

// A floating bar keeps its border bits for when it docks again, but its frame's edge is the only
// line around it: a line of its own would double that edge.
DWORD DrawnBorders(const CControlBar& bar, DWORD style) { return bar.IsFloating() ? style & ~CBRS_BORDER_ANY : style; }

// Draws a one-pixel line as a filled rectangle in a system colour; system colour brushes are
// shared, so nothing is freed.
void FillLine(HDC dc, int left, int top, int right, int bottom, int colour)
{
    RECT line{left, top, right, bottom};
    FillRect(dc, &line, GetSysColorBrush(colour));
}
} // namespace

BEGIN_MESSAGE_MAP(CControlBar, CWnd)
    ON_MESSAGE(WM_SIZEPARENT, &CControlBar::OnSizeParent)
    ON_MESSAGE(WM_IDLEUPDATECMDUI, &CControlBar::OnIdleUpdateCmdUIMessage)
    ON_WM_PAINT()
    ON_WM_ERASEBKGND()
    ON_WM_LBUTTONDOWN()
    ON_WM_LBUTTONDBLCLK()
    ON_WM_MOUSEMOVE()
    ON_WM_MOUSELEAVE()
    ON_WM_DESTROY()
END_MESSAGE_MAP()

CControlBar::CControlBar() = default;

CControlBar::~CControlBar()
{
    // The dock context goes first. A window that is still alive is then destroyed, which runs
    // OnDestroy and unhooks the bar from its frame and its dock bar.
    DeleteDockContext();
    if (m_hWnd)
        DestroyWindow();
}

void CControlBar::DeleteDockContext()
{
    // Nulling the pointer makes a second call delete nothing, so a derived bar and this destructor
    // may both call it.
    delete m_pDockContext;
    m_pDockContext = nullptr;
}

BOOL CControlBar::CreateBarWindow(LPCWSTR className, LPCWSTR title, DWORD style, CWnd* parent, UINT id)
{
    // Bits inside CBRS_ALL are the bar's own and are taken out of the window style, which always
    // gets WS_CHILD.
    m_dwStyle = style & CBRS_ALL;
    DWORD windowStyle = (style & ~CBRS_ALL) | WS_CHILD;
    if (!className)
        className = platform::ControlBarWindowClass();
    // The window starts at zero size; its real place comes from OnSizeParent at a layout.
    if (!CreateEx(0, className, title, windowStyle, RECT{0, 0, 0, 0}, parent, id))
        return FALSE;
    // Only a frame parent becomes the dock site and is told of the bar; any other parent leaves
    // m_pDockSite null.
    if (parent && parent->IsKindOf(RUNTIME_CLASS(CFrameWnd))) {
        m_pDockSite = static_cast<CFrameWnd*>(parent);
        m_pDockSite->AddControlBar(this);
    }
    return TRUE;
}

void CControlBar::OnDestroy()
{
    // Resetting m_nTipId along with the tip window makes a later UpdateToolTip build its tool
    // afresh.
    if (m_hWndTip) {
        ::DestroyWindow(m_hWndTip);
        m_hWndTip = nullptr;
        m_nTipId = -1;
    }
    if (m_pDockSite)
        m_pDockSite->RemoveControlBar(this);
    // A bar that is itself a dock bar skips this step; an ordinary bar leaves its dock bar's list
    // and forgets it.
    if (m_pDockBar && !IsDockBar()) {
        m_pDockBar->RemoveControlBar(this, -1, 0);
        m_pDockBar = nullptr;
    }
    CWnd::OnDestroy();
}

void CControlBar::PostNcDestroy()
{
    // With m_bAutoDelete set, the object dies with its window, so nothing may touch it after this
    // returns.
    if (m_bAutoDelete)
        delete this;
}

CWnd* CControlBar::GetOwner() const
{
    // The explicit owner comes first, then the dock site, then whatever the window itself records.
    if (m_pOwner)
        return m_pOwner;
    if (m_pDockSite)
        return m_pDockSite;
    return CWnd::GetOwner();
}

CFrameWnd* CControlBar::GetDockingFrame() const
{
    if (m_pDockSite)
        return m_pDockSite;
    // With no dock site, this walks up to the nearest frame among the ancestors; the result is
    // null when no ancestor is a frame.
    CWnd* parent = CWnd::GetParent();
    while (parent && !parent->IsKindOf(RUNTIME_CLASS(CFrameWnd)))
        parent = parent->GetParent();
    return static_cast<CFrameWnd*>(parent);
}

void CControlBar::SetBarStyle(DWORD style)
{
    // An unchanged style sends no notice, so OnBarStyleChange sees only real changes, with both
    // the old and the new value.
    if (m_dwStyle == style)
        return;
    DWORD old = m_dwStyle;
    m_dwStyle = style;
    OnBarStyleChange(old, style);
}

void CControlBar::OnBarStyleChange(DWORD, DWORD) { }

void CControlBar::SetBorders(int left, int top, int right, int bottom)
{
    m_cxLeftBorder = left;
    m_cyTopBorder = top;
    m_cxRightBorder = right;
    m_cyBottomBorder = bottom;
}

void CControlBar::EnableDocking(DWORD dockStyle)
{
    // Only the side bits count. A zero style creates no dock context but leaves an existing one in
    // place.
    m_dwDockStyle = dockStyle & CBRS_ALIGN_ANY;
    if (m_dwDockStyle && !m_pDockContext)
        m_pDockContext = new CDockContext(this);
    // A docking bar sends its commands to the frame unless an owner was set earlier.
    if (!m_pOwner && m_pDockSite)
        m_pOwner = m_pDockSite;
}

BOOL CControlBar::IsFloating() const
{
    // A bar floats either by its own style bit or because the dock bar holding it is a floating
    // one.
    return (m_dwStyle & CBRS_FLOATING) || (m_pDockBar && m_pDockBar->m_bFloating) ? TRUE : FALSE;
}

BOOL CControlBar::IsVisible() const
{
    // A pending hide wins over the real visibility, and a pending show already counts as visible.
    if (m_nStateFlags & delayHide)
        return FALSE;
    return ((GetStyle() & WS_VISIBLE) || (m_nStateFlags & delayShow)) ? TRUE : FALSE;
}

void CControlBar::DelayShow(BOOL show)
{
    // Only a change from the current visibility is remembered: showing a bar that is already
    // visible just cancels a pending hide.
    m_nStateFlags &= ~(delayHide | delayShow);
    bool visible = (GetStyle() & WS_VISIBLE) != 0;
    if (show && !visible)
        m_nStateFlags |= delayShow;
    else if (!show && visible)
        m_nStateFlags |= delayHide;
}

DWORD CControlBar::RecalcDelayShow(AFX_SIZEPARENTPARAMS* layout)
{
    DWORD style = GetStyle();
    // With nothing pending, the window's real style stands.
    if (!(m_nStateFlags & (delayHide | delayShow)))
        return style;
    bool show = (m_nStateFlags & delayShow) != 0;
    style = show ? (style | WS_VISIBLE) : (style & ~WS_VISIBLE);
    // Measuring changes nothing; the layout itself shows or hides the bar with its move.
    if (!layout || !layout->hDWP) {
        // When the call only measures, the flags stay set for the real layout; a bar in a floating
        // dock bar instead has its show or hide applied at once by SetWindowPos below.
        if (!(m_pDockBar && m_pDockBar->m_bFloating))
            return style;
        layout = nullptr;
    }
    m_nStateFlags &= ~(delayHide | delayShow);
    bool floatingDockBar = m_pDockBar && m_pDockBar->m_bFloating;
    // Inside a layout, the show or hide rides on the bar's deferred move; otherwise it happens at
    // once, without moving, sizing or activating the bar.
    if (layout && !floatingDockBar)
        AfxDeferShowWindow(layout, m_hWnd, show ? TRUE : FALSE);
    else
        ::SetWindowPos(m_hWnd, nullptr, 0, 0, 0, 0,
                       SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE |
                           (show ? SWP_SHOWWINDOW : SWP_HIDEWINDOW));
    return style;
}

void CControlBar::CalcInsideRect(CRect& rect, BOOL horz) const
{
    // Example: a horizontal bar with etched top and bottom borders, the default gaps 6,2,6,2 and a
    // gripper, starting from an empty rectangle. The borders give top 2 and bottom -2; the gaps
    // give left 6, top 4, right -6 and bottom -4; the gripper then makes left 14.
    DWORD borders = DrawnBorders(*this, m_dwStyle);
    int border = BorderWidth(borders);
    if (borders & CBRS_BORDER_LEFT)
        rect.left += border;
    if (borders & CBRS_BORDER_TOP)
        rect.top += border;
    if (borders & CBRS_BORDER_RIGHT)
        rect.right -= border;
    if (borders & CBRS_BORDER_BOTTOM)
        rect.bottom -= border;
    // The gaps along a bar are its length's; a vertical bar turns them round.
    if (horz) {
        rect.DeflateRect(m_cxLeftBorder, m_cyTopBorder, m_cxRightBorder, m_cyBottomBorder);
        if (m_dwStyle & CBRS_GRIPPER)
            rect.left += GripperWidth;
    } else {
        // For a vertical bar, the top and bottom gaps go on the left and right, and the side gaps
        // go on the top and bottom.
        rect.DeflateRect(m_cyTopBorder, m_cxLeftBorder, m_cyBottomBorder, m_cxRightBorder);
        if (m_dwStyle & CBRS_GRIPPER)
            rect.top += GripperWidth;
    }
}

CSize CControlBar::CalcFixedLayout(BOOL stretch, BOOL horz)
{
    // An empty rectangle shrinks to a negative size, so negating it gives the room that borders,
    // gaps and gripper take: (20, 8) in CalcInsideRect's example.
    CRect inside;
    CalcInsideRect(inside, horz);
    CSize size(-inside.Width(), -inside.Height());
    // A stretched bar asks for 32767 along its run; OnSizeParent clips that to the space left, so
    // a stretched top bar gets the frame's full width.
    if (stretch) {
        if (horz)
            size.cx = 32767;
        else
            size.cy = 32767;
    }
    return size;
}

CSize CControlBar::CalcDynamicLayout(int length, DWORD mode)
{
    // A committed floating width is the one the bar floats with next time.
    if ((mode & LM_COMMIT) && length >= 0)
        m_nMRUWidth = static_cast<UINT>(length);
    // A length of -1 with a docked mode and no MRU or commit request measures in the dock's
    // orientation: OnSizeParent's LM_VERTDOCK gives a vertical measure and LM_HORZDOCK a
    // horizontal one. All other calls go by LM_HORZ.
    if (length == -1 && !(mode & (LM_MRUWIDTH | LM_COMMIT)) && (mode & (LM_HORZDOCK | LM_VERTDOCK)))
        return CalcFixedLayout((mode & LM_STRETCH) ? TRUE : FALSE, (mode & LM_HORZDOCK) ? TRUE : FALSE);
    return CalcFixedLayout((mode & LM_STRETCH) ? TRUE : FALSE, (mode & LM_HORZ) ? TRUE : FALSE);
}

void CControlBar::GetNonClientRects(CRect& window, CRect& client) const
{
    // Example: a window at screen (100, 50)-(300, 80) whose client area starts at (102, 52)
    // becomes (0, 0)-(200, 30), and the client area then starts at (2, 2).
    GetWindowRect(&window);
    GetClientRect(&client);
    ClientToScreen(&client);
    client.OffsetRect(-window.left, -window.top);
    window.OffsetRect(-window.left, -window.top);
}

void CControlBar::DrawBorders(CDC* dc, CRect& rect)
{
    DWORD style = DrawnBorders(*this, m_dwStyle);
    if (!(style & CBRS_BORDER_ANY))
        return;
    HDC hdc = dc->m_hDC;
    bool etched = (style & CBRS_BORDER_3D) != 0;
    int border = BorderWidth(style);
    // Vertical lines run between the horizontal ones.
    int top = rect.top + ((style & CBRS_BORDER_TOP) ? border : 0);
    int bottom = rect.bottom - ((style & CBRS_BORDER_BOTTOM) ? border : 0);
    // Horizontal lines span the whole width, with the shadow outermost and a highlight just inside
    // it when etched.
    if (style & CBRS_BORDER_TOP) {
        FillLine(hdc, rect.left, rect.top, rect.right, rect.top + 1, COLOR_BTNSHADOW);
        if (etched)
            FillLine(hdc, rect.left, rect.top + 1, rect.right, rect.top + 2, COLOR_BTNHIGHLIGHT);
    }
    if (style & CBRS_BORDER_BOTTOM) {
        // Example: an etched bottom border on a rectangle ending at 30 puts the shadow at y 28 and
        // the highlight at y 29.
        int y = rect.bottom - (etched ? 2 : 1);
        FillLine(hdc, rect.left, y, rect.right, y + 1, COLOR_BTNSHADOW);
        if (etched)
            FillLine(hdc, rect.left, y + 1, rect.right, y + 2, COLOR_BTNHIGHLIGHT);
    }
    if (style & CBRS_BORDER_LEFT) {
        FillLine(hdc, rect.left, top, rect.left + 1, bottom, COLOR_BTNSHADOW);
        if (etched)
            FillLine(hdc, rect.left + 1, top, rect.left + 2, bottom, COLOR_BTNHIGHLIGHT);
    }
    if (style & CBRS_BORDER_RIGHT) {
        int x = rect.right - (etched ? 2 : 1);
        FillLine(hdc, x, top, x + 1, bottom, COLOR_BTNSHADOW);
        if (etched)
            FillLine(hdc, x + 1, top, x + 2, bottom, COLOR_BTNHIGHLIGHT);
    }
    // The rectangle shrinks by each drawn side so the caller paints inside the borders; DoPaint
    // passes it on to the gripper.
    if (style & CBRS_BORDER_LEFT)
        rect.left += border;
    if (style & CBRS_BORDER_TOP)
        rect.top += border;
    if (style & CBRS_BORDER_RIGHT)
        rect.right -= border;
    if (style & CBRS_BORDER_BOTTOM)
        rect.bottom -= border;
}

void CControlBar::DrawGripper(CDC* dc, const CRect& rect)
{
    // Nothing is drawn without CBRS_GRIPPER or while the bar floats.
    if (!(m_dwStyle & CBRS_GRIPPER) || IsFloating())
        return;
    // Two raised ridges across the bar, at its start.
    bool horz = (m_dwStyle & CBRS_ORIENT_HORZ) != 0;
    // A horizontal bar gets upright ridges at x offsets 2 to 5 and 5 to 8 from its left end; a
    // vertical bar gets flat ridges at the same y offsets from its top. Both stay 2 pixels off the
    // other edges.
    for (int ridge = 0; ridge < 2; ++ridge) {
        RECT r;
        if (horz)
            r = RECT{rect.left + 2 + ridge * 3, rect.top + 2, rect.left + 5 + ridge * 3, rect.bottom - 2};
        else
            r = RECT{rect.left + 2, rect.top + 2 + ridge * 3, rect.right - 2, rect.top + 5 + ridge * 3};
        DrawEdge(dc->m_hDC, &r, BDR_RAISEDINNER, BF_RECT);
    }
}

void CControlBar::DoPaint(CDC* dc)
{
    CRect client;
    GetClientRect(&client);
    // DrawBorders shrinks client before the gripper is drawn, so the gripper lands inside the
    // borders.
    DrawBorders(dc, client);
    DrawGripper(dc, client);
}

void CControlBar::OnPaint()
{
    PAINTSTRUCT paint{};
    HDC hdc = BeginPaint(m_hWnd, &paint);
    CDC dc;
    // The DC is attached for this paint only; detaching it before EndPaint leaves the DC's release
    // to EndPaint.
    dc.Attach(hdc);
    DoPaint(&dc);
    dc.Detach();
    EndPaint(m_hWnd, &paint);
}

BOOL CControlBar::OnEraseBkgnd(CDC* dc)
{
    CRect client;
    GetClientRect(&client);
    // Returning TRUE tells Windows the background has been erased.
    FillRect(dc->m_hDC, &client, GetSysColorBrush(COLOR_BTNFACE));
    return TRUE;
}

void CControlBar::OnLButtonDown(UINT flags, CPoint point)
{
    // A press on the bar itself (not on one of its tools) starts moving it.
    if (m_pDockContext && m_pDockBar) {
        // A drag needs both a dock context and a dock bar; StartDrag takes screen coordinates.
        ClientToScreen(&point);
        m_pDockContext->StartDrag(point);
        return;
    }
    CWnd::OnLButtonDown(flags, point);
}

void CControlBar::OnLButtonDblClk(UINT flags, CPoint point)
{
    if (m_pDockContext && m_pDockBar) {
        // A double click on a docked or floating docking bar hands the toggle to the dock context.
        m_pDockContext->ToggleDocking();
        return;
    }
    CWnd::OnLButtonDblClk(flags, point);
}

// The base bar reports no tool, so tips and fly-by prompts appear only for a derived bar that
// overrides this.
INT_PTR CControlBar::OnToolHitTest(CPoint, TOOLINFOW*) const { return -1; }

BOOL CControlBar::SetStatusText(INT_PTR id)
{
    CFrameWnd* frame = GetDockingFrame();
    // An id equal to the last one is not sent again and returns FALSE, as does a bar with no live
    // frame.
    if (!frame || !frame->m_hWnd || id == m_nFlyById)
        return FALSE;
    m_nFlyById = id;
    // An id of -1 asks for the frame's idle prompt. statusSet then records whether a command's
    // prompt is up, which OnMouseMove and OnMouseLeave check.
    frame->SendMessage(WM_SETMESSAGESTRING, id == -1 ? AFX_IDS_IDLEMESSAGE : static_cast<WPARAM>(id), 0);
    if (id == -1)
        m_nStateFlags &= ~statusSet;
    else
        m_nStateFlags |= statusSet;
    return TRUE;
}

void CControlBar::UpdateToolTip(CPoint point)
{
    TOOLINFOW info{};
    info.cbSize = sizeof info;
    GetClientRect(&info.rect); // a bar that does not say where its tool is: the whole bar
    INT_PTR id = OnToolHitTest(point, &info);
    // The single tool (uId 1) is rebuilt only when the command under the mouse changes. Moving off
    // every tool removes the tool but keeps the tip window.
    if (id != m_nTipId) {
        // The tip window is made lazily, when a tool is first hit, after the common controls' bar
        // classes are loaded.
        if (!m_hWndTip && id != -1) {
            INITCOMMONCONTROLSEX init{sizeof(INITCOMMONCONTROLSEX), ICC_BAR_CLASSES};
            InitCommonControlsEx(&init);
            m_hWndTip = ::CreateWindowExW(0, TOOLTIPS_CLASSW, nullptr, WS_POPUP | TTS_ALWAYSTIP, 0, 0, 0, 0, m_hWnd,
                                          nullptr, nullptr, nullptr);
        }
        if (m_hWndTip) {
            TOOLINFOW tool{};
            tool.cbSize = sizeof tool;
            tool.hwnd = m_hWnd;
            tool.uId = 1;
            ::SendMessageW(m_hWndTip, TTM_DELTOOLW, 0, reinterpret_cast<LPARAM>(&tool));
            if (id != -1) {
                // The tip is the part of the command's string after its prompt.
                WCHAR text[256] = {};
                LoadStringW(nullptr, static_cast<UINT>(id), text, 256);
                std::u16string tip(text);
                // Example: a string reading Opens a file, then a newline, then Open gives the tip
                // Open; a string with no newline gives an empty tip. The buffer holds at most 255
                // characters.
                std::size_t newline = tip.find(u'\n');
                tip = newline == std::u16string::npos ? std::u16string() : tip.substr(newline + 1);
                tool.rect = info.rect;
                tool.lpszText = tip.data();
                ::SendMessageW(m_hWndTip, TTM_ADDTOOLW, 0, reinterpret_cast<LPARAM>(&tool));
            }
        }
        m_nTipId = id;
    }
    // Each mouse move is relayed so the tip control can time its showing and hiding.
    if (m_hWndTip && id != -1) {
        MSG relayed{m_hWnd, WM_MOUSEMOVE, 0, MAKELPARAM(point.x, point.y), 0, {0, 0}};
        ::SendMessageW(m_hWndTip, TTM_RELAYEVENT, 0, reinterpret_cast<LPARAM>(&relayed));
    }
}

void CControlBar::OnMouseMove(UINT flags, CPoint point)
{
    // Tips and prompts are skipped while any window has the mouse captured.
    if ((m_dwStyle & CBRS_TOOLTIPS) && ::GetCapture() == nullptr)
        UpdateToolTip(point);
    if ((m_dwStyle & CBRS_FLYBY) && ::GetCapture() == nullptr) {
        INT_PTR id = OnToolHitTest(point, nullptr);
        // A prompt stays only while the mouse is over its tool; leaving the bar takes it down.
        if (id != -1 && !(m_nStateFlags & statusSet)) {
            // Leave tracking is requested only when a prompt is about to go up, so WM_MOUSELEAVE
            // arrives once the mouse exits the bar.
            TRACKMOUSEEVENT track{sizeof(TRACKMOUSEEVENT), TME_LEAVE, m_hWnd, 0};
            ::TrackMouseEvent(&track);
        }
        // This is called with -1 too: moving from a tool onto bare bar space puts the idle prompt
        // back.
        SetStatusText(id);
    }
    CWnd::OnMouseMove(flags, point);
}

void CControlBar::OnMouseLeave()
{
    // Leaving the bar clears only a prompt that this bar put up.
    if (m_nStateFlags & statusSet)
        SetStatusText(-1);
    CWnd::OnMouseLeave();
}

LRESULT CControlBar::OnSizeParent(WPARAM, LPARAM lParam)
{
    auto* layout = reinterpret_cast<AFX_SIZEPARENTPARAMS*>(lParam);
    // Runs first so that a pending show or hide decides whether the bar takes space in this
    // layout.
    DWORD style = RecalcDelayShow(layout);
    // A hidden bar, or one without side bits, claims no space.
    if (!(style & WS_VISIBLE) || !(m_dwStyle & CBRS_ALIGN_ANY))
        return 0;
    CRect rect(layout->rect);
    CSize available = rect.Size();
    bool horz = (m_dwStyle & CBRS_ORIENT_HORZ) != 0;
    // Top and bottom bars measure horizontally, and left and right bars vertically.
    DWORD mode = (layout->bStretch ? LM_STRETCH : 0) | (horz ? LM_HORZ | LM_HORZDOCK : LM_VERTDOCK);
    CSize size = CalcDynamicLayout(-1, mode);
    // Clipped to the space left and never negative: a stretched top bar asking for 32767 by 8 in
    // 800 by 600 gets 800 by 8.
    size.cx = std::max(0, std::min<LONG>(size.cx, available.cx));
    size.cy = std::max(0, std::min<LONG>(size.cy, available.cy));
    if (horz) {
        // sizeTotal grows along the stacking direction and keeps the largest bar size across it.
        layout->sizeTotal.cy += size.cy;
        layout->sizeTotal.cx = std::max(layout->sizeTotal.cx, size.cx);
        if (m_dwStyle & CBRS_ALIGN_TOP)
            layout->rect.top += size.cy;
        else {
            // Example: an 8-pixel bottom bar in a remaining span of 0 to 600 goes to 592 to 600,
            // which leaves 0 to 592 for the rest.
            rect.top = rect.bottom - size.cy;
            layout->rect.bottom -= size.cy;
        }
    } else {
        layout->sizeTotal.cx += size.cx;
        layout->sizeTotal.cy = std::max(layout->sizeTotal.cy, size.cy);
        if (m_dwStyle & CBRS_ALIGN_LEFT)
            layout->rect.left += size.cx;
        else {
            rect.left = rect.right - size.cx;
            layout->rect.right -= size.cx;
        }
    }
    rect.right = rect.left + size.cx;
    rect.bottom = rect.top + size.cy;
    AfxRepositionWindow(layout, m_hWnd, &rect);
    return 0;
}

LRESULT CControlBar::OnIdleUpdateCmdUIMessage(WPARAM wParam, LPARAM)
{
    // Only a bar someone can see keeps its items current.
    if (!(GetStyle() & WS_VISIBLE))
        return 0;
    // Updates go to the owner when it is a frame, else to the docking frame; a nonzero wParam
    // disables items that no target handles.
    CWnd* owner = GetOwner();
    CFrameWnd* target = owner && owner->IsKindOf(RUNTIME_CLASS(CFrameWnd)) ? static_cast<CFrameWnd*>(owner)
                                                                           : GetDockingFrame();
    if (target)
        OnUpdateCmdUI(target, wParam ? TRUE : FALSE);
    return 0;
}

LRESULT CControlBar::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_COMMAND:
    case WM_NOTIFY:
    case WM_DRAWITEM:
    case WM_MEASUREITEM:
    case platform::afx::DeleteItem:
    case platform::afx::CompareItem: {
        // What the bar's own map does not take belongs to its owner (the frame).
        LRESULT result = 0;
        if (OnWndMsg(message, wParam, lParam, &result))
            return result;
        CWnd* owner = GetOwner();
        // The owner check keeps a bar that owns itself from sending a message to itself.
        if (owner && owner->m_hWnd && owner->m_hWnd != m_hWnd)
            return owner->SendMessage(message, wParam, lParam);
        return DefWindowProc(message, wParam, lParam);
    }
    case WM_SETTEXT: {
        // A floating bar's title is its floating frame's caption, kept in step.
        LRESULT result = CWnd::WindowProc(message, wParam, lParam);
        if (!IsDockBar() && m_pDockBar && m_pDockBar->m_bFloating)
            m_pDockBar->TakeTitleOf(this);
        return result;
    }
    default:
        return CWnd::WindowProc(message, wParam, lParam);
    }
}
