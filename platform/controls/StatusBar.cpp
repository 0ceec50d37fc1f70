/*
 * Runs the status-bar class. Each window holds a StatusBarState with its pane edges, the panes'
 * text or owner-draw data, a separate simple-mode pane, a minimum height, the simple flag and a
 * font the bar created. FollowParent keeps the bar along the parent's bottom or top edge on
 * creation, resize and font change, and painting builds a StatusBarLook from PaneRects and the
 * current panes, sending owner-draw panes to the parent as WM_DRAWITEM. The SB_ messages set and
 * read parts, text and simple mode, and the size grip, shown only while the parent has a sizing
 * frame and is not maximised, turns a drag into the parent's own sizing.
 */
#include "platform/controls/StatusBar.h"

#include <algorithm>
#include <cstring>

#include "platform/base/EnvironmentProfile.h"
#include "platform/controls/ControlClass.h"
#include "platform/controls/StatusBarPainter.h"
#include "platform/gdi/DeviceContext.h"
#include "platform/gdi/GdiObjects.h"
#include "platform/gdi/Rectangles.h"
#include "platform/gdi/TextDrawing.h"
#include "platform/user/DefWindowProc.h"
#include "platform/user/Messages.h"
#include "platform/user/Paint.h"
#include "platform/user/WindowDC.h"
#include "platform/user/WindowGeometry.h"
#include "platform/user/WindowLifetime.h"
#include "platform/user/WindowTree.h"

namespace platform::ui {
namespace {

// As a UINT, 0U - 880U wraps to the notification code -880.
constexpr UINT SBN_SIMPLEMODECHANGE = 0U - 880U;
// SB_SETPARTS refuses more parts than this.
constexpr std::size_t MaxParts = 256;

HFONT FontOf(HWND hwnd, const StatusBarState& state) { return ControlFont(hwnd, state.ownFont); }

int BarHeight(HWND hwnd, const StatusBarState& state)
{
    // With a 16-pixel font, no minimum height and a vertical border of 2, the bar is 16 + 4 + 3 =
    // 23 pixels tall.
    return std::max<int>(FontHeight(hwnd, FontOf(hwnd, state)), state.minHeight) + 2 * StatusVerticalBorder + 3;
}

// The grip shows, and answers the mouse, only while dragging it could size the parent.
bool GripShown(HWND hwnd)
{
    if (!(GetWindowLongPtrW(hwnd, GWL_STYLE) & SBARS_SIZEGRIP))
        return false;
    HWND parent = GetParent(hwnd);
    return parent && (GetWindowLongPtrW(parent, GWL_STYLE) & WS_THICKFRAME) && !IsZoomed(parent);
}

RECT GripRect(const RECT& client)
{
    // A square as wide as a vertical scroll bar, shrunk to the bar's height when the bar is lower.
    int side = std::min<int>(GetSystemMetrics(SM_CXVSCROLL), client.bottom - client.top);
    return RECT{client.right - side, client.bottom - side, client.right, client.bottom};
}

std::vector<RECT> PaneRects(HWND hwnd, const StatusBarState& state)
{
    RECT client;
    GetClientRect(hwnd, &client);
    // Panes stop short of the grip while it shows.
    int end = client.right - (GripShown(hwnd) ? GetSystemMetrics(SM_CXVSCROLL) : 0);
    if (state.simple)
        return {RECT{client.left, StatusVerticalBorder, std::max<int>(client.left, end), client.bottom}};
    std::vector<RECT> rects;
    int left = StatusHorizontalBorder;
    for (int edge : state.edges) {
        // Any negative edge stretches the pane to the end; other edges are cut at the client's
        // right side.
        int right = edge < 0 ? end : std::min<int>(edge, client.right);
        rects.push_back(RECT{left, StatusVerticalBorder, std::max(left, right), client.bottom});
        // With edges 100 then 50, the second pane starts at 100 plus the gap and max gives it zero
        // width rather than a reversed rectangle.
        left = std::max(left, right) + StatusPaneGap;
    }
    return rects;
}

// Along the parent's bottom (or top) edge, full width, as tall as the font asks.
void FollowParent(HWND hwnd, const StatusBarState& state)
{
    DWORD style = static_cast<DWORD>(GetWindowLongPtrW(hwnd, GWL_STYLE));
    HWND parent = GetParent(hwnd);
    if (!parent || (style & (CCS_NOPARENTALIGN | CCS_NORESIZE)))
        return;
    RECT area;
    GetClientRect(parent, &area);
    int height = BarHeight(hwnd, state);
    // The low two bits hold the CCS_ position; only CCS_TOP puts the bar at the top, every other
    // value at the bottom.
    int top = (style & 3) == CCS_TOP ? 0 : area.bottom - height;
    RECT now;
    GetWindowRect(hwnd, &now);
    // The window rectangle is mapped into the parent's client coordinates to compare with the
    // wanted place; moving only on a difference means the WM_SIZE that SetWindowPos itself causes
    // finds nothing left to change.
    MapWindowPoints(nullptr, parent, reinterpret_cast<POINT*>(&now), 2);
    if (now.left != 0 || now.top != top || now.right - now.left != area.right || now.bottom - now.top != height)
        SetWindowPos(hwnd, nullptr, 0, top, area.right, height, SWP_NOZORDER | SWP_NOACTIVATE);
}

StatusPane* PaneAt(StatusBarState& state, WPARAM index)
{
    // SB_SIMPLEID always names the simple pane, and in simple mode every index does.
    if (index == SB_SIMPLEID)
        return &state.simplePane;
    if (state.simple)
        return &state.simplePane;
    return index < state.panes.size() ? &state.panes[index] : nullptr;
}

LRESULT TextAnswer(const StatusPane& pane)
{
    // For an owner-draw pane the stored data is returned in place of length and kind.
    if (pane.kind & SBT_OWNERDRAW)
        return pane.data;
    // Low word the length in characters, high word the kind bits; "Ready" with no kind bits gives
    // 5.
    return static_cast<LRESULT>(MAKELONG(static_cast<WORD>(pane.text.size()), static_cast<WORD>(pane.kind)));
}

LRESULT SetText(HWND hwnd, StatusBarState& state, WPARAM wParam, LPARAM lParam)
{
    // The low byte of wParam is the pane and the next byte the kind; unlike PaneAt, simple mode
    // does not redirect other indices here, so pane 0 set in simple mode changes the pane list.
    WPARAM index = wParam & 0xFF;
    StatusPane* pane = index == SB_SIMPLEID ? &state.simplePane : index < state.panes.size() ? &state.panes[index] : nullptr;
    if (!pane)
        return FALSE;
    pane->kind = static_cast<UINT>(wParam & 0xFF00);
    // An owner-draw pane keeps lParam as data and no text; a text pane copies the string, and a
    // null pointer gives empty text.
    if (pane->kind & SBT_OWNERDRAW) {
        pane->data = lParam;
        pane->text.clear();
    } else {
        auto* text = reinterpret_cast<LPCWSTR>(lParam);
        pane->text = text ? std::u16string(text) : std::u16string();
        pane->data = 0;
    }
    InvalidateRect(hwnd, nullptr, TRUE);
    return TRUE;
}

LRESULT SetParts(HWND hwnd, StatusBarState& state, WPARAM count, LPARAM lParam)
{
    auto* edges = reinterpret_cast<const int*>(lParam);
    // Zero parts, more than MaxParts or no array is refused, leaving the parts as they were.
    if (count == 0 || count > MaxParts || !edges)
        return FALSE;
    state.edges.assign(edges, edges + count);
    // resize keeps the text of panes that remain and adds empty ones after them.
    state.panes.resize(count);
    InvalidateRect(hwnd, nullptr, TRUE);
    return TRUE;
}

void Paint(HWND hwnd, StatusBarState& state, HDC dc, const RECT& client)
{
    StatusBarLook look{};
    look.client = client;
    look.paneRects = PaneRects(hwnd, state);
    // In simple mode only the simple pane is painted, matching the single rectangle PaneRects
    // gives then.
    if (state.simple)
        look.panes.push_back(&state.simplePane);
    else
        for (const StatusPane& pane : state.panes)
            look.panes.push_back(&pane);
    look.font = FontOf(hwnd, state);
    look.grip = GripShown(hwnd);
    look.gripRect = GripRect(look.client);
    // The callback fills a WM_DRAWITEM for the pane at index: the item ID is SB_SIMPLEID in simple
    // mode, otherwise the index, and itemData carries the data stored with SB_SETTEXTW.
    PaintStatusBar(dc, look, [&](int index, const RECT& inside) {
        const StatusPane& pane = *look.panes[static_cast<std::size_t>(index)];
        DRAWITEMSTRUCT item{};
        item.CtlID = static_cast<UINT>(GetDlgCtrlID(hwnd));
        item.itemID = state.simple ? SB_SIMPLEID : static_cast<UINT>(index);
        item.itemAction = ODA_DRAWENTIRE;
        item.hwndItem = hwnd;
        item.hDC = dc;
        item.rcItem = inside;
        item.itemData = static_cast<ULONG_PTR>(pane.data);
        if (HWND parent = GetParent(hwnd))
            SendMessageW(parent, WM_DRAWITEM, item.CtlID, reinterpret_cast<LPARAM>(&item));
    });
}

} // namespace

LRESULT StatusBarProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    StatusBarState* state = TrackControlState<StatusBarState>(hwnd, message);
    if (!state)
        return DefWindowProcW(hwnd, message, wParam, lParam);
    switch (message) {
    case WM_NCCREATE: {
        state->ownFont = CreateStatusFont();
        auto* create = reinterpret_cast<CREATESTRUCTW*>(lParam);
        // The window name becomes the first pane's text.
        if (create && create->lpszName)
            state->panes[0].text = create->lpszName;
        return DefWindowProcW(hwnd, message, wParam, lParam);
    }
    case WM_CREATE:
        FollowParent(hwnd, *state);
        return 0;
    case WM_DESTROY:
        // Deleted once, and the handle cleared so it is never deleted twice.
        if (state->ownFont) {
            DeleteObject(state->ownFont);
            state->ownFont = nullptr;
        }
        return 0;
    case WM_SIZE:
        // The parent hands its own WM_SIZE on; either way the bar takes its place again.
        FollowParent(hwnd, *state);
        InvalidateRect(hwnd, nullptr, TRUE);
        return 0;
    case WM_GETFONT:
        return reinterpret_cast<LRESULT>(FontOf(hwnd, *state));
    case WM_SETFONT:
        DefWindowProcW(hwnd, message, wParam, lParam);
        FollowParent(hwnd, *state);
        // LOWORD(lParam) is WM_SETFONT's redraw flag; the bar repositions either way, since its
        // height follows the font.
        if (LOWORD(static_cast<DWORD_PTR>(lParam)))
            InvalidateRect(hwnd, nullptr, TRUE);
        return 0;
    case WM_SETTEXT:
        DefWindowProcW(hwnd, message, wParam, lParam);
        // The text is stored as window text and then set on pane 0 as plain text with kind 0.
        return SetText(hwnd, *state, 0, lParam);
    case WM_NCHITTEST: {
        POINT point{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
        ScreenToClient(hwnd, &point);
        RECT client;
        GetClientRect(hwnd, &client);
        RECT grip = GripRect(client);
        // Answering HTBOTTOMRIGHT over the grip makes a press there arrive as WM_NCLBUTTONDOWN
        // with that code.
        if (GripShown(hwnd) && PtInRect(&grip, point))
            return HTBOTTOMRIGHT;
        return DefWindowProcW(hwnd, message, wParam, lParam);
    }
    case WM_NCLBUTTONDOWN:
        // Dragging the grip sizes the parent from its bottom-right corner.
        if (wParam == static_cast<WPARAM>(HTBOTTOMRIGHT) && GripShown(hwnd))
            return SendMessageW(GetParent(hwnd), WM_SYSCOMMAND, SC_SIZE + WMSZ_BOTTOMRIGHT, lParam);
        return DefWindowProcW(hwnd, message, wParam, lParam);
    case WM_ERASEBKGND:
        return 1;
    case WM_PAINT:
        PaintClient(hwnd, [&](HDC dc, const RECT& client) { Paint(hwnd, *state, dc, client); });
        return 0;
    case SB_SETPARTS:
        return SetParts(hwnd, *state, wParam, lParam);
    case SB_GETPARTS: {
        auto* edges = reinterpret_cast<int*>(lParam);
        if (edges)
            for (std::size_t i = 0; i < std::min<std::size_t>(wParam, state->edges.size()); ++i)
                edges[i] = state->edges[i];
        return static_cast<LRESULT>(state->edges.size());
    }
    case SB_SETTEXTW:
        return SetText(hwnd, *state, wParam, lParam);
    case SB_GETTEXTW: {
        StatusPane* pane = PaneAt(*state, wParam);
        if (!pane)
            return 0;
        if (auto* buffer = reinterpret_cast<LPWSTR>(lParam); buffer && !(pane->kind & SBT_OWNERDRAW)) {
            // The whole text and its terminator are copied, so the caller's buffer has to hold the
            // length from SB_GETTEXTLENGTHW plus one character.
            std::memcpy(buffer, pane->text.c_str(), (pane->text.size() + 1) * sizeof(WCHAR));
        }
        return TextAnswer(*pane);
    }
    case SB_GETTEXTLENGTHW: {
        StatusPane* pane = PaneAt(*state, wParam);
        if (!pane)
            return 0;
        return static_cast<LRESULT>(MAKELONG(static_cast<WORD>(pane->text.size()), static_cast<WORD>(pane->kind)));
    }
    case SB_GETRECT: {
        auto rects = PaneRects(hwnd, *state);
        auto* rect = reinterpret_cast<RECT*>(lParam);
        // A null rectangle or an index past the panes fails; in simple mode only index 0 has a
        // rectangle.
        if (!rect || wParam >= rects.size())
            return FALSE;
        *rect = rects[wParam];
        return TRUE;
    }
    case SB_GETBORDERS: {
        auto* borders = reinterpret_cast<int*>(lParam);
        if (!borders)
            return FALSE;
        // Filled in the order horizontal border, vertical border, gap between panes, so the array
        // must hold three ints.
        borders[0] = StatusHorizontalBorder;
        borders[1] = StatusVerticalBorder;
        borders[2] = StatusPaneGap;
        return TRUE;
    }
    case SB_SIMPLE: {
        bool simple = wParam != 0;
        // The parent hears SBN_SIMPLEMODECHANGE only when the mode actually changes.
        if (simple != state->simple) {
            state->simple = simple;
            NotifyParent(hwnd, SBN_SIMPLEMODECHANGE);
            InvalidateRect(hwnd, nullptr, TRUE);
        }
        return 0;
    }
    case SB_ISSIMPLE:
        return state->simple ? TRUE : FALSE;
    case SB_SETMINHEIGHT:
        // The new minimum only takes effect at the next FollowParent, on a later WM_SIZE,
        // WM_SETFONT or creation; the bar is not moved here.
        state->minHeight = static_cast<int>(wParam);
        return 0;
    default:
        break;
    }
    return DefWindowProcW(hwnd, message, wParam, lParam);
}

bool RegisterStatusBarClass()
{
    // CS_HREDRAW and CS_VREDRAW repaint the whole bar on any size change, since stretching panes
    // and the grip move with the width.
    return RegisterControlClass(STATUSCLASSNAMEW, StatusBarProc, CS_DBLCLKS | CS_HREDRAW | CS_VREDRAW);
}

} // namespace platform::ui

HWND CreateStatusWindowW(LONG style, LPCWSTR text, HWND parent, UINT id)
{
    // Registers first so the call works without an earlier registration; the result is not
    // checked, and CreateWindowExW fails if the class is missing.
    platform::ui::RegisterStatusBarClass();
    // The zero position and size are replaced by FollowParent at WM_CREATE unless
    // CCS_NOPARENTALIGN or CCS_NORESIZE is set.
    return CreateWindowExW(0, STATUSCLASSNAMEW, text, static_cast<DWORD>(style), 0, 0, 0, 0, parent,
        reinterpret_cast<HMENU>(static_cast<UINT_PTR>(id)), nullptr, nullptr);
}
