/*
 * Holds the desktop-wide input state (capture window, cursor position and shape, two key tables
 * and mouse-leave tracking) in one object that lives for the whole process and is only touched
 * under StateLock(). The async table changes as events are injected and the sync table as the
 * queue code hands messages out, so GetKeyState reports the state as of the message being handled.
 * Capture, cursor and tracking helpers serve the injection and queue code. The public functions
 * read or change this state and send WM_CAPTURECHANGED, post leave messages or notify the backend
 * only after the lock is released.
 */
#include "platform/user/Input.h"

#include <array>
#include <map>

#include "platform/base/LastError.h"
#include "platform/user/Backend.h"
#include "platform/user/InputInjection.h"
#include "platform/user/Messages.h"
#include "platform/user/StockCursors.h"
#include "platform/user/ThreadQueue.h"
#include "platform/user/WindowGeometry.h"
#include "platform/user/WindowInternals.h"
#include "platform/user/WindowTable.h"

namespace platform::ui {
namespace {
// The desktop's input state, guarded by StateLock().
struct InputState {
    // May still name a destroyed window; CaptureWindowNow clears it when it is next read.
    HWND capture = nullptr;
    POINT cursor{0, 0};
    HCURSOR shape = nullptr;
    // Each byte keeps bit 0x80 for held and bit 0x01 for the toggle, indexed by virtual key.
    std::array<BYTE, 256> syncKeys{};
    std::array<BYTE, 256> asyncKeys{};
    // Null means no tracking; trackFlags then holds nothing of use.
    HWND trackWindow = nullptr;
    DWORD trackFlags = 0;
};

InputState& State()
{
    // Allocated once and never freed, so it stays usable during static destruction.
    static auto* state = new InputState;
    return *state;
}
} // namespace

HWND CaptureWindowNow()
{
    StateGuard guard(StateLock());
    HWND capture = State().capture;
    // A capture window that no longer exists counts as no capture and is forgotten here.
    if (capture && !LookupWindow(capture))
        State().capture = nullptr;
    return State().capture;
}

POINT CursorPosition()
{
    StateGuard guard(StateLock());
    return State().cursor;
}

void SetCursorPositionNoMove(POINT point)
{
    StateGuard guard(StateLock());
    // Only stores the point; InjectMouseMove does the leave check and queues the move.
    State().cursor = point;
}

void SetSyncKeyState(int vk, bool down)
{
    StateGuard guard(StateLock());
    auto& keys = State().syncKeys;
    // Masking keeps any int inside the table, for example 0x141 indexes entry 0x41.
    BYTE& key = keys[static_cast<std::size_t>(vk & 0xFF)];
    // The toggle flips only on an up-to-down change: 0x00 goes to 0x81 on a press, stays 0x81 on a
    // repeated down, becomes 0x01 on release and 0x80 on the next press.
    if (down && !(key & 0x80))
        key ^= 0x01; // toggled on each press
    key = static_cast<BYTE>(down ? (key | 0x80) : (key & ~0x80));
}

void SetAsyncKeyState(int vk, bool down)
{
    StateGuard guard(StateLock());
    BYTE& key = State().asyncKeys[static_cast<std::size_t>(vk & 0xFF)];
    // The async table keeps no toggle, only the held bit.
    key = static_cast<BYTE>(down ? (key | 0x80) : (key & ~0x80));
}

void ReleaseHeldKeys()
{
    StateGuard guard(StateLock());
    // Clears the held bit in both tables and leaves the toggle bits as they are.
    for (auto* keys : {&State().syncKeys, &State().asyncKeys})
        for (BYTE& key : *keys)
            key = static_cast<BYTE>(key & ~0x80);
}

WPARAM MouseKeyFlags(bool async)
{
    StateGuard guard(StateLock());
    // The async table gives the flags of events being injected, the sync one those of the message
    // being read.
    auto& keys = async ? State().asyncKeys : State().syncKeys;
    WPARAM flags = 0;
    if (keys[VK_LBUTTON] & 0x80)
        flags |= MK_LBUTTON;
    if (keys[VK_RBUTTON] & 0x80)
        flags |= MK_RBUTTON;
    if (keys[VK_MBUTTON] & 0x80)
        flags |= MK_MBUTTON;
    if (keys[VK_SHIFT] & 0x80)
        flags |= MK_SHIFT;
    if (keys[VK_CONTROL] & 0x80)
        flags |= MK_CONTROL;
    return flags;
}

WCHAR CharacterForKey(int vk)
{
    // Reads the sync table, so modifiers are taken as of the message being processed.
    bool shift = GetKeyState(VK_SHIFT) < 0;
    bool control = GetKeyState(VK_CONTROL) < 0;
    if (vk >= 'A' && vk <= 'Z') {
        // Control with a letter gives its control code, e.g. Ctrl+C gives 3.
        if (control)
            return static_cast<WCHAR>(vk - 'A' + 1);
        return static_cast<WCHAR>(shift ? vk : vk - 'A' + 'a');
    }
    if (vk >= '0' && vk <= '9') {
        // Shifted digits come from this table by digit, so Shift+'1' gives '!'.
        static const char16_t shifted[] = u")!@#$%^&*(";
        return shift ? shifted[vk - '0'] : static_cast<WCHAR>(vk);
    }
    switch (vk) {
    case VK_SPACE:
        return u' ';
    case VK_RETURN:
        return u'\r';
    case VK_BACK:
        return 8;
    case VK_TAB:
        return u'\t';
    case VK_ESCAPE:
        return 27;
    // Any other key has no character and gives 0.
    default:
        return 0;
    }
}

// TrackMouseEvent: reports the leaving once, when the mouse is over another window or outside
// the tracked window's client area.
void CheckMouseLeave(POINT screen)
{
    // The leave is decided under the lock and posted after it is released.
    HWND leave = nullptr;
    bool nonClient = false;
    {
        StateGuard guard(StateLock());
        auto& state = State();
        if (!state.trackWindow)
            return;
        Window* window = LookupWindow(state.trackWindow);
        if (!window) {
            state.trackWindow = nullptr;
            return;
        }
        POINT origin = ClientOriginOnScreen(*window);
        // The client rectangle in screen coordinates, built from the client origin and the client
        // size.
        RECT client{origin.x, origin.y, origin.x + window->client.right - window->client.left,
            origin.y + window->client.bottom - window->client.top};
        bool inClient = screen.x >= client.left && screen.x < client.right && screen.y >= client.top && screen.y < client.bottom;
        nonClient = (state.trackFlags & TME_NONCLIENT) != 0;
        RECT whole = WindowRectOnScreen(*window);
        bool inWindow = screen.x >= whole.left && screen.x < whole.right && screen.y >= whole.top && screen.y < whole.bottom;
        // The mouse still counts as over only if the tracked window is the one at the point and
        // the point lies in the tracked area: the client area, or for TME_NONCLIENT the window
        // outside its client.
        bool over = WindowFromPoint(screen) == state.trackWindow && (nonClient ? inWindow && !inClient : inClient);
        if (over)
            return;
        // Tracking ends before posting, so each TrackMouseEvent request gives at most one leave
        // message.
        leave = state.trackWindow;
        state.trackWindow = nullptr;
        state.trackFlags = 0;
    }
    // Posted rather than sent, so the window sees it when its own thread reads its queue.
    PostMessageW(leave, nonClient ? WM_NCMOUSELEAVE : WM_MOUSELEAVE, 0, 0);
}

} // namespace platform::ui

using namespace platform::ui;

HWND SetCapture(HWND hwnd)
{
    HWND previous;
    {
        StateGuard guard(StateLock());
        // An unknown window fails; a null handle is allowed and clears the capture.
        if (hwnd && !LookupWindow(hwnd)) {
            SetLastError(ERROR_INVALID_WINDOW_HANDLE);
            return nullptr;
        }
        previous = CaptureWindowNow();
        State().capture = hwnd;
    }
    // The window losing the capture is told with the new capture in lParam; nothing is sent when
    // the same window takes it again.
    if (previous && previous != hwnd)
        SendMessageW(previous, WM_CAPTURECHANGED, 0, reinterpret_cast<LPARAM>(hwnd));
    return previous;
}

BOOL ReleaseCapture()
{
    HWND previous;
    {
        StateGuard guard(StateLock());
        previous = CaptureWindowNow();
        State().capture = nullptr;
    }
    if (previous)
        SendMessageW(previous, WM_CAPTURECHANGED, 0, 0);
    // Succeeds whether or not a window had the capture.
    return TRUE;
}

HWND GetCapture() { return CaptureWindowNow(); }

SHORT GetKeyState(int vk)
{
    StateGuard guard(StateLock());
    BYTE key = State().syncKeys[static_cast<std::size_t>(vk & 0xFF)];
    // Held gives the sign bit, so the SHORT is negative; the low bit is the toggle, e.g. byte 0x81
    // gives 0x8001.
    return static_cast<SHORT>(((key & 0x80) ? 0x8000 : 0) | (key & 0x01));
}

SHORT GetAsyncKeyState(int vk)
{
    StateGuard guard(StateLock());
    // Only the held bit is reported by this call.
    return static_cast<SHORT>((State().asyncKeys[static_cast<std::size_t>(vk & 0xFF)] & 0x80) ? 0x8000 : 0);
}

BOOL GetCursorPos(LPPOINT point)
{
    if (!point) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    *point = CursorPosition();
    return TRUE;
}

BOOL SetCursorPos(int x, int y)
{
    // Goes through injection, so the windows under the point receive a mouse move.
    InjectMouseMove(POINT{x, y});
    return TRUE;
}

HCURSOR SetCursor(HCURSOR cursor)
{
    HCURSOR previous;
    {
        StateGuard guard(StateLock());
        previous = State().shape;
        State().shape = cursor;
    }
    // The backend hears only of real changes of shape.
    if (previous != cursor)
        CurrentBackend().CursorChanged(cursor);
    return previous;
}

HCURSOR GetCursor()
{
    StateGuard guard(StateLock());
    return State().shape;
}

HCURSOR LoadCursorW(HINSTANCE instance, LPCWSTR name)
{
    // System cursors only; the program's own cursors come from its resources through the
    // resource layer.
    if (instance || !IS_INTRESOURCE(name)) {
        SetLastError(ERROR_FILE_NOT_FOUND);
        return nullptr;
    }
    // IS_INTRESOURCE has passed, so the pointer value is the cursor id itself.
    HCURSOR cursor = StockCursor(reinterpret_cast<ULONG_PTR>(name));
    if (!cursor)
        SetLastError(ERROR_FILE_NOT_FOUND);
    return cursor;
}

BOOL TrackMouseEvent(TRACKMOUSEEVENT* track)
{
    // A struct of another size is refused.
    if (!track || track->cbSize != sizeof(TRACKMOUSEEVENT)) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    POINT cursor;
    {
        StateGuard guard(StateLock());
        auto& state = State();
        // A query fills in the current tracking and returns before the window is checked.
        if (track->dwFlags & TME_QUERY) {
            track->dwFlags = state.trackWindow ? state.trackFlags : 0;
            track->hwndTrack = state.trackWindow;
            return TRUE;
        }
        if (!LookupWindow(track->hwndTrack)) {
            SetLastError(ERROR_INVALID_WINDOW_HANDLE);
            return FALSE;
        }
        // Cancelling ends tracking only when it is for the window named.
        if (track->dwFlags & TME_CANCEL) {
            if (state.trackWindow == track->hwndTrack)
                state.trackWindow = nullptr;
            return TRUE;
        }
        // Without TME_LEAVE nothing is tracked and the call still succeeds.
        if (!(track->dwFlags & TME_LEAVE))
            return TRUE;
        state.trackWindow = track->hwndTrack;
        state.trackFlags = track->dwFlags & (TME_LEAVE | TME_NONCLIENT);
        // The cursor is copied under the lock, because CheckMouseLeave takes the lock itself.
        cursor = state.cursor;
    }
    // Already outside: the leaving is reported at once.
    CheckMouseLeave(cursor);
    return TRUE;
}

// Fixed at 500 ms; TakeInput compares click times against it for double clicks.
UINT GetDoubleClickTime() { return 500; }
