/*
 * Draws toolbars in the classic system-colour look: raised grippers, etched separators, a
 * button-face frame and caption-style MDI buttons. OnCustomDraw leaves the buttons to the control,
 * painting only the bar face, item frames and fills in the bar's colour members, and answers with
 * flags telling the control what to skip. Colours left at CLR_DEFAULT keep the control's own
 * drawing, and combo and edit boxes get the control's default painting.
 */
#include "toolkit/ToolbarSkinClassic.h"

#include "platform/framework/DC.h"
#include "platform/framework/FrameWnd.h"
#include "platform/framework/MDIChildWnd.h"
#include "platform/framework/MDIFrameWnd.h"
#include "platform/gdi/DeviceContext.h"
#include "platform/gdi/GdiObjects.h"
#include "platform/gdi/Shapes.h"
#include "platform/user/User.h"
#include "toolkit/CoolToolBar.h"
#include "toolkit/MenuBar.h"
#include "toolkit/ToolbarOwner.h"
#include "toolkit/ToolkitMessages.h"

namespace {

// Common controls 4.71 with the major number in the high word; from there on, the text colour goes
// through the record and the NOEDGES and NOETCHEDEFFECT flags are used, while older controls get
// the colour set on the DC.
constexpr DWORD ComCtl471 = MAKELONG(71, 4);

struct StateColours {
    COLORREF text;
    COLORREF border;
    COLORREF background;
    // True only for the plain checked set, which lets TBCDRF_NOETCHEDEFFECT drop the etched look
    // of a checked button.
    bool checked;
};

// checked and hot draws as pressed: the Selected set wins over the Checked one.
StateColours ColoursFor(const CTkCoolToolBar& bar, UINT itemState)
{
    bool checked = (itemState & CDIS_CHECKED) != 0;
    bool hot = (itemState & CDIS_HOT) != 0;
    bool selected = (itemState & CDIS_SELECTED) != 0;
    if (checked && hot)
        return {bar.SelectedTextColor, bar.SelectedBorderColor, bar.SelectedBkColor, false};
    if (checked)
        return {bar.CheckedTextColor, bar.CheckedBorderColor, bar.CheckedBkColor, true};
    // After the checked cases: an item neither hot nor selected gets the Default set, a selected
    // one the Selected set even when also hot, and only hot alone the Hot set.
    if (!hot && !selected)
        return {bar.DefaultTextColor, bar.DefaultBorderColor, bar.DefaultBkColor, false};
    if (selected)
        return {bar.SelectedTextColor, bar.SelectedBorderColor, bar.SelectedBkColor, false};
    return {bar.HotTextColor, bar.HotBorderColor, bar.HotBkColor, false};
}

// CLR_DEFAULT marks a colour member left unset, whose part is then left to the control.
bool IsSet(COLORREF colour) { return colour != CLR_DEFAULT; }

void FrameWith(HDC dc, const RECT& rect, COLORREF colour)
{
    HBRUSH brush = CreateSolidBrush(colour);
    FrameRect(dc, &rect, brush);
    DeleteObject(brush);
}

void FillWith(HDC dc, const RECT& rect, COLORREF colour)
{
    HBRUSH brush = CreateSolidBrush(colour);
    FillRect(dc, &rect, brush);
    DeleteObject(brush);
}

RECT ItemRect(HWND bar, int index)
{
    RECT rect{};
    SendMessageW(bar, TB_GETITEMRECT, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(&rect));
    return rect;
}

} // namespace

void CTkToolbarSkinClassic::DrawGripper(CDC* dc, const CRect& rect, CTkCoolToolBar* toolbar)
{
    DWORD style = toolbar->GetBarStyle();
    if (style & CBRS_FLOATING)
        return;
    COLORREF highlight = GetSysColor(COLOR_BTNHIGHLIGHT);
    COLORREF shadow = GetSysColor(COLOR_BTNSHADOW);
    CRect g = rect;
    CSize step;
    // Horizontal bars get two 3-pixel-wide raised bars side by side, vertical ones two
    // 3-pixel-high bars stacked; step moves the second past the first.
    if (style & CBRS_ORIENT_HORZ) {
        g.DeflateRect(1, 1, 1, 1);
        g.OffsetRect(0, 1);
        // A dockable bar shifts the gripper right and shortens it; one without a dock context but
        // with a bottom border moves it up two pixels.
        if (toolbar->m_pDockContext) {
            g.left += 2;
            g.bottom -= 2;
        } else if (style & CBRS_BORDER_BOTTOM) {
            g.top -= 2;
            g.bottom -= 2;
        }
        g.right = g.left + 3;
        step = CSize(3, 0);
    } else {
        g.right -= 2;
        g.top += 1;
        g.bottom -= 1;
        g.OffsetRect(0, 1);
        if (toolbar->m_pDockContext)
            g.left += 2;
        else
            g.right += 2;
        g.bottom = g.top + 3;
        step = CSize(0, 3);
    }
    dc->Draw3dRect(&g, highlight, shadow);
    g.OffsetRect(step.cx, step.cy);
    dc->Draw3dRect(&g, highlight, shadow);
}

void CTkToolbarSkinClassic::FillNonClient(CDC* dc, const CRect& windowRect, CTkCoolToolBar* toolbar)
{
    CRect window = windowRect;
    CRect client;
    toolbar->GetClientRect(&client);
    toolbar->ClientToScreen(&client);
    CRect screen;
    toolbar->GetWindowRect(&screen);
    // Moves client from screen coordinates into windowRect's, so only the border strip outside it
    // is painted.
    client.OffsetRect(window.left - screen.left, window.top - screen.top);
    HDC hdc = dc->GetSafeHdc();
    int saved = SaveDC(hdc);
    // The face first, then the borders over it: filling after the borders would cover a one-pixel
    // border line with the face.
    IntersectClipRect(hdc, window.left, window.top, window.right, window.bottom);
    ExcludeClipRect(hdc, client.left, client.top, client.right, client.bottom);
    FillRect(hdc, &window, GetSysColorBrush(COLOR_BTNFACE));
    // Cool bars get only the face; the others draw their borders over it.
    if (!toolbar->Cool)
        toolbar->DrawBorders(dc, window);
    RestoreDC(hdc, saved);
}

void CTkToolbarSkinClassic::DrawSeparator(CDC* dc, const CRect& rect, CTkCoolToolBar* toolbar)
{
    // Only rects 8 pixels wide or less get a 2-pixel etched line: down the centre on a horizontal
    // bar, or one button wide just below the rect, ending at its left edge, on a vertical one.
    if (rect.Width() > 8)
        return;
    COLORREF highlight = GetSysColor(COLOR_BTNHIGHLIGHT);
    COLORREF shadow = GetSysColor(COLOR_BTNSHADOW);
    if (toolbar->GetBarStyle() & CBRS_ORIENT_HORZ) {
        int centre = (rect.left + rect.right) / 2;
        dc->Draw3dRect(centre - 1, rect.top, 2, rect.Height(), shadow, highlight);
    } else {
        int buttonWidth = LOWORD(static_cast<DWORD>(toolbar->SendMessage(TB_GETBUTTONSIZE, 0, 0)));
        dc->Draw3dRect(rect.left - buttonWidth, rect.bottom + 1, buttonWidth, 2, shadow, highlight);
    }
}

void CTkToolbarSkinClassic::DrawDragFrame(CDC* dc, const CRect& rect, CTkCoolToolBar*)
{
    dc->DrawDragRect(&rect, SIZE{2, 2}, nullptr, SIZE{0, 0});
}

void CTkToolbarSkinClassic::OnCustomDraw(NMHDR* notification, LRESULT* result, CTkCoolToolBar* toolbar)
{
    auto* record = reinterpret_cast<NMTBCUSTOMDRAW*>(notification);
    // If the frame claims the item, its answer stands and the skin draws nothing.
    if (tk::OfferCustomDrawToFrame(toolbar, record, result))
        return;
    // Attached only so DrawSeparator and DrawDragFrame, which take a CDC, can draw on the
    // control's DC.
    CDC dc;
    dc.Attach(record->nmcd.hdc);
    HDC hdc = record->nmcd.hdc;
    HWND hwnd = toolbar->m_hWnd;
    bool modern = CTkCoolToolBar::ComCtlVersion() >= ComCtl471;
    LRESULT answer = 0;
    switch (record->nmcd.dwDrawStage) {
    case CDDS_PREPAINT: {
        CRect client;
        toolbar->GetClientRect(&client);
        FillRect(hdc, &client, GetSysColorBrush(COLOR_BTNFACE));
        // Below 4.71, on a flat bar with Separator set, the skin draws each visible separator
        // itself: a wrapping one only has its rect cleared to the face colour, the others are
        // drawn from one pixel higher.
        if (!modern && (toolbar->GetStyle() & TBSTYLE_FLAT) && toolbar->Separator) {
            int count = static_cast<int>(toolbar->SendMessage(TB_BUTTONCOUNT, 0, 0));
            for (int i = 0; i < count; ++i) {
                TBBUTTON button{};
                toolbar->SendMessage(TB_GETBUTTON, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(&button));
                if (!(button.fsStyle & TBSTYLE_SEP) || (button.fsState & TBSTATE_HIDDEN))
                    continue;
                CRect item = ItemRect(hwnd, i);
                if (button.fsState & TBSTATE_WRAP) {
                    FillRect(hdc, &item, GetSysColorBrush(COLOR_BTNFACE));
                } else {
                    item.top -= 1;
                    toolbar->DrawSeparator(&dc, item);
                }
            }
        }
        // The button being customised is framed here, under the buttons, when IsCustomButton
        // holds; otherwise it is framed at item post-paint, on top.
        if (toolbar->CustomizedButton >= 0 && toolbar->IsCustomButton(toolbar->CustomizedButton))
            toolbar->DrawDragFrame(&dc, CRect(ItemRect(hwnd, toolbar->CustomizedButton)));
        answer = CDRF_NOTIFYITEMDRAW | CDRF_NOTIFYPOSTPAINT;
        break;
    }
    case CDDS_ITEMPREPAINT: {
        // Each item asks for a post-paint so the drop-down frame and drag frame can go on top.
        answer = CDRF_NOTIFYPOSTPAINT;
        int index = static_cast<int>(toolbar->SendMessage(TB_COMMANDTOINDEX, record->nmcd.dwItemSpec, 0));
        // Hidden buttons are skipped; a command with no index is still coloured here, while
        // post-paint skips it.
        if (index >= 0 && toolbar->SendMessage(TB_ISBUTTONHIDDEN, record->nmcd.dwItemSpec, 0))
            break;
        StateColours colours = ColoursFor(*toolbar, record->nmcd.uItemState);
        if (IsSet(colours.text)) {
            if (modern)
                record->clrText = colours.text;
            else
                SetTextColor(hdc, colours.text);
        }
        RECT fill = record->nmcd.rc;
        // A border frames the item and shrinks the fill by one pixel each side, e.g. a 23x22 item
        // is filled at 21x20; NOEDGES stops newer controls drawing their own edges.
        if (IsSet(colours.border)) {
            FrameWith(hdc, fill, colours.border);
            InflateRect(&fill, -1, -1);
            if (modern)
                answer |= TBCDRF_NOEDGES;
        }
        if (IsSet(colours.background)) {
            FillWith(hdc, fill, colours.background);
            if (colours.checked && modern)
                answer |= TBCDRF_NOETCHEDEFFECT;
        }
        break;
    }
    case CDDS_ITEMPOSTPAINT: {
        int index = static_cast<int>(toolbar->SendMessage(TB_COMMANDTOINDEX, record->nmcd.dwItemSpec, 0));
        if (index < 0 || toolbar->SendMessage(TB_ISBUTTONHIDDEN, record->nmcd.dwItemSpec, 0))
            break;
        TBBUTTON button{};
        toolbar->SendMessage(TB_GETBUTTON, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(&button));
        // The arrow part, MeasureDropDownWidth pixels at the item's right, gets its own frame in
        // the state's border colour.
        if (toolbar->IsDropDownArrow() && (button.fsStyle & TBSTYLE_DROPDOWN)) {
            COLORREF border = ColoursFor(*toolbar, record->nmcd.uItemState).border;
            if (IsSet(border)) {
                RECT arrow = record->nmcd.rc;
                arrow.left = arrow.right - CTkCoolToolBar::MeasureDropDownWidth();
                FrameWith(hdc, arrow, border);
            }
        }
        if (index == toolbar->CustomizedButton && !toolbar->IsCustomButton(index))
            toolbar->DrawDragFrame(&dc, CRect(record->nmcd.rc));
        break;
    }
    default:
        break;
    }
    // The DC is the control's: the wrapper lets go of it without releasing it.
    dc.Detach();
    *result = answer;
}

// Classic combos paint as the control would; DrawComboBox and DrawEditFrame add nothing.
void CTkToolbarSkinClassic::OnPaintCombo(CWnd* combo)
{
    if (combo)
        combo->Default();
}

void CTkToolbarSkinClassic::DrawComboBox(CWnd*) { }

void CTkToolbarSkinClassic::DrawEditFrame(CWnd*) { }

void CTkToolbarSkinClassic::DrawMdiButtons(CDC* dc, CTkMenuBar* menuBar)
{
    CMDIFrameWnd* frame = menuBar ? menuBar->GetMdiFrame() : nullptr;
    if (!frame)
        return;
    BOOL maximized = FALSE;
    CMDIChildWnd* child = frame->MDIGetActive(&maximized);
    // Drawn only while the active child is maximised and the close button has a place on the bar.
    if (!child || !maximized || menuBar->m_rectCloseButton.IsRectEmpty())
        return;
    DWORD childStyle = child->GetStyle();
    // Each button with a non-empty rect is drawn as a caption control, pushed when its id is
    // m_nPressedMdiButton.
    auto draw = [&](CRect rect, UINT state, int id) {
        if (rect.IsRectEmpty())
            return;
        if (menuBar->m_nPressedMdiButton == id)
            state |= DFCS_PUSHED;
        dc->DrawFrameControl(&rect, DFC_CAPTION, state);
    };
    draw(menuBar->m_rectCloseButton, DFCS_CAPTIONCLOSE, CTkMenuBar::MdiCloseButton);
    // Restore and minimise are drawn inactive when the child lacks the matching box style.
    draw(menuBar->m_rectRestoreButton, DFCS_CAPTIONRESTORE | ((childStyle & WS_MAXIMIZEBOX) ? 0 : DFCS_INACTIVE),
         CTkMenuBar::MdiRestoreButton);
    draw(menuBar->m_rectMinimizeButton, DFCS_CAPTIONMIN | ((childStyle & WS_MINIMIZEBOX) ? 0 : DFCS_INACTIVE),
         CTkMenuBar::MdiMinimizeButton);
}
