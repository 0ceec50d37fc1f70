/*
 * Drives the window system the way a user and a test would, through static helpers. Input helpers
 * turn screen points and keys into injected mouse, key and character events. The pump helpers
 * dispatch the calling thread's queued messages. The reading helpers take one of two routes: they
 * send a control its own messages on the calling thread, or they read the shared window and menu
 * tables under the state lock. Message-box answers, the handler, the records and the modal steps
 * all live in the shared answer script and are touched only under its lock, and Reset empties
 * them. Menu picking chains OpenMenus, MenuItems and a click at an item's centre, so it needs a
 * visible popup whose item rectangles are already laid out.
 */
#include "platform/display/TestDriver.h"

#include <algorithm>
#include <mutex>

#include "platform/controls/Controls.h"
#include "platform/desktop/DropFiles.h"
#include "platform/user/AnswerScript.h"
#include "platform/user/InputInjection.h"
#include "platform/user/WindowLifetime.h"
#include "platform/user/MenuPainter.h"
#include "platform/user/MenuTable.h"
#include "platform/user/Messages.h"
#include "platform/user/Threads.h"
#include "platform/user/WindowClass.h"
#include "platform/user/WindowData.h"
#include "platform/user/WindowGeometry.h"
#include "platform/user/WindowSystem.h"
#include "platform/user/WindowTable.h"
#include "platform/user/WindowTree.h"

namespace platform::ui {
namespace {
// The release message is taken to be the one numbered right after the press. This holds for the
// three buttons the header allows: WM_LBUTTONDOWN to WM_LBUTTONUP, and likewise for the right and
// middle buttons.
UINT UpFor(UINT down) { return down + 1; }
} // namespace

void TestDriver::MoveMouse(POINT screen) { InjectMouseMove(screen); }

void TestDriver::Press(UINT buttonDown, POINT screen) { InjectMouseButton(buttonDown, screen); }

void TestDriver::Release(UINT buttonDown, POINT screen) { InjectMouseButton(UpFor(buttonDown), screen); }

// A press and a release at the same point with no move between them, so the window under the point
// gets both with the pointer standing still.
void TestDriver::Click(POINT screen, UINT buttonDown)
{
    Press(buttonDown, screen);
    Release(buttonDown, screen);
}

// No double-click message is sent from here. The effect rests on two press-release pairs arriving
// at one point back to back.
void TestDriver::DoubleClick(POINT screen)
{
    Click(screen);
    Click(screen);
}

void TestDriver::ClickWindow(HWND hwnd)
{
    RECT rect{};
    GetWindowRect(hwnd, &rect);
    // Integer centre of the window rectangle: left 10 and right 21 give x 15. If GetWindowRect
    // fails, the rectangle stays zero and the click lands at (0, 0).
    Click(POINT{(rect.left + rect.right) / 2, (rect.top + rect.bottom) / 2});
}

// Press, a move to the midpoint, a move to the end, then the release there. A window that follows
// the drag thus sees more than one motion step; from (0, 0) to (100, 40) the path passes (50, 20).
void TestDriver::Drag(POINT from, POINT to)
{
    Press(WM_LBUTTONDOWN, from);
    MoveMouse(POINT{(from.x + to.x) / 2, (from.y + to.y) / 2});
    MoveMouse(to);
    Release(WM_LBUTTONDOWN, to);
}

// The client point arrives by value, so ClientToScreen converts the copy and the caller's point is
// untouched.
POINT TestDriver::ScreenPoint(HWND hwnd, POINT client)
{
    ClientToScreen(hwnd, &client);
    return client;
}

void TestDriver::KeyDown(int virtualKey) { InjectKey(virtualKey, true); }

void TestDriver::KeyUp(int virtualKey) { InjectKey(virtualKey, false); }

void TestDriver::PressKey(int virtualKey)
{
    KeyDown(virtualKey);
    KeyUp(virtualKey);
}

void TestDriver::TypeText(std::u16string_view text)
{
    for (char16_t c : text)
        InjectCharacter(c);
}

// PeekMessageW with PM_REMOVE never blocks, so the loop ends as soon as the queue is empty. It
// also ends after limit dispatches, so a window that keeps posting to itself cannot hold a test
// forever.
int TestDriver::PumpUntilIdle(int limit)
{
    int count = 0;
    MSG msg;
    while (count < limit && PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
        if (msg.message == WM_QUIT) {
            // Left for the loop that owns the thread.
            PostQuitMessage(static_cast<int>(msg.wParam));
            // Stopping right after re-posting matters: peeking again would take the same quit back
            // out and loop on it. The quit is not counted in the result.
            break;
        }
        TranslateMessage(&msg);
        DispatchMessageW(&msg);
        ++count;
    }
    return count;
}

// Rounds of pumping and checking, with a wait of at most 20 ms for new input between rounds. An
// answer posted by another thread is therefore seen within about one wait. done is checked before
// the deadline, so a condition that holds on the last round still gives true, and a time-out of 0
// still pumps and checks once.
bool TestDriver::PumpUntil(const std::function<bool()>& done, DWORD timeoutMs)
{
    auto deadline = SteadyClock::now() + std::chrono::milliseconds(timeoutMs);
    for (;;) {
        PumpUntilIdle();
        if (done())
            return true;
        if (SteadyClock::now() >= deadline)
            return false;
        MsgWaitForMultipleObjectsEx(0, nullptr, 20, QS_ALLINPUT, 0);
    }
}

// Answers are appended at the back, and the header says each is used once in order. Three queued
// answers serve the next three message boxes.
void TestDriver::QueueMessageBoxAnswer(int result)
{
    auto& script = TheAnswerScript();
    std::lock_guard guard(script.lock);
    script.answers.push_back(result);
}

// Replaces any earlier handler under the script lock; passing an empty function leaves only the
// queued answers.
void TestDriver::SetMessageBoxHandler(std::function<int(const MessageBoxRecord&)> handler)
{
    auto& script = TheAnswerScript();
    std::lock_guard guard(script.lock);
    script.handler = std::move(handler);
}

// Returns a copy taken under the lock, so the caller can read it while other threads add records.
std::vector<MessageBoxRecord> TestDriver::MessageBoxes()
{
    auto& script = TheAnswerScript();
    std::lock_guard guard(script.lock);
    return script.records;
}

void TestDriver::QueueModalStep(std::function<void(HWND)> step)
{
    auto& script = TheAnswerScript();
    std::lock_guard guard(script.lock);
    script.modalSteps.push_back(std::move(step));
}

std::u16string TestDriver::Text(HWND hwnd)
{
    // A control keeps its own text (an edit field's is not the window's caption), so a window of
    // this thread is asked; another thread's window gives what was last set on it.
    if (IsWindow(hwnd) && GetWindowThreadProcessId(hwnd, nullptr) == GetCurrentThreadId()) {
        // The buffer holds the length plus one for the terminator that WM_GETTEXT writes; a
        // negative length counts as 0. Resizing to the copied count then drops the terminator and
        // any unused tail.
        std::u16string text(static_cast<std::size_t>(std::max<LRESULT>(0, SendMessageW(hwnd, WM_GETTEXTLENGTH, 0, 0))) + 1, u'\0');
        text.resize(static_cast<std::size_t>(
            SendMessageW(hwnd, WM_GETTEXT, static_cast<WPARAM>(text.size()), reinterpret_cast<LPARAM>(text.data()))));
        return text;
    }
    // Another thread's window is not sent a message here; its text is read straight from the
    // window table under the state lock, and an unknown handle gives an empty string.
    StateGuard guard(StateLock());
    Window* window = LookupWindow(hwnd);
    return window ? window->text : std::u16string();
}

std::u16string TestDriver::ClassName(HWND hwnd)
{
    StateGuard guard(StateLock());
    Window* window = LookupWindow(hwnd);
    return window && window->cls ? window->cls->name : std::u16string();
}

bool TestDriver::Visible(HWND hwnd) { return IsWindowVisible(hwnd) != FALSE; }

RECT TestDriver::ScreenRect(HWND hwnd)
{
    RECT rect{};
    GetWindowRect(hwnd, &rect);
    return rect;
}

// Depth-first search of the window tree under the state lock, using a stack of pending handles.
// Handles with no table entry are skipped. Only a WS_CHILD window whose menuOrId equals id
// matches, so an owned popup never matches but its children are still searched. The parent itself
// is never returned.
HWND TestDriver::ChildById(HWND parent, int id)
{
    StateGuard guard(StateLock());
    std::vector<HWND> pending{parent};
    while (!pending.empty()) {
        Window* window = LookupWindow(pending.back());
        pending.pop_back();
        if (!window)
            continue;
        for (HWND child : window->children) {
            Window* w = LookupWindow(child);
            if (w && (w->style & WS_CHILD) && static_cast<int>(w->menuOrId) == id)
                return child;
            pending.push_back(child);
        }
    }
    return nullptr;
}

std::vector<HWND> TestDriver::TopLevelWindows()
{
    StateGuard guard(StateLock());
    // Only direct children of the desktop that are not marked foreign are listed, in the order the
    // desktop keeps them.
    std::vector<HWND> result;
    for (HWND hwnd : DesktopWindow().children)
        if (Window* w = LookupWindow(hwnd); w && !w->foreign)
            result.push_back(hwnd);
    return result;
}

std::vector<HWND> TestDriver::OpenMenus()
{
    // ClassName takes the state lock once for each window here. A popup counts as open only if it
    // is visible and still has a menu attached.
    std::vector<HWND> result;
    for (HWND hwnd : AllWindows())
        if (ClassName(hwnd) == POPUPMENU_CLASS && IsWindowVisible(hwnd) && MenuOfPopupWindow(hwnd))
            result.push_back(hwnd);
    return result;
}

std::vector<TestDriver::MenuItemView> TestDriver::MenuItems(HWND popup)
{
    // The menu handle and the popup's screen origin are read before the state lock is taken; an
    // unknown menu gives an empty list.
    std::vector<MenuItemView> result;
    HMENU handle = MenuOfPopupWindow(popup);
    POINT origin{0, 0};
    ClientToScreen(popup, &origin);
    StateGuard guard(StateLock());
    Menu* menu = LookupMenu(handle);
    if (!menu)
        return result;
    for (std::size_t i = 0; i < menu->items.size(); ++i) {
        const MenuItem& item = menu->items[i];
        MenuItemView view{item.text, item.id, item.type, item.state, item.subMenu, {}};
        // Item rectangles are relative to the popup's client area and are shifted by its origin:
        // origin (200, 100) and item {0, 20, 80, 40} give {200, 120, 280, 140}. An item with no
        // laid-out rectangle keeps an empty one.
        if (i < menu->itemRects.size()) {
            const RECT& r = menu->itemRects[i];
            view.screen = RECT{r.left + origin.x, r.top + origin.y, r.right + origin.x, r.bottom + origin.y};
        }
        result.push_back(view);
    }
    return result;
}

namespace {
void ClickCentre(const RECT& r) { TestDriver::Click(POINT{(r.left + r.right) / 2, (r.top + r.bottom) / 2}); }
} // namespace

// The position counts every item that MenuItems lists, separators included, in the last popup
// OpenMenus returned.
bool TestDriver::PickMenuItem(int position)
{
    auto menus = OpenMenus();
    if (menus.empty())
        return false;
    auto items = MenuItems(menus.back());
    if (position < 0 || position >= static_cast<int>(items.size()))
        return false;
    ClickCentre(items[static_cast<std::size_t>(position)].screen);
    return true;
}

// Popups are searched from the last one returned back to the first, and the first match is
// clicked. Items that open submenus and separators never match, even when their id equals id.
bool TestDriver::PickMenuItemById(UINT id)
{
    auto menus = OpenMenus();
    for (auto it = menus.rbegin(); it != menus.rend(); ++it)
        for (const MenuItemView& item : MenuItems(*it))
            if (!item.subMenu && item.id == id && !(item.type & MFT_SEPARATOR)) {
                ClickCentre(item.screen);
                return true;
            }
    return false;
}

// Item rectangles are relative to the window's top-left corner: a window at (100, 50) with item
// {10, 0, 50, 20} gives (130, 60). With no bar or a position out of range the result is (-1, -1).
POINT TestDriver::MenuBarItemPoint(HWND hwnd, int position)
{
    RECT bar{}, window{};
    std::vector<RECT> items;
    if (!MenuBarLayout(hwnd, &bar, &items) || position < 0 || position >= static_cast<int>(items.size()))
        return POINT{-1, -1};
    GetWindowRect(hwnd, &window);
    const RECT& r = items[static_cast<std::size_t>(position)];
    return POINT{window.left + (r.left + r.right) / 2, window.top + (r.top + r.bottom) / 2};
}

// Clears the answer script under its lock, then turns the fake sleep off for the calling thread
// and releases keys that injection still holds.
void TestDriver::Reset()
{
    auto& script = TheAnswerScript();
    std::lock_guard guard(script.lock);
    script.answers.clear();
    script.handler = nullptr;
    script.records.clear();
    script.modalSteps.clear();
    SetFakeSleep(false);
    ReleaseHeldKeys();
}

bool TestDriver::DropFiles(POINT screen, const std::vector<std::u16string>& paths) { return DropFilesAt(screen, paths); }

} // namespace platform::ui

// The list readers ask the controls by their own messages, as a program would.
namespace platform::ui {
namespace {
// The value LB_ERR and CB_ERR carry; it marks a failed count, length or selection query.
constexpr LRESULT ListError = -1;

// A failing count of -1 makes the loop run zero times, so a window that does not answer gives no
// lines.
template <class TextOf>
std::vector<std::u16string> Lines(HWND hwnd, UINT countMessage, TextOf textOf)
{
    std::vector<std::u16string> lines;
    LRESULT count = SendMessageW(hwnd, countMessage, 0, 0);
    for (LRESULT i = 0; i < count; ++i)
        lines.push_back(textOf(static_cast<WPARAM>(i)));
    return lines;
}

// The length is asked first and the buffer gets one extra unit for the terminator; a failing
// length or copy gives an empty string.
std::u16string LineText(HWND hwnd, UINT lengthMessage, UINT textMessage, WPARAM index)
{
    LRESULT length = SendMessageW(hwnd, lengthMessage, index, 0);
    if (length == ListError || length < 0)
        return {};
    std::u16string text(static_cast<std::size_t>(length) + 1, u'\0');
    LRESULT copied = SendMessageW(hwnd, textMessage, index, reinterpret_cast<LPARAM>(text.data()));
    text.resize(copied > 0 ? static_cast<std::size_t>(copied) : 0);
    return text;
}

// Walks siblings in order; each item is added before its children, which get depth plus one. This
// is the display order: root A with child B, then root C, give A 0, B 1, C 0. A null first item
// ends a level.
void TreeLevel(HWND tree, HTREEITEM first, int depth, std::vector<TestDriver::TreeItemView>& items)
{
    for (HTREEITEM item = first; item;
         item = reinterpret_cast<HTREEITEM>(SendMessageW(tree, TVM_GETNEXTITEM, TVGN_NEXT, reinterpret_cast<LPARAM>(item)))) {
        items.push_back({depth, TestDriver::TreeItemText(tree, item)});
        auto child = reinterpret_cast<HTREEITEM>(SendMessageW(tree, TVM_GETNEXTITEM, TVGN_CHILD, reinterpret_cast<LPARAM>(item)));
        TreeLevel(tree, child, depth + 1, items);
    }
}
} // namespace

std::vector<std::u16string> TestDriver::ListBoxItems(HWND listBox)
{
    return Lines(listBox, LB_GETCOUNT, [&](WPARAM i) { return LineText(listBox, LB_GETTEXTLEN, LB_GETTEXT, i); });
}

std::vector<int> TestDriver::ListBoxSelection(HWND listBox)
{
    // A single-selection list box answers LB_GETSELCOUNT with an error, which is how the two kinds
    // are told apart.
    LRESULT count = SendMessageW(listBox, LB_GETSELCOUNT, 0, 0);
    if (count == ListError) {
        // A single-selection list: its one current line.
        LRESULT current = SendMessageW(listBox, LB_GETCURSEL, 0, 0);
        return current == ListError ? std::vector<int>{} : std::vector<int>{static_cast<int>(current)};
    }
    // For a multi-selection box the buffer is sized from the count and then cut to what
    // LB_GETSELITEMS reports it filled.
    std::vector<int> selected(static_cast<std::size_t>(count));
    LRESULT got = SendMessageW(listBox, LB_GETSELITEMS, static_cast<WPARAM>(count), reinterpret_cast<LPARAM>(selected.data()));
    selected.resize(got > 0 ? static_cast<std::size_t>(got) : 0);
    return selected;
}

std::vector<std::u16string> TestDriver::ComboBoxItems(HWND comboBox)
{
    return Lines(comboBox, CB_GETCOUNT, [&](WPARAM i) { return LineText(comboBox, CB_GETLBTEXTLEN, CB_GETLBTEXT, i); });
}

// CB_GETCURSEL returns -1 when nothing is selected, and that value is passed on as it is.
int TestDriver::ComboBoxSelection(HWND comboBox) { return static_cast<int>(SendMessageW(comboBox, CB_GETCURSEL, 0, 0)); }

std::vector<std::vector<std::u16string>> TestDriver::ListViewRows(HWND listView)
{
    auto header = reinterpret_cast<HWND>(SendMessageW(listView, LVM_GETHEADER, 0, 0));
    // With no header, or a header that reports no columns, the control is read as one column, so
    // every row still gives its item text.
    LRESULT columns = header ? SendMessageW(header, HDM_GETITEMCOUNT, 0, 0) : 1;
    if (columns < 1)
        columns = 1;
    std::vector<std::vector<std::u16string>> rows;
    LRESULT count = SendMessageW(listView, LVM_GETITEMCOUNT, 0, 0);
    for (LRESULT row = 0; row < count; ++row) {
        std::vector<std::u16string> cells;
        for (LRESULT column = 0; column < columns; ++column) {
            // Each cell is read into a 1024-unit zeroed buffer: text longer than that comes back
            // as much as fits, and a failed read gives an empty cell.
            WCHAR text[1024] = {};
            LVITEMW item{};
            item.iSubItem = static_cast<int>(column);
            item.pszText = text;
            item.cchTextMax = 1024;
            SendMessageW(listView, LVM_GETITEMTEXTW, static_cast<WPARAM>(row), reinterpret_cast<LPARAM>(&item));
            cells.emplace_back(text);
        }
        rows.push_back(std::move(cells));
    }
    return rows;
}

std::u16string TestDriver::TreeItemText(HWND tree, HTREEITEM item)
{
    // A zeroed buffer, so an item that cannot be read gives an empty string; longer text is cut to
    // the buffer.
    WCHAR text[1024] = {};
    TVITEMW info{};
    info.mask = TVIF_TEXT;
    info.hItem = item;
    info.pszText = text;
    info.cchTextMax = 1024;
    SendMessageW(tree, TVM_GETITEMW, 0, reinterpret_cast<LPARAM>(&info));
    return text;
}

std::vector<TestDriver::TreeItemView> TestDriver::TreeItems(HWND tree)
{
    std::vector<TreeItemView> items;
    // An empty tree returns a null root, and TreeLevel then adds nothing.
    auto root = reinterpret_cast<HTREEITEM>(SendMessageW(tree, TVM_GETNEXTITEM, TVGN_ROOT, 0));
    TreeLevel(tree, root, 0, items);
    return items;
}

} // namespace platform::ui
