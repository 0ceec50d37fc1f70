/*
 * Default message handling for windows. Text, icon, font, erase, hit-test and colour messages are
 * answered from the window record or through the paint hooks. Non-client presses and system keys
 * become WM_SYSCOMMAND, which SysCommand routes to modal loops for moving, sizing and caption
 * buttons, to menu tracking, to ShowWindow or to WM_CLOSE. Helpers copy what they need from the
 * window record under StateGuard and drop the lock before sending messages or running loops. The
 * thread-local altAlone flag links WM_SYSKEYDOWN, WM_SYSKEYUP, WM_SYSCHAR, WM_KEYDOWN and
 * NoteKeyUsedUp, so that only an Alt or F10 pressed and released alone opens the menu.
 */
#include "platform/user/DefWindowProc.h"

#include <algorithm>

#include "platform/base/EnvironmentProfile.h"
#include "platform/gdi/DeviceContext.h"
#include "platform/gdi/GdiObjects.h"
#include "platform/gdi/Rectangles.h"
#include "platform/user/AnswerScript.h"
#include "platform/user/DialogCodes.h"
#include "platform/user/Hooks.h"
#include "platform/user/Input.h"
#include "platform/user/MenuTable.h"
#include "platform/user/MessageBox.h"
#include "platform/user/Messages.h"
#include "platform/user/NonClient.h"
#include "platform/user/Paint.h"
#include "platform/user/ScrollBars.h"
#include "platform/user/WindowData.h"
#include "platform/user/WindowGeometry.h"
#include "platform/user/WindowInternals.h"
#include "platform/user/WindowLifetime.h"
#include "platform/user/WindowTable.h"

namespace platform::ui {
namespace {
// GET_X_LPARAM and GET_Y_LPARAM sign-extend, so negative screen coordinates on a monitor left of
// or above the primary one survive.
POINT PointOf(LPARAM lParam) { return POINT{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)}; }

// Whether the Alt (or F10) key now down has been alone so far.
thread_local bool altAlone = false;
} // namespace

// Clearing the flag means the next release of Alt or F10 does not open the menu bar.
void NoteKeyUsedUp() { altAlone = false; }

namespace {

// An unknown handle yields 0, so every style test on it reads false.
DWORD StyleOf(HWND hwnd)
{
    StateGuard guard(StateLock());
    Window* window = LookupWindow(hwnd);
    return window ? window->style : 0;
}

// Only a window with WS_CHILD reports its parent; a popup's stored parent is ignored here.
HWND ParentOf(HWND hwnd)
{
    StateGuard guard(StateLock());
    Window* window = LookupWindow(hwnd);
    return window && (window->style & WS_CHILD) ? window->parent : nullptr;
}

// A press on one of the window's own scroll bars (screen point) runs the bar's loop.
void TrackWindowScrollBar(HWND hwnd, int bar, POINT screen)
{
    RECT client{};
    DWORD style = 0;
    {
        StateGuard guard(StateLock());
        Window* window = LookupWindow(hwnd);
        if (!window)
            return;
        client = window->client;
        style = window->style;
    }
    RECT window;
    GetWindowRect(hwnd, &window);
    // The bar is tracked in window-relative coordinates: a window at (100, 50) pressed at screen
    // (130, 60) gives (30, 10).
    POINT at{screen.x - window.left, screen.y - window.top};
    TrackScrollBar(hwnd, bar, WindowScrollBarRect(client, style, bar), bar == SB_VERT, at, hwnd);
}

// Moving and sizing by the mouse: a modal loop that follows the mouse until the button is
// released (or Escape puts the window back), sending WM_MOVING or WM_SIZING on the way.
void SizeMoveLoop(HWND hwnd, WPARAM command, POINT start)
{
    // The low four bits carry the WMSZ edge, as WM_NCLBUTTONDOWN builds it with SC_SIZE plus the
    // edge.
    bool move = (command & 0xFFF0) == SC_MOVE;
    WPARAM edge = command & 0x000F;
    DWORD style = StyleOf(hwnd);
    // A maximised window is not moved, and sizing needs an edge from WMSZ_LEFT through
    // WMSZ_BOTTOMRIGHT.
    if ((move && (style & WS_MAXIMIZE)) || (!move && (edge == 0 || edge > WMSZ_BOTTOMRIGHT)))
        return;
    RECT original;
    GetWindowRect(hwnd, &original);
    HWND parent = ParentOf(hwnd);
    MINMAXINFO limits{};
    // FillMinMaxInfo supplies the defaults, which the window may change in its WM_GETMINMAXINFO
    // handler.
    FillMinMaxInfo(hwnd, limits);
    SendMessageW(hwnd, WM_GETMINMAXINFO, 0, reinterpret_cast<LPARAM>(&limits));
    SetCapture(hwnd);
    SendMessageW(hwnd, WM_ENTERSIZEMOVE, 0, 0);
    // Rectangles are in screen coordinates; a child's origin is turned into its parent's client
    // coordinates before SetWindowPos.
    auto place = [&](const RECT& screen) {
        RECT rect = screen;
        POINT origin{rect.left, rect.top};
        if (parent)
            ScreenToClient(parent, &origin);
        SetWindowPos(hwnd, nullptr, origin.x, origin.y, rect.right - rect.left, rect.bottom - rect.top,
            SWP_NOZORDER | SWP_NOACTIVATE);
    };
    for (;;) {
        MSG msg;
        if (!GetMessageW(&msg, nullptr, 0, 0)) {
            // The quit message is posted again so the caller's own message loop also ends.
            PostQuitMessage(static_cast<int>(msg.wParam));
            break;
        }
        // The loop ends when another window takes the capture or this one is destroyed.
        if (CaptureWindowNow() != hwnd || !IsWindow(hwnd))
            break;
        if (msg.message == WM_MOUSEMOVE || msg.message == WM_LBUTTONUP) {
            // Each step is measured from the starting point and applied to the original rectangle,
            // so edits made by a WM_MOVING or WM_SIZING handler affect only that one step.
            int dx = msg.pt.x - start.x, dy = msg.pt.y - start.y;
            RECT rect = original;
            if (move) {
                OffsetRectBy(rect, dx, dy);
                SendMessageW(hwnd, WM_MOVING, 0, reinterpret_cast<LPARAM>(&rect));
            } else {
                // The left edge is kept so the width stays between the minimum and maximum track
                // sizes: with right at 500, minimum 100 and maximum 800, left stays within -300 to
                // 400.
                if (edge == WMSZ_LEFT || edge == WMSZ_TOPLEFT || edge == WMSZ_BOTTOMLEFT)
                    rect.left = std::clamp<LONG>(rect.left + dx, rect.right - limits.ptMaxTrackSize.x, rect.right - limits.ptMinTrackSize.x);
                if (edge == WMSZ_RIGHT || edge == WMSZ_TOPRIGHT || edge == WMSZ_BOTTOMRIGHT)
                    rect.right = std::clamp<LONG>(rect.right + dx, rect.left + limits.ptMinTrackSize.x, rect.left + limits.ptMaxTrackSize.x);
                if (edge == WMSZ_TOP || edge == WMSZ_TOPLEFT || edge == WMSZ_TOPRIGHT)
                    rect.top = std::clamp<LONG>(rect.top + dy, rect.bottom - limits.ptMaxTrackSize.y, rect.bottom - limits.ptMinTrackSize.y);
                if (edge == WMSZ_BOTTOM || edge == WMSZ_BOTTOMLEFT || edge == WMSZ_BOTTOMRIGHT)
                    rect.bottom = std::clamp<LONG>(rect.bottom + dy, rect.top + limits.ptMinTrackSize.y, rect.top + limits.ptMaxTrackSize.y);
                SendMessageW(hwnd, WM_SIZING, edge, reinterpret_cast<LPARAM>(&rect));
            }
            // Placing after the message lets the handler's changes to the rectangle take effect.
            place(rect);
            if (msg.message == WM_LBUTTONUP)
                break;
            continue;
        }
        // Return keeps the current place, while Escape puts back the original rectangle.
        if (msg.message == WM_KEYDOWN && (msg.wParam == VK_ESCAPE || msg.wParam == VK_RETURN)) {
            if (msg.wParam == VK_ESCAPE)
                place(original);
            break;
        }
        TranslateMessage(&msg);
        DispatchMessageW(&msg);
    }
    // The capture is released only if this loop still holds it.
    if (CaptureWindowNow() == hwnd)
        ReleaseCapture();
    if (IsWindow(hwnd))
        SendMessageW(hwnd, WM_EXITSIZEMOVE, 0, 0);
}

// A greyed box (its style bit missing) neither pushes nor acts.
bool CaptionButtonEnabled(HWND hwnd, LRESULT hit)
{
    // Close and help buttons are always treated as enabled.
    DWORD style = StyleOf(hwnd);
    if (hit == HTMAXBUTTON)
        return (style & WS_MAXIMIZEBOX) != 0;
    if (hit == HTMINBUTTON)
        return (style & WS_MINIMIZEBOX) != 0;
    return true;
}

// Draws the caption button pushed (or no button, for 0) through the window's own frame painting.
void MarkCaptionButton(HWND hwnd, LRESULT pressed)
{
    {
        StateGuard guard(StateLock());
        Window* window = LookupWindow(hwnd);
        // Nothing is redrawn when the pressed state is unchanged, so moving within the button does
        // not send WM_NCPAINT each time.
        if (!window || window->pressedCaptionButton == pressed)
            return;
        window->pressedCaptionButton = pressed;
    }
    SendMessageW(hwnd, WM_NCPAINT, 1, 0);
}

// A caption button is drawn pushed while the mouse holds it and acts when the button is
// released over it; moved off, it is drawn normal until the mouse comes back.
void TrackCaptionButton(HWND hwnd, LRESULT hit)
{
    if (!CaptionButtonEnabled(hwnd, hit))
        return;
    SetCapture(hwnd);
    MarkCaptionButton(hwnd, hit);
    POINT released{};
    bool up = false;
    while (CaptureWindowNow() == hwnd && IsWindow(hwnd)) {
        MSG msg;
        // With the queue empty, the modal loop script gets a turn before the thread waits for
        // input.
        if (!PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
            if (!RunModalLoopScript(hwnd))
                WaitMessage();
            continue;
        }
        if (msg.message == WM_QUIT) {
            PostQuitMessage(static_cast<int>(msg.wParam));
            break;
        }
        if (msg.message == WM_LBUTTONUP || msg.message == WM_NCLBUTTONUP) {
            released = msg.pt;
            up = true;
            break;
        }
        if (msg.message == WM_MOUSEMOVE || msg.message == WM_NCMOUSEMOVE) {
            // Each move is hit-tested again, so the button is drawn pushed only while the mouse is
            // over it.
            MarkCaptionButton(hwnd, DefaultHitTest(hwnd, msg.pt) == hit ? hit : 0);
            continue;
        }
        TranslateMessage(&msg);
        DispatchMessageW(&msg);
    }
    if (!IsWindow(hwnd))
        return;
    // The button is drawn normal before the capture is released and any command is sent.
    MarkCaptionButton(hwnd, 0);
    if (CaptureWindowNow() == hwnd)
        ReleaseCapture();
    // Nothing happens unless the release came over the same button that was pressed.
    if (!up || DefaultHitTest(hwnd, released) != hit)
        return;
    WPARAM command = hit == HTCLOSE ? SC_CLOSE
        : hit == HTMINBUTTON        ? SC_MINIMIZE
        : hit == HTMAXBUTTON        ? ((StyleOf(hwnd) & WS_MAXIMIZE) ? SC_RESTORE : SC_MAXIMIZE)
        : hit == HTHELP             ? SC_CONTEXTHELP
                                    : 0;
    if (command)
        SendMessageW(hwnd, WM_SYSCOMMAND, command, MAKELPARAM(released.x, released.y));
}

LRESULT SysCommand(HWND hwnd, WPARAM wParam, LPARAM lParam)
{
    switch (wParam & 0xFFF0) {
    case SC_MOVE:
    case SC_SIZE:
        // The loop starts where the button went down, which the command carries.
        SizeMoveLoop(hwnd, wParam, lParam ? PointOf(lParam) : CursorPosition());
        return 0;
    case SC_CLOSE: {
        bool noClose = false;
        {
            StateGuard guard(StateLock());
            Window* window = LookupWindow(hwnd);
            // A class with CS_NOCLOSE ignores SC_CLOSE, so no WM_CLOSE is sent.
            noClose = window && window->cls && (window->cls->style & CS_NOCLOSE);
        }
        if (!noClose)
            SendMessageW(hwnd, WM_CLOSE, 0, 0);
        return 0;
    }
    case SC_MINIMIZE:
        ShowWindow(hwnd, SW_MINIMIZE);
        return 0;
    case SC_MAXIMIZE:
        ShowWindow(hwnd, SW_MAXIMIZE);
        return 0;
    case SC_RESTORE:
        ShowWindow(hwnd, SW_RESTORE);
        return 0;
    case SC_MOUSEMENU:
        // The low bits hold the hit code added by WM_NCLBUTTONDOWN, which tells the system-menu
        // box from the menu bar.
        if ((wParam & 0x000F) == HTSYSMENU) {
            RECT caption{};
            CaptionRect(hwnd, &caption);
            // The system menu opens just below the caption's left corner.
            TrackSystemMenuAt(hwnd, POINT{caption.left, caption.bottom + 1}, true);
        } else {
            TrackMenuBarByMouse(hwnd, lParam ? PointOf(lParam) : CursorPosition());
        }
        return 0;
    case SC_KEYMENU:
        // The low word of lParam is the character typed with Alt, or 0 for a lone Alt or F10.
        TrackMenuByKey(hwnd, static_cast<WCHAR>(LOWORD(static_cast<DWORD_PTR>(lParam))));
        return 0;
    default:
        return 0;
    }
}

LRESULT SetCursorDefault(HWND hwnd, WPARAM wParam, LPARAM lParam)
{
    // The parent is asked first, and a TRUE answer from it decides the cursor.
    if (HWND parent = ParentOf(hwnd))
        if (SendMessageW(parent, WM_SETCURSOR, wParam, lParam))
            return TRUE;
    // The hit code is sign-extended so that negative codes such as HTERROR match their cases.
    LRESULT hit = static_cast<SHORT>(LOWORD(static_cast<DWORD_PTR>(lParam)));
    LPCWSTR shape = nullptr;
    switch (hit) {
    case HTCLIENT: {
        HCURSOR cursor = nullptr;
        {
            StateGuard guard(StateLock());
            Window* window = LookupWindow(hwnd);
            if (window && window->cls)
                cursor = window->cls->cursor;
        }
        // A class without a cursor returns FALSE and leaves the cursor as it is.
        if (cursor) {
            SetCursor(cursor);
            return TRUE;
        }
        return FALSE;
    }
    case HTLEFT:
    case HTRIGHT:
        shape = IDC_SIZEWE;
        break;
    case HTTOP:
    case HTBOTTOM:
        shape = IDC_SIZENS;
        break;
    case HTTOPLEFT:
    case HTBOTTOMRIGHT:
        shape = IDC_SIZENWSE;
        break;
    case HTTOPRIGHT:
    case HTBOTTOMLEFT:
        shape = IDC_SIZENESW;
        break;
    case HTERROR:
        // The high word of lParam is the mouse message, so the beep comes only on a left press.
        if (HIWORD(static_cast<DWORD_PTR>(lParam)) == WM_LBUTTONDOWN)
            MessageBeep(0);
        return FALSE;
    default:
        shape = IDC_ARROW;
        break;
    }
    SetCursor(LoadCursorW(nullptr, shape));
    return TRUE;
}

LRESULT NcCalcSize(HWND hwnd, WPARAM wParam, LPARAM lParam)
{
    // A nonzero wParam means lParam holds an NCCALCSIZE_PARAMS whose first rectangle is replaced;
    // otherwise lParam is a plain RECT.
    RECT* rect = wParam ? &reinterpret_cast<NCCALCSIZE_PARAMS*>(lParam)->rgrc[0] : reinterpret_cast<RECT*>(lParam);
    if (rect)
        *rect = DefaultClientRect(hwnd, *rect);
    return 0;
}

LRESULT WindowPosChanged(HWND hwnd, LPARAM lParam)
{
    auto* pos = reinterpret_cast<WINDOWPOS*>(lParam);
    if (!pos)
        return 0;
    RECT client{}, window{};
    DWORD style = 0;
    {
        StateGuard guard(StateLock());
        Window* w = LookupWindow(hwnd);
        if (!w)
            return 0;
        client = w->client;
        window = w->rect;
        style = w->style;
    }
    if (!(pos->flags & SWP_NOCLIENTMOVE))
        SendMessageW(hwnd, WM_MOVE, 0, MAKELPARAM(window.left + client.left, window.top + client.top));
    if (!(pos->flags & SWP_NOCLIENTSIZE)) {
        WPARAM kind = (style & WS_MINIMIZE) ? SIZE_MINIMIZED : (style & WS_MAXIMIZE) ? SIZE_MAXIMIZED : SIZE_RESTORED;
        SendMessageW(hwnd, WM_SIZE, kind, MAKELPARAM(client.right - client.left, client.bottom - client.top));
    }
    return 0;
}

LRESULT WindowPosChanging(HWND hwnd, LPARAM lParam)
{
    auto* pos = reinterpret_cast<WINDOWPOS*>(lParam);
    DWORD style = StyleOf(hwnd);
    // Minimised or maximised windows and moves without sizing are left unchanged.
    if (!pos || (pos->flags & SWP_NOSIZE) || (style & (WS_MINIMIZE | WS_MAXIMIZE)))
        return 0;
    // Only sizable windows or those that are neither popup nor child are held to the track limits.
    if ((style & WS_THICKFRAME) || !(style & (WS_POPUP | WS_CHILD))) {
        MINMAXINFO info{};
        FillMinMaxInfo(hwnd, info);
        SendMessageW(hwnd, WM_GETMINMAXINFO, 0, reinterpret_cast<LPARAM>(&info));
        // A minimum above the maximum is lowered to it, keeping std::clamp's bounds in order: with
        // a minimum of 200 and a maximum of 150, the width becomes 150.
        pos->cx = std::clamp<int>(pos->cx, std::min(info.ptMinTrackSize.x, info.ptMaxTrackSize.x), info.ptMaxTrackSize.x);
        pos->cy = std::clamp<int>(pos->cy, std::min(info.ptMinTrackSize.y, info.ptMaxTrackSize.y), info.ptMaxTrackSize.y);
    }
    return 0;
}
} // namespace
} // namespace platform::ui

using namespace platform::ui;

LRESULT CallWindowProcW(WNDPROC proc, HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    // A null procedure gives 0 instead of being called.
    return proc ? proc(hwnd, message, wParam, lParam) : 0;
}

LRESULT DefWindowProcW(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_NCCREATE: {
        auto* create = reinterpret_cast<CREATESTRUCTW*>(lParam);
        // A name given as an integer resource is not stored as text.
        if (create && create->lpszName && !IS_INTRESOURCE(create->lpszName)) {
            StateGuard guard(StateLock());
            if (Window* window = LookupWindow(hwnd))
                window->text = create->lpszName;
        }
        return TRUE;
    }
    case WM_NCCALCSIZE:
        return NcCalcSize(hwnd, wParam, lParam);
    case WM_NCHITTEST:
        return DefaultHitTest(hwnd, PointOf(lParam));
    case WM_SETTEXT: {
        {
            StateGuard guard(StateLock());
            Window* window = LookupWindow(hwnd);
            if (!window)
                return FALSE;
            auto* text = reinterpret_cast<LPCWSTR>(lParam);
            window->text = text ? std::u16string(text) : std::u16string();
        }
        platform::ui::CurrentPaintHooks().CaptionChanged(hwnd);
        return TRUE;
    }
    case WM_SETICON: {
        HICON previous = nullptr;
        {
            StateGuard guard(StateLock());
            Window* window = LookupWindow(hwnd);
            if (!window)
                return 0;
            HICON& slot = wParam == 0 ? window->iconSmall : window->iconBig; // ICON_SMALL is 0
            previous = slot;
            slot = reinterpret_cast<HICON>(lParam);
        }
        platform::ui::CurrentPaintHooks().CaptionChanged(hwnd);
        // The previous icon is returned, so the caller can release it.
        return reinterpret_cast<LRESULT>(previous);
    }
    case WM_GETICON: {
        StateGuard guard(StateLock());
        Window* window = LookupWindow(hwnd);
        if (!window)
            return 0;
        return reinterpret_cast<LRESULT>(wParam == 0 ? window->iconSmall : window->iconBig);
    }
    case WM_GETTEXT: {
        auto* buffer = reinterpret_cast<LPWSTR>(lParam);
        if (!buffer || wParam == 0)
            return 0;
        StateGuard guard(StateLock());
        Window* window = LookupWindow(hwnd);
        if (!window) {
            buffer[0] = 0;
            return 0;
        }
        // wParam counts the terminator: "Hello" with wParam 4 copies "Hel" and returns 3.
        std::size_t n = std::min<std::size_t>(window->text.size(), wParam - 1);
        window->text.copy(buffer, n);
        buffer[n] = 0;
        return static_cast<LRESULT>(n);
    }
    case WM_GETTEXTLENGTH: {
        StateGuard guard(StateLock());
        Window* window = LookupWindow(hwnd);
        return window ? static_cast<LRESULT>(window->text.size()) : 0;
    }
    // Fonts are kept for every window, so controls built on the default procedure answer WM_GETFONT.
    case WM_SETFONT: {
        {
            StateGuard guard(StateLock());
            if (Window* window = LookupWindow(hwnd))
                window->font = reinterpret_cast<HFONT>(wParam);
        }
        // A nonzero low word of lParam asks for a redraw with the new font.
        if (LOWORD(static_cast<DWORD_PTR>(lParam)))
            InvalidateRect(hwnd, nullptr, TRUE);
        return 0;
    }
    case WM_GETFONT: {
        StateGuard guard(StateLock());
        Window* window = LookupWindow(hwnd);
        return window ? reinterpret_cast<LRESULT>(window->font) : 0;
    }
    case WM_PAINT: {
        PAINTSTRUCT ps;
        // Pairing BeginPaint with EndPaint validates the update region, so WM_PAINT stops arriving
        // for it.
        BeginPaint(hwnd, &ps);
        EndPaint(hwnd, &ps);
        return 0;
    }
    case WM_ERASEBKGND: {
        HBRUSH brush = nullptr;
        {
            StateGuard guard(StateLock());
            Window* window = LookupWindow(hwnd);
            if (window && window->cls)
                brush = window->cls->background;
        }
        if (!brush)
            return 0;
        // Returns 1 only when the paint hooks report that they erased the background.
        return CurrentPaintHooks().EraseBackground(hwnd, reinterpret_cast<HDC>(wParam), brush) ? 1 : 0;
    }
    case WM_NCPAINT:
        // The frame is drawn active when the window's top-level window is the active one.
        CurrentPaintHooks().PaintNonClient(hwnd, ActiveWindowNow() == TopLevelOf(hwnd));
        return 0;
    case WM_NCACTIVATE:
        CurrentPaintHooks().PaintNonClient(hwnd, wParam != 0);
        // TRUE lets the change of activation go ahead.
        return TRUE;
    case WM_ACTIVATE:
        // Activation moves the focus to the window unless it is minimised.
        if (LOWORD(wParam) != WA_INACTIVE && !(StyleOf(hwnd) & WS_MINIMIZE))
            SetFocus(hwnd);
        return 0;
    case WM_MOUSEACTIVATE:
        // A nonzero answer from the parent is used as it stands; otherwise the window activates.
        if (HWND parent = ParentOf(hwnd))
            if (LRESULT answer = SendMessageW(parent, WM_MOUSEACTIVATE, wParam, lParam))
                return answer;
        return MA_ACTIVATE;
    case WM_SETCURSOR:
        return SetCursorDefault(hwnd, wParam, lParam);
    case WM_NCLBUTTONDOWN:
        switch (wParam) {
        case HTCAPTION:
            SendMessageW(hwnd, WM_SYSCOMMAND, SC_MOVE + HTCAPTION, lParam);
            break;
        case HTLEFT:
        case HTRIGHT:
        case HTTOP:
        case HTTOPLEFT:
        case HTTOPRIGHT:
        case HTBOTTOM:
        case HTBOTTOMLEFT:
        case HTBOTTOMRIGHT:
            // The eight edge codes and the WMSZ values are in the same order, so the edge is the
            // hit code minus HTLEFT plus 1; HTLEFT itself gives 1, WMSZ_LEFT.
            SendMessageW(hwnd, WM_SYSCOMMAND, SC_SIZE + (wParam - HTLEFT + 1), lParam);
            break;
        case HTSIZE:
            // The size grip sizes from the bottom-right corner.
            SendMessageW(hwnd, WM_SYSCOMMAND, SC_SIZE + WMSZ_BOTTOMRIGHT, lParam);
            break;
        case HTCLOSE:
        case HTMINBUTTON:
        case HTMAXBUTTON:
        case HTHELP:
            // A child without a caption that answers these codes draws its own buttons and acts
            // on them itself; there is no caption button to follow.
            if ((StyleOf(hwnd) & WS_CHILD) && (StyleOf(hwnd) & WS_CAPTION) != WS_CAPTION)
                break;
            TrackCaptionButton(hwnd, static_cast<LRESULT>(wParam));
            break;
        case HTMENU:
        case HTSYSMENU:
            // The hit code is added to SC_MOUSEMENU so SysCommand can tell the system menu from
            // the menu bar.
            SendMessageW(hwnd, WM_SYSCOMMAND, SC_MOUSEMENU + wParam, lParam);
            break;
        case HTHSCROLL:
        case HTVSCROLL:
            TrackWindowScrollBar(hwnd, wParam == HTVSCROLL ? SB_VERT : SB_HORZ, PointOf(lParam));
            break;
        default:
            break;
        }
        return 0;
    case WM_NCLBUTTONDBLCLK:
        // Double-clicking the caption toggles maximise only when the window has a maximise box;
        // double-clicking the system-menu box closes the window.
        if (wParam == HTCAPTION && (StyleOf(hwnd) & WS_MAXIMIZEBOX))
            SendMessageW(hwnd, WM_SYSCOMMAND, (StyleOf(hwnd) & WS_MAXIMIZE) ? SC_RESTORE : SC_MAXIMIZE, lParam);
        else if (wParam == HTSYSMENU)
            SendMessageW(hwnd, WM_SYSCOMMAND, SC_CLOSE, lParam);
        return 0;
    case WM_RBUTTONUP: {
        POINT pt = PointOf(lParam);
        // WM_CONTEXTMENU carries screen coordinates, so the client point is converted first.
        ClientToScreen(hwnd, &pt);
        SendMessageW(hwnd, WM_CONTEXTMENU, reinterpret_cast<WPARAM>(hwnd), MAKELPARAM(pt.x, pt.y));
        return 0;
    }
    case WM_NCRBUTTONUP:
        // The non-client lParam is already in screen coordinates.
        SendMessageW(hwnd, WM_CONTEXTMENU, reinterpret_cast<WPARAM>(hwnd), lParam);
        return 0;
    case WM_CONTEXTMENU:
        if (HWND parent = ParentOf(hwnd)) {
            // A child passes the request to its parent, so it climbs until some window handles it.
            SendMessageW(parent, WM_CONTEXTMENU, wParam, lParam);
        } else {
            // The caption's right button shows the system menu where it was pressed.
            LRESULT hit = DefaultHitTest(hwnd, PointOf(lParam));
            if (hit == HTCAPTION || hit == HTSYSMENU)
                TrackSystemMenuAt(hwnd, PointOf(lParam), false);
        }
        return 0;
    case WM_SYSCOMMAND:
        return SysCommand(hwnd, wParam, lParam);
    case WM_SYSKEYDOWN:
        // Alt pressed and released with no key between, or F10, enters the menu bar.
        altAlone = wParam == VK_MENU || wParam == VK_F10;
        // Bit 0x2000 of the high word is the context bit, set while Alt is held, so Alt+F4 closes
        // the top-level window.
        if (wParam == VK_F4 && (HIWORD(static_cast<DWORD_PTR>(lParam)) & 0x2000))
            SendMessageW(TopLevelOf(hwnd), WM_SYSCOMMAND, SC_CLOSE, 0);
        return 0;
    case WM_SYSKEYUP:
        if ((wParam == VK_MENU || wParam == VK_F10) && altAlone) {
            altAlone = false;
            // A lone Alt or F10 opens the menu bar with a character of 0.
            SendMessageW(TopLevelOf(hwnd), WM_SYSCOMMAND, SC_KEYMENU, 0);
        }
        return 0;
    case WM_SYSCHAR:
        altAlone = false;
        // Alt+Tab and Alt+Escape are left alone; any other Alt character selects a menu by its
        // mnemonic.
        if (wParam != VK_TAB && wParam != VK_ESCAPE)
            SendMessageW(TopLevelOf(hwnd), WM_SYSCOMMAND, SC_KEYMENU, static_cast<LPARAM>(wParam));
        return 0;
    case WM_KEYDOWN:
        altAlone = false;
        return 0;
    case WM_CLOSE:
        DestroyWindow(hwnd);
        return 0;
    case WM_WINDOWPOSCHANGING:
        return WindowPosChanging(hwnd, lParam);
    case WM_WINDOWPOSCHANGED:
        return WindowPosChanged(hwnd, lParam);
    case WM_CANCELMODE:
        // Cancelling a mode closes any open menu and drops this window's capture.
        EndMenu();
        if (CaptureWindowNow() == hwnd)
            ReleaseCapture();
        return 0;
    case WM_QUERYENDSESSION:
        // TRUE agrees to the end of the session.
        return TRUE;
    default:
        break;
    }
    // Controls ask their parent for colours; edits and lists are drawn like windows, the others
    // like the dialog face.
    if (IsCtlColorMessage(message)) {
        auto dc = reinterpret_cast<HDC>(wParam);
        // Edits and list boxes get window colours, and the other controls get the dialog face.
        bool window = message == WM_CTLCOLOREDIT || message == WM_CTLCOLORLISTBOX;
        if (message == WM_CTLCOLORSCROLLBAR) {
            // Scroll bars get their own brush on a window-coloured background, and their text
            // colour is left unchanged.
            SetBkColor(dc, GetSysColor(COLOR_WINDOW));
            return reinterpret_cast<LRESULT>(GetSysColorBrush(COLOR_SCROLLBAR));
        }
        SetTextColor(dc, GetSysColor(COLOR_WINDOWTEXT));
        SetBkColor(dc, GetSysColor(window ? COLOR_WINDOW : COLOR_3DFACE));
        return reinterpret_cast<LRESULT>(GetSysColorBrush(window ? COLOR_WINDOW : COLOR_3DFACE));
    }
    return 0;
}
