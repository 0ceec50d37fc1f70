// The shortcut bar's layout, its expansion (animated where the skin allows it) and its painting.

#include <algorithm>

#include "platform/framework/DC.h"
#include "platform/framework/WindowDCs.h"
#include "platform/gdi/Blits.h"
#include "platform/gdi/DeviceContext.h"
#include "platform/gdi/GdiObjects.h"
#include "platform/user/DragImage.h"
#include "platform/user/Threads.h"
#include "platform/user/User.h"
#include "platform/user/WindowGeometry.h"
#include "toolkit/SHBItemBitmap.h"
#include "toolkit/ShortcutBar.h"

namespace {

// Height of the strip left above the child area when the bar does not animate. It equals the 2003
// skin's TitleHeight (also 25), the one skin that turns animation off, so its title band and the
// child area meet without overlap or gap.
constexpr int TitleBand = 25;
// Pixels the headers slide per animation frame; the child area's height divided by it also gives
// the number of frames.
constexpr int AnimationStep = 20;

} // namespace

void CTkShortcutBar::RecalcLayout()
{
    // ChildRect is cleared first, so every early return below leaves the bar with no child area.
    ChildRect.SetRectEmpty();
    if (!m_hWnd)
        return;
    CRect client;
    GetClientRect(&client);
    const std::vector<TkShortcutGroup> order = InOrder();
    int y = client.top;
    for (TkShortcutGroup handle : order) {
        Group& group = m_groups.at(handle);
        const int height = GetGroupHeaderHeight(handle);
        group.header = CRect(client.left, y, client.right, y + height);
        // y also takes the gap after the last header, which is why the end of the stack is read
        // back from that header's bottom rather than from y.
        y += height + HeaderGap;
    }
    if (order.empty())
        return;
    const int end = m_groups.at(order.back()).header.bottom;
    // Zero or negative when the headers fill or overrun the client area.
    const int free = client.bottom - end;
    const bool animationAllowed = GetShortcutBarSkin()->AnimationAllowed != FALSE;
    Group* expanded = Find(ExpandedGroup);
    // Without animation the layout needs free space; with animation it goes on regardless, and a
    // too small area is emptied after the margins come off.
    if (!expanded || !(end < client.bottom || animationAllowed))
        return;
    CRect area;
    if (animationAllowed) {
        // The headers below the expanded one go to the bottom; the child fills the gap.
        const int below = end - expanded->header.bottom;
        // Headers 40 high from the top of a 400-high client, the second expanded, with a HeaderGap
        // of 0: end = 120 and below = 40, so the area is 80..360 and the third header moves by 280
        // to 360..400.
        area = CRect(client.left, expanded->header.bottom, client.right, client.bottom - below);
        for (TkShortcutGroup handle : order) {
            Group& group = m_groups.at(handle);
            // The place in the order decides which headers go down; those before and at the
            // expanded one stay at the top.
            if (group.info.order > expanded->info.order)
                group.header.OffsetRect(0, free);
        }
    } else {
        // Every header at the bottom, a strip at the top for the title band.
        area = CRect(client.left, client.top + TitleBand, client.right, client.top + free);
        for (TkShortcutGroup handle : order)
            m_groups.at(handle).header.OffsetRect(0, free);
    }
    area.DeflateRect(ChildMargins.left, ChildMargins.top, ChildMargins.right, ChildMargins.bottom);
    // A collapsed area is set to the empty rect, so the IsRectEmpty checks in placing, erasing and
    // painting treat it as no child at all.
    if (area.Width() <= 0 || area.Height() <= 0)
        area.SetRectEmpty();
    ChildRect = area;
}

// Null when nothing is expanded or when the expanded group shows its own child window instead of
// its item list.
CTkSHBListCtrl* CTkShortcutBar::ExpandedList() const
{
    const Group* group = Find(ExpandedGroup);
    return group && !group->info.childWindow ? group->list.get() : nullptr;
}

// The expanded group's child goes into the child area (hidden when there is none).
void CTkShortcutBar::PlaceExpandedChild(bool show)
{
    // ChildRect must already be up to date, so this runs after RecalcLayout.
    HWND child = GetGroupWindow(ExpandedGroup);
    if (!child || !::IsWindow(child))
        return;
    if (ChildRect.IsRectEmpty()) {
        ::ShowWindow(child, SW_HIDE);
        return;
    }
    ::MoveWindow(child, ChildRect.left, ChildRect.top, ChildRect.Width(), ChildRect.Height(), FALSE);
    // The move above does not repaint. When show is false the child keeps its visibility, so a
    // hidden child stays hidden.
    if (show) {
        ::InvalidateRect(child, nullptr, TRUE);
        ::ShowWindow(child, SW_SHOW);
    }
}

// Returns the group that was expanded before, also when nothing changes, so a caller sees a change
// only by comparing it with the handle.
TkShortcutGroup CTkShortcutBar::ExpandGroup(TkShortcutGroup handle)
{
    // A pending hover timer (id 3) is cancelled, so it cannot expand another group after this
    // call.
    if (HoverTimer && m_hWnd) {
        ::KillTimer(m_hWnd, 3);
        HoverTimer = false;
    }
    const TkShortcutGroup previous = ExpandedGroup;
    // An unknown handle or the group already open sends no notification at all.
    if (!Find(handle) || handle == previous)
        return previous;
    // A nonzero answer to TKSBN_EXPANDING vetoes the change and leaves ExpandedGroup as it was.
    if (Notify(TKSBN_EXPANDING, handle, -1, 0))
        return previous;
    ExpandedGroup = handle;
    CTkShortcutBarSkin* skin = GetShortcutBarSkin();
    // Animate runs before RecalcLayout because it slides the headers over the child area of the
    // old layout. It needs a previous group and a child area that is not empty.
    if (skin && skin->AnimationAllowed && (BarStyle & TKSB_ANIMATE) && Find(previous) && !ChildRect.IsRectEmpty())
        Animate(previous, handle);
    // Puts every header in its final place, overwriting the offsets the animation left.
    RecalcLayout();
    // A drag image over the bar (an item hovering over a header) hides while the bar repaints.
    const bool image = ImageList_GetDragImage(nullptr, nullptr) != nullptr;
    if (image)
        ImageList_DragShowNolock(FALSE);
    if (HWND old = GetGroupWindow(previous))
        ::ShowWindow(old, SW_HIDE);
    // Invalidate, placing the new child and UpdateWindow together repaint the bar at once, while
    // the drag image is hidden.
    Invalidate(FALSE);
    PlaceExpandedChild(true);
    UpdateWindow();
    if (HWND child = GetGroupWindow(handle))
        ::UpdateWindow(child);
    if (image)
        ImageList_DragShowNolock(TRUE);
    // Sent only after the repaint, and its answer is not used.
    Notify(TKSBN_EXPANDED, handle, -1, 0);
    return previous;
}

// The headers between the two groups slide over the old child area, a step a frame; past half
// way the step doubles. The move never runs past the area.
void CTkShortcutBar::Animate(TkShortcutGroup from, TkShortcutGroup to)
{
    // A height of 200 gives 10 steps and a 10 ms pause. Frames 1 to 5 move 20 each (100 in all),
    // frames 6 and 7 move 40 (180), frame 8 is capped to 20 (200) and frame 9 finds nothing left
    // and stops.
    const int height = ChildRect.Height();
    const int steps = height / AnimationStep;
    // A child area lower than twice the step is not animated.
    if (steps <= 1)
        return;
    Group& old = m_groups.at(from);
    Group& next = m_groups.at(to);
    // The headers that move are those after the lower place up to and including the higher one.
    // They move up when the new group comes later in the order.
    const int low = std::min(old.info.order, next.info.order);
    const int high = std::max(old.info.order, next.info.order);
    const bool up = next.info.order > old.info.order;
    HWND oldChild = GetGroupWindow(from);
    CRect oldArea = ChildRect;
    // Integer division: the pause is at most 50 ms and all the pauses add up to no more than about
    // 100 ms.
    const DWORD pause = static_cast<DWORD>(100 / steps);
    int moved = 0;
    for (int frame = 1; frame < steps; ++frame) {
        int step = frame * 2 > steps ? 2 * AnimationStep : AnimationStep;
        step = std::min(step, height - moved);
        if (step <= 0)
            break;
        moved += step;
        for (auto& [handle, group] : m_groups)
            if (group.info.order > low && group.info.order <= high)
                group.header.OffsetRect(0, up ? -step : step);
        // The old child gives way on the side the headers come from, unpainted.
        if (up)
            oldArea.bottom -= step;
        else
            oldArea.top += step;
        // Once the old child's area is used up it is no longer moved.
        if (oldChild && ::IsWindow(oldChild) && oldArea.Height() > 0)
            ::MoveWindow(oldChild, oldArea.left, oldArea.top, oldArea.Width(), oldArea.Height(), FALSE);
        CRect repaint;
        // The union of the two groups' headers also spans the headers between them and the old
        // child area they slide over.
        repaint.UnionRect(&old.header, &next.header);
        InvalidateRect(&repaint, FALSE);
        // The loop holds the thread, so each frame is painted at once rather than waiting for a
        // WM_PAINT.
        UpdateWindow();
        ::Sleep(pause);
    }
}

void CTkShortcutBar::InvalidateHeader(TkShortcutGroup handle)
{
    const Group* group = Find(handle);
    // Does nothing for an unknown handle or before the window exists.
    if (group && m_hWnd)
        InvalidateRect(&group->header, FALSE);
}

void CTkShortcutBar::EraseBackground(CDC* dc)
{
    CTkShortcutBarSkin* skin = GetShortcutBarSkin();
    if (!dc || !skin)
        return;
    // The expanded group's own background colour, if it has one, fills the whole bar.
    const BOOL own = HasGroupBkColor(ExpandedGroup);
    const COLORREF colour = own ? GetGroupBkColor(ExpandedGroup) : skin->GetBackgroundColor();
    const int saved = dc->SaveDC();
    // Headers and the child area are clipped out, so only the gaps between them get the
    // background.
    for (const auto& [handle, group] : m_groups)
        dc->ExcludeClipRect(&group.header);
    if (!ChildRect.IsRectEmpty())
        dc->ExcludeClipRect(&ChildRect);
    // The title bar is drawn before the fill; the 2003 skin clips out the band it drew, so the
    // fill below leaves it alone.
    skin->DrawTitleBar(this, dc);
    CRect client;
    GetClientRect(&client);
    skin->FillBackground(dc, client, this, own, colour);
    // Undoes the clipping, so the headers can be painted afterwards.
    dc->RestoreDC(saved);
}

void CTkShortcutBar::DrawGroupHeader(LPDRAWITEMSTRUCT drawInfo)
{
    if (!drawInfo)
        return;
    // The group's handle travels in itemData. A nonzero answer means the owner drew the header,
    // and the skin is skipped.
    if (Notify(TKSBN_DRAWHEADER, static_cast<TkShortcutGroup>(drawInfo->itemData), -1,
            reinterpret_cast<LPARAM>(drawInfo)))
        return;
    if (CTkShortcutBarSkin* skin = GetShortcutBarSkin())
        skin->DrawGroupHeader(drawInfo, this);
}

void CTkShortcutBar::PaintHeaders(CDC* dc)
{
    CRect client;
    GetClientRect(&client);
    for (TkShortcutGroup handle : InOrder()) {
        const Group& group = m_groups.at(handle);
        CRect header = group.header;
        CRect visible;
        // Headers that are empty or wholly outside the client area are not drawn.
        if (header.IsRectEmpty() || !visible.IntersectRect(&header, &client))
            continue;
        // Each header is drawn into a bitmap the size of the header and then copied to the bar in
        // one blit.
        CTkSHBItemBitmap picture(dc->m_hDC, header.Width(), header.Height());
        // The skins know groups by their place; the handle travels as the item data.
        DRAWITEMSTRUCT draw =
            picture.DrawStruct(0, m_hWnd, static_cast<UINT>(group.info.order), static_cast<ULONG_PTR>(handle));
        DrawGroupHeader(&draw);
        ::BitBlt(dc->m_hDC, header.left, header.top, header.Width(), header.Height(), picture.Dc(), 0, 0, SRCCOPY);
    }
}

void CTkShortcutBar::OnPaint()
{
    CPaintDC dc(this);
    const int saved = dc.SaveDC();
    // The child window's area is left to the child, so neither the erase nor the headers paint
    // over it.
    if (!ChildRect.IsRectEmpty())
        dc.ExcludeClipRect(&ChildRect);
    EraseBackground(&dc);
    PaintHeaders(&dc);
    dc.RestoreDC(saved);
}
