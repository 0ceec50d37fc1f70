/*
 * Office XP toolbar skin that takes over a toolbar's painting at custom draw's prepaint stage.
 * OnCustomDraw first offers the notification to the frame through OfferToFrame; if the frame
 * declines, it paints the background, every visible button, separators, the drag frame and the
 * insert mark into a memory bitmap and copies it to the bar in one blit. Each button goes through
 * ButtonLookOf, then its state fill and frame, then DrawButtonImage, whose returned rectangle
 * places DrawButtonText. Colours come from m_pSkin, and the protected virtual hooks let a derived
 * skin change fills, borders, the disabled colour and the lifted hot image. Combo boxes and edit
 * controls get their frames painted over what the controls drew themselves.
 */
#include "toolkit/ToolbarSkinXP.h"

#include <algorithm>

#include "platform/base/EnvironmentProfile.h"
#include "platform/controls/Controls.h"
#include "platform/framework/DC.h"
#include "platform/framework/FrameWnd.h"
#include "platform/framework/MDIChildWnd.h"
#include "platform/framework/MDIFrameWnd.h"
#include "platform/gdi/Blits.h"
#include "platform/gdi/DeviceContext.h"
#include "platform/gdi/DrawState.h"
#include "platform/gdi/DrawText.h"
#include "platform/gdi/FrameControls.h"
#include "platform/gdi/GdiObjects.h"
#include "platform/gdi/Icons.h"
#include "platform/gdi/ImageList.h"
#include "platform/gdi/Rectangles.h"
#include "platform/gdi/Shapes.h"
#include "platform/gdi/TextDrawing.h"
#include "platform/user/Input.h"
#include "platform/user/WindowDC.h"
#include "platform/user/User.h"
#include "platform/user/WindowGeometry.h"
#include "toolkit/CoolToolBar.h"
#include "toolkit/MenuBar.h"
#include "toolkit/SkinXP.h"
#include "toolkit/ToolbarSkinDrawing.h"
#include "toolkit/ToolkitMessages.h"

using namespace tk;

namespace tk {

// Precedence: pressed or checked under the mouse wins, then checked, then idle (plain or
// disabled), then pressed with the mouse away, then hot. Enabled only matters when neither hot nor
// pressed, so a disabled button under the mouse comes out Hot. Example: checked, not hot gives
// Checked; pressed, not hot gives PressedAway.
ButtonLook ButtonLookOf(const TBBUTTON& button, BOOL hot)
{
    BOOL pressed = (button.fsState & TBSTATE_PRESSED) != 0;
    BOOL checked = (button.fsState & TBSTATE_CHECKED) != 0;
    BOOL enabled = (button.fsState & TBSTATE_ENABLED) != 0;
    // A checked button under the mouse draws as pressed.
    if ((pressed || checked) && hot)
        return ButtonLook::PressedHot;
    if (checked)
        return ButtonLook::Checked;
    if (!hot && !pressed)
        return enabled ? ButtonLook::Plain : ButtonLook::Disabled;
    if (pressed)
        return ButtonLook::PressedAway;
    return ButtonLook::Hot;
}

// A null toolbar counts as not a menu bar.
BOOL IsMenuBar(CTkCoolToolBar* toolbar) { return toolbar && toolbar->IsKindOf(RUNTIME_CLASS(CTkMenuBar)); }

int MarlettArrowWidth(HDC dc)
{
    // The "6" of "Marlett" at 8 points, plus 4.
    HFONT font = ::CreateFontW(-11, 0, 0, 0, FW_NORMAL, 0, 0, 0, SYMBOL_CHARSET, 0, 0, 0, 0, u"Marlett");
    // The font is created and deleted on each call, and the DC's previous font is put back, so the
    // DC comes out unchanged.
    HGDIOBJ old = ::SelectObject(dc, font);
    SIZE size{};
    ::GetTextExtentPoint32W(dc, u"6", 1, &size);
    ::SelectObject(dc, old);
    ::DeleteObject(font);
    return size.cx + 4;
}

void DrawMarlettArrow(HDC dc, const RECT& part, COLORREF colour)
{
    // Same font as MarlettArrowWidth, so the glyph fits the width measured there; background mode,
    // text colour and font are all restored afterwards.
    HFONT font = ::CreateFontW(-11, 0, 0, 0, FW_NORMAL, 0, 0, 0, SYMBOL_CHARSET, 0, 0, 0, 0, u"Marlett");
    HGDIOBJ old = ::SelectObject(dc, font);
    int mode = ::SetBkMode(dc, TRANSPARENT);
    COLORREF oldColour = ::SetTextColor(dc, colour);
    RECT area = part;
    ::DrawTextW(dc, u"6", 1, &area, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
    ::SetTextColor(dc, oldColour);
    ::SetBkMode(dc, mode);
    ::SelectObject(dc, old);
    ::DeleteObject(font);
}

void DrawMonoImage(HDC dc, HIMAGELIST list, int index, int x, int y, COLORREF colour)
{
    // ImageList_GetIcon makes a new icon that must be destroyed here; with no icon nothing is
    // drawn.
    HICON icon = ::ImageList_GetIcon(list, index, ILD_NORMAL);
    if (!icon)
        return;
    // DSS_MONO paints the icon's shape in the brush colour alone.
    HBRUSH brush = ::CreateSolidBrush(colour);
    ::DrawStateW(dc, brush, nullptr, reinterpret_cast<LPARAM>(icon), 0, x, y, 0, 0, DST_ICON | DSS_MONO);
    ::DeleteObject(brush);
    ::DestroyIcon(icon);
}

// A one-pixel border in `colour` along the inside edge of `rect`.
void FrameSolid(HDC dc, const RECT& rect, COLORREF colour)
{
    HBRUSH brush = ::CreateSolidBrush(colour);
    ::FrameRect(dc, &rect, brush);
    ::DeleteObject(brush);
}

} // namespace tk

void CTkToolbarSkinXP::DrawGripper(CDC* dc, const CRect& rect, CTkCoolToolBar* toolbar)
{
    // Floating bars draw no gripper.
    if (!dc || !toolbar || toolbar->IsFloating())
        return;
    COLORREF colour = m_pSkin->GetGripperColor();
    CRect gripper = GripperRect(rect, toolbar);
    // A horizontal bar's gripper is a narrow upright strip drawn as one-pixel lines on every other
    // row; a vertical bar's is a flat strip of upright lines on every other column.
    if (toolbar->GetBarStyle() & (CBRS_ALIGN_TOP | CBRS_ALIGN_BOTTOM)) {
        for (int y = gripper.top; y < gripper.bottom; y += 2)
            dc->FillSolidRect(gripper.left, y, gripper.Width(), 1, colour);
    } else {
        for (int x = gripper.left; x < gripper.right; x += 2)
            dc->FillSolidRect(x, gripper.top, 1, gripper.Height(), colour);
    }
}

// Example, horizontal bar with rect (0,0,200,30): the start is (2,6,5,25); with a dock context,
// left becomes 4 and bottom 23, then right = left + 3 gives (4,6,7,23). Without a dock context but
// with a bottom border, top becomes 4 and bottom 23. The strip is always 3 pixels wide.
CRect CTkToolbarSkinXP::GripperRect(const CRect& rect, CTkCoolToolBar* toolbar)
{
    DWORD style = toolbar->GetBarStyle();
    BOOL docked = toolbar->m_pDockContext != nullptr;
    CRect gripper;
    if (style & (CBRS_ALIGN_TOP | CBRS_ALIGN_BOTTOM)) {
        gripper = CRect(rect.left + 2, rect.top + 6, rect.left + 5, rect.bottom - 5);
        if (docked) {
            gripper.left = rect.left + 4;
            gripper.bottom -= 2;
        } else if (style & CBRS_BORDER_BOTTOM) {
            gripper.top = rect.top + 4;
            gripper.bottom -= 2;
        }
        gripper.right = gripper.left + 3;
    } else {
        // Vertical bar: a strip 3 pixels high; a bar with a dock context starts 2 pixels further
        // right, one without ends 5 rather than 7 pixels from the right.
        gripper = CRect(rect.left + 3, rect.top + 4, rect.right - 7, rect.top + 7);
        if (docked)
            gripper.left = rect.left + 5;
        else
            gripper.right = rect.right - 5;
    }
    return gripper;
}

void CTkToolbarSkinXP::FillNonClient(CDC* dc, const CRect& windowRect, CTkCoolToolBar* toolbar)
{
    if (!dc)
        return;
    COLORREF face = GetSysColor(COLOR_BTNFACE);
    // Menu bars take the button face, other bars the skin's bar background, the same choice
    // FillBackground makes for the client area.
    dc->FillSolidRect(&windowRect, IsMenuBar(toolbar) ? face : m_pSkin->GetBarBackgroundColor());
    CRect outer = windowRect;
    // Two one-pixel rings of face colour form the outer two pixels of the frame.
    dc->Draw3dRect(&outer, face, face);
    outer.DeflateRect(1, 1);
    dc->Draw3dRect(&outer, face, face);
    // Rounded corners: the corner pixels just inside the frame take the face colour too.
    CRect inner = windowRect;
    inner.DeflateRect(2, 2);
    // Example: windowRect (0,0,100,24) gives inner (2,2,98,22) and corner pixels (2,2), (97,2),
    // (2,21) and (97,21); a window too small for an inner area gets no corners.
    if (inner.Width() > 0 && inner.Height() > 0) {
        dc->SetPixel(inner.left, inner.top, face);
        dc->SetPixel(inner.right - 1, inner.top, face);
        dc->SetPixel(inner.left, inner.bottom - 1, face);
        dc->SetPixel(inner.right - 1, inner.bottom - 1, face);
    }
}

void CTkToolbarSkinXP::DrawSeparator(CDC* dc, const CRect& rect, CTkCoolToolBar*)
{
    if (!dc)
        return;
    COLORREF colour = m_pSkin->GetSeparatorColor();
    // Taller than wide gives an upright line one pixel left of the centre; example rect
    // (10,0,16,22) puts it at x = 13 - 1 = 12. Otherwise a flat line one pixel above the middle.
    if (rect.Width() < rect.Height())
        dc->FillSolidRect((rect.left + rect.right) / 2 - 1, rect.top, 1, rect.Height(), colour);
    else
        dc->FillSolidRect(rect.left, (rect.top + rect.bottom) / 2 - 1, rect.Width(), 1, colour);
}

void CTkToolbarSkinXP::DrawDragFrame(CDC* dc, const CRect& rect, CTkCoolToolBar*)
{
    if (!dc)
        return;
    COLORREF text = GetSysColor(COLOR_BTNTEXT);
    CRect frame = rect;
    // Two one-pixel rings in the button-text colour make a frame two pixels thick.
    dc->Draw3dRect(&frame, text, text);
    frame.DeflateRect(1, 1);
    dc->Draw3dRect(&frame, text, text);
}

void CTkToolbarSkinXP::OnCustomDraw(NMHDR* notification, LRESULT* result, CTkCoolToolBar* toolbar)
{
    if (!notification || !result || !toolbar)
        return;
    auto* customDraw = reinterpret_cast<NMTBCUSTOMDRAW*>(notification);
    *result = CDRF_DODEFAULT;
    // The result is set to default drawing first, so every early return below, including a frame
    // that declined, leaves the control to draw itself.
    if (OfferToFrame(customDraw, result, toolbar))
        return;
    // All the work happens once, at prepaint; the answer CDRF_SKIPDEFAULT there stops the control
    // drawing anything itself.
    if (customDraw->nmcd.dwDrawStage != CDDS_PREPAINT)
        return;
    HWND bar = toolbar->m_hWnd;
    CRect client;
    ::GetClientRect(bar, &client);
    if (client.IsRectEmpty()) {
        *result = CDRF_SKIPDEFAULT;
        return;
    }
    HDC target = customDraw->nmcd.hdc;
    CDC memory;
    // Everything is drawn into a compatible bitmap of the client's size and copied at the end; the
    // bar's own font is selected so measured and drawn text matches the control.
    memory.Attach(::CreateCompatibleDC(target));
    HBITMAP bitmap = ::CreateCompatibleBitmap(target, client.Width(), client.Height());
    HGDIOBJ oldBitmap = ::SelectObject(memory.GetSafeHdc(), bitmap);
    HGDIOBJ oldFont = ::SelectObject(memory.GetSafeHdc(),
        reinterpret_cast<HGDIOBJ>(::SendMessageW(bar, WM_GETFONT, 0, 0)));

    FillBackground(&memory, toolbar);
    int count = static_cast<int>(::SendMessageW(bar, TB_BUTTONCOUNT, 0, 0));
    for (int index = 0; index < count; ++index) {
        TBBUTTON button{};
        // Buttons that cannot be fetched or are hidden take no space and are skipped.
        if (!::SendMessageW(bar, TB_GETBUTTON, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(&button)))
            continue;
        if (button.fsState & TBSTATE_HIDDEN)
            continue;
        CRect item;
        ::SendMessageW(bar, TB_GETITEMRECT, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(&item));
        if (!(button.fsStyle & TBSTYLE_SEP)) {
            DrawButton(&memory, &button, item, toolbar, TRUE);
        } else if (button.fsState & TBSTATE_WRAP) {
            // A wrapped separator is the gap below its row, as wide as the separator: the line
            // runs across the bar there.
            CRect across(client.left, item.bottom, client.right, item.bottom + item.Width());
            // The across rectangle is as high as the separator is wide and as wide as the client,
            // so this only holds when the client is wider than the separator, and DrawSeparator
            // then draws a flat line.
            if (across.Height() < across.Width())
                toolbar->DrawSeparator(&memory, across);
        } else if (item.Height() > item.Width()) {
            toolbar->DrawSeparator(&memory, item);
        }
        // The drag frame marks the button being customised, but not when it is a custom button.
        if (index == toolbar->CustomizedButton && !toolbar->IsCustomButton(index))
            toolbar->DrawDragFrame(&memory, item);
    }
    // iButton starts at -1, so no mark is drawn unless the control reports one; indexes outside
    // the button count are ignored too.
    TBINSERTMARK mark{-1, 0};
    ::SendMessageW(bar, TB_GETINSERTMARK, 0, reinterpret_cast<LPARAM>(&mark));
    if (mark.iButton >= 0 && mark.iButton < count) {
        CRect item;
        ::SendMessageW(bar, TB_GETITEMRECT, static_cast<WPARAM>(mark.iButton), reinterpret_cast<LPARAM>(&item));
        // The 3-pixel bar straddles the button's edge: after the button it covers right - 2 to
        // right + 1, before it left - 1 to left + 2.
        int x = (mark.dwFlags & TBIMHT_AFTER) ? item.right - 2 : item.left - 1;
        memory.FillSolidRect(x, item.top, 3, item.Height(), GetSysColor(COLOR_BTNTEXT));
    }
    ::BitBlt(target, client.left, client.top, client.Width(), client.Height(), memory.GetSafeHdc(), 0, 0, SRCCOPY);
    ::SelectObject(memory.GetSafeHdc(), oldFont);
    ::SelectObject(memory.GetSafeHdc(), oldBitmap);
    ::DeleteObject(bitmap);
    ::DeleteDC(memory.Detach());
    *result = CDRF_SKIPDEFAULT;
}

BOOL CTkToolbarSkinXP::OfferToFrame(NMTBCUSTOMDRAW* customDraw, LRESULT* result, CTkCoolToolBar* toolbar)
{
    // A floating bar asks its top-level parent, a docked one its frame; with neither, no offer.
    CWnd* receiver = toolbar->IsFloating() ? toolbar->GetTopLevelParent() : toolbar->GetParentFrame();
    if (!receiver || !receiver->m_hWnd)
        return FALSE;
    // doDefault starts at 1, so a receiver that ignores the notification leaves OnCustomDraw to
    // draw the bar itself; only a receiver that clears it has its result passed back.
    TkToolbarCustomDraw offer{};
    offer.hdr.hwndFrom = customDraw->nmcd.hdr.hwndFrom;
    offer.hdr.idFrom = customDraw->nmcd.hdr.idFrom;
    offer.hdr.code = TKN_CUSTOMDRAW;
    offer.customDraw = customDraw;
    offer.result = 0;
    offer.doDefault = 1;
    ::SendMessageW(receiver->m_hWnd, WM_NOTIFY, offer.hdr.idFrom, reinterpret_cast<LPARAM>(&offer));
    if (offer.doDefault)
        return FALSE;
    *result = offer.result;
    return TRUE;
}

void CTkToolbarSkinXP::OnPaintCombo(CWnd* combo)
{
    if (!combo || !combo->m_hWnd)
        return;
    // The control paints itself first and the frame is drawn over it; the other order would let
    // the control overwrite the frame.
    combo->Default();
    DrawComboBox(combo);
}

void CTkToolbarSkinXP::FillComboBackground(CDC* dc, const CRect& client, CWnd*)
{
    dc->FillSolidRect(&client, m_pSkin->GetBarBackgroundColor());
}

void CTkToolbarSkinXP::FillComboButton(CDC* dc, const CRect& button, BOOL dropped)
{
    dc->FillSolidRect(&button, dropped ? m_pSkin->GetPressedColor() : m_pSkin->GetHotColor());
}

void CTkToolbarSkinXP::DrawComboBox(CWnd* combo)
{
    if (!combo || !combo->m_hWnd)
        return;
    HWND window = combo->m_hWnd;
    CRect client;
    ::GetClientRect(window, &client);
    // Example, client (0,0,120,22): edit is (3,3,100,19), the button's left edge being
    // client.right minus height minus 2, and button is (100,2,117,20).
    CRect edit(client.left + 3, client.top + 3, client.right - (client.Height() - 2), client.bottom - 3);
    CRect button(edit.right, client.top + 2, client.right - 3, client.bottom - 2);
    BOOL dropped = ::SendMessageW(window, CB_GETDROPPEDSTATE, 0, 0) != 0;
    POINT cursor{};
    ::GetCursorPos(&cursor);
    ::ScreenToClient(window, &cursor);
    HWND focus = ::GetFocus();
    // Counts as hot when the cursor is over the client area or the focus is on the combo or any of
    // its children, such as a drop-down combo's edit.
    BOOL hot = client.PtInRect(cursor) || (focus && (focus == window || ::IsChild(window, focus)));

    HDC hdc = ::GetDC(window);
    CDC* dc = CDC::FromHandle(hdc);
    // Only the frame around the edit part: the control painted its text already.
    int saved = dc->SaveDC();
    CRect inside = edit;
    // The clip keeps the background fill off the edit part; restoring the DC brings the full clip
    // back for the frames.
    dc->ExcludeClipRect(&inside);
    FillComboBackground(dc, client, combo);
    dc->RestoreDC(saved);
    CRect surround = edit;
    surround.InflateRect(1, 1);
    COLORREF window_ = GetSysColor(COLOR_WINDOW);
    // Window-colour rings around the edit part and the button blend into the control when it is
    // idle.
    dc->Draw3dRect(&surround, window_, window_);
    dc->Draw3dRect(&button, window_, window_);
    BOOL withBackground = dropped || hot;
    // Dropped or hot, the button gets the pressed or hot fill and both rings turn to the highlight
    // border colour.
    if (withBackground) {
        FillComboButton(dc, button, dropped);
        COLORREF border = m_pSkin->GetHighlightBorderColor();
        dc->Draw3dRect(&surround, border, border);
        dc->Draw3dRect(&button, border, border);
    }
    // The arrow: rows of 5, 3 and 1 pixels in the middle of the button.
    COLORREF arrow = dropped ? GetSysColor(COLOR_HIGHLIGHTTEXT) : GetSysColor(COLOR_BTNTEXT);
    int cx = button.left + button.Width() / 2;
    // Example with button (100,2,117,20): cx = 108 and cy = 10, so the rows are x 106 width 5 at y
    // 10, x 107 width 3 at y 11 and x 108 width 1 at y 12.
    int cy = button.top + button.Height() / 2 - 1;
    for (int row = 0; row < 3; ++row)
        dc->FillSolidRect(cx - 2 + row, cy + row, 5 - 2 * row, 1, arrow);
    ::ReleaseDC(window, hdc);
}

void CTkToolbarSkinXP::FillEditBackground(CDC* dc, const CRect& rect, CWnd*)
{
    dc->FillSolidRect(&rect, m_pSkin->GetBarBackgroundColor());
}

void CTkToolbarSkinXP::DrawEditFrame(CWnd* edit)
{
    if (!edit || !edit->m_hWnd)
        return;
    HWND window = edit->m_hWnd;
    CRect rect;
    ::GetWindowRect(window, &rect);
    POINT cursor{};
    ::GetCursorPos(&cursor);
    // Both rectangles are in screen coordinates here; focus on the edit itself also counts as hot.
    BOOL hot = rect.PtInRect(cursor) || ::GetFocus() == window;
    // Shifted to start at 0,0, the coordinates of the window DC from GetWindowDC.
    rect.OffsetRect(-rect.left, -rect.top);
    HDC hdc = ::GetWindowDC(window);
    CDC* dc = CDC::FromHandle(hdc);
    CRect client;
    ::GetClientRect(window, &client);
    POINT origin{0, 0};
    ::ClientToScreen(window, &origin);
    CRect windowRect;
    ::GetWindowRect(window, &windowRect);
    // Maps the client area into window-DC coordinates. Example: window (100,50,200,72) with client
    // origin (102,52) and a 96 by 18 client gives (2,2,98,20).
    client.OffsetRect(origin.x - windowRect.left, origin.y - windowRect.top);
    // The frame only: the client area is the control's own.
    int saved = dc->SaveDC();
    dc->ExcludeClipRect(&client);
    // With the client area clipped out, only the border is painted: bar background, then window
    // colour on all but the outer pixel, which keeps the bar background unless the highlight
    // border covers it.
    FillEditBackground(dc, rect, edit);
    CRect inside = rect;
    inside.DeflateRect(1, 1);
    dc->FillSolidRect(&inside, GetSysColor(COLOR_WINDOW));
    if (hot) {
        COLORREF border = m_pSkin->GetHighlightBorderColor();
        dc->Draw3dRect(&rect, border, border);
    }
    dc->RestoreDC(saved);
    ::ReleaseDC(window, hdc);
}

void CTkToolbarSkinXP::DrawMdiButtons(CDC* dc, CTkMenuBar* menuBar)
{
    if (!dc || !menuBar)
        return;
    CMDIFrameWnd* frame = menuBar->GetMdiFrame();
    if (!frame)
        return;
    BOOL maximized = FALSE;
    // Caption buttons are drawn only while an MDI child is active and maximized.
    if (!frame->MDIGetActive(&maximized) || !maximized)
        return;
    COLORREF face = GetSysColor(COLOR_BTNFACE);
    // References to the menu bar's own button rectangles, in close, restore, minimize order; an
    // empty one is skipped.
    struct {
        const CRect& rect;
        UINT kind;
    } buttons[] = {{menuBar->m_rectCloseButton, DFCS_CAPTIONCLOSE}, {menuBar->m_rectRestoreButton, DFCS_CAPTIONRESTORE},
        {menuBar->m_rectMinimizeButton, DFCS_CAPTIONMIN}};
    for (const auto& button : buttons)
        if (!button.rect.IsRectEmpty())
            m_pSkin->DrawCaptionButton(dc, button.rect, button.kind, FALSE, FALSE, face, menuBar);
}

void CTkToolbarSkinXP::FillBackground(CDC* dc, CTkCoolToolBar* toolbar)
{
    if (!dc || !toolbar)
        return;
    CRect client;
    ::GetClientRect(toolbar->m_hWnd, &client);
    // Same colour choice as FillNonClient: button face for menu bars, the bar background for other
    // bars.
    dc->FillSolidRect(&client, IsMenuBar(toolbar) ? GetSysColor(COLOR_BTNFACE) : m_pSkin->GetBarBackgroundColor());
}

void CTkToolbarSkinXP::FillButtonBackground(CDC* dc, const CRect& rect)
{
    if (dc)
        dc->FillSolidRect(&rect, m_pSkin->GetBarBackgroundColor());
}

void CTkToolbarSkinXP::FillStateBackground(CDC* dc, const CRect& rect, ButtonLook look)
{
    // PressedHot takes the pressed colour, Checked the checked colour and any other look the hot
    // colour; DrawButton only calls this for PressedHot, Checked and Hot.
    COLORREF colour = look == ButtonLook::PressedHot ? m_pSkin->GetPressedColor()
        : look == ButtonLook::Checked               ? m_pSkin->GetCheckedColor()
                                                    : m_pSkin->GetHotColor();
    dc->FillSolidRect(&rect, colour);
}

COLORREF CTkToolbarSkinXP::StateBorderColor() { return m_pSkin->GetHighlightBorderColor(); }

COLORREF CTkToolbarSkinXP::DisabledTextColor() { return GetSysColor(COLOR_GRAYTEXT); }

void CTkToolbarSkinXP::DrawButton(CDC* dc, TBBUTTON* button, const CRect& rect, CTkCoolToolBar* toolbar,
    BOOL paintBackground)
{
    if (!dc || !button || !toolbar)
        return;
    // The button being dragged in customisation leaves an empty place behind.
    if (button->idCommand == toolbar->DraggedCommand) {
        FillButtonBackground(dc, rect);
        toolbar->DraggedCommand = -1;
        return;
    }
    HWND bar = toolbar->m_hWnd;
    int index = static_cast<int>(::SendMessageW(bar, TB_COMMANDTOINDEX, static_cast<WPARAM>(button->idCommand), 0));
    int hotItem = static_cast<int>(::SendMessageW(bar, TB_GETHOTITEM, 0, 0));
    DWORD extended = static_cast<DWORD>(::SendMessageW(bar, TB_GETEXTENDEDSTYLE, 0, 0));
    BOOL separateArrows = (extended & TBSTYLE_EX_DRAWDDARROWS) != 0;
    BOOL dropDown = (button->fsStyle & TBSTYLE_DROPDOWN) != 0;
    // Hot only when the command maps to a real index that equals the control's hot item; an
    // unknown command (-1) is never hot even when no item is hot.
    ButtonLook look = ButtonLookOf(*button, index >= 0 && index == hotItem);

    CRect fill = rect;
    fill.DeflateRect(1, 1);
    CRect frame = rect;
    // A drop-down button without an image or a separate arrow gets a frame one pixel shorter.
    if (dropDown && button->iBitmap < 0 && !separateArrows)
        frame.bottom -= 1;
    BOOL framed = look == ButtonLook::PressedHot || look == ButtonLook::Checked || look == ButtonLook::Hot ||
        look == ButtonLook::PressedAway;
    // Pressed with the mouse away shows the bar background instead of a state colour, filled over
    // the full width but one pixel in from top and bottom; it is still framed below.
    if (look == ButtonLook::PressedAway) {
        CRect away = rect;
        away.DeflateRect(0, 1);
        if (paintBackground)
            FillButtonBackground(dc, away);
    } else if (framed && paintBackground) {
        FillStateBackground(dc, fill, look);
    }
    if (framed) {
        FrameSolid(dc->GetSafeHdc(), frame, StateBorderColor());
        // The separate arrow part gets its own frame, using the same width DrawButtonImage carves
        // off, so the two frames share the right edge.
        if (dropDown && separateArrows) {
            CRect arrow = rect;
            arrow.left = arrow.right - MarlettArrowWidth(dc->GetSafeHdc());
            FrameSolid(dc->GetSafeHdc(), arrow, StateBorderColor());
        }
    }
    COLORREF text = look == ButtonLook::PressedHot ? GetSysColor(COLOR_HIGHLIGHTTEXT)
        : look == ButtonLook::Disabled             ? DisabledTextColor()
                                                   : GetSysColor(COLOR_BTNTEXT);
    // The image rectangle it returns decides where DrawButtonText places the text.
    CRect imageArea = DrawButtonImage(dc, *button, rect, toolbar, look);
    DrawButtonText(dc, *button, rect, imageArea, toolbar, text);
}

BOOL CTkToolbarSkinXP::LiftsHotImage() { return TRUE; }

CRect CTkToolbarSkinXP::DrawButtonImage(CDC* dc, const TBBUTTON& button, const CRect& rect, CTkCoolToolBar* toolbar,
    ButtonLook look)
{
    HWND bar = toolbar->m_hWnd;
    HDC hdc = dc->GetSafeHdc();
    CRect area = rect;
    DWORD extended = static_cast<DWORD>(::SendMessageW(bar, TB_GETEXTENDEDSTYLE, 0, 0));
    // With separate arrows, the arrow's part comes off the right of the area the image is centred
    // in; a menu bar loses that width too but gets no arrow drawn.
    if ((button.fsStyle & TBSTYLE_DROPDOWN) && (extended & TBSTYLE_EX_DRAWDDARROWS)) {
        CRect arrow = rect;
        arrow.left = arrow.right - MarlettArrowWidth(hdc);
        area.right = arrow.left;
        COLORREF colour = look == ButtonLook::Disabled ? DisabledTextColor() : GetSysColor(COLOR_BTNTEXT);
        if (!IsMenuBar(toolbar))
            DrawMarlettArrow(hdc, arrow, colour);
    }
    // Menu bars and buttons without an image return an empty rectangle at the area's top-left
    // corner, which DrawButtonText treats as having no image.
    if (IsMenuBar(toolbar) || button.iBitmap < 0)
        return CRect(area.left, area.top, area.left, area.top);
    HIMAGELIST normal = reinterpret_cast<HIMAGELIST>(::SendMessageW(bar, TB_GETIMAGELIST, 0, 0));
    HIMAGELIST list = normal;
    // Looks under or pressed by the mouse use the hot list when the bar has one; Checked keeps the
    // normal list.
    if (look == ButtonLook::PressedHot || look == ButtonLook::Hot || look == ButtonLook::PressedAway) {
        HIMAGELIST hotList = reinterpret_cast<HIMAGELIST>(::SendMessageW(bar, TB_GETHOTIMAGELIST, 0, 0));
        if (hotList)
            list = hotList;
    }
    HIMAGELIST disabledList = nullptr;
    if (look == ButtonLook::Disabled) {
        disabledList = reinterpret_cast<HIMAGELIST>(::SendMessageW(bar, TB_GETDISABLEDIMAGELIST, 0, 0));
        if (disabledList)
            list = disabledList;
    }
    int image = button.iBitmap;
    // An index past the chosen list's count gives the empty rectangle too.
    if (!list || image >= ::ImageList_GetImageCount(list))
        return CRect(area.left, area.top, area.left, area.top);
    int width = 0, height = 0;
    ::ImageList_GetIconSize(list, &width, &height);
    BOOL hasText = HasText(button, toolbar);
    BOOL listStyle = (::GetWindowLongW(bar, GWL_STYLE) & TBSTYLE_LIST) != 0;
    int x, y;
    // Without text the image is centred; list style puts it 3 pixels from the left, centred
    // vertically; otherwise it is centred across, 3 pixels from the top. Example: area 23 by 22
    // with a 16 by 16 image and text below gives x = left + 3, y = top + 3.
    if (!hasText) {
        x = area.left + (area.Width() - width) / 2;
        y = area.top + (area.Height() - height) / 2;
    } else if (listStyle) {
        x = area.left + 3;
        y = area.top + (area.Height() - height) / 2;
    } else {
        x = area.left + (area.Width() - width) / 2;
        y = area.top + 3;
    }
    // A disabled list's image is drawn as it is; without one, the image's shape is drawn in the
    // disabled colour.
    if (look == ButtonLook::Disabled) {
        if (disabledList)
            ::ImageList_Draw(list, image, hdc, x, y, ILD_TRANSPARENT);
        else
            DrawMonoImage(hdc, list, image, x, y, DisabledTextColor());
    } else if (look == ButtonLook::Hot && LiftsHotImage()) {
        // Lifting draws a shadow one pixel down and right and the image one pixel up and left, two
        // pixels apart.
        DrawMonoImage(hdc, list, image, x + 1, y + 1, GetSysColor(COLOR_BTNSHADOW));
        ::ImageList_Draw(list, image, hdc, x - 1, y - 1, ILD_TRANSPARENT);
    } else {
        ::ImageList_Draw(list, image, hdc, x, y, ILD_TRANSPARENT);
    }
    // The rectangle is at the unlifted position, whatever the image was drawn at.
    return CRect(x, y, x + width, y + height);
}

BOOL CTkToolbarSkinXP::HasText(const TBBUTTON& button, CTkCoolToolBar* toolbar)
{
    return !ButtonText(button, toolbar).IsEmpty();
}

CString CTkToolbarSkinXP::ButtonText(const TBBUTTON& button, CTkCoolToolBar* toolbar)
{
    DWORD extended = static_cast<DWORD>(::SendMessageW(toolbar->m_hWnd, TB_GETEXTENDEDSTYLE, 0, 0));
    // A menu bar's drop-down item without separate arrows takes its text from the menu, at
    // position idCommand minus 1; other buttons use the toolbar's text, and an unknown command
    // gives an empty string.
    if (IsMenuBar(toolbar) && (button.fsStyle & TBSTYLE_DROPDOWN) && !(extended & TBSTYLE_EX_DRAWDDARROWS))
        return static_cast<CTkMenuBar*>(toolbar)->GetMenuItemText(button.idCommand - 1);
    int index = toolbar->CommandToIndex(static_cast<UINT>(button.idCommand));
    return index >= 0 ? toolbar->GetButtonText(index) : CString();
}

void CTkToolbarSkinXP::DrawButtonText(CDC* dc, const TBBUTTON& button, const CRect& rect, const CRect& image,
    CTkCoolToolBar* toolbar, COLORREF colour)
{
    CString text = ButtonText(button, toolbar);
    if (text.IsEmpty())
        return;
    HWND bar = toolbar->m_hWnd;
    HDC hdc = dc->GetSafeHdc();
    HGDIOBJ oldFont = ::SelectObject(hdc, reinterpret_cast<HGDIOBJ>(::SendMessageW(bar, WM_GETFONT, 0, 0)));
    int mode = ::SetBkMode(hdc, TRANSPARENT);
    COLORREF oldColour = ::SetTextColor(hdc, colour);
    BOOL listStyle = (::GetWindowLongW(bar, GWL_STYLE) & TBSTYLE_LIST) != 0;
    UINT format = DT_END_ELLIPSIS | DT_WORDBREAK;
    // One text row or fewer forces a single line; otherwise text may wrap and ends in an ellipsis
    // when it does not fit.
    if (::SendMessageW(bar, TB_GETTEXTROWS, 0, 0) <= 1)
        format |= DT_SINGLELINE;
    CRect area;
    if (listStyle) {
        // List style: text starts 6 pixels right of the image, or 6 from the button's left without
        // one, stops 3 short of the right and is always a centred single line.
        int left = image.right > image.left ? image.right + 6 : rect.left + 6;
        area = CRect(left, rect.top, rect.right - 3, rect.bottom);
        format |= DT_VCENTER | DT_LEFT | DT_SINGLELINE;
    } else {
        // Otherwise text sits 3 pixels inside the button, starting one pixel below any image,
        // centred across.
        area = rect;
        area.DeflateRect(3, 3);
        if (image.bottom > image.top)
            area.top = image.bottom + 1;
        format |= DT_CENTER;
    }
    ::DrawTextW(hdc, text, -1, &area, format);
    ::SetTextColor(hdc, oldColour);
    ::SetBkMode(hdc, mode);
    ::SelectObject(hdc, oldFont);
}
