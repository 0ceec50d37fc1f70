/*
 * Wraps native window handles in CWnd objects and routes each window's messages through the
 * class's message maps. Each thread keeps its own handle map, a CBT hook that attaches a pending
 * object to the next window created and swaps in CWnd::WndProc, and a record of the message being
 * dispatched. WndProc finds the permanent object, records the message and calls WindowProc, which
 * tries OnWndMsg before falling back to the previous procedure. OnWndMsg sends commands and
 * notifications through OnCmdMsg, offers owner-draw, colour and scroll messages to the sending
 * child first, and otherwise calls the map entry through CallHandler by its signature. Default and
 * reflection read the recorded message, so they mean something only while a dispatch is on the
 * stack.
 */
#include "platform/framework/Wnd.h"

#include <vector>

#include "platform/base/Exception.h"
#include "platform/framework/CmdUI.h"
#include "platform/framework/DC.h"
#include "platform/framework/FrameWnd.h"
#include "platform/framework/HandleMap.h"
#include "platform/framework/Menu.h"
#include "platform/framework/ScrollBar.h"
#include "platform/framework/WinApp.h"
#include "platform/user/Menus.h"
#include "platform/user/OwnerDraw.h"
#include "platform/user/User.h"

IMPLEMENT_DYNCREATE(CWnd, CCmdTarget)
IMPLEMENT_DYNAMIC(CScrollBar, CWnd)

namespace {

using WindowMap = platform::HandleMap<CWnd, HWND, &CWnd::m_hWnd>;

// What the framework keeps per thread about its windows.
struct ThreadWindowState {
    // Objects attached with Attach are permanent entries. Handles with no attached object get
    // wrappers from FromHandle, which TemporaryWindowWrapperCount counts and DeleteTempMap clears.
    WindowMap map;
    // Set by the first BeginAttachingNextWindow on the thread and reused by every later creation
    // there.
    HHOOK creationHook = nullptr;
    CWnd* creating = nullptr; // the object CreateEx is making a window for
    MSG current{};            // the message being dispatched, for Default and reflection
    // Counts WndProc calls currently on this thread's stack, including nested SendMessage calls.
    // WindowDispatchDepth reports it.
    int depth = 0; // the hook ends with the thread's queue
};

// Because the state is thread_local, each thread has its own map, hook and current message. A
// window attached on one thread is not found by FromHandlePermanent on another.
ThreadWindowState& State()
{
    thread_local ThreadWindowState state;
    return state;
}

// The leading fields of the record WM_NOTIFY points at, as the controls lay it out; the dispatcher
// reads no further than these.
struct NotifyHeader {
    HWND hwndFrom;
    UINT_PTR idFrom;
    UINT code;
};

// Inclusive range, so every control-colour message in the span counts, both ends included.
bool IsCtlColor(UINT message) { return message >= platform::afx::CtlColorFirst && message <= platform::afx::CtlColorLast; }

// The child a parent's message came from, when the message is one a child may take back.
HWND ReflectionSource(HWND self, UINT message, WPARAM, LPARAM lParam)
{
    // For menu items hwndItem holds an HMENU rather than a window, so those are excluded here and
    // left to DispatchMenuOwnerDraw.
    if (message == WM_DRAWITEM) {
        auto* item = reinterpret_cast<const DRAWITEMSTRUCT*>(lParam);
        return item && item->CtlType != ODT_MENU ? item->hwndItem : nullptr;
    }
    // MEASUREITEMSTRUCT has no window handle, so the child is found by its control id under this
    // parent.
    if (message == WM_MEASUREITEM) {
        auto* item = reinterpret_cast<const MEASUREITEMSTRUCT*>(lParam);
        return item && item->CtlType != ODT_MENU ? ::GetDlgItem(self, static_cast<int>(item->CtlID)) : nullptr;
    }
    if (message == WM_COMPAREITEM) {
        auto* item = reinterpret_cast<const COMPAREITEMSTRUCT*>(lParam);
        return item ? item->hwndItem : nullptr;
    }
    // For these messages lParam is the sending control.
    if (IsCtlColor(message) || message == WM_HSCROLL || message == WM_VSCROLL) {
        auto child = reinterpret_cast<HWND>(lParam);
        // A null lParam, which a window's own scroll bars send, gives null here. lParam equal to
        // self is also refused, so a window never reflects to itself.
        return child != self ? child : nullptr;
    }
    return nullptr;
}

// A menu item's drawing goes to the menu object attached to its menu, and its measuring to the
// object of the menu being measured: an id may stand in several menus.
bool DispatchMenuOwnerDraw(UINT message, LPARAM lParam)
{
    // Returns whether a permanent menu object took the item. Menus with no attached CMenu, or
    // items that are not menu items, return false so the caller can fall back.
    if (message == WM_DRAWITEM) {
        auto* item = reinterpret_cast<DRAWITEMSTRUCT*>(lParam);
        CMenu* menu = item && item->CtlType == ODT_MENU
                          ? CMenu::FromHandlePermanent(reinterpret_cast<HMENU>(item->hwndItem))
                          : nullptr;
        if (menu)
            menu->DrawItem(item);
        return menu != nullptr;
    }
    if (message == WM_MEASUREITEM) {
        auto* item = reinterpret_cast<MEASUREITEMSTRUCT*>(lParam);
        CMenu* menu =
            item && item->CtlType == ODT_MENU ? CMenu::FromHandlePermanent(platform::ui::MenuBeingMeasured()) : nullptr;
        if (menu)
            menu->MeasureItem(item);
        return menu != nullptr;
    }
    return false;
}

// Reinterprets the entry's stored pointer as a member of the given shape. The caller must pass the
// shape that matches the entry's signature, because the call goes through that type.
template <class Shape>
Shape CCmdTarget::*Handler(const AFX_MSGMAP_ENTRY* entry)
{
    return platform::FromMessageHandler<Shape CCmdTarget::*>(entry->pfn);
}

// The default class of windows made without one.
LPCWSTR DefaultWindowClass()
{
    // The lambda runs once per process, on first use, so the class is registered before any window
    // asks for it. The return value of RegisterClassExW is not checked.
    static const bool registered = [] {
        WNDCLASSEXW info{};
        info.cbSize = sizeof info;
        // CS_DBLCLKS makes the system send double-click messages, which the OnLButtonDblClk
        // handler relies on.
        info.style = CS_DBLCLKS;
        // The class procedure is DefWindowProcW. The creation hook replaces it with CWnd::WndProc
        // and keeps it as m_pfnSuper, so DefWindowProc still ends there.
        info.lpfnWndProc = &DefWindowProcW;
        info.hCursor = LoadCursorW(nullptr, IDC_ARROW);
        info.lpszClassName = u"BrimvaleWnd";
        RegisterClassExW(&info);
        return true;
    }();
    (void)registered;
    return u"BrimvaleWnd";
}

// The button-like check a command update may set on a child control.
class ControlCmdUI : public CCmdUI {
public:
    // Records the state through the base class first. Focus is moved to the parent before
    // disabling, because a disabled window would otherwise keep the keyboard focus.
    void Enable(BOOL on) override
    {
        CCmdUI::Enable(on);
        HWND control = m_pOther->GetSafeHwnd();
        if (!on && ::GetFocus() == control)
            ::SetFocus(::GetParent(control)); // a disabled control keeps no focus
        ::EnableWindow(control, on);
    }
    // Only a child whose class name reads exactly Button gets the check; other controls ignore it.
    // The 16-character buffer cuts longer class names, so those never match.
    void SetCheck(int check) override
    {
        constexpr UINT ButtonSetCheck = 0x00F1;
        WCHAR name[16] = {};
        ::GetClassNameW(m_pOther->GetSafeHwnd(), name, 16);
        if (std::u16string_view(name) == u"Button")
            ::SendMessageW(m_pOther->GetSafeHwnd(), ButtonSetCheck, static_cast<WPARAM>(check), 0);
    }
    void SetText(LPCWSTR text) override { ::SetWindowTextW(m_pOther->GetSafeHwnd(), text); }
};

} // namespace

namespace platform {
// Both functions read only the calling thread's state.
int WindowDispatchDepth() { return State().depth; }
std::size_t TemporaryWindowWrapperCount() { return State().map.TemporaryCount(); }
} // namespace platform

// Destroys the native window only when this object is its permanent owner and the handle is still
// live. During the destructor, virtual calls reach only CWnd's own versions, so WM_NCDESTROY runs
// CWnd::OnNcDestroy. That handler detaches the object, so the second m_hWnd check normally sees
// null and skips Detach.
CWnd::~CWnd()
{
    if (!m_hWnd)
        return;
    if (State().map.LookupPermanent(m_hWnd) == this && ::IsWindow(m_hWnd))
        ::DestroyWindow(m_hWnd);
    if (m_hWnd)
        Detach();
}

// Unlike FromHandlePermanent, this can return an object for a handle nothing was attached to. Such
// an object belongs to the map's temporaries, so callers should not keep it past DeleteTempMap.
CWnd* CWnd::FromHandle(HWND hwnd) { return State().map.FromHandle(hwnd); }

// A null handle returns null without a lookup. Only objects attached with Attach are found.
CWnd* CWnd::FromHandlePermanent(HWND hwnd) { return hwnd ? State().map.LookupPermanent(hwnd) : nullptr; }

void CWnd::DeleteTempMap() { State().map.DeleteTemporaries(); }

// One object per window: a second would never get its messages.
BOOL CWnd::Attach(HWND hwnd) { return State().map.Attach(this, hwnd); }

HWND CWnd::Detach() { return State().map.Detach(this); }

// HCBT_CREATEWND arrives before the new window's first message, so attaching and swapping the
// procedure here lets the object see WM_NCCREATE and WM_CREATE. Clearing creating first means only
// the first window made after BeginAttachingNextWindow is claimed. Windows created during its
// creation messages are left alone.
LRESULT CWnd::CreationHook(int code, WPARAM wParam, LPARAM lParam)
{
    ThreadWindowState& state = State();
    if (code == HCBT_CREATEWND && state.creating) {
        CWnd* wnd = state.creating;
        state.creating = nullptr;
        auto hwnd = reinterpret_cast<HWND>(wParam);
        wnd->Attach(hwnd);
        auto previous = reinterpret_cast<WNDPROC>(
            ::SetWindowLongPtrW(hwnd, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&CWnd::WndProc)));
        // If the class procedure is already CWnd::WndProc, it is not stored as the super
        // procedure, because DefWindowProc would then call WndProc again without end.
        if (previous != &CWnd::WndProc)
            wnd->m_pfnSuper = previous;
    }
    // Every hook notification, claimed or not, is passed on to any other hooks on the thread.
    return CallNextHookEx(state.creationHook, code, wParam, lParam);
}

// Derived classes may edit cs before creation, and returning FALSE cancels it. Here a missing
// class becomes the default class, whose window procedure is DefWindowProcW.
BOOL CWnd::PreCreateWindow(CREATESTRUCTW& cs)
{
    if (!cs.lpszClass)
        cs.lpszClass = DefaultWindowClass();
    return TRUE;
}

BOOL CWnd::Create(LPCWSTR className, LPCWSTR windowName, DWORD style, const RECT& rect, CWnd* parent, UINT id,
                  void* context)
{
    // Always adds WS_CHILD and uses no extended style. The context travels as the creation
    // parameter.
    return CreateEx(0, className, windowName, style | WS_CHILD, rect, parent, id, context);
}

BOOL CWnd::CreateEx(DWORD exStyle, LPCWSTR className, LPCWSTR windowName, DWORD style, const RECT& rect,
                    CWnd* parent, UINT id, LPVOID param)
{
    // Turns the rectangle into origin and size. For example, {10, 20, 110, 70} becomes x 10, y 20,
    // width 100, height 50. The child id goes in the menu slot, as CreateWindowExW expects for
    // child windows.
    return CreateEx(exStyle, className, windowName, style, rect.left, rect.top, rect.right - rect.left,
                    rect.bottom - rect.top, parent ? parent->m_hWnd : nullptr,
                    reinterpret_cast<HMENU>(static_cast<UINT_PTR>(id)), param);
}

BOOL CWnd::CreateEx(DWORD exStyle, LPCWSTR className, LPCWSTR windowName, DWORD style, int x, int y, int width,
                    int height, HWND parent, HMENU idOrMenu, LPVOID param)
{
    // Fields follow CREATESTRUCTW's order: params, instance, menu, parent, cy, cx, y, x, style,
    // name, class, extended style. The instance is left null.
    CREATESTRUCTW cs{param, nullptr, idOrMenu, parent, height, width, y, x, static_cast<LONG>(style), windowName,
                     className, exStyle};
    // PostNcDestroy runs even though no window exists, so an object that cleans itself up there is
    // handled the same way on refusal.
    if (!PreCreateWindow(cs)) {
        PostNcDestroy();
        return FALSE;
    }
    // BeginAttachingNextWindow must come right before CreateWindowExW and EndAttachingNextWindow
    // right after. Otherwise the hook could claim the wrong window or leave a stale pending
    // object.
    CWnd* outer = BeginAttachingNextWindow();
    HWND hwnd = ::CreateWindowExW(cs.dwExStyle, cs.lpszClass, cs.lpszName, static_cast<DWORD>(cs.style), cs.x, cs.y,
                                  cs.cx, cs.cy, cs.hwndParent, cs.hMenu, cs.hInstance, cs.lpCreateParams);
    EndAttachingNextWindow(this, outer);
    // The result reports only whether the system returned a handle. Attachment itself happened
    // inside the hook.
    return hwnd != nullptr;
}

CWnd* CWnd::BeginAttachingNextWindow()
{
    ThreadWindowState& state = State();
    if (!state.creationHook)
        state.creationHook = SetWindowsHookExW(WH_CBT, &CWnd::CreationHook, nullptr, GetCurrentThreadId());
    // Returns the object that was pending before, so EndAttachingNextWindow can put it back once a
    // nested creation ends.
    CWnd* outer = state.creating;
    state.creating = this;
    return outer;
}

void CWnd::EndAttachingNextWindow(const CWnd* object, CWnd* outer)
{
    ThreadWindowState& state = State();
    // Creation refused before the hook ran leaves the object unattached.
    if (state.creating == object)
        state.creating = outer;
}

BOOL CWnd::DestroyWindow()
{
    // With no handle there is nothing to destroy, so FALSE is returned without calling the system.
    if (!m_hWnd)
        return FALSE;
    return ::DestroyWindow(m_hWnd);
}

BOOL CWnd::SubclassWindow(HWND hwnd)
{
    // Attaching before the swap means WndProc finds the object from the very first message routed
    // through it. PreSubclassWindow runs while the old procedure is still in place.
    if (!Attach(hwnd))
        return FALSE;
    PreSubclassWindow();
    auto previous = reinterpret_cast<WNDPROC>(
        ::SetWindowLongPtrW(hwnd, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&CWnd::WndProc)));
    // SetWindowLongPtrW returns zero on failure, so the object is detached again and the call
    // fails.
    if (!previous) {
        Detach();
        return FALSE;
    }
    if (previous != &CWnd::WndProc)
        m_pfnSuper = previous;
    return TRUE;
}

BOOL CWnd::SubclassDlgItem(UINT id, CWnd* parent)
{
    // A null parent or an id with no control gives FALSE without attaching anything.
    HWND control = parent ? ::GetDlgItem(parent->m_hWnd, static_cast<int>(id)) : nullptr;
    return control && SubclassWindow(control);
}

HWND CWnd::UnsubclassWindow()
{
    // Restores the stored previous procedure before detaching. The object then no longer receives
    // the window's messages, and the handle is returned to the caller.
    if (m_pfnSuper && m_hWnd)
        ::SetWindowLongPtrW(m_hWnd, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(m_pfnSuper));
    m_pfnSuper = nullptr;
    return Detach();
}

// Hook for derived classes: it runs after Attach and before the procedure swap.
void CWnd::PreSubclassWindow() { }

// Runs after the window is gone, from OnNcDestroy, or when PreCreateWindow refuses. Derived
// classes may delete the object here.
void CWnd::PostNcDestroy() { }

LRESULT CWnd::WndProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    // Windows with no permanent object get the system default, for example a window whose object
    // has already detached in OnNcDestroy.
    CWnd* wnd = FromHandlePermanent(hwnd);
    if (!wnd)
        return ::DefWindowProcW(hwnd, message, wParam, lParam);
    ThreadWindowState& state = State();
    // The outer message is saved and restored, so a message sent from inside a handler leaves
    // Default and reflection seeing the right message again afterwards.
    MSG outer = state.current;
    state.current = MSG{hwnd, message, wParam, lParam, 0, {0, 0}};
    ++state.depth;
    LRESULT result = 0;
    try {
        // After this call nothing of wnd is touched, only thread state, because the handler may
        // have deleted the object.
        result = wnd->WindowProc(message, wParam, lParam);
    } catch (CException* exception) {
        // The window is still there for the box's owner; creation fails on its own answer.
        result = message == WM_CREATE ? -1 : 0;
        platform::ReportHandlerException(exception);
    }
    --state.depth;
    state.current = outer;
    return result;
}

// Falls back to DefWindowProc only when OnWndMsg reports the message as not handled.
LRESULT CWnd::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    LRESULT result = 0;
    if (!OnWndMsg(message, wParam, lParam, &result))
        result = DefWindowProc(message, wParam, lParam);
    return result;
}

LRESULT CWnd::DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    // m_pfnSuper is set by subclassing or by the creation hook, so it reaches the control's or
    // class's own procedure.
    if (m_pfnSuper)
        return ::CallWindowProcW(m_pfnSuper, m_hWnd, message, wParam, lParam);
    return ::DefWindowProcW(m_hWnd, message, wParam, lParam);
}

LRESULT CWnd::Default()
{
    // Replays the message WndProc recorded. Outside any dispatch this is the outer or zeroed
    // record, so it is meant to be called only from a handler.
    const MSG& current = State().current;
    return DefWindowProc(current.message, current.wParam, current.lParam);
}

// Returns TRUE when handled and stores the answer through result, which may be null.
BOOL CWnd::OnWndMsg(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result)
{
    LRESULT answer = 0;
    if (message == WM_COMMAND) {
        if (!OnCommand(wParam, lParam))
            return FALSE;
        // A handled command answers 1 whether or not the control took it back.
        answer = 1;
    } else if (message == WM_NOTIFY) {
        auto* header = reinterpret_cast<const NotifyHeader*>(lParam);
        // A notification with no header or no sender is left unhandled rather than read.
        if (!header || !header->hwndFrom || !OnNotify(wParam, lParam, &answer))
            return FALSE;
    } else {
        HWND child = ReflectionSource(m_hWnd, message, wParam, lParam);
        if (!child || !ReflectLastMsg(child, &answer)) {
            // Every control-colour message looks up one entry under CtlColorLegacy. CallHandler
            // passes the handler which kind arrived.
            UINT lookup = IsCtlColor(message) ? platform::afx::CtlColorLegacy : message;
            const AFX_MSGMAP_ENTRY* entry = FindMessageEntry(GetMessageMap(), lookup, 0, 0);
            if (!entry) {
                // With no map entry, only a menu owner-draw item can still be handled, and it
                // answers TRUE.
                if (!DispatchMenuOwnerDraw(message, lParam))
                    return FALSE;
                answer = TRUE;
                if (result)
                    *result = answer;
                return TRUE;
            }
            // The handler may delete this object (WM_NCDESTROY); nothing of it is used after.
            answer = CallHandler(entry, message, wParam, lParam);
        }
    }
    if (result)
        *result = answer;
    return TRUE;
}

LRESULT CWnd::CallHandler(const AFX_MSGMAP_ENTRY* entry, UINT message, WPARAM wParam, LPARAM lParam)
{
    namespace sh = platform::shapes;
    // Splits a parameter into unsigned 16-bit halves. For example, a WM_SIZE lParam of 0x00C80190
    // gives width 400 and height 200.
    auto word = [](auto value, bool high) {
        auto bits = static_cast<DWORD_PTR>(value);
        return static_cast<UINT>(high ? HIWORD(bits) : LOWORD(bits));
    };
    // A registered message's entry keeps the message's variable where the shape would be.
    UINT_PTR shape = entry->nMessage == AfxRegisteredMessageEntry ? UINT_PTR{AfxSig_Message} : entry->nSig;
    switch (shape) {
    case AfxSig_Message:
        return (this->*Handler<sh::Message>(entry))(wParam, lParam);
    case AfxSig_Create:
        return (this->*Handler<sh::Create>(entry))(reinterpret_cast<LPCREATESTRUCT>(lParam));
    case AfxSig_Void:
        (this->*Handler<sh::Void>(entry))();
        return 0;
    case AfxSig_Size:
        (this->*Handler<sh::Size>(entry))(static_cast<UINT>(wParam), static_cast<int>(word(lParam, false)),
                                      static_cast<int>(word(lParam, true)));
        return 0;
    case AfxSig_Move:
        (this->*Handler<sh::Move>(entry))(GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam));
        return 0;
    case AfxSig_EraseBackground:
        return (this->*Handler<sh::EraseBackground>(entry))(CDC::FromHandle(reinterpret_cast<HDC>(wParam)));
    case AfxSig_Timer:
        (this->*Handler<sh::Timer>(entry))(static_cast<UINT_PTR>(wParam));
        return 0;
    case AfxSig_Mouse:
        (this->*Handler<sh::Mouse>(entry))(static_cast<UINT>(wParam), CPoint(lParam));
        return 0;
    case AfxSig_Key:
        (this->*Handler<sh::Key>(entry))(static_cast<UINT>(wParam), word(lParam, false), word(lParam, true));
        return 0;
    case AfxSig_Focus:
        (this->*Handler<sh::Focus>(entry))(FromHandle(reinterpret_cast<HWND>(wParam)));
        return 0;
    case AfxSig_ContextMenu:
        (this->*Handler<sh::ContextMenu>(entry))(FromHandle(reinterpret_cast<HWND>(wParam)), CPoint(lParam));
        return 0;
    case AfxSig_DrawItem:
        (this->*Handler<sh::DrawItem>(entry))(static_cast<int>(wParam), reinterpret_cast<LPDRAWITEMSTRUCT>(lParam));
        // The draw and measure shapes always answer TRUE, telling the sender the item was handled.
        return TRUE;
    case AfxSig_MeasureItem:
        (this->*Handler<sh::MeasureItem>(entry))(static_cast<int>(wParam), reinterpret_cast<LPMEASUREITEMSTRUCT>(lParam));
        return TRUE;
    case AfxSig_CtlColor:
        return reinterpret_cast<LRESULT>((this->*Handler<sh::CtlColor>(entry))(
            CDC::FromHandle(reinterpret_cast<HDC>(wParam)), FromHandle(reinterpret_cast<HWND>(lParam)),
            IsCtlColor(message) ? message - platform::afx::CtlColorFirst : 0));
    case AfxSig_SysCommand:
        (this->*Handler<sh::SysCommand>(entry))(static_cast<UINT>(wParam), lParam);
        return 0;
    case AfxSig_InitMenuPopup:
        (this->*Handler<sh::InitMenuPopup>(entry))(CMenu::FromHandle(reinterpret_cast<HMENU>(wParam)), word(lParam, false),
                                               static_cast<BOOL>(word(lParam, true)));
        return 0;
    case AfxSig_MenuSelect:
        (this->*Handler<sh::MenuSelect>(entry))(word(wParam, false), word(wParam, true), reinterpret_cast<HMENU>(lParam));
        return 0;
    case AfxSig_MenuChar:
        return (this->*Handler<sh::MenuChar>(entry))(word(wParam, false), word(wParam, true),
                                                 CMenu::FromHandle(reinterpret_cast<HMENU>(lParam)));
    case AfxSig_CopyData:
        return (this->*Handler<sh::CopyData>(entry))(FromHandle(reinterpret_cast<HWND>(wParam)),
                                                 reinterpret_cast<COPYDATASTRUCT*>(lParam));
    case AfxSig_DropFiles:
        (this->*Handler<sh::DropFiles>(entry))(reinterpret_cast<HDROP>(wParam));
        return 0;
    case AfxSig_MinMaxInfo:
        (this->*Handler<sh::MinMaxInfo>(entry))(reinterpret_cast<MINMAXINFO*>(lParam));
        return 0;
    case AfxSig_Sizing:
        (this->*Handler<sh::Sizing>(entry))(static_cast<UINT>(wParam), reinterpret_cast<LPRECT>(lParam));
        // The sizing handler returns nothing, so TRUE is reported as the answer.
        return TRUE;
    case AfxSig_HitTest:
        return (this->*Handler<sh::HitTest>(entry))(CPoint(lParam));
    case AfxSig_SetCursor:
        return (this->*Handler<sh::SetCursor>(entry))(FromHandle(reinterpret_cast<HWND>(wParam)), word(lParam, false),
                                                  word(lParam, true));
    case AfxSig_Scroll: {
        // Only an attached scroll-bar object is handed on; other senders give null.
        CWnd* bar = FromHandlePermanent(reinterpret_cast<HWND>(lParam));
        auto* scrollBar = bar && bar->IsKindOf(RUNTIME_CLASS(CScrollBar)) ? static_cast<CScrollBar*>(bar) : nullptr;
        (this->*Handler<sh::Scroll>(entry))(word(wParam, false), word(wParam, true), scrollBar);
        return 0;
    }
    case AfxSig_ShowWindow:
        (this->*Handler<sh::ShowWindow>(entry))(static_cast<BOOL>(wParam), static_cast<UINT>(lParam));
        return 0;
    case AfxSig_Query:
        return (this->*Handler<sh::Query>(entry))();
    case AfxSig_Activate:
        (this->*Handler<sh::Activate>(entry))(word(wParam, false), FromHandle(reinterpret_cast<HWND>(lParam)),
                                          static_cast<BOOL>(word(wParam, true)));
        return 0;
    case AfxSig_Enable:
        (this->*Handler<sh::Enable>(entry))(static_cast<BOOL>(wParam));
        return 0;
    case AfxSig_ReflectDrawItem:
        (this->*Handler<sh::ReflectDrawItem>(entry))(reinterpret_cast<LPDRAWITEMSTRUCT>(lParam));
        return TRUE;
    case AfxSig_ReflectMeasureItem:
        (this->*Handler<sh::ReflectMeasureItem>(entry))(reinterpret_cast<LPMEASUREITEMSTRUCT>(lParam));
        return TRUE;
    case AfxSig_ReflectScroll:
        (this->*Handler<sh::ReflectScroll>(entry))(word(wParam, false), word(wParam, true));
        return 0;
    // A shape this switch does not know still counts as handled, with the answer 0.
    default:
        return 0;
    }
}

BOOL CWnd::OnCommand(WPARAM wParam, LPARAM lParam)
{
    // The id is the low word and the notification code the high word of wParam.
    UINT id = LOWORD(static_cast<DWORD_PTR>(wParam));
    int code = HIWORD(static_cast<DWORD_PTR>(wParam));
    auto control = reinterpret_cast<HWND>(lParam);
    if (control) {
        // A control's notification goes first to the control's own object. Only if that object
        // does not take it does it reach the command map.
        if (ReflectLastMsg(control))
            return TRUE; // the control took its own notification
    } else if (code == 1) {
        code = CN_COMMAND; // from an accelerator, handled like the menu item
    }
    // Menu commands and unclaimed control notifications both end here.
    return OnCmdMsg(id, code, nullptr, nullptr);
}

BOOL CWnd::OnNotify(WPARAM, LPARAM lParam, LRESULT* result)
{
    // OnWndMsg has already checked that the header and its sender are non-null.
    auto* header = reinterpret_cast<const NotifyHeader*>(lParam);
    if (ReflectLastMsg(header->hwndFrom, result))
        return TRUE;
    AFX_NOTIFY notify{result, reinterpret_cast<NMHDR*>(lParam)};
    // Packs the notify code with WM_NOTIFY, so OnCmdMsg can tell notifications from commands with
    // the same id. The code is cut to 16 bits.
    return OnCmdMsg(static_cast<UINT>(header->idFrom), static_cast<int>(MAKELONG(static_cast<WORD>(header->code), WM_NOTIFY)),
                    &notify, nullptr);
}

BOOL CWnd::ReflectLastMsg(HWND child, LRESULT* result)
{
    // Only a child with a permanent object can take its message back. Other children return FALSE
    // and the parent handles it.
    CWnd* wnd = FromHandlePermanent(child);
    if (!wnd)
        return FALSE;
    // Reads the recorded message, so this works only while WndProc is dispatching the message to
    // be reflected.
    MSG current = State().current;
    return wnd->OnChildNotify(current.message, current.wParam, current.lParam, result);
}

BOOL CWnd::OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result)
{
    return ReflectChildNotify(message, wParam, lParam, result);
}

BOOL CWnd::ReflectChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result)
{
    LRESULT ignored = 0;
    // A null result is replaced by a local, so the branches below can always store through it.
    if (!result)
        result = &ignored;
    if (message == WM_COMMAND) {
        int code = HIWORD(static_cast<DWORD_PTR>(wParam));
        // Reflected commands use id 0, since the control is the target. The code is packed with
        // WM_REFLECT_BASE + WM_COMMAND.
        if (!OnCmdMsg(0, static_cast<int>(MAKELONG(static_cast<WORD>(code), WM_REFLECT_BASE + WM_COMMAND)), nullptr,
                      nullptr))
            return FALSE;
        *result = 1;
        return TRUE;
    }
    if (message == WM_NOTIFY) {
        auto* header = reinterpret_cast<const NotifyHeader*>(lParam);
        AFX_NOTIFY notify{result, reinterpret_cast<NMHDR*>(lParam)};
        return OnCmdMsg(0, static_cast<int>(MAKELONG(static_cast<WORD>(header->code), WM_REFLECT_BASE + WM_NOTIFY)),
                        &notify, nullptr);
    }
    if (IsCtlColor(message)) {
        const AFX_MSGMAP_ENTRY* entry =
            FindMessageEntry(GetMessageMap(), WM_REFLECT_BASE + platform::afx::CtlColorLegacy, 0, 0);
        if (!entry)
            return FALSE;
        HBRUSH brush = (this->*Handler<platform::shapes::ReflectCtlColor>(entry))(
            CDC::FromHandle(reinterpret_cast<HDC>(wParam)), message - platform::afx::CtlColorFirst);
        // No brush: the control leaves its colours to the parent.
        if (!brush)
            return FALSE;
        *result = reinterpret_cast<LRESULT>(brush);
        return TRUE;
    }
    if (message == WM_DRAWITEM || message == WM_MEASUREITEM || message == WM_HSCROLL || message == WM_VSCROLL)
        return OnWndMsg(WM_REFLECT_BASE + message, wParam, lParam, result);
    return FALSE;
}

BOOL CWnd::PreTranslateMessage(MSG* msg)
{
    // Always returns FALSE, so the message is still dispatched. The tooltip filter runs only when
    // tooltips are on.
    if (m_bToolTipsEnabled && msg)
        FilterToolTipMessage(msg);
    return FALSE;
}

BOOL CWnd::WalkPreTranslateTree(HWND stop, MSG* msg)
{
    // Climbs from the target window through its parents. Each permanent object may consume the
    // message, which then goes no further.
    for (HWND hwnd = msg->hwnd; hwnd; hwnd = ::GetParent(hwnd)) {
        CWnd* wnd = FromHandlePermanent(hwnd);
        if (wnd && wnd->PreTranslateMessage(msg))
            return TRUE;
        if (hwnd == stop || !(::GetWindowLongW(hwnd, GWL_STYLE) & static_cast<LONG>(WS_CHILD)))
            break; // GetParent of a top-level window would be its owner
    }
    return FALSE;
}

namespace {
void SendToDescendants(HWND parent, UINT message, WPARAM wParam, LPARAM lParam, BOOL deep, BOOL onlyPermanent)
{
    // Children are gathered first, so a handler that creates or destroys siblings does not disturb
    // the walk.
    std::vector<HWND> children;
    for (HWND child = ::GetWindow(parent, GW_CHILD); child; child = ::GetWindow(child, GW_HWNDNEXT))
        children.push_back(child);
    for (HWND child : children) {
        // With onlyPermanent, unattached children get no message, but their descendants are still
        // visited when deep is set.
        if (!onlyPermanent || CWnd::FromHandlePermanent(child))
            ::SendMessageW(child, message, wParam, lParam);
        // A child destroyed by the message it just received is not descended into.
        if (deep && ::IsWindow(child))
            SendToDescendants(child, message, wParam, lParam, deep, onlyPermanent);
    }
}
} // namespace

void CWnd::SendMessageToDescendants(UINT message, WPARAM wParam, LPARAM lParam, BOOL deep, BOOL onlyPermanent) const
{
    SendToDescendants(m_hWnd, message, wParam, lParam, deep, onlyPermanent);
}

void CWnd::UpdateDialogControls(CCmdTarget* target, BOOL disableIfNoHandler)
{
    ControlCmdUI ui;
    // Only direct children are updated, in z-order.
    for (HWND child = ::GetWindow(m_hWnd, GW_CHILD); child; child = ::GetWindow(child, GW_HWNDNEXT)) {
        ui.m_nID = static_cast<UINT>(::GetDlgCtrlID(child));
        // m_pOther may be a temporary wrapper; it is used only during this loop.
        ui.m_pOther = FromHandle(child);
        // A control that updates itself is left to its own handler.
        CWnd* own = FromHandlePermanent(child);
        // A control whose own map answers the update request keeps its own state, and the target
        // is not asked.
        if (own && own->OnCmdMsg(ui.m_nID, CN_UPDATE_COMMAND_UI, &ui, nullptr))
            continue;
        ui.DoUpdate(target, disableIfNoHandler);
    }
}

LRESULT CWnd::SendMessage(UINT message, WPARAM wParam, LPARAM lParam) const
{
    return ::SendMessageW(m_hWnd, message, wParam, lParam);
}

BOOL CWnd::PostMessage(UINT message, WPARAM wParam, LPARAM lParam) const
{
    return ::PostMessageW(m_hWnd, message, wParam, lParam);
}

CWnd* CWnd::GetParent() const { return FromHandle(::GetParent(m_hWnd)); }

CWnd* CWnd::GetOwner() const
{
    HWND owner = ::GetWindow(m_hWnd, GW_OWNER);
    // A window with no owner reports its parent instead.
    return FromHandle(owner ? owner : ::GetParent(m_hWnd));
}

// GA_ROOT climbs parents only, never owners.
CWnd* CWnd::GetTopLevelParent() const { return FromHandle(::GetAncestor(m_hWnd, GA_ROOT)); }

namespace {

// The parent of a child window, the owner of a top-level one.
HWND ParentOrOwner(HWND window)
{
    if (::GetWindowLongW(window, GWL_STYLE) & WS_CHILD)
        return ::GetParent(window);
    return ::GetWindow(window, GW_OWNER);
}

} // namespace

CFrameWnd* CWnd::GetParentFrame() const
{
    if (!m_hWnd)
        return nullptr;
    // The search starts above this window. A child looks to its parent and a top-level window to
    // its owner.
    for (HWND up = ParentOrOwner(m_hWnd); up; up = ParentOrOwner(up)) {
        CWnd* window = FromHandlePermanent(up);
        if (window && window->IsKindOf(RUNTIME_CLASS(CFrameWnd)))
            return static_cast<CFrameWnd*>(window);
        // A window that is not a frame can still name its frame through GetFrameForContents, which
        // ends the search.
        if (CFrameWnd* stand = window ? window->GetFrameForContents() : nullptr)
            return stand;
    }
    return nullptr;
}

CFrameWnd* CWnd::GetTopLevelFrame() const
{
    if (!m_hWnd)
        return nullptr;
    // A frame starts from itself. Any other window starts from its nearest parent frame.
    CFrameWnd* frame = IsKindOf(RUNTIME_CLASS(CFrameWnd)) ? static_cast<CFrameWnd*>(const_cast<CWnd*>(this))
                                                         : GetParentFrame();
    // Climbs until a frame has no parent frame, so the outermost frame is returned.
    while (frame) {
        CFrameWnd* above = frame->GetParentFrame();
        if (!above)
            break;
        frame = above;
    }
    return frame;
}

CWnd* CWnd::GetDlgItem(int id) const { return FromHandle(::GetDlgItem(m_hWnd, id)); }

int CWnd::GetDlgCtrlID() const { return ::GetDlgCtrlID(m_hWnd); }

BOOL CWnd::ShowWindow(int command) { return ::ShowWindow(m_hWnd, command); }

void CWnd::UpdateWindow() const { ::UpdateWindow(m_hWnd); }

void CWnd::Invalidate(BOOL erase) { ::InvalidateRect(m_hWnd, nullptr, erase); }

void CWnd::InvalidateRect(LPCRECT rect, BOOL erase) { ::InvalidateRect(m_hWnd, rect, erase); }

void CWnd::GetClientRect(LPRECT rect) const { ::GetClientRect(m_hWnd, rect); }

void CWnd::GetWindowRect(LPRECT rect) const { ::GetWindowRect(m_hWnd, rect); }

void CWnd::MoveWindow(int x, int y, int width, int height, BOOL repaint)
{
    ::MoveWindow(m_hWnd, x, y, width, height, repaint);
}

void CWnd::MoveWindow(LPCRECT rect, BOOL repaint)
{
    ::MoveWindow(m_hWnd, rect->left, rect->top, rect->right - rect->left, rect->bottom - rect->top, repaint);
}

BOOL CWnd::SetWindowPos(const CWnd* insertAfter, int x, int y, int width, int height, UINT flags)
{
    return ::SetWindowPos(m_hWnd, insertAfter ? insertAfter->m_hWnd : nullptr, x, y, width, height, flags);
}

void CWnd::SetWindowText(LPCWSTR text) { ::SetWindowTextW(m_hWnd, text); }

void CWnd::GetWindowText(CString& text) const
{
    int length = ::GetWindowTextLengthW(m_hWnd);
    // The buffer holds length characters. The extra one passed to GetWindowTextW is room for the
    // terminator.
    WCHAR* buffer = text.GetBufferSetLength(length);
    ::GetWindowTextW(m_hWnd, buffer, length + 1);
    text.ReleaseBuffer();
}

int CWnd::GetWindowTextLength() const { return ::GetWindowTextLengthW(m_hWnd); }

BOOL CWnd::EnableWindow(BOOL enable) { return ::EnableWindow(m_hWnd, enable); }

BOOL CWnd::IsWindowEnabled() const { return ::IsWindowEnabled(m_hWnd); }

BOOL CWnd::IsWindowVisible() const { return ::IsWindowVisible(m_hWnd); }

BOOL CWnd::IsIconic() const { return ::IsIconic(m_hWnd); }

BOOL CWnd::IsZoomed() const { return ::IsZoomed(m_hWnd); }

BOOL CWnd::IsChild(const CWnd* wnd) const { return wnd && ::IsChild(m_hWnd, wnd->m_hWnd); }

CWnd* CWnd::SetFocus() { return FromHandle(::SetFocus(m_hWnd)); }

CWnd* CWnd::GetFocus() { return FromHandle(::GetFocus()); }

DWORD CWnd::GetStyle() const { return static_cast<DWORD>(::GetWindowLongW(m_hWnd, GWL_STYLE)); }

DWORD CWnd::GetExStyle() const { return static_cast<DWORD>(::GetWindowLongW(m_hWnd, GWL_EXSTYLE)); }

BOOL CWnd::ModifyStyle(DWORD remove, DWORD add, UINT flags)
{
    DWORD style = GetStyle();
    // For example, a style of 0x30 with remove 0x10 and add 0x01 becomes 0x21. If nothing changes,
    // the call returns FALSE and leaves the window alone.
    DWORD changed = (style & ~remove) | add;
    if (changed == style)
        return FALSE;
    ::SetWindowLongW(m_hWnd, GWL_STYLE, static_cast<LONG>(changed));
    // A non-zero flags value repositions the window in place, so frame changes can take effect.
    // Size, position, z-order and activation are kept.
    if (flags)
        ::SetWindowPos(m_hWnd, nullptr, 0, 0, 0, 0, SWP_NOSIZE | SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE | flags);
    return TRUE;
}

UINT_PTR CWnd::SetTimer(UINT_PTR id, UINT elapse, TIMERPROC proc) { return ::SetTimer(m_hWnd, id, elapse, proc); }

BOOL CWnd::KillTimer(UINT_PTR id) { return ::KillTimer(m_hWnd, id); }

void CWnd::ClientToScreen(LPPOINT point) const { ::ClientToScreen(m_hWnd, point); }

// A RECT is mapped as its two corner points.
void CWnd::ClientToScreen(LPRECT rect) const { ::MapWindowPoints(m_hWnd, nullptr, reinterpret_cast<LPPOINT>(rect), 2); }

void CWnd::ScreenToClient(LPPOINT point) const { ::ScreenToClient(m_hWnd, point); }

void CWnd::ScreenToClient(LPRECT rect) const { ::MapWindowPoints(nullptr, m_hWnd, reinterpret_cast<LPPOINT>(rect), 2); }

CWnd* CWnd::SetCapture() { return FromHandle(::SetCapture(m_hWnd)); }

BOOL CWnd::SetForegroundWindow() { return ::SetForegroundWindow(m_hWnd); }

void CWnd::BringWindowToTop() { ::BringWindowToTop(m_hWnd); }

HMENU CWnd::GetMenuHandle() const { return ::GetMenu(m_hWnd); }

int CWnd::MessageBox(LPCWSTR text, LPCWSTR caption, UINT type)
{
    // A null caption is replaced by the application's name.
    return ::MessageBoxW(m_hWnd, text, caption ? caption : AfxGetAppName(), type);
}

// The handlers' defaults: the previous procedure with the message as it came.
int CWnd::OnCreate(LPCREATESTRUCT) { return static_cast<int>(Default()); }
void CWnd::OnDestroy() { Default(); }
void CWnd::OnClose() { Default(); }
void CWnd::OnPaint() { Default(); }
void CWnd::OnSize(UINT, int, int) { Default(); }
void CWnd::OnMove(int, int) { Default(); }
BOOL CWnd::OnEraseBkgnd(CDC*) { return static_cast<BOOL>(Default()); }
void CWnd::OnTimer(UINT_PTR) { Default(); }
void CWnd::OnMouseMove(UINT, CPoint) { Default(); }
void CWnd::OnLButtonDown(UINT, CPoint) { Default(); }
void CWnd::OnLButtonUp(UINT, CPoint) { Default(); }
void CWnd::OnLButtonDblClk(UINT, CPoint) { Default(); }
void CWnd::OnRButtonDown(UINT, CPoint) { Default(); }
void CWnd::OnRButtonUp(UINT, CPoint) { Default(); }
void CWnd::OnKeyDown(UINT, UINT, UINT) { Default(); }
void CWnd::OnKeyUp(UINT, UINT, UINT) { Default(); }
void CWnd::OnChar(UINT, UINT, UINT) { Default(); }
void CWnd::OnSetFocus(CWnd*) { Default(); }
void CWnd::OnKillFocus(CWnd*) { Default(); }
void CWnd::OnContextMenu(CWnd*, CPoint) { Default(); }
// Menu items go to their menu object first. Only when none takes the item does the previous
// procedure run.
void CWnd::OnDrawItem(int, LPDRAWITEMSTRUCT item)
{
    if (!DispatchMenuOwnerDraw(WM_DRAWITEM, reinterpret_cast<LPARAM>(item)))
        Default();
}
void CWnd::OnMeasureItem(int, LPMEASUREITEMSTRUCT item)
{
    if (!DispatchMenuOwnerDraw(WM_MEASUREITEM, reinterpret_cast<LPARAM>(item)))
        Default();
}
HBRUSH CWnd::OnCtlColor(CDC*, CWnd*, UINT) { return reinterpret_cast<HBRUSH>(Default()); }
void CWnd::OnSysCommand(UINT, LPARAM) { Default(); }
void CWnd::OnInitMenuPopup(CMenu*, UINT, BOOL) { Default(); }
void CWnd::OnMenuSelect(UINT, UINT, HMENU) { Default(); }
LRESULT CWnd::OnMenuChar(UINT, UINT, CMenu*) { return Default(); }
BOOL CWnd::OnCopyData(CWnd*, COPYDATASTRUCT*) { return static_cast<BOOL>(Default()); }
void CWnd::OnDropFiles(HDROP) { Default(); }
void CWnd::OnGetMinMaxInfo(MINMAXINFO*) { Default(); }
void CWnd::OnSizing(UINT, LPRECT) { Default(); }
LRESULT CWnd::OnNcHitTest(CPoint) { return Default(); }
BOOL CWnd::OnSetCursor(CWnd*, UINT, UINT) { return static_cast<BOOL>(Default()); }
void CWnd::OnHScroll(UINT, UINT, CScrollBar*) { Default(); }
void CWnd::OnVScroll(UINT, UINT, CScrollBar*) { Default(); }
void CWnd::OnShowWindow(BOOL, UINT) { Default(); }
BOOL CWnd::OnQueryEndSession() { return static_cast<BOOL>(Default()); }
void CWnd::OnActivate(UINT, CWnd*, BOOL) { Default(); }
void CWnd::OnEnable(BOOL) { Default(); }
void CWnd::OnCancelMode() { Default(); }
void CWnd::OnSysColorChange() { Default(); }
void CWnd::OnMouseLeave() { Default(); }

// Clearing m_pMainWnd and posting the quit message happen before the default processing and before
// PostNcDestroy can delete the object.
void CWnd::OnNcDestroy()
{
    // The main window's end ends the program's loop.
    CWinApp* app = AfxGetApp();
    if (app && app->m_pMainWnd == this) {
        app->m_pMainWnd = nullptr;
        ::PostQuitMessage(0);
    }
    // The previous procedure sees WM_NCDESTROY while it is still installed. It is restored only
    // afterwards, and then the object is detached.
    Default();
    if (m_pfnSuper && m_hWnd)
        ::SetWindowLongPtrW(m_hWnd, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(m_pfnSuper));
    m_pfnSuper = nullptr;
    Detach();
    PostNcDestroy(); // may delete this
}

// Only WM_NCDESTROY is routed by this base map. The other default handlers run only when a derived
// map lists them.
BEGIN_MESSAGE_MAP(CWnd, CCmdTarget)
    ON_WM_NCDESTROY()
END_MESSAGE_MAP()
