/*
 * Implements a sizeable control bar that keeps one size for floating and one each for horizontal
 * and vertical docking. It paints its non-client caption and buttons through a dock-bar skin and
 * runs its own caption drag. Bars made with new and flagged TKSCB_REGISTERED join a process-wide
 * list, which DestroyRegisteredBars walks to destroy and delete a frame's bars. Each created bar
 * window counts as a user of one thread mouse hook. The hook redraws the buttons of the bar the
 * mouse has just left. The class's operator new records its block so the constructor can tell heap
 * bars from others.
 */
#include "toolkit/SizeControlBar.h"

#include "platform/base/SystemMetrics.h"
#include "platform/gdi/DeviceContext.h"
#include "platform/gdi/GdiObjects.h"
#include "platform/gdi/Shapes.h"
#include "platform/user/Menus.h"
#include "platform/user/Threads.h"
#include "platform/user/User.h"
#include "platform/user/WindowDC.h"
#include <algorithm>
#include <cstdlib>
#include <vector>

#include "platform/framework/DC.h"
#include "platform/framework/DockBar.h"
#include "platform/framework/DockContext.h"
#include "platform/framework/FrameWnd.h"
#include "platform/framework/GdiObjects.h"
#include "platform/framework/MDIFrameWnd.h"
#include "platform/framework/MiniDockFrameWnd.h"
#include "platform/framework/WinApp.h"
#include "platform/framework/WindowDCs.h"
#include "platform/user/Hooks.h"
#include "toolkit/DockbarSkin.h"
#include "toolkit/DragDockContext.h"
#include "toolkit/ElementSkin.h"
#include "toolkit/ResourceText.h"
#include "toolkit/SizeBarTabStrip.h"
#include "toolkit/SizeDockBar.h"
#include "toolkit/DockbarSkinClassic.h"
#include "toolkit/SizableMiniDockFrameWnd.h"
#include "toolkit/MDIFloatWnd.h"
#include "toolkit/MDIFrameWndSizeDock.h"
#include "toolkit/SizeViewBar.h"

IMPLEMENT_DYNAMIC(CTkSizeControlBar, CControlBar)

namespace {

// The registered bars in construction order; made on the first registration.
std::vector<CTkSizeControlBar*>* RegisteredBars = nullptr;

// One hover hook for all bars: it lives while any bar window does.
HHOOK MouseHook = nullptr;
// The count of created bar windows using the hook: the hook is installed when the count goes from
// 0 to 1 and removed when it goes from 1 to 0.
int HookUsers = 0;
// The window under the mouse at the previous move event the hook saw.
HWND LastHoverWindow = nullptr;

// Runs on every mouse event of the thread. When the pointer leaves a bar's window, it repaints
// that bar's allowed buttons so no hover or press look stays behind.
LRESULT CALLBACK HoverHookProc(int code, WPARAM wParam, LPARAM lParam)
{
    if (code == HC_ACTION && (wParam == WM_MOUSEMOVE || wParam == WM_NCMOUSEMOVE)) {
        auto* info = reinterpret_cast<MOUSEHOOKSTRUCT*>(lParam);
        HWND current = info ? info->hwnd : nullptr;
        // The handle may outlive its window: look the bar up only while the window exists.
        if (LastHoverWindow && LastHoverWindow != current && ::IsWindow(LastHoverWindow)) {
            if (auto* bar = dynamic_cast<CTkSizeControlBar*>(CWnd::FromHandlePermanent(LastHoverWindow))) {
                // A press survives only while the bar still holds the capture; otherwise it is
                // cleared so the button is redrawn unpressed.
                if (bar->PressedButton != TKSCB_PRESSED_NONE && ::GetCapture() != bar->m_hWnd)
                    bar->PressedButton = TKSCB_PRESSED_NONE;
                // The buttons lie in the non-client area, so they are drawn through the window DC
                // rather than a client DC.
                HDC dc = ::GetWindowDC(bar->m_hWnd);
                if (dc) {
                    CDC cdc;
                    cdc.Attach(dc);
                    if (!(bar->BarFlags & TKSCB_NO_CLOSE))
                        bar->DrawCloseButton(&cdc);
                    if (!(bar->BarFlags & TKSCB_NO_MAXIMIZE))
                        bar->DrawResizeButton(&cdc);
                    cdc.Detach();
                    ::ReleaseDC(bar->m_hWnd, dc);
                }
            }
        }
        // This is updated on every move, including moves over windows that are not bars.
        LastHoverWindow = current;
    }
    // Every event is passed on, handled or not, so other hooks and the target window still see it.
    return ::CallNextHookEx(MouseHook, code, wParam, lParam);
}

void AddHookUser()
{
    // The old count is tested (post-increment), so only the first user installs the hook; it
    // watches the current thread only.
    if (HookUsers++ == 0 && !MouseHook)
        MouseHook = ::SetWindowsHookExW(WH_MOUSE, HoverHookProc, nullptr, ::GetCurrentThreadId());
}

void RemoveHookUser()
{
    // The count never goes below zero, even if a window is destroyed without having been counted.
    if (HookUsers > 0 && --HookUsers == 0 && MouseHook) {
        ::UnhookWindowsHookEx(MouseHook);
        MouseHook = nullptr;
        // The saved window is dropped with the hook, so a later hook does not start from a stale
        // handle.
        LastHoverWindow = nullptr;
    }
}

CFrameWnd* MainFrame() { return dynamic_cast<CFrameWnd*>(AfxGetMainWnd()); }

// The block the class's operator new handed out last on this thread, until a constructor claims it.
thread_local const char* PendingHeapBlock = nullptr;
thread_local std::size_t PendingHeapSize = 0;

// Whether `object` lies in the block just made by the class's operator new (a derived bar's
// base part may start inside it); the claim is used up either way.
bool ClaimHeapBlock(const void* object)
{
    // For example, a block at 1000 of size 200 accepts objects starting anywhere from 1000 to
    // 1199, so a base part placed at 1008 inside a derived bar still counts as on the heap.
    const char* at = static_cast<const char*>(object);
    bool onHeap = PendingHeapBlock && at >= PendingHeapBlock && at < PendingHeapBlock + PendingHeapSize;
    // The claim is cleared whatever the answer, so a bar built later on the stack is not taken for
    // the last heap block.
    PendingHeapBlock = nullptr;
    PendingHeapSize = 0;
    return onHeap;
}

} // namespace

void* CTkSizeControlBar::operator new(std::size_t size)
{
    void* block = ::operator new(size);
    // This is recorded per thread for the constructor that runs right after this allocation.
    PendingHeapBlock = static_cast<const char*>(block);
    PendingHeapSize = size;
    return block;
}

void CTkSizeControlBar::operator delete(void* block) noexcept { ::operator delete(block); }

CTkSizeControlBar::CTkSizeControlBar(DWORD barFlags) : BarFlags(barFlags)
{
    // A bar not in the pending block loses both deleting flags. For example, flags 0x07 on the
    // stack become 0x04, keeping only the context menu.
    if (!ClaimHeapBlock(this))
        BarFlags &= ~(TKSCB_DELETE_ON_CLOSE | TKSCB_REGISTERED);
    // Registration comes after the heap check, so only heap bars ever enter the list that
    // DestroyRegisteredBars deletes from.
    if (BarFlags & TKSCB_REGISTERED) {
        if (!RegisteredBars)
            RegisteredBars = new std::vector<CTkSizeControlBar*>();
        RegisteredBars->push_back(this);
    }
}

CTkSizeControlBar::~CTkSizeControlBar()
{
    if (RegisteredBars) {
        // The search runs from the back, so the newest matching entry is removed;
        // std::next(found).base() turns the reverse iterator into a forward one at the same
        // element.
        auto found = std::find(RegisteredBars->rbegin(), RegisteredBars->rend(), this);
        if (found != RegisteredBars->rend())
            RegisteredBars->erase(std::next(found).base());
        // The list is freed once empty, and the next registration makes a new one.
        if (RegisteredBars->empty()) {
            delete RegisteredBars;
            RegisteredBars = nullptr;
        }
    }
    // The window is destroyed before the dock context is deleted.
    if (m_hWnd)
        DestroyWindow();
    DeleteDockContext();
}

int CTkSizeControlBar::RegisteredBarCount()
{
    return RegisteredBars ? static_cast<int>(RegisteredBars->size()) : 0;
}

void CTkSizeControlBar::DestroyRegisteredBars(CFrameWnd* frame)
{
    if (!RegisteredBars)
        return;
    // Deleting a bar shrinks the list (and may free it): walk copies of the entries.
    std::vector<CTkSizeControlBar*> bars = *RegisteredBars;
    // The walk runs from the newest bar back to the oldest.
    for (auto it = bars.rbegin(); it != bars.rend(); ++it) {
        CTkSizeControlBar* bar = *it;
        if (bar->m_hWnd) {
            // Bars belonging to other frames, either as their top-level frame or as their parent
            // frame, are skipped and kept.
            if (bar->GetTopLevelFrame() != frame && bar->GetParentFrame() != frame)
                continue;
            bar->DestroyWindow();
            // The bar whose window went is deleted in the same pass, else it would leak.
            delete bar;
        }
        // A bar never created stays: its owner may still create it.
    }
}

BOOL CTkSizeControlBar::Create(CWnd* parent, LPCWSTR title, UINT id, DWORD style, const RECT& rect)
{
    return Create(nullptr, title, style, rect, parent, id, nullptr);
}

BOOL CTkSizeControlBar::Create(LPCWSTR className, LPCWSTR title, DWORD style, const RECT& rect, CWnd* parent, UINT id,
                               void*)
{
    CRect used = rect;
    // This is the frame's default rectangle. For example, a parent client area of 800×600 gives
    // (400, 450, 800, 600): a 400×150 bar in the lower right corner.
    if (used.left == CW_USEDEFAULT && used.top == CW_USEDEFAULT && used.right == 0 && used.bottom == 0) {
        CRect client;
        if (parent && parent->m_hWnd)
            parent->GetClientRect(&client);
        used = CRect(client.right - client.right / 2, client.bottom - client.bottom / 4, client.right, client.bottom);
    }
    FloatSize = CSize(used.Width(), used.Height());
    HorzDockSize = FloatSize;
    // The vertical size swaps the two sides, so a 400×150 bar docks vertically as 150×400.
    VertDockSize = CSize(used.Height(), used.Width());
    CreationSize = FloatSize;
    // WS_CLIPCHILDREN keeps the bar's own painting off its child. The window is created first and
    // only then moved to the chosen rectangle.
    if (!CreateBarWindow(className, title, style | WS_CLIPCHILDREN, parent, id))
        return FALSE;
    ::SetWindowPos(m_hWnd, nullptr, used.left, used.top, used.Width(), used.Height(), SWP_NOZORDER | SWP_NOACTIVATE);
    return TRUE;
}

void CTkSizeControlBar::RestoreCreationSizes()
{
    // The row size is zeroed along with the three state sizes, so no saved row sizing survives the
    // reset.
    FloatSize = CreationSize;
    HorzDockSize = CreationSize;
    VertDockSize = CSize(CreationSize.cy, CreationSize.cx);
    SavedRowSize = CSize(0, 0);
}

void CTkSizeControlBar::EnableDocking(DWORD dockStyle)
{
    m_dwDockStyle = dockStyle;
    // The dock context is made once and kept, even by EnableDocking(0), so docking can be turned
    // on again later with the same context.
    if (!m_pDockContext)
        m_pDockContext = new CTkDragDockContext(this);
    // When no owner is set, the parent becomes the owner.
    if (!m_pOwner)
        m_pOwner = GetParent();
}

CSize CTkSizeControlBar::CalcFixedLayout(BOOL, BOOL horz)
{
    // The stretch argument is ignored: the size comes only from the current state and, when
    // docked, from the orientation.
    if (IsFloating())
        return FloatSize;
    return horz ? HorzDockSize : VertDockSize;
}

void CTkSizeControlBar::OnUpdateCmdUI(CFrameWnd*, BOOL)
{
    // This is polled on each command update: the bar counts as active while the focus is on it or
    // on any of its descendants.
    HWND focus = ::GetFocus();
    BOOL active = focus && (focus == m_hWnd || ::IsChild(m_hWnd, focus));
    // Other bars are not deactivated here; only a change of this bar's own state is applied.
    if (active != Active)
        SetActive(active, FALSE);
}

void CTkSizeControlBar::SetActive(BOOL active, BOOL deactivateOthers)
{
    Active = active;
    if (active) {
        HWND focus = ::GetFocus();
        // When the focus is outside the bar, the bar takes it first. If the focus is still
        // outside, the first child gets it, then that child's first child, and so on, until the
        // focus lands inside the bar or the chain ends.
        if (focus != m_hWnd && !::IsChild(m_hWnd, focus)) {
            ::SetFocus(m_hWnd);
            for (HWND child = ::GetWindow(m_hWnd, GW_CHILD);
                 child && ::GetFocus() != m_hWnd && !::IsChild(m_hWnd, ::GetFocus());
                 child = ::GetWindow(child, GW_CHILD))
                ::SetFocus(child);
        }
    }
    CFrameWnd* frame = IsFloating() ? GetTopLevelFrame() : GetDockingFrame();
    if (deactivateOthers && frame) {
        POSITION pos = frame->m_listControlBars.GetHeadPosition();
        while (pos) {
            auto* other = dynamic_cast<CTkSizeControlBar*>(static_cast<CControlBar*>(frame->m_listControlBars.GetNext(pos)));
            // Only other active bars are switched off, and view bars (next check) keep their
            // state.
            if (!other || other == this || !other->Active)
                continue;
            if (dynamic_cast<CTkSizeViewBar*>(other))
                continue;
            other->SetActive(FALSE, FALSE);
        }
    }
    // When a bar becomes active, it is recorded as the MDI docking frame's active size bar;
    // WM_DESTROY clears that record again.
    if (active)
        if (auto* mdi = dynamic_cast<CTkMDIFrameWndSizeDock*>(IsFloating() ? GetTopLevelFrame() : GetDockingFrame()))
            mdi->m_pActiveSizeBar = this;
    // The caption is repainted so it shows the new active state.
    if (m_hWnd)
        RedrawCaptionArea(CaptionRect);
}

BOOL CTkSizeControlBar::CanMaximize()
{
    CTkSizeDockBar* dock = GetSizeDockBar();
    // A floating bar, a bar not on a size dock bar, and a bar on a dock bar with a tab strip
    // cannot maximise.
    if (!dock || IsFloating() || dock->GetTabStripHeight() > 0)
        return FALSE;
    int position = dock->FindBar(this);
    if (position < 0)
        return FALSE;
    // The bar can maximise only if it shares its row with at least one other docked bar. A bar
    // alone in its row gets FALSE.
    for (int i = dock->RowStart(position); i < dock->RowEnd(position); ++i)
        if (CControlBar* other = dock->GetDockedBar(i); other && other != this)
            return TRUE;
    return FALSE;
}

CTkSizeDockBar* CTkSizeControlBar::GetSizeDockBar() const { return dynamic_cast<CTkSizeDockBar*>(m_pDockBar); }

BOOL CTkSizeControlBar::IsHorzDocked() const
{
    return !IsFloating() && (m_dwStyle & CBRS_ORIENT_HORZ) != 0;
}

CTkDockbarSkin* CTkSizeControlBar::GetDockbarSkin()
{
    // The current skin's dock-bar skin is used when there is one. Otherwise a classic skin is
    // created once, lazily; because of nothrow it may be null, and every caller checks for that.
    if (CTkSkin* skin = TkGetCurrentSkin())
        return skin->GetDockbarSkin();
    if (!OwnSkin)
        OwnSkin.reset(new (std::nothrow) CTkDockbarSkinClassic());
    return OwnSkin.get();
}

// This does nothing in the base class; derived bars override it to react to the changes
// OnPositionChanged reports.
void CTkSizeControlBar::OnSizeChanged(int, int, BOOL, UINT) {}

void CTkSizeControlBar::DrawCaption(CDC* dc)
{
    if (CTkDockbarSkin* skin = GetDockbarSkin())
        skin->DrawCaption(dc, this);
}

void CTkSizeControlBar::DrawCloseButton(CDC* dc)
{
    if (CTkDockbarSkin* skin = GetDockbarSkin())
        skin->DrawCloseButton(dc, this);
}

void CTkSizeControlBar::DrawResizeButton(CDC* dc)
{
    if (CTkDockbarSkin* skin = GetDockbarSkin())
        skin->DrawResizeButton(dc, this);
}

void CTkSizeControlBar::DoNcPaint()
{
    if (!m_hWnd)
        return;
    // The clip region excludes the client area and is limited to the window, so the background
    // fill touches only the non-client border and caption.
    CWindowDC dc(this);
    CRect window, client;
    GetNonClientRects(window, client);
    dc.ExcludeClipRect(&client);
    dc.IntersectClipRect(&window);
    if (CTkDockbarSkin* skin = GetDockbarSkin()) {
        skin->FillBackground(&dc, window, this);
        // The caption is laid out before drawing, so the caption and button rectangles match the
        // current size.
        skin->LayoutCaption(this);
        if (!(BarFlags & TKSCB_NO_CAPTION))
            DrawCaption(&dc);
        DrawCaptionButtons(&dc);
        // The one-pixel frame hugs the client rectangle. The clip region is removed first, so the
        // earlier clipping does not affect it.
        if (DrawClientFrame) {
            CBrush brush(skin->GetBorderColor());
            CRect frame = client;
            frame.InflateRect(1, 1);
            ::SelectClipRgn(dc.m_hDC, nullptr);
            dc.FrameRect(&frame, &brush);
        }
    }
}

void CTkSizeControlBar::DrawCaptionButtons(CDC* dc)
{
    if (!(BarFlags & TKSCB_NO_CLOSE))
        DrawCloseButton(dc);
    if (!(BarFlags & TKSCB_NO_MAXIMIZE))
        DrawResizeButton(dc);
}

void CTkSizeControlBar::RedrawCaptionArea(const CRect& rect)
{
    if (!m_hWnd)
        return;
    (void)rect;
    // The caption lies in the non-client area: repaint it there.
    ::RedrawWindow(m_hWnd, nullptr, nullptr, RDW_FRAME | RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW);
}

void CTkSizeControlBar::RedrawButtons()
{
    if (!m_hWnd)
        return;
    // Only the buttons are redrawn, not the caption, which makes this cheap enough to call on
    // every change of the pressed button.
    CWindowDC dc(this);
    DrawCaptionButtons(&dc);
}

void CTkSizeControlBar::ComputeGripOffset(CPoint point)
{
    CRect window;
    GetWindowRect(&window);
    // In client coordinates, the window's top-left is negative by the non-client size, so
    // distances are measured from the outer edge.
    ScreenToClient(&window);
    int width = window.Width();
    int height = window.Height();
    bool docked = !IsFloating();
    // A zero-sized window has no proportion to keep: the grip stays near the left edge.
    if (width <= 0 || height <= 0) {
        // Without a size there is no ratio to scale by. Docked bars use the fixed 10-pixel
        // vertical offset; floating ones keep the pointer's distance from the top.
        DragOffsetX = 5;
        DragOffsetY = docked ? 10 : point.y - window.top;
        return;
    }
    // For top and bottom docking, the position along the bar is measured from the bottom edge. For
    // example, with a float width of 300, a height of 100 and the pointer 25 above the bottom, the
    // offset is 300·25/100 = 75.
    if (docked && (m_dwStyle & (CBRS_ALIGN_TOP | CBRS_ALIGN_BOTTOM))) {
        DragOffsetX = static_cast<int>(static_cast<double>(FloatSize.cx) * (window.top + height - point.y) / height);
    } else {
        // Otherwise the horizontal position keeps its proportion. For example, a 200-wide window
        // pressed 50 from the left with a float width of 300 gives 75.
        DragOffsetX = static_cast<int>(static_cast<double>(FloatSize.cx) * (point.x - window.left) / width);
        DragOffsetY = point.y - window.top;
    }
    DragOffsetX = std::max(DragOffsetX, 5);
    // Clamping runs from 5 up to the float width minus 20; the minimum is applied last, so for a
    // float width under 25 it wins.
    DragOffsetX = std::min(DragOffsetX, static_cast<int>(FloatSize.cx) - 20);
    if (docked)
        DragOffsetY = 10;
}

BOOL CTkSizeControlBar::IsFloatingInMdiChild() const
{
    return m_hWnd && dynamic_cast<CTkMDIFloatWnd*>(GetParentFrame()) != nullptr;
}

void CTkSizeControlBar::FillContextMenu(HMENU menu)
{
    auto label = [](UINT id) {
        CString text;
        tk::LoadResourceText(id, text);
        return text;
    };
    bool mdiFloat = IsFloatingInMdiChild();
    // The MDI-float item appears only when its flag is set and docking has been enabled; it is
    // checked while the bar floats as a document window.
    if ((BarFlags & TKSCB_MDI_FLOAT_COMMAND) && m_pDockContext)
        ::AppendMenuW(menu, MF_STRING | (mdiFloat ? MF_CHECKED : 0), ID_TK_SIZEBAR_FLOAT_MDI,
                      label(ID_TK_SIZEBAR_FLOAT_MDI).GetString());
    // The docking item is left out for an MDI-child float. Otherwise it appears while docking is
    // on, or while a saved style can turn it back on; it is checked when docking is on.
    if (!mdiFloat && ((m_dwDockStyle & CBRS_ALIGN_ANY) || SavedDockStyle))
        ::AppendMenuW(menu, MF_STRING | ((m_dwDockStyle & CBRS_ALIGN_ANY) ? MF_CHECKED : 0),
                      ID_TK_SIZEBAR_TOGGLE_DOCKING, label(ID_TK_SIZEBAR_TOGGLE_DOCKING).GetString());
    ::AppendMenuW(menu, MF_STRING, ID_TK_SIZEBAR_HIDE, label(ID_TK_SIZEBAR_HIDE).GetString());
}

void CTkSizeControlBar::OnToggleDocking()
{
    if (m_dwDockStyle & CBRS_ALIGN_ANY) {
        // Only the alignment bits are saved, and they are what turning docking back on restores. A
        // docked bar is first toggled through its dock context.
        SavedDockStyle = m_dwDockStyle & CBRS_ALIGN_ANY;
        if (!IsFloating() && m_pDockContext)
            m_pDockContext->ToggleDocking();
        EnableDocking(0);
    } else {
        EnableDocking(SavedDockStyle);
    }
}

void CTkSizeControlBar::OnHide()
{
    // A bar floating as an MDI child is hidden in its float window, and the MDI client then moves
    // on to the next document window.
    if (auto* floatWnd = dynamic_cast<CTkMDIFloatWnd*>(GetParentFrame())) {
        floatWnd->ShowControlBar(this, FALSE, FALSE);
        if (auto* mdi = dynamic_cast<CMDIFrameWnd*>(GetTopLevelFrame()))
            ::SendMessageW(mdi->m_hWndMDIClient, WM_MDINEXT, 0, 0);
        return;
    }
    if (CFrameWnd* frame = GetParentFrame())
        frame->ShowControlBar(this, FALSE, FALSE);
}

void CTkSizeControlBar::OnFloatAsMdiChild()
{
    // Only the MDI docking frame floats a bar as a document window; anywhere else nothing happens.
    auto* mdi = dynamic_cast<CTkMDIFrameWndSizeDock*>(AfxGetMainWnd());
    // When the main window is not the MDI docking frame, nothing happens.
    if (!mdi)
        return;
    // The command toggles between an MDI-child float and a mini-frame float. The MDI float opens
    // at the dock context's last float position.
    if (IsFloatingInMdiChild())
        mdi->FloatBarInMiniFrame(this, CBRS_ALIGN_TOP);
    else if (m_pDockContext)
        mdi->FloatBarInMdiChild(this, m_pDockContext->m_ptMRUFloatPos, CBRS_ALIGN_TOP, TRUE);
}

void CTkSizeControlBar::ShowBar(BOOL show)
{
    // Nothing happens when the visibility already matches; comparing both sides against FALSE
    // makes any non-zero BOOL count as true.
    if (!m_hWnd || (::IsWindowVisible(m_hWnd) != FALSE) == (show != FALSE))
        return;
    CFrameWnd* frame = GetParentFrame();
    // For a bar floating in a mini frame, the frame that shows and hides it is the mini frame's
    // parent frame.
    if (auto* mini = dynamic_cast<CMiniDockFrameWnd*>(frame))
        frame = mini->GetParentFrame();
    CTkSizeDockBar* dock = IsFloating() ? nullptr : GetSizeDockBar();
    CTkSizeBarTabStrip* strip = dock ? dock->GetTabStrip() : nullptr;
    if (!show) {
        if (frame)
            frame->ShowControlBar(this, FALSE, TRUE);
        // The tab index is saved before removal, so showing the bar again can put it back at the
        // same tab.
        if (strip && strip->m_hWnd && strip->GetItemCount() > 0) {
            TabIndex = strip->FindTab(this);
            strip->RemoveBar(this);
        }
        return;
    }
    // A bar that is still a tab is only selected and shown, without going through the frame.
    if (strip && strip->FindTab(this) >= 0) {
        strip->SetCurSel(strip->FindTab(this));
        strip->ShowSelected();
        return;
    }
    if (frame)
        frame->ShowControlBar(this, TRUE, TRUE);
    // The bar is tabbed again only if it had a saved tab index (-1 means it never had one) and at
    // least one other bar shares its place.
    if (dock && TabIndex != -1 && dock->CountBarsAtSamePlace(this) >= 2 && strip)
        strip->AddBar(this, TabIndex, TRUE);
}

void CTkSizeControlBar::OnPositionChanged()
{
    // A bar without a dock bar counts as floating, whatever its style says.
    BOOL floating = m_pDockBar ? ((m_dwStyle & CBRS_FLOATING) ? TRUE : FALSE) : TRUE;
    CRect window;
    GetWindowRect(&window);
    UINT changes = 0;
    // Bit 0 marks a size change and bit 1 a floating change. The starting values (0xFFFF and 3,
    // which is neither TRUE nor FALSE) make the first call report both.
    if (window.Width() != LastCx || window.Height() != LastCy)
        changes |= 1;
    if (floating != LastFloating)
        changes |= 2;
    if (changes) {
        LastCx = window.Width();
        LastCy = window.Height();
        LastFloating = floating;
        // The new values are stored before the call, so a derived OnSizeChanged reads the current
        // state back from the fields.
        OnSizeChanged(LastCx, LastCy, floating, changes);
        ::RedrawWindow(m_hWnd, nullptr, nullptr, RDW_FRAME | RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW);
    }
    if (CTkDockbarSkin* skin = GetDockbarSkin())
        skin->LayoutCaption(this);
    // Only a bar whose size or state changed stops being the maximised one: a layout that puts
    // it back where it was must not undo the maximise.
    if (Maximized && changes) {
        Maximized = FALSE;
        RedrawButtons();
    }
}

LRESULT CTkSizeControlBar::OnCaptionMouse(UINT message, WPARAM wParam, LPARAM lParam, bool& handled)
{
    // handled starts out true, and every path that wants the default handling clears it.
    handled = true;
    // The casts to short keep negative client coordinates, which caption points above the client
    // area have, negative.
    CPoint point(static_cast<short>(LOWORD(lParam)), static_cast<short>(HIWORD(lParam)));
    switch (message) {
    case WM_LBUTTONDOWN:
        // Presses on floating bars are left to the default handling.
        if (!IsFloating()) {
            PressedButton = TKSCB_PRESSED_NONE;
            if (CloseButtonRect.PtInRect(point) && !(BarFlags & TKSCB_NO_CLOSE)) {
                SetCapture();
                PressedButton = TKSCB_PRESSED_CLOSE;
                RedrawButtons();
                return 0;
            }
            if (MaxButtonRect.PtInRect(point) && !(BarFlags & TKSCB_NO_MAXIMIZE)) {
                // A press on the maximise button is swallowed even when the bar cannot maximise,
                // so it never starts a drag.
                if (CanMaximize()) {
                    SetCapture();
                    PressedButton = TKSCB_PRESSED_MAXIMIZE;
                    RedrawButtons();
                }
                return 0;
            }
            CWnd* main = AfxGetMainWnd();
            // The bar runs its own drag only if the main window answers non-zero. The press is
            // only remembered here; moving starts the drag.
            if (main && main->m_hWnd && main->SendMessage(WM_TK_QUERY_CAPTION_DRAG, 0, 0)) {
                DragStartX = point.x;
                DragStartY = point.y;
                DragPending = TRUE;
                return 0;
            }
        }
        handled = false;
        return 0;
    case WM_MOUSEMOVE: {
        // While the bar holds the capture for a press, the pressed state follows the pointer: it
        // is cleared off the buttons and set again on them.
        if (::GetCapture() == m_hWnd && !Tracking) {
            if (CloseButtonRect.PtInRect(point) && !(BarFlags & TKSCB_NO_CLOSE))
                PressedButton = TKSCB_PRESSED_CLOSE;
            else if (MaxButtonRect.PtInRect(point) && CanMaximize())
                PressedButton = TKSCB_PRESSED_MAXIMIZE;
            else
                PressedButton = TKSCB_PRESSED_NONE;
            RedrawButtons();
        }
        if (!Tracking) {
            // The drag starts only with the button down and a move of more than 3 pixels on either
            // axis. For example, from (10,10), the point (14,10) starts it but (13,13) does not.
            if (DragPending && (wParam & MK_LBUTTON) &&
                (std::abs(point.x - DragStartX) > 3 || std::abs(point.y - DragStartY) > 3)) {
                DragPending = FALSE;
                ComputeGripOffset(point);
                Tracking = TRUE;
                SetCapture();
                ::SetCursor(::LoadCursorW(nullptr, IDC_SIZEALL));
                return 0;
            }
            handled = false;
            return 0;
        }
        // Dock targets are looked up in screen coordinates.
        CPoint screen = point;
        ClientToScreen(&screen);
        CFrameWnd* frame = MainFrame();
        if (!frame) {
            ::ReleaseCapture();
            Tracking = FALSE;
            return 0;
        }
        MSG msg;
        // Pending paints are dispatched during the drag so re-docking and floating show at once. A
        // waiting quit message ends the drag.
        while (::PeekMessageW(&msg, nullptr, WM_PAINT, WM_PAINT, PM_REMOVE)) {
            ::DispatchMessageW(&msg);
        }
        if (::PeekMessageW(&msg, nullptr, WM_QUIT, WM_QUIT, PM_NOREMOVE)) {
            ::ReleaseCapture();
            Tracking = FALSE;
            return 0;
        }
        // Holding Ctrl, or having no dock context, makes the bar float instead of docking at the
        // pointer.
        CDockBar* target = m_pDockContext ? CTkSizeDockBar::FindDockBarAt(screen, this) : nullptr;
        if (target && !(wParam & MK_CONTROL)) {
            CRect window;
            GetWindowRect(&window);
            // The bar keeps its current size at the pointer's screen position as the docking
            // rectangle.
            CRect place(screen, window.Size());
            frame->DockControlBar(this, target, &place);
            frame->RecalcLayout();
        } else {
            // A docked bar leaves its tab strip before it floats.
            if (CTkSizeDockBar* dock = GetSizeDockBar(); dock && !IsFloating())
                dock->GetTabStrip()->RemoveBar(this);
            // The grip offset keeps the pointer on the same spot of the floating frame. For
            // example, screen (500,300) with offsets 75 and 10 floats the frame at (425,290).
            CPoint at = m_pDockContext ? CPoint(screen.x - DragOffsetX, screen.y - DragOffsetY) : screen;
            frame->FloatControlBar(this, at, CBRS_ALIGN_TOP);
        }
        // Moving between parents must not end the drag: keep the mouse.
        if (::GetCapture() != m_hWnd)
            SetCapture();
        return 0;
    }
    case WM_LBUTTONUP: {
        // Releasing ends the drag where the last move left the bar.
        if (Tracking) {
            ::ReleaseCapture();
            Tracking = FALSE;
            return 0;
        }
        DragPending = FALSE;
        // The press is read before it is cleared, so the action still knows which button was
        // pressed.
        int pressed = PressedButton;
        PressedButton = TKSCB_PRESSED_NONE;
        RedrawButtons();
        if (::GetCapture() == m_hWnd) {
            ::ReleaseCapture();
            // The action runs only if the button is released over the button that was pressed;
            // releasing elsewhere cancels it.
            if (pressed == TKSCB_PRESSED_CLOSE && CloseButtonRect.PtInRect(point)) {
                ShowBar(FALSE);
            } else if (pressed == TKSCB_PRESSED_MAXIMIZE && MaxButtonRect.PtInRect(point) && !IsFloating()) {
                if (CTkSizeDockBar* dock = GetSizeDockBar())
                    dock->MaximizeBar(this, !Maximized);
            }
            return 0;
        }
        handled = false;
        return 0;
    }
    default:
        handled = false;
        return 0;
    }
}

LRESULT CTkSizeControlBar::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_CREATE: {
        LRESULT result = CControlBar::WindowProc(message, wParam, lParam);
        // A result of -1 means creation failed. Only created windows count as hook users, matching
        // the RemoveHookUser call in WM_DESTROY.
        if (result != -1)
            AddHookUser();
        return result;
    }
    case WM_DESTROY: {
        RemoveHookUser();
        // The handle is cleared so the hook never looks up this window after it is destroyed.
        if (LastHoverWindow == m_hWnd)
            LastHoverWindow = nullptr;
        // If this bar is the frame's recorded active bar, the record is cleared so it does not
        // point at a destroyed bar.
        if (auto* mdi = dynamic_cast<CTkMDIFrameWndSizeDock*>(IsFloating() ? GetTopLevelFrame() : GetDockingFrame()))
            if (mdi->m_pActiveSizeBar == this)
                mdi->m_pActiveSizeBar = nullptr;
        if (m_pDockBar)
            if (auto* dock = dynamic_cast<CTkSizeDockBar*>(m_pDockBar); dock && dock->GetTabStrip()->FindTab(this) >= 0)
                dock->GetTabStrip()->RemoveBar(this);
        return CControlBar::WindowProc(message, wParam, lParam);
    }
    case WM_WINDOWPOSCHANGED: {
        LRESULT result = CControlBar::WindowProc(message, wParam, lParam);
        OnPositionChanged();
        return result;
    }
    case WM_ERASEBKGND: {
        CRect client;
        GetClientRect(&client);
        // The client area is erased with the button-face colour, and returning 1 reports it as
        // erased.
        HBRUSH brush = ::GetSysColorBrush(COLOR_BTNFACE);
        ::FillRect(reinterpret_cast<HDC>(wParam), &client, brush);
        return 1;
    }
    case WM_SETCURSOR:
        // The arrow cursor is set only over the bar's own window; for its children, 0 is returned
        // without default handling.
        if (reinterpret_cast<HWND>(wParam) == m_hWnd) {
            ::SetCursor(::LoadCursorW(nullptr, IDC_ARROW));
            return 1;
        }
        return 0;
    case WM_NCCALCSIZE: {
        // The default calculation runs first, and the skin then shrinks the client rectangle for
        // the caption and borders.
        LRESULT result = CControlBar::WindowProc(message, wParam, lParam);
        auto* rect = reinterpret_cast<RECT*>(lParam);
        if (CTkDockbarSkin* skin = GetDockbarSkin()) {
            CRect proposed = *rect;
            skin->CalcClientRect(proposed, this);
            *rect = proposed;
        }
        return result;
    }
    case WM_NCPAINT:
        DoNcPaint();
        return 0;
    case WM_NCHITTEST:
        // For a docked bar, every point inside the window is reported as client, so caption
        // presses arrive as client mouse messages for OnCaptionMouse.
        if (!(m_dwStyle & CBRS_FLOATING)) {
            CRect window;
            GetWindowRect(&window);
            if (window.PtInRect(CPoint(static_cast<short>(LOWORD(lParam)), static_cast<short>(HIWORD(lParam)))))
                return HTCLIENT;
        }
        return CControlBar::WindowProc(message, wParam, lParam);
    case WM_LBUTTONDOWN:
    case WM_LBUTTONUP:
    case WM_MOUSEMOVE: {
        bool handled = false;
        // Messages the caption code leaves unhandled fall through to the control bar's default
        // handling.
        LRESULT result = OnCaptionMouse(message, wParam, lParam, handled);
        return handled ? result : CControlBar::WindowProc(message, wParam, lParam);
    }
    case WM_LBUTTONDBLCLK:
        if (!IsFloating() && m_pDockContext) {
            CPoint point(static_cast<short>(LOWORD(lParam)), static_cast<short>(HIWORD(lParam)));
            // The double click must not be on a tool. The bar leaves its tab strip first only if
            // the main window allows caption drags.
            if (OnToolHitTest(point, nullptr) == -1) {
                CWnd* main = AfxGetMainWnd();
                if (CTkSizeDockBar* dock = GetSizeDockBar();
                    dock && main && main->SendMessage(WM_TK_QUERY_CAPTION_DRAG, 0, 0) &&
                    dock->GetTabStrip()->FindTab(this) >= 0)
                    dock->GetTabStrip()->RemoveBar(this);
                m_pDockContext->ToggleDocking();
                return 0;
            }
        }
        return CControlBar::WindowProc(message, wParam, lParam);
    case WM_CONTEXTMENU:
        // The menu is shown only with TKSCB_CONTEXT_MENU, at the screen point from lParam, and is
        // destroyed once tracking returns.
        if (BarFlags & TKSCB_CONTEXT_MENU) {
            HMENU menu = ::CreatePopupMenu();
            FillContextMenu(menu);
            ::TrackPopupMenu(menu, TPM_RIGHTBUTTON, static_cast<short>(LOWORD(lParam)), static_cast<short>(HIWORD(lParam)), 0,
                             m_hWnd, nullptr);
            ::DestroyMenu(menu);
            return 0;
        }
        return CControlBar::WindowProc(message, wParam, lParam);
    case WM_SYSCOMMAND:
        // System commands skip the control bar's handling and go straight to the default
        // procedure.
        return DefWindowProc(message, wParam, lParam);
    case WM_TK_SIZEBAR_FILL_MENU:
        FillContextMenu(reinterpret_cast<HMENU>(lParam));
        // This lets another window's menu collect the bar's items through the same builder the
        // bar's own menu uses.
        return 1;
    case WM_TK_SIZEBAR_FLOATED:
        // Only a sizable mini frame trims its system menu; any other parent is left as it is.
        if (auto* mini = dynamic_cast<CTkSizableMiniDockFrameWnd*>(GetParentFrame()))
            mini->TrimSystemMenu();
        return 1;
    case WM_COMMAND:
        // The bar's own commands first, before the owner sees them.
        if (HIWORD(wParam) == 0 || HIWORD(wParam) == 1) {
            switch (LOWORD(wParam)) {
            case ID_TK_SIZEBAR_TOGGLE_DOCKING:
                OnToggleDocking();
                return 1;
            case ID_TK_SIZEBAR_HIDE:
                OnHide();
                return 1;
            case ID_TK_SIZEBAR_FLOAT_MDI:
                OnFloatAsMdiChild();
                return 1;
            default:
                break;
            }
        }
        return CControlBar::WindowProc(message, wParam, lParam);
    default:
        return CControlBar::WindowProc(message, wParam, lParam);
    }
}
