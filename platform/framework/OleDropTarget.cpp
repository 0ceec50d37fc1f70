/*
 * Connects a window to OLE drop notifications. Register hands the embedded XDropTarget to
 * RegisterDragDrop and records the target in a per-thread map, which a CBT hook watches so that a
 * destroyed window revokes its target. XDropTarget turns DragEnter, DragOver, DragLeave and Drop
 * into the virtual handlers and holds the dragged data in m_dataObject from DragEnter until
 * DragLeave or Drop. On each enter or move, OnDragScroll sees the point first; the target's own
 * handler answers only when no scrolling happens. m_nTimerID, m_dwLastTick and m_nScrollDelay
 * carry the scroll state from call to call.
 */
#include "platform/framework/OleDropTarget.h"

#include <map>

#include "platform/framework/View.h"
#include "platform/framework/Wnd.h"
#include "platform/gdi/Rectangles.h"
#include "platform/user/ScrollBars.h"
#include "platform/user/User.h"

// Width, in client units, of the band along each client edge where the cursor makes the view
// scroll.
int COleDropTarget::nScrollInset = 11;
// Milliseconds the cursor must rest in the band before the first step; nScrollInterval is the wait
// between later steps.
UINT COleDropTarget::nScrollDelay = 50;
UINT COleDropTarget::nScrollInterval = 50;

namespace {


// The targets this thread registered, by window, so a window's destruction revokes its own.
struct ThreadTargets {
    std::map<HWND, COleDropTarget*> byWindow;
    HHOOK hook = nullptr;
};

ThreadTargets& Targets()
{
    // Each thread keeps its own map and hook, since the hook is installed for the current thread
    // only.
    thread_local ThreadTargets targets;
    return targets;
}

LRESULT CALLBACK WatchDestruction(int code, WPARAM wParam, LPARAM lParam)
{
    ThreadTargets& targets = Targets();
    // Only window destruction is acted on: a dying window with a target here is revoked first, and
    // every code is passed on to the next hook.
    if (code == HCBT_DESTROYWND) {
        auto it = targets.byWindow.find(reinterpret_cast<HWND>(wParam));
        if (it != targets.byWindow.end())
            it->second->Revoke();
    }
    return CallNextHookEx(targets.hook, code, wParam, lParam);
}

// The effect always includes DROPEFFECT_SCROLL, plus what the modifiers imply: Ctrl+Shift links,
// Ctrl copies, Shift or Alt moves. For example, MK_CONTROL alone gives DROPEFFECT_SCROLL |
// DROPEFFECT_COPY.
DROPEFFECT ScrollEffect(DWORD keyState)
{
    DROPEFFECT effect = DROPEFFECT_SCROLL;
    bool control = (keyState & static_cast<DWORD>(MK_CONTROL)) != 0, shift = (keyState & static_cast<DWORD>(MK_SHIFT)) != 0;
    if (control && shift)
        effect |= DROPEFFECT_LINK;
    else if (control)
        effect |= DROPEFFECT_COPY;
    else if (shift || (keyState & MK_ALT))
        effect |= DROPEFFECT_MOVE;
    return effect;
}

bool CanScroll(HWND hwnd, int bar, DWORD style)
{
    SCROLLINFO info{};
    info.cbSize = sizeof info;
    info.fMask = SIF_ALL;
    if (!GetScrollInfo(hwnd, bar, &info))
        return false;
    // With the bar's style bit set, a nonzero nMax suffices when no page size is set, and
    // otherwise nMax must reach the page; without the style, nMax must be positive and the page
    // nonzero and no larger than nMax.
    if (style & (bar == SB_HORZ ? WS_HSCROLL : WS_VSCROLL))
        return info.nMax != 0 && (info.nPage == 0 || info.nMax >= static_cast<int>(info.nPage));
    return info.nMax > 0 && info.nPage != 0 && info.nMax >= static_cast<int>(info.nPage);
}
} // namespace

COleDropTarget::COleDropTarget() { m_xDropTarget.owner = this; }

COleDropTarget::~COleDropTarget() { Revoke(); }

BOOL COleDropTarget::Register(CWnd* wnd)
{
    // Fails for a missing window or handle, and when this target is already registered.
    if (!wnd || !wnd->m_hWnd || m_hWnd)
        return FALSE;
    if (FAILED(RegisterDragDrop(wnd->m_hWnd, &m_xDropTarget)))
        return FALSE;
    m_hWnd = wnd->m_hWnd;
    ThreadTargets& targets = Targets();
    targets.byWindow[m_hWnd] = this;
    // One hook serves all the thread's targets and is installed with the first registration.
    if (!targets.hook)
        targets.hook = SetWindowsHookExW(WH_CBT, &WatchDestruction, nullptr, GetCurrentThreadId());
    return TRUE;
}

void COleDropTarget::Revoke()
{
    // An unregistered target returns at once, so the destructor and the hook can both call Revoke.
    if (!m_hWnd)
        return;
    RevokeDragDrop(m_hWnd);
    ThreadTargets& targets = Targets();
    auto it = targets.byWindow.find(m_hWnd);
    // The map entry is erased only while it still names this target.
    if (it != targets.byWindow.end() && it->second == this)
        targets.byWindow.erase(it);
    // Once the thread has no targets left, the hook is removed.
    if (targets.byWindow.empty() && targets.hook) {
        UnhookWindowsHookEx(targets.hook);
        targets.hook = nullptr;
    }
    // Any data still held from an unfinished drag is released.
    m_dataObject.Release();
    m_hWnd = nullptr;
}

CWnd* COleDropTarget::Window() const { return CWnd::FromHandle(m_hWnd); }

// OLE passes screen coordinates, and the handlers get client coordinates of the registered window.
CPoint COleDropTarget::ClientPoint(POINTL point) const
{
    POINT client{point.x, point.y};
    ::ScreenToClient(m_hWnd, &client);
    return CPoint(client);
}

DROPEFFECT COleDropTarget::OnDragEnter(CWnd*, COleDataObject*, DWORD, CPoint) { return DROPEFFECT_NONE; }
DROPEFFECT COleDropTarget::OnDragOver(CWnd*, COleDataObject*, DWORD, CPoint) { return DROPEFFECT_NONE; }
void COleDropTarget::OnDragLeave(CWnd*) { }
BOOL COleDropTarget::OnDrop(CWnd*, COleDataObject*, DROPEFFECT, CPoint) { return FALSE; }
DROPEFFECT COleDropTarget::OnDropEx(CWnd*, COleDataObject*, DROPEFFECT, DROPEFFECT, CPoint)
{
    // The -1 default makes Drop fall back to OnDrop.
    return static_cast<DROPEFFECT>(-1);
}

DROPEFFECT COleDropTarget::OnDragScroll(CWnd* wnd, DWORD keyState, CPoint point)
{
    // Only views scroll by themselves.
    if (!wnd || !wnd->IsKindOf(RUNTIME_CLASS(CView)))
        return DROPEFFECT_NONE;
    return ScrollInBorderBand(wnd, keyState, point);
}

DROPEFFECT COleDropTarget::ScrollInBorderBand(CWnd* wnd, DWORD keyState, CPoint point)
{
    if (!wnd || !wnd->m_hWnd)
        return DROPEFFECT_NONE;
    RECT client{};
    wnd->GetClientRect(&client);
    RECT inner = client;
    InflateRect(&inner, -nScrollInset, -nScrollInset);
    DWORD style = wnd->GetStyle();
    // 0xFFFF means no band; each scrollable direction puts 0 or 1 in its own byte while the other
    // keeps 0xFF. For example, a point left of and above the inner rectangle, with both bars
    // scrollable, goes 0x00FF and then 0x0000, which is left and up; below only gives 0xFF01.
    UINT code = 0xFFFF;
    // The band is the part of the client rectangle outside the inset inner rectangle; a point
    // outside the client area never scrolls.
    if (PtInRect(&client, point) && !PtInRect(&inner, point)) {
        if (CanScroll(wnd->m_hWnd, SB_HORZ, style)) {
            if (point.x < inner.left)
                code = 0x00FF;
            else if (point.x >= inner.right)
                code = 0x01FF;
        }
        if (CanScroll(wnd->m_hWnd, SB_VERT, style)) {
            if (point.y < inner.top)
                code = (code & 0xFF00) | 0x00;
            else if (point.y >= inner.bottom)
                code = (code & 0xFF00) | 0x01;
        }
    }
    if (code == 0xFFFF) {
        // Out of the band: the target's own feedback comes back.
        if (m_nTimerID != 0xFFFF) {
            OnDragEnter(wnd, &m_dataObject, keyState, point);
            m_nTimerID = 0xFFFF;
        }
        return DROPEFFECT_NONE;
    }
    DWORD tick = GetTickCount();
    // A new direction restarts the delay, and coming into the band from outside first tells the
    // target that the drag left it.
    if (code != m_nTimerID) {
        if (m_nTimerID == 0xFFFF)
            OnDragLeave(wnd);
        m_dwLastTick = tick;
        m_nScrollDelay = nScrollDelay;
        m_nTimerID = code;
    }
    // The unsigned subtraction keeps the elapsed time right across GetTickCount wrap-around; after
    // the first step the shorter interval applies.
    if (tick - m_dwLastTick >= m_nScrollDelay) {
        // Sideways is horizontal scrolling, up and down vertical.
        if ((code >> 8) != 0xFF)
            wnd->SendMessage(WM_HSCROLL, MAKEWPARAM((code >> 8) ? SB_LINERIGHT : SB_LINELEFT, 0), 0);
        if ((code & 0xFF) != 0xFF)
            wnd->SendMessage(WM_VSCROLL, MAKEWPARAM((code & 0xFF) ? SB_LINEDOWN : SB_LINEUP, 0), 0);
        m_dwLastTick = tick;
        m_nScrollDelay = nScrollInterval;
    }
    return ScrollEffect(keyState);
}

HRESULT COleDropTarget::XDropTarget::QueryInterface(REFIID riid, void** object)
{
    return platform::ui::QueryOneInterface<IDropTarget>(this, riid, object);
}

// The view scrolls first; otherwise the target answers for entering or moving over it.
HRESULT COleDropTarget::XDropTarget::Ask(bool entering, DWORD keyState, POINTL point, DWORD* effect)
{
    if (!effect)
        return E_INVALIDARG;
    COleDropTarget* self = owner;
    CWnd* wnd = self->Window();
    CPoint at = self->ClientPoint(point);
    // The result keeps only the effects the source offered, plus the scroll bit; for example,
    // offered COPY|MOVE with answer SCROLL|COPY gives SCROLL|COPY, and an answer of SCROLL alone
    // gives SCROLL.
    DROPEFFECT answer = self->OnDragScroll(wnd, keyState, at);
    if (!(answer & DROPEFFECT_SCROLL))
        answer = entering ? self->OnDragEnter(wnd, &self->m_dataObject, keyState, at)
                          : self->OnDragOver(wnd, &self->m_dataObject, keyState, at);
    *effect = (*effect & answer) | (answer & DROPEFFECT_SCROLL);
    return S_OK;
}

HRESULT COleDropTarget::XDropTarget::DragEnter(IDataObject* data, DWORD keyState, POINTL point, DWORD* effect)
{
    if (!effect)
        return E_INVALIDARG;
    // The reference added here is the one m_dataObject gives back, because Attach is told to
    // release it.
    if (data)
        data->AddRef();
    owner->m_dataObject.Attach(data, TRUE);
    // Every drag starts with no scroll under way.
    owner->m_nTimerID = 0xFFFF;
    return Ask(true, keyState, point, effect);
}

HRESULT COleDropTarget::XDropTarget::DragOver(DWORD keyState, POINTL point, DWORD* effect)
{
    return Ask(false, keyState, point, effect);
}

HRESULT COleDropTarget::XDropTarget::DragLeave()
{
    COleDropTarget* self = owner;
    self->OnDragLeave(self->Window());
    self->m_nTimerID = 0xFFFF;
    self->m_dataObject.Release();
    return S_OK;
}

HRESULT COleDropTarget::XDropTarget::Drop(IDataObject* data, DWORD keyState, POINTL point, DWORD* effect)
{
    if (!effect)
        return E_INVALIDARG;
    COleDropTarget* self = owner;
    // Drop normally gets the object held since DragEnter; a different object replaces it and takes
    // its own reference.
    if (data && data != self->m_dataObject.m_lpDataObject) {
        data->AddRef();
        self->m_dataObject.Attach(data, TRUE);
    }
    CWnd* wnd = self->Window();
    CPoint at = self->ClientPoint(point);
    DROPEFFECT offered = *effect;
    // The default effect is what OnDragOver would answer at the drop point, limited to the offered
    // effects.
    DROPEFFECT dropDefault = self->OnDragOver(wnd, &self->m_dataObject, keyState, at) & offered;
    DROPEFFECT result = self->OnDropEx(wnd, &self->m_dataObject, dropDefault, offered, at);
    // OnDrop's yes or no becomes the default effect or none.
    if (result == static_cast<DROPEFFECT>(-1))
        result = self->OnDrop(wnd, &self->m_dataObject, dropDefault, at) ? dropDefault : DROPEFFECT_NONE;
    *effect = result & offered;
    // The drag ends here as it does in DragLeave: the scroll state is reset and the data released.
    self->m_nTimerID = 0xFFFF;
    self->m_dataObject.Release();
    return S_OK;
}
