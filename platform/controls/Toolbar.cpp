/*
 * Window procedure and helpers of a toolbar: a vector of buttons in ToolbarState, each a TBBUTTON
 * record with its text and width, and a parallel vector of rectangles computed by ToolbarLayout.
 * Changes that can move buttons go through Changed, which lays the bar out again, rebuilds the
 * tooltip tools over the new rectangles and repaints the whole bar; changes of one button's look
 * repaint only that button. Mouse input follows a hot button and a pressed one under capture; a
 * click sends WM_COMMAND to the notify target (TB_SETPARENT's window, else the parent), and
 * notices go through ToolbarNotify. Several places check IsWindow after a notice, since the parent
 * may destroy the bar while handling it.
 */
#include "platform/controls/Toolbar.h"

#include <algorithm>
#include <cstring>

#include "platform/base/ResourceIds.h"
#include "platform/base/ResourceModule.h"
#include "platform/controls/ControlClass.h"
#include "platform/controls/ToolbarPainter.h"
#include "platform/gdi/GdiObjects.h"
#include "platform/gdi/ImageList.h"
#include "platform/gdi/ImageLoading.h"
#include "platform/gdi/Rectangles.h"
#include "platform/registry/Registry.h"
#include "platform/user/DefWindowProc.h"
#include "platform/user/Input.h"
#include "platform/user/Messages.h"
#include "platform/user/Paint.h"
#include "platform/user/WindowGeometry.h"
#include "platform/user/WindowLifetime.h"
#include "platform/user/WindowTree.h"

namespace platform::ui {
namespace {

// Caps how many texts one TB_ADDSTRINGW list can add to the pool, so a list missing its final null
// stops growing at 65536 entries.
constexpr std::size_t MaxStrings = 0x10000;
// Toolbar bitmaps mark their transparent pixels with the classic light grey.
constexpr COLORREF BitmapMaskColour = RGB(192, 192, 192);

using Buttons = std::vector<ToolbarButton>;

bool IsSeparator(const TBBUTTON& b) { return (b.fsStyle & TBSTYLE_SEP) != 0; }

// A window set by TB_SETPARENT takes precedence over the real parent for notices and WM_COMMAND.
HWND NotifyTarget(HWND hwnd, const ToolbarState& state) { return state.notify ? state.notify : GetParent(hwnd); }

// The state is unused here; ToolbarNotify looks the target up again from the window.
LRESULT Notify(HWND hwnd, const ToolbarState&, UINT code, NMHDR* header) { return ToolbarNotify(hwnd, code, header); }

// A linear search in which the first button with the id wins, so duplicate ids reach only the
// first; -1 when none matches.
int IndexOfCommand(const ToolbarState& state, WPARAM id)
{
    for (std::size_t i = 0; i < state.buttons.size(); ++i)
        if (state.buttons[i].record.idCommand == static_cast<int>(id))
            return static_cast<int>(i);
    return -1;
}

// WPARAM is unsigned, so a negative index passed in wraps to a huge value and fails this test.
bool ValidIndex(const ToolbarState& state, WPARAM index) { return index < state.buttons.size(); }

// The tips' tools follow the buttons: one per button with a command id, over its rectangle.
void UpdateTools(HWND hwnd, ToolbarState& state)
{
    if (!state.tooltips || !IsWindow(state.tooltips))
        return;
    // Tools are removed by the ids remembered when they were added, not by the buttons' current
    // ids, which may have changed since.
    for (int id : state.toolIds) {
        TOOLINFOW info{};
        info.cbSize = sizeof(info);
        info.hwnd = hwnd;
        info.uId = static_cast<UINT_PTR>(id);
        SendMessageW(state.tooltips, TTM_DELTOOLW, 0, reinterpret_cast<LPARAM>(&info));
    }
    state.toolIds.clear();
    for (std::size_t i = 0; i < state.buttons.size(); ++i) {
        const TBBUTTON& b = state.buttons[i].record;
        // Separators, buttons with command id 0 and hidden buttons (whose laid-out rectangle is
        // empty) get no tool.
        if (IsSeparator(b) || b.idCommand == 0 || IsRectEmpty(&state.rects[i]))
            continue;
        TOOLINFOW info{};
        info.cbSize = sizeof(info);
        info.hwnd = hwnd;
        info.uId = static_cast<UINT_PTR>(b.idCommand);
        info.rect = state.rects[i];
        // The tip asks for its text through a WM_NOTIFY, which the WM_NOTIFY case forwards to the
        // notify target.
        info.lpszText = LPSTR_TEXTCALLBACKW;
        SendMessageW(state.tooltips, TTM_ADDTOOLW, 0, reinterpret_cast<LPARAM>(&info));
        state.toolIds.push_back(b.idCommand);
    }
}

void Changed(HWND hwnd, ToolbarState& state)
{
    // Layout comes first so the tools are rebuilt over the new rectangles.
    ToolbarLayout(hwnd, state);
    UpdateTools(hwnd, state);
    InvalidateRect(hwnd, nullptr, TRUE);
}

void Repaint(HWND hwnd, const ToolbarState& state, int index)
{
    // -1 and stale indices are ignored, so callers can pass hot or pressed without checking them.
    if (index >= 0 && static_cast<std::size_t>(index) < state.rects.size())
        InvalidateRect(hwnd, &state.rects[static_cast<std::size_t>(index)], TRUE);
}

// iString is read as an index into the string pool when it falls inside it, otherwise as a pointer
// to text that is copied; 0, -1 and other small integer values outside the pool leave the button
// without text. With three pooled strings, iString 2 takes the third one.
ToolbarButton MakeButton(const ToolbarState& state, const TBBUTTON& record)
{
    ToolbarButton button;
    button.record = record;
    std::memset(button.record.bReserved, 0, sizeof(button.record.bReserved));
    if (record.iString >= 0 && static_cast<std::size_t>(record.iString) < state.strings.size())
        button.text = state.strings[static_cast<std::size_t>(record.iString)];
    else if (record.iString != 0 && record.iString != -1 && !IS_INTRESOURCE(reinterpret_cast<LPCWSTR>(record.iString)))
        button.text = reinterpret_cast<LPCWSTR>(record.iString);
    return button;
}

void ForgetIndex(ToolbarState& state, int index)
{
    // After erasing button `index`, a tracked index equal to it becomes -1 and later ones move
    // down one; e.g. hot 5 with button 3 removed becomes 4.
    auto follow = [index](int& value) {
        if (value == index)
            value = -1;
        else if (value > index)
            --value;
    };
    follow(state.hot);
    follow(state.pressed);
    // The insert mark is not shifted, only dropped once it lies past the end.
    if (state.insertMark.iButton >= static_cast<int>(state.buttons.size()))
        state.insertMark.iButton = -1;
}

LRESULT Insert(HWND hwnd, ToolbarState& state, WPARAM where, const TBBUTTON* records, std::size_t count)
{
    if (!records)
        return FALSE;
    // An insertion point past the end appends; a count of 0 still relays out and returns TRUE.
    std::size_t at = std::min<std::size_t>(where, state.buttons.size());
    Buttons added;
    for (std::size_t i = 0; i < count; ++i)
        added.push_back(MakeButton(state, records[i]));
    state.buttons.insert(state.buttons.begin() + static_cast<std::ptrdiff_t>(at), added.begin(), added.end());
    // Indices at or after the insertion point move up by count; -1 stays since `at` is never
    // negative. Hot 2 with three buttons inserted at 1 becomes 5.
    auto follow = [&](int& value) {
        if (value >= static_cast<int>(at))
            value += static_cast<int>(count);
    };
    follow(state.hot);
    follow(state.pressed);
    Changed(hwnd, state);
    return TRUE;
}

LRESULT Delete(HWND hwnd, ToolbarState& state, WPARAM index)
{
    if (!ValidIndex(state, index))
        return FALSE;
    state.buttons.erase(state.buttons.begin() + static_cast<std::ptrdiff_t>(index));
    ForgetIndex(state, static_cast<int>(index));
    Changed(hwnd, state);
    return TRUE;
}

LRESULT Move(HWND hwnd, ToolbarState& state, WPARAM from, LPARAM to)
{
    // Both indices must be valid in the list before the move; `to` then addresses the list with
    // the button taken out, so moving 0 to 3 in a four-button bar puts it last.
    if (!ValidIndex(state, from) || to < 0 || !ValidIndex(state, static_cast<WPARAM>(to)))
        return FALSE;
    ToolbarButton moved = state.buttons[from];
    state.buttons.erase(state.buttons.begin() + static_cast<std::ptrdiff_t>(from));
    state.buttons.insert(state.buttons.begin() + to, moved);
    // Hot and pressed are dropped rather than followed to their new places.
    state.hot = state.pressed = -1;
    Changed(hwnd, state);
    return TRUE;
}

// A checked button of a check group leaves the others of its run unchecked.
void CheckInGroup(ToolbarState& state, int index)
{
    // A run is the buttons next to `index` with the full check-group style, ended by a separator
    // or any other button; `index` itself is left as it is.
    auto inGroup = [&](int i) {
        const TBBUTTON& b = state.buttons[static_cast<std::size_t>(i)].record;
        return !IsSeparator(b) && (b.fsStyle & TBSTYLE_CHECKGROUP) == TBSTYLE_CHECKGROUP;
    };
    for (int i = index - 1; i >= 0 && inGroup(i); --i)
        state.buttons[static_cast<std::size_t>(i)].record.fsState &= static_cast<BYTE>(~TBSTATE_CHECKED);
    for (int i = index + 1; i < static_cast<int>(state.buttons.size()) && inGroup(i); ++i)
        state.buttons[static_cast<std::size_t>(i)].record.fsState &= static_cast<BYTE>(~TBSTATE_CHECKED);
}

LRESULT SetStateBit(HWND hwnd, ToolbarState& state, WPARAM id, BYTE bit, bool on)
{
    int index = IndexOfCommand(state, id);
    if (index < 0)
        return FALSE;
    TBBUTTON& b = state.buttons[static_cast<std::size_t>(index)].record;
    BYTE before = b.fsState;
    b.fsState = on ? static_cast<BYTE>(b.fsState | bit) : static_cast<BYTE>(b.fsState & ~bit);
    // Checking one member of a group unchecks others, so the whole bar is repainted rather than
    // one button.
    if (bit == TBSTATE_CHECKED && on && (b.fsStyle & TBSTYLE_CHECKGROUP) == TBSTYLE_CHECKGROUP) {
        CheckInGroup(state, index);
        InvalidateRect(hwnd, nullptr, TRUE);
    }
    // A disabled button cannot stay hot; it is dropped directly, with no TBN_HOTITEMCHANGE notice.
    if (bit == TBSTATE_ENABLED && !on && state.hot == index)
        state.hot = -1;
    // Hiding or wrapping moves other buttons, so only those bits cost a full layout.
    if ((before ^ b.fsState) & (TBSTATE_HIDDEN | TBSTATE_WRAP))
        Changed(hwnd, state);
    else
        Repaint(hwnd, state, index);
    return TRUE;
}

LRESULT StateBitIs(const ToolbarState& state, WPARAM id, BYTE bit)
{
    int index = IndexOfCommand(state, id);
    if (index < 0)
        return 0;
    // An unknown id answers 0, the same as a clear bit.
    return (state.buttons[static_cast<std::size_t>(index)].record.fsState & bit) ? TRUE : FALSE;
}

LRESULT AddStrings(ToolbarState& state, WPARAM instance, LPARAM lParam)
{
    LRESULT first = static_cast<LRESULT>(state.strings.size());
    // With an instance, lParam is a string resource id; the text is cut to 511 characters by the
    // buffer, and a missing or empty string gives -1.
    if (instance) {
        WCHAR buffer[512];
        int n = LoadStringW(reinterpret_cast<HINSTANCE>(instance), static_cast<UINT>(lParam), buffer, 512);
        if (n <= 0)
            return -1;
        state.strings.emplace_back(buffer, static_cast<std::size_t>(n));
        return first;
    }
    auto* text = reinterpret_cast<LPCWSTR>(lParam);
    if (!text)
        return -1;
    // A list of texts, each ended by a null, the list by a second one.
    while (*text && state.strings.size() < MaxStrings) {
        std::u16string one(text);
        text += one.size() + 1;
        state.strings.push_back(std::move(one));
    }
    // The pool index of the first text added; an empty list adds nothing and returns the current
    // pool size.
    return first;
}

LRESULT AddBitmap(HWND hwnd, ToolbarState& state, WPARAM count, const TBADDBITMAP* add)
{
    if (!add || count == 0)
        return -1;
    HBITMAP bitmap = nullptr;
    bool owned = false;
    // A null instance means nID is already a bitmap handle, which stays the caller's; an instance
    // of -1 leaves no bitmap and fails; otherwise the resource is loaded here and deleted after it
    // is added.
    if (!add->hInst)
        bitmap = reinterpret_cast<HBITMAP>(add->nID);
    else if (add->hInst != reinterpret_cast<HINSTANCE>(static_cast<INT_PTR>(-1))) {
        bitmap = LoadBitmapW(add->hInst, MAKEINTRESOURCEW(static_cast<WORD>(add->nID)));
        owned = true;
    }
    if (!bitmap)
        return -1;
    // The first bitmap creates an owned image list at the current bitmap size, destroyed at
    // WM_DESTROY.
    if (!state.images) {
        state.ownImages = ImageList_Create(state.bitmapSize.cx, state.bitmapSize.cy, ILC_COLOR24 | ILC_MASK, 4, 4);
        state.images = state.ownImages;
    }
    // The index of the first new image is the image count before adding; `count` is only checked
    // to be non-zero.
    LRESULT first = ImageList_GetImageCount(state.images);
    int added = ImageList_AddMasked(state.images, bitmap, BitmapMaskColour);
    if (owned)
        DeleteObject(bitmap);
    if (added < 0)
        return -1;
    Changed(hwnd, state);
    return first;
}

// The previous list is returned, not destroyed. Only the normal list (takesSize) sets the bitmap
// size, and only from a positive icon size.
LRESULT SetImageList(HWND hwnd, ToolbarState& state, HIMAGELIST& slot, LPARAM lParam, bool takesSize)
{
    HIMAGELIST old = slot;
    slot = reinterpret_cast<HIMAGELIST>(lParam);
    int cx = 0;
    int cy = 0;
    if (takesSize && slot && ImageList_GetIconSize(slot, &cx, &cy) && cx > 0 && cy > 0)
        state.bitmapSize = SIZE{cx, cy};
    Changed(hwnd, state);
    return reinterpret_cast<LRESULT>(old);
}

bool InfoSizeAccepted(const TBBUTTONINFOW* info)
{
    // Two structure sizes are accepted; a null pointer fails.
    return info && (info->cbSize == sizeof(TBBUTTONINFOW) || info->cbSize == TBBUTTONINFOW_SIZE32);
}

int InfoIndex(const ToolbarState& state, WPARAM which, const TBBUTTONINFOW& info)
{
    // TBIF_BYINDEX makes `which` an index; otherwise it is a command id.
    if (info.dwMask & TBIF_BYINDEX)
        return ValidIndex(state, which) ? static_cast<int>(which) : -1;
    return IndexOfCommand(state, which);
}

// Only fields named in dwMask are written; the result is the button's index, or -1 for a bad
// structure or button.
LRESULT GetButtonInfo(const ToolbarState& state, WPARAM which, TBBUTTONINFOW* info)
{
    if (!InfoSizeAccepted(info))
        return -1;
    int index = InfoIndex(state, which, *info);
    if (index < 0)
        return -1;
    const ToolbarButton& button = state.buttons[static_cast<std::size_t>(index)];
    const TBBUTTON& b = button.record;
    if (info->dwMask & TBIF_COMMAND)
        info->idCommand = b.idCommand;
    if (info->dwMask & TBIF_IMAGE)
        info->iImage = b.iBitmap;
    if (info->dwMask & TBIF_LPARAM)
        info->lParam = b.dwData;
    if (info->dwMask & TBIF_STATE)
        info->fsState = b.fsState;
    if (info->dwMask & TBIF_STYLE)
        info->fsStyle = b.fsStyle;
    if (info->dwMask & TBIF_SIZE) {
        const RECT& r = state.rects[static_cast<std::size_t>(index)];
        // The width reported is that of the laid-out rectangle, not the width set through
        // TBIF_SIZE.
        info->cx = static_cast<WORD>(r.right - r.left);
    }
    if ((info->dwMask & TBIF_TEXT) && info->pszText)
        CopyTextTo(button.text, info->pszText, info->cchText);
    return index;
}

LRESULT SetButtonInfo(HWND hwnd, ToolbarState& state, WPARAM which, const TBBUTTONINFOW* info)
{
    if (!InfoSizeAccepted(info))
        return FALSE;
    int index = InfoIndex(state, which, *info);
    if (index < 0)
        return FALSE;
    ToolbarButton& button = state.buttons[static_cast<std::size_t>(index)];
    TBBUTTON& b = button.record;
    if (info->dwMask & TBIF_COMMAND)
        b.idCommand = info->idCommand;
    if (info->dwMask & TBIF_IMAGE)
        b.iBitmap = info->iImage;
    if (info->dwMask & TBIF_LPARAM)
        b.dwData = info->lParam;
    if (info->dwMask & TBIF_STATE)
        b.fsState = info->fsState;
    if (info->dwMask & TBIF_STYLE)
        b.fsStyle = info->fsStyle;
    // The width is stored on the button for the layout to use; the rectangle changes only when
    // Changed lays the bar out.
    if (info->dwMask & TBIF_SIZE)
        button.width = info->cx;
    if (info->dwMask & TBIF_TEXT)
        button.text = info->pszText && info->pszText != LPSTR_TEXTCALLBACKW ? std::u16string(info->pszText) : std::u16string();
    // Any accepted call relays out, even one that changes only lParam.
    Changed(hwnd, state);
    return TRUE;
}

// The button under a point: its index; a separator at i gives ~i, and no button ~count, whose
// complement names no button (so a caller that complements it never finds button 0 by mistake).
LRESULT HitTest(const ToolbarState& state, POINT point)
{
    // The first rectangle holding the point wins. With four buttons and a separator at 2, a point
    // on the separator gives ~2 (-3) and a point on nothing gives ~4 (-5).
    for (std::size_t i = 0; i < state.buttons.size() && i < state.rects.size(); ++i) {
        if (!PtInRect(&state.rects[i], point))
            continue;
        return IsSeparator(state.buttons[i].record) ? ~static_cast<LRESULT>(i) : static_cast<LRESULT>(i);
    }
    return ~static_cast<LRESULT>(state.buttons.size());
}

// The index of an enabled button under a point, else -1.
int PressableAt(const ToolbarState& state, POINT point)
{
    LRESULT hit = HitTest(state, point);
    // Negative hits (separators and empty space) and disabled buttons cannot be pressed or made
    // hot.
    if (hit < 0)
        return -1;
    const TBBUTTON& b = state.buttons[static_cast<std::size_t>(hit)].record;
    return (b.fsState & TBSTATE_ENABLED) ? static_cast<int>(hit) : -1;
}

void SetHot(HWND hwnd, ToolbarState& state, int index, DWORD flags)
{
    // Setting the current hot item again sends no notice.
    if (index == state.hot)
        return;
    NMTBHOTITEM item{};
    item.idOld = state.hot >= 0 ? state.buttons[static_cast<std::size_t>(state.hot)].record.idCommand : 0;
    item.idNew = index >= 0 ? state.buttons[static_cast<std::size_t>(index)].record.idCommand : 0;
    item.dwFlags = flags;
    // Flags of 0 (TB_SETHOTITEM) change the hot item silently; otherwise the notify target is
    // asked and a non-zero answer refuses the change.
    if (flags && Notify(hwnd, state, TBN_HOTITEMCHANGE, &item.hdr))
        return; // the parent keeps the hot item where it is
    if (!IsWindow(hwnd))
        return; // the parent closed the bar while it was told
    Repaint(hwnd, state, state.hot);
    // An index past the buttons becomes -1; the old and new hot buttons are both repainted.
    state.hot = index < static_cast<int>(state.buttons.size()) ? index : -1;
    Repaint(hwnd, state, state.hot);
}

NMTOOLBARW ButtonNotice(const ToolbarState& state, int index)
{
    NMTOOLBARW notice{};
    const TBBUTTON& b = state.buttons[static_cast<std::size_t>(index)].record;
    // iItem carries the command id, not the index.
    notice.iItem = b.idCommand;
    notice.tbButton = b;
    notice.rcButton = state.rects[static_cast<std::size_t>(index)];
    return notice;
}

// The tip window sees the bar's mouse messages so it can time showing and hiding its tips.
void RelayToTips(HWND hwnd, const ToolbarState& state, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (!state.tooltips || !IsWindow(state.tooltips))
        return;
    MSG msg{};
    msg.hwnd = hwnd;
    msg.message = message;
    msg.wParam = wParam;
    msg.lParam = lParam;
    SendMessageW(state.tooltips, TTM_RELAYEVENT, 0, reinterpret_cast<LPARAM>(&msg));
}

void ButtonDown(HWND hwnd, ToolbarState& state, POINT point)
{
    int index = PressableAt(state, point);
    if (index < 0)
        return;
    TBBUTTON& b = state.buttons[static_cast<std::size_t>(index)].record;
    RECT arrow = ToolbarArrowRect(state, index);
    // The press opens the drop-down when the whole button drops down, when no separate arrow is
    // drawn, or when the click lands in the arrow part.
    bool dropDown = (b.fsStyle & TBSTYLE_DROPDOWN) &&
        ((b.fsStyle & BTNS_WHOLEDROPDOWN) || !ToolbarDrawsArrows(state) || PtInRect(&arrow, point));
    if (dropDown) {
        int id = b.idCommand;
        state.pressed = index;
        state.dropDownOpen = true;
        Repaint(hwnd, state, index);
        // The pressed look is painted before TBN_DROPDOWN is sent, so it shows while the parent
        // handles the notice.
        UpdateWindow(hwnd);
        NMTOOLBARW notice = ButtonNotice(state, index);
        LRESULT answer = Notify(hwnd, state, TBN_DROPDOWN, &notice.hdr);
        // The parent may destroy the bar while handling the notice; nothing of the state may be
        // touched then.
        if (!IsWindow(hwnd))
            return;
        // The handler may have changed the buttons: find this one again by its id.
        state.dropDownOpen = false;
        state.pressed = -1;
        index = IndexOfCommand(state, static_cast<WPARAM>(id));
        Repaint(hwnd, state, index);
        // The parent may ask for the press to go on as a plain button's.
        if (answer != TBDDRET_TREATPRESSED || index < 0)
            return;
    }
    TBBUTTON& pressed = state.buttons[static_cast<std::size_t>(index)].record;
    // Capture lets MouseMove and ButtonUp see the mouse after it leaves the button or the bar.
    SetCapture(hwnd);
    state.pressed = index;
    state.pressedInside = true;
    pressed.fsState |= TBSTATE_PRESSED;
    Repaint(hwnd, state, index);
    NMTOOLBARW notice = ButtonNotice(state, index);
    Notify(hwnd, state, TBN_BEGINDRAG, &notice.hdr);
}

void ButtonUp(HWND hwnd, ToolbarState& state)
{
    // Nothing pressed, or a drop-down notice still running, means there is no press to finish.
    if (state.pressed < 0 || state.dropDownOpen)
        return;
    int index = state.pressed;
    bool inside = state.pressedInside;
    // Cleared before ReleaseCapture, which makes WM_CAPTURECHANGED arrive; that case would
    // otherwise treat the release as a lost press.
    state.pressed = -1;
    if (GetCapture() == hwnd)
        ReleaseCapture();
    // The buttons may have changed during the press, leaving the index stale.
    if (!ValidIndex(state, static_cast<WPARAM>(index)))
        return;
    TBBUTTON& b = state.buttons[static_cast<std::size_t>(index)].record;
    b.fsState &= static_cast<BYTE>(~TBSTATE_PRESSED);
    // The id is taken before the notice, since the parent may change the buttons and invalidate
    // the record reference.
    int id = b.idCommand;
    // Only a release inside changes checking: a group button always ends checked, so a second
    // click leaves it checked, while a plain check button toggles.
    if (inside && (b.fsStyle & TBSTYLE_CHECK)) {
        if ((b.fsStyle & TBSTYLE_CHECKGROUP) == TBSTYLE_CHECKGROUP) {
            b.fsState |= TBSTATE_CHECKED;
            CheckInGroup(state, index);
            InvalidateRect(hwnd, nullptr, TRUE);
        } else {
            b.fsState ^= TBSTATE_CHECKED;
        }
    }
    Repaint(hwnd, state, index);
    NMTOOLBARW notice = ButtonNotice(state, index);
    // TBN_ENDDRAG is sent for every finished press; WM_COMMAND with BN_CLICKED only when released
    // inside.
    Notify(hwnd, state, TBN_ENDDRAG, &notice.hdr);
    if (inside && IsWindow(hwnd))
        if (HWND target = NotifyTarget(hwnd, state))
            SendMessageW(target, WM_COMMAND, MAKEWPARAM(id, BN_CLICKED), reinterpret_cast<LPARAM>(hwnd));
}

void MouseMove(HWND hwnd, ToolbarState& state, POINT point)
{
    // During a press the bar does no hot tracking; the pressed look only follows whether the
    // pointer is over the button's rectangle.
    if (state.pressed >= 0 && !state.dropDownOpen && GetCapture() == hwnd) {
        auto& b = state.buttons[static_cast<std::size_t>(state.pressed)].record;
        bool inside = PtInRect(&state.rects[static_cast<std::size_t>(state.pressed)], point) != 0;
        if (inside != state.pressedInside) {
            state.pressedInside = inside;
            b.fsState = inside ? static_cast<BYTE>(b.fsState | TBSTATE_PRESSED) : static_cast<BYTE>(b.fsState & ~TBSTATE_PRESSED);
            Repaint(hwnd, state, state.pressed);
        }
        return;
    }
    int index = PressableAt(state, point);
    if (index != state.hot) {
        SetHot(hwnd, state, index, HICF_MOUSE);
        // Leave tracking is asked for on each hot change, so WM_MOUSELEAVE arrives to clear the
        // hot button.
        TRACKMOUSEEVENT track{sizeof(TRACKMOUSEEVENT), TME_LEAVE, hwnd, 0};
        TrackMouseEvent(&track);
    }
}

// Along the parent's top (or bottom) edge, as wide as the parent and as tall as the rows.
void AutoSize(HWND hwnd, ToolbarState& state)
{
    ToolbarLayout(hwnd, state);
    DWORD style = static_cast<DWORD>(GetWindowLongPtrW(hwnd, GWL_STYLE));
    HWND parent = GetParent(hwnd);
    // Without a parent, or with CCS_NORESIZE, only the layout is redone.
    if (!parent || (style & CCS_NORESIZE))
        return;
    RECT area;
    GetClientRect(parent, &area);
    // The height is the rows' total, but never less than one button.
    int height = std::max<int>(state.total.cy, state.buttonSize.cy);
    RECT now;
    GetWindowRect(hwnd, &now);
    // The bar's screen rectangle is mapped into the parent's client coordinates for
    // CCS_NOPARENTALIGN.
    MapWindowPoints(nullptr, parent, reinterpret_cast<POINT*>(&now), 2);
    UINT flags = SWP_NOZORDER | SWP_NOACTIVATE;
    // The low two style bits hold the CCS side; a bottom bar sits on the parent's bottom edge, any
    // other at its top.
    int top = (style & 3) == CCS_BOTTOM ? area.bottom - height : 0;
    if (style & CCS_NOPARENTALIGN) {
        top = now.top;
        flags |= SWP_NOMOVE;
    }
    // The width is always the parent's client width; Changed then lays out again for that width.
    SetWindowPos(hwnd, nullptr, 0, top, area.right - area.left, height, flags);
    Changed(hwnd, state);
}

// Rows as even as they can be: every `perRow`-th visible button ends a row.
LRESULT SetRows(HWND hwnd, ToolbarState& state, WPARAM wParam, LPARAM lParam)
{
    // Example: seven visible buttons in three rows give perRow 3, so the third and sixth wrap and
    // the seventh, being last, does not: rows of 3, 3 and 1. A request of 0 rows counts as 1.
    int rows = std::max(1, static_cast<int>(LOWORD(wParam)));
    int visible = 0;
    for (const ToolbarButton& button : state.buttons)
        visible += !(button.record.fsState & TBSTATE_HIDDEN);
    int perRow = std::max(1, (visible + rows - 1) / rows);
    int seen = 0;
    for (ToolbarButton& button : state.buttons) {
        // Every old wrap is cleared first; hidden buttons neither count nor wrap.
        button.record.fsState &= static_cast<BYTE>(~TBSTATE_WRAP);
        if (button.record.fsState & TBSTATE_HIDDEN)
            continue;
        if (++seen % perRow == 0 && seen < visible)
            button.record.fsState |= TBSTATE_WRAP;
    }
    Changed(hwnd, state);
    // An optional RECT in lParam receives the bar's new total size.
    if (auto* rect = reinterpret_cast<RECT*>(lParam))
        *rect = RECT{0, 0, state.total.cx, state.total.cy};
    return 0;
}

LRESULT SaveRestore(HWND hwnd, ToolbarState& state, bool save, const TBSAVEPARAMSW* params);

// TBSTYLE_CUSTOMERASE: the parent is told before and, when it asks, after the background is erased;
// CDRF_SKIPDEFAULT leaves the erasing to it.
LRESULT EraseWithParent(HWND hwnd, HDC dc)
{
    NMTBCUSTOMDRAW record{};
    record.nmcd.hdc = dc;
    GetClientRect(hwnd, &record.nmcd.rc);
    record.nmcd.dwDrawStage = CDDS_PREERASE;
    LRESULT answer = ToolbarNotify(hwnd, NM_CUSTOMDRAW, &record.nmcd.hdr);
    // If the bar was destroyed during the notice, the erase is reported as done.
    if (!IsWindow(hwnd))
        return 1;
    LRESULT erased = 1;
    if (!(answer & CDRF_SKIPDEFAULT))
        erased = DefWindowProcW(hwnd, WM_ERASEBKGND, reinterpret_cast<WPARAM>(dc), 0);
    if (answer & CDRF_NOTIFYPOSTERASE) {
        record.nmcd.dwDrawStage = CDDS_POSTERASE;
        ToolbarNotify(hwnd, NM_CUSTOMDRAW, &record.nmcd.hdr);
    }
    return erased;
}

} // namespace

LRESULT ToolbarProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    ToolbarState* state = TrackControlState<ToolbarState>(hwnd, message);
    // Messages that come without state go straight to the default procedure.
    if (!state)
        return DefWindowProcW(hwnd, message, wParam, lParam);
    switch (message) {
    case WM_NCCREATE:
        // The bar owns this font and deletes it at WM_DESTROY.
        state->ownFont = CreateStatusFont();
        return DefWindowProcW(hwnd, message, wParam, lParam);
    case WM_CREATE:
        // A tip window is made only with TBSTYLE_TOOLTIPS; it is destroyed with the bar.
        if (GetWindowLongPtrW(hwnd, GWL_STYLE) & TBSTYLE_TOOLTIPS) {
            state->tooltips = CreateWindowExW(0, TOOLTIPS_CLASSW, nullptr, 0, 0, 0, 0, 0, hwnd, nullptr, nullptr, nullptr);
        }
        ToolbarLayout(hwnd, *state);
        return 0;
    case WM_DESTROY:
        if (state->tooltips && IsWindow(state->tooltips))
            DestroyWindow(state->tooltips);
        state->tooltips = nullptr;
        if (state->ownImages)
            ImageList_Destroy(state->ownImages);
        state->ownImages = nullptr;
        if (state->ownFont)
            DeleteObject(state->ownFont);
        state->ownFont = nullptr;
        return 0;
    case WM_SETFONT:
        DefWindowProcW(hwnd, message, wParam, lParam);
        // Text widths depend on the font, so the bar is laid out again.
        Changed(hwnd, *state);
        return 0;
    case WM_GETFONT:
        return reinterpret_cast<LRESULT>(ToolbarFont(hwnd, *state));
    case WM_SIZE:
        // Only a wrapable bar's rows depend on its width.
        if (GetWindowLongPtrW(hwnd, GWL_STYLE) & TBSTYLE_WRAPABLE)
            Changed(hwnd, *state);
        return 0;
    case WM_ERASEBKGND:
        if (GetWindowLongPtrW(hwnd, GWL_STYLE) & TBSTYLE_CUSTOMERASE)
            return EraseWithParent(hwnd, reinterpret_cast<HDC>(wParam));
        return DefWindowProcW(hwnd, message, wParam, lParam);
    case WM_STYLECHANGED:
        Changed(hwnd, *state);
        return 0;
    case WM_PAINT:
    {
        PAINTSTRUCT ps;
        HDC dc = BeginPaint(hwnd, &ps);
        RECT client;
        GetClientRect(hwnd, &client);
        PaintToolbar(hwnd, *state, dc, client, ps.rcPaint);
        EndPaint(hwnd, &ps);
        return 0;
    }
    case WM_NOTIFY: {
        // The tips ask for a button's text by its command id; the bar's parent answers.
        auto* header = reinterpret_cast<NMHDR*>(lParam);
        if (header && header->hwndFrom == state->tooltips)
            if (HWND target = NotifyTarget(hwnd, *state))
                return SendMessageW(target, WM_NOTIFY, wParam, lParam);
        return 0;
    }
    case WM_LBUTTONDOWN:
    // A double click counts as another press (the class has CS_DBLCLKS).
    case WM_LBUTTONDBLCLK:
        RelayToTips(hwnd, *state, message, wParam, lParam);
        ButtonDown(hwnd, *state, POINT{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)});
        return 0;
    case WM_LBUTTONUP:
        RelayToTips(hwnd, *state, message, wParam, lParam);
        ButtonUp(hwnd, *state);
        return 0;
    case WM_MOUSEMOVE:
        RelayToTips(hwnd, *state, message, wParam, lParam);
        MouseMove(hwnd, *state, POINT{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)});
        return 0;
    case WM_MOUSELEAVE:
        // While a button is pressed the hot button stays when the mouse leaves.
        if (state->pressed < 0)
            SetHot(hwnd, *state, -1, HICF_LEAVING);
        return 0;
    case WM_CAPTURECHANGED:
        // Capture taken by another window cancels the press without a command; lParam is the
        // window gaining capture, so the bar's own release is not counted.
        if (state->pressed >= 0 && !state->dropDownOpen && reinterpret_cast<HWND>(lParam) != hwnd) {
            if (ValidIndex(*state, static_cast<WPARAM>(state->pressed)))
                state->buttons[static_cast<std::size_t>(state->pressed)].record.fsState &= static_cast<BYTE>(~TBSTATE_PRESSED);
            Repaint(hwnd, *state, state->pressed);
            state->pressed = -1;
        }
        return 0;

    case TB_ADDBUTTONSA:
    case TB_ADDBUTTONSW:
        // wParam is the number of records to add at the end.
        return Insert(hwnd, *state, state->buttons.size(), reinterpret_cast<const TBBUTTON*>(lParam), wParam);
    case TB_INSERTBUTTONA:
    case TB_INSERTBUTTONW:
        // A negative position appends.
        return Insert(hwnd, *state, static_cast<WPARAM>(static_cast<int>(wParam) < 0 ? state->buttons.size() : wParam),
            reinterpret_cast<const TBBUTTON*>(lParam), 1);
    case TB_DELETEBUTTON:
        return Delete(hwnd, *state, wParam);
    case TB_MOVEBUTTON:
        return Move(hwnd, *state, wParam, lParam);
    case TB_GETBUTTON: {
        auto* out = reinterpret_cast<TBBUTTON*>(lParam);
        if (!out || !ValidIndex(*state, wParam))
            return FALSE;
        *out = state->buttons[wParam].record;
        return TRUE;
    }
    case TB_BUTTONCOUNT:
        return static_cast<LRESULT>(state->buttons.size());
    case TB_COMMANDTOINDEX:
        return IndexOfCommand(*state, wParam);
    case TB_BUTTONSTRUCTSIZE:
        state->structSize = static_cast<UINT>(wParam);
        return 0;
    case TB_GETBUTTONINFOW:
        return GetButtonInfo(*state, wParam, reinterpret_cast<TBBUTTONINFOW*>(lParam));
    case TB_SETBUTTONINFOW:
        return SetButtonInfo(hwnd, *state, wParam, reinterpret_cast<const TBBUTTONINFOW*>(lParam));
    case TB_GETBUTTONTEXTW: {
        int index = IndexOfCommand(*state, wParam);
        if (index < 0)
            return -1;
        const std::u16string& text = state->buttons[static_cast<std::size_t>(index)].text;
        // A null buffer asks only for the length; a given buffer receives the text and its
        // terminating null and must be large enough for both.
        if (auto* buffer = reinterpret_cast<LPWSTR>(lParam))
            std::memcpy(buffer, text.c_str(), (text.size() + 1) * sizeof(WCHAR));
        // The length excludes the null; an unknown id gives -1.
        return static_cast<LRESULT>(text.size());
    }
    case TB_ADDSTRINGW:
        return AddStrings(*state, wParam, lParam);
    case TB_ADDBITMAP:
        return AddBitmap(hwnd, *state, wParam, reinterpret_cast<const TBADDBITMAP*>(lParam));
    case TB_SETIMAGELIST:
        return SetImageList(hwnd, *state, state->images, lParam, true);
    case TB_SETHOTIMAGELIST:
        return SetImageList(hwnd, *state, state->hotImages, lParam, false);
    case TB_SETDISABLEDIMAGELIST:
        return SetImageList(hwnd, *state, state->disabledImages, lParam, false);
    case TB_GETIMAGELIST:
        return reinterpret_cast<LRESULT>(state->images);
    case TB_GETHOTIMAGELIST:
        return reinterpret_cast<LRESULT>(state->hotImages);
    case TB_GETDISABLEDIMAGELIST:
        return reinterpret_cast<LRESULT>(state->disabledImages);
    case TB_SETBITMAPSIZE: {
        int cx = LOWORD(static_cast<DWORD_PTR>(lParam));
        int cy = HIWORD(static_cast<DWORD_PTR>(lParam));
        // A zero width or height is refused, keeping the previous size.
        if (cx <= 0 || cy <= 0)
            return FALSE;
        state->bitmapSize = SIZE{cx, cy};
        Changed(hwnd, *state);
        return TRUE;
    }
    case TB_SETBUTTONSIZE:
        // The width and height are stored as given, zero included.
        state->explicitSize = SIZE{LOWORD(static_cast<DWORD_PTR>(lParam)), HIWORD(static_cast<DWORD_PTR>(lParam))};
        Changed(hwnd, *state);
        return TRUE;
    case TB_GETBUTTONSIZE:
        return static_cast<LRESULT>(MAKELONG(static_cast<WORD>(state->buttonSize.cx), static_cast<WORD>(state->buttonSize.cy)));
    case TB_SETBUTTONWIDTH:
        state->minWidth = LOWORD(static_cast<DWORD_PTR>(lParam));
        state->maxWidth = HIWORD(static_cast<DWORD_PTR>(lParam));
        Changed(hwnd, *state);
        return TRUE;
    case TB_SETPADDING: {
        // The previous padding is returned packed as MAKELONG(cx, cy), the same form TB_GETPADDING
        // answers.
        LRESULT old = MAKELONG(static_cast<WORD>(state->padding.cx), static_cast<WORD>(state->padding.cy));
        state->padding = SIZE{LOWORD(static_cast<DWORD_PTR>(lParam)), HIWORD(static_cast<DWORD_PTR>(lParam))};
        Changed(hwnd, *state);
        return old;
    }
    case TB_GETPADDING:
        return MAKELONG(static_cast<WORD>(state->padding.cx), static_cast<WORD>(state->padding.cy));
    case TB_SETMAXTEXTROWS:
        // A negative row count is stored as 0.
        state->maxTextRows = std::max(0, static_cast<int>(wParam));
        Changed(hwnd, *state);
        return TRUE;
    case TB_GETTEXTROWS:
        return state->maxTextRows;
    case TB_SETINDENT:
        state->indent = static_cast<int>(wParam);
        Changed(hwnd, *state);
        return TRUE;
    case TB_GETITEMRECT:
    case TB_GETRECT: {
        // TB_GETRECT finds the button by command id, TB_GETITEMRECT by index; a hidden button's
        // empty rectangle gives FALSE.
        int index = message == TB_GETRECT ? IndexOfCommand(*state, wParam) : (ValidIndex(*state, wParam) ? static_cast<int>(wParam) : -1);
        auto* rect = reinterpret_cast<RECT*>(lParam);
        if (index < 0 || !rect || IsRectEmpty(&state->rects[static_cast<std::size_t>(index)]))
            return FALSE;
        *rect = state->rects[static_cast<std::size_t>(index)];
        return TRUE;
    }
    case TB_HITTEST: {
        auto* point = reinterpret_cast<const POINT*>(lParam);
        // A null point gets the same no-button answer HitTest gives.
        return point ? HitTest(*state, *point) : ~static_cast<LRESULT>(state->buttons.size());
    }
    case TB_GETMAXSIZE:
        if (auto* size = reinterpret_cast<SIZE*>(lParam)) {
            *size = state->total;
            return TRUE;
        }
        return FALSE;
    case TB_AUTOSIZE:
        AutoSize(hwnd, *state);
        return 0;
    case TB_GETROWS:
        return state->rows;
    case TB_SETROWS:
        return SetRows(hwnd, *state, wParam, lParam);
    case TB_SETSTATE: {
        int index = IndexOfCommand(*state, wParam);
        if (index < 0)
            return FALSE;
        TBBUTTON& b = state->buttons[static_cast<std::size_t>(index)].record;
        BYTE before = b.fsState;
        // The whole state byte is replaced from lParam's low word, without the check-group and hot
        // rules SetStateBit applies.
        b.fsState = static_cast<BYTE>(LOWORD(static_cast<DWORD_PTR>(lParam)));
        if ((before ^ b.fsState) & (TBSTATE_HIDDEN | TBSTATE_WRAP))
            Changed(hwnd, *state);
        else
            Repaint(hwnd, *state, index);
        return TRUE;
    }
    case TB_GETSTATE: {
        int index = IndexOfCommand(*state, wParam);
        return index < 0 ? -1 : state->buttons[static_cast<std::size_t>(index)].record.fsState;
    }
    case TB_CHECKBUTTON:
        // Each of these sets or clears one state bit of the button with command id wParam, on when
        // lParam's low word is non-zero.
        return SetStateBit(hwnd, *state, wParam, TBSTATE_CHECKED, LOWORD(static_cast<DWORD_PTR>(lParam)) != 0);
    case TB_ENABLEBUTTON:
        return SetStateBit(hwnd, *state, wParam, TBSTATE_ENABLED, LOWORD(static_cast<DWORD_PTR>(lParam)) != 0);
    case TB_HIDEBUTTON:
        return SetStateBit(hwnd, *state, wParam, TBSTATE_HIDDEN, LOWORD(static_cast<DWORD_PTR>(lParam)) != 0);
    case TB_PRESSBUTTON:
        return SetStateBit(hwnd, *state, wParam, TBSTATE_PRESSED, LOWORD(static_cast<DWORD_PTR>(lParam)) != 0);
    case TB_INDETERMINATE:
        return SetStateBit(hwnd, *state, wParam, TBSTATE_INDETERMINATE, LOWORD(static_cast<DWORD_PTR>(lParam)) != 0);
    case TB_MARKBUTTON:
        return SetStateBit(hwnd, *state, wParam, TBSTATE_MARKED, LOWORD(static_cast<DWORD_PTR>(lParam)) != 0);
    case TB_ISBUTTONCHECKED:
        return StateBitIs(*state, wParam, TBSTATE_CHECKED);
    case TB_ISBUTTONENABLED:
        return StateBitIs(*state, wParam, TBSTATE_ENABLED);
    case TB_ISBUTTONHIDDEN:
        return StateBitIs(*state, wParam, TBSTATE_HIDDEN);
    case TB_ISBUTTONPRESSED:
        return StateBitIs(*state, wParam, TBSTATE_PRESSED);
    case TB_ISBUTTONINDETERMINATE:
        return StateBitIs(*state, wParam, TBSTATE_INDETERMINATE);
    case TB_ISBUTTONHIGHLIGHTED:
        // Highlighting is kept in the marked bit.
        return StateBitIs(*state, wParam, TBSTATE_MARKED);
    case TB_SETCMDID:
        if (!ValidIndex(*state, wParam))
            return FALSE;
        // The id is set by index; only the tools follow, as the layout does not depend on ids.
        state->buttons[wParam].record.idCommand = static_cast<int>(lParam);
        UpdateTools(hwnd, *state);
        return TRUE;
    case TB_CHANGEBITMAP: {
        int index = IndexOfCommand(*state, wParam);
        if (index < 0)
            return FALSE;
        // A new image does not move any button, so only this one is repainted.
        state->buttons[static_cast<std::size_t>(index)].record.iBitmap = static_cast<int>(lParam);
        Repaint(hwnd, *state, index);
        return TRUE;
    }
    case TB_GETBITMAP: {
        int index = IndexOfCommand(*state, wParam);
        return index < 0 ? -1 : state->buttons[static_cast<std::size_t>(index)].record.iBitmap;
    }
    case TB_SETEXTENDEDSTYLE: {
        LRESULT old = static_cast<LRESULT>(state->extendedStyle);
        // The previous extended style is returned.
        state->extendedStyle = static_cast<DWORD>(lParam);
        Changed(hwnd, *state);
        return old;
    }
    case TB_GETEXTENDEDSTYLE:
        return static_cast<LRESULT>(state->extendedStyle);
    case TB_GETSTYLE:
        return GetWindowLongPtrW(hwnd, GWL_STYLE);
    case TB_SETSTYLE:
        // The whole style is replaced and the bar relaid, as the style's bits alter the layout.
        SetWindowLongPtrW(hwnd, GWL_STYLE, static_cast<LONG_PTR>(lParam));
        Changed(hwnd, *state);
        return 0;
    case TB_GETTOOLTIPS:
        return reinterpret_cast<LRESULT>(state->tooltips);
    case TB_SETTOOLTIPS:
        // The ids of tools in the previous tip window are forgotten without deleting those tools,
        // and that window is not destroyed; tools are then added to the new one.
        state->tooltips = reinterpret_cast<HWND>(wParam);
        state->toolIds.clear();
        UpdateTools(hwnd, *state);
        return 0;
    case TB_SETPARENT: {
        // The previous target is returned, the parent when none was set; a null wParam sends
        // notices to the parent again.
        HWND old = NotifyTarget(hwnd, *state);
        state->notify = reinterpret_cast<HWND>(wParam);
        return reinterpret_cast<LRESULT>(old);
    }
    case TB_SETINSERTMARK: {
        auto* mark = reinterpret_cast<const TBINSERTMARK*>(lParam);
        if (!mark)
            return 0;
        state->insertMark = *mark;
        // A negative button index wraps to a huge WPARAM and is dropped to -1 like one past the
        // end.
        if (!ValidIndex(*state, static_cast<WPARAM>(state->insertMark.iButton)))
            state->insertMark.iButton = -1;
        InvalidateRect(hwnd, nullptr, TRUE);
        return 0;
    }
    case TB_GETINSERTMARK:
        if (auto* mark = reinterpret_cast<TBINSERTMARK*>(lParam))
            *mark = state->insertMark;
        return 0;
    case TB_GETHOTITEM:
        return state->hot;
    case TB_SETHOTITEM: {
        int old = state->hot;
        int index = static_cast<int>(wParam);
        // Separators and out-of-range indices clear the hot item; flags of 0 send no notice. The
        // previous hot index is returned.
        SetHot(hwnd, *state, ValidIndex(*state, wParam) && !IsSeparator(state->buttons[wParam].record) ? index : -1, 0);
        return old;
    }
    case TB_CUSTOMIZE:
        RunToolbarCustomize(hwnd);
        return 0;
    case TB_SAVERESTOREW:
        return SaveRestore(hwnd, *state, wParam != 0, reinterpret_cast<const TBSAVEPARAMSW*>(lParam));
    default:
        break;
    }
    return DefWindowProcW(hwnd, message, wParam, lParam);
}

namespace {

// Saving writes the buttons as one REG_BINARY value under the subkey; restoring reads it back and
// replaces every button. A missing key, a value of another type or a record ReadToolbarRecord
// refuses gives FALSE and leaves the buttons as they are.
LRESULT SaveRestore(HWND hwnd, ToolbarState& state, bool save, const TBSAVEPARAMSW* params)
{
    if (!params || !params->hkr)
        return FALSE;
    HKEY key = nullptr;
    if (save) {
        if (RegCreateKeyExW(params->hkr, params->pszSubKey, 0, nullptr, 0, KEY_WRITE, nullptr, &key, nullptr) != ERROR_SUCCESS)
            return FALSE;
        std::vector<BYTE> record = WriteToolbarRecord(state.buttons);
        LSTATUS status = RegSetValueExW(key, params->pszValueName, 0, REG_BINARY, record.data(), static_cast<DWORD>(record.size()));
        RegCloseKey(key);
        return status == ERROR_SUCCESS ? TRUE : FALSE;
    }
    if (RegOpenKeyExW(params->hkr, params->pszSubKey, 0, KEY_READ, &key) != ERROR_SUCCESS)
        return FALSE;
    DWORD type = 0;
    DWORD size = 0;
    std::vector<BYTE> data;
    // The first query only learns the size and type; data is read only when the value is binary.
    LSTATUS status = RegQueryValueExW(key, params->pszValueName, nullptr, &type, nullptr, &size);
    if (status == ERROR_SUCCESS && type == REG_BINARY) {
        data.resize(size);
        status = RegQueryValueExW(key, params->pszValueName, nullptr, &type, data.data(), &size);
        // The second query reports the bytes actually read, which may be fewer than the first
        // size.
        data.resize(size);
    }
    RegCloseKey(key);
    if (status != ERROR_SUCCESS || type != REG_BINARY)
        return FALSE;
    auto buttons = ReadToolbarRecord(data.data(), data.size());
    if (!buttons)
        return FALSE;
    state.buttons = std::move(*buttons);
    // The old indices refer to the previous buttons, so hot, pressed and the insert mark are
    // cleared.
    state.hot = state.pressed = -1;
    state.insertMark.iButton = -1;
    Changed(hwnd, state);
    return TRUE;
}

} // namespace

LRESULT ToolbarNotify(HWND toolbar, UINT code, NMHDR* header)
{
    auto* state = ControlState<ToolbarState>(toolbar);
    // It works without state, sending to the real parent then.
    HWND target = state ? NotifyTarget(toolbar, *state) : GetParent(toolbar);
    header->hwndFrom = toolbar;
    header->idFrom = static_cast<UINT_PTR>(GetDlgCtrlID(toolbar));
    header->code = code;
    // The control id travels in wParam as well as in the header; with no target the answer is 0.
    return target ? SendMessageW(target, WM_NOTIFY, header->idFrom, reinterpret_cast<LPARAM>(header)) : 0;
}

bool RegisterToolbarClass()
{
    // CS_DBLCLKS is needed for the WM_LBUTTONDBLCLK press case; the background brush is the button
    // face.
    return RegisterControlClass(TOOLBARCLASSNAMEW, ToolbarProc, CS_DBLCLKS, GetSysColorBrush(COLOR_BTNFACE));
}

} // namespace platform::ui
