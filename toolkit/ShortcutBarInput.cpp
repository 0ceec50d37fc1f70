// The shortcut bar's mouse, timers, header drags, context menu, renaming, tool tips, OLE drag
// hovering and command routing.

#include <algorithm>
#include <cstring>

#include "platform/controls/Controls.h"
#include "platform/framework/CmdUI.h"
#include "platform/framework/MessageMap.h"
#include "platform/framework/WinApp.h"
#include "platform/gdi/DeviceContext.h"
#include "platform/gdi/GdiObjects.h"
#include "platform/gdi/ImageList.h"
#include "platform/gdi/Rectangles.h"
#include "platform/user/DragImage.h"
#include "platform/user/Input.h"
#include "platform/user/Menus.h"
#include "platform/user/Timers.h"
#include "platform/user/User.h"
#include "platform/user/WindowDC.h"
#include "toolkit/SHBItemBitmap.h"
#include "platform/user/WindowGeometry.h"
#include "platform/user/WindowTree.h"
#include "toolkit/DragRecords.h"
#include "toolkit/ResourceText.h"
#include "toolkit/ShortcutBar.h"

namespace {

// Timer ids for the press wait, hover expansion and hot-header tracking; PressTimer and HoverTimer
// record whether their timer is armed, so a running one is not needlessly restarted.
constexpr UINT_PTR PressTimerId = 2;
constexpr UINT_PTR HoverTimerId = 3;
constexpr UINT_PTR TrackTimerId = 4;
// Control id the rename editor is started with in EditGroupHeader.
constexpr UINT EditorId = 0xFFFF;

// The high bit of GetKeyState is set while the button is down; this reads the state at call time,
// not the state carried by a message.
bool LeftButtonDown() { return (::GetKeyState(VK_LBUTTON) & 0x8000) != 0; }

// The header's drag image is drawn on the bar's top-level window, in its window coordinates.
HWND DragLock(HWND hwnd) { return ::GetAncestor(hwnd, GA_ROOT); }

// Turns a bar client point into coordinates relative to the top-level window's window rect, which
// is the frame the ImageList_Drag calls use when locked to that window. Example: client (10,20),
// bar client origin at screen (300,200), root rect at (250,150) gives (60,70).
POINT InDragLock(HWND bar, CPoint client)
{
    POINT screen{client.x, client.y};
    ::ClientToScreen(bar, &screen);
    RECT window{};
    ::GetWindowRect(DragLock(bar), &window);
    return POINT{screen.x - window.left, screen.y - window.top};
}

// Cursor position in hwnd's client coordinates, for the timer handlers, which get no point with
// their message.
CPoint CursorIn(HWND hwnd)
{
    POINT cursor{};
    ::GetCursorPos(&cursor);
    ::ScreenToClient(hwnd, &cursor);
    return CPoint(cursor.x, cursor.y);
}

// Half-open test: the left and top edges are inside, the right and bottom are not, so two headers
// sharing an edge never both claim a point; with a header spanning y 0..24, y=24 falls outside it.
bool Inside(const CRect& rect, CPoint point)
{
    return point.x >= rect.left && point.x < rect.right && point.y >= rect.top && point.y < rect.bottom;
}

CString MenuText(UINT id)
{
    CString text;
    tk::LoadResourceText(id, text);
    return text;
}

} // namespace

// Scans in map order, which is handle order and not display order, and returns the first header
// containing the point, or 0.
TkShortcutGroup CTkShortcutBar::HeaderAt(CPoint point) const
{
    for (const auto& [handle, group] : m_groups)
        if (Inside(group.header, point))
            return handle;
    return 0;
}

// A header takes priority over the child area; a point in ChildRect counts only while a group is
// expanded and then reports that group. `where` may be null.
TkShortcutGroup CTkShortcutBar::HitTest(CPoint point, int* where) const
{
    int code = TKSBHT_NOWHERE;
    TkShortcutGroup found = HeaderAt(point);
    if (found)
        code = TKSBHT_HEADER;
    else if (ExpandedGroup && Inside(ChildRect, point)) {
        found = ExpandedGroup;
        code = TKSBHT_CHILD;
    }
    if (where)
        *where = code;
    return found;
}

// A rename in progress is committed first. With flat headers the press only highlights, and
// expansion waits for the button-up on the same header; otherwise the group expands at once.
void CTkShortcutBar::OnLButtonDown(CPoint point)
{
    const TkShortcutGroup handle = HeaderAt(point);
    if (!handle)
        return;
    if (m_editor.IsEditing())
        m_editor.FinishEdit(TRUE);
    PressedGroup = handle;
    if (BarStyle & TKSB_FLATHEADERS)
        InvalidateHeader(handle);
    else
        ExpandGroup(handle);
    // The expansion may have moved the header away from the press.
    if (!(BarStyle & TKSB_NOHEADERDRAG) && HeaderAt(point) == handle) {
        ::SetTimer(m_hWnd, PressTimerId, 100, nullptr);
        // While this 100 ms timer runs, OnMouseMove returns before its drag and hover code, so
        // moves right after the press never start a header drag.
        PressTimer = true;
        PressGroup = handle;
        // The hot spot is the press's offset inside the header, so the drag image keeps the grab
        // point: a press at (40,130) on a header starting at (0,120) gives (40,10).
        if (BarStyle & TKSB_HEADERDRAGIMAGE)
            HeaderDragHotSpot = CPoint(point.x - GetHeaderRect(handle).left, point.y - GetHeaderRect(handle).top);
    }
}

// Flat headers show which one is hot, so both the old and the new one are drawn again.
void CTkShortcutBar::SetHotGroup(TkShortcutGroup under)
{
    if (under == HotGroup)
        return;
    const TkShortcutGroup old = HotGroup;
    HotGroup = under;
    if (BarStyle & TKSB_FLATHEADERS) {
        InvalidateHeader(old);
        InvalidateHeader(under);
    }
}

// Updates the hot header, clears a press whose button came up without a button-up here, and then
// either tracks a running header drag or may start a drag or arm the hover timer.
void CTkShortcutBar::OnMouseMove(CPoint point)
{
    const TkShortcutGroup under = HeaderAt(point);
    SetHotGroup(under);
    if (PressedGroup && !LeftButtonDown() && !DraggedGroup) {
        InvalidateHeader(PressedGroup);
        PressedGroup = 0;
    }
    if (DraggedGroup) {
        if ((BarStyle & TKSB_HEADERDRAGIMAGE) && HeaderDragImage.m_hImageList) {
            const POINT at = InDragLock(m_hWnd, point);
            ImageList_DragMove(at.x, at.y);
        }
        // Over another header that header is the target; off the headers a fallback search runs.
        TkShortcutGroup target = under;
        if (!target) {
            // Off the headers: the header the dragged one overlaps most.
            CRect dragged = GetHeaderRect(DraggedGroup);
            if (BarStyle & TKSB_HEADERDRAGIMAGE)
                dragged = CRect(CPoint(point.x - HeaderDragHotSpot.x, point.y - HeaderDragHotSpot.y), dragged.Size());
            CRect client, inChild;
            GetClientRect(&client);
            CRect clipped;
            // The search runs only when the dragged rect lies wholly in the client area and not
            // wholly inside the child area; otherwise the target stays 0.
            const bool counted = clipped.IntersectRect(&dragged, &client) && ::EqualRect(&clipped, &dragged) &&
                                 !(inChild.IntersectRect(&dragged, &ChildRect) && ::EqualRect(&inChild, &dragged));
            long best = 0;
            for (const auto& [handle, group] : m_groups) {
                CRect overlap;
                if (!counted || handle == DraggedGroup || !overlap.IntersectRect(&dragged, &group.header))
                    continue;
                // Area is taken as long; the largest overlap wins and ties keep the first in
                // handle order. Overlaps of 100x8=800 and 100x14=1400 pick the second.
                const long area = static_cast<long>(overlap.Width()) * overlap.Height();
                if (area > best) {
                    best = area;
                    target = handle;
                }
            }
        }
        // Dropping a header onto itself is no target.
        if (target == DraggedGroup)
            target = 0;
        // Only a change of target redraws the old and new headers.
        if (target != DropTargetGroup) {
            InvalidateHeader(DropTargetGroup);
            DropTargetGroup = target;
            InvalidateHeader(target);
        }
        // The image is drawn over the window: it hides while the headers are repainted.
        if (HeaderDragImage.m_hImageList) {
            ImageList_DragShowNolock(FALSE);
            UpdateWindow();
            ImageList_DragShowNolock(TRUE);
        }
        ::SetCursor(::LoadCursorW(nullptr, under && under != DraggedGroup ? IDC_ARROW : IDC_NO));
        return;
    }
    if (!under)
        return;
    // Inside the press wait neither a drag starts nor a hover timer is armed.
    if (PressTimer)
        return;
    // A drag starts only while the button is still held over the header that was pressed and that
    // is still the pressed group.
    if (LeftButtonDown() && under == PressGroup && PressedGroup == PressGroup && !(BarStyle & TKSB_NOHEADERDRAG)) {
        // If no drag image can be made the drag goes on without one; capture is taken either way,
        // so the button-up and any capture loss come to the bar.
        if (BarStyle & TKSB_HEADERDRAGIMAGE && CreateGroupDragImage(under)) {
            const POINT at = InDragLock(m_hWnd, point);
            ImageList_BeginDrag(HeaderDragImage.m_hImageList, 0, HeaderDragHotSpot.x, HeaderDragHotSpot.y);
            ImageList_DragEnter(DragLock(m_hWnd), at.x, at.y);
        }
        ::SetCapture(m_hWnd);
        DraggedGroup = under;
        // The parent gets the dragged handle at drag start; EndHeaderDrag sends the same code with
        // 0.
        Notify(TKSBN_HEADERDRAG, under, -1, static_cast<LPARAM>(under));
        Invalidate(FALSE);
        return;
    }
    // Hover expansion needs the style, no button held, no rename open and a header other than the
    // expanded one; the timer is re-armed only for a new header or when none runs, so moving
    // within one header does not keep resetting the delay.
    if ((BarStyle & TKSB_HOVEREXPAND) && !LeftButtonDown() && !EditingGroup && under != ExpandedGroup &&
        (under != HoverGroup || !HoverTimer)) {
        ::SetTimer(m_hWnd, HoverTimerId, HoverExpandDelay, nullptr);
        HoverTimer = true;
        HoverGroup = under;
    }
}

// The drag image is left and ended before the state is cleared. DraggedGroup is zeroed before
// ReleaseCapture, so the WM_CAPTURECHANGED it causes does not re-enter here.
void CTkShortcutBar::EndHeaderDrag(bool drop)
{
    const TkShortcutGroup dragged = DraggedGroup;
    const TkShortcutGroup target = DropTargetGroup;
    if (HeaderDragImage.m_hImageList) {
        ImageList_DragLeave(DragLock(m_hWnd));
        ImageList_EndDrag();
        HeaderDragImage.DeleteImageList();
    }
    DraggedGroup = 0;
    DropTargetGroup = 0;
    Notify(TKSBN_HEADERDRAG, dragged, -1, 0);
    // Both groups are looked up again after the parent was notified; a nonzero TKSBN_HEADERDROP
    // answer vetoes the move and only redraws the two headers.
    if (drop && target && Find(dragged) && Find(target)) {
        if (Notify(TKSBN_HEADERDROP, dragged, -1, static_cast<LPARAM>(target))) {
            InvalidateHeader(dragged);
            InvalidateHeader(target);
        } else {
            // The dragged group takes the target's order, and the expanded child is placed again
            // for the new header layout.
            SetGroupOrder(dragged, GetGroupOrder(target));
            PlaceExpandedChild(true);
            Invalidate(FALSE);
        }
    } else {
        Invalidate(FALSE);
    }
    PressedGroup = 0;
    if (::GetCapture() == m_hWnd)
        ::ReleaseCapture();
}

// With flat headers, expansion happens here only when the button comes up over the pressed header,
// so moving off it before release cancels.
void CTkShortcutBar::OnLButtonUp(CPoint point)
{
    if (PressTimer) {
        ::KillTimer(m_hWnd, PressTimerId);
        PressTimer = false;
    }
    PressGroup = 0;
    if (DraggedGroup) {
        EndHeaderDrag(true);
        return;
    }
    const TkShortcutGroup pressed = PressedGroup;
    if (!pressed)
        return;
    PressedGroup = 0;
    InvalidateHeader(pressed);
    if ((BarStyle & TKSB_FLATHEADERS) && HeaderAt(point) == pressed)
        ExpandGroup(pressed);
}

// The hover timer is one-shot and expands only if the cursor is still over the same header when it
// fires; the track timer clears the hot header whenever another window is under the cursor.
void CTkShortcutBar::OnTimer(UINT_PTR id)
{
    if (id == PressTimerId) {
        ::KillTimer(m_hWnd, PressTimerId);
        PressTimer = false;
    } else if (id == HoverTimerId) {
        ::KillTimer(m_hWnd, HoverTimerId);
        HoverTimer = false;
        const TkShortcutGroup group = HoverGroup;
        HoverGroup = 0;
        if (group && HeaderAt(CursorIn(m_hWnd)) == group)
            ExpandGroup(group);
    } else if (id == TrackTimerId) {
        POINT cursor{};
        ::GetCursorPos(&cursor);
        SetHotGroup(::WindowFromPoint(cursor) == m_hWnd ? HeaderAt(CursorIn(m_hWnd)) : 0);
    }
}

// Renders the header through the skin into an off-screen bitmap the size of the header; the draw
// struct carries the group's order as item id and the handle as item data. Fails for an unknown
// group, an empty header or a failed image list; any previous image is deleted first.
BOOL CTkShortcutBar::CreateGroupDragImage(TkShortcutGroup handle)
{
    const Group* group = Find(handle);
    if (!group || group->header.IsRectEmpty())
        return FALSE;
    HeaderDragImage.DeleteImageList();
    const CRect header = group->header;
    if (!HeaderDragImage.Create(header.Width(), header.Height(), ILC_COLOR32 | ILC_MASK, 1, 0))
        return FALSE;
    HDC screen = ::GetDC(m_hWnd);
    CTkSHBItemBitmap picture(screen, header.Width(), header.Height());
    // MakingDragImage is set only for the duration of the skin's draw.
    MakingDragImage = true;
    DRAWITEMSTRUCT draw =
        picture.DrawStruct(0, m_hWnd, static_cast<UINT>(group->info.order), static_cast<ULONG_PTR>(handle));
    if (CTkShortcutBarSkin* skin = GetShortcutBarSkin())
        skin->DrawGroupHeader(&draw, this);
    MakingDragImage = false;
    HBITMAP bitmap = picture.Release();
    ::ReleaseDC(m_hWnd, screen);
    ImageList_Add(HeaderDragImage.m_hImageList, bitmap, nullptr);
    return TRUE;
}

// Cancels a pending hover expansion and records ContextGroup, which the delete and rename commands
// act on. The view checks follow the expanded group, not the clicked one: views 0, 1 and 3 check
// large icons, view 2 small.
HMENU CTkShortcutBar::BuildContextMenu(CPoint screenPoint)
{
    if (HoverTimer) {
        ::KillTimer(m_hWnd, HoverTimerId);
        HoverTimer = false;
    }
    POINT client{screenPoint.x, screenPoint.y};
    ::ScreenToClient(m_hWnd, &client);
    int where = 0;
    const TkShortcutGroup group = HitTest(CPoint(client.x, client.y), &where);
    ContextGroup = group;
    HMENU menu = ::CreatePopupMenu();
    if (!menu)
        return nullptr;
    const bool edit = (BarStyle & TKSB_EDITGROUPS) != 0;
    if (edit)
        ::AppendMenuW(menu, MF_STRING, ID_TKSB_ADDGROUP, MenuText(26842));
    if (group) {
        if (edit)
            ::AppendMenuW(menu, MF_SEPARATOR, 0, nullptr);
        const int view = GetGroupView(ExpandedGroup);
        ::AppendMenuW(menu, MF_STRING | (view == 1 || view == 0 || view == 3 ? MF_CHECKED : 0u), ID_TKSB_LARGEICONS,
            MenuText(26840));
        ::AppendMenuW(menu, MF_STRING | (view == 2 ? MF_CHECKED : 0u), ID_TKSB_SMALLICONS, MenuText(26841));
        if (edit) {
            ::AppendMenuW(menu, MF_SEPARATOR, 0, nullptr);
            ::AppendMenuW(menu, MF_STRING, ID_TKSB_DELETEGROUP, MenuText(26843));
            ::AppendMenuW(menu, MF_STRING, ID_TKSB_RENAMEGROUP, MenuText(26844));
        }
    }
    // Over the child area the group's window gets the menu to add its own items.
    if (where == TKSBHT_CHILD) {
        if (HWND child = GetGroupWindow(group)) {
            TkShortcutMenuRequest request{menu, this, group, POINT{screenPoint.x, screenPoint.y}};
            ::SendMessageW(child, WM_TKSB_CONTEXTMENU, 0, reinterpret_cast<LPARAM>(&request));
        }
    }
    // The parent gets the address of the menu handle, and the handle read afterwards is the one
    // returned; a nonzero answer or an empty menu destroys it and yields null.
    if (Notify(TKSBN_CONTEXTMENU, group, -1, reinterpret_cast<LPARAM>(&menu)) || ::GetMenuItemCount(menu) <= 0) {
        ::DestroyMenu(menu);
        return nullptr;
    }
    return menu;
}

void CTkShortcutBar::OnContextMenu(CPoint screenPoint)
{
    // (-1,-1) marks a keyboard-invoked menu, so it opens at the cursor; the bar owns the menu, so
    // the chosen command comes back to it as WM_COMMAND.
    if (screenPoint.x == -1 && screenPoint.y == -1) {
        POINT cursor{};
        ::GetCursorPos(&cursor);
        screenPoint = CPoint(cursor.x, cursor.y);
    }
    if (HMENU menu = BuildContextMenu(screenPoint)) {
        ::TrackPopupMenu(menu, TPM_LEFTALIGN | TPM_RIGHTBUTTON, screenPoint.x, screenPoint.y, 0, m_hWnd, nullptr);
        ::DestroyMenu(menu);
    }
}

// Needs the edit style, a live group and a window; the parent sees the current text and can veto
// with nonzero, and the header must be wholly inside the client area.
CTkSHBEdit* CTkShortcutBar::EditGroupHeader(TkShortcutGroup handle)
{
    if (!(BarStyle & TKSB_EDITGROUPS) || !Find(handle) || !m_hWnd)
        return nullptr;
    if (m_editor.IsEditing())
        m_editor.FinishEdit(TRUE);
    const CString text = GetGroupText(handle);
    if (Notify(TKSBN_BEGINRENAME, handle, -1, reinterpret_cast<LPARAM>(static_cast<LPCWSTR>(text))))
        return nullptr;
    // The group may have gone while the parent was asked.
    if (!Find(handle))
        return nullptr;
    CRect client;
    GetClientRect(&client);
    const CRect header = GetHeaderRect(handle);
    CRect inside;
    if (header.IsRectEmpty() || !inside.IntersectRect(&header, &client) || !::EqualRect(&inside, &header))
        return nullptr;
    // The editor covers the header with all its text selected (0 to -1) in the header font.
    TkSHBEditParams params;
    params.mask = TKEP_TEXT | TKEP_RECT | TKEP_STYLE | TKEP_SELECTION | TKEP_FONT;
    params.text = text;
    params.rect = header;
    params.style = WS_BORDER | ES_AUTOHSCROLL;
    params.selectionStart = 0;
    params.selectionEnd = -1;
    params.font = CFont::FromHandle(GetGroupHeaderFont(handle));
    EditingGroup = handle;
    if (!m_editor.StartEdit(params, this, EditorId)) {
        EditingGroup = 0;
        return nullptr;
    }
    return &m_editor;
}

void CTkShortcutBar::OnEditFinished(BOOL confirmed)
{
    // EditingGroup is cleared first, so anything reached from the notification below sees no
    // rename in progress.
    const TkShortcutGroup handle = EditingGroup;
    EditingGroup = 0;
    if (!Find(handle))
        return;
    CString text;
    if (confirmed)
        m_editor.GetWindowText(text);
    else
        text = GetGroupText(handle);
    // The parent is told either way, with the old text when cancelled; a nonzero answer or a
    // cancel leaves the text unchanged.
    if (Notify(TKSBN_ENDRENAME, handle, -1, reinterpret_cast<LPARAM>(static_cast<LPCWSTR>(text))) || !confirmed)
        return;
    SetGroupText(handle, text);
    InvalidateHeader(handle);
}

// The context menu's commands; false for any other.
BOOL CTkShortcutBar::OnBarCommand(UINT id)
{
    switch (id) {
    case ID_TKSB_LARGEICONS:
    case ID_TKSB_SMALLICONS:
        if (ExpandedGroup)
            SetGroupView(ExpandedGroup, id == ID_TKSB_LARGEICONS ? 1 : 2);
        return TRUE;
    // The new group starts with empty text; the first group is expanded, and the layout is
    // recalculated before renaming because EditGroupHeader needs its header rect inside the client
    // area.
    case ID_TKSB_ADDGROUP: {
        if (!(BarStyle & TKSB_EDITGROUPS))
            return TRUE;
        _tagSHB_GROUPINFO info{};
        WCHAR empty[1] = {0};
        info.mask = TKSBG_TEXT;
        info.text = empty;
        info.textLength = 0;
        const TkShortcutGroup group = InsertGroup(&info);
        if (group) {
            if (GetGroupCount() == 1)
                ExpandGroup(group);
            RecalcLayout();
            EditGroupHeader(group);
        }
        return TRUE;
    }
    case ID_TKSB_DELETEGROUP:
        if ((BarStyle & TKSB_EDITGROUPS) && ContextGroup)
            DeleteGroup(ContextGroup);
        return TRUE;
    case ID_TKSB_RENAMEGROUP:
        if ((BarStyle & TKSB_EDITGROUPS) && ContextGroup)
            EditGroupHeader(ContextGroup);
        return TRUE;
    case ID_TKSB_DELETEITEM:
    case ID_TKSB_RENAMEITEM: {
        CTkSHBListCtrl* list = ExpandedList();
        if (!list)
            return TRUE;
        // Falls back to the previous hot item when none is hot; an index outside the list does
        // nothing.
        int item = list->GetHotItem();
        if (item < 0)
            item = list->GetPreviousHotItem();
        if (item < 0 || item >= list->GetItemCount())
            return TRUE;
        if (id == ID_TKSB_DELETEITEM) {
            list->DeleteItem(item);
        } else {
            // The item is scrolled into view before its editor opens.
            list->EnsureVisible(item, FALSE);
            list->EditItem(item);
        }
        return TRUE;
    }
    default:
        return FALSE;
    }
}

// Asks the parent first (unless it is another bar), then the bar's own ids, its message map, the
// expanded child and finally the application unless it is the parent. m_routing sends re-entrant
// calls, such as a parent routing back to the bar, straight to the base class, which stops endless
// recursion.
BOOL CTkShortcutBar::OnCmdMsg(UINT nID, int nCode, void* pExtra, AFX_CMDHANDLERINFO* pHandlerInfo)
{
    if (m_routing)
        return CWnd::OnCmdMsg(nID, nCode, pExtra, pHandlerInfo);
    struct Guard {
        bool& flag;
        explicit Guard(bool& f) : flag(f) { flag = true; }
        ~Guard() { flag = false; }
    } guard(m_routing);
    CWnd* parent = GetParent();
    if (parent && !dynamic_cast<CTkShortcutBar*>(parent) && parent->OnCmdMsg(nID, nCode, pExtra, pHandlerInfo))
        return TRUE;
    if (nID >= ID_TKSB_LARGEICONS && nID <= ID_TKSB_RENAMEITEM) {
        // A non-null pHandlerInfo only asks whether a handler exists, so the command runs only
        // when it is null.
        if (nCode == CN_COMMAND && !pHandlerInfo)
            return OnBarCommand(nID);
        if (nCode == CN_UPDATE_COMMAND_UI && pExtra) {
            auto* ui = static_cast<CCmdUI*>(pExtra);
            ui->Enable(TRUE);
            if (nID == ID_TKSB_LARGEICONS || nID == ID_TKSB_SMALLICONS) {
                // Every view other than 2 counts as large, so exactly one of the two items is
                // checked.
                const int view = GetGroupView(ExpandedGroup) == 2 ? 2 : 1;
                ui->SetCheck((nID == ID_TKSB_SMALLICONS) == (view == 2) ? 1 : 0);
            }
            return TRUE;
        }
    }
    if (CWnd::OnCmdMsg(nID, nCode, pExtra, pHandlerInfo))
        return TRUE;
    if (CWnd* child = CWnd::FromHandlePermanent(GetGroupWindow(ExpandedGroup));
        child && !dynamic_cast<CTkShortcutBar*>(child) && child->OnCmdMsg(nID, nCode, pExtra, pHandlerInfo))
        return TRUE;
    CWinApp* app = AfxGetApp();
    return app && app != static_cast<CCmdTarget*>(parent) && app->OnCmdMsg(nID, nCode, pExtra, pHandlerInfo);
}

// Tips are keyed by group handle with callback text, answered under TTN_NEEDTEXTW in WindowProc;
// -1 means no tip.
INT_PTR CTkShortcutBar::OnToolHitTest(CPoint point, TOOLINFOW* info) const
{
    if (!(BarStyle & TKSB_TOOLTIPS))
        return -1;
    const TkShortcutGroup handle = HeaderAt(point);
    if (!handle)
        return -1;
    if (info) {
        info->hwnd = m_hWnd;
        info->uId = static_cast<UINT_PTR>(handle);
        info->uFlags = 0;
        info->rect = GetHeaderRect(handle);
        info->lpszText = LPSTR_TEXTCALLBACKW;
    }
    return static_cast<INT_PTR>(handle);
}

// Never accepts data: every path returns no effect. Hovering a collapsed header arms the expand
// timer at a quarter of the usual delay, 800 ms becoming 200 ms.
DROPEFFECT CTkShortcutBar::OnDragOver(TkDropTargetRecord& record)
{
    if (BarStyle & TKSB_NODROP)
        return DROPEFFECT_NONE;
    Notify(TKSBN_DRAGOVER, 0, -1, reinterpret_cast<LPARAM>(record.dataObject));
    const TkShortcutGroup under = HeaderAt(CPoint(record.x, record.y));
    if (under && under != ExpandedGroup && (under != HoverGroup || !HoverTimer)) {
        ::SetTimer(m_hWnd, HoverTimerId, HoverExpandDelay / 4, nullptr);
        HoverTimer = true;
        HoverGroup = under;
    }
    return DROPEFFECT_NONE;
}

void CTkShortcutBar::OnDragLeave(TkDropTargetRecord& record)
{
    Notify(TKSBN_DRAGLEAVE, 0, -1, reinterpret_cast<LPARAM>(record.dataObject));
    if (HoverTimer) {
        ::KillTimer(m_hWnd, HoverTimerId);
        HoverTimer = false;
        HoverGroup = 0;
    }
}

LRESULT CTkShortcutBar::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    auto pointOf = [](LPARAM value) {
        // Coordinates are read as signed shorts, so points left of or above the client area stay
        // negative.
        return CPoint(static_cast<short>(LOWORD(value)), static_cast<short>(HIWORD(value)));
    };
    switch (message) {
    case WM_PAINT:
        OnPaint();
        return 0;
    case WM_ERASEBKGND:
        // Nonzero reports the background as erased; OnPaint draws everything.
        return 1;
    case WM_SIZE:
        // The base handles the size first, then headers and the child are laid out for the new
        // size.
        CWnd::WindowProc(message, wParam, lParam);
        RecalcLayout();
        PlaceExpandedChild(true);
        Invalidate(FALSE);
        return 0;
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK:
        // A double-click is handled as another press.
        OnLButtonDown(pointOf(lParam));
        return 0;
    case WM_MOUSEMOVE:
        OnMouseMove(pointOf(lParam));
        return 0;
    case WM_LBUTTONUP:
        OnLButtonUp(pointOf(lParam));
        return 0;
    case WM_CAPTURECHANGED:
        // Losing capture to another window ends the header drag without a drop.
        if (DraggedGroup && reinterpret_cast<HWND>(lParam) != m_hWnd)
            EndHeaderDrag(false);
        break;
    case WM_TIMER:
        OnTimer(static_cast<UINT_PTR>(wParam));
        return 0;
    case WM_CONTEXTMENU:
        OnContextMenu(pointOf(lParam));
        return 0;
    case WM_DESTROY:
        // Timers are killed and the drop target revoked while the window still exists.
        for (UINT_PTR id : {PressTimerId, HoverTimerId, TrackTimerId})
            ::KillTimer(m_hWnd, id);
        PressTimer = HoverTimer = TrackTimer = false;
        m_dropTarget.Revoke();
        break;
    case WM_NOTIFY: {
        auto* header = reinterpret_cast<NMHDR*>(lParam);
        if (!header)
            break;
        if (header->code == TTN_NEEDTEXTW) {
            auto* tip = reinterpret_cast<NMTTDISPINFOW*>(lParam);
            // The tool id is the group handle set in OnToolHitTest; tips keyed by a window handle
            // are not the bar's.
            const auto group = static_cast<TkShortcutGroup>(tip->hdr.idFrom);
            if ((tip->uFlags & TTF_IDISHWND) || !Find(group))
                break;
            // The parent writes at most 80 characters; the tip keeps 79 and a terminator.
            WCHAR text[80] = {};
            Notify(TKSBN_HEADERTIP, group, -1, reinterpret_cast<LPARAM>(text));
            text[79] = 0;
            std::memcpy(tip->szText, text, sizeof text);
            tip->lpszText = tip->szText;
            return 0;
        }
        // The editor's finish notification carries whether the edit was confirmed.
        if (header->hwndFrom == m_editor.m_hWnd && header->code == TKN_EDIT_FINISHED) {
            OnEditFinished(reinterpret_cast<TkSHBEditNotify*>(lParam)->confirmed);
            return 0;
        }
        // The lists' notifications go on to the bar's parent.
        if (header->code >= TKSBN_DRAGENTER && header->code <= TKSBN_ENDOLEDRAG && ::GetParent(m_hWnd))
            return ::SendMessageW(::GetParent(m_hWnd), WM_NOTIFY, wParam, lParam);
        break;
    }
    case WM_TK_DRAGOVER:
    case WM_TK_DRAGENTER:
    case WM_TK_DRAGLEAVE: {
        auto* record = reinterpret_cast<TkDropTargetRecord*>(lParam);
        if (!record)
            return 0;
        if (message == WM_TK_DRAGLEAVE)
            OnDragLeave(*record);
        else
            record->result = OnDragOver(*record);
        // 1 tells the sender the record was handled; for enter and over, result holds the effect.
        return 1;
    }
    default:
        break;
    }
    return CWnd::WindowProc(message, wParam, lParam);
}
