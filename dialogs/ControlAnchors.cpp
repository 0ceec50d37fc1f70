/*
 * Keeps dialog controls in place as the dialog resizes. Record stores, for each table entry, its
 * top-left corner and one number per axis: the gap to the client edge for a margin or far-edge
 * anchor, the control's size for an extent anchor, or the gap to a partner control's near side
 * when the anchor is that control's id. Move, run after Record, turns each number back into a
 * right or bottom edge through AnchorControl and repositions the control; GetControlRegion builds
 * a region slightly inside a control.
 */
#include "dialogs/ControlAnchors.h"

#include "platform/framework/GdiObjects.h"
#include "platform/framework/Wnd.h"

namespace {

// The control's rectangle in the dialog's client coordinates; false when it is absent.
bool ClientRectOf(CWnd* dialog, int id, CRect& rect)
{
    CWnd* control = dialog->GetDlgItem(id);
    if (!control)
        return false;
    control->GetWindowRect(&rect);
    dialog->ScreenToClient(&rect);
    return true;
}

// With the partner missing, the control's size is recorded, which AnchorControl's own fallback
// reads back as an extent, so the control keeps its width or height.
int RecordedValue(int anchor, int nearEdge, int farEdge, int clientEdge, CWnd* dialog, int direction)
{
    switch (anchor) {
    case AnchorMargin:
    case AnchorFarEdge:
        return clientEdge - farEdge;
    case AnchorExtent:
        return farEdge - nearEdge;
    default: {
        CRect other;
        if (!ClientRectOf(dialog, anchor, other))
            return farEdge - nearEdge;
        return (direction == AnchorHorizontal ? other.left : other.top) - farEdge;
    }
    }
}

} // namespace

// Returns the far edge, right or bottom. For example a margin recorded as 20 with a client right
// of 500 gives 480; an extent of 100 from origin 10 gives 110; a gap of 10 to a partner now at 300
// gives 290.
int AnchorControl(CWnd* dialog, int direction, int anchor, int recorded, int origin, int clientEdge)
{
    switch (anchor) {
    case AnchorMargin:
    case AnchorFarEdge:
        return clientEdge - recorded;
    case AnchorExtent:
        return origin + recorded;
    default: {
        CRect other;
        // A missing partner leaves the control its recorded distance as an extent.
        if (!ClientRectOf(dialog, anchor, other))
            return origin + recorded;
        return (direction == AnchorHorizontal ? other.left : other.top) - recorded;
    }
    }
}

bool GetControlRegion(CWnd* dialog, int controlId, CRgn* region)
{
    CRect rect;
    if (!ClientRectOf(dialog, controlId, rect))
        return false;
    rect.DeflateRect(2, 2);
    // Any earlier region is released first so the CRgn can hold the new one.
    region->DeleteObject();
    return region->CreateRectRgnIndirect(&rect) != FALSE;
}

// m_recorded has one slot per table entry, matched by index.
ControlAnchors::ControlAnchors(std::vector<AnchoredControl> table) : m_table(std::move(table)), m_recorded(m_table.size())
{
}

void ControlAnchors::Record(CWnd* dialog)
{
    CRect client;
    dialog->GetClientRect(&client);
    for (size_t i = 0; i < m_table.size(); ++i) {
        const AnchoredControl& entry = m_table[i];
        Recorded& values = m_recorded[i];
        CRect rect;
        // A control that is absent is marked so that Move leaves it alone.
        values.present = ClientRectOf(dialog, entry.id, rect);
        if (!values.present)
            continue;
        values.left = rect.left;
        values.top = rect.top;
        values.horizontal = RecordedValue(entry.horizontal, rect.left, rect.right, client.right, dialog, AnchorHorizontal);
        values.vertical = RecordedValue(entry.vertical, rect.top, rect.bottom, client.bottom, dialog, AnchorVertical);
    }
}

void ControlAnchors::Move(CWnd* dialog) const
{
    CRect client;
    dialog->GetClientRect(&client);
    // Controls that run up to another control move after the others, so they meet it where it now is.
    for (bool partnered : {false, true}) {
        for (size_t i = 0; i < m_table.size(); ++i) {
            const AnchoredControl& entry = m_table[i];
            const Recorded& values = m_recorded[i];
            // An anchor above zero on either axis is a partner control's id.
            if ((entry.horizontal > 0 || entry.vertical > 0) != partnered)
                continue;
            CWnd* control = dialog->GetDlgItem(entry.id);
            if (!values.present || !control)
                continue;
            CRect now;
            // Only the current width and height are used, for far-edge anchors.
            ClientRectOf(dialog, entry.id, now);
            int right = AnchorControl(dialog, AnchorHorizontal, entry.horizontal, values.horizontal, values.left, client.right);
            int bottom = AnchorControl(dialog, AnchorVertical, entry.vertical, values.vertical, values.top, client.bottom);
            // Controls that follow the far edge keep their size and move instead of stretching.
            int left = entry.horizontal == AnchorFarEdge ? right - now.Width() : values.left;
            int top = entry.vertical == AnchorFarEdge ? bottom - now.Height() : values.top;
            // SWP_NOREDRAW holds painting back until the one Invalidate and UpdateWindow below.
            control->SetWindowPos(nullptr, left, top, right - left, bottom - top,
                                  SWP_NOZORDER | SWP_NOACTIVATE | SWP_NOREDRAW);
        }
    }
    dialog->Invalidate(TRUE);
    dialog->UpdateWindow();
}
