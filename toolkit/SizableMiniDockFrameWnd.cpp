/*
 * Handles the messages of the floating frame that holds a toolkit bar, with WindowProc routing
 * each one to a handler here or to the base frame. WM_CREATE and WM_DESTROY keep a count of live
 * frames, and they install and remove one thread mouse hook. That hook asks the last hovered
 * frame's skin to redraw its close box when the pointer moves to another window. TrimSystemMenu
 * classifies the frame by its first bar, once, the first time a bar is present, and the resulting
 * MenuState decides how presses on sizing edges and on the system-menu box are handled. Closing
 * goes through OnClose, which either destroys a delete-on-close bar together with the frame or
 * lets a view bar's document decide.
 */
#include "toolkit/SizableMiniDockFrameWnd.h"

#include "platform/framework/DockContext.h"
#include "platform/framework/WinApp.h"
#include "platform/user/User.h"
#include "toolkit/CoolToolBar.h"
#include "toolkit/ElementSkin.h"
#include "toolkit/MDIChildWndSizeDock.h"
#include "toolkit/MDIFrameWndSizeDock.h"
#include "toolkit/MiniFrameSkinClassic.h"
#include "toolkit/ResourceText.h"
#include "toolkit/SizeControlBar.h"
#include "toolkit/SizeViewBar.h"
#include "toolkit/MDIChildWndSizeDock.h"
#include "platform/framework/Document.h"

IMPLEMENT_DYNCREATE(CTkSizableMiniDockFrameWnd, CMiniDockFrameWnd)

namespace {
// Sent to a contained view bar when its frame is activated or pressed: wParam active, lParam 3.

// One hover hook for all floating frames, kept while any frame lives (a frame going must not
// leave the others' hot close boxes lit), and the window the pointer was last over.
HHOOK g_hoverHook = nullptr;
int g_liveFrames = 0;
HWND g_lastHoverWindow = nullptr;

// Maps a handle to its frame object only when three things hold: the window still exists, it has a
// permanent object, and that object is one of these frames. The hook therefore never touches the
// object of a destroyed or unrelated window.
CTkSizableMiniDockFrameWnd* LiveFrame(HWND window)
{
    if (!window || !::IsWindow(window))
        return nullptr;
    CWnd* object = CWnd::FromHandlePermanent(window);
    return object && object->IsKindOf(RUNTIME_CLASS(CTkSizableMiniDockFrameWnd))
        ? static_cast<CTkSizableMiniDockFrameWnd*>(object)
        : nullptr;
}

// Acts on each mouse move over a client or non-client area. When the window under the pointer
// differs from the one recorded, the previous window's skin is asked to redraw its close box, but
// only if that window is a live frame. The new window is recorded whether or not it is a frame,
// and the event is always passed on.
LRESULT CALLBACK HoverHook(int code, WPARAM wParam, LPARAM lParam)
{
    if (code == HC_ACTION && (wParam == WM_MOUSEMOVE || wParam == WM_NCMOUSEMOVE) && lParam) {
        HWND current = reinterpret_cast<const MOUSEHOOKSTRUCT*>(lParam)->hwnd;
        if (g_lastHoverWindow != current) {
            if (CTkSizableMiniDockFrameWnd* last = LiveFrame(g_lastHoverWindow))
                if (CTkMiniFrameSkin* skin = last->GetMiniFrameSkin())
                    skin->DrawCloseBox(last);
        }
        g_lastHoverWindow = current;
    }
    return ::CallNextHookEx(g_hoverHook, code, wParam, lParam);
}

// HTLEFT through HTBOTTOMRIGHT are the eight border and corner hit codes, which are contiguous (10
// to 17) in the hit-test values.
bool IsSizingHit(WPARAM hit) { return hit >= HTLEFT && hit <= HTBOTTOMRIGHT; }

// A null menu counts as empty, and so does a failed count, because GetMenuItemCount returns -1 on
// failure.
bool HasItems(HMENU menu) { return menu && ::GetMenuItemCount(menu) > 0; }
} // namespace

CTkSizableMiniDockFrameWnd::CTkSizableMiniDockFrameWnd() = default;

CTkSizableMiniDockFrameWnd::~CTkSizableMiniDockFrameWnd() = default;

int CTkSizableMiniDockFrameWnd::LiveFrameCount() { return g_liveFrames; }

BOOL CTkSizableMiniDockFrameWnd::IsHoverHookInstalled() { return g_hoverHook != nullptr; }

// Replaces the four-sided and move-only frames with the ordinary thick frame, in both the window
// style and the mini-frame style, so every frame starts out resizable. TrimSystemMenu may switch
// it later, once the bar is known.
BOOL CTkSizableMiniDockFrameWnd::PreCreateWindow(CREATESTRUCTW& cs)
{
    // Sized by an ordinary thick frame on all sides and corners.
    cs.style &= ~(MFS_4THICKFRAME | MFS_MOVEFRAME);
    cs.style |= MFS_THICKFRAME | WS_THICKFRAME;
    m_dwMiniStyle &= ~(MFS_4THICKFRAME | MFS_MOVEFRAME);
    m_dwMiniStyle |= MFS_THICKFRAME;
    return CMiniDockFrameWnd::PreCreateWindow(cs);
}

CTkMiniFrameSkin* CTkSizableMiniDockFrameWnd::GetMiniFrameSkin()
{
    // The result can be null, and every caller in this file checks for that.
    return TkGetElementSkin(&CTkSkin::GetMiniFrameSkin, OwnSkin);
}

BOOL CTkSizableMiniDockFrameWnd::PaintNonClient(HDC, BOOL)
{
    CTkMiniFrameSkin* skin = GetMiniFrameSkin();
    return skin ? skin->DrawNcArea(this) : FALSE;
}

LRESULT CTkSizableMiniDockFrameWnd::DefaultNcActivate(BOOL active)
{
    // Goes straight to the base window procedure and skips this class's WM_NCACTIVATE case, which
    // hands off to the skin, so a skin calling back here does not come back to itself.
    return CMiniDockFrameWnd::WindowProc(WM_NCACTIVATE, active, 0);
}

int CTkSizableMiniDockFrameWnd::TrimSystemMenu()
{
    // Once the state is decided it never changes, and later calls only return it.
    if (MenuState != MenuUndecided)
        return MenuState;
    CControlBar* bar = GetFirstBar();
    // Nothing to decide by until a bar arrives.
    if (!bar || !m_hWnd)
        return MenuState;
    // The decision is final from this line on, even when the branches below change nothing.
    MenuState = MenuOrdinary;
    auto* sizeBar = dynamic_cast<CTkSizeControlBar*>(bar);
    // Only a single-bar frame whose bar is a size control bar gets the trimmed menu. Multi-bar
    // frames and all other bars fall through to the style cases below.
    if (!(m_wndDockBar.GetBarStyle() & CBRS_FLOAT_MULTI) && sizeBar) {
        MenuState = MenuSizeBar;
        ::GetSystemMenu(m_hWnd, TRUE);
        // The TRUE call first resets the system menu to the default, discarding any earlier edits.
        // This FALSE call then returns the window's own copy, which can be edited.
        HMENU menu = ::GetSystemMenu(m_hWnd, FALSE);
        if (menu) {
            for (UINT command : {SC_MAXIMIZE, SC_MINIMIZE, SC_RESTORE, SC_TASKLIST})
                ::DeleteMenu(menu, command, MF_BYCOMMAND);
            // Walks backwards so that deleting a separator does not shift the positions still to
            // be visited. Every separator is removed.
            for (int i = ::GetMenuItemCount(menu) - 1; i >= 0; --i)
                if (::GetMenuState(menu, static_cast<UINT>(i), MF_BYPOSITION) & MF_SEPARATOR)
                    ::DeleteMenu(menu, static_cast<UINT>(i), MF_BYPOSITION);
            CString hide;
            // Bars that are deleted on close keep the system's Close text. Other bars show the
            // resource string, and only when it loads.
            if (!(sizeBar->BarFlags & TKSCB_DELETE_ON_CLOSE) && tk::LoadResourceText(IDS_TK_HIDE_BAR, hide))
                ::ModifyMenuW(menu, SC_CLOSE, MF_BYCOMMAND | MF_STRING, SC_CLOSE, hide);
        }
        return MenuState;
    }
    // A non-size bar that sizes dynamically gets the four-sided thick frame and keeps being sized.
    if (bar->GetBarStyle() & CBRS_SIZE_DYNAMIC) {
        m_dwMiniStyle |= MFS_4THICKFRAME;
        ModifyStyle(0, MFS_4THICKFRAME);
        return MenuState;
    }
    // Moved, never sized.
    ModifyStyle(WS_THICKFRAME, MFS_MOVEFRAME);
    m_dwMiniStyle |= MFS_MOVEFRAME;
    return MenuState;
}

CTkSizeViewBar* CTkSizableMiniDockFrameWnd::GetViewBar() const
{
    // Only the first bar is examined, so other bars in a multi-bar frame never count as the view
    // bar.
    CControlBar* bar = GetFirstBar();
    return bar && bar->IsKindOf(RUNTIME_CLASS(CTkSizeViewBar)) ? static_cast<CTkSizeViewBar*>(bar) : nullptr;
}

void CTkSizableMiniDockFrameWnd::NotifyViewBar(WPARAM active)
{
    if (CTkSizeViewBar* viewBar = GetViewBar(); viewBar && viewBar->m_hWnd)
        viewBar->SendMessage(WM_TK_VIEWBAR_ACTIVATE, active, 3);
}

LRESULT CTkSizableMiniDockFrameWnd::OnSize(int cx, int cy)
{
    // A zero-by-zero size is ignored entirely and skips even the layout pass.
    if (cx == 0 && cy == 0)
        return 0;
    auto* bar = dynamic_cast<CTkSizeControlBar*>(GetFirstBar());
    // The frame sizing itself around the bar is no resize of the user's: counting it would grow
    // a bar with border styles by its borders at every layout.
    if (!m_bInRecalcLayout && !(m_wndDockBar.GetBarStyle() & CBRS_FLOAT_MULTI) && bar && bar->m_hWnd &&
        bar->IsWindowVisible()) {
        // Starts from the client size and widens it by twice the border metric on each bordered
        // side. For example, a 200x100 client with left and right borders and a 1-pixel border
        // metric records a FloatSize of 204x100.
        CRect size(0, 0, cx, cy);
        const DWORD style = bar->GetBarStyle();
        const int borderX = ::GetSystemMetrics(SM_CXBORDER) * 2;
        const int borderY = ::GetSystemMetrics(SM_CYBORDER) * 2;
        if (style & CBRS_BORDER_LEFT)
            size.left -= borderX;
        if (style & CBRS_BORDER_TOP)
            size.top -= borderY;
        if (style & CBRS_BORDER_RIGHT)
            size.right += borderX;
        if (style & CBRS_BORDER_BOTTOM)
            size.bottom += borderY;
        bar->FloatSize = CSize(size.Width(), size.Height());
    }
    // Layout runs for every non-empty size, after any FloatSize update.
    RecalcLayout();
    return 0;
}

LRESULT CTkSizableMiniDockFrameWnd::OnClose()
{
    // Closing guards against reentry: a WM_CLOSE that arrives while another is being handled does
    // nothing.
    if (Closing)
        return 0;
    Closing = TRUE;
    // Multi-bar frames take the base close and clear the flag afterwards.
    if (m_wndDockBar.GetBarStyle() & CBRS_FLOAT_MULTI) {
        CMiniDockFrameWnd::OnClose();
        Closing = FALSE;
        return 0;
    }
    CControlBar* bar = GetFirstBar();
    auto* sizeBar = dynamic_cast<CTkSizeControlBar*>(bar);
    if (sizeBar && (sizeBar->BarFlags & TKSCB_DELETE_ON_CLOSE)) {
        // The bar goes with its frame: out of the frame's bar list and its dock bar first, so
        // nothing is left pointing at it. The frame object may be gone after DestroyWindow.
        if (CFrameWnd* site = sizeBar->m_pDockSite)
            site->RemoveControlBar(sizeBar);
        m_wndDockBar.RemoveControlBar(sizeBar);
        sizeBar->m_pDockBar = nullptr;
        sizeBar->m_pDockSite = nullptr;
        DestroyWindow();
        // sizeBar is a local copy, so it is still usable after DestroyWindow.
        delete sizeBar;
        return 0;
    }
    // A view bar's document decides: agreed, the bar goes back and its document window closes.
    if (auto* viewBar = dynamic_cast<CTkSizeViewBar*>(sizeBar);
        viewBar && viewBar->m_hWnd && !viewBar->Destroying && viewBar->Child && viewBar->Child->m_hWnd) {
        CTkMDIChildWndSizeDock* child = viewBar->Child;
        CDocument* document = child->GetActiveDocument();
        CFrameWnd* mdiFrame = child->GetDockFrame();
        // With no document or no MDI frame there is nothing to ask, so the bar is put away
        // unconditionally.
        if (!document || !mdiFrame || document->CanCloseFrame(mdiFrame)) {
            if (mdiFrame)
                mdiFrame->ShowControlBar(viewBar, FALSE, FALSE);
            if (viewBar->m_pDockContext)
                viewBar->m_pDockContext->ToggleDocking();
            // The user has answered for the document: the window's own close must not ask again.
            const HWND childHwnd = child->m_hWnd;
            child->CloseAnswered = TRUE;
            child->SendMessage(WM_CLOSE);
            // The WM_CLOSE may destroy the child, so the flag is cleared only if the handle still
            // maps to the same object.
            if (CWnd::FromHandlePermanent(childHwnd) == child)
                child->CloseAnswered = FALSE;
            // This frame is not closed through the base here.
            return 0;
        }
    }
    // Reached by declined documents, ordinary bars and view bars without a live child.
    CMiniDockFrameWnd::OnClose();
    Closing = FALSE;
    return 0;
}

LRESULT CTkSizableMiniDockFrameWnd::OnNcLButtonDown(WPARAM hit, LPARAM lParam)
{
    // Decides MenuState first if it is still undecided, because every branch below depends on it.
    TrimSystemMenu();
    CControlBar* bar = GetFirstBar();
    const CPoint point(lParam);
    if (MenuState == MenuSizeBar) {
        // Size-bar frames resize through the system's own sizing loop rather than through the dock
        // context.
        if (IsSizingHit(hit)) {
            ActivateFrame();
            return DefWindowProc(WM_NCLBUTTONDOWN, hit, lParam);
        }
        if (hit == HTSYSMENU) {
            CPoint origin(0, 0);
            ClientToScreen(&origin);
            CRect window;
            GetWindowRect(&window);
            TPMPARAMS params{};
            params.cbSize = sizeof(params);
            // Pops the system menu at the client origin and keeps it off a strip that runs from
            // the window's top-left corner, 12 pixels wide, down to the client top.
            params.rcExclude = RECT{window.left, window.top, window.left + 12, origin.y};
            HMENU menu = ::GetSystemMenu(m_hWnd, FALSE);
            // TPM_RETURNCMD makes the call return the chosen command instead of posting it. A
            // result of 0 means nothing was chosen, so nothing is sent.
            UINT command = menu ? static_cast<UINT>(::TrackPopupMenuEx(menu, TPM_RETURNCMD, origin.x, origin.y, m_hWnd, &params)) : 0;
            if (command)
                SendMessage(WM_SYSCOMMAND, command, 0);
            return 0;
        }
    } else if (IsSizingHit(hit) && bar && bar->m_pDockContext) {
        ActivateFrame();
        bar->m_pDockContext->StartResize(static_cast<int>(hit), point);
        return 0;
    }
    if (hit == HTCLOSE) {
        CTkMiniFrameSkin* skin = GetMiniFrameSkin();
        // The press is handled here only when the skin's DrawCloseBox reports true. Otherwise the
        // base sees the HTCLOSE press unchanged.
        if (skin && skin->DrawCloseBox(this)) {
            if (HasItems(::GetSystemMenu(m_hWnd, FALSE)))
                return 0; // the release closes
            // The skin drew no box: the press is one on the caption.
            return CMiniDockFrameWnd::WindowProc(WM_NCLBUTTONDOWN, HTCAPTION, lParam);
        }
        return CMiniDockFrameWnd::WindowProc(WM_NCLBUTTONDOWN, hit, lParam);
    }
    if (hit == HTCAPTION) {
        ActivateFrame();
        if (m_wndDockBar.GetBarStyle() & CBRS_FLOAT_MULTI)
            return DefWindowProc(WM_NCLBUTTONDOWN, hit, lParam);
        CWnd* main = AfxGetMainWnd();
        // Caption drags are taken over only when the main window answers nonzero. Without a main
        // window, or with a zero answer, the base handles the caption press.
        const BOOL ownDrag = main && main->m_hWnd && main->SendMessage(WM_TK_QUERY_CAPTION_DRAG, 0, 0) != 0;
        if (ownDrag && bar && bar->m_hWnd) {
            // The bar's own drag, gripped where the frame was pressed.
            CPoint inBar = point;
            bar->ScreenToClient(&inBar);
            CRect frame;
            GetWindowRect(&frame);
            CRect barWindow;
            bar->GetWindowRect(&barWindow);
            // Shifts the bar-client point by the bar window's offset inside the frame window. For
            // example, a press at bar client (5,3), with the bar 4 pixels right of and 20 pixels
            // below the frame's corner, gives (9,23).
            inBar.Offset(barWindow.left - frame.left, barWindow.top - frame.top);
            if (auto* cool = dynamic_cast<CTkCoolToolBar*>(bar)) {
                cool->SetGrabOffset(inBar.x, inBar.y);
                cool->FloatDragging = TRUE;
                // Capturing the mouse hands the rest of the drag to the bar window, and the frame
                // returns without the base's handling.
                cool->SetCapture();
                ::SetCursor(::LoadCursorW(nullptr, IDC_SIZEALL));
                return 0;
            }
            if (auto* sizeBar = dynamic_cast<CTkSizeControlBar*>(bar)) {
                sizeBar->ComputeGripOffset(inBar);
                sizeBar->Tracking = TRUE;
                sizeBar->SetCapture();
                ::SetCursor(::LoadCursorW(nullptr, IDC_SIZEALL));
                return 0;
            }
        }
    }
    // Every other press, including caption presses that are not taken over, gets the base
    // handling.
    return CMiniDockFrameWnd::WindowProc(WM_NCLBUTTONDOWN, hit, lParam);
}

LRESULT CTkSizableMiniDockFrameWnd::OnMouseActivate(WPARAM wParam, LPARAM lParam)
{
    // Any mouse activation tells the view bar that it is active, whatever was hit.
    NotifyViewBar(1);
    // The hit code is sign-extended, so negative codes such as HTERROR never fall in the sizing
    // range.
    const auto hit = static_cast<WPARAM>(static_cast<short>(LOWORD(lParam)));
    // Sizing presses on size-bar frames skip the base frame's activation handling.
    if (MenuState == MenuSizeBar && IsSizingHit(hit))
        return DefWindowProc(WM_MOUSEACTIVATE, wParam, lParam);
    return CMiniDockFrameWnd::WindowProc(WM_MOUSEACTIVATE, wParam, lParam);
}

LRESULT CTkSizableMiniDockFrameWnd::OnInitMenuPopup(WPARAM wParam, LPARAM lParam)
{
    // Another window's mode ends (a capture held for a drag); the menu opening now holds this
    // frame's capture, and cancelling the frame's own mode would close that menu at once.
    if (HWND capture = ::GetCapture(); capture && capture != m_hWnd)
        ::SendMessageW(capture, WM_CANCELMODE, 0, 0);
    // The base prepares the menu first. Only the system menu, which has a nonzero HIWORD of
    // lParam, gets the extra item.
    LRESULT result = CMiniDockFrameWnd::WindowProc(WM_INITMENUPOPUP, wParam, lParam);
    if (!HIWORD(lParam))
        return result;
    CTkSizeViewBar* viewBar = GetViewBar();
    CTkMDIChildWndSizeDock* child = viewBar ? viewBar->Child : nullptr;
    auto menu = reinterpret_cast<HMENU>(wParam);
    const UINT command = TkGetDockMdiChildCommand();
    // GetMenuState returns -1 for a missing command, so the separator and the item are added once
    // per menu, not at every opening.
    if (child && child->m_hWnd && ::IsWindow(child->m_hWnd) && menu &&
        ::GetMenuState(menu, command, MF_BYCOMMAND) == static_cast<UINT>(-1)) {
        ::AppendMenuW(menu, MF_SEPARATOR, 0, nullptr);
        ::AppendMenuW(menu, MF_STRING | (child->Docked ? MF_CHECKED : MF_UNCHECKED), command, child->DockItemText);
    }
    return result;
}

LRESULT CTkSizableMiniDockFrameWnd::OnSysCommand(WPARAM wParam, LPARAM lParam)
{
    if (CTkMiniFrameSkin* skin = GetMiniFrameSkin())
        skin->DrawCaptionBar(this);
    const UINT command = TkGetDockMdiChildCommand();
    // Only an exact match with the dock command is forwarded, and a zero command disables the
    // check.
    if (command && (wParam & 0xFFF0) == (command & 0xFFF0) && wParam == command) {
        CTkSizeViewBar* viewBar = GetViewBar();
        if (viewBar && viewBar->Child && viewBar->Child->m_hWnd && ::IsWindow(viewBar->Child->m_hWnd))
            return viewBar->Child->SendMessage(WM_SYSCOMMAND, wParam, lParam);
        return 0;
    }
    return CMiniDockFrameWnd::WindowProc(WM_SYSCOMMAND, wParam, lParam);
}

LRESULT CTkSizableMiniDockFrameWnd::OnSetCursor(WPARAM, LPARAM lParam)
{
    // The frame is never in context-help mode here.
    LPCWSTR cursor = IDC_ARROW;
    // Each of the eight border hits maps to its resize arrow. Every other hit, the caption
    // included, shows the arrow. Returning 1 ends further cursor handling.
    switch (static_cast<short>(LOWORD(lParam))) {
    case HTLEFT:
    case HTRIGHT:
        cursor = IDC_SIZEWE;
        break;
    case HTTOP:
    case HTBOTTOM:
        cursor = IDC_SIZENS;
        break;
    case HTTOPLEFT:
    case HTBOTTOMRIGHT:
        cursor = IDC_SIZENWSE;
        break;
    case HTTOPRIGHT:
    case HTBOTTOMLEFT:
        cursor = IDC_SIZENESW;
        break;
    default:
        break;
    }
    ::SetCursor(::LoadCursorW(nullptr, cursor));
    return 1;
}

LRESULT CTkSizableMiniDockFrameWnd::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_CREATE: {
        LRESULT result = CMiniDockFrameWnd::WindowProc(message, wParam, lParam);
        // Only a successful creation is counted, so the decrement in WM_DESTROY, gated by
        // m_bHooked, matches exactly one increment.
        if (result != -1) {
            Closing = FALSE;
            MenuState = MenuUndecided;
            m_bHooked = TRUE;
            ++g_liveFrames;
            // The hook is bound to the current thread only and shared by all frames. It is
            // installed whenever none is in place.
            if (!g_hoverHook)
                g_hoverHook = ::SetWindowsHookExW(WH_MOUSE, HoverHook, nullptr, ::GetCurrentThreadId());
        }
        return result;
    }
    case WM_DESTROY:
        if (m_bHooked) {
            m_bHooked = FALSE;
            // The last frame to be destroyed removes the hook. Each frame also clears itself as
            // the last hovered window, so a later handle is never taken for it.
            if (--g_liveFrames == 0 && g_hoverHook) {
                ::UnhookWindowsHookEx(g_hoverHook);
                g_hoverHook = nullptr;
            }
            if (g_lastHoverWindow == m_hWnd)
                g_lastHoverWindow = nullptr;
        }
        return CMiniDockFrameWnd::WindowProc(message, wParam, lParam);
    case WM_SIZE:
        // Sizes are read as signed 16-bit words.
        return OnSize(static_cast<short>(LOWORD(lParam)), static_cast<short>(HIWORD(lParam)));
    case WM_CLOSE:
        return OnClose();
    case WM_NCLBUTTONDOWN:
        return OnNcLButtonDown(wParam, lParam);
    case WM_NCLBUTTONUP:
        // A release on the close box closes through SC_CLOSE whenever the system menu has items.
        // This pairs with the press that OnNcLButtonDown swallowed.
        if (wParam == HTCLOSE && HasItems(::GetSystemMenu(m_hWnd, FALSE))) {
            SendMessage(WM_SYSCOMMAND, SC_CLOSE, 0);
            return 0;
        }
        return DefWindowProc(message, wParam, lParam);
    case WM_NCRBUTTONDOWN: {
        HMENU menu = ::GetSystemMenu(m_hWnd, FALSE);
        CPoint point(lParam);
        // Right-clicking anywhere in the non-client area pops the system menu at the pointer and
        // sends the chosen command. The base never sees the press.
        UINT command = menu ? static_cast<UINT>(::TrackPopupMenu(menu, TPM_RETURNCMD, point.x, point.y, 0, m_hWnd, nullptr)) : 0;
        if (command)
            SendMessage(WM_SYSCOMMAND, command, 0);
        return 0;
    }
    case WM_NCMOUSEMOVE:
        // Each non-client move lets the skin redraw the close box.
        if (CTkMiniFrameSkin* skin = GetMiniFrameSkin())
            skin->DrawCloseBox(this);
        return DefWindowProc(message, wParam, lParam);
    case WM_NCACTIVATE:
        if (CTkMiniFrameSkin* skin = GetMiniFrameSkin())
            return skin->OnNcActivate(wParam ? TRUE : FALSE, this);
        return CMiniDockFrameWnd::WindowProc(message, wParam, lParam);
    case WM_SETCURSOR:
        return OnSetCursor(wParam, lParam);
    case WM_MOUSEACTIVATE:
        return OnMouseActivate(wParam, lParam);
    case WM_ACTIVATE: {
        LRESULT result = CMiniDockFrameWnd::WindowProc(message, wParam, lParam);
        // Sent after the base has handled activation: 1 for either active state, 0 for
        // WA_INACTIVE.
        NotifyViewBar(LOWORD(wParam) != WA_INACTIVE ? 1 : 0);
        return result;
    }
    case WM_PARENTNOTIFY: {
        const UINT event = LOWORD(wParam);
        // A button press in any child window marks the first bar active with the same message
        // NotifyViewBar uses, whatever kind of bar it is.
        if (event == WM_LBUTTONDOWN || event == WM_RBUTTONDOWN || event == WM_MBUTTONDOWN)
            if (CControlBar* bar = GetFirstBar(); bar && bar->m_hWnd)
                bar->SendMessage(WM_TK_VIEWBAR_ACTIVATE, 1, 3);
        return CMiniDockFrameWnd::WindowProc(message, wParam, lParam);
    }
    case WM_INITMENUPOPUP:
        return OnInitMenuPopup(wParam, lParam);
    case WM_SYSCOMMAND:
        return OnSysCommand(wParam, lParam);
    case WM_WINDOWPOSCHANGED:
        // Goes to DefWindowProc directly and skips the base frame's handling of position changes.
        return DefWindowProc(message, wParam, lParam);
    case WM_TK_SIZEBAR_FLOATED:
        // Once a size bar has floated into the frame, the menu state is decided and returned as
        // the message's result.
        return TrimSystemMenu();
    default:
        return CMiniDockFrameWnd::WindowProc(message, wParam, lParam);
    }
}
