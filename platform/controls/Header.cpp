/*
 * Implements the header control's window procedure on a HeaderState kept with each window. HDM_*
 * messages read and edit the items vector, and HeaderItemRect derives every item's position from
 * the sum of the widths before it. A left button press is hit-tested: on a divider it starts a
 * drag recorded in tracking, and on a button (with HDS_BUTTONS) it records pressed. Both take the
 * capture, and later mouse-move, button-up and capture-changed messages end them. The parent is
 * told through NMHEADERW notifications, and it may refuse some of them. Because it can send
 * messages back while being told, indices are checked again after each notification.
 */
#include "platform/controls/Header.h"

#include <algorithm>
#include <utility>

#include "platform/base/WideCrt.h"
#include "platform/controls/ControlClass.h"
#include "platform/controls/HeaderPainter.h"
#include "platform/gdi/DeviceContext.h"
#include "platform/gdi/GdiObjects.h"
#include "platform/gdi/Rectangles.h"
#include "platform/gdi/TextDrawing.h"
#include "platform/user/DefWindowProc.h"
#include "platform/user/Input.h"
#include "platform/user/Messages.h"
#include "platform/user/Paint.h"
#include "platform/user/WindowDC.h"
#include "platform/user/WindowGeometry.h"
#include "platform/user/WindowTree.h"

namespace platform::ui {
namespace {

DWORD StyleOf(HWND hwnd) { return static_cast<DWORD>(GetWindowLongPtrW(hwnd, GWL_STYLE)); }

RECT ClientOf(HWND hwnd)
{
    RECT client;
    GetClientRect(hwnd, &client);
    return client;
}

// -1, the value meaning "no item" in tracking and pressed, always fails this check.
bool Valid(const HeaderState& state, int index) { return index >= 0 && index < static_cast<int>(state.items.size()); }

// Only fields named in the mask change. A negative width becomes 0, LPSTR_TEXTCALLBACKW leaves the
// text as it is, and a null pszText clears it.
void Apply(HeaderItem& item, const HDITEMW& given)
{
    if (given.mask & HDI_WIDTH)
        item.width = std::max(0, given.cxy);
    if ((given.mask & HDI_TEXT) && given.pszText != LPSTR_TEXTCALLBACKW)
        item.text = given.pszText ? std::u16string(given.pszText) : std::u16string();
    if (given.mask & HDI_FORMAT)
        item.fmt = given.fmt;
    if (given.mask & HDI_LPARAM)
        item.lParam = given.lParam;
    if (given.mask & HDI_IMAGE)
        item.image = given.iImage;
}

// Text is copied into the caller's buffer, limited by cchTextMax.
void Fill(const HeaderItem& item, HDITEMW& asked)
{
    if (asked.mask & HDI_WIDTH)
        asked.cxy = item.width;
    if (asked.mask & HDI_TEXT)
        CopyTextTo(item.text, asked.pszText, asked.cchTextMax);
    if (asked.mask & HDI_FORMAT)
        asked.fmt = item.fmt;
    if (asked.mask & HDI_LPARAM)
        asked.lParam = item.lParam;
    if (asked.mask & HDI_IMAGE)
        asked.iImage = item.image;
}

// Returns the parent's reply; for HDN_ITEMCHANGINGW, HDN_BEGINTRACKW and HDN_TRACKW a nonzero
// reply is taken as refusal.
LRESULT Notify(HWND hwnd, UINT code, int index, int button, HDITEMW* item)
{
    NMHEADERW record{};
    record.iItem = index;
    record.iButton = button;
    record.pitem = item;
    return NotifyParent(hwnd, code, &record.hdr);
}

// A width change the user makes: ITEMCHANGING may refuse it.
void ChangeWidth(HWND hwnd, HeaderState& state, int index, int width)
{
    // An unchanged width sends no notifications and causes no repaint.
    if (!Valid(state, index) || state.items[static_cast<size_t>(index)].width == width)
        return;
    HDITEMW item{};
    item.mask = HDI_WIDTH;
    item.cxy = width;
    if (Notify(hwnd, HDN_ITEMCHANGINGW, index, 0, &item))
        return;
    // The parent may have deleted items while it was told.
    if (!Valid(state, index))
        return;
    state.items[static_cast<size_t>(index)].width = width;
    InvalidateRect(hwnd, nullptr, TRUE);
    Notify(hwnd, HDN_ITEMCHANGEDW, index, 0, &item);
}

void EndTracking(HWND hwnd, HeaderState& state)
{
    // tracking is cleared before HDN_ENDTRACKW goes out, so anything the parent does while being
    // told sees no drag in progress.
    int index = std::exchange(state.tracking, -1);
    if (!Valid(state, index))
        return;
    HDITEMW item{};
    item.mask = HDI_WIDTH;
    item.cxy = state.items[static_cast<size_t>(index)].width;
    Notify(hwnd, HDN_ENDTRACKW, index, 0, &item);
}

} // namespace

// Each item starts where the widths before it end. With widths 50 and 80 and client.left 0, item 1
// spans 50..130. An index past the end gives a zero-width rectangle at 130.
RECT HeaderItemRect(const HeaderState& state, int index, const RECT& client)
{
    int left = client.left;
    for (int i = 0; i < index && i < static_cast<int>(state.items.size()); ++i)
        left += state.items[static_cast<size_t>(i)].width;
    int width = Valid(state, index) ? state.items[static_cast<size_t>(index)].width : 0;
    return RECT{left, client.top, left + width, client.bottom};
}

// Positions outside the client return only the outside flags, which can combine (above and to the
// left gives HHT_ABOVE | HHT_TOLEFT), and the item stays -1.
UINT HeaderHitTest(const HeaderState& state, const RECT& client, POINT point, int* item)
{
    *item = -1;
    UINT flags = 0;
    if (point.y < client.top)
        flags |= HHT_ABOVE;
    if (point.y >= client.bottom)
        flags |= HHT_BELOW;
    if (point.x < client.left)
        flags |= HHT_TOLEFT;
    if (point.x >= client.right)
        flags |= HHT_TORIGHT;
    if (flags)
        return flags;
    // The last divider within reach wins, so a zero-width item can still be pulled open.
    int left = client.left;
    int divider = -1;
    for (int i = 0; i < static_cast<int>(state.items.size()); ++i) {
        int right = left + state.items[static_cast<size_t>(i)].width;
        // The grip zone is [right - 4, right + 4). With widths 100 and 0, both dividers sit at
        // 100, so x = 98 matches both and item 1 is chosen.
        if (point.x >= right - HeaderDividerGrip && point.x < right + HeaderDividerGrip)
            divider = i;
        left = right;
    }
    if (divider >= 0) {
        *item = divider;
        return HHT_ONDIVIDER;
    }
    // Zero-width items never match here, and a point right of the last item gives HHT_NOWHERE.
    for (int i = 0; i < static_cast<int>(state.items.size()); ++i) {
        RECT rect = HeaderItemRect(state, i, client);
        if (point.x >= rect.left && point.x < rect.right) {
            *item = i;
            return HHT_ONHEADER;
        }
    }
    return HHT_NOWHERE;
}

// The 4 pixels are added to the font height as padding around the text.
int HeaderHeight(HWND hwnd, HFONT font) { return FontHeight(hwnd, font) + 4; }

LRESULT HeaderProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    // When no state is attached for this window, the message goes straight to default handling.
    HeaderState* state = TrackControlState<HeaderState>(hwnd, message);
    if (!state)
        return DefWindowProcW(hwnd, message, wParam, lParam);
    switch (message) {
    case WM_CREATE:
        state->ownFont = CreateStatusFont();
        break;
    case WM_DESTROY:
        if (state->ownFont)
            DeleteObject(state->ownFont);
        state->ownFont = nullptr;
        break;
    case HDM_GETITEMCOUNT:
        return static_cast<LRESULT>(state->items.size());
    case HDM_INSERTITEMW: {
        auto* given = reinterpret_cast<const HDITEMW*>(lParam);
        if (!given)
            return -1;
        // An insert index beyond the count appends, and the index actually used is returned.
        int index = std::clamp(static_cast<int>(wParam), 0, static_cast<int>(state->items.size()));
        HeaderItem item;
        Apply(item, *given);
        state->items.insert(state->items.begin() + index, std::move(item));
        InvalidateRect(hwnd, nullptr, TRUE);
        return index;
    }
    case HDM_DELETEITEM: {
        int index = static_cast<int>(wParam);
        if (!Valid(*state, index))
            return FALSE;
        state->items.erase(state->items.begin() + index);
        if (state->tracking == index)
            state->tracking = -1;
        if (state->pressed == index)
            state->pressed = -1;
        InvalidateRect(hwnd, nullptr, TRUE);
        return TRUE;
    }
    case HDM_GETITEMW: {
        auto* asked = reinterpret_cast<HDITEMW*>(lParam);
        int index = static_cast<int>(wParam);
        if (!asked || !Valid(*state, index))
            return FALSE;
        Fill(state->items[static_cast<size_t>(index)], *asked);
        return TRUE;
    }
    case HDM_SETITEMW: {
        auto* given = reinterpret_cast<const HDITEMW*>(lParam);
        int index = static_cast<int>(wParam);
        if (!given || !Valid(*state, index))
            return FALSE;
        Apply(state->items[static_cast<size_t>(index)], *given);
        InvalidateRect(hwnd, nullptr, TRUE);
        return TRUE;
    }
    case HDM_GETITEMRECT: {
        auto* rect = reinterpret_cast<RECT*>(lParam);
        int index = static_cast<int>(wParam);
        if (!rect || !Valid(*state, index))
            return FALSE;
        *rect = HeaderItemRect(*state, index, ClientOf(hwnd));
        return TRUE;
    }
    case HDM_HITTEST: {
        auto* info = reinterpret_cast<HDHITTESTINFO*>(lParam);
        if (!info)
            return -1;
        // The item found is returned, or -1 when the point hits no item.
        info->flags = HeaderHitTest(*state, ClientOf(hwnd), info->pt, &info->iItem);
        return info->iItem;
    }
    case HDM_LAYOUT: {
        auto* layout = reinterpret_cast<HDLAYOUT*>(lParam);
        if (!layout || !layout->prc || !layout->pwpos)
            return FALSE;
        // A hidden header reports height 0, so it takes no space from the layout rectangle.
        int height = (StyleOf(hwnd) & HDS_HIDDEN) ? 0 : HeaderHeight(hwnd, ControlFont(hwnd, state->ownFont));
        RECT& area = *layout->prc;
        *layout->pwpos = WINDOWPOS{};
        layout->pwpos->hwnd = hwnd;
        layout->pwpos->x = area.left;
        layout->pwpos->y = area.top;
        layout->pwpos->cx = area.right - area.left;
        layout->pwpos->cy = height;
        layout->pwpos->flags = SWP_NOZORDER | SWP_NOACTIVATE;
        // Moving the rectangle's top down tells the caller that the space below the header is left
        // for other content.
        area.top += height;
        return TRUE;
    }
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK: {
        POINT point{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
        RECT client = ClientOf(hwnd);
        int index = -1;
        UINT hit = HeaderHitTest(*state, client, point, &index);
        if (hit == HHT_ONDIVIDER) {
            if (message == WM_LBUTTONDBLCLK) {
                Notify(hwnd, HDN_DIVIDERDBLCLICKW, index, 0, nullptr);
                return 0;
            }
            HDITEMW item{};
            item.mask = HDI_WIDTH;
            item.cxy = state->items[static_cast<size_t>(index)].width;
            // The drag does not start if the parent refuses HDN_BEGINTRACKW or removes the item
            // while being told.
            if (Notify(hwnd, HDN_BEGINTRACKW, index, 0, &item) || !Valid(*state, index))
                return 0;
            state->tracking = index;
            // The offset keeps the divider from jumping to the pointer. A click at x = 103 on an
            // edge at 100 stores 3, so a later move to 150 gives a width of 147 - left.
            state->trackOffset = point.x - HeaderItemRect(*state, index, client).right;
            SetCapture(hwnd);
            return 0;
        }
        if (hit == HHT_ONHEADER) {
            if (message == WM_LBUTTONDBLCLK)
                Notify(hwnd, HDN_ITEMDBLCLICKW, index, 0, nullptr);
            // HDN_ITEMDBLCLICKW has already been sent. Without HDS_BUTTONS nothing is pressed, so
            // no HDN_ITEMCLICKW can follow.
            if (!(StyleOf(hwnd) & HDS_BUTTONS) || !Valid(*state, index))
                return 0;
            state->pressed = index;
            state->pressedInside = true;
            SetCapture(hwnd);
            InvalidateRect(hwnd, nullptr, TRUE);
        }
        return 0;
    }
    case WM_MOUSEMOVE: {
        POINT point{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
        RECT client = ClientOf(hwnd);
        if (Valid(*state, state->tracking)) {
            int index = state->tracking;
            // The width follows the pointer minus the grab offset and never drops below 0.
            int width = std::max(0, point.x - state->trackOffset - HeaderItemRect(*state, index, client).left);
            HDITEMW item{};
            item.mask = HDI_WIDTH;
            item.cxy = width;
            // A nonzero reply to HDN_TRACKW ends the drag at once, and the width is not changed.
            if (Notify(hwnd, HDN_TRACKW, index, 0, &item)) {
                EndTracking(hwnd, *state);
                ReleaseCapture();
                return 0;
            }
            // HDN_ITEMCHANGINGW can still refuse the new width here.
            ChangeWidth(hwnd, *state, index, width);
        } else if (Valid(*state, state->pressed)) {
            RECT rect = HeaderItemRect(*state, state->pressed, client);
            bool inside = PtInRect(&rect, point) != FALSE;
            // The button is repainted only when the pointer crosses its edge, when the pressed
            // look toggles.
            if (inside != state->pressedInside) {
                state->pressedInside = inside;
                InvalidateRect(hwnd, nullptr, TRUE);
            }
        }
        return 0;
    }
    case WM_LBUTTONUP:
        // EndTracking clears tracking before capture is released, so any WM_CAPTURECHANGED that
        // results finds no drag left to end.
        if (state->tracking >= 0) {
            EndTracking(hwnd, *state);
            ReleaseCapture();
        } else if (state->pressed >= 0) {
            int index = std::exchange(state->pressed, -1);
            bool inside = std::exchange(state->pressedInside, false);
            ReleaseCapture();
            InvalidateRect(hwnd, nullptr, TRUE);
            // A click is reported only when the button is released over the item it was pressed
            // on.
            if (inside && Valid(*state, index))
                Notify(hwnd, HDN_ITEMCLICKW, index, 0, nullptr);
        }
        return 0;
    // Losing capture some other way still sends HDN_ENDTRACKW, and it cancels a press without a
    // click.
    case WM_CAPTURECHANGED:
        if (state->tracking >= 0)
            EndTracking(hwnd, *state);
        if (state->pressed >= 0) {
            state->pressed = -1;
            InvalidateRect(hwnd, nullptr, TRUE);
        }
        return 0;
    case WM_SETCURSOR: {
        // The current cursor position is used instead of lParam, and only a divider gets the
        // west-east sizing cursor.
        POINT point;
        GetCursorPos(&point);
        ScreenToClient(hwnd, &point);
        int index = -1;
        if (HeaderHitTest(*state, ClientOf(hwnd), point, &index) == HHT_ONDIVIDER) {
            SetCursor(LoadCursorW(nullptr, IDC_SIZEWE));
            return TRUE;
        }
        break;
    }
    case WM_ERASEBKGND:
        // Erasing is skipped because PaintHeader fills the whole client itself.
        return 1;
    case WM_PAINT:
        PaintClient(hwnd, [&](HDC dc, const RECT& client) { PaintHeader(dc, *state, client, ControlFont(hwnd, state->ownFont)); });
        return 0;
    default:
        break;
    }
    return DefWindowProcW(hwnd, message, wParam, lParam);
}

bool RegisterHeaderClass()
{
    // CS_DBLCLKS is needed for WM_LBUTTONDBLCLK to arrive. The redraw styles repaint everything on
    // resize, since the trailing filler button stretches to the right edge.
    return RegisterControlClass(WC_HEADERW, HeaderProc, CS_DBLCLKS | CS_HREDRAW | CS_VREDRAW);
}

} // namespace platform::ui
