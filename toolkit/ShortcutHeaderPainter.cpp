// The header drawing the shortcut-bar skins share, and their colour rules.

#include "toolkit/ShortcutHeaderPainter.h"

#include <algorithm>
#include <cstdlib>

#include "platform/base/EnvironmentProfile.h"
#include "platform/framework/DC.h"
#include "platform/framework/Wnd.h"
#include "platform/gdi/DeviceContext.h"
#include "platform/gdi/DrawText.h"
#include "platform/gdi/GdiObjects.h"
#include "platform/gdi/ImageList.h"
#include "platform/gdi/Rectangles.h"
#include "platform/gdi/Shapes.h"
#include "platform/gdi/TextDrawing.h"
#include "platform/user/OwnerDraw.h"
#include "platform/user/User.h"
#include "toolkit/ColourMath.h"

COLORREF TkShortcutLightShade(COLORREF colour) { return TkOffsetColor(colour, 64); }

COLORREF TkShortcutDarkShade(COLORREF colour) { return TkOffsetColor(colour, -128); }

// A COLORREF holds red in its low byte. RGB(240, 20, 10) gives (15 + 20 + 10) / 3 = 15, close to
// red, so the mark is blue; RGB(0, 45, 150) gives 150 and a red mark.
COLORREF TkShortcutDropMarkColor(COLORREF header)
{
    int red = static_cast<int>(header & 0xFF);
    int green = static_cast<int>((header >> 8) & 0xFF);
    int blue = static_cast<int>((header >> 16) & 0xFF);
    int distance = (std::abs(red - 255) + green + blue) / 3;
    return distance <= 64 ? RGB(0, 0, 255) : RGB(255, 0, 0);
}

// An unset weight (0) and 400 both give 700; 700 gives 1000, and 900 is capped to 1000.
LONG TkShortcutBoldWeight(LONG weight) { return std::min<LONG>((weight ? weight : 400) + 300, 1000); }

namespace tk {

void FillFlatShortcutBackground(CDC* dc, const RECT& rect, CWnd* window, COLORREF colour)
{
    if (!dc)
        return;
    RECT area = rect;
    // A list's background is filled from its own origin, keeping the rect's size; for any other
    // window the rect is used as it is.
    if (dynamic_cast<CTkShortcutListView*>(window))
        ::OffsetRect(&area, -area.left, -area.top);
    dc->FillSolidRect(&area, colour);
}

// The arrows go 4 pixels inside the header, one at its left edge and one 7 pixels in from its
// right edge; they point up when up is set.
void DrawShortcutDropArrows(CDC* dc, const RECT& header, BOOL up, COLORREF colour)
{
    // A shaft 3 pixels wide and 6 long under (or over) a head of 7, 5, 3 and 1 pixels.
    RECT inner = header;
    ::InflateRect(&inner, -4, -4);
    // Centred 3 pixels in, each head row of width 2 * row + 1 spans 7 pixels at most, from left to
    // left + 6.
    auto arrow = [&](int left) {
        int centre = left + 3;
        if (up) {
            for (int row = 0; row < 4; ++row)
                dc->FillSolidRect(centre - row, inner.top + row, 2 * row + 1, 1, colour);
            dc->FillSolidRect(centre - 1, inner.top + 4, 3, 6, colour);
        } else {
            for (int row = 0; row < 4; ++row)
                dc->FillSolidRect(centre - row, inner.bottom - 1 - row, 2 * row + 1, 1, colour);
            dc->FillSolidRect(centre - 1, inner.bottom - 10, 3, 6, colour);
        }
    };
    arrow(inner.left);
    arrow(inner.right - 7);
}

void DrawShortcutHeaderContent(CDC* dc, const RECT& area, const TkShortcutGroupView& group, BOOL expanded,
    COLORREF textColour, BOOL bold, POINT imageOffset, int textGap, int imageLeftSpaces)
{
    // The group's font, or the default GUI font, is used as it is; with bold a heavier copy is
    // made and deleted at the end.
    HDC hdc = dc->GetSafeHdc();
    HFONT base = group.font ? group.font : static_cast<HFONT>(::GetStockObject(DEFAULT_GUI_FONT));
    HFONT made = nullptr;
    if (bold) {
        LOGFONTW face{};
        ::GetObjectW(base, sizeof face, &face);
        face.lfWeight = TkShortcutBoldWeight(face.lfWeight);
        made = ::CreateFontIndirectW(&face);
    }
    HGDIOBJ oldFont = ::SelectObject(hdc, made ? made : base);
    int x = area.left;
    // A positive space count indents by that many widths of a space and centres the image
    // vertically; otherwise imageOffset places the image.
    if (imageLeftSpaces > 0) {
        SIZE space{};
        ::GetTextExtentPoint32W(hdc, u" ", 1, &space);
        x += imageLeftSpaces * space.cx;
    } else {
        x += imageOffset.x;
    }
    // The expanded image is used only when the group is expanded and that image is set.
    int image = expanded && group.expandedImage >= 0 ? group.expandedImage : group.image;
    int imageWidth = 0, imageHeight = 0;
    // Without an image list or with an index out of range no image is drawn, and the text starts
    // at x with no gap.
    if (group.images && image >= 0 && image < ImageList_GetImageCount(group.images)) {
        ::ImageList_GetIconSize(group.images, &imageWidth, &imageHeight);
        int y = imageLeftSpaces > 0 ? area.top + (area.bottom - area.top - imageHeight) / 2 : area.top + imageOffset.y;
        ::ImageList_Draw(group.images, image, hdc, x, y, ILD_TRANSPARENT);
        x += imageWidth + textGap;
    }
    RECT text{x, area.top, area.right, area.bottom};
    int oldMode = ::SetBkMode(hdc, TRANSPARENT);
    COLORREF oldColour = ::SetTextColor(hdc, textColour);
    ::DrawTextW(hdc, group.text, -1, &text, DT_SINGLELINE | DT_VCENTER | DT_LEFT | DT_END_ELLIPSIS | DT_NOPREFIX);
    ::SetTextColor(hdc, oldColour);
    ::SetBkMode(hdc, oldMode);
    ::SelectObject(hdc, oldFont);
    if (made)
        ::DeleteObject(made);
}

void DrawShortcutDropMark(CDC* dc, const RECT& header, int index, CTkShortcutBarView* bar, COLORREF headerColour)
{
    int dragged = bar->GetDraggedGroup();
    // Drawn only while a group is being dragged, and only on the target header when that is not
    // the dragged one.
    if (dragged < 0 || bar->GetDropTargetGroup() != index || index == dragged)
        return;
    COLORREF mark = TkShortcutDropMarkColor(headerColour);
    HBRUSH brush = ::CreateSolidBrush(mark);
    ::FrameRect(dc->GetSafeHdc(), &header, brush);
    ::DeleteObject(brush);
    // The arrows point up when the target lies before the dragged group.
    DrawShortcutDropArrows(dc, header, index < dragged, mark);
}

void DrawClassicGroupHeader(const DRAWITEMSTRUCT* item, CTkShortcutBarView* bar)
{
    if (!item || !bar || !item->hDC)
        return;
    int index = static_cast<int>(item->itemID);
    TkShortcutGroupView group;
    if (!bar->GetGroup(index, group))
        return;
    BOOL dragged = bar->GetDraggedGroup() == index;
    // The dragged group's header and text colours are inverted.
    COLORREF colour = dragged ? TkInverseColor(group.backgroundColor) : group.backgroundColor;
    COLORREF light = TkShortcutLightShade(colour);
    COLORREF dark = TkShortcutDarkShade(colour);
    CDC* dc = CDC::FromHandle(item->hDC);
    RECT rect = item->rcItem;
    int hot = bar->GetHotGroup();
    int pressed = bar->GetPressedGroup();
    // Outer and inner edges, top-left then bottom-right colour of each.
    COLORREF outer[2] = {light, dark};
    COLORREF inner[2] = {light, dark};
    // Flat headers take the plain colour inside. A dragged header, or any header while a group is
    // dragged, keeps it. With no hot header a pressed one gets a dark lower edge; a hot header
    // that is pressed is sunken, and a hot one not pressed gets a dark lower inner edge.
    if (bar->GetBarStyle() & TKSB_FLATHEADERS) {
        inner[0] = inner[1] = colour;
        if (dragged || bar->IsInDragState()) {
        } else if (hot < 0) {
            if (pressed == index)
                inner[1] = dark;
        } else if (hot != index) {
        } else if (pressed == index) {
            outer[0] = dark, outer[1] = colour;
            inner[0] = dark, inner[1] = light;
        } else {
            inner[1] = dark;
        }
    }
    dc->Draw3dRect(&rect, outer[0], outer[1]);
    ::InflateRect(&rect, -1, -1);
    dc->Draw3dRect(&rect, inner[0], inner[1]);
    ::InflateRect(&rect, -1, -1);
    // Two one-pixel edges, then the fill 2 pixels in from each side.
    dc->FillSolidRect(&rect, colour);
    BOOL expanded = bar->GetExpandedGroup() == index;
    BOOL bold = expanded && (bar->GetBarStyle() & TKSB_BOLDEXPANDED);
    COLORREF text = dragged ? TkInverseColor(group.textColor) : group.textColor;
    // The content is drawn in the fill area, the image indented by two spaces and centred, with 4
    // pixels before the text.
    DrawShortcutHeaderContent(dc, rect, group, expanded, text, bold, POINT{0, 0}, 4, 2);
    // The drop mark frames the full header, edges included, in a colour chosen against the fill
    // colour, which may be inverted.
    DrawShortcutDropMark(dc, item->rcItem, index, bar, colour);
}

} // namespace tk

