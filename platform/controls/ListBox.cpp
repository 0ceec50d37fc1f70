/*
 * Implements the list box window class and the list a combo box drops down: one ListBox record per
 * window holds the items, the scroll offsets, the caret, the anchor and the selection, and
 * ListBox::Message maps each LB_ and window message onto its members. Item and selection changes
 * go through a few members (Insert, Delete, SelectOnly, SetSelected, SetTop). These keep the
 * indices in range, redraw or invalidate what changed and refresh the scroll bars. Owner-drawn
 * lists also ask their owner to measure, draw, compare and delete items. Most mouse and key input
 * ends in Choose, which applies the single, multiple or extended selection rules and reports
 * LBN_SELCHANGE through Notify. A list made by CreateComboList reports to its combo through the
 * ComboList functions instead, and SetComboListDropped switches it between dropped and closed.
 */
#include "platform/controls/ListBox.h"

#include <algorithm>
#include <cstring>
#include <deque>
#include <string>

#include "platform/base/EnvironmentProfile.h"
#include "platform/base/WideCrt.h"
#include "platform/controls/ComboBox.h"
#include "platform/controls/ControlClass.h"
#include "platform/controls/ListControlState.h"
#include "platform/controls/Controls.h"
#include "platform/controls/ListBoxPainter.h"
#include "platform/gdi/DeviceContext.h"
#include "platform/gdi/GdiObjects.h"
#include "platform/gdi/Rectangles.h"
#include "platform/user/DefWindowProc.h"
#include "platform/user/DialogCodes.h"
#include "platform/user/Input.h"
#include "platform/user/Messages.h"
#include "platform/user/OwnerDraw.h"
#include "platform/user/Paint.h"
#include "platform/user/ScrollBars.h"
#include "platform/user/WindowDC.h"
#include "platform/user/WindowData.h"
#include "platform/user/WindowGeometry.h"
#include "platform/user/WindowLifetime.h"
#include "platform/user/WindowTree.h"

namespace platform::ui {
namespace {
// Items scrolled per wheel notch of WHEEL_DELTA.
constexpr int WheelLines = 3;
// Text past this many characters is never drawn: no line is that wide, and a megabyte-long
// item must not make every paint measure all of it.
constexpr std::size_t MaxDrawnCharacters = 4096;

// One list entry. It keeps its text only in lists with strings; otherwise data holds the value the
// item was added with.
struct Item {
    std::u16string text;
    // Item data: the application's value, or the added value itself in lists without strings;
    // Forget reports it to the owner when nonzero.
    ULONG_PTR data = 0;
    bool selected = false;
    int height = 0; // owner-drawn variable lists only
};

// Compares by towlower, so case is ignored for any character the C runtime can lower.
int Lower(char16_t c) { return towlower(c); }

// Orders by the first differing lowered character; when one string is a prefix of the other, the
// shorter sorts first. For example, "ab" against "ABC" gives -1, and "Beta" against "beta" gives
// 0.
int CompareNoCase(std::u16string_view a, std::u16string_view b)
{
    std::size_t n = std::min(a.size(), b.size());
    for (std::size_t i = 0; i < n; ++i)
        if (int d = Lower(a[i]) - Lower(b[i]))
            return d;
    return a.size() < b.size() ? -1 : a.size() > b.size() ? 1 : 0;
}

// Per-window state of a list box, reached from its window through StateOf and driven by Message.
// Indices in top, caret, anchor and current are kept within the items by Insert, Delete, Reset and
// the setters.
struct ListBox {
    HWND hwnd = nullptr;
    HWND owner = nullptr; // gets notifications and owner-draw requests
    HWND combo = nullptr; // set for a combo box's list, which reports to its combo instead
    DWORD style = 0;
    UINT id = 0;
    // A deque, so that inserting or erasing in the middle shifts later items and every stored
    // index must be adjusted by hand.
    std::deque<Item> items;
    // Index of the first item shown; clamped to 0..MaxTop() whenever the items, the item height or
    // the client size change.
    int top = 0;
    // Item with the keyboard focus; stays 0 in an empty list.
    int caret = 0;
    // Fixed end of shift-extended ranges in extended-selection lists.
    int anchor = 0;
    int current = -1; // the selection of a single-selection list
    // Pixel height of every item in fixed lists; the height of a new item offered in
    // WM_MEASUREITEM in variable ones.
    int itemHeight = 13;
    // Height of the font alone, kept apart from itemHeight because an owner may choose item
    // heights unrelated to the font.
    int fontHeight = 13;
    // Average character width; one horizontal scroll line.
    int charWidth = 6;
    // Width in pixels the application says the items need; beyond the client width it makes the
    // horizontal bar scroll.
    int extent = 0;
    // Horizontal scroll offset in pixels; every item rectangle is shifted left by it.
    int hpos = 0;
    // Most items the list accepts before Insert fails with LB_ERRSPACE; set from the environment
    // in Create.
    int capacity = 100000;
    // Height last asked for, before KeepWholeLines rounded it down to whole lines.
    int requestedHeight = 0;
    HFONT font = nullptr;
    bool redraw = true;
    bool focused = false;
    bool hideFocus = false; // while the caret's focus is drawn away before a change
    bool tracking = false; // the button went down in the list
    // True while a combo's list is dropped; mouse moves then select items under the pointer.
    bool comboDropped = false;
    // The left button went down on a combo list's client area; MouseUp uses it to accept a release
    // on a simple combo's list.
    bool comboButtonDown = false;
    // Set while DefWindowProcW tracks a scroll bar, so that losing the capture to that tracking
    // does not close the dropped list.
    bool inScrollTrack = false;
    DWORD createdStyle = 0; // WS_VSCROLL and WS_HSCROLL as created
    int calls = 0; // of the window procedure, still running
    bool orphaned = false;

    // Multiple and extended selection both keep a flag per item; single selection keeps only
    // current.
    bool Multi() const { return (style & (LBS_MULTIPLESEL | LBS_EXTENDEDSEL)) != 0; }
    bool Extended() const { return (style & LBS_EXTENDEDSEL) != 0; }
    bool OwnerDraw() const { return (style & (LBS_OWNERDRAWFIXED | LBS_OWNERDRAWVARIABLE)) != 0; }
    bool Variable() const { return (style & LBS_OWNERDRAWVARIABLE) != 0; }
    // Lists that are not owner-drawn always hold strings; owner-drawn ones only with
    // LBS_HASSTRINGS.
    bool HasStrings() const { return !OwnerDraw() || (style & LBS_HASSTRINGS); }
    int Count() const { return static_cast<int>(items.size()); }
    bool Valid(int i) const { return i >= 0 && i < Count(); }
    int HeightOf(int i) const { return Variable() ? items[static_cast<std::size_t>(i)].height : itemHeight; }
    // Precondition: i is a valid index in multiple-selection lists, which read the item's flag.
    bool IsSelected(int i) const { return Multi() ? items[static_cast<std::size_t>(i)].selected : i == current; }

    RECT Client() const
    {
        RECT r{};
        GetClientRect(hwnd, &r);
        return r;
    }

    // Vertical position of an item's top relative to the first shown item.
    int TopOf(int i) const
    {
        // Fixed heights: (i - top) * itemHeight, negative for items above the view.
        if (!Variable())
            return (i - top) * itemHeight;
        // Variable heights: sum the items between top and i. With heights 10, 20, 30, 40 and top
        // 2, TopOf(4) is 30 + 40 = 70 and TopOf(0) is -(10 + 20) = -30.
        int y = 0;
        for (int k = top; k < i; ++k)
            y += HeightOf(k);
        for (int k = i; k < top; ++k)
            y -= HeightOf(k);
        return y;
    }

    RECT ItemRect(int i) const
    {
        RECT client = Client();
        int y = TopOf(i);
        // Items stretch to the wider of the client and the extent, then shift left by hpos, so a
        // wide extent scrolls text under the client.
        int right = std::max<int>(client.right, extent) - hpos;
        // An invalid index still gets a rectangle one item high, used for the focus line of an
        // empty list.
        return RECT{-hpos, y, right, y + (Valid(i) ? HeightOf(i) : itemHeight)};
    }

    // Items wholly shown from the top item on; at least one.
    int PageItems() const
    {
        int height = Client().bottom;
        // Never zero, even with a client shorter than one item, so paging always moves.
        if (!Variable())
            return std::max(1, height / std::max(1, itemHeight));
        int n = 0, y = 0;
        // Counts only items that fit wholly below top; a partly shown last item is left out.
        for (int k = top; k < Count() && y + HeightOf(k) <= height; ++k, ++n)
            y += HeightOf(k);
        return std::max(1, n);
    }

    // Largest top that still fills the client. Fixed example: 10 items of height 13 in a 50-pixel
    // client show 50 / 13 = 3 whole items, so MaxTop is 7.
    int MaxTop() const
    {
        int height = Client().bottom;
        if (!Variable())
            return std::max(0, Count() - std::max(1, height / std::max(1, itemHeight)));
        // Variable heights: walk back from the last item while the items fit, so the result is the
        // first of the final items that fill the client.
        int y = 0, k = Count();
        while (k > 0 && y + HeightOf(k - 1) <= height)
            y += HeightOf(--k);
        return std::min(k, std::max(0, Count() - 1));
    }

    // The item under a client point, or -1 below the last item.
    int ItemAt(POINT p) const
    {
        // Empty lists have no item under any point.
        if (Count() == 0)
            return -1;
        // Above the client it answers the item just above the view, so a drag upward through
        // MouseMove scrolls one item up.
        if (p.y < 0)
            return std::max(0, top - 1);
        int y = 0;
        for (int k = top; k < Count(); ++k) {
            y += HeightOf(k);
            if (p.y < y)
                return k;
        }
        // Below the last item the point hits nothing, even inside the client.
        return -1;
    }

    void Notify(WORD code) const
    {
        // A combo's list reports through its combo, and a list without an owner has no one to
        // tell.
        if (combo || !owner)
            return;
        // LBN_ERRSPACE goes out whatever the style; every other code needs LBS_NOTIFY.
        if (code == LBN_ERRSPACE || (style & LBS_NOTIFY))
            SendMessageW(owner, WM_COMMAND, MAKEWPARAM(id, code), reinterpret_cast<LPARAM>(hwnd));
    }

    // Nothing is drawn or invalidated while WM_SETREDRAW has turned drawing off or the window is
    // hidden.
    bool Drawing() const { return redraw && IsWindowVisible(hwnd); }

    UINT StateOf(int i) const
    {
        // Builds the ODS_ flags an owner-draw request carries; hideFocus suppresses ODS_FOCUS
        // while the focus is being drawn away.
        UINT state = 0;
        if (Valid(i) && IsSelected(i))
            state |= ODS_SELECTED;
        if (focused && !hideFocus && i == caret)
            state |= ODS_FOCUS;
        if (!IsWindowEnabled(hwnd))
            state |= ODS_DISABLED;
        return state;
    }

    HFONT Font() const { return GivenOrSystemFont(font); }

    HBRUSH Background(HDC dc) const
    {
        // A combo's list asks the combo's parent and names the combo as the control, so the dialog
        // colours it as the combo; a null answer falls back to the window colour.
        HWND asked = combo ? GetParent(combo) : owner;
        LRESULT brush = asked ? SendMessageW(asked, WM_CTLCOLORLISTBOX, reinterpret_cast<WPARAM>(dc), reinterpret_cast<LPARAM>(combo ? combo : hwnd)) : 0;
        return brush ? reinterpret_cast<HBRUSH>(brush) : GetSysColorBrush(COLOR_WINDOW);
    }

    void OwnerDrawItem(HDC dc, int i, UINT action, const RECT& rect) const
    {
        // Item data is 0 for the -1 pseudo-item, which stands for an empty list's focus line.
        DRAWITEMSTRUCT d{ODT_LISTBOX, id, static_cast<UINT>(i), action, StateOf(i), hwnd, dc, rect,
            Valid(i) ? items[static_cast<std::size_t>(i)].data : 0};
        // StateOf adds ODS_FOCUS only when i equals caret, which it never does for -1, so it is
        // added here.
        if (i < 0 && focused && !hideFocus)
            d.itemState |= ODS_FOCUS;
        SendMessageW(owner, WM_DRAWITEM, id, reinterpret_cast<LPARAM>(&d));
    }

    void PaintItem(HDC dc, int i, HBRUSH background) const
    {
        RECT rect = ItemRect(i);
        if (OwnerDraw()) {
            OwnerDrawItem(dc, i, ODA_DRAWENTIRE, rect);
            return;
        }
        const Item& item = items[static_cast<std::size_t>(i)];
        std::u16string_view text(item.text);
        ListItemLook look;
        look.selected = IsSelected(i);
        look.focus = focused && !hideFocus && i == caret;
        look.enabled = IsWindowEnabled(hwnd);
        look.tabs = (style & LBS_USETABSTOPS) != 0;
        // The painter gets at most MaxDrawnCharacters of the text.
        PaintListItem(dc, rect, rect.left, text.substr(0, MaxDrawnCharacters), look, background);
    }

    void Paint()
    {
        PAINTSTRUCT ps;
        HDC dc = BeginPaint(hwnd, &ps);
        if (!dc)
            return;
        HGDIOBJ oldFont = SelectObject(dc, Font());
        HBRUSH background = Background(dc);
        RECT client = Client();
        int y = 0;
        // Paints from top down until the client is filled, skipping items outside the update
        // region; y ends at the bottom of the last item tried.
        for (int k = top; k < Count() && y < client.bottom; ++k) {
            RECT rect = ItemRect(k);
            RECT overlap;
            if (IntersectRect(&overlap, &rect, &ps.rcPaint))
                PaintItem(dc, k, background);
            y = rect.bottom;
        }
        // Fills the space below the last item; with no items y stays 0 and the whole client is
        // filled.
        PaintListBackground(dc, RECT{client.left, y, client.right, client.bottom}, background);
        if (Count() == 0 && focused) {
            // An empty list shows where the focus is on its first line.
            RECT first = ItemRect(0);
            if (OwnerDraw())
                OwnerDrawItem(dc, -1, ODA_FOCUS, first);
            else
                PaintListFocus(dc, first);
        }
        // The old font is put back before EndPaint so the window's device context is returned as
        // it was found.
        SelectObject(dc, oldFont);
        EndPaint(hwnd, &ps);
    }

    // An item drawn again at once (owner-drawn lists: ODA_SELECT or ODA_FOCUS), else invalidated.
    void RedrawItem(int i, UINT action)
    {
        // The only invalid index accepted is -1, and only in an empty list, where it draws the
        // focus on the first line.
        if (!Drawing() || (!Valid(i) && !(i == -1 && Count() == 0)))
            return;
        RECT rect = ItemRect(Valid(i) ? i : 0);
        RECT client = Client(), overlap;
        // Items scrolled out of the client are not drawn.
        if (!IntersectRect(&overlap, &rect, &client))
            return;
        // Lists painted here are only invalidated, so several changes share one WM_PAINT;
        // owner-drawn ones are drawn now so each action reaches the owner in order.
        if (!OwnerDraw()) {
            InvalidateRect(hwnd, &rect, FALSE);
            return;
        }
        HDC dc = GetDC(hwnd);
        if (!dc)
            return;
        HGDIOBJ oldFont = SelectObject(dc, Font());
        // Clipped to the visible part, so an owner cannot draw over the frame or beyond the
        // client.
        IntersectClipRect(dc, overlap.left, overlap.top, overlap.right, overlap.bottom);
        OwnerDrawItem(dc, i, action, rect);
        SelectObject(dc, oldFont);
        ReleaseDC(hwnd, dc);
    }

    void DrawFocusChange(int i, bool shown)
    {
        // Without the focus no focus rectangle is shown, so there is nothing to take away or draw.
        if (!focused)
            return;
        // Drawing with hideFocus set sends the item without ODS_FOCUS, which tells the owner to
        // remove the focus; it is cleared at once so later states are normal.
        hideFocus = !shown;
        RedrawItem(Count() == 0 ? -1 : i, ODA_FOCUS);
        hideFocus = false;
    }

    // An item's selection drawn again; the caret's focus is taken away first and drawn after.
    void RedrawSelection(int i)
    {
        // Only owner-drawn lists get the wrap; others just invalidate, and the next paint draws
        // both selection and focus.
        bool wrap = OwnerDraw() && focused && i == caret;
        if (wrap)
            DrawFocusChange(i, false);
        RedrawItem(i, ODA_SELECT);
        if (wrap)
            DrawFocusChange(i, true);
    }

    void InvalidateFrom(int i)
    {
        if (!Drawing())
            return;
        RECT client = Client();
        // Invalidates from the item's top to the client bottom, because inserting or deleting
        // shifts every item below it.
        RECT rect{client.left, std::max<LONG>(client.top, Valid(i) ? ItemRect(i).top : client.top), client.right, client.bottom};
        InvalidateRect(hwnd, &rect, FALSE);
    }

    void UpdateScroll()
    {
        // While drawing is off the bars are left alone; WM_SETREDRAW brings them up to date when
        // it is turned back on.
        if (!redraw)
            return;
        // Vertical units are items: range 0..Count()-1, a page of the whole items shown, position
        // top. Horizontal units are pixels of the extent.
        SetBar(SB_VERT, Count() - 1, PageItems(), top);
        SetBar(SB_HORZ, extent - 1, Client().right, hpos);
    }

    // Only the bars the list was created with ever show; one with nothing to scroll hides, or
    // stays disabled with LBS_DISABLENOSCROLL, which changes the client area.
    void SetBar(int bar, int max, int page, int pos)
    {
        if (!(createdStyle & (bar == SB_VERT ? WS_VSCROLL : WS_HSCROLL)))
            return;
        // The previous range, page and position, so the bar is redrawn only when something
        // changed.
        SCROLLINFO old{sizeof(old), SIF_RANGE | SIF_PAGE | SIF_POS, 0, 0, 0, 0, 0};
        GetScrollInfo(hwnd, bar, &old);
        UINT mask = SIF_RANGE | SIF_PAGE | SIF_POS | ((style & LBS_DISABLENOSCROLL) ? SIF_DISABLENOSCROLL : 0);
        // A negative range or page, as in an empty list, is raised to 0.
        SCROLLINFO info{sizeof(info), mask, 0, std::max(max, 0), static_cast<UINT>(std::max(page, 0)), pos, 0};
        SetScrollInfo(hwnd, bar, &info, FALSE);
        SCROLLINFO now{sizeof(now), SIF_RANGE | SIF_PAGE | SIF_POS, 0, 0, 0, 0, 0};
        GetScrollInfo(hwnd, bar, &now);
        bool changed = old.nMin != now.nMin || old.nMax != now.nMax || old.nPage != now.nPage || old.nPos != now.nPos;
        // The current style is checked, not createdStyle, because SetScrollInfo may have hidden
        // the bar.
        if (changed && (GetWindowLongPtrW(hwnd, GWL_STYLE) & (bar == SB_VERT ? WS_VSCROLL : WS_HSCROLL))) {
            // Drawn with the next WM_PAINT, so a run of changes paints the bar once.
            RECT none{};
            // The empty rectangle invalidates none of the client; RDW_FRAME marks the nonclient
            // area, where the bar is drawn.
            RedrawWindow(hwnd, &none, nullptr, RDW_INVALIDATE | RDW_FRAME | RDW_NOCHILDREN);
        }
    }

    // Where a dragged thumb is: WM_VSCROLL's 16 bits cannot hold every position.
    int TrackPos(int bar) const
    {
        SCROLLINFO info{sizeof(info), SIF_TRACKPOS, 0, 0, 0, 0, 0};
        GetScrollInfo(hwnd, bar, &info);
        return info.nTrackPos;
    }

    void SetTop(int t)
    {
        // Clamped first, so callers may pass any value; SB_BOTTOM passes Count() and lands on
        // MaxTop().
        t = std::clamp(t, 0, MaxTop());
        if (t == top)
            return;
        top = t;
        if (Drawing())
            InvalidateRect(hwnd, nullptr, FALSE);
        UpdateScroll();
    }

    // Offsets run from 0 to extent minus the client width; with an extent of 500 and a client 300
    // wide, hpos stays within 0..200.
    void SetHorizontal(int pos)
    {
        pos = std::clamp(pos, 0, std::max(0, extent - static_cast<int>(Client().right)));
        if (pos == hpos)
            return;
        hpos = pos;
        if (Drawing())
            InvalidateRect(hwnd, nullptr, FALSE);
        UpdateScroll();
    }

    void EnsureVisible(int i)
    {
        if (!Valid(i))
            return;
        // An item above the view becomes the top one; one below it becomes the last whole item
        // shown.
        if (i < top) {
            SetTop(i);
            return;
        }
        int height = Client().bottom;
        if (!Variable()) {
            int page = std::max(1, height / std::max(1, itemHeight));
            // Fixed example: page 5, top 0, i 7 gives top 3, showing items 3..7.
            if (i >= top + page)
                SetTop(i - page + 1);
            return;
        }
        int t = top;
        auto bottomOf = [&](int first) {
            int y = 0;
            for (int k = first; k <= i; ++k)
                y += HeightOf(k);
            return y;
        };
        // Variable heights: raise top until the items from top through i fit, stopping at i itself
        // when i alone is taller than the client.
        while (t < i && bottomOf(t) > height)
            ++t;
        SetTop(t);
    }

    void SetCaret(int i)
    {
        // Only valid items can take the caret; moving the focus draws it away from the old item
        // first.
        if (i == caret || !Valid(i))
            return;
        DrawFocusChange(caret, false);
        caret = i;
        DrawFocusChange(caret, true);
    }

    // Single selection: the new current item, which also takes the caret. True when it changed.
    // Owner-drawn lists see the focus leave the old caret, both selections drawn, and the focus
    // come to the new one, so focus rectangles drawn by inverting stay paired.
    bool SelectOnly(int i)
    {
        // i may be -1, which clears the selection and leaves the caret where it was.
        if (i == current)
            return false;
        int old = current;
        // Only a real item different from the caret takes the caret; when it is already the caret,
        // the focus stays and only its selection is redrawn.
        bool caretMoves = Valid(i) && i != caret;
        if (caretMoves) {
            DrawFocusChange(caret, false);
            caret = i;
        }
        current = i;
        // The old item is redrawn after current changes, so it draws as unselected.
        RedrawSelection(old);
        if (caretMoves) {
            RedrawItem(i, ODA_SELECT);
            DrawFocusChange(i, true);
        } else {
            RedrawSelection(i);
        }
        return true;
    }

    bool SetSelected(int i, bool selected)
    {
        // Precondition: i is valid and the list is multiple- or extended-selection. Returns true
        // only when the flag really changed, so callers report LBN_SELCHANGE only then.
        Item& item = items[static_cast<std::size_t>(i)];
        if (item.selected == selected)
            return false;
        item.selected = selected;
        RedrawSelection(i);
        return true;
    }

    // Multiple selection: sets first..last (either order, clipped to the list).
    bool SelectRange(int first, int last, bool selected)
    {
        if (first > last)
            std::swap(first, last);
        // Clipping makes a range wholly outside the list do nothing.
        first = std::max(first, 0);
        last = std::min(last, Count() - 1);
        bool changed = false;
        for (int k = first; k <= last; ++k)
            changed |= SetSelected(k, selected);
        return changed;
    }

    // Extended selection: only first..last stay selected.
    bool SelectOnlyRange(int first, int last)
    {
        if (first > last)
            std::swap(first, last);
        bool changed = false;
        // Every item is visited, so items outside the range are cleared in the same pass.
        for (int k = 0; k < Count(); ++k)
            changed |= SetSelected(k, k >= first && k <= last);
        return changed;
    }

    // The user moved to item i by mouse or key, with the shift and control keys as given.
    bool Choose(int i, bool shift, bool control, bool toggle)
    {
        // toggle is true for a mouse press and the space bar; arrow keys and drags pass false so
        // they only move.
        if (!Valid(i))
            return false;
        bool changed = false;
        if (!Multi()) {
            changed = SelectOnly(i);
        } else if (!Extended()) {
            // Multiple selection: only a toggle changes the selection; otherwise the caret just
            // moves.
            if (toggle)
                changed = SetSelected(i, !items[static_cast<std::size_t>(i)].selected);
        } else if (shift) {
            // Shift selects anchor..i; with control it adds to the selection, otherwise it
            // replaces it. The anchor stays put.
            changed = control ? SelectRange(anchor, i, true) : SelectOnlyRange(anchor, i);
        } else if (control) {
            // Control without a toggle moves only the caret; control with a toggle flips the item
            // and makes it the new anchor.
            if (toggle) {
                changed = SetSelected(i, !items[static_cast<std::size_t>(i)].selected);
                anchor = i;
            }
        } else {
            changed = SelectOnlyRange(i, i);
            anchor = i;
        }
        // Whatever changed, the caret follows and the item is scrolled into view.
        SetCaret(i);
        EnsureVisible(i);
        return changed;
    }

    LRESULT Insert(int index, LPARAM lParam, bool sorted)
    {
        // At capacity nothing is added; the owner is told with LBN_ERRSPACE and the caller gets
        // LB_ERRSPACE.
        if (Count() >= capacity) {
            Notify(LBN_ERRSPACE);
            return LB_ERRSPACE;
        }
        Item item;
        // A null string pointer adds an empty item.
        if (HasStrings()) {
            if (auto* text = reinterpret_cast<LPCWSTR>(lParam))
                item.text = text;
        } else {
            item.data = static_cast<ULONG_PTR>(lParam);
        }
        // Sorted lists ignore the index asked for.
        if (sorted)
            index = SortedPosition(item);
        if (Variable()) {
            MEASUREITEMSTRUCT m{ODT_LISTBOX, id, static_cast<UINT>(index), static_cast<UINT>(Client().right),
                static_cast<UINT>(itemHeight), item.data};
            SendMessageW(owner, WM_MEASUREITEM, id, reinterpret_cast<LPARAM>(&m));
            // The owner's height is clamped to 1..255; an owner that leaves the field unchanged
            // gets itemHeight.
            item.height = std::clamp<int>(static_cast<int>(m.itemHeight), 1, 255);
        }
        items.insert(items.begin() + index, std::move(item));
        // current, caret and anchor keep pointing at the same items after the insertion shifts
        // them down.
        if (current >= index)
            ++current;
        // In a list that was empty the caret and anchor are 0 and should mark the new first item,
        // so they are not moved.
        if (Count() > 1) {
            if (caret >= index)
                ++caret;
            if (anchor >= index)
                ++anchor;
        }
        InvalidateFrom(index);
        UpdateScroll();
        return index;
    }

    // Binary search for the first item the new one sorts before, so an item equal to existing ones
    // goes after them. For example, inserting "banana" into "apple", "Banana", "cherry" gives 2.
    int SortedPosition(const Item& item) const
    {
        auto before = [&](int k) { // true when the new item sorts before item k
            if (HasStrings())
                return CompareNoCase(item.text, items[static_cast<std::size_t>(k)].text) < 0;
            // Owner-sorted lists ask the owner, naming the new item with index -1 and its data.
            COMPAREITEMSTRUCT c{ODT_LISTBOX, id, hwnd, static_cast<UINT>(-1), item.data, static_cast<UINT>(k),
                items[static_cast<std::size_t>(k)].data, 0};
            return static_cast<int>(SendMessageW(owner, WM_COMPAREITEM, id, reinterpret_cast<LPARAM>(&c))) < 0;
        };
        // Assumes the items are already in order; otherwise the position is just where the search
        // stops.
        int low = 0, high = Count();
        while (low < high) {
            int mid = low + (high - low) / 2;
            if (before(mid))
                high = mid;
            else
                low = mid + 1;
        }
        return low;
    }

    void Forget(int i) const
    {
        const Item& item = items[static_cast<std::size_t>(i)];
        // Items with zero data, and lists without an owner, send no WM_DELETEITEM.
        if (!item.data || !owner)
            return;
        DELETEITEMSTRUCT d{ODT_LISTBOX, id, static_cast<UINT>(i), hwnd, item.data};
        SendMessageW(owner, WM_DELETEITEM, id, reinterpret_cast<LPARAM>(&d));
    }

    LRESULT Delete(int i)
    {
        if (!Valid(i))
            return LB_ERR;
        // The owner hears of the item while it still holds its index.
        Forget(i);
        items.erase(items.begin() + i);
        // Indices past the removed item move up by one, and one left at the old end moves onto the
        // new last item. Deleting 2 of 5 moves caret 3 to 2, keeps caret 2 on the item that took
        // its place, and moves caret 4 to 3.
        auto shift = [&](int& index) {
            if (index > i || index >= Count())
                index = std::max(0, index - 1);
        };
        // The selected item's removal clears the selection instead of moving it to a neighbour.
        if (current == i)
            current = -1;
        else if (current > i)
            --current;
        shift(caret);
        shift(anchor);
        // Keeps the same first item in view when an item above it goes.
        if (top > i)
            --top;
        top = std::clamp(top, 0, MaxTop());
        InvalidateFrom(std::min(i, Count() - 1));
        // With the last item gone, InvalidateFrom(-1) still covers the whole client; this also
        // repaints for the empty list's focus line.
        if (Count() == 0 && Drawing())
            InvalidateRect(hwnd, nullptr, FALSE);
        UpdateScroll();
        // Returns the number of items left.
        return Count();
    }

    void Reset()
    {
        // Each item's data is reported to the owner before the items go.
        for (int k = 0; k < Count(); ++k)
            Forget(k);
        items.clear();
        top = caret = anchor = hpos = 0;
        current = -1;
        if (Drawing())
            InvalidateRect(hwnd, nullptr, FALSE);
        UpdateScroll();
    }

    LRESULT Find(int start, LPARAM lParam, bool exact) const
    {
        // Empty lists, and lists with strings asked to find a null string, never match.
        if (Count() == 0 || (HasStrings() && !lParam))
            return LB_ERR;
        // An out-of-range start, including -1, searches from the first item.
        if (start < 0 || start >= Count())
            start = -1;
        std::u16string_view wanted;
        if (HasStrings())
            wanted = reinterpret_cast<LPCWSTR>(lParam);
        // From the item after start to the end, then from the top back to start.
        for (int n = 0; n < Count(); ++n) {
            // Wraps around: with 5 items and start 3 the order is 4, 0, 1, 2, 3.
            int k = (start + 1 + n) % Count();
            const Item& item = items[static_cast<std::size_t>(k)];
            // Without strings the lParam is compared with each item's data.
            if (!HasStrings()) {
                if (item.data == static_cast<ULONG_PTR>(lParam))
                    return k;
                continue;
            }
            std::u16string_view text(item.text);
            // An exact search matches the whole text ignoring case; otherwise the text must begin
            // with the wanted string, ignoring case.
            if (exact ? CompareNoCase(text, wanted) == 0 : (text.size() >= wanted.size() && CompareNoCase(text.substr(0, wanted.size()), wanted) == 0))
                return k;
        }
        return LB_ERR;
    }

    void MeasureFont()
    {
        TEXTMETRICW tm = FontMetrics(font);
        charWidth = std::max<int>(1, tm.tmAveCharWidth);
        // Owner-drawn lists keep the height their owner gave; only fontHeight follows the font.
        if (!OwnerDraw())
            itemHeight = std::max<int>(1, tm.tmHeight);
        fontHeight = std::max<int>(1, tm.tmHeight);
    }

    void NcCreate() {}

    void Create(const CREATESTRUCTW& cs)
    {
        style = static_cast<DWORD>(cs.style);
        owner = cs.hwndParent;
        requestedHeight = cs.cy;
        // A combo's list receives its combo in lpCreateParams, as CreateComboList passes it.
        if (style & LBS_COMBOBOX)
            combo = static_cast<HWND>(cs.lpCreateParams);
        // Only child windows have an id; a popup's hMenu is a menu, not an id.
        id = (style & WS_CHILD) ? static_cast<UINT>(reinterpret_cast<UINT_PTR>(cs.hMenu)) : 0;
        // At least one item is always allowed.
        capacity = std::max(1, CurrentEnvironment().listBoxCapacity);
        redraw = !(style & LBS_NOREDRAW);
        // A combo's list takes the combo's font; other lists start with none and use
        // GivenOrSystemFont.
        font = combo ? reinterpret_cast<HFONT>(SendMessageW(combo, WM_GETFONT, 0, 0)) : nullptr;
        MeasureFont();
        if (style & LBS_OWNERDRAWFIXED) {
            // Fixed owner-drawn lists measure once, offering the font height; the reply is clamped
            // to 1..255.
            MEASUREITEMSTRUCT m{ODT_LISTBOX, id, 0, static_cast<UINT>(std::max(0, cs.cx)), static_cast<UINT>(fontHeight), 0};
            SendMessageW(owner, WM_MEASUREITEM, id, reinterpret_cast<LPARAM>(&m));
            itemHeight = std::clamp<int>(static_cast<int>(m.itemHeight), 1, 255);
        } else if (Variable()) {
            itemHeight = fontHeight;
        }
        // Records the scroll bars asked for at creation; SetBar shows only these.
        createdStyle = style & (WS_VSCROLL | WS_HSCROLL);
        UpdateScroll();
        FitWholeLines();
    }

    // Without LBS_NOINTEGRALHEIGHT a list shows no partial line: its height drops to whole lines.
    bool Integral() const { return !(style & (LBS_NOINTEGRALHEIGHT | LBS_OWNERDRAWVARIABLE)) && !combo; }

    // Rounds a resize down to whole lines, keeping the height asked for in requestedHeight. With a
    // 4-pixel frame and 13-pixel items, 100 becomes 4 + 7 * 13 = 95.
    void KeepWholeLines(WINDOWPOS& pos)
    {
        if (!Integral() || (pos.flags & SWP_NOSIZE))
            return;
        requestedHeight = pos.cy;
        RECT window{}, client = Client();
        GetWindowRect(hwnd, &window);
        int frame = (window.bottom - window.top) - client.bottom;
        int lines = (pos.cy - frame) / std::max(1, itemHeight);
        // A height too small for even one line is left as asked.
        if (lines > 0)
            pos.cy = frame + lines * itemHeight;
    }

    // The height asked for is kept, so that a font change fits lines into it and not into the
    // height already cut down for the old font.
    void FitWholeLines() const
    {
        if (!Integral())
            return;
        RECT window{};
        GetWindowRect(hwnd, &window);
        // Asks again for the height last requested; WM_WINDOWPOSCHANGING then rounds it to the
        // current item height.
        SetWindowPos(hwnd, nullptr, 0, 0, window.right - window.left, requestedHeight,
            SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    }

    LRESULT Key(int key)
    {
        // Empty lists ignore keys.
        if (Count() == 0)
            return 0;
        bool shift = GetKeyState(VK_SHIFT) < 0;
        bool control = GetKeyState(VK_CONTROL) < 0;
        if (style & LBS_WANTKEYBOARDINPUT) {
            // The owner sees the key and the caret first. -2 means it handled the key; an index in
            // range selects that item; any other answer falls through to the default handling.
            LRESULT answer = SendMessageW(owner, WM_VKEYTOITEM, MAKEWPARAM(key, caret), reinterpret_cast<LPARAM>(hwnd));
            if (answer == -2)
                return 0;
            if (answer >= 0 && answer < Count()) {
                if (Choose(static_cast<int>(answer), false, false, false))
                    Notify(LBN_SELCHANGE);
                return 0;
            }
        }
        // A page step is one less than the items shown, so the old edge item stays in view;
        // showing 10 items pages by 9.
        int page = std::max(1, PageItems() - 1);
        int target;
        switch (key) {
        case VK_UP:
        case VK_LEFT:
            target = caret - 1;
            break;
        case VK_DOWN:
        case VK_RIGHT:
            target = caret + 1;
            break;
        case VK_PRIOR:
            target = caret - page;
            break;
        case VK_NEXT:
            target = caret + page;
            break;
        case VK_HOME:
            target = 0;
            break;
        case VK_END:
            target = Count() - 1;
            break;
        case VK_SPACE:
            // Space toggles the caret item in multiple selection, and with control in extended
            // selection.
            if (Multi() && (!Extended() || control) && Choose(caret, false, true, true))
                Notify(LBN_SELCHANGE);
            return 0;
        default:
            return 0;
        }
        // Moves past either end stop at the first or last item.
        target = std::clamp(target, 0, Count() - 1);
        // Without a selection yet, the first arrow press selects where the caret is.
        if (!Multi() && current < 0 && (key == VK_UP || key == VK_DOWN || key == VK_LEFT || key == VK_RIGHT))
            target = std::clamp(caret, 0, Count() - 1);
        // Shift and control count only in extended lists; in multiple lists arrows just move the
        // caret.
        if (Choose(target, shift && Extended(), control && Extended(), false))
            Notify(LBN_SELCHANGE);
        return 0;
    }

    void Character(char16_t c)
    {
        // Owner-drawn lists without strings have no text to search, and control characters are not
        // typed letters.
        if (!HasStrings() || c < 0x20)
            return;
        char16_t text[2] = {c, 0};
        // Searching from the item after the caret, pressing the same letter again steps to the
        // next item beginning with it and wraps to the top.
        LRESULT found = Find(caret, reinterpret_cast<LPARAM>(text), false);
        if (found >= 0 && Choose(static_cast<int>(found), false, false, false))
            Notify(LBN_SELCHANGE);
    }

    void MouseDown(POINT p, WPARAM keys, bool doubleClick)
    {
        if (combo) {
            // A combo's list leaves focus and capture to the combo; a double-click on a simple
            // combo's list is reported to the combo.
            ComboMouseDown(p);
            if (doubleClick && !comboDropped)
                ComboListDoubleClicked(combo);
            return;
        }
        if (GetFocus() != hwnd)
            SetFocus(hwnd);
        int i = ItemAt(p);
        // A press below the last item selects nothing but still starts tracking.
        if (i >= 0 && Choose(i, (keys & MK_SHIFT) != 0, (keys & MK_CONTROL) != 0, true))
            Notify(LBN_SELCHANGE);
        tracking = true;
        // Capture keeps moves and the release coming while dragging outside the list.
        SetCapture(hwnd);
        if (doubleClick)
            Notify(LBN_DBLCLK);
    }

    void MouseMove(POINT p)
    {
        if (combo) {
            // A dropped list follows the pointer, selecting the item under it without notifying.
            if (comboDropped) {
                RECT client = Client();
                if (PtInRect(&client, p))
                    if (int i = ItemAt(p); i >= 0)
                        Choose(i, false, false, false);
            }
            return;
        }
        if (!tracking || Count() == 0)
            return;
        RECT client = Client();
        int i;
        // Dragging above or below the client picks the item just beyond the view, and Choose
        // scrolls it in, so holding the drag outside scrolls the list.
        if (p.y < 0)
            i = std::max(0, top - 1);
        else if (p.y >= client.bottom)
            i = std::min(Count() - 1, top + PageItems());
        else
            i = ItemAt(p) < 0 ? Count() - 1 : ItemAt(p);
        // Multiple selection drags only move the caret; the press already toggled the item.
        if (Multi() && !Extended()) {
            SetCaret(i);
            EnsureVisible(i);
            return;
        }
        // Extended lists extend from the anchor to the item under the pointer; single lists select
        // it.
        if (Choose(i, Extended(), false, false))
            Notify(LBN_SELCHANGE);
    }

    void MouseUp(POINT p)
    {
        if (combo) {
            RECT client = Client();
            // Releases outside the client choose nothing.
            int i = PtInRect(&client, p) ? ItemAt(p) : -1;
            bool pressedHere = comboButtonDown;
            comboButtonDown = false;
            // A dropped list chooses on any release over an item, also at the end of the
            // press that dropped it; a simple combo's list only after a press on it.
            if (i >= 0 && (comboDropped || pressedHere))
                ComboListChose(combo, i);
            return;
        }
        if (tracking) {
            tracking = false;
            // Capture is released only if the list still has it.
            if (GetCapture() == hwnd)
                ReleaseCapture();
        }
    }

    // A dropped list holds the mouse: a press outside closes it, a press on its bar scrolls it.
    void ComboMouseDown(POINT p)
    {
        // A press on an item selects it and remembers the press for the release.
        RECT client = Client();
        if (PtInRect(&client, p)) {
            comboButtonDown = true;
            if (int i = ItemAt(p); i >= 0)
                Choose(i, false, false, false);
            return;
        }
        if (!comboDropped)
            return;
        POINT screen = p;
        ClientToScreen(hwnd, &screen);
        RECT window{};
        GetWindowRect(hwnd, &window);
        // The hit test runs only for points on the window, where its bars can be.
        LRESULT hit = PtInRect(&window, screen) ? SendMessageW(hwnd, WM_NCHITTEST, 0, MAKELPARAM(screen.x, screen.y)) : HTNOWHERE;
        if (hit == HTVSCROLL || hit == HTHSCROLL) {
            inScrollTrack = true;
            // The default handler tracks the scroll bar in its own loop and takes the capture;
            // inScrollTrack keeps that loss from closing the list.
            DefWindowProcW(hwnd, WM_NCLBUTTONDOWN, static_cast<WPARAM>(hit), MAKELPARAM(screen.x, screen.y));
            inScrollTrack = false;
            // The capture is taken back once the tracking ends, unless the list was closed or
            // destroyed meanwhile.
            if (comboDropped && IsWindow(hwnd))
                SetCapture(hwnd);
            return;
        }
        // A press outside the window closes the list; one on its frame but off the bars does
        // nothing.
        if (!PtInRect(&window, screen))
            ComboListCancelled(combo);
    }

    void Scroll(bool vertical, WORD code)
    {
        if (vertical) {
            // Page steps leave one item of overlap, as the keyboard's do.
            int page = std::max(1, PageItems() - 1);
            switch (code) {
            case SB_LINEUP: SetTop(top - 1); break;
            case SB_LINEDOWN: SetTop(top + 1); break;
            case SB_PAGEUP: SetTop(top - page); break;
            case SB_PAGEDOWN: SetTop(top + page); break;
            case SB_THUMBTRACK:
            case SB_THUMBPOSITION: SetTop(TrackPos(SB_VERT)); break;
            case SB_TOP: SetTop(0); break;
            case SB_BOTTOM: SetTop(Count()); break;
            default: break;
            }
            return;
        }
        int width = std::max(1, static_cast<int>(Client().right));
        switch (code) {
        // Horizontal line steps move by the average character width, and page steps by the client
        // width.
        case SB_LINELEFT: SetHorizontal(hpos - charWidth); break;
        case SB_LINERIGHT: SetHorizontal(hpos + charWidth); break;
        case SB_PAGELEFT: SetHorizontal(hpos - width); break;
        case SB_PAGERIGHT: SetHorizontal(hpos + width); break;
        case SB_THUMBTRACK:
        case SB_THUMBPOSITION: SetHorizontal(TrackPos(SB_HORZ)); break;
        case SB_TOP: SetHorizontal(0); break;
        case SB_BOTTOM: SetHorizontal(extent); break;
        default: break;
        }
    }

    LRESULT Message(UINT message, WPARAM wParam, LPARAM lParam);
};

// Reads the ListBox pointer kept in the window's extra data at offset 0; SetComboListDropped
// checks it for null.
ListBox* StateOf(HWND hwnd) { return reinterpret_cast<ListBox*>(GetWindowLongPtrW(hwnd, 0)); }

// Signed coordinates, so points left of or above the client stay negative.
POINT PointOf(LPARAM lParam) { return POINT{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)}; }

LRESULT ListBox::Message(UINT message, WPARAM wParam, LPARAM lParam)
{
    int index = IndexOf(wParam);
    switch (message) {
    case LB_ADDSTRING:
        return Insert(Count(), lParam, (style & LBS_SORT) != 0);
    case LB_INSERTSTRING:
        // An index of -1 appends; other indices must lie in 0..Count().
        if (index == -1)
            index = Count();
        if (index < 0 || index > Count())
            return LB_ERR;
        return Insert(index, lParam, false);
    case LB_DELETESTRING:
        return Delete(index);
    case LB_RESETCONTENT:
        Reset();
        return LB_OKAY;
    case LB_GETCOUNT:
        return Count();
    case LB_GETTEXT: {
        if (!Valid(index) || !lParam)
            return LB_ERR;
        const Item& item = items[static_cast<std::size_t>(index)];
        if (!HasStrings()) {
            // Lists without strings copy the item data's bytes into the caller's buffer and return
            // their size.
            std::memcpy(reinterpret_cast<void*>(lParam), &item.data, sizeof item.data);
            return sizeof item.data;
        }
        auto* buffer = reinterpret_cast<LPWSTR>(lParam);
        // Copies the text and a terminating zero, returning the length without it; the buffer must
        // hold text.size() + 1 characters.
        item.text.copy(buffer, item.text.size());
        buffer[item.text.size()] = 0;
        return static_cast<LRESULT>(item.text.size());
    }
    case LB_GETTEXTLEN:
        if (!Valid(index))
            return LB_ERR;
        return HasStrings() ? static_cast<LRESULT>(items[static_cast<std::size_t>(index)].text.size()) : sizeof(ULONG_PTR);
    case LB_GETITEMDATA:
        return Valid(index) ? static_cast<LRESULT>(items[static_cast<std::size_t>(index)].data) : LB_ERR;
    case LB_SETITEMDATA:
        if (!Valid(index))
            return LB_ERR;
        items[static_cast<std::size_t>(index)].data = static_cast<ULONG_PTR>(lParam);
        return LB_OKAY;
    case LB_SETCURSEL:
        // Multiple-selection lists have no single current item to set.
        if (Multi())
            return LB_ERR;
        // An invalid index clears the selection yet reports LB_ERR.
        if (!Valid(index)) {
            SelectOnly(-1);
            return LB_ERR;
        }
        SelectOnly(index);
        EnsureVisible(index);
        return index;
    case LB_GETCURSEL:
        // Multiple-selection lists answer with the caret.
        if (Multi())
            return Count() ? caret : LB_ERR;
        return current >= 0 ? current : LB_ERR;
    case LB_SETSEL: {
        if (!Multi())
            return LB_ERR;
        int which = IndexOf(static_cast<WPARAM>(lParam));
        // An index of -1 in lParam selects or clears every item.
        if (which == -1) {
            SelectRange(0, Count() - 1, wParam != 0);
            return LB_OKAY;
        }
        if (!Valid(which))
            return LB_ERR;
        SetSelected(which, wParam != 0);
        return LB_OKAY;
    }
    case LB_GETSEL:
        return Valid(index) ? (IsSelected(index) ? 1 : 0) : LB_ERR;
    case LB_GETSELCOUNT:
        if (!Multi())
            return LB_ERR;
        return std::count_if(items.begin(), items.end(), [](const Item& item) { return item.selected; });
    case LB_GETSELITEMS: {
        if (!Multi())
            return LB_ERR;
        auto* out = reinterpret_cast<int*>(lParam);
        // wParam gives the room in the output array; at most that many selected indices are
        // written, in ascending order.
        int room = std::max(0, index);
        int n = 0;
        for (int k = 0; k < Count() && n < room && out; ++k)
            if (items[static_cast<std::size_t>(k)].selected)
                out[n++] = k;
        return n;
    }
    case LB_SELITEMRANGE:
        if (!Multi())
            return LB_ERR;
        // The low word of lParam is the first item and the high word the last, limiting the range
        // to 0..65535.
        SelectRange(LOWORD(static_cast<DWORD_PTR>(lParam)), HIWORD(static_cast<DWORD_PTR>(lParam)), wParam != 0);
        return LB_OKAY;
    case LB_SELITEMRANGEEX: {
        if (!Multi())
            return LB_ERR;
        int last = IndexOf(static_cast<WPARAM>(lParam));
        // Indices in ascending order select the range; in descending order they clear it.
        if (index <= last)
            SelectRange(index, last, true);
        else
            SelectRange(last, index, false);
        return LB_OKAY;
    }
    case LB_SETTOPINDEX:
        if (!Valid(index))
            return LB_ERR;
        SetTop(index);
        return LB_OKAY;
    case LB_GETTOPINDEX:
        return top;
    case LB_SETITEMHEIGHT: {
        int height = static_cast<int>(LOWORD(static_cast<DWORD_PTR>(lParam)));
        // Heights outside 1..255 are refused, the same limits the measure replies get.
        if (height < 1 || height > 255)
            return LB_ERR;
        if (Variable()) {
            // Variable lists set one item's height; fixed lists set all items' heights and refit
            // the window to whole lines.
            if (!Valid(index))
                return LB_ERR;
            items[static_cast<std::size_t>(index)].height = height;
        } else {
            itemHeight = height;
            FitWholeLines();
        }
        top = std::clamp(top, 0, MaxTop());
        if (Drawing())
            InvalidateRect(hwnd, nullptr, FALSE);
        UpdateScroll();
        return LB_OKAY;
    }
    case LB_GETITEMHEIGHT:
        if (Variable())
            return Valid(index) ? HeightOf(index) : LB_ERR;
        return itemHeight;
    case LB_SETHORIZONTALEXTENT:
        // The extent comes in wParam; negative values become 0, and hpos is re-clamped to the new
        // extent.
        extent = std::max(0, index);
        SetHorizontal(hpos);
        UpdateScroll();
        return 0;
    case LB_GETHORIZONTALEXTENT:
        return extent;
    case LB_GETITEMRECT:
        if (!Valid(index) || !lParam)
            return LB_ERR;
        *reinterpret_cast<RECT*>(lParam) = ItemRect(index);
        return 1;
    case LB_FINDSTRING:
        return Find(index, lParam, false);
    case LB_FINDSTRINGEXACT:
        return Find(index, lParam, true);
    case LB_SELECTSTRING: {
        if (Multi())
            return LB_ERR;
        LRESULT found = Find(index, lParam, false);
        if (found >= 0) {
            SelectOnly(static_cast<int>(found));
            EnsureVisible(static_cast<int>(found));
        }
        return found;
    }
    case LB_SETCARETINDEX:
        if (!Valid(index))
            return LB_ERR;
        SetCaret(index);
        EnsureVisible(index);
        return LB_OKAY;
    case LB_GETCARETINDEX:
        return caret;
    case LB_SETANCHORINDEX:
        if (!Valid(index))
            return LB_ERR;
        anchor = index;
        return LB_OKAY;
    case LB_GETANCHORINDEX:
        return anchor;
    case LB_ITEMFROMPOINT: {
        POINT p = PointOf(lParam);
        RECT client = Client();
        int i = ItemAt(p);
        bool outside = !PtInRect(&client, p) || i < 0;
        if (i < 0)
            i = std::max(0, Count() - 1);
        // Low word the item, high word 1 when the point is outside the client or below the last
        // item, in which case the last item is given.
        return MAKELONG(static_cast<WORD>(i), outside ? 1 : 0);
    }
    case WM_SETREDRAW:
        redraw = wParam != 0;
        if (redraw) {
            // Turning drawing back on catches up the scroll position and bars skipped while it was
            // off and repaints everything.
            top = std::clamp(top, 0, MaxTop());
            UpdateScroll();
            InvalidateRect(hwnd, nullptr, TRUE);
        }
        return 0;
    case WM_SETFONT:
        font = reinterpret_cast<HFONT>(wParam);
        MeasureFont();
        FitWholeLines();
        top = std::clamp(top, 0, MaxTop());
        UpdateScroll();
        // Repaints only when the low word of lParam asks for it.
        if (LOWORD(static_cast<DWORD_PTR>(lParam)))
            InvalidateRect(hwnd, nullptr, TRUE);
        return 0;
    case WM_GETFONT:
        return reinterpret_cast<LRESULT>(font);
    case WM_GETDLGCODE:
        return DLGC_WANTARROWS | DLGC_WANTCHARS;
    case WM_PAINT:
        Paint();
        return 0;
    case WM_ERASEBKGND:
        return 1; // every pixel is painted with the items
    case WM_WINDOWPOSCHANGING:
        if (auto* pos = reinterpret_cast<WINDOWPOS*>(lParam))
            KeepWholeLines(*pos);
        // Falls through to the default handler after KeepWholeLines adjusts the size.
        break;
    case WM_SIZE:
        // A new client size changes how many items fit, so top and the bars are adjusted.
        top = std::clamp(top, 0, MaxTop());
        UpdateScroll();
        return 0;
    case WM_ENABLE:
        if (Drawing())
            InvalidateRect(hwnd, nullptr, FALSE);
        return 0;
    case WM_SETFOCUS:
        // focused is set before drawing, because DrawFocusChange draws nothing without the focus.
        focused = true;
        DrawFocusChange(caret, true);
        Notify(LBN_SETFOCUS);
        return 0;
    case WM_KILLFOCUS:
        // The focus is drawn away before focused is cleared, for the same reason.
        DrawFocusChange(caret, false);
        focused = false;
        Notify(LBN_KILLFOCUS);
        return 0;
    case WM_KEYDOWN:
        return Key(static_cast<int>(wParam));
    case WM_CHAR:
        Character(static_cast<char16_t>(wParam));
        return 0;
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK:
        MouseDown(PointOf(lParam), wParam, message == WM_LBUTTONDBLCLK);
        return 0;
    case WM_MOUSEMOVE:
        MouseMove(PointOf(lParam));
        return 0;
    case WM_LBUTTONUP:
        MouseUp(PointOf(lParam));
        return 0;
    case WM_CAPTURECHANGED:
        // Any capture change ends a drag; a dropped combo list that loses the capture to another
        // window closes, unless the loss comes from its own scroll tracking.
        tracking = false;
        if (combo && comboDropped && !inScrollTrack && reinterpret_cast<HWND>(lParam) != hwnd)
            ComboListCancelled(combo);
        return 0;
    case WM_MOUSEWHEEL: {
        // Whole notches only: a delta of 240 gives 2 notches and scrolls 6 items up, while a delta
        // below WHEEL_DELTA scrolls nothing.
        int notches = static_cast<SHORT>(HIWORD(static_cast<DWORD_PTR>(wParam))) / WHEEL_DELTA;
        SetTop(top - notches * WheelLines);
        return 0;
    }
    case WM_VSCROLL:
    case WM_HSCROLL:
        Scroll(message == WM_VSCROLL, LOWORD(static_cast<DWORD_PTR>(wParam)));
        return 0;
    case WM_MOUSEACTIVATE:
        // A dropped list never takes activation from the window its combo sits in.
        if (combo)
            return MA_NOACTIVATE;
        break;
    case WM_DESTROY:
        // Reports every item's data to the owner before the window goes.
        for (int k = 0; k < Count(); ++k)
            Forget(k);
        items.clear();
        return 0;
    default:
        break;
    }
    return DefWindowProcW(hwnd, message, wParam, lParam);
}

LRESULT ListBoxProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    return DispatchToState<ListBox>(hwnd, message, wParam, lParam);
}
} // namespace

HWND CreateComboList(HWND combo, DWORD comboStyle, const RECT& rect, HFONT font)
{
    // Registers the combo list class when a list is first made.
    RegisterControlClass(u"ComboLBox", ListBoxProc, CS_DBLCLKS | CS_SAVEBITS);
    // A simple combo's list is a visible child of the combo; a dropdown's list is a hidden topmost
    // popup owned by the combo's root window, with no id.
    bool simple = (comboStyle & 0x3) == CBS_SIMPLE;
    DWORD style = LBS_COMBOBOX | LBS_NOTIFY | (comboStyle & (WS_VSCROLL | WS_HSCROLL)) | (simple ? (WS_CHILD | WS_VISIBLE) : (WS_POPUP | WS_BORDER));
    if (comboStyle & CBS_SORT)
        style |= LBS_SORT;
    if (comboStyle & CBS_DISABLENOSCROLL)
        style |= LBS_DISABLENOSCROLL;
    DWORD exStyle = simple ? WS_EX_CLIENTEDGE : (WS_EX_TOOLWINDOW | WS_EX_TOPMOST);
    // lpCreateParams carries the combo, which Create reads into the combo field.
    HWND list = CreateWindowExW(exStyle, u"ComboLBox", u"", style, rect.left, rect.top, rect.right - rect.left,
        rect.bottom - rect.top, simple ? combo : GetAncestor(combo, GA_ROOT), simple ? reinterpret_cast<HMENU>(1000) : nullptr,
        nullptr, combo);
    if (list && font)
        SendMessageW(list, WM_SETFONT, reinterpret_cast<WPARAM>(font), FALSE);
    return list;
}

void SetComboListDropped(HWND list, bool dropped, bool buttonDown)
{
    // Does nothing for a window without list state.
    ListBox* state = StateOf(list);
    if (!state)
        return;
    state->comboDropped = dropped;
    // A pressed button counts only while dropped, so a later release can choose from the list that
    // this press dropped.
    state->comboButtonDown = dropped && buttonDown;
    // While dropped the list holds the capture, so presses anywhere reach ComboMouseDown and can
    // close it.
    if (dropped)
        SetCapture(list);
    else if (GetCapture() == list)
        ReleaseCapture();
}

// Registered with CS_DBLCLKS so double clicks arrive as WM_LBUTTONDBLCLK for LBN_DBLCLK.
bool RegisterListBoxClass() { return RegisterControlClass(u"ListBox", ListBoxProc, CS_DBLCLKS); }

} // namespace platform::ui
