/*
 * Draws a button from a ButtonLook onto a device context in the classic style, without touching
 * any window state. PaintButton selects the look's font, or the system font, picks a painter by
 * the type bits, and restores the old font afterwards. Push buttons, push-like check and radio
 * buttons, and every type not listed share PaintPushButton. Check and radio boxes, and group
 * boxes, each have their own painter. All of them place their caption through DrawButtonText,
 * which follows the style's alignment bits.
 */
#include "platform/controls/ButtonPainter.h"

#include <algorithm>

#include "platform/base/EnvironmentProfile.h"
#include "platform/controls/ControlText.h"
#include "platform/controls/Controls.h"
#include "platform/gdi/DeviceContext.h"
#include "platform/gdi/DrawText.h"
#include "platform/gdi/Edges.h"
#include "platform/gdi/FrameControls.h"
#include "platform/gdi/Rectangles.h"
#include "platform/gdi/Shapes.h"
#include "platform/gdi/TextDrawing.h"

namespace platform::ui {
namespace {

DWORD TypeOf(const ButtonLook& look) { return look.style & BS_TYPEMASK; }

bool IsRadio(DWORD type) { return type == BS_RADIOBUTTON || type == BS_AUTORADIOBUTTON; }

// Lays the text out in the area by the style's alignment bits (the given horizontal default
// when none is set; vertically centred when none is set), draws it, and returns the rectangle
// the text covers (empty for no text).
RECT DrawButtonText(HDC dc, const RECT& area, const ButtonLook& look, DWORD defaultAlign, COLORREF colour)
{
    // An empty text gives an empty rectangle at the area's top-left corner.
    if (look.text.empty())
        return RECT{area.left, area.top, area.left, area.top};
    UINT lines = (look.style & BS_MULTILINE) ? DT_WORDBREAK : DT_SINGLELINE;
    // BS_CENTER covers both horizontal bits, so the mask yields 0, BS_LEFT, BS_RIGHT or BS_CENTER.
    DWORD align = look.style & BS_CENTER;
    if (align == 0)
        align = defaultAlign;
    UINT horizontal = align == BS_CENTER ? DT_CENTER : align == BS_RIGHT ? DT_RIGHT : DT_LEFT;
    std::u16string shown = TextThatCanShow(dc, look.text, area, lines);
    RECT measured = area;
    // DT_CALCRECT only measures. The width is then capped at the area, so an overlong line is not
    // placed outside it.
    DrawTextW(dc, shown.data(), static_cast<int>(shown.size()), &measured, lines | DT_CALCRECT);
    int width = std::min<int>(measured.right - measured.left, area.right - area.left);
    int height = measured.bottom - measured.top;
    int top;
    // BS_VCENTER, like no vertical bits at all, centres the text. Example: an area 20 high and
    // text 13 high give top = area.top + 3.
    switch (look.style & BS_VCENTER) {
    case BS_TOP:
        top = area.top;
        break;
    case BS_BOTTOM:
        top = area.bottom - height;
        break;
    default:
        top = area.top + (area.bottom - area.top - height) / 2;
        break;
    }
    RECT place{area.left, top, area.right, top + height};
    DrawControlText(dc, shown, place, lines | horizontal, look.enabled, colour);
    // Rebuilds where the drawn text lands, for the returned rectangle. Example: a 100-wide area
    // with 40-wide centred text starts 30 pixels in.
    int left = horizontal == DT_CENTER ? area.left + (area.right - area.left - width) / 2
        : horizontal == DT_RIGHT       ? area.right - width
                                       : area.left;
    return RECT{left, top, left + width, top + height};
}

// checkedLook draws a push-like check or radio button as held in while it is checked.
void PaintPushButton(HDC dc, const RECT& client, const ButtonLook& look, bool checkedLook)
{
    RECT r = client;
    bool isDefault = TypeOf(look) == BS_DEFPUSHBUTTON;
    // The default button's black frame takes the outer pixel, and everything else is drawn one
    // pixel inside it.
    if (isDefault) {
        FrameRect(dc, &r, GetSysColorBrush(COLOR_WINDOWFRAME));
        InflateRect(&r, -1, -1);
    }
    bool sunk = look.pushed || checkedLook;
    if (look.pushed && isDefault) {
        // The default button pressed is flat: one shadow line inside its black frame.
        FrameRect(dc, &r, GetSysColorBrush(COLOR_3DSHADOW));
        RECT inner = r;
        InflateRect(&inner, -1, -1);
        FillRect(dc, &inner, GetSysColorBrush(COLOR_3DFACE));
    } else {
        RECT face = r;
        UINT state = DFCS_BUTTONPUSH | (look.pushed ? DFCS_PUSHED : 0) | (checkedLook ? DFCS_CHECKED : 0)
            | ((look.style & BS_FLAT) ? DFCS_FLAT : 0);
        DrawFrameControl(dc, &face, DFC_BUTTON, state);
    }
    RECT area = r;
    // The 3-pixel inset keeps the text and the focus rectangle off the edge. When sunk, the text
    // moves one pixel down and right, but the focus rectangle does not.
    InflateRect(&area, -3, -3);
    RECT text = area;
    if (sunk)
        OffsetRect(&text, 1, 1);
    DrawButtonText(dc, text, look, BS_CENTER, GetSysColor(COLOR_BTNTEXT));
    if (look.focused)
        DrawFocusRect(dc, &area);
}

void PaintCheckOrRadio(HDC dc, const RECT& client, const ButtonLook& look)
{
    // The whole client is filled with the parent's brush, because the box and text below cover
    // only part of it.
    FillRect(dc, &client, look.background);
    DWORD type = TypeOf(look);
    bool boxRight = (look.style & BS_LEFTTEXT) != 0;
    int height = client.bottom - client.top;
    int boxTop;
    // Example: a client 21 high centres the 13-pixel box at top + 4.
    switch (look.style & BS_VCENTER) {
    case BS_TOP:
        boxTop = client.top;
        break;
    case BS_BOTTOM:
        boxTop = client.bottom - ButtonBoxSize;
        break;
    default:
        boxTop = client.top + (height - ButtonBoxSize) / 2;
        break;
    }
    // BS_LEFTTEXT puts the box at the right edge, and the text then defaults to right alignment
    // beside it.
    int boxLeft = boxRight ? client.right - ButtonBoxSize : client.left;
    RECT box{boxLeft, boxTop, boxLeft + ButtonBoxSize, boxTop + ButtonBoxSize};
    UINT state = IsRadio(type) ? DFCS_BUTTONRADIO : DFCS_BUTTONCHECK;
    if (look.check == BST_CHECKED)
        state |= DFCS_CHECKED;
    else if (look.check == BST_INDETERMINATE)
        state |= DFCS_BUTTON3STATE | DFCS_CHECKED;
    if (look.pushed)
        state |= DFCS_PUSHED;
    if (!look.enabled)
        state |= DFCS_INACTIVE;
    DrawFrameControl(dc, &box, DFC_BUTTON, state);

    // The text area leaves out the box plus a 4-pixel gap on the box's side.
    RECT area = client;
    if (boxRight)
        area.right -= ButtonBoxSize + ButtonBoxTextGap;
    else
        area.left += ButtonBoxSize + ButtonBoxTextGap;
    RECT text = DrawButtonText(dc, area, look, boxRight ? BS_RIGHT : BS_LEFT, look.textColour);
    // The focus rectangle sits one pixel around the drawn text and is clipped to the client.
    if (look.focused && !look.text.empty()) {
        RECT focus = text;
        InflateRect(&focus, 1, 1);
        IntersectRect(&focus, &focus, &client);
        DrawFocusRect(dc, &focus);
    }
}

void PaintGroupBox(HDC dc, const RECT& client, const ButtonLook& look)
{
    TEXTMETRICW metrics{};
    GetTextMetricsW(dc, &metrics);
    // The frame runs through the middle of the caption's line; the inside is left to the parent,
    // as the controls grouped in the box lie under it.
    RECT frame = client;
    // Example: a 16-pixel-high font starts the frame 8 pixels down.
    frame.top += metrics.tmHeight / 2;
    DrawEdge(dc, &frame, EDGE_ETCHED, BF_RECT);
    if (look.text.empty())
        return;
    // The caption is inset 9 pixels from each side, and a box too narrow for that gets no caption.
    RECT area{client.left + 9, client.top, client.right - 9, client.top + metrics.tmHeight};
    if (area.right <= area.left)
        return;
    ButtonLook oneLine = look;
    // The caption always draws on one line at the top of its strip, whatever the style asks.
    oneLine.style = (look.style & ~(BS_VCENTER | BS_MULTILINE)) | BS_TOP;
    std::u16string shown = TextThatCanShow(dc, look.text, area, DT_SINGLELINE);
    RECT measured = area;
    DrawTextW(dc, shown.data(), static_cast<int>(shown.size()), &measured, DT_SINGLELINE | DT_CALCRECT);
    int width = std::min<int>(measured.right - measured.left, area.right - area.left);
    DWORD align = look.style & BS_CENTER;
    int left = align == BS_CENTER ? area.left + (area.right - area.left - width) / 2
        : align == BS_RIGHT       ? area.right - width
                                  : area.left;
    RECT behind{left - 2, area.top, left + width + 2, area.bottom};
    FillRect(dc, &behind, look.background);
    DrawButtonText(dc, area, oneLine, BS_LEFT, look.textColour);
}

} // namespace

void PaintButton(HDC dc, const RECT& client, const ButtonLook& look)
{
    // The previous font is kept so the dc is handed back as it came.
    HGDIOBJ oldFont = SelectObject(dc, look.font ? look.font : static_cast<HFONT>(GetStockObject(SYSTEM_FONT)));
    DWORD type = TypeOf(look);
    switch (type) {
    case BS_GROUPBOX:
        PaintGroupBox(dc, client, look);
        break;
    case BS_CHECKBOX:
    case BS_AUTOCHECKBOX:
    case BS_3STATE:
    case BS_AUTO3STATE:
    case BS_RADIOBUTTON:
    case BS_AUTORADIOBUTTON:
        // A push-like check or radio button keeps its check logic but is drawn as a push button.
        if (look.style & BS_PUSHLIKE)
            PaintPushButton(dc, client, look, look.check != BST_UNCHECKED);
        else
            PaintCheckOrRadio(dc, client, look);
        break;
    default:
        PaintPushButton(dc, client, look, false);
        break;
    }
    SelectObject(dc, oldFont);
}

} // namespace platform::ui
