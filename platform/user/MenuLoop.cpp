// The menu loop: popup menus tracked by TrackPopupMenu(Ex), the menu bar and the system menu.
// While it runs, the owner holds the mouse capture and the loop reads the thread's messages
// itself: mouse and keys drive the menus, everything else (paint, timers, posted messages and
// other threads' sends) is dispatched as usual. WH_MSGFILTER sees each message first.

#include <algorithm>
#include <vector>

#include "platform/base/EnvironmentProfile.h"
#include "platform/base/LastError.h"
#include "platform/gdi/GdiObjects.h"
#include "platform/gdi/Rectangles.h"
#include "platform/gdi/Regions.h"
#include "platform/user/AnswerScript.h"
#include "platform/user/Hooks.h"
#include "platform/user/Input.h"
#include "platform/user/MenuPainter.h"
#include "platform/user/MenuTable.h"
#include "platform/user/MessageBox.h"
#include "platform/user/NonClient.h"
#include "platform/user/Messages.h"
#include "platform/user/Paint.h"
#include "platform/user/ThreadQueue.h"
#include "platform/user/Threads.h"
#include "platform/user/WindowClass.h"
#include "platform/user/WindowData.h"
#include "platform/user/WindowGeometry.h"
#include "platform/user/WindowInternals.h"
#include "platform/user/WindowLifetime.h"
#include "platform/user/WindowTable.h"

namespace platform::ui {
namespace {

// Per-thread slot written by SetMenuBeingMeasured and returned by MenuBeingMeasured; nothing else
// in this file reads it.
thread_local HMENU measuredMenu = nullptr;

// The wheel lies inside the mouse range but is left out, so wheel messages reach the else branch
// of the loop and are dispatched as usual instead of driving the menus.
bool IsMouseMessage(UINT m) { return m >= WM_MOUSEFIRST && m <= WM_MOUSELAST && m != WM_MOUSEWHEEL; }
// Double clicks count as presses, so a quick second click on an item or the bar acts like a fresh
// press.
bool IsButtonDownMessage(UINT m)
{
    return m == WM_LBUTTONDOWN || m == WM_RBUTTONDOWN || m == WM_MBUTTONDOWN || m == WM_LBUTTONDBLCLK
        || m == WM_RBUTTONDBLCLK || m == WM_MBUTTONDBLCLK;
}

// A copy of one item taken under the state lock, so callers can use it after the lock is gone. The
// text is copied too. valid stays false when the lookup failed.
struct ItemFacts {
    bool valid = false;
    UINT type = 0;
    UINT state = 0;
    UINT id = 0;
    HMENU subMenu = nullptr;
    std::u16string text;
};

// An unknown menu or a position out of range, including the -1 of "nothing selected", gives
// default facts: valid false, no sub-menu, id 0.
ItemFacts FactsOf(HMENU menu, int position)
{
    StateGuard guard(StateLock());
    ItemFacts facts;
    Menu* m = LookupMenu(menu);
    if (!m || position < 0 || position >= static_cast<int>(m->items.size()))
        return facts;
    const MenuItem& item = m->items[static_cast<std::size_t>(position)];
    facts = ItemFacts{true, item.type, item.state, item.id, item.subMenu, item.text};
    return facts;
}

// 0 for an unknown menu, so the loops that count items below simply do nothing.
int ItemCount(HMENU menu)
{
    StateGuard guard(StateLock());
    Menu* m = LookupMenu(menu);
    return m ? static_cast<int>(m->items.size()) : 0;
}

// Either flag makes an item unchoosable here.
bool Grayed(const ItemFacts& item) { return (item.state & (MF_GRAYED | MF_DISABLED)) != 0; }

// Turns the window-relative rectangles from MenuBarLayout into screen coordinates by adding the
// window's top-left corner.
RECT Offset(RECT r, int dx, int dy) { return RECT{r.left + dx, r.top + dy, r.right + dx, r.bottom + dy}; }

// A popup of this size placed at x, y by the alignment flags, kept on the screen and off the
// excluded rectangle.
POINT PlacePopup(SIZE size, int x, int y, UINT flags, const RECT* exclude)
{
    // Example: on a 1024x768 screen, a 200x300 popup asked at 900,100 with no flags and no
    // exclusion overflows the right edge (1100 > 1024). It is moved left by its width to 700, and
    // the clamp keeps it there.
    SIZE screen = ScreenSize();
    // After these steps x, y is the popup's top-left corner. Right alignment wins over centring.
    // Example: TPM_RIGHTALIGN at x=500 with cx=200 gives 300.
    if (flags & TPM_RIGHTALIGN)
        x -= size.cx;
    else if (flags & TPM_CENTERALIGN)
        x -= size.cx / 2;
    if (flags & TPM_BOTTOMALIGN)
        y -= size.cy;
    else if (flags & TPM_VCENTERALIGN)
        y -= size.cy / 2;
    // Vertical means the popup should sit above or below the excluded rectangle (a bar item).
    // Otherwise it should sit to its side (a parent popup).
    bool vertical = (flags & TPM_VERTICAL) != 0;
    auto overlaps = [&](int px, int py) {
        RECT popup{px, py, px + size.cx, py + size.cy};
        RECT meet;
        return exclude && IntersectRect(&meet, &popup, exclude);
    };
    // On overflow with a side exclusion, the popup flips to the left of it. Otherwise it is
    // mirrored to the left of the point.
    if (x + size.cx > screen.cx)
        x = exclude && !vertical ? exclude->left - size.cx : x - size.cx;
    if (y + size.cy > screen.cy)
        y = exclude && vertical ? exclude->top - size.cy : y - size.cy;
    // The max with 0 keeps the clamp range valid when the popup is larger than the screen: the
    // popup then pins to 0 instead of giving std::clamp a low bound above its high bound.
    x = std::clamp<int>(x, 0, std::max<int>(0, screen.cx - size.cx));
    y = std::clamp<int>(y, 0, std::max<int>(0, screen.cy - size.cy));
    // overlaps is false without an exclusion, so the dereferences below only run when one exists.
    // The popup moves to the far side of the rectangle if it fits there, else to the near side,
    // else it stays at the clamped spot.
    if (overlaps(x, y)) {
        if (vertical) {
            if (exclude->bottom + size.cy <= screen.cy)
                y = exclude->bottom;
            else if (exclude->top - size.cy >= 0)
                y = exclude->top - size.cy;
        } else {
            if (exclude->right + size.cx <= screen.cx)
                x = exclude->right;
            else if (exclude->left - size.cx >= 0)
                x = exclude->left - size.cx;
        }
    }
    return POINT{x, y};
}

class MenuTracker;
// At most one tracker per thread. The entry points refuse to start while it is set, and EndMenu
// cancels through it.
thread_local MenuTracker* activeTracker = nullptr;

class MenuTracker {
public:
    // One open popup: its menu, its window and the selected position (-1 for none). levels_[0] is
    // the outermost popup and back() the deepest.
    struct Level {
        HMENU menu = nullptr;
        HWND window = nullptr;
        int selected = -1;
    };

    // Owner and flags are fixed for the whole loop. notify_ decides whether WM_INITMENU(POPUP),
    // WM_MENUSELECT and the posted command go out.
    MenuTracker(HWND owner, UINT flags, bool system)
        : owner_(owner)
        , flags_(flags)
        , notify_(!(flags & TPM_NONOTIFY))
        , system_(system)
    {
        // A button still held means the menu was opened by a press. Its later release is treated
        // specially in Mouse. GetKeyState is negative while a key is down.
        openingClick_ = GetKeyState(VK_LBUTTON) < 0 || GetKeyState(VK_RBUTTON) < 0;
        startTime_ = static_cast<DWORD>(GetMessageTime());
        GetCursorPos(&start_);
        // The thread's menu from here on, so the owner's answers while it opens can end it.
        activeTracker = this;
    }
    // Clears the thread's slot so the next menu can start and EndMenu reports no menu.
    ~MenuTracker() { activeTracker = nullptr; }
    MenuTracker(const MenuTracker&) = delete;
    MenuTracker& operator=(const MenuTracker&) = delete;

    void SetBar(HMENU bar) { bar_ = bar; }
    // The system menu opened by a press on the window's icon: a second press there soon after
    // is the double click that closes the window.
    void OpenedFromIcon() { fromIcon_ = true; }

    // The loop; the chosen command, 0 for none.
    UINT Run(bool popupMenu)
    {
        // Only reported back as the wParam of WM_EXITMENULOOP in Finish.
        popupMenu_ = popupMenu;
        SetCapture(owner_);
        while (!done_) {
            // If capture has moved to another window or the owner is gone, the loop ends with no
            // command.
            if (CaptureWindowNow() != owner_ || !IsWindow(owner_)) {
                Cancel();
                break;
            }
            MSG msg;
            if (!PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
                // With the queue empty, RunModalLoopScript is handed the deepest popup (or the
                // owner when none is open). The thread blocks in WaitMessage only when that call
                // returns false.
                if (!RunModalLoopScript(levels_.empty() ? owner_ : levels_.back().window))
                    WaitMessage();
                continue;
            }
            // WM_QUIT is posted again so the caller's own message loop still sees it once the menu
            // has closed.
            if (msg.message == WM_QUIT) {
                PostQuitMessage(static_cast<int>(msg.wParam));
                Cancel();
                break;
            }
            // A nonzero answer from a WH_MSGFILTER hook swallows the message entirely.
            if (CallMsgFilterW(&msg, MSGF_MENU))
                continue;
            if (IsMouseMessage(msg.message))
                Mouse(msg);
            else if (msg.message == WM_KEYDOWN || msg.message == WM_SYSKEYDOWN)
                Key(msg);
            else if (msg.message == WM_CHAR || msg.message == WM_SYSCHAR)
                Character(static_cast<WCHAR>(msg.wParam));
            else if (msg.message == WM_KEYUP || msg.message == WM_SYSKEYUP)
                KeyUp(msg);
            else {
                // Messages the menus do not use (paint, timers, posted messages) go through the
                // normal path.
                TranslateMessage(&msg);
                DispatchMessageW(&msg);
            }
        }
        // Reached both by a break and by done_, so popups are closed, capture is released and
        // WM_EXITMENULOOP goes out on every exit.
        Finish();
        return chosen_;
    }

    // Clears any command chosen earlier so none is reported. The loop notices done_ on its next
    // turn, which lets EndMenu and the owner's handlers end it from inside a dispatched or sent
    // message.
    void Cancel()
    {
        chosen_ = 0;
        done_ = true;
    }

    bool OpenPopup(HMENU menu, int x, int y, UINT flags, const RECT* exclude, int positionInParent)
    {
        // The lParam carries the item's position in its parent menu in the low word, and 1 in the
        // high word for the system menu.
        if (notify_)
            SendMessageW(owner_, WM_INITMENUPOPUP, reinterpret_cast<WPARAM>(menu), MAKELPARAM(positionInParent, system_ ? 1 : 0));
        // The owner's WM_INITMENUPOPUP handler may have ended the menu, destroyed the menu or
        // destroyed itself. In each case no level is pushed.
        if (done_ || !IsMenu(menu) || !IsWindow(owner_))
            return false;
        SIZE size = LayoutPopup(menu, owner_);
        POINT at = PlacePopup(size, x, y, flags, exclude);
        RegisterMenuWindowClass();
        // The menu handle travels as the creation parameter. The window is owned by owner_ and is
        // never activated, so the owner keeps the focus.
        HWND window = CreateWindowExW(WS_EX_TOOLWINDOW | WS_EX_TOPMOST, POPUPMENU_CLASS, nullptr, WS_POPUP | WS_CLIPSIBLINGS,
            at.x, at.y, size.cx, size.cy, owner_, nullptr, nullptr, menu);
        if (!window)
            return false;
        {
            StateGuard guard(StateLock());
            // Recording the window lets SetHilite repaint items inside it. CloseFrom clears it
            // again before destroying the window.
            if (Menu* m = LookupMenu(menu))
                m->window = window;
        }
        levels_.push_back(Level{menu, window, -1});
        SetWindowPos(window, HWND_TOPMOST, at.x, at.y, size.cx, size.cy, SWP_SHOWWINDOW | SWP_NOACTIVATE);
        // The first frame paint names the area it covers on the screen.
        RECT screen{};
        GetWindowRect(window, &screen);
        // The region is in screen coordinates. It is deleted right after the synchronous send.
        HRGN area = CreateRectRgn(screen.left, screen.top, screen.right, screen.bottom);
        SendMessageW(window, WM_NCPAINT, reinterpret_cast<WPARAM>(area), 0);
        DeleteObject(area);
        UpdateWindow(window);
        return true;
    }

    // A popup at a screen point for TrackPopupMenuEx.
    bool Start(HMENU menu, int x, int y, const RECT* exclude)
    {
        // TRUE marks a loop entered for a popup menu rather than the menu bar. This goes out even
        // with TPM_NONOTIFY, while WM_INITMENU does not.
        SendMessageW(owner_, WM_ENTERMENULOOP, TRUE, 0);
        if (notify_)
            SendMessageW(owner_, WM_INITMENU, reinterpret_cast<WPARAM>(menu), 0);
        return OpenPopup(menu, x, y, flags_, exclude, 0);
    }

    // The menu bar, entered with nothing open yet.
    void StartBar()
    {
        // FALSE marks a menu-bar loop. Bar trackers are built with flags 0, so WM_INITMENU is sent
        // here without checking notify_.
        SendMessageW(owner_, WM_ENTERMENULOOP, FALSE, 0);
        SendMessageW(owner_, WM_INITMENU, reinterpret_cast<WPARAM>(bar_), 0);
    }

    // Highlights a bar item; opens its popup when asked (selecting its first item when asked).
    void SelectBar(int index, bool open, bool selectFirst)
    {
        // All popups close first, even when the same item is selected again.
        CloseFrom(0);
        int count = ItemCount(bar_);
        if (count == 0 || index < 0)
            return;
        // Wraps past the end. Callers moving left add the item count first. Example with 4 items:
        // Left from 0 asks for 0-1+4 = 3, the last item; Right from 3 asks for 4, which wraps to
        // 0.
        index %= count;
        SetHilite(bar_, barIndex_, false);
        barIndex_ = index;
        SetHilite(bar_, index, true);
        ItemFacts item = FactsOf(bar_, index);
        Select(bar_, index, item, false);
        // Only an enabled item with a sub-menu opens. Otherwise the bar keeps a plain highlight
        // and loses its open look.
        bool opening = open && item.subMenu && !Grayed(item);
        SetBarOpen(opening);
        if (!opening)
            return;
        // The popup drops below the bar item. The item is the excluded rectangle, so PlacePopup
        // puts it above when there is no room below.
        RECT r = BarItemOnScreen(index);
        if (OpenPopup(item.subMenu, r.left, r.bottom, TPM_VERTICAL, &r, index) && selectFirst)
            MoveSelection(+1);
    }

    int BarIndex() const { return barIndex_; }
    // A letter typed while the menus have the keyboard.
    void Type(WCHAR key) { Character(key); }

    // Pops levels from the deepest down to `level`, taking away each popup's highlight and window.
    // The selection of the level left on top stays. Closing everything also clears the bar's open
    // look.
    void CloseFrom(std::size_t level)
    {
        while (levels_.size() > level) {
            Level closing = levels_.back();
            levels_.pop_back();
            SetHilite(closing.menu, closing.selected, false);
            {
                StateGuard guard(StateLock());
                if (Menu* m = LookupMenu(closing.menu))
                    m->window = nullptr;
            }
            if (IsWindow(closing.window))
                DestroyWindow(closing.window);
        }
        if (level == 0 && bar_)
            SetBarOpen(false);
    }

    bool Done() const { return done_; }

private:
    void Finish()
    {
        // Popups and the bar highlight go before capture is released. The notifications after that
        // need a living owner.
        CloseFrom(0);
        if (bar_) {
            SetHilite(bar_, barIndex_, false);
            SetBarOpen(false);
        }
        if (CaptureWindowNow() == owner_)
            ReleaseCapture();
        if (!IsWindow(owner_))
            return;
        if (notify_)
            SendMessageW(owner_, WM_MENUSELECT, MAKEWPARAM(0, 0xFFFF), 0);
        SendMessageW(owner_, WM_EXITMENULOOP, popupMenu_ ? TRUE : FALSE, 0);
        // With TPM_RETURNCMD the caller receives the id as the return value instead of a message.
        // A system-menu choice arrives as WM_SYSCOMMAND with the id in wParam.
        if (chosen_ && notify_ && !(flags_ & TPM_RETURNCMD)) {
            // The command comes after the loop has closed, as a posted message.
            if (system_)
                PostMessageW(owner_, WM_SYSCOMMAND, chosen_, 0);
            else
                PostMessageW(owner_, WM_COMMAND, MAKEWPARAM(chosen_, 0), 0);
        }
    }

    // The bar lives in the non-client area, so the frame is repainted at once to show or drop the
    // open look. An unknown bar menu is skipped with no repaint.
    void SetBarOpen(bool open)
    {
        {
            StateGuard guard(StateLock());
            Menu* m = LookupMenu(bar_);
            if (!m)
                return;
            m->barOpen = open;
        }
        RedrawWindow(owner_, nullptr, nullptr, RDW_FRAME | RDW_INVALIDATE | RDW_NOERASE | RDW_NOCHILDREN | RDW_UPDATENOW);
    }

    // Does nothing for positions out of range (including -1) or when the state does not change, so
    // nothing is invalidated needlessly. The window and rectangle are copied out so InvalidateRect
    // runs after the lock is released.
    static void SetHilite(HMENU menu, int position, bool on)
    {
        HWND window = nullptr;
        RECT rect{};
        {
            StateGuard guard(StateLock());
            Menu* m = LookupMenu(menu);
            if (!m || position < 0 || position >= static_cast<int>(m->items.size()))
                return;
            MenuItem& item = m->items[static_cast<std::size_t>(position)];
            UINT before = item.state;
            item.state = on ? (item.state | MFS_HILITE) : (item.state & ~MFS_HILITE);
            if (before == item.state)
                return;
            window = m->window;
            if (position < static_cast<int>(m->itemRects.size()))
                rect = m->itemRects[static_cast<std::size_t>(position)];
        }
        if (window)
            InvalidateRect(window, &rect, FALSE);
    }

    // An empty rectangle when the layout fails or the index is past the laid-out items.
    RECT BarItemOnScreen(int index)
    {
        RECT bar{}, window{};
        std::vector<RECT> items;
        if (!MenuBarLayout(owner_, &bar, &items) || index < 0 || index >= static_cast<int>(items.size()))
            return RECT{};
        GetWindowRect(owner_, &window);
        return Offset(items[static_cast<std::size_t>(index)], window.left, window.top);
    }

    // -1 when there is no bar, the layout fails, or the point misses every item.
    int BarItemAt(POINT screen)
    {
        if (!bar_)
            return -1;
        RECT bar{}, window{};
        std::vector<RECT> items;
        if (!MenuBarLayout(owner_, &bar, &items))
            return -1;
        GetWindowRect(owner_, &window);
        for (std::size_t i = 0; i < items.size(); ++i) {
            RECT r = Offset(items[i], window.left, window.top);
            if (PtInRect(&r, screen))
                return static_cast<int>(i);
        }
        return -1;
    }

    void Select(HMENU menu, int position, const ItemFacts& item, bool byMouse)
    {
        if (!notify_ || !item.valid)
            return;
        // The low byte of the state has MF_HILITE forced on, so the owner always sees the item
        // reported as highlighted. Type bits and popup, mouse and system-menu markers are added.
        UINT flags = (item.state & 0xFF & ~MF_HILITE) | MF_HILITE | (item.type & (MF_OWNERDRAW | MF_BITMAP | MF_SEPARATOR))
            | (item.subMenu ? MF_POPUP : 0) | (byMouse ? MF_MOUSESELECT : 0) | (system_ ? MF_SYSMENU : 0);
        // Items with a sub-menu are named by position and commands by id, matching WM_MENUSELECT's
        // wParam.
        UINT idOrPosition = item.subMenu ? static_cast<UINT>(position) : item.id;
        SendMessageW(owner_, WM_MENUSELECT, MAKEWPARAM(idOrPosition, flags), reinterpret_cast<LPARAM>(menu));
    }

    // Highlights an item of an open popup level (-1: none), closing deeper popups.
    void SelectInLevel(std::size_t level, int position, bool byMouse)
    {
        if (level >= levels_.size())
            return;
        // Deeper popups close even when the same item stays selected. The early return below then
        // skips a repeated WM_MENUSELECT. Position -1 removes the highlight and notifies nothing.
        if (levels_.size() > level + 1)
            CloseFrom(level + 1);
        Level& l = levels_[level];
        if (l.selected == position)
            return;
        SetHilite(l.menu, l.selected, false);
        l.selected = position;
        SetHilite(l.menu, position, true);
        if (position >= 0)
            Select(l.menu, position, FactsOf(l.menu, position), byMouse);
    }

    // Opens the sub-menu of the selected item of the deepest level.
    bool OpenSelectedSubMenu(bool selectFirst)
    {
        if (levels_.empty())
            return false;
        Level l = levels_.back();
        ItemFacts item = FactsOf(l.menu, l.selected);
        if (!item.valid || !item.subMenu || Grayed(item))
            return false;
        RECT window{}, itemRect{};
        GetWindowRect(l.window, &window);
        {
            StateGuard guard(StateLock());
            Menu* m = LookupMenu(l.menu);
            if (m && l.selected < static_cast<int>(m->itemRects.size()))
                itemRect = m->itemRects[static_cast<std::size_t>(l.selected)];
        }
        int frame = PopupFrameWidth();
        // The two frame terms cancel, so the child's top lines up with the item's top. Example:
        // parent top 100, frame 3 and item top 40 give 100+3+40-3 = 140.
        int y = window.top + frame + itemRect.top - frame;
        // The exclusion is the parent inside its side frames. The child starts on the parent's
        // right frame and flips to the parent's left when the screen edge is too close.
        RECT exclude{window.left + frame, window.top, window.right - frame, window.bottom};
        if (!OpenPopup(item.subMenu, window.right - frame, y, TPM_LEFTALIGN, &exclude, l.selected))
            return false;
        if (selectFirst)
            MoveSelection(+1);
        return true;
    }

    void MoveSelection(int step)
    {
        if (levels_.empty())
            return;
        std::size_t level = levels_.size() - 1;
        int count = ItemCount(levels_[level].menu);
        if (count == 0)
            return;
        int at = levels_[level].selected;
        for (int tries = 0; tries < count; ++tries) {
            // From no selection, Down starts at the first item and Up at the last. Otherwise the
            // selection wraps. Example with 5 items: +1 from 4 gives (4+1+5)%5 = 0, and -1 from 0
            // gives 4.
            at = at < 0 ? (step > 0 ? 0 : count - 1) : (at + step + count) % count;
            // Separators are skipped. At most count tries, so a menu made only of separators keeps
            // its selection.
            if (!(FactsOf(levels_[level].menu, at).type & MFT_SEPARATOR)) {
                SelectInLevel(level, at, false);
                return;
            }
        }
    }

    // An item chosen by Enter, a mnemonic or WM_MENUCHAR: a sub-menu opens, a command ends the
    // loop; a grayed command ends it without a command when by keyboard.
    void Activate(std::size_t level, int position)
    {
        // Selecting first sends WM_MENUSELECT before the item acts.
        SelectInLevel(level, position, false);
        ItemFacts item = FactsOf(levels_[level].menu, position);
        if (!item.valid || (item.type & MFT_SEPARATOR))
            return;
        if (item.subMenu) {
            OpenSelectedSubMenu(true);
            return;
        }
        if (Grayed(item)) {
            Cancel();
            return;
        }
        // An item whose id is 0 ends the loop just like a cancel, since 0 means no command.
        Choose(item);
    }

    void Choose(const ItemFacts& item)
    {
        chosen_ = item.id;
        done_ = true;
    }

    void Mouse(const MSG& msg)
    {
        // moved_ latches once the pointer leaves the point where the menu opened.
        POINT pt = msg.pt;
        if (pt.x != start_.x || pt.y != start_.y)
            moved_ = true;
        int level = -1, item = -1;
        // Hit testing runs from the deepest popup outward, so a child popup lying over its parent
        // wins.
        for (int i = static_cast<int>(levels_.size()) - 1; i >= 0; --i) {
            RECT r{};
            GetWindowRect(levels_[static_cast<std::size_t>(i)].window, &r);
            if (PtInRect(&r, pt)) {
                level = i;
                POINT client = pt;
                ScreenToClient(levels_[static_cast<std::size_t>(i)].window, &client);
                item = PopupItemAt(levels_[static_cast<std::size_t>(i)].menu, client);
                break;
            }
        }
        // The bar is tested only when the point misses every popup.
        int barItem = level < 0 ? BarItemAt(pt) : -1;
        UINT m = msg.message;
        if (m == WM_MOUSEMOVE) {
            if (level >= 0 && item >= 0) {
                if (moved_)
                    movedOntoItem_ = true;
                std::size_t l = static_cast<std::size_t>(level);
                bool childOpen = levels_.size() > l + 1;
                // The item is selected again when its child popup is not open (for example after
                // Escape closed it), so hovering reopens the sub-menu.
                if (levels_[l].selected != item || !childOpen) {
                    SelectInLevel(l, item, true);
                    if (levels_.size() == l + 1)
                        OpenSelectedSubMenu(false);
                }
            } else if (barItem >= 0 && barItem != barIndex_ && (!levels_.empty() || openingClick_)) {
                SelectBar(barItem, true, false);
            } else if (level < 0 && barItem < 0 && !levels_.empty()) {
                Level& deepest = levels_.back();
                if (deepest.selected >= 0)
                    SelectInLevel(levels_.size() - 1, -1, true);
            }
            return;
        }
        if (IsButtonDownMessage(m)) {
            openingClick_ = false;
            RECT icon{};
            // A press on the window's icon within the double-click time after the press that
            // opened the menu chooses SC_CLOSE. A later press there ends the menu with no command.
            // The unsigned subtraction survives the tick count wrapping.
            if (fromIcon_ && level < 0 && CaptionButtonRect(owner_, HTSYSMENU, &icon) && PtInRect(&icon, pt)) {
                bool doubleClick = msg.time - startTime_ <= GetDoubleClickTime();
                chosen_ = doubleClick ? static_cast<UINT>(SC_CLOSE) : 0;
                done_ = true;
                return;
            }
            if (level >= 0) {
                if (item >= 0) {
                    SelectInLevel(static_cast<std::size_t>(level), item, true);
                    if (levels_.size() == static_cast<std::size_t>(level) + 1)
                        OpenSelectedSubMenu(false);
                }
            } else if (barItem >= 0) {
                // A press on the bar item that is already open closes the menu. A press outside
                // popups and bar ends it.
                if (barItem == barIndex_ && !levels_.empty())
                    Cancel();
                else
                    SelectBar(barItem, true, false);
            } else {
                Cancel();
            }
            return;
        }
        // A left release always may choose, a right release only with TPM_RIGHTBUTTON. A middle
        // release goes on only to end the opening click.
        bool chooses = m == WM_LBUTTONUP || (m == WM_RBUTTONUP && (flags_ & TPM_RIGHTBUTTON));
        if (m != WM_LBUTTONUP && m != WM_RBUTTONUP && m != WM_MBUTTONUP)
            return;
        // A bar item without a sub-menu (a maximised MDI child's buttons) is chosen on release.
        if (chooses && level < 0 && bar_ && barItem >= 0 && barItem == barIndex_) {
            ItemFacts facts = FactsOf(bar_, barItem);
            if (facts.valid && !facts.subMenu && !Grayed(facts) && !(facts.type & MFT_SEPARATOR)) {
                Choose(facts);
                return;
            }
        }
        if (openingClick_) {
            // The release that ends the opening click chooses only after the mouse moved onto an item.
            openingClick_ = false;
            // Example: a press that opens the menu and is released without moving leaves it open.
            // A press, a drag onto an item and a release chooses that item.
            if (!movedOntoItem_)
                return;
        }
        // A release outside any item, or on a sub-menu, grayed item or separator, keeps the menu
        // open.
        if (!chooses || level < 0 || item < 0)
            return;
        ItemFacts facts = FactsOf(levels_[static_cast<std::size_t>(level)].menu, item);
        if (!facts.valid || facts.subMenu || Grayed(facts) || (facts.type & MFT_SEPARATOR))
            return;
        Choose(facts);
    }

    void Key(const MSG& msg)
    {
        int vk = static_cast<int>(msg.wParam);
        // The bar is active but none of its popups is open.
        bool onBarOnly = levels_.empty() && bar_;
        switch (vk) {
        case VK_ESCAPE:
            // Escape closes one nested popup. The single popup of a bar falls back to the bar
            // highlight. Anything else ends the loop.
            if (levels_.size() > 1)
                CloseFrom(levels_.size() - 1);
            else if (levels_.size() == 1 && bar_)
                CloseFrom(0);
            else
                Cancel();
            return;
        case VK_UP:
        case VK_DOWN:
            // On the bar alone, Up and Down open the highlighted item's popup with its first item
            // selected.
            if (onBarOnly)
                SelectBar(barIndex_, true, true);
            else
                MoveSelection(vk == VK_DOWN ? +1 : -1);
            return;
        case VK_LEFT:
            if (levels_.size() > 1)
                CloseFrom(levels_.size() - 1);
            else if (bar_)
                SelectBar(barIndex_ - 1 + ItemCount(bar_), !levels_.empty(), true);
            return;
        case VK_RIGHT:
            // Right first tries to open the selected item's sub-menu, then moves along the bar.
            if (!levels_.empty() && OpenSelectedSubMenu(true))
                return;
            if (bar_)
                SelectBar(barIndex_ + 1, !levels_.empty(), true);
            return;
        case VK_RETURN:
            if (onBarOnly)
                SelectBar(barIndex_, true, true);
            else if (!levels_.empty() && levels_.back().selected >= 0)
                Activate(levels_.size() - 1, levels_.back().selected);
            return;
        case VK_MENU:
            // Remembered so that releasing Alt with no key in between leaves the menus in KeyUp.
            altDown_ = true;
            return;
        case VK_F10:
            Cancel();
            return;
        default:
            // Translated so letters come back as WM_CHAR and reach Character as mnemonics.
            TranslateMessage(&msg);
            return;
        }
    }

    void KeyUp(const MSG& msg)
    {
        // Alt pressed and released again leaves the menus.
        if (msg.wParam == VK_MENU && altDown_)
            Cancel();
        // Any key release clears the flag, so Alt counts only when pressed and released alone.
        altDown_ = false;
    }

    void Character(WCHAR typed)
    {
        altDown_ = false;
        char16_t c = typed;
        // Only ASCII capitals are folded before comparing with MenuMnemonic.
        if (c >= u'A' && c <= u'Z')
            c = static_cast<char16_t>(c - u'A' + u'a');
        bool onBar = levels_.empty();
        HMENU menu = onBar ? bar_ : levels_.back().menu;
        if (!menu)
            return;
        int count = ItemCount(menu);
        std::vector<int> matches;
        for (int i = 0; i < count; ++i) {
            ItemFacts item = FactsOf(menu, i);
            // Owner-drawn, bitmap and separator items take no part in mnemonic matching.
            if (!(item.type & (MFT_OWNERDRAW | MFT_SEPARATOR | MFT_BITMAP)) && MenuMnemonic(item.text) == c)
                matches.push_back(i);
        }
        // A single match acts at once: a bar item opens with its first item selected, and a popup
        // item is activated.
        if (matches.size() == 1) {
            if (onBar)
                SelectBar(matches[0], true, true);
            else
                Activate(levels_.size() - 1, matches[0]);
            return;
        }
        if (matches.size() > 1) {
            // Several items share the letter: it moves to the next of them.
            int current = onBar ? barIndex_ : levels_.back().selected;
            auto next = std::find_if(matches.begin(), matches.end(), [current](int i) { return i > current; });
            // Example: matches {1,4,6}. From 4 the selection moves to 6; from 6 it wraps to 1. It
            // selects without activating.
            int target = next == matches.end() ? matches[0] : *next;
            if (onBar)
                SelectBar(target, false, false);
            else
                SelectInLevel(levels_.size() - 1, target, false);
            return;
        }
        UINT flags = (onBar ? 0 : MF_POPUP) | (system_ ? MF_SYSMENU : 0);
        // With no match the owner decides. The high word of its answer is the action and the low
        // word the position.
        LRESULT answer = SendMessageW(owner_, WM_MENUCHAR, MAKEWPARAM(typed, flags), reinterpret_cast<LPARAM>(menu));
        WORD how = HIWORD(static_cast<DWORD>(answer));
        int position = LOWORD(static_cast<DWORD>(answer));
        if (how == MNC_EXECUTE || how == MNC_SELECT) {
            // A position past the menu's items is ignored. LOWORD cannot be negative.
            if (position >= count)
                return;
            if (onBar)
                SelectBar(position, how == MNC_EXECUTE, true);
            else if (how == MNC_EXECUTE)
                Activate(levels_.size() - 1, position);
            else
                SelectInLevel(levels_.size() - 1, position, false);
        } else if (how == MNC_CLOSE) {
            Cancel();
        } else {
            MessageBeep(0);
            // Alt with a letter no item has leaves the bar it entered.
            if (onBar && barIndex_ < 0)
                Cancel();
        }
    }

    // Holds capture during the loop and receives every notification and the posted command.
    HWND owner_;
    UINT flags_;
    bool notify_;
    bool system_;
    bool popupMenu_ = true;
    // Null when tracking a popup alone. Then the bar branches in Key and Mouse do nothing.
    HMENU bar_ = nullptr;
    // The highlighted bar item, -1 for none.
    int barIndex_ = -1;
    std::vector<Level> levels_;
    bool done_ = false;
    // The command id returned by Run and posted by Finish, 0 for none.
    UINT chosen_ = 0;
    // True while the press that opened the menu has not yet been released.
    bool openingClick_ = false;
    bool moved_ = false;
    // Set once a move after leaving the start point lands on an item. It lets the opening release
    // choose.
    bool movedOntoItem_ = false;
    bool altDown_ = false;
    bool fromIcon_ = false;
    // Message time and cursor position when the tracker was built. They serve the icon double
    // click and moved_.
    DWORD startTime_ = 0;
    POINT start_{};
};

bool OwnedByThisThread(HWND hwnd)
{
    // An unknown window counts as not owned. The queue is compared under the state lock.
    StateGuard guard(StateLock());
    Window* window = LookupWindow(hwnd);
    return window && window->queue == CurrentQueue();
}

HMENU BarMenuOf(HWND hwnd)
{
    HMENU menu = GetMenu(hwnd);
    // A missing or empty bar gives null, and the bar entry points then return without starting a
    // loop.
    return IsMenu(menu) && ItemCount(menu) > 0 ? menu : nullptr;
}

// The standard states of the system menu's items for the window as it is now.
void PrepareSystemMenu(HWND hwnd, HMENU menu)
{
    // Example: a maximised window with WS_THICKFRAME gets Restore enabled, while Move, Size and
    // Maximize are grayed.
    DWORD style = static_cast<DWORD>(GetWindowLongPtrW(hwnd, GWL_STYLE));
    bool minimised = (style & WS_MINIMIZE) != 0, maximised = (style & WS_MAXIMIZE) != 0;
    auto enable = [&](UINT id, bool on) { EnableMenuItem(menu, id, MF_BYCOMMAND | (on ? MF_ENABLED : MF_GRAYED)); };
    enable(SC_RESTORE, minimised || maximised);
    enable(SC_MOVE, !maximised);
    enable(SC_SIZE, (style & WS_THICKFRAME) && !minimised && !maximised);
    enable(SC_MINIMIZE, (style & WS_MINIMIZEBOX) && !minimised);
    enable(SC_MAXIMIZE, (style & WS_MAXIMIZEBOX) && !maximised);
    // Close is grayed only by the class style CS_NOCLOSE.
    bool noClose = (GetClassLongPtrW(hwnd, GCL_STYLE) & CS_NOCLOSE) != 0;
    enable(SC_CLOSE, !noClose);
}

} // namespace

void SetMenuBeingMeasured(HMENU menu) { measuredMenu = menu; }

HMENU MenuBeingMeasured() { return measuredMenu; }

void TrackMenuBarByMouse(HWND hwnd, POINT screen)
{
    HMENU bar = BarMenuOf(hwnd);
    // Refuses while a menu already runs on this thread, or for a window of another thread.
    if (!bar || activeTracker || !OwnedByThisThread(hwnd))
        return;
    // The constructor samples the held button, so this press counts as the opening click.
    MenuTracker tracker(hwnd, 0, false);
    tracker.SetBar(bar);
    tracker.StartBar();
    RECT barRect{}, window{};
    std::vector<RECT> items;
    MenuBarLayout(hwnd, &barRect, &items);
    GetWindowRect(hwnd, &window);
    for (std::size_t i = 0; i < items.size(); ++i) {
        RECT r = Offset(items[i], window.left, window.top);
        if (PtInRect(&r, screen))
            tracker.SelectBar(static_cast<int>(i), true, false);
    }
    // A point on no bar item cancels before Run. Run still takes capture briefly, and Finish sends
    // WM_EXITMENULOOP to match StartBar.
    if (tracker.BarIndex() < 0)
        tracker.Cancel();
    tracker.Run(false);
}

void TrackMenuByKey(HWND hwnd, WCHAR key)
{
    if (activeTracker || !OwnedByThisThread(hwnd))
        return;
    // Alt+Space opens the system menu just below the caption's left corner.
    if (key == u' ') {
        RECT caption{};
        CaptionRect(hwnd, &caption);
        TrackSystemMenuAt(hwnd, POINT{caption.left, caption.bottom + 1}, false);
        return;
    }
    HMENU bar = BarMenuOf(hwnd);
    if (!bar)
        return;
    MenuTracker tracker(hwnd, 0, false);
    tracker.SetBar(bar);
    tracker.StartBar();
    // Alt alone highlights the first item; Alt+letter opens the item with that mnemonic.
    if (key == 0)
        tracker.SelectBar(0, false, false);
    else
        tracker.Type(key);
    tracker.Run(false);
}

void TrackSystemMenuAt(HWND hwnd, POINT screen, bool fromIcon)
{
    if (activeTracker || !OwnedByThisThread(hwnd))
        return;
    // Windows without WS_SYSMENU have no system menu to open.
    if (!(GetWindowLongPtrW(hwnd, GWL_STYLE) & WS_SYSMENU))
        return;
    HMENU menu = GetSystemMenu(hwnd, FALSE);
    if (!menu)
        return;
    PrepareSystemMenu(hwnd, menu);
    // TPM_LEFTBUTTON without TPM_RIGHTBUTTON means only a left release chooses. A choice is posted
    // as WM_SYSCOMMAND.
    MenuTracker tracker(hwnd, TPM_LEFTBUTTON, true);
    if (fromIcon)
        tracker.OpenedFromIcon();
    // Sent here directly rather than through Start, with FALSE, so the owner sees a non-popup
    // loop.
    SendMessageW(hwnd, WM_ENTERMENULOOP, FALSE, 0);
    SendMessageW(hwnd, WM_INITMENU, reinterpret_cast<WPARAM>(menu), 0);
    // On failure the loop is cancelled but still run, so Finish sends the matching exit
    // notifications.
    if (!tracker.OpenPopup(menu, screen.x, screen.y, TPM_LEFTALIGN, nullptr, 0))
        tracker.Cancel();
    tracker.Run(false);
}

} // namespace platform::ui

using namespace platform::ui;

BOOL TrackPopupMenu(HMENU menu, UINT flags, int x, int y, int, HWND owner, const RECT*)
{
    // The reserved int and the rectangle are ignored, and no exclusion is passed.
    return TrackPopupMenuEx(menu, flags, x, y, owner, nullptr);
}

BOOL TrackPopupMenuEx(HMENU menu, UINT flags, int x, int y, HWND owner, LPTPMPARAMS params)
{
    if (!IsMenu(menu)) {
        SetLastError(ERROR_INVALID_MENU_HANDLE);
        return FALSE;
    }
    if (!IsWindow(owner)) {
        SetLastError(ERROR_INVALID_WINDOW_HANDLE);
        return FALSE;
    }
    // One menu at a time per thread, and only for a window of this thread.
    if (activeTracker || !OwnedByThisThread(owner)) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    // The exclusion is used only when the caller's structure is large enough to hold it.
    const RECT* exclude = params && params->cbSize >= sizeof(TPMPARAMS) ? &params->rcExclude : nullptr;
    MenuTracker tracker(owner, flags, false);
    // A failed start cancels, yet Run still runs Finish, so WM_ENTERMENULOOP is matched by
    // WM_EXITMENULOOP.
    if (!tracker.Start(menu, x, y, exclude))
        tracker.Cancel();
    UINT chosen = tracker.Run(true);
    // With TPM_RETURNCMD the result is the chosen id, 0 when nothing was chosen. Otherwise TRUE
    // even when the menu was dismissed.
    if (flags & TPM_RETURNCMD)
        return static_cast<BOOL>(chosen);
    return TRUE;
}

BOOL EndMenu()
{
    // FALSE when this thread has no menu running.
    if (!activeTracker)
        return FALSE;
    // Only marks the loop done. It ends when control returns to the loop's next turn, for example
    // after the handler that called this returns.
    activeTracker->Cancel();
    return TRUE;
}
