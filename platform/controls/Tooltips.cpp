/*
 * The tooltip window procedure. Tools are added with TTM_ADDTOOLW, and mouse messages reach Relay
 * through TTM_RELAYEVENT, sent by the application or by RelayingProc for TTF_SUBCLASS windows.
 * Relay tracks the tool under the pointer and starts ShowTimer; when it fires, Show fetches the
 * text, sizes and places the window and starts PopTimer, while LeaveTimer polls the pointer until
 * it leaves. Hide and Leave undo this. Every notification sent to an owner may re-enter the
 * procedure, so after each send the code checks again that the window and the current index still
 * hold.
 */
#include "platform/controls/Tooltips.h"

#include <algorithm>
#include <utility>
#include <map>
#include <mutex>
#include <optional>

#include "platform/base/EnvironmentProfile.h"
#include "platform/base/ResourceModule.h"
#include "platform/controls/ControlClass.h"
#include "platform/controls/TooltipPainter.h"
#include "platform/gdi/GdiObjects.h"
#include "platform/gdi/Rectangles.h"
#include "platform/user/DefWindowProc.h"
#include "platform/user/Input.h"
#include "platform/user/Messages.h"
#include "platform/user/Paint.h"
#include "platform/user/Timers.h"
#include "platform/user/WindowDC.h"
#include "platform/user/WindowGeometry.h"
#include "platform/user/WindowLifetime.h"
#include "platform/user/WindowTree.h"

namespace platform::ui {
namespace {

// Three timers on the tooltip window itself, told apart by id in WM_TIMER.
constexpr UINT_PTR ShowTimer = 1;
constexpr UINT_PTR PopTimer = 2;
constexpr UINT_PTR LeaveTimer = 3;
// Milliseconds between LeaveTimer's pointer checks.
constexpr UINT LeaveCheckInterval = 100;
// Tip texts are kept to what the notification's own buffer holds, as callers size theirs to it.
constexpr std::size_t TextLimit = 80;

// Windows whose mouse messages go to the tooltips that asked (TTF_SUBCLASS). A window belongs to
// one thread, but tooltips of several threads could share the table, hence the lock.
struct Subclass {
    // original is the window procedure that was in place before RelayingProc; tooltips lists each
    // tooltip relaying for the window, without duplicates.
    WNDPROC original;
    std::vector<HWND> tooltips;
};
std::mutex subclassLock;
std::map<HWND, Subclass> subclassed;

// Copies the entry and releases the lock before sending anything, because the relay handlers and
// the original procedure may call StartRelaying or StopRelaying, which take the same non-recursive
// mutex. On WM_NCDESTROY the entry is dropped and the original procedure restored first, so the
// window's last message goes to its own procedure.
LRESULT RelayingProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    WNDPROC original = nullptr;
    std::vector<HWND> tooltips;
    {
        std::lock_guard guard(subclassLock);
        auto found = subclassed.find(hwnd);
        if (found == subclassed.end())
            return DefWindowProcW(hwnd, message, wParam, lParam);
        original = found->second.original;
        tooltips = found->second.tooltips;
        if (message == WM_NCDESTROY) {
            subclassed.erase(found);
            SetWindowLongPtrW(hwnd, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(original));
        }
    }
    if (message >= WM_MOUSEFIRST && message <= WM_MOUSELAST) {
        // The relayed MSG carries the screen position from GetMessagePos, while lParam keeps the
        // client coordinates that ToolAt tests.
        DWORD position = GetMessagePos();
        MSG relayed{hwnd, message, wParam, lParam, static_cast<DWORD>(GetMessageTime()),
            POINT{GET_X_LPARAM(static_cast<LPARAM>(position)), GET_Y_LPARAM(static_cast<LPARAM>(position))}};
        for (HWND tooltip : tooltips)
            if (IsWindow(tooltip))
                SendMessageW(tooltip, TTM_RELAYEVENT, 0, reinterpret_cast<LPARAM>(&relayed));
    }
    return CallWindowProcW(original, hwnd, message, wParam, lParam);
}

// With TTF_IDISHWND the id is itself the tool's window handle; otherwise the tool lives in its
// owner window.
HWND ToolWindow(const Tool& tool) { return (tool.flags & TTF_IDISHWND) ? reinterpret_cast<HWND>(tool.id) : tool.hwnd; }

// Only TTF_SUBCLASS tools on a live window are relayed. The first tooltip swaps in RelayingProc
// and records the previous procedure, and later ones just join the list. Calling it again for the
// same tooltip adds no duplicate.
void StartRelaying(HWND tooltip, const Tool& tool)
{
    HWND window = ToolWindow(tool);
    if (!(tool.flags & TTF_SUBCLASS) || !IsWindow(window))
        return;
    std::lock_guard guard(subclassLock);
    auto found = subclassed.find(window);
    if (found == subclassed.end()) {
        auto original = reinterpret_cast<WNDPROC>(GetWindowLongPtrW(window, GWLP_WNDPROC));
        found = subclassed.emplace(window, Subclass{original, {}}).first;
        SetWindowLongPtrW(window, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&RelayingProc));
    }
    auto& list = found->second.tooltips;
    if (std::find(list.begin(), list.end(), tooltip) == list.end())
        list.push_back(tooltip);
}

// Once no tool of this tooltip needs the window, the tooltip leaves its relay list; the last one
// out puts the window's own procedure back, unless someone subclassed it after us.
void StopRelaying(HWND tooltip, const TooltipState& state, HWND window)
{
    // state.tools must already lack the tool being removed, which is why DeleteTool erases it and
    // Destroyed clears the list before calling this.
    for (const Tool& tool : state.tools)
        if ((tool.flags & TTF_SUBCLASS) && ToolWindow(tool) == window)
            return;
    std::lock_guard guard(subclassLock);
    auto found = subclassed.find(window);
    if (found == subclassed.end())
        return;
    auto& list = found->second.tooltips;
    list.erase(std::remove(list.begin(), list.end(), tooltip), list.end());
    if (list.empty() && reinterpret_cast<WNDPROC>(GetWindowLongPtrW(window, GWLP_WNDPROC)) == &RelayingProc) {
        SetWindowLongPtrW(window, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(found->second.original));
        subclassed.erase(found);
    }
}

// A negative delay means the default. The initial delay defaults to the double-click time, autopop
// to ten times the initial delay, and reshow to a fifth of it. Example: 500 ms gives 5000 and 100.
int InitialDelay(const TooltipState& s) { return s.initialDelay >= 0 ? s.initialDelay : static_cast<int>(GetDoubleClickTime()); }
int AutopopDelay(const TooltipState& s) { return s.autopopDelay >= 0 ? s.autopopDelay : InitialDelay(s) * 10; }
int ReshowDelay(const TooltipState& s) { return s.reshowDelay >= 0 ? s.reshowDelay : InitialDelay(s) / 5; }

// Rejects a null record and any record smaller than the first TOOLINFOW layout; lParam is read or
// written only when cbSize reaches past it.
bool SizeAccepted(const TOOLINFOW* info) { return info && info->cbSize >= TTTOOLINFOW_V1_SIZE; }
bool HasParam(const TOOLINFOW* info) { return info->cbSize >= offsetof(TOOLINFOW, lParam) + sizeof(LPARAM); }

// A tool is identified by its owner window and id; the first match is returned, and -1 when there
// is none.
int FindTool(const TooltipState& state, const TOOLINFOW* info)
{
    for (std::size_t i = 0; i < state.tools.size(); ++i)
        if (state.tools[i].hwnd == info->hwnd && state.tools[i].id == info->uId)
            return static_cast<int>(i);
    return -1;
}

// The text takes one of three forms: a callback marker, a resource id, or a copied string; setting
// one clears the other two. A null pointer passes IS_INTRESOURCE as id 0, so the tool ends up with
// no text and shows nothing.
void TakeText(Tool& tool, const TOOLINFOW* info)
{
    tool.callback = info->lpszText == LPSTR_TEXTCALLBACKW;
    tool.resourceId = 0;
    tool.text.clear();
    if (tool.callback)
        return;
    if (IS_INTRESOURCE(info->lpszText)) {
        tool.resourceId = static_cast<UINT>(reinterpret_cast<ULONG_PTR>(info->lpszText));
        return;
    }
    tool.text = info->lpszText;
}

// With a zero buffer length, LoadStringW returns a pointer to the resource's read-only text and
// its length, with no terminator, so the string is built from the length.
std::u16string ResourceText(HINSTANCE instance, UINT id)
{
    const WCHAR* text = nullptr;
    int length = LoadStringW(instance, id, reinterpret_cast<LPWSTR>(&text), 0);
    return length > 0 && text ? std::u16string(text, static_cast<std::size_t>(length)) : std::u16string();
}

// The text to show: kept, loaded, or asked of the tool's window. Nothing when the handler
// deleted the tool or destroyed the tooltip meanwhile: neither is touched again.
std::optional<std::u16string> TextOf(HWND tooltip, TooltipState& state, int index)
{
    // Owner and id are copied before the notification, because its handler may add or delete
    // tools, which can invalidate this reference.
    Tool& tool = state.tools[static_cast<std::size_t>(index)];
    if (!tool.callback)
        return tool.resourceId ? ResourceText(tool.instance, tool.resourceId) : tool.text;
    HWND owner = tool.hwnd;
    UINT_PTR id = tool.id;
    NMTTDISPINFOW info{};
    info.lpszText = info.szText;
    info.uFlags = tool.flags;
    info.lParam = tool.lParam;
    info.hdr.hwndFrom = tooltip;
    info.hdr.idFrom = id;
    info.hdr.code = TTN_NEEDTEXTW;
    if (owner)
        SendMessageW(owner, WM_NOTIFY, id, reinterpret_cast<LPARAM>(&info));
    if (!IsWindow(tooltip))
        return std::nullopt;
    std::u16string text;
    // Accepted answers: a resource id together with hinst, the inline szText buffer, or a pointer
    // to the handler's own string; anything else leaves the text empty.
    if (info.hinst && info.lpszText && IS_INTRESOURCE(info.lpszText))
        text = ResourceText(info.hinst, static_cast<UINT>(reinterpret_cast<ULONG_PTR>(info.lpszText)));
    else if (info.lpszText == info.szText)
        // The handler may fill all 80 characters without a terminator; no more is read.
        text.assign(info.szText, std::find(info.szText, info.szText + TextLimit, u'\0'));
    else if (info.lpszText && !IS_INTRESOURCE(info.lpszText) && info.lpszText != LPSTR_TEXTCALLBACKW)
        text = info.lpszText;
    TOOLINFOW key{};
    key.hwnd = owner;
    key.uId = id;
    // The tool must still be found at the same index under the same identity; otherwise the text
    // is dropped and nothing is stored.
    if (index >= static_cast<int>(state.tools.size()) || FindTool(state, &key) != index)
        return std::nullopt;
    // With TTF_DI_SETITEM the answer is kept and the owner is not asked for it again.
    if (info.uFlags & TTF_DI_SETITEM) {
        state.tools[static_cast<std::size_t>(index)].callback = false;
        state.tools[static_cast<std::size_t>(index)].text = text;
    }
    return text;
}

HFONT FontOf(HWND hwnd, const TooltipState& state) { return ControlFont(hwnd, state.ownFont); }

// CLR_DEFAULT colours become the system's info background and info text colours.
TooltipLook LookOf(HWND hwnd, const TooltipState& state)
{
    return TooltipLook{state.shownText, FontOf(hwnd, state), state.maxWidth,
        (GetWindowLongPtrW(hwnd, GWL_STYLE) & TTS_NOPREFIX) != 0,
        state.backColor == CLR_DEFAULT ? GetSysColor(COLOR_INFOBK) : state.backColor,
        state.textColor == CLR_DEFAULT ? GetSysColor(COLOR_INFOTEXT) : state.textColor};
}

// Hides the tip; the tool that showed it hears TTN_POP last, as its handler may do anything.
void Hide(HWND hwnd, TooltipState& state, int tool)
{
    // The timers are killed even when no tip is up, so a pending show is cancelled too; TTN_POP is
    // sent only when a tip was actually shown.
    KillTimer(hwnd, ShowTimer);
    KillTimer(hwnd, PopTimer);
    state.waiting = false;
    if (!state.shown)
        return;
    state.shown = false;
    ShowWindow(hwnd, SW_HIDE);
    if (tool >= 0 && tool < static_cast<int>(state.tools.size())) {
        const Tool& popped = state.tools[static_cast<std::size_t>(tool)];
        NMHDR header{hwnd, popped.id, TTN_POP};
        if (HWND owner = popped.hwnd)
            SendMessageW(owner, WM_NOTIFY, header.idFrom, reinterpret_cast<LPARAM>(&header));
    }
}

void Hide(HWND hwnd, TooltipState& state) { Hide(hwnd, state, state.current); }

// The index is read before current is cleared so that TTN_POP goes to the tool that was shown;
// clearing clicked lets the next tool entered show again.
void Leave(HWND hwnd, TooltipState& state)
{
    KillTimer(hwnd, LeaveTimer);
    int was = state.current;
    state.current = -1;
    state.clicked = false;
    Hide(hwnd, state, was);
}

// The tool's area on the screen.
RECT ToolScreenRect(const Tool& tool)
{
    // A window tool covers the whole window rect; a rect tool's rect is in its owner's client
    // coordinates and is mapped to the screen.
    RECT rect{};
    if (tool.flags & TTF_IDISHWND) {
        GetWindowRect(ToolWindow(tool), &rect);
        return rect;
    }
    rect = tool.rect;
    MapWindowPoints(tool.hwnd, nullptr, reinterpret_cast<POINT*>(&rect), 2);
    return rect;
}

void Show(HWND hwnd, TooltipState& state)
{
    state.waiting = false;
    if (state.current < 0 || !state.active)
        return;
    int index = state.current;
    std::optional<std::u16string> text = TextOf(hwnd, state, index);
    // An empty text shows nothing, and neither does a change of the current tool made by the
    // TTN_NEEDTEXT handler.
    if (!text || text->empty() || state.current != index)
        return;
    state.shownText = std::move(*text);
    // The window's text is the tip's, so whoever reads windows reads the tip.
    DefWindowProcW(hwnd, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(state.shownText.c_str()));
    // The reference is taken only after the text callback, which could have reallocated the tool
    // list.
    Tool& tool = state.tools[static_cast<std::size_t>(index)];
    HDC dc = GetDC(hwnd);
    SIZE size = MeasureTooltip(dc, LookOf(hwnd, state));
    ReleaseDC(hwnd, dc);
    POINT at{};
    GetCursorPos(&at);
    if (tool.flags & TTF_CENTERTIP) {
        RECT area = ToolScreenRect(tool);
        // Example: a tool area spanning 100..200 with a tip 60 wide gives x = 120, two pixels
        // below the area.
        at = POINT{(area.left + area.right - size.cx) / 2, area.bottom + 2};
    } else {
        // Below the pointer, clear of the arrow cursor's hot part.
        at.y += 20;
    }
    SIZE screen{GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN)};
    // Clamps the tip onto the primary screen; a tip larger than the screen is put at 0.
    at.x = std::clamp<LONG>(at.x, 0, std::max<LONG>(0, screen.cx - size.cx));
    at.y = std::clamp<LONG>(at.y, 0, std::max<LONG>(0, screen.cy - size.cy));
    NMHDR header{hwnd, tool.id, TTN_SHOW};
    if (tool.hwnd) {
        SendMessageW(tool.hwnd, WM_NOTIFY, header.idFrom, reinterpret_cast<LPARAM>(&header));
        // The TTN_SHOW handler may destroy the tooltip or move it to another tool; either way the
        // tip is not shown.
        if (!IsWindow(hwnd) || state.current != index)
            return;
    }
    SetWindowPos(hwnd, HWND_TOPMOST, at.x, at.y, size.cx, size.cy, SWP_NOACTIVATE | SWP_SHOWWINDOW);
    InvalidateRect(hwnd, nullptr, TRUE);
    state.shown = true;
    SetTimer(hwnd, PopTimer, static_cast<UINT>(AutopopDelay(state)), nullptr);
}

// A zero delay becomes 1 ms. The leave poll starts with the wait, so the pointer leaving is
// noticed even when no message arrives.
void Wait(HWND hwnd, TooltipState& state, int delay)
{
    state.waiting = true;
    SetTimer(hwnd, ShowTimer, static_cast<UINT>(std::max(delay, 1)), nullptr);
    SetTimer(hwnd, LeaveTimer, LeaveCheckInterval, nullptr);
}

// Returns the first matching tool. A window tool matches any message for its window; a rect tool
// needs its owner window and the client-coordinate point inside the rect.
int ToolAt(const TooltipState& state, const MSG& message)
{
    POINT point{GET_X_LPARAM(message.lParam), GET_Y_LPARAM(message.lParam)};
    for (std::size_t i = 0; i < state.tools.size(); ++i) {
        const Tool& tool = state.tools[i];
        if (tool.flags & TTF_IDISHWND) {
            if (ToolWindow(tool) == message.hwnd)
                return static_cast<int>(i);
        } else if (tool.hwnd == message.hwnd && PtInRect(&tool.rect, point)) {
            return static_cast<int>(i);
        }
    }
    return -1;
}

// Only button and move messages count. A click hides the tip and, when a tool was current, sets
// clicked, so the tip does not return over that tool until the pointer reaches another tool or
// leaves.
void Relay(HWND hwnd, TooltipState& state, const MSG* message)
{
    if (!message || !state.active)
        return;
    switch (message->message) {
    case WM_LBUTTONDOWN:
    case WM_LBUTTONUP:
    case WM_RBUTTONDOWN:
    case WM_RBUTTONUP:
    case WM_MBUTTONDOWN:
    case WM_MBUTTONUP:
        state.clicked = state.current >= 0;
        Hide(hwnd, state);
        return;
    case WM_MOUSEMOVE:
        break;
    default:
        return;
    }
    int hit = ToolAt(state, *message);
    if (hit < 0) {
        Leave(hwnd, state);
        return;
    }
    // Moving to another tool waits for the reshow delay if a tip was up, and for the initial delay
    // otherwise.
    if (hit != state.current) {
        bool wasShown = state.shown;
        int was = state.current;
        state.current = hit;
        state.clicked = false;
        Wait(hwnd, state, wasShown ? ReshowDelay(state) : InitialDelay(state));
        if (wasShown) {
            // The old tip goes; the new one waits for the reshow delay.
            KillTimer(hwnd, PopTimer);
            state.shown = false;
            ShowWindow(hwnd, SW_HIDE);
            const Tool& popped = state.tools[static_cast<std::size_t>(was)];
            NMHDR header{hwnd, popped.id, TTN_POP};
            if (HWND owner = popped.hwnd)
                SendMessageW(owner, WM_NOTIFY, header.idFrom, reinterpret_cast<LPARAM>(&header));
        }
        return;
    }
    // On the same tool, a wait starts only when no tip is shown, none is pending, and neither a
    // click nor a timeout has suppressed it.
    if (!state.shown && !state.waiting && !state.clicked)
        Wait(hwnd, state, InitialDelay(state));
}

// The pointer may leave the tool's window without a message reaching the tooltip.
void CheckPointer(HWND hwnd, TooltipState& state)
{
    // The poll stops itself once there is no current tool.
    if (state.current < 0) {
        KillTimer(hwnd, LeaveTimer);
        return;
    }
    POINT at{};
    GetCursorPos(&at);
    const Tool& tool = state.tools[static_cast<std::size_t>(state.current)];
    RECT area = ToolScreenRect(tool);
    // Leaves when the cursor is outside the tool's screen area or the tool's window is no longer
    // visible.
    if (!PtInRect(&area, at) || !IsWindowVisible(ToolWindow(tool)))
        Leave(hwnd, state);
}

// Copies at most size-1 characters and always terminates; a null or zero-size buffer gets nothing.
// Example: a 100-character text into 80 slots gives 79 characters and a terminator.
void CopyOut(const std::u16string& text, LPWSTR buffer, std::size_t size)
{
    if (!buffer || size == 0)
        return;
    std::size_t n = std::min(text.size(), size - 1);
    text.copy(buffer, n);
    buffer[n] = 0;
}

// A stored string is copied into the caller's own lpszText buffer, at most TextLimit slots
// including the terminator; callback and resource forms are returned as markers instead.
void FillInfo(Tool& tool, TOOLINFOW* info)
{
    info->uFlags = tool.flags;
    info->rect = tool.rect;
    info->hinst = tool.instance;
    if (tool.callback)
        info->lpszText = LPSTR_TEXTCALLBACKW;
    else if (tool.resourceId)
        info->lpszText = const_cast<LPWSTR>(MAKEINTRESOURCEW(tool.resourceId));
    else
        CopyOut(tool.text, info->lpszText, TextLimit);
    if (HasParam(info))
        info->lParam = tool.lParam;
}

// Reruns Show for the current tool, which fetches the text again, resizes the window and restarts
// PopTimer; a hidden tip is left alone.
void Refresh(HWND hwnd, TooltipState& state)
{
    if (state.shown) {
        Show(hwnd, state);
        InvalidateRect(hwnd, nullptr, TRUE);
    }
}

// What a caller's record says of a tool other than its identity (window and id).
void TakeInfo(Tool& tool, const TOOLINFOW* info)
{
    tool.flags = info->uFlags;
    tool.rect = info->rect;
    tool.instance = info->hinst;
    if (HasParam(info))
        tool.lParam = info->lParam;
    TakeText(tool, info);
}

// The record's identity and details are stored before relaying starts; every accepted record
// returns TRUE.
LRESULT AddTool(HWND hwnd, TooltipState& state, const TOOLINFOW* info)
{
    if (!SizeAccepted(info))
        return FALSE;
    Tool tool;
    tool.hwnd = info->hwnd;
    tool.id = info->uId;
    TakeInfo(tool, info);
    state.tools.push_back(tool);
    StartRelaying(hwnd, tool);
    return TRUE;
}

LRESULT DeleteTool(HWND hwnd, TooltipState& state, const TOOLINFOW* info)
{
    if (!SizeAccepted(info))
        return 0;
    int index = FindTool(state, info);
    if (index < 0)
        return 0;
    HWND window = ToolWindow(state.tools[static_cast<std::size_t>(index)]);
    // The tool is erased before StopRelaying, so it cannot keep its own window subclassed.
    state.tools.erase(state.tools.begin() + index);
    StopRelaying(hwnd, state, window);
    // A tool erased before the current one shifts current down by one so it keeps pointing at the
    // same tool.
    if (index < state.current) {
        --state.current;
    } else if (index == state.current) {
        // Its tip goes quietly: there is no tool left to tell.
        KillTimer(hwnd, LeaveTimer);
        state.current = -1;
        state.clicked = false;
        Hide(hwnd, state, -1);
    }
    return 0;
}

// The windows are collected first, because StopRelaying releases a window only once no tool in
// state.tools still needs it. The font made at WM_NCCREATE is deleted here.
void Destroyed(HWND hwnd, TooltipState& state)
{
    std::vector<HWND> windows;
    for (const Tool& tool : state.tools)
        windows.push_back(ToolWindow(tool));
    state.tools.clear();
    for (HWND window : windows)
        StopRelaying(hwnd, state, window);
    if (state.ownFont) {
        DeleteObject(state.ownFont);
        state.ownFont = nullptr;
    }
}

LRESULT SetDelay(TooltipState& state, WPARAM which, LPARAM value)
{
    // The low word is read as a signed short, so any negative value, for example 0xFFFF (-1),
    // resets the delay to its default.
    int delay = static_cast<SHORT>(LOWORD(static_cast<DWORD_PTR>(value)));
    if (delay < 0)
        delay = -1;
    switch (which) {
    // One value sets all three delays; for example 400 gives 400, 4000 and 80.
    case TTDT_AUTOMATIC:
        state.initialDelay = delay;
        state.autopopDelay = delay < 0 ? -1 : delay * 10;
        state.reshowDelay = delay < 0 ? -1 : delay / 5;
        break;
    case TTDT_INITIAL: state.initialDelay = delay; break;
    case TTDT_AUTOPOP: state.autopopDelay = delay; break;
    case TTDT_RESHOW: state.reshowDelay = delay; break;
    default: break;
    }
    return 0;
}

} // namespace

LRESULT TooltipProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    TooltipState* state = TrackControlState<TooltipState>(hwnd, message);
    if (!state)
        return DefWindowProcW(hwnd, message, wParam, lParam);
    auto* info = reinterpret_cast<TOOLINFOW*>(lParam);
    switch (message) {
    case WM_NCCREATE: {
        state->ownFont = CreateStatusFont();
        // A tip is a pop-up over everything, never shown at creation.
        SetWindowLongPtrW(hwnd, GWL_STYLE, (GetWindowLongPtrW(hwnd, GWL_STYLE) & ~static_cast<LONG_PTR>(WS_CHILD | WS_VISIBLE)) | WS_POPUP);
        SetWindowLongPtrW(hwnd, GWL_EXSTYLE, GetWindowLongPtrW(hwnd, GWL_EXSTYLE) | WS_EX_TOOLWINDOW | WS_EX_TOPMOST);
        return DefWindowProcW(hwnd, message, wParam, lParam);
    }
    case WM_DESTROY:
        Destroyed(hwnd, *state);
        return 0;
    case TTM_ADDTOOLW:
        return AddTool(hwnd, *state, info);
    case TTM_DELTOOLW:
        return DeleteTool(hwnd, *state, info);
    case TTM_NEWTOOLRECTW:
        if (SizeAccepted(info))
            if (int index = FindTool(*state, info); index >= 0)
                state->tools[static_cast<std::size_t>(index)].rect = info->rect;
        return 0;
    case TTM_UPDATETIPTEXTW:
        if (SizeAccepted(info))
            if (int index = FindTool(*state, info); index >= 0) {
                Tool& tool = state->tools[static_cast<std::size_t>(index)];
                tool.instance = info->hinst;
                TakeText(tool, info);
                // Only the current tool's tip is refreshed, and only while it is shown.
                if (index == state->current)
                    Refresh(hwnd, *state);
            }
        return 0;
    case TTM_GETTOOLINFOW:
    case TTM_SETTOOLINFOW: {
        if (!SizeAccepted(info))
            return FALSE;
        int index = FindTool(*state, info);
        if (index < 0)
            return FALSE;
        Tool& tool = state->tools[static_cast<std::size_t>(index)];
        if (message == TTM_GETTOOLINFOW) {
            FillInfo(tool, info);
            return TRUE;
        }
        TakeInfo(tool, info);
        StartRelaying(hwnd, tool);
        return 0;
    }
    case TTM_GETTEXTW:
        if (SizeAccepted(info))
            if (int index = FindTool(*state, info); index >= 0) {
                Tool& tool = state->tools[static_cast<std::size_t>(index)];
                // A callback tool returns an empty text here. wParam gives the buffer size, and 0
                // means TextLimit.
                CopyOut(tool.callback ? std::u16string() : tool.resourceId ? ResourceText(tool.instance, tool.resourceId) : tool.text,
                    info->lpszText, wParam ? wParam : TextLimit);
            }
        return 0;
    case TTM_GETTOOLCOUNT:
        return static_cast<LRESULT>(state->tools.size());
    case TTM_ACTIVATE:
        // Deactivating drops the current tool and hides the tip; while inactive, Relay and Show do
        // nothing.
        state->active = wParam != 0;
        if (!state->active)
            Leave(hwnd, *state);
        return 0;
    case TTM_SETDELAYTIME:
        return SetDelay(*state, wParam, lParam);
    case TTM_GETDELAYTIME:
        switch (wParam) {
        case TTDT_AUTOPOP: return AutopopDelay(*state);
        case TTDT_RESHOW: return ReshowDelay(*state);
        default: return InitialDelay(*state);
        }
    case TTM_SETMAXTIPWIDTH:
        // Returns the previous maximum width; a negative value keeps tips on one line.
        return std::exchange(state->maxWidth, static_cast<int>(lParam));
    case TTM_GETMAXTIPWIDTH:
        return state->maxWidth;
    case TTM_SETTIPBKCOLOR:
        state->backColor = static_cast<COLORREF>(wParam);
        InvalidateRect(hwnd, nullptr, TRUE);
        return 0;
    case TTM_SETTIPTEXTCOLOR:
        state->textColor = static_cast<COLORREF>(wParam);
        InvalidateRect(hwnd, nullptr, TRUE);
        return 0;
    case TTM_GETTIPBKCOLOR:
        return state->backColor == CLR_DEFAULT ? GetSysColor(COLOR_INFOBK) : state->backColor;
    case TTM_GETTIPTEXTCOLOR:
        return state->textColor == CLR_DEFAULT ? GetSysColor(COLOR_INFOTEXT) : state->textColor;
    case TTM_POP:
        Hide(hwnd, *state);
        return 0;
    case TTM_UPDATE:
        Refresh(hwnd, *state);
        return 0;
    case TTM_RELAYEVENT:
        Relay(hwnd, *state, reinterpret_cast<const MSG*>(lParam));
        return 0;
    case WM_TIMER:
        if (wParam == ShowTimer) {
            KillTimer(hwnd, ShowTimer);
            Show(hwnd, *state);
        } else if (wParam == PopTimer) {
            state->clicked = true; // popped by time: not again until another tool
            Hide(hwnd, *state);
        } else if (wParam == LeaveTimer) {
            CheckPointer(hwnd, *state);
        }
        return 0;
    case WM_NCHITTEST:
        // The tip never takes the mouse; hit tests fall through to what lies beneath it.
        return HTTRANSPARENT;
    case WM_MOUSEACTIVATE:
        return MA_NOACTIVATE;
    case WM_GETFONT:
        return reinterpret_cast<LRESULT>(FontOf(hwnd, *state));
    case WM_ERASEBKGND:
        // Erasing is skipped because painting fills the whole client area.
        return 1;
    case WM_PAINT:
        PaintClient(hwnd, [&](HDC dc, const RECT& client) { PaintTooltip(dc, client, LookOf(hwnd, *state)); });
        return 0;
    default:
        break;
    }
    return DefWindowProcW(hwnd, message, wParam, lParam);
}

bool RegisterTooltipsClass()
{
    return RegisterControlClass(TOOLTIPS_CLASSW, TooltipProc, CS_DBLCLKS | CS_SAVEBITS);
}

} // namespace platform::ui
