/*
 * Implements the MDICLIENT window class and the default frame and child procedures that work with
 * it. Each client window keeps an MdiClient record in its extra bytes, created on WM_NCCREATE and
 * freed on WM_NCDESTROY; ClientOf fetches it after checking the class name, and the frame and
 * child procedures fall back to DefWindowProcW without one. Activate is the hub: it switches the
 * active child, keeps the maximised look, then lends the frame's menu bar, rebuilds the frame
 * caption and refreshes the Window menu. DefFrameProcW and DefMDIChildProcW route menu commands,
 * sizing, titles, focus, closing and destruction into these helpers, and Leave keeps the children
 * list and their ids dense.
 */
#include "platform/user/Mdi.h"

#include <algorithm>
#include <mutex>
#include <string>
#include <vector>

#include "platform/base/CString.h"
#include "platform/gdi/GdiTypes.h"
#include "platform/user/User.h"

namespace {

// Offset between cascaded windows; with eight positions the largest offset is 7 * 20 = 140.
constexpr int CascadeStep = 20;
// Children past the ninth are still numbered but get no menu entry.
constexpr UINT WindowMenuListed = 9; // further children are not listed in the "Window" menu
// Standard virtual-key codes, used by TranslateMDISysAccel.
constexpr WPARAM VkF4 = 0x73, VkF6 = 0x75, VkControl = 0x11, VkShift = 0x10;

struct MdiClient {
    HWND frame = nullptr;
    HMENU windowMenu = nullptr;
    UINT idFirstChild = 0;
    // Leave and ForgetChild close up the gaps, so the ids stay dense.
    std::vector<HWND> children; // in window-number order: child i has id idFirstChild + i
    // Null when no child is active.
    HWND active = nullptr;
    // The frame's own title, kept while a maximised child adds its own to the caption.
    std::u16string frameTitle;
    // Tells an empty title apart from one not yet read.
    bool frameTitleKnown = false;
    // The frame menu that carries a maximised child's system menu and buttons.
    HMENU lentMenu = nullptr;
    // The child whose system menu and buttons sit in lentMenu, or null.
    HWND lentChild = nullptr;
    // Position in the cascade of default-placed children, from 0 to 7.
    int cascade = 0;
};

MdiClient* ClientOf(HWND client)
{
    if (!client)
        return nullptr;
    // Only the MDICLIENT class has its extra bytes read as an MdiClient record.
    WCHAR name[16] = {};
    GetClassNameW(client, name, 16);
    if (std::u16string_view(name) != u"MDICLIENT")
        return nullptr;
    return reinterpret_cast<MdiClient*>(GetWindowLongPtrW(client, 0));
}

std::u16string TextOf(HWND hwnd)
{
    int length = GetWindowTextLengthW(hwnd);
    // One more character for the terminator, trimmed off after the copy.
    std::u16string text(static_cast<std::size_t>(length) + 1, u'\0');
    GetWindowTextW(hwnd, text.data(), length + 1);
    text.resize(static_cast<std::size_t>(length));
    return text;
}

bool Maximized(HWND hwnd) { return hwnd && IsZoomed(hwnd); }

// The frame's caption: its own title, followed by the maximised active child's in brackets.
void UpdateFrameTitle(MdiClient& state)
{
    if (!state.frame)
        return;
    // The frame's own title is read only once, on first need; later changes come through
    // DefFrameProcW's WM_SETTEXT.
    if (!state.frameTitleKnown) {
        state.frameTitle = TextOf(state.frame);
        state.frameTitleKnown = true;
    }
    std::u16string title = state.frameTitle;
    if (Maximized(state.active)) {
        std::u16string child = TextOf(state.active);
        // A frame titled "Editor" with child "Doc1" shows "Editor - [Doc1]"; an empty frame title
        // gives "[Doc1]"; a child with no title adds nothing.
        if (!child.empty())
            title += title.empty() ? u"[" + child + u"]" : u" - [" + child + u"]";
    }
    // Set through DefWindowProcW, so DefFrameProcW does not store the composed caption as the
    // frame's own title; the text is set only when it differs.
    if (TextOf(state.frame) != title)
        DefWindowProcW(state.frame, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(title.c_str()));
}

void TakeBackMenuBar(MdiClient& state)
{
    HMENU menu = state.lentMenu;
    // A destroyed menu has nothing to take back; only the record is cleared.
    if (!menu || !IsMenu(menu)) {
        state.lentMenu = nullptr;
        state.lentChild = nullptr;
        return;
    }
    // The lent items are the first (a sub-menu) and the three caption buttons at the end.
    int count = GetMenuItemCount(menu);
    // Each button is searched from the end and must match by id, bitmap type and MdiMenuGlyph, so
    // an ordinary item with the same id stays.
    for (UINT id : {SC_CLOSE, SC_RESTORE, SC_MINIMIZE})
        for (int i = count - 1; i >= 0; --i) {
            MENUITEMINFOW info{};
            info.cbSize = sizeof info;
            info.fMask = MIIM_ID | MIIM_TYPE;
            // dwTypeData holds the bitmap handle for bitmap items.
            if (GetMenuItemInfoW(menu, static_cast<UINT>(i), TRUE, &info) && info.wID == id && (info.fType & MFT_BITMAP)
                && platform::ui::MdiMenuGlyph(reinterpret_cast<HBITMAP>(info.dwTypeData)) > 0) {
                RemoveMenu(menu, static_cast<UINT>(i), MF_BYPOSITION);
                --count;
                break;
            }
        }
    // The first item is removed only if it is the lent child's system menu.
    if (count > 0 && GetSubMenu(menu, 0) == GetSystemMenu(state.lentChild, FALSE))
        RemoveMenu(menu, 0, MF_BYPOSITION);
    state.lentMenu = nullptr;
    state.lentChild = nullptr;
    DrawMenuBar(state.frame);
}

// A maximised active child's system menu opens from the left end of the frame's menu bar and its
// buttons sit at the right end, since its own caption lies outside the client.
void LendMenuBar(MdiClient& state)
{
    HWND child = Maximized(state.active) ? state.active : nullptr;
    HMENU menu = state.frame ? GetMenu(state.frame) : nullptr;
    // Nothing has changed, so no items are moved and the bar is not redrawn.
    if (state.lentChild == child && state.lentMenu == menu)
        return;
    // Items of an earlier loan go first, so at most one child's items are in a bar.
    TakeBackMenuBar(state);
    if (!child || !menu)
        return;
    HMENU system = GetSystemMenu(child, FALSE);
    if (!system)
        return;
    // The child's system menu becomes the first item of the bar, shown as the system-menu bitmap.
    InsertMenuW(menu, 0, MF_BYPOSITION | MF_POPUP | MF_BITMAP, reinterpret_cast<UINT_PTR>(system),
                reinterpret_cast<LPCWSTR>(HBMMENU_SYSTEM));
    // MF_HELP places the three caption buttons at the right end of the bar.
    AppendMenuW(menu, MF_BITMAP | MF_HELP, SC_MINIMIZE, reinterpret_cast<LPCWSTR>(HBMMENU_MBAR_MINIMIZE));
    AppendMenuW(menu, MF_BITMAP | MF_HELP, SC_RESTORE, reinterpret_cast<LPCWSTR>(HBMMENU_MBAR_RESTORE));
    AppendMenuW(menu, MF_BITMAP | MF_HELP, SC_CLOSE, reinterpret_cast<LPCWSTR>(HBMMENU_MBAR_CLOSE));
    state.lentMenu = menu;
    state.lentChild = child;
    DrawMenuBar(state.frame);
}

void RefreshWindowMenu(MdiClient& state)
{
    HMENU menu = state.windowMenu;
    if (!menu || !IsMenu(menu))
        return;
    // Our entries: the children's ids, after one separator of our own.
    for (int i = GetMenuItemCount(menu) - 1; i >= 0; --i) {
        // Going from the end keeps the positions of items not yet checked valid; only ids of the
        // first nine children are ours.
        UINT id = GetMenuItemID(menu, i);
        if (id >= state.idFirstChild && id < state.idFirstChild + WindowMenuListed)
            DeleteMenu(menu, static_cast<UINT>(i), MF_BYPOSITION);
    }
    int count = GetMenuItemCount(menu);
    // A trailing separator is reused rather than added twice.
    bool separator = count > 0 && (GetMenuState(menu, static_cast<UINT>(count - 1), MF_BYPOSITION) & MF_SEPARATOR);
    std::vector<HWND> listed;
    for (HWND child : state.children)
        if (IsWindowVisible(child) && listed.size() < WindowMenuListed)
            listed.push_back(child);
    // With no visible child the list is empty and the trailing separator goes too.
    if (listed.empty()) {
        if (separator)
            DeleteMenu(menu, static_cast<UINT>(count - 1), MF_BYPOSITION);
        return;
    }
    if (!separator)
        AppendMenuW(menu, MF_SEPARATOR, 0, nullptr);
    for (std::size_t i = 0; i < listed.size(); ++i) {
        std::u16string text = u"&";
        // Mnemonics run "&1" to "&9", one per listed child.
        text += static_cast<char16_t>(u'1' + i);
        text += u' ';
        text += TextOf(listed[i]);
        // The id comes from the child's place in children, not in the list: with children [hidden
        // A, B], B is shown as "&1 B" with id idFirstChild + 1.
        UINT id = state.idFirstChild + static_cast<UINT>(std::find(state.children.begin(), state.children.end(),
                                                                   listed[i]) - state.children.begin());
        AppendMenuW(menu, MF_STRING | (listed[i] == state.active ? MF_CHECKED : 0), id, text.c_str());
    }
}

void Activate(HWND client, MdiClient& state, HWND child)
{
    // A window not among the children is ignored; null deactivates every child.
    if (child && std::find(state.children.begin(), state.children.end(), child) == state.children.end())
        return;
    HWND old = state.active;
    if (old == child)
        return;
    // Switching keeps the maximised look: the new child is maximised as the old one is restored.
    bool keepMaximized = Maximized(old) && child;
    state.active = child;
    if (old && IsWindow(old)) {
        // The old child is told first, with old and new children in WM_MDIACTIVATE's wParam and
        // lParam.
        SendMessageW(old, WM_NCACTIVATE, FALSE, 0);
        SendMessageW(old, WM_MDIACTIVATE, reinterpret_cast<WPARAM>(old), reinterpret_cast<LPARAM>(child));
    }
    if (child) {
        if (keepMaximized && !Maximized(child)) {
            ShowWindow(child, SW_SHOWMAXIMIZED);
            // The old child is restored without activation once the new one is maximised.
            if (IsWindow(old) && Maximized(old))
                ShowWindow(old, SW_SHOWNOACTIVATE);
        }
        // The new child goes to the top of the z-order without taking activation from the frame.
        SetWindowPos(child, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
        SendMessageW(child, WM_NCACTIVATE, TRUE, 0);
        SendMessageW(child, WM_MDIACTIVATE, reinterpret_cast<WPARAM>(old), reinterpret_cast<LPARAM>(child));
        HWND focus = GetFocus();
        // Focus moves to the child only while the frame is active and focus is not already inside
        // it.
        if (state.frame && GetActiveWindow() == state.frame && !(focus && IsChild(child, focus)))
            SetFocus(child);
    } else if (HWND focus = GetFocus(); focus && (focus == client || IsChild(client, focus)) && state.frame) {
        // With no child active, focus inside the client falls back to the client itself.
        SetFocus(client);
    }
    // Menu bar, caption and Window menu are brought up to date after every switch, in that order.
    LendMenuBar(state);
    UpdateFrameTitle(state);
    RefreshWindowMenu(state);
}

// The next (or previous) visible child after `from` in the z-order of the client's children.
HWND Neighbour(HWND client, HWND from, bool previous)
{
    std::vector<HWND> order;
    // The client's children, top of the z-order first.
    for (HWND h = GetWindow(client, GW_CHILD); h; h = GetWindow(h, GW_HWNDNEXT))
        order.push_back(h);
    if (order.empty())
        return nullptr;
    auto it = std::find(order.begin(), order.end(), from);
    // A start window not among them counts as the topmost.
    std::size_t start = it == order.end() ? 0 : static_cast<std::size_t>(it - order.begin());
    std::size_t n = order.size();
    // "Next" brings up the window below the active one; "previous" the bottom-most.
    for (std::size_t step = 1; step <= n; ++step) {
        // With 4 windows and start 1, next tries 2, 3, 0, 1 and previous tries 0, 3, 2, 1.
        std::size_t index = previous ? (start + n * 2 - step) % n : (start + step) % n;
        HWND candidate = order[index];
        // Hidden or disabled windows are passed over, as is the start window.
        if (candidate != from && IsWindowVisible(candidate) && IsWindowEnabled(candidate))
            return candidate;
    }
    return nullptr;
}

HWND CreateChild(HWND client, MdiClient& state, const MDICREATESTRUCTW* create)
{
    if (!create)
        return nullptr;
    DWORD style = create->style;
    // Unless the client has MDIS_ALLCHILDSTYLES, every child gets the overlapped-window frame.
    if (!(GetWindowLongW(client, GWL_STYLE) & MDIS_ALLCHILDSTYLES))
        style |= WS_OVERLAPPEDWINDOW;
    // A child is always WS_CHILD and never popup or disabled.
    style = (style | WS_CHILD | WS_CLIPSIBLINGS | WS_CLIPCHILDREN) & ~(WS_POPUP | WS_DISABLED);
    bool visible = (style & WS_VISIBLE) != 0;
    // A child created while the active one is maximised is maximised too.
    bool maximize = (style & WS_MAXIMIZE) || Maximized(state.active);
    // Visibility and size state are not given to CreateWindowExW but applied with ShowWindow
    // afterwards.
    style &= ~(WS_VISIBLE | WS_MAXIMIZE | WS_MINIMIZE);
    RECT area{};
    GetClientRect(client, &area);
    int x = create->x, y = create->y, cx = create->cx, cy = create->cy;
    if (x == CW_USEDEFAULT) {
        // Default places cascade, e.g. the third default child goes to (40, 40); the ninth starts
        // again at (0, 0).
        x = y = state.cascade * CascadeStep;
        state.cascade = (state.cascade + 1) % 8;
    }
    if (cx == CW_USEDEFAULT) {
        // Default size is three quarters of the client, at least 100 by 60; an 800 by 600 client
        // gives 600 by 450.
        cx = std::max<int>(100, (area.right - area.left) * 3 / 4);
        cy = std::max<int>(60, (area.bottom - area.top) * 3 / 4);
    }
    // Numbers are given in creation order and closed up when a child goes.
    UINT id = state.idFirstChild + static_cast<UINT>(state.children.size());
    HWND child = CreateWindowExW(WS_EX_MDICHILD, create->szClass, create->szTitle, style, x, y, cx, cy, client,
                                 reinterpret_cast<HMENU>(static_cast<UINT_PTR>(id)),
                                 static_cast<HINSTANCE>(create->hOwner), const_cast<MDICREATESTRUCTW*>(create));
    if (!child)
        return nullptr;
    // The window may have been destroyed during its own creation.
    if (!IsWindow(child))
        return nullptr;
    // The child is added only once, however creation went.
    if (std::find(state.children.begin(), state.children.end(), child) == state.children.end())
        state.children.push_back(child);
    if (visible) {
        ShowWindow(child, maximize ? SW_SHOWMAXIMIZED : SW_SHOW);
        Activate(client, state, child);
    } else {
        // A hidden child is not activated; only the Window menu is refreshed.
        RefreshWindowMenu(state);
    }
    return child;
}

void ForgetChild(MdiClient& state, HWND child)
{
    auto it = std::find(state.children.begin(), state.children.end(), child);
    if (it == state.children.end())
        return;
    state.children.erase(it);
    // Ids are renumbered to match positions: with ids 100, 101, 102, removing the second makes the
    // third 101.
    for (std::size_t i = 0; i < state.children.size(); ++i)
        SetWindowLongPtrW(state.children[i], GWLP_ID, static_cast<LONG_PTR>(state.idFirstChild + i));
}

// A child going away: the next visible one becomes active, the numbers close up.
void Leave(HWND client, MdiClient& state, HWND child)
{
    if (std::find(state.children.begin(), state.children.end(), child) == state.children.end())
        return;
    if (state.active == child) {
        // The next visible child in z-order takes over.
        if (HWND next = Neighbour(client, child, false))
            Activate(client, state, next);
        // No successor took over: the menu bar is taken back, active is cleared and the child is
        // told it lost activation with lParam 0.
        if (state.active == child) {
            if (state.lentChild == child)
                TakeBackMenuBar(state);
            state.active = nullptr;
            SendMessageW(child, WM_MDIACTIVATE, reinterpret_cast<WPARAM>(child), 0);
        }
    }
    // A lent child that is not the active one still gets its items taken back.
    if (state.lentChild == child)
        TakeBackMenuBar(state);
    ForgetChild(state, child);
    UpdateFrameTitle(state);
    RefreshWindowMenu(state);
}

void DestroyChild(HWND client, MdiClient& state, HWND child)
{
    if (std::find(state.children.begin(), state.children.end(), child) == state.children.end())
        return;
    // Leave runs before DestroyWindow, so the Leave in WM_DESTROY finds the child gone and does
    // nothing.
    Leave(client, state, child);
    DestroyWindow(child);
}

std::vector<HWND> Arrangeable(MdiClient& state, bool skipDisabled)
{
    std::vector<HWND> list;
    for (HWND child : state.children)
        if (IsWindowVisible(child) && !IsIconic(child) && (!skipDisabled || IsWindowEnabled(child)))
            list.push_back(child);
    return list;
}

void Tile(HWND client, MdiClient& state, UINT how)
{
    // A maximised child is restored first so it can be placed like the others.
    if (Maximized(state.active))
        ShowWindow(state.active, SW_SHOWNORMAL);
    std::vector<HWND> list = Arrangeable(state, (how & MDITILE_SKIPDISABLED) != 0);
    if (list.empty())
        return;
    RECT area{};
    GetClientRect(client, &area);
    int n = static_cast<int>(list.size());
    // Columns side by side (vertical tiling), or rows one above the other.
    int columns = 1, rows = 1;
    // Vertical tiling adds columns, horizontal tiling rows, so the result is a single row or a
    // single column; 3 windows in a 600-wide client give 3 columns of 200.
    while (columns * rows < n)
        (how & MDITILE_HORIZONTAL) ? ++rows : ++columns;
    // Integer division leaves any remainder of the client uncovered.
    int width = (area.right - area.left) / columns, height = (area.bottom - area.top) / rows;
    for (int i = 0; i < n; ++i) {
        int col = (how & MDITILE_HORIZONTAL) ? 0 : i % columns;
        int row = (how & MDITILE_HORIZONTAL) ? i % rows : 0;
        SetWindowPos(list[static_cast<std::size_t>(i)], nullptr, col * width, row * height, width, height,
                     SWP_NOZORDER | SWP_NOACTIVATE);
    }
}

void Cascade(HWND client, MdiClient& state, UINT how)
{
    if (Maximized(state.active))
        ShowWindow(state.active, SW_SHOWNORMAL);
    std::vector<HWND> list = Arrangeable(state, (how & MDITILE_SKIPDISABLED) != 0);
    RECT area{};
    GetClientRect(client, &area);
    int width = std::max<int>(100, (area.right - area.left) * 3 / 4);
    int height = std::max<int>(60, (area.bottom - area.top) * 3 / 4);
    // The active child ends on top, last in the cascade.
    std::stable_partition(list.begin(), list.end(), [&](HWND h) { return h != state.active; });
    // The active child has been moved to the end, the others keeping their order, so it is placed
    // last and ends on top.
    for (std::size_t i = 0; i < list.size(); ++i) {
        // Offsets repeat every eight windows.
        int offset = static_cast<int>(i % 8) * CascadeStep;
        // Each window goes to the top in turn, so later ones overlap earlier ones.
        SetWindowPos(list[i], HWND_TOP, offset, offset, width, height, SWP_NOACTIVATE);
    }
}

LRESULT CALLBACK MdiClientProc(HWND client, UINT message, WPARAM wParam, LPARAM lParam)
{
    // Null until WM_NCCREATE stores the record and again after WM_NCDESTROY.
    auto* state = reinterpret_cast<MdiClient*>(GetWindowLongPtrW(client, 0));
    switch (message) {
    case WM_NCCREATE: {
        auto* created = new MdiClient;
        created->frame = GetParent(client);
        // The CLIENTCREATESTRUCT passed on creation gives the Window menu and the first child id;
        // without it both stay empty.
        if (auto* cs = reinterpret_cast<CREATESTRUCTW*>(lParam); cs && cs->lpCreateParams) {
            auto* ccs = static_cast<CLIENTCREATESTRUCT*>(cs->lpCreateParams);
            created->windowMenu = static_cast<HMENU>(ccs->hWindowMenu);
            created->idFirstChild = ccs->idFirstChild;
        }
        SetWindowLongPtrW(client, 0, reinterpret_cast<LONG_PTR>(created));
        break;
    }
    case WM_NCDESTROY:
        // The slot is cleared before the record is freed, so any later message sees null and goes
        // to DefWindowProcW.
        SetWindowLongPtrW(client, 0, 0);
        delete state;
        state = nullptr;
        break;
    default:
        break;
    }
    // Without a record, every message gets plain default handling.
    if (!state)
        return DefWindowProcW(client, message, wParam, lParam);
    switch (message) {
    case WM_MDICREATE:
        // Returns the new child's handle, or 0 if creation failed.
        return reinterpret_cast<LRESULT>(CreateChild(client, *state, reinterpret_cast<MDICREATESTRUCTW*>(lParam)));
    case WM_MDIDESTROY:
        DestroyChild(client, *state, reinterpret_cast<HWND>(wParam));
        return 0;
    case WM_MDIACTIVATE:
        Activate(client, *state, reinterpret_cast<HWND>(wParam));
        return 0;
    case WM_MDINEXT: {
        // wParam names the window to step from; 0 means the active child.
        HWND from = wParam ? reinterpret_cast<HWND>(wParam) : state->active;
        // A nonzero lParam steps to the previous window instead of the next.
        HWND next = Neighbour(client, from, lParam != 0);
        if (next && next != state->active) {
            // The one left behind goes to the bottom, so repeated steps visit every child.
            HWND left = state->active;
            Activate(client, *state, next);
            // Sending the old child to the bottom happens only on forward steps.
            if (left && lParam == 0 && IsWindow(left))
                SetWindowPos(left, HWND_BOTTOM, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
        }
        return 0;
    }
    case WM_MDIMAXIMIZE:
        // Only the client's own children are maximised or restored.
        if (std::find(state->children.begin(), state->children.end(), reinterpret_cast<HWND>(wParam))
            != state->children.end())
            ShowWindow(reinterpret_cast<HWND>(wParam), SW_SHOWMAXIMIZED);
        return 0;
    case WM_MDIRESTORE:
        if (std::find(state->children.begin(), state->children.end(), reinterpret_cast<HWND>(wParam))
            != state->children.end())
            ShowWindow(reinterpret_cast<HWND>(wParam), SW_RESTORE);
        return 0;
    case WM_MDIGETACTIVE:
        // lParam, when given, points to a BOOL that receives whether the active child is
        // maximised.
        if (lParam)
            *reinterpret_cast<BOOL*>(lParam) = Maximized(state->active) ? TRUE : FALSE;
        return reinterpret_cast<LRESULT>(state->active);
    case WM_MDISETMENU: {
        // The frame's previous menu is the result, whether or not it is replaced.
        HMENU old = state->frame ? GetMenu(state->frame) : nullptr;
        // Before a new bar replaces the old one, the lent items are taken back from the old one.
        if (wParam && state->frame && reinterpret_cast<HMENU>(wParam) != old) {
            TakeBackMenuBar(*state);
            SetMenu(state->frame, reinterpret_cast<HMENU>(wParam));
        }
        if (lParam && reinterpret_cast<HMENU>(lParam) != state->windowMenu) {
            HMENU previous = state->windowMenu;
            // The old Window menu is kept aside while the new one is not yet set.
            state->windowMenu = nullptr;
            if (previous && IsMenu(previous)) {
                // The old "Window" menu loses its list of children.
                std::swap(state->windowMenu, previous);
                // With the old menu in place and an empty children list, RefreshWindowMenu strips
                // the child entries and trailing separator from it, and both are then restored.
                std::vector<HWND> keep;
                keep.swap(state->children);
                RefreshWindowMenu(*state);
                keep.swap(state->children);
                std::swap(state->windowMenu, previous);
            }
            state->windowMenu = reinterpret_cast<HMENU>(lParam);
        }
        LendMenuBar(*state);
        RefreshWindowMenu(*state);
        return reinterpret_cast<LRESULT>(old);
    }
    case WM_MDIREFRESHMENU:
        LendMenuBar(*state);
        RefreshWindowMenu(*state);
        return reinterpret_cast<LRESULT>(state->frame ? GetMenu(state->frame) : nullptr);
    case WM_MDITILE:
        Tile(client, *state, static_cast<UINT>(wParam));
        return TRUE;
    case WM_MDICASCADE:
        Cascade(client, *state, static_cast<UINT>(wParam));
        return TRUE;
    // Icon arrangement does nothing here and answers 0.
    case WM_MDIICONARRANGE:
        return 0;
    case WM_SIZE:
        // Showing it maximised again fits the active child to the client's new size.
        if (Maximized(state->active)) {
            RECT area{};
            GetClientRect(client, &area);
            ShowWindow(state->active, SW_SHOWMAXIMIZED);
        }
        break;
    case WM_SETFOCUS:
        // Focus given to the client passes on to a visible, non-minimised active child.
        if (state->active && IsWindowVisible(state->active) && !IsIconic(state->active))
            SetFocus(state->active);
        return 0;
    case WM_PARENTNOTIFY:
        // A click on an inactive child (or anything inside it) activates that child.
        if (LOWORD(wParam) == WM_LBUTTONDOWN || LOWORD(wParam) == WM_RBUTTONDOWN) {
            // The words are sign-extended, so negative coordinates survive.
            POINT point{static_cast<short>(LOWORD(lParam)), static_cast<short>(HIWORD(lParam))};
            // Picks the direct child of the client under the click, whatever descendant was
            // pressed.
            HWND hit = ChildWindowFromPoint(client, point);
            if (hit && hit != client && hit != state->active)
                Activate(client, *state, hit);
        }
        return 0;
    default:
        break;
    }
    return DefWindowProcW(client, message, wParam, lParam);
}

} // namespace

namespace platform::ui {

void RegisterMdiClientClass()
{
    // The class is registered once per process, however often this is called.
    static std::once_flag once;
    std::call_once(once, [] {
        WNDCLASSEXW info{};
        info.cbSize = sizeof info;
        info.lpfnWndProc = &MdiClientProc;
        // The extra bytes hold the pointer to the client's MdiClient record at offset 0.
        info.cbWndExtra = sizeof(void*);
        info.hCursor = LoadCursorW(nullptr, IDC_ARROW);
        // System-colour brushes are given as colour index plus one.
        info.hbrBackground = reinterpret_cast<HBRUSH>(static_cast<UINT_PTR>(COLOR_APPWORKSPACE + 1));
        info.lpszClassName = u"MDICLIENT";
        RegisterClassExW(&info);
    });
}

void MdiChildPressed(HWND target)
{
    // Walks up from the pressed window to the first MDI child among its ancestors.
    for (HWND hwnd = target; hwnd; hwnd = GetParent(hwnd)) {
        if (!(GetWindowLongW(hwnd, GWL_EXSTYLE) & WS_EX_MDICHILD))
            continue;
        HWND client = GetParent(hwnd);
        if (MdiClient* state = ClientOf(client); state && state->active != hwnd)
            Activate(client, *state, hwnd);
        // Stops at the first MDI child found, whether or not it was activated.
        return;
    }
}

int MdiMenuGlyph(HBITMAP bitmap)
{
    // The system-menu bitmap gives -1, the three button bitmaps positive values, anything else 0;
    // TakeBackMenuBar removes only items with a positive value.
    if (bitmap == HBMMENU_SYSTEM)
        return -1;
    if (bitmap == HBMMENU_MBAR_MINIMIZE)
        return static_cast<int>(DFCS_CAPTIONMIN) + 0x100;
    if (bitmap == HBMMENU_MBAR_RESTORE)
        return static_cast<int>(DFCS_CAPTIONRESTORE) + 0x100;
    if (bitmap == HBMMENU_MBAR_CLOSE)
        return static_cast<int>(DFCS_CAPTIONCLOSE) + 0x100;
    return 0;
}

} // namespace platform::ui

LRESULT DefFrameProcW(HWND frame, HWND client, UINT message, WPARAM wParam, LPARAM lParam)
{
    MdiClient* state = ClientOf(client);
    if (!state)
        return DefWindowProcW(frame, message, wParam, lParam);
    switch (message) {
    case WM_COMMAND: {
        UINT id = LOWORD(wParam);
        // An id in the children's range picks a child by position: with idFirstChild 100, id 102
        // picks the third child.
        if (id >= state->idFirstChild && id < state->idFirstChild + state->children.size()) {
            HWND child = state->children[id - state->idFirstChild];
            // A minimised child is restored before it is activated.
            if (IsIconic(child))
                ShowWindow(child, SW_RESTORE);
            Activate(client, *state, child);
            return 0;
        }
        // A system command of the maximised child's buttons or system menu in the frame's bar.
        if (id >= 0xF000) {
            // The command goes to the active child as WM_SYSCOMMAND, which DefMDIChildProcW
            // handles.
            if (state->active) {
                SendMessageW(state->active, WM_SYSCOMMAND, id, lParam);
                return 0;
            }
            // With no active child, the command gets default handling.
            break;
        }
        break;
    }
    case WM_SETTEXT: {
        // The frame's own title is recorded, so later captions are built from it.
        state->frameTitle = lParam ? reinterpret_cast<LPCWSTR>(lParam) : u"";
        state->frameTitleKnown = true;
        // Without a maximised child the default procedure sets the text as given.
        if (!Maximized(state->active))
            break;
        // With a maximised child the composed caption is set instead and the default is skipped.
        UpdateFrameTitle(*state);
        return TRUE;
    }
    case WM_SETFOCUS:
        // Focus goes to the client, which passes it to the active child.
        SetFocus(client);
        return 0;
    case WM_SIZE: {
        // A minimised frame leaves the client's size alone.
        if (wParam == SIZE_MINIMIZED)
            break;
        // A frame without bars gives its whole client to the MDI client.
        RECT area{};
        GetClientRect(frame, &area);
        // Client area starts at (0, 0), so its right and bottom are its width and height.
        MoveWindow(client, 0, 0, area.right, area.bottom, TRUE);
        return 0;
    }
    default:
        break;
    }
    return DefWindowProcW(frame, message, wParam, lParam);
}

LRESULT DefMDIChildProcW(HWND child, UINT message, WPARAM wParam, LPARAM lParam)
{
    HWND client = GetParent(child);
    MdiClient* state = ClientOf(client);
    if (!state)
        return DefWindowProcW(child, message, wParam, lParam);
    switch (message) {
    case WM_GETMINMAXINFO: {
        // The default values are filled in first and then the maximised size is overridden.
        LRESULT result = DefWindowProcW(child, message, wParam, lParam);
        // Maximised, the client area fills the MDI client: frame and caption lie outside it.
        RECT area{};
        GetClientRect(client, &area);
        RECT frame = area;
        // Growing the client rectangle by the child's frame makes the maximised position negative,
        // putting border and caption beyond the client's edges.
        AdjustWindowRectEx(&frame, static_cast<DWORD>(GetWindowLongW(child, GWL_STYLE)), FALSE,
                           static_cast<DWORD>(GetWindowLongW(child, GWL_EXSTYLE)));
        auto* info = reinterpret_cast<MINMAXINFO*>(lParam);
        info->ptMaxPosition = POINT{frame.left, frame.top};
        info->ptMaxSize = POINT{frame.right - frame.left, frame.bottom - frame.top};
        // The tracking limit is raised to at least the maximised size so maximising is not
        // clipped.
        info->ptMaxTrackSize.x = std::max(info->ptMaxTrackSize.x, info->ptMaxSize.x);
        info->ptMaxTrackSize.y = std::max(info->ptMaxTrackSize.y, info->ptMaxSize.y);
        return result;
    }
    case WM_SIZE: {
        LRESULT result = DefWindowProcW(child, message, wParam, lParam);
        // Maximising a child that is not active activates it.
        if (wParam == SIZE_MAXIMIZED && state->active != child)
            Activate(client, *state, child);
        // Any size change, maximising or restoring, updates the lent menu items and the caption.
        LendMenuBar(*state);
        UpdateFrameTitle(*state);
        return result;
    }
    case WM_SETTEXT: {
        LRESULT result = DefWindowProcW(child, message, wParam, lParam);
        // A new child title shows in the frame caption when maximised and in the Window menu.
        UpdateFrameTitle(*state);
        RefreshWindowMenu(*state);
        return result;
    }
    case WM_CHILDACTIVATE:
        Activate(client, *state, child);
        return 0;
    case WM_MOUSEACTIVATE:
        if (state->active != child)
            Activate(client, *state, child);
        // A click on a child always activates it.
        return MA_ACTIVATE;
    case WM_SETFOCUS:
        if (state->active != child)
            Activate(client, *state, child);
        break;
    case WM_NCACTIVATE:
    case WM_NCPAINT: {
        // Only the active child shows an active caption, and only while its frame is active.
        HWND top = GetAncestor(child, GA_ROOT);
        // Both messages draw the caption from this rule rather than from the flag they carry.
        bool on = state->active == child && top && GetActiveWindow() == top;
        // wParam decides how the caption is drawn; lParam 0 is passed.
        DefWindowProcW(child, WM_NCACTIVATE, on ? TRUE : FALSE, 0);
        return message == WM_NCACTIVATE ? TRUE : 0;
    }
    case WM_SYSCOMMAND:
        // The low four bits of a system command are masked off before it is matched.
        switch (wParam & 0xFFF0) {
        case SC_CLOSE:
            // Close goes through WM_CLOSE, which the child may handle itself.
            SendMessageW(child, WM_CLOSE, 0, 0);
            return 0;
        case SC_NEXTWINDOW:
            SendMessageW(client, WM_MDINEXT, 0, 0);
            return 0;
        case SC_PREVWINDOW:
            // lParam 1 asks the client for the previous child.
            SendMessageW(client, WM_MDINEXT, 0, 1);
            return 0;
        case SC_MAXIMIZE:
            ShowWindow(child, SW_SHOWMAXIMIZED);
            return 0;
        case SC_RESTORE:
            ShowWindow(child, SW_SHOWNORMAL);
            LendMenuBar(*state);
            UpdateFrameTitle(*state);
            return 0;
        default:
            break;
        }
        break;
    case WM_CLOSE:
        // The client destroys the child, so its list, ids and activation are updated first.
        SendMessageW(client, WM_MDIDESTROY, reinterpret_cast<WPARAM>(child), 0);
        return 0;
    case WM_DESTROY:
        // A child destroyed directly is taken out of the client's books as WM_MDIDESTROY would.
        Leave(client, *state, child);
        break;
    default:
        break;
    }
    return DefWindowProcW(child, message, wParam, lParam);
}

BOOL TranslateMDISysAccel(HWND client, LPMSG msg)
{
    MdiClient* state = ClientOf(client);
    // Nothing is translated without an MDI client, a message or an active child.
    if (!state || !msg || !state->active)
        return FALSE;
    if (msg->message != WM_KEYDOWN && msg->message != WM_SYSKEYDOWN)
        return FALSE;
    // Control must be held, read from the sync table as of this message.
    if (!(GetKeyState(static_cast<int>(VkControl)) & 0x8000))
        return FALSE;
    WPARAM command = 0;
    // Ctrl+F4 closes, Ctrl+F6 goes to the next child and Ctrl+Shift+F6 to the previous one; other
    // keys are not translated.
    if (msg->wParam == VkF4)
        command = SC_CLOSE;
    else if (msg->wParam == VkF6)
        command = (GetKeyState(static_cast<int>(VkShift)) & 0x8000) ? SC_PREVWINDOW : SC_NEXTWINDOW;
    else
        return FALSE;
    // Sent to the active child, whose DefMDIChildProcW turns it into a close or a WM_MDINEXT; TRUE
    // tells the caller the key was used.
    SendMessageW(state->active, WM_SYSCOMMAND, command, MAKELPARAM(msg->wParam, 0));
    return TRUE;
}
