/*
 * Implements drag and drop between windows of the process. A mutex-guarded registry maps windows
 * to drop targets and holds one reference for each. DoDragDrop runs its own message loop, with a
 * hidden window holding mouse capture and a repeat timer. Each mouse move, key, button or timer
 * tick asks the source whether to continue, then has a DragSession re-ask the target under the
 * cursor. When the source stops, the session either drops on the current target or sends it
 * DragLeave, and the loop removes the capture, timer and window.
 */
#include "platform/user/OleDragDrop.h"

#include <map>
#include <mutex>
#include <vector>

#include "platform/base/GlobalMemory.h"
#include "platform/user/AnswerScript.h"
#include "platform/user/User.h"

namespace {

constexpr int VkEscape = 0x1B, VkShift = 0x10, VkControl = 0x11, VkMenu = 0x12, VkLButton = 0x01,
              VkRButton = 0x02, VkMButton = 0x04;
constexpr UINT_PTR RepeatTimer = 1;
inline LPCWSTR const CursorNo = MAKEINTRESOURCEW(32648);

struct Registry {
    std::mutex lock;
    std::map<HWND, IDropTarget*> targets; // each holds one reference
};

Registry& Targets()
{
    // Allocated once and never deleted, so the registry stays usable even while statics are
    // destroyed at exit.
    static Registry* registry = new Registry;
    return *registry;
}

// Builds MK_ flags from the high (down) bit of each key's state, in the form passed to targets and
// QueryContinueDrag.
DWORD KeyState()
{
    DWORD state = 0;
    auto down = [](int key) { return (GetKeyState(key) & 0x8000) != 0; };
    if (down(VkLButton))
        state |= static_cast<DWORD>(MK_LBUTTON);
    if (down(VkRButton))
        state |= static_cast<DWORD>(MK_RBUTTON);
    if (down(VkMButton))
        state |= static_cast<DWORD>(MK_MBUTTON);
    if (down(VkShift))
        state |= static_cast<DWORD>(MK_SHIFT);
    if (down(VkControl))
        state |= static_cast<DWORD>(MK_CONTROL);
    if (down(VkMenu))
        state |= static_cast<DWORD>(MK_ALT);
    return state;
}

// The registered window at or above the one under the point.
HWND TargetWindowAt(POINT screen)
{
    // Walking up through parents lets a registered window receive drops over its child windows.
    for (HWND hwnd = WindowFromPoint(screen); hwnd; hwnd = GetParent(hwnd))
        if (platform::ui::RegisteredDropTarget(hwnd))
            return hwnd;
    return nullptr;
}

LPCWSTR TrackerClass()
{
    static std::once_flag once;
    // call_once registers the class a single time even when several threads start drags; its
    // procedure is plain DefWindowProcW.
    std::call_once(once, [] {
        WNDCLASSEXW info{};
        info.cbSize = sizeof info;
        info.lpfnWndProc = &DefWindowProcW;
        info.lpszClassName = u"#OleDragTracker";
        RegisterClassExW(&info);
    });
    return u"#OleDragTracker";
}

// One drag: the target under the cursor with a reference held while it is talked to.
class DragSession {
public:
    DragSession(IDataObject* data, IDropSource* source, DWORD okEffects)
        : data_(data), source_(source), okEffects_(okEffects)
    {
    }
    ~DragSession() { SetTarget(nullptr, nullptr); }

    // Asks the target under the point (entering a new one, leaving the old) and shows the answer.
    void Track(POINT screen, DWORD keyState)
    {
        point_ = screen;
        HWND hwnd = TargetWindowAt(screen);
        IDropTarget* target = hwnd ? platform::ui::RegisteredDropTarget(hwnd) : nullptr;
        DWORD effect = okEffects_;
        POINTL at{screen.x, screen.y};
        // A change of window or of target counts as leaving one and entering another, even when
        // one target is registered on both windows.
        if (hwnd != window_ || target != target_) {
            if (target_)
                target_->DragLeave();
            SetTarget(hwnd, target);
            if (target_ && FAILED(target_->DragEnter(data_, keyState, at, &effect)))
                effect = DROPEFFECT_NONE;
        } else if (target_) {
            if (FAILED(target_->DragOver(keyState, at, &effect)))
                effect = DROPEFFECT_NONE;
        }
        // The effect starts as okEffects_ and the target narrows it; the result is masked to the
        // allowed effects plus scroll. With COPY|MOVE allowed and a target answering MOVE|LINK,
        // effect_ is MOVE.
        effect_ = target_ ? (effect & (okEffects_ | DROPEFFECT_SCROLL)) : DROPEFFECT_NONE;
        // Default feedback shows the no-drop cursor when only scrolling is offered and the arrow
        // otherwise.
        if (source_->GiveFeedback(effect_) == DRAGDROP_S_USEDEFAULTCURSORS)
            SetCursor(DefaultCursor(effect_));
    }

    // With no target, the result is DRAGDROP_S_CANCEL. A cancel, or a drop whose last answer
    // offered nothing, sends DragLeave instead of Drop; in the second case DRAGDROP_S_DROP is
    // still returned, with effect DROPEFFECT_NONE.
    HRESULT Finish(HRESULT verdict, DWORD keyState, DWORD* effect)
    {
        *effect = DROPEFFECT_NONE;
        if (!target_)
            return DRAGDROP_S_CANCEL;
        DWORD offered = effect_ & ~DROPEFFECT_SCROLL;
        if (verdict != DRAGDROP_S_DROP || offered == DROPEFFECT_NONE) {
            target_->DragLeave();
            SetTarget(nullptr, nullptr);
            return verdict == DRAGDROP_S_DROP ? DRAGDROP_S_DROP : DRAGDROP_S_CANCEL;
        }
        DWORD answer = offered;
        POINTL at{point_.x, point_.y};
        // Drop gets the last tracked point and the last DragEnter/DragOver answer; a failed Drop's
        // error is returned as is.
        HRESULT dropped = target_->Drop(data_, keyState, at, &answer);
        SetTarget(nullptr, nullptr);
        if (FAILED(dropped))
            return dropped;
        *effect = answer & okEffects_;
        return DRAGDROP_S_DROP;
    }

private:
    static HCURSOR DefaultCursor(DWORD effect)
    {
        if ((effect & ~DROPEFFECT_SCROLL) == DROPEFFECT_NONE)
            if (HCURSOR no = LoadCursorW(nullptr, CursorNo))
                return no;
        return LoadCursorW(nullptr, IDC_ARROW);
    }

    // AddRef comes before Release, so setting the current target again never drops its count to
    // zero in between.
    void SetTarget(HWND hwnd, IDropTarget* target)
    {
        if (target)
            target->AddRef();
        if (target_)
            target_->Release();
        target_ = target;
        window_ = hwnd;
    }

    IDataObject* data_;
    IDropSource* source_;
    DWORD okEffects_;
    HWND window_ = nullptr;
    IDropTarget* target_ = nullptr;
    DWORD effect_ = DROPEFFECT_NONE;
    POINT point_{};
};

// These messages are consumed by the drag loop and never dispatched.
bool IsInput(UINT message)
{
    return (message >= WM_MOUSEFIRST && message <= WM_MOUSELAST) || (message >= WM_KEYFIRST && message <= WM_KEYLAST)
        || (message >= WM_NCMOUSEMOVE && message <= WM_NCMBUTTONDBLCLK);
}

} // namespace

namespace platform::ui {
// Returns the pointer without adding a reference; DragSession takes its own. A destroyed window's
// entry stays in the map until the next RegisterDragDrop sweep.
IDropTarget* RegisteredDropTarget(HWND hwnd)
{
    Registry& registry = Targets();
    std::lock_guard guard(registry.lock);
    auto it = registry.targets.find(hwnd);
    if (it == registry.targets.end())
        return nullptr;
    // A destroyed window's registration ends with it.
    if (!IsWindow(hwnd))
        return nullptr;
    return it->second;
}
} // namespace platform::ui

HRESULT RegisterDragDrop(HWND hwnd, IDropTarget* target)
{
    if (!target)
        return E_INVALIDARG;
    if (!hwnd || !IsWindow(hwnd))
        return DRAGDROP_E_INVALIDHWND;
    Registry& registry = Targets();
    std::vector<IDropTarget*> stale;
    {
        std::lock_guard guard(registry.lock);
        // Windows destroyed without a revoke give their targets back here.
        for (auto it = registry.targets.begin(); it != registry.targets.end();) {
            if (IsWindow(it->first)) {
                ++it;
                continue;
            }
            stale.push_back(it->second);
            it = registry.targets.erase(it);
        }
        if (registry.targets.contains(hwnd))
            return DRAGDROP_E_ALREADYREGISTERED;
        target->AddRef();
        registry.targets[hwnd] = target;
    }
    // Stale targets are released after the lock is dropped, so a Release that calls back into the
    // registry cannot deadlock on the non-recursive mutex.
    for (IDropTarget* old : stale)
        old->Release();
    return S_OK;
}

HRESULT RevokeDragDrop(HWND hwnd)
{
    IDropTarget* target = nullptr;
    {
        Registry& registry = Targets();
        std::lock_guard guard(registry.lock);
        auto it = registry.targets.find(hwnd);
        if (it == registry.targets.end())
            return DRAGDROP_E_NOTREGISTERED;
        target = it->second;
        registry.targets.erase(it);
    }
    // Released outside the lock for the same reason as in RegisterDragDrop.
    target->Release();
    return S_OK;
}

HRESULT DoDragDrop(IDataObject* data, IDropSource* source, DWORD okEffects, DWORD* effect)
{
    if (!data || !source || !effect)
        return E_INVALIDARG;
    *effect = DROPEFFECT_NONE;
    // The mouse belongs to the drag: a hidden window of ours holds the capture.
    HWND tracker = CreateWindowExW(0, TrackerClass(), nullptr, WS_POPUP, 0, 0, 0, 0, nullptr, nullptr, nullptr, nullptr);
    if (!tracker)
        return E_OUTOFMEMORY;
    HCURSOR cursor = GetCursor();
    SetCapture(tracker);
    // The timer keeps DragOver arriving while the mouse is still.
    SetTimer(tracker, RepeatTimer, platform::ui::DragOverRepeat, nullptr);
    DragSession session(data, source, okEffects);
    POINT point{};
    GetCursorPos(&point);
    DWORD keyState = KeyState();
    // Tracking once before any message gives the target under the start point its DragEnter
    // immediately.
    session.Track(point, keyState);
    HRESULT verdict = S_OK;
    MSG msg{};
    while (verdict == S_OK) {
        // When the queue is empty, a modal loop script gets a chance to run before the thread
        // blocks.
        if (!PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
            if (!platform::ui::RunModalLoopScript(tracker))
                WaitMessage();
            continue;
        }
        if (msg.message == WM_QUIT) {
            // WM_QUIT ends the drag and is left for the loop outside.
            PostQuitMessage(static_cast<int>(msg.wParam));
            verdict = DRAGDROP_S_CANCEL;
            break;
        }
        bool escape = false;
        if (IsInput(msg.message)) {
            if (msg.message == WM_KEYDOWN && msg.wParam == static_cast<WPARAM>(VkEscape))
                escape = true;
            keyState = KeyState();
            // Mouse moves read the cursor position again; keys, buttons and timer ticks reuse the
            // last point.
            if (msg.message == WM_MOUSEMOVE || msg.message == WM_NCMOUSEMOVE) {
                GetCursorPos(&point);
                verdict = source->QueryContinueDrag(FALSE, keyState);
                if (verdict == S_OK)
                    session.Track(point, keyState);
                continue;
            }
            // Escape is passed as the source's escape flag.
            verdict = source->QueryContinueDrag(escape ? TRUE : FALSE, keyState);
            // Shift, Ctrl and Alt change what the target offers.
            if (verdict == S_OK && msg.message >= WM_KEYFIRST && msg.message <= WM_KEYLAST)
                session.Track(point, keyState);
            continue;
        }
        if (msg.hwnd == tracker && msg.message == WM_TIMER) {
            verdict = source->QueryContinueDrag(FALSE, keyState);
            if (verdict == S_OK)
                session.Track(point, keyState);
            continue;
        }
        // The tracker's own capture notice is ignored; loss of capture is checked after dispatch
        // instead.
        if (msg.hwnd == tracker && msg.message == WM_CAPTURECHANGED)
            continue;
        TranslateMessage(&msg);
        DispatchMessageW(&msg);
        // Capture taken by anyone else ends the drag.
        if (GetCapture() != tracker)
            verdict = DRAGDROP_S_CANCEL;
    }
    // A failing verdict skips both DragLeave and Drop and leaves effect at DROPEFFECT_NONE; the
    // session's destructor still releases the target.
    HRESULT result = FAILED(verdict) ? verdict : session.Finish(verdict, keyState, effect);
    // Capture is released only if still held, then the tracker is destroyed and the cursor from
    // the start is restored.
    KillTimer(tracker, RepeatTimer);
    if (GetCapture() == tracker)
        ReleaseCapture();
    DestroyWindow(tracker);
    SetCursor(cursor);
    return result;
}

// pUnkForRelease takes precedence and is released instead of freeing the storage; otherwise only
// an HGLOBAL is freed. Both fields are cleared, so a second call frees nothing.
void ReleaseStgMedium(STGMEDIUM* medium)
{
    if (!medium)
        return;
    if (medium->pUnkForRelease)
        medium->pUnkForRelease->Release();
    else if (medium->tymed == TYMED_HGLOBAL && medium->hGlobal)
        GlobalFree(medium->hGlobal);
    medium->hGlobal = nullptr;
    medium->pUnkForRelease = nullptr;
}

// Formats share the registered-message number space, so a given name yields the same number from
// either call.
UINT RegisterClipboardFormatW(LPCWSTR name) { return RegisterWindowMessageW(name); }
